// Counts of the 3-rings (triangles) and 4-rings of a chosen kind through
// every line of a network, written as the line values.
#pragma once

namespace vexal {

class State;

// 3-ring kinds.
inline constexpr int kRings3Shortcuts = 1, kRings3Transitive = 2, kRings3Cyclic = 3,
                     kRings3All = 4, kRings3Undirected = 5;
// 4-ring kinds.
inline constexpr int kRings4Cyclic = 1, kRings4Diamond = 2, kRings4Genealogical = 3,
                     kRings4Transitive = 4, kRings4All = 5, kRings4Shortcuts = 6,
                     kRings4Undirected = 7;

// Net > Count > 3-Rings / 4-Rings on the current network (with `copy` on a
// copy, then current). The rings are sorted by neighbour first (they stay
// so) and every line's value becomes its count. False when the line kinds do
// not fit the kind (the message is shown; nothing changes) or the kind is
// unknown; true otherwise (report block and RINGS3 / RINGS4 line). Large
// networks are counted on `threads` threads (0: as many as suit the size),
// with the same result.
bool CountThreeRings(State& st, int kind, bool copy, int threads = 0);
bool CountFourRings(State& st, int kind, bool copy);

}  // namespace vexal
