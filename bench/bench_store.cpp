// Store benchmarks against igraph on one random directed network:
// building it line by line, walking every vertex's lines, and memory per line.
// Prints RATIO and MEMORY lines.
#include <igraph.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_common.h"
#include "core/store.h"

using namespace vexal;
using bench::Best;
using bench::Ratio;
using bench::ResidentBytes;


int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const long m = argc > 2 ? std::atol(argv[2]) : 10000000;

  const bench::RandomArcs arcs(n, m);
  const std::vector<int>& from = arcs.from;
  const std::vector<int>& to = arcs.to;
  const std::vector<double>& val = arcs.val;

  LineDescriptions descs;
  auto build = [&](bool withVertices) {
    auto net = MakeNetwork(n, 0, withVertices, &descs);
    if (withVertices) CreateDefaultVertices(*net, "");
    for (long e = 0; e < m; ++e) AddLine(*net, from[e], to[e], 1, 1, val[e], false, {}, 0);
    return net;
  };

  // Memory first, in a heap that nothing else has used yet.
  {
    const long before = ResidentBytes();
    auto net = build(true);
    const long after = ResidentBytes();
    std::printf("MEMORY store_memory bytes_per_line=%.1f\n", double(after - before) / double(m));
    std::fflush(stdout);
  }

  // igraph's input: the same arcs, 0-based.
  igraph_vector_int_t edges;
  igraph_vector_int_init(&edges, 2 * m);
  for (long e = 0; e < m; ++e) {
    VECTOR(edges)[2 * e] = from[e] - 1;
    VECTOR(edges)[2 * e + 1] = to[e] - 1;
  }

  std::unique_ptr<net1> net;
  const double vBuild = Best(2, [&] {
    net.reset();
    net = build(false);
  });
  igraph_t graph;
  bool haveGraph = false;
  const double iBuild = Best(2, [&] {
    if (haveGraph) igraph_destroy(&graph);
    igraph_create(&graph, &edges, n, IGRAPH_DIRECTED);
    haveGraph = true;
  });
  Ratio("store_build", vBuild, "igraph", iBuild);

  // Walking: every vertex's lines in output mode, summing their values. A
  // guard rather than a race: the rings are linked line records, each step
  // of a walk waiting for the next record, where igraph's lists of a vertex
  // lie side by side. The sums walk many rings at once on several threads
  // and keep the ring order of each sum; a scan of the slots
  // (store_all_lines) is the fast way through all lines.
  std::vector<double> sums;
  double check = 0;
  const double vWalk = Best(3, [&] {
    SumLineValuesAtVertices(*net, ModeOutput, sums);
    check = 0;
    for (int v = 1; v <= n; ++v) check += sums[v];
  });
  const double vPlain = Best(3, [&] {
    double total = 0;
    for (int v = 1; v <= n; ++v) {
      double s = 0;
      ForEachLineAtVertex(*net, v, ModeOutput, [&](linesp x) { s += net->L(x).val; });
      total += s;
    }
    check += total * 0;
  });

  igraph_vector_t weights;
  igraph_vector_init(&weights, m);
  for (long e = 0; e < m; ++e) VECTOR(weights)[e] = val[e];
  igraph_inclist_t inc;
  igraph_inclist_init(&graph, &inc, IGRAPH_OUT, IGRAPH_LOOPS_ONCE);
  std::vector<double> isums(n);
  double icheck = 0;
  const double iWalk = Best(3, [&] {
    icheck = 0;
    for (igraph_integer_t v = 0; v < n; ++v) {
      const igraph_vector_int_t* list = igraph_inclist_get(&inc, v);
      const igraph_integer_t size = igraph_vector_int_size(list);
      double s = 0;
      for (igraph_integer_t k = 0; k < size; ++k) s += VECTOR(weights)[VECTOR(*list)[k]];
      isums[v] = s;
      icheck += s;
    }
  });
  Ratio("store_walk", vWalk, "igraph", iWalk);
  // For information: the same sums by plain walks, one ring after another,
  // and a pass over all lines (a scan of the slots).
  const double vAll = Best(3, [&] {
    double total = 0;
    ForEachLine(*net, [&](linesp x) { total += net->L(x).val; });
    check += total * 0;
  });
  Ratio("store_all_lines", vAll, "igraph", iWalk);
  Ratio("store_walk_plain", vPlain, "igraph", iWalk);
  if (std::abs(check - icheck) > 1e-6 * std::abs(icheck))
    std::printf("WARNING store_walk sums differ: %.6f vs %.6f\n", check, icheck);

  igraph_inclist_destroy(&inc);
  igraph_vector_destroy(&weights);
  igraph_destroy(&graph);
  igraph_vector_int_destroy(&edges);
  return 0;
}
