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

// A damaged or hand-written log may name a direction or a kind of components
// that no menu offers: the line is refused with a message naming it, makes
// nothing, logs nothing and leaves the remembered direction alone (kind 0 used
// to compute strong components under the title "Weak Components").
TEST_F(AnalysisLines, DirectionsAndComponentKindsOutsideTheirRangeAreRefused) {
  st.LineDirectionMode = 1;
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"C 1 COMP 1 [0] [1] (5)", "Kind of components must be 1 (strong) or 2 (weak)"},
      {"C 1 COMP 1 [7] [1] (5)", "Kind of components must be 1 (strong) or 2 (weak)"},
      {"C 1 DEGC 1 [9] (5)", "Line direction must be 0 (input), 1 (output) or 2 (all)"},
      {"C 1 CORE 1 [3] (5)", "Line direction must be 0 (input), 1 (output) or 2 (all)"},
      {"V 1 CLOSE 1 [5] (5)", "Line direction must be 0 (input), 1 (output) or 2 (all)"},
      {"C 1 NEIG 1 [2,1,4] (5)", "Line direction must be 0 (input), 1 (output) or 2 (all)"},
      {"V 1 LINESUM 1 [3] (5)", "Line direction must be 0 (input), 1 (output) or 2 (all)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string logBefore = LastLog();
    EXPECT_FALSE(Run(c.line));
    ASSERT_FALSE(p.messages.empty());
    EXPECT_NE(p.messages.back().text.find(c.message), std::string::npos) << p.messages.back().text;
    EXPECT_NE(p.messages.back().text.find(c.line), std::string::npos);
    EXPECT_EQ(st.Partitions.size(), 0u);
    EXPECT_EQ(st.Vectors.size(), 0u);
    EXPECT_EQ(LastLog(), logBefore);
    EXPECT_EQ(st.LineDirectionMode, 1);
  }
  // Only the low 8 bits count, as the lines have always been read.
  EXPECT_TRUE(Run("C 1 DEGC 1 [256] (5)"));
  EXPECT_EQ(st.LineDirectionMode, 0);
}

}  // namespace
}  // namespace vexal
