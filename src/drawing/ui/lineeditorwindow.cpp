// The line editor window ("Form2").
#include "drawing/ui/lineeditorwindow.h"

#include <QAction>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/reportfile.h"
#include "core/state.h"
#include "core/ui/window_memory.h"

namespace vexal {

namespace {

// What a row of the list takes: its item with the text and the view's
// record of it, with room to spare.
constexpr std::uint64_t kBytesPerListItem = 512;

}  // namespace

// Shows one of two contents in the same window: the editor's rows in a list, or a text handed to
// ShowText in a memo, with a note below for what did not fit. The editor drives the list through
// its shown and closed callbacks, while mouse events on the list set the editor's selected row and
// then call its operations. Short of memory the list holds fewer rows than the editor, so row
// numbers pass through EditorRow and ListRow on their way between the two. Saving reads the full
// rows or lines, not the widgets.
LineEditorWindow::LineEditorWindow(State& st) : st_(st), editor_(st) {
  setObjectName("Form2");
  setWindowTitle("Zara Varuvavi - Networks");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  menuBar_ = new QMenuBar(this);
  layout->setMenuBar(menuBar_);
  QMenu* file = menuBar_->addMenu("File");
  QAction* save = file->addAction("Append to Report");
  save->setObjectName("Save1");
  connect(save, &QAction::triggered, this, [this]() { SaveContents({}); });
  QAction* saveAs = file->addAction("Save As");
  saveAs->setObjectName("SaveAs1");
  connect(saveAs, &QAction::triggered, this, [this]() {
    FileRequest req;
    req.title = "Save As";
    req.defaultExt = "rep";
    req.fileName = "*.rep";
    req.filter = "Report (*.rep)|*.rep|All files (*.*)|*.*";
    auto ans = st_.platform.SaveFile(req);
    // A cancelled dialog or an empty answer writes nothing.
    if (ans && !ans->files.empty()) SaveContents(ans->files.front());
  });
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("Memo1");
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(memo_);
  list_ = new QListWidget(this);
  list_->setObjectName("Lineslist");
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Mouse events of an item view arrive at its viewport, so the filter has to sit there and not on
  // the list.
  list_->viewport()->installEventFilter(this);
  list_->hide();
  layout->addWidget(list_);
  note_ = NewWindowNote(this);
  layout->addWidget(note_);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 means that no row is current; the editor then keeps its selection.
    if (row >= 0) editor_.selected = EditorRow(row);
  });
  // The window fills and closes outside the cap of the command that shows it.
  editor_.shown = WithoutMemoryCap([this]() { Fill(); });
  editor_.closed = WithoutMemoryCap([this]() { close(); });
  ApplyFont();
  resize(640, 300);
}

void LineEditorWindow::ApplyFont() {
  QFont f(QString::fromUtf8(st_.options.FontMonospacedName));
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
  // A named font that resolves to a proportional one would break the columns, so the system's
  // fixed font replaces it.
  if (!QFontInfo(f).fixedPitch()) f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPointSize(std::max(4, st_.options.FontSize));
  memo_->setFont(f);
  list_->setFont(f);
}

void LineEditorWindow::Fill() {
  setWindowTitle(QString::fromUtf8(editor_.caption));
  memo_->clear();
  memo_->hide();
  list_->show();
  // Clearing and refilling change the current row; with signals on, that would overwrite
  // editor_.selected before it is restored below.
  list_->blockSignals(true);
  list_->clear();
  text_.clear();
  // As many rows as the memory has room for: a list item takes a few
  // hundred bytes, and a vertex may have millions of lines. The last row
  // (a new line) stays.
  const std::size_t count = editor_.rows.size();
  listed_ = ItemsThatFit(st_, count, kBytesPerListItem);
  // At least one row is kept, so that the editor's last row always has a place.
  if (listed_ < count) listed_ = std::max<std::size_t>(listed_, 1);
  // With 10 rows and room for 4, the list gets editor rows 0, 1, 2 and 9; counted from 1, rows 4
  // to 9 are left out.
  for (std::size_t k = 0; k < listed_; ++k)
    list_->addItem(QString::fromUtf8(editor_.rows[k + 1 < listed_ ? k : count - 1]));
  SetWindowNote(*note_, listed_ < count
                            ? "Not enough memory to list all " + std::to_string(count) + " rows here: " +
                                  LineRange(listed_, count - 1) +
                                  " are left out. File > Save As and Append to Report take every row."
                            : std::string());
  // For a row left out this is -1: the list shows no selection, but the editor keeps its own.
  list_->setCurrentRow(ListRow(editor_.selected));
  list_->blockSignals(false);
  list_->horizontalScrollBar()->setValue(0);
  ApplyFont();
  show();
  raise();
}

void LineEditorWindow::ShowText(const std::string& caption, std::vector<std::string> lines) {
  setWindowTitle(QString::fromUtf8(caption));
  list_->hide();
  text_ = std::move(lines);
  std::string note;
  ShowFirstLines(st_, *memo_, text_, note);
  SetWindowNote(*note_, note);
  memo_->show();
  ApplyFont();
  show();
  raise();
}

// With 10 editor rows and 4 listed, list row 2 is editor row 2 and list row 3 is editor row 9.
int LineEditorWindow::EditorRow(int listRow) const {
  const int count = static_cast<int>(editor_.rows.size()), listed = static_cast<int>(listed_);
  return listed < count && listRow == listed - 1 ? count - 1 : listRow;
}

// The inverse of EditorRow: in the same example editor row 9 gives 3, and editor row 5 gives -1.
int LineEditorWindow::ListRow(int editorRow) const {
  const int count = static_cast<int>(editor_.rows.size()), listed = static_cast<int>(listed_);
  if (listed >= count || editorRow < listed - 1) return editorRow;
  return editorRow == count - 1 ? listed - 1 : -1;  // a row left out is not selected
}

std::vector<std::string> LineEditorWindow::Lines() const {
  // The list shows the editor's rows; the text, the first of its lines.
  if (list_->isVisibleTo(this)) return editor_.rows;
  // An empty text is one empty line, as it reads.
  if (text_.empty()) return {std::string()};
  return text_;
}

bool LineEditorWindow::SaveContents(const std::string& fileName) {
  return AppendLinesToReport(st_, windowTitle().toStdString(), Lines(), fileName, false);
}

bool LineEditorWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport()) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::LeftButton) {
        if (QListWidgetItem* it = list_->itemAt(e->position().toPoint()))
          editor_.selected = EditorRow(list_->row(it));
        // Runs even when the click hit no item, on the row selected before.
        editor_.DoubleClick();
        return true;
      }
    } else if (event->type() == QEvent::MouseButtonRelease) {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::RightButton || e->button() == Qt::MiddleButton) {
        if (QListWidgetItem* it = list_->itemAt(e->position().toPoint())) {
          editor_.selected = EditorRow(list_->row(it));
          list_->setCurrentRow(ListRow(editor_.selected));
        }
        if (e->button() == Qt::RightButton) editor_.ChangeSelected();
        else editor_.SubdivideSelected();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void LineEditorWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The event comes on losing activation as well; only gaining it refreshes the font and tells the
  // editor.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    ApplyFont();
    editor_.Activate();
  }
}

}  // namespace vexal
