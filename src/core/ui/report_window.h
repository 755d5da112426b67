// The report window: shows the report model, lets the user type into it, and
// offers the emergency exit while a command runs.
#pragma once

#include <QMainWindow>

#include "core/report.h"
#include "core/reportfile.h"

class QAction;
class QMenu;
class QPlainTextEdit;

namespace vexal {

class State;
class QtPlatform;

class ReportWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Reads its geometry from "<WorkingDirectory>/vexal.ini" when present. With
  // a QtPlatform the window registers itself there: it stays enabled during
  // commands, follows the busy state and is what ShowReport shows.
  explicit ReportWindow(State& st, QWidget* parent = nullptr);
  ~ReportWindow() override;

  // Report lines are shown when the event loop runs next (so that long
  // reports do not repaint per line); this shows them at once.
  void ShowPendingLines();
  // The menu after the model's flag: "Stop and Exit Vexal" during a
  // command, "File" otherwise; the caption after the model's caption.
  void SyncWithModel();
  // Geometry keys of a settings file (also Options > Ini File > Load).
  void ApplySettings(const ReportWindowSettings& s);
  // The window's place as the settings file keeps it.
  WindowPlace Place() const;
  // The font after the options (monospaced name and size).
  void ApplyFont();

  // Menu "File".
  bool Save();
  bool SaveAs();
  void EmptyReport();
  // Menu "Stop and Exit Vexal".
  void StopAndExit();

  QPlainTextEdit* Editor() const { return editor_; }
  QMenu* FileMenu() const { return fileMenu_; }
  // Hidden menu whose caption long workers may use as a counter.
  QMenu* WorkMenu() const { return workMenu_; }
  QAction* StopAndExitAction() const { return stopAction_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void OnModelChanged(ReportModel::Change change);
  void OnContentsChange(int position, int charsRemoved, int charsAdded);
  void ScheduleFlush();
  void ReplaceLastShownLine();
  QString BlockText(int blockNumber) const;

  State& st_;
  QPlainTextEdit* editor_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* workMenu_ = nullptr;
  QAction* stopAction_ = nullptr;
  // The first shown_ lines of the model are the editor's blocks, in order
  // (an empty editor shows no line); the lines after them wait for the next
  // flush. The user's edits are copied into the model as they happen.
  std::size_t shown_ = 0;
  bool flushScheduled_ = false;
  bool applying_ = false;  // the window itself changes the editor or the model
};

}  // namespace vexal
