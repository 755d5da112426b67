// The windows of the program when a command runs short of memory under the
// cap of a control group's room: its dialogs and message boxes are shown
// outside the command's cap, so that the toolkit never fails inside them (a failure
// there leaves a lock of the toolkit taken, and the next dialog waits on it
// for ever). The whole program runs in a child process, which must end by
// itself: one that hangs is killed and the test fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/mainwindow.h"
#include "app/program.h"
#include "common/memory_group.h"
#include "common/toolkit_threads.h"
#include "core/state.h"
#include "core/ui/report_window.h"
#include "platform/ui/qt_platform.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

// Answers the modal dialogs as they come: a file dialog with the next name
// of `names` (an empty name cancels it), a message box with its default
// button, keeping its text.
class DialogAnswers {
 public:
  DialogAnswers() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start(20);
  }
  std::deque<QString> names;
  std::vector<std::string> messages;

 private:
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == answered_) return;  // no dialog, or one on its way out
    answered_ = modal;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages.push_back(box->text().toStdString());
      box->done(QMessageBox::Ok);
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      const QString name = names.empty() ? QString() : names.front();
      if (!names.empty()) names.pop_front();
      if (name.isEmpty()) {
        dialog->reject();
        return;
      }
      if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) edit->setText(name);
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    }
  }
  QTimer timer_;
  QPointer<QWidget> answered_;
};

// The program's platform, whose commands are capped to a given room where
// no control group can be made: the data limit alone then bounds them.
class CappedPlatform : public QtPlatform {
 public:
  MemoryCap CapMemoryGrowth() override {
    return room ? SystemCapDataGrowth(*room) : QtPlatform::CapMemoryGrowth();
  }
  std::optional<std::uint64_t> room;
};

// So little that a command may take next to nothing (the margin of the cap
// is more than 16 MB): under the cap the toolkit could not even start the
// file dialog's thread.
constexpr std::uint64_t kLittleRoom = std::uint64_t{20} << 20;

// The whole program with a network loaded; then the room left to commands
// is lowered to a little (setRoom(platform, true)), and File > Network >
// Read is cancelled, then refused for a network that does not fit (its
// warning answered OK); with the room given back (setRoom(platform, false))
// the program goes on and reads a network. The child's status says how far
// it came.
template <class SetRoom>
int ReadWithLittleRoom(const fs::path& dir, SetRoom&& setRoom) {
  static int argc = 1;
  static char name[] = "short_memory_windows_test";
  static char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  CappedPlatform platform;
  platform.SetHeadless(false);  // real dialogs, answered by DialogAnswers
  State st(platform);
  Program program(st, {}, dir.string());
  if (!program.Create()) return 10;
  MainWindow* main = program.Main();
  main->show();
  DialogAnswers answers;
  const QString small = QString::fromStdString((dir / "small.net").string());
  answers.names = {small};
  main->RunItem("Read1");
  if (st.Networks.size() != 1) return 11;
  if (!setRoom(platform, true)) return 12;
  answers.names = {QString()};
  main->RunItem("Read1");
  if (st.Networks.size() != 1 || !answers.names.empty()) return 13;
  answers.names = {QString::fromStdString((dir / "large.net").string())};
  main->RunItem("Read1");
  if (st.Networks.size() != 1 || answers.messages.empty() ||
      answers.messages.back().find("memory") == std::string::npos)
    return 14;
  if (!setRoom(platform, false)) return 12;
  answers.names = {small};
  main->RunItem("Read1");
  return st.Networks.size() == 2 ? 0 : 15;
}

class ShortMemoryWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VEXAL_ADDRESS_LIMITS_WORK)
      GTEST_SKIP() << "the address sanitizer's shadow memory counts as data: no data limit is set under it";
    dir = fs::temp_directory_path() / ("vexal_short_windows_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "small.net") << "*Vertices 3\n*Arcs\n1 2\n2 3\n";
    // Its vertices alone take far more than the room left.
    std::ofstream(dir / "large.net") << "*Vertices 3000000\n*Arcs\n1 2\n";
    test::EndToolkitThreads();
  }
  void TearDown() override { fs::remove_all(dir); }
  static void Check(const test::ChildEnd& end) {
    ASSERT_FALSE(end.hung) << "the program waited for ever on a dialog";
    ASSERT_TRUE(end.exited) << "ended by " << end.Text();
    EXPECT_EQ(end.status, 0) << "10 no start, 11 the first network not read, 12 the room not set, "
                                "13 the cancelled dialog read something, 14 no memory message for the "
                                "large network, 15 no network read after it";
  }
  fs::path dir;
};

// The room of a real group lowered to a little.
TEST_F(ShortMemoryWindows, ReadInAGroupOfLittleRoom) {
  test::MemoryGroup group(std::uint64_t{1} << 30);
  VEXAL_SKIP_WITHOUT_MEMORY_GROUP(group);
  Check(group.Run(
      [&] {
        return ReadWithLittleRoom(dir, [&](CappedPlatform&, bool little) {
          return group.SetLimit(little ? group.Usage() + kLittleRoom : std::uint64_t{1} << 30);
        });
      },
      120));
}

// Where no group limits them, commands capped to no room at all: the data
// limit alone bounds them.
TEST_F(ShortMemoryWindows, ReadUnderACapOfNoRoom) {
  Check(test::RunInChild([] { return 0; },
                         [&] {
                           return ReadWithLittleRoom(dir, [](CappedPlatform& platform, bool little) {
                             platform.room = little ? std::optional<std::uint64_t>(0) : std::nullopt;
                             return true;
                           });
                         },
                         120));
}

// The program's windows painted where no thread can be started any more: a
// command has taken the data limit up to less than a thread's stack. Qt
// splits large fills (the scroll bars' gradients, say) into tasks of its
// thread pool and waits for them; a pool whose threads had ended (after half
// a minute without work, or never started) must start one for them, fails,
// and the painting would wait for ever. The child's status says how far it
// came.
int PaintWhereNoThreadStarts(const fs::path& dir) {
  static int argc = 1;
  static char name[] = "short_memory_windows_test";
  static char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  // Idle threads of the pool end at once, as they do after half a minute.
  QThreadPool::globalInstance()->setExpiryTimeout(0);
  QtPlatform platform;
  State st(platform);
  Program program(st, {}, dir.string());
  if (!program.Create()) return 10;
  // A long report: its window has a scroll bar as tall as the window.
  for (int i = 0; i < 2000; ++i) st.report.Append("line " + std::to_string(i));
  program.Report()->ShowPendingLines();
  QImage canvas(1280, 800, QImage::Format_ARGB32_Premultiplied);
  for (QWidget* w : program.Windows()) w->resize(canvas.size());
  auto paint = [&] {
    canvas.fill(Qt::black);
    for (QWidget* w : program.Windows()) w->render(&canvas);
    return canvas.pixel(640, 400) != qRgb(0, 0, 0);
  };
  rlimit before{};
  getrlimit(RLIMIT_DATA, &before);
  rlimit little = before;
  little.rlim_cur = test::StatusBytes("VmData:") + (std::uint64_t{4} << 20);
  if (setrlimit(RLIMIT_DATA, &little) != 0) return 11;
  if (!paint()) return 12;
  if (setrlimit(RLIMIT_DATA, &before) != 0) return 13;
  return paint() ? 0 : 14;
}

TEST_F(ShortMemoryWindows, WindowsPaintWhereNoThreadCanStart) {
  const test::ChildEnd end = test::RunInChild([] { return 0; }, [&] { return PaintWhereNoThreadStarts(dir); }, 60);
  ASSERT_FALSE(end.hung) << "the painting waited for ever on the toolkit's threads";
  ASSERT_TRUE(end.exited) << "ended by " << end.Text();
  EXPECT_EQ(end.status, 0) << "10 no start, 11 the limit not set, 12 nothing painted, 13 the limit not "
                              "given back, 14 nothing painted after";
}

}  // namespace
}  // namespace vexal
