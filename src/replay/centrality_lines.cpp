// Replay of the lines of the closeness and betweenness centralities.
#include "analysis/centrality.h"
#include "core/state.h"
#include "replay/interpreter.h"
#include "replay/operands.h"

namespace vexal {

void RegisterCentralityMacroLines(MacroInterpreters& reg) {
  // "V 1 BETWEEN 1 (34)"
  reg.Add('V', "BETWEEN", "N1", [](State& st, MacroLine&) {
    return ComputeBetweennessCentrality(st);
  });
  // "V 1 CLOSE 1 [2] (34)"
  reg.Add('V', "CLOSE", "N1 i0..2", [](State& st, MacroLine& line) {
    if (!DirectionOperand(st, line, 1)) return false;
    return ComputeClosenessCentrality(st, st.LineDirectionMode);
  });
}

}  // namespace vexal
