// How closely the neighbours of a vertex are tied: the clustering
// coefficients CC1 and CC2, and the constraint measures of structural holes.
#pragma once

#include <cstdint>
#include <vector>

namespace vexal {

class State;
struct net1;

// The number of lines among the neighbours of every vertex (twoStep false)
// or among its 2-neighbourhood (twoStep true), v itself left out; an arc
// counts 1, an edge 2, loops nothing. Element 0 unused. For networks without
// multiple lines (HasMultipleLines); all 0 otherwise.
std::vector<std::int64_t> CountLinesAmongNeighbours(const net1& net, bool twoStep,
                                                    State* progress = nullptr);

// True when some vertex reaches another one by two of its output lines (an
// edge and an arc between the same two vertices included; two opposite arcs
// are no multiple line).
bool HasMultipleLines(const net1& net);

// Net > Vector > Clustering Coefficients > CC1 (second false) and CC2:
// a partition of the line counts and the vectors CC and CC' (made last), in
// their own report block. False, with the multiple-lines message and nothing
// made, when the network has multiple lines (or without a network).
bool ComputeClusteringCoefficients(State& st, bool second);

// Net > Vector > Structural Holes: the network of proportional tie strengths,
// the network of dyadic constraints (current afterwards) and the vector of
// aggregate constraints (current). All lines between two vertices, of any
// kind, direction and relation, make one tie; loops none. A vertex without
// ties of nonzero total value gets the aggregate constraint 1. False without
// a network. The merging of multiple lines and the removal of loops write
// their own report blocks ("Removing multiple lines", "Removing loops")
// before the block of the measures.
bool StructuralHoles(State& st);

}  // namespace vexal
