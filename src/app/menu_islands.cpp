// Handlers of the Islands items: islands of line weights and of vertex
// weights, general and simple.
#include "app/menu_islands.h"

#include <algorithm>
#include <string>

#include "analysis/islands.h"
#include "app/command_skeleton.h"
#include "core/state.h"

namespace vexal {

namespace {

// The size limits of islands: the minimum offered as given, the maximum
// offered as the minimum.
bool AskIslandLimits(CommandRun& run, std::int32_t n, std::int32_t& minimum, std::int32_t& maximum) {
  // A minimum remembered from another network may not fit this one, so it is brought into 1..n
  // first: 50 becomes 20 when n is 20. The inner std::max keeps the upper bound at 1 or more,
  // because std::clamp needs bounds in order even when n is 0.
  minimum = std::clamp(minimum, 1, std::max(n, 1));
  if (!run.AskIntegerInRange("Input minimum", "Minimum size of the island", minimum, 1, n))
    return false;
  // The accepted minimum is also the lower bound of this question, so whatever the caller had in
  // `maximum` is overwritten. A minimum of 5 in a network of 20 offers 5 within 5..20.
  maximum = minimum;
  return run.AskIntegerInRange("Input maximum",
                               "Maximum size of the island (<=" + std::to_string(n) + ")", maximum,
                               minimum, n);
}

void LineWeightIslandsClick(CommandContext& ctx, bool simple) {
  CommandRun run(ctx);
  State& st = ctx.st;
  if (!run.NeedNetwork("Network needed!") ||
      !run.Need(st.CurrentNetwork->LineCount() > 0, "Network needed!"))
    return;
  const std::int32_t n = st.CurrentNetwork->dimen;
  // The minimum is remembered by the Islands submenu, for both variants.
  std::int32_t minimum = ctx.items.Tag("Islands1"), maximum = 0;
  if (!AskIslandLimits(run, n, minimum, maximum)) return;
  // Stored only after both questions were answered, so a cancel at either one keeps the earlier
  // minimum.
  ctx.items.SetTag("Islands1", minimum);
  int mode = kIslandsNoNetwork;
  if (run.Option("RemoveCorrespondingLinesfromNetwork1"))
    mode = run.MakeNewNetwork(NewNetworkRule::LimitBound) ? kIslandsNewNetwork : kIslandsInPlace;
  // Only a negative result stops the command before anything is published; 0 counts as success.
  if (LineWeightIslands(st, minimum, maximum, simple, mode) < 0) return;
  run.PublishAdd(ObjectKind::Partition);
  run.PublishAdd(ObjectKind::Vector);
  if (mode != kIslandsNoNetwork) run.PublishInPlace();
}

void VertexWeightIslandsClick(CommandContext& ctx, bool simple) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Vector, "Network and Vector of equal size needed!")) return;
  // This minimum starts at 1 on each run and is not written back to a tag.
  std::int32_t minimum = 1, maximum = 0;
  if (!AskIslandLimits(run, ctx.st.CurrentNetwork->dimen, minimum, maximum)) return;
  if (VertexWeightIslands(ctx.st, minimum, maximum, simple) >= 0)
    run.PublishAdd(ObjectKind::Partition);
}

}  // namespace

void RegisterIslandsCommands(CommandRegistry& r) {
  r.Register("LineWeights1", [](CommandContext& c) { LineWeightIslandsClick(c, false); });
  r.Register("LineWeightsSimple1", [](CommandContext& c) { LineWeightIslandsClick(c, true); });
  r.Register("VertexWeights1", [](CommandContext& c) { VertexWeightIslandsClick(c, false); });
  r.Register("VertexWeights21", [](CommandContext& c) { VertexWeightIslandsClick(c, true); });
}

}  // namespace vexal
