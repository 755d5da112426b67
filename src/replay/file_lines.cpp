// The lines of projects and of the edits of hierarchy nodes.
#include <string>

#include "core/state.h"
#include "core/text.h"
#include "files/project.h"
#include "objects/hierarchy.h"
#include "replay/interpreter.h"

namespace vexal {

namespace {

// The names of a node edit "[<first>,<second>]": the first runs from after
// the "[" to a ",", the second from there to the line's last "]", so names
// with blanks, minus signs and brackets ("100003 [2.00]") stay whole. The
// comma is the first after the "[" (CHNAME) or the last before the "]"
// (CHTYPE, whose second field is a number). False when the line has no
// "[", "," or "]".
bool BracketedNames(const MacroLine& l, std::string& first, std::string& second, bool lastComma) {
  std::size_t pos = l.pos;
  while (pos < l.text.size() && l.text[pos] == ' ') ++pos;
  if (pos >= l.text.size() || l.text[pos] != '[') return false;
  const std::size_t close = l.text.rfind(']');
  if (close == std::string_view::npos || close <= pos) return false;
  const std::size_t comma =
      lastComma ? l.text.rfind(',', close) : l.text.find(',', pos + 1);
  if (comma == std::string_view::npos || comma <= pos || comma > close) return false;
  first = std::string(l.text.substr(pos + 1, comma - pos - 1));
  second = std::string(l.text.substr(comma + 1, close - comma - 1));
  return true;
}

bool Incomplete(State& st, const MacroLine& l, const char* what) {
  st.platform.ShowMessage(std::string("Incomplete macro line (") + what + " missing): " +
                          l.Where());
  return false;
}

void RegisterNetworkFileLines(MacroInterpreters& reg) {
  // "N 9999 RDVXP "<file>"": the number field is no object.
  reg.Add('N', "RDVXP", "file", [](State& st, MacroLine& l) {
    if (l.FileAsked(0)) return OpenProjectDialog(st);
    return ReadProjectFile(st, l.Text(0));
  });
  reg.Add('N', "WRVXP", "file", [](State& st, MacroLine& l) {
    WriteProjectFile(st, l.Text(0));
    return true;  // the writer tells the user of its own failures
  });
}

void RegisterHierarchyEditLines(MacroInterpreters& reg) {
  // "H <h> CHTYPE [<name>,<type>] (<n>)"
  reg.Add('H', "CHTYPE", "#H", [](State& st, MacroLine& l) {
    std::string name, type;
    if (!BracketedNames(l, name, type, true)) return Incomplete(st, l, "[<name>,<type>]");
    return SetHierarchyNodeType(st, l.operands[0].hierarchy, name, StrToIntOrZero(type));
  });
  // "H <h> CHNAME [<old name>,<new name>] (<n>)"
  reg.Add('H', "CHNAME", "#H", [](State& st, MacroLine& l) {
    std::string from, to;
    if (!BracketedNames(l, from, to, false)) return Incomplete(st, l, "[<old name>,<new name>]");
    return RenameHierarchyNode(st, l.operands[0].hierarchy, from, to);
  });
}

}  // namespace

void RegisterFileMacroLines(MacroInterpreters& reg) {
  RegisterNetworkFileLines(reg);
  RegisterHierarchyEditLines(reg);
}

}  // namespace vexal
