// The main window's menu without its widgets: the tree of every item (name,
// caption, shortcut, start values) and the per-item memory that the handlers
// use for their remembered answers and check marks.
//
// Qt-free on purpose: the command handlers, the settings file and the tests
// read and write MenuItemMemory; the window builds its QMenus from the tree
// and shows what the memory holds (captions, check marks, visibility).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vexal {

// One item of the menu tree. A separator has an empty name.
struct MenuNode {
  std::string name;      // component name, e.g. "Strong1"; the handler is <name>Click
  std::string caption;   // as shown, e.g. "Strong"
  std::string shortcut;  // e.g. "Ctrl+T", "F4"; empty when none
  bool separator = false;
  bool checkable = false;     // the item carries a check mark
  bool checked = false;       // start value of the check mark
  bool hidden = false;        // hidden at start
  // Items of one radio group clear each other when one is checked. With
  // `toggleGroup` a click on a checked item clears it (at most one is on);
  // with `radioGroup` a click always checks the item.
  std::string radioGroup;
  std::string toggleGroup;
  std::int32_t tag = 0;   // start value of the remembered integer answer
  std::string hint;       // start value of the remembered second value
  std::vector<MenuNode> children;

  bool IsSubmenu() const { return !children.empty(); }
};

// The main menu bar: one node per top-level menu, in their order.
const std::vector<MenuNode>& MainMenuTree();

// Parses the indented menu description used for the main menu (exposed for
// tests). Each line: two blanks of indentation per level, then either "-" (a
// separator) or `Name "Caption"` followed by attributes: `key=Ctrl+T`,
// `check`, `checked`, `hidden`, `radio=<group>`, `toggle=<group>`,
// `tag=<int>`, `hint="<text>"`. Throws std::invalid_argument on a malformed
// line (the table is part of the program, so this is a programming error).
std::vector<MenuNode> ParseMenuTable(std::string_view table);

// Calls f(node, path) for every item in menu order; path is the captions
// from the top menu down, e.g. "Net > Components > Strong".
template <class F>
void ForEachMenuNode(const std::vector<MenuNode>& nodes, F&& f, const std::string& prefix = {}) {
  for (const MenuNode& n : nodes) {
    if (n.separator) continue;
    const std::string path = prefix.empty() ? n.caption : prefix + " > " + n.caption;
    f(n, path);
    ForEachMenuNode(n.children, f, path);
  }
}

// What the program remembers of one menu item while it runs.
struct MenuItemState {
  std::string caption;
  std::string path;  // "Net > Components > Strong", for messages
  std::string parent;  // the name of the menu that holds it; empty for a top menu
  std::int32_t Tag = 0;
  std::string Hint;
  bool Checked = false;
  bool Visible = true;
  bool Enabled = true;
  bool checkable = false;
  bool submenu = false;
  std::string radioGroup, toggleGroup;
};

// The remembered answers and check marks of all menu items, keyed by item
// name. A handler keeps the last answer to its integer question in `Tag` and
// a second value (a number or list as text) in `Hint`; option items keep
// their check marks here. The settings file reads and writes the same table.
class MenuItemMemory {
 public:
  // Every item of the main menu with its start values.
  MenuItemMemory();
  // Items of the given tree only (tests).
  explicit MenuItemMemory(const std::vector<MenuNode>& tree);

  bool Has(std::string_view name) const;
  // The item; an unknown name gets a fresh entry, so a handler of a later
  // menu never fails on a name the table does not know yet.
  MenuItemState& Item(std::string_view name);
  const MenuItemState* Find(std::string_view name) const;

  std::int32_t Tag(std::string_view name) const;
  void SetTag(std::string_view name, std::int32_t value);
  std::string Hint(std::string_view name) const;
  void SetHint(std::string_view name, std::string value);
  bool Checked(std::string_view name) const;
  // Setting a radio item's mark clears the other items of its group.
  void SetChecked(std::string_view name, bool checked);
  // What a click on an option item does: a plain check item flips, a radio
  // item is checked, a toggle-group item flips and clears its group.
  void Click(std::string_view name);
  std::string Caption(std::string_view name) const;
  void SetCaption(std::string_view name, std::string caption);
  void SetVisible(std::string_view name, bool visible);
  void SetEnabled(std::string_view name, bool enabled);
  // Whether the item can run: it and every menu above it are enabled (a
  // disabled submenu disables everything below it).
  bool Available(std::string_view name) const;

  // Bumped on every change, so that the window knows to resynchronise.
  int revision() const { return revision_; }
  const std::map<std::string, MenuItemState, std::less<>>& Items() const { return items_; }

 private:
  void Load(const std::vector<MenuNode>& tree, const std::string& prefix, const std::string& parent);
  void ClearGroup(const std::string& group, bool toggle, std::string_view except);
  std::map<std::string, MenuItemState, std::less<>> items_;
  int revision_ = 0;
};

}  // namespace vexal
