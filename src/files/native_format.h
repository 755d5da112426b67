// The native network file format (".net", ".mat") in one place: its keywords,
// the header lines, and one parser per kind of line. The network reader uses
// the parsers; the writer and the project file use the keywords and the
// header formatters, so that what is written is what is read.
//
// A file holds one network:
//
//   % comment                         preamble (optional): comments, "*Network <name>",
//   *Network <name>                   empty lines, other "*..." lines
//   *Vertices <n> [<m>]               n vertices; 2-mode when m > 0 (first mode 1..m)
//   1 "a" 0.1 0.2 0.5 box ic Red      vertex lines (optional)
//   *Arcs :2 "Father"                 line sections, any number, any order,
//   1 2 3                             each with an optional relation suffix
//   3: 4 5 1 [3-5]
//   *Edgeslist
//   1 2 3 4
//   *Matrix
//   0 1 0
//
// The network ends at the end of the file or at the first block end: an empty
// line, a line of one or two blanks, or "*C...", "*H...", "*N...", "*P...",
// "*V..." (IsNetworkEnd). After "*Vertices" a line that begins with "%" is
// ignored, as is a "*" line that is no section header.
//
// Lines are UTF-8 here (the file reader converts 8-bit files); the parsers
// return views into the line and never decode entities: decoding labels,
// relation names and line descriptions of 8-bit files is the caller's step,
// because vertex descriptions are never decoded.
//
// Tokens (the same rules as the token readers of core/text.h, on views):
// - vertex numbers and list members: delimiters blank ( ) , - / [ ] | ("-" is a
//   delimiter, so "1 -2" is the arc 1 -> 2); a tab is no delimiter, so a tab
//   right after a number makes the token "not a number";
// - a value word, the matrix word and matrix entries: delimiters blank and tab;
// - labels and relation names (fields): blanks are skipped; a field that starts
//   with an ASCII letter or digit runs to the next blank; any other character
//   is a quote and the field runs to its next occurrence (or the end).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexal::native {

// ---- Keywords (matched without regard to case; written in this case) ----

inline constexpr std::string_view kVertices = "*Vertices";
inline constexpr std::string_view kArcs = "*Arcs";
inline constexpr std::string_view kEdges = "*Edges";
inline constexpr std::string_view kArcsList = "*Arcslist";
inline constexpr std::string_view kEdgesList = "*Edgeslist";
inline constexpr std::string_view kMatrix = "*Matrix";
inline constexpr std::string_view kNetwork = "*Network";

// The label word of an atom line of a molecule list (".bs") for an empty
// label: the line's first word is the label, so an empty one written as
// nothing would make the first coordinate the label.
inline constexpr std::string_view kEmptyAtomLabel = "\"\"";

// Relation numbers are 16-bit in the store.
inline constexpr std::int64_t kMaxRelation = 65535;

enum class Section : std::uint8_t { None, Vertices, Arcs, Edges, ArcsList, EdgesList, Matrix };

// The keyword of a line section ("*Arcs" ...); empty for None and Vertices.
std::string_view SectionKeyword(Section s);
inline bool IsEdgeSection(Section s) { return s == Section::Edges || s == Section::EdgesList; }
inline bool IsListSection(Section s) { return s == Section::ArcsList || s == Section::EdgesList; }

// True when the line begins with the keyword in any case.
bool StartsWithKeyword(std::string_view line, std::string_view keyword);

// End of the network: an empty line, a line of exactly one or two blanks, or
// a line starting with "*" whose second character is C, H, N, P or V in
// either case ("*Network", "*Vertices", "*Partition", ...).
bool IsNetworkEnd(std::string_view line);

// ---- What went wrong in a line ----
//
// Fatal errors end the reading of the network; warnings leave a usable line
// with the field's default. `What` gives the message the user sees.
enum class LineError : std::uint8_t {
  None,
  // "*Vertices" header
  CountNotNumber,        // n is missing or not a whole number
  CountOutOfRange,       // n below 1 or beyond 32 bits
  FirstModeNotValid,     // m is not a whole number, or above n
  // vertex lines
  VertexNotNumber,       // the vertex number is not a whole number
  VertexOutOfRange,      // the vertex number lies outside 1..n
  CoordinateNotNumber,   // warning: a coordinate is not a number
  // arc, edge and list lines
  LineVertexNotNumber,   // i or j missing or not a whole number
  LineVertexOutOfRange,  // i or j outside 1..n
  RelationNotNumber,     // the "k:" prefix is not a whole number
  RelationOutOfRange,    // a relation number above kMaxRelation
  ValueNotNumber,        // warning: the value word is not a number
  // matrix rows
  EntryNotNumber,        // a matrix entry is not a number
  RowMissing,            // two lines in a row without a number (or the end of the input)
};

bool IsWarning(LineError e);
// The message of an error ("Error in arcs/edges definition!", ...).
// `number` is the offending number's text where the message names it.
std::string What(LineError e, std::string_view number = {});

// ---- "*Vertices <n> [<m>]" ----

// Byte position of "*Vertices" (any case) in the line: 0 when the line begins
// with it, the position of the fourth character when it stands there (a file
// whose first bytes are a byte-order mark read as text), npos otherwise.
std::size_t VerticesKeywordPosition(std::string_view line);

struct VerticesHeader {
  std::int32_t n = 0;
  std::int32_t m = 0;  // 0: 1-mode
};
// Parses a line for which VerticesKeywordPosition is not npos. The numbers
// follow the keyword, delimited by blank ( ) , - / [ ] |. On error `bad` is the
// offending token.
LineError ParseVerticesHeader(std::string_view line, VerticesHeader& out, std::string_view& bad);
// "*Vertices <n>" or "*Vertices <n> <m>" with the numbers right-aligned in
// `width` (0: no padding).
std::string VerticesHeaderLine(std::int64_t n, std::int64_t m, int width = 0);

// ---- Line-section headers: "*Arcs", "*Edges", "*Arcslist", "*Edgeslist",
// "*Matrix", each with an optional relation suffix ":<k> "<name>" [<word>]" ----

// The section a header line opens; None when it is no section header.
// Prefix tests in the order *ARCS, *EDGES, *ARCSLIST, *EDGESLIST, *MATRIX;
// the last match wins ("*Arcslist" is a list).
Section SectionOfHeader(std::string_view line);

struct SectionHeader {
  Section section = Section::None;
  bool hasRelation = false;  // a valid suffix: ":" and a whole number
  std::int32_t relation = 1;  // the section's relation (1 without a suffix)
  std::string_view number;   // the relation number's text
  std::string_view name;     // relation name (raw: entity-encoded in 8-bit files)
  // Lists and matrices with a valid suffix also carry a word after the name
  // (possibly empty); `hasWord` says it was read. One blank and the word form
  // the description of every line of a "*Matrix" section.
  bool hasWord = false;
  std::string_view word;
};
// A suffix whose number is missing or not a whole number gives relation 1
// and no name (not an error); a whole number above kMaxRelation is
// RelationOutOfRange.
LineError ParseSectionHeader(std::string_view line, SectionHeader& out);
// The header line as the writer writes it: the keyword, then, when
// `withSuffix`, " :<k> " and the name quoted by QuoteField.
std::string SectionHeaderLine(Section s, std::int64_t relation, bool withSuffix,
                              std::string_view name);
// The entry that a header with a suffix puts in front of the network's
// relation names (`mulnet`): "*<k>* "<name>" ".
std::string RelationNameEntry(std::int64_t relation, std::string_view name);

// The text in double quotes, or, when it holds a double quote, between the
// first other quote character that it does not hold (QuotedField of
// core/text.h; the reader takes any such first character as the quote).
std::string QuoteField(std::string_view text);

// ---- Texts of the lines written ----

// Labels, relation names, line descriptions and vertex descriptions as the
// lines of a file of the native formats (and of the time events file) hold
// them. 8-bit text entity-encodes the first three (apostrophes, ampersands,
// line breaks and what the code page lacks), which its reader decodes. A
// UTF-8 file is read as it stands, and vertex descriptions are never
// decoded: a line break there, which would end the line, is written as a
// blank and counted, so that the writer can say so.
class LineTexts {
 public:
  explicit LineTexts(bool utf8) : utf8_(utf8) {}
  // A label, relation name or line description (valid until the next one).
  std::string_view Encoded(std::string_view text);
  // A label as a quoted field: QuoteField of the encoded text.
  std::string QuotedLabel(std::string_view text);
  // A vertex description: never entity-encoded (valid until the next one).
  std::string_view Verbatim(std::string_view text);
  // The report lines about the texts whose line breaks were written as
  // blanks; none when there were none.
  std::vector<std::string> ReportLines() const;
  // Counts in also the texts that `other` wrote as blanks (a part of the
  // same file encoded apart).
  void Add(const LineTexts& other) {
    labels_ += other.labels_;
    descriptions_ += other.descriptions_;
  }

 private:
  static std::string_view Unbroken(std::string_view text, std::int64_t& count, std::string& buffer);
  bool utf8_;
  std::int64_t labels_ = 0, descriptions_ = 0;
  // The last text changed of each kind: a label and a description may be
  // on hand at once.
  std::string label_, description_;
};

// ---- Vertex lines: <v> [<label> [<x> <y> [<z> [<extra>...]]]] [<description>] ----

struct VertexLine {
  std::int64_t vertex = 0;
  std::string_view number;   // the vertex number's text
  bool hasLabel = false;     // false: the label is the number's text
  std::string_view label;    // raw (entity-encoded in 8-bit files); may be empty ("")
  bool hasXY = false;  // coordinates given: the first character after the label is "-" or a digit
  double x = 0, y = 0;
  double z = 0.5;
  std::vector<double> extra;   // further coordinates, in order (capacity is reused)
  std::string_view description;  // the rest of the line, leading blank kept; "" when none
  std::string_view badCoordinate;  // with CoordinateNotNumber: the first bad token
};

// Parses a vertex line of a network of n vertices. Returns None, a fatal
// error (VertexNotNumber, VertexOutOfRange), or the warning
// CoordinateNotNumber, in which case the line is still complete: the first
// word that should be a coordinate but is no number ends the coordinates and
// begins the description (so no text is lost); the coordinates not read keep
// their defaults (x = y = 0, z = 0.5). A missing y reads as 0 silently.
// With VertexNotNumber, `vertex` holds the number formed by the leading
// digits (0 when there are none), and the caller tests it against 1..n.
// A vertex number beyond 32 bits counts as out of range.
LineError ParseVertexLine(std::string_view line, std::int64_t n, VertexLine& out);

// Whether coordinates follow a vertex's label at `pos`: the first non-blank
// character is "-" or a digit, or the first word is a number with a decimal
// point (".5", "+0.5"). Each word then counts as a coordinate only when it is
// a number; the first that is not ends them and begins the description.
bool CoordinatesBegin(std::string_view line, std::size_t pos);

// The description a vertex line gives its vertex: its own when it has at
// least two characters and one that is not a blank; otherwise the previous
// vertex line's (the empty text for the first vertex line).
bool DescriptionIsInherited(std::string_view description);

// A description whose first word holds a point ("1.5 box", "1. 240 x") would
// be read as a further coordinate (or as a coordinate that is no number)
// when it follows the coordinates. The writer puts the word "--" between
// them, and the reader, where that word follows z or a further coordinate
// and is followed by such a description, drops it. A description that
// itself begins with "--" and such a word gets one more "--", so every
// description reads back as written; files without the mark read as before.
inline constexpr std::string_view kDescriptionMark = "--";
// Whether a description (as written, its leading blank included) needs the
// mark before it.
bool DescriptionNeedsMark(std::string_view description);

// ---- Arc and edge lines: [<k>:] <i> <j> [<value> [<description>]] ----

struct ArcLine {
  bool hasRelation = false;  // a "k:" prefix was given
  std::int32_t relation = 0;
  std::int32_t i = 0, j = 0;
  bool hasValue = false;     // a value word was present (a bad one reads as 1)
  double value = 1;
  // After the value, leading blank kept; "" when none. Blanks and tabs alone
  // are no description (the writer ends a line without one with a blank).
  std::string_view description;
  std::string_view bad;      // the offending token of an error or warning
};

// Parses an arc or edge line of a network of n vertices: None, a fatal
// error (LineVertexNotNumber, LineVertexOutOfRange, RelationNotNumber,
// RelationOutOfRange) or the warning ValueNotNumber (value 1, the line is
// otherwise complete). A value is read as ParseHeldReal reads it, so the
// infinities and NaN that the writer gives come back as themselves.
LineError ParseArcLine(std::string_view line, std::int64_t n, ArcLine& out);

// ---- List lines: [<k>:] <i> <j1> <j2> ... ----

struct ListLine {
  bool hasRelation = false;
  std::int32_t relation = 0;
  std::int32_t i = 0;
  std::vector<std::int32_t> js;  // capacity is reused
  std::string_view bad;
};
LineError ParseListLine(std::string_view line, std::int64_t n, ListLine& out);

// ---- Matrix rows ----
//
// A 1-mode matrix has n rows of n entries, a 2-mode one m rows of n - m
// entries; entries are separated by blanks or tabs. A row may continue on the
// following lines: when a line ends before its row is complete, the next line
// goes on with the row, and that line must hold a number. The next row starts
// on a new line, so entries after the last column are ignored, and one line
// without numbers between two rows (an empty line) is passed over.
class MatrixRows {
 public:
  MatrixRows(std::int64_t rows, std::int64_t columns) : rows_(rows), columns_(columns) {}
  // A matrix read on from the middle: the row and column of the next entry,
  // and whether the line before ended inside that row.
  MatrixRows(std::int64_t rows, std::int64_t columns, std::int64_t row, std::int64_t column,
             bool lastLineShort)
      : rows_(rows), columns_(columns), row_(row), column_(column), lastLineShort_(lastLineShort) {}

  enum class Status : std::uint8_t { NeedLine, Done, Error };

  // Feeds the next line; calls entry(row, column, value) (both 1-based) for
  // every entry read. Returns Done after the last entry, NeedLine when more
  // lines are needed, Error (see error(), bad()) otherwise. A matrix with no
  // entries is Done at once (Done() before any line).
  template <class Entry>
  Status Feed(std::string_view line, Entry&& entry);
  bool Complete() const { return row_ > rows_ || columns_ <= 0 || rows_ <= 0; }
  // Called at the end of the input before the matrix was complete.
  Status EndOfInput() {
    error_ = LineError::RowMissing;
    return Status::Error;
  }

  LineError error() const { return error_; }
  std::string_view bad() const { return bad_; }
  std::int64_t row() const { return row_; }
  std::int64_t column() const { return column_; }
  bool lastLineShort() const { return lastLineShort_; }
  std::int64_t rows() const { return rows_; }

 private:
  std::int64_t rows_, columns_;
  std::int64_t row_ = 1, column_ = 1;
  bool lastLineShort_ = false;  // the previous line ended before its row did
  LineError error_ = LineError::None;
  std::string_view bad_;
};

// One matrix entry from `pos` (blank/tab delimited): 1 a number (infinities
// and NaN included, as ParseHeldReal reads them), 0 the end of the line, -1
// a word that is not a number (`word` is set to it).
int NextMatrixEntry(std::string_view line, std::size_t& pos, double& value,
                    std::string_view& word);

template <class Entry>
MatrixRows::Status MatrixRows::Feed(std::string_view line, Entry&& entry) {
  if (Complete()) return Status::Done;
  std::size_t pos = 0;
  bool any = false;
  for (;;) {
    double v = 0;
    std::string_view word;
    const int r = NextMatrixEntry(line, pos, v, word);
    if (r < 0) {
      error_ = LineError::EntryNotNumber;
      bad_ = word;
      return Status::Error;
    }
    if (r == 0) break;
    any = true;
    entry(row_, column_, v);
    if (++column_ > columns_) {
      column_ = 1;
      ++row_;
      lastLineShort_ = false;
      return Complete() ? Status::Done : Status::NeedLine;  // the rest of the line is ignored
    }
  }
  if (!any && lastLineShort_) {
    error_ = LineError::RowMissing;
    return Status::Error;
  }
  lastLineShort_ = true;
  return Status::NeedLine;
}

// ---- Numbers ----

// A whole number token: optional "+", digits only. Values beyond 32 bits are
// returned saturated at INT64 range so that callers see them out of range.
bool ParseWholeNumber(std::string_view token, std::int64_t& value);
// A real number token ("." as decimal point, optional sign and exponent);
// false for anything else, and for infinities, NaN and values out of range:
// coordinates are finite. Line values are read by ParseHeldReal.
bool ParseRealNumber(std::string_view token, double& value);
// The number formed by the leading digits of a token (0 when none), saturated.
std::int64_t LeadingDigits(std::string_view token);

}  // namespace vexal::native
