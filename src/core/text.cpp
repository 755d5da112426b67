// Small text services under every file reader and writer, log line and report line.
#include "core/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "core/objects.h"
#include "core/state.h"
#include "core/store.h"

namespace vexal {

namespace {

// Both directions use this code: DecodeAt yields it for bytes that form no sequence, and
// AppendUtf8 writes it for codes UTF-8 may not hold. A text can also hold a real U+FFFD (3 bytes),
// so callers recognise an invalid byte by the length 1 and not by this value.
constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 bytes 80..9F; the five undefined bytes map to the control
// character of the same code so that they survive a round trip.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline bool IsCont(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes the sequence at s[i]. Returns its length; an invalid or truncated
// sequence counts as one byte of value U+FFFD.
std::size_t DecodeAt(std::string_view s, std::size_t i, char32_t& cp) {
  // The caller must pass i < s.size(), since p[0] is read unchecked. The bytes go through unsigned
  // char so that the range tests below don't see negative values.
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + i;
  const std::size_t n = s.size() - i;
  const unsigned char c = p[0];
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  cp = kReplacement;
  // C0 and C1 are left out because they could only begin an overlong form of an ASCII character.
  // Stray continuation bytes (80..BF) and F5..FF match no branch either and end at the final
  // return of 1.
  if (c >= 0xC2 && c <= 0xDF) {
    if (n < 2 || !IsCont(p[1])) return 1;
    cp = (char32_t(c & 0x1F) << 6) | (p[1] & 0x3F);
    return 2;
  }
  if (c >= 0xE0 && c <= 0xEF) {
    if (n < 3) return 1;
    // After E0 a second byte below A0 would be an overlong form, and after ED one above 9F would
    // be a UTF-16 surrogate, so the limits narrow for these two lead bytes.
    const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
    const unsigned char hi = c == 0xED ? 0x9F : 0xBF;
    if (p[1] < lo || p[1] > hi || !IsCont(p[2])) return 1;
    // E2 82 AC gives 0x2000 | 0x80 | 0x2C = U+20AC.
    cp = (char32_t(c & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (n < 4) return 1;
    // F0 needs at least 90 to exclude overlong forms, and F4 at most 8F so that the code stays
    // within U+10FFFF.
    const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
    if (p[1] < lo || p[1] > hi || !IsCont(p[2]) || !IsCont(p[3])) return 1;
    cp = (char32_t(c & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) |
         (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    return 4;
  }
  return 1;
}

}  // namespace

// Needs i < s.size(). The result is at least 1 even on an invalid byte, so loops that step by it
// always advance, and it never reaches past the end of the text.
std::size_t CharLength(std::string_view s, std::size_t i) {
  if (static_cast<unsigned char>(s[i]) < 0x80) return 1;
  char32_t cp;
  return DecodeAt(s, i, cp);
}

namespace {

// The Windows-1252 byte of a character of code 128 or more; -1 when there is
// none (also for an invalid sequence, len 1).
int Cp1252Byte(char32_t cp, std::size_t len) {
  // Callers pass only characters whose first byte is 80 or more, so length 1 can only mean an
  // invalid byte. A real U+FFFD has length 3 and ends at -1 after the table search.
  if (len <= 1) return -1;
  // From A0 to FF the byte equals the code. Codes 80..9F do not take this way: only the five that
  // stand in the table are found, so U+0081 gives byte 81 but U+0080 gives -1.
  if (cp >= 0xA0 && cp <= 0xFF) return static_cast<int>(cp);
  for (int k = 0; k < 32; ++k)
    if (kCp1252High[k] == cp) return 0x80 + k;
  return -1;
}

}  // namespace

namespace encoding {

// Relies on DecodeAt returning 1 for a byte of 80 or more only when it is invalid; ASCII is
// stepped over before that test. An empty text is valid.
bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    const std::size_t len = DecodeAt(s, i, cp);
    if (len == 1) return false;
    i += len;
  }
  return true;
}

// out is cleared before s is read, so s must not view the buffer of out. Each invalid byte becomes
// its own U+FFFD: a text cut off after E2 82 ends in two of them.
void SanitizeUtf8Into(std::string_view s, std::string& out) {
  out.clear();
  // Only a starting size: a replaced byte grows from one byte to three, and the string extends
  // itself when that adds up.
  out.reserve(s.size() + 8);
  for (std::size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      out += s[i++];
      continue;
    }
    char32_t cp;
    const std::size_t len = DecodeAt(s, i, cp);
    if (len == 1)
      AppendUtf8(out, kReplacement);
    else
      out.append(s.substr(i, len));
    i += len;
  }
}

// Every byte has a character, so this cannot fail. As in SanitizeUtf8Into, bytes must not view
// out, which is cleared first.
void Cp1252ToUtf8Into(std::string_view bytes, std::string& out) {
  out.clear();
  out.reserve(bytes.size() + bytes.size() / 4 + 8);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80)
      out += ch;
    else if (c < 0xA0)
      AppendUtf8(out, kCp1252High[c - 0x80]);
    else
      AppendUtf8(out, c);
  }
}

// Appends without clearing out. A character without a Windows-1252 byte becomes one "?" however
// long its sequence is, while invalid bytes become one "?" each.
void AppendCp1252(std::string& out, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += utf8[i++];
      continue;
    }
    char32_t cp;
    const std::size_t len = DecodeAt(utf8, i, cp);
    i += len;
    const int b = Cp1252Byte(cp, len);
    out += b < 0 ? '?' : static_cast<char>(b);
  }
}

}  // namespace encoding

using encoding::AppendCp1252;
using encoding::Cp1252ToUtf8Into;
using encoding::IsValidUtf8;
using encoding::SanitizeUtf8Into;

namespace {

// Pads on the left and never cuts: a text longer than width stays whole, and a width of 0 or less
// means no padding. It counts bytes, which suits the ASCII number texts passed here.
std::string PadTo(std::string text, int width) {
  if (width > 0 && text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

// Fixed-point formatting of a double or long double.
template <class T>
std::string FixedToStr(int width, int decimals, T x) {
  if (std::isnan(x)) return PadTo("Nan", width);
  if (std::isinf(x)) return PadTo(x > 0 ? "+Inf" : "-Inf", width);
  // A negative count would mean something else to to_chars, and the upper limit keeps the buffer
  // size below in bounds.
  decimals = std::clamp(decimals, 0, 200);
  std::string text(64 + decimals, '\0');
  // The first buffer is enough for ordinary sizes, but 1e308 has 309 digits before the point.
  // to_chars then reports an error and the buffer grows fourfold, from 64 to 256 to 1024 with no
  // decimals, until the text fits.
  for (;;) {
    const auto r = std::to_chars(text.data(), text.data() + text.size(), x,
                                 std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) {
      text.resize(static_cast<std::size_t>(r.ptr - text.data()));
      break;
    }
    text.resize(text.size() * 4);
  }
  // A value that rounds to zero is written without its sign.
  if (!text.empty() && text[0] == '-' &&
      text.find_first_not_of("0.", 1) == std::string::npos)
    text.erase(0, 1);
  return PadTo(std::move(text), width);
}

// Strips blanks and tabs only; a line break stays and makes the number parsers below return 0. The
// result is a view into s.
std::string_view Trim(std::string_view s) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Returns 0 for whatever is not wholly a number in range, so the caller cannot tell a bad text
// from a real 0. " +2.5 " gives 2.5, while "2.5x", "+-1" and an empty text give 0.
template <class T>
T StrToRealOrZero(std::string_view text) {
  std::string_view s = Trim(text);
  // from_chars takes no plus sign, so one is removed here. The test after it stops "+-1" from
  // passing as -1.
  if (!s.empty() && s[0] == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s[0] == '-') return 0;
  }
  if (s.empty()) return 0;
  // Only plain decimal notation: no "inf", "nan" or hexadecimal.
  const char first = s[0] == '-' && s.size() > 1 ? s[1] : s[0];
  if (!(first == '.' || (first >= '0' && first <= '9'))) return 0;
  T value = 0;
  // from_chars ignores the locale, so the decimal sign is a point whatever locale is set. An
  // exponent such as "1e5" is accepted.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // The pointer check refuses trailing characters, which from_chars would otherwise just leave
  // unread.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace

// ---- Encodings ----

void AppendUtf8(std::string& out, char32_t cp) {
  // Surrogates and codes above U+10FFFF have no UTF-8 form, so what is appended is valid UTF-8 for
  // every cp. DecodeEntities relies on this for codes it reads from a file.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+00E9 is written as C0 | 3 = C3, then 80 | 29 = A9 (hexadecimal); the longer forms split
    // off six bits per following byte in the same way.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsAscii(std::string_view text) {
  const char* p = text.data();
  std::size_t n = text.size();
  while (n >= 8) {
    // Tests eight bytes at once by their top bits. memcpy allows any alignment, and as the mask is
    // the same for each byte, the byte order of the machine does not matter.
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if (w & 0x8080808080808080ull) return false;
    p += 8;
    n -= 8;
  }
  while (n > 0) {
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
    ++p;
    --n;
  }
  return true;
}

// True exactly when AppendCp1252 would write no substitute "?" for the text, since both ask
// Cp1252Byte. An invalid byte therefore makes it false.
bool Cp1252CanHold(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    const std::size_t len = DecodeAt(utf8, i, cp);
    i += len;
    if (Cp1252Byte(cp, len) < 0) return false;
  }
  return true;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  AppendCp1252(out, utf8);
  return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string(bytes);
  std::string out;
  Cp1252ToUtf8Into(bytes, out);
  return out;
}

std::string SanitizeUtf8(std::string_view text) {
  if (IsAscii(text) || IsValidUtf8(text)) return std::string(text);
  std::string out;
  SanitizeUtf8Into(text, out);
  return out;
}

// Counts characters, not bytes; each invalid byte counts as one, in step with Utf8Left.
std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) ++count;
  return count;
}

// Cuts after at most n characters and never inside a sequence. The result is a view into text and
// must not outlive it.
std::string_view Utf8Left(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < text.size() && count < n; ++count) i += CharLength(text, i);
  return text.substr(0, i);
}

// A file that cannot be opened or has fewer than three bytes counts as having no mark.
bool HasUtf8Bom(const std::string& fileName) {
  std::FILE* f = std::fopen(fileName.c_str(), "rb");
  if (f == nullptr) return false;
  unsigned char b[3] = {0, 0, 0};
  const std::size_t n = std::fread(b, 1, 3, f);
  std::fclose(f);
  return n == 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
}

// ---- Numbers ----

std::string IntToStr(std::int32_t x) { return std::to_string(x); }
std::string IntToStrWidth(std::int64_t x, int width) { return PadTo(std::to_string(x), width); }
std::string Int64ToStr(std::int64_t x) { return std::to_string(x); }
std::string Int64ToStrWidth(std::int64_t x, int width) { return PadTo(std::to_string(x), width); }

std::string RealToStr(int width, int decimals, double x) { return FixedToStr(width, decimals, x); }

namespace {

// A logged number in fixed notation at most this long; a longer one (1e308
// has 309 digits, 1e-300 as many decimals) is logged with an exponent.
constexpr std::size_t kLongestFixedLogged = 40;

// LoggedReal for a value held as a T: the short form when it reads back as
// that T, else the digits that do; in fixed notation while that stays short,
// else with an exponent ("1e+308", "1e-300", which the line readers take).
template <class T>
std::string LoggedNumber(T x, int decimals, int width) {
  // A float widens to double exactly, so this text is right for both types; the type matters only
  // when the text is read back below.
  std::string text = RealToStr(width, decimals, x);
  if (!std::isfinite(x)) {
    // The readers of the lines take no plus sign: "+Inf" would read as 0.
    if (x > 0) {
      // Taking the sign out shortens the text by one, so a blank goes in front if it fell below
      // width: "  +Inf" becomes "   Inf" at width 6.
      text.erase(text.find('+'), 1);
      if (static_cast<int>(text.size()) < width) text.insert(0, 1, ' ');
    }
    return text;
  }
  // Reading back as T matters: "0.1" gives the float 0.1f again, although that float widened to
  // double differs from the double 0.1. The length is taken without padding, so a large width does
  // not force an exponent.
  if (Trim(text).size() <= kLongestFixedLogged && StrToRealOrZero<T>(text) == x) return text;
  char buffer[400];
  // Without a precision to_chars writes the fewest digits that read back as the same T. 0.125
  // asked for with 2 decimals fails the test above and is logged here as "0.125".
  auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
  if (r.ec != std::errc() || r.ptr - buffer > static_cast<std::ptrdiff_t>(kLongestFixedLogged))
    r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
  if (r.ec != std::errc()) return text;
  const std::string_view exact(buffer, static_cast<std::size_t>(r.ptr - buffer));
  // The exact text bypassed PadTo, so its padding is done here; a negative width counts as none.
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  return std::string(w > exact.size() ? w - exact.size() : 0, ' ') + std::string(exact);
}

}  // namespace

std::string LoggedReal(double x, int decimals, int width) { return LoggedNumber(x, decimals, width); }
std::string LoggedSingle(float x, int decimals, int width) { return LoggedNumber(x, decimals, width); }
std::string ExtendedToStr(int width, int decimals, long double x) {
  return FixedToStr(width, decimals, x);
}

void AppendInt(std::string& out, std::int64_t x, int width) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room and its error needs no check.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  const int len = static_cast<int>(r.ptr - buf);
  if (width > len) out.append(static_cast<std::size_t>(width - len), ' ');
  out.append(buf, r.ptr);
}

namespace {

// x with `decimals` decimals written backwards by integer arithmetic, ending
// just before `end` (at most 32 bytes); the start of the text, or nullptr
// when x takes the way of RealToStr.
char* FixedDigitsBefore(char* end, int decimals, double x) {
  std::uint64_t units = 0;
  if (!fixed_text::FixedUnits(decimals, x, units)) return nullptr;
  // The minus sign is dropped when no units remain, in agreement with FixedToStr, which also
  // writes a value rounded to zero without its sign.
  return fixed_text::UnitsBefore(end, decimals, units, x < 0 && units != 0);
}

}  // namespace

// Appends straight from a stack buffer where FixedDigitsBefore can do the number and otherwise
// falls back to FixedToStr, which does its own padding.
void AppendReal(std::string& out, int width, int decimals, double x) {
  char buf[40];
  char* const end = buf + sizeof buf;
  const char* p = FixedDigitsBefore(end, decimals, x);
  if (p == nullptr) {
    out += FixedToStr(width, decimals, x);
    return;
  }
  // The digits were written backwards, so they lie at the end of buf, from p up to end, and there
  // is no terminating zero.
  const int len = static_cast<int>(end - p);
  if (width > len) out.append(static_cast<std::size_t>(width - len), ' ');
  out.append(p, static_cast<std::size_t>(end - p));
}

std::string RealToLocaleStr(double x, std::string_view decimalSeparator) {
  // A value at most 1e-6 from its whole part is written without decimals, so 2.0000005 gives "2";
  // 2.5 goes on to "2.5000000". Infinity and NaN also leave here, as they have no point to
  // replace.
  if (!std::isfinite(x) || std::fabs(x - std::trunc(x)) <= 1e-6) return RealToStr(0, 0, x);
  std::string text = RealToStr(0, 7, x);
  const std::size_t dot = text.find('.');
  if (dot != std::string::npos) text.replace(dot, 1, decimalSeparator);
  return text;
}

// The value is returned as a string of its own because the C library may overwrite the localeconv
// data on a later call.
std::string LocaleDecimalSeparator() {
  const std::lconv* lc = std::localeconv();
  return lc != nullptr && lc->decimal_point != nullptr && lc->decimal_point[0] != '\0'
             ? lc->decimal_point
             : ".";
}

std::string RealToLocaleStr(double x) { return RealToLocaleStr(x, LocaleDecimalSeparator()); }

std::int32_t StrToIntOrZero(std::string_view text) {
  std::string_view s = Trim(text);
  if (!s.empty() && s[0] == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s[0] == '-') return 0;
  }
  if (s.empty()) return 0;
  // Parsed in 64 bits and then checked against the 32-bit range, so 3000000000 gives 0 and does
  // not wrap. Digits too many even for 64 bits fail in from_chars and give 0 as well.
  std::int64_t value = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value, 10);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return 0;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return 0;
  return static_cast<std::int32_t>(value);
}

float StrToSingleOrZero(std::string_view text) { return StrToRealOrZero<float>(text); }
double StrToDoubleOrZero(std::string_view text) { return StrToRealOrZero<double>(text); }

// Unlike the OrZero functions this reports failure, leaves value untouched then, and accepts
// infinities and NaN. Blanks are not trimmed, so " 1" is refused.
bool ParseHeldReal(std::string_view token, double& value) {
  std::string_view s = token;
  bool minus = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    minus = s.front() == '-';
    s.remove_prefix(1);
  }
  // Compares without regard to case: setting bit 0x20 turns an upper-case ASCII letter into its
  // lower-case one. The words passed in must therefore be in lower case.
  const auto is = [&](std::string_view word) {
    if (s.size() != word.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
      if ((s[i] | 0x20) != word[i]) return false;
    return true;
  };
  if (is("inf") || is("infinity")) {
    value = minus ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  if (is("nan")) {
    // A sign before "nan" is accepted but has no effect.
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  // A finite number: a sign of its own once ("+-1" is none), then digits or
  // a point, as the readers of the lines take it.
  if (s.empty() || s.front() == '+' || s.front() == '-') return false;
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  // The sign was cut off before parsing and returns here, so "-0" gives negative zero.
  value = minus ? -v : v;
  return true;
}

// ---- Block and text helpers ----

bool IsBlockEnd(std::string_view line) {
  // Only these exact lines count as blank; a line of three blanks or a tab does not end a block.
  if (line.empty() || line == " " || line == "  ") return true;
  if (line.size() < 2 || line[0] != '*') return false;
  // Only the letter after the star is examined, so whatever follows it makes no difference. A star
  // with another letter does not end a block.
  switch (line[1]) {
    case 'C': case 'c': case 'H': case 'h': case 'N': case 'n':
    case 'P': case 'p': case 'V': case 'v':
      return true;
    default:
      return false;
  }
}

// The result is pure ASCII on a single line, and DecodeEntities turns it back into the text. "é"
// becomes "&#233;"; an invalid byte becomes "&#65533;", so that byte itself is not recovered.
std::string EncodeEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) < 0x80) {
      // Every "&" is encoded, also one that begins what looks like an entity:
      // a label that holds the text "&#39;" is that text, not an apostrophe,
      // and must read back as such.
      switch (c) {
        case '\'': out += "&#39;"; break;
        case '&': out += "&#38;"; break;
        // A line break would end the line of the file that holds the text.
        case '\r': out += "&#13;"; break;
        case '\n': out += "&#10;"; break;
        default: out += c;
      }
      ++i;
      continue;
    }
    char32_t cp;
    i += DecodeAt(text, i, cp);
    out += "&#";
    out += std::to_string(static_cast<std::uint32_t>(cp));
    out += ';';
  }
  return out;
}

namespace {

// Reads the entity "&#<digits>;" at text[i] (text[i..i+1] is "&#"): its code
// (StrToIntOrZero of the digits) and the index after it.
std::int64_t ReadEntity(std::string_view text, std::size_t i, std::size_t& next) {
  // Without a semicolon the rest of the text is taken as the digits. Since next always lies beyond
  // i, the loop in DecodeEntities advances even on a malformed entity, whose code is then 0.
  const std::size_t semi = text.find(';', i + 2);
  const std::size_t end = semi == std::string_view::npos ? text.size() : semi;
  next = semi == std::string_view::npos ? text.size() : semi + 1;
  return StrToIntOrZero(text.substr(i + 2, end - (i + 2)));
}

}  // namespace

// Each entity is decoded once and its result is not scanned again: "&#38;#39;" gives the text
// "&#39;", not an apostrophe. EncodeEntities and EncodeEntityStarts depend on this.
std::string DecodeEntities(std::string_view text) {
  if (text.find("&#") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (!(text[i] == '&' && i + 1 < text.size() && text[i + 1] == '#')) {
      out += text[i++];
      continue;
    }
    std::size_t next = 0;
    std::int64_t code = ReadEntity(text, i, next);
    i = next;
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i] == '&' &&
        text[i + 1] == '#') {
      // Older files hold characters beyond U+FFFF as two UTF-16 halves.
      std::size_t next2 = 0;
      const std::int64_t low = ReadEntity(text, i, next2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries ten bits: 55357 and 56832 (D83D and DE00) give 0x10000 + 0xF400 +
        // 0x200 = U+1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        // The second entity is consumed only if it completes the pair. Otherwise it is read by
        // itself in the next round, and the lone first half becomes U+FFFD.
        i = next2;
      }
    }
    // Codes too large are lowered to 0x110000, just past the last valid code, so that AppendUtf8
    // replaces them.
    AppendUtf8(out, code < 0 ? kReplacement : static_cast<char32_t>(std::min<std::int64_t>(code, 0x110000)));
  }
  return out;
}

// Encodes only what DecodeEntities would misread or what would break the line. "R&D" and non-ASCII
// characters stay as they are, while "&#39;" becomes "&#38;#39;".
std::string EncodeEntityStarts(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '#') out += "&#38;";
    else if (text[i] == '\r') out += "&#13;";
    else if (text[i] == '\n') out += "&#10;";
    else out += text[i];
  }
  return out;
}

// Puts the text between two copies of a character it does not contain, so the next occurrence of
// the opening quote is the end of the field. The text itself is not altered: it's becomes "it's"
// in double quotes.
std::string QuotedField(std::string_view text) {
  // Not "-" or "?": some readers take a field that begins with one of them
  // as a word.
  static constexpr char kQuotes[] = {'"', '\'', '|', '#', '`', '~', '^', '$', '!', '@', '=',
                                     '_', ':', '/', '\\', '<', '>', '{', '}', '%', '&', '*',
                                     '+', ',', '.', ';', '(', ')', '[', ']'};
  for (char q : kQuotes) {
    if (text.find(q) == std::string_view::npos) {
      std::string s(1, q);
      s += text;
      s += q;
      return s;
    }
  }
  // A text that holds every one of them: the first character from U+00A1
  // on that it does not hold.
  std::vector<bool> held;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    i += DecodeAt(text, i, cp);
    // A text of n bytes has at most n characters, so one of the first n + 1 codes from U+00A1 on
    // must be free. Higher codes need no record, which also bounds the size of held.
    if (cp >= 0xA1 && cp - 0xA1 < text.size() + 1) {
      if (held.size() <= cp - 0xA1) held.resize(cp - 0xA1 + 1, false);
      held[cp - 0xA1] = true;
    }
  }
  // If every recorded code is held, k stops at held.size(), which stands for the next code and is
  // free.
  std::size_t k = 0;
  while (k < held.size() && held[k]) ++k;
  std::string quote;
  AppendUtf8(quote, static_cast<char32_t>(0xA1 + k));
  std::string s = quote;
  s += text;
  s += quote;
  return s;
}

// Takes the part after the first blank and before the last "(": "1. Sample net (12)" gives "Sample
// net". Without a blank it starts at the beginning, and a "(" that lies before the start is
// ignored.
std::string EncodedNameFromTitle(std::string_view title) {
  const std::size_t blank = title.find(' ');
  const std::size_t start = blank == std::string_view::npos ? 0 : blank + 1;
  std::size_t end = title.size();
  const std::size_t paren = title.rfind('(');
  if (paren != std::string_view::npos && paren >= start) {
    end = paren;
    // Only one blank before the parenthesis is dropped; further ones belong to the name.
    if (end > start && title[end - 1] == ' ') --end;
  }
  // Its line breaks become entities too, which the readers of the header
  // lines decode: the name stays on its line and reads back as it was.
  return EncodeEntities(title.substr(start, end - start));
}

std::string Spaces(int n) { return RepeatChar(' ', n); }
std::string Dashes(int n) { return RepeatChar('-', n); }

std::string RepeatChar(char c, int n) {
  return n > 0 ? std::string(static_cast<std::size_t>(n), c) : std::string();
}

std::string RepeatChar(std::string_view character, int n) {
  std::string out;
  if (n <= 0) return out;
  out.reserve(character.size() * static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) out += character;
  return out;
}

std::string ReplaceChar(std::string_view text, char from, char to) {
  // A byte of 128 or more is no character of UTF-8 text: only a stray byte of
  // that value is replaced, never a byte inside a sequence.
  if (static_cast<unsigned char>(from) >= 0x80)
    return ReplaceChar(text, std::string_view(&from, 1), std::string_view(&to, 1));
  std::string out(text);
  std::replace(out.begin(), out.end(), from, to);
  return out;
}

// Compares whole characters, so from matches only if it is a single character or a single invalid
// byte. to may have any length, and an empty one removes the character.
std::string ReplaceChar(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = CharLength(text, i);
    const std::string_view ch = text.substr(i, len);
    if (ch == from)
      out += to;
    else
      out += ch;
    i += len;
  }
  return out;
}

// Writes one replacement per character, not per byte, so columns counted in characters keep their
// positions.
std::string ReplaceNonAscii(std::string_view text, char replacement) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      out += text[i++];
    } else {
      out += replacement;
      i += CharLength(text, i);
    }
  }
  return out;
}

std::string RangeText(std::int64_t a, std::int64_t b) {
  return "[" + std::to_string(a) + "-" + std::to_string(b) + "]";
}

// width counts characters, not bytes: "é" at width 3 becomes four bytes. Longer texts are cut, so
// the result has exactly width characters.
std::string PadRight(std::string_view text, int width) {
  if (width <= 0) return {};
  const std::string_view cut = Utf8Left(text, static_cast<std::size_t>(width));
  std::string out(cut);
  const std::size_t len = Utf8Length(cut);
  if (len < static_cast<std::size_t>(width)) out.append(static_cast<std::size_t>(width) - len, ' ');
  return out;
}

// Pads in front, but a text that is too long still loses its end, as in PadRight.
std::string PadLeft(std::string_view text, int width) {
  if (width <= 0) return {};
  const std::string_view cut = Utf8Left(text, static_cast<std::size_t>(width));
  const std::size_t len = Utf8Length(cut);
  std::string out;
  if (len < static_cast<std::size_t>(width)) out.assign(static_cast<std::size_t>(width) - len, ' ');
  out += cut;
  return out;
}

std::string PaddedVertexLabel10(const State& st, int v) { return PaddedVertexLabel(st, v, 10); }

std::string PaddedVertexLabel(const State& st, int v, int width) {
  // Without a network, without vertex data or with v out of range, the vertex number takes the
  // place of the label, so a report line keeps its width.
  const net1* net = st.CurrentNetwork;
  if (net != nullptr && net->HasVertexData() && v >= 1 &&
      static_cast<std::size_t>(v) < net->vd.size())
    return PadRight(net->vd[v].id, width);
  return PadRight(std::to_string(v), width);
}

// ---- Network reader and dendrogram helpers ----

void ParseZAndExtraCoordinates(std::string_view line, std::size_t& pos, net1& net, int v) {
  // Parsing does not depend on this: when v has no place to store, the fields are still read and
  // pos moves just the same.
  const bool store =
      net.HasVertexData() && v >= 1 && static_cast<std::size_t>(v) < net.vd.size();
  // scan runs ahead while pos moves only past accepted fields. The first field without a point is
  // therefore left for the caller to read.
  std::size_t scan = pos;
  std::string token = NextSignedField(line, scan);
  // A decimal point is what marks a coordinate. A field such as "1" is not taken as z, which then
  // gets the default 0.5.
  if (token.find('.') == std::string::npos) {
    if (store) net.vd[v].z = 0.5;
    return;
  }
  if (store) net.vd[v].z = StrToDoubleOrZero(token);
  pos = scan;
  for (;;) {
    token = NextSignedField(line, scan);
    // The loop ends at the first field without a point, which includes an empty one.
    if (token.find('.') == std::string::npos) break;
    if (store) net.AddExtraCoordinate(v, StrToDoubleOrZero(token));
    pos = scan;
  }
}

void WriteDendrogramLabel(const State& st, TextWriter& out, int y, std::string_view label) {
  const int width = std::max(0, st.options.LabelWidth);
  std::string line = "    0 ";
  line += std::to_string(y);
  line += " moveto  (";
  // The label is cut to width but padded to width + 1, so at least one blank precedes it.
  line += PadLeft(Utf8Left(label, static_cast<std::size_t>(width)), width + 1);
  line += ") show ";
  out.WriteOutputLine(line);
}

// ---- Numeric and geometric helpers ----

std::int64_t Gcd(std::int32_t a, std::int32_t b) {
  // Widened before the sign is changed, because the negation of the smallest 32-bit value does not
  // fit in 32 bits. That is also why the result is 64-bit: it can be 2147483648.
  std::int64_t x = a < 0 ? -static_cast<std::int64_t>(a) : a;
  std::int64_t y = b < 0 ? -static_cast<std::int64_t>(b) : b;
  // For 12 and 18 the pairs run (12,18), (18,12), (12,6), (6,0), giving 6. If one number is 0 the
  // result is the size of the other, and 0 for two zeros.
  while (y != 0) {
    const std::int64_t t = x % y;
    x = y;
    y = t;
  }
  return x;
}

// Rows, columns and the result count from 1, with the rows stored one after another: row 2, column
// 3 of 5 columns is 3 + 5 * 1 = 8.
std::int64_t MatrixIndex(std::int64_t row, std::int64_t column, std::int64_t columns) {
  return column + columns * (row - 1);
}

// Position in an upper triangle with diagonal, stored by rows and counted from 1. For n = 4, (1,4)
// is 4, (2,2) is 8 * 1 / 2 + 1 = 5 and (4,4) is 10. The swap makes (i,j) and (j,i) share one
// place.
std::int64_t TriangleIndex(std::int64_t i, std::int64_t j, std::int64_t n) {
  if (i > j) std::swap(i, j);
  // (n - i/2 + 1)(i - 1) is always a whole number: one factor of
  // (2n - i + 2)(i - 1) is even.
  return (2 * n - i + 2) * (i - 1) / 2 + j - i + 1;
}

double PolarAngle(double x, double y) {
  constexpr double kPi = 3.14159265358979323846;
  // Avoids dividing by an x near zero; the origin falls here too and gets pi/2.
  if (std::fabs(x) < 1e-10) return y >= 0 ? kPi / 2 : -kPi / 2;
  double a = std::atan(y / x);
  // atan covers only the right half plane, so the left half is turned by pi. Angles thus run from
  // -pi/2 to below 3pi/2: (-1,-1) gives 5pi/4, not -3pi/4.
  if (x < 0) a += kPi;
  return a;
}

namespace {
// Positions count from 1 and the angle falls as i grows, from 2pi at i = 1 to 2pi/n at i = n. n
// must not be 0, which CircleX and CircleY check first.
double CircleAngle(int i, int n) {
  constexpr double kPi = 3.14159265358979323846;
  return 2 * kPi * (static_cast<double>(n) - i + 1) / n;
}
}  // namespace

double CircleX(int i, int n) {
  if (n <= 0) return 0.5;
  // The cosine is scaled to 0.1..0.9, which leaves a margin in the unit square, and then mirrored.
  // Position 1 has cosine 1 and so lies at x = 0.1, y = 0.5.
  return 1 - ((std::cos(CircleAngle(i, n)) + 1) / 2 * 0.8 + 0.1);
}

double CircleY(int i, int n) {
  if (n <= 0) return 0.5;
  return (std::sin(CircleAngle(i, n)) + 1) / 2 * 0.8 + 0.1;
}

double KthSmallestValue(std::span<const double> values, int k, int n, double bound) {
  const std::size_t count = std::min(values.size(), static_cast<std::size_t>(std::max(n, 0)));
  // Values of bound - 1 or more are passed over. With 5, 2, 9, 100 and bound 10 only 5 and 2
  // remain.
  const double limit = bound - 1;
  std::vector<double> kept;
  kept.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    if (values[i] < limit) kept.push_back(values[i]);
  // The fixed value returned when nothing remains; callers must expect it in place of an element
  // of values.
  if (kept.empty()) return 999999998.0;
  // k counts from 1 and is brought into range, so a k beyond the kept values gives the largest of
  // them.
  const auto index = static_cast<std::size_t>(std::clamp(k, 1, static_cast<int>(kept.size())) - 1);
  // Puts just the wanted element in its sorted place, which is cheaper than a full sort. It
  // reorders kept, not the caller's values.
  std::nth_element(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(index), kept.end());
  return kept[index];
}

namespace {

// The sign of the cross product of p - r and q - r tells on which side of the line through q and r
// the point p lies. For p (1,0), q (0,1), r (0,0) it is 1; a product smaller than RealEpsilon
// counts as on the line.
int Orientation(double px, double py, double qx, double qy, double rx, double ry) {
  const double v = (qy - ry) * (px - rx) - (py - ry) * (qx - rx);
  if (std::fabs(v) < RealEpsilon) return 0;
  return v > 0 ? 1 : -1;
}

bool StrictlyBetween(double v, double a, double b) {
  return (a < v && v < b) || (b < v && v < a);
}
bool Between(double v, double a, double b) { return std::min(a, b) <= v && v <= std::max(a, b); }

// Whether a point lies on the segment a-b in the sense of the crossing test:
// strictly inside in one coordinate and within in the other.
bool OnSegment(double px, double py, double ax, double ay, double bx, double by) {
  return (StrictlyBetween(px, ax, bx) && Between(py, ay, by)) ||
         (StrictlyBetween(py, ay, by) && Between(px, ax, bx));
}

}  // namespace

bool SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3,
                       double x4, double y4) {
  // A segment of length zero has no direction to test, so it counts as intersecting wherever it
  // lies.
  if ((x4 == x3 && y4 == y3) || (x2 == x1 && y2 == y1)) return true;
  const int o1 = Orientation(x2, y2, x3, y3, x4, y4);
  const int o2 = Orientation(x1, y1, x3, y3, x4, y4);
  const int o3 = Orientation(x4, y4, x1, y1, x2, y2);
  const int o4 = Orientation(x3, y3, x1, y1, x2, y2);
  // A proper crossing: the ends of the first segment lie on opposite sides of the second, and the
  // other way round.
  if (o1 * o2 == -1 && o3 * o4 == -1) return true;
  // An end that lies on the other segment's line counts only if it is inside that segment.
  // Touching in the middle is thus an intersection, while two segments that share just an end
  // point are not.
  return (o1 == 0 && OnSegment(x2, y2, x3, y3, x4, y4)) ||
         (o2 == 0 && OnSegment(x1, y1, x3, y3, x4, y4)) ||
         (o3 == 0 && OnSegment(x4, y4, x1, y1, x2, y2)) ||
         (o4 == 0 && OnSegment(x3, y3, x1, y1, x2, y2));
}

// Measures only where the perpendicular from the point meets the segment. Otherwise the result is
// RealInfinity, not the distance to the nearer end, so callers looking for a minimum pass such
// segments over.
double PointSegmentDistance(double px, double py, double x1, double y1, double x2, double y2) {
  if (x1 == x2) return Between(py, y1, y2) ? std::fabs(px - x1) : RealInfinity;
  if (y1 == y2) return Between(px, x1, x2) ? std::fabs(py - y1) : RealInfinity;
  const double dx = x2 - x1, dy = y2 - y1;
  // dx and dy are both nonzero after the two cases above, so the division is defined. For (0,2)
  // and the segment (0,0)-(2,2), t is 4 / 8 = 0.5, the foot is (1,1) and the distance is the
  // square root of 2.
  const double t = ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy);
  const double fx = x1 + t * dx, fy = y1 + t * dy;
  if (!Between(fx, x1, x2) || !Between(fy, y1, y2)) return RealInfinity;
  return std::hypot(px - fx, py - fy);
}

}  // namespace vexal
