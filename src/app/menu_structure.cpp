// Handlers of Net > Components > Strong-Periodic, the line values and
// relations reports and the recoding of line values, Net > Citation
// Weights, Net > Critical Path Method - CPM, the islands, Operations >
// Permutation* (travelling salesman, seriation, clumping) and Nets >
// Fragment (First in Second) > Find.
#include "app/menu_structure.h"

#include <algorithm>
#include <string>

#include "analysis/citation.h"
#include "analysis/cpm.h"
#include "analysis/fragments.h"
#include "analysis/islands.h"
#include "analysis/linevalues.h"
#include "analysis/periodic.h"
#include "analysis/seriation.h"
#include "analysis/tsp.h"
#include "app/command_skeleton.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/permutation_ops.h"

namespace vexal {

namespace {

// The minimum size starts from the item's tag and is written back as soon as the question is
// confirmed, before the components are computed. A cancelled question leaves the remembered number
// as it was and makes no partition.
void StrongPeriodic1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  std::int32_t minimum = run.Tag();
  if (!run.AskInteger("Minimum size of components", "", minimum)) return;
  run.RememberTag(minimum);
  ComputePeriodicComponents(ctx.st, minimum);
  run.PublishAdd(ObjectKind::Partition);
}

// Info > Network > Line Values: the question about the intervals starts
// from its own default, not from an earlier answer.
void LineValues1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  // Clearing CurrentLine drops what an earlier answer left there, so that the question of the
  // worker opens with its own default.
  ctx.st.CurrentLine.clear();
  int flag = 1;
  ReportLineValues(ctx.st, kReportLineValues, flag);
}

// Runs the same worker as LineValues1Click, with kOfferRecoding in place of kReportLineValues.
// Here the result matters: a false return means there is nothing to publish, and the network stays
// as it is shown.
void Recode1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  ctx.st.CurrentLine.clear();
  int flag = 1;
  // flag goes in as 1 and is read again after the call; PublishInPlace gets true just when it is
  // still 1.
  if (ReportLineValues(ctx.st, kOfferRecoding, flag)) run.PublishInPlace(flag == 1);
}

void MultipleRelations1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedLines()) return;
  ReportRelations(ctx.st);
}

// The size limits of islands: the minimum offered as given, the maximum
// offered as the minimum.
bool AskIslandLimits(CommandRun& run, std::int32_t n, std::int32_t& minimum, std::int32_t& maximum) {
  // The upper bound is at least 1 because std::clamp is undefined when the upper bound lies below
  // the lower one. A remembered 50 on a network of 20 vertices is offered as 20, and with n = 0
  // the offer is 1.
  minimum = std::clamp(minimum, 1, std::max(n, 1));
  if (!run.AskIntegerInRange("Input minimum", "Minimum size of the island", minimum, 1, n))
    return false;
  // The first answer is also the lower bound of the second question: with n = 20 and a minimum of
  // 5, the maximum is asked in the range 5 to 20.
  maximum = minimum;
  return run.AskIntegerInRange("Input maximum",
                               "Maximum size of the island (<=" + std::to_string(n) + ")", maximum,
                               minimum, n);
}

// Shared by the two line weight items, which differ in simple alone. It settles the size limits
// first, then what happens to the network, and then runs the worker; cancelling a limit ends the
// command before anything is stored.
void LineWeightIslandsClick(CommandContext& ctx, bool simple) {
  CommandRun run(ctx);
  State& st = ctx.st;
  // NeedNetwork must stay first: the second operand dereferences CurrentNetwork, and the short
  // circuit keeps it from running without a network. A network with no lines is refused with the
  // same text.
  if (!run.NeedNetwork("Network needed!") ||
      !run.Need(st.CurrentNetwork->LineCount() > 0, "Network needed!"))
    return;
  const std::int32_t n = st.CurrentNetwork->dimen;
  // The minimum is remembered by the Islands submenu, for both variants.
  std::int32_t minimum = ctx.items.Tag("Islands1"), maximum = 0;
  if (!AskIslandLimits(run, n, minimum, maximum)) return;
  // Stored after both limits are answered, so cancelling the maximum also keeps the earlier
  // minimum.
  ctx.items.SetTag("Islands1", minimum);
  // Three outcomes: no network work unless the option is checked; with it, the answer about a new
  // network chooses between a copy and a change in place. The question is not put when the option
  // is off.
  int mode = kIslandsNoNetwork;
  if (run.Option("RemoveCorrespondingLinesfromNetwork1"))
    mode = run.MakeNewNetwork(NewNetworkRule::LimitBound) ? kIslandsNewNetwork : kIslandsInPlace;
  // A negative result ends the command with nothing published. Zero counts as success, so the
  // partition and the vector are still shown.
  if (LineWeightIslands(st, minimum, maximum, simple, mode) < 0) return;
  run.PublishAdd(ObjectKind::Partition);
  run.PublishAdd(ObjectKind::Vector);
  if (mode != kIslandsNoNetwork) run.PublishInPlace();
}

// Unlike the line weight variant, the minimum starts at 1 on every run and is not remembered, and
// a partition is the one object published. NeedEqualSize comes first because the limits are taken
// from the network's dimension.
void VertexWeightIslandsClick(CommandContext& ctx, bool simple) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Vector, "Network and Vector of equal size needed!")) return;
  std::int32_t minimum = 1, maximum = 0;
  if (!AskIslandLimits(run, ctx.st.CurrentNetwork->dimen, minimum, maximum)) return;
  if (VertexWeightIslands(ctx.st, minimum, maximum, simple) >= 0)
    run.PublishAdd(ObjectKind::Partition);
}

// The bracket of the commands on acyclic networks: a worker that finds a
// cycle makes nothing and the warning says so; otherwise the networks,
// partitions and vectors it made are shown, the last of each current.
template <class Worker>
void RunOnAcyclic(CommandRun& run, const std::string& title, Worker worker) {
  // BeginCommand and EndCommand enclose both outcomes, the refusal included. The callers put their
  // questions before they come here, so the bracket holds the computation and its publishing and
  // no dialog about options.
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

// Asks about the line values, then perhaps about the extent of the computation, and hands the work
// to RunOnAcyclic. The lambda captures the local answers by reference, which holds because the
// worker is called before this handler returns.
void CPM1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedLines()) return;
  State& st = ctx.st;
  // The question is the reverse of the flag: Yes to forgetting the values gives useValues = false,
  // and No computes with them.
  const bool useValues = !run.AskYesNo("Forget values on lines?");
  // The second question appears just for a network with more vertices than LargeNetworkLimit. At
  // or below the limit the && stops early and criticalOnly is false.
  const bool criticalOnly = st.CurrentNetwork->dimen > st.options.LargeNetworkLimit &&
                            run.AskYesNo("Network is large: Compute Critical Path only?");
  RunOnAcyclic(run, "Critical Path Method",
               [&] { return ComputeCriticalPath(st, useValues, criticalOnly); });
}

void CitationWeightsClick(CommandContext& ctx, int method) {
  // The array is indexed by method, so the order here must agree with the values of kSPC, kSPLC
  // and kSPNP, counted from 0. A further method needs a title in the matching place.
  static const char* const kTitles[] = {"Citation Weights: Search Path Count (SPC)",
                                        "Citation Weights: Search Path Link Count (SPLC)",
                                        "Citation Weights: Search Path Node Pair (SPNP)"};
  CommandRun run(ctx);
  if (!run.NeedLines()) return;
  // The options are tried in this order and the first one that is set wins; kNormMax is the result
  // when none of the three is.
  const int normalization = run.Option("LogarithmicWeights1")     ? kNormLogs
                            : run.Option("WithoutNormalization1") ? kNormCounters
                            : run.Option("NormalizeFlow1")        ? kNormFlow
                                                                  : kNormMax;
  const bool copy = run.MakeNewNetwork(NewNetworkRule::LimitBound);
  RunOnAcyclic(run, kTitles[method],
               [&] { return ComputeCitationWeights(ctx.st, method, normalization, copy); });
}

// Operations > Permutation* > Seriation and Clumping (maxRepetitions 0:
// clumping, which asks nothing).
void OrderingClick(CommandContext& ctx, bool twoMode, bool seriation) {
  // Serves four menu items through two flags: twoMode picks the kind of network, seriation picks
  // seriation or clumping. Whichever worker runs, a true result publishes one permutation.
  CommandRun run(ctx);
  State& st = ctx.st;
  // The pointers are tested before the dimensions are compared; the initial permutation has to
  // cover exactly the vertices of the network.
  const bool objects = st.CurrentNetwork != nullptr && st.CurrentPermutation != nullptr &&
                       st.CurrentPermutation->dimen == st.CurrentNetwork->dimen;
  if (!run.Need(objects, twoMode ? "2-Mode Network and initial Permutation needed!"
                                 : "Network and initial Permutation needed!"))
    return;
  // This must pass before the workers see the permutation. On false the command ends here, ahead
  // of the question and of BeginCommand.
  if (!ProperPermutation(st, *st.CurrentPermutation)) return;
  std::int32_t repetitions = 10000;
  // A maximum below 1 would never end the passes by itself: asked again.
  do {
    // For clumping the loop body runs once without a question. For seriation an answer of 0 or -5
    // brings the question back, 1 goes through, and Cancel leaves the command.
    if (seriation && !run.AskInteger("Maximum number of repetitions", "", repetitions)) return;
  } while (seriation && repetitions < 1);
  run.BeginCommand(std::string(twoMode ? "2-Mode " : "1-Mode ") +
                   (seriation ? "Seriation" : "Clumping"));
  const bool made = seriation ? (twoMode ? SeriationTwoMode(st, repetitions)
                                         : SeriationOneMode(st, repetitions))
                              : (twoMode ? ClumpingTwoMode(st) : ClumpingOneMode(st));
  if (made)
    run.PublishAdd(ObjectKind::Permutation);
  else
    run.Refuse("Selected network is not a 2-Mode network!");
  run.EndCommand();
}

// The options of the travelling salesman live in the captions of their menu
// items: a fixed prefix and the value.
struct TspOption {
  // Serves twice: as the key under which the caption is stored and as the command name in
  // RegisterStructureCommands.
  const char* item;
  // Has to equal the start of the caption character for character, with the blank after the colon,
  // because the value is cut off right behind it.
  const char* prefix;
  const char* prompt;
};
// TravellingSalesmanClick reads these entries by index 0 to 3, so reordering them would give the
// tour the wrong values.
constexpr TspOption kTspOptions[4] = {
    {"Diagonal1", "Diagonal Value: ", "New diagonal value"},
    {"AdditionalVertices01", "Number of Additional Vertices: ", "Number of additional vertices"},
    {"ValueofAdditionalvertice1", "Value of Additional Lines: ", "Value of additional lines"},
    {"ChangeLinrValue0to01", "Change Line Value 0 to: ", "Change line value 0 to"},
};

// Reads the value back out of the caption: "Diagonal Value: 250" gives 250. A caption that doesn't
// begin with the prefix gives 0, so a renamed or translated caption would silently reset the
// option.
std::int32_t TspOptionValue(const MenuItemMemory& items, const TspOption& o) {
  const std::string caption = items.Caption(o.item);
  const std::string prefix = o.prefix;
  return caption.compare(0, prefix.size(), prefix) == 0 ? StrToIntOrZero(caption.substr(prefix.size()))
                                                          : 0;
}

// Offers the value now in the caption and writes the answer back as prefix plus number, the form
// TspOptionValue can read. The caption is the storage, so the change shows in the menu and reaches
// the next tour together.
void TspOptionClick(CommandContext& ctx, const TspOption& o) {
  CommandRun run(ctx);
  std::int32_t value = TspOptionValue(ctx.items, o);
  if (!run.AskInteger("Input", o.prompt, value)) return;
  ctx.items.SetCaption(o.item, o.prefix + std::to_string(value));
}

// Asks for the number of repetitions and takes the other four settings from the menu captions at
// the moment of the run. A permutation of the network's size must already be current.
void TravellingSalesmanClick(CommandContext& ctx) {
  CommandRun run(ctx);
  State& st = ctx.st;
  if (!run.Need(st.CurrentNetwork != nullptr && st.CurrentPermutation != nullptr &&
                    st.CurrentPermutation->dimen == st.CurrentNetwork->dimen,
                "Network and Permutation of equal size needed!"))
    return;
  std::int32_t repetitions = 1;
  if (!run.AskInteger("Number of repetitions", "Input number of repetitions", repetitions)) return;
  TspOptions o;
  o.repetitions = repetitions;
  o.diagonal = TspOptionValue(ctx.items, kTspOptions[0]);
  o.additional = TspOptionValue(ctx.items, kTspOptions[1]);
  o.lineValue = TspOptionValue(ctx.items, kTspOptions[2]);
  o.zeroValue = TspOptionValue(ctx.items, kTspOptions[3]);
  if (ComputeTravellingSalesmanTour(st, o)) run.PublishAdd(ObjectKind::Permutation);
}

// Nets > Fragment (First in Second) > Find: the current network in the
// network of the second selector, with the options of the Options panel.
void FindFragmentsClick(CommandContext& ctx) {
  // The current network is the fragment; the network to search and the second partition are looked
  // up by the titles standing in the second selectors.
  CommandRun run(ctx);
  State& st = ctx.st;
  if (!run.NeedNetwork()) return;
  const FragmentOptions o = CurrentFragmentOptions(st);
  // A cluster is demanded just when the options restrict the search to it; otherwise
  // CurrentCluster may be null here.
  if (o.clusterOnly && !run.Need(st.CurrentCluster != nullptr, "Select Cluster first!")) return;
  net1* target = st.FindNetworkByTitle(st.selectors.Druginet.text);
  clu1* second = st.FindPartitionByTitle(st.selectors.Drugipart.text);
  if (!FindFragments(st, st.CurrentNetwork, target, st.CurrentPartition, second, o)) return;
  run.PublishAdd(ObjectKind::Partition);
  run.PublishAddIfNew(ObjectKind::Hierarchy);
  run.PublishRefill(ObjectKind::Vector);
  run.PublishAddIfNew(ObjectKind::Network);
}

}  // namespace

// Ties menu item names to handlers. The names are the keys the menu sends, so they must stay as
// spelled, even where they say little about the command.
void RegisterStructureCommands(CommandRegistry& r) {
  r.Register("StrongPeriodic1", StrongPeriodic1Click);
  r.Register("LineValues1", LineValues1Click);
  r.Register("Recode1", Recode1Click);
  r.Register("MultipleRelations1", MultipleRelations1Click);
  r.Register("LineWeights1", [](CommandContext& c) { LineWeightIslandsClick(c, false); });
  r.Register("LineWeightsSimple1", [](CommandContext& c) { LineWeightIslandsClick(c, true); });
  r.Register("VertexWeights1", [](CommandContext& c) { VertexWeightIslandsClick(c, false); });
  r.Register("VertexWeights21", [](CommandContext& c) { VertexWeightIslandsClick(c, true); });
  r.Register("CPM1", CPM1Click);
  r.Register("Go1", FindFragmentsClick);
  r.Register("rUN3", TravellingSalesmanClick);
  // The lambda keeps a reference to the table entry. That is valid for the whole run because
  // kTspOptions has static storage; with a local table the reference would dangle once
  // registration ends.
  for (const TspOption& o : kTspOptions)
    r.Register(o.item, [&o](CommandContext& c) { TspOptionClick(c, o); });
  // The flags are twoMode, then seriation: Mode1 and N2Mode3 are the seriations, N1Mode1 and
  // N2Mode2 the clumpings.
  r.Register("Mode1", [](CommandContext& c) { OrderingClick(c, false, true); });
  r.Register("N2Mode3", [](CommandContext& c) { OrderingClick(c, true, true); });
  r.Register("N1Mode1", [](CommandContext& c) { OrderingClick(c, false, false); });
  r.Register("N2Mode2", [](CommandContext& c) { OrderingClick(c, true, false); });
  r.Register("PathsCountMethod1", [](CommandContext& c) { CitationWeightsClick(c, kSPC); });
  r.Register("SPLCMethod1", [](CommandContext& c) { CitationWeightsClick(c, kSPLC); });
  r.Register("SPNC1", [](CommandContext& c) { CitationWeightsClick(c, kSPNP); });
  RegisterVectorOpsCommands(r);
}

}  // namespace vexal
