// Extraction by cluster and by classes as a 2-mode network, removal of
// vertices, reordering, arcs between a vertex and a cluster.
#include "core/intlists.h"
#include "core/state.h"
#include "objects/clusters.h"
#include "objects/partitions.h"
#include "transform/extract.h"
#include "transform_fixture.h"

namespace vexal {
namespace {

using Extract = TransformTest;
using V = std::vector<std::string>;

// Members go into the ring in the given order and unchecked, so a test can hand in 9 for a network
// of 4 vertices. The operations find the cluster through st.
skupina& Cluster(State& st, std::vector<int> members) {
  skupina* c = NewCluster(st);
  for (int v : members) AddToRing(c->k, v);
  c->dimen = static_cast<int>(members.size());
  return *c;
}

TEST_F(Extract, RemoveSelectedVertices) {
  net1& g = Net(4);
  Arc(g, 1, 2);
  Arc(g, 2, 3);
  Arc(g, 3, 4, 7);
  RemoveSelectedVertices(st, "[2]", true);
  // Without vertex 2 the old 1, 3, 4 become 1, 2, 3, so 3->4 turns into 2->3 with its value 7. The
  // partition covers the four old vertices after the unused entry 0: 0 marks a removed vertex, 1 a
  // kept one.
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(r.dimen, 3);
  EXPECT_EQ(Lines(r), (V{"2->3 7"}));
  EXPECT_EQ(st.CurrentPartition->p, (std::vector<std::int32_t>{0, 1, 0, 1, 1}));
  EXPECT_EQ(r.vsebina, "2. Removing vertices [2] from N1 (3)");
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. Removing vertices [2] from N1 (4)");
  EXPECT_EQ(LastCommand(), "N 2 REMVERT 1 [2] 1 (3)");
  // The first call made its result current, so g must be chosen again. With false g itself is cut
  // down and keeps its number 1.
  st.CurrentNetwork = &g;
  RemoveSelectedVertices(st, "[1,4]", false);
  EXPECT_EQ(st.CurrentNetwork, &g);
  EXPECT_EQ(g.dimen, 2);
  EXPECT_EQ(Lines(g), (V{"1->2 1"}));
  EXPECT_EQ(LastCommand(), "N 1 REMVERT 1 [1,4] 0 (2)");
}

TEST_F(Extract, ReorderByAPermutation) {
  net1& g = Net(3);
  g.vd[1].id = "a";
  Arc(g, 1, 2);
  clu1* perm = NewPartition(st, 3, false);
  // Entry i names the old vertex that goes to place i: old 1 stands at entry 2, so label a lands
  // on vertex 2 and 1->2 becomes 2->3.
  perm->p = {0, 3, 1, 2};
  ASSERT_TRUE(ReorderNetwork(st));
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(Lines(r), (V{"2->3 1"}));
  EXPECT_EQ(r.vd[2].id, "a");
  EXPECT_EQ(r.vsebina, "2. Reordering of N1 according to P1 (3)");
  EXPECT_EQ(LastCommand(), "N 2 REOR 1 1 (3)");
  perm->p = {0, 3, 3, 2};
  st.CurrentNetwork = &g;
  EXPECT_FALSE(ReorderNetwork(st));
  EXPECT_EQ(st.Networks.size(), 2u);
}

TEST_F(Extract, ArcsBetweenAVertexAndACluster) {
  net1& g = Net(4);
  // 9 lies outside the network and is skipped, while 4 is also the vertex itself and gives the
  // loop 4->4.
  Cluster(st, {1, 4, 9});
  ASSERT_TRUE(AddArcsBetweenVertexAndCluster(st, 4, true));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"4->1 1", "4->4 1"}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Arcs from Vertex 4 to Cluster S1 added in N1 (4)");
  EXPECT_EQ(LastCommand(), "N 2 VERTCLUST 1 1 [4] (4)");
  st.CurrentNetwork = &g;
  ASSERT_TRUE(AddArcsBetweenVertexAndCluster(st, 2, false));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->2 1", "4->2 1"}));
  EXPECT_EQ(LastCommand(), "N 3 CLUSTVERT 1 1 [2] (4)");
  st.CurrentNetwork = &g;
  EXPECT_FALSE(AddArcsBetweenVertexAndCluster(st, 5, true));
}

TEST_F(Extract, SubnetworkOfACluster) {
  net1& g = Net(5, 3);
  Arc(g, 1, 4);
  Arc(g, 2, 5);
  Edge(g, 1, 2);
  // The ring order does not matter: 1, 2, 4 become 1, 2, 3. Two of them lie among the 3 rows,
  // hence dimen2 is 2.
  Cluster(st, {4, 2, 1});
  ASSERT_TRUE(ExtractSubnetworkByCluster(st, true));
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(r.dimen, 3);
  EXPECT_EQ(r.dimen2, 2);
  EXPECT_EQ(Lines(r), (V{"1->3 1", "1-2 1"}));
  EXPECT_EQ(r.vsebina, "2. Extracting N1 according to Cluster1 (3)");
  EXPECT_EQ(LastCommand(), "N 2 EXTS 1 1 1 (3)");
  st.CurrentNetwork = &g;
  ASSERT_TRUE(ExtractSubnetworkByCluster(st, false));
  EXPECT_EQ(Lines(g), (V{"1->3 1", "1-2 1"}));
  EXPECT_EQ(LastCommand(), "N 1 EXTS 1 1 0 (3)");
  // Unlike the 9 in the test of added arcs, a member 0 makes the whole call fail without a new
  // network.
  Cluster(st, {0, 1});
  EXPECT_FALSE(ExtractSubnetworkByCluster(st, true));
  EXPECT_EQ(st.Networks.size(), 2u);
}

TEST_F(Extract, TwoModeNetworkByClasses) {
  net1& g = Net(4);
  Arc(g, 1, 2, 1);
  Arc(g, 4, 3, 2);
  Arc(g, 1, 3, 3);  // from a row to a row: dropped
  // Rows are numbered before columns: 1, 3 become 1, 2 and 2, 4 become 3, 4. So 4->3, from a
  // column to a row, becomes 4->2 and keeps its direction.
  Partition({1, 2, 1, 2});
  ExtractTwoModeNetwork(st, "[1]", "[2]");
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(r.dimen, 4);
  EXPECT_EQ(r.dimen2, 2);
  EXPECT_EQ(Lines(r), (V{"1->3 1", "4->2 2"}));
  EXPECT_EQ(r.vd[2].id, "v3");
  EXPECT_EQ(st.CurrentPartition->p, (std::vector<std::int32_t>{0, 1, 1, 2, 2}));
  EXPECT_EQ(r.vsebina, "2. 2-Mode Network obtained from N1 according to C1 [1] [2] (4)");
  EXPECT_EQ(st.CurrentPartition->vsebina, "2. Extracting from C1 vertices determined by C1 [1] [2] (4)");
  EXPECT_EQ(LastCommand(), "N 2 EXT2M 1 1 [1] [2] (4)");
}

}  // namespace
}  // namespace vexal
