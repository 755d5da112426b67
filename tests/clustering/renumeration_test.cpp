/*
 * Runs the renumbering on small hand-drawn networks and checks the new positions, the report, the
 * result's title and the logged command against values worked out by hand. A test builds a
 * network, adds a starting partition of positions, notes the report length where it reads the
 * report, and runs the command. The helpers then read the outcome from the shared state st, so
 * they describe the latest run only.
 */
#include "clustering/renumeration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clustering_fixture.h"
#include "core/text.h"
#include "objects/partitions.h"

namespace vexal {
namespace {

class REnumerationTest : public ClusteringTest {
 protected:
  // values[v - 1] is the position of vertex v. Slot 0 of p is skipped because vertices count from
  // 1.
  clu1& Positions(std::vector<std::int32_t> values) {
    clu1* p = NewPartition(st, static_cast<int>(values.size()), false);
    std::copy(values.begin(), values.end(), p->p.begin() + 1);
    p->vsebina = "1. start (" + std::to_string(values.size()) + ")";
    return *p;
  }
  std::vector<std::int32_t> Result() const {
    return std::vector<std::int32_t>(st.CurrentPermutation->p.begin() + 1, st.CurrentPermutation->p.end());
  }
  std::vector<std::string> ReportTail(std::size_t from) const {
    const auto& l = st.report.Lines();
    return std::vector<std::string>(l.begin() + static_cast<long>(from), l.end());
  }
};

TEST_F(REnumerationTest, PathGetsItsNaturalOrder) {
  net1& g = Net(3);
  Edge(g, 1, 2), Edge(g, 2, 3);
  // The criterion sums the squared position differences over the lines: (1-3)^2 + (3-2)^2 = 5
  // here, and 1 + 1 = 2 for the result.
  Positions({1, 3, 2});
  // Taken before the run, so that the tail begins with the start value and not with older lines.
  const std::size_t from = st.report.Lines().size();
  ASSERT_TRUE(REnumerationPermutation(st, 50, false));
  // Averages 2, 2, 2.5: vertex 3 last; 1 and 2 keep their order.
  EXPECT_EQ(Result(), (std::vector<std::int32_t>{1, 2, 3}));
  const std::vector<std::string> report = ReportTail(from);
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(report.front(), "Start value " + std::string(19, ' ') + "5");
  // Step 1 already reaches 2; step 2 does not lower it and ends the run, hence step 2 with
  // criterion 2.
  EXPECT_EQ(report.back(), std::string(10, ' ') + "2 " + std::string(19, ' ') + "2");
  EXPECT_EQ(st.CurrentPermutation->vsebina, "2. R-Enum (unweighted) of N1 according to P1 [50] (3)");
  EXPECT_EQ(Commands().back(), "P 2 RENUM 1 1 [50] (3)");
}

TEST_F(REnumerationTest, NoStepsOrNoLinesKeepTheOrder) {
  // Zero steps are tried with a line present, five steps with none, so each reason for keeping the
  // order is tested alone.
  for (const int steps : {0, 5}) {
    net1& g = Net(3);
    if (steps == 0) Edge(g, 1, 3);
    Positions({2, 3, 1});
    ASSERT_TRUE(REnumerationPermutation(st, steps, true));
    EXPECT_EQ(Result(), (std::vector<std::int32_t>{2, 3, 1}));
  }
}

// The positions of the step that fails to lower the criterion are the
// result, with its criterion, even when it is worse than the start.
TEST_F(REnumerationTest, TheFailingStepIsTheResult) {
  using Edges = std::vector<std::pair<int, int>>;
  const Edges five = {{1, 2}, {1, 3}, {1, 4}, {2, 5}, {3, 5}};
  const Edges six = {{1, 6}, {2, 5}, {3, 4}, {1, 2}, {5, 6}, {3, 6}};
  struct Case {
    const Edges* edges;
    std::vector<std::int32_t> start;
    bool weighted;
    std::vector<std::int32_t> result;
    int steps;
    int criterion;
  };
  // In the first case the averages, own position included, are 2.5, 3, 3.33, 3.5 and 2.67, which
  // puts vertex 5 second and gives 1, 3, 4, 5, 2.
  const Case cases[] = {
      // 31 at the start, 34 after the one step.
      {&five, {3, 1, 2, 4, 5}, false, {1, 3, 4, 5, 2}, 1, 34},
      {&five, {3, 1, 2, 4, 5}, true, {1, 3, 5, 4, 2}, 1, 39},
      // 46, 39, 38, 15, 12 and a step that stays at 12.
      {&six, {1, 2, 3, 4, 5, 6}, false, {2, 1, 5, 6, 3, 4}, 5, 12},
      {&six, {1, 2, 3, 4, 5, 6}, true, {2, 1, 5, 6, 3, 4}, 6, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.start) + (c.weighted ? " weighted" : ""));
    net1& g = Net(static_cast<int>(c.start.size()));
    for (const auto& [a, b] : *c.edges) Edge(g, a, b);
    const clu1& start = Positions(c.start);
    const std::size_t from = st.report.Lines().size();
    ASSERT_TRUE(REnumerationPermutation(st, 50, c.weighted));
    EXPECT_EQ(Result(), c.result);
    EXPECT_EQ(ReportTail(from).back(),
              IntToStrWidth(c.steps, 11) + " " + IntToStrWidth(c.criterion, 20));
    // Object numbers are read from the objects because they differ from case to case.
    EXPECT_EQ(Commands().back(), "P " + std::to_string(st.CurrentPermutation->oznaka_tabele) +
                                     (c.weighted ? " RENUMW " : " RENUM ") + std::to_string(g.oznaka_tabele) + " " +
                                     std::to_string(start.oznaka_tabele) + " [50] (" +
                                     std::to_string(c.start.size()) + ")");
  }
}

TEST_F(REnumerationTest, RefusesWhatIsNoPermutation) {
  Net(3);
  Positions({1, 1, 2});
  EXPECT_FALSE(REnumerationPermutation(st, 5, false));
  EXPECT_EQ(p.messages.back().text, "P1 is not a permutation of 1..3: vertex 1 appears twice (positions 1 and 2)!");
  // Two positions against three vertices: the sizes must agree.
  Positions({1, 2});
  EXPECT_FALSE(REnumerationPermutation(st, 5, false));
  EXPECT_EQ(p.messages.back().text, "Network and Permutation of equal size needed!");
  // Neither refused run may leave a command in the log.
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
}  // namespace vexal
