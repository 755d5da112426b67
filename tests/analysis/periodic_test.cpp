// Periodic classes of strong components: the cases that fix the numbering
// (root first, components in completion order), the period of odd and even
// cycles, and the classes of components below the minimum.
#include "analysis/periodic.h"
#include "objects/partitions.h"
#include "fixture.h"

namespace vexal {
namespace {

using Periodic = AnalysisTest;

struct PeriodicCase {
  const char* name;
  int n;
  std::vector<std::pair<int, int>> arcs;
  std::vector<std::pair<int, int>> edges;
  int minimum;
  std::vector<std::int32_t> classes;
  int total;
};

TEST_F(Periodic, Cases) {
  const PeriodicCase cases[] = {
      {"3-cycle", 3, {{1, 2}, {2, 3}, {3, 1}}, {}, 1, {1, 2, 3}, 3},
      {"3-cycle with chord", 3, {{1, 2}, {2, 3}, {3, 1}, {1, 3}}, {}, 1, {1, 1, 1}, 1},
      {"edge", 2, {}, {{1, 2}}, 1, {1, 2}, 2},
      {"loop", 1, {{1, 1}}, {}, 1, {1}, 1},
      {"isolated, minimum 1", 1, {}, {}, 1, {1}, 1},
      {"isolated, minimum 2", 1, {}, {}, 2, {0}, 0},
      {"two cycles", 5, {{1, 2}, {2, 1}, {3, 4}, {4, 5}, {5, 3}}, {}, 1, {1, 2, 3, 4, 5}, 5},
      // A 4-cycle with a chord making a 2-cycle: period 2; 5 hangs off it.
      {"period 2 and a tail", 5, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {3, 2}, {4, 5}}, {}, 2,
       {1, 2, 1, 2, 0}, 2},
      // Cycles of lengths 4 and 6 through vertex 1: period 2, not 4.
      {"gcd of 4 and 6", 7, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}, {5, 6}, {6, 7}, {7, 3}}, {},
       1, {1, 2, 1, 2, 2, 1, 2}, 2},
      {"minimum above all", 3, {{1, 2}, {2, 3}, {3, 1}}, {}, 4, {0, 0, 0}, 0},
  };
  for (const PeriodicCase& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Net(c.n);
    for (auto [a, b] : c.arcs) Arc(g, a, b);
    for (auto [a, b] : c.edges) Edge(g, a, b);
    EXPECT_EQ(ComputePeriodicComponents(st, c.minimum), c.total);
    const clu1& p = *st.CurrentPartition;
    EXPECT_EQ(std::vector<std::int32_t>(p.p.begin() + 1, p.p.end()), c.classes);
    EXPECT_EQ(st.CommandResults[0], c.total);
  }
}

TEST_F(Periodic, TitleAndLogLine) {
  net1& g = Net(3);
  Arc(g, 1, 2);
  Arc(g, 2, 3);
  Arc(g, 3, 1);
  ComputePeriodicComponents(st, 2);
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. Periodic Strong Components of N1 [>=2] (3, comp.=3)");
  EXPECT_EQ(LogLines().back(), "C 1 COMPPER 1 [2] (3)");
  EXPECT_TRUE(ReportHas("Periodic Strong Components"));
}

// Following an arc inside a component always leads to the next class, on a
// long cycle with shortcuts that keep the period.
TEST_F(Periodic, ArcsLeadToTheNextClass) {
  const int n = 3000;
  net1& g = Net(n);
  for (int v = 1; v <= n; ++v) Arc(g, v, v % n + 1);
  // Each shortcut replaces 4 steps by 1, so cycles of length n - 3k appear:
  // with n divisible by 3 the period is 3.
  for (int v = 1; v + 4 <= n; v += 7) Arc(g, v, v + 4);
  EXPECT_EQ(ComputePeriodicComponents(st, 1), 3);
  const clu1& p = *st.CurrentPartition;
  ForEachLine(g, [&](linesp x) {
    int t, h;
    LineTailHead(g.L(x), t, h);
    EXPECT_EQ(p.p[h] - 1, p.p[t] % 3);
  });
}

}  // namespace
}  // namespace vexal
