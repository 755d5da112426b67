/*
 * Checks the colour helpers by fixed examples, from rounding a channel up to reading colours out
 * of attribute text. Colour names and texts become packed values, class numbers reach a colour
 * through an order table, and values turn back into text for output. Unusable input must give a
 * defined result.
 */
#include <gtest/gtest.h>

#include "core/settings.h"
#include "drawing/colors.h"
#include "drawing/rounding.h"

namespace vexal {
namespace {

// A tie goes to the even neighbour, so 1.5 and 2.5 both give 2; values beyond 32 bits stop at the
// nearest limit.
TEST(RoundHalfEven, TiesGoToEvenAndBadValuesStayInRange) {
  const struct {
    double in;
    std::int32_t out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3},
               {1e300, 2147483647}, {-1e300, -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  // Converting NaN to an integer is undefined in C++, so it needs a result of its own.
  EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
}

TEST(Colours, NamesAndColourTexts) {
  const Colour def = Rgb(1, 2, 3);
  const struct {
    const char* text;
    Colour out;
  } cases[] = {
      {"Gray", Rgb(127, 127, 127)},   {"Maroon", Rgb(173, 0, 0)},
      {"red", def},                   {"rgb(1,0,0)", Rgb(255, 0, 0)},
      {"RGBFF8000", Rgb(255, 128, 0)}, {"RGB(1,0.5,0)", Rgb(255, 128, 0)},
      {"CMYK(0,0,0,1)", Rgb(0, 0, 0)}, {"CMYK(0,1,1,0)", Rgb(255, 0, 0)},
      {"No", Rgb(255, 255, 255)},     {"NO", def},
      {"Gray05", Rgb(242, 242, 242)}, {"RGBZZ", Rgb(0, 0, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorNameToRgb(c.text, def), c.out) << c.text;
}

TEST(Colours, ClassColoursThroughOrderTablesAnyClassNumber) {
  const auto vertexTable = DefaultPartitionColors();
  const auto fontTable = DefaultFontColors();
  EXPECT_EQ(ClusterColor(1, vertexTable).s, "Yellow");
  EXPECT_EQ(ClusterColor(1, fontTable).s, "Black");
  EXPECT_EQ(ClusterColor(2, fontTable).s, "Maroon");
  EXPECT_EQ(ClusterColor(6, fontTable).s, "MidnightBlue");
  EXPECT_EQ(ClusterColor(40, vertexTable).i, ClusterColor(0, vertexTable).i);
  EXPECT_EQ(ClusterColor(12, vertexTable).i, Rgb(128, 128, 128));
  // Negative and huge numbers never leave the table.
  EXPECT_EQ(ClusterColor(-1, vertexTable).s, "Gray65");
  EXPECT_EQ(ClusterColor(-40, vertexTable).s, "Cyan");
  EXPECT_EQ(ClusterColorValue(2147483647LL, vertexTable), ClusterColor(2147483647LL % 40, vertexTable).i);
  // Negative numbers wrap upwards: -2147483648 leaves -8 modulo 40, hence entry 32.
  EXPECT_EQ(ClusterColorValue(-2147483648LL, vertexTable), ClusterColor(32, vertexTable).i);
  ColorOrderTable bad{};
  // An order entry of 200 names no colour, giving an empty name and value 0.
  bad[3] = 200;
  EXPECT_EQ(ClusterColor(3, bad).s, "");
  EXPECT_EQ(ClusterColorValue(3, bad), 0u);
}

TEST(Colours, GreyLevelsTextsAndKeywords) {
  EXPECT_EQ(GrayLevelName(10, 10), "Black");
  EXPECT_EQ(GrayLevelName(0.3, 10), "Gray05");
  EXPECT_EQ(GrayLevelName(5, 10), "Gray50");
  EXPECT_EQ(GrayLevelName(5, 0), "Gray05");
  EXPECT_EQ(ColorToRgbFractions(Rgb(255, 255, 255)), "1.0000 1.0000 1.0000");
  EXPECT_EQ(ColorToSvgColor(Rgb(255, 0, 0)), "rgb(255,0,0)");
  EXPECT_EQ(ColorSpecToRgbOrCmyk("RGB(0,0,0)", false), "0 0 0 1");
  // Only RGB texts are converted; a plain name passes through in both modes.
  EXPECT_EQ(ColorSpecToRgbOrCmyk("Blue", false), "Blue");
  EXPECT_EQ(ColorSpecToRgbOrCmyk("Blue", true), "Blue");
  EXPECT_EQ(ColorSpecToRgbOrCmyk("RGB(1,0.5,0)", true), "1 0.5 0");
  EXPECT_EQ(AttributeValue(" ic ", "ellipse ic Red bc Blue", "xx"), "Red");
  EXPECT_EQ(AttributeValue(" ic ", "ellipse", "xx"), "xx");
  EXPECT_EQ(AttributeColor(" bc ", "ellipse ic Red bc Blue", 7), Rgb(0, 0, 255));
  // An unknown colour name gives the default, just as a missing keyword does.
  EXPECT_EQ(AttributeColor(" bc ", "ellipse ic Red bc Nonsense", 7), 7u);
}

}  // namespace
}  // namespace vexal
