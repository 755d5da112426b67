// The session log.
#include "core/sessionlog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "core/state.h"
#include "core/text.h"

namespace vexal {

bool SessionLog::Append(const std::string_view* lines, std::size_t count) const {
  if (fileName_.empty()) return false;
  // System code page text (text.h): the lines as they are, in one buffer.
  std::string text;
  std::size_t size = 0;
  for (std::size_t i = 0; i < count; ++i) size += lines[i].size() + kLineEnd.size();
  text.reserve(size);
  for (std::size_t i = 0; i < count; ++i) text.append(lines[i]).append(kLineEnd);
  const int fd = ::open(fileName_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // The lines are appended whole or not at all: a disk that fills within
  // them (or a file size limit) would leave the start of a line, which a
  // replay would run as a line of its own. What was written is cut off
  // again, so the log ends with its last whole line.
  struct stat info {};
  const bool sized = ::fstat(fd, &info) == 0;
  bool ok = sized;
  for (std::size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  if (!ok && sized) (void)::ftruncate(fd, info.st_size);
  if (::close(fd) != 0) {
    if (ok && sized) (void)::truncate(fileName_.c_str(), info.st_size);
    ok = false;
  }
  return ok;
}

void SessionLog::NoteNamedNumber(std::string_view line) {
  if (line.size() < 3 || line[1] != ' ') return;
  const std::size_t kind = kObjectKindLetters.find(line[0]);
  if (kind == std::string_view::npos) return;
  std::int64_t number = 0;
  bool digits = false;
  for (std::size_t i = 2; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    digits = true;
    number = std::min<std::int64_t>(number * 10 + (line[i] - '0'), INT32_MAX);
  }
  if (digits && number > namedNumbers[kind]) namedNumbers[kind] = static_cast<std::int32_t>(number);
}

bool CreateSessionLogFile(State& st, const std::string& folder) {
  namespace fs = std::filesystem;
  for (int n = 1;; ++n) {
    fs::path p = fs::path(folder) / ("log" + std::to_string(n) + ".log");
    std::error_code ec;
    if (!fs::exists(p, ec) && !ec) {
      st.log.Assign(p.string());
      return WriteSessionLogHeader(st);
    }
  }
}

bool WriteSessionLogHeader(State& st, std::string* problem) {
  std::string text;
  auto line = [&](const char* word, std::int32_t value) {
    text += word;
    text += ' ';
    text += std::to_string(value);
    text += kLineEnd;
  };
  line("NETBEGIN", st.NetworkCounter);
  line("CLUBEGIN", st.PartitionCounter);
  line("PERBEGIN", st.PermutationCounter);
  line("CLSBEGIN", st.ClusterCounter);
  line("HIEBEGIN", st.HierarchyCounter);
  line("VECBEGIN", st.VectorCounter);
  if (st.CurrentNetwork) line("NETPARAM", st.CurrentNetwork->oznaka_tabele);
  if (st.CurrentPartition) line("CLUPARAM", st.CurrentPartition->oznaka_tabele);
  if (st.CurrentPermutation) line("PERPARAM", st.CurrentPermutation->oznaka_tabele);
  if (st.CurrentCluster) line("CLSPARAM", st.CurrentCluster->oznaka_tabele);
  if (st.CurrentHierarchy) line("HIEPARAM", st.CurrentHierarchy->oznaka_tabele);
  if (st.CurrentVector) line("VECPARAM", st.CurrentVector->oznaka_tabele);
  text += kLineEnd;
  return SaveBytes(st.log.FileName(), {text}, problem);
}

namespace {

SessionLogObserver g_observer = nullptr;

// A line given whole: a line break that a caller let through in a text it
// did not encode is encoded here, since the replay would run what follows it
// as a line the user never wrote.
std::string_view WholeLine(std::string_view line, std::string& encoded) {
  if (line.find_first_of("\r\n") == std::string_view::npos) return line;
  encoded.clear();
  for (const char c : line) {
    if (c == '\r') encoded += "&#13;";
    else if (c == '\n') encoded += "&#10;";
    else encoded += c;
  }
  return encoded;
}

}  // namespace

void SetSessionLogObserver(SessionLogObserver observer) { g_observer = observer; }

void SessionNotRecorded(State& st, const std::string& cause, std::int64_t lines) {
  st.log.NoteLost(lines);
  if (st.log.toldUnrecorded) return;
  st.log.toldUnrecorded = true;
  st.platform.ShowWarning(cause + st.log.FileName() + ". The session is not being recorded.");
}

void LogLine(State& st, std::string_view given) {
  std::string encoded;
  const std::string_view line = WholeLine(given, encoded);
  if (g_observer != nullptr) g_observer(line);
  st.log.NoteNamedNumber(line);
  if (!st.log.Append(line)) SessionNotRecorded(st, "Cannot write to the session log ", 1);
}

void LogLines(State& st, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  std::vector<std::string> encoded(lines.size());
  std::vector<std::string_view> views(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) views[k] = WholeLine(lines[k], encoded[k]);
  for (std::string_view line : views) {
    if (g_observer != nullptr) g_observer(line);
    st.log.NoteNamedNumber(line);
  }
  if (!st.log.Append(views.data(), views.size()))
    SessionNotRecorded(st, "Cannot write to the session log ", static_cast<std::int64_t>(views.size()));
}

namespace {

std::string Logged(std::string_view text, bool quoted) {
  if (text.find_first_of(quoted ? "\r\n&\"" : "\r\n&") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') out += "&#13;";
    else if (c == '\n') out += "&#10;";
    else if (c == '"' && quoted) out += "&#34;";
    // Only an "&" before "#" would read back as something else.
    else if (c == '&' && i + 1 < text.size() && text[i + 1] == '#') out += "&#38;";
    else out += c;
  }
  return out;
}

}  // namespace

std::string LoggedText(std::string_view text) { return Logged(text, false); }
std::string LoggedQuotedText(std::string_view text) { return Logged(text, true); }

std::string LoggedFileName(const State& st, const std::string& name) {
  return st.RecordingMacro ? std::string("?") : LoggedQuotedText(name);
}

}  // namespace vexal
