// Replay of the lines of time events networks, networks in time and the
// exchange files: each line calls its worker again, which logs itself with
// this run's numbers.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/test_folder.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

// These tests feed single macro lines to the interpreter and check the objects made, the files
// written and the line that the worker logs. Each line gets a run of its own, but all of them
// share the fixture's state and log, so object numbers keep growing within a test and later
// expectations depend on every line before them.
class FilesLines : public test::FolderTest {
 protected:
  void SetUp() override { RegisterMacroLines(rows); }
  bool Run(const std::string& line) {
    MacroRun run(st, rows);
    return RunCommandLine(run, line);
  }
  // The line end is part of the search, so a logged line with extra operands at its end does not
  // match.
  bool Has(const std::string& logged) const { return Log().find(logged + "\r\n") != std::string::npos; }

  MacroInterpreters rows;
};

TEST_F(FilesLines, TimeEventsAndNetworksInTime) {
  const std::string tim = Path("in.tim");
  test::WriteFile(tim, "*Vertices 3\nTI 1\nAV 1 a\nAV 2 b\nAE 1 2\nTI 2\nAV 3 c\nAA 3 1 2\n");
  // The 7 is not kept: this is the first network of the state, so the line is logged as N 1.
  ASSERT_TRUE(Run("N 7 RDTIM \"" + tim + "\" (3)"));
  EXPECT_TRUE(Has("N 1 RDTIM \"" + tim + "\" (3)"));
  const std::string out = Path("out.tim");
  ASSERT_TRUE(Run("N 1 WTIM \"" + out + "\" (3)"));
  EXPECT_TRUE(fs::exists(out));
  EXPECT_TRUE(Has("N 1 WTIM \"" + out + "\" (3)"));

  clu1* c = NewPartition(st, 3, true);
  // Values start at index 1, so vertices 1 to 3 get 4, 5 and 6 and entry 0 is only filler.
  c->p = {0, 4, 5, 6};
  // Times 1 and 2 give a network each, numbers 2 and 3, and the log names the last one.
  ASSERT_TRUE(Run("N 9 TIMEALLPARXXX 1 1 [1,2,1] (3)"));
  ASSERT_EQ(st.Networks.size(), 3u);
  EXPECT_EQ(st.CurrentNetwork->vsebina, "3. Network N1 in time 2 (3)");
  EXPECT_EQ(st.CurrentPartition->p, (std::vector<std::int32_t>{0, 4, 5, 6}));
  EXPECT_TRUE(Has("N 3 TIMEALLPARXXX 1 1 [1,2,1] (3)"));
  ASSERT_TRUE(Run("N 9 TIMEINTXXXXXX 1 [2,2,1] (3)"));
  EXPECT_TRUE(Has("N 4 TIMEINTXXXXXX 1 [2,2,1] (3)"));
  EXPECT_FALSE(Run("N 9 TIMEDIFPARXXX 1 99 [1,2,1] (3)"));  // no partition 99

  net1* plain = st.NewEmptyNetwork(3, 0);
  clu1* start = NewPartition(st, 3, true);
  start->p = {0, 1, 2, 3};
  clu1* end = NewPartition(st, 3, true);
  end->p = {0, 5, 5, 5};
  // Four networks came before, and the refused line used up no number.
  ASSERT_EQ(plain->oznaka_tabele, 5);
  ASSERT_TRUE(Run("N 5 ADDTIMEINT 5 4 5 (3)"));
  // Partition 1 is c, and 2 and 3 were made by TIMEALLPARXXX, so start is 4 and end is 5.
  EXPECT_EQ(start->oznaka_tabele, 4);
  EXPECT_EQ(end->oznaka_tabele, 5);
  EXPECT_EQ(st.CurrentPartition, start);
  // Vertex 2 has 2 in start and 5 in end, which gives [2-5].
  EXPECT_EQ(plain->VertexDescription(2), " [2-5]");
  EXPECT_TRUE(Has("N 5 ADDTIMEINT 5 4 5 (3)"));
}

TEST_F(FilesLines, TabAndSpssExports) {
  st.Net_Dir = dir.string();
  net1* g = st.NewEmptyNetwork(3, 0);
  AddLine(*g, 1, 2, 1, 1, 2, false, {}, 0);
  clu1* c = NewPartition(st, 3, true);
  vec* v = NewVector(st, 3);
  ASSERT_TRUE(Run("N 1 WTABNET \"" + Path("n.txt") + "\" (3)"));
  EXPECT_TRUE(fs::exists(dir / "n.txt"));
  EXPECT_TRUE(Has("N 1 WTABNET \"" + Path("n.txt") + "\" (3)"));
  ASSERT_TRUE(Run("C 1 WTABCLUVEC \"" + Path("c.txt") + "\" -1 0 2"));
  // The log adds the current vector and network, which the played line left out.
  EXPECT_TRUE(Has("C 1 WTABCLUVEC \"" + Path("c.txt") + "\" -1 0 2 V 1 N 1"));
  // Without a current partition the next logged line gains only N 1.
  st.CurrentPartition = nullptr;
  ASSERT_TRUE(Run("V 1 WTABCLUVEC \"" + Path("v.txt") + "\" 0 2 1"));
  EXPECT_TRUE(Has("V 1 WTABCLUVEC \"" + Path("v.txt") + "\" 0 2 1 N 1"));
  st.CurrentPartition = c;

  // SPSS: only the program of the settings is started.
  WindowSettings settings;
  settings.main.LocateSPSS = "/opt/spss/run";
  MacroHooks hooks;
  hooks.settings = &settings;
  // Run() sets no hooks, so a run is built here to carry the settings.
  MacroRun run(st, rows);
  run.hooks = &hooks;
  ASSERT_TRUE(RunCommandLine(run, "N 1 WRITESPSSNET 1 /opt/spss/run"));
  ASSERT_TRUE(RunCommandLine(run, "V 1 WRITESPSSVECPAR /opt/spss/run"));
  const std::string syntax = Path("VexalSPSS.sps");
  EXPECT_EQ(p.executed, (std::vector<std::string>{"/opt/spss/run " + syntax, "/opt/spss/run " + syntax}));
  EXPECT_TRUE(Has("N 1 WRITESPSSNET 1 /opt/spss/run"));
  EXPECT_TRUE(Has("V 1 WRITESPSSVECPAR /opt/spss/run"));
  // Both lines named the configured program, so no message was due.
  EXPECT_TRUE(p.messages.empty());
  ASSERT_TRUE(RunCommandLine(run, "V 1 WRITESPSSVECPAR /tmp/other"));
  EXPECT_EQ(p.executed.size(), 3u);  // the configured one all the same, after a message
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_EQ(p.messages[0].text.rfind("The macro line names the program \"/tmp/other\"", 0), 0u);
  (void)v;
}

}  // namespace
}  // namespace vexal
