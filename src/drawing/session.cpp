// The drawing window without Qt.
#include "drawing/session.h"

#include <algorithm>
#include <cmath>

#include "core/dialogs.h"
#include "core/memory.h"
#include "core/objects.h"
#include "core/safesave.h"
#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"

namespace vexal {

namespace {
// Null counts as not fitting, so the current selection can be passed in unchecked. The two
// overloads give partitions and vectors the same rule.
bool Fits(const clu1* p, int n) { return p && p->dimen == n; }
bool Fits(const vec* p, int n) { return p && p->dimen == n; }
// A network never placed has every vertex at (0, 0).
bool NeverPlaced(const net1& net) {
  // The test is exact and ignores z: one vertex with a nonzero x or y is enough for the network to
  // count as placed.
  for (int v = 1; v <= net.dimen; ++v)
    if (net.vd[static_cast<std::size_t>(v)].x != 0 || net.vd[static_cast<std::size_t>(v)].y != 0) return false;
  return true;
}
}  // namespace

// The limit itself still passes: with a maximum of 5000, n = 5000 returns true silently and 5001
// warns.
bool WithinDrawLimit(State& st, std::int64_t n) {
  if (n <= st.options.MaxDrawVertices) return true;
  ShowWarning(st, "If you want to draw networks of such size\nenlarge max. number of vertices to draw in "
                  "Options/ReadWrite.\nCurrent max. number of vertices is " +
                      std::to_string(st.options.MaxDrawVertices) + ".");
  return false;
}

// Vertices are numbered from 1, so vd needs n + 1 entries. Code that runs after this returns true
// relies on that when it indexes vd[1] to vd[n].
bool DrawingSession::Drawable() const {
  const net1* net = st.CurrentNetwork;
  if (!st.VertexDataKept || !net || !net->HasVertexData()) return false;
  const int n = net->dimen;
  return n >= 1 && n <= st.options.MaxDrawVertices &&
         net->vd.size() >= static_cast<std::size_t>(n) + 1;
}

// Besides checking, this writes to the session and the options: a switch turned off or a size
// reduced here stays so for later paintings. The vector and partition flags are settled first
// because VertexRadius takes them through ds.
bool DrawingSession::Prepare() {
  if (!Drawable()) return false;
  net1& net = *st.CurrentNetwork;
  const int n = net.dimen;
  // Flags first: the sizes below depend on the vectors in use.
  if (!Fits(st.CurrentPartition, n)) ds.DrawPartition = false;
  if (ds.DrawVector) {
    // Only a DrawTag of 2 keeps the second vector set earlier. With 1 it is looked up again by
    // title below, and with other values it stays null.
    if (ds.DrawTag != 2) st.SecondVector = nullptr;
    if (!Fits(st.CurrentVector, n)) {
      ds.DrawVector = false;
    } else if (ds.DrawTag == 1) {
      // The second vector is the one the main window's second selector names.
      st.SecondVector = st.FindVectorByTitle(st.selectors.Drugivekt.text);
      if (!Fits(st.SecondVector, n)) st.SecondVector = nullptr;
    }
  }
  if (o.ofVertices1) {
    // Written as a negated comparison so that NaN is replaced as well as zero and negative sizes.
    if (!(o.VertexSize > 0)) o.VertexSize = 4.0;
    double sum = 0;
    // Averages the half-sizes over both axes and rescales VertexSize so that the mean becomes 4,
    // taking the radius as proportional to it. With VertexSize 6 and a mean of 12 the new size is
    // 6 / 12 * 4 = 2.
    for (int v = 1; v <= n; ++v) sum += VertexRadius(st, o, ds, v, 0) + VertexRadius(st, o, ds, v, 1);
    const double m = sum / (2.0 * n);
    // Every half-size 0: the mean is 0 and the size is left as it is.
    if (m > 0 && std::isfinite(m)) o.VertexSize = o.VertexSize / m * 4;
  }
  if (o.DifferentWidths2) {
    double a = 0;
    ForEachLine(net, [&](linesp x) {
      const lines& r = net.L(x);
      // Only the kinds of line being drawn count towards the widest one. Infinite and NaN values
      // are passed over, since they would spoil the maximum and the factors derived from it.
      if (r.edge() ? ds.Edges2 : ds.Arcs1)
        if (std::isfinite(r.val)) a = std::max(a, std::fabs(r.val));
    });
    if (a * o.LineWidth > 200) {
      o.LineWidth = std::min(190 / a, o.LineWidth);
      ShowWarning(st, "Widths of lines reduced!");
    }
    // The same scheme with 600 and 590: a = 400 and ArrowSize 2 give 800, so the size drops to
    // 1.475.
    if (ds.Arcs1 && a * o.ArrowSize > 600) {
      o.ArrowSize = std::min(590 / a, o.ArrowSize);
      ShowWarning(st, "Sizes of arrows reduced!");
    }
  }
  // Laid out on a circle before its first painting. Only a network never
  // placed: vertex 1 may lie at (0, 0) in positions that a layout or a file
  // set (an eigenvector that is 0 outside vertex 1's component), and those
  // are kept.
  if (net.vd[1].x == 0 && net.vd[1].y == 0 && NeverPlaced(net)) CircularLayout(st, net, false);
  // Here a is the largest radius per unit of VertexSize. With a = 50 and VertexSize 5 the largest
  // radius would be 250, so the size becomes 190 / 50 = 3.8.
  if ((ds.DrawVector || o.Realsizes1) && o.VertexSize > 0) {
    double a = 0;
    for (int v = 1; v <= n; ++v)
      for (int axis = 0; axis < 2; ++axis) a = std::max(a, VertexRadius(st, o, ds, v, axis) / o.VertexSize);
    if (a * o.VertexSize > 200) {
      o.VertexSize = std::min(190 / a, o.VertexSize);
      ShowWarning(st, "Sizes of vertices reduced!");
    }
  }
  if (ds.area.Full()) ds.zoomStack.clear();
  return true;
}

std::string DrawingSession::Caption() const {
  const net1* net = st.CurrentNetwork;
  std::string c = net ? net->vsebina : "Draw";
  if (ds.DrawPartition && st.CurrentPartition) c += " / C" + st.CurrentPartition->vsebina;
  if (ds.DrawVector && st.CurrentVector) {
    c += " / V" + st.CurrentVector->vsebina;
    if (st.SecondVector) c += " / V" + st.SecondVector->vsebina;
  }
  return c;
}

// BeforePainting has to come before the client size is read, because showing the window can change
// it. Without a view the list is built for 629 x 295 pixels at 96 per inch.
void DrawingSession::DrawNetwork(int mode, bool show) {
  if (!Prepare()) return;
  if (view) view->BeforePainting(show);
  const int w = view ? view->ClientWidth() : 629, h = view ? view->ClientHeight() : 295;
  // The painting's own arrays: the radii and the order of every vertex.
  RequireMemory(st, 32 * (static_cast<std::uint64_t>(st.CurrentNetwork->dimen) + 1));
  // When this is false the items are painted over the picture already there, so callers that want
  // a fresh picture without raising the window set BitmapMode first.
  list.clear = show || BitmapMode;
  DisplayListPart part;
  // The callback stays empty for a view that does not take parts; such a view gets the whole list
  // in Present.
  if (view && view->PresentsParts()) part = [this](const DisplayList& p) { view->PresentPart(p); };
  BuildDisplayList(st, o, ds, mode, w, h, view ? view->PixelsPerInch() : 96, list, part);
  if (view) view->Present(list, show, Caption());
  if (BitmapMode) {
    // BitmapMode without a file name only asks for a cleared picture. A file is written when
    // ExportBitmap has set the name.
    if (!BitmapFileName.empty()) {
      std::string problem;
      BitmapSaved = view && view->SaveBitmap(BitmapFileName, problem);
      if (BitmapSaved)
        LogLine(st, "E " + std::to_string(st.CurrentNetwork->oznaka_tabele) + " BITMAP " +
                        DrawFields() + " \"" + LoggedQuotedText(BitmapFileName) + "\"");
      else
        WarnWriteFailure(st, "Cannot write bitmap file: " + BitmapFileName + (problem.empty() ? "" : ": " + problem));
    }
    // The mode serves one painting, so it is set again before each redraw that needs it.
    BitmapMode = false;
  }
}

// A 0 in a field means that the object is absent or not used in the drawing. Without a network n
// is -1, which no partition's dimension matches, so the last two fields become 0 as well.
std::string DrawingSession::DrawFields() const {
  const int n = st.CurrentNetwork ? st.CurrentNetwork->dimen : -1;
  auto num = [](const auto* p) { return p ? p->oznaka_tabele : 0; };
  const int part = ds.DrawPartition ? num(st.CurrentPartition) : 0;
  const int v1 = ds.DrawVector ? num(st.CurrentVector) : 0;
  const int v2 = ds.DrawVector ? num(st.SecondVector) : 0;
  const int cp = o.SecondPartitionforFont1 && Fits(st.SecondPartition, n) ? num(st.SecondPartition) : 0;
  const int sp = o.UseThirdPartitionforFontSize1 && Fits(st.ThirdPartition, n) ? num(st.ThirdPartition) : 0;
  return std::to_string(part) + " " + std::to_string(v1) + " " + std::to_string(v2) + " " +
         std::to_string(cp) + " " + std::to_string(sp);
}

void DrawingSession::LogDrawCommand() {
  if (!st.CurrentNetwork) return;
  LogLine(st, "E " + std::to_string(st.CurrentNetwork->oznaka_tabele) + " DRAW " + DrawFields());
}

bool DrawingSession::ExportBitmap(const std::string& fileName) {
  if (!Drawable()) {
    ShowWarning(st, "The current network cannot be drawn!");
    return false;
  }
  // The outcome comes back through BitmapSaved, reset first so that an earlier success cannot be
  // reported. The name is cleared afterwards, otherwise every later redraw in BitmapMode would
  // write the file again.
  BitmapMode = true;
  BitmapFileName = fileName;
  BitmapSaved = false;
  DrawNetwork(o.MarkMode, false);
  BitmapFileName.clear();
  return BitmapSaved;
}

// The callback captures this session, so the returned environment must not outlive it. Each call
// repaints from a cleared picture, and its final flag decides whether the window is brought up.
LayoutEnv DrawingSession::Env() {
  return LayoutEnv{st, o, ds, [this](bool final) {
                     BitmapMode = true;
                     DrawNetwork(o.MarkMode, final);
                   }};
}

}  // namespace vexal
