// The drawing window's Export > SVG entries: the save dialog's filters, the
// file name rules, the two output forms and the session-log line written
// after the picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "app/drawwindow.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SvgExportWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "svg_export_window_test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
    }
    dir = fs::temp_directory_path() / ("vexal_svgwin_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    st.WorkingDirectory = dir.string();
    ASSERT_TRUE(CreateSessionLogFile(st, dir.string()));
    window = std::make_unique<DrawWindow>(st, settings);
    window->resize(300, 200);
    net1* net = st.NewEmptyNetwork(4, 0);
    for (int v = 1; v <= 4; ++v) net->vd[v].x = 0.2 * v, net->vd[v].y = 0.5, net->vd[v].id = "v<" + std::to_string(v) + ">";
    AddLine(*net, 1, 2, 1, 1, 1.0, false, {}, 0);
    AddLine(*net, 3, 4, 1, 2, 2.0, true, {}, 0);
  }
  void TearDown() override {
    window.reset();
    fs::remove_all(dir);
  }
  std::string Log() { return ReadAll(st.log.FileName()); }

  ScriptedPlatform p;
  State st{p};
  DrawWindowSettings settings;
  std::unique_ptr<DrawWindow> window;
  fs::path dir;
};

TEST_F(SvgExportWindowTest, GeneralPictureFromThePageNameInBothForms) {
  // The page's name chosen in the first form: the picture gets ".svg".
  p.AnswerFile((dir / "pic.htm").string(), 1);
  ASSERT_TRUE(window->RunItem("General1"));
  ASSERT_EQ(p.fileDialogs.size(), 1u);
  EXPECT_EQ(p.fileDialogs[0].filter, "HTML with SVG (*.htm)|*.htm|SVG with Controls (*.svg)|*.svg");
  EXPECT_TRUE(fs::exists(dir / "pic.svg"));
  EXPECT_TRUE(fs::exists(dir / "pic.htm"));
  EXPECT_NE(Log().find("E 1 SVG 0 0 0 0 0 \"" + (dir / "pic.svg").string() + "\" 1 0\r\n"),
            std::string::npos)
      << Log();
  EXPECT_EQ(st.Export_Dir, dir.string());
  // The form is remembered; a name without extension gets ".svg".
  p.AnswerFile((dir / "groups").string(), 2);
  ASSERT_TRUE(window->RunItem("LabelsArcsEdges1"));
  EXPECT_EQ(p.fileDialogs[1].filterIndex, 1);
  EXPECT_EQ(window->Session().o.SVG1Tag, 2);
  const std::string svg = ReadAll(dir / "groups.svg");
  EXPECT_NE(svg.find("<g id=\"c0on\" visibility=\"visible\">"), std::string::npos);
  EXPECT_NE(svg.find("v&lt;1&gt;"), std::string::npos);
  EXPECT_NE(Log().find("groups.svg\" 2 0\r\n"), std::string::npos);
}

TEST_F(SvgExportWindowTest, NestedKindsOfferOnlyThePageAndCancelledValuesLogNothing) {
  settings.SVG1Tag = 2;
  p.AnswerFile((dir / "nested.svg").string(), 1);
  ASSERT_TRUE(window->RunItem("NestedClasses1"));
  EXPECT_EQ(p.fileDialogs.back().filter, "HTML with SVG (*.htm)|*.htm");
  EXPECT_NE(ReadAll(dir / "nested.htm").find("for (var i = element_name+1;"), std::string::npos);
  // Line values, the dividing values cancelled: no picture, no page, no log line.
  const std::string before = Log();
  p.AnswerFile((dir / "values.svg").string(), 1);
  p.AnswerCancel();
  ASSERT_TRUE(window->RunItem("Classes2"));
  EXPECT_FALSE(fs::exists(dir / "values.svg"));
  EXPECT_FALSE(fs::exists(dir / "values.htm"));
  EXPECT_EQ(Log(), before);
  // With the values and Different Widths checked: style 4 in the log line,
  // and the dividing values after it.
  ASSERT_TRUE(window->RunItem("DifferentWidths1"));
  p.AnswerFile((dir / "values.svg").string(), 1);
  p.AnswerText("1.5");
  ASSERT_TRUE(window->RunItem("Classes2"));
  EXPECT_TRUE(fs::exists(dir / "values.htm"));
  EXPECT_NE(Log().find("values.svg\" 7 4 \"1.5\"\r\n"), std::string::npos) << Log();
}

}  // namespace
}  // namespace vexal
