// The inputs of the picture export of the drawn network (EPS, PS and SVG)
// and the attributes every vertex and line carries into the picture: the
// shape list read from the shapes file, the per-vertex table and the line
// attributes, each resolved from the export defaults, the shape, the
// description keywords and the drawing options (partition colours, vector
// sizes, relation colours, grey scale, widths by value), in that order of
// precedence.
//
// One ExportContext lives for one export: it is built by ExportEpsOrSvg
// (export.h) and handed to the EPS or the SVG writer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/settings.h"  // ExportDialogSettings, DrawWindowSettings
#include "core/store.h"
#include "drawing/drawstate.h"

namespace vexal {

class State;
struct clu1;
struct vec;
class ExportContext;

// The arguments of one export, as the drawing window or a replayed log line
// passes them.
struct ExportRequest {
  int SvgKind = 0;  // 0 EPS/PS; 1..8 an SVG kind
  int SvgFlag = 0;  // second SVG choice (logged, used by the SVG writer)
  bool PartitionShown = false;
  bool VectorShown = false;
  bool MarkClusterOnly = false;  // "Mark Cluster Only"
  int MarkVerticesUsing = 1;     // 1 labels, 2 numbers, else no label text
  std::string FileName;
  int Mode = 1;  // EPS/PS mode 1..6
  int PageWidth = 500, PageHeight = 500;
  bool DrawArcs = true, DrawEdges = true;
  int LineLabelMode = 0;     // 0 none, 1 labels, 2 values
  double VertexScale = 0.4;  // the drawing window's vertex size / 10
  const clu1* ClusterPartition = nullptr;
  const clu1* ColourPartition = nullptr;
};

// Writes the SVG document (and HTML pages) of a prepared context; false when
// the picture could not be written (the writer has told the user). The
// SVG part of the program supplies it.
using SvgPictureWriter = std::function<bool(ExportContext&)>;

// Everything the export procedure reads besides State.
struct ExportInputs {
  ExportRequest req;
  ExportDialogSettings defaults;  // the export defaults window (margins and shapes file too)
  DrawWindowSettings draw;        // check marks and options of the drawing window
  // The drawing window's visible area. The picture always covers the whole
  // layout (the unit square), whatever the zoom: kept for the writers that
  // want to know it, not used for the mapping.
  VisibleArea area;
  RelationFilter relations;  // the drawing window's relation filter
  double MaxLineValue = 1;   // scale of the grey levels (drawing state)
  std::string ProportionalFont = "MS Sans Serif";  // SVG label font
  SvgPictureWriter svgWriter;  // required when req.SvgKind != 0
};

// A point of a shape's outline where lines attach, in polar form around the
// vertex centre (points at the shape's base size; angle in radians).
struct ShapeHook {
  double Radius = 0, Angle = 0;
};

struct ShapeRecord {
  double SSize = 10, XFact = 1, YFact = 1, Phi = 0, R = 0, Q = 0.001, BW = 0.5;
  std::string Name, IC, BC, LC, Figure, Font;  // each at most 30 characters
  double LA = 0, LR = 0, LPHI = 0, FOS = 15;
  std::vector<ShapeHook> Hooks;  // Hooks[0] is hook 0, the centre
};

struct VertexExportEntry {
  double X = 0, Y = 0;          // page x; y * PageHeight (EPS) or (1 - y) * PageHeight (SVG)
  double XSize = 0, YSize = 0;  // half-width and half-height in points
  double Phi = 0, R = 0, Q = 0, BW = 0;
  std::uint32_t Shape = 0;  // index into ExportContext::shapes
  std::string IC, BC, LC, Font;
  double LA = 0, FOS = 15, LR = 0, LPHI = 0;
};

// The attributes of the line being written, reused line after line: the
// "kept" ones carry over from the previous line's description.
struct LineExportState {
  std::string Hook1 = "0", Hook2;
  double EdgeWidth = 2, ArcWidth = 1;
  std::string EdgeColour = "Blue", ArcColour = "Black";
  std::string Pattern = "Solid";
  std::string ArrowType = "A";
  double ArrowSize = 1;
  double A1 = 0, A2 = 0, K1 = 1, K2 = 1;
  double ArrowPos = 0;
  std::string LabelText;
  double LabelPos = 0.5, LabelRadius = 10, LabelDir = 90;
  std::string LabelColour = "Black";
  double LabelAngle = 0, LabelFontSize = 15;
  std::string LabelFont = "Helvetica";
  double End1X = 0, End1Y = 0, End2X = 0, End2Y = 0;  // page points, y upwards (EPS)
  double EndBorder2 = 0;
  int First = 0, Second = 0;  // end vertices as drawn
};

// Reads a number field of the export defaults; 0 when the text is not a
// number (and not finite), as the window's writers read them.
double ExportNumber(const std::string& text);
// The default shapes file, lines joined with kLineEnd.
std::string DefaultShapesFileText();

class ExportContext {
 public:
  ExportContext(State& st, const ExportInputs& in);

  State& st;
  const ExportInputs& in;
  const net1& net;  // the current network (must exist)
  bool Svg = false;
  bool WholePage = false, WithProlog = false;
  int PageWidth = 500, PageHeight = 500;
  double MarginRight = 15, MarginLeft = 15, MarginTop = 15, MarginBottom = 15;
  double BorderRadius = 0, BorderWidth = 1;
  double VertexSizeFactor = 1;
  double SizeScale = 0.4;
  double MinX = 1000, MaxX = 0, MinY = 1000, MaxY = 0;  // picture extents (points)
  std::string ShapesFileName;  // resolved against the working directory
  // The dividing values an SVG of line-value classes was made with, as
  // answered (its log line carries them, so that a replay asks nothing).
  std::string dividingValues;

  std::vector<ShapeRecord> shapes;  // in the order added; shapes[0] is "circdef"
  std::string CurrentDefaultShape = "circdef";
  std::vector<VertexExportEntry> table;  // element v for vertex v (0 unused)
  LineExportState line;
  // Problems met in the shapes file (told once per export by EnsureShapesFile
  // / LoadShapeFromFile through a warning; the shapes fall back to defaults).
  std::vector<std::string> shapeProblems;

  // Widens the extents by a box around (x, y) (page points).
  void Widen(double x0, double y0, double x1, double y1);

  // ---- Shapes ----
  // Extents to their start values; writes the default shapes file when the
  // file is missing or holds no shape block. False (after a warning) when it
  // cannot be written.
  bool EnsureShapesFile();
  // The shape list becomes the one record "circdef" from the export defaults.
  void CreateDefaultShape();
  // Index of the shape of this name (cut to 30 characters, exact); -1 when absent.
  int FindShape(const std::string& name) const;
  // Reads the shape into the list, or replaces `name` by the current default
  // shape name when the file does not define it.
  void LoadShapeFromFile(std::string& name);
  // type 0 ellipse, 1 box, 2 diamond, 3 triangle, 4 cross, 5 empty.
  void InitShapeFromExportDefaults(ShapeRecord& r, int type) const;

  // ---- Vertices ----
  void BuildVertexExportTable();
  void ResolveVertexAttributes(const std::string& description, int v);
  const ShapeRecord& ShapeOf(int v) const { return shapes[table[v].Shape]; }

  // ---- Lines ----
  void InitLineDefaults();
  // Ends as drawn (first, second) of line x: InitLineForm, then PlaceLineEnds.
  void InitLineAttributes(int first, int second, linesp x);
  // What of line x does not depend on where its vertices are: pattern,
  // hooks, the bows of loops and parallel lines, arrow and label positions.
  void InitLineForm(int first, int second, linesp x);
  // The ends of the line at its vertices' places, and its second vertex's border.
  void PlaceLineEnds();
  // With `placeOnly`, only what places the line and its label is read: the
  // colours the drawing options give and the text of a line value's label
  // are left out, for a pass that only measures the picture.
  void ParseLineDescription(linesp x, bool placeOnly = false);
  // Whether the line has a label (also where `placeOnly` left its text out).
  bool LineLabelled() const { return !line.LabelText.empty() || in.req.LineLabelMode == 2; }
  // The label text of a line value (LineLabelMode 2).
  std::string LineValueLabel(double value) const;

 private:
  struct FileShape {
    std::vector<std::string> lines;  // the block after its SHAPE line
  };
  bool shapesRead_ = false;
  // The number fields of the export defaults that every line reads, read
  // by InitLineDefaults.
  double linw_ = 0, arcw_ = 0, ars_ = 0, ap_ = 0, lp_ = 0, llphi_ = 0;
  bool parallelReady_ = false;
  std::vector<bool> parallel_;  // by line: another line joins the same two vertices
  static std::uint64_t PairKey(int a, int b);
  std::unordered_map<std::string, FileShape> fileShapes_;  // by upper-case name
  std::unordered_map<std::string, int> shapeIndex_;
  void ReadShapesFileOnce();
  void ParseShapeBlock(ShapeRecord& r, const FileShape& block);
};

}  // namespace vexal
