// The BITMAP line: its operands set the painting's switches, the program's
// drawing window paints (here a fake hook), and a run without a window fails
// the line with a message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "common/test_folder.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

class BitmapLine : public test::FolderTest {
 protected:
  void SetUp() override {
    RegisterMacroLines(rows);
    net = st.NewNetwork(3, 0);
    net->vd[1].x = 0.2, net->vd[1].y = 0.2;
    net->vd[2].x = 0.8, net->vd[2].y = 0.5;
    part = NewPartition(st, 3, true);
    hooks.paintBitmap = [this](const BitmapRequest& r) {
      requests.push_back(r);
      networkAtPainting.push_back(st.CurrentNetwork);
      return paintResult;
    };
  }
  bool Run(const std::string& line, MacroHooks* h) {
    MacroRun run(st, rows);
    run.hooks = h;
    return RunCommandLine(run, line);
  }

  MacroInterpreters rows;
  MacroHooks hooks;
  std::vector<BitmapRequest> requests;
  std::vector<net1*> networkAtPainting;
  bool paintResult = true;
  net1* net = nullptr;
  clu1* part = nullptr;
};

TEST_F(BitmapLine, OperandsReachTheHookAndTheResultIsTheLines) {
  ASSERT_TRUE(Run("E 1 BITMAP 1 0 0 1 0 \"pic.bmp\"", &hooks));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].fileName, "pic.bmp");
  EXPECT_TRUE(requests[0].drawPartition);
  EXPECT_FALSE(requests[0].drawVector);
  EXPECT_TRUE(requests[0].secondPartitionForFont);
  EXPECT_FALSE(requests[0].thirdPartitionForSize);
  EXPECT_EQ(st.SecondPartition, part);
  EXPECT_EQ(st.ThirdPartition, nullptr);
  EXPECT_EQ(networkAtPainting[0], net);
  EXPECT_TRUE(p.messages.empty());

  // Objects that do not resolve draw without them; a failed painting fails the line.
  paintResult = false;
  EXPECT_FALSE(Run("E 1 BITMAP 7 0 0 0 0 \"other.bmp\"", &hooks));
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_FALSE(requests[1].drawPartition);
  EXPECT_FALSE(requests[1].secondPartitionForFont);
}

TEST_F(BitmapLine, WithoutTheDrawingWindowTheLineFailsWithAMessage) {
  EXPECT_FALSE(Run("E 1 BITMAP 0 0 0 0 0 \"pic.bmp\"", nullptr));
  MacroHooks none;
  EXPECT_FALSE(Run("E 1 BITMAP 0 0 0 0 0 \"pic.bmp\"", &none));
  ASSERT_EQ(p.messages.size(), 2u);
  EXPECT_EQ(p.messages[0].text.rfind("Bitmap pictures can only be drawn by the drawing window!", 0), 0u);
  EXPECT_NE(p.messages[0].text.find("BITMAP 0 0 0 0 0"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "pic.bmp"));
}

TEST_F(BitmapLine, AskedFileNameComesFromTheSaveDialog) {
  p.AnswerFile((dir / "chosen.bmp").string()).AnswerCancel();
  ASSERT_TRUE(Run("E 1 BITMAP 0 0 0 0 0 \"?\"", &hooks));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].fileName, (dir / "chosen.bmp").string());
  // Cancelled: nothing painted, the line fails.
  EXPECT_FALSE(Run("E 1 BITMAP 0 0 0 0 0 \"?\"", &hooks));
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(BitmapLine, NetworkWithoutVertexDataFailsAndEditionWithoutDataSucceeds) {
  net1* bare = st.NewEmptyNetwork(3, 0);
  bare->vd.clear();
  EXPECT_FALSE(Run("E 2 BITMAP 0 0 0 0 0 \"pic.bmp\"", &hooks));
  st.VertexDataKept = false;
  EXPECT_TRUE(Run("E 2 BITMAP 0 0 0 0 0 \"pic.bmp\"", &hooks));
  EXPECT_TRUE(requests.empty());
}

// DRAW draws in the program's drawing window, layout lines repaint it, and
// DRAWWINDOW OFF keeps the window out of it.
TEST_F(BitmapLine, DrawAndLayoutLinesReachTheDrawingWindow) {
  std::vector<BitmapRequest> drawn;
  int repaints = 0;
  hooks.drawInWindow = [&](const BitmapRequest& r) { drawn.push_back(r); };
  hooks.repaintDrawing = [&] { ++repaints; };
  ASSERT_TRUE(Run("E 1 DRAW 1 0 0 0 0", &hooks));
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_TRUE(drawn[0].drawPartition);
  EXPECT_FALSE(drawn[0].drawVector);
  ASSERT_TRUE(Run("E 1 CIRCULAR", &hooks));
  EXPECT_EQ(repaints, 1);

  st.DrawWindowOff = true;
  ASSERT_TRUE(Run("E 1 DRAW 1 0 0 0 0", &hooks));
  ASSERT_TRUE(Run("E 1 CIRCULAR", &hooks));
  EXPECT_EQ(drawn.size(), 1u);
  EXPECT_EQ(repaints, 1);
}

}  // namespace
}  // namespace vexal
