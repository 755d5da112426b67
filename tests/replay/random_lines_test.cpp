// The lines of the random network generators: replayed with the values they
// carry (the network drawn anew), refused when a value cannot make a network,
// and offered for change while a macro is played.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "core/state.h"
#include "core/store.h"
#include "files/timeevents.h"
#include "replay/interpreter.h"
#include "transform/random_networks.h"
#include "replay/runner.h"

namespace vexal {
namespace {

class RandomLines : public test::FolderTest {
 protected:
  RandomLines() { RegisterMacroLines(rows); }
  bool Run(const std::string& line) {
    MacroRun run(st, rows);
    return RunCommandLine(run, line);
  }
  std::string LastLine() const {
    const auto lines = test::LogCommandLines(st.log.FileName());
    return lines.empty() ? "" : lines.back();
  }
  int LineCount() const {
    int k = 0;
    ForEachLine(*st.CurrentNetwork, [&](linesp) { ++k; });
    return k;
  }
  MacroInterpreters rows;
};

TEST_F(RandomLines, ReplayWithTheirValues) {
  ASSERT_TRUE(Run("N 3 RNDNS  [1,3] (100)"));
  EXPECT_EQ(st.CurrentNetwork->dimen, 100);
  EXPECT_GE(LineCount(), 100);
  EXPECT_LE(LineCount(), 300);
  EXPECT_EQ(LastLine(), "N 1 RNDNS  [1,3] (100)");
  // "N" stands for the size of the current network, and nothing is asked.
  st.PlayingMacroFile = true;
  ASSERT_TRUE(Run("N 7 RNDNFS [5] (N)"));
  EXPECT_EQ(LastLine(), "N 2 RNDNFS [5] (100)");
  EXPECT_TRUE(p.queries.empty());
  st.PlayingMacroFile = false;
  ASSERT_TRUE(Run("N 3 ERDREN  [50, 0.000, 2, 0] (50)"));
  EXPECT_EQ(LineCount(), 0);
  ASSERT_TRUE(Run("N 4 SCALEF  [3 2 40 999999999 5 2.00000 0.50000 0.00000 0.00000] (40)"));
  EXPECT_EQ(LastLine(), "N 4 SCALEF  [3 2 40 999999999 5 2.00000 0.50000 0.00000 0.00000] (40)");
  EXPECT_TRUE(p.MessageTexts().empty());
}

TEST_F(RandomLines, ValuesThatCannotMakeANetworkFailTheLine) {
  const char* const lines[] = {
      "N 1 ERDREN  [1, 0.500, 1, 0] (1)",
      "N 1 ERDREN  [10, 1.000, 4, 10] (10)",
      "N 1 RNDNS  [5,2] (10)",
      "N 1 RNDNF [0,0] (0)",
      "N 1 SMALLWORLD [10, 7, 0.100] (10)",
      "N 1 SCALEF  [1 1 999999999 999999999 5 2.00000 0.10000 0.00000 0.00000] (9)",
      "N 1 SCALEF  [1 1 50 999999999 60 2.00000 0.10000 0.00000 0.00000] (50)",
      "N 1 EXTRND  [5,2,0.300,0.200] (3)",
      "N 1 EXTRNDS  [3,4,0.300,0.200] (30)",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    p.messages.clear();
    EXPECT_FALSE(Run(line));
    EXPECT_EQ(p.messages.size(), 1u);
    EXPECT_TRUE(st.Networks.empty());
    EXPECT_FALSE(p.busy);
  }
}

TEST_F(RandomLines, PlayedMacrosOfferTheValues) {
  st.PlayingMacroFile = true;
  p.AnswerText("100").AnswerText("4").AnswerText("30");
  ASSERT_TRUE(Run("N 1 ERDREN  [100, 3.000, 4, 20] (100)"));
  ASSERT_EQ(p.queries.size(), 3u);
  EXPECT_EQ(p.queries[1].caption, "Average degree of vertices");
  EXPECT_EQ(p.queries[1].text, "3.00000");
  EXPECT_EQ(p.queries[2].text, "20");
  EXPECT_EQ(LastLine(), "N 1 ERDREN  [100, 4.000, 4, 30] (100)");
  // Cancel fails the line and makes nothing.
  p.AnswerCancel();
  EXPECT_FALSE(Run("N 2 RNDNFF [20] (10)"));
  EXPECT_EQ(st.Networks.size(), 1u);
}

// The time events of the extended model read back by the time events
// reader: the lines alive at the last time point are the network's.
TEST_F(RandomLines, ExtendedModelEventsReadBackToTheNetwork) {
  st.Net_Dir = dir.string();
  for (const bool simple : {false, true}) {
    SCOPED_TRACE(simple);
    ASSERT_TRUE(RandomExtendedModelNetwork(st, {120, 3, 2, 0.3, 0.3, simple}));
    const net1& made = *st.CurrentNetwork;
    std::multiset<std::pair<int, int>> expected, alive;
    ForEachLine(made, [&](linesp x) {
      int t, h;
      LineTailHead(made.L(x), t, h);
      expected.insert({t, h});
    });
    ASSERT_TRUE(ReadTimeEventsFile(st, RandomEventsFileName(st)));
    const net1& read = *st.CurrentNetwork;
    ForEachLine(read, [&](linesp x) {
      const std::string label = read.LineLabel(x);
      if (label.size() < 3 || label.compare(label.size() - 3, 3, "-*]") != 0) return;
      int t, h;
      LineTailHead(read.L(x), t, h);
      alive.insert({t, h});
    });
    EXPECT_EQ(alive, expected);
    EXPECT_EQ(read.dimen, 120);
  }
}

}  // namespace
}  // namespace vexal
