// Window places from the settings file on the screens of this run, shared by
// every window that keeps its place there.
#pragma once

#include "core/settings.h"

class QWidget;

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

}  // namespace vexal
