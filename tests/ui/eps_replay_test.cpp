// A picture exported from the drawing window's menu and the same picture
// made by replaying the session's log in a fresh program: the replayed EPS
// line draws from the drawing window's live state (grey levels of the line
// values, the page of the window's client area), so both files are the same
// (their creation dates aside).
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "app/menu_macro.h"
#include "app/program.h"
#include "common/test_folder.h"
#include "core/state.h"
#include "app/drawwindow.h"
#include "platform/ui/qt_platform.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

// Messages are recorded and answered with their first button; a save dialog
// is answered with the file name given.
class ExportingPlatform : public QtPlatform {
 public:
  std::vector<std::string> shown;
  std::string saveAs;
  Button Message(const MessageRequest& r) override {
    shown.push_back(r.text);
    return r.buttons.empty() ? Button::Ok : r.buttons.front();
  }
  std::optional<FileAnswer> SaveFile(const FileRequest&) override {
    return FileAnswer{{saveAs}, 1};
  }
  void Terminate() override {}
};

// One program over a folder of its own holding the network and a settings
// file that switches grey levels on.
struct ProgramRun {
  explicit ProgramRun(const fs::path& dir) {
    test::WriteFile(dir / "g.net",
                    "*Vertices 4\r\n1 \"a\" 0.1 0.1 0.5\r\n2 \"b\" 0.9 0.2 0.5\r\n"
                    "3 \"c\" 0.5 0.9 0.5\r\n4 \"d\" 0.3 0.6 0.5\r\n"
                    "*Arcs\r\n1 2 1\r\n2 3 4\r\n*Edges\r\n3 4 2.5\r\n4 1 0.5\r\n");
    test::WriteFile(dir / "vexal.ini", "Greyscale1\r\n");
    st = std::make_unique<State>(platform);
    program = std::make_unique<Program>(*st, std::vector<std::string>{}, dir.string());
    ok = program->Create();
  }
  bool Play(const fs::path& macro) {
    MainWindowModel& m = program->Main()->Model();
    return PlayMacroFile(*st, &m.settings, macro.string(), &m);
  }

  ExportingPlatform platform;
  std::unique_ptr<State> st;
  std::unique_ptr<Program> program;
  bool ok = false;
};

std::string WithoutDates(const std::string& text) {
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line))
    if (line.find("CreationDate") == std::string::npos) out += line + "\n";
  return out;
}

class EpsReplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "eps_replay_test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
    }
  }
  void SetUp() override { oldCwd = fs::current_path(); }
  void TearDown() override { fs::current_path(oldCwd); }

  test::TempFolder first{"drawn"}, second{"replayed"};
  fs::path oldCwd;
};

TEST_F(EpsReplay, ReplayedEpsLineMakesTheSamePictureAsTheMenu) {
  std::string log;
  {
    ProgramRun drawn(first.path());
    ASSERT_TRUE(drawn.ok);
    test::WriteFile(first.path() / "start.mcr", "N 1 RDN \"g.net\" (4)\r\nE 1 DRAW 0 0 0 0 0\r\n");
    ASSERT_TRUE(drawn.Play(first.path() / "start.mcr"));
    DrawWindow* window = drawn.program->Draw();
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(window->Session().o.Greyscale1);
    drawn.platform.saveAs = "pic.eps";
    ASSERT_TRUE(window->RunItem("EPSPS1"));
    EXPECT_TRUE(drawn.platform.shown.empty());
    log = drawn.st->log.FileName();
  }
  const std::string menu = ReadFile(first.path() / "pic.eps");
  ASSERT_FALSE(menu.empty());
  // The lines of different values are drawn in different grey levels.
  EXPECT_NE(menu.find("Gray"), std::string::npos);
  ASSERT_NE(ReadFile(log).find("E 1 EPS 0 0 0 0 0 \"pic.eps\""), std::string::npos);

  fs::copy_file(log, second.path() / "session.log");
  ProgramRun replayed(second.path());
  ASSERT_TRUE(replayed.ok);
  ASSERT_TRUE(replayed.Play(second.path() / "session.log"));
  EXPECT_TRUE(replayed.platform.shown.empty());
  const std::string replay = ReadFile(second.path() / "pic.eps");
  ASSERT_FALSE(replay.empty());
  EXPECT_EQ(WithoutDates(replay), WithoutDates(menu));
}

}  // namespace
}  // namespace vexal
