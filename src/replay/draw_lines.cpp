// The E lines of the drawing window: energy layouts, layout transforms,
// circular layouts, the DRAW line and the BITMAP line. Each row calls the same worker as the
// window's menu, which writes the line again.
//
// The layouts are computed in a drawing state of the line's own over the
// drawing window's options (the whole layout square, nothing painted on the
// way); then the drawing window, when the program has one, shows the new
// layout unless DRAWWINDOW OFF is in force.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "core/objects.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/components_layout.h"
#include "drawing/eigen_layout.h"
#include "drawing/layer_average.h"
#include "drawing/layers.h"
#include "drawing/layouts.h"
#include "drawing/session.h"
#include "core/dialogs.h"
#include "platform/platform.h"
#include "replay/interpreter.h"
#include "replay/draw_operands.h"
#include "replay/operands.h"
#include "replay/runner.h"

namespace vexal {

namespace {

DrawingSession* Window(const MacroLine& line) {
  return line.run != nullptr && line.run->hooks != nullptr ? line.run->hooks->drawing : nullptr;
}

// A drawing session for one replayed layout line.
struct LineSession {
  DrawWindowSettings own;
  DrawingSession session;
  LineSession(State& st, const MacroLine& line)
      : own(line.Settings() ? line.Settings()->draw : DrawWindowSettings{}), session(st, own) {
    session.ds.InterruptOn = false;  // a macro is not interrupted by questions
  }
};

// Draws the current network in the program's drawing window, showing it,
// unless the window is off for this run.
void Redraw(State& st, const MacroLine& line) {
  DrawingSession* window = Window(line);
  if (window == nullptr || st.DrawWindowOff) return;
  window->BitmapMode = true;
  window->DrawNetwork(window->o.MarkMode, true);
}

using Worker = bool (*)(State&, MacroLine&);

// True when the next line of the run is "E <the same number> PARTCIRCULAR ...".
bool PartOfPartitionCircularLayout(const MacroLine& line) {
  if (line.run == nullptr || line.run->nextLine.empty()) return false;
  const std::string_view next = line.run->nextLine;
  std::size_t pos = 0;
  return NextToken(next, pos) == "E" && NextToken(next, pos) == line.numberField &&
         NextToken(next, pos) == "PARTCIRCULAR";
}

void AddLayoutRow(MacroInterpreters& reg, const char* keyword, std::string_view operands,
                  Worker worker) {
  reg.Add('E', keyword, operands, [worker](State& st, MacroLine& line) {
    // The edition without vertex data draws nothing and lays nothing out:
    // its menus offer no layout, and a line says so rather than pass for done.
    if (!CurrentNetworkHasVertexData(st)) return false;
    if (!worker(st, line)) return false;
    Redraw(st, line);
    return true;
  });
}

// The menus reach a layout only through a drawing, whose Draw command
// refuses a network above "Max. vertices to draw"; a replayed line gives
// that warning itself and fails, rather than pass for a layout never made.
// So does a network without lines, which no energy moves.
bool Energy(State& st, MacroLine& line, int type) {
  if (!WithinDrawLimit(st, st.CurrentNetwork->dimen)) return false;
  if (!CurrentNetworkHasLines(st)) return false;
  // The window comes up first, as the menu's layouts run in it.
  DrawingSession* window = Window(line);
  if (window != nullptr && !st.DrawWindowOff && window->view != nullptr)
    window->view->BeforePainting(true);
  LineSession s(st, line);
  return EnergyLayout(s.session.Env(), type);
}

}  // namespace

void RegisterDrawingMacroLines(MacroInterpreters& reg) {
  AddLayoutRow(reg, "KAMADA", "#N1", [](State& st, MacroLine& l) { return Energy(st, l, 1); });
  AddLayoutRow(reg, "FRUCHT", "#N1", [](State& st, MacroLine& l) { return Energy(st, l, 7); });
  AddLayoutRow(reg, "FRUCHT3D", "#N1", [](State& st, MacroLine& l) { return Energy(st, l, 6); });
  AddLayoutRow(reg, "KAMADACOMP", "#N1", [](State& st, MacroLine& l) { return Energy(st, l, 8); });
  AddLayoutRow(reg, "TILE", "#N1", [](State& st, MacroLine&) {
    return TileComponentsLayout(st, true);
  });
  // LAYERS<R|N><Y|Z> <partition>: a partition number of 0 or less names none
  // and the current partition gives the layers. A partition that is not
  // there, or none of the network's size, lays out nothing: the line fails
  // and says why.
  reg.AddPrefix('E', "LAYERS", "#N1 si", [](State& st, MacroLine& l) {
    if (!CurrentNetworkHasVertexData(st)) return false;
    if (l.Int(1) > 0 && l.Resolve('C', MacroRole::Partition, l.Int(1)) == 0) return false;
    if (st.CurrentPartition == nullptr) {
      ShowWarning(st, l.Where() + ": Partition must be selected first!");
      return false;
    }
    if (st.CurrentPartition->dimen != st.CurrentNetwork->dimen) {
      ShowWarning(st, l.Where() + ": Dimensions of Network and Partition do not match!");
      return false;
    }
    const std::string& k = l.keyword;
    return LayersLayout(st, k.size() > 6 && k[6] == 'R', !(k.size() > 7 && k[7] == 'Z'));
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
  // EIGEN <ra> <rj> <ri> <mode> <steps>: the mode is the letter of a
  // line-value mode as the layout logs it (n forget, s similarities, d
  // dissimilarities); a missing mode is the drawing window's. A run that
  // finds no eigenvalue or eigenvector of those ranks says so in its report
  // and logs its line; the macro goes on. One whose eigensolver did not
  // converge fails its line.
  AddLayoutRow(reg, "EIGEN", "#N1 i i i =n|s|d? i?", [](State& st, MacroLine& l) {
    LineSession s(st, l);
    const char mode = l.operands.size() > 4 && l.operands[4].present && !l.Text(4).empty()
                          ? static_cast<char>(std::tolower(static_cast<unsigned char>(l.Text(4)[0])))
                          : s.session.o.LineValueMode;
    const int steps = l.operands.size() > 5 ? l.Int(5) : 0;
    int ranks[3] = {l.Int(1), l.Int(2), l.Int(3)};
    std::sort(ranks, ranks + 3);
    return !EigenvectorLayout(st, ranks[0], ranks[1], ranks[2], steps, mode).failed;
  });
  // AVERAGELAYERS <partition> <mode> <first> <last> <from> <to>: the whole
  // averaging of Layers > Averaging (its 100 passes and normalisations). The
  // averaging logs no such line any more, only its normalisations; the row
  // stays for the logs that hold one.
  AddLayoutRow(reg, "AVERAGELAYERS", "#N1 C1 si si si i i", [](State& st, MacroLine& l) {
    return AverageLayers(st, l.Int(2), l.Int(3), l.Int(4), l.Int(5), l.Int(6));
  });
  AddLayoutRow(reg, "NORMLAYOUT1", "#N1", [](State& st, MacroLine&) {
    NormalizeLayoutPerAxis(st, true);
    return true;
  });
  // A partition circular layout logs its closing normalisation before its
  // own line. Replayed, that layout normalises (and logs) again, so the
  // NORMLAYOUT2 line just before a PARTCIRCULAR line of the same network is
  // left to it: run twice, the first would move the class centres before
  // the circles are drawn, and every replay would add a line.
  AddLayoutRow(reg, "NORMLAYOUT2", "#N1", [](State& st, MacroLine& l) {
    if (!PartOfPartitionCircularLayout(l)) NormalizeLayoutUniformly(st);
    return true;
  });
  // A move that would leave the layout with infinite coordinates or merge
  // vertices that were apart is refused by the transform, with its message.
  AddLayoutRow(reg, "RESIZELAYOUT", "#N1 sr sr sr", [](State& st, MacroLine& l) {
    LineSession s(st, l);
    return ResizeLayout(st, s.session.ds, l.Real(1), l.Real(2), l.Real(3));
  });
  AddLayoutRow(reg, "TRANSLATELAYOUT", "#N1 sr sr sr", [](State& st, MacroLine& l) {
    LineSession s(st, l);
    return TranslateLayout(st, s.session.ds, l.Real(1), l.Real(2), l.Real(3));
  });
  AddLayoutRow(reg, "REFLECTYAXIS", "#N1", [](State& st, MacroLine& l) {
    LineSession s(st, l);
    ReflectLayoutY(st, s.session.ds);
    return true;
  });
  AddLayoutRow(reg, "ROTATELAYOUT", "#N1 sr", [](State& st, MacroLine& l) {
    LineSession s(st, l);
    return RotateLayout(st, s.session.ds, l.Real(1));
  });
  AddLayoutRow(reg, "ROT3D", "#N1 sr sr sr si sr", [](State& st, MacroLine& l) {
    LineSession s(st, l);
    // The axis 0 0 0 and the step 0 are refused with a message: the line fails.
    if (!SetSpinNormal(st, s.session.ds, l.Real(1), l.Real(2), l.Real(3))) return false;
    return SpinLayout(s.session.Env(), l.Int(4), l.Real(5));
  });
  // "E <net> DRAW <partition> <vector> <vector2> <label colours> <label sizes>":
  // the switches stay with the window, as Draw in the main menu leaves them.
  reg.Add('E', "DRAW", "#N1 si si si si si", [](State& st, MacroLine& l) {
    if (!st.CurrentNetwork) return false;
    LineDrawing d(st, l);
    DrawingSession& s = d.session();
    const PictureSwitches r = ResolvePictureOperands(st, l);
    s.ds.DrawTag = 2;
    s.ds.area = VisibleArea{};
    s.ds.DrawPartition = r.partition;
    s.ds.DrawVector = r.vector;
    s.o.SecondPartitionforFont1 = r.labelColours;
    s.o.UseThirdPartitionforFontSize1 = r.labelSizes;
    if (d.HasWindow() && !st.DrawWindowOff && st.CurrentNetwork->HasVertexData()) {
      const int mode = s.o.MarkMode;
      s.o.MarkMode = 10;
      s.DrawNetwork(mode, true);
      s.o.MarkMode = mode;
    }
    s.LogDrawCommand();
    return true;
  });
  // "E <net> BITMAP <five objects> "<file>"": the drawing window paints the
  // picture into the file at its client size, shown or not; a run without
  // the window (tests, tools) cannot.
  reg.Add('E', "BITMAP", "#N1 si si si si si file", [](State& st, MacroLine& l) {
    if (!CurrentNetworkHasVertexData(st)) return false;
    const PictureSwitches r = ResolvePictureOperands(st, l);
    DrawingSession* s = Window(l);
    if (s == nullptr) {
      ShowWarning(st, "Bitmap pictures can only be drawn by the drawing window!\n" + l.Where());
      return false;
    }
    std::string file = l.Text(6);
    if (l.FileAsked(6)) {
      FileRequest q;
      q.title = "Save Bitmap";
      q.defaultExt = "bmp";
      q.filter = "Bitmap (*.bmp)|*.bmp";
      q.initialDir = st.WorkingDirectory;
      const std::optional<FileAnswer> a = st.platform.SaveFile(q);
      if (!a || a->files.empty()) return false;
      file = a->files.front();
    }
    if (file.empty()) {
      ShowWarning(st, "No bitmap file name!\n" + l.Where());
      return false;
    }
    // The line's switches hold for its picture only; the window's own
    // options come back afterwards.
    const bool font = s->o.SecondPartitionforFont1, size = s->o.UseThirdPartitionforFontSize1;
    s->ds.DrawTag = 2;
    s->ds.DrawPartition = r.partition;
    s->ds.DrawVector = r.vector;
    s->o.SecondPartitionforFont1 = r.labelColours;
    s->o.UseThirdPartitionforFontSize1 = r.labelSizes;
    const bool ok = s->ExportBitmap(file);
    s->o.SecondPartitionforFont1 = font;
    s->o.UseThirdPartitionforFontSize1 = size;
    return ok;
  });
}

}  // namespace vexal
