// Replay of the lines of the random network generators. Outside Macro > Play
// a line makes its network at once with the values it carries (drawn anew:
// no seed is logged); a played macro asks the generator's questions, preset
// with them.
#include <string>

#include "core/dialogs.h"
#include "core/state.h"
#include "core/store.h"
#include "replay/interpreter.h"
#include "transform/petri.h"
#include "transform/random_networks.h"

namespace vexal {

void RegisterRandomMacroLines(MacroInterpreters& reg) {
  // "N 3 RNDNS  [1,3] (100)": 1 to 3 arcs from each of 100 vertices.
  for (const bool simple : {true, false})
    reg.Add('N', simple ? "RNDNS" : "RNDNF", "i i (dim:)", [simple](State& st, MacroLine& l) {
      OutDegreeRangeParams p;
      p.minimum = l.Int(0);
      p.maximum = l.Int(1);
      p.n = l.Int(2);
      p.simple = simple;
      return st.PlayingMacroFile ? RandomOutDegreeRangeNetworkDialog(st, p)
                                 : RandomOutDegreeRangeNetwork(st, p);
    });
  // "N 3 RNDNFS [500] (100)"; the size "N" stands for the current network's.
  // The count of arcs may pass 32 bits.
  for (const bool simple : {true, false})
    reg.Add('N', simple ? "RNDNFS" : "RNDNFF", "l (dim:N)", [simple](State& st, MacroLine& l) {
      ArcCountParams p;
      p.arcs = l.operands[0].count;
      p.simple = simple;
      if (l.Text(1) == "N") {
        p.n = st.CurrentNetwork != nullptr ? st.CurrentNetwork->dimen : 0;
        return RandomArcCountNetwork(st, p);
      }
      p.n = l.Int(1);
      return st.PlayingMacroFile ? RandomArcCountNetworkDialog(st, p) : RandomArcCountNetwork(st, p);
    });
  // "N 3 ERDREN  [1000, 3.000, 4, 300] (1000)": n, degree, kind, first subset.
  reg.Add('N', "ERDREN", "i r i i", [](State& st, MacroLine& l) {
    BernoulliParams p;
    p.n = l.Int(0);
    p.degree = l.Real(1);
    p.kind = l.Int(2);
    p.first = l.Int(3);
    return st.PlayingMacroFile ? RandomBernoulliNetworkDialog(st, p) : RandomBernoulliNetwork(st, p);
  });
  // "N 3 SMALLWORLD [100, 2, 0.100] (100)": n, neighbours, probability.
  reg.Add('N', "SMALLWORLD", "i i r", [](State& st, MacroLine& l) {
    SmallWorldParams p;
    p.n = l.Int(0);
    p.neighbours = l.Int(1);
    p.probability = l.Real(2);
    return RandomSmallWorldNetwork(st, p);
  });
  // "N 3 SCALEF  [1 1 100 999999999 10 4.00000 0.10000 0.50000 0.20000] (100)".
  reg.Add('N', "SCALEF", "i i i i i r r r r", [](State& st, MacroLine& l) {
    ScaleFreeParams p;
    p.type = l.Int(0);
    p.adding = l.Int(1);
    p.maxVertices = l.Int(2);
    p.maxLines = l.Int(3);
    p.initial = l.Int(4);
    p.degree = l.Real(5);
    p.initialProbability = l.Real(6);
    p.alpha = l.Real(7);
    p.beta = l.Real(8);
    return RandomScaleFreeNetwork(st, p);
  });
  // "N 3 RNDNP 1 1 TRUE (10)": output (1) or input (0) degrees, simple.
  reg.Add('N', "RNDNP", "C1 i0..1 b", [](State& st, MacroLine& l) {
    return RandomGivenDegreeNetwork(st, l.Int(1) != 0, l.Int(2) != 0);
  });
  reg.Add('N', "RNDNPUN", "C1", [](State& st, MacroLine&) { return RandomGivenDegreeUndirectedNetwork(st); });
  // The input-degree partition is taken before the second one is resolved.
  reg.Add('N', "RNDNPINOUT", "C1 C2", [](State& st, MacroLine& l) {
    return RandomGivenInOutDegreeNetwork(st, *l.operands[0].partition, *l.operands[1].partition);
  });
  // The writer lent the labels of a network only when it names one.
  reg.Add('N', "PART2MODE", "C1 i0..1", [](State& st, MacroLine& l) {
    return PartitionToTwoModeNetwork(st, l.Int(1) != 0, nullptr);
  });
  reg.Add('N', "PART2MODENET", "C1 N1 i0..1", [](State& st, MacroLine& l) {
    return PartitionToTwoModeNetwork(st, l.Int(2) != 0, l.operands[1].network);
  });
  // "N 3 EXTRNDS  [3,2,0.333,0.333] (1000)": m0, m, pA, pR and n.
  for (const bool simple : {true, false})
    reg.Add('N', simple ? "EXTRNDS" : "EXTRND", "i i r r (dim:)", [simple](State& st, MacroLine& l) {
      ExtendedModelParams p;
      p.minitial = l.Int(0);
      p.m = l.Int(1);
      p.addProbability = l.Real(2);
      p.rewireProbability = l.Real(3);
      p.n = l.Int(4);
      p.simple = simple;
      return RandomExtendedModelNetwork(st, p);
    });
  // "C 5 PETRI 3 4 (2)": network and initial marking.
  reg.Add('C', "PETRI", "N1 C1", [](State& st, MacroLine&) {
    if (ExecutePetriNetRandom(st)) return true;
    ShowWarning(st, "Network and compatible partition (marking of places) needed.");
    return false;
  });
}

}  // namespace vexal
