// Operations > Petri > Complete (PETRIH): every firing sequence of a Petri
// net as a hierarchy of markings. Places are the vertices 1..m (m the
// current partition's dimension, whose values are the initial marking),
// transitions the vertices m+1..n.
#pragma once

#include <cstdint>

namespace vexal {

class State;

// The most nodes the tree may hold; beyond it the command stops with a
// message and makes nothing.
inline constexpr std::int64_t kPetriNodeBudget = 2000000;

// Expands to the maximum depth (0: no limit; then a branch whose marking
// already stands on its path is not expanded, since it would never end).
// False, after a message, when a line does not join a place and a
// transition, the partition does not fit, or the tree outgrows the budget.
bool ExecutePetriNetComplete(State& st, int maximumDepth, std::int64_t budget = kPetriNodeBudget);

}  // namespace vexal
