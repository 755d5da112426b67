// Colour values and names of the drawing: the colour table of names, the RGB
// and CMYK colour texts, the 40 class colours picked through an order
// table, grey levels of line values and the keyword lookup in descriptions.
//
// A colour value is a 24-bit number with red in the low byte, green in the
// middle byte and blue in the high byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexal {

using Colour = std::uint32_t;

inline constexpr Colour Rgb(int r, int g, int b) {
  return static_cast<Colour>(r) | (static_cast<Colour>(g) << 8) | (static_cast<Colour>(b) << 16);
}
inline int RedOf(Colour c) { return static_cast<int>(c & 0xFF); }
inline int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

// A class colour record.
struct tipbarva {
  std::string s;  // colour name used in descriptions, EPS and SVG
  std::string m;  // kinemage colour name
  std::string c;  // chemical element symbol
  Colour i = 0;   // colour value
};

using ColorOrderTable = std::array<std::uint8_t, 40>;

// The colour of a colour name (exact, case-sensitive), of an "RGB..." or
// "CMYK..." colour text (prefix in any case), white for "No", otherwise
// `fallback`.
Colour ColorNameToRgb(std::string_view text, Colour fallback);
Colour RgbSpecToColor(std::string_view text);
Colour CmykSpecToColor(std::string_view text);

// The class colour record of class (or relation) number k through an order
// table. Any k is safe: the remainder is taken into 0..39 (a negative class
// k gets the colour of the class with the same remainder, -1 that of 39), and
// an order-table entry outside 0..39 gives an empty record.
tipbarva ClusterColor(std::int64_t k, const ColorOrderTable& table);
// Only the colour value (no texts copied: the painting calls this per vertex).
Colour ClusterColorValue(std::int64_t k, const ColorOrderTable& table);

// "Gray05" ... "Gray95" or "Black" for a line value on the scale maxLineValue.
std::string GrayLevelName(double x, double maxLineValue);

std::string ColorToRgbFractions(Colour c);
std::string ColorToSvgColor(Colour c);
std::string ColorSpecToRgbOrCmyk(std::string_view text, bool rgbMode);

// The word after a keyword in a description (`fallback` when the keyword
// does not occur); the word starts three characters after the keyword's first
// character, so keywords are written " ic ", " c ".
std::string AttributeValue(std::string_view keyword, std::string_view text,
                           std::string_view fallback);
Colour AttributeColor(std::string_view keyword, std::string_view text, Colour fallback);

}  // namespace vexal
