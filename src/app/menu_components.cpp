// Handlers of Net > Components: Strong, Weak and Strong-Periodic.
#include "app/menu_components.h"

#include "analysis/components.h"
#include "analysis/periodic.h"
#include "app/command_skeleton.h"
#include "core/state.h"

namespace vexal {

namespace {

// Asks for a minimum component size, runs the component search on the current network and
// publishes the resulting partition. The item's Tag supplies the offered size and takes the answer
// back, so the next click starts from it, while a cancel leaves the Tag alone. Strong and weak
// share one handler through a mode; the periodic item follows the same steps with its own worker.
void Components(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  std::int32_t minimum = run.Tag();
  if (!run.AskInteger("Minimum size of components", "", minimum)) return;
  run.RememberTag(minimum);
  ComponentPartition(ctx.st, ctx.st.CurrentPartition, mode, minimum, true);
  run.PublishAdd(ObjectKind::Partition);
}

void StrongPeriodic1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  std::int32_t minimum = run.Tag();
  if (!run.AskInteger("Minimum size of components", "", minimum)) return;
  run.RememberTag(minimum);
  ComputePeriodicComponents(ctx.st, minimum);
  run.PublishAdd(ObjectKind::Partition);
}

}  // namespace

void RegisterComponentsCommands(CommandRegistry& r) {
  r.Register("Strong1", [](CommandContext& c) { Components(c, kStrongComponents); });
  r.Register("Weak1", [](CommandContext& c) { Components(c, kWeakComponents); });
  r.Register("StrongPeriodic1", StrongPeriodic1Click);
}

}  // namespace vexal
