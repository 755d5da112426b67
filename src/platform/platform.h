// The platform layer: the one way in which the computing code reaches the
// user and the system. The program uses the Qt implementation; tests use
// ScriptedPlatform, which answers from a queue and records what was shown.
// Every text is UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vexal {

enum class MessageKind { Warning, Information, Confirmation, Plain };

// Buttons of a message box; the answer is one of those offered.
enum class Button { Ok, Cancel, Yes, No, Retry, All };
using ButtonSet = std::vector<Button>;

struct MessageRequest {
  MessageKind kind = MessageKind::Plain;
  std::string text;
  ButtonSet buttons{Button::Ok};
  bool topLeft = false;  // shown at the top left of the screen instead of centred
  // A question that a run without a display answers No instead of ending the
  // program ("Still want to continue?" of a long run: headless, it stops).
  bool noWhenUnattended = false;
};

struct InputRequest {
  std::string caption;
  std::string prompt;
  std::string text;  // the proposed answer
};

// A program to start with arguments and additions to its environment.
struct ProgramStart {
  std::string program;
  std::vector<std::string> arguments;
  std::vector<std::pair<std::string, std::string>> environment;  // added to the program's
  std::string workingDir;  // empty: the program's own
  // A program that talks on a terminal (R's console): started in a terminal
  // window when the desktop has one. Without one it gets
  // `argumentsWithoutTerminal` and reads nothing from its input.
  bool console = false;
  std::vector<std::string> argumentsWithoutTerminal;
};

// File dialogs take filters in the form "Networks (*.net)|*.net|All files (*.*)|*.*".
struct FileRequest {
  std::string title;
  std::string filter;
  int filterIndex = 1;  // 1-based, as the settings file keeps it
  std::string initialDir;
  std::string fileName;
  std::string defaultExt;
  bool multiSelect = false;
};

struct FileAnswer {
  std::vector<std::string> files;  // one, or several when multiSelect
  int filterIndex = 1;
};

struct FontSpec {
  std::string name = "Courier New";
  int size = 12;
  bool bold = false;
  bool italic = false;
  std::uint32_t colour = 0;  // red in the low byte
};

struct MemoryStatus {
  std::uint32_t memoryLoad = 0;  // percent in use
  std::uint64_t totalPhys = 0, availPhys = 0;
  std::uint64_t totalPageFile = 0, availPageFile = 0;
  std::uint64_t totalVirtual = 0, availVirtual = 0;
  // The bytes the process may still take under its own limits: its address
  // space and data limits, the memory.max of its control group and of the
  // groups above (against their memory.current). All ones where none is set.
  std::uint64_t availProcess = ~std::uint64_t{0};
};

// The room of a folder for the files written there.
struct FolderRoom {
  // The bytes that an ordinary user may still write to its file system; all
  // ones where the system does not tell or sets no bound (ramfs).
  std::uint64_t available = ~std::uint64_t{0};
  // Whether the file system is kept in memory (tmpfs, ramfs): a file written
  // there is memory that the system cannot drop, charged to the control
  // group of the process that writes it.
  bool inMemory = false;
  // There, the memory that files may still take: the free physical memory
  // and the room of the control groups' limits (the process's own data
  // limit does not count files). All ones where nothing tells.
  std::uint64_t memory = ~std::uint64_t{0};
};

// The data limit that a command ran under, to be put back when it ends
// (ReleaseMemoryCap): `capped` false where no limit was set.
struct MemoryCap {
  bool capped = false;
  std::uint64_t previous = 0;  // the soft data limit before (RLIM_INFINITY as all ones)
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Modal dialogs.
  virtual Button Message(const MessageRequest& request) = 0;
  virtual std::optional<std::string> InputQuery(const InputRequest& request) = 0;
  virtual std::optional<FileAnswer> OpenFile(const FileRequest& request) = 0;
  virtual std::optional<FileAnswer> SaveFile(const FileRequest& request) = 0;
  virtual std::optional<std::string> SelectDirectory(const std::string& caption,
                                                     const std::string& start) = 0;
  virtual std::optional<std::uint32_t> ChooseColour(std::uint32_t initial) = 0;
  virtual std::optional<FontSpec> ChooseFont(const FontSpec& initial) = 0;

  // The report window and the busy state of a command.
  virtual void ShowReport() = 0;
  // Called after each report line: repaint and handle pending user actions.
  virtual void ProcessEvents() = 0;
  // Disables (busy) or enables every window except the report window, the
  // About box and the colour table, and switches the report window's menu.
  virtual void SetBusy(bool busy) = 0;
  // How often a running command lets the platform look for a request to
  // stop it (PollStop, on the command's thread): every that many
  // milliseconds, at every check (0), or never (-1).
  virtual int StopPollInterval() { return -1; }
  // Handles what may ask to stop the command (the windows' events); true
  // when the platform itself asks for the stop.
  virtual bool PollStop() { return false; }

  // System services.
  virtual void Beep() = 0;
  // Opens a document or starts a program; true on success.
  virtual bool ShellExecute(const std::string& file, const std::string& parameters,
                            const std::string& workingDir) = 0;
  // Starts a program; true when it runs a moment later, or has ended by
  // then without failing. A program that ends at once with a failure (one
  // that refuses its arguments) is no success.
  virtual bool StartProgram(const ProgramStart& start) = 0;
  // Local date and time as days since 1899-12-30 (fraction: time of day).
  virtual double Now() = 0;
  // A seed for the random generator, taken afresh from the clock.
  virtual std::uint64_t ClockSeed() = 0;
  virtual MemoryStatus QueryMemory() = 0;
  // Under a control group's memory limit an allocation beyond the limit does
  // not fail: the kernel ends the process. While a command runs, the
  // process's data limit keeps its growth within the room the group leaves,
  // so that such an allocation fails (std::bad_alloc) and the command is
  // undone instead. Does nothing where no group limits the memory.
  virtual MemoryCap CapMemoryGrowth() = 0;
  virtual void ReleaseMemoryCap(const MemoryCap& cap) = 0;
  virtual bool Is64Bit() = 0;
  // Whether a file can be created and deleted in the folder.
  virtual bool IsFolderWritable(const std::string& folder) = 0;
  // The room of an existing folder (empty: the current one).
  virtual FolderRoom QueryFolderRoom(const std::string& folder) = 0;
  // Ends the program at once ("Stop and Exit"): no settings are written.
  virtual void Terminate() = 0;

  // Short forms of the message boxes used everywhere.
  void ShowWarning(const std::string& text) {
    Message({MessageKind::Warning, text, {Button::Ok}, false});
  }
  void ShowMessage(const std::string& text) {
    Message({MessageKind::Plain, text, {Button::Ok}, false});
  }
  bool AskYesNo(const std::string& text) {
    return Message({MessageKind::Information, text, {Button::Yes, Button::No}, false}) ==
           Button::Yes;
  }
  bool Confirm(const std::string& text) {
    return Message({MessageKind::Confirmation, text, {Button::Ok, Button::Cancel}, false}) ==
           Button::Ok;
  }
};

// System queries shared by the real implementations (POSIX).
MemoryStatus QuerySystemMemory();
// The least room that the memory limits of the process's control groups
// leave: memory.max less memory.current (version 2) and the memory
// controller's limit less its usage (version 1), in the group and in every
// group above it; all ones without a limit. The page cache that the kernel
// takes back before it ends a process (file pages not mapped, clean or not
// yet written to the disk: it writes them first) counts as room; files on
// memory file systems (tmpfs) do not, they stay in memory.
// The files are those of /proc/self/cgroup and /proc/self/mountinfo;
// `folderPrefix` goes before the mount points (empty but in tests).
std::uint64_t CgroupMemoryRoom(const std::string& cgroupFile, const std::string& mountInfoFile,
                               const std::string& folderPrefix);
// CgroupMemoryRoom of this process, in bytes.
std::uint64_t SystemCgroupMemoryRoom();
// The data limit (RLIMIT_DATA) that keeps what the process holds from
// growing past the control groups' room less a margin: the data size it has
// now (VmData) plus that. The data size counts what is reserved, touched or
// not (thread stacks, the allocator's arenas), and it is what the limit is
// held against: a base of resident memory alone would put the limit below
// the data size, where not even a small allocation succeeds. What was
// reserved before the command and is first touched in it is not checked
// again; the margin covers it, as the stacks stay mostly untouched and the
// allocator keeps little in reserve (large blocks are given back whole). No
// cap without a group limit, nor under the address sanitizer, whose shadow
// memory is data too.
MemoryCap SystemCapMemoryGrowth();
// The same cap for a given room (bytes): what SystemCapMemoryGrowth sets for
// the room of the process's groups.
MemoryCap SystemCapDataGrowth(std::uint64_t room);
void SystemReleaseMemoryCap(const MemoryCap& cap);
// The data limit as it was before any command capped it, for the time a
// child process is started (R, a browser, a program of the Tools menu): a
// child inherits the limit, and the cap is the program's own. Returns what
// puts the cap back (SystemReleaseMemoryCap).
MemoryCap SystemLiftMemoryCap();

// The cap of the command lifted for as long as it lives: around the work of
// the windows (dialogs, message boxes, painting, the report window), which
// allocates inside the toolkit. The toolkit does not survive an allocation
// that fails (a lock it took stays taken, and the next dialog waits on it
// for ever), and the cap is for the command's computing, not for showing
// and asking. Nothing happens while no command is capped.
class MemoryCapLifted {
 public:
  MemoryCapLifted() : cap_(SystemLiftMemoryCap()) {}
  ~MemoryCapLifted() { SystemReleaseMemoryCap(cap_); }
  MemoryCapLifted(const MemoryCapLifted&) = delete;
  MemoryCapLifted& operator=(const MemoryCapLifted&) = delete;

 private:
  MemoryCap cap_;
};

// `f` made to run with the cap lifted (MemoryCapLifted): for the windows'
// callbacks that a command calls (an editor opened, a caption shown).
template <class F>
auto WithoutMemoryCap(F f) {
  return [f = std::move(f)](auto&&... arguments) -> decltype(auto) {
    const MemoryCapLifted lifted;
    return f(std::forward<decltype(arguments)>(arguments)...);
  };
}

bool SystemIs64Bit();
bool SystemFolderWritable(const std::string& folder);
FolderRoom SystemFolderRoom(const std::string& folder);
// Starts the program file with the arguments (argv[0] is added) and the
// environment additions in the folder (empty: the current one), detached from
// this process. Waits up to `graceMs` milliseconds: true when the program
// still runs then or has ended with status 0.
bool SystemStartProcess(const std::string& path, const std::vector<std::string>& arguments,
                        const std::vector<std::pair<std::string, std::string>>& environment,
                        const std::string& workingDir, int graceMs);
double SystemNow();
std::uint64_t SystemClockSeed();
// The temporary files of the saves under way: a save writes to one and
// renames it over its target when done, or removes it. A program that ends
// without unwinding (a headless run stopped at a question) removes those
// still open first, so that no half-written "<file>.~0" stays behind.
void SystemNoteTemporaryFile(const std::string& name);
void SystemForgetTemporaryFile(const std::string& name);
void SystemRemoveTemporaryFiles();

}  // namespace vexal
