// The travelling salesman tour: a short closed tour through all vertices of
// the current network, by local search with exchanges of three links from
// the current permutation and from random restarts.
#pragma once

#include <cstdint>

namespace vexal {

class State;

struct TspOptions {
  std::int64_t repetitions = 1;   // local searches; each after the first from a shuffled tour
  std::int64_t diagonal = 10000;  // put on the diagonal where it is 0
  std::int64_t additional = 0;    // vertices joined to every vertex by lineValue
  std::int64_t lineValue = 10000;
  std::int64_t zeroValue = 0;     // put off the diagonal where it is 0
};

// Distances are the line values (summed over multiple lines, the larger of
// the two directions between two vertices). The best tour found, without the
// additional vertices, becomes a new current permutation; the command
// reports its parameters, the starting cost, each improvement and the
// minimum, and writes the TSP line. False, with nothing made, without a
// network and a permutation of its size, with fewer than one repetition or
// a negative number of additional vertices, or when the matrix of distances does not fit in
// memory (the message names its size).
bool ComputeTravellingSalesmanTour(State& st, const TspOptions& options);

}  // namespace vexal
