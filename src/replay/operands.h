// Operand helpers shared by the rows of several kinds: dimension tokens,
// the values that Macro > Play offers for change, class lists with "?", and
// the dimension tests of rows that take two objects.
//
// Questions are asked only while a macro is played from Macro > Play
// (State::PlayingMacroFile): File > Repeat Session and the start-up macro
// run on the values written in the line, so that they never stop a
// headless run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexal {

class State;

// A dimension operand: each letter of `letters` that the token begins with
// stands for a current object's dimension ("N" network, "C" partition,
// "P" permutation, "V" vector); anything else is read as a number, which
// Macro > Play offers for change first under `caption`. False on Cancel or
// when the dimension is below 1 (after a message).
bool DimensionOperand(State& st, const std::string& token, const std::string& caption,
                      std::int32_t& n, std::string_view letters = "NCV");

// Under Macro > Play the value is offered for change; false on Cancel.
// Otherwise the value stays as read and the answer is true.
bool PlayInteger(State& st, const std::string& caption, const std::string& prompt,
                 std::int32_t& value);
bool PlayReal(State& st, const std::string& caption, const std::string& prompt, double& value);

// A class list "[...]" of a line: under Macro > Play a list holding "?" is
// asked ("Select clusters", preset with the list without its brackets) and
// the answer put between brackets. False on Cancel.
bool ClassListOperand(State& st, std::string& list);

// The dimension test of a row: false, after the warning, when a and b differ.
bool SameDimensions(State& st, std::int32_t a, std::int32_t b, const std::string& warning);

// The test of a row whose worker reads vertex labels or shapes: in the
// edition without vertex data they do not exist, and the line fails with a
// warning saying so instead of failing silently.
bool CurrentNetworkHasVertexData(State& st);

}  // namespace vexal
