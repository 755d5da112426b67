// Cores and cohesion.
#include "app/menu_cohesion.h"

#include <algorithm>
#include <string>

#include "analysis/cohesion.h"
#include "analysis/hubs.h"
#include "analysis/pcores.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

namespace {

// One handler for the twelve PCore items: the item's Tag is the code.
void PCoreClick(CommandContext& ctx) {
  // The Tag is handed to the worker as it stands, so each registered PCore item has to carry its
  // own code. A false result ends the click with nothing published.
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  if (!ComputeGeneralizedCores(ctx.st, run.Tag())) return;
  run.PublishAdd(ObjectKind::Vector);
}

// One body serves both clustering items: C11 passes false and C21 passes true. The flag goes on to
// the worker and also decides which vector becomes current afterwards.
void ClusteringCoefficientsClick(CommandContext& ctx, bool second) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  if (!ComputeClusteringCoefficients(ctx.st, second)) return;
  // With five vectors in the store, CC1 makes index 3 current, the one just before the last. The
  // size test matters because size() is unsigned: with a single vector, 1 - 2 would wrap to a huge
  // index.
  State& st = ctx.st;
  // CC1 shows the coefficients themselves (made before the scaled ones).
  if (!second && st.Vectors.size() >= 2) st.CurrentVector = st.Vectors[st.Vectors.size() - 2].get();
  run.PublishAdd(ObjectKind::Partition);
  run.PublishRefill(ObjectKind::Vector);
}

// Success yields two kinds of result, so the networks are refilled and a vector is added. Both
// happen only when the worker returns true.
void StructuralHoles1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  if (!StructuralHoles(ctx.st)) return;
  run.PublishRefill(ObjectKind::Network);
  run.PublishAdd(ObjectKind::Vector);
}

// ---- Net > Partitions > Valued Core ----

void ValuedCoreClick(CommandContext& ctx, int mode, bool fromVector) {
  CommandRun run(ctx);
  State& st = ctx.st;
  ValuedCoreThresholds th;
  if (fromVector) {
    // This check has to stay ahead of the one for increasing values, which dereferences
    // CurrentVector. Both operands share one message, so the user reads the whole requirement
    // whichever is missing.
    if (!run.NeedObject(ObjectKind::Vector, "Network and Vector containing threshold values needed!") ||
        !run.NeedNetwork("Network and Vector containing threshold values needed!"))
      return;
    if (!run.Need(StrictlyIncreasing(st.CurrentVector->p, st.CurrentVector->dimen),
                  "Thresholds in vector must be increasing numbers!"))
      return;
    // With a vector, first and step are both -1. The dialog path never passes on such a step,
    // because its loop accepts only values above 0.
    th.vector = st.CurrentVector;
    th.first = th.step = -1;
  } else {
    if (!run.NeedNetwork()) return;
    th.first = 0;
    if (!run.AskReal("Thresholds", "First threshold", th.first)) return;
    th.step = 1;
    // Zero or a negative step brings the question back, while a cancel leaves the handler. Writing
    // the test as !(step > 0) also rejects NaN, which step <= 0 would let through.
    do {
      if (!run.AskReal("Thresholds", "Step (>0)", th.step)) return;
    } while (!(th.step > 0));
  }
  // Direction and report block are set up only once every answer is in, so a cancelled dialog
  // leaves no block open. From here there is no early return: EndCommand runs whether or not the
  // worker succeeds.
  run.SetDirection(mode);
  run.BeginCommand("Valued Core Partition");
  if (ValuedCorePartition(st, mode, run.Option("UseMaxinsteadofSum1"), th)) run.PublishAdd(ObjectKind::Partition);
  run.EndCommand();
}

// ---- Net > Partitions > Core > 2-Mode, Valued Core > 2-Mode ----

// The two minimum degrees, offered from the item's tag (first mode) and hint
// (second mode) and remembered there.
bool AskDegreePair(CommandRun& run, const std::string& caption, std::int32_t& k1, std::int32_t& k2) {
  k1 = run.Tag();
  k2 = StrToIntOrZero(run.Hint());
  // The || stops at the first cancelled question. Tag and hint are written only after both
  // answers, so a half-finished dialog does not change the remembered pair.
  if (!run.AskInteger(caption, "Select minimum degree of vertices in the first mode", k1) ||
      !run.AskInteger(caption, "...and minimum degree in the second mode", k2))
    return false;
  run.RememberTag(k1);
  run.RememberHint(std::to_string(k2));
  return true;
}

void N2Mode6Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedTwoMode()) return;
  std::int32_t k1 = 0, k2 = 0;
  if (!AskDegreePair(run, "Minimum degree", k1, k2)) return;
  if (ComputeTwoModeCore(ctx.st, k1, k2)) run.PublishAdd(ObjectKind::Partition);
}

// Here the pair is the starting point of a report rather than the degrees of one core. No object
// is published.
void N2ModeOverview1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedTwoMode()) return;
  std::int32_t k1 = 0, k2 = 0;
  if (!AskDegreePair(run, "Start value", k1, k2)) return;
  ReportTwoModeCores(ctx.st, k1, k2);
}

void N2ModeBorder1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedTwoMode()) return;
  if (ComputeTwoModeCoreBorder(ctx.st)) run.PublishRefill(ObjectKind::Vector);
}

void Value2Mode1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedTwoMode()) return;
  // Both thresholds live in the hint, 20 characters each.
  const std::string hint = run.Hint();
  // The first field is characters 0 to 19 and the second is 20 to 39. A hint of 20 characters or
  // fewer has no second field, so t2 starts at 0; the size test also keeps substr from throwing on
  // a start beyond the end.
  double t1 = StrToDoubleOrZero(hint.substr(0, std::min<std::size_t>(20, hint.size())));
  double t2 = hint.size() > 20 ? StrToDoubleOrZero(hint.substr(20, 20)) : 0.0;
  if (!run.AskReal("Minimum val degree", "Minimum sum of line values for the first mode", t1) ||
      !run.AskReal("Minimum val degree", "...and minimum sum of line values in the second mode", t2))
    return;
  // The values are written back at the width that the next click splits on, so this 20 and the
  // ones in the substr calls must change together.
  run.RememberHint(RealToStr(20, 5, t1) + RealToStr(20, 5, t2));
  if (ComputeTwoModeValuedCore(ctx.st, t1, t2)) run.PublishAdd(ObjectKind::Partition);
}

// ---- Net > Vector > Important Vertices ----

// The two counts: the first offered 10, the second the first answer.
bool AskCounts(CommandRun& run, const std::string& first, const std::string& second, std::int32_t& h,
               std::int32_t& a) {
  h = 10;
  if (!run.AskInteger(first, "", h)) return false;
  // Copying the answer before the second question makes it the new offer: after 25 for the first
  // count, the second dialog starts at 25 instead of 10.
  a = h;
  return run.AskInteger(second, "", a);
}

void HubsAuyhorities1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  std::int32_t h = 0, a = 0;
  if (!AskCounts(run, "How many hubs", "How many authorities", h, a)) return;
  if (!ComputeHubsAuthorities(ctx.st, h, a)) return;
  run.PublishAdd(ObjectKind::Partition);
  run.PublishRefill(ObjectKind::Vector);
}

// Takes the same steps as the hubs item with other captions and another worker: a cancel or a
// false result leaves before anything is published.
void ImportantVertices1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  std::int32_t h = 0, a = 0;
  if (!AskCounts(run, "How many important vertices from first subset",
                 "How many important vertices from second subset", h, a))
    return;
  if (!ComputeImportantVertices(ctx.st, h, a)) return;
  run.PublishAdd(ObjectKind::Partition);
  run.PublishRefill(ObjectKind::Vector);
}

void Heuristic1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  run.BeginCommand("Computing Permutation: Core+Degree");
  // The result is kept so that the report block can be closed before the permutation is published;
  // ValuedCoreClick, by contrast, publishes inside its block.
  const bool made = CoreDegreeNumbering(ctx.st);
  run.EndCommand();
  if (made) run.PublishAdd(ObjectKind::Permutation);
}

}  // namespace

// Binds the item names to the handlers above. Handlers that need an extra argument are wrapped in
// lambdas that fix it, since the registry passes only the context.
void RegisterCoresCohesionCommands(CommandRegistry& r) {
  for (const char* item : {"Input25", "Output27", "All29", "InputOutput1", "MaxInputOutput1", "Input26",
                           "Output28", "All30", "MaxInputOutput2", "Input27", "Output29", "All31"})
    r.Register(item, PCoreClick);
  r.Register("C11", [](CommandContext& c) { ClusteringCoefficientsClick(c, false); });
  r.Register("C21", [](CommandContext& c) { ClusteringCoefficientsClick(c, true); });
  r.Register("StructuralHoles1", StructuralHoles1Click);
  // The first three valued core items ask for thresholds in dialogs, the next three take them from
  // the current vector. Within each group the order is input, output, all.
  r.Register("Input9", [](CommandContext& c) { ValuedCoreClick(c, ModeInput, false); });
  r.Register("Output10", [](CommandContext& c) { ValuedCoreClick(c, ModeOutput, false); });
  r.Register("All12", [](CommandContext& c) { ValuedCoreClick(c, ModeAll, false); });
  r.Register("Input10", [](CommandContext& c) { ValuedCoreClick(c, ModeInput, true); });
  r.Register("Output11", [](CommandContext& c) { ValuedCoreClick(c, ModeOutput, true); });
  r.Register("All13", [](CommandContext& c) { ValuedCoreClick(c, ModeAll, true); });
  r.Register("N2Mode6", N2Mode6Click);
  r.Register("N2ModeOverview1", N2ModeOverview1Click);
  r.Register("N2ModeBorder1", N2ModeBorder1Click);
  r.Register("Heuristic1", Heuristic1Click);
  r.Register("HubsAuyhorities1", HubsAuyhorities1Click);
  r.Register("ImportantVertices1", ImportantVertices1Click);
  r.Register("Value2Mode1", Value2Mode1Click);
}

}  // namespace vexal
