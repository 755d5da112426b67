#include "clustering/dissimilarity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "clustering_fixture.h"

namespace vexal {
namespace {

class DissimilarityTest : public ClusteringTest {
 protected:
  // DISS over the cluster with the options; the new network.
  net1* Diss(int measure, int mode, NeighbourhoodOptions o = {}) {
    st.LineDirectionMode = mode;
    return NeighbourhoodDissimilarities(st, measure, o) ? st.CurrentNetwork : nullptr;
  }
};

// Small cases of the neighbourhood measures (the new network holds a line
// only for a dissimilarity above 1e-4; its absence reads as 0).
TEST_F(DissimilarityTest, NeighbourhoodMeasuresOfSmallCases) {
  struct Case {
    const char* what;
    int measure, mode;
    bool include;
    double d12;  // dissimilarity of vertices 1 and 2
  };
  const Case cases[] = {
      // 1 and 2 both point to 3 and 4, no line between them.
      {"same out-neighbours d2", kD2, ModeOutput, false, 0},
      {"same out-neighbours d3", kD3, ModeOutput, false, 0},
      {"same out-neighbours d4", kD4, ModeOutput, false, 0},
      // Input: 1 and 2 have no in-neighbours at all.
      {"isolated in input d1", kD1, ModeInput, false, 1},
      {"isolated in input d2", kD2, ModeInput, false, 1},
      {"isolated in input d4", kD4, ModeInput, false, 1},
      // Included in their own neighbourhoods, u and v stand for each other.
      {"include vertex d2", kD2, ModeInput, true, 0},
      // All: both sides; 3 and 4 on the output side of both.
      {"all sides d2", kD2, ModeAll, false, 0},
      // d1: symmetric sum 0 over the two largest degrees.
      {"same out-neighbours d1", kD1, ModeOutput, false, 0},
  };
  for (const Case& c : cases) {
    net1& g = Net(4);
    Arc(g, 1, 3), Arc(g, 1, 4), Arc(g, 2, 3), Arc(g, 2, 4);
    Cluster({1, 2});
    NeighbourhoodOptions o;
    o.includeVertex = c.include;
    const net1* r = Diss(c.measure, c.mode, o);
    ASSERT_NE(r, nullptr) << c.what;
    EXPECT_NEAR(Value(*r, 1, 2), c.d12, 1e-12) << c.what;
    EXPECT_EQ(Value(*r, 1, 1), 0) << c.what;
  }
}

// A line between two vertices with no other neighbours: the swap of u and v
// makes their neighbourhoods equal.
TEST_F(DissimilarityTest, LineBetweenThePairCountsAsCommon) {
  net1& g = Net(2);
  Edge(g, 1, 2);
  Cluster({1, 2});
  const net1* r = Diss(kD2, ModeAll);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->LineCount(), 0u);
}

TEST_F(DissimilarityTest, UndirectedMakesEdgesOfTheUpperTriangle) {
  for (const bool undirected : {true, false}) {
    net1& g = Net(5);
    Arc(g, 1, 4), Arc(g, 2, 5), Arc(g, 3, 4);
    Cluster({3, 1, 2});
    NeighbourhoodOptions o;
    o.undirected = undirected;
    o.reportMatrix = true;
    const std::size_t from = st.report.Lines().size();
    const net1* r = Diss(kD2, ModeOutput, o);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->dimen, 3);
    std::size_t edges = 0, arcs = 0;
    ForEachLine(*r, [&](linesp x) { (r->L(x).edge() ? edges : arcs) += 1; });
    EXPECT_EQ(edges, undirected ? 2u : 0u);  // 1-3 equal (0): no line
    EXPECT_EQ(arcs, undirected ? 0u : 4u);
    // Rows in the cluster's order; the upper triangle shifted right.
    const auto& lines = st.report.Lines();
    std::vector<std::string> rows;
    for (std::size_t k = from; k < lines.size(); ++k)
      if (lines[k].size() > 7 && lines[k][6] == ' ' && std::isdigit(static_cast<unsigned char>(lines[k][5])) &&
          lines[k].find('.') != std::string::npos)
        rows.push_back(lines[k]);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 7), "     3 ");
    EXPECT_EQ(rows[2], undirected ? "     2 " + std::string(14, ' ') + "0.0000 "
                                  : "     2 1.0000 1.0000 0.0000 ");
    EXPECT_EQ(r->vsebina, std::to_string(r->oznaka_tabele) +
                              ". Dissimilarity d2 [Output] among vertices in Cluster" +
                              std::to_string(st.CurrentCluster->oznaka_tabele) + " according to N" +
                              std::to_string(g.oznaka_tabele) + " (3)");
    EXPECT_EQ(Commands().back(), "N " + std::to_string(r->oznaka_tabele) + " DISS " +
                                     std::to_string(g.oznaka_tabele) + " " +
                                     std::to_string(st.CurrentCluster->oznaka_tabele) + " [2 1 " +
                                     (undirected ? "TRUE" : "FALSE") + " FALSE TRUE FALSE 1] (5)");
  }
}

TEST_F(DissimilarityTest, MemberOutsideTheNetworkMakesNothing) {
  Net(3);
  Cluster({1, 4});
  const std::size_t networks = st.Networks.size();
  EXPECT_EQ(Diss(kD2, ModeAll), nullptr);
  EXPECT_EQ(p.messages.back().text, "Error: Number in cluster larger than dimension of network!");
  EXPECT_EQ(st.Networks.size(), networks);
  EXPECT_TRUE(Commands().empty());
}

// d5 by hand, and a log line with another mode runs as All.
TEST_F(DissimilarityTest, CorrectedEuclideanRunsWithAllWhateverTheMode) {
  for (const int mode : {ModeAll, ModeInput}) {
    net1& g = Net(3);
    Arc(g, 1, 3, 2), Arc(g, 3, 2, 1), Arc(g, 1, 2, 4);
    Cluster({1, 2});
    NeighbourhoodOptions o;
    o.p = 2;
    const net1* r = Diss(kD5, mode, o);
    ASSERT_NE(r, nullptr);
    // x = 3: in 0 vs 1, out 2 vs 0; p (in1[1]-in2[2])^2 = 0, p (in1[2]-in2[1])^2 = 2 * 16.
    EXPECT_NEAR(Value(*r, 1, 2), std::sqrt(1 + 4 + 2 * 16.0), 1e-12);
    EXPECT_NE(Commands().back().find(" [5 2 FALSE FALSE FALSE FALSE 2] "), std::string::npos)
        << Commands().back();
  }
}

// d2 of unlinked, non-isolated pairs of a simple network against R's
// binary (Jaccard) distance on the adjacency rows (Output) and columns (Input).
TEST_F(DissimilarityTest, JaccardAgreesWithR) {
  if (!HaveR()) GTEST_SKIP() << "Rscript not found: the check against dist(binary) needs R";
  const int n = 40;
  std::mt19937 rng(11);
  std::bernoulli_distribution coin(0.12);
  std::vector<std::vector<int>> a(n + 1, std::vector<int>(n + 1, 0));
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) a[i][j] = i != j && coin(rng);
  const std::string data = Path("a.txt"), script = Path("j.R");
  {
    std::ofstream out(data);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) out << a[i][j] << (j == n ? '\n' : ' ');
    std::ofstream r(script);
    r << "a <- as.matrix(read.table('" << data << "'))\n"
      << "o <- as.matrix(dist(a, method='binary')); i <- as.matrix(dist(t(a), method='binary'))\n"
      << "cat(sprintf('%.17g', o), '\\n'); cat(sprintf('%.17g', i), '\\n')\n";
  }
  std::istringstream in(RunR(script));
  std::vector<double> rOut(n * n), rIn(n * n);
  for (double& x : rOut) ASSERT_TRUE(in >> x);
  for (double& x : rIn) ASSERT_TRUE(in >> x);
  for (const int mode : {ModeOutput, ModeInput}) {
    net1& g = Net(n);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j)
        if (a[i][j]) Arc(g, i, j);
    skupina& all = Cluster({});
    for (int v = 1; v <= n; ++v) AddToRing(all.k, v);
    all.dimen = n;
    const net1* r = Diss(kD2, mode);
    ASSERT_NE(r, nullptr);
    int checked = 0;
    for (int u = 1; u <= n; ++u)
      for (int v = 1; v <= n; ++v) {
        if (u == v || a[u][v] || a[v][u]) continue;
        int du = 0, dv = 0;
        for (int x = 1; x <= n; ++x) {
          du += mode == ModeOutput ? a[u][x] : a[x][u];
          dv += mode == ModeOutput ? a[v][x] : a[x][v];
        }
        if (du == 0 || dv == 0) continue;
        const double want = (mode == ModeOutput ? rOut : rIn)[(v - 1) * n + (u - 1)];
        EXPECT_NEAR(Value(*r, u, v), want, 1e-12) << u << " " << v << " mode " << mode;
        ++checked;
      }
    EXPECT_GT(checked, 100);
  }
}

// Every line takes the measure of its two ends: the same values as the
// pairs of DISS; in place the network keeps its number.
TEST_F(DissimilarityTest, LineDissimilaritiesGiveEveryLineItsPairsValue) {
  net1& g = Net(5);
  Arc(g, 1, 2), Arc(g, 2, 3), Arc(g, 1, 3), Arc(g, 4, 3), Arc(g, 4, 5), Arc(g, 5, 1);
  Cluster({1, 2, 3, 4, 5});
  const net1* all = Diss(kD3, ModeOutput);
  ASSERT_NE(all, nullptr);
  st.CurrentNetwork = &g;
  ASSERT_TRUE(LineDissimilarities(st, kD3, {}, false));
  EXPECT_EQ(st.CurrentNetwork, &g);
  ForEachLine(g, [&](linesp x) {
    const lines& r = g.L(x);
    EXPECT_NEAR(r.val, std::max(Value(*all, r.i(), r.j()), Value(*all, r.j(), r.i())), 1e-12);
  });
  EXPECT_EQ(g.vsebina, "1. Dissimilarity d3 [Output]  in N1 (5)");
  EXPECT_EQ(Commands().back(), "N 1 DISSIMLINE 1 [3 1 FALSE FALSE 1 0] (5)");
  // d5 and d6 always make a new network.
  ASSERT_TRUE(LineDissimilarities(st, kD6, {}, false));
  EXPECT_NE(st.CurrentNetwork, &g);
  EXPECT_EQ(Commands().back(), "N 3 DISSIMLINE 1 [6 2 FALSE FALSE 1 1] (5)");
}

// The vector measures against R (non-negative values), a mixed-sign
// Canberra by hand, and the cases without a defined quotient.
TEST_F(DissimilarityTest, VectorMeasures) {
  struct Case {
    int measure;
    // Vector 1 and vector 2 at vertices 1 and 2: vertex 1 is (a[0], b[0]).
    std::vector<double> a, b;
    double want;
  };
  const Case cases[] = {
      {kEuclidean, {1, 4}, {2, 6}, std::sqrt(9.0 + 16)},
      {kManhattan, {1, 4}, {2, 6}, 7},
      // Vector 1: |1 + (-1)| = 0, left out; vector 2: |-2 - 3| / |-2 + 3|.
      {kCanberra, {1, -1}, {-2, 3}, 5},
      {kCanberra, {0, 0}, {0, 0}, 0},
      {kCosine, {0, 1}, {0, 2}, 1},  // vertex 1 all zero
      {kCosine, {1, 2}, {2, 4}, 0},
  };
  for (const Case& c : cases) {
    net1& g = Net(2);
    Edge(g, 1, 2, 99);
    vec& v1 = Vector({c.a[0], c.a[1]});
    vec& v2 = Vector({c.b[0], c.b[1]});
    Cluster({v1.oznaka_tabele, v2.oznaka_tabele, 99});
    ASSERT_TRUE(VectorDissimilarities(st, c.measure, true)) << c.measure;
    EXPECT_NEAR(Value(*st.CurrentNetwork, 1, 2), c.want, 1e-12) << c.measure;
  }
}

TEST_F(DissimilarityTest, VectorOfAnotherSizeIsRefused) {
  net1& g = Net(3);
  Edge(g, 1, 2);
  vec& v = Vector({1, 2});
  Cluster({v.oznaka_tabele});
  EXPECT_FALSE(ClusterVectorsFitNetwork(st));
  const std::size_t networks = st.Networks.size();
  EXPECT_FALSE(VectorDissimilarities(st, kEuclidean, true));
  EXPECT_EQ(p.messages.back().text, "All Vectors must be of the same dimension as Network!");
  EXPECT_EQ(st.Networks.size(), networks);
  EXPECT_EQ(g.L(g.l).val, 1);
}

TEST_F(DissimilarityTest, VectorMeasuresAgreeWithR) {
  if (!HaveR()) GTEST_SKIP() << "Rscript not found: the check against dist needs R";
  const int n = 30, k = 4;
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> value(0.5, 10);
  net1& g = Net(n);
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) Edge(g, i, j);
  std::vector<int> numbers;
  std::vector<std::vector<double>> x(k, std::vector<double>(n + 1));
  for (int c = 0; c < k; ++c) {
    vec* v = NewVector(st, n);
    for (int i = 1; i <= n; ++i) v->p[i] = x[c][i] = value(rng);
    numbers.push_back(v->oznaka_tabele);
  }
  const std::string data = Path("x.txt"), script = Path("v.R");
  {
    std::ofstream out(data);
    out.precision(17);
    for (int i = 1; i <= n; ++i)
      for (int c = 0; c < k; ++c) out << x[c][i] << (c == k - 1 ? '\n' : ' ');
    std::ofstream r(script);
    r << "x <- as.matrix(read.table('" << data << "'))\n"
      << "for (m in c('euclidean','manhattan','canberra')) cat(sprintf('%.17g', as.matrix(dist(x, method=m))), '\\n')\n"
      << "s <- x %*% t(x); q <- sqrt(diag(s)); cat(sprintf('%.17g', (1 - s / outer(q, q)) / 2), '\\n')\n";
  }
  std::istringstream in(RunR(script));
  for (const int measure : {kEuclidean, kManhattan, kCanberra, kCosine}) {
    std::vector<double> want(n * n);
    for (double& w : want) ASSERT_TRUE(in >> w);
    skupina& c = Cluster({});
    for (int v : numbers) AddToRing(c.k, v);
    c.dimen = k;
    st.CurrentNetwork = &g;
    ASSERT_TRUE(VectorDissimilarities(st, measure, true));
    const net1& r = *st.CurrentNetwork;
    ForEachLine(r, [&](linesp l) {
      EXPECT_NEAR(r.L(l).val, want[(r.L(l).j() - 1) * n + r.L(l).i() - 1], 1e-9) << measure;
    });
  }
}

}  // namespace
}  // namespace vexal
