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

// The members of a cluster in ring order (oldest first).
std::vector<std::int32_t> Members(const skupina& c) {
  std::vector<std::int32_t> out;
  if (const stacktype* tail = c.k)
    for (const stacktype* x = tail->nasl;; x = x->nasl) {
      out.push_back(x->id);
      if (x == tail) break;
    }
  return out;
}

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
// cluster holds the original vertex numbers of the network's vertices. The
// network's own labels are put back after the save, whatever it answers.
void NETWORKWrite1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  State& st = ctx.st;
  net1* net = st.CurrentNetwork;
  const skupina* c = st.CurrentCluster;
  if (net == nullptr || c == nullptr) return;
  const std::vector<std::int32_t> members = Members(*c);
  if (members.empty() || static_cast<std::int64_t>(members.size()) != net->dimen) return;

  struct Restore {
    net1& net;
    std::vector<std::string> labels;
    bool hadData;
    ~Restore() {
      if (!hadData) {
        net.vd.clear();
        return;
      }
      for (std::size_t v = 1; v < labels.size(); ++v) net.vd[v].id = std::move(labels[v]);
    }
  } restore{*net, {}, net->HasVertexData()};
  if (!restore.hadData) net->vd.resize(static_cast<std::size_t>(net->dimen) + 1);
  restore.labels.resize(net->vd.size());
  for (std::size_t v = 1; v < net->vd.size(); ++v) {
    restore.labels[v] = std::move(net->vd[v].id);
    net->vd[v].id = std::to_string(members[v - 1]);
  }
  SaveNetworkDialog(st);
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
