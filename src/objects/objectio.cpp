// Shared pieces of the object files (".vec", ".cls", ".hie") and of their commands.
#include "objects/objectio.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/quoting.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/safesave.h"
#include "objects/partitions.h"
#include "core/state.h"

namespace vexal {

namespace {

// Supplies the steps that readers and writers of object files share: picking lines from an own or
// a borrowed file, cutting and converting tokens, formatting numbers and dropping objects from the
// state's lists. A reader opens its source through OpenObjectSource, then pulls lines into
// State::CurrentLine and hands them to the token functions. A writer must get true from
// ObjectLineTarget::Open before it uses Out(), whose pointer is null until then, and ends with
// Close. The number parsers return false for a bad token and leave the caller's variable
// unchanged.
bool IsMemberDelimiter(char c) {
  switch (c) {
    case ' ': case '(': case ')': case ',': case '-': case '/': case '[': case ']': case '|':
      return true;
    default:
      return false;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Removes the blank character alone; a tab stays in the text and makes the later integer parse
// fail.
std::string WithoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// Compares the first four characters with ASCII letters folded to lower case, so "FROM" and "From"
// match as well.
bool StartsWithFrom(std::string_view s) {
  if (s.size() < 4) return false;
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>(s[i] >= 'A' && s[i] <= 'Z' ? s[i] - 'A' + 'a' : s[i]);
    if (c != "from"[i]) return false;
  }
  return true;
}

template <class T>
void RemoveFrom(std::vector<std::unique_ptr<T>>& list, T* obj) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == obj) {
      // Erasing the unique_ptr frees the object and invalidates the iterator, hence the immediate
      // return. An object that is not in the list changes nothing.
      list.erase(it);
      return;
    }
  }
}

}  // namespace

std::string WithObjectExtension(const std::string& name, std::string_view ext) {
  // Step back over the last three characters (whole UTF-8 sequences).
  std::size_t i = name.size();
  // Walks back four characters, not bytes: continuation bytes (10xxxxxx) are stepped over together
  // with their lead byte. In "a.cls" the fourth character from the end is ".", so the name stays
  // even when ext is ".vec"; "a.hi" gets the extension.
  for (int chars = 0; chars < 4 && i > 0; ++chars) {
    do {
      --i;
    } while (i > 0 && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80);
    if (chars == 3 && name[i] == '.') return name;
  }
  return name + std::string(ext);
}

// ---- ObjectLineSource ----

bool ObjectLineSource::Open(const std::string& fileName) {
  owned_ = std::make_unique<TextReader>();
  fileName_ = fileName;
  if (!owned_->Open(fileName)) {
    // Dropping the reader makes a failed source behave as an ended one: Eof() is true and ReadLine
    // gives an empty line.
    owned_.reset();
    reader_ = nullptr;
    return false;
  }
  reader_ = owned_.get();
  return true;
}

bool ObjectLineSource::Rewind() {
  // A borrowed reader belongs to the caller and cannot be restarted from here. The own one is
  // reopened in place, so reader_ stays valid.
  if (owned_ == nullptr) return false;
  return owned_->Open(fileName_);
}

bool ObjectLineSource::ReadLine(State& st) {
  if (reader_ == nullptr) {
    st.CurrentLine.clear();
    return false;
  }
  return reader_->ReadLine(st.CurrentLine);
}

void ObjectLineSource::Close() {
  if (owned_ != nullptr) owned_->Close();
}

// ---- Lines and tokens ----

std::string CommentEcho(std::string_view line, bool utf8) {
  // substr(1) on an empty view would throw, hence the test. The cut to 200 comes before decoding,
  // so an entity counts with its written length.
  std::string_view rest = line.empty() ? line : line.substr(1);
  rest = Utf8Left(rest, 200);
  return "  " + (utf8 ? std::string(rest) : DecodeEntities(rest));
}

bool IsVerticesLine(std::string_view line) {
  static constexpr std::string_view kWord = "*VERTICES";
  if (line.size() < kWord.size()) return false;
  for (std::size_t i = 0; i < kWord.size(); ++i) {
    const char c = line[i] >= 'a' && line[i] <= 'z' ? static_cast<char>(line[i] - 'a' + 'A')
                                                     : line[i];
    if (c != kWord[i]) return false;
  }
  return true;
}

bool ParseRealToken(std::string_view token, double& value) {
  // from_chars does not accept a leading "+", so it is removed first. Without the second test
  // "+-5" would then pass as -5.
  if (!token.empty() && token.front() == '+') {
    token.remove_prefix(1);
    if (!token.empty() && token.front() == '-') return false;
  }
  if (token.empty()) return false;
  double v = 0;
  const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
  // The token must be used up, so "1.5x" fails. from_chars also reads "inf" and "nan", which the
  // finite test turns away.
  if (r.ec != std::errc() || r.ptr != token.data() + token.size() || !std::isfinite(v))
    return false;
  value = v;
  return true;
}

bool ParseIntToken(std::string_view token, std::int32_t& value) {
  if (!token.empty() && token.front() == '+') {
    token.remove_prefix(1);
    if (!token.empty() && token.front() == '-') return false;
  }
  if (token.empty()) return false;
  std::int32_t v = 0;
  const auto r = std::from_chars(token.data(), token.data() + token.size(), v, 10);
  // "3.0" fails because parsing stops at the point, and 2147483648 fails as out of range for 32
  // bits.
  if (r.ec != std::errc() || r.ptr != token.data() + token.size()) return false;
  value = v;
  return true;
}

void AppendFixed(std::string& out, double x, int decimals) {
  if (std::isnan(x)) {
    out += "Nan";
    return;
  }
  if (std::isinf(x)) {
    out += x > 0 ? "+Inf" : "-Inf";
    return;
  }
  char buf[400];
  // The largest double has 309 digits before the point, so with sign and point the buffer holds up
  // to 89 decimals; beyond that RealToStr takes over.
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) {
    out += RealToStr(0, decimals, x);
    return;
  }
  const char* begin = buf;
  // A value that rounds to zero is written without its sign.
  if (buf[0] == '-') {
    // For example -0.0000001 with 6 decimals comes out as "-0.000000" and is appended as
    // "0.000000".
    bool zero = true;
    for (const char* q = buf + 1; q != r.ptr; ++q)
      if (*q != '0' && *q != '.') zero = false;
    if (zero) ++begin;
  }
  out.append(begin, static_cast<std::size_t>(r.ptr - begin));
}

void AppendRight(std::string& out, std::string_view text, int width) {
  // The signed comparison comes first because the unsigned subtraction would wrap for a longer
  // text, which is appended uncut. Width is counted in bytes.
  if (static_cast<int>(text.size()) < width) out.append(width - text.size(), ' ');
  out += text;
}

std::string_view NextMemberToken(std::string_view s, std::size_t& pos) {
  std::size_t p = std::min(pos, s.size());
  while (p < s.size()) {
    if (!IsMemberDelimiter(s[p])) break;
    // A "-" directly before a digit, at the start or after another
    // delimiter, is a sign.
    if (s[p] == '-' && p + 1 < s.size() && IsDigit(s[p + 1]) &&
        (p == 0 || IsMemberDelimiter(s[p - 1])))
      break;
    ++p;
  }
  // An empty token means that only delimiters were left. In "1--3" the first "-" follows a digit
  // and is skipped, while the second follows a delimiter and becomes the sign, giving 1 and -3.
  const std::size_t start = p;
  if (p < s.size() && s[p] == '-') ++p;
  while (p < s.size() && !IsMemberDelimiter(s[p])) ++p;
  pos = p;
  return s.substr(start, p - start);
}

bool SelectionListValid(std::string_view text) {
  // Checks what lies between the first "[" and the next "]", or the whole text when there are no
  // brackets: "Classes [1-3,5]" is checked as "1-3,5".
  std::size_t p = text.find('[');
  p = p == std::string_view::npos ? 0 : p + 1;
  const std::size_t end = std::min(text.find(']', p), text.size());
  std::string_view body = text.substr(p, end - p);
  std::int32_t v;
  while (true) {
    const std::size_t sep = body.find_first_of(",/");
    const std::string element = WithoutBlanks(body.substr(0, sep));
    // Empty elements are passed over, so "1,,2" and an empty list are valid.
    if (!element.empty()) {
      // The first "-" splits the element. For "-5" the left part is empty and the list is refused.
      const std::size_t dash = element.find('-');
      if (dash == std::string::npos) {
        if (!ParseIntToken(element, v)) return false;
      } else {
        const std::string_view a = std::string_view(element).substr(0, dash);
        const std::string_view b = std::string_view(element).substr(dash + 1);
        if (StartsWithFrom(a)) {
          if (!ParseIntToken(b, v)) return false;
        } else {
          if (!ParseIntToken(a, v)) return false;
          if (b.find('*') == std::string_view::npos && !ParseIntToken(b, v)) return false;
        }
      }
    }
    if (sep == std::string_view::npos) break;
    body.remove_prefix(sep + 1);
  }
  return true;
}

std::string BadSelectionListMessage(std::string_view text) {
  return "Selection list " + std::string(text) + " holds an element that is not a number!";
}

void WarnLineAndAbort(State& st, const std::string& warning, const std::string& line, bool& ok) {
  st.platform.ShowWarning(warning);
  st.platform.ShowMessage("Error in line: " + QuotedInMessage(line));
  ok = false;
  EndCommandNoTime(st);
}

void BeginObjectRead(State& st, std::string_view kind, const std::string& name) {
  std::string title = "Reading ";
  title += kind;
  title += "   ---    ";
  title += name;
  if (st.PlayingMacroFile) ReportLine(st, title);
  else BeginCommand(st, title);
}

bool OpenObjectSource(State& st, ObjectLineSource& src, const std::string& fileName,
                      std::string_view ext, bool ownFile, TextReader* open) {
  // The abort helper needs a flag to clear; the caller learns of the failure from the return value
  // instead.
  bool ok = true;
  if (ownFile) {
    const std::string name = WithObjectExtension(fileName, ext);
    if (!src.Open(name)) {
      WarnAndAbort(st, "Cannot open file " + name, ok);
      return false;
    }
    return true;
  }
  if (open == nullptr || !open->IsOpen()) {
    WarnAndAbort(st, "Error reading file!", ok);
    return false;
  }
  src.Borrow(*open);
  return true;
}

bool ObjectLineTarget::Open(State& st, const std::string& fileName, std::string_view ext,
                            bool ownFile, TextWriter* open, std::string_view keyword,
                            std::string_view title, const FileNeed& body,
                            const std::function<std::uint64_t()>& exact) {
  name_ = fileName;
  if (ownFile) {
    name_ = WithObjectExtension(fileName, ext);
    const bool utf8 = st.options.SaveUnicode;
    // A UTF-8 file starts with a three-byte mark, which is added to both the bound and the exact
    // size so that they describe the same file.
    const std::uint64_t mark = utf8 ? 3 : 0;
    FileNeed need = body;
    need.bytes += mark;
    SaveLimit limit;
    // The room is checked before Create, so a refused save creates no file. The exact size is
    // passed as a function, to be computed on demand.
    if (!RoomForFile(st, name_, need, [&] { return exact() + mark; }, limit)) return false;
    if (!own_.Create(name_, utf8)) {
      bool ok = true;
      WarnWriteFailureAndAbort(st, own_.FailureMessage(), ok);
      return false;
    }
    own_.Limit(limit);
    out_ = &own_;
    return true;
  }
  if (open == nullptr || !open->IsOpen()) return false;
  out_ = open;
  std::string section(keyword);
  section += ' ';
  section += EncodedNameFromTitle(title);
  out_->WriteOutputLine(section);
  return true;
}

bool ObjectLineTarget::Close(State& st) {
  // In open-file mode own_ was never opened, and the caller's file must stay open for further
  // sections.
  if (!own_.IsOpen()) return true;
  if (!own_.Close()) {
    WarnWriteFailure(st, own_.FailureMessage());
    EndCommandNoTime(st);
    return false;
  }
  return true;
}

// ---- Lists ----

void RemoveVectorFromList(State& st, vec* v) {
  if (v == nullptr) return;
  // The references are cleared before the list frees the vector, since they would dangle
  // afterwards.
  if (st.CurrentVector == v) st.CurrentVector = nullptr;
  if (st.SecondVector == v) st.SecondVector = nullptr;
  RemoveFrom(st.Vectors, v);
}

void RemoveClusterFromList(State& st, skupina* c) {
  if (c == nullptr) return;
  if (st.CurrentCluster == c) st.CurrentCluster = nullptr;
  RemoveFrom(st.Clusters, c);
}

void RemoveHierarchyFromList(State& st, hier* h) {
  if (h == nullptr) return;
  if (st.CurrentHierarchy == h) st.CurrentHierarchy = nullptr;
  RemoveFrom(st.Hierarchies, h);
}

clu1* MakePartition(State& st, int n) { return NewPartition(st, n, true); }

clu1* MakePermutation(State& st, int n) { return NewPartition(st, n, false); }

// ---- Date and time ----

std::string DateText(double days) {
  // Days since 1899-12-30 to a civil date (proleptic Gregorian).
  const long long z0 = static_cast<long long>(std::floor(days)) - 25569;  // since 1970-01-01
  // Counts days from 0000-03-01 instead. With years that begin in March the leap day is the last
  // day of the year, which keeps the month formula regular.
  const long long z = z0 + 719468;
  // 146097 days make 400 Gregorian years. The shift for negative z turns C++ truncation into
  // rounding down.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = yoe + era * 400;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // March is month 0, and five months from there span 153 days. For 45351 days, doy is 365 and mp
  // is 11, giving day 29 of month 2, "02-29-2024".
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so their civil year is one higher.
  if (m <= 2) ++y;
  char buf[80];
  std::snprintf(buf, sizeof buf, "%02lld-%02lld-%04lld", m, d, y);
  return buf;
}

std::string TimeOfDayText(double days) {
  const double fraction = days - std::floor(days);
  // A whole second may be stored slightly too small; 43199.9999999 becomes 43200 and shows as
  // 12:00:00 instead of 11:59:59. If this reaches 86400, the remainder by 24 below gives hour 0.
  const auto total = static_cast<long long>(std::floor(fraction * 86400.0 + 1e-6));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", (total / 3600) % 24, (total / 60) % 60,
                total % 60);
  return buf;
}

}  // namespace vexal
