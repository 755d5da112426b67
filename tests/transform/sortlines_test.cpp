// Line sorting, sibling edges and the normalisation of 1-mode networks.
#include <random>

#include "core/arrays.h"
#include "core/netops.h"
#include "core/state.h"
#include "transform/sortlines.h"
#include "transform_fixture.h"

namespace vexal {
namespace {

using SortLines = TransformTest;
using V = std::vector<std::string>;

// Runs the line transformations on small networks and compares the lines that result, as texts in
// ring order, with the expected ones. A call works on st.CurrentNetwork and either changes it or
// leaves a new network current, so the tests keep their own reference to the source. Numbers in
// titles and log lines count the networks made so far in a test, so one more Net() shifts them.
TEST_F(SortLines, ByValueKeepsTheVertexRings) {
  net1& g = Net(3);
  Arc(g, 1, 2, 3);
  Arc(g, 1, 3, 1, 1, "x");
  Edge(g, 2, 3, 2);
  const std::vector<int> ring = RingFromFirst(g, 1);
  SortLinesByValue(st, false, true);
  EXPECT_EQ(Lines(g), (V{"1->3 1 [x]", "2-3 2", "1->2 3"}));
  EXPECT_EQ(RingFromFirst(g, 1), ring);
  EXPECT_EQ(LastCommand(), "N 1 SORTLINEASC 1 (3)");
  // The first flag true makes network 2 and leaves g ascending; the second flag false turns the
  // order to descending.
  SortLinesByValue(st, true, false);
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->2 3", "2-3 2", "1->3 1 [x]"}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Sorted lines [Desc Val] in N1 (3)");
  // The network stays whole: lines can be removed and added after the sort.
  RemoveLinesMarkedBelow(g, 1);
  AddLine(g, 3, 1, 1, 1, 9, false, {}, 0);
  EXPECT_EQ(Lines(g), (V{"1->3 1 [x]", "2-3 2", "1->2 3", "3->1 9"}));
}

TEST_F(SortLines, LargeSortMatchesTheLineArray) {
  net1& g = Net(50);
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> v(1, 50), value(0, 20);
  // The order in which the arguments draw from rng is up to the compiler, so the expected order is
  // read from g itself. With 21 possible values for 2000 lines there are many ties, and their
  // order is compared too.
  for (int e = 0; e < 2000; ++e) AddLine(g, v(rng), v(rng), 1, 1, value(rng), e % 3 == 0, {}, 0);
  std::int64_t count = 0;
  const std::vector<linesp> order = MakeLineArray(g, 2, count);
  V expected;
  for (std::int64_t k = 1; k <= count; ++k) expected.push_back(LineText(g, order[k]));
  std::vector<std::vector<int>> rings;
  for (int u = 1; u <= 50; ++u) rings.push_back(RingFromFirst(g, u));
  SortLinesByValue(st, false, false);
  EXPECT_EQ(Lines(g), expected);
  for (int u = 1; u <= 50; ++u) EXPECT_EQ(RingFromFirst(g, u), rings[u - 1]) << u;
}

TEST_F(SortLines, SiblingEdges) {
  net1& g = Net(4);
  Arc(g, 1, 2);
  Arc(g, 1, 3);
  Arc(g, 1, 4);
  ASSERT_TRUE(AddSiblingEdges(st, true));
  const V lines = Lines(*st.CurrentNetwork);
  EXPECT_EQ(V(lines.begin() + 3, lines.end()), (V{"2-4 1", "3-4 1", "2-3 1"}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Input Sibling edges added to N1 (4)");
  EXPECT_EQ(LastCommand(), "N 2 ADDSIBL1 1 (4)");
  st.CurrentNetwork = &g;
  // No vertex receives arcs from two others, so this direction has no pairs; network 3 is still
  // made, with the three arcs alone.
  ASSERT_TRUE(AddSiblingEdges(st, false));
  EXPECT_EQ(Lines(*st.CurrentNetwork).size(), 3u);
  EXPECT_EQ(LastCommand(), "N 3 ADDSIBL0 1 (4)");

  // A star of 3000 arcs has 4.5 million pairs of siblings: counted first and
  // refused when they would not fit, with nothing made.
  net1& star = Net(3001);
  for (int v = 2; v <= 3001; ++v) Arc(star, 1, v);
  p.memory.totalPhys = 1 << 30;
  p.memory.availPhys = 1 << 20;
  const std::size_t networks = st.Networks.size();
  EXPECT_FALSE(AddSiblingEdges(st, true));
  // 3000 * 2999 / 2 = 4498500 edges plus the 3000 arcs.
  EXPECT_EQ(Messages().back().rfind("The result does not fit in memory: 4501500 lines", 0), 0u);
  EXPECT_EQ(st.Networks.size(), networks);
  EXPECT_EQ(st.CurrentNetwork, &star);
  EXPECT_EQ(LastCommand(), "N 3 ADDSIBL0 1 (4)");
}

TEST_F(SortLines, Normalisation) {
  struct Case {
    int rule;
    V out;
  };
  // The loops 4 and 9 are the diagonal: rule 1 gives 6 / sqrt(4 * 9) = 1, rules 2 and 5 give 6 /
  // 9, rules 3 and 4 give 6 / 4.
  const Case cases[] = {
      {1, {"1->2 1", "1->1 1", "2->2 1"}},
      {2, {"1->2 0.6667", "1->1 1", "2->2 1"}},
      {3, {"1->2 1.5", "1->1 1", "2->2 1"}},
      {4, {"1->2 1.5", "1->1 1", "2->2 1"}},
      {5, {"1->2 0.6667", "1->1 1", "2->2 1"}},
  };
  for (const Case& c : cases) {
    net1& g = Net(2);
    Arc(g, 1, 2, 6);
    Arc(g, 1, 1, 4);
    Arc(g, 2, 2, 9);
    ASSERT_TRUE(NormalizeOneModeNetwork(st, c.rule));
    EXPECT_EQ(Lines(*st.CurrentNetwork), c.out) << c.rule;
  }
  EXPECT_EQ(st.CurrentNetwork->vsebina, "10. Normalisation [Max] of N9 (2)");
  EXPECT_EQ(LastCommand(), "N 10 NORM12 9 5 (2)");

  net1& e = Net(2);
  Edge(e, 1, 2, 6);
  Arc(e, 1, 1, 4);
  Arc(e, 2, 2, 9);
  // The edge comes out as one arc, from the vertex with diagonal 4 to the one with 9, valued 6 /
  // 4.
  ASSERT_TRUE(NormalizeOneModeNetwork(st, 6));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->2 1.5", "1->1 1", "2->2 1"}));

  net1& z = Net(2);
  Arc(z, 1, 1, 4);
  const std::size_t networks = st.Networks.size();
  // Vertex 2 has no loop yet, so its diagonal cannot divide. Refused calls add no network: only
  // the rule 3 call counts below.
  EXPECT_FALSE(NormalizeOneModeNetwork(st, 1));
  Arc(z, 2, 2, -9);
  EXPECT_FALSE(NormalizeOneModeNetwork(st, 1));  // Geo of a negative diagonal
  ASSERT_TRUE(NormalizeOneModeNetwork(st, 3));
  EXPECT_EQ(st.Networks.size(), networks + 1);
}

}  // namespace
}  // namespace vexal
