// Replay of the lines of the degree and core partitions.
#include "analysis/degrees.h"
#include "core/state.h"
#include "replay/interpreter.h"
#include "replay/operands.h"

namespace vexal {

void RegisterDegreesMacroLines(MacroInterpreters& reg) {
  // "C 3 DEGC 1 [0] (34)"
  reg.Add('C', "DEGC", "N1 i0..2", [](State& st, MacroLine& line) {
    if (!DirectionOperand(st, line, 1)) return false;
    return DegreePartition(st, st.CurrentPartition, st.LineDirectionMode);
  });
  // "C 3 CORE 1 [2] (34)"
  reg.Add('C', "CORE", "N1 i0..2", [](State& st, MacroLine& line) {
    if (!DirectionOperand(st, line, 1)) return false;
    return CorePartition(st, st.CurrentPartition);
  });
}

}  // namespace vexal
