// Handlers of Net > Partitions > Depth > Acyclic and Net > Numbering (depth
// and breadth first, Reverse Cuthill-McKee).
#include "app/menu_numberings.h"

#include "analysis/numberings.h"
#include "app/command_skeleton.h"
#include "core/state.h"

namespace vexal {

namespace {

void Acyclic1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  run.BeginCommand("Depth Partition of acyclic network");
  const int depth = DepthPartition(ctx.st, ctx.st.CurrentPartition);
  // A depth of 0 or less means that a cycle was found. The command block is closed before the
  // refusal is shown, and no partition is published.
  if (depth <= 0) {
    run.EndCommand();
    run.Refuse("Network is not acyclic!");
    return;
  }
  run.PublishAdd(ObjectKind::Partition);
  run.EndCommand();
}

void SearchNumbering(CommandContext& ctx, int method, int mode) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  run.BeginCommand("Numbering");
  ComputeSearchNumbering(ctx.st, method, mode);
  run.EndCommand();
  run.PublishAdd(ObjectKind::Permutation);
}

void ReverseCuthillMcKee1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  std::int32_t start = 0;
  // 0 is both the preset answer and a legal one: it is passed on as the request for a random
  // start. In a network of 5 vertices the answers 0 to 5 are accepted.
  if (!run.AskIntegerInRange("Starting vertex", "0 - Random vertex", start, 0,
                             ctx.st.CurrentNetwork->dimen))
    return;
  run.BeginCommand("Reverse Cuthill-McKee Numbering");
  ComputeRcmNumbering(ctx.st, start);
  run.EndCommand();
  run.PublishAdd(ObjectKind::Permutation);
}

}  // namespace

void RegisterNumberingsCommands(CommandRegistry& r) {
  r.Register("Acyclic1", Acyclic1Click);
  // The first number separates the items ending in 4 (method 1) from those ending in 5 (method 2);
  // the second is 1 for Strong and 2 for Weak. The worker gets both unchanged.
  r.Register("Strong4", [](CommandContext& c) { SearchNumbering(c, 1, 1); });
  r.Register("Weak4", [](CommandContext& c) { SearchNumbering(c, 1, 2); });
  r.Register("Strong5", [](CommandContext& c) { SearchNumbering(c, 2, 1); });
  r.Register("Weak5", [](CommandContext& c) { SearchNumbering(c, 2, 2); });
  r.Register("ReverseCuthillMcKee1", ReverseCuthillMcKee1Click);
}

}  // namespace vexal
