// Handlers of Net > Partitions > Degree and Core (input, output, all).
#include "app/menu_degrees.h"

#include "analysis/degrees.h"
#include "app/command_skeleton.h"
#include "core/state.h"

namespace vexal {

namespace {

// Computes degrees or cores of the current network in one of three directions, numbered 0 for
// input, 1 for output and 2 for all. Degrees publish a partition and a vector, cores only a
// partition, and a failed worker publishes nothing.
void Degrees(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  run.SetDirection(mode);
  if (!DegreePartition(ctx.st, ctx.st.CurrentPartition, mode)) return;
  run.PublishAdd(ObjectKind::Partition);
  run.PublishAdd(ObjectKind::Vector);
}

void Cores(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  // This must precede the worker: CorePartition gets no mode argument, unlike DegreePartition, so
  // the direction reaches it only through this call.
  run.SetDirection(mode);
  if (!CorePartition(ctx.st, ctx.st.CurrentPartition)) return;
  run.PublishAdd(ObjectKind::Partition);
}

}  // namespace

void RegisterDegreesCommands(CommandRegistry& r) {
  r.Register("Inout1", [](CommandContext& c) { Degrees(c, 0); });
  r.Register("Output1", [](CommandContext& c) { Degrees(c, 1); });
  r.Register("All1", [](CommandContext& c) { Degrees(c, 2); });
  r.Register("Input1", [](CommandContext& c) { Cores(c, 0); });
  r.Register("Output2", [](CommandContext& c) { Cores(c, 1); });
  r.Register("All2", [](CommandContext& c) { Cores(c, 2); });
}

}  // namespace vexal
