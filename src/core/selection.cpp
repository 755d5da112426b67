// Selection lists.
#include "core/selection.h"

#include "core/state.h"
#include "core/text.h"

namespace vexal {

namespace {

bool StartsWithFrom(std::string_view s) {
  if (s.size() < 4) return false;
  static constexpr char kFrom[] = "from";
  for (int k = 0; k < 4; ++k) {
    char c = s[static_cast<std::size_t>(k)];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kFrom[k]) return false;
  }
  return true;
}

// One element with its blanks removed.
RangeNode ParseElement(std::string_view e) {
  const std::size_t dash = e.find('-');
  if (dash == std::string_view::npos) {
    const std::int32_t v = StrToIntOrZero(e);
    return {v, v};
  }
  const std::string_view a = e.substr(0, dash);
  const std::string_view b = e.substr(dash + 1);
  if (b.find('*') != std::string_view::npos) return {StrToIntOrZero(a), kRangeOpenEnd};
  if (StartsWithFrom(a)) return {StrToIntOrZero(b), kRangeOpenEnd};
  return {StrToIntOrZero(a), StrToIntOrZero(b)};
}

// One to nine digits from p on (a number no int32 overflows); false when
// there are none or more.
bool ShortNumber(std::string_view text, std::size_t& p, std::int32_t& value) {
  const std::size_t from = p;
  value = 0;
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
    if (p - from == 9) return false;
    value = value * 10 + (text[p] - '0');
  }
  return p > from;
}

}  // namespace

bool ParseSingleRange(std::string_view text, RangeNode& range) {
  std::size_t p = text.find('[');
  p = p == std::string_view::npos ? 0 : p + 1;
  std::int32_t a = 0, b = 0;
  if (!ShortNumber(text, p, a) || p >= text.size()) return false;
  if (text[p] == ']') {
    range = {a, a};
    return true;
  }
  if (text[p] != '-' || ++p >= text.size()) return false;
  if (text[p] == '*') {
    if (p + 1 >= text.size() || text[p + 1] != ']') return false;
    range = {a, kRangeOpenEnd};
    return true;
  }
  if (!ShortNumber(text, p, b) || p >= text.size() || text[p] != ']') return false;
  range = {a, b};
  return true;
}

namespace {

// Elements "a", "a-b" or "a-*" separated by single commas, written without
// blanks, each number of at most nine digits, and closed by "]" (a time
// record of several ranges): appended at the tail of the list as the
// element by element reading gives them, read directly; false, with nothing
// appended, for any other text.
bool ParseSimpleRanges(std::string_view text, RangeList& list) {
  std::size_t p = text.find('[');
  p = p == std::string_view::npos ? 0 : p + 1;
  const std::size_t before = list.size();
  for (;;) {
    RangeNode range;
    if (!ShortNumber(text, p, range.low) || p >= text.size()) break;
    range.high = range.low;
    if (text[p] == '-') {
      if (++p >= text.size()) break;
      if (text[p] == '*') {
        range.high = kRangeOpenEnd;
        ++p;
      } else if (!ShortNumber(text, p, range.high)) {
        break;
      }
      if (p >= text.size()) break;
    }
    list.push_back(range);
    if (text[p] == ']') return true;
    if (text[p] != ',') break;
    ++p;
  }
  list.resize(before);
  return false;
}

}  // namespace

void ParseRangeList(std::string_view text, RangeList& list) {
  // The usual list of one range, and lists of several written as the time
  // records of a file are, read directly.
  if (RangeNode range; ParseSingleRange(text, range)) {
    list.push_back(range);
    return;
  }
  if (ParseSimpleRanges(text, list)) return;
  std::size_t p = text.find('[');
  p = p == std::string_view::npos ? 0 : p + 1;
  std::string element;
  const auto flush = [&] {
    if (!element.empty()) list.push_back(ParseElement(element));
    element.clear();
  };
  for (; p < text.size(); ++p) {
    const char c = text[p];
    if (c == ']') break;
    if (c == ',' || c == '/')
      flush();
    else if (c != ' ')
      element += c;
  }
  flush();
}

bool InRangeList(std::int64_t value, const RangeList& list) {
  for (const RangeNode& r : list)
    if (r.low <= value && value <= r.high) return true;
  return false;
}

void FreeRangeList(RangeList& list) {
  list.clear();
  list.shrink_to_fit();
}

bool InputRangeList(State& st, const std::string& caption, const std::string& prompt,
                    std::string& text) {
  std::optional<std::string> answer = st.platform.InputQuery({caption, prompt, text});
  if (!answer) return false;
  text = ReplaceChar(*answer, ' ', ',');
  return true;
}

std::string RelationLabel(std::int64_t r, std::string_view mulnet) {
  const std::string key = "*" + std::to_string(r) + "*";
  const std::size_t at = mulnet.find(key);
  if (at == std::string_view::npos) return {};
  std::size_t pos = at;
  NextSignedField(mulnet, pos);  // the number between the asterisks
  return "\"" + NextSignedField(mulnet, pos) + "\"";
}

}  // namespace vexal
