// The settings file "vexal.ini": its lines as the readers see them, the
// warning about damaged lines, the blockmodeling windows' keys, and the
// reading and saving of the whole file.
#include "core/settings.h"
#include "core/settings_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string_view>

#include "core/reportfile.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

using namespace settings_lines;

namespace {

namespace fs = std::filesystem;

// A settings file of this size is not one the program wrote; reading it
// would only waste memory (a few kilobytes is normal).
constexpr std::uintmax_t kMaxSettingsFileSize = 16u << 20;
// Lines of a damaged file shown in the warning.
constexpr int kShownProblems = 5;

// Reads the file into lines. nullopt when it does not exist (silently) or
// cannot be used (with a warning).
std::optional<SettingsLines> LoadLines(State& st, const std::string& fileName) {
  // The error_code overloads return instead of throwing, so a file that is missing, is a directory
  // or cannot be inspected ends in the silent nullopt.
  std::error_code ec;
  if (fileName.empty() || !fs::is_regular_file(fileName, ec)) return std::nullopt;
  // The size is tested before the file is opened, so an oversized file is never read into memory.
  // A file of exactly kMaxSettingsFileSize still passes.
  const std::uintmax_t size = fs::file_size(fileName, ec);
  if (ec || size > kMaxSettingsFileSize) {
    st.platform.ShowWarning("The settings file " + fileName +
                            " is not a settings file of Vexal and was not read.");
    return std::nullopt;
  }
  TextReader in;
  if (!in.OpenSystemText(fileName)) {
    st.platform.ShowWarning("Cannot open settings file " + fileName);
    return std::nullopt;
  }
  SettingsLines result;
  std::string line;
  while (in.ReadLine(line)) result.texts.push_back(line);
  // A read error in the middle only warns: the lines read up to there are kept and used like those
  // of a whole file.
  if (in.Failed()) st.platform.ShowWarning("Cannot read settings file " + fileName + " to its end.");
  result.lines.reserve(result.texts.size());
  int pendingBlockLines = 0;
  for (std::size_t i = 0; i < result.texts.size(); ++i) {
    // Each entry points into result.texts, so that list must be complete before this loop: a later
    // push_back could move the strings and leave the pointers dangling. Line numbers count from 1,
    // as the warning shows them.
    SettingsLine l{&result.texts[i], static_cast<int>(i + 1), std::string(), 0, false};
    if (pendingBlockLines > 0) {
      l.blockLine = true;
      --pendingBlockLines;
    } else {
      std::size_t p = 0;
      l.key = NextToken(*l.text, p);
      l.afterKey = p;
      // A line with control characters is binary damage, not a setting: no
      // reader takes it (it is named in the warning), so it is not written
      // back to warn again at every start.
      if (HasControlCharacters(*l.text)) l.key.clear();
      // Tested after the key of a damaged line was cleared, so a "Form1.EP" line with control
      // characters claims no block lines and the two lines after it are read as ordinary ones.
      if (l.key == "Form1.EP") pendingBlockLines = 2;
    }
    result.lines.push_back(std::move(l));
  }
  return result;
}

}  // namespace

// Positions may be negative, as for a window partly off the screen or on a monitor to the left.
// Any name other than "Left" and "Top" is taken as an extent, which must be at least 1.
std::optional<int> UsablePlaceValue(std::string_view name, std::string_view value) {
  if (name == "Left" || name == "Top") return ParseIntIn(value, -kMaxWindowOffset, kMaxWindowOffset);
  return ParseIntIn(value, 1, kMaxWindowExtent);
}

namespace {

// ---- The readers, on the lines of a file ----

// The blockmodeling windows read only their sizes (and the 2-mode window its
// check box).
void ReadBlockmodelLines(const SettingsLines& file, bool twoMode, BlockmodelWindowSettings& b,
                         Problems& problems) {
  // The prefix decides which of the two windows is read, so one file can hold both sets of keys
  // and each call passes over the other's.
  const std::string prefix = twoMode ? "Form2m." : "Form1m.";
  for (const SettingsLine& l : file.lines) {
    // Comparing a key shorter than the prefix is harmless: it just differs. The empty keys of
    // damaged lines drop out here in the same way.
    if (l.blockLine || l.key.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view name = std::string_view(l.key).substr(prefix.size());
    if (name == "Width" || name == "Height") {
      // The target is assigned only when the value parses within 0 to 100000; otherwise it keeps
      // what it had and the line is reported. When a key occurs twice, the last usable value
      // stays.
      std::optional<int>& target = twoMode ? (name == "Width" ? b.Form2mWidth : b.Form2mHeight)
                                           : (name == "Width" ? b.Form1mWidth : b.Form1mHeight);
      if (auto v = ParseIntIn(l.Value(), 0, 100000)) target = *v;
      else problems.Add(l);
    } else if (twoMode && name == "IgnoreDiagonal") {
      // The presence of the key is what counts: its value is not looked at, and a file without the
      // key leaves the flag as it was.
      b.IgnoreDiagonal = true;
    }
  }
}

// The report window's keys, for the check of the whole file only (the report
// window has its own reader).
void CheckReportLines(const SettingsLines& file, Problems& problems) {
  // The place read here is thrown away; only the entries made in problems matter.
  WindowPlace scratch;
  for (const SettingsLine& l : file.lines)
    if (!l.blockLine) ApplyPlaceKey(l, "Form4", scratch, problems);
}

// Lines that no reader can use because they hold control characters (a
// binary or damaged file), together with the known keys of wrong values.
std::vector<int> DamagedLines(const SettingsLines& file, const State& st) {
  Problems problems;
  for (const SettingsLine& l : file.lines)
    if (HasControlCharacters(*l.text)) problems.Add(l);
  // Run every reader on scratch copies: they report the known keys whose
  // values they could not take.
  Options o = st.options;
  std::string dirs[4];
  Selectors selectors;
  WindowSettings ws;
  ReadMainLines(file, {o, &dirs[0], &dirs[1], &dirs[2], &dirs[3], selectors, ws.main}, problems);
  ReadOptionsLines(file, o, ws.options, problems);
  ReadDrawLines(file, o, ws.draw, problems);
  ReadExportLines(file, ws.exportDefaults, problems);
  ReadBlockmodelLines(file, false, ws.blockmodel, problems);
  ReadBlockmodelLines(file, true, ws.blockmodel, problems);
  CheckReportLines(file, problems);
  std::vector<int> lines = std::move(problems.lineNumbers);
  // The same line can be reported more than once, for its control characters and by several
  // readers. Sorting first brings equal numbers together, which unique needs, and also puts the
  // warning in file order.
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

// Makes a line of unknown content fit for a message: each byte outside printable ASCII becomes
// "?", and the text is cut after 60 characters. A line of 60 bytes is shown whole, one of 61 as 60
// characters and "...".
std::string Printable(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (out.size() >= 60) {
      out += "...";
      break;
    }
    out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
  }
  return out;
}

// Gives one warning for the whole file, or none when every line is usable. With 7 damaged lines
// the text says 7, lists the first 5 and ends with "...".
void WarnAboutDamagedLines(State& st, const std::string& fileName, const SettingsLines& file) {
  const std::vector<int> lines = DamagedLines(file, st);
  if (lines.empty()) return;
  std::string text = "The settings file " + fileName + " has " + std::to_string(lines.size()) +
                     (lines.size() == 1 ? " line" : " lines") +
                     " that could not be used; the settings they hold keep their values:";
  for (std::size_t i = 0; i < lines.size() && i < static_cast<std::size_t>(kShownProblems); ++i)
    text += "\nline " + std::to_string(lines[i]) + ": " +
            Printable(file.texts[static_cast<std::size_t>(lines[i] - 1)]);
  if (lines.size() > static_cast<std::size_t>(kShownProblems)) text += "\n...";
  st.platform.ShowWarning(text);
}

// The name goes through LoggedQuotedText, so a double quote or line break in it cannot end the
// operand or the log line early.
std::string QuotedLogLine(std::string_view word, const std::string& fileName) {
  return std::string(word) + " \"" + LoggedQuotedText(fileName) + "\"";
}

// A name without a folder part, such as "net.ini", gives an empty string.
std::string ExportFolderOf(const std::string& fileName) {
  return fs::path(fileName).parent_path().string();
}

}  // namespace

// The identity table: entry i holds color number i.
std::array<std::uint8_t, 40> DefaultPartitionColors() {
  std::array<std::uint8_t, 40> t{};
  for (int i = 0; i < 40; ++i) t[i] = static_cast<std::uint8_t>(i);
  return t;
}

// The identity table with three pairs exchanged, so entry 1 holds 13 and entry 13 holds 1.
// Swapping keeps each number from 0 to 39 in the table exactly once.
std::array<std::uint8_t, 40> DefaultFontColors() {
  std::array<std::uint8_t, 40> t = DefaultPartitionColors();
  std::swap(t[1], t[13]);
  std::swap(t[2], t[14]);
  std::swap(t[6], t[18]);
  return t;
}

void InitColorOrderTables(State& st) {
  st.options.PartitionColors = DefaultPartitionColors();
  st.options.PartitionColors2 = DefaultFontColors();
  st.options.RelationColors = DefaultFontColors();
}

// Applies the main window's keys directly to st and mw. It is also the one reader here that warns
// about damaged lines, and it does so for the keys of all windows; the readers below drop their
// problems, so loading a file does not repeat that warning for each window.
bool ReadMainWindowSettings(State& st, const std::string& fileName, MainWindowSettings& mw) {
  auto file = LoadLines(st, fileName);
  if (!file) return false;
  Problems problems;
  ReadMainLines(*file,
                {st.options, &st.Net_Dir, &st.Export_Dir, &st.Macro_Dir, &st.Model_Dir,
                 st.selectors, mw},
                problems);
  WarnAboutDamagedLines(st, fileName, *file);
  return true;
}

bool ReadOptionsDialogSettings(State& st, const std::string& fileName, WindowPlace& place) {
  auto file = LoadLines(st, fileName);
  if (!file) return false;
  Problems problems;
  ReadOptionsLines(*file, st.options, place, problems);
  return true;
}

bool ReadDrawWindowSettings(State& st, const std::string& fileName, DrawWindowSettings& dw) {
  auto file = LoadLines(st, fileName);
  if (!file) return false;
  Problems problems;
  ReadDrawLines(*file, st.options, dw, problems);
  return true;
}

bool ReadExportDialogSettings(State& st, const std::string& fileName, ExportDialogSettings& xw) {
  auto file = LoadLines(st, fileName);
  if (!file) return false;
  Problems problems;
  ReadExportLines(*file, xw, problems);
  return true;
}

bool ReadOneModeBlockmodelSettings(State& st, const std::string& fileName,
                                   BlockmodelWindowSettings& bw) {
  auto file = LoadLines(st, fileName);
  if (!file) return false;
  Problems problems;
  ReadBlockmodelLines(*file, false, bw, problems);
  return true;
}

bool ReadTwoModeBlockmodelSettings(State& st, const std::string& fileName,
                                   BlockmodelWindowSettings& bw) {
  auto file = LoadLines(st, fileName);
  if (!file) return false;
  Problems problems;
  ReadBlockmodelLines(*file, true, bw, problems);
  return true;
}

// Copies only the values that r holds, so a key absent from the file leaves the window's present
// place alone.
static void MergeReportPlace(const ReportWindowSettings& r, WindowPlace& place) {
  if (r.Left) place.Left = r.Left;
  if (r.Top) place.Top = r.Top;
  if (r.Height) place.Height = r.Height;
  if (r.Width) place.Width = r.Width;
  if (r.ClientHeight) place.ClientHeight = r.ClientHeight;
  if (r.ClientWidth) place.ClientWidth = r.ClientWidth;
}

// A missing settings file is normal at a first start and leaves everything at its defaults without
// a message. The main, draw and options readers all write to st.options, so where two of them take
// the same key the later call wins.
void ReadAllSettingsAtStart(State& st, WindowSettings& ws) {
  const std::string file = st.InWorkingDirectory(kSettingsFileName);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return;
  // In the order in which the windows are created.
  ReadMainWindowSettings(st, file, ws.main);
  MergeReportPlace(ReadReportWindowSettings(st, file), ws.report);
  ReadDrawWindowSettings(st, file, ws.draw);
  ReadOptionsDialogSettings(st, file, ws.options);
  ReadExportDialogSettings(st, file, ws.exportDefaults);
  ReadOneModeBlockmodelSettings(st, file, ws.blockmodel);
  ReadTwoModeBlockmodelSettings(st, file, ws.blockmodel);
}

// A dot in the fourth place from the end counts as an extension, whatever the three letters are:
// "a.txt" stays as it is, while "net" becomes "net.ini" and "a.json" becomes "a.json.ini".
std::string WithIniExtension(const std::string& fileName) {
  if (fileName.size() >= 4 && fileName[fileName.size() - 4] == '.') return fileName;
  return fileName + ".ini";
}

bool SaveSettingsFile(State& st, const std::string& fileName, const WindowSettings& ws) {
  if (!WriteSettingsFile(st, fileName, ws)) return false;
  // Logged only after the file was written, so a failed save leaves no SAVEINI line for a replay
  // to run.
  LogLine(st, QuotedLogLine("SAVEINI", fileName));
  return true;
}

bool LoadSettingsFile(State& st, const std::string& fileName, WindowSettings& ws) {
  std::error_code ec;
  // Checked before any reader runs, so a missing file changes no setting and writes no LOADINI
  // line.
  if (!fs::is_regular_file(fileName, ec)) return false;
  ReadMainWindowSettings(st, fileName, ws.main);
  ReadOptionsDialogSettings(st, fileName, ws.options);
  ReadDrawWindowSettings(st, fileName, ws.draw);
  ReadExportDialogSettings(st, fileName, ws.exportDefaults);
  MergeReportPlace(ReadReportWindowSettings(st, fileName), ws.report);
  LogLine(st, QuotedLogLine("LOADINI", fileName));
  return true;
}

static constexpr const char* kIniFilter = "Vexal ini files (*.ini)|*.ini";

bool SaveIniFileDialog(State& st, const WindowSettings& ws) {
  FileRequest request;
  request.title = "Save Ini File";
  request.filter = kIniFilter;
  request.initialDir = st.Export_Dir;
  request.defaultExt = "ini";
  auto answer = st.platform.SaveFile(request);
  // A cancelled dialog and an empty name are treated alike: nothing is saved and Export_Dir stays.
  if (!answer || answer->files.empty() || answer->files.front().empty()) return false;
  const std::string chosen = answer->files.front();
  SaveSettingsFile(st, WithIniExtension(chosen), ws);
  st.Export_Dir = ExportFolderOf(chosen);
  return true;
}

bool LoadIniFileDialog(State& st, WindowSettings& ws) {
  FileRequest request;
  request.title = "Load Ini File";
  request.filter = kIniFilter;
  request.initialDir = st.Export_Dir;
  auto answer = st.platform.OpenFile(request);
  if (!answer || answer->files.empty() || answer->files.front().empty()) return false;
  const std::string chosen = answer->files.front();
  const bool loaded = LoadSettingsFile(st, WithIniExtension(chosen), ws);
  // Must follow the load, because the file's own lines can set Export_Dir through
  // ReadMainWindowSettings; the folder the user has just chosen is to win. When nothing was loaded
  // the old folder stays.
  if (loaded) st.Export_Dir = ExportFolderOf(chosen);
  return loaded;
}

}  // namespace vexal
