// A right click with one modifier key on a vertex whose description holds a URL
// opens the link: in the chosen browser, else with the desktop's handler,
// else with a message instead of silence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/mouse.h"
#include "drawing/session.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

TEST(VertexLink, OpensInTheBrowserOrTheDesktopOrSaysWhy) {
  struct Case {
    const char* name;
    std::string browser;
    bool shellSucceeds;
    std::vector<std::string> executed;
    bool warned;
  };
  const std::string url = "http://example.org/a?b=1";
  const Case cases[] = {
      {"chosen browser", "/usr/bin/firefox", true, {"/usr/bin/firefox " + url}, false},
      {"no browser chosen", "", true, {url}, false},
      {"nothing opens it", "C:\\Program Files\\Internet Explorer\\iexplore.exe", false,
       {"C:\\Program Files\\Internet Explorer\\iexplore.exe " + url, url}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform p;
    p.shellExecuteResult = c.shellSucceeds;
    State st{p};
    DrawWindowSettings o;
    DrawingSession session{st, o};
    MouseEditor mouse{session};
    net1* net = st.NewEmptyNetwork(2, 0);
    net->vd[1].x = 0.7, net->vd[1].y = 0.5;  // pixel (440, 148) of the default client area
    net->vd[2].x = 0.1, net->vd[2].y = 0.1;
    net->vd[1].opis = net->NewDescriptionCell(" ic Red URL " + url + " bc Black");
    mouse.browserProgram = [&c] { return c.browser; };

    const MouseKeys ctrl{false, false, true};
    mouse.Press(MouseButton::Right, ctrl, 440, 148);
    mouse.Release(MouseButton::Right, ctrl, 440, 148);
    EXPECT_EQ(p.executed, c.executed);
    const std::vector<std::string> shown = p.MessageTexts();
    EXPECT_EQ(!shown.empty(), c.warned);
    if (c.warned && !shown.empty()) {
      EXPECT_NE(shown.back().find(url), std::string::npos);
    }

    // A vertex without a link opens nothing.
    p.executed.clear();
    mouse.Press(MouseButton::Right, ctrl, 63, 265);  // vertex 2
    mouse.Release(MouseButton::Right, ctrl, 63, 265);
    EXPECT_TRUE(p.executed.empty());
  }
}

}  // namespace
}  // namespace vexal
