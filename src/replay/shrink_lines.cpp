// Replay of the lines of the shrinking of networks and of the coordinates a
// shrunk network gives back.
#include "core/state.h"
#include "replay/interpreter.h"
#include "replay/operands.h"
#include "transform/shrink.h"

namespace vexal {

namespace {

// Coordinates go from one network's vertex records to the other's: without
// them (the edition without vertex data) the line says so.
bool WithCoordinates(State& st, const net1* shrunk, const net1* full) {
  if (shrunk == nullptr || full == nullptr) return false;
  if (shrunk->HasVertexData() && full->HasVertexData()) return true;
  return Refused(st, "Network with vertex records needed!");
}

}  // namespace

void RegisterShrinkMacroLines(MacroInterpreters& reg) {
  // "N 4 SHR 1 2 [-10  0.500,0,1] (7)": the rule (a negative one a connection
  // type), the density only after the rule -10, the class not shrunk, and 1
  // when a partition is made (2 when not).
  reg.Add('N', "SHR", "N1 C1 si r@2=-10 si i1..2", [](State& st, MacroLine& l) {
    return ShrinkNetworkByPartition(st, l.Int(2), l.Int(4), l.Real(3), l.Int(5) == 1, true);
  });
  // "N 4 SHRH 1 2  [-10 0.500] (7)"
  reg.Add('N', "SHRH", "N1 H si r@2=-10", [](State& st, MacroLine& l) {
    return ShrinkNetworkByHierarchy(st, l.Int(2), l.Real(3));
  });
  // "N 6 SHRCOORC 4 1 2 0 (12)": the shrunk network, then the full one.
  reg.Add('N', "SHRCOORC", "N1 N2 C1 i", [](State& st, MacroLine& l) {
    net1* shrunk = l.operands[0].network;
    net1* full = l.operands[1].network;
    return WithCoordinates(st, shrunk, full) &&
           CoordinatesFromShrunkNetwork(st, *shrunk, *full, false, l.Int(3));
  });
  reg.Add('N', "SHRCOORH", "N1 N2 H", [](State& st, MacroLine& l) {
    net1* shrunk = l.operands[0].network;
    net1* full = l.operands[1].network;
    return WithCoordinates(st, shrunk, full) && CoordinatesFromShrunkNetwork(st, *shrunk, *full, true, 0);
  });
}

}  // namespace vexal
