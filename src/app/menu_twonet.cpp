// Handlers of the Nets menu: operations on two networks, the current one and
// the one shown in the second network selector (union, intersection,
// difference, extension, product).
#include "app/menu_twonet.h"

#include "app/command_skeleton.h"
#include "core/state.h"
#include "transform/multiply.h"
#include "transform/twonet.h"

namespace vexal {

namespace {

// The current network is the first operand, and the second is passed on only as the selector's
// text. When the operation returns false, nothing is published.
void TwoNetworks(CommandContext& ctx, int operation, int rule = 0) {
  CommandRun run(ctx);
  if (!RunTwoNetworkOperation(ctx.st, operation, ctx.st.selectors.Druginet.text, rule)) return;
  run.PublishAdd(ObjectKind::Network);
  // The extension publishes a partition besides the network, after it.
  if (operation == OpExtended) run.PublishAdd(ObjectKind::Partition);
}

void MultiplyFirstSecond1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  State& st = ctx.st;
  net1* first = st.CurrentNetwork;
  net1* second = st.FindNetworkByTitle(st.selectors.Druginet.text);
  if (first == nullptr || second == nullptr) {
    run.Refuse("Select two networks first!");
    return;
  }
  const int nA = first->dimen, rA = first->dimen2, nB = second->dimen, rB = second->dimen2;
  bool oneModeResult = false;
  // Rows are dimen2 and columns are dimen - dimen2. With equal dimen and matching inner sizes the
  // product is square, so only then can it be read as 1-mode: 2x3 times 3x2 has nA = nB = 5, rA =
  // 2, rB = 3 and gives 2x2.
  if (nA == nB && nA - rA == rB) oneModeResult = run.AskYesNo("Result is a 1-Mode Network?");
  int kind = 0;
  // A dimen2 of 0 marks a 1-mode network. Mixing 1-mode with 2-mode leaves kind at 0, which means
  // refusal, so no Product constant may be 0. For 2x3 times 3x4, 5 - 2 == 3 selects
  // ProductTwoMode.
  if (nA == nB && rA == 0 && rB == 0) kind = ProductOneMode;
  else if (rA != 0 && rB != 0 && nA - rA == rB)
    kind = nA == nB && oneModeResult ? ProductTwoModeSquare : ProductTwoMode;
  if (kind == 0) {
    run.Refuse("Selected two Networks cannot be multiplied!");
    return;
  }
  if (MultiplyNetworks(st, *first, *second, kind)) run.PublishAdd(ObjectKind::Network);
}

}  // namespace

void RegisterTwoNetCommands(CommandRegistry& r) {
  r.Register("Fuse1", [](CommandContext& c) { TwoNetworks(c, OpUnionOfLines); });
  // Position sets the rule number in both tables: Add5 and Add6 run rule 1, Second1 and Second2
  // rule 8. Reordering one changes what its items compute.
  static const char* const kCross[] = {"Add5", "Subtract3", "Multiply2", "Divide2",
                                       "Min7", "MAx8",      "First1",    "Second1"};
  static const char* const kPlain[] = {"Add6", "Subtract4", "Multiply3", "Divide3",
                                       "Min8", "Max9",      "First2",    "Second2"};
  for (int rule = 1; rule <= 8; ++rule) {
    // rule is captured by value because the handler runs after the loop has ended.
    r.Register(kCross[rule - 1], [rule](CommandContext& c) { TwoNetworks(c, OpCrossIntersect, rule); });
    r.Register(kPlain[rule - 1], [rule](CommandContext& c) { TwoNetworks(c, OpIntersect, rule); });
  }
  r.Register("CrossDifference1", [](CommandContext& c) { TwoNetworks(c, OpCrossDifference); });
  r.Register("Difference1", [](CommandContext& c) { TwoNetworks(c, OpDifference); });
  r.Register("Add1", [](CommandContext& c) { TwoNetworks(c, OpUnionOfVertices); });
  r.Register("NetworkShrink1", [](CommandContext& c) { TwoNetworks(c, OpExtended); });
  r.Register("MultiplyFirstSecond1", MultiplyFirstSecond1Click);
}

}  // namespace vexal
