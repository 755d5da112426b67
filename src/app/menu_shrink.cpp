// Handlers of Operations > Shrink Network (by partition or hierarchy) and of
// the coordinates that a shrunk network gives back to the full one.
#include "app/menu_shrink.h"

#include <cstdint>
#include <cstdlib>

#include "app/command_skeleton.h"
#include "core/state.h"
#include "transform/shrink.h"
#include "transform/single.h"

namespace vexal {

namespace {

// The questions of a shrinking by the option "Type of Connection"; the
// minimum count (item "Shrink1") and the class left unshrunk ("Partition1")
// are remembered for the run. True when a shrunk network was made.
bool ShrinkNetworkDialog(CommandRun& run, bool byHierarchy, bool makePartition) {
  State& st = run.st;
  const int type = st.options.ShrinkConnectionType;
  net1* started = st.CurrentNetwork;
  if (type != 0 && run.AskYesNo("Shrinking works OK if graph is simple. Do you want to make it simple?")) {
    if (!RemoveLoopsOrMultipleLines(st, false, false, MergeSum, true)) st.CurrentNetwork = started;
    if (type == 2 && !RemoveLoopsOrMultipleLines(st, false, true, MergeSum, true))
      st.CurrentNetwork = started;
  }
  int t = -type;
  double x = 0;
  if (type == 0) {
    std::int32_t answer = run.items.Tag("Shrink1");
    do {
      if (!run.AskInteger("Min number of connections between clusters", "Number smaller than 32766", answer))
        return false;
    } while (answer >= 32766);
    run.items.SetTag("Shrink1", answer);
    t = answer == INT32_MIN ? INT32_MAX : std::abs(answer);
  }
  if (t == -10) {
    x = 0.5;
    if (!run.AskReal("Min density of links", "", x)) return false;
  }
  std::int32_t d = 0;
  if (!byHierarchy) {
    d = run.items.Tag("Partition1");
    if (!run.AskInteger("Do no shrink selected cluster", "Select cluster that will not be shrunk", d))
      return false;
    run.items.SetTag("Partition1", d);
  }
  return byHierarchy ? ShrinkNetworkByHierarchy(st, t, x)
                     : ShrinkNetworkByPartition(st, t, d, x, makePartition, true);
}

void Partition1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Cannot Shrink!")) return;
  if (!ShrinkNetworkDialog(run, false, true)) return;
  run.PublishAdd(ObjectKind::Network);
  run.PublishAdd(ObjectKind::Partition);
}

void Hierarchy2Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Hierarchy) || !run.NeedVertices()) return;
  if (ShrinkNetworkDialog(run, true, false)) run.PublishAdd(ObjectKind::Network);
}

void ShrinkCoordinates(CommandContext& ctx, bool byHierarchy) {
  CommandRun run(ctx);
  State& st = ctx.st;
  if (!run.NeedObject(byHierarchy ? ObjectKind::Hierarchy : ObjectKind::Partition)) return;
  net1* shrunk = st.CurrentNetwork;
  net1* full = st.FindNetworkByTitle(st.selectors.Druginet.text);
  if (shrunk == nullptr || full == nullptr) {
    run.Refuse("Select two networks first!");
    return;
  }
  std::int32_t d = 0;
  if (!byHierarchy && !run.AskInteger("Do no shrink selected cluster", "Select cluster which was not shrunk", d))
    d = 0;  // Cancel goes on with no class left unshrunk
  if (CoordinatesFromShrunkNetwork(st, *shrunk, *full, byHierarchy, d)) run.PublishAdd(ObjectKind::Network);
}

}  // namespace

void RegisterShrinkCommands(CommandRegistry& r) {
  r.Register("Partition1", Partition1Click);
  r.Register("Hierarchy2", Hierarchy2Click);
  r.Register("Partition4", [](CommandContext& c) { ShrinkCoordinates(c, false); });
  r.Register("Hierarchy5", [](CommandContext& c) { ShrinkCoordinates(c, true); });
}

}  // namespace vexal
