// The layout measurements of the Info menu against a brute force that reads
// the rules directly (all pairs, plain scans, first found on ties), on random
// layouts made to have ties: places on a lattice, shared places (lines of
// length 0), parallel lines, loops; then the report, the partition and the
// command's size warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "core/objects.h"
#include "core/random.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "core/settings.h"
#include "drawing/layoutinfo.h"
#include "drawing/session.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<linesp> RingNewestFirst(const net1& net) {
  std::vector<linesp> out;
  if (net.l != NilLine) out.push_back(net.l);
  ForEachLine(net, [&](linesp x) {
    if (x != net.l) out.push_back(x);
  });
  return out;
}

ClosestPair BruteClosest(const net1& net) {
  ClosestPair best;
  double min = RealInfinity;
  for (int u = 1; u <= net.dimen; ++u)
    for (int v = u + 1; v <= net.dimen; ++v) {
      const datav &a = net.vd[u], &b = net.vd[v];
      const double d = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
      if (d < min) min = d, best = {true, u, v, d};
    }
  return best;
}

SmallestAngle BruteAngle(const net1& net) {
  SmallestAngle best;
  double min = RealInfinity;
  for (int i = 1; i <= net.dimen; ++i) {
    std::vector<linesp> ring;
    ForEachLineAtVertex(net, i, ModeAll, [&](linesp x) { ring.push_back(x); });
    for (std::size_t a = 0; a < ring.size(); ++a)
      for (std::size_t f = a + 1; f < ring.size(); ++f) {
        const int t = OtherEnd(net.L(ring[a]), i), b = OtherEnd(net.L(ring[f]), i);
        double phi = std::fabs(PolarAngle(net.vd[t].x - net.vd[i].x, net.vd[t].y - net.vd[i].y) -
                               PolarAngle(net.vd[b].x - net.vd[i].x, net.vd[b].y - net.vd[i].y));
        if (phi > kPi) phi = 2 * kPi - phi;
        if (phi < min) min = phi, best = {true, t, i, b, phi};
      }
  }
  return best;
}

std::int64_t BruteCrossings(const net1& net, std::vector<std::int32_t>& ends) {
  std::vector<linesp> all;
  ForEachLine(net, [&](linesp x) { all.push_back(x); });
  std::int64_t count = 0;
  for (std::size_t a = 0; a < all.size(); ++a)
    for (std::size_t e = a + 1; e < all.size(); ++e) {
      const lines &p = net.L(all[a]), &q = net.L(all[e]);
      if (p.loop() || q.loop()) continue;
      const datav &p1 = net.vd[p.i()], &p2 = net.vd[p.j()], &q1 = net.vd[q.i()], &q2 = net.vd[q.j()];
      if (!SegmentsIntersect(p1.x, p1.y, p2.x, p2.y, q1.x, q1.y, q2.x, q2.y)) continue;
      ++count;
      ends[p.i()] = ends[p.j()] = ends[q.i()] = ends[q.j()] = 5;
    }
  return count;
}

VertexToLine BruteVertexToLine(const net1& net) {
  VertexToLine best;
  double min = RealInfinity;
  for (linesp x : RingNewestFirst(net)) {
    const lines& r = net.L(x);
    for (int w = 1; w <= net.dimen; ++w) {
      if (w == r.i() || w == r.j()) continue;
      const double d = PointSegmentDistance(net.vd[w].x, net.vd[w].y, net.vd[r.i()].x, net.vd[r.i()].y,
                                            net.vd[r.j()].x, net.vd[r.j()].y);
      if (d < min) min = d, best = {true, w, r.i(), r.j(), d};
    }
  }
  return best;
}

class LayoutInfoTest : public ::testing::Test {
 protected:
  // n vertices; `grid` > 0 puts them on a grid x grid lattice (shared places
  // when n exceeds grid², exact ties of distances and angles), else at
  // random; m lines with some parallel ones and loops.
  net1* Layout(int n, int m, int grid, unsigned seed) {
    Random rnd;
    rnd.Seed(seed);
    net1* net = st.NewEmptyNetwork(n, 0);
    for (int v = 1; v <= n; ++v) {
      datav& d = net->vd[v];
      if (grid > 0) {
        d.x = rnd.Below(grid) / static_cast<double>(grid), d.y = rnd.Below(grid) / static_cast<double>(grid);
      } else {
        d.x = rnd.Uniform(), d.y = rnd.Uniform();
      }
      d.z = 0.5;
    }
    for (int k = 0; k < m; ++k) {
      const int a = 1 + rnd.Below(n);
      const int b = rnd.Below(10) == 0 ? a : 1 + rnd.Below(n);  // some loops
      AddLine(*net, a, b, 1, 1, 1.0, rnd.Below(2) == 0, {}, 0);
      if (rnd.Below(8) == 0) AddLine(*net, a, b, 1, 1, 1.0, true, {}, 0);  // a parallel line
    }
    return net;
  }

  ScriptedPlatform platform;
  State st{platform};
};

TEST_F(LayoutInfoTest, MeasurementsAgreeWithABruteForce) {
  struct Case {
    int n, m, grid;
  } const cases[] = {
      {2, 1, 0},    {30, 40, 0},  {60, 90, 0},   // places at random
      {40, 60, 5},  {80, 150, 4},               // a lattice with shared places
      {30, 50, 40}, {200, 300, 60},             // a finer lattice: ties without shared places
  };
  for (const Case& c : cases)
    for (unsigned seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE("n " + std::to_string(c.n) + " grid " + std::to_string(c.grid) + " seed " + std::to_string(seed));
      const net1& net = *Layout(c.n, c.m, c.grid, seed);
      const ClosestPair cp = FindClosestVertices(net), bcp = BruteClosest(net);
      EXPECT_EQ(cp.found, bcp.found);
      EXPECT_EQ(std::pair(cp.u, cp.v), std::pair(bcp.u, bcp.v));
      EXPECT_EQ(cp.distance2, bcp.distance2);

      const SmallestAngle sa = FindSmallestAngle(net), bsa = BruteAngle(net);
      EXPECT_EQ(sa.found, bsa.found);
      EXPECT_EQ(std::vector({sa.t, sa.i, sa.b}), std::vector({bsa.t, bsa.i, bsa.b}));
      EXPECT_NEAR(sa.angle, bsa.angle, 1e-12);

      std::vector<std::int32_t> ends(static_cast<std::size_t>(c.n) + 1), bruteEnds(ends);
      EXPECT_EQ(CountLineCrossings(net, ends.data(), 5), BruteCrossings(net, bruteEnds));
      EXPECT_EQ(ends, bruteEnds);

      const VertexToLine vl = FindVertexClosestToLine(net), bvl = BruteVertexToLine(net);
      EXPECT_EQ(vl.found, bvl.found);
      EXPECT_EQ(std::vector({vl.w, vl.i, vl.j}), std::vector({bvl.w, bvl.i, bvl.j}));
      EXPECT_EQ(vl.distance, bvl.distance);
    }
}

TEST_F(LayoutInfoTest, EdgeCasesOfTheMeasurements) {
  // 1 (0,0), 2 (1,0), 3 (1,1), 4 (0,1), 5 (0.5,0.5) on top of 6; 7 far off
  // to the side, beyond every segment's end.
  net1* net = st.NewEmptyNetwork(7, 0);
  const double place[][2] = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0.5}, {0.5, 0.5}, {5, 0.2}};
  for (int v = 1; v <= 7; ++v) net->vd[v].x = place[v][0], net->vd[v].y = place[v][1];
  AddLine(*net, 1, 2, 1, 1, 1, true, {}, 0);
  AddLine(*net, 2, 3, 1, 1, 1, true, {}, 0);  // shares only vertex 2 with 1-2
  AddLine(*net, 2, 3, 1, 1, 1, true, {}, 0);  // parallel: an angle of 0 at 2 and at 3
  EXPECT_EQ(CountLineCrossings(*net), 0) << "lines that only share an endpoint do not cross";
  const SmallestAngle a = FindSmallestAngle(*net);
  EXPECT_EQ(std::vector({a.t, a.i, a.b}), std::vector({3, 2, 3}));
  EXPECT_EQ(a.angle, 0);
  // The vertices on one place: a line between them crosses every non-loop line.
  AddLine(*net, 5, 6, 1, 1, 1, true, {}, 0);
  AddLine(*net, 4, 4, 1, 1, 1, true, {}, 0);
  EXPECT_EQ(CountLineCrossings(*net), 3);
  const ClosestPair c = FindClosestVertices(*net);
  EXPECT_EQ(std::pair(c.u, c.v), std::pair(5, 6));
  // Vertex 7 is nearer to 2-3 than any other vertex to any line, but its
  // perpendicular's foot is beyond the segment.
  const VertexToLine v = FindVertexClosestToLine(*net);
  EXPECT_NE(v.w, 7);

  // Nothing to find: one vertex; lines of length 0 only; no vertex with two lines.
  net1* lone = st.NewEmptyNetwork(1, 0);
  EXPECT_FALSE(FindClosestVertices(*lone).found);
  net1* flat = st.NewEmptyNetwork(3, 0);
  for (int k = 1; k <= 3; ++k) flat->vd[k].x = flat->vd[k].y = 0.5;
  AddLine(*flat, 1, 2, 1, 1, 1, true, {}, 0);
  EXPECT_FALSE(FindSmallestAngle(*flat).found);
  EXPECT_FALSE(FindLineExtremes(*flat).longestFound);
  EXPECT_TRUE(FindLineExtremes(*flat).shortestFound);
}

TEST_F(LayoutInfoTest, AllPropertiesReportsMarksAndTitlesThePartition) {
  net1* net = st.NewEmptyNetwork(5, 0);
  const double place[][2] = {{0, 0}, {0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}, {0.5, 0.45}};
  for (int v = 1; v <= 5; ++v) net->vd[v].x = place[v][0], net->vd[v].y = place[v][1];
  AddLine(*net, 1, 3, 1, 1, 1, true, {}, 0);
  AddLine(*net, 2, 4, 1, 1, 1, true, {}, 0);
  AddLine(*net, 1, 4, 1, 1, 1, true, {}, 0);
  const clu1* part = ReportLayoutInfo(st, LayoutInfoSwitches::All());
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(st.CurrentPartition, part);
  EXPECT_EQ(part->vsebina, std::to_string(part->oznaka_tabele) + ". Layout info of N" +
                               std::to_string(net->oznaka_tabele) + " (5)");
  const std::vector<std::string> expected = {
      "-------------",
      " Layout Info",
      "-------------",
      "Yellow: The closest vertices: 1 and 5. Distance: 0.53151",  // 2 and 5 tie
      "LimeGreen: The smallest angle: 4.1.3. Angle: 45.00000",     // 1-4 is newer than 1-3
      "Red: The shortest line: 1.4. Length: 0.80000",
      "Blue: The longest line: 1.3. Length: 1.13137",  // 2-4 ties, later in the ring
      "Pink: Number of crossings: 1",
      "White: Closest vertex to line: 5 to 1.3. Distance: 0.03536",  // 2-4 ties
  };
  const auto& lines = st.report.Lines();
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end()), expected);
  // Later measurements win a vertex: 1 and 3 end in the line nearest to 5,
  // 2 and 4 in the crossing.
  EXPECT_EQ(part->p, std::vector<std::int32_t>({0, 6, 5, 6, 5, 6}));

  // Measurements that find nothing say so and mark nothing: two vertices on
  // one place with a line of length 0 between them.
  net1* flat = st.NewEmptyNetwork(2, 0);
  AddLine(*flat, 1, 2, 1, 1, 1, true, {}, 0);
  flat->vd[1].x = flat->vd[2].x = 0.3;
  flat->vd[1].y = flat->vd[2].y = 0.3;
  const clu1* none = ReportLayoutInfo(st, {.angle = true, .lengths = true, .vertexToLine = true});
  ASSERT_NE(none, nullptr);
  const std::vector<std::string> said(lines.end() - 4, lines.end());
  EXPECT_EQ(said, std::vector<std::string>({"The smallest angle: none (no vertex has 2 lines)",
                                             "Red: The shortest line: 1.2. Length: 0.00000",
                                             "The longest line: none (every line has length 0)",
                                             "Closest vertex to line: none (no perpendicular foot falls on a line)"}));
  EXPECT_EQ(none->p, std::vector<std::int32_t>({0, 3, 3}));
}

TEST_F(LayoutInfoTest, CommandSelectsThePartitionAndWarnsWhenTooLargeToDraw) {
  test::TempFolder folder;
  ASSERT_TRUE(CreateSessionLogFile(st, folder.path().string()));
  DrawWindowSettings options;
  DrawingSession session{st, options};
  Layout(12, 10, 0, 3);
  st.options.MaxDrawVertices = 10;
  LayoutInfoCommand(session, {.closest = true});
  // The report and the partition are made before the warning.
  ASSERT_NE(st.CurrentPartition, nullptr);
  EXPECT_EQ(st.selectors.Clustering.text, st.CurrentPartition->vsebina);
  // No line makes the partition again: the log holds its values, so that a
  // replay uses up its number too.
  std::vector<std::string> logged{"C 1 CONSTANTC 0 (12)"};
  for (int v = 1; v <= 12; ++v)
    if (st.CurrentPartition->p[v] != 0) logged.push_back("C 1 PUT " + std::to_string(v) + " 1");
  logged.push_back("C 1 CLUNAME Layout info of N1");
  EXPECT_EQ(logged.size(), 4u);
  EXPECT_EQ(test::LogCommandLines(st.log.FileName()), logged);
  const auto shown = platform.MessageTexts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0],
            "If you want to draw networks of such size\nenlarge max. number of vertices to draw in "
            "Options/ReadWrite.\nCurrent max. number of vertices is 10.");
  EXPECT_FALSE(session.ds.DrawPartition);

  st.CurrentNetwork = nullptr;
  const auto partitions = st.Partitions.size();
  LayoutInfoCommand(session, LayoutInfoSwitches::All());
  EXPECT_EQ(st.Partitions.size(), partitions) << "no network, nothing made";
}

}  // namespace
}  // namespace vexal
