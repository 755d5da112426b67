// The cap of a real control group's memory limit: while a command runs, an
// allocation beyond the room the group leaves fails instead of having the
// kernel end the process, and programs started meanwhile get the data limit
// as it was before.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/memory_group.h"
#include "platform/platform.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

rlim_t SoftDataLimit() {
  rlimit r{};
  getrlimit(RLIMIT_DATA, &r);
  return r.rlim_cur;
}

// What `ulimit -d` says in a program started now.
std::string ChildDataLimit(const fs::path& file) {
  fs::remove(file);
  if (!SystemStartProcess("/bin/sh", {"-c", "ulimit -d > \"" + file.string() + "\""}, {}, "", 3000))
    return "not started";
  return test::WrittenWord(file.string());
}

TEST(MemoryCap, GroupRoomBoundsTheGrowthWhileACommandRuns) {
  if (!VEXAL_ADDRESS_LIMITS_WORK)
    GTEST_SKIP() << "the address sanitizer's shadow memory counts as data: no data limit is set under it";
  constexpr std::uint64_t kLimit = std::uint64_t{192} << 20;
  test::MemoryGroup group(kLimit);
  VEXAL_SKIP_WITHOUT_MEMORY_GROUP(group);
  const fs::path file = fs::temp_directory_path() / ("vexal_cap_" + std::to_string(getpid()));
  const test::ChildEnd end = group.Run([&] {
    const rlim_t before = SoftDataLimit();
    const MemoryCap cap = SystemCapMemoryGrowth();
    if (!cap.capped || SoftDataLimit() >= before) return 1;
    // Pages written one block after the other, as a command fills its
    // arrays: far more than the group holds.
    std::vector<std::unique_ptr<char[]>> blocks;
    constexpr std::size_t kBlock = std::size_t{4} << 20;
    bool refused = false;
    try {
      for (int b = 0; b < 256; ++b) {
        blocks.emplace_back(new char[kBlock]);
        std::memset(blocks.back().get(), 1, kBlock);
      }
    } catch (const std::bad_alloc&) {
      refused = true;
    }
    const std::size_t taken = blocks.size() * kBlock;
    blocks.clear();
    if (!refused) return 2;
    // Most of the room can be used.
    if (taken < kLimit / 2) return 3;
    // A program started meanwhile does not inherit the cap.
    const MemoryCap lifted = SystemLiftMemoryCap();
    if (SoftDataLimit() != before) return 4;
    const std::string childLimit = ChildDataLimit(file);
    if (childLimit != (before == RLIM_INFINITY ? std::string("unlimited") : std::to_string(before / 1024)))
      return 5;
    SystemReleaseMemoryCap(lifted);
    if (SoftDataLimit() >= before) return 6;
    SystemReleaseMemoryCap(cap);
    return SoftDataLimit() == before ? 0 : 7;
  });
  fs::remove(file);
  ASSERT_TRUE(end.exited) << "ended by " << end.Text();
  EXPECT_EQ(end.status, 0) << "1 no cap, 2 nothing refused, 3 too little allowed, 4 cap not lifted, "
                              "5 a child inherited the cap, 6 cap not put back, 7 limit not restored";
}

}  // namespace
}  // namespace vexal
