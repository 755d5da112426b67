// The drawn network as an MDL molecule file (".mol", V2000): every vertex
// an atom at its 3D layout position, every drawn line a single bond. With a
// drawn partition the classes become elements (the element of the class
// colour), otherwise every atom is hydrogen.
#pragma once

#include <string>

namespace vexal {

class State;
class DrawingSession;

struct MoleculeInputs {
  std::string FileName;
  bool UsePartition = false;  // atoms by the class of the current partition
  bool VectorShown = false;   // only logged: the drawing shows a vector
  bool Arcs = true, Edges = true;
  float Resize = 1;  // coordinates are multiplied by 10 x Resize
};

// ".mol" is added unless one of the last four characters is a dot.
std::string MoleculeFileName(const std::string& name);

// The largest number of atoms or bonds a V2000 counts line holds.
inline constexpr int kMaxMoleculeAtoms = 999;

// The largest resize factor: ten times it stays within single precision.
inline constexpr float kMaxResizeFactor = 3.4e37f;

// Writes the file and logs "E <net> MDLMOL ...". False, after a message,
// when the resize factor is negative or beyond kMaxResizeFactor, the
// network has more than 999 vertices or drawn lines (the fields of the
// format would shift) or the file cannot be written.
bool ExportMdlMol(State& st, const MoleculeInputs& in);

// Export > 3D > MDL MOLfile: the save dialog, then "Resize factor"; Cancel
// in either writes nothing.
bool ExportMoleculeDialog(DrawingSession& s);

}  // namespace vexal
