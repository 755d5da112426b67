// The main window without its widgets: menu memory, command dispatch, the
// rules of the object selectors, the panel buttons, the viewers behind a
// double-click, the main window's colours and fonts, the edition switch and
// the exit question. The Qt window (mainwindow.h) shows this model and hands
// every user action to it; tests drive it headless.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_skeleton.h"
#include "app/menu_tree.h"
#include "core/settings.h"

namespace vexal {

class State;
struct Selector;
class DrawingSession;

// The panels of the Options dialog that the menus open (each opening shows
// exactly one); the window maps them onto the dialog's own panels.
enum class OptionsPage {
  ReadSave,    // "Read / Save Options"
  Connection,  // "Type of Connection"
  Fragment,    // "Type of Fragment"
  Colors,      // the colour panels
  Clustering,  // "Hierarchical Clustering"
  Constraint,  // "Clustering wih Constraint"
  Signed,      // "Partitioning Signed Graphs"
  Repeat,      // the fixed objects and "Repeat Last Command"
};

// What the model asks of the window that shows it.
class MainWindowHost {
 public:
  virtual ~MainWindowHost() = default;
  // Colours or fonts of the model changed: show them.
  virtual void AppearanceChanged() = 0;
  // A second or third selector was shown or hidden: restack the panels.
  virtual void LayoutChanged() = 0;
  // Shows the Options dialog on one panel; false when there is none yet.
  virtual bool ShowOptionsDialog(OptionsPage panel) = 0;
  virtual void ShowAboutBox() = 0;
  // Closes the main window (which asks the exit question and ends the program).
  virtual void CloseMainWindow() = 0;
  // The main window's place: applied from the settings file, read for it.
  virtual void ApplyPlace(const WindowPlace& place) = 0;
  virtual WindowPlace CurrentPlace() const = 0;
  // Options > Ini File > Load read new settings for the other windows too.
  virtual void OtherWindowSettingsLoaded() {}
  // The other windows put their places into the settings before they are
  // written.
  virtual void CollectOtherWindowSettings(WindowSettings&) {}
};

// Colours are 24-bit integers, red in the low byte. The panel and drop-down
// colours are also kept as the decimal texts that the settings file stores;
// the two "Win64" texts are only kept and written back.
struct MainWindowColours {
  std::uint32_t panel = 10789024;
  std::string panelText = "10789024";
  std::string panelTextWin64 = "9146230";
  std::uint32_t dropDown = 14811135;
  std::string dropDownText = "14811135";
  std::string dropDownTextWin64 = "14612478";
  std::uint32_t font = 128;
};

// The viewers behind a double-click on a selector. The parts of the program
// that own them install them here; an empty viewer tells the user that
// viewing is not available yet.
struct ObjectViewers {
  std::function<void(State&, net1&)> ViewNetwork;
  std::function<void(State&, clu1&)> ViewPartition;
  std::function<void(State&, clu1&)> ViewPermutation;
  std::function<void(State&, vec&)> ViewVector;
  std::function<void(State&, skupina&)> ViewCluster;
  std::function<void(State&, hier&)> ViewHierarchy;
};

// The list of the user programs of the Tools menu ("ListBox1"), shown over
// the main window's panels by Edit Parameters and Remove Program; a double
// click on a line runs the item "ListBox1" with `clickedRow` set.
struct ProgramList {
  bool visible = false;
  int mode = 0;      // 1 edit, 2 remove
  std::string hint;  // "Double click to edit", "Double click to remove"
  std::vector<std::string> lines;
  int clickedRow = -1;
  int revision = 0;  // bumped on every change, so that the window resyncs
};

// The speed buttons of the object panels and the menu item whose command
// each runs (the File menu's Read, Save and Edit of its kind).
struct SpeedButtonSpec {
  const char* name;  // "SpeedButton1"
  const char* hint;  // "Read Network"
  const char* item;  // "Read1"
  ObjectKind kind;
  int role;  // 0 read, 1 save, 2 edit
};
const std::vector<SpeedButtonSpec>& SpeedButtons();

class MainWindowModel {
 public:
  explicit MainWindowModel(State& st);

  State& st;
  MenuItemMemory items;
  CommandRegistry commands;
  MainWindowColours colours;
  ObjectViewers viewers;
  MainWindowHost* host = nullptr;
  // The drawing window's session (set by the program): replayed drawing,
  // layout, bitmap and picture lines work in it.
  DrawingSession* drawing = nullptr;
  // What every window keeps in the settings file; the main window is its one
  // writer (at exit and by Options > Ini File > Save).
  WindowSettings settings;
  // The window caption: "Vexal", with "-Vastro" in the edition without
  // vertex data.
  std::string caption = "Vexal";
  // The main window's own Tag: the blockmodeling start mode (1 random start,
  // 0 optimise the current partition).
  std::int32_t Tag = 0;
  ProgramList programList;
  // Opens the 1-mode or the 2-mode blockmodeling window, hiding the other,
  // in random-start or given-partition mode (set by the program).
  std::function<void(bool twoMode, bool random)> openBlockmodeling;
  // Shows the progress of Repeat Last Command in the Options dialog's
  // caption (set by the program).
  std::function<void(const std::string&)> repeatCaption;

  // ---- Commands ----
  // Runs a menu item: its registered handler; for an option item without
  // one, the click on its check mark; otherwise the notice that the command
  // is not available yet. Errors propagate (see RunMenuItemGuarded).
  void RunMenuItem(std::string_view item);
  // RunMenuItem for the window's events: an error escaping the handler is
  // shown and a command bracket left open is closed, so that the windows
  // never stay disabled.
  void RunMenuItemGuarded(std::string_view item);
  // The notice shown for a command that this version does not have yet.
  static std::string NotAvailableText(const std::string& path);

  // ---- Selectors ----
  // A first selector's text changed (an item chosen or text typed): the
  // object whose description equals the text becomes current; otherwise the
  // current object's description is put back (an empty text, or one that
  // begins or ends with "*", and "a" in the network selector, choose the
  // first object).
  void FirstSelectorChanged(ObjectKind kind, const std::string& text);
  // A second or third selector ("Druginet", "Drugipart", "TretjiPart",
  // "Drugiperm", "Drugivekt"): an item chosen (index in its list, -1 none).
  void SecondSelectorChosen(Selector& selector, int index);
  // Its list is about to open: refilled with every object of its kind and
  // one empty item, the selected index kept.
  void SecondSelectorDropDown(Selector& selector);
  // "P" in the partition selector or "V" in the vector selector: the current
  // partition's or vector's number joins the current cluster. True when added.
  bool AddToCurrentCluster(ObjectKind kind);
  // Double-click: the viewer of the current object, or of the object named
  // by a second or third selector (the current objects are left as they were).
  void ViewCurrent(ObjectKind kind);
  void ViewSecond(Selector& selector);
  // The panel buttons "Networks", "Partitions", "Vectors", "Permutations":
  // show or hide the second (and third) selectors.
  void PanelButtonClick(ObjectKind kind);

  // ---- Appearance ----
  void SetDefaultMainWindowColors();

  // ---- Edition switch ----
  // The standard edition hides the menu "Vastro"; the edition without vertex
  // data shows it, appends "-Vastro" to the caption and disables 35 items.
  void ApplyEditionSwitch();
  static const std::vector<const char*>& VastroDisabledItems();

  // ---- Settings file ----
  // The main window's keys of "<WorkingDirectory>/vexal.ini", when it exists,
  // read into `settings.main` and applied (creation of the main window).
  void ReadSettingsAtStart();
  // settings.main -> menu memory, colours, window place.
  void ApplyMainWindowSettings();
  // menu memory, colours, window place -> settings.main.
  void CollectMainWindowSettings();
  // Every window's current settings (places included) into `settings`: what
  // Options > Ini File > Save, SAVEINI and the closing write.
  void CollectAllSettings();
  // The whole settings file "<WorkingDirectory>/vexal.ini" (closing).
  bool WriteSettingsAtExit();

  // ---- Closing ----
  // "Exit <caption> now?" when any object is current; true when the window
  // may close.
  bool MayClose();

 private:
  Selector* SecondSelectorKind(Selector& selector, ObjectKind& kind);
};

// The handlers of this part of the program (Options menu, the File items
// that need no file routines, Info > About, the option items with side
// effects). Later menu parts add their own Register...Commands here.
void RegisterMenuCommands(CommandRegistry& registry);

}  // namespace vexal
