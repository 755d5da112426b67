// Replay of the lines of the islands of line and vertex weights.
#include <string>

#include "analysis/islands.h"
#include "core/state.h"
#include "replay/interpreter.h"

namespace vexal {

void RegisterIslandsMacroLines(MacroInterpreters& reg) {
  // "C 3 ISLANDSLW2 1 [2,4,2] (6)" and "C 3 ISLANDSVW1 1 1 [1,3] (6)": every
  // keyword that begins with ISLANDSLW or ISLANDSVW; the tenth character 1
  // asks for simple islands, anything else (2 as written, 0, or none) for
  // general ones. The third number of a line-weight line says what becomes
  // of the network: 0 in place, 1 a new network, 2 none.
  const auto simpleIslands = [](const MacroLine& line) {
    return line.keyword.size() > 9 && line.keyword[9] == '1';
  };
  const std::string lineWeights = "N1 i i i0.." + std::to_string(kIslandsNoNetwork);
  reg.AddPrefix('C', "ISLANDSLW", lineWeights, [simpleIslands](State& st, MacroLine& line) {
    return LineWeightIslands(st, line.Int(1), line.Int(2), simpleIslands(line), line.Int(3)) >= 0;
  });
  reg.AddPrefix('C', "ISLANDSVW", "N1 V i i", [simpleIslands](State& st, MacroLine& line) {
    return VertexWeightIslands(st, line.Int(2), line.Int(3), simpleIslands(line)) >= 0;
  });
}

}  // namespace vexal
