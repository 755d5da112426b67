// The drawn network as a kinemage (".kin"), the text format of 3D kinemage
// viewers: vertices become spheres, labels or balls, lines vectors and
// arrows. Three modes: the current network only (0); one scene per step of
// Previous/Next from the current objects on (1, at most 998 scenes); one
// scene with a group per relation number (2). With a drawn partition, modes
// 0 and 1 add an animation group per window of neighbouring clusters.
#pragma once

#include <string>

#include "core/settings.h"
#include "drawing/drawstate.h"

namespace vexal {

class State;
class DrawingSession;
struct clu1;

struct KinemageInputs {
  std::string FileName;
  int ListType = 1;  // 1 spheres, 2 labels, 3 balls
  bool UsePartition = false;
  int Mode = 0;  // 0 current network, 1 current and all subsequent, 2 relations
  bool Edges = true, Arcs = true;
  const clu1* ColourPartition = nullptr;     // vertex colours (with UsePartition)
  const clu1* NeighbourPartition = nullptr;  // the animation windows
  int Neighbours = 1;  // classes per window; negative: windows run downwards
  int LabelMode = 1;   // 2 vertex numbers, otherwise labels
  float Resize = 1;    // coordinates times 10 x Resize
  bool UseVector = false;
  DrawWindowSettings draw;  // label range, vector/partition marks, relation colours
  RelationFilter relations;
  std::string ArrowSize = "1";  // the export defaults' arrow size (arcs' radius / 5)
};

// ".kin" is added unless one of the last four characters is a dot.
std::string KinemageFileName(const std::string& name);

// The largest number of animation windows written (a partition whose classes
// lie far apart would otherwise give a file of countless empty windows).
inline constexpr long long kMaxKinemageWindows = 1000000;

// Writes the file and logs "E <net> MAGE ..." with the objects of the first
// scene. Mode 1 steps the session to the next objects after each scene.
// False, after a message, when nothing could be written (a resize factor
// negative or beyond kMaxResizeFactor of molecule.h writes nothing).
bool ExportKinemage(DrawingSession& s, const KinemageInputs& in);

// Export > 3D > Kinemages (mode 0, 1 or 2): the save dialog and the
// questions of the drawing window; Cancel in any of them writes nothing.
bool ExportKinemageDialog(DrawingSession& s, const ExportDialogSettings& defaults, int mode);

}  // namespace vexal
