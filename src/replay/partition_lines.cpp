// The C lines of the partition commands: new partitions from nothing, from
// a cluster, a hierarchy, a vector or a permutation; class sizes and the
// comparison of two partitions; the operations on one, two or three
// partitions, with a permutation or a cluster; and the vertices of selected
// classes written as a network.
#include <string>

#include "core/dialogs.h"
#include "core/objects.h"
#include "core/state.h"
#include "objects/clusters.h"
#include "objects/conversions.h"
#include "objects/hierarchy.h"
#include "objects/partition_compare.h"
#include "objects/partition_ops.h"
#include "objects/permutation_ops.h"
#include "replay/interpreter.h"
#include "replay/operands.h"

namespace vexal {

namespace {

constexpr const char* kSameDimensions = "Partitions must be of same dimensions!";

const clu1* P(const MacroLine& l, std::size_t k) { return l.operands[k].partition; }

// Rows of two partitions (first, second) whose worker makes the new one.
using TwoPartitions = clu1* (*)(State&, const clu1*, const clu1*);

void AddTwoPartitionRow(MacroInterpreters& reg, const char* keyword, TwoPartitions worker,
                        bool dimensionTest) {
  reg.Add('C', keyword, "C1 C2", [worker, dimensionTest](State& st, MacroLine& l) {
    if (dimensionTest && !SameDimensions(st, P(l, 0)->dimen, P(l, 1)->dimen, kSameDimensions))
      return false;
    worker(st, P(l, 0), P(l, 1));
    return true;
  });
}

void RegisterNewPartitionLines(MacroInterpreters& reg) {
  // "C <new> CONSTANTC <class> (<n>)"
  reg.Add('C', "CONSTANTC", "si t", [](State& st, MacroLine& l) {
    std::int32_t n = 0;
    if (!DimensionOperand(st, l.Text(1), "Dimension of constant partition", n)) return false;
    CreateConstantPartition(st, n, l.Int(0));
    return true;
  });
  // "C <new> RANDOMC <clusters> (<n>)"
  reg.Add('C', "RANDOMC", "i i", [](State& st, MacroLine& l) {
    std::int32_t k = l.Int(0), n = l.Int(1);
    if (!PlayInteger(st, "Number of clusters", "", k) ||
        !PlayInteger(st, "Dimension of random partition", "", n))
      return false;
    CreateRandomPartition(st, n, k);
    return true;
  });
  // "C <new> RANDOMC2M <rows> <columns> <row clusters> <column clusters> (<n>)"
  reg.Add('C', "RANDOMC2M", "i i i i", [](State& st, MacroLine& l) {
    std::int32_t r = l.Int(0), c = l.Int(1), rc = l.Int(2), cc = l.Int(3);
    if (!PlayInteger(st, "Number of Rows", "Input number of vertices in the first mode", r) ||
        !PlayInteger(st, "Number of Cols", "Input number of vertices in the second mode", c) ||
        !PlayInteger(st, "Number of Row clusters", "", rc) ||
        !PlayInteger(st, "Number of Col clusters", "", cc))
      return false;
    CreateRandomTwoModePartition(st, r, c, rc, cc);
    return true;
  });
  // "C <new> MPAR <cluster> (<n>)"
  reg.Add('C', "MPAR", "S i", [](State& st, MacroLine& l) {
    std::int32_t n = l.Int(1);
    if (!PlayInteger(st, "Dimension of partition", "", n)) return false;
    PartitionFromCluster(st, n);
    return true;
  });
  reg.Add('C', "HIEPAR", "H", [](State& st, MacroLine&) {
    PartitionFromHierarchy(st);
    return true;
  });
  // "C <new> MAKEVECPAR <vector> [<thresholds>] (<n>)": the text between the
  // brackets, without them.
  reg.Add('C', "MAKEVECPAR", "V [list]", [](State& st, MacroLine& l) {
    const std::string& list = l.Text(1);
    const std::size_t open = list.find('[');
    const std::string text =
        open == std::string::npos ? list.substr(0, list.size() - 1)
                                  : list.substr(open + 1, list.size() - open - 2);
    PartitionFromVectorByThresholds(st, text);
    return true;
  });
  // "C <new> MAKEVECPARSTEP <vector> [<first>,<step>] (<n>)"
  reg.Add('C', "MAKEVECPARSTEP", "V sr sr", [](State& st, MacroLine& l) {
    PartitionFromVectorByStep(st, l.Real(2), l.Real(1));
    return true;
  });
  reg.Add('C', "MAKETRUNCPAR", "V", [](State& st, MacroLine&) {
    PartitionFromVectorByTruncation(st);
    return true;
  });
  // "C <new> MAKEPERMPAR <permutation> [<clusters>] (<n>)"
  reg.Add('C', "MAKEPERMPAR", "P i", [](State& st, MacroLine& l) {
    std::int32_t k = l.Int(1);
    if (!PlayInteger(st, "Number of clusters",
                     "between 1 and " + std::to_string(P(l, 0)->dimen), k))
      return false;
    PartitionFromPermutation(st, P(l, 0), k);
    return true;
  });
  // "C <new> INFPARVEC <partition> <vector> (<k>)", "C <new> INFPAR <partition> (<k>)"
  reg.Add('C', "INFPARVEC", "C1 V", [](State& st, MacroLine&) {
    ClusterSizesAndExtremes(st);
    return true;
  });
  reg.Add('C', "INFPAR", "C1", [](State& st, MacroLine&) {
    // Without a vector, as the line was made, whatever vector is current now.
    vec* current = st.CurrentVector;
    st.CurrentVector = nullptr;
    ClusterSizesAndExtremes(st);
    if (st.CurrentVector == nullptr) st.CurrentVector = current;
    return true;
  });
  // "C <a> INFO2CLU<measure> <a> <b> (<n>)"
  reg.AddPrefix('C', "INFO2CLU", "C1 C2", [](State& st, MacroLine& l) {
    const clu1* a = P(l, 0);
    const clu1* b = P(l, 1);
    // A partition compared with itself is refused as the menu refuses it.
    if (a == b) {
      ShowWarning(st, kSameDimensions);
      return false;
    }
    if (!SameDimensions(st, a->dimen, b->dimen, kSameDimensions)) return false;
    const int measure = l.keyword.size() > 8 ? l.keyword[8] - '0' : 1;
    ComparePartitions(st, *a, *b, measure);
    return true;
  });
  // "C <partition> WDEFL [<classes>] "<file>" (<n>)"
  reg.Add('C', "WDEFL", "#C1 [list] file", [](State& st, MacroLine& l) {
    WriteSelectedVerticesAsNetwork(st, P(l, 0), l.Text(1), l.Text(2));
    return true;
  });
}

void RegisterPartitionOperationLines(MacroInterpreters& reg) {
  // "C <new> BIN <partition> [<classes>] (<n>)"
  reg.Add('C', "BIN", "C1 [list]", [](State& st, MacroLine& l) {
    std::string list = l.Text(1);
    if (!ClassListOperand(st, list)) return false;
    BinarizePartition(st, P(l, 0), list);
    return true;
  });
  // "C <new> FUSECL <partition> <new class> [<classes>] (<n>)"
  reg.Add('C', "FUSECL", "C1 si [list]", [](State& st, MacroLine& l) {
    std::string list = l.Text(2);
    std::int32_t k = l.Int(1);
    if (st.PlayingMacroFile && list.find('?') != std::string::npos &&
        (!ClassListOperand(st, list) ||
         !PlayInteger(st, "New cluster number", "Select new cluster number", k)))
      return false;
    FuseClusters(st, P(l, 0), list, k);
    return true;
  });
  // "C <new> BINCLS <partition> <cluster> (<n>)"
  reg.Add('C', "BINCLS", "C1 S", [](State& st, MacroLine&) {
    BinarizePartitionByCluster(st);
    return true;
  });
  // "C <new> EXTP <first> <second> [<classes>] (<n>)"
  reg.Add('C', "EXTP", "C1 C2 [list]", [](State& st, MacroLine& l) {
    if (!SameDimensions(st, P(l, 0)->dimen, P(l, 1)->dimen, kSameDimensions)) return false;
    ExtractPartition(st, P(l, 0), P(l, 1), l.Text(2));
    return true;
  });
  AddTwoPartitionRow(reg, "ADDP", AddPartitions, true);
  AddTwoPartitionRow(reg, "MINP", MinPartitions, true);
  AddTwoPartitionRow(reg, "MAXP", MaxPartitions, true);
  AddTwoPartitionRow(reg, "INTERSECTP", IntersectPartitions, true);
  AddTwoPartitionRow(reg, "FUSEP", FusePartitions, false);
  // "C <new> COVERWITHP <first> <second> <class> (<n>)"
  reg.Add('C', "COVERWITHP", "C1 C2 si", [](State& st, MacroLine& l) {
    if (!SameDimensions(st, P(l, 0)->dimen, P(l, 1)->dimen, kSameDimensions)) return false;
    std::int32_t k = l.Int(2);
    if (!PlayInteger(st, "Select cluster number", "", k)) return false;
    CoverPartition(st, P(l, 0), P(l, 1), k);
    return true;
  });
  // "C <new> MERGEP <first> <second> <third> (<n>)"
  reg.Add('C', "MERGEP", "C1 C2 C3", [](State& st, MacroLine& l) {
    const std::int32_t n = P(l, 0)->dimen;
    if (P(l, 1)->dimen != n || P(l, 2)->dimen != n) {
      ShowWarning(st, "All three partitions must be of same dimensions!");
      return false;
    }
    MergePartitions(st, P(l, 0), P(l, 1), P(l, 2));
    return true;
  });
  // "C <new> EXPPEXT <first> <second> <inserted> [<classes of the second>] (<n>)"
  reg.Add('C', "EXPPEXT", "C1 C2 C3 [list]", [](State& st, MacroLine& l) {
    if (!SameDimensions(st, P(l, 0)->dimen, P(l, 1)->dimen,
                        "Select two partitions of equal dimension first!"))
      return false;
    return InsertPartition(st, P(l, 2), P(l, 0), P(l, 1), l.Text(3)) != nullptr;
  });
  // "C <new> EXPP <first> <second> <kept class> (<n>)"
  reg.Add('C', "EXPP", "C1 C2 si", [](State& st, MacroLine& l) {
    if (P(l, 0)->dimen > P(l, 1)->dimen) {
      ShowWarning(st, "First partition must be of lower (or equal) dimension!");
      return false;
    }
    ExpandPartition(st, P(l, 0), P(l, 1), l.Int(2));
    return true;
  });
  // "C <new> CAN <partition> [<0: class 0 renumbered, 1: kept>] (<n>)"
  reg.Add('C', "CAN", "C1 i", [](State& st, MacroLine& l) {
    CanonizePartition(st, P(l, 0), l.Int(1) == 0);
    return true;
  });
  reg.Add('C', "CANDECR", "C1", [](State& st, MacroLine& l) {
    CanonizeByDecreasingFrequency(st, P(l, 0));
    return true;
  });
  // "C <new> REORPART <partition> <permutation> (<n>)"
  reg.Add('C', "REORPART", "C1 P", [](State& st, MacroLine& l) {
    if (!SameDimensions(st, P(l, 0)->dimen, P(l, 1)->dimen, "Cannot reorder partition!"))
      return false;
    ReorderPartition(st, P(l, 0), P(l, 1));
    return true;
  });
  reg.Add('C', "FUNCCOMPPARTPERM", "C1 P", [](State& st, MacroLine& l) {
    ComposePartitionPermutation(st, P(l, 0), P(l, 1));
    return true;
  });
  reg.Add('C', "FUNCCOMPPERMPART", "P C1", [](State& st, MacroLine& l) {
    ComposePermutationPartition(st, P(l, 0), P(l, 1));
    return true;
  });
  // Both partitions take the first partition's offset.
  reg.Add('C', "FUNCCOMPPARTPART", "C1 C1", [](State& st, MacroLine& l) {
    ComposePartitions(st, P(l, 0), P(l, 1));
    return true;
  });
  // Two permutations of different dimensions compose into a partition.
  reg.Add('C', "FUNCCOMPPERMPERM", "P P", [](State& st, MacroLine& l) {
    ComposePermutations(st, P(l, 0), P(l, 1));
    return true;
  });
}

}  // namespace

void RegisterPartitionMacroLines(MacroInterpreters& reg) {
  RegisterNewPartitionLines(reg);
  RegisterPartitionOperationLines(reg);
}

}  // namespace vexal
