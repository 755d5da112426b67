// Running a computation on several threads: the number of threads to use
// and a loop that hands out items from a shared counter (see
// analysis/sources.h for how callers keep their results independent of the
// order in which the items are done).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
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

// Runs work(t, s) for every source s of [first, last] on up to `threads`
// threads; t (0 .. threads - 1) names the thread, 0 being the calling one.
// Returns when every source is done.
template <class Work>
void ForSources(int threads, int first, int last, Work&& work) {
  if (last < first) return;
  std::atomic<int> next{first};
  auto loop = [&](int t) {
    for (int s = next++; s <= last; s = next++) work(t, s);
  };
  const int count = std::min(std::max(threads, 1), last - first + 1);
  std::vector<std::thread> pool;
  for (int t = 1; t < count; ++t) pool.emplace_back(loop, t);
  loop(0);
  for (auto& th : pool) th.join();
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
