// Reading a network file.
#include "files/netread.h"

#include "core/quoting.h"

#include <cmath>
#include <filesystem>
#include <new>

#include "core/bracket.h"
#include "core/sessionlog.h"
#include "core/memory.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "files/native_format.h"
#include "files/netread_impl.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {
namespace netread {

namespace {

using native::LineError;
using native::Section;

constexpr std::int64_t kProgressEvery = 1000000;
constexpr std::size_t kShownLineLength = 200;  // of a line quoted in a message

// Byte offset of the n-th character (0-based), npos beyond the end.
std::size_t CharOffset(std::string_view s, std::size_t n) {
  // p stands on the first byte of character c. In "éab*" the fourth character is at byte 4,
  // because é takes two bytes: p goes 0, 2, 3, 4.
  std::size_t p = 0;
  for (std::size_t c = 0; c < n; ++c) {
    if (p >= s.size()) return std::string_view::npos;
    // Passes the lead byte; the bytes of the form 10xxxxxx that follow belong to the same
    // character.
    ++p;
    while (p < s.size() && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) ++p;
  }
  return p < s.size() ? p : std::string_view::npos;
}

// The number after a keyword such as "NC=" (directly or after blanks); -1
// when the keyword is missing or no whole number follows.
std::int64_t NumberAfter(std::string_view upper, std::string_view key) {
  // Takes the first place where the key occurs, in text that must already be in capitals. "NR=3
  // NC= 5" with the key "NC=" gives 5.
  const std::size_t at = upper.find(key);
  if (at == std::string_view::npos) return -1;
  std::size_t p = at + key.size();
  while (p < upper.size() && (upper[p] == ' ' || upper[p] == '\t')) ++p;
  std::size_t e = p;
  while (e < upper.size() && upper[e] >= '0' && upper[e] <= '9') ++e;
  std::int64_t v = 0;
  // No digit after the key, or a number that ParseWholeNumber refuses, gives the same -1 as a
  // missing key.
  if (e == p || !native::ParseWholeNumber(upper.substr(p, e - p), v)) return -1;
  return v;
}

std::string UpperCopy(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = Upper(c);
  return u;
}

}  // namespace

// ---- Sources and helpers ----

MemorySource::MemorySource(std::string_view bytes) : all_(bytes), rest_(bytes) {
  // A byte order mark settles the encoding: with it the lines are read as UTF-8, without it as
  // code page 1252.
  if (rest_.size() >= 3 && rest_.substr(0, 3) == "\xEF\xBB\xBF") {
    utf8_ = true;
    rest_.remove_prefix(3);
  }
  // Decided once for the whole text: either a lone carriage return ends a line, or just the line
  // feed does.
  crLines_ = LinesEndAtCr(rest_);
}

// The line handed out points into the caller's bytes or into buf_, which the next converted line
// overwrites; whoever needs it longer must copy it.
bool MemorySource::Next(std::string_view& line) {
  if (rest_.empty()) return false;
  std::size_t nl = crLines_ ? rest_.find_first_of("\r\n") : rest_.find('\n');
  std::string_view raw = rest_.substr(0, nl);
  // In text with carriage returns as line ends, a CR LF pair must count as one end, or an empty
  // line would appear between two lines.
  if (nl != std::string_view::npos && rest_[nl] == '\r' && nl + 1 < rest_.size() &&
      rest_[nl + 1] == '\n')
    ++nl;
  rest_.remove_prefix(nl == std::string_view::npos ? rest_.size() : nl + 1);
  // Where lines end at the line feed, the carriage return of a CR LF pair is still at the end of
  // raw.
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  ++lineNumber_;
  // Pure ASCII reads the same in both encodings, so it is passed on without a copy.
  if (IsAscii(raw)) {
    line = raw;
  } else {
    buf_ = utf8_ ? SanitizeUtf8(raw) : Cp1252ToUtf8(raw);
    line = buf_;
  }
  return true;
}

bool MemorySource::Rewind() {
  rest_ = all_;
  // all_ still begins with the byte order mark, which has to be skipped again. The encoding and
  // the kind of line end stay as the constructor found them.
  if (utf8_) rest_.remove_prefix(3);
  lineNumber_ = 0;
  return true;
}

namespace {

// Goes back by characters, not bytes, so the result does not begin in the middle of a UTF-8
// character.
std::string_view LastFourChars(std::string_view s) {
  std::size_t p = s.size();
  for (int c = 0; c < 4 && p > 0; ++c) {
    --p;
    while (p > 0 && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) --p;
  }
  return s.substr(p);
}

}  // namespace

// Gives the ending that a title line must have to name this file. "dir/water.xyz" gives ".xyz";
// "mol.1234" has no letter after the dot and gives its last four characters, "1234".
std::string_view MoleculeTitleEnding(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // A dot at the very start of the name begins no extension.
  if (dot != std::string_view::npos && dot > 0) {
    const std::string_view ext = name.substr(dot);
    for (const char c : ext)
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return ext;
  }
  return LastFourChars(name);
}

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  // An empty tail matches nothing; otherwise every line would pass for a title when the file name
  // has no ending.
  if (tail.empty() || text.size() < tail.size()) return false;
  const std::string_view end = text.substr(text.size() - tail.size());
  for (std::size_t k = 0; k < tail.size(); ++k)
    if (Upper(end[k]) != Upper(tail[k])) return false;
  return true;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  if (part.empty()) return true;
  // Written as a sum, because text.size() - part.size() would wrap round to a huge number for a
  // part longer than the text.
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < part.size() && Upper(text[i + k]) == Upper(part[k])) ++k;
    if (k == part.size()) return true;
  }
  return false;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string Shown(std::string_view line) { return QuotedInMessage(line, kShownLineLength); }

// ---- The reader ----

void NetworkReader::Begin() {
  playing_ = st_.PlayingMacroFile;
  st_.platform.ShowReport();
  const std::string title = "Reading Network   ---    " + name_;
  // While a macro is played, the reading is a step of a command already running, so it neither
  // begins nor ends one. The places that end the command test playing_ for the same reason.
  if (playing_) ReportLine(st_, title);
  else BeginCommand(st_, title);
  startTime_ = st_.platform.Now();
}

// Ends the reading without restoring any object lists, so it fits failures before a network was
// made; after that Abandon is needed.
void NetworkReader::Fail(const std::string& warning) {
  st_.platform.ShowWarning(warning);
  if (!playing_) EndCommandNoTime(st_);
}

// Detection: reads lines until the format is known. Native files are
// recognised by "*" and "%" lines and end the detection at "*Vertices";
// the foreign formats by their first lines; a file that is none of them is
// taken as numbered adjacency lines, whose largest first number is n.
NetworkReader::Detected NetworkReader::Detect() {
  const std::string_view ext = MoleculeTitleEnding(fileName_);
  bool any = false;
  std::string firstSemicolon;  // a ball-and-stick header not naming the file
  std::int64_t firstSemicolonNumber = 0;
  std::int64_t largest = 0;
  std::string_view line;
  for (;;) {
    // Peek consumes the line, so formats that are read on from here continue after the last line
    // seen, and the others are rewound in ReadForeign.
    if (!Peek(line)) {
      lastLine_ = {};
      break;
    }
    any = true;
    lastLine_ = line;
    const std::size_t fourth = CharOffset(line, 3);
    // An empty line belongs to this group too, which is why the tests of text[0] further down can
    // rely on at least one character.
    const bool nativeLike = line.empty() || line[0] == '*' || line[0] == '%' ||
                            (fourth != std::string_view::npos && line[fourth] == '*') ||
                            native::StartsWithKeyword(line, "DL");
    if (nativeLike) {
      kind = kNativeNetwork;
      if (line[0] == '%') ReportLine(st_, "  " + Decoded(line.substr(1)));
      if (native::VerticesKeywordPosition(line) != std::string_view::npos) {
        // Copied, because line is a view that the next read may overwrite, while the header is
        // still needed for the error message.
        headerLine_.assign(line);
        native::VerticesHeader h;
        std::string_view bad;
        headerError_ = native::ParseVerticesHeader(line, h, bad);
        headerBad_ = Shown(bad);
        // Set even when the header is faulty; the result returned decides whether they are used.
        n_ = h.n;
        m = h.m;
        return headerError_ == LineError::None ? Detected::Native : Detected::BadHeader;
      }
      if (native::StartsWithKeyword(line, "DL")) {
        kind = kUcinetDl;
        // The line after "DL" holds the dimensions, and DetectDl needs nothing further.
        if (!Peek(line)) {
          lastLine_ = {};
          return Detected::NotUnderstood;
        }
        lastLine_ = line;
        return DetectDl(line);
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
      // Kept with its line number as a stand-by title, in case no ";" line ends like the file
      // name.
      if (firstSemicolon.empty()) {
        firstSemicolon.assign(line);
        firstSemicolonNumber = src_->LineNumber();
      }
      if (EndsWithNoCase(text, ext)) {
        titleLine_.assign(line);
        titleLineNumber_ = src_->LineNumber();
        return DetectBallAndStick();
      }
      continue;
    }
    // Tested before ".MOL", so a file named x.mol is first taken for a molecule list;
    // DetectAfterTitle corrects that when no atom count follows.
    if (EndsWithNoCase(text, ext)) {
      kind = kMoleculeList;
      titleLine_.assign(line);
      titleLineNumber_ = src_->LineNumber();
      return DetectAfterTitle();
    }
    if (EndsWithNoCase(text, ".MOL") || EndsWithNoCase(text, ".MDL")) {
      kind = kMdlMol;
      titleLine_.assign(line);
      titleLineNumber_ = src_->LineNumber();
      return DetectAfterTitle();
    }
    if (native::StartsWithKeyword(text, "0 HEAD")) {
      kind = kGedcom;
      return DetectGedcom();
    }
    // Numbers are collected only as long as no line has pointed to another format. The first token
    // of the line counts and the rest is not looked at.
    if (kind == kAdjacencyLines) {
      std::size_t pos = 0;
      std::int64_t v = 0;
      if (native::ParseWholeNumber(NextToken(text, pos), v) && v > largest) largest = v;
    }
  }
  if (!any) return Detected::Empty;
  if (kind == kBallAndStick) {
    // No header line names the file (a renamed file): the first ";" line is
    // taken as the title.
    if (!Rewind()) return Detected::NotUnderstood;
    std::string_view skip;
    // Reads up to and including the title line, so that DetectBallAndStick starts just behind it,
    // as it does when the title was found directly.
    while (src_->LineNumber() < firstSemicolonNumber && Peek(skip)) {
    }
    titleLine_ = firstSemicolon;
    titleLineNumber_ = firstSemicolonNumber;
    return DetectBallAndStick();
  }
  if (kind == kNativeNetwork) return Detected::NoHeader;
  // A number too large for a vertex count is treated like no number at all, and the file is not
  // understood.
  if (largest > 2147483647) largest = 0;
  n_ = static_cast<std::int32_t>(largest);
  return largest > 0 ? Detected::Foreign : Detected::NotUnderstood;
}

// The line after a molecule title: an atom count (a molecule list), or else
// the rest of the header of an MDL MOL file, whose fourth line counts the atoms.
NetworkReader::Detected NetworkReader::DetectAfterTitle() {
  std::string_view line;
  if (kind == kMoleculeList) {
    if (!Peek(line)) return Detected::NotUnderstood;
    lastLine_ = line;
    std::int64_t count = 0;
    if (native::ParseWholeNumber(Trimmed(line), count)) {
      // A count too large for 32 bits becomes 0, which Read then refuses as no vertices.
      if (count > 2147483647) count = 0;
      n_ = static_cast<std::int32_t>(count);
      return Detected::Foreign;
    }
    kind = kMdlMol;
  } else {
    if (!Peek(line)) return Detected::NotUnderstood;
  }
  for (int k = 0; k < 2; ++k) {
    if (!Peek(line)) return Detected::NotUnderstood;
  }
  lastLine_ = line;
  // The atom count is cut out by position, not by blanks, since full columns run together:
  // "120121" means 120 atoms. Text that is no number gives 0.
  n_ = std::max<std::int32_t>(0, StrToIntOrZero(line.substr(0, std::min<std::size_t>(3, line.size()))));
  return Detected::Foreign;
}

// Ball and stick: five header lines after the title, the atom types (lines
// with "="), then one atom per line up to ";BONDS".
NetworkReader::Detected NetworkReader::DetectBallAndStick() {
  std::string_view line;
  bool have = true;
  for (int k = 0; k < 5 && have; ++k) have = Peek(line);
  while (have && line.find('=') != std::string_view::npos) have = Peek(line);
  std::int64_t count = 0;
  // The line that ended the skipping above is already the first atom, so it is counted before the
  // next one is read. Without ";BONDS" the counting goes on to the end of the file.
  while (have && !ContainsNoCase(line, ";BONDS")) {
    ++count;
    have = Peek(line);
  }
  lastLine_ = {};
  n_ = static_cast<std::int32_t>(std::min<std::int64_t>(count, 2147483647));
  return Detected::Foreign;
}

// GEDCOM: every individual record counts (also those after a family
// record), and the largest record number of individuals and families sizes
// the arrays indexed by record number.
NetworkReader::Detected NetworkReader::DetectGedcom() {
  std::string_view line;
  std::int64_t individuals = 0, families = 0, lines = 0;
  while (Peek(line)) {
    if (++lines % 500000 == 0)
      ReportLine(st_, IntToStrWidth(lines, 15) + " lines read ...  Time spent: " +
                          ElapsedText(startTime_, st_.platform.Now()));
    std::size_t pos = 0;
    if (!IsGedcomXrefLine(line, pos)) continue;
    // NextWord moves p past the record's number to its tag; pos stays in front of the number,
    // which is parsed further down.
    std::size_t p = pos;
    NextWord(line, p);
    const std::string tag = UpperCopy(NextWord(line, p));
    const bool indi = tag == "INDI", fam = tag == "FAM";
    if (!indi && !fam) continue;
    bool ok = true;
    const std::int64_t number = ParseIntegerAt(line, pos, 0, 2147483647, ok);
    // A record number outside 0 to 2147483647 could not index an array, so the whole file is
    // refused with this line.
    if (!ok) {
      lastLine_ = line;
      headerLine_.assign(line);
      return Detected::BadHeader;
    }
    if (number > gedcomLargest_) {
      gedcomLargest_ = number;
      headerLine_.assign(line);  // named when the arrays cannot be made
    }
    if (indi) {
      ++individuals;
      // A record numbered 0 is entered as well, so that the list has one entry for each individual
      // counted.
      if (number > 0) gedcomIndividuals_.push_back(static_cast<std::int32_t>(number));
      else gedcomIndividuals_.push_back(0);
    } else {
      ++families;
    }
  }
  lastLine_ = {};
  gedcomFamilies_ = families;
  ReportLine(st_, IntToStrWidth(individuals, 10) + " records about individuals.");
  // The vertex count comes from the individuals alone; families are kept apart in gedcomFamilies_.
  n_ = static_cast<std::int32_t>(std::min<std::int64_t>(individuals, 2147483647));
  return Detected::Foreign;
}

// "N=<n> [NM=<k>]", "NR=<r> NC=<q> [NM=<k>]" or "DIM <n> <n> [<k>]".
NetworkReader::Detected NetworkReader::DetectDl(std::string_view dimension) {
  // Sets n_, m and dlRelations_ from one line. Whatever cannot be read becomes -1, so that the
  // single test at the end rejects it.
  const std::string u = UpperCopy(dimension);
  std::int64_t n = 0, first = 0, relations = 1;
  if (u.rfind("N=", 0) == 0 || u.rfind("NR=", 0) == 0) {
    if (u.rfind("N=", 0) == 0) {
      n = NumberAfter(u, "N=");
    } else {
      first = NumberAfter(u, "NR=");
      const std::int64_t columns = NumberAfter(u, "NC=");
      const bool valid = first >= 0 && columns >= 0 && first <= 2147483647 && columns <= 2147483647;
      // Rows and columns become the two modes of one network: "NR=3 NC=5" gives n = 8 and first =
      // 3, with the columns as vertices 4 to 8. The sum is made in 64 bits.
      n = valid ? first + columns : -1;
    }
    if (u.find("NM=") != std::string::npos) relations = NumberAfter(u, "NM=");
  } else if (u.rfind("DIM", 0) == 0) {
    std::size_t pos = 3;
    std::int64_t a = -1, b = -1, k = 1;
    if (!native::ParseWholeNumber(NextToken(u, pos), a)) a = -1;
    if (!native::ParseWholeNumber(NextToken(u, pos), b)) b = -1;
    const std::string third = NextToken(u, pos);
    if (!third.empty() && !native::ParseWholeNumber(third, k)) k = -1;
    // The matrix must be square: "DIM 4 4 2" gives 4 vertices and 2 relations, "DIM 4 5" is
    // refused. Two unreadable numbers are equal too, but both are -1.
    n = a == b ? a : -1;
    relations = k;
  } else {
    n = -1;
  }
  // first >= n would leave no column vertices, and NM= without a number has made relations -1.
  if (n < 1 || n > 2147483647 || first < 0 || first >= n || relations < 1 ||
      relations > native::kMaxRelation)
    return Detected::NotUnderstood;
  n_ = static_cast<std::int32_t>(n);
  m = static_cast<std::int32_t>(first);
  dlRelations_ = static_cast<std::int32_t>(relations);
  return Detected::Foreign;
}

bool NetworkReader::Rewind() {
  lastLine_ = {};
  return src_->Rewind();
}

// Despite its name it consumes the line, as NextLine does. The difference is that lineCounter_
// stays as it is, so the passes made for detection do not swell the number of lines reported.
bool NetworkReader::Peek(std::string_view& line) {
  if (!src_->Next(line)) {
    lastLine_ = {};
    return false;
  }
  lastLine_ = line;
  return true;
}

bool NetworkReader::NextLine(std::string_view& line) {
  if (!src_->Next(line)) {
    lastLine_ = {};
    return false;
  }
  lastLine_ = line;
  CountLine();
  return true;
}

void NetworkReader::CountLine() {
  if (++lineCounter_ % kProgressEvery == 0)
    ReportLine(st_, IntToStrWidth(lineCounter_, 15) + " lines read ...  Time spent: " +
                        ElapsedText(startTime_, st_.platform.Now()).substr(0, 50));
}

// Answers without a message, for callers that have another way to go on; Fits is the one that
// tells the user. The extra element is for index 0 of arrays that count from 1.
bool NetworkReader::MemoryAllows(std::int64_t count, std::uint64_t bytesPerElement) {
  const std::uint64_t needed = (static_cast<std::uint64_t>(count) + 1) * bytesPerElement;
  return needed <= MemoryRoom(st_.platform.QueryMemory());
}

bool NetworkReader::Fits(std::int64_t count, std::uint64_t bytesPerElement,
                         const std::string& what) {
  const std::uint64_t n = static_cast<std::uint64_t>(count);
  const std::string shortage =
      MemoryShortage(st_, "The network does not fit in memory", n, what, (n + 1) * bytesPerElement);
  if (!shortage.empty()) st_.platform.ShowWarning(shortage);
  // After false the warning has been shown, but the command is still open and the caller has to
  // end it.
  return shortage.empty();
}

kazlinelab NetworkReader::SharedLineNode(const std::string& text) {
  LineDescriptions& list = st_.LineDescriptionList;
  // A negative lineMark_ means that equal labels are not looked for, so a new node is made for
  // each call.
  const kazlinelab node = lineMark_ > 0 ? list.Find(text) : 0;
  return node != 0 ? node : list.Push(text);
}

net1* NetworkReader::MakeNetwork(std::int32_t n, std::int32_t firstMode) {
  // Pending lines belong to the network in net_, so they must be added before net_ changes. At the
  // first call the batch is empty and Flush returns before it touches net_.
  Flush();
  net_ = st_.NewEmptyNetwork(n, firstMode);
  return net_;
}

// Puts the state back to what Read noted before the first network was made. It returns false so
// that a reading method can end with "return Abandon()".
bool NetworkReader::Abandon() {
  // The pending lines refer to a network that is about to be removed and must not be added later.
  batch_.clear();
  if (marked_) {
    while (st_.Networks.size() > networksBefore_) st_.Networks.pop_back();
    while (st_.Partitions.size() > partitionsBefore_) st_.Partitions.pop_back();
    while (st_.Vectors.size() > vectorsBefore_) st_.Vectors.pop_back();
    // The network, partition and vector that were current must be put back, as those made while
    // reading are gone; with the counters restored, their numbers are given out again.
    st_.CurrentNetwork = previousCurrent_;
    st_.NetworkCounter = previousCounter_;
    st_.CurrentPartition = previousPartition_;
    st_.PartitionCounter = previousPartitionCounter_;
    st_.CurrentVector = previousVector_;
    st_.VectorCounter = previousVectorCounter_;
    net_ = nullptr;
    marked_ = false;
  }
  if (!playing_) EndCommandNoTime(st_);
  st_.CurrentLine.assign(lastLine_);
  return false;
}

bool NetworkReader::LineFailed(std::initializer_list<std::string> warnings,
                               std::string_view line) {
  return LineFailed(std::vector<std::string>(warnings), line);
}

bool NetworkReader::LineFailed(const std::vector<std::string>& warnings, std::string_view line) {
  // Set before Abandon runs, because Abandon copies lastLine_ into CurrentLine.
  lastLine_ = line;
  for (const std::string& w : warnings) st_.platform.ShowWarning(w);
  st_.platform.ShowMessage("Error in line: " + Shown(line));
  return Abandon();
}

void NetworkReader::Flush() {
  if (batch_.empty()) return;
  net1& net = *net_;
  const std::size_t count = batch_.size();
  // Asks for the newest line at each end of the line kAhead places on; a
  // vertex without lines has none.
  auto prefetch = [&](std::size_t b) {
    const linesp a = net.vl[batch_[b].from], c = net.vl[batch_[b].to];
    // The 1 asks for the memory with writing in mind. It is a mere hint: if a line added in
    // between has become the newest one of the vertex, the result stays the same.
    if (a != NilLine) __builtin_prefetch(&net.L(a), 1);
    if (c != NilLine) __builtin_prefetch(&net.L(c), 1);
  };
  // Warms up the first kAhead places; from then on the loop below asks for one new place per line
  // added.
  for (std::size_t b = 0; b < count && b < kAhead; ++b) prefetch(b);
  for (std::size_t b = 0; b < count; ++b) {
    if (b + kAhead < count) prefetch(b + kAhead);
    const Pending& p = batch_[b];
    // Added in the order in which they were read.
    AddLine(net, p.from, p.to, lineMark_, p.relation, p.value, p.edge, {}, p.node);
  }
  batch_.clear();
}

// Runs the whole reading: detect the format, check the room for the vertices, note the state,
// read, flush, finish. Up to the noting a failure just ends the command; after it every failure
// seen here goes through Abandon.
bool NetworkReader::Read(LineSource& src) {
  src_ = &src;
  utf8_ = src.Utf8();
  const Detected d = Detect();
  // For a bad header the stored copy is shown.
  st_.CurrentLine.assign(d == Detected::BadHeader ? std::string_view(headerLine_) : lastLine_);
  // Asked before the result is looked at: a read error looks like the end of the file and would
  // otherwise be reported as an empty file or a missing header.
  if (src.Failed()) {
    Fail("Cannot read file " + fileName_);
    return false;
  }
  switch (d) {
    case Detected::Native:
    case Detected::Foreign:
      break;
    case Detected::NotUnderstood:
      Fail("I do not understand that format!");
      return false;
    case Detected::Empty:
      Fail("File " + fileName_ + " is empty!");
      return false;
    case Detected::NoHeader:
      Fail("Line \"*Vertices <n>\" missing in file " + fileName_ + "!");
      return false;
    case Detected::BadHeader:
      if (kind == kGedcom) {
        st_.platform.ShowWarning("Error, value too big!");
      } else {
        st_.platform.ShowWarning(native::What(headerError_, headerBad_));
      }
      st_.platform.ShowMessage("Error in line: " + Shown(headerLine_));
      if (!playing_) EndCommandNoTime(st_);
      return false;
  }

  keepVertexData_ = st_.VertexDataKept;
  readVertexLines_ = keepVertexData_ && st_.options.ReadSaveVertexLabels;
  threshold_ = st_.options.LineReadThreshold;
  // Positive when equal line labels are to share one description, which SharedLineNode tests;
  // Flush hands the same mark to AddLine.
  lineMark_ = st_.options.EqualLineLabelsCheck ? 1 : -1;

  if (d == Detected::Foreign) {
    // Without vertex data just the DL format can be read among the foreign ones.
    if (!keepVertexData_ && kind != kUcinetDl) {
      Fail("Format not supported in this version of Vexal.");
      return false;
    }
    if (n_ < 1) {
      Fail("No vertices found in file " + fileName_ + "!");
      return false;
    }
  }

  // The vertex arrays are allocated at once: refuse a count that cannot fit
  // ("*Vertices 2000000000" in a file of fifty bytes) before touching the
  // memory, instead of exhausting it.
  const std::uint64_t perVertex = sizeof(linesp) + (keepVertexData_ ? sizeof(datav) : 0);
  if (!Fits(n_, perVertex, "vertices")) {
    // Fits has already shown the reason, so only the command remains to be ended.
    if (!playing_) EndCommandNoTime(st_);
    return false;
  }

  // Must come after the detection and before the first MakeNetwork: whatever lies beyond these
  // sizes is what Abandon removes.
  networksBefore_ = st_.Networks.size();
  partitionsBefore_ = st_.Partitions.size();
  vectorsBefore_ = st_.Vectors.size();
  previousCurrent_ = st_.CurrentNetwork;
  previousCounter_ = st_.NetworkCounter;
  previousPartition_ = st_.CurrentPartition;
  previousPartitionCounter_ = st_.PartitionCounter;
  previousVector_ = st_.CurrentVector;
  previousVectorCounter_ = st_.VectorCounter;
  marked_ = true;
  try {
    // Inside the try, so that running out of memory here is reported like it is later on.
    batch_.reserve(kBatch);
    if (d == Detected::Native) {
      MakeNetwork(n_, m);
      if (!ReadLines()) return false;
    } else {
      if (!ReadForeign()) return false;
    }
    // The last batch is usually not full and would be lost without this.
    Flush();
  } catch (const std::bad_alloc&) {
    st_.platform.ShowWarning("Not enough memory to read the network from file " + fileName_ +
                             "!");
    return Abandon();
  }
  // A read error in mid-file looks like its end, so a shortened network would pass for a complete
  // one.
  if (src.Failed()) {
    st_.platform.ShowWarning("Cannot read file " + fileName_);
    return Abandon();
  }
  Finish();
  return true;
}

bool NetworkReader::ReadForeign() {
  // Formats whose detection read the whole file begin again at its start.
  if (kind == kAdjacencyLines || kind == kBallAndStick || kind == kGedcom) {
    // The other formats go on from the line where the detection stopped, and need no rewinding.
    if (!Rewind()) {
      st_.platform.ShowWarning("I do not understand that format!");
      return Abandon();
    }
  }
  // For DL files, adjacency lines and MOL files the network is made here, its size being known;
  // the remaining readers are called without one.
  switch (kind) {
    case kUcinetDl:
      MakeNetwork(n_, m);
      return ReadDl();
    case kAdjacencyLines:
      MakeNetwork(n_, 0);
      return ReadAdjacencyLines(false);
    case kMoleculeList:
      return ReadMoleculeList();
    case kBallAndStick:
      return ReadBallAndStick();
    case kGedcom:
      return ReadGedcom();
    case kMdlMol:
      MakeNetwork(n_, 0);
      return ReadMdlMol();
    default:
      st_.platform.ShowWarning("I do not understand that format!");
      return Abandon();
  }
}

// line is the first line of the matrix, already read by the caller; the method fetches the
// following ones itself until the matrix is full.
bool NetworkReader::ReadMatrix(std::string_view line, std::int32_t relation, bool described) {
  const bool twoMode = m > 0;
  // With n_ = 8 and m = 3 the matrix has 3 rows and 5 columns, and its column 2 is vertex 3 + 2 =
  // 5. In a 1-mode network both sides have n_ entries.
  native::MatrixRows rows(twoMode ? m : n_, twoMode ? n_ - m : n_);
  kazlinelab node = 0;
  bool nodeMade = false;
  auto entry = [&](std::int64_t row, std::int64_t column, double value) {
    if (std::fabs(value) <= threshold_) return;  // NaN kept, as in the line sections
    // Made at the first entry that passes the threshold, so a matrix without lines leaves no
    // unused description behind.
    if (!nodeMade && described && keepVertexData_) {
      // One shared description for the lines of this matrix.
      node = SharedLineNode(" " + matrixWord_);
      nodeMade = true;
    }
    Add(static_cast<std::int32_t>(row), static_cast<std::int32_t>(twoMode ? m + column : column),
        relation, value, twoMode, node);
  };
  native::MatrixRows::Status status = rows.Feed(line, entry);
  while (status == native::MatrixRows::Status::NeedLine) {
    if (!src_->Next(line)) {
      lastLine_ = {};
      // Tells rows that nothing more comes, so that its error can be asked for in the next line.
      rows.EndOfInput();
      st_.platform.ShowWarning(native::What(rows.error()));
      st_.platform.ShowMessage("The file ends inside the matrix, in row " +
                               std::to_string(rows.row()) + " of " +
                               std::to_string(rows.rows()) + ".");
      return Abandon();
    }
    lastLine_ = line;
    // Needed because the line was fetched straight from the source and not through NextLine.
    CountLine();
    status = rows.Feed(line, entry);
  }
  if (status == native::MatrixRows::Status::Error)
    return LineFailed({native::What(rows.error(), rows.bad())}, line);
  return true;
}

void NetworkReader::TitleNetwork(const std::string& suffix) {
  net1& net = *net_;
  std::string title = std::to_string(net.oznaka_tabele) + ". " + name_;
  // A name that already contains the mark does not get it twice. Network 3 from a.net with two
  // modes and 8 vertices is titled "3. a.net [2-Mode] (8)".
  if (net.dimen2 > 0 && name_.find("[2-Mode]") == std::string::npos) title += " [2-Mode]";
  title += " (" + std::to_string(net.dimen) + ")" + suffix;
  net.vsebina = title;
}

void NetworkReader::Finish() {
  net1& net = *net_;
  // The titles of networks from a molecule list are left as they are.
  if (kind != kMoleculeList) TitleNetwork("");
  std::string names;
  // Joined from the last name read to the first and put in front of mulnet, as if each had been
  // inserted at the front on its own; building the text first moves mulnet just once.
  for (auto it = relationNames_.rbegin(); it != relationNames_.rend(); ++it) names += *it;
  net.mulnet.insert(0, names);
  if (log_)
    LogLine(st_, "N " + std::to_string(net.oznaka_tabele) + " RDN \"" +
                     LoggedFileName(st_, name_) + "\" (" + std::to_string(net.dimen) + ")");
  ReportLine(st_, IntToStrWidth(lineCounter_, 15) + " lines read.");
  if (badValues_ > 0)
    ReportLine(st_, " " + std::to_string(badValues_) +
                        " line values were not numbers and were read as 1.");
  if (badCoordinates_ > 0)
    ReportLine(st_, " " + std::to_string(badCoordinates_) +
                        " vertex lines had a coordinate that was not a number.");
  if (badBonds_ > 0)
    ReportLine(st_, " " + std::to_string(badBonds_) +
                        " bonds named an atom that does not exist and were left out.");
  if (missingPersons_ > 0)
    ReportLine(st_, " " + std::to_string(missingPersons_) +
                        " family links named an individual or a family that does not exist "
                        "and were left out.");
  if (!playing_) EndCommand(st_);
  if (withinMode_) st_.platform.ShowWarning("There are lines within a mode of 2-mode network.");
  st_.CurrentLine = endLine_;
  // The networks made now belong to the user: with the mark gone, Abandon would no longer remove
  // them.
  marked_ = false;
}

}  // namespace netread

namespace {

bool ReadFrom(netread::NetworkReader& r, netread::LineSource& src, int& kind,
              std::int32_t& firstMode) {
  const bool ok = r.Read(src);
  // Handed over after a failure as well, so the caller learns how far the detection came.
  kind = r.kind;
  firstMode = r.m;
  return ok;
}

}  // namespace

std::string netread::WithDefaultExtension(const std::string& name, std::string_view extension) {
  const std::size_t s = name.size();
  // Looks for a dot with one to three characters after it. "a.net" stays as it is, "graph" becomes
  // "graph.net", and so does "graph.json" become "graph.json.net".
  for (std::size_t back = 2; back <= 4; ++back)
    if (s >= back && name[s - back] == '.') return name;
  return name + std::string(extension);
}

bool netread::OpenForReading(TextReader& in, const std::string& name) {
  std::error_code ec;
  // With the error code the directory test does not throw; for a missing file it says no, and Open
  // then decides.
  return !std::filesystem::is_directory(name, ec) && in.Open(name);
}

std::string NetworkFileName(const std::string& name) {
  return netread::WithDefaultExtension(name, ".net");
}

bool ReadNetworkFile(State& st, const std::string& fileName, int& kind, std::int32_t& firstMode) {
  const std::string opened = NetworkFileName(fileName);
  netread::NetworkReader r(st, fileName, opened, true);
  // Comes before the file is opened, because Fail ends the command that Begin started.
  r.Begin();
  // Gives the results defined values for the return after a failed opening.
  kind = kAdjacencyLines;
  firstMode = 0;
  TextReader in;
  if (!netread::OpenForReading(in, opened)) {
    r.Fail("Cannot open file " + opened);
    return false;
  }
  netread::ReaderSource src(in, opened);
  return ReadFrom(r, src, kind, firstMode);
}

bool ReadNetworkFile(State& st, TextReader& in, const std::string& name, int& kind,
                     std::int32_t& firstMode) {
  netread::NetworkReader r(st, name, name, false);
  r.Begin();
  netread::ReaderSource src(in, std::string());
  return ReadFrom(r, src, kind, firstMode);
}

bool ReadNetworkFromMemory(State& st, std::string_view bytes, const std::string& name, int& kind,
                           std::int32_t& firstMode) {
  netread::NetworkReader r(st, name, name, false);
  r.Begin();
  // The source keeps views and no copy, so bytes must stay valid until the reading is done.
  netread::MemorySource src(bytes);
  return ReadFrom(r, src, kind, firstMode);
}

bool ReadGedcomFile(State& st, const std::string& fileName, GedcomGraph graph) {
  Options& o = st.options;
  const bool pgraph = o.GedcomPgraph, bipartite = o.GedcomBipartite;
  // The reader takes the kind of graph from the options, so they are set for this one call and put
  // back whether it succeeds or not. Ore gives false and false, BipartitePGraph true and true, and
  // the other choice true and false.
  o.GedcomPgraph = graph != GedcomGraph::Ore;
  o.GedcomBipartite = graph == GedcomGraph::BipartitePGraph;
  int kind = 0;
  std::int32_t firstMode = 0;
  const bool ok = ReadNetworkFile(st, fileName, kind, firstMode);
  o.GedcomPgraph = pgraph;
  o.GedcomBipartite = bipartite;
  return ok;
}

}  // namespace vexal
