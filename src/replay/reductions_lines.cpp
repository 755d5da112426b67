// Replay of the lines of the reductions, of the identification of vertices
// and of the layer partitions of genealogies.
#include <string>

#include "core/dialogs.h"
#include "core/objects.h"
#include "core/state.h"
#include "replay/interpreter.h"
#include "transform/genealogy.h"
#include "transform/reductions.h"

namespace vexal {

namespace {

// "[<mode 0..2>,<minimum>,<single>,<new>]" from operand `first` on.
bool ReplayDegreeReduction(State& st, const MacroLine& l, std::size_t first, bool clusterOnly) {
  st.LineDirectionMode = l.Int(first);
  return ReduceByDegree(st, l.Int(first + 1), l.Int(first + 2) == 0, l.Int(first + 3) != 0, clusterOnly);
}

}  // namespace

void RegisterReductionMacroLines(MacroInterpreters& reg) {
  // "N 5 REDB 3  (4)"
  reg.Add('N', "REDB", "N1", [](State& st, MacroLine&) { return ReduceSubdivisions(st); });
  // "N 5 FLOWRED 3  (2)"
  reg.Add('N', "FLOWRED", "N1", [](State& st, MacroLine&) { return ReduceFlowGraph(st); });
  // "N 5 MCCABE 3 2 (4)"
  reg.Add('N', "MCCABE", "N1 C1", [](State& st, MacroLine& l) {
    if (st.CurrentPartition->dimen != st.CurrentNetwork->dimen) {
      ShowWarning(st, l.Where() + ": Natwork and Partition of equal size needed!");
      return false;
    }
    return ReduceMcCabe(st);
  });
  // "N 2 DEGRED 1 [2,3,0,1] (10)"
  reg.Add('N', "DEGRED", "N1 i0..2 si i0..1 i0..1",
          [](State& st, MacroLine& l) { return ReplayDegreeReduction(st, l, 1, false); });
  // "N 2 DEGREDCLS 1 1 [2,3,0,1] (10)"
  reg.Add('N', "DEGREDCLS", "N1 S i0..2 si i0..1 i0..1",
          [](State& st, MacroLine& l) { return ReplayDegreeReduction(st, l, 2, true); });
  // "C 4 GENLAYER 2 (30)", by the option "GEDCOM - Pgraph " as the menu
  reg.Add('C', "GENLAYER", "N1", [](State& st, MacroLine&) { return GenealogyLayersByOption(st); });
  // "C 4 GENERATION 2 (30)"
  reg.Add('C', "GENERATION", "N1", [](State& st, MacroLine&) { return GenerationalLayers(st); });
  // "C 4 REFLAY 3 2 (30)"
  reg.Add('C', "REFLAY", "C1 N1", [](State& st, MacroLine& l) {
    if (st.CurrentPartition->dimen != st.CurrentNetwork->dimen) {
      ShowWarning(st, l.Where() + ": Cannot Refine Partition!");
      return false;
    }
    return RefineLayers(st);
  });
  // "N 2 IDENT 1 1 (3)"
  reg.Add('N', "IDENT", "N1 C1", [](State& st, MacroLine& l) {
    const std::int32_t n = st.CurrentNetwork->dimen;
    if (st.CurrentPartition->dimen != n) {
      ShowWarning(st, l.Where() + ": Dimensions of Network and Partition do not match!");
      return false;
    }
    std::int32_t bad = 0;
    const IdentifyProblem problem = CheckIdentifyClasses(*st.CurrentPartition, n, bad);
    if (problem != IdentifyProblem::None) {
      ShowWarning(st, IdentifyProblemText(problem, bad, n, true));
      return false;
    }
    IdentifyVertices(st);
    return true;
  });
}

}  // namespace vexal
