// Cores, clustering coefficients, constraint and hubs/authorities against
// NetworkX on the networks it ships in code and on random networks with fixed
// seeds. NetworkX writes each network (vertices numbered from 1) with its
// results; the same lines are added here and the results compared.
//
// Where the definitions differ, the comparison says how:
// - core numbers: NetworkX counts in-degree + out-degree on directed
//   networks, our code 4 (Input+Output); on undirected ones code 3 (All).
// - clustering: NetworkX gives 0 to vertices with fewer than two
//   neighbours, ours the missing value; only the others are compared.
// - constraint: NetworkX leaves isolated vertices undefined (nan), ours 1.
// - hubs and authorities: NetworkX scales to sum 1, ours to length 1; the
//   test rescales. Compared on connected networks only (else the limit
//   depends on the start).
// - important vertices of the 2-mode network: NumPy's singular vectors of
//   the rows-by-columns matrix, which the iteration approaches.
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "analysis/cohesion.h"
#include "analysis/hubs.h"
#include "analysis/pcores.h"
#include "fixture.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {
namespace {

const char* kScript = R"PY(
import math
import numpy
import networkx as nx
from networkx.algorithms import bipartite
def emit(name, G, hits=False):
    nodes = list(G.nodes())
    idx = {v: i + 1 for i, v in enumerate(nodes)}
    d = 1 if G.is_directed() else 0
    print("G", name, len(nodes), d)
    for u, v, a in G.edges(data=True):
        print("E", idx[u], idx[v], a.get("weight", 1))
    core = nx.core_number(G)
    print("CORE", " ".join(str(core[v]) for v in nodes))
    if d:
        return
    c = nx.clustering(G)
    print("CLUST", " ".join(repr(c[v]) for v in nodes))
    print("TRANS", repr(nx.transitivity(G)))
    k = nx.constraint(G, weight="weight")
    print("CONSTR", " ".join(repr(k[v]) for v in nodes))
    if hits:
        h, a = nx.hits(G, max_iter=10000, tol=1e-12)
        for tag, x in (("HUBS", h), ("AUTH", a)):
            s = math.sqrt(sum(x[v] ** 2 for v in nodes))
            print(tag, " ".join(repr(x[v] / s) for v in nodes))
def emit2(name, G, rows):
    cols = [v for v in G.nodes() if v not in set(rows)]
    nodes = rows + cols
    idx = {v: i + 1 for i, v in enumerate(nodes)}
    print("G2", name, len(nodes), len(rows))
    for u, v in G.edges():
        a, b = sorted((idx[u], idx[v]))
        print("E", a, b, 1)
    B = bipartite.biadjacency_matrix(G, row_order=rows, column_order=cols).toarray()
    U, S, Vt = numpy.linalg.svd(B)
    print("IMP", " ".join(repr(abs(x)) for x in list(U[:, 0]) + list(Vt[0])))
emit("karate", nx.karate_club_graph(), True)
emit("lesmis", nx.les_miserables_graph(), True)
emit("florentine", nx.florentine_families_graph(), True)
for seed in (1, 2, 3):
    emit("random%d" % seed, nx.gnp_random_graph(60, 0.08, seed=seed))
    emit("directed%d" % seed, nx.gnp_random_graph(40, 0.07, seed=seed, directed=True))
D = nx.davis_southern_women_graph()
emit2("davis", D, [v for v, a in D.nodes(data=True) if a["bipartite"] == 0])
print("END")
)PY";

struct Expected {
  std::string name;
  int n = 0, directed = 0, rows = 0;  // rows: the first mode of a 2-mode network
  std::vector<std::tuple<int, int, double>> lines;
  std::vector<double> core, clust, constraint, hubs, auth, important;
  double transitivity = 0;
};

std::vector<Expected> RunNetworkX(bool& ended) {
  // This test program's own file: the programs run side by side.
  const std::string file = ::testing::TempDir() + "vexal_cohesion_script_" + std::to_string(::getpid()) + ".py";
  FILE* f = std::fopen(file.c_str(), "w");
  std::fputs(kScript, f);
  std::fclose(f);
  FILE* pipe = popen(("/usr/bin/python3 " + file + " 2>/dev/null").c_str(), "r");
  std::vector<Expected> out;
  ended = false;
  if (pipe == nullptr) return out;
  std::string all;
  char buf[1 << 16];
  while (std::fgets(buf, sizeof buf, pipe) != nullptr) all += buf;
  pclose(pipe);
  std::istringstream lines(all);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    if (tag == "END") ended = true;
    if (tag == "G" || tag == "G2") {
      out.emplace_back();
      in >> out.back().name >> out.back().n >> (tag == "G" ? out.back().directed : out.back().rows);
      continue;
    }
    if (out.empty()) continue;
    Expected& e = out.back();
    auto numbers = [&] {
      std::vector<double> v;
      for (std::string t; in >> t;) v.push_back(t == "nan" ? std::nan("") : std::stod(t));
      return v;
    };
    if (tag == "E") {
      int a, b;
      double w;
      in >> a >> b >> w;
      e.lines.emplace_back(a, b, w);
    } else if (tag == "CORE") e.core = numbers();
    else if (tag == "CLUST") e.clust = numbers();
    else if (tag == "TRANS") in >> e.transitivity;
    else if (tag == "CONSTR") e.constraint = numbers();
    else if (tag == "HUBS") e.hubs = numbers();
    else if (tag == "AUTH") e.auth = numbers();
    else if (tag == "IMP") e.important = numbers();
  }
  return out;
}

using CohesionClients = AnalysisTest;

TEST_F(CohesionClients, NetworkXAgrees) {
  if (std::system("/usr/bin/python3 -c 'import networkx, scipy' 2>/dev/null") != 0)
    GTEST_SKIP() << "NetworkX with SciPy not installed: /usr/bin/python3 -c 'import networkx, scipy' failed";
  bool ended = false;
  const std::vector<Expected> cases = RunNetworkX(ended);
  ASSERT_TRUE(ended) << "the NetworkX script failed";
  ASSERT_EQ(cases.size(), 10u);
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.name);
    if (e.rows > 0) {
      // Important vertices: the singular vectors of the rows-by-columns
      // matrix, each mode at length 1.
      net1& g = Net(e.n, e.rows);
      for (const auto& [a, b, w] : e.lines) Edge(g, a, b, w);
      ASSERT_TRUE(ComputeImportantVertices(st, 3, 3));
      for (int v = 1; v <= e.n; ++v) EXPECT_NEAR(st.CurrentVector->p[v], e.important[v - 1], 1e-3) << v;
      continue;
    }
    net1& g = Net(e.n);
    net1& unit = Net(e.n);
    for (const auto& [a, b, w] : e.lines) {
      if (e.directed) Arc(g, a, b, w); else Edge(g, a, b, w);
      if (e.directed) Arc(unit, a, b); else Edge(unit, a, b);
    }
    const std::vector<double> core = GeneralizedCoreNumbers(g, e.directed ? PCoreInOutDegree : PCoreAllDegree);
    EXPECT_EQ(std::vector<double>(core.begin() + 1, core.end()), e.core);
    if (e.directed) continue;
    // The valued core of unit sums, thresholds 0, 1, 2, ...: the core numbers.
    st.CurrentNetwork = &unit;
    ValuedCoreThresholds th;
    ASSERT_TRUE(ValuedCorePartition(st, ModeAll, false, th));
    for (int v = 1; v <= e.n; ++v) EXPECT_EQ(st.CurrentPartition->p[v], e.core[v - 1]) << v;

    st.CurrentNetwork = &g;
    ASSERT_TRUE(ComputeClusteringCoefficients(st, false));
    const vec& cc = *st.Vectors[st.Vectors.size() - 2];
    for (int v = 1; v <= e.n; ++v)
      if (cc.p[v] < 999999998) {
        EXPECT_NEAR(cc.p[v], e.clust[v - 1], 1e-12) << v;
      }
    EXPECT_NEAR(st.CommandResults[1], e.transitivity, 1e-12);

    st.CurrentNetwork = &g;
    ASSERT_TRUE(StructuralHoles(st));
    for (int v = 1; v <= e.n; ++v) {
      const double want = e.constraint[v - 1];
      EXPECT_NEAR(st.CurrentVector->p[v], std::isnan(want) ? 1.0 : want, 1e-9) << v;
    }
    if (e.hubs.empty()) continue;
    st.CurrentNetwork = &g;
    ASSERT_TRUE(ComputeHubsAuthorities(st, 1, 1));
    const vec& hubs = *st.Vectors[st.Vectors.size() - 2];
    const vec& auth = *st.Vectors.back();
    for (int v = 1; v <= e.n; ++v) {
      EXPECT_NEAR(hubs.p[v], e.hubs[v - 1], 1e-3) << v;
      EXPECT_NEAR(auth.p[v], e.auth[v - 1], 1e-3) << v;
    }
  }
}

}  // namespace
}  // namespace vexal
