// The line editor window ("Form2"): the list of the lines at one vertex
// (double-click adds or deletes, the right button revalues and renumbers,
// the middle button subdivides) and a read-only text memo that other windows
// fill; File > Append to Report and Save As write whichever is visible.
#pragma once

#include <QWidget>

#include "drawing/lineeditor.h"

class QListWidget;
class QPlainTextEdit;
class QMenuBar;

namespace vexal {

class State;

class LineEditorWindow : public QWidget {
 public:
  explicit LineEditorWindow(State& st);

  LineEditor& Editor() { return editor_; }
  QListWidget* List() const { return list_; }
  QPlainTextEdit* Memo() const { return memo_; }
  // Shows lines of text in the memo instead of the list (the view of a
  // network), with the caption.
  void ShowText(const std::string& caption, const std::vector<std::string>& lines);
  // File > Append to Report (no file name) or Save As (a file name).
  bool SaveContents(const std::string& fileName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Fill();
  void ApplyFont();
  std::vector<std::string> Lines() const;

  State& st_;
  LineEditor editor_;
  QMenuBar* menuBar_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QListWidget* list_ = nullptr;
};

}  // namespace vexal
