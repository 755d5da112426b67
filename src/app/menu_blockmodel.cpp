// Handlers of Operations > Blockmodeling*: Random Start and Optimize Partition.
#include "app/menu_blockmodel.h"

#include "app/mainmodel.h"
#include "blockmodel/blockmodel_run.h"
#include "core/state.h"
#include "core/store.h"

namespace vexal {

namespace {

// Checks that the current objects suit blockmodeling, notes the kind of start in the main model's
// Tag and opens the window through that model's callback. No blockmodel is computed here. Both
// commands keep to the vertex limit; optimizing also needs a partition that fits the network.
constexpr const char* kTooLarge = "Number of vertices must be lower that 256!";

// Hides the other window and opens the one of the network's mode.
void OpenBlockmodeling(CommandContext& ctx, bool random) {
  const bool twoMode = ctx.st.CurrentNetwork->dimen2 > 0;
  if (ctx.main != nullptr && ctx.main->openBlockmodeling) {
    ctx.main->openBlockmodeling(twoMode, random);
    return;
  }
  // Without a callback the user gets a message naming the item's menu path, or its bare name when
  // the item is not found.
  const MenuItemState* s = ctx.items.Find(ctx.item);
  ctx.st.platform.ShowMessage(MainWindowModel::NotAvailableText(s != nullptr ? s->path : ctx.item));
}

void SetStartMode(CommandContext& ctx, bool random) {
  if (ctx.main != nullptr) ctx.main->Tag = random ? 1 : 0;
}

void Random3Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  SetStartMode(ctx, true);
  if (!run.Need(ctx.st.CurrentNetwork->dimen <= kMaxBlockmodelVertices, kTooLarge)) return;
  OpenBlockmodeling(ctx, true);
}

void Partition5Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!")) return;
  if (!run.Need(ctx.st.CurrentNetwork->dimen <= kMaxBlockmodelVertices, kTooLarge)) return;
  SetStartMode(ctx, false);
  const clu1& p = *ctx.st.CurrentPartition;
  // Classes are read from index 1, and the first 0 ends the command: 1, 2, 0, 1 is refused at
  // vertex 3.
  for (int v = 1; v <= p.dimen; ++v)
    if (!run.Need(p.p[v] != 0, "Value 0 in partition not allowed!")) return;
  OpenBlockmodeling(ctx, false);
}

}  // namespace

void RegisterBlockmodelCommands(CommandRegistry& r) {
  r.Register("Random3", Random3Click);
  r.Register("Partition5", Partition5Click);
}

}  // namespace vexal
