/*
 * Pins down how single lines of a network file are recognised, parsed and written back. Most tests
 * run a table of lines, each with its expected error code and fields, through one parser and print
 * the line that fails. Several tests reuse one result object from line to line, so a field left
 * over from an earlier parse can show up as a failure. Matrix rows work differently: an object
 * takes line after line and keeps its place until it reports the matrix done or in error.
 */
#include "files/native_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace vexal::native {
namespace {

TEST(NativeFormat, BlockEndsAndKeywords) {
  // Up to two blanks count as an end, as does a keyword that opens another object, whatever its
  // case.
  for (std::string_view l : {"", " ", "  ", "*Network x", "*vertices 3", "*Partition p",
                             "*permutation", "*Cluster", "*hierarchy", "*Vector v"})
    EXPECT_TRUE(IsNetworkEnd(l)) << l;
  // With three blanks the line is no longer an end. Section headers, comments and a lone star do
  // not end the network either.
  for (std::string_view l : {"   ", "*Arcs", "*Edges", "*Matrix", "% c", "*", "1 2"})
    EXPECT_FALSE(IsNetworkEnd(l)) << l;

  // Keywords match in any case but must be whole: "*Arc" is no section, and "*Arcslist" must not
  // be taken for "*Arcs" although it begins with it.
  const std::vector<std::pair<std::string_view, Section>> headers = {
      {"*Arcs", Section::Arcs},           {"*arcs :2 \"x\"", Section::Arcs},
      {"*EDGES", Section::Edges},         {"*Arcslist", Section::ArcsList},
      {"*edgeslist :3", Section::EdgesList}, {"*Matrix", Section::Matrix},
      {"*Arc", Section::None},            {"*Vertices 3", Section::None},
      {"Arcs", Section::None},            {"*Network", Section::None}};
  for (const auto& [line, section] : headers) EXPECT_EQ(SectionOfHeader(line), section) << line;
}

TEST(NativeFormat, VerticesHeader) {
  struct Case {
    std::string_view line;
    LineError error;
    std::int32_t n, m;
    // The field at fault, empty when there is none to point at, as in a header without a count.
    std::string_view bad;
  };
  // The second number may equal the first (5 5) but not exceed it (5 6), and is 0 when absent. The
  // count stops at 2147483647, the largest 32-bit value; a number too long even for 64 bits is
  // still out of range, not "no number". A tab does not separate fields here, so "5\t3" is one bad
  // field.
  const std::vector<Case> cases = {
      {"*Vertices 5", LineError::None, 5, 0, ""},
      {"*vertices 5 3", LineError::None, 5, 3, ""},
      {"*VERTICES   (7)", LineError::None, 7, 0, ""},
      {"*Vertices 5 5", LineError::None, 5, 5, ""},
      {"\xC3\xAF\xC2\xBB\xC2\xBF*Vertices 4", LineError::None, 4, 0, ""},  // mark read as text
      {"*Vertices 2147483647", LineError::None, 2147483647, 0, ""},
      {"*Vertices", LineError::CountNotNumber, 0, 0, ""},
      {"*Vertices five", LineError::CountNotNumber, 0, 0, "five"},
      {"*Vertices 0", LineError::CountOutOfRange, 0, 0, "0"},
      {"*Vertices 2147483648", LineError::CountOutOfRange, 0, 0, "2147483648"},
      {"*Vertices 99999999999999999999999", LineError::CountOutOfRange, 0, 0,
       "99999999999999999999999"},
      {"*Vertices 5 6", LineError::FirstModeNotValid, 0, 0, "6"},
      {"*Vertices 5 x", LineError::FirstModeNotValid, 0, 0, "x"},
      {"*Vertices 5\t3", LineError::CountNotNumber, 0, 0, "5\t3"},
  };
  for (const Case& c : cases) {
    VerticesHeader h;
    std::string_view bad;
    ASSERT_NE(VerticesKeywordPosition(c.line), std::string_view::npos) << c.line;
    EXPECT_EQ(ParseVerticesHeader(c.line, h, bad), c.error) << c.line;
    EXPECT_EQ(bad, c.bad) << c.line;
    // The counts are compared only after success, so the zeros in the failing cases promise
    // nothing about h.
    if (c.error == LineError::None) {
      EXPECT_EQ(h.n, c.n) << c.line;
      EXPECT_EQ(h.m, c.m) << c.line;
    }
  }
  // Text before the keyword hides it, unlike the misread byte order mark in the table above.
  EXPECT_EQ(VerticesKeywordPosition("1 *Vertices"), std::string_view::npos);
  EXPECT_EQ(VerticesHeaderLine(5, 0), "*Vertices 5");
  // The third argument is a field width: each number is padded to 3 columns after its blank, so 5
  // becomes three blanks and "5".
  EXPECT_EQ(VerticesHeaderLine(5, 3, 3), "*Vertices   5   3");
}

TEST(NativeFormat, SectionHeaderAndRelationSuffix) {
  SectionHeader h;
  ASSERT_EQ(ParseSectionHeader("*Edges :3 \"Spouse\"", h), LineError::None);
  EXPECT_EQ(h.section, Section::Edges);
  EXPECT_TRUE(h.hasRelation);
  EXPECT_EQ(h.relation, 3);
  EXPECT_EQ(h.name, "Spouse");
  EXPECT_FALSE(h.hasWord);

  ASSERT_EQ(ParseSectionHeader("*Edges :3", h), LineError::None);
  EXPECT_TRUE(h.hasRelation);
  EXPECT_EQ(h.relation, 3);
  EXPECT_EQ(h.name, "");

  // h still holds relation 3 from the line before, so this also proves that parsing resets the
  // relation to its default of 1.
  ASSERT_EQ(ParseSectionHeader("*Edges", h), LineError::None);
  EXPECT_FALSE(h.hasRelation);
  EXPECT_EQ(h.relation, 1);

  // A number that is not a whole number: relation 1, no name.
  ASSERT_EQ(ParseSectionHeader("*Arcs :x \"Name\"", h), LineError::None);
  EXPECT_FALSE(h.hasRelation);
  EXPECT_EQ(h.relation, 1);

  // Only the first word after the name is kept; "w2" is dropped.
  ASSERT_EQ(ParseSectionHeader("*Matrix :2 \"Two words\" w1 w2", h), LineError::None);
  EXPECT_EQ(h.section, Section::Matrix);
  EXPECT_EQ(h.name, "Two words");
  EXPECT_TRUE(h.hasWord);
  EXPECT_EQ(h.word, "w1");

  // The quote that opens the name must also close it, so double quotes can stand inside single
  // ones. A tab is enough to part the name from the word.
  ASSERT_EQ(ParseSectionHeader("*Arcslist :2 'a \"b\"'\tword", h), LineError::None);
  EXPECT_EQ(h.section, Section::ArcsList);
  EXPECT_EQ(h.name, "a \"b\"");
  EXPECT_EQ(h.word, "word");

  // 65536 is one more than 16 bits can hold. The number is handed back as text, without its colon,
  // for the message.
  EXPECT_EQ(ParseSectionHeader("*Arcs :65536 \"x\"", h), LineError::RelationOutOfRange);
  EXPECT_EQ(h.number, "65536");

  // Without the flag, neither relation nor name is written, whatever number is passed.
  EXPECT_EQ(SectionHeaderLine(Section::Arcs, 1, false, ""), "*Arcs");
  EXPECT_EQ(SectionHeaderLine(Section::EdgesList, 3, true, "Spouse"), "*Edgeslist :3 \"Spouse\"");
  EXPECT_EQ(RelationNameEntry(2, "Father"), "*2* \"Father\" ");
  // A name holding a double quote is quoted by another character and read back whole.
  const std::string line = SectionHeaderLine(Section::Arcs, 2, true, "say \"hi\"");
  ASSERT_EQ(ParseSectionHeader(line, h), LineError::None);
  EXPECT_EQ(h.name, "say \"hi\"");
  EXPECT_EQ(QuoteField("plain"), "\"plain\"");
}

TEST(NativeFormat, VertexLines) {
  struct Case {
    std::string_view line;
    LineError error;
    std::int64_t vertex;
    std::string_view label;  // "<none>": no label field
    double x, y, z;
    // Further numbers after z, in file order.
    std::vector<double> extra;
    std::string_view description;
  };
  const std::string_view none = "<none>";
  // The description keeps its leading blank. A third number is taken as z only when it has a
  // point: in "0.1 0.2 3" z stays at its default 0.5 and " 3" is description, while 0.7 is taken.
  // The same goes for the extra numbers, so "0.8 -0.9 1 x" yields two of them and stops at the 1.
  const std::vector<Case> cases = {
      {"1 \"a\" 0.1000 0.2000 0.5000 box ic Red", LineError::None, 1, "a", 0.1, 0.2, 0.5, {},
       " box ic Red"},
      {"2 \"b\"", LineError::None, 2, "b", 0, 0, 0.5, {}, ""},
      {"3 \"c\" 0.1 0.2 3", LineError::None, 3, "c", 0.1, 0.2, 0.5, {}, " 3"},
      {"3 \"c\" 0.1 0.2 7 box", LineError::None, 3, "c", 0.1, 0.2, 0.5, {}, " 7 box"},
      {"3 \"c\" 0.1 0.2 0.7 box", LineError::None, 3, "c", 0.1, 0.2, 0.7, {}, " box"},
      {"3 \"c\" -0.1 -2 0.7 0.8 -0.9 1 x", LineError::None, 3, "c", -0.1, -2, 0.7, {0.8, -0.9},
       " 1 x"},
      {"3", LineError::None, 3, none, 0, 0, 0.5, {}, ""},
      {"3 \"\"", LineError::None, 3, "", 0, 0, 0.5, {}, ""},
      {"  (4) New York", LineError::None, 4, " New York", 0, 0, 0.5, {}, ""},  // ")" quotes
      {"4 New York", LineError::None, 4, "New", 0, 0, 0.5, {}, " York"},
      {"4 'O\"Hara' box", LineError::None, 4, "O\"Hara", 0, 0, 0.5, {}, " box"},
      {"4 \"x\" ic Red", LineError::None, 4, "x", 0, 0, 0.5, {}, " ic Red"},
      // Coordinates that are no numbers: the word begins the description.
      {"4 \"x\" 0.1x 0.2", LineError::CoordinateNotNumber, 4, "x", 0, 0, 0.5, {}, " 0.1x 0.2"},
      {"4 \"x\" 0.1 abc", LineError::CoordinateNotNumber, 4, "x", 0.1, 0, 0.5, {}, " abc"},
      {"4 \"x\" 0.1 0.2 www.a.org", LineError::CoordinateNotNumber, 4, "x", 0.1, 0.2, 0.5, {},
       " www.a.org"},
      {"4 \"x\" 0.5", LineError::None, 4, "x", 0.5, 0, 0.5, {}, ""},
      // A first field that is a number with a point begins the coordinates
      // however it begins ("+" and "'" quote it): as a description it would
      // be written after them and read back as one. Without a point it stays
      // a description word.
      {"4 \"x\" +.1", LineError::None, 4, "x", 0.1, 0, 0.5, {}, ""},
      {"4 \"x\" '0.5' '.25' box", LineError::None, 4, "x", 0.5, 0.25, 0.5, {}, " box"},
      {"4 \"x\" +5 box", LineError::None, 4, "x", 0, 0, 0.5, {}, " +5 box"},
      {"4 \"x\" .5 box", LineError::None, 4, "x", 0, 0, 0.5, {}, " .5 box"},
      {"4\t\"x\"", LineError::VertexNotNumber, 4, none, 0, 0, 0.5, {}, ""},
      {"a \"x\"", LineError::VertexNotNumber, 0, none, 0, 0, 0.5, {}, ""},
      {"6 \"x\"", LineError::VertexOutOfRange, 6, none, 0, 0, 0.5, {}, ""},
      {"0 \"x\"", LineError::VertexOutOfRange, 0, none, 0, 0, 0.5, {}, ""},
      {"99999999999 \"x\"", LineError::VertexOutOfRange, 99999999999, none, 0, 0, 0.5, {}, ""},
  };
  VertexLine v;
  for (const Case& c : cases) {
    // The second argument is the number of vertices, so 1 to 5 are valid and both 0 and 6 are
    // refused.
    const LineError e = ParseVertexLine(c.line, 5, v);
    EXPECT_EQ(e, c.error) << c.line;
    // Checked for failing lines too: the leading digits are kept, giving 4 for "4\t" and 0 for
    // "a".
    EXPECT_EQ(v.vertex, c.vertex) << c.line;
    // A bad coordinate does not spoil the rest of the line. The label and the coordinates before
    // it stand, and the description starts at the bad word: "0.1 abc" gives x 0.1, y 0 and " abc".
    if (e != LineError::None && e != LineError::CoordinateNotNumber) continue;
    // A missing label differs from an empty one: "3" has none, while a pair of quotes sets an
    // empty label.
    if (c.label == none) {
      EXPECT_FALSE(v.hasLabel) << c.line;
    } else {
      EXPECT_TRUE(v.hasLabel) << c.line;
      EXPECT_EQ(v.label, c.label) << c.line;
    }
    EXPECT_DOUBLE_EQ(v.x, c.x) << c.line;
    EXPECT_DOUBLE_EQ(v.y, c.y) << c.line;
    EXPECT_DOUBLE_EQ(v.z, c.z) << c.line;
    EXPECT_EQ(v.extra, c.extra) << c.line;
    EXPECT_EQ(v.description, c.description) << c.line;
  }

  // Nothing, blanks alone or a single character count as inherited. Length is measured in
  // characters, not bytes, hence the two-byte letter below.
  EXPECT_TRUE(DescriptionIsInherited(""));
  EXPECT_TRUE(DescriptionIsInherited(" "));
  EXPECT_TRUE(DescriptionIsInherited("   "));
  EXPECT_TRUE(DescriptionIsInherited("\xC3\xA9"));  // one character
  EXPECT_FALSE(DescriptionIsInherited(" x"));
  EXPECT_FALSE(DescriptionIsInherited("xy"));
}

TEST(NativeFormat, ArcLines) {
  struct Case {
    std::string_view line;
    LineError error;
    int relation;  // 0: no prefix
    int i, j;
    bool hasValue;
    // 1 when the line gives no value or one that cannot be read.
    double value;
    std::string_view description;
    std::string_view bad;
  };
  // A minus or comma between vertices only separates them, so "1 -2" is the line from 1 to 2, but
  // a minus before the value is its sign. In "(1,2) 4" the ")" lands in the value field: it is the
  // bad text, the value falls back to 1 and " 4" becomes description. Signed infinities are
  // accepted, yet 1e999 is refused because it overflows a double.
  const std::vector<Case> cases = {
      {"1 2 3", LineError::None, 0, 1, 2, true, 3, "", ""},
      {"1 2", LineError::None, 0, 1, 2, false, 1, "", ""},
      {"3: 4 5 1 [3-5]", LineError::None, 3, 4, 5, true, 1, " [3-5]", ""},
      {"1 -2", LineError::None, 0, 1, 2, false, 1, "", ""},
      {"1 2 -1", LineError::None, 0, 1, 2, true, -1, "", ""},
      {"1 2 0", LineError::None, 0, 1, 2, true, 0, "", ""},
      {"1 2 1e-3\tc Blue", LineError::None, 0, 1, 2, true, 0.001, "\tc Blue", ""},
      {"1 2 3 ", LineError::None, 0, 1, 2, true, 3, "", ""},  // a blank is no description
      {"(1,2 +4", LineError::None, 0, 1, 2, true, 4, "", ""},
      {"(1,2) 4", LineError::ValueNotNumber, 0, 1, 2, true, 1, " 4", ")"},
      {"2:1 3 4", LineError::None, 2, 3, 4, false, 1, "", ""},  // "1" is discarded
      {"1\t2", LineError::LineVertexNotNumber, 0, 0, 0, false, 1, "", "1\t2"},
      {"1", LineError::LineVertexNotNumber, 0, 0, 0, false, 1, "", ""},
      {"1 2\t3", LineError::LineVertexNotNumber, 0, 0, 0, false, 1, "", "2\t3"},
      {"0 2", LineError::LineVertexOutOfRange, 0, 0, 0, false, 1, "", "0"},
      {"1 6", LineError::LineVertexOutOfRange, 0, 0, 0, false, 1, "", "6"},
      {"1 99999999999999999999", LineError::LineVertexOutOfRange, 0, 0, 0, false, 1, "",
       "99999999999999999999"},
      {"x: 1 2", LineError::RelationNotNumber, 0, 0, 0, false, 1, "", "x:"},
      {": 1 2", LineError::RelationNotNumber, 0, 0, 0, false, 1, "", ":"},
      {"70000: 1 2", LineError::RelationOutOfRange, 0, 0, 0, false, 1, "", "70000"},
      {"1 2 abc def", LineError::ValueNotNumber, 0, 1, 2, true, 1, " def", "abc"},
      {"1 2 1,5", LineError::ValueNotNumber, 0, 1, 2, true, 1, "", "1,5"},
      {"1 2 nan(1)", LineError::ValueNotNumber, 0, 1, 2, true, 1, "", "nan(1)"},
      {"1 2 +Inf x", LineError::None, 0, 1, 2, true, HUGE_VAL, " x", ""},
      {"1 2 -inf", LineError::None, 0, 1, 2, true, -HUGE_VAL, "", ""},
      {"1 2 1e999", LineError::ValueNotNumber, 0, 1, 2, true, 1, "", "1e999"},
  };
  ArcLine a;
  for (const Case& c : cases) {
    const LineError e = ParseArcLine(c.line, 5, a);
    EXPECT_EQ(e, c.error) << c.line;
    // Compared for good lines as well, so bad must be cleared on each parse: "2:1 3 4" follows a
    // line that left ")" there.
    EXPECT_EQ(a.bad, c.bad) << c.line;
    // An unreadable value still leaves a usable line with its ends and description. After the
    // other errors the remaining fields are not compared.
    if (e != LineError::None && e != LineError::ValueNotNumber) continue;
    EXPECT_EQ(a.hasRelation, c.relation != 0) << c.line;
    if (c.relation != 0) {
      EXPECT_EQ(a.relation, c.relation) << c.line;
    }
    EXPECT_EQ(a.i, c.i) << c.line;
    EXPECT_EQ(a.j, c.j) << c.line;
    EXPECT_EQ(a.hasValue, c.hasValue) << c.line;
    EXPECT_DOUBLE_EQ(a.value, c.value) << c.line;
    EXPECT_EQ(a.description, c.description) << c.line;
  }
}

TEST(NativeFormat, ListLines) {
  ListLine l;
  ASSERT_EQ(ParseListLine("1 2 3 4", 5, l), LineError::None);
  EXPECT_FALSE(l.hasRelation);
  EXPECT_EQ(l.i, 1);
  EXPECT_EQ(l.js, (std::vector<std::int32_t>{2, 3, 4}));
  // Brackets and the minus are separators, not a range: "[1-3]" gives 1 and 3, without 2.
  ASSERT_EQ(ParseListLine("2: 5 [1-3]", 5, l), LineError::None);
  EXPECT_TRUE(l.hasRelation);
  EXPECT_EQ(l.relation, 2);
  EXPECT_EQ(l.js, (std::vector<std::int32_t>{1, 3}));
  // A vertex with no neighbours is valid, and the neighbours of the previous line must be gone.
  ASSERT_EQ(ParseListLine("5", 5, l), LineError::None);
  EXPECT_TRUE(l.js.empty());
  // One bad neighbour fails the whole line, even after good ones.
  EXPECT_EQ(ParseListLine("1 2 x", 5, l), LineError::LineVertexNotNumber);
  EXPECT_EQ(l.bad, "x");
  EXPECT_EQ(ParseListLine("1 2 9", 5, l), LineError::LineVertexOutOfRange);
  EXPECT_EQ(l.bad, "9");
  EXPECT_EQ(ParseListLine("", 5, l), LineError::LineVertexNotNumber);
}

// One matrix cell as handed to the callback, with rows and columns counted from 1.
struct Entry {
  std::int64_t row, column;
  double value;
  bool operator==(const Entry&) const = default;
};

// Feeds lines until the matrix is done or in error; returns the status and
// the number of lines used.
std::pair<MatrixRows::Status, std::size_t> Feed(MatrixRows& rows,
                                                const std::vector<std::string>& lines,
                                                std::vector<Entry>& out) {
  auto add = [&](std::int64_t r, std::int64_t c, double v) { out.push_back({r, c, v}); };
  MatrixRows::Status s = MatrixRows::Status::NeedLine;
  std::size_t k = 0;
  while (s == MatrixRows::Status::NeedLine && k < lines.size()) s = rows.Feed(lines[k++], add);
  // k includes the line that ended the matrix. If the lines run out first, the status stays
  // NeedLine.
  return {s, k};
}

TEST(NativeFormat, MatrixRows) {
  using S = MatrixRows::Status;
  {
    // Rows that continue, an empty line between rows, extra entries ignored.
    MatrixRows rows(3, 3);
    std::vector<Entry> e;
    // "0 1" and "2" together fill row 1. In row 2 the 99 and x lie past the third column, so even
    // the x raises no error. Row 3 completes on the fifth line, and "rest" is left for the caller.
    const auto [s, used] = Feed(rows, {"0 1", "2", "", "3\t4 5 99 x", "6 7 8", "rest"}, e);
    EXPECT_EQ(s, S::Done);
    EXPECT_EQ(used, 5u);
    EXPECT_EQ(e, (std::vector<Entry>{{1, 1, 0}, {1, 2, 1}, {1, 3, 2}, {2, 1, 3}, {2, 2, 4},
                                     {2, 3, 5}, {3, 1, 6}, {3, 2, 7}, {3, 3, 8}}));
  }
  {
    // A row broken off by an empty line.
    MatrixRows rows(2, 3);
    std::vector<Entry> e;
    // The empty line comes after two of the three entries in row 1. Between whole rows it would be
    // skipped.
    EXPECT_EQ(Feed(rows, {"0 1", "", "1 1 1"}, e).first, S::Error);
    EXPECT_EQ(rows.error(), LineError::RowMissing);
  }
  {
    // Two empty lines between rows.
    MatrixRows rows(2, 1);
    std::vector<Entry> e;
    EXPECT_EQ(Feed(rows, {"1", "", "", "1"}, e).first, S::Error);
  }
  {
    MatrixRows rows(2, 2);
    std::vector<Entry> e;
    const std::vector<std::string> lines = {"1 one"};  // bad() is a view into them
    // "one" falls in column 2, which is needed, so here text is an error.
    EXPECT_EQ(Feed(rows, lines, e).first, S::Error);
    EXPECT_EQ(rows.error(), LineError::EntryNotNumber);
    EXPECT_EQ(rows.bad(), "one");
  }
  {
    // A matrix without columns (a 2-mode network whose second mode is empty).
    MatrixRows rows(3, 0);
    std::vector<Entry> e;
    // Done takes one line even with no columns, and its numbers are ignored.
    EXPECT_EQ(Feed(rows, {"1 2"}, e).first, S::Done);
    EXPECT_TRUE(e.empty());
  }
}

TEST(NativeFormat, Numbers) {
  std::int64_t x = 0;
  EXPECT_TRUE(ParseWholeNumber("+12", x));
  EXPECT_EQ(x, 12);
  EXPECT_FALSE(ParseWholeNumber("-1", x));
  EXPECT_FALSE(ParseWholeNumber("1.0", x));
  EXPECT_FALSE(ParseWholeNumber("", x));
  // Too many digits still count as a number. The result only has to be huge, so that a range check
  // refuses it instead of reporting that it is no number.
  EXPECT_TRUE(ParseWholeNumber("123456789012345678901234567890", x));
  EXPECT_GT(x, std::int64_t{1} << 40);
  double d = 0;
  EXPECT_TRUE(ParseRealNumber("-2.5e1", d));
  EXPECT_EQ(d, -25);
  EXPECT_TRUE(ParseRealNumber(".5", d));
  // Infinity is refused here although an arc line accepts it with a sign.
  EXPECT_FALSE(ParseRealNumber("inf", d));
  EXPECT_FALSE(ParseRealNumber("0x10", d));
  EXPECT_FALSE(ParseRealNumber("+-1", d));
  EXPECT_EQ(LeadingDigits("12ab"), 12);
  EXPECT_EQ(LeadingDigits("ab"), 0);
}

}  // namespace
}  // namespace vexal::native
