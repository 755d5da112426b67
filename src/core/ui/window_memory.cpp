// The memory room of the windows that grow with the data, and their note.
#include "core/ui/window_memory.h"

#include <QColor>
#include <QLabel>
#include <QMainWindow>
#include <QPalette>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <new>

#include "core/memory.h"
#include "core/state.h"

namespace vexal {

// Turns the platform's free memory, less a fixed reserve, into the number of items or text lines a
// window may still take; a room smaller than the reserve counts as 0 instead of wrapping around.
// ShowFirstLines cuts a listing first by line and character count, then by that room, fills the
// editor and words what was left out. The remaining functions build the note under a window's
// contents and show or hide it. No result is kept, so the room is measured anew on each call.
std::uint64_t WindowRoom(State& st) {
  const std::uint64_t room = MemoryRoom(st.platform.QueryMemory());
  return room > kWindowMemoryReserve ? room - kWindowMemoryReserve : 0;
}

std::size_t ItemsThatFit(State& st, std::size_t count, std::uint64_t bytesEach) {
  // A size of 0 would divide by zero below, so it counts as no limit.
  if (count == 0 || bytesEach == 0) return count;
  return static_cast<std::size_t>(std::min<std::uint64_t>(count, WindowRoom(st) / bytesEach));
}

std::size_t TextLinesThatFit(State& st, const std::vector<std::string>& lines, std::size_t from,
                             std::size_t to, std::uint64_t heldChars) {
  const std::uint64_t room = WindowRoom(st);
  std::uint64_t need = 4 * heldChars;
  std::size_t end = from;
  for (; end < to; ++end) {
    // Each byte counts six times: two for the incoming text, four for a document buffer that may
    // double. A 99-byte line with its break needs 400 + 6 * 100 = 1000 bytes.
    need += kShownTextBytesPerLine + 6 * (lines[end].size() + 1);
    if (need > room) break;
  }
  return end - from;
}

std::string LineRange(std::size_t from, std::size_t to, bool sentenceStart) {
  std::string range = from == to ? "line " + std::to_string(from)
                                 : "lines " + std::to_string(from) + " to " + std::to_string(to);
  if (sentenceStart) range[0] = 'L';
  return range;
}

std::size_t ShowFirstLines(State& st, QPlainTextEdit& text, const std::vector<std::string>& lines,
                           std::string& note) {
  std::size_t bounded = 0;
  std::uint64_t chars = 0;
  while (bounded < lines.size() && bounded < kShownTextLines) {
    chars += lines[bounded].size() + 1;
    // The first line is taken even when it alone passes the character bound.
    if (chars > kShownTextChars && bounded > 0) break;
    ++bounded;
  }
  std::size_t shown = TextLinesThatFit(st, lines, 0, bounded, 0);
  text.clear();
  try {
    QString joined;
    joined.reserve(static_cast<qsizetype>(chars));
    for (std::size_t i = 0; i < shown; ++i) {
      if (i > 0) joined += QLatin1Char('\n');
      joined += QString::fromUtf8(lines[i].data(), static_cast<qsizetype>(lines[i].size()));
    }
    text.setPlainText(joined);
  } catch (const std::bad_alloc&) {
    // With no line counted as shown, the note below names the whole listing as left out for want
    // of memory.
    shown = 0;
  }
  note.clear();
  if (shown < lines.size()) {
    note = shown == bounded ? LineRange(shown + 1, lines.size(), true) +
                                  " of the listing are not shown in this window, which keeps only the first lines."
                            : "Not enough memory to show " + LineRange(shown + 1, lines.size()) +
                                  " of the listing in this window.";
    note += " File > Save As and Append to Report take every line.";
  }
  return shown;
}

QLabel* NewWindowNote(QWidget* parent) {
  auto* note = new QLabel(parent);
  note->setObjectName("WindowNote");
  note->setTextFormat(Qt::PlainText);  // file names may hold "<" and "&"
  note->setWordWrap(true);
  note->setContentsMargins(6, 4, 6, 4);
  note->setAutoFillBackground(true);
  QPalette pal = note->palette();
  pal.setColor(QPalette::Window, QColor(255, 221, 170));
  pal.setColor(QPalette::WindowText, Qt::black);
  note->setPalette(pal);
  note->hide();
  return note;
}

QLabel* SetContentsWithNote(QMainWindow& window, QWidget* contents) {
  QLabel* note = NewWindowNote(&window);
  auto* central = new QWidget(&window);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The stretch of 1 gives the contents all spare height; the note takes only what its text needs.
  layout->addWidget(contents, 1);
  layout->addWidget(note);
  window.setCentralWidget(central);
  return note;
}

void SetWindowNote(QLabel& note, const std::string& text) {
  if (text.empty()) {
    // isHidden tells an explicit hide even while the window itself is not on screen yet, which
    // isVisible would not.
    if (!note.isHidden()) note.hide();
    return;
  }
  const QString q = QString::fromStdString(text);
  if (note.text() != q) note.setText(q);
  if (note.isHidden()) note.show();
}

}  // namespace vexal
