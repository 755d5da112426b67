// The export of the drawn network as a picture file.
#include "export/export.h"

#include <fstream>

#include "core/dialogs.h"
#include "core/memory.h"
#include "core/objects.h"
#include "core/safesave.h"
#include "core/sessionlog.h"
#include "core/store.h"
#include "core/state.h"
#include "core/text.h"
#include "export/eps.h"
#include "export/exportattributes.h"

namespace vexal {

namespace {

// The number comes from the object's own oznaka_tabele, not from its place in the list. Objects
// are matched by address, so a null pointer, or an object no longer in the list, gives 0, which
// ExportLogLine writes for an absent object.
template <class T>
std::int32_t NumberOf(const std::vector<std::unique_ptr<T>>& list, const T* obj) {
  if (!obj) return 0;
  for (const auto& p : list)
    if (p.get() == obj) return p->oznaka_tabele;
  return 0;
}

// Null, unlisted and last objects all give nullptr, so callers need a single test for "cannot
// step". The bound is written i + 1 < size because size() - 1 would wrap around for an empty list.
template <class T>
const T* NextOf(const std::vector<std::unique_ptr<T>>& list, const T* obj) {
  for (std::size_t i = 0; i + 1 < list.size(); ++i)
    if (list[i].get() == obj) return list[i + 1].get();
  return nullptr;
}

}  // namespace

void RefuseVertexPoint(State& st, const std::string& file, int v, const double (&point)[3],
                       const std::string& holds) {
  std::string where;
  for (const double c : point) where += (where.empty() ? "" : ", ") + LoggedReal(c, 4);
  WarnWriteFailure(st, "Vertex " + std::to_string(v) + " would lie at (" + where + ") in " + file + ", but " +
                           holds + ". Nothing was written.");
}

bool ExportTargetWritable(State& st, const std::string& name) {
  std::string problem;
  if (CanSave(name, &problem)) return true;
  WarnWriteFailure(st, CannotSaveMessage(name, problem));
  return false;
}

// A dry run of stepping: it changes nothing, and answers true only if each object that would move
// has a successor and the shown objects would still agree in dimension afterwards. The partition
// is taken from p, not from the state.
bool CanStepToNextObjects(const State& st, const clu1* p, const DrawWindowSettings& draw,
                          bool partitionShown, bool vectorShown) {
  // Network acts as checked whenever neither Partition nor Vector is.
  const bool applyPart = draw.Partition1, applyVec = draw.Both1;
  const bool applyNet = draw.Network1 || (!applyPart && !applyVec);
  const net1* net = st.CurrentNetwork;
  const vec* v = st.CurrentVector;
  if (applyNet && !net) return false;
  if (applyPart && !p) return false;
  if (applyVec && !v) return false;
  const net1* nextNet = applyNet ? NextOf(st.Networks, net) : nullptr;
  if (applyNet && !nextNet) return false;
  // The dimension the network will have after the step. If networks of 10 and 12 vertices follow
  // each other and the network moves, a shown partition or vector that moves too must have 12; if
  // the network stays, 10 still counts.
  const std::int32_t netDim = applyNet ? nextNet->dimen : (net ? net->dimen : 0);
  // A missing successor matters only while the vector is shown, so a hidden vector at the end of
  // its list does not block the step.
  const vec* nextVec = applyVec ? NextOf(st.Vectors, v) : nullptr;
  if (vectorShown) {
    if (applyVec) {
      if (!nextVec) return false;
      if (nextVec->dimen != netDim) return false;
      // Here the partition stays while the vector moves, so the next vector is compared with the
      // present one. When both move, the pair is compared further down, once the next partition is
      // known.
      if (partitionShown && !applyPart && (!p || nextVec->dimen != p->dimen)) return false;
    } else if (applyNet) {
      if (!v || v->dimen != nextNet->dimen) return false;
    }
  }
  if (partitionShown) {
    if (applyPart) {
      const clu1* nextPart = NextOf(st.Partitions, p);
      if (!nextPart) return false;
      if (nextPart->dimen != netDim) return false;
      if (vectorShown) {
        // The partition must match the vector that will be on screen after the step: the next one
        // if vectors move, otherwise the current one.
        const vec* w = applyVec ? nextVec : v;
        if (!w || w->dimen != nextPart->dimen) return false;
      }
    } else if (applyNet) {
      if (!p || nextNet->dimen != p->dimen) return false;
    }
  }
  return true;
}

// The size is an estimate built from the caller's rates. With 10 vertices, 20 lines, perLine 100
// and perVertex 200 it is 65536 + 2000 + 2000 = 69536 bytes, to which perLetter is added for each
// byte of the labels.
FileNeed PictureNeed(const net1& net, std::uint64_t perLine, std::uint64_t perVertex, std::uint64_t perLetter) {
  const auto n = static_cast<std::uint64_t>(net.dimen);
  FileNeed need{net.LineCount(), "lines", (std::uint64_t{64} << 10) + perLine * net.LineCount() + perVertex * n,
                16 * n + 32 * net.LineCount()};
  // Vertices count from 1. HasVertexData stands in the loop condition so that vd is never indexed
  // for a network without vertex data.
  for (int v = 1; v <= net.dimen && net.HasVertexData(); ++v)
    need.bytes += perLetter * net.vd[static_cast<std::size_t>(v)].id.size();
  if (net.pool.HasDescriptions())
    ForEachLine(net, [&](linesp x) { need.bytes += perLetter * net.LineLabel(x).size(); });
  return need;
}

// Only the last four characters are searched for a dot: "net.svg" stays as it is, while "map.json"
// gets the extension appended. Names shorter than four characters are searched whole, since n - 4
// would wrap around.
std::string WithExtensionUnlessDotted(const std::string& name, std::string_view extension) {
  const std::size_t n = name.size();
  const std::size_t from = n >= 4 ? n - 4 : 0;
  return name.find('.', from) == std::string::npos ? name + std::string(extension) : name;
}

// A dot counts when one to three characters follow it, so "a.ps" and "net.eps" are kept. A name
// without one gets ".ps" from mode 4 upwards and ".eps" below.
std::string EpsFileName(const std::string& fileName, int mode) {
  const std::size_t n = fileName.size();
  for (std::size_t back = 2; back <= 4; ++back)
    if (n >= back && fileName[n - back] == '.') return fileName;
  return fileName + (mode >= 4 ? ".ps" : ".eps");
}

// The fields have fixed positions, so an object that is not used is written as 0 rather than left
// out. The SVG kind, flag and dividing values come last and are absent for EPS.
std::string ExportLogLine(const State& st, const ExportInputs& in, const std::string& dividingValues) {
  const ExportRequest& r = in.req;
  const net1* net = st.CurrentNetwork;
  const std::int32_t dim = net ? net->dimen : 0;
  std::string line = "E " + std::to_string(NumberOf(st.Networks, net)) + " ";
  line += r.SvgKind != 0 ? "SVG " : "EPS ";
  line += std::to_string(r.PartitionShown ? NumberOf(st.Partitions, st.CurrentPartition) : 0);
  line += " " + std::to_string(r.VectorShown ? NumberOf(st.Vectors, st.CurrentVector) : 0);
  line += " " + std::to_string(r.VectorShown ? NumberOf(st.Vectors, st.SecondVector) : 0);
  const clu1* p2 = st.SecondPartition;
  // The second and third partitions are logged only if their option is on and their dimension
  // equals the network's; otherwise the field is 0.
  line += " " + std::to_string(in.draw.SecondPartitionforFont1 && p2 && p2->dimen == dim
                                   ? NumberOf(st.Partitions, p2)
                                   : 0);
  const clu1* p3 = st.ThirdPartition;
  line += " " + std::to_string(in.draw.UseThirdPartitionforFontSize1 && p3 && p3->dimen == dim
                                   ? NumberOf(st.Partitions, p3)
                                   : 0);
  line += " \"" + LoggedFileName(st, r.FileName) + "\"";
  if (r.SvgKind != 0) line += " " + std::to_string(r.SvgKind) + " " + std::to_string(r.SvgFlag);
  if (r.SvgKind != 0 && !dividingValues.empty()) line += " \"" + LoggedQuotedText(dividingValues) + "\"";
  return line;
}

bool ExportEpsOrSvg(State& st, const ExportInputs& given) {
  if (!st.CurrentNetwork || !st.CurrentNetwork->HasVertexData()) {
    ShowWarning(st, "No network with vertex coordinates to export!");
    return false;
  }
  ExportInputs in = given;
  // The name is completed before the target is tested, so that the test, the writer and the log
  // line all use the same file name.
  if (in.req.SvgKind == 0) in.req.FileName = EpsFileName(in.req.FileName, in.req.Mode);
  if (!ExportTargetWritable(st, in.req.FileName)) return false;
  // The attributes of every vertex are held in a table while the picture is
  // written (the writers hold no more than a few megabytes of its text).
  const auto n = static_cast<std::uint64_t>(st.CurrentNetwork->dimen);
  // Checked before the table is built, so a shortage ends in a warning with nothing written. An
  // empty text means there is enough memory.
  const std::string shortage = MemoryShortage(st, "The picture does not fit in memory", n, "vertices",
                                              (n + 1) * sizeof(VertexExportEntry));
  if (!shortage.empty()) {
    ShowWarning(st, shortage);
    return false;
  }
  ExportContext cx(st, in);
  if (!cx.EnsureShapesFile()) return false;
  cx.CreateDefaultShape();
  cx.BuildVertexExportTable();
  // Shape problems do not stop the export. Only the first is quoted and the others are counted:
  // three problems give "(and 2 more problems)".
  if (!cx.shapeProblems.empty()) {
    std::string text = "Shapes file " + cx.ShapesFileName + ": " + cx.shapeProblems.front();
    if (cx.shapeProblems.size() > 1)
      text += " (and " + std::to_string(cx.shapeProblems.size() - 1) + " more problems)";
    text += ". Default values are used instead.";
    ShowWarning(st, text);
  }
  bool ok;
  if (in.req.SvgKind == 0) {
    ok = WriteEpsOrPsPicture(cx);
  } else if (in.svgWriter) {
    ok = in.svgWriter(cx);
  } else {
    ShowWarning(st, "SVG export is not available.");
    ok = false;
  }
  // Logged only after success, and after the writer has run, because the line includes the
  // context's dividing values.
  if (ok) LogLine(st, ExportLogLine(st, in, cx.dividingValues));
  return ok;
}

// Starts from the plain EPS inputs and lays the window's settings and the drawing's state over
// them.
ExportInputs DrawingExportInputs(const State& st, const DrawWindowSettings& draw,
                                 const DrawingState& ds, const ExportDialogSettings& defaults,
                                 const std::string& fileName, int mode, int pageWidth,
                                 int pageHeight) {
  ExportInputs in = EpsExportInputs(st, fileName, mode, pageWidth, pageHeight);
  ExportRequest& r = in.req;
  // A partition or vector of another dimension than the network is dropped,
  // as the drawing drops it.
  const std::int32_t n = st.CurrentNetwork != nullptr ? st.CurrentNetwork->dimen : -1;
  // Without a network n is -1, which no real dimension equals, so both flags come out false.
  r.PartitionShown = ds.DrawPartition && st.CurrentPartition && st.CurrentPartition->dimen == n;
  r.VectorShown = ds.DrawVector && st.CurrentVector && st.CurrentVector->dimen == n;
  r.MarkClusterOnly = draw.SelectedGroup1;
  r.MarkVerticesUsing = draw.MarkMode;
  r.DrawArcs = ds.Arcs1;
  r.DrawEdges = ds.Edges2;
  // Any value other than 0 or 1 becomes 2.
  r.LineLabelMode = draw.LineMarks == 0 ? 0 : (draw.LineMarks == 1 ? 1 : 2);
  r.VertexScale = draw.VertexSize / 10;
  in.defaults = defaults;
  in.draw = draw;
  in.area = ds.area;
  in.relations = ds.relations;
  in.MaxLineValue = ds.MaxLineValue;
  return in;
}

// Sets only the file, mode, page size and partitions; everything else keeps its default. Both
// partition fields start as the current partition, which may be null.
ExportInputs EpsExportInputs(const State& st, const std::string& fileName, int mode,
                             int pageWidth, int pageHeight) {
  ExportInputs in;
  in.req.FileName = fileName;
  in.req.Mode = mode;
  in.req.PageWidth = pageWidth;
  in.req.PageHeight = pageHeight;
  in.req.ClusterPartition = st.CurrentPartition;
  in.req.ColourPartition = st.CurrentPartition;
  return in;
}

}  // namespace vexal
