// Replay of the lines of the fragments found in a second network.
#include <string>

#include "analysis/fragments.h"
#include "core/state.h"
#include "replay/interpreter.h"

namespace vexal {

void RegisterFragmentsMacroLines(MacroInterpreters& reg) {
  // "C 4 FRAGNSNL  1 2 FALSE FALSE TRUE TRUE FALSE FALSE 1 FALSE TRUE (6)":
  // NS induced, S not; L with the two partitions of the labels; then the
  // flags of values, cluster, extraction, same vertices, all vertices kept,
  // repeated vertices, (1,) relation numbers and hierarchy.
  for (const bool induced : {true, false})
    for (const bool labeled : {true, false}) {
      const std::string keyword = std::string("FRAG") + (induced ? "NS" : "S") + (labeled ? "L" : "NL");
      const char* codes = labeled ? "N1 N2 C1 C2 b b b b b b i b b" : "N1 N2 b b b b b b i b b";
      reg.Add('C', keyword, codes, [induced, labeled](State& st, MacroLine& line) {
        const std::size_t f = labeled ? 4 : 2;
        FragmentOptions o;
        o.induced = induced;
        o.labeled = labeled;
        o.values = line.Int(f) != 0;
        o.clusterOnly = line.Int(f + 1) != 0;
        o.extract = line.Int(f + 2) != 0;
        o.sameOnce = line.Int(f + 3) != 0;
        o.retain = line.Int(f + 4) != 0;
        o.repeat = line.Int(f + 5) != 0;
        o.relations = line.Int(f + 7) != 0;
        o.hierarchy = line.Int(f + 8) != 0;
        net1* F = line.operands[0].network;
        st.CurrentNetwork = F;
        return FindFragments(st, F, line.operands[1].network,
                             labeled ? line.operands[2].partition : nullptr,
                             labeled ? line.operands[3].partition : nullptr, o);
      });
    }
}

}  // namespace vexal
