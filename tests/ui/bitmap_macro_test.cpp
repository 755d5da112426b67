// A replayed BITMAP line in the real program: the drawing window paints the
// network into the file and logs the line again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdlib>
#include <utility>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/mainwindow.h"
#include "app/menu_macro.h"
#include "app/program.h"
#include "common/test_folder.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/session.h"
#include "app/drawwindow.h"
#include "platform/ui/qt_platform.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

// Messages are recorded and answered with their first button.
class RecordingPlatform : public QtPlatform {
 public:
  std::vector<std::string> shown;
  Button Message(const MessageRequest& r) override {
    shown.push_back(r.text);
    return r.buttons.empty() ? Button::Ok : r.buttons.front();
  }
  void Terminate() override {}
};

class BitmapMacro : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "bitmap_macro_test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
    }
  }
  void SetUp() override {
    oldCwd = fs::current_path();
    st = std::make_unique<State>(platform);
    program = std::make_unique<Program>(*st, std::vector<std::string>{}, dir.string());
    ASSERT_TRUE(program->Create());
  }
  void TearDown() override {
    program.reset();
    st.reset();
    fs::current_path(oldCwd);
  }
  bool Play(const std::string& text) {
    const fs::path macro = dir / "pic.mcr";
    std::ofstream(macro, std::ios::binary) << text;
    MainWindowModel& m = program->Main()->Model();
    return PlayMacroFile(*st, &m.settings, macro.string(), &m);
  }

  test::TempFolder folder;  // outlives the program and the State
  fs::path dir = folder.path(), oldCwd;
  RecordingPlatform platform;
  std::unique_ptr<State> st;
  std::unique_ptr<Program> program;
};

TEST_F(BitmapMacro, LineWritesTheBitmapAndLogsItselfWithoutTouchingTheWindowOptions) {
  net1* net = st->NewEmptyNetwork(3, 0);
  net->vd[1].x = 0.2, net->vd[1].y = 0.2;
  net->vd[2].x = 0.8, net->vd[2].y = 0.5;
  net->vd[3].x = 0.5, net->vd[3].y = 0.9;
  AddLine(*net, 1, 2, 1, 1, 1.0, false, {}, 0);
  DrawingSession& s = program->Draw()->Session();
  const bool fontBefore = s.o.SecondPartitionforFont1;

  const fs::path pic = dir / "pic.bmp";
  ASSERT_TRUE(Play("E 10000000 BITMAP 0 0 0 0 0 \"" + pic.string() + "\"\r\n"));
  const std::string bytes = ReadFile(pic);
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_NE(ReadFile(st->log.FileName()).find("E 1 BITMAP 0 0 0 0 0 \"" + pic.string() + "\"\r\n"),
            std::string::npos);
  EXPECT_EQ(s.o.SecondPartitionforFont1, fontBefore);
  EXPECT_TRUE(platform.shown.empty());

  // A file that cannot be written is told, not logged, and ends the run.
  const std::string before = ReadFile(st->log.FileName());
  EXPECT_FALSE(Play("E 10000000 BITMAP 0 0 0 0 0 \"" + (dir / "none" / "x.bmp").string() + "\"\r\n"));
  ASSERT_FALSE(platform.shown.empty());
  EXPECT_EQ(platform.shown.front().rfind("Cannot write bitmap file: ", 0), 0u);
  EXPECT_EQ(ReadFile(st->log.FileName()).find("none"), std::string::npos);
  EXPECT_NE(before.size(), 0u);

  // An old picture in a read-only folder stays as it was, and the warning
  // says why it could not be replaced.
  const fs::path locked = dir / "locked";
  fs::create_directory(locked);
  const fs::path old = locked / "old.bmp";
  test::WriteFile(old, "old picture");
  fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  platform.shown.clear();
  const bool played = Play("E 10000000 BITMAP 0 0 0 0 0 \"" + old.string() + "\"\r\n");
  fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_FALSE(played);
  EXPECT_EQ(ReadFile(old), "old picture");
  ASSERT_FALSE(platform.shown.empty());
  EXPECT_EQ(platform.shown.front().rfind("Cannot write bitmap file: " + old.string() +
                                             ": no temporary file can be made in the read-only folder",
                                         0),
            0u)
      << platform.shown.front();
}

// The width and height in a bitmap file's header.
std::pair<int, int> BitmapSize(const std::string& bytes) {
  auto at = [&](std::size_t k) {
    return static_cast<int>(static_cast<unsigned char>(bytes[k]) |
                            static_cast<unsigned char>(bytes[k + 1]) << 8);
  };
  return bytes.size() > 26 ? std::pair{at(18), std::abs(at(22) - (at(22) > 32767 ? 65536 : 0))}
                           : std::pair{0, 0};
}

// The drawing window's client area is 629 x 295 at first, also for a bitmap
// painted before the window was ever shown; layout lines show the window
// with the new layout, unless DRAWWINDOW OFF keeps it away.
TEST_F(BitmapMacro, BitmapHasTheClientSizeAndLayoutLinesShowTheWindow) {
  net1* net = st->NewEmptyNetwork(3, 0);
  net->vd[1].x = 0.2, net->vd[1].y = 0.2;
  net->vd[2].x = 0.8, net->vd[2].y = 0.5;
  net->vd[3].x = 0.5, net->vd[3].y = 0.9;
  DrawWindow* window = program->Draw();
  ASSERT_FALSE(window->isVisible());
  const fs::path pic = dir / "first.bmp";
  ASSERT_TRUE(Play("E 10000000 BITMAP 0 0 0 0 0 \"" + pic.string() + "\"\r\n"));
  EXPECT_EQ(BitmapSize(ReadFile(pic)), (std::pair{629, 295}));
  EXPECT_FALSE(window->isVisible());

  ASSERT_TRUE(Play("DRAWWINDOW OFF\r\nE 10000000 CIRCULAR\r\n"));
  EXPECT_FALSE(window->isVisible());
  ASSERT_TRUE(Play("E 10000000 CIRCULAR\r\n"));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->ClientWidth(), 629);
  EXPECT_EQ(window->ClientHeight(), 295);
  EXPECT_TRUE(platform.shown.empty());
}

}  // namespace
}  // namespace vexal
