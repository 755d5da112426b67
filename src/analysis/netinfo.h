// The read-only reports on the current network: Info > Network > General
// (counts of lines, loops and multiple lines, densities, average degree, the
// lines with the highest or lowest values) and Info > Network > Indices.
#pragma once

#include <cstdint>

namespace vexal {

class State;

// The value of `start` that makes ReportNetworkInfo ask count and start.
inline constexpr std::int32_t kAskLineRanking = 1000000000;

// Writes the General report and the INFONET line. count > 0 lists the lines
// with the highest values, < 0 the lowest, from rank `start`. False when
// there is no network or the question was cancelled (nothing reported).
bool ReportNetworkInfo(State& st, std::int32_t count, std::int32_t start);

// Writes the Indices report and the NETINDICES line; false without network.
bool ReportNetworkIndices(State& st);

}  // namespace vexal
