// Running independent pieces of one computation on several threads.
//
// Each worker thread takes the next piece from a shared counter, so the
// order in which pieces are computed varies from run to run; callers keep
// per-thread scratch (indexed by the thread number `t`), write each piece's
// result into a place of its own and combine the places on the calling
// thread in the order of the pieces, so that every result is the same
// whatever the number of threads. The work must not touch the State or the
// platform, except on the calling thread (t == 0).
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/stop.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#ifdef __linux__
#include <sched.h>
#endif

namespace vexal {

// The number of threads to use: `asked` when it is positive, else one per
// core the process may run on (at most 64).
inline int ThreadCount(int asked) {
  if (asked > 0) return asked;
#ifdef __linux__
  // The cores the process may run on (taskset, a container's cpuset): more
  // threads than those only wait for each other's turns, and each takes its
  // scratch memory.
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    const int count = CPU_COUNT(&cores);
    if (count > 0) return std::min(count, 64);
  }
#endif
  const unsigned hw = std::thread::hardware_concurrency();
  return hw == 0 ? 1 : static_cast<int>(std::min(hw, 64u));
}

// ThreadCount for a computation of about `work` elementary steps (lines
// walked, say): unless a number is asked for, one thread does a computation
// of less than a few million steps, for which starting threads costs more
// than it saves.
inline int ThreadCountFor(int asked, double work) {
  return asked > 0 ? asked : work < 4e6 ? 1 : ThreadCount(0);
}

// Calls start(), which starts a thread or makes room for threads: false
// when the system starts no more threads (std::system_error, as under a
// process or address space limit) or has no room for them (std::bad_alloc).
// The caller then does the work on the threads it has.
template <class Start>
bool TryThreads(Start&& start) {
  try {
    start();
    return true;
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  return false;
}

// Runs work(t, s) for every piece s of [first, last] on up to `threads`
// threads; t (0 .. threads - 1) names the thread, 0 being the calling one.
// Returns when every piece is done. When the system starts fewer threads,
// the ones running do all the pieces; a failing piece stops the others from
// taking more, and its exception is thrown here once every thread is done.
// Every thread looks for a request to stop the command before each piece.
template <class Work>
void ForSources(int threads, int first, int last, Work&& work) {
  if (last < first) return;
  std::atomic<int> next{first};
  std::exception_ptr failed;
  std::mutex failing;
  auto loop = [&](int t) {
    try {
      for (int s = next++; s <= last; s = next++) {
        CheckStop();
        work(t, s);
      }
    } catch (...) {
      next = last + 1;
      const std::lock_guard<std::mutex> lock(failing);
      if (!failed) failed = std::current_exception();
    }
  };
  const int count = std::min(std::max(threads, 1), last - first + 1);
  // Where fewer threads start, those started and this one share the pieces.
  std::vector<std::thread> pool;
  if (TryThreads([&] { pool.reserve(static_cast<std::size_t>(count - 1)); }))
    for (int t = 1; t < count && TryThreads([&] { pool.emplace_back(loop, t); }); ++t) {
    }
  loop(0);
  for (auto& th : pool) th.join();
  if (failed) std::rethrow_exception(failed);
}

// Runs work(t, begin, end) for the blocks [begin, end) that make up
// [first, last), on up to `threads` threads (t as in ForSources). There are
// some sixteen blocks a thread, so that the threads finish together; they
// are handed out in ascending order, so each thread gets ascending blocks.
template <class Work>
void ForBlocks(int threads, std::size_t first, std::size_t last, Work&& work) {
  if (last <= first) return;
  const std::size_t parts = static_cast<std::size_t>(std::max(threads, 1)) * 16;
  const std::size_t block = (last - first + parts - 1) / parts;
  const std::size_t blocks = (last - first + block - 1) / block;
  ForSources(threads, 0, static_cast<int>(blocks - 1), [&](int t, int b) {
    const std::size_t from = first + static_cast<std::size_t>(b) * block;
    work(t, from, std::min(last, from + block));
  });
}

// For pieces that each deal their elements into groups: turns the counts of
// each piece in each group (count[piece * width + group]) into where each
// piece writes into each group, the groups one after another and each
// group's elements in the order of the pieces. Returns where each group
// begins, and where the last ends (width + 1 places).
template <class T>
std::vector<T> StartsByGroupAndPiece(std::vector<T>& count, std::size_t pieces, std::size_t width) {
  std::vector<T> groupStart(width + 1, 0);
  for (std::size_t g = 0; g < width; ++g) {
    T at = groupStart[g];
    for (std::size_t r = 0; r < pieces; ++r) {
      const T here = count[r * width + g];
      count[r * width + g] = at;
      at += here;
    }
    groupStart[g + 1] = at;
  }
  return groupStart;
}

// Runs a task on another thread until Wait() (or the destructor): work that
// shares nothing with the caller's meanwhile, such as a network's vertex
// records or closing a file. Where no thread can be started the task runs
// at once, with the same result. An exception of the task (the memory
// running out) is thrown again by Wait(); the destructor, which may run
// while another exception passes, only waits.
class TaskAside {
 public:
  template <class F>
  explicit TaskAside(F task) {
    auto guarded = [this, task]() mutable {
      try {
        task();
      } catch (...) {
        failed_ = std::current_exception();
      }
    };
    if (!TryThreads([&] { thread_ = std::thread(guarded); })) guarded();
  }
  ~TaskAside() {
    if (thread_.joinable()) thread_.join();
  }
  TaskAside(const TaskAside&) = delete;
  TaskAside& operator=(const TaskAside&) = delete;
  void Wait() {
    if (thread_.joinable()) thread_.join();
    if (failed_) std::rethrow_exception(std::exchange(failed_, nullptr));
  }

 private:
  std::exception_ptr failed_;
  std::thread thread_;  // last: started once the rest is made
};

// A few threads kept for the whole of one computation that runs thousands
// of short parallel steps (a fraction of a millisecond each), where starting
// threads for every step would cost more than the step itself. Run(work)
// calls work(t) on every thread of the team (t = 0 on the calling one, up
// to size() - 1) and returns when all are done. Between steps the threads
// spin a little and then sleep, so a team left idle costs nothing. The work
// must not throw and must not touch the State or the platform except on
// thread 0. When the system starts fewer threads, size() says how many run.
// Run throws CommandStopped after a step, with every thread idle, when the
// user asked to stop the command.
class ThreadTeam {
 public:
  explicit ThreadTeam(int threads) {
    // Where fewer threads start, those started do the work.
    const int want = std::max(threads, 1);
    if (TryThreads([&] { pool_.reserve(static_cast<std::size_t>(want - 1)); }))
      for (int t = 1; t < want && TryThreads([&] { pool_.emplace_back([this, t] { Loop(t); }); }); ++t) {
      }
  }
  ~ThreadTeam() {
    stop_ = true;
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    for (auto& th : pool_) th.join();
  }
  ThreadTeam(const ThreadTeam&) = delete;
  ThreadTeam& operator=(const ThreadTeam&) = delete;

  int size() const { return static_cast<int>(pool_.size()) + 1; }

  template <class Work>
  void Run(Work& work) {
    if (pool_.empty()) {
      work(0);
      CheckStop();
      return;
    }
    call_ = [](void* w, int t) { (*static_cast<Work*>(w))(t); };
    context_ = &work;
    pending_.store(static_cast<int>(pool_.size()), std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    work(0);
    Spinner spin;
    for (;;) {
      const int left = pending_.load(std::memory_order_acquire);
      if (left == 0) break;
      if (spin.More()) continue;
      pending_.wait(left, std::memory_order_acquire);
    }
    // Between steps, with every thread idle, the command may be stopped.
    CheckStop();
  }

 private:
  // Waking a sleeping thread can take longer than a whole step (tens of
  // microseconds, more on a virtual machine), so a waiting thread spins for
  // up to a millisecond, time enough for the calling thread's work between
  // two steps, before it sleeps.
  class Spinner {
   public:
    bool More() {
#if defined(__x86_64__) || defined(__i386__)
      _mm_pause();
#else
      std::this_thread::yield();
#endif
      if (++spins_ % 64 != 0) return true;
      const auto now = std::chrono::steady_clock::now();
      if (spins_ == 64) start_ = now;
      return now - start_ < std::chrono::milliseconds(1);
    }

   private:
    unsigned spins_ = 0;
    std::chrono::steady_clock::time_point start_;
  };
  void Loop(int t) {
    unsigned seen = 0;
    for (;;) {
      unsigned now = 0;
      for (Spinner spin; (now = generation_.load(std::memory_order_acquire)) == seen;)
        if (!spin.More()) generation_.wait(seen, std::memory_order_acquire);
      seen = now;
      if (stop_) return;
      call_(context_, t);
      if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
    }
  }

  std::vector<std::thread> pool_;
  std::atomic<unsigned> generation_{0};
  std::atomic<int> pending_{0};
  std::atomic<bool> stop_{false};
  void (*call_)(void*, int) = nullptr;
  void* context_ = nullptr;
};

}  // namespace vexal
