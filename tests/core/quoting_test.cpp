#include "core/quoting.h"

#include <gtest/gtest.h>

#include <string>

namespace vexal {
namespace {

TEST(QuotedInMessage, CutsLongTextsAndShowsControlCharacters) {
  const struct {
    std::string text;
    std::size_t length;
    std::string shown;
  } cases[] = {
      {"plain words", 200, "plain words"},
      {"a\tb", 200, "a\tb"},  // a tab is a blank of the line
      {"a\rb\nc", 200, "a<CR>b<LF>c"},
      {std::string("x\0y", 3), 200, "x<NUL>y"},
      {"\x1B[2J\x7F", 200, "<0x1B>[2J<0x7F>"},
      {std::string(1 << 20, '9'), 200, std::string(200, '9') + " ..."},
      // The cut never splits a character: 3 characters of 2 bytes each.
      {"\xC5\xBD\xC5\xBD\xC5\xBD\xC5\xBD", 3, "\xC5\xBD\xC5\xBD\xC5\xBD ..."},
      {"abc", 3, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    EXPECT_EQ(QuotedInMessage(c.text, c.length), c.shown);
  }
}

}  // namespace
}  // namespace vexal
