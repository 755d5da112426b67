// Window places from the settings file on the screens of this run, shared by
// every window that keeps its place there.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <vector>

#include "core/settings.h"

class QEvent;

namespace vexal {

// What of a place a window takes.
struct PlaceParts {
  bool position = true;
  bool width = true;
  bool height = true;
};

// Puts the window at the place. The size comes from ClientWidth and
// ClientHeight (else Width and Height), with `menuHeight` added for a menu bar
// that the settings' client area leaves out; it is kept between the window's
// minimum and what the screens together can show, so that a size from a
// damaged file or a larger screen never makes a window bigger than the
// desktop. The position is taken only when the window's top left corner then
// lies on a screen. Values that are not given keep the window's own.
void ApplyWindowPlace(QWidget& w, const WindowPlace& place, int menuHeight, PlaceParts parts = {});

// The window's place as the settings file keeps it (client height without
// the menu bar).
WindowPlace WindowPlaceOf(const QWidget& w, int menuHeight);

// Moves the window, and shrinks it when it is larger, so that its frame lies
// on the available area of the screen that holds most of it (the primary
// screen when none does).
void KeepOnScreen(QWidget& w);

// Keeps every window of the application whole on its screen each time it is
// shown: a default place made for a larger screen, or a place and size kept
// from another screen, never leaves part of a window out of reach.
class WindowKeeper : public QObject {
 public:
  // Watches the application's windows until it is destroyed.
  WindowKeeper();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Windows shown but not yet on the screen: the window manager's frame
  // around them is known only then, and it may push them over the edge.
  std::vector<std::pair<QPointer<QWindow>, QPointer<QWidget>>> framing_;
};

}  // namespace vexal
