// Acyclic networks, islands and vectors over networks against igraph (same
// network, same run) and SciPy: periodic components, the critical path and
// search path counts on a random acyclic network, line islands, line sums
// and the network times a vector ten times, on 1,000,000 vertices /
// 10,000,000 lines; the occurrences of a path of three edges in 10,000
// vertices / 30,000 edges. Prints one RATIO line per case.
#include <igraph.h>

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

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const long m = argc > 2 ? std::atol(argv[2]) : 10000000;
  ScriptedPlatform platform;
  State st(platform);
  st.WorkingDirectory = ".";
  CreateSessionLogFile(st, ".");
  // VEXAL_BENCH_ONLY=<word> runs one group of cases only: periodic,
  // acyclic, lines (islands, line sums and the product), netvec (the
  // product alone) or fragments.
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
    Build(st, n, m, false, true, g, nullptr);
    net1* net = st.CurrentNetwork;
    igraph_vector_int_t order;
    igraph_vector_int_init(&order, 0);
    const double i = bench::Best(2, [&] { igraph_topological_sorting(&g, &order, IGRAPH_OUT); });
    const double cpm = bench::Best(2, [&] {
      st.CurrentNetwork = net;
      ComputeCriticalPath(st, true, true);
    });
    bench::Ratio("cpm", cpm, "igraph_topological_sorting", i);
    const double spc = bench::Best(2, [&] {
      st.CurrentNetwork = net;
      ComputeCitationWeights(st, kSPC, kNormFlow, false);
    });
    bench::Ratio("citation_spc", spc, "igraph_topological_sorting", i);
    igraph_vector_int_destroy(&order);
    igraph_destroy(&g);
    Clear(st);
  }
  if (run("lines") || run("netvec")) {
    // Line islands against a minimum spanning forest over the same values;
    // line sums against strength. The peer's problem is the easier one: the
    // islands join the lines in order of value as a spanning forest does,
    // and besides keep the tree of the merges and cut it into the islands
    // within the limits, with their classes and heights, so the ratio
    // flatters the peer.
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
      const double i = bench::Best(1, [&] { igraph_minimum_spanning_tree(&g, &tree, &weights); });
      bench::Ratio("islands_lines", v, "igraph_minimum_spanning_tree", i);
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
