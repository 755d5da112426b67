// Conversions among vectors, partitions and permutations: the subvector and
// the shrunk vector by the classes of a partition, vectors made of a
// partition's or permutation's values, the permutation ordering the vertices
// by value, partitions by thresholds, equal intervals and truncation, class
// sizes with per-class extremes, and the compositions Partition*Vector and
// Permutation*Vector.
//
// The operands are the current vector, partition and permutation. Each
// worker makes its results current, titles them and logs one line; nullptr
// means nothing was made (a missing operand, or an input refused with a
// message).
#pragma once

#include <string>
#include <string_view>

#include "core/objects.h"

namespace vexal {

class State;

// EXTV: the values of the vertices whose class in the partition is selected
// by the list (with its brackets, as logged).
vec* ExtractSubvector(State& st, std::string_view list);
// Asks the classes ("Select clusters") proposing `proposal` and runs EXTV;
// false on Cancel or when nothing was made.
bool ExtractSubvectorDialog(State& st, std::string& proposal);

// SHRV: one value per vertex of the network shrunk by the partition, the
// class `keptClass` not shrunk. Mode 1 Sum, 2 Mean, 3 Min, 4 Max, 5 Median.
vec* ShrinkVector(State& st, int keptClass, int mode);
// Asks the class that is not shrunk and runs SHRV in the mode.
bool ShrinkVectorDialog(State& st, int mode);

vec* VectorFromPartition(State& st);     // MVEC
vec* VectorFromPermutation(State& st);   // MAKEPERMVEC
clu1* PermutationFromVector(State& st);  // MAKEVECPERM (vertices by increasing value)

// MAKEVECPAR: classes by the thresholds of the text, or "#<k>" for k
// classes: the smallest values alone and the rest in k - 1 equal intervals.
clu1* PartitionFromVectorByThresholds(State& st, const std::string& text);
// MAKEVECPARSTEP: equal intervals of `step` from `first`.
clu1* PartitionFromVectorByStep(State& st, double step, double first);
// MAKETRUNCPAR: |value| truncated toward zero.
clu1* PartitionFromVectorByTruncation(State& st);
// The menu front ends: ask the thresholds (or the first threshold and the
// step) and run the worker inside the command "Transforming Vector to
// Partition".
bool PartitionFromVectorDialog(State& st);
bool PartitionFromVectorByStepDialog(State& st);

// INFPAR / INFPARVEC: the partition of class sizes; with a current vector of
// the partition's dimension also the per-class maxima and minima.
clu1* ClusterSizesAndExtremes(State& st);

vec* ComposePartitionVector(State& st);    // FUNCCOMPPARTVECT
vec* ComposePermutationVector(State& st);  // FUNCCOMPPERMVECT

}  // namespace vexal
