// Running one computation per source vertex on several threads.
//
// Commands that repeat a search from many vertices (centralities, distances,
// geodesics, influence domains, flows between the members of a cluster) hand
// the sources to ForSources. Each worker thread takes the next source from a
// shared counter, so the order in which sources are computed varies from run
// to run; callers therefore keep per-thread scratch (indexed by the thread
// number `t`) and write each source's result into a slot of its own, then
// combine the slots on the calling thread in the order of the sources. That
// way every result, and every progress line written while combining, is the
// same whatever the number of threads.
//
// The work function must not touch the State or the platform: reports,
// questions and new objects stay on the calling thread.
#pragma once

#include <algorithm>
#include <atomic>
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

}  // namespace vexal
