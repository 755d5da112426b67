// A worker that throws inside a macro line: the line fails and the macro
// stops there, what the worker made is undone, the error is told, and the
// program goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

#include "common/test_folder.h"
#include "core/bracket.h"
#include "core/objects.h"
#include "core/state.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

class WorkerError : public test::FolderTest {
 protected:
  void SetUp() override {
    net = st.NewNetwork(3, 0);
    // A worker that opens its report block, makes a partition and a
    // network, then throws; and one that only counts its runs.
    rows.Add('C', "BREAKS", "N1", [](State& s, MacroLine&) -> bool {
      BeginCommand(s, "Breaking");
      NewPartition(s, 3, true);
      s.NewNetwork(5, 0);
      throw std::runtime_error("TridiagEigen: eigen decomposition failed");
    });
    rows.Add('C', "COUNTS", "N1", [this](State&, MacroLine&) {
      ++counted;
      return true;
    });
  }
  bool Play(const std::string& macro) {
    std::ofstream(dir / "m.mcr", std::ios::binary) << macro;
    return RunMacroFile(st, rows, Path("m.mcr"), MacroOffsets{});
  }

  MacroInterpreters rows;
  net1* net = nullptr;
  int counted = 0;
};

TEST_F(WorkerError, TheLineFailsTheMacroStopsAndNothingIsLeft) {
  const std::string told = "An error stopped Line 1: C 1 BREAKS 1: TridiagEigen: eigen decomposition failed";
  EXPECT_FALSE(Play("C 1 BREAKS 1\r\nC 1 COUNTS 1\r\n"));
  EXPECT_EQ(counted, 0);  // the macro stopped at the line
  EXPECT_EQ(st.Networks.size(), 1u);
  EXPECT_TRUE(st.Partitions.empty());
  EXPECT_EQ(st.CurrentNetwork, net);
  EXPECT_EQ(st.CurrentPartition, nullptr);
  EXPECT_EQ(st.NetworkCounter, 2);
  EXPECT_EQ(st.PartitionCounter, 1);
  EXPECT_FALSE(st.report.stopAndExitVisible);  // the windows work again
  const std::vector<std::string> messages = p.MessageTexts();
  EXPECT_NE(std::find(messages.begin(), messages.end(), told), messages.end()) << ::testing::PrintToString(messages);
  const std::vector<std::string>& report = st.report.Lines();
  EXPECT_NE(std::find(report.begin(), report.end(), told), report.end());
  // The program goes on: the next macro runs.
  EXPECT_TRUE(Play("C 1 COUNTS 1\r\n"));
  EXPECT_EQ(counted, 1);
}

}  // namespace
}  // namespace vexal
