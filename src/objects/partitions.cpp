// Partitions (a class number per vertex) and permutations (the vertex at each position).
#include "objects/partitions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <new>

#include <sys/stat.h>

#include "core/bracket.h"
#include "core/quoting.h"
#include "core/memory.h"
#include "core/dialogs.h"
#include "core/fileroom.h"
#include "core/safesave.h"
#include "objects/objectio.h"
#include "core/reportfile.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

namespace {

const char* KindLetter(bool partition) { return partition ? "C" : "P"; }

std::vector<std::unique_ptr<clu1>>& ListOf(State& st, bool partition) {
  return partition ? st.Partitions : st.Permutations;
}
clu1*& CurrentOf(State& st, bool partition) {
  return partition ? st.CurrentPartition : st.CurrentPermutation;
}
std::int32_t& CounterOf(State& st, bool partition) {
  return partition ? st.PartitionCounter : st.PermutationCounter;
}

std::string Dimension(std::int64_t n) { return " (" + std::to_string(n) + ")"; }

// ---- Reading ----

// Token delimiters of the value lines: those of NextSignedToken, so that a
// minus sign stays with its number.
inline bool IsValueDelimiter(char c) {
  switch (c) {
    case ' ': case '(': case ')': case ',': case '/': case '[': case ']': case '|':
      return true;
    default:
      return false;
  }
}

enum class TokenError { None, NotInteger, TooBig };

// A whole token as a 32-bit integer: an optional sign and decimal digits.
TokenError ParseValueToken(std::string_view t, std::int32_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i == t.size()) return TokenError::NotInteger;
  std::int64_t v = 0;
  bool big = false;
  for (; i < t.size(); ++i) {
    const unsigned d = static_cast<unsigned char>(t[i]) - '0';
    if (d > 9) return TokenError::NotInteger;
    if (!big) {
      v = v * 10 + d;
      if (v > (std::int64_t{1} << 31)) big = true;  // keeps v from overflowing
    }
  }
  if (negative) v = -v;
  if (big || v > INT32_MAX || v < INT32_MIN) return TokenError::TooBig;
  value = static_cast<std::int32_t>(v);
  return TokenError::None;
}

// Lines longer than this are cut in messages.
constexpr std::size_t kShownLineLength = 1000;

// One read of a partition or permutation, fed line by line (and, on the fast
// path of a file of its own, value by value).
class PartitionReader {
 public:
  // `rawEightBit`: the lines come as the file's 8-bit bytes (not yet UTF-8);
  // `fileEightBit`: the file is 8-bit text, so its comments carry entities.
  PartitionReader(State& st, bool partition, std::string title, bool rawEightBit,
                  bool fileEightBit)
      : st_(st), partition_(partition), title_(std::move(title)), eightBit_(rawEightBit),
        entities_(fileEightBit), previous_(CurrentOf(st, partition)) {}

  enum class Step { More, Done, Failed };

  bool InValues() const { return object_ != nullptr; }

  // A line of the header part; Failed on a bad "*Vertices" line.
  Step HeaderLine(std::string_view raw) {
    if (raw.empty()) return Step::More;
    if (raw[0] == '%') {
      const std::string line = Display(raw.substr(1));
      const std::string_view text = Utf8Left(line, 200);
      ReportLine(st_, "  " + (entities_ ? DecodeEntities(text) : std::string(text)));
      return Step::More;
    }
    if (IsVertices(raw)) return StartValues(raw);
    if (raw[0] != '*') CollectHeaderless(raw);
    return Step::More;
  }

  // A line of the value part; Done at a block end.
  Step ValueLine(std::string_view raw) {
    if (IsBlockEnd(raw)) return Step::Done;
    std::size_t p = 0;
    while (p < raw.size()) {
      while (p < raw.size() && IsValueDelimiter(raw[p])) ++p;
      const std::size_t start = p;
      while (p < raw.size() && !IsValueDelimiter(raw[p])) ++p;
      if (p == start) break;
      std::int32_t v = 0;
      const std::string_view token = raw.substr(start, p - start);
      switch (ParseValueToken(token, v)) {
        case TokenError::NotInteger:
          return Fail("Error reading file!", raw);
        case TokenError::TooBig:
          return Fail("Error reading file! The value " + Display(token) +
                          " does not fit in 32 bits.",
                      raw);
        case TokenError::None:
          break;
      }
      if (!Store(v, raw)) return Step::Failed;
    }
    return Step::More;
  }

  // The fast path's store of one value; the line is needed only for the
  // message when the file holds more values than it states.
  bool Store(std::int32_t v, std::string_view raw) {
    if (count_ >= n_) {
      Fail("Error reading file! It holds more than the " + std::to_string(n_) +
               " values its \"*Vertices\" line states.",
           raw);
      return false;
    }
    values_[++count_] = v;
    return true;
  }
  std::int32_t* values() { return values_; }
  std::int64_t& count() { return count_; }
  std::int64_t n() const { return n_; }

  // After the last line: completes the object. A file without a "*Vertices"
  // line gives the values of its lines.
  bool Finish() {
    if (failed_) return false;
    if (object_ == nullptr) {
      if (!headerlessBadLine_.empty()) {
        Fail("Error reading file! It has no \"*Vertices\" line, and this line holds no values.",
             headerlessBadLine_);
        return false;
      }
      if (headerless_.empty()) {
        ShowWarning(st_, "No " + std::string(partition_ ? "partition" : "permutation") +
                             " found in " + title_ + "!");
        EndCommandNoTime(st_);
        return false;
      }
      if (headerless_.size() > static_cast<std::size_t>(INT32_MAX - 1)) {
        Fail("Error reading file! Too many values.", "");
        return false;
      }
      if (!Create(static_cast<std::int64_t>(headerless_.size()))) return false;
      std::copy(headerless_.begin(), headerless_.end(), object_->p.begin() + 1);
      count_ = n_;
    }
    SetObjectTitle(*object_, title_);
    if (count_ < n_)
      ShowWarning(st_, "Only " + std::to_string(count_) + " of the " + std::to_string(n_) +
                           " values were found in " + title_ +
                           ": the other positions are 0.");
    if (!partition_) {
      const std::string problem = PermutationProblem(*object_);
      if (!problem.empty())
        ShowWarning(st_, "P" + std::to_string(object_->oznaka_tabele) +
                             " is not a permutation of 1.." + std::to_string(n_) + ": " +
                             problem + ".");
    }
    return true;
  }

  clu1* object() const { return object_; }
  bool failed() const { return failed_; }

  // Takes the half-read object out again and makes the previous object
  // current.
  void Discard() {
    if (object_ != nullptr) {
      clu1* o = object_;
      DisposePartition(st_, o, partition_, true, false);
      object_ = nullptr;
    }
    bool stillThere = false;
    for (const auto& o : ListOf(st_, partition_))
      if (o.get() == previous_) stillThere = true;
    CurrentOf(st_, partition_) = stillThere ? previous_ : nullptr;
  }

  Step Fail(const std::string& warning, std::string_view raw) {
    failed_ = true;
    st_.platform.ShowWarning(warning);
    EndCommandNoTime(st_);
    st_.platform.ShowMessage("Error in line: " + QuotedInMessage(Display(raw), kShownLineLength));
    Discard();
    return Step::Failed;
  }

 private:
  std::string Display(std::string_view raw) const {
    return eightBit_ ? Cp1252ToUtf8(raw) : SanitizeUtf8(raw);
  }

  static bool IsVertices(std::string_view raw) {
    static constexpr char kWord[] = "*VERTICES";
    if (raw.size() < 9) return false;
    for (int i = 0; i < 9; ++i) {
      char c = raw[static_cast<std::size_t>(i)];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != kWord[i]) return false;
    }
    return true;
  }

  // The dimension follows the first nine characters: blanks, then digits up
  // to the first other character.
  Step StartValues(std::string_view raw) {
    std::size_t p = 9;
    while (p < raw.size() && (raw[p] == ' ' || raw[p] == '\t')) ++p;
    std::int64_t n = 0;
    bool digits = false;
    for (; p < raw.size() && raw[p] >= '0' && raw[p] <= '9'; ++p) {
      digits = true;
      n = n * 10 + (raw[p] - '0');
      if (n > INT32_MAX - 1) return Fail("Error reading file! The dimension is too large.", raw);
    }
    if (!digits || n == 0) {
      if (p < raw.size() && raw[p] == '-')
        return Fail("Error reading file! The dimension is negative.", raw);
      ShowWarning(st_, "No " + std::string(partition_ ? "partition" : "permutation") +
                           " found in " + title_ + "!");
      EndCommandNoTime(st_);
      failed_ = true;
      return Step::Failed;
    }
    return Create(n) ? Step::More : Step::Failed;
  }

  bool Create(std::int64_t n) {
    object_ = TryNewPartition(st_, static_cast<int>(n), partition_);
    if (object_ == nullptr) {
      failed_ = true;
      EndCommandNoTime(st_);
      Discard();
      return false;
    }
    n_ = n;
    values_ = object_->p.data();
    return true;
  }

  // Lines before any "*Vertices" line are kept as values in case none comes.
  void CollectHeaderless(std::string_view raw) {
    if (!headerlessBadLine_.empty()) return;
    std::size_t p = 0;
    while (p < raw.size()) {
      while (p < raw.size() && IsValueDelimiter(raw[p])) ++p;
      const std::size_t start = p;
      while (p < raw.size() && !IsValueDelimiter(raw[p])) ++p;
      if (p == start) break;
      std::int32_t v = 0;
      if (ParseValueToken(raw.substr(start, p - start), v) != TokenError::None) {
        headerlessBadLine_ = std::string(raw);
        headerless_.clear();
        headerless_.shrink_to_fit();
        return;
      }
      headerless_.push_back(v);
    }
  }

  State& st_;
  bool partition_;
  std::string title_;
  bool eightBit_;
  bool entities_;
  clu1* previous_;
  clu1* object_ = nullptr;
  std::int32_t* values_ = nullptr;
  std::int64_t n_ = 0;
  std::int64_t count_ = 0;
  bool failed_ = false;
  std::vector<std::int32_t> headerless_;
  std::string headerlessBadLine_;
};

// A file of its own read in large blocks. Lines are handed out as views into
// the buffer; a final line without a line end gets one, so that every line in
// the buffer ends with "\n".
class BlockReader {
 public:
  ~BlockReader() {
    if (file_ != nullptr) std::fclose(file_);
  }
  bool Open(const std::string& name) {
    file_ = std::fopen(name.c_str(), "rb");
    if (file_ == nullptr) return false;
    // A small file gets a small block: filling megabytes for a few lines
    // would cost more than reading them.
    struct stat info {};
    if (fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode))
      block_ = std::clamp<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, 4096, kBlock);
    buf_.resize(block_ + 1);
    Fill();
    if (end_ >= 3 && std::memcmp(buf_.data(), "\xEF\xBB\xBF", 3) == 0) {
      utf8_ = true;
      beg_ = 3;
    }
    // Old Mac text: its lines end at CR alone.
    crLines_ = LinesEndAtCr(std::string_view(buf_.data() + beg_, end_ - beg_));
    if (crLines_) CrToLf(beg_);
    return true;
  }
  bool utf8() const { return utf8_; }
  bool failed() const { return failed_; }

  // Makes sure [beg, lastLineEnd] holds at least one whole line; false at
  // the end of the file.
  bool Ensure() {
    for (;;) {
      if (beg_ < end_) {
        const void* nl = std::memchr(buf_.data() + beg_, '\n', end_ - beg_);
        if (nl != nullptr) return true;
      }
      if (eof_) {
        if (beg_ == end_) return false;
        buf_[end_++] = '\n';  // room is kept for it
        return true;
      }
      Fill();
    }
  }
  // The buffered data [begin, end) ends with a whole line; `end` is one past
  // the last "\n" in the buffer.
  const char* begin() const { return buf_.data() + beg_; }
  const char* LastLineEnd() const {
    const char* b = buf_.data() + beg_;
    std::size_t k = end_ - beg_;
    while (k > 0 && b[k - 1] != '\n') --k;
    return b + k;
  }
  void Consume(const char* upTo) { beg_ = static_cast<std::size_t>(upTo - buf_.data()); }

  // The next line (without its line end) after Ensure().
  std::string_view TakeLine() {
    const char* b = buf_.data() + beg_;
    const char* nl = static_cast<const char*>(std::memchr(b, '\n', end_ - beg_));
    std::string_view line(b, static_cast<std::size_t>(nl - b));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    beg_ += static_cast<std::size_t>(nl - b) + 1;
    return line;
  }
  double Share(std::uint64_t size) const {
    return size == 0 ? 0 : static_cast<double>(consumed_ - (end_ - beg_)) / size;
  }

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 22;

  void Fill() {
    if (eof_) return;
    if (beg_ > 0) {
      std::memmove(buf_.data(), buf_.data() + beg_, end_ - beg_);
      end_ -= beg_;
      beg_ = 0;
    }
    if (buf_.size() - end_ < block_ / 2 + 1) buf_.resize(buf_.size() * 2);  // a very long line
    // One byte is kept for a final "\n".
    const std::size_t room = buf_.size() - 1 - end_;
    const std::size_t from = end_;
    const std::size_t got = std::fread(buf_.data() + end_, 1, room, file_);
    end_ += got;
    consumed_ += got;
    if (got < room) {
      if (std::ferror(file_)) failed_ = true;
      eof_ = true;
    }
    if (crLines_) CrToLf(from);
  }

  // Makes every line end in [from, end_) an LF (a CR before an LF stays, the
  // line taker drops it).
  void CrToLf(std::size_t from) {
    if (pendingCr_ && from < end_ && buf_[from] == '\n') {
      // The LF of a CR LF split between two blocks: the CR has ended the line.
      std::memmove(buf_.data() + from, buf_.data() + from + 1, end_ - from - 1);
      --end_;
    }
    pendingCr_ = false;
    for (std::size_t i = from; i < end_; ++i) {
      if (buf_[i] != '\r') continue;
      if (i + 1 < end_) {
        if (buf_[i + 1] != '\n') buf_[i] = '\n';
      } else {
        buf_[i] = '\n';
        pendingCr_ = !eof_;
      }
    }
  }

  std::FILE* file_ = nullptr;
  std::size_t block_ = kBlock;
  std::vector<char> buf_;
  std::size_t beg_ = 0, end_ = 0;
  std::uint64_t consumed_ = 0;
  bool eof_ = false;
  bool utf8_ = false;
  bool failed_ = false;
  bool crLines_ = false;
  bool pendingCr_ = false;
};

// The values of a file of its own. A line that holds one unsigned number of
// at most nine digits takes a short path; any other line goes through the
// reader's general line handling.
PartitionReader::Step ReadValuesFast(State& st, BlockReader& in, PartitionReader& r,
                                     std::uint64_t fileSize) {
  std::int32_t* const values = r.values();
  const std::int64_t n = r.n();
  std::int64_t count = r.count();  // kept here, handed back around the general path
  while (in.Ensure()) {
    const char* p = in.begin();
    const char* const end = in.LastLineEnd();
    while (p < end) {
      const char* q = p;
      unsigned d = static_cast<unsigned char>(*q) - '0';
      if (d < 10 && count < n) {
        std::uint32_t v = d;
        ++q;
        while ((d = static_cast<unsigned char>(*q) - '0') < 10 && q - p < 9) {
          v = v * 10 + d;
          ++q;
        }
        // Every line in the buffer ends with "\n", so q stays inside it.
        if (*q == '\n') {
          values[++count] = static_cast<std::int32_t>(v);
          p = q + 1;
          continue;
        }
        if (*q == '\r' && q[1] == '\n') {
          values[++count] = static_cast<std::int32_t>(v);
          p = q + 2;
          continue;
        }
      }
      in.Consume(p);
      const std::string_view line = in.TakeLine();
      r.count() = count;
      const PartitionReader::Step s = r.ValueLine(line);
      if (s != PartitionReader::Step::More) return s;
      count = r.count();
      p = in.begin();
    }
    in.Consume(p);
    ReportProgress(st, in.Share(fileSize));
  }
  r.count() = count;
  return PartitionReader::Step::Done;
}

// n + 1 values, all 0. A large array is first reserved and marked for huge
// pages where the system offers them, which makes its first filling several
// times cheaper (fewer page faults).
void AllocateValues(std::vector<std::int32_t>& p, int n) {
  const std::size_t count = static_cast<std::size_t>(n) + 1;
  if (count >= (std::size_t{1} << 20)) {
    p.reserve(count);
    AdviseHugePages(p);
  }
  p.assign(count, 0);
}

}  // namespace

// ---- Construction and disposal ----

clu1* NewPartition(State& st, int n, bool partition) {
  if (n < 0) n = 0;
  auto c = std::make_unique<clu1>();
  AllocateValues(c->p, n);
  std::int32_t& counter = CounterOf(st, partition);
  c->oznaka_tabele = counter++;
  c->vsebina = std::string(12, ' ');
  c->dimen = n;
  auto& list = ListOf(st, partition);
  list.push_back(std::move(c));
  CurrentOf(st, partition) = list.back().get();
  return list.back().get();
}

bool EnoughMemoryForValues(State& st, std::int64_t n, std::size_t bytesPerValue,
                           std::string_view what) {
  const std::uint64_t count = static_cast<std::uint64_t>(std::max<std::int64_t>(n, 0));
  std::string shortage = MemoryShortage(st, what, count, "values", count * bytesPerValue);
  if (shortage.empty()) return true;
  // Commands that make a new object say so briefly; readers say what does not fit.
  if (what.empty()) shortage = "Not enough memory for " + std::to_string(n) + " values!";
  ShowWarning(st, shortage);
  return false;
}

clu1* TryNewPartition(State& st, int n, bool partition) {
  if (!EnoughMemoryForValues(st, n, sizeof(std::int32_t),
                             partition ? "The partition does not fit in memory"
                                       : "The permutation does not fit in memory"))
    return nullptr;
  try {
    return NewPartition(st, n, partition);
  } catch (const std::bad_alloc&) {
    ShowWarning(st, "Not enough memory for " + std::to_string(n) + " values!");
    return nullptr;
  }
}

void DisposePartition(State& st, clu1*& object, bool partition, bool giveBack, bool log) {
  clu1* const target = object;
  auto& list = ListOf(st, partition);
  // Newest first: disposing the partitions of a long macro one after the
  // other from the newest stays linear.
  const auto rit = std::find_if(list.rbegin(), list.rend(),
                                [&](const auto& o) { return o.get() == target; });
  const auto it = rit == list.rend() ? list.end() : std::prev(rit.base());
  if (target == nullptr || it == list.end()) {
    object = list.empty() ? nullptr : list.front().get();
    return;
  }
  const std::int32_t number = target->oznaka_tabele;
  const std::int32_t n = target->dimen;
  if (log)
    LogLine(st, std::string(KindLetter(partition)) + " " + std::to_string(number) + " D" +
                    KindLetter(partition) + (giveBack ? "1" : "") + " " + Dimension(n));
  std::int32_t& counter = CounterOf(st, partition);
  if (giveBack && number == counter - 1) --counter;
  list.erase(it);
  clu1* const head = list.empty() ? nullptr : list.front().get();
  if (CurrentOf(st, partition) == target) CurrentOf(st, partition) = head;
  if (st.SecondPartition == target) st.SecondPartition = nullptr;
  if (st.ThirdPartition == target) st.ThirdPartition = nullptr;
  object = head;
}

bool ConfirmDisposePartition(State& st, clu1*& object, bool partition) {
  if (object == nullptr) return false;
  const std::string word = partition ? "partition " : "permutation ";
  const Button b = st.platform.Message(
      {MessageKind::Warning, "Dispose " + word + object->vsebina + " ?", {Button::Yes, Button::No},
       false});
  if (b != Button::Yes) return false;
  DisposePartition(st, object, partition, false, true);
  return true;
}

// ---- Files ----

std::string PartitionFileName(const std::string& name, bool partition) {
  if (name.size() >= 4 && name[name.size() - 4] == '.') return name;
  return name + (partition ? ".clu" : ".per");
}

bool ReadPartitionFile(State& st, const std::string& fileName, bool partition) {
  BeginObjectRead(st, partition ? "Partition" : "Permutation", fileName);

  const std::string toOpen = PartitionFileName(fileName, partition);
  BlockReader in;
  if (!in.Open(toOpen)) {
    bool ok = true;
    WarnAndAbort(st, "Cannot open file " + toOpen, ok);
    return false;
  }
  std::error_code ec;
  const std::uint64_t size = std::filesystem::file_size(toOpen, ec);

  PartitionReader r(st, partition, fileName, !in.utf8(), !in.utf8());
  PartitionReader::Step step = PartitionReader::Step::More;
  while (step == PartitionReader::Step::More && !r.InValues() && in.Ensure())
    step = r.HeaderLine(in.TakeLine());
  if (step == PartitionReader::Step::More && r.InValues()) step = ReadValuesFast(st, in, r, size);
  if (step == PartitionReader::Step::Failed || r.failed()) return false;
  if (in.failed()) {
    r.Fail("Error reading file!", "");
    return false;
  }
  if (!r.Finish()) return false;

  clu1* c = r.object();
  LogLine(st, std::string(KindLetter(partition)) + " " + std::to_string(c->oznaka_tabele) +
                  (partition ? " RDC \"" : " RDP \"") + LoggedFileName(st, fileName) + "\"" +
                  Dimension(c->dimen));
  EndCommand(st);
  return true;
}

bool ReadPartitionFile(State& st, TextReader& in, const std::string& name, bool partition) {
  BeginObjectRead(st, partition ? "Partition" : "Permutation", name);

  PartitionReader r(st, partition, name, false, !in.IsUtf8());  // lines come as UTF-8
  PartitionReader::Step step = PartitionReader::Step::More;
  bool have = true;  // the current line is the first to look at
  while (step == PartitionReader::Step::More) {
    if (!have) {
      if (!in.ReadLine(st.CurrentLine)) {
        st.CurrentLine.clear();
        break;
      }
    }
    have = false;
    step = r.InValues() ? r.ValueLine(st.CurrentLine) : r.HeaderLine(st.CurrentLine);
  }
  if (step == PartitionReader::Step::Failed || r.failed()) return false;
  if (!r.Finish()) return false;
  EndCommand(st);
  return true;
}

namespace {

// The body of a file: "*Vertices <n>" and the values, in large pieces.
void WriteBody(TextWriter& out, const clu1& object) {
  const int n = ValueCount(object);
  std::string buf = "*Vertices " + std::to_string(n);
  buf += kLineEnd;
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  buf.reserve(kPiece + 32);
  char digits[16];
  for (int i = 1; i <= n; ++i) {
    const auto r = std::to_chars(digits, digits + sizeof digits, object.p[i]);
    buf.append(digits, r.ptr);
    buf += kLineEnd;
    if (buf.size() >= kPiece) {
      out.WriteOutputText(buf);
      buf.clear();
    }
  }
  out.WriteOutputText(buf);
}

}  // namespace

std::uint64_t PartitionBodyBytes(const clu1& object) {
  const int n = ValueCount(object);
  std::uint64_t bytes = 10 + DecimalWidth(static_cast<std::uint64_t>(std::max(n, 0))) + kLineEnd.size();
  for (int i = 1; i <= n; ++i) {
    const std::int32_t c = object.p[i];
    bytes += (c < 0 ? 1 : 0) + DecimalWidth(c < 0 ? 0 - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c)) +
             kLineEnd.size();
  }
  return bytes;
}

namespace {

std::string SavingTitle(bool partition, const std::string& name) {
  return std::string("Saving ") + (partition ? "partition" : "permutation") +
         " to file   ---    " + name;
}

}  // namespace

bool WritePartitionFile(State& st, const clu1& object, const std::string& fileName,
                        bool partition) {
  const std::string name = PartitionFileName(fileName, partition);
  const bool utf8 = st.options.SaveUnicode;
  SaveLimit limit;
  const FileNeed need{static_cast<std::uint64_t>(std::max(ValueCount(object), 0)), "values",
                      PartitionBodyBytes(object) + (utf8 ? 3 : 0), 0};
  if (!RoomForFile(st, name, need, limit)) return false;
  TextWriter out;
  if (!out.Create(name, utf8)) {
    bool ok = true;
    WarnWriteFailureAndAbort(st, out.FailureMessage(), ok);
    return false;
  }
  out.Limit(limit);
  BeginCommand(st, SavingTitle(partition, name));
  WriteBody(out, object);
  if (!out.Close()) {
    bool ok = true;
    WarnWriteFailureAndAbort(st, out.FailureMessage(), ok);
    return false;
  }
  LogLine(st, std::string(KindLetter(partition)) + " " + std::to_string(object.oznaka_tabele) +
                  (partition ? " WC \"" : " WP \"") + LoggedQuotedText(name) + "\"" +
                  Dimension(ValueCount(object)));
  EndCommand(st);
  return true;
}

bool WritePartitionFile(State& st, const clu1& object, TextWriter& out,
                        const std::string& fileName, bool partition) {
  out.WriteOutputLine(std::string(partition ? "*Partition " : "*Permutation ") +
                      EncodedNameFromTitle(object.vsebina));
  BeginCommand(st, SavingTitle(partition, fileName));
  WriteBody(out, object);
  if (!out.Flush()) {
    bool ok = true;
    WarnWriteFailureAndAbort(st, out.FailureMessage(), ok);
    return false;
  }
  EndCommand(st);
  return true;
}

static bool OpenObjectDialog(State& st, bool partition) {
  FileRequest request;
  request.filter =
      partition ? "Vexal partitions (*.clu)|*.clu" : "Vexal permutations (*.per)|*.per";
  request.defaultExt = partition ? "clu" : "per";  // a name typed without it is found
  request.initialDir = st.Net_Dir;
  request.fileName.clear();
  const std::optional<FileAnswer> answer = st.platform.OpenFile(request);
  if (!answer || answer->files.empty()) return false;
  const std::string& file = answer->files.front();
  const bool ok = ReadPartitionFile(st, file, partition);
  if (ok) {
    if (partition) PublishPartition(st, *st.CurrentPartition);
    else PublishPermutation(st, *st.CurrentPermutation);
  }
  st.Net_Dir = std::filesystem::path(file).parent_path().string();
  return ok;
}

bool OpenPartitionDialog(State& st) { return OpenObjectDialog(st, true); }
bool OpenPermutationDialog(State& st) { return OpenObjectDialog(st, false); }

// ---- Listing ----

static ObjectListing ListObject(State& st, const clu1& object, bool partition) {
  ObjectListing listing;
  listing.caption = std::string(partition ? "Viewing Partition   ---    "
                                          : "Viewing Permutation ---    ") +
                    object.vsebina;
  const int n = ValueCount(object);
  const net1* net = st.CurrentNetwork;
  const bool labels = net != nullptr && net->HasVertexData() && net->dimen == n &&
                      net->vd.size() > static_cast<std::size_t>(n);
  listing.lines.reserve(static_cast<std::size_t>(std::min(n, 10000)));
  for (int i = 1; i <= n; ++i) {
    if (i == 1001 || i == 10001) {
      const Button b = st.platform.Message(
          {MessageKind::Confirmation, "Still want to continue?", {Button::Yes, Button::No}, false});
      if (b != Button::Yes) return listing;
    }
    std::string line = IntToStrWidth(i, VertexNumberWidth) + ". " +
                       IntToStrWidth(object.p[i], VertexNumberWidth);
    if (labels) {
      // A permutation names the vertex at the position; a value outside
      // 1..n names none.
      const std::int64_t v = partition ? i : object.p[i];
      if (v >= 1 && v <= n) line += " - " + net->vd[static_cast<std::size_t>(v)].id;
    }
    listing.lines.push_back(std::move(line));
  }
  listing.complete = true;
  return listing;
}

static ObjectListing ViewObject(State& st, const clu1& object, bool partition) {
  ObjectListing l = ListObject(st, object, partition);
  if (l.complete && st.options.AutoReport) AppendLinesToReport(st, l.caption, l.lines, "", false);
  return l;
}

ObjectListing ViewPartition(State& st, const clu1& object) { return ViewObject(st, object, true); }
ObjectListing ViewPermutation(State& st, const clu1& object) {
  return ViewObject(st, object, false);
}

// ---- Small shared helpers ----

int ValueCount(const clu1& object) {
  const std::size_t held = object.p.empty() ? 0 : object.p.size() - 1;
  if (object.dimen <= 0) return 0;
  return static_cast<int>(std::min(static_cast<std::size_t>(object.dimen), held));
}

std::string PermutationProblem(const clu1& object) {
  const int n = ValueCount(object);
  std::vector<std::int32_t> seenAt(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    const std::int32_t v = object.p[i];
    if (v < 1 || v > n)
      return "value " + std::to_string(v) + " at position " + std::to_string(i) +
             " is outside 1.." + std::to_string(n);
    if (seenAt[v] != 0)
      return "vertex " + std::to_string(v) + " appears twice (positions " +
             std::to_string(seenAt[v]) + " and " + std::to_string(i) + ")";
    seenAt[v] = i;
  }
  if (object.dimen > n) return "it holds fewer values than its dimension";
  return {};
}

void SetObjectTitle(clu1& object, const std::string& text) {
  object.vsebina = std::to_string(object.oznaka_tabele) + ". " + text + Dimension(object.dimen);
}

static void Publish(Selector& selector, const clu1& object) {
  selector.Add(object.vsebina);
  selector.Select(static_cast<int>(selector.items.size()) - 1);
}

void PublishPartition(State& st, const clu1& object) { Publish(st.selectors.Clustering, object); }
void PublishPermutation(State& st, const clu1& object) {
  Publish(st.selectors.Permutation, object);
}

}  // namespace vexal
