// The program's windows, created in their fixed order.
#include "app/program.h"

#include "app/menu_balance.h"

#include "app/menu_file.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/colourtable.h"
#include "app/exportdefaults.h"
#include "app/mainwindow.h"
#include "app/menu_draw.h"
#include "app/menu_lineeditor.h"
#include "app/menu_macro.h"
#include "app/menu_transform.h"
#include "app/optionsdialog.h"
#include "blockmodel/ui/blockmodel_window.h"
#include "core/reportfile.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/ui/report_window.h"
#include "core/ui/window_memory.h"
#include "core/ui/window_place.h"
#include "app/drawwindow.h"
#include "drawing/ui/lineeditorwindow.h"
#include "objects/ui/object_windows.h"
#include "platform/ui/qt_platform.h"
#include "replay/runner.h"

namespace vexal {

AboutBox::AboutBox() {
  setObjectName("Form11");
  setWindowTitle("About Vexal");
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel("Vexal", this);
  label->setObjectName("Label1");
  QFont big = label->font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  label->setFont(big);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName("Memo1");
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setPlainText(
      "Analysis and drawing of large networks\n"
      "Networks, partitions, permutations,\n"
      "clusters, hierarchies and vectors\n"
      "are read, analysed, drawn and saved.\n"
      "Every command is written to the\n"
      "session log, which can be replayed\n"
      "as a macro.");
  // The memo's font grows with its height: a memo of seven short lines
  // keeps them whole at the width of the box.
  memo->setFixedHeight(168);
  layout->addWidget(memo);
  layout->addStretch(1);
  resize(560, 250);
}

void AboutBox::FitMemoFont(double pixelsPerInch) {
  auto* memo = findChild<QPlainTextEdit*>("Memo1");
  if (memo == nullptr) return;
  if (QLayout* l = layout()) l->activate();
  const int height = static_cast<int>(std::lround(memo->height() / 7.0 - pixelsPerInch / 96.0 * 2));
  // The height is that of a whole line of the memo, leading included.
  QFont f = memo->font();
  int size = std::max(1, height);
  for (f.setPixelSize(size); size > 1 && std::ceil(QFontMetricsF(f).lineSpacing()) > height;
       f.setPixelSize(--size)) {
  }
  memo->setFont(f);
}

Program::Program(State& st, std::vector<std::string> args, std::string startDirectory)
    : st_(st), args_(std::move(args)), startDirectory_(std::move(startDirectory)) {}

Program::~Program() {
  while (!owned_.empty()) owned_.pop_back();
}

template <class W>
W* Program::Add(std::unique_ptr<W> w, bool staysEnabledDuringCommands) {
  W* raw = w.get();
  if (auto* qt = dynamic_cast<QtPlatform*>(&st_.platform))
    qt->RegisterWindow(raw, staysEnabledDuringCommands);
  order_.push_back(raw);
  owned_.push_back(std::move(w));
  return raw;
}

QWidget* Program::Window(const std::string& objectName) const {
  for (QWidget* w : order_)
    if (w->objectName().toStdString() == objectName) return w;
  return nullptr;
}

namespace {

OptionsPanel OptionsPanelOf(OptionsPage page) {
  switch (page) {
    case OptionsPage::ReadSave: return OptionsPanel::ReadSave;
    case OptionsPage::Connection: return OptionsPanel::Connection;
    case OptionsPage::Fragment: return OptionsPanel::Fragment;
    case OptionsPage::Colors: return OptionsPanel::Colors;
    case OptionsPage::Clustering: return OptionsPanel::Clustering;
    case OptionsPage::Constraint: return OptionsPanel::Constraint;
    case OptionsPage::Signed: return OptionsPanel::Signed;
    case OptionsPage::Repeat: return OptionsPanel::Repeat;
  }
  return OptionsPanel::ReadSave;
}

// The blockmodeling windows read the main window's check marks and start
// mode, and show the partitions their RUNs make in its selectors; the menu
// items open one of them and hide the other.
void ConnectBlockmodelWindows(MainWindow& main, BlockmodelWindow& oneMode, BlockmodelWindow& twoMode) {
  MainWindowModel& model = main.Model();
  BlockmodelMainLink link;
  link.restrictedOptions = [&model] { return model.items.Checked("Simple1"); };
  link.shortReport = [&model] { return model.items.Checked("ShortReport1"); };
  link.randomMode = [&model] { return model.Tag == 1; };
  link.objectsChanged = WithoutMemoryCap([&main] { main.SyncAll(); });
  oneMode.Model().link = link;
  twoMode.Model().link = link;
  model.openBlockmodeling = WithoutMemoryCap([&oneMode, &twoMode](bool isTwoMode, bool random) {
    BlockmodelWindow& open = isTwoMode ? twoMode : oneMode;
    BlockmodelWindow& other = isTwoMode ? oneMode : twoMode;
    other.hide();
    other.Model().visible = false;
    open.OpenWindow(random);
  });
}

}  // namespace

bool Program::Create() {
  keeper_ = std::make_unique<WindowKeeper>();
  // The windows' painting may wait on the toolkit's threads: they are had
  // now, while the memory has room for them.
  QtPlatform::KeepToolkitThreads();
  // While a command has the memory all but used up, its report lines do not
  // let the windows paint and handle events: the toolkit would fail inside.
  if (auto* qt = dynamic_cast<QtPlatform*>(&st_.platform))
    qt->SetEventRoomCheck([this] { return WindowRoom(st_) > 0; });
  // 1. The main window; its creation settles the working directory, which
  // every later window reads its settings from.
  main_ = Add(std::make_unique<MainWindow>(st_, args_, startDirectory_), true);  // its Stop button: see ShowBusy
  if (!main_->Initialize()) return false;
  WindowSettings& ws = main_->Settings();
  const std::string ini = st_.InWorkingDirectory(kSettingsFileName);

  LineEditorWindow* lineEditor = Add(std::make_unique<LineEditorWindow>(st_), false);
  ObjectEditors editors;
  editors.partition = Add(std::make_unique<PartitionWindow>(st_), false);
  report_ = Add(std::make_unique<ReportWindow>(st_), true);  // reads its own keys
  editors.permutation = Add(std::make_unique<PermutationWindow>(st_), false);
  editors.cluster = Add(std::make_unique<ClusterWindow>(st_), false);
  // The tree window lists the vertices of its nodes in the cluster window.
  editors.hierarchy = Add(std::make_unique<HierarchyWindow>(st_, *editors.cluster), false);
  ReadDrawWindowSettings(st_, ini, ws.draw);
  drawWindow_ = Add(std::make_unique<DrawWindow>(st_, ws.draw), false);
  // Pictures exported from the drawing window take the export defaults
  // window's values as they are at the time of the export.
  drawWindow_->SetExportDefaults(&ws.exportDefaults);
  RegisterDrawCommands(main_->Model().commands, drawWindow_->Session());
  DrawWindow* drawWindow = drawWindow_;
  main_->Model().drawing = &drawWindow_->Session();
  RegisterLineEditorCommands(main_->Model().commands, lineEditor->Editor());
  ConnectLineEditor(*drawWindow_, lineEditor->Editor(), main_->Model());
  InstallNetworkViewer(main_->Model(), *lineEditor);
  OptionsDialog* options = Add(std::make_unique<OptionsDialog>(st_), false);
  options->ReadSettingsAtCreation(ws.options);
  // The colour list is made first so that the export defaults can open it;
  // it takes its own place in the order further down.
  auto colourList = std::make_unique<ColourListWindow>();
  ReadExportDialogSettings(st_, ini, ws.exportDefaults);
  exportDefaults_ = Add(std::make_unique<ExportDefaultsWindow>(st_, ws.exportDefaults, *colourList), false);
  exportDefaults_->ApplyPlace(ws.exportDefaults.place);
  // What the commands show in other windows is shown outside their cap.
  drawWindow_->onExportOptions = WithoutMemoryCap([this] { exportDefaults_->ShowWindow(); });
  drawWindow_->onColourTable =
      WithoutMemoryCap([options](int table) { options->ShowColorPanels(static_cast<ColorTable>(table)); });
  main_->aboutBox = Add(std::make_unique<AboutBox>(), true);
  editors.vector = Add(std::make_unique<VectorWindow>(st_), false);
  // The editor windows answer the selectors' double-clicks from the start.
  UseObjectEditors(main_->Model(), editors);
  ReadOneModeBlockmodelSettings(st_, ini, ws.blockmodel);
  BlockmodelWindow* oneMode = Add(std::make_unique<BlockmodelWindow>(st_, false, ws.blockmodel), false);
  ReadTwoModeBlockmodelSettings(st_, ini, ws.blockmodel);
  BlockmodelWindow* twoMode = Add(std::make_unique<BlockmodelWindow>(st_, true, ws.blockmodel), false);
  ConnectBlockmodelWindows(*main_, *oneMode, *twoMode);
  Add(std::move(colourList), true);

  // The panel's RUN runs as a menu item of the main window, whose selectors
  // then show the partitions made.
  MainWindow* mainWindow = main_;
  options->SetBalanceHandler([mainWindow] { mainWindow->RunItem(kBalanceCommand); });
  options->SetRepeatHandler([mainWindow] { mainWindow->RunItem(kRepeatCommand); });
  main_->Model().repeatCaption = WithoutMemoryCap([options](const std::string& text) {
    options->setWindowTitle(QString::fromStdString(text));
  });
  main_->showOptions = [options](OptionsPage page) {
    options->ShowPanel(OptionsPanelOf(page));
    return true;
  };
  ReportWindow* report = report_;
  ExportDefaultsWindow* exportDefaults = exportDefaults_;
  main_->collectOtherWindows = [report, options, exportDefaults, drawWindow, oneMode,
                                twoMode](WindowSettings& s) {
    oneMode->CollectSettings();
    twoMode->CollectSettings();
    s.exportDefaults.place = exportDefaults->Place();
    s.report = report->Place();
    s.options = options->Place();
    s.draw.place = drawWindow->Place();
  };
  main_->applyOtherWindows = [report, options, exportDefaults, drawWindow, oneMode,
                              twoMode](const WindowSettings& s) {
    drawWindow->SyncMenus();
    // The blockmodeling values are options: the windows show them again.
    oneMode->Sync();
    twoMode->Sync();
    exportDefaults->SyncFromSettings();
    exportDefaults->ApplyPlace(s.exportDefaults.place);
    options->SyncFromState();
    options->ApplyPlace(s.options);
    report->ApplySettings(s.report);
    drawWindow->ApplyPlace(s.draw.place);
  };
  return true;
}

}  // namespace vexal
