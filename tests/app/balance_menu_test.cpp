// Operations > Balance* and the RUN of the Options panel "Partitioning Signed
// Graphs": the worker chosen by the network's mode and the check boxes, the
// partitions made and shown, the log line replaying to the same partitions,
// and the refusals that make nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_skeleton.h"
#include "app/mainmodel.h"
#include "app/menu_balance.h"
#include "object_session.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal::objmenu {
namespace {

// A signed network of 8 vertices (two factions and a few misfits), current,
// with a partition of 3 classes current; 2-mode: 4 rows and 4 columns.
void Signed(Session& s, bool twoMode) {
  net1* g = s.st.NewEmptyNetwork(8, twoMode ? 4 : 0);
  g->vsebina = "2. signed (8)";
  const int lines[][3] = {{1, 5, 1}, {2, 6, -1}, {3, 7, 2}, {4, 8, -1}, {1, 6, 1}, {2, 7, -2}, {3, 8, 1}};
  for (const auto& l : lines) AddLine(*g, l[0], l[1], 1, 1, l[2], l[0] % 2 == 0, {}, 0);
  s.st.CurrentNetwork = g;
  s.st.CurrentPartition = s.Partition(twoMode ? std::vector<std::int32_t>{1, 2, 1, 2, 3, 4, 4, 3}
                                               : std::vector<std::int32_t>{1, 2, 3, 1, 2, 3, 1, 2},
                                       true, "start");
  RefreshObjectCombos(s.st);
}

struct BalanceCase {
  const char* name;
  bool twoMode, relaxed, positiveDiagonal, prespecified;
  const char* keyword;  // nullptr: nothing logged but the title
  const char* title;
};

TEST(BalanceMenu, RunMakesThePartitionsAndItsLineReplaysToTheSame) {
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  const BalanceCase cases[] = {
      {"balance", false, false, false, false, "BALANCE",
       "Signed graphs: positive diagonal blocks, negative off-diagonal blocks"},
      {"relaxed", false, true, false, false, "BALANCE1M",
       "Signed graphs: any block can be positive, negative, or null"},
      {"relaxed, positive diagonal", false, true, true, false, "BALANCE1P",
       "Signed graphs: non-negative diagonal blocks, other blocks can be positive, negative, or null"},
      {"2-mode", true, false, false, false, "BALANCE2M", "Partitioning 2-Mode Signed Graphs"},
      {"prespecified", false, true, false, true, nullptr,
       "Signed graphs: any block can be positive, negative, or null"},
      {"2-mode prespecified", true, false, false, true, nullptr, "Partitioning 2-Mode Signed Graphs"},
  };
  for (const BalanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session menu("menu");
    Signed(menu, c.twoMode);
    Options& o = menu.st.options;
    o.Edit10 = "20";
    o.alpha = "0.3";
    o.Edit11 = "0";
    o.Edit12 = "0";
    o.Edit13 = "1";
    o.RelaxedBalance = c.relaxed;
    o.CheckBox18 = c.positiveDiagonal;
    o.RelPrespec = c.prespecified;
    o.StringGrid1 = {"P0", "NP"};
    const std::size_t partitions = menu.st.Partitions.size();
    const std::size_t logStart = menu.NewCommandLines().size();
    MainWindowModel model(menu.st);
    model.RunMenuItem(kBalanceCommand);
    EXPECT_TRUE(menu.Shown().empty()) << ::testing::PrintToString(menu.Shown());
    ASSERT_GT(menu.st.Partitions.size(), partitions);
    // The last partition made is current and shown by the selector.
    EXPECT_EQ(menu.st.CurrentPartition, menu.st.Partitions.back().get());
    EXPECT_EQ(FirstSelector(menu.st, ObjectKind::Partition).text, menu.st.CurrentPartition->vsebina);
    bool titled = false;
    for (const std::string& l : menu.st.report.Lines()) titled = titled || l.find(c.title) != std::string::npos;
    EXPECT_TRUE(titled);
    std::vector<std::string> lines = menu.NewCommandLines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(logStart));
    // The keyword line names the first partition made; the prespecified
    // workers have none. Every other partition follows by its values, so
    // that a replay makes as many as the run did.
    const std::size_t made = menu.st.Partitions.size() - partitions;
    std::size_t byValues = 0;
    for (const std::string& l : lines) byValues += l.find(" CONSTANTC 0 (8)") != std::string::npos;
    if (c.keyword != nullptr) {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0].substr(0, lines[0].find(' ', 2) + 1 + std::string(c.keyword).size()),
                "C " + std::to_string(menu.st.Partitions[partitions]->oznaka_tabele) + " " +
                    c.keyword);
      EXPECT_EQ(byValues + 1, made);
    } else {
      EXPECT_EQ(byValues, made);
    }

    // The same lines on the same objects under the same seed: the same
    // partitions and the same lines.
    Session replay("replay");
    Signed(replay, c.twoMode);
    const std::size_t replayStart = replay.NewCommandLines().size();
    MacroRun run(replay.st, rows);
    for (const std::string& line : lines) EXPECT_TRUE(RunCommandLine(run, line)) << line;
    EXPECT_TRUE(replay.Shown().empty()) << ::testing::PrintToString(replay.Shown());
    std::vector<std::string> relogged = replay.NewCommandLines();
    relogged.erase(relogged.begin(), relogged.begin() + static_cast<std::ptrdiff_t>(replayStart));
    EXPECT_EQ(relogged, lines);
    ASSERT_EQ(replay.st.Partitions.size(), menu.st.Partitions.size());
    for (std::size_t q = partitions; q < menu.st.Partitions.size(); ++q) {
      EXPECT_EQ(replay.st.Partitions[q]->p, menu.st.Partitions[q]->p) << q;
      EXPECT_EQ(replay.st.Partitions[q]->vsebina, menu.st.Partitions[q]->vsebina) << q;
    }
  }
}

// A keyword that begins with BALANCE and names no other worker runs the
// first criterion.
TEST(BalanceMenu, OtherBalanceKeywordsRunTheFirstCriterion) {
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  Session s("replay");
  Signed(s, false);
  MacroRun run(s.st, rows);
  const std::size_t start = s.NewCommandLines().size();
  EXPECT_TRUE(RunCommandLine(run, "C 9 BALANCEX 2 4 [5 0.500 0 1 0 0] (8)"));
  std::vector<std::string> lines = s.NewCommandLines();
  ASSERT_EQ(lines.size(), start + 1);
  EXPECT_NE(lines.back().find(" BALANCE 2 4 [5 0.500 0 1 0 0] (8)"), std::string::npos) << lines.back();
  // Out of range on the line: a message, nothing made.
  const std::size_t partitions = s.st.Partitions.size();
  EXPECT_FALSE(RunCommandLine(run, "C 9 BALANCE1M 2 4 [5 1.500 0 1 0 0] (8)"));
  EXPECT_EQ(s.st.Partitions.size(), partitions);
  EXPECT_EQ(s.Shown(), (std::vector<std::string>{"Alpha must be between 0 and 1!"}));
}

TEST(BalanceMenu, RefusalsMakeNothing) {
  Session s("menu");
  Signed(s, true);
  s.st.CurrentPartition = s.Partition({1, 2, 1, 2, 2, 3, 3, 4}, true, "bad");
  const std::size_t partitions = s.st.Partitions.size();
  const std::size_t reportSize = s.st.report.size();
  MainWindowModel model(s.st);
  model.RunMenuItem(kBalanceCommand);
  EXPECT_EQ(s.Shown(), (std::vector<std::string>{"Partition is not compatible with selected 2-mode network!"}));
  EXPECT_EQ(s.st.Partitions.size(), partitions);
  EXPECT_EQ(s.st.report.size(), reportSize);
}

}  // namespace
}  // namespace vexal::objmenu
