// Structural analysis against igraph (same run, same network) and NetworkX
// (a tenth of the size): components, cores and breadth-first numbering on
// 1,000,000 vertices / 10,000,000 arcs; betweenness and closeness on 20,000
// vertices / 100,000 edges. Prints one RATIO line per case and peer.
#include <igraph.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "bench_random_net.h"
#include "analysis/centrality.h"
#include "analysis/components.h"
#include "analysis/degrees.h"
#include "analysis/numberings.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "platform/scripted.h"

using namespace vexal;

namespace {

// This program has always printed the ratio with three decimals.
void Ratio(const char* name, double vexal, const char* peer, double peerSeconds) {
  bench::Ratio(name, vexal, peer, peerSeconds, 3);
}

// Runs a NetworkX snippet that prints the seconds of its measured part.
double NetworkX(const std::string& setup, const std::string& measured) {
  // The setup text runs before t0 is taken, so importing networkx and building the graph stay out
  // of the seconds. Both parts are pasted in at the top level of the script, so their lines must
  // start at column 0 unless they belong to a block of their own.
  return bench::PythonPeerSeconds(std::filesystem::current_path(), "nx_case",
                                  "import networkx as nx, random, time\n" + setup +
                                      "\nt0 = time.perf_counter()\n" + measured +
                                      "\nprint(time.perf_counter() - t0)\n");
}

// Gives Python text that leaves a graph in G. The fixed seed makes each script that uses the same
// text build the same graph. Both ends are drawn independently, so loops can occur, and networkx
// keeps a repeated edge once, so G can end with fewer than m edges.
std::string RandomGraph(int n, long m, bool directed) {
  return "random.seed(7)\nG = nx." + std::string(directed ? "DiGraph" : "Graph") +
         "()\nG.add_nodes_from(range(" + std::to_string(n) + "))\nfor _ in range(" +
         std::to_string(m) + "):\n    G.add_edge(random.randrange(" + std::to_string(n) +
         "), random.randrange(" + std::to_string(n) + "))\n";
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const long m = argc > 2 ? std::atol(argv[2]) : 10000000;
  // The check of betweenness below divides by (cn - 1)(cn - 2), so cn has to be at least 3.
  const int cn = argc > 3 ? std::atoi(argv[3]) : 20000;
  const long cm = argc > 4 ? std::atol(argv[4]) : 100000;

  ScriptedPlatform platform;
  State st(platform);
  st.WorkingDirectory = ".";
  CreateSessionLogFile(st, ".");

  igraph_t graph;
  bench::BuildRandomNetwork(st, n, m, false, 20261212, graph);
  igraph_vector_int_t membership, csize, order;
  // igraph needs its result vectors initialised before a call and resizes them itself, so they
  // start empty and serve several calls.
  igraph_vector_int_init(&membership, 0);
  igraph_vector_int_init(&csize, 0);
  igraph_vector_int_init(&order, 0);
  igraph_integer_t count = 0;

  // The 2 asks for weak components and the 1 further down for strong ones, matching IGRAPH_WEAK
  // and IGRAPH_STRONG in the peer's calls.
  const double vWeak = bench::Best(2, [&] { ComponentPartition(st, st.CurrentPartition, 2, 1, false); });
  const double iWeak = bench::Best(2, [&] { igraph_connected_components(&graph, &membership, &csize, &count, IGRAPH_WEAK); });
  Ratio("components_weak", vWeak, "igraph", iWeak);
  const double vStrong = bench::Best(2, [&] { ComponentPartition(st, st.CurrentPartition, 1, 1, false); });
  const double iStrong = bench::Best(2, [&] { igraph_connected_components(&graph, &membership, &csize, &count, IGRAPH_STRONG); });
  Ratio("components_strong", vStrong, "igraph", iStrong);
  // Has to stand before the cores so that lines count in both directions, as with IGRAPH_ALL. The
  // second cores case relies on it too, since main does not set it again.
  st.LineDirectionMode = ModeAll;
  const double vCores = bench::Best(2, [&] { CorePartition(st, st.CurrentPartition); });
  // Here membership receives the core numbers; the components in it are no longer needed.
  const double iCores = bench::Best(2, [&] { igraph_coreness(&graph, &membership, IGRAPH_ALL); });
  Ratio("cores_all", vCores, "igraph", iCores);
  const double vBfs = bench::Best(2, [&] { ComputeSearchNumbering(st, 2, 2); });
  const double iBfs = bench::Best(2, [&] {
    // The search starts at vertex 0, and the true makes it start again from vertices not yet
    // reached, so that order covers the whole graph and not just one component.
    igraph_bfs(&graph, 0, nullptr, IGRAPH_ALL, true, nullptr, &order, nullptr, nullptr, nullptr,
               nullptr, nullptr, nullptr, nullptr);
  });
  Ratio("bfs_numbering", vBfs, "igraph", iBfs);
  igraph_destroy(&graph);

  // Only text so far: each NetworkX call below runs it again in its own script. With the defaults
  // it describes 100,000 vertices and 1,000,000 draws of an arc.
  const std::string big = RandomGraph(n / 10, m / 10, true);
  st.Networks.clear();
  st.Partitions.clear();
  st.Permutations.clear();
  // The lists were just emptied, so the current pointers are reset as well and none is left on an
  // object of the larger run.
  st.CurrentNetwork = nullptr;
  st.CurrentPartition = st.CurrentPermutation = nullptr;
  {
    // Vexal on the same tenth as NetworkX, for its ratios.
    igraph_t small;
    // The igraph copy is a by-product and is dropped at once; the cases below need only the
    // network in st. Its seed is separate from the Python one, so the two sides match in size but
    // not arc by arc.
    bench::BuildRandomNetwork(st, n / 10, m / 10, false, 20261213, small);
    igraph_destroy(&small);
  }
  const double sWeak = bench::Best(2, [&] { ComponentPartition(st, st.CurrentPartition, 2, 1, false); });
  Ratio("components_weak", sWeak, "networkx", NetworkX(big, "list(nx.weakly_connected_components(G))"));
  const double sStrong = bench::Best(2, [&] { ComponentPartition(st, st.CurrentPartition, 1, 1, false); });
  Ratio("components_strong", sStrong, "networkx", NetworkX(big, "list(nx.strongly_connected_components(G))"));
  const double sCores = bench::Best(2, [&] { CorePartition(st, st.CurrentPartition); });
  // networkx refuses to compute core numbers on a graph with loops, so they are removed first, in
  // the untimed setup.
  Ratio("cores_all", sCores, "networkx",
        NetworkX(big + "G.remove_edges_from(list(nx.selfloop_edges(G)))\n", "nx.core_number(G)"));
  const double sBfs = bench::Best(2, [&] { ComputeSearchNumbering(st, 2, 2); });
  // bfs_edges covers only what its source can reach and never yields the source itself. So the
  // snippet adds s by hand and starts again from each vertex not yet seen, to number all
  // components.
  Ratio("bfs_numbering", sBfs, "networkx",
        NetworkX(big + "U = G.to_undirected()\n",
                 "seen = set()\nfor s in U:\n    if s not in seen:\n        seen.add(s)\n        "
                 "seen.update(v for u, v in nx.bfs_edges(U, s))"));

  // Centralities.
  igraph_t cg;
  bench::BuildRandomNetwork(st, cn, cm, true, 99, cg);
  // Shared by betweenness and closeness: the closeness call overwrites it, so the check of
  // betweenness has to come before that.
  igraph_vector_t res;
  igraph_vector_init(&res, 0);
  const double vBetw = bench::Best(1, [&] { ComputeBetweennessCentrality(st); });
  const double iBetw = bench::Best(1, [&] { igraph_betweenness(&cg, &res, igraph_vss_all(), false, nullptr); });
  Ratio("betweenness", vBetw, "igraph", iBetw);
  {
    // The command sums both directions of every pair of an undirected
    // network and divides by (n - 1)(n - 2); igraph counts each pair once.
    double worst = 0;
    for (int v = 1; v <= cn; ++v) {
      // The program's vector counts vertices from 1, igraph's from 0. For cn = 5 and an igraph
      // value of 3 this gives 2 * 3 / 4 / 3 = 0.5.
      const double theirs = 2 * VECTOR(res)[v - 1] / (cn - 1.0) / (cn - 2.0);
      // The difference is relative to igraph's value. The floor of 1e-300 keeps a vertex with
      // betweenness 0 from dividing by zero: two zeros give 0, while a nonzero value against 0
      // gives a huge difference.
      worst = std::max(worst, std::fabs(st.CurrentVector->p[v] - theirs) / std::max(std::fabs(theirs), 1e-300));
    }
    if (worst <= 1e-9)
      std::printf("CHECK betweenness: every vertex within %.1g of igraph's\n", worst);
    else
      std::printf("MISMATCH betweenness: a vertex differs from igraph's by %g of it\n", worst);
  }
  const double vClose = bench::Best(1, [&] { ComputeClosenessCentrality(st, ModeAll); });
  igraph_vector_int_t reach;
  igraph_vector_int_init(&reach, 0);
  igraph_bool_t all = false;
  const double iClose = bench::Best(1, [&] {
    // Only the time is used here; unlike betweenness, the closeness values are not compared.
    igraph_closeness(&cg, &res, &reach, &all, igraph_vss_all(), IGRAPH_ALL, nullptr, true);
  });
  Ratio("closeness", vClose, "igraph", iClose);
  igraph_destroy(&cg);
  {
    igraph_t small;
    bench::BuildRandomNetwork(st, cn / 10, cm / 10, true, 98, small);
    igraph_destroy(&small);
  }
  // The false gives an undirected nx.Graph, in line with the edges of the centrality networks.
  const std::string smallC = RandomGraph(cn / 10, cm / 10, false);
  const double sBetw = bench::Best(1, [&] { ComputeBetweennessCentrality(st); });
  Ratio("betweenness", sBetw, "networkx", NetworkX(smallC, "nx.betweenness_centrality(G)"));
  const double sClose = bench::Best(1, [&] { ComputeClosenessCentrality(st, ModeAll); });
  Ratio("closeness", sClose, "networkx", NetworkX(smallC, "nx.closeness_centrality(G)"));
  return 0;
}
