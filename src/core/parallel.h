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
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vexal {

// The number of threads to use: `asked` when it is positive, else one per
// core (at most 64).
inline int ThreadCount(int asked) {
  if (asked > 0) return asked;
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

// Runs work(t, s) for every piece s of [first, last] on up to `threads`
// threads; t (0 .. threads - 1) names the thread, 0 being the calling one.
// Returns when every piece is done. When the system starts fewer threads,
// the ones running do all the pieces; a failing piece stops the others from
// taking more, and its exception is thrown here once every thread is done.
template <class Work>
void ForSources(int threads, int first, int last, Work&& work) {
  if (last < first) return;
  std::atomic<int> next{first};
  std::exception_ptr failed;
  std::mutex failing;
  auto loop = [&](int t) {
    try {
      for (int s = next++; s <= last; s = next++) work(t, s);
    } catch (...) {
      next = last + 1;
      const std::lock_guard<std::mutex> lock(failing);
      if (!failed) failed = std::current_exception();
    }
  };
  const int count = std::min(std::max(threads, 1), last - first + 1);
  std::vector<std::thread> pool;
  try {
    for (int t = 1; t < count; ++t) pool.emplace_back(loop, t);
  } catch (const std::system_error&) {
    // Fewer threads: those started, and this one, share the pieces.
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

}  // namespace vexal
