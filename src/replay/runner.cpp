// The macro runner.
#include "replay/runner.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/objectinfo.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/quoting.h"
#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/text.h"

namespace vexal {

namespace {

// Nested runs (a row that plays a macro) beyond this depth are refused.
constexpr int kMaxMacroDepth = 8;

int KindIndex(char kind) {
  switch (kind) {
    case 'N': return 0;
    case 'C': return 1;
    case 'P': return 2;
    case 'S': return 3;
    case 'H': return 4;
    case 'V': return 5;
    default: return -1;
  }
}

std::int32_t Counter(const State& st, char kind) {
  switch (kind) {
    case 'N': return st.NetworkCounter;
    case 'C': return st.PartitionCounter;
    case 'P': return st.PermutationCounter;
    case 'S': return st.ClusterCounter;
    case 'H': return st.HierarchyCounter;
    case 'V': return st.VectorCounter;
    default: return 0;
  }
}

Selector& SelectorOf(State& st, char kind) {
  Selectors& s = st.selectors;
  switch (kind) {
    case 'C': return s.Clustering;
    case 'P': return s.Permutation;
    case 'S': return s.Cluster;
    case 'H': return s.Hierarchy;
    case 'V': return s.Vector;
    default: return s.Relations;
  }
}

// Makes the object numbered r of the kind current; false (and no current
// object of the kind) when there is none.
//
// A long macro names one object per operand among as many objects as it has
// made, so the list is not walked first: it holds its objects in creation
// order, and numbers only grow with it (a number is given back only by the
// newest object). Without gaps in the numbers object r stands r - first
// places after the first; with gaps it stands before that place, where it is
// searched by halving. Numbers are unique, so a hit is the object; should the
// order ever not hold, the walk through the list still finds it.
template <class T>
bool SelectByNumber(std::vector<std::unique_ptr<T>>& list, T*& current, std::int32_t r) {
  auto end = list.end();
  if (!list.empty()) {
    const std::int64_t place =
        static_cast<std::int64_t>(r) - static_cast<std::int64_t>(list.front()->oznaka_tabele);
    if (place >= 0 && place < static_cast<std::int64_t>(list.size())) {
      end = list.begin() + place + 1;
      if ((*(end - 1))->oznaka_tabele == r) {
        current = (end - 1)->get();
        return true;
      }
    }
  }
  const auto it = std::lower_bound(list.begin(), end, r,
                                   [](const auto& o, std::int32_t n) { return o->oznaka_tabele < n; });
  if (it != end && (*it)->oznaka_tabele == r) {
    current = it->get();
    return true;
  }
  for (const auto& o : list)
    if (o->oznaka_tabele == r) {
      current = o.get();
      return true;
    }
  current = nullptr;
  return false;
}

bool SelectObject(State& st, char kind, std::int32_t r) {
  switch (kind) {
    case 'N': return SelectByNumber(st.Networks, st.CurrentNetwork, r);
    case 'C': return SelectByNumber(st.Partitions, st.CurrentPartition, r);
    case 'P': return SelectByNumber(st.Permutations, st.CurrentPermutation, r);
    case 'S': return SelectByNumber(st.Clusters, st.CurrentCluster, r);
    case 'H': return SelectByNumber(st.Hierarchies, st.CurrentHierarchy, r);
    case 'V': return SelectByNumber(st.Vectors, st.CurrentVector, r);
    default: return false;
  }
}

std::int32_t CurrentNumber(const State& st, char kind) {
  switch (kind) {
    case 'N': return st.CurrentNetwork ? st.CurrentNetwork->oznaka_tabele : 0;
    case 'C': return st.CurrentPartition ? st.CurrentPartition->oznaka_tabele : 0;
    case 'P': return st.CurrentPermutation ? st.CurrentPermutation->oznaka_tabele : 0;
    case 'S': return st.CurrentCluster ? st.CurrentCluster->oznaka_tabele : 0;
    case 'H': return st.CurrentHierarchy ? st.CurrentHierarchy->oznaka_tabele : 0;
    case 'V': return st.CurrentVector ? st.CurrentVector->oznaka_tabele : 0;
    default: return 0;
  }
}

const char* KindName(char kind) {
  switch (kind) {
    case 'N': return "network";
    case 'C': return "partition";
    case 'P': return "permutation";
    case 'S': return "cluster";
    case 'H': return "hierarchy";
    case 'V': return "vector";
    default: return "object";
  }
}

// A message quotes this much of a line; the run keeps one character more, so
// that a longer line is shown cut off with "...".
constexpr std::size_t kQuotedLineLength = 300;

std::string Where(const MacroRun& run) {
  std::string s;
  if (run.lineNumber > 0) s = "Line " + std::to_string(run.lineNumber) + ": ";
  s.append(run.lineText, 0, std::min(run.lineText.size(), kQuotedLineLength));
  if (run.lineText.size() > kQuotedLineLength) s += "...";
  return s;
}

// Asks the object that an unbound macro parameter stands for.
std::int32_t AskParameter(MacroRun& run, char kind, std::int32_t offset) {
  State& st = run.st;
  Selector& sel = SelectorOf(st, kind);
  const std::string dashes(21, '-');
  ReportLine(st, dashes);
  ReportLine(st, "Possible parameters:");
  ReportLine(st, dashes);
  std::vector<std::string> listed;
  for (std::size_t i = 0; i < sel.items.size() && static_cast<std::int32_t>(listed.size()) < offset;
       ++i) {
    sel.Select(static_cast<int>(i));
    if (!listed.empty() && sel.items[i] == listed.back()) break;
    listed.push_back(sel.items[i]);
    ReportLine(st, " " + sel.items[i]);
  }
  if (listed.empty()) {
    ReportLine(st, "Error: No required parameters found in memory.");
    ReportLine(st, "Parameters must be loaded to memory before starting macro file.");
    st.platform.ShowMessage("Error Executing Macro File!");
    return 0;
  }
  ReportLine(st, "");
  std::int32_t r = 0;
  for (;;) {
    if (!InputInteger(st, " Additional Parameter in Macro file found ", "Input object number ",
                      r)) {
      st.platform.ShowMessage("Error Executing Macro File!");
      return 0;
    }
    const std::string typed = std::to_string(r);
    for (const std::string& item : listed)
      if (item.compare(0, typed.size(), typed) == 0) return r;
  }
}

// Refuses lines that are no text: a file of binary garbage must stop with a
// message instead of being read as thousands of ignored words.
bool IsTextLine(std::string_view line) {
  for (unsigned char c : line)
    if (c < 32 && c != '\t') return false;
  return true;
}

// The lines of a macro, kept in one buffer: a macro of a million lines costs
// no allocation per line, neither when it is read nor when it is run.
class MacroLines {
 public:
  // Room for about `bytes` of lines, so that a long macro is not copied
  // again and again as it is read.
  void Reserve(std::size_t bytes) {
    text_.reserve(bytes);
    ends_.reserve(bytes / 16 + 16);
  }
  void Add(std::string_view line) {
    text_.append(line);
    ends_.push_back(text_.size());
  }
  std::size_t size() const { return ends_.size(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;  // where each line ends in text_
};

// Reads the whole file as lines (system code page text, text.h). The
// file is read once at the start, so a run that appends to the file it plays
// (the session log of this very session) cannot chase its own tail.
bool ReadMacroLines(const std::string& fileName, MacroLines& lines) {
  TextReader in;
  if (!in.OpenSystemText(fileName)) return false;
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(fileName, ec);
  if (!ec && bytes < (std::uintmax_t{1} << 32)) lines.Reserve(static_cast<std::size_t>(bytes));
  std::string line;
  while (in.ReadLine(line)) lines.Add(line);
  const bool failed = in.Failed();
  in.Close();
  return !failed;
}

// The k-th operand after the keyword raised by 1 (k = 1..4), the line
// rebuilt as the repetition words prescribe.
std::string RaiseOperand(const std::string& line, int k) {
  std::size_t pos = 0;
  const std::string w1 = NextToken(line, pos);
  const std::string w2 = NextToken(line, pos);
  const std::string w3 = NextToken(line, pos);
  std::vector<std::string> ops;
  for (int i = 0; i < k; ++i) ops.push_back(NextToken(line, pos));
  std::string out = w1 + " " + w2 + " " + w3;
  for (int i = 0; i < k; ++i) {
    out += ' ';
    if (i + 1 < k) {
      out += ops[i];
    } else {
      std::int64_t v = StrToIntOrZero(ops[i]);
      out += std::to_string(std::min<std::int64_t>(v + 1, INT32_MAX));
    }
  }
  out += line.substr(std::min(pos, line.size()), 300);
  return out;
}

// Why the line that follows OBJECTS words cannot be repeated as they ask
// (empty when it can): only a command line repeats, each raised operand must
// be an object operand, and its last value must still be an object number.
// Anything else would run a line that no object stops for up to 2^31 times.
std::string RepetitionProblem(const MacroInterpreters& rows, const std::string& line,
                              const std::array<std::int32_t, 4>& repeats) {
  std::size_t pos = 0;
  const std::string kind = NextToken(line, pos);
  NextToken(line, pos);
  const std::string keyword = NextToken(line, pos);
  const MacroRow* row = kind.size() == 1 ? rows.Find(kind[0], keyword) : nullptr;
  if (row == nullptr) return "Only a command line can be repeated by OBJECTS";
  for (int k = 1; k <= 4; ++k) {
    const std::string token = NextToken(line, pos);
    if (repeats[static_cast<std::size_t>(k - 1)] <= 1) continue;
    const std::string word = "OBJECTS" + std::to_string(k) + " " +
                             std::to_string(repeats[static_cast<std::size_t>(k - 1)]);
    if (token.empty()) return word + " raises operand " + std::to_string(k) + ", which the line lacks";
    if (!IsObjectOperand(*row, k))
      return word + " raises operand " + std::to_string(k) + " of " + keyword +
             ", which is no object";
    const std::int64_t operand = StrToIntOrZero(token);
    if (operand + repeats[static_cast<std::size_t>(k - 1)] - 1 > INT32_MAX)
      return word + " asks for object numbers that no object can have";
  }
  return std::string();
}

// The file name of LOADINI and SAVEINI after the word: in double quotes, as
// the settings routines log it, read as every quoted operand is (the text
// up to the closing quote, entities decoded, nothing but blanks after it),
// or bare: the rest of the line, blanks inside kept. False with the problem
// otherwise.
bool SettingsFileOperand(std::string_view line, std::string& name, std::string& problem) {
  std::size_t pos = 0;
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;  // the word
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  std::string_view text = line.substr(pos);
  if (!text.empty() && text.front() == '"') {
    const std::size_t close = text.find('"', 1);
    if (close == std::string_view::npos) {
      problem = "The file name lacks its closing quote";
      return false;
    }
    std::string_view after = text.substr(close + 1);
    while (!after.empty() && (after.front() == ' ' || after.front() == '\t')) after.remove_prefix(1);
    if (!after.empty()) {
      problem = "Operands beyond those the command takes: \"" + QuotedInMessage(after.substr(0, 60)) +
                "\"";
      return false;
    }
    text = text.substr(1, close - 1);
  } else {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  }
  if (text.empty()) {
    problem = "Incomplete macro line (file name missing)";
    return false;
  }
  name = DecodeEntities(text);
  return true;
}

}  // namespace

MacroOffsets OffsetsFromCounters(const State& st) {
  MacroOffsets o{};
  auto set = [&](MacroRole r, std::int32_t counter) { o[static_cast<int>(r)] = counter - 1; };
  set(MacroRole::Network, st.NetworkCounter);
  set(MacroRole::Network2, st.NetworkCounter);
  set(MacroRole::Partition, st.PartitionCounter);
  set(MacroRole::Partition2, st.PartitionCounter);
  set(MacroRole::Partition3, st.PartitionCounter);
  set(MacroRole::Permutation, st.PermutationCounter);
  set(MacroRole::Cluster, st.ClusterCounter);
  set(MacroRole::Hierarchy, st.HierarchyCounter);
  set(MacroRole::Vector, st.VectorCounter);
  set(MacroRole::Vector2, st.VectorCounter);
  return o;
}

std::int32_t ResolveMacroObjectNumber(MacroRun& run, char kind, std::int32_t m, MacroRole role,
                                      const char* without) {
  State& st = run.st;
  const int k = KindIndex(kind);
  if (k < 0) return 0;
  const std::int32_t b = run.beginNumbers[k];
  const std::int32_t d = run.offsets[static_cast<int>(role)];
  std::int64_t r = 0;
  if (m <= b) {
    // A macro parameter: an object that existed before the log was begun.
    bool found = false;
    for (auto it = run.bindings.rbegin(); it != run.bindings.rend(); ++it)
      if (it->kind == kind && it->macroNumber == m) {
        r = it->actualNumber;
        found = true;
        break;
      }
    if (!found || r == 0) {
      r = AskParameter(run, kind, d);
      run.bindings.push_back({kind, m, static_cast<std::int32_t>(r)});
    }
  } else if (m >= 10000000) {
    // Counting back from the newest object of the kind.
    r = static_cast<std::int64_t>(Counter(st, kind)) - (static_cast<std::int64_t>(m) - 9999999);
    if (r < 1) {
      st.platform.ShowMessage("There is no " + std::string(KindName(kind)) + " " +
                              std::to_string(static_cast<std::int64_t>(m) - 10000000) +
                              " before the newest one: " + Where(run));
      return 0;
    }
  } else {
    r = static_cast<std::int64_t>(m) + d - b;
  }
  if (r < 1 || r > INT32_MAX) return 0;
  if (!SelectObject(st, kind, static_cast<std::int32_t>(r))) {
    if (m > b && without != nullptr)  // the line goes on without it
      st.platform.ShowMessage(std::string("Note: no ") + KindName(kind) + " " + std::to_string(r) +
                              " (written as " + std::to_string(m) + ") in memory, " + without + ": " +
                              Where(run));
    else if (m > b)  // a parameter's failure has been told already
      st.platform.ShowMessage(std::string("No ") + KindName(kind) + " " + std::to_string(r) +
                              " (written as " + std::to_string(m) + ") in memory: " + Where(run));
    return 0;
  }
  return static_cast<std::int32_t>(r);
}

void BindMacroParameter(MacroRun& run, char kind, std::int32_t n) {
  run.bindings.push_back({kind, n, CurrentNumber(run.st, kind)});
}

namespace {

struct RunContext {
  MacroRun& run;
  bool success = true;
  bool exitRequested = false;
};

// Runs one line of the file; false ends the loop.
void DispatchLine(RunContext& ctx, const std::string& line, const std::string& w1,
                  const std::string& w2, std::array<std::int32_t, 4>& repeats, bool& skipNext) {
  MacroRun& run = ctx.run;
  State& st = run.st;
  MacroHooks* hooks = run.hooks;
  // Command lines first: they are nearly all the lines of a macro.
  if (w1.size() == 1 && std::string_view("NCPESHV").find(w1[0]) != std::string_view::npos) {
    ctx.success = RunCommandLine(run, line);
    return;
  }
  const std::string up = AsciiUpper(w1);
  if (up == "DRAWWINDOW") {
    st.DrawWindowOff = AsciiUpper(w2) == "OFF";
    LogLine(st, line);
  } else if (up == "EXIT") {
    LogLine(st, line);
    ctx.exitRequested = true;
  } else if (up == "MEMORYSTATUS") {
    ReportMemoryStatus(st);
  } else if (up == "WAIT") {
    if (AskYesNo(st, "Continue macro execution?")) {
      LogLine(st, "WAIT");
    } else {
      ctx.success = false;
    }
  } else if (up == "EMPTYREPORT") {
    st.report.Clear();
    if (hooks && hooks->clearReportWindow) hooks->clearReportWindow();
    LogLine(st, "EMPTYREPORT");
  } else if (up == "GIVENZ") {
    if (hooks && hooks->setGivenZ) hooks->setGivenZ(AsciiUpper(w2) != "OFF");
    LogLine(st, line);
  } else if (up == "LOADINI" || up == "SAVEINI") {
    std::string name, problem;
    if (!SettingsFileOperand(line, name, problem)) {
      st.platform.ShowMessage(problem + ": " + Where(run));
      ctx.success = false;
      return;
    }
    const bool load = up == "LOADINI";
    if (hooks == nullptr || hooks->settings == nullptr) {
      LogLine(st, line);
      return;
    }
    if (!load && hooks->collectSettings) hooks->collectSettings();
    // The settings routines log the line themselves.
    const bool ok = load ? LoadSettingsFile(st, name, *hooks->settings)
                         : SaveSettingsFile(st, name, *hooks->settings);
    if (!ok) {
      st.platform.ShowMessage(std::string(load ? "Cannot read settings file " : "Cannot write settings file ") +
                              name + ": " + Where(run));
      ctx.success = false;
      return;
    }
    if (load && hooks->settingsLoaded) hooks->settingsLoaded();
  } else if (up.size() == 8 && up.compare(0, 7, "OBJECTS") == 0 && up[7] >= '1' && up[7] <= '4') {
    const int k = up[7] - '1';
    const std::int32_t n = StrToIntOrZero(line.size() > 8 ? std::string_view(line).substr(8) : "");
    if (n < 1) {
      st.platform.ShowMessage("Repetition count below 1: " + Where(run) +
                              "\nThe next line is skipped.");
      skipNext = true;
    } else {
      repeats[k] = n;
    }
  } else if (up == "MSG") {
    ReportLine(st, DecodeEntities(line.size() > 4 ? std::string_view(line).substr(4) : ""));
  } else {
    static constexpr std::string_view kBegin[] = {"NETBEGIN", "CLUBEGIN", "PERBEGIN",
                                                  "CLSBEGIN", "HIEBEGIN", "VECBEGIN"};
    static constexpr std::string_view kParam[] = {"NETPARAM", "CLUPARAM", "PERPARAM",
                                                  "CLSPARAM", "HIEPARAM", "VECPARAM"};
    static constexpr char kKinds[] = {'N', 'C', 'P', 'S', 'H', 'V'};
    for (int k = 0; k < 6; ++k) {
      if (w1 == kBegin[k]) run.beginNumbers[k] = StrToIntOrZero(w2) - 1;
      if (w1 == kParam[k]) BindMacroParameter(run, kKinds[k], StrToIntOrZero(w2));
    }
    // Anything else, empty lines included, is ignored.
  }
}

}  // namespace

namespace {

// A repetition of millions of runs keeps the user informed and in control:
// every ten seconds the report tells how far it has come, and in the program
// (which has its window settings) the user is asked every interrupt period
// whether to go on. False when the answer is No.
bool RepetitionGoesOn(State& st, const MacroHooks* hooks, std::int64_t done, std::int64_t total,
                      double& lastAsked) {
  ReportRepetition(st, done, total);
  const double now = st.platform.Now();
  if (hooks == nullptr || hooks->settings == nullptr) return true;
  const int period = hooks->settings->draw.InterruptPeriod;
  if ((now - lastAsked) * 86400.0 <= period) return true;
  if (!AskToContinue(st)) return false;
  lastAsked = st.platform.Now();
  return true;
}

}  // namespace

bool RunMacroFile(State& st, const MacroInterpreters& rows, const std::string& fileName,
                  const MacroOffsets& offsets, const std::string& singleLine, MacroHooks* hooks,
                  MacroRun* parent) {
  MacroRun run(st, rows);
  run.hooks = hooks;
  run.offsets = offsets;
  run.parent = parent;
  run.fileName = fileName;
  // A macro that plays itself, directly or through others, would never end.
  int depth = 0;
  for (const MacroRun* p = parent; p != nullptr; p = p->parent) {
    ++depth;
    if (!fileName.empty() && p->fileName == fileName) {
      st.platform.ShowMessage("The macro file " + fileName + " plays itself: " + Where(*p));
      return false;
    }
  }
  if (depth >= kMaxMacroDepth) {
    st.platform.ShowMessage("Macro files nested too deeply: " + Where(*parent));
    return false;
  }

  MacroLines lines;
  if (!fileName.empty()) {
    st.platform.ShowReport();
    st.report.caption = "Running Macro file ";
    ReportLine(st, "");
    ReportLine(st, "Running Macro file ");
    if (!ReadMacroLines(fileName, lines)) {
      ShowWarning(st, "Cannot open macro file!");
      return false;
    }
  } else {
    lines.Add(singleLine);
  }

  RunContext ctx{run};
  std::array<std::int32_t, 4> repeats{1, 1, 1, 1};
  std::string line, w1, w2;
  bool skipNext = false;
  std::size_t next = 0;
  std::int64_t repetitionDone = 0, repetitionTotal = 0;
  double lastAsked = 0;
  bool stopped = false;
  do {
    const bool allOne = std::all_of(repeats.begin(), repeats.end(), [](int r) { return r == 1; });
    if (allOne || AsciiUpper(w1).compare(0, 7, "OBJECTS") == 0) {
      if (next >= lines.size()) break;
      run.lineNumber = fileName.empty() ? 0 : static_cast<int>(next + 1);
      line.assign(lines[next++]);
      if (skipNext) {
        // The line after a refused repetition count.
        skipNext = false;
        w1.clear();
        continue;
      }
      std::size_t first = 0;
      if (!allOne && AsciiUpper(NextToken(line, first)).compare(0, 7, "OBJECTS") != 0) {
        const std::string problem = RepetitionProblem(run.rows, line, repeats);
        if (!problem.empty()) {
          run.lineText.assign(line, 0, kQuotedLineLength + 1);
          st.platform.ShowMessage(problem + ": " + Where(run) + "\nThe line is skipped.");
          repeats = {1, 1, 1, 1};
          w1.clear();
          continue;
        }
        repetitionTotal = *std::max_element(repeats.begin(), repeats.end());
        repetitionDone = 1;
        st.LastProgressTime = lastAsked = st.platform.Now();
      }
    } else {
      for (int k = 0; k < 4; ++k)
        if (repeats[k] > 1) {
          --repeats[k];
          line = RaiseOperand(line, k + 1);
        }
      if (!RepetitionGoesOn(st, hooks, ++repetitionDone, repetitionTotal, lastAsked)) {
        ctx.success = false;
        break;
      }
    }
    run.lineText.assign(line, 0, kQuotedLineLength + 1);
    const bool again = std::any_of(repeats.begin(), repeats.end(), [](int r) { return r > 1; });
    run.nextLine = again || next >= lines.size() ? std::string_view() : lines[next];
    if (line.size() > kMaxMacroLineLength) {
      st.platform.ShowMessage("The macro line is too long (" + std::to_string(line.size()) +
                              " characters): " + Where(run));
      ctx.success = false;
      break;
    }
    if (!IsTextLine(line)) {
      st.platform.ShowMessage("The macro line is not text: " + Where(run));
      ctx.success = false;
      break;
    }
    if (hooks && hooks->lineStarted)
      hooks->lineStarted((fileName.empty() ? std::string() : fileName + ", ") + Where(run));
    std::size_t pos = 0;
    w1 = NextToken(line, pos);
    w2 = NextToken(line, pos);
    const std::uint64_t stops = StopsHandled();
    DispatchLine(ctx, line, w1, w2, repeats, skipNext);
    if (ctx.exitRequested) break;
    // A line the user stopped ends the run as he asked: no abnormality.
    stopped = StopsHandled() != stops;
    if (!ctx.success && !fileName.empty() && run.lineNumber > 0) {
      // The line that stopped the run is named in the report as well.
      ReportLine(st, "Macro stopped at " + Where(run));
    }
  } while (ctx.success && !fileName.empty());

  if (hooks && hooks->lineStarted) hooks->lineStarted(std::string());
  if (ctx.exitRequested) {
    if (hooks && hooks->exitProgram) hooks->exitProgram();
    return ctx.success;
  }
  if (!ctx.success && !stopped) ShowWarning(st, "Abnormal termination of running macro file!");
  return ctx.success;
}

}  // namespace vexal
