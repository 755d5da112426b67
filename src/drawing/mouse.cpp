// Mouse editing of the drawing without Qt.
#include "drawing/mouse.h"

#include <algorithm>
#include <cmath>

#include "core/dialogs.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/displaylist.h"
#include "drawing/rounding.h"
#include "drawing/session.h"

namespace vexal {

namespace {

// Turns mouse actions on the drawing into vertex moves, zooming and class changes. Press decides
// what was taken and keeps it in PickedVertex: a positive number is a vertex, zero or below a
// negated class, and Zooming and NoPick are special marks. Move and Release act on that value, and
// Release resets it. MouseBusyCount pairs presses with releases, so a gesture ends when the last
// button is up. Positions are kept in world coordinates around the centre (0.5, 0.5) and converted
// to pixels with the current area. The dialogs set grid steps whose sign tells the snapping on
// release whether to use a rectangular or a circular grid.
constexpr double kPi = 3.14159265358979323846;

// Built afresh for each call, so it follows the current area and window size. Without a view it
// uses a client area of 629 by 295.
PixelTransform TransformOf(const DrawingSession& s) {
  const VisibleArea& a = s.ds.area;
  PixelTransform t{a.XMin, a.YMin, a.XMax, a.YMax, s.view ? s.view->ClientWidth() : 629,
                   s.view ? s.view->ClientHeight() : 295};
  // An area without extent is widened slightly, so that the scale does not divide by zero.
  if (t.xmax == t.xmin) t.xmax = t.xmin + 1e-9;
  if (t.ymax == t.ymin) t.ymax = t.ymin + 1e-9;
  return t;
}

bool Contains(std::string_view d, std::string_view word) {
  return d.find(word) != std::string_view::npos;
}

}  // namespace

bool MouseEditor::Ready() const { return s_.Drawable(); }

double MouseEditor::WorldX(int px) const { return TransformOf(s_).WorldX(px); }
double MouseEditor::WorldY(int py) const { return TransformOf(s_).WorldY(py); }

// Zooming, grid changes and the fixed radius item pass show as true; drags and class changes pass
// false.
void MouseEditor::Repaint(bool show) {
  s_.BitmapMode = true;
  s_.DrawNetwork(s_.o.MarkMode, show);
}

// Returns the lowest-numbered vertex whose shape covers the pixel, or 0. Distances and radii are
// in pixels, so the result depends on the zoom.
int MouseEditor::HitTestVertex(int X, int Y) const {
  if (!Ready()) return 0;
  const net1& net = *s_.st.CurrentNetwork;
  const PixelTransform t = TransformOf(s_);
  for (int v = 1; v <= net.dimen; ++v) {
    const double rx = VertexRadius(s_.st, s_.o, s_.ds, v, 0);
    const double ry = VertexRadius(s_.st, s_.o, s_.ds, v, 1);
    const double sx = t.Px(net.vd[v].x), sy = t.Py(net.vd[v].y);
    const double dx = std::fabs(sx - X), dy = std::fabs(sy - Y);
    const std::string_view d = net.VertexDescription(v);
    // With rx = 10 and ry = 5, a point 6 across and 3 down gives 0.36 + 0.36 = 0.72, a hit. The
    // radii are tested first to avoid dividing by zero.
    auto ellipse = [&]() { return rx > 0 && ry > 0 && dx * dx / (rx * rx) + dy * dy / (ry * ry) < 1; };
    bool hit;
    // Without a description the smaller radius makes a circle. Otherwise the first shape word
    // found decides, and a description without one counts as an ellipse. With both radii 10, a
    // diamond reaches 14 pixels from its centre along each axis, and a triangle reaches 12 above
    // and 10.5 below, narrowing towards the top.
    if (d.empty()) hit = std::sqrt(dx * dx + dy * dy) < std::min(rx, ry);
    else if (Contains(d, "box")) hit = dx < rx && dy < ry;
    else if (Contains(d, "ellipse")) hit = ellipse();
    else if (Contains(d, "diamond")) hit = rx > 0 && ry > 0 && 1.4 * ry - (ry / rx) * dx > dy;
    else if (Contains(d, "triangle"))
      hit = 1.05 * rx > dx && -1.05 * ry < (sy - Y) && (sy - Y) < 1.2 * ry - dx * (2.25 * ry) / (1.05 * rx);
    else hit = ellipse();
    if (hit) return v;
  }
  return 0;
}

// Adds the circle around the drawing's centre on which the point lies: (0.8, 0.9) has radius 0.5.
// The two axes are scaled separately, so on screen it can be an ellipse.
void MouseEditor::AddRadiusCircle(const PixelTransform& t, double x, double y, Colour colour) {
  const double R = std::hypot(x - 0.5, y - 0.5);
  if (!std::isfinite(R)) return;
  GuideCircle c;
  c.cx = t.PxD(0.5), c.cy = t.PyD(0.5);
  c.rx = std::fabs(t.PxD(0.5 + R) - c.cx), c.ry = std::fabs(t.PyD(0.5 + R) - c.cy);
  c.colour = colour;
  radiusCircles.push_back(c);
}

bool MouseEditor::InGroup(std::int32_t cls) const {
  // Undoes the negation made by Press. With PickedVertex = -3, Grasp 1 takes classes from 3 up,
  // Grasp 2 classes up to 3, and other settings class 3 alone.
  const std::int32_t k = -PickedVertex;
  switch (Grasp) {
    case 1: return cls >= k;
    case 2: return cls <= k;
    default: return cls == k;
  }
}

void MouseEditor::Press(MouseButton button, MouseKeys, int X, int Y) {
  if (!Ready()) return;
  // The count rises even for a press that is ignored, because its release lowers it again.
  if (++s_.ds.MouseBusyCount > 1) return;  // another button is already down
  const net1& net = *s_.st.CurrentNetwork;
  const PixelTransform t = TransformOf(s_);
  radiusCircles.clear();
  switch (button) {
    case MouseButton::Left:
      if (const int v = HitTestVertex(X, Y)) {
        PickedVertex = v;
        // Remembers how far the centre is from the pointer, so a vertex grabbed near its rim does
        // not jump to the pointer on the first move.
        GrabOffsetX = t.PxD(net.vd[v].x) - X;
        GrabOffsetY = t.PyD(net.vd[v].y) - Y;
        if (FixRadius) AddRadiusCircle(t, net.vd[v].x, net.vd[v].y, Rgb(0, 128, 0));
      } else {
        // Missing every vertex picks nothing unless a partition of matching size is drawn. In that
        // case the class of the nearest vertex is taken.
        PickedVertex = NoPick;
        const clu1* p = s_.st.CurrentPartition;
        if (s_.ds.DrawPartition && p && p->dimen == net.dimen) {
          int best = 0;
          double bestD = 0;
          for (int v = 1; v <= net.dimen; ++v) {
            const double dx = t.PxD(net.vd[v].x) - X, dy = t.PyD(net.vd[v].y) - Y;
            const double d = dx * dx + dy * dy;
            // Squared distances are enough for comparing. The strict test keeps the lower number
            // on a tie, and best == 0 accepts the first vertex.
            if (best == 0 || d < bestD) best = v, bestD = d;
          }
          // A class below -NoPick would read as a vertex or "no pick".
          const std::int32_t cls = std::clamp<std::int32_t>(p->p[best], -1000000000, 1000000000);
          // Class 0 gives 0, which Move and Release treat as a class because it is not above zero.
          PickedVertex = -cls;
          LastMouseX = X;
          LastMouseY = Y;
          if (FixRadius) {
            const Colour c = ClusterColorValue(p->p[best], s_.st.options.PartitionColors);
            for (int v = 1; v <= net.dimen; ++v)
              if (p->p[v] == p->p[best]) AddRadiusCircle(t, net.vd[v].x, net.vd[v].y, c);
          }
        }
      }
      if (!radiusCircles.empty() && overlayChanged) overlayChanged();
      break;
    case MouseButton::Right:
      // Release computes the new area from this one, or puts it back when the gesture was just a
      // click.
      SavedArea = s_.ds.area;
      bandX0 = bandX1 = X;
      bandY0 = bandY1 = Y;
      bandVisible = true;
      PickedVertex = Zooming;
      if (overlayChanged) overlayChanged();
      break;
    case MouseButton::Middle:
      // A miss stores 0, which Release takes as a request to change all visible vertices.
      if (s_.ds.DrawPartition) PickedVertex = HitTestVertex(X, Y);
      break;
  }
}

void MouseEditor::Move(bool leftHeld, bool rightHeld, int X, int Y) {
  if (!Ready() || s_.ds.MouseBusyCount > 1 || PickedVertex == NoPick) return;
  const int w = s_.view ? s_.view->ClientWidth() : 629, h = s_.view ? s_.view->ClientHeight() : 295;
  // Positions on or outside the window border are ignored, so the dragged item stays at its last
  // place inside.
  if (!(X > 0 && X < w && Y > 0 && Y < h)) return;
  net1& net = *s_.st.CurrentNetwork;
  if (leftHeld && PickedVertex != Zooming) {
    if (PickedVertex > 0) {
      if (PickedVertex > net.dimen) return;
      datav& d = net.vd[PickedVertex];
      // Adds the grab offset back before converting, so the centre moves and not the point under
      // the pointer.
      const double nx = WorldX(X + RoundHalfEven(GrabOffsetX));
      const double ny = WorldY(Y + RoundHalfEven(GrabOffsetY));
      if (!FixX && !FixY) {
        if (FixRadius) {
          // With a fixed radius the vertex follows the pointer's angle but keeps its distance R
          // from the centre. World y is turned over for the angle, and y is turned back when
          // stored.
          const double a = PolarAngle(nx - 0.5, (1 - ny) - 0.5);
          const double R = std::hypot(d.x - 0.5, d.y - 0.5);
          d.x = R * std::cos(a) + 0.5;
          d.y = 1 - (R * std::sin(a) + 0.5);
        } else {
          d.x = nx, d.y = ny;
        }
      } else if (FixY) {
        // FixY holds y, so x alone follows the pointer; the branch below does the reverse for
        // FixX.
        d.x = nx;
      } else {
        d.y = ny;
      }
      Repaint(false);
    } else if (s_.ds.DrawPartition && s_.st.CurrentPartition &&
               s_.st.CurrentPartition->dimen == net.dimen) {
      const clu1& p = *s_.st.CurrentPartition;
      const double x1 = WorldX(X), y1 = WorldY(Y);
      const double x0 = WorldX(LastMouseX), y0 = WorldY(LastMouseY);
      // The angle the pointer has swept around the centre since the last move. Adding it to each
      // member turns the group as a whole while every vertex keeps its own radius.
      const double turn = PolarAngle(x1 - 0.5, (1 - y1) - 0.5) - PolarAngle(x0 - 0.5, (1 - y0) - 0.5);
      for (int v = 1; v <= net.dimen; ++v) {
        if (!InGroup(p.p[v])) continue;
        datav& d = net.vd[v];
        if (!FixX && !FixY) {
          if (FixRadius) {
            const double R = std::hypot(d.x - 0.5, d.y - 0.5);
            const double a = PolarAngle(d.x - 0.5, (1 - d.y) - 0.5) + turn;
            d.x = R * std::cos(a) + 0.5;
            d.y = 1 - (R * std::sin(a) + 0.5);
          } else {
            // Each member shifts by the same world distance, which keeps the shape of the group.
            d.x += x1 - x0, d.y += y1 - y0;
          }
        } else if (FixY) {
          d.x += x1 - x0;
        } else {
          d.y += y1 - y0;
        }
      }
      Repaint(false);
      // The next move must start from here; otherwise the distance already applied would be added
      // again.
      LastMouseX = X;
      LastMouseY = Y;
    }
  } else if (rightHeld && PickedVertex == Zooming) {
    bandX1 = X;
    bandY1 = Y;
    if (overlayChanged) overlayChanged();
  }
}

// Returns how far to move the point, not where to. A step of 0 leaves its axis free.
std::array<double, 2> MouseEditor::SnapDisplacement(double x, double y) const {
  const double gx = s_.ds.GridStepX, gy = s_.ds.GridStepY;
  double nx = x, ny = y;
  // Two negative steps mean circles and angles. With rings 0.1 apart, a point at distance 0.34
  // goes to 0.3, and 0.5 is the largest radius. The angle goes to the nearest multiple of its
  // step; y needs no turning over because the angle is taken and applied in the same direction.
  if (gx < 0 && gy < 0) {
    const double R = std::hypot(x - 0.5, y - 0.5);
    const double a = PolarAngle(x - 0.5, y - 0.5);
    const double R2 = std::min(RoundHalfEven(R / gx) * gx, 0.5);
    const double a2 = RoundHalfEven(a / gy) * gy;
    // The step is negative: the multiple comes back with its sign.
    const double r = std::fabs(R2);
    nx = r * std::cos(a2) + 0.5;
    ny = r * std::sin(a2) + 0.5;
  } else {
    // Rounds to the nearest grid position but keeps one step away from the border. With step 0.1,
    // 0.34 becomes 0.3, and 0.97 rounds to 1 and is held at 0.9.
    if (gx > 0) nx = std::min(1 - gx, std::max(gx, RoundHalfEven(x / gx) * gx));
    if (gy > 0) ny = std::min(1 - gy, std::max(gy, RoundHalfEven(y / gy) * gy));
  }
  return {nx - x, ny - y};
}

// The link of a vertex opens in the browser of Tools > Web Browser. A path
// that is not there (a fresh settings file names a browser of another
// system) or none at all leaves the link to the desktop's own handler, so
// that a click never goes unanswered.
void MouseEditor::OpenLink(const std::string& url) {
  Platform& platform = s_.st.platform;
  const std::string browser = browserProgram ? browserProgram() : std::string();
  // A started browser ends the call. An empty setting or a failed start falls through to opening
  // the link directly, and the warning comes after both have failed.
  if (!browser.empty() && platform.ShellExecute(browser, url, "")) return;
  if (platform.ShellExecute(url, "", "")) return;
  ShowWarning(s_.st, "Cannot open " + url + "! Choose the browser in Tools > Web Browser.");
}

// Needs a current partition that covers v; Release checks this first. Lowering stops at 0 and
// raising at the largest 32-bit number, so the class cannot wrap.
void MouseEditor::ChangeClass(int v, bool lower) {
  clu1& p = *s_.st.CurrentPartition;
  std::int32_t& c = p.p[v];
  if (lower) {
    if (c > 0) --c;
  } else if (c < 2147483647) {
    ++c;
  }
  // Logs the resulting class, not the step: lowering vertex 7 from class 4 writes "PUT 7 3".
  LogLine(s_.st, "C " + std::to_string(p.oznaka_tabele) + " PUT " + std::to_string(v) + " " +
                     std::to_string(c));
}

void MouseEditor::Release(MouseButton button, MouseKeys keys, int X, int Y) {
  // Guide circles go away on the first release, even while another button is still down.
  if (!radiusCircles.empty()) {
    radiusCircles.clear();
    if (overlayChanged) overlayChanged();
  }
  if (s_.ds.MouseBusyCount > 0) --s_.ds.MouseBusyCount;
  // Waits for the last button. Until then PickedVertex is kept.
  if (s_.ds.MouseBusyCount != 0 || PickedVertex == NoPick) return;
  // The drawing may have stopped being drawable since the press, so the pick and the band are
  // dropped without touching the network.
  if (!Ready()) {
    PickedVertex = NoPick;
    bandVisible = false;
    return;
  }
  net1& net = *s_.st.CurrentNetwork;
  clu1* part = s_.st.CurrentPartition;
  const bool classes = s_.ds.DrawPartition && part && part->dimen == net.dimen;
  // Shift or Alt alone turns a left click into a class change, so such a release does not snap.
  const bool classKeys = keys.ShiftAlone() || keys.AltAlone();
  if (button == MouseButton::Left && !classKeys && PickedVertex != Zooming) {
    if (PickedVertex > 0 && PickedVertex <= net.dimen) {
      datav& d = net.vd[PickedVertex];
      const auto s = SnapDisplacement(d.x, d.y);
      d.x += s[0], d.y += s[1];
    } else if (PickedVertex <= 0 && classes) {
      for (int v = 1; v <= net.dimen; ++v) {
        if (!InGroup(part->p[v])) continue;
        datav& d = net.vd[v];
        // Each member is snapped from its own position, so a group can change its shape slightly
        // here.
        const auto s = SnapDisplacement(d.x, d.y);
        d.x += s[0], d.y += s[1];
      }
    }
    // Without redrawing after moving the picture still shows the vertex
    // where the last move left it; the snap shows at the next painting.
    if (s_.o.aftermoving1 || PickedVertex > 0) Repaint(false);
  } else if (button == MouseButton::Right && PickedVertex == Zooming) {
    bandVisible = false;
    const double w = s_.view ? s_.view->ClientWidth() : 629, h = s_.view ? s_.view->ClientHeight() : 295;
    double fx0 = bandX0 / w, fx1 = X / w, fy0 = bandY0 / h, fy1 = Y / h;
    // A band drawn leftwards or upwards is put in order, so the new area has its minimum first.
    if (fx0 > fx1) std::swap(fx0, fx1);
    if (fy0 > fy1) std::swap(fy0, fy1);
    const VisibleArea S = SavedArea;
    // Band fractions are applied to the area saved at the press. From 0.2 to 0.6, fractions 0.25
    // and 0.75 give 0.3 and 0.5.
    VisibleArea z{S.XMin + (S.XMax - S.XMin) * fx0, S.YMin + (S.YMax - S.YMin) * fy0,
                  S.XMin + (S.XMax - S.XMin) * fx1, S.YMin + (S.YMax - S.YMin) * fy1};
    // A band thinner than 0.005 in either direction counts as a click, which also prevents zooming
    // into an area with almost no extent.
    if (std::fabs(z.XMax - z.XMin) < 0.005 || std::fabs(z.YMax - z.YMin) < 0.005) {
      s_.ds.area = S;  // a click
      if (overlayChanged) overlayChanged();
      const PixelTransform t = TransformOf(s_);
      int hit = 0;
      // A click is tested against the box of the two radii, whatever shape the vertex has; the
      // lowest number wins.
      for (int v = 1; v <= net.dimen && !hit; ++v)
        if (std::fabs(t.Px(net.vd[v].x) - X) < VertexRadius(s_.st, s_.o, s_.ds, v, 0) &&
            std::fabs(t.Py(net.vd[v].y) - Y) < VertexRadius(s_.st, s_.o, s_.ds, v, 1))
          hit = v;
      if (hit) {
        // With this key state the click opens the word after "URL" in the description, or does
        // nothing if there is none. Otherwise the line editor opens for the vertex.
        if (keys.OneAlone()) {
          const std::string_view d = net.VertexDescription(hit);
          const std::size_t at = d.find("URL");
          if (at != std::string_view::npos) {
            std::size_t pos = at + 3;
            const std::string url = NextWord(d, pos);
            if (!url.empty()) OpenLink(url);
          }
        } else if (openLineEditor) {
          openLineEditor(hit);
        }
      }
    } else {
      s_.ds.area = z;
      // Saves the earlier area so that ZoomOut can return to it.
      s_.ds.zoomStack.push_back(S);
      Repaint(true);
      if (zoomChanged) zoomChanged();
    }
  }
  if ((button == MouseButton::Middle || (button == MouseButton::Left && classKeys)) && classes &&
      PickedVertex != Zooming) {
    const bool lower = keys.AltAlone();
    if (PickedVertex >= 1 && PickedVertex <= net.dimen) {
      ChangeClass(PickedVertex, lower);
      Repaint(false);
    } else if (PickedVertex < 1) {
      // No single vertex was hit, so the change applies to every vertex inside the visible area.
      for (int v = 1; v <= net.dimen; ++v)
        if (s_.ds.area.Contains(net.vd[v].x, net.vd[v].y)) ChangeClass(v, lower);
      Repaint(false);
    }
  }
  // Reset last, because the branches above and InGroup still read it.
  PickedVertex = NoPick;
}

void MouseEditor::ZoomOut() {
  DrawingState& ds = s_.ds;
  if (ds.zoomStack.empty()) return;
  const VisibleArea S = ds.zoomStack.back();
  VisibleArea& a = ds.area;
  // An area still inside the saved one simply goes back to it.
  if (a.XMin >= S.XMin && a.YMin >= S.YMin && a.XMax <= S.XMax && a.YMax <= S.YMax) {
    a = S;
  } else {
    // The view has moved outside the saved area, so it is widened around its own centre to the
    // saved size. From 0.5 to 0.7 with a saved width of 0.4, it becomes 0.4 to 0.8. The limits 0
    // and 1 can make it smaller.
    const double ex = ((S.XMax - S.XMin) - (a.XMax - a.XMin)) / 2;
    const double ey = ((S.YMax - S.YMin) - (a.YMax - a.YMin)) / 2;
    a.XMin = std::max(0.0, a.XMin - ex), a.XMax = std::min(1.0, a.XMax + ex);
    a.YMin = std::max(0.0, a.YMin - ey), a.YMax = std::min(1.0, a.YMax + ey);
  }
  ds.zoomStack.pop_back();
  if (zoomChanged) zoomChanged();
  Repaint(true);
}

void MouseEditor::SetFix(int which) {
  bool* items[3] = {&FixX, &FixY, &FixRadius};
  // Read before all three are cleared, so choosing the active item switches it off and at most one
  // stays on. which must be 0, 1 or 2.
  const bool on = !*items[which];
  for (bool* b : items) *b = false;
  *items[which] = on;
  if (which == 2) Repaint(true);
}

namespace {
// Asks a number of positions again while the answer is negative; false on Cancel.
bool AskCount(State& st, const std::string& prompt, double& value) {
  for (;;) {
    if (!InputReal(st, "Reading", prompt, value)) return false;
    // Numbers from a million up are asked again too, and so is NaN, which fails both comparisons.
    if (value >= 0 && value < 1e6) return true;
  }
}
}  // namespace

bool MouseEditor::GridDialog() {
  DrawingState& ds = s_.ds;
  // Turns the step back into the count it came from: 0.1 gives 10 - 1 = 9. A circular grid has
  // negative steps and starts the questions at 0.
  double nx = ds.GridStepX > 0 ? RoundHalfEven(1 / ds.GridStepX - 1) : 0;
  double ny = ds.GridStepY > 0 ? RoundHalfEven(1 / ds.GridStepY - 1) : 0;
  if (!AskCount(s_.st, "Number of positions in x direction (0 - no limit)", nx) ||
      !AskCount(s_.st, "Number of positions in y direction (0 - no limit)", ny)) {
    // Cancelling either question switches snapping off for both axes, including a circular grid
    // set before.
    ds.GridStepX = ds.GridStepY = 0;
    return false;
  }
  // One is added because the borders are not positions: 9 positions give a step of 0.1, from 0.1
  // to 0.9.
  ds.GridStepX = nx > 0 ? 1 / (nx + 1) : 0;
  ds.GridStepY = ny > 0 ? 1 / (ny + 1) : 0;
  Repaint(true);
  return true;
}

bool MouseEditor::CirclesDialog() {
  DrawingState& ds = s_.ds;
  double circles = ds.GridStepX < 0 ? RoundHalfEven(0.5 / -ds.GridStepX) : 0;
  double points = ds.GridStepY < 0 ? RoundHalfEven(2 * kPi / -ds.GridStepY) : 0;
  if (!AskCount(s_.st, "Number of circles ", circles) ||
      !AskCount(s_.st, "Number of equidistant points on circles ", points)) {
    ds.GridStepX = ds.GridStepY = 0;
    return false;
  }
  // The minus sign marks a circular grid for SnapDisplacement. 5 circles give -0.1 and 8 points a
  // step of -pi/4. Both counts must be above zero for snapping to circles.
  ds.GridStepX = circles > 0 ? -0.5 / circles : 0;
  ds.GridStepY = points > 0 ? -2 * kPi / points : 0;
  Repaint(true);
  return true;
}

// Sets just the area; the zoom stack stays as it is and nothing is repainted here.
void MouseEditor::SelectAll() { s_.ds.area = VisibleArea{0.0001, 0.0001, 0.9999, 0.9999}; }

}  // namespace vexal
