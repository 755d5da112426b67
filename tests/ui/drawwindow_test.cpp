// The drawing window offscreen: painting, dragging a vertex with the mouse,
// a layout from its menu, the bitmap export and the Draw menu's log lines.
#include "app/drawwindow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/command_skeleton.h"
#include "app/menu_draw.h"
#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/vectors.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

class DrawWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "drawwindow_test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);  // lives until the test program ends
    }
    dir = fs::temp_directory_path() /
          ("vexal_drawwin_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    st.WorkingDirectory = dir.string();
    ASSERT_TRUE(CreateSessionLogFile(st, dir.string()));
    window = std::make_unique<DrawWindow>(st, settings);
    window->resize(400, 300);
  }
  void TearDown() override {
    window.reset();
    fs::remove_all(dir);
  }
  std::string Log() {
    std::ifstream in(st.log.FileName(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  net1* Star(int n) {
    net1* net = st.NewEmptyNetwork(n, 0);
    for (int v = 2; v <= n; ++v) AddLine(*net, 1, v, 1, 1, 1.0, v % 2 == 0, {}, 0);
    return net;
  }
  QPoint PixelOf(int v) {
    const net1& net = *st.CurrentNetwork;
    const VisibleArea& a = window->Session().ds.area;
    PixelTransform t{a.XMin, a.YMin, a.XMax, a.YMax, window->ClientWidth(), window->ClientHeight()};
    return QPoint(t.Px(net.vd[v].x), t.Py(net.vd[v].y));
  }

  ScriptedPlatform p;
  State st{p};
  DrawWindowSettings settings;
  std::unique_ptr<DrawWindow> window;
  fs::path dir;
};

TEST_F(DrawWindowTest, DrawMenuPaintsAndLogs) {
  Star(6);
  clu1* part = NewPartition(st, 6, true);
  for (int v = 1; v <= 6; ++v) part->p[v] = v % 3;
  MenuItemMemory items;
  CommandRegistry registry;
  RegisterDrawCommands(registry, window->Session());
  CommandContext ctx{st, items, nullptr, "DrawPartition1"};
  (*registry.Find("DrawPartition1"))(ctx);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->objectName(), "Form8");
  // Vertex 1 was at (0, 0): laid out on the circle first.
  EXPECT_NEAR(st.CurrentNetwork->vd[1].x, CircleX(1, 6), 1e-12);
  // The picture shows the class colour of vertex 1 (class 1: Yellow) at its centre.
  const QPoint c = PixelOf(1);
  EXPECT_EQ(window->Picture().pixelColor(c).name().toStdString(), "#ffff00");
  EXPECT_NE(window->windowTitle().indexOf(" / C"), -1);
  // No vector: the vector item refuses with its message and logs nothing more.
  ctx.item = "DrawVector1";
  (*registry.Find("DrawVector1"))(ctx);
  ASSERT_FALSE(p.messages.empty());
  EXPECT_EQ(p.messages.back().text, "Network and Vector of equal size needed!");
  EXPECT_NE(Log().find("E 1 DRAW 1 0 0 0 0\r\n"), std::string::npos);
}

// A label that the right edge would cut is written left of its vertex; one
// that fits stays on the right.
TEST_F(DrawWindowTest, LabelsNearTheRightEdgeStayWhole) {
  net1* net = st.NewEmptyNetwork(2, 0);
  net->vd[1].id = "a rather long label";
  net->vd[1].x = 0.95, net->vd[1].y = 0.3;
  net->vd[2].id = "a rather long label";
  net->vd[2].x = 0.2, net->vd[2].y = 0.7;
  window->Session().DrawNetwork(1, true);
  const QImage& picture = window->Picture();
  // The dark pixels of a vertex's rows of text, away from the vertex itself.
  auto darkColumns = [&](int v) {
    const QPoint c = PixelOf(v);
    std::pair<int, int> span{picture.width(), -1};
    for (int y = c.y(); y < std::min(picture.height(), c.y() + 20); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (std::abs(x - c.x()) > 12 && qGray(picture.pixel(x, y)) < 60)
          span = {std::min(span.first, x), std::max(span.second, x)};
    return span;
  };
  const auto [left1, right1] = darkColumns(1);
  ASSERT_GE(right1, 0);
  EXPECT_LT(right1, PixelOf(1).x()) << "the label goes left of its vertex";
  EXPECT_GE(left1, 0);
  const auto [left2, right2] = darkColumns(2);
  EXPECT_GT(left2, PixelOf(2).x()) << "a label with room stays right of its vertex";
  EXPECT_LT(right2, picture.width() - 1);
}

TEST_F(DrawWindowTest, DragAVertexThenLayOutAndExportBitmap) {
  net1* net = Star(8);
  CircularLayout(st, *net, false);
  window->Session().DrawNetwork(1, true);
  QWidget* canvas = window->Canvas();
  const QPoint from = PixelOf(3);
  const QPoint to(200, 150);
  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
  EXPECT_EQ(window->DraggedVertex(), 3);
  QTest::mouseMove(canvas, to);
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
  const PixelTransform t{0, 0, 1, 1, window->ClientWidth(), window->ClientHeight()};
  EXPECT_NEAR(net->vd[3].x, t.WorldX(200), 1e-12);
  EXPECT_NEAR(net->vd[3].y, t.WorldY(150), 1e-12);
  // Kamada-Kawai from the window's menu.
  ASSERT_TRUE(window->RunItem("Free1"));
  for (int v = 1; v <= 8; ++v) {
    EXPECT_TRUE(std::isfinite(net->vd[v].x));
    EXPECT_GE(net->vd[v].x, 0);
    EXPECT_LE(net->vd[v].x, 1);
  }
  EXPECT_NE(Log().find("E 1 KAMADA\r\n"), std::string::npos);
  // Bitmap export.
  const std::string file = (dir / "net.bmp").string();
  p.AnswerFile(file);
  ASSERT_TRUE(window->RunItem("Bitmap1"));
  EXPECT_TRUE(fs::exists(file));
  EXPECT_NE(Log().find("E 1 BITMAP 0 0 0 0 0 \"" + file + "\"\r\n"), std::string::npos);
}

TEST_F(DrawWindowTest, LargeNetworkPaintsAndLeavesOutWhatLiesOutside) {
  st.options.MaxDrawVertices = 100000;
  const int n = 20000;
  net1* net = st.NewEmptyNetwork(n, 0);
  Random rnd;
  rnd.Seed(7);
  for (int v = 1; v <= n; ++v) net->vd[v].x = rnd.Uniform(), net->vd[v].y = rnd.Uniform();
  for (int k = 0; k < 100000; ++k)
    AddLine(*net, 1 + rnd.Below(n), 1 + rnd.Below(n), 1, 1, 1.0, false, {}, 0);
  // How fast this is belongs to the paint benchmark; here: it paints.
  window->Session().DrawNetwork(0, true);
  // In parts, so that the list of a huge network is never held whole; the
  // picture is the whole list's.
  EXPECT_LT(window->Session().list.items.size(), kDisplayListPartItems);
  DisplayList whole;
  BuildDisplayList(st, window->Session().o, window->Session().ds, 0, window->ClientWidth(),
                   window->ClientHeight(), window->PixelsPerInch(), whole);
  ASSERT_GT(whole.items.size(), 2 * kDisplayListPartItems);
  QImage picture;
  PaintDisplayList(whole, picture);
  EXPECT_EQ(picture, window->Picture());
  window->Session().BitmapMode = true;
  window->Session().DrawNetwork(0, false);
  // Zoomed in, most of the picture lies outside: left out, not painted.
  window->Session().ds.area = {0.4, 0.4, 0.5, 0.5};
  window->Session().DrawNetwork(0, false);
  EXPECT_GT(window->Session().list.culled, 50000u);
}

}  // namespace
}  // namespace vexal
