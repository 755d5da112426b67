// Clustering benchmarks: the hierarchical clustering merge loop (Ward and
// Average on 5,000 vertices with tie-free dissimilarities, Average on 0/1
// dissimilarities) against scipy.cluster.hierarchy.linkage, and the
// clustering with relational constraint (Min, edges and arcs) against
// igraph's minimum spanning tree, the p-cliques against igraph's biconnected
// components, the refinement of a partition and the bow-tie partition
// against igraph's strong components, and the dissimilarity d2 against
// SciPy's Jaccard distances. Prints RATIO lines, and after a case whose
// result is checked against the peer's a CHECK line, or MISMATCH when they
// differ.
#include <igraph.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench_common.h"
#include "clustering/derived_partitions.h"
#include "clustering/dissimilarity.h"
#include "clustering/hierclust.h"
#include "clustering/relconstraint.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/intlists.h"
#include "core/memory.h"
#include "core/store.h"
#include "objects/clusters.h"
#include "objects/partitions.h"
#include "platform/scripted.h"

using namespace vexal;

namespace {

std::vector<double> Store(int n, bool ties) {
  std::vector<double> d(static_cast<std::size_t>(n) * (n + 1) / 2, 0.0);
  std::mt19937_64 rng(20261212);
  std::uniform_real_distribution<double> real(1, 100);
  std::bernoulli_distribution coin(0.5);
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) d[TriangularIndex(i, j, n) - 1] = ties ? coin(rng) : real(rng);
  return d;
}

// SciPy's linkage of the same dissimilarities, read from `data` (the
// condensed upper triangle, row by row, as float64), timed as the best of
// three runs; then the check of the program's merges, read from `merges`
// (first, second and height of each, in SciPy's numbering: vertices 0 ..
// n - 1, merge j as n + j). Without ties both make the same tree: the
// clusters are compared (each as the sum of random keys of its members)
// and the heights. With ties each may take another of the equal pairs, so
// the trees may differ; then each merge's height is checked to be the mean
// dissimilarity between the two clusters it joins, and the heights to rise.
// Ward's method is given the square roots of the values, so that its
// heights are the square roots of those of Ward^2 on the values. Prints the
// seconds and then "ok ..." or "MISMATCH ...".
std::string LinkageScript(int n, bool ties, const char* method, const std::string& data,
                          const std::string& merges) {
  const bool ward = std::string_view(method) == "ward";
  return "import time, numpy as np\n"
         "from scipy.cluster.hierarchy import linkage\n"
         "from scipy.spatial.distance import squareform\n"
         "n = " + std::to_string(n) + "\n"
         "d = np.fromfile('" + data + "')\n" +
         (ward ? "d = np.sqrt(d)\n" : "") +
         "best = 1e300\n"
         "for _ in range(3):\n"
         "    t0 = time.perf_counter()\n    Z = linkage(d, method='" + method + "')\n"
         "    best = min(best, time.perf_counter() - t0)\n"
         "print('%.6f' % best)\n"
         "ours = np.fromfile('" + merges + "').reshape(-1, 3)\n"
         "a = ours[:, 0].astype(np.int64); b = ours[:, 1].astype(np.int64); h = ours[:, 2]\n"
         "peer = Z[:, 2]" + (ward ? " ** 2" : "") + "\n"
         "def keys(first, second):\n"
         "    k = np.zeros(2 * n - 1, dtype=np.uint64)\n"
         "    k[:n] = np.random.default_rng(5).integers(1, 2**63, n, dtype=np.uint64)\n"
         "    with np.errstate(over='ignore'):\n"
         "        for j in range(n - 1):\n"
         "            k[n + j] = k[first[j]] + k[second[j]]\n"
         "    return np.sort(k[n:])\n"
         "if len(h) != n - 1:\n"
         "    print('MISMATCH %d merges, the peer %d' % (len(h), n - 1))\n" +
         (ties
              ? "else:\n"
                "    D = squareform(np.fromfile('" + data + "'))\n"
                "    members = [np.array([v]) for v in range(n)]\n"
                "    worst = 0.0\n"
                "    for j in range(n - 1):\n"
                "        A = members[a[j]]; B = members[b[j]]\n"
                "        worst = max(worst, abs(D[np.ix_(A, B)].mean() - h[j]))\n"
                "        members.append(np.concatenate([A, B]))\n"
                "    falls = int(np.sum(np.diff(h) < -1e-12))\n"
                "    if worst > 1e-9 or falls:\n"
                "        print('MISMATCH heights differ from the mean dissimilarities by up to %g, %d falls' % (worst, falls))\n"
                "    else:\n"
                "        print('ok: heights are the mean dissimilarities of the clusters joined and rise; '\n"
                "              '%d of %d clusters as the peer\\'s' % (np.intersect1d(keys(a, b), keys(Z[:, 0].astype(np.int64), Z[:, 1].astype(np.int64))).size, n - 1))\n"
              : "elif not np.array_equal(keys(a, b), keys(Z[:, 0].astype(np.int64), Z[:, 1].astype(np.int64))):\n"
                "    print('MISMATCH the clusters differ from the peer\\'s')\n"
                "elif not np.allclose(np.sort(h), np.sort(peer), rtol=1e-9, atol=0):\n"
                "    print('MISMATCH heights differ from the peer\\'s by up to %g' % np.max(np.abs(np.sort(h) - np.sort(peer))))\n"
                "else:\n"
                "    print('ok: the same clusters at the same heights as the peer')\n");
}

void Hierarchical(const char* name, int n, bool ties, int method, const char* peer) {
  const std::vector<double> d = Store(n, ties);
  const std::filesystem::path dir = std::filesystem::current_path();
  const std::string data = (dir / "linkage_d.bin").string(), merges = (dir / "linkage_ours.bin").string();
  {
    std::vector<double> condensed;
    condensed.reserve(static_cast<std::size_t>(n) * (n - 1) / 2);
    for (int i = 1; i <= n; ++i)
      for (int j = i + 1; j <= n; ++j) condensed.push_back(d[TriangularIndex(i, j, n) - 1]);
    std::ofstream(data, std::ios::binary)
        .write(reinterpret_cast<const char*>(condensed.data()),
               static_cast<std::streamsize>(condensed.size() * sizeof(double)));
  }
  // Both sides the best of three: the first run on either pays for setting
  // up the memory it then reuses. The loop overwrites its store, so each run
  // works on a copy, as linkage works on one of its input; the copy is
  // marked for huge pages, as NumPy marks its large arrays.
  std::vector<ClusterMerge> made;
  const double vexal = bench::Best(3, [&] {
    std::vector<double> work;
    work.reserve(d.size());
    AdviseHugePages(work);
    work.assign(d.begin(), d.end());
    made = AgglomerateClusters(work, n, method, {});
  });
  {
    auto scipyLabel = [n](std::int32_t label) {
      return label > kMergeLabelBase ? n + (label - kMergeLabelBase - 1) : label - 1;
    };
    std::vector<double> rows;
    for (const ClusterMerge& x : made)
      rows.insert(rows.end(), {double(scipyLabel(x.first)), double(scipyLabel(x.second)), x.height});
    std::ofstream(merges, std::ios::binary)
        .write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(rows.size() * sizeof(double)));
  }
  const std::string out = bench::PythonPeerOutput(dir, "linkage_peer", LinkageScript(n, ties, peer, data, merges));
  std::filesystem::remove(data);
  std::filesystem::remove(merges);
  double seconds = -1;
  if (std::sscanf(out.c_str(), "%lf", &seconds) != 1) {
    std::printf("SKIP %s: SciPy not available\n", name);
    return;
  }
  bench::Ratio(name, vexal, "scipy-linkage", seconds);
  const std::size_t line = out.find('\n');
  const std::string verdict = line == std::string::npos ? "" : out.substr(line + 1);
  if (verdict.rfind("ok: ", 0) == 0) std::printf("CHECK %s: %s", name, verdict.substr(4).c_str());
  else if (verdict.rfind("MISMATCH ", 0) == 0) std::printf("MISMATCH %s: %s", name, verdict.substr(9).c_str());
  else std::printf("MISMATCH %s: no verdict from the check\n", name);
}

// A state with its session log in the working folder.
struct Session {
  ScriptedPlatform platform;
  State st{platform};
  Session() {
    st.WorkingDirectory = std::filesystem::current_path().string();
    CreateSessionLogFile(st, st.WorkingDirectory);
  }
};

// p-cliques (Weak, p = 0.5) of a random directed network of n vertices and
// 5n arcs against igraph's biconnected components of the same network, the
// costliest step the partition takes; its groups are checked to lie inside
// the peer's blocks.
void PCliques(int n) {
  const long m = 5L * n;
  bench::RandomArcs arcs(n, m);
  Session session;
  State& st = session.st;
  net1* g = st.NewEmptyNetwork(n, 0);
  igraph_vector_int_t ends;
  igraph_vector_int_init(&ends, 2 * m);
  for (long e = 0; e < m; ++e) {
    AddLine(*g, arcs.from[e], arcs.to[e], 1, 1, 1.0, false, {}, 0);
    VECTOR(ends)[2 * e] = arcs.from[e] - 1;
    VECTOR(ends)[2 * e + 1] = arcs.to[e] - 1;
  }
  const double vexal = bench::Best(1, [&] {
    st.CurrentNetwork = g;
    st.LineDirectionMode = ModeAll;
    PCliquesPartition(st, 0.5);
  });
  igraph_t graph;
  igraph_create(&graph, &ends, n, IGRAPH_UNDIRECTED);
  const double peer = bench::Best(2, [&] {
    igraph_vector_int_list_t components;
    igraph_vector_int_list_init(&components, 0);
    igraph_integer_t count = 0;
    igraph_biconnected_components(&graph, &count, nullptr, nullptr, &components, nullptr);
    igraph_vector_int_list_destroy(&components);
  });
  bench::Ratio("pcliques", vexal, "igraph-biconnected", peer);
  // Every group (7 and up) lies inside one of the peer's blocks: some block
  // holds all of its members.
  {
    const std::vector<std::int32_t>& value = st.CurrentPartition->p;
    std::unordered_map<std::int32_t, long> size, most;
    for (int v = 1; v <= n; ++v)
      if (value[static_cast<std::size_t>(v)] >= 7) ++size[value[static_cast<std::size_t>(v)]];
    igraph_vector_int_list_t components;
    igraph_vector_int_list_init(&components, 0);
    igraph_integer_t count = 0;
    igraph_biconnected_components(&graph, &count, nullptr, nullptr, &components, nullptr);
    std::unordered_map<std::int32_t, long> inBlock;
    for (igraph_integer_t b = 0; b < count; ++b) {
      const igraph_vector_int_t* block = igraph_vector_int_list_get_ptr(&components, b);
      inBlock.clear();
      for (igraph_integer_t k = 0; k < igraph_vector_int_size(block); ++k) {
        const std::int32_t x = value[static_cast<std::size_t>(VECTOR(*block)[k] + 1)];
        if (x >= 7) most[x] = std::max(most[x], ++inBlock[x]);
      }
    }
    igraph_vector_int_list_destroy(&components);
    for (const auto& [group, members] : size)
      if (most[group] != members) {
        std::printf("MISMATCH pcliques group %d spans several of the peer's blocks\n", group);
        break;
      }
  }
  igraph_destroy(&graph);
  igraph_vector_int_destroy(&ends);
}

// A random directed network of n vertices and 10n arcs (loops and repeated
// arcs kept, as read from a file) with a partition into random classes.
// Refine Partition (strong) against igraph's strong components of the
// network without the arcs between classes, which the peer is handed
// already removed; the bow-tie partition, whose costliest step is the
// strong components of the whole network, against igraph's. With 100
// classes (refine_strong) one arc in a hundred lies inside a class, so
// almost every vertex is a class of its own at once; with 2 classes
// (refine_strong_halves) half of them do, and each half holds a large
// strong component. The refinement is checked to be the peer's components:
// as many classes, and vertices together in one exactly when together in
// the other.
void StrongPartitions(int n, int classCount, const char* refineName, bool bowtieToo) {
  const long m = 10L * n;
  bench::RandomArcs arcs(n, m);
  Session session;
  State& st = session.st;
  net1* g = st.NewEmptyNetwork(n, 0);
  for (long e = 0; e < m; ++e) AddLine(*g, arcs.from[e], arcs.to[e], 1, 1, 1.0, false, {}, 0);
  clu1* classes = NewPartition(st, n, true);
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<int> cls(1, classCount);
  for (int v = 1; v <= n; ++v) classes->p[static_cast<std::size_t>(v)] = cls(rng);
  clu1* refined = nullptr;
  const double refine = bench::Best(1, [&] {
    st.CurrentNetwork = g;
    st.CurrentPartition = classes;
    st.LineDirectionMode = ModeOutput;
    RefinePartition(st);
    refined = st.CurrentPartition;
  });
  const double bowtie = !bowtieToo ? 0 : bench::Best(1, [&] {
    st.CurrentNetwork = g;
    BowTiePartition(st);
  });
  // The peer's seconds; with `membership`, its components too.
  auto strongSeconds = [&](bool withinClasses, igraph_vector_int_t* membership, igraph_integer_t* count) {
    igraph_vector_int_t ends;
    igraph_vector_int_init(&ends, 0);
    igraph_vector_int_reserve(&ends, 2 * m);
    for (long e = 0; e < m; ++e) {
      const int a = arcs.from[e], b = arcs.to[e];
      if (withinClasses && classes->p[static_cast<std::size_t>(a)] != classes->p[static_cast<std::size_t>(b)])
        continue;
      igraph_vector_int_push_back(&ends, a - 1);
      igraph_vector_int_push_back(&ends, b - 1);
    }
    igraph_t graph;
    igraph_create(&graph, &ends, n, IGRAPH_DIRECTED);
    const double seconds = bench::Best(2, [&] {
      igraph_vector_int_t scratch;
      igraph_vector_int_init(&scratch, 0);
      igraph_integer_t found = 0;
      igraph_connected_components(&graph, membership != nullptr ? membership : &scratch, nullptr, &found,
                                  IGRAPH_STRONG);
      if (count != nullptr) *count = found;
      igraph_vector_int_destroy(&scratch);
    });
    igraph_destroy(&graph);
    igraph_vector_int_destroy(&ends);
    return seconds;
  };
  igraph_vector_int_t membership;
  igraph_vector_int_init(&membership, 0);
  igraph_integer_t components = 0;
  bench::Ratio(refineName, refine, "igraph-strong-components", strongSeconds(true, &membership, &components));
  {
    // Class to component and component to class, each one-to-one.
    std::unordered_map<std::int32_t, igraph_integer_t> toComponent;
    std::vector<std::int32_t> toClass(static_cast<std::size_t>(components), 0);
    long differ = 0;
    for (int v = 1; v <= n; ++v) {
      const std::int32_t c = refined->p[static_cast<std::size_t>(v)];
      const igraph_integer_t k = VECTOR(membership)[v - 1];
      const auto [at, fresh] = toComponent.emplace(c, k);
      std::int32_t& back = toClass[static_cast<std::size_t>(k)];
      if (back == 0) back = c;
      differ += at->second != k || back != c;
    }
    if (differ != 0 || static_cast<igraph_integer_t>(toComponent.size()) != components)
      std::printf("MISMATCH %s: %zu classes against the peer's %ld components, %ld vertices placed otherwise\n",
                  refineName, toComponent.size(), static_cast<long>(components), differ);
    else
      std::printf("CHECK %s: %ld classes, the peer's strong components\n", refineName,
                  static_cast<long>(components));
  }
  igraph_vector_int_destroy(&membership);
  if (bowtieToo) bench::Ratio("bowtie", bowtie, "igraph-strong-components", strongSeconds(false, nullptr, nullptr));
}

// d2 (Output) among 1,000 members (every tenth vertex) of a random simple
// directed network of n vertices and 10n arcs against scipy's Jaccard
// distances of the members' adjacency rows, every ordered pair on both
// sides.
void DissimilarityD2(int n) {
  const long m = 10L * n;
  bench::RandomArcs arcs(n, 2 * m, 5);
  Session session;
  State& st = session.st;
  net1* g = st.NewEmptyNetwork(n, 0);
  const std::filesystem::path file = std::filesystem::current_path() / "d2_arcs.txt";
  {
    std::ofstream out(file);
    long added = 0;
    for (long e = 0; e < 2 * m && added < m; ++e) {
      const int a = arcs.from[e], b = arcs.to[e];
      if (a == b || FindLine(*g, a, b, true, false) != NilLine) continue;
      AddLine(*g, a, b, 1, 1, 1.0, false, {}, 0);
      out << a << ' ' << b << '\n';
      ++added;
    }
  }
  skupina* members = NewCluster(st);
  for (int v = 1; v <= n && members->dimen < 1000; v += 10) {
    AddToRing(members->k, v);
    ++members->dimen;
  }
  const double vexal = bench::Best(1, [&] {
    st.CurrentNetwork = g;
    st.CurrentCluster = members;
    st.LineDirectionMode = ModeOutput;
    NeighbourhoodDissimilarities(st, kD2, {});
  });
  const double peer = bench::PythonPeerSeconds(
      std::filesystem::current_path(), "jaccard_peer",
      "import time, numpy as np\n"
      "from scipy.spatial.distance import cdist\n"
      "n = " + std::to_string(n) + "\n"
      "arcs = np.loadtxt('" + file.string() + "', dtype=np.int64).reshape(-1, 2)\n"
      "members = np.arange(1, n + 1, 10)[:1000]\n"
      "adj = np.zeros((n + 1, n + 1), dtype=bool)\n"
      "adj[arcs[:, 0], arcs[:, 1]] = True\n"
      "rows = adj[members][:, 1:]\n"
      "t0 = time.perf_counter()\ncdist(rows, rows, 'jaccard')\n"
      "print('%.6f' % (time.perf_counter() - t0))\n");
  std::filesystem::remove(file);
  bench::Ratio("dissimilarity_d2", vexal, "scipy-jaccard", peer);
}

// The network of RelationalConstraintMin, made in st; the edges it gives
// the peer (ends counted from 0, two a line, and their values), and the
// least value of a line.
struct MinNetwork {
  net1* g = nullptr;
  int all = 0;
  std::vector<int> ends;
  std::vector<double> weights;
  double least = std::numeric_limits<double>::infinity();
};
MinNetwork MakeMinNetwork(State& st, int vertices, bool ties, bool directed, int strategy, bool outlying) {
  const long edges = 5L * vertices;
  bench::RandomArcs lines(vertices, edges);
  MinNetwork out;
  const int all = out.all = vertices + (outlying ? 2 : 0), amid = vertices / 2 + 1;
  auto at = [&](int v) { return outlying && v >= amid ? v + 1 : v; };
  net1* g = out.g = st.NewEmptyNetwork(all, 0);
  double& least = out.least;
  {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> value(1, 1000);
    std::uniform_int_distribution<int> integer(1, 1000);
    std::bernoulli_distribution back(strategy == kTolerant ? 0.0 : 0.1);
    for (long e = 0; e < edges; ++e) {
      const int a = at(lines.from[e]), b = at(lines.to[e]);
      if (a == b || FindLine(*g, a, b, true, !directed) != NilLine ||
          (directed && FindLine(*g, b, a, true, false) != NilLine))
        continue;
      const double x = ties ? integer(rng) : value(rng);
      AddLine(*g, a, b, 1, 1, x, !directed, {}, 0);
      out.ends.push_back(a - 1);
      out.ends.push_back(b - 1);
      out.weights.push_back(x);
      least = std::min(least, x);
      if (directed && back(rng)) {
        const double y = integer(rng);
        AddLine(*g, b, a, 1, 1, y, false, {}, 0);
        least = std::min(least, y);
      }
    }
    if (outlying) {
      AddLine(*g, amid, 1, 1, 1, 1e300, !directed, {}, 0);
      AddLine(*g, all, 2, 1, 1, std::numeric_limits<double>::quiet_NaN(), !directed, {}, 0);
    }
  }
  return out;
}

// Clustering with relational constraint (Min) against igraph's minimum
// spanning tree: a million vertices and five million edges with distinct
// values, and again with integer values 1..1000 (ties everywhere, where the
// order of the lines around a node decides which merge comes first); then
// as many arcs valued 1..1000, Tolerant and Strict (with a tenth of the
// arcs also the other way, pairs linked both ways passing every arc on).
// The peer only picks the edges of a spanning forest of the lines taken as
// edges; the command also checks the network for parallel lines and its
// values for ties, and makes the whole tree: the nodes numbered in the
// order the nearest-neighbour chains merge them, each node's parent, height
// and size, and the permutation of the vertices in merge order. With ties
// and arcs it also keeps every node's lines in the order the plain merge
// gives them; Strict drops the arcs out of the tail and into the head of
// every merge. Where every line is passed on (edges; arcs one way only,
// Tolerant) its heights are the forest's edge values (checked); with arcs
// dropped it merges no more often than the forest joins, at heights no
// lower than the least value (checked). `outlying` adds two vertices, each
// with one edge: one amid the others valued 1e300 and the last one valued
// NaN, values that no chain takes while another line is there, so that the
// order of the lines decides as with ties; the peer does not take them, and
// the heights are its forest's values with one 1e300 and one NaN beside them.
void RelationalConstraintMin(const char* name, int vertices, bool ties, bool directed = false,
                             int strategy = kTolerant, bool outlying = false) {
  Session session;
  State& st = session.st;
  MinNetwork network = MakeMinNetwork(st, vertices, ties, directed, strategy, outlying);
  net1* g = network.g;
  const int all = network.all;
  const double least = network.least;
  igraph_vector_int_t ends;
  igraph_vector_t weights;
  igraph_vector_int_init(&ends, static_cast<igraph_integer_t>(network.ends.size()));
  igraph_vector_init(&weights, static_cast<igraph_integer_t>(network.weights.size()));
  std::copy(network.ends.begin(), network.ends.end(), VECTOR(ends));
  std::copy(network.weights.begin(), network.weights.end(), VECTOR(weights));
  network.ends = {};
  network.weights = {};
  // Both sides the best of three: the first run on either pays for setting
  // up the memory it then reuses. Each run of the command adds its four
  // objects; the heights checked are those of the last.
  const double vexal = bench::Best(3, [&] {
    st.CurrentNetwork = g;
    RelationalConstraintClustering(st, kConstraintMin, strategy);
  });
  igraph_t graph;
  igraph_create(&graph, &ends, all, IGRAPH_UNDIRECTED);
  igraph_vector_int_t tree;
  igraph_vector_int_init(&tree, 0);
  const double peer = bench::Best(3, [&] { igraph_minimum_spanning_tree(&graph, &tree, &weights); });
  bench::Ratio(name, vexal, "igraph-mst", peer);
  std::vector<double> forest, heights;
  for (igraph_integer_t k = 0; k < igraph_vector_int_size(&tree); ++k)
    forest.push_back(VECTOR(weights)[VECTOR(tree)[k]]);
  igraph_vector_int_destroy(&tree);
  const std::vector<double>& made = st.Vectors[st.Vectors.size() - 2]->p;
  long nans = 0, huge = 0;
  for (std::size_t x = 1; x < made.size(); ++x)
    if (std::isnan(made[x]))
      ++nans;
    else if (made[x] == 1e300)
      ++huge;
    else if (made[x] >= 0)
      heights.push_back(made[x]);
  std::sort(heights.begin(), heights.end());
  std::sort(forest.begin(), forest.end());
  if (nans != (outlying ? 1 : 0) || huge != (outlying ? 1 : 0))
    std::printf("MISMATCH %s: %ld heights NaN and %ld of 1e300\n", name, nans, huge);
  else if (strategy == kTolerant && heights != forest)
    std::printf("MISMATCH %s heights and spanning forest differ\n", name);
  else if (strategy == kTolerant)
    std::printf("CHECK %s: %zu heights, the peer's spanning forest%s\n", name, heights.size(),
                outlying ? ", and one of NaN and one of 1e300" : "");
  else if (heights.size() > forest.size() || (!heights.empty() && heights.front() < least))
    std::printf("MISMATCH %s: %zu merges against the forest's %zu, least height %g against the least value %g\n",
                name, heights.size(), forest.size(), heights.empty() ? 0.0 : heights.front(), least);
  else
    std::printf("CHECK %s: %zu merges of the forest's %zu, none below the least value\n", name, heights.size(),
                forest.size());
  igraph_destroy(&graph);
  igraph_vector_int_destroy(&ends);
  igraph_vector_destroy(&weights);
}

// A digest of the partitions and vectors made since there were so many of
// each, values bit for bit: two builds that differ in it differ in results.
std::uint64_t DigestSince(const State& st, std::size_t partitions, std::size_t vectors) {
  std::uint64_t digest = 1469598103934665603ULL;
  auto mix = [&](std::uint64_t x) { digest = (digest ^ x) * 1099511628211ULL; };
  for (std::size_t p = partitions; p < st.Partitions.size(); ++p)
    for (const auto x : st.Partitions[p]->p) mix(static_cast<std::uint64_t>(x));
  for (std::size_t v = vectors; v < st.Vectors.size(); ++v)
    for (const double x : st.Vectors[v]->p) mix(std::bit_cast<std::uint64_t>(x));
  return digest;
}

// A timing tool, not a case of the benchmark: the command run `runs` times
// on network g, each time printed and then the median, so that two builds
// can be set against each other run by run on a busy machine. Every run
// prints a digest of all it made (tree, heights, permutation, sizes): two
// builds that differ in it differ in their results.
void RepeatCommand(const char* name, State& st, net1* g, int method, int strategy, int runs) {
  std::vector<double> times;
  for (int k = 0; k < runs; ++k) {
    // The digest covers the objects this run added.
    const std::size_t partitions = st.Partitions.size(), vectors = st.Vectors.size();
    const auto start = std::chrono::steady_clock::now();
    st.CurrentNetwork = g;
    RelationalConstraintClustering(st, method, strategy);
    times.push_back(bench::SecondsSince(start));
    const std::uint64_t digest = DigestSince(st, partitions, vectors);
    std::printf("TIME %s run %d s=%.3f digest=%016llx\n", name, k + 1, times.back(),
                static_cast<unsigned long long>(digest));
    std::fflush(stdout);
  }
  std::sort(times.begin(), times.end());
  struct rusage use {};
  getrusage(RUSAGE_SELF, &use);
  std::printf("MEDIAN %s s=%.3f of %d runs (least %.3f) peak %ld MB\n", name, times[times.size() / 2], runs,
              times.front(), use.ru_maxrss / 1024);
}

// The timing tool on the network of a Min case, made once.
void RepeatRelationalConstraintMin(const char* name, int vertices, bool ties, bool directed, int strategy,
                                   int runs) {
  Session session;
  State& st = session.st;
  MinNetwork network = MakeMinNetwork(st, vertices, ties, directed, strategy, false);
  network.ends = {};
  network.weights = {};
  RepeatCommand(name, st, network.g, kConstraintMin, strategy, runs);
}

// The peak resident bytes that one run of the command adds, in a child
// process of its own, so that the memory of earlier runs does not hide it.
long PeakBytesOfCommand(State& st, net1* g, int method, int strategy) {
  const long before = bench::ResidentBytes();
  const pid_t child = fork();
  if (child == 0) {
    st.CurrentNetwork = g;
    _exit(RelationalConstraintClustering(st, method, strategy) ? 0 : 1);
  }
  int status = 0;
  struct rusage use {};
  if (child < 0 || wait4(child, &status, 0, &use) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return use.ru_maxrss * 1024L - before;
}

// The network of RelationalConstraintAverage, made in st: the vertices and
// about five lines a vertex valued 1..3, with a tenth of the arcs also the
// other way when directed; the edges it gives the peer (ends counted from 0,
// two a line, and their values), and the number of lines made.
struct AverageNetwork {
  net1* g = nullptr;
  long made = 0;
  std::vector<igraph_integer_t> ends;
  std::vector<double> weights;
};
AverageNetwork MakeAverageNetwork(State& st, int vertices, bool directed) {
  AverageNetwork out;
  net1* g = out.g = st.NewEmptyNetwork(vertices, 0);
  const bench::RandomArcs lines(vertices, 5L * vertices);
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<int> integer(1, 3);
  std::bernoulli_distribution back(directed ? 0.1 : 0.0);
  for (std::size_t e = 0; e < lines.from.size(); ++e) {
    const int a = lines.from[e], b = lines.to[e];
    if (a == b || FindLine(*g, a, b, true, !directed) != NilLine ||
        (directed && FindLine(*g, b, a, true, false) != NilLine))
      continue;
    const double x = integer(rng);
    AddLine(*g, a, b, 1, 1, x, !directed, {}, 0);
    ++out.made;
    out.ends.push_back(a - 1);
    out.ends.push_back(b - 1);
    out.weights.push_back(x);
    if (back(rng)) {
      AddLine(*g, b, a, 1, 1, integer(rng), false, {}, 0);
      ++out.made;
    }
  }
  return out;
}

// The timing tool on the network of an Average case, made once: the
// Average command only.
void RepeatRelationalConstraintAverage(const char* name, int vertices, bool directed, int strategy, int runs) {
  Session session;
  State& st = session.st;
  AverageNetwork network = MakeAverageNetwork(st, vertices, directed);
  network.ends = {};
  network.weights = {};
  RepeatCommand(name, st, network.g, kConstraintAvg, strategy, runs);
}

// Clustering with relational constraint (Average) on a million vertices and
// five million lines valued 1..3, where the means of a few small integers tie
// everywhere: edges (Tolerant) and arcs (Leader, a tenth of them with an arc
// back). No library has this merge: the peer is igraph's minimum spanning
// forest as for Min, and a second RATIO line sets it against the same
// command's Min on the same network. Average used to copy both parts' lines
// at every merge (20,000 vertices and 100,000 arcs: 148 s and 2.8 GB); now it
// keeps the larger part's lines where they are, as Min does. The MEMORY lines
// give the peak bytes a run adds per line, Average's and Min's. Checked: on
// edges every component merges into one, the forest's number of merges;
// with arcs dropped no more merges than the forest joins; every height
// within the values 1..3, as a mean of them.
void RelationalConstraintAverage(const char* name, int vertices, bool directed, int strategy) {
  Session session;
  State& st = session.st;
  AverageNetwork network = MakeAverageNetwork(st, vertices, directed);
  net1* g = network.g;
  const long made = network.made;
  // The lines as igraph's edges with their values.
  igraph_vector_int_t ends;
  igraph_vector_t weights;
  igraph_vector_int_init_array(&ends, network.ends.data(), static_cast<igraph_integer_t>(network.ends.size()));
  igraph_vector_init_array(&weights, network.weights.data(), static_cast<igraph_integer_t>(network.weights.size()));
  // igraph holds its own copy of the edges now.
  network.ends = {};
  network.weights = {};
  std::vector<double> avgHeights;
  const double average = bench::Best(2, [&] {
    st.CurrentNetwork = g;
    RelationalConstraintClustering(st, kConstraintAvg, strategy);
  });
  avgHeights = st.Vectors[st.Vectors.size() - 2]->p;
  st.Vectors.clear();
  st.Partitions.clear();
  const double minimum = bench::Best(2, [&] {
    st.CurrentNetwork = g;
    RelationalConstraintClustering(st, kConstraintMin, strategy);
  });
  st.Vectors.clear();
  st.Partitions.clear();
  igraph_t graph;
  igraph_create(&graph, &ends, vertices, IGRAPH_UNDIRECTED);
  igraph_vector_int_t tree;
  igraph_vector_int_init(&tree, 0);
  const double peer = bench::Best(3, [&] { igraph_minimum_spanning_tree(&graph, &tree, &weights); });
  bench::Ratio(name, average, "igraph-mst", peer);
  const std::string againstMin = std::string(name) + "_vs_min";
  bench::Ratio(againstMin.c_str(), average, "vexal-min", minimum);
  const long avgPeak = PeakBytesOfCommand(st, g, kConstraintAvg, strategy);
  const long minPeak = PeakBytesOfCommand(st, g, kConstraintMin, strategy);
  std::printf("MEMORY %s bytes_per_line=%ld peak_bytes=%ld\n", name, avgPeak / made, avgPeak);
  std::printf("MEMORY %s_min bytes_per_line=%ld peak_bytes=%ld\n", name, minPeak / made, minPeak);
  const long forest = igraph_vector_int_size(&tree);
  long merges = 0, outside = 0;
  for (std::size_t x = 1; x < avgHeights.size(); ++x)
    if (avgHeights[x] != -1) {
      ++merges;
      outside += avgHeights[x] >= 1 && avgHeights[x] <= 3 ? 0 : 1;
    }
  if (outside != 0 || (strategy == kTolerant ? merges != forest : merges > forest))
    std::printf("MISMATCH %s: %ld merges against the forest's %ld, %ld heights outside 1..3\n", name, merges, forest,
                outside);
  else
    std::printf("CHECK %s: %ld merges of the forest's %ld, every height within 1..3\n", name, merges, forest);
  std::fflush(stdout);
  igraph_vector_int_destroy(&tree);
  igraph_destroy(&graph);
  igraph_vector_int_destroy(&ends);
  igraph_vector_destroy(&weights);
}

}  // namespace

// With case names on the command line only those cases run (hclust for the
// three merge loops, strong for refine_strong and bowtie), for profiling one.
int main(int argc, char** argv) {
  auto wanted = [&](const char* name) {
    if (argc < 2) return true;
    for (int k = 1; k < argc; ++k)
      if (std::string_view(argv[k]) == name) return true;
    return false;
  };
  if (wanted("hclust") || wanted("hclust_ward")) Hierarchical("hclust_ward", 5000, false, kWardSquaredMethod, "ward");
  if (wanted("hclust") || wanted("hclust_average")) Hierarchical("hclust_average", 5000, false, kAverageMethod, "average");
  if (wanted("hclust") || wanted("hclust_ties")) Hierarchical("hclust_ties", 5000, true, kAverageMethod, "average");
  if (wanted("relconstraint_min")) RelationalConstraintMin("relconstraint_min", 1000000, false);
  if (wanted("relconstraint_min_ties")) RelationalConstraintMin("relconstraint_min_ties", 1000000, true);
  if (wanted("relconstraint_min_arcs")) RelationalConstraintMin("relconstraint_min_arcs", 1000000, true, true);
  if (wanted("relconstraint_min_arcs_strict"))
    RelationalConstraintMin("relconstraint_min_arcs_strict", 1000000, true, true, kStrict);
  if (wanted("relconstraint_min_outlying"))
    RelationalConstraintMin("relconstraint_min_outlying", 1000000, false, false, kTolerant, true);
  if (wanted("relconstraint_avg")) RelationalConstraintAverage("relconstraint_avg", 1000000, false, kTolerant);
  if (wanted("relconstraint_avg_arcs_leader"))
    RelationalConstraintAverage("relconstraint_avg_arcs_leader", 1000000, true, kLeader);
  // Timing tool only, never in the whole run: "repeat_relconstraint_min_arcs"
  // and so on, VEXAL_REPEAT runs (default 7).
  const char* repeat = std::getenv("VEXAL_REPEAT");
  const int runs = repeat != nullptr ? std::max(1, std::atoi(repeat)) : 7;
  if (argc >= 2 && wanted("repeat_relconstraint_min_arcs"))
    RepeatRelationalConstraintMin("relconstraint_min_arcs", 1000000, true, true, kTolerant, runs);
  if (argc >= 2 && wanted("repeat_relconstraint_min_arcs_strict"))
    RepeatRelationalConstraintMin("relconstraint_min_arcs_strict", 1000000, true, true, kStrict, runs);
  if (argc >= 2 && wanted("repeat_relconstraint_min_ties"))
    RepeatRelationalConstraintMin("relconstraint_min_ties", 1000000, true, false, kTolerant, runs);
  if (argc >= 2 && wanted("repeat_relconstraint_avg"))
    RepeatRelationalConstraintAverage("relconstraint_avg", 1000000, false, kTolerant, runs);
  if (argc >= 2 && wanted("repeat_relconstraint_avg_arcs_leader"))
    RepeatRelationalConstraintAverage("relconstraint_avg_arcs_leader", 1000000, true, kLeader, runs);
  if (wanted("pcliques")) PCliques(1000000);
  if (wanted("strong") || wanted("refine_strong") || wanted("bowtie"))
    StrongPartitions(1000000, 100, "refine_strong", true);
  if (wanted("strong") || wanted("refine_strong_halves")) StrongPartitions(1000000, 2, "refine_strong_halves", false);
  if (wanted("dissimilarity_d2")) DissimilarityD2(10000);
  return 0;
}
