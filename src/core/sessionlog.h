// The session log: every command of a session as one line of the macro
// language. Each line is appended and the file closed at once, so the log is
// complete on disk after every command. Written as text of the system code
// page (text.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexal {

class State;

// The kinds of objects in the order of the log's header lines: networks,
// partitions, permutations, clusters, hierarchies, vectors ("N", "C", "P",
// "S", "H", "V" as the first word of a command line).
inline constexpr int kObjectKindCount = 6;
inline constexpr std::string_view kObjectKindLetters = "NCPSHV";

class SessionLog {
 public:
  // The file lines go to: "log<N>.log", or the macro file while recording.
  const std::string& FileName() const { return fileName_; }
  // A new file: whether it takes lines is told anew.
  void Assign(std::string fileName) {
    fileName_ = std::move(fileName);
    toldUnrecorded = false;
  }

  // Appends lines (each given without its line end); false when the file
  // cannot be written.
  bool Append(std::string_view line) const { return Append(&line, 1); }
  bool Append(const std::string_view* lines, std::size_t count) const;

  // Per kind (kObjectKindLetters), the largest object number that a command
  // line given to LogLine named in its number field since NumberingScope
  // last cleared it; 0 when none. A number named in the log is used up,
  // since the replay of the line makes its object.
  std::array<std::int32_t, kObjectKindCount> namedNumbers{};
  void NoteNamedNumber(std::string_view line);

  // The lines (a header counts as one) that the log's files did not take
  // since the program started: above 0 the session is not recorded whole,
  // and a log of it will not replay it.
  std::int64_t LostLines() const { return lost_; }
  void NoteLost(std::int64_t lines) { lost_ += lines; }
  // Whether the user has been told that the current file takes no lines.
  bool toldUnrecorded = false;

 private:
  std::string fileName_;
  std::int64_t lost_ = 0;
};

// A log file that did not take a line or its header: the lines are counted
// as lost and the user is told once per file, plainly, that the session is
// not being recorded ("<cause><file>. The session is not being recorded.").
void SessionNotRecorded(State& st, const std::string& cause, std::int64_t lines);

// Chooses "<folder>/log<N>.log" with the first N whose file does not exist
// and writes the header there.
bool CreateSessionLogFile(State& st, const std::string& folder);
// Creates or replaces the assigned file with the header: the six
// next-number counters, the numbers of the current objects, an empty line.
// The file is saved safely: when that fails (`problem` says why) a file
// already of that name (an older macro recording) stays as it was.
bool WriteSessionLogHeader(State& st, std::string* problem = nullptr);

// Appends a line to the session log; on failure the user is told (once,
// SessionNotRecorded). A line
// break inside the line is written as its entity (LoggedText), so that one
// call is always one line of the log.
void LogLine(State& st, std::string_view line);
// Appends several lines as LogLine does, opening the file once.
void LogLines(State& st, const std::vector<std::string>& lines);

// Sees every line given to LogLine in this process, before it is written
// (also when no log file is assigned). The test programs collect the
// keywords that workers write with it, so that none goes without its replay
// row; the program itself installs none. nullptr removes it.
using SessionLogObserver = void (*)(std::string_view line);
void SetSessionLogObserver(SessionLogObserver observer);

// A text that a log line carries (a title, a name): its line breaks as the
// entities the files use ("&#13;", "&#10;"), so that no text can end its line
// and let its second half run as a line of its own, and an "&" that begins an
// entity as "&#38;", so that DecodeEntities gives back the same text. Every
// other character stays as it is.
std::string LoggedText(std::string_view text);
// The same for a file name or another text between double quotes: a double
// quote is "&#34;", so that the text cannot end its quotes either.
std::string LoggedQuotedText(std::string_view text);

// The name of a file as a logged operand, as LoggedQuotedText writes it; "?"
// while a macro is recorded.
std::string LoggedFileName(const State& st, const std::string& name);

}  // namespace vexal
