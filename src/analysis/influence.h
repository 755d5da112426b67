// How far the vertices reach: the influence partition, which spreads the
// positive classes of a partition to the unclassified vertices, and the
// influence domains of all vertices.
#pragma once

namespace vexal {

class State;

// Operations > Expand Partition > Influence Partition: a new current
// partition in which every vertex of class 0 takes the class of the nearest
// vertex of positive class in the direction of LineDirectionMode (0 against
// the arcs, 1 along them, 2 both ways), the largest class among equally near
// ones. Vertices of other classes keep them and are not passed through;
// class-0 vertices that no such vertex reaches stay 0. The caller opens the
// report block. False without a network and a partition of its size.
bool InfluencePartition(State& st);

// Net > Partitions > Domain: for every vertex the size of its influence
// domain in the mode (0: the vertices that reach it, 1: those it reaches,
// 2: both ways) within maxDistance steps (<= 0: no limit), as a new
// partition, with two new vectors: the sizes divided by n - 1 and the
// average distance to the domain (the Options value for 0 / 0 when it is
// empty). In its own report block. False, with nothing made, without a
// network of at least two vertices.
bool ComputeInfluenceDomains(State& st, int mode, int maxDistance, int threads = 0);

}  // namespace vexal
