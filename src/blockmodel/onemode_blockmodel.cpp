#include "blockmodel/onemode_blockmodel.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "core/bracket.h"
#include "core/reportfile.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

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

OneModeBlockmodel::OneModeBlockmodel() = default;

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
  for (int i = 1; i <= n; ++i) {
    switch (repetition % 3) {
      case 0: cl[i] = i % k + 1; break;
      case 1: cl[i] = i < k ? i : k; break;
      default: cl[i] = i <= k ? i : 1 + random.Below(k); break;
    }
  }
  for (int i = n; i >= 2; --i) std::swap(cl[i], cl[1 + random.Below(i)]);
}

std::string ErrorText(double e) { return RealToStr(9, 3, e); }

// Moves of single vertices until n * k tries in a row improve nothing, then
// the first transposition that improves; again from the moves after one,
// done when none improves. Only strict improvements are taken.
double Optimize(State& st, OneModeBlockEvaluator& ev, int n, int k, bool trace) {
  double best = ev.Criterion();
  for (;;) {
    int counter = 0, unit = 0;
    do {
      unit = unit % n + 1;
      for (int target = 1; target <= k; ++target) {
        const int c = ev.Cluster()[unit];
        if (c == target || ev.Sizes()[c] <= 1) continue;
        const double e = ev.Move(unit, target);
        if (e < best) {
          best = e;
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
        if (cu == cw) continue;
        const double e = ev.Swap(u, w);
        if (e < best) {
          best = e;
          improved = true;
          if (trace)
            ReportLine(st, " Transpose units " + IntToStr(u) + "/" + IntToStr(cu) + " and " +
                               IntToStr(w) + "/" + IntToStr(cw) + "      error =" + ErrorText(best));
          break;
        }
        ev.Undo();
      }
    }
    if (!improved) return best;
  }
}

}  // namespace

bool OneModeBlockmodel::Run(State& st, const BlockmodelRunRequest& rq) {
  results_.clear();
  net1* net = st.CurrentNetwork;
  if (net == nullptr) {
    st.platform.ShowWarning("Network needed!");
    return false;
  }
  const int n = net->dimen;
  if (n > kMaxBlockmodelVertices) {
    st.platform.ShowWarning("Number of vertices must be lower that 256!");
    return false;
  }
  int k = rq.clusters;
  const clu1* given = nullptr;
  if (!rq.random) {
    given = st.CurrentPartition;
    if (given == nullptr || given->dimen != n) {
      st.platform.ShowWarning("Network and Partition of equal size needed!");
      return false;
    }
    k = CheckBlockmodelPartition(st, *given);
    if (k == 0) return false;
  } else {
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
  if (!report.Create(st)) return false;
  st.Randomize();
  report.Line("Model2 description: " + rq.modelName);
  report.Line(Dashes(kDashLineLength));
  const BinaryMatrix m = OneModeMatrix(*net);
  std::vector<int> order(n + 1);
  std::iota(order.begin(), order.end(), 0);
  if (!rq.shortReport) report.VertexMatrix("Matrix:", m, order, order);
  if (!rq.restricted) {
    report.Parameters(types, rules, "Minimal dom/fun/par size: ");
    report.Line("Density: " + RealToStr(8, 5, rules.diagonalDensity) + RealToStr(9, 5, rules.density));
    report.Line("");
  }
  report.ModelDefinition(model, k, k);
  if (!constraints.empty()) {
    report.Line("Image matrix constraints:");
    for (const BlockConstraint& c : constraints) report.Line(OneModeConstraintText(c));
  }

  BeginCommand(st, "Blockmodeling");
  // Solutions of another network are no solutions of this one.
  if (series.clusters != 0 && !(series.matrix == m)) series.clusters = 0;
  bool startedThisRun = false;
  const int wanted = rq.random ? rq.repetitions : 0;
  OneModeBlockEvaluator ev(m, {&model, &types, &rules, &constraints, incremental});
  double lastProgress = st.platform.Now();
  std::vector<int> cl(n + 1, 0);
  for (int repetition = 0;;) {
    if (rq.random) BlockmodelProgress(st, lastProgress, repetition, wanted);
    ++repetition;
    if (repetition == 1 && rq.random && series.clusters != k) {
      series.Reset(k, m);
      startedThisRun = true;
    }
    if (repetition > 1 && repetition > wanted) break;
    if (rq.random) {
      RandomStart(st.random, repetition, n, k, cl);
    } else {
      for (int v = 1; v <= n; ++v) cl[v] = given->p[v];
      if (series.clusters != k) {
        series.Reset(k, m);
        startedThisRun = true;
      }
      if (!rq.shortReport) {
        report.Line("Initial Partition:");
        report.Line("");
        const std::vector<std::vector<int>> members = ClusterMembers(cl, k);
        for (int c = 1; c <= k; ++c) {
          report.Line("Cluster " + IntToStr(c) + " / " + IntToStr(static_cast<int>(members[c].size())));
          std::string line;
          for (std::size_t i = 0; i < members[c].size(); ++i) {
            line += IntToStrWidth(members[c][i], 5) + " " + PaddedVertexLabel10(st, members[c][i]);
            if ((i + 1) % 5 == 0 || i + 1 == members[c].size()) {
              report.Line(line);
              line.clear();
            }
          }
        }
      }
    }
    order = ClusterOrder(cl, k);
    if (!rq.random && !rq.shortReport)
      report.VertexMatrix("Matrix reordered according to initial partition:", m, order, order);
    ev.SetPartition(cl, k);
    if (!rq.random) {
      auto choice = [&](int a, int b) -> const BlockChoice& { return ev.Choice(a, b); };
      report.ImageMatrix("Initial Image Matrix: ", k, k, choice);
      report.ErrorMatrix("Initial Error Matrix: ", k, k, choice);
      report.Line("Initial error = " + RealToStr(0, 3, ev.Criterion()));
      report.Line("");
    }
    const double best = Optimize(st, ev, n, k, rq.trace);
    BlockSolution s;
    s.repetition = repetition;
    s.error = best;
    s.rowClusters = k;
    s.rows = ev.Cluster();
    if (best <= series.top[0].error)
      ReportLine(st, "   Repetition: " + IntToStrWidth(repetition, 5) + ",        Error=" +
                         RealToStr(10, 3, best));
    series.Insert(s);
    if (best < 0.000001)
      ReportExactFit(st, series, startedThisRun,
                     IntToStrWidth(repetition, 6) + ":" + ClusterSetsText(s.rows, k));
  }
  EndCommand(st);

  // The final report.
  if (!rq.shortReport) {
    report.Line("");
    report.Line(" Top Ten");
    report.Line("");
    for (const BlockSolution& s : series.top)
      if (s.error < 1e10)
        report.Line(IntToStrWidth(s.repetition, 6) + ":" + ClusterSetsText(s.rows, s.rowClusters) +
                    "Error = " + RealToStr(10, 3, s.error));
  }
  const std::string modelName = rq.modelName;
  const std::string source = "N" + IntToStr(net->oznaka_tabele);
  const std::string using_ = given != nullptr ? " using C" + IntToStr(given->oznaka_tabele) : "";
  results_ = MakeResultPartitions(
      st, series, n, [](const BlockSolution& s) { return s.rows; },
      [&](int s) {
        return std::string(rq.random ? "" : "Optimized ") + "BlockModel [" + modelName + "] of " +
               source + using_ + " [" + IntToStr(s) + "]";
      });
  if (!rq.shortReport) report.Line("");
  const BlockSolution& best = series.top[0];
  const int kb = best.rowClusters;
  if (!rq.shortReport) {
    const std::vector<std::vector<int>> members = ClusterMembers(best.rows, kb);
    for (int c = 1; c <= kb; ++c) {
      report.Line("Cluster " + IntToStr(c));
      report.Members(members[c]);
    }
  }
  order = ClusterOrder(best.rows, kb);
  if (!rq.shortReport) report.VertexMatrix("Reordered Matrix:", m, order, order);
  ev.SetPartition(best.rows, kb);
  const bool several = results_.size() > 1;
  auto choice = [&](int a, int b) -> const BlockChoice& { return ev.Choice(a, b); };
  report.ImageMatrix(several ? "Final Image Matrix (for the first obtained solution): "
                             : "Final Image Matrix: ",
                     kb, kb, choice);
  report.ErrorMatrix(several ? "Final Error Matrix (for the first obtained solution): "
                             : "Final Error Matrix: ",
                     kb, kb, choice);
  if (averaging == 1)
    report.ValueMatrix(kb, kb, [&](int a, int b) {
      return BlockValue(ev.Choice(a, b).type, ev.Stats(a, b), rules);
    });
  report.Line("Final error = " + RealToStr(0, 3, ev.Criterion()) +
              (several ? " (" + IntToStr(static_cast<int>(results_.size())) + " solutions)" : ""));
  report.Close(st);
  st.platform.ShowReport();
  AppendTempFileToReport(st, "Blockmodeling using network: " + net->vsebina);
  return true;
}

}  // namespace vexal
