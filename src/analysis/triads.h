// The triadic census of a network (the 16 types of three vertices under
// directed lines, against the counts expected at the same density) and the
// brokerage roles of its vertices between the groups of a partition. One
// enumeration serves both: every linked pair with the union of its
// neighbourhoods, so triads without lines are never visited.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vexal {

class State;
struct net1;

// The counts of the 16 types (index 0: type 1, "003") of the network as the
// census counts them: loops ignored, parallel lines merged, an edge an arc
// both ways. With `groups` (1-based, n + 1 elements) also the brokerage
// roles into roles[0..4][1..n] (Coordinators, Itinerant brokers,
// Representatives, Gatekeepers, Liaisons). The 003 count is exact.
std::array<std::uint64_t, 16> CountTriads(const net1& net, const std::vector<std::int32_t>* groups,
                                          std::array<std::vector<std::int32_t>, 5>* roles);

// Info > Network > Triadic Census (brokerage false) and Operations >
// Brokerage Roles (brokerage true) on the current network. The census asks
// "Report with models?" when `ask` is set (the answer replaces `models`),
// reports its table, makes the two vectors of counts and expected counts and
// logs TRIADS; the brokerage takes the current partition as the groups and
// makes five partitions (BROKERAGE). False when nothing was made: no
// network, or for the brokerage no partition of the network's size.
bool ComputeTriadsOrBrokerage(State& st, bool brokerage, bool ask, bool models);

}  // namespace vexal
