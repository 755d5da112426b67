// Partitions and hierarchies read from a clustering tree kept as a tree
// partition (entry x: the node x was merged into, 0 for none; vertices 1..n,
// made nodes n+1..2n-1) and a vector of node heights: clusters under a
// height threshold (CRCTHRES), clusters of a given size (CRCNUM), and a
// subtree as a hierarchy (CRCHIER).
#pragma once

#include <string>

namespace vexal {

class State;
struct clu1;

// Empty when the partition is such a tree: an odd dimension 2n-1, every
// entry 0 or a made node above the entry's own node, at most two children
// per node. Otherwise what is wrong, for the message.
std::string ClusteringTreeProblem(const clu1& tree);

// Each takes the current partition as the tree (and the current vector as
// the heights where it needs them). False, after a message, when they are
// missing, of other sizes or not a tree; nothing is made then.
bool PartitionFromClusteringTreeByThreshold(State& st, double threshold);
bool PartitionFromClusteringTreeBySize(State& st, int size);
bool HierarchyFromClusteringSubtree(State& st, int node);

}  // namespace vexal
