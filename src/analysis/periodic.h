// Periodic classes of the strong components of the current network.
#pragma once

namespace vexal {

class State;

// Net > Components > Strong-Periodic: every strong component of at least
// `minimum` vertices is split into its periodic classes (the period is the
// greatest common divisor of the lengths of its cycles; following an arc
// inside the component moves a vertex to the next class, cyclically). The
// classes of a component are numbered from its root on, components in the
// order the search completes them; smaller components get 0. A new current
// partition, result slot 1 and the COMPPER line. Returns the number of
// classes; -1 (nothing made) without a current network.
int ComputePeriodicComponents(State& st, int minimum);

}  // namespace vexal
