// The ROT3D line: the logged axis is divided by its length and the layout is
// spun about it; an axis without direction or a step of 0 fails the line with
// a message instead of dividing by zero.
#include <gtest/gtest.h>

#include <cmath>

#include "common/test_folder.h"
#include "core/state.h"
#include "core/store.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

class SpinLine : public test::FolderTest {
 protected:
  void SetUp() override {
    RegisterMacroLines(rows);
    net = st.NewEmptyNetwork(2, 0);
    net->vd[1].x = 0.9, net->vd[1].y = 0.5, net->vd[1].z = 0.5;
    net->vd[2].x = 0.5, net->vd[2].y = 0.5, net->vd[2].z = 0.5;
    AddLine(*net, 1, 2, 1, 1, 1.0, true, {}, 0);
  }
  bool Run(const std::string& line) {
    MacroRun run(st, rows);
    return RunCommandLine(run, line);
  }
  MacroInterpreters rows;
  net1* net = nullptr;
};

TEST_F(SpinLine, SpinsAboutTheLoggedAxisAndRefusesAxisOrStepWithoutSize) {
  // About z (0 0 2 is 0 0 1) by 36 degrees in steps of 10: a turn by -36 degrees.
  ASSERT_TRUE(Run("E 1 ROT3D 0 0 2 36 10"));
  const double a = -36 * M_PI / 180;
  EXPECT_NEAR(net->vd[1].x, 0.5 + 0.4 * std::cos(a), 1e-12);
  EXPECT_NEAR(net->vd[1].y, 0.5 + 0.4 * std::sin(a), 1e-12);
  EXPECT_NEAR(net->vd[1].z, 0.5, 1e-12);
  EXPECT_NE(Log().find("E 1 ROT3D 0.000 0.000 1.000 36 10.000\r\n"), std::string::npos);
  const std::string before = Log();
  const double x = net->vd[1].x;
  EXPECT_FALSE(Run("E 1 ROT3D 0 0 0 36 10"));
  EXPECT_EQ(p.messages.back().text, "The spin axis must not be 0 0 0!");
  EXPECT_FALSE(Run("E 1 ROT3D 0 0 1 36 0"));
  EXPECT_EQ(p.messages.back().text, "The step in degrees must not be 0!");
  EXPECT_EQ(net->vd[1].x, x);
  EXPECT_EQ(Log().find("ROT3D", before.size()), std::string::npos);
}

}  // namespace
}  // namespace vexal
