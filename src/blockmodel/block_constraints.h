// Constraints of a blockmodel: a vertex in (or not in) a cluster, two vertices
// together (or apart), a cluster of at least (or at most) some size. A
// violated constraint adds its penalty to the criterion.
//
// 1-mode: vertices 1..n, clusters 1..k. 2-mode: vertices of the whole
// network, a vertex above the first-mode count F being a column; the
// cluster of kinds 1 and 2 is a ROW cluster for a row vertex and a COL
// cluster for a column vertex; for kinds 5 and 6 clusters 1..kr are ROW
// clusters and kr + c stands for COL cluster c.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexal {

struct BlockConstraint {
  int kind = 1;               // 1..6
  std::int32_t penalty = 1;
  int first = 0, second = 0;  // vertex / vertex or cluster; kinds 5 and 6: size bound, cluster
  bool operator==(const BlockConstraint&) const = default;
};

// The room of the constraint stores of the two engines.
inline constexpr int kMaxOneModeConstraints = 1000;
inline constexpr int kMaxTwoModeConstraints = 250;

// Operands are kept in a byte each: vertices, clusters and size bounds 0..255.
bool ConstraintOperandsValid(const BlockConstraint& c);

// "   100: Vertex 3 belongs to Cluster 2." and the other texts.
std::string OneModeConstraintText(const BlockConstraint& c);
// The 2-mode texts; `firstModeCount` is F, `rowClusters` kr.
std::string TwoModeConstraintText(const BlockConstraint& c, int firstModeCount, int rowClusters);

// What the constraints add for a partition. `cluster` is indexed by vertex
// (1..n, element 0 unused), `sizes` by cluster (1..20). A constraint on a
// vertex the network does not have costs nothing; a cluster beyond the size
// table counts as empty.
double OneModeConstraintPenalty(const std::vector<BlockConstraint>& constraints,
                                const std::vector<int>& cluster, const std::vector<int>& sizes);
// 2-mode: `rowCluster` by row 1..F, `colCluster` by column 1..S.
double TwoModeConstraintPenalty(const std::vector<BlockConstraint>& constraints,
                                const std::vector<int>& rowCluster,
                                const std::vector<int>& colCluster,
                                const std::vector<int>& rowSizes,
                                const std::vector<int>& colSizes, int rowClusters);

}  // namespace vexal
