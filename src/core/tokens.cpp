// The token readers of the text services (declared in text.h): the words,
// numbers and fields that the file readers and macro lines take one by one.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/text.h"

namespace vexal {

namespace {

// Delimiters before the token are skipped first, so a run of them never gives an empty token: an
// empty result means the text is used up. `pos` stays on the delimiter after the token, and the
// next call skips it.
template <class IsDelim>
std::string DelimitedToken(std::string_view s, std::size_t& pos, IsDelim isDelim) {
  std::size_t p = std::min(pos, s.size());
  while (p < s.size() && isDelim(s[p])) ++p;
  const std::size_t start = p;
  while (p < s.size() && !isDelim(s[p])) ++p;
  pos = p;
  return std::string(s.substr(start, p - start));
}

inline bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// A field that starts with a letter, a digit or one of `unquotedStarts` runs to the next blank;
// any other first character is its own quote and closes the field. So 'a b' 7 gives a b, then 7.
// The view points into `s` and must not outlive that text.
std::string_view FieldView(std::string_view s, std::size_t& pos, std::string_view unquotedStarts,
                           bool* present) {
  std::size_t p = std::min(pos, s.size());
  while (p < s.size() && s[p] == ' ') ++p;
  // Tells an empty quoted field from no field at all, since both return an empty view.
  if (present != nullptr) *present = p < s.size();
  if (p >= s.size()) {
    pos = p;
    return {};
  }
  const char c = s[p];
  if (IsAsciiAlnum(c) || unquotedStarts.find(c) != std::string_view::npos) {
    const std::size_t start = p;
    while (p < s.size() && s[p] != ' ') ++p;
    pos = p;
    return s.substr(start, p - start);
  }
  const std::size_t qlen = CharLength(s, p);
  const std::string_view quote = s.substr(p, qlen);
  const std::size_t start = p + qlen;
  const std::size_t end = s.find(quote, start);
  // Without a closing quote the field is the whole rest of the text.
  if (end == std::string_view::npos) {
    pos = s.size();
    return s.substr(start);
  }
  pos = end + qlen;
  return s.substr(start, end - start);
}

namespace {

std::string FieldToken(std::string_view s, std::size_t& pos, std::string_view unquotedStarts) {
  return std::string(FieldView(s, pos, unquotedStarts));
}

bool IsTokenDelimiter(char c) {
  switch (c) {
    case ' ': case '(': case ')': case ',': case '-': case '/': case '[': case ']': case '|':
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- Token readers ----

std::string NextToken(std::string_view text, std::size_t& pos) {
  return DelimitedToken(text, pos, IsTokenDelimiter);
}

// A minus stays in the token: "3-4" is one token here, but two (3 and 4) in NextToken.
std::string NextSignedToken(std::string_view text, std::size_t& pos) {
  return DelimitedToken(text, pos, [](char c) { return c != '-' && IsTokenDelimiter(c); });
}

std::string NextWord(std::string_view text, std::size_t& pos) {
  return DelimitedToken(text, pos, [](char c) { return c == ' ' || c == '\t'; });
}

std::string NextField(std::string_view text, std::size_t& pos) {
  return FieldToken(text, pos, {});
}

std::string NextSignedField(std::string_view text, std::size_t& pos) {
  return FieldToken(text, pos, "-");
}

std::string NextFileNameField(std::string_view text, std::size_t& pos) {
  return FieldToken(text, pos, "-?");
}

std::string SecondWord(std::string_view text, std::size_t& pos) {
  pos = 0;
  return SecondWordFrom(text, pos);
}

std::string SecondWordFrom(std::string_view text, std::size_t& pos) {
  NextWord(text, pos);
  return NextWord(text, pos);
}

// The second word is read through a copy of the position, so `pos` ends after the first word and
// the caller can read the second again. For "0 @I1@ INDI" it returns true with `pos` at 1.
bool IsGedcomXrefLine(std::string_view text, std::size_t& pos) {
  pos = 0;
  NextWord(text, pos);
  std::size_t p = pos;
  const std::string word = NextWord(text, p);
  return !word.empty() && word[0] == '@';
}

std::int32_t ParseIntegerAt(std::string_view line, std::size_t pos, std::int32_t defaultValue,
                            std::int64_t maximum, bool& ok) {
  ok = true;
  std::size_t p = std::min(pos, line.size());
  while (p < line.size() && !(line[p] >= '0' && line[p] <= '9')) ++p;
  // Capping the limit at the 32-bit maximum keeps the final cast exact, whatever `maximum` is.
  const std::int64_t limit = std::min<std::int64_t>(maximum, std::numeric_limits<std::int32_t>::max());
  std::int64_t value = 0;
  bool tooBig = false;
  for (; p < line.size() && line[p] >= '0' && line[p] <= '9'; ++p) {
    if (!tooBig) {
      value = value * 10 + (line[p] - '0');
      if (value > limit) tooBig = true;  // also stops the value from overflowing
    }
  }
  if (tooBig) {
    ok = false;
    return defaultValue;
  }
  // No digits and a plain 0 both end here: the default is returned and `ok` stays true.
  if (value == 0) return defaultValue;
  return static_cast<std::int32_t>(value);
}

}  // namespace vexal
