// Replay of the lines of the orderings: seriation, clumping and the
// travelling salesman.
#include <string>

#include "analysis/seriation.h"
#include "analysis/tsp.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "objects/permutation_ops.h"
#include "replay/interpreter.h"

namespace vexal {

void RegisterSeriationMacroLines(MacroInterpreters& reg) {
  // "P 3 SERIAT2M 2 1 [10000] (7)" / "P 3 CLUMPING1M 1 1 (6)": the network,
  // the starting permutation and (seriation) the largest number of passes.
  // The objects are checked as the menu items check them, with their
  // messages; a largest number below 1, which the item asks again, is refused.
  for (const bool twoMode : {false, true}) {
    const std::string title = twoMode ? "2-Mode " : "1-Mode ";
    auto ready = [twoMode](State& st) {
      const net1* net = st.CurrentNetwork;
      const clu1* start = st.CurrentPermutation;
      if (net == nullptr || start == nullptr || start->dimen != net->dimen) {
        ShowWarning(st, twoMode ? "2-Mode Network and initial Permutation needed!"
                                : "Network and initial Permutation needed!");
        return false;
      }
      return ProperPermutation(st, *start);
    };
    auto ordering = [title](State& st, const std::string& what, auto worker) {
      BeginCommand(st, title + what);
      const bool made = worker();
      if (!made) ShowWarning(st, "Selected network is not a 2-Mode network!");
      EndCommand(st);
      return made;
    };
    reg.Add('P', twoMode ? "SERIAT2M" : "SERIAT1M", "N1 P si",
            [twoMode, ready, ordering](State& st, MacroLine& line) {
              if (!ready(st)) return false;
              const std::int32_t passes = line.Int(2);
              if (passes < 1) {
                ShowWarning(st, "Maximum number of repetitions must be at least 1: " + line.Where());
                return false;
              }
              return ordering(st, "Seriation", [&] {
                return twoMode ? SeriationTwoMode(st, passes) : SeriationOneMode(st, passes);
              });
            });
    reg.Add('P', twoMode ? "CLUMPING2M" : "CLUMPING1M", "N1 P",
            [twoMode, ready, ordering](State& st, MacroLine&) {
              return ready(st) && ordering(st, "Clumping", [&] {
                       return twoMode ? ClumpingTwoMode(st) : ClumpingOneMode(st);
                     });
            });
  }
  // "P 3 TSP 1 1 [1,10000,0,10000,0] (6)": repetitions (at least one),
  // diagonal value, additional vertices, their line value, the value put for 0.
  reg.Add('P', "TSP", "N1 P i1..2147483647 si si si si", [](State& st, MacroLine& line) {
    TspOptions o;
    o.repetitions = line.Int(2);
    o.diagonal = line.Int(3);
    o.additional = line.Int(4);
    o.lineValue = line.Int(5);
    o.zeroValue = line.Int(6);
    return ComputeTravellingSalesmanTour(st, o);
  });
}

}  // namespace vexal
