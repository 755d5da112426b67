#include "clustering/relconstraint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "clustering_fixture.h"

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

// Undirected Min and Max networks with distinct values take their own ways
// (Max merges the smaller node's lines into the larger's, Min joins the
// edges in increasing order); the tree, heights, permutation and sizes are
// those of the plain merge that copies every line in ring order. Sparse
// networks leave several components and isolated vertices; dense ones let
// many lines meet at one node; a path and a star of edges growing in value
// make long chains and one node that takes every vertex in turn. -0 and 0
// are equal values, which the fast ways must leave to the plain merge.
TEST_F(RelConstraintTest, LargerNodeKeepsItsLinesWithTheSameResults) {
  enum Shape { kRandom, kPath, kStar, kSignedZeros };
  struct Case {
    int n, lines;
    Shape shape = kRandom;
  };
  std::mt19937 rng(31);
  for (const Case c : {Case{2, 1}, Case{12, 9}, Case{60, 70}, Case{60, 600}, Case{300, 900}, Case{2000, 5000},
                       Case{200, 199, kPath}, Case{200, 199, kStar}, Case{4, 3, kSignedZeros}}) {
    for (const int method : {kConstraintMin, kConstraintMax}) {
      std::uniform_int_distribution<int> vertex(1, c.n);
      std::uniform_real_distribution<double> value(-50, 1000);
      net1& g = Net(c.n);
      for (int k = 0; k < c.lines;) {
        if (c.shape != kRandom) {
          const double zeros[] = {0.0, -0.0, 1.0};
          const double x = c.shape == kSignedZeros ? zeros[k] : k;
          Edge(g, c.shape == kStar ? 1 : k + 1, k + 2, x);
          ++k;
          continue;
        }
        const int a = vertex(rng), b = vertex(rng);
        if (a == b || FindLine(g, a, b, true, true) != NilLine) continue;
        Edge(g, a, b, value(rng));
        ++k;
      }
      struct Result {
        std::vector<std::int32_t> tree, perm;
        std::vector<double> heights, sizes;
      };
      auto run = [&](bool lineByLine) {
        st.CurrentNetwork = &g;
        EXPECT_TRUE(RelationalConstraintClustering(st, method, kTolerant, lineByLine));
        const clu1* perm = st.CurrentPermutation;
        return Result{Tree(), std::vector<std::int32_t>(perm->p.begin() + 1, perm->p.end()), Heights(),
                      std::vector<double>(st.CurrentVector->p.begin() + 1, st.CurrentVector->p.end())};
      };
      const Result fast = run(false), plain = run(true);
      const std::string where = "n " + std::to_string(c.n) + " lines " + std::to_string(c.lines) + " method " +
                                std::to_string(method);
      EXPECT_EQ(fast.tree, plain.tree) << where;
      EXPECT_EQ(fast.perm, plain.perm) << where;
      EXPECT_EQ(fast.heights, plain.heights) << where;
      EXPECT_EQ(fast.sizes, plain.sizes) << where;
    }
  }
}

}  // namespace
}  // namespace vexal
