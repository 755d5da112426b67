// Replay of the colourings, the neighbour colour counts, the leader
// partition, the triadic census and brokerage roles, the bicomponents and the
// ring counts. Each row checks the sizes its menu item checks, so that a line
// naming objects of other sizes fails with the item's message.
#include <string>

#include "analysis/bicomponents.h"
#include "analysis/colouring.h"
#include "analysis/rings.h"
#include "analysis/triads.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/store.h"
#include "replay/interpreter.h"
#include "replay/operands.h"

namespace vexal {

namespace {

bool Fits(const State& st, const clu1* c) {
  return st.CurrentNetwork != nullptr && c != nullptr && c->dimen == st.CurrentNetwork->dimen;
}

bool Refuse(State& st, const std::string& text) {
  ShowWarning(st, text);
  return false;
}

}  // namespace

void RegisterRolesMacroLines(MacroInterpreters& reg) {
  // "N 2 BIC 1 [3] (6)": a new network 2 from network 1; "N 1 BIC 1 [3]" in place.
  reg.Add('N', "BIC", "N1 i", [](State& st, MacroLine& line) {
    return ComputeBiconnectedComponents(st, st.CurrentHierarchy, true, true, line.Int(1),
                                        line.NewObject(0)) >= 0;
  });
  // "N 2 RINGS3 1 [5,1] (6)": kind (1 to 5; of 4-rings 1 to 7) and the copy
  // flag; likewise RINGS4.
  reg.Add('N', "RINGS3", "N1 i1..5 i0..1", [](State& st, MacroLine& line) {
    return CountThreeRings(st, line.Int(1), line.Int(2) != 0);
  });
  reg.Add('N', "RINGS4", "N1 i1..7 i0..1", [](State& st, MacroLine& line) {
    return CountFourRings(st, line.Int(1), line.Int(2) != 0);
  });
  // "N 1 TRIADS 1 1 (6)": 1 with models, 2 without.
  reg.Add('N', "TRIADS", "N1 i1..2", [](State& st, MacroLine& line) {
    return ComputeTriadsOrBrokerage(st, false, false, line.Int(1) == 1);
  });
  // "C 8 BROKERAGE 1 1 (6)": network, groups.
  reg.Add('C', "BROKERAGE", "N1 C1", [](State& st, MacroLine&) {
    if (!Fits(st, st.CurrentPartition))
      return Refuse(st, "Network and Partition of equal size needed!");
    return ComputeTriadsOrBrokerage(st, true, true, true);
  });
  // "C 3 COLORN 1 1 (6)"
  reg.Add('C', "COLORN", "N1 P", [](State& st, MacroLine&) {
    if (!Fits(st, st.CurrentPermutation))
      return Refuse(st, "Network and Permutation of equal size needed!");
    BeginCommand(st, "Coloring network");
    const bool made = GreedyColoring(st);
    EndCommand(st);
    return made;
  });
  // "C 3 COLORE 1 1 2 (6)": network, permutation, the partition completed.
  reg.Add('C', "COLORE", "N1 P C1", [](State& st, MacroLine&) {
    if (!Fits(st, st.CurrentPermutation) || !Fits(st, st.CurrentPartition))
      return Refuse(st, "Network, Partition and Permutation of equal size needed!");
    BeginCommand(st, "Completing coloring using existing partition");
    const bool made = CompleteColoring(st);
    EndCommand(st);
    return made;
  });
  // "C 5 DEGCOL 1 1 1 [2] (6)": network, colours, cluster of colour numbers, mode.
  reg.Add('C', "DEGCOL", "N1 C1 S i0..2", [](State& st, MacroLine& line) {
    if (!Fits(st, st.CurrentPartition))
      return Refuse(st, "Network and Partition must be of equal size!");
    if (!DirectionOperand(st, line, 3)) return false;
    return CountNeighboursOfEachColor(st, st.LineDirectionMode);
  });
  // "C 3 LEADERC 1 1 (6)": starting partition, network.
  reg.Add('C', "LEADERC", "C1 N1", [](State& st, MacroLine&) {
    if (!Fits(st, st.CurrentPartition))
      return Refuse(st, "Network and Partition of equal size needed!");
    return CurrentNetworkHasVertexData(st) && LeaderPartition(st);
  });
}

}  // namespace vexal
