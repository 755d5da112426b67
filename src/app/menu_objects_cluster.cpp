// Handlers of the Cluster menu (new clusters, the current cluster with the
// current partition) and of the Hierarchy menu (the current hierarchy as a
// cluster, partition or permutation, and its dendrogram picture).
#include <filesystem>
#include <string>

#include "app/command_skeleton.h"
#include "app/menu_objects.h"
#include "core/state.h"
#include "objects/clusters.h"
#include "objects/dendrogram.h"
#include "objects/hierarchy.h"

namespace vexal {

namespace {

void CreateCompleteCluster1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  // The current network's size is offered so that the cluster fits it by default; without a
  // network the offer is 1. The user may still enter another number.
  std::int32_t n = NetworkSizeOr(ctx.st, 1);
  if (!run.AskInteger("Dimension of cluster", "", n)) return;
  if (CreateCompleteCluster(ctx.st, n) == nullptr) return;
  run.PublishAdd(ObjectKind::Cluster);
}

void BinarizePartition1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.Need(ctx.st.CurrentCluster != nullptr && ctx.st.CurrentPartition != nullptr,
                "Cluster and Partition needed!"))
    return;
  if (BinarizePartitionByCluster(ctx.st) == nullptr) return;
  run.PublishAdd(ObjectKind::Partition);
}

void ExtractCluster1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Hierarchy)) return;
  const std::optional<std::string> name =
      ctx.st.platform.InputQuery({"Extracting Cluster", "Select Cluster", ""});
  // Only Cancel ends here. An empty answer is still an answer and goes on to the lookup, whose
  // false result then ends the command without publishing.
  if (!name) return;
  if (!ClusterFromHierarchyNode(ctx.st, *name)) return;
  run.PublishAdd(ObjectKind::Cluster);
}

// The dendrogram needs the heights that hierarchical clustering keeps in the
// node names, and the network whose vertices the leaves are.
void Drawdendrogram1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  State& st = ctx.st;
  const hier* h = st.CurrentHierarchy;
  // The null tests must stay in front, since both sizes are read through these pointers. Equal
  // sizes are needed because the leaves are matched with the network's vertices.
  if (!run.Need(h != nullptr && st.CurrentNetwork != nullptr && h->dimen == st.CurrentNetwork->dimen,
                "Hierarchy and corresponding Network needed!"))
    return;
  // Only the name of the node at h->k is examined; a "[" there is taken as the sign that the
  // dissimilarities were stored. The names of other nodes are not checked here.
  if (!run.Need(h->k != nullptr && h->k->ime.find('[') != std::string::npos,
                "Dissimilarities must be stored in nodes of Hierarchy between [ and ]."))
    return;
  const auto file = AskExportFile(st, "Export as Dendrogram to EPS",
                                  "Dendrogram with Labels (*.eps)|*.eps|Dendrogram with Numbers (*.eps)|*.eps");
  if (!file) return;
  // The choice 2, the second entry of the filter, draws numbers; any other value falls back to 1,
  // labels.
  ExportHierarchyDendrogramEps(st, file->first, file->second == 2 ? 2 : 1);
}

}  // namespace

void RegisterClusterMenuCommands(CommandRegistry& r) {
  // Cluster.
  r.Register("CreateEmptyCluster1", [](CommandContext& c) {
    CommandRun run(c);
    if (CreateEmptyCluster(c.st) != nullptr) run.PublishAdd(ObjectKind::Cluster);
  });
  r.Register("CreateCompleteCluster1", CreateCompleteCluster1Click);
  r.Register("MakePartition1", [](CommandContext& c) {
    CommandRun run(c);
    if (!run.NeedObject(ObjectKind::Cluster)) return;
    // This worker asks its own questions and answers with true or false instead of an object, so
    // it cannot go through MakeFromCurrent as the hierarchy items below do.
    if (!PartitionFromClusterDialog(c.st)) return;
    run.PublishAdd(ObjectKind::Partition);
  });
  r.Register("BinarizePartition1", BinarizePartition1Click);

  // Hierarchy.
  r.Register("ExtractCluster1", ExtractCluster1Click);
  r.Register("MakePartition2", [](CommandContext& c) {
    // The worker's result is only tested for nullptr; MakeFromCurrent does the check for a
    // hierarchy before it and the publishing after it.
    MakeFromCurrent(c, ObjectKind::Hierarchy, ObjectKind::Partition, PartitionFromHierarchy);
  });
  r.Register("MakePermutation3", [](CommandContext& c) {
    MakeFromCurrent(c, ObjectKind::Hierarchy, ObjectKind::Permutation, PermutationFromHierarchy);
  });
  r.Register("Drawdendrogram1", Drawdendrogram1Click);
}

}  // namespace vexal
