// The inputs of the EPS, PS and SVG export and the attributes of every vertex and line.
#include "export/exportattributes.h"

#include <algorithm>
#include <cmath>

#include "core/objects.h"
#include "core/state.h"
#include "core/text.h"
#include "drawing/colors.h"
#include "export/bezier.h"
#include "export/pstext.h"

namespace vexal {

namespace {

// Resolves the attributes that the vertices and lines of the current network carry into an EPS, PS
// or SVG picture. The constructor fixes page size, margins and mode flags, and
// BuildVertexExportTable then fills one entry per vertex from its shape, its description keywords
// and the partition and vector options, in that order. InitLineDefaults comes before the first
// line; for each line InitLineAttributes sets its form and ends from the finished vertex table,
// and ParseLineDescription then lays the description and drawing options over them. One line
// record is reused throughout, so widths, colours and label styles stay in force until a later
// description changes them.
std::string Cut30(std::string_view s) { return std::string(Utf8Left(s, 30)); }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The value of a numeric keyword: a text that is not a number leaves the
// attribute as it was.
void SetNumber(double& target, const std::string& text) {
  double v;
  if (ParsePsNumber(text, v)) target = v;
}

}  // namespace

// Dereferences the current network at once, so one must exist. The inputs are held by reference
// and must outlive the context.
ExportContext::ExportContext(State& state, const ExportInputs& inputs)
    : st(state), in(inputs), net(*state.CurrentNetwork) {
  const ExportRequest& r = in.req;
  Svg = r.SvgKind != 0;
  // A margin field that is not a number becomes 0 here, not the 15 the member starts with.
  MarginRight = ExportNumber(in.defaults.Edit2);
  MarginLeft = ExportNumber(in.defaults.Edit3);
  MarginTop = ExportNumber(in.defaults.Edit4);
  MarginBottom = ExportNumber(in.defaults.Edit5);
  BorderRadius = ExportNumber(in.defaults.Edit8);
  BorderWidth = ExportNumber(in.defaults.Edit9);
  VertexSizeFactor = static_cast<float>(ExportNumber(in.defaults.Edit11));
  SizeScale = static_cast<float>(VertexSizeFactor * r.VertexScale);
  ShapesFileName = st.InWorkingDirectory(in.defaults.Edit1.empty() ? "shapes.cfg" : in.defaults.Edit1);
  PageWidth = r.PageWidth;
  PageHeight = r.PageHeight;
  if (Svg) {
    WholePage = WithProlog = true;
  } else if (r.Mode >= 1 && r.Mode <= 6) {
    // Modes 1 and 4 keep the requested page size; 2, 3, 5 and 6 use a 500 by 500 square. Modes 1
    // to 3 carry the prolog, and 2 and 5 are not whole-page. A mode outside 1 to 6 leaves both
    // flags false.
    WholePage = r.Mode != 2 && r.Mode != 5;
    WithProlog = r.Mode <= 3;
    if (r.Mode != 1 && r.Mode != 4) PageWidth = PageHeight = 500;
  }
}

// Needs the page size settled and at least one shape in the list, because each vertex copies its
// starting values from a shape.
void ExportContext::BuildVertexExportTable() {
  const int n = static_cast<int>(net.vd.empty() ? 0 : net.vd.size() - 1);
  table.assign(static_cast<std::size_t>(n) + 1, VertexExportEntry{});
  for (int v = 1; v <= n; ++v) {
    VertexExportEntry& e = table[v];
    e.X = net.vd[v].x * PageWidth;
    // SVG counts y downwards. On a page 500 high, a layout y of 0.25 gives 125 in EPS and 375 in
    // SVG.
    e.Y = Svg ? (1 - net.vd[v].y) * PageHeight : net.vd[v].y * PageHeight;
    ResolveVertexAttributes(net.VertexDescription(v), v);
  }
}

void ExportContext::ResolveVertexAttributes(const std::string& description, int v) {
  VertexExportEntry& e = table[v];
  std::size_t pos = 0;
  std::string name = Cut30(NextWord(description, pos));
  const std::string low = Lower(name);
  // A description may start with keywords and no shape word.
  if (name.empty() || low == "ic" || low == "x_fact" || low == "y_fact") {
    name = CurrentDefaultShape;
    // Rewinds so that the keyword just read as a shape name is read again as a keyword below.
    pos = 0;
  }
  int idx = FindShape(name);
  if (idx < 0) {
    // An unknown name is looked up in the shapes file, which may add a record or change the name
    // to the default shape, so the search is repeated. If that fails too, the current default and
    // finally shape 0 are used.
    LoadShapeFromFile(name);
    idx = FindShape(name);
    if (idx < 0) idx = FindShape(CurrentDefaultShape);
    if (idx < 0) idx = 0;
  }
  // Taken only after loading, because adding a shape can move the records and leave an earlier
  // reference dangling.
  const ShapeRecord& s = shapes[static_cast<std::size_t>(idx)];
  e.Shape = static_cast<std::uint32_t>(idx);
  e.XSize = s.XFact * s.SSize;
  e.YSize = s.YFact * s.SSize;
  e.Phi = s.Phi;
  e.R = s.R;
  e.Q = s.Q;
  e.BW = s.BW;
  e.IC = s.IC;
  e.BC = s.BC;
  e.LC = s.LC;
  e.LA = s.LA;
  e.LR = s.LR;
  e.LPHI = s.LPHI;
  e.FOS = s.FOS;
  e.Font = s.Font;
  for (;;) {
    const std::string key = Upper(NextWord(description, pos));
    if (key.empty()) break;
    // The value is consumed even when the keyword is unknown, which keeps the following keyword
    // and value pairs in step.
    const std::string value = NextWord(description, pos);
    double x = 0;
    const bool num = ParsePsNumber(value, x);
    // Scales the shape's base size, replacing the shape's own factor: with a base size of 10,
    // "x_fact 2" gives 20.
    if (key == "X_FACT") { if (num) e.XSize = x * s.SSize; }
    else if (key == "Y_FACT") { if (num) e.YSize = x * s.SSize; }
    else if (key == "PHI") { if (num) e.Phi = DegToRad(x); }
    else if (key == "R") SetNumber(e.R, value);
    else if (key == "Q") SetNumber(e.Q, value);
    else if (key == "IC") { if (!value.empty()) e.IC = num ? "White" : Cut30(value); }
    else if (key == "BC") { if (!value.empty()) e.BC = Cut30(value); }
    else if (key == "BW") SetNumber(e.BW, value);
    else if (key == "LC") { if (!value.empty()) e.LC = Cut30(value); }
    else if (key == "LA") SetNumber(e.LA, value);
    else if (key == "LR") SetNumber(e.LR, value);
    else if (key == "LPHI") SetNumber(e.LPHI, value);
    else if (key == "FOS") SetNumber(e.FOS, value);
    else if (key == "FONT") { if (!value.empty()) e.Font = Cut30(value); }
  }
  const ExportRequest& r = in.req;
  if (r.PartitionShown) {
    const clu1* p = (in.draw.SecondPartitionforFont1 || in.draw.UseThirdPartitionforFontSize1)
                        ? st.CurrentPartition
                        : r.ColourPartition;
    // Overrides the shape's and description's colour. A vertex past the end of the partition keeps
    // the colour it had.
    if (p && static_cast<std::size_t>(v) < p->p.size())
      e.IC = ClusterColor(p->p[static_cast<std::size_t>(v)], st.options.PartitionColors).s;
  }
  if (r.VectorShown && st.CurrentVector) {
    const vec* v1 = st.CurrentVector;
    const vec* v2 = st.SecondVector;
    // A vertex that the vector does not reach counts as 1 and so keeps its size.
    const double a = static_cast<std::size_t>(v) < v1->p.size() ? v1->p[static_cast<std::size_t>(v)] : 1;
    if (v2) {
      const double b =
          static_cast<std::size_t>(v) < v2->p.size() ? v2->p[static_cast<std::size_t>(v)] : 1;
      // With two vectors the first scales the width and the second the height.
      e.XSize *= std::fabs(a);
      e.YSize *= std::fabs(b);
    } else {
      // With one vector the root makes the area, not the width, follow the value: 4 doubles both
      // sizes. The sign is ignored.
      const double f = std::sqrt(std::fabs(a));
      e.XSize *= f;
      e.YSize *= f;
    }
  }
}

// Puts every line attribute back to the export defaults, ending whatever earlier descriptions had
// carried over. The marks of parallel lines are built on the first call only.
void ExportContext::InitLineDefaults() {
  const ExportDialogSettings& d = in.defaults;
  linw_ = ExportNumber(d.linw);
  arcw_ = ExportNumber(d.arcw);
  ars_ = ExportNumber(d.ars);
  ap_ = ExportNumber(d.ap);
  lp_ = ExportNumber(d.lp);
  llphi_ = ExportNumber(d.llphi);
  line = LineExportState{};
  line.EdgeWidth = linw_;
  line.ArcWidth = arcw_;
  line.EdgeColour = d.linc;
  line.ArcColour = d.arcc;
  line.ArrowType = "A";
  line.ArrowSize = ars_;
  line.LabelRadius = ExportNumber(d.llr);
  line.LabelColour = d.llc;
  line.LabelAngle = ExportNumber(d.lla);
  line.LabelFontSize = ExportNumber(d.lfos);
  line.LabelFont = "Helvetica";
  if (!parallelReady_) {
    // The lines that join the same pair of vertices as another line, marked
    // once per export, so that the ring walk of the parallel index runs only
    // for them and every other line is told by one bit.
    std::vector<std::uint64_t> keys;
    keys.reserve(net.LineCount());
    ForEachLine(net, [&](linesp x) {
      const lines& r = net.L(x);
      keys.push_back(PairKey(r.i(), r.j()));
    });
    std::sort(keys.begin(), keys.end());
    std::vector<std::uint64_t> repeated;
    // Equal keys are neighbours after sorting. Each repeated key is stored once and in ascending
    // order, as the binary search below requires: 5, 5, 5, 8 leaves just 5.
    for (std::size_t k = 1; k < keys.size(); ++k)
      if (keys[k] == keys[k - 1] && (repeated.empty() || repeated.back() != keys[k])) repeated.push_back(keys[k]);
    keys = {};
    parallel_.assign(net.pool.top(), false);
    if (!repeated.empty())
      ForEachLine(net, [&](linesp x) {
        const lines& r = net.L(x);
        parallel_[x] = std::binary_search(repeated.begin(), repeated.end(), PairKey(r.i(), r.j()));
      });
    parallelReady_ = true;
  }
}

// Puts the smaller vertex number in the high half, so 3-7 and 7-3 share a key and opposite arcs
// count as joining the same pair.
std::uint64_t ExportContext::PairKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
         static_cast<std::uint32_t>(b);
}

void ExportContext::InitLineAttributes(int first, int second, linesp x) {
  InitLineForm(first, second, x);
  PlaceLineEnds();
}

// Resets what must not leak from the previous line. Widths, colours, arrow type and size, and
// label style are deliberately left alone, since they carry over.
void ExportContext::InitLineForm(int first, int second, linesp x) {
  const ExportDialogSettings& d = in.defaults;
  const lines& r = net.L(x);
  line.Hook1 = "0";
  line.Hook2.clear();
  line.Pattern = (d.Pattern == 1 || r.val < 0) ? "Dots" : "Solid";
  line.A1 = line.A2 = 0;
  line.K1 = line.K2 = 1;
  line.ArrowPos = ap_;
  line.LabelText.clear();
  line.LabelPos = lp_;
  line.LabelDir = llphi_;
  line.First = first;
  line.Second = second;
  if (first == second) {
    // A loop would have no length as a straight line, so both ends get a fixed bow.
    line.A1 = line.A2 = -70;
    line.K1 = line.K2 = 0.3;
    return;
  }
  if (x >= parallel_.size() || !parallel_[x]) return;
  int position = 0;
  const int count = ParallelLineIndex(net, first, second, x, position);
  if (count > 1 && !d.StraightLinesOnly1) {
    line.A1 = line.A2 = 15.0 * position;
    // The bow grows with the distance from the middle: position 2 gives angles of 30 and factors
    // of 0.5, and position -2 the same factors with angles of -30.
    line.K1 = line.K2 = std::abs(position) / 4.0;
  }
}

// Reads the vertex table, so the table must be built and line.First and line.Second set by
// InitLineForm beforehand.
void ExportContext::PlaceLineEnds() {
  const VertexExportEntry& a = table[line.First];
  const VertexExportEntry& b = table[line.Second];
  line.End1X = a.X;
  // Turns the table's y over: an EPS vertex stored at 125 on a page 500 high has its line end at
  // 375.
  line.End1Y = PageHeight - a.Y;
  line.End2X = b.X;
  line.End2Y = PageHeight - b.Y;
  line.EndBorder2 = b.BW;
}

// Must follow InitLineForm for the same line, as it changes the bow angles in place; a second call
// without that reset would turn their SVG signs back.
void ExportContext::ParseLineDescription(linesp x, bool placeOnly) {
  const ExportDialogSettings& d = in.defaults;
  const lines& r = net.L(x);
  line.Pattern = (d.Pattern == 1 || r.val < 0) ? "Dots" : "Solid";
  line.Hook1 = "0";
  line.Hook2.clear();
  const std::string& text = net.LineLabel(x);
  // Widths and arrow size multiply the export defaults, not the current values, so factors do not
  // compound from line to line.
  auto apply = [&](const std::string& key, const std::string& value) {
    double v = 0;
    const bool num = ParsePsNumber(value, v);
    if (key == "H1") line.Hook1 = value;
    else if (key == "H2") line.Hook2 = value;
    else if (key == "W") { if (num) { line.ArcWidth = arcw_ * v; line.EdgeWidth = linw_ * v; } }
    else if (key == "C") { if (!num && !value.empty()) line.EdgeColour = line.ArcColour = Cut30(value); }
    else if (key == "P") { if (!value.empty()) line.Pattern = Cut30(value); }
    else if (key == "A") { if (!value.empty()) line.ArrowType = Cut30(value); }
    else if (key == "S") { if (num) line.ArrowSize = ars_ * v; }
    else if (key == "A1") { if (num) line.A1 = v; }
    else if (key == "K1") { if (num) line.K1 = v; }
    else if (key == "A2") { if (num) line.A2 = v; }
    else if (key == "K2") { if (num) line.K2 = v; }
    else if (key == "AP") { if (num) line.ArrowPos = v; }
    else if (key == "L") { if (in.req.LineLabelMode == 1) line.LabelText = value; }
    else if (key == "LP") { if (num) line.LabelPos = v; }
    else if (key == "LR") { if (num) line.LabelRadius = v; }
    else if (key == "LPHI") { if (num) line.LabelDir = v; }
    else if (key == "LC") { if (!value.empty()) line.LabelColour = Cut30(value); }
    else if (key == "LA") { if (num) line.LabelAngle = v; }
    else if (key == "FOS") { if (num) line.LabelFontSize = v; }
    else if (key == "FONT") { if (!value.empty()) line.LabelFont = Cut30(value); }
  };
  if (!text.empty()) {
    std::size_t pos = 0;
    std::size_t probe = 0;
    const std::string firstWord = NextSignedField(text, probe);
    double dummy;
    // A description that starts with a number is a plain list of values in fixed order; otherwise
    // it is keyword and value pairs.
    if (ParsePsNumber(firstWord, dummy)) {
      static constexpr const char* kOrder[] = {"H1", "H2", "W",  "C",  "P",    "A",  "S",
                                               "A1", "K1", "A2", "K2", "AP",   "L",  "LP",
                                               "LR", "LPHI", "LC", "LA", "FOS", "FONT"};
      const bool edge = r.edge();
      for (const char* key : kOrder) {
        const std::string k = key;
        // An edge has no arrow fields and its list leaves them out, so no value is consumed. The
        // sixth value is therefore A1 for an edge but the arrow type for an arc.
        if (edge && (k == "A" || k == "S" || k == "AP")) continue;
        const std::string value = NextSignedField(text, pos);
        if (value.empty() && pos >= text.size()) break;
        apply(k, value);
      }
    } else {
      for (;;) {
        const std::string key = Upper(NextSignedField(text, pos));
        if (key.empty() && pos >= text.size()) break;
        const std::string value = NextSignedField(text, pos);
        apply(key, value);
        if (pos >= text.size()) break;
      }
    }
  }
  if (Svg) {
    // Done after parsing, so that angles given in the description are mirrored along with the
    // computed bows.
    line.A1 = -line.A1;
    line.A2 = -line.A2;
  }
  const DrawWindowSettings& o = in.draw;
  if (o.DifferentWidths2) {
    const double a = std::fabs(r.val);
    // Replaces any width or arrow size the description gave. It comes before the early return
    // because a measuring pass needs these sizes too.
    line.ArcWidth = a * arcw_;
    line.EdgeWidth = a * linw_;
    line.ArrowSize = a * ars_;
  }
  if (placeOnly) return;
  if (o.Edges1Tag == 3) line.EdgeColour = ClusterColor(r.nnum, st.options.RelationColors).s;
  if (o.Lines1Tag == 3) line.ArcColour = ClusterColor(r.nnum, st.options.RelationColors).s;
  // Comes after the relation colours and therefore wins over them.
  if (o.Greyscale1) line.EdgeColour = line.ArcColour = GrayLevelName(r.val, in.MaxLineValue);
  if (in.req.LineLabelMode == 2) line.LabelText = LineValueLabel(r.val);
}

std::string ExportContext::LineValueLabel(double value) const {
  // A value such as 3.000004 counts as whole and is shown without decimals; others use the decimal
  // places set in the options.
  if (std::fabs(value - std::trunc(value)) < 0.00001) return RealToStr(0, 0, value);
  return RealToStr(0, st.options.DecimalPlaces, value);
}

}  // namespace vexal
