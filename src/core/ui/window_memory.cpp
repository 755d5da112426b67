// The memory room of the windows that grow with the data, and their note.
#include "core/ui/window_memory.h"

#include <QColor>
#include <QLabel>
#include <QMainWindow>
#include <QPalette>
#include <QVBoxLayout>
#include <algorithm>

#include "core/memory.h"
#include "core/state.h"

namespace vexal {

std::uint64_t WindowRoom(State& st) {
  const std::uint64_t room = MemoryRoom(st.platform.QueryMemory());
  return room > kWindowMemoryReserve ? room - kWindowMemoryReserve : 0;
}

std::size_t ItemsThatFit(State& st, std::size_t count, std::uint64_t bytesEach) {
  if (count == 0 || bytesEach == 0) return count;
  return static_cast<std::size_t>(std::min<std::uint64_t>(count, WindowRoom(st) / bytesEach));
}

std::size_t TextLinesThatFit(State& st, const std::vector<std::string>& lines, std::size_t from,
                             std::size_t to, std::uint64_t heldChars) {
  const std::uint64_t room = WindowRoom(st);
  std::uint64_t need = 4 * heldChars;
  std::size_t end = from;
  for (; end < to; ++end) {
    need += kShownTextBytesPerLine + 6 * (lines[end].size() + 1);
    if (need > room) break;
  }
  return end - from;
}

QLabel* SetContentsWithNote(QMainWindow& window, QWidget* contents) {
  auto* note = new QLabel(&window);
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
  auto* central = new QWidget(&window);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(contents, 1);
  layout->addWidget(note);
  window.setCentralWidget(central);
  return note;
}

void SetWindowNote(QLabel& note, const std::string& text) {
  if (text.empty()) {
    if (!note.isHidden()) note.hide();
    return;
  }
  const QString q = QString::fromStdString(text);
  if (note.text() != q) note.setText(q);
  if (note.isHidden()) note.show();
}

}  // namespace vexal
