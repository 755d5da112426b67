// The drawing window's menus offscreen: every item has its command, the 3D
// exports write their files, check marks and captions follow the options
// also when a settings file sets them, the typed keys, the scroll bars, the
// real proportions, the items tied to a drawn partition, and the project
// file entries.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <set>

#include "common/test_folder.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/drawoptions.h"
#include "app/drawwindow.h"
#include "objects/partitions.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

class DrawWindowOptions : public test::FolderTest {
 protected:
  void SetUp() override {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "drawwindow_options_test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);  // lives until the test program ends
    }
    window = std::make_unique<DrawWindow>(st, settings);
    net = st.NewEmptyNetwork(4, 0);
    for (int v = 1; v <= 4; ++v) AddLine(*net, v, v % 4 + 1, 1, 1, 1.0, true, {}, 0);
    CircularLayout(st, *net, false);
  }
  void TearDown() override { window.reset(); }
  QAction* Action(const char* name) const {
    QAction* a = window->findChild<QAction*>(name);
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  void Draw() { window->Session().DrawNetwork(1, true); }

  DrawWindowSettings settings;
  std::unique_ptr<DrawWindow> window;
  net1* net = nullptr;
};

TEST_F(DrawWindowOptions, EveryItemHasItsCommand) {
  const std::set<std::string> unbuilt;
  std::set<std::string> names;
  // Component and Wait only show the state of a running layout or series.
  const std::set<std::string> status = {"Component1", "Wait2"};
  for (const DrawWindow::MenuItemInfo& m : window->MenuItems()) {
    if (status.count(m.name)) continue;
    EXPECT_EQ(m.handled, unbuilt.count(m.name) == 0) << m.path;
    EXPECT_FALSE(m.name.empty()) << m.path;
    EXPECT_TRUE(names.insert(m.name).second) << "two items named " << m.name;
  }
  for (const DrawMenuItem& item : DrawOptionItems()) EXPECT_EQ(names.count(item.name), 1u) << item.name;
  EXPECT_EQ(Action("Labels2")->shortcut().toString().toStdString(), "Ctrl+L");
  EXPECT_EQ(Action("Relations2")->shortcut().toString().toStdString(), "Ins");
  EXPECT_EQ(Action("Append1")->shortcut().toString().toStdString(), "F3");
  EXPECT_EQ(Action("FreeonComponents1")->shortcut().toString().toStdString(), "Ctrl+K");
  // The menu bar fits the window's width at its start size, also with Zoom Out.
  window->resize(629, 320);
  window->show();
  Action("ZoomOut1")->setVisible(true);
  EXPECT_LE(window->MenuBar()->sizeHint().width(), 629);
}

TEST_F(DrawWindowOptions, CheckMarksAndCaptionsFollowTheOptions) {
  ASSERT_TRUE(window->RunItem("withLabels1"));
  EXPECT_TRUE(Action("withLabels1")->isChecked());
  EXPECT_FALSE(Action("No3")->isChecked());
  // A click on a checked radio item keeps it on (Qt would switch it off).
  Action("withLabels1")->trigger();
  EXPECT_TRUE(Action("withLabels1")->isChecked());
  EXPECT_EQ(settings.LineMarks, 1);
  p.AnswerText("0");
  ASSERT_TRUE(window->RunItem("ofVertices1"));
  EXPECT_EQ(Action("ofVertices1")->text().toStdString(), "of Vertices (AutoSize)");
  EXPECT_TRUE(Action("ofVertices1")->isChecked());
  // A settings file read twice: the caption carries "(AutoSize)" once, and the
  // marks show what the file says.
  const std::string ini = Path("draw.ini");
  test::WriteFile(ini, "Form8.Edges1.Tag 3\r\nofVertices1\r\nForm8.Circular1\r\nEvery 45 seconds\r\n");
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(ReadDrawWindowSettings(st, ini, settings));
    window->SyncMenus();
  }
  EXPECT_EQ(Action("ofVertices1")->text().toStdString(), "of Vertices (AutoSize)");
  EXPECT_TRUE(Action("RelationNumber1")->isChecked());
  EXPECT_FALSE(Action("Select2")->isChecked());
  EXPECT_TRUE(Action("Circular1")->isChecked());
  EXPECT_FALSE(Action("Random1")->isChecked());
  EXPECT_EQ(Action("Stopevery30sek1")->text().toStdString(), "Every 45 seconds");
  // Opening a menu shows the marks afresh after a change made elsewhere.
  settings.Givenz1 = true;
  QMenu* energy = Action("Givenz1")->associatedObjects().isEmpty()
                      ? nullptr
                      : qobject_cast<QMenu*>(Action("Givenz1")->associatedObjects().front());
  ASSERT_NE(energy, nullptr);
  emit energy->aboutToShow();
  EXPECT_TRUE(Action("Givenz1")->isChecked());
  // The spin step shows in its caption.
  p.AnswerText("15");
  window->RunItem("Stepindegrees21");
  EXPECT_EQ(Action("Stepindegrees21")->text().toStdString(), "Step in Degrees: 15.000");
}

// Spin > Normal asks with the stored axis and takes "0 0 0" as the axis out
// of the picture; cancelling Options > Layout > Decimal Places means none.
TEST_F(DrawWindowOptions, SpinNormalAndDecimalPlacesFromTheirItems) {
  DrawingState& ds = window->Session().ds;
  p.AnswerText("0 1 0");
  Action("Normal1")->trigger();
  EXPECT_EQ(ds.SpinNormal, (std::array<double, 3>{0, -1, 0}));
  p.AnswerText("0.00 -1.00 0.00");  // the proposal, unchanged
  Action("Normal1")->trigger();
  EXPECT_EQ(p.queries.back().caption, "Spin");
  EXPECT_EQ(p.queries.back().prompt, "Normal (x y z)");
  EXPECT_EQ(p.queries.back().text, "0.00 -1.00 0.00");
  EXPECT_EQ(ds.SpinNormal, (std::array<double, 3>{0, 1, 0}));
  p.AnswerText("0 0 0");
  Action("Normal1")->trigger();
  EXPECT_EQ(ds.SpinNormal, (std::array<double, 3>{0, 0, 1}));
  p.AnswerCancel();
  Action("Normal1")->trigger();
  EXPECT_EQ(p.queries.back().text, "0.00 0.00 1.00");
  EXPECT_EQ(ds.SpinNormal, (std::array<double, 3>{0, 0, 1}));
  EXPECT_TRUE(p.messages.empty());

  st.options.DecimalPlaces = 4;
  p.AnswerCancel();
  Action("DecimalPlaces1")->trigger();
  EXPECT_EQ(p.queries.back().caption, "Number of decimal places");
  EXPECT_EQ(st.options.DecimalPlaces, 0);
  p.AnswerText("3");
  Action("DecimalPlaces1")->trigger();
  EXPECT_EQ(st.options.DecimalPlaces, 3);
}

TEST_F(DrawWindowOptions, KeysAndScrollBarsTurnAndPanTheLayout) {
  window->resize(629, 320);
  Draw();
  QWidget* canvas = window->Canvas();
  // 'z' turns about z by the spin step (2 degrees): vertex 3 at (0.9, 0.5).
  QTest::keyClick(canvas, 'z');
  const double a = -2 * M_PI / 180;
  EXPECT_NEAR(net->vd[3].x, 0.5 + 0.4 * std::cos(a), 1e-12);
  EXPECT_NEAR(net->vd[3].y, 0.5 + 0.4 * std::sin(a), 1e-12);
  QTest::keyClick(canvas, 'Z');
  EXPECT_NEAR(net->vd[3].x, 0.9, 1e-12);
  QScrollBar* h = window->ScrollBar(true);
  QScrollBar* v = window->ScrollBar(false);
  EXPECT_FALSE(h->isVisible());
  ASSERT_TRUE(window->RunItem("NavigationToolbarOnOff1"));
  EXPECT_TRUE(h->isVisible() && v->isVisible());
  EXPECT_EQ(h->width(), 41);
  EXPECT_EQ(v->height(), 41);
  EXPECT_EQ(h->maximum(), 10000);
  EXPECT_EQ(h->value(), 5000);
  // On the whole layout the left arrow turns about the y axis.
  h->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_NEAR(net->vd[3].z, 0.5 + 0.4 * std::sin(2 * M_PI / 180), 1e-12);
  // On a zoomed view the bars are longer and pan.
  window->Session().ds.area = VisibleArea{0.25, 0.25, 0.75, 0.75};
  window->SyncMenus();
  EXPECT_EQ(h->width(), 97);
  h->setSliderPosition(0);
  h->triggerAction(QAbstractSlider::SliderMove);
  EXPECT_NEAR(window->Session().ds.area.XMin, 0, 1e-12);
  EXPECT_NEAR(window->Session().ds.area.XMax, 0.5, 1e-12);
  ASSERT_TRUE(window->RunItem("NavigationToolbarOnOff1"));
  EXPECT_FALSE(h->isVisible());
}

TEST_F(DrawWindowOptions, RealProportionsGraphOnlyAndPartitionItems) {
  window->resize(629, 320);
  Draw();
  EXPECT_FALSE(Action("Layers1")->isVisible());
  EXPECT_FALSE(Action("Grasp1")->isVisible());
  EXPECT_FALSE(Action("usingPartition1")->isVisible());
  EXPECT_FALSE(Action("Partition2")->isVisible());
  clu1* part = NewPartition(st, 4, true);
  part->p[1] = 1;
  window->Session().ds.DrawPartition = true;
  Draw();
  for (const char* n : {"Layers1", "Grasp1", "usingPartition1", "Partition2", "Fixselectedvertices1"})
    EXPECT_TRUE(Action(n)->isVisible()) << n;
  // Zoomed: no Spin, and Selected group only instead of the free layouts.
  window->Session().ds.area = VisibleArea{0.1, 0.1, 0.6, 0.6};
  Draw();
  EXPECT_FALSE(Action("Spin1")->isVisible());
  EXPECT_TRUE(Action("Selectedgrouponly1")->isVisible());
  // Real xy Proportions: GraphOnly returns to the whole square, and the
  // client area becomes square; without labels or line marks.
  window->RunItem("RealProportions1");
  settings.LineMarks = 2;
  ASSERT_TRUE(window->RunItem("Edit1"));
  EXPECT_TRUE(window->Session().ds.area.Full());
  EXPECT_NEAR(window->ClientWidth(), window->ClientHeight(), 1);
  EXPECT_EQ(settings.MarkMode, 4);
  EXPECT_TRUE(Action("No3")->isChecked());
  EXPECT_TRUE(Action("Spin1")->isVisible());
}

TEST_F(DrawWindowOptions, ProjectFileEntriesAndBitmapFolder) {
  Draw();
  ASSERT_TRUE(window->RunItem("Append1"));
  EXPECT_EQ(p.messages.back().text, "Select Vexal project file first!");
  p.AnswerFile(Path("draw"));
  ASSERT_TRUE(window->RunItem("Selectfile1"));
  EXPECT_EQ(Action("Talvo1")->toolTip().toStdString(), Path("draw.vxp"));
  ASSERT_TRUE(window->RunItem("Append1"));
  EXPECT_EQ(p.messages.back().text, Path("draw.vxp") + " generated.");
  EXPECT_NE(test::ReadFile(Path("draw.vxp")).find("*Network"), std::string::npos);
  const std::string folder = Path("pictures");
  std::filesystem::create_directories(folder);
  p.AnswerFile(folder + "/net");
  ASSERT_TRUE(window->RunItem("Bitmap1"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/net.bmp"));
  EXPECT_EQ(st.Export_Dir, folder);
}

}  // namespace
}  // namespace vexal

namespace vexal {
namespace {

// Export > 3D: each item asks for its file (and the molecule file for its
// resize factor) and writes it in the chosen folder, which becomes the
// export folder.
TEST_F(DrawWindowOptions, ThreeDExportsWriteTheChosenFiles) {
  Draw();
  const struct {
    const char* item;
    const char* name;
    const char* written;
  } cases[] = {{"VRML1", "scene", "scene.wrl"},
               {"X3D1", "scene", "scene.x3d"},
               {"MDL1", "mol", "mol.mol"},
               {"CurrentNetwork1", "one", "one.kin"},
               {"Currentandallfollowing1", "all", "all.kin"},
               {"Relations3", "rel", "rel.kin"}};
  for (const auto& c : cases) {
    p.AnswerFile((dir / c.name).string());
    const std::string item = c.item;
    if (item != "VRML1" && item != "X3D1") p.AnswerText("1");  // the resize factor
    EXPECT_TRUE(window->RunItem(c.item)) << c.item;
    EXPECT_TRUE(std::filesystem::exists(dir / c.written)) << c.item;
    EXPECT_EQ(p.PendingAnswers(), 0u) << c.item;
  }
  EXPECT_EQ(st.Export_Dir, dir.string());
}

}  // namespace
}  // namespace vexal

namespace vexal {
namespace {

// Layout > EigenValues: a wrong answer is told and changes nothing; an
// accepted one lays out, normalises on Yes, logs both lines and becomes the
// item's caption, which the next question proposes.
TEST_F(DrawWindowOptions, EigenvalueLayoutFromItsItem) {
  Draw();
  const double x1 = net->vd[1].x;
  p.AnswerText("1");
  EXPECT_TRUE(window->RunItem("N1231"));
  EXPECT_EQ(p.messages.back().text, "You must select 2 or 3 eigenvectors!");
  EXPECT_EQ(net->vd[1].x, x1);
  p.AnswerText("1 2").Answer(Button::Yes);
  EXPECT_TRUE(window->RunItem("N1231"));
  EXPECT_EQ(p.queries.back().text, "1 2 3");
  EXPECT_EQ(Action("N1231")->text().toStdString(), "1 2");
  for (int v = 1; v <= 4; ++v) {
    EXPECT_GE(net->vd[v].x, 0);
    EXPECT_LE(net->vd[v].x, 1);
  }
  // The 4-cycle's second eigenvalue is its first again: the last rank is
  // raised past it.
  EXPECT_NE(Log().find("E 1 EIGEN 0 1 3 n 0"), std::string::npos) << Log();
  EXPECT_NE(Log().find("E 1 NORMLAYOUT1"), std::string::npos) << Log() << p.messages.back().text;
  p.AnswerCancel();
  EXPECT_TRUE(window->RunItem("N1231"));
  EXPECT_EQ(p.queries.back().text, "1 2");
}

// The first proposal lays out a network whose eigenvalues are all simple (a
// path). Equal ranks there find no second eigenvector: the report says so,
// nothing moves, nothing more is asked, and the line is logged all the same.
TEST_F(DrawWindowOptions, TheFirstEigenvalueProposalLaysOutAPath) {
  net = st.NewEmptyNetwork(6, 0);
  for (int v = 1; v < 6; ++v) AddLine(*net, v, v + 1, 1, 1, 1.0, true, {}, 0);
  CircularLayout(st, *net, false);
  Draw();
  const double x1 = net->vd[1].x;
  p.AnswerText("1 2 3").Answer(Button::Yes);
  EXPECT_TRUE(window->RunItem("N1231"));
  EXPECT_EQ(p.queries.back().text, "1 2 3");
  EXPECT_NE(net->vd[1].x, x1);
  EXPECT_NE(Log().find("E 2 EIGEN 1 2 3 n 0\r\nE 2 NORMLAYOUT1\r\n"), std::string::npos) << Log();
  const double placed = net->vd[1].x;
  const std::size_t asked = p.messages.size();
  p.AnswerText("1 1 1");
  EXPECT_TRUE(window->RunItem("N1231"));
  EXPECT_EQ(p.PendingAnswers(), 0u);
  EXPECT_EQ(p.messages.size(), asked);
  EXPECT_EQ(net->vd[1].x, placed);
  const auto& report = st.report.Lines();
  EXPECT_NE(std::find(report.begin(), report.end(), "Not enough eigenvectors for specified (multiple?) eigenvalue"),
            report.end());
  EXPECT_NE(Log().find("E 2 EIGEN 1 1 1 n 0\r\n"), std::string::npos) << Log();
}

}  // namespace
}  // namespace vexal
