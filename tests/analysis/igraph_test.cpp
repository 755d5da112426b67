// Cross-checks with igraph on random simple networks (fixed seeds), directed
// and undirected: maximum flow values, the numbers of geodesics, the sizes of
// influence domains, the diameter and the distribution of distances; the
// triadic census (directed), and the triangles and blocks (undirected).
//
// igraph counts each unordered pair once on an undirected network, where the
// distribution here counts ordered pairs; the comparison doubles igraph's.
// Its geodesic counts include the source itself (1), which the matrix holds
// as the closed walks through it, so only the cells off the diagonal are
// compared.
#include "fixture.h"

#ifdef VEXAL_HAVE_IGRAPH
#include <igraph.h>

#include <random>
#include <set>

#include "analysis/bicomponents.h"
#include "analysis/distances.h"
#include "analysis/flow.h"
#include "analysis/geodesics.h"
#include "analysis/influence.h"
#include "analysis/rings.h"
#include "analysis/triads.h"
#endif

namespace vexal {
namespace {

#ifdef VEXAL_HAVE_IGRAPH

struct Graph {
  igraph_t g;
  igraph_vector_t capacity;
  Graph(int n, const std::vector<std::tuple<int, int, double>>& lines, bool directed) {
    igraph_vector_int_t ends;
    igraph_vector_int_init(&ends, static_cast<igraph_integer_t>(2 * lines.size()));
    igraph_vector_init(&capacity, static_cast<igraph_integer_t>(lines.size()));
    for (std::size_t k = 0; k < lines.size(); ++k) {
      VECTOR(ends)[2 * k] = std::get<0>(lines[k]) - 1;
      VECTOR(ends)[2 * k + 1] = std::get<1>(lines[k]) - 1;
      VECTOR(capacity)[k] = std::get<2>(lines[k]);
    }
    igraph_create(&g, &ends, n, directed);
    igraph_vector_int_destroy(&ends);
  }
  ~Graph() {
    igraph_destroy(&g);
    igraph_vector_destroy(&capacity);
  }
};

// A simple network (no loops, no two lines between the same ordered pair,
// or unordered pair for edges) with integer values 1..4.
std::vector<std::tuple<int, int, double>> RandomLines(std::mt19937& rng, int n, int m, bool directed) {
  std::set<std::pair<int, int>> seen;
  std::vector<std::tuple<int, int, double>> out;
  for (int e = 0; e < m; ++e) {
    int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
    if (a == b) continue;
    const std::pair<int, int> key = directed ? std::pair{a, b} : std::pair{std::min(a, b), std::max(a, b)};
    if (!seen.insert(key).second) continue;
    out.push_back({a, b, 1.0 + static_cast<double>(rng() % 4)});
  }
  return out;
}

using IGraph = AnalysisTest;

TEST_F(IGraph, ResultsAgree) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    const bool directed = seed % 2 == 1;
    SCOPED_TRACE(std::to_string(seed) + (directed ? " directed" : " undirected"));
    std::mt19937 rng(seed);
    const int n = 30 + static_cast<int>(rng() % 30);
    const auto lines = RandomLines(rng, n, 3 * n, directed);
    net1& net = Net(n);
    for (auto [a, b, v] : lines) AddLine(net, a, b, 1, 1, v, !directed, {}, 0);
    Graph ig(n, lines, directed);

    // Maximum flows by values between a few pairs.
    for (int k = 0; k < 5; ++k) {
      const int s = 1 + static_cast<int>(rng() % n);
      int t = 1 + static_cast<int>(rng() % n);
      if (t == s) t = s % n + 1;
      igraph_real_t value = 0;
      igraph_maxflow_value(&ig.g, &value, s - 1, t - 1, &ig.capacity, nullptr);
      st.CurrentNetwork = &net;
      ASSERT_TRUE(ComputeMaximumFlow(st, s, t, false, false, nullptr));
      EXPECT_DOUBLE_EQ(st.CommandResults[0], value) << s << " " << t;
    }

    // The numbers of geodesics.
    GeodesicSearch search(net);
    std::vector<std::int32_t> length(static_cast<std::size_t>(n) * n);
    std::vector<std::uint64_t> count(length.size());
    search.Rows(1, n, 2, length.data(), count.data());
    igraph_vector_int_t nrgeo;
    igraph_vector_int_init(&nrgeo, 0);
    for (int s = 1; s <= n; ++s) {
      igraph_get_all_shortest_paths(&ig.g, nullptr, nullptr, &nrgeo, s - 1, igraph_vss_all(), IGRAPH_OUT);
      for (int t = 1; t <= n; ++t) {
        if (t == s) continue;
        EXPECT_EQ(count[static_cast<std::size_t>(s - 1) * n + t - 1],
                  static_cast<std::uint64_t>(VECTOR(nrgeo)[t - 1]))
            << s << " " << t;
      }
    }
    igraph_vector_int_destroy(&nrgeo);

    // Influence domains within 2 steps and without a limit, in every mode.
    igraph_vector_int_t sizes;
    igraph_vector_int_init(&sizes, 0);
    for (int mode : {ModeInput, ModeOutput, ModeAll}) {
      for (int limit : {0, 2}) {
        st.CurrentNetwork = &net;
        ASSERT_TRUE(ComputeInfluenceDomains(st, mode, limit, 2));
        const igraph_neimode_t m = mode == ModeInput ? IGRAPH_IN : mode == ModeOutput ? IGRAPH_OUT : IGRAPH_ALL;
        igraph_neighborhood_size(&ig.g, &sizes, igraph_vss_all(), limit == 0 ? n : limit, m, 1);
        for (int v = 1; v <= n; ++v)
          EXPECT_EQ(st.CurrentPartition->p[v], VECTOR(sizes)[v - 1]) << mode << " " << limit << " " << v;
      }
    }
    igraph_vector_int_destroy(&sizes);

    // The diameter.
    igraph_real_t diameter = 0;
    igraph_diameter(&ig.g, &diameter, nullptr, nullptr, nullptr, nullptr, true, true);
    st.CurrentNetwork = &net;
    ASSERT_TRUE(NetworkDiameter(st, 2));
    EXPECT_EQ(st.CommandResults[0], diameter);

    // The distribution of distances and the pairs not reached.
    igraph_vector_t hist;
    igraph_vector_init(&hist, 0);
    igraph_real_t unconnected = 0;
    igraph_path_length_hist(&ig.g, &hist, &unconnected, true);
    const double factor = directed ? 1 : 2;
    ASSERT_TRUE(DistanceDistribution(st, false, 2));
    ASSERT_EQ(st.CurrentVector->dimen, igraph_vector_size(&hist));
    for (int d = 1; d <= st.CurrentVector->dimen; ++d)
      EXPECT_EQ(st.CurrentVector->p[d], factor * VECTOR(hist)[d - 1]) << d;
    EXPECT_TRUE(ReportHas(" Number of unreachable pairs: " +
                          std::to_string(static_cast<long long>(factor * unconnected))));
    igraph_vector_destroy(&hist);

    if (directed) {
      igraph_vector_t census;
      igraph_vector_init(&census, 0);
      igraph_triad_census(&ig.g, &census);
      const std::array<std::uint64_t, 16> ours = CountTriads(net, nullptr, nullptr);
      for (int t = 0; t < 16; ++t) EXPECT_EQ(static_cast<double>(ours[t]), VECTOR(census)[t]) << t;
      igraph_vector_destroy(&census);
    } else {
      igraph_integer_t blocks = 0;
      igraph_biconnected_components(&ig.g, &blocks, nullptr, nullptr, nullptr, nullptr);
      st.CurrentNetwork = &net;
      EXPECT_EQ(ComputeBiconnectedComponents(st, st.CurrentHierarchy, false, false, 2, true), blocks);
      igraph_vector_int_t triangles;
      igraph_vector_int_init(&triangles, 0);
      igraph_list_triangles(&ig.g, &triangles);
      st.CurrentNetwork = &net;
      ASSERT_TRUE(CountThreeRings(st, kRings3Undirected, true));
      double sum = 0;
      ForEachLine(*st.CurrentNetwork, [&](linesp x) { sum += st.CurrentNetwork->L(x).val; });
      // Each triangle passes three lines; igraph lists three vertices per triangle.
      const double found = static_cast<double>(igraph_vector_int_size(&triangles)) / 3;
      EXPECT_EQ(sum, 3 * found);
      igraph_vector_int_destroy(&triangles);
    }
  }
}

#else

TEST(IGraph, ResultsAgree) {
  GTEST_SKIP() << "igraph was not found when the tests were built (Debian package libigraph-dev)";
}

#endif

}  // namespace
}  // namespace vexal
