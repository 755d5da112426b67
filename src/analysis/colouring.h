// Colourings and partitions made from the classes around each vertex:
// greedy colouring in the order of a permutation (new, or completing a
// partial one), the counts of neighbours of chosen colours, and the leader
// partition (every vertex takes the rounded mean class of its neighbours).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexal {

class State;
struct net1;

// Colours every vertex of class 0 in `classes` (1-based, n + 1 elements) in
// the order of `order` (position j holds a vertex): the smallest colour >= 1
// that no neighbour over any line (a loop: the vertex itself) has, at most n.
// Vertices of another class keep it; positions naming no vertex are skipped.
// Returns the largest class met during the scan (at least 1).
std::int32_t ColorGreedily(const net1& net, const std::vector<std::int32_t>& order,
                           std::vector<std::int32_t>& classes);

// Operations > Coloring > Create New on the current network and permutation:
// a new current partition and the COLORN line. False (nothing made) without
// a network and a permutation of its size.
bool GreedyColoring(State& st);

// Operations > Coloring > Complete Old with the current partition: a clash
// between two coloured neighbours, or a partition without uncoloured
// vertices, is told in a message and makes nothing; otherwise a new current
// partition (the COLORE line). True when it was made. False without a
// network, permutation and partition of one size.
bool CompleteColoring(State& st);

// Operations > Count Neighbour Colors: for each member k of the current
// cluster a new partition counting, for every vertex, its neighbours of class
// k in the current partition (mode ModeInput, ModeOutput or ModeAll; in mode
// All a line counts once for each end, an edge as an arc). One DEGCOL line.
// False (nothing made) without a network, a partition of its size or a
// cluster with members.
bool CountNeighboursOfEachColor(State& st, int mode);

// Operations > Leader Partition from the current partition (report block
// "Leader partition", the LEADERC line). False without a network with vertex
// records and a partition of its size.
bool LeaderPartition(State& st);

}  // namespace vexal
