// Bicomponents: the small cases that fix the numbering, the partitions and
// the relation numbers of the lines (parallel lines, arcs, loops), copy
// against in place, a chain of a million vertices (the search must not
// recurse), more blocks than relation numbers hold, and on random networks
// the articulation points against removing each vertex in turn.
#include "analysis/bicomponents.h"

#include <map>
#include <random>
#include <set>

#include "fixture.h"
#include "core/intlists.h"
#include "core/netops.h"
#include "objects/hierarchy.h"

namespace vexal {
namespace {

using Bicomponents = AnalysisTest;

struct L {
  int a, b;
  bool edge;
};

std::vector<int> Relations(const net1& g) {
  std::vector<int> out;
  ForEachLine(g, [&](linesp x) { out.push_back(g.L(x).nnum); });
  return out;
}

std::vector<std::int32_t> Values(const clu1& c) { return {c.p.begin() + 1, c.p.begin() + 1 + c.dimen}; }

TEST_F(Bicomponents, SmallCases) {
  constexpr std::int32_t M = 999999998;
  struct Case {
    const char* name;
    int n;
    std::vector<L> lines;
    int minimum;
    int blocks;
    std::vector<int> relations;       // of the lines, oldest first
    std::vector<std::int32_t> one;     // partition of vertices in exactly one block
    std::vector<std::int32_t> count;   // blocks per vertex
  };
  const std::vector<L> twoTriangles{{1, 2, true}, {2, 3, true}, {1, 3, true},
                                    {3, 4, true}, {4, 5, true}, {3, 5, true}};
  const std::vector<L> path{{1, 2, true}, {2, 3, true}};
  const Case cases[] = {
      {"two triangles", 5, twoTriangles, 3, 2, {2, 2, 2, 1, 1, 1}, {2, 2, M, 1, 1}, {1, 1, 2, 1, 1}},
      {"path, bridges counted", 3, path, 2, 2, {2, 1}, {2, M, 1}, {1, 2, 1}},
      {"path, bridges too small", 3, path, 3, 0, {0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"parallel edges", 3, {{1, 2, true}, {1, 2, true}, {2, 3, true}}, 2, 2, {2, 2, 1}, {2, M, 1}, {1, 2, 1}},
      {"arcs as edges", 3, {{1, 2, false}, {2, 3, false}, {3, 1, false}}, 3, 1, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
      {"loop at a lone start", 2, {{1, 1, true}}, 1, 0, {0}, {0, 0}, {0, 0}},
      {"loop inside a block", 3, {{1, 2, true}, {2, 3, true}, {3, 1, true}, {2, 2, true}}, 3, 1, {1, 1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Net(c.n);
    for (const L& l : c.lines) (l.edge ? Edge : Arc)(g, l.a, l.b, 1);
    g.mulnet = "old relation names";
    EXPECT_EQ(ComputeBiconnectedComponents(st, st.CurrentHierarchy, true, true, c.minimum, false),
              c.blocks);
    EXPECT_EQ(st.CurrentNetwork, &g);
    EXPECT_EQ(Relations(g), c.relations);
    EXPECT_TRUE(g.mulnet.empty());
    ASSERT_GE(st.Partitions.size(), 2u);
    EXPECT_EQ(Values(*st.Partitions[st.Partitions.size() - 2]), c.one);
    EXPECT_EQ(Values(*st.CurrentPartition), c.count);
    EXPECT_EQ(st.CommandResults[0], c.blocks);
    EXPECT_EQ(CountHierarchyNodes(st.CurrentHierarchy->k), c.blocks + 1);
    const std::string net = std::to_string(g.oznaka_tabele);
    EXPECT_EQ(st.CurrentHierarchy->vsebina,
              std::to_string(st.CurrentHierarchy->oznaka_tabele) + ". Biconnected Components of N" +
                  net + " [>=" + std::to_string(c.minimum) + "] (" + std::to_string(c.n) +
                  ", comp.=" + std::to_string(c.blocks) + ")");
    EXPECT_EQ(LogLines().back(), "N " + net + " BIC " + net + " [" + std::to_string(c.minimum) +
                                     "] (" + std::to_string(c.n) + ")");
  }
}

TEST_F(Bicomponents, CopyLeavesTheSourceAndTheHierarchyListsTheBlocks) {
  net1& g = Net(5);
  for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {1, 3}, {3, 4}, {4, 5}, {3, 5}}) Edge(g, a, b);
  ForEachLine(g, [&](linesp x) { g.L(x).nnum = 7; });
  ASSERT_EQ(ComputeBiconnectedComponents(st, st.CurrentHierarchy, false, false, 3, true), 2);
  EXPECT_NE(st.CurrentNetwork, &g);
  EXPECT_EQ(Relations(g), std::vector<int>(6, 7));
  EXPECT_EQ(Relations(*st.CurrentNetwork), (std::vector<int>{2, 2, 2, 1, 1, 1}));
  // The children "1" and "2" hold their blocks' vertices.
  const vozel* first = st.CurrentHierarchy->k->naprej;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->desno, nullptr);
  EXPECT_EQ(first->ime, "1");
  EXPECT_EQ(first->desno->ime, "2");
  EXPECT_EQ(first->num, 3);
  EXPECT_EQ(st.CurrentHierarchy->k->num, 6);
  std::set<int> members;
  const stacktype* t = first->cluster;
  ASSERT_NE(t, nullptr);
  for (const stacktype* q = t->nasl;; q = q->nasl) {
    members.insert(q->id);
    if (q == t) break;
  }
  EXPECT_EQ(members, (std::set<int>{3, 4, 5}));
}

// A chain of a million vertices: a recursive search would overflow the stack.
TEST_F(Bicomponents, LongChainIsSearchedWithoutRecursion) {
  const int n = 1000000;
  net1& g = Net(n);
  for (int v = 1; v < n; ++v) Edge(g, v, v + 1);
  Edge(g, n, 1);  // one cycle: a single block
  EXPECT_EQ(ComputeBiconnectedComponents(st, st.CurrentHierarchy, false, false, 3, false), 1);
  EXPECT_EQ(st.CurrentHierarchy->k->naprej->num, n);
}

// More blocks than a relation number holds: the hierarchy and partitions
// keep them all; lines beyond the last relation number keep 0 and the
// report says so.
TEST_F(Bicomponents, BlocksBeyondTheRelationNumbers) {
  const int n = 70001;
  net1& g = Net(n);
  for (int v = 1; v < n; ++v) Edge(g, v, v + 1);
  EXPECT_EQ(ComputeBiconnectedComponents(st, st.CurrentHierarchy, false, true, 2, false), 70000);
  int numbered = 0, highest = 0;
  ForEachLine(g, [&](linesp x) {
    numbered += g.L(x).nnum != 0;
    highest = std::max<int>(highest, g.L(x).nnum);
  });
  EXPECT_EQ(numbered, 65535);
  EXPECT_EQ(highest, 65535);
  EXPECT_EQ(CountHierarchyNodes(st.CurrentHierarchy->k), 70001);
  const clu1& one = *st.Partitions[st.Partitions.size() - 2];
  EXPECT_EQ(one.p[1], 70000);  // vertex 1 is in the last block completed
  EXPECT_TRUE(ReportHas(
      " Lines of bicomponents 65536 to 70000 keep relation number 0: relation numbers end at 65535."));
}

// Articulation points: exactly the vertices whose removal splits their component.
TEST_F(Bicomponents, ArticulationPointsOnRandomNetworks) {
  std::mt19937 rng(5);
  for (int round = 0; round < 30; ++round) {
    const int n = 2 + static_cast<int>(rng() % 25);
    net1& g = Net(n);
    std::vector<std::pair<int, int>> lines;
    const int m = static_cast<int>(rng() % (2 * n));
    for (int k = 0; k < m; ++k) {
      const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      (k % 3 ? Edge : Arc)(g, a, b, 1);
      lines.push_back({a, b});
    }
    auto components = [&](int without) {
      std::vector<int> parent(n + 1);
      for (int v = 0; v <= n; ++v) parent[v] = v;
      auto find = [&](int v) { while (parent[v] != v) v = parent[v] = parent[parent[v]]; return v; };
      for (auto [a, b] : lines)
        if (a != without && b != without) parent[find(a)] = find(b);
      std::set<int> roots;
      for (int v = 1; v <= n; ++v)
        if (v != without) roots.insert(find(v));
      return roots.size();
    };
    const std::size_t all = components(0);
    ComputeBiconnectedComponents(st, st.CurrentHierarchy, false, true, 2, false);
    const clu1& count = *st.CurrentPartition;
    for (int v = 1; v <= n; ++v) {
      bool hasNeighbour = false;
      for (auto [a, b] : lines) hasNeighbour |= (a == v) != (b == v);
      const bool cut = components(v) > all - (hasNeighbour ? 0 : 1);
      EXPECT_EQ(count.p[v] > 1, cut) << "round " << round << " vertex " << v;
    }
    // Every non-loop line is numbered.
    ForEachLine(g, [&](linesp x) {
      if (!g.L(x).loop()) { EXPECT_NE(g.L(x).nnum, 0); }
    });
    // Rings threaded anew (no longer in the order the lines were made) are
    // walked as they stand: the blocks are the same.
    const std::vector<std::int32_t> counts = count.p;
    const double blocks = st.CommandResults[0];
    SortLineRingsByNeighbour(st, false, false, false);
    ComputeBiconnectedComponents(st, st.CurrentHierarchy, false, true, 2, false);
    EXPECT_EQ(st.CurrentPartition->p, counts);
    EXPECT_EQ(st.CommandResults[0], blocks);
  }
}

}  // namespace
}  // namespace vexal
