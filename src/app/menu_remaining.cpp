// Handlers of the Operations menu's functional compositions and reorderings
// of partitions and vectors, of Info > Network > Vertex Label -> Vertex
// Number, and of the Vastro menu (the commands for working with clusters
// that hold the original vertex numbers of an extracted network), and the
// command behind the Options dialog's button "Repeat Last Command".
#include <string>
#include <utility>
#include <vector>

#include "app/command_skeleton.h"
#include "app/mainmodel.h"
#include "app/menu_macro.h"
#include "app/menu_file.h"
#include "app/menu_remaining.h"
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

// ---- Operations > Functional Composition ----

// The partition workers say themselves which operand is missing.
template <class Worker>
void ComposeItem(CommandContext& ctx, Worker worker) {
  CommandRun run(ctx);
  if (worker(ctx.st) == nullptr) return;
  run.PublishAdd(ObjectKind::Partition);
}

// The vector compositions: the handler names the missing operand.
void ComposeWithVector(CommandContext& ctx, ObjectKind with, const char* warning,
                       vec* (*worker)(State&)) {
  CommandRun run(ctx);
  if (!run.NeedObject(with, warning) || !run.NeedObject(ObjectKind::Vector, warning)) return;
  if (worker(ctx.st) == nullptr) return;
  run.PublishAdd(ObjectKind::Vector);
}

// The result is a permutation only when both have the same dimension; the
// worker then makes a permutation, else a partition.
void PermutationPermutation1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  State& st = ctx.st;
  const clu1* first = st.CurrentPermutation;
  const clu1* second = st.FindPermutationByTitle(st.selectors.Drugiperm.text);
  if (ComposePermutations(st, first, second) == nullptr) return;
  run.PublishAdd(first->dimen == second->dimen ? ObjectKind::Permutation : ObjectKind::Partition);
}

// ---- Operations > Reorder ----

// The object (of `dimension`, -1 when absent) must match the current
// permutation in size; the worker runs inside the item's own report block.
template <class Worker>
void ReorderItem(CommandContext& ctx, std::int32_t dimension, ObjectKind made, const char* title,
                 Worker worker) {
  CommandRun run(ctx);
  const clu1* p = ctx.st.CurrentPermutation;
  if (!run.Need(dimension >= 0 && p != nullptr && dimension == p->dimen, "Cannot Reorder!")) return;
  run.BeginCommand(title);
  if (worker(ctx.st) != nullptr) run.PublishAdd(made);
  run.EndCommand();
}

// ---- Info > Network > Vertex Label -> Vertex Number ----

void VertexLabelVertexNumber1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedVertexData()) return;
  State& st = ctx.st;
  std::int32_t v = run.Tag();
  if (!run.AskVertex(v, "Select vertex number or label")) return;
  run.RememberTag(v);
  BeginReport(st, "Vertex number and its label");
  ReportLine(st, std::to_string(v) + ". " + st.CurrentNetwork->vd[v].id);
  EndCommandNoTime(st);
}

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

// ---- Repeat Last Command (the Options dialog's button) ----

void RepeatCommandClick(CommandContext& ctx) {
  const char* countItem = "RepeatLastCommandComplete1";
  std::int32_t count = ctx.items.Tag(countItem);
  MacroHooks hooks;
  std::function<void(const std::string&)> caption;
  if (ctx.main != nullptr) {
    hooks.drawing = ctx.main->drawing;
    caption = ctx.main->repeatCaption;
  }
  RepeatLastCommand(ctx.st, ProgramMacroRows(), ctx.st.options.CheckListBox1, count, caption,
                    &hooks);
  ctx.items.SetTag(countItem, count);
}

}  // namespace

void RegisterRemainingCommands(CommandRegistry& r) {
  r.Register("PartitionPartition1", [](CommandContext& c) {
    ComposeItem(c, [](State& st) {
      return ComposePartitions(st, st.CurrentPartition,
                               st.FindPartitionByTitle(st.selectors.Drugipart.text));
    });
  });
  r.Register("PartitionPermutation1", [](CommandContext& c) {
    ComposeItem(c, [](State& st) {
      return ComposePermutationPartition(st, st.CurrentPermutation, st.CurrentPartition);
    });
  });
  r.Register("PermutationPartition1", [](CommandContext& c) {
    ComposeItem(c, [](State& st) {
      return ComposePartitionPermutation(st, st.CurrentPartition, st.CurrentPermutation);
    });
  });
  r.Register("PermutationPermutation1", PermutationPermutation1Click);
  r.Register("VectorPartition1", [](CommandContext& c) {
    ComposeWithVector(c, ObjectKind::Partition, "Partition and Vector needed!",
                      ComposePartitionVector);
  });
  r.Register("VectorPermutation1", [](CommandContext& c) {
    ComposeWithVector(c, ObjectKind::Permutation, "Permutation and Vector needed!",
                      ComposePermutationVector);
  });
  r.Register("Partition3", [](CommandContext& c) {
    ReorderItem(c, CurrentDimension(c.st, ObjectKind::Partition), ObjectKind::Partition,
                "Reordering partition", [](State& st) {
                  return ReorderPartition(st, st.CurrentPartition, st.CurrentPermutation);
                });
  });
  r.Register("Vector4", [](CommandContext& c) {
    ReorderItem(c, CurrentDimension(c.st, ObjectKind::Vector), ObjectKind::Vector,
                "Reordering vector", ReorderVector);
  });
  r.Register("VertexLabelVertexNumber1", VertexLabelVertexNumber1Click);
  r.Register("UpdatingClusterwithOriginalVertexNumbers1",
             UpdatingClusterwithOriginalVertexNumbers1Click);
  r.Register("NETWORKWrite1", NETWORKWrite1Click);
  r.Register("ExtractSubclusteraccordingtoPartition1",
             ExtractSubclusteraccordingtoPartition1Click);
  r.Register("WriteDefaultVertexLabelsfoFile1", WriteDefaultVertexLabelsfoFile1Click);
  r.Register("WriteStandard1", WriteStandard1Click);
  r.Register(kRepeatCommand, RepeatCommandClick);
}

}  // namespace vexal
