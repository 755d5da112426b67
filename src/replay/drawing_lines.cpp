// The E lines of the drawing window: energy layouts, layout transforms,
// circular layouts and the DRAW line. Each row calls the same worker as the
// window's menu, which writes the line again.
//
// The rows work on the options of the settings the runner was given (the
// drawing window's options of this run) and on a drawing state of their own:
// the whole layout square is shown, and nothing is painted; the window shows
// the new layout at its next painting.
#include <cmath>

#include "core/objects.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/components_layout.h"
#include "drawing/layers.h"
#include "drawing/layouts.h"
#include "drawing/session.h"
#include "replay/interpreter.h"

namespace vexal {

namespace {

// A drawing session for one replayed line.
struct LineSession {
  DrawWindowSettings own;
  DrawingSession session;
  LineSession(State& st, const MacroLine& line)
      : own(line.Settings() ? line.Settings()->draw : DrawWindowSettings{}), session(st, own) {
    session.ds.InterruptOn = false;  // a macro is not interrupted by questions
  }
};

using Worker = bool (*)(State&, MacroLine&);

void AddLayoutRow(MacroInterpreters& reg, const char* keyword, std::string_view operands,
                  Worker worker) {
  reg.Add('E', keyword, operands, [worker](State& st, MacroLine& line) {
    // The edition without vertex data draws nothing and lays nothing out.
    if (!st.VertexDataKept) return true;
    if (!st.CurrentNetwork || !st.CurrentNetwork->HasVertexData()) return false;
    return worker(st, line);
  });
}

bool Energy(State& st, MacroLine& line, int type) {
  LineSession s(st, line);
  EnergyLayout(s.session.Env(), type);
  return true;
}

// Object number operand k of a DRAW line (operand 0 is the network): resolved when above 0; a number
// that does not resolve does not fail the line.
template <class T>
T* Optional(const MacroLine& line, std::size_t k, char kind, MacroRole role, T* const& current) {
  const std::int32_t m = line.Int(k);
  if (m <= 0) return nullptr;
  return line.Resolve(kind, role, m) ? current : nullptr;
}

}  // namespace

void RegisterDrawingMacroLines(MacroInterpreters& reg) {
  AddLayoutRow(reg, "KAMADA", "#N1", [](State& st, MacroLine& l) { return Energy(st, l, 1); });
  AddLayoutRow(reg, "FRUCHT", "#N1", [](State& st, MacroLine& l) { return Energy(st, l, 7); });
  AddLayoutRow(reg, "FRUCHT3D", "#N1", [](State& st, MacroLine& l) { return Energy(st, l, 6); });
  AddLayoutRow(reg, "KAMADACOMP", "#N1", [](State& st, MacroLine& l) { return Energy(st, l, 8); });
  AddLayoutRow(reg, "TILE", "#N1", [](State& st, MacroLine&) {
    TileComponentsLayout(st, true);
    return true;
  });
  // LAYERS<R|N><Y|Z> <partition>: a partition number of 0 or less names none
  // (the current partition, when it fits, gives the layers).
  reg.AddPrefix('E', "LAYERS", "#N1 si", [](State& st, MacroLine& l) {
    if (!st.VertexDataKept) return true;
    if (!st.CurrentNetwork || !st.CurrentNetwork->HasVertexData()) return false;
    if (l.Int(1) > 0) l.Resolve('C', MacroRole::Partition, l.Int(1));
    const std::string& k = l.keyword;
    LayersLayout(st, k.size() > 6 && k[6] == 'R', !(k.size() > 7 && k[7] == 'Z'));
    return true;
  });
  AddLayoutRow(reg, "CIRCULAR", "#N1", [](State& st, MacroLine&) {
    CircularLayout(st, *st.CurrentNetwork, true);
    return true;
  });
  AddLayoutRow(reg, "RANDOMCIRCULAR", "#N1", [](State& st, MacroLine&) {
    RandomCircularLayout(st);
    return true;
  });
  AddLayoutRow(reg, "PERMUTCIRCULAR", "#N1 P",
               [](State& st, MacroLine&) { return PermutationCircularLayout(st); });
  AddLayoutRow(reg, "PARTCIRCULAR", "#N1 C1",
               [](State& st, MacroLine&) { return PartitionCircularLayout(st); });
  AddLayoutRow(reg, "NORMLAYOUT1", "#N1", [](State& st, MacroLine&) {
    NormalizeLayoutPerAxis(st, true);
    return true;
  });
  AddLayoutRow(reg, "NORMLAYOUT2", "#N1", [](State& st, MacroLine&) {
    NormalizeLayoutUniformly(st);
    return true;
  });
  AddLayoutRow(reg, "RESIZELAYOUT", "#N1 sr sr sr", [](State& st, MacroLine& l) {
    LineSession s(st, l);
    ResizeLayout(st, s.session.ds, l.Real(1), l.Real(2), l.Real(3));
    return true;
  });
  AddLayoutRow(reg, "TRANSLATELAYOUT", "#N1 sr sr sr", [](State& st, MacroLine& l) {
    LineSession s(st, l);
    TranslateLayout(st, s.session.ds, l.Real(1), l.Real(2), l.Real(3));
    return true;
  });
  AddLayoutRow(reg, "REFLECTYAXIS", "#N1", [](State& st, MacroLine& l) {
    LineSession s(st, l);
    ReflectLayoutY(st, s.session.ds);
    return true;
  });
  AddLayoutRow(reg, "ROTATELAYOUT", "#N1 sr", [](State& st, MacroLine& l) {
    LineSession s(st, l);
    RotateLayout(st, s.session.ds, l.Real(1));
    return true;
  });
  AddLayoutRow(reg, "ROT3D", "#N1 sr sr sr si sr", [](State& st, MacroLine& l) {
    LineSession s(st, l);
    const double x = l.Real(1), y = l.Real(2), z = l.Real(3);
    const double len = std::sqrt(x * x + y * y + z * z);
    if (len > 0 && std::isfinite(len)) s.session.ds.SpinNormal = {x / len, y / len, z / len};
    SpinLayout(s.session.Env(), l.Int(4), l.Real(5));
    return true;
  });
  reg.Add('E', "DRAW", "#N1 si si si si si", [](State& st, MacroLine& l) {
    if (!st.CurrentNetwork) return false;
    LineSession s(st, l);
    net1* net = st.CurrentNetwork;
    DrawingState& ds = s.session.ds;
    ds.DrawTag = 2;
    ds.DrawPartition = Optional(l, 1, 'C', MacroRole::Partition, st.CurrentPartition) != nullptr;
    ds.DrawVector = Optional(l, 2, 'V', MacroRole::Vector, st.CurrentVector) != nullptr;
    clu1* first = st.CurrentPartition;
    vec* firstVector = st.CurrentVector;
    st.SecondVector = Optional(l, 3, 'V', MacroRole::Vector2, st.CurrentVector);
    st.SecondPartition = Optional(l, 4, 'C', MacroRole::Partition2, st.CurrentPartition);
    st.ThirdPartition = Optional(l, 5, 'C', MacroRole::Partition3, st.CurrentPartition);
    st.CurrentPartition = first;
    st.CurrentVector = firstVector;
    st.CurrentNetwork = net;
    s.own.SecondPartitionforFont1 = st.SecondPartition != nullptr;
    s.own.UseThirdPartitionforFontSize1 = st.ThirdPartition != nullptr;
    s.session.LogDrawCommand();
    return true;
  });
}

}  // namespace vexal
