// One-network transforms: transposition, loops and multiple lines, edges and
// arcs, bidirected arcs, triangles, source and sink.
#include <random>

#include "core/dialogs.h"
#include "core/netops.h"
#include "core/state.h"
#include "transform/single.h"
#include "transform_fixture.h"

namespace vexal {
namespace {

using Single = TransformTest;
using V = std::vector<std::string>;

TEST_F(Single, MultipleLinesByEveryRule) {
  struct Case {
    int rule;
    const char* keyword;
    const char* name;
    const char* merged;
  };
  // The values 2 and 5 of the two arcs 1->2 in relation 1 give 7, 2, 2, 5 and 1 under the five
  // rules. The label of the first arc survives, even where MAX takes the value of the second.
  const Case cases[] = {{MergeSum, "SIMPLS", "SUM", "1->2 7 [old]"},
                        {MergeCount, "SIMPLD", "NUM", "1->2 2 [old]"},
                        {MergeMin, "SIMPLMIN", "MIN", "1->2 2 [old]"},
                        {MergeMax, "SIMPLMAX", "MAX", "1->2 5 [old]"},
                        {MergeSingle, "SIMPLSINGLE", "Single Line", "1->2 1 [old]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    net1& g = Net(3);
    Arc(g, 1, 2, 2, 1, "old");
    Arc(g, 1, 2, 5, 1, "new");
    Arc(g, 1, 2, 4, 2);  // another relation
    Arc(g, 2, 1, 9);     // the opposite direction
    Edge(g, 2, 3, 3);
    Arc(g, 2, 3, 9);     // beside an edge: the edge wins
    const int source = g.oznaka_tabele;
    ASSERT_TRUE(RemoveLoopsOrMultipleLines(st, true, false, c.rule, true));
    const net1& r = *st.CurrentNetwork;
    EXPECT_NE(&r, &g);
    // Counting and the single line rule replace the value of lines without a partner too, so 4, 9
    // and 3 become 1. The arc beside the edge is neither added nor counted: 2-3 has 3 or 1, not 12
    // or 2.
    if (c.rule == MergeCount || c.rule == MergeSingle)
      EXPECT_EQ(Lines(r), (V{c.merged, "1->2 1 r2", "2->1 1", "2-3 1"}));
    else
      EXPECT_EQ(Lines(r), (V{c.merged, "1->2 4 r2", "2->1 9", "2-3 3"}));
    EXPECT_EQ(r.vsebina, std::to_string(r.oznaka_tabele) + ". Simplification (" + c.name +
                             ") of N" + std::to_string(source) + " (3)");
    EXPECT_EQ(LastCommand(), "N " + std::to_string(r.oznaka_tabele) + " " + c.keyword + " " +
                                 std::to_string(source) + " (3)");
    EXPECT_EQ(Lines(g).size(), 6u);  // the source is untouched
  }
}

TEST_F(Single, NothingToRemoveDisposesTheCopyButLogsInPlace) {
  net1& g = Net(3);
  Arc(g, 1, 2);
  const std::int32_t counter = st.NetworkCounter;
  // The copy is made before it is known whether there is a loop. When none is found, the copy is
  // disposed of, its number is given back and g becomes current again.
  EXPECT_FALSE(RemoveLoopsOrMultipleLines(st, true, true, MergeSum, true));
  EXPECT_EQ(st.Networks.size(), 1u);
  EXPECT_EQ(st.NetworkCounter, counter);  // the copy gave its number back
  EXPECT_EQ(st.CurrentNetwork, &g);
  EXPECT_EQ(LastCommand(), "");
  // In place, the command is logged even though the result is false; the description of the
  // network stays as it was.
  EXPECT_FALSE(RemoveLoopsOrMultipleLines(st, false, true, MergeSum, true));
  EXPECT_EQ(LastCommand(), "N 1 DLOOPS 1 (3)");
  EXPECT_EQ(g.vsebina, "1. test (3)");
}

TEST_F(Single, EdgesToArcsAndBack) {
  net1& g = Net(3);
  Edge(g, 1, 2, 2);
  Arc(g, 3, 1, 4);
  Edge(g, 3, 3, 5);
  ConvertEdgesToArcs(st, true);
  // An edge turns into an arc at its own position, and the opposite arcs are appended after the
  // existing lines. The loop is doubled as well, so 3->3 appears twice.
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->2 2", "3->1 4", "3->3 5", "2->1 2", "3->3 5"}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Edges to Arcs of N1 (3)");
  EXPECT_EQ(LastCommand(), "N 2 ETOA 1 (3)");
  ConvertArcsToEdges(st, false);
  // Going back does not merge the pairs: the five arcs become five edges, with 1-2 and 3-3 twice.
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1-2 2", "1-3 4", "3-3 5", "1-2 2", "3-3 5"}));
  EXPECT_EQ(LastCommand(), "N 2 ATOE 2 (3)");
}

TEST_F(Single, TranspositionOfOneAndTwoModeNetworks) {
  net1& g = Net(3);
  Arc(g, 1, 2, 1);
  Edge(g, 2, 3, 2);
  Arc(g, 3, 3, 3);
  TransposeNetwork(st, true);
  const net1& c = *st.CurrentNetwork;
  EXPECT_EQ(Lines(c), (V{"2->1 1", "2-3 2", "3->3 3"}));
  EXPECT_EQ(c.vsebina, "2. Transpose of N1 (3)");
  EXPECT_EQ(LastCommand(), "N 2 TRAN 1 (3)");
  EXPECT_EQ(Lines(g), (V{"1->2 1", "2-3 2", "3->3 3"}));  // the source is untouched
  st.CurrentNetwork = &g;
  TransposeNetwork(st, false);
  EXPECT_EQ(Lines(g), (V{"2->1 1", "2-3 2", "3->3 3"}));
  EXPECT_EQ(LastCommand(), "N 1 TRAN 1 (3)");

  // Rows 1, 2 and columns 3, 4, 5: the columns become the rows 1..3.
  net1& t = Net(5, 2);
  t.vd[1].id = "r1";
  t.vd[3].id = "c3";
  Arc(t, 1, 3, 7);
  Arc(t, 5, 2, 8);
  Edge(t, 2, 4, 9);
  TransposeTwoModeNetwork(st);
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(r.dimen2, 3);
  EXPECT_EQ(r.vd[1].id, "c3");
  EXPECT_EQ(r.vd[4].id, "r1");
  // Rows 1 and 2 become 4 and 5, columns 3 to 5 become 1 to 3, and arcs are reversed as well. Arc
  // 1->3 turns into 3->1, which is 1->4 in the new numbers.
  EXPECT_EQ(Lines(r), (V{"1->4 7", "5->3 8", "2-5 9"}));
  EXPECT_EQ(r.vsebina, "4. Transpose of N3 [2-Mode] (5)");
  EXPECT_EQ(LastCommand(), "N 4 TRAN2M 3 (5)");
}

// The pairing of opposite arcs as written: each arc, in the order of the
// walk around every vertex, takes the first later opposite arc.
void PairByRingScan(net1& net, int rule) {
  for (int i = 1; i <= net.dimen; ++i) {
    std::vector<linesp> walk;
    ForEachLineAtVertex(net, i, ModeAll, [&](linesp x) { walk.push_back(x); });
    for (std::size_t a = 0; a < walk.size(); ++a) {
      lines& la = net.L(walk[a]);
      // Skips arcs already used as a partner (marked 0) and those already turned into an edge, so
      // an arc takes part in one pair at most.
      if (la.edge() || la.k <= 0) continue;
      const int o = OtherEnd(la, i);
      int ta, ha;
      LineTailHead(la, ta, ha);
      for (std::size_t b = a + 1; b < walk.size(); ++b) {
        lines& lb = net.L(walk[b]);
        if (lb.edge() || lb.k <= 0 || OtherEnd(lb, i) != o) continue;
        int tb, hb;
        LineTailHead(lb, tb, hb);
        // An arc with the same tail is parallel, not opposite. For a loop both ends are i, so
        // another loop at the vertex will do as partner.
        if (o != i && tb == ta) continue;
        // The partner is only marked here and removed after the last vertex, so the line numbers
        // collected in walk stay valid while pairs are formed.
        lb.k = 0;
        la.set_edge(true);
        la.set_smer(true);
        la.val = rule == BidirectedSum ? la.val + lb.val
                 : rule == BidirectedMin ? std::min(la.val, lb.val)
                                         : std::max(la.val, lb.val);
        break;
      }
    }
  }
  RemoveLinesMarkedBelow(net, 1);
}

TEST_F(Single, BidirectedPairsMatchTheRingScan) {
  std::mt19937 rng(7);
  for (int round = 0; round < 30; ++round) {
    const int rule = 1 + round % 3;
    net1& g = Net(6);
    std::uniform_int_distribution<int> vertex(1, 6), kind(0, 9), value(1, 9);
    for (int e = 0; e < 40; ++e) {
      // Loops are made frequent on purpose, in about a third of the draws or more, since they pair
      // by a rule of their own.
      const int a = vertex(rng), b = kind(rng) < 3 ? a : vertex(rng);
      AddLine(g, a, b, 1, 1, value(rng), kind(rng) == 0, {}, 0);
    }
    // The scan changes the network it is given, so it works on a copy, and g stays unchanged for
    // the conversion under test.
    CopyNetwork(st, g, 0);
    PairByRingScan(*st.CurrentNetwork, rule);
    const V expected = Lines(*st.CurrentNetwork);
    st.CurrentNetwork = &g;
    ConvertBidirectedArcsToEdges(st, true, rule, true);
    EXPECT_EQ(Lines(*st.CurrentNetwork), expected) << "round " << round;
  }
}

TEST_F(Single, BidirectedArcsToEdges) {
  net1& g = Net(3);
  Arc(g, 1, 2, 2);
  Arc(g, 2, 1, 3);
  Arc(g, 2, 3, 4);
  ConvertBidirectedArcsToEdges(st, true, BidirectedSum, true);
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1-2 5", "2->3 4"}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Bidirected Arcs to Edges (SUM) of N1 (3)");
  EXPECT_EQ(LastCommand(), "N 2 BATOESUM 1 (3)");
}

TEST_F(Single, BidirectedArcsToOneArc) {
  net1& g = Net(4);
  Arc(g, 1, 2, 4);
  Arc(g, 2, 1, 4);
  Arc(g, 3, 4, 4);
  Arc(g, 4, 3, 6);
  ASSERT_TRUE(ConvertBidirectedArcsToArc(st, true, true));
  // Opposite arcs of equal value become one edge. With 4 and 6 the arc of the larger value stays,
  // so the direction 4->3 survives; the call below keeps the smaller one, 3->4.
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1-2 4", "4->3 6"}));
  EXPECT_EQ(LastCommand(), "N 2 BATOAMAX 1 (4)");
  st.CurrentNetwork = &g;
  ASSERT_TRUE(ConvertBidirectedArcsToArc(st, false, false));
  EXPECT_EQ(Lines(g), (V{"1-2 4", "3->4 4"}));
  EXPECT_EQ(g.vsebina, "1. Min of Bidirected Arcs of N1 (4)");

  // An edge and an arc from 1 to 2 leave 1 twice towards 2.
  net1& m = Net(2);
  Edge(m, 1, 2);
  Arc(m, 1, 2);
  const std::size_t networks = st.Networks.size();
  // An edge counts as leaving both of its ends, so vertex 1 has two lines towards 2 and the choice
  // of partner would not be unique. The call refuses and leaves neither a copy nor a change in m.
  EXPECT_FALSE(ConvertBidirectedArcsToArc(st, true, true));
  EXPECT_EQ(Messages().back(), "Remove multiple lines first!");
  EXPECT_EQ(st.Networks.size(), networks);
  EXPECT_EQ(Lines(m).size(), 2u);
}

TEST_F(Single, UpperTriangleKeepsLowerArcsAndLoops) {
  net1& g = Net(3);
  Arc(g, 1, 3);
  Arc(g, 3, 1);
  Arc(g, 2, 2);
  Edge(g, 1, 2);
  RemoveTriangle(st, false, true);
  // The arc 1->3, whose tail is smaller than its head, goes. The edge 1-2 stays, since edges
  // belong to neither triangle.
  EXPECT_EQ(Lines(g), (V{"3->1 1", "2->2 1", "1-2 1"}));
  EXPECT_EQ(LastCommand(), "N 1 REMUPPER 1 (3)");
  RemoveTriangle(st, true, false);
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"2->2 1", "1-2 1"}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Removed lower triangle of N1 (3)");
}

TEST_F(Single, SourceAndSink) {
  net1& cycle = Net(3);
  Arc(cycle, 1, 2);
  Arc(cycle, 2, 3);
  Arc(cycle, 3, 1);
  // In a cycle each vertex has an arc coming in and one going out, so there is nothing to connect
  // a source or a sink to.
  EXPECT_FALSE(AddSourceAndSink(st, 1));
  EXPECT_EQ(st.Networks.size(), 1u);
  EXPECT_EQ(st.NetworkCounter, 2);  // a refusal uses up no number

  net1& g = Net(2);
  Arc(g, 1, 2);
  ASSERT_TRUE(AddSourceAndSink(st, 1));
  const net1& r = *st.CurrentNetwork;
  // Vertex 1 has no incoming arc, so the new source 3 points to it; vertex 2 has no outgoing arc
  // and points to the new sink 4.
  EXPECT_EQ(Lines(r), (V{"1->2 1", "3->1 1", "2->4 1"}));
  EXPECT_EQ(r.vsebina, "3. Source/sink added to N2 [1.000]  (4)");
  EXPECT_EQ(LastCommand(), "N 3 ADDSS 2 [1.000]  (4)");
  EXPECT_EQ(r.vd[3].id, "v3");
  // A value that three decimals do not hold is logged so that it reads back.
  st.CurrentNetwork = &g;
  ASSERT_TRUE(AddSourceAndSink(st, -0.125));
  EXPECT_EQ(LastCommand(), "N 4 ADDSS 2 [-0.125]  (4)");
  st.CurrentNetwork = &g;
  ASSERT_TRUE(AddSourceAndSink(st, 1.0 / 3));
  // The description keeps three decimals, while the command carries enough digits to give the same
  // value again.
  EXPECT_EQ(st.CurrentNetwork->vsebina, "5. Source/sink added to N2 [0.333]  (4)");
  EXPECT_EQ(LastCommand(), "N 5 ADDSS 2 [0.3333333333333333]  (4)");
}

}  // namespace
}  // namespace vexal
