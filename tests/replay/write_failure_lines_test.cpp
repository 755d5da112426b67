// A writer that cannot write its file (its folder is missing, its name is a
// folder, the disk is full) says so and fails its macro line, which stops
// the macro like any failed line; its command line is not logged. And a file
// written for a program that is not configured (R, SPSS) is logged, so that
// the replay of the log writes it again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

class WriteFailureLines : public test::FolderTest {
 protected:
  void SetUp() override {
    RegisterMacroLines(rows);
    net1* net = st.NewNetwork(5, 0);
    for (int v = 1; v <= 5; ++v) {
      net->vd[v].x = 0.1 + 0.2 * (v - 1);
      net->vd[v].y = 0.9 - 0.15 * v;
    }
    for (int v = 1; v < 5; ++v) AddLine(*net, v, v + 1, 1, 1, 1.5, v % 2 == 0, {}, 0);
    clu1* part = NewPartition(st, 5, true);
    for (int v = 1; v <= 5; ++v) part->p[static_cast<std::size_t>(v)] = v % 2 + 1;
    vec* v = NewVector(st, 5);
    for (int k = 1; k <= 5; ++k) v->p[static_cast<std::size_t>(k)] = 0.25 * k;
    clu1* perm = NewPartition(st, 5, false);
    for (int k = 1; k <= 5; ++k) perm->p[static_cast<std::size_t>(k)] = 6 - k;
  }
  bool Run(const std::string& line) {
    MacroRun run(st, rows);
    return RunCommandLine(run, line);
  }

  MacroInterpreters rows;
};

TEST_F(WriteFailureLines, AWriterThatCannotWriteFailsItsLine) {
  // Each writer's line, "@" standing for its file.
  const struct {
    const char* line;
    const char* file;
  } writers[] = {
      {"N 9999 WRVXP \"@\"", "p.vxp"},
      {"N 1 WTABNET \"@\" (5)", "n.txt"},
      {"C 1 WTABCLUVEC \"@\" 0 2 1", "c.txt"},
      {"V 1 WTABCLUVEC \"@\" 0 2 1", "v.txt"},
      {"E 1 EPS 0 0 0 0 0 \"@\"", "p.eps"},
      {"E 1 SVG 0 0 0 0 0 \"@\" 1 0", "p.svg"},
      {"E 1 VRML 0 0 0 \"@\" 1.000 2.000", "s.wrl"},
      {"E 1 X3D 0 0 0 0 0 \"@\" 1.000 2.000", "s.x3d"},
      {"E 1 MDLMOL 0 0 0 \"@\" 1.000", "m.mol"},
      {"E 1 MAGE 0 0 0 \"@\" 1 1.000 0 0", "k.kin"},
      {"N 1 WN \"@\" 1 (5)", "n.net"},
      {"C 1 WC \"@\" (5)", "c.clu"},
      {"V 1 WV \"@\" 0 (5)", "v.vec"},
      {"P 1 WP \"@\" (5)", "p.per"},
      {"C 1 WDEFL [1] \"@\" (5)", "d.net"},
  };
  // /dev/full takes every write and fails it as a full disk does; a file
  // of the writer's name that links to it is written in place.
  const bool full = access("/dev/full", W_OK) == 0;
  const char* const conditions[] = {"missing folder", "folder of that name", "folder's name", "full disk"};
  for (const char* condition : conditions) {
    SCOPED_TRACE(condition);
    const std::string c = condition;
    if (c == "full disk" && !full) {
      std::cout << "full disk skipped: /dev/full cannot be written here\n";
      continue;
    }
    const fs::path folder = dir / (c == "missing folder" ? "gone" : c == "full disk" ? "full" : c == "folder's name" ? "adir" : "named");
    if (c != "missing folder") fs::create_directories(folder);
    for (const auto& w : writers) {
      SCOPED_TRACE(w.line);
      fs::path target = folder / w.file;
      if (c == "folder of that name") fs::create_directories(target);
      // A folder's name as the file's ("adir/"): no hidden file ".clu" in it.
      if (c == "folder's name") target = folder.string() + "/";
      if (c == "full disk") fs::create_symlink("/dev/full", target);
      std::string line = w.line;
      line.replace(line.find('@'), 1, target.string());
      p.messages.clear();
      const std::vector<std::string> logged = test::LogCommandLines(st.log.FileName());
      EXPECT_FALSE(Run(line));
      ASSERT_FALSE(p.messages.empty());
      EXPECT_EQ(p.messages.back().kind, MessageKind::Warning);
      EXPECT_NE(p.messages.back().text.find(target.string()), std::string::npos) << p.messages.back().text;
      // The title of a command that began is logged; its line is not.
      EXPECT_EQ(test::LogCommandLines(st.log.FileName()), logged);
      if (c == "missing folder") EXPECT_FALSE(fs::exists(folder));
      // A picture that could not be written leaves no page of it either.
      if (c == "full disk") EXPECT_FALSE(fs::exists(folder / "p.htm"));
      if (c == "folder's name") {
        EXPECT_NE(p.messages.back().text.find("\"" + target.string() + "\" names a folder, not a file"),
                  std::string::npos)
            << p.messages.back().text;
        EXPECT_TRUE(fs::is_empty(folder));
      }
    }
    // The same line in a macro file stops the macro there.
    const fs::path target = c == "folder's name" ? fs::path(folder.string() + "/") : folder / "stops.vxp";
    if (c == "folder of that name") fs::create_directories(target);
    if (c == "full disk") fs::create_symlink("/dev/full", target);
    test::WriteFile(dir / "m.mcr", "N 9999 WRVXP \"" + target.string() + "\"\r\nV 1 WV \"" +
                                       (dir / "after.vec").string() + "\" 0 (5)\r\n");
    EXPECT_FALSE(RunMacroFile(st, rows, (dir / "m.mcr").string(), OffsetsFromCounters(st)));
    EXPECT_FALSE(fs::exists(dir / "after.vec"));
  }
}

// R and SPSS not located: their files are written for use by hand, and the
// line is logged, so that the log's replay writes them too.
TEST_F(WriteFailureLines, FilesForProgramsNotLocatedAreLoggedAndReplayed) {
  const struct {
    const char* line;
    const char* file;
  } lines[] = {
      {"N 1 WRITER", "VexalR.r"},
      {"N 1 WRITESPSSNET 1", "VexalSPSS.sps"},
      {"V 1 WRITESPSSVECPAR", "VexalSPSS.sps"},
  };
  for (const auto& l : lines) {
    SCOPED_TRACE(l.line);
    const fs::path first = dir / "first", again = dir / "again";
    fs::remove_all(first);
    fs::remove_all(again);
    fs::create_directories(first);
    fs::create_directories(again);
    st.Net_Dir = first.string();
    const std::string log = Log();
    Run(l.line);
    ASSERT_TRUE(fs::exists(first / l.file));
    const std::vector<std::string> logged = test::LogCommandLines(st.log.FileName());
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), l.line);
    EXPECT_NE(Log(), log);
    // The replay of that line writes the file again.
    st.Net_Dir = again.string();
    Run(logged.back());
    EXPECT_TRUE(fs::exists(again / l.file));
  }
}

}  // namespace
}  // namespace vexal
