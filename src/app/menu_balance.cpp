// Handler of the button "RUN" of the Options panel "Partitioning Signed
// Graphs", opened by Operations > Balance*.
#include "app/menu_balance.h"

#include "blockmodel/signed_balance.h"
#include "core/state.h"

namespace vexal {

namespace {

// The button "RUN" of the Options panel "Partitioning Signed Graphs": the
// worker follows from the network's mode and the panel's check boxes.
void BalanceCommandClick(CommandContext& ctx) {
  CommandRun run(ctx);
  const SignedArguments a = SignedArgumentsFromOptions(ctx.st);
  const SignedWorker w = ChooseSignedWorker(ctx.st, a);
  if (!CheckSignedArguments(ctx.st, w, a)) return;
  run.BeginCommand(SignedCommandTitle(w, a));
  RunSignedWorker(ctx.st, w, a);
  run.PublishRefill(ObjectKind::Partition);
  run.EndCommand();
}

}  // namespace

void RegisterBalanceCommands(CommandRegistry& r) { r.Register(kBalanceCommand, BalanceCommandClick); }

}  // namespace vexal
