// The E lines of the three-dimensional exports: VRML, X3D, MDLMOL and MAGE. Each row sets
// the partition and vector switches from its operands, as the DRAW line
// does, and writes the scene with the drawing window's live options and the
// export defaults, as the window's Export > 3D items do; the two sizes of
// the line are the export defaults' "Size of Vertices" and "Width of Lines".
//
//   E <net> VRML <partition> <vector> <vector2> "<file>" <vertex size> <line size>
//   E <net> X3D <partition> <vector> <vector2> <partition2> <partition3> "<file>" <vertex size> <line size>
//   E <net> MDLMOL <partition> <vector> <vector2> "<file>" <resize factor>
//   E <net> MAGE <partition> <vector> <vector2> "<file>" <list type> <resize factor> <neighbours> <mode>

#include <string>

#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "export/kinemage.h"
#include "export/molecule.h"
#include "export/scene3d.h"
#include "replay/interpreter.h"
#include "replay/draw_operands.h"
#include "replay/operands.h"

namespace vexal {

namespace {

// The operands of the sizes, as the writers bound them (kMaxSceneSize,
// kMaxResizeFactor).
const std::string kSceneSize = "r0..3.4e38";
const std::string kResizeFactor = "r0..3.4e37";

SceneInputs LineScene(State& st, MacroLine& l, std::size_t file) {
  LineDrawing d(st, l);
  DrawingSession& s = d.session();
  DrawingState ds = s.ds;
  DrawWindowSettings draw = s.o;
  const PictureSwitches r = ResolvePictureOperands(st, l, file == 6);
  ds.DrawPartition = r.partition;
  ds.DrawVector = r.vector;
  draw.SecondPartitionforFont1 = r.labelColours;
  draw.UseThirdPartitionforFontSize1 = r.labelSizes;
  ExportDialogSettings defaults;
  if (WindowSettings* ws = l.Settings()) defaults = ws->exportDefaults;
  return DrawingSceneInputs(st, draw, ds, defaults, l.Text(file), l.Real(file + 1), l.Real(file + 2));
}

}  // namespace

void RegisterSceneMacroLines(MacroInterpreters& reg) {
  // A size is a radius or a factor of the coordinates: never negative, and
  // within the single precision that the scenes' readers hold (a resize
  // factor is taken ten times).
  reg.Add('E', "VRML", "#N1 si si si file " + kSceneSize + " " + kSceneSize,
          [](State& st, MacroLine& l) {
            return CurrentNetworkHasVertexData(st) && ExportVrml(st, LineScene(st, l, 4));
          });
  reg.Add('E', "X3D", "#N1 si si si si si file " + kSceneSize + " " + kSceneSize,
          [](State& st, MacroLine& l) {
            return CurrentNetworkHasVertexData(st) && ExportX3d(st, LineScene(st, l, 6));
          });
  reg.Add('E', "MDLMOL", "#N1 si si si file " + kResizeFactor, [](State& st, MacroLine& l) {
    if (!CurrentNetworkHasVertexData(st)) return false;
    LineDrawing d(st, l);
    const DrawingState& ds = d.session().ds;
    const PictureSwitches r = ResolvePictureOperands(st, l, false);
    MoleculeInputs in;
    in.FileName = l.Text(4);
    in.UsePartition = r.partition;
    in.VectorShown = r.vector;
    in.Arcs = ds.Arcs1;
    in.Edges = ds.Edges2;
    in.Resize = static_cast<float>(l.Real(5));
    return ExportMdlMol(st, in);
  });
  const std::string mage = "#N1 si si si file i1..3 " + kResizeFactor + " si i0..2";
  reg.Add('E', "MAGE", mage, [](State& st, MacroLine& l) {
    if (!CurrentNetworkHasVertexData(st)) return false;
    LineDrawing d(st, l);
    DrawingSession& s = d.session();
    const PictureSwitches r = ResolvePictureOperands(st, l, false);
    KinemageInputs in;
    in.FileName = l.Text(4);
    in.ListType = l.Int(5);
    in.Resize = static_cast<float>(l.Real(6));
    in.Neighbours = l.Int(7);
    in.Mode = l.Int(8);
    in.UsePartition = r.partition;
    in.UseVector = r.vector;
    in.ColourPartition = in.NeighbourPartition = st.CurrentPartition;
    in.Edges = s.ds.Edges2;
    in.Arcs = s.ds.Arcs1;
    in.LabelMode = s.o.MarkMode;
    in.draw = s.o;
    in.relations = s.ds.relations;
    if (WindowSettings* ws = l.Settings()) in.ArrowSize = ws->exportDefaults.ars;
    // The drawing's own switches follow the line, so that a series steps
    // with the partition and vector it shows.
    const bool keepPartition = s.ds.DrawPartition, keepVector = s.ds.DrawVector;
    s.ds.DrawPartition = r.partition;
    s.ds.DrawVector = r.vector;
    const bool written = ExportKinemage(s, in);
    if (!d.HasWindow()) {
      s.ds.DrawPartition = keepPartition;
      s.ds.DrawVector = keepVector;
    }
    return written;
  });
}

}  // namespace vexal
