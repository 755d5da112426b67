// The memory checks of commands. A count from a damaged file ("*Vertices
// 2000000000" in a file of 25 bytes) must be refused before anything is
// allocated: filling gigabytes would exhaust the memory, and the system
// would end the program with everything it holds. The room a command may
// take is the smaller of the free physical memory and what the process's
// own limits leave (its address space and data limits, the memory.max of
// its control group): under such a limit an allocation fails, or the
// process is killed, long before the machine's memory runs out.
//
// An allocation that fails all the same (the estimate was short, or
// another program took the memory meanwhile) throws std::bad_alloc where it
// happens; RunWithinMemory, around every menu command and macro line,
// turns that into the command's message and undoes what the command had
// added, so that the program goes on with the objects it held before. Any
// other exception a worker throws (a library's error, a fault of ours) is
// caught there too and undone the same way: no command ends the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/stop.h"
#include "platform/platform.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vexal {

class State;

// The bytes a command may still allocate: the smaller of the free physical
// memory and the room under the process's own limits; UINT64_MAX when the
// platform tells neither.
std::uint64_t MemoryRoom(const MemoryStatus& mem);

// Empty when `bytes` fit in the memory room now (or when the platform
// cannot tell); otherwise the message "<lead>: <count> <units> need about <x>
// MB, <y> MB are available.", the lead saying what does not fit ("The network
// does not fit in memory"). A shortage counts in st.MemoryRefusals.
std::string MemoryShortage(State& st, std::string_view lead, std::uint64_t count,
                           std::string_view units, std::uint64_t bytes);

// Throws std::bad_alloc when `bytes` do not fit in the memory room: for a
// large allocation whose pages are then written, where a control group's
// limit would end the process on the first page too many instead of failing
// the allocation. Allocations below kLargeAllocation are left to the
// allocator unasked: the query of the platform would cost more than they.
inline constexpr std::uint64_t kLargeAllocation = std::uint64_t{64} << 20;
void RequireMemory(State& st, std::uint64_t bytes);

// The objects as a command found them: the length of each object list, the
// current objects and the numbers the next objects get.
class ObjectsMark {
 public:
  explicit ObjectsMark(const State& st);
  // Disposes every object added after the mark (a network half made among
  // them) and puts back the current objects and the counters. Objects that
  // were there before stay; a current object the command disposed is
  // replaced by the first of its list.
  void Restore(State& st) const;

 private:
  std::array<std::size_t, 6> sizes_{};
  std::array<std::int32_t, 6> counters_{};
  std::array<const void*, 9> current_{};  // the six current objects, the second and third ones
};

// The session log as a command found it: the file and its length, and the
// numbers its lines named. A stopped command logs nothing: what it appended
// (its "Msg" line) is cut off again.
class LogMark {
 public:
  explicit LogMark(const State& st);
  void Restore(State& st) const;

 private:
  std::string file_;
  std::uint64_t size_ = 0;
  bool exists_ = false;
  std::array<std::int32_t, 6> named_{};
  std::size_t created_ = 0;  // CreatedFilesMark
};

// Undoes a command that the user stopped: the objects as at the mark, the
// log as at its mark, and the report block closed with "Stopped." and the
// time spent since `startedAt`.
void RecoverFromStop(State& st, const ObjectsMark& mark, const LogMark& log, double startedAt);
// The platform's clock (days), for RecoverFromStop's start.
double ClockNow(const State& st);

// Whether an exception says that the memory ran out: std::bad_alloc, and
// std::length_error from a size beyond what an array can hold.
bool IsMemoryShortage(const std::exception_ptr& e);

// Undoes what a command added since the mark, as RunWithinMemory does.
void RecoverFromMemoryShortage(State& st, const ObjectsMark& mark);

// What became of a command that RunWithinMemory ran: done, undone for want
// of memory, undone after an error (`error`: what the exception said), or
// undone because the user stopped it. True when done.
struct CommandOutcome {
  enum class End { Done, OutOfMemory, Error, Stopped };
  End end = End::Done;
  std::string error;
  explicit operator bool() const { return end == End::Done; }
  bool OutOfMemory() const { return end == End::OutOfMemory; }
  bool Stopped() const { return end == End::Stopped; }
};

// What an exception says: its what(), or "unknown error".
std::string ExceptionText(const std::exception_ptr& e);

// Tells that an error stopped a command: `message` as a line of the report
// and in a warning box.
void ReportCommandError(State& st, const std::string& message);

// The room of a control group's memory limit as the limit of what the
// process may take while a command runs (Platform::CapMemoryGrowth): past
// it an allocation fails, where the group's limit itself would have the
// kernel end the program. The windows' work inside the command (dialogs,
// painting, the report window) is done with the cap lifted
// (MemoryCapLifted).
class CommandMemoryCap {
 public:
  explicit CommandMemoryCap(State& st);
  ~CommandMemoryCap();
  CommandMemoryCap(const CommandMemoryCap&) = delete;
  CommandMemoryCap& operator=(const CommandMemoryCap&) = delete;

 private:
  State& st_;
  MemoryCap cap_;
};

// Runs a command (a menu item, a macro line); when it throws, undoes what it
// added (ObjectsMark) and closes its report block, so that the windows work
// again, and says why in the outcome, for the caller to say "Not enough
// memory ..." or ReportCommandError and go on. A command the user stopped
// (CommandStopped) is undone and its log lines taken back; the report says
// "Stopped." and the caller need say nothing. The command runs under the
// cap of a control group's room; the undoing does not.
template <class Command>
CommandOutcome RunWithinMemory(State& st, Command&& command) {
  const StopScope stopping(st);
  const ObjectsMark mark(st);
  const LogMark logMark(st);
  const double started = ClockNow(st);
  CommandOutcome outcome;
  try {
    const CommandMemoryCap cap(st);
    // A stop asked for between two lines of a macro stops the next one.
    CheckStop();
    command();
    return outcome;
  } catch (const CommandStopped&) {
    outcome.end = CommandOutcome::End::Stopped;
  } catch (...) {
    const std::exception_ptr e = std::current_exception();
    if (IsMemoryShortage(e)) {
      outcome.end = CommandOutcome::End::OutOfMemory;
    } else {
      outcome.end = CommandOutcome::End::Error;
      outcome.error = ExceptionText(e);
    }
  }
  if (outcome.Stopped()) RecoverFromStop(st, mark, logMark, started);
  else RecoverFromMemoryShortage(st, mark);
  return outcome;
}

// Marks the reserved room of a large array for huge pages where the system
// offers them: it then fills with far fewer page faults (a fault costs about
// as much as filling its page), and random reads miss the address cache
// less. Only a hint: nothing changes where it is not taken.
inline void AdviseHugePages(const void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
  const auto b = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t e = b + bytes;
  const std::uintptr_t from = (b + kHuge - 1) & ~(kHuge - 1), to = e & ~(kHuge - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

// The whole reserved room of a vector, not only its used part.
template <class T>
void AdviseHugePages(const std::vector<T>& v) {
  AdviseHugePages(v.data(), v.capacity() * sizeof(T));
}

// Maps the pages of `bytes` at `data` (memory of the caller's, about to be
// written) in one call, as the writes would one fault at a time: where
// every fault is a trap to a hypervisor, the faults of a large fresh array
// cost several times its writing. Only a hint: where the system does not
// offer it, the writes map the pages as before.
inline void PopulatePages(const void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  constexpr std::uintptr_t kPage = 4096;
  if (bytes < 16 * kPage) return;  // a few faults cost less than the call
  const auto b = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t from = b & ~(kPage - 1), to = (b + bytes + kPage - 1) & ~(kPage - 1);
  madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

// Room for n elements in v, marked for huge pages and mapped, for the
// caller to fill (see AdviseHugePages, PopulatePages).
template <class T>
void ReserveMapped(std::vector<T>& v, std::size_t n) {
  v.reserve(n);
  AdviseHugePages(v);
  PopulatePages(v.data(), n * sizeof(T));
}

// Makes v hold n copies of `value`, its room marked for huge pages and
// mapped before it is filled (see ReserveMapped).
template <class T>
void AssignWithHugePages(std::vector<T>& v, std::size_t n, const T& value = T{}) {
  ReserveMapped(v, n);
  v.assign(n, value);
}

}  // namespace vexal
