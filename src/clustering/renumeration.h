// R-enumeration (RENUM, RENUMW): an ordering of the vertices improved step
// by step so that linked vertices stand close together. Each step moves
// every vertex to the (degree-weighted) average position of itself and its
// neighbours and ranks the vertices by those averages, while the sum over
// the lines of the squared position differences falls.
#pragma once

namespace vexal {

class State;

// Works on the current network and permutation (its value for a vertex is
// the vertex's position) in the caller's report block; the lines are walked
// in State::LineDirectionMode. Makes a new current permutation holding the
// positions of the last step run: the one that failed to lower the
// criterion, unless the maximum number of steps came first. False, after a
// message, when network and permutation differ in size or the permutation
// is not one.
bool REnumerationPermutation(State& st, int maximumSteps, bool weighted);

}  // namespace vexal
