// The ROT3D line: the logged axis is divided by its length and the layout is
// spun about it; an axis without direction or a step of 0 fails the line with
// a message instead of dividing by zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "common/test_folder.h"
#include "core/sessionlog.h"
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

// A spin of a million steps (the most a spin takes) runs as asked, reporting its
// progress; answered No (as a run without a display answers) it stops on a
// whole number of degrees, keeps the layout reached and logs those degrees,
// and that line replays into the very same layout.
TEST(LongSpin, StopsOnAWholeDegreeAndLogsWhatWasTurned) {
  struct Ticking : ScriptedPlatform {
    double Now() override { return now += 0.01 / 86400; }  // a hundredth of a second a reading
  };
  test::TempFolder folder("long-spin");
  auto fresh = [&](ScriptedPlatform& platform, const std::string& log) {
    auto s = std::make_unique<State>(platform);
    s->WorkingDirectory = folder.path().string();
    EXPECT_TRUE(CreateSessionLogFile(*s, (folder.path() / log).string()));
    net1* net = s->NewEmptyNetwork(3, 0);
    const double at[3][3] = {{0.9, 0.5, 0.5}, {0.5, 0.2, 0.7}, {0.3, 0.6, 0.1}};
    for (int v = 1; v <= 3; ++v) net->vd[v].x = at[v - 1][0], net->vd[v].y = at[v - 1][1], net->vd[v].z = at[v - 1][2];
    AddLine(*net, 1, 2, 1, 1, 1.0, true, {}, 0);
    return s;
  };
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  Ticking ticking;
  ticking.Answer(Button::No);
  std::filesystem::create_directory(folder.path() / "a");
  auto a = fresh(ticking, "a");
  MacroRun runA(*a, rows);
  ASSERT_TRUE(RunCommandLine(runA, "E 1 ROT3D 1 0 0 1000 0.001"));
  EXPECT_EQ(ticking.PendingAnswers(), 0u);
  EXPECT_TRUE(std::any_of(ticking.messages.begin(), ticking.messages.end(),
                          [](const auto& m) { return m.text == "Still want to continue?"; }));
  bool progress = false, stopped = false;
  for (const std::string& l : a->report.Lines()) {
    progress = progress || l.find("% finished. Time spent:") != std::string::npos;
    stopped = stopped ||
              (l.rfind(" Spin stopped after ", 0) == 0 && l.find(" of 1000 degrees.") != std::string::npos);
  }
  EXPECT_TRUE(progress);
  EXPECT_TRUE(stopped);
  const std::string logA = test::ReadFile(a->log.FileName());
  const std::size_t at = logA.find("E 1 ROT3D 1.000 0.000 0.000 ");
  ASSERT_NE(at, std::string::npos) << logA;
  const std::string line = logA.substr(at, logA.find("\r\n", at) - at);
  const long long degrees = std::stoll(line.substr(std::string("E 1 ROT3D 1.000 0.000 0.000 ").size()));
  EXPECT_GT(degrees, 0);
  EXPECT_LT(degrees, 1000);
  EXPECT_EQ(line, "E 1 ROT3D 1.000 0.000 0.000 " + std::to_string(degrees) + " 0.001");

  ScriptedPlatform still;
  std::filesystem::create_directory(folder.path() / "b");
  auto b = fresh(still, "b");
  MacroRun runB(*b, rows);
  ASSERT_TRUE(RunCommandLine(runB, line));
  for (int v = 1; v <= 3; ++v) {
    EXPECT_EQ(a->CurrentNetwork->vd[v].x, b->CurrentNetwork->vd[v].x) << v;
    EXPECT_EQ(a->CurrentNetwork->vd[v].y, b->CurrentNetwork->vd[v].y) << v;
    EXPECT_EQ(a->CurrentNetwork->vd[v].z, b->CurrentNetwork->vd[v].z) << v;
  }
  EXPECT_NE(test::ReadFile(b->log.FileName()).find(line + "\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vexal
