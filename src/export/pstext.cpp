// Texts that go into PostScript pictures.
#include "export/pstext.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/text.h"
#include "drawing/colors.h"
#include "export/eps.h"

namespace vexal {

// Turns free text into pieces that can stand in PostScript code: numbers, names, colours and
// string bodies. Names and colour specifications are checked against lists of permitted
// characters, and a converted specification must also parse as the right count of numbers.
// Unusable colours and fonts are replaced by a default, so callers of those functions always get
// something to write.
bool ParsePsNumber(std::string_view text, double& value) {
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  if (b == e) return false;
  // std::from_chars does not accept a leading plus.
  if (text[b] == '+') ++b;
  double v = 0;
  const auto r = std::from_chars(text.data() + b, text.data() + e, v);
  // The whole text must be used up, so "12pt" fails. from_chars also reads "inf" and "nan", hence
  // the finite test. On failure the caller's value stays untouched.
  if (r.ec != std::errc() || r.ptr != text.data() + e || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// A leading digit, minus or dot is refused because PostScript could read the word as a number.
// Spaces, slashes and brackets are not permitted, so the text stays one token.
bool IsSafePsName(std::string_view text) {
  if (text.empty() || text.size() > 30) return false;
  const char c0 = text[0];
  if ((c0 >= '0' && c0 <= '9') || c0 == '-' || c0 == '.') return false;
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
          c == '-' || c == '_' || c == '.'))
      return false;
  return true;
}

namespace {
// The prefix must be given in capitals, as only the text is raised.
bool StartsNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != prefix[i]) return false;
  }
  return true;
}
// Looks only at prefix, length and characters: "RGB(,,)" passes. PsColour checks the converted
// result.
bool IsSpec(std::string_view text) {
  if (!(StartsNoCase(text, "RGB") || StartsNoCase(text, "CMYK")) || text.size() > 40) return false;
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
          c == '(' || c == ')' || c == ',' || c == '.' || c == ' '))
      return false;
  return true;
}
// Operands of a colour value (red in the low byte).
std::string Operands(Colour c, bool rgbMode) {
  // CMYK is the plain complement with black 0: pure red gives 1 0 0 or 0 1 1 0.
  char buf[64];
  const double r = RedOf(c) / 255.0, g = GreenOf(c) / 255.0, b = BlueOf(c) / 255.0;
  if (rgbMode) std::snprintf(buf, sizeof buf, "%.4f %.4f %.4f", r, g, b);
  else std::snprintf(buf, sizeof buf, "%.4f %.4f %.4f 0", 1 - r, 1 - g, 1 - b);
  return buf;
}
bool NumbersOnly(std::string_view s, int count) {
  int n = 0;
  std::size_t pos = 0;
  while (pos < s.size()) {
    while (pos < s.size() && s[pos] == ' ') ++pos;
    if (pos >= s.size()) break;
    std::size_t e = pos;
    while (e < s.size() && s[e] != ' ') ++e;
    double v;
    if (!ParsePsNumber(s.substr(pos, e - pos), v)) return false;
    ++n;
    pos = e;
  }
  return n == count;
}
}  // namespace

bool IsSafeColourText(std::string_view text) { return IsSafePsName(text) || IsSpec(text); }

bool IsPrologFigure(std::string_view text) {
  static constexpr std::string_view kFigures[] = {"box",    "ellipse", "diamond", "tria",      "cross",
                                                  "empty", "circle",  "square",  "helicopter"};
  for (auto f : kFigures)
    if (text == f) return true;
  return false;
}

bool IsPrologColour(std::string_view name) {
  for (const PrologColour& c : PrologColours())
    if (name == c.name) return true;
  return false;
}

// Tries in turn a prolog colour, kept as a name, then a specification, then a known colour name,
// then the fallback if the prolog has it, and finally black.
std::string PsColour(std::string_view text, bool rgbMode, std::string_view fallback) {
  if (IsPrologColour(text)) return std::string(text);
  if (IsSpec(text)) {
    std::string s = ColorSpecToRgbOrCmyk(text, rgbMode);
    if (NumbersOnly(s, rgbMode ? 3 : 4)) return s;
  }
  // One above the largest 24-bit colour, 0xFFFFFF, so it can't be mistaken for a real one.
  constexpr Colour kNone = 0x1000000;  // not a colour value: marks "unknown"
  const Colour c = ColorNameToRgb(text, kNone);
  if (c != kNone) return Operands(c, rgbMode);
  if (IsPrologColour(fallback)) return std::string(fallback);
  return Operands(0, rgbMode);
}

std::string PsFontName(std::string_view text) {
  return IsSafePsName(text) ? std::string(text) : std::string("Helvetica");
}

std::string PsStringBody(std::string_view utf8) {
  const std::string bytes = Utf8ToCp1252(utf8);
  std::string out;
  out.reserve(bytes.size() + 8);
  // Unsigned, so that bytes above 127 don't turn negative in the comparisons and the octal output.
  for (unsigned char c : bytes) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c > 126) {
      char buf[8];
      // Always three octal digits, so a digit that follows isn't taken into the escape: é, byte
      // 233, becomes \351.
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace vexal
