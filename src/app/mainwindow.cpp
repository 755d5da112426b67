// The main window ("Form1").
#include "app/mainwindow.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <set>

#include "app/menu_macro.h"
#include "app/program.h"
#include "files/project.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/startup.h"
#include "core/stop.h"
#include "core/state.h"
#include "core/ui/window_place.h"
#include "files/netread.h"
#include "platform/ui/qt_platform.h"

namespace vexal {

namespace {

QString Q(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

QColor ToQColor(std::uint32_t c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// A caption as menu text: "&" is shown as itself, and a top-level menu gets
// its keyboard mnemonic before the letter at `mnemonic` (-1: none).
QString MenuText(const std::string& caption, int mnemonic) {
  QString text;
  const QString c = Q(caption);
  for (qsizetype i = 0; i < c.size(); ++i) {
    if (i == mnemonic) text += '&';
    if (c[i] == '&') text += '&';
    text += c[i];
  }
  return text;
}

constexpr int kComboMinWidth = 260;

// Esc in any window of the program stops the running command; in a dialog
// that the command opened it answers the dialog as always.
class StopKey : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        CommandRunning() && QApplication::activeModalWidget() == nullptr) {
      RequestStop();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void SelectorCombo::showPopup() {
  if (beforePopup) beforePopup();
  QComboBox::showPopup();
}

// ---- Construction ----

MainWindow::MainWindow(State& st, std::vector<std::string> args, std::string startDirectory,
                       QWidget* parent)
    : QMainWindow(parent),
      st_(st),
      model_(st),
      args_(std::move(args)),
      startDirectory_(std::move(startDirectory)) {
  setObjectName("Form1");
  setWindowTitle("Vexal");
  model_.host = this;
  BuildMenus();
  setCentralWidget(BuildPanels());
  BuildProgramList();
  move(260, 120);
  resize(965, 400);
  setMinimumWidth(560);
  // The window stays enabled during a command for its Stop button; its menus
  // and panels wait (ShowBusy).
  stopButton_ = new QPushButton("Stop (Esc)", this);
  stopButton_->setObjectName("StopButton");
  stopButton_->setToolTip("Stop the running command: everything stays as it was before it began");
  stopButton_->hide();
  connect(stopButton_, &QPushButton::clicked, this, [] { RequestStop(); });
  if (auto* qt = dynamic_cast<QtPlatform*>(&st_.platform)) {
    qt->RegisterWindow(this, true);
    qt->AddBusyListener([w = QPointer<MainWindow>(this)](bool busy) {
      if (w) w->ShowBusy(busy);
    });
    if (qt->IsBusy()) ShowBusy(true);
  }
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(new StopKey(this));
  ApplyAppearance();
  SyncAll();
  // Commands of the drawing window, the line editor and the object editors
  // make or retitle current objects too: whenever the program waits for the
  // user, the selectors, menus and caption show what is current, whichever
  // window changed it. Each step compares a revision, so waiting costs little.
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
    connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &MainWindow::SyncAll);
}

MainWindow::~MainWindow() { model_.host = nullptr; }

void MainWindow::BuildMenus() {
  menuBar()->setObjectName("MainMenu1");
  std::set<QChar> usedMnemonics;
  std::set<QKeySequence> usedKeys;
  for (const MenuNode& top : MainMenuTree()) {
    // The first letter of the caption not yet taken by another top menu.
    int mnemonic = -1;
    const QString caption = Q(top.caption);
    for (qsizetype i = 0; i < caption.size(); ++i) {
      const QChar ch = caption[i].toLower();
      if (ch.isLetter() && usedMnemonics.insert(ch).second) {
        mnemonic = static_cast<int>(i);
        break;
      }
    }
    QMenu* menu = menuBar()->addMenu(MenuText(top.caption, mnemonic));
    menu->setObjectName(Q(top.name));
    menu->menuAction()->setObjectName(Q(top.name));
    menus_[top.name] = menu;
    actions_[top.name] = menu->menuAction();
    BuildMenu(menu, top.children);
  }
  // A key that two items share (Ctrl+X) belongs to the first in menu order.
  ForEachMenuNode(MainMenuTree(), [&](const MenuNode& n, const std::string&) {
    if (n.shortcut.empty()) return;
    const QKeySequence key(Q(n.shortcut));
    auto it = actions_.find(n.name);
    if (it == actions_.end() || !usedKeys.insert(key).second) return;
    it->second->setShortcut(key);
    menuKeys_.insert(key);
  });
}

void MainWindow::BuildMenu(QMenu* menu, const std::vector<MenuNode>& nodes) {
  for (const MenuNode& n : nodes) {
    if (n.separator) {
      menu->addSeparator();
      continue;
    }
    if (n.IsSubmenu()) {
      QMenu* sub = menu->addMenu(MenuText(n.caption, -1));
      sub->setObjectName(Q(n.name));
      sub->menuAction()->setObjectName(Q(n.name));
      menus_[n.name] = sub;
      actions_[n.name] = sub->menuAction();
      BuildMenu(sub, n.children);
      continue;
    }
    QAction* a = menu->addAction(MenuText(n.caption, -1));
    a->setObjectName(Q(n.name));
    a->setCheckable(n.checkable);
    const std::string name = n.name;
    connect(a, &QAction::triggered, this, [this, name] { RunItem(name); });
    actions_[n.name] = a;
  }
}

QWidget* MainWindow::BuildPanels() {
  struct ComboDef {
    const char* name;
    Selector* selector;
    bool first;
  };
  struct PanelDef {
    const char* panel;
    ObjectKind kind;
    const char* captionName;
    const char* caption;
    const char* hint;  // empty for a label
    std::vector<ComboDef> combos;
  };
  Selectors& s = st_.selectors;
  const std::vector<PanelDef> defs = {
      {"Panel6", ObjectKind::Network, "NetButton", "Networks", "Show/Hide Second Network",
       {{"Relations", &s.Relations, true}, {"Druginet", &s.Druginet, false}}},
      {"Panel5", ObjectKind::Partition, "PartButton", "Partitions",
       "Show/Hide Second and Third Partition",
       {{"Clustering", &s.Clustering, true},
        {"Drugipart", &s.Drugipart, false},
        {"TretjiPart", &s.TretjiPart, false}}},
      {"Panel3", ObjectKind::Vector, "VecButton", "Vectors", "Show/Hide Second Vector",
       {{"Vector", &s.Vector, true}, {"Drugivekt", &s.Drugivekt, false}}},
      {"Panel7", ObjectKind::Permutation, "PermButton", "Permutations",
       "Show/Hide Second Permutation",
       {{"Permutation", &s.Permutation, true}, {"Drugiperm", &s.Drugiperm, false}}},
      {"Panel1", ObjectKind::Cluster, "Label3", "Cluster", "", {{"Cluster", &s.Cluster, true}}},
      {"Panel2", ObjectKind::Hierarchy, "Label5", "Hierarchy", "",
       {{"Hierarchy", &s.Hierarchy, true}}},
  };

  auto* central = new QWidget(this);
  central->setObjectName("Central");
  auto* stack = new QVBoxLayout(central);
  stack->setContentsMargins(5, 5, 5, 5);
  stack->setSpacing(1);

  const QIcon icons[3] = {style()->standardIcon(QStyle::SP_DialogOpenButton),
                          style()->standardIcon(QStyle::SP_DialogSaveButton),
                          style()->standardIcon(QStyle::SP_FileDialogDetailedView)};
  int captionWidth = 0;
  {
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    for (const PanelDef& d : defs)
      captionWidth = std::max(captionWidth, fm.horizontalAdvance(d.caption) + 24);
  }

  for (const PanelDef& d : defs) {
    auto* frame = new QFrame(central);
    frame->setObjectName(d.panel);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    panels_[d.panel] = frame;
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(5, 4, 5, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);

    // The caption control: a button that shows and hides the second
    // selectors, or a plain label.
    QWidget* caption = nullptr;
    if (*d.hint != '\0') {
      auto* b = new QPushButton(d.caption, frame);
      b->setObjectName(d.captionName);
      b->setToolTip(d.hint);
      const ObjectKind kind = d.kind;
      connect(b, &QPushButton::clicked, this, [this, kind] {
        model_.PanelButtonClick(kind);
        SyncAll();
      });
      panelButtons_[d.captionName] = b;
      caption = b;
    } else {
      auto* l = new QLabel(d.caption, frame);
      l->setObjectName(d.captionName);
      l->setAlignment(Qt::AlignCenter);
      panelLabels_.push_back(l);
      caption = l;
    }
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setFixedWidth(captionWidth);
    grid->addWidget(caption, 0, 0, Qt::AlignVCenter);

    int column = 1;
    for (const SpeedButtonSpec& b : SpeedButtons()) {
      if (b.kind != d.kind) continue;
      auto* tb = new QToolButton(frame);
      tb->setObjectName(b.name);
      tb->setToolTip(b.hint);
      tb->setIcon(icons[b.role]);
      tb->setAutoRaise(true);
      const std::string item = b.item;
      connect(tb, &QToolButton::clicked, this, [this, item] { RunItem(item); });
      speedButtons_[b.name] = tb;
      grid->addWidget(tb, 0, column++, Qt::AlignVCenter);
    }

    int row = 0;
    for (const ComboDef& c : d.combos) {
      auto* combo = new SelectorCombo(frame);
      combo->setObjectName(c.name);
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->setCompleter(nullptr);
      combo->setMaxVisibleItems(20);
      combo->setMinimumWidth(kComboMinWidth);
      combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      combo->installEventFilter(this);
      combo->lineEdit()->installEventFilter(this);
      Selector* sel = c.selector;
      const ObjectKind kind = d.kind;
      if (c.first) {
        connect(combo, &QComboBox::activated, this, [this, combo, kind](int index) {
          model_.FirstSelectorChanged(kind, S(combo->itemText(index)));
          SyncAll();
        });
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, combo, kind](const QString& typed) {
                  model_.FirstSelectorChanged(kind, S(typed));
                  SyncAll();
                  // Typing does not pick an object: the list drops so that
                  // the user can choose one.
                  if (combo->lineEdit()->text() != typed && combo->count() > 0)
                    QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
                });
      } else {
        // The second and third selectors only take a choice from their list.
        combo->lineEdit()->setReadOnly(true);
        combo->beforePopup = [this, sel] {
          model_.SecondSelectorDropDown(*sel);
          SyncSelectors();
        };
        connect(combo, &QComboBox::activated, this, [this, sel](int index) {
          model_.SecondSelectorChosen(*sel, index);
          SyncAll();
        });
      }
      bindings_.push_back({sel, combo, kind, c.first});
      grid->addWidget(combo, row++, column);
    }
    grid->setColumnStretch(column, 1);
    stack->addWidget(frame);
  }
  stack->addStretch(0);
  return central;
}

// ---- Start-up ----

bool MainWindow::Initialize() {
  const char* home = std::getenv("HOME");
  if (!SettleWorkingDirectory(st_, startDirectory_, home != nullptr ? home : "/")) return false;
  InitializeProgramState(st_);
  InitColorOrderTables(st_);
  // Panels at full height with their second and third selectors, default
  // colours (the four stored colour texts included).
  model_.colours = MainWindowColours{};
  model_.SetDefaultMainWindowColors();
  SyncMenu();
  FitMenuBar();
  model_.ReadSettingsAtStart();
  model_.ApplyEditionSwitch();
  RefreshObjectCombos(st_);
  ApplyAppearance();
  LayoutChanged();
  SyncAll();
  return true;
}

// Without a place from the settings file: wide enough for the whole menu bar
// when the screen allows it, and on the screen.
void MainWindow::FitMenuBar() {
  int w = std::max(width(), menuBar()->sizeHint().width() + 10);
  const QScreen* screen = QGuiApplication::screenAt(pos() + QPoint(40, 10));
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect area = screen->availableGeometry();
    w = std::min(w, area.width());
    int left = x();
    if (left + w > area.right()) left = std::max(area.left(), area.right() + 1 - w);
    if (left != x()) move(left, y());
  }
  if (w != width()) resize(w, height());
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // Selectors hidden before the first show (by the settings file) only leave
  // the layout once the window is shown: fit the height again.
  FitHeight();
  // After the window has painted: the check and the start file may show
  // dialogs and a report.
  QTimer::singleShot(0, this, [this] { FormShow(); });
}

void MainWindow::FormShow() {
  if (formShown_) return;
  formShown_ = true;
  if (!st_.platform.Is64Bit()) {
    st_.platform.ShowMessage("This version of Vexal works on 64bit Windows only!");
    st_.platform.Terminate();
    return;
  }
  ReadStartFile();
  SyncAll();
}

void MainWindow::ReadStartFile() {
  const StartupFile f = ChooseStartupFile(st_, args_, startDirectory_);
  switch (f.kind) {
    case StartupFileKind::None:
      return;
    case StartupFileKind::Macro:
      st_.PlayingMacroFile = false;
      PlayMacroFile(st_, &model_.settings, f.name, &model_, true);
      return;
    case StartupFileKind::Project:
      ReadProjectFile(st_, f.name);
      RefreshObjectCombos(st_);
      return;
    case StartupFileKind::Network: {
      int kind = 0;
      std::int32_t firstMode = 0;
      if (!ReadNetworkFile(st_, f.name, kind, firstMode)) return;
      Selectors& s = st_.selectors;
      FillNetworkCombo(st_, st_.CurrentNetwork, s.Relations);
      FillPartitionCombo(st_, st_.CurrentPartition, s.Clustering, true);
      FillVectorCombo(st_, st_.CurrentVector, s.Vector);
      std::error_code ec;
      const std::filesystem::path cwd = std::filesystem::current_path(ec);
      st_.Net_Dir = ec ? st_.WorkingDirectory : cwd.string();
      return;
    }
  }
}

// ---- The busy state ----

void MainWindow::ShowBusy(bool busy) {
  if (busy) {
    if (!stopButton_->isHidden()) return;
    waiting_.clear();
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (w == stopButton_ || w->isWindow() || !w->isEnabled()) continue;
      w->setEnabled(false);
      waiting_.emplace_back(w);
    }
    // The selectors keep their own colours when disabled: the panels are
    // dimmed so that the waiting shows, with the busy cursor over them.
    if (QWidget* panels = centralWidget()) {
      auto* dim = new QGraphicsOpacityEffect(panels);
      dim->setOpacity(0.45);
      panels->setGraphicsEffect(dim);
      panels->setCursor(Qt::BusyCursor);
    }
    PlaceStopButton();
    stopButton_->show();
    stopButton_->raise();
    return;
  }
  stopButton_->hide();
  if (QWidget* panels = centralWidget()) {
    panels->setGraphicsEffect(nullptr);
    panels->unsetCursor();
  }
  for (const QPointer<QWidget>& w : waiting_)
    if (w) w->setEnabled(true);
  waiting_.clear();
}

// At the right end of the menu bar's row, where no menu title stands and
// nothing of the panels is covered.
void MainWindow::PlaceStopButton() {
  stopButton_->adjustSize();
  const QRect bar = menuBar() != nullptr ? menuBar()->geometry() : QRect(0, 0, width(), 0);
  const int height = std::max(bar.height(), stopButton_->sizeHint().height());
  stopButton_->resize(stopButton_->width(), height);
  stopButton_->move(width() - stopButton_->width() - 4, bar.top());
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (stopButton_ != nullptr && !stopButton_->isHidden()) PlaceStopButton();
}

// ---- Closing ----

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  // While a command runs the program cannot stop in between; the report
  // window's "Stop and Exit Vexal" is the way out then.
  if (auto* qt = dynamic_cast<QtPlatform*>(&st_.platform); qt != nullptr && qt->IsBusy()) {
    event->ignore();
    return;
  }
  if (!model_.MayClose()) {
    event->ignore();
    return;
  }
  closing_ = true;
  model_.WriteSettingsAtExit();
  event->accept();
  if (onClosed) onClosed();
}

// The host's work for the commands of the model is the window's: it is done
// outside the command's cap (see MemoryCapLifted).
void MainWindow::CloseMainWindow() {
  const MemoryCapLifted lifted;
  close();
}

// ---- Commands and synchronisation ----

void MainWindow::RunItem(const std::string& item) {
  // While a command runs its menus wait, their keys too: the window stays
  // enabled only for the Stop button.
  if (auto* qt = dynamic_cast<QtPlatform*>(&st_.platform); qt != nullptr && qt->IsBusy()) return;
  model_.RunMenuItemGuarded(item);
  // Qt flips a check mark when its item is chosen; the command decides it.
  if (QAction* a = Action(item); a != nullptr && a->isCheckable()) a->setChecked(model_.items.Checked(item));
  SyncAll();
}

// The list of the user programs (Tools > Edit Parameters, Remove Program):
// over the panels, filling the client area while it is shown.
void MainWindow::BuildProgramList() {
  programList_ = new QListWidget(centralWidget());
  programList_->setObjectName("ListBox1");
  programList_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  programList_->hide();
  connect(programList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    model_.programList.clickedRow = programList_->row(item);
    RunItem("ListBox1");
  });
  // Escape puts the list away without choosing.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), programList_);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] {
    model_.programList.visible = false;
    ++model_.programList.revision;
    SyncProgramList();
  });
}

void MainWindow::SyncProgramList() {
  const ProgramList& list = model_.programList;
  if (programList_ == nullptr || programListRevision_ == list.revision) return;
  programListRevision_ = list.revision;
  programList_->clear();
  for (const std::string& line : list.lines) programList_->addItem(Q(line));
  programList_->setToolTip(Q(list.hint));
  programList_->setGeometry(centralWidget()->rect());
  programList_->setVisible(list.visible);
  if (list.visible) programList_->raise();
}

void MainWindow::SyncAll() {
  SyncSelectors();
  SyncMenu();
  SyncProgramList();
  if (windowTitle() != Q(model_.caption)) setWindowTitle(Q(model_.caption));
}

void MainWindow::SyncSelectors() {
  bool visibilityChanged = false;
  for (Binding& b : bindings_) {
    const Selector& s = *b.selector;
    if (b.combo->isHidden() == s.visible) {
      b.combo->setVisible(s.visible);
      visibilityChanged = true;
    }
    if (b.revision == s.revision) continue;
    const QSignalBlocker block(b.combo);
    const QSignalBlocker blockEdit(b.combo->lineEdit());
    b.combo->clear();
    QStringList list;
    list.reserve(static_cast<qsizetype>(s.items.size()));
    for (const std::string& it : s.items) list << Q(it);
    b.combo->addItems(list);
    b.combo->setCurrentIndex(s.itemIndex < b.combo->count() ? s.itemIndex : -1);
    b.combo->setEditText(Q(s.text));
    b.combo->lineEdit()->setCursorPosition(0);
    b.revision = s.revision;
  }
  if (visibilityChanged) FitHeight();
}

void MainWindow::SyncMenu() {
  const MenuItemMemory& items = model_.items;
  if (items.revision() == menuRevision_) return;
  menuRevision_ = items.revision();
  for (auto& [name, action] : actions_) {
    const MenuItemState* s = items.Find(name);
    if (s == nullptr) continue;
    if (!s->submenu) {
      const QString text = MenuText(s->caption, -1);
      if (action->text() != text) action->setText(text);
      action->setCheckable(s->checkable);
      if (s->checkable) action->setChecked(s->Checked);
    }
    action->setVisible(s->Visible);
    if (s->submenu) {
      // Disabled through its popup, so that enabling the window again after
      // a command (which enables every popup that was not disabled itself)
      // never enables the menu behind the user's back.
      if (QMenu* m = Menu(name)) m->setEnabled(s->Enabled);
      action->setEnabled(s->Enabled);
    } else {
      // An item below a disabled menu keeps its shortcut key from running it.
      action->setEnabled(items.Available(name));
    }
  }
  // The three editing buttons follow the edition like their menu items.
  for (const char* b : {"SpeedButton12", "SpeedButton15", "SpeedButton17"})
    if (QToolButton* tb = SpeedButton(b)) tb->setEnabled(st_.VertexDataKept);
}

// ---- Appearance and layout ----

void MainWindow::ApplyAppearance() {
  const MainWindowColours& c = model_.colours;
  const QColor panel = ToQColor(c.panel);
  const QColor dropDown = ToQColor(c.dropDown);
  const QColor fontColour = ToQColor(c.font);

  // The proportional font; a name this system lacks (the start value is a
  // Windows font) leaves the desktop's own family.
  QFont base = QApplication::font();
  const QString family = Q(st_.options.FontName);
  if (!family.isEmpty() && QFontDatabase::hasFamily(family)) base.setFamily(family);
  if (font().family() != base.family()) setFont(base);

  for (auto& [name, frame] : panels_) {
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, panel);
    frame->setPalette(p);
    frame->setAutoFillBackground(true);
  }
  QFont bold = base;
  bold.setBold(true);
  for (Binding& b : bindings_) {
    QPalette p = b.combo->palette();
    p.setColor(QPalette::Base, dropDown);
    p.setColor(QPalette::Text, fontColour);
    p.setColor(QPalette::ButtonText, fontColour);
    b.combo->setPalette(p);
    b.combo->lineEdit()->setPalette(p);
    b.combo->setFont(bold);
  }
  for (auto& [name, button] : panelButtons_) {
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, fontColour);
    button->setPalette(p);
    button->setFont(bold);
  }
  for (QLabel* l : panelLabels_) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, fontColour);
    l->setPalette(p);
    l->setFont(bold);
  }
  if (!st_.VertexDataKept) {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(14220759));
    setPalette(p);
  }
  setWindowTitle(Q(model_.caption));
}

void MainWindow::AppearanceChanged() {
  const MemoryCapLifted lifted;
  ApplyAppearance();
  FitHeight();
}

void MainWindow::LayoutChanged() {
  const MemoryCapLifted lifted;
  for (Binding& b : bindings_) b.combo->setVisible(b.selector->visible);
  FitHeight();
}

// The height always follows the panel stack; only the width is the user's.
void MainWindow::FitHeight() {
  // A panel whose selector was just hidden or shown tells the stack its new
  // height only from its own layout: settle the panels first, or the stack
  // keeps the old height and leaves an empty band.
  for (auto& [name, panel] : panels_)
    if (QLayout* l = panel->layout()) {
      l->invalidate();
      l->activate();
    }
  if (QLayout* l = centralWidget()->layout()) {
    l->invalidate();
    l->activate();
  }
  const int h = centralWidget()->sizeHint().height() + menuBar()->sizeHint().height();
  setMinimumHeight(h);
  setMaximumHeight(h);
  if (height() != h) resize(width(), h);
}

void MainWindow::ApplyPlace(const WindowPlace& place) {
  const MemoryCapLifted lifted;
  // The height always follows the panel stack.
  ApplyWindowPlace(*this, place, 0, {.position = true, .width = true, .height = false});
}

WindowPlace MainWindow::CurrentPlace() const {
  WindowPlace p = WindowPlaceOf(*this, 0);
  p.ClientHeight = std::max(1, centralWidget()->height());
  return p;
}

// ---- Other windows ----

bool MainWindow::ShowOptionsDialog(OptionsPage panel) {
  const MemoryCapLifted lifted;
  return showOptions ? showOptions(panel) : false;
}

void MainWindow::ShowAboutBox() {
  const MemoryCapLifted lifted;
  if (aboutBox == nullptr) return;
  aboutBox->setWindowTitle(Q(model_.caption));
  QPalette p = aboutBox->palette();
  p.setColor(QPalette::Window, ToQColor(model_.colours.dropDown));
  p.setColor(QPalette::Base, ToQColor(model_.colours.dropDown));
  p.setColor(QPalette::Text, ToQColor(model_.colours.font));
  p.setColor(QPalette::WindowText, ToQColor(model_.colours.font));
  aboutBox->setPalette(p);
  aboutBox->FitMemoFont(logicalDpiY());
  aboutBox->show();
  aboutBox->raise();
}

void MainWindow::CollectOtherWindowSettings(WindowSettings& settings) {
  if (collectOtherWindows) collectOtherWindows(settings);
}

void MainWindow::OtherWindowSettingsLoaded() {
  const MemoryCapLifted lifted;
  if (applyOtherWindows) applyOtherWindows(model_.settings);
}

// ---- Events of the selectors ----

MainWindow::Binding* MainWindow::BindingOf(QObject* object) {
  for (Binding& b : bindings_)
    if (object == b.combo || object == b.combo->lineEdit()) return &b;
  return nullptr;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::ShortcutOverride && BindingOf(watched) != nullptr) {
    // Typed text never stays in a selector, so its editing keys (Ctrl+A,
    // Ctrl+V, Ctrl+X, ...) are left to the menu items that carry them.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (menuKeys_.count(QKeySequence(key->keyCombination())) != 0) {
      event->ignore();
      return true;
    }
    return QMainWindow::eventFilter(watched, event);
  }
  if (type != QEvent::MouseButtonDblClick && type != QEvent::KeyPress)
    return QMainWindow::eventFilter(watched, event);
  Binding* b = BindingOf(watched);
  if (b == nullptr) return QMainWindow::eventFilter(watched, event);
  if (type == QEvent::MouseButtonDblClick) {
    if (b->first) model_.ViewCurrent(b->kind);
    else model_.ViewSecond(*b->selector);
    SyncAll();
    return true;
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  const QString text = key->text().toUpper();
  if (b->first && key->modifiers() == Qt::NoModifier &&
      ((b->kind == ObjectKind::Partition && text == "P") ||
       (b->kind == ObjectKind::Vector && text == "V"))) {
    model_.AddToCurrentCluster(b->kind);
    SyncAll();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- Access for the program and tests ----

QAction* MainWindow::Action(const std::string& item) const {
  auto it = actions_.find(item);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* MainWindow::Menu(const std::string& item) const {
  auto it = menus_.find(item);
  return it == menus_.end() ? nullptr : it->second;
}

QComboBox* MainWindow::Combo(const std::string& name) const {
  for (const Binding& b : bindings_)
    if (b.combo->objectName() == Q(name)) return b.combo;
  return nullptr;
}

QToolButton* MainWindow::SpeedButton(const std::string& name) const {
  auto it = speedButtons_.find(name);
  return it == speedButtons_.end() ? nullptr : it->second;
}

QPushButton* MainWindow::PanelButton(const std::string& name) const {
  auto it = panelButtons_.find(name);
  return it == panelButtons_.end() ? nullptr : it->second;
}

QFrame* MainWindow::Panel(const std::string& name) const {
  auto it = panels_.find(name);
  return it == panels_.end() ? nullptr : it->second;
}

}  // namespace vexal
