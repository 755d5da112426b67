// The incremental criterion against the full one: random models (every type,
// random weights, penalties and priorities, both error kinds, constraints),
// random matrices and long random sequences of moves, swaps and undos; after
// every step both give the same total to the last bit and the same chosen
// type and count in every block.
#include <gtest/gtest.h>

#include "blockmodel/block_evaluation.h"
#include "blockmodel_fixture.h"

namespace vexal {
namespace {

// Owns everything that the setup handed to an evaluator points at, so it has to stay alive as long
// as the evaluators built from it. One instance serves both evaluators of a round, which leaves
// the incremental flag as their only difference.
struct RandomSetup {
  BlockModelTable model;
  BlockTypeParameters types;
  BlockErrorRules rules;
  std::vector<BlockConstraint> constraints;

  // In 2-mode the caller passes rows plus columns as n and row plus column clusters as k, since
  // constraints number both modes in one sequence.
  RandomSetup(std::mt19937& rng, int typeCount, bool twoMode, int n, int k)
      : types(typeCount) {
    for (int a = 1; a <= kMaxBlockClusters; ++a)
      for (int b = 1; b <= kMaxBlockClusters; ++b) {
        // Keeps the 13 low bits, one per type t at 1u << t. A draw of 0 allows no type at all in
        // that block.
        model.Allowed(a, b) = static_cast<BlockTypeSet>(rng() & 0x1FFF);
        model.Penalty(a, b) = 1 + static_cast<int>(rng() % 5);
      }
    // Weights run from 0.1 to 3.0 in tenths. Most of these have no exact binary form, so totals
    // summed in another order could differ in the last bit.
    for (int t = 0; t < typeCount; ++t) types.weight[t] = 0.1 * static_cast<double>(1 + rng() % 30);
    // Exchanging keeps the priorities a permutation; drawing them independently could give two
    // types the same one.
    for (int i = 0; i < 6; ++i)
      types.ExchangePriority(static_cast<int>(rng() % typeCount), 1 + static_cast<int>(rng() % typeCount));
    rules.errorKind = 1 + static_cast<int>(rng() % 2);
    rules.minSize = 1 + static_cast<int>(rng() % 3);
    rules.diagonalDensity = 0.3;
    rules.density = 0.45;
    rules.twoMode = twoMode;
    // The short circuit means a 1-mode setup draws no number here.
    rules.ignoreDiagonal = twoMode && rng() % 2 == 0;
    for (int i = 0; i < 6; ++i) {
      BlockConstraint c;
      c.kind = 1 + static_cast<int>(rng() % 6);
      c.penalty = 1 + static_cast<int>(rng() % 9);
      const bool size = c.kind >= 5;
      // For kinds 5 and 6 this is a size limit from 0 to 5, otherwise a vertex.
      c.first = size ? static_cast<int>(rng() % 6) : 1 + static_cast<int>(rng() % n);
      // Clusters are drawn up to 2 * k, so with k = 3 a constraint may name cluster 5, which the
      // partition lacks. Kinds 3 and 4 take a second vertex here, possibly the same as the first.
      c.second = size || c.kind <= 2 ? 1 + static_cast<int>(rng() % (2 * k)) : 1 + static_cast<int>(rng() % n);
      constraints.push_back(c);
    }
  }
  BlockCriterionSetup Setup(bool incremental) {
    return {&model, &types, &rules, &constraints, incremental};
  }
};

TEST(BlockEvaluation, OneModeIncrementalEqualsFull) {
  std::mt19937 rng(7);
  for (int round = 0; round < 12; ++round) {
    const int n = 4 + static_cast<int>(rng() % 14);
    // Keeps k between 2 and the smaller of n and 7: n = 4 gives rng() % 3, so k is 2 to 4.
    const int k = 2 + static_cast<int>(rng() % std::min(n - 1, 6));
    const BinaryMatrix m = bmtest::RandomMatrix(rng, n, n, 0.1 + 0.1 * static_cast<double>(rng() % 7));
    RandomSetup setup(rng, kOneModeBlockTypes, false, n, k);
    OneModeBlockEvaluator inc(m, setup.Setup(true)), full(m, setup.Setup(false));
    const std::vector<int> cl = bmtest::RandomPartition(rng, n, k);
    inc.SetPartition(cl, k);
    full.SetPartition(cl, k);
    ASSERT_EQ(inc.Criterion(), full.Criterion());
    for (int step = 0; step < 300; ++step) {
      const int op = static_cast<int>(rng() % 3);
      const int u = 1 + static_cast<int>(rng() % n), w = 1 + static_cast<int>(rng() % n);
      const int t = 1 + static_cast<int>(rng() % k);
      double a = 0, b = 0;
      // A move to the vertex's own cluster, a swap within one cluster and op 2 all end in the
      // continue below, so fewer than 300 steps may change anything.
      if (op == 0 && inc.Cluster()[u] != t) {
        a = inc.Move(u, t);
        b = full.Move(u, t);
      } else if (op == 1 && inc.Cluster()[u] != inc.Cluster()[w]) {
        a = inc.Swap(u, w);
        b = full.Swap(u, w);
      } else {
        continue;
      }
      ASSERT_EQ(a, b) << "round " << round << " step " << step;
      // Undoing only about half the changes makes later steps start from both kept and restored
      // states.
      if (rng() % 2 == 0) {
        inc.Undo();
        full.Undo();
        ASSERT_EQ(inc.Criterion(), full.Criterion());
      }
      ASSERT_EQ(inc.Cluster(), full.Cluster());
      // Equal totals could hide block differences that cancel out, so each block is compared too.
      for (int x = 1; x <= k; ++x)
        for (int y = 1; y <= k; ++y) {
          ASSERT_EQ(inc.Stats(x, y), full.Stats(x, y)) << x << "," << y;
          ASSERT_EQ(inc.Choice(x, y), full.Choice(x, y)) << x << "," << y;
        }
    }
  }
}

TEST(BlockEvaluation, TwoModeIncrementalEqualsFull) {
  std::mt19937 rng(11);
  for (int round = 0; round < 12; ++round) {
    const int f = 3 + static_cast<int>(rng() % 10), s = 3 + static_cast<int>(rng() % 10);
    // With f = 3 this gives kr of 2 or 3, never more clusters than rows.
    const int kr = 2 + static_cast<int>(rng() % (f - 1)), kc = 2 + static_cast<int>(rng() % (s - 1));
    const BinaryMatrix m = bmtest::RandomMatrix(rng, f, s, 0.1 + 0.1 * static_cast<double>(rng() % 7));
    RandomSetup setup(rng, kTwoModeBlockTypes, true, f + s, kr + kc);
    TwoModeBlockEvaluator inc(m, setup.Setup(true)), full(m, setup.Setup(false));
    const std::vector<int> rows = bmtest::RandomPartition(rng, f, kr);
    const std::vector<int> cols = bmtest::RandomPartition(rng, s, kc);
    inc.SetPartition(rows, kr, cols, kc);
    full.SetPartition(rows, kr, cols, kc);
    ASSERT_EQ(inc.Criterion(), full.Criterion());
    for (int step = 0; step < 300; ++step) {
      const bool row = rng() % 2 == 0;
      const int count = row ? f : s, k = row ? kr : kc;
      // Reading the partition from inc alone is enough, because the checks ending each step hold
      // full to the same one.
      const std::vector<int>& cl = row ? inc.RowCluster() : inc.ColumnCluster();
      const int u = 1 + static_cast<int>(rng() % count), w = 1 + static_cast<int>(rng() % count);
      const int t = 1 + static_cast<int>(rng() % k);
      double a = 0, b = 0;
      // Unlike in the 1-mode test, a move that would change nothing falls through to the swap, and
      // the step is skipped only if u and w also share a cluster.
      if (rng() % 2 == 0 && cl[u] != t) {
        a = row ? inc.MoveRow(u, t) : inc.MoveColumn(u, t);
        b = row ? full.MoveRow(u, t) : full.MoveColumn(u, t);
      } else if (cl[u] != cl[w]) {
        a = row ? inc.SwapRows(u, w) : inc.SwapColumns(u, w);
        b = row ? full.SwapRows(u, w) : full.SwapColumns(u, w);
      } else {
        continue;
      }
      ASSERT_EQ(a, b) << "round " << round << " step " << step;
      if (rng() % 2 == 0) {
        inc.Undo();
        full.Undo();
        ASSERT_EQ(inc.Criterion(), full.Criterion());
      }
      ASSERT_EQ(inc.RowCluster(), full.RowCluster());
      ASSERT_EQ(inc.ColumnCluster(), full.ColumnCluster());
      // Blocks pair a row cluster with a column cluster, so the table is kr by kc and need not be
      // square.
      for (int x = 1; x <= kr; ++x)
        for (int y = 1; y <= kc; ++y) {
          ASSERT_EQ(inc.Stats(x, y), full.Stats(x, y)) << x << "," << y;
          ASSERT_EQ(inc.Choice(x, y), full.Choice(x, y)) << x << "," << y;
        }
    }
  }
}

}  // namespace
}  // namespace vexal
