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
#include <vector>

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

// ---- The one rule of operands ----
//
// Every operand of a command line is read whole and checked before anything
// is resolved, made or changed; a line whose operands break the rule fails
// with a message naming it.
//
// Tokens. Operands are separated by blanks. A list in square brackets groups
// operands, separated there by blanks or one comma ("[2,4,1]", "[100, 2,
// 0.100]"); a token runs to the next blank, in a list also to "," or "]".
// So "2,5" outside a list is one token, and no number. The trailing "(<n>)"
// is read only by the operands that take the dimension ("(i)" codes); for any
// other operand a "(" there means that the operand is missing. Nothing but
// that "(<n>)" may follow the last operand: a line with more operands than
// its command takes was meant as another line.
//
// Values. A whole number is digits only (a sign only where the operand may be
// negative), within the operand's range; a real is a number with "." as its
// point and an optional exponent, without a sign where the operand may not be
// negative, and finite unless the operand is a value an object takes as it is
// ("Inf", "-Inf", "Nan" as the lines log them, any letter case, "+Inf" of the
// files). A truth word is TRUE or FALSE, a fixed word one of its spellings
// (any letter case); a selection list holds numbers and ranges only.
struct OperandCursor {
  std::size_t pos = 0;
  char close = 0;             // ']' or ')' inside a list, else 0
  bool itemExpected = false;  // just after the list's opening or a comma
};

// The next token of the line from the cursor on; empty when the operand is
// missing (the end of the line, an empty list item, or the trailing "(" of
// the dimension when `parenthesised` is false).
std::string_view NextOperandToken(std::string_view text, OperandCursor& c, bool parenthesised);
// Leaves a list the cursor stands in: false when it holds a further value.
bool LeaveOperandList(std::string_view text, OperandCursor& c);

// One operand code of a row (the codes are listed in interpreter.h), parsed.
struct OperandSpec {
  enum class Kind {
    NumberField,  // "#N1" ...: the line's own object number
    Object,       // N1 N2 C1 C2 C3 P S H V V2
    Whole,        // i, si, with an optional range "i0..2"
    Count,        // l: a whole number of up to 63 bits
    Real,         // r sr rv srv
    Truth,        // b
    Word,         // "=by", "=L|1"
    Dimension,    // "dim:NCV": one of the letters or a whole number from 1
    Token,        // t
    Field,        // w
    File,         // file
    List,         // [list]: numbers and ranges; "?" refused
    Classes,      // [classes]: the same, "?" asked while a macro is played
    Rest,         // rest
    Tail,         // tail
    Unknown,
  };
  std::string code;  // as registered
  Kind kind = Kind::Unknown;
  bool optional = false;       // "?" at the end
  bool parenthesised = false;  // "(...)": may be the trailing "(<n>)"
  bool sign = false;           // si, sr, srv
  bool anyValue = false;       // rv, srv
  // Real: "r0..1", "sr-1..1": the value within these bounds (as written in the code).
  bool realRange = false;
  double realLow = 0, realHigh = 0;
  std::string realBounds[2];
  std::int64_t low = 0, high = 0;  // Whole, Count, Dimension
  std::string words;  // Word: the spellings, "|" between; Dimension: the letters
  bool asks = false;  // Dimension "dim:PCV*": a token beginning with "?" asks
  char objectKind = 0;  // Object, NumberField: 'N', 'C', ...
  int role = 0;         // Object, NumberField: static_cast<int>(MacroRole)
  int condition = -1;   // "@k=v": read only when operand k holds the value v
  std::int64_t conditionValue = 0;
};
OperandSpec ParseOperandSpec(std::string_view code);

// An operand as the one rule read it from a line.
struct OperandToken {
  std::size_t begin = 0, end = 0;  // its text on the line (begin == end: absent)
  std::string text;
  bool present = false;
  std::int64_t whole = 0;  // Whole, Count, Object, NumberField, Truth; Dimension 0 for a letter
  double real = 0;
};

// What is wrong with a line's operands: empty when nothing is.
struct OperandProblem {
  std::string what;   // the message before the line, e.g. "A whole number is needed instead of \"x\""
  bool Found() const { return !what.empty(); }
};

// Reads the operands of the codes from `pos` (after the keyword) by the one
// rule; `numberField` is token 2 of the line. On a problem the tokens read
// so far are kept. `cursor` is left after the last operand.
bool ReadOperandTokens(std::string_view text, std::string_view numberField,
                       const std::vector<std::string>& codes, std::size_t pos,
                       std::vector<OperandSpec>& specs, std::vector<OperandToken>& tokens,
                       OperandCursor& cursor, OperandProblem& problem);

// The value of a real operand's token by the rule above; false after the
// message naming the line.
enum class RealOperandRange { Finite, AnyValue };
bool RealOperand(State& st, const MacroLine& line, std::string_view token, double& x,
                 RealOperandRange range = RealOperandRange::Finite, bool sign = true);
// A whole number of the line by the rule above (from `low` to `high`);
// false after the message naming the line.
bool WholeOperand(State& st, const MacroLine& line, std::string_view token, std::int64_t low,
                  std::int64_t high, std::int64_t& x);
// Dividing values of a report ("1.5 3", "-2 0 2.5"): finite numbers
// separated by blanks, or "#<k>" for k classes of equal width; false after
// the message naming the line.
bool DividingValuesOperand(State& st, const MacroLine& line, std::string_view text);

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

// The line direction operand k of a row (0 input, 1 output, 2 all; the code
// "i0..2" refuses any other value before the line runs): stored in
// State::LineDirectionMode for the workers that walk around vertices.
bool DirectionOperand(State& st, const MacroLine& line, std::size_t k);

// The kind operand k of the component rows (1 strong, 2 weak): any other
// value is refused with a message naming the line.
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
