// Citation weights: the counts of the three methods and the four
// normalizations on small networks, the main path with its ties, counts
// beyond 64 and beyond 128 bits, logarithms of networks whose counts are all
// 1, the main path of a large network, and networks that are not acyclic.
#include "analysis/citation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "fixture.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {
namespace {

using Citation = AnalysisTest;

std::vector<double> Values(const net1& g) {
  std::vector<double> out;
  ForEachLine(g, [&](linesp x) { out.push_back(g.L(x).val); });
  return out;
}

std::vector<double> Weights(const State& st) {
  const vec& v = *st.CurrentVector;
  return {v.p.begin() + 1, v.p.begin() + 1 + v.dimen};
}

TEST_F(Citation, MethodsAndNormalizations) {
  struct Case {
    int method, normalization;
    std::vector<double> arcs, vertices;
    const char* reportLine;  // nullptr: none of the normalizing lines
  };
  // Arcs 1->3, 2->3, 3->4.
  const Case cases[] = {
      {kSPC, kNormFlow, {0.5, 0.5, 1}, {0.5, 0.5, 1, 1},
       "Weights of arcs and weights of vertices normalized by: 2"},
      {kSPC, kNormCounters, {1, 1, 2}, {1, 1, 2, 2}, nullptr},
      {kSPC, kNormMax, {0.5, 0.5, 1}, {0.5, 0.5, 1, 1}, "Weights of arcs normalized by: 2"},
      // F = 1, 1, 3, 4; B = 1, 1, 1, 1; T = 1 + 4.
      {kSPLC, kNormFlow, {0.2, 0.2, 0.6}, {0.2, 0.2, 0.6, 0.8},
       "Weights of arcs and weights of vertices normalized by: 5"},
      // F = 1, 1, 3, 4; B = 3, 3, 2, 1.
      {kSPNP, kNormCounters, {2, 2, 3}, {3, 3, 6, 4}, nullptr},
      // T = 1 + 4 (the sink) + 1 + 1 + 3 (the vertices with arcs out).
      {kSPNP, kNormFlow, {0.2, 0.2, 0.3}, {0.3, 0.3, 0.6, 0.4},
       "Weights of arcs and weights of vertices normalized by: 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.method) + " " + std::to_string(c.normalization));
    net1& g = Net(4);
    Arc(g, 1, 3);
    Arc(g, 2, 3);
    Arc(g, 3, 4);
    const std::size_t from = st.report.Lines().size();
    ASSERT_TRUE(ComputeCitationWeights(st, c.method, c.normalization, true));
    const net1& weighted = *st.Networks[st.Networks.size() - 2];
    const std::vector<double> arcs = Values(weighted), vertices = Weights(st);
    ASSERT_EQ(arcs.size(), c.arcs.size());
    for (std::size_t k = 0; k < arcs.size(); ++k) EXPECT_DOUBLE_EQ(arcs[k], c.arcs[k]) << k;
    ASSERT_EQ(vertices.size(), c.vertices.size());
    for (std::size_t k = 0; k < vertices.size(); ++k) EXPECT_DOUBLE_EQ(vertices[k], c.vertices[k]) << k;
    EXPECT_EQ(Values(g), (std::vector<double>{1, 1, 1})) << "the copy is weighed, not the network";
    const std::vector<std::string> report = Report(from);
    if (c.reportLine != nullptr) {
      EXPECT_NE(std::find(report.begin(), report.end(), c.reportLine), report.end());
    }
  }
}

// The heaviest arcs from the sources together, then from each vertex on the
// path; equal arcs are all kept, so the path may branch.
TEST_F(Citation, MainPathTitlesAndLogLine) {
  net1& g = Net(6);
  Arc(g, 1, 3);
  Arc(g, 2, 3);
  Arc(g, 3, 4);
  Arc(g, 3, 5);
  Arc(g, 5, 6);
  Arc(g, 4, 6);
  Arc(g, 2, 6);
  const std::size_t networks = st.Networks.size();
  ASSERT_TRUE(ComputeCitationWeights(st, kSPC, kNormCounters, false));
  // F = 1, 1, 2, 2, 2, 5 with B = 2, 3, 2, 1, 1, 1: arc weights 2, 2, 2, 2, 2, 2, 1.
  EXPECT_EQ(Values(g), (std::vector<double>{2, 2, 2, 2, 2, 2, 1}));
  ASSERT_EQ(st.Networks.size(), networks + 1);
  const net1& path = *st.CurrentNetwork;
  EXPECT_EQ(path.dimen, 6);
  EXPECT_EQ(path.LineCount(), 6u) << "every arc but 2->6";
  int marked = 0;
  ForEachLine(g, [&](linesp x) { marked += g.L(x).k == 2; });
  EXPECT_EQ(marked, 6);
  const std::string o = std::to_string(g.oznaka_tabele);
  EXPECT_EQ(g.vsebina, o + ". Citation weights SPC [counters] of N" + o + " (6)");
  EXPECT_EQ(path.vsebina, std::to_string(path.oznaka_tabele) + ". Main path SPC [counters] of N" + o + " (6)");
  EXPECT_EQ(st.CurrentVector->vsebina, std::to_string(st.CurrentVector->oznaka_tabele) +
                                           ". Citation weights SPC [counters] of N" + o + " (6)");
  EXPECT_EQ(st.CurrentPartition->vsebina, std::to_string(st.CurrentPartition->oznaka_tabele) +
                                              ". Vertices on Main path SPC [counters] of N" + o + " (6)");
  EXPECT_EQ(LogLines().back(),
            "V " + std::to_string(st.CurrentVector->oznaka_tabele) + " CITSPC " + o + " 2 0 (6)");

  // A sharper choice: only 1->2 leaves the source with the largest weight.
  net1& h = Net(4);
  Arc(h, 1, 2);
  Arc(h, 2, 3);
  Arc(h, 2, 4);
  Arc(h, 1, 4);
  ASSERT_TRUE(ComputeCitationWeights(st, kSPC, kNormFlow, true));
  EXPECT_EQ(std::vector<std::int32_t>(st.CurrentPartition->p.begin() + 1, st.CurrentPartition->p.end()),
            (std::vector<std::int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(st.CurrentNetwork->LineCount(), 3u);
}

// Counts of 2^k paths through k diamonds in a row: exact beyond 64 bits,
// and beyond 128 bits with extended reals and a report line; every arc
// carries half of the paths either way.
TEST_F(Citation, LongChainsOfDiamonds) {
  // 2^k paths: in 64 bits, just past them, in 128 bits, past those.
  const std::pair<int, const char*> cases[] = {{40, "1099511627776"},
                                               {64, "18446744073709551616"},
                                               {100, "1267650600228229401496703205376"},
                                               {130, nullptr}};
  for (const auto& [k, total] : cases) {
    SCOPED_TRACE(k);
    net1& g = Net(3 * k + 1);
    for (int i = 0; i < k; ++i) {
      const int a = 3 * i + 1;
      Arc(g, a, a + 1);
      Arc(g, a, a + 2);
      Arc(g, a + 1, a + 3);
      Arc(g, a + 2, a + 3);
    }
    const std::size_t from = st.report.Lines().size();
    ASSERT_TRUE(ComputeCitationWeights(st, kSPC, kNormFlow, false));
    for (double w : Values(g)) ASSERT_DOUBLE_EQ(w, 0.5);
    const std::vector<double> v = Weights(st);
    EXPECT_DOUBLE_EQ(v[0], 1);
    EXPECT_DOUBLE_EQ(v[1], 0.5);
    const std::vector<std::string> report = Report(from);
    const bool extended =
        std::find(report.begin(), report.end(),
                  "Numbers of search paths exceed 2^128 - 1: they are counted with extended reals.") !=
        report.end();
    EXPECT_EQ(extended, k > 127);
    if (total != nullptr) {
      EXPECT_NE(std::find(report.begin(), report.end(),
                          std::string("Weights of arcs and weights of vertices normalized by: ") + total),
                report.end());
    }
  }
}

// Logarithms when every count is 1: the largest weight is 0 and the weights
// stay 0 (no division by 0).
TEST_F(Citation, LogarithmsOfSingleArc) {
  net1& g = Net(2);
  Arc(g, 1, 2);
  ASSERT_TRUE(ComputeCitationWeights(st, kSPC, kNormLogs, false));
  EXPECT_EQ(Values(g), (std::vector<double>{0}));
  EXPECT_EQ(Weights(st), (std::vector<double>{0, 0}));
  EXPECT_TRUE(ReportHas("Weights of arcs logged and normalized by: 0.00000000000000000000"));
  ExpectNoNanInf();
  net1& h = Net(2);
  Arc(h, 1, 2);
  ASSERT_TRUE(ComputeCitationWeights(st, kSPC, kNormCounters, false));
  EXPECT_EQ(Values(h), (std::vector<double>{1}));
}

// On a network whose vertices are numbered in a topological order, the arcs
// the main path must hold given the arc weights: the heaviest arcs out of all
// sources together, then the heaviest out of each vertex reached, in order.
std::vector<linesp> MainPathArcs(const net1& g) {
  const int n = g.dimen;
  auto tail = [&](linesp x) {
    int t, h;
    LineTailHead(g.L(x), t, h);
    return t;
  };
  auto head = [&](linesp x) {
    int t, h;
    LineTailHead(g.L(x), t, h);
    return h;
  };
  std::vector<int> in(static_cast<std::size_t>(n) + 1, 0);
  ForEachLine(g, [&](linesp x) { ++in[head(x)]; });
  std::vector<char> reached(in.size(), 0);
  std::vector<linesp> path;
  auto heaviest = [&](auto leaves) {
    double M = -1e300;
    ForEachLine(g, [&](linesp x) {
      if (leaves(tail(x))) M = std::max(M, g.L(x).val);
    });
    ForEachLine(g, [&](linesp x) {
      if (!leaves(tail(x)) || g.L(x).val != M) return;
      path.push_back(x);
      reached[tail(x)] = reached[head(x)] = 1;
    });
  };
  heaviest([&](int v) { return in[v] == 0; });
  for (int v = 1; v <= n; ++v)
    if (in[v] > 0 && reached[v]) heaviest([v](int t) { return t == v; });
  std::sort(path.begin(), path.end());
  return path;
}

// A large network with one source of two arcs, and the same with two
// hundred sources more: the main path starts from the heaviest arcs of the sources
// either way, ties kept.
TEST_F(Citation, MainPathOfALargeNetworkFromFewOrManySources) {
  constexpr int kBody = 400, kMoreSources = 200;
  for (const int more : {0, kMoreSources}) {
    net1& g = Net(kBody + more);
    std::uint32_t seed = 11;
    auto below = [&seed](int v) {  // a vertex of the body before v
      seed = seed * 1103515245u + 12345u;
      return 2 + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(v - 2));
    };
    Arc(g, 1, 2);
    Arc(g, 1, 3);
    for (int v = 4; v <= kBody; ++v) Arc(g, below(v), v);
    for (int k = 0; k < 3 * kBody; ++k) {
      const int v = 4 + k % (kBody - 3);
      Arc(g, below(v), v);
    }
    for (int s = kBody + 1; s <= kBody + more; ++s) Arc(g, s, below(kBody));
    ASSERT_TRUE(ComputeCitationWeights(st, kSPC, kNormCounters, false)) << more;
    std::vector<linesp> marked;
    ForEachLine(g, [&](linesp x) {
      if (g.L(x).k == 2) marked.push_back(x);
    });
    EXPECT_EQ(marked, MainPathArcs(g)) << more;
    EXPECT_EQ(st.CurrentNetwork->LineCount(), marked.size()) << more;
  }
}

TEST_F(Citation, NotAcyclicMakesNothing) {
  const std::vector<std::vector<std::array<int, 3>>> networks = {
      {{1, 2, 0}, {2, 1, 0}}, {{1, 2, 1}}, {{1, 1, 0}}, {}};
  for (const auto& lines : networks) {
    net1& g = Net(2);
    for (const auto& l : lines) AddLine(g, l[0], l[1], 1, 1, 1, l[2] == 1, {}, 0);
    const std::size_t networksBefore = st.Networks.size(), vectors = st.Vectors.size();
    EXPECT_FALSE(ComputeCitationWeights(st, kSPC, kNormFlow, true));
    EXPECT_EQ(st.Networks.size(), networksBefore);
    EXPECT_EQ(st.Vectors.size(), vectors);
    EXPECT_EQ(st.CurrentNetwork, &g);
  }
}

}  // namespace
}  // namespace vexal
