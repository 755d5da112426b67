// Cross-checks with NetworkX on the networks it ships in code and on random
// directed networks with fixed seeds. NetworkX writes each network (its
// vertices numbered from 1) with its own results; the same lines are added
// here and the results compared.
//
// Where the definitions differ, the comparison says how:
// - closeness: NetworkX measures distances towards a vertex (our Input mode)
//   and scales a vertex that reaches k others by k / (n - 1); ours scales by
//   (k + 1) / n. The test converts between the two with the reached counts.
// - 2-mode degrees: both normalize by the size of the other mode.
// - loops and multiple lines do not occur in these networks; they are
//   checked on hand-made cases in analysis_test.cpp.
// - paths, walks and flows: the line values are NetworkX's weights (1 where a
//   network has none); an undirected edge carries flow both ways in both.
// - distances of all ordered pairs come from SciPy's csgraph, the counts of
//   geodesics from the lists of all shortest paths.
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "analysis/centrality.h"
#include "analysis/components.h"
#include "analysis/degrees.h"
#include "analysis/distances.h"
#include "analysis/flow.h"
#include "analysis/geodesics.h"
#include "analysis/paths.h"
#include "objects/vectors.h"
#include "fixture.h"

namespace vexal {
namespace {

const char* kScript = R"PY(
import networkx as nx
from networkx.algorithms import bipartite
from scipy.sparse.csgraph import shortest_path
def emit(name, G, twomode=None):
    nodes = list(G.nodes())
    if twomode is not None:
        nodes = twomode + [v for v in G.nodes() if v not in set(twomode)]
    idx = {v: i + 1 for i, v in enumerate(nodes)}
    n = len(nodes)
    d = 1 if G.is_directed() else 0
    print("G", name, n, d, len(twomode) if twomode else 0)
    for u, v, a in G.edges(data=True):
        a.setdefault("weight", 1)
        print("E", idx[u], idx[v], a["weight"])
    U = G.to_undirected()
    for c in nx.connected_components(U):
        print("WEAK", " ".join(str(idx[v]) for v in sorted(c, key=lambda x: idx[x])))
    if d:
        for c in nx.strongly_connected_components(G):
            print("STRONG", " ".join(str(idx[v]) for v in sorted(c, key=lambda x: idx[x])))
    core = nx.core_number(U)
    print("CORE", " ".join(str(core[v]) for v in nodes))
    if twomode:
        dc = bipartite.degree_centrality(G, twomode)
        print("DEG2", " ".join(repr(dc[v]) for v in nodes))
        return
    b = nx.betweenness_centrality(G, normalized=True)
    print("BETW", " ".join(repr(b[v]) for v in nodes))
    c = nx.closeness_centrality(G)
    reach = [len(nx.ancestors(G, v)) if d else len(nx.node_connected_component(G, v)) - 1 for v in nodes]
    print("CLOSE", " ".join(repr(c[v]) for v in nodes))
    print("REACH", " ".join(str(k) for k in reach))
    R = G.reverse() if d else G
    for s, t in ((nodes[0], nodes[-1]), (nodes[1], nodes[n // 2])):
        for weighted in (0, 1):
            w = "weight" if weighted else None
            if not nx.has_path(G, s, t):
                print("SP", idx[s], idx[t], weighted, -1)
                continue
            print("SP", idx[s], idx[t], weighted, nx.shortest_path_length(G, s, t, weight=w))
            for p in nx.all_shortest_paths(G, s, t, weight=w):
                print("PATH", idx[s], idx[t], weighted, " ".join(str(idx[v]) for v in p))
        ds = nx.single_source_shortest_path_length(G, s)
        dt = nx.single_source_shortest_path_length(R, t)
        if t in ds:
            L = ds[t] + 1
            print("WALK", idx[s], idx[t], L,
                  " ".join(str(idx[v]) for v in nodes if v in ds and v in dt and ds[v] + dt[v] <= L))
        print("FLOW", idx[s], idx[t], repr(float(nx.maximum_flow_value(G, s, t, capacity="weight"))))
    lengths = dict(nx.all_pairs_shortest_path_length(G))
    for s in nodes:
        row = []
        for t in nodes:
            if t != s:
                row += [lengths[s][t], len(list(nx.all_shortest_paths(G, s, t)))] if t in lengths[s] else [-1, 0]
        print("GEO", idx[s], " ".join(map(str, row)))
    for mode, H in ((0, R), (1, G), (2, G.to_undirected())):
        k = nx.single_source_shortest_path_length(H, nodes[0], cutoff=2)
        print("KN", mode, " ".join(str(k.get(v, -1)) for v in nodes))
    D = shortest_path(nx.to_scipy_sparse_array(G, nodelist=nodes, weight=None), directed=bool(d), unweighted=True)
    hist = {}
    for i in range(n):
        for j in range(n):
            if i != j and D[i, j] != float("inf"):
                hist[int(D[i, j])] = hist.get(int(D[i, j]), 0) + 1
    print("DIST", " ".join(str(hist.get(k, 0)) for k in range(1, max(hist, default=0) + 1)))
emit("karate", nx.karate_club_graph())
emit("lesmis", nx.les_miserables_graph())
emit("florentine", nx.florentine_families_graph())
D = nx.davis_southern_women_graph()
emit("davis", D, [v for v, a in D.nodes(data=True) if a["bipartite"] == 0])
for seed in (1, 2, 3):
    emit("random%d" % seed, nx.gnp_random_graph(40, 0.06, seed=seed, directed=True))
print("END")
)PY";

struct Expected {
  std::string name;
  int n = 0, directed = 0, twomode = 0;
  std::vector<std::pair<int, int>> edges;
  std::vector<double> weights;
  std::set<std::set<int>> weak, strong;
  std::vector<int> core;
  std::vector<double> deg2, betw, close;
  std::vector<int> reach;
  struct PathCase {
    int s, t, weighted;
    double length;
    std::vector<std::vector<int>> paths;
  };
  std::vector<PathCase> shortest;
  struct WalkCase {
    int s, t, length;
    std::set<int> vertices;
  };
  std::vector<WalkCase> walks;
  std::vector<std::tuple<int, int, double>> flows;
  std::map<int, std::vector<int>> geodesics;  // per source: length, count for every other target
  std::vector<std::vector<int>> kNeighbours;  // Input, Output, All from vertex 1 within 2
  std::vector<double> distances;
};

template <class T>
std::vector<T> Numbers(std::istringstream& in) {
  std::vector<T> out;
  T x;
  while (in >> x) out.push_back(x);
  return out;
}

std::vector<Expected> RunNetworkX() {
  // The script file is this test program's own: the programs run side by
  // side and would otherwise rewrite it under each other's reader.
  const std::string all = RunPythonScript(
      ::testing::TempDir() + "vexal_nx_script_" + std::to_string(::getpid()) + ".py", kScript);
  std::vector<Expected> out;
  std::istringstream lines(all);
  std::string line;
  bool ended = false;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    if (tag == "END") ended = true;
    if (tag == "G") {
      out.emplace_back();
      in >> out.back().name >> out.back().n >> out.back().directed >> out.back().twomode;
      continue;
    }
    if (out.empty()) continue;
    Expected& e = out.back();
    if (tag == "E") {
      int a, b;
      double w;
      in >> a >> b >> w;
      e.edges.push_back({a, b});
      e.weights.push_back(w);
    } else if (tag == "SP") {
      Expected::PathCase c{};
      in >> c.s >> c.t >> c.weighted >> c.length;
      e.shortest.push_back(c);
    } else if (tag == "PATH") {
      int s, t, w;
      in >> s >> t >> w;
      e.shortest.back().paths.push_back(Numbers<int>(in));
    } else if (tag == "WALK") {
      Expected::WalkCase c{};
      in >> c.s >> c.t >> c.length;
      const auto v = Numbers<int>(in);
      c.vertices.insert(v.begin(), v.end());
      e.walks.push_back(c);
    } else if (tag == "FLOW") {
      int s, t;
      double f;
      in >> s >> t >> f;
      e.flows.push_back({s, t, f});
    } else if (tag == "GEO") {
      int s;
      in >> s;
      e.geodesics[s] = Numbers<int>(in);
    } else if (tag == "KN") {
      int mode;
      in >> mode;
      e.kNeighbours.push_back(Numbers<int>(in));
    } else if (tag == "DIST") {
      e.distances = Numbers<double>(in);
    } else if (tag == "WEAK" || tag == "STRONG") {
      auto v = Numbers<int>(in);
      (tag == "WEAK" ? e.weak : e.strong).insert(std::set<int>(v.begin(), v.end()));
    } else if (tag == "CORE") {
      e.core = Numbers<int>(in);
    } else if (tag == "DEG2") {
      e.deg2 = Numbers<double>(in);
    } else if (tag == "BETW") {
      e.betw = Numbers<double>(in);
    } else if (tag == "CLOSE") {
      e.close = Numbers<double>(in);
    } else if (tag == "REACH") {
      e.reach = Numbers<int>(in);
    }
  }
  if (!ended) out.clear();
  return out;
}

std::set<std::set<int>> Classes(const clu1& c) {
  std::map<int, std::set<int>> m;
  for (int v = 1; v <= c.dimen; ++v) m[c.p[v]].insert(v);
  std::set<std::set<int>> out;
  for (auto& [k, s] : m) out.insert(s);
  return out;
}

// The source numbers of a result's vertices (they keep the labels
// "v<number>") and of its lines, in line order.
int Source(const net1& r, int v) { return std::stoi(r.vd[v].id.substr(1)); }
std::set<std::pair<int, int>> SourceLines(const net1& r, bool undirected) {
  std::set<std::pair<int, int>> out;
  ForEachLine(r, [&](linesp x) {
    int a, b;
    LineTailHead(r.L(x), a, b);
    a = Source(r, a);
    b = Source(r, b);
    out.insert(undirected ? std::pair{std::min(a, b), std::max(a, b)} : std::pair{a, b});
  });
  return out;
}

class NetworkX : public AnalysisTest {
 protected:
  void CheckPathsAndDistances(const Expected& e, net1& g);
};

void NetworkX::CheckPathsAndDistances(const Expected& e, net1& g) {
  const bool undirected = !e.directed;
  // One shortest path: NetworkX's length, and one of its shortest paths; all
  // shortest paths: the union of its shortest paths.
  for (const auto& c : e.shortest) {
    SCOPED_TRACE("path " + std::to_string(c.s) + " " + std::to_string(c.t) + " " + std::to_string(c.weighted));
    st.CurrentNetwork = &g;
    const bool found = FindShortestPath(st, c.s, c.t, c.weighted != 0, false);
    ASSERT_EQ(found, c.length >= 0);
    if (!found) continue;
    EXPECT_EQ(st.CommandResults[0], c.length);
    std::vector<int> path;
    for (int v = 1; v <= st.CurrentNetwork->dimen; ++v) path.push_back(Source(*st.CurrentNetwork, v));
    EXPECT_NE(std::find(c.paths.begin(), c.paths.end(), path), c.paths.end());
    st.CurrentNetwork = &g;
    ASSERT_TRUE(FindAllShortestPaths(st, c.s, c.t, c.weighted != 0, false, 0));
    std::set<std::pair<int, int>> expected;
    for (const auto& p : c.paths)
      for (std::size_t k = 0; k + 1 < p.size(); ++k)
        expected.insert(undirected ? std::pair{std::min(p[k], p[k + 1]), std::max(p[k], p[k + 1])}
                                   : std::pair{p[k], p[k + 1]});
    EXPECT_EQ(SourceLines(*st.CurrentNetwork, undirected), expected);
  }
  // Walks one line longer than the shortest path: the vertices within that
  // length from s plus to t.
  for (const auto& c : e.walks) {
    st.CurrentNetwork = &g;
    ASSERT_TRUE(FindAllShortestPaths(st, c.s, c.t, false, false, c.length));
    std::set<int> vertices;
    for (int v = 1; v <= st.CurrentNetwork->dimen; ++v) vertices.insert(Source(*st.CurrentNetwork, v));
    EXPECT_EQ(vertices, c.vertices) << c.s << " " << c.t;
  }
  // Maximum flows by values: the value, and a feasible flow: it balances at
  // every vertex but the two ends and keeps within every line's capacity
  // (an edge's capacity serves either way).
  std::map<std::pair<int, int>, double> capacity;
  for (std::size_t k = 0; k < e.edges.size(); ++k) {
    const auto [a, b] = e.edges[k];
    capacity[{a, b}] += e.weights[k];
    if (undirected) capacity[{b, a}] += e.weights[k];
  }
  for (const auto& [s, t, value] : e.flows) {
    st.CurrentNetwork = &g;
    ASSERT_TRUE(ComputeMaximumFlow(st, s, t, false, false, nullptr));
    EXPECT_NEAR(st.CommandResults[0], value, 1e-9 * std::max(1.0, value)) << s << " " << t;
    std::map<int, double> balance;
    std::map<std::pair<int, int>, double> used;
    const net1& r = *st.CurrentNetwork;
    ForEachLine(r, [&](linesp x) {
      int a, b;
      LineTailHead(r.L(x), a, b);
      a = Source(r, a);
      b = Source(r, b);
      balance[a] -= r.L(x).val;
      balance[b] += r.L(x).val;
      used[{a, b}] += r.L(x).val;
    });
    for (const auto& [v, sum] : balance)
      EXPECT_NEAR(sum, v == s ? -value : v == t ? value : 0.0, 1e-9) << v;
    for (const auto& [pair, f] : used)
      EXPECT_LE(f, capacity[pair] + 1e-9) << pair.first << " " << pair.second;
  }
  // Geodesics off the diagonal.
  GeodesicSearch search(g);
  const std::size_t n = static_cast<std::size_t>(e.n);
  std::vector<std::int32_t> length(n * n);
  std::vector<std::uint64_t> count(n * n);
  search.Rows(1, e.n, 3, length.data(), count.data());
  for (const auto& [s, row] : e.geodesics) {
    std::size_t k = 0;
    for (int t = 1; t <= e.n; ++t) {
      if (t == s) continue;
      const std::size_t cell = static_cast<std::size_t>(s - 1) * n + static_cast<std::size_t>(t - 1);
      EXPECT_EQ(length[cell], row[k] < 0 ? Infinity : row[k]) << s << " " << t;
      EXPECT_EQ(count[cell], static_cast<std::uint64_t>(row[k + 1])) << s << " " << t;
      k += 2;
    }
  }
  // k-neighbours of vertex 1 within 2 steps, Input, Output and All.
  for (int mode : {ModeInput, ModeOutput, ModeAll}) {
    st.CurrentNetwork = &g;
    st.LineDirectionMode = mode;
    ASSERT_TRUE(KNeighbours(st, 1, 2, false));
    for (int v = 1; v <= e.n; ++v) {
      const int expected = e.kNeighbours[static_cast<std::size_t>(mode)][static_cast<std::size_t>(v - 1)];
      EXPECT_EQ(st.CurrentPartition->p[v], expected < 0 ? MissingClass : expected) << mode << " " << v;
    }
  }
  // The distribution of the distances of all ordered pairs.
  st.CurrentNetwork = &g;
  ASSERT_TRUE(DistanceDistribution(st, false, 3));
  EXPECT_EQ(std::vector<double>(st.CurrentVector->p.begin() + 1, st.CurrentVector->p.end()), e.distances);
}

TEST_F(NetworkX, ResultsAgree) {
  if (std::system("/usr/bin/python3 -c 'import networkx' 2>/dev/null") != 0)
    GTEST_SKIP() << "NetworkX not installed: /usr/bin/python3 -c 'import networkx' failed";
  const auto cases = RunNetworkX();
  ASSERT_EQ(cases.size(), 7u);
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.name);
    net1& g = Net(e.n, e.twomode);
    for (std::size_t k = 0; k < e.edges.size(); ++k) {
      const auto [a, b] = e.edges[k];
      if (e.directed) Arc(g, a, b, e.weights[k]); else Edge(g, a, b, e.weights[k]);
    }
    ComponentPartition(st, st.CurrentPartition, kWeakComponents, 1, false);
    EXPECT_EQ(Classes(*st.CurrentPartition), e.weak);
    if (e.directed) {
      ComponentPartition(st, st.CurrentPartition, kStrongComponents, 1, false);
      EXPECT_EQ(Classes(*st.CurrentPartition), e.strong);
    }
    // Core numbers of the undirected network: all lines, each counted once
    // at each end (NetworkX's undirected view merges opposite arcs, so only
    // networks without them are compared in the directed case).
    if (!e.directed) {
      st.LineDirectionMode = ModeAll;
      CorePartition(st, st.CurrentPartition);
      for (int v = 1; v <= e.n; ++v) EXPECT_EQ(st.CurrentPartition->p[v], e.core[v - 1]) << v;
    }
    DegreePartition(st, st.CurrentPartition, ModeAll);
    if (e.twomode) {
      for (int v = 1; v <= e.n; ++v) EXPECT_NEAR(st.CurrentVector->p[v], e.deg2[v - 1], 1e-12) << v;
      continue;
    }
    ComputeBetweennessCentrality(st);
    for (int v = 1; v <= e.n; ++v) EXPECT_NEAR(st.CurrentVector->p[v], e.betw[v - 1], 1e-9) << v;
    ComputeClosenessCentrality(st, ModeInput);
    for (int v = 1; v <= e.n; ++v) {
      const double k = e.reach[v - 1];
      const double ours = k > 0 ? e.close[v - 1] * (k + 1) * (e.n - 1) / (e.n * k) : 0.0;
      EXPECT_NEAR(st.CurrentVector->p[v], ours, 1e-9) << v;
    }
    CheckPathsAndDistances(e, g);
  }
}

}  // namespace
}  // namespace vexal
