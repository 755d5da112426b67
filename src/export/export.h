// The export of the drawn network as a picture file: EPS / PS (six modes)
// or SVG (through the writer the caller supplies). One entry point for the
// drawing window's Export items and the replay of the EPS and SVG lines.
#pragma once

#include <string>
#include <string_view>

#include "core/fileroom.h"
#include "export/exportattributes.h"

namespace vexal {

class State;

// Refuses a picture in which vertex `v` would lie at `point`, a place that
// the file cannot hold (`holds` says what it can: "an MDL MOL file holds
// ..."), before anything is written: tells the user which vertex and where,
// and fails the line as a failed write does.
void RefuseVertexPoint(State& st, const std::string& file, int v, const double (&point)[3],
                       const std::string& holds);

// Whether the target of an export can be written, told before anything is
// computed; false after the warning that says why. The probe leaves an
// existing file as it was.
bool ExportTargetWritable(State& st, const std::string& name);

// About what the picture of a network takes: `perLine` bytes for each line,
// `perVertex` for each vertex and `perLetter` for each byte of a label or a
// line's description (escapes); the writer's tables besides.
FileNeed PictureNeed(const net1& net, std::uint64_t perLine, std::uint64_t perVertex,
                     std::uint64_t perLetter);

// The name with `extension` (".mol") added unless one of its last four
// characters is a dot.
std::string WithExtensionUnlessDotted(const std::string& name, std::string_view extension);

// The file name of an EPS/PS export: ".ps" (modes 4..6) or ".eps" is added
// unless the name ends in an extension of one to three characters.
std::string EpsFileName(const std::string& fileName, int mode);

// The session-log line of an export ("E <net> EPS ..." / "E <net> SVG ...").
std::string ExportLogLine(const State& st, const ExportInputs& in, const std::string& dividingValues = {});

// Writes the picture of the current network. False, after one warning, when
// nothing could be written ("It is not possible to write to file <name>"
// after 1000 attempts, or a later failure). The session-log line is written
// after the picture, and only when it was written.
bool ExportEpsOrSvg(State& st, const ExportInputs& in);

// The inputs of an export of the current drawing as the drawing window shows
// it: partition and vector switches, Mark Cluster Only, the vertex-label mode,
// Draw Lines, line marks, vertex size / 10, relation filter; both partitions
// are the current one (the SVG caller replaces them where it must).
ExportInputs DrawingExportInputs(const State& st, const DrawWindowSettings& draw,
                                 const DrawingState& ds, const ExportDialogSettings& defaults,
                                 const std::string& fileName, int mode, int pageWidth,
                                 int pageHeight);

// Whether the drawing window can step to the next objects for the next
// picture of a series (Previous/Next > Apply to: Network, Partition, Vector).
// `p` is the partition in use.
bool CanStepToNextObjects(const State& st, const clu1* p, const DrawWindowSettings& draw,
                          bool partitionShown, bool vectorShown);

// Convenience for an EPS/PS export of the current drawing with the usual
// arguments: mode = the filter index (1..6); both partitions = the current one.
ExportInputs EpsExportInputs(const State& st, const std::string& fileName, int mode,
                             int pageWidth, int pageHeight);

}  // namespace vexal
