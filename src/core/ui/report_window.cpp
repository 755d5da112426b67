// The report window.
#include "core/ui/report_window.h"

#include "core/ui/window_memory.h"
#include "core/ui/window_place.h"

#include <QAction>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <new>

#include "core/bracket.h"
#include "core/memory.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "platform/ui/qt_platform.h"

namespace vexal {

namespace {

// A report line as editor text. The characters that the editor would take
// for a line or paragraph break stand as blanks, so that one report line is
// always one block of the editor.
QString EditorText(const std::string& line) {
  QString s = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  for (QChar& c : s) {
    const char16_t u = c.unicode();
    if (u == u'\r' || u == u'\n' || u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1)
      c = QChar(u' ');
  }
  return s;
}

// A guard that restores a flag when it leaves its scope.
class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = old_; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
  bool old_;
};

}  // namespace

ReportWindow::ReportWindow(State& st, QWidget* parent) : QMainWindow(parent), st_(st) {
  setObjectName("Form4");
  setWindowTitle("Report");
  // Until the settings file gives a place: below the main window (at 260, 120,
  // 400 high), so that the first report does not hide the object lists.
  move(260, 560);
  resize(760, 520);

  editor_ = new QPlainTextEdit(this);
  editor_->setObjectName("Memo1");
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Reports grow to hundreds of thousands of lines: an undo history of every
  // appended line would double the memory for nothing.
  editor_->setUndoRedoEnabled(false);
  QPalette pal = editor_->palette();
  pal.setColor(QPalette::Base, QColor(255, 255, 225));
  pal.setColor(QPalette::Text, Qt::black);
  editor_->setPalette(pal);
  editor_->installEventFilter(this);
  // Under the text, the note on what the window leaves out.
  note_ = SetContentsWithNote(*this, editor_);
  connect(editor_->document(), &QTextDocument::contentsChange, this,
          &ReportWindow::OnContentsChange);

  fileMenu_ = menuBar()->addMenu("&File");
  fileMenu_->setObjectName("File1");
  QAction* save = fileMenu_->addAction("&Save");
  save->setObjectName("Save1");
  connect(save, &QAction::triggered, this, [this] { Save(); });
  QAction* saveAs = fileMenu_->addAction("Save &As");
  saveAs->setObjectName("SaveAs1");
  connect(saveAs, &QAction::triggered, this, [this] { SaveAs(); });
  QAction* clear = fileMenu_->addAction("&Empty Report");
  clear->setObjectName("ClearReport1");
  connect(clear, &QAction::triggered, this, [this] { EmptyReport(); });
  workMenu_ = menuBar()->addMenu("Work");
  workMenu_->setObjectName("Work1");
  workMenu_->menuAction()->setVisible(false);
  stopAction_ = menuBar()->addAction("Stop and Exit Vexal");
  stopAction_->setObjectName("StopandExitVexal1");
  connect(stopAction_, &QAction::triggered, this, [this] { StopAndExit(); });

  QPointer<ReportWindow> self(this);
  st_.report.AddListener([self](ReportModel::Change c) {
    if (self) self->OnModelChanged(c);
  });
  if (auto* qt = dynamic_cast<QtPlatform*>(&st_.platform)) {
    qt->RegisterWindow(this, true);
    qt->AddBusyListener([self](bool busy) {
      if (!self) return;
      self->SyncWithModel();
      // Lines that waited for memory may fit once the command gave its back.
      if (!busy && self->shown_ < self->st_.report.size()) self->ScheduleFlush();
    });
    qt->SetShowReportHandler([self] {
      if (!self) return;
      self->show();
      self->raise();
      self->ApplyFont();
    });
  }

  if (!st_.report.empty()) OnModelChanged(ReportModel::Change::Reset);
  SyncWithModel();
  ApplyFont();
  ApplySettings(ReadReportWindowSettings(st_, st_.InWorkingDirectory("vexal.ini")));
}

ReportWindow::~ReportWindow() = default;

// ---- Model to editor ----

void ReportWindow::OnModelChanged(ReportModel::Change change) {
  if (applying_) return;
  // A line added while the lines before it wait to be shown waits with them.
  if (change == ReportModel::Change::Appended && flushScheduled_) return;
  // The editor works outside the cap of the command that writes the report.
  const MemoryCapLifted lifted;
  switch (change) {
    case ReportModel::Change::Appended:
      ScheduleFlush();
      break;
    case ReportModel::Change::LastReplaced:
      // The last line is not shown yet, or the editor waits to be shown anew.
      if (st_.report.size() > shown_ || resync_) ScheduleFlush();
      else ReplaceLastShownLine();
      break;
    case ReportModel::Change::Cleared:
      RestartAt(0);
      shortOfMemory_ = false;
      UpdateNote();
      break;
    case ReportModel::Change::Reset:
      RestartAt(0);
      ShowPendingLines();
      break;
    case ReportModel::Change::Work:
      SyncWithModel();
      break;
  }
}

void ReportWindow::ScheduleFlush() {
  if (flushScheduled_) return;
  flushScheduled_ = true;
  QMetaObject::invokeMethod(this, [this] { ShowPendingLines(); }, Qt::QueuedConnection);
}

void ReportWindow::RestartAt(std::size_t first) {
  FlagGuard guard(applying_);
  editor_->clear();
  first_ = shown_ = first;
}

void ReportWindow::DropFirstShownLines(std::size_t count) {
  if (count == 0) return;
  if (count >= shown_ - first_) {
    RestartAt(shown_);
    return;
  }
  FlagGuard guard(applying_);
  QTextDocument* doc = editor_->document();
  QTextCursor c(doc);
  c.setPosition(doc->findBlockByNumber(static_cast<int>(count)).position(), QTextCursor::KeepAnchor);
  c.removeSelectedText();
  first_ += count;
}

void ReportWindow::ShowPendingLines() {
  flushScheduled_ = false;
  if (resync_) {
    // An edit that could not be copied into the report: the editor shows the
    // report again as it is.
    resync_ = false;
    RestartAt(first_);
  }
  const std::vector<std::string>& lines = st_.report.Lines();
  const std::size_t size = lines.size();
  if (shown_ >= size) {
    shortOfMemory_ = false;
    UpdateNote();
    return;
  }
  // Lines that the window would drop again at once are never shown: of the
  // waiting lines only the last ones within the window's bounds.
  std::size_t from = size;
  std::uint64_t chars = 0;
  while (from > shown_ && size - from < kShownTextLines) {
    const std::uint64_t c = lines[from - 1].size() + 1;
    if (chars + c > kShownTextChars && from < size) break;
    chars += c;
    --from;
  }
  const std::uint64_t docChars =
      from > shown_ ? 0 : static_cast<std::uint64_t>(editor_->document()->characterCount());
  const std::size_t end = from + TextLinesThatFit(st_, lines, from, size, docChars);
  shortOfMemory_ = end < size;
  if (end == from) {
    UpdateNote();
    return;
  }
  std::uint64_t added = 0;
  for (std::size_t i = from; i < end; ++i) added += lines[i].size() + 1;
  // Over its bounds the window drops its first lines, down to well within
  // them, so that it does not drop a few with every flush.
  if (from > shown_) {
    RestartAt(from);
  } else {
    const std::size_t total = end - first_;
    if (total > kShownTextLines + kShownTextLines / 4 || docChars + added > kShownTextChars) {
      std::size_t keep = std::max(first_, end > kShownTextLines ? end - kShownTextLines : 0);
      std::uint64_t kept = docChars + added;
      for (std::size_t i = first_; i < keep; ++i) kept -= std::min<std::uint64_t>(kept, lines[i].size() + 1);
      while (keep < shown_ && kept > kShownTextChars / 5 * 4)
        kept -= std::min<std::uint64_t>(kept, lines[keep++].size() + 1);
      DropFirstShownLines(keep - first_);
    }
  }
  QScrollBar* bar = editor_->verticalScrollBar();
  const bool followEnd = bar->value() >= bar->maximum();
  // All waiting lines in one insertion: the editor lays them out once.
  QString chunk;
  try {
    chunk.reserve(static_cast<qsizetype>(added));
    for (std::size_t i = from; i < end; ++i) {
      if (i != first_) chunk += QChar(u'\n');
      chunk += EditorText(lines[i]);
    }
  } catch (const std::bad_alloc&) {
    shortOfMemory_ = true;
    UpdateNote();
    return;
  }
  {
    FlagGuard guard(applying_);
    QTextCursor c(editor_->document());
    c.movePosition(QTextCursor::End);
    c.insertText(chunk);
  }
  shown_ = end;
  if (followEnd) bar->setValue(bar->maximum());
  UpdateNote();
}

void ReportWindow::ReplaceLastShownLine() {
  if (shown_ == first_) return;
  FlagGuard guard(applying_);
  QTextCursor c(editor_->document()->lastBlock());
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.insertText(EditorText(st_.report.Last()));
}

void ReportWindow::UpdateNote() {
  const std::size_t size = st_.report.size();
  std::string text;
  if (first_ > 0)
    text = LineRange(1, first_, true) +
           " of the report are not shown in this window, which keeps only the last lines.";
  if (shortOfMemory_ && shown_ < size) {
    if (!text.empty()) text += ' ';
    text += "Not enough memory to show " + LineRange(shown_ + 1, size) + " of the report in this window.";
  }
  if (!text.empty())
    text += " The report keeps every line: File > Save writes them all to " +
            (st_.ReportFileName.empty() ? std::string("rep1.rep") : st_.ReportFileName) + ".";
  SetWindowNote(*note_, text);
}

// ---- Editor to model: the user's typing is part of the report ----

QString ReportWindow::BlockText(int blockNumber) const {
  return editor_->document()->findBlockByNumber(blockNumber).text();
}

void ReportWindow::OnContentsChange(int position, int /*charsRemoved*/, int charsAdded) {
  if (applying_ || resync_) return;
  QTextDocument* doc = editor_->document();
  const bool empty = doc->isEmpty();
  const int blocks = doc->blockCount();
  QTextBlock firstBlock = doc->findBlock(position);
  QTextBlock lastBlock = doc->findBlock(position + charsAdded);
  if (!firstBlock.isValid()) firstBlock = doc->lastBlock();
  if (!lastBlock.isValid()) lastBlock = doc->lastBlock();
  const std::size_t first = static_cast<std::size_t>(firstBlock.blockNumber());
  const std::size_t lastNew = static_cast<std::size_t>(lastBlock.blockNumber());
  // Blocks after the changed ones are unchanged: they are the last lines of
  // the part of the model that was shown. Block b shows line first_ + b.
  const std::size_t shownCount = shown_ - first_;
  const std::size_t tail = static_cast<std::size_t>(blocks) - 1 - lastNew;
  const std::size_t oldBlocks = std::max<std::size_t>(shownCount, 1);
  std::size_t oldEnd = oldBlocks >= tail ? oldBlocks - tail : 0;
  oldEnd = std::min(oldEnd, shownCount);
  const std::size_t from = std::min(first, oldEnd);
  try {
    std::vector<std::string> with;
    if (!empty) {
      with.reserve(lastNew - first + 1);
      for (std::size_t b = first; b <= lastNew; ++b)
        with.push_back(BlockText(static_cast<int>(b)).toUtf8().toStdString());
    }
    const std::size_t added = with.size();
    // The report's list of lines may have to move into a larger one.
    if (added > oldEnd - from)
      RequireMemory(st_, 2 * (st_.report.size() + added) * sizeof(std::string));
    FlagGuard guard(applying_);
    st_.report.ReplaceLines(first_ + from, first_ + oldEnd, std::move(with));
    shown_ = shown_ - (oldEnd - from) + added;
  } catch (const std::bad_alloc&) {
    // The edit cannot be kept in the report: the editor shows the report as
    // it is once the document has finished this change.
    resync_ = true;
    st_.platform.Beep();
    ScheduleFlush();
  }
}

// ---- Menu, font, geometry ----

void ReportWindow::SyncWithModel() {
  const bool running = st_.report.stopAndExitVisible;
  fileMenu_->menuAction()->setVisible(!running);
  stopAction_->setVisible(running);
  const QString caption = QString::fromStdString(st_.report.caption);
  if (windowTitle() != caption) setWindowTitle(caption);
  const std::string& work = st_.report.Work();
  workMenu_->menuAction()->setVisible(!work.empty());
  if (!work.empty()) workMenu_->setTitle(QString::fromStdString(work));
}

void ReportWindow::ApplyFont() {
  QString family = QString::fromStdString(st_.options.FontMonospacedName);
  if (family.isEmpty() || !QFontDatabase::hasFamily(family))
    family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  QFont f(family);
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPointSize(st_.options.FontSize > 0 ? st_.options.FontSize : 12);
  if (f == editor_->font()) return;
  FlagGuard guard(applying_);
  editor_->setFont(f);
}

void ReportWindow::ApplySettings(const ReportWindowSettings& s) {
  // The client area of the settings excludes the menu bar; Qt's includes it.
  ApplyWindowPlace(*this, s, menuBar()->sizeHint().height());
}

WindowPlace ReportWindow::Place() const {
  return WindowPlaceOf(*this, menuBar()->sizeHint().height());
}

// ---- Events and commands ----

bool ReportWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->text() == QStringLiteral("#")) {
    // Leaves a command that failed without closing its block; the "#" is
    // typed as well.
    EndCommandNoTime(st_);
    SyncWithModel();
  }
  return QMainWindow::eventFilter(watched, event);
}

void ReportWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) ApplyFont();
  QMainWindow::changeEvent(event);
}

bool ReportWindow::Save() {
  ShowPendingLines();
  return SaveReportFile(st_);
}

bool ReportWindow::SaveAs() {
  FileRequest request;
  request.title = "Save As";
  request.filter = "Report files (*.rep)|*.rep";
  request.fileName = "*.rep";
  request.defaultExt = "rep";
  request.initialDir = st_.WorkingDirectory;
  const std::optional<FileAnswer> answer = st_.platform.SaveFile(request);
  if (!answer || answer->files.empty()) return false;
  return SaveLinesAsUtf8(st_, answer->files.front(), st_.report.Lines());
}

void ReportWindow::EmptyReport() {
  st_.report.Clear();
  LogLine(st_, "EMPTYREPORT");
}

void ReportWindow::StopAndExit() {
  if (st_.platform.AskYesNo("Stop execution and exit Vexal immediately?"))
    st_.platform.Terminate();
}

}  // namespace vexal
