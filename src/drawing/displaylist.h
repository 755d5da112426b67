// What a painting draws, as a list of shapes in picture coordinates (pixels,
// x to the right, y downwards), in painting order. The window paints it with
// its painter; the picture writers read the same list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drawing/colors.h"

namespace vexal {

class State;
struct DrawWindowSettings;
struct DrawingState;

struct PicturePoint {
  float x, y;
};

enum class PictureKind : std::uint8_t { Line, Ellipse, Rect, Polygon, Text, Dot };

struct PictureItem {
  PictureKind kind;
  bool dotted = false;
  float penWidth = 1;
  Colour pen = 0;
  Colour brush = 0;
  // Line: p[first], p[first+1]; Ellipse/Rect/Dot: centre p[first] and radii
  // p[first+1]; Polygon: `count` points from `first`; Text: top-left p[first]
  // and, for a vertex label (count 2), in p[first+1].x the right end of the
  // label when the picture has no room for it right of its vertex.
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  std::uint32_t text = 0;  // index into texts (Text)
  float fontSize = 8;      // Text
};

struct DisplayList {
  int width = 0, height = 0;
  Colour background = 0xDDDDDD;
  bool clear = true;  // fill with the background first
  std::vector<PictureItem> items;
  std::vector<PicturePoint> points;
  std::vector<std::string> texts;
  std::size_t culled = 0;  // items left out because they lie outside the picture

  void Clear();
};

// The half-size of vertex v in pixels along x (axis 0) or y (axis 1):
// without and with the description's size factors.
double BaseVertexRadius(const State& st, const DrawWindowSettings& o, const DrawingState& ds,
                        int v, int axis);
double VertexRadius(const State& st, const DrawWindowSettings& o, const DrawingState& ds, int v,
                    int axis);

// The transforms between layout coordinates and pixels of a client area.
struct PixelTransform {
  double xmin, ymin, xmax, ymax;
  int width, height;
  double PxD(double x) const { return width * (x - xmin) / (xmax - xmin); }
  double PyD(double y) const { return height * (y - ymin) / (ymax - ymin); }
  std::int32_t Px(double x) const;
  std::int32_t Py(double y) const;
  double WorldX(int px) const { return xmin + (xmax - xmin) * px / (width > 0 ? width : 1); }
  double WorldY(int py) const { return ymin + (ymax - ymin) * py / (height > 0 ? height : 1); }
};

// Takes a part of a display list as it is built.
using DisplayListPart = std::function<void(const DisplayList& part)>;
// The items of a part handed over while the list is built.
inline constexpr std::size_t kDisplayListPartItems = 65536;

// The painting of the current network into `out` (steps after the drawing
// was prepared): grid, line labels, back vertices, lines and arrows, front
// vertices. Items entirely outside the picture are left out. With `part`,
// the list goes to it in parts of kDisplayListPartItems items, in painting
// order, and is emptied after each (the count of items left out stays): a
// network of millions of lines is then painted without its whole list in
// memory. What is left at the end stays in `out`.
void BuildDisplayList(const State& st, const DrawWindowSettings& o, DrawingState& ds, int mode,
                      int width, int height, double pixelsPerInch, DisplayList& out,
                      const DisplayListPart& part = {});

}  // namespace vexal
