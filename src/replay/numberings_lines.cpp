// Replay of the lines of the depth partition and the numberings (depth and
// breadth first, Reverse Cuthill-McKee).
#include <string>

#include "analysis/numberings.h"
#include "core/state.h"
#include "core/store.h"
#include "replay/interpreter.h"

namespace vexal {

void RegisterNumberingsMacroLines(MacroInterpreters& reg) {
  // "C 3 DEP 1 (34)"
  reg.Add('C', "DEP", "N1", [](State& st, MacroLine&) {
    if (DepthPartition(st, st.CurrentPartition) < 1) {
      st.platform.ShowMessage("Depth partition not possible!");
      return false;
    }
    return true;
  });
  // "P 2 NUMB 1 [2 2] (34)"
  reg.Add('P', "NUMB", "N1 i1..2 i0..2", [](State& st, MacroLine& line) {
    return ComputeSearchNumbering(st, line.Int(1), line.Int(2));
  });
  // "P 2 RCM 1 0 (34)"
  reg.Add('P', "RCM", "N1 i", [](State& st, MacroLine& line) {
    const std::int32_t n = st.CurrentNetwork->dimen;
    if (line.Int(1) > n) {
      st.platform.ShowMessage("The starting vertex must be 0 (random) or a vertex of 1.." +
                              std::to_string(n) + ": " + line.Where());
      return false;
    }
    return ComputeRcmNumbering(st, line.Int(1));
  });
}

}  // namespace vexal
