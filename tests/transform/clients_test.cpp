// The transformations against NetworkX and SciPy on random networks with
// fixed seeds: a script builds two directed networks on one vertex set, a
// partition, a permutation and a 2-mode network, and prints their lines with
// its own results; the same lines are added here and the results compared as
// sets of lines (tail, head, value).
//
// How the definitions meet:
// - vertices are numbered from 1 in both; a result that renumbers vertices
//   keeps the labels "v<number>" of the source, so lines compare by source
//   numbers;
// - the quotient graph has no loops and no values: shrinking by classes
//   (type 0, threshold 1, no class left single) must give its class pairs
//   plus the loops of lines inside a class, valued with the sums of P'AP;
//   a higher threshold keeps the pairs whose count (P' pattern(A) P) reaches
//   it;
// - SciPy drops entries that sum to 0; our product keeps a line there, so
//   the product is compared on the pattern of |A||B|;
// - the weighted projection counts common neighbours: the affiliation rows
//   without multiple lines and without loops; A A' with values (loops: its
//   diagonal) is the valued affiliation network.
// - the connection types of shrinking against R's blockmodeling: an arc
//   from class X to class Y (X != Y, no loops in the network) exactly when
//   the block X, Y has no error as a block of that type; its row- and
//   column-functional blocks carry each other's names.
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "core/state.h"
#include "objects/partitions.h"
#include "objects/subnet.h"
#include "transform/extract.h"
#include "transform/multiply.h"
#include "transform/shrink.h"
#include "transform/single.h"
#include "transform/twonet.h"
#include "transform_fixture.h"

namespace vexal {
namespace {

const char* kScript = R"PY(
import random
import networkx as nx
import numpy as np
from networkx.algorithms import bipartite
from scipy import sparse
n = 40
rng = random.Random(7)
def weighted(seed):
    G = nx.relabel_nodes(nx.gnp_random_graph(n, 0.12, seed=seed, directed=True), lambda v: v + 1)
    for u, v, a in G.edges(data=True):
        a["weight"] = rng.choice([-3, -2, -1, 1, 2, 3])
    return G
def lines(tag, G, weight=True):
    for u, v, a in G.edges(data=True):
        print(tag, u, v, a.get("weight", 1) if weight else "")
def matrix(G):
    return sparse.csr_matrix(nx.to_scipy_sparse_array(G, nodelist=range(1, n + 1)))
A, B = weighted(1), weighted(2)
lines("A", A)
lines("B", B)
lines("REV", A.reverse(), False)
for u, v in nx.intersection(A, B).edges():
    print("INT", u, v, A[u][v]["weight"], B[u][v]["weight"])
lines("DIF", nx.difference(A, B), False)
for u, v in nx.disjoint_union(A, B).edges():
    print("DU", u + 1, v + 1)
cls = {v: rng.randint(1, 4) for v in range(1, n + 1)}
print("CLS", " ".join(str(cls[v]) for v in range(1, n + 1)))
lines("SUB", A.subgraph([v for v in A if cls[v] in (1, 2)]), False)
perm = list(range(1, n + 1))
rng.shuffle(perm)
print("PERM", " ".join(map(str, perm)))
lines("REL", nx.relabel_nodes(A, {perm[i]: i + 1 for i in range(n)}), False)
blocks = [frozenset(v for v in A if cls[v] == c) for c in range(1, 5)]
Q = nx.quotient_graph(A, [b for b in blocks if b])
for X, Y in Q.edges():
    print("QUO", cls[next(iter(X))], cls[next(iter(Y))])
P = sparse.csr_matrix(([1.0] * n, (range(n), [cls[v] - 1 for v in range(1, n + 1)])), shape=(n, 4))
MA = matrix(A)
S = (P.T @ MA @ P).toarray()
C = (P.T @ (MA != 0).astype(float) @ P).toarray()
for x in range(4):
    for y in range(4):
        if C[x, y]:
            print("PAP", x + 1, y + 1, repr(S[x, y]), int(C[x, y]))
MB = matrix(B)
prod = (MA @ MB).toarray()
pattern = (abs(MA) @ abs(MB)).toarray()
for i, j in zip(*np.nonzero(pattern)):
    print("MUL", i + 1, j + 1, repr(prod[i, j]))
rows, cols = 12, 8
T = nx.relabel_nodes(bipartite.random_graph(rows, cols, 0.3, seed=3), lambda v: v + 1)
for u, v, a in T.edges(data=True):
    a["weight"] = rng.choice([-2, -1, 1, 2, 3])
    print("T", min(u, v), max(u, v), a["weight"])
for u, v, a in bipartite.weighted_projected_graph(T, range(1, rows + 1)).edges(data=True):
    print("PROJ", u, v, a["weight"])
M = bipartite.biadjacency_matrix(T, range(1, rows + 1), range(rows + 1, rows + cols + 1))
AAT = (M @ M.T).toarray()
for i in range(rows):
    for j in range(i, rows):
        if AAT[i, j]:
            print("AAT", i + 1, j + 1, repr(AAT[i, j]))
print("END")
)PY";

using Row = std::vector<double>;
using Rows = std::map<std::string, std::vector<Row>>;

// What `program` printed running the script `text` (written to `file` in
// the test folder, under this test program's number: the programs run side
// by side and would otherwise rewrite one file under each other's reader);
// empty when it could not run or failed.
std::string RunScript(const std::string& program, const std::string& file, const std::string& text) {
  const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_" + file;
  if (FILE* f = std::fopen(path.c_str(), "w")) {
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  std::string all;
  FILE* pipe = popen((program + " " + path + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return all;
  char buf[1 << 14];
  while (std::fgets(buf, sizeof buf, pipe) != nullptr) all += buf;
  if (pclose(pipe) != 0) all.clear();
  return all;
}

// The script's lines by their tag; empty when NetworkX or SciPy could not run.
const Rows& Expected() {
  static const Rows rows = [] {
    Rows out;
    std::istringstream lines(RunScript("/usr/bin/python3", "vexal_transform_clients.py", kScript));
    std::string line;
    bool ended = false;
    while (std::getline(lines, line)) {
      std::istringstream in(line);
      std::string tag;
      in >> tag;
      if (tag == "END") ended = true;
      Row r;
      double x;
      while (in >> x) r.push_back(x);
      out[tag].push_back(r);
    }
    if (!ended) out.clear();
    return out;
  }();
  return rows;
}

// Lines as (tail, head, value) by the source numbers of their ends.
using LineSet = std::multiset<std::tuple<int, int, double>>;

// Whether Rscript has the blockmodeling package.
bool HaveRBlockmodeling() {
  static const bool have =
      RunScript("Rscript", "vexal_transform_have_r.R",
                "cat(nzchar(system.file(package = 'blockmodeling')))\n") == "TRUE";
  return have;
}

class Clients : public TransformTest {
 protected:
  static const std::vector<Row>& Get(const std::string& tag) {
    static const std::vector<Row> none;
    const auto it = Expected().find(tag);
    return it == Expected().end() ? none : it->second;
  }
  // A network of n vertices labelled "v<number>" with the script's lines of
  // `tag` (tail, head, value): arcs, or edges for the 2-mode one.
  net1& Build(const std::string& tag, int n, int dimen2 = 0, bool edges = false) {
    net1& g = Net(n, dimen2);
    for (int v = 1; v <= n; ++v) g.vd[v].id = "v" + std::to_string(v);
    for (const Row& r : Get(tag))
      AddLine(g, static_cast<int>(r[0]), static_cast<int>(r[1]), 1, 1, r[2], edges, {}, 0);
    return g;
  }
  // Lines of a result; with valued false every value counts as 0; with
  // byLabel the ends are the source numbers read from the labels.
  static LineSet Got(const net1& g, bool valued, bool byLabel = false) {
    LineSet out;
    ForEachLine(g, [&](linesp x) {
      int a, b;
      LineTailHead(g.L(x), a, b);
      if (byLabel) {
        a = std::stoi(g.vd[a].id.substr(1));
        b = std::stoi(g.vd[b].id.substr(1));
      }
      if (g.L(x).edge() && a > b) std::swap(a, b);
      out.insert({a, b, valued ? g.L(x).val : 0.0});
    });
    return out;
  }
  // The script's lines of `tag`; the value is column `valueColumn` (none: 0).
  // With undirected the smaller end comes first, as Got writes edges.
  static LineSet Want(const std::string& tag, int valueColumn = -1, bool undirected = false) {
    LineSet out;
    for (const Row& r : Get(tag)) {
      int a = static_cast<int>(r[0]), b = static_cast<int>(r[1]);
      if (undirected && a > b) std::swap(a, b);
      out.insert({a, b, valueColumn < 0 ? 0.0 : r[valueColumn]});
    }
    return out;
  }
  static constexpr int kN = 40;
};

class NetworkXSciPy : public Clients {
 protected:
  void SetUp() override {
    if (Expected().empty()) GTEST_SKIP() << "NetworkX and SciPy (/usr/bin/python3) are not available";
  }
};

TEST_F(NetworkXSciPy, TransposeIntersectionDifferenceAndUnion) {
  net1& a = Build("A", kN);
  net1& b = Build("B", kN);
  ASSERT_FALSE(Get("INT").empty());
  ASSERT_FALSE(Get("DIF").empty());

  st.CurrentNetwork = &a;
  TransposeNetwork(st, true);
  EXPECT_EQ(Got(*st.CurrentNetwork, false), Want("REV"));

  // x is the first network's value, y the second's: Sub and Div tell them apart.
  IntersectNetworks(st, a, b, true, RuleSub);
  LineSet sub;
  for (const Row& r : Get("INT")) sub.insert({int(r[0]), int(r[1]), r[2] - r[3]});
  EXPECT_EQ(Got(*st.CurrentNetwork, true), sub);
  IntersectNetworks(st, b, a, false, RuleFirst);
  EXPECT_EQ(Got(*st.CurrentNetwork, true), Want("INT", 3));

  DifferenceOfNetworks(st, a, b, true);
  EXPECT_EQ(st.CurrentNetwork->dimen, kN);
  EXPECT_EQ(Got(*st.CurrentNetwork, false), Want("DIF"));

  UniteNetworksByVertices(st, a, b);
  EXPECT_EQ(st.CurrentNetwork->dimen, 2 * kN);
  EXPECT_EQ(Got(*st.CurrentNetwork, false), Want("DU"));
}

TEST_F(NetworkXSciPy, SubnetworkReorderingAndShrinking) {
  net1& a = Build("A", kN);
  ASSERT_EQ(Get("CLS").size(), 1u);
  ASSERT_EQ(Get("PERM").size(), 1u);
  std::vector<std::int32_t> classes;
  for (double c : Get("CLS")[0]) classes.push_back(static_cast<std::int32_t>(c));

  clu1* byClass = Partition(classes);
  net1* network = &a;
  clu1* partition = byClass;
  ASSERT_TRUE(ExtractSubnetworkByPartition(st, network, partition, "[1,2]", true));
  EXPECT_EQ(Got(*network, false, true), Want("SUB"));

  clu1* perm = NewPartition(st, kN, false);
  perm->p.assign(1, 0);
  for (double v : Get("PERM")[0]) perm->p.push_back(static_cast<std::int32_t>(v));
  st.CurrentNetwork = &a;
  ASSERT_TRUE(ReorderNetwork(st));
  EXPECT_EQ(Got(*st.CurrentNetwork, false), Want("REL"));

  // Type 0 by the classes; the shrunk partition gives each new vertex's class.
  ASSERT_FALSE(Get("QUO").empty());
  for (int threshold : {1, 8, 12}) {
    SCOPED_TRACE(threshold);
    st.CurrentNetwork = &a;
    st.CurrentPartition = byClass;
    ASSERT_TRUE(ShrinkNetworkByPartition(st, threshold, 0, 0, true, false));
    const clu1& shrunk = *st.CurrentPartition;
    LineSet got, between;
    for (auto [x, y, v] : Got(*st.CurrentNetwork, true)) {
      got.insert({shrunk.p[x], shrunk.p[y], v});
      if (x != y) between.insert({shrunk.p[x], shrunk.p[y], 0.0});
    }
    if (threshold == 1) {
      EXPECT_EQ(between, Want("QUO"));
    }
    LineSet want;
    for (const Row& r : Get("PAP"))
      if (r[3] >= threshold) want.insert({int(r[0]), int(r[1]), r[2]});
    EXPECT_EQ(got, want);
  }
}

TEST_F(NetworkXSciPy, ProductsAndAffiliations) {
  net1& a = Build("A", kN);
  net1& b = Build("B", kN);
  ASSERT_TRUE(MultiplyNetworks(st, a, b, ProductOneMode));
  EXPECT_EQ(Got(*st.CurrentNetwork, true), Want("MUL", 2));

  constexpr int kRows = 12, kCols = 8;
  Build("T", kRows + kCols, kRows, true);
  net1& t = *st.CurrentNetwork;
  ASSERT_TRUE(AffiliationToOneModeMultipleLines(st, true, false, false, false));
  EXPECT_EQ(Got(*st.CurrentNetwork, true), Want("PROJ", 2, true));
  st.CurrentNetwork = &t;
  ASSERT_TRUE(AffiliationToOneModeValued(st, true, true));
  EXPECT_EQ(Got(*st.CurrentNetwork, true), Want("AAT", 2));
}

using RBlockmodeling = Clients;

TEST_F(RBlockmodeling, ShrinkConnectionTypesMatchBlockErrors) {
  if (!HaveRBlockmodeling()) GTEST_SKIP() << "R with the blockmodeling package is not available";
  struct Type {
    int type;
    const char* block;
  };
  const Type types[] = {{1, "nul"}, {2, "com"}, {5, "rre"}, {6, "cre"},
                        {7, "reg"}, {8, "cfn"}, {9, "rfn"}};
  // Each block filled with its own density (empty and full ones included),
  // so that every type occurs and fails somewhere.
  std::mt19937 rng(16);
  constexpr int kCases = 8, kClasses = 3;
  std::vector<net1*> nets;
  std::vector<std::vector<std::int32_t>> partitions;
  std::string script = "suppressMessages(library(blockmodeling))\n";
  for (int c = 0; c < kCases; ++c) {
    const int n = 7 + static_cast<int>(rng() % 6);
    std::vector<std::int32_t> cl(n);
    for (int v = 0; v < n; ++v) cl[v] = v < kClasses ? v + 1 : 1 + static_cast<int>(rng() % kClasses);
    std::shuffle(cl.begin(), cl.end(), rng);
    const double levels[] = {0, 0.3, 0.6, 1};
    double density[kClasses][kClasses];
    for (auto& row : density)
      for (double& d : row) d = levels[rng() % 4];
    net1& g = Net(n);
    std::string cells;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const bool tie = i != j && std::uniform_real_distribution<double>(0, 1)(rng) <
                                       density[cl[i] - 1][cl[j] - 1];
        if (tie) Arc(g, i + 1, j + 1);
        cells += std::string(cells.empty() ? "" : ",") + (tie ? "1" : "0");
      }
    std::string clu;
    for (int v = 0; v < n; ++v) clu += (v ? "," : "") + std::to_string(cl[v]);
    script += "M <- matrix(c(" + cells + "), " + std::to_string(n) + ", byrow = TRUE); clu <- c(" +
              clu + ")\n";
    for (const Type& t : types)
      script += std::string("E <- critFunC(M, clu, approaches = 'bin', blocks = '") + t.block +
                "')$EM; cat(as.integer(E[1, , ] == 0))\ncat('\\n')\n";
    nets.push_back(&g);
    cl.insert(cl.begin(), 0);
    partitions.push_back(cl);
  }
  const std::string out = RunScript("Rscript", "vexal_transform_blocks.R", script);
  ASSERT_FALSE(out.empty()) << script;
  std::istringstream in(out);
  for (int c = 0; c < kCases; ++c) {
    clu1* byClass = Partition(std::vector<std::int32_t>(partitions[c].begin() + 1, partitions[c].end()));
    for (const Type& t : types) {
      SCOPED_TRACE("case " + std::to_string(c) + " type " + std::to_string(t.type));
      // R lists the K x K matrix of EM[1, , ] by columns.
      int none[kClasses][kClasses];
      for (int y = 0; y < kClasses; ++y)
        for (int x = 0; x < kClasses; ++x) ASSERT_TRUE(in >> none[x][y]) << out;
      st.CurrentNetwork = nets[c];
      st.CurrentPartition = byClass;
      ASSERT_TRUE(ShrinkNetworkByPartition(st, -t.type, 0, 0, true, false));
      const clu1& shrunk = *st.CurrentPartition;
      std::set<std::pair<int, int>> got, want;
      for (auto [x, y, v] : Got(*st.CurrentNetwork, false))
        if (x != y) got.insert({shrunk.p[x], shrunk.p[y]});
      for (int x = 0; x < kClasses; ++x)
        for (int y = 0; y < kClasses; ++y)
          if (x != y && none[x][y]) want.insert({x + 1, y + 1});
      EXPECT_EQ(got, want);
    }
  }
}

}  // namespace
}  // namespace vexal
