// Helpers on the 1-based per-vertex arrays (element v for vertex v, element 0
// unused) shared by the partition, permutation and vector commands: filling
// and copying, the heap sorts that carry an index array, shuffles and random
// partitions, and renumbering of classes.
//
// Every helper touches elements 1..n only. An input array shorter than n + 1
// elements is taken as far as it goes; an output array shorter than needed is
// grown. Values of MissingClass (999999998) and above are never renumbered.
//
// The heap sorts fix the order of equal keys in every result built on them,
// so they follow one procedure exactly and are not to be replaced by another
// sort.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/objects.h"
#include "core/random.h"
#include "core/snapshot.h"
#include "core/store.h"

namespace vexal {

class State;

using intarray = std::vector<std::int32_t>;
using realarray = std::vector<double>;

// ---- Filling, copying, comparing ----

void ZeroIntArray(intarray& a, int n);
void FillIntArrayMissing(intarray& a, int n);
void CopyIntArray(const intarray& source, intarray& target, int n);
void CopyPartitionValues(const clu1& source, clu1& target, int n);
// target[i] := source[n + 1 - i].
void MirrorIntoPartition(const intarray& source, clu1& target, int n);
bool IntArraysDiffer(const intarray& first, const intarray& second, int n);
// inverse[p[i]] := i. Positions that no p[i] in 1..n reaches get MissingClass;
// values of p outside 1..n are skipped.
void InvertPermutation(const intarray& p, intarray& inverse, int n);
// The mean of elements 1..n; 0 when n < 1.
double MeanOfIntegers(const intarray& a, int n);
// result[i] := 1 when the selection list selects values[i], else 0.
void BinarizeByList(const intarray& values, intarray& result, int n, std::string_view listText);
// result[i] := newValue when the list selects values[i], else values[i].
void ReplaceListedValues(const intarray& values, intarray& result, int n,
                         std::string_view listText, std::int32_t newValue);

// ---- Sorting and ordering ----

// Sets index[i] := i and sorts keys[1..n] into ascending order, moving the
// index entries along: index[r] is the former position of the r-th key.
void SortRealsWithIndex(realarray& keys, intarray& index, int n);
void SortRealsWithIndexDesc(realarray& keys, intarray& index, int n);
// Sorts the lines a[1..n] into descending order of their values.
void SortLinePointersDesc(const net1& net, std::vector<linesp>& a, int n);
// A line with its value beside it: a sort of lines by value reads these
// records, not the line records scattered over the pool.
#pragma pack(push, 4)
struct ValuedLine {
  double val;
  linesp x;
};
#pragma pack(pop)
using ValuedLineArray = std::vector<ValuedLine, UninitializedAllocator<ValuedLine>>;
// Sorts a[1..n] into descending order of the values, equal values in the
// order SortLinePointersDesc gives their lines.
void SortValuedLinesDesc(ValuedLineArray& a, int n);
// The permutation of the vertices ordered by class, within a class by vertex
// number (missing classes last).
void SortVerticesByCluster(const intarray& classes, intarray& permutation, int n);

// ---- Shuffles and random partitions ----

// a[1..n] := a random permutation of 1..n (Fisher-Yates; does not re-seed).
void FillRandomPermutation(Random& random, intarray& a, int n);
// The same exchanges on the array as it is.
void ShuffleInts(Random& random, intarray& a, int n);
// Re-seeds from the clock and fills result[1..n] with a random partition into
// k classes whose sizes differ by at most one; scratch holds k + 1 elements.
// False (result untouched) when k < 1.
bool FillRandomPartition(State& st, intarray& result, intarray& scratch, int n, int k);
// result[1..rows]: a random partition of the rows into rowClasses classes;
// result[rows + i]: rowClasses + the class of column i among columnClasses.
// False (result untouched) when a class count is below 1 or a size negative.
bool FillRandomTwoModePartition(State& st, int rows, int columns, int rowClasses,
                                int columnClasses, intarray& result);
// Splits the positions 1..n into k groups of consecutive positions (the first
// n mod k groups one larger); the vertex at each position gets its group.
// Nothing is done when k < 1; vertex numbers outside 1..n are skipped.
void SplitPermutationIntoGroups(const intarray& permutation, intarray& partition, int n, int k);

// ---- Renumbering ----

// Numbers the classes 1, 2, ... in the order of their first occurrence and
// writes each vertex's new class. Values of MissingClass and above and
// negative values are copied unchanged; 0 is copied unless zeroIsClass.
// Returns the number of classes numbered plus 1. classes and result may be
// the same array.
int CanonicalRenumber(const intarray& classes, intarray& result, int n, bool zeroIsClass);
// CanonicalRenumber keeping 0 (countBefore := the classes numbered), then
// every vertex of class 0, in vertex order, gets a class of its own;
// countAfter := the number of classes in the end.
void CanonicalRenumberZerosApart(const intarray& classes, intarray& result, int n,
                                 int& countAfter, int& countBefore);
// Renumbers the classes 1..M by decreasing size (ties in the order the
// descending heap sort leaves them); 0, negative and missing values are kept.
// classes and result may be the same array.
void RenumberByDecreasingSize(const intarray& partition, intarray& result, int n);

}  // namespace vexal
