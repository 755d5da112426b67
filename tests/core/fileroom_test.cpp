// The room of the files that commands write: a file is refused, before
// anything is written, when it would not fit the free room of its disk or,
// in a folder kept in memory, the memory room together with what the
// command holds; and a save bounded by that room stops at the bound,
// leaving nothing behind.
#include "core/fileroom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/memory_folder.h"
#include "common/test_folder.h"
#include "core/textfile.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kKiB = 1024, kMiB = kKiB * 1024;
constexpr std::uint64_t kUnbounded = ~std::uint64_t{0};

class FileRoomTest : public test::FolderTest {};

TEST_F(FileRoomTest, RefusedWhenTheDiskOrTheMemoryThatHoldsTheFolderHasNoRoom) {
  const std::string file = Path("m.txt");
  const struct {
    std::uint64_t available;
    bool inMemory;
    std::uint64_t memoryRoom, bytes, memoryBytes;
    const char* warning;  // empty: the file fits
    std::uint64_t limit;  // the bound of its save
  } cases[] = {
      {10 * kMiB, false, 100 * kMiB, 5 * kMiB, 0, "", kUnbounded},
      {10 * kMiB, false, kUnbounded, 20 * kMiB + 1, 0, "Not enough room on the disk for @: 1000 cells need about 21 MB, 10 MB are free.", 0},
      // A disk knows nothing of the command's memory.
      {10 * kMiB, false, 1 * kMiB, 5 * kMiB, 50 * kMiB, "", kUnbounded},
      // In memory: 200 MB less the margin of 16 MB and 1/16 leave 171.5 MB,
      // 121.5 of them for the file beside the 50 MB the command holds.
      {kUnbounded, true, 200 * kMiB, 100 * kMiB, 50 * kMiB, "", 171 * kMiB + 512 * kKiB - 50 * kMiB},
      {kUnbounded, true, 200 * kMiB, 150 * kMiB, 50 * kMiB,
       "Not enough memory for @, whose folder is kept in memory: 1000 cells need about 200 MB, 171 MB are available.", 0},
      // A small tmpfs: its own size is the bound.
      {512 * kKiB, true, 200 * kMiB, 2 * kMiB, 0, "Not enough room on the disk for @: 1000 cells need about 2 MB, 512 KB are free.", 0},
      // ramfs, where nothing tells the memory's room.
      {kUnbounded, true, kUnbounded, 900 * kMiB, 0, "", kUnbounded},
  };
  int refusals = 0;
  // The process's own data limit bounds what it holds, not its files.
  p.memory.availProcess = kMiB;
  for (const auto& c : cases) {
    p.folderRoom = FolderRoom{c.available, c.inMemory, c.memoryRoom};
    p.messages.clear();
    SaveLimit limit;
    const bool fits = RoomForFile(st, file, {1000, "cells", c.bytes, c.memoryBytes}, limit);
    const std::string warning = c.warning;
    EXPECT_EQ(fits, warning.empty()) << c.bytes;
    if (warning.empty()) {
      EXPECT_TRUE(p.messages.empty());
      EXPECT_EQ(limit.bytes, c.limit) << c.bytes;
      EXPECT_EQ(limit.stops, c.limit == kUnbounded ? nullptr : &st.FileRoomRefusals);
      EXPECT_TRUE(FileFits(st, file, {1000, "cells", c.bytes, c.memoryBytes}));
    } else {
      ++refusals;
      std::string expected = warning;
      expected.replace(expected.find('@'), 1, file);
      ASSERT_EQ(p.messages.size(), 1u);
      EXPECT_EQ(p.messages[0].kind, MessageKind::Warning);
      EXPECT_EQ(p.messages[0].text, expected);
      EXPECT_FALSE(FileFits(st, file, {1000, "cells", c.bytes, c.memoryBytes}));
    }
    EXPECT_EQ(st.FileRoomRefusals, refusals);
  }
  // A device and a folder that does not exist are the writer's business.
  p.folderRoom = FolderRoom{0, false};
  SaveLimit limit;
  EXPECT_TRUE(RoomForFile(st, "/dev/null", {1, "cells", kMiB, 0}, limit));
  EXPECT_TRUE(RoomForFile(st, Path("missing/m.txt"), {1, "cells", kMiB, 0}, limit));
  EXPECT_FALSE(RoomForFile(st, Path("m.txt"), {1, "cells", kMiB, 0}, limit));
}

TEST_F(FileRoomTest, ABoundedSaveStopsAtItsBoundAndLeavesNothingBehind) {
  test::WriteFile(dir / "m.txt", "as it was");
  const std::string chunk(4000, 'x');
  for (const bool big : {false, true}) {
    TextWriter out;
    ASSERT_TRUE(out.Create(Path("m.txt"), false));
    out.Limit({10000, "the memory that holds its folder has no room for more than 9 KB of it",
               &st.FileRoomRefusals});
    // Written through the buffer, or straight past it.
    for (int k = 0; k < 3; ++k) out.WriteBytes(big ? std::string(1 << 21, 'y') : chunk);
    EXPECT_FALSE(out.Close());
    EXPECT_EQ(out.FailureMessage(),
              "It is not possible to write to file " + Path("m.txt") +
                  ": the memory that holds its folder has no room for more than 9 KB of it");
  }
  EXPECT_EQ(st.FileRoomRefusals, 2);  // once for each save
  EXPECT_EQ(test::ReadFile(dir / "m.txt"), "as it was");
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.path().filename() != "log1.log";
  EXPECT_EQ(files, 1);
  // Within the bound the save is whole.
  TextWriter out;
  ASSERT_TRUE(out.Create(Path("m.txt"), false));
  out.Limit({10000, "no room", nullptr});
  out.WriteBytes(std::string(10000, 'z'));
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(test::ReadFile(dir / "m.txt").size(), 10000u);
}

TEST(FolderRoom, AFolderOnTmpfsIsKeptInMemory) {
  test::MemoryFolder folder(256 * kKiB);
  if (!folder.Made()) GTEST_SKIP() << folder.Reason();
  const FolderRoom room = SystemFolderRoom(folder.path().string());
  EXPECT_TRUE(room.inMemory);
  EXPECT_LT(room.memory, kUnbounded);  // the free physical memory at least
  EXPECT_LE(room.available, 256 * kKiB);
  EXPECT_GT(room.available, 0u);
  // The tmpfs's own size bounds what a writer may put there.
  ScriptedPlatform p;
  State st(p);
  SaveLimit limit;
  EXPECT_FALSE(RoomForFile(st, (folder / "m.txt").string(), {1, "cells", kMiB, 0}, limit));
  EXPECT_TRUE(RoomForFile(st, (folder / "m.txt").string(), {1, "cells", 64 * kKiB, 0}, limit));
}

}  // namespace
}  // namespace vexal
