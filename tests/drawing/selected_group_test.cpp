// "Selected group only": the vertices inside a zoomed view are laid out anew,
// their neighbours outside stay as anchors, and the scratch objects leave no
// trace.
#include "drawing/selected_group.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "core/objects.h"
#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/session.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

class SelectedGroup : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vexal_selgroup_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    st.WorkingDirectory = dir.string();
    ASSERT_TRUE(CreateSessionLogFile(st, dir.string()));
    // Vertices 1..4 form a cycle bunched up inside the view (0..0.5 squared);
    // a path 4-5-6-7-8 leads out of it.
    net = st.NewEmptyNetwork(8, 0);
    // Row 0 is filler, as vertices count from 1. Vertex 5 at (0.7, 0.3) has its y within the view
    // but not its x, so it counts as outside.
    const double xy[9][2] = {{0, 0},     {0.2, 0.2},  {0.21, 0.2}, {0.2, 0.21}, {0.22, 0.22},
                             {0.7, 0.3}, {0.8, 0.5},  {0.9, 0.7},  {0.9, 0.9}};
    for (int v = 1; v <= 8; ++v) net->vd[v].x = xy[v][0], net->vd[v].y = xy[v][1];
    for (auto [a, b] : std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 4}, {4, 1}, {4, 5}, {5, 6}, {6, 7}, {7, 8}})
      AddLine(*net, a, b, 1, 1, 1.0, true, {}, 0);
    // Edge 4-5 is the only one across the border of this view, which makes 5 the sole outside
    // neighbour of the group.
    session.ds.area = {0, 0, 0.5, 0.5};
    o.StartingPositionMode = 'c';
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Log() const {
    std::ifstream in(st.log.FileName(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::pair<double, double>> Places() const {
    std::vector<std::pair<double, double>> r;
    for (int v = 1; v <= 8; ++v) r.emplace_back(net->vd[v].x, net->vd[v].y);
    return r;
  }
  // The caller must first store the partition count and both counters, or they are compared with
  // the zeros set below. The counters are checked besides the sizes because an object made and
  // then deleted could leave a size right and a counter raised.
  void ExpectNoTrace(const std::string& logBefore) {
    EXPECT_EQ(st.Networks.size(), 1u);
    EXPECT_EQ(st.Partitions.size(), partitionsBefore);
    EXPECT_EQ(st.NetworkCounter, networkCounter);
    EXPECT_EQ(st.PartitionCounter, partitionCounter);
    EXPECT_EQ(st.CurrentNetwork, net);
    EXPECT_EQ(Log(), logBefore);
  }

  fs::path dir;
  ScriptedPlatform p;
  State st{p};
  DrawWindowSettings o;
  DrawingSession session{st, o};
  net1* net = nullptr;
  std::size_t partitionsBefore = 0;
  std::int32_t networkCounter = 0, partitionCounter = 0;
};

TEST_F(SelectedGroup, InsideVerticesSpreadWithinTheViewOutsideOnesStay) {
  // Taken before the layout, since ExpectNoTrace compares against this state.
  partitionsBefore = st.Partitions.size();
  networkCounter = st.NetworkCounter, partitionCounter = st.PartitionCounter;
  const std::string logBefore = Log();
  const auto before = Places();
  ASSERT_TRUE(SelectedGroupOnlyLayout(session));
  const auto after = Places();
  for (int v = 5; v <= 8; ++v) EXPECT_EQ(after[v - 1], before[v - 1]) << v;
  double spread = 0;
  for (int v = 1; v <= 4; ++v) {
    EXPECT_GE(after[v - 1].first, 0.0) << v;
    EXPECT_LE(after[v - 1].first, 0.5) << v;
    EXPECT_GE(after[v - 1].second, 0.0) << v;
    EXPECT_LE(after[v - 1].second, 0.5) << v;
    // Greatest x distance from vertex 1. It starts at 0.22 - 0.2 = 0.02, so the bound of 0.1 asks
    // for a fivefold growth.
    spread = std::max(spread, std::abs(after[v - 1].first - after[0].first));
  }
  EXPECT_GT(spread, 0.1);  // the bunch was untangled over the view
  EXPECT_FALSE(session.ds.DrawPartition);
  EXPECT_EQ(session.ds.area.XMax, 0.5);
  ExpectNoTrace(logBefore);
}

TEST_F(SelectedGroup, NothingInsideOrEveryInsideVertexFixedLaysNothingOut) {
  // Made before the counts are stored, so it belongs to the expected state; only further objects
  // would show as a trace.
  clu1* part = NewPartition(st, 8, true);
  partitionsBefore = st.Partitions.size();
  networkCounter = st.NetworkCounter, partitionCounter = st.PartitionCounter;
  const std::string logBefore = Log();
  const auto before = Places();

  session.ds.area = {0.3, 0.6, 0.4, 0.65};  // no vertex inside
  EXPECT_FALSE(SelectedGroupOnlyLayout(session));
  EXPECT_EQ(Places(), before);

  // Negative classes keep their vertices in place; all of them: nothing moves.
  session.ds.area = {0, 0, 0.5, 0.5};
  // Vertices 1 to 4 are the whole inside group, so no vertex is left to move.
  for (int v = 1; v <= 4; ++v) part->p[v] = -1;
  // The smallest 32-bit value has no positive counterpart, so code that negates or takes the
  // absolute value of a class would overflow on it.
  part->p[1] = std::numeric_limits<std::int32_t>::min();
  SelectedGroupOnlyLayout(session);
  EXPECT_EQ(Places(), before);
  // Exactly one message: the earlier call on the empty view returned false without a dialog.
  EXPECT_EQ(p.MessageTexts(),
            std::vector<std::string>{"No vertices in cluster 0 - positions of all vertices are fixed!"});
  EXPECT_EQ(st.CurrentPartition, part);
  ExpectNoTrace(logBefore);
}

}  // namespace
}  // namespace vexal
