// The session log: every command of a session as one line of the macro
// language. Each line is appended and the file closed at once, so the log is
// complete on disk after every command. Written as text of the system code
// page (text.h).
#pragma once

#include <string>
#include <string_view>

namespace vexal {

class State;

class SessionLog {
 public:
  // The file lines go to: "log<N>.log", or the macro file while recording.
  const std::string& FileName() const { return fileName_; }
  void Assign(std::string fileName) { fileName_ = std::move(fileName); }

  // Appends one line; false when the file cannot be written.
  bool Append(std::string_view line) const;

 private:
  std::string fileName_;
};

// Chooses "<folder>/log<N>.log" with the first N whose file does not exist
// and writes the header there.
bool CreateSessionLogFile(State& st, const std::string& folder);
// Creates or replaces the assigned file with the header: the six
// next-number counters, the numbers of the current objects, an empty line.
// The file is saved safely: when that fails (`problem` says why) a file
// already of that name (an older macro recording) stays as it was.
bool WriteSessionLogHeader(State& st, std::string* problem = nullptr);

// Appends a line to the session log; on failure the user is told.
void LogLine(State& st, std::string_view line);

// Sees every line given to LogLine in this process, before it is written
// (also when no log file is assigned). The test programs collect the
// keywords that workers write with it, so that none goes without its replay
// row; the program itself installs none. nullptr removes it.
using SessionLogObserver = void (*)(std::string_view line);
void SetSessionLogObserver(SessionLogObserver observer);

// The name of a file as a logged operand: "?" while a macro is recorded.
std::string LoggedFileName(const State& st, const std::string& name);

}  // namespace vexal
