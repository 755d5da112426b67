#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/objects.h"
#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/components_layout.h"
#include "drawing/layers.h"
#include "drawing/layouts.h"
#include "drawing/session.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

class LayersFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vexal_layers_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    st.WorkingDirectory = dir.string();
    ASSERT_TRUE(CreateSessionLogFile(st, dir.string()));
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Log() {
    std::ifstream in(st.log.FileName(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  net1* Net(int n, std::initializer_list<std::pair<int, int>> edges) {
    net1* net = st.NewEmptyNetwork(n, 0);
    for (auto [a, b] : edges) AddLine(*net, a, b, 1, 1, 1.0, true, {}, 0);
    return net;
  }
  clu1* Part(std::initializer_list<std::int32_t> classes) {
    clu1* c = NewPartition(st, static_cast<int>(classes.size()), true);
    int v = 1;
    for (std::int32_t k : classes) c->p[v++] = k;
    return c;
  }
  void Place(net1* net, std::initializer_list<std::pair<double, double>> xy) {
    int v = 1;
    for (auto [x, y] : xy) net->vd[v].x = x, net->vd[v].y = y, net->vd[v++].z = 0.5;
  }
  void ExpectFinite(const net1& net) {
    for (int v = 1; v <= net.dimen; ++v) {
      const datav& d = net.vd[v];
      ASSERT_TRUE(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z)) << v;
    }
  }
  bool Shown(const std::string& text) const {
    const auto m = p.MessageTexts();
    return std::find(m.begin(), m.end(), text) != m.end();
  }
  bool Reported(const std::string& prefix) const {
    for (const std::string& l : st.report.Lines())
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }

  ScriptedPlatform p;
  State st{p};
  DrawWindowSettings o;
  DrawingSession session{st, o};
  fs::path dir;
};

// ---------------------------------------------------------------- placement

TEST_F(LayersFixture, LayersInYOrderedPlacesLayersAndLogs) {
  net1* net = Net(5, {{1, 2}});
  Part({1, 3, 1, 1, 3});
  for (int v = 1; v <= 5; ++v) net->vd[v].z = 0.9;
  ASSERT_TRUE(LayersLayout(st, false, true));
  // Layer 1 has vertices 1, 3, 4: x = 0.275, 0.5, 0.725 in vertex order;
  // classes 1 and 3 only: y = 0.05 and 0.95 with 0.5 left empty.
  const double x[] = {0, 0.275, 0.35, 0.5, 0.725, 0.65};
  const double y[] = {0, 0.05, 0.95, 0.05, 0.05, 0.95};
  for (int v = 1; v <= 5; ++v) {
    EXPECT_NEAR(net->vd[v].x, x[v], 1e-12) << v;
    EXPECT_NEAR(net->vd[v].y, y[v], 1e-12) << v;
    EXPECT_EQ(net->vd[v].z, 0.5);
  }
  EXPECT_NE(Log().find("E 1 LAYERSNY 1\r\n"), std::string::npos);
}

TEST_F(LayersFixture, LayersInZKeepXYAndOneClassGivesFirstPosition) {
  net1* net = Net(3, {{1, 2}});
  Place(net, {{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}});
  Part({7, 7, 7});
  ASSERT_TRUE(LayersLayout(st, false, false));
  for (int v = 1; v <= 3; ++v) EXPECT_NEAR(net->vd[v].z, 0.05, 1e-12);
  EXPECT_EQ(net->vd[2].x, 0.3);
  EXPECT_EQ(net->vd[2].y, 0.4);
  ASSERT_TRUE(LayersLayout(st, true, true));  // random order inside the layer
  std::vector<double> xs;
  for (int v = 1; v <= 3; ++v) {
    xs.push_back(net->vd[v].x);
    EXPECT_NEAR(net->vd[v].y, 0.05, 1e-12);
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_NEAR(xs[0], 0.275, 1e-12);
  EXPECT_NEAR(xs[2], 0.725, 1e-12);
  const std::string log = Log();
  EXPECT_NE(log.find("E 1 LAYERSNZ 1\r\n"), std::string::npos);
  EXPECT_NE(log.find("E 1 LAYERSRY 1\r\n"), std::string::npos);
}

TEST_F(LayersFixture, RandomPlacementIsReproducibleWithTheFixedSeed) {
  net1* net = Net(8, {{1, 2}});
  Part({0, 1, 0, 1, 0, 1, 0, 1});
  ASSERT_TRUE(LayersLayout(st, true, true));
  std::vector<double> first;
  for (int v = 1; v <= 8; ++v) first.push_back(net->vd[v].x);
  ASSERT_TRUE(LayersLayout(st, true, true));
  for (int v = 1; v <= 8; ++v) EXPECT_EQ(net->vd[v].x, first[v - 1]);
}

TEST_F(LayersFixture, NegativeHugeClassesAndDamagedInputNeverIndexPastArrays) {
  net1* net = Net(5, {{1, 2}, {2, 3}, {4, 5}});
  Part({-5, 2147483647, 0, -5, -2147483647 - 1});
  net->vd[1].x = std::nan("");
  net->vd[4].y = INFINITY;
  ASSERT_TRUE(LayersLayout(st, false, true));
  ExpectFinite(*net);
  // Layers by class order: the smallest class at 0.05, the largest at 0.95.
  EXPECT_NEAR(net->vd[5].y, 0.05, 1e-12);
  EXPECT_NEAR(net->vd[2].y, 0.95, 1e-12);
  EXPECT_LT(net->vd[1].y, net->vd[3].y);
  EXPECT_NEAR(net->vd[1].y, net->vd[4].y, 0);
  EXPECT_TRUE(TileLayersInX(st, 8));
  EXPECT_TRUE(TileLayersInXY(st, 8));
  ExpectFinite(*net);
  // An optimisation over the whole huge range visits the occurring layers only.
  p.Answer(Button::Yes).AnswerText("-2147483648").AnswerText("2147483647");
  OptimizeLayersInX(session.Env(), 2, 1);
  ExpectFinite(*net);
  EXPECT_TRUE(Reported(" Final total length: "));
  // A partition that does not fit the network: nothing happens.
  Part({1, 2});
  EXPECT_FALSE(LayersLayout(st, false, true));
  EXPECT_FALSE(TileLayersInX(st, 1));
  EXPECT_FALSE(OptimizeLayersInXDirection(session.Env(), 1, 1));
}

TEST_F(LayersFixture, ProperLayering) {
  Net(3, {});
  Part({1, 1, 2});
  EXPECT_TRUE(IsProperLayering(st));  // no lines
  AddLine(*st.CurrentNetwork, 1, 3, 1, 1, 1.0, true, {}, 0);
  EXPECT_TRUE(IsProperLayering(st));
  AddLine(*st.CurrentNetwork, 1, 2, 1, 1, 1.0, false, {}, 0);
  EXPECT_FALSE(IsProperLayering(st));  // a line inside layer 1
  Net(2, {{1, 2}});
  Part({1, 2});
  AddLine(*st.CurrentNetwork, 2, 2, 1, 1, 1.0, true, {}, 0);
  EXPECT_FALSE(IsProperLayering(st));  // a loop
}

// ---------------------------------------------------------------- tiling

TEST_F(LayersFixture, TileInXSnapsToTheGridKeepingOrder) {
  net1* net = Net(7, {{1, 5}});
  Part({1, 1, 1, 1, 2, 2, 2});
  // Largest layer 4, r = 1: five steps, positions 0.23, 0.41, 0.59, 0.77.
  Place(net, {{0.9, 0.1}, {0.1, 0.1}, {0.5, 0.1}, {0.52, 0.1}, {0.42, 0.5}, {0.4, 0.5}, {0.95, 0.5}});
  ASSERT_TRUE(TileLayersInX(st, 1));
  EXPECT_NEAR(net->vd[2].x, 0.23, 1e-12);
  EXPECT_NEAR(net->vd[3].x, 0.41, 1e-12);
  EXPECT_NEAR(net->vd[4].x, 0.59, 1e-12);
  EXPECT_NEAR(net->vd[1].x, 0.77, 1e-12);
  // The smaller layer keeps its order (6, 5, 7) at the positions nearest its
  // old x: 0.40 -> step 2 (0.41), 0.42 -> step 2 taken -> 3 (0.59), 0.95 -> 4.
  EXPECT_NEAR(net->vd[6].x, 0.41, 1e-12);
  EXPECT_NEAR(net->vd[5].x, 0.59, 1e-12);
  EXPECT_NEAR(net->vd[7].x, 0.77, 1e-12);
  for (int v = 1; v <= 7; ++v) EXPECT_EQ(net->vd[v].y, v <= 4 ? 0.1 : 0.5);
  // r = 0 spreads every layer evenly, whatever the old x, keeping the order.
  net->vd[7].x = -1e12;  // far left: first of its layer
  ASSERT_TRUE(TileLayersInX(st, 0));
  EXPECT_NEAR(net->vd[7].x, 0.275, 1e-12);
  EXPECT_NEAR(net->vd[6].x, 0.5, 1e-12);
  EXPECT_NEAR(net->vd[5].x, 0.725, 1e-12);
  EXPECT_NEAR(net->vd[2].x, 0.05 + 0.9 / 5, 1e-12);
}

TEST_F(LayersFixture, TileInXYFindsTheNextFreeCell) {
  EXPECT_EQ(LayerGridSize(1, 4), 3);   // round(2 + 1)
  EXPECT_EQ(LayerGridSize(2, 4), 5);
  EXPECT_EQ(LayerGridSize(1, 2), 2);   // round(2.414)
  EXPECT_EQ(LayerGridSize(8, 0), 1);
  net1* net = Net(4, {{1, 2}});
  Part({0, 0, 0, 0});
  // d = 3, cells at 0.05 + 0.9 * X / 4: 0.275, 0.5, 0.725. Vertices 1 and 2
  // both round to (2, 2): vertex 2 takes the first free cell of ring 1, (3, 2).
  Place(net, {{0.5, 0.5}, {0.49, 0.51}, {0.1, 0.1}, {0.1, 0.12}});
  ASSERT_TRUE(TileLayersInXY(st, 1));
  EXPECT_NEAR(net->vd[1].x, 0.5, 1e-12); EXPECT_NEAR(net->vd[1].y, 0.5, 1e-12);
  EXPECT_NEAR(net->vd[2].x, 0.725, 1e-12); EXPECT_NEAR(net->vd[2].y, 0.5, 1e-12);
  EXPECT_NEAR(net->vd[3].x, 0.275, 1e-12); EXPECT_NEAR(net->vd[3].y, 0.275, 1e-12);
  // Vertex 4 also rounds to (1, 1): ring 1 tries (2, 1) first.
  EXPECT_NEAR(net->vd[4].x, 0.5, 1e-12); EXPECT_NEAR(net->vd[4].y, 0.275, 1e-12);
}

// ---------------------------------------------------------------- questions

TEST_F(LayersFixture, ClusterRangeQuestions) {
  std::int32_t first = 1, last = 4;
  // A first class below the lowest is asked again; a last class outside
  // first..highest too.
  p.AnswerText("0").AnswerText("2").AnswerText("1").AnswerText("5").AnswerText("3");
  EXPECT_TRUE(InputClusterRange(st, "Select clusters from (1-4)", first, last, 1, 4));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 3);
  ASSERT_GE(p.queries.size(), 5u);
  EXPECT_EQ(p.queries[2].caption, "Select clusters from 2 to");
  // A first class above the highest: the second question repeats until Cancel.
  p.AnswerText("9").AnswerText("9").AnswerText("4").AnswerCancel();
  EXPECT_FALSE(InputClusterRange(st, "Select clusters from (1-4)", first, last, 1, 4));
  EXPECT_EQ(first, 9);
  EXPECT_EQ(p.PendingAnswers(), 0u);
}

// ---------------------------------------------------------------- optimisers

// Two layers of two vertices with crossing lines: 1-4 and 2-3.
class Crossing : public LayersFixture {
 protected:
  void SetUp() override {
    LayersFixture::SetUp();
    net = Net(4, {{1, 4}, {2, 3}});
    Part({1, 1, 2, 2});
    Place(net, {{0.3, 0.05}, {0.7, 0.05}, {0.3, 0.95}, {0.7, 0.95}});
  }
  net1* net = nullptr;
};

TEST_F(Crossing, ForwardExchangeUncrossesTheLinesAndReports) {
  // Minimal resolution, largest layer 2: three steps; tiling puts the
  // vertices at 0.35 and 0.65.
  p.Answer(Button::No).AnswerText("1").AnswerText("2");
  ASSERT_TRUE(OptimizeLayersInXDirection(session.Env(), 1, 1));
  // The lowest layer counts no lines forward and stays; layer 2 swaps.
  EXPECT_NEAR(net->vd[1].x, 0.35, 1e-12);
  EXPECT_NEAR(net->vd[2].x, 0.65, 1e-12);
  EXPECT_NEAR(net->vd[4].x, 0.35, 1e-12);
  EXPECT_NEAR(net->vd[3].x, 0.65, 1e-12);
  const auto& lines = st.report.Lines();
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("   50% finished (1 layers)."));
  EXPECT_TRUE(has("   100% finished (2 layers)."));
  EXPECT_TRUE(has(" Initial total length: 1.897367"));
  EXPECT_TRUE(has(" Final total length: 1.800000"));
  // Nothing to improve any more: the caller shows "Not changed!".
  p.Answer(Button::No).AnswerText("1").AnswerText("2");
  EXPECT_FALSE(OptimizeLayersInXDirection(session.Env(), 2, 1));
}

TEST_F(Crossing, CancelledRangeChangesNothingAndInterruptStops) {
  p.Answer(Button::No).AnswerCancel();
  EXPECT_TRUE(OptimizeLayersInX(session.Env(), 1, 1));  // caller redraws
  EXPECT_EQ(net->vd[3].x, 0.3);
  EXPECT_FALSE(Reported(" Initial total length"));
  // Interval already over: the question comes after the first cycle; No ends
  // the command with no final length.
  o.InterruptPeriod = -1;
  p.Answer(Button::No).AnswerText("1").AnswerText("2").Answer(Button::No);
  OptimizeLayersInX(session.Env(), 2, 1);
  EXPECT_TRUE(Shown("Still want to continue?"));
  EXPECT_FALSE(Reported(" Final total length"));
  EXPECT_EQ(p.PendingAnswers(), 0u);
}

TEST_F(Crossing, MovesToFreeSlotsInSmallerLayers) {
  // Layer 1 gets a third vertex, so layer 2 (two vertices) has a free slot.
  net1* n5 = Net(5, {{1, 4}, {2, 3}, {1, 3}});
  Part({1, 1, 2, 2, 1});
  Place(n5, {{0.3, 0.05}, {0.5, 0.05}, {0.3, 0.95}, {0.7, 0.95}, {0.9, 0.05}});
  p.Answer(Button::Yes).AnswerText("2").AnswerText("2");
  ASSERT_TRUE(OptimizeLayersInX(session.Env(), 1, 1));
  // Vertex 3 is pulled towards 1 and 2, vertex 4 towards 1: both end on
  // distinct grid slots of 0.05 + 0.9 j / 4.
  for (int v : {3, 4}) {
    const double j = (n5->vd[v].x - 0.05) * 4 / 0.9;
    EXPECT_NEAR(j, std::round(j), 1e-9) << v;
  }
  EXPECT_NE(n5->vd[3].x, n5->vd[4].x);
  EXPECT_LE(n5->vd[3].x, 0.5 + 1e-12);
}

TEST_F(LayersFixture, InnerLinesOptimiserPullsLinkedVerticesTogether) {
  // Layer 1: 1, 2, 3 with an inner line 1-3; the exchange puts 1 and 3 side
  // by side (the inner line weighs 1000).
  net1* net = Net(4, {{1, 3}, {2, 4}});
  Part({1, 1, 1, 2});
  Place(net, {{0.2, 0.05}, {0.5, 0.05}, {0.8, 0.05}, {0.5, 0.95}});
  EXPECT_FALSE(IsProperLayering(st));
  p.AnswerText("1").AnswerText("2");
  ASSERT_TRUE(OptimizeLayersInXDirection(session.Env(), 2, 1));
  EXPECT_NEAR(std::fabs(net->vd[1].x - net->vd[3].x), 0.225, 1e-12);
}

TEST_F(LayersFixture, ThreeDimensionalOptimiser) {
  net1* net = Net(5, {{1, 5}, {2, 5}});
  Part({1, 1, 1, 1, 2});
  Place(net, {{0.1, 0.1}, {0.9, 0.9}, {0.9, 0.1}, {0.1, 0.9}, {0.5, 0.5}});
  ASSERT_TRUE(LayersLayout(st, false, false));
  // Cancel of the distance question: nothing changes.
  p.AnswerCancel();
  EXPECT_FALSE(OptimizeLayersInXY(session.Env(), 2, 1));
  // A huge window is no slower than the grid; the layer of 4 is pulled
  // towards vertex 5.
  p.AnswerText("1000000000").AnswerText("1").AnswerText("2");
  ASSERT_TRUE(OptimizeLayersInXY(session.Env(), 2, 1));
  ExpectFinite(*net);
  EXPECT_LT(std::hypot(net->vd[1].x - 0.5, net->vd[1].y - 0.5), 0.4);
  EXPECT_NE(std::make_pair(net->vd[1].x, net->vd[1].y), std::make_pair(net->vd[2].x, net->vd[2].y));
}

// ---------------------------------------------------------------- components

TEST_F(LayersFixture, TileComponentsPlacesComponentsInAGrid) {
  // Components: {1,2} (size 2) and the isolated vertex 3: K = 2, one row.
  net1* net = Net(3, {{1, 2}});
  Place(net, {{0.2, 0.5}, {0.6, 0.5}, {0.9, 0.9}});
  ASSERT_TRUE(TileComponentsLayout(st, true));
  // Before the normalisation: W = sqrt2 + 1, H = sqrt2.
  const double s2 = std::sqrt(2.0), W = s2 + 1, H = s2;
  double x[4], y[4];
  x[1] = s2 * (0.015 / 0.43) / W * 0.95, x[2] = s2 * (0.415 / 0.43) / W * 0.95;
  y[1] = y[2] = s2 * 0.5 / H * 0.95;
  x[3] = (0.5 / W + s2 / W) * 0.95, y[3] = 0.5 / H * 0.95;
  auto norm = [](double* a, int v) {
    const double lo = std::min({a[1], a[2], a[3]}) - 0.05, hi = std::max({a[1], a[2], a[3]}) + 0.05;
    return (a[v] - lo) / (hi - lo);
  };
  for (int v = 1; v <= 3; ++v) {
    EXPECT_NEAR(net->vd[v].x, norm(x, v), 1e-12) << v;
    EXPECT_NEAR(net->vd[v].y, norm(y, v), 1e-12) << v;
    EXPECT_NEAR(net->vd[v].z, 0.5, 1e-12);  // all-equal z becomes 0.5
  }
  EXPECT_NE(Log().find("E 1 TILE\r\n"), std::string::npos);
}

TEST_F(LayersFixture, ComponentsBySizeAndTheGridOfThree) {
  // Sizes 5 and 2 and an isolated vertex, numbered by decreasing size.
  Net(8, {{4, 5}, {1, 2}, {2, 3}, {3, 6}, {6, 7}});
  std::vector<std::int32_t> comp;
  ASSERT_EQ(ComponentsBySize(st, comp), 3);
  EXPECT_EQ(comp[1], 1); EXPECT_EQ(comp[7], 1); EXPECT_EQ(comp[4], 2); EXPECT_EQ(comp[8], 3);
  net1* net = st.CurrentNetwork;
  ASSERT_TRUE(TileComponentsLayout(st, false));
  // cols = 2: components 1 and 2 share the first row, 3 starts the second.
  double top1 = 0, top2 = 0;
  for (int v : {1, 2, 3, 6, 7}) top1 = std::max(top1, net->vd[v].y);
  for (int v : {4, 5}) top2 = std::max(top2, net->vd[v].y);
  EXPECT_LT(top1, net->vd[8].y);
  EXPECT_LT(top2, net->vd[8].y);
  for (int v : {1, 2, 3, 6, 7}) EXPECT_LT(net->vd[v].x, std::min(net->vd[4].x, net->vd[5].x));
  EXPECT_LT(net->vd[8].x, std::min(net->vd[4].x, net->vd[5].x));  // first column
}

TEST_F(LayersFixture, KamadaKawaiByComponents) {
  // A cycle of 6, a path of 4, a triangle, a pair and two isolated vertices.
  net1* net = Net(17, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {7, 8}, {8, 9}, {9, 10},
                       {11, 12}, {12, 13}, {13, 11}, {14, 15}});
  ASSERT_TRUE(EnergyLayout(session.Env(), 8));
  ExpectFinite(*net);
  for (int v = 1; v <= 17; ++v) {
    EXPECT_GE(net->vd[v].x, 0); EXPECT_LE(net->vd[v].x, 1);
    EXPECT_GE(net->vd[v].y, 0); EXPECT_LE(net->vd[v].y, 1);
  }
  EXPECT_NE(Log().find("E 1 KAMADACOMP\r\n"), std::string::npos);
  // Determinism with the fixed seed.
  std::vector<double> first;
  for (int v = 1; v <= 17; ++v) first.push_back(net->vd[v].x), first.push_back(net->vd[v].y);
  ASSERT_TRUE(EnergyLayout(session.Env(), 8));
  for (int v = 1; v <= 17; ++v) {
    EXPECT_EQ(net->vd[v].x, first[2 * (v - 1)]);
    EXPECT_EQ(net->vd[v].y, first[2 * (v - 1) + 1]);
  }
  // The cycle is laid out as a ring: opposite vertices farther than neighbours.
  auto dist = [&](int a, int b) { return std::hypot(net->vd[a].x - net->vd[b].x, net->vd[a].y - net->vd[b].y); };
  EXPECT_LT(dist(1, 2), dist(1, 4));
  // Value modes use the same components.
  for (char mode : {'s', 'd'}) {
    o.LineValueMode = mode;
    ASSERT_TRUE(EnergyLayout(session.Env(), 8));
    ExpectFinite(*net);
  }
  // No lines: not laid out.
  Net(4, {});
  EXPECT_FALSE(EnergyLayout(session.Env(), 8));
}

TEST_F(LayersFixture, ComponentInterruptQuestions) {
  o.InterruptPeriod = -1;  // every interval is over
  // One component: the usual question.
  Net(5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
  p.Answer(Button::No);
  ASSERT_TRUE(EnergyLayout(session.Env(), 8));
  EXPECT_TRUE(Shown("Still want to continue?"));
  EXPECT_FALSE(Shown("Go on and optimize next Component?"));
  // Several: the component question, then whether to go on.
  net1* net = Net(12, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {6, 7}, {7, 8}, {8, 9}, {10, 11}, {11, 12}});
  std::vector<std::pair<int, int>> seen;
  p.Answer(Button::No).Answer(Button::No);
  ASSERT_TRUE(KamadaKawaiComponentsEnergyLayout(
      session.Env(), [&](int c, int k) { seen.push_back({c, k}); }));
  EXPECT_TRUE(Shown("Continue optimizing this Component?"));
  EXPECT_TRUE(Shown("Go on and optimize next Component?"));
  EXPECT_EQ(p.PendingAnswers(), 0u);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), std::make_pair(1, 3));
  EXPECT_EQ(seen.back(), std::make_pair(0, 3));
  ExpectFinite(*net);
  for (int v = 1; v <= 12; ++v) EXPECT_LE(net->vd[v].x, 1.0);  // no x offset left
}

}  // namespace
}  // namespace vexal
