// The command lines of session logs and macro files, and the registry through
// which every command adds the replay of its own line.
//
// A command line reads  <kind letter> <number> <KEYWORD> <operands...> (<n>)
// (kind letters N, C, P, S, H, V, E). The runner (runner.h) reads the kind
// letter, the number field and the keyword, finds the row registered for
// that keyword, reads the operands the row declares, resolves the object
// numbers among them onto the objects of this run (each resolution makes its
// object current) and calls the row's handler. The handler calls the same
// worker as the menu command; the worker writes its own report block and its
// own log line with the numbers of this run.
//
// ---- Adding the line of a command (worked example) ----
//
//   // src/replay/lines_mytopic.cpp  (a file of your own in src/replay/)
//   #include "replay/interpreter.h"
//   #include "objects/partition_ops.h"
//   namespace vexal {
//   void RegisterMyTopicMacroLines(MacroInterpreters& reg) {
//     // "C 7 COMP 4 [1] [2] (34)": partition made from network 4.
//     reg.Add('C', "COMP", "N1 i1..2 si", [](State& st, MacroLine& line) {
//       // st.CurrentNetwork is network 4 of the log, renumbered for this run;
//       // line.Int(1) is 1 or 2, line.Int(2) any integer.
//       return ComponentsPartition(st, line.Int(1), line.Int(2));  // the worker's bool
//     });
//   }
//   }  // namespace vexal
//
// and ONE call line `RegisterMyTopicMacroLines(reg);` in RegisterMacroLines()
// in src/replay/registry.cpp (declare it there too). If your workers live in a
// library other than vexal_files/vexal_core, add it to the DEPS of
// src/replay/CMakeLists.txt.
//
// Operand codes (space-separated in the row's operand string, in line order).
// Every operand is read whole by the one rule of replay/operands.h and checked
// before any object is resolved: a token that is no operand of its kind, a
// sign where none is allowed, a value out of range or a missing operand fails
// the line with a message naming it, and nothing is made or changed.
//   #N1        the number field itself is the network operand (nothing more read)
//   #C1 #P #S #H #V   likewise for the other kinds (number field, first role)
//   N1 N2      network, resolved with the first / second network offset
//   C1 C2 C3   partition, first / second / third partition offset
//   P S H V V2 permutation, cluster, hierarchy, vector, second vector
//   i          whole number from 0; "i0..2" within a range
//   si         whole number with a sign allowed; "si-1..5" within a range
//   l          whole number from 0 of up to 63 bits (counts of lines)
//   r          real without sign    sr  real, sign allowed; "r0..1" within a range
//   rv srv     the same for a value an object takes as it is: infinities and
//              NaN are read too ("Inf", "-Inf", "Nan"); r and sr refuse them.
//   b          truth word TRUE or FALSE (any letter case)
//   =by =L|1   a fixed word, one of the spellings (any letter case)
//   dim:NCV    a dimension: one of the letters (the current network's,
//              partition's, vector's, permutation's) or a whole number from 1;
//              "dim:PCV*": a token beginning with "?" asks
//   t          a token as text
//   w          word or quoted text (NextSignedField)
//   file       file name (NextFileNameField); "?" asks by dialog where the
//              handler offers one (see MacroLine::fileDialogRequested)
//   [list]     a selection list "[...]" of numbers and ranges (1-3,6,10-*,
//              from-5), brackets included
//   [classes]  the same, where "?" asks for the classes while a macro is played
//   rest       the rest of the line, leading blanks skipped (at most 300 characters)
//   tail       the rest of the line, leading blanks skipped
// Operands stand between blanks; square brackets group them ("[2,4,1]", "[2
// 0.50]"), with blanks or one comma between; a list must hold no more values
// than the codes inside it read. "(i)", "(dim:NCV)" ...: the operand may be the
// trailing "(<n>)"; any other operand that meets that "(" is missing. After
// the last operand only that "(<n>)" may follow.
// A code ending in "?" (e.g. "i?") is optional: when the line ends before it,
// it and the codes after it are left out of `operands` (check operands.size()).
// A code with "@k=v" (e.g. "r@2=-10") is read only when operand k (0-based)
// holds the whole number v; otherwise it stays in `operands`, absent.
// An object operand that resolves to nothing ends the line with failure
// before the handler runs (the resolver has already told the user).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vexal {

class State;
struct MacroRun;
struct net1;
struct clu1;
struct vec;
struct skupina;
struct hier;
struct WindowSettings;

// The roles in which an object operand is resolved; each has its own offset.
enum class MacroRole {
  Network,
  Network2,
  Partition,
  Partition2,
  Partition3,
  Permutation,
  Cluster,
  Hierarchy,
  Vector,
  Vector2,
};
inline constexpr int kMacroRoles = 10;

// One offset per role (index: static_cast<int>(MacroRole)).
using MacroOffsets = std::array<std::int32_t, kMacroRoles>;

struct MacroOperand {
  std::string code;        // the operand code of the row ("N1", "i", "file", ...)
  std::string text;        // the token as written on the line
  std::int32_t number = 0; // object operands: the resolved number; i/si/b: the value
  std::int64_t count = 0;  // l: the value
  double real = 0;         // r/sr: the value
  bool present = true;     // false for a conditional operand the line does not hold
  // Object operands: the object itself, as it was resolved (a later operand
  // of the same kind moves the current object on; these stay).
  net1* network = nullptr;
  clu1* partition = nullptr;  // partitions and permutations
  skupina* cluster = nullptr;
  hier* hierarchy = nullptr;
  vec* vector = nullptr;
};

// One parsed command line, as a handler receives it.
struct MacroLine {
  std::string_view text;          // the whole line
  int lineNumber = 0;             // 1-based line of the macro file (0: a single line)
  char kind = 0;                  // 'N', 'C', 'P', 'S', 'H', 'V' or 'E'
  std::string numberField;        // token 2 as written
  std::int32_t number = 0;        // token 2 as an integer, as written (not resolved)
  std::string keyword;
  std::vector<MacroOperand> operands;  // the row's operands, in order
  std::int32_t dimension = -1;    // the value of the trailing "(<n>)", -1 when absent
  std::size_t pos = 0;            // 0-based position after the last declared operand
  MacroRun* run = nullptr;        // the running macro (for Resolve)
  State* state = nullptr;

  // Value of operand k (0-based) read as i, si, b or an object number.
  std::int32_t Int(std::size_t k) const { return operands.at(k).number; }
  double Real(std::size_t k) const { return operands.at(k).real; }
  const std::string& Text(std::size_t k) const { return operands.at(k).text; }
  // True when operand k is a file name written as "?" (quoted or not).
  bool FileAsked(std::size_t k) const { return operands.at(k).text == "?"; }
  // Resolves a further object number m of the kind ('N', 'C', ...) in the
  // role; makes it current and returns its number in this run, 0 on failure.
  // `without`: what the line does without it, told as a note when it is not
  // there (ResolveMacroObjectNumber).
  std::int32_t Resolve(char kind, MacroRole role, std::int32_t m, const char* without = nullptr) const;
  // The copy rule: true when the number field differs from operand k as
  // written (a writer that changed its network in place logged the same number).
  bool NewObject(std::size_t k) const { return numberField != operands.at(k).text; }
  // "Line <n>: <text>" (at most 300 characters of the text), for messages.
  std::string Where() const;
  // The settings of the windows (program paths, export defaults); nullptr
  // where the caller gave none (tests).
  WindowSettings* Settings() const;
};

// A handler returns the line's success: the worker's result, or true where
// the command cannot fail.
using MacroHandler = std::function<bool(State&, MacroLine&)>;

struct MacroRow {
  std::string keyword;
  std::vector<std::string> operands;  // the codes, split
  MacroHandler handler;
  bool prefix = false;  // keyword matches every keyword beginning with it
  // A prefix row whose operands depend on the rest of the keyword: the codes
  // of a keyword (empty: `operands`).
  std::function<std::string(std::string_view keyword)> variant;
  // The codes of a line with this keyword.
  std::vector<std::string> CodesFor(std::string_view keyword) const;
};

// Per kind letter a keyword -> row table. One is built per program (or per
// test) by RegisterMacroLines; it holds no program state.
class MacroInterpreters {
 public:
  // Registers the line of a keyword. The operand string lists the codes
  // above, separated by blanks. Registering a keyword twice replaces the row.
  void Add(char kind, std::string keyword, std::string_view operands, MacroHandler handler);
  // A row taking every keyword that begins with `prefix` (exact rows win).
  void AddPrefix(char kind, std::string prefix, std::string_view operands, MacroHandler handler);
  // A prefix row whose codes `codesOf` gives for each keyword.
  void AddPrefix(char kind, std::string prefix,
                 std::function<std::string(std::string_view keyword)> codesOf, MacroHandler handler);

  // The row for the keyword, or nullptr.
  const MacroRow* Find(char kind, std::string_view keyword) const;
  bool Knows(char kind, std::string_view keyword) const { return Find(kind, keyword) != nullptr; }
  // "<kind> <keyword>" of every row registered again: the program's own
  // registration has none, since a row registered twice hides the first
  // silently.
  const std::vector<std::string>& Replaced() const { return replaced_; }

 private:
  static int Index(char kind);
  std::array<std::map<std::string, MacroRow, std::less<>>, 7> exact_;
  std::array<std::vector<MacroRow>, 7> prefixes_;
  std::vector<std::string> replaced_;
};

// Whether the k-th token (1-based) after the keyword of the row's lines is an
// object operand: the operand that a repetition (OBJECTSk) raises. True also
// beyond the declared operands, which the handler may resolve itself.
bool IsObjectOperand(const MacroRow& row, int k);

// Where the operands of a command line stand, as the one rule reads them
// (the number field is no operand here unless the row's "#" code reads it):
// per operand of the row its code and the bytes [begin, end) of its token on
// the line (begin == end: absent). Empty when the line has no row; `problem`
// (if given) gets what the rule finds wrong with the line.
struct LocatedOperand {
  std::string code;
  std::size_t begin = 0, end = 0;
};
std::vector<LocatedOperand> LocateOperands(const MacroInterpreters& rows, std::string_view line,
                                           std::string* problem = nullptr);

// The text with ASCII letters in upper case (keywords and truth words).
std::string AsciiUpper(std::string_view text);

// Fills the registry with every command line that exists (src/replay/registry.cpp).
void RegisterMacroLines(MacroInterpreters& reg);

// The program a line that starts one (R, SPSS) may start: always the one of
// the settings (`configured`); a line naming another (`written`) is told
// about, since a macro must not start programs of its own choosing.
std::string ConfiguredProgram(const MacroLine& line, const std::string& configured,
                              const std::string& written);

// The registration functions of this folder (one per topic).
void RegisterObjectMacroLines(MacroInterpreters& reg);  // read/write/dispose/inline rows

}  // namespace vexal
