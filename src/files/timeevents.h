// Time events files (".tim"): a network that changes over the time points
// 1, 2, 3, ... given as a sequence of events, and the temporal network they
// make: every vertex description and every line label ends in a time record,
// the bracketed list of the time ranges in which the element exists, in the
// selection-list syntax ("[1-3,5-*]", "*" an open end).
//
// The file: a "*Vertices <n>" line (file numbers 1..n), then event lines, a
// two-letter word in columns 1-2 (case does not matter) and its operands
// from column 4; line events may carry a relation after the word ("AE:2").
// Other lines are skipped.
//
//   TI t / TE t              the time of the following events is t (TE: the
//                            events take effect after t)
//   AV v label [x y [z]] [description]   vertex v appears (and gets its data)
//   HV v / SV v / DV v       vertex v hides / shows again / is deleted
//   CV v [x y [z]] [desc]    vertex v moves to a new copy (its open lines go along)
//   AE / AA i j [value] [label]          an edge / arc appears
//   AP i j [value] [label]               two arcs appear
//   HE HA / SE SA / DE DA i j            the live edge / arc hides / shows / ends
//   CE CA i j [value] [label]            the live edge / arc changes its value
//   CT i j / CD i j                      ... changes kind / direction
//   DP i j / PE i j [value] / EP i j [value]   pairs of arcs and edges
//
// Rules where the format leaves it open: an event naming a vertex outside
// 1..n is skipped and counted; vertex events before the vertex was added by
// AV, hiding an element that is hidden and showing one that is shown do
// nothing; a vertex never added by AV gets no time record; coordinates may
// begin with a sign; of lines in parallel a line event takes the oldest
// (hiding the oldest shown one, showing the oldest hidden one), whichever
// way it names the ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/selection.h"

namespace vexal {

class State;
struct net1;

// The name a time events file is opened under: unchanged when a "." stands
// fourth, third or second from its end, otherwise with ".tim" appended.
std::string TimeEventsFileName(const std::string& name);

// Reads the file into a new network that becomes current, titled
// "<number>. <file name> (<vertices>)", and logs
// "N <number> RDTIM "<file>" (<vertices>)" ("?" for the name while a macro
// is recorded). False (with a message, nothing made) when the file cannot be
// opened or read, or has no "*Vertices" line. The network has n vertices
// plus one per CV line.
bool ReadTimeEventsFile(State& st, const std::string& fileName);
// The same on the bytes of a whole file (UTF-8 with the byte-order mark,
// otherwise 8-bit text); nothing is logged.
bool ReadTimeEventsFromMemory(State& st, std::string_view bytes, const std::string& name);

// The open dialog ("Vexal time events (*.tim)|*.tim", folder Net_Dir), then
// the reader; the new network is added to the network selector. Net_Dir
// becomes the chosen file's folder whether or not the read succeeded.
bool OpenTimeEventsDialog(State& st);

// True when the current network has vertex records, every vertex
// description and every line label holds a time record ("[" and "]");
// otherwise the first offender is named in a warning ("Vertex <v> does not
// have valid time record!", "Line connecting vertices <i> and <j> does not
// have valid time record!"); false without a message when there is no
// network or it has no vertex records.
bool CheckTimeRecords(State& st);

// Writes the current network as events ("*Vertices <n>", "*Events", then
// per time point its "TI" and "TE" phases) and logs
// "N <number> WTIM "<file>" (<vertices>)". The caller checks the time
// records first. False (with the warning) when the file cannot be written,
// or, before it is made, when it would not fit where it goes (RoomForFile).
// Records the events cannot give back (a negative x, parallel lines hidden
// in another order than a reading takes them) are written as near as the
// file allows, with a warning. `threads` > 0 fixes the number of threads
// (the file does not depend on it); 0 chooses by the network's size.
bool WriteTimeEventsFile(State& st, const std::string& fileName, int threads = 0);

// ---- Time records (also of the networks in time, netintime.h) ----

// One parsed record per vertex (element v for vertex v, element 0 empty),
// from the first bracketed part of each description.
std::vector<RangeList> ParseVertexTimeLists(const net1& net);
// One parsed record per line, in the order of the ring of all lines from the
// oldest line.
std::vector<RangeList> ParseLineTimeLists(const net1& net);
// The index of the range of the list whose lower / upper end is t; -1 when none.
int FindRangeStartingAt(const RangeList& list, std::int64_t t);
int FindRangeEndingAt(const RangeList& list, std::int64_t t);
// The largest lower end or finite upper end over the lists (open ends do
// not count); `start` when there is none larger.
std::int64_t LastTimePoint(const std::vector<RangeList>& lists, std::int64_t start);
// True when a range of the list meets first..last (first <= last).
bool RangesMeet(const RangeList& list, std::int64_t first, std::int64_t last);

}  // namespace vexal
