// The program's start without its windows.
#include "core/startup.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "core/reportfile.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

namespace fs = std::filesystem;

namespace {

// A directory in the form used for comparisons: absolute and normalised,
// without a trailing separator.
std::string Normal(const fs::path& p) {
  // With an error code the calls report failure through ec, so a path that cannot be resolved
  // leads to the fallback below.
  std::error_code ec;
  fs::path a = fs::weakly_canonical(fs::absolute(p, ec), ec);
  // The fallback works on the text alone: "/data/a/../logs" becomes "/data/logs" without a look at
  // the disk, so links stay unresolved.
  if (ec) a = fs::absolute(p, ec).lexically_normal();
  // The loop stops at one character, so the root "/" is not emptied.
  std::string s = a.string();
  while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
  return s;
}

void ChangeDirectory(const std::string& dir) {
  std::error_code ec;
  fs::current_path(dir, ec);  // a folder that cannot be entered is tested and refused later
}

// The first line of "vexal.dir": UTF-8 when it carries the byte-order mark or
// is valid UTF-8, otherwise 8-bit text. End-of-line characters and blanks
// around the name are dropped.
bool ReadDirectoryFile(const fs::path& file, std::string& name) {
  // Binary mode leaves a carriage return in the line; the trimming below removes it.
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string line;
  // An empty file still counts as read: the name is then empty, and the caller warns about it.
  std::getline(in, line);
  if (line.size() >= 3 && static_cast<unsigned char>(line[0]) == 0xEF &&
      static_cast<unsigned char>(line[1]) == 0xBB && static_cast<unsigned char>(line[2]) == 0xBF)
    line.erase(0, 3);
  else if (SanitizeUtf8(line) != line)
    line = Cp1252ToUtf8(line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.pop_back();
  std::size_t start = 0;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  name = line.substr(start);
  return true;
}

}  // namespace

// Looks for a writable folder, first by following "vexal.dir" files, then by asking the user. True
// leaves it in st.WorkingDirectory and makes it current; false comes only from a cancelled dialog.
bool SettleWorkingDirectory(State& st, const std::string& startDirectory,
                            const std::string& homeFolder) {
  st.WorkingDirectory = Normal(startDirectory);
  bool asked = false;
  std::string chooserStart = homeFolder;
  // Holds the folders already found write protected. If A names B and B names A, the second step
  // finds A here and asks the user instead of circling for ever. This works only because both
  // sides went through Normal.
  std::set<std::string> visited;
  while (!st.platform.IsFolderWritable(st.WorkingDirectory)) {
    ChangeDirectory(st.WorkingDirectory);
    visited.insert(st.WorkingDirectory);

    const fs::path dirFile = fs::path(st.WorkingDirectory) / "vexal.dir";
    std::error_code ec;
    std::string named;
    if (fs::is_regular_file(dirFile, ec) && ReadDirectoryFile(dirFile, named)) {
      // A relative name counts from the folder that holds the file: "../logs" in "/data/app" means
      // "/data/logs". An absolute name replaces that folder.
      const std::string target = named.empty() ? std::string()
                                                : Normal(fs::path(st.WorkingDirectory) / named);
      if (named.empty()) {
        st.platform.ShowWarning("The file " + dirFile.string() + " names no directory.");
      } else if (!fs::is_directory(target, ec)) {
        st.platform.ShowWarning("The directory " + named + " named in " + dirFile.string() +
                                " does not exist.");
      } else if (visited.count(target) != 0) {
        st.platform.ShowWarning("The directory " + named + " named in " + dirFile.string() +
                                " was tried before and is write protected.");
      } else {
        st.WorkingDirectory = target;
        ChangeDirectory(target);
        // The named folder gets the same test and may have a "vexal.dir" of its own.
        continue;
      }
    }

    // The message appears once for each call, while the dialog returns until a folder is writable
    // or the user cancels.
    if (!asked) {
      st.platform.ShowMessage(
          "Disk is write protected. Select another directory for writing logs, reports and ini "
          "file!");
      asked = true;
    }
    const std::optional<std::string> chosen =
        st.platform.SelectDirectory("Select directory", chooserStart);
    if (!chosen) return false;
    st.WorkingDirectory = Normal(*chosen);
    // The next dialog opens at the folder just refused, not at the home folder again.
    chooserStart = st.WorkingDirectory;
    ChangeDirectory(st.WorkingDirectory);
  }
  // Needed when the start folder is writable at once, because the loop body has then never run.
  ChangeDirectory(st.WorkingDirectory);
  return true;
}

// Must run after SettleWorkingDirectory, since the log, the report file and the four directories
// below all use st.WorkingDirectory.
void InitializeProgramState(State& st) {
  // A fresh State holds no objects; the lists stay as they are.
  st.options = Options{};
  // The pointers are only cleared; no object is deleted here.
  st.CurrentNetwork = nullptr;
  st.CurrentPartition = nullptr;
  st.CurrentPermutation = nullptr;
  st.CurrentVector = nullptr;
  st.CurrentCluster = nullptr;
  st.CurrentHierarchy = nullptr;
  st.SecondPartition = st.ThirdPartition = nullptr;
  st.SecondVector = nullptr;
  st.NetworkCounter = st.PartitionCounter = st.PermutationCounter = 1;
  st.ClusterCounter = st.HierarchyCounter = st.VectorCounter = 1;
  st.PlayingMacroFile = st.RecordingMacro = st.DrawWindowOff = false;
  st.Randomize();

  // A missing session log is reported, but the start goes on.
  if (!CreateSessionLogFile(st, st.WorkingDirectory))
    SessionNotRecorded(st, "Cannot create the session log ", 1);
  CreateReportFile(st, st.WorkingDirectory);  // warns itself

  st.Net_Dir = st.Export_Dir = st.Macro_Dir = st.Model_Dir = st.WorkingDirectory;
}

// A file name with blanks given without quotes arrives in pieces: "my" and "net.vxp" become "my
// net.vxp" again. An empty list gives an empty string.
std::string JoinCommandLine(const std::vector<std::string>& args) {
  std::string name;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) name += ' ';
    name += args[i];
  }
  return name;
}

// Compares only the last three characters, in either case, and does not ask for a dot.
bool IsProjectFileName(std::string_view name) {
  if (name.size() < 3) return false;
  const std::string_view last = name.substr(name.size() - 3);
  return std::toupper(static_cast<unsigned char>(last[0])) == 'V' &&
         std::toupper(static_cast<unsigned char>(last[1])) == 'X' &&
         std::toupper(static_cast<unsigned char>(last[2])) == 'P';
}

// An existing "vexal.log" in the working directory goes before the arguments. Without either, f is
// returned as constructed. The named file is not tested for existence.
StartupFile ChooseStartupFile(const State& st, const std::vector<std::string>& args,
                              const std::string& startDirectory) {
  StartupFile f;
  const fs::path macro = fs::path(st.WorkingDirectory) / "vexal.log";
  std::error_code ec;
  if (fs::exists(macro, ec)) {
    f.kind = StartupFileKind::Macro;
    f.name = macro.string();
    return f;
  }
  const std::string joined = JoinCommandLine(args);
  if (joined.empty()) return f;
  fs::path p(joined);
  // The working directory may differ from the start directory; a name given
  // relative to where the program was started still means that file.
  if (p.is_relative()) p = fs::path(startDirectory) / p;
  f.name = p.lexically_normal().string();
  f.kind = IsProjectFileName(joined) ? StartupFileKind::Project : StartupFileKind::Network;
  return f;
}

}  // namespace vexal
