// Writer and ring-sorting benchmarks on one random directed network with
// values (10,000,000 arcs, 1,000,000 vertices, fixed seed):
//   write_native  the native arcs file against igraph_write_graph_edgelist;
//   sort_rings    sorting every ring by neighbour against building the same
//                 network line by line (peer store_build).
// Prints RATIO lines.
#include <igraph.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "core/netops.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "files/netwrite.h"
#include "platform/scripted.h"

using namespace vexal;
using bench::Best;
using bench::Ratio;


int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const long m = argc > 2 ? std::atol(argv[2]) : 10000000;

  const bench::RandomArcs arcs(n, m);
  const std::vector<int>& from = arcs.from;
  const std::vector<int>& to = arcs.to;
  const std::vector<double>& val = arcs.val;

  ScriptedPlatform platform;
  State st(platform);
  CreateSessionLogFile(st, ".");

  // The network, built line by line: the peer of the ring sorting.
  net1* net = nullptr;
  const double build = Best(2, [&] {
    if (net != nullptr) DisposeNetwork(st, net, false, false);
    net = st.NewEmptyNetwork(n, 0);
    for (long e = 0; e < m; ++e) AddLine(*net, from[e], to[e], 1, 1, val[e], false, {}, 0);
  });

  // Writing: the native arcs file (vertex lines included) against igraph's
  // edge list of the same arcs.
  const double write = Best(2, [&] {
    if (!WriteNetworkFile(st, *net, "bench_write.net", FileArcsEdges))
      std::printf("WARNING write_native failed\n");
  });

  igraph_vector_int_t edges;
  igraph_vector_int_init(&edges, 2 * m);
  for (long e = 0; e < m; ++e) {
    VECTOR(edges)[2 * e] = from[e] - 1;
    VECTOR(edges)[2 * e + 1] = to[e] - 1;
  }
  igraph_t graph;
  igraph_create(&graph, &edges, n, IGRAPH_DIRECTED);
  const double iwrite = Best(2, [&] {
    std::FILE* f = std::fopen("bench_write_igraph.txt", "w");
    igraph_write_graph_edgelist(&graph, f);
    std::fclose(f);
  });
  Ratio("write_native", write, "igraph", iwrite);
  std::remove("bench_write.net");
  std::remove("bench_write_igraph.txt");
  igraph_destroy(&graph);
  igraph_vector_int_destroy(&edges);

  // Sorting every ring by neighbour, in place (sorting sorted rings costs
  // the same: the sort does not look at the order it finds).
  st.CurrentNetwork = net;
  const double sort = Best(2, [&] { SortLineRingsByNeighbour(st, false, false, false); });
  Ratio("sort_rings", sort, "store_build", build);
  return 0;
}
