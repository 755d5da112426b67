// The lines of projects: reading and writing a project file.
#include <string>

#include "core/state.h"
#include "files/project.h"
#include "replay/interpreter.h"

namespace vexal {

namespace {

void RegisterProjectFileLines(MacroInterpreters& reg) {
  // "N 9999 RDVXP "<file>"": the number field is no object.
  reg.Add('N', "RDVXP", "file", [](State& st, MacroLine& l) {
    if (l.FileAsked(0)) return OpenProjectDialog(st);
    return ReadProjectFile(st, l.Text(0));
  });
  reg.Add('N', "WRVXP", "file", [](State& st, MacroLine& l) {
    return WriteProjectFile(st, l.Text(0));
  });
}

}  // namespace

void RegisterProjectMacroLines(MacroInterpreters& reg) { RegisterProjectFileLines(reg); }

}  // namespace vexal
