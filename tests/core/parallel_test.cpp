// Pieces of a computation shared among threads.
#include "core/parallel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vexal {
namespace {

// Every piece runs exactly once whatever the number of threads, and a
// failing piece's exception reaches the caller after every thread is done
// instead of ending the program.
TEST(Parallel, EveryPieceOnceAndFailuresReachTheCaller) {
  for (const int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    std::vector<int> runs(100, 0);
    ForSources(threads, 0, 99, [&](int t, int s) {
      EXPECT_GE(t, 0);
      EXPECT_LT(t, threads);
      ++runs[static_cast<std::size_t>(s)];
    });
    EXPECT_EQ(runs, std::vector<int>(100, 1));

    EXPECT_THROW(ForSources(threads, 0, 99,
                            [&](int, int s) {
                              if (s % 10 == 7) throw std::runtime_error("piece failed");
                            }),
                 std::runtime_error);
  }
}

// A team runs each step on every one of its threads exactly once and returns
// only when all are done: steps in quick succession (the threads spinning),
// steps after a pause long enough for them to sleep, and a team ended while
// its threads sleep.
TEST(Parallel, ThreadTeamRunsEveryStepOnEveryThread) {
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    ThreadTeam team(threads);
    ASSERT_EQ(team.size(), threads);
    std::vector<long> done(static_cast<std::size_t>(threads), 0);
    long steps = 0;
    for (int round = 0; round < 3; ++round) {
      for (int k = 0; k < 2000; ++k, ++steps) {
        auto step = [&](int t) {
          // What the previous step wrote is seen here, and every thread is
          // at the same step.
          EXPECT_EQ(done[static_cast<std::size_t>(t)], steps);
          ++done[static_cast<std::size_t>(t)];
        };
        team.Run(step);
        for (int t = 0; t < threads; ++t) ASSERT_EQ(done[static_cast<std::size_t>(t)], steps + 1);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}

}  // namespace
}  // namespace vexal
