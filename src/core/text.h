// Small text services under every file reader and writer, log line and report
// line: number formats, tokenizers, entity encoding and a few numeric and
// geometric helpers. The text file reader and writer of the UTF-8 / 8-bit file
// convention (TextReader, TextWriter) are in textfile.h, which comes with it.
//
// Strings inside the program are UTF-8. "8-bit" files are Windows-1252.
//
// Positions: every token reader takes `pos`, a 0-based BYTE offset into the
// UTF-8 text, and moves it. (Position 1 of the user-visible, character-based
// convention is byte offset 0.) A `pos` beyond the end of the text is treated
// as the end. A non-ASCII character is one character to the tokenizers: its
// whole UTF-8 sequence can be a quote character and is never split.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/textfile.h"

namespace vexal {

class State;
struct net1;

// Line end of every file the program writes.
inline constexpr std::string_view kLineEnd = "\r\n";

// ---- Encodings ----

// UTF-8 to Windows-1252. Characters that Windows-1252 lacks, and bytes of
// invalid UTF-8, become '?'.
std::string Utf8ToCp1252(std::string_view utf8);
// Whether Utf8ToCp1252 keeps every character of the text.
bool Cp1252CanHold(std::string_view utf8);
// Windows-1252 to UTF-8. The five bytes Windows-1252 leaves undefined (81, 8D,
// 8F, 90, 9D) become the control characters of the same code.
std::string Cp1252ToUtf8(std::string_view bytes);
// Copy of the text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);
// True when every byte is below 128.
bool IsAscii(std::string_view text);
// Length in bytes of the character at text[i] (1 for a byte that begins no
// valid UTF-8 sequence).
std::size_t CharLength(std::string_view text, std::size_t i);
// Number of characters (UTF-8 sequences; an invalid byte counts as one).
std::size_t Utf8Length(std::string_view text);
// The first n characters of the text (the whole text when it is shorter).
std::string_view Utf8Left(std::string_view text, std::size_t n);
// Appends the UTF-8 form of a code point (U+FFFD for surrogates and values
// above U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// True when the file exists and begins with the bytes EF BB BF.
bool HasUtf8Bom(const std::string& fileName);

// The conversions under the text file reader and writer, into a string the
// caller keeps so that a file's lines reuse one buffer.
namespace encoding {
bool IsValidUtf8(std::string_view s);
// `out` becomes the text with every invalid sequence replaced by U+FFFD.
void SanitizeUtf8Into(std::string_view s, std::string& out);
// `out` becomes the Windows-1252 bytes as UTF-8.
void Cp1252ToUtf8Into(std::string_view bytes, std::string& out);
// Appends the UTF-8 text as Windows-1252 ('?' for what it lacks).
void AppendCp1252(std::string& out, std::string_view utf8);
}  // namespace encoding

// ---- Numbers to text and back ("." is the decimal point) ----

std::string IntToStr(std::int32_t x);
// Right-aligned with blanks to `width`; longer texts are not cut.
std::string IntToStrWidth(std::int64_t x, int width);
std::string Int64ToStr(std::int64_t x);
std::string Int64ToStrWidth(std::int64_t x, int width);
// Fixed point with exactly `decimals` decimals (no point for 0), rounded,
// right-aligned with blanks to `width` (0: no padding). A result that rounds
// to zero carries no minus sign. Infinities and NaN give "+Inf", "-Inf", "Nan".
std::string RealToStr(int width, int decimals, double x);
// A real as log lines carry it: with `decimals` decimals (right-aligned in
// `width`, 0: no padding) when that text reads back as the same value, and
// otherwise with as many digits as it takes to read back exactly, so that a
// replay computes with the value the user gave (a factor of 1/3 stays 1/3).
// A value whose fixed form would run to dozens of digits has an exponent
// instead ("1e+308", not 309 digits). Infinities and NaN are "Inf", "-Inf"
// and "Nan", as the line readers take them.
std::string LoggedReal(double x, int decimals, int width = 0);
// The same for a value held in single precision: the digits that read back
// as that single (0.01 stays "0.01000" with 5 decimals, not the 17 digits
// of the double nearest the single).
std::string LoggedSingle(float x, int decimals, int width = 0);
std::string ExtendedToStr(int width, int decimals, long double x);
// The same texts appended to `out` without a temporary string: for writers
// of large files. Values of up to 9 decimals that are not within a hair of a
// rounding tie are formatted by integer arithmetic; every other value takes
// the way of RealToStr, so the bytes are always the same.
void AppendReal(std::string& out, int width, int decimals, double x);
// The same text written at `out`, which has room for kPutRealRoom bytes;
// returns its end, or nullptr (nothing written) when the value takes the
// way of RealToStr or the width is larger than the room allows.
constexpr int kPutRealRoom = 64;
// Inline, so that a writer's constant number of decimals unrolls the digits.
namespace fixed_text {

// x 10^decimals rounded to an integer, the digits of x with `decimals`
// decimals; false when x takes the way of RealToStr.
inline bool FixedUnits(int decimals, double x, std::uint64_t& units) {
  static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  if (decimals < 0 || decimals > 9) return false;
  // y is x 10^decimals within 2^-53 |y|, below 1.2e-5 for |y| < 1e11: when
  // its fraction is farther than 1e-4 from one half, y rounds to the same
  // integer as the exact value does. (Not a number and the infinities fail
  // the comparison.)
  const double y = std::fabs(x * kScale[decimals]);
  if (!(y < 1e11)) return false;
  const std::uint64_t whole = static_cast<std::uint64_t>(y);  // the floor, y being positive
  const double frac = y - static_cast<double>(whole);
  if (!(std::fabs(frac - 0.5) > 1e-4)) return false;
  units = whole + (frac > 0.5 ? 1 : 0);
  return true;
}

// The text of FixedUnits written backwards, ending just before `end`; its start.
inline char* UnitsBefore(char* end, int decimals, std::uint64_t units, bool minus) {
  char* p = end;
  // The decimals, the point, then the integer part (at least one digit),
  // two digits per division where there are two.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::uint64_t rest = units;
  int d = 0;
  for (; d + 2 <= decimals; d += 2) {
    const std::size_t pair = static_cast<std::size_t>(rest % 100) * 2;
    rest /= 100;
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  }
  if (d < decimals) {
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  if (decimals > 0) *--p = '.';
  while (rest >= 100) {
    const std::size_t pair = static_cast<std::size_t>(rest % 100) * 2;
    rest /= 100;
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  }
  if (rest >= 10) {
    *--p = kPairs[rest * 2 + 1];
    *--p = kPairs[rest * 2];
  } else {
    *--p = static_cast<char>('0' + rest);
  }
  if (minus) *--p = '-';
  return p;
}

// The decimal digits of u (0 for 0), from its bit width without a division.
inline int DecimalDigits(std::uint64_t u) {
  static constexpr auto kPow10 = [] {
    std::array<std::uint64_t, 20> p{};
    std::uint64_t v = 1;
    for (auto& x : p) x = v, v *= 10;  // the last product wraps, unused
    return p;
  }();
  const int t = (static_cast<int>(std::bit_width(u)) * 1233) >> 12;  // log10(2) ~ 1233 / 4096
  return t + 1 - (u < kPow10[t] ? 1 : 0);
}

}  // namespace fixed_text

inline char* PutReal(char* out, int width, int decimals, double x) {
  // Its length is known from the digits of the units, so the text is written
  // straight to its place, without a buffer of its own and a copy.
  std::uint64_t units = 0;
  if (!fixed_text::FixedUnits(decimals, x, units) || width > kPutRealRoom - 32) return nullptr;
  const bool minus = x < 0 && units != 0;
  const int len = std::max(1, fixed_text::DecimalDigits(units) - decimals) + (decimals > 0 ? decimals + 1 : 0) +
                  (minus ? 1 : 0);
  for (; width > len; --width) *out++ = ' ';
  fixed_text::UnitsBefore(out + len, decimals, units, minus);
  return out + len;
}

void AppendInt(std::string& out, std::int64_t x, int width = 0);
// An integer text when x is within 1e-6 of its integer part, else the value
// with exactly 7 decimals and the locale's decimal separator (taken from the C
// locale, which the windowed program sets from the user's environment).
std::string RealToLocaleStr(double x);
// The same with an explicit decimal separator.
std::string RealToLocaleStr(double x, std::string_view decimalSeparator);
// The decimal separator of the C locale; "." when it names none.
std::string LocaleDecimalSeparator();

// Decimal integer with optional sign and surrounding blanks; 0 when the text
// is not such a number or does not fit 32 bits.
std::int32_t StrToIntOrZero(std::string_view text);
// Real number ("." point, optional exponent, surrounding blanks allowed); 0
// when not a finite number of the type's range.
float StrToSingleOrZero(std::string_view text);
double StrToDoubleOrZero(std::string_view text);
// A value as the object and network files hold it: a real number ("." point,
// optional sign and exponent, no blanks), or an infinity or NaN as the
// writers give them ("+Inf", "-Inf", "Nan", the forms of RealToStr) and in
// the other usual spellings ("inf", "Infinity", "NaN", any case, with or
// without a sign). False for anything else and for a number beyond the range
// of a double, which would not be the value written.
bool ParseHeldReal(std::string_view token, double& value);

// ---- Token readers ----
// Each returns the token (empty at the end of the text) and moves `pos`.

// Delimiters: blank ( ) , - / [ ] |. Skips delimiters, takes the token; `pos`
// stops at the delimiter after it.
std::string NextToken(std::string_view text, std::size_t& pos);
// As NextToken without "-" among the delimiters (-5 and 2-7 stay whole).
std::string NextSignedToken(std::string_view text, std::size_t& pos);
// Delimiters blank and tab.
std::string NextWord(std::string_view text, std::size_t& pos);
// Skips blanks. A token that begins with an ASCII letter or digit runs to the
// next blank (`pos` stops at it); any other character is a quote: the token
// is the text up to its next occurrence (or the end), `pos` moves past it.
std::string NextField(std::string_view text, std::size_t& pos);
// As NextField, but "-" also begins an unquoted token.
std::string NextSignedField(std::string_view text, std::size_t& pos);
// As NextField, but "-" and "?" also begin an unquoted token.
std::string NextFileNameField(std::string_view text, std::size_t& pos);
// The field reader under the three above, without a copy: `unquotedStarts`
// are the characters besides ASCII letters and digits that begin an unquoted
// token. `present` (if given) says whether the text held a field at all, so
// that an empty quoted field can be told from the end of the line.
std::string_view FieldView(std::string_view text, std::size_t& pos,
                           std::string_view unquotedStarts, bool* present = nullptr);
// The second NextWord token of the text; `pos` (out) is left after it.
std::string SecondWord(std::string_view text, std::size_t& pos);
// The NextWord token after the next one from `pos`; `pos` is left after it.
std::string SecondWordFrom(std::string_view text, std::size_t& pos);
// Reads the first word (a GEDCOM level) and leaves `pos` after it; true when
// the following word begins with "@".
bool IsGedcomXrefLine(std::string_view text, std::size_t& pos);

// From `pos`, skips to the first digit and reads the run of digits. An empty
// run or 0 gives `defaultValue`. A value above `maximum` gives `defaultValue`
// and sets `ok` false: the caller shows "Error, value too big!" and the line
// and abandons its command. Otherwise `ok` is true.
std::int32_t ParseIntegerAt(std::string_view line, std::size_t pos, std::int32_t defaultValue,
                            std::int64_t maximum, bool& ok);

// ---- Block and text helpers ----

// End of an object block: an empty line, a line of one or two blanks, or a
// header "*C...", "*H...", "*N...", "*P...", "*V..." (second character in
// either case).
bool IsBlockEnd(std::string_view line);
// "'" -> "&#39;", every "&" -> "&#38;" (also one that begins an entity:
// the text "&#39;" is kept as that text), a carriage return -> "&#13;", a
// line feed -> "&#10;", every character of code point 128 or more ->
// "&#<code point>;" (invalid bytes as U+FFFD). DecodeEntities gives the text
// back, and the result holds no line break.
std::string EncodeEntities(std::string_view text);
// "&#<digits>;" -> the character of that code point; digits that are not a
// number give code 0; an entity without ";" runs to the end of the text. A
// high-surrogate entity directly followed by a low-surrogate entity gives the
// character of the pair; other surrogates and codes beyond U+10FFFF give
// U+FFFD, so the result is always valid UTF-8 for valid input.
std::string DecodeEntities(std::string_view text);
// The text with every "&" that directly precedes "#" written as "&#38;" and
// its line breaks as "&#13;" and "&#10;", nothing else changed: a name in a
// UTF-8 file whose reader decodes entities comes back as it was.
std::string EncodeEntityStarts(std::string_view text);
// The text as a field that NextField reads back whole: between double quotes,
// or between another quote character that the text does not hold (an ASCII
// punctuation character, the more common ones first, or else a character
// from U+00A1 on, which 8-bit text holds too).
std::string QuotedField(std::string_view text);
// The name part of a title "<n>. <name> (<dimension>)", entity-encoded.
std::string EncodedNameFromTitle(std::string_view title);

std::string Spaces(int n);
std::string Dashes(int n);
// n copies of a character (or of any text); empty for n <= 0.
std::string RepeatChar(char c, int n);
std::string RepeatChar(std::string_view character, int n);
// Every occurrence of a character replaced by another (UTF-8 characters).
std::string ReplaceChar(std::string_view text, char from, char to);
std::string ReplaceChar(std::string_view text, std::string_view from, std::string_view to);
// Every character of code point 128 or more (and every invalid byte) replaced.
std::string ReplaceNonAscii(std::string_view text, char replacement);
// "[<a>-<b>]".
std::string RangeText(std::int64_t a, std::int64_t b);
// Cuts to `width` characters, then pads with blanks on the right / left.
std::string PadRight(std::string_view text, int width);
std::string PadLeft(std::string_view text, int width);
// The label of vertex v of the current network cut to 10 / `width` characters
// and padded with blanks; the vertex number when there is no such label.
std::string PaddedVertexLabel10(const State& st, int v);
std::string PaddedVertexLabel(const State& st, int v, int width);

// ---- Helpers of the network readers and the dendrogram picture ----

// Works on a vertex line after the vertex's x and y, from `pos`: a next
// NextSignedField token with "." is z, the following tokens with "." are
// further coordinates (appended with net1::AddExtraCoordinate); the first
// token without "." is left for the caller (`pos` stays before it). Without
// such a z token the vertex gets z = 0.5. Nothing is stored for a vertex
// number out of range or without vertex records, but `pos` moves the same.
void ParseZAndExtraCoordinates(std::string_view line, std::size_t& pos, net1& net, int v);

// Writes "    0 <y> moveto  (<label>) show ": the label cut to
// st.options.LabelWidth characters and right-aligned in one more.
void WriteDendrogramLabel(const State& st, TextWriter& out, int y, std::string_view label);

// ---- Numeric and geometric helpers ----

inline std::int32_t IntMin(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
inline std::int32_t IntMax(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
// The first when equal.
inline double RealMin(double a, double b) { return b < a ? b : a; }
inline double RealMax(double a, double b) { return b > a ? b : a; }
inline void OrderRealPair(double& a, double& b) {
  if (a > b) { const double t = a; a = b; b = t; }
}
inline void SwapInts(std::int32_t& a, std::int32_t& b) { const std::int32_t t = a; a = b; b = t; }
inline void SwapReals(double& a, double& b) { const double t = a; a = b; b = t; }
inline void SwapByteValues(std::uint8_t& a, std::uint8_t& b) { const std::uint8_t t = a; a = b; b = t; }
// 1 for x > 0, -1 otherwise (also for 0).
inline int SignPlusMinus(double x) { return x > 0 ? 1 : -1; }

// Greatest common divisor; Gcd(a, 0) = |a|.
std::int64_t Gcd(std::int32_t a, std::int32_t b);
// 1-based position of (row, column) in a row-major matrix of `columns`.
std::int64_t MatrixIndex(std::int64_t row, std::int64_t column, std::int64_t columns);
// 1-based position of (i, j) (exchanged so that i <= j) in the row-major upper
// triangle with diagonal of an n x n matrix.
std::int64_t TriangleIndex(std::int64_t i, std::int64_t j, std::int64_t n);
// Angle of (x, y) in radians.
double PolarAngle(double x, double y);
// Position of vertex i of n on the circle layout (0.1 .. 0.9); 0.5 for n <= 0.
double CircleX(int i, int n);
double CircleY(int i, int n);
// The k-th smallest (1-based) of those of the first n values that are below
// bound - 1; the values are not changed. k is clamped to the number of values
// kept; 999999998 (missing) when no value is kept.
double KthSmallestValue(std::span<const double> values, int k, int n, double bound);
bool SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3,
                       double x4, double y4);
// Distance from (px, py) to the segment along the perpendicular; RealInfinity
// (objects.h) when the foot of the perpendicular lies outside the segment.
double PointSegmentDistance(double px, double py, double x1, double y1, double x2, double y2);

}  // namespace vexal
