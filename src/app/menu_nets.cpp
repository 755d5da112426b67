// Handlers of the Nets menu (two networks: the current one and the one
// shown in the second network selector) and of the Operations items that
// shrink, extract, reorder and expand networks.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/command_skeleton.h"
#include "app/menu_transform.h"
#include "core/objects.h"
#include "core/selection.h"
#include "core/state.h"
#include "objects/subnet.h"
#include "transform/extract.h"
#include "transform/multiply.h"
#include "transform/shrink.h"
#include "transform/single.h"
#include "transform/relations.h"
#include "transform/twonet.h"

namespace vexal {

namespace {

// ---- Nets ----

void TwoNetworks(CommandContext& ctx, int operation, int rule = 0) {
  CommandRun run(ctx);
  // The second network is passed by its title in the selector, not as a pointer. `rule` matters to
  // the two intersection operations, which are registered with 1 to 8; the other operations leave
  // it at 0.
  if (!RunTwoNetworkOperation(ctx.st, operation, ctx.st.selectors.Druginet.text, rule)) return;
  run.PublishAdd(ObjectKind::Network);
  if (operation == OpExtended) run.PublishAdd(ObjectKind::Partition);
}

void MultiplyFirstSecond1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  State& st = ctx.st;
  net1* first = st.CurrentNetwork;
  net1* second = st.FindNetworkByTitle(st.selectors.Druginet.text);
  if (first == nullptr || second == nullptr) {
    run.Refuse("Select two networks first!");
    return;
  }
  // The dimensions decide which product is possible. A dimen2 of 0 is treated as a one-mode
  // network; otherwise dimen2 counts the rows and dimen - dimen2 the columns, and the columns of
  // the first must match the rows of the second.
  const int nA = first->dimen, rA = first->dimen2, nB = second->dimen, rB = second->dimen2;
  bool oneModeResult = false;
  // With equal totals and matching inner sizes the result is square, so it can be read either way.
  // For nA = nB = 5, rA = 2 and rB = 3 the inner size is 3 and the result has 2 rows and 5 - 3 = 2
  // columns.
  if (nA == nB && nA - rA == rB) oneModeResult = run.AskYesNo("Result is a 1-Mode Network?");
  int kind = 0;
  // Two one-mode networks need equal sizes. Two two-mode networks need only the inner match: 2 + 3
  // vertices times 3 + 4 gives ProductTwoMode. A one-mode network paired with a two-mode one
  // leaves kind at 0 and is refused.
  if (nA == nB && rA == 0 && rB == 0) kind = ProductOneMode;
  else if (rA != 0 && rB != 0 && nA - rA == rB)
    kind = nA == nB && oneModeResult ? ProductTwoModeSquare : ProductTwoMode;
  if (kind == 0) {
    run.Refuse("Selected two Networks cannot be multiplied!");
    return;
  }
  if (MultiplyNetworks(st, *first, *second, kind)) run.PublishAdd(ObjectKind::Network);
}

// ---- Shrinking ----

// The questions of a shrinking by the option "Type of Connection"; the
// minimum count (item "Shrink1") and the class left unshrunk ("Partition1")
// are remembered for the run. True when a shrunk network was made.
bool ShrinkNetworkDialog(CommandRun& run, bool byHierarchy, bool makePartition) {
  State& st = run.st;
  const int type = st.options.ShrinkConnectionType;
  // Kept because making the network simple may replace the current network. When a step fails, the
  // shrinking still goes on, but from this network; a failure of the second step, run for type 2
  // only, also drops the result of the first.
  net1* started = st.CurrentNetwork;
  if (type != 0 && run.AskYesNo("Shrinking works OK if graph is simple. Do you want to make it simple?")) {
    if (!RemoveLoopsOrMultipleLines(st, false, false, MergeSum, true)) st.CurrentNetwork = started;
    if (type == 2 && !RemoveLoopsOrMultipleLines(st, false, true, MergeSum, true))
      st.CurrentNetwork = started;
  }
  // `t` carries two meanings told apart by its sign: a connection type is passed negated, so type
  // 3 becomes -3, while type 0 is replaced below by a minimum count that is never negative.
  int t = -type;
  double x = 0;
  if (type == 0) {
    std::int32_t answer = run.items.Tag("Shrink1");
    // The question comes back with the last answer until the number is below 32766. Only Cancel
    // leaves the loop early, and then the tag keeps its old value.
    do {
      if (!run.AskInteger("Min number of connections between clusters", "Number smaller than 32766", answer))
        return false;
    } while (answer >= 32766);
    run.items.SetTag("Shrink1", answer);
    // The sign is dropped so that an answer of -3 means a count of 3 and is not taken for a
    // connection type. INT32_MIN has no positive counterpart in 32 bits, so std::abs would
    // overflow; it becomes INT32_MAX instead.
    t = answer == INT32_MIN ? INT32_MAX : std::abs(answer);
  }
  // Only connection type 10 leads here, since counts are not negative. For the other types x stays
  // 0.
  if (t == -10) {
    x = 0.5;
    if (!run.AskReal("Min density of links", "", x)) return false;
  }
  std::int32_t d = 0;
  // Only a partition can have a class left unshrunk. The answer is stored before the shrinking
  // runs, so it is offered again even if that fails.
  if (!byHierarchy) {
    d = run.items.Tag("Partition1");
    if (!run.AskInteger("Do no shrink selected cluster", "Select cluster that will not be shrunk", d))
      return false;
    run.items.SetTag("Partition1", d);
  }
  return byHierarchy ? ShrinkNetworkByHierarchy(st, t, x)
                     : ShrinkNetworkByPartition(st, t, d, x, makePartition, true);
}

void Partition1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Cannot Shrink!")) return;
  if (!ShrinkNetworkDialog(run, false, true)) return;
  run.PublishAdd(ObjectKind::Network);
  run.PublishAdd(ObjectKind::Partition);
}

void Hierarchy2Click(CommandContext& ctx) {
  CommandRun run(ctx);
  // Unlike the shrinking by partition, no size is compared here; a hierarchy and a network with
  // vertices are enough to go on.
  if (!run.NeedObject(ObjectKind::Hierarchy) || !run.NeedVertices()) return;
  if (ShrinkNetworkDialog(run, true, false)) run.PublishAdd(ObjectKind::Network);
}

void ShrinkCoordinates(CommandContext& ctx, bool byHierarchy) {
  CommandRun run(ctx);
  State& st = ctx.st;
  if (!run.NeedObject(byHierarchy ? ObjectKind::Hierarchy : ObjectKind::Partition)) return;
  // The roles are fixed by the selectors: the current network is the shrunk one and the second
  // selector names the full one. Swapping them would pass the networks to the worker the wrong way
  // round.
  net1* shrunk = st.CurrentNetwork;
  net1* full = st.FindNetworkByTitle(st.selectors.Druginet.text);
  if (shrunk == nullptr || full == nullptr) {
    run.Refuse("Select two networks first!");
    return;
  }
  std::int32_t d = 0;
  if (!byHierarchy && !run.AskInteger("Do no shrink selected cluster", "Select cluster which was not shrunk", d))
    d = 0;  // Cancel goes on with no class left unshrunk
  if (CoordinatesFromShrunkNetwork(st, *shrunk, *full, byHierarchy, d)) run.PublishAdd(ObjectKind::Network);
}

// ---- Extraction, removal, reordering ----

void Partition2Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!")) return;
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::LimitBound);
  std::string list = run.Hint();
  if (!run.AskRangeList("Select clusters", std::string(kRangeListPrompt), list)) return;
  // Remembered before the extraction, so the list is offered again even when the worker refuses
  // it. The hint holds the bare answer; the brackets are added only for the call, so 3 is passed
  // as [3].
  run.RememberHint(list);
  net1* net = ctx.st.CurrentNetwork;
  clu1* partition = ctx.st.CurrentPartition;
  if (!ExtractSubnetworkByPartition(ctx.st, net, partition, "[" + list + "]", makeNew)) return;
  run.PublishInPlace();
  run.PublishAdd(ObjectKind::Partition);
}

void Cluster3Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.Need(ctx.st.CurrentNetwork != nullptr && ctx.st.CurrentCluster != nullptr,
                "Network and Cluster needed!"))
    return;
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::LimitBound);
  // A false result is reported as a vertex number in the cluster that does not fit the network;
  // the selectors are then not refilled.
  if (ExtractSubnetworkByCluster(ctx.st, makeNew)) run.PublishRefill(ObjectKind::Network);
  else run.Refuse("Vertex number in Cluster too big!");
}

void asTwo1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!")) return;
  // Two lists need two places to be remembered, so the column list is kept in the hint of the item
  // toGEDCOM1. Any other use of that hint would change the default offered here.
  std::string rows = run.items.Hint("asTwo1"), columns = run.items.Hint("toGEDCOM1");
  if (!run.AskRangeList("Clusters for first mode (rows)", std::string(kRangeListPrompt), rows) ||
      !run.AskRangeList("... and for second mode (cols)", std::string(kRangeListPrompt), columns))
    return;
  // Both hints are written only after both answers, so cancelling the second question leaves the
  // first list as it was too.
  run.items.SetHint("asTwo1", rows);
  run.items.SetHint("toGEDCOM1", columns);
  ExtractTwoModeNetwork(ctx.st, "[" + rows + "]", "[" + columns + "]");
  run.PublishAdd(ObjectKind::Network);
  run.PublishAdd(ObjectKind::Partition);
}

void selectedvertices1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::LimitBound);
  std::string list = run.Hint();
  if (!run.AskRangeList("Select vertices to remove", std::string(kRangeListPrompt), list)) return;
  run.RememberHint(list);
  RemoveSelectedVertices(ctx.st, "[" + list + "]", makeNew);
  run.PublishInPlace();
  run.PublishAdd(ObjectKind::Partition);
}

void Network2Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Permutation, "Cannot Reorder!")) return;
  run.BeginCommand("Reordering");
  // EndCommand follows on both paths, so the block opened by BeginCommand is closed even when no
  // network was made.
  if (ReorderNetwork(ctx.st)) run.PublishAdd(ObjectKind::Network);
  run.EndCommand();
}

void ArcsWithCluster(CommandContext& ctx, bool toCluster) {
  CommandRun run(ctx);
  // The tests run from left to right, so the cluster's size is read only once the cluster is known
  // to exist. An empty cluster is refused with the same message as a missing one.
  if (!run.Need(ctx.st.CurrentNetwork != nullptr && ctx.st.CurrentCluster != nullptr &&
                    ctx.st.CurrentCluster->dimen >= 1,
                "Network and Cluster needed!"))
    return;
  std::int32_t vertex = 1;
  if (!run.AskVertex(vertex, "Select vertex")) return;
  if (AddArcsBetweenVertexAndCluster(ctx.st, vertex, toCluster)) run.PublishAdd(ObjectKind::Network);
}

}  // namespace

void RegisterNetsCommands(CommandRegistry& r) {
  r.Register("Partition1", Partition1Click);
  r.Register("Hierarchy2", Hierarchy2Click);
  r.Register("Partition4", [](CommandContext& c) { ShrinkCoordinates(c, false); });
  r.Register("Hierarchy5", [](CommandContext& c) { ShrinkCoordinates(c, true); });
  r.Register("Partition2", Partition2Click);
  r.Register("Cluster3", Cluster3Click);
  r.Register("asTwo1", asTwo1Click);
  r.Register("selectedvertices1", selectedvertices1Click);
  r.Register("Network2", Network2Click);
  r.Register("ArcsfromVertextoCluster1", [](CommandContext& c) { ArcsWithCluster(c, true); });
  r.Register("ArcsfromClustertoVertex1", [](CommandContext& c) { ArcsWithCluster(c, false); });
  r.Register("Fuse1", [](CommandContext& c) { TwoNetworks(c, OpUnionOfLines); });
  // The position in this table and the next sets the rule number: Add5 and Add6 get rule 1,
  // Second1 and Second2 rule 8. Reordering a row silently changes what the items compute, and both
  // tables must keep eight entries for the loop below.
  static const char* const kCross[] = {"Add5", "Subtract3", "Multiply2", "Divide2",
                                       "Min7", "MAx8",      "First1",    "Second1"};
  static const char* const kPlain[] = {"Add6", "Subtract4", "Multiply3", "Divide3",
                                       "Min8", "Max9",      "First2",    "Second2"};
  for (int rule = 1; rule <= 8; ++rule) {
    // `rule` is captured by value because the handler runs long after the loop variable is gone.
    r.Register(kCross[rule - 1], [rule](CommandContext& c) { TwoNetworks(c, OpCrossIntersect, rule); });
    r.Register(kPlain[rule - 1], [rule](CommandContext& c) { TwoNetworks(c, OpIntersect, rule); });
  }
  r.Register("CrossDifference1", [](CommandContext& c) { TwoNetworks(c, OpCrossDifference); });
  r.Register("Difference1", [](CommandContext& c) { TwoNetworks(c, OpDifference); });
  r.Register("Add1", [](CommandContext& c) { TwoNetworks(c, OpUnionOfVertices); });
  r.Register("NetworkShrink1", [](CommandContext& c) { TwoNetworks(c, OpExtended); });
  r.Register("MultiplyFirstSecond1", MultiplyFirstSecond1Click);

  // Operations > Expand Partition > Make Multiple Relations Network: asked
  // whenever the network has a vertex, whatever its size.
  r.Register("MakeMultipleRelationsNetwork1", [](CommandContext& c) {
    CommandRun run(c);
    if (!run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!")) return;
    // NeedEqualSize comes first, so the network can be read here. With no vertices the left side
    // is already true, and a new network is made without asking.
    const bool makeNew = c.st.CurrentNetwork->dimen < 1 || run.MakeNewNetwork(NewNetworkRule::Always);
    if (PartitionToMultipleRelations(c.st, makeNew)) run.PublishInPlace(makeNew);
  });
}

}  // namespace vexal
