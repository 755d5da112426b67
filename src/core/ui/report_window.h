// The report window: shows the report model, lets the user type into it, and
// offers the emergency exit while a command runs.
#pragma once

#include <QMainWindow>
#include <cstddef>

#include "core/report.h"
#include "core/reportfile.h"

class QAction;
class QLabel;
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
  // reports do not repaint per line); this shows them at once. The window
  // shows the last lines of the report within the bounds of a window's text
  // (window_memory.h), as many as the memory has room for: the others wait,
  // said in the window's note, and are shown once there is room. The report
  // itself keeps every line, and its file holds them.
  void ShowPendingLines();
  // The report lines the window shows: [FirstShownLine, ShownLinesEnd).
  std::size_t FirstShownLine() const { return first_; }
  std::size_t ShownLinesEnd() const { return shown_; }
  // The line under the text that says what the window leaves out (hidden
  // when it shows the whole report).
  QLabel* Note() const { return note_; }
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
  // Removes the first `count` shown lines from the editor.
  void DropFirstShownLines(std::size_t count);
  // Empties the editor; it then shows the lines from `first` on.
  void RestartAt(std::size_t first);
  // Shows, hides or rewords the note after what the window leaves out.
  void UpdateNote();

  State& st_;
  QPlainTextEdit* editor_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* workMenu_ = nullptr;
  QAction* stopAction_ = nullptr;
  QLabel* note_ = nullptr;
  // The lines [first_, shown_) of the model are the editor's blocks, in
  // order (an empty editor shows no line); the lines after them wait for
  // the next flush. The user's edits are copied into the model as they
  // happen.
  std::size_t first_ = 0;
  std::size_t shown_ = 0;
  // The last flush left lines waiting for want of memory.
  bool shortOfMemory_ = false;
  // The editor holds an edit that the report could not take: it is shown
  // anew from the report at the next flush.
  bool resync_ = false;
  bool flushScheduled_ = false;
  bool applying_ = false;  // the window itself changes the editor or the model
};

}  // namespace vexal
