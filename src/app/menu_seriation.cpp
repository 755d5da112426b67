// Handlers of Operations > Permutation*: seriation, clumping and the
// travelling salesman with its options.
#include "app/menu_seriation.h"

#include <string>

#include "analysis/seriation.h"
#include "analysis/tsp.h"
#include "app/command_skeleton.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/permutation_ops.h"

namespace vexal {

namespace {

// Operations > Permutation* > Seriation and Clumping (maxRepetitions 0:
// clumping, which asks nothing).
void OrderingClick(CommandContext& ctx, bool twoMode, bool seriation) {
  CommandRun run(ctx);
  State& st = ctx.st;
  // A missing object and a size mismatch give the same refusal. The null tests come first, so the
  // dimensions are read only when both objects exist.
  const bool objects = st.CurrentNetwork != nullptr && st.CurrentPermutation != nullptr &&
                       st.CurrentPermutation->dimen == st.CurrentNetwork->dimen;
  if (!run.Need(objects, twoMode ? "2-Mode Network and initial Permutation needed!"
                                 : "Network and initial Permutation needed!"))
    return;
  // Tested before BeginCommand, so this return leaves no report block open.
  if (!ProperPermutation(st, *st.CurrentPermutation)) return;
  // Starting offer for seriation; clumping neither asks for it nor passes it on.
  std::int32_t repetitions = 10000;
  // A maximum below 1 would never end the passes by itself: asked again.
  do {
    if (seriation && !run.AskInteger("Maximum number of repetitions", "", repetitions)) return;
  } while (seriation && repetitions < 1);
  run.BeginCommand(std::string(twoMode ? "2-Mode " : "1-Mode ") +
                   (seriation ? "Seriation" : "Clumping"));
  // The two flags select one of four workers: N2Mode2 sets twoMode and clears seriation, so it
  // reaches ClumpingTwoMode. Only the seriation workers take the repetition limit.
  const bool made = seriation ? (twoMode ? SeriationTwoMode(st, repetitions)
                                         : SeriationOneMode(st, repetitions))
                              : (twoMode ? ClumpingTwoMode(st) : ClumpingOneMode(st));
  if (made)
    run.PublishAdd(ObjectKind::Permutation);
  else
    run.Refuse("Selected network is not a 2-Mode network!");
  // Reached after success and refusal alike, so the block opened above is always closed.
  run.EndCommand();
}

// The options of the travelling salesman live in the captions of their menu
// items: a fixed prefix and the value.
struct TspOption {
  // Serves both as the registered command name and as the key under which the caption is stored.
  const char* item;
  // Must match the start of the caption exactly, including the final space, or the value reads as
  // 0.
  const char* prefix;
  const char* prompt;
};
// The order is fixed, because TravellingSalesmanClick picks the entries by index. The array also
// has to outlive registration, since the handlers keep references to its elements.
constexpr TspOption kTspOptions[4] = {
    {"Diagonal1", "Diagonal Value: ", "New diagonal value"},
    {"AdditionalVertices01", "Number of Additional Vertices: ", "Number of additional vertices"},
    {"ValueofAdditionalvertice1", "Value of Additional Lines: ", "Value of additional lines"},
    {"ChangeLinrValue0to01", "Change Line Value 0 to: ", "Change line value 0 to"},
};

// Cuts the prefix off and converts the rest: "Diagonal Value: 25" loses its first 16 characters
// and gives 25. A caption that does not start with the prefix gives 0.
std::int32_t TspOptionValue(const MenuItemMemory& items, const TspOption& o) {
  const std::string caption = items.Caption(o.item);
  const std::string prefix = o.prefix;
  return caption.compare(0, prefix.size(), prefix) == 0 ? StrToIntOrZero(caption.substr(prefix.size()))
                                                          : 0;
}

// Writes the value back in the form TspOptionValue reads, so the caption is the only storage
// between runs. Cancelling leaves it unchanged.
void TspOptionClick(CommandContext& ctx, const TspOption& o) {
  CommandRun run(ctx);
  std::int32_t value = TspOptionValue(ctx.items, o);
  if (!run.AskInteger("Input", o.prompt, value)) return;
  ctx.items.SetCaption(o.item, o.prefix + std::to_string(value));
}

// Asks only for the repetitions, which start at 1 on every run; the other four settings are read
// from the captions at that moment, so a change made through TspOptionClick applies to the next
// tour.
void TravellingSalesmanClick(CommandContext& ctx) {
  CommandRun run(ctx);
  State& st = ctx.st;
  if (!run.Need(st.CurrentNetwork != nullptr && st.CurrentPermutation != nullptr &&
                    st.CurrentPermutation->dimen == st.CurrentNetwork->dimen,
                "Network and Permutation of equal size needed!"))
    return;
  std::int32_t repetitions = 1;
  if (!run.AskInteger("Number of repetitions", "Input number of repetitions", repetitions)) return;
  TspOptions o;
  o.repetitions = repetitions;
  o.diagonal = TspOptionValue(ctx.items, kTspOptions[0]);
  o.additional = TspOptionValue(ctx.items, kTspOptions[1]);
  o.lineValue = TspOptionValue(ctx.items, kTspOptions[2]);
  o.zeroValue = TspOptionValue(ctx.items, kTspOptions[3]);
  if (ComputeTravellingSalesmanTour(st, o)) run.PublishAdd(ObjectKind::Permutation);
}

}  // namespace

void RegisterSeriationCommands(CommandRegistry& r) {
  r.Register("rUN3", TravellingSalesmanClick);
  // Capturing by reference is possible because o names an element of the static table, not a loop
  // copy.
  for (const TspOption& o : kTspOptions)
    r.Register(o.item, [&o](CommandContext& c) { TspOptionClick(c, o); });
  // The flags are twoMode, then seriation: the first two items ask for a repetition limit, and the
  // last two run clumping without a question.
  r.Register("Mode1", [](CommandContext& c) { OrderingClick(c, false, true); });
  r.Register("N2Mode3", [](CommandContext& c) { OrderingClick(c, true, true); });
  r.Register("N1Mode1", [](CommandContext& c) { OrderingClick(c, false, false); });
  r.Register("N2Mode2", [](CommandContext& c) { OrderingClick(c, true, false); });
}

}  // namespace vexal
