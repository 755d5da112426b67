// The drawing window ("Form8", caption "Draw"): paints the display list of
// the drawing session with QPainter into a picture the size of its client
// area and copies that picture on paint events, so that exposing or moving
// the window never recomputes the drawing. The mouse drags vertices; the
// window's menu runs the layouts and transforms.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "drawing/mouse.h"
#include "drawing/session.h"

class QAction;
class QActionGroup;
class QKeyEvent;
class QMenuBar;
class QMenu;
class QScrollBar;

namespace vexal {

class State;
struct DrawWindowSettings;
struct DrawMenuItem;
struct ExportDialogSettings;

// Paints a display list into an image (also used by the bench): the image
// takes the list's size and is filled with its background first when the
// list says so and `clear` allows it (the later parts of a list painted in
// parts go over the first).
void PaintDisplayList(const DisplayList& list, QImage& image, bool clear = true);

class DrawCanvas;

class DrawWindow : public QWidget, public DrawingView {
 public:
  DrawWindow(State& st, DrawWindowSettings& options);
  ~DrawWindow() override;

  DrawingSession& Session() { return session_; }
  const QImage& Picture() const { return picture_; }
  QWidget* Canvas() const;
  // The window's place as the settings file keeps it.
  WindowPlace Place() const;
  void ApplyPlace(const WindowPlace& place);
  QMenuBar* MenuBar() const { return menuBar_; }
  // Runs a menu item of the window by its name (tests and the menu bar);
  // false when the window has no such item or the item has no handler.
  bool RunItem(const std::string& name);
  // Every menu item of the window in menu order: its name, its menu path
  // ("Options > Lines > GreyScale") and whether it has a handler (the 3D
  // picture exports have none yet and say so when chosen).
  struct MenuItemInfo {
    std::string name, path;
    bool handled = false;
  };
  std::vector<MenuItemInfo> MenuItems() const;
  // Shows every check mark, value caption, scroll bar and item visibility
  // from the options (after a menu command, or when a settings file was read).
  void SyncMenus();
  QScrollBar* ScrollBar(bool horizontal) const { return horizontal ? scroll1_ : scroll2_; }
  // The names of the items that have a handler (the menu coverage test).
  std::vector<std::string> ItemNames() const;

  // DrawingView
  int ClientWidth() const override;
  int ClientHeight() const override;
  void BeforePainting(bool show) override;
  void Present(const DisplayList& list, bool show, const std::string& caption) override;
  bool PresentsParts() const override { return true; }
  void PresentPart(const DisplayList& part) override;
  bool SaveBitmap(const std::string& fileName, std::string& problem) override;
  void ApplyRealProportions() override;
  void ShowColourTable(int table) override;

  // Runs what a key or a mouse event asks (a new painting, a layout step):
  // when the memory runs out inside, it is undone and said, and the event
  // ends there instead of the program.
  void RunEvent(const std::function<void()>& event);
  // Mouse editing in canvas pixels (the canvas forwards its events).
  MouseEditor& Mouse() { return mouse_; }
  void MousePressed(int px, int py, bool leftButton);
  void MouseMoved(int px, int py);
  void MouseReleased(int px, int py);
  int DraggedVertex() const { return mouse_.PickedVertex > 0 && mouse_.PickedVertex != MouseEditor::NoPick && mouse_.PickedVertex != MouseEditor::Zooming ? mouse_.PickedVertex : 0; }
  // The vertex under a pixel, 0 when none.
  int VertexAt(int px, int py) const;
  // The export defaults the picture exports read (the export defaults
  // window's values); the start values while none are given.
  void SetExportDefaults(const ExportDialogSettings* defaults) { exportDefaults_ = defaults; }
  // Export > Options: shows the export defaults window, which the program owns.
  std::function<void()> onExportOptions;
  // Options > Colors > Partition Colors / Relation Colors: the Options
  // dialog's colour panels of a table (1 vertices, 2 font, 0 relations).
  std::function<void(int table)> onColourTable;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildMenus();
  void ShowLayoutItemsForView();
  void BuildLayerMenus(QMenu* lay, QMenu* kk);
  void BuildMouseMenus(QMenu* options);
  // Previous/Next with Options > Previous/Next, and SVG > Current and all Subsequent.
  void BuildStepMenus(QMenu* options, QMenu* svgMenu);
  // The option items of the table of drawoptions.h whose menu is `path` or
  // lies under it, in the table's order.
  void AddOptionItems(const std::string& path);
  void BuildExportMenus(QMenu* exportMenu);
  void ArrangeMenus();
  void BuildScrollBars();
  void PlaceScrollBars();
  void Repaint(bool show);
  QMenu* AddMenu(QMenu* parent, const char* caption);
  // The submenu at a path of captions joined by "/", made when missing.
  QMenu* MenuAt(const std::string& path);
  void AddItem(QMenu* menu, const char* name, const char* caption, std::function<void()> action);
  // An item whose command is not built yet: it says so when chosen.
  void AddUnbuiltItem(QMenu* menu, const char* name, const char* caption);

  State& st_;
  DrawingSession session_;
  QMenuBar* menuBar_ = nullptr;
  DrawCanvas* canvas_ = nullptr;
  QImage picture_;
  std::map<std::string, std::function<void()>> items_;
  std::map<std::string, QMenu*> menus_;
  std::map<std::string, QActionGroup*> radioGroups_;
  std::vector<std::pair<const DrawMenuItem*, QAction*>> optionActions_;
  QScrollBar* scroll1_ = nullptr;  // horizontal
  QScrollBar* scroll2_ = nullptr;  // vertical
  MouseEditor mouse_{session_};
  const ExportDialogSettings* exportDefaults_ = nullptr;
  bool seriesAll_ = false;  // Export > SVG > Current and all Subsequent
  bool partPainted_ = false;  // parts of the list being built are in the picture
};

}  // namespace vexal
