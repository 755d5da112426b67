// Replay of hierarchical clustering, the dissimilarities, the lines removed
// or directed by partition, and the partitions derived from a network.
#include <algorithm>
#include <string>
#include <string_view>

#include "clustering/clustering_tree.h"
#include "clustering/derived_partitions.h"
#include "clustering/dissimilarity.h"
#include "core/bracket.h"
#include "clustering/hierarchy_network.h"
#include "clustering/hierclust.h"
#include "clustering/lines_by_partition.h"
#include "clustering/petri.h"
#include "clustering/reduction.h"
#include "clustering/relconstraint.h"
#include "clustering/renumeration.h"
#include "clustering/symmetric_acyclic.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/text.h"
#include "replay/interpreter.h"
#include "replay/operands.h"

namespace vexal {

namespace {

// The file name of a HIERCL line (its "tail"): written in double quotes
// (older logs), else everything up to the line's closing " (<n>)", so that a
// name with blanks or one that begins with "/" reads back whole.
std::string DendrogramFileName(std::string_view tail) {
  std::size_t pos = 0;
  if (!tail.empty() && tail.front() == '"') return DecodeEntities(NextFileNameField(tail, pos));
  std::string_view rest = tail;
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r')) rest.remove_suffix(1);
  const std::size_t open = rest.rfind(" (");
  if (open != std::string_view::npos && rest.back() == ')' &&
      rest.find_first_not_of("0123456789", open + 2) == rest.size() - 1)
    rest = rest.substr(0, open);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  return DecodeEntities(rest);
}

// "H 2 HIERCL 1 1 0.63 0.63 -0.25 0.00 1 tree.eps (5)": the coefficients
// only for the method General (1), read with their signs; while a macro file
// is played each is offered for change.
bool ReplayHierarchicalClustering(State& st, MacroLine& line) {
  const int method = line.Int(1);
  LanceWilliams c;
  if (method == kGeneralMethod) {
    c = {line.Real(2), line.Real(3), line.Real(4), line.Real(5)};
    static const char* const kCaptions[] = {"Coefficient alpha1", "Coefficient alpha2",
                                            "Coefficient beta", "Coefficient gamma"};
    double* values[] = {&c.a1, &c.a2, &c.b, &c.g};
    if (st.PlayingMacroFile)
      for (int k = 0; k < 4; ++k)
        if (!InputRealInRange(st, kCaptions[k], *values[k], 0, 1)) return false;
  }
  const std::string file = DendrogramFileName(line.Text(7));
  if (file.empty() || file.front() == '(') {
    ShowWarning(st, "Dendrogram kind and file name expected: " + line.Where());
    return false;
  }
  return HierarchicalClustering(st, method, file, line.Int(6), c);
}

// The report block the menu item opens around its worker.
template <class Worker>
bool InBlock(State& st, const std::string& title, Worker worker) {
  BeginCommand(st, title);
  const bool made = worker();
  EndCommand(st);
  return made;
}

}  // namespace

void RegisterClusteringMacroLines(MacroInterpreters& reg) {
  // "H 2 PETRIH 1 3 [0] (7)": under Macro > Play the depth is offered for change.
  reg.Add('H', "PETRIH", "N1 C1 i", [](State& st, MacroLine& l) {
    std::int32_t depth = l.Int(2);
    if ((st.PlayingMacroFile && !InputInteger(st, "Maximum depth", "Input maximum depth (0-no limit)", depth)) ||
        !ExecutePetriNetComplete(st, depth)) {
      ShowWarning(st, "Network and appropriate partition (marking of places) needed!");
      return false;
    }
    return true;
  });
  // "N 3 INVRED 2 1  (9)": the reduced network and its tree.
  reg.Add('N', "INVRED", "N1 H", [](State& st, MacroLine&) {
    return InBlock(st, "Expanding Reduction", [&] { return ExpandReduction(st); });
  });
  // "N 2 RED 1 (5)"
  reg.Add('N', "RED", "N1", [](State& st, MacroLine&) {
    if (!CurrentNetworkHasVertexData(st)) return false;
    return InBlock(st, "Reducing - hierarchy", [&] { return ReduceToHierarchy(st); });
  });
  // "P 3 RENUM 1 2 [50] (20)", "P 3 RENUMW ...": over all lines.
  for (const bool weighted : {false, true})
    reg.Add('P', weighted ? "RENUMW" : "RENUM", "N1 P i", [weighted](State& st, MacroLine& l) {
      st.LineDirectionMode = ModeAll;
      return InBlock(st, "R-Enumeration", [&] { return REnumerationPermutation(st, l.Int(2), weighted); });
    });
  // "C 5 CRCTHRES 3 2 1.5000 (6)", "C 5 CRCNUM 3 2 (6)", "H 2 CRCHIER 3 2 9 (6)".
  reg.Add('C', "CRCTHRES", "C1 V sr", [](State& st, MacroLine& l) {
    return PartitionFromClusteringTreeByThreshold(st, l.Real(2));
  });
  reg.Add('C', "CRCNUM", "C1 i", [](State& st, MacroLine& l) {
    return PartitionFromClusteringTreeBySize(st, l.Int(1));
  });
  reg.Add('H', "CRCHIER", "C1 V i", [](State& st, MacroLine& l) {
    return HierarchyFromClusteringSubtree(st, l.Int(2));
  });
  // "C 3 RELCONSTRAINT 1 [2 3] (20)": method, strategy.
  reg.Add('C', "RELCONSTRAINT", "N1 i1..3 i1..3", [](State& st, MacroLine& l) {
    return CurrentNetworkHasLines(st) && RelationalConstraintClustering(st, l.Int(1), l.Int(2));
  });
  // "N 4 HIERNET 1 [1] (9)", "N 4 HIERNETUL 1 2 [1] (9)": with labels from
  // the network.
  reg.Add('N', "HIERNET", "H i0..1", [](State& st, MacroLine& l) {
    return HierarchyToNetwork(st, l.Int(1) == 1, nullptr);
  });
  reg.Add('N', "HIERNETUL", "H N1 i0..1", [](State& st, MacroLine& l) {
    return HierarchyToNetwork(st, l.Int(2) == 1, st.CurrentNetwork);
  });
  // "C 3 REFINE 1 2 [1] (20)": partition, network, direction.
  reg.Add('C', "REFINE", "C1 N1 i0..2", [](State& st, MacroLine& l) {
    if (!DirectionOperand(st, l, 2)) return false;
    return RefinePartition(st);
  });
  // "C 3 GREEDY 1 2 [2,1] (20)": network, partition, direction, depth; under
  // Macro > Play the depth is offered for change.
  reg.Add('C', "GREEDY", "N1 C1 i0..2 i", [](State& st, MacroLine& l) {
    if (!DirectionOperand(st, l, 2)) return false;
    std::int32_t depth = l.Int(3);
    if (st.PlayingMacroFile && !InputInteger(st, "Depth to go ", "", depth)) return false;
    return InBlock(st, "Greedy", [&] { return ExpandPartitionGreedy(st, depth); });
  });
  // "H 2 SYMACIKL 1 (20)"
  reg.Add('H', "SYMACIKL", "N1", [](State& st, MacroLine&) {
    if (!CurrentNetworkHasVertexData(st)) return false;
    if (SymmetricAcyclicDecomposition(st)) return true;
    ShowWarning(st, "There are no bidirected arcs or edges in Network.");
    return false;
  });
  // "C 3 PCLIQUES 1  [1, 0.50] (20)": direction, proportion (0 to 1); under
  // Macro > Play the proportion is offered for change.
  reg.Add('C', "PCLIQUES", "N1 i0..2 r0..1", [](State& st, MacroLine& l) {
    if (!DirectionOperand(st, l, 1)) return false;
    double p = l.Real(2);
    if (st.PlayingMacroFile && !InputReal(st, "Proportion of linkage with members of group ", "", p))
      return false;
    return InBlock(st, "Negopy", [&] { return PCliquesPartition(st, p); });
  });
  reg.Add('C', "BOWTIE", "N1", [](State& st, MacroLine&) {
    return InBlock(st, "Bow-tie partition", [&] { return BowTiePartition(st); });
  });
  reg.Add('C', "NAMEC", "N1", [](State& st, MacroLine&) {
    return CurrentNetworkHasVertexData(st) && PartitionByVertexLabels(st);
  });
  reg.Add('C', "SHAPEC", "N1", [](State& st, MacroLine&) {
    return CurrentNetworkHasVertexData(st) && PartitionByVertexShapes(st);
  });
  reg.Add('C', "TWOMODEC", "N1", [](State& st, MacroLine&) {
    if (st.CurrentNetwork->dimen2 == 0) {
      ShowWarning(st, "Selected network is not a 2-Mode network!");
      return false;
    }
    return PartitionByTwoModeSets(st);
  });
  reg.Add('H', "HIERCL", "N1 i1..6 sr@1=1 sr@1=1 sr@1=1 sr@1=1 i1..2 tail",
          ReplayHierarchicalClustering);
  // "N 3 DISS 1 2 [2 0 FALSE TRUE FALSE FALSE 1] (20)"
  reg.Add('N', "DISS", "N1 S i1..6 i0..2 b b b b i", [](State& st, MacroLine& l) {
    if (!DirectionOperand(st, l, 3)) return false;
    NeighbourhoodOptions o;
    o.undirected = l.Int(4) != 0;
    o.includeVertex = l.Int(5) != 0;
    o.reportMatrix = l.Int(6) != 0;
    o.normalize = l.Int(7) != 0;
    o.p = l.Int(8);
    return NeighbourhoodDissimilarities(st, l.Int(2), o);
  });
  // "N 2 DISSIMLINE 1 [2 0 FALSE FALSE 1 1] (20)"
  reg.Add('N', "DISSIMLINE", "N1 i1..6 i0..2 b b i i0..1", [](State& st, MacroLine& l) {
    if (!DirectionOperand(st, l, 2)) return false;
    NeighbourhoodOptions o;
    o.includeVertex = l.Int(3) != 0;
    o.normalize = l.Int(4) != 0;
    o.p = l.Int(5);
    return LineDissimilarities(st, l.Int(1), o, l.Int(6) != 0);
  });
  // "N 2 DISSVEC 1 3 [7,1] (20)"
  reg.Add('N', "DISSVEC", "N1 S i i0..1", [](State& st, MacroLine& l) {
    return VectorDissimilarities(st, l.Int(2), l.Int(3) != 0);
  });
  // "N 3 REMLINCLU 1 2 [1-3,6] 1 (20)"
  reg.Add('N', "REMLINCLU", "N1 C1 [list] i0..1", [](State& st, MacroLine& l) {
    return RemoveLinesInsideClusters(st, l.Text(2), l.Int(3) != 0);
  });
  // "N 3 REMBETWCLU 1 2 1 (20)"
  reg.Add('N', "REMBETWCLU", "N1 C1 i0..1", [](State& st, MacroLine& l) {
    return RemoveLinesBetweenClusters(st, l.Int(2) != 0);
  });
  // "N 3 REMBTW2CLUE 1 2 [1,2,1] (20)"
  for (const bool edges : {true, false})
    reg.Add('N', edges ? "REMBTW2CLUE" : "REMBTW2CLUA", "N1 C1 si si i0..1",
            [edges](State& st, MacroLine& l) {
      return RemoveLinesBetweenTwoClusters(st, edges, l.Int(2), l.Int(3), l.Int(4) != 0);
    });
  // "N 3 ETOAINC 1 2 1 DEL (20)": without the word the lines inside classes stay.
  for (const bool increasing : {true, false})
    reg.Add('N', increasing ? "ETOAINC" : "ETOADEC", "N1 C1 i0..1 =DEL?",
            [increasing](State& st, MacroLine& l) {
      const bool del = l.operands.size() > 3;
      return DirectLinesByPartition(st, increasing, del, l.Int(2) != 0);
    });
}

}  // namespace vexal
