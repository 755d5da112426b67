// Random network generators against igraph's, on the same sizes: the
// Bernoulli/Poisson and arc-count models, out-degree ranges, scale free,
// small world, degree sequences and the extended model.
#include <igraph.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "bench_common.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/partitions.h"
#include "platform/scripted.h"
#include "transform/random_networks.h"

using namespace vexal;

namespace {

// Times a generator in the program (its networks freed after each run).
template <class F>
double Vexal(State& st, F&& make) {
  return bench::Best(1, [&] {
    make();
    st.CurrentNetwork = nullptr;
    st.Networks.clear();
    st.CurrentPartition = nullptr;
    st.Partitions.clear();
  });
}

template <class F>
double Igraph(F&& make) {
  return bench::Best(1, [&] {
    igraph_t g;
    make(g);
    igraph_destroy(&g);
  });
}

// With case names on the command line only those cases run (a case is
// repeated more cheaply so, to see whether a ratio holds under load).
bool Wanted(int argc, char** argv, const char* name) {
  if (argc < 2) return true;
  for (int a = 1; a < argc; ++a)
    if (std::strcmp(argv[a], name) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  ScriptedPlatform platform;
  State st(platform);
  igraph_rng_seed(igraph_rng_default(), 42);

  if (Wanted(argc, argv, "erdos_renyi")) {
    const int n = 1000000;
    const double d = 10;
    const double v = Vexal(st, [&] { RandomBernoulliNetwork(st, {n, 2, 0, d}); });
    const double p = Igraph([&](igraph_t& g) { igraph_erdos_renyi_game_gnp(&g, n, d / (n - 1), true, false); });
    bench::Ratio("erdos_renyi", v, "igraph_erdos_renyi_game_gnp", p);
  }
  if (Wanted(argc, argv, "arc_count_simple")) {
    const int n = 1000000;
    const std::int64_t m = 10000000;
    const double v = Vexal(st, [&] { RandomArcCountNetwork(st, {n, m, true}); });
    const double p = Igraph([&](igraph_t& g) { igraph_erdos_renyi_game_gnm(&g, n, m, true, false); });
    bench::Ratio("arc_count_simple", v, "igraph_erdos_renyi_game_gnm", p);
  }
  if (Wanted(argc, argv, "out_degree_simple")) {
    const int n = 5000, k = 4000;
    const double v = Vexal(st, [&] { RandomOutDegreeRangeNetwork(st, {n, k, k, true}); });
    const double p = Igraph([&](igraph_t& g) {
      igraph_erdos_renyi_game_gnm(&g, n, static_cast<igraph_integer_t>(n) * k, true, false);
    });
    bench::Ratio("out_degree_simple", v, "igraph_erdos_renyi_game_gnm", p);
  }
  if (Wanted(argc, argv, "scale_free")) {
    ScaleFreeParams sf;
    sf.type = 1;
    sf.maxVertices = 1000000;
    sf.degree = 10;
    sf.initial = 10;
    sf.initialProbability = 0.5;
    sf.alpha = 0.5;
    sf.beta = 0;
    const double v = Vexal(st, [&] { RandomScaleFreeNetwork(st, sf); });
    const double p = Igraph([&](igraph_t& g) {
      igraph_barabasi_game(&g, 1000000, 1, 10, nullptr, true, 1, true, IGRAPH_BARABASI_PSUMTREE, nullptr);
    });
    bench::Ratio("scale_free", v, "igraph_barabasi_game", p);
  }
  if (Wanted(argc, argv, "small_world")) {
    const double v = Vexal(st, [&] { RandomSmallWorldNetwork(st, {1000000, 5, 0.1}); });
    const double p = Igraph([&](igraph_t& g) { igraph_watts_strogatz_game(&g, 1, 1000000, 5, 0.1, false, false); });
    bench::Ratio("small_world", v, "igraph_watts_strogatz_game", p);
  }
  if (Wanted(argc, argv, "degree_sequence")) {
    const int n = 1000000;
    std::vector<std::int32_t> degrees(n);
    std::mt19937_64 gen(7);
    std::int64_t sum = 0;
    for (auto& x : degrees) sum += x = 1 + static_cast<std::int32_t>(gen() % 10);
    if (sum % 2) ++degrees[0];
    const double v = Vexal(st, [&] {
      clu1* c = NewPartition(st, n, true);
      std::copy(degrees.begin(), degrees.end(), c->p.begin() + 1);
      RandomGivenDegreeUndirectedNetwork(st);
    });
    igraph_vector_int_t seq;
    igraph_vector_int_init(&seq, n);
    for (int i = 0; i < n; ++i) VECTOR(seq)[i] = degrees[static_cast<std::size_t>(i)];
    const double p = Igraph([&](igraph_t& g) { igraph_degree_sequence_game(&g, &seq, nullptr, IGRAPH_DEGSEQ_CONFIGURATION); });
    igraph_vector_int_destroy(&seq);
    bench::Ratio("degree_sequence", v, "igraph_degree_sequence_game", p);
  }
  if (Wanted(argc, argv, "extended_model")) {
    // The model grows 200,000 vertices with 2 lines per step, adding lines
    // (p 0.2) and rewiring them (q 0.1) between the vertex steps: some
    // 515,000 lines, 57,000 of them rewired, and an event file of 1.1
    // million lines. igraph's preferential growth is given the same network size:
    // each vertex brings the lines that the checked run made with its
    // arrival and in the steps adding lines before it (igraph_barabasi_game
    // with that out-degree sequence), so that both make as many lines among
    // as many vertices; the rewirings and the event file are the model's
    // own.
    //
    // The checked run comes first: every line stands in the rings of both
    // its ends (the degrees sum to twice the lines), the lines are m per step
    // that adds lines or a vertex, as the report counts the steps, and about
    // as many as the probabilities make; igraph's network has its n vertices
    // and the lines of the sequence (a vertex can bring no more lines than
    // there are vertices before it). Then the best of five runs each, taking
    // turns, each freeing its network as the other cases do.
    st.WorkingDirectory = std::filesystem::current_path().string();
    const ExtendedModelParams params{200000, 3, 2, 0.2, 0.1, false};
    const std::size_t from = st.report.Lines().size();
    RandomExtendedModelNetwork(st, params);
    const net1& g = *st.CurrentNetwork;
    const int vertices = g.dimen;
    std::int64_t lines = 0, degrees = 0, steps = 0;
    ForEachLine(g, [&](linesp) { ++lines; });
    for (int x = 1; x <= g.dimen; ++x) ForEachLineAtVertex(g, x, ModeAll, [&](linesp) { ++degrees; });
    for (std::size_t k = from; k < st.report.Lines().size(); ++k) {
      const std::string& line = st.report.Lines()[k];
      long long count = 0;
      if (std::sscanf(line.c_str(), "%lld", &count) == 1 &&
          (line.find("additions of") != std::string::npos || line.find("addittions of 1 vertex") != std::string::npos))
        steps += count;
    }
    st.CurrentNetwork = nullptr;
    st.Networks.clear();
    // The n - m0 vertex steps make m lines each; before each of them come a
    // geometric number of steps adding lines, p / r on average (r = 1 - p -
    // q), with the variance (p / r) (p + r) / r.
    const double vertexSteps = params.n - params.minitial, p = params.addProbability;
    const double r = 1 - p - params.rewireProbability;
    const double expected = params.m * vertexSteps * (1 + p / r);
    const double spread = 6 * params.m * std::sqrt(vertexSteps * p * (p + r) / (r * r));
    if (vertices != params.n || degrees != 2 * lines || lines != params.m * steps ||
        std::fabs(static_cast<double>(lines) - expected) > spread)
      std::printf("MISMATCH extended_model %d vertices, %lld lines, degrees summing to %lld, %lld steps adding lines "
                  "(about %.0f lines expected)\n",
                  vertices, static_cast<long long>(lines), static_cast<long long>(degrees),
                  static_cast<long long>(steps), expected);
    // The lines by the vertex they came with, from the event file: "TI"
    // begins a step, "AV" adds a vertex, "AA" not after "DA" adds a line.
    igraph_vector_int_t brings;
    igraph_vector_int_init(&brings, params.n);
    igraph_integer_t peerExpected = 0, waiting = 0;
    {
      std::ifstream events("random.tim");
      std::string line;
      igraph_integer_t arrived = -1;  // the vertex of the step under way (from 0)
      bool rewired = false;
      while (std::getline(events, line)) {
        if (line.rfind("TI ", 0) == 0) {
          arrived = -1;
        } else if (line.rfind("AV ", 0) == 0) {
          arrived = std::atol(line.c_str() + 3) - 1;
          VECTOR(brings)[arrived] += waiting;
          waiting = 0;
        } else if (line.rfind("DA ", 0) == 0) {
          rewired = true;
        } else if (line.rfind("AA ", 0) == 0) {
          if (!rewired) ++(arrived >= 0 ? VECTOR(brings)[arrived] : waiting);
          rewired = false;
        }
      }
    }
    std::int64_t brought = waiting;
    for (igraph_integer_t v = 0; v < params.n; ++v) {
      brought += VECTOR(brings)[v];
      peerExpected += std::min(VECTOR(brings)[v], v);
    }
    if (brought != lines)
      std::printf("MISMATCH extended_model the event file adds %lld lines, the network has %lld\n",
                  static_cast<long long>(brought), static_cast<long long>(lines));
    igraph_integer_t peerVertices = 0, peerLines = 0;
    const auto [v, peer] = bench::BestInTurns(
        5,
        [&] {
          RandomExtendedModelNetwork(st, params);
          st.CurrentNetwork = nullptr;
          st.Networks.clear();
        },
        [&] {
          igraph_t g;
          igraph_barabasi_game(&g, params.n, 1, params.m, &brings, true, 1, true, IGRAPH_BARABASI_PSUMTREE, nullptr);
          peerVertices = igraph_vcount(&g);
          peerLines = igraph_ecount(&g);
          igraph_destroy(&g);
        });
    bench::Ratio("extended_model", v, "igraph_barabasi_game", peer);
    if (peerVertices != params.n || peerLines != peerExpected)
      std::printf("MISMATCH extended_model igraph made %lld vertices and %lld lines, not %lld\n",
                  static_cast<long long>(peerVertices), static_cast<long long>(peerLines),
                  static_cast<long long>(peerExpected));
    else
      std::printf("CHECK extended_model: %lld lines among %d vertices on both sides (%lld by igraph)\n",
                  static_cast<long long>(lines), vertices, static_cast<long long>(peerLines));
    igraph_vector_int_destroy(&brings);
  }
  // NetworkX at a tenth of the sizes.
  {
    const auto dir = std::filesystem::current_path();
    auto networkx = [&](const char* name, const std::string& build) {
      return bench::PythonPeerSeconds(dir, name,
                                      "import time, random\nimport networkx as nx\nrandom.seed(1)\n"
                                      "t = time.time()\n" + build + "\nprint(time.time() - t)\n");
    };
    struct Case {
      const char* name;
      const char* peer;
      std::string build;
      std::function<void()> make;
    };
    std::vector<std::int32_t> degrees(100000);
    std::mt19937_64 gen(7);
    for (auto& x : degrees) x = 1 + static_cast<std::int32_t>(gen() % 10);
    if (std::accumulate(degrees.begin(), degrees.end(), std::int64_t{0}) % 2 != 0) ++degrees[0];
    std::string seq = "[";
    for (std::int32_t x : degrees) seq += std::to_string(x) + ",";
    seq += "]";
    ScaleFreeParams sf;
    sf.maxVertices = 100000;
    sf.degree = 10;
    sf.initialProbability = 0.5;
    sf.alpha = 0.5;
    const Case cases[] = {
        {"erdos_renyi_nx", "networkx_fast_gnp_random_graph",
         "nx.fast_gnp_random_graph(100000, 10 / 99999, seed=1, directed=True)",
         [&] { RandomBernoulliNetwork(st, {100000, 2, 0, 10}); }},
        {"arc_count_simple_nx", "networkx_gnm_random_graph", "nx.gnm_random_graph(100000, 1000000, seed=1, directed=True)",
         [&] { RandomArcCountNetwork(st, {100000, 1000000, true}); }},
        {"scale_free_nx", "networkx_barabasi_albert_graph", "nx.barabasi_albert_graph(100000, 10, seed=1)",
         [&] { RandomScaleFreeNetwork(st, sf); }},
        {"small_world_nx", "networkx_watts_strogatz_graph", "nx.watts_strogatz_graph(100000, 10, 0.1, seed=1)",
         [&] { RandomSmallWorldNetwork(st, {100000, 5, 0.1}); }},
        {"degree_sequence_nx", "networkx_configuration_model", "nx.configuration_model(" + seq + ", seed=1)",
         [&] {
           clu1* c = NewPartition(st, 100000, true);
           std::copy(degrees.begin(), degrees.end(), c->p.begin() + 1);
           RandomGivenDegreeUndirectedNetwork(st);
         }},
    };
    for (const Case& c : cases) {
      if (!Wanted(argc, argv, c.name)) continue;
      const double peer = networkx(c.name, c.build);
      if (peer <= 0) continue;
      bench::Ratio(c.name, Vexal(st, c.make), c.peer, peer, 3);
    }
  }
  return 0;
}
