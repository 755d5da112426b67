// The criterion of a partition of a 0/1 matrix: the block errors of every
// pair of clusters plus the constraint penalties, kept up to date while the
// optimisation moves single vertices and swaps two.
//
// Incremental mode keeps, per vertex and cluster, the number of ones towards
// the cluster (and away from it), and per block its ones and histograms of
// its row and column sums; a move then updates them in time proportional to
// the vertex's degree and the number of clusters, and only the blocks of the
// two clusters concerned are evaluated again. The block errors are still
// added in one fixed order (1-mode: pairs A <= B ascending; 2-mode: rows,
// then columns), then the constraints in list order, so that every total is
// bit for bit the one a full evaluation gives and every strict comparison of
// the optimisation comes out the same. Full mode recomputes every block from
// the matrix after each change: the reference that tests compare with.
#pragma once

#include <cstdint>
#include <vector>

#include "blockmodel/block_constraints.h"
#include "blockmodel/block_types.h"

namespace vexal {

// What the criterion is computed from; the evaluators only read it.
struct BlockCriterionSetup {
  const BlockModelTable* model = nullptr;
  const BlockTypeParameters* types = nullptr;
  const BlockErrorRules* rules = nullptr;
  const std::vector<BlockConstraint>* constraints = nullptr;
  bool incremental = true;
};

// A row-major 0/1 matrix.
struct BinaryMatrix {
  int rows = 0, columns = 0;
  std::vector<std::uint8_t> cells;
  std::uint8_t At(int r, int c) const {  // 1-based
    return cells[static_cast<std::size_t>(r - 1) * columns + (c - 1)];
  }
  bool operator==(const BinaryMatrix&) const = default;
};

class OneModeBlockEvaluator {
 public:
  OneModeBlockEvaluator(const BinaryMatrix& matrix, BlockCriterionSetup setup);

  // A partition of the vertices 1..n (element 0 unused) into clusters 1..k
  // (k at most 20; classes may be empty).
  void SetPartition(const std::vector<int>& cluster, int k);
  double Criterion() const { return total_; }

  // Moves vertex v to cluster `target`, or swaps the clusters of u and w,
  // and returns the new criterion. Undo restores the state before the last
  // move or swap exactly.
  double Move(int v, int target);
  double Swap(int u, int w);
  void Undo();

  int Clusters() const { return k_; }
  const std::vector<int>& Cluster() const { return cl_; }  // by vertex, 1-based
  const std::vector<int>& Sizes() const { return size_; }  // by cluster 1..20
  // The statistics and the chosen type of block (a, b), 1-based.
  BlockStats Stats(int a, int b) const;
  const BlockChoice& Choice(int a, int b) const {
    return choice_[static_cast<std::size_t>(a - 1) * k_ + (b - 1)];
  }

 private:
  void Build();
  void ScanAll();
  BlockStats ScanStats(int a, int b) const;
  void Remove(int x, int c);
  void Insert(int x, int t);
  void RowInc(int block, int s);
  void RowDec(int block, int s);
  void ColInc(int block, int s);
  void ColDec(int block, int s);
  void EvaluatePair(int a, int b);
  void EvaluateClusters(int c, int t);  // pairs touching c or t, 0-based
  void EvaluateAll();
  void Sum();

  const BinaryMatrix& m_;
  BlockCriterionSetup setup_;
  int n_ = 0, k_ = 0;
  std::vector<std::vector<int>> outAdj_, inAdj_, asymAdj_;  // 0-based, without the vertex itself
  std::vector<std::uint8_t> loop_;
  std::vector<int> cl_, size_;
  // Incremental state (0-based vertices and clusters).
  std::vector<int> out_, in_, asy_;       // n x k
  std::vector<std::int64_t> st_, fc_;     // k x k
  std::vector<int> loops_;                // k
  std::vector<int> hr_, hc_;              // k x k x (n + 1)
  std::vector<int> mr_, mc_;              // k x k
  std::vector<BlockStats> scanned_;       // full mode: k x k
  // Results.
  std::vector<BlockChoice> choice_;  // k x k
  std::vector<double> pairError_;    // k x k, used for a <= b
  double total_ = 0;
  // The last change, for Undo.
  struct SavedPair {
    int a, b;
    double error;
    BlockChoice ab, ba;
  };
  struct Change {
    int v = 0, from = 0, w = 0, wFrom = 0;  // w = 0: a move
    double total = 0;
    std::vector<SavedPair> pairs;
  } last_;
  std::vector<std::uint8_t> pairMark_;
};

class TwoModeBlockEvaluator {
 public:
  TwoModeBlockEvaluator(const BinaryMatrix& matrix, BlockCriterionSetup setup);

  // Row clusters of rows 1..F into 1..kr, column clusters of columns 1..S
  // into 1..kc (element 0 unused).
  void SetPartition(const std::vector<int>& rowCluster, int kr, const std::vector<int>& colCluster,
                    int kc);
  double Criterion() const { return total_; }

  double MoveRow(int i, int target);
  double MoveColumn(int j, int target);
  double SwapRows(int u, int w);
  double SwapColumns(int u, int w);
  void Undo();

  int RowClusters() const { return kr_; }
  int ColumnClusters() const { return kc_; }
  const std::vector<int>& RowCluster() const { return rcl_; }
  const std::vector<int>& ColumnCluster() const { return ccl_; }
  const std::vector<int>& RowSizes() const { return rsize_; }
  const std::vector<int>& ColumnSizes() const { return csize_; }
  BlockStats Stats(int a, int b) const;
  const BlockChoice& Choice(int a, int b) const {
    return choice_[static_cast<std::size_t>(a - 1) * kc_ + (b - 1)];
  }

 private:
  void Build();
  BlockStats ScanStats(int a, int b) const;
  void MoveRowCounts(int i, int c, int t);  // 0-based
  void MoveColumnCounts(int j, int c, int t);
  void HistInc(std::vector<int>& h, std::vector<int>& mx, int stride, int block, int s);
  void HistDec(std::vector<int>& h, std::vector<int>& mx, int stride, int block, int s);
  void EvaluateBlock(int a, int b);
  void EvaluateRows(int c, int t);
  void EvaluateColumns(int c, int t);
  void EvaluateAll();
  void Sum();
  double Finish(bool rowsChanged, int c, int t);

  const BinaryMatrix& m_;
  BlockCriterionSetup setup_;
  int f_ = 0, s_ = 0, kr_ = 0, kc_ = 0;
  std::vector<std::vector<int>> rowAdj_, colAdj_;  // 0-based
  std::vector<int> rcl_, ccl_, rsize_, csize_;
  std::vector<int> rowOut_, colIn_;  // F x kc, S x kr
  std::vector<std::int64_t> st_;     // kr x kc
  std::vector<int> d1_, d0_;         // kr x kc
  std::vector<int> hr_, hc_;         // kr x kc x (S + 1), kr x kc x (F + 1)
  std::vector<int> mr_, mc_;
  std::vector<BlockStats> scanned_;
  std::vector<BlockChoice> choice_;
  double total_ = 0;
  struct Change {
    bool row = true;
    int v = 0, from = 0, w = 0, wFrom = 0;
    double total = 0;
    std::vector<std::pair<int, BlockChoice>> blocks;
  } last_;
};

}  // namespace vexal
