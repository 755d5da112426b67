#include "core/dividing.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexal {
namespace {

TEST(DividingValues, ClassCountsAndLists) {
  std::vector<double> t;
  EXPECT_TRUE(ParseDividingValues("#4", 6, 0, kMaxDividingClasses, t));
  EXPECT_EQ(t, (std::vector<double>{0, 2, 4}));
  EXPECT_TRUE(ParseDividingValues("1.5 3 -2", 6, 0, kMaxDividingClasses, t));
  EXPECT_EQ(t, (std::vector<double>{1.5, 3, -2}));
  // A list is read up to the first field that is not a number.
  EXPECT_TRUE(ParseDividingValues("1 x 3", 6, 0, kMaxDividingClasses, t));
  EXPECT_EQ(t, (std::vector<double>{1}));
  EXPECT_FALSE(ParseDividingValues("#1", 6, 0, kMaxDividingClasses, t));
  // No class at all, however negative (the smallest count used to wrap
  // around into billions of thresholds).
  for (const char* none : {"#0", "#-5", "#-2147483648", "#-99999999999"})
    EXPECT_FALSE(ParseDividingValues(none, 6, 0, kMaxDividingClasses, t)) << none;
  EXPECT_FALSE(ParseDividingValues("abc", 6, 0, kMaxDividingClasses, t));
  EXPECT_TRUE(t.empty());
}

TEST(DividingValues, AHugeNumberOfClassesIsCapped) {
  std::vector<double> t;
  EXPECT_TRUE(ParseDividingValues("#2000000000", 1, 0, kMaxDividingClasses, t));
  EXPECT_EQ(t.size(), static_cast<std::size_t>(kMaxDividingClasses - 1));
  EXPECT_DOUBLE_EQ(t.front(), 0);
}

}  // namespace
}  // namespace vexal
