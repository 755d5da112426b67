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
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "analysis/centrality.h"
#include "analysis/components.h"
#include "analysis/degrees.h"
#include "objects/vectors.h"
#include "fixture.h"

namespace vexal {
namespace {

const char* kScript = R"PY(
import networkx as nx
from networkx.algorithms import bipartite
def emit(name, G, twomode=None):
    nodes = list(G.nodes())
    if twomode is not None:
        nodes = twomode + [v for v in G.nodes() if v not in set(twomode)]
    idx = {v: i + 1 for i, v in enumerate(nodes)}
    n = len(nodes)
    d = 1 if G.is_directed() else 0
    print("G", name, n, d, len(twomode) if twomode else 0)
    for u, v in G.edges():
        print("E", idx[u], idx[v])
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
  std::set<std::set<int>> weak, strong;
  std::vector<int> core;
  std::vector<double> deg2, betw, close;
  std::vector<int> reach;
};

template <class T>
std::vector<T> Numbers(std::istringstream& in) {
  std::vector<T> out;
  T x;
  while (in >> x) out.push_back(x);
  return out;
}

std::vector<Expected> RunNetworkX() {
  const std::string file = ::testing::TempDir() + "vexal_nx_script.py";
  FILE* f = std::fopen(file.c_str(), "w");
  std::fputs(kScript, f);
  std::fclose(f);
  FILE* pipe = popen(("/usr/bin/python3 " + file + " 2>/dev/null").c_str(), "r");
  std::vector<Expected> out;
  if (pipe == nullptr) return out;
  char buf[1 << 16];
  std::string all;
  while (std::fgets(buf, sizeof buf, pipe) != nullptr) all += buf;
  pclose(pipe);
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
      in >> a >> b;
      e.edges.push_back({a, b});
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

using NetworkX = AnalysisTest;

TEST_F(NetworkX, ResultsAgree) {
  if (std::system("/usr/bin/python3 -c 'import networkx' 2>/dev/null") != 0)
    GTEST_SKIP() << "NetworkX not installed: /usr/bin/python3 -c 'import networkx' failed";
  const auto cases = RunNetworkX();
  ASSERT_EQ(cases.size(), 7u);
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.name);
    net1& g = Net(e.n, e.twomode);
    for (auto [a, b] : e.edges) {
      if (e.directed) Arc(g, a, b); else Edge(g, a, b);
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
  }
}

}  // namespace
}  // namespace vexal
