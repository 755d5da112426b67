// Repeat Last Command.
#include "replay/repeat.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/memory.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/stop.h"
#include "objects/vectors.h"
#include "replay/runner.h"

namespace vexal {

namespace {

struct ResultRow {
  const char* keyword;
  bool prefix;
  std::vector<std::string> names;
};

const std::vector<ResultRow>& ResultTable() {
  // Tried in this order: COMPPER before COMP, INFOMULNET before INFONET, the
  // INFO2CLU line with "1" as the keyword's ninth character before the others.
  static const std::vector<ResultRow> table = {
      {"DEGC", false, {"Degree Centralizations"}},
      {"CLOSE", false, {"Closeness Centralizations"}},
      {"HUBSAUTH", false, {"Eigenvector Centralizations"}},
      {"BETWEEN", false, {"Betweenness Centralizations"}},
      {"DIAMETER", false, {"Diameters"}},
      {"NETINDICES", false, {"Relinking Indices"}},
      {"INFO2VEC", false, {"Pearson Correlation Coefficients"}},
      {"FRAG", true, {"Number of Fragments"}},
      {"CORE", false, {"Main Cores"}},
      {"DEP", false, {"Depths"}},
      {"COMPPER", false, {"Number of Periodic Components"}},
      {"BIC", false, {"Number of Biconnected Components"}},
      {"CPM", false, {"Lengths of Critical Paths"}},
      {"MAXF", true, {"Maximum Flows"}},
      {"SHP", true, {"Distances"}},
      {"ISLANDSLW", true, {"Number of Islands [Line Weights]"}},
      {"ISLANDSVW", true, {"Number of Islands [Vertex Weights]"}},
      {"INFOMULNET", true, {"Number of Relations"}},
      {"INFO2CLU1", true,
       {"Cramer's V Coefficients", "Rajski(C1 <-> C2)", "Rajski(C1 -> C2)", "Rajski(C1 <- C2)",
        "Adjusted Rand Index"}},
      {"INFO2CLU", true, {"Spearman Rank Correlation Coefficients"}},
      {"INFOCLU", true, {"Minimum", "Maximum"}},
      {"INFOHIE", false, {"Minimum", "Maximum"}},
      {"COMP", false,
       {"Number of components", "Size of the largest component (absolute)",
        "Size of the largest component (proportion)"}},
      {"DISTRDISTALL", false, {"Average path lengths", "Diameters"}},
      {"CLUSTCOEFF", false,
       {"Watts-Strogatz Clustering Coefficients",
        "Network Clustering Coefficients (Transitivities)"}},
      {"INFOVEC", true,
       {"Minimum", "Maximum", "Arithmetic means", "Medians", "Standard deviations",
        "2.5% Quantiles", "5% Quantiles", "95% Quantiles", "97.5% Quantiles"}},
      {"INFONET", true,
       {"Number of Vertices", "Number of Arcs", "Number of Edges", "Density1 [loops allowed]",
        "Density2 [no loops allowed]", "Average Degree"}},
      {"TRIADS", false,
       {"Triads 1 - 003", "Triads 2 - 012", "Triads 3 - 102", "Triads 4 - 021D",
        "Triads 5 - 021U", "Triads 6 - 021C", "Triads 7 - 111D", "Triads 8 - 111U",
        "Triads 9 - 030T", "Triads 10 - 030C", "Triads 11 - 201", "Triads 12 - 120D",
        "Triads 13 - 120U", "Triads 14 - 120C", "Triads 15 - 210", "Triads 16 - 300"}},
  };
  return table;
}

// The Fix list's items name these roles, in its order.
constexpr MacroRole kFixRoles[10] = {
    MacroRole::Network,  MacroRole::Partition,  MacroRole::Vector,     MacroRole::Cluster,
    MacroRole::Permutation, MacroRole::Hierarchy, MacroRole::Network2, MacroRole::Partition2,
    MacroRole::Vector2,  MacroRole::Partition3};

// The log line that records the results of run `run`.
std::string ResultsRecord(std::int32_t run) { return "V 0 REPEATRESULTS " + std::to_string(run); }

bool IsCommandLine(const std::string& line) {
  if (line.size() < 2 || line[1] != ' ') return false;
  switch (line[0]) {
    case 'C': case 'E': case 'H': case 'N': case 'P': case 'S': case 'V': return true;
    default: return false;
  }
}

// What the repetitions change in place of the objects they found: the
// first time a line is to change an object in place (the copy rule: its
// number field is the operand's), the object as it was is kept, so that a
// stop in a later repetition puts back what the earlier ones changed.
// Partitions, permutations and vectors are kept whole; they are arrays of
// one number a vertex.
class InPlaceKeeper {
 public:
  void Keep(const MacroLine& line) {
    for (std::size_t k = 0; k < line.operands.size(); ++k) {
      if (!line.operands[k].present || line.NewObject(k)) continue;
      const MacroOperand& op = line.operands[k];
      if (line.kind == 'C' && op.partition != nullptr) KeepOnce(partitions_, op.partition);
      if (line.kind == 'P' && op.partition != nullptr) KeepOnce(permutations_, op.partition);
      if (line.kind == 'V' && op.vector != nullptr) KeepOnce(vectors_, op.vector);
    }
  }
  // Before the objects the repetitions made are taken away: those kept may
  // be among the objects found, never among the new ones.
  void Restore(const State& st) {
    PutBack(st.Partitions, partitions_);
    PutBack(st.Permutations, permutations_);
    PutBack(st.Vectors, vectors_);
  }

 private:
  template <class T>
  static void KeepOnce(std::vector<std::pair<T*, T>>& kept, T* object) {
    for (const auto& [o, copy] : kept)
      if (o == object) return;
    kept.emplace_back(object, *object);
  }
  template <class List, class T>
  static void PutBack(const List& list, std::vector<std::pair<T*, T>>& kept) {
    for (auto& [o, copy] : kept)
      for (const auto& listed : list)
        if (listed.get() == o) *o = std::move(copy);
    kept.clear();
  }
  std::vector<std::pair<clu1*, clu1>> partitions_, permutations_;
  std::vector<std::pair<vec*, vec>> vectors_;
};

}  // namespace

std::vector<std::string> KeywordResultNames(std::string_view keyword) {
  for (const ResultRow& r : ResultTable()) {
    const std::string_view k = r.keyword;
    if (r.prefix ? keyword.substr(0, k.size()) == k : keyword == k) return r.names;
  }
  return {};
}

std::vector<std::string> RepeatResultNames(std::string_view commandLine) {
  std::istringstream in{std::string(commandLine)};
  std::string kind, number, keyword;
  in >> kind >> number >> keyword;
  return KeywordResultNames(keyword);
}

namespace {

// The log of a long session holds many thousands of lines and what is
// looked for lies near its end: the lines that begin within [from, to) are
// read from the end backwards, a block at a time, each given to take()
// without its line end until take() returns true.
template <class Take>
void ForEachLogLineFromEnd(const std::string& logFileName, std::uintmax_t from, std::uintmax_t to,
                           Take&& take) {
  std::FILE* f = std::fopen(logFileName.c_str(), "rb");
  if (f == nullptr) return;
  bool found = false;
  std::vector<char> block;
  auto readAt = [&](std::uintmax_t at, std::size_t bytes) {
    block.resize(bytes);
    const bool ok = fseeko(f, static_cast<off_t>(at), SEEK_SET) == 0 &&
                    std::fread(block.data(), 1, bytes, f) == bytes;
    if (!ok) block.clear();
    return ok;
  };
  // Lines that begin before `to`, the last of them up to its line end.
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  std::uintmax_t size = 0;
  if (fseeko(f, 0, SEEK_END) == 0) size = static_cast<std::uintmax_t>(std::max<off_t>(ftello(f), 0));
  std::uintmax_t stop = std::min(to, size);
  if (stop > from) {
    for (std::uintmax_t at = stop - 1; at < size; at += kBlock) {
      if (!readAt(at, static_cast<std::size_t>(std::min<std::uintmax_t>(kBlock, size - at)))) break;
      const auto nl = std::find(block.begin(), block.end(), '\n');
      stop = at + static_cast<std::uintmax_t>(nl - block.begin());
      if (nl != block.end()) break;
    }
  }
  // Each line, from the last, is the bytes after a line end up to `pending`
  // (the start of the line after it, read before).
  std::string pending;
  auto check = [&](std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    found = take(line);
    return found;
  };
  for (std::uintmax_t pos = stop; pos > from && !found;) {
    const std::uintmax_t at = pos - std::min<std::uintmax_t>(kBlock, pos - from);
    if (!readAt(at, static_cast<std::size_t>(pos - at))) break;
    pos = at;
    std::size_t end = block.size();
    for (;;) {
      const auto nl = std::find(std::make_reverse_iterator(block.begin() + static_cast<std::ptrdiff_t>(end)),
                                block.rend(), '\n');
      if (nl == block.rend()) {
        pending.insert(0, block.data(), end);
        if (pos == from) check(std::move(pending));
        break;
      }
      const std::size_t begin = static_cast<std::size_t>(block.rend() - nl);
      if (check(std::string(block.data() + begin, end - begin) + pending)) break;
      pending.clear();
      end = begin - 1;
    }
  }
  std::fclose(f);
}

}  // namespace

std::string LastCommandLine(const std::string& logFileName, std::uintmax_t from, std::uintmax_t to) {
  std::string found;
  ForEachLogLineFromEnd(logFileName, from, to, [&](std::string& line) {
    if (!IsCommandLine(line)) return false;
    found = std::move(line);
    return true;
  });
  return found;
}

std::string RepeatedRunLine(const std::string& logFileName, std::int32_t run) {
  // The log holds "... <lines of run - 1> V 0 REPEATRESULTS <run - 1>
  // <lines of run> V 0 REPEATRESULTS <run> ...": the record of the run is
  // found from the end, then its last command line before it.
  const std::string record = ResultsRecord(run), previous = ResultsRecord(run - 1);
  std::string found;
  bool atRecord = false;
  ForEachLogLineFromEnd(logFileName, 0, UINTMAX_MAX, [&](std::string& line) {
    if (!atRecord) {
      atRecord = line == record;
      return false;
    }
    if (line == previous) return true;
    if (!IsCommandLine(line)) return false;
    found = std::move(line);
    return true;
  });
  return found;
}

bool RecordRepeatResults(State& st, std::int32_t run) {
  std::vector<std::array<double, 16>>& runs = st.RepeatResults;
  if (run == 0) runs.clear();
  else if (run < 0 || static_cast<std::size_t>(run) != runs.size()) return false;
  runs.push_back(st.CommandResults);
  LogLine(st, ResultsRecord(run));
  return true;
}

vec* RepeatResultVector(State& st, const std::string& keyword, int r) {
  const std::vector<std::string> names = KeywordResultNames(keyword);
  const std::vector<std::array<double, 16>>& runs = st.RepeatResults;
  if (r < 1 || static_cast<std::size_t>(r) > names.size() || runs.empty()) return nullptr;
  const int d = static_cast<int>(runs.size());
  vec* v = NewVector(st, d);
  for (int k = 0; k < d; ++k) v->p[k + 1] = runs[k][r - 1];
  const std::string dim = " (" + std::to_string(d) + ")";
  v->vsebina = std::to_string(v->oznaka_tabele) + ". " + names[r - 1] + dim;
  LogLine(st, "V " + std::to_string(v->oznaka_tabele) + " REPEATVEC " + keyword + " " + std::to_string(r) +
                  dim);
  return v;
}

bool RepeatLastCommand(State& st, const MacroInterpreters& rows, const RepeatFixes& fixes,
                       std::int32_t& count, const std::function<void(const std::string&)>& caption,
                       MacroHooks* hooks) {
  const State::RepeatedCommand& last = st.LastRepeated;
  std::error_code ec;
  const bool lastStands = !last.line.empty() && last.logFile == st.log.FileName() &&
                          std::filesystem::file_size(last.logFile, ec) == last.logSize && !ec;
  std::string line = lastStands ? last.line : LastCommandLine(st.log.FileName());
  if (line.empty()) {
    ShowWarning(st, "The session log holds no command to repeat.");
    return false;
  }
  std::int32_t n = count;
  if (!InputInteger(st, line, "Input number of repetitions", n)) return false;
  if (n < 1) {
    ShowWarning(st, "Number of repetitions must be at least 1!");
    return false;
  }
  const int quiet = st.RepeatingLastCommand;
  if (AskYesNo(st, "Write all intermediate reports to Report Window?")) st.RepeatingLastCommand = 0;
  count = n;
  // The repetitions are one action of the user: a stop in any of them undoes
  // them all (objects, log lines, files made anew), as a stopped command is
  // undone. The scope keeps the files of every repetition noted till then.
  const StopScope scope(st);
  const ObjectsMark objects(st);
  const LogMark logged(st);
  const double started = st.platform.Now();
  // Every repetition's lines report to the keeper, also through the hooks
  // of the caller.
  InPlaceKeeper kept;
  MacroHooks keeping = hooks != nullptr ? *hooks : MacroHooks{};
  keeping.beforeCommand = [&kept](const MacroLine& l) { kept.Keep(l); };

  // Run 0 is the logged run; a run is recorded per repetition that ran, so
  // a huge count costs nothing until its repetitions succeed.
  std::istringstream words(line);
  std::string keyword;
  words >> keyword >> keyword >> keyword;
  const std::size_t values = KeywordResultNames(keyword).size();
  if (values > 0) RecordRepeatResults(st, 0);

  auto show = [&caption](std::int32_t i) {
    if (caption) caption("Repetition: " + std::to_string(i));
  };
  show(1);
  std::int32_t done = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (n < 10 || i % 10 == 0) show(i);
    st.PlayingMacroFile = false;
    MacroOffsets offsets{};
    for (int f = 0; f < 10; ++f) offsets[static_cast<int>(kFixRoles[f])] = fixes[f] ? 0 : i;
    const std::uint64_t stops = StopsHandled();
    if (!RunMacroFile(st, rows, {}, offsets, line, &keeping)) {
      if (StopsHandled() == stops) break;
      st.RepeatingLastCommand = quiet;
      kept.Restore(st);
      objects.Restore(st);
      logged.Restore(st);
      RefreshObjectCombos(st);
      ReportLine(st, "Repetition " + std::to_string(i) + " of " + std::to_string(n) +
                         " stopped: the repetitions are undone.");
      ReportLine(st, "Stopped.");
      ReportLine(st, TimeSpentSince(st, started));
      return false;
    }
    if (values > 0) RecordRepeatResults(st, i);
    done = i;
  }
  show(done);
  st.RepeatingLastCommand = quiet;

  st.LastRepeated = {};
  // The line the last run logged, found by the record of its results that
  // follows it in the log (the log's size is not asked after every run).
  const std::string repeated = values > 0 ? RepeatedRunLine(st.log.FileName(), done) : std::string();
  for (std::size_t r = 1; r <= values; ++r) RepeatResultVector(st, keyword, static_cast<int>(r));
  if (values > 0) {
    st.LastRepeated.line = repeated;
    st.LastRepeated.logFile = st.log.FileName();
    st.LastRepeated.logSize = std::filesystem::file_size(st.LastRepeated.logFile, ec);
    if (ec) st.LastRepeated = {};
  }
  RefreshObjectCombos(st);
  if (done < n) {
    ShowWarning(st, "Command executed only " + std::to_string(done) + " times!");
    if (done >= 1) count = done;
  }
  return true;
}

}  // namespace vexal
