// Replay of the lines of the components: strong, weak and periodic.
#include "analysis/components.h"
#include "analysis/periodic.h"
#include "core/state.h"
#include "replay/interpreter.h"
#include "replay/operands.h"

namespace vexal {

void RegisterComponentsMacroLines(MacroInterpreters& reg) {
  // "C 3 COMP 1 [1] [2] (120)": the minimum keeps its sign (a negative one
  // counts every component, as 1 does, and is logged as written).
  reg.Add('C', "COMP", "N1 i1..2 si", [](State& st, MacroLine& line) {
    int kind = 0;
    if (!ComponentKindOperand(st, line, 1, kind)) return false;
    ComponentPartition(st, st.CurrentPartition, kind, line.Int(2), true);
    return true;
  });
  // "C 3 COMPPER 1 [1] (120)": the minimum keeps its sign, as in COMP.
  reg.Add('C', "COMPPER", "N1 si", [](State& st, MacroLine& line) {
    ComputePeriodicComponents(st, line.Int(1));
    return true;
  });
}

}  // namespace vexal
