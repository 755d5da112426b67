// Operand readers that several topics' rows share.
#pragma once

#include <cstdint>
#include <string>

namespace vexal {

class State;

// A dimension operand: "N", "C" or "V" stand for the dimension of the current
// network, partition or vector; while a macro is played, a written number is
// offered for change first (the question's caption given). False, after a
// message, when the dimension is below 1, and on Cancel.
bool DimensionOperand(State& st, const std::string& token, const std::string& caption,
                      std::int32_t& n);

// A list of classes "[...]" holding "?" is asked while a macro is played
// ("Select clusters", proposing the list without its brackets); the answer
// goes between brackets. Otherwise the list stays as written. False on Cancel.
bool AskClassListInPlay(State& st, std::string& list);

}  // namespace vexal
