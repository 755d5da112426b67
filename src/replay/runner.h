// The macro runner: replays a macro file (".mcr") or session log (".log")
// line by line, or one command line. It handles the words of the macro
// language itself (DRAWWINDOW, EXIT, MEMORYSTATUS, WAIT, EMPTYREPORT,
// GIVENZ, LOADINI, SAVEINI, OBJECTS1-4, MSG, the header lines) and hands
// every command line to the row registered for its keyword (interpreter.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "replay/interpreter.h"

namespace vexal {

class State;
class DrawingSession;
struct WindowSettings;

// One remembered macro parameter: the object of kind `kind` written as
// `macroNumber` stands for `actualNumber` in this run (0: not bound).
struct MacroBinding {
  char kind = 0;
  std::int32_t macroNumber = 0;
  std::int32_t actualNumber = 0;
};

// What the program around the runner does for the words that touch windows
// or the process. Every hook may be empty (tests, headless parts).
struct MacroHooks {
  // EXIT: ends the program at once (no closing question, no settings file).
  std::function<void()> exitProgram;
  // GIVENZ: checks (true) or unchecks the drawing window's "Given z" item.
  std::function<void(bool)> setGivenZ;
  // The settings of the windows: LOADINI and SAVEINI read and write them,
  // rows read program paths and export defaults from them. Without them
  // LOADINI and SAVEINI only log their line.
  WindowSettings* settings = nullptr;
  // Before each line: "<file>, line <n>: <text>"; empty after the run (the
  // headless platform names the line that led to a message).
  std::function<void(const std::string&)> lineStarted;
  // Before a command line's worker runs, its operands resolved: Repeat Last
  // Command keeps what the line is to change in place.
  std::function<void(const MacroLine&)> beforeCommand;
  // Before SAVEINI: the windows put their current places and choices into
  // `settings`.
  std::function<void()> collectSettings;
  // After LOADINI: the windows take the settings just read.
  std::function<void()> settingsLoaded;
  // EMPTYREPORT: clears the report window (the model is cleared in any case).
  std::function<void()> clearReportWindow;
  // The drawing window's session, when the program has the window. DRAW and
  // the layout lines draw in it (showing the window unless DRAWWINDOW OFF),
  // BITMAP paints it into its file at the window's client size, and the
  // picture lines take its live state (switches, relations, page size), as
  // the same export from its menu does. Without it DRAW only logs, layouts
  // are computed unseen, BITMAP fails and pictures are drawn as a window of
  // the default size would draw them.
  DrawingSession* drawing = nullptr;
};

// The state of one run.
struct MacroRun {
  State& st;
  const MacroInterpreters& rows;
  MacroHooks* hooks = nullptr;
  MacroOffsets offsets{};
  // Per kind N, C, P, S, H, V: the last number that existed when the
  // replayed log was begun.
  std::array<std::int32_t, 6> beginNumbers{};
  std::vector<MacroBinding> bindings;  // newest last
  int lineNumber = 0;                  // of the line being run
  std::string lineText;                // the line being run (for messages)
  std::string fileName;                // empty for a single line
  // The line that runs after this one, when it is the file's next line;
  // empty for a single line, the last line and a line that runs again.
  std::string_view nextLine;
  const MacroRun* parent = nullptr;    // the run whose line started this one

  MacroRun(State& s, const MacroInterpreters& r) : st(s), rows(r) {}
};

// The offsets that Macro > Play, File > Repeat Session and the start-up pass:
// for every role the last number made so far of its kind.
MacroOffsets OffsetsFromCounters(const State& st);

// Turns the object number m of kind K ('N', 'C', 'P', 'S', 'H', 'V') written
// on a line into the number of an object of this run, and makes that object
// current; 0 when nothing matches (the user has been told). `without`: what
// the line does without an object that is not there ("the picture is drawn
// without it"), told as a note instead of a refusal.
std::int32_t ResolveMacroObjectNumber(MacroRun& run, char kind, std::int32_t m, MacroRole role,
                                      const char* without = nullptr);

// Header line "<KIND>PARAM <n>": binds n to the current object of the kind.
void BindMacroParameter(MacroRun& run, char kind, std::int32_t n);

// Runs one command line through its registered row; the line's success.
bool RunCommandLine(MacroRun& run, std::string_view line);

// Replays the file (`fileName` non-empty) or the single line. True when the
// run ended normally. A run started from a line of another run passes that
// run as `parent`: a file that plays itself, or nesting beyond a small depth,
// is refused. The file is read whole at the start, so a run that appends to
// the file it plays (the session log of this very session) still ends.
// EXIT calls hooks->exitProgram after logging; without that hook the run
// just ends there.
bool RunMacroFile(State& st, const MacroInterpreters& rows, const std::string& fileName,
                  const MacroOffsets& offsets, const std::string& line = {},
                  MacroHooks* hooks = nullptr, MacroRun* parent = nullptr);

// Lines longer than this are refused with a message (a file of garbage must
// not make the runner hold megabytes per line).
inline constexpr std::size_t kMaxMacroLineLength = 65536;

}  // namespace vexal
