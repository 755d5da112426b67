// Handlers of Net > k-Neighbours, Net > Paths between 2 vertices, Net >
// Maximum Flow, Net > Partitions > Domain and Operations > Expand Partition >
// Influence Partition.
//
// The end vertices of the path commands are remembered for the session in
// the tags of One Shortest ("from") and All Shortest ("to"), those of the
// flow between two vertices in Selected Pair and Pairs in Cluster, and the
// start vertex of the k-neighbours in the k-Neighbours submenu.
#include "app/menu_paths.h"

#include "analysis/distances.h"
#include "analysis/flow.h"
#include "analysis/geodesics.h"
#include "analysis/influence.h"
#include "analysis/paths.h"
#include "app/command_skeleton.h"
#include "core/state.h"

namespace vexal {

namespace {

void KNeighboursCommand(CommandContext& ctx, int direction) {
  CommandRun run(ctx);
  State& st = ctx.st;
  // The check mark of FromCluster1 selects the source. Unchecked, a dialog asks for one start
  // vertex; checked, the members of the current cluster are the start and the questions are asked
  // here.
  if (!ctx.items.Checked("FromCluster1")) {
    if (!run.NeedNetwork()) return;
    // KNeighboursDialog has no direction parameter, so the direction must be set before the call.
    run.SetDirection(direction);
    std::int32_t vertex = ctx.items.Tag("kneighbours1");
    const bool ran = KNeighboursDialog(st, vertex);
    // The vertex is written back whether or not the dialog ran to its end, so the next click
    // starts from what it left there.
    ctx.items.SetTag("kneighbours1", vertex);
    if (ran) run.PublishRefill(ObjectKind::Partition);
    return;
  }
  if (!run.NeedNetwork() || !run.NeedCluster(1)) return;
  run.SetDirection(direction);
  const bool vectors = run.AskYesNo("Store results as vectors not as partitions?");
  // The first answer 0 also means no limit, so accepting the proposal searches to any distance.
  std::int32_t distance = 0;
  if (!run.AskInteger("Maximal distance from vertices", " Distance (0 - No limit):", distance))
    return;
  run.BeginCommand("k-Neighbours");
  // This branch asks for no single start vertex and passes 0 in its place; the cluster was checked
  // above.
  KNeighbours(st, 0, distance, vectors);
  run.EndCommand();
  run.PublishRefill(vectors ? ObjectKind::Vector : ObjectKind::Partition);
}

// Kind 1 is used for one shortest path and kind 2 for all of them; walks is true for Porecje1
// alone, which also uses kind 2.
void PathsCommand(CommandContext& ctx, int kind, bool walks) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  std::int32_t from = ctx.items.Tag("Oneshortest1"), to = ctx.items.Tag("AllShortest1");
  const bool made = FindPathsDialog(ctx.st, kind, walks, from, to);
  // Both tags are stored before the result is tested, so the end vertices stay remembered even
  // when no network was made.
  ctx.items.SetTag("Oneshortest1", from);
  ctx.items.SetTag("AllShortest1", to);
  if (!made) return;
  run.PublishAdd(ObjectKind::Network);
  // The network is the sure result of a successful run; the partition is published if the run
  // added one.
  run.PublishAddIfNew(ObjectKind::Partition);
}

void LongestShortest1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  NetworkDiameter(ctx.st);
}

void GeodesicsMatrix1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  // The network is tested first because the second test reads its size. The limit itself is still
  // allowed, and both refusals show the same message.
  if (!run.NeedNetwork(kGeodesicsLimitMessage) ||
      !run.Need(ctx.st.CurrentNetwork->dimen <= kGeodesicsLimit, kGeodesicsLimitMessage))
    return;
  ComputeGeodesicsMatrices(ctx.st);
  run.PublishRefill(ObjectKind::Network);
}

void DistributionCommand(CommandContext& ctx, bool fromCluster) {
  CommandRun run(ctx);
  if (fromCluster) {
    // Both branches check their objects before opening the report block, so a refusal leaves no
    // block open.
    if (!run.Need(ctx.st.CurrentNetwork != nullptr && ctx.st.CurrentCluster != nullptr &&
                      ctx.st.CurrentCluster->dimen >= 1,
                  "Network and nonempty Cluster needed!"))
      return;
    run.BeginCommand("Distribution of Distances from Vertices in Cluster");
  } else {
    if (!run.NeedNetwork("Network needed!")) return;
    run.BeginCommand("Distribution of Distances");
  }
  const bool made = DistanceDistribution(ctx.st, fromCluster);
  // The block is closed before the result is looked at, so success and failure both end it.
  run.EndCommand();
  if (made) run.PublishAdd(ObjectKind::Vector);
}

void SelectedPair1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedLines()) return;
  // The second vertex is kept in the tag of the neighbouring item PairsinCluster1, whose own
  // handler does not read it.
  std::int32_t from = ctx.items.Tag("SelectedPair1"), to = ctx.items.Tag("PairsinCluster1");
  const bool ran = MaximumFlowDialog(ctx.st, from, to);
  ctx.items.SetTag("SelectedPair1", from);
  ctx.items.SetTag("PairsinCluster1", to);
  if (!ran) return;
  run.PublishAdd(ObjectKind::Network);
  run.PublishAddIfNew(ObjectKind::Partition);
}

void PairsinCluster1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  State& st = ctx.st;
  if (!run.NeedNetwork() || !run.NeedCluster(2)) return;
  std::int32_t member = 0;
  // Members must be vertices of the current network, since the cluster may belong to a larger one.
  // The first argument of the message, member, is filled in by this test.
  if (FindMemberOutside(*st.CurrentCluster, st.CurrentNetwork->dimen, member)) {
    run.Refuse(ClusterMemberMessage(member), true);
    return;
  }
  const bool forget = run.AskYesNo("Forget values on lines?");
  // Negative values matter only if they are used as capacities: a line of value -3 stops the
  // command when values are kept, but not when they are forgotten.
  if (!forget && HasNegativeLineValues(*st.CurrentNetwork)) {
    run.Refuse(kNegativeCapacitiesMessage);
    return;
  }
  run.BeginCommand("Searching maximum flow");
  // The two zeros take the place of the end vertices; the cluster passed last supplies the pairs
  // instead.
  if (ComputeMaximumFlow(st, 0, 0, forget, false, st.CurrentCluster))
    run.PublishAdd(ObjectKind::Network);
  run.EndCommand();
}

void DomainCommand(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  if (!run.NeedNetwork() || !run.Need(ctx.st.CurrentNetwork->dimen >= 2)) return;
  std::int32_t distance = 0;
  if (!run.AskInteger("Maximal distance ", " Distance (0 - No limit):", distance)) return;
  // The direction goes in as an argument here, unlike in InfluenceCommand, which has to call
  // SetDirection first.
  if (!ComputeInfluenceDomains(ctx.st, mode, distance)) return;
  run.PublishAdd(ObjectKind::Partition);
  run.PublishRefill(ObjectKind::Vector);
}

void InfluenceCommand(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!"))
    return;
  run.SetDirection(mode);
  run.BeginCommand("Influence");
  // A failed computation skips the publishing but not EndCommand.
  if (InfluencePartition(ctx.st)) run.PublishAdd(ObjectKind::Partition);
  run.EndCommand();
}

}  // namespace

void RegisterPathCommands(CommandRegistry& r) {
  // Items of the same direction differ by their command: Input2, Input19 and Input16 all pass
  // ModeInput, to neighbours, domains and influence in turn.
  r.Register("Input2", [](CommandContext& c) { KNeighboursCommand(c, ModeInput); });
  r.Register("Output3", [](CommandContext& c) { KNeighboursCommand(c, ModeOutput); });
  r.Register("All3", [](CommandContext& c) { KNeighboursCommand(c, ModeAll); });
  r.Register("Oneshortest1", [](CommandContext& c) { PathsCommand(c, 1, false); });
  r.Register("AllShortest1", [](CommandContext& c) { PathsCommand(c, 2, false); });
  r.Register("Porecje1", [](CommandContext& c) { PathsCommand(c, 2, true); });
  r.Register("LongestShortest1", LongestShortest1Click);
  r.Register("GeodesicsMatrix1", GeodesicsMatrix1Click);
  r.Register("AllVertices1", [](CommandContext& c) { DistributionCommand(c, false); });
  r.Register("FromVerticesinCluster1", [](CommandContext& c) { DistributionCommand(c, true); });
  r.Register("SelectedPair1", SelectedPair1Click);
  r.Register("PairsinCluster1", PairsinCluster1Click);
  r.Register("Input19", [](CommandContext& c) { DomainCommand(c, ModeInput); });
  r.Register("Output20", [](CommandContext& c) { DomainCommand(c, ModeOutput); });
  r.Register("All22", [](CommandContext& c) { DomainCommand(c, ModeAll); });
  r.Register("Input16", [](CommandContext& c) { InfluenceCommand(c, ModeInput); });
  r.Register("Output17", [](CommandContext& c) { InfluenceCommand(c, ModeOutput); });
  r.Register("All20", [](CommandContext& c) { InfluenceCommand(c, ModeAll); });
}

}  // namespace vexal
