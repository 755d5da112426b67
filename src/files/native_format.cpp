// The native network file format (".net", ".mat") in one place.
#include "files/native_format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "core/text.h"

namespace vexal::native {

namespace {

constexpr std::int64_t kSaturated = std::numeric_limits<std::int64_t>::max();

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAsciiAlnum(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Delimiters of vertex numbers and list members.
inline bool IsNumberDelimiter(char c) {
  switch (c) {
    case ' ': case '(': case ')': case ',': case '-': case '/': case '[': case ']': case '|':
      return true;
    default:
      return false;
  }
}
inline bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

template <class IsDelim>
std::string_view Delimited(std::string_view s, std::size_t& pos, IsDelim isDelim) {
  std::size_t p = pos < s.size() ? pos : s.size();
  while (p < s.size() && isDelim(s[p])) ++p;
  const std::size_t start = p;
  while (p < s.size() && !isDelim(s[p])) ++p;
  pos = p;
  return s.substr(start, p - start);
}

inline std::string_view NumberToken(std::string_view s, std::size_t& pos) {
  return Delimited(s, pos, IsNumberDelimiter);
}
inline std::string_view Word(std::string_view s, std::size_t& pos) {
  return Delimited(s, pos, IsBlankOrTab);
}

// A field: blanks skipped; an ASCII letter or digit (or one of `unquoted`)
// starts a token that runs to the next blank; any other character quotes the
// field up to its next occurrence. `present` is false at the end of the line.
inline std::string_view Field(std::string_view s, std::size_t& pos, std::string_view unquoted,
                              bool& present) {
  return FieldView(s, pos, unquoted, &present);
}

// A vertex number token of a line: whole, within 1..n.
inline LineError VertexNumber(std::string_view token, std::int64_t n, std::int32_t& v) {
  std::int64_t x = 0;
  if (!ParseWholeNumber(token, x)) return LineError::LineVertexNotNumber;
  if (x < 1 || x > n) return LineError::LineVertexOutOfRange;
  v = static_cast<std::int32_t>(x);
  return LineError::None;
}

// The "k:" prefix: when the first token holds ":", the digits before it give
// the relation; the token is consumed. Returns None also when there is none.
LineError RelationPrefix(std::string_view line, std::size_t& pos, bool& has, std::int32_t& rel,
                         std::string_view& bad) {
  has = false;
  std::size_t p = pos;
  const std::string_view first = NumberToken(line, p);
  const std::size_t colon = first.find(':');
  if (colon == std::string_view::npos) return LineError::None;
  has = true;
  pos = p;
  const std::string_view digits = first.substr(0, colon);
  std::int64_t k = 0;
  if (!ParseWholeNumber(digits, k)) {
    bad = first;
    return LineError::RelationNotNumber;
  }
  if (k > kMaxRelation) {
    bad = digits;
    return LineError::RelationOutOfRange;
  }
  rel = static_cast<std::int32_t>(k);
  return LineError::None;
}

}  // namespace

// ---- Numbers ----

bool ParseWholeNumber(std::string_view token, std::int64_t& value) {
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  if (token.empty()) return false;
  std::int64_t x = 0;
  for (char c : token) {
    if (!IsDigit(c)) return false;
    if (x < kSaturated / 10 - 1) x = x * 10 + (c - '0');
    else x = kSaturated;
  }
  value = x;
  return true;
}

bool ParseRealNumber(std::string_view token, double& value) {
  if (!token.empty() && token.front() == '+') {
    token.remove_prefix(1);
    if (!token.empty() && token.front() == '-') return false;
  }
  if (token.empty()) return false;
  double v = 0;
  const auto r = std::from_chars(token.data(), token.data() + token.size(), v,
                                 std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != token.data() + token.size() || !std::isfinite(v))
    return false;
  value = v;
  return true;
}

std::int64_t LeadingDigits(std::string_view token) {
  std::int64_t x = 0;
  for (char c : token) {
    if (!IsDigit(c)) break;
    if (x < kSaturated / 10 - 1) x = x * 10 + (c - '0');
    else x = kSaturated;
  }
  return x;
}

// ---- Keywords and classes of lines ----

std::string_view SectionKeyword(Section s) {
  switch (s) {
    case Section::Arcs: return kArcs;
    case Section::Edges: return kEdges;
    case Section::ArcsList: return kArcsList;
    case Section::EdgesList: return kEdgesList;
    case Section::Matrix: return kMatrix;
    default: return {};
  }
}

bool StartsWithKeyword(std::string_view line, std::string_view keyword) {
  if (line.size() < keyword.size()) return false;
  for (std::size_t k = 0; k < keyword.size(); ++k)
    if (Upper(line[k]) != Upper(keyword[k])) return false;
  return true;
}

bool IsNetworkEnd(std::string_view line) {
  if (line.empty() || line == " " || line == "  ") return true;
  if (line.size() < 2 || line[0] != '*') return false;
  switch (Upper(line[1])) {
    case 'C': case 'H': case 'N': case 'P': case 'V':
      return true;
    default:
      return false;
  }
}

bool IsWarning(LineError e) {
  return e == LineError::CoordinateNotNumber || e == LineError::ValueNotNumber;
}

std::string What(LineError e, std::string_view number) {
  const std::string num(number);
  switch (e) {
    case LineError::None: return {};
    case LineError::CountNotNumber: return "Number of vertices missing or not a whole number!";
    case LineError::CountOutOfRange:
      return "Number of vertices too large or too small (" + num + ")!";
    case LineError::FirstModeNotValid:
      return "Number of vertices in the first mode not valid (" + num + ")!";
    case LineError::VertexNotNumber: return "Error in vertices definition!";
    case LineError::VertexOutOfRange:
      return "Vertex number too large or too small (" + num + ")!";
    case LineError::CoordinateNotNumber: return "Coordinate is not a number (" + num + ")!";
    case LineError::LineVertexNotNumber:
    case LineError::RelationNotNumber: return "Error in arcs/edges definition!";
    case LineError::LineVertexOutOfRange: return "Error: Dimension does not match!";
    case LineError::RelationOutOfRange:
      return "Relation number too large (" + num + ")! Relations are numbered up to " +
             std::to_string(kMaxRelation) + ".";
    case LineError::ValueNotNumber: return "Line value is not a number (" + num + ")!";
    case LineError::EntryNotNumber:
    case LineError::RowMissing: return "Error in matrix definition!";
  }
  return {};
}

// ---- "*Vertices" ----

std::size_t VerticesKeywordPosition(std::string_view line) {
  if (StartsWithKeyword(line, kVertices)) return 0;
  // The fourth character (not byte): three characters of any length before it.
  std::size_t p = 0;
  for (int c = 0; c < 3 && p < line.size(); ++c) p += CharLength(line, p);
  if (p < line.size() && StartsWithKeyword(line.substr(p), kVertices)) return p;
  return std::string_view::npos;
}

LineError ParseVerticesHeader(std::string_view line, VerticesHeader& out, std::string_view& bad) {
  out = {};
  const std::size_t at = VerticesKeywordPosition(line);
  std::size_t pos = (at == std::string_view::npos ? 0 : at) + kVertices.size();
  const std::string_view nTok = NumberToken(line, pos);
  std::int64_t n = 0;
  bad = nTok;
  if (!ParseWholeNumber(nTok, n)) return LineError::CountNotNumber;
  if (n < 1 || n > std::numeric_limits<std::int32_t>::max()) return LineError::CountOutOfRange;
  const std::string_view mTok = NumberToken(line, pos);
  std::int64_t m = 0;
  if (!mTok.empty()) {
    bad = mTok;
    if (!ParseWholeNumber(mTok, m) || m > n) return LineError::FirstModeNotValid;
  }
  bad = {};
  out.n = static_cast<std::int32_t>(n);
  out.m = static_cast<std::int32_t>(m);
  return LineError::None;
}

static std::string Padded(std::int64_t x, int width) {
  std::string s = std::to_string(x);
  if (static_cast<int>(s.size()) < width)
    s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

std::string VerticesHeaderLine(std::int64_t n, std::int64_t m, int width) {
  std::string s(kVertices);
  s += ' ';
  s += Padded(n, width);
  if (m > 0) {
    s += ' ';
    s += Padded(m, width);
  }
  return s;
}

// ---- Section headers ----

Section SectionOfHeader(std::string_view line) {
  if (line.size() < 2 || line[0] != '*') return Section::None;
  Section s = Section::None;
  if (StartsWithKeyword(line, kArcs)) s = Section::Arcs;
  if (StartsWithKeyword(line, kEdges)) s = Section::Edges;
  if (StartsWithKeyword(line, kArcsList)) s = Section::ArcsList;
  if (StartsWithKeyword(line, kEdgesList)) s = Section::EdgesList;
  if (StartsWithKeyword(line, kMatrix)) s = Section::Matrix;
  return s;
}

LineError ParseSectionHeader(std::string_view line, SectionHeader& out) {
  out = {};
  out.section = SectionOfHeader(line);
  const std::size_t colon = line.find(':');
  if (out.section == Section::None || colon == std::string_view::npos) return LineError::None;
  std::size_t pos = colon + 1;
  bool present = false;
  const std::string_view number = Field(line, pos, {}, present);
  out.number = number;
  std::int64_t k = 0;
  if (!ParseWholeNumber(number, k)) return LineError::None;  // relation 1, no name
  if (k > kMaxRelation) return LineError::RelationOutOfRange;
  out.hasRelation = true;
  out.relation = static_cast<std::int32_t>(k);
  out.name = Field(line, pos, {}, present);
  if (out.section == Section::ArcsList || out.section == Section::EdgesList ||
      out.section == Section::Matrix) {
    out.hasWord = true;
    out.word = Word(line, pos);
  }
  return LineError::None;
}

std::string QuoteField(std::string_view text) { return vexal::QuotedField(text); }

// ---- Texts of the lines written ----

namespace {

// Text that entity encoding leaves as it is.
bool NeedsNoEntities(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\'' || c == '&' || c == '\r' || c == '\n')
      return false;
  return true;
}

}  // namespace

std::string_view LineTexts::Unbroken(std::string_view text, std::int64_t& count, std::string& buffer) {
  if (text.find_first_of("\r\n") == std::string_view::npos) return text;
  ++count;
  buffer.assign(text);
  for (char& c : buffer)
    if (c == '\r' || c == '\n') c = ' ';
  return buffer;
}

std::string_view LineTexts::Encoded(std::string_view text) {
  if (utf8_) return Unbroken(text, labels_, label_);
  if (NeedsNoEntities(text)) return text;
  label_ = EncodeEntities(text);
  return label_;
}

std::string LineTexts::QuotedLabel(std::string_view text) { return QuoteField(Encoded(text)); }

std::string_view LineTexts::Verbatim(std::string_view text) {
  return Unbroken(text, descriptions_, description_);
}

std::vector<std::string> LineTexts::ReportLines() const {
  std::vector<std::string> out;
  if (labels_ > 0)
    out.push_back(" " + std::to_string(labels_) +
                  (labels_ == 1 ? " label, relation name or line description holds"
                                : " labels, relation names or line descriptions hold") +
                  " line breaks, which a UTF-8 file cannot hold: they were written as blanks. "
                  "Save with \"Save Files as Unicode UTF8 with BOM?\" off to keep them.");
  if (descriptions_ > 0)
    out.push_back(" " + std::to_string(descriptions_) +
                  (descriptions_ == 1 ? " vertex description holds" : " vertex descriptions hold") +
                  " line breaks, which the file cannot hold: they were written as blanks.");
  return out;
}

std::string SectionHeaderLine(Section s, std::int64_t relation, bool withSuffix,
                              std::string_view name) {
  std::string line(SectionKeyword(s));
  if (withSuffix) {
    line += " :";
    line += std::to_string(relation);
    line += ' ';
    line += QuoteField(name);
  }
  return line;
}

std::string RelationNameEntry(std::int64_t relation, std::string_view name) {
  std::string s = "*";
  s += std::to_string(relation);
  s += "* \"";
  s += name;
  s += "\" ";
  return s;
}

// ---- Vertex lines ----

bool DescriptionIsInherited(std::string_view d) {
  // Fewer than two characters (a non-ASCII character is one).
  if (d.empty() || CharLength(d, 0) == d.size()) return true;
  return d.find_first_not_of(' ') == std::string_view::npos;
}

bool DescriptionNeedsMark(std::string_view description) {
  // As the coordinates after z are read: a word with a point would be taken
  // as one; the mark itself needs one more when a description follows it
  // that needs one.
  std::size_t pos = 0;
  for (;;) {
    bool present = false;
    const std::string_view t = Field(description, pos, "-", present);
    if (!present) return false;
    if (t.find('.') != std::string_view::npos) return true;
    if (t != kDescriptionMark) return false;
  }
}

bool CoordinatesBegin(std::string_view line, std::size_t pos) {
  std::size_t p = pos;
  while (p < line.size() && line[p] == ' ') ++p;
  if (p >= line.size()) return false;
  if (line[p] == '-' || IsDigit(line[p])) return true;
  bool word = false;
  const std::string_view t = Field(line, p, "-", word);
  double c = 0;
  return word && t.find('.') != std::string_view::npos && ParseRealNumber(t, c);
}

LineError ParseVertexLine(std::string_view line, std::int64_t n, VertexLine& out) {
  out.hasLabel = false;
  out.label = {};
  out.hasXY = false;
  out.x = out.y = 0;
  out.z = 0.5;
  out.extra.clear();
  out.description = {};
  out.badCoordinate = {};

  std::size_t pos = 0;
  out.number = NumberToken(line, pos);
  std::int64_t v = 0;
  if (!ParseWholeNumber(out.number, v)) {
    out.vertex = LeadingDigits(out.number);
    return LineError::VertexNotNumber;
  }
  out.vertex = v;
  if (v < 1 || v > n) return LineError::VertexOutOfRange;

  LineError result = LineError::None;
  bool present = false;
  out.label = Field(line, pos, {}, present);
  out.hasLabel = present;
  if (!present) return result;  // the label becomes the number's text

  // Coordinates only when the first non-blank character after the label is
  // "-" or a digit: x and y, then z and further coordinates, which are
  // recognised by their decimal point. The first word without one ends them
  // and begins the description. A word that should be a coordinate but is no
  // number ends them too (with a warning), so that no text is lost: the
  // coordinates not read keep their defaults.
  // A first word that is a number with a decimal point but begins otherwise
  // (".5", "+0.5") is a coordinate too: as a description it would be written
  // after the coordinates and read back as one of them.
  if (CoordinatesBegin(line, pos)) {
    out.hasXY = true;
    for (int k = 0;; ++k) {
      std::size_t scan = pos;
      const std::string_view t = Field(line, scan, "-", present);
      if (!present) break;
      if (k >= 2 && t.find('.') == std::string_view::npos) {
        // The writer's mark before a description that would read as
        // coordinates: the description begins after it.
        if (t == kDescriptionMark && DescriptionNeedsMark(line.substr(scan))) pos = scan;
        break;
      }
      double c = 0;
      if (!ParseRealNumber(t, c)) {
        result = LineError::CoordinateNotNumber;
        out.badCoordinate = t;
        break;
      }
      if (k == 0) out.x = c;
      else if (k == 1) out.y = c;
      else if (k == 2) out.z = c;
      else out.extra.push_back(c);
      pos = scan;
    }
  }
  out.description = line.substr(pos < line.size() ? pos : line.size());
  return result;
}

// ---- Arc, edge and list lines ----

LineError ParseArcLine(std::string_view line, std::int64_t n, ArcLine& out) {
  out.hasValue = false;
  out.value = 1;
  out.description = {};
  out.bad = {};
  std::size_t pos = 0;
  // A relation prefix needs a ":" in the line at all: skip the test otherwise.
  if (line.find(':') != std::string_view::npos) {
    const LineError e = RelationPrefix(line, pos, out.hasRelation, out.relation, out.bad);
    if (e != LineError::None) return e;
  } else {
    out.hasRelation = false;
  }
  std::string_view t = NumberToken(line, pos);
  LineError e = VertexNumber(t, n, out.i);
  if (e == LineError::None) {
    t = NumberToken(line, pos);
    e = VertexNumber(t, n, out.j);
  }
  if (e != LineError::None) {
    out.bad = t;
    return e;
  }
  const std::string_view value = Word(line, pos);
  if (value.empty()) return LineError::None;
  out.hasValue = true;
  out.description = line.substr(pos);
  if (out.description.find_first_not_of(" \t") == std::string_view::npos) out.description = {};
  if (!ParseHeldReal(value, out.value)) {
    out.value = 1;
    out.bad = value;
    return LineError::ValueNotNumber;
  }
  return LineError::None;
}

LineError ParseListLine(std::string_view line, std::int64_t n, ListLine& out) {
  out.js.clear();
  out.bad = {};
  std::size_t pos = 0;
  if (line.find(':') != std::string_view::npos) {
    const LineError e = RelationPrefix(line, pos, out.hasRelation, out.relation, out.bad);
    if (e != LineError::None) return e;
  } else {
    out.hasRelation = false;
  }
  std::string_view t = NumberToken(line, pos);
  LineError e = VertexNumber(t, n, out.i);
  if (e != LineError::None) {
    out.bad = t;
    return e;
  }
  for (;;) {
    t = NumberToken(line, pos);
    if (t.empty()) return LineError::None;
    std::int32_t j = 0;
    e = VertexNumber(t, n, j);
    if (e != LineError::None) {
      out.bad = t;
      return e;
    }
    out.js.push_back(j);
  }
}

// ---- Matrix ----

int NextMatrixEntry(std::string_view line, std::size_t& pos, double& value,
                    std::string_view& word) {
  word = Word(line, pos);
  if (word.empty()) return 0;
  // Most entries are 0 or 1.
  if (word.size() == 1 && IsDigit(word[0])) {
    value = word[0] - '0';
    return 1;
  }
  return ParseHeldReal(word, value) ? 1 : -1;
}

}  // namespace vexal::native
