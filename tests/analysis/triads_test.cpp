// The triadic census and brokerage roles: the enumeration over linked pairs
// against a plain count of every triple on random networks (parallel lines,
// loops and edges included), the report's table and chi-square, networks too
// small for any triad, the exact count of empty triads on millions of
// vertices, and the five brokerage roles on the small paths that define them.
#include "analysis/triads.h"

#include <random>

#include "fixture.h"
#include "objects/partitions.h"

namespace vexal {
namespace {

using Triads = AnalysisTest;

// The type (1..16) of a triple from the arcs between its vertices, by the
// standard dyad counts and the shape of the asymmetric arcs.
int BruteType(const std::vector<std::vector<bool>>& a, int x, int y, int z) {
  const int v[3] = {x, y, z};
  int mutual = 0, asym = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) {
      const bool f = a[v[i]][v[j]], b = a[v[j]][v[i]];
      if (f && b) ++mutual;
      else if (f || b) ++asym;
    }
  const int nul = 3 - mutual - asym;
  auto out = [&](int i) { int d = 0; for (int j = 0; j < 3; ++j) if (j != i && a[v[i]][v[j]] && !a[v[j]][v[i]]) ++d; return d; };
  auto in = [&](int i) { int d = 0; for (int j = 0; j < 3; ++j) if (j != i && a[v[j]][v[i]] && !a[v[i]][v[j]]) ++d; return d; };
  auto any = [&](auto f, int k) { for (int i = 0; i < 3; ++i) if (f(i) == k) return true; return false; };
  if (mutual == 0 && asym == 0) return 1;
  if (mutual == 0 && asym == 1) return 2;
  if (mutual == 1 && asym == 0) return 3;
  if (mutual == 0 && asym == 2) return any(out, 2) ? 4 : any(in, 2) ? 5 : 6;
  if (mutual == 1 && asym == 1) {
    // 111D: the asymmetric arc points into the mutual pair's vertex; 111U: out of it.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (i != j && a[v[i]][v[j]] && !a[v[j]][v[i]]) {
          const int k = 3 - i - j;  // the third vertex
          const bool jMutual = a[v[j]][v[k]] && a[v[k]][v[j]];
          return jMutual ? 7 : 8;
        }
  }
  if (mutual == 0 && asym == 3) return any(out, 2) ? 9 : 10;
  if (mutual == 2 && nul == 1) return 11;
  if (mutual == 1 && asym == 2) {
    // The two asymmetric arcs: both from the third vertex (120D), both into it (120U), or a path.
    for (int k = 0; k < 3; ++k) {
      const int i = (k + 1) % 3, j = (k + 2) % 3;
      if (a[v[i]][v[j]] && a[v[j]][v[i]]) return out(k) == 2 ? 12 : in(k) == 2 ? 13 : 14;
    }
  }
  if (mutual == 2 && asym == 1) return 15;
  return 16;
}

TEST_F(Triads, EnumerationAgreesWithEveryTriple) {
  std::mt19937 rng(11);
  for (int round = 0; round < 40; ++round) {
    const int n = 3 + static_cast<int>(rng() % 14);
    net1& g = Net(n);
    std::vector<std::vector<bool>> a(n + 1, std::vector<bool>(n + 1, false));
    const int m = static_cast<int>(rng() % (2 * n * n / 3 + 1));
    for (int k = 0; k < m; ++k) {
      const int x = 1 + static_cast<int>(rng() % n), y = 1 + static_cast<int>(rng() % n);
      const bool edge = rng() % 4 == 0;
      (edge ? Edge : Arc)(g, x, y, 1);
      if (x == y) continue;
      a[x][y] = true;
      if (edge) a[y][x] = true;
    }
    std::array<std::uint64_t, 16> want{};
    for (int x = 1; x <= n; ++x)
      for (int y = x + 1; y <= n; ++y)
        for (int z = y + 1; z <= n; ++z) ++want[BruteType(a, x, y, z) - 1];
    EXPECT_EQ(CountTriads(g, nullptr, nullptr), want) << "n=" << n << " m=" << m;
  }
}

TEST_F(Triads, SmallNetworksAndTheReport) {
  // n = 3 with one arc: 012 = 1, the rest 0; the expected counts at p = 1/6.
  net1& g = Net(3);
  Arc(g, 1, 2);
  p.Answer(Button::No);
  ASSERT_TRUE(ComputeTriadsOrBrokerage(st, false, true, true));
  EXPECT_EQ(st.CommandResults[1], 1);
  EXPECT_EQ(st.CommandResults[0], 0);
  EXPECT_NEAR(st.CurrentVector->p[2], std::pow(5.0 / 6, 5), 1e-12);
  EXPECT_NEAR(st.CurrentVector->p[1], std::pow(5.0 / 6, 6), 1e-12);
  EXPECT_TRUE(ReportHas(std::string(80, '-')));
  EXPECT_TRUE(ReportHas(" Chi-Square: 1.4883"));
  EXPECT_TRUE(ReportHas(" 16 cells (100.00%) have expected frequencies less than 5."));
  EXPECT_TRUE(ReportHas("   2 - 012                     1                    0.40                    1.49     "));
  EXPECT_EQ(LogLines().back(), "N " + std::to_string(g.oznaka_tabele) + " TRIADS " +
                                   std::to_string(g.oznaka_tabele) + " 2 (3)");

  // An edge is a mutual dyad; a triangle of edges is 300.
  net1& h = Net(3);
  Edge(h, 1, 2);
  Edge(h, 2, 3);
  Edge(h, 1, 3);
  std::array<std::uint64_t, 16> want{};
  want[15] = 1;
  EXPECT_EQ(CountTriads(h, nullptr, nullptr), want);

  // Models: six groups between 106-dash separators.
  const std::size_t from = st.report.Lines().size();
  ASSERT_TRUE(ComputeTriadsOrBrokerage(st, false, false, true));
  int separators = 0;
  for (const auto& l : Report(from)) separators += l == std::string(106, '-');
  EXPECT_EQ(separators, 8);
  EXPECT_TRUE(ReportHas("  16 - 300                     1                    1.00                    0.00     Balance"));
}

// Fewer than three vertices: no triads, no density to divide by; every row
// is "??" and there is no chi-square.
TEST_F(Triads, NetworksWithoutTriadsReportNoChiSquare) {
  for (int n : {0, 1, 2}) {
    SCOPED_TRACE(n);
    net1& g = Net(n);
    if (n == 2) Arc(g, 1, 2);
    const std::size_t from = st.report.Lines().size();
    ASSERT_TRUE(ComputeTriadsOrBrokerage(st, false, false, false));
    for (const auto& l : Report(from)) EXPECT_EQ(l.find("Chi-Square"), std::string::npos) << l;
    int unknown = 0;
    for (const auto& l : Report(from)) unknown += l.find("??") != std::string::npos;
    EXPECT_EQ(unknown, 16);
    for (int t = 0; t < 16; ++t) EXPECT_EQ(st.CommandResults[t], 0) << t;
  }
  ExpectNoNanInf();
}

// The empty triads are C(n, 3) in exact integers, also where a rounded
// product of reals is off by one.
TEST_F(Triads, EmptyTriadsAreCountedExactly) {
  for (std::uint64_t n : {3499999ull, 3100003ull}) {
    // Without vertex records: only the lines matter here.
    std::unique_ptr<net1> owned = MakeNetwork(static_cast<int>(n), 0, false, nullptr);
    net1& g = *owned;
    Arc(g, 1, 2);
    const unsigned __int128 all = static_cast<unsigned __int128>(n) * (n - 1) * (n - 2) / 6;
    const std::array<std::uint64_t, 16> c = CountTriads(g, nullptr, nullptr);
    EXPECT_EQ(c[1], n - 2);
    EXPECT_EQ(c[0], static_cast<std::uint64_t>(all) - (n - 2)) << n;
  }
}

TEST_F(Triads, BrokerageRoles) {
  struct Case {
    const char* name;
    std::vector<std::array<int, 3>> lines;  // from, to, 1 for an edge
    std::vector<std::int32_t> groups;
    std::array<std::int32_t, 5> broker;  // vertex 2 in the five roles
  } cases[] = {
      {"path, representative", {{1, 2, 0}, {2, 3, 0}}, {1, 1, 2}, {0, 0, 1, 0, 0}},
      {"path, gatekeeper", {{1, 2, 0}, {2, 3, 0}}, {2, 1, 1}, {0, 0, 0, 1, 0}},
      {"path, itinerant", {{1, 2, 0}, {2, 3, 0}}, {1, 2, 1}, {0, 1, 0, 0, 0}},
      {"path, liaison", {{1, 2, 0}, {2, 3, 0}}, {1, 2, 3}, {0, 0, 0, 0, 1}},
      {"path, coordinator", {{1, 2, 0}, {2, 3, 0}}, {4, 4, 4}, {1, 0, 0, 0, 0}},
      {"mutual both ways", {{1, 2, 1}, {2, 3, 1}}, {1, 1, 2}, {0, 0, 1, 1, 0}},
      {"mutual, one group", {{1, 2, 1}, {2, 3, 1}}, {1, 1, 1}, {2, 0, 0, 0, 0}},
      {"out-star", {{2, 1, 0}, {2, 3, 0}}, {1, 1, 2}, {0, 0, 0, 0, 0}},
      {"closed", {{1, 2, 0}, {2, 3, 0}, {1, 3, 0}}, {1, 1, 2}, {0, 0, 0, 0, 0}},
      {"111D", {{1, 2, 1}, {3, 2, 0}}, {1, 2, 3}, {0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Net(3);
    for (const auto& l : c.lines) (l[2] ? Edge : Arc)(g, l[0], l[1], 1);
    clu1* groups = NewPartition(st, 3, true);
    std::copy(c.groups.begin(), c.groups.end(), groups->p.begin() + 1);
    const std::size_t before = st.Partitions.size();
    ASSERT_TRUE(ComputeTriadsOrBrokerage(st, true, true, true));
    ASSERT_EQ(st.Partitions.size(), before + 5);
    for (int r = 0; r < 5; ++r) {
      EXPECT_EQ(st.Partitions[before + r]->p[2], c.broker[r]) << "role " << r;
      EXPECT_EQ(st.Partitions[before + r]->p[1] + st.Partitions[before + r]->p[3], 0);
    }
    EXPECT_EQ(st.CurrentPartition->vsebina,
              std::to_string(st.CurrentPartition->oznaka_tabele) + ". Liaisons in N" +
                  std::to_string(g.oznaka_tabele) + " according to C" +
                  std::to_string(groups->oznaka_tabele) + " (3)");
  }
  // Groups of another size make nothing.
  NewPartition(st, 2, true);
  const std::size_t before = st.Partitions.size();
  EXPECT_FALSE(ComputeTriadsOrBrokerage(st, true, true, true));
  EXPECT_EQ(st.Partitions.size(), before);
}

}  // namespace
}  // namespace vexal
