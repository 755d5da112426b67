// The one place where the command lines of every topic are registered.
// Engineers adding the lines of their commands: write
// `void Register<Topic>MacroLines(MacroInterpreters&)` in a file of your own in
// src/replay/, declare it below and add ONE call line to RegisterMacroLines
// (re-read this file right before editing: others add lines too).
#include "replay/interpreter.h"

namespace vexal {

void RegisterComponentsMacroLines(MacroInterpreters& reg);  // components_lines.cpp
void RegisterDegreesMacroLines(MacroInterpreters& reg);   // degrees_lines.cpp
void RegisterNumberingsMacroLines(MacroInterpreters& reg);  // numberings_lines.cpp
void RegisterCentralityMacroLines(MacroInterpreters& reg);  // centrality_lines.cpp
void RegisterInfoMacroLines(MacroInterpreters& reg);      // info_lines.cpp
void RegisterDrawingMacroLines(MacroInterpreters& reg);   // draw_lines.cpp
void RegisterLineEditMacroLines(MacroInterpreters& reg);  // lineeditor_lines.cpp
void RegisterExportMacroLines(MacroInterpreters& reg);    // export_lines.cpp
void RegisterTransformMacroLines(MacroInterpreters& reg); // transform_lines.cpp
void RegisterShrinkMacroLines(MacroInterpreters& reg);    // shrink_lines.cpp
void RegisterExtractMacroLines(MacroInterpreters& reg);   // extract_lines.cpp
void RegisterTwoNetMacroLines(MacroInterpreters& reg);    // twonet_lines.cpp
void RegisterPathMacroLines(MacroInterpreters& reg);      // paths_lines.cpp
void RegisterObjectOperationMacroLines(MacroInterpreters& reg);  // objects_lines.cpp
void RegisterCompositionsMacroLines(MacroInterpreters& reg);  // compositions_lines.cpp
void RegisterTimeMacroLines(MacroInterpreters& reg);      // time_lines.cpp
void RegisterExchangeMacroLines(MacroInterpreters& reg);  // exchange_lines.cpp
void RegisterProjectMacroLines(MacroInterpreters& reg);   // project_lines.cpp
void RegisterSceneMacroLines(MacroInterpreters& reg);     // export3d_lines.cpp
void RegisterIslandsMacroLines(MacroInterpreters& reg);   // islands_lines.cpp
void RegisterCitationMacroLines(MacroInterpreters& reg);  // citation_lines.cpp
void RegisterSeriationMacroLines(MacroInterpreters& reg); // seriation_lines.cpp
void RegisterFragmentsMacroLines(MacroInterpreters& reg); // fragments_lines.cpp
void RegisterVectorOpsMacroLines(MacroInterpreters& reg); // vectorops_lines.cpp
void RegisterCoresCohesionMacroLines(MacroInterpreters& reg);  // cohesion_lines.cpp
void RegisterBalanceMacroLines(MacroInterpreters& reg);   // balance_lines.cpp
void RegisterRolesMacroLines(MacroInterpreters& reg); // roles_lines.cpp
void RegisterReductionMacroLines(MacroInterpreters& reg); // reductions_lines.cpp
void RegisterRandomMacroLines(MacroInterpreters& reg);    // random_lines.cpp
void RegisterClusteringMacroLines(MacroInterpreters& reg); // clustering_lines.cpp
void RegisterRepeatMacroLines(MacroInterpreters& reg);    // repeat_lines.cpp

void RegisterMacroLines(MacroInterpreters& reg) {
  RegisterObjectMacroLines(reg);
  RegisterComponentsMacroLines(reg);
  RegisterDegreesMacroLines(reg);
  RegisterNumberingsMacroLines(reg);
  RegisterCentralityMacroLines(reg);
  RegisterInfoMacroLines(reg);
  RegisterDrawingMacroLines(reg);
  RegisterLineEditMacroLines(reg);
  RegisterExportMacroLines(reg);
  RegisterShrinkMacroLines(reg);
  RegisterExtractMacroLines(reg);
  RegisterTransformMacroLines(reg);
  RegisterTwoNetMacroLines(reg);
  RegisterPathMacroLines(reg);
  RegisterObjectOperationMacroLines(reg);
  RegisterCompositionsMacroLines(reg);
  RegisterTimeMacroLines(reg);
  RegisterExchangeMacroLines(reg);
  RegisterProjectMacroLines(reg);
  RegisterSceneMacroLines(reg);
  RegisterIslandsMacroLines(reg);
  RegisterCitationMacroLines(reg);
  RegisterSeriationMacroLines(reg);
  RegisterFragmentsMacroLines(reg);
  RegisterVectorOpsMacroLines(reg);
  RegisterCoresCohesionMacroLines(reg);
  RegisterBalanceMacroLines(reg);
  RegisterRolesMacroLines(reg);
  RegisterReductionMacroLines(reg);
  RegisterRandomMacroLines(reg);
  RegisterClusteringMacroLines(reg);
  RegisterRepeatMacroLines(reg);
}

}  // namespace vexal
