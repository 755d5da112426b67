// Islands: connected sets of vertices, of a size within given limits, that
// stand strictly higher than their surroundings, by line values or by the
// values of a vector. A simple island has one peak besides.
#pragma once

#include <cstdint>

namespace vexal {

class State;

// What becomes of the lines of the network after line islands.
enum IslandNetworkMode : int { kIslandsInPlace = 0, kIslandsNewNetwork = 1, kIslandsNoNetwork = 2 };

// Net > Partitions > Islands > Line Weights [Simple]: a new current partition
// of island numbers (0 outside every island) and a new current vector of
// island heights (the value of the line that completed the island). With
// mode 0 or 1 the lines outside the islands or below their heights are
// removed, in place or in a copy made current. Result slot 1 and the
// ISLANDSLW line. Returns the number of islands; -1 (nothing made, after a
// message) when there is no network with lines or the limits do not fit.
int LineWeightIslands(State& st, int minimum, int maximum, bool simple, int mode);

// Operations > Vector > Islands > Vertex Weights [Simple]: by the values of
// the current vector; a new current partition, slot 1 and the ISLANDSVW line.
// Returns the number of islands; -1 (nothing made, after a message) without
// a network and vector of equal size or when the limits do not fit.
int VertexWeightIslands(State& st, int minimum, int maximum, bool simple);

}  // namespace vexal
