// Paths, flows and distances against igraph (same run, same network) and
// NetworkX (a tenth of the size, the same kind of random network written to
// a file it reads before its clock starts):
//  - shortest_path_values: 1,000,000 vertices / 10,000,000 valued arcs, a far
//    pair; maxflow_pair on the same network with capacity 1;
//  - maxflow_cluster: 100,000 vertices / 500,000 valued edges, 30 members,
//    against one maximum flow value per pair: seconds per pair, the peers'
//    from their first ten pairs;
//  - geodesics: 3,000 vertices / 15,000 arcs, both matrices, against all
//    distances; building the two networks is timed apart (MEMORY line);
//  - diameter, distance_distribution, influence_domains: 20,000 vertices /
//    100,000 arcs.
// Arguments (all optional): the sizes of the large network, in that order.
#include <igraph.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/distances.h"
#include "analysis/flow.h"
#include "analysis/geodesics.h"
#include "analysis/influence.h"
#include "analysis/paths.h"
#include "bench_common.h"
#include "core/intlists.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/clusters.h"
#include "platform/scripted.h"

using namespace vexal;

namespace {

// One network in both programs, and its lines in a file for NetworkX.
struct Both {
  igraph_t graph;
  igraph_vector_t weights;
  net1* net = nullptr;
  Both(State& st, const bench::RandomArcs& a, bool edges, const std::string& file = {}) {
    const long m = static_cast<long>(a.from.size());
    net = st.NewNetwork(a.n, 0);
    igraph_vector_int_t ends;
    igraph_vector_int_init(&ends, 2 * m);
    igraph_vector_init(&weights, m);
    std::ofstream out;
    if (!file.empty()) out.open(file);
    for (long e = 0; e < m; ++e) {
      AddLine(*net, a.from[e], a.to[e], 1, 1, a.val[e], edges, {}, 0);
      VECTOR(ends)[2 * e] = a.from[e] - 1;
      VECTOR(ends)[2 * e + 1] = a.to[e] - 1;
      VECTOR(weights)[e] = a.val[e];
      if (out) out << a.from[e] << ' ' << a.to[e] << ' ' << a.val[e] << '\n';
    }
    igraph_create(&graph, &ends, a.n, edges ? IGRAPH_UNDIRECTED : IGRAPH_DIRECTED);
    igraph_vector_int_destroy(&ends);
  }
  ~Both() {
    igraph_destroy(&graph);
    igraph_vector_destroy(&weights);
  }
};

// NetworkX on the lines of a file ("a b w"), timing only `measured`.
double NetworkX(const std::string& file, bool directed, const std::string& measured) {
  const std::string script = "import networkx as nx, time\nG = nx." +
                             std::string(directed ? "DiGraph" : "Graph") + "()\nwith open('" + file +
                             "') as f:\n    for line in f:\n        a, b, w = line.split()\n"
                             "        G.add_edge(int(a), int(b), weight=float(w), capacity=float(w))\n"
                             "t0 = time.perf_counter()\n" + measured +
                             "\nprint(time.perf_counter() - t0)\n";
  return bench::PythonPeerSeconds(std::filesystem::current_path(), "nx_paths", script);
}

// The vertex farthest from 1 by values (untimed), for a pair that makes both
// programs search most of the network.
int FarVertex(const Both& b) {
  igraph_matrix_t d;
  igraph_matrix_init(&d, 0, 0);
  igraph_distances_dijkstra(&b.graph, &d, igraph_vss_1(0), igraph_vss_all(), &b.weights, IGRAPH_OUT);
  int far = 1;
  double best = -1;
  for (igraph_integer_t v = 0; v < igraph_matrix_ncol(&d); ++v) {
    const double x = MATRIX(d, 0, v);
    if (x != IGRAPH_INFINITY && x > best) {
      best = x;
      far = static_cast<int>(v) + 1;
    }
  }
  igraph_matrix_destroy(&d);
  return far;
}

void Clear(State& st) {
  st.Networks.clear();
  st.Partitions.clear();
  st.Vectors.clear();
  st.Clusters.clear();
  st.CurrentNetwork = nullptr;
  st.CurrentPartition = nullptr;
  st.CurrentVector = nullptr;
  st.CurrentCluster = nullptr;
}

// Shortest path by values and maximum flow with capacity 1 between a far pair.
void PathAndFlow(State& st, int n, long m, bool withIgraph) {
  const std::string file = "paths_arcs.txt";
  const bench::RandomArcs arcs(n, m, 20261218);
  Both b(st, arcs, false, withIgraph ? std::string() : file);
  const int t = FarVertex(b);
  net1* g = b.net;
  // The small networks (against NetworkX) take milliseconds: more runs, so
  // that a busy machine does not decide the ratio.
  const int runs = withIgraph ? 2 : 5;
  const double vPath = bench::Best(runs, [&] {
    st.CurrentNetwork = g;
    FindShortestPath(st, 1, t, true, false);
  });
  const double vFlow = bench::Best(1, [&] {
    st.CurrentNetwork = g;
    ComputeMaximumFlow(st, 1, t, true, false, nullptr);
  });
  if (withIgraph) {
    igraph_vector_int_t vs, es;
    igraph_vector_int_init(&vs, 0);
    igraph_vector_int_init(&es, 0);
    const double iPath = bench::Best(2, [&] {
      igraph_get_shortest_path_dijkstra(&b.graph, &vs, &es, 0, t - 1, &b.weights, IGRAPH_OUT);
    });
    bench::Ratio("shortest_path_values", vPath, "igraph", iPath);
    igraph_vector_int_destroy(&vs);
    igraph_vector_int_destroy(&es);
    igraph_real_t value = 0;
    igraph_vector_t flow;
    igraph_vector_init(&flow, 0);
    const double iFlow = bench::Best(1, [&] {
      igraph_maxflow(&b.graph, &value, &flow, nullptr, nullptr, nullptr, 0, t - 1, nullptr, nullptr);
    });
    bench::Ratio("maxflow_pair", vFlow, "igraph", iFlow);
    igraph_vector_destroy(&flow);
  } else {
    const std::string pair = std::to_string(1) + ", " + std::to_string(t);
    bench::Ratio("shortest_path_values", vPath, "networkx",
                 NetworkX(file, true, "nx.dijkstra_path(G, " + pair + ", weight='weight')"));
    bench::Ratio("maxflow_pair", vFlow, "networkx",
                 NetworkX(file, true,
                          "nx.set_edge_attributes(G, 1.0, 'capacity')\nt0 = time.perf_counter()\n"
                          "nx.maximum_flow_value(G, " + pair + ")"));
  }
  Clear(st);
}

// Flows among 30 members of a cluster of an edge network.
void ClusterFlows(State& st, int n, long m, bool withIgraph) {
  const std::string file = "paths_edges.txt";
  const bench::RandomArcs edges(n, m, 20261219);
  Both b(st, edges, true, withIgraph ? std::string() : file);
  skupina* c = NewCluster(st);
  std::vector<int> members;
  for (int k = 0; k < 30; ++k) members.push_back(1 + static_cast<int>((k * 7919L) % n));
  for (int v : members) AddToRing(c->k, v);
  c->dimen = 30;
  const int pairs = 30 * 29 / 2;
  const double vexal = bench::Best(1, [&] {
    st.CurrentNetwork = b.net;
    ComputeMaximumFlow(st, 0, 0, false, false, c);
  });
  // Seconds per pair on both sides; the peers from their first ten pairs
  // (igraph takes seconds for each).
  if (withIgraph) {
    const double peer = bench::Best(1, [&] {
      igraph_real_t value = 0;
      for (int k = 1; k <= 10; ++k)
        igraph_maxflow_value(&b.graph, &value, members[0] - 1, members[k] - 1, &b.weights, nullptr);
    });
    bench::Ratio("maxflow_cluster", vexal / pairs, "igraph", peer / 10, 3);
  } else {
    std::string list = "[";
    for (int v : members) list += std::to_string(v) + ",";
    list += "]";
    const double peer = NetworkX(file, false,
                                 "M = " + list + "\nt0 = time.perf_counter()\nfor k in range(10):\n"
                                 "    nx.maximum_flow_value(G, M[0], M[k + 1])\nprint((time.perf_counter() - t0) / 10)\nraise SystemExit");
    bench::Ratio("maxflow_cluster", vexal / pairs, "networkx", peer, 3);
  }
  Clear(st);
}

// Geodesics: the two matrices against all distances, then the networks.
void Geodesics(State& st, int n, long m, bool withIgraph) {
  const std::string file = "paths_geodesics.txt";
  const bench::RandomArcs arcs(n, m, 20261220);
  Both b(st, arcs, false, withIgraph ? std::string() : file);
  std::vector<std::int32_t> length(static_cast<std::size_t>(n) * n);
  std::vector<std::uint64_t> count(length.size());
  const double vexal = bench::Best(withIgraph ? 2 : 5, [&] {
    GeodesicSearch search(*b.net);
    search.Rows(1, n, 0, length.data(), count.data());
  });
  if (withIgraph) {
    igraph_matrix_t d;
    igraph_matrix_init(&d, 0, 0);
    const double peer = bench::Best(2, [&] {
      igraph_distances(&b.graph, &d, igraph_vss_all(), igraph_vss_all(), IGRAPH_OUT);
    });
    igraph_matrix_destroy(&d);
    bench::Ratio("geodesics", vexal, "igraph", peer);
    const long before = bench::ResidentBytes();
    const auto t0 = std::chrono::steady_clock::now();
    st.CurrentNetwork = b.net;
    ComputeGeodesicsMatrices(st);
    const double whole = bench::SecondsSince(t0);
    std::size_t lines = 0;
    for (const auto& net : st.Networks) lines += net.get() == b.net ? 0 : net->LineCount();
    std::printf("MEMORY geodesics bytes_per_line=%ld\n",
                (bench::ResidentBytes() - before) / static_cast<long>(std::max<std::size_t>(lines, 1)));
    std::printf("TIME geodesics_networks whole_command_s=%.3f lines=%zu\n", whole, lines);
  } else {
    bench::Ratio("geodesics", vexal, "networkx", NetworkX(file, true, "dict(nx.all_pairs_shortest_path_length(G))"));
  }
  Clear(st);
}

// Diameter, distribution of distances and influence domains.
void AllPairs(State& st, int n, long m, bool withIgraph) {
  const std::string file = "paths_distances.txt";
  const bench::RandomArcs arcs(n, m, 20261221);
  Both b(st, arcs, false, withIgraph ? std::string() : file);
  const double vDiameter = bench::Best(1, [&] {
    st.CurrentNetwork = b.net;
    NetworkDiameter(st);
  });
  const double vDist = bench::Best(1, [&] {
    st.CurrentNetwork = b.net;
    DistanceDistribution(st, false);
  });
  const double vDomains = bench::Best(1, [&] {
    st.CurrentNetwork = b.net;
    ComputeInfluenceDomains(st, ModeOutput, 0);
  });
  if (withIgraph) {
    igraph_real_t d = 0;
    bench::Ratio("diameter", vDiameter, "igraph", bench::Best(1, [&] {
                   igraph_diameter(&b.graph, &d, nullptr, nullptr, nullptr, nullptr, true, true);
                 }));
    igraph_vector_t hist;
    igraph_vector_init(&hist, 0);
    igraph_real_t unconnected = 0;
    bench::Ratio("distance_distribution", vDist, "igraph", bench::Best(1, [&] {
                   igraph_path_length_hist(&b.graph, &hist, &unconnected, true);
                 }));
    igraph_vector_destroy(&hist);
    igraph_vector_int_t sizes;
    igraph_vector_int_init(&sizes, 0);
    bench::Ratio("influence_domains", vDomains, "igraph", bench::Best(1, [&] {
                   igraph_neighborhood_size(&b.graph, &sizes, igraph_vss_all(), n, IGRAPH_OUT, 1);
                 }));
    igraph_vector_int_destroy(&sizes);
  } else {
    const std::string all = "D = dict(nx.all_pairs_shortest_path_length(G))\n";
    bench::Ratio("diameter", vDiameter, "networkx",
                 NetworkX(file, true, all + "max(max(r.values()) for r in D.values())"));
    bench::Ratio("distance_distribution", vDist, "networkx",
                 NetworkX(file, true,
                          all + "h = {}\nfor r in D.values():\n    for x in r.values():\n"
                                "        h[x] = h.get(x, 0) + 1"));
    bench::Ratio("influence_domains", vDomains, "networkx",
                 NetworkX(file, true, "[len(nx.descendants(G, v)) for v in G]"));
  }
  Clear(st);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const long m = argc > 2 ? std::atol(argv[2]) : 10000000;
  ScriptedPlatform platform;
  State st(platform);
  st.WorkingDirectory = ".";
  CreateSessionLogFile(st, ".");

  // VEXAL_BENCH_ONLY=<word> runs the cases of one function only: path,
  // cluster, geodesics or distances.
  const char* only = std::getenv("VEXAL_BENCH_ONLY");
  auto run = [&](const char* name) { return only == nullptr || std::string(only) == name; };
  for (const bool withIgraph : {true, false}) {
    const int f = withIgraph ? 1 : 10;
    if (run("path")) PathAndFlow(st, n / f, m / f, withIgraph);
    if (run("cluster")) ClusterFlows(st, 100000 / f, 500000 / f, withIgraph);
    if (run("geodesics")) Geodesics(st, 3000 / f, 15000 / f, withIgraph);
    if (run("distances")) AllPairs(st, 20000 / f, 100000 / f, withIgraph);
  }
  return 0;
}
