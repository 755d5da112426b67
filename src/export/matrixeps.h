// The adjacency matrix of the current network as an EPS picture: one cell
// per ordered pair of vertices, grey for positive line values (black for the
// largest), red for negative ones, green (or white) marks for zero values;
// vertex labels or numbers along the rows and the columns, in vertex order or
// in the order of the current permutation, label colours and separator lines
// from the current partition. In a 2-mode network the rows are the first
// mode, the columns the second. Not recorded in the session log.
#pragma once

#include <cstdint>
#include <string>

namespace vexal {

class State;

struct MatrixEpsOptions {
  int labelMode = 1;  // 1 labels, 2 numbers
  bool permuted = false;  // rows and columns in the order of the current permutation
  bool onlyBlackBorders = false;
  bool differentShapes = false;  // diamonds for negative values, circles for 0
  bool labelsTopRight = false;
  bool greyScale = false;
  bool thickLines = false;
  bool largeShapes = false;
  bool partitionColours = false;  // label colours from the current partition
};

// Writes the picture (".eps" added when the name has no three-letter
// extension); false after a warning when the file cannot be written or the
// network (or the permutation of a permuted picture) does not fit. A permuted
// picture asks whether to draw separator lines when the current partition
// fits the permutation.
bool ExportMatrixEps(State& st, const std::string& fileName, const MatrixEpsOptions& o);

// The clusters of the current partition against each other: the sums of the
// line values between clusters and their densities (structural or delta)
// reported, the densities drawn. One row cluster and one column cluster can
// be opened up: their vertices then stand one by one where the cluster would.
struct PartitionMatrixOptions {
  int labelMode = 1;  // 1 labels, 2 numbers
  std::int32_t rowCluster = 0, columnCluster = 0;
  bool delta = false;  // delta densities instead of structural ones
  bool onlyBlackBorders = false;
  bool labelsTopRight = false;
  bool greyScale = false;
  bool thickLines = false;
};
// The most cells the picture is made of (the sums are held in memory).
inline constexpr std::int64_t kMaxPartitionMatrixCells = 4000000;
// False after a warning when the partition does not fit the network, the
// matrix would have more than kMaxPartitionMatrixCells cells, a 2-mode
// network's partition does not number the first mode's clusters below the
// second mode's, or the file cannot be written (the report is then made).
bool ExportPartitionMatrixEps(State& st, const std::string& fileName, const PartitionMatrixOptions& o);

}  // namespace vexal
