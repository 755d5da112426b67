// Numberings and depths of the current network's vertices: depth-first and
// breadth-first numberings, the topological order with the acyclicity test,
// depths along it, and the Cuthill-McKee numbering.
#pragma once

#include <cstdint>
#include <vector>

namespace vexal {

class State;
struct clu1;
struct net1;

// order[1..k] := the vertices of a topological order of the current network
// (Kahn's algorithm, first in first out, lines leaving a vertex in ring
// order; an edge or a loop is never removed). True when k = n (acyclic).
// order must hold n + 1 elements; positions after k are left unchanged.
bool TopologicalOrder(State& st, std::vector<std::int32_t>& order);

// depth[v] (resized to n + 1): 1 for a vertex no arc enters, else 1 + the
// largest depth of a vertex with an arc into it; returns the largest depth.
// Only after TopologicalOrder returned true.
int DepthsFromTopologicalOrder(const net1& net, const std::vector<std::int32_t>& order,
                               std::vector<std::int32_t>& depth);

// Net > Partitions > Depth > Acyclic (without the report block, which the
// caller opens): a new current partition of the depths, result slot 1, DEP
// line. 0 (nothing made, nothing logged) when the network is not acyclic or
// there is no network.
int DepthPartition(State& st, clu1*& partition);

// A new current permutation: element v = the number that a depth-first
// (method 1) or breadth-first (other) search gave vertex v; mode 1 follows
// lines leaving a vertex, 2 all lines; lines in creation order. NUMB line.
// False without a network.
bool ComputeSearchNumbering(State& st, int method, int mode);

// A new current permutation: element k = the vertex placed k-th by the
// Cuthill-McKee search from `start` (0: random; every further component
// starts at a random vertex). RCM line. False without a network or with a
// start outside 0..n.
bool ComputeRcmNumbering(State& st, int start);

}  // namespace vexal
