// "Current and all Subsequent": the export of a numbered series of pictures,
// one per step of the drawing window to the next objects (Previous/Next >
// Apply to). Every picture is an ordinary export with its own log line, so a
// replay of the log writes the same files again.
#pragma once

#include <functional>
#include <string>

#include "export/exportattributes.h"
#include "export/svg.h"

namespace vexal {

class DrawingSession;

// The name of picture i of a series: the chosen name without its last four
// characters, i as three digits and ".svg". EPS/PS series keep their own
// extension (".eps" or ".ps", as the single picture would get it).
std::string SeriesFileName(const std::string& chosen, int i, int svgKind, int mode);

// Writes picture 1, 2, ... (at most 998) of `first` (its file name is the
// chosen one), stepping the session to the next objects after each picture
// until it cannot step any more. When the cluster and colour partitions of
// `first` are one partition, each step makes both the new current partition.
// `extras` are used for SVG kinds (the Next link follows whether a next
// picture comes). `afterStep` runs after each step (the window's caption).
// Stops at the first picture that could not be written. Returns the number of
// pictures written.
int ExportSeries(DrawingSession& s, const ExportInputs& first, const SvgExtras& extras = {},
                 const std::function<void()>& afterStep = {});

}  // namespace vexal
