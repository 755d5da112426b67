// Handlers of the Vastro menu: the commands for working with clusters that
// hold the original vertex numbers of an extracted network.
#include <string>
#include <utility>
#include <vector>

#include "app/command_skeleton.h"
#include "app/mainmodel.h"
#include "app/menu_macro.h"
#include "app/menu_file.h"
#include "app/menu_vastro.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/intlists.h"
#include "core/selection.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/drawoptions.h"
#include "objects/clusters.h"
#include "objects/conversions.h"
#include "objects/objectedit.h"
#include "objects/partition_ops.h"
#include "objects/permutation_ops.h"
#include "objects/vector_ops.h"
#include "platform/platform.h"
#include "replay/repeat.h"
#include "replay/runner.h"

namespace vexal {

namespace {

// ---- Vastro ----

constexpr const char* kLabelFileFilter = "Vexal - vertex labels only (*.net)|*.net";

void UpdatingClusterwithOriginalVertexNumbers1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  std::int32_t mode = run.Tag();
  if (!run.AskIntegerInRange("Updating Cluster",
                             "Update Cluster with original vertex numbers:\n"
                             " 1 - Always ask before updating\n"
                             " 2 - Update without asking\n"
                             " 0 - Do not update",
                             mode, 0, 2))
    return;
  run.RememberTag(mode);
}

// Vertex v is written with the cluster's v-th member as its label: the
// cluster holds the original vertex numbers of the network's vertices. A
// cluster of another size than the network makes the item do nothing.
void NETWORKWrite1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  State& st = ctx.st;
  const net1* net = st.CurrentNetwork;
  const skupina* c = st.CurrentCluster;
  if (net == nullptr || c == nullptr || c->k == nullptr) return;
  if (static_cast<std::int64_t>(ClusterMembers(*c).size()) != net->dimen) return;
  SaveNetworkDialog(st, ctx.main != nullptr ? &ctx.main->settings.exportDefaults : nullptr, c);
}

void ExtractSubclusteraccordingtoPartition1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  std::string classes = ctx.items.Hint("Partition2");
  if (!SubclusterByPartitionDialog(ctx.st, classes)) return;
  run.PublishAdd(ObjectKind::Cluster);
}

// The save dialog of the two label files; the folder follows a written file.
template <class Writer>
void WriteLabelFile(State& st, const std::string& title, Writer write) {
  FileRequest request;
  request.title = title;
  request.filter = kLabelFileFilter;
  request.initialDir = st.Net_Dir;
  const std::optional<FileAnswer> a = st.platform.SaveFile(request);
  if (!a || a->files.empty()) return;
  if (write(a->files.front())) st.Net_Dir = FolderOf(a->files.front());
}

void WriteDefaultVertexLabelsfoFile1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Cluster)) return;
  State& st = ctx.st;
  WriteLabelFile(st, "Write Cluster values as default vertex labels to file ",
                 [&st](const std::string& file) { return WriteClusterAsNetwork(st, file); });
}

void WriteStandard1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Partition)) return;
  State& st = ctx.st;
  std::string classes = ctx.items.Hint("Partition2");
  if (!run.AskRangeList("Select clusters", std::string(kRangeListPrompt), classes)) return;
  ctx.items.SetHint("Partition2", classes);
  const clu1* c = st.CurrentPartition;
  WriteLabelFile(st, "", [&](const std::string& file) {
    return WriteSelectedVerticesAsNetwork(st, c, "[" + classes + "]", file);
  });
}

}  // namespace

void RegisterVastroCommands(CommandRegistry& r) {
  r.Register("UpdatingClusterwithOriginalVertexNumbers1",
             UpdatingClusterwithOriginalVertexNumbers1Click);
  r.Register("NETWORKWrite1", NETWORKWrite1Click);
  r.Register("ExtractSubclusteraccordingtoPartition1",
             ExtractSubclusteraccordingtoPartition1Click);
  r.Register("WriteDefaultVertexLabelsfoFile1", WriteDefaultVertexLabelsfoFile1Click);
  r.Register("WriteStandard1", WriteStandard1Click);
}

}  // namespace vexal
