// Which menu items still answer "this command is not available yet": every
// item of the main window and of the drawing window is held against its
// handler, and the items without one must be exactly the lines of
// data/unbuilt-menu-items.txt. The list can only shrink: an engineer who
// builds an item removes its line in the same change, and the failure message
// prints the whole expected file so that it can be replaced in one step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/mainmodel.h"
#include "app/menu_draw.h"
#include "app/menu_lineeditor.h"
#include "app/menu_tree.h"
#include "common/test_folder.h"
#include "menu_items.h"
#include "core/settings.h"
#include "core/state.h"
#include "drawing/lineeditor.h"
#include "app/drawwindow.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

using namespace menutest;

// One line per item; an item whose path another item shares is told apart
// by its name.
std::vector<std::string> UnbuiltLines(const std::vector<Item>& items) {
  std::map<std::string, int> uses;
  for (const Item& i : items) ++uses[i.path];
  std::vector<std::string> out;
  for (const Item& i : items)
    if (!i.handled) out.push_back(uses[i.path] > 1 ? i.path + " [" + i.name + "]" : i.path);
  std::sort(out.begin(), out.end());
  return out;
}

class MenuCoverage : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    st.WorkingDirectory = folder.path().string();
  }

  test::TempFolder folder;
  ScriptedPlatform platform;
  State st{platform};
};

TEST_F(MenuCoverage, UnbuiltListIsExactlyTheItemsWithoutHandler) {
  // Main window: a registered handler, or an option item whose click flips
  // its own check mark (its siblings' handlers read it).
  MainWindowModel model(st);
  std::vector<Item> items = CommandItems(MainMenuTree(), "");
  for (Item& i : items) {
    const MenuItemState* s = model.items.Find(i.name);
    i.handled = model.commands.Has(i.name) || (s != nullptr && s->checkable);
  }

  // Drawing window: the items its menu bar runs. The program registers the
  // main window's Draw items against the drawing window's session (and the
  // line editor's item against the editor), so they count as built only
  // with a window, as in the program.
  DrawWindowSettings drawSettings;
  DrawWindow window(st, drawSettings);
  RegisterDrawCommands(model.commands, window.Session());
  // File > Network > Edit runs against the program's one line editor.
  LineEditor editor(st);
  RegisterLineEditorCommands(model.commands, editor);
  for (Item& i : items)
    if (!i.handled) i.handled = model.commands.Has(i.name);
  const std::vector<std::string> handlerNames = window.ItemNames();
  const std::set<std::string> drawHandlers(handlerNames.begin(), handlerNames.end());
  std::vector<Item> drawItems = CommandItems(DrawWindowMenu(), kDrawPrefix);
  std::set<std::string> drawNames;
  for (Item& i : drawItems) {
    EXPECT_TRUE(drawNames.insert(i.name).second) << "duplicate name in draw-window-menu.txt: " << i.name;
    i.handled = drawHandlers.count(i.name) > 0;
  }
  // A handler of an item the table does not know means the table is out of
  // date (an item added or renamed in the window): the list would lie.
  for (const std::string& h : drawHandlers)
    EXPECT_TRUE(drawNames.count(h)) << "the drawing window runs an item \"" << h
                                    << "\" that tests/app/data/draw-window-menu.txt does not list";
  items.insert(items.end(), drawItems.begin(), drawItems.end());

  const std::vector<std::string> expected = UnbuiltLines(items);
  const std::vector<std::string> listed = Lines(test::ReadFile(kData / "unbuilt-menu-items.txt"));

  std::vector<std::string> notListed, built;
  std::set_difference(expected.begin(), expected.end(), listed.begin(), listed.end(),
                      std::back_inserter(notListed));
  std::vector<std::string> listedSorted = listed;
  std::sort(listedSorted.begin(), listedSorted.end());
  std::set_difference(listedSorted.begin(), listedSorted.end(), expected.begin(), expected.end(),
                      std::back_inserter(built));
  if (listed == expected) return;

  std::ostringstream msg;
  msg << "tests/app/data/unbuilt-menu-items.txt is out of date.\n";
  for (const std::string& s : notListed) msg << "  has no handler but is not listed: " << s << "\n";
  for (const std::string& s : built) msg << "  listed but has a handler (or no longer exists): " << s << "\n";
  if (notListed.empty() && built.empty()) msg << "  (the lines are not sorted or are repeated)\n";
  msg << "Its content should be (" << expected.size() << " lines):\n"
      << "----- 8< -----\n";
  for (const std::string& s : expected) msg << s << "\n";
  msg << "----- >8 -----\n";
  ADD_FAILURE() << msg.str();
}

}  // namespace
}  // namespace vexal
