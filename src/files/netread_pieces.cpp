// Reading the lines of a native network in pieces, on several threads.
#include "files/netread_pieces.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include <pthread.h>
#include <sys/stat.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "core/stop.h"
#include "core/bracket.h"
#include "core/memory.h"
#include "core/parallel.h"
#include "core/state.h"
#include "core/text.h"
#include "files/netread_impl.h"

namespace vexal::netread {

using native::LineError;
using native::Section;

void PieceResult::Clear() {
  linesRead = 0;
  ended = failed = false;
  fatal.clear();
  stopLine.clear();
  made.clear();
  relations.clear();
  values.clear();
  base = NilLine;
  labels.clear();
  texts.clear();
  matricesBegun = 0;
  vertices.clear();
  extra.clear();
  relationNames.clear();
  badValue = {};
  badCoordinate = {};
  badValues = badCoordinates = 0;
  withinMode = false;
}

// ---- Lines ----

bool LineSplitter::Next(std::string_view& raw) {
  if (rest_.empty()) return false;
  std::size_t e;
  if (crLines_) {
    e = rest_.find_first_of("\r\n");
  } else {
    const void* nl = std::memchr(rest_.data(), '\n', rest_.size());
    e = nl == nullptr ? std::string_view::npos
                      : static_cast<std::size_t>(static_cast<const char*>(nl) - rest_.data());
  }
  if (e == std::string_view::npos) {
    raw = rest_;
    rest_ = {};
  } else {
    raw = rest_.substr(0, e);
    std::size_t skip = e + 1;
    if (crLines_ && rest_[e] == '\r' && skip < rest_.size() && rest_[skip] == '\n') ++skip;
    rest_.remove_prefix(skip);
  }
  if (!crLines_ && !raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  return true;
}

std::size_t LineStartAfter(std::string_view text, std::size_t from, bool crLines) {
  for (std::size_t p = from; p < text.size(); ++p) {
    const char c = text[p];
    if (c == '\n') return p + 1 < text.size() ? p + 1 : std::string_view::npos;
    if (crLines && c == '\r') {
      if (p + 1 >= text.size()) return std::string_view::npos;
      if (text[p + 1] == '\n') return p + 2 < text.size() ? p + 2 : std::string_view::npos;
      return p + 1;
    }
    if (!crLines) {
      const void* nl = std::memchr(text.data() + p, '\n', text.size() - p);
      if (nl == nullptr) return std::string_view::npos;
      p = static_cast<std::size_t>(static_cast<const char*>(nl) - text.data()) - 1;
    }
  }
  return std::string_view::npos;
}

std::size_t LastLineStart(std::string_view text, bool crLines) {
  // The last line end with a byte after it.
  if (text.size() < 2) return std::string_view::npos;
  std::size_t p = crLines ? text.find_last_of("\r\n", text.size() - 2)
                          : text.rfind('\n', text.size() - 2);
  if (p == std::string_view::npos) return p;
  if (crLines && text[p] == '\r' && text[p + 1] == '\n') {
    if (p + 2 >= text.size()) {
      // The LF ends the text: the CR LF ends the last whole line, but no byte
      // follows it yet; take the line end before.
      if (p == 0) return std::string_view::npos;
      const std::size_t q = LastLineStart(text.substr(0, p + 1), true);
      return q;
    }
    return p + 2;
  }
  if (crLines && text[p] == '\n' && p > 0 && text[p - 1] == '\r') return p + 1;
  return p + 1;
}

std::string_view LineText(std::string_view raw, bool utf8, std::string& buffer) {
  if (IsAscii(raw)) return raw;
  if (utf8) {
    if (encoding::IsValidUtf8(raw)) return raw;
    buffer = SanitizeUtf8(raw);
  } else {
    buffer = Cp1252ToUtf8(raw);
  }
  return buffer;
}

bool MemoryWindows::Next(std::string_view& window) {
  if (rest_.empty()) return false;
  std::size_t cut = rest_.size();
  if (rest_.size() > window_) {
    std::size_t want = window_;
    for (;;) {
      const std::size_t c = LastLineStart(rest_.substr(0, std::min(want, rest_.size())), crLines_);
      if (c != std::string_view::npos) {
        cut = c;
        break;
      }
      if (want >= rest_.size()) break;
      want *= 2;  // a line longer than a window
    }
  }
  window = rest_.substr(0, cut);
  rest_.remove_prefix(cut);
  return true;
}

FileWindows::FileWindows(const std::string& name, std::uint64_t offset, bool skipLf, bool crLines,
                         std::size_t window)
    : crLines_(crLines), skipLf_(skipLf), window_(window) {
  file_ = std::fopen(name.c_str(), "rb");
  if (file_ != nullptr && std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

FileWindows::~FileWindows() {
  if (file_ != nullptr) std::fclose(file_);
}

bool FileWindows::Next(std::string_view& window) {
  if (file_ == nullptr) return false;
  CheckStop();  // a read can be stopped at every window
  // What was not handed out moves to the front; the window is filled up.
  if (begin_ > 0) {
    std::memmove(buf_.data(), buf_.data() + begin_, used_ - begin_);
    used_ -= begin_;
    begin_ = 0;
  }
  for (;;) {
    const std::size_t want = std::max(window_, used_ + window_ / 2);
    if (buf_.size() < want) buf_.resize(want);
    while (!eof_ && used_ < buf_.size()) {
      const std::size_t got = std::fread(buf_.data() + used_, 1, buf_.size() - used_, file_);
      if (got == 0) {
        eof_ = true;
        if (std::ferror(file_)) failed_ = true;
      }
      used_ += got;
    }
    if (skipLf_ && used_ > 0) {
      skipLf_ = false;
      if (buf_[0] == '\n') begin_ = 1;
    }
    const std::string_view all(buf_.data() + begin_, used_ - begin_);
    if (all.empty()) return false;
    if (eof_) {
      window = all;
      begin_ = used_;
      return true;
    }
    const std::size_t cut = LastLineStart(all, crLines_);
    if (cut != std::string_view::npos) {
      window = all.substr(0, cut);
      begin_ += cut;
      return true;
    }
    buf_.resize(buf_.size() * 2);  // a line longer than the window
  }
}

// ---- The parse ----

PieceParser::PieceParser(const PieceConfig& config, const PieceState& start, PieceResult& out)
    : config_(config), state_(start), out_(out) {}

std::string PieceParser::Decoded(std::string_view s) const {
  return config_.utf8 ? std::string(s) : DecodeEntities(s);
}

bool PieceParser::Fatal(std::vector<std::string> warnings, std::string_view line) {
  out_.failed = true;
  out_.fatal = std::move(warnings);
  out_.stopLine.assign(line);
  out_.linesRead = at_ + 1;
  return false;
}

void PieceParser::Add(std::int32_t from, std::int32_t to, std::int32_t relation, double value,
                      bool edge) {
  const auto k = static_cast<std::uint32_t>(out_.made.size());
  if (out_.relations.empty() || out_.relations.back().relation != relation)
    out_.relations.push_back({k, relation});
  if (!out_.values.empty() || value != 1.0) {
    if (out_.values.empty()) out_.values.assign(k, 1.0);
    out_.values.push_back(value);
  }
  out_.made.push_back({from, static_cast<std::uint32_t>(to) | (edge ? lines::kFlag : 0u)});
}

void PieceResult::Fill(std::size_t k, std::int32_t relation, int mark, vexal::lines& r) const {
  const Made& m = made[k];
  FillLineRecord(r, m.from, static_cast<std::int32_t>(m.to & lines::kMask), mark, relation,
                 values.empty() ? 1.0 : values[k], (m.to & lines::kFlag) != 0);
  r.nexti = r.nextj = r.nextl = NilLine;
}

bool PieceParser::Line(std::string_view line) {
  ++at_;
  if (state_.inMatrix) return MatrixLine(line, false);
  if (native::IsNetworkEnd(line)) {
    out_.ended = true;
    out_.stopLine.assign(line);
    out_.linesRead = at_ + 1;
    return false;
  }
  if (line[0] == '*' || line[0] == '%') return line[0] == '%' || Header(line);
  switch (state_.section) {
    case Section::Vertices:
      return !config_.readVertexLines || VertexLine(line);
    case Section::Arcs:
    case Section::Edges:
      return ArcLine(line, state_.section == Section::Edges);
    case Section::ArcsList:
    case Section::EdgesList:
      return ListLine(line, state_.section == Section::EdgesList);
    case Section::Matrix:
      return MatrixLine(line, true);
    case Section::None:
      break;
  }
  return true;
}

bool PieceParser::Header(std::string_view line) {
  native::SectionHeader h;
  const LineError e = native::ParseSectionHeader(line, h);
  if (h.section == Section::None) return true;  // another "*" line: passed over
  if (e != LineError::None) return Fatal({native::What(e, Shown(h.number))}, line);
  state_.section = h.section;
  state_.relation = h.relation;
  if (h.hasRelation)
    out_.relationNames.push_back(native::RelationNameEntry(h.relation, Decoded(h.name)));
  if (h.hasWord) state_.matrixWord.assign(h.word);
  return true;
}

bool PieceParser::VertexLine(std::string_view line) {
  native::VertexLine& v = vertex_;
  const LineError e = native::ParseVertexLine(line, config_.n, v);
  if (e == LineError::VertexNotNumber) {
    // The number formed by the leading digits is tested as well, so that the
    // message names a number that is out of range.
    std::size_t digits = 0;
    while (digits < v.number.size() && v.number[digits] >= '0' && v.number[digits] <= '9')
      ++digits;
    if (v.vertex >= 1 && v.vertex <= config_.n) return Fatal({native::What(e)}, line);
    const std::string number = digits == 0 ? std::string("0") : Shown(v.number.substr(0, digits));
    return Fatal({native::What(e), native::What(LineError::VertexOutOfRange, number)}, line);
  }
  if (e == LineError::VertexOutOfRange) return Fatal({native::What(e, Shown(v.number))}, line);
  if (e == LineError::CoordinateNotNumber && out_.badCoordinates++ == 0) {
    out_.badCoordinate.at = at_;
    out_.badCoordinate.what = native::What(e, Shown(v.badCoordinate));
    out_.badCoordinate.shown = Shown(line);
  }
  PieceResult::Vertex& r = out_.vertices.emplace_back();
  r.vertex = static_cast<std::int32_t>(v.vertex);
  r.label = v.hasLabel ? Decoded(v.label) : std::string(v.number);
  r.x = v.x;
  r.y = v.y;
  r.z = v.z;
  r.extraBegin = static_cast<std::uint32_t>(out_.extra.size());
  r.extraCount = static_cast<std::uint32_t>(v.extra.size());
  out_.extra.insert(out_.extra.end(), v.extra.begin(), v.extra.end());
  r.inherited = native::DescriptionIsInherited(v.description);
  if (!r.inherited) r.description.assign(v.description);
  return true;
}

namespace {

// A vertex number of at most nine digits within 1..n at `p`; false for
// anything else, which the general parse then reads (and names).
inline bool PlainVertex(std::string_view line, std::size_t& p, std::int64_t n, std::int32_t& v) {
  std::int64_t x = 0;
  const std::size_t from = p;
  while (p < line.size() && line[p] >= '0' && line[p] <= '9' && p - from < 9)
    x = x * 10 + (line[p++] - '0');
  if (p == from || (p < line.size() && line[p] >= '0' && line[p] <= '9')) return false;
  v = static_cast<std::int32_t>(x);
  return x >= 1 && x <= n;
}

// The usual arc or edge line, "<i> <j>" or "<i> <j> <value>" with single
// blanks, plain vertex numbers and a value word of digits, signs, points and
// exponents that is a number, read as ParseArcLine reads it but without its
// general tokens. False for any other line.
inline bool PlainArcLine(std::string_view line, std::int64_t n, native::ArcLine& a) {
  std::size_t p = 0;
  if (!PlainVertex(line, p, n, a.i) || p >= line.size() || line[p] != ' ') return false;
  ++p;
  if (!PlainVertex(line, p, n, a.j)) return false;
  a.hasRelation = false;
  a.description = {};
  if (p == line.size()) {
    a.hasValue = false;
    a.value = 1;
    return true;
  }
  if (line[p] != ' ' || ++p == line.size()) return false;
  const std::string_view word = line.substr(p);
  for (const char c : word)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  a.hasValue = true;
  return ParseHeldReal(word, a.value);
}

}  // namespace

bool PieceParser::ArcLine(std::string_view line, bool edge) {
  native::ArcLine& a = arc_;
  const LineError e =
      PlainArcLine(line, config_.n, a) ? LineError::None : native::ParseArcLine(line, config_.n, a);
  if (e == LineError::ValueNotNumber) {
    // The value reads as 1 and the line counts, as a line without a value
    // does: a file with decimal commas or a stray word is then still read,
    // and the user is told at the first such line and by the count in the
    // report which lines these are.
    if (out_.badValues++ == 0) {
      out_.badValue.at = at_;
      out_.badValue.what = native::What(e, Shown(a.bad));
      out_.badValue.shown = Shown(line);
    }
  } else if (e != LineError::None) {
    return Fatal({native::What(e, Shown(a.bad))}, line);
  } else if (a.hasValue && std::fabs(a.value) <= config_.threshold) {
    // At or below the read threshold: not part of the network. A line of
    // value NaN has no magnitude to compare: it is kept, as it was written.
    return true;
  }
  const std::int32_t rel = a.hasRelation ? a.relation : state_.relation;
  Add(a.i, a.j, rel, a.value, edge);
  if (!a.description.empty() && config_.keepVertexData) {
    out_.labels.push_back({static_cast<std::uint32_t>(out_.made.size() - 1),
                           static_cast<std::uint32_t>(out_.texts.size()), -1});
    out_.texts.push_back(Decoded(a.description));
  }
  WithinMode(a.i, a.j);
  return true;
}

bool PieceParser::ListLine(std::string_view line, bool edge) {
  native::ListLine& l = list_;
  const LineError e = native::ParseListLine(line, config_.n, l);
  if (e != LineError::None) return Fatal({native::What(e, Shown(l.bad))}, line);
  const std::int32_t rel = l.hasRelation ? l.relation : state_.relation;
  for (std::int32_t j : l.js) {
    Add(l.i, j, rel, 1, edge);
    WithinMode(l.i, j);
  }
  return true;
}

bool PieceParser::MatrixLine(std::string_view line, bool begin) {
  const std::int32_t m = config_.m;
  const bool twoMode = m > 0;
  const std::int64_t rows = twoMode ? m : config_.n;
  const std::int64_t columns = twoMode ? config_.n - m : config_.n;
  if (begin) {
    state_.row = state_.column = 1;
    state_.lastLineShort = false;
    matrix_ = ++out_.matricesBegun;
    matrixText_ = -1;
  }
  native::MatrixRows feed(rows, columns, state_.row, state_.column, state_.lastLineShort);
  auto entry = [&](std::int64_t row, std::int64_t column, double value) {
    if (std::fabs(value) <= config_.threshold) return;  // NaN kept, as in the line sections
    Add(static_cast<std::int32_t>(row), static_cast<std::int32_t>(twoMode ? m + column : column),
        state_.relation, value, twoMode);
    if (config_.keepVertexData) {
      // One shared description for the lines of this matrix.
      if (matrixText_ < 0) {
        matrixText_ = static_cast<std::int64_t>(out_.texts.size());
        out_.texts.push_back(" " + state_.matrixWord);
      }
      out_.labels.push_back({static_cast<std::uint32_t>(out_.made.size() - 1),
                             static_cast<std::uint32_t>(matrixText_), matrix_});
    }
  };
  const native::MatrixRows::Status status = feed.Feed(line, entry);
  if (status == native::MatrixRows::Status::Error)
    return Fatal({native::What(feed.error(), feed.bad())}, line);
  state_.inMatrix = status == native::MatrixRows::Status::NeedLine;
  state_.row = feed.row();
  state_.column = feed.column();
  state_.lastLineShort = feed.lastLineShort();
  return true;
}

// ---- The team of a read ----

namespace {

// The stack of a team's thread: the parse and the linking call no deeper
// than a few frames. A thread's stack counts fully in the data size, which
// a data limit (a control group's cap) holds against the room: eight
// threads of the usual 8 MB would take 64 MB of it.
constexpr std::size_t kTeamStack = std::size_t{256} << 10;

}  // namespace

ReadTeam::ReadTeam(int threads) {
  if (threads < 2 || !TryThreads([&] { workers_.reserve(static_cast<std::size_t>(threads - 1)); })) return;
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return;
  pthread_attr_setstacksize(&attr, kTeamStack);
  for (int t = 1; t < threads; ++t) {
    pthread_t id;
    if (pthread_create(&id, &attr, &ReadTeam::Start, this) != 0) break;
    workers_.push_back(id);
  }
  pthread_attr_destroy(&attr);
}

ReadTeam::~ReadTeam() {
  {
    const std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
  }
  wake_.notify_all();
  for (pthread_t id : workers_) pthread_join(id, nullptr);
}

void* ReadTeam::Start(void* team) {
  static_cast<ReadTeam*>(team)->Serve();
  return nullptr;
}

void ReadTeam::Go(int count, const std::function<void(int)>& f) {
  if (workers_.empty() || count == 1) {
    for (int k = 0; k < count; ++k) f(k);
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(m_);
    work_ = &f;
    count_ = count;
    next_ = 0;
    finished_ = 0;
    failed_ = nullptr;
    ++generation_;
  }
  wake_.notify_all();
  Drain();
  std::unique_lock<std::mutex> lock(m_);
  done_.wait(lock, [&] { return finished_ == workers_.size(); });
  work_ = nullptr;
  if (failed_) std::rethrow_exception(failed_);
}

void ReadTeam::Serve() {
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_);
      wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
    }
    Drain();
    const std::lock_guard<std::mutex> lock(m_);
    if (++finished_ == workers_.size()) done_.notify_one();
  }
}

void ReadTeam::Drain() {
  for (int k = next_++; k < count_; k = next_++) {
    try {
      (*work_)(k);
    } catch (...) {
      next_ = count_;
      const std::lock_guard<std::mutex> lock(m_);
      if (!failed_) failed_ = std::current_exception();
    }
  }
}

// ---- The reader's side: runs of lines taken into the network ----

namespace {

constexpr std::int64_t kProgressEvery = 1000000;

NetworkReadParallelism& Parallelism() {
  static NetworkReadParallelism p;
  return p;
}

// What the pieces before a piece say of the state it starts in: the header
// lines fix the section, and a matrix of one row a line goes on row by row.
// False when that cannot be foreseen (a special line fed to a matrix read
// halfway, a row spread over lines): the piece is then parsed in turn.
struct Foresight {
  std::int64_t lines = 0;
  // Lines that start with "*" or "%" and block ends, as the parse sees them.
  std::vector<std::pair<std::int64_t, std::string>> special;
};

bool AdvanceMatrix(PieceState& s, const PieceConfig& c, std::int64_t count) {
  if (count <= 0 || s.section != Section::Matrix) return true;
  const std::int64_t rows = c.m > 0 ? c.m : c.n;
  const std::int64_t columns = c.m > 0 ? c.n - c.m : c.n;
  if (rows <= 0 || columns <= 0) {
    s.inMatrix = false;
    return true;
  }
  if (s.inMatrix && (s.column != 1 || s.lastLineShort)) return false;
  const std::int64_t at = ((s.inMatrix ? s.row - 1 : 0) + count) % rows;
  s.inMatrix = at != 0;
  s.row = at + 1;
  s.column = 1;
  s.lastLineShort = false;
  return true;
}

bool Foresee(PieceState& s, bool& ended, const PieceConfig& c, const Foresight& f) {
  std::int64_t last = -1;
  for (const auto& [at, text] : f.special) {
    if (!AdvanceMatrix(s, c, at - last - 1)) return false;
    last = at;
    if (s.inMatrix) return false;
    if (native::IsNetworkEnd(text)) {
      ended = true;
      return true;
    }
    if (text[0] != '*') continue;
    native::SectionHeader h;
    const LineError e = native::ParseSectionHeader(text, h);
    if (h.section == Section::None) continue;
    if (e != LineError::None) {
      ended = true;
      return true;
    }
    s.section = h.section;
    s.relation = h.relation;
    if (h.hasWord) s.matrixWord.assign(h.word);
  }
  return AdvanceMatrix(s, c, f.lines - last - 1);
}

void ParseRun(const PieceConfig& c, const PieceState& start, std::string_view text, bool crLines,
              PieceResult& out) {
  out.Clear();
  PieceParser parser(c, start, out);
  LineSplitter lines(text, crLines);
  std::string buffer;
  std::string_view raw;
  while (lines.Next(raw))
    if (!parser.Line(LineText(raw, c.utf8, buffer))) break;
  parser.Finish();
}

}  // namespace

void PieceParser::Finish() {
  out_.end = state_;
  out_.linesRead = at_ + 1;
}

std::uint64_t ReaderSource::RestBytes() const {
  if (reopen_.empty()) return 0;
  struct stat info {};
  if (stat(reopen_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  const auto size = static_cast<std::uint64_t>(info.st_size);
  return size > in_.BytesRead() ? size - in_.BytesRead() : 0;
}

std::unique_ptr<WindowFeed> ReaderSource::RestWindows(std::size_t window) {
  if (reopen_.empty()) return nullptr;
  auto w = std::make_unique<FileWindows>(reopen_, in_.BytesRead(), in_.LfPending(),
                                         in_.LinesEndAtCrToo(), window);
  if (!w->Opened()) return nullptr;
  // The windows read the rest: the line reader's buffer would only add to
  // what the read holds besides the network.
  in_.Release();
  return w;
}

std::unique_ptr<WindowFeed> MemorySource::RestWindows(std::size_t window) {
  auto w = std::make_unique<MemoryWindows>(rest_, crLines_, window);
  rest_ = {};
  return w;
}

bool NetworkReader::ReadLines() {
  config_.n = n_;
  config_.m = m;
  config_.threshold = threshold_;
  config_.lineMark = lineMark_;
  config_.keepVertexData = keepVertexData_;
  config_.readVertexLines = readVertexLines_;
  config_.utf8 = utf8_;
  pieceState_ = PieceState{};
  endLine_.clear();
  lastLine_ = {};

  // A rest of a megabyte or more is read in windows, which spares the copy
  // of every line; from 16 MB on its pieces are parsed on every core (a
  // smaller one would gain a few milliseconds and leave the memory that
  // the threads took cached with them).
  const NetworkReadParallelism& p = Parallelism();
  const std::uint64_t rest = src_->RestBytes();
  const int threads = p.threads > 0 ? p.threads : rest >= (16u << 20) ? ThreadCount(0) : 1;
  const std::uint64_t smallest = p.smallestRest > 0 ? p.smallestRest : (1u << 20);
  // The text of a window and the lines its pieces make are all that the
  // read holds besides the network: windows of 96 KB a thread, at most
  // 384 KB, keep that within the megabyte that reading line by line held.
  const std::size_t window =
      p.window > 0 ? p.window : std::min<std::size_t>(static_cast<std::size_t>(threads) * (96u << 10), 384u << 10);
  bool ok;
  ReadTeam team(threads);
  std::unique_ptr<WindowFeed> windows;
  if (rest >= smallest) windows = src_->RestWindows(window);
  if (windows) {
#ifdef __GLIBC__
    // What earlier commands gave back to the allocator is given back to
    // the system before the network grows (the network read before this
    // one, say): a large read then needs no more than its network.
    malloc_trim(0);
#endif
    const std::size_t piece = p.piece > 0 ? p.piece : std::max<std::size_t>(window / threads / 4, 1);
    ok = ReadWindows(*windows, team, piece, rest);
    if (ok && windows->Failed()) {
      st_.platform.ShowWarning("Cannot read file " + fileName_);
      return Abandon();
    }
    // Room mapped ahead for lines that did not come.
    if (ok) net_->pool.ReleaseUnused();
    // The text and the parsed pieces are given back before the rings are
    // linked: the threads' allocators would keep what the pieces took on
    // them, and so would the main one, whose buffers of a megabyte or more
    // lie on the heap once an earlier read has given such buffers back (the
    // next read of a large file would then hold them on top of its network).
    windows.reset();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
  } else {
    ok = ReadLinesOneByOne();
  }
  if (!ok) return false;
  if (!endedByLine_ && pieceState_.inMatrix) {
    // The file ends inside a matrix.
    lastLine_ = {};
    const std::int64_t rows = m > 0 ? m : n_;
    st_.platform.ShowWarning(native::What(LineError::RowMissing));
    st_.platform.ShowMessage("The file ends inside the matrix, in row " +
                             std::to_string(pieceState_.row) + " of " + std::to_string(rows) + ".");
    return Abandon();
  }
  // Linking on several threads pays from a few million lines on (or when
  // a number of threads is asked for).
  LinkRings(team, p.threads > 0 || net_->pool.top() > 4000000 ? threads : 1);
  return true;
}

bool NetworkReader::ReadLinesOneByOne() {
  // Runs of lines are taken into the network as they fill, so that what
  // waits to be taken stays small.
  constexpr std::int64_t kRun = 65536;
  PieceResult run;
  std::int64_t firstLine = src_->LineNumber() + 1;
  for (;;) {
    run.Clear();
    PieceParser parser(config_, pieceState_, run);
    std::string_view line;
    bool more = true, stopped = false;
    std::int64_t count = 0;
    while (count < kRun && static_cast<std::int64_t>(run.made.size()) < kRun) {
      if (!src_->Next(line)) {
        more = false;
        break;
      }
      ++count;
      if (!parser.Line(line)) {
        stopped = true;
        break;
      }
    }
    parser.Finish();
    if (!Commit(run, firstLine, true)) return false;
    firstLine += run.linesRead;
    pieceState_ = run.end;
    if (stopped || !more) return true;
  }
}

bool NetworkReader::ReadWindows(WindowFeed& windows, ReadTeam& team, std::size_t pieceBytes,
                                std::uint64_t restBytes) {
  std::int64_t firstLine = src_->LineNumber() + 1;
  // The slots of the lines to come are mapped ahead, some blocks at a time,
  // on the team beside the parse: each fresh page costs a fault (on a
  // virtual machine a costly one), and the records of a window lie in one
  // or two pages, whose faults the copy would take one thread at a time.
  // How far ahead follows from the lines per byte so far, so that little
  // room is mapped that no line takes (and what is left is given back).
  LinePool& pool = net_->pool;
  constexpr std::size_t kAheadBlocks = 32, kBatchBlocks = 8;
  const linesp firstSlot = pool.top();
  std::uint64_t consumed = 0;
  std::size_t mapped = (static_cast<std::size_t>(pool.top()) + LinePool::kBlock - 1) >> LinePool::kShift;
  std::vector<std::size_t> toMap;
  auto mapAhead = [&] {
    toMap.clear();
    if (consumed == 0 || pool.top() <= firstSlot || consumed >= restBytes) return;
    const double perByte = static_cast<double>(pool.top() - firstSlot) / static_cast<double>(consumed);
    const double left = static_cast<double>(restBytes - consumed) * perByte * 1.05;
    const std::size_t ahead = std::min<std::size_t>(kAheadBlocks * LinePool::kBlock, static_cast<std::size_t>(left));
    const std::size_t want = (static_cast<std::size_t>(pool.top()) + ahead + LinePool::kBlock - 1) >> LinePool::kShift;
    if (want <= mapped || (want - mapped < kBatchBlocks && ahead == kAheadBlocks * LinePool::kBlock)) return;
    if (want * LinePool::kBlock > lines::kMask) return;
    // Room taken ahead is only a head start: where the memory cannot give it,
    // the lines take their room as they come, and the read fails only if
    // they themselves do not fit.
    try {
      pool.Reserve(want * LinePool::kBlock - pool.top());
    } catch (const std::bad_alloc&) {
      mapped = std::numeric_limits<std::size_t>::max();
      return;
    }
    for (std::size_t b = mapped; b < want; ++b) toMap.push_back(b);
    mapped = want;
  };
  const bool crLines = windows.CrLines();
  std::vector<std::string_view> pieces;
  std::vector<Foresight> foresight;
  std::vector<PieceState> foreseen;
  std::vector<char> parsed;
  std::vector<PieceResult> results;
  std::string_view window;
  while (windows.Next(window)) {
    // Pieces of whole lines.
    pieces.clear();
    for (std::size_t at = 0; at < window.size();) {
      std::size_t end = window.size();
      if (window.size() - at > pieceBytes) {
        const std::size_t next = LineStartAfter(window, at + pieceBytes - 1, crLines);
        if (next != std::string_view::npos) end = next;
      }
      pieces.push_back(window.substr(at, end - at));
      at = end;
    }
    const int count = static_cast<int>(pieces.size());
    foresight.assign(pieces.size(), Foresight{});
    foreseen.assign(pieces.size(), PieceState{});
    parsed.assign(pieces.size(), 0);
    if (results.size() < pieces.size()) results.resize(pieces.size());

    // The header lines of every piece, then the state each starts in.
    if (count > 1) {
      team.Run(count - 1, [&](int k) {
        Foresight& f = foresight[static_cast<std::size_t>(k)];
        LineSplitter lines(pieces[static_cast<std::size_t>(k)], crLines);
        std::string buffer;
        std::string_view raw;
        std::int64_t at = 0;
        for (; lines.Next(raw); ++at) {
          if (!raw.empty() && raw[0] != '*' && raw[0] != '%' && raw.size() > 2) continue;
          const std::string_view text = LineText(raw, config_.utf8, buffer);
          if (text.empty() || text[0] == '*' || text[0] == '%' || native::IsNetworkEnd(text))
            f.special.emplace_back(at, std::string(text));
        }
        f.lines = at;
      });
    }
    std::vector<char> foreseeable(pieces.size(), 0);
    {
      PieceState s = pieceState_;
      bool ended = false, known = true;
      for (std::size_t k = 0; k < pieces.size() && known && !ended; ++k) {
        foreseen[k] = s;
        foreseeable[k] = 1;
        if (k + 1 < pieces.size()) known = Foresee(s, ended, config_, foresight[k]);
      }
    }
    // Room for the lines of "i j" pieces is made here, so that the threads
    // need no allocators of their own for them (which would keep their
    // memory after the read).
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      results[k].made.reserve(pieces[k].size() / 4 + 1);
      results[k].relations.reserve(4);
    }
    mapAhead();
    const int mapping = static_cast<int>(toMap.size());
    team.Run(mapping + count, [&](int k) {
      if (k < mapping) {
        const linesp first = static_cast<linesp>(toMap[static_cast<std::size_t>(k)] << LinePool::kShift);
        PopulatePages(&pool[first], LinePool::kBlock * sizeof(lines));
        return;
      }
      k -= mapping;
      const std::size_t K = static_cast<std::size_t>(k);
      if (!foreseeable[K]) return;
      ParseRun(config_, foreseen[K], pieces[K], crLines, results[K]);
      parsed[K] = 1;
    });
    // In file order; a piece parsed from a state that is not the true one
    // is parsed again.
    // The records are copied to their slots afterwards, on every thread.
    std::size_t committed = 0;
    bool ended = false;
    for (std::size_t k = 0; k < pieces.size() && !ended; ++k) {
      PieceResult& r = results[k];
      if (!parsed[k] || !(foreseen[k] == pieceState_))
        ParseRun(config_, pieceState_, pieces[k], crLines, r);
      if (!Commit(r, firstLine, false)) return false;
      committed = k + 1;
      firstLine += r.linesRead;
      pieceState_ = r.end;
      ended = r.ended;
    }
    consumed += window.size();
    team.Run(static_cast<int>(committed),
             [&](int k) { CopyRecords(results[static_cast<std::size_t>(k)]); });
    if (ended) return true;
  }
  return true;
}


void NetworkReader::CountLinesTo(std::int64_t counter) {
  // A progress line at every millionth line, as when each line is counted.
  for (std::int64_t at = (lineCounter_ / kProgressEvery + 1) * kProgressEvery; at <= counter;
       at += kProgressEvery)
    ReportLine(st_, IntToStrWidth(at, 15) + " lines read ...  Time spent: " +
                        ElapsedText(startTime_, st_.platform.Now()).substr(0, 50));
  lineCounter_ = std::max(lineCounter_, counter);
}

bool NetworkReader::Commit(PieceResult& r, std::int64_t firstLine, bool copyNow) {
  // Messages in the order of their lines: progress lines, the first line
  // of the file whose value or coordinate is no number, an error.
  const std::int64_t start = lineCounter_;
  const PieceResult::Warning* warnings[2] = {&r.badValue, &r.badCoordinate};
  if (warnings[1]->at >= 0 && (warnings[0]->at < 0 || warnings[1]->at < warnings[0]->at))
    std::swap(warnings[0], warnings[1]);
  for (const PieceResult::Warning* w : warnings) {
    if (w->at < 0) continue;
    CountLinesTo(start + w->at + 1);
    const bool value = w == &r.badValue;
    if ((value ? badValues_ : badCoordinates_) > 0) continue;
    st_.platform.ShowWarning(
        w->what + "\nLine " + std::to_string(firstLine + w->at) + ": " + w->shown +
        (value ? "\nSuch values are read as 1."
               : "\nThe coordinates from there on keep their defaults and the rest of the "
                 "line is read as the description."));
  }
  badValues_ += r.badValues;
  badCoordinates_ += r.badCoordinates;
  CountLinesTo(start + r.linesRead);

  // Line descriptions join the program's list in file order, also those of
  // the lines before an error, as when each line is added as it is read.
  std::vector<kazlinelab> nodes(r.labels.size());
  for (std::size_t k = 0; k < r.labels.size(); ++k) {
    const PieceResult::Label& l = r.labels[k];
    const std::int64_t matrix = matrixSerial_ + l.matrix;
    if (l.matrix >= 0 && matrix == matrixNodeSerial_) {
      nodes[k] = matrixNode_;
    } else {
      nodes[k] = SharedLineNode(r.texts[l.text]);
      if (l.matrix >= 0) {
        matrixNode_ = nodes[k];
        matrixNodeSerial_ = matrix;
      }
    }
  }
  matrixSerial_ += r.matricesBegun;
  if (r.failed) return LineFailed(r.fatal, r.stopLine);

  net1& net = *net_;
  if (!r.made.empty()) {
    LinePool& pool = net.pool;
    const linesp base = pool.AllocateRange(r.made.size());
    r.base = base;
    if (copyNow) CopyRecords(r);
    if (!r.labels.empty()) {
      pool.EnsureDescriptions();
      for (std::size_t k = 0; k < r.labels.size(); ++k)
        pool.set_opis(base + r.labels[k].record, nodes[k]);
    }
  }

  for (PieceResult::Vertex& v : r.vertices) {
    datav& d = net.vd[static_cast<std::size_t>(v.vertex)];
    d.id = std::move(v.label);
    d.x = v.x;
    d.y = v.y;
    d.z = v.z;
    d.koord = 0;
    for (std::uint32_t e = 0; e < v.extraCount; ++e)
      net.AddExtraCoordinate(v.vertex, r.extra[v.extraBegin + e]);
    if (!v.inherited) previousDescription_ = std::move(v.description);
    if (!st_.options.EqualVertexLabelsCheck) {
      d.opis = net.NewDescriptionCell(previousDescription_);
      continue;
    }
    if (previousCell_ == 0 || net.descCells[previousCell_] != previousDescription_) {
      auto it = cells_.find(std::string_view(previousDescription_));
      if (it != cells_.end()) {
        previousCell_ = it->second;
      } else {
        previousCell_ = net.NewDescriptionCell(previousDescription_);
        cells_.emplace(previousDescription_, previousCell_);
      }
    }
    d.opis = previousCell_;
  }
  for (std::string& name : r.relationNames) relationNames_.push_back(std::move(name));
  if (r.withinMode) withinMode_ = true;
  if (r.ended) {
    endedByLine_ = true;
    endLine_ = r.stopLine;
    lastLine_ = endLine_;
  }
  return true;
}

void NetworkReader::CopyRecords(const PieceResult& r) {
  // Slot blocks hold kBlock records each: filled block part by block part.
  LinePool& pool = net_->pool;
  std::size_t done = 0, run = 0;
  while (done < r.made.size()) {
    const linesp x = r.base + static_cast<linesp>(done);
    const std::size_t room = LinePool::kBlock - (x & (LinePool::kBlock - 1));
    const std::size_t take = std::min(room, r.made.size() - done);
    lines* slot = &pool[x];
    for (std::size_t k = done; k < done + take; ++k) {
      while (run + 1 < r.relations.size() && r.relations[run + 1].first <= k) ++run;
      r.Fill(k, r.relations[run].relation, lineMark_, *slot++);
    }
    done += take;
  }
}

namespace {

// Links the rings of the lines in the slots [1, top) as the scan of one
// thread does (LinkRings), with the work on every thread of the team, and
// leaves in `met` the newest line of each vertex. Walked from the newest
// line back, each end is linked to the line met before at its vertex. The
// slots are taken in chunks of units (the blocks of the pool), newest chunk
// first. In a chunk each unit sorts the ends of its lines by range of
// vertices (a counting sort within the unit, so each range keeps them in
// slot order); then each range is linked on its own, its part of `met` in
// the cache, the successors written over the sorted ends; last, each unit
// writes its lines' links from them in slot order, with the ring of all
// lines. The records are so read and written in order, each
// by one thread, and a thread reaches only its own range's part of `met` (a
// scan of all slots by every thread for its range would read them all on
// each). When all is linked, `met` holds the oldest line of each vertex:
// each range then gives it to its vertices' newest lines, noted as they were
// met, and to its loops, chained as they were met.
//
// A sorted end is the slot within its unit (16 bits), the vertex within its
// range (at most 15 bits) and, in bit 31, whether the line is a loop; it
// becomes the successor's slot. Throws std::bad_alloc, before it changes
// anything, when its room cannot be had.
void LinkByRanges(LinePool& pool, linesp top, std::size_t n, std::vector<linesp>& met, ReadTeam& team,
                  int threads) {
  constexpr int kUnitShift = LinePool::kShift;
  constexpr std::size_t kUnit = std::size_t{1} << kUnitShift;
  // Ranges of 2^15 vertices (128 KB of `met`; the offsets of a unit then
  // take no more room than its sorted ends), at least eight a thread, so
  // that a range with many lines (a hub) leaves the others work.
  int shift = 31 - kUnitShift;
  while (shift > 0 && ((n - 1) >> shift) + 1 < 8 * static_cast<std::size_t>(threads)) --shift;
  const std::size_t ranges = ((n - 1) >> shift) + 1;
  const std::uint32_t within = (1u << shift) - 1;
  const std::size_t units = ((static_cast<std::size_t>(top) - 1) >> kUnitShift) + 1;
  // A chunk of half as many slots as there are vertices (at least four
  // units a thread, at most an eighth of the slots): `met` (four bytes a
  // vertex) no longer stays in the caches from one chunk to the next, and a
  // range so reaches each part of its own some sixteen times a chunk rather
  // than once. The room is that of `met`, for a while, and at most a byte a
  // line where there are more than a few units a thread.
  const std::size_t chunk = std::min(
      units, std::max<std::size_t>(4 * static_cast<std::size_t>(threads), std::min((n / 2 + kUnit - 1) / kUnit, units / 8)));
  // Per unit of the chunk: its sorted ends (two a line at most), where each
  // range's start (ranges + 1 offsets), and a cursor per range.
  const std::size_t row = 2 * ranges + 1;
  struct Free {
    std::size_t bytes;
    void operator()(std::uint32_t* p) const { FreeHugePageBlock(p, bytes); }
  };
  auto scratch = [](std::size_t count, bool zero) {
    const std::size_t bytes = count * sizeof(std::uint32_t);
    return std::unique_ptr<std::uint32_t[], Free>(static_cast<std::uint32_t*>(AllocateHugePageBlock(bytes, zero)),
                                                  Free{bytes});
  };
  const auto ends = scratch(chunk * 2 * kUnit, false);
  const auto offsets = scratch(chunk * row, false);
  static_assert(NilLine == 0, "the newest lines start as nil");
  const auto newest = scratch(n + 1, true);
  std::vector<linesp> loops(ranges, NilLine);
  constexpr std::uint32_t kLoop = 0x80000000u;
  auto rangeOf = [shift](std::size_t v) { return (v - 1) >> shift; };
  auto slotsOf = [&](std::size_t u, linesp& from, linesp& to) {
    from = static_cast<linesp>(std::max<std::size_t>(1, u << kUnitShift));
    to = static_cast<linesp>(std::min<std::size_t>(top, (u + 1) << kUnitShift));
  };
  for (std::size_t last = units; last > 0;) {
    const std::size_t first = last > chunk ? last - chunk : 0;
    const int count = static_cast<int>(last - first);
    team.Run(count, [&](int k) {
      const std::size_t K = static_cast<std::size_t>(k);
      std::uint32_t* start = &offsets[K * row];
      std::uint32_t* cursor = start + ranges + 1;
      std::uint32_t* sorted = &ends[K * 2 * kUnit];
      linesp from, to;
      slotsOf(first + K, from, to);
      std::fill(start, start + ranges + 1, 0u);
      const lines* slot = &pool[from];
      for (linesp x = from; x < to; ++x, ++slot) {
        const std::size_t i = static_cast<std::size_t>(slot->i()), j = static_cast<std::size_t>(slot->j());
        ++start[rangeOf(i) + 1];
        if (j != i) ++start[rangeOf(j) + 1];
      }
      for (std::size_t r = 0; r < ranges; ++r) start[r + 1] += start[r];
      std::copy(start, start + ranges, cursor);
      slot = &pool[from];
      for (linesp x = from; x < to; ++x, ++slot) {
        const std::uint32_t at = (x & (kUnit - 1)) << shift;
        const std::size_t i = static_cast<std::size_t>(slot->i()), j = static_cast<std::size_t>(slot->j());
        sorted[cursor[rangeOf(i)]++] = at | (static_cast<std::uint32_t>(i - 1) & within) | (j == i ? kLoop : 0u);
        if (j != i) sorted[cursor[rangeOf(j)]++] = at | (static_cast<std::uint32_t>(j - 1) & within);
      }
    });
    team.Run(static_cast<int>(ranges), [&](int r) {
      const std::size_t R = static_cast<std::size_t>(r);
      linesp* part = met.data() + 1 + (R << shift);
      linesp* newestOf = newest.get() + 1 + (R << shift);
      for (std::size_t k = static_cast<std::size_t>(count); k-- > 0;) {
        const std::uint32_t* start = &offsets[k * row];
        std::uint32_t* sorted = &ends[k * 2 * kUnit];
        const linesp base = static_cast<linesp>((first + k) << kUnitShift);
        for (std::uint32_t e = start[R + 1]; e-- > start[R];) {
          const std::uint32_t s = sorted[e], v = s & within;
          linesp& at = part[v];
          const linesp x = base | ((s & ~kLoop) >> shift);
          if (at == NilLine) newestOf[v] = x;
          sorted[e] = at;
          at = x;
          if (s & kLoop) {
            // Its second link waits for the oldest line of its vertex.
            pool[x].nextj = loops[R];
            loops[R] = x;
          }
        }
      }
    });
    team.Run(count, [&](int k) {
      const std::size_t K = static_cast<std::size_t>(k);
      std::uint32_t* start = &offsets[K * row];
      std::uint32_t* cursor = start + ranges + 1;
      const std::uint32_t* next = &ends[K * 2 * kUnit];
      std::copy(start, start + ranges, cursor);
      linesp from, to;
      slotsOf(first + K, from, to);
      lines* slot = &pool[from];
      for (linesp x = from; x < to; ++x, ++slot) {
        const std::size_t i = static_cast<std::size_t>(slot->i()), j = static_cast<std::size_t>(slot->j());
        slot->nexti = next[cursor[rangeOf(i)]++];
        if (j != i) slot->nextj = next[cursor[rangeOf(j)]++];
        slot->nextl = x + 1 < top ? x + 1 : 1;
      }
    });
    last = first;
  }
  // The newest line of each vertex goes on with the oldest and becomes the
  // vertex's newest line; a loop's second link is the oldest line of its
  // vertex (the one the newest line had when the loop was added).
  team.Run(static_cast<int>(ranges), [&](int r) {
    const std::size_t R = static_cast<std::size_t>(r);
    for (linesp x = loops[R]; x != NilLine;) {
      lines& loop = pool[x];
      x = loop.nextj;
      loop.nextj = met[static_cast<std::size_t>(loop.i())];
    }
    const std::size_t from = 1 + (R << shift), to = std::min(n + 1, from + (std::size_t{1} << shift));
    constexpr std::size_t kAhead = 8;
    for (std::size_t v = from; v < to; ++v) {
      if (v + kAhead < to && newest[v + kAhead] != NilLine) __builtin_prefetch(&pool[newest[v + kAhead]], 1);
      const linesp x = newest[v];
      if (x == NilLine) continue;
      lines& last = pool[x];
      (static_cast<std::size_t>(last.i()) == v ? last.nexti : last.nextj) = met[v];
      met[v] = x;
    }
  });
}

}  // namespace

void NetworkReader::LinkRings(ReadTeam& team, int threads) {
  // The lines lie in the slots in the order they were read, so each ring
  // follows from a scan of the slots: walked from the newest line back, a
  // line's successor at a vertex is the line of that vertex met just before,
  // and the newest line's successor is the oldest. (Linking each line as it
  // comes would fetch the previous line of each end from anywhere in the
  // network, twice a line.) On several threads each links the ends in its
  // ranges of vertices (LinkByRanges). On one, the line last met at each
  // vertex is kept in the newest-line array itself, so that linking takes no
  // table of its own: when the scan is done it holds the oldest line of each
  // vertex, and the newest lines, the ones left without a successor, are
  // found in the pass that links the ring of all lines.
  net1& net = *net_;
  const linesp top = net.pool.top();
  if (top <= 1) return;
  const std::size_t n = static_cast<std::size_t>(net.dimen);
  std::vector<linesp>& met = net.vl;
  std::fill(met.begin(), met.end(), NilLine);
  const int parts = std::max(threads, 1);
  if (parts > 1) {
    try {
      LinkByRanges(net.pool, top, n, met, team, parts);
      net.l = top - 1;
      return;
    } catch (const std::bad_alloc&) {
      // Without the room of its sorting, one thread links the rings.
    }
  }
  for (linesp x = top; x-- > 1;) {
    lines& r = net.L(x);
    const std::size_t i = static_cast<std::size_t>(r.i()), j = static_cast<std::size_t>(r.j());
    r.nexti = met[i];
    met[i] = x;
    if (j != i) {
      r.nextj = met[j];
      met[j] = x;
    }
  }
  // The newest line of each vertex goes on with the oldest, and becomes the
  // vertex's newest line in place of the oldest: each vertex has one newest
  // line, so one thread does both. A loop's second link is the one its
  // vertex's newest line had when the loop was added, which is the oldest
  // line of the vertex (the loop itself when it came first): adding lines
  // later changes only its first link. The loop's thread reads the oldest
  // from the array or, when the newest line has already taken its place
  // (a line after the loop), from that line's link.
  auto newest = [&](std::size_t v, linesp x, linesp& link) {
    std::atomic_ref<linesp> at(met[v]);
    link = at.load(std::memory_order_relaxed);
    at.store(x, std::memory_order_release);
  };
  // Some sixteen blocks of slots a thread, so that the threads finish together.
  const std::size_t block = (top - 1 + 16 * static_cast<std::size_t>(parts) - 1) / (16 * static_cast<std::size_t>(parts));
  team.Run(static_cast<int>((top - 1 + block - 1) / block), [&](int b) {
    const std::size_t from = 1 + static_cast<std::size_t>(b) * block;
    const std::size_t to = std::min<std::size_t>(top, from + block);
    for (std::size_t x = from; x < to; ++x) {
      lines& r = net.L(static_cast<linesp>(x));
      r.nextl = x + 1 < top ? static_cast<linesp>(x + 1) : 1;
      const std::size_t i = static_cast<std::size_t>(r.i());
      if (!r.loop()) {
        if (r.nexti == NilLine) newest(i, static_cast<linesp>(x), r.nexti);
        if (r.nextj == NilLine) newest(static_cast<std::size_t>(r.j()), static_cast<linesp>(x), r.nextj);
        continue;
      }
      if (r.nexti == NilLine) {
        newest(i, static_cast<linesp>(x), r.nexti);
        r.nextj = r.nexti;
        continue;
      }
      // The newest line comes after the loop; the oldest is the loop or
      // one before it.
      const linesp m = std::atomic_ref<linesp>(met[i]).load(std::memory_order_acquire);
      if (m > x) {
        const lines& last = net.L(m);
        r.nextj = static_cast<std::size_t>(last.i()) == i ? last.nexti : last.nextj;
      } else {
        r.nextj = m;
      }
    }
  });
  net.l = top - 1;
}

}  // namespace vexal::netread

namespace vexal {

void SetNetworkReadParallelism(const NetworkReadParallelism& p) { netread::Parallelism() = p; }

}  // namespace vexal
