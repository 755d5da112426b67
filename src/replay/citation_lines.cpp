// Replay of the lines of the commands on acyclic networks: citation weights
// and the critical path method.
#include <string>

#include "analysis/citation.h"
#include "analysis/cpm.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "replay/interpreter.h"
#include "replay/operands.h"

namespace vexal {

namespace {

// The bracket of the commands on acyclic networks, as their menu items run it.
template <class Worker>
bool OnAcyclic(State& st, const std::string& title, Worker worker) {
  BeginCommand(st, title);
  const bool made = worker();
  if (!made) ShowWarning(st, "Network is not acyclic!");
  EndCommand(st);
  return made;
}

}  // namespace

void RegisterCitationMacroLines(MacroInterpreters& reg) {
  // "N 4 CPM 1 L D (3)": L with the line values, 1 without; S the critical
  // path only, D with the delays and the times.
  reg.Add('N', "CPM", "N1 =L|1 =S|D", [](State& st, MacroLine& line) {
    const std::string values = AsciiUpper(line.Text(1));
    const std::string scope = AsciiUpper(line.Text(2));
    return OnAcyclic(st, "Critical Path Method",
                     [&] { return ComputeCriticalPath(st, values == "L", scope == "S"); });
  });
  // "V 3 CITSPC 1 0 1 (6)": the normalization and whether to copy.
  const std::pair<const char*, int> methods[] = {{"SPC", kSPC}, {"SPLC", kSPLC}, {"SPNP", kSPNP}};
  for (const auto& [name, method] : methods) {
    const std::string title = std::string("Citation Weights: ") +
                              (method == kSPC    ? "Search Path Count (SPC)"
                               : method == kSPLC ? "Search Path Link Count (SPLC)"
                                                 : "Search Path Node Pair (SPNP)");
    const std::string codes = "N1 i0.." + std::to_string(kNormMax) + " i0..1";
    reg.Add('V', std::string("CIT") + name, codes, [method, title](State& st, MacroLine& line) {
      if (!CurrentNetworkHasLines(st)) return false;
      return OnAcyclic(st, title, [&] {
        return ComputeCitationWeights(st, method, line.Int(1), line.Int(2) != 0);
      });
    });
  }
}

}  // namespace vexal
