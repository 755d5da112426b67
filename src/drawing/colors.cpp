// Colour values and names of the drawing.
#include "drawing/colors.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/text.h"
#include "drawing/rounding.h"

namespace vexal {

namespace {

// Turns colour texts, cluster numbers and line values into Colour values, and colours back into
// text for output. A text goes through ColorNameToRgb, which tries the name table first and then
// hands "RGB" and "CMYK" specs to their own readers; AttributeColor first cuts that text out of a
// longer description. Cluster colours take another path, through the caller's order table into a
// fixed table of 40 rows. The only shared data are these constant tables, so the functions can be
// called in any order.
struct NamedColour {
  std::string_view name;  // its length known, so that a look-up compares lengths first
  Colour value;
};

// The colour names of descriptions, in the order they are compared.
constexpr NamedColour kNames[] = {
    {"Yellow", Rgb(255, 255, 0)},       {"Orange", Rgb(255, 99, 33)},
    {"Red", Rgb(255, 0, 0)},            {"Magenta", Rgb(255, 0, 255)},
    {"Purple", Rgb(140, 35, 255)},      {"Plum", Rgb(127, 0, 255)},
    {"Violet", Rgb(53, 30, 255)},       {"Blue", Rgb(0, 0, 255)},
    {"Cyan", Rgb(0, 255, 255)},         {"Green", Rgb(0, 255, 0)},
    {"Brown", Rgb(102, 0, 0)},          {"Gray", Rgb(127, 127, 127)},
    {"Black", Rgb(0, 0, 0)},            {"White", Rgb(255, 255, 255)},
    {"Pink", Rgb(255, 216, 242)},       {"LightYellow", Rgb(255, 255, 153)},
    {"LightCyan", Rgb(204, 255, 255)},  {"LightMagenta", Rgb(255, 204, 255)},
    {"LightPurple", Rgb(204, 204, 255)}, {"LightGreen", Rgb(204, 255, 178)},
    {"LightOrange", Rgb(255, 217, 188)}, {"Canary", Rgb(255, 255, 127)},
    {"LFadedGreen", Rgb(229, 255, 204)}, {"LSkyBlue", Rgb(216, 242, 255)},
    {"GreenYellow", Rgb(216, 255, 79)}, {"Goldenrod", Rgb(255, 229, 40)},
    {"Dandelion", Rgb(255, 181, 40)},   {"Apricot", Rgb(255, 173, 122)},
    {"Peach", Rgb(255, 127, 76)},       {"Melon", Rgb(255, 137, 127)},
    {"YellowOrange", Rgb(255, 147, 0)}, {"BurntOrange", Rgb(255, 124, 0)},
    {"Bittersweet", Rgb(193, 2, 0)},    {"RedOrange", Rgb(255, 58, 33)},
    {"Mahogany", Rgb(165, 0, 0)},       {"Maroon", Rgb(173, 0, 0)},
    {"BrickRed", Rgb(183, 0, 0)},       {"OrangeRed", Rgb(255, 0, 127)},
    {"RubineRed", Rgb(255, 0, 221)},    {"WildStrawberry", Rgb(255, 10, 155)},
    {"Salmon", Rgb(255, 119, 158)},     {"CarnationPink", Rgb(255, 94, 255)},
    {"VioletRed", Rgb(255, 48, 255)},   {"Rhodamine", Rgb(255, 45, 255)},
    {"Mulberry", Rgb(163, 20, 249)},    {"RedViolet", Rgb(150, 0, 168)},
    {"Fuchsia", Rgb(114, 2, 234)},      {"Lavender", Rgb(255, 132, 255)},
    {"Thistle", Rgb(224, 104, 255)},    {"Orchid", Rgb(173, 91, 255)},
    {"DarkOrchid", Rgb(153, 50, 204)},  {"RoyalPurple", Rgb(63, 25, 255)},
    {"BlueViolet", Rgb(25, 12, 244)},   {"Periwinkle", Rgb(109, 114, 255)},
    {"CadetBlue", Rgb(96, 109, 196)},   {"CornflowerBlue", Rgb(89, 221, 255)},
    {"MidnightBlue", Rgb(0, 112, 145)}, {"NavyBlue", Rgb(15, 117, 255)},
    {"RoyalBlue", Rgb(0, 127, 255)},    {"Cerulean", Rgb(15, 226, 255)},
    {"ProcessBlue", Rgb(10, 255, 255)}, {"SkyBlue", Rgb(96, 255, 224)},
    {"Turquoise", Rgb(38, 255, 204)},   {"TealBlue", Rgb(30, 249, 163)},
    {"Aquamarine", Rgb(45, 255, 178)},  {"BlueGreen", Rgb(38, 255, 170)},
    {"Emerald", Rgb(15, 255, 127)},     {"JungleGreen", Rgb(2, 255, 122)},
    {"SeaGreen", Rgb(79, 255, 127)},    {"ForestGreen", Rgb(0, 224, 0)},
    {"PineGreen", Rgb(0, 191, 40)},     {"LimeGreen", Rgb(127, 255, 0)},
    {"YellowGreen", Rgb(142, 255, 66)}, {"SpringGreen", Rgb(188, 255, 61)},
    {"OliveGreen", Rgb(0, 153, 0)},     {"RawSienna", Rgb(140, 0, 0)},
    {"Sepia", Rgb(76, 0, 0)},           {"Tan", Rgb(219, 147, 112)},
    {"Gray95", Rgb(12, 12, 12)},        {"Gray90", Rgb(25, 25, 25)},
    {"Gray85", Rgb(38, 38, 38)},        {"Gray80", Rgb(51, 51, 51)},
    {"Gray75", Rgb(63, 63, 63)},        {"Gray70", Rgb(76, 76, 76)},
    {"Gray65", Rgb(89, 89, 89)},        {"Gray60", Rgb(102, 102, 102)},
    {"Gray55", Rgb(114, 114, 114)},     {"Gray50", Rgb(127, 127, 127)},
    {"Gray45", Rgb(140, 140, 140)},     {"Gray40", Rgb(153, 153, 153)},
    {"Gray35", Rgb(165, 165, 165)},     {"Gray30", Rgb(178, 178, 178)},
    {"Gray25", Rgb(191, 191, 191)},     {"Gray20", Rgb(204, 204, 204)},
    {"Gray15", Rgb(216, 216, 216)},     {"Gray10", Rgb(229, 229, 229)},
    {"Gray05", Rgb(242, 242, 242)},
};
// Stops the build when an entry is added or lost by accident; change the number together with the
// table.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == 97);

// ClusterColor copies the four fields of a row into its result in this order. The texts are string
// literals, so the pointers stay valid for the whole run.
struct ClassColour {
  const char* s;
  const char* m;
  const char* c;
  Colour i;
};

// The 40 rows go with the modulus in ClassIndex and the bounds in the cluster functions; change
// them together. The values are not looked up in kNames and may differ from it: "Gray" is 128,
// 128, 128 here but 127, 127, 127 there.
constexpr ClassColour kClassColours[40] = {
    {"Cyan", "cyan", "C", Rgb(0, 255, 255)},
    {"Yellow", "yellow", "S", Rgb(255, 255, 0)},
    {"LimeGreen", "lime", "Cl", Rgb(127, 255, 0)},
    {"Red", "red", "O", Rgb(255, 0, 0)},
    {"Blue", "blue", "Na", Rgb(0, 0, 255)},
    {"Pink", "pinktint", "He", Rgb(255, 216, 242)},
    {"White", "white", "H", Rgb(255, 255, 255)},
    {"Orange", "orange", "Li", Rgb(255, 99, 33)},
    {"Purple", "purple", "I", Rgb(140, 35, 255)},
    {"CadetBlue", "sky", "N", Rgb(96, 109, 196)},
    {"TealBlue", "greentint", "Na", Rgb(30, 249, 163)},
    {"OliveGreen", "sea", "Mg", Rgb(0, 153, 0)},
    {"Gray", "gray", "Al", Rgb(128, 128, 128)},
    {"Black", "black", "Al", Rgb(0, 0, 0)},
    {"Maroon", "brown", "Fe", Rgb(128, 0, 0)},
    {"LightGreen", "peachtint", "Mg", Rgb(204, 255, 178)},
    {"LightYellow", "yellow", "C", Rgb(255, 255, 153)},
    {"Magenta", "lilactint", "S", Rgb(255, 0, 255)},
    {"MidnightBlue", "magenta", "Cl", Rgb(0, 112, 145)},
    {"Dandelion", "gold", "O", Rgb(255, 181, 40)},
    {"WildStrawberry", "pink", "Na", Rgb(255, 10, 155)},
    {"ForestGreen", "green", "He", Rgb(0, 224, 0)},
    {"Salmon", "peach", "H", Rgb(255, 119, 158)},
    {"LSkyBlue", "lilac", "Li", Rgb(216, 242, 255)},
    {"GreenYellow", "yellowtint", "I", Rgb(216, 255, 79)},
    {"Lavender", "hotpink", "N", Rgb(255, 132, 255)},
    {"LFadedGreen", "greentint", "Na", Rgb(229, 255, 204)},
    {"LightPurple", "purple", "Mg", Rgb(204, 204, 255)},
    {"CornflowerBlue", "bluetint", "Al", Rgb(89, 221, 255)},
    {"LightOrange", "orange", "Al", Rgb(255, 217, 188)},
    {"Tan", "brown", "Fe", Rgb(219, 147, 112)},
    {"LightCyan", "white", "Mg", Rgb(204, 255, 255)},
    {"Gray15", "white", "H", Rgb(216, 216, 216)},
    {"Gray60", "gray", "Al", Rgb(102, 102, 102)},
    {"Gray35", "gray", "H", Rgb(165, 165, 165)},
    {"Gray75", "black", "Al", Rgb(63, 63, 63)},
    {"Gray10", "white", "H", Rgb(229, 229, 229)},
    {"Gray85", "black", "Al", Rgb(38, 38, 38)},
    {"Gray25", "white", "H", Rgb(191, 191, 191)},
    {"Gray65", "gray", "Al", Rgb(89, 89, 89)},
};

// Only the text is raised to upper case, so the prefix must be given in capitals. The cast matters
// because toupper is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Returns -1 for any other character, so that HexByte can tell it from the digit 0.
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// Two hexadecimal digits at text[at]; 0 when missing or not hexadecimal
// (a damaged colour text gives a dark channel rather than an error box).
int HexByte(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size()) return 0;
  const int hi = HexDigit(text[at]), lo = HexDigit(text[at + 1]);
  // One bad digit voids the pair: "7F" gives 7 * 16 + 15 = 127, but "7G" gives 0.
  if (hi < 0 || lo < 0) return 0;
  return hi * 16 + lo;
}

// Numbers of "(a,b,c)": each ended by a comma, a blank or ")"; 0 when not a
// number. Reads from `at` on.
template <std::size_t N>
std::array<double, N> ReadSpecNumbers(std::string_view text, std::size_t at) {
  // Starts at zeros, which keeps the result defined however short the text is.
  std::array<double, N> out{};
  std::size_t pos = at;
  for (std::size_t k = 0; k < N; ++k) {
    std::size_t end = pos;
    while (end < text.size() && text[end] != ',' && text[end] != ' ' && text[end] != ')') ++end;
    // substr throws when its start lies beyond the end of the text, hence the check.
    if (pos <= text.size()) out[k] = StrToDoubleOrZero(text.substr(pos, end - pos));
    // Steps over exactly one separator, so numbers must be parted by a single character: "1, 0.5"
    // is read as "1", an empty field and "0.5". At the end of the text the position stays put and
    // the remaining fields are empty.
    pos = end < text.size() ? end + 1 : end;
  }
  return out;
}

int ClampByte(std::int32_t v) { return std::clamp(v, 0, 255); }

// Expects channels from 0 to 1 and tolerates values somewhat outside: 1.2 becomes 306 and is
// clamped to 255.
Colour FromFractions(double r, double g, double b) {
  return Rgb(ClampByte(RoundHalfEven(255 * r)), ClampByte(RoundHalfEven(255 * g)),
             ClampByte(RoundHalfEven(255 * b)));
}

std::string Fixed4(double x) { return RealToStr(0, 4, x); }

std::string RgbFractionsToCmyk(double r, double g, double b) {
  // Black is settled first: the general way would leave c, m and y at 1 with k at 1, full ink in
  // all four channels instead of black alone.
  if (r < 1e-4 && g < 1e-4 && b < 1e-4) return "0 0 0 1";
  double c = 1 - r, m = 1 - g, y = 1 - b;
  // The ink common to all three channels moves into k, and the rest is scaled to what k leaves.
  // For 0.5, 0.25, 0 the inks are 0.5, 0.75, 1, so k is 0.5 and the result is 0, 0.5, 1, 0.5.
  const double k = std::min({c, m, y});
  if (1 - k > 0) {
    c = (c - k) / (1 - k);
    m = (m - k) / (1 - k);
    y = (y - k) / (1 - k);
  }
  return Fixed4(c) + " " + Fixed4(m) + " " + Fixed4(y) + " " + Fixed4(k);
}

}  // namespace

Colour RgbSpecToColor(std::string_view text) {
  // Without a parenthesis the six digits follow the three-letter prefix directly: "RGBFF8000"
  // gives 255, 128, 0. The prefix itself is not checked here.
  if (text.size() < 4 || text[3] != '(')
    return Rgb(HexByte(text, 3), HexByte(text, 5), HexByte(text, 7));
  const auto v = ReadSpecNumbers<3>(text, 4);
  return FromFractions(v[0], v[1], v[2]);
}

Colour CmykSpecToColor(std::string_view text) {
  double c, m, y, k;
  // The same two forms as for RGB, shifted by one for the longer prefix, with four channels. The
  // length is tested first so that text[4] exists.
  if (text.size() < 5 || text[4] != '(') {
    c = HexByte(text, 4) / 255.0;
    m = HexByte(text, 6) / 255.0;
    y = HexByte(text, 8) / 255.0;
    k = HexByte(text, 10) / 255.0;
  } else {
    const auto v = ReadSpecNumbers<4>(text, 5);
    c = v[0], m = v[1], y = v[2], k = v[3];
  }
  // Black covers its share of each channel and the colour ink covers its part of the remainder.
  // "CMYK(0,0.5,1,0.5)" gives the fractions 0.5, 0.25, 0, the reverse of the example in
  // RgbFractionsToCmyk.
  return FromFractions(1 - (k + (1 - k) * c), 1 - (k + (1 - k) * m), 1 - (k + (1 - k) * y));
}

// Names must match in full and in case, while the two spec prefixes match in either case. A text
// that starts like a spec never reaches the fallback, even when its digits are damaged.
Colour ColorNameToRgb(std::string_view text, Colour fallback) {
  for (const NamedColour& n : kNames)
    if (text == n.name) return n.value;
  if (StartsWithNoCase(text, "RGB")) return RgbSpecToColor(text);
  if (StartsWithNoCase(text, "CMYK")) return CmykSpecToColor(text);
  if (text == "No") return Rgb(255, 255, 255);
  return fallback;
}

namespace {
int ClassIndex(std::int64_t k, const ColorOrderTable& table) {
  std::int64_t r = k % 40;
  // The remainder takes the sign of k, so negative numbers are lifted into 0 to 39: -1 becomes 39,
  // and 40 becomes 0.
  if (r < 0) r += 40;
  return table[static_cast<std::size_t>(r)];
}
}  // namespace

tipbarva ClusterColor(std::int64_t k, const ColorOrderTable& table) {
  const int idx = ClassIndex(k, table);
  // The order table comes from the caller; an entry outside the 40 rows gives an empty result
  // instead of a read beyond the table.
  if (idx < 0 || idx >= 40) return {};
  const ClassColour& c = kClassColours[idx];
  return {c.s, c.m, c.c, c.i};
}

Colour ClusterColorValue(std::int64_t k, const ColorOrderTable& table) {
  const int idx = ClassIndex(k, table);
  return idx < 40 ? kClassColours[idx].i : 0;
}

std::string GrayLevelName(double x, double maxLineValue) {
  // The value's size as a percentage of the largest one, its sign ignored. A maximum of 0 counts
  // as 0 percent, which avoids the division.
  const double q = maxLineValue != 0 ? std::fabs(x / maxLineValue) * 100 : 0;
  // The cap keeps huge ratios within 32 bits; infinite or NaN ratios take the cap too and end as
  // "Black".
  const std::int32_t a = RoundHalfEven(std::isfinite(q) ? std::min(q, 1e6) : 1e6);
  // Rounds down to a step of 5, so the name is one that kNames holds: 47 of 100 gives "Gray45",
  // anything below 10 "Gray05", and 100 or more "Black".
  const std::int32_t p = (a / 5) * 5;
  if (p <= 5) return "Gray05";
  if (p > 95) return "Black";
  return "Gray" + std::to_string(p);
}

std::string ColorToRgbFractions(Colour c) {
  return Fixed4(RedOf(c) / 255.0) + " " + Fixed4(GreenOf(c) / 255.0) + " " +
         Fixed4(BlueOf(c) / 255.0);
}

std::string ColorToSvgColor(Colour c) {
  return "rgb(" + std::to_string(RedOf(c)) + "," + std::to_string(GreenOf(c)) + "," +
         std::to_string(BlueOf(c)) + ")";
}

std::string ColorSpecToRgbOrCmyk(std::string_view text, bool rgbMode) {
  const bool rgb = StartsWithNoCase(text, "RGB"), cmyk = StartsWithNoCase(text, "CMYK");
  // Anything that is not a spec, such as a colour name, passes through unchanged.
  if (!rgb && !cmyk) return std::string(text);
  // Copies the numbers as they were written, with commas turned into blanks, so no digits are lost
  // to rounding: "RGB(1,0.5,0)" gives "1 0.5 0". A missing ")" ends the copy at the end of the
  // text.
  auto insideParens = [&](std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < text.size() && text[i] != ')'; ++i)
      out += text[i] == ',' ? ' ' : text[i];
    return out;
  };
  if (rgb) {
    const bool decimal = text.size() > 3 && text[3] == '(';
    if (decimal) {
      if (rgbMode) return insideParens(4);
      // Converts the fractions directly rather than through a Colour, which would round them to
      // whole bytes first.
      const auto v = ReadSpecNumbers<3>(text, 4);
      return RgbFractionsToCmyk(v[0], v[1], v[2]);
    }
    // White is only a formal fallback, since the prefix has already matched.
    if (rgbMode) return ColorToRgbFractions(ColorNameToRgb(text, Rgb(255, 255, 255)));
    return RgbFractionsToCmyk(HexByte(text, 3) / 255.0, HexByte(text, 5) / 255.0,
                              HexByte(text, 7) / 255.0);
  }
  const bool decimal = text.size() > 4 && text[4] == '(';
  // Both CMYK forms go through a Colour here, so the channels are clamped and rounded to bytes
  // before they become fractions.
  if (rgbMode) return ColorToRgbFractions(ColorNameToRgb(text, Rgb(255, 255, 255)));
  if (decimal) return insideParens(5);
  return Fixed4(HexByte(text, 4) / 255.0) + " " + Fixed4(HexByte(text, 6) / 255.0) + " " +
         Fixed4(HexByte(text, 8) / 255.0) + " " + Fixed4(HexByte(text, 10) / 255.0);
}

std::string AttributeValue(std::string_view keyword, std::string_view text,
                           std::string_view fallback) {
  // find would report an empty keyword at position 0, so it is treated as not found. Otherwise the
  // first occurrence counts, even inside another word.
  const std::size_t at = keyword.empty() ? std::string_view::npos : text.find(keyword);
  if (at == std::string_view::npos) return std::string(fallback);
  // The value is looked for three characters after the keyword's start, whatever the keyword's
  // length, which suits two letters and a blank: in "ic Red" reading starts at "Red". The bound
  // keeps the position inside the text when the keyword ends it.
  std::size_t pos = std::min(at + 3, text.size());
  return NextWord(text, pos);
}

Colour AttributeColor(std::string_view keyword, std::string_view text, Colour fallback) {
  // "xx" is neither a colour name nor a spec, so a missing keyword leads to the caller's fallback
  // just as an unknown colour does.
  return ColorNameToRgb(AttributeValue(keyword, text, "xx"), fallback);
}

}  // namespace vexal
