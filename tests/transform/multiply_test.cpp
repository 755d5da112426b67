// Products of networks and 1-mode networks from affiliation networks.
#include <map>
#include <random>
#include <utility>

#include "common/line_records.h"
#include "core/netops.h"
#include "core/state.h"
#include "objects/partitions.h"
#include "transform/multiply.h"
#include "transform_fixture.h"

namespace vexal {
namespace {

using Products = TransformTest;
using V = std::vector<std::string>;

TEST_F(Products, OneModeProduct) {
  net1& a = Net(3);
  Arc(a, 1, 2, 2);
  Arc(a, 1, 3, 1);
  net1& b = Net(3);
  Arc(b, 2, 3, 4);
  Arc(b, 3, 3, 5);
  ASSERT_TRUE(MultiplyNetworks(st, a, b, ProductOneMode));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->3 13"}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "3. Multiplying N1 * N2 [1-Mode] (3)");
  EXPECT_EQ(LastCommand(), "N 3 MULTIPLYNET 1 2 1 (3)");

  // Products that cancel still give their line; edges count both ways.
  net1& c = Net(4);
  Arc(c, 1, 2, 2);
  Edge(c, 3, 1, -6);
  net1& d = Net(4);
  Arc(d, 2, 4, 3);
  Arc(d, 3, 4, 1);
  Arc(d, 1, 3, 7);
  ASSERT_TRUE(MultiplyNetworks(st, c, d, ProductOneMode));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->4 0", "3->3 -42"}));
}

// A product of random networks with arcs, edges, loops, relations and
// multiple lines is record for record (rings included) the network made by
// adding, row by row and each row's columns ascending, one arc per cell
// that any pair of entries reaches, valued with the cell's sum. Values are
// small integers, so that every order of adding up gives the same sums.
TEST_F(Products, RandomProductEqualsAddingTheCellsRowByRow) {
  struct Case {
    const char* name;
    bool itself;
    int n = 70, m = 500;
    bool hub = false;  // a row of more than 4096 products
  };
  // Large networks are read in pieces of consecutive vertices.
  for (const Case& c : {Case{"two networks", false}, Case{"a network times itself", true},
                        Case{"two networks of many vertices", false, 20000, 40000},
                        Case{"a row of many products", false, 300, 200, true}}) {
    SCOPED_TRACE(c.name);
    const int n = c.n;
    std::mt19937 rng(c.itself ? 5 : 6);
    auto random = [&](net1& g, int m) {
      for (int e = 0; e < m; ++e) {
        const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
        AddLine(g, a, b, 1, 1 + static_cast<int>(rng() % 2), static_cast<double>(rng() % 7) - 3,
                rng() % 4 == 0, {}, 0);
      }
    };
    net1& a = Net(n);
    random(a, c.m);
    net1* bp = &a;
    if (!c.itself) {
      bp = &Net(n);
      random(*bp, c.m);
    }
    if (c.hub)  // row 1 reaches 100 vertices, each of which reaches 60
      for (int v = 2; v <= 101; ++v) {
        AddLine(a, 1, v, 1, 1, 2, false, {}, 0);
        for (int w = 0; w < 60; ++w) AddLine(*bp, v, 1 + (v * 7 + w * 13) % n, 1, 1, w % 5, false, {}, 0);
      }
    // The matrix entries: an arc from its tail, an edge from both ends.
    auto entries = [&](const net1& g) {
      std::map<std::pair<int, int>, double> m;
      ForEachLine(g, [&](linesp x) {
        const lines& l = g.L(x);
        int tail, head;
        LineTailHead(l, tail, head);
        m[{tail, head}] += l.val;
        if (l.edge() && tail != head) m[{head, tail}] += l.val;
      });
      return m;
    };
    const auto ea = entries(a), eb = entries(*bp);
    std::map<std::pair<int, int>, double> cells;
    for (const auto& [ac, va] : ea)
      for (auto it = eb.lower_bound({ac.second, 0}); it != eb.end() && it->first.first == ac.second;
           ++it)
        cells[{ac.first, it->first.second}] += va * it->second;
    net1& want = Net(n);
    for (const auto& [ab, sum] : cells) AddLine(want, ab.first, ab.second, 1, 1, sum, false, {}, 0);
    // The inputs are left with their rings as the sort of lines around the
    // vertices threads them.
    net1* sortedA = CopyNetwork(st, a, 0);
    SortLineRingsByNeighbour(st, false, false, false);
    net1* sortedB = CopyNetwork(st, *bp, 0);
    SortLineRingsByNeighbour(st, false, false, false);

    ASSERT_TRUE(MultiplyNetworks(st, a, *bp, ProductOneMode));
    test::ExpectSameLineRecords(*st.CurrentNetwork, want);
    test::ExpectSameLineRecords(a, *sortedA);
    test::ExpectSameLineRecords(*bp, *sortedB);
  }
}

TEST_F(Products, TwoModeProducts) {
  // Rows 1..2 and columns 3..4, times rows 1..2 and columns 3..5.
  net1& a = Net(4, 2);
  a.vd[1].id = "r1";
  Arc(a, 1, 3, 1);
  Edge(a, 2, 4, 2);
  Arc(a, 2, 1, 9);  // between two rows: no entry of the matrix
  net1& b = Net(5, 2);
  b.vd[5].id = "c5";
  Arc(b, 1, 5, 3);
  Edge(b, 2, 3, 4);
  ASSERT_TRUE(MultiplyNetworks(st, a, b, ProductTwoMode));
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(r.dimen, 5);
  EXPECT_EQ(r.dimen2, 2);
  EXPECT_EQ(r.vd[1].id, "r1");
  EXPECT_EQ(r.vd[5].id, "c5");
  EXPECT_EQ(Lines(r), (V{"1-5 3", "2-3 8"}));
  EXPECT_EQ(r.vsebina, "3. Multiplying N1 * N2 [2-Mode] (5)");

  EXPECT_FALSE(MultiplyNetworks(st, a, b, ProductOneMode));
  EXPECT_EQ(Messages().back(), "Selected two Networks cannot be multiplied!");
  EXPECT_FALSE(MultiplyNetworks(st, a, b, ProductTwoModeSquare));
  EXPECT_EQ(st.Networks.size(), 3u);
}

TEST_F(Products, AffiliationRowsValued) {
  net1& g = Net(4, 2);  // rows 1, 2; columns 3, 4
  Edge(g, 1, 3, 2);
  Edge(g, 2, 3, 5);
  Arc(g, 1, 4, 2);
  Arc(g, 4, 2, -4);  // with column 3: 2*5 + 2*(-4) ... below
  ASSERT_TRUE(AffiliationToOneModeValued(st, true, false));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1-2 2"}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Network from ROWS in affiliation network N1 (2)");
  EXPECT_EQ(LastCommand(), "N 2 AFFILMULT 1 TRUE FALSE (2)");
  st.CurrentNetwork = &g;
  ASSERT_TRUE(AffiliationToOneModeValued(st, true, true));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1-1 8", "1-2 2", "2-2 41"}));
  st.CurrentNetwork = &g;
  ASSERT_TRUE(AffiliationToOneModeValued(st, false, false));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1-2 -16"}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "4. Network from COLS in affiliation network N1 (2)");

  // Products that cancel give no edge.
  net1& z = Net(4, 2);
  Edge(z, 1, 3, 2);
  Edge(z, 2, 3, 3);
  Edge(z, 1, 4, -3);
  Edge(z, 2, 4, 2);
  ASSERT_TRUE(AffiliationToOneModeValued(st, true, true));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1-1 13", "2-2 13"}));

  // The network is left with its rings by neighbour.
  net1& u = Net(5, 2);
  Edge(u, 2, 5);
  Edge(u, 1, 4);
  Edge(u, 2, 3);
  Edge(u, 1, 5);
  ASSERT_TRUE(AffiliationToOneModeValued(st, true, false));
  EXPECT_EQ(RingFromFirst(u, 2), (std::vector<int>{3, 5}));
  EXPECT_EQ(RingFromFirst(u, 5), (std::vector<int>{1, 2}));
}

TEST_F(Products, AffiliationWithMultipleLines) {
  net1& g = Net(3, 2);
  g.vd[3].id = "club";
  Edge(g, 1, 3, 2);
  Edge(g, 2, 3, 5);
  ASSERT_TRUE(AffiliationToOneModeMultipleLines(st, true, false, true, false));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1-2 10 [ l \"club\"]"}));
  EXPECT_EQ(LastCommand(), "N 2 AFFIL 1 TRUE FALSE TRUE (2)");
  st.CurrentNetwork = &g;
  ASSERT_TRUE(AffiliationToOneModeMultipleLines(st, true, true, false, false));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"2-2 1", "1-2 1", "1-1 1"}));

  clu1* c = NewPartition(st, 3, true);
  c->p = {0, 0, 0, 7};
  st.CurrentNetwork = &g;
  ASSERT_TRUE(AffiliationToOneModeMultipleLines(st, true, false, true, true));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1-2 10 r7 [ l \"club\"]"}));
  EXPECT_EQ(st.CurrentNetwork->vsebina,
            "4. Network from ROWS in affiliation network N1 relations determined by C1 (2)");
  EXPECT_EQ(LastCommand(), "N 4 AFFILMRN 1 1 TRUE FALSE TRUE (2)");
  c->p[3] = 70000;
  st.CurrentNetwork = &g;
  EXPECT_FALSE(AffiliationToOneModeMultipleLines(st, true, false, true, true));
  EXPECT_EQ(Messages().back(), "The class 70000 of vertex 3 is no relation number (0..65535)!");
}

TEST_F(Products, RefusedNetworksAndSizes) {
  net1& g = Net(3, 2);
  Edge(g, 1, 2);  // between two rows
  EXPECT_FALSE(AffiliationToOneModeValued(st, true, false));
  EXPECT_EQ(Messages().back(), "Selected network is not a 2-Mode network!");
  Net(3);
  EXPECT_FALSE(AffiliationToOneModeMultipleLines(st, true, false, true, false));

  // A star of 3000 rows around one column: 4.5 million pairs of rows.
  net1& star = Net(3001, 3000);
  for (int v = 1; v <= 3000; ++v) Edge(star, v, 3001);
  p.memory.totalPhys = 1 << 30;
  p.memory.availPhys = 1 << 20;
  const std::size_t networks = st.Networks.size();
  EXPECT_FALSE(AffiliationToOneModeMultipleLines(st, true, false, true, false));
  EXPECT_EQ(Messages().back().rfind("The result does not fit in memory: 4498500 lines", 0), 0u);
  EXPECT_EQ(st.Networks.size(), networks);
  // Its product with its transpose has 9 million cells, which are counted
  // one by one when the products alone do not fit.
  net1& t = Net(3001, 1);
  for (int v = 2; v <= 3001; ++v) Edge(t, 1, v);
  EXPECT_FALSE(MultiplyNetworks(st, star, t, ProductTwoMode));
  EXPECT_EQ(Messages().back().rfind("The result does not fit in memory: 9000000 lines", 0), 0u);
  EXPECT_EQ(st.Networks.size(), networks + 1);
}

}  // namespace
}  // namespace vexal
