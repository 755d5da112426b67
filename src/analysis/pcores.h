// Cores: the generalized cores of a vertex function (Net > Vector > PCore),
// the cores of 2-mode networks and the valued cores (Net > Partitions > Core
// and Valued Core).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexal {

class State;
struct net1;
struct vec;

// The vertex functions of the generalized cores, by the code the menu item
// passes and the log line carries.
enum PCoreCode : int {
  PCoreInDegree = 1,
  PCoreOutDegree = 2,
  PCoreAllDegree = 3,
  PCoreInOutDegree = 4,
  PCoreInSum = 5,
  PCoreOutSum = 6,
  PCoreAllSum = 7,
  PCoreInMax = 8,
  PCoreOutMax = 9,
  PCoreAllMax = 10,
  PCoreMaxInOutDegree = 11,
  PCoreMaxInOutSum = 12,
};

// The generalized core number of every vertex of net for the function of
// `code` (1..12): the largest t such that the vertex lies in the largest set
// in which every vertex has p >= t on the subnetwork the set induces.
std::vector<double> GeneralizedCoreNumbers(const net1& net, int code, State* progress = nullptr);

// Net > Vector > PCore: a new current vector of the core numbers of the
// current network, described and logged. False (nothing made) without a
// network or with a code outside 1..12.
bool ComputeGeneralizedCores(State& st, int code);

// Net > Numbering > Core + Degree: a new current permutation of the vertices
// by falling all-direction core number and, within a core number, by falling
// number of lines to vertices of the same or a higher core (a loop counts).
// Leaves LineDirectionMode at All. The caller brackets it. False without a
// network.
bool CoreDegreeNumbering(State& st);

// ---- Valued cores ----

// The thresholds of a valued core: a first value and a step (> 0), or the
// values of a vector (strictly increasing, at least one).
struct ValuedCoreThresholds {
  const vec* vector = nullptr;  // null: first and step
  double first = 0, step = 1;
};

// Net > Partitions > Valued Core: peels the current network at rising
// thresholds of a vertex's sum (or, with useMax, maximum) of the values of
// its lines in `mode` (0 input, 1 output, 2 all) to vertices not yet peeled;
// a vertex's class is the number of the threshold at which it goes. Writes
// its table into the open report block; a new current partition. False
// (nothing made) without a network, with a step not above 0, a first
// threshold that is no number, or a vector that is empty or not strictly
// increasing.
bool ValuedCorePartition(State& st, int mode, bool useMax, const ValuedCoreThresholds& thresholds);

// How valued cores of sums peel, for tests: `threads` fill the snapshot of
// values in whole units (0: as the work suits); with `units` false the sums
// are always peeled as real numbers, as for values that are not exact.
void SetValuedCorePeeling(int threads, bool units);

// True when the n values 1..n of v rise strictly (and n >= 1).
bool StrictlyIncreasing(const std::vector<double>& v, int n);

// ---- 2-mode cores ----

// The vertices of the (k1, k2)-core of a 2-mode network: rows (vertices
// 1..dimen2) with at least k1 lines and columns with at least k2 lines among
// the vertices kept (every line counts at both ends, a loop twice). keep[v]
// is 1 for a vertex of the core; returns the number of passes over the
// vertices in vertex order (the last one removes nothing).
int ReduceToTwoModeCore(const net1& net, std::int64_t k1, std::int64_t k2, std::vector<char>& keep);
// The same with the sums of line values and real thresholds.
int ReduceToTwoModeValuedCore(const net1& net, double t1, double t2, std::vector<char>& keep);

// Net > Partitions > Core > 2-Mode and Valued Core > 2-Mode: a new current
// 0/1 partition of the core, in its own report block. False without a
// 2-mode network.
bool ComputeTwoModeCore(State& st, std::int32_t k1, std::int32_t k2);
bool ComputeTwoModeValuedCore(State& st, double t1, double t2);

// Net > Partitions > Core > 2-Mode Review: the sizes and weak component
// counts of the (k1, k2)-cores for k1 = k1Start, k1Start + 1, ... and, for
// each, k2 = k2Start, k2Start + 1, ... while the core is not empty, as a
// table in its own report block. Start values below 0 count as 0 (they keep
// the same vertices). False without a 2-mode network.
bool ReportTwoModeCores(State& st, std::int32_t k1Start, std::int32_t k2Start);

// Net > Partitions > Core > 2-Mode Border: the border of the nonempty
// (k1, k2)-cores (for each k1 the largest k2 and for each k2 the largest k1)
// as a table in its own report block and as four new vectors (k1, k2, #Rows,
// #Cols; the last current). False without a 2-mode network.
bool ComputeTwoModeCoreBorder(State& st);

}  // namespace vexal
