// The main window ("Form1"): the menu bar, the six object panels with their
// selectors and speed buttons, start-up and closing. It shows the Qt-free
// MainWindowModel and hands every user action to it.
#pragma once

#include <QComboBox>
#include <QMainWindow>
#include <QPointer>

class QListWidget;
#include <functional>
#include <QKeySequence>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/mainmodel.h"
#include "core/settings.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace vexal {

class State;
class AboutBox;
class QtPlatform;

// A selector's combo box: its list is refilled just before it opens.
class SelectorCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> beforePopup;
  void showPopup() override;
};

class MainWindow : public QMainWindow, public MainWindowHost {
 public:
  // `args` are the command-line parameters, `startDirectory` the current
  // directory when the program started. Nothing is initialised yet.
  MainWindow(State& st, std::vector<std::string> args, std::string startDirectory,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // The creation steps: working directory (false when the user cancelled
  // its choice: the program must end at once), start values, session log,
  // report file, colours, "vexal.ini", the edition switch, the font.
  bool Initialize();
  // The first show: the 64-bit check, then the start-up macro or the
  // command-line file. Runs once (the window calls it when first shown).
  void FormShow();

  MainWindowModel& Model() { return model_; }
  WindowSettings& Settings() { return model_.settings; }
  QAction* Action(const std::string& item) const;
  QMenu* Menu(const std::string& item) const;
  QComboBox* Combo(const std::string& name) const;
  QToolButton* SpeedButton(const std::string& name) const;
  QPushButton* PanelButton(const std::string& name) const;
  // Shown while a command runs: stops it (as Esc in any window does).
  QPushButton* StopButton() const { return stopButton_; }
  QFrame* Panel(const std::string& name) const;

  // Runs a menu item as if the user chose it, then shows the results.
  void RunItem(const std::string& item);
  // Shows what the model holds: selectors, menu items, colours, caption.
  void SyncAll();

  // The windows that the main window opens (set by the program).
  std::function<bool(OptionsPage)> showOptions;
  AboutBox* aboutBox = nullptr;
  // Called when the main window has closed (the program then ends).
  std::function<void()> onClosed;
  // The settings of the other windows: taken from them before the settings
  // file is written, given to them after Options > Ini File > Load.
  std::function<void(WindowSettings&)> collectOtherWindows;
  std::function<void(const WindowSettings&)> applyOtherWindows;

  // MainWindowHost.
  void AppearanceChanged() override;
  void LayoutChanged() override;
  bool ShowOptionsDialog(OptionsPage panel) override;
  void ShowAboutBox() override;
  void CloseMainWindow() override;
  void ApplyPlace(const WindowPlace& place) override;
  WindowPlace CurrentPlace() const override;
  void CollectOtherWindowSettings(WindowSettings& settings) override;
  void OtherWindowSettingsLoaded() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Binding {
    Selector* selector;
    SelectorCombo* combo;
    ObjectKind kind;
    bool first;
    int revision = -1;
  };

  void BuildMenus();
  void BuildMenu(QMenu* menu, const std::vector<MenuNode>& nodes);
  QWidget* BuildPanels();
  void SyncSelectors();
  void SyncMenu();
  void BuildProgramList();
  void SyncProgramList();
  void ApplyAppearance();
  void FitHeight();
  void FitMenuBar();
  void ReadStartFile();
  Binding* BindingOf(QObject* object);
  // The busy state: while a command runs the window's menus and panels wait
  // and the Stop button shows; the window itself stays enabled for it.
  void ShowBusy(bool busy);
  void PlaceStopButton();

  State& st_;
  MainWindowModel model_;
  std::vector<std::string> args_;
  std::string startDirectory_;
  bool shown_ = false;
  bool formShown_ = false;
  bool closing_ = false;
  QPushButton* stopButton_ = nullptr;
  std::vector<QPointer<QWidget>> waiting_;  // the parts disabled during a command

  std::map<std::string, QAction*> actions_;
  std::set<QKeySequence> menuKeys_;  // the keys that menu items carry
  std::map<std::string, QMenu*> menus_;
  std::vector<Binding> bindings_;
  std::map<std::string, QToolButton*> speedButtons_;
  std::map<std::string, QPushButton*> panelButtons_;
  std::vector<QLabel*> panelLabels_;
  std::map<std::string, QFrame*> panels_;
  int menuRevision_ = -1;
  QListWidget* programList_ = nullptr;
  int programListRevision_ = -1;
};

}  // namespace vexal
