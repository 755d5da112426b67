// 1-mode generalized blockmodeling.
#include "blockmodel/onemode_blockmodel.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "core/bracket.h"
#include "core/reportfile.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

// The result serves as the number of clusters, so gaps count: classes 1, 3, 3 give 3 although
// cluster 2 is empty.
int CheckBlockmodelPartition(State& st, const clu1& partition) {
  int largest = 0;
  for (int v = 1; v <= partition.dimen; ++v) {
    const int c = partition.p[v];
    if (c == 0) {
      st.platform.ShowWarning("Value 0 in partition not allowed!");
      return 0;
    }
    // The model and the size tables hold 20 clusters.
    if (c < 0 || c > kMaxBlockClusters) {
      st.platform.ShowWarning("Classes of the partition must be between 1 and 20!");
      return 0;
    }
    largest = std::max(largest, c);
  }
  return largest;
}

// Built afresh from the options and the engine's own settings. Run calls it once, so one set of
// rules holds for the whole search and its report.
BlockErrorRules OneModeBlockmodel::Rules(const State& st) const {
  BlockErrorRules r;
  r.errorKind = errorKind;
  r.averaging = averaging;
  r.minSize = st.options.BlockMinDomFunReg1M;
  r.diagonalDensity = st.options.BlockDiaDensity1M;
  r.density = st.options.BlockOutDensity1M;
  r.twoMode = false;
  return r;
}

namespace {

// The start of repetition r: by r mod 3 one of three regular assignments,
// every cluster at least once, then shuffled.
void RandomStart(Random& random, int repetition, int n, int k, std::vector<int>& cl) {
  // With n = 5 and k = 3 the cases give 2 3 1 2 3, then 1 2 3 3 3, then 1 2 3 followed by two
  // random clusters. Filling every cluster needs k <= n, which Run checks before a random start.
  for (int i = 1; i <= n; ++i) {
    switch (repetition % 3) {
      case 0: cl[i] = i % k + 1; break;
      case 1: cl[i] = i < k ? i : k; break;
      default: cl[i] = i <= k ? i : 1 + random.Below(k); break;
    }
  }
  // A shuffle from the end: it changes which vertices share a cluster but not the cluster sizes
  // chosen above.
  for (int i = n; i >= 2; --i) std::swap(cl[i], cl[1 + random.Below(i)]);
}

std::string ErrorText(double e) { return RealToStr(9, 3, e); }

// Moves of single vertices until n * k tries in a row improve nothing, then
// the first transposition that improves; again from the moves after one,
// done when none improves. Only strict improvements are taken.
double Optimize(State& st, OneModeBlockEvaluator& ev, int n, int k, bool trace) {
  // From here on the evaluator's partition has the error `best` between trials, because a trial
  // that does not improve is undone at once. On return it therefore holds the solution itself.
  double best = ev.Criterion();
  for (;;) {
    int counter = 0, unit = 0;
    do {
      unit = unit % n + 1;
      for (int target = 1; target <= k; ++target) {
        // Read again for each target, since an accepted move has changed the unit's cluster.
        const int c = ev.Cluster()[unit];
        // The last member of a cluster stays, so no cluster that has members runs empty.
        if (c == target || ev.Sizes()[c] <= 1) continue;
        const double e = ev.Move(unit, target);
        if (e < best) {
          best = e;
          // Together with the += k below this counts the targets passed since the improvement.
          // With k = 3 and an improvement at target 2, -2 + 3 leaves 1, for target 3. Skipped
          // targets count too.
          counter = -target;
          if (trace)
            ReportLine(st, " Move unit " + IntToStr(unit) + " from " + IntToStr(c) + " to " +
                               IntToStr(target) + "      error =" + ErrorText(best));
        } else {
          ev.Undo();
        }
      }
      counter += k;
    } while (counter < n * k);
    bool improved = false;
    for (int u = 1; u < n && !improved; ++u) {
      for (int w = u + 1; w <= n; ++w) {
        const int cu = ev.Cluster()[u], cw = ev.Cluster()[w];
        // Exchanging two members of one cluster would change nothing.
        if (cu == cw) continue;
        const double e = ev.Swap(u, w);
        if (e < best) {
          best = e;
          improved = true;
          if (trace)
            ReportLine(st, " Transpose units " + IntToStr(u) + "/" + IntToStr(cu) + " and " +
                               IntToStr(w) + "/" + IntToStr(cw) + "      error =" + ErrorText(best));
          // Leaves the inner loop with the exchange in place; `improved` then ends the outer loop,
          // and the moves start again from the new partition.
          break;
        }
        ev.Undo();
      }
    }
    if (!improved) return best;
  }
}

// The members of every cluster with their labels, five to a line.
void WriteInitialPartition(State& st, BlockReport& report, const std::vector<int>& cl, int k) {
  report.Line("Initial Partition:");
  report.Line("");
  const std::vector<std::vector<int>> members = ClusterMembers(cl, k);
  for (int c = 1; c <= k; ++c) {
    report.Line("Cluster " + IntToStr(c) + " / " + IntToStr(static_cast<int>(members[c].size())));
    std::string line;
    for (std::size_t i = 0; i < members[c].size(); ++i) {
      line += IntToStrWidth(members[c][i], 5) + " " + PaddedVertexLabel10(st, members[c][i]);
      // Seven members give a line of five and a line of two. An empty cluster gets its heading
      // only, as the loop does not run.
      if ((i + 1) % 5 == 0 || i + 1 == members[c].size()) {
        report.Line(line);
        line.clear();
      }
    }
  }
}

}  // namespace

bool OneModeBlockmodel::Run(State& st, const BlockmodelRunRequest& rq) {
  // Done before the checks, so that a refused RUN does not leave the partitions of an earlier one
  // in results_.
  results_.clear();
  net1* net = BlockmodelNetwork(st);
  if (net == nullptr) return false;
  const int n = net->dimen;
  int k = rq.clusters;
  const clu1* given = nullptr;
  if (!rq.random) {
    given = BlockmodelGivenPartition(st, n);
    if (given == nullptr) return false;
    // With a given partition its largest class replaces the number of clusters asked for.
    k = CheckBlockmodelPartition(st, *given);
    if (k == 0) return false;
  } else {
    // 12 vertices allow 2 to 12 clusters, 50 vertices 2 to 20.
    const int most = std::min(kMaxBlockClusters, n);
    if (most < 2) {
      st.platform.ShowWarning("Network with at least 2 vertices needed!");
      return false;
    }
    if (k < 2 || k > most) {
      st.platform.ShowWarning("Number of clusters must be between 2 and " + IntToStr(most) + "!");
      return false;
    }
  }

  const BlockErrorRules rules = Rules(st);
  BlockReport report;
  if (!OpenBlockmodelReport(st, report, rq.modelName)) return false;
  const BinaryMatrix m = OneModeMatrix(*net);
  // Vertices count from 1, so entry 0 is unused. The identity order shows the matrix as it stands
  // in the network.
  std::vector<int> order(n + 1);
  std::iota(order.begin(), order.end(), 0);
  if (!rq.shortReport) report.VertexMatrix("Matrix:", m, order, order);
  if (!rq.restricted) {
    report.Parameters(types, rules, "Minimal dom/fun/par size: ");
    report.Line("Density: " + RealToStr(8, 5, rules.diagonalDensity) + RealToStr(9, 5, rules.density));
    report.Line("");
  }
  report.ModelDefinition(model, k, k);
  std::vector<std::string> texts;
  for (const BlockConstraint& c : constraints) texts.push_back(OneModeConstraintText(c));
  WriteConstraintLines(report, texts);

  BeginCommand(st, "Blockmodeling");
  BlockmodelRepetitions repetitions(st, series, m, rq);
  OneModeBlockEvaluator ev(m, {&model, &types, &rules, &constraints, incremental});
  // Reads the evaluator at the time of the call, so the same function serves the initial matrices
  // and, after the last SetPartition, the final ones.
  auto choice = [&](int a, int b) -> const BlockChoice& { return ev.Choice(a, b); };
  std::vector<int> cl(n + 1, 0);
  while (repetitions.Next(k)) {
    if (rq.random) {
      RandomStart(st.random, repetitions.Repetition(), n, k, cl);
    } else {
      for (int v = 1; v <= n; ++v) cl[v] = given->p[v];
      repetitions.UseSeries(k);
      if (!rq.shortReport) WriteInitialPartition(st, report, cl, k);
    }
    order = ClusterOrder(cl, k);
    if (!rq.random && !rq.shortReport)
      report.VertexMatrix("Matrix reordered according to initial partition:", m, order, order);
    // Must come before the initial matrices, which read the blocks and the criterion from the
    // evaluator, and these must be written before Optimize changes the partition.
    ev.SetPartition(cl, k);
    if (!rq.random) WriteInitialMatrices(report, k, k, choice, ev.Criterion());
    BlockSolution s;
    s.repetition = repetitions.Repetition();
    s.error = Optimize(st, ev, n, k, rq.trace);
    s.rowClusters = k;
    s.rows = ev.Cluster();
    repetitions.Record(s, ClusterSetsText(s.rows, k));
  }
  EndCommand(st);

  // The final report.
  if (!rq.shortReport)
    WriteTopTen(report, series, [](const BlockSolution& s) { return ClusterSetsText(s.rows, s.rowClusters); });
  const std::string using_ = given != nullptr ? " using C" + IntToStr(given->oznaka_tabele) : "";
  results_ = MakeResultPartitions(
      st, series, n, [](const BlockSolution& s) { return s.rows; },
      [&](int s) {
        return std::string(rq.random ? "" : "Optimized ") + "BlockModel [" + rq.modelName + "] of N" +
               IntToStr(net->oznaka_tabele) + using_ + " [" + IntToStr(s) + "]";
      });
  // The series can carry over from an earlier RUN, so the best solution need not come from the
  // repetitions above; its number of clusters is taken from the solution, not from k.
  const BlockSolution& best = series.top[0];
  const int kb = best.rowClusters;
  if (!rq.shortReport) {
    report.Line("");
    const std::vector<std::vector<int>> members = ClusterMembers(best.rows, kb);
    for (int c = 1; c <= kb; ++c) {
      report.Line("Cluster " + IntToStr(c));
      report.Members(members[c]);
    }
    order = ClusterOrder(best.rows, kb);
    report.VertexMatrix("Reordered Matrix:", m, order, order);
  }
  // The evaluator still holds the result of the last repetition. Without this the final matrices
  // and the criterion would describe that one instead of the best.
  ev.SetPartition(best.rows, kb);
  // Handed on only when averaging is 1; otherwise WriteFinalMatrices gets a null pointer in its
  // place.
  const std::function<double(int, int)> value = [&](int a, int b) {
    return BlockValue(ev.Choice(a, b).type, ev.Stats(a, b), rules);
  };
  WriteFinalMatrices(report, kb, kb, choice, averaging == 1 ? &value : nullptr, ev.Criterion(),
                     results_.size());
  FinishBlockmodelRun(st, report, "Blockmodeling using network: " + net->vsebina);
  return true;
}

}  // namespace vexal
