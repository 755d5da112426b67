// Dense matrices of a network: its line values, and for every ordered pair of
// vertices the length of a shortest path (in lines) and the number of such
// paths (geodesics).
#pragma once

#include <cstdint>
#include <vector>

#include "core/store.h"

namespace vexal {

class State;

// The line values of the network as an n-by-n matrix, row by row, 1-based:
// the cell of row u and column v (both 1..n) is matrix[MatrixIndex(u, v, n)],
// that is matrix[(u - 1) * n + v]; element 0 is unused, so the matrix has
// n * n + 1 elements (resized here). Every cell starts at 0 and each line adds
// its value: an arc to (tail, head), an edge to (i, j) and to (j, i). Multiple
// lines add up; an edge loop adds its value twice to its diagonal cell, an
// arc loop once. The travelling salesman tour takes its distances from it.
void DenseValueMatrix(const net1& net, std::vector<double>& matrix);

// The geodesics of a network: a pair (u, v) is joined when the values of the
// lines from u to v (as DenseValueMatrix sums them) do not add up to 0;
// lengths count joined pairs, not values. For u != v the length of row u,
// column v is that of a shortest path from u to v and its count the number
// of shortest paths; on the diagonal they are those of the shortest closed
// walks through u (1 and 1 for a loop). Unreached cells have the length
// 999999999 and the count 0.
//
// Counts never wrap: a count that does not fit 64 bits is held at the
// largest 64-bit number (Saturated() tells), and Inexact() tells whether a
// count is above 2^53, the largest whole number that a line value holds
// exactly.
class GeodesicSearch {
 public:
  explicit GeodesicSearch(const net1& net);
  int n() const { return n_; }

  // Rows first..last (sources, 1-based) of both matrices: cell (u, v) goes to
  // length[(u - first) * n + v - 1] and count[...] likewise. The rows are
  // computed on up to `threads` threads (0: one per core).
  void Rows(int first, int last, int threads, std::int32_t* length, std::uint64_t* count);

  bool Saturated() const { return saturated_; }
  bool Inexact() const { return inexact_; }

 private:
  int n_ = 0;
  std::vector<std::size_t> outStart_, inStart_;
  std::vector<std::int32_t> out_, in_;
  bool saturated_ = false, inexact_ = false;
};

// Net > Paths between 2 vertices > Geodesics Matrices*: the two matrices of
// the current network as two new networks of n * n and of (count > 0) arcs,
// "Shortest Path Length Matrix" and "Geodesics Count Matrix"; the second is
// current. False without a current network.
bool ComputeGeodesicsMatrices(State& st, int threads = 0);

// The largest network the menu command accepts, and its message.
inline constexpr int kGeodesicsLimit = 5000;
extern const char* const kGeodesicsLimitMessage;

}  // namespace vexal
