// The object menus of the main window: Partition and Partitions
// (menu_objects_partition.cpp), Vector and Vectors (menu_objects_vector.cpp), Permutation and
// Permutations (menu_objects_permutation.cpp), Cluster and Hierarchy
// (menu_objects_cluster.cpp).
#pragma once

#include <cstdint>

#include "app/command_skeleton.h"

namespace vexal {

void RegisterPartitionMenuCommands(CommandRegistry& registry);
void RegisterVectorMenuCommands(CommandRegistry& registry);
void RegisterPermutationMenuCommands(CommandRegistry& registry);
void RegisterClusterMenuCommands(CommandRegistry& registry);

// All four.
inline void RegisterObjectMenuCommands(CommandRegistry& registry) {
  RegisterPartitionMenuCommands(registry);
  RegisterVectorMenuCommands(registry);
  RegisterPermutationMenuCommands(registry);
  RegisterClusterMenuCommands(registry);
}

// The first answer of the dimension questions of the object menus: the
// current network's number of vertices, or `fallback` without a network.
std::int32_t NetworkSizeOr(const State& st, std::int32_t fallback);

// An item without questions: it needs a current object of kind `need`
// (silently), runs the worker on the state and publishes the object of kind
// `made` that the worker returns (nothing when it returns nullptr).
template <class Worker>
void MakeFromCurrent(CommandContext& ctx, ObjectKind need, ObjectKind made, Worker worker) {
  CommandRun run(ctx);
  if (!run.NeedObject(need)) return;
  if (worker(ctx.st) == nullptr) return;
  run.PublishAdd(made);
}

}  // namespace vexal
