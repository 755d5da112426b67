// Ring counts through every line: the small cases of each kind, parallel
// lines counted as the merge of sorted rings pairs them, wrong line kinds
// refused without change, and on random simple networks the counts against
// plain enumeration of every triple and quadruple of vertices.
#include "analysis/rings.h"

#include <random>

#include "fixture.h"

namespace vexal {
namespace {

using Rings = AnalysisTest;

struct Ln {
  int a, b;
};

std::vector<double> Values(const net1& g) {
  std::vector<double> out;
  ForEachLine(g, [&](linesp x) { out.push_back(g.L(x).val); });
  return out;
}

TEST_F(Rings, SmallCases) {
  struct Case {
    const char* name;
    int n;
    std::vector<Ln> lines;
    bool edges;
    bool four;
    int kind;
    std::vector<double> values;  // of the lines, oldest first
  };
  const std::vector<Ln> transitive{{1, 2}, {2, 3}, {1, 3}}, cycle{{1, 2}, {2, 3}, {3, 1}};
  const std::vector<Ln> diamond{{1, 2}, {2, 4}, {1, 3}, {3, 4}};
  const std::vector<Ln> parents{{1, 2}, {1, 3}, {5, 2}, {5, 3}};
  const std::vector<Ln> square{{1, 2}, {2, 3}, {3, 4}, {4, 1}};
  const Case cases[] = {
      {"transitive", 3, transitive, false, false, kRings3Transitive, {1, 1, 1}},
      {"shortcut", 3, transitive, false, false, kRings3Shortcuts, {0, 0, 1}},
      {"not cyclic", 3, transitive, false, false, kRings3Cyclic, {0, 0, 0}},
      {"all on a transitive triangle", 3, transitive, false, false, kRings3All, {1, 1, 1}},
      {"all on a cycle", 3, cycle, false, false, kRings3All, {1, 1, 1}},
      {"cyclic", 3, cycle, false, false, kRings3Cyclic, {1, 1, 1}},
      {"undirected triangle", 3, transitive, true, false, kRings3Undirected, {1, 1, 1}},
      // A doubled edge: the merge pairs one line of each side per neighbour.
      {"parallel edges", 3, {{1, 2}, {1, 2}, {2, 3}, {1, 3}}, true, false, kRings3Undirected, {1, 1, 1, 1}},
      // Of two parallel lines the later stands first in the sorted ring.
      {"parallel arcs", 3, {{1, 2}, {1, 2}, {2, 3}, {1, 3}}, false, false, kRings3Transitive, {0, 1, 1, 1}},
      {"square", 4, square, true, true, kRings4Undirected, {1, 1, 1, 1}},
      {"diamond", 4, diamond, false, true, kRings4Diamond, {1, 1, 1, 1}},
      {"diamond is not genealogical", 4, diamond, false, true, kRings4Genealogical, {0, 0, 0, 0}},
      {"diamond is not cyclic", 4, diamond, false, true, kRings4Cyclic, {0, 0, 0, 0}},
      {"diamond, all", 4, diamond, false, true, kRings4All, {1, 1, 1, 1}},
      {"two parents", 5, parents, false, true, kRings4Genealogical, {1, 1, 1, 1}},
      {"cyclic square", 4, square, false, true, kRings4Cyclic, {1, 1, 1, 1}},
      {"transitive path", 4, {{1, 2}, {2, 3}, {3, 4}, {1, 4}}, false, true, kRings4Transitive, {1, 1, 1, 1}},
      // Two lines from 1 to 2 and a path 2 -> 3 -> 2 visit vertex 2 twice: no ring.
      {"parallel lines are no ring", 3, {{1, 2}, {1, 2}, {2, 3}, {3, 2}}, false, true, kRings4Transitive, {0, 0, 0, 0}},
      {"shortcut of a path", 4, {{1, 2}, {2, 3}, {3, 4}, {1, 4}}, false, true, kRings4Shortcuts, {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Net(c.n);
    for (const Ln& l : c.lines) (c.edges ? Edge : Arc)(g, l.a, l.b, 7);
    ASSERT_TRUE(c.four ? CountFourRings(st, c.kind, true) : CountThreeRings(st, c.kind, true));
    ASSERT_NE(st.CurrentNetwork, &g);
    EXPECT_EQ(Values(*st.CurrentNetwork), c.values);
    EXPECT_EQ(Values(g), std::vector<double>(c.lines.size(), 7)) << "the source is left";
  }
  const std::string net = std::to_string(st.CurrentNetwork->oznaka_tabele);
  EXPECT_EQ(st.CurrentNetwork->vsebina, net + ". Shortcuts 4-rings count of N" +
                                            std::to_string(st.CurrentNetwork->oznaka_tabele - 1) + " (4)");
  EXPECT_EQ(LogLines().back(), "N " + net + " RINGS4 " + std::to_string(st.CurrentNetwork->oznaka_tabele - 1) +
                                   " [6,1] (4)");
  EXPECT_TRUE(ReportHas(" 1 Undirected 4-rings found."));
}

TEST_F(Rings, WrongLineKindsChangeNothing) {
  net1& g = Net(3);
  Arc(g, 1, 2, 5);
  Edge(g, 2, 3, 5);
  const std::size_t networks = st.Networks.size(), reported = st.report.Lines().size();
  EXPECT_FALSE(CountThreeRings(st, kRings3Undirected, false));
  EXPECT_FALSE(CountFourRings(st, kRings4Cyclic, true));
  EXPECT_EQ(p.MessageTexts(),
            (std::vector<std::string>{"There are (some) arcs in the network. Transform them to edges first!",
                                      "There are (some) edges in the network. Transform them to arcs first!"}));
  EXPECT_EQ(st.Networks.size(), networks);
  EXPECT_EQ(st.report.Lines().size(), reported);
  EXPECT_EQ(Values(g), (std::vector<double>{5, 5}));
}

TEST_F(Rings, RandomSimpleNetworksAgainstEnumeration) {
  std::mt19937 rng(3);
  for (int round = 0; round < 30; ++round) {
    const int n = 4 + static_cast<int>(rng() % 9);
    const bool undirected = round % 2 == 0;
    std::vector<std::vector<int>> a(n + 1, std::vector<int>(n + 1, 0));
    std::vector<Ln> lines;
    for (int x = 1; x <= n; ++x)
      for (int y = 1; y <= n; ++y) {
        if (x == y || (undirected && y < x) || rng() % 3 != 0) continue;
        a[x][y] = 1;
        if (undirected) a[y][x] = 1;
        lines.push_back({x, y});
      }
    if (lines.empty()) continue;
    auto check = [&](bool four, int kind, auto expected) {
      SCOPED_TRACE(std::to_string(round) + (four ? " four " : " three ") + std::to_string(kind));
      net1& g = Net(n);
      for (const Ln& l : lines) (undirected ? Edge : Arc)(g, l.a, l.b, 1);
      ASSERT_TRUE(four ? CountFourRings(st, kind, false) : CountThreeRings(st, kind, false));
      std::vector<double> want;
      for (const Ln& l : lines) want.push_back(expected(l.a, l.b));
      // The rings were re-threaded, the order of all lines is kept.
      EXPECT_EQ(Values(g), want);
    };
    // The 4-cycles u -> v -> x -> y -> u of four distinct vertices (with a
    // symmetric matrix: the undirected ones through the edge u - v).
    auto fourCycles = [&](int u, int v) {
      int c = 0;
      for (int x = 1; x <= n; ++x)
        for (int y = 1; y <= n; ++y)
          if (x != u && x != v && y != u && y != v && x != y && a[v][x] && a[x][y] && a[y][u]) ++c;
      return c;
    };
    if (undirected) {
      check(false, kRings3Undirected, [&](int u, int v) {
        int c = 0;
        for (int w = 1; w <= n; ++w) c += a[u][w] && a[v][w];
        return c;
      });
      check(true, kRings4Undirected, fourCycles);
    } else {
      check(false, kRings3Cyclic, [&](int u, int v) {
        int c = 0;
        for (int w = 1; w <= n; ++w) c += a[v][w] && a[w][u];
        return c;
      });
      check(false, kRings3Transitive, [&](int u, int v) {
        int c = 0;
        for (int w = 1; w <= n; ++w) c += (a[u][w] && a[w][v]) + (a[v][w] && a[u][w]) + (a[w][u] && a[w][v]);
        return c;
      });
      check(true, kRings4Cyclic, fourCycles);
    }
  }
}

// Parallel lines and loops: the merge of two sorted rings pairs, for every
// common neighbour w, as many lines as the smaller side has, so a line s
// from u to v counts the sum over w of min(lines at u, lines at v) of the
// kind, whatever their relations; loops never count. Counted on one thread
// or several.
TEST_F(Rings, RandomMultigraphsCountAsTheMergePairsLines) {
  std::mt19937 rng(9);
  for (int round = 0; round < 30; ++round) {
    const int n = 3 + static_cast<int>(rng() % 8);
    const bool undirected = round % 2 == 0;
    std::vector<std::vector<int>> c(n + 1, std::vector<int>(n + 1, 0));
    std::vector<Ln> lines;
    const int m = static_cast<int>(rng() % (3 * n));
    for (int k = 0; k < m; ++k) {
      const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      lines.push_back({a, b});
      ++c[a][b];
      if (undirected && a != b) ++c[b][a];
    }
    SCOPED_TRACE(round);
    net1& g = Net(n);
    // Lines of different relations between one pair count alike.
    for (const Ln& l : lines) AddLine(g, l.a, l.b, 1, 1 + static_cast<int>(rng() % 2), 1, undirected, {}, 0);
    // On several threads, the vertices being shared among them, the counts
    // are the same.
    const int threads = round % 3 == 0 ? 1 : 3;
    ASSERT_TRUE(CountThreeRings(st, undirected ? kRings3Undirected : kRings3Cyclic, false, threads));
    std::vector<double> want;
    for (const Ln& l : lines) {
      int k = 0;
      if (l.a != l.b)
        for (int w = 1; w <= n; ++w)
          if (w != l.a && w != l.b)
            k += undirected ? std::min(c[l.a][w], c[l.b][w]) : std::min(c[w][l.a], c[l.b][w]);
      want.push_back(k);
    }
    EXPECT_EQ(Values(g), want);
  }
}

}  // namespace
}  // namespace vexal
