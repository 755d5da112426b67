// The E lines of the picture export: EPS and SVG. Each row sets the drawing's
// partition and vector switches from its operands, as the DRAW line does, and
// calls the export, which logs the line again with this run's numbers.
//
//   E <net> EPS <partition> <vector> <vector2> <partition2> <partition3> "<file>"
//   E <net> SVG <partition> <vector> <vector2> <partition2> <partition3> "<file>" <kind> <flag>
#include <algorithm>

#include "core/objects.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/drawstate.h"
#include "export/export.h"
#include "export/svg.h"
#include "replay/interpreter.h"

namespace vexal {

namespace {

template <class T>
T* OptionalObject(const MacroLine& line, std::size_t k, char kind, MacroRole role, T* const& current) {
  const std::int32_t m = line.Int(k);
  if (m <= 0) return nullptr;
  return line.Resolve(kind, role, m) ? current : nullptr;
}

// Sets the drawing state and the second/third objects from operands 1..5 and
// returns the inputs of the export of `file`.
ExportInputs LineInputs(State& st, MacroLine& l, DrawingState& ds, DrawWindowSettings& draw,
                        ExportDialogSettings& defaults, int mode) {
  net1* net = st.CurrentNetwork;
  ds.DrawPartition = OptionalObject(l, 1, 'C', MacroRole::Partition, st.CurrentPartition) != nullptr;
  ds.DrawVector = OptionalObject(l, 2, 'V', MacroRole::Vector, st.CurrentVector) != nullptr;
  clu1* first = st.CurrentPartition;
  vec* firstVector = st.CurrentVector;
  st.SecondVector = ds.DrawVector ? OptionalObject(l, 3, 'V', MacroRole::Vector2, st.CurrentVector)
                                  : nullptr;
  st.SecondPartition = OptionalObject(l, 4, 'C', MacroRole::Partition2, st.CurrentPartition);
  st.ThirdPartition = OptionalObject(l, 5, 'C', MacroRole::Partition3, st.CurrentPartition);
  st.CurrentPartition = first;
  st.CurrentVector = firstVector;
  st.CurrentNetwork = net;
  if (WindowSettings* ws = l.Settings()) {
    draw = ws->draw;
    defaults = ws->exportDefaults;
  }
  draw.SecondPartitionforFont1 = st.SecondPartition != nullptr;
  draw.UseThirdPartitionforFontSize1 = st.ThirdPartition != nullptr;
  // The drawing window's size; the readers keep it within kMaxWindowExtent.
  const int width = std::clamp(draw.place.ClientWidth.value_or(500), 1, kMaxWindowExtent);
  const int height = std::clamp(draw.place.ClientHeight.value_or(500), 1, kMaxWindowExtent);
  return DrawingExportInputs(st, draw, ds, defaults, l.Text(6), mode, width, height);
}

bool Usable(const State& st) {
  return st.CurrentNetwork && st.CurrentNetwork->HasVertexData();
}

}  // namespace

void RegisterExportMacroLines(MacroInterpreters& reg) {
  reg.Add('E', "EPS", "#N1 si si si si si file", [](State& st, MacroLine& l) {
    if (!st.VertexDataKept) return true;
    if (!Usable(st)) return false;
    DrawingState ds;
    DrawWindowSettings draw;
    ExportDialogSettings defaults;
    const ExportInputs in = LineInputs(st, l, ds, draw, defaults, st.options.EpsFilter);
    ExportEpsOrSvg(st, in);
    return true;  // the export tells the user of its own failures
  });
  reg.Add('E', "SVG", "#N1 si si si si si file i i", [](State& st, MacroLine& l) {
    if (!st.VertexDataKept) return true;
    if (!Usable(st)) return false;
    DrawingState ds;
    DrawWindowSettings draw;
    ExportDialogSettings defaults;
    ExportInputs in = LineInputs(st, l, ds, draw, defaults, 1);
    in.req.SvgKind = l.Int(7) & 0xFF;
    in.req.SvgFlag = l.Int(8) & 0xFF;
    if (in.req.SvgKind == 0) return true;
    const std::int32_t n = st.CurrentNetwork->dimen;
    auto sized = [&](const clu1* p) { return p && p->dimen == n ? p : st.CurrentPartition; };
    in.req.ClusterPartition = sized(st.SecondPartition);
    in.req.ColourPartition = sized(st.ThirdPartition);
    SvgExtras extras;
    extras.relations = in.relations;
    in.svgWriter = MakeSvgPictureWriter(extras);
    ExportEpsOrSvg(st, in);
    return true;
  });
}

}  // namespace vexal
