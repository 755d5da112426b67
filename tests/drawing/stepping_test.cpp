// Previous/Next of the drawing window without the window: which objects become
// current, what is switched off, and the beep when there is nothing to step to.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "objects/partitions.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/session.h"
#include "drawing/stepping.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

struct Stepping {
  ScriptedPlatform pf;
  State st{pf};
  DrawWindowSettings o;
  DrawingSession s{st, o};

  net1* Net(int n, const char* title) {
    net1* net = st.NewEmptyNetwork(n, 0);
    net->vsebina = title;
    for (int v = 1; v <= n; ++v) net->vd[v].x = 0.1 + 0.8 * v / n, net->vd[v].y = 0.5;
    return net;
  }
  clu1* Part(int n, const char* title) {
    clu1* p = NewPartition(st, n, true);
    p->vsebina = title;
    return p;
  }
  StepRunHooks Counting(std::vector<int>& captions) {
    StepRunHooks h;
    h.waitCaption = [&captions](int k) { captions.push_back(k); };
    h.wait = [](double) {};
    return h;
  }
};

TEST(Stepping, NextWalksTheNetworksUpToMaxNumberAndBeepsAtTheEnd) {
  Stepping f;
  net1* a = f.Net(3, "a");
  f.Net(3, "b");
  net1* c = f.Net(3, "c");
  f.st.CurrentNetwork = a;
  f.o.Maxnumber1Caption = "Max. number: 5";
  std::vector<int> captions;
  EXPECT_EQ(StepObjects(f.s, true, f.Counting(captions)), 2);  // only two networks follow
  EXPECT_EQ(f.st.CurrentNetwork, c);
  EXPECT_EQ(f.st.selectors.Relations.text, "c");
  EXPECT_EQ(captions, (std::vector<int>{2, 1, -1}));
  EXPECT_EQ(f.pf.beeps, 0);

  // Past the last network: a beep and nothing changes.
  EXPECT_EQ(StepObjects(f.s, true, f.Counting(captions)), 0);
  EXPECT_EQ(f.pf.beeps, 1);
  EXPECT_EQ(f.st.CurrentNetwork, c);
  EXPECT_FALSE(StepToNextObjects(f.s));

  f.o.Maxnumber1Caption = "Max. number: 1";
  EXPECT_EQ(StepObjects(f.s, false, f.Counting(captions)), 1);
  EXPECT_EQ(f.st.CurrentNetwork->vsebina, "b");
  EXPECT_EQ(StepObjects(f.s, false, f.Counting(captions)), 1);
  EXPECT_EQ(StepObjects(f.s, false, f.Counting(captions)), 0);  // before the first
  EXPECT_EQ(f.pf.beeps, 2);
  EXPECT_EQ(f.st.CurrentNetwork, a);
}

TEST(Stepping, PartitionsFollowTheNetworkOrAreSwitchedOff) {
  Stepping f;
  net1* a = f.Net(3, "a");
  f.Net(3, "b");
  f.Net(4, "c");
  clu1* p1 = f.Part(3, "p1");
  f.Part(3, "p2");
  f.Part(3, "p3");
  f.st.CurrentNetwork = a;
  f.st.CurrentPartition = p1;
  f.s.ds.DrawPartition = true;
  f.o.Network1 = true;
  f.o.Partition1 = true;
  ASSERT_TRUE(StepToNextObjects(f.s));
  EXPECT_EQ(f.st.CurrentPartition->vsebina, "p2");
  EXPECT_EQ(f.st.selectors.Clustering.text, "p2");
  EXPECT_TRUE(f.s.ds.DrawPartition);
  ASSERT_TRUE(StepToNextObjects(f.s));  // p3 has 3 values, c 4 vertices
  EXPECT_EQ(f.st.CurrentNetwork->vsebina, "c");
  EXPECT_FALSE(f.s.ds.DrawPartition);
  // Back to b: the partition is no longer drawn, so it stays.
  ASSERT_TRUE(StepToPreviousObjects(f.s));
  EXPECT_EQ(f.st.CurrentNetwork->vsebina, "b");
  EXPECT_EQ(f.st.CurrentPartition->vsebina, "p2");  // p3 did not fit c: it never came along
}

TEST(Stepping, PartitionAloneStepsThroughOneDimensionAndLeavesTheNetwork) {
  Stepping f;
  net1* a = f.Net(3, "a");
  f.Net(3, "b");
  clu1* p1 = f.Part(3, "p1");
  f.Part(3, "p2");
  f.Part(4, "p3");
  f.st.CurrentNetwork = a;
  f.st.CurrentPartition = p1;
  f.s.ds.DrawPartition = true;
  f.o.Partition1 = true;  // Network off
  f.o.Maxnumber1Caption = "Max. number: 10";
  EXPECT_EQ(AvailableSteps(f.s, true), 1);
  std::vector<int> captions;
  EXPECT_EQ(StepObjects(f.s, true, f.Counting(captions)), 1);
  EXPECT_EQ(f.st.CurrentPartition->vsebina, "p2");
  EXPECT_EQ(f.st.CurrentNetwork, a);
  EXPECT_EQ(StepObjects(f.s, true, f.Counting(captions)), 0);
  EXPECT_EQ(f.pf.beeps, 1);
  EXPECT_EQ(f.st.CurrentPartition->vsebina, "p2");
}

TEST(Stepping, ApplyToAndCaptions) {
  DrawWindowSettings o;
  EXPECT_TRUE(EffectiveApplyTo(o).network) << "nothing checked: Network acts as checked";
  o.Partition1 = true;
  EXPECT_FALSE(EffectiveApplyTo(o).network);
  EXPECT_EQ(MaxNumberFromCaption("Max. number: 12"), 12);
  EXPECT_EQ(MaxNumberFromCaption("garbage"), 0);
  EXPECT_DOUBLE_EQ(WaitSecondsFromCaption("Seconds to wait: 2.50"), 2.5);
  EXPECT_DOUBLE_EQ(WaitSecondsFromCaption("Seconds to wait: -3"), 0);
}

TEST(Stepping, NoCurrentNetworkDoesNothing) {
  Stepping f;
  EXPECT_EQ(StepObjects(f.s, true), 0);
  EXPECT_EQ(f.pf.beeps, 0);
}

}  // namespace
}  // namespace vexal

namespace vexal {
namespace {

// A run can be stopped: it ends after the step during which the stop came,
// in the same order as without it; without a wait hook it waits in real
// time while the platform processes events.
TEST(Stepping, StopEndsTheRunAfterTheCurrentStep) {
  Stepping f;
  net1* a = f.Net(3, "a");
  f.Net(3, "b");
  net1* c = f.Net(3, "c");
  f.Net(3, "d");
  f.st.CurrentNetwork = a;
  f.o.Maxnumber1Caption = "Max. number: 3";
  f.o.Wait1Caption = "Seconds to wait: 0.1";
  int steps = 0;
  StepRunHooks h;
  h.afterStep = [&]() { ++steps; };
  h.stop = [&]() { return steps >= 2; };
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(StepObjects(f.s, true, h), 2);
  EXPECT_EQ(f.st.CurrentNetwork, c);
  // The first step waited its 0.1 s; the second stopped its wait at once.
  EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 0.09);
}

}  // namespace
}  // namespace vexal
