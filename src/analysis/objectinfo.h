// The read-only reports on partitions, hierarchies and vectors (Info >
// Partition, Hierarchy, Vector), the dividing values shared with other
// reports, and Info > Memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexal {

class State;

// Info > Partition (values = the current partition's classes) or Info >
// Hierarchy (values = nullptr: the member counts of the current hierarchy's
// top nodes). count > 0 ranks the highest values, < 0 the lowest, from rank
// `start`; rows of the frequency table need at least `minFrequency`; a
// negative minFrequency asks (count and start for a partition only, then the
// minimum frequency). Logs INFOCLU1 / INFOCLU2 / INFOHIE. False when nothing
// was reported (no object, Cancel, a refused hierarchy).
bool ReportPartitionInfo(State& st, const std::vector<std::int32_t>* values, std::int32_t count,
                         std::int32_t start, std::int32_t minFrequency);

// The value of `start` that makes ReportVectorInfo ask.
inline constexpr std::int32_t kAskVectorRanking = 1000000000;

// Info > Vector on the current vector: extremes, ranking, statistics,
// quantiles, the frequency table by the dividing values (from
// st.CurrentLine when it is not empty, else asked) and the INFOVEC line.
// False when nothing was reported.
bool ReportVectorInfo(State& st, std::int32_t count, std::int32_t start);

// The thresholds of the dividing-values answer (mode 1: the current vector's
// values, 0: the line values of the current network). False when cancelled,
// all values are equal, there are no lines or no number was given.
bool InputDividingValues(State& st, int& count, double& maximum, double& minimum, int mode,
                         std::vector<double>& thresholds);

// The class of x: the smallest i (0-based) with x <= thresholds[i], or count.
int IntervalIndex(const std::vector<double>& thresholds, int count, double x);

// Info > Memory: the memory figures and the MEMORYSTATUS line.
void ReportMemoryStatus(State& st);

// "#,###" (no digit for 0) right-aligned in 15 characters.
std::string FormatKilobytes(double kilobytes);

}  // namespace vexal
