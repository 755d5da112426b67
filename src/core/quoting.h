// Text of the user's files and lines as a message quotes it. A message must
// stay readable whatever the file holds: a line of a megabyte is cut, and a
// control character (a CR of a foreign line end, a NUL of binary data) is
// shown by name instead of being passed on to the message box or report.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vexal {

// Characters of a quoted text shown at most; a longer one is cut and " ..."
// marks the cut.
inline constexpr std::size_t kQuotedLength = 200;

// The text cut to `length` characters, its control characters shown as
// <CR>, <LF>, <NUL> or <0x..>; a tab, a blank of many lines, stays.
std::string QuotedInMessage(std::string_view text, std::size_t length = kQuotedLength);

}  // namespace vexal
