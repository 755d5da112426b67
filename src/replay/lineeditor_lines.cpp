// The E lines of the line editor: ADDE, ADDA, DELE, DELA, CHVALE, CHVALA,
// CHRNUME, CHRNUMA. They change the network as the editor does and write
// their own line, whether or not a matching line was found (a line that
// finds nothing changes nothing and does not fail the macro):
//
//   E <net> ADDE [<i>,<j>] (<n>)
//   E <net> DELE [<i>,<j>,<relation>,<value with 4 decimals>] (<n>)
//   E <net> CHVALE [<i>,<j>,<relation> <old value> <new value>] (<n>)
//   E <net> CHRNUME [<i>,<j>,<relation> <value> <new relation>] (<n>)
//
// the values of the last two as they were read, <net> the network's number
// in this run.
#include <cmath>

#include "core/dialogs.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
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

// "E <net> <KEYWORD> [<fields>] (<n>)"
void LogEdit(State& st, const MacroLine& l, const std::string& fields) {
  const net1& net = *st.CurrentNetwork;
  LogLine(st, "E " + std::to_string(net.oznaka_tabele) + " " + l.keyword + " [" + fields + "] (" +
                  std::to_string(net.dimen) + ")");
}

std::string Ends(const MacroLine& l) {
  return std::to_string(l.Int(1)) + "," + std::to_string(l.Int(2));
}

void AddRows(MacroInterpreters& reg, const char* keyword, bool edge) {
  reg.Add('E', keyword, "#N1 i i", [edge](State& st, MacroLine& l) {
    if (!Vertices(st, l)) return false;
    // The edition with vertex data labels replayed lines.
    const std::string_view label =
        !st.VertexDataKept ? std::string_view() : (edge ? " Newline " : " Newline");
    AddLine(*st.CurrentNetwork, l.Int(1), l.Int(2), 1, 1, 1.0, edge, label, NilLine);
    LogEdit(st, l, Ends(l));
    return true;
  });
}

void DeleteRows(MacroInterpreters& reg, const char* keyword, bool edge) {
  reg.Add('E', keyword, "#N1 i i i srv", [edge](State& st, MacroLine& l) {
    if (!Vertices(st, l)) return false;
    DeleteLine(*st.CurrentNetwork, l.Int(1), l.Int(2), l.Int(3), edge, l.Real(4));
    LogEdit(st, l, Ends(l) + "," + std::to_string(l.Int(3)) + "," + LoggedReal(l.Real(4), 4));
    return true;
  });
}

// The old value finds the line, whatever value it holds; the new one is
// finite, as the editor takes it.
void ValueRows(MacroInterpreters& reg, const char* keyword, bool edge) {
  reg.Add('E', keyword, "#N1 i i i srv sr", [edge](State& st, MacroLine& l) {
    if (!Vertices(st, l)) return false;
    SetLineValue(*st.CurrentNetwork, l.Int(1), l.Int(2), edge, l.Int(3), l.Real(4), l.Real(5));
    LogEdit(st, l, Ends(l) + "," + std::to_string(l.Int(3)) + " " + l.Text(4) + " " + l.Text(5));
    return true;
  });
}

void RelationRows(MacroInterpreters& reg, const char* keyword, bool edge) {
  reg.Add('E', keyword, "#N1 i i i srv sr", [edge](State& st, MacroLine& l) {
    if (!Vertices(st, l)) return false;
    // The nearest integer; the store keeps 16-bit relation numbers, so a
    // number outside them would wrap into another relation: refused, as the
    // editor refuses it.
    const double relation = std::nearbyint(l.Real(5));
    if (relation < 0 || relation > static_cast<double>(kMaxRelationNumber)) {
      ShowWarning(st, "Relation number must be between 0 and " + std::to_string(kMaxRelationNumber) +
                          "!\n" + l.Where());
      return false;
    }
    SetLineRelation(*st.CurrentNetwork, l.Int(1), l.Int(2), edge, l.Int(3), static_cast<int>(relation),
                    l.Real(4));
    LogEdit(st, l, Ends(l) + "," + std::to_string(l.Int(3)) + " " + l.Text(4) + " " + l.Text(5));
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
