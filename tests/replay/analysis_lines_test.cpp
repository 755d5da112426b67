// Replay of the structural analysis lines: each line makes what its command
// made, with the parameters written on it, and logs its line again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/sessionlog.h"
#include "core/state.h"
#include "common/test_folder.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

class AnalysisLines : public test::FolderTest {
 protected:
  void SetUp() override {
    RegisterMacroLines(rows);
    net1* g = st.NewEmptyNetwork(5, 0);
    g->vsebina = "1. star (5)";
    for (int v = 2; v <= 5; ++v) AddLine(*g, 1, v, 1, 1, 1.0, true, {}, 0);
    AddLine(*g, 3, 2, 1, 1, 2.0, false, {}, 0);
  }
  bool Run(const std::string& line) {
    MacroRun run(st, rows);
    return RunCommandLine(run, line);
  }
  std::string LastLog() const {
    std::ifstream in(st.log.FileName());
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty()) last = line;
    if (!last.empty() && last.back() == '\r') last.pop_back();
    return last;
  }

  MacroInterpreters rows;
};

TEST_F(AnalysisLines, PartitionAndPermutationLines) {
  EXPECT_TRUE(Run("C 1 COMP 1 [2] [1] (5)"));
  ASSERT_NE(st.CurrentPartition, nullptr);
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. Weak Components of N1 [>=1] (5, comp.=1)");
  EXPECT_EQ(LastLog(), "C 1 COMP 1 [2] [1] (5)");
  EXPECT_TRUE(Run("C 2 DEGC 1 [1] (5)"));
  EXPECT_EQ(st.LineDirectionMode, 1);
  EXPECT_EQ(st.CurrentPartition->p[3], 2);  // the edge 1-3 and the arc 3->2
  EXPECT_TRUE(Run("C 3 CORE 1 [2] (5)"));
  EXPECT_EQ(st.CurrentPartition->vsebina, "3. All core partition of N1 (5, core=2)");
  // The network has edges: not acyclic, the line fails with its message.
  EXPECT_FALSE(Run("C 4 DEP 1 (5)"));
  EXPECT_EQ(p.messages.back().text, "Depth partition not possible!");
  EXPECT_TRUE(Run("P 1 NUMB 1 [2 2] (5)"));
  EXPECT_EQ(st.CurrentPermutation->vsebina, "1. Weak breadth first numbering of N1 (5)");
  EXPECT_TRUE(Run("P 2 RCM 1 1 (5)"));
  EXPECT_EQ(LastLog(), "P 2 RCM 1 1 (5)");
}

TEST_F(AnalysisLines, VectorAndReportLines) {
  EXPECT_TRUE(Run("V 1 BETWEEN 1 (5)"));
  EXPECT_EQ(LastLog(), "V 1 BETWEEN 1 (5)");
  EXPECT_TRUE(Run("V 2 CLOSE 1 [0] (5)"));
  EXPECT_EQ(st.CurrentVector->vsebina, "2. Input closeness centrality in N1 (5)");
  EXPECT_TRUE(Run("N 1 INFONET 1 -2 1 (5)"));
  EXPECT_EQ(LastLog(), "N 1 INFONET 1 -2 1 (5)");
  EXPECT_TRUE(Run("N 1 NETINDICES 1 (5)"));
  EXPECT_EQ(LastLog(), "N 1 NETINDICES 1 (5)");
  EXPECT_TRUE(Run("C 1 COMP 1 [1] [1] (5)"));
  EXPECT_TRUE(Run("C 1 INFOCLU1 1 1 0 1 1 (5)"));
  EXPECT_TRUE(Run("V 2 INFOVEC1 2 1  3 1 #3"));
  EXPECT_EQ(LastLog(), "V 2 INFOVEC1 2 1  3 1 #3");
  EXPECT_EQ(p.PendingAnswers(), 0u);  // nothing was asked
}

}  // namespace
}  // namespace vexal
