// The BITMAP line: its operands set the painting's switches, the program's
// drawing window paints (here a window without Qt), and a run without a
// window fails the line with a message.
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
#include "replay/fake_view.h"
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
    hooks.drawing = &window.session;
  }
  bool Run(const std::string& line, MacroHooks* h) {
    MacroRun run(st, rows);
    run.hooks = h;
    return RunCommandLine(run, line);
  }

  MacroInterpreters rows;
  test::FakeDrawingWindow window{st};
  MacroHooks hooks;
  net1* net = nullptr;
  clu1* part = nullptr;
};

TEST_F(BitmapLine, OperandsSetThePictureOnlyAndTheResultIsThePaintings) {
  const std::string pic = (dir / "pic.bmp").string();
  ASSERT_TRUE(Run("E 1 BITMAP 1 0 0 1 0 \"" + pic + "\"", &hooks));
  EXPECT_TRUE(fs::exists(pic));
  EXPECT_NE(Log().find("E 1 BITMAP 1 0 0 1 0 \"" + pic + "\"\r\n"), std::string::npos);
  EXPECT_TRUE(window.session.ds.DrawPartition);
  EXPECT_FALSE(window.session.ds.DrawVector);
  EXPECT_EQ(st.SecondPartition, part);
  EXPECT_EQ(st.ThirdPartition, nullptr);
  EXPECT_EQ(st.CurrentNetwork, net);
  // The label switches were the line's, for its picture only.
  EXPECT_FALSE(window.options.SecondPartitionforFont1);
  EXPECT_FALSE(window.view.shown);
  EXPECT_TRUE(p.messages.empty());

  // Objects that do not resolve draw without them; a failed painting fails the line.
  window.view.saveWorks = false;
  EXPECT_FALSE(Run("E 1 BITMAP 7 0 0 0 0 \"" + (dir / "other.bmp").string() + "\"", &hooks));
  EXPECT_FALSE(window.session.ds.DrawPartition);
  EXPECT_EQ(Log().find("other.bmp"), std::string::npos);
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
  EXPECT_TRUE(fs::exists(dir / "chosen.bmp"));
  // Cancelled: nothing painted, the line fails.
  const int before = window.view.presented;
  EXPECT_FALSE(Run("E 1 BITMAP 0 0 0 0 0 \"?\"", &hooks));
  EXPECT_EQ(window.view.presented, before);
}

// A network without vertex records, in either edition, has nothing to
// paint: the line says so and fails rather than pass for a picture made.
TEST_F(BitmapLine, NetworkWithoutVertexDataFailsAndSaysWhy) {
  net1* bare = st.NewEmptyNetwork(3, 0);
  bare->vd.clear();
  for (const bool kept : {true, false}) {
    st.VertexDataKept = kept;
    const std::size_t shown = p.messages.size();
    EXPECT_FALSE(Run("E 2 BITMAP 0 0 0 0 0 \"pic.bmp\"", &hooks));
    ASSERT_EQ(p.messages.size(), shown + 1);
    EXPECT_EQ(p.messages.back().text, "Network with vertex records needed!");
  }
  EXPECT_EQ(window.view.presented, 0);
  EXPECT_FALSE(fs::exists(dir / "pic.bmp"));
}

// DRAW draws in the program's drawing window, layout lines show it with
// the new layout, and DRAWWINDOW OFF keeps the window out of it (DRAW still
// logs and keeps its switches).
TEST_F(BitmapLine, DrawAndLayoutLinesShowTheDrawingWindow) {
  AddLine(*net, 1, 2, 1, 1, 1.0, false, {}, NilLine);  // an energy layout needs a line
  ASSERT_TRUE(Run("E 1 DRAW 1 0 0 0 0", &hooks));
  EXPECT_TRUE(window.view.shown);
  EXPECT_EQ(window.view.presented, 1);
  EXPECT_TRUE(window.session.ds.DrawPartition);
  EXPECT_NE(Log().find("E 1 DRAW 1 0 0 0 0\r\n"), std::string::npos);

  window.view.shown = false;
  ASSERT_TRUE(Run("E 1 CIRCULAR", &hooks));
  EXPECT_TRUE(window.view.shown);
  EXPECT_EQ(window.view.presented, 2);
  ASSERT_TRUE(Run("E 1 KAMADA", &hooks));
  EXPECT_EQ(window.view.presented, 3);

  st.DrawWindowOff = true;
  window.view.shown = false;
  ASSERT_TRUE(Run("E 1 DRAW 0 0 0 0 0", &hooks));
  ASSERT_TRUE(Run("E 1 CIRCULAR", &hooks));
  ASSERT_TRUE(Run("E 1 KAMADA", &hooks));
  EXPECT_FALSE(window.view.shown);
  EXPECT_EQ(window.view.presented, 3);
  EXPECT_FALSE(window.session.ds.DrawPartition);
  EXPECT_NE(Log().find("E 1 DRAW 0 0 0 0 0\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vexal
