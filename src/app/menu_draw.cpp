// The main window's Draw menu.
#include "app/menu_draw.h"

#include <cmath>

#include "app/command_skeleton.h"
#include "core/objects.h"
#include "objects/partition_ops.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/session.h"

namespace vexal {

namespace {

// Checks the objects a Draw item needs, sets the drawing session's partition and vector switches
// to match, and has the session draw and log the command. The handlers share that one session, so
// each click overwrites the settings left by the one before.
enum class Needs { Network, Partition, Vector, PartitionVector, SelectAll };

// Walks the vector once: the first negative or non-numeric value gives the
// message, which does not stop the drawing.
void WarnNegativeValues(State& st) {
  const vec* v = st.CurrentVector;
  if (!v) return;
  // Element 0 is skipped, and an empty p never enters the loop. The negated comparison catches NaN
  // as well as negative numbers.
  for (std::size_t k = 1; k < v->p.size(); ++k)
    if (!(v->p[k] >= 0)) {
      st.platform.Message({MessageKind::Plain, "Negative values treated as positive!", {Button::Ok}});
      return;
    }
}

void DrawItem(CommandContext& ctx, DrawingSession& s, Needs needs, int tag) {
  s.ds.DrawTag = tag;  // set before any check
  CommandRun run(ctx);
  State& st = ctx.st;
  switch (needs) {
    case Needs::Network:
      if (!run.NeedNetwork("Network needed!")) return;
      break;
    case Needs::Partition:
      if (!run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!"))
        return;
      break;
    case Needs::Vector:
      if (!run.NeedEqualSize(ObjectKind::Vector, "Network and Vector of equal size needed!")) return;
      break;
    case Needs::PartitionVector:
      if (!run.NeedEqualSize(ObjectKind::Partition,
                             "Network, Partition, and Vector of equal size needed!") ||
          !run.NeedEqualSize(ObjectKind::Vector,
                             "Network, Partition, and Vector of equal size needed!"))
        return;
      break;
    case Needs::SelectAll:
      if (!run.NeedNetwork()) return;
      break;
  }
  net1* net = st.CurrentNetwork;
  if (!net->HasVertexData() || net->dimen <= 0) return;
  if (needs == Needs::Vector || needs == Needs::PartitionVector) WarnNegativeValues(st);
  // The limit is tested before any partition is made, so a refused SelectAll drawing adds nothing
  // to the store.
  if (!WithinDrawLimit(st, net->dimen)) return;
  if (needs == Needs::SelectAll) {
    // Every vertex starts in class 0, which gives the drawing a partition to work on without
    // needing one beforehand.
    CreateConstantPartition(st, net->dimen, 0);
    run.PublishAdd(ObjectKind::Partition);
  }
  s.ds.area = VisibleArea{};
  // SelectAll turns the partition on but leaves DrawVector as the previous drawing set it; the
  // other items set both switches.
  if (needs != Needs::SelectAll) {
    s.ds.DrawPartition = needs == Needs::Partition || needs == Needs::PartitionVector;
    s.ds.DrawVector = needs == Needs::Vector || needs == Needs::PartitionVector;
  } else {
    s.ds.DrawPartition = true;
  }
  // MarkMode is 10 only while DrawNetwork runs. The user's mode travels as an argument and is put
  // back before the command is logged.
  const int mode = s.o.MarkMode;
  s.o.MarkMode = 10;
  s.DrawNetwork(mode, true);
  s.o.MarkMode = mode;
  s.LogDrawCommand();
}

}  // namespace

// The lambdas hold the session by reference, so it must outlive the registered handlers. The last
// argument becomes DrawTag: 1 for the items that draw several vectors, otherwise 0.
void RegisterDrawCommands(CommandRegistry& r, DrawingSession& s) {
  r.Register("Draw1", [&s](CommandContext& c) { DrawItem(c, s, Needs::Network, 0); });
  r.Register("DrawPartition1", [&s](CommandContext& c) { DrawItem(c, s, Needs::Partition, 0); });
  r.Register("DrawVector1", [&s](CommandContext& c) { DrawItem(c, s, Needs::Vector, 0); });
  r.Register("DrawVectors1", [&s](CommandContext& c) { DrawItem(c, s, Needs::Vector, 1); });
  r.Register("DrawVectorPartition1",
             [&s](CommandContext& c) { DrawItem(c, s, Needs::PartitionVector, 0); });
  r.Register("DrawPartitionVectors1",
             [&s](CommandContext& c) { DrawItem(c, s, Needs::PartitionVector, 1); });
  r.Register("DrawSelectAll1", [&s](CommandContext& c) { DrawItem(c, s, Needs::SelectAll, 0); });
}

}  // namespace vexal
