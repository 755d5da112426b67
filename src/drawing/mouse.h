// Mouse editing of the drawing without Qt: dragging vertices and classes
// (under Fix and Grasp, snapped to the grid or circles on release), the zoom
// rectangle of the right button and zooming out, clicks that open the line
// editor or a vertex's URL, and class changes with their log lines. The
// window forwards its mouse events in client pixels.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "drawing/colors.h"
#include "drawing/drawstate.h"

namespace vexal {

class DrawingSession;
struct PixelTransform;

enum class MouseButton { Left, Right, Middle };

// The keys held with a mouse event.
struct MouseKeys {
  bool shift = false, alt = false, ctrl = false;
  bool ShiftAlone() const { return shift && !alt && !ctrl; }
  bool AltAlone() const { return alt && !shift && !ctrl; }
  bool OneAlone() const { return (shift ? 1 : 0) + (alt ? 1 : 0) + (ctrl ? 1 : 0) == 1; }
};

class MouseEditor {
 public:
  static constexpr int NoPick = 2147483640;
  static constexpr int Zooming = 999999999;

  explicit MouseEditor(DrawingSession& s) : s_(s) {}

  // Move > Fix ("x" keeps x, "y" keeps y, "Radius" keeps the distance from
  // the centre; one at a time) and Move > Grasp (0 the closest class only,
  // 1 and higher, 2 and lower).
  bool FixX = false, FixY = false, FixRadius = false;
  int Grasp = 0;

  int PickedVertex = NoPick;
  double GrabOffsetX = 0, GrabOffsetY = 0;
  int LastMouseX = 0, LastMouseY = 0;
  VisibleArea SavedArea;
  // The rubber band in pixels while the right button is down.
  bool bandVisible = false;
  int bandX0 = 0, bandY0 = 0, bandX1 = 0, bandY1 = 0;
  // While a vertex or class is dragged under Fix Radius: the circles its
  // vertices move on, about the centre of the layout, in canvas pixels
  // (an ellipse when the view is scaled unevenly), with the colour to draw.
  struct GuideCircle {
    double cx = 0, cy = 0, rx = 0, ry = 0;
    Colour colour = 0;
  };
  std::vector<GuideCircle> radiusCircles;

  // Calls out: the line editor of a vertex, the browser program of the main
  // window, a repaint of the overlay (the rubber band), and the zoom stack
  // changed (the Zoom Out item is visible while it is not empty).
  std::function<void(int vertex)> openLineEditor;
  std::function<std::string()> browserProgram;
  std::function<void()> overlayChanged;
  std::function<void()> zoomChanged;

  void Press(MouseButton button, MouseKeys keys, int x, int y);
  // leftHeld / rightHeld: the buttons held while moving.
  void Move(bool leftHeld, bool rightHeld, int x, int y);
  void Release(MouseButton button, MouseKeys keys, int x, int y);

  // The first vertex whose drawn shape contains the pixel; 0 when none.
  int HitTestVertex(int x, int y) const;
  // Where snapping moves a vertex at (x, y) on release: the displacement.
  std::array<double, 2> SnapDisplacement(double x, double y) const;

  void ZoomOut();
  void SetFix(int which);  // 0 x, 1 y, 2 radius: toggles it, switches the others off
  bool GridDialog();       // Move > Grid
  bool CirclesDialog();    // Move > Circles
  void SelectAll();

 private:
  bool Ready() const;
  bool InGroup(std::int32_t cls) const;
  void AddRadiusCircle(const PixelTransform& t, double x, double y, Colour colour);
  void Repaint(bool show);
  void ChangeClass(int v, bool lower);
  void OpenLink(const std::string& url);
  double WorldX(int px) const;
  double WorldY(int py) const;

  DrawingSession& s_;
};

}  // namespace vexal
