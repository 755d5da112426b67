// The line editor window ("Form2"): the list of the lines at one vertex
// (double-click adds or deletes, the right button revalues and renumbers,
// the middle button subdivides) and a read-only text memo that other windows
// fill; File > Append to Report and Save As write whichever is visible.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "drawing/lineeditor.h"

class QLabel;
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
  // network), with the caption: the first of them within the bounds of a
  // window's text and the memory room; the window keeps every line for
  // Append to Report and Save As.
  void ShowText(const std::string& caption, std::vector<std::string> lines);
  // The line under the list or text that says what the window leaves out.
  QLabel* Note() const { return note_; }
  // File > Append to Report (no file name) or Save As (a file name).
  bool SaveContents(const std::string& fileName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Fill();
  void ApplyFont();
  std::vector<std::string> Lines() const;
  // Rows of the list and of the editor: short of memory the list holds the
  // first rows and the editor's last (a new line), listed_ in all.
  int EditorRow(int listRow) const;
  int ListRow(int editorRow) const;

  State& st_;
  LineEditor editor_;
  QMenuBar* menuBar_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* note_ = nullptr;
  std::size_t listed_ = 0;
  std::vector<std::string> text_;  // the lines of the text, all of them
};

}  // namespace vexal
