// Agglomerative hierarchical clustering of the vertices of a dissimilarity
// network by the Lance-Williams family of methods, with its dendrogram as an
// EPS picture, a hierarchy holding the tree and a permutation of the leaves
// in the dendrogram's top-to-bottom order (HIERCL).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexal {

class State;

enum ClusteringMethod : int {
  kGeneralMethod = 1,
  kMinimumMethod = 2,
  kMaximumMethod = 3,
  kAverageMethod = 4,
  kWardMethod = 5,
  kWardSquaredMethod = 6,
};

// Labels of clusters made by merges start here; vertices lie below.
inline constexpr std::int32_t kMergeLabelBase = 100000;

// The four coefficients of the update
//   d(E+F, K) = a1 d(E,K) + a2 d(F,K) + b d(E,F) + g |d(E,K) - d(F,K)|.
struct LanceWilliams {
  double a1 = 0, a2 = 0, b = 0, g = 0;
};

// Merge j (0-based here, j + 1 in labels): the larger part first (the one
// found first on equal sizes), then the other, and the height.
struct ClusterMerge {
  std::int32_t first = 0, second = 0;
  double height = 0;
};

// The cell of the pair (i, j), 1-based, in a store of n(n+1)/2 reals holding
// the upper triangle with the diagonal (i and j in either order).
inline std::int64_t TriangularIndex(std::int64_t i, std::int64_t j, std::int64_t n) {
  if (i > j) std::swap(i, j);
  return j + ((2 * n - i) * (i - 1)) / 2;
}

// The merge loop on the store (index TriangularIndex - 1), which it
// overwrites; it keeps the mirrored values in n(n-1)/2 reals more
// (std::bad_alloc when those do not fit). Comparisons are strict, so among equal
// dissimilarities the first met wins, in the order of the active clusters
// (the newest merged clusters first, then the untouched vertices in
// increasing order). For
// General the coefficients are used as given, for the others only those the
// method does not set itself. Ward^2 expects the store already squared.
std::vector<ClusterMerge> AgglomerateClusters(std::vector<double>& store, int n, int method,
                                              const LanceWilliams& given);

// The coefficients as the command settles them: General with all four
// (nearly) 0 becomes 0.625, 0.625, -0.25, 0; the other methods keep only
// what they take from the caller.
LanceWilliams SettleCoefficients(int method, LanceWilliams given);

// "General 0.63 0.63 -0.25 0.00", "Minimum", ..., "Ward^2".
std::string ClusteringMethodText(int method, const LanceWilliams& c);

// The command: clusters the current network read as dissimilarities,
// writes the dendrogram (kind 1 with labels, 2 with vertex numbers) to the
// file (".eps" appended when the name has no three-letter extension), makes
// the permutation and the hierarchy (both current) and logs the HIERCL line.
// False, after a message, when nothing could be made: no network, fewer
// than 2 or too many vertices, a store that does not fit in memory, a
// method outside 1..6 or a picture that cannot be written.
bool HierarchicalClustering(State& st, int method, const std::string& fileName, int kind,
                            LanceWilliams given);

}  // namespace vexal
