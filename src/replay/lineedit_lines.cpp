// The E lines of the line editor: ADDE, ADDA, DELE, DELA, CHVALE, CHVALA,
// CHRNUME, CHRNUMA. They call the editor's workers, which log the line again
// only when they found and changed a line; a line that finds nothing changes
// nothing and does not fail the macro.
#include <cmath>

#include "core/dialogs.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/lineeditor.h"
#include "replay/interpreter.h"

namespace vexal {

namespace {

// Operand 0 is the network. Both vertex operands inside the network; otherwise a message naming the line.
bool Vertices(State& st, const MacroLine& line) {
  const net1* net = st.CurrentNetwork;
  const std::int32_t i = line.Int(1), j = line.Int(2);
  if (net && i >= 1 && i <= net->dimen && j >= 1 && j <= net->dimen) return true;
  ShowWarning(st, "Vertex number out of range!\n" + line.Where());
  return false;
}

void AddRows(MacroInterpreters& reg, const char* keyword, bool edge) {
  reg.Add('E', keyword, "#N1 i i", [edge](State& st, MacroLine& l) {
    if (!Vertices(st, l)) return false;
    // The edition with vertex data labels replayed lines.
    const std::string_view label =
        !st.VertexDataKept ? std::string_view() : (edge ? " Newline " : " Newline");
    return EditAddLine(st, *st.CurrentNetwork, l.Int(1), l.Int(2), edge, label);
  });
}

void DeleteRows(MacroInterpreters& reg, const char* keyword, bool edge) {
  reg.Add('E', keyword, "#N1 i i i sr", [edge](State& st, MacroLine& l) {
    if (!Vertices(st, l)) return false;
    EditDeleteLine(st, *st.CurrentNetwork, l.Int(1), l.Int(2), l.Int(3), edge, l.Real(4));
    return true;
  });
}

void ValueRows(MacroInterpreters& reg, const char* keyword, bool edge) {
  reg.Add('E', keyword, "#N1 i i i sr sr", [edge](State& st, MacroLine& l) {
    if (!Vertices(st, l)) return false;
    EditLineValue(st, *st.CurrentNetwork, l.Int(1), l.Int(2), l.Int(3), edge, l.Real(4),
                  l.Real(5));
    return true;
  });
}

void RelationRows(MacroInterpreters& reg, const char* keyword, bool edge) {
  reg.Add('E', keyword, "#N1 i i i sr sr", [edge](State& st, MacroLine& l) {
    if (!Vertices(st, l)) return false;
    const double r = l.Real(5);
    // The nearest integer; a number no relation can hold finds nothing.
    const std::int64_t relation =
        std::isfinite(r) && std::fabs(r) < 1e12 ? static_cast<std::int64_t>(std::nearbyint(r)) : -1;
    EditLineRelation(st, *st.CurrentNetwork, l.Int(1), l.Int(2), l.Int(3), edge, l.Real(4),
                     relation);
    return true;
  });
}

}  // namespace

void RegisterLineEditMacroLines(MacroInterpreters& reg) {
  AddRows(reg, "ADDE", true);
  AddRows(reg, "ADDA", false);
  DeleteRows(reg, "DELE", true);
  DeleteRows(reg, "DELA", false);
  ValueRows(reg, "CHVALE", true);
  ValueRows(reg, "CHVALA", false);
  RelationRows(reg, "CHRNUME", true);
  RelationRows(reg, "CHRNUMA", false);
}

}  // namespace vexal
