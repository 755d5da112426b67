// Operations that make a new partition out of one, two or three partitions, a
// list of classes or a few numbers. Each worker appends the new partition to
// the list (NewPartition), makes it current, titles it "<new>. <text> (<n>)"
// and logs one line; none changes its inputs. A worker returns the new
// partition, or nullptr after telling the user why it made none (missing
// operands, unequal dimensions, an invalid list, a parameter out of range).
//
// Lists of classes are texts with square brackets, "[1-3,6,10-15]", "*" an
// open upper end ("[1-*]"), "from-5" for 5 and above; titles and log lines
// carry them as given. A list whose element is not a number (or range) is
// refused instead of selecting class 0.
//
// "First" is the current partition; "second" and "third" are those the second
// and third partition selectors show. The front ends (…Dialog, …Command) ask
// their questions through the platform and publish the new partition in the
// partition selector.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects.h"

namespace vexal {

class State;

// ---- Lists of classes ----

// True when every element of the list is a number, a range "a-b", "a-*" or
// "from-b" (blanks ignored, elements separated by "," or "/"); a number must
// fit in 32 bits.
bool ClassListValid(std::string_view list);
// "Invalid list of clusters <list>! Example: 1-3,6,10-15".
std::string ClassListMessage(std::string_view list);
// The vertices 1..n of `by` whose class the list selects, in increasing order
// (the list is not checked here).
std::vector<std::int32_t> VerticesInSelectedClusters(const clu1& by, std::string_view list);

// ---- Workers ----

// BIN: 1 where the source's class is selected, else 0.
clu1* BinarizePartition(State& st, const clu1* source, const std::string& list);
// FUSECL: k where the class is selected, else the class.
clu1* FuseClusters(State& st, const clu1* source, const std::string& list, std::int32_t k);
// EXTP: the first's values of the vertices whose class in the second is
// selected, in vertex order.
clu1* ExtractPartition(State& st, const clu1* first, const clu1* second,
                       const std::string& list);
// EXPPEXT: the reverse of EXTP: `current` (extracted) is put back into a copy
// of `second` at the vertices whose class in `third` is selected.
clu1* InsertPartition(State& st, const clu1* current, const clu1* second, const clu1* third,
                      const std::string& list);
// ADDP: the sum, 999999998 where either value is missing (or the sum does
// not fit in 32 bits).
clu1* AddPartitions(State& st, const clu1* first, const clu1* second);
// MINP: the smaller value.
clu1* MinPartitions(State& st, const clu1* first, const clu1* second);
// MAXP: the larger value; a missing value yields the other one.
clu1* MaxPartitions(State& st, const clu1* first, const clu1* second);
// COVERWITHP: k where the second is not 0, else the first.
clu1* CoverPartition(State& st, const clu1* first, const clu1* second, std::int32_t k);
// MERGEP: the second where the third is not 0, else the first.
clu1* MergePartitions(State& st, const clu1* first, const clu1* second, const clu1* third);
// FUSEP: the first's values, then the second's, raised above the first's
// classes when they overlap.
clu1* FusePartitions(State& st, const clu1* first, const clu1* second);
// INTERSECTP: one class per distinct pair of values, numbered in the order
// of their first vertex; reports the classes.
clu1* IntersectPartitions(State& st, const clu1* first, const clu1* second);
// EXPP: expands a partition of a network shrunk by `second` (class
// `keptClass` left unshrunk) to the vertices of the unshrunk network.
clu1* ExpandPartition(State& st, const clu1* first, const clu1* second, std::int32_t keptClass);
// CAN: classes renumbered 1, 2, ... in order of first occurrence; class 0
// numbered too when zeroIsClass. Reports the number of classes.
clu1* CanonizePartition(State& st, const clu1* first, bool zeroIsClass);
// CANDECR: classes renumbered by decreasing size.
clu1* CanonizeByDecreasingFrequency(State& st, const clu1* first);
// CONSTANTC: n values equal to the constant.
clu1* CreateConstantPartition(State& st, int n, std::int32_t constant);
// RANDOMC: n vertices in k classes whose sizes differ by at most one.
clu1* CreateRandomPartition(State& st, int n, int k);
// RANDOMC2M: rows into rowClusters classes, then columns into columnClusters
// classes numbered after them.
clu1* CreateRandomTwoModePartition(State& st, int rows, int columns, int rowClusters,
                                   int columnClusters);
// WDEFL: writes the vertices of the first whose class is selected as a
// vertex-only network ("*Vertices <m>", "<j> v<v>", an empty line; 8-bit
// text), ".net" appended to a name without an extension; true when written.
bool WriteSelectedVerticesAsNetwork(State& st, const clu1* first, const std::string& list,
                                    const std::string& fileName);

// ---- Front ends ----
// Each checks its operands (first = st.CurrentPartition, the others found by
// the given selector texts), asks what the command needs, runs the worker and
// publishes the result; true when a partition was made.

bool BinarizePartitionDialog(State& st);
bool FuseClustersDialog(State& st);
// `proposal`: the list proposed, replaced by the answer.
bool ExtractPartitionDialog(State& st, const std::string& secondTitle, std::string& proposal);
bool InsertPartitionDialog(State& st, const std::string& secondTitle, const std::string& thirdTitle,
                           std::string& proposal);
// kind 1 ADDP, 2 MINP, 3 MAXP.
bool CombinePartitionsCommand(State& st, const std::string& secondTitle, int kind);
bool CoverPartitionDialog(State& st, const std::string& secondTitle);
bool MergePartitionsCommand(State& st, const std::string& secondTitle,
                            const std::string& thirdTitle);
bool FusePartitionsCommand(State& st, const std::string& secondTitle);
bool IntersectPartitionsCommand(State& st, const std::string& secondTitle);
bool ExpandPartitionDialog(State& st, const std::string& secondTitle);

}  // namespace vexal
