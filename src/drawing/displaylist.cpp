// What a painting draws, as a list of shapes in picture coordinates, in painting order.
#include "drawing/displaylist.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/intlists.h"
#include "core/objects.h"
#include "core/selection.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/drawstate.h"
#include "drawing/rounding.h"

namespace vexal {

// Width, height and background stay as they were; BuildDisplayList sets them straight after the
// call. The culled count restarts here only, because the emptying between parts in Painter::Add
// leaves it alone, so it covers a whole painting.
void DisplayList::Clear() {
  items.clear();
  points.clear();
  texts.clear();
  culled = 0;
}

// The filter counts as present even when the text yields no range. Each range is stored with its
// smaller end first, so a node with low 5 and high 2 becomes 2 to 5.
RelationFilter ParseRelationFilter(const std::string& text) {
  RelationFilter f;
  f.present = true;
  RangeList list;
  ParseRangeList(text, list);
  for (const RangeNode& r : list) f.ranges.emplace_back(std::min(r.low, r.high), std::max(r.low, r.high));
  return f;
}

std::int32_t PixelTransform::Px(double x) const { return RoundHalfEven(PxD(x)); }
std::int32_t PixelTransform::Py(double y) const { return RoundHalfEven(PyD(y)); }

namespace {

// A class number of partition p for vertex v; 0 outside its range.
std::int32_t ClassOf(const clu1* p, int v) {
  // The vector is indexed by vertex number, and its size is checked here because Fits compares
  // only dimen.
  if (!p || v < 0 || static_cast<std::size_t>(v) >= p->p.size()) return 0;
  return p->p[v];
}
// A NaN or infinite value reads as 0, so it can't spread into the radii and texts computed from
// it.
double ValueOf(const vec* p, int v) {
  if (!p || v < 0 || static_cast<std::size_t>(v) >= p->p.size()) return 0;
  const double x = p->p[v];
  return std::isfinite(x) ? x : 0;
}
// A partition or vector made for another number of vertices is ignored as a whole, not applied to
// the vertices it happens to cover.
bool Fits(const clu1* p, int n) { return p && p->dimen == n; }
bool Fits(const vec* p, int n) { return p && p->dimen == n; }

double Finite(double x) { return std::isfinite(x) ? x : 0.0; }

// The size factor after a keyword of the description ("x_fact 2").
double SizeFactor(std::string_view desc, std::string_view keyword) {
  // A missing keyword gives the neutral factor 1, so the radius it multiplies stays unchanged.
  const std::size_t at = desc.find(keyword);
  if (at == std::string_view::npos) return 1;
  std::size_t pos = at + keyword.size();
  return StrToDoubleOrZero(NextWord(desc, pos));
}

enum class Shape { Ellipse, Box, Diamond, Triangle, Empty };
// The words are looked for anywhere in the description and the first test that succeeds wins, so a
// text with both "box" and "diamond" gives a box. A description with none of them gives an
// ellipse.
Shape ShapeOf(std::string_view d) {
  if (d.empty()) return Shape::Ellipse;
  if (d.find("box") != std::string_view::npos) return Shape::Box;
  if (d.find("diamond") != std::string_view::npos) return Shape::Diamond;
  if (d.find("triangle") != std::string_view::npos) return Shape::Triangle;
  if (d.find("empty") != std::string_view::npos) return Shape::Empty;
  return Shape::Ellipse;
}

std::string_view DescriptionOf(const net1& net, int v) {
  if (!net.HasVertexData() || v <= 0 || static_cast<std::size_t>(v) >= net.vd.size()) return {};
  return net.VertexDescription(v);
}

// Turns one network into picture items. The constructor settles which partitions and vectors apply
// and computes the radii, then Run emits the items back to front, each through Push for its points
// and Add for the item itself. It keeps references to the constructor's arguments, so they must
// outlive it, and it writes MaxLineValue back into the DrawingState.
class Painter {
 public:
  Painter(const State& st, const DrawWindowSettings& o, DrawingState& ds, int width, int height,
          double ppi, DisplayList& out, const DisplayListPart& part)
      : st_(st), o_(o), ds_(ds), net_(*st.CurrentNetwork), out_(out), part_(part), ppi_(ppi) {
    t_ = {ds.area.XMin, ds.area.YMin, ds.area.XMax, ds.area.YMax, width, height};
    // An area without extent would leave the transform no range to scale by, so it is widened by a
    // hair.
    if (t_.xmax == t_.xmin) t_.xmax = t_.xmin + 1e-9;
    if (t_.ymax == t_.ymin) t_.ymax = t_.ymin + 1e-9;
    n_ = net_.dimen;
    // A null pointer from here on means "switched off or not matching this network", so later code
    // tests the pointer alone. vector2_ is set only together with vector_.
    partition_ = ds.DrawPartition && Fits(st.CurrentPartition, n_) ? st.CurrentPartition : nullptr;
    vector_ = ds.DrawVector && Fits(st.CurrentVector, n_) ? st.CurrentVector : nullptr;
    vector2_ = vector_ && Fits(st.SecondVector, n_) ? st.SecondVector : nullptr;
    second_ = o.SecondPartitionforFont1 && Fits(st.SecondPartition, n_) ? st.SecondPartition
                                                                        : nullptr;
    third_ = o.UseThirdPartitionforFontSize1 && Fits(st.ThirdPartition, n_) ? st.ThirdPartition
                                                                           : nullptr;
    // Vertices are numbered from 1, so the arrays have n + 1 entries and entry 0 is unused. brx_
    // holds the horizontal radius without the description's size factor, for EndRadius.
    rx_.resize(n_ + 1);
    ry_.resize(n_ + 1);
    brx_.resize(n_ + 1);
    for (int v = 1; v <= n_; ++v) {
      rx_[v] = VertexRadius(st, o, ds, v, 0);
      ry_[v] = VertexRadius(st, o, ds, v, 1);
      brx_[v] = BaseVertexRadius(st, o, ds, v, 0);
    }
    labelFont_ = o.LabelFontSize;
  }

  // Later items are painted over earlier ones: grid, line labels, far vertices, lines with their
  // arrows, near vertices.
  void Run(int mode) {
    Grid();
    // The floor keeps the maximum above zero when every line value is 0. LineLabels raises it and
    // must run before the lines, because LineColour takes its grey levels from it.
    ds_.MaxLineValue = 1e-7;
    LineLabels();
    std::vector<int> order(n_);
    std::iota(order.begin(), order.end(), 1);
    // Smaller z comes first, and the stable sort keeps vertices of equal depth in number order.
    // Finite is needed in the comparison because a NaN would break the ordering std::stable_sort
    // relies on.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return Finite(net_.vd[a].z) < Finite(net_.vd[b].z);
    });
    // Vertices with z below 0.4999 go under the lines and the others over them; one at z = 0.5 is
    // painted after the lines. A vertex with x above 1 is left out of both passes.
    for (int v : order)
      if (net_.vd[v].z < 0.4999 && net_.vd[v].x <= 1) Vertex(v, mode);
    ForEachLine(net_, [&](linesp x) {
      const lines& r = net_.L(x);
      if (!ds_.relations.Passes(r.nnum)) return;
      const int i = r.i(), j = r.j();
      // A line is dropped only when both its ends have x above 1; with one such end it is still
      // drawn.
      if (net_.vd[i].x > 1 && net_.vd[j].x > 1) return;
      const std::string& desc = net_.LineLabel(x);
      if (r.edge()) {
        if (ds_.Edges2) Line(i, j, r.nnum, r.val, o_.Edges1Tag, mode, desc, o_.EdgeColor);
      } else if (ds_.Arcs1) {
        Line(i, j, r.nnum, r.val, o_.Lines1Tag, mode, desc, o_.ArcColor);
        // Modes from 4 up draw arcs without arrowheads, and loops get none. When smer() is true
        // the arc runs from i to j, otherwise from j to i, which is why the arguments swap.
        if (mode < 4 && i != j) {
          if (r.smer()) Arrow(i, j, r.nnum, r.val, o_.Lines1Tag, desc);
          else Arrow(j, i, r.nnum, r.val, o_.Lines1Tag, desc);
        }
      }
    });
    for (int v : order)
      if (net_.vd[v].z >= 0.4999 && net_.vd[v].x <= 1) Vertex(v, mode);
  }

 private:
  // Takes two opposite corners in any order and allows 2 pixels of margin: in a picture 800 wide,
  // a box from 803 to 900 is dropped and one starting at 802 is kept. Each failed test adds to
  // culled, so a vertex can count once for its shape and again for each line of its label.
  bool Visible(double x0, double y0, double x1, double y1) {
    const double w = t_.width, h = t_.height;
    if (std::max(x0, x1) < -2 || std::min(x0, x1) > w + 2 || std::max(y0, y1) < -2 ||
        std::min(y0, y1) > h + 2) {
      ++out_.culled;
      return false;
    }
    return true;
  }
  // The index returned is relative to the current part, since Add empties the points after handing
  // a part over.
  std::uint32_t Push(float x, float y) {
    out_.points.push_back({x, y});
    return static_cast<std::uint32_t>(out_.points.size() - 1);
  }
  // An item after its points (and text): a full part goes to the taker.
  void Add(const PictureItem& it) {
    out_.items.push_back(it);
    // The check comes after the item is complete, so its point and text indices always refer to
    // the same part. The lists are emptied as soon as the taker returns, so it must have used or
    // copied them by then. Without a taker everything stays in out_.
    if (part_ && out_.items.size() >= kDisplayListPartItems) {
      part_(out_);
      out_.items.clear();
      out_.points.clear();
      out_.texts.clear();
    }
  }

  void Grid() {
    auto dot = [&](double x, double y) {
      const double px = t_.Px(x), py = t_.Py(y);
      if (!Visible(px - 1, py - 1, px + 1, py + 1)) return;
      PictureItem it{PictureKind::Dot};
      it.pen = it.brush = 0xFF0000;
      it.first = Push(static_cast<float>(px), static_cast<float>(py));
      // The second point is not a position but the dot's half sizes, laid out as for an ellipse in
      // Vertex.
      Push(1, 1);
      Add(it);
    };
    const double gx = ds_.GridStepX, gy = ds_.GridStepY;
    if (gx > 0 && gy > 0) {
      // Only inner grid points are drawn: a step of 0.25 gives 1 / 0.25 - 1 = 3 dots per
      // direction, at 0.25, 0.5 and 0.75. The cap of 2000 bounds the work for tiny steps.
      const int ni = std::min(RoundHalfEven(1 / gx - 1), 2000);
      const int nj = std::min(RoundHalfEven(1 / gy - 1), 2000);
      for (int i = 1; i <= ni; ++i)
        for (int j = 1; j <= nj; ++j) dot(i * gx, j * gy);
    } else if (gx < 0 && gy < 0) {
      // Two negative steps ask for a polar grid around (0.5, 0.5), the first being the radius step
      // and the second the angle step in radians. Steps of mixed sign, or a zero step, draw no
      // grid.
      const double rs = -gx, as = -gy;
      if (rs < 1e-4 || as < 1e-4) return;  // a step this small would never end
      // The slack of 1e-4 keeps the outermost ring when the repeated additions end slightly above
      // 0.5.
      for (double r = 0; r <= 0.5 + 1e-4; r += rs)
        for (double a = 0; a < 2 * M_PI; a += as) dot(r * std::cos(a) + 0.5, r * std::sin(a) + 0.5);
    }
  }

  // `leftEnd`, when not negative, is where the text ends when it goes to the
  // left of its vertex, for a picture too narrow to hold it on the right.
  void Text(double x, double y, std::string text, Colour colour, double size, double leftEnd = -1) {
    // The width is an estimate for culling, one font size per byte: 5 bytes at size 8 count as 40
    // pixels.
    const double w = text.size() * size;
    if (!Visible(x, y, x + w, y + size * 2)) return;
    PictureItem it{PictureKind::Text};
    it.pen = colour;
    it.brush = o_.BackgroundColor;
    it.fontSize = static_cast<float>(RoundHalfEven(size));
    it.first = Push(static_cast<float>(RoundHalfEven(x)), static_cast<float>(RoundHalfEven(y)));
    it.count = 1;
    // The count tells whether a second point exists. A left end outside the picture is negative
    // and so is not offered.
    if (leftEnd >= 0) {
      Push(static_cast<float>(RoundHalfEven(leftEnd)), static_cast<float>(RoundHalfEven(y)));
      it.count = 2;
    }
    it.text = static_cast<std::uint32_t>(out_.texts.size());
    out_.texts.push_back(std::move(text));
    Add(it);
  }

  // Splits at the two characters backslash and n.
  static std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
      const std::size_t at = s.find("\\n", start);
      if (at == std::string::npos) {
        parts.push_back(s.substr(start));
        break;
      }
      parts.push_back(s.substr(start, at - start));
      start = at + 2;
      // After the first break at most 1000 more characters are kept and the rest is dropped. The
      // recursive call gets exactly 1000, so it can't enter this branch again.
      if (parts.size() == 1 && s.size() - start > 1000) {
        const std::string rest = s.substr(start, 1000);
        for (auto& p : SplitLines(rest)) parts.push_back(p);
        break;
      }
    }
    return parts;
  }

  bool Hidden(int v) const { return o_.Dreaattachedlines1 && rx_[v] == 0; }

  void LineLabels() {
    const bool labels = o_.LineMarks == 1, values = o_.LineMarks == 2;
    // Grey lines need the largest value even when no labels are drawn, so the pass over the lines
    // still runs for them.
    if (!labels && !values && !o_.Greyscale1) return;
    // The distance between text lines in pixels: at 96 pixels per inch and size 8 it is 8 * (1.333
    // + 0.15), about 11.9.
    const double h = labelFont_ * (ppi_ / 72 + 0.15);
    ForEachLine(net_, [&](linesp x) {
      const lines& r = net_.L(x);
      const double av = std::fabs(Finite(r.val));
      // The maximum is taken before any filter, so hiding a relation doesn't change the greys of
      // the lines that remain.
      if (av > ds_.MaxLineValue) ds_.MaxLineValue = av;
      if (!labels && !values) return;
      if (!ds_.relations.Passes(r.nnum)) return;
      if (r.edge() ? !ds_.Edges2 : !ds_.Arcs1) return;
      const int i = r.i(), j = r.j();
      if (Hidden(i) || Hidden(j)) return;
      std::string text;
      if (labels) {
        const std::string& d = net_.LineLabel(x);
        // The label is the field after " l "; a line whose description lacks that mark gets no
        // label.
        const std::size_t at = d.find(" l ");
        if (at == std::string::npos) return;
        std::size_t pos = at + 3;
        text = NextField(d, pos);
      } else {
        // Whole values are printed without decimals. The fraction is taken from the absolute
        // value, so -3.25 gives 0.25.
        const double frac = av - std::floor(av);
        text = RealToStr(0, frac < 1e-5 ? 0 : st_.options.DecimalPlaces, r.val);
      }
      if (text.empty()) return;
      const double xi = t_.PxD(net_.vd[i].x), yi = t_.PyD(net_.vd[i].y);
      const double xj = t_.PxD(net_.vd[j].x), yj = t_.PyD(net_.vd[j].y);
      double mx, my;
      // An edge is labelled at its middle, an arc two thirds of the way to its head. Two opposite
      // arcs between points at 0 and 90 thus get their labels at 60 and 30 instead of on top of
      // each other.
      if (r.edge()) {
        mx = (xi + xj) / 2, my = (yi + yj) / 2;
      } else if (r.smer()) {
        mx = xi + (xj - xi) * 2 / 3, my = yi + (yj - yi) * 2 / 3;
      } else {
        mx = xj + (xi - xj) * 2 / 3, my = yj + (yi - yj) * 2 / 3;
      }
      int k = 0;
      for (auto& part : SplitLines(text)) {
        // The length is read before the part is moved into Text. The shift of 3.1 pixels per byte
        // roughly centres the text, so 10 bytes start 31 pixels left of the anchor.
        const double len = static_cast<double>(part.size());
        Text(mx - 3.1 * len, my + 1 + k * h, std::move(part), o_.LineLabelFontColor, labelFont_);
        ++k;
      }
    });
  }

  // Emits the shape and then the label. The two are culled separately, so a label can appear while
  // its shape lies outside the picture.
  void Vertex(int v, int mode) {
    const datav& d = net_.vd[v];
    const std::string_view desc = DescriptionOf(net_, v);
    Colour pen = o_.VertexBorderColor;
    if (o_.AsDefinedonInputFile1 && !desc.empty())
      pen = AttributeColor(" bc ", desc, o_.VertexBorderColor);
    Colour brush = o_.VertexColor;
    // A partition's colour takes precedence over the " ic " colour of the description.
    if (partition_) brush = ClusterColorValue(ClassOf(partition_, v), st_.options.PartitionColors);
    else if (o_.DefinedonInputFile1 && !desc.empty())
      brush = AttributeColor(" ic ", desc, o_.VertexColor);
    const double rx = rx_[v], ry = ry_[v];
    // With this option a zero radius removes the label as well as the shape.
    if (o_.Drawvertex1 && (rx == 0 || ry == 0)) return;
    const double sx = t_.PxD(d.x), sy = t_.PyD(d.y);
    const Shape shape = ShapeOf(desc);
    const float bw = static_cast<float>(RoundHalfEven(o_.VertexBorderWidth));
    // The diamond reaches furthest, 1.4 radii from the centre, so this box covers every shape.
    const double reach = 1.4 * std::max(rx, ry);
    const bool shapeVisible = Visible(sx - reach, sy - reach, sx + reach, sy + reach);
    if (shapeVisible && shape != Shape::Empty) {
      PictureItem it{shape == Shape::Ellipse ? PictureKind::Ellipse
                     : shape == Shape::Box   ? PictureKind::Rect
                                             : PictureKind::Polygon};
      it.pen = pen, it.brush = brush, it.penWidth = bw;
      auto P = [&](double x, double y) {
        return Push(static_cast<float>(RoundHalfEven(x)), static_cast<float>(RoundHalfEven(y)));
      };
      if (shape == Shape::Diamond) {
        it.first = P(sx - 1.4 * rx, sy);
        P(sx, sy - 1.4 * ry), P(sx + 1.4 * rx, sy), P(sx, sy + 1.4 * ry);
        it.count = 4;
      } else if (shape == Shape::Triangle) {
        it.first = P(sx - 1.05 * rx, sy + 1.05 * ry);
        P(sx, sy - 1.2 * ry), P(sx + 1.05 * rx, sy + 1.05 * ry);
        it.count = 3;
      } else {
        // Ellipse and box store their centre and then their two radii, both unrounded, unlike the
        // polygons' corner points.
        it.first = Push(static_cast<float>(sx), static_cast<float>(sy));
        Push(static_cast<float>(rx), static_cast<float>(ry));
      }
      Add(it);
    }
    // Label.
    if (third_ && ClassOf(third_, v) == 0) return;
    std::string text;
    // The class is put in front of the vector values and the name follows: class 3, value 1.5 and
    // name "a" with two decimals give "(3) [1.50] a". The first value needs only a matching
    // vector, while the second also needs vectors to be drawn.
    if (o_.VectorValues1 && Fits(st_.CurrentVector, n_)) {
      const int dp = st_.options.DecimalPlaces;
      text = "[" + RealToStr(0, dp, ValueOf(st_.CurrentVector, v));
      if (vector2_) text += "," + RealToStr(0, dp, ValueOf(vector2_, v));
      text += "] ";
    }
    if (o_.PartitionClasses1 && Fits(st_.CurrentPartition, n_))
      text = "(" + std::to_string(ClassOf(st_.CurrentPartition, v)) + ") " + text;
    if (o_.SelectedGroup1 && !InCluster(v)) return;
    if (mode == 1) {
      const std::string& id = d.id;
      // Start and stop count from 1 and include both ends: 2 to 4 of "abcdef" gives "bcd". A start
      // beyond the name, or a stop before the start, adds nothing.
      const std::int64_t s = std::max(1, o_.LabelStart), e = o_.LabelStop;
      if (e >= s && static_cast<std::size_t>(s) <= id.size())
        text += id.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s + 1));
    } else if (mode == 2) {
      text += std::to_string(v);
    }
    if (text.empty()) return;
    Colour fc = o_.LabelFontColor;
    // Labels of distant vertices are grey, unless the second partition gives the colour just
    // below.
    if (d.z < 0.499) fc = 0x808080;
    if (second_) fc = ClusterColorValue(ClassOf(second_, v), st_.options.PartitionColors2);
    double size = o_.LabelFontSize;
    // The class is added to the base size, so size 8 and class 4 give 12.
    if (third_) size += ClassOf(third_, v);
    if (!(size > 0)) return;
    const double h = size * (ppi_ / 72 + 0.15);
    double lx = sx + rx + 1, ly = sy + 1;
    if (shape == Shape::Diamond) lx = sx + 1.4 * rx + 1;
    if (shape == Shape::Triangle) lx = sx + 1.05 * rx + 1, ly = sy + 1.05 * ry + 1;
    int k = 0;
    // With the centre at 100 and a radius of 5, the text starts at 106 on the right or ends at 94
    // on the left.
    const double leftEnd = sx - (lx - sx);  // the same gap on the vertex's left
    for (auto& part : SplitLines(text)) Text(lx, ly + k++ * h, std::move(part), fc, size, leftEnd);
  }

  // The membership table is built on first use, so a painting that doesn't ask for it pays
  // nothing. Without a current cluster no vertex is a member.
  bool InCluster(int v) {
    if (!clusterBuilt_) {
      clusterBuilt_ = true;
      inCluster_.assign(n_ + 1, 0);
      if (const skupina* c = st_.CurrentCluster; c && c->k) {
        const stacktype* s = c->k;
        const stacktype* p = s;
        // The list may be a ring, so the walk ends on returning to its start as well as on null.
        // Numbers outside 1 to n are skipped.
        do {
          if (p->id >= 1 && p->id <= n_) inCluster_[p->id] = 1;
          p = p->nasl;
        } while (p && p != s);
      }
    }
    return inCluster_[v] != 0;
  }

  // Grey levels override everything else; then source 2 takes the colour from the description and
  // source 3 from the relation number. Any other case gives def.
  Colour LineColour(double value, int source, const std::string& desc, Colour def,
                    int relation) {
    if (o_.Greyscale1) return ColorNameToRgb(GrayLevelName(value, ds_.MaxLineValue), def);
    if (source == 2 && !desc.empty()) return AttributeColor(" c ", desc, def);
    if (source == 3) return ClusterColorValue(relation, st_.options.RelationColors);
    return def;
  }

  double EndRadius(int v) {
    const std::string_view desc = DescriptionOf(net_, v);
    // The smaller radius is used so that a line doesn't stop short of a flattened shape.
    double r = (o_.Realsizes1 || vector2_) ? std::min(rx_[v], ry_[v]) : brx_[v];
    if (!desc.empty()) {
      // A triangle's line ends lie closer to its centre: radius 10 becomes 4. An empty shape has
      // radius 0, so the line runs to the centre.
      if (desc.find("triangle") != std::string_view::npos) r /= 2.5;
      if (desc.find("empty") != std::string_view::npos) r = 0;
    }
    return r;
  }

  void Line(int i, int j, int relation, double value, int source, int mode,
            const std::string& desc, Colour def) {
    if (i == j) return;
    value = Finite(value);
    const double xi = t_.PxD(net_.vd[i].x), yi = t_.PyD(net_.vd[i].y);
    const double xj = t_.PxD(net_.vd[j].x), yj = t_.PyD(net_.vd[j].y);
    if (!Visible(xi, yi, xj, yj)) return;
    // Negative values are dotted by default, and the description can override that either way
    // except in mode 4.
    bool dotted = value < 0;
    if (mode != 4 && !desc.empty()) {
      if (desc.find("p Dots") != std::string::npos) dotted = true;
      if (desc.find("p Solid") != std::string::npos) dotted = false;
    }
    const double ri = EndRadius(i), rj = EndRadius(j);
    if (o_.Dreaattachedlines1 && (rx_[i] == 0 || rx_[j] == 0)) return;
    double ax, ay, bx, by;
    // Vertical lines get their own branch because the slope further down divides by the difference
    // in x.
    if (xi == xj) {
      const double s = yj > yi ? 1 : -1;
      ax = xi, ay = yi + s * ri, bx = xj, by = yj - s * rj;
    } else if (yi == yj) {
      const double s = xj > xi ? 1 : -1;
      ax = xi + s * ri, ay = yi, bx = xj - s * rj, by = yj;
    } else {
      // The angle comes from absolute differences and the signs restore the direction. From (0, 0)
      // to (30, 40) with ri = 5, the cosine is 0.6 and the sine 0.8, so the line starts at (3, 4).
      const double th = std::atan(std::fabs((yj - yi) / (xj - xi)));
      const double sx = xj > xi ? 1 : -1, sy = yj > yi ? 1 : -1;
      ax = xi + sx * ri * std::cos(th), ay = yi + sy * ri * std::sin(th);
      bx = xj - sx * rj * std::cos(th), by = yj - sy * rj * std::sin(th);
    }
    // A start point already inside the other vertex's circle means there is no gap to draw: with
    // centres 10 apart and radii 6 and 5, the start is 4 from j and the line is left out.
    if ((ax - xj) * (ax - xj) + (ay - yj) * (ay - yj) <= rj * rj) return;
    PictureItem it{PictureKind::Line};
    it.dotted = dotted;
    it.pen = LineColour(value, source, desc, def, relation);
    it.penWidth = static_cast<float>(
        RoundHalfEven(o_.DifferentWidths2 ? std::fabs(value) * o_.LineWidth : o_.LineWidth));
    it.first = Push(static_cast<float>(RoundHalfEven(ax)), static_cast<float>(RoundHalfEven(ay)));
    Push(static_cast<float>(RoundHalfEven(bx)), static_cast<float>(RoundHalfEven(by)));
    Add(it);
  }

  // Draws the arrowhead as a filled triangle. A is the distance of its tip from the head's centre
  // and AL that of its base, both measured towards the tail.
  void Arrow(int tail, int head, int relation, double value, int source, const std::string& desc) {
    if (o_.Dreaattachedlines1 && (rx_[tail] == 0 || rx_[head] == 0)) return;
    value = Finite(value);
    const double hx = t_.PxD(net_.vd[head].x), hy = t_.PyD(net_.vd[head].y);
    const double tx = t_.PxD(net_.vd[tail].x), ty = t_.PyD(net_.vd[tail].y);
    const double L = o_.DifferentWidths2 ? std::fabs(value) * o_.ArrowSize : o_.ArrowSize;
    if (!Visible(hx - L - 50, hy - L - 50, hx + L + 50, hy + L + 50)) return;
    const double rh = RoundHalfEven(std::max(rx_[head] + 1, ry_[head] + 1));
    const double rt = RoundHalfEven(std::max(rx_[tail] + 1, ry_[tail] + 1));
    double A = rh;
    const double D = std::hypot(tx - hx, ty - hy);
    // Centres the arrowhead in the gap between the vertices. With D = 100, both radii 5 and L =
    // 10, A is 7 + 43 - 5 = 45, so the tip is at 45 and the base at 55.
    if (o_.Arrowsinthemiddle1)
      A = RoundHalfEven(1.4 * rh + (D - 1.4 * rh - 1.4 * rt) / 2 - L / 2);
    const double AL = A + RoundHalfEven(L);
    double Tx, Ty, Bx, By, wx, wy;
    const double sx = tx > hx ? 1 : -1, sy = ty > hy ? 1 : -1;
    if (tx == hx && ty == hy) return;  // no direction to point in
    if (tx == hx) {
      Tx = Bx = hx, Ty = hy + sy * A, By = hy + sy * AL;
      wx = L / 3, wy = 0;
    } else if (ty == hy) {
      Ty = By = hy, Tx = hx + sx * A, Bx = hx + sx * AL;
      wx = 0, wy = L / 3;
    } else {
      const double th = std::atan(std::fabs((ty - hy) / (tx - hx)));
      Tx = hx + sx * RoundHalfEven(A * std::cos(th));
      Ty = hy + sy * RoundHalfEven(A * std::sin(th));
      Bx = hx + sx * RoundHalfEven(AL * std::cos(th));
      By = hy + sy * RoundHalfEven(AL * std::sin(th));
      const double s = (ty - hy) / (tx - hx);
      // The base is perpendicular to the line, with L / 3 on each side. The offset (wx, -wx / s)
      // is at right angles to slope s, and this wx gives it length L / 3: for s = 1 and L = 12, wx
      // is about 2.83.
      wx = std::sqrt((L / 3) * (L / 3) / (1 / (s * s) + 1));
      wy = RoundHalfEven(wx / s);
    }
    PictureItem it{PictureKind::Polygon};
    it.pen = it.brush = LineColour(value, source, desc, o_.ArcColor, relation);
    it.penWidth = 1;
    auto P = [&](double x, double y) {
      return Push(static_cast<float>(RoundHalfEven(x)), static_cast<float>(RoundHalfEven(y)));
    };
    it.first = P(Tx, Ty);
    P(Bx + RoundHalfEven(wx), By - RoundHalfEven(wy));
    P(Bx - RoundHalfEven(wx), By + RoundHalfEven(wy));
    it.count = 3;
    Add(it);
  }

  const State& st_;
  const DrawWindowSettings& o_;
  DrawingState& ds_;
  const net1& net_;
  DisplayList& out_;
  const DisplayListPart& part_;
  double ppi_;
  PixelTransform t_{};
  int n_ = 0;
  const clu1 *partition_ = nullptr, *second_ = nullptr, *third_ = nullptr;
  const vec *vector_ = nullptr, *vector2_ = nullptr;
  std::vector<double> rx_, ry_, brx_;
  double labelFont_ = 8;
  // inCluster_ may be read only once this is set, which InCluster sees to.
  bool clusterBuilt_ = false;
  std::vector<char> inCluster_;
};

}  // namespace

// The radius before the description's size factors; axis 0 is horizontal and 1 vertical. With two
// vectors each axis follows its own value linearly. With one, the square root makes the area
// follow the value: value 4 at vertex size 3 gives radius 6.
double BaseVertexRadius(const State& st, const DrawWindowSettings& o, const DrawingState& ds,
                        int v, int axis) {
  double r = o.VertexSize;
  const net1* net = st.CurrentNetwork;
  const int n = net ? net->dimen : 0;
  if (ds.DrawVector && Fits(st.CurrentVector, n)) {
    if (Fits(st.SecondVector, n))
      r = std::fabs(ValueOf(axis == 1 ? st.SecondVector : st.CurrentVector, v)) * o.VertexSize;
    else
      r = std::sqrt(std::fabs(ValueOf(st.CurrentVector, v))) * o.VertexSize;
  }
  if (ds.Fixedsizes1 && net && net->HasVertexData() && v > 0 &&
      static_cast<std::size_t>(v) < net->vd.size()) {
    // Depth scales the radius by (z + 1) / 1.5: 1 at z = 0.5 and 0.8 at z = 0.2. Below -1 that
    // factor would be negative, so a fixed 0.2 is used.
    const double z = Finite(net->vd[v].z);
    if (z < -1) r *= 0.2;
    else r = r * (z + 1) / 1.5;
  }
  return r;
}

// Adds the factors "x_fact" and "y_fact" to the base radius when real sizes are on. A result that
// isn't finite becomes 0, which the callers treat as a vertex without size.
double VertexRadius(const State& st, const DrawWindowSettings& o, const DrawingState& ds, int v,
                    int axis) {
  double r = BaseVertexRadius(st, o, ds, v, axis);
  if (o.Realsizes1 && st.CurrentNetwork) {
    const std::string_view desc = DescriptionOf(*st.CurrentNetwork, v);
    if (!desc.empty()) r *= SizeFactor(desc, axis == 0 ? "x_fact" : "y_fact");
  }
  return std::isfinite(r) ? r : 0;
}

// When part is set it receives only full parts; whatever is left after the last one stays in out
// for the caller to take. Size and background are set before the checks, so a network that can't
// be drawn still gives a valid empty picture.
void BuildDisplayList(const State& st, const DrawWindowSettings& o, DrawingState& ds, int mode,
                      int width, int height, double pixelsPerInch, DisplayList& out,
                      const DisplayListPart& part) {
  out.Clear();
  out.width = width;
  out.height = height;
  out.background = o.BackgroundColor;
  const net1* net = st.CurrentNetwork;
  // The vertex data needs n + 1 entries because Painter indexes it by vertex number from 1 to n
  // without further checks.
  if (!net || !net->HasVertexData() || net->dimen <= 0 ||
      net->vd.size() < static_cast<std::size_t>(net->dimen) + 1)
    return;
  Painter(st, o, ds, width, height, pixelsPerInch, out, part).Run(mode);
}

}  // namespace vexal
