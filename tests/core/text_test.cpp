/*
 * Checks the text layer with GoogleTest: number formatting and parsing, tokenizers that walk a
 * string by a position, entity and code page conversions, geometry helpers, and the reader and
 * writer of text files. Many tests run a table of literal cases through one function. Others feed
 * random input to it and compare the result with a second way of getting it: a sibling function, a
 * round trip or a small model. The random engines of those tests have fixed seeds, so a failure
 * can be repeated. Tests that touch the disk work in a TempDir of their own, and tests that need
 * program state build a State on a ScriptedPlatform.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/objects.h"
#include "core/state.h"
#include "core/store.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  // Two random numbers in the name keep test processes that run at the same time out of each
  // other's folders.
  TempDir() {
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("vexal_text_" + std::to_string(rd()) + "_" +
                                         std::to_string(rd()));
    fs::create_directories(path_);
  }
  // The error_code overload reports a failed removal instead of throwing, and an exception leaving
  // a destructor would end the test process. A failure is ignored, so a folder may then stay
  // behind.
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Binary mode keeps CR and LF exactly as given on each platform. The stream is a temporary, so
  // it is flushed and closed at the end of that statement, and the file is complete before its
  // path is returned.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string f = File(name);
    std::ofstream(f, std::ios::binary) << bytes;
    return f;
  }
  // Returns the raw bytes, so that line ends and the UTF-8 mark can be compared. A file that can't
  // be opened gives an empty string, not an error.
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  fs::path path_;
};

// Reads to the end and also checks the reader's own bookkeeping: Eof() must hold once ReadLine has
// returned false, and LineNumber() must equal the number of lines delivered. IsUtf8() is asked
// before the first line, as Open alone must settle the encoding.
std::vector<std::string> ReadAll(const std::string& file, bool* utf8 = nullptr) {
  TextReader r;
  EXPECT_TRUE(r.Open(file));
  if (utf8) *utf8 = r.IsUtf8();
  std::vector<std::string> lines;
  std::string line;
  while (r.ReadLine(line)) lines.push_back(line);
  EXPECT_TRUE(r.Eof());
  EXPECT_EQ(r.LineNumber(), static_cast<std::int64_t>(lines.size()));
  return lines;
}

// n random bytes; about one in four is taken from `favoured`.
std::string RandomBytes(std::mt19937& rng, std::size_t n, std::string_view favoured = {}) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t r = rng();
    // Separate bits of one draw serve separate purposes: the lowest two decide whether to favour,
    // bits 8 and up pick the favoured byte, and the top eight are the plain random byte. Reusing
    // the same bits would tie the choice of byte to the decision.
    s[i] = !favoured.empty() && (r & 3) == 0 ? favoured[(r >> 8) % favoured.size()]
                                             : static_cast<char>(r >> 24);
  }
  return s;
}

// Sanitizing changes invalid sequences only, so text that comes back unchanged was valid. The
// answer is thus only as good as SanitizeUtf8 itself.
bool IsValidUtf8(std::string_view s) { return SanitizeUtf8(s) == s; }

// ---- Number formats ----

TEST(NumberFormat, IntegersAndReals) {
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
  EXPECT_EQ(IntToStrWidth(5, 4), "   5");
  EXPECT_EQ(IntToStrWidth(-12345, 3), "-12345");  // longer texts are not cut
  EXPECT_EQ(Int64ToStr(9000000000LL), "9000000000");
  EXPECT_EQ(Int64ToStrWidth(9000000000LL, 12), "  9000000000");

  struct Case { int width, decimals; double x; const char* text; };
  // Width is a minimum that pads on the left, so 123.5 with width 2 and 3 decimals is still
  // "123.500". A value that rounds to zero loses its sign: -0.0001 with 3 decimals is "0.000".
  // Infinity is padded like a number: "+Inf" has 4 characters and gets 2 blanks for width 6.
  const Case cases[] = {
      {7, 2, 45.2345, "  45.23"}, {0, 3, -0.5, "-0.500"}, {0, 0, 2.4, "2"},
      {5, 0, -7.6, "   -8"},      {0, 4, 1e-5, "0.0000"}, {0, 3, -0.0001, "0.000"},
      {2, 3, 123.5, "123.500"},   {0, 2, 1e20, "100000000000000000000.00"},
      {6, 1, std::numeric_limits<double>::infinity(), "  +Inf"},
      {0, -3, 1.5, "2"},  // negative decimals act as none
  };
  for (const Case& c : cases)
    EXPECT_EQ(RealToStr(c.width, c.decimals, c.x), c.text) << c.x << " " << c.decimals;
  EXPECT_EQ(ExtendedToStr(8, 3, 2.0L / 3), "   0.667");
  EXPECT_EQ(RealToStr(0, 1, std::nan("")), "Nan");
}

// The writers of large files append numbers without temporary strings; the
// bytes must be those of RealToStr for every value, above all those next to
// a rounding tie (where a scaled product can round the other way), values
// that round to zero from below, and those beyond the integer way.
TEST(NumberFormat, AppendedTextsAreThoseOfRealToStr) {
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, 0.125, 0.375, -2.675, 1.005, 1e-5, -1e-7,
                                -4e-6, 99999.999995, 123456789.123, 1e11, -1e15, 1e300, 5e-324,
                                std::numeric_limits<double>::infinity(), std::nan("")};
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(-1, 1);
  std::uniform_int_distribution<int> exponent(-8, 12);
  // Magnitudes run up to 1e12 and down to 1e-8 and less, so that some values round to zero and
  // others have many digits before the point.
  for (int k = 0; k < 20000; ++k) values.push_back(u(rng) * std::pow(10.0, exponent(rng)));
  // Halves of the last decimal and their neighbours one unit in the last place away.
  for (int d = 0; d <= 9; ++d)
    for (int k = 0; k < 200; ++k) {
      // With k = 1 and d = 2 this is 7919.5 / 100 = 79.195, halfway between 79.19 and 79.20 but
      // for the error of the binary value. The factor 7919 spreads the 200 ties over a wide range
      // of whole parts.
      const double tie = (static_cast<double>(k) * 7919 + 0.5) / std::pow(10.0, d);
      for (double x : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300), -tie}) values.push_back(x);
    }
  // PutReal writes the same text in place, or nothing (then the caller
  // takes RealToStr); a width beyond its room is left to RealToStr.
  int putInPlace = 0;
  for (int decimals : {-1, 0, 1, 2, 4, 5, 9, 12})
    for (int width : {0, 7, 10, 40})
      for (double x : values) {
        // The leading "#" shows that AppendReal adds to the text already there and doesn't replace
        // it.
        std::string out = "#";
        AppendReal(out, width, decimals, x);
        ASSERT_EQ(out, "#" + RealToStr(width, decimals, x)) << x << " " << decimals << " " << width;
        char room[kPutRealRoom];
        // The result is the end of the written text, and the length comes from it alone, so no
        // closing zero byte is relied on.
        if (const char* end = PutReal(room, width, decimals, x)) {
          ASSERT_EQ(std::string(room, static_cast<std::size_t>(end - room)), RealToStr(width, decimals, x)) << x << " " << decimals << " " << width;
          ASSERT_NE(width, 40);
          ++putInPlace;
        }
      }
  // PutReal may decline a value by returning null, and one that declined them all would pass the
  // loop unnoticed. This lower bound, out of about 897,000 combinations, makes sure that the
  // direct way is really taken.
  EXPECT_GT(putInPlace, 20000);
  for (std::int64_t x : {std::int64_t{0}, std::int64_t{-7}, std::int64_t{1234567}, std::int64_t{-9000000000LL}}) {
    std::string out;
    // With its sign, -9000000000 takes 11 characters, so width 9 must leave it whole, while the
    // shorter numbers are padded.
    AppendInt(out, x, 9);
    EXPECT_EQ(out, Int64ToStrWidth(x, 9));
  }
}

TEST(NumberFormat, LocaleStr) {
  // A value very close to a whole number is written without decimals, which is why 3.0000001 gives
  // "3" although seven decimals could show the difference. Other values get exactly seven
  // decimals.
  EXPECT_EQ(RealToLocaleStr(3.0000001), "3");
  EXPECT_EQ(RealToLocaleStr(-4.0), "-4");
  EXPECT_EQ(RealToLocaleStr(2.5), "2.5000000");  // tests run in the C locale
  EXPECT_EQ(RealToLocaleStr(2.5, ","), "2,5000000");
  EXPECT_EQ(RealToLocaleStr(-0.25, ","), "-0,2500000");  // the sign of -0.25 is kept
  EXPECT_EQ(RealToLocaleStr(1e-7), "0");
}

TEST(NumberParse, IntAndReal) {
  struct IntCase { const char* text; std::int32_t value; };
  // Blanks around the number and one sign are accepted, but the rest must be digits to the end, so
  // "12a" gives 0 and not 12. A number out of range also gives 0: 2147483648 is one above the
  // largest value and is neither wrapped nor clamped. A caller can't tell a failure from a real
  // zero.
  const IntCase ints[] = {{"12", 12},         {" -7 ", -7},  {"+3", 3},       {"12a", 0},
                          {"", 0},            {"-", 0},      {"1.0", 0},      {"2147483647", 2147483647},
                          {"2147483648", 0},  {"-2147483648", std::numeric_limits<std::int32_t>::min()},
                          {"99999999999999999999999", 0}, {"1 2", 0}, {"+-1", 0}};
  for (const IntCase& c : ints) EXPECT_EQ(StrToIntOrZero(c.text), c.value) << c.text;

  struct RealCase { const char* text; double value; };
  // Words such as "inf" and "nan", hexadecimal digits and a decimal comma, which some C library
  // parsers accept, all give 0 here. So does 1e400, which is beyond the range of a double.
  const RealCase reals[] = {{"1.5", 1.5},   {" -2.5e-3 ", -2.5e-3}, {".5", 0.5}, {"+4", 4},
                            {"7", 7},       {"abc", 0},             {"inf", 0},  {"nan", 0},
                            {"-inf", 0},    {"1e400", 0},           {"1,5", 0},  {"0x10", 0},
                            {"", 0},        {"1.5x", 0}, {"+-1", 0}};
  for (const RealCase& c : reals) EXPECT_EQ(StrToDoubleOrZero(c.text), c.value) << c.text;
  EXPECT_EQ(StrToSingleOrZero("3.25"), 3.25f);
  EXPECT_EQ(StrToSingleOrZero("1e39"), 0.0f);  // beyond the 4-byte range
}

// ---- Tokens ----

std::vector<std::string> Tokens(std::string (*reader)(std::string_view, std::size_t&),
                                std::string_view text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  // The cap ends the loop even if a reader stops advancing; the test then fails on a list that is
  // too long instead of hanging.
  for (int guard = 0; guard < 100; ++guard) {
    std::string t = reader(text, pos);
    // An empty token alone doesn't mean the end, since the position may still be inside the text.
    // Such a token is kept in the list, while an empty one at the end is dropped.
    if (t.empty() && pos >= text.size()) break;
    out.push_back(t);
  }
  return out;
}

using V = std::vector<std::string>;

TEST(Tokens, DelimitedReaders) {
  std::size_t pos = 0;
  EXPECT_EQ(NextToken("[1-3,6]", pos), "1");
  EXPECT_EQ(pos, 2u);  // stops at the "-"
  EXPECT_EQ(NextToken("[1-3,6]", pos), "3");
  EXPECT_EQ(NextToken("[1-3,6]", pos), "6");
  // Only the "]" is left here. It is skipped as a delimiter, and the empty result tells the caller
  // that no token follows.
  EXPECT_EQ(NextToken("[1-3,6]", pos), "");
  EXPECT_EQ(Tokens(NextToken, "(12) a|b/c"), (V{"12", "a", "b", "c"}));
  EXPECT_EQ(Tokens(NextToken, "a\tb"), (V{"a\tb"}));  // a tab is no delimiter
  // The signed reader doesn't split at "-". That keeps the sign of "-2", but also leaves a range
  // such as "2-7" in one piece, where NextToken would give two tokens.
  EXPECT_EQ(Tokens(NextSignedToken, "-2 7"), (V{"-2", "7"}));
  EXPECT_EQ(Tokens(NextSignedToken, "[2-7]"), (V{"2-7"}));
  EXPECT_EQ(Tokens(NextWord, " a\t\tb  c-d "), (V{"a", "b", "c-d"}));
  EXPECT_EQ(Tokens(NextWord, "žaba  čas"), (V{"žaba", "čas"}));

  pos = 100;  // a position beyond the end is the end
  EXPECT_EQ(NextWord("abc", pos), "");
  EXPECT_EQ(pos, 3u);
}

TEST(Tokens, Fields) {
  EXPECT_EQ(Tokens(NextField, "  \"New York\" 12"), (V{"New York", "12"}));
  EXPECT_EQ(Tokens(NextField, "-5 x"), (V{"5 x"}));  // "-" quotes
  EXPECT_EQ(Tokens(NextSignedField, "-5 x"), (V{"-5", "x"}));
  // A quote that is never closed runs to the end of the text.
  EXPECT_EQ(Tokens(NextField, "'it is' 'unclosed"), (V{"it is", "unclosed"}));
  // For file names "?" and "-" are ordinary characters, while NextField takes either as an opening
  // quote, as "?x?" shows below.
  EXPECT_EQ(Tokens(NextFileNameField, "? -x \"my file.net\""), (V{"?", "-x", "my file.net"}));
  EXPECT_EQ(Tokens(NextField, "?x? y"), (V{"x", "y"}));

  // A non-ASCII character is one character: a whole sequence is the quote.
  EXPECT_EQ(Tokens(NextField, "«a b« c"), (V{"a b", "c"}));
  // The first € opens the field and the second closes it, so the blank after 1 belongs to the
  // first field. The x follows the closing quote directly and is a field of its own.
  EXPECT_EQ(Tokens(NextField, "€1 €x"), (V{"1 ", "x"}));
  std::size_t pos = 0;
  EXPECT_EQ(NextField("\"ab\"cd", pos), "ab");
  EXPECT_EQ(pos, 4u);  // past the closing quote
  EXPECT_EQ(NextField("\"ab\"cd", pos), "cd");
}

TEST(Tokens, WordsOfLogAndGedcomLines) {
  // The starting value 99 shows that SecondWord sets the position itself and doesn't read it.
  // SecondWordFrom does go on from it: after the "3" it skips RDN and returns x.net.
  std::size_t pos = 99;
  EXPECT_EQ(SecondWord("N 3 RDN x.net", pos), "3");
  EXPECT_EQ(pos, 3u);
  EXPECT_EQ(SecondWordFrom("N 3 RDN x.net", pos), "x.net");
  pos = 0;
  EXPECT_TRUE(IsGedcomXrefLine("0 @I12@ INDI", pos));
  EXPECT_EQ(pos, 1u);  // after the level
  EXPECT_FALSE(IsGedcomXrefLine("1 NAME John /Doe/", pos));
  EXPECT_FALSE(IsGedcomXrefLine("0", pos));
  EXPECT_FALSE(IsGedcomXrefLine("", pos));
}

TEST(Tokens, ParseIntegerAt) {
  struct Case { const char* line; std::size_t pos; std::int32_t value; bool ok; };
  // The arguments after the position are the default, -1, and the upper limit, 100. The first run
  // of digits from the position on is taken. A value of 0 or no digits at all gives the default
  // with ok true; a number above the limit gives the default with ok false. The limit itself still
  // passes, as x100 shows.
  const Case cases[] = {
      {"0 @I12@ INDI", 1, 12, true},  {"0 @F7@ FAM", 0, -1, true},  // the level 0 reads as default
      {"0 @I0@ INDI", 2, -1, true},   {"no digits", 0, -1, true},
      {"0 @I101@ INDI", 2, -1, false}, {"@I99999999999999999999@", 0, -1, false},
      {"x100", 0, 100, true},         {"12", 50, -1, true},
  };
  for (const Case& c : cases) {
    // Starting from the opposite of the expected answer proves that the function sets ok in both
    // outcomes.
    bool ok = !c.ok;
    EXPECT_EQ(ParseIntegerAt(c.line, c.pos, -1, 100, ok), c.value) << c.line;
    EXPECT_EQ(ok, c.ok) << c.line;
  }
}

// Every tokenizer, on any bytes, moves forward, ends and stays in bounds.
TEST(Tokens, RandomBytesAreSafe) {
  std::mt19937 rng(7);
  using Reader = std::string (*)(std::string_view, std::size_t&);
  const Reader readers[] = {NextToken, NextSignedToken, NextWord, NextField, NextSignedField,
                            NextFileNameField, SecondWordFrom};
  for (int round = 0; round < 300; ++round) {
    // The length 14 is given because the favoured bytes include a zero byte, at which a plain
    // literal would end. The last two are lead bytes of UTF-8 sequences, which here mostly lack a
    // proper continuation.
    const std::string text = RandomBytes(rng, rng() % 200, std::string(" \t\"-?'[]|,/\0\xC3\xE2", 14));
    for (Reader reader : readers) {
      std::size_t pos = 0;
      int steps = 0;
      for (; pos < text.size(); ++steps) {
        const std::size_t before = pos;
        const std::string t = reader(text, pos);
        ASSERT_LE(pos, text.size());
        ASSERT_LE(t.size(), text.size());
        // A reader may stand still only when it has nothing to return. A token without progress
        // would make callers that loop until the end run forever.
        if (pos == before) {
          ASSERT_TRUE(t.empty());
          break;  // nothing more to read from here
        }
      }
      ASSERT_LE(steps, static_cast<int>(text.size()) + 1);
    }
    std::size_t pos = 0;
    IsGedcomXrefLine(text, pos);
    ASSERT_LE(pos, text.size());
    bool ok = true;
    // The position can reach 299 while the text has at most 199 bytes, so starts beyond the end
    // are covered. The values returned here are not checked; the calls only have to come back.
    ParseIntegerAt(text, rng() % 300, 0, 1000, ok);
    IsBlockEnd(text);
  }
}

// ---- Block and text helpers ----

TEST(TextHelpers, IsBlockEnd) {
  struct Case { const char* line; bool end; };
  // A line of at most two blanks ends a block, but three blanks don't, nor does a tab. Headings
  // that begin a new object end it too, while *Arcs and *Edges do not, as they are parts of a
  // network's own block.
  const Case cases[] = {{"", true},         {" ", true},          {"  ", true},
                        {"   ", false},     {"*vertices 5", true}, {"*Network x", true},
                        {"*Partition p", true}, {"*hierarchy", true}, {"*Cluster", true},
                        {"*Arcs", false},   {"*Edges", false},    {"%comment", false},
                        {"*", false},       {"1", false},         {"\t", false}};
  for (const Case& c : cases) EXPECT_EQ(IsBlockEnd(c.line), c.end) << "[" << c.line << "]";
}

TEST(TextHelpers, Entities) {
  EXPECT_EQ(EncodeEntities("Tom's & Jerry"), "Tom&#39;s &#38; Jerry");
  EXPECT_EQ(DecodeEntities("Tom&#39;s &#38; Jerry"), "Tom's & Jerry");
  // The text of an entity is text: its "&" is encoded, so that it comes
  // back as that text and not as the character.
  EXPECT_EQ(EncodeEntities("caf&#233;"), "caf&#38;#233;");
  EXPECT_EQ(DecodeEntities(EncodeEntities("x&#39;y")), "x&#39;y");
  EXPECT_EQ(EncodeEntities("&#38;#38;"), "&#38;#38;#38;");
  // Line breaks, which would end the line of a file.
  EXPECT_EQ(EncodeEntities("a\nb\rc"), "a&#10;b&#13;c");
  // Here an "&" is encoded only where "#" follows it, since nothing else could be read as an
  // entity. The "&" between blanks and the é stay as they are, but line breaks are still encoded.
  EXPECT_EQ(EncodeEntityStarts("a&#38; & b&#\r\n\xC3\xA9"), "a&#38;#38; & b&#38;#&#13;&#10;\xC3\xA9");
  EXPECT_EQ(DecodeEntities("caf&#233;"), "café");
  EXPECT_EQ(EncodeEntities("café €"), "caf&#233; &#8364;");
  EXPECT_EQ(EncodeEntities("😀"), "&#128512;");
  // The literal is split because a hexadecimal escape takes every hex digit after it, and "b" is
  // one. The invalid byte is encoded as 65533, the replacement character.
  EXPECT_EQ(EncodeEntities("a\xFF" "b"), "a&#65533;b");  // an invalid byte

  // The expected text is a std::string and not a pointer, because some results hold a zero byte.
  struct Case { const char* in; std::string out; };
  // Two halves join as in UTF-16: 55357 is 0xD83D and 56832 is 0xDE00, which give 0x10000 + (0x3D
  // << 10) + 0x200 = 0x1F600, or 128512. A half without its partner becomes the replacement
  // character, as do codes that are negative or above 0x10FFFF.
  const Case cases[] = {
      {"&#128512;", "😀"},
      {"&#55357;&#56832;", "😀"},        // two UTF-16 halves
      {"&#55357;x", "\xEF\xBF\xBDx"},     // a lone half
      {"&#56832;", "\xEF\xBF\xBD"},
      {"&#1114112;", "\xEF\xBF\xBD"},     // beyond Unicode
      {"&#-5;", "\xEF\xBF\xBD"},
      {"&#abc;z", std::string("\0z", 2)},  // invalid digits give code 0
      {"&#65", "A"},                       // runs to the end
      {"a&", "a&"},   {"&b", "&b"},  {"&&#38;", "&&"}, {"&#", std::string("\0", 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeEntities(c.in), c.out) << c.in;
}

// A quoted field reads back whole, also when the text holds every ASCII
// quote character, and the field written from what was read is the same.
TEST(TextHelpers, QuotedFieldsReadBackAsWritten) {
  const std::string every = "a\"b'|#`~^$!@=_:/\\<>{}%&*+,.;()[]c";
  struct Case {
    std::string text, read;
  };
  // A quote character that also occurs in the text would end the field early, so QuotedField has
  // to find one that doesn't. The last case adds ¡ and ¢ to the ASCII characters, so neither of
  // these can serve either.
  const Case cases[] = {{"plain", "plain"},
                        {"say \"hi\"", "say \"hi\""},
                        {"\"'|#`~^ seven", "\"'|#`~^ seven"},
                        {"", ""},
                        {every, every},
                        {every + "\xC2\xA1\xC2\xA2", every + "\xC2\xA1\xC2\xA2"}};
  for (const Case& c : cases) {
    const std::string field = QuotedField(c.text);
    std::size_t pos = 0;
    // The blank in front and the word behind show that the field ends at its closing quote: ending
    // early would cut the text, and ending late would take in "next".
    const std::string read = NextField(" " + field + " next", pos);
    EXPECT_EQ(read, c.read) << field;
    EXPECT_EQ(QuotedField(read), field) << field;
  }
}

TEST(TextHelpers, EntityRoundTripAndSafety) {
  std::mt19937 rng(11);
  // The characters take from one to four bytes in UTF-8. "#" is left out, so no text drawn here
  // can look like an entity by itself.
  const char32_t alphabet[] = {'a', ' ', '\'', '&', ';', '1', 0xE9, 0x20AC, 0x4E2D, 0x1F600, 0x7F};
  for (int round = 0; round < 200; ++round) {
    std::string text;
    for (int k = rng() % 30; k > 0; --k) AppendUtf8(text, alphabet[rng() % std::size(alphabet)]);
    const std::string encoded = EncodeEntities(text);
    ASSERT_TRUE(IsAscii(encoded));
    ASSERT_EQ(DecodeEntities(encoded), text);
  }
  // With "#", digits and line breaks, texts that look like entities: both
  // encodings give the text back, and hold no line break.
  const char32_t lookalikes[] = {'&', '#', ';', '0', '1', '2', '3', '9', 'a', 0xE9, '\r', '\n'};
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int k = rng() % 20; k > 0; --k) AppendUtf8(text, lookalikes[rng() % std::size(lookalikes)]);
    const std::string encoded = EncodeEntities(text), starts = EncodeEntityStarts(text);
    ASSERT_EQ(DecodeEntities(encoded), text) << text;
    ASSERT_EQ(DecodeEntities(starts), text) << text;
    ASSERT_EQ((encoded + starts).find_first_of("\r\n"), std::string::npos) << text;
  }
  for (int round = 0; round < 200; ++round) {
    const std::string bytes = RandomBytes(rng, rng() % 100, "&#;0123456789");
    // The bytes are sanitized first because the property checked is that decoding keeps valid text
    // valid, whatever codes the entities name. EncodeEntities below gets the raw bytes, since its
    // result must be ASCII for any input.
    ASSERT_TRUE(IsValidUtf8(DecodeEntities(SanitizeUtf8(bytes))));
    ASSERT_TRUE(IsAscii(EncodeEntities(bytes)));
  }
}

TEST(TextHelpers, Cp1252) {
  // Each character without a place in the code page becomes a single "?", however many bytes it
  // takes in UTF-8.
  EXPECT_EQ(Utf8ToCp1252("a€é中😀"), "a\x80\xE9??");
  EXPECT_EQ(Utf8ToCp1252("x\xC3"), "x?");  // truncated sequence
  EXPECT_EQ(Cp1252ToUtf8("\x80\x9F\xE9"), "€Ÿé");
  // This includes the five byte values to which code page 1252 assigns no character, such as 0x81.
  // They too must map to something distinct, or files with such bytes would change when read and
  // saved.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToCp1252(utf8), all);  // every byte survives a round trip
}

TEST(TextHelpers, TitlesPaddingAndReplacing) {
  EXPECT_EQ(EncodedNameFromTitle("3. Friends (10)"), "Friends");
  // Only the number in front and the last parentheses are removed, so "(a)" stays part of the
  // name.
  EXPECT_EQ(EncodedNameFromTitle("12. From Kim's file (a) (250)"), "From Kim&#39;s file (a)");
  EXPECT_EQ(EncodedNameFromTitle("1. No dimension"), "No dimension");
  // A name is written on one line: line breaks in a title are entities.
  EXPECT_EQ(EncodedNameFromTitle("4. a\rb\n (3)"), "a&#13;b&#10;");
  EXPECT_EQ(EncodedNameFromTitle(""), "");

  EXPECT_EQ(Spaces(3), "   ");
  EXPECT_EQ(Dashes(0), "");
  EXPECT_EQ(Dashes(-2), "");
  EXPECT_EQ(RepeatChar("é", 3), "ééé");
  EXPECT_EQ(RangeText(3, 17), "[3-17]");
  EXPECT_EQ(ReplaceChar("a b c", ' ', ','), "a,b,c");
  // A character such as č takes two bytes, so this form passes the characters as strings.
  // Replacing single bytes would tear the sequence apart.
  EXPECT_EQ(ReplaceChar("čaj čas", "č", "c"), "caj cas");
  EXPECT_EQ(ReplaceNonAscii("Šiška 😀", '_'), "_i_ka _");

  // The width is exact: longer text is cut, here from 15 characters to 10, and shorter text is
  // filled.
  EXPECT_EQ(PadRight("Ljubljana Šiška", 10), "Ljubljana ");
  EXPECT_EQ(PadRight("Šiška", 7), "Šiška  ");  // counts characters, not bytes
  EXPECT_EQ(PadLeft("čas", 5), "  čas");
  // The invalid byte counts as one character, so the total is a, b, that byte and č.
  EXPECT_EQ(Utf8Length("ab\xFF" "č"), 4u);
}

TEST(TextHelpers, PaddedVertexLabels) {
  ScriptedPlatform platform;
  State st(platform);
  EXPECT_EQ(PaddedVertexLabel10(st, 1), "1         ");  // no network
  net1* net = st.NewEmptyNetwork(3, 0);
  net->vd[1].id = "Ljubljana Šiška";
  net->vd[2].id = "Žiri";
  EXPECT_EQ(PaddedVertexLabel10(st, 1), "Ljubljana ");
  EXPECT_EQ(PaddedVertexLabel(st, 2, 6), "Žiri  ");
  // Vertex 3 was given no label above, so its default, v3, is used.
  EXPECT_EQ(PaddedVertexLabel(st, 3, 2), "v3");
  EXPECT_EQ(PaddedVertexLabel(st, 9, 3), "9  ");  // out of range: the number
}

TEST(TextHelpers, ParseZAndExtraCoordinates) {
  LineDescriptions descs;
  auto net = MakeNetwork(3, 0, true, &descs);
  CreateDefaultVertices(*net, "");
  struct Case { const char* rest; double z; std::vector<double> extra; const char* next; };
  // Each rest follows the label, x and y. The first number with a decimal point is z, and those
  // after it are extra coordinates. If none follows, z becomes 0.5 and the position stays in front
  // of the unread field, which the next column checks.
  const Case cases[] = {
      {" 0.3 0.75 1.5 ic Red", 0.3, {0.75, 1.5}, "ic"},
      {" 0.3", 0.3, {}, ""},
      {" box 0.3", 0.5, {}, "box"},
      {" 1 0.3", 0.5, {}, "1"},  // a coordinate needs its decimal point
      {" -0.25 x", -0.25, {}, "x"},
      {"", 0.5, {}, ""},
  };
  int v = 0;
  for (const Case& c : cases) {
    // Gives 1, 2, 3, 1 and so on, so the vertices are used again for later cases.
    v = v % 3 + 1;
    // The stale 9 shows that the default 0.5 is really written, and clearing koord keeps the extra
    // coordinates of an earlier case from showing up in this one.
    net->vd[v].z = 9;
    net->vd[v].koord = 0;
    const std::string line = std::string("1 \"a\" 0.1 0.2") + c.rest;
    // The text up to the end of 0.2 has 13 characters: 5 for the number and label, then twice a
    // blank and three characters.
    std::size_t pos = 13;  // after x and y
    ParseZAndExtraCoordinates(line, pos, *net, v);
    EXPECT_DOUBLE_EQ(net->vd[v].z, c.z) << line;
    EXPECT_EQ(net->ExtraCoordinates(v), c.extra) << line;
    EXPECT_EQ(NextSignedField(line, pos), c.next) << line;
  }
  std::size_t pos = 0;
  ParseZAndExtraCoordinates("0.5 0.6 x", pos, *net, 7);  // no such vertex: only moves
  EXPECT_EQ(pos, 7u);
}

// ---- Geometry and numbers ----

TEST(Geometry, IndicesAndAngles) {
  // Entries of the upper triangle, diagonal included, are numbered row by row from 1, and the
  // order of the two indices doesn't matter. For n = 3 the first row takes 1 to 3, so (2,2) is 4.
  // For n = 100000 the last index is n(n+1)/2 = 5000050000, which needs 64 bits.
  EXPECT_EQ(TriangleIndex(1, 1, 3), 1);
  EXPECT_EQ(TriangleIndex(1, 3, 3), 3);
  EXPECT_EQ(TriangleIndex(3, 1, 3), 3);
  EXPECT_EQ(TriangleIndex(2, 2, 3), 4);
  EXPECT_EQ(TriangleIndex(3, 3, 3), 6);
  EXPECT_EQ(TriangleIndex(100000, 100000, 100000), 5000050000LL);
  // A full matrix is also numbered by rows from 1: (2 - 1) * 5 + 3 = 8.
  EXPECT_EQ(MatrixIndex(2, 3, 5), 8);
  EXPECT_EQ(Gcd(12, -18), 6);
  EXPECT_EQ(Gcd(-5, 0), 5);
  EXPECT_EQ(Gcd(0, 0), 0);
  // The absolute value of the smallest 32-bit integer doesn't fit in 32 bits, so the result type
  // must be wider and the sign removed only after widening.
  EXPECT_EQ(Gcd(std::numeric_limits<std::int32_t>::min(), 0), 2147483648LL);

  const double pi = std::acos(-1.0);
  EXPECT_DOUBLE_EQ(PolarAngle(0, 1), pi / 2);
  EXPECT_DOUBLE_EQ(PolarAngle(0, 0), pi / 2);
  // An x this close to zero counts as vertical, and the sign of y then picks the direction. At the
  // origin the answer is pi / 2.
  EXPECT_DOUBLE_EQ(PolarAngle(1e-11, -3), -pi / 2);
  EXPECT_DOUBLE_EQ(PolarAngle(-1, 0), pi);
  EXPECT_DOUBLE_EQ(PolarAngle(1, 1), pi / 4);
  // Angles in the left half-plane go on past pi, so this is 5 pi / 4, where std::atan2 would
  // return -3 pi / 4.
  EXPECT_DOUBLE_EQ(PolarAngle(-1, -1), 5 * pi / 4);
  for (int n : {1, 3, 7}) {
    // The cosine is moved from [-1, 1] to [0.1, 0.9], which leaves a margin of 0.1 on each side of
    // the unit square; x is then mirrored. The second of four points has cosine 0 and sine -1,
    // which gives x = 0.5 and y = 0.1.
    EXPECT_DOUBLE_EQ(CircleX(n, n), 1 - ((std::cos(2 * pi / n) + 1) / 2 * 0.8 + 0.1));
    EXPECT_DOUBLE_EQ(CircleY(n, n), (std::sin(2 * pi / n) + 1) / 2 * 0.8 + 0.1);
  }
  EXPECT_NEAR(CircleX(2, 4), 0.5, 1e-12);
  EXPECT_NEAR(CircleY(2, 4), 0.1, 1e-12);
  // With no points there is no angle to divide, and the middle is returned.
  EXPECT_EQ(CircleX(1, 0), 0.5);
  EXPECT_EQ(SignPlusMinus(0), -1);
  EXPECT_EQ(SignPlusMinus(0.1), 1);
}

TEST(Geometry, Segments) {
  struct Case { double c[8]; bool meet; };
  // The eight numbers are the end points of the first segment and then of the second, each as x,
  // y. Touching at a common end point alone doesn't count as meeting, but an end point inside the
  // other segment does.
  const Case cases[] = {
      {{0, 0, 1, 1, 0, 1, 1, 0}, true},
      {{0, 0, 1, 0, 0, 1, 1, 1}, false},
      {{0, 0, 1, 0, 1, 0, 2, 5}, false},  // only a shared end point
      {{0, 0, 2, 0, 1, 0, 1, 5}, true},   // an end point inside the other
      {{0, 0, 2, 2, 3, 3, 4, 4}, false},  // collinear, apart
      {{0, 0, 2, 2, 1, 1, 4, 4}, true},   // collinear, overlapping
      {{5, 5, 5, 5, 0, 0, 1, 1}, true},   // a single point
      {{0, 0, 1, 1, 2, 0, 3, -1}, false},
  };
  for (const Case& k : cases)
    EXPECT_EQ(SegmentsIntersect(k.c[0], k.c[1], k.c[2], k.c[3], k.c[4], k.c[5], k.c[6], k.c[7]),
              k.meet)
        << k.c[0] << "," << k.c[1] << " " << k.c[4] << "," << k.c[5];

  EXPECT_DOUBLE_EQ(PointSegmentDistance(3, 1, 1, 0, 1, 2), 2);
  // The distance is measured along the perpendicular. Its foot here is (1, 5), beyond the segment,
  // which ends at y = 2, so the result is infinity and not the distance to the nearer end.
  EXPECT_DOUBLE_EQ(PointSegmentDistance(3, 5, 1, 0, 1, 2), RealInfinity);
  EXPECT_DOUBLE_EQ(PointSegmentDistance(1, -4, 0, 0, 2, 0), 4);
  EXPECT_DOUBLE_EQ(PointSegmentDistance(3, -4, 0, 0, 2, 0), RealInfinity);
  EXPECT_NEAR(PointSegmentDistance(0, 2, 0, 0, 2, 2), std::sqrt(2.0), 1e-12);
  EXPECT_DOUBLE_EQ(PointSegmentDistance(4, 5, 0, 0, 2, 2), RealInfinity);
}

TEST(Geometry, KthSmallestValue) {
  const std::vector<double> values = {5, 999999998, 1, 3, 1e15, 2, 4};
  const std::vector<double> copy = values;
  // The arguments are the values, k, how many of the values to look at, and a limit. With the
  // limit 999999999 the entries 999999998 and 1e15 are left out, so a k of 99 is clamped to the
  // other five and gives 5. With the largest double as the limit they count as sixth and seventh.
  // With no values the result is the limit less 1.
  EXPECT_EQ(KthSmallestValue(values, 1, 7, 999999999), 1);
  EXPECT_EQ(KthSmallestValue(values, 5, 7, 999999999), 5);
  EXPECT_EQ(KthSmallestValue(values, 2, 3, 999999999), 5);  // only the first three
  const double all = std::numeric_limits<double>::max();
  EXPECT_EQ(KthSmallestValue(values, 6, 7, all), 999999998);
  EXPECT_EQ(KthSmallestValue(values, 7, 7, all), 1e15);
  EXPECT_EQ(KthSmallestValue(values, 99, 7, 999999999), 5);  // k clamped
  EXPECT_EQ(KthSmallestValue({}, 1, 0, 999999999), 999999998);
  EXPECT_EQ(values, copy);
}

// ---- Files ----

TEST(TextFiles, ReaderLineEndsAndEncodings) {
  TempDir dir;
  struct Case { std::string bytes; bool utf8; V lines; };
  // A file that begins with the three-byte mark is UTF-8, and the mark is not part of the first
  // line. Any other file is read as code page 1252, even if its bytes would be valid UTF-8 or the
  // mark comes later. In UTF-8 files each invalid byte becomes its own replacement character, so
  // the encoded surrogate ED A0 80 gives three.
  const Case cases[] = {
      {"", false, {}},
      {"\n", false, {""}},
      {"a\nb", false, {"a", "b"}},  // no final line end
      {"a\r\nb\r\n\r\n", false, {"a", "b", ""}},
      // A first line ending in CR alone: old Mac text, whose lines end at CR.
      {"a\rb\r\r\nc\r", false, {"a", "b", "", "c"}},
      {"a\r\nb\rc\r", false, {"a", "b\rc"}},  // after a CR LF, lone CRs stay
      {"caf\xE9 \x80", false, {"café €"}},
      {"\xEF\xBB\xBF", true, {}},
      {"\xEF\xBB\xBF" "caf\xC3\xA9\r\nx", true, {"café", "x"}},
      {"\xEF\xBB\xBF" "a\xFF\xC3" "b\xED\xA0\x80", true, {"a\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}},
      {"\xEF\xBB", false, {"ï»"}},  // too short for the mark
      {"x\xEF\xBB\xBFy", false, {"xï»¿y"}},
      {std::string("a\0b\nc", 5), false, {std::string("a\0b", 3), "c"}},
  };
  int k = 0;
  for (const Case& c : cases) {
    // The counter moves on here, so the k in the messages below is one more than the number in the
    // file name.
    const std::string f = dir.Write("f" + std::to_string(k++), c.bytes);
    bool utf8 = false;
    EXPECT_EQ(ReadAll(f, &utf8), c.lines) << k;
    EXPECT_EQ(utf8, c.utf8) << k;
    EXPECT_EQ(HasUtf8Bom(f), c.utf8) << k;
  }
  TextReader r;
  EXPECT_FALSE(r.Open(dir.File("missing")));
  // A failed read must clear the line, so that a caller can't take the previous one for new data.
  std::string line = "old";
  EXPECT_FALSE(r.ReadLine(line));
  EXPECT_EQ(line, "");
  EXPECT_TRUE(r.Eof());
  EXPECT_FALSE(HasUtf8Bom(dir.File("missing")));
}

// Open-file mode: a helper reads a section from the caller's reader and the
// caller goes on at the line after it.
TEST(TextFiles, ReaderSharedWithAHelper) {
  TempDir dir;
  const std::string f = dir.Write("p.txt", "*Vector a\r\n1\r\n2\r\n*Partition b\r\n3\r\n");
  TextReader r;
  ASSERT_TRUE(r.Open(f));
  std::string current;
  ASSERT_TRUE(r.ReadLine(current));
  // The heading that stops the loop has already been read from the file and stays in cur. The
  // caller has to go on from there: another ReadLine would skip the heading.
  const auto readSection = [](TextReader& in, std::string& cur) {
    std::vector<std::string> values;
    while (in.ReadLine(cur) && !IsBlockEnd(cur)) values.push_back(cur);
    return values;
  };
  EXPECT_EQ(readSection(r, current), (V{"1", "2"}));
  EXPECT_EQ(current, "*Partition b");
  EXPECT_EQ(r.LineNumber(), 4);
  EXPECT_EQ(readSection(r, current), (V{"3"}));
  EXPECT_TRUE(r.Eof());
}

// Random bytes against a plain model of the line rules; the last file
// crosses the reader's buffer (1 MiB) with a CR LF split between two reads
// and ends in a line of megabytes without a line end.
TEST(TextFiles, ReaderMatchesModelOnRandomBytes) {
  TempDir dir;
  std::mt19937 rng(3);
  // Line ends and the bytes of é, € and 😀 are drawn one by one, so the sequences are mostly broken
  // and only now and then whole.
  const std::string favoured = "\r\n\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x81";
  for (int round = 0; round < 3; ++round) {
    std::string bytes = RandomBytes(rng, 20000, favoured);
    const bool bom = round > 0;
    if (bom) bytes.insert(0, "\xEF\xBB\xBF");
    if (round == 2) {
      bytes += '\n';
      // Fills the file to one byte short of 1 MiB, mark included. The CR that follows is then the
      // last byte of the first MiB and the LF the first byte of the next.
      bytes.append((std::size_t{1} << 20) - 1 - bytes.size(), 'x');
      bytes += "\r\n" + RandomBytes(rng, 20000, favoured) + std::string(1'500'000, 'y');
    }
    const std::string f = dir.Write("r.bin", bytes);

    V expected;
    std::string_view rest(bytes);
    if (bom) rest.remove_prefix(3);
    // The model splits at LF and drops one CR before it. It doesn't know the rule for a first line
    // that ends in CR alone, so another seed or other favoured bytes could produce a file on which
    // model and reader differ.
    while (!rest.empty()) {
      const std::size_t nl = rest.find('\n');
      std::string_view l = rest.substr(0, nl);
      rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
      if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
      expected.push_back(bom ? SanitizeUtf8(l) : Cp1252ToUtf8(l));
    }
    const V got = ReadAll(f);
    // Comparing inside ASSERT_TRUE keeps a failure from printing both lists, one of which may hold
    // megabytes.
    ASSERT_TRUE(got == expected) << round;
    if (bom) {
      std::size_t invalid = 0;
      for (const std::string& l : got) invalid += !IsValidUtf8(l);
      EXPECT_EQ(invalid, 0u);
    }
  }
}

TEST(TextFiles, WriterEncodingsAndRoundTrip) {
  TempDir dir;
  // Covers an empty line, characters that code page 1252 lacks, and a line of more than 200,000
  // bytes whose last character is not ASCII.
  const V lines = {"café 'x' €", "", "中 😀", std::string(200000, 'z') + "é"};
  for (const bool utf8 : {true, false}) {
    const std::string f = dir.File(utf8 ? "u.txt" : "a.txt");
    TextWriter w;
    ASSERT_TRUE(w.Create(f, utf8));
    for (const std::string& l : lines) w.WriteOutputLine(l);
    w.WriteOutputText("end");
    ASSERT_TRUE(w.Close());
    const std::string bytes = TempDir::Read(f);
    if (utf8) {
      // The twelve bytes are 3 for the mark and 9 for the text, in which é takes two.
      EXPECT_EQ(bytes.substr(0, 12), "\xEF\xBB\xBF" "café 'x'");
    } else {
      EXPECT_EQ(bytes.substr(0, 14), "caf\xE9 'x' \x80\r\n\r\n");
      EXPECT_EQ(bytes.substr(14, 5), "? ?\r\n");
    }
    V expected = lines;
    if (!utf8) expected[2] = "? ?";
    // Text written without a line end still comes back as a last line.
    expected.push_back("end");
    bool isUtf8 = !utf8;
    EXPECT_EQ(ReadAll(f, &isUtf8), expected);
    EXPECT_EQ(isUtf8, utf8);
  }
}

TEST(TextFiles, WriterFailureAndAppend) {
  TempDir dir;
  TextWriter w;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(w.Create(dir.File("no/such/folder/x.txt"), false));
  // A folder that doesn't exist has to fail at once; waiting and trying again can't help and would
  // hold up the caller.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_FALSE(w.IsOpen());
  EXPECT_EQ(CannotWriteFileMessage("x.clu"), "It is not possible to write to file x.clu");

  const std::string u = dir.File("u.log");
  ASSERT_TRUE(AppendLineToFile(u, "é", true));
  ASSERT_TRUE(AppendLineToFile(u, "b", true));
  // The mark is written only when the file is new. The second call must add just its line, as a
  // mark in the middle would be read as text.
  EXPECT_EQ(TempDir::Read(u), "\xEF\xBB\xBF\xC3\xA9\r\nb\r\n");
  const std::string a = dir.File("a.log");
  ASSERT_TRUE(AppendLineToFile(a, "é€中", false));
  EXPECT_EQ(TempDir::Read(a), "\xE9\x80?\r\n");
  EXPECT_FALSE(AppendLineToFile(dir.File("no/x.log"), "x", false));
}

// Both kinds of save replace the named file only when closed: a save given
// up (or a scratch one) never leaves it half written.
TEST(TextFiles, WriterReplacesTheFileOnlyWhenClosed) {
  TempDir dir;
  for (const bool scratch : {false, true}) {
    SCOPED_TRACE(scratch ? "scratch" : "saved");
    const std::string f = dir.Write("r.tim", "old\r\n");
    {
      TextWriter w;
      ASSERT_TRUE(scratch ? w.CreateScratch(f, false) : w.Create(f, false));
      w.WriteOutputLine("new");
      // Flushing writes out what is pending, but the named file must still hold the old text: only
      // Close() puts the new one in its place.
      ASSERT_TRUE(w.Flush());
      EXPECT_EQ(TempDir::Read(f), "old\r\n");
    }  // given up without Close()
    EXPECT_EQ(TempDir::Read(f), "old\r\n");
    TextWriter w;
    ASSERT_TRUE(scratch ? w.CreateScratch(f, false) : w.Create(f, false));
    w.WriteOutputLine("new");
    ASSERT_TRUE(w.Close());
    EXPECT_EQ(TempDir::Read(f), "new\r\n");
    // The named file must be the only entry in the folder, so neither the save given up above nor
    // the finished one may leave a working file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(f).parent_path()), fs::directory_iterator()), 1);
  }
}

TEST(TextFiles, DendrogramLabel) {
  TempDir dir;
  ScriptedPlatform platform;
  State st(platform);
  const std::string f = dir.File("d.eps");
  TextWriter w;
  ASSERT_TRUE(w.Create(f, false));
  // The label is fitted to the label width, which is 10 until it is changed below, and one more
  // blank is put in front. So "abc" gets 7 blanks of padding plus that one, while the longer label
  // is cut to ten characters.
  WriteDendrogramLabel(st, w, 40, "abc");
  WriteDendrogramLabel(st, w, -7, "Ljubljana Šiška");
  // The width is read at each call, so the change affects only the label after it: "{x}yz" is cut
  // to "{x}".
  st.options.LabelWidth = 3;
  WriteDendrogramLabel(st, w, 5, "{x}yz");
  ASSERT_TRUE(w.Close());
  EXPECT_EQ(TempDir::Read(f),
            "    0 40 moveto  (        abc) show \r\n"
            "    0 -7 moveto  ( Ljubljana ) show \r\n"
            "    0 5 moveto  ( {x}) show \r\n");
}

}  // namespace
}  // namespace vexal
