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
#include <vector>

#include "drawing/mouse.h"
#include "drawing/session.h"

class QMenuBar;
class QMenu;

namespace vexal {

class State;
struct DrawWindowSettings;
struct ExportDialogSettings;

// Paints a display list into an image (also used by the bench).
void PaintDisplayList(const DisplayList& list, QImage& image);

class DrawCanvas;

class DrawWindow : public QWidget, public DrawingView {
 public:
  DrawWindow(State& st, DrawWindowSettings& options);
  ~DrawWindow() override;

  DrawingSession& Session() { return session_; }
  const QImage& Picture() const { return picture_; }
  QWidget* Canvas() const;
  QMenuBar* MenuBar() const { return menuBar_; }
  // Runs a menu item of the window by its name (tests and the menu bar).
  bool RunItem(const std::string& name);
  // The names of the items that have a handler (the menu coverage test).
  std::vector<std::string> ItemNames() const;

  // DrawingView
  int ClientWidth() const override;
  int ClientHeight() const override;
  void BeforePainting(bool show) override;
  void Present(const DisplayList& list, bool show, const std::string& caption) override;
  bool SaveBitmap(const std::string& fileName) override;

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

 private:
  void BuildMenus();
  void ShowLayoutItemsForView();
  void BuildLayerMenus(QMenu* lay, QMenu* kk);
  void BuildMouseMenus(QMenu* options);
  // Previous/Next with Options > Previous/Next, and SVG > Current and all Subsequent.
  void BuildStepMenus(QMenu* options, QMenu* svgMenu);
  void Repaint(bool show);
  QMenu* AddMenu(QMenu* parent, const char* caption);
  void AddItem(QMenu* menu, const char* name, const char* caption, std::function<void()> action);

  State& st_;
  DrawingSession session_;
  QMenuBar* menuBar_ = nullptr;
  DrawCanvas* canvas_ = nullptr;
  QImage picture_;
  std::map<std::string, std::function<void()>> items_;
  MouseEditor mouse_{session_};
  const ExportDialogSettings* exportDefaults_ = nullptr;
  bool seriesAll_ = false;  // Export > SVG > Current and all Subsequent
};

}  // namespace vexal
