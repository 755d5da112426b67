// Handlers of the Operations menu's functional compositions and reorderings
// of partitions and vectors.
#include <string>
#include <utility>
#include <vector>

#include "app/command_skeleton.h"
#include "app/mainmodel.h"
#include "app/menu_macro.h"
#include "app/menu_file.h"
#include "app/menu_compositions.h"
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

}  // namespace

void RegisterCompositionCommands(CommandRegistry& r) {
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
}

}  // namespace vexal
