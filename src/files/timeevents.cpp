// Time events files (".tim").
#include "files/timeevents.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/fileroom.h"
#include "core/memory.h"
#include "core/parallel.h"
#include "core/safesave.h"
#include "core/sessionlog.h"
#include "core/snapshot.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "files/native_format.h"
#include "files/netread_impl.h"
#include "files/outbuffer.h"

namespace vexal {

namespace {

using netread::LineSource;

constexpr std::int64_t kProgressEvery = 3000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The last of the marks ",", "-", "[" (and "]" when `withEnd`) in a record;
// 0 when the text has none.
char LastMark(std::string_view text, bool withEnd) {
  for (std::size_t k = text.size(); k > 0; --k) {
    const char c = text[k - 1];
    if (c == ',' || c == '-' || c == '[' || (withEnd && c == ']')) return c;
  }
  return 0;
}

// The part of a description or label before its time record.
std::string_view BeforeRecord(std::string_view text) {
  // The last " [" ends at the last "[" when a blank precedes that one (the
  // usual record), found by one scan from the end.
  const std::size_t last = text.find_last_of('[');
  if (last != std::string_view::npos && last > 0 && text[last - 1] == ' ') return text.substr(0, last - 1);
  std::size_t at = text.rfind(" [");
  if (at == std::string_view::npos) at = text.find('[');
  return at == std::string_view::npos ? text : text.substr(0, at);
}

// The time record of a description or label: what follows the text before
// it, so that a "[" of the text itself is not read as the record.
std::string_view TimeRecord(std::string_view text) {
  return text.substr(BeforeRecord(text).size());
}

// An added vertex's label: a word that ends at a blank or a tab, like the
// operands before it, or text quoted by its first character (which keeps
// its inner blanks and tabs).
std::string_view VertexLabel(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  const bool word = pos < line.size() && ((line[pos] >= '0' && line[pos] <= '9') ||
                                          ((line[pos] | 0x20) >= 'a' && (line[pos] | 0x20) <= 'z'));
  if (!word) return FieldView(line, pos, {});
  const std::size_t start = pos;
  while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
  return line.substr(start, pos - start);
}

// A whole number operand (blank- or tab-delimited); false when there is none.
bool Whole(std::string_view line, std::size_t& pos, std::int64_t& value) {
  const std::string word = NextWord(line, pos);
  std::string_view w = word;
  bool negative = false;
  if (!w.empty() && (w[0] == '-' || w[0] == '+')) {
    negative = w[0] == '-';
    w.remove_prefix(1);
  }
  if (!native::ParseWholeNumber(w, value)) return false;
  if (negative) value = -value;
  return true;
}

// A real operand when the next word is a number (it is then taken); the
// position stays before a word that is not a number. Coordinates are finite
// numbers; a line value may also be an infinity or NaN as the writer gives
// them (`value`), which would otherwise be read as a word of the label.
std::optional<double> OptionalReal(std::string_view line, std::size_t& pos, bool value = false) {
  std::size_t p = pos;
  const std::string word = NextWord(line, p);
  double v = 0;
  if (word.empty() || !(value ? ParseHeldReal(word, v) : native::ParseRealNumber(word, v)))
    return std::nullopt;
  pos = p;
  return v;
}

std::optional<double> OptionalValue(std::string_view line, std::size_t& pos) {
  return OptionalReal(line, pos, true);
}

// The label of a line event: the rest of the line (its leading blank kept),
// nothing when it is blank.
std::string_view RestOfLine(std::string_view line, std::size_t pos) {
  if (pos >= line.size()) return {};
  const std::string_view rest = line.substr(pos);
  return netread::Trimmed(rest).empty() ? std::string_view() : rest;
}

class TimeEventsReader {
 public:
  TimeEventsReader(State& st, std::string name, std::string opened, bool log)
      : st_(st), name_(std::move(name)), opened_(std::move(opened)), log_(log) {}

  void Begin() {
    BeginCommand(st_, "Reading time events network");
    start_ = st_.platform.Now();
  }
  void Fail(const std::string& warning) {
    st_.platform.ShowWarning(warning);
    EndCommandNoTime(st_);
  }
  bool Read(LineSource& src);

 private:
  struct Pending {
    std::int32_t from, to, relation;
    bool edge;
    double value;
  };

  bool FirstPass(LineSource& src);
  void Event(std::string_view line);
  void VertexEvent(const std::string& word, std::string_view line, std::size_t pos);
  void LineEvent(const std::string& word, std::int32_t relation, std::string_view line,
                 std::size_t pos);
  void Finish();
  bool Abandon();

  // Vertices: file number -> vertex now standing for it.
  bool FileVertex(std::int64_t v) {
    if (v >= 1 && v <= n_) return true;
    ++outside_;
    return false;
  }
  std::string& Description(std::int32_t v) { return net_->descCells[net_->vd[static_cast<std::size_t>(v)].opis]; }
  void ReadVertexData(std::int32_t v, std::string_view line, std::size_t pos, double defaultZ);

  // Lines: the record of line x is either "simple" (opened once at open_[x],
  // no label, nothing more) or a text of its own.
  linesp NewLine(std::int32_t from, std::int32_t to, std::int32_t relation, double value,
                 bool edge, std::string_view label);
  void Flush();
  std::string& Text(linesp x);
  bool Ended(linesp x) const {
    return text_[x] != 0 && texts_[text_[x]].back() == ']';
  }
  char LineMark(linesp x) const { return text_[x] == 0 ? '[' : LastMark(texts_[text_[x]], true); }
  std::string OldLabel(linesp x) const {
    return text_[x] == 0 ? std::string() : std::string(BeforeRecord(texts_[text_[x]]));
  }
  void CloseLine(linesp x) {
    const char c = LineMark(x);
    if (c == '[' || c == ',') Text(x) += "-" + std::to_string(Closing());
  }
  void EndLine(linesp x) {
    CloseLine(x);
    if (!Ended(x)) Text(x) += "]";
  }
  void ReopenLine(linesp x) {
    if (LineMark(x) == '-') Text(x) += "," + std::to_string(Opening());
  }
  // The live line of the kind and relation joining the current vertices of
  // a and b (for an arc: from a to b); nil when none. Of several such lines
  // (lines in parallel) the oldest is taken, the oldest that is shown
  // (`shown` 1) or hidden (`shown` 0) when there is one, so that hiding or
  // showing a line is not spent on a parallel line that already is so;
  // `shown` -1 takes the oldest. Both vertex rings hold the lines in the
  // order they were added, so an event names the same line whichever way it
  // gives the ends of an edge, and the arcs i to j whether seen from i or j;
  // the writer, which adds lines in the order of their first openings,
  // relies on this.
  linesp Live(std::int32_t a, std::int32_t b, bool edge, std::int32_t relation, int shown = -1);

  std::int64_t Opening() const { return m_ + o_; }
  std::int64_t Closing() const { return m_ + o_ - 1; }

  State& st_;
  std::string name_, opened_;
  bool log_;
  bool utf8_ = false;
  double start_ = 0;
  std::int64_t lines_ = 0;
  std::int64_t outside_ = 0;

  std::int32_t n_ = 0;
  std::int32_t copies_ = 0;  // CV lines
  std::int32_t nextCopy_ = 0;
  std::vector<std::int32_t> map_;
  std::vector<std::uint8_t> added_;  // vertex has a record (added by AV or a copy)
  std::int64_t m_ = 1, o_ = 0;
  double threshold_ = 0;

  net1* net_ = nullptr;
  net1* previous_ = nullptr;
  std::int32_t previousCounter_ = 0;
  std::vector<std::int32_t> open_;    // per line slot
  std::vector<std::uint32_t> text_;   // per line slot: 0 simple, else index into texts_
  std::vector<std::string> texts_{std::string()};
  std::vector<Pending> pending_;
  linesp nextSlot_ = 1;
};

bool TimeEventsReader::FirstPass(LineSource& src) {
  std::string_view line;
  bool vertices = false;
  std::int64_t copies = 0;
  while (src.Next(line)) {
    if (line.size() >= 9 && native::StartsWithKeyword(line, "*Vertices")) {
      std::size_t pos = 9;
      std::int64_t n = 0;
      const std::string token = NextToken(line, pos);
      if (!native::ParseWholeNumber(token, n)) n = 0;
      if (n < 0 || n > 2147483647) n = 0;
      n_ = static_cast<std::int32_t>(n);
      vertices = true;
      copies = 0;
    } else if (line.size() >= 2 && netread::Upper(line[0]) == 'C' && netread::Upper(line[1]) == 'V') {
      ++copies;
    }
  }
  if (src.Failed()) {
    Fail("Cannot read file " + opened_);
    return false;
  }
  if (!vertices) {
    Fail("Line \"*Vertices <n>\" missing in file " + opened_ + "!");
    return false;
  }
  if (static_cast<std::int64_t>(n_) + copies > 2147483647) {
    Fail("Too many vertices in file " + opened_ + "!");
    return false;
  }
  copies_ = static_cast<std::int32_t>(copies);
  const std::uint64_t total = static_cast<std::uint64_t>(n_) + static_cast<std::uint64_t>(copies_);
  const std::string shortage = MemoryShortage(st_, "The network does not fit in memory", total, "vertices",
                                              (total + 1) * (sizeof(linesp) + sizeof(datav) + 8));
  if (!shortage.empty()) Fail(shortage);
  return shortage.empty();
}

bool TimeEventsReader::Read(LineSource& src) {
  utf8_ = src.Utf8();
  if (!FirstPass(src)) return false;
  if (!src.Rewind()) {
    Fail("Cannot read file " + opened_);
    return false;
  }
  threshold_ = st_.options.LineReadThreshold;
  previous_ = st_.CurrentNetwork;
  previousCounter_ = st_.NetworkCounter;
  try {
    net_ = st_.NewEmptyNetwork(n_ + copies_, 0);
    map_.resize(static_cast<std::size_t>(n_) + 1);
    for (std::int32_t v = 0; v <= n_; ++v) map_[static_cast<std::size_t>(v)] = v;
    added_.assign(static_cast<std::size_t>(n_) + copies_ + 1, 0);
    nextCopy_ = n_;
    open_.push_back(0);
    text_.push_back(0);
    std::string_view line;
    while (src.Next(line)) {
      if (++lines_ % kProgressEvery == 0)
        ReportLine(st_, "    " + IntToStrWidth(lines_, 10) + " lines read ...  Time spent:  " +
                            ElapsedText(start_, st_.platform.Now()));
      Event(line);
    }
    Flush();
    if (src.Failed()) {
      st_.platform.ShowWarning("Cannot read file " + opened_);
      return Abandon();
    }
    Finish();
  } catch (const std::bad_alloc&) {
    st_.platform.ShowWarning("Not enough memory to read the network from file " + opened_ + "!");
    return Abandon();
  }
  return true;
}

bool TimeEventsReader::Abandon() {
  if (net_ != nullptr) {
    st_.Networks.pop_back();
    st_.CurrentNetwork = previous_;
    st_.NetworkCounter = previousCounter_;
    net_ = nullptr;
  }
  EndCommandNoTime(st_);
  return false;
}

void TimeEventsReader::Event(std::string_view line) {
  if (line.size() < 2) return;
  std::string word{netread::Upper(line[0]), netread::Upper(line[1])};
  std::size_t pos = 2;
  std::int32_t relation = 1;
  if (line.size() > 2 && line[2] == ':') {
    pos = 3;
    std::size_t e = pos;
    while (e < line.size() && IsDigit(line[e])) ++e;
    std::int64_t r = 0;
    if (!native::ParseWholeNumber(line.substr(pos, e - pos), r) || r < 1 ||
        r > native::kMaxRelation)
      return;
    relation = static_cast<std::int32_t>(r);
    pos = e;
  } else if (line.size() > 2 && line[2] != ' ' && line[2] != '\t') {
    return;  // a longer word ("*Events", comments)
  }
  if (word == "TI" || word == "TE") {
    std::int64_t t = 0;
    // Time points are written into the records and read from them as whole
    // numbers of the range lists, where a sign or a number beyond their
    // range (its last value meaning "*") would not be read back as written:
    // such a time is a malformed line.
    if (!Whole(line, pos, t) || t < 0 || t > kRangeOpenEnd - 2) return;
    m_ = t;
    o_ = word == "TE" ? 1 : 0;
    return;
  }
  if (word == "AV" || word == "HV" || word == "DV" || word == "SV" || word == "CV") {
    VertexEvent(word, line, pos);
    return;
  }
  static constexpr std::string_view kLineWords[] = {"AE", "AA", "AP", "HE", "HA", "DE", "DA",
                                                    "SE", "SA", "CE", "CA", "CT", "CD", "DP",
                                                    "PE", "EP"};
  if (std::find(std::begin(kLineWords), std::end(kLineWords), word) != std::end(kLineWords))
    LineEvent(word, relation, line, pos);
}

void TimeEventsReader::ReadVertexData(std::int32_t v, std::string_view line, std::size_t pos,
                                      double defaultZ) {
  datav& d = net_->vd[static_cast<std::size_t>(v)];
  // Coordinates only when the text after the label begins with a digit, and
  // only words that are numbers: text beginning with a digit ("3rd floor")
  // or with a sign ("-0.5 0.5 desc") stays in the description. Tabs may
  // separate them here.
  std::size_t first = pos;
  while (first < line.size() && (line[first] == ' ' || line[first] == '\t')) ++first;
  if (first < line.size() && line[first] >= '0' && line[first] <= '9') {
    if (const std::optional<double> x = OptionalReal(line, pos)) {
      d.x = *x;
      const std::optional<double> y = OptionalReal(line, pos);
      if (y) d.y = *y;
      const std::optional<double> z = y ? OptionalReal(line, pos) : std::nullopt;
      d.z = z ? *z : defaultZ;
      d.koord = 0;
    }
  }
  std::string description(pos < line.size() ? line.substr(pos) : std::string_view());
  description += " [" + std::to_string(Opening());
  d.opis = net_->NewDescriptionCell(std::move(description));
  added_[static_cast<std::size_t>(v)] = 1;
}

void TimeEventsReader::VertexEvent(const std::string& word, std::string_view line,
                                   std::size_t pos) {
  std::int64_t file = 0;
  if (!Whole(line, pos, file)) return;
  if (!FileVertex(file)) return;
  if (word == "AV") {
    // The vertex as written, not through the map.
    const std::int32_t v = static_cast<std::int32_t>(file);
    datav& d = net_->vd[static_cast<std::size_t>(v)];
    const std::string_view label = VertexLabel(line, pos);
    d.id = utf8_ ? std::string(label) : DecodeEntities(label);
    ReadVertexData(v, line, pos, 0.5);
    return;
  }
  const std::int32_t v = map_[static_cast<std::size_t>(file)];
  if (!added_[static_cast<std::size_t>(v)]) return;  // no record to change yet
  std::string& text = Description(v);
  const char mark = LastMark(text, false);
  const bool ended = !text.empty() && text.back() == ']';
  if (ended) return;
  if (word == "HV") {
    if (mark != '-') text += "-" + std::to_string(Closing());
  } else if (word == "DV") {
    if (mark != '-') text += "-" + std::to_string(Closing());
    text += "]";
  } else if (word == "SV") {
    if (mark == '-') text += "," + std::to_string(Opening());
  } else if (word == "CV") {
    Flush();
    const std::int32_t k = ++nextCopy_;
    if (k > net_->dimen) return;
    datav& from = net_->vd[static_cast<std::size_t>(v)];
    datav& copy = net_->vd[static_cast<std::size_t>(k)];
    copy.id = net_->vd[static_cast<std::size_t>(file)].id;
    copy.x = from.x;
    copy.y = from.y;
    copy.z = from.z;
    copy.koord = 0;
    ReadVertexData(k, line, pos, from.z);
    std::string& old = Description(v);
    if (LastMark(old, false) != '-') old += "-" + std::to_string(Closing());
    // The open lines of the vertex move to the copy; hidden ones end.
    std::vector<linesp> at;
    ForEachLineAtVertex(*net_, v, ModeAll, [&](linesp x) { at.push_back(x); });
    for (linesp x : at) {
      if (Ended(x)) continue;
      if (LineMark(x) == '-') {
        Text(x) += "]";
        continue;
      }
      EndLine(x);
      const lines r = net_->L(x);
      int tail, head;
      LineTailHead(r, tail, head);
      const std::int32_t a = tail == v ? k : tail, b = head == v ? k : head;
      NewLine(a, b, r.nnum, r.val, r.edge(), OldLabel(x));
      Flush();
    }
    map_[static_cast<std::size_t>(file)] = k;
  }
}

linesp TimeEventsReader::NewLine(std::int32_t from, std::int32_t to, std::int32_t relation,
                                 double value, bool edge, std::string_view label) {
  const linesp x = nextSlot_++;
  open_.push_back(static_cast<std::int32_t>(Opening()));
  if (label.empty()) {
    text_.push_back(0);
  } else {
    text_.push_back(static_cast<std::uint32_t>(texts_.size()));
    std::string text(label);
    text += " [" + std::to_string(Opening());
    texts_.push_back(std::move(text));
  }
  pending_.push_back({from, to, relation, edge, value});
  if (pending_.size() == 256) Flush();
  return x;
}

void TimeEventsReader::Flush() {
  for (const Pending& p : pending_)
    AddLine(*net_, p.from, p.to, 1, p.relation, p.value, p.edge, {}, 0);
  pending_.clear();
}

std::string& TimeEventsReader::Text(linesp x) {
  if (text_[x] == 0) {
    text_[x] = static_cast<std::uint32_t>(texts_.size());
    texts_.push_back(" [" + std::to_string(open_[x]));
  }
  return texts_[text_[x]];
}

linesp TimeEventsReader::Live(std::int32_t a, std::int32_t b, bool edge, std::int32_t relation,
                              int shown) {
  Flush();
  // The ring of a starts at its newest line, whose successor is the oldest.
  const linesp newest = net_->vl[static_cast<std::size_t>(a)];
  if (newest == NilLine) return NilLine;
  linesp x = newest, first = NilLine;
  do {
    x = Successor(*net_, x, a);
    const lines& r = net_->L(x);
    if (r.edge() == edge && r.nnum == relation && !Ended(x)) {
      int tail, head;
      LineTailHead(r, tail, head);
      const bool joins = edge ? ((tail == a && head == b) || (tail == b && head == a))
                              : (tail == a && head == b);
      if (joins) {
        if (shown < 0 || (LineMark(x) != '-') == (shown == 1)) return x;
        if (first == NilLine) first = x;
      }
    }
  } while (x != newest);
  return first;
}

void TimeEventsReader::LineEvent(const std::string& word, std::int32_t relation,
                                 std::string_view line, std::size_t pos) {
  std::int64_t fi = 0, fj = 0;
  if (!Whole(line, pos, fi) || !Whole(line, pos, fj)) return;
  if (!FileVertex(fi) || !FileVertex(fj)) return;
  const std::int32_t i = map_[static_cast<std::size_t>(fi)];
  const std::int32_t j = map_[static_cast<std::size_t>(fj)];
  auto add = [&](std::int32_t from, std::int32_t to, double value, bool edge,
                 std::string_view label) {
    // A value NaN has no magnitude at or below the threshold: its line is kept.
    if (!(std::fabs(value) <= threshold_)) NewLine(from, to, relation, value, edge, label);
  };
  auto decoded = [&](std::string_view s) { return utf8_ ? std::string(s) : DecodeEntities(s); };
  const char a = word[0], b = word[1];
  if (word == "AE" || word == "AA" || word == "AP") {
    const double value = OptionalValue(line, pos).value_or(1.0);
    const std::string label = decoded(RestOfLine(line, pos));
    if (word == "AP") {
      add(i, j, value, false, label);
      add(j, i, value, false, label);
    } else {
      add(i, j, value, word == "AE", label);
    }
    return;
  }
  if (a == 'H' || a == 'D' || a == 'S') {
    if (word == "DP") {
      const linesp x = Live(i, j, false, relation), y = Live(j, i, false, relation);
      if (x == NilLine || y == NilLine) return;
      EndLine(x);
      EndLine(y);
      return;
    }
    const linesp x = Live(i, j, b == 'E', relation, a == 'H' ? 1 : a == 'S' ? 0 : -1);
    if (x == NilLine) return;
    if (a == 'H') CloseLine(x);
    else if (a == 'D') EndLine(x);
    else ReopenLine(x);
    return;
  }
  if (word == "CE" || word == "CA") {
    const linesp x = Live(i, j, word == "CE", relation);
    if (x == NilLine) return;
    const double old = net_->L(x).val;
    double value = 1;
    std::size_t p = pos;
    const std::string next = NextWord(line, p);
    if (!next.empty()) value = OptionalValue(line, pos).value_or(old);
    EndLine(x);
    add(i, j, value, word == "CE", decoded(RestOfLine(line, pos)));
    return;
  }
  if (word == "CT") {
    bool edge = true;
    linesp x = Live(i, j, true, relation);
    if (x == NilLine) {
      edge = false;
      x = Live(i, j, false, relation);
    }
    if (x == NilLine) return;
    const double value = net_->L(x).val;
    const std::string label = OldLabel(x);
    EndLine(x);
    const bool iFirst = fi <= fj;
    NewLine(iFirst ? i : j, iFirst ? j : i, relation, value, !edge, label);
    return;
  }
  if (word == "CD") {
    const linesp x = Live(i, j, false, relation);
    if (x == NilLine) return;
    const double value = net_->L(x).val;
    const std::string label = OldLabel(x);
    EndLine(x);
    NewLine(j, i, relation, value, false, label);
    return;
  }
  // PE and EP: a pair of arcs becomes an edge, or an edge a pair of arcs.
  std::string rest;
  const bool pairToEdge = word == "PE";
  const linesp x = pairToEdge ? Live(i, j, false, relation) : Live(i, j, true, relation);
  const linesp y = pairToEdge ? Live(j, i, false, relation) : NilLine;
  if (x == NilLine || (pairToEdge && y == NilLine)) return;
  const double value = OptionalValue(line, pos).value_or(net_->L(x).val);
  const std::string_view tail = RestOfLine(line, pos);
  const std::string label = tail.size() > 2 ? decoded(tail) : OldLabel(x);
  EndLine(x);
  if (pairToEdge) {
    EndLine(y);
    add(i, j, value, true, label);
  } else {
    add(i, j, value, false, label);
    add(j, i, value, false, label);
  }
}

void TimeEventsReader::Finish() {
  net1& net = *net_;
  // Vertices: an open record is open to the end; a vertex without a record
  // (never added) keeps its description as it is.
  for (std::int32_t v = 1; v <= net.dimen; ++v) {
    if (!added_[static_cast<std::size_t>(v)]) continue;
    std::string& text = Description(v);
    if (!text.empty() && text.back() == ']') continue;
    if (LastMark(text, false) != '-') text += "-*";
    text += "]";
  }
  // Lines: the final records, equal ones sharing a description when the
  // option says so.
  const bool share = st_.options.EqualLineLabelsCheck;
  LineDescriptions& list = st_.LineDescriptionList;
  auto node = [&](const std::string& text) -> kazlinelab {
    const kazlinelab k = share ? list.Find(text) : 0;
    return k != 0 ? k : list.Push(text);
  };
  std::unordered_map<std::int32_t, kazlinelab> simple;
  for (linesp x = 1; x < nextSlot_; ++x) {
    if (text_[x] == 0) {
      auto it = simple.find(open_[x]);
      if (it == simple.end() || !share) {
        const kazlinelab k = node(" [" + std::to_string(open_[x]) + "-*]");
        it = simple.insert_or_assign(open_[x], k).first;
      }
      net.pool.set_opis(x, it->second);
      continue;
    }
    std::string& text = texts_[text_[x]];
    const char mark = LastMark(text, true);
    if (mark == '[' || mark == ',') text += "-*]";
    else if (mark == '-') text += "]";
    net.pool.set_opis(x, node(text));
    std::string().swap(text);
  }
  net.vsebina = std::to_string(net.oznaka_tabele) + ". " + name_ + " (" +
                std::to_string(net.dimen) + ")";
  if (log_)
    LogLine(st_, "N " + std::to_string(net.oznaka_tabele) + " RDTIM \"" +
                     LoggedFileName(st_, name_) + "\" (" + std::to_string(net.dimen) + ")");
  ReportLine(st_, "Finished reading input file.  Time spent:  " +
                      ElapsedText(start_, st_.platform.Now()));
  ReportLine(st_, std::to_string(lines_) + " lines read.");
  if (outside_ > 0)
    ReportLine(st_, " " + std::to_string(outside_) + " events named a vertex outside 1.." +
                        std::to_string(n_) + " and were skipped.");
  EndCommand(st_);
}

// ---- Writing ----
//
// The writer collects every opening and closing of a vertex or line as an
// event, groups the events by time point and writes them. Networks of
// millions of lines are written by several threads at each stage: the lines
// in runs of slots, each run collecting its own events; the grouping as a
// counting sort, each run placing its own events; the text in pieces of the
// file formatted side by side and written in order. Every stage keeps the
// order one thread would give, so the file is the same however many threads
// wrote it.

// The time events of one element at one time point, in the order of writing.
// A line's event carries what it writes, so that writing the events in time
// order reads them one after the other instead of visiting the store's line
// records at random.
struct TimedEvent {
  std::int32_t t;
  std::int32_t since;  // a line's first opening (how a reading orders the lines)
  double val;          // of a line
  std::uint32_t index;  // vertex number, or the line's slot
  std::int32_t tail, head;
  std::uint16_t nnum;
  // Flags in one byte, so that an event takes 32 bytes: the events are
  // written, sorted and read several times over.
  bool line : 1;
  bool first : 1;   // opening: the first range of the record
  bool closed : 1;  // opening of a range that closes before it opens
  bool edge : 1;
  bool text : 1;  // a line label with text before its record
};
static_assert(sizeof(TimedEvent) == 32);

// Events in huge pages, not zeroed first: each is written before it is read.
using EventList = std::vector<TimedEvent, UninitializedAllocator<TimedEvent>>;

// Memory for `count` elements of T from AllocateSnapshot (huge pages for a
// large block, not zeroed), freed with the block.
template <class T>
class SnapshotBlock {
 public:
  explicit SnapshotBlock(std::size_t count)
      : data_(static_cast<T*>(AllocateSnapshot(std::max<std::size_t>(count, 1) * sizeof(T)))),
        bytes_(std::max<std::size_t>(count, 1) * sizeof(T)) {}
  ~SnapshotBlock() { FreeSnapshot(data_, bytes_); }
  SnapshotBlock(const SnapshotBlock&) = delete;
  SnapshotBlock& operator=(const SnapshotBlock&) = delete;
  T* data() const { return data_; }

 private:
  T* data_;
  std::size_t bytes_;
};

// The events one thread collected from a run of elements, in order: those
// in the run's own stretch of a block shared by all runs, which has room
// for one event per element (what most records give), then any further
// ones (records of several ranges) in pieces of a fixed size, which stay
// where they are as more come. One block spares the page faults of a list
// per run.
struct EventRun {
  static constexpr std::size_t kPiece = std::size_t{1} << 16;
  TimedEvent* room = nullptr;
  std::size_t capacity = 0, used = 0, further = 0;
  std::vector<EventList> more;
  void push_back(const TimedEvent& e) {
    if (used < capacity) {
      room[used++] = e;
      return;
    }
    if (more.empty() || more.back().size() == kPiece) more.emplace_back().reserve(kPiece);
    more.back().push_back(e);
    ++further;
  }
  std::size_t size() const { return used + further; }
  template <class F>
  void ForEach(F&& f) const {
    for (std::size_t k = 0; k < used; ++k) f(room[k]);
    for (const EventList& piece : more)
      for (const TimedEvent& e : piece) f(e);
  }
};

// The openings and closings of one element's record.
class EventCollector {
 public:
  void Collect(std::string_view record, TimedEvent e, EventRun& opening, EventRun& closing) {
    // The usual record of one range, as the lists below take it.
    if (RangeNode range; ParseSingleRange(record, range)) {
      e.t = e.since = range.low;
      e.first = true;
      e.closed = range.high < range.low;
      opening.push_back(e);
      if (!e.closed && range.high != kRangeOpenEnd) {
        e.t = range.high;
        e.first = false;
        closing.push_back(e);
      }
      return;
    }
    list_.clear();
    ParseRangeList(record, list_);
    // The ranges as events read in time order give them back: in time
    // order, overlapping ones joined, empty ones (closed before they opened:
    // added and removed at one time point, or a file whose time went back)
    // left out. Written as they stand, a reading would act on events in
    // another order and make other records, and the file written from them
    // would differ.
    const auto byLow = [](const RangeNode& a, const RangeNode& b) { return a.low < b.low; };
    if (!std::is_sorted(list_.begin(), list_.end(), byLow)) std::stable_sort(list_.begin(), list_.end(), byLow);
    kept_.clear();
    for (const RangeNode& r : list_) {
      if (r.high < r.low) continue;
      if (!kept_.empty() && r.low <= kept_.back().high)
        kept_.back().high = std::max(kept_.back().high, r.high);
      else
        kept_.push_back(r);
    }
    // An element whose ranges are all empty is added and removed at once,
    // which reads back as the same empty range.
    if (kept_.empty() && !list_.empty()) {
      e.t = e.since = list_.front().low;
      e.first = e.closed = true;
      opening.push_back(e);
      return;
    }
    if (!kept_.empty()) e.since = kept_.front().low;
    for (std::size_t k = 0; k < kept_.size(); ++k) {
      e.t = kept_[k].low;
      e.first = k == 0;
      opening.push_back(e);
      if (kept_[k].high != kRangeOpenEnd) {
        e.t = kept_[k].high;
        e.first = false;
        closing.push_back(e);
      }
    }
  }

 private:
  RangeList list_, kept_;
};

// A list of events in a block held elsewhere.
struct EventSpan {
  const TimedEvent* data = nullptr;
  std::size_t size = 0;
  const TimedEvent& operator[](std::size_t k) const { return data[k]; }
};

// Places the events of the runs, in the runs' order, at `to` (room for all
// of them) by key(e), keeping their order among equal keys, and returns in
// `starts` (when given) the place of the first event of each key and, last,
// the end. A counting sort when the keys (low .. high) are few for the
// events, each run placing its own events on a thread (several runs
// together when a count per run and key would take too much room); else a
// stable sort.
template <class Key>
void PlaceByKey(const std::vector<EventRun>& runs, Key key, std::int64_t low, std::int64_t high,
                int threads, TimedEvent* to, std::vector<std::size_t>* starts) {
  std::size_t total = 0;
  for (const EventRun& run : runs) total += run.size();
  if (starts != nullptr) starts->clear();
  if (total == 0) {
    if (starts != nullptr) starts->push_back(0);
    return;
  }
  const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
  if (span > 4 * total + 1024) {
    TimedEvent* end = to;
    for (const EventRun& run : runs) run.ForEach([&](const TimedEvent& e) { *end++ = e; });
    std::stable_sort(to, end, [&](const TimedEvent& a, const TimedEvent& b) { return key(a) < key(b); });
    if (starts != nullptr) {
      for (std::size_t k = 0; k < total; ++k)
        if (k == 0 || key(to[k]) != key(to[k - 1])) starts->push_back(k);
      starts->push_back(total);
    }
    return;
  }
  const auto width = static_cast<std::size_t>(span);
  const std::size_t sources = width * runs.size() <= 4 * total + 1024 ? runs.size() : 1;
  // place[s * width + k]: where source s puts its next event of key low + k.
  std::vector<std::size_t> place(sources * width, 0);
  auto eachOf = [&](std::size_t source, auto&& f) {
    for (std::size_t r = source * runs.size() / sources; r < (source + 1) * runs.size() / sources; ++r)
      runs[r].ForEach(f);
  };
  ForSources(threads, 0, static_cast<int>(sources) - 1, [&](int, int s) {
    std::size_t* at = place.data() + static_cast<std::size_t>(s) * width;
    eachOf(static_cast<std::size_t>(s), [&](const TimedEvent& e) { ++at[key(e) - low]; });
  });
  std::size_t next = 0;
  for (std::size_t k = 0; k < width; ++k) {
    const std::size_t first = next;
    for (std::size_t s = 0; s < sources; ++s) {
      const std::size_t events = place[s * width + k];
      place[s * width + k] = next;
      next += events;
    }
    if (starts != nullptr && next > first) starts->push_back(first);
  }
  if (starts != nullptr) starts->push_back(total);
  ForSources(threads, 0, static_cast<int>(sources) - 1, [&](int, int s) {
    std::size_t* at = place.data() + static_cast<std::size_t>(s) * width;
    eachOf(static_cast<std::size_t>(s), [&](const TimedEvent& e) { to[at[key(e) - low]++] = e; });
  });
}

// Within each time point of events grouped by time, the lines (after the
// vertices) in the order of their first openings, ring order among lines
// first opened at one time: the order a reading adds them in. Most time
// points already have it (their lines all open there for the first time).
void OrderLinesBySince(TimedEvent* events, const std::vector<std::size_t>& starts, int threads) {
  const auto bySince = [](const TimedEvent& a, const TimedEvent& b) { return a.since < b.since; };
  ForBlocks(threads, 0, starts.size() - 1, [&](int, std::size_t from, std::size_t to) {
    for (std::size_t g = from; g < to; ++g) {
      TimedEvent* const end = events + starts[g + 1];
      TimedEvent* const lines =
          std::find_if(events + starts[g], end, [](const TimedEvent& e) { return e.line; });
      if (!std::is_sorted(lines, end, bySince)) std::stable_sort(lines, end, bySince);
    }
  });
}

// Follows the line events as a reading of the written file takes them, for
// lines in parallel (of one kind and relation, joining the same vertices, an
// arc from the same tail to the same head): a hiding event acts on the
// oldest of them that is shown, a showing event on the oldest that is
// hidden, the age of a line being the order of its adding event. Those
// events are the same text for each line of a group, so when the records of
// a group hide or show another line than the reading would take, the file
// cannot hold them; the first such group is kept to be named.
class ParallelLines {
 public:
  // The groups of the network's lines in parallel (read from the store, so
  // that it can be done beside the collecting of events), by their first
  // end (a counting sort) and then each vertex's few lines by the rest of
  // their key: one pass over the lines where a sort of all of them would
  // pass over them some twenty times. A line alone in its group needs no
  // following.
  void Group(const net1& net) {
    const linesp slots = net.pool.top();
    // An edge's smaller end first.
    auto ends = [](const lines& l, int& a, int& b) {
      LineTailHead(l, a, b);
      if (l.edge() && a > b) std::swap(a, b);
    };
    std::vector<std::uint32_t> start(static_cast<std::size_t>(std::max(net.dimen, 0)) + 2, 0);
    std::size_t total = 0;
    for (linesp x = 1; x < slots; ++x) {
      const lines& l = net.L(x);
      if (!LinePool::Live(l)) continue;
      int a, b;
      ends(l, a, b);
      ++start[static_cast<std::size_t>(a) + 1];
      ++total;
    }
    for (std::size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
    KeyList byEnd(total);
    {
      std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
      for (linesp x = 1; x < slots; ++x) {
        const lines& l = net.L(x);
        if (!LinePool::Live(l)) continue;
        int a, b;
        ends(l, a, b);
        byEnd[fill[static_cast<std::size_t>(a)]++] = {b, l.nnum, l.edge(), x};
      }
    }
    const auto tie = [](const Key& k) { return std::tie(k.edge, k.nnum, k.b); };
    const auto before = [&](const Key& x, const Key& y) { return tie(x) < tie(y); };
    for (std::size_t v = 0; v + 1 < start.size(); ++v) {
      const auto first = byEnd.begin() + start[v], last = byEnd.begin() + start[v + 1];
      if (last - first < 2) continue;
      std::sort(first, last, before);
      for (auto k = first, end = first; k != last; k = end) {
        for (end = k + 1; end != last && tie(*end) == tie(*k); ++end) {}
        if (end - k == 1) continue;
        if (groups_.empty()) {
          parallel_.assign(slots / 64 + 1, 0);
          group_.assign(slots, kAlone);
          age_.assign(slots, 0);
        }
        const auto g = static_cast<std::uint32_t>(groups_.size());
        groups_.push_back({static_cast<std::int32_t>(v), k->b, {}, {}});
        for (auto q = k; q != end; ++q) {
          group_[q->slot] = g;
          parallel_[q->slot / 64] |= std::uint64_t{1} << (q->slot % 64);
        }
      }
    }
  }
  // Whether any line has lines in parallel.
  bool Any() const { return !groups_.empty(); }
  // A line's adding event (then hidden at once when `closed`), showing and
  // hiding events, in the order written.
  void Add(const TimedEvent& e) {
    if (!Parallel(e)) return;
    const std::uint32_t g = group_[e.index];
    age_[e.index] = next_++;
    groups_[g].shown.insert(age_[e.index]);
    if (e.closed) Move(e, groups_[g].shown, groups_[g].hidden);
  }
  void Show(const TimedEvent& e) {
    if (Parallel(e)) Move(e, groups_[group_[e.index]].hidden, groups_[group_[e.index]].shown);
  }
  void Hide(const TimedEvent& e) {
    if (Parallel(e)) Move(e, groups_[group_[e.index]].shown, groups_[group_[e.index]].hidden);
  }
  // The ends of the first group the file cannot hold; false when none.
  bool Failed(std::int32_t& a, std::int32_t& b) const {
    if (failed_ == kAlone) return false;
    a = groups_[failed_].a;
    b = groups_[failed_].b;
    return true;
  }

 private:
  static constexpr std::uint32_t kAlone = 0xffffffffu;
  // A line by the rest of its key, filed under its first end.
  struct Key {
    std::int32_t b;
    std::uint16_t nnum;
    bool edge;
    linesp slot;
  };
  using KeyList = std::vector<Key, UninitializedAllocator<Key>>;
  struct Lines {
    std::int32_t a, b;
    std::set<std::uint32_t> shown, hidden;  // ages
  };
  // Whether the event's line has lines in parallel: a bit per slot, which
  // stays in the cache where the events visit the lines at random.
  bool Parallel(const TimedEvent& e) const {
    return e.line && !groups_.empty() && (parallel_[e.index / 64] >> (e.index % 64) & 1) != 0;
  }
  // The reading acts on the oldest line of `from`: it must be the line of
  // the event. Once a group fails, what a reading makes differs anyway.
  void Move(const TimedEvent& e, std::set<std::uint32_t>& from, std::set<std::uint32_t>& to) {
    if (failed_ != kAlone) return;
    const std::uint32_t age = age_[e.index];
    if (from.empty() || *from.begin() != age) {
      failed_ = group_[e.index];
      return;
    }
    from.erase(from.begin());
    to.insert(age);
  }
  std::vector<std::uint64_t> parallel_;
  std::vector<std::uint32_t> group_, age_;  // per slot, made with the first group
  std::vector<Lines> groups_;
  std::uint32_t next_ = 0;
  std::uint32_t failed_ = kAlone;
};

// A time point of the file: its openings and closings in the grouped
// events, each written after a "TI" or "TE" line when there are any.
struct TimePoint {
  std::int64_t t;
  std::size_t open, openEnd, close, closeEnd;
  std::size_t Items() const {
    return (openEnd > open ? openEnd - open + 1 : 0) + (closeEnd > close ? closeEnd - close + 1 : 0);
  }
};

// Writes items of the file (a time point's "TI" or "TE" line, or one event
// with the hiding line that follows an element closed at once) as text.
class EventText {
 public:
  EventText(const net1& net, EventSpan opening, EventSpan closing)
      : net_(net), opening_(opening), closing_(closing) {}
  // Items from..to - 1 of the points, counted from item `first` of point
  // `p`; sets `negativeX` to the first vertex written whose x the file
  // cannot hold (when there is one and it is still 0).
  void Write(const std::vector<TimePoint>& points, std::size_t p, std::size_t item, std::size_t count,
             OutputBuffer& out, native::LineTexts& texts, int& negativeX) const {
    LineValue value;
    for (; count > 0; ++p, item = 0) {
      const TimePoint& point = points[p];
      const std::size_t opens = point.openEnd > point.open ? point.openEnd - point.open + 1 : 0;
      for (const std::size_t items = point.Items(); item < items && count > 0; ++item, --count) {
        if (item < opens) {
          if (item == 0) Heading(out, "TI ", point.t);
          else Opening(out, opening_[point.open + item - 1], value, texts, negativeX);
        } else if (item == opens) {
          Heading(out, "TE ", point.t);
        } else {
          Hide(out, closing_[point.close + item - opens - 1]);
        }
      }
    }
  }

 private:
  // The text of the last line value written: lines often share their value.
  struct LineValue {
    std::uint64_t bits = 0;
    bool known = false;
    std::string text;
    const std::string& Of(double x) {
      std::uint64_t b;
      std::memcpy(&b, &x, sizeof b);
      if (known && b == bits) return text;
      // A small value keeps its digits: written as 0 its line would not be read.
      text = TinyRealText(x, 4);
      if (text.empty()) {
        char buf[64];
        const char* end = FormatReal(buf, 0, 4, x);
        text = end != nullptr ? std::string(buf, static_cast<std::size_t>(end - buf)) : RealToStr(0, 4, x);
      }
      bits = b;
      known = true;
      return text;
    }
  };
  static void Heading(OutputBuffer& out, const char* word, std::int64_t t) {
    out.Text(word);
    out.Int(t, 0);
    out.LineEnd();
  }
  // A line's keyword, relation and ends, and its value when it has one
  // of a usual length, formatted in place: the file has millions of them.
  static void LineEvent(OutputBuffer& out, const char* keyword, const TimedEvent& e, const std::string* value) {
    const bool inPlace = value == nullptr || value->size() <= 64;
    char* p = out.Room(inPlace && value != nullptr ? 128 : 48);
    *p++ = keyword[0];
    *p++ = keyword[1];
    if (e.nnum == 1) {
      *p++ = ' ';
    } else {
      *p++ = ':';
      p = std::to_chars(p, p + 8, e.nnum).ptr;
      *p++ = ' ';
    }
    p = std::to_chars(p, p + 12, e.tail).ptr;
    *p++ = ' ';
    p = std::to_chars(p, p + 12, e.head).ptr;
    if (value != nullptr && inPlace) {
      *p++ = ' ';
      std::memcpy(p, value->data(), value->size());
      p += value->size();
    }
    out.Done(p);
    if (!inPlace) {
      out.Char(' ');
      out.Text(*value);
    }
  }
  // The text before the record, after a blank (the reader takes the rest
  // of the line after the last number, and a word joined to it would be
  // lost); labels entity-encoded in 8-bit files.
  static void TextBefore(OutputBuffer& out, std::string_view text, bool encode, native::LineTexts& texts) {
    const std::string_view before = BeforeRecord(text);
    if (before.empty()) return;
    // A text read after a tab keeps it as its separator.
    if (before[0] != ' ' && before[0] != '\t') out.Char(' ');
    out.Text(encode ? texts.Encoded(before) : texts.Verbatim(before));
  }
  static void Hide(OutputBuffer& out, const TimedEvent& e) {
    if (!e.line) {
      out.Text("HV ");
      out.Int(e.index, 0);
    } else {
      LineEvent(out, e.edge ? "HE" : "HA", e, nullptr);
    }
    out.LineEnd();
  }
  void Opening(OutputBuffer& out, const TimedEvent& e, LineValue& value, native::LineTexts& texts,
               int& negativeX) const {
    if (!e.line) {
      out.Text(e.first ? "AV " : "SV ");
      out.Int(e.index, 0);
      if (e.first) {
        const datav& d = net_.vd[e.index];
        out.Char(' ');
        out.Text(texts.QuotedLabel(d.id));
        out.Char(' ');
        // The reader takes coordinates only when a digit follows the
        // label: a negative x would come back as description text, and the
        // file written from that would differ. It is written as 0, and the
        // user is told.
        const bool readable = d.x >= 0 && !std::signbit(d.x);
        if (!readable && d.x < 0 && negativeX == 0) negativeX = static_cast<int>(e.index);
        out.RealField(10, 4, readable ? d.x : 0.0);
        out.RealField(10, 4, d.y);
        out.RealField(10, 4, d.z);
        TextBefore(out, net_.VertexDescription(static_cast<int>(e.index)), false, texts);
      }
    } else {
      LineEvent(out, e.first ? (e.edge ? "AE" : "AA") : (e.edge ? "SE" : "SA"), e,
                e.first ? &value.Of(e.val) : nullptr);
      if (e.first && e.text) TextBefore(out, net_.LineLabel(e.index), true, texts);
    }
    out.LineEnd();
    if (e.closed) Hide(out, e);
  }

  const net1& net_;
  EventSpan opening_, closing_;
};

// Every opening and closing of the network's elements, grouped by time
// point: vertices in number order before lines in ring order, as one pass
// over the time points would find them.
struct GroupedEvents {
  std::vector<std::unique_ptr<SnapshotBlock<TimedEvent>>> blocks;  // where the lists lie
  EventSpan opening, closing;
  std::vector<std::size_t> openStarts, closeStarts;  // as PlaceByKey gives them
  TimedEvent* NewBlock(std::size_t count) {
    blocks.push_back(std::make_unique<SnapshotBlock<TimedEvent>>(count));
    return blocks.back()->data();
  }
};

// Runs over `count` events from `data`, about one per thread.
std::vector<EventRun> RunsOf(TimedEvent* data, std::size_t count, int threads) {
  std::vector<EventRun> runs(static_cast<std::size_t>(threads));
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::size_t from = count * r / runs.size(), to = count * (r + 1) / runs.size();
    runs[r].room = data + from;
    runs[r].capacity = runs[r].used = to - from;
  }
  return runs;
}

// Collects and groups the events on `threads` threads: the vertices, then
// the lines in as many runs of slots.
void CollectEvents(const net1& net, int threads, GroupedEvents& events) {
  const linesp slots = net.pool.top();
  const std::size_t vertices = net.HasVertexData() ? static_cast<std::size_t>(net.dimen) : 0;
  const auto lineRuns = static_cast<std::size_t>(threads);
  // Run 0 holds the vertices, run r >= 1 the lines of the slots
  // firstSlot(r) .. firstSlot(r + 1) - 1.
  auto firstSlot = [&](std::size_t r) {
    return static_cast<linesp>(1 + std::uint64_t{slots - 1} * (r - 1) / lineRuns);
  };
  const std::size_t room = vertices + slots;
  TimedEvent* const openRoom = events.NewBlock(room);
  TimedEvent* const closeRoom = events.NewBlock(room);
  std::vector<EventRun> openRuns(lineRuns + 1), closeRuns(lineRuns + 1);
  for (std::size_t r = 0; r <= lineRuns; ++r) {
    const std::size_t at = r == 0 ? 0 : vertices + firstSlot(r) - 1;
    openRuns[r].room = openRoom + at;
    closeRuns[r].room = closeRoom + at;
    openRuns[r].capacity = closeRuns[r].capacity = r == 0 ? vertices : firstSlot(r + 1) - firstSlot(r);
  }
  EventCollector vertexCollector;
  for (std::size_t v = 1; v <= vertices; ++v) {
    TimedEvent e{};
    e.index = static_cast<std::uint32_t>(v);
    vertexCollector.Collect(TimeRecord(net.VertexDescription(static_cast<int>(v))), e, openRuns[0],
                            closeRuns[0]);
  }
  ForSources(threads, 1, static_cast<int>(lineRuns), [&](int, int run) {
    const auto r = static_cast<std::size_t>(run);
    EventCollector collector;
    for (linesp x = firstSlot(r); x < firstSlot(r + 1); ++x) {
      const lines& l = net.L(x);
      if (!LinePool::Live(l)) continue;
      const std::string_view label =
          net.LineOpis(x) != 0 ? std::string_view(net.LineLabel(x)) : std::string_view();
      TimedEvent e{};
      e.index = x;
      LineTailHead(l, e.tail, e.head);
      e.val = l.val;
      e.nnum = l.nnum;
      e.line = true;
      e.edge = l.edge();
      const std::size_t before = BeforeRecord(label).size();
      e.text = before != 0;
      collector.Collect(label.substr(before), e, openRuns[r], closeRuns[r]);
    }
  });
  // The ranges of the times and of the lines' first openings.
  std::size_t opens = 0, closes = 0;
  std::int64_t low = std::numeric_limits<std::int32_t>::max(), high = std::numeric_limits<std::int32_t>::min();
  std::int64_t sinceLow = low, sinceHigh = high;
  for (const EventRun& run : openRuns) {
    run.ForEach([&](const TimedEvent& e) {
      low = std::min<std::int64_t>(low, e.t);
      high = std::max<std::int64_t>(high, e.t);
    });
    opens += run.size();
  }
  for (const EventRun& run : closeRuns) {
    run.ForEach([&](const TimedEvent& e) {
      low = std::min<std::int64_t>(low, e.t);
      high = std::max<std::int64_t>(high, e.t);
      if (!e.line) return;
      sinceLow = std::min<std::int64_t>(sinceLow, e.since);
      sinceHigh = std::max<std::int64_t>(sinceHigh, e.since);
    });
    closes += run.size();
  }
  const auto byTime = [](const TimedEvent& e) { return std::int64_t{e.t}; };
  // A reading adds the lines in the order of their first openings, and its
  // ring order is that of the events written again: within a time point,
  // lines in that order (ring order among lines first opened at one time),
  // so that the file written from what was read is the same. The openings
  // mostly have it when grouped by time (a line's first opening is at its
  // first opening); the closings are placed by first opening (vertices
  // before lines) and then by time. Each list goes to a block free by then.
  TimedEvent* const opening = events.NewBlock(opens);
  PlaceByKey(openRuns, byTime, low, high, threads, opening, &events.openStarts);
  OrderLinesBySince(opening, events.openStarts, threads);
  events.opening = {opening, opens};
  TimedEvent* const bySince = closes <= room ? openRoom : events.NewBlock(closes);
  PlaceByKey(
      closeRuns, [&](const TimedEvent& e) { return e.line ? std::int64_t{e.since} - sinceLow + 1 : 0; }, 0,
      std::max<std::int64_t>(sinceHigh - sinceLow + 1, 0), threads, bySince, nullptr);
  TimedEvent* const closing = closes <= room ? closeRoom : events.NewBlock(closes);
  PlaceByKey(RunsOf(bySince, closes, threads), byTime, low, high, threads, closing, &events.closeStarts);
  events.closing = {closing, closes};
}

// The time points of the grouped events in order, each with its openings
// and closings.
std::vector<TimePoint> TimePoints(const GroupedEvents& events) {
  const std::vector<std::size_t>&os = events.openStarts, &cs = events.closeStarts;
  std::vector<TimePoint> points;
  for (std::size_t o = 0, c = 0; o + 1 < os.size() || c + 1 < cs.size();) {
    std::int64_t t = std::numeric_limits<std::int64_t>::max();
    if (o + 1 < os.size()) t = events.opening[os[o]].t;
    if (c + 1 < cs.size()) t = std::min(t, std::int64_t{events.closing[cs[c]].t});
    TimePoint point{t, 0, 0, 0, 0};
    if (o + 1 < os.size() && events.opening[os[o]].t == t) {
      point.open = os[o];
      point.openEnd = os[++o];
    }
    if (c + 1 < cs.size() && events.closing[cs[c]].t == t) {
      point.close = cs[c];
      point.closeEnd = cs[++c];
    }
    points.push_back(point);
  }
  return points;
}

// Writes the items of the time points in pieces of some thousands, a round
// of pieces formatted side by side on `threads` threads and then written
// in order; returns the first vertex written whose x the file cannot hold
// (0 when none). `texts` counts the texts whose line breaks were written as
// blanks.
int WriteTimePoints(TextWriter& file, const EventText& text, const std::vector<TimePoint>& points,
                    int threads, native::LineTexts& texts) {
  std::vector<std::size_t> before(points.size() + 1, 0);  // items before each time point
  for (std::size_t p = 0; p < points.size(); ++p) before[p + 1] = before[p] + points[p].Items();
  const std::size_t items = before.back();
  // Some pieces per thread, of at most some tens of thousands of items.
  const std::size_t pieceItems = std::clamp<std::size_t>(items / (4 * static_cast<std::size_t>(threads)), 256, 32768);
  const std::size_t pieces = (items + pieceItems - 1) / pieceItems;
  struct Piece {
    std::string text;
    int negativeX = 0;
  };
  std::vector<Piece> round(static_cast<std::size_t>(threads));
  // Each place of a round encodes its texts with its own buffers and counts.
  std::vector<native::LineTexts> placeTexts(static_cast<std::size_t>(threads), texts);
  int negativeX = 0;
  for (std::size_t first = 0; first < pieces; first += round.size()) {
    const std::size_t count = std::min(round.size(), pieces - first);
    ForSources(threads, 0, static_cast<int>(count) - 1, [&](int, int k) {
      Piece& piece = round[static_cast<std::size_t>(k)];
      piece.text.clear();
      piece.negativeX = 0;
      const std::size_t from = (first + static_cast<std::size_t>(k)) * pieceItems;
      const auto p = static_cast<std::size_t>(std::upper_bound(before.begin(), before.end(), from) - before.begin()) - 1;
      OutputBuffer out(piece.text, std::size_t{1} << 16);
      text.Write(points, p, from - before[p], std::min(pieceItems, items - from), out,
                 placeTexts[static_cast<std::size_t>(k)], piece.negativeX);
    });
    for (std::size_t k = 0; k < count; ++k) {
      file.WriteOutputText(round[k].text);
      if (negativeX == 0) negativeX = round[k].negativeX;
    }
  }
  for (const native::LineTexts& place : placeTexts) texts.Add(place);
  return negativeX;
}

// About the bytes of the items of the time points, as the file writes
// them: the text of pieces of items at places spread over them, made as
// the file's, and the rest in their proportion, with an eighth more for
// the pieces not seen.
FileNeed EstimatedEventBytes(const EventText& text, const std::vector<TimePoint>& points,
                             native::LineTexts texts) {
  std::vector<std::size_t> before(points.size() + 1, 0);
  for (std::size_t p = 0; p < points.size(); ++p) before[p + 1] = before[p] + points[p].Items();
  const std::size_t items = before.back();
  constexpr std::size_t kPlaces = 64, kPieceItems = 256;
  FileNeed need{items, "events", 0, 0};
  std::string piece;
  std::uint64_t seen = 0, bytes = 0;
  const std::size_t places = items <= kPlaces * kPieceItems ? 1 : kPlaces;
  const std::size_t pieceItems = places == 1 ? items : kPieceItems;
  for (std::size_t k = 0; k < places && items > 0; ++k) {
    const std::size_t from = places == 1 ? 0 : k * (items - pieceItems) / (places - 1);
    const auto p = static_cast<std::size_t>(std::upper_bound(before.begin(), before.end(), from) - before.begin()) - 1;
    piece.clear();
    int negativeX = 0;
    {
      OutputBuffer out(piece, std::size_t{1} << 16);
      text.Write(points, p, from - before[p], pieceItems, out, texts, negativeX);
    }
    seen += pieceItems;
    bytes += piece.size();
  }
  need.bytes = seen == items ? bytes : bytes * items / seen + bytes * items / seen / 8;
  return need;
}

}  // namespace

std::string TimeEventsFileName(const std::string& name) {
  return netread::WithDefaultExtension(name, ".tim");
}

bool ReadTimeEventsFile(State& st, const std::string& fileName) {
  const std::string opened = TimeEventsFileName(fileName);
  TimeEventsReader r(st, fileName, opened, true);
  r.Begin();
  TextReader in;
  if (!netread::OpenForReading(in, opened)) {
    r.Fail("Cannot open file " + opened);
    return false;
  }
  netread::ReaderSource src(in, opened);
  return r.Read(src);
}

bool ReadTimeEventsFromMemory(State& st, std::string_view bytes, const std::string& name) {
  TimeEventsReader r(st, name, name, false);
  r.Begin();
  netread::MemorySource src(bytes);
  return r.Read(src);
}

bool OpenTimeEventsDialog(State& st) {
  FileRequest request;
  request.filter = "Vexal time events (*.tim)|*.tim";
  request.initialDir = st.Net_Dir;
  const std::optional<FileAnswer> answer = st.platform.OpenFile(request);
  if (!answer || answer->files.empty()) return false;
  const std::string file = answer->files.front();
  const bool read = ReadTimeEventsFile(st, file);
  if (read) {
    Selector& sel = st.selectors.Relations;
    sel.Add(st.CurrentNetwork->vsebina);
    sel.Select(static_cast<int>(sel.items.size()) - 1);
  }
  st.Net_Dir = std::filesystem::path(file).parent_path().string();
  return read;
}

bool CheckTimeRecords(State& st) {
  const net1* net = st.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) return false;
  auto valid = [](const std::string& text) {
    return text.find('[') != std::string::npos && text.find(']') != std::string::npos;
  };
  for (int v = 1; v <= net->dimen; ++v) {
    if (!valid(net->VertexDescription(v))) {
      st.platform.ShowWarning("Vertex " + std::to_string(v) + " does not have valid time record!");
      return false;
    }
  }
  bool ok = true;
  ForEachLine(*net, [&](linesp x) {
    if (!ok || (net->LineOpis(x) != 0 && valid(net->LineLabel(x)))) return;
    const lines& r = net->L(x);
    st.platform.ShowWarning("Line connecting vertices " + std::to_string(r.i()) + " and " +
                            std::to_string(r.j()) + " does not have valid time record!");
    ok = false;
  });
  return ok;
}

std::vector<RangeList> ParseVertexTimeLists(const net1& net) {
  std::vector<RangeList> lists(static_cast<std::size_t>(net.dimen) + 1);
  if (!net.HasVertexData()) return lists;
  for (int v = 1; v <= net.dimen; ++v) ParseRangeList(TimeRecord(net.VertexDescription(v)), lists[v]);
  return lists;
}

std::vector<RangeList> ParseLineTimeLists(const net1& net) {
  std::vector<RangeList> lists;
  lists.reserve(net.LineCount());
  ForEachLine(net, [&](linesp x) {
    lists.emplace_back();
    if (net.LineOpis(x) != 0) ParseRangeList(TimeRecord(net.LineLabel(x)), lists.back());
  });
  return lists;
}

int FindRangeStartingAt(const RangeList& list, std::int64_t t) {
  for (std::size_t k = 0; k < list.size(); ++k)
    if (list[k].low == t) return static_cast<int>(k);
  return -1;
}

int FindRangeEndingAt(const RangeList& list, std::int64_t t) {
  for (std::size_t k = 0; k < list.size(); ++k)
    if (list[k].high == t) return static_cast<int>(k);
  return -1;
}

std::int64_t LastTimePoint(const std::vector<RangeList>& lists, std::int64_t start) {
  std::int64_t last = start;
  for (const RangeList& list : lists)
    for (const RangeNode& r : list) {
      last = std::max<std::int64_t>(last, r.low);
      if (r.high != kRangeOpenEnd) last = std::max<std::int64_t>(last, r.high);
    }
  return last;
}

bool RangesMeet(const RangeList& list, std::int64_t first, std::int64_t last) {
  // A range whose end comes before its start ([2-1]: added and removed at
  // the same time point) holds no time point and so meets nothing.
  for (const RangeNode& r : list)
    if (r.low <= r.high && r.low <= last && r.high >= first) return true;
  return false;
}

bool WriteTimeEventsFile(State& st, const std::string& fileName, int threads) {
  const net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  std::string name = fileName;
  if (name.size() < 4 || name[name.size() - 4] != '.') name += ".tim";
  const bool utf8 = st.options.SaveUnicode;
  BeginCommand(st, "Saving time network ---    " + name);

  // A network of millions of elements is written by several threads; below
  // that, starting and waiting for them costs about what they save.
  threads = ThreadCountFor(threads, static_cast<double>(net->dimen) + static_cast<double>(net->LineCount()));
  // Lines in parallel are found beside the collecting of events.
  ParallelLines parallel;
  std::optional<TaskAside> grouping;
  if (ThreadCount(0) > 1 && net->LineCount() >= 100000) grouping.emplace([&] { parallel.Group(*net); });
  else parallel.Group(*net);
  GroupedEvents events;
  CollectEvents(*net, threads, events);
  if (grouping) grouping->Wait();
  const std::vector<TimePoint> points = TimePoints(events);
  // Hiding and showing lines in parallel, followed in the order written.
  if (parallel.Any())
    for (const TimePoint& point : points) {
      for (std::size_t k = point.open; k < point.openEnd; ++k) {
        if (events.opening[k].first) parallel.Add(events.opening[k]);
        else parallel.Show(events.opening[k]);
      }
      for (std::size_t k = point.close; k < point.closeEnd; ++k) parallel.Hide(events.closing[k]);
    }
  // The file is refused at once, before it is made, when it would not fit
  // where it goes.
  const EventText text(*net, events.opening, events.closing);
  const std::string head = native::VerticesHeaderLine(net->dimen, 0) + std::string(kLineEnd) + "*Events" +
                           std::string(kLineEnd);
  FileNeed need = EstimatedEventBytes(text, points, native::LineTexts(utf8));
  need.bytes += head.size() + (utf8 ? 3 : 0);
  need.memoryBytes = static_cast<std::uint64_t>(threads) * (std::uint64_t{4} << 20);
  SaveLimit limit;
  TextWriter file;
  if (!RoomForFile(st, name, need, limit)) {
    EndCommandNoTime(st);
    return false;
  }
  if (!file.Create(name, utf8)) {
    WarnWriteFailure(st, file.FailureMessage());
    EndCommandNoTime(st);
    return false;
  }
  file.Limit(limit);
  file.WriteOutputText(head);
  native::LineTexts texts(utf8);
  const int negativeX = WriteTimePoints(file, text, points, threads, texts);
  if (!file.Close()) {
    WarnWriteFailure(st, file.FailureMessage());
    EndCommandNoTime(st);
    return false;
  }
  for (const std::string& line : texts.ReportLines()) ReportLine(st, line);
  if (negativeX != 0)
    st.platform.ShowWarning("Vertex " + std::to_string(negativeX) +
                            " has a negative x coordinate, which a time events file cannot hold: "
                            "written as 0.");
  if (std::int32_t a = 0, b = 0; parallel.Failed(a, b))
    st.platform.ShowWarning("Parallel lines connecting vertices " + std::to_string(a) + " and " +
                            std::to_string(b) +
                            " are hidden and shown in an order that a time events file cannot "
                            "hold: they read back with other time records.");
  LogLine(st, "N " + std::to_string(net->oznaka_tabele) + " WTIM \"" + LoggedQuotedText(name) + "\" (" +
                  std::to_string(net->dimen) + ")");
  EndCommand(st);
  return true;
}

}  // namespace vexal
