// The E lines of the picture export: EPS and SVG. Each row sets the
// partition and vector switches from its operands, as the DRAW line does,
// and exports from the drawing window's live state (its line switches,
// relations and client area), exactly as the same export from the window's
// menu; the export logs the line again with this run's numbers.
//
//   E <net> EPS <partition> <vector> <vector2> <partition2> <partition3> "<file>"
//   E <net> SVG <partition> <vector> <vector2> <partition2> <partition3> "<file>" <kind> <flag>
#include <algorithm>

#include "core/dialogs.h"
#include "core/objects.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/displaylist.h"
#include "drawing/drawstate.h"
#include "export/export.h"
#include "export/svg.h"
#include "replay/interpreter.h"
#include "replay/draw_operands.h"
#include "replay/operands.h"

namespace vexal {

namespace {

// What one picture line exports: copies of the drawing's state and options
// with the line's switches (the window keeps its own), brought up to date
// by painting them as the window would paint them (largest line value and
// the other values a painting derives), and the export defaults.
struct LinePicture {
  DrawingState ds;
  DrawWindowSettings draw;
  ExportDialogSettings defaults;
  ExportInputs in;

  LinePicture(State& st, MacroLine& l, int mode) {
    LineDrawing d(st, l);
    DrawingSession& s = d.session();
    ds = s.ds;
    draw = s.o;
    const PictureSwitches r = ResolvePictureOperands(st, l);
    ds.DrawPartition = r.partition;
    ds.DrawVector = r.vector;
    draw.SecondPartitionforFont1 = r.labelColours;
    draw.UseThirdPartitionforFontSize1 = r.labelSizes;
    if (WindowSettings* ws = l.Settings()) defaults = ws->exportDefaults;
    const int width = d.ClientWidth(), height = d.ClientHeight();
    // A network too large for the window is not painted there either.
    if (s.Drawable()) {
      DisplayList scratch;
      BuildDisplayList(st, draw, ds, draw.MarkMode, width, height,
                       s.view != nullptr ? s.view->PixelsPerInch() : 96, scratch);
    }
    in = DrawingExportInputs(st, draw, ds, defaults, l.Text(6), mode, width, height);
  }
};

}  // namespace

void RegisterExportMacroLines(MacroInterpreters& reg) {
  reg.Add('E', "EPS", "#N1 si si si si si file", [](State& st, MacroLine& l) {
    if (!CurrentNetworkHasVertexData(st)) return false;
    LinePicture pic(st, l, st.options.EpsFilter);
    return ExportEpsOrSvg(st, pic.in);
  });
  // The SVG writer logs its kinds 1 to 8 and line-value styles 0 to 6 only;
  // a picture of line-value classes logs its dividing values after them.
  reg.Add('E', "SVG", "#N1 si si si si si file i1..8 i0..6 w?", [](State& st, MacroLine& l) {
    if (!CurrentNetworkHasVertexData(st)) return false;
    const int kind = l.Int(7);
    const bool values = l.operands.size() > 9 && l.operands[9].present;
    if (values && !DividingValuesOperand(st, l, l.Text(9))) return false;
    // The dividing values are the line's; a line without them (an older
    // log) asks for them only while a macro is played: a replay, which may
    // run without a display, fails with the question instead.
    st.CurrentLine = values ? l.Text(9) : std::string();
    LinePicture pic(st, l, 1);
    ExportInputs& in = pic.in;
    in.req.SvgKind = kind;
    in.req.SvgFlag = l.Int(8);
    const std::int32_t n = st.CurrentNetwork->dimen;
    auto sized = [&](const clu1* p) { return p && p->dimen == n ? p : st.CurrentPartition; };
    in.req.ClusterPartition = sized(st.SecondPartition);
    in.req.ColourPartition = sized(st.ThirdPartition);
    SvgExtras extras;
    extras.relations = in.relations;
    if (!values && !st.PlayingMacroFile)
      extras.askDividingValues = [&st, &l](std::vector<double>&) {
        st.platform.ShowMessage(
            "The picture of line-value classes needs the question \"Dividing values or #Clusters\" answered, "
            "and the line does not give the answer: " + l.Where());
        return false;
      };
    in.svgWriter = MakeSvgPictureWriter(extras);
    const bool ok = ExportEpsOrSvg(st, in);
    st.CurrentLine.clear();
    return ok;
  });
}

}  // namespace vexal
