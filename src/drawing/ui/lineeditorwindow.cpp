// The line editor window ("Form2").
#include "drawing/ui/lineeditorwindow.h"

#include <QAction>
#include <QEvent>
#include <QFontDatabase>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/reportfile.h"
#include "core/state.h"

namespace vexal {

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
  list_->viewport()->installEventFilter(this);
  list_->hide();
  layout->addWidget(list_);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) editor_.selected = row;
  });
  editor_.shown = [this]() { Fill(); };
  editor_.closed = [this]() { close(); };
  ApplyFont();
  resize(640, 300);
}

void LineEditorWindow::ApplyFont() {
  QFont f(QString::fromUtf8(st_.options.FontMonospacedName));
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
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
  list_->blockSignals(true);
  list_->clear();
  for (const std::string& r : editor_.rows) list_->addItem(QString::fromUtf8(r));
  list_->setCurrentRow(editor_.selected);
  list_->blockSignals(false);
  list_->horizontalScrollBar()->setValue(0);
  ApplyFont();
  show();
  raise();
}

void LineEditorWindow::ShowText(const std::string& caption, const std::vector<std::string>& lines) {
  setWindowTitle(QString::fromUtf8(caption));
  list_->hide();
  QStringList text;
  text.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& l : lines) text << QString::fromUtf8(l);
  memo_->setPlainText(text.join('\n'));
  memo_->show();
  ApplyFont();
  show();
  raise();
}

std::vector<std::string> LineEditorWindow::Lines() const {
  std::vector<std::string> out;
  if (list_->isVisibleTo(this)) {
    for (int k = 0; k < list_->count(); ++k) out.push_back(list_->item(k)->text().toStdString());
  } else {
    const QStringList lines = memo_->toPlainText().split('\n');
    for (const QString& l : lines) out.push_back(l.toStdString());
  }
  return out;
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
          editor_.selected = list_->row(it);
        editor_.DoubleClick();
        return true;
      }
    } else if (event->type() == QEvent::MouseButtonRelease) {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::RightButton || e->button() == Qt::MiddleButton) {
        if (QListWidgetItem* it = list_->itemAt(e->position().toPoint())) {
          editor_.selected = list_->row(it);
          list_->setCurrentRow(editor_.selected);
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
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    ApplyFont();
    editor_.Activate();
  }
}

}  // namespace vexal
