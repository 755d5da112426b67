// Files written in blocks on several threads: the blocks land in their
// order whatever thread made them and however long each took, and a block
// that fails stops the writing without hanging it.
#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/resource.h>
#endif

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>
#include <thread>

#include "export/blocks.h"
#include "export_fixture.h"

namespace vexal::testing_export {
namespace {

class BlocksTest : public ExportTest {};

// Block k: its number and a run of letters whose length varies from block
// to block (some large enough to be written past the file's buffer).
void MakeBlock(std::size_t k, TextBlock& t) {
  if (k % 7 == 3) std::this_thread::sleep_for(std::chrono::microseconds(200));  // finishes late
  t.Int(static_cast<std::int64_t>(k)) << ':';
  t << std::string(k % 5 == 0 ? 300000 + k : k % 13, static_cast<char>('a' + k % 26));
  t.Real(k / 8.0, 3, 9).EndLine();
}

// Blocks 0 .. count-1 one after the other, as one thread makes them.
std::string BlocksText(std::size_t count) {
  std::string text;
  for (std::size_t k = 0; k < count; ++k) {
    TextBlock t;
    MakeBlock(k, t);
    text += t.View();
  }
  return text;
}

TEST_F(BlocksTest, BlocksAreWrittenInOrderWhateverTheThreads) {
  const std::size_t count = 150;
  const std::string want = BlocksText(count);
  for (const int threads : {1, 2, 3, 8}) {
    SCOPED_TRACE(threads);
    const fs::path file = dir / ("blocks" + std::to_string(threads) + ".txt");
    ExportFile f;
    ASSERT_TRUE(f.Create(file.string()));
    f.Line("head");
    WriteBlocks(f, count, threads, MakeBlock);
    f.Line("tail");
    ASSERT_TRUE(f.Close());
    const std::string got = ReadAll(file);
    EXPECT_TRUE(got == "head\r\n" + want + "tail\r\n") << "differs, " << got.size() << " bytes";
  }
}

TEST_F(BlocksTest, ALargeFileEndsWhereItsTextEnds) {
  // Large enough (about 24 MB) to be given room on the disk ahead of what is
  // written: the file still ends with its last line, not with that room.
  const std::size_t count = 400;
  const std::string want = "head\r\n" + BlocksText(count) + "tail\r\n";
  const fs::path file = dir / "large.txt";
  ExportFile f;
  ASSERT_TRUE(f.Create(file.string()));
  f.Line("head");
  WriteBlocks(f, count, 4, MakeBlock);
  f.Line("tail");
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(fs::file_size(file), want.size());
  EXPECT_TRUE(ReadAll(file) == want) << "differs";
}

#ifdef __linux__
TEST_F(BlocksTest, RoomThatCannotBeGivenAheadDoesNotFailAFileThatFits) {
  // Files may grow to 40 MB only: the room asked for ahead (beyond that) is
  // refused, and the 24 MB file is still written whole.
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  if (old.rlim_cur != RLIM_INFINITY && old.rlim_cur < (rlim_t{40} << 20)) GTEST_SKIP() << "file sizes are limited here";
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = rlim_t{40} << 20;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::size_t count = 400;
  const std::string want = BlocksText(count);
  const fs::path file = dir / "limited.txt";
  ExportFile f;
  const bool created = f.Create(file.string());
  if (created) WriteBlocks(f, count, 4, MakeBlock);
  const bool closed = created && f.Close();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  ASSERT_TRUE(closed) << f.FailureMessage();
  EXPECT_EQ(fs::file_size(file), want.size());
  EXPECT_TRUE(ReadAll(file) == want) << "differs";
}
#endif

TEST_F(BlocksTest, AFailingBlockStopsTheWritingAndIsReported) {
  // Block 37 fails while the file is still small, block 600 once it is large
  // enough to be given its room on the disk ahead; no file is left either way.
  for (const int threads : {1, 4})
    for (const std::size_t bad : {std::size_t{37}, std::size_t{600}}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, block " + std::to_string(bad));
      const fs::path file = dir / "failing.txt";
      {
        ExportFile f;
        ASSERT_TRUE(f.Create(file.string()));
        auto make = [bad](std::size_t k, TextBlock& t) {
          if (k == bad) throw std::runtime_error("bad block");
          MakeBlock(k, t);
        };
        EXPECT_THROW(WriteBlocks(f, 1000, threads, make), std::runtime_error);
      }
      for (const auto& e : fs::directory_iterator(dir))
        EXPECT_NE(e.path().filename().string().rfind("failing", 0), 0u) << e.path() << " is left";
    }
}

}  // namespace
}  // namespace vexal::testing_export
