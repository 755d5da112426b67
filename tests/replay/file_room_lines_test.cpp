// Writers whose files outgrow their networks (the matrices of SPSS,
// tab-delimited and matrix network files, the scripts and pictures of large
// networks) estimate their files first: in a folder without room for one,
// the line is refused with a warning that names the size, nothing is
// written, and the line fails. The estimates are not short of the files
// written where there is room. A long matrix shows its progress.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/memory_folder.h"
#include "common/test_folder.h"
#include "core/state.h"
#include "core/store.h"
#include "export/matrixeps.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

constexpr int kVertices = 300;

class FileRoomLines : public test::FolderTest {
 protected:
  void SetUp() override {
    RegisterMacroLines(rows);
    net1* net = st.NewNetwork(kVertices, 0);
    for (int v = 1; v <= kVertices; ++v) {
      net->vd[v].id = "vertex " + std::to_string(v);
      net->vd[v].x = 0.05 + 0.9 * (v % 17) / 17.0;
      net->vd[v].y = 0.05 + 0.9 * (v % 23) / 23.0;
    }
    // Ten lines at each vertex, arcs and edges, a few with a value.
    for (int v = 1; v <= kVertices; ++v)
      for (int d = 1; d <= 10; ++d)
        AddLine(*net, v, (v + d * 7 - 1) % kVertices + 1, 1, 1, d == 3 ? 2.5 : 1.0, d % 2 == 0, {}, 0);
    clu1* part = NewPartition(st, kVertices, true);
    for (int v = 1; v <= kVertices; ++v) part->p[static_cast<std::size_t>(v)] = v % 40 + 1;
    NewVector(st, kVertices);
  }
  bool Run(const std::string& line) {
    MacroRun run(st, rows);
    return RunCommandLine(run, line);
  }
  // The warnings shown (R and SPSS, not located, only say so).
  std::vector<std::string> Warnings() const {
    std::vector<std::string> w;
    for (const auto& m : p.messages)
      if (m.kind == MessageKind::Warning) w.push_back(m.text);
    return w;
  }

  // A writer: its macro line (or, for a menu item without one, its worker)
  // for a file in `folder`, and the file it writes.
  struct Writer {
    const char* name;
    std::function<bool(FileRoomLines&, const fs::path& folder)> write;
    const char* file;
    const char* units;
  };
  static std::vector<Writer> Writers() {
    auto line = [](std::string text) {
      return [text](FileRoomLines& t, const fs::path& folder) {
        t.st.Net_Dir = folder.string();
        std::string l = text;
        if (const std::size_t at = l.find('@'); at != std::string::npos) l.replace(at, 1, folder.string());
        return t.Run(l);
      };
    };
    return {
        {"SPSS", line("N 1 WRITESPSSNET 1"), "VexalSPSS.sps", "cells"},
        {"R", line("N 1 WRITER"), "VexalR.r", "lines and values"},
        {"tab-delimited", line("N 1 WTABNET \"@/m.txt\" (300)"), "m.txt", "cells"},
        {"valued matrix", line("N 1 WN \"@/m.mat\" 4 (300)"), "m.mat", "cells"},
        {"binary matrix", line("N 1 WN \"@/b.mat\" 5 (300)"), "b.mat", "cells"},
        {"DL matrix", line("N 1 WN \"@/m.dat\" 7 (300)"), "m.dat", "cells"},
        {"EPS", line("E 1 EPS 0 0 0 0 0 \"@/p.eps\""), "p.eps", "lines"},
        {"SVG", line("E 1 SVG 0 0 0 0 0 \"@/p.svg\" 1 0"), "p.svg", "lines"},
        {"VRML", line("E 1 VRML 0 0 0 \"@/s.wrl\" 1.000 2.000"), "s.wrl", "lines"},
        {"X3D", line("E 1 X3D 0 0 0 0 0 \"@/s.x3d\" 1.000 2.000"), "s.x3d", "lines"},
        {"kinemage", line("E 1 MAGE 0 0 0 \"@/k.kin\" 1 1.0 0 0"), "k.kin", "lines"},
        {"adjacency matrix picture",
         [](FileRoomLines& t, const fs::path& folder) {
           return ExportMatrixEps(t.st, (folder / "a.eps").string(), MatrixEpsOptions{});
         },
         "a.eps", "lines"},
    };
  }

  MacroInterpreters rows;
};

// The size a warning names: "<count> <units> need about <x> KB, <y> KB are
// free." as kilobytes.
std::uint64_t Kilobytes(const std::string& text, const std::string& before) {
  const std::size_t at = text.find(before);
  if (at == std::string::npos) return 0;
  std::size_t digits = 0;
  const std::uint64_t k = std::stoull(text.substr(at + before.size()), &digits);
  return text.compare(at + before.size() + digits, 3, " MB") == 0 ? k * 1024 : k;
}

TEST_F(FileRoomLines, RefusedWithTheSizeWhereTheDiskHasNoRoomAndNotShortWhereItHas) {
  test::MemoryFolder small(64 * 1024);
  // Without a file system of its own the test gives every folder that room.
  if (!small.Made()) p.folderRoom = FolderRoom{64 * 1024, false};
  const fs::path tight = small.Made() ? small.path() : dir / "tight";
  fs::create_directories(tight);
  const fs::path roomy = dir / "roomy";
  fs::create_directories(roomy);
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.name);
    p.messages.clear();
    const std::string log = Log();
    EXPECT_FALSE(w.write(*this, tight));
    ASSERT_EQ(Warnings().size(), 1u);
    const std::string warning = Warnings()[0];
    const std::string lead = "Not enough room on the disk for " + (tight / w.file).string() + ": ";
    EXPECT_EQ(warning.rfind(lead, 0), 0u) << warning;
    EXPECT_NE(warning.find(std::string(" ") + w.units + " need about "), std::string::npos) << warning;
    const std::uint64_t need = Kilobytes(warning, " need about "), free = Kilobytes(warning, ", ");
    EXPECT_GT(need, free) << warning;
    EXPECT_LE(free, 64u) << warning;
    EXPECT_TRUE(fs::is_empty(tight)) << "something was written";
    EXPECT_EQ(Log(), log);

    p.folderRoom.reset();
    p.messages.clear();
    EXPECT_TRUE(w.write(*this, roomy));
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
    const std::uint64_t written = fs::file_size(roomy / w.file);
    EXPECT_LE(written, need * 1024) << "the estimate falls short";
    EXPECT_GT(written * 16, need * 1024) << "the estimate is far beyond the file";
    if (!small.Made()) p.folderRoom = FolderRoom{64 * 1024, false};
  }
}

// The clock moves a second at each reading, so that the progress lines come
// every ten readings.
class TickingPlatform : public ScriptedPlatform {
 public:
  double Now() override { return now += 1.0 / 86400; }
};

TEST(FileRoomProgress, ALongMatrixShowsHowFarItGot) {
  test::TempFolder folder;
  TickingPlatform p;
  State st(p);
  st.WorkingDirectory = folder.path().string();
  st.Net_Dir = folder.path().string();
  net1* net = st.NewNetwork(2000, 0);
  AddLine(*net, 1, 2, 1, 1, 1.0, false, {}, 0);
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  for (const std::string& line : std::vector<std::string>{"N 1 WRITESPSSNET 1", "N 1 WTABNET \"" + (folder / "m.txt").string() + "\" (2000)",
                                 "N 1 WN \"" + (folder / "m.mat").string() + "\" 4 (2000)"}) {
    SCOPED_TRACE(line);
    const std::size_t before = st.report.Lines().size();
    MacroRun run(st, rows);
    ASSERT_TRUE(RunCommandLine(run, line));
    int progress = 0;
    for (std::size_t k = before; k < st.report.Lines().size(); ++k)
      progress += st.report.Lines()[k].find("% finished. Time spent: ") != std::string::npos;
    EXPECT_GE(progress, 3);
  }
}

}  // namespace
}  // namespace vexal
