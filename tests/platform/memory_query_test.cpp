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

TEST_F(CgroupTree, PageCacheTheKernelTakesBackIsRoom) {
  // Files read or written before sit in the usage as page cache, active or
  // inactive, which the kernel drops before it ends a process of the group;
  // pages not yet on the disk (dirty, under writeback) it writes first and
  // then drops, so they are room as well. Pages mapped into a process (its
  // code) stay counted as used, as do the files of memory file systems
  // (shmem), which are not file cache.
  // Version 1 names the figures of the group with the groups below it
  // total_* (its plain ones are the group's own).
  struct Case {
    const char* what;
    const char* stat2;  // memory.stat of version 2
    const char* stat1;  // the same figures in version 1
    std::uint64_t room;  // of a limit of 10000 with 9000 used
  };
  const Case cases[] = {
      {"anonymous memory only", "anon 9000\n", "total_rss 9000\n", 1000},
      {"active and inactive cache", "anon 2000\nfile 7000\nactive_file 4000\ninactive_file 3000\n",
       "total_rss 2000\ntotal_cache 7000\nactive_file 10\ntotal_active_file 4000\ntotal_inactive_file 3000\n",
       8000},
      {"dirty, writeback and mapped pages",
       "active_file 4000\ninactive_file 3000\nfile_mapped 500\nfile_dirty 1000\nfile_writeback 200\n",
       "total_active_file 4000\ntotal_inactive_file 3000\ntotal_mapped_file 500\ntotal_dirty 1000\n"
       "total_writeback 200\n",
       7500},
      // A file just written, all of it still dirty or on its way to the disk.
      {"cache not yet on the disk", "anon 1000\nactive_file 1000\ninactive_file 7000\nfile_dirty 6000\n"
       "file_writeback 2000\n",
       "total_rss 1000\ntotal_active_file 1000\ntotal_inactive_file 7000\ntotal_dirty 6000\n"
       "total_writeback 2000\ndirty 6000\n",
       9000},
      {"files of a memory file system", "anon 1000\nshmem 6000\nactive_file 500\ninactive_file 1000\n",
       "total_rss 1000\ntotal_shmem 6000\ntotal_active_file 500\ntotal_inactive_file 1000\n", 2500},
      {"more kept than cached", "active_file 100\nfile_mapped 300\n",
       "total_active_file 100\ntotal_mapped_file 300\n", 1000},
      // The files are not read at one instant: a figure above the usage
      // leaves the whole limit, never more.
      {"cache above the usage", "inactive_file 12000\n", "total_inactive_file 12000\n", 10000},
  };
  // Both versions: the process's group, the mount, the group's folder and
  // its files of limit and usage.
  struct Version {
    const char *cgroup, *mountinfo, *folder, *limit, *usage;
  };
  const Version versions[] = {
      {"0::/app\n", "30 22 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n", "sys/fs/cgroup/app/",
       "memory.max", "memory.current"},
      {"4:memory:/box\n", "35 31 0:32 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n",
       "sys/fs/cgroup/memory/box/", "memory.limit_in_bytes", "memory.usage_in_bytes"},
  };
  for (const Case& c : cases)
    for (int v = 0; v < 2; ++v) {
      const Version& version = versions[v];
      Write("cgroup", version.cgroup);
      Write("mountinfo", version.mountinfo);
      Write(std::string(version.folder) + version.limit, "10000\n");
      Write(std::string(version.folder) + version.usage, "9000\n");
      Write(std::string(version.folder) + "memory.stat", v == 0 ? c.stat2 : c.stat1);
      EXPECT_EQ(Room(), c.room) << "version " << 2 - v << ", " << c.what;
    }
}

}  // namespace
}  // namespace vexal
