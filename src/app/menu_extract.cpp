// Handlers of the Operations items that extract a subnetwork (by partition,
// cluster or two modes), remove selected vertices, reorder a network and add
// arcs between a vertex and a cluster.
#include "app/menu_extract.h"

#include <cstdint>
#include <string>

#include "app/command_skeleton.h"
#include "core/selection.h"
#include "core/state.h"
#include "objects/subnet.h"
#include "transform/extract.h"

namespace vexal {

namespace {

// Each check returns early, so the network and partition are touched only once a partition of
// matching size and a cluster list are in hand. The list is remembered before the extraction runs,
// so it is offered again even when the extraction fails and nothing is published.
void Partition2Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!")) return;
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::LimitBound);
  std::string list = run.Hint();
  if (!run.AskRangeList("Select clusters", std::string(kRangeListPrompt), list)) return;
  run.RememberHint(list);
  net1* net = ctx.st.CurrentNetwork;
  clu1* partition = ctx.st.CurrentPartition;
  // The bare answer is wrapped in brackets for the extraction call: 1-3 is passed on as [1-3],
  // while the remembered hint stays without brackets.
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
  // A false result is reported to the user as a cluster holding a vertex number beyond the
  // network; the sizes are not compared here beforehand.
  if (ExtractSubnetworkByCluster(ctx.st, makeNew)) run.PublishRefill(ObjectKind::Network);
  else run.Refuse("Vertex number in Cluster too big!");
}

void asTwo1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!")) return;
  // Two answers have to be kept for one command, so the column list is stored under a second item
  // name, toGEDCOM1. Reading and writing must use the same pair of names.
  std::string rows = run.items.Hint("asTwo1"), columns = run.items.Hint("toGEDCOM1");
  if (!run.AskRangeList("Clusters for first mode (rows)", std::string(kRangeListPrompt), rows) ||
      !run.AskRangeList("... and for second mode (cols)", std::string(kRangeListPrompt), columns))
    return;
  // Both hints are stored only after both questions are answered; cancelling the second one leaves
  // the earlier pair as it was.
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
  if (ReorderNetwork(ctx.st)) run.PublishAdd(ObjectKind::Network);
  // Closes the command opened by BeginCommand whether or not the reordering gave a network, so the
  // two calls stay paired.
  run.EndCommand();
}

// Serves both directions: toCluster true is the item from the vertex to the cluster, false the one
// from the cluster to the vertex. The null test on the cluster must come before its dimen is read,
// and an empty cluster is refused with the same message as a missing one.
void ArcsWithCluster(CommandContext& ctx, bool toCluster) {
  CommandRun run(ctx);
  if (!run.Need(ctx.st.CurrentNetwork != nullptr && ctx.st.CurrentCluster != nullptr &&
                    ctx.st.CurrentCluster->dimen >= 1,
                "Network and Cluster needed!"))
    return;
  // Vertex 1 is the starting value each time; the answer is not remembered between runs.
  std::int32_t vertex = 1;
  if (!run.AskVertex(vertex, "Select vertex")) return;
  if (AddArcsBetweenVertexAndCluster(ctx.st, vertex, toCluster)) run.PublishAdd(ObjectKind::Network);
}

}  // namespace

// The strings are the keys under which the menu items find their handlers, so they must match the
// item names exactly.
void RegisterExtractCommands(CommandRegistry& r) {
  r.Register("Partition2", Partition2Click);
  r.Register("Cluster3", Cluster3Click);
  r.Register("asTwo1", asTwo1Click);
  r.Register("selectedvertices1", selectedvertices1Click);
  r.Register("Network2", Network2Click);
  r.Register("ArcsfromVertextoCluster1", [](CommandContext& c) { ArcsWithCluster(c, true); });
  r.Register("ArcsfromClustertoVertex1", [](CommandContext& c) { ArcsWithCluster(c, false); });
}

}  // namespace vexal
