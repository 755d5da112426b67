#include "clustering/relconstraint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <limits>
#include <new>
#include <numeric>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "clustering_fixture.h"
#include "common/memory_limit.h"

namespace vexal {
namespace {

class RelConstraintTest : public ClusteringTest {
 protected:
  std::vector<std::int32_t> Tree() const {
    const clu1* c = st.CurrentPartition;
    return std::vector<std::int32_t>(c->p.begin() + 1, c->p.end());
  }
  std::vector<double> Heights() const {
    const vec* v = st.Vectors[st.Vectors.size() - 2].get();
    return std::vector<double>(v->p.begin() + 1, v->p.end());
  }
  struct Result {
    std::vector<std::int32_t> tree, perm;
    std::vector<double> heights, sizes;
  };
  Result Run(net1& g, int method, int strategy, bool lineByLine) {
    st.CurrentNetwork = &g;
    EXPECT_TRUE(RelationalConstraintClustering(st, method, strategy, lineByLine));
    const clu1* perm = st.CurrentPermutation;
    return Result{Tree(), std::vector<std::int32_t>(perm->p.begin() + 1, perm->p.end()), Heights(),
                  std::vector<double>(st.CurrentVector->p.begin() + 1, st.CurrentVector->p.end())};
  }
  // The command's result is the plain merge's, the heights bit for bit:
  // -0 and 0 are equal values but not the same height, and NaNs of other
  // payloads tell which line a height came from.
  void ExpectPlainMergesResult(net1& g, int method, int strategy, const std::string& where) {
    const Result fast = Run(g, method, strategy, false), plain = Run(g, method, strategy, true);
    EXPECT_EQ(fast.tree, plain.tree) << where;
    EXPECT_EQ(fast.perm, plain.perm) << where;
    EXPECT_EQ(fast.sizes, plain.sizes) << where;
    ASSERT_EQ(fast.heights.size(), plain.heights.size()) << where;
    EXPECT_EQ(0, std::memcmp(fast.heights.data(), plain.heights.data(), fast.heights.size() * sizeof(double)))
        << where;
  }
  // A line from a to b valued value(), unless a or b has one to the other
  // already; directed, as the share `back` of arcs, an arc back valued anew.
  template <class Value>
  bool LineUnlessThere(net1& g, int a, int b, bool directed, double back, std::mt19937& rng, Value& value) {
    if (a == b || FindLine(g, a, b, true, !directed) != NilLine ||
        (directed && FindLine(g, b, a, true, false) != NilLine))
      return false;
    directed ? Arc(g, a, b, value()) : Edge(g, a, b, value());
    if (directed && std::uniform_real_distribution<double>(0, 1)(rng) < back) Arc(g, b, a, value());
    return true;
  }
  // n vertices: each hub given `degree` lines to random vertices, then n
  // lines between random vertices, as LineUnlessThere makes them.
  template <class Value>
  net1& HubsAmongFew(int n, int degree, std::initializer_list<int> hubs, bool directed, double back,
                     std::mt19937& rng, Value& value) {
    std::uniform_int_distribution<int> vertex(1, n);
    net1& g = Net(n);
    for (const int hub : hubs)
      for (int made = 0, tries = 0; made < degree && tries < 20 * degree; ++tries)
        if (LineUnlessThere(g, hub, vertex(rng), directed, back, rng, value)) ++made;
    for (int made = 0, tries = 0; made < n && tries < 20 * n; ++tries)
      if (LineUnlessThere(g, vertex(rng), vertex(rng), directed, back, rng, value)) ++made;
    return g;
  }
  // Runs the command in a child process whose address space is limited to
  // 256 MB more than it holds. The child ends with 1 when the command
  // refuses the network, 8 when it runs out of memory, else with what
  // check(heights) returns.
  template <class Check>
  test::ChildEnd RunWithin256MB(net1& g, int method, int strategy, Check check) {
    return test::RunLimited(RLIMIT_AS, std::uint64_t{256} << 20, [&] {
      st.CurrentNetwork = &g;
      try {
        if (!RelationalConstraintClustering(st, method, strategy)) return 1;
      } catch (const std::bad_alloc&) {
        return 8;
      }
      return check(Heights());
    });
  }
};

TEST_F(RelConstraintTest, PathOfEdgesMergesAlongTheLines) {
  for (const int method : {kConstraintMin, kConstraintMax, kConstraintAvg}) {
    net1& g = Net(3);
    Edge(g, 1, 2, 1), Edge(g, 2, 3, 2);
    ASSERT_TRUE(RelationalConstraintClustering(st, method, kTolerant));
    EXPECT_EQ(Tree(), (std::vector<std::int32_t>{4, 4, 5, 5, 0}));
    EXPECT_EQ(Heights(), (std::vector<double>{-1, -1, -1, 1, 2}));
    const clu1* p = st.CurrentPermutation;
    EXPECT_EQ(std::vector<std::int32_t>(p->p.begin() + 1, p->p.end()), (std::vector<std::int32_t>{1, 2, 3}));
    const vec* sizes = st.CurrentVector;
    EXPECT_EQ(std::vector<double>(sizes->p.begin() + 1, sizes->p.end()), (std::vector<double>{1, 1, 1, 2, 3}));
  }
  const std::vector<std::string> log = Commands();
  EXPECT_EQ(log.back(), "C 3 RELCONSTRAINT 3 [3 3] (3)");
  EXPECT_EQ(st.CurrentPartition->vsebina,
            "3. Clustering with relational constraint (tree) [Avg/Tolerant] of N3 (5)");
}

// Arcs 1 -> 2 (1) and 3 -> 2 (5): Strict does not pass the arc into the
// head on to the new node.
TEST_F(RelConstraintTest, StrategiesDecideWhichArcsTheNewNodeTakes) {
  const struct {
    int strategy;
    std::vector<std::int32_t> tree;
  } cases[] = {{kStrict, {4, 4, 0, 0, 0}}, {kLeader, {4, 4, 5, 5, 0}}, {kTolerant, {4, 4, 5, 5, 0}}};
  for (const auto& c : cases) {
    net1& g = Net(3);
    Arc(g, 1, 2, 1), Arc(g, 3, 2, 5);
    ASSERT_TRUE(RelationalConstraintClustering(st, kConstraintMin, c.strategy));
    EXPECT_EQ(Tree(), c.tree) << c.strategy;
    if (c.strategy != kStrict) {
      EXPECT_EQ(Heights()[4], 5);
    }
  }
}

// A chain that starts again below a node with no lines left reads the arc
// between its two top vertices from the one below (1 -> 2, 5), and the scan
// of the top vertex turns back along the arc back (2 -> 1, 3) as soon as it
// holds the least value, even when a line to another node of that value
// (2 -> 5) comes first. Min, Strict: the chain 1, 2, 3, 4 joins 3 and 4
// into a node that takes none of their arcs, and starts again at 2.
TEST_F(RelConstraintTest, AChainStartingAgainTurnsBackAlongTheArcBack) {
  for (const bool lineByLine : {false, true}) {
    net1& g = Net(5);
    Arc(g, 1, 2, 5), Arc(g, 2, 1, 3), Arc(g, 3, 2, 2), Arc(g, 3, 4, 1), Arc(g, 2, 5, 3);
    ASSERT_TRUE(RelationalConstraintClustering(st, kConstraintMin, kStrict, lineByLine));
    EXPECT_EQ(Tree(), (std::vector<std::int32_t>{7, 7, 6, 6, 8, 0, 8, 0, 0})) << lineByLine;
    EXPECT_EQ(Heights(), (std::vector<double>{-1, -1, -1, -1, -1, 1, 3, 3, -1})) << lineByLine;
  }
}

// Average: two input lines of 2 and 4 from the merged pair to X make one
// line of 3, which the next merge shows as its height.
TEST_F(RelConstraintTest, AverageTakesTheMeanOfTheInputLines) {
  net1& g = Net(3);
  Edge(g, 1, 2, 1), Edge(g, 1, 3, 2), Edge(g, 2, 3, 4);
  ASSERT_TRUE(RelationalConstraintClustering(st, kConstraintAvg, kTolerant));
  EXPECT_EQ(Heights()[4], 3);
  ASSERT_TRUE(RelationalConstraintClustering(st, kConstraintMax, kTolerant));
  EXPECT_EQ(Heights()[4], 4);
}

TEST_F(RelConstraintTest, RefusedNetworksMakeNothing) {
  const struct {
    std::function<void(net1&)> lines;
    const char* message;
  } cases[] = {
      {[](net1& g) { Edge(g, 1, 1); }, "There are loops in the network. Remove them first."},
      {[](net1& g) { Edge(g, 1, 2), Arc(g, 2, 3); }, "Network must be undirected or directed, not mixed."},
      {[](net1& g) { Arc(g, 1, 2), Arc(g, 1, 2, 3); }, "There are multiple lines in the network. Remove them first."},
      {[](net1& g) { Edge(g, 1, 2), Edge(g, 2, 1); }, "There are multiple lines in the network. Remove them first."},
  };
  for (const auto& c : cases) {
    net1& g = Net(3);
    c.lines(g);
    EXPECT_FALSE(RelationalConstraintClustering(st, kConstraintMin, kTolerant));
    EXPECT_EQ(p.messages.back().text, c.message);
  }
  EXPECT_TRUE(st.Partitions.empty() && st.Vectors.empty() && st.Permutations.empty());
  EXPECT_TRUE(Commands().empty());
  // Opposite arcs are no multiple lines: the pair is linked both ways.
  net1& g = Net(3);
  Arc(g, 1, 2), Arc(g, 2, 1, 4), Arc(g, 3, 2, 2);
  EXPECT_TRUE(RelationalConstraintClustering(st, kConstraintMin, kStrict));
  EXPECT_EQ(Tree(), (std::vector<std::int32_t>{4, 4, 5, 5, 0}));
}

// Min on an undirected tie-free network: the heights are the weights of a
// minimum spanning tree (NetworkX).
TEST_F(RelConstraintTest, MinimumHeightsAreTheSpanningTreeWeights) {
  if (std::system("/usr/bin/python3 -c 'import networkx' 2>/dev/null") != 0)
    GTEST_SKIP() << "NetworkX not installed: /usr/bin/python3 -c 'import networkx' failed";
  const int n = 80;
  std::mt19937 rng(9);
  std::uniform_int_distribution<int> vertex(1, n);
  std::uniform_real_distribution<double> value(1, 1000);
  net1& g = Net(n);
  const std::string script = Path("mst.py");
  std::ofstream py(script);
  py.precision(17);
  py << "import networkx as nx\nG = nx.Graph()\nG.add_nodes_from(range(1," << n + 1 << "))\n";
  for (int k = 0; k < 260; ++k) {
    const int a = vertex(rng), b = vertex(rng);
    if (a == b || FindLine(g, a, b, true, true) != NilLine) continue;
    const double x = value(rng);
    Edge(g, a, b, x);
    py << "G.add_edge(" << a << "," << b << ",weight=" << x << ")\n";
  }
  py << "for w in sorted(d['weight'] for a, b, d in nx.minimum_spanning_edges(G, data=True)): print(repr(w))\n";
  py.close();
  ASSERT_TRUE(RelationalConstraintClustering(st, kConstraintMin, kTolerant));
  std::vector<double> got;
  for (const double h : Heights())
    if (h >= 0) got.push_back(h);
  std::sort(got.begin(), got.end());
  FILE* pipe = popen(("/usr/bin/python3 " + script).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<double> want;
  char buf[128];
  while (std::fgets(buf, sizeof buf, pipe) != nullptr) want.push_back(std::stod(buf));
  pclose(pipe);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-9 * want[k]);
}

// Min and Max networks take their own ways: undirected ones with distinct
// values Max merges the smaller node's lines into the larger's and Min
// joins the edges in increasing order; with ties, and in directed
// networks, a new node takes over its larger part's lines where they are.
// The tree, heights, permutation and sizes are those of the plain merge
// that copies every line in ring order, for every strategy. Sparse
// networks leave several components and isolated vertices; dense ones let
// many lines meet at one node; a path and a star of lines growing in value
// make long chains and one node that takes every vertex in turn; layers
// and a cycle with chords give arcs that Strict and Leader drop. Ties come
// as integers 1..k, equal values everywhere, a few non-integers repeated,
// and -0 beside 0 (equal values whose sign the heights keep). In directed
// networks a share of the arcs has an arc back, with a value of its own:
// a pair linked both ways passes every arc on.
TEST_F(RelConstraintTest, FasterWaysGiveThePlainMergesResults) {
  enum Shape { kRandom, kPath, kStar, kGrid, kComplete, kLayers, kCycle };
  enum Values { kDistinct, kIntegers, kFewReals, kSignedZeros };
  struct Case {
    int n, lines;
    Shape shape;
    Values values;
    int k = 0;          // integers 1..k
    double back = -1;   // directed: the share of arcs with an arc back; undirected below 0
  };
  std::mt19937 rng(31);
  const Case cases[] = {
      {2, 1, kRandom, kDistinct},        {12, 9, kRandom, kDistinct},      {60, 70, kRandom, kDistinct},
      {60, 600, kRandom, kDistinct},     {300, 900, kRandom, kDistinct},   {2000, 5000, kRandom, kDistinct},
      {200, 199, kPath, kDistinct},      {200, 199, kStar, kDistinct},     {4, 3, kPath, kSignedZeros},
      {2, 1, kRandom, kIntegers, 1},     {12, 9, kRandom, kIntegers, 2},   {60, 70, kRandom, kIntegers, 1},
      {60, 600, kRandom, kIntegers, 3},  {300, 900, kRandom, kIntegers, 2}, {300, 1500, kRandom, kIntegers, 10},
      {2000, 5000, kRandom, kIntegers, 1000}, {2000, 8000, kRandom, kIntegers, 3}, {800, 3000, kRandom, kIntegers, 1},
      {300, 1200, kRandom, kFewReals},   {300, 1200, kRandom, kSignedZeros}, {200, 199, kPath, kIntegers, 2},
      {200, 199, kStar, kIntegers, 1},   {400, 0, kGrid, kIntegers, 2},    {30, 0, kComplete, kIntegers, 1},
      // About three lines a vertex: a node's list of lines to younger nodes
      // keeps its first two in place and often grows past them and back.
      {1000, 1500, kRandom, kIntegers, 2},
      // Directed.
      {2, 1, kRandom, kDistinct, 0, 1},          {12, 14, kRandom, kIntegers, 2, 0.5},
      {60, 70, kRandom, kDistinct, 0, 0.3},      {60, 600, kRandom, kIntegers, 3, 0.3},
      {300, 900, kRandom, kIntegers, 2, 0},      {300, 1200, kRandom, kIntegers, 10, 1},
      {2000, 5000, kRandom, kDistinct, 0, 0.2},  {2000, 8000, kRandom, kIntegers, 1000, 0.2},
      {800, 3000, kRandom, kIntegers, 1, 0.5},   {300, 1200, kRandom, kFewReals, 0, 0.3},
      {300, 1200, kRandom, kSignedZeros, 0, 0.5}, {200, 199, kPath, kIntegers, 2, 0.5},
      {200, 199, kStar, kIntegers, 1, 0.3},      {200, 199, kStar, kDistinct, 0, 0},
      {400, 0, kGrid, kIntegers, 2, 0.3},        {30, 0, kComplete, kIntegers, 1, 0.5},
      {300, 0, kLayers, kIntegers, 3, 0.1},      {300, 0, kCycle, kIntegers, 2, 0.3},
      {300, 0, kCycle, kSignedZeros, 0, 0.5},
      {300, 1200, kRandom, kIntegers, 3, 0.3},   {300, 1000, kRandom, kIntegers, 4, 0.4},
      {200, 0, kLayers, kIntegers, 10, 0.3},     {40, 0, kComplete, kIntegers, 10, 0.3},
      {1000, 1500, kRandom, kIntegers, 2, 0.3},
  };
  for (const Case& c : cases) {
    const bool directed = c.back >= 0;
    for (const int method : {kConstraintMin, kConstraintMax}) {
      std::uniform_int_distribution<int> vertex(1, c.n), integer(1, std::max(c.k, 1)), pick(0, 3);
      std::uniform_real_distribution<double> real(-50, 1000), share(0, 1);
      auto value = [&](int k) {
        switch (c.values) {
          case kDistinct:
            return c.shape == kRandom || c.shape == kLayers || c.shape == kCycle ? real(rng) : static_cast<double>(k);
          case kIntegers: return static_cast<double>(integer(rng));
          case kFewReals: return std::array<double, 4>{0.5, 1.25, 2.75, 0.1}[static_cast<std::size_t>(pick(rng))];
          case kSignedZeros: return std::array<double, 4>{0.0, -0.0, 1.0, -0.0}[static_cast<std::size_t>(pick(rng))];
        }
        return 0.0;
      };
      net1& g = Net(c.n);
      // A line from a to b valued value(k), unless a or b has one to the
      // other already; then, as the share of arcs with one, an arc back
      // valued anew.
      auto line = [&](int a, int b, int k) {
        if (a == b || FindLine(g, a, b, true, !directed) != NilLine ||
            (directed && FindLine(g, b, a, true, false) != NilLine))
          return false;
        if (!directed) {
          Edge(g, a, b, value(k));
          return true;
        }
        Arc(g, a, b, value(k));
        if (share(rng) < c.back) Arc(g, b, a, value(a + b));
        return true;
      };
      // Directed stars and complete networks have arcs either way.
      const bool turn = directed && (c.shape == kStar || c.shape == kComplete);
      if (c.shape == kGrid) {
        const int side = static_cast<int>(std::sqrt(c.n));
        for (int v = 1; v <= side * side; ++v) {
          if (v % side != 0) line(v, v + 1, v);
          if (v + side <= side * side) line(v, v + side, v);
        }
      } else if (c.shape == kComplete) {
        for (int a = 1; a <= c.n; ++a)
          for (int b = a + 1; b <= c.n; ++b) turn && (a + b) % 3 == 0 ? line(b, a, a) : line(a, b, a);
      } else if (c.shape == kLayers) {
        // Ten layers, arcs from each to the next.
        const int per = c.n / 10;
        for (int v = 1; v <= c.n - per; ++v)
          for (int t = 0; t < 3; ++t) line(v, ((v - 1) / per + 1) * per + 1 + vertex(rng) % per, v);
      } else if (c.shape == kCycle) {
        for (int v = 1; v <= c.n; ++v) line(v, v % c.n + 1, v);
        for (int k = 0; k < c.n / 2; ++k) {
          const int a = vertex(rng), b = vertex(rng);
          line(a, b, k);
        }
      } else if (c.shape != kRandom) {
        for (int k = 0; k < c.lines; ++k)
          turn && k % 2 != 0 ? line(k + 2, 1, k) : line(c.shape == kStar ? 1 : k + 1, k + 2, k);
      } else {
        for (int k = 0; k < c.lines;) {
          const int a = vertex(rng), b = vertex(rng);
          if (line(a, b, k)) ++k;
        }
      }
      for (const int strategy : {kStrict, kLeader, kTolerant}) {
        if (!directed && strategy != kTolerant) continue;
        ExpectPlainMergesResult(g, method, strategy,
                                "n " + std::to_string(c.n) + " lines " + std::to_string(g.LineCount()) + " shape " +
                                    std::to_string(c.shape) + " values " + std::to_string(c.values) + " k " +
                                    std::to_string(c.k) + " back " + std::to_string(c.back) + " method " +
                                    std::to_string(method) + " strategy " + std::to_string(strategy));
      }
    }
  }
}

// Values that no line is nearer than (NaN, which compares false with every
// value, and values of 1e15, the chains' infinity, and above) are ordered as
// the plain merge's scan orders them: a chain that starts at a node whose
// lines all have such values takes the node's newest line, and one that
// starts below a line valued NaN goes no further. Small networks, where such
// nodes are frequent, mix them with -Inf and large negative values, with
// ties among small integers or with distinct values, and with -0 beside 0;
// NaNs of their own payloads show which line a height came from. Stars and
// denser networks give nodes many lines, and a hub linked to every vertex
// stays a vertex of many lines while others merge; directed networks
// have a share of their arcs with an arc back.
TEST_F(RelConstraintTest, OutlyingValuesGiveThePlainMergesResults) {
  const double inf = std::numeric_limits<double>::infinity();
  std::mt19937 rng(1015);
  std::uniform_real_distribution<double> unit(0, 1), exponent(15, 308);
  auto outlying = [&]() {
    switch (std::uniform_int_distribution<int>(0, 8)(rng)) {
      case 0: return std::nan("1");
      case 1: return -std::nan("2");
      case 2: return std::nan("3");
      case 3: return inf;
      case 4: return -inf;
      case 5: return 1e15;
      case 6: return std::pow(10.0, exponent(rng));
      case 7: return -std::pow(10.0, exponent(rng));
      default: return 1e300;
    }
  };
  enum Shape { kRandom, kStar, kHub };
  struct Case {
    int n, lines, rounds;
    Shape shape = kRandom;
  };
  const Case cases[] = {{2, 1, 20},         {3, 3, 60},          {5, 7, 80},          {8, 14, 80},
                        {12, 30, 60},       {30, 60, 40},        {40, 300, 10},       {300, 1200, 4},
                        {6, 5, 30, kStar},  {150, 149, 4, kStar}, {20, 20, 24, kHub}, {200, 300, 16, kHub}};
  int round = 0;
  for (const Case& c : cases)
    for (int r = 0; r < c.rounds; ++r, ++round) {
      const bool directed = round % 2 != 0;
      const double share = std::array<double, 4>{0.05, 0.3, 0.7, 1}[static_cast<std::size_t>(round / 2 % 4)];
      const int k = std::array<int, 4>{1, 3, 1000, 0}[static_cast<std::size_t>(round / 8 % 4)];  // 0: distinct
      const double back = directed ? std::array<double, 3>{0, 0.3, 1}[static_cast<std::size_t>(round / 3 % 3)] : 0;
      std::uniform_int_distribution<int> vertex(1, c.n), integer(1, std::max(k, 1)), zero(0, 2);
      auto value = [&]() {
        if (unit(rng) < share) return outlying();
        if (k == 0) return unit(rng) * 1000 - 50;
        if (k == 1) return std::array<double, 3>{0.0, -0.0, 1.0}[static_cast<std::size_t>(zero(rng))];
        return static_cast<double>(integer(rng));
      };
      net1& g = Net(c.n);
      auto line = [&](int a, int b) { return LineUnlessThere(g, a, b, directed, back, rng, value); };
      // The hub is the last vertex, which the chains start at last.
      const int centre = c.shape == kHub ? c.n : 1;
      if (c.shape != kRandom)
        for (int v = 1; v <= c.n; ++v) directed && v % 2 != 0 ? line(v, centre) : line(centre, v);
      if (c.shape != kStar)
        for (int tries = 0, made = 0; made < c.lines && tries < 20 * c.lines; ++tries)
          if (line(vertex(rng), vertex(rng))) ++made;
      for (const int method : {kConstraintMin, kConstraintMax})
        for (const int strategy : {kStrict, kLeader, kTolerant}) {
          if (!directed && strategy != kTolerant) continue;
          ExpectPlainMergesResult(g, method, strategy,
                                  "round " + std::to_string(round) + " n " + std::to_string(c.n) + " lines " +
                                      std::to_string(g.LineCount()) + " share " + std::to_string(share) + " k " +
                                      std::to_string(k) + " back " + std::to_string(back) + " method " +
                                      std::to_string(method) + " strategy " + std::to_string(strategy));
          if (HasFailure()) return;
        }
    }
}

// Average keeps the larger part's lines where they are and joins the lines
// to one node by the pair of their ends; its trees are the plain merge's,
// which copies both parts' lines in ring order and joins them by a walk of
// the new node's ring. Ring order decides among ties, which the mean of
// small integers often makes; reals such as 0.1 and 1/3 give means that
// value·count / count, taken again at every merge, moves by rounding; NaN,
// ±Inf, ±1e300 and values of 1e15 (the chains' infinity) and above, which
// no chain takes while another line is there, and -0 beside 0. Stars and a
// hub give nodes many lines; arcs, a share of them with an arc back, go
// through every strategy.
TEST_F(RelConstraintTest, AverageGivesThePlainMergesResults) {
  const double inf = std::numeric_limits<double>::infinity();
  std::mt19937 rng(3003);
  std::uniform_real_distribution<double> unit(0, 1);
  enum Values { kSmallIntegers, kThirds, kDistinct, kOutlying, kZeros };
  enum Shape { kRandom, kStar, kHub, kComplete, kPath };
  struct Case {
    int n, lines, rounds;
    Shape shape = kRandom;
  };
  const Case cases[] = {{2, 1, 6},        {3, 3, 20},        {5, 7, 30},          {8, 14, 30},
                        {12, 30, 30},     {30, 60, 20},      {40, 300, 8},        {300, 1200, 3},
                        {6, 5, 12, kStar}, {150, 149, 3, kStar}, {20, 20, 12, kHub}, {200, 300, 6, kHub},
                        {12, 0, 10, kComplete}, {60, 0, 6, kPath}};
  int round = 0;
  for (const Case& c : cases)
    for (int r = 0; r < c.rounds; ++r, ++round) {
      const bool directed = round % 2 != 0;
      const Values values = static_cast<Values>(round / 2 % 5);
      const double back = directed ? std::array<double, 3>{0, 0.3, 1}[static_cast<std::size_t>(round / 3 % 3)] : 0;
      std::uniform_int_distribution<int> vertex(1, c.n), small(1, 3), pick(0, 9);
      auto value = [&]() -> double {
        switch (values) {
          case kSmallIntegers: return small(rng);
          case kThirds: return std::array<double, 5>{0.1, 1.0 / 3, 0.7, 2.0 / 3, 0.1}[static_cast<std::size_t>(pick(rng) % 5)];
          case kDistinct: return unit(rng) * 1000 - 50;
          case kOutlying:
            switch (pick(rng)) {
              case 0: return std::nan("1");
              case 1: return -std::nan("2");
              case 2: return inf;
              case 3: return -inf;
              case 4: return 1e300;
              case 5: return -1e300;
              case 6: return 1e15;
              default: return small(rng);
            }
          case kZeros: return std::array<double, 4>{0.0, -0.0, 1.0, 0.5}[static_cast<std::size_t>(pick(rng) % 4)];
        }
        return 0;
      };
      net1& g = Net(c.n);
      auto line = [&](int a, int b) { return LineUnlessThere(g, a, b, directed, back, rng, value); };
      const int centre = c.shape == kHub ? c.n : 1;
      if (c.shape == kStar || c.shape == kHub)
        for (int v = 1; v <= c.n; ++v) directed && v % 2 != 0 ? line(v, centre) : line(centre, v);
      if (c.shape == kComplete)
        for (int a = 1; a <= c.n; ++a)
          for (int b = a + 1; b <= c.n; ++b) (a + b) % 3 == 0 ? line(b, a) : line(a, b);
      if (c.shape == kPath)
        for (int v = 1; v < c.n; ++v) v % 3 == 0 ? line(v + 1, v) : line(v, v + 1);
      if (c.shape == kRandom || c.shape == kHub)
        for (int tries = 0, made = 0; made < c.lines && tries < 20 * c.lines; ++tries)
          if (line(vertex(rng), vertex(rng))) ++made;
      for (const int strategy : {kStrict, kLeader, kTolerant}) {
        if (!directed && strategy != kTolerant) continue;
        ExpectPlainMergesResult(g, kConstraintAvg, strategy,
                                "round " + std::to_string(round) + " n " + std::to_string(c.n) + " lines " +
                                    std::to_string(g.LineCount()) + " values " + std::to_string(values) +
                                    " back " + std::to_string(back) + " strategy " + std::to_string(strategy));
        if (HasFailure()) return;
      }
    }
}

// Average on larger networks where clusters grow to hundreds of vertices
// and nearly every value ties: the means of a few integers meet at every
// merge, a hub's many lines to vertices are looked through in value order,
// and vertices whose lines all lead to merged nodes are passed by. Each
// network, edges or arcs with a share of arcs back, must give the plain
// merge's tree, permutation, sizes and heights.
TEST_F(RelConstraintTest, AverageOnLargeTiedClustersGivesThePlainMergesResults) {
  struct Case {
    int n, lines, k;     // values 1..k
    int hubs;            // vertices given a line to every fifth vertex besides
    double back;         // directed: the share of arcs with an arc back; undirected below 0
  };
  const Case cases[] = {{600, 3000, 1, 0, -1},  {800, 4000, 2, 2, -1}, {1500, 6000, 3, 1, -1},
                        {600, 3000, 1, 0, 0.5}, {800, 3000, 2, 2, 0.2}, {1200, 5000, 3, 1, 1},
                        {400, 400, 2, 3, 0.3}};
  std::mt19937 rng(707);
  for (const Case& c : cases) {
    const bool directed = c.back >= 0;
    std::uniform_int_distribution<int> vertex(1, c.n), integer(1, c.k);
    auto value = [&]() -> double { return integer(rng); };
    net1& g = Net(c.n);
    for (int h = 1; h <= c.hubs; ++h)
      for (int v = h + 1; v <= c.n; v += 5) LineUnlessThere(g, h, v, directed, c.back, rng, value);
    for (int tries = 0, made = 0; made < c.lines && tries < 20 * c.lines; ++tries)
      if (LineUnlessThere(g, vertex(rng), vertex(rng), directed, c.back, rng, value)) ++made;
    for (const int strategy : {kStrict, kLeader, kTolerant}) {
      if (!directed && strategy != kTolerant) continue;
      ExpectPlainMergesResult(g, kConstraintAvg, strategy,
                              "n " + std::to_string(c.n) + " lines " + std::to_string(g.LineCount()) + " k " +
                                  std::to_string(c.k) + " back " + std::to_string(c.back) + " strategy " +
                                  std::to_string(strategy));
      if (HasFailure()) return;
    }
  }
}

// Average around vertices with about as many lines as a vertex's least line
// is kept for without sorting them (a few more or fewer): every vertex's
// first least line among ties, zeros of either sign and NaNs, whether it is
// looked up once set up or after lines of it went to merged nodes. Hubs
// whose lines lead to vertices that merge first, among vertices of few lines.
TEST_F(RelConstraintTest, AverageAroundVerticesOfManyLinesGivesThePlainMergesResults) {
  const double nan = std::nan("3");
  const std::array<double, 6> values = {0.0, -0.0, 1.0, 1.0 / 3, nan, 1.0};
  std::mt19937 rng(4242);
  int round = 0;
  for (const int degree : {30, 32, 33, 40})
    for (const double back : {-1.0, 0.0, 0.3}) {
      const bool directed = back >= 0;
      const int n = 3 * degree;
      std::uniform_int_distribution<int> pick(0, static_cast<int>(values.size()) - 1);
      auto value = [&]() -> double { return values[static_cast<std::size_t>(pick(rng))]; };
      net1& g = HubsAmongFew(n, degree, {1, n / 2}, directed, back, rng, value);
      for (const int strategy : {kStrict, kLeader, kTolerant}) {
        if (!directed && strategy != kTolerant) continue;
        ExpectPlainMergesResult(g, kConstraintAvg, strategy,
                                "round " + std::to_string(round) + " degree " + std::to_string(degree) + " back " +
                                    std::to_string(back) + " strategy " + std::to_string(strategy));
        if (HasFailure()) return;
      }
      ++round;
    }
}

// Average where old nodes wait while their neighbours merge: hubs whose
// lines are dearer than those among their neighbours (rims of paths and
// chords), so that each hub, and the clusters the rim makes before a hub
// joins, collects far more lines to younger nodes than a short list holds,
// and clusters on the rim meet the hub again at every merge. Values whose
// means round (thirds, tenths), NaN and 1e300 among them; edges, or arcs
// with arcs back, under every strategy.
TEST_F(RelConstraintTest, AverageNextToWaitingHubsGivesThePlainMergesResults) {
  struct Case {
    int rim, hubs;
    double back;  // directed: the share of arcs with an arc back; undirected below 0
    bool outlying;
  };
  const Case cases[] = {{200, 1, -1, false}, {300, 3, -1, true}, {200, 1, 0.5, false},
                        {250, 2, 1, false},  {300, 3, 0.3, true}};
  std::mt19937 rng(5150);
  for (const Case& c : cases) {
    const bool directed = c.back >= 0;
    const int n = c.rim + c.hubs;
    std::uniform_int_distribution<int> rim(1, c.rim), pick(0, 9);
    auto cheap = [&]() -> double {
      const int k = pick(rng);
      if (c.outlying && k == 0) return std::nan("4");
      return std::array<double, 5>{0.1, 1.0 / 3, 0.2, 0.1, 2.0 / 3}[static_cast<std::size_t>(k % 5)];
    };
    auto dear = [&]() -> double {
      const int k = pick(rng);
      if (c.outlying && k == 0) return 1e300;
      return std::array<double, 3>{5, 7.0 / 3, 3.1}[static_cast<std::size_t>(k % 3)];
    };
    net1& g = Net(n);
    for (int v = 1; v < c.rim; ++v) LineUnlessThere(g, v, v + 1, directed, c.back, rng, cheap);
    for (int k = 0; k < c.rim / 2; ++k) LineUnlessThere(g, rim(rng), rim(rng), directed, c.back, rng, cheap);
    for (int h = c.rim + 1; h <= n; ++h)
      for (int v = 1; v <= c.rim; ++v)
        if (pick(rng) < 7) v % 2 == 0 ? LineUnlessThere(g, h, v, directed, c.back, rng, dear)
                                      : LineUnlessThere(g, v, h, directed, c.back, rng, dear);
    for (const int strategy : {kStrict, kLeader, kTolerant}) {
      if (!directed && strategy != kTolerant) continue;
      ExpectPlainMergesResult(g, kConstraintAvg, strategy,
                              "rim " + std::to_string(c.rim) + " hubs " + std::to_string(c.hubs) + " back " +
                                  std::to_string(c.back) + " strategy " + std::to_string(strategy));
      if (HasFailure()) return;
    }
  }
}

// Min and Max around vertices with about as many lines as are looked through
// unsorted for a vertex's least line (a few more or fewer, and many more):
// hubs whose least lines lead, one after another, to vertices that merge
// first, so that the least line a hub keeps at hand goes stale again and
// again, among vertices of few lines; ties, zeros of either sign and NaNs.
TEST_F(RelConstraintTest, MinAndMaxAroundVerticesOfManyLinesGiveThePlainMergesResults) {
  const double nan = std::nan("3");
  const std::array<double, 7> values = {0.0, -0.0, 1.0, 2.0, nan, 1.0, 3.0};
  std::mt19937 rng(777);
  int round = 0;
  for (const int degree : {63, 64, 65, 66, 150})
    for (const double back : {-1.0, 0.0, 0.3}) {
      const bool directed = back >= 0;
      const int n = 3 * degree;
      std::uniform_int_distribution<int> pick(0, static_cast<int>(values.size()) - 1);
      auto value = [&]() -> double { return values[static_cast<std::size_t>(pick(rng))]; };
      net1& g = HubsAmongFew(n, degree, {1, n / 2, n}, directed, back, rng, value);
      for (const int method : {kConstraintMin, kConstraintMax})
        for (const int strategy : {kStrict, kLeader, kTolerant}) {
          if (!directed && strategy != kTolerant) continue;
          ExpectPlainMergesResult(g, method, strategy,
                                  "round " + std::to_string(round) + " degree " + std::to_string(degree) +
                                      " back " + std::to_string(back) + " method " + std::to_string(method) +
                                      " strategy " + std::to_string(strategy));
          if (HasFailure()) return;
        }
      ++round;
    }
}

// Many small networks, each from a seed of its own, where ring order is all
// that decides: several components with their vertex numbers interleaved,
// vertices left without lines, twins (a vertex given the same lines to the
// same neighbours with the same values as another, and often a line to it),
// values all equal, two or three integers, reals whose means round, or
// distinct ones; edges, or arcs with a share of arcs back. Every method and
// strategy must give the plain merge's tree, permutation, sizes and heights.
TEST_F(RelConstraintTest, SeededTiedNetworksGiveThePlainMergesResults) {
  enum Values { kAllEqual, kTwoIntegers, kThreeIntegers, kPackedReals, kDistinct };
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    auto draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const bool directed = seed % 2 == 0;
    const Values values = static_cast<Values>(seed / 2 % 5);
    const double back = directed ? std::array<double, 3>{0, 0.25, 1}[seed / 10 % 3] : 0;
    auto value = [&]() -> double {
      switch (values) {
        case kAllEqual: return 2;
        case kTwoIntegers: return draw(1, 2);
        case kThreeIntegers: return draw(1, 3);
        case kPackedReals: return std::array<double, 4>{0.1, 1.0 / 3, 0.2, 0.3}[static_cast<std::size_t>(draw(0, 3))];
        case kDistinct: return std::uniform_real_distribution<double>(-10, 10)(rng);
      }
      return 0;
    };
    const int components = draw(1, 6), twins = draw(0, 4), alone = draw(0, 3);
    std::vector<int> sizes;
    int n = twins + alone;
    for (int c = 0; c < components; ++c) n += sizes.emplace_back(draw(2, 24));
    // Vertex numbers are dealt to the components at random.
    std::vector<int> number(static_cast<std::size_t>(n));
    std::iota(number.begin(), number.end(), 1);
    std::shuffle(number.begin(), number.end(), rng);
    net1& g = Net(n);
    struct Made {
      int a, b;
      double val;
    };
    std::vector<Made> made;
    auto line = [&](int a, int b, double x) {
      if (a == b || FindLine(g, a, b, true, !directed) != NilLine ||
          (directed && FindLine(g, b, a, true, false) != NilLine))
        return;
      directed ? Arc(g, a, b, x) : Edge(g, a, b, x);
      made.push_back({a, b, x});
      if (directed && std::uniform_real_distribution<double>(0, 1)(rng) < back) {
        const double y = value();
        Arc(g, b, a, y);
        made.push_back({b, a, y});
      }
    };
    std::size_t at = 0;
    for (const int size : sizes) {
      const int* v = number.data() + at;
      at += static_cast<std::size_t>(size);
      // A spanning path or star, then a few more lines within.
      const bool star = draw(0, 2) == 0;
      for (int k = 1; k < size; ++k) line(v[star ? 0 : k - 1], v[k], value());
      for (int k = draw(0, 2 * size); k > 0; --k) line(v[draw(0, size - 1)], v[draw(0, size - 1)], value());
    }
    for (int t = 0; t < twins; ++t, ++at) {
      const int twin = number[at], of = number[static_cast<std::size_t>(draw(0, static_cast<int>(at) - 1))];
      const std::vector<Made> so_far = made;
      for (const Made& r : so_far)
        if (r.a == of || r.b == of) {
          const int a = r.a == of ? twin : r.a, b = r.b == of ? twin : r.b;
          if (FindLine(g, a, b, true, !directed) == NilLine) {
            directed ? Arc(g, a, b, r.val) : Edge(g, a, b, r.val);
            made.push_back({a, b, r.val});
          }
        }
      if (draw(0, 1) == 0) line(of, twin, value());
    }
    if (made.empty()) continue;
    for (const int method : {kConstraintMin, kConstraintMax, kConstraintAvg})
      for (const int strategy : {kStrict, kLeader, kTolerant}) {
        ExpectPlainMergesResult(g, method, strategy,
                                "seed " + std::to_string(seed) + " method " + std::to_string(method) + " strategy " +
                                    std::to_string(strategy));
        if (HasFailure()) return;
      }
  }
}

// Ties and arcs cost what distinct values on edges cost. On 20,000 vertices
// and 100,000 lines valued 1..1000 the plain merge, which copies the lines
// of both nodes at every merge, took gigabytes (edges) and more (arcs, with
// distinct values too); keeping the larger part's lines where they are
// takes a few megabytes. Each run is a child process whose address space is
// limited to 256 MB more than it holds, which the network of edges with
// distinct values fits as well. The arcs join each pair of vertices one way
// only: Tolerant passes every arc on, so Min's heights are the values of a
// minimum spanning forest of the edges beneath (Kruskal here) and Max and
// Average merge as often; Strict and Leader drop arcs and merge no more
// often. Average copied both parts' lines at every merge as well (arcs
// valued 1..3, Leader: 148 s and 2.8 GB); it too keeps them in place now.
TEST_F(RelConstraintTest, TiesAndArcsFitWhereDistinctEdgesFit) {
  VEXAL_SKIP_WITHOUT_ADDRESS_LIMITS();
  const int n = 20000, lines = 100000;
  for (const bool directed : {false, true})
    for (const bool ties : {false, true}) {
      std::mt19937 rng(52);
      std::uniform_int_distribution<int> vertex(1, n), integer(1, 1000);
      std::uniform_real_distribution<double> real(1, 1000);
      net1& g = Net(n);
      std::vector<std::pair<double, std::pair<int, int>>> byValue;
      while (static_cast<int>(byValue.size()) < lines) {
        const int a = vertex(rng), b = vertex(rng);
        if (a == b || FindLine(g, a, b, true, !directed) != NilLine ||
            (directed && FindLine(g, b, a, true, false) != NilLine))
          continue;
        const double x = ties ? integer(rng) : real(rng);
        directed ? Arc(g, a, b, x) : Edge(g, a, b, x);
        byValue.push_back({x, {a, b}});
      }
      std::sort(byValue.begin(), byValue.end());
      std::vector<int> root(n + 1);
      std::iota(root.begin(), root.end(), 0);
      std::function<int(int)> find = [&](int v) { return root[v] == v ? v : root[v] = find(root[v]); };
      std::vector<double> forest;
      for (const auto& [x, ends] : byValue)
        if (find(ends.first) != find(ends.second)) {
          root[find(ends.first)] = find(ends.second);
          forest.push_back(x);
        }
      for (const int method : {kConstraintMin, kConstraintMax, kConstraintAvg})
        for (const int strategy : {kStrict, kLeader, kTolerant}) {
          if (!directed && strategy != kTolerant) continue;
          const test::ChildEnd end = RunWithin256MB(g, method, strategy, [&](const std::vector<double>& heights) {
            std::vector<double> made;
            for (const double h : heights)
              if (h >= 0) made.push_back(h);
            std::sort(made.begin(), made.end());
            if (strategy != kTolerant) return made.size() <= forest.size() ? 0 : 2;
            if (made.size() != forest.size()) return 2;
            return method == kConstraintMin && made != forest ? 4 : 0;
          });
          const std::string where = "directed " + std::to_string(directed) + " ties " + std::to_string(ties) +
                                    " method " + std::to_string(method) + " strategy " + std::to_string(strategy);
          ASSERT_TRUE(end.exited) << where << ": the child ended by " << end.Text();
          EXPECT_EQ(end.status, 0) << where
                                   << ": 1 refused, 2 merges other than the forest's, 4 heights other than the "
                                      "forest's, 8 out of memory";
        }
    }
}

// Outlying values cost what the others cost. On 20,000 vertices and 100,000
// lines the plain merge took gigabytes (distinct values with one NaN, 2.8 GB;
// arcs valued 1..3 with one NaN, 10.9 GB); one line of them among the rest,
// or many, now keeps a network within the address space limit that distinct
// values fit. Where every line is passed on (edges; arcs one way only,
// Tolerant) the nodes of each component merge into one, whatever the values.
TEST_F(RelConstraintTest, OutlyingValuesFitWhereDistinctEdgesFit) {
  VEXAL_SKIP_WITHOUT_ADDRESS_LIMITS();
  const int n = 20000, lines = 100000;
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  const struct Case {
    bool directed;
    int k;            // values 1..k; 0: distinct reals
    double outlying;  // the value of the first line, or with `every` of each line
    double every = 0;
  } cases[] = {
      {false, 0, nan},     {true, 3, nan},     {false, 1000, 1e300}, {true, 0, 1e300},
      {false, 3, inf},     {true, 1000, 1e15}, {false, 1000, nan, 0.01}, {true, 0, inf, 0.01},
      {false, 0, 1e20, 0.5}, {true, 3, nan, 0.5},
  };
  for (const Case& c : cases) {
    std::mt19937 rng(53);
    std::uniform_int_distribution<int> vertex(1, n), integer(1, std::max(c.k, 1));
    std::uniform_real_distribution<double> real(1, 1000), unit(0, 1);
    net1& g = Net(n);
    std::vector<int> root(n + 1);
    std::iota(root.begin(), root.end(), 0);
    std::function<int(int)> find = [&](int v) { return root[v] == v ? v : root[v] = find(root[v]); };
    int joins = 0;
    for (int made = 0; made < lines;) {
      const int a = vertex(rng), b = vertex(rng);
      if (a == b || FindLine(g, a, b, true, !c.directed) != NilLine ||
          (c.directed && FindLine(g, b, a, true, false) != NilLine))
        continue;
      double x = c.k == 0 ? real(rng) : integer(rng);
      if (made == 0 || unit(rng) < c.every) x = c.outlying;
      c.directed ? Arc(g, a, b, x) : Edge(g, a, b, x);
      ++made;
      if (find(a) != find(b)) root[find(a)] = find(b), ++joins;
    }
    for (const int method : {kConstraintMin, kConstraintMax, kConstraintAvg})
      for (const int strategy : {kStrict, kTolerant}) {
        if (!c.directed && strategy != kTolerant) continue;
        const test::ChildEnd end = RunWithin256MB(g, method, strategy, [&](const std::vector<double>& heights) {
          int merges = 0;
          for (const double h : heights) merges += h == -1 ? 0 : 1;
          return (strategy == kTolerant ? merges == joins : merges <= joins) ? 0 : 2;
        });
        std::ostringstream where;
        where << "directed " << c.directed << " k " << c.k << " outlying " << c.outlying << " every " << c.every
              << " method " << method << " strategy " << strategy;
        ASSERT_TRUE(end.exited) << where.str() << ": the child ended by " << end.Text();
        EXPECT_EQ(end.status, 0) << where.str() << ": 1 refused, 2 merges other than the components', 8 out of memory";
      }
  }
}

}  // namespace
}  // namespace vexal
