// Handlers of Net > Components > Strong-Periodic, the line values and
// relations reports and the recoding of line values, Net > Citation
// Weights, Net > Critical Path Method - CPM, the islands, Operations >
// Permutation* (travelling salesman, seriation, clumping) and Nets >
// Fragment (First in Second) > Find.
#include "app/menu_structure.h"

#include "analysis/linevalues.h"
#include "analysis/periodic.h"
#include "app/command.h"
#include "core/state.h"

namespace vexal {

namespace {

void StrongPeriodic1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  std::int32_t minimum = run.Tag();
  if (!run.AskInteger("Minimum size of components", "", minimum)) return;
  run.RememberTag(minimum);
  ComputePeriodicComponents(ctx.st, minimum);
  run.PublishAdd(ObjectKind::Partition);
}

// Info > Network > Line Values: the question about the intervals starts
// from its own default, not from an earlier answer.
void LineValues1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  ctx.st.CurrentLine.clear();
  int flag = 1;
  ReportLineValues(ctx.st, kReportLineValues, flag);
}

void Recode1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  ctx.st.CurrentLine.clear();
  int flag = 1;
  if (ReportLineValues(ctx.st, kOfferRecoding, flag)) run.PublishInPlace(flag == 1);
}

void MultipleRelations1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedLines()) return;
  ReportRelations(ctx.st);
}

}  // namespace

void RegisterStructureCommands(CommandRegistry& r) {
  r.Register("StrongPeriodic1", StrongPeriodic1Click);
  r.Register("LineValues1", LineValues1Click);
  r.Register("Recode1", Recode1Click);
  r.Register("MultipleRelations1", MultipleRelations1Click);
  RegisterVectorOpsCommands(r);
}

}  // namespace vexal
