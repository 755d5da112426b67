// Window places from the settings file on the screens of this run.
#include "core/ui/window_place.h"

#include <QCoreApplication>
#include <QEvent>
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

void KeepOnScreen(QWidget& w) {
  QRect frame = w.frameGeometry();
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // The frame's borders and title bar around the client area.
  const QRect inner = w.geometry();
  const int extraW = frame.width() - inner.width(), extraH = frame.height() - inner.height();
  QSize size = inner.size();
  size.setWidth(std::min(size.width(), area.width() - extraW));
  size.setHeight(std::min(size.height(), area.height() - extraH));
  if (size != inner.size()) {
    w.resize(size.expandedTo(QSize(1, 1)));
    frame.setSize(w.size() + QSize(extraW, extraH));
  }
  const int left = Within(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
  const int top = Within(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
  if (left != frame.left() || top != frame.top()) w.move(left, top);
}

WindowKeeper::WindowKeeper() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool WindowKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    const Qt::WindowType type = w->windowType();
    if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog)) {
      KeepOnScreen(*w);
      if (QWindow* handle = w->windowHandle()) {
        // Shown again before it reached the screen: one look at its frame.
        const auto same = [handle](const auto& f) { return f.first == handle; };
        if (std::none_of(framing_.begin(), framing_.end(), same)) framing_.emplace_back(handle, w);
      }
    }
  } else if (event->type() == QEvent::Expose && !framing_.empty()) {
    for (auto it = framing_.begin(); it != framing_.end();) {
      if (it->first.isNull() || it->second.isNull()) {
        it = framing_.erase(it);
      } else if (it->first == watched) {
        QWidget* w = it->second;
        framing_.erase(it);
        if (w->isVisible()) KeepOnScreen(*w);
        break;
      } else {
        ++it;
      }
    }
  }
  return QObject::eventFilter(watched, event);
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
