// Maximum flows: between two selected vertices, as the network of the lines
// that carry flow, and between all pairs of the current cluster's members,
// as a network of their flow values.
//
// Capacities are the line values, or 1 for every line when the values are
// forgotten; an edge carries flow either way (it counts as two opposite arcs
// of its value). Line values used as capacities must not be negative; such a
// network is refused before anything is made.
//
// Between two vertices the flow is found by shortest augmenting paths, each a
// breadth-first search over the lines leaving a vertex in ring order (the
// reverse arcs that the search adds taking their place in the rings), so the
// lines that carry the flow are always the same. Between the members of a
// cluster only the flow values matter; they are computed by blocking flows,
// several pairs at once.
#pragma once

#include <cstdint>
#include <string>

namespace vexal {

class State;
struct skupina;

extern const char* const kNegativeCapacitiesMessage;

// Net > Maximum Flow > Selected Pair: asks the two vertices (starting from
// `from` and `to`, which take the answers once both are given), whether to
// forget the line values and whether to mark the result in a new partition,
// then computes in its own report block. True when the command ran.
bool MaximumFlowDialog(State& st, std::int32_t& from, std::int32_t& to);

// The worker. Without a cluster: the maximum flow from `source` to `sink` of
// the current network as a new current network of the lines with flow
// (valued by their flow, or 1 each when `forget`), with `identify` also a
// partition of the source network marking its vertices; result slot 1 holds
// the flow. With a cluster: the flows between its members as a new current
// network on them (source and sink unused). False, with a message and nothing
// made, when a capacity is negative, a cluster member is not a vertex, or the
// two vertices are not two different vertices of the network.
// `threads` 0: one per core (the cluster mode).
bool ComputeMaximumFlow(State& st, int source, int sink, bool forget, bool identify,
                        const skupina* cluster, int threads = 0);

// Finds the first member of the cluster (in ring order) that is not a vertex
// 1..n; false when every member is one. The message names that member.
bool FindMemberOutside(const skupina& cluster, std::int32_t n, std::int32_t& member);
std::string ClusterMemberMessage(std::int32_t member);

}  // namespace vexal
