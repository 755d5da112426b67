// Stopping a running command.
#include "core/stop.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>
#include <cstdio>
#include <string>

#include "core/state.h"
#include "platform/platform.h"

namespace vexal {

namespace stopping {
std::atomic<unsigned> flags{0};
}  // namespace stopping

namespace {

using stopping::flags;
using stopping::kPollDue;
using stopping::kRequested;

std::atomic<int> g_depth{0};       // scopes open
std::atomic<int> g_signal{0};      // the signal that asked to stop (0: none)
std::atomic<std::uint64_t> g_handled{0};  // stops handled
Platform* g_platform = nullptr;    // of the outermost scope
int g_interval = -1;               // its poll interval (ms), 0: every check
thread_local bool t_commandThread = false;
thread_local int t_shields = 0;
std::mutex g_createdMutex;
// The files saves made anew (`kept` empty) or replaced (`kept` the old
// file, linked aside) in the outermost scope, oldest first.
struct FileChange {
  std::string file, kept;
};
std::vector<FileChange> g_created;

// Sets kPollDue every interval while a scope that wants it is open: one
// thread for the life of the program, asleep between commands. A check on
// the command's thread then lets the platform handle its events.
class Ticker {
 public:
  // False when no thread could be started (the polls then come with the
  // report lines alone).
  bool Start(int intervalMs) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      interval_ = std::chrono::milliseconds(intervalMs);
      active_ = true;
    }
    if (!started_) {
      try {
        std::thread([this] { Loop(); }).detach();
        started_ = true;
      } catch (const std::system_error&) {
        return false;
      }
    }
    wake_.notify_one();
    return true;
  }
  void Pause() {
    const std::lock_guard<std::mutex> lock(mutex_);
    active_ = false;
  }

 private:
  void Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return active_; });
      wake_.wait_for(lock, interval_, [this] { return !active_; });
      if (active_) flags.fetch_or(kPollDue, std::memory_order_relaxed);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::chrono::milliseconds interval_{40};
  bool active_ = false;
  bool started_ = false;
};

// Never destroyed: the thread outlives every static.
Ticker& TheTicker() {
  static Ticker* ticker = new Ticker;
  return *ticker;
}

// Ends the program as the signal does when nobody handles it.
void EndBySignal(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);
}

extern "C" void OnStopSignal(int signal) {
  g_signal.store(signal);
  // A second signal ends the program at once.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  if (g_depth.load() == 0) {
    raise(signal);
    return;
  }
  flags.fetch_or(kRequested);
}

}  // namespace

void stopping::Look() {
  if (t_commandThread && g_platform != nullptr) {
    if (g_interval == 0) {
      if (g_platform->PollStop()) flags.fetch_or(kRequested);
    } else if ((flags.load(std::memory_order_relaxed) & kPollDue) != 0) {
      flags.fetch_and(~kPollDue, std::memory_order_relaxed);
      if (g_platform->PollStop()) flags.fetch_or(kRequested);
    }
  }
  if ((flags.load(std::memory_order_acquire) & kRequested) != 0 && g_depth.load() > 0 && t_shields == 0)
    throw CommandStopped();
}

void RequestStop() {
  if (g_depth.load() > 0) flags.fetch_or(kRequested);
}

bool StopRequested() { return (flags.load() & kRequested) != 0; }

bool CommandRunning() { return g_depth.load() > 0; }

StopScope::StopScope(State& st) {
  Platform& platform = st.platform;
  if (t_commandThread) {
    g_depth.fetch_add(1);
    return;
  }
  outermost_ = true;
  t_commandThread = true;
  g_platform = &platform;
  g_interval = platform.StopPollInterval();
  flags.store(g_interval == 0 ? kPollDue : 0);
  if (g_interval > 0) TheTicker().Start(g_interval);
  g_depth.fetch_add(1);
}

StopScope::~StopScope() {
  g_depth.fetch_sub(1);
  if (!outermost_) return;
  if (g_interval > 0) TheTicker().Pause();
  flags.store(0);
  {
    // The command stood: the old files kept aside go.
    const std::lock_guard<std::mutex> lock(g_createdMutex);
    for (const FileChange& c : g_created)
      if (!c.kept.empty()) {
        std::remove(c.kept.c_str());
        SystemForgetTemporaryFile(c.kept);
      }
    g_created.clear();
  }
  g_platform = nullptr;
  g_interval = -1;
  t_commandThread = false;
  // A signal that came while the command ran, and found no check to stop it.
  if (const int signal = g_signal.load(); signal != 0) EndBySignal(signal);
}

void NoteCreatedFile(const std::string& file) {
  if (g_depth.load() == 0) return;
  const std::lock_guard<std::mutex> lock(g_createdMutex);
  g_created.push_back({file, {}});
}

void KeepReplacedFile(const std::string& file) {
  if (g_depth.load() == 0) return;
  // A second name for the old contents (a hard link: nothing is copied).
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string kept = file + ".~kept" + std::to_string(attempt);
    if (::link(file.c_str(), kept.c_str()) != 0) {
      if (errno == EEXIST) continue;
      return;  // no link here: the old contents cannot be kept
    }
    SystemNoteTemporaryFile(kept);
    const std::lock_guard<std::mutex> lock(g_createdMutex);
    g_created.push_back({file, std::move(kept)});
    return;
  }
}

std::size_t CreatedFilesMark() {
  const std::lock_guard<std::mutex> lock(g_createdMutex);
  return g_created.size();
}

void RemoveCreatedFilesSince(std::size_t mark) {
  const std::lock_guard<std::mutex> lock(g_createdMutex);
  // Newest first, so that a file made and then replaced ends absent, and
  // one replaced twice ends with its first contents.
  for (std::size_t k = g_created.size(); k-- > mark;) {
    const FileChange& c = g_created[k];
    if (c.kept.empty()) {
      std::remove(c.file.c_str());
    } else {
      std::rename(c.kept.c_str(), c.file.c_str());
      SystemForgetTemporaryFile(c.kept);
    }
  }
  if (mark < g_created.size()) g_created.resize(mark);
}

StopShield::StopShield() { ++t_shields; }
StopShield::~StopShield() { --t_shields; }

std::uint64_t StopsHandled() { return g_handled.load(); }

void StopHandled() {
  g_handled.fetch_add(1);
  flags.fetch_and(~kRequested);
  if (const int signal = g_signal.load(); signal != 0) EndBySignal(signal);
}

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

}  // namespace vexal
