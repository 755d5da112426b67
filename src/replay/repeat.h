// Repeat Last Command: the last command line of the session log is run
// again a number of times, repetition i on the objects whose numbers are
// those of the line plus i (roles the user fixes keep their objects). The
// scalar results of the logged run and of each repetition are gathered into
// new vectors, one per result value.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "replay/interpreter.h"

namespace vexal {

class State;
struct MacroHooks;
struct vec;

// The result vectors of a command line's keyword (the line's third token):
// their names in the order in which the worker fills CommandResults; empty
// for a keyword that yields no results.
std::vector<std::string> RepeatResultNames(std::string_view commandLine);
// The same for the keyword itself.
std::vector<std::string> KeywordResultNames(std::string_view keyword);

// The last line of a session log that starts with a kind letter (C, E, H, N,
// P, S, V) and a blank; empty when there is none. Only the lines that begin
// within the bytes [from, to) of the file are looked at.
std::string LastCommandLine(const std::string& logFileName, std::uintmax_t from = 0,
                            std::uintmax_t to = UINTMAX_MAX);
// The last command line that run `run` of Repeat Last Command logged: the
// last before the record of its results ("V 0 REPEATRESULTS <run>", the
// last such record in the log) and after the record of the run before it;
// empty when there is none.
std::string RepeatedRunLine(const std::string& logFileName, std::int32_t run);

// ---- The result vectors in the session log ----
//
// The log names the results of a repetition by the runs that gave them, not
// by their values, so that a session replayed on other data makes the
// vectors of its own runs: "V 0 REPEATRESULTS <i>" records the command
// results then in force as those of run i (0, the logged run, begins a new
// record), and "V <k> REPEATVEC <keyword> <r> (<d>)" makes vector k of the
// keyword's r-th result over the d runs recorded. Logs written before hold
// the vectors' values (CONSTANTVEC and PUT lines) and replay as they did.

// Records State::CommandResults as the results of run `run` and logs its
// line; false when the run does not follow those recorded (0 always does).
bool RecordRepeatResults(State& st, std::int32_t run);
// Makes the vector of the r-th result (1-based) of the keyword over the runs
// recorded, titled with the result's name, and logs its line; nullptr when
// the keyword has no r-th result or no run is recorded.
vec* RepeatResultVector(State& st, const std::string& keyword, int r);

// Which roles keep their objects, in the order of the Options dialog's Fix
// list: first network, first partition, first vector, cluster, permutation,
// hierarchy, second network, second partition, second vector, third partition.
using RepeatFixes = std::array<bool, 10>;

// Asks the number of repetitions (first answer `count`) and whether the
// repetitions report, runs them and makes the result vectors. `count`
// becomes the number asked, or the number that ran when a repetition failed.
// `caption` shows the progress ("Repetition: <i>"). False when nothing ran
// (no command line, Cancel, a count below 1) and when the user stopped a
// repetition: the repetitions are one action, undone as a whole.
bool RepeatLastCommand(State& st, const MacroInterpreters& rows, const RepeatFixes& fixes,
                       std::int32_t& count, const std::function<void(const std::string&)>& caption,
                       MacroHooks* hooks = nullptr);

}  // namespace vexal
