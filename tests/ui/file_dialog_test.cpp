// The program's file dialogs as a user types into them: a project or object
// file named without its extension is found.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "common/test_folder.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "files/project.h"
#include "objects/partitions.h"
#include "platform/ui/qt_platform.h"

namespace vexal {
namespace {

// Real file dialogs; messages are recorded instead of shown.
class DialogPlatform : public QtPlatform {
 public:
  DialogPlatform() { SetHeadless(false); }
  std::vector<std::string> shown;
  Button Message(const MessageRequest& r) override {
    shown.push_back(r.text);
    return r.buttons.empty() ? Button::Ok : r.buttons.back();
  }
};

// Types `name` into the next file dialog and presses its default button;
// a dialog that refuses the name is cancelled after a while.
void TypeIntoNextFileDialog(const QString& name, bool& refused) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  auto typedInto = std::make_shared<QPointer<QFileDialog>>();
  QObject::connect(timer, &QTimer::timeout, [timer, name, tries, typedInto, &refused] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!typedInto->isNull() || *tries < 0) {
      // Typed and accepted: a dialog still open is the one that refused the
      // name; any other (the next test's) is none of this timer's business.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        refused = true;
        box->reject();
        return;
      }
      if (dialog != nullptr && dialog == typedInto->data()) {
        dialog->reject();
        refused = true;
      }
      timer->deleteLater();
      return;
    }
    if (dialog == nullptr) {
      if (++*tries > 200) timer->deleteLater();
      return;
    }
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    *typedInto = dialog;
    *tries = -1;
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  });
  timer->start(50);
}

TEST(FileDialogs, NamesWithoutExtensionAreFound) {
  if (QApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "file_dialog_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  test::TempFolder folder;
  DialogPlatform platform;
  State st{platform};
  st.WorkingDirectory = folder.path().string();
  ASSERT_TRUE(CreateSessionLogFile(st, folder.path().string()));
  st.Net_Dir = folder.path().string();
  test::WriteFile(folder / "myproj.vxp", "*Partition p\r\n*Vertices 2\r\n1\r\n2\r\n\r\n");
  test::WriteFile(folder / "mine.clu", "*Vertices 3\r\n1\r\n2\r\n3\r\n");

  bool refused = false;
  TypeIntoNextFileDialog("myproj", refused);
  EXPECT_TRUE(OpenProjectDialog(st)) << ::testing::PrintToString(platform.shown);
  EXPECT_FALSE(refused);
  ASSERT_EQ(st.Partitions.size(), 1u);

  TypeIntoNextFileDialog("mine", refused);
  EXPECT_TRUE(OpenPartitionDialog(st)) << ::testing::PrintToString(platform.shown);
  EXPECT_FALSE(refused);
  ASSERT_EQ(st.Partitions.size(), 2u);
  EXPECT_EQ(st.Partitions.back()->dimen, 3);
}

}  // namespace
}  // namespace vexal
