// Handlers of the commands on acyclic networks: Net > Citation Weights and
// Net > Critical Path Method - CPM.
#include "app/menu_citation.h"

#include <string>

#include "analysis/citation.h"
#include "analysis/cpm.h"
#include "app/command_skeleton.h"
#include "core/state.h"

namespace vexal {

namespace {

// The bracket of the commands on acyclic networks: a worker that finds a
// cycle makes nothing and the warning says so; otherwise the networks,
// partitions and vectors it made are shown, the last of each current.
template <class Worker>
void RunOnAcyclic(CommandRun& run, const std::string& title, Worker worker) {
  run.BeginCommand(title);
  if (!worker()) {
    run.Refuse("Network is not acyclic!");
  } else {
    run.PublishRefill(ObjectKind::Network);
    run.PublishRefill(ObjectKind::Partition);
    run.PublishRefill(ObjectKind::Vector);
  }
  run.EndCommand();
}

void CPM1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedLines()) return;
  State& st = ctx.st;
  const bool useValues = !run.AskYesNo("Forget values on lines?");
  const bool criticalOnly = st.CurrentNetwork->dimen > st.options.LargeNetworkLimit &&
                            run.AskYesNo("Network is large: Compute Critical Path only?");
  RunOnAcyclic(run, "Critical Path Method",
               [&] { return ComputeCriticalPath(st, useValues, criticalOnly); });
}

void CitationWeightsClick(CommandContext& ctx, int method) {
  static const char* const kTitles[] = {"Citation Weights: Search Path Count (SPC)",
                                        "Citation Weights: Search Path Link Count (SPLC)",
                                        "Citation Weights: Search Path Node Pair (SPNP)"};
  CommandRun run(ctx);
  if (!run.NeedLines()) return;
  const int normalization = run.Option("LogarithmicWeights1")     ? kNormLogs
                            : run.Option("WithoutNormalization1") ? kNormCounters
                            : run.Option("NormalizeFlow1")        ? kNormFlow
                                                                  : kNormMax;
  const bool copy = run.MakeNewNetwork(NewNetworkRule::LimitBound);
  RunOnAcyclic(run, kTitles[method],
               [&] { return ComputeCitationWeights(ctx.st, method, normalization, copy); });
}

}  // namespace

void RegisterCitationCommands(CommandRegistry& r) {
  r.Register("CPM1", CPM1Click);
  r.Register("PathsCountMethod1", [](CommandContext& c) { CitationWeightsClick(c, kSPC); });
  r.Register("SPLCMethod1", [](CommandContext& c) { CitationWeightsClick(c, kSPLC); });
  r.Register("SPNC1", [](CommandContext& c) { CitationWeightsClick(c, kSPNP); });
}

}  // namespace vexal
