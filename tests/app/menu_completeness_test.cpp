// Every command item of the main window and of the drawing window runs, once
// in a session without objects and once in one holding objects of every kind,
// with every question cancelled (and again with every proposed answer
// accepted). Whatever an item does then, it must leave the
// program usable: nothing escapes the handler, no item says that it is not
// available yet, no report block stays open, the program is not left busy
// and no item below a disabled menu runs.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/mainmodel.h"
#include "app/menu_tree.h"
#include "app/menu_draw.h"
#include "app/menu_lineeditor.h"
#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/state.h"
#include "drawing/lineeditor.h"
#include "app/drawwindow.h"
#include "menu_items.h"
#include "object_session.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

using namespace menutest;

// Items that cannot run in a test program, with the reason. Keep it short:
// an item belongs here only when no hook of the scripted platform reaches it.
const std::map<std::string, std::string> kCannotRunHere = {};

// The main window as the program builds it, without its widgets.
class Host : public MainWindowHost {
 public:
  void AppearanceChanged() override {}
  void LayoutChanged() override {}
  bool ShowOptionsDialog(OptionsPage) override { return true; }
  void ShowAboutBox() override {}
  void CloseMainWindow() override {}
  void ApplyPlace(const WindowPlace&) override {}
  WindowPlace CurrentPlace() const override { return {}; }
};

// A session without objects.
struct Empty {
  explicit Empty(bool vertexDataKept) {
    st.VertexDataKept = vertexDataKept;
    st.WorkingDirectory = folder.path().string();
    EXPECT_TRUE(CreateSessionLogFile(st, folder.path().string()));
  }
  test::TempFolder folder{"empty"};
  ScriptedPlatform platform;
  State st{platform};
};

// The windows around one session, with the items wired as in the program.
struct Windows {
  explicit Windows(State& st) : model(st), window(st, drawSettings), editor(st) {
    model.host = &host;
    model.drawing = &window.Session();
    model.openBlockmodeling = [](bool, bool) {};
    model.repeatCaption = [](const std::string&) {};
    model.viewers.ViewNetwork = [](State&, net1&) {};
    model.viewers.ViewPartition = [](State&, clu1&) {};
    model.viewers.ViewPermutation = [](State&, clu1&) {};
    model.viewers.ViewVector = [](State&, vec&) {};
    model.viewers.ViewCluster = [](State&, skupina&) {};
    model.viewers.ViewHierarchy = [](State&, hier&) {};
    RegisterDrawCommands(model.commands, window.Session());
    RegisterLineEditorCommands(model.commands, editor);
    model.ApplyEditionSwitch();
  }
  Host host;
  MainWindowModel model;
  DrawWindowSettings drawSettings;
  DrawWindow window;
  LineEditor editor;
};

// The items below a menu that is disabled now: none of them may run, by
// whatever way it is chosen (a key, a speed button, a test).
std::string RunsBelowDisabledMenus(MainWindowModel& model) {
  std::string fault;
  std::function<void(const std::vector<MenuNode>&, bool)> walk = [&](const std::vector<MenuNode>& nodes,
                                                                      bool below) {
    for (const MenuNode& n : nodes) {
      if (n.separator) continue;
      if (n.IsSubmenu()) {
        const MenuItemState* s = model.items.Find(n.name);
        walk(n.children, below || (s != nullptr && !s->Enabled));
        continue;
      }
      if (!below) continue;
      bool ran = false;
      model.commands.Register(n.name, [&ran](CommandContext&) { ran = true; });
      model.RunMenuItem(n.name);
      if (ran) fault += (fault.empty() ? "" : ", ") + n.name;
    }
  };
  walk(MainMenuTree(), false);
  return fault.empty() ? fault : "then these items below a disabled menu ran: " + fault;
}

// What went wrong when an item ran; empty when nothing did.
std::string RunOnce(State& st, ScriptedPlatform& platform, const Item& item, bool drawWindow,
                    bool accept) {
  platform.cancelWhenUnanswered = true;
  platform.acceptWhenUnanswered = accept;
  std::string fault;
  try {
    Windows w(st);
    if (drawWindow) {
      if (!w.window.RunItem(item.name)) fault = "the drawing window does not run it";
    } else {
      w.model.RunMenuItem(item.name);
    }
    const std::string below = RunsBelowDisabledMenus(w.model);
    if (!below.empty()) fault += (fault.empty() ? "" : "; ") + below;
  } catch (const std::exception& e) {
    fault = std::string("an error escaped: ") + e.what();
  } catch (...) {
    fault = "an unknown error escaped";
  }
  auto add = [&](const std::string& what) { fault += (fault.empty() ? "" : "; ") + what; };
  for (const std::string& m : platform.MessageTexts())
    if (m.find("not available yet") != std::string::npos) add("it said \"" + m + "\"");
  if (st.report.stopAndExitVisible) add("its report block stayed open");
  if (platform.busy) add("it left the program busy");
  return fault;
}

struct Case {
  const char* name;
  bool withObjects;
  // Accept what each question proposes instead of cancelling it, so that
  // the workers behind the questions run too.
  bool accept;
  bool vertexDataKept = true;  // false: the edition without vertex data
};

class MenuCompleteness : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    EnsureApplication();
  }

  // Runs an item in a fresh session of the case's kind.
  std::string Run(const Item& item, bool drawWindow) {
    if (GetParam().withObjects) {
      objmenu::Session s("objects", GetParam().vertexDataKept);
      return RunOnce(s.st, s.platform, item, drawWindow, GetParam().accept);
    }
    Empty s(GetParam().vertexDataKept);
    return RunOnce(s.st, s.platform, item, drawWindow, GetParam().accept);
  }
};

TEST_P(MenuCompleteness, EveryItemRunsAndLeavesTheProgramUsable) {
  std::vector<std::pair<Item, bool>> all;
  for (const Item& i : CommandItems(MainMenuTree(), "")) all.push_back({i, false});
  for (const Item& i : CommandItems(DrawWindowMenu(), kDrawPrefix)) all.push_back({i, true});
  for (const auto& [item, drawWindow] : all) {
    if (kCannotRunHere.count(item.path)) continue;
    const std::string fault = Run(item, drawWindow);
    EXPECT_TRUE(fault.empty()) << item.path << " [" << item.name << "]: " << fault;
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, MenuCompleteness,
                         ::testing::Values(Case{"WithoutObjects", false, false},
                                           Case{"WithEveryKind", true, false},
                                           Case{"WithoutObjectsAcceptingProposals", false, true},
                                           Case{"WithEveryKindAcceptingProposals", true, true},
                                           Case{"WithoutVertexData", false, false, false},
                                           Case{"WithEveryKindWithoutVertexData", true, false, false},
                                           Case{"WithEveryKindWithoutVertexDataAccepting", true, true, false}),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

}  // namespace
}  // namespace vexal
