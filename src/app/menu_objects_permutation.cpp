// Handlers of the Permutation menu (new permutations, and objects derived
// from the current permutation) and of the Permutations menu.
#include <string>

#include "app/command_skeleton.h"
#include "app/menu_objects.h"
#include "core/state.h"
#include "objects/conversions.h"
#include "objects/permutation_ops.h"

namespace vexal {

namespace {

// Identity and Random: one dimension question, then the worker inside the
// command's own report block.
template <class Worker>
void NewPermutationItem(CommandContext& ctx, const char* title, Worker worker) {
  CommandRun run(ctx);
  // Without a network the proposed dimension is 1. With one it is the network's dimension, so
  // accepting the answer gives a permutation of matching size.
  std::int32_t n = NetworkSizeOr(ctx.st, 1);
  if (!run.AskInteger("Dimension of permutation", "", n)) return;
  // The report block opens after the question, so a cancelled question leaves no empty block. From
  // here on there is no early return: a worker that gives null skips the publishing but still
  // reaches EndCommand.
  run.BeginCommand(title);
  if (worker(ctx.st, n) != nullptr) run.PublishAdd(ObjectKind::Permutation);
  run.EndCommand();
}

void Random2Mode1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  const net1* net = ctx.st.CurrentNetwork;
  std::int32_t n = net != nullptr ? net->dimen : 10;
  std::int32_t m = net != nullptr ? net->dimen2 : 6;
  if (!run.AskInteger("Dimension of permutation", "", n)) return;
  if (!run.AskInteger("Number of vertices in the first subset", "", m)) return;
  // Equality passes: with n = 10 a subset of 10 is accepted, while 11 is refused before the report
  // block is opened.
  if (!run.Need(m <= n,
                "Number of vertices in subset cannot be larger than total number of vertices!"))
    return;
  run.BeginCommand("Creating Random 2-Mode Permutation");
  if (CreateRandomTwoModePermutation(ctx.st, n, m) != nullptr)
    run.PublishAdd(ObjectKind::Permutation);
  run.EndCommand();
}

void MakePartition3Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Permutation)) return;
  // The range is only shown: the worker says what it cannot do.
  std::int32_t k = 1;
  // The text reads CurrentPermutation, so it must stay below the NeedObject test.
  const std::string range =
      "between 1 and " + std::to_string(ctx.st.CurrentPermutation->dimen);
  if (!run.AskInteger("Number of clusters", range, k)) return;
  if (PartitionFromPermutation(ctx.st, ctx.st.CurrentPermutation, k) == nullptr) return;
  run.PublishAdd(ObjectKind::Partition);
}

}  // namespace

void RegisterPermutationMenuCommands(CommandRegistry& r) {
  r.Register("Identity1", [](CommandContext& c) {
    NewPermutationItem(c, "Creating Identity Permutation", CreateIdentityPermutation);
  });
  r.Register("Random2", [](CommandContext& c) {
    NewPermutationItem(c, "Creating Random Permutation", CreateRandomPermutation);
  });
  r.Register("Random2Mode1", Random2Mode1Click);
  r.Register("Inverse1", [](CommandContext& c) {
    // MakeFromCurrent hands its worker the state alone, so the lambda supplies the current
    // permutation, read at the click and not at registration.
    MakeFromCurrent(c, ObjectKind::Permutation, ObjectKind::Permutation,
                    [](State& st) { return CreateInversePermutation(st, st.CurrentPermutation); });
  });
  r.Register("Mirror1", [](CommandContext& c) {
    MakeFromCurrent(c, ObjectKind::Permutation, ObjectKind::Permutation,
                    [](State& st) { return CreateMirrorPermutation(st, st.CurrentPermutation); });
  });
  r.Register("MakePartition3", MakePartition3Click);
  r.Register("MakeVector2", [](CommandContext& c) {
    MakeFromCurrent(c, ObjectKind::Permutation, ObjectKind::Vector, VectorFromPermutation);
  });
  r.Register("FusePermutations1", [](CommandContext& c) {
    // No CommandRun here: the command gets the selector text as it stands at the click.
    FusePermutationsCommand(c.st, c.st.selectors.Drugiperm.text);
  });
}

}  // namespace vexal
