// The program as the user meets it: the fifteen windows, the main window's
// menus, selectors and panels, start-up and closing, with Qt's offscreen
// platform and scripted answers for the modal dialogs.
#include "app/mainwindow.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QApplication>
#include <QMenuBar>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTimer>
#include <QAbstractScrollArea>
#include <QScreen>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <deque>
#include <functional>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/optionsdialog.h"
#include "app/program.h"
#include "blockmodel/ui/blockmodel_window.h"
#include "core/bracket.h"
#include "objects/clusters.h"
#include "core/dialogs.h"
#include "objects/partitions.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/store.h"
#include "core/ui/report_window.h"
#include "drawing/layouts.h"
#include "app/drawwindow.h"
#include "drawing/ui/lineeditorwindow.h"
#include "objects/ui/object_windows.h"
#include "platform/ui/qt_platform.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// The program's own platform, with the modal dialogs answered from queues.
// An unqueued question gets the most cautious answer (No, Cancel).
class TestQtPlatform : public QtPlatform {
 public:
  std::deque<Button> buttons;
  std::deque<std::uint32_t> colours;
  std::vector<MessageRequest> shown;
  std::vector<std::string> directoryStarts;
  std::set<std::string> protectedFolders;
  bool is64 = true;
  bool terminated = false;

  Button Message(const MessageRequest& r) override {
    shown.push_back(r);
    if (r.buttons.size() <= 1) return r.buttons.empty() ? Button::Ok : r.buttons.front();
    if (buttons.empty()) return r.buttons.back();
    const Button b = buttons.front();
    buttons.pop_front();
    return b;
  }
  std::deque<std::string> texts;  // answers of the input queries
  std::optional<std::string> InputQuery(const InputRequest&) override {
    if (texts.empty()) return std::nullopt;
    std::string t = texts.front();
    texts.pop_front();
    return t;
  }
  std::deque<std::string> opens;  // answers of the open dialogs
  std::optional<FileAnswer> OpenFile(const FileRequest&) override {
    if (opens.empty()) return std::nullopt;
    FileAnswer a;
    a.files = {opens.front()};
    opens.pop_front();
    return a;
  }
  std::deque<std::string> saveAs;  // answers of the save dialogs
  std::optional<FileAnswer> SaveFile(const FileRequest&) override {
    if (saveAs.empty()) return std::nullopt;
    FileAnswer a;
    a.files = {saveAs.front()};
    saveAs.pop_front();
    return a;
  }
  std::optional<std::string> SelectDirectory(const std::string&, const std::string& start) override {
    directoryStarts.push_back(start);
    return std::nullopt;
  }
  std::optional<std::uint32_t> ChooseColour(std::uint32_t) override {
    if (colours.empty()) return std::nullopt;
    const std::uint32_t c = colours.front();
    colours.pop_front();
    return c;
  }
  std::optional<FontSpec> ChooseFont(const FontSpec&) override { return std::nullopt; }
  bool Is64Bit() override { return is64; }
  bool IsFolderWritable(const std::string& folder) override {
    return protectedFolders.count(folder) == 0 && QtPlatform::IsFolderWritable(folder);
  }
  void Terminate() override { terminated = true; }

  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const MessageRequest& r : shown) t.push_back(r.text);
    return t;
  }
  bool Shown(const std::string& text) const {
    for (const MessageRequest& r : shown)
      if (r.text == text) return true;
    return false;
  }
};

class ProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "mainwindow_test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);  // lives until the test program ends
    }
  }
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vexal-main-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = fs::path(pattern);
    oldCwd = fs::current_path();
  }
  void TearDown() override {
    program.reset();
    st.reset();
    fs::current_path(oldCwd);
    fs::remove_all(dir);
  }

  // A fresh run in `dir` with the given command line.
  bool Start(std::vector<std::string> args = {}) {
    program.reset();
    st.reset();
    platform = std::make_unique<TestQtPlatform>();
    platform->is64 = is64;
    platform->protectedFolders = protectedFolders;
    st = std::make_unique<State>(*platform);
    st->VertexDataKept = vertexDataKept;
    program = std::make_unique<Program>(*st, std::move(args), dir.string());
    if (!program->Create()) return false;
    main = program->Main();
    return true;
  }
  void Show() {
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    QApplication::processEvents();  // runs the first-show steps
  }
  net1* AddNetwork(const std::string& title) {
    net1* n = st->NewEmptyNetwork(3, 0);
    n->vsebina = title;
    return n;
  }

  // The program waits for the user for a moment: the windows catch up.
  static void Idle() {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }

  fs::path dir, oldCwd;
  bool is64 = true;
  bool vertexDataKept = true;
  std::set<std::string> protectedFolders;
  std::unique_ptr<TestQtPlatform> platform;
  std::unique_ptr<State> st;
  std::unique_ptr<Program> program;
  MainWindow* main = nullptr;
};

TEST_F(ProgramTest, StartCreatesTheFifteenWindowsLogAndReportInTheWorkingDirectory) {
  ASSERT_TRUE(Start());
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"Form1", "Vexal"},
      {"Form2", "Zara Varuvavi - Networks"},
      {"Form3", "Zara Varuvavi - Clusterings"},
      {"Form4", "Report"},
      {"Form5", "Permutations"},
      {"Form6", "Form6"},
      {"Form7", "Hierarchy"},
      {"Form8", "Draw"},
      {"Form9", "Options"},
      {"Form10", "EPS, SVG, X3D, and VRML Defaults"},
      {"Form11", "About Vexal"},
      {"Form12", "Vectors"},
      {"Form1m", "1-Mode BlockModeling"},
      {"Form2m", "2-Mode BlockModeling"},
      {"Form13", "Colors EPS/SVG "},
  };
  const auto& windows = program->Windows();
  ASSERT_EQ(windows.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(windows[i]->objectName().toStdString(), expected[i].first);
    EXPECT_EQ(windows[i]->windowTitle().toStdString(), expected[i].second);
  }
  EXPECT_EQ(st->WorkingDirectory, dir.string());
  EXPECT_EQ(ReadAll(dir / "log1.log"),
            "NETBEGIN 1\r\nCLUBEGIN 1\r\nPERBEGIN 1\r\nCLSBEGIN 1\r\nHIEBEGIN 1\r\n"
            "VECBEGIN 1\r\n\r\n");
  EXPECT_TRUE(fs::exists(dir / "rep1.rep"));
  EXPECT_EQ(st->Net_Dir, dir.string());
  EXPECT_FALSE(main->Action("Vastro1")->isVisible());
  EXPECT_FALSE(main->Action("EP11")->isVisible());
  EXPECT_TRUE(main->Action("Free1")->isChecked());
  EXPECT_EQ(main->Action("UsingPermutation1")->shortcut(), QKeySequence("F4"));
  EXPECT_TRUE(platform->shown.empty());
}

TEST_F(ProgramTest, CancellingTheChoiceOfAWorkingDirectoryEndsWithNothingWritten) {
  protectedFolders.insert(dir.string());
  EXPECT_FALSE(Start());
  EXPECT_TRUE(fs::is_empty(dir));
  ASSERT_EQ(platform->directoryStarts.size(), 1u);
  EXPECT_EQ(platform->directoryStarts[0], std::getenv("HOME") ? std::getenv("HOME") : "/");
}

// Every item of the menu bar exists with its caption and runs without harm:
// commands of later versions say that they are not available yet.
TEST_F(ProgramTest, EveryMenuItemExistsAndRunsWithoutHarm) {
  ASSERT_TRUE(Start());
  Show();
  std::size_t leaves = 0;
  ForEachMenuNode(MainMenuTree(), [&](const MenuNode& n, const std::string& path) {
    QAction* a = main->Action(n.name);
    ASSERT_NE(a, nullptr) << path;
    EXPECT_EQ(a->objectName().toStdString(), n.name);
    QString text = a->text();
    text.remove('&');
    QString caption = QString::fromStdString(n.caption);
    caption.remove('&');
    EXPECT_EQ(text, caption) << path;
    if (n.IsSubmenu() || n.name == "Exit1") return;
    ++leaves;
    platform->shown.clear();
    a->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(platform->IsBusy()) << path;
    if (!main->Model().commands.Has(n.name) && !n.checkable) {
      ASSERT_EQ(platform->shown.size(), 1u) << path;
      EXPECT_EQ(platform->shown[0].text, path + ": this command is not available yet.");
    }
  });
  EXPECT_GT(leaves, 550u);
  EXPECT_TRUE(main->isVisible());
  EXPECT_TRUE(main->isEnabled());
}

TEST_F(ProgramTest, SelectorsShowAndChooseTheCurrentObjects) {
  ASSERT_TRUE(Start());
  Show();
  AddNetwork("1. first (3)");
  AddNetwork("2. second (3)");
  AddNetwork("3. third (3)");
  RefreshObjectCombos(*st);
  main->SyncAll();
  QComboBox* relations = main->Combo("Relations");
  ASSERT_EQ(relations->count(), 3);
  EXPECT_EQ(relations->currentText(), "3. third (3)");

  emit relations->activated(1);  // the user chooses the second item
  EXPECT_EQ(st->CurrentNetwork, st->Networks[1].get());
  EXPECT_EQ(relations->currentText(), "2. second (3)");

  QTest::keyClicks(relations->lineEdit(), "x");  // typing puts the current back
  EXPECT_EQ(relations->lineEdit()->text(), "2. second (3)");
  EXPECT_EQ(st->CurrentNetwork, st->Networks[1].get());
  relations->hidePopup();

  // The second network selector offers every network and an empty item.
  QComboBox* second = main->Combo("Druginet");
  second->showPopup();
  EXPECT_EQ(second->count(), 4);
  EXPECT_EQ(second->itemText(3), "");
  second->hidePopup();
  emit second->activated(0);
  EXPECT_EQ(second->currentText(), "1. first (3)");
  EXPECT_EQ(st->CurrentNetwork, st->Networks[1].get());

  // Menu keys work while a selector has the focus, also editing keys.
  bool selectAll = false;
  main->Model().commands.Register("DrawSelectAll1",
                                  [&selectAll](CommandContext&) { selectAll = true; });
  relations->lineEdit()->setFocus();
  QTest::keyClick(relations->lineEdit(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(selectAll);

  // A double-click opens the viewer, which first asks how to present the
  // network; this platform cancels every question: nothing is shown.
  platform->shown.clear();
  QTest::mouseDClick(relations->lineEdit(), Qt::LeftButton);
  EXPECT_TRUE(platform->Texts().empty());
}

TEST_F(ProgramTest, KeyPInThePartitionSelectorAddsToTheCluster) {
  ASSERT_TRUE(Start());
  Show();
  clu1* p = NewPartition(*st, 3, true);
  p->vsebina = "1. p (3)";
  skupina* c = NewCluster(*st);
  c->vsebina = "1. Cluster (0)";
  RefreshObjectCombos(*st);
  main->SyncAll();
  QTest::keyClick(main->Combo("Clustering")->lineEdit(), Qt::Key_P);
  EXPECT_EQ(c->dimen, 1);
  EXPECT_EQ(main->Combo("Cluster")->currentText(), "1. Cluster (1)");
  EXPECT_EQ(main->Combo("Clustering")->lineEdit()->text(), "1. p (3)");
  EXPECT_NE(ReadAll(st->log.FileName()).find("S 1 ADDCLSP 1\r\n"), std::string::npos);
}

TEST_F(ProgramTest, PanelButtonsChangeTheStackAndTheWindowHeightFollows) {
  ASSERT_TRUE(Start());
  Show();
  const int h0 = main->height();
  QTest::mouseClick(main->PanelButton("NetButton"), Qt::LeftButton);
  EXPECT_FALSE(main->Combo("Druginet")->isVisible());
  const int h1 = main->height();
  EXPECT_LT(h1, h0);
  QTest::mouseClick(main->PanelButton("NetButton"), Qt::LeftButton);
  EXPECT_EQ(main->height(), h0);
  // Partitions: third hidden, then both, then both shown.
  QTest::mouseClick(main->PanelButton("PartButton"), Qt::LeftButton);
  EXPECT_TRUE(main->Combo("Drugipart")->isVisible());
  EXPECT_FALSE(main->Combo("TretjiPart")->isVisible());
  QTest::mouseClick(main->PanelButton("PartButton"), Qt::LeftButton);
  EXPECT_FALSE(main->Combo("Drugipart")->isVisible());
  QTest::mouseClick(main->PanelButton("PartButton"), Qt::LeftButton);
  EXPECT_TRUE(main->Combo("TretjiPart")->isVisible());
  EXPECT_EQ(main->height(), h0);
  // The height cannot be dragged away from the stack.
  main->resize(main->width(), h0 + 200);
  EXPECT_EQ(main->height(), h0);
}

TEST_F(ProgramTest, SelectorsHiddenByTheSettingsFileLeaveNoEmptyBand) {
  ASSERT_TRUE(Start());
  Show();
  const int full = main->height();
  QTest::mouseClick(main->PanelButton("NetButton"), Qt::LeftButton);
  QTest::mouseClick(main->PanelButton("PartButton"), Qt::LeftButton);
  QTest::mouseClick(main->PanelButton("PartButton"), Qt::LeftButton);
  const int clicked = main->height();
  ASSERT_LT(clicked, full);
  // The partitions panel, down to one row, is as high as the networks panel.
  const auto panelHeight = [this](const char* name) {
    return main->findChild<QWidget*>(name)->height();
  };
  EXPECT_EQ(panelHeight("Panel5"), panelHeight("Panel6"));

  // The same selectors hidden by the settings file before the first show.
  WriteFile(dir / "vexal.ini", "Form1.Secondnet\r\nForm1.Secondpart\r\nForm1.Thirdpart\r\n");
  ASSERT_TRUE(Start());
  Show();
  EXPECT_FALSE(main->Combo("Drugipart")->isVisible());
  EXPECT_EQ(main->height(), clicked);
}

TEST_F(ProgramTest, ClosingAsksWhenObjectsAreLoadedAndWritesTheSettings) {
  ASSERT_TRUE(Start());
  Show();
  AddNetwork("1. n (3)");
  platform->buttons = {Button::Cancel};
  main->close();
  EXPECT_TRUE(main->isVisible());
  EXPECT_TRUE(platform->Shown("Exit Vexal now?"));
  EXPECT_FALSE(fs::exists(dir / "vexal.ini"));

  // Settings of this run that the next one must find again.
  platform->colours = {0x00FF00};
  main->RunItem("Panels1");
  QTest::mouseClick(main->PanelButton("VecButton"), Qt::LeftButton);
  main->RunItem("IncludeLoops1");
  main->RunItem("Windows71");

  platform->buttons = {Button::Ok};
  main->close();
  EXPECT_FALSE(main->isVisible());
  const std::string ini = ReadAll(dir / "vexal.ini");
  EXPECT_EQ(ini.rfind("Net_Dir " + dir.string() + "\r\n", 0), 0u);
  EXPECT_NE(ini.find("Form1.Left "), std::string::npos);
  EXPECT_NE(ini.find("Form1.PanelColors 65280\r\n"), std::string::npos);

  ASSERT_TRUE(Start());
  EXPECT_EQ(st->log.FileName(), (dir / "log2.log").string());
  EXPECT_EQ(main->Model().colours.panel, 0x00FF00u);
  EXPECT_FALSE(st->selectors.Drugivekt.visible);
  EXPECT_TRUE(main->Action("IncludeLoops1")->isChecked());
  EXPECT_TRUE(main->Action("Windows71")->isChecked());
  EXPECT_TRUE(st->options.OldStyleDialogs);
  // Closing without objects asks nothing.
  platform->shown.clear();
  main->close();
  EXPECT_TRUE(platform->shown.empty());
}

TEST_F(ProgramTest, StopAndExitEndsAtOnceWithoutTheSettingsFile) {
  ASSERT_TRUE(Start());
  Show();
  AddNetwork("1. n (3)");
  BeginCommand(*st, "A long command");
  EXPECT_FALSE(main->centralWidget()->isEnabled());
  EXPECT_FALSE(main->menuBar()->isEnabled());
  // While a command runs the main window does not close in between.
  main->close();
  EXPECT_TRUE(main->isVisible());
  EXPECT_FALSE(platform->Shown("Exit Vexal now?"));
  platform->buttons = {Button::Yes};
  program->Report()->StopAndExit();
  EXPECT_TRUE(platform->terminated);
  EXPECT_FALSE(fs::exists(dir / "vexal.ini"));
  EndCommand(*st);
}

TEST_F(ProgramTest, DamagedSettingsFileNeverStopsTheStart) {
  WriteFile(dir / "vexal.ini",
            "Form1.Left abc\r\n\x01\x02\xff garbage\r\nPartitionColors 1 0\r\n"
            "Form1.Secondnet\r\nForm1.PanelColors\r\n");
  ASSERT_TRUE(Start());
  Show();
  EXPECT_TRUE(main->isVisible());
  EXPECT_FALSE(st->selectors.Druginet.visible);
}

// Damaged settings lines: the program starts, shows at most one warning, and
// what it writes at exit reads back the same at the next start.
TEST_F(ProgramTest, DamagedSettingsLinesStartAndWriteAFileThatReadsBack) {
  const std::string cyrillic = "/tmp/\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5 \xE6\x97\xA5";
  const std::vector<std::string> files = {
      "Form1.ClientWidth 16777215\r\nForm1.Width 99999999\r\nForm4.Width 16777215\r\n"
      "Form8.Width 99999999\r\nForm8.ClientWidth 99999999\r\n",
      "Form1.Left -2147483648\r\nForm4.Top 2147483647\r\nForm8.Left 2147483000\r\n",
      "Form8.Width 0\r\nForm8.ClientWidth 0\r\nForm8.ClientHeight 0\r\nForm4.Height -40\r\n",
      "Form1.ClientWidth abc\r\nForm10.ClientWidth -1\r\n",
      "Net_Dir " + cyrillic + "\r\nExport_Dir " + cyrillic + "\r\n",
      std::string("Form1.FontSize 14\r\n\x00\x01\xFF\xFE binary\r\n\x1B[2J\r\n", 33),
  };
  for (const std::string& text : files) {
    WriteFile(dir / "vexal.ini", text);
    ASSERT_TRUE(Start());
    Show();
    EXPECT_LE(platform->shown.size(), 1u) << text;
    DrawWindow* draw = program->Draw();
    EXPECT_GE(draw->width(), 100) << text;
    EXPECT_LE(draw->width(), 16384) << text;
    main->close();
    const std::string written = ReadAll(dir / "vexal.ini");
    if (text.rfind("Net_Dir", 0) == 0) {
      EXPECT_NE(written.find("Net_Dir " + cyrillic + "\r\n"), std::string::npos);
    }

    ASSERT_TRUE(Start());
    Show();
    EXPECT_TRUE(platform->shown.empty()) << text;
    if (text.rfind("Net_Dir", 0) == 0) {
      EXPECT_EQ(st->Net_Dir, cyrillic);
    }
    main->close();
    // Compared line by line: a difference names the line.
    std::istringstream a(written), b(ReadAll(dir / "vexal.ini"));
    for (std::string x, y; std::getline(a, x);) {
      std::getline(b, y);
      EXPECT_EQ(x, y) << text;
    }
  }
}

TEST_F(ProgramTest, IniFileSaveWritesWhereTheWindowsAreNow) {
  ASSERT_TRUE(Start());
  Show();
  DrawWindow* draw = program->Draw();
  draw->resize(401, draw->height());
  draw->move(33, 44);
  program->Report()->resize(502, program->Report()->height());
  platform->saveAs = {(dir / "mine.ini").string()};
  main->RunItem("Save8");
  const std::string saved = ReadAll(dir / "mine.ini");
  EXPECT_NE(saved.find("Form8.ClientWidth 401\r\n"), std::string::npos);
  EXPECT_NE(saved.find("Form8.Left 33\r\nForm8.Top 44\r\n"), std::string::npos);
  EXPECT_NE(saved.find("Form4.ClientWidth 502\r\n"), std::string::npos);
}

TEST_F(ProgramTest, NotA64BitSystemEndsAtTheFirstShow) {
  is64 = false;
  WriteFile(dir / "a.net", "*Vertices 2\r\n*Arcs\r\n1 2\r\n");
  ASSERT_TRUE(Start({(dir / "a.net").string()}));
  main->FormShow();
  EXPECT_TRUE(platform->Shown("This version of Vexal works on 64bit Windows only!"));
  EXPECT_TRUE(platform->terminated);
  EXPECT_TRUE(st->Networks.empty());
}

TEST_F(ProgramTest, NetworkNamedOnTheCommandLineIsReadAtTheFirstShow) {
  fs::create_directory(dir / "data");
  WriteFile(dir / "data" / "my net.net", "*Vertices 3\r\n*Arcs\r\n1 2\r\n2 3\r\n");
  ASSERT_TRUE(Start({(dir / "data" / "my").string(), "net.net"}));
  main->FormShow();
  ASSERT_EQ(st->Networks.size(), 1u);
  EXPECT_EQ(st->CurrentNetwork->dimen, 3);
  EXPECT_EQ(main->Combo("Relations")->currentText().toStdString(), st->CurrentNetwork->vsebina);
  EXPECT_EQ(st->Net_Dir, dir.string());
}

TEST_F(ProgramTest, MissingCommandLineFileIsReportedAndTheProgramGoesOn) {
  ASSERT_TRUE(Start({(dir / "missing.net").string()}));
  Show();
  EXPECT_TRUE(st->Networks.empty());
  EXPECT_FALSE(platform->shown.empty());
  EXPECT_FALSE(platform->IsBusy());
  EXPECT_TRUE(main->isVisible());
}

TEST_F(ProgramTest, StartupMacroComesBeforeTheCommandLineAndProjectsAreRead) {
  // The start-up macro reads b.net; the network named on the command line
  // is then not read.
  WriteFile(dir / "b.net", "*Vertices 3\r\n");
  WriteFile(dir / "vexal.log", "NETBEGIN 1\r\n\r\nN 1 RDN \"" + (dir / "b.net").string() +
                                   "\" (3)\r\n");
  WriteFile(dir / "a.net", "*Vertices 2\r\n");
  ASSERT_TRUE(Start({(dir / "a.net").string()}));
  main->FormShow();
  ASSERT_EQ(st->Networks.size(), 1u);
  EXPECT_EQ(st->Networks[0]->dimen, 3);

  // A name ending in VXP in any case is read as a project.
  fs::remove(dir / "vexal.log");
  WriteFile(dir / "all.VxP", "*Network a\r\n*Vertices 2\r\n\r\n");
  ASSERT_TRUE(Start({(dir / "all.VxP").string()}));
  main->FormShow();
  ASSERT_EQ(st->Networks.size(), 1u);
  EXPECT_EQ(st->Networks[0]->dimen, 2);
}

TEST_F(ProgramTest, OptionsMenuOpensTheOptionsDialogOnOnePanel) {
  ASSERT_TRUE(Start());
  auto* options = dynamic_cast<OptionsDialog*>(program->Window("Form9"));
  ASSERT_NE(options, nullptr);
  main->RunItem("Blockmodel1");
  main->RunItem("ReadOptions1");
  EXPECT_TRUE(options->isVisible());
  EXPECT_EQ(options->VisiblePanel(), OptionsPanel::ReadSave);
  main->RunItem("Blockmodel1");
  EXPECT_EQ(options->VisiblePanel(), OptionsPanel::Connection);
  main->RunItem("About1");
  EXPECT_TRUE(program->Window("Form11")->isVisible());
  EXPECT_EQ(program->Window("Form11")->windowTitle(), "Vexal");
}

// Operations > Balance* shows the signed-graphs panel; its RUN partitions the
// current signed network and the partition selector shows the last result.
TEST_F(ProgramTest, BalanceRunsFromTheSignedGraphsPanel) {
  ASSERT_TRUE(Start());
  auto* options = dynamic_cast<OptionsDialog*>(program->Window("Form9"));
  ASSERT_NE(options, nullptr);
  net1* net = AddNetwork("1. signed (3)");
  AddLine(*net, 1, 2, 1, 1, 1.0, true, {}, 0);
  AddLine(*net, 2, 3, 1, 1, -1.0, true, {}, 0);
  clu1* given = NewPartition(*st, 3, true);
  given->p = {0, 1, 2, 1};
  given->vsebina = "1. given (3)";
  st->options.Edit10 = "5";
  RefreshObjectCombos(*st);
  main->SyncAll();
  main->RunItem("Balance1");
  EXPECT_TRUE(options->isVisible());
  EXPECT_EQ(options->VisiblePanel(), OptionsPanel::Signed);
  auto* run = options->findChild<QPushButton*>("Button6");
  ASSERT_NE(run, nullptr);
  run->click();
  ASSERT_GE(st->Partitions.size(), 2u);
  EXPECT_EQ(st->CurrentPartition, st->Partitions.back().get());
  EXPECT_EQ(st->CurrentPartition->p, (std::vector<std::int32_t>{0, 1, 1, 2}));
  EXPECT_EQ(main->Combo("Clustering")->currentText().toStdString(), st->CurrentPartition->vsebina);
  EXPECT_TRUE(platform->Texts().empty());
}

// Tools > Remove Program: the list of the user programs covers the panels;
// a double click on a line asks and removes that program.
TEST_F(ProgramTest, ProgramListCoversThePanelsAndADoubleClickRemoves) {
  WriteFile(dir / "vexal.ini",
            "Form1.EP Echo\r\n" + std::string("/bin/echo") + std::string(91, ' ') +
                "\r\n-n hi\r\nForm1.EP Env\r\n/usr/bin/env" + std::string(88, ' ') + "\r\n \r\n");
  ASSERT_TRUE(Start());
  Show();
  EXPECT_TRUE(main->Action("EP11")->isVisible());
  EXPECT_EQ(main->Action("EP21")->text().remove('&').toStdString(), "2. Env");
  auto* list = main->findChild<QListWidget*>("ListBox1");
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->isVisible());
  main->RunItem("RemoveProgram1");
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(list->geometry(), main->centralWidget()->rect());
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text().left(8).toStdString(), "1. Echo ");
  EXPECT_EQ(list->toolTip().toStdString(), "Double click to remove");
  if (const char* shot = std::getenv("VEXAL_SCREENSHOT")) main->grab().save(shot);
  platform->buttons.push_back(Button::Yes);
  emit list->itemDoubleClicked(list->item(1));
  EXPECT_TRUE(platform->Shown("Do you want to remove program Env?"));
  EXPECT_FALSE(list->isVisible());
  EXPECT_FALSE(main->Action("EP21")->isVisible());
  EXPECT_TRUE(main->Action("EP11")->isVisible());
  // Escape puts the list away.
  main->RunItem("EditProgram1");
  ASSERT_TRUE(list->isVisible());
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_FALSE(list->isVisible());
}

// In the edition without vertex data the menus it disables stay disabled
// whatever runs before, and nothing below them runs, not even by its key.
TEST_F(ProgramTest, DisabledMenusStayDisabledAfterCommands) {
  vertexDataKept = false;
  ASSERT_TRUE(Start());
  Show();
  const std::vector<std::string> menus = {"Draw", "TimeEventsNetwork1", "Dissimilarity1", "Model21",
                                          "Permutation3", "Petri1", "Decomposition1"};
  for (const std::string& m : menus) EXPECT_FALSE(main->Action(m)->isEnabled()) << m;
  bool drawn = false;
  main->Model().commands.Register("DrawVectorPartition1", [&drawn](CommandContext&) { drawn = true; });
  // Commands disable every window while they run and enable them again.
  main->RunItem("Memory1");
  platform->SetBusy(true);
  platform->SetBusy(false);
  Idle();
  for (const std::string& m : menus) {
    EXPECT_FALSE(main->Action(m)->isEnabled()) << m;
    ASSERT_NE(main->Menu(m), nullptr) << m;
    EXPECT_FALSE(main->Menu(m)->isEnabled()) << m;
  }
  EXPECT_FALSE(main->Action("Random3")->isEnabled());  // Blockmodeling* > Random Start
  EXPECT_FALSE(main->Action("DrawVectorPartition1")->isEnabled());
  QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);  // Draw > Draw-Partition-Vector
  main->Action("DrawVectorPartition1")->trigger();
  main->RunItem("DrawVectorPartition1");
  EXPECT_FALSE(drawn);
  // The Read items beside the disabled Edit items still run.
  EXPECT_FALSE(main->Action("Edit2")->isEnabled());
  EXPECT_TRUE(main->Action("Read2")->isEnabled());
}

// What a drawing-window command, the line editor or the cluster editor makes
// current shows in the main window's selectors as soon as the program waits.
TEST_F(ProgramTest, SelectorsFollowTheOtherWindowsAtOnce) {
  ASSERT_TRUE(Start());
  Show();
  for (const char* title : {"1. ring (4)", "2. ring (4)"}) {
    net1* n = st->NewEmptyNetwork(4, 0);
    for (int v = 1; v <= 4; ++v) AddLine(*n, v, v % 4 + 1, 1, 1, 1.0, true, {}, 0);
    CircularLayout(*st, *n, false);
    n->vsebina = title;
  }
  RefreshObjectCombos(*st);
  main->SyncAll();
  QComboBox* relations = main->Combo("Relations");
  QComboBox* clustering = main->Combo("Clustering");
  ASSERT_EQ(relations->currentText(), "2. ring (4)");
  DrawWindow* draw = program->Draw();
  draw->show();

  // Info > All Properties: the partition of the measures.
  draw->findChild<QAction*>("AllProperties1")->trigger();
  ASSERT_EQ(st->Partitions.size(), 1u);
  Idle();
  EXPECT_EQ(clustering->count(), 1);
  EXPECT_EQ(clustering->currentIndex(), 0);
  EXPECT_EQ(clustering->currentText().toStdString(), st->CurrentPartition->vsebina);

  // Previous: the first network.
  draw->findChild<QAction*>("Previous1")->trigger();
  ASSERT_EQ(st->CurrentNetwork, st->Networks[0].get());
  Idle();
  EXPECT_EQ(relations->currentText(), "1. ring (4)");
  EXPECT_EQ(relations->currentIndex(), 0);

  // The line editor subdivides a line: the copy is listed and shown.
  auto* editor = dynamic_cast<LineEditorWindow*>(program->Window("Form2"));
  ASSERT_NE(editor, nullptr);
  editor->Editor().Show(1, 0);
  editor->show();
  QListWidget* lines = editor->List();
  ASSERT_GT(lines->count(), 0);
  platform->buttons.push_back(Button::Yes);  // "Subdivide line: ... ?"
  QTest::mouseClick(lines->viewport(), Qt::MiddleButton, {}, lines->visualItemRect(lines->item(0)).center());
  ASSERT_EQ(st->Networks.size(), 3u);
  Idle();
  EXPECT_EQ(relations->count(), 3);
  EXPECT_EQ(relations->currentIndex(), 2);
  EXPECT_EQ(relations->currentText().toStdString(), st->CurrentNetwork->vsebina);

  // The cluster editor adds a vertex: the new count in the selector.
  skupina* c = NewCluster(*st);
  c->vsebina = "1. Empty Cluster  (0)";
  RefreshObjectCombos(*st);
  main->SyncAll();
  main->RunItem("Edit6");
  ClusterWindow* clusterWindow = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* cw = qobject_cast<ClusterWindow*>(w)) clusterWindow = cw;
  ASSERT_NE(clusterWindow, nullptr);
  QListView* members = clusterWindow->List();
  ASSERT_EQ(members->model()->rowCount(), 1);  // "  Add new vertex"
  platform->texts.push_back("3");
  const QPoint addLine = members->visualRect(members->model()->index(0, 0)).center();
  QTest::mouseClick(members->viewport(), Qt::LeftButton, {}, addLine);
  QTest::mouseDClick(members->viewport(), Qt::LeftButton, {}, addLine);
  ASSERT_EQ(c->dimen, 1);
  Idle();
  EXPECT_EQ(main->Combo("Cluster")->currentText(), "1. Empty Cluster  (1)");
  EXPECT_EQ(clusterWindow->windowTitle(), "Editing Cluster: 1. Empty Cluster  (1)");
}

// Macro > Record carries its check mark while it records; Cancel in its
// dialog leaves it unchecked.
TEST_F(ProgramTest, MacroRecordShowsItsCheckMarkWhileRecording) {
  ASSERT_TRUE(Start());
  Show();
  QAction* record = main->Action("Record1");
  record->trigger();  // the save dialog is cancelled
  EXPECT_FALSE(record->isChecked());
  platform->saveAs.push_back((dir / "session").string());
  record->trigger();
  EXPECT_TRUE(record->isCheckable());
  EXPECT_TRUE(record->isChecked());
  EXPECT_EQ(record->text().remove('&').toStdString(), "Recording to file: " + (dir / "session").string());
  platform->buttons.push_back(Button::No);  // keep recording
  record->trigger();
  EXPECT_TRUE(record->isChecked());
  platform->buttons.push_back(Button::Yes);
  record->trigger();
  EXPECT_FALSE(record->isChecked());
  EXPECT_EQ(record->text().remove('&').toStdString(), "Record");
}

// Info > About: the memo's lines are its height / 7 less 2 pixels for every
// 96 pixels per inch high, so that its seven lines show whole.
TEST_F(ProgramTest, AboutBoxMemoFontFollowsItsHeight) {
  ASSERT_TRUE(Start());
  Show();
  for (const QSize size : {QSize(560, 250), QSize(700, 520)}) {
    program->Window("Form11")->resize(size);
    main->RunItem("About1");
    auto* memo = program->Window("Form11")->findChild<QPlainTextEdit*>("Memo1");
    ASSERT_NE(memo, nullptr);
    const int height = static_cast<int>(std::lround(memo->height() / 7.0 - main->logicalDpiY() / 96.0 * 2));
    QFont larger = memo->font();
    larger.setPixelSize(memo->font().pixelSize() + 1);
    EXPECT_LE(std::ceil(QFontMetricsF(memo->font()).lineSpacing()), height) << size.height();
    EXPECT_GT(std::ceil(QFontMetricsF(larger).lineSpacing()), height) << size.height();
    EXPECT_EQ(memo->document()->blockCount(), 7);
    Idle();
    EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0) << "every line shows";
    EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0) << "every line shows whole";
  }
}

// What of a window's visible controls lies outside it, and whether the
// window lies off its screen; empty when it opens whole.
std::string WhatIsCut(QWidget& w) {
  std::string cut;
  const QRect area = w.screen()->availableGeometry();
  if (!area.contains(w.frameGeometry())) cut += "the window runs off the screen; ";
  for (QWidget* c : w.findChildren<QWidget*>()) {
    if (!c->isVisibleTo(&w) || c->isWindow()) continue;
    // What a scroll area holds may be larger than what it shows.
    bool scrolled = false;
    for (QWidget* p = c->parentWidget(); p != nullptr && p != &w; p = p->parentWidget())
      scrolled = scrolled || qobject_cast<QAbstractScrollArea*>(p) != nullptr;
    if (scrolled) continue;
    const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
    if (!w.rect().contains(r))
      cut += (c->objectName().isEmpty() ? std::string(c->metaObject()->className())
                                        : c->objectName().toStdString()) + "; ";
  }
  return cut;
}

// Under a real X display (VEXAL_WINDOW_SHOTS names a folder) the screen is
// photographed into <folder>/<name>.png; false without one.
bool Photograph(const std::string& name) {
  const char* shots = std::getenv("VEXAL_WINDOW_SHOTS");
  if (shots == nullptr) return false;
  QApplication::processEvents();
  QTest::qWait(300);
  const std::string file = std::string(shots) + "/" + name + ".png";
  EXPECT_EQ(std::system(("import -window root '" + file + "'").c_str()), 0);
  return true;
}

// Every window opens whole on the screen, with fresh settings, with what the
// previous run saved and with sizes and places that earlier versions saved.
TEST_F(ProgramTest, EveryWindowOpensWholeOnTheScreen) {
  const std::string older =
      "Form1m.Width 820\r\nForm2m.Width 820\r\nForm1m.Height 44\r\nForm2m.Height 44\r\n"
      "Form4.Left 260\r\nForm4.Top 560\r\nForm4.Height 520\r\nForm4.Width 760\r\n"
      "Form8.Left 2000\r\nForm8.Top 900\r\nForm9.Top 300\r\n";
  for (const char* run : {"fresh", "saved", "older"}) {
    if (std::string(run) == "older") WriteFile(dir / "vexal.ini", older);
    ASSERT_TRUE(Start());
    Show();
    const QSize screen = main->screen()->availableGeometry().size();
    ASSERT_GE(screen.width(), 1280);
    ASSERT_GE(screen.height(), 800);
    for (QWidget* w : program->Windows()) {
      // Opened as the menus open them where that takes more than showing.
      if (auto* b = dynamic_cast<BlockmodelWindow*>(w)) b->OpenWindow(true);
      else if (w == program->Window("Form11")) main->RunItem("About1");
      else w->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
      Idle();
      EXPECT_EQ(WhatIsCut(*w), "") << run << ": " << w->objectName().toStdString();
      if (dynamic_cast<BlockmodelWindow*>(w) != nullptr) {
        EXPECT_GE(w->height(), 150) << run << ": " << w->objectName().toStdString();
      }
      if (Photograph(std::string(run) + "-" + w->objectName().toStdString()) && w != main) w->hide();
    }
    platform->buttons = {Button::Ok};
    main->close();
    ASSERT_TRUE(fs::exists(dir / "vexal.ini"));
  }
  const std::string ini = ReadAll(dir / "vexal.ini");
  EXPECT_EQ(ini.find("Form1m.Height 44\r\n"), std::string::npos);
}

// The editor windows show their objects as File > <kind> > Edit and a
// double-click on a selector open them: whole on the screen, with every
// column, line and tree item in full view (a few objects of 6 vertices need
// no scrolling), in the editing and in the listing mode.
TEST_F(ProgramTest, EveryEditorOpensWholeWithItsObject) {
  WriteFile(dir / "g.net",
            "*Vertices 6\r\n1 \"Ljubljana\"\r\n2 \"Faculty of Social Sciences, University\"\r\n"
            "3 \"Maribor\"\r\n4 \"Koper\"\r\n5 \"Celje\"\r\n6 \"Kranj\"\r\n*Arcs\r\n1 2 1\r\n2 3 1\r\n");
  WriteFile(dir / "p.clu", "*Vertices 6\r\n1\r\n1\r\n2\r\n12\r\n3\r\n0\r\n");
  WriteFile(dir / "q.per", "*Vertices 6\r\n2\r\n1\r\n3\r\n6\r\n5\r\n4\r\n");
  WriteFile(dir / "v.vec", "*Vertices 6\r\n1\r\n-2.5\r\n3\r\n123.4\r\n5\r\n6.5\r\n");
  WriteFile(dir / "c.cls", "1\r\n3\r\n5\r\n");
  WriteFile(dir / "h.hie",
            " +\"R [3]\" 0 0.000 6 \"\"\r\n   +\"B [2]\" 0 0.000 3 \"\"\r\n     +\"v1\" 0 0.000 1 \"\"\r\n"
            "       *         1\r\n     +\"v2\" 0 0.000 2 \"\"\r\n       *         2         3\r\n"
            "   +\"D [2.5]\" 0 0.000 3 \"\"\r\n     +\"v4\" 0 0.000 3 \"\"\r\n"
            "       *         4         5         6\r\n");
  std::string macro = "NETBEGIN 1\r\nCLUBEGIN 1\r\nPERBEGIN 1\r\nCLSBEGIN 1\r\nHIEBEGIN 1\r\nVECBEGIN 1\r\n\r\n";
  for (const auto& [line, file] : std::vector<std::pair<const char*, const char*>>{
           {"N 1 RDN", "g.net"}, {"C 1 RDC", "p.clu"}, {"P 1 RDP", "q.per"},
           {"V 1 RDV", "v.vec"}, {"S 1 RDS", "c.cls"}, {"H 1 RDH", "h.hie"}})
    macro += std::string(line) + " \"" + (dir / file).string() + "\" (6)\r\n";
  WriteFile(dir / "vexal.log", macro);
  ASSERT_TRUE(Start());
  Show();
  ASSERT_EQ(st->Networks.size(), 1u);
  ASSERT_EQ(st->Partitions.size() + st->Permutations.size() + st->Vectors.size() +
                st->Clusters.size() + st->Hierarchies.size(), 5u);

  struct Case {
    const char* window;
    const char* item;      // the File menu's Edit item, or
    const char* selector;  // the selector double-clicked for the listing
    std::string caption;
    int lines;  // grid rows, list lines, tree items or listing lines shown
  };
  const std::string p = st->Partitions[0]->vsebina, q = st->Permutations[0]->vsebina,
                    v = st->Vectors[0]->vsebina, c = st->Clusters[0]->vsebina,
                    h = st->Hierarchies[0]->vsebina;
  const std::vector<Case> cases = {
      {"Form3", "Edit2", "", "Editing Partition: " + p, 6},
      {"Form3", "", "Clustering", "Viewing Partition   ---    " + p, 6},
      {"Form5", "Edit5", "", "Editing Permutation: " + q, 6},
      {"Form5", "", "Permutation", "Viewing Permutation ---    " + q, 6},
      {"Form6", "Edit6", "", "Editing Cluster: " + c, 4},
      {"Form6", "", "Cluster", "Viewing Cluster   ---    " + c, 3},
      {"Form7", "Edit4", "", "Viewing Hierarchy: " + h, 6},
      {"Form7", "", "Hierarchy", "Viewing Hierarchy: " + h, 6},
      {"Form12", "Edit3", "", "Editing Vector: " + v, 6},
      {"Form12", "", "Vector", "Viewing Vector   ---    " + v, 6},
  };
  for (const Case& k : cases) {
    const std::string name = std::string(k.window) + (*k.item ? "-edit" : "-list");
    QWidget* w = program->Window(k.window);
    ASSERT_NE(w, nullptr) << name;
    if (*k.item) {
      main->Action(k.item)->trigger();
    } else {
      QComboBox* selector = main->Combo(k.selector);
      ASSERT_NE(selector, nullptr) << name;
      QTest::mouseDClick(selector->lineEdit(), Qt::LeftButton);
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << name;
    Idle();
    EXPECT_EQ(w->windowTitle().toStdString(), k.caption) << name;
    EXPECT_EQ(WhatIsCut(*w), "") << name;
    // The caption names the object: the title bar shows it whole.
    EXPECT_GT(w->width(), QFontMetrics(w->font()).horizontalAdvance(w->windowTitle())) << name;
    auto* stack = w->findChild<QStackedWidget*>();
    ASSERT_NE(stack, nullptr) << name;
    auto* view = qobject_cast<QAbstractScrollArea*>(stack->currentWidget());
    ASSERT_NE(view, nullptr) << name;
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << name << ": every line shows whole";
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0) << name << ": every line shows";
    int lines = 0;
    if (auto* text = qobject_cast<QPlainTextEdit*>(view)) lines = text->document()->blockCount();
    else if (auto* items = qobject_cast<QAbstractItemView*>(view)) lines = items->model()->rowCount();
    if (auto* tree = qobject_cast<QTreeWidget*>(view)) {
      lines = 0;
      for (QTreeWidgetItemIterator it(tree); *it; ++it) ++lines;
    }
    EXPECT_EQ(lines, k.lines) << name;
    // Each cell's text fits its column: nothing is elided.
    if (auto* grid = qobject_cast<QTableView*>(view)) {
      const QFontMetrics fm(grid->font());
      for (int col = 0; col < grid->model()->columnCount(); ++col)
        for (int row = 0; row < grid->model()->rowCount(); ++row)
          EXPECT_LE(fm.horizontalAdvance(grid->model()->index(row, col).data().toString()) + 6,
                    grid->columnWidth(col))
              << name << " row " << row << " column " << col;
    }
    Photograph("editor-" + name);
    w->hide();
  }
}

// An editor that the user moved near the screen's corner stays whole when
// a larger object makes it grow.
TEST_F(ProgramTest, AnEditorNearTheScreensCornerStaysWholeWhenItGrows) {
  ASSERT_TRUE(Start());
  Show();
  clu1* small = NewPartition(*st, 3, true);
  SetObjectTitle(*small, "small");
  PublishPartition(*st, *small);
  main->SyncAll();
  main->RunItem("Edit2");
  QWidget* w = program->Window("Form3");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  const QRect area = w->screen()->availableGeometry();
  w->move(area.right() - w->frameGeometry().width(), area.bottom() - w->frameGeometry().height());
  Idle();
  clu1* large = NewPartition(*st, 400, true);
  for (int v = 1; v <= 400; ++v) large->p[v] = v * 1000;
  SetObjectTitle(*large, "large");
  PublishPartition(*st, *large);
  main->SyncAll();
  main->RunItem("Edit2");
  Idle();
  EXPECT_EQ(w->windowTitle().toStdString(), "Editing Partition: " + large->vsebina);
  EXPECT_GT(w->height(), 300);
  EXPECT_EQ(WhatIsCut(*w), "");
  Photograph("editor-Form3-grown");
}

// During a command every window but the report window, the About box and
// the EPS/SVG colour table waits: the editors too. The main window waits but
// for its Stop button, which shows only then.
TEST_F(ProgramTest, EveryWindowButTheReportAboutAndColoursWaitsDuringACommand) {
  ASSERT_TRUE(Start());
  Show();
  const std::set<std::string> stayEnabled = {"Form1", "Form4", "Form11", "Form13"};
  EXPECT_FALSE(main->StopButton()->isVisible());
  BeginCommand(*st, "A long command");
  for (QWidget* w : program->Windows())
    EXPECT_EQ(w->isEnabled(), stayEnabled.count(w->objectName().toStdString()) == 1)
        << w->objectName().toStdString();
  for (QWidget* part : {static_cast<QWidget*>(main->menuBar()), main->centralWidget()})
    EXPECT_FALSE(part->isEnabled());
  EXPECT_TRUE(main->StopButton()->isVisible());
  EXPECT_TRUE(main->StopButton()->isEnabled());
  EndCommand(*st);
  for (QWidget* w : program->Windows()) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  for (QWidget* part : {static_cast<QWidget*>(main->menuBar()), main->centralWidget()})
    EXPECT_TRUE(part->isEnabled());
  EXPECT_FALSE(main->StopButton()->isVisible());
}

// Stopping a command in the windows: Esc in any window, or the main
// window's Stop button, ends a long command (betweenness of a network that
// would take seconds) at once; it makes and logs nothing, its block says
// "Stopped." and the time, and the windows answer again.
class StopInWindowsTest : public ProgramTest {
 protected:
  // A ring of n vertices, each joined to the next three.
  net1* Ring(int n, const std::string& title) {
    net1* net = st->NewEmptyNetwork(n, 0);
    net->vsebina = title;
    for (int v = 1; v <= n; ++v)
      for (int d = 1; d <= 3; ++d) AddLine(*net, v, (v + d - 1) % n + 1, 1, 1, 1.0, true, {}, 0);
    return net;
  }
  std::vector<std::string> LastReportLines(std::size_t count) const {
    const std::vector<std::string>& lines = st->report.Lines();
    return {lines.end() - static_cast<std::ptrdiff_t>(std::min(count, lines.size())), lines.end()};
  }
  std::string Log() const {
    std::ifstream in(st->log.FileName(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void ExpectIdle() {
    EXPECT_FALSE(platform->IsBusy());
    EXPECT_FALSE(CommandRunning());
    EXPECT_TRUE(main->centralWidget()->isEnabled());
    EXPECT_FALSE(main->StopButton()->isVisible());
  }
};

TEST_F(StopInWindowsTest, EscOrTheStopButtonEndsALongCommand) {
  ASSERT_TRUE(Start());
  Show();
  const struct {
    const char* how;
    std::function<void()> press;
  } cases[] = {
      {"Esc in the report window", [&] { QTest::keyClick(program->Report(), Qt::Key_Escape); }},
      {"Esc in the main window", [&] { QTest::keyClick(main, Qt::Key_Escape); }},
      {"the Stop button", [&] { main->StopButton()->click(); }},
  };
  net1* small = Ring(20, "small");
  net1* large = Ring(60000, "large");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    st->CurrentNetwork = large;
    const std::string log = Log();
    const std::size_t vectors = st->Vectors.size();
    const std::int32_t counter = st->VectorCounter;
    // Pressed as soon as the command lets the windows handle their events.
    QTimer::singleShot(0, main, c.press);
    main->RunItem("Betweenness2");
    EXPECT_EQ(st->Vectors.size(), vectors);
    EXPECT_EQ(st->VectorCounter, counter);
    EXPECT_EQ(st->CurrentNetwork, large);
    EXPECT_EQ(Log(), log);
    const std::vector<std::string> last = LastReportLines(4);
    EXPECT_EQ(last[0], "Betweenness centrality of large");
    EXPECT_EQ(last[2], "Stopped.");
    EXPECT_EQ(last[3].rfind(" Time spent:  ", 0), 0u) << last[3];
    ExpectIdle();
    // The next command works.
    st->CurrentNetwork = small;
    main->RunItem("Betweenness2");
    EXPECT_EQ(st->Vectors.size(), vectors + 1);
    EXPECT_NE(Log().find("BETWEEN"), std::string::npos);
  }
  // Esc outside a command does nothing, and a later command is not stopped.
  QTest::keyClick(main, Qt::Key_Escape);
  main->RunItem("Betweenness2");
  EXPECT_EQ(LastReportLines(1)[0].rfind(" Time spent:  ", 0), 0u);
}

// While a command runs the main window shows it: the Stop button (over the
// panels, at the top right), the menus and panels greyed. Whatever a user
// can still reach in the windows then (every visible button that is
// enabled, every menu item of an enabled menu bar, the keys of the menu
// items) changes no object: the stopped command leaves all as it was. With
// VEXAL_WINDOW_SHOTS set the busy main window is saved as a picture there.
TEST_F(StopInWindowsTest, WhileACommandRunsOnlyTheStopButtonAnswers) {
  ASSERT_TRUE(Start());
  Show();
  st->CurrentNetwork = Ring(60000, "large");
  const std::string log = Log();
  const std::size_t networks = st->Networks.size(), vectors = st->Vectors.size(), partitions = st->Partitions.size();
  const std::int32_t vectorCounter = st->VectorCounter;
  net1* const current = st->CurrentNetwork;
  bool tried = false, begun = false;
  // Once the command's block has begun, at the next look at the windows.
  st->report.AddListener([&](ReportModel::Change) {
    if (begun || st->report.empty() || st->report.Last() != "Betweenness centrality of large") return;
    begun = true;
    QTimer::singleShot(0, main, [&] {
    tried = true;
    EXPECT_TRUE(main->StopButton()->isVisible());
    EXPECT_TRUE(main->StopButton()->isEnabled());
    EXPECT_TRUE(main->rect().contains(main->StopButton()->geometry()));
    EXPECT_FALSE(main->menuBar()->isEnabled());
    EXPECT_FALSE(main->centralWidget()->isEnabled());
    if (const char* shots = std::getenv("VEXAL_WINDOW_SHOTS"))
      EXPECT_TRUE(main->grab().save(QString::fromStdString(std::string(shots) + "/main-busy.png")));
    for (QWidget* w : program->Windows()) {
      if (w == program->Report() || !w->isVisible()) continue;
      for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b != main->StopButton() && b->isVisible() && b->isEnabled()) {
          ADD_FAILURE() << "clickable during a command: " << b->objectName().toStdString() << " in "
                        << w->objectName().toStdString();
          b->click();
        }
      for (QMenuBar* bar : w->findChildren<QMenuBar*>())
        if (bar->isEnabled())
          for (QAction* a : bar->findChildren<QAction*>())
            if (a->isEnabled() && a->menu() == nullptr) a->trigger();
      for (QAction* a : w->findChildren<QAction*>())
        for (const QKeySequence& key : a->shortcuts())
          if (key.count() == 1 && key != QKeySequence(Qt::Key_Escape)) QTest::keySequence(w, key);
    }
    main->StopButton()->click();
    });
  });
  main->RunItem("Betweenness2");
  EXPECT_TRUE(tried);
  EXPECT_EQ(st->Networks.size(), networks);
  EXPECT_EQ(st->Vectors.size(), vectors);
  EXPECT_EQ(st->Partitions.size(), partitions);
  EXPECT_EQ(st->VectorCounter, vectorCounter);
  EXPECT_EQ(st->CurrentNetwork, current);
  EXPECT_EQ(Log(), log);
  EXPECT_EQ(LastReportLines(2)[0], "Stopped.");
  ExpectIdle();
}

// A macro played in the windows stops at the line that runs, says which
// (and nothing more), and keeps what the lines before it made.
TEST_F(StopInWindowsTest, EscStopsAMacroAtItsLine) {
  ASSERT_TRUE(Start());
  Show();
  for (const int n : {20, 60000}) {
    std::string text = "*Vertices " + std::to_string(n) + "\r\n*Edges\r\n";
    for (int v = 1; v <= n; ++v)
      for (int d = 1; d <= 3; ++d) text += std::to_string(v) + " " + std::to_string((v + d - 1) % n + 1) + "\r\n";
    WriteFile(dir / ("ring" + std::to_string(n) + ".net"), text);
  }
  const fs::path macro = dir / "long.mcr";
  WriteFile(macro,
            "N 1 RDN \"" + (dir / "ring20.net").string() + "\" (20)\r\nV 1 BETWEEN 1 (20)\r\n" +
                "N 2 RDN \"" + (dir / "ring60000.net").string() + "\" (60000)\r\n" +
                "V 2 BETWEEN 2 (60000)\r\nV 3 BETWEEN 1 (20)\r\n");
  platform->opens = {macro.string()};
  // Esc is pressed once the second betweenness has begun.
  bool pressed = false;
  st->report.AddListener([&](ReportModel::Change) {
    if (!pressed && st->Vectors.size() == 1 && !st->report.empty() &&
        st->report.Last().rfind("Betweenness centrality of", 0) == 0) {
      pressed = true;
      QTimer::singleShot(0, main, [&] { QTest::keyClick(program->Report(), Qt::Key_Escape); });
    }
  });
  main->RunItem("Run1");
  EXPECT_TRUE(pressed) << ::testing::PrintToString(platform->Texts()) << ::testing::PrintToString(st->report.Lines());
  EXPECT_EQ(st->Vectors.size(), 1u);
  EXPECT_EQ(st->Networks.size(), 2u);
  bool said = false;
  for (const std::string& l : st->report.Lines())
    said = said || l.rfind("Macro stopped at Line 4: V 2 BETWEEN", 0) == 0;
  EXPECT_TRUE(said);
  // A stop is what the user asked for, not an abnormal end.
  EXPECT_FALSE(platform->Shown("Abnormal termination of running macro file!"));
  std::size_t logged = 0;
  const std::string log = Log();
  for (std::size_t at = 0; (at = log.find(" BETWEEN ", at)) != std::string::npos; ++at) ++logged;
  EXPECT_EQ(logged, 1u);
  ExpectIdle();
}

}  // namespace
}  // namespace vexal
