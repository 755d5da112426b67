// The memory query counts the process's own limits: under an address space
// or data limit, or a control group's memory.max, the room is what the
// limit leaves, however much memory the machine has free.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/memory_limit.h"
#include "platform/platform.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

TEST(QuerySystemMemory, ProcessLimitsBoundTheRoom) {
  VEXAL_SKIP_WITHOUT_ADDRESS_LIMITS();
  constexpr std::uint64_t kExtra = std::uint64_t{256} << 20;
  constexpr std::uint64_t kSlack = std::uint64_t{8} << 20;  // the query's own allocations
  // Address space: the limit less the address space in use; the virtual
  // figures of the report show the limit too.
  const test::ChildEnd as = test::RunLimited(RLIMIT_AS, kExtra, [] {
    rlimit r{};
    getrlimit(RLIMIT_AS, &r);
    const std::uint64_t before = test::StatusBytes("VmSize:");
    const MemoryStatus m = QuerySystemMemory();
    int failed = 0;
    if (m.totalVirtual != r.rlim_cur) failed |= 1;
    if (m.availProcess > r.rlim_cur - before + kSlack || m.availProcess + kSlack < r.rlim_cur - before) failed |= 2;
    if (m.availVirtual != m.availProcess && m.availProcess > m.availVirtual) failed |= 4;
    return failed;
  });
  ASSERT_TRUE(as.exited) << as.Text();
  EXPECT_EQ(as.status, 0) << "1 total virtual, 2 room, 4 room above the free addresses";
  // Data: the limit less the data in use.
  const test::ChildEnd data = test::RunLimited(RLIMIT_DATA, kExtra, [] {
    rlimit r{};
    getrlimit(RLIMIT_DATA, &r);
    const std::uint64_t before = test::StatusBytes("VmData:");
    const MemoryStatus m = QuerySystemMemory();
    return m.availProcess <= r.rlim_cur - before + kSlack && m.availProcess + kSlack >= r.rlim_cur - before
               ? 0 : 1;
  });
  ASSERT_TRUE(data.exited) << data.Text();
  EXPECT_EQ(data.status, 0);
}

// A fake control group tree: the process's group, the groups above it and
// their files, as /proc/self/cgroup and /proc/self/mountinfo describe them.
class CgroupTree : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vexal_cgroup_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const fs::path& file, const std::string& text) {
    fs::create_directories((dir / file).parent_path());
    std::ofstream(dir / file) << text;
  }
  std::uint64_t Room() {
    return CgroupMemoryRoom((dir / "cgroup").string(), (dir / "mountinfo").string(), dir.string());
  }
  fs::path dir;
};

TEST_F(CgroupTree, LeastRoomOfTheGroupAndTheGroupsAbove) {
  constexpr std::uint64_t kNone = ~std::uint64_t{0};
  Write("cgroup", "0::/user/app\n");
  Write("mountinfo",
        "25 1 0:22 / /proc rw - proc proc rw\n"
        "30 22 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw,nsdelegate\n");
  // No limit anywhere ("max", or no files at all).
  EXPECT_EQ(Room(), kNone);
  Write("sys/fs/cgroup/user/app/memory.max", "max\n");
  Write("sys/fs/cgroup/user/app/memory.current", "1000\n");
  EXPECT_EQ(Room(), kNone);
  // The group's own limit, then a tighter one above it.
  Write("sys/fs/cgroup/user/app/memory.max", "5000\n");
  EXPECT_EQ(Room(), 4000u);
  Write("sys/fs/cgroup/user/memory.max", "9000\n");
  Write("sys/fs/cgroup/user/memory.current", "6000\n");
  EXPECT_EQ(Room(), 3000u);
  // Usage past the limit leaves no room.
  Write("sys/fs/cgroup/user/memory.current", "9500\n");
  EXPECT_EQ(Room(), 0u);
}

TEST_F(CgroupTree, OlderVersionAndMountsOfPartOfTheTree) {
  // The memory controller of the older version, mounted with a root below
  // the tree's: the group is found under the mount point less that root.
  Write("cgroup", "4:cpu,memory:/box/job\n1:name=systemd:/\n0::/\n");
  Write("mountinfo", "35 31 0:32 /box /sys/fs/cgroup/memory rw - cgroup cgroup rw,cpu,memory\n"
                     "36 31 0:33 / /sys/fs/cgroup/pids rw - cgroup cgroup rw,pids\n");
  Write("sys/fs/cgroup/memory/job/memory.limit_in_bytes", "8000\n");
  Write("sys/fs/cgroup/memory/job/memory.usage_in_bytes", "2000\n");
  Write("sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n");
  Write("sys/fs/cgroup/memory/memory.usage_in_bytes", "5000\n");
  Write("sys/fs/cgroup/pids/job/memory.limit_in_bytes", "1\n");  // not the memory controller's
  EXPECT_EQ(Room(), 6000u);
  // A group outside the mounted part, and unreadable files, count as no limit.
  Write("cgroup", "4:memory:/elsewhere\n");
  EXPECT_EQ(Room(), ~std::uint64_t{0});
  EXPECT_EQ(CgroupMemoryRoom((dir / "none").string(), (dir / "mountinfo").string(), dir.string()),
            ~std::uint64_t{0});
}

TEST_F(CgroupTree, PageCacheTheKernelTakesBackIsNoUse) {
  // Files read or written once sit in the usage as inactive page cache,
  // which the kernel drops when memory is wanted; the active cache and
  // anonymous memory stay counted. Version 2 names it inactive_file,
  // version 1 total_inactive_file (its inactive_file is the group's own,
  // without the groups below).
  Write("cgroup", "0::/app\n");
  Write("mountinfo", "30 22 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n");
  Write("sys/fs/cgroup/app/memory.max", "10000\n");
  Write("sys/fs/cgroup/app/memory.current", "9000\n");
  Write("sys/fs/cgroup/app/memory.stat", "anon 2000\nfile 7000\nactive_file 1000\ninactive_file 6000\n");
  EXPECT_EQ(Room(), 7000u);
  Write("cgroup", "4:memory:/box\n");
  Write("mountinfo", "35 31 0:32 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n");
  Write("sys/fs/cgroup/memory/box/memory.limit_in_bytes", "10000\n");
  Write("sys/fs/cgroup/memory/box/memory.usage_in_bytes", "9000\n");
  Write("sys/fs/cgroup/memory/box/memory.stat",
        "cache 7000\ninactive_file 10\nactive_file 1000\ntotal_cache 7000\ntotal_inactive_file 5000\n");
  EXPECT_EQ(Room(), 6000u);
  // A figure above the usage (the two files are not read at one instant)
  // leaves the whole limit, never more.
  Write("sys/fs/cgroup/memory/box/memory.stat", "total_inactive_file 12000\n");
  EXPECT_EQ(Room(), 10000u);
}

}  // namespace
}  // namespace vexal
