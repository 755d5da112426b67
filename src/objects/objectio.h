// Shared pieces of the object files (".vec", ".cls", ".hie") and of the
// commands on vectors, clusters and hierarchies: the line source that is
// either a file of its own or the caller's open project file, the comment
// echo, allocation-free token readers and number checks, fast fixed-point
// formatting, the check of selection lists, and removal of objects from their
// lists.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/fileroom.h"
#include "core/objects.h"
#include "core/text.h"

namespace vexal {

class State;

// Values of 999999998 and above are missing (999999999 is infinity).
inline constexpr double MissingReal = 999999998.0;
inline bool IsMissingValue(double x) { return x >= MissingReal; }

// The name with `ext` (".vec") appended unless its fourth character from the
// end is ".".
std::string WithObjectExtension(const std::string& name, std::string_view ext);

// Where an object reader takes its lines from: a file it opens itself, or the
// project file its caller holds open (open-file mode). Lines go to
// State::CurrentLine.
class ObjectLineSource {
 public:
  // Opens a file of its own; false when it cannot be opened.
  bool Open(const std::string& fileName);
  // Reads on from the caller's open file.
  void Borrow(TextReader& reader) { reader_ = &reader; }
  // Reopens the own file from its start (the reader of a vector file without
  // a header reads its values from the first line).
  bool Rewind();
  // The next line into st.CurrentLine; false (and an empty line) at the end.
  bool ReadLine(State& st);
  bool Eof() { return reader_ == nullptr || reader_->Eof(); }
  bool Utf8() const { return reader_ != nullptr && reader_->IsUtf8(); }
  bool OwnFile() const { return owned_ != nullptr; }
  // Closes the own file (a borrowed one stays open).
  void Close();

 private:
  std::unique_ptr<TextReader> owned_;
  TextReader* reader_ = nullptr;
  std::string fileName_;
};

// Where an object writer writes: a file of its own, or the project file its
// caller holds open (open-file mode), which first gets the section line.
class ObjectLineTarget {
 public:
  // Creates the own file (fileName with `ext` appended as WithObjectExtension
  // does; when it cannot be made, false after the warning with the busy state
  // left) or, in open-file mode, writes "<keyword> <encoded title>" to the
  // open file (false, silently, when there is none). The own file is first
  // refused (RoomForFile) when its body, of `body` bytes by a cheap bound
  // from above and of `exact()` bytes by its text, would not fit where it
  // goes, and its save is bounded by the room.
  bool Open(State& st, const std::string& fileName, std::string_view ext, bool ownFile,
            TextWriter* open, std::string_view keyword, std::string_view title, const FileNeed& body,
            const std::function<std::uint64_t()>& exact);
  TextWriter& Out() { return *out_; }
  // The file name the command title and the log line show.
  const std::string& Name() const { return name_; }
  // Closes the own file; false after the warning, with the busy state left,
  // when a write failed. True in open-file mode.
  bool Close(State& st);

 private:
  TextWriter own_;
  TextWriter* out_ = nullptr;
  std::string name_;
};

// What a network file of vertices only takes, written as "*Vertices <m>",
// "<j> v<vertex>" for the j-th of the vertices that forEach(emit) gives,
// and an empty line: its exact size, for its room.
template <class ForEach>
FileNeed NumberedVerticesNeed(ForEach&& forEach) {
  FileNeed need{0, "vertices", 10 + 2 * kLineEnd.size(), 0};
  forEach([&](std::int32_t v) {
    ++need.count;
    need.bytes += DecimalWidth(need.count) + 2 + (v < 0 ? 1 : 0) +
                  DecimalWidth(v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v)) +
                  kLineEnd.size();
  });
  need.bytes += DecimalWidth(need.count);
  return need;
}

// True for a comment line of an object file (first character "%").
inline bool IsCommentLine(std::string_view line) { return !line.empty() && line[0] == '%'; }
// The report line of a comment: two blanks and its characters 2 to 201,
// entity-decoded when the file is 8-bit text.
std::string CommentEcho(std::string_view line, bool utf8);
// True when the first nine characters, in upper case, are "*VERTICES".
bool IsVerticesLine(std::string_view line);

// Strict conversions of a whole token.
bool ParseRealToken(std::string_view token, double& value);
bool ParseIntToken(std::string_view token, std::int32_t& value);

// Appends x as RealToStr(0, decimals, x) does, without a temporary string.
void AppendFixed(std::string& out, double x, int decimals);
// Appends the text right-aligned with blanks in `width` characters.
void AppendRight(std::string& out, std::string_view text, int width);
// The integer mode of the object files: x within 1e-6 of its integer part.
inline bool NearItsIntegerPart(double x) { return std::fabs(x - std::trunc(x)) <= 1e-6; }

// The tokens of a cluster or hierarchy member line: delimiters blank ( ) , -
// / [ ] |, except that a "-" that begins a token directly before a digit is
// the number's sign (so "1-3" gives 1 and 3, and "-5" stays -5).
std::string_view NextMemberToken(std::string_view text, std::size_t& pos);

// Checks a selection-list text before it is parsed: every element must be a
// number, a range "a-b", "a-*" or "from-b" (blanks ignored). A part that is
// not a number would otherwise select class 0.
bool SelectionListValid(std::string_view text);
// The message shown for a list that fails the check.
std::string BadSelectionListMessage(std::string_view text);

// Shows the warning, then the line in a plain message, and leaves the busy
// state: a file reader's error in a line.
void WarnLineAndAbort(State& st, const std::string& warning, const std::string& line, bool& ok);

// The start of an object reader: the title "Reading <kind>   ---    <name>"
// begins the command, or is only reported while a macro file plays.
void BeginObjectRead(State& st, std::string_view kind, const std::string& name);

// Opens the lines of an object reader: the file of its own (fileName with
// `ext` appended as WithObjectExtension does) when ownFile, else the caller's
// open file. False after the warning ("Cannot open file ..." or "Error
// reading file!"), with the busy state left.
bool OpenObjectSource(State& st, ObjectLineSource& src, const std::string& fileName,
                      std::string_view ext, bool ownFile, TextReader* open);

// The failure path of an object reader in a line: closes its own file, takes
// away what the read has made so far (`undo`, which also brings back the
// previous current object), shows "Error reading file!" with the line and
// leaves the busy state. Always false, for `return FailObjectRead(...)`.
template <class Undo>
bool FailObjectRead(State& st, ObjectLineSource& src, const std::string& line, Undo undo) {
  // The line is usually st.CurrentLine: keep it apart from what undo may touch.
  const std::string bad = line;
  src.Close();
  undo();
  bool ok = true;
  WarnLineAndAbort(st, "Error reading file!", bad, ok);
  return false;
}

// Removes an object from its list (freeing it); nullptr-safe. Also clears
// every other reference the state keeps to it.
void RemoveVectorFromList(State& st, vec* v);
void RemoveClusterFromList(State& st, skupina* c);
void RemoveHierarchyFromList(State& st, hier* h);

// The partition and permutation constructor (NewPartition of partitions.h):
// a new object of n values (all 0), numbered, titled with 12 blanks, current.
clu1* MakePartition(State& st, int n);
clu1* MakePermutation(State& st, int n);

// The date and time of a clock reading (days since 1899-12-30) as
// "mm-dd-yyyy" and "h:mm:ss".
std::string DateText(double days);
std::string TimeOfDayText(double days);

}  // namespace vexal
