// The session log.
#include "core/sessionlog.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "core/state.h"
#include "core/text.h"

namespace vexal {

bool SessionLog::Append(const std::string_view* lines, std::size_t count) const {
  if (fileName_.empty()) return false;
  std::FILE* f = std::fopen(fileName_.c_str(), "ab");
  if (f == nullptr) return false;
  // System code page text (text.h): the lines as they are.
  bool ok = true;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view line = lines[i];
    ok = std::fwrite(line.data(), 1, line.size(), f) == line.size() && ok;
    ok = std::fwrite(kLineEnd.data(), 1, kLineEnd.size(), f) == kLineEnd.size() && ok;
  }
  return std::fclose(f) == 0 && ok;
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
}  // namespace

void SetSessionLogObserver(SessionLogObserver observer) { g_observer = observer; }

void LogLine(State& st, std::string_view line) {
  if (g_observer != nullptr) g_observer(line);
  st.log.NoteNamedNumber(line);
  if (!st.log.Append(line))
    st.platform.ShowWarning("Cannot write to the session log " + st.log.FileName());
}

void LogLines(State& st, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  std::vector<std::string_view> views(lines.begin(), lines.end());
  for (std::string_view line : views) {
    if (g_observer != nullptr) g_observer(line);
    st.log.NoteNamedNumber(line);
  }
  if (!st.log.Append(views.data(), views.size()))
    st.platform.ShowWarning("Cannot write to the session log " + st.log.FileName());
}

std::string LoggedFileName(const State& st, const std::string& name) {
  return st.RecordingMacro ? std::string("?") : name;
}

}  // namespace vexal
