// Replay of the lines of the functional compositions of partitions,
// permutations and vectors, and of the reorderings of partitions and vectors
// by a permutation.
#include "core/state.h"
#include "objects/conversions.h"
#include "objects/permutation_ops.h"
#include "objects/vector_ops.h"
#include "replay/interpreter.h"
#include "replay/operands.h"

namespace vexal {

namespace {

clu1* Partition(const MacroLine& l, std::size_t k) { return l.operands[k].partition; }

}  // namespace

void RegisterCompositionsMacroLines(MacroInterpreters& reg) {
  reg.Add('C', "REORPART", "C1 P", [](State& st, MacroLine& l) {
    return ReorderPartition(st, Partition(l, 0), Partition(l, 1)) != nullptr;
  });
  reg.Add('C', "FUNCCOMPPARTPERM", "C1 P", [](State& st, MacroLine& l) {
    return ComposePartitionPermutation(st, Partition(l, 0), Partition(l, 1)) != nullptr;
  });
  reg.Add('C', "FUNCCOMPPERMPART", "P C1", [](State& st, MacroLine& l) {
    return ComposePermutationPartition(st, Partition(l, 0), Partition(l, 1)) != nullptr;
  });
  reg.Add('C', "FUNCCOMPPARTPART", "C1 C1", [](State& st, MacroLine& l) {
    return ComposePartitions(st, Partition(l, 0), Partition(l, 1)) != nullptr;
  });
  // Permutations of different dimensions compose into a partition.
  reg.Add('C', "FUNCCOMPPERMPERM", "P P", [](State& st, MacroLine& l) {
    return ComposePermutations(st, Partition(l, 0), Partition(l, 1)) != nullptr;
  });
  reg.Add('V', "FUNCCOMPPARTVECT", "C1 V", [](State& st, MacroLine&) {
    return ComposePartitionVector(st) != nullptr;
  });
  reg.Add('V', "FUNCCOMPPERMVECT", "P V", [](State& st, MacroLine&) {
    return ComposePermutationVector(st) != nullptr;
  });
  reg.Add('V', "REORVECT", "V P", [](State& st, MacroLine&) {
    return ReorderVector(st) != nullptr;
  });
}

}  // namespace vexal
