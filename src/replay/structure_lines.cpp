// Replay of the lines of periodic components, the line values and relations
// reports, citation weights, the critical path, islands, tours, seriation and
// clumping, fragments, and the vectors computed over networks.
#include "analysis/linevalues.h"
#include "analysis/periodic.h"
#include "core/state.h"
#include "replay/interpreter.h"

namespace vexal {

void RegisterVectorOpsMacroLines(MacroInterpreters& reg);  // vectorops_lines.cpp

void RegisterStructureMacroLines(MacroInterpreters& reg) {
  // "C 3 COMPPER 1 [1] (120)"
  reg.Add('C', "COMPPER", "N1 i", [](State& st, MacroLine& line) {
    ComputePeriodicComponents(st, line.Int(1));
    return true;
  });
  // "N 1 INFOLINES 1 1.5 3": the dividing values are the rest of the line.
  reg.Add('N', "INFOLINES", "N1 rest", [](State& st, MacroLine& line) {
    st.CurrentLine = line.Text(1);
    int flag = 1;
    ReportLineValues(st, kReportLineValues, flag);
    return true;
  });
  // "N 2 RECODEN 1 1 \"1.5 3\" (4)": reports and recodes without asking.
  reg.Add('N', "RECODEN", "N1 i w", [](State& st, MacroLine& line) {
    st.CurrentLine = line.Text(2);
    int flag = line.Int(1);
    return ReportLineValues(st, kRecodeLineValues, flag);
  });
  // "N 1 INFOMULNET 1 (4)"
  reg.Add('N', "INFOMULNET", "N1", [](State& st, MacroLine&) {
    ReportRelations(st);
    return true;
  });
  RegisterVectorOpsMacroLines(reg);
}

}  // namespace vexal
