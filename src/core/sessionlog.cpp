#include "core/sessionlog.h"

#include <cstdio>
#include <filesystem>

#include "core/state.h"
#include "core/text.h"

namespace vexal {

bool SessionLog::Append(std::string_view line) const {
  if (fileName_.empty()) return false;
  std::FILE* f = std::fopen(fileName_.c_str(), "ab");
  if (f == nullptr) return false;
  // System code page text (text.h): the line as it is.
  bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
  ok = std::fwrite(kLineEnd.data(), 1, kLineEnd.size(), f) == kLineEnd.size() && ok;
  return std::fclose(f) == 0 && ok;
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
  if (!st.log.Append(line))
    st.platform.ShowWarning("Cannot write to the session log " + st.log.FileName());
}

std::string LoggedFileName(const State& st, const std::string& name) {
  return st.RecordingMacro ? std::string("?") : name;
}

}  // namespace vexal
