/*
 * Runs the layout and transform functions on small hand-made networks, then checks the
 * coordinates, the dialogs raised and the session log. The fixture holds a State on a scripted
 * platform; networks and partitions are created through that State, and several of the calls under
 * test find them there instead of taking them as parameters. Results are read back from the vertex
 * table and from the log file on disk. Two further tests cover reading draw window settings and
 * the DRAW log line.
 */
#include <gtest/gtest.h>
#include <unistd.h>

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
#include "drawing/layouts.h"
#include "drawing/session.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

class Layouts : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs side by side out of each other's directory; the
    // removal below clears what an aborted run with the same id left.
    dir = fs::temp_directory_path() /
          ("vexal_layouts_" + std::to_string(::getpid()) + "_" +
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
  net1* Net(int n, std::initializer_list<std::pair<int, int>> edges, bool edge = true) {
    net1* net = st.NewEmptyNetwork(n, 0);
    for (auto [a, b] : edges) AddLine(*net, a, b, 1, 1, 1.0, edge, {}, 0);
    return net;
  }
  net1* Cycle(int n) {
    net1* net = st.NewEmptyNetwork(n, 0);
    // The remainder closes the ring: with n = 12, v = 11 joins 12 and v = 12 gives 12 % 12 + 1 =
    // 1.
    for (int v = 1; v <= n; ++v) AddLine(*net, v, v % n + 1, 1, 1, 1.0, true, {}, 0);
    return net;
  }
  // Vertices count from 1. The ASSERT leaves only this helper, not the calling test; z is checked
  // for being finite but not for its range.
  void ExpectFinite01(const net1& net) {
    for (int v = 1; v <= net.dimen; ++v) {
      const datav& d = net.vd[v];
      ASSERT_TRUE(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z)) << v;
      EXPECT_GE(d.x, -1e-9);
      EXPECT_LE(d.x, 1 + 1e-9);
      EXPECT_GE(d.y, -1e-9);
      EXPECT_LE(d.y, 1 + 1e-9);
    }
  }

  // Members are built in this order, and st is given p, session is given st and o, so a new member
  // must come after what it refers to.
  ScriptedPlatform p;
  State st{p};
  DrawWindowSettings o;
  DrawingSession session{st, o};
  fs::path dir;
};

TEST_F(Layouts, KamadaKawaiFreeLaysOutACycleEvenlyAndLogs) {
  net1* net = Cycle(12);
  ASSERT_TRUE(EnergyLayout(session.Env(), 1));
  ExpectFinite01(*net);
  // Neighbours on the cycle end up closer than opposite vertices.
  auto dist = [&](int a, int b) {
    return std::hypot(net->vd[a].x - net->vd[b].x, net->vd[a].y - net->vd[b].y);
  };
  // On a regular 12-gon of radius R neighbours are 2R sin 15° = 0.52R apart and opposite vertices
  // 2R, a ratio of 0.26, so the bound of one half leaves room for an imperfect circle.
  EXPECT_LT(dist(1, 2), dist(1, 7) / 2);
  // Free mode normalises over x and y together into 0.05/(s+0.1) .. 1 - that.
  double lo = 1, hi = 0;
  for (int v = 1; v <= 12; ++v)
    lo = std::min({lo, net->vd[v].x, net->vd[v].y}), hi = std::max({hi, net->vd[v].x, net->vd[v].y});
  EXPECT_NEAR(lo, 1 - hi, 1e-9);
  EXPECT_NE(Log().find("E 1 KAMADA\r\n"), std::string::npos);
}

TEST_F(Layouts, FruchtermanReingoldTwoAndThreeDimensions) {
  net1* net = Cycle(30);
  ASSERT_TRUE(EnergyLayout(session.Env(), 7));
  ExpectFinite01(*net);
  for (int v = 1; v <= 30; ++v) EXPECT_DOUBLE_EQ(net->vd[v].z, 0.5);  // z all equal: 0.5
  ASSERT_TRUE(EnergyLayout(session.Env(), 6));
  ExpectFinite01(*net);
  const std::string log = Log();
  EXPECT_NE(log.find("E 1 FRUCHT\r\n"), std::string::npos);
  EXPECT_NE(log.find("E 1 FRUCHT3D\r\n"), std::string::npos);
}

TEST_F(Layouts, BadNetworksNeverCrashNorWriteNaN) {
  // No lines: not laid out, not logged.
  net1* empty = st.NewEmptyNetwork(5, 0);
  empty->vd[2].x = 0.3;
  EXPECT_FALSE(EnergyLayout(session.Env(), 1));
  EXPECT_EQ(empty->vd[2].x, 0.3);
  // One vertex with a loop, several components with isolated vertices,
  // every vertex at one point, NaN and infinite coordinates.
  net1* loop = Net(1, {{1, 1}});
  EXPECT_TRUE(EnergyLayout(session.Env(), 1));
  ExpectFinite01(*loop);
  for (int type : {1, 7, 6}) {
    // The components are the path 1-2-3, the triangle 5-6-7 and the lone vertices 4, 8 and 9.
    net1* net = Net(9, {{1, 2}, {2, 3}, {5, 6}, {6, 7}, {7, 5}});
    o.StartingPositionMode = 'g';
    for (int v = 1; v <= 9; ++v) net->vd[v].x = net->vd[v].y = 0.25;
    // These go in after the loop, which would overwrite the first two with 0.25.
    net->vd[3].x = std::nan("");
    net->vd[6].y = INFINITY;
    net->vd[7].z = -INFINITY;
    EXPECT_TRUE(EnergyLayout(session.Env(), type)) << type;
    ExpectFinite01(*net);
  }
  EXPECT_TRUE(p.messages.empty());
}

TEST_F(Layouts, EveryVertexFixedEndsAtOnceWithCoordinatesUnchanged) {
  net1* net = Net(2, {{1, 2}});
  net->vd[1].x = 0.3, net->vd[1].y = 0.4, net->vd[1].z = 0.7;
  net->vd[2].x = 0.6, net->vd[2].y = 0.1, net->vd[2].z = 0.2;
  const auto before = net->vd;
  EXPECT_TRUE(EnergyLayout(session.Env(), 2));  // fix first and last: both vertices
  clu1* part = NewPartition(st, 2, true);
  // Classes 1 and 2 leave cluster 0 empty, so type 5 has no vertex to move; it reports this and
  // still returns true.
  part->p[1] = 1, part->p[2] = 2;
  EXPECT_TRUE(EnergyLayout(session.Env(), 5));
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_EQ(p.messages[0].text, "No vertices in cluster 0 - positions of all vertices are fixed!");
  for (int v = 1; v <= 2; ++v) {
    EXPECT_EQ(net->vd[v].x, before[v].x);
    EXPECT_EQ(net->vd[v].y, before[v].y);
    EXPECT_EQ(net->vd[v].z, before[v].z);
  }
}

TEST_F(Layouts, TransformsAndTheirLogLines) {
  net1* net = Net(4, {{1, 2}});
  CircularLayout(st, *net, true);
  // n = 4: vertex 4 at (0.5, 0.9), 1 at (0.1, 0.5), 2 at (0.5, 0.1), 3 at (0.9, 0.5).
  EXPECT_NEAR(net->vd[4].x, 0.5, 1e-12);
  EXPECT_NEAR(net->vd[4].y, 0.9, 1e-12);
  EXPECT_NEAR(net->vd[1].x, 0.1, 1e-12);
  EXPECT_NEAR(net->vd[2].y, 0.1, 1e-12);
  EXPECT_NEAR(net->vd[3].x, 0.9, 1e-12);
  DrawingState ds;
  RotateLayout(st, ds, -90);
  ResizeLayout(st, ds, 1.5, 1, 1);
  TranslateLayout(st, ds, -0.25, 0, 0);
  ReflectLayoutY(st, ds);
  // A zoomed area moves only the vertices inside it.
  ds.area = {0.0, 0.0, 0.3, 1.0};
  std::vector<datav> was(net->vd.begin(), net->vd.end());
  ReflectLayoutY(st, ds);
  for (int v = 1; v <= 4; ++v) {
    const bool inside = was[v].x <= 0.3 && was[v].y >= 0 && was[v].y <= 1;
    // The area covers the full height, so mirroring an inside vertex gives 1 - y, 0.9 becoming
    // 0.1, while one with x above 0.3 keeps its y.
    EXPECT_DOUBLE_EQ(net->vd[v].y, inside ? 1 - was[v].y : was[v].y) << v;
  }
  NormalizeLayoutPerAxis(st, true);
  for (int v = 1; v <= 4; ++v) EXPECT_NEAR(net->vd[v].z, 0.5, 1e-12);  // one z: 0.5
  const std::string log = Log();
  for (const char* line :
       {"E 1 CIRCULAR\r\n", "E 1 ROTATELAYOUT -90.000\r\n", "E 1 RESIZELAYOUT 1.500 1.000 1.000\r\n",
        "E 1 TRANSLATELAYOUT -0.250 0.000 0.000\r\n", "E 1 REFLECTYAXIS\r\n", "E 1 NORMLAYOUT1\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  // x then X restores every position.
  const auto before = net->vd;
  // The same angle about the opposite axis undoes the turn; the tolerance below allows for
  // rounding. x is left out of the comparison.
  Rotate3D(*net, 1, 0, 0, 7);
  Rotate3D(*net, -1, 0, 0, 7);
  for (int v = 1; v <= 4; ++v) {
    EXPECT_NEAR(net->vd[v].y, before[v].y, 1e-12);
    EXPECT_NEAR(net->vd[v].z, before[v].z, 1e-12);
  }
}

TEST_F(Layouts, FisheyesKeepFocusAndBoundary) {
  net1* net = Net(3, {{1, 2}});
  // Vertex 1 sits on the focus, 2 on the right border and 3 between them, so the fisheye must hold
  // the first two in x and push the third outwards.
  net->vd[1].x = 0.5, net->vd[1].y = 0.5;
  net->vd[2].x = 1.0, net->vd[2].y = 0.75;
  net->vd[3].x = 0.6, net->vd[3].y = 0.6;
  DrawingState ds;
  FisheyeCartesian(st, ds, 0.5, 0.5, 0);  // k = 0 leaves everything in place
  EXPECT_DOUBLE_EQ(net->vd[3].x, 0.6);
  FisheyeCartesian(st, ds, 0.5, 0.5, 3);
  EXPECT_DOUBLE_EQ(net->vd[1].x, 0.5);
  EXPECT_DOUBLE_EQ(net->vd[2].x, 1.0);
  EXPECT_GT(net->vd[3].x, 0.6);
  FisheyePolar(st, ds, 0.5, 0.5, 3);
  EXPECT_NEAR(net->vd[2].x, 1.0, 1e-12);
  ExpectFinite01(*net);
}

TEST_F(Layouts, PartitionCircleWithNegativeAndHugeClasses) {
  net1* net = Net(5, {{1, 2}});
  for (int v = 1; v <= 5; ++v) net->vd[v].x = 0.1 * v, net->vd[v].y = 0.2;
  clu1* part = NewPartition(st, 5, true);
  part->p[1] = -7;
  part->p[2] = 2147483647;
  part->p[3] = -7;
  part->p[4] = 0;
  // Written as a difference because 2147483648 does not fit an int. The classes now span
  // 4294967295, more than a signed 32-bit subtraction can hold.
  part->p[5] = -2147483647 - 1;
  ASSERT_TRUE(PartitionCircularLayout(st));
  ExpectFinite01(*net);
  // The closing normalisation logs its line before the layout's own.
  EXPECT_NE(Log().find("E 1 NORMLAYOUT2\r\nE 1 PARTCIRCULAR 1\r\n"), std::string::npos) << Log();
}

TEST_F(Layouts, InterruptAsksAndNoEndsTheLayout) {
  net1* net = Cycle(40);
  o.InterruptPeriod = 0;
  p.Answer(Button::No);
  // The fixed clock never advances by itself, so advance it from the redraw.
  LayoutEnv env = session.Env();
  // env is a local copy, so the hook ends with the test. Each redraw adds 1/86400 of a day, one
  // second; without it elapsed time would stay zero.
  env.redraw = [&](bool) { p.now += 1.0 / 86400; };
  ASSERT_TRUE(EnergyLayout(env, 7));
  ASSERT_FALSE(p.messages.empty());
  EXPECT_EQ(p.messages.back().text, "Still want to continue?");
  ExpectFinite01(*net);
}

}  // namespace
}  // namespace vexal

namespace vexal {
namespace {

TEST_F(Layouts, DrawingSettingsKeepNegativeNumbers) {
  const std::string ini = (dir / "vexal.ini").string();
  {
    // The inner block closes the file, and so flushes it, before it is read. The bare key
    // ofVertices1, without a value, must read as true.
    std::ofstream f(ini, std::ios::binary);
    f << "Form8.Left -8\r\nForm8.SizeofVertices -2.5\r\nForm8.LabelStart 3\r\n"
         "Form8.Edges1.Tag 3\r\nofVertices1\r\n";
  }
  DrawWindowSettings dw;
  ASSERT_TRUE(ReadDrawWindowSettings(st, ini, dw));
  EXPECT_EQ(dw.place.Left.value_or(0), -8);
  // A negative size is refused (the start value stays), never read as 2.5.
  EXPECT_DOUBLE_EQ(dw.VertexSize, 4.0);
  EXPECT_EQ(dw.LabelStart, 3);
  EXPECT_EQ(dw.Edges1Tag, 3);
  EXPECT_TRUE(dw.ofVertices1);
}

TEST_F(Layouts, DrawLineNamesTheObjectsInUse) {
  st.NewEmptyNetwork(3, 0);
  NewPartition(st, 3, true);
  session.ds.DrawPartition = true;
  session.LogDrawCommand();
  // The partition still exists; only the flag changes, and with it the first number goes from 1 to
  // 0.
  session.ds.DrawPartition = false;
  session.LogDrawCommand();
  EXPECT_NE(Log().find("E 1 DRAW 1 0 0 0 0\r\nE 1 DRAW 0 0 0 0 0\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vexal
