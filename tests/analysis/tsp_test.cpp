// The travelling salesman tour: a local optimum whose cost the report gives,
// the options by their meaning, additional vertices that cut the tour into a
// path, tours too small to change, and refused input.
#include "analysis/tsp.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "fixture.h"
#include "objects/partitions.h"

namespace vexal {
namespace {

using Tour = AnalysisTest;

clu1& Identity(State& st, int n) {
  clu1& c = *NewPartition(st, n, false);
  for (int v = 1; v <= n; ++v) c.p[v] = v;
  return c;
}

std::vector<std::int32_t> Order(const State& st) {
  const clu1& p = *st.CurrentPermutation;
  return {p.p.begin() + 1, p.p.begin() + 1 + p.dimen};
}

// The number after a report line's prefix; NaN when there is no such line.
double Reported(const std::vector<std::string>& report, const std::string& prefix) {
  double x = std::nan("");
  for (const std::string& l : report)
    if (l.rfind(prefix, 0) == 0) x = std::stod(l.substr(prefix.size()));
  return x;
}

// Random complete networks: the tour's cost is the reported minimum and no
// exchange of three links of either kind makes it shorter.
TEST_F(Tour, LocalOptimumWithItsReportedCost) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    const int n = 9;
    std::vector<double> d(static_cast<std::size_t>(n + 1) * (n + 1), 0);
    auto D = [&](int u, int w) -> double& { return d[static_cast<std::size_t>(u) * (n + 1) + w]; };
    net1& g = Net(n);
    for (int u = 1; u <= n; ++u)
      for (int w = u + 1; w <= n; ++w) {
        D(u, w) = D(w, u) = 1 + static_cast<double>(rng() % 50);
        Edge(g, u, w, D(u, w));
      }
    Identity(st, n);
    p.seed = seed;
    const std::size_t from = st.report.Lines().size();
    TspOptions o;
    o.repetitions = 4;
    ASSERT_TRUE(ComputeTravellingSalesmanTour(st, o));
    const std::vector<std::int32_t> t = Order(st);
    double cost = D(t[n - 1], t[0]);
    for (int j = 0; j + 1 < n; ++j) cost += D(t[j], t[j + 1]);
    const std::vector<std::string> report = Report(from);
    EXPECT_NEAR(Reported(report, " Minimum: "), cost, 5e-5);
    EXPECT_LE(cost, Reported(report, " Starting value: "));
    // Every three links a1->a2, b1->b2, c1->c2 in tour order, b1 from a2 on
    // and c2 before a1.
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b <= a + n - 4; ++b)
        for (int c = b + 2; c <= a + n - 2; ++c) {
          auto at = [&](int k) { return t[k % n]; };
          const int a1 = at(a), a2 = at(a + 1), b1 = at(b), b2 = at(b + 1), c1 = at(c), c2 = at(c + 1);
          const double old = D(a1, a2) + D(b1, b2) + D(c1, c2);
          EXPECT_LE(old - (D(b1, a1) + D(c1, a2) + D(c2, b2)), 1e-9) << a << " " << b << " " << c;
          EXPECT_LE(old - (D(a1, b2) + D(c1, a2) + D(b1, c2)), 1e-9) << a << " " << b << " " << c;
        }
  }
}

// Each option by its meaning: distinct values show where each one goes.
// The line values of a path, a zero replacement that makes other pairs
// dear, and one additional vertex joined cheaply to all: the tour runs along
// the path and the permutation is the path, in one direction or the other.
TEST_F(Tour, OptionsAndAdditionalVertices) {
  net1& g = Net(6);
  for (int v = 1; v < 6; ++v) Edge(g, v, v + 1);
  clu1& start = *NewPartition(st, 6, false);
  const std::vector<std::int32_t> scrambled{3, 6, 1, 5, 2, 4};
  std::copy(scrambled.begin(), scrambled.end(), start.p.begin() + 1);
  p.seed = 5;
  TspOptions o;
  o.repetitions = 6;
  o.diagonal = 7;
  o.additional = 1;
  o.lineValue = 2;
  o.zeroValue = 100;
  const std::size_t from = st.report.Lines().size();
  ASSERT_TRUE(ComputeTravellingSalesmanTour(st, o));
  const std::vector<std::string> report = Report(from);
  const auto row = std::find(report.begin(), report.end(), std::string(33, '-'));
  ASSERT_LE(row + 6, report.end());
  const std::vector<std::string> head(row, row + 6);
  EXPECT_EQ(head, (std::vector<std::string>{std::string(33, '-'), "Diagonal Value: 7",
                                            "Number of Additional Vertices: 1",
                                            "Value of Additional Lines: 2", "Change Line Value 0 to: 100",
                                            std::string(33, '-')}));
  std::vector<std::int32_t> order = Order(st);
  if (order.front() > order.back()) std::reverse(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_DOUBLE_EQ(Reported(report, " Minimum: "), 5 + 2 + 2);
  const clu1& P = *st.CurrentPermutation;
  EXPECT_EQ(P.vsebina, std::to_string(P.oznaka_tabele) + ". Travelling Salesman Problem of N" +
                           std::to_string(g.oznaka_tabele) + " starting with P" +
                           std::to_string(start.oznaka_tabele) + " (6)");
  EXPECT_EQ(LogLines().back(), "P " + std::to_string(P.oznaka_tabele) + " TSP " +
                                   std::to_string(g.oznaka_tabele) + " " +
                                   std::to_string(start.oznaka_tabele) + " [6,7,1,2,100] (6)");
}

TEST_F(Tour, FourVerticesCannotChange) {
  net1& g = Net(4);
  Edge(g, 1, 3, 5);
  Edge(g, 2, 4, 1);
  clu1& start = *NewPartition(st, 4, false);
  const std::vector<std::int32_t> given{2, 1, 4, 3};
  std::copy(given.begin(), given.end(), start.p.begin() + 1);
  const std::size_t from = st.report.Lines().size();
  TspOptions o;
  o.repetitions = 3;
  ASSERT_TRUE(ComputeTravellingSalesmanTour(st, o));
  EXPECT_EQ(Order(st), given);
  const std::vector<std::string> report = Report(from);
  EXPECT_EQ(Reported(report, " Minimum: "), Reported(report, " Starting value: "));
  EXPECT_EQ(std::count_if(report.begin(), report.end(),
                          [](const std::string& l) { return l.find("New minimum") != std::string::npos; }),
            0);
}

TEST_F(Tour, RefusalsMakeNothing) {
  net1& g = Net(6);
  Edge(g, 1, 2);
  clu1& bad = *NewPartition(st, 6, false);
  for (int v = 1; v <= 6; ++v) bad.p[v] = 1;
  const std::size_t permutations = st.Permutations.size();
  TspOptions o;
  EXPECT_FALSE(ComputeTravellingSalesmanTour(st, o));  // not a permutation
  Identity(st, 6);
  o.additional = -1;
  EXPECT_FALSE(ComputeTravellingSalesmanTour(st, o));
  o.additional = 2000000000;
  EXPECT_FALSE(ComputeTravellingSalesmanTour(st, o));
  EXPECT_EQ(st.Permutations.size(), permutations + 1);
  const std::vector<std::string> shown = p.MessageTexts();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find("2000000006 x 2000000006"), std::string::npos) << shown.back();
  Identity(st, 5);
  o.additional = 0;
  EXPECT_FALSE(ComputeTravellingSalesmanTour(st, o));
  EXPECT_EQ(p.MessageTexts().back(), "Network and Permutation of equal size needed!");
}

}  // namespace
}  // namespace vexal
