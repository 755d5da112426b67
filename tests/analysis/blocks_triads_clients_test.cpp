// Cross-checks with NetworkX for the bicomponents, the undirected 3-ring
// counts, the triadic census and the greedy colouring, on the networks
// NetworkX ships in code (karate, les_miserables, florentine, davis taken
// as a plain network) and on seeded random networks. NetworkX writes each
// network (vertices numbered from 1) with its results; the same lines are
// added here and the results compared:
// - blocks: NetworkX's biconnected_components as vertex sets (bridges give
//   blocks of two, so the minimum size is 2), articulation_points;
// - triangles of a vertex: half the sum of the 3-ring counts of its lines;
// - triadic_census, on directed networks and on undirected ones (an edge is
//   a mutual dyad, as NetworkX's to_directed makes it);
// - greedy_color with the permutation as its strategy: colours from 0, ours
//   from 1;
// - R sna's brokerage raw counts (w_I, w_O, b_IO, b_OI, b_O) against the five
//   role partitions, on networks without triangles (sna counts a path whose
//   ends are joined the other way, the census does not).
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "analysis/bicomponents.h"
#include "analysis/colouring.h"
#include "analysis/rings.h"
#include "analysis/triads.h"
#include "core/intlists.h"
#include "fixture.h"
#include "objects/partitions.h"

namespace vexal {
namespace {

const char* kScript = R"PY(
import random
import networkx as nx
def emit(name, G):
    nodes = list(G.nodes())
    idx = {v: i + 1 for i, v in enumerate(nodes)}
    d = 1 if G.is_directed() else 0
    print("G", name, len(nodes), d)
    for u, v in G.edges():
        print("E", idx[u], idx[v])
    D = G if d else G.to_directed()
    c = nx.triadic_census(D)
    print("CENSUS", " ".join(str(c[k]) for k in nx.algorithms.triads.TRIAD_NAMES))
    if d:
        return
    for b in nx.biconnected_components(G):
        print("BLOCK", " ".join(str(idx[v]) for v in b))
    print("ART", " ".join(str(idx[v]) for v in nx.articulation_points(G)))
    t = nx.triangles(G)
    print("TRI", " ".join(str(t[v]) for v in nodes))
    order = nodes[:]
    random.Random(len(nodes)).shuffle(order)
    col = nx.greedy_color(G, strategy=lambda g, colors: iter(order))
    print("ORDER", " ".join(str(idx[v]) for v in order))
    print("COLOR", " ".join(str(col[v]) for v in nodes))
emit("karate", nx.karate_club_graph())
emit("lesmis", nx.les_miserables_graph())
emit("florentine", nx.florentine_families_graph())
emit("davis", nx.Graph(nx.davis_southern_women_graph()))
for seed in (1, 2, 3):
    emit("gnp%d" % seed, nx.gnp_random_graph(60, 0.08, seed=seed))
    emit("digraph%d" % seed, nx.gnp_random_graph(50, 0.1, seed=seed, directed=True))
print("END")
)PY";

struct Case {
  std::string name;
  int n = 0, directed = 0;
  std::vector<std::pair<int, int>> lines;
  std::vector<std::uint64_t> census;
  std::set<std::set<int>> blocks;
  std::set<int> articulation;
  std::vector<int> triangles, order, colours;
  bool hasArticulation = false;
};

template <class T>
std::vector<T> Numbers(std::istream& in) {
  std::vector<T> v;
  for (T x; in >> x;) v.push_back(x);
  return v;
}

std::vector<Case> RunNetworkX(const std::string& folder, bool& ended) {
  const std::string all = RunPythonScript(folder + "/cohesion.py", kScript);
  std::vector<Case> out;
  ended = false;
  std::istringstream lines(all);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    if (tag == "END") ended = true;
    if (tag == "G") {
      out.emplace_back();
      in >> out.back().name >> out.back().n >> out.back().directed;
      continue;
    }
    if (out.empty()) continue;
    Case& c = out.back();
    if (tag == "E") {
      int a, b;
      in >> a >> b;
      c.lines.push_back({a, b});
    } else if (tag == "CENSUS") {
      c.census = Numbers<std::uint64_t>(in);
    } else if (tag == "BLOCK") {
      const auto v = Numbers<int>(in);
      c.blocks.insert(std::set<int>(v.begin(), v.end()));
    } else if (tag == "ART") {
      const auto v = Numbers<int>(in);
      c.articulation.insert(v.begin(), v.end());
      c.hasArticulation = true;
    } else if (tag == "TRI") {
      c.triangles = Numbers<int>(in);
    } else if (tag == "ORDER") {
      c.order = Numbers<int>(in);
    } else if (tag == "COLOR") {
      c.colours = Numbers<int>(in);
    }
  }
  return out;
}

using BlocksTriadsColoursClients = AnalysisTest;

TEST_F(BlocksTriadsColoursClients, NetworkXAgrees) {
  if (std::system("/usr/bin/python3 -c 'import networkx' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "NetworkX not installed: /usr/bin/python3 -c 'import networkx' failed";
  bool ended = false;
  const std::vector<Case> cases = RunNetworkX(dir.string(), ended);
  ASSERT_TRUE(ended) << "the NetworkX script failed";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto make = [&]() -> net1& {
      net1& g = Net(c.n);
      for (auto [a, b] : c.lines) (c.directed ? Arc : Edge)(g, a, b, 1);
      return g;
    };
    net1& g = make();
    const std::array<std::uint64_t, 16> census = CountTriads(g, nullptr, nullptr);
    EXPECT_EQ(std::vector<std::uint64_t>(census.begin(), census.end()), c.census);
    if (c.directed) continue;

    // Blocks and articulation points.
    ASSERT_GE(ComputeBiconnectedComponents(st, st.CurrentHierarchy, false, true, 2, false), 0);
    std::set<std::set<int>> blocks;
    for (const vozel* node = st.CurrentHierarchy->k->naprej; node != nullptr; node = node->desno) {
      std::set<int> members;
      const stacktype* t = node->cluster;
      for (const stacktype* q = t->nasl;; q = q->nasl) {
        members.insert(q->id);
        if (q == t) break;
      }
      blocks.insert(members);
    }
    EXPECT_EQ(blocks, c.blocks);
    std::set<int> cut;
    for (int v = 1; v <= c.n; ++v)
      if (st.CurrentPartition->p[v] > 1) cut.insert(v);
    EXPECT_EQ(cut, c.articulation);

    // Triangles: every triangle of a vertex passes two of its lines.
    net1& h = make();
    ASSERT_TRUE(CountThreeRings(st, kRings3Undirected, false));
    std::vector<double> sum(c.n + 1, 0);
    ForEachLine(h, [&](linesp x) {
      sum[h.L(x).i()] += h.L(x).val;
      sum[h.L(x).j()] += h.L(x).val;
    });
    for (int v = 1; v <= c.n; ++v) EXPECT_EQ(sum[v] / 2, c.triangles[v - 1]) << "vertex " << v;

    // Greedy colouring in NetworkX's order.
    clu1* perm = NewPartition(st, c.n, false);
    std::copy(c.order.begin(), c.order.end(), perm->p.begin() + 1);
    ASSERT_TRUE(GreedyColoring(st));
    for (int v = 1; v <= c.n; ++v) EXPECT_EQ(st.CurrentPartition->p[v], c.colours[v - 1] + 1) << v;
  }
}

TEST_F(BlocksTriadsColoursClients, SnaBrokerageAgrees) {
  if (std::system("Rscript -e 'suppressMessages(library(sna))' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "R package sna not installed (r-cran-sna)";
  std::mt19937 rng(4);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    // Arcs only between the odd and the even vertices: no triangles.
    const int n = 12 + static_cast<int>(rng() % 10);
    net1& g = Net(n);
    std::vector<std::vector<int>> a(n + 1, std::vector<int>(n + 1, 0));
    for (int x = 1; x <= n; x += 2)
      for (int y = 2; y <= n; y += 2) {
        const unsigned r = rng() % 8;
        if (r == 0 || r == 2) a[x][y] = 1;
        if (r == 1 || r == 2) a[y][x] = 1;
      }
    for (int x = 1; x <= n; ++x)
      for (int y = 1; y <= n; ++y)
        if (a[x][y]) Arc(g, x, y);
    clu1* groups = NewPartition(st, n, true);
    for (int v = 1; v <= n; ++v) groups->p[v] = 1 + static_cast<int>(rng() % 3);
    const std::string script = (dir / "sna.R").string();
    {
      std::ofstream r(script);
      r << "suppressMessages(library(sna))\nm <- matrix(c(";
      for (int x = 1; x <= n; ++x)
        for (int y = 1; y <= n; ++y) r << (x + y > 2 ? "," : "") << a[x][y];
      r << "), " << n << ", " << n << ", byrow=TRUE)\ncl <- c(";
      for (int v = 1; v <= n; ++v) r << (v > 1 ? "," : "") << groups->p[v];
      r << ")\nwrite.table(brokerage(m, cl)$raw.nli[, 1:5], row.names=FALSE, col.names=FALSE)\n";
    }
    FILE* pipe = popen(("Rscript " + script + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
    pclose(pipe);
    const std::size_t before = st.Partitions.size();
    ASSERT_TRUE(ComputeTriadsOrBrokerage(st, true, true, true));
    std::istringstream in(out);
    for (int v = 1; v <= n; ++v)
      for (int role = 0; role < 5; ++role) {
        double x = -1;
        ASSERT_TRUE(in >> x) << "sna printed:\n" << out;
        EXPECT_EQ(st.Partitions[before + role]->p[v], x) << "vertex " << v << " role " << role;
      }
  }
}

}  // namespace
}  // namespace vexal
