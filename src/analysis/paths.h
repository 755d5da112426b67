// Paths between two vertices: one shortest path, all shortest paths, walks of
// limited length, and the vertices that lie between two vertices.
//
// The searches follow the lines leaving a vertex (arcs out of it and edges)
// in ring order, so among equally short paths the one found is fixed: breadth
// first by line counts, and by line values the queued vertex of smallest
// distance first, among equal distances the one queued first. Line values
// used as lengths must not be negative; a network with such a line is
// refused before anything is made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/store.h"

namespace vexal {

class State;

// The message of a search by values on a network with a negative line value.
extern const char* const kNegativeLengthsMessage;

// True when some line of the network has a value below 0.
bool HasNegativeLineValues(const net1& net);

// Asks the two end vertices of a path (kind 1: the shortest path, 2: all
// shortest paths, 3: maximum flow) by number or label, "to" differing from
// "from". The arguments hold the defaults and take the answers; false (both
// unchanged) on Cancel.
bool InputPathEndpoints(State& st, int kind, std::int32_t& from, std::int32_t& to);

// Net > Paths between 2 vertices > One Shortest (kind 1), All Shortest (kind
// 2) and Walks with Limited Length (kind 2 with `walks`): asks the end
// vertices (starting from `from` and `to`, which take the answers once both
// are given), whether to forget the line values, whether to mark the result
// in a new partition and, for walks, the maximum length; then searches in its
// own report block. True when a result network was made (it is current).
bool FindPathsDialog(State& st, int kind, bool walks, std::int32_t& from, std::int32_t& to);

// One shortest path from `from` to `to` in the current network, by line
// values or by line counts, as a new current network of its k vertices
// ("from" first) and k - 1 lines; with `identify` also a new partition of the
// source network marking the path with 1. Result slot 1 holds the distance.
// False, with the report line "Cannot reach <to> from <from>" and nothing
// made, when there is no path.
bool FindShortestPath(State& st, int from, int to, bool values, bool identify);

// The network of all shortest paths from `from` to `to` (maxLength 0), or of
// all walks from one to the other of length at most maxLength, as a new
// current network; with `identify` also a partition of the source network
// marking its vertices. False, with the report line
// "Cannot reach <to> from <from><steps>." and nothing made, when there is none.
bool FindAllShortestPaths(State& st, int from, int to, bool values, bool identify,
                          double maxLength);

// Marks with 1 in mark[1..n] (all 0 on entry; at least n + 1 elements) the
// vertices that lie between `from` and `to`: both of them and every vertex
// reached from "from" without passing "to" that reaches "to" without passing
// "from", following arcs in their direction and edges both ways. True when
// "to" can be reached from "from"; on false the marks are those of every
// vertex reached from "from" (not beyond "to"). Used by the flow-graph
// reduction.
bool MarkVerticesBetween(const net1& net, std::vector<std::int32_t>& mark, int from, int to);

}  // namespace vexal
