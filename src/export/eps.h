// The EPS / PostScript picture of the drawing: the document frame (header
// with bounding box, prolog, legend, background box, body, logo) and the
// body's lines, arrows, loops, vertex figures and labels.
#pragma once

#include <span>
#include <string>

namespace vexal {

class ExportContext;

struct PrologColour {
  const char* name;
  double c, m, y, k;
};
// The colours the prolog defines, in the order written.
std::span<const PrologColour> PrologColours();

// The six header lines (kLineEnd after each). `boundingBox` is the text after
// "%%BoundingBox: ". `now` is days since 1899-12-30.
std::string EpsHeaderText(const std::string& title, double now, const std::string& boundingBox);
// The prolog with ColorDict and GraphPic.
std::string PostScriptPrologText(bool rgbColours);

// Writes the EPS or PS file of a prepared context (table built), its body
// once, straight into the target; refused (RoomForFile) when it would not
// fit where it goes. False after a warning when the file cannot be written.
bool WriteEpsOrPsPicture(ExportContext& cx);

}  // namespace vexal
