// The drawing window's menu bar is the one its table describes: the same
// items under the same menus in the same order, with their captions, keys
// and check marks at start. The two status items of the menu bar are left
// out of the comparison.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu_tree.h"
#include "app/menu_macro.h"
#include "core/sessionlog.h"
#include "common/test_folder.h"
#include "core/settings.h"
#include "core/state.h"
#include "app/drawwindow.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

const std::set<std::string> kStatusItems = {"Component1", "Wait2"};

std::vector<MenuNode> TableOfTheWindow() {
  std::istringstream in(test::ReadFile(std::filesystem::path(VEXAL_TEST_DATA) / "draw-window-menu.txt"));
  std::string table;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line.front() != '#') table += line + "\n";
  return ParseMenuTable(table);
}

// The window's items of one menu as "name "caption" key=... check checked"
// lines, submenus with their items indented below them.
void Describe(const QList<QAction*>& actions, const std::string& indent, std::vector<std::string>& out) {
  for (QAction* a : actions) {
    const std::string name = a->objectName().toStdString();
    if (a->isSeparator() || kStatusItems.count(name)) continue;
    std::string line = indent + name + " \"" + a->text().toStdString() + "\"";
    if (!a->shortcut().isEmpty()) line += " key=" + a->shortcut().toString().toStdString();
    if (a->isCheckable()) line += a->isChecked() ? " check checked" : " check";
    out.push_back(line);
    if (a->menu() != nullptr) Describe(a->menu()->actions(), indent + "  ", out);
  }
}

void Describe(const std::vector<MenuNode>& nodes, const std::string& indent, std::vector<std::string>& out) {
  for (const MenuNode& n : nodes) {
    if (n.separator) continue;
    std::string line = indent + n.name + " \"" + n.caption + "\"";
    if (!n.shortcut.empty()) line += " key=" + n.shortcut;
    if (n.checkable) line += n.checked ? " check checked" : " check";
    out.push_back(line);
    Describe(n.children, indent + "  ", out);
  }
}

TEST(DrawWindowMenu, IsTheMenuOfItsTable) {
  if (QApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives until the test program ends
  }
  test::TempFolder folder;
  ScriptedPlatform platform;
  State st{platform};
  st.WorkingDirectory = folder.path().string();
  DrawWindowSettings settings;
  DrawWindow window(st, settings);
  std::vector<std::string> expected, actual;
  Describe(TableOfTheWindow(), "", expected);
  Describe(window.MenuBar()->actions(), "", actual);
  if (actual == expected) return;
  // Told as the first line that differs and both menus in full, one item a line.
  std::size_t k = 0;
  while (k < actual.size() && k < expected.size() && actual[k] == expected[k]) ++k;
  std::ostringstream msg;
  msg << "first difference at item " << k << ": window has \""
      << (k < actual.size() ? actual[k] : std::string("(end)")) << "\", table has \""
      << (k < expected.size() ? expected[k] : std::string("(end)")) << "\"\n----- window -----\n";
  for (const std::string& l : actual) msg << l << "\n";
  msg << "----- table -----\n";
  for (const std::string& l : expected) msg << l << "\n";
  ADD_FAILURE() << msg.str();
}

// A macro's GIVENZ line checks and unchecks Layout > Energy > Starting
// Positions > Given z of the program's drawing options.
TEST(DrawWindowMenu, GivenZLineSetsTheOption) {
  test::TempFolder folder;
  ScriptedPlatform platform;
  State st{platform};
  st.WorkingDirectory = folder.path().string();
  ASSERT_TRUE(CreateSessionLogFile(st, st.WorkingDirectory));
  WindowSettings settings;
  const std::string macro = (folder / "z.mcr").string();
  test::WriteFile(macro, "GIVENZ ON\r\n");
  ASSERT_TRUE(PlayMacroFile(st, &settings, macro, nullptr, false));
  EXPECT_TRUE(settings.draw.Givenz1);
  test::WriteFile(macro, "GIVENZ OFF\r\n");
  ASSERT_TRUE(PlayMacroFile(st, &settings, macro, nullptr, false));
  EXPECT_FALSE(settings.draw.Givenz1);
}

}  // namespace
}  // namespace vexal
