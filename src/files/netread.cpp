#include "files/netread.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <new>
#include <unordered_map>
#include <vector>

#include "core/bracket.h"
#include "core/sessionlog.h"
#include "core/memory.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "files/native_format.h"

namespace vexal {

namespace {

using native::LineError;
using native::Section;

constexpr std::int64_t kProgressEvery = 1000000;
constexpr std::size_t kShownLineLength = 200;  // of a line quoted in a message

// ---- Where the lines come from ----

class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line (UTF-8, without its line end), valid until the next call;
  // false at the end.
  virtual bool Next(std::string_view& line) = 0;
  virtual bool Utf8() const = 0;
  // Lines read so far from the start of the file.
  virtual std::int64_t LineNumber() const = 0;
  virtual bool Failed() const = 0;
};

class ReaderSource final : public LineSource {
 public:
  explicit ReaderSource(TextReader& in) : in_(in) {}
  bool Next(std::string_view& line) override {
    if (!in_.ReadLine(buf_)) return false;
    line = buf_;
    return true;
  }
  bool Utf8() const override { return in_.IsUtf8(); }
  std::int64_t LineNumber() const override { return in_.LineNumber(); }
  bool Failed() const override { return in_.Failed(); }

 private:
  TextReader& in_;
  std::string buf_;
};

// The bytes of a whole file, split into lines as TextReader splits a file.
class MemorySource final : public LineSource {
 public:
  explicit MemorySource(std::string_view bytes) : rest_(bytes) {
    if (rest_.size() >= 3 && rest_.substr(0, 3) == "\xEF\xBB\xBF") {
      utf8_ = true;
      rest_.remove_prefix(3);
    }
  }
  bool Next(std::string_view& line) override {
    if (rest_.empty()) return false;
    const std::size_t nl = rest_.find('\n');
    std::string_view raw = rest_.substr(0, nl);
    rest_.remove_prefix(nl == std::string_view::npos ? rest_.size() : nl + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    ++lineNumber_;
    if (IsAscii(raw)) {
      line = raw;
    } else {
      buf_ = utf8_ ? SanitizeUtf8(raw) : Cp1252ToUtf8(raw);
      line = buf_;
    }
    return true;
  }
  bool Utf8() const override { return utf8_; }
  std::int64_t LineNumber() const override { return lineNumber_; }
  bool Failed() const override { return false; }

 private:
  std::string_view rest_;
  bool utf8_ = false;
  std::int64_t lineNumber_ = 0;
  std::string buf_;
};

// ---- Small text helpers ----

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  if (tail.empty() || text.size() < tail.size()) return false;
  const std::string_view end = text.substr(text.size() - tail.size());
  for (std::size_t k = 0; k < tail.size(); ++k)
    if (Upper(end[k]) != Upper(tail[k])) return false;
  return true;
}

// Byte offset of the n-th character (0-based), npos beyond the end.
std::size_t CharOffset(std::string_view s, std::size_t n) {
  std::size_t p = 0;
  for (std::size_t c = 0; c < n; ++c) {
    if (p >= s.size()) return std::string_view::npos;
    ++p;
    while (p < s.size() && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) ++p;
  }
  return p < s.size() ? p : std::string_view::npos;
}

// The last four characters of a name.
std::string_view LastFourChars(std::string_view s) {
  std::size_t p = s.size();
  for (int c = 0; c < 4 && p > 0; ++c) {
    --p;
    while (p > 0 && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) --p;
  }
  return s.substr(p);
}

// A line as a message quotes it: cut when it is very long.
std::string Shown(std::string_view line) {
  const std::string_view cut = Utf8Left(line, kShownLineLength);
  std::string s(cut);
  if (cut.size() < line.size()) s += " ...";
  return s;
}

struct TransparentHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// ---- The reader of one network ----

class NetworkReader {
 public:
  NetworkReader(State& st, std::string name, std::string fileName, bool logIt)
      : st_(st), name_(std::move(name)), fileName_(std::move(fileName)), log_(logIt) {}

  int kind = kAdjacencyLines;
  std::int32_t m = 0;

  void Begin();
  // Reads the network from the source; false when nothing was made.
  bool Read(LineSource& src);
  // Ends a failed read before any line was read.
  void Fail(const std::string& warning);

 private:
  enum class Detected { Native, Foreign, Empty, NoHeader, BadHeader };

  Detected Detect();
  bool ReadLines();
  bool Header(std::string_view line, Section& section, std::int32_t& relation);
  bool ReadVertexLine(std::string_view line);
  bool ReadArcLine(std::string_view line, bool edge, std::int32_t relation);
  bool ReadListLine(std::string_view line, bool edge, std::int32_t relation);
  bool ReadMatrix(std::string_view line, std::int32_t relation);

  void CountLine();
  std::string Decoded(std::string_view s) const {
    return utf8_ ? std::string(s) : DecodeEntities(s);
  }
  // Shows the messages of an error in a line and abandons the read.
  bool LineFailed(std::initializer_list<std::string> warnings, std::string_view line);
  bool Abandon();
  void Finish();

  // Lines without a description of their own are added in batches: linking
  // a line into its rings misses the cache twice, and a tight loop of
  // additions lets those misses overlap (with the records asked for ahead of
  // time), where parsing between two additions would keep them apart. This
  // more than halves the time of a large read.
  void Add(std::int32_t from, std::int32_t to, std::int32_t relation, double value, bool edge,
           kazlinelab node) {
    batch_.push_back({from, to, relation, edge, value, node});
    if (batch_.size() == kBatch) Flush();
  }
  void Flush();
  void WithinMode(std::int32_t i, std::int32_t j) {
    if (m > 0 && ((i <= m) == (j <= m))) withinMode_ = true;
  }

  State& st_;
  std::string name_;      // as the caller gave it: title, log line
  std::string fileName_;  // as opened: messages, extension test
  bool log_;
  bool playing_ = false;
  LineSource* src_ = nullptr;
  bool utf8_ = false;
  double startTime_ = 0;

  std::int32_t n_ = 0;
  std::string headerLine_;
  LineError headerError_ = LineError::None;
  std::string headerBad_;
  std::string_view lastLine_;
  std::string endLine_;

  net1* net_ = nullptr;
  net1* previousCurrent_ = nullptr;
  std::int32_t previousCounter_ = 0;

  bool keepVertexData_ = true;
  bool readVertexLines_ = true;
  double threshold_ = 0;
  int lineMark_ = 1;
  std::int64_t lineCounter_ = 1;
  bool withinMode_ = false;

  // Warnings that leave the line usable: the first is shown, all are counted.
  std::int64_t badValues_ = 0;
  std::int64_t badCoordinates_ = 0;

  // Vertex descriptions: the previous one (inheritance) and, with
  // EqualVertexLabelsCheck, the cell of every text read so far.
  std::string previousDescription_;
  std::uint32_t previousCell_ = 0;
  std::unordered_map<std::string, std::uint32_t, TransparentHash, std::equal_to<>> cells_;

  // The word of the last list or matrix header with a relation suffix: the
  // description of the lines of a matrix.
  std::string matrixWord_;
  // Every header with a relation suffix puts its entry in front of the
  // network's relation names; they are joined once at the end, since putting
  // each in front of a growing text would take quadratic time.
  std::vector<std::string> relationNames_;

  native::VertexLine vertex_;
  native::ArcLine arc_;
  native::ListLine list_;

  struct Pending {
    std::int32_t from, to, relation;
    bool edge;
    double value;
    kazlinelab node;
  };
  static constexpr std::size_t kBatch = 256;
  static constexpr std::size_t kAhead = 12;
  std::vector<Pending> batch_;
};

void NetworkReader::Begin() {
  playing_ = st_.PlayingMacroFile;
  st_.platform.ShowReport();
  const std::string title = "Reading Network   ---    " + name_;
  if (playing_) ReportLine(st_, title);
  else BeginCommand(st_, title);
  startTime_ = st_.platform.Now();
}

void NetworkReader::Fail(const std::string& warning) {
  st_.platform.ShowWarning(warning);
  if (!playing_) EndCommandNoTime(st_);
}

NetworkReader::Detected NetworkReader::Detect() {
  const std::string_view ext = LastFourChars(fileName_);
  bool any = false;
  std::string_view line;
  for (;;) {
    if (!src_->Next(line)) {
      lastLine_ = {};
      break;
    }
    any = true;
    lastLine_ = line;
    const std::size_t fourth = CharOffset(line, 3);
    const bool nativeLike = line.empty() || line[0] == '*' || line[0] == '%' ||
                            (fourth != std::string_view::npos && line[fourth] == '*') ||
                            native::StartsWithKeyword(line, "DL");
    if (nativeLike) {
      kind = kNativeNetwork;
      if (line[0] == '%') ReportLine(st_, "  " + Decoded(line.substr(1)));
      if (native::VerticesKeywordPosition(line) != std::string_view::npos) {
        headerLine_.assign(line);
        native::VerticesHeader h;
        std::string_view bad;
        headerError_ = native::ParseVerticesHeader(line, h, bad);
        headerBad_ = Shown(bad);
        n_ = h.n;
        m = h.m;
        return headerError_ == LineError::None ? Detected::Native : Detected::BadHeader;
      }
      if (native::StartsWithKeyword(line, "DL")) {
        kind = kUcinetDl;
        return Detected::Foreign;
      }
      // A native-like line ending with the file's extension (a comment or
      // "*Network x.net") does not end the detection: it would end it before
      // the vertex count and the file could not be read at all.
      continue;
    }
    std::string_view text = line;
    if (text[0] == ';') {
      kind = kBallAndStick;
      text.remove_prefix(1);
    } else if (EndsWithNoCase(text, ext)) {
      kind = kMoleculeList;
      return Detected::Foreign;
    } else if (EndsWithNoCase(text, ".MOL") || EndsWithNoCase(text, ".MDL")) {
      kind = kMdlMol;
      return Detected::Foreign;
    } else if (native::StartsWithKeyword(text, "0 HEAD")) {
      kind = kGedcom;
    }
    if (native::VerticesKeywordPosition(text) != std::string_view::npos ||
        native::StartsWithKeyword(text, "0 HEAD") || EndsWithNoCase(text, ext))
      break;
  }
  if (!any) return Detected::Empty;
  return kind == kNativeNetwork ? Detected::NoHeader : Detected::Foreign;
}

void NetworkReader::CountLine() {
  if (++lineCounter_ % kProgressEvery == 0)
    ReportLine(st_, IntToStrWidth(lineCounter_, 15) + " lines read ...  Time spent: " +
                        ElapsedText(startTime_, st_.platform.Now()).substr(0, 50));
}

bool NetworkReader::Abandon() {
  batch_.clear();
  if (net_ != nullptr) {
    for (auto it = st_.Networks.begin(); it != st_.Networks.end(); ++it) {
      if (it->get() == net_) {
        st_.Networks.erase(it);
        break;
      }
    }
    net_ = nullptr;
    st_.CurrentNetwork = previousCurrent_;
    st_.NetworkCounter = previousCounter_;
  }
  if (!playing_) EndCommandNoTime(st_);
  st_.CurrentLine.assign(lastLine_);
  return false;
}

bool NetworkReader::LineFailed(std::initializer_list<std::string> warnings,
                               std::string_view line) {
  lastLine_ = line;
  for (const std::string& w : warnings) st_.platform.ShowWarning(w);
  st_.platform.ShowMessage("Error in line: " + Shown(line));
  return Abandon();
}

void NetworkReader::Flush() {
  net1& net = *net_;
  const std::size_t count = batch_.size();
  // Asks for the newest line at each end of the line kAhead places on; a
  // vertex without lines has none.
  auto prefetch = [&](std::size_t b) {
    const linesp a = net.vl[batch_[b].from], c = net.vl[batch_[b].to];
    if (a != NilLine) __builtin_prefetch(&net.L(a), 1);
    if (c != NilLine) __builtin_prefetch(&net.L(c), 1);
  };
  for (std::size_t b = 0; b < count && b < kAhead; ++b) prefetch(b);
  for (std::size_t b = 0; b < count; ++b) {
    if (b + kAhead < count) prefetch(b + kAhead);
    const Pending& p = batch_[b];
    AddLine(net, p.from, p.to, lineMark_, p.relation, p.value, p.edge, {}, p.node);
  }
  batch_.clear();
}

bool NetworkReader::Read(LineSource& src) {
  src_ = &src;
  utf8_ = src.Utf8();
  const Detected d = Detect();
  st_.CurrentLine.assign(d == Detected::BadHeader ? std::string_view(headerLine_) : lastLine_);
  if (src.Failed()) {
    Fail("Cannot read file " + fileName_);
    return false;
  }
  switch (d) {
    case Detected::Native:
      break;
    case Detected::Foreign:
      Fail("I do not understand that format!");
      return false;
    case Detected::Empty:
      Fail("File " + fileName_ + " is empty!");
      return false;
    case Detected::NoHeader:
      Fail("Line \"*Vertices <n>\" missing in file " + fileName_ + "!");
      return false;
    case Detected::BadHeader:
      st_.platform.ShowWarning(native::What(headerError_, headerBad_));
      st_.platform.ShowMessage("Error in line: " + Shown(headerLine_));
      if (!playing_) EndCommandNoTime(st_);
      return false;
  }

  keepVertexData_ = st_.VertexDataKept;
  readVertexLines_ = keepVertexData_ && st_.options.ReadSaveVertexLabels;
  threshold_ = st_.options.LineReadThreshold;
  lineMark_ = st_.options.EqualLineLabelsCheck ? 1 : -1;

  // The vertex arrays are allocated at once: refuse a count that cannot fit
  // ("*Vertices 2000000000" in a file of fifty bytes) before touching the
  // memory, instead of exhausting it.
  const std::uint64_t perVertex =
      sizeof(linesp) + (keepVertexData_ ? sizeof(datav) : 0);
  const std::uint64_t needed = (static_cast<std::uint64_t>(n_) + 1) * perVertex;
  if (const std::string shortage = MemoryShortage(st_, "The network does not fit in memory", n_, "vertices", needed);
      !shortage.empty()) {
    Fail(shortage);
    return false;
  }

  previousCurrent_ = st_.CurrentNetwork;
  previousCounter_ = st_.NetworkCounter;
  try {
    net_ = st_.NewEmptyNetwork(n_, m);
    batch_.reserve(kBatch);
    if (!ReadLines()) return false;
    Flush();
  } catch (const std::bad_alloc&) {
    st_.platform.ShowWarning("Not enough memory to read the network from file " + fileName_ +
                             "!");
    return Abandon();
  }
  if (src.Failed()) {
    st_.platform.ShowWarning("Cannot read file " + fileName_);
    return Abandon();
  }
  Finish();
  return true;
}

bool NetworkReader::ReadLines() {
  Section section = Section::Vertices;
  std::int32_t relation = 1;
  std::string_view line;
  for (;;) {
    if (!src_->Next(line)) {
      lastLine_ = {};
      endLine_.clear();
      return true;
    }
    lastLine_ = line;
    CountLine();
    if (native::IsNetworkEnd(line)) {
      endLine_.assign(line);
      return true;
    }
    if (line[0] == '*' || line[0] == '%') {
      if (line[0] == '*' && !Header(line, section, relation)) return false;
      continue;
    }
    bool ok = true;
    switch (section) {
      case Section::Vertices:
        if (readVertexLines_) ok = ReadVertexLine(line);
        break;
      case Section::Arcs:
      case Section::Edges:
        ok = ReadArcLine(line, section == Section::Edges, relation);
        break;
      case Section::ArcsList:
      case Section::EdgesList:
        ok = ReadListLine(line, section == Section::EdgesList, relation);
        break;
      case Section::Matrix:
        ok = ReadMatrix(line, relation);
        break;
      case Section::None:
        break;
    }
    if (!ok) return false;
  }
}

bool NetworkReader::Header(std::string_view line, Section& section, std::int32_t& relation) {
  native::SectionHeader h;
  const LineError e = native::ParseSectionHeader(line, h);
  if (h.section == Section::None) return true;  // another "*" line: passed over
  if (e != LineError::None) return LineFailed({native::What(e, Shown(h.number))}, line);
  section = h.section;
  relation = h.relation;
  if (h.hasRelation)
    relationNames_.push_back(native::RelationNameEntry(h.relation, Decoded(h.name)));
  if (h.hasWord) matrixWord_.assign(h.word);
  return true;
}

bool NetworkReader::ReadVertexLine(std::string_view line) {
  native::VertexLine& v = vertex_;
  const LineError e = native::ParseVertexLine(line, n_, v);
  if (e == LineError::VertexNotNumber) {
    // The number formed by the leading digits is tested as well, so that the
    // message names a number that is out of range.
    std::size_t digits = 0;
    while (digits < v.number.size() && v.number[digits] >= '0' && v.number[digits] <= '9')
      ++digits;
    if (v.vertex >= 1 && v.vertex <= n_)
      return LineFailed({native::What(e)}, line);
    const std::string number = digits == 0 ? std::string("0") : Shown(v.number.substr(0, digits));
    return LineFailed({native::What(e), native::What(LineError::VertexOutOfRange, number)}, line);
  }
  if (e == LineError::VertexOutOfRange) return LineFailed({native::What(e, Shown(v.number))}, line);
  if (e == LineError::CoordinateNotNumber && badCoordinates_++ == 0)
    st_.platform.ShowWarning(native::What(e, Shown(v.badCoordinate)) + "\nLine " +
                             std::to_string(src_->LineNumber()) + ": " + Shown(line) +
                             "\nThe coordinates from there on keep their defaults and the rest "
                             "of the line is read as the description.");

  datav& d = net_->vd[static_cast<std::size_t>(v.vertex)];
  if (v.hasLabel) d.id = Decoded(v.label);
  else d.id.assign(v.number);
  d.x = v.x;
  d.y = v.y;
  d.z = v.z;
  d.koord = 0;
  for (double c : v.extra) net_->AddExtraCoordinate(static_cast<int>(v.vertex), c);

  const bool inherited = native::DescriptionIsInherited(v.description);
  if (!inherited) previousDescription_.assign(v.description);
  if (!st_.options.EqualVertexLabelsCheck) {
    d.opis = net_->NewDescriptionCell(previousDescription_);
    return true;
  }
  if (previousCell_ == 0 || net_->descCells[previousCell_] != previousDescription_) {
    auto it = cells_.find(std::string_view(previousDescription_));
    if (it != cells_.end()) {
      previousCell_ = it->second;
    } else {
      previousCell_ = net_->NewDescriptionCell(previousDescription_);
      cells_.emplace(previousDescription_, previousCell_);
    }
  }
  d.opis = previousCell_;
  return true;
}

bool NetworkReader::ReadArcLine(std::string_view line, bool edge, std::int32_t relation) {
  native::ArcLine& a = arc_;
  const LineError e = native::ParseArcLine(line, n_, a);
  if (e == LineError::ValueNotNumber) {
    // The value reads as 1 and the line counts, as a line without a value
    // does: a file with decimal commas or a stray word is then still read,
    // and the user is told at the first such line and by the count in the
    // report which lines these are.
    if (badValues_++ == 0)
      st_.platform.ShowWarning(native::What(e, Shown(a.bad)) + "\nLine " +
                               std::to_string(src_->LineNumber()) + ": " + Shown(line) +
                               "\nSuch values are read as 1.");
  } else if (e != LineError::None) {
    return LineFailed({native::What(e, Shown(a.bad))}, line);
  } else if (a.hasValue && !(std::fabs(a.value) > threshold_)) {
    return true;  // at or below the read threshold: not part of the network
  }
  const std::int32_t rel = a.hasRelation ? a.relation : relation;
  if (a.description.empty() || !keepVertexData_) {
    Add(a.i, a.j, rel, a.value, edge, 0);
  } else {
    Flush();  // the order of additions is the order of the rings
    AddLine(*net_, a.i, a.j, lineMark_, rel, a.value, edge, Decoded(a.description), 0);
  }
  WithinMode(a.i, a.j);
  return true;
}

bool NetworkReader::ReadListLine(std::string_view line, bool edge, std::int32_t relation) {
  native::ListLine& l = list_;
  const LineError e = native::ParseListLine(line, n_, l);
  if (e != LineError::None) return LineFailed({native::What(e, Shown(l.bad))}, line);
  const std::int32_t rel = l.hasRelation ? l.relation : relation;
  for (std::int32_t j : l.js) {
    Add(l.i, j, rel, 1, edge, 0);
    WithinMode(l.i, j);
  }
  return true;
}

bool NetworkReader::ReadMatrix(std::string_view line, std::int32_t relation) {
  const bool twoMode = m > 0;
  native::MatrixRows rows(twoMode ? m : n_, twoMode ? n_ - m : n_);
  kazlinelab node = 0;
  bool nodeMade = false;
  auto entry = [&](std::int64_t row, std::int64_t column, double value) {
    if (!(std::fabs(value) > threshold_)) return;
    if (!nodeMade && keepVertexData_) {
      // One shared description for the lines of this matrix.
      const std::string text = " " + matrixWord_;
      LineDescriptions& list = st_.LineDescriptionList;
      node = lineMark_ > 0 ? list.Find(text) : 0;
      if (node == 0) node = list.Push(text);
      nodeMade = true;
    }
    Add(static_cast<std::int32_t>(row), static_cast<std::int32_t>(twoMode ? m + column : column),
        relation, value, twoMode, node);
  };
  native::MatrixRows::Status status = rows.Feed(line, entry);
  while (status == native::MatrixRows::Status::NeedLine) {
    if (!src_->Next(line)) {
      lastLine_ = {};
      rows.EndOfInput();
      st_.platform.ShowWarning(native::What(rows.error()));
      st_.platform.ShowMessage("The file ends inside the matrix, in row " +
                               std::to_string(rows.row()) + " of " +
                               std::to_string(rows.rows()) + ".");
      return Abandon();
    }
    lastLine_ = line;
    CountLine();
    status = rows.Feed(line, entry);
  }
  if (status == native::MatrixRows::Status::Error)
    return LineFailed({native::What(rows.error(), rows.bad())}, line);
  return true;
}

void NetworkReader::Finish() {
  net1& net = *net_;
  std::string title = std::to_string(net.oznaka_tabele) + ". " + name_;
  if (m > 0 && name_.find("[2-Mode]") == std::string::npos) title += " [2-Mode]";
  title += " (" + std::to_string(n_) + ")";
  net.vsebina = title;
  std::string names;
  for (auto it = relationNames_.rbegin(); it != relationNames_.rend(); ++it) names += *it;
  net.mulnet.insert(0, names);
  if (log_)
    LogLine(st_, "N " + std::to_string(net.oznaka_tabele) + " RDN \"" +
                     LoggedFileName(st_, name_) + "\" (" + std::to_string(n_) + ")");
  ReportLine(st_, IntToStrWidth(lineCounter_, 15) + " lines read.");
  if (badValues_ > 0)
    ReportLine(st_, " " + std::to_string(badValues_) +
                        " line values were not numbers and were read as 1.");
  if (badCoordinates_ > 0)
    ReportLine(st_, " " + std::to_string(badCoordinates_) +
                        " vertex lines had a coordinate that was not a number.");
  if (!playing_) EndCommand(st_);
  if (withinMode_) st_.platform.ShowWarning("There are lines within a mode of 2-mode network.");
  st_.CurrentLine = endLine_;
}

bool ReadFrom(NetworkReader& r, LineSource& src, int& kind, std::int32_t& firstMode) {
  const bool ok = r.Read(src);
  kind = r.kind;
  firstMode = r.m;
  return ok;
}

}  // namespace

std::string NetworkFileName(const std::string& name) {
  const std::size_t s = name.size();
  for (std::size_t back = 2; back <= 4; ++back)
    if (s >= back && name[s - back] == '.') return name;
  return name + ".net";
}

bool ReadNetworkFile(State& st, const std::string& fileName, int& kind, std::int32_t& firstMode) {
  const std::string opened = NetworkFileName(fileName);
  NetworkReader r(st, fileName, opened, true);
  r.Begin();
  kind = kAdjacencyLines;
  firstMode = 0;
  std::error_code ec;
  TextReader in;
  if (std::filesystem::is_directory(opened, ec) || !in.Open(opened)) {
    r.Fail("Cannot open file " + opened);
    return false;
  }
  ReaderSource src(in);
  return ReadFrom(r, src, kind, firstMode);
}

bool ReadNetworkFile(State& st, TextReader& in, const std::string& name, int& kind,
                     std::int32_t& firstMode) {
  NetworkReader r(st, name, name, false);
  r.Begin();
  ReaderSource src(in);
  return ReadFrom(r, src, kind, firstMode);
}

bool ReadNetworkFromMemory(State& st, std::string_view bytes, const std::string& name, int& kind,
                           std::int32_t& firstMode) {
  NetworkReader r(st, name, name, false);
  r.Begin();
  MemorySource src(bytes);
  return ReadFrom(r, src, kind, firstMode);
}

}  // namespace vexal
