// The command items of the main window's menu bar and of the drawing
// window's menus, as the menu tests enumerate them.
#pragma once

#include <QApplication>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu_tree.h"
#include "common/test_folder.h"

namespace vexal::menutest {

inline const std::filesystem::path kData = VEXAL_TEST_DATA;
inline constexpr const char* kDrawPrefix = "Draw window: ";

// The lines of a text file without line ends; empty lines are dropped.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

// The drawing window's menu table; lines starting with '#' are comments.
inline std::vector<MenuNode> DrawWindowMenu() {
  std::string table;
  for (const std::string& line : Lines(test::ReadFile(kData / "draw-window-menu.txt")))
    if (line.front() != '#') table += line + "\n";
  return ParseMenuTable(table);
}

// The windows need an application; it lives until the test program ends.
inline void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

struct Item {
  std::string name;
  std::string path;
  bool handled = false;
};

// Every command item (submenus and separators are not) of a menu tree.
inline std::vector<Item> CommandItems(const std::vector<MenuNode>& tree, const std::string& prefix) {
  std::vector<Item> items;
  ForEachMenuNode(tree, [&](const MenuNode& n, const std::string& path) {
    if (!n.IsSubmenu()) items.push_back({n.name, prefix + path, false});
  });
  return items;
}

}  // namespace vexal::menutest
