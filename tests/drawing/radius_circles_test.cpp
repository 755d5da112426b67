// Dragging under Fix Radius shows the circles the dragged vertices move on,
// about the centre of the layout, until the button is released.
#include <gtest/gtest.h>

#include "objects/partitions.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/colors.h"
#include "drawing/mouse.h"
#include "drawing/session.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

class RadiusCircles : public ::testing::Test {
 protected:
  void SetUp() override {
    net = st.NewEmptyNetwork(3, 0);
    net->vd[1].x = 0.7, net->vd[1].y = 0.5;   // R 0.2
    net->vd[2].x = 0.5, net->vd[2].y = 0.9;   // R 0.4
    net->vd[3].x = 0.1, net->vd[3].y = 0.1;
    AddLine(*net, 1, 2, 1, 1, 1.0, true, {}, 0);
    mouse.FixRadius = true;
    mouse.overlayChanged = [this] { ++overlays; };
  }
  // Without a view the session draws for a client area of 629 x 295 pixels.
  static constexpr double W = 629, H = 295;

  ScriptedPlatform p;
  State st{p};
  DrawWindowSettings o;
  DrawingSession session{st, o};
  MouseEditor mouse{session};
  net1* net = nullptr;
  int overlays = 0;
};

TEST_F(RadiusCircles, OneVertexGetsAGreenCircleUntilRelease) {
  mouse.Press(MouseButton::Left, {}, 440, 148);  // on vertex 1
  ASSERT_EQ(mouse.PickedVertex, 1);
  ASSERT_EQ(mouse.radiusCircles.size(), 1u);
  const MouseEditor::GuideCircle& c = mouse.radiusCircles[0];
  EXPECT_DOUBLE_EQ(c.cx, W / 2);
  EXPECT_DOUBLE_EQ(c.cy, H / 2);
  EXPECT_NEAR(c.rx, 0.2 * W, 1e-9);
  EXPECT_NEAR(c.ry, 0.2 * H, 1e-9);
  EXPECT_EQ(c.colour, Rgb(0, 128, 0));
  EXPECT_EQ(overlays, 1);
  mouse.Move(true, false, 320, 60);
  EXPECT_EQ(mouse.radiusCircles.size(), 1u);  // shown through the drag
  mouse.Release(MouseButton::Left, {}, 320, 60);
  EXPECT_TRUE(mouse.radiusCircles.empty());
  EXPECT_EQ(overlays, 2);

  // Without Fix Radius no circle.
  mouse.FixRadius = false;
  mouse.Press(MouseButton::Left, {}, 314, 30);
  EXPECT_TRUE(mouse.radiusCircles.empty());
  mouse.Release(MouseButton::Left, {}, 314, 30);
}

TEST_F(RadiusCircles, AClassGetsOneCirclePerMemberInItsColour) {
  clu1* part = NewPartition(st, 3, true);
  part->p[1] = 2, part->p[2] = 2, part->p[3] = 1;
  session.ds.DrawPartition = true;
  mouse.Press(MouseButton::Left, {}, 380, 140);  // nearest vertex: 1, class 2
  ASSERT_EQ(mouse.PickedVertex, -2);
  ASSERT_EQ(mouse.radiusCircles.size(), 2u);
  EXPECT_NEAR(mouse.radiusCircles[0].rx, 0.2 * W, 1e-9);
  EXPECT_NEAR(mouse.radiusCircles[1].rx, 0.4 * W, 1e-9);
  const Colour c = ClusterColorValue(2, st.options.PartitionColors);
  EXPECT_EQ(mouse.radiusCircles[0].colour, c);
  EXPECT_EQ(mouse.radiusCircles[1].colour, c);
  mouse.Release(MouseButton::Left, {}, 380, 140);
  EXPECT_TRUE(mouse.radiusCircles.empty());
}

}  // namespace
}  // namespace vexal
