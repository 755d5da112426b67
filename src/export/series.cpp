// "Current and all Subsequent".
#include "export/series.h"

#include <cstdio>

#include "core/objects.h"
#include "core/settings.h"
#include "core/state.h"
#include "drawing/session.h"
#include "drawing/stepping.h"
#include "export/export.h"

namespace vexal {

// Writes a run of numbered pictures: each pass names a file, exports it and then steps the
// session, so the pictures follow the session's state as it moves. SeriesFileName supplies the
// names: "map.svg" and 7 give "map007.svg", and an SVG name under four characters leaves only the
// number. Other kinds get the number before the last dot, or at the end when that dot belongs to a
// folder.
std::string SeriesFileName(const std::string& chosen, int i, int svgKind, int mode) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d", i);
  if (svgKind != 0) {
    const std::string stem = chosen.size() >= 4 ? chosen.substr(0, chosen.size() - 4) : std::string();
    return stem + number + ".svg";
  }
  const std::string named = EpsFileName(chosen, mode);
  const std::size_t dot = named.find_last_of('.');
  const std::size_t slash = named.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return named + number;
  return named.substr(0, dot) + number + named.substr(dot);
}

int ExportSeries(DrawingSession& s, const ExportInputs& first, const SvgExtras& extras,
                 const std::function<void()>& afterStep) {
  State& st = s.st;
  const bool samePartition = first.req.ClusterPartition == first.req.ColourPartition;
  // The Apply to marks as the stepping reads them (Network when nothing else).
  DrawWindowSettings applied = first.draw;
  applied.Network1 = EffectiveApplyTo(s.o).network;
  applied.Partition1 = s.o.Partition1;
  applied.Both1 = s.o.Both1;
  ExportInputs in = first;
  int written = 0;
  for (int i = 1; i <= 998; ++i) {
    in.req.FileName = SeriesFileName(first.req.FileName, i, first.req.SvgKind, first.req.Mode);
    // Asked before the picture is written, because the SVG writer needs the answer for its Next
    // link; the same answer then decides whether to step.
    const bool canStep = CanStepToNextObjects(st, in.req.ClusterPartition, applied,
                                              in.req.PartitionShown, in.req.VectorShown);
    if (in.req.SvgKind != 0) {
      SvgExtras x = extras;
      x.canStepToNext = canStep;
      in.svgWriter = MakeSvgPictureWriter(std::move(x));
    }
    if (!ExportEpsOrSvg(st, in)) break;
    ++written;
    // A step that changes nothing would write the same picture again and again.
    if (!canStep || !StepToNextObjects(s)) break;
    if (afterStep) afterStep();
    // After a step only the shown flags and, for a shared partition, the two partition fields are
    // taken afresh; the draw settings stay as `first` gave them.
    in.req.PartitionShown = s.ds.DrawPartition && st.CurrentPartition;
    in.req.VectorShown = s.ds.DrawVector && st.CurrentVector;
    if (samePartition) in.req.ClusterPartition = in.req.ColourPartition = st.CurrentPartition;
  }
  return written;
}

}  // namespace vexal
