// Replay of the lines of periodic components, the line values and relations
// reports, citation weights, the critical path, islands, tours, seriation and
// clumping, fragments, and the vectors computed over networks.
#include <string>

#include "analysis/citation.h"
#include "analysis/cpm.h"
#include "analysis/fragments.h"
#include "analysis/islands.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "analysis/linevalues.h"
#include "analysis/periodic.h"
#include "analysis/seriation.h"
#include "analysis/tsp.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/permutation_ops.h"
#include "replay/interpreter.h"

namespace vexal {

void RegisterVectorOpsMacroLines(MacroInterpreters& reg);  // vectorops_lines.cpp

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

void RegisterStructureMacroLines(MacroInterpreters& reg) {
  // "C 3 COMPPER 1 [1] (120)": the minimum keeps its sign, as in COMP.
  reg.Add('C', "COMPPER", "N1 si", [](State& st, MacroLine& line) {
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
  // "C 3 ISLANDSLW2 1 [2,4,2] (6)" and "C 3 ISLANDSVW1 1 1 [1,3] (6)": every
  // keyword that begins with ISLANDSLW or ISLANDSVW; the tenth character 1
  // asks for simple islands, anything else (2 as written, 0, or none) for
  // general ones. The third number of a line-weight line says what becomes
  // of the network (its low 8 bits count).
  const auto simpleIslands = [](const MacroLine& line) {
    return line.keyword.size() > 9 && line.keyword[9] == '1';
  };
  reg.AddPrefix('C', "ISLANDSLW", "N1 i i i", [simpleIslands](State& st, MacroLine& line) {
    const int mode = line.Int(3) & 0xff;
    if (mode > kIslandsNoNetwork) {
      st.platform.ShowMessage(
          "The network of islands must be 0 (in place), 1 (new network) or 2 (none): " +
          line.Where());
      return false;
    }
    return LineWeightIslands(st, line.Int(1), line.Int(2), simpleIslands(line), mode) >= 0;
  });
  reg.AddPrefix('C', "ISLANDSVW", "N1 V i i", [simpleIslands](State& st, MacroLine& line) {
    return VertexWeightIslands(st, line.Int(2), line.Int(3), simpleIslands(line)) >= 0;
  });
  // "N 4 CPM 1 L D (3)": L with the line values, 1 without; S the critical
  // path only, D with the delays and the times.
  reg.Add('N', "CPM", "N1 t t", [](State& st, MacroLine& line) {
    const std::string& values = line.Text(1);
    const std::string& scope = line.Text(2);
    if ((values != "L" && values != "1") || (scope != "S" && scope != "D")) return false;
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
    reg.Add('V', std::string("CIT") + name, "N1 i i", [method, title](State& st, MacroLine& line) {
      if (st.CurrentNetwork->LineCount() == 0 || line.Int(1) > kNormMax) return false;
      return OnAcyclic(st, title, [&] {
        return ComputeCitationWeights(st, method, line.Int(1), line.Int(2) != 0);
      });
    });
  }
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
  // "P 3 TSP 1 1 [1,10000,0,10000,0] (6)": repetitions, diagonal value,
  // additional vertices, their line value, the value put for 0.
  reg.Add('P', "TSP", "N1 P si si si si si", [](State& st, MacroLine& line) {
    TspOptions o;
    o.repetitions = line.Int(2);
    o.diagonal = line.Int(3);
    o.additional = line.Int(4);
    o.lineValue = line.Int(5);
    o.zeroValue = line.Int(6);
    return ComputeTravellingSalesmanTour(st, o);
  });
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
  RegisterVectorOpsMacroLines(reg);
}

}  // namespace vexal
