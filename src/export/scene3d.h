// Three-dimensional scenes of the drawn network: VRML 1.0 (".wrl") and X3D
// 3.0 (".x3d"). Every drawn line becomes a cylinder (or box) between its
// end points, arcs carry a cone, every vertex a solid inside an anchor that
// holds its description and web address. Both writers share the scene
// coordinates (the unit cube of the layout becomes the cube from -3 to 3,
// y pointing up) and the orientation of a line's solid.
#pragma once

#include <array>
#include <string>

#include "core/settings.h"
#include "drawing/drawstate.h"

namespace vexal {

class State;
class DrawingSession;

// The arguments of one scene export, as the drawing window's Export > 3D
// items and the replay of the VRML and X3D lines pass them.
struct SceneInputs {
  std::string FileName;
  bool UsePartition = false;  // vertices coloured by the current partition
  bool UseVector = false;     // vertices sized by the current (and second) vector
  double VertexSize = 0.15;   // "Size of Vertices" x 0.15
  double LineSize = 0.04;     // "Width of Lines" x 0.04
  int MarkMode = 1;           // 1 labels, 2 numbers, 0 and 4 none
  bool ShowArcs = true, ShowEdges = true;
  DrawWindowSettings draw;
  ExportDialogSettings defaults;
  RelationFilter relations;
  double MaxLineValue = 1;  // scale of the grey levels
};

// The inputs of a scene of the drawing as the window shows it; the two
// size fields are the export defaults' texts (read as numbers, 0 when not).
SceneInputs DrawingSceneInputs(const State& st, const DrawWindowSettings& draw,
                               const DrawingState& ds, const ExportDialogSettings& defaults,
                               const std::string& fileName, double vertexFactor,
                               double lineFactor);

// A layout point in scene coordinates.
std::array<double, 3> ScenePoint(double x, double y, double z);

// The translation and rotation (axis and angle) that stand a cylinder on
// the y axis between tail and head; false for lines of length 1e-6 or less.
struct LineOrientation {
  std::array<double, 3> mid{};
  std::array<double, 4> rotation{};  // axis x, y, z and angle
  double length = 0;
};
bool OrientLine(const std::array<double, 3>& tail, const std::array<double, 3>& head,
                LineOrientation& out);

// The file names of the exports: the extension is added unless one of the
// three characters before the last one is a dot.
std::string VrmlFileName(const std::string& name);
std::string X3dFileName(const std::string& name);

// The largest size of vertices or width of lines (the factors of 0.15 and
// 0.04): a radius beyond single precision is none that a viewer reads.
inline constexpr double kMaxSceneSize = 3.4e38;

// Write the scene of the current network and log its line ("E <net> VRML
// ..." / "E <net> X3D ..."). False, after a warning, when a size is negative
// or beyond kMaxSceneSize, or the file could not be written (nothing is
// logged then).
bool ExportVrml(State& st, const SceneInputs& in);
bool ExportX3d(State& st, const SceneInputs& in);

// Export > 3D > VRML / X3D of the drawing window: the save dialog in
// Export_Dir, then the scene with the export defaults' sizes. False on
// Cancel or failure (the user has been told).
bool ExportSceneDialog(DrawingSession& s, const ExportDialogSettings& defaults, bool x3d);

// X3D attribute texts: every character that XML does not allow in an
// apostrophe-quoted attribute is written as a character reference.
std::string XmlAttributeText(const std::string& text);
// The same for a text that already passed EncodeEntities: its character
// references are kept, everything else that XML does not allow is escaped.
std::string XmlEncodedText(const std::string& text);
// One string of an MFString attribute: in double quotes, with inner double
// quotes and backslashes escaped, then made XML-safe.
std::string X3dMfString(const std::string& text, bool encoded);

}  // namespace vexal
