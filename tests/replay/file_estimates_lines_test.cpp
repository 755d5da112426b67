// Every writer of a file, as its command line runs it, estimates the file
// between its size and a quarter more: a folder a byte short of the file
// refuses it before anything is written, and one a quarter larger takes it,
// whole. Networks of long labels (blanks, quotes, letters beyond ASCII),
// partitions of many classes and huge numbers, vectors of huge and tiny
// values, lines of huge values, in every kind and mode of the writers.
//
// VEXAL_ESTIMATED_LINES asks for another number of lines of the large
// network (a quarter as many vertices), for a manual check on large
// networks; the test prints the table of sizes and estimates. Writers
// whose name holds VEXAL_ESTIMATED_WRITER are the only ones run, when given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "core/state.h"
#include "core/store.h"
#include "export/matrixeps.h"
#include "files/tabexport.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kNoBound = ~std::uint64_t{0};
// The small network of the matrices (whose files grow as its square) and of
// the molecule (at most 999 atoms).
constexpr int kSmallVertices = 240;

class FileEstimatesLines : public test::FolderTest {
 protected:
  void SetUp() override {
    RegisterMacroLines(rows);
    // (Yes to the lines between the classes of a permuted matrix.)
    p.acceptWhenUnanswered = true;
    long lines = 4200;  // more than are sampled
    if (const char* asked = std::getenv("VEXAL_ESTIMATED_LINES")) lines = std::max(8L, std::atol(asked));
    n = static_cast<int>(lines / 4);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> at(0.02, 0.98);
    // A label of every kind: short, long with blanks, quotes and letters
    // that an 8-bit file writes as entities.
    auto label = [&](int v) {
      switch (v % 5) {
        case 0: return "vertex \"" + std::to_string(v) + "\" " + std::string(60, 'x') + " \xC3\xA9t\xC3\xA9 & <b>";
        case 1: return std::to_string(v);
        case 2: return "v" + std::to_string(v) + std::string(v % 80, 'k');
        default: return "Na\xC3\xAFve " + std::to_string(v);
      }
    };
    for (const auto& [size, count] : {std::pair<int, long>{n, lines}, {kSmallVertices, 4L * kSmallVertices}}) {
      net1* net = st.NewNetwork(size, 0);
      for (int v = 1; v <= size; ++v) {
        net->vd[v].id = label(v);
        net->vd[v].x = at(rng), net->vd[v].y = at(rng), net->vd[v].z = at(rng);
      }
      for (long k = 0; k < count; ++k) {
        const int a = 1 + static_cast<int>(rng() % size), b = 1 + static_cast<int>(rng() % size);
        const double value = k % 499 == 7 ? -4.5e200
                             : k % 3 == 0 ? 1.0
                             : k % 3 == 1 ? (rng() % 100000) / 7.0
                                          : 1e9 + (rng() % 1000);
        AddLine(*net, a, b, 1 + static_cast<int>(k % 3), 1, value, k % 4 == 0, k % 7 == 0 ? "line label" : "", 0);
      }
    }
    st.CurrentNetwork = st.Networks.front().get();
    // Partitions: many classes; huge class numbers; three classes.
    clu1* many = NewPartition(st, n, true);
    for (int v = 1; v <= n; ++v) many->p[v] = static_cast<std::int32_t>(rng() % 400);
    clu1* huge = NewPartition(st, n, true);
    for (int v = 1; v <= n; ++v)
      huge->p[v] = static_cast<std::int32_t>(rng() % 2 ? 2000000000 - rng() % 1000 : -1999999999 + rng() % 1000);
    clu1* three = NewPartition(st, n, true);
    for (int v = 1; v <= n; ++v) three->p[v] = v % 3;
    // Vectors: values for drawing, and huge, tiny and fractional ones.
    vec* sizes = NewVector(st, n);
    for (int v = 1; v <= n; ++v) sizes->p[v] = 1 + (rng() % 9) / 3.0;
    vec* wide = NewVector(st, n);
    for (int v = 1; v <= n; ++v) {
      const int kind = static_cast<int>(rng() % 4);
      wide->p[v] = kind == 0   ? 1.234567e300 * (rng() % 7 + 1)
                   : kind == 1 ? -3.3e-200
                   : kind == 2 ? (rng() % 1000000) / 3.0
                               : static_cast<double>(rng() % 1000);
    }
    st.CurrentPartition = many;
    st.CurrentVector = sizes;
    for (const std::string& line : {"P 1 RNDP (" + std::to_string(n) + ")", std::string("S 1 COMCLS (") + std::to_string(n) + ")",
                             std::string("H 1 MHIEUP 1 2")})
      ASSERT_TRUE(Run(line)) << line;
  }
  bool Run(const std::string& line) {
    MacroRun run(st, rows);
    return RunCommandLine(run, line);
  }

  int n = 0;
  MacroInterpreters rows;
};

struct EstimatedWriter {
  std::string name;
  // The command line; "@" stands for the folder written to.
  std::string line;
  // Or a worker without a command line.
  std::function<bool(State&, const fs::path&)> write;
};

std::vector<EstimatedWriter> EstimatedWriters(int n) {
  const std::string big = "(" + std::to_string(n) + ")", small = "(" + std::to_string(kSmallVertices) + ")";
  std::vector<EstimatedWriter> w;
  auto add = [&](std::string name, std::string line) { w.push_back({std::move(name), std::move(line), {}}); };
  for (int type = 0; type <= 10; ++type) {
    const bool matrix = type == 4 || type == 5 || type == 7;
    add("network type " + std::to_string(type),
        (matrix ? "N 2 WN \"@/n\" " : "N 1 WN \"@/n\" ") + std::to_string(type) + " " + (matrix ? small : big));
  }
  add("network with cluster labels", "N 1 WNC \"@/c.net\" 1 0 " + big);
  add("project", "N 1 WRVXP \"@/p.paj\"");
  add("partition", "C 1 WC \"@/p.clu\"");
  add("partition of huge classes", "C 2 WC \"@/p.clu\"");
  add("permutation", "P 1 WP \"@/p.per\"");
  add("vector", "V 1 WV \"@/v.vec\"");
  add("vector of huge values", "V 2 WV \"@/v.vec\"");
  add("cluster", "S 1 WS \"@/s.cls\"");
  add("hierarchy", "H 1 WH \"@/h.hie\"");
  add("cluster as network", "S 1 WDEFLC \"@/s.net\"");
  add("classes as network", "C 1 WDEFL [1-200] \"@/c.net\"");
  add("EPS", "E 1 EPS 1 1 2 1 1 \"@/p.eps\"");
  for (int kind = 1; kind <= 5; ++kind)
    add("SVG kind " + std::to_string(kind), "E 1 SVG 1 1 2 1 1 \"@/p.svg\" " + std::to_string(kind) + " 3");
  // (Of few classes most lines of kind 5 lie within one, drawn once.)
  add("SVG kind 5 of three classes", "E 1 SVG 3 1 2 3 1 \"@/p.svg\" 5 0");
  add("VRML", "E 1 VRML 1 1 0 \"@/s.wrl\" 1.000 2.000");
  add("X3D", "E 1 X3D 1 1 0 1 1 \"@/s.x3d\" 1.000 2.000");
  for (int type = 1; type <= 3; ++type)
    for (int mode = 0; mode <= 2; ++mode)
      add("kinemage type " + std::to_string(type) + " mode " + std::to_string(mode),
          "E 1 MAGE 1 1 0 \"@/k.kin\" " + std::to_string(type) + " 1.0 0 " + std::to_string(mode));
  add("molecule", "E 2 MDLMOL 0 0 0 \"@/m.mol\" 1.0");
  w.push_back({"adjacency matrix picture", "", [](State& st, const fs::path& folder) {
                 st.CurrentNetwork = st.Networks[1].get();
                 const bool ok = ExportMatrixEps(st, (folder / "a.eps").string(), MatrixEpsOptions{});
                 st.CurrentNetwork = st.Networks[0].get();
                 return ok;
               }});
  // Permuted, the labels coloured by classes, with the lines between them.
  w.push_back({"adjacency matrix picture permuted", "", [](State& st, const fs::path& folder) {
                 MatrixEpsOptions o;
                 o.permuted = o.partitionColours = o.differentShapes = o.greyScale = true;
                 o.labelMode = 2;
                 return ExportMatrixEps(st, (folder / "a.eps").string(), o);
               }});
  // (Of the three classes, one opened: a matrix of many classes takes long
  // and is the same cell after cell.)
  w.push_back({"partition matrix picture", "", [](State& st, const fs::path& folder) {
                 clu1* many = st.CurrentPartition;
                 for (const auto& c : st.Partitions)
                   if (c->oznaka_tabele == 3) st.CurrentPartition = c.get();
                 PartitionMatrixOptions o;
                 o.rowCluster = 1, o.columnCluster = 99;  // the rows of class 1 by vertex
                 const bool ok = ExportPartitionMatrixEps(st, (folder / "c.eps").string(), o);
                 st.CurrentPartition = many;
                 return ok;
               }});
  add("network table", "N 2 WTABNET \"@/t.txt\" " + small);
  for (int kinds = 0; kinds <= 2; ++kinds)
    for (int header = 0; header <= 2; header += 2)
      add("partitions and vectors table " + std::to_string(kinds) + " " + std::to_string(header),
          "C 1 WTABCLUVEC \"@/cv.txt\" -1 " + std::to_string(kinds) + " " + std::to_string(header));
  // Without a network, so without labels, whose bound leaves room for
  // much else.
  w.push_back({"vectors table without labels", "", [](State& st, const fs::path& folder) {
                 st.CurrentNetwork = nullptr;
                 return ExportPartitionsVectorsTabDelimited(st, (folder / "v.txt").string(), -1, 2, 0);
               }});
  add("R", "N 1 WRITER");
  add("SPSS network", "N 2 WRITESPSSNET 2");
  add("SPSS vectors and partitions", "V 1 WRITESPSSVECPAR");
  return w;
}

TEST_F(FileEstimatesLines, EveryWriterEstimatesItsFileWithinAQuarterAbove) {
  const char* only = std::getenv("VEXAL_ESTIMATED_WRITER");
  int folders = 0;
  for (const EstimatedWriter& w : EstimatedWriters(n)) {
    if (only != nullptr && w.name.find(only) == std::string::npos) continue;
    SCOPED_TRACE(w.name);
    // Each writer writes into a folder of its own (R and SPSS into the
    // network folder): the file is the one file there.
    const fs::path folder = dir / ("w" + std::to_string(++folders));
    fs::create_directories(folder);
    st.Net_Dir = folder.string();
    auto write = [&] {
      // (A line of the small network makes it current.)
      st.CurrentNetwork = st.Networks.front().get();
      if (w.write) return w.write(st, folder);
      std::string line = w.line;
      if (const std::size_t at = line.find('@'); at != std::string::npos) line.replace(at, 1, folder.string());
      return Run(line);
    };
    // The file the line names, else the one file there (R and SPSS name
    // none: their files go to the network folder).
    auto written = [&]() -> fs::path {
      std::vector<fs::path> files;
      for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (w.line.find("/" + name + "\"") != std::string::npos || name == "VexalR.r") return e.path();
        files.push_back(e.path());
      }
      return files.size() == 1 ? files[0] : fs::path();
    };
    // (A failed check ends only this writer's case.)
    [&] {
    p.folderRoom.reset();
    p.messages.clear();
    ASSERT_TRUE(write()) << (p.messages.empty() ? "" : p.messages.back().text);
    const fs::path file = written();
    ASSERT_FALSE(file.empty()) << "not one file";
    const std::uint64_t size = fs::file_size(file);
    // (With what it writes beside: R's source, the page of a picture.)
    for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());

    p.folderRoom = FolderRoom{size - 1, false, kNoBound};
    p.messages.clear();
    EXPECT_FALSE(write()) << "refused only at a size below the file";
    ASSERT_FALSE(p.messages.empty());
    std::printf("%-34s %12llu bytes, %s\n", w.name.c_str(), static_cast<unsigned long long>(size),
                p.messages[0].text.c_str());
    EXPECT_EQ(p.messages[0].text.rfind("Not enough room on the disk for ", 0), 0u) << p.messages[0].text;
    EXPECT_TRUE(fs::is_empty(folder));
    p.folderRoom = FolderRoom{size + size / 4, false, kNoBound};
    p.messages.clear();
    EXPECT_TRUE(write()) << size << " " << (p.messages.empty() ? "" : p.messages[0].text);
    const fs::path again = written();
    EXPECT_EQ(again.empty() ? 0 : fs::file_size(again), size);
    }();
    fs::remove_all(folder);
  }
}

}  // namespace
}  // namespace vexal
