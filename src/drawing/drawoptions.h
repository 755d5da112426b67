// The option commands of the drawing window without Qt: what its menus
// Options (Mark Vertices Using, Lines, Size, Colors, Layout, Transform,
// Values of Lines, Interrupt, ScrollBar On/Off), Layout > Energy (Starting
// Positions, the Fruchterman-Reingold factor), Spin, GraphOnly and Redraw
// do, with their questions asked through the platform. The window builds its
// menu items from the table below, shows their check marks and captions from
// it, and paints again when a command says so; tests run the same commands
// headless.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vexal {

class DrawingSession;

enum class DrawItemKind {
  Command,  // no check mark
  Toggle,   // its own check mark, inverted by each click
  Radio,    // one of a group of the same submenu: on switches the others off
};

struct DrawMenuItem {
  const char* name;      // the item's name ("Labels2")
  const char* path;      // its submenu as captions joined by "/" ("Options/Mark Vertices Using");
                         // empty: an item of the menu bar itself
  const char* caption;   // the caption at start
  const char* shortcut;  // a key sequence such as "Ctrl+L"; empty for none
  DrawItemKind kind;
  // Runs the item; true when the picture must be painted again.
  bool (*run)(DrawingSession&);
  // The check mark now; null for commands.
  bool (*checked)(const DrawingSession&) = nullptr;
  // The caption now, for items whose caption carries a value; null otherwise.
  std::string (*dynamicCaption)(const DrawingSession&) = nullptr;
  bool separatorBefore = false;
};

// Every option item, in menu order within each submenu.
const std::vector<DrawMenuItem>& DrawOptionItems();
const DrawMenuItem* FindDrawOptionItem(std::string_view name);
// Runs an option item by name: false when there is no such item; `repaint`
// tells whether the picture must be painted again.
bool RunDrawOptionItem(DrawingSession& s, std::string_view name, bool& repaint);

// The typed keys of the drawing window: x X y Y z Z turn the layout by the
// spin step about an axis (lower case: counter-clockwise seen from the
// axis), s and S about the spin axis; every key, also any other, paints the
// picture again.
void DrawWindowKey(DrawingSession& s, char key);

// An event of a navigation scroll bar. While the view is zoomed the bar pans
// the visible area to `position` (0..10000); on the whole layout its arrows
// turn the layout by the spin step (`arrow` -1 or 1 as the direction of the
// turn, 0 for any other event). Then the picture is painted again.
void NavigationScroll(DrawingSession& s, bool horizontal, int position, int arrow);

// Export > 2D > Bitmap: the save dialog in Export_Dir, then the picture as a
// ".bmp" file with its BITMAP log line. False on Cancel or failure (the user
// has been told).
bool ExportBitmapDialog(DrawingSession& s);

// The file dialogs of the drawing window: `ext` (".bmp") is appended unless
// one of the three characters before the name's last one is a dot.
std::string WithDefaultExtension(const std::string& name, std::string_view ext);
// The folder of a chosen file ("" when the name has none).
std::string FolderOf(const std::string& fileName);

}  // namespace vexal
