// Network transformations against igraph on the same random networks in the
// same run: transposition, merging of multiple lines, shrinking by 1,000 and
// 100,000 classes (minimum number of links and the regular type),
// intersection and difference, extraction of half the vertices and
// reordering on 1,000,000 vertices / 10,000,000 arcs; the product of two
// networks of 1,000,000 vertices / 3,000,000 arcs; the rows of an
// affiliation network of 200,000 rows / 20,000 columns / 500,000 lines; and
// transposition against NetworkX at a tenth of the size.
// Transposition, extraction and the product take three turns with their
// peer, each side's best time counted, and check their result against the
// peer's (CHECK, or MISMATCH saying what differs).
// Arguments (optional): vertices, arcs (the other sizes scale with them), and
// a comma-separated list of the cases to run ("shrink_type0" runs it for
// both numbers of classes); every case without it.
#include <igraph.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/partitions.h"
#include "objects/subnet.h"
#include "platform/scripted.h"
#include "transform/extract.h"
#include "transform/multiply.h"
#include "transform/shrink.h"
#include "transform/single.h"
#include "transform/twonet.h"

using namespace vexal;

namespace {

// The same arcs as a current network of the program and as an igraph graph.
net1* Build(State& st, const bench::RandomArcs& arcs, igraph_t* graph,
            igraph_vector_t* weights = nullptr) {
  const long m = static_cast<long>(arcs.from.size());
  net1* net = st.NewNetwork(arcs.n, 0);
  for (long e = 0; e < m; ++e) AddLine(*net, arcs.from[e], arcs.to[e], 1, 1, arcs.val[e], false, {}, 0);
  if (graph != nullptr) {
    igraph_vector_int_t ends;
    igraph_vector_int_init(&ends, 2 * m);
    for (long e = 0; e < m; ++e) {
      VECTOR(ends)[2 * e] = arcs.from[e] - 1;
      VECTOR(ends)[2 * e + 1] = arcs.to[e] - 1;
    }
    igraph_create(graph, &ends, arcs.n, IGRAPH_DIRECTED);
    igraph_vector_int_destroy(&ends);
  }
  if (weights != nullptr) {
    igraph_vector_init(weights, m);
    for (long e = 0; e < m; ++e) VECTOR(*weights)[e] = arcs.val[e];
  }
  return net;
}

// Disposes every network but `keep` (and `also`), which becomes current.
void KeepOnly(State& st, net1* keep, net1* also = nullptr) {
  std::erase_if(st.Networks, [&](const auto& p) { return p.get() != keep && p.get() != also; });
  st.CurrentNetwork = keep;
}

// Random classes 1..k of n vertices (1-based, index 0 unused).
std::vector<std::int32_t> RandomClasses(int n, int k) {
  std::mt19937_64 rng(99);
  std::uniform_int_distribution<int> cls(1, k);
  std::vector<std::int32_t> c(static_cast<std::size_t>(n) + 1, 0);
  for (int v = 1; v <= n; ++v) c[v] = cls(rng);
  return c;
}

clu1* PartitionOf(State& st, const std::vector<std::int32_t>& classes, bool partition) {
  clu1* c = NewPartition(st, static_cast<int>(classes.size()) - 1, partition);
  c->p = classes;
  return c;
}

// The best times of two computations taking turns, as bench::BestInTurns
// gives them; before each turn, untimed, clear() frees what the turn before
// made, so that no run is timed freeing an earlier result.
template <class Clear, class F, class G>
std::pair<double, double> InTurns(int runs, Clear&& clear, F&& first, G&& second) {
  double a = 1e300, b = 1e300;
  for (int r = 0; r < runs; ++r) {
    clear();
    a = std::min(a, bench::Best(1, first));
    b = std::min(b, bench::Best(1, second));
  }
  return {a, b};
}

// Whether the case is among the comma-separated `wanted` (all when empty).
bool Wanted(const std::string& wanted, const std::string& name) {
  if (wanted.empty()) return true;
  for (std::size_t b = 0; b <= wanted.size();) {
    std::size_t e = wanted.find(',', b);
    if (e == std::string::npos) e = wanted.size();
    if (name.compare(0, std::string::npos, wanted, b, e - b) == 0) return true;
    b = e + 1;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const long m = argc > 2 ? std::atol(argv[2]) : 10000000;
  const std::string cases = argc > 3 ? argv[3] : "";
  auto want = [&](const char* name) { return Wanted(cases, name); };
  ScriptedPlatform platform;
  State st(platform);
  st.WorkingDirectory = ".";
  CreateSessionLogFile(st, ".");

  if (want("transpose") || want("simplify_sum") || want("shrink_type0") ||
      want("shrink_regular") || want("extract_partition") || want("reorder") ||
      want("intersection") || want("difference")) {
    // One network of n vertices and m arcs: the single-network cases.
    const bench::RandomArcs arcs(n, m);
    igraph_t g;
    net1* net = Build(st, arcs, &g);

    if (want("transpose")) {
      // Both make a new network (the command's is freed, untimed, before
      // its next run; the peer frees its own). The command also copies the
      // vertex records (labels, coordinates) and threads every line into
      // the rings of its ends.
      const auto [tv, ti] = InTurns(
          3, [&] { KeepOnly(st, net); }, [&] { TransposeNetwork(st, true); },
          [&] {
            igraph_t copy;
            igraph_copy(&copy, &g);
            igraph_reverse_edges(&copy, igraph_ess_all(IGRAPH_EDGEORDER_ID));
            igraph_destroy(&copy);
          });
      // Line k of the result is arc k of the source turned, as is igraph's
      // edge k.
      igraph_t reversed;
      igraph_copy(&reversed, &g);
      igraph_reverse_edges(&reversed, igraph_ess_all(IGRAPH_EDGEORDER_ID));
      const net1& t = *st.CurrentNetwork;
      long k = 0, differ = 0;
      ForEachLine(t, [&](linesp x) {
        int tail, head;
        LineTailHead(t.L(x), tail, head);
        if (k < m && (tail != IGRAPH_FROM(&reversed, k) + 1 || head != IGRAPH_TO(&reversed, k) + 1)) ++differ;
        ++k;
      });
      if (k != m || differ != 0)
        std::printf("MISMATCH transpose: %ld lines, %ld of them other than igraph's reversed edges\n", k, differ);
      else
        std::printf("CHECK transpose: %ld lines, each igraph's reversed edge\n", k);
      igraph_destroy(&reversed);
      bench::Ratio("transpose", tv, "igraph_copy+igraph_reverse_edges", ti);
    }

    if (want("simplify_sum")) {
      // Merging works in place on a network of its own; igraph on its copy.
      KeepOnly(st, net);
      net1* work = Build(st, arcs, nullptr);
      const double sv = bench::Best(1, [&] {
        st.CurrentNetwork = work;
        RemoveLoopsOrMultipleLines(st, false, false, MergeSum, false);
      });
      igraph_t copy;
      igraph_copy(&copy, &g);
      const double si = bench::Best(1, [&] { igraph_simplify(&copy, true, false, nullptr); });
      igraph_destroy(&copy);
      bench::Ratio("simplify_sum", sv, "igraph_simplify", si);
    }
    KeepOnly(st, net);

    for (int k : {1000, 100000}) {
      if (!want("shrink_type0") && !want("shrink_regular")) break;
      const std::vector<std::int32_t> classes = RandomClasses(n, k);
      clu1* part = PartitionOf(st, classes, true);
      igraph_vector_int_t mapping;
      igraph_vector_int_init(&mapping, n);
      for (int v = 1; v <= n; ++v) VECTOR(mapping)[v - 1] = classes[v] - 1;
      const double ci = bench::Best(1, [&] {
        igraph_t c;
        igraph_copy(&c, &g);
        igraph_contract_vertices(&c, &mapping, nullptr);
        igraph_simplify(&c, true, false, nullptr);
        igraph_destroy(&c);
      });
      for (auto [name, type] : {std::pair{"shrink_type0", 1}, std::pair{"shrink_regular", -7}}) {
        if (!want(name)) continue;
        const double cv = bench::Best(1, [&] {
          KeepOnly(st, net);
          st.CurrentPartition = part;
          ShrinkNetworkByPartition(st, type, 0, 0, false, false);
        });
        bench::Ratio((std::string(name) + "_" + std::to_string(k)).c_str(), cv,
                     "igraph_contract_vertices+igraph_simplify", ci);
      }
      igraph_vector_int_destroy(&mapping);
    }
    KeepOnly(st, net);

    if (want("extract_partition")) {  // Half the vertices by a partition.
      const std::vector<std::int32_t> classes = RandomClasses(n, 2);
      igraph_vector_int_t vids;
      igraph_vector_int_init(&vids, 0);
      for (int v = 1; v <= n; ++v)
        if (classes[v] == 1) igraph_vector_int_push_back(&vids, v - 1);
      // The command also makes the partition restricted to the vertices
      // kept, copies their vertex records and threads every line kept into
      // the rings of its ends.
      clu1* partition = nullptr;
      const auto [ev, ei] = InTurns(
          3,
          [&] {
            KeepOnly(st, net);
            st.Partitions.clear();
            partition = PartitionOf(st, classes, true);
          },
          [&] {
            net1* network = net;
            ExtractSubnetworkByPartition(st, network, partition, "[1]", true);
          },
          [&] {
            igraph_t sub;
            igraph_induced_subgraph(&g, &sub, igraph_vss_vector(&vids), IGRAPH_SUBGRAPH_AUTO);
            igraph_destroy(&sub);
          });
      // The same vertices and the same arcs between them, renumbered alike.
      igraph_t sub;
      igraph_induced_subgraph(&g, &sub, igraph_vss_vector(&vids), IGRAPH_SUBGRAPH_AUTO);
      const net1& e = *st.CurrentNetwork;
      std::vector<std::pair<int, int>> ours, theirs;
      ForEachLine(e, [&](linesp x) {
        int tail, head;
        LineTailHead(e.L(x), tail, head);
        ours.emplace_back(tail, head);
      });
      for (igraph_integer_t k = 0; k < igraph_ecount(&sub); ++k)
        theirs.emplace_back(IGRAPH_FROM(&sub, k) + 1, IGRAPH_TO(&sub, k) + 1);
      std::sort(ours.begin(), ours.end());
      std::sort(theirs.begin(), theirs.end());
      if (e.dimen != igraph_vcount(&sub) || ours != theirs)
        std::printf("MISMATCH extract_partition: %d vertices and %zu lines, igraph %ld and %zu\n", e.dimen,
                    ours.size(), static_cast<long>(igraph_vcount(&sub)), theirs.size());
      else
        std::printf("CHECK extract_partition: %d vertices and %zu lines, igraph's\n", e.dimen, ours.size());
      igraph_destroy(&sub);
      bench::Ratio("extract_partition", ev, "igraph_induced_subgraph", ei);
      igraph_vector_int_destroy(&vids);
    }
    if (want("reorder")) {  // A random permutation.
      std::vector<std::int32_t> perm(static_cast<std::size_t>(n) + 1, 0);
      std::iota(perm.begin() + 1, perm.end(), 1);
      std::shuffle(perm.begin() + 1, perm.end(), std::mt19937_64(5));
      clu1* p = PartitionOf(st, perm, false);
      igraph_vector_int_t position;  // igraph: old vertex -> new vertex
      igraph_vector_int_init(&position, n);
      for (int i = 1; i <= n; ++i) VECTOR(position)[perm[i] - 1] = i - 1;
      const double rv = bench::Best(1, [&] {
        KeepOnly(st, net);
        st.CurrentPermutation = p;
        ReorderNetwork(st);
      });
      const double ri = bench::Best(1, [&] {
        igraph_t r;
        igraph_permute_vertices(&g, &r, &position);
        igraph_destroy(&r);
      });
      bench::Ratio("reorder", rv, "igraph_permute_vertices", ri);
      igraph_vector_int_destroy(&position);
    }
    KeepOnly(st, net);

    if (want("intersection") || want("difference")) {
      // Intersection and difference with a second network of the same size.
      // Half the second network's arcs are the first's, so that both
      // operations have much to match.
      bench::RandomArcs other(n, m, 777);
      for (long e = 0; e < m; e += 2) {
        other.from[e] = arcs.from[e];
        other.to[e] = arcs.to[e];
      }
      igraph_t h;
      net1* second = Build(st, other, &h);
      if (want("intersection")) {
        const double iv = bench::Best(1, [&] {
          KeepOnly(st, net, second);
          IntersectNetworks(st, *net, *second, true, RuleAdd);
        });
        const double ii = bench::Best(1, [&] {
          igraph_t r;
          igraph_intersection(&r, &g, &h, nullptr, nullptr);
          igraph_destroy(&r);
        });
        bench::Ratio("intersection", iv, "igraph_intersection", ii);
      }
      if (want("difference")) {
        const double dv = bench::Best(1, [&] {
          KeepOnly(st, net, second);
          DifferenceOfNetworks(st, *net, *second, true);
        });
        const double di = bench::Best(1, [&] {
          igraph_t r;
          igraph_difference(&r, &g, &h);
          igraph_destroy(&r);
        });
        bench::Ratio("difference", dv, "igraph_difference", di);
      }
      igraph_destroy(&h);
    }
    igraph_destroy(&g);
    st.Networks.clear();
    st.Partitions.clear();
    st.Permutations.clear();
    st.CurrentNetwork = nullptr;
    st.CurrentPartition = nullptr;
    st.CurrentPermutation = nullptr;
  }

  // The product of two networks with m / 10 * 3 arcs each. The command does
  // more than the peer's sparse product: it sorts the rings of both inputs
  // by neighbour (a documented effect of the command), copies the first
  // network's vertex records into the result, and keeps the result as a
  // network, line records of 32 bytes linked into the rings of their ends,
  // where the peer's result is a compressed matrix of 12 bytes an entry.
  // On two cores the sorts take about a quarter of its time and writing and
  // linking the records (some 290 MB of fresh memory, which the system
  // clears page by page as it is first touched) a fifth; the products
  // themselves a third.
  if (want("multiply")) {
    const long pm = m / 10 * 3;
    const bench::RandomArcs a(n, pm, 11), b(n, pm, 12);
    igraph_t ga, gb;
    igraph_vector_t wa, wb;
    net1* na = Build(st, a, &ga, &wa);
    net1* nb = Build(st, b, &gb, &wb);
    igraph_sparsemat_t r;
    bool made = false;
    auto clear = [&] {
      KeepOnly(st, na, nb);
      if (made) igraph_sparsemat_destroy(&r);
      made = false;
    };
    auto ours = [&] { MultiplyNetworks(st, *na, *nb, ProductOneMode); };
    auto peer = [&] {
      igraph_sparsemat_t sa, sb, ca, cb;
      igraph_sparsemat_init(&sa, n, n, pm);  // filled in place, so made first
      igraph_sparsemat_init(&sb, n, n, pm);
      igraph_get_adjacency_sparse(&ga, &sa, IGRAPH_GET_ADJACENCY_BOTH, &wa, IGRAPH_LOOPS_ONCE);
      igraph_get_adjacency_sparse(&gb, &sb, IGRAPH_GET_ADJACENCY_BOTH, &wb, IGRAPH_LOOPS_ONCE);
      igraph_sparsemat_compress(&sa, &ca);
      igraph_sparsemat_compress(&sb, &cb);
      igraph_sparsemat_multiply(&ca, &cb, &r);
      made = true;
      for (igraph_sparsemat_t* s : {&sa, &sb, &ca, &cb}) igraph_sparsemat_destroy(s);
    };
    const auto [mv, mi] = InTurns(3, clear, ours, peer);
    // The product's cells and the sum of their values: the sum is that of
    // the in-value of each middle vertex in the first network times its
    // out-value in the second.
    std::size_t cells = 0;
    double sum = 0;
    ForEachLine(*st.CurrentNetwork, [&](linesp x) {
      ++cells;
      sum += st.CurrentNetwork->L(x).val;
    });
    std::vector<double> into(static_cast<std::size_t>(n) + 1, 0), outOf(into.size(), 0);
    for (long e = 0; e < pm; ++e) into[a.to[e]] += a.val[e], outOf[b.from[e]] += b.val[e];
    double expected = 0;
    for (int c = 1; c <= n; ++c) expected += into[c] * outOf[c];
    // The values are positive, so no cell of either product is 0.
    const auto peerCells = static_cast<std::size_t>(igraph_sparsemat_count_nonzero(&r));
    igraph_sparsemat_destroy(&r);
    if (cells != peerCells || !(std::fabs(sum - expected) <= 1e-9 * expected))
      std::printf("MISMATCH multiply: %zu cells summing to %.10g, igraph %zu cells, expected sum %.10g\n",
                  cells, sum, peerCells, expected);
    else
      std::printf("CHECK multiply: %zu cells, igraph's, summing to the in- times the out-values\n", cells);
    bench::Ratio("multiply", mv, "igraph_sparsemat_multiply", mi);
    igraph_vector_destroy(&wa);
    igraph_vector_destroy(&wb);
    igraph_destroy(&ga);
    igraph_destroy(&gb);
    st.Networks.clear();
    st.CurrentNetwork = nullptr;
  }

  if (want("affiliation_rows")) {
    // The rows of an affiliation network: rows n / 5, columns n / 50.
    const int rows = n / 5, cols = n / 50;
    const long lines = m / 20;
    std::mt19937_64 rng(13);
    std::uniform_int_distribution<int> row(1, rows), col(rows + 1, rows + cols);
    net1* net = st.NewNetwork(rows + cols, rows);
    igraph_vector_int_t ends;
    igraph_vector_int_init(&ends, 2 * lines);
    for (long e = 0; e < lines; ++e) {
      const int r = row(rng), c = col(rng);
      AddLine(*net, r, c, 1, 1, 1.0, true, {}, 0);
      VECTOR(ends)[2 * e] = r - 1;
      VECTOR(ends)[2 * e + 1] = c - 1;
    }
    igraph_t g;
    igraph_create(&g, &ends, rows + cols, IGRAPH_UNDIRECTED);
    igraph_vector_int_destroy(&ends);
    igraph_vector_bool_t types;
    igraph_vector_bool_init(&types, rows + cols);
    for (int v = rows; v < rows + cols; ++v) VECTOR(types)[v] = true;
    const double av = bench::Best(1, [&] {
      KeepOnly(st, net);
      AffiliationToOneModeMultipleLines(st, true, false, false, false);
    });
    igraph_t p1;
    igraph_vector_int_t mult;
    igraph_vector_int_init(&mult, 0);
    const double ai = bench::Best(1, [&] { igraph_bipartite_projection(&g, &types, &p1, nullptr, &mult, nullptr, -1); });
    bench::Ratio("affiliation_rows", av, "igraph_bipartite_projection", ai);
    // The same pairs of rows with the same numbers of common columns: the
    // counts of lines, the sums of the numbers and a sum of a mix of each
    // pair with its number, which no order of the lines changes. The loops
    // that repeated random pairs make (two lines of a row to one column) are
    // left out, as the projection leaves them.
    auto mix = [](std::uint64_t a, std::uint64_t b, std::uint64_t c) {
      std::uint64_t x = (std::min(a, b) << 40) ^ (std::max(a, b) << 16) ^ c;
      x ^= x >> 33;
      x *= 0xff51afd7ed558ccdULL;
      x ^= x >> 33;
      x *= 0xc4ceb9fe1a85ec53ULL;
      return x ^ (x >> 33);
    };
    std::uint64_t oursLines = 0, oursSum = 0, oursMix = 0, peerSum = 0, peerMix = 0;
    const net1& made = *st.Networks.back();
    ForEachLine(made, [&](linesp x) {
      const vexal::lines& r = made.L(x);
      if (r.loop()) return;
      const auto c = static_cast<std::uint64_t>(r.val);
      ++oursLines;
      oursSum += c;
      oursMix += mix(static_cast<std::uint64_t>(r.i()), static_cast<std::uint64_t>(r.j()), c);
    });
    const igraph_integer_t peerLines = igraph_ecount(&p1);
    for (igraph_integer_t e = 0; e < peerLines; ++e) {
      igraph_integer_t a = 0, b = 0;
      igraph_edge(&p1, e, &a, &b);
      const auto c = static_cast<std::uint64_t>(VECTOR(mult)[e]);
      peerSum += c;
      peerMix += mix(static_cast<std::uint64_t>(a + 1), static_cast<std::uint64_t>(b + 1), c);
    }
    std::printf(made.dimen == rows && oursLines == static_cast<std::uint64_t>(peerLines) && oursSum == peerSum &&
                        oursMix == peerMix
                    ? "CHECK affiliation_rows: the same pairs of rows with the same numbers of common columns as igraph's\n"
                    : "MISMATCH affiliation_rows: the lines of the rows differ from igraph's projection\n");
    igraph_vector_int_destroy(&mult);
    igraph_destroy(&p1);
    igraph_vector_bool_destroy(&types);
    igraph_destroy(&g);
    st.Networks.clear();
    st.CurrentNetwork = nullptr;
  }

  if (want("transpose_networkx")) {  // Transposition against NetworkX at a tenth of the size.
    const bench::RandomArcs arcs(n / 10, m / 10);
    net1* net = Build(st, arcs, nullptr);
    const double tv = bench::Best(1, [&] {
      KeepOnly(st, net);
      TransposeNetwork(st, true);
    });
    const double pt = bench::PythonPeerSeconds(
        std::filesystem::current_path(), "networkx_reverse",
        "import random, time\nimport networkx as nx\n"
        "n, m = " + std::to_string(n / 10) + ", " + std::to_string(m / 10) + "\n"
        "rng = random.Random(3)\n"
        "G = nx.MultiDiGraph()\nG.add_nodes_from(range(n))\n"
        "G.add_edges_from((rng.randrange(n), rng.randrange(n)) for _ in range(m))\n"
        "t0 = time.perf_counter()\nR = G.reverse(copy=True)\n"
        "print(time.perf_counter() - t0)\n");
    if (pt > 0) bench::Ratio("transpose_networkx", tv, "networkx_reverse", pt, 3);
    st.Networks.clear();
    st.CurrentNetwork = nullptr;
  }
  return 0;
}
