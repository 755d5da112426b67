// Operand helpers shared by the rows of several kinds.
#include "replay/operands.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "core/quoting.h"
#include "core/dialogs.h"
#include "core/dividing.h"
#include "core/objects.h"
#include "core/selection.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "replay/interpreter.h"

namespace vexal {

// Reads and checks the operands written on a macro line before a command uses them.
// ParseOperandSpec turns each operand code into an OperandSpec, and ReadOperandTokens walks the
// codes in order, taking text through one OperandCursor that remembers whether it stands inside a
// list. The checks for numbers and lists know nothing of State and describe a failure in an
// OperandProblem, which the reader hands back to its caller. The helpers that take State show
// their own messages, may ask the user while PlayingMacroFile is set, and return false when the
// row must stop.
bool DimensionOperand(State& st, const std::string& token, const std::string& caption,
                      std::int32_t& n, std::string_view letters) {
  // Only the first character decides, so "N" and "Nx" both mean the network. An empty token gives
  // 0 here and takes the number branch.
  const char c = token.empty() ? 0 : token[0];
  const bool letter = c != 0 && letters.find(c) != std::string_view::npos;
  if (letter && c == 'N') {
    // Without a current object the dimension becomes 0, which the test for at least 1 below turns
    // into a message. The other letters work the same way.
    n = st.CurrentNetwork ? st.CurrentNetwork->dimen : 0;
  } else if (letter && c == 'C') {
    n = st.CurrentPartition ? st.CurrentPartition->dimen : 0;
  } else if (letter && c == 'P') {
    n = st.CurrentPermutation ? st.CurrentPermutation->dimen : 0;
  } else if (letter && c == 'V') {
    n = st.CurrentVector ? st.CurrentVector->dimen : 0;
  } else {
    n = StrToIntOrZero(token);
    // Only a written number is offered for change; a dimension taken from a current object is not.
    // A cancelled question returns at once, without the message below.
    if (!PlayInteger(st, caption, "", n)) return false;
  }
  // This test comes after the question, so a changed number is checked too.
  if (n < 1) {
    st.platform.ShowMessage("Dimension must be at least 1: " + QuotedInMessage(token));
    return false;
  }
  return true;
}

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

// Folds only the ASCII letters, so the result does not depend on the locale and other bytes must
// match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

std::string Quoted(std::string_view token) { return "\"" + QuotedInMessage(token) + "\""; }

// The whole number of the token: digits, a leading "-" only when `sign`.
// False with the problem otherwise.
bool ReadWhole(std::string_view token, bool sign, std::int64_t low, std::int64_t high,
               std::int64_t& value, OperandProblem& problem) {
  std::string_view digits = token;
  const bool minus = !digits.empty() && digits.front() == '-';
  if (minus) digits.remove_prefix(1);
  // A lone "-" has no digits left and is refused here, as is "+5", because "+" is not a digit.
  bool whole = !digits.empty();
  for (char c : digits) whole = whole && c >= '0' && c <= '9';
  if (!whole) {
    problem.what = "A whole number is needed instead of " + Quoted(token);
    return false;
  }
  // Tested after the digits, so "-x" is reported as no whole number and "-5" as a number with an
  // unwanted sign. "-0" is refused here as well.
  if (minus && !sign) {
    problem.what = "A number without a sign is needed instead of " + Quoted(token);
    return false;
  }
  std::int64_t v = 0;
  bool over = false;
  for (char c : digits) {
    // Stops before the multiplication can overflow, which is undefined for signed integers. The
    // limit is 922337203685477579: with a further digit 9 it becomes 9223372036854775799, still
    // below the maximum of 9223372036854775807.
    if (v > (std::numeric_limits<std::int64_t>::max() - 9) / 10) {
      over = true;
      break;
    }
    v = v * 10 + (c - '0');
  }
  if (minus) v = -v;
  // After an early stop v holds only the leading digits, so the flag has to be tested along with
  // the bounds.
  if (over || v < low || v > high) {
    problem.what = "A whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                   " is needed instead of " + Quoted(token);
    return false;
  }
  // Written only on success, so a caller's default survives a refused token.
  value = v;
  return true;
}

bool ReadReal(std::string_view token, bool sign, bool anyValue, double& value,
              OperandProblem& problem) {
  std::string_view t = token;
  // "+Inf" is how the files write a positive infinity.
  if (t.size() > 1 && t[0] == '+' && t[1] != '-' && t[1] != '+') t.remove_prefix(1);
  double v = 0;
  // from_chars ignores the locale, skips no blanks and takes no leading "+", which is why the plus
  // is removed first. It also reads "inf" and "nan" in any letter case.
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole token must be used up: "1.5x" stops at the "x" and is refused. For "1e999" the end
  // is still reached, so that token gets the message about a finite number further down.
  const bool read = !t.empty() && end == t.data() + t.size();
  if (!read || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    problem.what = "A number is needed instead of " + Quoted(token);
    return false;
  }
  // Looks at the character and not at the value, so "-0" and "-inf" are refused too where no sign
  // is allowed.
  if (!sign && !t.empty() && t.front() == '-') {
    problem.what = "A number without a sign is needed instead of " + Quoted(token);
    return false;
  }
  // A number beyond the range of a double is not the value written.
  if (ec == std::errc::result_out_of_range || (!anyValue && !std::isfinite(v))) {
    problem.what = "A finite number is needed instead of " + Quoted(token);
    return false;
  }
  value = v;
  return true;
}

// A selection list "[...]": numbers, ranges "a-b", "a-*" and "from-b",
// separated by "," or "/"; where the list may be asked, an element holding
// "?" (the whole list is asked while a macro is played).
bool ValidSelectionList(std::string_view list, bool asked) {
  // The shortest list that passes is "[]"; its single empty element is skipped below, as is the
  // gap in "[1,,3]".
  if (list.size() < 2 || list.front() != '[' || list.back() != ']') return false;
  std::string_view inner = list.substr(1, list.size() - 2);
  // Blanks are dropped only around an element. Those inside it stay, so "1 - 3" fails because "1 "
  // is not a number.
  auto trim = [](std::string_view e) {
    while (!e.empty() && Blank(e.front())) e.remove_prefix(1);
    while (!e.empty() && Blank(e.back())) e.remove_suffix(1);
    return e;
  };
  // Ten digits at most keep the sum far inside 64 bits, and the last test then limits it to 32
  // bits: "2147483647" passes and "2147483648" does not.
  auto number = [](std::string_view n) {
    if (n.empty() || n.size() > 10) return false;
    std::int64_t v = 0;
    for (char c : n) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    return v <= std::numeric_limits<std::int32_t>::max();
  };
  std::size_t start = 0;
  for (;;) {
    const std::size_t stop = inner.find_first_of(",/", start);
    const std::string_view e =
        trim(inner.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start));
    // An element with a "?" is accepted whatever else it holds, since the question will replace
    // the list's text.
    if (!e.empty() && !(asked && e.find('?') != std::string_view::npos)) {
      // The first dash splits the element, so "-3" has an empty left side and is refused; a list
      // cannot hold negative numbers.
      const std::size_t dash = e.find('-');
      if (dash == std::string_view::npos) {
        if (!number(e)) return false;
      } else {
        const std::string_view a = e.substr(0, dash), b = e.substr(dash + 1);
        // The left side is a number or the word "from", the right side a number or "*": "1-3",
        // "10-*" and "from-5" all pass.
        const bool fromA = number(a) || EqualsIgnoringCase(a, "from");
        if (!fromA || !(number(b) || b == "*")) return false;
      }
    }
    // The element just checked was the last one when no separator follows it.
    if (stop == std::string_view::npos) return true;
    start = stop + 1;
  }
}

}  // namespace

// The result is a view into the text, and callers work out its position from that. The cursor may
// have moved past brackets or a comma even when the result is empty, so a caller that wants to go
// on must restore it. For "[2,4]" the first call opens the list and returns "2"; the second passes
// the comma and returns "4".
std::string_view NextOperandToken(std::string_view text, OperandCursor& c, bool parenthesised) {
  std::size_t& i = c.pos;
  for (;;) {
    while (i < text.size() && Blank(text[i])) ++i;
    if (i >= text.size()) return {};
    const char ch = text[i];
    // Lists do not nest: once inside one, a further "[" is an ordinary character of a token.
    if (c.close == 0) {
      if (ch == '[' || (ch == '(' && parenthesised)) {
        c.close = ch == '[' ? ']' : ')';
        c.itemExpected = true;
        ++i;
        continue;
      }
      // The trailing dimension, which this operand is not.
      if (ch == '(') return {};
    } else if (ch == c.close) {
      // Closing a list does not end the search, so in "[2] 5" the operand after "2" is found
      // behind the bracket.
      c.close = 0;
      c.itemExpected = false;
      ++i;
      continue;
    } else if (ch == ',') {
      // A comma is accepted only after an item, so "[,2]" and "[2,,4]" both report a missing
      // operand.
      if (c.itemExpected) return {};  // an empty item
      c.itemExpected = true;
      ++i;
      continue;
    }
    break;
  }
  // The character at the start is neither a blank nor, inside a list, a comma or the closing
  // bracket. The token thus has at least one character, and an empty result can only mean a
  // missing operand.
  const std::size_t start = i;
  while (i < text.size() && !Blank(text[i]) &&
         !(c.close != 0 && (text[i] == ',' || text[i] == c.close)))
    ++i;
  c.itemExpected = false;
  return text.substr(start, i - start);
}

bool LeaveOperandList(std::string_view text, OperandCursor& c) {
  // Outside a list there is nothing to leave, so callers need not test for one first.
  if (c.close == 0) return true;
  std::size_t i = c.pos;
  while (i < text.size() && Blank(text[i])) ++i;
  // A comma counts as a further value. The end of the line closes the list as well, so "[2,4" is
  // accepted without its bracket. On failure the cursor stays where it was.
  if (i < text.size() && text[i] != c.close) return false;
  c.pos = i < text.size() ? i + 1 : i;
  c.close = 0;
  c.itemExpected = false;
  return true;
}

// Strips the marks from the outside in: the final "?", then the condition, then the parentheses.
// "(i)@2=1?" becomes an optional, parenthesised whole number, read only when operand 2 holds 1. A
// code that matches nothing keeps the kind Unknown, which ReadOperandTokens reports.
OperandSpec ParseOperandSpec(std::string_view code) {
  using K = OperandSpec::Kind;
  OperandSpec s;
  s.code = std::string(code);
  std::string_view c = code;
  if (!c.empty() && c.back() == '?') {
    s.optional = true;
    c.remove_suffix(1);
  }
  if (const std::size_t at = c.find('@'); at != std::string_view::npos) {
    const std::string_view cond = c.substr(at + 1);
    c = c.substr(0, at);
    const std::size_t eq = cond.find('=');
    std::int64_t k = -1, v = 0;
    OperandProblem ignored;
    // A malformed condition returns while the kind is still Unknown, so the code is reported
    // instead of being read unconditionally.
    if (eq == std::string_view::npos ||
        !ReadWhole(cond.substr(0, eq), false, 0, 1000, k, ignored) ||
        !ReadWhole(cond.substr(eq + 1), true, std::numeric_limits<std::int64_t>::min() / 2,
                   std::numeric_limits<std::int64_t>::max() / 2, v, ignored))
      return s;
    s.condition = static_cast<int>(k);
    s.conditionValue = v;
  }
  if (c.size() >= 2 && c.front() == '(' && c.back() == ')') {
    s.parenthesised = true;
    c = c.substr(1, c.size() - 2);
  }
  // Codes are compared in full, so "V" does not also match "V2" and the order of the rows does not
  // matter.
  static constexpr struct {
    std::string_view code;
    char kind;
    MacroRole role;
  } kObjects[] = {
      {"N1", 'N', MacroRole::Network},     {"N2", 'N', MacroRole::Network2},
      {"C1", 'C', MacroRole::Partition},   {"C2", 'C', MacroRole::Partition2},
      {"C3", 'C', MacroRole::Partition3},  {"P", 'P', MacroRole::Permutation},
      {"S", 'S', MacroRole::Cluster},      {"H", 'H', MacroRole::Hierarchy},
      {"V", 'V', MacroRole::Vector},       {"V2", 'V', MacroRole::Vector2},
  };
  // A leading "#" picks the same object from the table but takes its number from the line's own
  // number field.
  const bool field = !c.empty() && c.front() == '#';
  const std::string_view object = field ? c.substr(1) : c;
  for (const auto& o : kObjects)
    if (o.code == object) {
      s.kind = field ? K::NumberField : K::Object;
      s.objectKind = o.kind;
      s.role = static_cast<int>(o.role);
      s.low = 0;
      s.high = std::numeric_limits<std::int32_t>::max();
      return s;
    }
  if (field) return s;
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // The first character tells a range from a longer code: "r0..1" is a range, while "rest" and
  // "rv" are not.
  const auto realRange = [](std::string_view r) {
    return !r.empty() && ((r[0] >= '0' && r[0] <= '9') || r[0] == '-' || r[0] == '.');
  };
  if (c == "r" || c == "sr" || c == "rv" || c == "srv") {
    s.kind = K::Real;
    s.sign = c.front() == 's';
    s.anyValue = c.back() == 'v';
  } else if ((c.rfind("r", 0) == 0 && realRange(c.substr(1))) ||
             (c.rfind("sr", 0) == 0 && realRange(c.substr(2)))) {
    s.kind = K::Real;
    s.sign = c.front() == 's';
    s.realRange = true;
    const std::string_view range = c.substr(s.sign ? 2 : 1);
    // The search starts at 1 so that the lower bound has at least one character. In "sr-1..1" the
    // range is "-1..1", the dots stand at 2, and the bounds are -1 and 1.
    const std::size_t dots = range.find("..", 1);
    OperandProblem ignored;
    if (dots == std::string_view::npos ||
        !ReadReal(range.substr(0, dots), true, false, s.realLow, ignored) ||
        !ReadReal(range.substr(dots + 2), true, false, s.realHigh, ignored)) {
      s.kind = K::Unknown;
    } else {
      // The bounds are kept as written so that the message shows them as the code does, without
      // formatting a double.
      s.realBounds[0] = std::string(range.substr(0, dots));
      s.realBounds[1] = std::string(range.substr(dots + 2));
    }
  } else if (c.rfind("si", 0) == 0 || c.rfind("i", 0) == 0) {
    s.kind = K::Whole;
    s.sign = c.front() == 's';
    // These defaults hold when no range follows: "i" starts at 0 and "si" at the smallest 32-bit
    // number.
    s.low = s.sign ? kMin : 0;
    s.high = kMax;
    const std::string_view range = c.substr(s.sign ? 2 : 1);
    if (!range.empty()) {
      // For "i0..2" the range is "0..2" and gives low 0 and high 2. A bound that cannot be read
      // makes the whole code Unknown.
      const std::size_t dots = range.find("..", 1);
      OperandProblem ignored;
      if (dots == std::string_view::npos ||
          !ReadWhole(range.substr(0, dots), true, kMin, kMax, s.low, ignored) ||
          !ReadWhole(range.substr(dots + 2), true, kMin, kMax, s.high, ignored))
        s.kind = K::Unknown;
    }
  } else if (c == "l") {
    s.kind = K::Count;
    s.high = std::numeric_limits<std::int64_t>::max();
  } else if (c == "b") {
    s.kind = K::Truth;
  } else if (c.size() > 1 && c.front() == '=') {
    s.kind = K::Word;
    s.words = std::string(c.substr(1));
  } else if (c.rfind("dim:", 0) == 0) {
    s.kind = K::Dimension;
    s.words = std::string(c.substr(4));
    // "dim:PCV*" leaves the letters "PCV" and sets asks; the star must go, or it would count as a
    // letter.
    if (!s.words.empty() && s.words.back() == '*') {
      s.asks = true;
      s.words.pop_back();
    }
    s.low = 1;
    s.high = kMax;
  } else if (c == "t") {
    s.kind = K::Token;
  } else if (c == "w") {
    s.kind = K::Field;
  } else if (c == "file") {
    s.kind = K::File;
  } else if (c == "[list]") {
    s.kind = K::List;
  } else if (c == "[classes]") {
    s.kind = K::Classes;
  } else if (c == "rest") {
    s.kind = K::Rest;
  } else if (c == "tail") {
    s.kind = K::Tail;
  }
  return s;
}

bool ReadOperandTokens(std::string_view text, std::string_view numberField,
                       const std::vector<std::string>& codes, std::size_t pos,
                       std::vector<OperandSpec>& specs, std::vector<OperandToken>& tokens,
                       OperandCursor& cursor, OperandProblem& problem) {
  using K = OperandSpec::Kind;
  // specs and tokens grow together, one entry each per operand, so an index into one fits the
  // other and the "@k" conditions can refer to it.
  cursor = OperandCursor{pos};
  specs.clear();
  tokens.clear();
  auto missing = [&](const char* what) {
    problem.what = std::string("Incomplete macro line (") + what + " missing)";
    return false;
  };
  for (const std::string& code : codes) {
    OperandSpec spec = ParseOperandSpec(code);
    OperandToken t;
    if (spec.kind == K::Unknown) {
      problem.what = "The command declares the unknown operand \"" + code + "\"";
      return false;
    }
    if (spec.condition >= 0) {
      const std::size_t k = static_cast<std::size_t>(spec.condition);
      // A condition can look only at operands already read. When it fails, an absent token is
      // still stored, so the operands after it keep their numbers; the cursor does not move.
      if (k >= tokens.size() || !tokens[k].present || tokens[k].whole != spec.conditionValue) {
        t.begin = t.end = cursor.pos;
        specs.push_back(std::move(spec));
        tokens.push_back(std::move(t));
        continue;
      }
    }
    // Kept because looking for a token can pass a comma or a bracket before it turns out that none
    // is there.
    const OperandCursor before = cursor;
    // A missing optional operand ends the operands: it and those after it are left out.
    bool stop = false;
    switch (spec.kind) {
      case K::NumberField: {
        // This value comes from the separate number field, so the cursor stays put and begin and
        // end remain 0.
        t.text = std::string(numberField);
        if (t.text.empty()) return missing("object number");
        if (!ReadWhole(t.text, false, spec.low, spec.high, t.whole, problem)) return false;
        t.present = true;
        break;
      }
      case K::Object:
      case K::Whole:
      case K::Count:
      case K::Real:
      case K::Truth:
      case K::Word:
      case K::Dimension:
      case K::Token: {
        // The dimension never stands inside the brackets of a list.
        if (spec.parenthesised && cursor.close == ']' && !LeaveOperandList(text, cursor)) {
          problem.what = "The list holds more values than the command takes";
          return false;
        }
        const std::string_view token = NextOperandToken(text, cursor, spec.parenthesised);
        if (token.empty()) {
          // Restoring keeps a stray comma visible to the check at the end: when "[2,]" has an
          // optional second operand, that check finds the comma and refuses the line.
          cursor = before;
          if (spec.optional) {
            stop = true;
            break;
          }
          return missing(spec.kind == K::Object ? "object number"
                         : spec.kind == K::Truth || spec.kind == K::Word || spec.kind == K::Token
                             ? "word"
                             : "number");
        }
        t.text = std::string(token);
        // Works only because the token is a view into text; a copy would have an unrelated
        // address.
        t.begin = static_cast<std::size_t>(token.data() - text.data());
        t.end = t.begin + token.size();
        t.present = true;
        bool ok = true;
        if (spec.kind == K::Object || spec.kind == K::Whole || spec.kind == K::Count) {
          ok = ReadWhole(token, spec.sign, spec.low, spec.high, t.whole, problem);
        } else if (spec.kind == K::Real) {
          ok = ReadReal(token, spec.sign, spec.anyValue, t.real, problem);
          if (ok && spec.realRange && !(t.real >= spec.realLow && t.real <= spec.realHigh)) {
            problem.what = "A number from " + spec.realBounds[0] + " to " + spec.realBounds[1] +
                           " is needed instead of " + Quoted(token);
            ok = false;
          }
        } else if (spec.kind == K::Truth) {
          ok = EqualsIgnoringCase(token, "TRUE") || EqualsIgnoringCase(token, "FALSE");
          // Stored as 1 or 0 so that a later "@k=1" can depend on a truth word.
          t.whole = EqualsIgnoringCase(token, "TRUE") ? 1 : 0;
          if (!ok) problem.what = "TRUE or FALSE is needed instead of " + Quoted(token);
        } else if (spec.kind == K::Word) {
          ok = false;
          std::string shown;
          // With no further "|" the end is clipped to the length, and the next start then lies
          // beyond it and ends the loop. "L|1" gives "L" from 0 and "1" from 2, and start 4 stops;
          // the message then reads "L or 1".
          for (std::size_t start = 0; start <= spec.words.size();) {
            const std::size_t bar = std::min(spec.words.find('|', start), spec.words.size());
            const std::string_view w = std::string_view(spec.words).substr(start, bar - start);
            ok = ok || EqualsIgnoringCase(token, w);
            shown += (shown.empty() ? "" : " or ") + std::string(w);
            start = bar + 1;
          }
          if (!ok) problem.what = shown + " is needed instead of " + Quoted(token);
        } else if (spec.kind == K::Dimension) {
          // Here the letter must be the whole token and match in case. For a letter or a question
          // whole stays 0, which no written dimension can be, as those start at 1.
          const bool letter = token.size() == 1 && spec.words.find(token[0]) != std::string::npos;
          const bool asked = spec.asks && token.front() == '?';
          if (!letter && !asked) {
            ok = ReadWhole(token, false, spec.low, spec.high, t.whole, problem);
            if (!ok) {
              std::string letters;
              for (char l : spec.words) letters += std::string(1, l) + ", ";
              problem.what = "A dimension (" + letters + "or a whole number from 1) is needed instead of " +
                             Quoted(token);
            }
          }
        }
        if (!ok) return false;
        break;
      }
      case K::Field:
      case K::File:
      case K::List:
      case K::Classes:
      case K::Rest:
      case K::Tail: {
        // These kinds read straight from the line and not item by item, so an open list must be
        // finished first.
        if (!LeaveOperandList(text, cursor)) {
          problem.what = "The list holds more values than the command takes";
          return false;
        }
        std::size_t p = cursor.pos;
        while (p < text.size() && Blank(text[p])) ++p;
        t.begin = p;
        if (spec.kind == K::Field || spec.kind == K::File) {
          bool present = false;
          // A working copy of the position: the cursor moves on only once the field is accepted.
          std::size_t q = cursor.pos;
          t.text = std::string(FieldView(text, q, spec.kind == K::File ? "-?" : "-", &present));
          // An optional word is not the trailing "(<n>)".
          if (spec.optional && p < text.size() && text[p] == '(') t.text.clear(), present = false;
          // An empty field that was marked present is a value; only an empty one that was not
          // counts as missing.
          if (t.text.empty() && !present) {
            if (!spec.optional) return missing(spec.kind == K::File ? "file name" : "word");
            stop = true;
            break;
          }
          cursor.pos = q;
        } else if (spec.kind == K::List || spec.kind == K::Classes) {
          const std::size_t close = p < text.size() && text[p] == '[' ? text.find(']', p)
                                                                       : std::string_view::npos;
          if (close == std::string_view::npos) {
            // An optional list is absent only at the end of the line or before "(". Any other text
            // in its place is an error even then.
            if (!spec.optional || (p < text.size() && text[p] != '(')) return missing("list in [ ]");
            stop = true;
            break;
          }
          t.text = std::string(text.substr(p, close + 1 - p));
          if (!ValidSelectionList(t.text, spec.kind == K::Classes)) {
            problem.what = "A list of numbers and ranges (such as [1-3,6,10-*]) is needed instead of " +
                           Quoted(t.text);
            return false;
          }
          cursor.pos = close + 1;
        } else {
          // Rest keeps at most 300 characters and Tail keeps them all. Both move the cursor to the
          // end, so what was cut off is not reported as surplus operands.
          t.text = std::string(spec.kind == K::Rest ? text.substr(p, 300) : text.substr(p));
          cursor.pos = text.size();
        }
        t.end = cursor.pos;
        t.present = true;
        break;
      }
      case K::Unknown:
        break;
    }
    // The breaks above leave only the switch, so this flag ends the loop. It comes before the
    // entries are stored, so tokens can be shorter than codes and callers must check its size.
    if (stop) break;
    specs.push_back(std::move(spec));
    tokens.push_back(std::move(t));
  }
  // The last operand may have been read inside a list, whose bracket must be passed before looking
  // for surplus text.
  if (!LeaveOperandList(text, cursor)) {
    problem.what = "The list holds more values than the command takes";
    return false;
  }
  // Nothing follows but the trailing "(<n>)" that the row does not read.
  std::size_t p = cursor.pos;
  while (p < text.size() && Blank(text[p])) ++p;
  if (p < text.size() && text[p] == '(') {
    // What stands between the parentheses is not looked at. Without a ")" the position stays at
    // "(" and the text is reported below.
    const std::size_t close = text.find(')', p);
    if (close != std::string_view::npos) p = close + 1;
    while (p < text.size() && Blank(text[p])) ++p;
  }
  if (p < text.size()) {
    // Starts again from the cursor, so the quoted text includes a skipped "(<n>)", and is cut to
    // 60 characters.
    std::size_t from = cursor.pos;
    while (from < text.size() && Blank(text[from])) ++from;
    problem.what = "Operands beyond those the command takes: " + Quoted(text.substr(from, 60));
    return false;
  }
  return true;
}

bool RealOperand(State& st, const MacroLine& line, std::string_view token, double& x,
                 RealOperandRange range, bool sign) {
  OperandProblem problem;
  if (ReadReal(token, sign, range == RealOperandRange::AnyValue, x, problem)) return true;
  st.platform.ShowMessage(problem.what + ": " + line.Where());
  return false;
}

bool WholeOperand(State& st, const MacroLine& line, std::string_view token, std::int64_t low,
                  std::int64_t high, std::int64_t& x) {
  OperandProblem problem;
  // A sign is allowed only when the range reaches below 0, so "-1" for a range from 0 gets the
  // message about the sign and not the one about the range.
  if (ReadWhole(token, low < 0, low, high, x, problem)) return true;
  st.platform.ShowMessage(problem.what + ": " + line.Where());
  return false;
}

bool DividingValuesOperand(State& st, const MacroLine& line, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && Blank(text[i])) ++i;
  if (i < text.size() && text[i] == '#') {
    std::int64_t k = 0;
    std::size_t end = text.size();
    while (end > i + 1 && Blank(text[end - 1])) --end;
    // The number is only checked here, as are the values below; nothing read is passed back to the
    // caller.
    return WholeOperand(st, line, text.substr(i + 1, end - i - 1), 1, kMaxDividingClasses, k);
  }
  std::size_t read = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    while (i < text.size() && !Blank(text[i])) ++i;
    double x = 0;
    if (!RealOperand(st, line, text.substr(start, i - start), x)) return false;
    ++read;
    while (i < text.size() && Blank(text[i])) ++i;
  }
  // Text of blanks alone never enters the loop, so the count tells it from a valid line.
  if (read > 0) return true;
  st.platform.ShowMessage("Incomplete macro line (dividing values missing): " + line.Where());
  return false;
}

bool PlayInteger(State& st, const std::string& caption, const std::string& prompt,
                 std::int32_t& value) {
  // Outside Macro > Play the left side is already true, so no dialog opens and the value is not
  // touched.
  return !st.PlayingMacroFile || InputInteger(st, caption, prompt, value);
}

bool PlayReal(State& st, const std::string& caption, const std::string& prompt, double& value) {
  return !st.PlayingMacroFile || InputReal(st, caption, prompt, value);
}

bool ClassListOperand(State& st, std::string& list) {
  if (!st.PlayingMacroFile || list.find('?') == std::string::npos) return true;
  // The brackets are removed for the dialog and put back after it: "[1,?]" is offered as "1,?". On
  // Cancel the list has not been changed.
  std::string inner = list.size() >= 2 ? list.substr(1, list.size() - 2) : list;
  if (!InputRangeList(st, "Select clusters", std::string(kRangeListPrompt), inner)) return false;
  list = "[" + inner + "]";
  return true;
}

bool SameDimensions(State& st, std::int32_t a, std::int32_t b, const std::string& warning) {
  if (a == b) return true;
  ShowWarning(st, warning);
  return false;
}

bool DirectionOperand(State& st, const MacroLine& line, std::size_t k) {
  const int mode = line.Int(k);
  // The test compares against the first and last mode, and the state is set only after it, so a
  // refused line leaves the earlier direction in force.
  if (mode < ModeInput || mode > ModeAll) {
    st.platform.ShowMessage("Line direction must be 0 (input), 1 (output) or 2 (all): " +
                            line.Where());
    return false;
  }
  st.LineDirectionMode = mode;
  return true;
}

bool ComponentKindOperand(State& st, const MacroLine& line, std::size_t k, int& kind) {
  // Set before the test, so after a refusal it holds the refused number and must not be used.
  kind = line.Int(k);
  if (kind == 1 || kind == 2) return true;
  st.platform.ShowMessage("Kind of components must be 1 (strong) or 2 (weak): " + line.Where());
  return false;
}

bool CurrentNetworkHasVertexData(State& st) {
  // The null test must come first, since the call after it needs a network; having none gives the
  // same warning.
  if (st.CurrentNetwork != nullptr && st.CurrentNetwork->HasVertexData()) return true;
  ShowWarning(st, "Network with vertex records needed!");
  return false;
}

bool CurrentNetworkHasLines(State& st) {
  // A missing network is reported like one without lines.
  if (st.CurrentNetwork != nullptr && st.CurrentNetwork->LineCount() > 0) return true;
  ShowWarning(st, "There are no lines in network!");
  return false;
}

// A line refused as its menu item refuses the command: the item's warning.
bool Refused(State& st, const std::string& warning) {
  // The result is false in every case, so a row can show the warning and fail in a single return
  // statement.
  ShowWarning(st, warning);
  return false;
}

}  // namespace vexal
