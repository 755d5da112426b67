// Operations on two networks: intersections and differences by every rule,
// unions of lines and of vertices, and the extended network.
#include <algorithm>
#include <random>

#include "common/line_records.h"
#include "core/objects.h"
#include "core/state.h"
#include "objects/partitions.h"
#include "transform/twonet.h"
#include "transform_fixture.h"

namespace vexal {
namespace {

using TwoNetworks = TransformTest;
using V = std::vector<std::string>;

// Combines pairs of small networks and checks the lines, title and log line that come out. A
// successful operation leaves its result as a new st.CurrentNetwork, so the tests hold their own
// references to the operands. Operations are called directly with both networks, or through
// RunTwoNetworkOperation, which takes the current network as the first and finds the second by its
// title. Operands and results share one numbering, on which the expected titles and log lines
// depend.
TEST_F(TwoNetworks, IntersectionByEveryRule) {
  net1& a = Net(3);
  Arc(a, 1, 2, 1);
  Arc(a, 2, 3, 5);
  net1& b = Net(3);
  Arc(b, 1, 2, 10);
  // Runs against 2->3 of a, so it pairs with nothing and 1->2 alone is left in each result.
  Arc(b, 3, 2, 7);
  // Indexed by rule - 1. Both networks have 3 vertices, so x is the first one's value: rule 2
  // gives 1 - 10 = -9 and rule 4 gives 1 / 10 = 0.1.
  const char* values[] = {"11", "-9", "10", "0.1", "1", "10", "1", "10"};
  for (int rule = 1; rule <= 8; ++rule) {
    IntersectNetworks(st, a, b, true, rule);
    const net1& r = *st.CurrentNetwork;
    EXPECT_EQ(Lines(r), (V{std::string("1->2 ") + values[rule - 1]})) << rule;
    const std::string n = std::to_string(r.oznaka_tabele);
    EXPECT_EQ(r.vsebina, n + ". Intersection of N1 and N2 [" + TwoNetworkRuleName(rule) + "] (3)");
    EXPECT_EQ(LastCommand(), "N " + n + " INTERSECT 1 2 " + std::to_string(rule) + " (3)");
  }
}

TEST_F(TwoNetworks, KindsRelationsAndDivisionByZero) {
  net1& a = Net(2);
  Arc(a, 1, 2, 4, 1);
  net1& edge = Net(2);
  Edge(edge, 1, 2);
  // An arc and an edge between the same two vertices are different kinds and do not pair.
  IntersectNetworks(st, a, edge, true, RuleAdd);
  EXPECT_TRUE(Lines(*st.CurrentNetwork).empty());

  net1& other = Net(2);
  // Relation 2 keeps this arc from pairing with a's unless the call passes false, which ignores
  // relations; its value 0 then makes the division 4 / 0.
  Arc(other, 1, 2, 0, 2);
  IntersectNetworks(st, a, other, true, RuleAdd);
  EXPECT_TRUE(Lines(*st.CurrentNetwork).empty());
  IntersectNetworks(st, a, other, false, RuleDiv);
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->2 999999999999999.875"}));  // RealInfinity
  EXPECT_EQ(st.CurrentNetwork->vsebina, "6. Cross-Intersection of N1 and N4 [Div] (2)");
  EXPECT_EQ(LastCommand(), "N 6 CROSSINTERSECT 1 4 4 (2)");

  DifferenceOfNetworks(st, a, a, true);
  EXPECT_TRUE(Lines(*st.CurrentNetwork).empty());
  DifferenceOfNetworks(st, a, other, true);
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->2 4"}));
  EXPECT_EQ(LastCommand(), "N 8 DIFFERENCE 1 4 (2)");
  DifferenceOfNetworks(st, a, other, false);
  EXPECT_TRUE(Lines(*st.CurrentNetwork).empty());
  EXPECT_EQ(st.CurrentNetwork->vsebina, "9. Cross-Difference of N1 and N4 (2)");
}

TEST_F(TwoNetworks, ParallelLinesPairWithTheFirstPartner) {
  net1& a = Net(2);
  Arc(a, 1, 2, 1);
  Arc(a, 1, 2, 2);
  net1& b = Net(2);
  Arc(b, 1, 2, 10);
  IntersectNetworks(st, a, b, true, RuleAdd);
  // Both lines of a pair with the single line of b, 2 + 10 and 1 + 10: a partner is not used up.
  // The line added later comes first.
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->2 12", "1->2 11"}));
  IntersectNetworks(st, b, a, true, RuleAdd);
  // One line of b gives one result, not two; its partner is the line of a that was added last.
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->2 12"}));
}

// x is the value of the line of the smaller network, whichever network is
// first, and the difference holds the smaller network's lines, on its
// vertices.
TEST_F(TwoNetworks, TheSmallerNetworkGivesXAndTheShape) {
  net1& a = Net(5);
  Arc(a, 1, 2, 1);
  Arc(a, 4, 5, 1);
  // An edge where b has an arc, so b's 2->3 finds no partner and is what the difference keeps.
  Edge(a, 2, 3, 6);
  net1& b = Net(3);
  // The id and dimen2 are set in b alone, which shows below that the result takes its vertices
  // from b.
  b.vd[2].id = "b2";
  b.dimen2 = 1;
  Arc(b, 1, 2, 10);
  Arc(b, 2, 3, 4);
  struct Case {
    bool firstLarger;
    int operation, rule;
    V lines;
    const char* title;
  };
  // With x from b, Sub gives 10 - 1 = 9 in both orders. Differences have no rule, so theirs is 0.
  const Case cases[] = {
      {true, OpIntersect, RuleSub, {"1->2 9"}, "Intersection of N1 and N2 [Sub]"},
      {false, OpIntersect, RuleSub, {"1->2 9"}, "Intersection of N2 and N1 [Sub]"},
      {true, OpIntersect, RuleFirst, {"1->2 10"}, "Intersection of N1 and N2 [1st]"},
      {true, OpIntersect, RuleSecond, {"1->2 1"}, "Intersection of N1 and N2 [2nd]"},
      {true, OpIntersect, RuleDiv, {"1->2 10"}, "Intersection of N1 and N2 [Div]"},
      {true, OpCrossIntersect, RuleSub, {"1->2 9"}, "Cross-Intersection of N1 and N2 [Sub]"},
      {true, OpDifference, 0, {"2->3 4"}, "Difference of N1 and N2"},
      {false, OpDifference, 0, {"2->3 4"}, "Difference of N2 and N1"},
      {true, OpCrossDifference, 0, {"2->3 4"}, "Cross-Difference of N1 and N2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Each run makes its result current, so the first operand is set again for every case.
    st.CurrentNetwork = c.firstLarger ? &a : &b;
    ASSERT_TRUE(RunTwoNetworkOperation(st, c.operation, (c.firstLarger ? b : a).vsebina, c.rule));
    const net1& r = *st.CurrentNetwork;
    EXPECT_EQ(r.dimen, 3);
    EXPECT_EQ(r.dimen2, 1);
    EXPECT_EQ(r.vd[2].id, "b2");
    EXPECT_EQ(Lines(r), c.lines);
    EXPECT_EQ(r.vsebina, std::to_string(r.oznaka_tabele) + ". " + c.title + " (3)");
  }
  // Log lines name the networks as given.
  EXPECT_EQ(LastCommand(), "N 11 CROSSDIFFERENCE 1 2 (3)");
}

// On random networks with arcs, edges, loops, relations, parallel lines and
// labels: every line of the first network is in exactly one of its
// difference and its intersection (first values) with the second, labels
// kept; each result runs vertex by vertex (arcs from their tail, edges from
// their smaller end) and its rings are those of adding its lines one by one.
TEST_F(TwoNetworks, DifferenceAndIntersectionShareOutTheFirstNetwork) {
  const int n = 60;
  std::mt19937 rng(3);
  // The value e differs for each line added in one call, so no two lines of a have the same text.
  auto random = [&](net1& g) {
    for (int e = 0; e < 500; ++e) {
      const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      const std::string label = rng() % 5 == 0 ? "L" + std::to_string(rng() % 3) : "";
      AddLine(g, a, b, 1, 1 + static_cast<int>(rng() % 2), static_cast<double>(e), rng() % 3 == 0,
              label, 0);
    }
  };
  net1& a = Net(n);
  random(a);
  net1& b = Net(n);
  random(b);
  // Half the second network's lines again as lines of the first.
  ForEachLine(a, [&](linesp x) {
    const lines& l = a.L(x);
    int tail, head;
    LineTailHead(l, tail, head);
    // Value -1 and no label set these copies apart from a's lines, so the intersection shows
    // whether it keeps the first network's value and label.
    if (x % 2 == 0) AddLine(b, tail, head, 1, l.nnum, -1, l.edge(), {}, 0);
  });
  V shared;
  for (const bool difference : {true, false}) {
    SCOPED_TRACE(difference);
    if (difference) DifferenceOfNetworks(st, a, b, true);
    else IntersectNetworks(st, a, b, true, RuleFirst);
    const net1& r = *st.CurrentNetwork;
    int last = 0;
    // Net makes this network current, so r has to be taken before it.
    net1& again = Net(n);
    ForEachLine(r, [&](linesp x) {
      const lines& l = r.L(x);
      int tail, head;
      LineTailHead(l, tail, head);
      const int at = l.edge() ? l.i() : tail;
      EXPECT_GE(at, last) << LineText(r, x);
      last = at;
      AddLine(again, tail, head, l.k, l.nnum, l.val, l.edge(), {}, r.LineOpis(x));
      shared.push_back(LineText(r, x));
    });
    test::ExpectSameLineRecords(r, again);
  }
  // By now shared holds the lines of both passes. Equality means that each of the 500 texts was
  // found once: a line in both results, or in neither, would break it.
  V all = Lines(a);
  std::sort(all.begin(), all.end());
  std::sort(shared.begin(), shared.end());
  EXPECT_EQ(shared, all);
}

TEST_F(TwoNetworks, Unions) {
  net1& a = Net(3);
  a.mulnet = "*1* \"a\" ";
  Arc(a, 1, 2, 1);
  net1& b = Net(2);
  b.vd[1].id = "x";
  b.mulnet = "*1* \"b\" ";
  Arc(b, 1, 2, 2);
  UniteNetworksByVertices(st, a, b);
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(r.dimen, 5);
  EXPECT_EQ(r.dimen2, 0);
  EXPECT_EQ(r.vd[4].id, "x");
  // b's vertices follow the three of a, so its 1->2 becomes 4->5.
  EXPECT_EQ(Lines(r), (V{"1->2 1", "4->5 2"}));
  EXPECT_EQ(r.vsebina, "3. Adding N1 and N2 (5)");
  EXPECT_EQ(LastCommand(), "N 3 ADDNET 1 2 (5)");

  UniteNetworksByLines(st, b, a);
  const net1& f = *st.CurrentNetwork;
  EXPECT_EQ(f.dimen, 3);
  // The lines and mulnet of the larger network come first here although b is given first, and
  // parallel lines stay separate.
  EXPECT_EQ(Lines(f), (V{"1->2 1", "1->2 2"}));
  EXPECT_EQ(f.mulnet, "*1* \"a\"  *1* \"b\" ");
  EXPECT_EQ(f.vsebina, "4. Fusion of N2 and N1 (3)");
  EXPECT_EQ(LastCommand(), "N 4 FUSE 2 1 (3)");
}

TEST_F(TwoNetworks, ExtendedNetwork) {
  // Classes 1 = {1, 2}, 2 = {3, 4}; vertex 5 of class 0 is a group alone.
  net1& a = Net(5);
  Arc(a, 2, 4, 1);
  Arc(a, 1, 2, 1);
  Edge(a, 5, 3, 1);
  net1& s = Net(3);
  Arc(s, 1, 2, 9);
  clu1* c = NewPartition(st, 5, true);
  // Entry 0 belongs to no vertex. The groups {1, 2}, {3, 4} and {5} match the three vertices of s,
  // which become 6, 7 and 8.
  c->p = {0, 1, 1, 2, 2, 0};
  st.CurrentNetwork = &a;
  ASSERT_TRUE(ExtendNetworkByShrunk(st, a, s));
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(r.dimen, 8);
  // Arc 2->4 leads from group 6 to group 7 and gives 6->4 and 2->7; edge 3-5 gives 5-7 and 3-8;
  // 1->2 stays within one group and gives none.
  EXPECT_EQ(Lines(r), (V{"2->4 1", "1->2 1", "3-5 1", "6->7 3 [ c Magenta ]", "6->4 2 [ c Red ]",
                         "5-7 2 [ c Red ]", "2->7 2 [ c Red ]", "3-8 2 [ c Red ]"}));
  EXPECT_EQ(Lines(s), (V{"1->2 3 [ c Magenta ]"}));  // the shrunk network stays recoloured
  EXPECT_EQ(r.vsebina, "3. Adding/expanding N1 and N2 according to C1 (8)");
  EXPECT_EQ(LastCommand(), "N 3 ADDEXP 1 2 1 (8)");
  EXPECT_EQ(st.CurrentPartition->p, (std::vector<std::int32_t>{0, 1, 1, 2, 2, 0, 4, 5, 6}));

  // Refused: nothing made, and neither network changed.
  net1& t = Net(3);
  Arc(t, 1, 2, 9);
  const std::size_t networks = st.Networks.size();
  c->p = {0, 1, 1, 1, 2, 2};  // does not give the shrunk network's vertices
  st.CurrentPartition = c;
  EXPECT_FALSE(ExtendNetworkByShrunk(st, a, t));
  EXPECT_EQ(Messages().back(), "Partition/Hierarchy does not match!");
  EXPECT_FALSE(ExtendNetworkByShrunk(st, t, a));
  EXPECT_EQ(Messages().back(), "First network must be original, second shrunk!");
  EXPECT_EQ(st.Networks.size(), networks);
  // Still 9, not 3 with a colour: the refusals come before the shrunk network is recoloured.
  EXPECT_EQ(Lines(t), (V{"1->2 9"}));
  EXPECT_EQ(Lines(a), (V{"2->4 1", "1->2 1", "3-5 1"}));
}

TEST_F(TwoNetworks, DispatcherNeedsTwoNetworks) {
  Net(2);
  EXPECT_FALSE(RunTwoNetworkOperation(st, OpIntersect, "no such title", RuleAdd));
  EXPECT_EQ(Messages().back(), "Select two networks first!");
  // A network can be united with itself. The result is the second network in st, so the refused
  // call made none.
  EXPECT_TRUE(RunTwoNetworkOperation(st, OpUnionOfLines, "1. test (2)", 0));
  EXPECT_EQ(st.Networks.size(), 2u);
}

}  // namespace
}  // namespace vexal
