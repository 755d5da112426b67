// Cores, clustering coefficients, hubs and authorities and constraint
// against igraph (same network, same run): generalized cores of the all
// degree and unit-valued cores against coreness, valued cores of lines
// valued 1..100 against coreness of the same lines, CC1 against the local
// transitivity, hubs and authorities, on 1,000,000 vertices / 10,000,000
// lines; constraint on 100,000 / 1,000,000. Prints one RATIO line per case,
// and a MISMATCH line where a result differs from the peer's.
// VEXAL_BENCH_ONLY=<word> runs one group of cases only: cores, values, cc1,
// hits or constraint.
#include <igraph.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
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
// of random values 1..100 (edges of such values with `valuedEdges`).
void Build(State& st, int n, long m, bool edges, igraph_t& graph, igraph_vector_t* weights,
           bool valuedEdges = false) {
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
    const double v = edges && !valuedEdges ? 1.0 : value(rng);
    AddLine(*net, pairs[e].first, pairs[e].second, 1, 1, v, edges, {}, 0);
    VECTOR(ends)[2 * e] = pairs[e].first - 1;
    VECTOR(ends)[2 * e + 1] = pairs[e].second - 1;
    if (weights != nullptr) VECTOR(*weights)[e] = v;
  }
  igraph_create(&graph, &ends, n, edges ? IGRAPH_UNDIRECTED : IGRAPH_DIRECTED);
  igraph_vector_int_destroy(&ends);
}

// The cores of sums of line values (integers) by peeling with buckets: a
// vertex's sum is kept at least the level being peeled, and its core number
// is the level at which it goes. The reference of the valued cores, written
// over igraph's copy of the lines.
std::vector<std::int64_t> SumCoreNumbers(const igraph_t& g, const igraph_vector_t& weights) {
  const igraph_integer_t n = igraph_vcount(&g), m = igraph_ecount(&g);
  std::vector<std::int64_t> start(static_cast<std::size_t>(n) + 1, 0), sum(static_cast<std::size_t>(n), 0);
  std::vector<igraph_integer_t> from(static_cast<std::size_t>(m)), to(static_cast<std::size_t>(m));
  for (igraph_integer_t e = 0; e < m; ++e) {
    igraph_edge(&g, e, &from[e], &to[e]);
    ++start[from[e] + 1];
    ++start[to[e] + 1];
    const auto w = static_cast<std::int64_t>(VECTOR(weights)[e]);
    sum[from[e]] += w;
    sum[to[e]] += w;
  }
  for (igraph_integer_t v = 0; v < n; ++v) start[v + 1] += start[v];
  std::vector<std::int32_t> adj(static_cast<std::size_t>(start[n]));
  std::vector<std::int64_t> val(adj.size()), fill(start.begin(), start.end() - 1);
  for (igraph_integer_t e = 0; e < m; ++e) {
    const auto w = static_cast<std::int64_t>(VECTOR(weights)[e]);
    adj[fill[from[e]]] = static_cast<std::int32_t>(to[e]);
    val[fill[from[e]]++] = w;
    adj[fill[to[e]]] = static_cast<std::int32_t>(from[e]);
    val[fill[to[e]]++] = w;
  }
  const std::int64_t top = n == 0 ? 0 : *std::max_element(sum.begin(), sum.end());
  std::vector<std::vector<std::int32_t>> bucket(static_cast<std::size_t>(top) + 1);
  for (igraph_integer_t v = 0; v < n; ++v) bucket[sum[v]].push_back(static_cast<std::int32_t>(v));
  std::vector<char> gone(static_cast<std::size_t>(n), 0);
  std::vector<std::int64_t> core(static_cast<std::size_t>(n), 0);
  for (std::int64_t level = 0; level <= top; ++level) {
    std::vector<std::int32_t>& b = bucket[level];
    while (!b.empty()) {
      const std::int32_t v = b.back();
      b.pop_back();
      if (gone[v] || sum[v] != level) continue;  // gone, or queued again higher
      gone[v] = 1;
      core[v] = level;
      for (std::int64_t k = start[v]; k < start[v + 1]; ++k) {
        const std::int32_t u = adj[k];
        if (gone[u]) continue;
        sum[u] = std::max(sum[u] - val[k], level);
        bucket[sum[u]].push_back(u);
      }
    }
  }
  return core;
}

// Prints a MISMATCH line naming the first vertex (1-based) where the two
// lists of core numbers differ.
template <class Ours, class Theirs>
void CompareCores(const char* name, int n, Ours ours, Theirs theirs) {
  for (int v = 1; v <= n; ++v)
    if (ours(v) != theirs(v)) {
      std::printf("MISMATCH %s vertex %d: %.0f, the peer's %.0f\n", name, v, static_cast<double>(ours(v)),
                  static_cast<double>(theirs(v)));
      std::fflush(stdout);
      return;
    }
}

// The best times of the valued cores of net (first threshold 0, step 1, sums
// of all lines) and of igraph's coreness of g, taking turns.
std::pair<double, double> ValuedCoresAndCoreness(State& st, net1* net, const igraph_t& g,
                                                 igraph_vector_int_t& cores) {
  return bench::BestInTurns(
      3,
      [&] {
        st.CurrentNetwork = net;
        ValuedCorePartition(st, ModeAll, false, ValuedCoreThresholds{});
      },
      [&] { igraph_coreness(&g, &cores, IGRAPH_ALL); });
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

  // VEXAL_BENCH_ONLY=<word>: one group of cases only (see the top).
  const char* only = std::getenv("VEXAL_BENCH_ONLY");
  auto run = [&](const char* name) { return only == nullptr || std::string(only) == name; };

  if (run("cores") || run("cc1")) {  // Undirected unit network: cores, unit-valued cores, CC1.
    igraph_t g;
    Build(st, n, m, true, g, nullptr);
    net1* net = st.CurrentNetwork;
    if (run("cores")) {
      igraph_vector_int_t cores;
      igraph_vector_int_init(&cores, 0);
      const auto [p, c] = bench::BestInTurns(
          3,
          [&] {
            st.CurrentNetwork = net;
            ComputeGeneralizedCores(st, PCoreAllDegree);
          },
          [&] { igraph_coreness(&g, &cores, IGRAPH_ALL); });
      bench::Ratio("pcore_all", p, "igraph_coreness", c);
      CompareCores("pcore_all", n, [&](int v) { return st.CurrentVector->p[v]; },
                   [&](int v) { return VECTOR(cores)[v - 1]; });
      // Coreness is the easier problem: integer degrees peeled one by one,
      // where valued cores peel real sums of line values at thresholds
      // stepped from the first one, and report every class. On unit lines
      // the classes are the cores all the same.
      const auto [v, c2] = ValuedCoresAndCoreness(st, net, g, cores);
      bench::Ratio("valued_core", v, "igraph_coreness", c2);
      CompareCores("valued_core", n, [&](int x) { return st.CurrentPartition->p[x]; },
                   [&](int x) { return VECTOR(cores)[x - 1]; });
      igraph_vector_int_destroy(&cores);
      st.Partitions.clear();
      st.Vectors.clear();
      st.CurrentPartition = nullptr;
      st.CurrentVector = nullptr;
    }
    if (run("cc1")) {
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
    }
    igraph_destroy(&g);
    Clear(st);
  }
  if (run("values")) {
    // The same pairs as edges valued 1..100: valued cores with the first
    // threshold 0 and step 1 make many classes (the sums average about 1,000),
    // and no shortcut of lines of one value applies. The peer peels the
    // integer degrees of the same lines; the classes are checked against the
    // cores of the sums, peeled by buckets over igraph's lines.
    //
    // What the command does more, by its profile (perf's samples on two
    // cores): before peeling it reads the lines from the network's rings
    // into a snapshot, on both cores. That is the copy igraph makes in
    // igraph_create, before and outside its timer. Whole line values make
    // sums that are exact in any order, so the command keeps each entry in
    // one 32-bit word (the other end and the value), a third of the fresh
    // memory of ends and real values (a fresh page costs about as much as
    // filling it on this machine), and peels once in integer units with
    // lists of vertices per sum, asking ahead for the places, entries and
    // reached vertices of the vertices about to go. The copy takes about
    // 0.17 s and the peeling 0.3 s, where coreness takes 1.1-1.2 s with its
    // neighbour lists (igraph_i_neighbors is two thirds of its samples).
    igraph_t g;
    igraph_vector_t weights;
    Build(st, n, m, true, g, &weights, true);
    net1* net = st.CurrentNetwork;
    igraph_vector_int_t cores;
    igraph_vector_int_init(&cores, 0);
    const auto [v, c] = ValuedCoresAndCoreness(st, net, g, cores);
    bench::Ratio("valued_core_values", v, "igraph_coreness", c);
    const std::vector<std::int64_t> sums = SumCoreNumbers(g, weights);
    CompareCores("valued_core_values", n, [&](int x) { return st.CurrentPartition->p[x]; },
                 [&](int x) { return sums[static_cast<std::size_t>(x - 1)]; });
    igraph_vector_int_destroy(&cores);
    igraph_vector_destroy(&weights);
    igraph_destroy(&g);
    Clear(st);
  }
  if (run("hits")) {  // Directed valued network: hubs and authorities.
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
  if (run("constraint")) {  // Constraint on a tenth of the size.
    igraph_t g;
    igraph_vector_t weights;
    Build(st, n / 10, m / 10, true, g, &weights);
    net1* net = st.CurrentNetwork;
    igraph_vector_t res;
    igraph_vector_init(&res, 0);
    const auto [s, i] = bench::BestInTurns(
        3,
        [&] {
          st.CurrentNetwork = net;
          StructuralHoles(st);
        },
        [&] { igraph_constraint(&g, &res, igraph_vss_all(), &weights); });
    bench::Ratio("constraint", s, "igraph_constraint", i);
    // The aggregate constraint against igraph's (which has no number for a
    // vertex without ties, where the command gives 1).
    for (int v = 1; v <= n / 10; ++v) {
      const double ours = st.CurrentVector->p[v], theirs = VECTOR(res)[v - 1];
      if (std::isnan(theirs) ? ours != 1 : !(std::fabs(ours - theirs) <= 1e-9 * std::fabs(theirs))) {
        std::printf("MISMATCH constraint vertex %d: %.17g, igraph's %.17g\n", v, ours, theirs);
        break;
      }
    }
    igraph_vector_destroy(&res);
    igraph_vector_destroy(&weights);
    igraph_destroy(&g);
    Clear(st);
  }
  return 0;
}
