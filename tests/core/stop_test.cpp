// Stopping a command: the check throws only while a command runs and a stop
// was asked for; the runner undoes the command (objects, current objects,
// counters, its log lines, a save in progress) and closes its report block
// with "Stopped." and the time spent; every thread of a parallel loop looks
// at the request; a scope inside another (a macro line) handles its own stop
// and lets the outer command go on.
#include "core/stop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "common/test_folder.h"
#include "core/bracket.h"
#include "core/memory.h"
#include "core/parallel.h"
#include "core/safesave.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

class StopTest : public test::FolderTest {
 protected:
  // A command as the workers are: a bracket, a new partition, a loop of
  // progress checks and its log line.
  void Command(int steps) {
    BeginCommand(st, "Long");
    st.Partitions.push_back(std::make_unique<clu1>());
    st.Partitions.back()->oznaka_tabele = st.PartitionCounter++;
    st.CurrentPartition = st.Partitions.back().get();
    for (int s = 0; s < steps; ++s) ReportProgress(st, s / double(steps));
    LogLine(st, "C 1 CONSTANTC 3 (10)");
    EndCommand(st);
  }
  std::vector<std::string> ReportLines() const { return st.report.Lines(); }
};

TEST_F(StopTest, AStoppedCommandIsUndoneLogsNothingAndSaysStopped) {
  st.NewEmptyNetwork(4, 0);
  const std::string log = Log();
  const std::int32_t counter = st.PartitionCounter;
  for (const std::int64_t at : {1, 2, 7}) {
    SCOPED_TRACE(at);
    p.checks = 0;
    p.stopAtCheck = at;
    const CommandOutcome outcome = RunWithinMemory(st, [&] { Command(100); });
    EXPECT_TRUE(outcome.Stopped());
    EXPECT_EQ(p.checks, at);
    EXPECT_TRUE(st.Partitions.empty());
    EXPECT_EQ(st.CurrentPartition, nullptr);
    EXPECT_EQ(st.PartitionCounter, counter);
    EXPECT_EQ(Log(), log);
    EXPECT_FALSE(p.busy);
    EXPECT_FALSE(st.report.stopAndExitVisible);
    EXPECT_FALSE(StopRequested());
    const std::vector<std::string> lines = ReportLines();
    ASSERT_FALSE(lines.empty());
    // The first check is the runner's own, before the command opens its
    // block: the report says the same there.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Stopped.");
    EXPECT_EQ(lines.back(), " Time spent:  0:00:00");
  }
  // The next command runs through.
  p.stopAtCheck = 0;
  EXPECT_TRUE(RunWithinMemory(st, [&] { Command(100); }));
  EXPECT_EQ(st.Partitions.size(), 1u);
  EXPECT_EQ(test::LogCommandLines(st.log.FileName()), std::vector<std::string>{"C 1 CONSTANTC 3 (10)"});
}

TEST_F(StopTest, OutsideACommandNothingStops) {
  RequestStop();
  EXPECT_FALSE(StopRequested());
  EXPECT_NO_THROW(CheckStop());
  EXPECT_NO_THROW(Command(5));
  EXPECT_FALSE(CommandRunning());
}

// A save stopped halfway leaves the file it was to replace, and no
// temporary file beside it.
TEST_F(StopTest, ASaveInProgressLeavesTheOldFile) {
  const fs::path target = dir / "kept.net";
  test::WriteFile(target, "old contents\r\n");
  p.stopAtCheck = 3;
  const CommandOutcome outcome = RunWithinMemory(st, [&] {
    BeginCommand(st, "Saving");
    SafeSave save;
    ASSERT_TRUE(save.Begin(target.string()));
    for (int k = 0; k < 10; ++k) {
      std::fputs("a new line\r\n", save.File());
      ReportProgress(st, k / 10.0);
    }
    save.Commit();
    EndCommand(st);
  });
  EXPECT_TRUE(outcome.Stopped());
  EXPECT_EQ(test::ReadFile(target), "old contents\r\n");
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"kept.net", "log1.log"}));
}

// Saves that were done before the stop are undone too: a file made anew is
// taken away, a file replaced (once or more) has its old contents back, and
// nothing is left beside them; a command that is not stopped keeps what it
// wrote and leaves no old contents aside.
TEST_F(StopTest, SavesDoneBeforeTheStopAreUndone) {
  struct Case {
    const char* what;
    std::vector<std::string> saves;  // in order; "old.net" exists before
    bool stopped;
    std::string oldAfter;            // old.net's contents afterwards
    std::vector<std::string> files;  // the folder afterwards
  };
  const std::vector<Case> cases = {
      {"replaced, then stopped", {"old.net"}, true, "old contents\r\n", {"log1.log", "old.net"}},
      {"replaced twice and one made, then stopped",
       {"old.net", "new.net", "old.net"},
       true,
       "old contents\r\n",
       {"log1.log", "old.net"}},
      {"made, replaced, then stopped", {"new.net", "new.net"}, true, "old contents\r\n", {"log1.log", "old.net"}},
      {"replaced and done", {"old.net", "old.net"}, false, "contents 2\r\n", {"log1.log", "old.net"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "log1.log") fs::remove(e.path());
    test::WriteFile(dir / "old.net", "old contents\r\n");
    p.checks = 0;
    p.stopAtCheck = c.stopped ? 2 + static_cast<std::int64_t>(c.saves.size()) : 0;
    const CommandOutcome outcome = RunWithinMemory(st, [&] {
      BeginCommand(st, "Saving");
      int k = 0;
      for (const std::string& name : c.saves) {
        SafeSave save;
        ASSERT_TRUE(save.Begin((dir / name).string()));
        std::fputs(("contents " + std::to_string(++k) + "\r\n").c_str(), save.File());
        ASSERT_TRUE(save.Commit());
        ReportProgress(st, 0.5);
      }
      ReportProgress(st, 0.9);
      EndCommand(st);
    });
    EXPECT_EQ(outcome.Stopped(), c.stopped);
    EXPECT_EQ(test::ReadFile(dir / "old.net"), c.oldAfter);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files);
  }
  p.stopAtCheck = 0;
}

// Every thread of a parallel loop looks before each piece: a stop asked on
// any of them ends the loop on all, and the runner sees it once.
TEST_F(StopTest, EveryThreadOfAParallelLoopStops) {
  for (const int threads : {1, 2, 4}) {
    SCOPED_TRACE(threads);
    std::atomic<int> done{0};
    const CommandOutcome outcome = RunWithinMemory(st, [&] {
      ForSources(threads, 1, 100000, [&](int, int s) {
        if (s == 50) RequestStop();
        done.fetch_add(1);
      });
    });
    EXPECT_TRUE(outcome.Stopped());
    EXPECT_LT(done.load(), 100000 - 50);
    ThreadTeam team(threads);
    int steps = 0;
    const CommandOutcome teamOutcome = RunWithinMemory(st, [&] {
      auto step = [&](int t) {
        if (t == 0 && ++steps == 3) RequestStop();
      };
      for (int k = 0; k < 100; ++k) team.Run(step);
    });
    EXPECT_TRUE(teamOutcome.Stopped());
    EXPECT_EQ(steps, 3);
  }
}

// A macro line runs inside the command that plays the macro: its stop
// undoes that line alone, and the outer command goes on to its end.
TEST_F(StopTest, AnInnerCommandHandlesItsOwnStop) {
  std::vector<CommandOutcome::End> lines;
  p.countChecks = true;
  const CommandOutcome outer = RunWithinMemory(st, [&] {
    for (int k = 0; k < 3; ++k) {
      if (k == 1) p.stopAtCheck = p.checks + 3;
      lines.push_back(RunWithinMemory(st, [&] { Command(10); }).end);
    }
  });
  EXPECT_TRUE(outer);
  using E = CommandOutcome::End;
  EXPECT_EQ(lines, (std::vector<E>{E::Done, E::Stopped, E::Done}));
  EXPECT_EQ(st.Partitions.size(), 2u);
  EXPECT_EQ(test::LogCommandLines(st.log.FileName()),
            (std::vector<std::string>{"C 1 CONSTANTC 3 (10)", "C 1 CONSTANTC 3 (10)"}));
}

}  // namespace
}  // namespace vexal
