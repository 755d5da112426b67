#include "core/ui/window_place.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vexal {

namespace {

// The area of all screens together; the largest window size without screens.
QRect DesktopArea() {
  QRect area;
  for (const QScreen* s : QGuiApplication::screens()) area = area.united(s->availableGeometry());
  if (area.isEmpty()) area = QRect(0, 0, kMaxWindowExtent, kMaxWindowExtent);
  return area;
}

int Within(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

void ApplyWindowPlace(QWidget& w, const WindowPlace& place, int menuHeight, PlaceParts parts) {
  const QRect desktop = DesktopArea();
  const QSize minimum = w.minimumSizeHint().expandedTo(w.minimumSize());
  QSize size = w.size();
  if (parts.width) {
    if (const auto v = place.ClientWidth ? place.ClientWidth : place.Width) size.setWidth(*v);
  }
  if (parts.height) {
    if (place.ClientHeight) size.setHeight(*place.ClientHeight + menuHeight);
    else if (place.Height) size.setHeight(*place.Height);
  }
  // The readers keep values within kMaxWindowExtent; the screens of this run
  // may still be much smaller.
  size.setWidth(Within(size.width(), std::min(minimum.width(), desktop.width()), desktop.width()));
  size.setHeight(Within(size.height(), std::min(minimum.height(), desktop.height()), desktop.height()));
  if (size != w.size()) w.resize(size);

  if (parts.position && (place.Left || place.Top)) {
    const QPoint at(place.Left.value_or(w.x()), place.Top.value_or(w.y()));
    // A place from another screen layout must not hide the window.
    if (QGuiApplication::screenAt(at + QPoint(40, 10)) != nullptr) w.move(at);
  }
}

WindowPlace WindowPlaceOf(const QWidget& w, int menuHeight) {
  // Within what the readers take, so that the file reads back the same.
  const auto size = [](int v) { return Within(v, 1, kMaxWindowExtent); };
  const auto offset = [](int v) { return Within(v, -kMaxWindowOffset, kMaxWindowOffset); };
  WindowPlace p;
  const QRect frame = w.frameGeometry();
  p.Left = offset(frame.left());
  p.Top = offset(frame.top());
  p.Width = size(frame.width());
  p.Height = size(frame.height());
  p.ClientWidth = size(w.width());
  p.ClientHeight = size(w.height() - menuHeight);
  return p;
}

}  // namespace vexal
