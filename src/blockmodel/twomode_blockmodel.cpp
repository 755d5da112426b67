// 2-mode generalized blockmodeling.
#include "blockmodel/twomode_blockmodel.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "core/bracket.h"
#include "core/reportfile.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

namespace {

constexpr const char* kTooManyTwoModeClusters = "At most 20 ROW and 20 COL clusters are allowed!";

}  // namespace

// Derives the class counts from the highest class numbers, not from how many distinct values
// occur. With firstModeCount 3 and classes 1 2 2 3 4, kr becomes 2 and kc becomes 2, because
// column classes 3 and 4 follow row class 2. On a false return kr and kc may hold partial values,
// so callers must not use them.
bool CheckTwoModePartition(State& st, const clu1& partition, int firstModeCount, int& kr, int& kc) {
  kr = kc = 0;
  for (int v = 1; v <= partition.dimen; ++v) {
    if (partition.p[v] == 0) {
      st.platform.ShowWarning("Value 0 in partition not allowed!");
      return false;
    }
    if (v <= firstModeCount) kr = std::max(kr, partition.p[v]);
  }
  // Row classes are range-checked before kr is used as the column offset, so the next loop
  // subtracts a value between 0 and kMaxBlockClusters.
  for (int v = 1; v <= firstModeCount; ++v)
    if (partition.p[v] < 0 || partition.p[v] > kMaxBlockClusters) {
      st.platform.ShowWarning(kTooManyTwoModeClusters);
      return false;
    }
  for (int v = firstModeCount + 1; v <= partition.dimen; ++v) {
    // The subtraction is done in 64 bits because a strongly negative class number minus kr could
    // overflow an int. Negative column classes then fall into the c < 1 case.
    const std::int64_t c = static_cast<std::int64_t>(partition.p[v]) - kr;
    // Column classes must come after the row classes: kr + 1 .. kr + kc.
    if (c < 1) {
      st.platform.ShowWarning("Partition is not compatible with selected 2-mode network!");
      return false;
    }
    if (c > kMaxBlockClusters) {
      st.platform.ShowWarning(kTooManyTwoModeClusters);
      return false;
    }
    kc = std::max(kc, static_cast<int>(c));
  }
  return true;
}

BlockErrorRules TwoModeBlockmodel::Rules(const State& st) const {
  BlockErrorRules r;
  r.errorKind = errorKind;
  r.averaging = averaging;
  r.minSize = st.options.BlockMinDomFunReg2M;
  r.density = st.options.BlockOutDensity2M;
  r.twoMode = true;
  r.ignoreDiagonal = ignoreDiagonal;
  return r;
}

namespace {

// One mode's random start: a start kind drawn at random, then shuffled.
void RandomModeStart(Random& random, int count, int k, std::vector<int>& cl) {
  const int kind = random.Below(3);
  for (int i = 1; i <= count; ++i) {
    switch (kind) {
      case 0: cl[i] = i % k + 1; break;
      case 1: cl[i] = i < k ? i : k; break;
      default: cl[i] = i <= k ? i : 1 + random.Below(k); break;
    }
  }
  // Swapping from the end down only permutes the values, so the class sizes set above are kept and
  // no class becomes empty.
  for (int i = count; i >= 2; --i) std::swap(cl[i], cl[1 + random.Below(i)]);
}

std::string ErrorText(double e) { return RealToStr(9, 3, e); }

// Moves of the rows (or columns) until as many tries in a row as units times
// clusters improve nothing.
void MovePhase(State& st, TwoModeBlockEvaluator& ev, bool rows, int count, int k, bool trace,
               double& best) {
  int counter = 0, unit = 0;
  do {
    unit = unit % count + 1;
    for (int target = 1; target <= k; ++target) {
      // The class is read again for each target, since an accepted move changes it while the same
      // unit is still being tried. A unit alone in its class stays there, as moving it would empty
      // the class.
      const int c = (rows ? ev.RowCluster() : ev.ColumnCluster())[unit];
      if (c == target || (rows ? ev.RowSizes() : ev.ColumnSizes())[c] <= 1) continue;
      const double e = rows ? ev.MoveRow(unit, target) : ev.MoveColumn(unit, target);
      if (e < best) {
        best = e;
        // Makes the counter hold the targets passed since this improvement once k is added below.
        // With count 4 and k 3, an improvement at target 2 gives -2 + 3 = 1, for target 3 alone;
        // the loop then stops at 12 or more. Skipped targets count as tries.
        counter = -target;
        if (trace)
          ReportLine(st, std::string(rows ? " Move row unit " : " Move col unit ") + IntToStr(unit) +
                             " from " + IntToStr(c) + " to " + IntToStr(target) +
                             "      error =" + ErrorText(best));
      } else {
        ev.Undo();
      }
    }
    counter += k;
  } while (counter < count * k);
}

// The first transposition of two rows (or columns) that improves.
bool TransposePhase(State& st, TwoModeBlockEvaluator& ev, bool rows, int count, bool trace,
                    double& best) {
  for (int u = 1; u < count; ++u)
    for (int w = u + 1; w <= count; ++w) {
      const std::vector<int>& cl = rows ? ev.RowCluster() : ev.ColumnCluster();
      // The class numbers are copied before the swap because the trace line reports where the
      // units came from.
      const int cu = cl[u], cw = cl[w];
      if (cu == cw) continue;
      const double e = rows ? ev.SwapRows(u, w) : ev.SwapColumns(u, w);
      if (e < best) {
        best = e;
        if (trace)
          ReportLine(st, std::string(rows ? " Transpose rows " : " Transpose cols ") + IntToStr(u) +
                             "/" + IntToStr(cu) + " and " + IntToStr(w) + "/" + IntToStr(cw) +
                             "      error =" + ErrorText(best));
        return true;
      }
      ev.Undo();
    }
  return false;
}

// Returns only after a full round in which neither moves nor swaps can lower the error further.
// Each successful swap restarts the moves, which may have new openings. The evaluator is left
// holding the partition whose error is returned, and Run reads it from there.
double Optimize(State& st, TwoModeBlockEvaluator& ev, int f, int s, bool trace) {
  double best = ev.Criterion();
  for (;;) {
    MovePhase(st, ev, true, f, ev.RowClusters(), trace, best);
    MovePhase(st, ev, false, s, ev.ColumnClusters(), trace, best);
    // Column transpositions only when no row transposition improves.
    if (TransposePhase(st, ev, true, f, trace, best)) continue;
    if (!TransposePhase(st, ev, false, s, trace, best)) return best;
  }
}

void ListClusters(BlockReport& report, const char* name, const std::vector<int>& cl, int k,
                  bool withSizes) {
  const std::vector<std::vector<int>> members = ClusterMembers(cl, k);
  for (int c = 1; c <= k; ++c) {
    report.Line(std::string(name) + IntToStr(c) +
                (withSizes ? " / " + IntToStr(static_cast<int>(members[c].size())) : std::string()));
    report.Members(members[c]);
  }
}

}  // namespace

bool TwoModeBlockmodel::Run(State& st, const BlockmodelRunRequest& rq) {
  // Cleared before any check, so a failed run leaves no results of an earlier one.
  results_.clear();
  net1* net = BlockmodelNetwork(st);
  if (net == nullptr) return false;
  const int n = net->dimen, f = net->dimen2, s = net->dimen - net->dimen2;
  if (f <= 0 || s <= 0) {
    st.platform.ShowWarning("Selected network is not a 2-Mode network!");
    return false;
  }
  // Requested counts matter only for random starts; with a given partition the check overwrites
  // both.
  int kr = rq.clusters, kc = rq.columnClusters;
  const clu1* given = nullptr;
  if (!rq.random) {
    given = BlockmodelGivenPartition(st, n);
    if (given == nullptr || !CheckTwoModePartition(st, *given, f, kr, kc)) return false;
  } else {
    if (f < 2 || s < 2) {
      st.platform.ShowWarning("Network with at least 2 vertices in each mode needed!");
      return false;
    }
    // The number of vertices also limits the clusters, since every cluster of a random start needs
    // a member.
    const int mostRows = std::min(kMaxBlockClusters, f), mostCols = std::min(kMaxBlockClusters, s);
    if (kr < 2 || kr > mostRows) {
      st.platform.ShowWarning("Number of ROW clusters must be between 2 and " + IntToStr(mostRows) + "!");
      return false;
    }
    if (kc < 2 || kc > mostCols) {
      st.platform.ShowWarning("Number of COL clusters must be between 2 and " + IntToStr(mostCols) + "!");
      return false;
    }
  }

  const BlockErrorRules rules = Rules(st);
  BlockReport report;
  if (!OpenBlockmodelReport(st, report, rq.modelName)) return false;
  const BinaryMatrix m = TwoModeMatrix(*net);
  std::vector<int> rowOrder(f + 1), colOrder(s + 1);
  std::iota(rowOrder.begin(), rowOrder.end(), 0);
  std::iota(colOrder.begin(), colOrder.end(), 0);
  if (!rq.shortReport) report.VertexMatrix("Matrix:", m, rowOrder, colOrder);
  if (!rq.restricted) {
    report.Parameters(types, rules, "Min. dom/fun/par size: ");
    report.Line("Density: " + RealToStr(8, 5, rules.density));
    report.Line("");
  }
  report.ModelDefinition(model, kr, kc);
  std::vector<std::string> texts;
  for (const BlockConstraint& c : constraints) texts.push_back(TwoModeConstraintText(c, f, kr));
  WriteConstraintLines(report, texts);

  BeginCommand(st, "2-Mode Blockmodeling");
  BlockmodelRepetitions repetitions(st, series, m, rq);
  TwoModeBlockEvaluator ev(m, {&model, &types, &rules, &constraints, incremental});
  // Asks the evaluator at each call, so the same function serves the initial matrices and, after
  // the partition is reset, the final ones.
  auto choice = [&](int a, int b) -> const BlockChoice& { return ev.Choice(a, b); };
  std::vector<int> rows(f + 1, 0), cols(s + 1, 0);
  while (repetitions.Next(kr)) {
    if (rq.random) {
      RandomModeStart(st.random, f, kr, rows);
      RandomModeStart(st.random, s, kc, cols);
    } else {
      for (int i = 1; i <= f; ++i) rows[i] = given->p[i];
      // The evaluator numbers column classes from 1, so the row offset is removed: with kr 2,
      // column class 3 becomes 1.
      for (int j = 1; j <= s; ++j) cols[j] = given->p[f + j] - kr;
      repetitions.UseSeries(kr);
    }
    if (!rq.shortReport) {
      report.Line("Initial partition: " + IntToStr(repetitions.Repetition()));
      ListClusters(report, "ROW-Cluster ", rows, kr, true);
      ListClusters(report, "COL-Cluster ", cols, kc, true);
    }
    if (!rq.random && !rq.shortReport)
      report.VertexMatrix("Matrix reordered according to initial partition:", m, ClusterOrder(rows, kr),
                          ClusterOrder(cols, kc));
    ev.SetPartition(rows, kr, cols, kc);
    if (!rq.random) WriteInitialMatrices(report, kr, kc, choice, ev.Criterion());
    BlockSolution sol;
    sol.repetition = repetitions.Repetition();
    sol.error = Optimize(st, ev, f, s, rq.trace);
    sol.rowClusters = kr;
    sol.columnClusters = kc;
    // Read after Optimize, when the evaluator holds the improved partition rather than the start.
    sol.rows = ev.RowCluster();
    sol.columns = ev.ColumnCluster();
    repetitions.Record(sol, ClusterSetsText(sol.rows, kr) + ClusterSetsText(sol.columns, kc));
  }
  EndCommand(st);

  if (!rq.shortReport)
    WriteTopTen(report, series, [](const BlockSolution& t) {
      return ClusterSetsText(t.rows, t.rowClusters) + ClusterSetsText(t.columns, t.columnClusters);
    });
  const std::string using_ = given != nullptr ? " using C" + IntToStr(given->oznaka_tabele) : "";
  results_ = MakeResultPartitions(
      st, series, n,
      [f, s](const BlockSolution& t) {
        std::vector<int> p(f + s + 1, 0);
        for (int i = 1; i <= f; ++i) p[i] = t.rows[i];
        // Puts back the row offset removed on input, giving one partition over both modes in the
        // numbering CheckTwoModePartition expects.
        for (int j = 1; j <= s; ++j) p[f + j] = t.rowClusters + t.columns[j];
        return p;
      },
      [&](int k) {
        return std::string(rq.random ? "" : "Optimized ") + "2-Mode BlockModel [" + rq.modelName +
               "] of N" + IntToStr(net->oznaka_tabele) + using_ + " [" + IntToStr(k) + "]";
      });
  const BlockSolution& best = series.top[0];
  const int kb = best.rowClusters, kcb = best.columnClusters;
  if (!rq.shortReport) {
    report.Line("");
    ListClusters(report, "ROW-Cluster ", best.rows, kb, false);
    ListClusters(report, "COL-Cluster ", best.columns, kcb, false);
    report.VertexMatrix("Reordered Matrix:", m, ClusterOrder(best.rows, kb), ClusterOrder(best.columns, kcb));
  }
  // The evaluator still holds the last repetition's partition, which need not be the best. It must
  // be set again before the choices, statistics and criterion are read for the final matrices.
  ev.SetPartition(best.rows, kb, best.columns, kcb);
  // A named std::function because its address is passed below; block values are written only when
  // averaging is 1.
  const std::function<double(int, int)> value = [&](int a, int b) {
    return BlockValue(ev.Choice(a, b).type, ev.Stats(a, b), rules);
  };
  WriteFinalMatrices(report, kb, kcb, choice, averaging == 1 ? &value : nullptr, ev.Criterion(),
                     results_.size());
  if (ignoreDiagonal) report.Line("Diagonal ignored.");
  FinishBlockmodelRun(st, report, "2-mode Blockmodeling using network: " + net->vsebina);
  return true;
}

}  // namespace vexal
