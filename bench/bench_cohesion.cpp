// Cores, clustering coefficients, hubs and authorities and constraint
// against igraph (same network, same run): generalized cores of the all
// degree and unit-valued cores against coreness, CC1 against the local
// transitivity, hubs and authorities, on 1,000,000 vertices / 10,000,000
// lines; constraint on 100,000 / 1,000,000. Prints one RATIO line per case.
#include <igraph.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "analysis/cohesion.h"
#include "analysis/hubs.h"
#include "analysis/pcores.h"
#include "bench_common.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "platform/scripted.h"

using namespace vexal;

namespace {

// A simple network (no loops, no parallel lines) in the program and in
// igraph: m random pairs, repeated ones dropped; edges of value 1, or arcs
// of random values.
void Build(State& st, int n, long m, bool edges, igraph_t& graph, igraph_vector_t* weights) {
  std::mt19937_64 rng(20261212);
  std::uniform_int_distribution<int> vertex(1, n);
  std::vector<std::pair<int, int>> pairs;
  pairs.reserve(static_cast<std::size_t>(m));
  for (long e = 0; e < m; ++e) {
    int a = vertex(rng), b = vertex(rng);
    if (a == b) continue;
    if (edges && a > b) std::swap(a, b);
    pairs.emplace_back(a, b);
  }
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  std::shuffle(pairs.begin(), pairs.end(), rng);
  std::uniform_int_distribution<int> value(1, 100);
  net1* net = st.NewNetwork(n, 0);
  igraph_vector_int_t ends;
  igraph_vector_int_init(&ends, static_cast<igraph_integer_t>(2 * pairs.size()));
  if (weights != nullptr) igraph_vector_init(weights, static_cast<igraph_integer_t>(pairs.size()));
  for (std::size_t e = 0; e < pairs.size(); ++e) {
    const double v = edges ? 1.0 : value(rng);
    AddLine(*net, pairs[e].first, pairs[e].second, 1, 1, v, edges, {}, 0);
    VECTOR(ends)[2 * e] = pairs[e].first - 1;
    VECTOR(ends)[2 * e + 1] = pairs[e].second - 1;
    if (weights != nullptr) VECTOR(*weights)[e] = v;
  }
  igraph_create(&graph, &ends, n, edges ? IGRAPH_UNDIRECTED : IGRAPH_DIRECTED);
  igraph_vector_int_destroy(&ends);
}

void Clear(State& st) {
  st.Networks.clear();
  st.Partitions.clear();
  st.Vectors.clear();
  st.CurrentNetwork = nullptr;
  st.CurrentPartition = nullptr;
  st.CurrentVector = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const long m = argc > 2 ? std::atol(argv[2]) : 10000000;
  ScriptedPlatform platform;
  State st(platform);
  st.WorkingDirectory = ".";
  CreateSessionLogFile(st, ".");

  {  // Undirected unit network: cores, unit-valued cores, CC1.
    igraph_t g;
    Build(st, n, m, true, g, nullptr);
    net1* net = st.CurrentNetwork;
    igraph_vector_int_t cores;
    igraph_vector_int_init(&cores, 0);
    const double c = bench::Best(2, [&] { igraph_coreness(&g, &cores, IGRAPH_ALL); });
    const double p = bench::Best(2, [&] {
      st.CurrentNetwork = net;
      ComputeGeneralizedCores(st, PCoreAllDegree);
    });
    bench::Ratio("pcore_all", p, "igraph_coreness", c);
    // Coreness is the easier problem: integer degrees peeled one by one,
    // where valued cores peel real sums of line values at thresholds
    // stepped from the first one, and report every class. On unit lines
    // the classes are the cores all the same.
    const double v = bench::Best(2, [&] {
      st.CurrentNetwork = net;
      ValuedCorePartition(st, ModeAll, false, ValuedCoreThresholds{});
    });
    bench::Ratio("valued_core", v, "igraph_coreness", c);
    igraph_vector_int_destroy(&cores);
    igraph_vector_t local;
    igraph_vector_init(&local, 0);
    const double t = bench::Best(2, [&] {
      igraph_transitivity_local_undirected(&g, &local, igraph_vss_all(), IGRAPH_TRANSITIVITY_ZERO);
    });
    const double cc = bench::Best(2, [&] {
      st.CurrentNetwork = net;
      ComputeClusteringCoefficients(st, false);
    });
    bench::Ratio("cc1", cc, "igraph_transitivity_local_undirected", t);
    igraph_vector_destroy(&local);
    igraph_destroy(&g);
    Clear(st);
  }
  {  // Directed valued network: hubs and authorities.
    igraph_t g;
    igraph_vector_t weights;
    Build(st, n, m, false, g, &weights);
    net1* net = st.CurrentNetwork;
    igraph_vector_t hub, auth;
    igraph_vector_init(&hub, 0);
    igraph_vector_init(&auth, 0);
    igraph_real_t value = 0;
    const double i = bench::Best(2, [&] {
      igraph_hub_and_authority_scores(&g, &hub, &auth, &value, true, &weights, nullptr);
    });
    const double h = bench::Best(2, [&] {
      st.CurrentNetwork = net;
      ComputeHubsAuthorities(st, 10, 10);
    });
    bench::Ratio("hits", h, "igraph_hub_and_authority_scores", i);
    igraph_vector_destroy(&hub);
    igraph_vector_destroy(&auth);
    igraph_vector_destroy(&weights);
    igraph_destroy(&g);
    Clear(st);
  }
  {  // Constraint on a tenth of the size.
    igraph_t g;
    igraph_vector_t weights;
    Build(st, n / 10, m / 10, true, g, &weights);
    net1* net = st.CurrentNetwork;
    igraph_vector_t res;
    igraph_vector_init(&res, 0);
    const double i = bench::Best(2, [&] { igraph_constraint(&g, &res, igraph_vss_all(), &weights); });
    const double s = bench::Best(2, [&] {
      st.CurrentNetwork = net;
      StructuralHoles(st);
    });
    bench::Ratio("constraint", s, "igraph_constraint", i);
    igraph_vector_destroy(&res);
    igraph_vector_destroy(&weights);
    igraph_destroy(&g);
    Clear(st);
  }
  return 0;
}
