// The program's start without its windows: the choice of a writable working
// directory, the start values of the program state, and what the first show
// of the main window opens (a start-up macro or a file named on the command
// line).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vexal {

class State;

// Settles st.WorkingDirectory and makes it the process's current directory.
// The start directory is kept when it is writable (the platform's test).
// Otherwise, as long as the directory is not writable: a file "vexal.dir" in
// it names the next directory to try (its first line; a relative name counts
// from the directory holding the file); without one, the user chooses a
// directory (the message "Disk is write protected. ..." comes before the
// first choice only; the chooser opens at `homeFolder` first and then at the
// last choice). A "vexal.dir" that names no directory, a missing one, or one
// already visited is reported and the user chooses instead.
// Returns false when the user cancelled the chooser: the program then ends
// at once, having written nothing.
bool SettleWorkingDirectory(State& st, const std::string& startDirectory,
                            const std::string& homeFolder);

// The start values of a run, in the order the main window's creation sets
// them: the options, the object counters and current objects, the session
// log "log<N>.log" with its header and the empty report file "rep1.rep" in
// the working directory, and the four data directories (all the working
// directory). A session log or report file that cannot be created is reported
// and the program goes on.
void InitializeProgramState(State& st);

// The command-line parameters joined by single blanks into one file name
// (a name with a blank arrives as two parameters).
std::string JoinCommandLine(const std::vector<std::string>& args);
// True for a project file: the last three characters are "VXP" in any case.
bool IsProjectFileName(std::string_view name);

enum class StartupFileKind { None, Macro, Project, Network };

struct StartupFile {
  StartupFileKind kind = StartupFileKind::None;
  std::string name;  // full name
};

// What the first show of the main window opens: the start-up macro
// "<WorkingDirectory>/vexal.log" when it exists (the command line is then not
// looked at), otherwise the file named by the command line, a relative name
// counting from the directory the program was started in.
StartupFile ChooseStartupFile(const State& st, const std::vector<std::string>& args,
                              const std::string& startDirectory);

}  // namespace vexal
