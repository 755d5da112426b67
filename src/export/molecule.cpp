// The drawn network as an MDL molecule file (".mol", V2000).
#include "export/molecule.h"

#include <cmath>
#include <cstdio>

#include "core/dialogs.h"
#include "core/fileroom.h"
#include "core/objects.h"
#include "core/safesave.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/colors.h"
#include "drawing/drawoptions.h"
#include "drawing/session.h"
#include "export/export.h"
#include "export/html.h"
#include "platform/platform.h"

namespace vexal {

namespace {

// Refuses what the format cannot hold, then runs one writer twice: first into a counter to learn
// the exact size, then into the real file. The arc/edge test here serves both the bond count and
// the bond rows, so the counts line agrees with the rows below it. The dialog collects file name,
// resize factor and drawing settings and hands them to the exporter, which checks them itself and
// logs only after a successful close.
bool Drawn(const lines& r, const MoleculeInputs& in) { return r.edge() ? in.Edges : in.Arcs; }

// Formats with fewer than three fields ignore the spare zeros. A width such as %3d is only a
// minimum: 1000 would take four columns, so callers must keep numbers at 999 or less.
std::string Padded(const char* format, int a, int b = 0, int c = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, a, b, c);
  return buf;
}

// A coordinate takes a field of 10 characters with 4 decimals, and readers
// cut the fields by their columns: a longer one (a negative value of 10000
// or more, a positive one of 100000 or more) runs into the next and is
// misread, and an infinity or NaN is no number to them.
bool FitsColumns(double c) {
  // This has to come before the length test, since "inf" and "nan" are short enough to pass it.
  if (!std::isfinite(c)) return false;
  char buf[400];
  // Measures the printed text, so rounding counts: 99999.99996 prints as 100000.0000, 11
  // characters, and is refused, while -9999.9999 takes exactly 10.
  return std::snprintf(buf, sizeof buf, "%.4f", c) <= 10;
}

}  // namespace

std::string MoleculeFileName(const std::string& name) { return WithExtensionUnlessDotted(name, ".mol"); }

// All checks on the input run before the target is opened, so a refused network never leaves a
// partial file.
bool ExportMdlMol(State& st, const MoleculeInputs& given) {
  if (!st.CurrentNetwork || !st.CurrentNetwork->HasVertexData()) {
    ShowWarning(st, "No network with vertex coordinates to export!");
    return false;
  }
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!(given.Resize >= 0 && given.Resize <= kMaxResizeFactor)) {
    ShowWarning(st, "Resize factor must be a number from 0 to 3.4e37!");
    return false;
  }
  const net1& net = *st.CurrentNetwork;
  const std::string file = MoleculeFileName(given.FileName);
  std::int64_t bonds = 0;
  ForEachLine(net, [&](linesp x) { bonds += Drawn(net.L(x), given) ? 1 : 0; });
  // The vertex limit also keeps the vertex numbers in the bond rows within their three columns.
  if (net.dimen > kMaxMoleculeAtoms || bonds > kMaxMoleculeAtoms) {
    WarnWriteFailure(st, "An MDL MOL file holds at most 999 atoms and 999 bonds; the network has " +
                             std::to_string(net.dimen) + " vertices and " + std::to_string(bonds) +
                             " drawn lines. Nothing was written.");
    return false;
  }
  // With Resize 1 the scale is 10: a layout point with x 0.5 and y 0.25 lands at 5 and 7.5,
  // because y is turned over.
  const double scale = static_cast<double>(10.0f * given.Resize);
  auto point = [&](int v, double (&p)[3]) {
    const datav& d = net.vd[static_cast<std::size_t>(v)];
    p[0] = scale * d.x;
    p[1] = scale * (1 - d.y);
    p[2] = scale * d.z;
  };
  // Uses the same point function as the writer, so the values tested are the values printed.
  for (int v = 1; v <= net.dimen; ++v) {
    double p[3];
    point(v, p);
    if (!FitsColumns(p[0]) || !FitsColumns(p[1]) || !FitsColumns(p[2])) {
      RefuseVertexPoint(st, file, v, p,
                        "an MDL MOL file holds coordinates (10 x the resize factor x the layout's) from "
                        "-9999.9999 to 99999.9999 only");
      return false;
    }
  }
  if (!ExportTargetWritable(st, file)) return false;
  // A partition of another size is ignored, not refused: every atom becomes hydrogen and the log
  // gets 0. The size match also keeps the lookup by vertex number within the partition.
  const clu1* part = given.UsePartition && st.CurrentPartition && st.CurrentPartition->dimen == net.dimen
                         ? st.CurrentPartition
                         : nullptr;
  // The file, written or only counted (its room, exactly: a few hundred
  // kilobytes at most).
  auto write = [&](ExportFile& f) {
    f.Line(file);
    f.Line("  -ISIS-            3D");
    f.Line("");
    // The full counts line of the V2000 format: readers refuse a shorter one.
    f.Line(Padded("%3d%3d", net.dimen, static_cast<int>(bonds)) + "  0  0  0  0  0  0  0  0999 V2000");
    for (int v = 1; v <= net.dimen; ++v) {
      double p[3];
      point(v, p);
      std::string symbol = "H";
      if (part) {
        // A colour without an element symbol falls back to hydrogen, so the column is never blank.
        symbol = ClusterColor(part->p[static_cast<std::size_t>(v)], st.options.PartitionColors).c;
        if (symbol.empty()) symbol = "H";
      }
      char buf[128];
      std::snprintf(buf, sizeof buf, "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0", p[0], p[1],
                    p[2], symbol.c_str());
      f.Line(buf);
    }
    ForEachLine(net, [&](linesp x) {
      const lines& r = net.L(x);
      if (Drawn(r, given)) f.Line(Padded("%3d%3d  1  0  0  0  0", r.i(), r.j()));
    });
    f.Line("M  END");
  };
  // The counting pass goes through the same lambda as the real one; anything added to the file
  // must go there, or the room check works with a wrong size.
  ExportFile counter;
  counter.CreateCounter();
  write(counter);
  SaveLimit limit;
  if (!RoomForFile(st, file, FileNeed{static_cast<std::uint64_t>(net.dimen), "atoms", counter.Counted(), 0}, limit))
    return false;
  ExportFile f;
  if (!f.Create(file)) {
    WarnWriteFailure(st, f.FailureMessage());
    return false;
  }
  // The limit filled in by the room check must be set before the first line is written.
  f.Limit(limit);
  write(f);
  // The writer does not look at the result of single lines, so this is where a failed write is
  // noticed.
  if (!f.Close()) {
    WarnWriteFailure(st, f.FailureMessage());
    return false;
  }
  // Vectors don't affect the file, only the log line. The second is logged only together with the
  // first; an absent one is logged as 0.
  const vec* v = given.VectorShown && st.CurrentVector ? st.CurrentVector : nullptr;
  const vec* v2 = v && st.SecondVector ? st.SecondVector : nullptr;
  LogLine(st, "E " + std::to_string(net.oznaka_tabele) + " MDLMOL " +
                  std::to_string(part ? part->oznaka_tabele : 0) + " " +
                  std::to_string(v ? v->oznaka_tabele : 0) + " " + std::to_string(v2 ? v2->oznaka_tabele : 0) +
                  " \"" + LoggedFileName(st, file) + "\" " + LoggedSingle(given.Resize, 3));
  return true;
}

// Tests the network before asking anything, so the user doesn't pick a name in vain.
bool ExportMoleculeDialog(DrawingSession& s) {
  State& st = s.st;
  if (!st.CurrentNetwork || !st.CurrentNetwork->HasVertexData()) {
    ShowWarning(st, "No network with vertex coordinates to export!");
    return false;
  }
  FileRequest req;
  req.title = "Save MDL MOL file";
  req.defaultExt = "mol";
  req.filter = "MDL MOL file (*.mol)|*.mol";
  req.initialDir = st.Export_Dir;
  const auto answer = st.platform.SaveFile(req);
  if (!answer || answer->files.empty()) return false;
  const std::string& file = answer->files.front();
  // The folder is remembered even when the resize question is then cancelled.
  if (!FolderOf(file).empty()) st.Export_Dir = FolderOf(file);
  float resize = 1;
  if (!InputSingle(st, "Resize factor", "", resize)) return false;
  MoleculeInputs in;
  in.FileName = file;
  in.UsePartition = s.ds.DrawPartition && st.CurrentPartition;
  in.VectorShown = s.ds.DrawVector && st.CurrentVector;
  in.Arcs = s.ds.Arcs1;
  in.Edges = s.ds.Edges2;
  in.Resize = resize;
  return ExportMdlMol(st, in);
}

}  // namespace vexal
