// The Macro menu (Record, Add message, Play), File > Repeat Session and the
// start-up macro: the program's side of the macro runner.
#pragma once

#include <string>

namespace vexal {

class State;
class CommandRegistry;
class MainWindowModel;
struct WindowSettings;
class MacroInterpreters;

// The command lines of every topic, built once (immutable afterwards).
const MacroInterpreters& ProgramMacroRows();

// Replays a file with the offsets taken from the counters, then refills the
// selectors and clears DrawWindowOff. EXIT in the file saves the report and
// ends the program at once. `settings` serves LOADINI, SAVEINI and the rows
// that read program paths (may be null). A start-up macro of a program that
// runs without a display (QtPlatform::exitAfterStartupMacro) ends the program
// after the run: status 0 when it ran normally, 1 otherwise.
bool PlayMacroFile(State& st, WindowSettings* settings, const std::string& fileName,
                   MainWindowModel* main = nullptr, bool startup = false);

// Registers Record1, Addmessage1, Run1, Repeat1 and the Repeat Last Command.
void RegisterMacroCommands(CommandRegistry& registry);

// The command that the Options dialog's button "Repeat Last Command" runs.
inline constexpr const char* kRepeatCommand = "RepeatLastCommand";

}  // namespace vexal
