// The E lines of the drawing window: energy layouts, layout transforms,
// circular layouts, the DRAW line and the BITMAP line. Each row calls the same worker as the
// window's menu, which writes the line again.
//
// The rows work on the options of the settings the runner was given (the
// drawing window's options of this run) and on a drawing state of their own:
// the whole layout square is shown, and nothing is painted; the window shows
// the new layout at its next painting.
#include <cmath>
#include <optional>

#include "core/objects.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/components_layout.h"
#include "drawing/layers.h"
#include "drawing/layouts.h"
#include "drawing/session.h"
#include "core/dialogs.h"
#include "platform/platform.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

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
    if (!worker(st, line)) return false;
    MacroHooks* hooks = line.run != nullptr ? line.run->hooks : nullptr;
    if (hooks != nullptr && hooks->repaintDrawing && !st.DrawWindowOff) hooks->repaintDrawing();
    return true;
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

// Operands 1..5 of a DRAW or BITMAP line (partition, vector, second vector,
// label-colour partition, label-size partition): resolves them, keeps the
// first partition, vector and the network current and returns the switches
// of the painting.
BitmapRequest DrawOperands(State& st, const MacroLine& l) {
  net1* net = st.CurrentNetwork;
  BitmapRequest r;
  r.drawPartition = Optional(l, 1, 'C', MacroRole::Partition, st.CurrentPartition) != nullptr;
  r.drawVector = Optional(l, 2, 'V', MacroRole::Vector, st.CurrentVector) != nullptr;
  clu1* first = st.CurrentPartition;
  vec* firstVector = st.CurrentVector;
  // The second vector only sizes vertices next to a first one.
  st.SecondVector = r.drawVector ? Optional(l, 3, 'V', MacroRole::Vector2, st.CurrentVector) : nullptr;
  st.SecondPartition = Optional(l, 4, 'C', MacroRole::Partition2, st.CurrentPartition);
  st.ThirdPartition = Optional(l, 5, 'C', MacroRole::Partition3, st.CurrentPartition);
  st.CurrentPartition = first;
  st.CurrentVector = firstVector;
  st.CurrentNetwork = net;
  r.secondPartitionForFont = st.SecondPartition != nullptr;
  r.thirdPartitionForSize = st.ThirdPartition != nullptr;
  return r;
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
    // The axis 0 0 0 and the step 0 are refused with a message: the line fails.
    if (!SetSpinNormal(st, s.session.ds, l.Real(1), l.Real(2), l.Real(3))) return false;
    return SpinLayout(s.session.Env(), l.Int(4), l.Real(5));
  });
  reg.Add('E', "DRAW", "#N1 si si si si si", [](State& st, MacroLine& l) {
    if (!st.CurrentNetwork) return false;
    MacroHooks* hooks = l.run != nullptr ? l.run->hooks : nullptr;
    if (hooks != nullptr && hooks->drawInWindow && !st.DrawWindowOff &&
        st.CurrentNetwork->HasVertexData()) {
      hooks->drawInWindow(DrawOperands(st, l));
      return true;
    }
    LineSession s(st, l);
    DrawingState& ds = s.session.ds;
    ds.DrawTag = 2;
    const BitmapRequest r = DrawOperands(st, l);
    ds.DrawPartition = r.drawPartition;
    ds.DrawVector = r.drawVector;
    s.own.SecondPartitionforFont1 = r.secondPartitionForFont;
    s.own.UseThirdPartitionforFontSize1 = r.thirdPartitionForSize;
    s.session.LogDrawCommand();
    return true;
  });
  // The picture goes into a file: the program paints it as its drawing
  // window would; a run without the window (tests, tools) cannot.
  reg.Add('E', "BITMAP", "#N1 si si si si si file", [](State& st, MacroLine& l) {
    if (!st.VertexDataKept) return true;
    if (!st.CurrentNetwork || !st.CurrentNetwork->HasVertexData()) return false;
    BitmapRequest r = DrawOperands(st, l);
    MacroHooks* hooks = l.run != nullptr ? l.run->hooks : nullptr;
    if (hooks == nullptr || !hooks->paintBitmap) {
      ShowWarning(st, "Bitmap pictures can only be drawn by the drawing window!\n" + l.Where());
      return false;
    }
    r.fileName = l.Text(6);
    if (l.FileAsked(6)) {
      FileRequest q;
      q.title = "Save Bitmap";
      q.defaultExt = "bmp";
      q.filter = "Bitmap (*.bmp)|*.bmp";
      q.initialDir = st.WorkingDirectory;
      const std::optional<FileAnswer> a = st.platform.SaveFile(q);
      if (!a || a->files.empty()) return false;
      r.fileName = a->files.front();
    }
    if (r.fileName.empty()) {
      ShowWarning(st, "No bitmap file name!\n" + l.Where());
      return false;
    }
    return hooks->paintBitmap(r);
  });
}

}  // namespace vexal
