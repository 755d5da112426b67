// Selection lists: short lists such as 1-3,6,10-15 that select vertices,
// classes or relation numbers, typed by the user or carried between square
// brackets by a session-log line.
//
// Syntax (of the text as parsed, normally "[" + answer + "]"): everything
// before the first "[" is skipped (a text without "[" is read from its start);
// elements are separated by "," or "/" and the list ends at "]" (or at the end
// of the text). Blanks are ignored ("1 0" is 10). An element is a number or a
// range "a-b" (split at its first "-"); "a-*" (a "*" anywhere in the second
// part) is a and above, "from-b" (any case) is b and above. A part that is not
// a number counts as 0, so "x" and a lone "-" give (0,0). Elements that are
// empty after removing blanks give no range.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vexal {

class State;

// The open upper end of a range ("5-*").
inline constexpr std::int32_t kRangeOpenEnd = std::numeric_limits<std::int32_t>::max();

struct RangeNode {
  std::int32_t low = 0;
  std::int32_t high = 0;
  friend bool operator==(const RangeNode&, const RangeNode&) = default;
};

// A parsed list: its ranges in the order of the text; empty selects nothing.
using RangeList = std::vector<RangeNode>;

// Appends one range per element of the text at the tail of `list`.
void ParseRangeList(std::string_view text, RangeList& list);
// The range of a list of one element "a", "a-b" or "a-*" written without
// blanks, each number of at most nine digits, and closed by "]" (the usual
// time record): what ParseRangeList gives for it, read directly; false for
// any other text.
bool ParseSingleRange(std::string_view text, RangeNode& range);
// True when low <= value <= high for some range of the list.
bool InRangeList(std::int64_t value, const RangeList& list);
// Empties the list.
void FreeRangeList(RangeList& list);

// The prompts used with InputRangeList.
inline constexpr std::string_view kRangeListPrompt = "Example: 1-3,6,10-15";
inline constexpr std::string_view kRelationListPrompt =
    "Empty string or list of relations,\ne.g. 1-3,6,10-15";

// Asks for a list with a single-line input query proposing `text`; on OK
// stores the answer with every blank turned into "," in `text` and returns
// true; false (text unchanged) on Cancel.
bool InputRangeList(State& st, const std::string& caption, const std::string& prompt,
                    std::string& text);

// The name of relation r in a network's relation-name text (`mulnet`,
// entries "*<r>* \"<name>\" "), with its enclosing double quotes; empty when
// the text has no entry "*<r>*". The first entry counts.
std::string RelationLabel(std::int64_t r, std::string_view mulnet);

}  // namespace vexal
