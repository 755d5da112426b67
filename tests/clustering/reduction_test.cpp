#include "clustering/reduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "clustering_fixture.h"
#include "objects/hierarchy.h"

namespace vexal {
namespace {

using ReductionTest = ClusteringTest;

TEST_F(ReductionTest, TreesArePeeledLevelByLevel) {
  struct Case {
    const char* what;
    int n;
    std::vector<std::pair<int, int>> edges;
    const char* shape;
    int reduced;
  };
  const Case cases[] = {
      // Level 1 peels 1 and 3 (parent 2), level 2 peels 2.
      {"path", 3, {{1, 2}, {2, 3}}, "Root#3(v2#3(v1#1 v3#1))", 0},
      // Only the pendant 4 goes; the cycle stays, its vertex 3 a node of the root.
      {"cycle with a pendant", 4, {{1, 2}, {2, 3}, {3, 1}, {3, 4}}, "Root#1(v3#1(v4#1))", 3},
      // A loop is a cycle of its vertex: 2 stays; the isolated 3 goes.
      {"loop", 3, {{1, 2}, {2, 2}}, "Root#2(v2#1(v1#1) v3#1)", 1},
      {"isolated", 2, {}, "Root#2(v1#1 v2#1)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net1& g = Net(c.n);
    for (auto [a, b] : c.edges) Edge(g, a, b);
    ASSERT_TRUE(ReduceToHierarchy(st));
    EXPECT_EQ(Shape(st.CurrentHierarchy->k, true), c.shape);
    EXPECT_EQ(st.CurrentNetwork->dimen, c.reduced);
    std::string problem;
    EXPECT_TRUE(CheckHierarchyTree(*st.CurrentHierarchy, &problem)) << problem;
    const std::string k = std::to_string(st.CurrentNetwork->oznaka_tabele);
    EXPECT_EQ(Commands().back(), "N " + k + " RED " + std::to_string(g.oznaka_tabele) + " (" +
                                     std::to_string(c.reduced) + ")");
    EXPECT_EQ(st.CurrentHierarchy->vsebina, std::to_string(st.CurrentHierarchy->oznaka_tabele) + ". Tree in N" + k +
                                                " (" + std::to_string(c.n) + ")");
  }
}

// A long path is peeled from both ends, one level per step, without a walk
// per member: the counts still add up.
TEST_F(ReductionTest, LongPathCountsEveryVertexOnce) {
  const int n = 20001;
  net1& g = Net(n);
  for (int v = 1; v < n; ++v) Edge(g, v, v + 1);
  ASSERT_TRUE(ReduceToHierarchy(st));
  EXPECT_EQ(st.CurrentHierarchy->k->num, n);
  EXPECT_EQ(st.CurrentHierarchy->k->naprej->ime, "v10001");
  EXPECT_EQ(st.CurrentNetwork->dimen, 0);
}

// Expanding the reduction gives the network back: the same edges between
// the same labels, the peeled vertices placed near their tree's root.
TEST_F(ReductionTest, ExpandingTheReductionGivesTheNetworkBack) {
  net1& g = Net(7);
  const std::vector<std::pair<int, int>> edges = {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {4, 6}};
  for (auto [a, b] : edges) Edge(g, a, b);
  ASSERT_TRUE(ReduceToHierarchy(st));
  ASSERT_EQ(st.CurrentNetwork->dimen, 3);
  ASSERT_TRUE(ExpandReduction(st));
  const net1& r = *st.CurrentNetwork;
  ASSERT_EQ(r.dimen, 7);
  std::set<std::pair<std::string, std::string>> want, got;
  for (auto [a, b] : edges) want.insert(std::minmax(g.vd[a].id, g.vd[b].id));
  ForEachLine(r, [&](linesp x) { got.insert(std::minmax(r.vd[r.L(x).i()].id, r.vd[r.L(x).j()].id)); });
  EXPECT_EQ(got, want);
  EXPECT_NEAR(r.vd[5].x, r.vd[4].x, 1.0 / 60 + 1e-12);
  EXPECT_NE(Commands().back().find(" INVRED "), std::string::npos);
}

// A reduced network whose descriptions name positions outside the tree's
// dimension or the same position twice is refused, naming the vertex.
TEST_F(ReductionTest, ExpandRefusesBadPositions) {
  const struct {
    const char* first;
    const char* second;
    const char* message;
  } cases[] = {
      {"  9", "  2", "Vertex 1 (v1) of N1 names position 9, outside 1..3!"},
      {"  2", "  2", "Vertex 2 (v2) of N1 names position 2, taken by another vertex!"},
  };
  for (const auto& c : cases) {
    st.Networks.clear(), st.Hierarchies.clear();
    st.NetworkCounter = st.HierarchyCounter = 1;
    net1& g = Net(2);
    Edge(g, 1, 2);
    g.vd[1].opis = g.NewDescriptionCell(c.first);
    g.vd[2].opis = g.NewDescriptionCell(c.second);
    NewHierarchy(st)->dimen = 3;
    EXPECT_FALSE(ExpandReduction(st));
    EXPECT_EQ(p.messages.back().text, c.message);
    EXPECT_EQ(st.Networks.size(), 1u);
  }
}

}  // namespace
}  // namespace vexal
