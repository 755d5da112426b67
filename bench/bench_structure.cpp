// Acyclic networks, islands and vectors over networks against igraph (same
// network, same run) and SciPy: periodic components, the critical path (its
// peer sorts and makes the graph of the critical arcs) and citation weights
// by search path counts (its peer sorts and counts) on a random acyclic network and on one of 20 layers
// (every line critical, counts past 64 bits), line islands, line sums
// and the network times a vector ten times, on 1,000,000 vertices /
// 10,000,000 lines; the occurrences of a path of three edges in 10,000
// vertices / 30,000 edges. Prints one RATIO line per case, and a MISMATCH
// line when a result differs from what the peer's own structures give.
#include <igraph.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analysis/citation.h"
#include "analysis/cpm.h"
#include "analysis/fragments.h"
#include "analysis/islands.h"
#include "analysis/periodic.h"
#include "analysis/vectorops.h"
#include "bench_common.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/vectors.h"
#include "platform/scripted.h"

using namespace vexal;

namespace {

// The same lines in the program and in igraph; `acyclic` turns every line
// from its lower to its higher end.
void Build(State& st, int n, long m, bool edges, bool acyclic, igraph_t& graph,
           igraph_vector_t* weights) {
  std::mt19937_64 rng(20261212);
  std::uniform_int_distribution<int> vertex(1, n);
  std::uniform_int_distribution<int> value(1, 100);
  net1* net = st.NewNetwork(n, 0);
  igraph_vector_int_t ends;
  igraph_vector_int_init(&ends, 2 * m);
  if (weights != nullptr) igraph_vector_init(weights, m);
  for (long e = 0; e < m; ++e) {
    int a = vertex(rng), b = vertex(rng);
    if (acyclic) {
      while (a == b) b = vertex(rng);
      if (a > b) std::swap(a, b);
    }
    const double v = value(rng);
    AddLine(*net, a, b, 1, 1, v, edges, {}, 0);
    VECTOR(ends)[2 * e] = a - 1;
    VECTOR(ends)[2 * e + 1] = b - 1;
    if (weights != nullptr) VECTOR(*weights)[e] = v;
  }
  igraph_create(&graph, &ends, n, edges ? IGRAPH_UNDIRECTED : IGRAPH_DIRECTED);
  igraph_vector_int_destroy(&ends);
}

void Clear(State& st) {
  st.Networks.clear();
  st.Partitions.clear();
  st.Permutations.clear();
  st.Vectors.clear();
  st.CurrentNetwork = nullptr;
  st.CurrentPartition = nullptr;
  st.CurrentPermutation = nullptr;
  st.CurrentVector = nullptr;
}

// An acyclic network of `layers` layers of equal size (the last takes what
// is left), each of its m arcs from a random vertex of a random layer to a
// random vertex of the next, values 1..100; the same arcs in igraph. Every
// path from a first-layer vertex runs through all layers, so with the
// values forgotten every arc is critical, and the search path counts grow
// by the mean degree at each layer: past 2^64 from about 19 layers of
// degree 10 on.
void BuildLayered(State& st, int n, long m, int layers, igraph_t& graph, igraph_vector_t& weights) {
  std::mt19937_64 rng(20261213);
  const int size = n / layers;
  std::uniform_int_distribution<int> layer(0, layers - 2), value(1, 100);
  net1* net = st.NewNetwork(n, 0);
  igraph_vector_int_t ends;
  igraph_vector_int_init(&ends, 2 * m);
  igraph_vector_init(&weights, m);
  auto in = [&](int k) {
    const int first = k * size + 1, last = k == layers - 1 ? n : (k + 1) * size;
    return std::uniform_int_distribution<int>(first, last)(rng);
  };
  for (long e = 0; e < m; ++e) {
    const int k = layer(rng);
    const int a = in(k), b = in(k + 1);
    const double v = value(rng);
    AddLine(*net, a, b, 1, 1, v, false, {}, 0);
    VECTOR(ends)[2 * e] = a - 1;
    VECTOR(ends)[2 * e + 1] = b - 1;
    VECTOR(weights)[e] = v;
  }
  igraph_create(&graph, &ends, n, IGRAPH_DIRECTED);
  igraph_vector_int_destroy(&ends);
}

// The peer's arcs grouped by their tails (0-based), for the checks.
struct PeerArcs {
  std::vector<igraph_integer_t> start, edge;  // the arcs out of v: edge[start[v] .. start[v + 1] - 1]
  std::vector<std::int32_t> tail, head, in;   // ends of each arc; arcs into each vertex
  explicit PeerArcs(const igraph_t& g) {
    const igraph_integer_t n = igraph_vcount(&g), m = igraph_ecount(&g);
    igraph_vector_int_t list;
    igraph_vector_int_init(&list, 0);
    igraph_get_edgelist(&g, &list, false);
    start.assign(static_cast<std::size_t>(n) + 1, 0);
    tail.resize(static_cast<std::size_t>(m));
    head.resize(static_cast<std::size_t>(m));
    in.assign(static_cast<std::size_t>(n), 0);
    for (igraph_integer_t e = 0; e < m; ++e) {
      ++start[static_cast<std::size_t>(VECTOR(list)[2 * e]) + 1];
      ++in[static_cast<std::size_t>(VECTOR(list)[2 * e + 1])];
      tail[static_cast<std::size_t>(e)] = static_cast<std::int32_t>(VECTOR(list)[2 * e]);
      head[static_cast<std::size_t>(e)] = static_cast<std::int32_t>(VECTOR(list)[2 * e + 1]);
    }
    for (igraph_integer_t v = 0; v < n; ++v) start[v + 1] += start[v];
    edge.resize(static_cast<std::size_t>(m));
    std::vector<igraph_integer_t> next(start.begin(), start.end() - 1);
    for (igraph_integer_t e = 0; e < m; ++e) edge[static_cast<std::size_t>(next[VECTOR(list)[2 * e]]++)] = e;
    igraph_vector_int_destroy(&list);
  }
  igraph_integer_t OutDegree(igraph_integer_t v) const { return start[v + 1] - start[v]; }
};

// The critical path by the peer's topological order: earliest times
// forward, latest backward, an arc critical when it has no slack; its ends
// are the critical states.
struct PeerCriticalPath {
  std::vector<char> state;                // per vertex (0-based)
  std::vector<igraph_integer_t> activity;  // the critical arcs, in the order of the lines
  double length = 0;
};

PeerCriticalPath FindCriticalPath(const PeerArcs& arcs, const igraph_vector_int_t& order,
                                  const igraph_vector_t& weights, bool useValues) {
  const auto n = static_cast<igraph_integer_t>(arcs.in.size());
  auto duration = [&](igraph_integer_t e) {
    const double v = VECTOR(weights)[e];
    return useValues ? v : v > 1e-4 ? 1.0 : 0.0;
  };
  std::vector<double> E(static_cast<std::size_t>(n), 0.0), L(static_cast<std::size_t>(n), 0.0);
  for (igraph_integer_t k = 0; k < n; ++k) {
    const igraph_integer_t v = VECTOR(order)[k];
    for (igraph_integer_t a = arcs.start[v]; a < arcs.start[v + 1]; ++a) {
      const igraph_integer_t e = arcs.edge[a];
      double& to = E[arcs.head[e]];
      to = std::max(to, E[v] + duration(e));
    }
  }
  PeerCriticalPath cp;
  for (igraph_integer_t v = 0; v < n; ++v)
    if (arcs.OutDegree(v) == 0) cp.length = std::max(cp.length, E[v]);
  for (igraph_integer_t k = n - 1; k >= 0; --k) {
    const igraph_integer_t v = VECTOR(order)[k];
    double late = arcs.OutDegree(v) == 0 ? cp.length : 1.7e308;
    for (igraph_integer_t a = arcs.start[v]; a < arcs.start[v + 1]; ++a) {
      const igraph_integer_t e = arcs.edge[a];
      late = std::min(late, L[arcs.head[e]] - duration(e));
    }
    L[v] = late;
  }
  cp.state.assign(static_cast<std::size_t>(n), 0);
  for (igraph_integer_t e = 0; e < static_cast<igraph_integer_t>(arcs.head.size()); ++e) {
    const igraph_integer_t t = arcs.tail[e], h = arcs.head[e];
    if (std::abs(L[h] - E[t] - duration(e)) < 1e-4) {
      cp.state[t] = cp.state[h] = 1;
      cp.activity.push_back(e);
    }
  }
  return cp;
}

// The peer's critical path network: its critical arcs, their ends numbered
// among the critical states in vertex order, made into a graph; the best of
// two runs, in seconds.
double PeerCriticalNetworkSeconds(const PeerArcs& arcs, const PeerCriticalPath& cp) {
  double best = 1e300;
  for (int run = 0; run < 2; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<igraph_integer_t> number(cp.state.size(), 0);
    igraph_integer_t states = 0;
    for (std::size_t v = 0; v < cp.state.size(); ++v)
      if (cp.state[v] != 0) number[v] = states++;
    igraph_vector_int_t ends;
    igraph_vector_int_init(&ends, 2 * static_cast<igraph_integer_t>(cp.activity.size()));
    for (std::size_t q = 0; q < cp.activity.size(); ++q) {
      VECTOR(ends)[2 * q] = number[arcs.tail[cp.activity[q]]];
      VECTOR(ends)[2 * q + 1] = number[arcs.head[cp.activity[q]]];
    }
    igraph_t g;
    igraph_create(&g, &ends, states, IGRAPH_DIRECTED);
    best = std::min(best, bench::SecondsSince(t0));
    igraph_destroy(&g);
    igraph_vector_int_destroy(&ends);
  }
  return best;
}

// The critical path of the run just made (its partition of critical states
// and its network, current) against the peer's.
void CheckCriticalPath(const State& st, const char* name, const PeerCriticalPath& cp) {
  const auto n = static_cast<long>(cp.state.size());
  const std::vector<std::int32_t>& made = st.Partitions.back()->p;
  long states = 0, differ = 0;
  for (long v = 0; v < n; ++v) {
    states += cp.state[v];
    differ += (made[static_cast<std::size_t>(v) + 1] != 0) != (cp.state[v] != 0);
  }
  const auto lines = static_cast<long>(st.CurrentNetwork->LineCount());
  const auto criticalArcs = static_cast<long>(cp.activity.size());
  if (differ != 0 || lines != criticalArcs)
    std::printf("MISMATCH %s: %ld critical states differ, %ld critical activities against the peer's %ld\n",
                name, differ, lines, criticalArcs);
  else
    std::printf("CHECK %s: %ld critical states, %ld critical activities, length %.0f, as the peer's longest paths\n",
                name, states, criticalArcs, cp.length);
}

// The peer's own citation weights (SPC, flow) along its topological order:
// the search paths from the sources into each vertex and from it to the
// sinks, then each arc's and each vertex's weight, their product over the
// paths from sources to sinks. Counted in 64 bits, and again in 128 where a
// count passes 64 bits, as a careful caller of the sort would count them.
template <class Count>
bool PeerPathCounts(const PeerArcs& arcs, const igraph_vector_int_t& order, std::vector<Count>& F,
                    std::vector<Count>& B, Count& T) {
  const auto n = static_cast<igraph_integer_t>(arcs.in.size());
  F.assign(static_cast<std::size_t>(n), 0);
  B.assign(static_cast<std::size_t>(n), 0);
  T = 0;
  bool fits = true;
  for (igraph_integer_t k = 0; k < n; ++k) {
    const igraph_integer_t v = VECTOR(order)[k];
    if (arcs.in[v] == 0) F[v] += 1;
    if (arcs.OutDegree(v) == 0 && arcs.in[v] > 0) fits = !__builtin_add_overflow(T, F[v], &T) && fits;
    for (igraph_integer_t a = arcs.start[v]; a < arcs.start[v + 1]; ++a) {
      Count& f = F[arcs.head[arcs.edge[a]]];
      fits = !__builtin_add_overflow(f, F[v], &f) && fits;
    }
  }
  for (igraph_integer_t k = n - 1; k >= 0; --k) {
    const igraph_integer_t v = VECTOR(order)[k];
    Count b = arcs.OutDegree(v) == 0 ? 1 : 0;
    for (igraph_integer_t a = arcs.start[v]; a < arcs.start[v + 1]; ++a)
      fits = !__builtin_add_overflow(b, B[arcs.head[arcs.edge[a]]], &b) && fits;
    B[v] = b;
  }
  return fits;
}

struct PeerCitation {
  std::vector<double> arcWeights, vertexWeights;
};

template <class Count>
void PeerWeights(const PeerArcs& arcs, const std::vector<Count>& F, const std::vector<Count>& B, Count T,
                 PeerCitation& out) {
  const double t = static_cast<double>(T);
  const std::size_t n = F.size();
  out.arcWeights.resize(arcs.tail.size());
  out.vertexWeights.resize(n);
  for (std::size_t e = 0; e < arcs.tail.size(); ++e)
    out.arcWeights[e] = static_cast<double>(F[static_cast<std::size_t>(arcs.tail[e])]) / t *
                        static_cast<double>(B[static_cast<std::size_t>(arcs.head[e])]);
  for (std::size_t v = 0; v < n; ++v)
    out.vertexWeights[v] = static_cast<double>(F[v]) / t * static_cast<double>(B[v]);
}

void PeerCitationWeights(const PeerArcs& arcs, const igraph_vector_int_t& order, PeerCitation& out) {
  std::vector<std::uint64_t> F, B;
  std::uint64_t T = 0;
  if (PeerPathCounts(arcs, order, F, B, T)) return PeerWeights(arcs, F, B, T, out);
  std::vector<unsigned __int128> wideF, wideB;
  unsigned __int128 wideT = 0;
  PeerPathCounts(arcs, order, wideF, wideB, wideT);
  PeerWeights(arcs, wideF, wideB, wideT, out);
}

// The citation weights of the vertices (SPC, flow) of the run just made
// against the search path counts along the peer's topological order, in
// 128 bits: paths from the sources into each vertex, from it to the sinks,
// and their total, the paths from sources to sinks.
void CheckCitation(const State& st, const char* name, const PeerArcs& arcs, const igraph_vector_int_t& order,
                   const std::vector<double>& peerWeights) {
  using Count = unsigned __int128;
  const auto n = static_cast<igraph_integer_t>(arcs.in.size());
  std::vector<Count> F, B;
  Count T = 0;
  PeerPathCounts(arcs, order, F, B, T);
  bool wide = false;
  for (igraph_integer_t v = 0; v < n; ++v) wide = wide || (F[v] >> 64) != 0 || (B[v] >> 64) != 0;
  wide = wide || (T >> 64) != 0;
  const std::vector<double>& made = st.Vectors.back()->p;
  const long double t = static_cast<long double>(T);
  long differ = 0;
  for (igraph_integer_t v = 0; v < n; ++v) {
    const double w = static_cast<double>(static_cast<long double>(F[v]) / t * static_cast<long double>(B[v]));
    const double m = made[static_cast<std::size_t>(v) + 1];
    const double peer = peerWeights[static_cast<std::size_t>(v)];
    if (std::abs(m - w) > 1e-12 * std::abs(w) || std::abs(m - peer) > 1e-12 * std::abs(w)) ++differ;
  }
  if (differ != 0)
    std::printf("MISMATCH %s: %ld vertex weights differ from the peer's path counts\n", name, differ);
  else
    std::printf("CHECK %s: vertex weights as the peer's path counts (%s 64 bits), %.6Lg paths\n", name,
                wide ? "past" : "within", t);
}

// The occurrences of a path of three edges (not induced, every vertex map)
// in a simple loopless network of n vertices and m edges, against igraph's
// count of the same maps.
void Fragments(State& st, int n, long m) {
  std::mt19937_64 rng(20261212);
  std::uniform_int_distribution<int> vertex(1, n);
  std::set<std::pair<int, int>> seen;
  igraph_vector_int_t ends;
  igraph_vector_int_init(&ends, 0);
  net1* T = st.NewNetwork(n, 0);
  while (static_cast<long>(seen.size()) < m) {
    int a = vertex(rng), b = vertex(rng);
    if (a == b) continue;
    if (a > b) std::swap(a, b);
    if (!seen.insert({a, b}).second) continue;
    AddLine(*T, a, b, 1, 1, 1.0, true, {}, 0);
    igraph_vector_int_push_back(&ends, a - 1);
    igraph_vector_int_push_back(&ends, b - 1);
  }
  igraph_t target, path;
  igraph_create(&target, &ends, n, IGRAPH_UNDIRECTED);
  net1* F = st.NewNetwork(4, 0);
  for (int v = 1; v < 4; ++v) AddLine(*F, v, v + 1, 1, 1, 1.0, true, {}, 0);
  igraph_small(&path, 4, IGRAPH_UNDIRECTED, 0, 1, 1, 2, 2, 3, -1);
  FragmentOptions o;
  o.induced = false;
  o.sameOnce = false;
  o.hierarchy = false;
  o.extract = false;
  double found = 0;
  const double v = bench::Best(2, [&] {
    FindFragments(st, F, T, nullptr, nullptr, o);
    found = st.CommandResults[0];
  });
  igraph_integer_t count = 0;
  const double i = bench::Best(2, [&] {
    igraph_count_subisomorphisms_vf2(&target, &path, nullptr, nullptr, nullptr, nullptr, &count,
                                     nullptr, nullptr, nullptr);
  });
  if (found != static_cast<double>(count))
    std::printf("fragments: %.0f occurrences, igraph counts %lld\n", found,
                static_cast<long long>(count));
  bench::Ratio("fragments", v, "igraph_count_subisomorphisms_vf2", i);
  igraph_destroy(&path);
  igraph_destroy(&target);
  igraph_vector_int_destroy(&ends);
}

// The islands of the run just made (limits 1 and n, not simple) against the
// peer's maximum spanning forest: each component of the forest with an edge
// is an island whose vertices all stand at its lowest edge's value, any
// other vertex outside every island at height 0.
void CheckIslands(const State& st, const igraph_t& g, const igraph_vector_int_t& tree,
                  const igraph_vector_t& weights) {
  const igraph_integer_t n = igraph_vcount(&g);
  std::vector<igraph_integer_t> up(static_cast<std::size_t>(n));
  for (igraph_integer_t v = 0; v < n; ++v) up[v] = v;
  auto root = [&](igraph_integer_t v) {
    while (up[v] != v) v = up[v] = up[up[v]];
    return v;
  };
  for (igraph_integer_t k = 0; k < igraph_vector_int_size(&tree); ++k) {
    igraph_integer_t a = 0, b = 0;
    igraph_edge(&g, VECTOR(tree)[k], &a, &b);
    up[root(a)] = root(b);
  }
  std::vector<double> lowest(static_cast<std::size_t>(n), 1e300);
  for (igraph_integer_t k = 0; k < igraph_vector_int_size(&tree); ++k) {
    igraph_integer_t a = 0, b = 0;
    igraph_edge(&g, VECTOR(tree)[k], &a, &b);
    double& x = lowest[root(a)];
    x = std::min(x, VECTOR(weights)[VECTOR(tree)[k]]);
  }
  long islands = 0, differ = 0;
  for (igraph_integer_t v = 0; v < n; ++v) islands += root(v) == v && lowest[v] < 1e300;
  const std::vector<double>& height = st.Vectors.back()->p;
  for (igraph_integer_t v = 0; v < n; ++v) {
    const double x = lowest[root(v)];
    differ += height[static_cast<std::size_t>(v) + 1] != (x < 1e300 ? x : 0.0);
  }
  if (differ != 0 || islands != static_cast<long>(st.CommandResults[0]))
    std::printf("MISMATCH islands_lines: %ld heights differ, %.0f islands against the peer's %ld components\n",
                differ, st.CommandResults[0], islands);
  else
    std::printf("CHECK islands_lines: %ld islands, heights as the peer's spanning forest\n", islands);
}

// The critical path (values used or forgotten, critical path only) and the
// citation weights (SPC, flow) of the current network, each against the
// peer's topological sort of the same network and checked against what its
// order gives; the citation weights' peer also counts the search paths along
// its order and weighs every arc and vertex. The critical path makes the network of the critical
// activities, and so does its peer: after the sort, it makes a graph of the
// critical arcs (which arcs they are is found beside its timing, from the
// longest paths along its order, for the check).
void AcyclicCases(State& st, const igraph_t& g, const igraph_vector_t& weights, const char* cpmName,
                  const char* citationName, bool useValues) {
  net1* net = st.CurrentNetwork;
  igraph_vector_int_t order;
  igraph_vector_int_init(&order, 0);
  const double i = bench::Best(2, [&] { igraph_topological_sorting(&g, &order, IGRAPH_OUT); });
  const PeerArcs arcs(g);
  const double cpm = bench::Best(2, [&] {
    st.CurrentNetwork = net;
    ComputeCriticalPath(st, useValues, true);
  });
  {
    const PeerCriticalPath cp = FindCriticalPath(arcs, order, weights, useValues);
    bench::Ratio(cpmName, cpm, "igraph_topological_sorting+igraph_create", i + PeerCriticalNetworkSeconds(arcs, cp));
    CheckCriticalPath(st, cpmName, cp);
  }
  const double spc = bench::Best(2, [&] {
    st.CurrentNetwork = net;
    ComputeCitationWeights(st, kSPC, kNormFlow, false);
  });
  PeerCitation peer;
  const double counting = bench::Best(2, [&] { PeerCitationWeights(arcs, order, peer); });
  bench::Ratio(citationName, spc, "igraph_topological_sorting+path_counts", i + counting);
  CheckCitation(st, citationName, arcs, order, peer.vertexWeights);
  igraph_vector_int_destroy(&order);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const long m = argc > 2 ? std::atol(argv[2]) : 10000000;
  ScriptedPlatform platform;
  State st(platform);
  st.WorkingDirectory = ".";
  CreateSessionLogFile(st, ".");
  // VEXAL_BENCH_ONLY=<word> runs one group of cases only: periodic,
  // acyclic (both networks), layered (the acyclic cases of 20 layers alone),
  // lines (islands, line sums and the product), netvec (the product alone)
  // or fragments.
  const char* only = std::getenv("VEXAL_BENCH_ONLY");
  auto run = [&](const char* name) { return only == nullptr || std::string(only) == name; };

  if (run("periodic")) {  // Periodic classes against strong components.
    igraph_t g;
    Build(st, n, m, false, false, g, nullptr);
    net1* net = st.CurrentNetwork;
    igraph_vector_int_t membership, csize;
    igraph_vector_int_init(&membership, 0);
    igraph_vector_int_init(&csize, 0);
    igraph_integer_t count = 0;
    const double v = bench::Best(2, [&] {
      st.CurrentNetwork = net;
      ComputePeriodicComponents(st, 1);
    });
    const double i = bench::Best(2, [&] {
      igraph_connected_components(&g, &membership, &csize, &count, IGRAPH_STRONG);
    });
    bench::Ratio("periodic_components", v, "igraph_connected_components", i);
    igraph_vector_int_destroy(&membership);
    igraph_vector_int_destroy(&csize);
    igraph_destroy(&g);
    Clear(st);
  }
  if (run("acyclic")) {  // The critical path and search path counts against a topological sort.
    igraph_t g;
    igraph_vector_t weights;
    Build(st, n, m, false, true, g, &weights);
    AcyclicCases(st, g, weights, "cpm", "citation_spc", true);
    igraph_vector_destroy(&weights);
    igraph_destroy(&g);
    Clear(st);
  }
  if (run("acyclic") || run("layered")) {
    // The same on 20 layers with the values forgotten: every activity is
    // critical, so the critical path network is the whole network, and the
    // search path counts pass 64 bits. Both sides make a network of ten
    // million lines here: the program finds the critical lines, writes
    // their records and links their rings; the peer makes a graph of the
    // critical arcs, which sorts them by both ends.
    igraph_t g;
    igraph_vector_t weights;
    BuildLayered(st, n, m, 20, g, weights);
    AcyclicCases(st, g, weights, "cpm_all_critical", "citation_spc_wide", false);
    igraph_vector_destroy(&weights);
    igraph_destroy(&g);
    Clear(st);
  }
  if (run("lines") || run("netvec")) {
    // Line islands against a maximum spanning forest over the same values
    // (the peer's minimum one over the values negated); line sums against
    // strength. The peer's problem is the easier one: the islands join the
    // lines in order of value as a spanning forest does, and besides keep
    // the tree of the merges and cut it into the islands within the limits,
    // with their classes and heights, so the ratio flatters the peer. With
    // the limits 1 and n every component of two vertices or more is one
    // island, as high as the lowest line of its spanning tree: checked
    // against the peer's forest.
    igraph_t g;
    igraph_vector_t weights;
    Build(st, n, m, true, false, g, &weights);
    net1* net = st.CurrentNetwork;
    if (run("lines")) {
      igraph_vector_int_t tree;
      igraph_vector_int_init(&tree, 0);
      const double v = bench::Best(1, [&] {
        st.CurrentNetwork = net;
        LineWeightIslands(st, 1, n, false, kIslandsNoNetwork);
      });
      igraph_vector_t negated;
      igraph_vector_init(&negated, m);
      for (long e = 0; e < m; ++e) VECTOR(negated)[e] = -VECTOR(weights)[e];
      const double i = bench::Best(1, [&] { igraph_minimum_spanning_tree(&g, &tree, &negated); });
      bench::Ratio("islands_lines", v, "igraph_minimum_spanning_tree", i);
      CheckIslands(st, g, tree, weights);
      igraph_vector_destroy(&negated);
      igraph_vector_int_destroy(&tree);

      igraph_vector_t strength;
      igraph_vector_init(&strength, 0);
      st.LineDirectionMode = ModeAll;
      const double vs = bench::Best(3, [&] {
        st.CurrentNetwork = net;
        ComputeNeighbourSum(st, false, false);
      });
      const double is = bench::Best(3, [&] {
        igraph_strength(&g, &strength, igraph_vss_all(), IGRAPH_ALL, true, &weights);
      });
      bench::Ratio("line_sums", vs, "igraph_strength", is);
      igraph_vector_destroy(&strength);
    }

    // The network times a vector ten times against SciPy: the peer is given
    // the same lines as arrays and, as the command makes its matrix from the
    // network, makes its sparse matrix from them (an edge stands in both
    // directions, its value summed where lines repeat) before its ten
    // products. For information, netvec_product sets the ten products alone
    // against SciPy's: a quarter of the command's time for 41 products less
    // its time for one. The result is checked against SciPy's vector.
    const auto dir = std::filesystem::current_path();
    {
      std::ofstream f(dir / "netvec_lines.bin", std::ios::binary);
      for (igraph_integer_t e = 0; e < igraph_ecount(&g); ++e) {
        igraph_integer_t a = 0, b = 0;
        igraph_edge(&g, e, &a, &b);
        const std::int32_t ends[2] = {static_cast<std::int32_t>(a), static_cast<std::int32_t>(b)};
        f.write(reinterpret_cast<const char*>(ends), sizeof ends);
        const double w = VECTOR(weights)[e];
        f.write(reinterpret_cast<const char*>(&w), sizeof w);
      }
    }
    vec* x = NewVector(st, n);
    for (int k = 1; k <= n; ++k) x->p[k] = 1.0 / k;
    auto multiply = [&](int times) {
      return bench::Best(2, [&] {
        st.CurrentNetwork = net;
        st.CurrentVector = x;
        MultiplyNetworkByVector(st, times);
      });
    };
    const double vn = multiply(10);
    const vec* ours = st.CurrentVector;
    const double vOne = multiply(1), vMany = multiply(41);
    const std::string peer = bench::PythonPeerOutput(
        dir, "scipy_netvec",
        "import numpy as np, time\nfrom scipy.sparse import csr_matrix\n"
        "n = " + std::to_string(n) + "\n"
        "lines = np.fromfile('netvec_lines.bin', dtype=[('i', '<i4'), ('j', '<i4'), ('w', '<f8')])\n"
        "r, c, w = lines['i'].copy(), lines['j'].copy(), lines['w'].copy()\n"
        "v0 = 1.0 / np.arange(1, n + 1)\n"
        "best = best_product = 1e300\n"
        "for run in range(2):\n"
        "    t0 = time.perf_counter()\n"
        "    A = csr_matrix((np.concatenate([w, w]), (np.concatenate([r, c]), np.concatenate([c, r]))), shape=(n, n))\n"
        "    t1 = time.perf_counter()\n"
        "    v = v0\n"
        "    for _ in range(10): v = A @ v\n"
        "    t2 = time.perf_counter()\n"
        "    best, best_product = min(best, t2 - t0), min(best_product, t2 - t1)\n"
        "    del A\n"
        "v.astype('<f8').tofile('netvec_result.bin')\n"
        "print(best, best_product)\n");
    double pn = -1, pp = -1;
    if (std::sscanf(peer.c_str(), "%lf %lf", &pn, &pp) == 2) {
      bench::Ratio("netvec", vn, "scipy_csr_build_and_product", pn);
      bench::Ratio("netvec_product", (vMany - vOne) / 4, "scipy_csr_product", pp);
      std::vector<double> theirs(static_cast<std::size_t>(n));
      std::ifstream f(dir / "netvec_result.bin", std::ios::binary);
      f.read(reinterpret_cast<char*>(theirs.data()), static_cast<std::streamsize>(theirs.size() * sizeof(double)));
      for (int k = 1; k <= n; ++k) {
        const double a = ours->p[k], b = theirs[static_cast<std::size_t>(k - 1)];
        if (!f || !(std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)))) {
          std::printf("MISMATCH netvec vertex %d: %.17g, SciPy's %.17g\n", k, a, f ? b : 0.0);
          break;
        }
      }
    }
    std::filesystem::remove(dir / "netvec_lines.bin");
    std::filesystem::remove(dir / "netvec_result.bin");
    igraph_vector_destroy(&weights);
    igraph_destroy(&g);
    Clear(st);
  }
  if (run("fragments")) {
    Fragments(st, 10000, 30000);
    Clear(st);
  }
  return 0;
}
