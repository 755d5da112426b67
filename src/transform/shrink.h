// Shrinking: every class of a partition (or every close or cut cluster of a
// hierarchy) of the current network becomes one vertex, and the lines
// between the classes become lines between those vertices, by the option
// "Type of Connection" (Options dialog; `ShrinkConnectionType`):
//   0 (minimum number of links): lines merged per pair of new vertices,
//     relation, kind and direction (values summed, lines counted), merged
//     lines of fewer source lines than the threshold dropped;
//   1..10 (Null, Complete, Row-Dominant, Col-Dominant, Row-Regular,
//     Col-Regular, Regular, Row-Functional, Col-Functional, Degree Density):
//     one arc from class X to class Y when the block of lines from X to Y has
//     the property of the type.
// One class may be left unshrunk: its vertices stay single vertices. The
// coordinates of a shrunk network can be given back to the full one.
//
// New vertices: the classes other than 0 in the order of their first vertex,
// then every unshrunk vertex alone in vertex order. The counts of the
// connection types are kept per vertex and class only where a line gives
// one (never a vertices-by-classes or classes-by-classes array), so that a
// million vertices in a hundred thousand classes shrink in linear space.
#pragma once

#include <cstdint>
#include <string>

namespace vexal {

class State;
struct net1;

// Class numbers of 999999998 and above are missing values, never classes.
inline constexpr std::int32_t kShrinkClassLimit = 999999998;

// The threshold of a shrinking: t >= 0 is the minimum count of type 0,
// t < 0 selects the connection type -t.
// SHR: shrinks the current network by the current partition (class d left
// unshrunk; x the density of type 10); with makePartition also the shrunk
// partition (new vertex -> its class). The new network is current. False,
// after a warning and with nothing made, when a class number (or d) is below
// 0 or from 999999998 on, or the partition does not match the network, or
// the result would not fit in memory.
bool ShrinkNetworkByPartition(State& st, int t, int d, double x, bool makePartition, bool log);
// SHRH: shrinks by the current hierarchy (the members of a close node form
// a class, of a cut node an invisible class, of a border node single
// invisible vertices). False as above, or after "Number in hierarchy to
// big!" when a member is no vertex of the network.
bool ShrinkNetworkByHierarchy(State& st, int t, double x);

// SHRCOORC (hierarchy false: the current partition with class d left
// unshrunk) and SHRCOORH: a copy of `full` whose every vertex takes the
// coordinates of its vertex in `shrunk`. False after a warning when the
// sizes, the partition or the hierarchy do not match.
bool CoordinatesFromShrunkNetwork(State& st, net1& shrunk, net1& full, bool byHierarchy, int d);

}  // namespace vexal
