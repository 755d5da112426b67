// The estimates of the files that grow with their networks (pictures,
// scenes, the script for R): each lies between the file
// written and a quarter more, so that a disk a byte short of the file
// refuses it at once and one a quarter larger takes it, whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "common/test_folder.h"
#include "core/fileroom.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/session.h"
#include "export/export.h"
#include "export/kinemage.h"
#include "export/scene3d.h"
#include "export/svg.h"
#include "files/rexchange.h"
#include "objects/partitions.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kUnbounded = ~std::uint64_t{0};

struct GrowingWriter {
  const char* what;
  const char* file;  // the file written (the R script of the exchange)
  std::function<bool(State&, const std::string&)> write;
};

class FileEstimatesTest : public test::FolderTest {
 protected:
  FileEstimatesTest() {
    // A drawing of lines between random points, labels of every width,
    // values whole and not, in classes. VEXAL_ESTIMATED_LINES asks for
    // another number of lines (a quarter as many vertices), for the table
    // of estimates on large networks that the test prints (of the writers
    // whose name holds VEXAL_ESTIMATED_WRITER, when given).
    long lines = 80000;
    if (const char* asked = std::getenv("VEXAL_ESTIMATED_LINES")) lines = std::max(4L, std::atol(asked));
    const int n = static_cast<int>(lines / 4);
    net1* net = st.NewEmptyNetwork(n, 0);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> at(0.02, 0.98);
    for (int v = 1; v <= n; ++v) {
      net->vd[v].id = "v" + std::to_string(v);
      net->vd[v].x = at(rng), net->vd[v].y = at(rng), net->vd[v].z = at(rng);
    }
    for (long k = 0; k < lines; ++k) {
      const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      AddLine(*net, a, b, 1, 1, k % 2 == 0 ? 1.0 : (rng() % 100000) / 7.0, k % 3 == 0, "", 0);
    }
    clu1* c = NewPartition(st, n, true);
    for (int v = 1; v <= n; ++v) c->p[v] = static_cast<std::int32_t>(rng() % 12);
    st.CurrentNetwork = net;
    st.Net_Dir = dir.string();
  }

  // Each writer of the list (of those whose name holds `only`, when given)
  // on the current network: its estimate lies between the file and a
  // quarter more.
  void CheckEstimates(const char* only);
};

std::vector<GrowingWriter> GrowingWriters() {
  auto svg = [](int kind) {
    return [kind](State& st, const std::string& f) {
      ExportInputs in = EpsExportInputs(st, f, 1, 640, 480);
      in.req.SvgKind = kind;
      in.req.FileName = f;
      in.svgWriter = MakeSvgPictureWriter(SvgExtras{});
      return ExportEpsOrSvg(st, in);
    };
  };
  return {
      {"EPS", "p.eps", [](State& st, const std::string& f) { return ExportEpsOrSvg(st, EpsExportInputs(st, f, 1, 640, 480)); }},
      {"SVG", "p1.svg", svg(1)},
      {"SVG in groups", "p2.svg", svg(2)},
      {"VRML", "s.wrl",
       [](State& st, const std::string& f) {
         SceneInputs in;
         in.FileName = f;
         return ExportVrml(st, in);
       }},
      {"X3D", "s.x3d",
       [](State& st, const std::string& f) {
         SceneInputs in;
         in.FileName = f;
         return ExportX3d(st, in);
       }},
      {"kinemage", "k.kin",
       [](State& st, const std::string& f) {
         DrawWindowSettings o;
         DrawingSession s(st, o);
         KinemageInputs in;
         in.FileName = f;
         return ExportKinemage(s, in);
       }},
      // (Without R to start, the script is written and the user told how
      // to run it.)
      {"R script", "VexalR.r",
       [](State& st, const std::string& f) {
         SendObjectsToR(st, st.CurrentNetwork, nullptr, RSendCurrent, "");
         return fs::exists(f);
       }},
  };
}

void FileEstimatesTest::CheckEstimates(const char* only) {
  for (const GrowingWriter& w : GrowingWriters()) {
    if (only != nullptr && std::string(w.what).find(only) == std::string::npos) continue;
    SCOPED_TRACE(w.what);
    const std::string file = Path(w.file);
    p.folderRoom.reset();
    ASSERT_TRUE(w.write(st, file)) << (p.messages.empty() ? "" : p.messages.back().text);
    const std::uint64_t size = fs::file_size(file);
    fs::remove(file);
    // The estimate as the warning names it.
    p.folderRoom = FolderRoom{1, false, kUnbounded};
    p.messages.clear();
    EXPECT_FALSE(w.write(st, file));
    ASSERT_FALSE(p.messages.empty());
    std::printf("%-24s %10llu bytes, %s\n", w.what, static_cast<unsigned long long>(size), p.messages[0].text.c_str());
    p.folderRoom = FolderRoom{size - 1, false, kUnbounded};
    p.messages.clear();
    EXPECT_FALSE(w.write(st, file));
    ASSERT_FALSE(p.messages.empty());
    EXPECT_EQ(p.messages[0].text.rfind("Not enough room on the disk for ", 0), 0u) << p.messages[0].text;
    EXPECT_FALSE(fs::exists(file));
    p.folderRoom = FolderRoom{size + size / 4, false, kUnbounded};
    p.messages.clear();
    EXPECT_TRUE(w.write(st, file)) << size << " " << (p.messages.empty() ? "" : p.messages[0].text);
    EXPECT_EQ(fs::exists(file) ? fs::file_size(file) : 0, size);
    fs::remove(file);
  }
}

TEST_F(FileEstimatesTest, EachEstimateLiesBetweenTheFileAndAQuarterMore) {
  CheckEstimates(std::getenv("VEXAL_ESTIMATED_WRITER"));
}

// Texts whose sizes vary from piece to piece, where a sample of the pieces
// says little of the rest: long labels and descriptions at every tenth
// vertex and line (met by every other sampled piece or by none), labels of
// tens of kilobytes, and labels of characters of three and four bytes with
// the characters each format escapes.
struct LabelledNetwork {
  const char* what;
  int vertices, lines;
  std::function<std::string(int)> label;        // of vertex v
  std::function<std::string(int)> description;  // of vertex v ("" for none)
  std::function<std::string(int)> lineText;     // of line k (its description)
};

TEST_F(FileEstimatesTest, EstimatesHoldWhereLabelsVaryInSize) {
  auto every10 = [](int offset, std::size_t size, char c) {
    return [=](int k) { return k % 10 == offset ? std::string(size, c) : std::string(); };
  };
  auto periodic = [&](const char* what, int offset) {
    const auto longLabel = every10(offset, 2048, 'a');
    const auto longDesc = every10(offset, 1536, 'd');
    return LabelledNetwork{
        what, 8192, 8192, [=](int v) { return "v" + std::to_string(v) + longLabel(v); },
        [=](int v) {
          const std::string d = longDesc(v);
          return d.empty() ? d : "URL http://example.org/" + d;
        },
        [=](int k) {
          const std::string l = longLabel(k);
          return l.empty() ? l : "l \"" + l + "\"";
        }};
  };
  const std::string wide[] = {"\xE7\xBD\x91", "\xF0\x9F\x98\x80", "<&>", "\xC3\xA9"};
  const std::vector<LabelledNetwork> networks = {
      periodic("long labels at vertices 10, 20, ...", 0),
      periodic("long labels at vertices 1, 11, ...", 1),
      {"labels of 20 to 60 KB", 80, 160,
       [](int v) { return std::string(20000 + (v * 7919) % 40000, v % 2 ? 'x' : '&'); },
       [](int) { return std::string(); }, [](int) { return std::string(); }},
      {"labels of many bytes a character", 4500, 4500,
       [&](int v) {
         std::string t;
         for (int k = 0; k < 1 + v % 23; ++k) t += wide[(v + k * (v % 3)) % 4];
         return t;
       },
       [](int) { return std::string(); },
       [&](int k) { return k % 2 ? "l \"" + wide[k % 4] + wide[(k + 1) % 4] + "\"" : std::string(); }},
  };
  for (const LabelledNetwork& g : networks) {
    SCOPED_TRACE(g.what);
    net1* net = st.NewEmptyNetwork(g.vertices, 0);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> at(0.02, 0.98);
    for (int v = 1; v <= g.vertices; ++v) {
      net->vd[v].id = g.label(v);
      net->vd[v].x = at(rng), net->vd[v].y = at(rng), net->vd[v].z = at(rng);
      const std::string d = g.description(v);
      if (!d.empty()) net->vd[v].opis = net->NewDescriptionCell(d);
    }
    for (int k = 1; k <= g.lines; ++k) {
      const int a = 1 + static_cast<int>(rng() % g.vertices), b = 1 + static_cast<int>(rng() % g.vertices);
      AddLine(*net, a, b, 1, 1, 1.0, k % 3 == 0, g.lineText(k), 0);
    }
    st.CurrentNetwork = net;
    CheckEstimates(std::getenv("VEXAL_ESTIMATED_WRITER"));
  }
}

}  // namespace
}  // namespace vexal
