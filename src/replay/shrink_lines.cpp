// Replay of the lines of the shrinking of networks and of the coordinates a
// shrunk network gives back.
#include <string_view>

#include "core/state.h"
#include "core/text.h"
#include "replay/interpreter.h"
#include "replay/operands.h"
#include "transform/shrink.h"

namespace vexal {

namespace {

// The sign of a shrinking rule: a "-" anywhere on the line makes it a
// connection type.
int ShrinkRule(const MacroLine& l, std::int32_t read) {
  return l.text.find('-') != std::string_view::npos ? -read : read;
}

// Coordinates go from one network's vertex records to the other's: without
// them (the edition without vertex data) the line says so.
bool WithCoordinates(State& st, const net1* shrunk, const net1* full) {
  if (shrunk == nullptr || full == nullptr) return false;
  if (shrunk->HasVertexData() && full->HasVertexData()) return true;
  return Refused(st, "Network with vertex records needed!");
}

}  // namespace

void RegisterShrinkMacroLines(MacroInterpreters& reg) {
  // "N 4 SHR 1 2 [-10  0.500,0,1] (7)"
  reg.Add('N', "SHR", "N1 C1 i", [](State& st, MacroLine& l) {
    const int t = ShrinkRule(l, l.Int(2));
    double x = 0.0;
    if (t == -10 && !NextRealOperand(st, l, x, false)) return false;
    const std::int32_t d = StrToIntOrZero(NextToken(l.text, l.pos));
    const std::int32_t choice = StrToIntOrZero(NextToken(l.text, l.pos));
    ShrinkNetworkByPartition(st, t, d, x, choice == 1, true);
    return true;
  });
  // "N 4 SHRH 1 2  [-10 0.500] (7)"
  reg.Add('N', "SHRH", "N1 H i", [](State& st, MacroLine& l) {
    const int t = ShrinkRule(l, l.Int(2));
    double x = 0.0;
    if (t == -10 && !NextRealOperand(st, l, x, false)) return false;
    ShrinkNetworkByHierarchy(st, t, x);
    return true;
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
