// Replay of the structural analysis lines: each line makes what its command
// made, with the parameters written on it, and logs its line again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/vectors.h"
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
  // Vector 1: the thresholds 1 and 2.
  void Thresholds() {
    vec* v = NewVector(st, 2);
    v->p[1] = 1;
    v->p[2] = 2;
    v->vsebina = "1. thresholds (2)";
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

// A damaged or hand-written log may name a direction, a kind of components or
// of valued core, or a threshold that no menu offers: the line is refused
// with a message naming it, makes nothing, logs nothing and leaves the
// remembered direction alone (kind 0 used to compute strong components under
// the title "Weak Components", a valued core "avg" ran as the sum and was
// logged as "sum", and "nan" made nothing and ended the macro without a word).
TEST_F(AnalysisLines, ValuesOutsideTheirRangeAreRefused) {
  Thresholds();
  st.LineDirectionMode = 1;
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"C 1 COMP 1 [0] [1] (5)", "A whole number from 1 to 2 is needed instead of \"0\": "},
      {"C 1 COMP 1 [7] [1] (5)", "A whole number from 1 to 2 is needed instead of \"7\": "},
      {"C 1 DEGC 1 [9] (5)", "A whole number from 0 to 2 is needed instead of \"9\": "},
      {"C 1 CORE 1 [3] (5)", "A whole number from 0 to 2 is needed instead of \"3\": "},
      {"V 1 CLOSE 1 [5] (5)", "A whole number from 0 to 2 is needed instead of \"5\": "},
      {"C 1 NEIG 1 [2,1,4] (5)", "A whole number from 0 to 2 is needed instead of \"4\": "},
      {"V 1 LINESUM 1 [3] (5)", "A whole number from 0 to 2 is needed instead of \"3\": "},
      {"C 1 VALCORES 1 0.000 1.000 max [3] (5)", "A whole number from 0 to 2 is needed instead of \"3\": "},
      {"C 1 ISLANDSLW2 1 [1,5,3] (5)", "A whole number from 0 to 2 is needed instead of \"3\": "},
      // The direction's byte once counted alone: 256 ran as 0, 257 as 1.
      {"C 1 DEGC 1 [256] (5)", "A whole number from 0 to 2 is needed instead of \"256\": "},
      {"C 1 VALCORES 1 0.000 1.000 avg [2] (5)", "max or sum is needed instead of \"avg\": "},
      {"C 1 VALCORES 1 0.000 1.000 1 [2] (5)", "max or sum is needed instead of \"1\": "},
      {"C 1 VALCORES 1 0.000 1.000 \"\" [2] (5)", "max or sum is needed instead of \"\"\"\": "},
      {"C 1 VALCORET 1 1 mean [2] (5)", "max or sum is needed instead of \"mean\": "},
      {"C 1 VALCORES 1 nan 1.000 max [2] (5)", "A finite number is needed instead of \"nan\": "},
      {"C 1 VALCORES 1 -inf 1.000 max [2] (5)", "A finite number is needed instead of \"-inf\": "},
      {"C 1 VALCORES 1 0.000 nan max [2] (5)", "A finite number is needed instead of \"nan\": "},
      {"C 1 VALCORES 1 0.000 inf max [2] (5)", "A finite number is needed instead of \"inf\": "},
      {"C 1 VALCORES 1 abc 1.000 max [2] (5)", "A number is needed instead of \"abc\": "},
      {"C 1 VALCORES 1 0.000 -1 max [2] (5)", "\nThe step of a valued core must be above 0."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string logBefore = LastLog();
    EXPECT_FALSE(Run(c.line));
    ASSERT_FALSE(p.messages.empty());
    EXPECT_NE(p.messages.back().text.find(c.message), std::string::npos) << p.messages.back().text;
    EXPECT_NE(p.messages.back().text.find(c.line), std::string::npos);
    EXPECT_EQ(st.Partitions.size(), 0u);
    EXPECT_EQ(st.Vectors.size(), 1u);
    EXPECT_EQ(LastLog(), logBefore);
    EXPECT_EQ(st.LineDirectionMode, 1);
  }
}

// The word of a valued core line is compared in upper case: "MAX" in any
// letter case is the maximum, "SUM" the sum; the worker logs it back as
// "max" or "sum".
TEST_F(AnalysisLines, ValuedCoreWordIsReadInAnyLetterCase) {
  Thresholds();
  const struct {
    const char* word;
    const char* logged;
  } cases[] = {{"max", "max"}, {"MAX", "max"}, {"Max", "max"}, {"sum", "sum"}, {"SUM", "sum"}};
  std::vector<std::int32_t> byMax, bySum;
  int made = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const std::string step = std::to_string(++made);
    ASSERT_TRUE(Run("C " + step + " VALCORES 1 0.000 1.000 " + c.word + " [2] (5)"));
    EXPECT_EQ(LastLog(), "C " + step + " VALCORES 1 0.000 1.000 " + c.logged + " [2] (5)");
    std::vector<std::int32_t>& same = std::string(c.logged) == "max" ? byMax : bySum;
    const std::vector<std::int32_t> classes(st.CurrentPartition->p.begin() + 1,
                                            st.CurrentPartition->p.end());
    if (same.empty()) same = classes;
    EXPECT_EQ(classes, same);
    const std::string vector = std::to_string(++made);
    ASSERT_TRUE(Run("C " + vector + " VALCORET 1 1 " + c.word + " [2] (5)"));
    EXPECT_EQ(LastLog(), "C " + vector + " VALCORET 1 1 " + c.logged + " [2] (5)");
  }
  // The star's centre has the largest sum and the arc 3->2 the largest value.
  EXPECT_NE(byMax, bySum);
}

// A logged valued core line replays to the same partition and logs itself
// again: thresholds that three decimals would turn into 0 (a step the replay
// refuses) are written with the digits they have, ordinary ones as before.
TEST_F(AnalysisLines, ValuedCoreThresholdsAreLoggedAsTheyWere) {
  ASSERT_TRUE(Run("C 1 VALCORES 1 0.5 0.25 sum [2] (5)"));
  EXPECT_EQ(LastLog(), "C 1 VALCORES 1 0.500 0.250 sum [2] (5)");
  ASSERT_TRUE(Run("C 2 VALCORES 1 -1e300 1e-300 sum [2] (5)"));
  const std::string logged = LastLog();
  const std::vector<std::int32_t> made(st.CurrentPartition->p.begin() + 1, st.CurrentPartition->p.end());
  ASSERT_TRUE(Run(logged.substr(0, 2) + "3" + logged.substr(3)));
  EXPECT_EQ(LastLog(), logged.substr(0, 2) + "3" + logged.substr(3));
  EXPECT_EQ(std::vector<std::int32_t>(st.CurrentPartition->p.begin() + 1, st.CurrentPartition->p.end()), made);
  std::istringstream words(logged);
  std::string word;
  for (int k = 0; k < 5; ++k) words >> word;
  EXPECT_EQ(std::stod(word), -1e300) << logged;
  words >> word;
  EXPECT_EQ(std::stod(word), 1e-300) << logged;
}

// The islands rows take every keyword that begins with ISLANDSLW or
// ISLANDSVW: the tenth character 1 gives simple islands, any other (or none)
// general ones, which the worker logs with 2.
TEST_F(AnalysisLines, IslandKeywordsArePrefixes) {
  vec* weights = NewVector(st, 5);
  for (int v = 1; v <= 5; ++v) weights->p[static_cast<std::size_t>(v)] = v;
  weights->vsebina = "1. weights (5)";
  const struct {
    const char* line;
    const char* logged;
  } cases[] = {
      {"C 1 ISLANDSLW0 1 [1,5,2] (5)", "C 1 ISLANDSLW2 1 [1,5,2] (5)"},
      {"C 2 ISLANDSLW 1 [1,5,2] (5)", "C 2 ISLANDSLW2 1 [1,5,2] (5)"},
      {"C 3 ISLANDSLW1 1 [1,5,2] (5)", "C 3 ISLANDSLW1 1 [1,5,2] (5)"},
      {"C 4 ISLANDSLW12 1 [1,5,2] (5)", "C 4 ISLANDSLW1 1 [1,5,2] (5)"},
      {"C 5 ISLANDSVW0 1 1 [1,5] (5)", "C 5 ISLANDSVW2 1 1 [1,5] (5)"},
      {"C 6 ISLANDSVW1 1 1 [1,5] (5)", "C 6 ISLANDSVW1 1 1 [1,5] (5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_TRUE(Run(c.line));
    EXPECT_EQ(LastLog(), c.logged);
  }
  EXPECT_TRUE(p.messages.empty());
}

}  // namespace
}  // namespace vexal
