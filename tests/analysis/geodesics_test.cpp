// The dense value matrix and the geodesics matrices: the worked cases, a
// literal Floyd-Warshall over the value matrix as the reference on random
// networks with loops, edges, multiple and cancelling lines, counts that do
// not fit, and the two result networks.
#include <cmath>
#include <random>

#include "analysis/geodesics.h"
#include "core/text.h"
#include "fixture.h"

namespace vexal {
namespace {

// Floyd-Warshall as the matrices are defined: a cell whose summed value is
// not 0 is one step with one path; the diagonal starts unreached unless the
// vertex has a loop.
void FloydWarshall(const net1& g, std::vector<double>& D, std::vector<double>& C) {
  const int n = g.dimen;
  std::vector<double> a;
  DenseValueMatrix(g, a);
  D.assign(a.size(), 0);
  C.assign(a.size(), 0);
  for (std::size_t c = 1; c < a.size(); ++c) {
    D[c] = a[c] != 0 ? 1 : Infinity;
    C[c] = a[c] != 0 ? 1 : 0;
  }
  auto at = [n](int i, int j) { return static_cast<std::size_t>(MatrixIndex(i, j, n)); };
  for (int k = 1; k <= n; ++k)
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        const double d = std::min(D[at(i, k)] + D[at(k, j)], static_cast<double>(Infinity));
        if (D[at(i, j)] >= d) {
          const double w = C[at(i, k)] * C[at(k, j)];
          if (D[at(i, j)] == d) {
            C[at(i, j)] += w;
          } else {
            C[at(i, j)] = w;
            D[at(i, j)] = d;
          }
        }
      }
}

struct Matrices {
  std::vector<std::int32_t> length;
  std::vector<std::uint64_t> count;
};
Matrices Search(const net1& g, int threads) {
  GeodesicSearch s(g);
  const std::size_t n = static_cast<std::size_t>(g.dimen);
  Matrices m{std::vector<std::int32_t>(n * n), std::vector<std::uint64_t>(n * n)};
  s.Rows(1, g.dimen, threads, m.length.data(), m.count.data());
  return m;
}

using Geodesics = AnalysisTest;

TEST_F(Geodesics, DenseValueMatrixAddsEveryLine) {
  net1& g = Net(3);
  Arc(g, 1, 2, 2);
  Arc(g, 1, 2, 0.5);
  Edge(g, 2, 3, 4);
  Edge(g, 3, 3, 1);  // an edge loop counts twice
  Arc(g, 1, 1, 7);   // an arc loop once
  std::vector<double> m;
  DenseValueMatrix(g, m);
  EXPECT_EQ(m, (std::vector<double>{0, 7, 2.5, 0, 0, 0, 4, 0, 4, 2}));
}

TEST_F(Geodesics, WorkedCases) {
  struct Case {
    std::vector<std::tuple<int, int, double, bool>> lines;  // a, b, value, edge
    std::vector<std::int32_t> length;
    std::vector<std::uint64_t> count;
  };
  const std::int32_t I = Infinity;
  const Case cases[] = {
      // A directed path: nothing comes back, so the diagonal is unreached.
      {{{1, 2, 1, false}, {2, 3, 1, false}}, {I, 1, 2, I, I, 1, I, I, I}, {0, 1, 1, 0, 0, 1, 0, 0, 0}},
      // A square of edges: two geodesics across, two closed walks of 2.
      {{{1, 2, 1, true}, {2, 3, 1, true}, {3, 4, 1, true}, {4, 1, 1, true}},
       {2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1, 1, 2, 1, 2},
       {2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1, 1, 2, 1, 2}},
      // A line of value 0 and two that cancel join nothing; any other value
      // is one step.
      {{{1, 2, 0, false}, {2, 3, 1, false}, {2, 3, -1, false}, {3, 1, 7.5, false}},
       {I, I, I, I, I, I, 1, I, I}, {0, 0, 0, 0, 0, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    net1& g = Net(static_cast<int>(std::sqrt(c.length.size())));
    for (auto [a, b, v, e] : c.lines) AddLine(g, a, b, 1, 1, v, e, {}, 0);
    const Matrices m = Search(g, 2);
    EXPECT_EQ(m.length, c.length);
    EXPECT_EQ(m.count, c.count);
  }
}

TEST_F(Geodesics, AgreeWithFloydWarshall) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    const int n = 2 + static_cast<int>(rng() % 12);
    net1& g = Net(n);
    const int m = static_cast<int>(rng() % (3 * n));
    for (int e = 0; e < m; ++e) {
      const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      const double values[] = {1, 2, 0, -1, 0.5};
      AddLine(g, a, b, 1, 1, values[rng() % 5], rng() % 3 == 0, {}, 0);
    }
    std::vector<double> D, C;
    FloydWarshall(g, D, C);
    for (int threads : {1, 3}) {
      const Matrices r = Search(g, threads);
      for (std::size_t c = 0; c < r.length.size(); ++c) {
        EXPECT_EQ(r.length[c], D[c + 1]) << c;
        EXPECT_EQ(static_cast<double>(r.count[c]), C[c + 1]) << c;
      }
    }
  }
}

// Layers of `width` vertices, each joined to every vertex of the next layer:
// from a vertex of the first layer to one of the last there are
// width^(layers - 2) geodesics.
void Layers(net1& g, int width, int layers) {
  for (int l = 0; l + 1 < layers; ++l)
    for (int a = 1; a <= width; ++a)
      for (int b = 1; b <= width; ++b) AddLine(g, l * width + a, (l + 1) * width + b, 1, 1, 1, false, {}, 0);
}

TEST_F(Geodesics, CountsThatDoNotFitAreHeldAndReported) {
  // 16^16 = 2^64 geodesics do not fit 64 bits; 16^14 = 2^56 do, but not a
  // line value's 53 bits.
  struct Case {
    int layers;
    std::uint64_t last;
    bool saturated, inexact;
  };
  const Case cases[] = {{18, ~std::uint64_t{0}, true, true},
                        {16, std::uint64_t{1} << 56, false, true},
                        {15, std::uint64_t{1} << 52, false, false}};
  for (const Case& c : cases) {
    net1& g = Net(16 * c.layers);
    Layers(g, 16, c.layers);
    GeodesicSearch s(g);
    const std::size_t n = static_cast<std::size_t>(g.dimen);
    std::vector<std::int32_t> length(n);
    std::vector<std::uint64_t> count(n);
    s.Rows(1, 1, 2, length.data(), count.data());
    EXPECT_EQ(count[n - 1], c.last);
    EXPECT_EQ(length[n - 1], c.layers - 1);
    EXPECT_EQ(s.Saturated(), c.saturated);
    EXPECT_EQ(s.Inexact(), c.inexact);
  }
  // The command says so once.
  ASSERT_TRUE(ComputeGeodesicsMatrices(st));
  int saturated = 0, inexact = 0;
  for (const auto& l : st.report.Lines()) {
    saturated += l.find("do not fit 64 bits") != std::string::npos;
    inexact += l.find("are above 9007199254740992") != std::string::npos;
  }
  EXPECT_EQ(saturated, 0);
  EXPECT_EQ(inexact, 0);
  st.CurrentNetwork = st.Networks.front().get();
  ASSERT_TRUE(ComputeGeodesicsMatrices(st));
  saturated = inexact = 0;
  for (const auto& l : st.report.Lines()) {
    saturated += l.find("do not fit 64 bits") != std::string::npos;
    inexact += l.find("are above 9007199254740992") != std::string::npos;
  }
  EXPECT_EQ(saturated, 1);
  EXPECT_EQ(inexact, 1);
}

TEST_F(Geodesics, TheTwoNetworks) {
  net1& g = Net(3);
  g.vd[2].id = "two";
  Arc(g, 1, 2);
  Arc(g, 2, 3);
  ASSERT_TRUE(ComputeGeodesicsMatrices(st, 2));
  ASSERT_EQ(st.Networks.size(), 3u);
  const net1& lengths = *st.Networks[1];
  const net1& counts = *st.Networks[2];
  EXPECT_EQ(st.CurrentNetwork, &counts);
  EXPECT_EQ(lengths.vsebina, "2. Shortest Path Length Matrix of N1 (3)");
  EXPECT_EQ(counts.vsebina, "3. Geodesics Count Matrix of N1 (3)");
  EXPECT_EQ(lengths.vd[2].id, "two");
  EXPECT_EQ(lengths.LineCount(), 9u);
  std::vector<double> values;
  ForEachLine(lengths, [&](linesp x) { values.push_back(lengths.L(x).val); });
  const double I = Infinity;
  EXPECT_EQ(values, (std::vector<double>{I, 1, 2, I, I, 1, I, I, I}));
  std::vector<std::pair<int, int>> arcs;
  ForEachLine(counts, [&](linesp x) {
    EXPECT_EQ(counts.L(x).val, 1.0);
    arcs.push_back({counts.L(x).i(), counts.L(x).j()});
  });
  EXPECT_EQ(arcs, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 3}}));
  EXPECT_EQ(LogLines().back(), "N 3 GEODES 1 (3)");
}

}  // namespace
}  // namespace vexal
