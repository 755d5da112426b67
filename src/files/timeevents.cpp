// Time events files (".tim").
#include "files/timeevents.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <new>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/memory.h"
#include "core/sessionlog.h"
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
// position stays before a word that is not a number.
std::optional<double> OptionalReal(std::string_view line, std::size_t& pos) {
  std::size_t p = pos;
  const std::string word = NextWord(line, p);
  double v = 0;
  if (word.empty() || !native::ParseRealNumber(word, v)) return std::nullopt;
  pos = p;
  return v;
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
    if (std::fabs(value) > threshold_) NewLine(from, to, relation, value, edge, label);
  };
  auto decoded = [&](std::string_view s) { return utf8_ ? std::string(s) : DecodeEntities(s); };
  const char a = word[0], b = word[1];
  if (word == "AE" || word == "AA" || word == "AP") {
    const double value = OptionalReal(line, pos).value_or(1.0);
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
    if (!next.empty()) value = OptionalReal(line, pos).value_or(old);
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
  const double value = OptionalReal(line, pos).value_or(net_->L(x).val);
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

// The time events of one element at one time point, in the order of writing.
// A line's event carries what it writes, so that writing the events in time
// order reads them one after the other instead of visiting the store's line
// records at random.
struct TimedEvent {
  std::int64_t t;
  double val;           // of a line
  std::uint32_t index;  // vertex number, or line index in ring order
  std::int32_t tail, head;
  std::uint16_t nnum;
  bool line;
  bool first;  // opening: the first range of the record
  bool closed;  // opening of a range that closes before it opens
  std::int32_t since;  // a line's first opening (how a reading orders the lines)
  bool edge;
  bool text;  // a line label with text before its record
};

// Groups the events by time point, keeping their order within a time point
// (vertices in number order before lines in ring order): a counting sort
// when the time points are few for the events, else a stable sort.
void SortByTime(std::vector<TimedEvent>& events) {
  if (events.empty()) return;
  std::int64_t low = events[0].t, high = events[0].t;
  for (const TimedEvent& e : events) {
    low = std::min(low, e.t);
    high = std::max(high, e.t);
  }
  const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
  if (span > 4 * events.size() + 1024) {
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.t < b.t; });
    return;
  }
  std::vector<std::size_t> start(span + 1, 0);
  for (const TimedEvent& e : events) ++start[static_cast<std::size_t>(e.t - low) + 1];
  for (std::size_t k = 1; k <= span; ++k) start[k] += start[k - 1];
  std::vector<TimedEvent> sorted(events.size());
  for (const TimedEvent& e : events) sorted[start[static_cast<std::size_t>(e.t - low)]++] = e;
  events.swap(sorted);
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
  // Each line in ring order (its index), then the groups: a line alone in
  // its group needs no following.
  void Note(const TimedEvent& e) {
    const bool swap = e.edge && e.tail > e.head;
    keys_.push_back({swap ? e.head : e.tail, swap ? e.tail : e.head, e.nnum, e.edge, e.index});
  }
  void Group() {
    const auto tie = [](const Key& k) { return std::tie(k.edge, k.nnum, k.a, k.b); };
    std::sort(keys_.begin(), keys_.end(), [&](const Key& x, const Key& y) { return tie(x) < tie(y); });
    group_.assign(keys_.size(), kAlone);
    age_.assign(keys_.size(), 0);
    for (std::size_t k = 0, end = 0; k < keys_.size(); k = end) {
      for (end = k + 1; end < keys_.size() && tie(keys_[end]) == tie(keys_[k]); ++end) {}
      if (end - k == 1) continue;
      const auto g = static_cast<std::uint32_t>(groups_.size());
      groups_.push_back({keys_[k].a, keys_[k].b, {}, {}});
      for (std::size_t q = k; q < end; ++q) group_[keys_[q].index] = g;
    }
    std::vector<Key>().swap(keys_);
  }
  // A line's adding event (then hidden at once when `closed`), showing and
  // hiding events, in the order written.
  void Add(const TimedEvent& e) {
    const std::uint32_t g = group_[e.index];
    if (g == kAlone) return;
    age_[e.index] = next_++;
    groups_[g].shown.insert(age_[e.index]);
    if (e.closed) Move(e, groups_[g].shown, groups_[g].hidden);
  }
  void Show(const TimedEvent& e) {
    if (const std::uint32_t g = group_[e.index]; g != kAlone) Move(e, groups_[g].hidden, groups_[g].shown);
  }
  void Hide(const TimedEvent& e) {
    if (const std::uint32_t g = group_[e.index]; g != kAlone) Move(e, groups_[g].shown, groups_[g].hidden);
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
  struct Key {
    std::int32_t a, b;  // an edge's smaller end first
    std::uint16_t nnum;
    bool edge;
    std::uint32_t index;
  };
  struct Lines {
    std::int32_t a, b;
    std::set<std::uint32_t> shown, hidden;  // ages
  };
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
  std::vector<Key> keys_;
  std::vector<std::uint32_t> group_, age_;
  std::vector<Lines> groups_;
  std::uint32_t next_ = 0;
  std::uint32_t failed_ = kAlone;
};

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

bool WriteTimeEventsFile(State& st, const std::string& fileName) {
  const net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  std::string name = fileName;
  if (name.size() < 4 || name[name.size() - 4] != '.') name += ".tim";
  TextWriter file;
  const bool utf8 = st.options.SaveUnicode;
  if (!file.Create(name, utf8)) {
    st.platform.ShowWarning(file.FailureMessage());
    return false;
  }
  BeginCommand(st, "Saving time network ---    " + name);

  // Every opening and closing, grouped by time point: vertices in number
  // order before lines in ring order, as one pass over the time points
  // would find them, in one pass over the elements.
  std::vector<TimedEvent> opening, closing;
  opening.reserve(static_cast<std::size_t>(net->dimen) + net->LineCount());
  closing.reserve(opening.capacity());
  RangeList list, kept;
  auto collect = [&](std::string_view record, TimedEvent e) {
    list.clear();
    ParseRangeList(TimeRecord(record), list);
    // The ranges as events read in time order give them back: in time
    // order, overlapping ones joined, empty ones (closed before they opened:
    // added and removed at one time point, or a file whose time went back)
    // left out. Written as they stand, a reading would act on events in
    // another order and make other records, and the file written from them
    // would differ.
    std::stable_sort(list.begin(), list.end(),
                     [](const RangeNode& a, const RangeNode& b) { return a.low < b.low; });
    kept.clear();
    for (const RangeNode& r : list) {
      if (r.high < r.low) continue;
      if (!kept.empty() && r.low <= kept.back().high)
        kept.back().high = std::max(kept.back().high, r.high);
      else
        kept.push_back(r);
    }
    // An element whose ranges are all empty is added and removed at once,
    // which reads back as the same empty range.
    if (kept.empty() && !list.empty()) {
      e.t = e.since = list.front().low;
      e.first = e.closed = true;
      opening.push_back(e);
      return;
    }
    if (!kept.empty()) e.since = kept.front().low;
    for (std::size_t k = 0; k < kept.size(); ++k) {
      e.t = kept[k].low;
      e.first = k == 0;
      opening.push_back(e);
      if (kept[k].high != kRangeOpenEnd) {
        e.t = kept[k].high;
        e.first = false;
        closing.push_back(e);
      }
    }
  };
  if (net->HasVertexData())
    for (int v = 1; v <= net->dimen; ++v) {
      TimedEvent e{};
      e.index = static_cast<std::uint32_t>(v);
      collect(net->VertexDescription(v), e);
    }
  std::vector<linesp> lineOf;
  lineOf.reserve(net->LineCount());
  ParallelLines parallel;
  ForEachLine(*net, [&](linesp x) {
    const std::string_view label =
        net->LineOpis(x) != 0 ? std::string_view(net->LineLabel(x)) : std::string_view();
    const lines& r = net->L(x);
    TimedEvent e{};
    e.val = r.val;
    e.index = static_cast<std::uint32_t>(lineOf.size());
    LineTailHead(r, e.tail, e.head);
    e.nnum = r.nnum;
    e.line = true;
    e.edge = r.edge();
    e.text = !BeforeRecord(label).empty();
    parallel.Note(e);
    collect(label, e);
    lineOf.push_back(x);
  });
  parallel.Group();
  // A reading adds the lines in the order of their first openings, and its
  // ring order is that of the events written again: within a time point,
  // lines in that order (ring order among lines first opened at one time),
  // so that the file written from what was read is the same.
  const auto bySince = [](const TimedEvent& a, const TimedEvent& b) { return a.since < b.since; };
  for (std::vector<TimedEvent>* events : {&opening, &closing}) {
    const auto lines = std::find_if(events->begin(), events->end(),
                                    [](const TimedEvent& e) { return e.line; });
    if (!std::is_sorted(lines, events->end(), bySince)) std::stable_sort(lines, events->end(), bySince);
  }
  SortByTime(opening);
  SortByTime(closing);

  int negativeX = 0;  // the first vertex whose x the file cannot hold
  native::LineTexts texts(utf8);
  {
    OutputBuffer out(file);
    out.Line(native::VerticesHeaderLine(net->dimen, 0));
    out.Line("*Events");
    auto relationAndEnds = [&](const TimedEvent& r) {
      if (r.nnum == 1) {
        out.Char(' ');
      } else {
        out.Char(':');
        out.Int(r.nnum, 0);
        out.Char(' ');
      }
      out.Int(r.tail, 0);
      out.Char(' ');
      out.Int(r.head, 0);
    };
    // The text before the record, after a blank (the reader takes the rest
    // of the line after the last number, and a word joined to it would be
    // lost); labels entity-encoded in 8-bit files.
    auto textBefore = [&](std::string_view text, bool encode) {
      const std::string_view before = BeforeRecord(text);
      if (before.empty()) return;
      // A text read after a tab keeps it as its separator.
      if (before[0] != ' ' && before[0] != '\t') out.Char(' ');
      out.Text(encode ? texts.Encoded(before) : texts.Verbatim(before));
    };
    auto hide = [&](const TimedEvent& e) {
      if (!e.line) {
        out.Text("HV ");
        out.Int(e.index, 0);
      } else {
        out.Text(e.edge ? "HE" : "HA");
        relationAndEnds(e);
      }
      out.LineEnd();
    };
    std::size_t o = 0, c = 0;
    while (o < opening.size() || c < closing.size()) {
      std::int64_t t = std::numeric_limits<std::int64_t>::max();
      if (o < opening.size()) t = opening[o].t;
      if (c < closing.size()) t = std::min(t, closing[c].t);
      if (o < opening.size() && opening[o].t == t) {
        out.Text("TI ");
        out.Int(t, 0);
        out.LineEnd();
        for (; o < opening.size() && opening[o].t == t; ++o) {
          const TimedEvent& e = opening[o];
          if (!e.line) {
            out.Text(e.first ? "AV " : "SV ");
            out.Int(e.index, 0);
            if (e.first) {
              const datav& d = net->vd[e.index];
              out.Char(' ');
              out.Text(texts.QuotedLabel(d.id));
              out.Char(' ');
              // The reader takes coordinates only when a digit follows the
              // label: a negative x would come back as description text,
              // and the file written from that would differ. It is written
              // as 0, and the user is told.
              const bool readable = d.x >= 0 && !std::signbit(d.x);
              if (!readable && d.x < 0 && negativeX == 0) negativeX = static_cast<int>(e.index);
              out.RealField(10, 4, readable ? d.x : 0.0);
              out.RealField(10, 4, d.y);
              out.RealField(10, 4, d.z);
              textBefore(net->VertexDescription(static_cast<int>(e.index)), false);
            }
            out.LineEnd();
            if (e.closed) hide(e);
            continue;
          }
          if (e.first) {
            out.Text(e.edge ? "AE" : "AA");
            parallel.Add(e);
          } else {
            out.Text(e.edge ? "SE" : "SA");
            parallel.Show(e);
          }
          relationAndEnds(e);
          if (e.first) {
            out.Char(' ');
            // A small value keeps its digits: written as 0 its line would not be read.
            if (const std::string tiny = TinyRealText(e.val, 4); !tiny.empty()) out.Text(tiny);
            else out.Real(0, 4, e.val);
            if (e.text) textBefore(net->LineLabel(lineOf[e.index]), true);
          }
          out.LineEnd();
          if (e.closed) hide(e);
        }
      }
      if (c < closing.size() && closing[c].t == t) {
        out.Text("TE ");
        out.Int(t, 0);
        out.LineEnd();
        for (; c < closing.size() && closing[c].t == t; ++c) {
          hide(closing[c]);
          if (closing[c].line) parallel.Hide(closing[c]);
        }
      }
    }
  }
  if (!file.Close()) {
    st.platform.ShowWarning(file.FailureMessage());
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
  LogLine(st, "N " + std::to_string(net->oznaka_tabele) + " WTIM \"" + name + "\" (" +
                  std::to_string(net->dimen) + ")");
  EndCommand(st);
  return true;
}

}  // namespace vexal
