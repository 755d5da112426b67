// Text of the user's files and lines as a message quotes it.
#include "core/quoting.h"

#include "core/text.h"

namespace vexal {

std::string QuotedInMessage(std::string_view text, std::size_t length) {
  const std::string_view cut = Utf8Left(text, length);
  std::string out;
  out.reserve(cut.size() + 8);
  for (const char ch : cut) {
    const auto c = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up are parts of UTF-8 characters and pass through. The cast matters: as a
    // signed char they would be negative and fall below 0x20.
    if ((c >= 0x20 && c != 0x7F) || c == '\t') {
      out += ch;
      continue;
    }
    switch (c) {
      case '\r': out += "<CR>"; break;
      case '\n': out += "<LF>"; break;
      case 0: out += "<NUL>"; break;
      default: {
        static constexpr char kHex[] = "0123456789ABCDEF";
        out += "<0x";
        // High digit first: the byte 0x1B becomes <0x1B>, and 0x7F becomes <0x7F>.
        out += kHex[c >> 4];
        out += kHex[c & 15];
        out += '>';
      }
    }
  }
  if (cut.size() < text.size()) out += " ...";
  return out;
}

}  // namespace vexal
