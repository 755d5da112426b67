// The lines of the commands that make partitions, permutations, vectors and
// clusters out of other objects: the operations on partitions, the
// comparison of two partitions, the conversions among vectors, partitions
// and permutations, the vector transforms and arithmetic,
// the dendrogram picture of a hierarchy, and the subnetwork of the vertices in
// chosen classes of a partition.
//
// Numbers that may be negative (class numbers, constants, thresholds) are
// read with their sign; the operands are otherwise those the workers write.
#include <string>

#include "core/dialogs.h"
#include "core/selection.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/clusters.h"
#include "objects/conversions.h"
#include "objects/dendrogram.h"
#include "objects/hierarchy.h"
#include "objects/partition_compare.h"
#include "objects/partition_ops.h"
#include "objects/permutation_ops.h"
#include "objects/subnet.h"
#include "objects/vector_ops.h"
#include "replay/interpreter.h"
#include "replay/operands.h"

namespace vexal {

namespace {

// These texts are constants because several lines refuse their operands with the same words. Most
// of them pass the text to SameDimensions, while INFO2CLU compares the sizes itself and shows it
// with ShowWarning.
constexpr const char* kPartitionsOfSameDimensions = "Partitions must be of same dimensions!";
constexpr const char* kVectorsOfSameDimensions = "Vectors must be of same dimensions!";

// Operand k counts from 0 in the order of the pattern given to reg.Add, and a fixed word takes a
// position too: in "V =by sr" the number is operand 2. Neither helper checks the operand's kind,
// so k must be a position that the pattern declares as a partition.
clu1* Partition(const MacroLine& l, std::size_t k) { return l.operands[k].partition; }
// This one dereferences the pointer, so position k must hold a vector. The reference is const
// because the two-vector workers only read their inputs.
const vec& Vector(const MacroLine& l, std::size_t k) { return *l.operands[k].vector; }

// ---- New partitions and partitions from other objects ----

void RegisterNewPartitionLines(MacroInterpreters& reg) {
  // The dimension is read as text, not as a number, since the pattern also admits the letters N, C
  // and V in its place. DimensionOperand turns the text into n, and when it returns false the line
  // fails before anything is created.
  reg.Add('C', "NULLC", "(dim:NCV)", [](State& st, MacroLine& l) {
    std::int32_t n = 0;
    if (!DimensionOperand(st, l.Text(0), "Dimension of null partition", n)) return false;
    // A null partition is the constant partition of class 0, so NULLC and CONSTANTC share one
    // worker.
    return CreateConstantPartition(st, n, 0) != nullptr;
  });
  // The constant is written first, so the dimension is operand 1 here. "si" reads the constant
  // with its sign, which lets a class number be negative.
  reg.Add('C', "CONSTANTC", "si (dim:NCV)", [](State& st, MacroLine& l) {
    std::int32_t n = 0;
    if (!DimensionOperand(st, l.Text(1), "Dimension of constant partition", n)) return false;
    return CreateConstantPartition(st, n, l.Int(0)) != nullptr;
  });
  // Both questions are asked; the answer to the last one decides.
  reg.Add('C', "RANDOMC", "i (dim:)", [](State& st, MacroLine& l) {
    // The written numbers serve as starting values; PlayInteger may replace them with the answers.
    std::int32_t clusters = l.Int(0), n = l.Int(1);
    PlayInteger(st, "Number of clusters", "", clusters);
    if (!PlayInteger(st, "Dimension of random partition", "", n)) return false;
    // The worker takes the dimension first, the reverse of the written order: a line with 5
    // clusters and dimension 100 calls it with 100, 5.
    return CreateRandomPartition(st, n, clusters) != nullptr;
  });
  reg.Add('C', "RANDOMC2M", "i i i i", [](State& st, MacroLine& l) {
    // The operands come in pairs, first the sizes of the two modes and then their numbers of
    // clusters. The worker takes them in the same order.
    std::int32_t rows = l.Int(0), cols = l.Int(1), rowClusters = l.Int(2), colClusters = l.Int(3);
    PlayInteger(st, "Number of Rows", "Input number of vertices in the first mode", rows);
    PlayInteger(st, "Number of Cols", "Input number of vertices in the second mode", cols);
    PlayInteger(st, "Number of Row clusters", "", rowClusters);
    // As in RANDOMC, only the last question can end the line; the results of the three before it
    // are not looked at.
    if (!PlayInteger(st, "Number of Col clusters", "", colClusters)) return false;
    return CreateRandomTwoModePartition(st, rows, cols, rowClusters, colClusters) != nullptr;
  });
  reg.Add('C', "MPAR", "S (dim:)", [](State& st, MacroLine& l) {
    std::int32_t n = l.Int(1);
    if (!PlayInteger(st, "Dimension of partition", "", n)) return false;
    // Only the state and the dimension are passed, not the cluster operand, so the worker depends
    // on the objects that are current in the state. The same holds for the other workers here that
    // are called with the state alone.
    return PartitionFromCluster(st, n) != nullptr;
  });
  reg.Add('C', "BINCLS", "C1 S", [](State& st, MacroLine&) {
    return BinarizePartitionByCluster(st) != nullptr;
  });
  reg.Add('C', "HIEPAR", "H", [](State& st, MacroLine&) {
    return PartitionFromHierarchy(st) != nullptr;
  });
  // The thresholds stand between the next "[" and "]": numbers separated by
  // blanks, or "#<k>".
  reg.Add('C', "MAKEVECPAR", "V tail", [](State& st, MacroLine& l) {
    const std::string& tail = l.Text(1);
    // A tail that does not begin with "[" gives npos just as a missing "]" does, so the single
    // test below covers both cases.
    const std::size_t close = !tail.empty() && tail.front() == '[' ? tail.find(']') : std::string::npos;
    if (close == std::string::npos) {
      st.platform.ShowMessage("Incomplete macro line (thresholds in [ ] missing): " + l.Where());
      return false;
    }
    // For the tail "[1 2.5 4]" the "]" is at position 8, so 7 characters are taken from position
    // 1: "1 2.5 4". For "[]" the result is empty.
    const std::string thresholds = tail.substr(1, close - 1);
    // An empty or blank list skips the check of the values and goes to the worker as it is;
    // anything else must pass DividingValuesOperand first.
    if (thresholds.find_first_not_of(' ') != std::string::npos &&
        !DividingValuesOperand(st, l, thresholds))
      return false;
    return PartitionFromVectorByThresholds(st, thresholds) != nullptr;
  });
  reg.Add('C', "MAKEVECPARSTEP", "V sr sr", [](State& st, MacroLine& l) {
    // The two numbers are handed over in the reverse of their written order: 0.5 followed by 10
    // calls the worker with 10, 0.5.
    return PartitionFromVectorByStep(st, l.Real(2), l.Real(1)) != nullptr;
  });
  reg.Add('C', "MAKETRUNCPAR", "V", [](State& st, MacroLine&) {
    return PartitionFromVectorByTruncation(st) != nullptr;
  });
  reg.Add('C', "MAKEPERMPAR", "P i", [](State& st, MacroLine& l) {
    std::int32_t k = l.Int(1);
    // The upper limit shown in the question is the dimension of the permutation: with 50 positions
    // it reads "between 1 and 50".
    const std::string range = "between 1 and " + std::to_string(Partition(l, 0)->dimen);
    if (!PlayInteger(st, "Number of clusters", range, k)) return false;
    return PartitionFromPermutation(st, Partition(l, 0), k) != nullptr;
  });
  // INFPAR makes the class sizes; INFPARVEC also the minima and maxima of
  // the vector per class.
  reg.Add('C', "INFPAR", "C1", [](State& st, MacroLine&) {
    // Without a vector, as the line was made, whatever vector is current now.
    vec* current = st.CurrentVector;
    // INFPAR and INFPARVEC call the same worker, and a current vector is what makes the
    // difference. It has to be cleared before the call, or INFPAR would give the result of
    // INFPARVEC whenever a vector happens to be loaded.
    st.CurrentVector = nullptr;
    const bool made = ClusterSizesAndExtremes(st) != nullptr;
    // The old vector returns only if the worker left none current, so a vector that the worker
    // made current is not overwritten. This runs before the return, so the selection also comes
    // back when no partition was made.
    if (st.CurrentVector == nullptr) st.CurrentVector = current;
    return made;
  });
  reg.Add('C', "INFPARVEC", "C1 V", [](State& st, MacroLine&) {
    return ClusterSizesAndExtremes(st) != nullptr;
  });
  // INFO2CLU<k>: the measure is the digit after the keyword.
  reg.AddPrefix('C', "INFO2CLU", "C1 C2", [](State& st, MacroLine& l) {
    // The two pointers are compared below, so the refusal is for the same object given twice; two
    // separate partitions with equal values are still compared.
    const clu1* first = Partition(l, 0);
    const clu1* second = Partition(l, 1);
    // A partition compared with itself tells nothing; the menu refuses it too.
    if (first == second) {
      st.platform.ShowMessage("Two different partitions needed, partition " +
                              std::to_string(l.operands[0].number) + " is given twice: " +
                              l.Where());
      return false;
    }
    if (first->dimen != second->dimen) {
      ShowWarning(st, kPartitionsOfSameDimensions);
      return false;
    }
    // "INFO2CLU" has 8 characters, so index 8 is the first one after it: "INFO2CLU2" gives '2' -
    // '0' = 2. The size is tested first because the bare keyword has no such character; it counts
    // as 1.
    const int kind = l.keyword.size() > 8 ? l.keyword[8] - '0' : 1;
    // Only 2 selects the second measure; every other character after the keyword falls back to 1.
    ComparePartitions(st, *first, *second, kind == 2 ? 2 : 1);
    return true;
  });
  reg.Add('C', "WDEFL", "#C1 [list] file", [](State& st, MacroLine& l) {
    return WriteSelectedVerticesAsNetwork(st, Partition(l, 0), l.Text(1), l.Text(2));
  });
}

// ---- Operations on partitions ----

void RegisterPartitionOperationLines(MacroInterpreters& reg) {
  reg.Add('C', "BIN", "C1 [classes]", [](State& st, MacroLine& l) {
    // ClassListOperand works on a copy, so the text of the line itself stays as it was read.
    std::string list = l.Text(1);
    if (!ClassListOperand(st, list)) return false;
    return BinarizePartition(st, Partition(l, 0), list) != nullptr;
  });
  reg.Add('C', "FUSECL", "C1 si [classes]", [](State& st, MacroLine& l) {
    std::string list = l.Text(2);
    std::int32_t k = l.Int(1);
    // Unlike BIN, this line asks only when a macro is played and the list contains "?". Otherwise
    // the classes and the new number go to the worker as written. The classes are asked for first,
    // and refusing either question ends the line with nothing fused.
    if (st.PlayingMacroFile && list.find('?') != std::string::npos) {
      if (!ClassListOperand(st, list)) return false;
      if (!InputInteger(st, "New cluster number", "Select new cluster number", k)) return false;
    }
    return FuseClusters(st, Partition(l, 0), list, k) != nullptr;
  });
  reg.Add('C', "EXTP", "C1 C2 [list]", [](State& st, MacroLine& l) {
    // The sizes are compared before the worker is called, so it is never reached from this line
    // with partitions of different dimensions.
    if (!SameDimensions(st, Partition(l, 0)->dimen, Partition(l, 1)->dimen,
                       kPartitionsOfSameDimensions))
      return false;
    return ExtractPartition(st, Partition(l, 0), Partition(l, 1), l.Text(2)) != nullptr;
  });
  using Combine = clu1* (*)(State&, const clu1*, const clu1*);
  // Workers with the same signature share one handler, so another operation of this kind needs
  // only a row here.
  static constexpr struct {
    const char* keyword;
    Combine worker;
  } kCombine[] = {{"ADDP", AddPartitions},
                  {"MINP", MinPartitions},
                  {"MAXP", MaxPartitions},
                  {"INTERSECTP", IntersectPartitions}};
  // Each handler captures a copy of the function pointer, because it is called long after this
  // loop and its variable are gone.
  for (const auto& c : kCombine)
    reg.Add('C', c.keyword, "C1 C2", [worker = c.worker](State& st, MacroLine& l) {
      if (!SameDimensions(st, Partition(l, 0)->dimen, Partition(l, 1)->dimen,
                         kPartitionsOfSameDimensions))
        return false;
      return worker(st, Partition(l, 0), Partition(l, 1)) != nullptr;
    });
  reg.Add('C', "COVERWITHP", "C1 C2 si", [](State& st, MacroLine& l) {
    if (!SameDimensions(st, Partition(l, 0)->dimen, Partition(l, 1)->dimen,
                       kPartitionsOfSameDimensions))
      return false;
    // The written class number is the value offered in the question; the answer, if one is given,
    // replaces it.
    std::int32_t k = l.Int(2);
    if (!PlayInteger(st, "Select cluster number", "", k)) return false;
    return CoverPartition(st, Partition(l, 0), Partition(l, 1), k) != nullptr;
  });
  reg.Add('C', "MERGEP", "C1 C2 C3", [](State& st, MacroLine& l) {
    // Comparing the second and third partition with the first is enough: if both equal n, they
    // also equal each other.
    const std::int32_t n = Partition(l, 0)->dimen;
    if (Partition(l, 1)->dimen != n || Partition(l, 2)->dimen != n) {
      ShowWarning(st, "All three partitions must be of same dimensions!");
      return false;
    }
    return MergePartitions(st, Partition(l, 0), Partition(l, 1), Partition(l, 2)) != nullptr;
  });
  // No dimensions are compared here, unlike in the pairwise operations above, so partitions of
  // different sizes reach the worker.
  reg.Add('C', "FUSEP", "C1 C2", [](State& st, MacroLine& l) {
    return FusePartitions(st, Partition(l, 0), Partition(l, 1)) != nullptr;
  });
  // Written as "EXPPEXT <second> <third> <inserted> [list]".
  reg.Add('C', "EXPPEXT", "C1 C2 C3 [list]", [](State& st, MacroLine& l) {
    // Only the first two operands must agree in size. The third, the inserted partition, is not
    // part of this check.
    if (!SameDimensions(st, Partition(l, 0)->dimen, Partition(l, 1)->dimen,
                       "Select two partitions of equal dimension first!"))
      return false;
    // The inserted partition is written last but passed first: a line naming partitions 4 5 6
    // calls the worker with 6, 4, 5.
    return InsertPartition(st, Partition(l, 2), Partition(l, 0), Partition(l, 1), l.Text(3)) !=
           nullptr;
  });
  reg.Add('C', "EXPP", "C1 C2 si", [](State& st, MacroLine& l) {
    // Equal dimensions are accepted: 10 with 25 and 25 with 25 pass, while 25 with 10 is refused.
    if (Partition(l, 0)->dimen > Partition(l, 1)->dimen) {
      ShowWarning(st, "First partition must be of lower (or equal) dimension!");
      return false;
    }
    return ExpandPartition(st, Partition(l, 0), Partition(l, 1), l.Int(2)) != nullptr;
  });
  // "CAN <c> [0]": class 0 renumbered like the others; "[1]": it stays 0.
  reg.Add('C', "CAN", "C1 i0..1", [](State& st, MacroLine& l) {
    // The flag is the inverse of the written digit: 0 passes true and 1 passes false.
    return CanonizePartition(st, Partition(l, 0), l.Int(1) == 0) != nullptr;
  });
  reg.Add('C', "CANDECR", "C1", [](State& st, MacroLine& l) {
    return CanonizeByDecreasingFrequency(st, Partition(l, 0)) != nullptr;
  });
}

// ---- Permutations with partitions ----

void RegisterPermutationPartitionLines(MacroInterpreters& reg) {
  // "RNDP2M [<first mode>] (<n>)": the first mode "N" is the current
  // network's first mode, "C" the current partition's dimension.
  reg.Add('P', "RNDP2M", "dim:NC (dim:NCV)", [](State& st, MacroLine& l) {
    // The operand is compared as text first, and Int(0) is read only when it is neither letter.
    // With "N" or "C" and no such object loaded, m becomes 0 instead of following a null pointer.
    const std::string& firstMode = l.Text(0);
    std::int32_t m = 0;
    if (firstMode == "N") m = st.CurrentNetwork != nullptr ? st.CurrentNetwork->dimen2 : 0;
    else if (firstMode == "C") m = st.CurrentPartition != nullptr ? st.CurrentPartition->dimen : 0;
    else m = l.Int(0);
    const std::string& dimension = l.Text(1);
    // Only the first character decides between letter and number. An empty text gives 0, which
    // matches no letter and so takes the branch for a written number.
    const char d = dimension.empty() ? 0 : dimension[0];
    std::int32_t n = 0;
    if (d == 'N' || d == 'C' || d == 'V') {
      // With a letter the size follows from a loaded object, and the first mode is used as
      // determined above without a question.
      if (!DimensionOperand(st, dimension, "", n)) return false;
    } else {
      // A written dimension is offered for change, and the first mode with it.
      n = l.Int(1);
      // The questions appear only while a macro is played. Refusing the first skips the second,
      // and either refusal ends the line before a permutation is made.
      if (st.PlayingMacroFile &&
          (!InputInteger(st, "Dimension of random permutation", "", n) ||
           !InputInteger(st, "Number of vertices in the first subset", "", m)))
        return false;
    }
    // The total comes first and the first mode second, the reverse of the line: "RNDP2M [30]
    // (100)" calls the worker with 100, 30.
    return CreateRandomTwoModePermutation(st, n, m) != nullptr;
  });
  reg.Add('P', "MAKEVECPERM", "V", [](State& st, MacroLine&) {
    return PermutationFromVector(st) != nullptr;
  });
  // The kind letter is that of the result, so this conversion from a partition is registered under
  // 'V'.
  reg.Add('V', "MVEC", "C1", [](State& st, MacroLine&) { return VectorFromPartition(st) != nullptr; });
  reg.Add('V', "MAKEPERMVEC", "P", [](State& st, MacroLine&) {
    return VectorFromPermutation(st) != nullptr;
  });
  reg.Add('V', "EXTV", "V C1 [classes]", [](State& st, MacroLine& l) {
    // Each vertex needs both a value and a class, so the two sizes must agree before any classes
    // are asked for.
    if (!SameDimensions(st, Vector(l, 0).dimen, Partition(l, 1)->dimen,
                       "Partition and Vector must be of same dimensions!"))
      return false;
    std::string list = l.Text(2);
    if (!ClassListOperand(st, list)) return false;
    return ExtractSubvector(st, list) != nullptr;
  });
  // "SHRV <v> <c> [<class not shrunk>,<mode>]".
  reg.Add('V', "SHRV", "V C1 si i1..5", [](State& st, MacroLine& l) {
    if (!SameDimensions(st, Vector(l, 0).dimen, Partition(l, 1)->dimen,
                       "Partition and Vector must be of same dimensions!"))
      return false;
    // The class is read with its sign and may be negative; the pattern "i1..5" limits the mode.
    return ShrinkVector(st, l.Int(2), l.Int(3)) != nullptr;
  });
  // The network takes position 1 although the handler does not pass it on, which is why the file
  // is operand 2 and the number operand 3.
  reg.Add('H', "HIERDENDRO", "#H N1 file i", [](State& st, MacroLine& l) {
    return ExportHierarchyDendrogramEps(st, l.Text(2), l.Int(3));
  });
}

// ---- Vectors ----

void RegisterVectorOperationLines(MacroInterpreters& reg) {
  using Unary = vec* (*)(State&);
  static constexpr struct {
    const char* keyword;
    Unary worker;
    bool result;  // a refusal of the worker fails the line
  } kUnary[] = {{"ABS1VEC", AbsVector, false},      {"INV1VEC", InvertVector, false},
                {"SQRT1VEC", SqrtVector, false},    {"TRUNC1VEC", TruncateVector, false},
                {"STAND1VEC", StandardizeVector, false}, {"EXP1VEC", ExpVector, true},
                {"LN1VEC", LnVector, true}};
  for (const auto& u : kUnary)
    reg.Add('V', u.keyword, "V", [u](State& st, MacroLine&) {
      // A null result fails the line only where the table says so: for ABS1VEC the line still ends
      // well, for LN1VEC it fails.
      return u.worker(st) != nullptr || !u.result;
    });
  reg.Add('V', "NORSUM1VEC", "V", [](State& st, MacroLine&) {
    // As with the rows marked false in the table above, the outcome of the worker does not decide
    // the line.
    NormalizeVector(st, "Sum");
    return true;
  });
  reg.Add('V', "NORMAX1VEC", "V", [](State& st, MacroLine&) {
    NormalizeVector(st, "Max");
    return true;
  });
  // "MUL1VEC <v> by <c>", "POWER1VEC <v> to <x>": the word is skipped.
  reg.Add('V', "MUL1VEC", "V =by sr", [](State& st, MacroLine& l) {
    // The skipped word "by" is operand 1, so the constant is operand 2; ADDCONSTVEC has no such
    // word and reads operand 1.
    double c = l.Real(2);
    if (!PlayReal(st, "Multiply vector by", "", c)) return false;
    MultiplyVectorByConstant(st, c);
    return true;
  });
  reg.Add('V', "ADDCONSTVEC", "V sr", [](State& st, MacroLine& l) {
    double c = l.Real(1);
    if (!PlayReal(st, "Constant to add to vector values", "", c)) return false;
    AddConstantToVector(st, c);
    return true;
  });
  reg.Add('V', "POWER1VEC", "V =to sr", [](State& st, MacroLine& l) {
    double x = l.Real(2);
    if (!PlayReal(st, "Power", "Exponent ", x)) return false;
    // Here a null result fails the line, unlike in MUL1VEC and ADDCONSTVEC, where only a refused
    // question does.
    return PowerVector(st, x) != nullptr;
  });
  using Binary = vec* (*)(State&, const vec&, const vec&);
  // MinMaxVectors takes a fourth argument, so two lambdas without captures adapt it; having no
  // captures is what lets them convert to the plain function pointer of this table.
  static constexpr struct {
    const char* keyword;
    Binary worker;
  } kBinary[] = {{"ADDV", AddVectors},
                 {"SUBV", SubtractVectors},
                 {"MULV", MultiplyVectors},
                 {"DIVV", DivideVectors},
                 {"MINV", [](State& st, const vec& a, const vec& b) { return MinMaxVectors(st, a, b, "Min"); }},
                 {"MAXV", [](State& st, const vec& a, const vec& b) { return MinMaxVectors(st, a, b, "Max"); }}};
  for (const auto& b : kBinary)
    reg.Add('V', b.keyword, "V V2", [worker = b.worker](State& st, MacroLine& l) {
      if (!SameDimensions(st, Vector(l, 0).dimen, Vector(l, 1).dimen, kVectorsOfSameDimensions))
        return false;
      return worker(st, Vector(l, 0), Vector(l, 1)) != nullptr;
    });
  // Fusion takes vectors of any dimensions.
  reg.Add('V', "FUSEV", "V V2", [](State& st, MacroLine& l) {
    return FuseVectors(st, Vector(l, 0), Vector(l, 1)) != nullptr;
  });
  reg.Add('V', "LINREG", "V V2", [](State& st, MacroLine& l) {
    if (!SameDimensions(st, Vector(l, 0).dimen, Vector(l, 1).dimen, kVectorsOfSameDimensions))
      return false;
    // The worker reports by its return value whether the regression could be computed, and only a
    // failure goes on to the message.
    if (VectorLinearRegression(st, Vector(l, 0), Vector(l, 1))) return true;
    // The report says so too; a headless run shows the message.
    st.platform.ShowMessage("Linear Regression cannot be computed (the values of a vector do not vary): " +
                            l.Where());
    return false;
  });
  reg.Add('V', "INFO2VEC", "V V2", [](State& st, MacroLine& l) {
    if (!SameDimensions(st, Vector(l, 0).dimen, Vector(l, 1).dimen, kVectorsOfSameDimensions))
      return false;
    // A coefficient that cannot be computed is no result: the line fails
    // (the report says so too) instead of ending well without its line.
    if (VectorCorrelation(st, Vector(l, 0), Vector(l, 1))) return true;
    st.platform.ShowMessage(
        "Pearson Correlation Coefficient cannot be computed (the values of a vector do not vary): " +
        l.Where());
    return false;
  });
  // CARTPOL / CARTPOLN, POLCART / POLCARTN: "N" (de)normalises for the
  // drawing window.
  using Coordinates = bool (*)(State&, const vec&, const vec&, bool);
  static constexpr struct {
    const char* prefix;
    Coordinates worker;
  } kCoordinates[] = {{"CARTPOL", CartesianToPolarVectors}, {"POLCART", PolarToCartesianVectors}};
  // Registering by prefix lets one entry serve both spellings, with and without the final "N".
  for (const auto& c : kCoordinates)
    reg.AddPrefix('V', c.prefix, "V V2", [worker = c.worker](State& st, MacroLine& l) {
      if (!SameDimensions(st, Vector(l, 0).dimen, Vector(l, 1).dimen, kVectorsOfSameDimensions))
        return false;
      // Both prefixes have 7 characters, so index 7 is the one after them: "CARTPOLN" gives true,
      // and "CARTPOL" stops at the size test and gives false. A new prefix in the table must have
      // the same length.
      const bool n = l.keyword.size() > 7 && l.keyword[7] == 'N';
      worker(st, Vector(l, 0), Vector(l, 1), n);
      return true;
    });
}

}  // namespace

// The registration functions above are local to this file, so this is the one way to add their
// lines. A new group has to be called from here, or its keywords stay unknown to the interpreter.
void RegisterObjectOperationMacroLines(MacroInterpreters& reg) {
  RegisterNewPartitionLines(reg);
  RegisterPartitionOperationLines(reg);
  RegisterPermutationPartitionLines(reg);
  RegisterVectorOperationLines(reg);
}

}  // namespace vexal
