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
struct MacroLine;

// A dimension operand: each letter of `letters` that the token begins with
// stands for a current object's dimension ("N" network, "C" partition,
// "P" permutation, "V" vector); anything else is read as a number, which
// Macro > Play offers for change first under `caption`. False on Cancel or
// when the dimension is below 1 (after a message).
bool DimensionOperand(State& st, const std::string& token, const std::string& caption,
                      std::int32_t& n, std::string_view letters = "NCV");

// ---- Real operands ----
//
// Every real operand of a line is read by one rule: the whole token is a
// number ("." decimal point, optional exponent), and an infinity or NaN
// ("Inf", "-Inf", "Nan" as the lines log them, any letter case, "+Inf" of
// the files) only where the operand is a value an object takes as it is.
// Factors, thresholds, angles, sizes and probabilities must be finite, as
// the menus' questions take them. Anything else is refused with a message
// naming the line, instead of being read as 0 or turning into NaN.
enum class RealOperandRange { Finite, AnyValue };

// The token of a real operand from `pos` on: NextSignedToken when `sign`,
// else NextToken (whose "-" is a delimiter); a negative exponent stays with
// its number ("1e-300"), as the log writes very small values.
std::string NextRealToken(std::string_view text, std::size_t& pos, bool sign);
// The value of a real operand's token by the rule above; false after the
// message.
bool RealOperand(State& st, const MacroLine& line, std::string_view token, double& x,
                 RealOperandRange range = RealOperandRange::Finite);
// The next real operand of the line from line.pos on (which moves past it);
// a missing one is refused too.
bool NextRealOperand(State& st, MacroLine& line, double& x, bool sign = true,
                     RealOperandRange range = RealOperandRange::Finite);

// Under Macro > Play the value is offered for change; false on Cancel.
// Otherwise the value stays as read and the answer is true.
bool PlayInteger(State& st, const std::string& caption, const std::string& prompt,
                 std::int32_t& value);
bool PlayReal(State& st, const std::string& caption, const std::string& prompt, double& value);

// A class list "[...]" of a line: under Macro > Play a list holding "?" is
// asked ("Select clusters", preset with the list without its brackets) and
// the answer put between brackets. False on Cancel.
bool ClassListOperand(State& st, std::string& list);

// A line refused as its menu item refuses the command: the item's warning.
bool Refused(State& st, const std::string& warning);

// The dimension test of a row: false, after the warning, when a and b differ.
bool SameDimensions(State& st, std::int32_t a, std::int32_t b, const std::string& warning);

// The line direction operand k of a row (0 input, 1 output, 2 all; its low 8
// bits count): stored in State::LineDirectionMode for the workers that walk
// around vertices. Any other value is refused with a message naming the
// line, so that a damaged log never runs a command under a direction it does
// not name (workers would take it for "all" and log it as read).
bool DirectionOperand(State& st, const MacroLine& line, std::size_t k);

// The kind operand k of the component rows (1 strong, 2 weak; low 8 bits):
// any other value is refused with a message naming the line.
bool ComponentKindOperand(State& st, const MacroLine& line, std::size_t k, int& kind);
// The test of a row whose worker reads vertex labels or shapes: in the
// edition without vertex data they do not exist, and the line fails with a
// warning saying so instead of failing silently.
bool CurrentNetworkHasVertexData(State& st);
// The test of a row whose command has nothing to work on in a network
// without lines (a layout, a clustering of lines, a table of them): the line
// fails with "There are no lines in network!" instead of passing for done.
bool CurrentNetworkHasLines(State& st);

}  // namespace vexal
