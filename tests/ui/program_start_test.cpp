// Programs that the Qt platform starts while a command runs under the cap of
// a control group's memory limit (R, PSPP, the browser, the Tools menu's
// programs) get the data limit as it was before the command, not the cap.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "common/memory_group.h"
#include "platform/ui/qt_platform.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

TEST(ProgramStart, StartedProgramsDoNotInheritTheCap) {
  if (!VEXAL_ADDRESS_LIMITS_WORK)
    GTEST_SKIP() << "the address sanitizer's shadow memory counts as data: no data limit is set under it";
  test::MemoryGroup group(std::uint64_t{512} << 20);
  VEXAL_SKIP_WITHOUT_MEMORY_GROUP(group);
  const fs::path dir = fs::temp_directory_path() / ("vexal_start_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const test::ChildEnd end = group.Run([&] {
    rlimit before{};
    getrlimit(RLIMIT_DATA, &before);
    const std::string expected =
        before.rlim_cur == RLIM_INFINITY ? "unlimited" : std::to_string(before.rlim_cur / 1024);
    QtPlatform platform;
    const MemoryCap cap = platform.CapMemoryGrowth();
    if (!cap.capped) return 1;
    ProgramStart start;
    start.program = "/bin/sh";
    start.arguments = {"-c", "ulimit -d > started.txt"};
    start.workingDir = dir.string();
    if (!platform.StartProgram(start) || test::WrittenWord((dir / "started.txt").string()) != expected) return 2;
    if (!platform.ShellExecute("/bin/sh", "-c \"ulimit -d > executed.txt\"", dir.string()) ||
        test::WrittenWord((dir / "executed.txt").string()) != expected)
      return 3;
    // The command goes on under its cap.
    rlimit during{};
    getrlimit(RLIMIT_DATA, &during);
    if (during.rlim_cur >= before.rlim_cur) return 4;
    platform.ReleaseMemoryCap(cap);
    return 0;
  }, 60);
  fs::remove_all(dir);
  ASSERT_FALSE(end.hung) << "the child waited for ever";
  ASSERT_TRUE(end.exited) << "ended by " << end.Text();
  EXPECT_EQ(end.status, 0) << "1 no cap, 2 StartProgram's program or 3 ShellExecute's inherited the cap, "
                              "4 the cap was not put back";
}

}  // namespace
}  // namespace vexal
