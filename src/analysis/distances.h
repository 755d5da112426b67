// Distances counted in lines: the k-neighbours of a vertex (or of every
// member of a cluster), the diameter of a network and the distribution of
// the distances between its vertices.
//
// The searches are breadth first. Where a result names one vertex among
// equally far ones (the ends of the diameter, the most distant pair) it is the
// one the search takes last, which follows the ring order of the lines.
#pragma once

#include <cstdint>

namespace vexal {

class State;

// The vertices within b steps of `start` (b <= 0: no limit) in the direction
// of LineDirectionMode (0 against the arcs, 1 along them, 2 both ways) as a
// new current partition: the distance of every vertex reached, 999999998
// elsewhere. With start <= 0, the same from every member of the current
// cluster that is a vertex of the network, one partition per member, or one
// vector per member with `asVectors`. Opens no report block of its own.
// False when nothing was made (no network, a start outside the network, no
// cluster or no member that is a vertex).
bool KNeighbours(State& st, int start, int b, bool asVectors);

// Net > k-Neighbours > Input, Output, All for one vertex: asks the vertex
// (starting from `vertex`, which takes the answer) and the maximal distance,
// and runs KNeighbours in the report block "k-Neighbours". True when it ran.
bool KNeighboursDialog(State& st, std::int32_t& vertex);

// Net > Paths between 2 vertices > Diameter: the longest shortest path of
// the current network along the arcs (edges both ways), in its own report
// block; result slot 1 holds it. Above LargeNetworkLimit vertices it first
// asks whether to cancel. False when cancelled or without a network.
bool NetworkDiameter(State& st, int threads = 0);

// Net > Paths between 2 vertices > Distribution of Distances: for every
// distance d the number of ordered pairs at distance d, from all vertices or
// from the members of the current cluster, as a new current vector of the
// largest distance's dimension; the report gives the unreachable pairs, the
// average distance and the most distant pair. Result slot 1 holds the
// average, slot 2 the largest distance. When no vertex reaches another the
// report says so and no vector is made (false).
bool DistanceDistribution(State& st, bool fromCluster, int threads = 0);

}  // namespace vexal
