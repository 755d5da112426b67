// Strong components of 1,000,000 vertices / 10,000,000 random arcs on four
// cores: Net > Components > Strong against igraph's strong components, and
// against the search on one thread over the same snapshot (the way the
// command found them before it split the work), taking turns. Both results
// are checked: the partition must be igraph's and, numbering included, the
// one-thread search's. Prints RATIO and CHECK / MISMATCH lines.
#include <igraph.h>
#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench_common.h"
#include "analysis/adjacency.h"
#include "analysis/components.h"
#include "core/arrays.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/objects.h"
#include "platform/scripted.h"

using namespace vexal;

namespace {

// Keeps the process on the first `count` cores it may run on.
void PinTo(int count) {
  cpu_set_t allowed, chosen;
  CPU_ZERO(&chosen);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  int taken = 0;
  for (int c = 0; c < CPU_SETSIZE && taken < count; ++c)
    if (CPU_ISSET(c, &allowed)) {
      CPU_SET(c, &chosen);
      ++taken;
    }
  sched_setaffinity(0, sizeof chosen, &chosen);
}

// The strong components as the command found them with one search on one
// thread: the snapshot of lines out, Tarjan's order, renumbered by the first
// vertex of each component.
std::vector<std::int32_t> OneSearch(State& st) {
  const net1& net = *st.CurrentNetwork;
  Adjacency g;
  BuildAdjacency(net, ModeOutput, WalkOrder::Any, g);
  intarray comp(static_cast<std::size_t>(net.dimen) + 1, 0);
  std::int32_t next = 1;
  ForEachStrongComponent(st, g, false, [&](const std::int32_t* members, std::size_t size) {
    for (std::size_t q = 0; q < size; ++q) comp[members[q]] = next;
    ++next;
  });
  CanonicalRenumber(comp, comp, net.dimen, false);
  return std::vector<std::int32_t>(comp.begin(), comp.end());
}

// The same arcs as an igraph graph (0-based).
void IgraphOf(const bench::RandomArcs& arcs, igraph_t& graph) {
  igraph_vector_int_t ends;
  igraph_vector_int_init(&ends, 2 * static_cast<igraph_integer_t>(arcs.from.size()));
  for (std::size_t e = 0; e < arcs.from.size(); ++e) {
    VECTOR(ends)[2 * e] = arcs.from[e] - 1;
    VECTOR(ends)[2 * e + 1] = arcs.to[e] - 1;
  }
  igraph_create(&graph, &ends, arcs.n, IGRAPH_DIRECTED);
  igraph_vector_int_destroy(&ends);
}

// Classes numbered by first occurrence, for comparing with igraph (0-based).
std::vector<long> Canonical(const igraph_vector_int_t& membership) {
  std::vector<long> number(static_cast<std::size_t>(igraph_vector_int_size(&membership)), -1);
  std::vector<long> out;
  long next = 1;
  for (igraph_integer_t v = 0; v < igraph_vector_int_size(&membership); ++v) {
    long& x = number[static_cast<std::size_t>(VECTOR(membership)[v])];
    if (x < 0) x = next++;
    out.push_back(x);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const long m = argc > 2 ? std::atol(argv[2]) : 10000000;
  PinTo(4);
  ScriptedPlatform platform;
  State st(platform);
  st.WorkingDirectory = ".";
  CreateSessionLogFile(st, ".");

  const bench::RandomArcs arcs(n, m, 20261215);
  net1* net = st.NewNetwork(n, 0);
  for (long e = 0; e < m; ++e) AddLine(*net, arcs.from[e], arcs.to[e], 1, 1, 1.0, false, {}, 0);
  igraph_t graph;
  IgraphOf(arcs, graph);

  std::vector<std::int32_t> before;
  clu1* made = nullptr;
  const auto [now, old] = bench::BestInTurns(
      5, [&] { ComponentPartition(st, made, kStrongComponents, 1, false); },
      [&] { before = OneSearch(st); });
  igraph_vector_int_t membership, csize;
  igraph_vector_int_init(&membership, 0);
  igraph_vector_int_init(&csize, 0);
  igraph_integer_t count = 0;
  const double peer = bench::Best(3, [&] {
    igraph_connected_components(&graph, &membership, &csize, &count, IGRAPH_STRONG);
  });
  bench::Ratio("components_strong_4cores", now, "igraph", peer, 3);
  bench::Ratio("components_strong_4cores_one_search", now, "one-search", old, 3);

  const std::vector<std::int32_t> after(made->p.begin(), made->p.begin() + n + 1);
  const std::vector<long> theirs = Canonical(membership);
  bool asIgraph = true;
  for (int v = 1; v <= n; ++v) asIgraph = asIgraph && after[v] == theirs[v - 1];
  std::printf(after == before && asIgraph
                  ? "CHECK components_strong_4cores: %ld components, igraph's and the one "
                    "search's numbering\n"
                  : "MISMATCH components_strong_4cores: the partition differs from igraph's "
                    "(%ld components) or from the one search's\n",
              static_cast<long>(count));
  igraph_vector_int_destroy(&membership);
  igraph_vector_int_destroy(&csize);
  igraph_destroy(&graph);
  return 0;
}
