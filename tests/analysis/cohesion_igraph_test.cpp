// Cores, CC1 and constraint against igraph on random simple networks (fixed
// seeds): coreness IN, OUT and ALL on directed networks are the generalized
// cores of codes 1, 2 and 4 (igraph's ALL adds the in- and out-degrees), ALL
// on undirected ones code 3; the local transitivity is CC1 where a vertex
// has two neighbours or more; the weighted constraint is the aggregate
// constraint (igraph leaves isolated vertices undefined, here they get 1).
#include "fixture.h"

#ifdef VEXAL_HAVE_IGRAPH
#include <igraph.h>

#include <cmath>
#include <random>
#include <set>

#include "analysis/cohesion.h"
#include "analysis/pcores.h"
#include "objects/vectors.h"
#endif

namespace vexal {
namespace {

#ifdef VEXAL_HAVE_IGRAPH

using CohesionIGraph = AnalysisTest;

std::vector<double> IGraphCores(const igraph_t& g, igraph_neimode_t mode) {
  igraph_vector_int_t c;
  igraph_vector_int_init(&c, 0);
  igraph_coreness(&g, &c, mode);
  std::vector<double> out{0};
  for (igraph_integer_t k = 0; k < igraph_vector_int_size(&c); ++k) out.push_back(static_cast<double>(VECTOR(c)[k]));
  igraph_vector_int_destroy(&c);
  return out;
}

TEST_F(CohesionIGraph, ResultsAgree) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    const bool directed = seed % 2 == 0;
    SCOPED_TRACE(std::to_string(seed) + (directed ? " directed" : " undirected"));
    std::mt19937 rng(seed);
    const int n = 40 + static_cast<int>(rng() % 40);
    // Distinct pairs without loops (unordered for edges), values 1..4.
    std::set<std::pair<int, int>> pairs;
    for (int e = 0; e < 4 * n; ++e) {
      int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      if (!directed && a > b) std::swap(a, b);
      if (a != b) pairs.insert({a, b});
    }
    net1& net = Net(n);
    igraph_vector_int_t ends;
    igraph_vector_t weights;
    igraph_vector_int_init(&ends, 0);
    igraph_vector_init(&weights, 0);
    for (const auto& [a, b] : pairs) {
      const double v = 1.0 + static_cast<double>(rng() % 4);
      AddLine(net, a, b, 1, 1, v, !directed, {}, 0);
      igraph_vector_int_push_back(&ends, a - 1);
      igraph_vector_int_push_back(&ends, b - 1);
      igraph_vector_push_back(&weights, v);
    }
    igraph_t g;
    igraph_create(&g, &ends, n, directed);
    if (directed) {
      EXPECT_EQ(GeneralizedCoreNumbers(net, PCoreInDegree), IGraphCores(g, IGRAPH_IN));
      EXPECT_EQ(GeneralizedCoreNumbers(net, PCoreOutDegree), IGraphCores(g, IGRAPH_OUT));
      EXPECT_EQ(GeneralizedCoreNumbers(net, PCoreInOutDegree), IGraphCores(g, IGRAPH_ALL));
    } else {
      EXPECT_EQ(GeneralizedCoreNumbers(net, PCoreAllDegree), IGraphCores(g, IGRAPH_ALL));
      igraph_vector_t local, constraint;
      igraph_vector_init(&local, 0);
      igraph_vector_init(&constraint, 0);
      igraph_transitivity_local_undirected(&g, &local, igraph_vss_all(), IGRAPH_TRANSITIVITY_ZERO);
      igraph_constraint(&g, &constraint, igraph_vss_all(), &weights);
      ASSERT_TRUE(ComputeClusteringCoefficients(st, false));
      const vec& cc = *st.Vectors[st.Vectors.size() - 2];
      for (int v = 1; v <= n; ++v)
        if (cc.p[v] < 999999998) {
          EXPECT_NEAR(cc.p[v], VECTOR(local)[v - 1], 1e-12) << v;
        }
      st.CurrentNetwork = &net;
      ASSERT_TRUE(StructuralHoles(st));
      for (int v = 1; v <= n; ++v) {
        const double want = VECTOR(constraint)[v - 1];
        EXPECT_NEAR(st.CurrentVector->p[v], std::isnan(want) ? 1.0 : want, 1e-9) << v;
      }
      igraph_vector_destroy(&local);
      igraph_vector_destroy(&constraint);
    }
    igraph_destroy(&g);
    igraph_vector_int_destroy(&ends);
    igraph_vector_destroy(&weights);
  }
}

#else

TEST(CohesionIGraph, ResultsAgree) {
  GTEST_SKIP() << "igraph was not found when the tests were built (Debian package libigraph-dev)";
}

#endif

}  // namespace
}  // namespace vexal
