// Shortest paths, all shortest paths and walks, and the vertices between two
// vertices: results, the ties that the rings decide, titles, report and log
// lines, and refusals that leave nothing behind.
#include <algorithm>
#include <random>

#include "analysis/adjacency.h"
#include "analysis/paths.h"
#include "core/netops.h"
#include "core/text.h"
#include "fixture.h"

namespace vexal {
namespace {

// The lines of a network as "a>b" (arc) or "a-b" (edge) with their values,
// in line order.
std::vector<std::string> Lines(const net1& g) {
  std::vector<std::string> out;
  ForEachLine(g, [&](linesp x) {
    const lines& r = g.L(x);
    int t, h;
    LineTailHead(r, t, h);
    out.push_back(std::to_string(t) + (r.edge() ? "-" : ">") + std::to_string(h) + ":" +
                  RealToStr(0, 1, r.val));
  });
  return out;
}
std::vector<std::string> Labels(const net1& g) {
  std::vector<std::string> out;
  for (int v = 1; v <= g.dimen; ++v) out.push_back(g.vd[v].id);
  return out;
}

using Paths = AnalysisTest;

TEST_F(Paths, OneShortestPathByLinesAndByValues) {
  struct Case {
    bool values;
    std::vector<std::string> labels, lines;
    std::string distance, title, log;
  };
  const Case cases[] = {
      {false, {"v1", "v3"}, {"1>2:5.0"}, "  Distance is: 1.0000",
       "2. Shortest Path (lines) in N1 from 1 to 3 (2)", "N 2 SHP1N 1 [1,3] (2)"},
      {true, {"v1", "v2", "v3"}, {"2>3:1.0", "1>2:1.0"}, "  Distance is: 2.0000",
       "3. Shortest Path (lengths)in N1 from 1 to 3 (3)", "N 3 SHPLN 1 [1,3] (3)"},
  };
  net1& g = Net(3);
  Arc(g, 1, 2, 1);
  Arc(g, 2, 3, 1);
  Arc(g, 1, 3, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    st.CurrentNetwork = &g;
    ASSERT_TRUE(FindShortestPath(st, 1, 3, c.values, false));
    EXPECT_EQ(st.report.Lines().back(), c.distance);
    EXPECT_EQ(Labels(*st.CurrentNetwork), c.labels);
    // The lines go from the last one back to the first.
    EXPECT_EQ(Lines(*st.CurrentNetwork), c.lines);
    EXPECT_EQ(st.CurrentNetwork->vsebina, c.title);
    EXPECT_EQ(LogLines().back(), c.log);
  }
  EXPECT_EQ(st.CommandResults[0], 2.0);
  EXPECT_TRUE(st.Partitions.empty());
}

TEST_F(Paths, TiesFollowTheRingsAndTheQueue) {
  // Breadth first: the newest line of 1 (1 -> 3) comes first, so 3 is queued
  // before 2 and the path runs through it.
  net1& g = Net(4);
  Arc(g, 1, 2);
  Arc(g, 1, 3);
  Arc(g, 2, 4);
  Arc(g, 3, 4);
  ASSERT_TRUE(FindShortestPath(st, 1, 4, false, true));
  EXPECT_EQ(Labels(*st.CurrentNetwork), (std::vector<std::string>{"v1", "v3", "v4"}));
  ASSERT_NE(st.CurrentPartition, nullptr);
  EXPECT_EQ(st.CurrentPartition->p, (std::vector<std::int32_t>{0, 1, 0, 1, 1}));
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. Shortest Path (lines) in N1 from 1 to 4 (4)");
  EXPECT_EQ(LogLines().back(), "N 2 SHP1C 1 [1,4] (3)");

  // By values: 2 is queued (at 3) before 4 (at 2); through 3 it drops to 2
  // and keeps its place in the queue, so it is taken before 4 and the path to
  // 6 runs through it.
  net1& h = Net(6);
  Arc(h, 1, 2, 3);
  Arc(h, 1, 4, 2);
  Arc(h, 1, 3, 1);
  Arc(h, 3, 2, 1);
  Arc(h, 2, 6, 1);
  Arc(h, 4, 6, 1);
  ASSERT_TRUE(FindShortestPath(st, 1, 6, true, false));
  EXPECT_EQ(Labels(*st.CurrentNetwork), (std::vector<std::string>{"v1", "v3", "v2", "v6"}));
  EXPECT_EQ(st.report.Lines().back(), "  Distance is: 3.0000");
}

TEST_F(Paths, EdgesAreWalkedBothWaysAndKeepTheirKind) {
  net1& g = Net(2);
  Edge(g, 1, 2, 4);
  ASSERT_TRUE(FindShortestPath(st, 2, 1, false, false));
  EXPECT_EQ(Labels(*st.CurrentNetwork), (std::vector<std::string>{"v2", "v1"}));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (std::vector<std::string>{"1-2:4.0"}));
}

TEST_F(Paths, NoPathMakesNothing) {
  net1& g = Net(2);
  Arc(g, 2, 1);
  const std::size_t logged = LogLines().size();
  for (bool values : {false, true}) {
    EXPECT_FALSE(FindShortestPath(st, 1, 2, values, true));
    EXPECT_EQ(st.report.Lines().back(), "Cannot reach 2 from 1");
    EXPECT_EQ(st.CommandResults[0], -999999999.0);
    EXPECT_FALSE(FindAllShortestPaths(st, 1, 2, values, true, 0));
    EXPECT_EQ(st.report.Lines().back(), "Cannot reach 2 from 1.");
    EXPECT_FALSE(FindAllShortestPaths(st, 1, 2, values, true, 3));
    EXPECT_EQ(st.report.Lines().back(), "Cannot reach 2 from 1 in 3.0000 steps.");
  }
  // No partition is left behind, not even a blank one, and nothing logged.
  EXPECT_EQ(st.Networks.size(), 1u);
  EXPECT_TRUE(st.Partitions.empty());
  EXPECT_EQ(st.PartitionCounter, 1);
  EXPECT_EQ(st.CurrentNetwork, &g);
  EXPECT_EQ(LogLines().size(), logged);
}

// Lines of value 0 are ordinary lines; negative values cannot be lengths.
TEST_F(Paths, ZeroValuesWorkAndNegativeValuesAreRefused) {
  net1& g = Net(4);
  Arc(g, 1, 2, 0);
  Arc(g, 2, 1, 0);  // a cycle of length 0
  Arc(g, 2, 3, 1);
  Arc(g, 1, 3, 1);
  Arc(g, 3, 4, 0);
  ASSERT_TRUE(FindShortestPath(st, 1, 4, true, false));
  EXPECT_EQ(st.report.Lines().back(), "  Distance is: 1.0000");
  st.CurrentNetwork = &g;
  ASSERT_TRUE(FindAllShortestPaths(st, 1, 4, true, false, 0));
  // 2 lies on a shortest path although it is at distance 0 from 1.
  EXPECT_EQ(Labels(*st.CurrentNetwork), (std::vector<std::string>{"v1", "v2", "v3", "v4"}));
  EXPECT_EQ(Lines(*st.CurrentNetwork),
            (std::vector<std::string>{"1>2:0.0", "2>1:0.0", "2>3:1.0", "1>3:1.0", "3>4:0.0"}));

  net1& h = Net(2);
  Arc(h, 1, 2, -1);
  const std::size_t networks = st.Networks.size();
  EXPECT_FALSE(FindShortestPath(st, 1, 2, true, true));
  EXPECT_FALSE(FindAllShortestPaths(st, 1, 2, true, true, 0));
  EXPECT_EQ(st.report.Lines().back(), kNegativeLengthsMessage);
  EXPECT_EQ(st.Networks.size(), networks);
  EXPECT_TRUE(st.Partitions.empty());
  // Without values the same network has a path.
  EXPECT_TRUE(FindShortestPath(st, 1, 2, false, false));

  // The dialog refuses before anything is opened.
  st.CurrentNetwork = &h;
  p.AnswerText("1").AnswerText("2").Answer(Button::No).Answer(Button::No);
  std::int32_t from = 1, to = 2;
  const std::size_t reportSize = st.report.Lines().size();
  EXPECT_FALSE(FindPathsDialog(st, 1, false, from, to));
  EXPECT_EQ(p.messages.back().text, kNegativeLengthsMessage);
  EXPECT_EQ(st.report.Lines().size(), reportSize);
}

TEST_F(Paths, AllShortestPathsAndWalks) {
  net1& g = Net(6);
  for (auto [a, b] : {std::pair{1, 2}, {2, 4}, {1, 3}, {3, 4}, {1, 5}, {5, 6}, {6, 4}}) Arc(g, a, b);
  ASSERT_TRUE(FindAllShortestPaths(st, 1, 4, false, true, 0));
  EXPECT_EQ(st.report.Lines().back(), "  Distance is: 2.0000.");
  EXPECT_EQ(Labels(*st.CurrentNetwork), (std::vector<std::string>{"v1", "v2", "v3", "v4"}));
  EXPECT_EQ(Lines(*st.CurrentNetwork),
            (std::vector<std::string>{"1>2:1.0", "2>4:1.0", "1>3:1.0", "3>4:1.0"}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. All shortest Paths (lines) in N1 from 1 to 4 (4)");
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. All shortest Paths (lines) in N1 from 1 to 4 (6)");
  EXPECT_EQ(st.CurrentPartition->p, (std::vector<std::int32_t>{0, 1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(LogLines().back(), "N 2 SHPA1C 1 [1,4,2.0000] (4)");

  struct Case {
    bool values;
    double bound;
    std::size_t vertices;
    std::string title;
  };
  const Case cases[] = {
      {false, 3, 6, "3. All shortest Walks (lines <=3) in N1 from 1 to 4 (6)"},
      {false, 2, 4, "4. All shortest Paths (lines) in N1 from 1 to 4 (4)"},
      {true, 3.5, 6, "5. All shortest Walks (length <=3.50) in N1 from 1 to 4 (6)"},
  };
  for (const Case& c : cases) {
    st.CurrentNetwork = &g;
    ASSERT_TRUE(FindAllShortestPaths(st, 1, 4, c.values, false, c.bound));
    EXPECT_EQ(static_cast<std::size_t>(st.CurrentNetwork->dimen), c.vertices);
    EXPECT_EQ(st.CurrentNetwork->vsebina, c.title);
  }
  EXPECT_EQ(LogLines().back(), "N 5 SHPALN 1 [1,4,3.5000] (6)");

  // A walk may pass through "to" and come back.
  net1& h = Net(3);
  Arc(h, 1, 2);
  Arc(h, 2, 3);
  Arc(h, 3, 2);
  ASSERT_TRUE(FindAllShortestPaths(st, 1, 2, false, false, 3));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (std::vector<std::string>{"1>3:1.0", "3>2:1.0", "2>3:1.0"}));
}

TEST_F(Paths, AnEdgeOnAShortestPathIsCopiedOnce) {
  net1& g = Net(3);
  Edge(g, 1, 2);
  Edge(g, 3, 2);
  ASSERT_TRUE(FindAllShortestPaths(st, 3, 1, false, false, 0));
  EXPECT_EQ(Labels(*st.CurrentNetwork), (std::vector<std::string>{"v3", "v2", "v1"}));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (std::vector<std::string>{"2-3:1.0", "1-2:1.0"}));
}

TEST_F(Paths, EndpointQuestions) {
  net1& g = Net(3);
  g.vd[2].id = "beta";
  // The "to" question repeats while it names "from" or no vertex; a label
  // answer names the vertex in the next prompt.
  p.AnswerText("beta").AnswerText("2").AnswerText("7").AnswerText("3");
  std::int32_t from = 1, to = 2;
  ASSERT_TRUE(InputPathEndpoints(st, 2, from, to));
  EXPECT_EQ(from, 2);
  EXPECT_EQ(to, 3);
  ASSERT_EQ(p.queries.size(), 4u);
  EXPECT_EQ(p.queries[0].caption, "Find all shortest paths");
  EXPECT_EQ(p.queries[0].prompt, "From");
  EXPECT_EQ(p.queries[1].prompt, " from beta (2) to");
  p.AnswerText("1").AnswerCancel();
  EXPECT_FALSE(InputPathEndpoints(st, 3, from, to));
  EXPECT_EQ(p.queries[4].caption, "Find maximum flow");
  EXPECT_EQ(p.queries[5].prompt, " from  (1) to");
  EXPECT_EQ(from, 2);  // unchanged on Cancel

  // Walks: the maximum length is asked again while it is not positive.
  Arc(g, 1, 3);
  p.AnswerText("1").AnswerText("3").Answer(Button::Yes).Answer(Button::No);
  p.AnswerText("0").AnswerText("-2").AnswerText("1");
  from = 1;
  to = 3;
  ASSERT_TRUE(FindPathsDialog(st, 2, true, from, to));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. All shortest Paths (lines) in N1 from 1 to 3 (2)");
  EXPECT_EQ(p.PendingAnswers(), 0u);
}

TEST_F(Paths, VerticesBetweenTwoVertices) {
  struct Case {
    std::vector<std::pair<int, int>> arcs;
    int from, to;
    bool reached;
    std::vector<std::int32_t> marks;
  };
  const Case cases[] = {
      {{{1, 2}, {2, 3}, {2, 4}}, 1, 3, true, {0, 1, 1, 1, 0}},
      // 4 is reached only through "to", which the search does not pass.
      {{{1, 2}, {2, 3}, {3, 4}, {4, 2}}, 1, 3, true, {0, 1, 1, 1, 0}},
      // Nor through "from" backwards.
      {{{1, 2}, {2, 3}, {4, 1}, {2, 4}}, 1, 3, true, {0, 1, 1, 1, 0}},
      // Unreachable: the forward marks stay.
      {{{1, 2}, {3, 2}, {2, 4}}, 1, 3, false, {0, 1, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    net1& g = Net(4);
    for (auto [a, b] : c.arcs) Arc(g, a, b);
    std::vector<std::int32_t> marks(5, 0);
    EXPECT_EQ(MarkVerticesBetween(g, marks, c.from, c.to), c.reached);
    EXPECT_EQ(marks, c.marks);
  }
}

}  // namespace
}  // namespace vexal

namespace vexal {
namespace {

// Networks of a million lines and more are copied into snapshots on several
// threads; the snapshots are the same as the walks, with the rings as the
// lines were added and threaded anew.
TEST_F(Paths, LargeSnapshotsFollowTheWalks) {
  const int n = 50000;
  net1& g = Net(n);
  std::mt19937 rng(11);
  for (int e = 0; e < (1 << 20) + 1000; ++e) {
    const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
    AddLine(g, a, b, 1, 1, static_cast<double>(rng() % 5), rng() % 4 == 0, {}, 0);
  }
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) SortLineRingsByValue(st, static_cast<std::int64_t>(g.LineCount()), 1);
    for (int mode : {pass == 0 ? ModeInput : ModeOutput}) {
      Adjacency ring, creation, any;
      BuildAdjacency(g, mode, WalkOrder::Ring, ring, true);
      BuildAdjacency(g, mode, WalkOrder::Creation, creation);
      BuildAdjacency(g, mode, WalkOrder::Any, any);
      for (int k = 0; k < 300; ++k) {
        const int v = 1 + static_cast<int>(rng() % n);
        std::vector<int> walk, cyclic;
        std::vector<double> values;
        ForEachLineAtVertex(g, v, mode, [&](linesp x) {
          walk.push_back(OtherEnd(g.L(x), v));
          values.push_back(g.L(x).val);
        });
        for (linesp x = g.vl[v] == NilLine ? NilLine : NextLineAtVertexCyclic(g, g.vl[v], v, mode);
             x != NilLine && cyclic.size() < walk.size(); x = NextLineAtVertexCyclic(g, x, v, mode))
          cyclic.push_back(OtherEnd(g.L(x), v));
        EXPECT_EQ(std::vector<int>(ring.Begin(v), ring.End(v)), walk) << pass << " " << v;
        EXPECT_EQ(std::vector<double>(ring.val.begin() + static_cast<long>(ring.start[v]),
                                      ring.val.begin() + static_cast<long>(ring.start[v + 1])),
                  values);
        EXPECT_EQ(std::vector<int>(creation.Begin(v), creation.End(v)), cyclic) << pass << " " << v;
        std::vector<int> a(any.Begin(v), any.End(v));
        std::sort(a.begin(), a.end());
        std::sort(walk.begin(), walk.end());
        EXPECT_EQ(a, walk);
      }
    }
    // Out of and into every vertex in one pass, on several threads: as
    // made apart.
    ExpectOutInSnapshotsAsApart(g);
  }
}

// A snapshot in any order of a network of a million lines and more is made
// by blocks of vertices; its entries are still those of the lines in slot
// order at every vertex, with their values, over dead slots, loops, edges,
// vertices without lines and vertices in the last, partial block.
TEST_F(Paths, LargeSnapshotsInAnyOrderKeepTheSlotOrder) {
  const int n = 3 * 4096 + 77;
  net1& g = Net(n);
  std::mt19937 rng(5);
  struct Added {
    int a, b;
    bool edge;
    double val;
  };
  std::vector<Added> gone;
  for (int e = 0; e < (1 << 20) + 3000; ++e) {
    // Vertices above n - 50 stay without lines; a line in a hundred is a loop.
    const int a = 1 + static_cast<int>(rng() % (n - 50));
    const int b = rng() % 100 == 0 ? a : 1 + static_cast<int>(rng() % (n - 50));
    const bool edge = rng() % 4 == 0;
    const double val = static_cast<double>(rng() % 7);
    AddLine(g, a, b, 1, 1, val, edge, {}, 0);
    if (e % 500 == 0) gone.push_back({a, b, edge, val});
  }
  for (const Added& x : gone) DeleteLine(g, x.a, x.b, 1, x.edge, x.val);
  ASSERT_GT(g.pool.dead(), 0u);
  for (int mode : {ModeInput, ModeOutput, ModeAll}) {
    std::vector<std::vector<int>> ends(static_cast<std::size_t>(n) + 1);
    std::vector<std::vector<double>> values(static_cast<std::size_t>(n) + 1);
    ForEachLine(g, [&](linesp x) {
      const lines& r = g.L(x);
      auto put = [&](int v, int w) {
        ends[static_cast<std::size_t>(v)].push_back(w);
        values[static_cast<std::size_t>(v)].push_back(r.val);
      };
      if (r.loop()) {
        put(r.i(), r.i());
        return;
      }
      if (SuitsMode(r, r.i(), mode)) put(r.i(), r.j());
      if (SuitsMode(r, r.j(), mode)) put(r.j(), r.i());
    });
    for (bool withValues : {false, true}) {
      Adjacency any;
      BuildAdjacency(g, mode, WalkOrder::Any, any, withValues);
      ASSERT_EQ(any.start.size(), static_cast<std::size_t>(n) + 2);
      EXPECT_EQ(any.start[0], 0u);
      EXPECT_EQ(any.start[1], 0u);
      EXPECT_EQ(any.val.size(), withValues ? any.adj.size() : 0u);
      for (int v = 1; v <= n; ++v) {
        ASSERT_EQ(std::vector<int>(any.Begin(v), any.End(v)), ends[static_cast<std::size_t>(v)])
            << "mode " << mode << " vertex " << v;
        if (withValues) {
          ASSERT_EQ(std::vector<double>(any.val.begin() + static_cast<long>(any.start[v]),
                                        any.val.begin() + static_cast<long>(any.start[v + 1])),
                    values[static_cast<std::size_t>(v)])
              << "mode " << mode << " vertex " << v;
        }
      }
      EXPECT_EQ(any.adj.size(), any.start[static_cast<std::size_t>(n) + 1]);
    }
    if (mode != ModeAll) continue;
    // The same snapshot with the degrees found block by block: a loop twice.
    Adjacency all;
    std::vector<std::int32_t> degree;
    BuildAllLinesWithDegrees(g, all, degree);
    ASSERT_EQ(degree.size(), static_cast<std::size_t>(n) + 1);
    EXPECT_EQ(degree[0], 0);
    for (int v = 1; v <= n; ++v) {
      const std::vector<int>& mine = ends[static_cast<std::size_t>(v)];
      ASSERT_EQ(std::vector<int>(all.Begin(v), all.End(v)), mine) << "vertex " << v;
      ASSERT_EQ(degree[static_cast<std::size_t>(v)],
                static_cast<std::int32_t>(mine.size() + static_cast<std::size_t>(std::count(mine.begin(), mine.end(), v))))
          << "vertex " << v;
    }
  }
}

}  // namespace
}  // namespace vexal
