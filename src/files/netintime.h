// Networks in time: a temporal network (every vertex description and line
// label ending in a time record, timeevents.h) cut into ordinary networks at
// time points or for an interval, and time records added to an ordinary
// network from two partitions.
#pragma once

#include <cstdint>

namespace vexal {

class State;
struct clu1;
struct net1;

// The questions of Net > Transform > Generate in Time ("Select first time
// point", "Select last time point", for time points "Select step (>0)"),
// then the generation. False on Cancel (nothing generated).
bool GenerateNetworksInTimeDialog(State& st, bool withPartition, bool withVector,
                                  bool onlyDifferent, bool interval);

// Cuts the current network at the time points first, first +- step, ...
// up to last (downwards when last < first), or, with `interval`, once for the
// interval first..last. With `onlyDifferent` a time point is left out when
// its network equals that of the previous one. The current partition and
// vector are cut the same way when asked for. Every network made shares
// the source's relation names and line labels (which keep their records);
// the last made is current. Logs
// "N <last> TIME<ALL|DIF|INT><PAR|XXX><VEC|XXX> <source> [<partition>] [<vector>]
//  [<first>,<last>,<step>] (<n>)".
bool GenerateNetworksInTime(State& st, bool withPartition, bool withVector, bool onlyDifferent,
                            std::int32_t step, std::int32_t last, std::int32_t first,
                            bool interval);

// Appends " [<start>-<end>]" to every vertex description of the current
// network (start: the class in the current partition, end: its class in
// `second`) and " [1-*]" to every line label, in place; logs
// "N <net> ADDTIMEINT <net> <first partition> <second partition> (<n>)".
// The caller checks the objects and their dimensions.
bool AddTimeIntervalsFromPartitions(State& st, const clu1& second);
// Whether the network already carries time records (its first vertex's
// description holds one): time intervals are not added twice.
bool HoldsTimeRecords(const net1& net);
inline constexpr const char* kTimeRecordsHeld = "There are already time records in the network!";

}  // namespace vexal
