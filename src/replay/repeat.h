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

// The result vectors of a command line's keyword (the line's third token):
// their names in the order in which the worker fills CommandResults; empty
// for a keyword that yields no results.
std::vector<std::string> RepeatResultNames(std::string_view commandLine);

// The last line of a session log that starts with a kind letter (C, E, H, N,
// P, S, V) and a blank; empty when there is none.
std::string LastCommandLine(const std::string& logFileName);

// Which roles keep their objects, in the order of the Options dialog's Fix
// list: first network, first partition, first vector, cluster, permutation,
// hierarchy, second network, second partition, second vector, third partition.
using RepeatFixes = std::array<bool, 10>;

// Asks the number of repetitions (first answer `count`) and whether the
// repetitions report, runs them and makes the result vectors. `count`
// becomes the number asked, or the number that ran when a repetition failed.
// `caption` shows the progress ("Repetition: <i>"). False when nothing ran
// (no command line, Cancel, a count below 1).
bool RepeatLastCommand(State& st, const MacroInterpreters& rows, const RepeatFixes& fixes,
                       std::int32_t& count, const std::function<void(const std::string&)>& caption,
                       MacroHooks* hooks = nullptr);

}  // namespace vexal
