// Handlers of the cohesion items of the first group: bicomponents and ring
// counts (Net menu), the triadic census (Info menu), brokerage roles, the colourings, the counts of neighbour
// colours and the leader partition (Operations menu).
#include "analysis/bicomponents.h"
#include "analysis/colouring.h"
#include "analysis/rings.h"
#include "analysis/triads.h"

#include <utility>

#include "app/command_skeleton.h"
#include "core/bracket.h"
#include "core/state.h"
#include "core/store.h"

namespace vexal {

namespace {

// These handlers test that the needed objects exist and match in size, run an analysis on the
// shared State, and then publish what it left there. Results are published in three ways:
// PublishAdd for a new object, PublishRefill for partitions and vectors, and PublishInPlace for a
// network that may be either changed or copied. Where a report block is opened, it is closed
// before publishing. Related menu items share one handler and differ only in a bound mode or kind.
void CreateNewColoring(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Permutation, "Network and Permutation of equal size needed!"))
    return;
  run.BeginCommand("Coloring network");
  GreedyColoring(ctx.st);
  run.EndCommand();
  run.PublishAdd(ObjectKind::Partition);
}

// Needs three objects of one size. Presence is tested first because the size test reads all three
// through their pointers.
void CompleteOldColoring(CommandContext& ctx) {
  CommandRun run(ctx);
  State& st = ctx.st;
  if (!run.Need(st.CurrentNetwork != nullptr && st.CurrentPartition != nullptr &&
                    st.CurrentPermutation != nullptr,
                "Network, Partition  and Permutation of equal size needed!"))
    return;
  const std::int32_t n = st.CurrentNetwork->dimen;
  if (!run.Need(st.CurrentPartition->dimen == n && st.CurrentPermutation->dimen == n,
                "Network, Partition and Permutation of equal size needed!"))
    return;
  run.BeginCommand("Completing coloring using existing partition");
  const bool made = CompleteColoring(st);
  // Closes the report block whether or not a colouring was made; only the publishing depends on
  // the result.
  run.EndCommand();
  if (made) run.PublishAdd(ObjectKind::Partition);
}

// One handler for the input, output and all directions; the mode goes both to the run and to the
// counting.
void CountNeighbourColors(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  State& st = ctx.st;
  if (!run.Need(st.CurrentNetwork != nullptr && st.CurrentPartition != nullptr &&
                    st.CurrentCluster != nullptr,
                "Network, Partition and Cluster needed!"))
    return;
  // Compares only the partition with the network. The cluster has to exist, but its size is not
  // tested here.
  if (!run.NeedEqualSize(ObjectKind::Partition, "Network and Partition must be of equal size!"))
    return;
  run.SetDirection(mode);
  CountNeighboursOfEachColor(st, mode);
  run.PublishRefill(ObjectKind::Partition);
}

void Median1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  // The order of the tests matters: each pointer is checked before it is read, and && stops at the
  // first failure. A network without vertex data is refused with the same message as a missing
  // partition.
  if (!run.Need(ctx.st.CurrentNetwork != nullptr && ctx.st.CurrentNetwork->HasVertexData() &&
                    ctx.st.CurrentPartition != nullptr &&
                    ctx.st.CurrentPartition->dimen == ctx.st.CurrentNetwork->dimen,
                "Network and Partition of equal size needed!"))
    return;
  if (LeaderPartition(ctx.st)) run.PublishAdd(ObjectKind::Partition);
}

void Bicomponents2Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  std::int32_t minimum = run.Tag();
  if (!run.AskInteger("Minimum size of components", "", minimum)) return;
  run.RememberTag(minimum);
  // The answer is inverted: "yes" stores the line partition in the original network and gives copy
  // = false, while "no" gives copy = true and a new network.
  const bool copy = !run.AskYesNo(
      "Store partition of lines in the original Network (do not generate a new Network)?");
  ComputeBiconnectedComponents(ctx.st, ctx.st.CurrentHierarchy, true, true, minimum, copy);
  ReportLine(ctx.st,
             " Partition of lines according to biconnected components stored as a Multiple "
             "Relation Network.");
  // One run yields three results: an added hierarchy, a refilled partition and the network. The
  // last call takes the same copy flag as the computation, so it knows whether the network is new.
  run.PublishAdd(ObjectKind::Hierarchy);
  run.PublishRefill(ObjectKind::Partition);
  run.PublishInPlace(copy);
}

// The flag four picks the counting routine, and kind must come from the matching group of
// constants, kRings3 or kRings4, because it is handed on unchecked.
void Rings(CommandContext& ctx, bool four, int kind) {
  CommandRun run(ctx);
  if (!run.NeedLines()) return;
  const bool copy = run.MakeNewNetwork(NewNetworkRule::LimitBound);
  const bool done = four ? CountFourRings(ctx.st, kind, copy) : CountThreeRings(ctx.st, kind, copy);
  // The copy flag given to the counter is reused here, so publishing follows the choice made
  // before the count.
  if (done) run.PublishInPlace(copy);
}

void TriadicCensus1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  // The first flag separates the two users of this routine: false here for the census, true in
  // BrokerageRoles1Click. Their results differ too, a vector here and a partition there.
  ComputeTriadsOrBrokerage(ctx.st, false, true, true);
  run.PublishRefill(ObjectKind::Vector);
}

void BrokerageRoles1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!"))
    return;
  // The question appears only above the limit, since || skips it otherwise: with a limit of 1000,
  // a network of 1000 vertices starts at once and one of 1001 asks first.
  if (ctx.st.CurrentNetwork->dimen <= ctx.st.options.LargeNetworkLimit ||
      run.AskYesNo("Counting brokerage roles on large networks can be slow. Do you want to continue?"))
    ComputeTriadsOrBrokerage(ctx.st, true, true, true);
  run.PublishRefill(ObjectKind::Partition);
}

}  // namespace

void RegisterRolesCommands(CommandRegistry& r) {
  r.Register("Bicomponents2", Bicomponents2Click);
  // This array lives only until registration returns, so the handlers must capture kind by value;
  // a reference would dangle by the time of a click.
  const std::pair<const char*, int> three[] = {{"Undirected2", kRings3Undirected},
                                               {"Cyclic1", kRings3Cyclic},
                                               {"Transitive1", kRings3Transitive},
                                               {"All23", kRings3All},
                                               {"Out2", kRings3Shortcuts}};
  for (const auto& [item, kind] : three)
    r.Register(item, [kind](CommandContext& c) { Rings(c, false, kind); });
  const std::pair<const char*, int> four[] = {
      {"Undirected5", kRings4Undirected}, {"Cyclic2", kRings4Cyclic},
      {"Diamond1", kRings4Diamond},       {"Genealogical1", kRings4Genealogical},
      {"Transitive2", kRings4Transitive}, {"All32", kRings4All},
      {"Shortcuts1", kRings4Shortcuts}};
  // Passes true, which has to go with the kRings4 constants of this table.
  for (const auto& [item, kind] : four)
    r.Register(item, [kind](CommandContext& c) { Rings(c, true, kind); });
  r.Register("TriadicCensus1", TriadicCensus1Click);
  r.Register("BrokerageRoles1", BrokerageRoles1Click);
  r.Register("Permutation2", CreateNewColoring);
  r.Register("Continue1", CompleteOldColoring);
  r.Register("Input15", [](CommandContext& c) { CountNeighbourColors(c, ModeInput); });
  r.Register("Output16", [](CommandContext& c) { CountNeighbourColors(c, ModeOutput); });
  r.Register("All19", [](CommandContext& c) { CountNeighbourColors(c, ModeAll); });
  r.Register("Median1", Median1Click);
}

}  // namespace vexal
