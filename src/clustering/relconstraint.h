// Agglomerative clustering in which only clusters joined by a line may
// merge (RELCONSTRAINT): the lines are both the constraint and, by their
// values, the dissimilarities. The tree is kept as ordinary objects: a tree
// partition (entry x: the node x was merged into), node heights, node sizes
// and a permutation of the vertices.
#pragma once

namespace vexal {

class State;

enum ConstraintMethod : int { kConstraintMin = 1, kConstraintMax = 2, kConstraintAvg = 3 };
enum ConstraintStrategy : int { kStrict = 1, kLeader = 2, kTolerant = 3 };

// Clusters the current network (all edges: undirected; all arcs: directed)
// and makes the tree partition, the heights vector, the permutation and the
// sizes vector, the last three of them and the partition current. False,
// after a message, when the network has no lines, loops, edges and arcs
// mixed, or parallel lines (a merge would give the new node a loop), or the
// method or strategy is out of range; nothing is made then.
//
// Undirected Min and Max networks whose values are distinct numbers below
// 1e15 never meet a tie, so the order of the lines around a node cannot
// matter: Max merges the smaller node's lines into the larger one's, Min
// takes its nodes from joining the edges in increasing order. With ties,
// with values of 1e15 (the chains' infinity) and above or NaN, which no
// chain takes while another line is there, and in directed networks, the
// order of the lines decides, and Min and Max keep it without copying
// lines: a new node takes over its larger part's lines where they are, the
// arcs its strategy drops dying there.
// Average keeps the order the same way, whatever the values: the lines of
// the new node to one other node are joined as the plain merge's walk of
// its ring would join them, found by the pair of their ends.
// `lineByLine` makes every network take the plain merge that copies both
// nodes' lines in order (the yardstick of the faster ones).
bool RelationalConstraintClustering(State& st, int method, int strategy, bool lineByLine = false);

}  // namespace vexal
