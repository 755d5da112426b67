// Layer partitions of genealogies: breadth-first, p-graph and generational
// layers, and the refinement of layers.
#include <algorithm>
#include <utility>

#include "analysis/numberings.h"
#include "core/objects.h"
#include "core/random.h"
#include "core/state.h"
#include "transform/genealogy.h"
#include "pgraph_transcription.h"
#include "transform_fixture.h"

namespace vexal {
namespace {

using P = std::vector<std::int32_t>;

// Builds networks from pairs of tail and head and reads layers back without entry 0, which belongs
// to no vertex. The layer functions take the current network from st, so the one under test has to
// be made last.
class Genealogy : public TransformTest {
 protected:
  net1& Arcs(int n, const std::vector<std::pair<int, int>>& arcs) {
    net1& g = Net(n);
    for (auto [a, b] : arcs) Arc(g, a, b);
    return g;
  }
  static P Values(const clu1* c) { return P(c->p.begin() + 1, c->p.end()); }
};

TEST_F(Genealogy, BreadthFirstLayers) {
  struct Case {
    const char* name;
    int n;
    std::vector<std::tuple<int, int, bool>> lines;  // tail, head, edge
    P layers;
  };
  // An arc leads one layer down to its head and one up to its tail, and the smallest layer becomes
  // 1. With an arc into the start, counting from 0 at vertex 1 gives -1 for its parent 2 and 0 for
  // 3, hence 2, 1, 2.
  const Case cases[] = {
      {"path of arcs", 3, {{1, 2, false}, {2, 3, false}}, {1, 2, 3}},
      {"edge keeps the layer", 3, {{1, 2, false}, {2, 3, true}}, {1, 2, 2}},
      {"no lines", 3, {}, {1, 1, 1}},
      {"arc into the start", 3, {{2, 1, false}, {2, 3, false}}, {2, 1, 2}},
      // Both parts start at the same level at their first vertex.
      {"two parts", 4, {{2, 1, false}, {3, 4, false}}, {2, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Net(c.n);
    for (auto [a, b, edge] : c.lines) AddLine(g, a, b, 1, 1, 1, edge, {}, 0);
    GenealogyLayers(st);
    EXPECT_EQ(Values(st.CurrentPartition), c.layers);
  }
  // The counters run on through the table, so another case changes the 5s here.
  EXPECT_EQ(st.CurrentPartition->vsebina, "5. Genealogy layers in N5 (4)");
  EXPECT_EQ(LastCommand(), "C 5 GENLAYER 5 (4)");
}

TEST_F(Genealogy, PgraphAndGenerationalLayers) {
  struct Case {
    const char* name;
    int n;
    std::vector<std::pair<int, int>> arcs;
    P pgraph, generations;
  };
  // In the diamond the longest way 1, 3, 4, 5 puts 5 in layer 4. Vertex 2 gets 1 + 1 = 2 from its
  // parent in the p-graph, but 4 - 1 = 3 from its child in the generations.
  const Case cases[] = {
      {"no lines", 3, {}, {1, 1, 1}, {1, 1, 1}},
      {"path", 3, {{1, 2}, {2, 3}}, {1, 2, 3}, {1, 2, 3}},
      // 1 -> 3 -> 4 -> 5 and 1 -> 2 -> 5: the p-graph puts 2 below its
      // parent, the generations move it up to its child.
      {"diamond with a long side", 5, {{1, 3}, {3, 4}, {4, 5}, {2, 5}, {1, 2}}, {1, 2, 2, 3, 4},
       {1, 3, 2, 3, 4}},
      // The childless 4 goes to the last layer in the first round and comes
      // back below its parent in the second.
      {"childless", 4, {{1, 2}, {2, 3}, {1, 4}}, {1, 2, 3, 2}, {1, 2, 3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arcs(c.n, c.arcs);
    ASSERT_TRUE(PgraphGenealogyLayers(st));
    EXPECT_EQ(Values(st.CurrentPartition), c.pgraph);
    ASSERT_TRUE(GenerationalLayers(st));
    EXPECT_EQ(Values(st.CurrentPartition), c.generations);
  }
}

TEST_F(Genealogy, CyclicNetworksAreRefused) {
  // Two opposite arcs, a loop and a lone edge each count as a cycle, and a refusal must not leave
  // a partition behind.
  const std::vector<std::vector<std::tuple<int, int, bool>>> cases = {
      {{1, 2, false}, {2, 1, false}}, {{1, 1, false}}, {{1, 2, true}}};
  for (const auto& lines : cases) {
    net1& g = Net(2);
    for (auto [a, b, edge] : lines) AddLine(g, a, b, 1, 1, 1, edge, {}, 0);
    const std::size_t partitions = st.Partitions.size();
    EXPECT_FALSE(PgraphGenealogyLayers(st));
    EXPECT_FALSE(GenerationalLayers(st));
    EXPECT_EQ(st.Partitions.size(), partitions);
    EXPECT_EQ(Messages().back(), "Network is not acyclic!");
  }
}

TEST_F(Genealogy, TitlesAndLogLines) {
  Arcs(3, {{1, 2}, {2, 3}});
  ASSERT_TRUE(PgraphGenealogyLayers(st));
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. Genealogical layers in N1, depth=3 (3)");
  EXPECT_EQ(LastCommand(), "C 1 GENLAYER 1 (3)");
  ASSERT_TRUE(GenerationalLayers(st));
  EXPECT_EQ(st.CurrentPartition->vsebina, "2. Generational layers in N1, depth=3 (3)");
  EXPECT_EQ(LastCommand(), "C 2 GENERATION 1 (3)");
  // Without the p-graph option the breadth-first layers are taken. The title tells them apart,
  // since both kinds log GENLAYER.
  st.options.GedcomPgraph = false;
  ASSERT_TRUE(GenealogyLayersByOption(st));
  EXPECT_EQ(st.CurrentPartition->vsebina, "3. Genealogy layers in N1 (3)");
}

TEST_F(Genealogy, RefineLayers) {
  struct Case {
    const char* name;
    int n;
    std::vector<std::pair<int, int>> arcs;
    P before, after;
    const char* message;  // nullptr: none
  };
  // Arcs inside a layer split it and the later layers move on: with 1->2 inside layer 1, vertex 2
  // gets 2 and the old layer 2 becomes 3. Arcs between layers play no part, so the last case may
  // close a cycle through layer 2.
  const Case cases[] = {
      {"arc inside a layer", 3, {{1, 2}}, {1, 1, 2}, {1, 2, 3}, nullptr},
      {"chain inside a layer", 3, {{1, 2}, {2, 3}}, {1, 1, 1}, {1, 2, 3}, nullptr},
      {"loops are ignored", 2, {{1, 1}, {1, 2}}, {1, 2}, {1, 2}, "No change!"},
      {"cycle across layers", 3, {{1, 2}, {2, 3}, {3, 1}}, {1, 1, 2}, {1, 2, 3}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t messages = Messages().size();
    Arcs(c.n, c.arcs);
    clu1* before = Partition(c.before);
    ASSERT_TRUE(RefineLayers(st));
    EXPECT_EQ(Values(st.CurrentPartition), c.after);
    EXPECT_EQ(Values(before), c.before);
    if (c.message != nullptr) EXPECT_EQ(Messages().back(), c.message);
    else EXPECT_EQ(Messages().size(), messages);
  }
  // Each case makes two partitions, its input and its result, even when nothing changes, so the
  // fourth refines C7 into C8.
  EXPECT_EQ(st.CurrentPartition->vsebina, "8. Layers refinement of C7 according to N4 (3)");
  EXPECT_EQ(LastCommand(), "C 8 REFLAY 7 4 (3)");
}

TEST_F(Genealogy, RefineRefusesACycleInsideALayer) {
  // Only the arcs between 2 and 3 stay inside a layer, and they run both ways, so layer 2 cannot
  // be put in order.
  Arcs(4, {{1, 2}, {2, 3}, {3, 2}});
  Partition({1, 2, 2, 1});
  const std::size_t partitions = st.Partitions.size();
  EXPECT_FALSE(RefineLayers(st));
  EXPECT_EQ(st.Partitions.size(), partitions);
  EXPECT_EQ(Messages().back(), "Cannot refine layers: the arcs inside layer 2 form a cycle!");
}

TEST_F(Genealogy, PgraphLayersEqualTheSearchOnRandomDags) {
  Random rnd;
  rnd.Seed(2219);
  for (int round = 0; round < 500; ++round) {
    SCOPED_TRACE(round);
    const int core = 2 + rnd.Below(9);
    const int n = core + rnd.Below(15 - core);
    // Core arcs run from the lower to the higher rank, which rules out cycles. The ranks are
    // shuffled so that vertex numbers do not give the order away: with ranks 3 and 1 for vertices
    // 1 and 2 the arc is 2->1. Equal ends are skipped, as a loop would be refused.
    std::vector<int> rank(core + 1);
    for (int v = 1; v <= core; ++v) rank[v] = v;
    for (int v = core; v > 1; --v) std::swap(rank[v], rank[1 + rnd.Below(v)]);
    std::vector<std::pair<int, int>> arcs;
    const int m = rnd.Below(3 * core);
    for (int k = 0; k < m; ++k) {
      const int a = 1 + rnd.Below(core), b = 1 + rnd.Below(core);
      if (a == b) continue;
      arcs.push_back(rank[a] < rank[b] ? std::make_pair(a, b) : std::make_pair(b, a));
    }
    // Trees: every further vertex hangs from an earlier one, either way.
    for (int v = core + 1; v <= n; ++v) {
      // A single arc ties v to the vertices before it, so no cycle can pass through v whichever
      // way the arc points.
      const int u = 1 + rnd.Below(v - 1);
      arcs.push_back(rnd.Below(2) == 0 ? std::make_pair(u, v) : std::make_pair(v, u));
    }
    Arcs(n, arcs);
    const P expected = test::TranscribedPgraph(st);
    ASSERT_TRUE(PgraphGenealogyLayers(st));
    EXPECT_EQ(Values(st.CurrentPartition), expected);
    // The next round starts from an empty state, so the current pointers must not go on naming
    // objects of this one.
    st.Partitions.clear();
    st.Networks.clear();
    st.CurrentPartition = nullptr;
    st.CurrentNetwork = nullptr;
  }
}

}  // namespace
}  // namespace vexal
