// The line editor window offscreen: a double-click on the Newline row adds a
// line (network and log line checked); a vertex dragged under Fix x keeps x.
#include "drawing/ui/lineeditorwindow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "core/ui/window_memory.h"
#include "app/drawwindow.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

// Every test gets a fresh instance: an empty folder with its own session log, and a network of
// four vertices whose single line joins 1 and 2. The row counts expected below follow from that
// one line.
class LineEditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QApplication::instance() == nullptr) {
      // QApplication keeps references to argc and argv, so both must outlive it; hence the
      // statics. The application is left alive for the other tests in the process.
      static int argc = 1;
      static char name[] = "lineeditor_window_test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
    }
    // The process id keeps test programs running at the same time out of each other's folder; a
    // leftover folder of the same name is cleared first.
    dir = fs::temp_directory_path() / ("vexal_lewin_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    st.WorkingDirectory = dir.string();
    ASSERT_TRUE(CreateSessionLogFile(st, dir.string()));
    net = st.NewEmptyNetwork(4, 0);
    net->vsebina = "1. four (4)";
    AddLine(*net, 1, 2, 1, 1, 1.0, false, {}, 0);
    // Vertices count from 1, so x runs 0.2, 0.4, 0.6, 0.8 on one horizontal row.
    for (int v = 1; v <= 4; ++v) net->vd[v].x = 0.2 * v, net->vd[v].y = 0.5;
  }
  void TearDown() override { fs::remove_all(dir); }
  // Returns the last non-empty log line without its carriage return, or an empty string if there
  // is none. Blank lines are passed over, so a trailing one doesn't hide the last entry.
  std::string LastLog() {
    std::ifstream in(st.log.FileName(), std::ios::binary);
    std::string l, last;
    while (std::getline(in, l)) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      if (!l.empty()) last = l;
    }
    return last;
  }

  fs::path dir;
  ScriptedPlatform p;
  // Built from a reference to p, so p must stay declared before it.
  State st{p};
  net1* net = nullptr;
};

TEST_F(LineEditorWindowTest, DoubleClickOnNewlineAddsALine) {
  LineEditorWindow w(st);
  w.Editor().Show(2, 0);
  QListWidget* list = w.List();
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(w.windowTitle().toStdString(), "Editing Network: 1. four (4). Vertex:2");
  // The answer has to be ready before the double-click, which QTest delivers synchronously.
  p.AnswerText("+3");
  const QRect r = list->visualItemRect(list->item(1));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  EXPECT_NE(FindLine(*net, 3, 2, true, false), NilLine);
  // Typing +3 while vertex 2 is open puts the typed vertex first: [3,2].
  EXPECT_EQ(LastLog(), "E 1 ADDA [3,2] (4)");
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(2)->text().toStdString(), "      Newline");
}

TEST_F(LineEditorWindowTest, DragUnderFixXAndClickOpensTheEditor) {
  DrawWindowSettings settings;
  DrawWindow draw(st, settings);
  draw.resize(400, 300);
  draw.Session().DrawNetwork(settings.MarkMode, true);
  LineEditorWindow editor(st);
  draw.Mouse().openLineEditor = [&](int v) { editor.Editor().Show(v, 0); };
  QWidget* canvas = draw.Canvas();
  // Mouse events take pixels, so the test maps world coordinates itself, using the canvas size the
  // window reports.
  const PixelTransform t{0, 0, 1, 1, draw.ClientWidth(), draw.ClientHeight()};
  const QPoint at(t.Px(net->vd[2].x), t.Py(net->vd[2].y));
  draw.RunItem("x2");
  ASSERT_TRUE(draw.Mouse().FixX);
  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, at);
  // In a move event the held button belongs in the buttons argument, while the button argument is
  // NoButton; the drag depends on the left button being held.
  QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(30, 40)), QPointF(at + QPoint(30, 40)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &move);
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, at + QPoint(30, 40));
  EXPECT_DOUBLE_EQ(net->vd[2].x, 0.4);
  // Expected y comes from the pixel released on, not from 0.5 plus an offset, because the starting
  // point was already rounded to whole pixels.
  EXPECT_NEAR(net->vd[2].y, t.WorldY(at.y() + 40), 1e-9);
  // A right click on vertex 1 opens its line editor.
  const QPoint one(t.Px(net->vd[1].x), t.Py(net->vd[1].y));
  QTest::mousePress(canvas, Qt::RightButton, Qt::NoModifier, one);
  QTest::mouseRelease(canvas, Qt::RightButton, Qt::NoModifier, one);
  EXPECT_EQ(editor.Editor().vertex, 1);
  EXPECT_EQ(editor.List()->count(), 2);
}

// A vertex of more lines than the memory has room for in the list, and a
// view longer than the window's text: the window shows the first rows (and
// the Newline row), says so, and saves every row and line.
TEST_F(LineEditorWindowTest, LongListsShowWhatFitsAndSaveEverything) {
  net1* star = st.NewEmptyNetwork(20001, 0);
  star->vsebina = "2. star (20001)";
  // Vertex 1 gets 20000 lines, which with the Newline row makes 20001 rows.
  for (int v = 2; v <= 20001; ++v) AddLine(*star, 1, v, 1, 1, 1.0, false, {}, 0);
  LineEditorWindow w(st);
  p.memory.availProcess = kWindowMemoryReserve + (std::uint64_t{1} << 20);
  w.Editor().Show(1, 0);
  QListWidget* list = w.List();
  const int rows = static_cast<int>(w.Editor().rows.size());
  ASSERT_EQ(rows, 20001);
  ASSERT_GT(list->count(), 1);
  ASSERT_LT(list->count(), rows);
  EXPECT_EQ(list->item(list->count() - 1)->text().toStdString(), "      Newline");
  EXPECT_EQ(w.Note()->text().toStdString(),
            "Not enough memory to list all 20001 rows here: lines " + std::to_string(list->count()) +
                " to 20000 are left out. File > Save As and Append to Report take every row.");
  list->setCurrentRow(list->count() - 1);
  // The last item stands for the last row, 20000, although its own list index is smaller.
  EXPECT_EQ(w.Editor().selected, rows - 1);
  ASSERT_TRUE(w.SaveContents((dir / "rows.rep").string()));
  std::ifstream rowsIn(dir / "rows.rep", std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(rowsIn)), std::istreambuf_iterator<char>());
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), rows);

  // With the largest possible value memory no longer limits anything, so the cut below comes from
  // kShownTextLines alone.
  p.memory.availProcess = ~std::uint64_t{0};
  std::vector<std::string> view;
  for (int i = 0; i < 150000; ++i) view.push_back("view line " + std::to_string(i));
  w.ShowText("Viewing", view);
  EXPECT_EQ(static_cast<std::size_t>(w.Memo()->blockCount()), kShownTextLines);
  EXPECT_EQ(w.Note()->text().toStdString(),
            "Lines " + std::to_string(kShownTextLines + 1) + " to 150000 of the listing are not shown in this "
            "window, which keeps only the first lines. File > Save As and Append to Report take every line.");
  ASSERT_TRUE(w.SaveContents((dir / "view.rep").string()));
  std::ifstream viewIn(dir / "view.rep", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(viewIn)), std::istreambuf_iterator<char>());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 150000);
  // Numbering starts at 0, so this is the last of the 150000 lines; the surrounding line ends make
  // the match a whole line.
  EXPECT_NE(text.find("\r\nview line 149999\r\n"), std::string::npos);
  // The list again, with room: every row and no note.
  w.Editor().Show(1, 0);
  EXPECT_EQ(list->count(), rows);
  EXPECT_TRUE(w.Note()->isHidden());
}

}  // namespace
}  // namespace vexal
