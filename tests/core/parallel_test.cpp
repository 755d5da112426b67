// Pieces of a computation shared among threads.
#include "core/parallel.h"

#include <gtest/gtest.h>

#include <stdexcept>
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

}  // namespace
}  // namespace vexal
