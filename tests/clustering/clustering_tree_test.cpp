/*
 * Checks how a clustering tree, a partition in which a node's entry is the node it is merged into,
 * is cut into clusters or turned into a hierarchy. PathTree clusters a small network and leaves
 * the tree and its heights as the current partition and vector, which the calls under test work
 * from. The refusal cases write broken trees by hand instead and check that nothing is made or
 * logged.
 */
#include "clustering/clustering_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clustering/relconstraint.h"
#include "clustering_fixture.h"
#include "objects/hierarchy.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {
namespace {

class ClusteringTreeTest : public ClusteringTest {
 protected:
  // The path 1-2-3 (1, 2) and 4 apart: node 5 = {1, 2} at 1, node 6 =
  // {5, 3} at 2, node 7 spare. Tree partition and heights current.
  void PathTree() {
    net1& g = Net(4);
    Edge(g, 1, 2, 1), Edge(g, 2, 3, 2);
    ASSERT_TRUE(RelationalConstraintClustering(st, kConstraintMin, kTolerant));
    // The clustering adds more than one vector; the heights are the last but one, so they are made
    // current here.
    st.CurrentVector = st.Vectors[st.Vectors.size() - 2].get();
  }
  std::vector<std::int32_t> Result() const {
    return std::vector<std::int32_t>(st.CurrentPartition->p.begin() + 1, st.CurrentPartition->p.end());
  }
};

TEST_F(ClusteringTreeTest, ThresholdAndSizePartitions) {
  // The threshold is inclusive: 1 already takes node 5, made at height 1, while 0.5 takes nothing.
  // By size, 2 gives node 5 and not the larger node 6, and no node has 4 members. Vertices outside
  // every cluster get 0.
  const struct {
    bool bySize;
    double value;
    std::vector<std::int32_t> want;
    const char* report;
  } cases[] = {
      {false, 0.5, {0, 0, 0, 0}, " Number of clusters: 0"},
      {false, 1, {1, 1, 0, 0}, " Number of clusters: 1"},
      {false, 2, {1, 1, 1, 0}, " Number of clusters: 1"},
      {true, 2, {1, 1, 0, 0}, " Number of clusters: 1"},
      {true, 3, {1, 1, 1, 0}, " Number of clusters: 1"},
      {true, 4, {0, 0, 0, 0}, " Number of clusters: 0"},
  };
  for (const auto& c : cases) {
    // Rebuilt for each case, because a cut makes its result the current partition in place of the
    // tree.
    PathTree();
    clu1* tree = st.CurrentPartition;
    ASSERT_TRUE(c.bySize ? PartitionFromClusteringTreeBySize(st, static_cast<int>(c.value))
                         : PartitionFromClusteringTreeByThreshold(st, c.value));
    EXPECT_EQ(Result(), c.want) << c.bySize << " " << c.value;
    EXPECT_TRUE(ReportHas(c.report)) << c.value;
    const std::string t = std::to_string(tree->oznaka_tabele);
    EXPECT_NE(Commands().back().find(c.bySize ? " CRCNUM " + t + " " : " CRCTHRES " + t + " "), std::string::npos);
  }
}

TEST_F(ClusteringTreeTest, SubtreeAsHierarchy) {
  PathTree();
  ASSERT_TRUE(HierarchyFromClusteringSubtree(st, 6));
  const hier& h = *st.CurrentHierarchy;
  ASSERT_NE(h.k->naprej, nullptr);
  EXPECT_EQ(h.k->ime, "Root [2.00]");
  EXPECT_EQ(h.k->naprej->ime, "5 [1.00]");  // the made child first
  EXPECT_EQ(h.k->naprej->desno->ime, "v3");
  EXPECT_EQ(h.k->num, 3);
  std::string problem;
  EXPECT_TRUE(CheckHierarchyTree(h, &problem)) << problem;
  EXPECT_FALSE(HierarchyFromClusteringSubtree(st, 7));  // spare
  EXPECT_FALSE(HierarchyFromClusteringSubtree(st, 2));  // a vertex
}

// A partition that is no tree is refused with the message and nothing is made.
TEST_F(ClusteringTreeTest, PartitionsThatAreNoTreeAreRefused) {
  // Five entries mean n = 3: vertices 1 to 3 and made nodes 4 and 5. A node may only be merged
  // into a made node with a higher number, so 1 into 2 fails because 2 is a vertex, and 5 into 4
  // because 4 comes earlier.
  const struct {
    std::vector<std::int32_t> entries;
    const char* problem;
  } cases[] = {
      {{3, 3, 0, 0}, "The dimension 4 of the tree is not 2n-1."},
      {{4, 4, 4, 5, 0}, "Node 4 has more than two children."},
      {{2, 4, 4, 5, 0}, "Node 1 is merged into 2, which is not a node made after it."},
      {{5, 5, 4, 0, 4}, "Node 5 is merged into 4, which is not a node made after it."},
  };
  for (const auto& c : cases) {
    clu1* t = NewPartition(st, static_cast<int>(c.entries.size()), true);
    std::copy(c.entries.begin(), c.entries.end(), t->p.begin() + 1);
    NewVector(st, t->dimen);  // heights of the same size
    EXPECT_EQ(ClusteringTreeProblem(*t), c.problem);
    const std::size_t partitions = st.Partitions.size();
    EXPECT_FALSE(PartitionFromClusteringTreeByThreshold(st, 1));
    EXPECT_FALSE(PartitionFromClusteringTreeBySize(st, 2));
    EXPECT_FALSE(HierarchyFromClusteringSubtree(st, 5));
    EXPECT_EQ(st.Partitions.size(), partitions);
    EXPECT_NE(p.messages.back().text.find(c.problem), std::string::npos);
  }
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
}  // namespace vexal
