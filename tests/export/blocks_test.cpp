// Files written in blocks on several threads: the blocks land in their
// order whatever thread made them and however long each took, and a block
// that fails stops the writing without hanging it.
#include <gtest/gtest.h>

#include <chrono>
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

TEST_F(BlocksTest, BlocksAreWrittenInOrderWhateverTheThreads) {
  const std::size_t count = 150;
  std::string want;
  for (std::size_t k = 0; k < count; ++k) {
    TextBlock t;
    MakeBlock(k, t);
    want += t.View();
  }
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

TEST_F(BlocksTest, AFailingBlockStopsTheWritingAndIsReported) {
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    ExportFile f;
    ASSERT_TRUE(f.Create((dir / "failing.txt").string()));
    auto make = [](std::size_t k, TextBlock& t) {
      if (k == 37) throw std::runtime_error("block 37");
      MakeBlock(k, t);
    };
    EXPECT_THROW(WriteBlocks(f, 1000, threads, make), std::runtime_error);
  }
}

}  // namespace
}  // namespace vexal::testing_export
