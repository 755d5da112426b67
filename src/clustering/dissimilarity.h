// Dissimilarities between vertices, stored as line values so that the
// hierarchical clustering can read them: from the neighbourhoods of the
// vertices of the current cluster (DISS, a new network on the cluster's
// vertices), from the neighbourhoods of the two ends of every line
// (DISSIMLINE), or from vectors over the two ends of every line (DISSVEC).
#pragma once

#include <cstdint>

namespace vexal {

class State;

// Measures: 1-4 neighbourhood measures d1-d4, 5 and 6 the corrected
// Euclidean and Manhattan dissimilarities of the value vectors, 7-10 the
// vector measures Euclidean, Manhattan, Canberra and (1-Cosine)/2.
enum DissimilarityMeasure : int {
  kD1 = 1, kD2, kD3, kD4, kD5, kD6,
  kEuclidean = 7, kManhattan, kCanberra, kCosine,
};

struct NeighbourhoodOptions {
  bool undirected = false;     // pairs u, v with v not before u; edges
  bool includeVertex = false;  // u belongs to its own neighbourhood (d1-d4)
  bool reportMatrix = false;
  bool normalize = false;      // d5, d6: value vectors divided by their sums
  int p = 1;                   // d5, d6: weight of the two corrected terms (0..2)
};

// DISS: the measure (1-6) between every pair of members of the current
// cluster in the current network (mode st.LineDirectionMode, All for d5 and
// d6), as a new current network on the members. False, after a message,
// when there is no network or cluster, or a member is not a vertex of it.
bool NeighbourhoodDissimilarities(State& st, int measure, const NeighbourhoodOptions& o);

// DISSIMLINE: every line of the current network (or of its copy with
// makeNew) gets the measure (1-6) of its two ends.
bool LineDissimilarities(State& st, int measure, const NeighbourhoodOptions& o, bool makeNew);

// True when every vector whose number the current cluster holds has the
// dimension of the current network (numbers of no vector are ignored).
bool ClusterVectorsFitNetwork(const State& st);

// DISSVEC: every line gets the measure (7-10) of its two ends over the
// vectors whose numbers the current cluster holds. False, after a message,
// when objects are missing or such a vector has another dimension.
bool VectorDissimilarities(State& st, int measure, bool makeNew);

}  // namespace vexal
