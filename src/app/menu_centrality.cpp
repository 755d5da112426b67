// Handlers of Net > Vector > Centrality: Closeness and Betweenness.
#include "app/menu_centrality.h"

#include "analysis/centrality.h"
#include "app/command_skeleton.h"
#include "core/state.h"

namespace vexal {

namespace {

// Computes a centrality of the current network and publishes it as a vector. The handlers stop
// without publishing when there is no network or the worker reports failure. The registration
// supplies the closeness mode; betweenness takes none.
void Closeness(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  if (!ComputeClosenessCentrality(ctx.st, mode)) return;
  run.PublishAdd(ObjectKind::Vector);
}

void Betweenness2Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  if (!ComputeBetweennessCentrality(ctx.st)) return;
  run.PublishAdd(ObjectKind::Vector);
}

}  // namespace

void RegisterCentralityCommands(CommandRegistry& r) {
  // The modes 0, 1 and 2 belong to the Input, Output and All items.
  r.Register("Input17", [](CommandContext& c) { Closeness(c, 0); });
  r.Register("Output18", [](CommandContext& c) { Closeness(c, 1); });
  r.Register("All21", [](CommandContext& c) { Closeness(c, 2); });
  r.Register("Betweenness2", Betweenness2Click);
}

}  // namespace vexal
