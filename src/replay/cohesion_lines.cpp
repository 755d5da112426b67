// Replay of the lines of the core and cohesion commands: generalized cores
// (PCORE), valued cores (VALCORES, VALCORET), 2-mode cores (CORE2M,
// CORE2MS), clustering coefficients (CLUSTCOEFF, CLUSTC2) and structural
// holes (STRHOLES). Each row checks what its menu item checks.
#include <cmath>
#include <string>

#include "analysis/cohesion.h"
#include "analysis/hubs.h"
#include "analysis/pcores.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/state.h"
#include "replay/interpreter.h"
#include "replay/operands.h"

namespace vexal {

namespace {

bool Fail(State& st, const std::string& message) {
  ShowWarning(st, message);
  return false;
}

bool TwoMode(State& st) {
  return st.CurrentNetwork->dimen2 > 0 || Fail(st, "Selected network is not a 2-Mode network!");
}

// The bracket of the valued core items around the worker.
bool ValuedCore(State& st, int mode, const std::string& kind, const ValuedCoreThresholds& th) {
  st.LineDirectionMode = mode;
  BeginCommand(st, "Valued Core Partition");
  const bool made = ValuedCorePartition(st, mode, AsciiUpper(kind) == "MAX", th);
  EndCommand(st);
  return made;
}

}  // namespace

void RegisterCoresCohesionMacroLines(MacroInterpreters& reg) {
  // "V 5 PCORE 1 3 (34)": the code of the vertex function.
  const std::string functions =
      "N1 i" + std::to_string(PCoreInDegree) + ".." + std::to_string(PCoreMaxInOutSum);
  reg.Add('V', "PCORE", functions, [](State& st, MacroLine& line) {
    return ComputeGeneralizedCores(st, line.Int(1));
  });

  // "C 3 VALCORES 1 0.000 1.000 sum [2] (6)": first threshold, step, sum
  // or max (as the worker logs it, in any letter case), direction.
  reg.Add('C', "VALCORES", "N1 sr sr =max|sum i0..2", [](State& st, MacroLine& line) {
    ValuedCoreThresholds th;
    th.first = line.Real(1);
    th.step = line.Real(2);
    if (!(th.step > 0)) return Fail(st, line.Where() + "\nThe step of a valued core must be above 0.");
    return DirectionOperand(st, line, 4) && ValuedCore(st, st.LineDirectionMode, line.Text(3), th);
  });
  // "C 3 VALCORET 1 2 max [0] (6)": thresholds from vector 2.
  reg.Add('C', "VALCORET", "N1 V =max|sum i0..2", [](State& st, MacroLine& line) {
    const vec* v = st.CurrentVector;
    if (!StrictlyIncreasing(v->p, v->dimen)) return Fail(st, "Thresholds in vector must be increasing numbers!");
    ValuedCoreThresholds th;
    th.vector = v;
    th.first = th.step = -1;
    return DirectionOperand(st, line, 3) && ValuedCore(st, st.LineDirectionMode, line.Text(2), th);
  });

  // "C 3 CORE2M 1 2 3 (7)" and "C 3 CORE2MS 1 1.50 2.00 (7)"
  reg.Add('C', "CORE2M", "N1 si si", [](State& st, MacroLine& line) {
    return TwoMode(st) && ComputeTwoModeCore(st, line.Int(1), line.Int(2));
  });
  reg.Add('C', "CORE2MS", "N1 sr sr", [](State& st, MacroLine& line) {
    return TwoMode(st) && ComputeTwoModeValuedCore(st, line.Real(1), line.Real(2));
  });

  // "N 1 CORE2MOVER 1 1 1 (7)": the network twice, the two start values.
  reg.Add('N', "CORE2MOVER", "N1 si si", [](State& st, MacroLine& line) {
    return TwoMode(st) && ReportTwoModeCores(st, line.Int(1), line.Int(2));
  });

  // "V 6 CORE2MBORDER 1 (5)": the number of table rows in brackets.
  reg.Add('V', "CORE2MBORDER", "N1", [](State& st, MacroLine&) {
    return TwoMode(st) && ComputeTwoModeCoreBorder(st);
  });

  // "C 3 HUBSAUTH 1 [10,10] (34)" and "C 3 IMPVERT 1 [5,5] (32)": the
  // numbers of hubs and authorities (rows and columns).
  reg.Add('C', "HUBSAUTH", "N1 si si", [](State& st, MacroLine& line) {
    return ComputeHubsAuthorities(st, line.Int(1), line.Int(2));
  });
  reg.Add('C', "IMPVERT", "N1 si si", [](State& st, MacroLine& line) {
    return ComputeImportantVertices(st, line.Int(1), line.Int(2));
  });

  // "P 3 NUMBCD 1 (34)"
  reg.Add('P', "NUMBCD", "N1", [](State& st, MacroLine&) {
    st.LineDirectionMode = ModeAll;
    BeginCommand(st, "Computing Permutation: Core+Degree");
    const bool made = CoreDegreeNumbering(st);
    EndCommand(st);
    return made;
  });

  // "V 4 CLUSTCOEFF 1 (34)" and "V 4 CLUSTC2 1 (34)"
  reg.Add('V', "CLUSTCOEFF", "N1",
          [](State& st, MacroLine&) { return ComputeClusteringCoefficients(st, false); });
  reg.Add('V', "CLUSTC2", "N1",
          [](State& st, MacroLine&) { return ComputeClusteringCoefficients(st, true); });

  // "V 1 STRHOLES 1 (34)"
  reg.Add('V', "STRHOLES", "N1", [](State& st, MacroLine&) { return StructuralHoles(st); });
}

}  // namespace vexal
