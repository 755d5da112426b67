// Cohesion against igraph (same network) and NetworkX (a tenth of the size):
// bicomponents, undirected 3-rings (our count sorts the rings first; igraph
// lists the triangles), the triadic census and the greedy colouring on
// 1,000,000 vertices / 10,000,000 edges. Prints one RATIO line per case and
// peer.
#include <igraph.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_common.h"
#include "analysis/bicomponents.h"
#include "analysis/colouring.h"
#include "analysis/rings.h"
#include "analysis/triads.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/partitions.h"
#include "platform/scripted.h"

using namespace vexal;

namespace {

// The network as edges in the state (current, with an identity permutation)
// and, when asked, in igraph; loops left out, so that both count alike.
void Build(State& st, int n, long m, unsigned seed, igraph_t* graph) {
  const bench::RandomArcs arcs(n, m, seed);
  net1* net = st.NewNetwork(n, 0);
  igraph_vector_int_t ends;
  igraph_vector_int_init(&ends, 0);
  for (long e = 0; e < m; ++e) {
    if (arcs.from[e] == arcs.to[e]) continue;
    AddLine(*net, arcs.from[e], arcs.to[e], 1, 1, 1.0, true, {}, 0);
    // igraph numbers vertices from 0 and the state from 1, so each end is shifted down by one. The
    // ends lie flat in pairs: an edge between 3 and 7 is appended as 2, 6.
    igraph_vector_int_push_back(&ends, arcs.from[e] - 1);
    igraph_vector_int_push_back(&ends, arcs.to[e] - 1);
  }
  // igraph_create copies the ends, so they can be freed right after. A caller that passes a graph
  // owns it and has to destroy it; with nullptr the ends are gathered and dropped.
  if (graph != nullptr) igraph_create(graph, &ends, n, IGRAPH_UNDIRECTED);
  igraph_vector_int_destroy(&ends);
  clu1* perm = NewPartition(st, n, false);
  for (int v = 1; v <= n; ++v) perm->p[v] = v;
}

// Writes a Python script whose set-up stays outside the two clock readings, so that just the
// measured expression is timed. The graph is drawn by Python's own generator: the same size as
// ours, not the same edges, and nx.Graph merges repeated pairs, so it can hold fewer than m.
double NetworkX(int n, long m, const std::string& measured) {
  const std::string setup = "import networkx as nx, random, time\nrandom.seed(7)\nG = nx.Graph()\n"
                            "G.add_nodes_from(range(" + std::to_string(n) + "))\nfor _ in range(" +
                            std::to_string(m) + "):\n    a, b = random.randrange(" +
                            std::to_string(n) + "), random.randrange(" + std::to_string(n) +
                            ")\n    if a != b: G.add_edge(a, b)\n";
  return bench::PythonPeerSeconds(std::filesystem::current_path(), "nx_cohesion",
                                  setup + "t0 = time.perf_counter()\n" + measured +
                                      "\nprint(time.perf_counter() - t0)\n");
}

// One single timed run for each case. The methods read the current objects at the moment of the
// call, so the same instance serves the large network and, after the rebuild, the small one.
struct Cases {
  State& st;
  double bic() {
    return bench::Best(1, [&] { ComputeBiconnectedComponents(st, st.CurrentHierarchy, false, false, 2, false); });
  }
  double rings() { return bench::Best(1, [&] { CountThreeRings(st, kRings3Undirected, false); }); }
  double triads() { return bench::Best(1, [&] { CountTriads(*st.CurrentNetwork, nullptr, nullptr); }); }
  double colour() { return bench::Best(1, [&] { GreedyColoring(st); }); }
};

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const long m = argc > 2 ? std::atol(argv[2]) : 10000000;

  ScriptedPlatform platform;
  State st(platform);
  st.WorkingDirectory = ".";
  CreateSessionLogFile(st, ".");
  Cases c{st};
  // VEXAL_BENCH_ONLY=<case> runs one case only (bicomponents,
  // rings3_undirected, triad_census or greedy_colouring), against both
  // peers; unset, every case runs.
  const char* only = std::getenv("VEXAL_BENCH_ONLY");
  // The whole name has to match. An unknown name runs no case, though both networks are still
  // built.
  auto run = [&](const char* name) { return only == nullptr || std::string(only) == name; };

  igraph_t graph;
  Build(st, n, m, 20261212, &graph);
  igraph_integer_t count = 0;
  // Each result container is made and destroyed outside its case, so the pair stays balanced when
  // the case is skipped and its set-up is not timed.
  igraph_vector_int_list_t components;
  igraph_vector_int_list_init(&components, 0);
  if (run("bicomponents")) {
    const double vBic = c.bic();
    // The spanning tree, component edges and articulation points are passed as nullptr, so igraph
    // returns just the number of components and their vertices.
    const double iBic = bench::Best(1, [&] {
      igraph_biconnected_components(&graph, &count, nullptr, nullptr, &components, nullptr);
    });
    bench::Ratio("bicomponents", vBic, "igraph", iBic, 3);
  }
  igraph_vector_int_list_destroy(&components);

  igraph_vector_int_t triangles;
  igraph_vector_int_init(&triangles, 0);
  if (run("rings3_undirected")) {
    const double vRings = c.rings();
    const double iRings = bench::Best(1, [&] { igraph_list_triangles(&graph, &triangles); });
    bench::Ratio("rings3_undirected", vRings, "igraph", iRings, 3);
  }
  igraph_vector_int_destroy(&triangles);

  igraph_vector_t census;
  igraph_vector_init(&census, 0);
  if (run("triad_census")) {
    const double vTriads = c.triads();
    const double iTriads = bench::Best(1, [&] { igraph_triad_census(&graph, &census); });
    bench::Ratio("triad_census", vTriads, "igraph", iTriads, 3);
  }
  igraph_vector_destroy(&census);

  igraph_vector_int_t colours;
  igraph_vector_int_init(&colours, 0);
  if (run("greedy_colouring")) {
    const double vColour = c.colour();
    // This heuristic picks the next vertex by its coloured neighbours, while NetworkX below goes
    // by largest degree. The colourings can differ, and just the times are compared.
    const double iColour = bench::Best(1, [&] {
      igraph_vertex_coloring_greedy(&graph, &colours, IGRAPH_COLORING_GREEDY_COLORED_NEIGHBORS);
    });
    bench::Ratio("greedy_colouring", vColour, "igraph", iColour, 3);
  }
  igraph_vector_int_destroy(&colours);
  igraph_destroy(&graph);

  // A tenth, against NetworkX.
  st.Networks.clear();
  // The current pointers still refer to objects of the large run once the lists are emptied, so
  // they are reset before anything reads them. Clearing first also keeps the large network out of
  // memory during the small runs.
  st.Partitions.clear();
  st.Permutations.clear();
  st.Hierarchies.clear();
  st.CurrentNetwork = nullptr;
  st.CurrentPartition = st.CurrentPermutation = nullptr;
  st.CurrentHierarchy = nullptr;
  // With the default sizes this makes 100,000 vertices and up to 1,000,000 edges; no igraph graph
  // is wanted here.
  Build(st, n / 10, m / 10, 20261213, nullptr);
  // nx.biconnected_components is a generator: without list() it would return at once and nothing
  // would be measured.
  if (run("bicomponents"))
    bench::Ratio("bicomponents", c.bic(), "networkx", NetworkX(n / 10, m / 10, "list(nx.biconnected_components(G))"), 3);
  if (run("rings3_undirected"))
    bench::Ratio("rings3_undirected", c.rings(), "networkx", NetworkX(n / 10, m / 10, "nx.triangles(G)"), 3);
  // The NetworkX census takes directed graphs only, so the conversion by to_directed() is part of
  // its measured time.
  if (run("triad_census"))
    bench::Ratio("triad_census", c.triads(), "networkx",
                 NetworkX(n / 10, m / 10, "nx.triadic_census(G.to_directed())"), 3);
  if (run("greedy_colouring"))
    bench::Ratio("greedy_colouring", c.colour(), "networkx",
                 NetworkX(n / 10, m / 10, "nx.greedy_color(G, strategy='largest_first')"), 3);
  return 0;
}
