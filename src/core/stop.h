// Stopping a running command.
//
// The user asks (the Stop button, Esc, Ctrl-C of a run without a display);
// the command notices at its next check and throws CommandStopped, which the
// command runner (RunWithinMemory) turns into an undone command: the objects,
// current objects and counters as they were, no line logged, no file written
// (a save in progress leaves the old file), and "Stopped." with the time
// spent in the report.
//
// The check is one relaxed load of an atomic word while nothing is asked, so
// that long loops can afford it once per vertex, source or block: the
// progress routine (ReportProgress) and the parallel helpers (parallel.h)
// check, and so every thread of a parallel computation does.
//
// The windows run commands on their own thread; to see a press of Esc or of
// the Stop button while a command runs, the platform's events are handled at
// a check on the command's thread whenever a timer thread says it is time
// (Platform::StopPollInterval). The scripted platform of the tests is polled
// at every check, and may ask for the stop at a given check.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace vexal {

class State;

// Thrown at a check once a stop was asked for.
struct CommandStopped : std::exception {
  const char* what() const noexcept override { return "Stopped."; }
};

namespace stopping {
inline constexpr unsigned kRequested = 1;  // the user asked to stop
inline constexpr unsigned kPollDue = 2;    // time to let the platform look
extern std::atomic<unsigned> flags;
// The slow path of CheckStop: polls the platform on the command's thread and
// throws when a stop is asked for.
[[gnu::cold, gnu::noinline]] void Look();
}  // namespace stopping

// The check of long loops (any thread of a command).
inline void CheckStop() {
  if (stopping::flags.load(std::memory_order_relaxed) != 0) [[unlikely]]
    stopping::Look();
}

// Asks the running command to stop: safe from any thread and from a signal
// handler. Nothing happens while no command runs.
void RequestStop();
// Whether a stop is asked for and not yet handled.
bool StopRequested();
// Whether a command (StopScope) runs now.
bool CommandRunning();

// The time of one command: while the outermost scope lives a stop can be
// asked for; the outermost scope starts with no request. Scopes nest (the
// lines of a macro inside the menu command that plays it).
class StopScope {
 public:
  explicit StopScope(State& st);
  ~StopScope();
  StopScope(const StopScope&) = delete;
  StopScope& operator=(const StopScope&) = delete;

 private:
  bool outermost_ = false;
};

// While one lives on a thread, its checks do not throw (the request stays
// for the next check outside): for work that must not be cut off, such as
// a destructor that flushes what was written.
class StopShield {
 public:
  StopShield();
  ~StopShield();
  StopShield(const StopShield&) = delete;
  StopShield& operator=(const StopShield&) = delete;
};

// The files that saves made anew or replaced while a command runs (SafeSave
// notes them): a stopped command takes the new ones away again and puts the
// old contents of the replaced ones back, as it writes no file. The old
// contents are kept aside (a second name in the same folder) until the
// outermost scope ends, so that a stop in a later repetition of a command
// undoes the files of the earlier ones too.
void NoteCreatedFile(const std::string& file);
// Called just before `file`, which exists, is replaced.
void KeepReplacedFile(const std::string& file);
std::size_t CreatedFilesMark();
void RemoveCreatedFilesSince(std::size_t mark);

// Called when a stop was handled (the command undone): clears the request,
// and when a signal asked for it, ends the program as that signal does.
void StopHandled();
// How many stops were handled so far: a caller that runs commands (a macro
// line, a repetition) tells a stopped one from a failed one by it.
std::uint64_t StopsHandled();

// Ctrl-C (SIGINT) and SIGTERM: while a command runs, they stop it (its
// temporary files removed, its log lines taken back) and then end the
// program as the signal does by default; at any other time they end it at
// once. A second signal ends it at once too. Installed by the program.
void InstallStopSignals();

}  // namespace vexal
