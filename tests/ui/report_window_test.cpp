#include "core/ui/report_window.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/mman.h>

#include <QAction>
#include <QKeyEvent>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "core/bracket.h"
#include "common/memory_limit.h"
#include "common/test_folder.h"
#include "common/toolkit_threads.h"
#include "core/reportfile.h"
#include "core/state.h"
#include "core/ui/window_memory.h"
#include "platform/ui/qt_platform.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

// The real platform with scripted answers for the modal parts, so that the
// busy state, ShowReport and the event pump are the program's own.
class TestQtPlatform : public QtPlatform {
 public:
  std::deque<Button> buttons;
  std::deque<std::string> saveNames;
  std::vector<std::string> shown;
  std::vector<FileRequest> saveRequests;
  bool terminated = false;
  // The memory room the window sees; the system's while unset.
  std::optional<std::uint64_t> room;

  Button Message(const MessageRequest& r) override {
    shown.push_back(r.text);
    if (buttons.empty()) return r.buttons.front();
    const Button b = buttons.front();
    buttons.pop_front();
    return b;
  }
  std::optional<FileAnswer> SaveFile(const FileRequest& r) override {
    saveRequests.push_back(r);
    if (saveNames.empty()) return std::nullopt;
    FileAnswer a{{saveNames.front()}, 1};
    saveNames.pop_front();
    return a;
  }
  void Terminate() override { terminated = true; }
  int beeps = 0;
  void Beep() override { ++beeps; }
  MemoryStatus QueryMemory() override {
    if (!room) return QtPlatform::QueryMemory();
    MemoryStatus m;
    m.availProcess = *room;
    return m;
  }
};

class ReportWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "report_window_test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);  // lives until the test program ends
    }
  }
  void SetUp() override {
    st.WorkingDirectory = dir.string();
    st.log.Assign((dir / "log1.log").string());
  }

  // The editor's text as lines, as the model keeps them.
  static std::vector<std::string> EditorLines(const ReportWindow& w) {
    std::vector<std::string> lines;
    const QTextDocument* doc = w.Editor()->document();
    if (doc->isEmpty()) return lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
      lines.push_back(b.text().toStdString());
    return lines;
  }

  test::TempFolder folder;
  fs::path dir = folder.path();
  TestQtPlatform platform;
  State st{platform};
};

TEST_F(ReportWindowTest, CommandLinesAppearInTheWindow) {
  ReportWindow w(st);
  EXPECT_EQ(w.objectName(), "Form4");
  EXPECT_FALSE(w.isVisible());
  BeginCommand(st, "Strong Components");
  EXPECT_TRUE(w.isVisible());
  ReportLine(st, "Number of components: 3");
  ReportLine(st, "two\nlines");
  w.ShowPendingLines();
  EXPECT_EQ(EditorLines(w), st.report.Lines());
  EXPECT_EQ(EditorLines(w)[0], "");  // the block starts with an empty line
  EXPECT_EQ(EditorLines(w)[2], "Strong Components");

  // The time line replaces " Working..." when nothing followed it.
  BeginCommand(st, "Second");
  w.ShowPendingLines();
  EndCommand(st);
  QCoreApplication::processEvents();
  EXPECT_EQ(EditorLines(w), st.report.Lines());
  EXPECT_EQ(EditorLines(w).back().rfind(" Time spent:  ", 0), 0u);
  EXPECT_EQ(w.Editor()->document()->toPlainText().count(" Working..."), 1);
}

// A report of more lines than the window keeps: the window shows the last
// ones and says where the others are; the report and its file keep them all.
TEST_F(ReportWindowTest, ALongReportShowsItsLastLinesAndSavesEveryLine) {
  ASSERT_TRUE(CreateReportFile(st, dir.string()));
  ReportWindow w(st);
  const std::size_t bound = kShownTextLines;
  const std::size_t total = 3 * bound;
  for (std::size_t i = 0; i < total; ++i) st.report.Append("line " + std::to_string(i));
  QCoreApplication::processEvents();
  QTextDocument* doc = w.Editor()->document();
  EXPECT_EQ(static_cast<std::size_t>(doc->blockCount()), bound);
  EXPECT_EQ(doc->firstBlock().text().toStdString(), "line " + std::to_string(total - bound));
  EXPECT_EQ(doc->lastBlock().text().toStdString(), "line " + std::to_string(total - 1));
  EXPECT_FALSE(w.Note()->isHidden());
  EXPECT_EQ(w.Note()->text().toStdString(),
            "Lines 1 to " + std::to_string(total - bound) +
                " of the report are not shown in this window, which keeps only the last lines. "
                "The report keeps every line: File > Save writes them all to " + st.ReportFileName + ".");

  // One more line is added, not the whole text laid out anew.
  st.report.Append("one more");
  w.ShowPendingLines();
  EXPECT_EQ(static_cast<std::size_t>(doc->blockCount()), bound + 1);
  // Lines arriving in small steps: the window drops its first lines now and
  // then and never holds much more than its bound.
  std::size_t most = 0;
  for (int i = 0; i < 40000; ++i) {
    st.report.Append("more " + std::to_string(i));
    if (i % 500 == 0) {
      w.ShowPendingLines();
      most = std::max(most, static_cast<std::size_t>(doc->blockCount()));
    }
  }
  w.ShowPendingLines();
  EXPECT_LE(most, bound + bound / 4 + 500);
  EXPECT_LE(static_cast<std::size_t>(doc->blockCount()), bound + bound / 4);
  const std::vector<std::string>& lines = st.report.Lines();
  EXPECT_EQ(w.ShownLinesEnd(), lines.size());
  EXPECT_EQ(EditorLines(w), std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(w.FirstShownLine()), lines.end()));

  // Typing at the top of the window edits the first line it shows.
  const std::string top = lines[w.FirstShownLine()];
  QTextCursor(doc).insertText("typed ");
  EXPECT_EQ(lines[w.FirstShownLine()], "typed " + top);
  ASSERT_TRUE(w.Save());
  const std::string saved = ReadFile(dir / "rep1.rep");
  EXPECT_EQ(static_cast<std::size_t>(std::count(saved.begin(), saved.end(), '\n')), lines.size());
  EXPECT_EQ(saved.rfind("\xEF\xBB\xBFline 0\r\nline 1\r\n", 0), 0u);
  EXPECT_NE(saved.find("\r\ntyped " + top + "\r\n"), std::string::npos);

  w.EmptyReport();
  EXPECT_TRUE(w.Note()->isHidden());
  EXPECT_EQ(w.FirstShownLine(), 0u);
}

// Short of memory the window shows what fits, says what waits, and shows the
// rest once there is room again; nothing of the report is lost.
TEST_F(ReportWindowTest, LinesWaitForMemoryAndAreShownOnceThereIsRoom) {
  ASSERT_TRUE(CreateReportFile(st, dir.string()));
  ReportWindow w(st);
  BeginCommand(st, "Large command");
  w.ShowPendingLines();
  const std::size_t before = st.report.size();
  const std::string where = " of the report in this window. The report keeps every line: "
                            "File > Save writes them all to " + st.ReportFileName + ".";

  platform.room = kWindowMemoryReserve;  // nothing left for the window's text
  for (int i = 1; i <= 9; ++i) ReportLine(st, "result " + std::to_string(i));
  w.ShowPendingLines();
  EXPECT_EQ(w.ShownLinesEnd(), before);
  EXPECT_EQ(EditorLines(w), std::vector<std::string>(st.report.Lines().begin(),
                                                     st.report.Lines().begin() + static_cast<std::ptrdiff_t>(before)));
  EXPECT_EQ(w.Note()->text().toStdString(), "Not enough memory to show lines " + std::to_string(before + 1) +
                                                " to " + std::to_string(before + 9) + where);

  // Room for some: the first of the waiting lines, in their order.
  platform.room = kWindowMemoryReserve + (std::uint64_t{1} << 20);
  for (int i = 10; i <= 20000; ++i) ReportLine(st, "result " + std::to_string(i));
  w.ShowPendingLines();
  const std::size_t shown = w.ShownLinesEnd();
  EXPECT_GT(shown, before + 9);
  EXPECT_LT(shown, st.report.size());
  const std::vector<std::string> editor = EditorLines(w);
  EXPECT_EQ(editor, std::vector<std::string>(st.report.Lines().begin(),
                                             st.report.Lines().begin() + static_cast<std::ptrdiff_t>(shown)));
  EXPECT_EQ(w.Note()->text().toStdString(), "Not enough memory to show lines " + std::to_string(shown + 1) +
                                                " to " + std::to_string(st.report.size()) + where);

  // The command ends and gives its memory back: the rest follows by itself.
  platform.room.reset();
  EndCommand(st);
  QCoreApplication::processEvents();
  EXPECT_EQ(EditorLines(w), st.report.Lines());
  EXPECT_TRUE(w.Note()->isHidden());
  ASSERT_TRUE(w.Save());
  const std::string saved = ReadFile(dir / "rep1.rep");
  EXPECT_EQ(static_cast<std::size_t>(std::count(saved.begin(), saved.end(), '\n')), st.report.size());
}

// A typed line break that would make the report's list of lines move into a
// larger one the memory has no room for: the report stays as it was, the
// window says so with a beep and shows the report again.
TEST_F(ReportWindowTest, AnEditWithoutRoomLeavesTheReportAsItWas) {
  ReportWindow w(st);
  for (int i = 0; i < 1100000; ++i) st.report.Append("line " + std::to_string(i));
  w.ShowPendingLines();
  const std::vector<std::string> before = st.report.Lines();
  platform.room = kWindowMemoryReserve;
  QTextCursor end(w.Editor()->document());
  end.movePosition(QTextCursor::End);
  end.insertText("\nmore");
  EXPECT_EQ(platform.beeps, 1);
  EXPECT_EQ(st.report.Lines(), before);
  platform.room.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(EditorLines(w), std::vector<std::string>(before.begin() + static_cast<std::ptrdiff_t>(w.FirstShownLine()),
                                                     before.end()));
  // With room again the same edit is kept.
  QTextCursor again(w.Editor()->document());
  again.movePosition(QTextCursor::End);
  again.insertText("\nmore");
  EXPECT_EQ(st.report.size(), before.size() + 1);
  EXPECT_EQ(st.report.Last(), "more");
}

// The real window under a data limit that the rest of the program has all
// but used up (a command's arrays): it takes none of the last memory, so
// the toolkit never fails inside, nor waits on threads it cannot start; the
// lines wait, the report file gets them all, and they are shown once the
// memory is given back. A child that hangs is killed.
TEST_F(ReportWindowTest, UnderADataLimitTheWindowLeavesTheLastMemoryAlone) {
  VEXAL_SKIP_WITHOUT_ADDRESS_LIMITS();
  if (QGuiApplication::platformName() != "offscreen")
    GTEST_SKIP() << "a forked child shares its parent's connection to the display, without the thread that reads it";
  ASSERT_TRUE(CreateReportFile(st, dir.string()));
  constexpr std::uint64_t kExtra = std::uint64_t{512} << 20;
  test::EndToolkitThreads();
  const test::ChildEnd end = test::RunLimited(RLIMIT_DATA, kExtra, [this] {
    // As the program does when its windows are made.
    QtPlatform::KeepToolkitThreads();
    ReportWindow w(st);
    BeginCommand(st, "Signed partitioning");
    QCoreApplication::processEvents();
    const std::size_t before = st.report.size();
    for (int i = 0; i < 300000; ++i)
      st.report.Append("          1.00 :" + std::to_string(i) + "." + std::to_string(i + 1));
    // A command's arrays take all the memory there is, but for a few pages;
    // what the allocator holds free goes back to the system first.
    malloc_trim(0);
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::vector<void*> hog;
    for (;;) {
      void* p = mmap(nullptr, kPiece, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) break;
      hog.push_back(p);
    }
    for (int i = 0; i < 4 && !hog.empty(); ++i) {
      munmap(hog.back(), kPiece);
      hog.pop_back();
    }
    if (hog.empty()) return 10;
    // The command goes on reporting: the event pump must survive it.
    for (int i = 0; i < 20; ++i) {
      QCoreApplication::processEvents();
      w.ShowPendingLines();
    }
    if (w.ShownLinesEnd() != before) return 11;
    if (w.Note()->isHidden() || !w.Note()->text().contains("Not enough memory to show")) return 12;
    for (void* p : hog) munmap(p, kPiece);
    hog.clear();
    EndCommand(st);
    QCoreApplication::processEvents();
    if (w.ShownLinesEnd() != st.report.size()) return 13;
    if (w.Note()->text().contains("Not enough memory")) return 14;
    if (!SaveReportFile(st)) return 15;
    const std::string saved = ReadFile(dir / "rep1.rep");
    if (static_cast<std::size_t>(std::count(saved.begin(), saved.end(), '\n')) != st.report.size()) return 16;
    return 0;
  }, 60);
  ASSERT_FALSE(end.hung) << "the window waited for ever";
  ASSERT_TRUE(end.exited) << end.Text();
  EXPECT_EQ(end.status, 0) << "10 no memory to take, 11 lines shown when short, 12 no note, "
                              "13 lines not shown after, 14 note stays, 15 not saved, 16 file not whole";
}

TEST_F(ReportWindowTest, BusyStateSwitchesMenuAndHashKeyLeavesIt) {
  ReportWindow w(st);
  QWidget mainWindow;
  platform.RegisterWindow(&mainWindow, false);
  EXPECT_TRUE(w.FileMenu()->menuAction()->isVisible());
  EXPECT_FALSE(w.StopAndExitAction()->isVisible());
  EXPECT_FALSE(w.WorkMenu()->menuAction()->isVisible());

  BeginCommand(st, "Failing command");
  EXPECT_FALSE(mainWindow.isEnabled());
  EXPECT_TRUE(w.isEnabled());
  EXPECT_FALSE(w.FileMenu()->menuAction()->isVisible());
  EXPECT_TRUE(w.StopAndExitAction()->isVisible());
  // A long search counts its repetitions in the Work item, hidden after it.
  st.report.SetWork("                  10");
  EXPECT_TRUE(w.WorkMenu()->menuAction()->isVisible());
  EXPECT_EQ(w.WorkMenu()->title(), "                  10");
  st.report.SetWork("");
  EXPECT_FALSE(w.WorkMenu()->menuAction()->isVisible());

  // The command failed without closing its block: "#" leaves the busy state.
  w.ShowPendingLines();
  QTest::keyClick(w.Editor(), '#');
  EXPECT_TRUE(mainWindow.isEnabled());
  EXPECT_TRUE(w.FileMenu()->menuAction()->isVisible());
  EXPECT_FALSE(w.StopAndExitAction()->isVisible());
  EXPECT_TRUE(w.Editor()->toPlainText().contains('#'));  // typed as well
  EXPECT_EQ(EditorLines(w), st.report.Lines());
}

TEST_F(ReportWindowTest, StopAndExitAsksFirst) {
  ReportWindow w(st);
  platform.buttons = {Button::No, Button::Yes};
  w.StopAndExitAction()->trigger();
  EXPECT_FALSE(platform.terminated);
  w.StopAndExitAction()->trigger();
  EXPECT_TRUE(platform.terminated);
  EXPECT_EQ(platform.shown, std::vector<std::string>(
                                2, "Stop execution and exit Vexal immediately?"));
}

TEST_F(ReportWindowTest, SaveWritesTheReportWithWhatTheUserTyped) {
  ASSERT_TRUE(CreateReportFile(st, dir.string()));
  ReportWindow w(st);
  ReportLine(st, "result");
  w.ShowPendingLines();
  w.Editor()->moveCursor(QTextCursor::End);
  QTest::keyClicks(w.Editor(), " note");
  QTest::keyClick(w.Editor(), Qt::Key_Return);
  QTest::keyClicks(w.Editor(), "my ");
  QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xC4\x8D"));
  QApplication::sendEvent(w.Editor(), &accented);
  QTest::keyClicks(w.Editor(), " line");

  QAction* save = w.FileMenu()->actions().at(0);
  ASSERT_EQ(save->text(), "&Save");
  save->trigger();
  EXPECT_EQ(ReadFile(dir / "rep1.rep"), "\xEF\xBB\xBFresult note\r\nmy \xC4\x8D line\r\n");

  platform.saveNames = {(dir / "copy.rep").string()};
  ASSERT_TRUE(w.SaveAs());
  ASSERT_EQ(platform.saveRequests.size(), 1u);
  EXPECT_EQ(platform.saveRequests[0].defaultExt, "rep");
  EXPECT_EQ(ReadFile(dir / "copy.rep"), ReadFile(dir / "rep1.rep"));
  EXPECT_FALSE(w.SaveAs());  // cancelled
  EXPECT_TRUE(platform.shown.empty());
}

TEST_F(ReportWindowTest, EmptyReportClearsAndLogs) {
  ReportWindow w(st);
  ReportLine(st, "something");
  w.ShowPendingLines();
  w.EmptyReport();
  EXPECT_TRUE(st.report.empty());
  EXPECT_TRUE(w.Editor()->document()->isEmpty());
  EXPECT_EQ(ReadFile(dir / "log1.log"), "EMPTYREPORT\r\n");
  ReportLine(st, "");  // an empty first line is a line of its own
  ReportLine(st, "after");
  w.ShowPendingLines();
  EXPECT_EQ(EditorLines(w), (std::vector<std::string>{"", "after"}));
}

// Edits anywhere in the text, mixed with report lines arriving, keep the
// model equal to what the window shows: in a short report, and in a long one
// whose first lines the window does not show (and the edits never touch).
TEST_F(ReportWindowTest, EditsKeepModelAndWindowEqual) {
  for (const std::size_t longer : {std::size_t{0}, kShownTextLines + 7}) {
    SCOPED_TRACE(longer);
    st.report.Clear();
    for (std::size_t i = 0; i < longer; ++i) st.report.Append("long " + std::to_string(i));
    ReportWindow w(st);
    const std::size_t hidden = w.FirstShownLine();
    EXPECT_EQ(hidden, longer > 0 ? longer - kShownTextLines : 0);
    auto shownLines = [&] {
      const std::vector<std::string>& lines = st.report.Lines();
      return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(w.FirstShownLine()), lines.end());
    };
    std::mt19937 rng(7);
    QTextDocument* doc = w.Editor()->document();
    const QStringList inserts = {"x", "\n", "ab\ncd", "", "\n\n", "\xC5\xBE"};
    const int rounds = longer > 0 ? 20 : 400;
    for (int round = 0; round < rounds; ++round) {
      const int what = static_cast<int>(rng() % 4);
      if (what == 0) {
        st.report.Append("r" + std::to_string(round));
        if (rng() % 2 == 0) w.ShowPendingLines();
        continue;
      }
      if (what == 1 && !st.report.empty() && rng() % 3 == 0) {
        st.report.ReplaceLast("replaced " + std::to_string(round));
        continue;
      }
      w.ShowPendingLines();
      const int size = doc->characterCount() - 1;
      const int at = size > 0 ? static_cast<int>(rng() % (size + 1)) : 0;
      const int len = size > at ? static_cast<int>(rng() % (std::min(size - at, 6) + 1)) : 0;
      QTextCursor c(doc);
      c.setPosition(at);
      c.setPosition(at + len, QTextCursor::KeepAnchor);
      c.insertText(inserts[static_cast<int>(rng() % inserts.size())]);
      w.ShowPendingLines();
      ASSERT_EQ(EditorLines(w), shownLines()) << "round " << round;
    }
    EXPECT_EQ(w.FirstShownLine(), hidden);
    for (std::size_t i = 0; i < hidden; ++i) ASSERT_EQ(st.report.Lines()[i], "long " + std::to_string(i));
    // Everything shown deleted: what the window did not show stays.
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    all.removeSelectedText();
    EXPECT_EQ(st.report.size(), hidden);
  }
}

TEST_F(ReportWindowTest, GeometryComesFromTheSettingsFile) {
  std::ofstream(dir / "vexal.ini") << "Form4.Left 30\r\nForm4.Top 40\r\nForm4.Width 500\r\n"
                                      "Form4.Height 300\r\n";
  ReportWindow w(st);
  EXPECT_EQ(w.pos(), QPoint(30, 40));
  EXPECT_EQ(w.size(), QSize(500, 300));
}

TEST_F(ReportWindowTest, FontFallsBackToAMonospacedFamily) {
  st.options.FontMonospacedName = "No Such Font Family";
  st.options.FontSize = 10;
  ReportWindow w(st);
  EXPECT_NE(w.Editor()->font().family(), "No Such Font Family");
  EXPECT_EQ(w.Editor()->font().pointSize(), 10);
  EXPECT_EQ(w.Editor()->palette().color(QPalette::Base), QColor(255, 255, 225));
  EXPECT_EQ(w.Editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST(QtPlatformHelpers, FiltersFoldersAndExtensions) {
  EXPECT_EQ(QtPlatform::QtFilters("Vexal networks (*.net)|*.net|All files (*.*)|*.*"),
            (QStringList{"Vexal networks (*.net)", "All files (*)"}));
  EXPECT_EQ(QtPlatform::QtFilters("Networks (*.net;*.mat)|*.net;*.mat"),
            QStringList{"Networks (*.net *.mat)"});
  EXPECT_EQ(QtPlatform::QtFilters("Reports|*.rep"), QStringList{"Reports (*.rep)"});
  EXPECT_TRUE(QtPlatform::QtFilters("").isEmpty());

  for (const char* start : {"", "c:\\", "C:\\Program Files\\x", "/no/such/folder"})
    EXPECT_EQ(QtPlatform::StartFolder(start), QDir::homePath()) << start;
  EXPECT_EQ(QtPlatform::StartFolder("/tmp"), "/tmp");

  EXPECT_EQ(QtPlatform::WithDefaultExtension("/a/b/report", "rep"), "/a/b/report.rep");
  EXPECT_EQ(QtPlatform::WithDefaultExtension("/a/b.c/report.txt", "rep"), "/a/b.c/report.txt");
  EXPECT_EQ(QtPlatform::WithDefaultExtension("/a/b.c/report", "rep"), "/a/b.c/report.rep");
  EXPECT_EQ(QtPlatform::WithDefaultExtension("/a/report", ""), "/a/report");
}

// Without room for the windows' events the pump leaves them waiting; they
// are handled at the first pump with room.
TEST_F(ReportWindowTest, EventsWaitForRoomInThePump) {
  bool room = false;
  platform.SetEventRoomCheck([&room] { return room; });
  int handled = 0;
  QObject target;
  QMetaObject::invokeMethod(&target, [&handled] { ++handled; }, Qt::QueuedConnection);
  platform.ProcessEvents();
  EXPECT_EQ(handled, 0);
  room = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the pump runs every few milliseconds
  platform.ProcessEvents();
  EXPECT_EQ(handled, 1);
}

TEST(QtPlatformHelpers, OnlyRealProgramsAreStarted) {
  const test::TempFolder folder;
  const fs::path& dir = folder.path();
  std::ofstream(dir / "script.sh") << "#!/bin/sh\nexit 0\n";
  std::ofstream(dir / "data.net") << "*Vertices 3\n";
  for (const char* f : {"script.sh", "data.net"})
    fs::permissions(dir / f, fs::perms::owner_all, fs::perm_options::add);
  EXPECT_TRUE(QtPlatform::IsProgramFile(QString::fromStdString((dir / "script.sh").string())));
  // A document with the executable bit (as on FAT mounts) is opened, not run.
  EXPECT_FALSE(QtPlatform::IsProgramFile(QString::fromStdString((dir / "data.net").string())));
  EXPECT_FALSE(QtPlatform::IsProgramFile(QString::fromStdString((dir / "none").string())));
  QtPlatform p;
  EXPECT_FALSE(p.ShellExecute((dir / "missing.txt").string(), "", ""));
  EXPECT_FALSE(p.ShellExecute("", "", ""));
}

}  // namespace
}  // namespace vexal
