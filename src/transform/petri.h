// Random execution of a Petri net: the current network's first P vertices
// are places, the others transitions, and the current partition (dimension
// P) marks the places with tokens. Enabled transitions fire in random order
// until none is enabled or the user stops the run; the final marking becomes
// a new current partition.
#pragma once

namespace vexal {

class State;

// False, after a warning, when the partition does not fit the network or a
// line does not join a place and a transition.
bool ExecutePetriNetRandom(State& st);

}  // namespace vexal
