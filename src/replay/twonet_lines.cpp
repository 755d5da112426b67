// Replay of the lines of the Nets menu: union, intersection and difference
// of two networks, their product and the extension by a shrunk network.
// "N 7 INTERSECT 3 5 2 (40)": the first network, then the second (resolved
// with the second-network offset, and current when the worker runs).
#include "core/state.h"
#include "replay/interpreter.h"
#include "transform/multiply.h"
#include "transform/twonet.h"

namespace vexal {

void RegisterTwoNetMacroLines(MacroInterpreters& reg) {
  auto both = [](const MacroLine& l, net1*& first, net1*& second) {
    first = l.operands[0].network;
    second = l.operands[1].network;
    return first != nullptr && second != nullptr;
  };
  reg.Add('N', "FUSE", "N1 N2", [both](State& st, MacroLine& l) {
    net1 *a, *b;
    if (!both(l, a, b)) return false;
    UniteNetworksByLines(st, *a, *b);
    return true;
  });
  reg.Add('N', "ADDNET", "N1 N2", [both](State& st, MacroLine& l) {
    net1 *a, *b;
    if (!both(l, a, b)) return false;
    UniteNetworksByVertices(st, *a, *b);
    return true;
  });
  for (bool relations : {true, false}) {
    // The rule of the values: 1 Add, 2 Sub, 3 Mul, 4 Div, 5 Min, 6 Max, 7 1st, 8 2nd.
    reg.Add('N', relations ? "INTERSECT" : "CROSSINTERSECT", "N1 N2 i1..8",
            [both, relations](State& st, MacroLine& l) {
              net1 *a, *b;
              if (!both(l, a, b)) return false;
              IntersectNetworks(st, *a, *b, relations, l.Int(2));
              return true;
            });
    reg.Add('N', relations ? "DIFFERENCE" : "CROSSDIFFERENCE", "N1 N2",
            [both, relations](State& st, MacroLine& l) {
              net1 *a, *b;
              if (!both(l, a, b)) return false;
              DifferenceOfNetworks(st, *a, *b, relations);
              return true;
            });
  }
  reg.Add('N', "MULTIPLYNET", "N1 N2 i", [both](State& st, MacroLine& l) {
    net1 *a, *b;
    if (!both(l, a, b)) return false;
    return MultiplyNetworks(st, *a, *b, l.Int(2));
  });
  reg.Add('N', "ADDEXP", "N1 N2 C1", [both](State& st, MacroLine& l) {
    net1 *a, *b;
    if (!both(l, a, b)) return false;
    return ExtendNetworkByShrunk(st, *a, *b);
  });
}

}  // namespace vexal
