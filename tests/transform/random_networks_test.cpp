// The random network generators: out-degree ranges, arc counts and the
// Bernoulli/Poisson kinds, their refusals, the numbering of candidate pairs,
// and the distributions they draw checked by NetworkX and SciPy.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <sstream>
#include <tuple>

#include "core/state.h"
#include "transform/random_networks.h"
#include "transform_fixture.h"

namespace vexal {
namespace {

using RandomNetworks = TransformTest;

// Two lines are equal only when tail, head and kind agree, so 1->2 and 2->1 differ, and so do an
// arc and an edge on the same ends. The ordering serves std::set, the equality serves the
// comparison of whole line lists.
struct Line {
  int tail, head;
  bool edge;
  bool operator<(const Line& o) const {
    return std::tie(tail, head, edge) < std::tie(o.tail, o.head, o.edge);
  }
  bool operator==(const Line& o) const { return tail == o.tail && head == o.head && edge == o.edge; }
};

// Keeps the order in which ForEachLine visits the lines, so comparing two results compares the
// order of the store as well as the lines themselves.
std::vector<Line> AllLines(const net1& g) {
  std::vector<Line> out;
  ForEachLine(g, [&](linesp x) {
    int t, h;
    LineTailHead(g.L(x), t, h);
    out.push_back({t, h, g.L(x).edge()});
  });
  return out;
}

// Indexed by vertex number, with element 0 left at 0. Only the tail is counted, so an edge would
// add to one of its ends alone.
std::vector<int> OutDegrees(const net1& g) {
  std::vector<int> out(static_cast<std::size_t>(g.dimen) + 1, 0);
  for (const Line& l : AllLines(g)) ++out[static_cast<std::size_t>(l.tail)];
  return out;
}

// Relies on insert reporting whether the line was new: the second copy of a line ends the search,
// as does the first loop. Opposite arcs between two vertices do not count as a repeat.
bool HasLoopOrRepeat(const net1& g) {
  std::set<Line> seen;
  for (const Line& l : AllLines(g))
    if (l.tail == l.head || !seen.insert(l).second) return true;
  return false;
}

TEST_F(RandomNetworks, OutDegreeRangeKeepsEveryVertexInItsRange) {
  struct Case {
    int n, minimum, maximum;
    bool simple;
  };
  const Case cases[] = {
      {1, 0, 0, false},    // one vertex, no arcs
      {40, 0, 0, true},    // no arcs at all
      {40, 2, 5, false},   // multiple arcs may occur
      {40, 2, 5, true},    // none may
      {12, 11, 11, true},  // every vertex to all others
      {30, 20, 29, true},  // above half: drawn by complement
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " [" + std::to_string(c.minimum) + "," +
                 std::to_string(c.maximum) + "]" + (c.simple ? " simple" : ""));
    ASSERT_TRUE(RandomOutDegreeRangeNetwork(st, {c.n, c.minimum, c.maximum, c.simple}));
    const net1& g = *st.CurrentNetwork;
    EXPECT_EQ(g.dimen, c.n);
    const auto degrees = OutDegrees(g);
    for (int v = 1; v <= c.n; ++v) {
      EXPECT_GE(degrees[v], c.minimum);
      EXPECT_LE(degrees[v], c.maximum);
    }
    for (const Line& l : AllLines(g)) {
      EXPECT_NE(l.tail, l.head);
      EXPECT_FALSE(l.edge);
    }
    if (c.simple) { EXPECT_FALSE(HasLoopOrRepeat(g)); }
    // When the minimum is n - 1 a simple network has no freedom left: 12 vertices with 11 arcs
    // each give exactly 132 arcs.
    if (c.minimum == c.n - 1) { EXPECT_EQ(AllLines(g).size(), static_cast<std::size_t>(c.n * (c.n - 1))); }
  }
  // The number 6 in the title shows that each of the six cases made one network. The simple
  // command has two spaces before the range and the plain one below has a single space; the
  // strings are compared as they stand.
  EXPECT_EQ(st.CurrentNetwork->vsebina, "6. Simple Random network  [20,29] (30)");
  EXPECT_EQ(LastCommand(), "N 6 RNDNS  [20,29] (30)");
  ASSERT_TRUE(RandomOutDegreeRangeNetwork(st, {5, 1, 2, false}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "7. Random network  [1,2] (5)");
  EXPECT_EQ(LastCommand(), "N 7 RNDNF [1,2] (5)");
  // Default vertex records on the circle.
  const datav& v1 = st.CurrentNetwork->vd[1];
  EXPECT_EQ(v1.id, "v1");
  EXPECT_DOUBLE_EQ(v1.x, CircleX(1, 5));
  EXPECT_DOUBLE_EQ(v1.y, CircleY(1, 5));
  EXPECT_DOUBLE_EQ(v1.z, 0.5);
}

TEST_F(RandomNetworks, ArcCountPlacesExactlyThatManyArcs) {
  struct Case {
    int n;
    std::int64_t arcs;
    bool simple;
  };
  // On 3 vertices 6 = 3 * 2 arcs is the complete network, and 300 of the 380 possible arcs on 20
  // vertices is well above half. 400 arcs on 10 vertices can only be placed with repeats, as there
  // are just 90 ordered pairs.
  const Case cases[] = {{3, 6, true}, {50, 200, true}, {20, 300, true}, {10, 400, false}, {7, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " vertices, " + std::to_string(c.arcs) + " arcs");
    ASSERT_TRUE(RandomArcCountNetwork(st, {c.n, c.arcs, c.simple}));
    const auto lines = AllLines(*st.CurrentNetwork);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(c.arcs));
    for (const Line& l : lines) EXPECT_NE(l.tail, l.head);
    if (c.simple) { EXPECT_FALSE(HasLoopOrRepeat(*st.CurrentNetwork)); }
  }
  EXPECT_EQ(st.CurrentNetwork->vsebina, "5. Erdos-Renyi random network [0] (7)");
  EXPECT_EQ(LastCommand(), "N 5 RNDNFF [0] (7)");
  ASSERT_TRUE(RandomArcCountNetwork(st, {4, 3, true}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "6. Simple Erdos-Renyi random network [3] (4)");
  EXPECT_EQ(LastCommand(), "N 6 RNDNFS [3] (4)");
}

TEST_F(RandomNetworks, OneSeedGivesOneNetwork) {
  // Sets the seed before every run, since each run uses up draws. The result is a copy of the
  // lines, so it stays valid when the next run replaces the current network.
  auto draw = [&](std::uint64_t seed, int which) {
    p.seed = seed;
    if (which == 0) RandomOutDegreeRangeNetwork(st, {60, 1, 4, true});
    if (which == 1) RandomArcCountNetwork(st, {60, 150, false});
    if (which == 2) RandomBernoulliNetwork(st, {60, 5, 20, 3.0});
    return AllLines(*st.CurrentNetwork);
  };
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    const auto a = draw(7, which);
    // The line lists are compared in order, so the same lines drawn in another sequence would
    // count as a different network.
    EXPECT_TRUE(draw(7, which) == a) << "same seed, other network";
    EXPECT_FALSE(draw(8, which) == a) << "another seed, the same network";
  }
}

TEST_F(RandomNetworks, RefusalsMakeNothing) {
  struct Case {
    const char* name;
    // The call is wrapped so that it runs inside the loop, after the messages are cleared, and not
    // while the table is being built.
    std::function<bool()> run;
    const char* message;
  };
  const Case cases[] = {
      {"simple out-degree above n-1", [&] { return RandomOutDegreeRangeNetwork(st, {5, 0, 5, true}); },
       "Each vertex in a simple network can have at most 4 arcs!"},
      {"range upside down", [&] { return RandomOutDegreeRangeNetwork(st, {5, 3, 1, false}); },
       "The range of arcs from a vertex [3,1] is not valid!"},
      {"negative degree", [&] { return RandomOutDegreeRangeNetwork(st, {5, -2, 1, false}); },
       "The range of arcs from a vertex [-2,1] is not valid!"},
      {"no vertex", [&] { return RandomOutDegreeRangeNetwork(st, {0, 0, 0, false}); },
       "A random network needs at least 1 vertex, not 0!"},
      {"simple arc count too large", [&] { return RandomArcCountNetwork(st, {3, 7, true}); },
       "Simple network on 3 vertices can have at most 6 arcs!"},
      {"arcs on one vertex", [&] { return RandomArcCountNetwork(st, {1, 1, false}); },
       "A network on 1 vertex has no arcs other than loops!"},
      {"Bernoulli on one vertex", [&] { return RandomBernoulliNetwork(st, {1, 1, 0, 0.5}); },
       "A random network needs at least 2 vertices, not 1!"},
      {"degree above n-2", [&] { return RandomBernoulliNetwork(st, {10, 2, 0, 8.5}); },
       "Average degree of vertices can be 8 at most!"},
      {"bipartite degree above n-s-1", [&] { return RandomBernoulliNetwork(st, {10, 4, 3, 6.5}); },
       "Average degree of vertices can be 6 at most!"},
      {"first subset empty", [&] { return RandomBernoulliNetwork(st, {10, 7, 0, 1}); },
       "The first subset must have from 1 to 9 vertices, not 0!"},
      {"first subset everything", [&] { return RandomBernoulliNetwork(st, {10, 5, 10, 1}); },
       "The first subset must have from 1 to 9 vertices, not 10!"},
      {"unknown kind", [&] { return RandomBernoulliNetwork(st, {10, 8, 3, 1}); },
       "Unknown kind of random network: 8!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.messages.clear();
    EXPECT_FALSE(c.run());
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    // A refusal must come before anything is stored. The store starts empty in this test and is
    // checked after every case, so one network or partition left behind shows at the case that
    // made it.
    EXPECT_TRUE(st.Networks.empty());
    EXPECT_TRUE(st.Partitions.empty());
    EXPECT_FALSE(p.busy);
  }
  // A vertex count beyond memory is refused before anything is allocated.
  p.memory.totalPhys = 1ull << 30;
  // Even one byte for each of the 2000000000 vertices would exceed the 1073741824 bytes of memory
  // set here, so the answer does not depend on the size of a vertex record.
  p.memory.availPhys = 1ull << 20;
  p.messages.clear();
  EXPECT_FALSE(RandomBernoulliNetwork(st, {2000000000, 1, 0, 1}));
  EXPECT_EQ(p.messages.size(), 1u);
  EXPECT_TRUE(st.Networks.empty());
  EXPECT_TRUE(LogLines().empty());
}

TEST(BernoulliPairs, NumberingFollowsTheKind) {
  struct Case {
    int kind, n, s;
    std::uint64_t pair;
    int tail, head;
  };
  // Pairs count from 1. Kinds 1 and 3 walk a triangle, so row 6 starts after 10 pairs and pair 15
  // is (6,5). Kind 2 has n - 1 heads a row and leaves out the tail: pair 6 for n = 5 is (2,3).
  // Kind 5 first runs from subset one to subset two, 2 * 3 = 6 pairs, then back, so pair 7 is
  // (3,1).
  const Case cases[] = {
      {1, 6, 0, 1, 2, 1},  {1, 6, 0, 2, 3, 1},  {1, 6, 0, 3, 3, 2},  {1, 6, 0, 15, 6, 5},
      {3, 6, 0, 4, 4, 1},  {2, 5, 0, 1, 1, 2},  {2, 5, 0, 4, 1, 5},  {2, 5, 0, 5, 2, 1},
      {2, 5, 0, 6, 2, 3},  {2, 5, 0, 20, 5, 4}, {4, 5, 2, 1, 1, 3},  {4, 5, 2, 4, 2, 3},
      {6, 5, 2, 6, 2, 5},  {7, 5, 2, 3, 1, 5},  {5, 5, 2, 6, 2, 5},  {5, 5, 2, 7, 3, 1},
      {5, 5, 2, 8, 3, 2},  {5, 5, 2, 12, 5, 2},
  };
  for (const Case& c : cases) {
    BernoulliParams p{c.n, c.kind, c.s, 1};
    int t = 0, h = 0;
    DecodeBernoulliPair(p, c.pair, t, h);
    EXPECT_EQ(std::make_pair(t, h), std::make_pair(c.tail, c.head))
        << "kind " << c.kind << " pair " << c.pair;
  }
  // The fields are vertices, kind, first subset and degree. The counts are 6 * 5 / 2 = 15, 5 * 4 =
  // 20, both directions between 2 and 3 vertices = 12, and one direction = 6.
  EXPECT_EQ(BernoulliCandidatePairs({6, 1, 0, 1}), 15u);
  EXPECT_EQ(BernoulliCandidatePairs({5, 2, 0, 1}), 20u);
  EXPECT_EQ(BernoulliCandidatePairs({5, 5, 2, 1}), 12u);
  EXPECT_EQ(BernoulliCandidatePairs({5, 6, 2, 1}), 6u);
  // Pair numbers beyond 32 bits.
  EXPECT_EQ(BernoulliCandidatePairs({100000, 2, 0, 1}), 9999900000ull);
  int t = 0, h = 0;
  // The last pair of all, 100000 * 99999, is above 4294967295, so the number has to be carried in
  // 64 bits throughout. Its head is 99999 because tail 100000 skips itself.
  DecodeBernoulliPair({100000, 2, 0, 1}, 9999900000ull, t, h);
  EXPECT_EQ(std::make_pair(t, h), std::make_pair(100000, 99999));
}

TEST_F(RandomNetworks, BernoulliKindsMakeTheirLinesAndTitles) {
  const int n = 1000, s = 300;
  const char* titles[] = {
      "1. Undirected Erdos-Renyi random network [3.000] (1000)",
      "2. Directed Erdos-Renyi random network [3.000] (1000)",
      "3. Acyclic Erdos-Renyi random network [3.000] (1000)",
      "4. Bipartite undirected Erdos-Renyi random network [3.000,300] (1000)",
      "5. Bipartite directed Erdos-Renyi random network [3.000,300] (1000)",
      "6. Acyclic bipartite Erdos-Renyi random network [3.000,300] (1000)",
      "7. 2-Mode Erdos-Renyi random network [3.000,300] [2-Mode] (1000)",
  };
  for (int kind = 1; kind <= 7; ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    // Kinds 1 to 3 have no subsets and get 0; the same value returns as the last number of the
    // logged command.
    const int first = kind >= 4 ? s : 0;
    ASSERT_TRUE(RandomBernoulliNetwork(st, {n, kind, first, 3.0}));
    const net1& g = *st.CurrentNetwork;
    const auto lines = AllLines(g);
    // Expected lines: n d / 2 undirected, n d directed; within 4 sigma.
    const double pairs = static_cast<double>(BernoulliCandidatePairs({n, kind, first, 3.0}));
    const double q = BernoulliLineProbability({n, kind, first, 3.0});
    const double mean = pairs * q;
    // With average degree 3 on 1000 vertices the undirected kinds expect 1000 * 3 / 2 = 1500
    // edges, each edge serving two vertices, and the directed kinds 3000 arcs. For the bipartite
    // kinds the probability is spread over 300 * 700 = 210000 pairs per direction.
    EXPECT_NEAR(mean, kind == 1 || kind == 4 || kind == 7 ? 1500 : 3000, 1e-6);
    // The line count is binomial. For kind 1 the deviation is about 38.7, so counts from roughly
    // 1345 to 1655 pass.
    EXPECT_NEAR(static_cast<double>(lines.size()), mean, 4 * std::sqrt(mean * (1 - q)));
    EXPECT_FALSE(HasLoopOrRepeat(g));
    bool forth = false, back = false;
    for (const Line& l : lines) {
      EXPECT_EQ(l.edge, kind == 1 || kind == 4 || kind == 7);
      // Each arc goes from a larger number to a smaller one, and a network in which numbers only
      // fall along arcs cannot contain a cycle.
      if (kind == 3) { EXPECT_GT(l.tail, l.head); }
      if (kind >= 4) { EXPECT_NE(l.tail <= s, l.head <= s) << "a line inside a subset"; }
      if (kind == 4 || kind == 6 || kind == 7) { EXPECT_LE(l.tail, s); }
      (l.tail <= s ? forth : back) = true;
    }
    // Only kind 5 draws from both directions, so lines out of the first subset and lines into it
    // must both turn up among about 3000 arcs.
    if (kind == 5) { EXPECT_TRUE(forth && back); }
    // Every pass of the loop makes one network, so the network's number equals its kind and the
    // title array is read at kind - 1.
    EXPECT_EQ(g.vsebina, titles[kind - 1]);
    EXPECT_EQ(g.dimen2, kind == 7 ? s : 0);
    if (kind >= 4) {
      const clu1& c = *st.CurrentPartition;
      // Two numberings meet here: the partition carries its own number, while the N in its title
      // names the network it was made with.
      EXPECT_EQ(c.vsebina, std::to_string(c.oznaka_tabele) + ". Partition into two subsets in N" +
                               std::to_string(kind) + " (1000)");
      // The four vertices checked are the two ends of each subset, which catches a split that is
      // off by one: 300 is the last vertex of class 1 and 301 the first of class 2.
      EXPECT_EQ(c.p[1], 1);
      EXPECT_EQ(c.p[s], 1);
      EXPECT_EQ(c.p[s + 1], 2);
      EXPECT_EQ(c.p[n], 2);
    }
    // The command lists vertices, degree, kind and first subset, which is not the order of the
    // parameter struct.
    EXPECT_EQ(LastCommand(), "N " + std::to_string(kind) + " ERDREN  [1000, 3.000, " + std::to_string(kind) +
                                 ", " + std::to_string(first) + "] (1000)");
  }
}

TEST_F(RandomNetworks, BernoulliProbabilityOfOneOrZero) {
  // Acyclic, n = 10, d = 5: q = 2 * 5 / 9 > 1, so every pair is a line.
  ASSERT_TRUE(RandomBernoulliNetwork(st, {10, 3, 0, 5}));
  // All 10 * 9 / 2 = 45 pairs become arcs. A probability above 1 is treated as certainty and noted
  // in the report, rather than refused.
  EXPECT_EQ(AllLines(*st.CurrentNetwork).size(), 45u);
  const auto& report = st.report.Lines();
  EXPECT_TRUE(std::any_of(report.begin(), report.end(), [](const std::string& l) {
    return l.find("every candidate pair is a line") != std::string::npos;
  }));
  // Bipartite undirected, n = 4, s = 1, d = 2: q = 2 * 2 / 3 > 1.
  ASSERT_TRUE(RandomBernoulliNetwork(st, {4, 4, 1, 2}));
  // One vertex faces three, so there are 1 * 3 = 3 candidate pairs and each of them becomes an
  // edge.
  EXPECT_EQ(AllLines(*st.CurrentNetwork).size(), 3u);
  // Degree 0 (a replayed line): no lines, no logarithm of 0.
  ASSERT_TRUE(RandomBernoulliNetwork(st, {50, 2, 0, 0}));
  EXPECT_TRUE(AllLines(*st.CurrentNetwork).empty());
  EXPECT_EQ(LastCommand(), "N 3 ERDREN  [50, 0.000, 2, 0] (50)");
}

TEST_F(RandomNetworks, SmallWorldKeepsTheLatticeOrReplacesLines) {
  const int n = 100, k = 3;
  // A tiny probability leaves the ring lattice of n k edges.
  ASSERT_TRUE(RandomSmallWorldNetwork(st, {n, k, 0.00001}));
  // Both sets hold the smaller end first, so an edge stored as 100-2 on one side and 2-100 on the
  // other still matches.
  std::set<std::pair<int, int>> lattice, got;
  for (int v = 1; v <= n; ++v)
    for (int j = 1; j <= k; ++j) {
      // Counts k steps on round the ring with numbers from 1: for v = 99 and j = 3 it gives (98 +
      // 3) % 100 + 1 = 2.
      const int w = (v - 1 + j) % n + 1;
      lattice.insert({std::min(v, w), std::max(v, w)});
    }
  for (const Line& l : AllLines(*st.CurrentNetwork)) {
    EXPECT_TRUE(l.edge);
    got.insert({std::min(l.tail, l.head), std::max(l.tail, l.head)});
  }
  EXPECT_EQ(got, lattice);
  // Half replaced: still n k distinct edges, many outside the lattice.
  ASSERT_TRUE(RandomSmallWorldNetwork(st, {n, k, 0.5}));
  EXPECT_FALSE(HasLoopOrRepeat(*st.CurrentNetwork));
  int outside = 0;
  for (const Line& l : AllLines(*st.CurrentNetwork))
    outside += !lattice.count({std::min(l.tail, l.head), std::max(l.tail, l.head)});
  EXPECT_EQ(AllLines(*st.CurrentNetwork).size(), static_cast<std::size_t>(n * k));
  // Of the 300 lines about 150 are replaced, with a deviation near 9, and a few may land on
  // lattice places that were given up. The limits 100 and 200 are wide enough for that.
  EXPECT_GT(outside, 100);
  EXPECT_LT(outside, 200);
  // Every pair asked for: the left-out lattice lines come back, the graph is complete.
  ASSERT_TRUE(RandomSmallWorldNetwork(st, {9, 4, 0.5}));
  // The 9 * 4 = 36 lines asked for equal the 9 * 8 / 2 pairs of the complete graph, so no free
  // pair is left over when the replacing ends.
  EXPECT_EQ(AllLines(*st.CurrentNetwork).size(), 36u);
  EXPECT_FALSE(HasLoopOrRepeat(*st.CurrentNetwork));
  ASSERT_TRUE(RandomSmallWorldNetwork(st, {100, 2, 0.1}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "4. Small World random network [100,2,0.100] (100)");
  EXPECT_EQ(LastCommand(), "N 4 SMALLWORLD [100, 2, 0.100] (100)");
  // Too many neighbours for the vertices.
  p.messages.clear();
  // With k neighbours on each side a vertex needs 2k others. For 10 vertices k = 5 would need 10
  // where there are 9, so 4 is the limit, while 9 vertices with k = 4 just fit above.
  EXPECT_FALSE(RandomSmallWorldNetwork(st, {10, 5, 0.5}));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Number of linked neighbors must be between 1 and 4 for 10 vertices!"});
  EXPECT_EQ(st.Networks.size(), 4u);
}

TEST(PairIndex, DecodesTheTriangle) {
  // These indexes start at 0, unlike the pair numbers of DecodeBernoulliPair. The row of a starts
  // at (a - 1)(a - 2) / 2, so index 3 is (4,1) and index 5, the last of that row, is (4,3). The
  // index for a million vertices does not fit in 32 bits.
  const std::pair<std::uint64_t, std::pair<int, int>> cases[] = {
      {0, {2, 1}}, {1, {3, 1}}, {2, {3, 2}}, {3, {4, 1}}, {5, {4, 3}},
      // The last pair of a million vertices.
      {999999ull * 1000000ull / 2 - 1, {1000000, 999999}},
  };
  for (const auto& [t, ab] : cases) {
    int a = 0, b = 0;
    PairOfIndex(t, a, b);
    EXPECT_EQ(std::make_pair(a, b), ab) << t;
  }
}

TEST_F(RandomNetworks, ScaleFreeStopsAtItsLimits) {
  st.random.Seed(5);
  ScaleFreeParams sf;
  sf.type = 1;
  sf.maxVertices = 100;
  sf.degree = 4;
  sf.initial = 10;
  sf.initialProbability = 0.2;
  sf.alpha = 0.3;
  sf.beta = 0.3;
  ASSERT_TRUE(RandomScaleFreeNetwork(st, sf));
  EXPECT_EQ(st.CurrentNetwork->dimen, 100);
  EXPECT_EQ(st.CurrentNetwork->vsebina, "1. Directed Scale free random network (100)");
  // The line limit was not set, and the command shows it as 999999999.
  EXPECT_EQ(LastCommand(),
            "N 1 SCALEF  [1 1 100 999999999 10 4.00000 0.20000 0.30000 0.30000] (100)");
  for (const Line& l : AllLines(*st.CurrentNetwork)) EXPECT_NE(l.tail, l.head);

  sf.type = 2;
  // The same struct is used again, so the degree and the initial graph carry over from the
  // directed run, and only the stopping rule, the type and beta change. Now the lines end the
  // growth and the number of vertices is left open.
  sf.maxVertices = kUnlimited;
  sf.maxLines = 1000;
  sf.beta = sf.alpha;
  ASSERT_TRUE(RandomScaleFreeNetwork(st, sf));
  const auto lines = AllLines(*st.CurrentNetwork);
  EXPECT_EQ(lines.size(), 1000u);
  for (const Line& l : lines) {
    EXPECT_TRUE(l.edge);
    EXPECT_NE(l.tail, l.head);
  }
  // The number of vertices depends on the draws when the limit is on lines, so the expected title
  // takes it from the network.
  EXPECT_EQ(st.CurrentNetwork->vsebina,
            "2. Undirected Scale free random network (" + std::to_string(st.CurrentNetwork->dimen) + ")");
  EXPECT_FALSE(p.busy);
}

TEST_F(RandomNetworks, ScaleFreeAddingToTheNewestVertex) {
  st.random.Seed(11);
  ScaleFreeParams sf;
  sf.type = 1;
  sf.adding = 2;
  sf.maxLines = 500;
  sf.degree = 2;
  sf.initial = 1;  // no initial line: every line is a growth line
  sf.initialProbability = 0.5;
  sf.alpha = 0.5;
  sf.beta = 0.2;
  ASSERT_TRUE(RandomScaleFreeNetwork(st, sf));
  // Holds the largest tail seen so far. As lines come in the order they were made, no line may
  // leave a vertex older than that.
  int newest = 1;
  for (const Line& l : AllLines(*st.CurrentNetwork)) {
    EXPECT_GE(l.tail, newest);
    EXPECT_LT(l.head, l.tail);
    newest = std::max(newest, l.tail);
  }
  // The last vertex added must have a line of its own; a vertex added after the last line would
  // make dimen larger than newest.
  EXPECT_EQ(newest, st.CurrentNetwork->dimen);
}

TEST_F(RandomNetworks, ScaleFreeAcyclicOrientsEveryLine) {
  // alpha > 0: smaller to larger; beta > 0 alone: larger to smaller; neither:
  // smaller to larger as well, so the network stays acyclic.
  const std::pair<double, double> cases[] = {{0.4, 0}, {0, 0.4}, {0, 0}, {1, 0}};
  for (const auto& [alpha, beta] : cases) {
    SCOPED_TRACE(std::to_string(alpha) + " " + std::to_string(beta));
    ScaleFreeParams sf;
    sf.type = 3;
    sf.maxVertices = 300;
    sf.degree = 3;
    sf.initial = 20;
    sf.initialProbability = 0.2;
    sf.alpha = alpha;
    sf.beta = beta;
    ASSERT_TRUE(RandomScaleFreeNetwork(st, sf));
    // Only a zero alpha together with a positive beta turns the arcs downwards. The pair 0, 0
    // counts as upwards, so each network has a single direction, and this is what keeps it
    // acyclic.
    const bool down = alpha == 0 && beta > 0;
    for (const Line& l : AllLines(*st.CurrentNetwork)) {
      EXPECT_FALSE(l.edge);
      EXPECT_EQ(l.tail > l.head, down);
    }
  }
}

TEST_F(RandomNetworks, ScaleFreeGivesUpAfterAHundredAttempts) {
  // The initial graph alone overflows a store of 5 lines every time.
  ScaleFreeParams sf;
  // Twenty vertices have 190 unordered pairs, so at probability 0.99 the initial graph wants at
  // least about 188 lines where the store takes 5. No attempt can succeed in practice.
  sf.maxVertices = 20;
  sf.maxLines = 5;
  sf.degree = 2;
  sf.initial = 20;
  sf.initialProbability = 0.99;
  EXPECT_FALSE(RandomScaleFreeNetwork(st, sf));
  // The failed attempts themselves stay silent; the user gets one message at the end.
  EXPECT_EQ(Messages(), std::vector<std::string>{"Generation not successful!"});
  EXPECT_TRUE(st.Networks.empty());
  EXPECT_FALSE(p.busy);
  // Refused parameters (a replayed line can carry any).
  sf.maxVertices = kUnlimited;
  sf.maxLines = kUnlimited;
  p.messages.clear();
  EXPECT_FALSE(RandomScaleFreeNetwork(st, sf));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Constraint must be set to number of vertices or/and number of lines!"});
}

// ---- From partitions ----

std::vector<int> InDegrees(const net1& g) {
  std::vector<int> in(static_cast<std::size_t>(g.dimen) + 1, 0);
  for (const Line& l : AllLines(g)) ++in[static_cast<std::size_t>(l.head)];
  return in;
}

TEST_F(RandomNetworks, GivenDegreesAreMetExactly) {
  // In the simple runs the two vertices with 5 must be linked to all five others, which leaves no
  // room for a loop or a repeat.
  const std::vector<std::int32_t> classes = {3, 0, 5, 1, 2, 5};  // 5 = n - 1
  clu1* c = Partition(classes);
  for (const bool output : {true, false})
    for (const bool simple : {true, false}) {
      SCOPED_TRACE(std::string(output ? "output" : "input") + (simple ? " simple" : ""));
      // The generator reads its degrees from the current partition, so it is selected again before
      // each of the four runs.
      st.CurrentPartition = c;
      ASSERT_TRUE(RandomGivenDegreeNetwork(st, output, simple));
      const net1& g = *st.CurrentNetwork;
      const auto degrees = output ? OutDegrees(g) : InDegrees(g);
      // Element 0 of the counted degrees is no vertex and is left out, because classes starts
      // directly with vertex 1.
      EXPECT_EQ(std::vector<int>(degrees.begin() + 1, degrees.end()), std::vector<int>(classes.begin(), classes.end()));
      for (const Line& l : AllLines(g)) EXPECT_NE(l.tail, l.head);
      if (simple) { EXPECT_FALSE(HasLoopOrRepeat(g)); }
    }
  EXPECT_EQ(st.CurrentNetwork->vsebina, "4. Random network - Input degrees defined by C1 (6)");
  EXPECT_EQ(LastCommand(), "N 4 RNDNP 1 0 FALSE (6)");
  // The loops begin with output and simple both true, so network 1 has the simple output title,
  // and network 4, the last, has the plain input title checked above.
  EXPECT_EQ(st.Networks[0]->vsebina, "1. Simple Random network - Output degrees defined by C1 (6)");

  // Undirected: every degree as its class (a loop counts twice).
  Partition({3, 1, 2, 2, 0, 4});
  // The degrees add up to 12, so each run pairs 12 ends into 6 edges. Twenty runs are made because
  // loops and repeated edges turn up only in some of them.
  for (int run = 0; run < 20; ++run) {
    ASSERT_TRUE(RandomGivenDegreeUndirectedNetwork(st));
    std::vector<int> degree(7, 0);
    for (const Line& l : AllLines(*st.CurrentNetwork)) {
      EXPECT_TRUE(l.edge);
      ++degree[l.tail];
      ++degree[l.head];
    }
    // A loop has the same vertex as tail and head and so adds 2, which keeps the count equal to
    // the class. Element 0 stays 0.
    EXPECT_EQ(degree, (std::vector<int>{0, 3, 1, 2, 2, 0, 4}));
  }
  EXPECT_EQ(st.CurrentNetwork->vsebina, "24. Undirected random network with degrees defined by C2 (6)");
  EXPECT_EQ(LastCommand(), "N 24 RNDNPUN 2 (6)");
  // Degree 2 on a single vertex is a loop.
  Partition({2});
  ASSERT_TRUE(RandomGivenDegreeUndirectedNetwork(st));
  EXPECT_EQ(Lines(*st.CurrentNetwork), std::vector<std::string>{"1-1 1"});

  // Input and output degrees from two partitions.
  clu1* in = Partition({0, 2, 1, 3});
  clu1* out = Partition({2, 2, 2, 0});
  // Both partitions add up to 6, one head for each tail. They carry the numbers 4 and 5 because
  // the test made three partitions before them.
  ASSERT_TRUE(RandomGivenInOutDegreeNetwork(st, *in, *out));
  EXPECT_EQ(InDegrees(*st.CurrentNetwork), (std::vector<int>{0, 0, 2, 1, 3}));
  EXPECT_EQ(OutDegrees(*st.CurrentNetwork), (std::vector<int>{0, 2, 2, 2, 0}));
  EXPECT_EQ(st.CurrentNetwork->vsebina,
            "26. Directed random network with input degrees defined by C4 and output degrees by C5 (4)");
  EXPECT_EQ(LastCommand(), "N 26 RNDNPINOUT 4 5 (4)");
  // The order in which the two arguments are evaluated is unspecified, so either partition may get
  // the lower number; the check uses only the lines. One tail at vertex 1 and one head at vertex 2
  // leave 1->2 as the sole result.
  ASSERT_TRUE(RandomGivenInOutDegreeNetwork(st, *Partition({0, 1}), *Partition({1, 0})));
  EXPECT_EQ(Lines(*st.CurrentNetwork), std::vector<std::string>{"1->2 1"});
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RandomNetworks, StubPairingsAreUniform) {
  // Degrees 1, 1, 1, 1: the three pairings 12|34, 13|24, 14|23 equally often.
  Partition({1, 1, 1, 1});
  std::map<std::string, int> seen;
  for (int run = 0; run < 3000; ++run) {
    // Each run has its own fixed seed, from 1 to 3000, so the counts below come out the same
    // whenever the test runs.
    st.random.Seed(static_cast<std::uint64_t>(run) + 1);
    ASSERT_TRUE(RandomGivenDegreeUndirectedNetwork(st));
    // The partner of vertex 1 settles the whole pairing, since the two vertices that remain can
    // only go with each other.
    int partnerOf1 = 0;
    for (const Line& l : AllLines(*st.CurrentNetwork))
      if (l.tail == 1 || l.head == 1) partnerOf1 = l.tail == 1 ? l.head : l.tail;
    ++seen["1-" + std::to_string(partnerOf1)];
    // Drops the network of this run so that 3000 of them do not pile up, and clears the current
    // pointer, which would otherwise refer to a network that is gone.
    st.Networks.clear();
    st.CurrentNetwork = nullptr;
  }
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& [pairing, count] : seen) {
    EXPECT_GT(count, 850) << pairing;  // 1000 expected, sd about 26
    EXPECT_LT(count, 1150) << pairing;
  }
}

TEST_F(RandomNetworks, PartitionRefusals) {
  struct Case {
    std::vector<std::int32_t> classes;
    std::function<bool()> run;
    const char* message;
  };
  // In the first row 6 is more than the 2 other vertices. The sum 1 + 1 + 1 = 3 is odd and cannot
  // be split into pairs of ends. For two partitions the sums 2 and 1 differ in one row, and the
  // sizes 3 and 2 in the next.
  const Case cases[] = {
      {{1, 6, 0}, [&] { return RandomGivenDegreeNetwork(st, true, true); }, "Number in partition too large!"},
      // One vertex: every arc would be a loop, redrawn for ever.
      {{2}, [&] { return RandomGivenDegreeNetwork(st, true, false); },
       "A network on 1 vertex has no arcs other than loops!"},
      {{1, -1, 0}, [&] { return RandomGivenDegreeNetwork(st, true, false); },
       "Partition with negative numbers cannot represent degrees of vertices!"},
      {{1, 1, 1}, [&] { return RandomGivenDegreeUndirectedNetwork(st); },
       "Partition cannot represent degrees of vertices!"},
      {{3, -1}, [&] { return RandomGivenDegreeUndirectedNetwork(st); },
       "Partition with negative numbers cannot represent degrees of vertices!"},
      {{1, 1}, [&] { return RandomGivenInOutDegreeNetwork(st, *st.CurrentPartition, *st.Partitions[0]); },
       "Partitions cannot represent input and output degrees of vertices!"},
      {{1, 1, 0}, [&] { return RandomGivenInOutDegreeNetwork(st, *st.CurrentPartition, *st.Partitions[0]); },
       "Select two partitions of same dimensions first!"},
      {{2, -3}, [&] { return PartitionToTwoModeNetwork(st, false, nullptr); },
       "Partition with negative numbers cannot make a 2-mode network!"},
  };
  // Made before the loop so that it is st.Partitions[0], while the partition of each case becomes
  // the current one.
  Partition({1, 0});  // the partner of the two-partition cases
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Partition(c.classes);
    p.messages.clear();
    EXPECT_FALSE(c.run());
    EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(st.Networks.empty());
    EXPECT_FALSE(p.busy);
  }
  // A class number too large for memory ("All" makes max + 1 vertices).
  p.memory.totalPhys = 1ull << 30;
  p.memory.availPhys = 1ull << 20;
  Partition({2000000000, 1});
  EXPECT_FALSE(PartitionToTwoModeNetwork(st, false, nullptr));
  EXPECT_TRUE(st.Networks.empty());
}

TEST_F(RandomNetworks, PartitionToTwoModeNetworkByExistingOrAllClasses) {
  net1& g = Net(4);
  g.vd[2].id = "b";
  Partition({3, 0, 3, 0});
  // With false every number from 0 to the largest class gets a vertex: 4 vertices and the classes
  // 0 to 3 make 8. Class c sits at vertex 5 + c, so vertices 1 and 3 of class 3 are linked to 8.
  ASSERT_TRUE(PartitionToTwoModeNetwork(st, false, &g));
  const net1& all = *st.CurrentNetwork;
  EXPECT_EQ(all.dimen, 8);
  EXPECT_EQ(all.dimen2, 4);
  EXPECT_EQ(all.vd[2].id, "b");
  EXPECT_EQ(all.vd[5].id, "c0");
  EXPECT_EQ(all.vd[8].id, "c3");
  EXPECT_EQ(Lines(all), (std::vector<std::string>{"1->8 1", "2->5 1", "3->8 1", "4->5 1"}));
  EXPECT_EQ(all.vsebina, "2. 2-Mode network [All Clusters] obtained from C1 (8)");
  EXPECT_EQ(LastCommand(), "N 2 PART2MODENET 1 1 0 (8)");

  // With true only the classes that occur, 0 and 3, get a vertex, and class 3 moves up to vertex
  // 6. No network is passed, so the labels fall back to v1, v2 and so on, although class vertices
  // keep their own numbers in the label.
  ASSERT_TRUE(PartitionToTwoModeNetwork(st, true, nullptr));
  const net1& existing = *st.CurrentNetwork;
  EXPECT_EQ(existing.dimen, 6);
  EXPECT_EQ(existing.vd[2].id, "v2");
  EXPECT_EQ(existing.vd[5].id, "c0");
  EXPECT_EQ(existing.vd[6].id, "c3");
  EXPECT_EQ(Lines(existing), (std::vector<std::string>{"1->6 1", "2->5 1", "3->6 1", "4->5 1"}));
  EXPECT_EQ(existing.vsebina, "3. 2-Mode network [Existed Clusters only] obtained from C1 (6)");
  EXPECT_EQ(LastCommand(), "N 3 PART2MODE 1 1 (6)");
}

// ---- Extended model ----

std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> out;
  std::istringstream in(test::ReadFile(path));
  std::string line;
  while (std::getline(in, line)) {
    // getline leaves a carriage return at the end of the line; it is removed so that the expected
    // strings need not care how the file ends its lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

TEST_F(RandomNetworks, ExtendedModelOnlyAddingVerticesWritesItsEvents) {
  st.Net_Dir = dir.string();
  // Both probabilities are 0, so every step adds a vertex. From 3 start vertices to 20 that makes
  // 17 steps, each with a time line, a vertex line and two arc lines, after 5 lines for the start.
  ASSERT_TRUE(RandomExtendedModelNetwork(st, {20, 3, 2, 0, 0, false}));
  const auto events = FileLines(Path("random.tim"));
  ASSERT_EQ(events.size(), 5u + 17 * 4);
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 5),
            (std::vector<std::string>{"*Vertices 20", "TI 1", "AV 1 v1", "AV 2 v2", "AV 3 v3"}));
  std::vector<std::string> arcs;
  for (int step = 0; step < 17; ++step) {
    const int v = 4 + step;
    // Each step takes four lines after the five at the start: step 0, which adds vertex 4 at time
    // 2, begins at index 5, step 1 at index 9.
    const std::size_t at = 5 + 4 * static_cast<std::size_t>(step);
    EXPECT_EQ(events[at], "TI " + std::to_string(step + 2));
    EXPECT_EQ(events[at + 1], "AV " + std::to_string(v) + " v" + std::to_string(v));
    for (std::size_t k = at + 2; k < at + 4; ++k) {
      std::istringstream in(events[k]);
      std::string tag;
      int from = 0, to = 0;
      in >> tag >> from >> to;
      EXPECT_EQ(tag, "AA");
      EXPECT_EQ(from, v);
      EXPECT_LT(to, v);
      arcs.push_back(std::to_string(from) + "->" + std::to_string(to) + " 1");
    }
  }
  // The arcs were collected in the order of the events, so the network must hold them in that
  // order too.
  EXPECT_EQ(Lines(*st.CurrentNetwork), arcs);
  EXPECT_EQ(st.CurrentNetwork->vsebina, "1. Extended Random Network [3, 2, 0.000, 0.000] (20)");
  EXPECT_EQ(LastCommand(), "N 1 EXTRND  [3,2,0.000,0.000] (20)");

  // m0 = n: no step runs.
  ASSERT_TRUE(RandomExtendedModelNetwork(st, {3, 3, 1, 0.5, 0.2, true}));
  // The start already has all n vertices, so the file ends after them and the network has no
  // lines, although both probabilities are positive.
  EXPECT_EQ(FileLines(Path("random.tim")),
            (std::vector<std::string>{"*Vertices 3", "TI 1", "AV 1 v1", "AV 2 v2", "AV 3 v3"}));
  EXPECT_TRUE(Lines(*st.CurrentNetwork).empty());
  EXPECT_EQ(LastCommand(), "N 2 EXTRNDS  [3,1,0.500,0.200] (3)");
}

TEST_F(RandomNetworks, ExtendedModelEventsReplayToTheNetwork) {
  st.Net_Dir = dir.string();
  for (const bool simple : {false, true}) {
    SCOPED_TRACE(simple ? "simple" : "multiple");
    ASSERT_TRUE(RandomExtendedModelNetwork(st, {300, 4, 3, 0.3, 0.3, simple}));
    // A multiset is used because the run that is not simple may hold the same arc several times,
    // and each copy has to be tracked.
    std::multiset<std::pair<int, int>> state;
    int rewired = 0;
    for (const std::string& e : FileLines(Path("random.tim"))) {
      std::istringstream in(e);
      std::string tag;
      // On vertex events the label cannot be read as a number, which leaves b at 0; this does no
      // harm, since only the two arc tags use a and b.
      int a = 0, b = 0;
      in >> tag >> a >> b;
      if (tag == "AA") state.insert({a, b});
      if (tag == "DA") {
        ++rewired;
        ASSERT_EQ(state.count({a, b}) > 0, true) << e;
        // Erasing through find removes a single copy. Erasing by value would remove all parallel
        // arcs between the two vertices.
        state.erase(state.find({a, b}));
      }
    }
    // Makes sure that rewiring really took place; otherwise the replay would have tested only
    // additions.
    EXPECT_GT(rewired, 0);
    std::multiset<std::pair<int, int>> network;
    for (const Line& l : AllLines(*st.CurrentNetwork)) network.insert({l.tail, l.head});
    // Compared without order: the replay puts a rewired arc in as a new one, while the network may
    // keep it in the place of the old line.
    EXPECT_EQ(network, state);
    if (simple) { EXPECT_FALSE(HasLoopOrRepeat(*st.CurrentNetwork)); }
    EXPECT_EQ(st.CurrentNetwork->vsebina.find("ERROR"), std::string::npos);
  }
}

TEST_F(RandomNetworks, ExtendedModelGivesUpWhenNoPairIsLeft) {
  // Four start vertices hold at most 12 simple arcs; adding steps of 4 lines
  // soon find none.
  st.Net_Dir = dir.string();
  // Giving up still returns true and keeps the network made so far; only the title says ERROR.
  // Three adding steps of 4 arcs already fill the 12 places, and at probability 0.95 a vertex step
  // seldom comes in time to make room.
  ASSERT_TRUE(RandomExtendedModelNetwork(st, {6, 4, 4, 0.95, 0, true}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "1. ERROR: Simple Extended Random Network [4, 4, 0.950, 0.000] (6)");
  EXPECT_FALSE(HasLoopOrRepeat(*st.CurrentNetwork));
  EXPECT_FALSE(p.busy);
  // Probabilities that leave no vertex step would never end.
  EXPECT_FALSE(RandomExtendedModelNetwork(st, {10, 3, 2, 0.5, 0.5, false}));
  // Here the sum is exactly 1. The refusal comes before anything is made, so the single network is
  // the one from above.
  EXPECT_EQ(Messages().back(), "Probabilities to add and to rewire lines must leave room for adding vertices (p + q < 1)!");
  EXPECT_EQ(st.Networks.size(), 1u);
}

// The vertex step: the candidates are the vertices before the new one whose
// degree reaches a threshold drawn up to the largest degree, each tried once
// in a pass, and their degrees rise only after the pass. The targets of the
// arcs of one step's vertex are counted over many seeds.
TEST_F(RandomNetworks, ExtendedModelVertexStepTriesEachCandidateOnce) {
  st.Net_Dir = dir.string();
  struct Case {
    ExtendedModelParams params;
    std::size_t step;                // the vertex step counted, from 0
    std::vector<double> share;       // expected share of the targets 1, 2, ...
    bool distinct;                   // no target twice in the step
  };
  const Case cases[] = {
      // Three vertices of degree 0: two different ones of them, each as
      // likely.
      {{4, 3, 2, 0, 0, false}, 0, {1 / 3.0, 1 / 3.0, 1 / 3.0}, true},
      {{4, 3, 2, 0, 0, true}, 0, {1 / 3.0, 1 / 3.0, 1 / 3.0}, true},
      // Vertex 3 linked to 1 or 2; vertex 4 then picks among all three with
      // threshold 0, among the two of degree 1 with threshold 1: the vertex
      // left out at first gets 1/2 * 1/3 of the arcs, vertex 3 5/12.
      {{4, 2, 1, 0, 0, false}, 1, {}, true},
  };
  const int runs = 120;
  for (const Case& c : cases) {
    SCOPED_TRACE("m0 " + std::to_string(c.params.minitial) + ", m " + std::to_string(c.params.m) +
                 (c.params.simple ? ", simple" : ""));
    std::map<int, int> targets;  // by role in the last case, by vertex otherwise
    int arcs = 0;
    for (int run = 0; run < runs; ++run) {
      p.seed = 1000 + static_cast<std::uint64_t>(run);
      ASSERT_TRUE(RandomExtendedModelNetwork(st, c.params));
      // The "AA" lines of each step, after its "AV" line.
      std::vector<std::vector<std::pair<int, int>>> steps;
      for (const std::string& e : FileLines(Path("random.tim"))) {
        std::istringstream in(e);
        std::string tag;
        int a = 0, b = 0;
        in >> tag >> a >> b;
        if (tag == "AV" && a > c.params.minitial) steps.emplace_back();
        if (tag == "AA") steps.back().push_back({a, b});
      }
      ASSERT_GT(steps.size(), c.step);
      std::set<int> seen;
      for (const auto& [from, to] : steps[c.step]) {
        // The vertex of a step is known from its index: in the last case m0 is 2 and the step is
        // 1, so the arcs must leave vertex 4.
        EXPECT_EQ(from, c.params.minitial + 1 + static_cast<int>(c.step));
        EXPECT_LT(to, from);
        if (c.distinct) { EXPECT_TRUE(seen.insert(to).second) << "vertex " << to << " twice, seed " << p.seed; }
        ++arcs;
        if (c.share.empty()) {
          // 0: the end of the first step's arc, 1: vertex 3, 2: the other.
          const int first = steps[0][0].second;
          ++targets[to == first ? 0 : to == 3 ? 1 : 2];
        } else {
          ++targets[to - 1];
        }
      }
    }
    // The end of the first step's arc and vertex 3 both have degree 1. Each gets 1/2 * 1/3 + 1/2 *
    // 1/2 = 5/12, the third vertex 1/2 * 1/3 = 1/6, and together that makes 1.
    const std::vector<double> share = c.share.empty() ? std::vector<double>{5 / 12.0, 5 / 12.0, 1 / 6.0} : c.share;
    for (std::size_t k = 0; k < share.size(); ++k) {
      // The first two cases count 2 * 120 = 240 arcs, so 80 are expected for each target and the
      // allowance is about 29. The last counts 120 arcs and expects 50, 50 and 20.
      const double expected = share[k] * arcs;
      // Within four standard deviations of a binomial count.
      EXPECT_NEAR(targets[static_cast<int>(k)], expected, 4 * std::sqrt(expected * (1 - share[k]))) << k;
    }
  }
}

// The extended model written out plainly from its rules, with the same
// generator and the same draws in the same order: the degree order is an
// array repaired by walks over it, the candidates a full array permuted as
// they are handed out, the arc to rewire found by a walk over the order
// adding up degrees and a walk along the vertex's ring in a network of the
// store, where the rewired line is moved between the rings by hand.
class PlainExtendedModel {
 public:
  // Takes the same seed as the program's run. All vertices enter the order at once, in number
  // order and with degree 0, although only the first minitial are present at the start.
  PlainExtendedModel(const ExtendedModelParams& p, std::uint64_t seed)
      : p_(p), net_(MakeNetwork(p.n, 0, false, nullptr)), deg_(static_cast<std::size_t>(p.n) + 1, 0) {
    r_.Seed(seed);
    for (int v = 1; v <= p.n; ++v) order_.push_back(v);
  }

  void Run() {
    events.push_back("*Vertices " + std::to_string(p_.n));
    events.push_back("TI 1");
    for (int v = 1; v <= p_.minitial; ++v) events.push_back("AV " + std::to_string(v) + " v" + std::to_string(v));
    present_ = p_.minitial;
    for (int clock = 2; present_ < p_.n && ok; ++clock) {
      // Each step starts with one uniform draw that picks its kind. The number and sequence of
      // draws are part of what is compared, so an additional draw anywhere would shift everything
      // after it.
      const double x = r_.Uniform();
      events.push_back("TI " + std::to_string(clock));
      // The tests run in this order: below p lines are added, below p + q an arc is rewired, and
      // otherwise a vertex is added. If the first vertex of the order has degree 0 no arc exists,
      // and a rewiring step turns into a vertex step.
      if (x < p_.addProbability) AddLinesStep();
      else if (x < p_.addProbability + p_.rewireProbability && deg_[order_[0]] > 0) RewireStep();
      else AddVertexStep();
    }
  }

  std::vector<std::string> events;
  bool ok = true;
  int largestDegree = 0;     // over the whole run
  int rewiredBeyondFirst = 0;  // rewirings whose h was not the first of the order
  const net1& Network() const { return *net_; }

 private:
  static constexpr int kFruitless = 100000;

  // The vertex at `at` gains a degree and swaps places with the first
  // vertex of its old degree; its new position.
  int Raise(int at) {
    // The order runs from the largest degree down, and the swap keeps it so without a sort. With
    // degrees 3, 2, 2, 1, raising the vertex at position 2 swaps it to position 1 and gives 3, 3,
    // 2, 1.
    const int g = deg_[order_[at]];
    int to = 0;
    while (deg_[order_[to]] > g) ++to;
    std::swap(order_[at], order_[to]);
    largestDegree = std::max(largestDegree, ++deg_[order_[to]]);
    return to;
  }
  // v loses a degree and swaps places with the last vertex of its old degree.
  void Lower(int v) {
    // The mirror of Raise: with degrees 3, 2, 2, 1, lowering the vertex at position 1 swaps it to
    // position 2 and gives 3, 2, 1, 1. The search starts at the last present vertex, as those
    // beyond have not joined yet.
    const int at = PositionOf(v), g = deg_[v];
    int to = present_ - 1;
    while (deg_[order_[to]] < g) --to;
    std::swap(order_[at], order_[to]);
    --deg_[v];
  }
  int PositionOf(int v) const {
    return static_cast<int>(std::find(order_.begin(), order_.end(), v) - order_.begin());
  }

  // The vertices at the first positions (below `within`) whose degree
  // reaches a threshold drawn up to the largest degree, in a random order.
  struct Candidates {
    Candidates(PlainExtendedModel& m, int within) : m(m) {
      // The threshold runs from 0 to the largest degree, both included. A threshold of 0 admits
      // every vertex within the limit, the largest admits only vertices of top degree.
      const int b = m.r_.Below(m.deg_[m.order_[0]] + 1);
      // The order falls by degree, so the first vertex below the threshold ends the search; none
      // further on could reach it.
      while (static_cast<int>(positions.size()) < within && m.deg_[m.order_[positions.size()]] >= b)
        positions.push_back(static_cast<int>(positions.size()));
    }
    int Next() {
      // 0 stands for no candidate left, which is possible because vertex numbers start at 1. No
      // number is drawn in that case.
      if (taken == positions.size()) return 0;
      // Draws one of the positions not handed out yet and swaps it to the front part, so no
      // candidate comes twice. position remembers where the vertex stands in the order, which
      // holds only until the next Raise or Lower.
      const std::size_t j = taken + RandomBelow64(m.r_, positions.size() - taken);
      std::swap(positions[taken], positions[j]);
      position = positions[taken++];
      return m.order_[position];
    }
    PlainExtendedModel& m;
    std::vector<int> positions;
    std::size_t taken = 0;
    int position = 0;
  };

  bool Admissible(int from, int to) const {
    // Loops are refused in either mode, repeated arcs only in a simple network. An arc in the
    // opposite direction is allowed.
    return from != to && (!p_.simple || arcs_.count({from, to}) == 0);
  }
  void AddArc(int from, int to) {
    // The network, the multiset of arcs and the event list change together here. Degrees do not:
    // the callers raise them later, since the moment of raising is part of the rules.
    AddLine(*net_, from, to, 1, 1, 1.0, false, {}, 0);
    arcs_.insert({from, to});
    events.push_back("AA " + std::to_string(from) + " " + std::to_string(to));
  }
  bool Fruitless(int& fruitless) {
    // Counts refusals within one step. The first 100000 are accepted; the next one clears ok, and
    // that ends the step and then the loop in Run.
    if (++fruitless <= kFruitless) return false;
    ok = false;
    return true;
  }

  void AddVertexStep() {
    ++vertexSteps_;
    const int v = ++present_;
    events.push_back("AV " + std::to_string(v) + " v" + std::to_string(v));
    int added = 0, fruitless = 0;
    while (added < p_.m) {
      // The limit v - 1 keeps the new vertex out: it still has degree 0 and stands at position v -
      // 1, behind all the older ones. When a pass ends with too few arcs, a new threshold is
      // drawn.
      Candidates c(*this, v - 1);
      std::vector<int> chosen;
      // The step expression runs once more after the last arc has been added, so Next makes one
      // further draw if candidates are left. That draw belongs to the sequence and must stay.
      for (int t = c.Next(); t != 0 && added < p_.m; t = c.Next()) {
        if (!Admissible(v, t)) {
          if (Fruitless(fruitless)) return;
          continue;
        }
        AddArc(v, t);
        chosen.push_back(t);
        ++added;
      }
      // Raised only after the pass, because a swap in the order would make the positions held by
      // the candidates point to other vertices.
      for (const int t : chosen) Raise(PositionOf(t));
    }
    // The new vertex has m arcs and rises m times, each time from the position where the previous
    // rise left it.
    for (int at = v - 1, k = 0; k < p_.m; ++k) at = Raise(at);
  }

  void AddLinesStep() {
    ++additions_;
    int fruitless = 0;
    for (int added = 0; added < p_.m;) {
      // The first end is drawn evenly by position among the present vertices, the second through
      // the degree threshold. If no second end is admissible, both are drawn again.
      const int sAt = r_.Below(present_);
      const int s = order_[sAt];
      Candidates c(*this, present_);
      int t = c.Next();
      while (t != 0 && !Admissible(s, t)) {
        if (Fruitless(fruitless)) return;
        t = c.Next();
      }
      if (t == 0) {
        if (Fruitless(fruitless)) return;
        continue;
      }
      AddArc(s, t);
      const int sNow = Raise(sAt);
      // Raising s can move t. If t stood at the position s went to, the swap put t where s was.
      // With degrees 2, 1, 1, s at position 2 and t at 1, s goes to 1 and t is now at 2.
      Raise(c.position == sNow ? sAt : c.position);
      ++added;
    }
  }

  void RewireStep() {
    int fruitless = 0;
    // Each completed adding or vertex step has made m arcs, and rewiring leaves their number
    // unchanged, so this is the number of arcs in the network.
    const std::uint64_t made = static_cast<std::uint64_t>(additions_ + vertexSteps_) * p_.m;
    for (int done = 0; done < p_.m;) {
      // f counts from 1 along the degrees added up in order. With degrees 3, 2, 1 and f = 4, the
      // first vertex covers 1 to 3, so h is the second one and f - sum = 1 picks the first line of
      // its ring.
      const auto f = static_cast<std::int64_t>(RandomBelow64(r_, made)) + 1;
      std::int64_t sum = 0;
      int at = 0;
      while (at < present_ && sum + deg_[order_[at]] < f) sum += deg_[order_[at++]];
      if (at == present_) return;
      const int h = order_[at];
      if (at > 0) ++rewiredBeyondFirst;
      // The (f - sum)-th line of h's ring from its first line, found only
      // once a candidate other than h asks for it (the draws do not depend
      // on it before).
      linesp x = NilLine;
      int u = 0, tail = 0, head = 0;
      auto line = [&] {
        if (x != NilLine) return;
        const linesp start = net_->vl[h];
        x = FirstLineAtVertex(*net_, start, h, ModeAll);
        for (std::int64_t k = 1; k < f - sum; ++k) x = NextLineAtVertex(*net_, start, x, h, ModeAll);
        LineTailHead(net_->L(x), tail, head);
        u = OtherEnd(net_->L(x), h);
      };
      Candidates c(*this, present_);
      int b = c.Next();
      // The parts are tested from left to right: b == h is settled without looking for the line,
      // line() then fills tail, head and u, and only after that are b == u and the new arc tested.
      // The end u keeps its role, so b takes the side that h had.
      while (b != 0 && (b == h || (line(), b == u) || !(tail == h ? Admissible(b, u) : Admissible(u, b)))) {
        if (Fruitless(fruitless)) return;
        b = c.Next();
      }
      if (b == 0) {
        if (Fruitless(fruitless)) return;
        continue;
      }
      // Written with the old ends before the line is moved, and directly followed by the new arc,
      // so that a removal and its replacement are neighbours in the file.
      events.push_back("DA " + std::to_string(tail) + " " + std::to_string(head));
      arcs_.erase(arcs_.find({tail, head}));
      MoveLineEnd(x, h, b);
      const int from = tail == h ? b : tail, to = head == h ? b : head;
      arcs_.insert({from, to});
      events.push_back("AA " + std::to_string(from) + " " + std::to_string(to));
      // The candidate is raised first, while its stored position still holds. Lower looks h up by
      // its number, so the swap before it does no harm.
      Raise(c.position);
      Lower(h);
      ++done;
    }
  }

  void SetSuccessor(linesp y, int v, linesp next) {
    // A line record has one link for each of its ends, so the link to change depends on which end
    // v is. With no loops in the network the choice is unambiguous.
    lines& r = net_->L(y);
    (r.i() == v ? r.nexti : r.nextj) = next;
  }
  // Line x's end at h goes to b: the line leaves h's ring, joins b's ring
  // as its newest line (as AddLine puts a line) and keeps its place in the
  // ring of its other end; its ends are stored again, smaller first.
  void MoveLineEnd(linesp x, int h, int b) {
    net1& g = *net_;
    lines& r = g.L(x);
    int tail, head;
    LineTailHead(r, tail, head);
    const int u = OtherEnd(r, h);
    // Both links are read before the record is filled again, since filling may put the ends the
    // other way round and the links would then belong to the wrong vertices.
    const linesp afterAtH = Successor(g, x, h), afterAtU = Successor(g, x, u);
    // The ring has links in one direction only, so the line before x is found by going all the way
    // round. If x is alone, the walk ends where it began and h is left with an empty ring.
    linesp before = x;
    while (Successor(g, before, h) != x) before = Successor(g, before, h);
    if (before == x) {
      g.vl[h] = NilLine;
    } else {
      SetSuccessor(before, h, afterAtH);
      // vl names the newest line of a vertex, and its successor is the first. When the newest line
      // leaves, the one before it takes that part.
      if (g.vl[h] == x) g.vl[h] = before;
    }
    // k, nnum and the value stay with the line. Only now is it known which link belongs to u and
    // which to b, so both are set after this call.
    FillLineRecord(r, tail == h ? b : tail, head == h ? b : head, r.k, r.nnum, r.val, false);
    SetSuccessor(x, u, afterAtU);
    const linesp newest = g.vl[b];
    // In an empty ring the line follows itself. Otherwise it goes between the newest line and the
    // first one, and becomes the newest.
    SetSuccessor(x, b, newest == NilLine ? x : Successor(g, newest, b));
    if (newest != NilLine) SetSuccessor(newest, b, x);
    g.vl[b] = x;
  }

  const ExtendedModelParams p_;
  Random r_;
  std::unique_ptr<net1> net_;
  std::vector<int> deg_;
  // Falls by degree at all times, with vertices not yet present behind the present ones. Raise and
  // Lower are the only places that change it after the constructor.
  std::vector<int> order_;  // from position 0
  // The present vertices are exactly 1 to present_ and fill the first present_ positions of the
  // order.
  int present_ = 0;
  std::int64_t additions_ = 0, vertexSteps_ = 0;
  std::multiset<std::pair<int, int>> arcs_;
};

// Every event, every line and the order of every ring as the rules give
// them, the rewirings above all: the arc at the place that f gives in the
// ring of the vertex where the running sum of degrees reaches f, moved to
// the first admissible candidate.
TEST_F(RandomNetworks, ExtendedModelFollowsItsRulesDrawForDraw) {
  st.Net_Dir = dir.string();
  struct Case {
    ExtendedModelParams params;
    // Only the cases with this flag have to prove that they reach the large degree and the further
    // vertices; the smaller ones need not.
    bool hubs;  // a vertex passes degree 1024 and rewired ends come from further vertices
  };
  const Case cases[] = {
      {{60, 3, 2, 0.2, 0.3, false}, false},
      {{60, 4, 3, 0.25, 0.35, true}, false},
      {{40, 2, 1, 0.1, 0.6, false}, false},  // mostly rewirings
      {{30, 1, 1, 0, 0.9, false}, false},    // one line per step from one vertex: a hub at every line
      {{30, 5, 4, 0.3, 0.4, true}, false},   // dense: many candidates refused
      {{7, 4, 4, 0.5, 0.45, true}, false},   // no pair left: the run gives up
      {{900, 3, 2, 0.6, 0.2, false}, true},
  };
  for (const Case& c : cases) {
    for (const std::uint64_t seed : {11u, 12u}) {
      SCOPED_TRACE("n " + std::to_string(c.params.n) + ", m0 " + std::to_string(c.params.minitial) + ", m " +
                   std::to_string(c.params.m) + (c.params.simple ? ", simple" : "") + ", seed " +
                   std::to_string(seed));
      p.seed = seed;
      ASSERT_TRUE(RandomExtendedModelNetwork(st, c.params));
      // The plain model runs from the same seed and parameters, so any difference below comes from
      // the rules or the order of draws, not from chance.
      PlainExtendedModel plain(c.params, seed);
      plain.Run();
      const net1& made = *st.CurrentNetwork;
      const net1& expected = plain.Network();
      EXPECT_EQ(FileLines(Path("random.tim")), plain.events);
      // The title must say ERROR exactly when the plain model gave up, so stopping too early fails
      // as well as not stopping.
      EXPECT_EQ(made.vsebina.find("ERROR: ") != std::string::npos, !plain.ok);
      ASSERT_EQ(made.LineCount(), expected.LineCount());
      // Compared slot by slot: a rewired line keeps its slot in the plain model, so the network
      // must not store it as a new last line.
      for (linesp x = 1; x <= made.LineCount(); ++x) EXPECT_EQ(LineText(made, x), LineText(expected, x)) << x;
      for (int v = 1; v <= made.dimen; ++v) {
        std::vector<linesp> ring, expectedRing;
        // The lines of a ring are collected in the order they are visited, so a line joined at the
        // wrong place of a ring fails even when its ends are right.
        ForEachLineAtVertex(made, v, ModeAll, [&](linesp x) { ring.push_back(x); });
        ForEachLineAtVertex(expected, v, ModeAll, [&](linesp x) { expectedRing.push_back(x); });
        EXPECT_EQ(ring, expectedRing) << "ring of " << v;
      }
      if (c.hubs) {
        EXPECT_GT(plain.largestDegree, 1024);
        EXPECT_GT(plain.rewiredBeyondFirst, 0);
      }
    }
  }
}

// A rewired arc keeps its direction relative to the end that stays, and
// rewiring is never chosen while no arc exists: a first step whose draw
// asks for it adds a vertex.
TEST_F(RandomNetworks, ExtendedModelRewiresKeepDirectionAndNeedAnArc) {
  st.Net_Dir = dir.string();
  const ExtendedModelParams cases[] = {{50, 3, 2, 0, 0.9, false}, {50, 4, 2, 0.3, 0.65, true}};
  for (const ExtendedModelParams& params : cases) {
    SCOPED_TRACE(std::to_string(params.addProbability) + (params.simple ? ", simple" : ""));
    int askedFirst = 0, tailsStayed = 0, headsStayed = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      p.seed = seed;
      ASSERT_TRUE(RandomExtendedModelNetwork(st, params));
      const auto events = FileLines(Path("random.tim"));
      // The first step adds vertex m0 + 1 unless its draw adds lines.
      Random first;
      // Repeats the first draw of the generator from the same seed, which tells what the first
      // step was asked to do before it is compared with the file.
      first.Seed(seed);
      const double x = first.Uniform();
      if (x >= params.addProbability) {
        // Counts the seeds whose first draw fell into the rewiring range. With 20 seeds about 18
        // do so in the first case and 13 in the second, so the 5 demanded below leave a wide
        // margin.
        askedFirst += x < params.addProbability + params.rewireProbability;
        const auto step = std::find(events.begin(), events.end(), "TI 2");
        ASSERT_NE(step, events.end());
        const std::string v = std::to_string(params.minitial + 1);
        EXPECT_EQ(*(step + 1), "AV " + v + " v" + v) << "seed " << seed;
      }
      for (std::size_t k = 0; k < events.size(); ++k) {
        if (events[k].rfind("DA ", 0) != 0) continue;
        ASSERT_LT(k + 1, events.size());
        std::istringstream was(events[k].substr(3)), now(events[k + 1].substr(3));
        int tail = 0, head = 0, newTail = 0, newHead = 0;
        was >> tail >> head;
        now >> newTail >> newHead;
        ASSERT_EQ(events[k + 1].substr(0, 3), "AA ") << events[k];
        // One end stays in its role; the other moves to a third vertex.
        EXPECT_NE(tail == newTail, head == newHead) << events[k] << " / " << events[k + 1];
        EXPECT_NE(newTail, newHead);
        tailsStayed += tail == newTail;
        headsStayed += head == newHead;
      }
    }
    // These counts make sure that the checks in the loop ran: first steps that asked for rewiring,
    // and rewirings of each end, must all have occurred.
    EXPECT_GE(askedFirst, 5);
    EXPECT_GT(tailsStayed, 0);
    EXPECT_GT(headsStayed, 0);
  }
}

// ---- NetworkX and SciPy ----

const char* kCheckScript = R"PY(
import sys
from collections import Counter
import networkx as nx
from networkx.algorithms import bipartite
from scipy.stats import binom, chisquare
def read_network(path, directed):
    # The program's own network file: vertices by number, then arcs or edges.
    G = nx.DiGraph() if directed else nx.Graph()
    section = None
    for line in open(path, encoding="utf-8", errors="replace"):
        t = line.strip().lstrip("\ufeff")
        if not t:
            continue
        if t.startswith("*"):
            words = t.split()
            section = words[0].lower()
            if section == "*vertices":
                G.add_nodes_from(str(v) for v in range(1, int(words[1]) + 1))
            continue
        if section in ("*arcs", "*edges"):
            i, j = t.split()[:2]
            G.add_edge(i, j)
            if directed and section == "*edges":
                G.add_edge(j, i)
    return G
for arg in sys.argv[1:]:
    path, kind, n, s, q = arg.split(",")
    kind, n, s, q = int(kind), int(n), int(s), float(q)
    directed = kind in (2, 3, 5, 6)
    G = read_network(path, directed)
    nodes = sorted(G.nodes(), key=int)
    first = [v for v in nodes if int(v) <= s]
    out = []
    U = G.to_undirected()
    if kind in (3, 6):
        out.append("dag=%d" % nx.is_directed_acyclic_graph(G))
    if kind >= 4:
        out.append("bipartite=%d" % bipartite.is_bipartite_node_set(U, first))
    # Degrees and their binomial: total degree for kinds 1 and 3, out-degree
    # for kind 2, degree of the first subset otherwise.
    if kind in (1, 3):
        deg, trials = [U.degree(v) for v in nodes], n - 1
    elif kind == 2:
        deg, trials = [G.out_degree(v) for v in nodes], n - 1
    else:
        deg = [G.out_degree(v) if kind == 5 else U.degree(v) for v in first]
        trials = n - s
    m = len(deg)
    counts = Counter(deg)
    pmf = binom.pmf(range(trials + 1), trials, q) * m
    sf = binom.sf(range(trials + 1), trials, q) * m
    observed, expected = [], []
    acc_o, acc_e = 0, 0.0
    for k in range(trials + 1):
        acc_o += counts.get(k, 0)
        acc_e += pmf[k]
        if acc_e >= 5 and sf[k] >= 5:
            observed.append(acc_o); expected.append(acc_e); acc_o, acc_e = 0, 0.0
        if sf[k] < 5:
            break
    observed[-1] += m - sum(observed)
    expected[-1] += m - sum(expected)
    out.append("chi=%d" % (chisquare(observed, expected).pvalue > 0.001))
    print(kind, " ".join(out))
print("END")
)PY";

void WriteEdgeListForPython(const net1& g, const std::string& path) {
  std::ofstream f(path);
  f << "*Vertices " << g.dimen << "\n";
  for (int v = 1; v <= g.dimen; ++v) f << v << " \"" << v << "\"\n";
  // The lines come mixed, but the file needs one section for arcs and one for edges, so each kind
  // is collected in its own stream first.
  std::ostringstream arcs, edges;
  for (const Line& l : AllLines(g)) (l.edge ? edges : arcs) << l.tail << " " << l.head << "\n";
  f << "*Arcs\n" << arcs.str() << "*Edges\n" << edges.str();
}

TEST_F(RandomNetworks, BernoulliDegreesFollowTheBinomialByScipy) {
  // Both Python packages are needed; without them the test is skipped and not counted as a
  // failure.
  if (std::system("/usr/bin/python3 -c 'import networkx, scipy' 2>/dev/null") != 0)
    GTEST_SKIP() << "NetworkX or SciPy missing: /usr/bin/python3 -c 'import networkx, scipy' failed";
  const int n = 2000, s = 800;
  std::string args;
  for (int kind = 1; kind <= 7; ++kind) {
    const int first = kind >= 4 ? s : 0;
    // Fixed seeds keep the p-values the same from run to run, so a kind that passes the limit of
    // 0.001 once does not fail later by bad luck.
    p.seed = 1000 + kind;
    ASSERT_TRUE(RandomBernoulliNetwork(st, {n, kind, first, 6.0}));
    const std::string file = Path("k" + std::to_string(kind) + ".net");
    WriteEdgeListForPython(*st.CurrentNetwork, file);
    char q[64];
    // Seventeen significant digits carry a double through text unchanged, so the binomial in the
    // script uses the very probability of the generator.
    std::snprintf(q, sizeof q, "%.17g", BernoulliLineProbability({n, kind, first, 6.0}));
    // The order path, kind, n, s, q is the one the script splits at commas, so the path itself
    // must not contain a comma.
    args += " " + file + "," + std::to_string(kind) + "," + std::to_string(n) + "," +
            std::to_string(first) + "," + q;
  }
  const std::string script = Path("check.py");
  // The temporary stream is closed at the end of the statement, so the script is complete on disk
  // before Python starts.
  std::ofstream(script) << kCheckScript;
  // Error output is joined to the normal output, so a Python failure appears in the text compared
  // below.
  FILE* pipe = popen(("/usr/bin/python3 " + script + args + " 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string all;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, pipe) != nullptr) all += buf;
  pclose(pipe);
  // Kinds 3 and 6 must be acyclic, kinds 4 to 7 bipartite with the first subset on one side. END
  // shows that the script reached its last line.
  const std::string expected =
      "1 chi=1\n2 chi=1\n3 dag=1 chi=1\n4 bipartite=1 chi=1\n5 bipartite=1 chi=1\n"
      "6 dag=1 bipartite=1 chi=1\n7 bipartite=1 chi=1\nEND\n";
  EXPECT_EQ(all, expected);
}

// ---- One seed, one network ----

// FNV-1a over the lines in slot order, every vertex's ring and a file: any
// change in the draws, their use or the order of the store shows.
struct Fingerprint {
  std::uint64_t h = 14695981039346656037ull;
  void Add(std::uint64_t x) {
    // Takes the eight bytes from the lowest up by shifting, so the result does not depend on the
    // byte order of the machine.
    for (int b = 0; b < 8; ++b) h = (h ^ ((x >> (8 * b)) & 0xff)) * 1099511628211ull;
  }
  void Add(const net1& g) {
    Add(static_cast<std::uint64_t>(g.dimen));
    Add(static_cast<std::uint64_t>(g.dimen2));
    ForEachLine(g, [&](linesp x) {
      int t, hd;
      LineTailHead(g.L(x), t, hd);
      // The slot number goes in with the ends and the kind, so the same lines stored in other
      // slots change the result. Line values are not included.
      Add(x), Add(static_cast<std::uint64_t>(t)), Add(static_cast<std::uint64_t>(hd)), Add(g.L(x).edge());
    });
    for (int v = 1; v <= g.dimen; ++v) ForEachLineAtVertex(g, v, ModeAll, [&](linesp x) { Add(x); });
  }
};

// The fingerprints were taken before the generators were made faster: the
// same seed must keep giving the same network, line for line and ring for
// ring, and the same event file.
TEST_F(RandomNetworks, FixedSeedsKeepTheirNetworks) {
  st.Net_Dir = dir.string();
  std::vector<std::int32_t> degrees(3000);
  // 7919 leaves 8 when divided by 9, so the degrees run 0, 8, 7 down to 1 and start again.
  for (std::size_t v = 0; v < degrees.size(); ++v) degrees[v] = static_cast<std::int32_t>(v * 7919 % 9);
  auto partition = [&](bool even) {
    Partition(degrees);
    // Undirected degrees need an even sum. The 3000 values add up to 12003, so when even is asked
    // for vertex 1 gets one more, which makes 12004.
    if (even && std::accumulate(degrees.begin(), degrees.end(), 0) % 2 != 0) ++st.CurrentPartition->p[1];
  };
  // This network grows until it has 3000 vertices, the acyclic one below until it has 9000 lines.
  const ScaleFreeParams sf{
      .maxVertices = 3000, .initial = 12, .degree = 6, .initialProbability = 0.4, .alpha = 0.4, .beta = 0.3};
  const ScaleFreeParams sfAcyclic{
      .type = 3, .adding = 2, .maxLines = 9000, .initial = 12, .degree = 6, .initialProbability = 0.4, .alpha = 0.4};
  struct Case {
    const char* name;
    std::function<void()> run;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {"out-degree range", [&] { RandomOutDegreeRangeNetwork(st, {3000, 0, 9, false}); }, 0x283df67080ac0b2ull},
      {"simple out-degree range", [&] { RandomOutDegreeRangeNetwork(st, {300, 100, 250, true}); }, 0x8a1d68d821ae64c1ull},
      {"arc count", [&] { RandomArcCountNetwork(st, {3000, 20000, false}); }, 0xb4f7647bac8ae921ull},
      {"simple arc count", [&] { RandomArcCountNetwork(st, {3000, 20000, true}); }, 0x499f159d47f8454bull},
      {"simple arc count, most pairs", [&] { RandomArcCountNetwork(st, {120, 12000, true}); }, 0xc7fd49d1448e9465ull},
      {"Bernoulli undirected", [&] { RandomBernoulliNetwork(st, {3000, 1, 0, 7.5}); }, 0x94513741b12bd687ull},
      {"Bernoulli directed", [&] { RandomBernoulliNetwork(st, {3000, 2, 0, 7.5}); }, 0x54a1b12f65d38c7ull},
      {"Bernoulli acyclic", [&] { RandomBernoulliNetwork(st, {3000, 3, 0, 7.5}); }, 0x925ebd16cb027d00ull},
      {"Bernoulli bipartite directed", [&] { RandomBernoulliNetwork(st, {3000, 5, 1000, 7.5}); }, 0x56776d074f648dd6ull},
      {"Bernoulli 2-mode", [&] { RandomBernoulliNetwork(st, {3000, 7, 1000, 7.5}); }, 0x459a9fce2aad7240ull},
      {"small world", [&] { RandomSmallWorldNetwork(st, {3000, 4, 0.2}); }, 0x959c418ab6f80115ull},
      {"small world, every line replaced", [&] { RandomSmallWorldNetwork(st, {61, 20, 1}); }, 0xaed640375f5d3b29ull},
      {"scale free", [&] { RandomScaleFreeNetwork(st, sf); }, 0x773c702e1c3996e3ull},
      {"scale free acyclic to the newest", [&] { RandomScaleFreeNetwork(st, sfAcyclic); }, 0x1291151967beca1bull},
      {"given output degrees", [&] { partition(false); RandomGivenDegreeNetwork(st, true, false); }, 0x3d0bbc1d8efbac87ull},
      {"given simple input degrees", [&] { partition(false); RandomGivenDegreeNetwork(st, false, true); }, 0x6deec4d96610ab65ull},
      {"given undirected degrees", [&] { partition(true); RandomGivenDegreeUndirectedNetwork(st); }, 0x95291f356f45add4ull},
      {"given input and output degrees",
       [&] {
         partition(false);
         // The same partition serves both sides, so the sums of input and output degrees agree by
         // construction.
         const clu1* in = st.CurrentPartition;
         RandomGivenInOutDegreeNetwork(st, *in, *in);
       },
       0xa329ff924e2fe4c0ull},
      {"extended model", [&] { RandomExtendedModelNetwork(st, {3000, 4, 3, 0.25, 0.15, false}); }, 0x992b452cefcfc156ull},
      {"simple extended model", [&] { RandomExtendedModelNetwork(st, {2000, 5, 4, 0.3, 0.3, true}); }, 0x452353b53680ec00ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both sources of seeds are set again for each case, so a case keeps its fingerprint when
    // others are added, removed or moved.
    p.seed = 4242;
    st.random.Seed(99);
    // Removes the event file of an earlier case, which would otherwise be read again for a
    // generator that writes none. Without a file the loop below adds nothing.
    std::remove(Path("random.tim").c_str());
    c.run();
    ASSERT_NE(st.CurrentNetwork, nullptr);
    Fingerprint f;
    f.Add(*st.CurrentNetwork);
    std::ifstream events(Path("random.tim"), std::ios::binary);
    // The cast keeps bytes above 127 from turning into large numbers through sign extension on
    // platforms where char is signed.
    for (char ch; events.get(ch);) f.Add(static_cast<unsigned char>(ch));
    // A failure prints the new value in hexadecimal, the form used in the table.
    EXPECT_EQ(f.h, c.expected) << "0x" << std::hex << f.h;
    EXPECT_TRUE(Messages().empty());
  }
}

}  // namespace
}  // namespace vexal
