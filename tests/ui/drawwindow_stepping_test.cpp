// Next/Previous in the drawing window's menu bar and the SVG series switch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <filesystem>

#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "app/drawwindow.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

// Drives one window over two networks through RunItem and checks the current network, title,
// settings, beeps and messages. The steps depend on their order, as each starts from the state the
// last one left.
TEST(DrawWindowStepping, NextAndPreviousItemsStepAndBeep) {
  if (QApplication::instance() == nullptr) {
    // QApplication refers to argc and argv for as long as it lives, so they are static; it is
    // never deleted and outlives this test.
    static int argc = 1;
    static char name[] = "drawwindow_stepping_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  ScriptedPlatform pf;
  State st{pf};
  DrawWindowSettings settings;
  DrawWindow w(st, settings);
  for (int k = 0; k < 2; ++k) {
    net1* n = st.NewEmptyNetwork(2, 0);
    n->vsebina = "net " + std::to_string(k + 1);
    n->vd[1].x = 0.2, n->vd[1].y = 0.2, n->vd[2].x = 0.8, n->vd[2].y = 0.8;
  }
  // Starting at net 1, one Next reaches the last network; the second can only beep and stay on net
  // 2.
  st.CurrentNetwork = st.Networks.front().get();
  EXPECT_TRUE(settings.Network1) << "Apply to Network starts checked";
  ASSERT_TRUE(w.RunItem("Next1"));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "net 2");
  EXPECT_EQ(w.windowTitle().toStdString(), "net 2");
  ASSERT_TRUE(w.RunItem("Next1"));
  EXPECT_EQ(pf.beeps, 1);
  EXPECT_EQ(st.CurrentNetwork->vsebina, "net 2");
  ASSERT_TRUE(w.RunItem("Previous1"));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "net 1");

  // Network cannot be switched off alone.
  ASSERT_TRUE(w.RunItem("Network1"));
  EXPECT_TRUE(settings.Network1);

  // Queued first, because the item asks for its number while RunItem is running.
  pf.AnswerText("3");
  ASSERT_TRUE(w.RunItem("Maxnumber1"));
  EXPECT_EQ(settings.Maxnumber1Caption, "Max. number: 3");
  EXPECT_EQ(w.findChild<QAction*>("Next1")->text().toStdString(), "Next(3)");

  // Counted relative to earlier messages, so only the one from All1 matters.
  const std::size_t before = pf.messages.size();
  ASSERT_TRUE(w.RunItem("All1"));
  EXPECT_EQ(pf.messages.size(), before + 1) << "the Apply to reminder";
  EXPECT_TRUE(w.findChild<QAction*>("All1")->isChecked());
}

}  // namespace
}  // namespace vexal
