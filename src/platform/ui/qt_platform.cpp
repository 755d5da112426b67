// The platform of the windowed program.
#include "platform/ui/qt_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

namespace vexal {

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

constexpr qint64 kPumpIntervalMs = 40;

}  // namespace

// ---- Registry and busy state ----

void QtPlatform::RegisterWindow(QWidget* window, bool staysEnabledDuringCommands) {
  if (window == nullptr) return;
  for (Registered& r : windows_) {
    if (r.window == window) {
      r.staysEnabled = staysEnabledDuringCommands;
      return;
    }
  }
  windows_.push_back({window, staysEnabledDuringCommands});
  if (busy_ && !staysEnabledDuringCommands) window->setEnabled(false);
}

void QtPlatform::AddBusyListener(std::function<void(bool)> listener) {
  busyListeners_.push_back(std::move(listener));
}

void QtPlatform::SetShowReportHandler(std::function<void()> handler) {
  showReport_ = std::move(handler);
}

void QtPlatform::SetBusy(bool busy) {
  const MemoryCapLifted lifted;
  busy_ = busy;
  std::erase_if(windows_, [](const Registered& r) { return r.window.isNull(); });
  for (Registered& r : windows_)
    if (!r.staysEnabled) r.window->setEnabled(!busy);
  for (auto& l : busyListeners_) l(busy);
}

void QtPlatform::ShowReport() {
  const MemoryCapLifted lifted;
  if (showReport_) showReport_();
}

void QtPlatform::ProcessEvents() {
  if (lastPump_.isValid() && lastPump_.elapsed() < kPumpIntervalMs) return;
  // The windows paint and handle their events outside the command's cap.
  const MemoryCapLifted lifted;
  if (!eventRoom_ || eventRoom_()) QCoreApplication::processEvents();
  lastPump_.start();
}

// Qt's raster painting splits large pieces (the gradients of a tall scroll
// bar, scaled and converted images) into tasks of its global thread pool and
// waits until they are done. A pool thread that cannot be started (no room
// for its stack: a command has the data limit all but used up) never runs
// its task, and the painting waits for ever; the pool's threads end after
// half a minute without work, so any later painting may need a new one. So
// they are started here, while the memory has room, and never end; the pool
// starts no more. A painting's tasks then wait their turn on these threads.
void QtPlatform::KeepToolkitThreads() {
  // More threads would only take room for their stacks: a painting's tasks
  // are short, and wait their turn.
  constexpr int kMostThreads = 8;
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setExpiryTimeout(-1);
  // A pool thread that fails to start stays counted as working, and the
  // pool would wait for it at the end of the program: each one is tried
  // first with a thread of the same stack, which the system keeps for it.
  const auto threadStarts = [] {
    try {
      std::thread([] {}).join();
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  };
  // Each task holds its thread until all are handed out, so that each gets
  // a thread of its own; threads the pool has already take the first ones.
  const auto handedOut = std::make_shared<QSemaphore>();
  const int wanted = std::clamp(pool->maxThreadCount(), 1, kMostThreads);
  int started = 0;
  for (; started < wanted && threadStarts(); ++started) pool->start([handedOut] { handedOut->acquire(); });
  handedOut->release(started);
  pool->setMaxThreadCount(std::max(started, 1));
}

QWidget* QtPlatform::DialogParent() const {
  QWidget* w = QApplication::activeWindow();
  if (w != nullptr && w->isEnabled()) return w;
  for (const Registered& r : windows_)
    if (r.window && r.window->isVisible() && r.window->isEnabled()) return r.window;
  return nullptr;
}

// ---- Message boxes and queries ----

bool QtPlatform::Headless() const {
  if (headless_ < 0)
    headless_ = QGuiApplication::platformName() == QLatin1String("offscreen") ? 1 : 0;
  return headless_ == 1;
}

void QtPlatform::HeadlessReport(const char* what, const std::string& text) const {
  std::string out = "Vexal ";
  out += what;
  out += ": ";
  out += text;
  out += '\n';
  if (!contextLine_.empty()) out += "  at macro line: " + contextLine_ + "\n";
  std::fwrite(out.data(), 1, out.size(), stderr);
  std::fflush(stderr);
}

void QtPlatform::HeadlessQuestion(const char* what, const std::string& text) const {
  HeadlessReport(what, text);
  static constexpr char kEnd[] = "Vexal: no display to answer the question; the program ends.\n";
  std::fwrite(kEnd, 1, sizeof kEnd - 1, stderr);
  std::fflush(stderr);
  SystemRemoveTemporaryFiles();
  std::_Exit(kHeadlessQuestionStatus);
}

Button QtPlatform::Message(const MessageRequest& request) {
  if (Headless()) {
    const bool onlyOk = request.buttons.empty() ||
                        (request.buttons.size() == 1 && request.buttons.front() == Button::Ok);
    if (!onlyOk && request.noWhenUnattended) {
      HeadlessReport("question answered No", request.text);
      return Button::No;
    }
    if (!onlyOk) HeadlessQuestion("question", request.text);
    HeadlessReport(request.kind == MessageKind::Warning ? "warning" : "message", request.text);
    return Button::Ok;
  }
  // Every dialog is shown outside the command's cap (see MemoryCapLifted).
  const MemoryCapLifted lifted;
  QMessageBox box(DialogParent());
  switch (request.kind) {
    case MessageKind::Warning:
      box.setIcon(QMessageBox::Warning);
      box.setWindowTitle("Warning");
      break;
    case MessageKind::Information:
      box.setIcon(QMessageBox::Information);
      box.setWindowTitle("Information");
      break;
    case MessageKind::Confirmation:
      box.setIcon(QMessageBox::Question);
      box.setWindowTitle("Confirm");
      break;
    case MessageKind::Plain:
      box.setIcon(QMessageBox::NoIcon);
      box.setWindowTitle("Vexal");
      break;
  }
  // Labels and file names may hold "<" and "&": never read them as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(Q(request.text));

  ButtonSet buttons = request.buttons;
  if (buttons.empty()) buttons.push_back(Button::Ok);
  std::vector<std::pair<QAbstractButton*, Button>> made;
  for (Button b : buttons) {
    QAbstractButton* qb = nullptr;
    switch (b) {
      case Button::Ok: qb = box.addButton(QMessageBox::Ok); break;
      case Button::Cancel: qb = box.addButton(QMessageBox::Cancel); break;
      case Button::Yes: qb = box.addButton(QMessageBox::Yes); break;
      case Button::No: qb = box.addButton(QMessageBox::No); break;
      case Button::Retry: qb = box.addButton(QMessageBox::Retry); break;
      case Button::All: qb = box.addButton("All", QMessageBox::YesRole); break;
    }
    made.emplace_back(qb, b);
  }
  box.setDefaultButton(qobject_cast<QPushButton*>(made.front().first));
  // Escape (and closing the box) answers Cancel, else No, else the only button.
  Button escape = buttons.size() == 1 ? buttons.front() : buttons.back();
  for (Button candidate : {Button::No, Button::Cancel})
    for (Button b : buttons)
      if (b == candidate) escape = candidate;
  for (auto& [qb, b] : made)
    if (b == escape) box.setEscapeButton(qb);

  if (request.topLeft) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    box.move(screen != nullptr ? screen->availableGeometry().topLeft() : QPoint(0, 0));
  }
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (auto& [qb, b] : made)
    if (qb == clicked) return b;
  return escape;
}

std::optional<std::string> QtPlatform::InputQuery(const InputRequest& request) {
  if (Headless()) HeadlessQuestion("input", request.caption + " " + request.prompt);
  const MemoryCapLifted lifted;
  QInputDialog dialog(DialogParent());
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(Q(request.caption));
  dialog.setLabelText(Q(request.prompt));
  dialog.setTextValue(Q(request.text));
  for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  dialog.resize(std::max(dialog.sizeHint().width(), 360), dialog.sizeHint().height());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return S(dialog.textValue());
}

// ---- File dialogs ----

QStringList QtPlatform::QtFilters(const std::string& filter) {
  QStringList result;
  const QStringList parts = Q(filter).split('|');
  static const QRegularExpression trailingParens(R"(\s*\([^()]*\)\s*$)");
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i].trimmed();
    desc.remove(trailingParens);
    QStringList patterns;
    for (QString p : parts[i + 1].split(QRegularExpression("[;,\\s]+"), Qt::SkipEmptyParts)) {
      if (p == "*.*") p = "*";
      patterns << p;
    }
    if (patterns.isEmpty()) patterns << "*";
    if (desc.isEmpty()) desc = patterns.join(' ');
    result << desc + " (" + patterns.join(' ') + ")";
  }
  if (parts.size() == 1 && !parts[0].trimmed().isEmpty()) {
    // A bare pattern such as "*.rep".
    QString p = parts[0].trimmed();
    if (p == "*.*") p = "*";
    result << p + " (" + p + ")";
  }
  return result;
}

QString QtPlatform::StartFolder(const std::string& folder) {
  static const QRegularExpression windowsDrive(R"(^[A-Za-z]:([\\/].*)?$)");
  const QString f = Q(folder);
  if (f.trimmed().isEmpty() || windowsDrive.match(f).hasMatch() || !QFileInfo(f).isDir())
    return QDir::homePath();
  return f;
}

std::string QtPlatform::WithDefaultExtension(const std::string& fileName,
                                             const std::string& defaultExt) {
  if (defaultExt.empty() || fileName.empty()) return fileName;
  const QString name = QFileInfo(Q(fileName)).fileName();
  if (name.contains('.')) return fileName;
  return fileName + "." + defaultExt;
}

std::optional<FileAnswer> QtPlatform::RunFileDialog(const FileRequest& request, bool save) {
  const MemoryCapLifted lifted;
  QFileDialog dialog(DialogParent(), Q(request.title));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (save) dialog.setFileMode(QFileDialog::AnyFile);
  else dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);

  QString dir = Q(request.initialDir);
  QString name = Q(request.fileName);
  const bool wildcard = name.contains('*') || name.contains('?');
  if (!name.isEmpty() && !wildcard) {
    const QFileInfo info(name);
    if (dir.isEmpty() && info.isAbsolute()) dir = info.absolutePath();
    name = info.fileName();
  }
  dialog.setDirectory(StartFolder(S(dir)));

  const QStringList filters = QtFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const int index = request.filterIndex >= 1 && request.filterIndex <= filters.size()
                          ? request.filterIndex
                          : 1;
    dialog.selectNameFilter(filters[index - 1]);
  }
  if (!request.defaultExt.empty()) dialog.setDefaultSuffix(Q(request.defaultExt));
  if (!name.isEmpty() && !wildcard) dialog.selectFile(name);

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  FileAnswer answer;
  for (const QString& f : dialog.selectedFiles())
    answer.files.push_back(save ? WithDefaultExtension(S(f), request.defaultExt) : S(f));
  if (answer.files.empty()) return std::nullopt;
  const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
  answer.filterIndex = chosen >= 0 ? static_cast<int>(chosen) + 1 : request.filterIndex;
  return answer;
}

std::optional<FileAnswer> QtPlatform::OpenFile(const FileRequest& request) {
  if (Headless()) HeadlessQuestion("open dialog", request.title + " " + request.filter);
  return RunFileDialog(request, false);
}

std::optional<FileAnswer> QtPlatform::SaveFile(const FileRequest& request) {
  if (Headless()) HeadlessQuestion("save dialog", request.title + " " + request.filter);
  return RunFileDialog(request, true);
}

std::optional<std::string> QtPlatform::SelectDirectory(const std::string& caption,
                                                       const std::string& start) {
  if (Headless()) HeadlessQuestion("folder dialog", caption);
  const MemoryCapLifted lifted;
  const QString dir =
      QFileDialog::getExistingDirectory(DialogParent(), Q(caption), StartFolder(start));
  if (dir.isEmpty()) return std::nullopt;
  return S(dir);
}

// ---- Colour and font ----

std::optional<std::uint32_t> QtPlatform::ChooseColour(std::uint32_t initial) {
  if (Headless()) HeadlessQuestion("colour dialog", "");
  const MemoryCapLifted lifted;
  const QColor start(static_cast<int>(initial & 0xFF), static_cast<int>((initial >> 8) & 0xFF),
                     static_cast<int>((initial >> 16) & 0xFF));
  const QColor c = QColorDialog::getColor(start, DialogParent());
  if (!c.isValid()) return std::nullopt;
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

std::optional<FontSpec> QtPlatform::ChooseFont(const FontSpec& initial) {
  if (Headless()) HeadlessQuestion("font dialog", initial.name);
  const MemoryCapLifted lifted;
  QFont start(Q(initial.name), initial.size > 0 ? initial.size : 12);
  start.setBold(initial.bold);
  start.setItalic(initial.italic);
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, start, DialogParent());
  if (!ok) return std::nullopt;
  FontSpec result = initial;  // the colour is not chosen in Qt's font dialog
  result.name = S(f.family());
  result.size = f.pointSize() > 0 ? f.pointSize() : initial.size;
  result.bold = f.bold();
  result.italic = f.italic();
  return result;
}

// ---- System services ----

void QtPlatform::Beep() {
  const MemoryCapLifted lifted;
  QApplication::beep();
}

bool QtPlatform::IsProgramFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || !info.isExecutable()) return false;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = f.read(4);
  return head.startsWith("\x7f" "ELF") || head.startsWith("#!");
}

QString QtPlatform::ProgramPath(const QString& target) {
  if (target.isEmpty()) return QString();
  if (IsProgramFile(target)) return QFileInfo(target).absoluteFilePath();
  if (!target.contains('/') && !QFileInfo::exists(target)) {
    // A program named without a folder ("R", "firefox") is looked up in PATH.
    const QString found = QStandardPaths::findExecutable(target);
    if (!found.isEmpty() && IsProgramFile(found)) return found;
  }
  return QString();
}

bool QtPlatform::StartProgram(const ProgramStart& start) {
  // Long enough for a program that refuses its arguments to have ended.
  constexpr int kGraceMs = 1500;
  // A child inherits the data limit: it starts with the limit as it was
  // before the command capped it.
  const MemoryCapLifted lifted;
  const QString program = ProgramPath(Q(start.program).trimmed());
  if (program.isEmpty()) return false;
  if (start.console && !Headless()) {
    // A terminal window of the desktop, the system's choice first.
    for (const char* terminal : {"x-terminal-emulator", "xterm", "konsole", "xfce4-terminal"}) {
      const QString path = QStandardPaths::findExecutable(QString::fromLatin1(terminal));
      if (path.isEmpty()) continue;
      std::vector<std::string> arguments{"-e", S(program)};
      arguments.insert(arguments.end(), start.arguments.begin(), start.arguments.end());
      return SystemStartProcess(S(path), arguments, start.environment, start.workingDir, kGraceMs);
    }
  }
  return SystemStartProcess(S(program),
                            start.console ? start.argumentsWithoutTerminal : start.arguments,
                            start.environment, start.workingDir, kGraceMs);
}

bool QtPlatform::ShellExecute(const std::string& file, const std::string& parameters,
                              const std::string& workingDir) {
  const QString target = Q(file).trimmed();
  if (target.isEmpty()) return false;
  const MemoryCapLifted lifted;
  const QString program = ProgramPath(target);
  if (!program.isEmpty()) {
    const QString dir = workingDir.empty() ? QString() : Q(workingDir);
    return QProcess::startDetached(program, QProcess::splitCommand(Q(parameters)), dir);
  }
  // A document or a URL: the desktop's handler opens it.
  static const QRegularExpression scheme(R"(^[A-Za-z][A-Za-z0-9+.\-]+:)");
  QUrl url;
  if (scheme.match(target).hasMatch() && !QFileInfo::exists(target)) {
    url = QUrl(target, QUrl::TolerantMode);
  } else {
    QFileInfo info(target);
    if (info.isRelative() && !workingDir.empty()) info = QFileInfo(QDir(Q(workingDir)), target);
    if (!info.exists()) return false;
    url = QUrl::fromLocalFile(info.absoluteFilePath());
  }
  return url.isValid() && QDesktopServices::openUrl(url);
}

void QtPlatform::Terminate() {
  // The report window's stop can come while a save pumps the events.
  SystemRemoveTemporaryFiles();
  std::_Exit(0);
}

}  // namespace vexal
