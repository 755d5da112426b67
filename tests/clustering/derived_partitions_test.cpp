#include "clustering/derived_partitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "clustering_fixture.h"
#include "objects/partitions.h"

namespace vexal {
namespace {

class DerivedPartitionTest : public ClusteringTest {
 protected:
  clu1& Classes(std::vector<std::int32_t> values) {
    clu1* c = NewPartition(st, static_cast<int>(values.size()), true);
    std::copy(values.begin(), values.end(), c->p.begin() + 1);
    c->vsebina = std::to_string(c->oznaka_tabele) + ". classes (" + std::to_string(values.size()) + ")";
    return *c;
  }
  std::vector<std::int32_t> Result() const {
    return std::vector<std::int32_t>(st.CurrentPartition->p.begin() + 1, st.CurrentPartition->p.end());
  }
};

TEST_F(DerivedPartitionTest, RefineSplitsClassesIntoComponents) {
  struct Case {
    const char* what;
    int mode;
    std::vector<std::int32_t> classes;
    std::vector<std::int32_t> want;
  };
  // A cycle 1>2>3>1 and an arc 3>4.
  const Case cases[] = {
      {"strong: 4 completes first", ModeOutput, {5, 5, 5, 5}, {2, 2, 2, 1}},
      {"weak: one component", ModeAll, {5, 5, 5, 5}, {1, 1, 1, 1}},
      {"classes stay apart", ModeAll, {2, 2, 1, 2}, {2, 2, 1, 3}},
      {"far class values", ModeAll, {999999998, 0, 0, 999999998}, {2, 1, 1, 3}},
      {"negative class values first", ModeAll, {3, -70000, -70000, 3}, {2, 1, 1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net1& g = Net(4);
    Arc(g, 1, 2), Arc(g, 2, 3), Arc(g, 3, 1), Arc(g, 3, 4);
    const clu1& q = Classes(c.classes);
    st.LineDirectionMode = c.mode;
    ASSERT_TRUE(RefinePartition(st));
    EXPECT_EQ(Result(), c.want);
    const std::string kind = c.mode == ModeOutput ? "Strong " : "Weak ";
    std::set<std::int32_t> distinct(c.want.begin(), c.want.end());
    EXPECT_EQ(st.CurrentPartition->vsebina,
              std::to_string(st.CurrentPartition->oznaka_tabele) + ". " + kind + " refinement of C" +
                  std::to_string(q.oznaka_tabele) + " according to N" + std::to_string(g.oznaka_tabele) +
                  " (4, comp=" + std::to_string(distinct.size()) + ")");
    EXPECT_EQ(Commands().back(), "C " + std::to_string(st.CurrentPartition->oznaka_tabele) + " REFINE " +
                                     std::to_string(q.oznaka_tabele) + " " + std::to_string(g.oznaka_tabele) +
                                     " [" + std::to_string(c.mode) + "] (4)");
  }
}

// The refinement as a plain recursive search over each vertex's lines in
// ring order: classes in increasing value, their vertices in increasing
// number, each component numbered when the search completes it.
std::vector<std::int32_t> RefineByRecursion(const net1& g, const std::vector<std::int32_t>& cls, int mode) {
  const int n = g.dimen;
  std::vector<std::int32_t> out(n + 1, 0), index(n + 1, 0), low(n + 1, 0), stack;
  std::vector<char> onStack(n + 1, 0);
  std::int32_t visits = 0, counter = 1;
  std::function<void(int)> visit = [&](int v) {
    index[v] = low[v] = ++visits;
    stack.push_back(v);
    onStack[v] = 1;
    ForEachLineAtVertex(g, v, mode, [&](linesp x) {
      const int w = OtherEnd(g.L(x), v);
      if (cls[w] != cls[v]) return;
      if (index[w] == 0) {
        visit(w);
        low[v] = std::min(low[v], low[w]);
      } else if (onStack[w] != 0) {
        low[v] = std::min(low[v], index[w]);
      }
    });
    if (low[v] != index[v]) return;
    int w;
    do {
      w = stack.back();
      stack.pop_back();
      onStack[w] = 0;
      out[w] = counter;
    } while (w != v);
    ++counter;
  };
  std::vector<int> order(n);
  for (int v = 1; v <= n; ++v) order[v - 1] = v;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cls[a] < cls[b]; });
  for (const int v : order)
    if (index[v] == 0) visit(v);
  return std::vector<std::int32_t>(out.begin() + 1, out.end());
}

// Random networks (arcs, edges, loops and repeated lines, a few lines
// removed so that rings are not in the order the lines were added) with
// random classes: the components and their numbers are those of the plain
// recursive search, in every mode.
TEST_F(DerivedPartitionTest, RefineNumbersComponentsAsThePlainSearch) {
  std::mt19937 rng(17);
  for (const int n : {1, 7, 60, 400}) {
    for (const int lines : {n / 2, 2 * n, 6 * n}) {
      std::uniform_int_distribution<int> vertex(1, n), kind(0, 3), cls(0, 3);
      net1& g = Net(n);
      std::vector<linesp> added;
      for (int k = 0; k < lines; ++k) {
        const int a = vertex(rng), b = vertex(rng);
        added.push_back(AddLine(g, a, b, 1, 1, 1.0, kind(rng) == 0, {}, 0));
      }
      for (std::size_t k = 0; k < added.size(); k += 7) g.L(added[k]).k = 0;
      RemoveLinesMarkedBelow(g, 1);
      std::vector<std::int32_t> classes(n + 1, 0);
      for (int v = 1; v <= n; ++v) classes[v] = cls(rng) * 1000;
      clu1& given = Classes(std::vector<std::int32_t>(classes.begin() + 1, classes.end()));
      for (const int mode : {ModeOutput, ModeInput, ModeAll}) {
        st.CurrentNetwork = &g;
        st.CurrentPartition = &given;
        st.LineDirectionMode = mode;
        ASSERT_TRUE(RefinePartition(st));
        EXPECT_EQ(Result(), RefineByRecursion(g, classes, mode)) << "n " << n << " lines " << lines << " mode " << mode;
      }
    }
  }
}

// A network of more line slots than one stretch of the line reading holds,
// with few classes, so that many lines are kept from every stretch: with
// rings in the order the lines were added and after some lines are removed,
// the numbers are those of the plain search.
TEST_F(DerivedPartitionTest, RefineOverManyStretchesOfLines) {
  std::mt19937 rng(23);
  const int n = 30000, lines = 90000;
  std::uniform_int_distribution<int> vertex(1, n), kind(0, 3), cls(-1, 1);
  net1& g = Net(n);
  std::vector<linesp> added;
  for (int k = 0; k < lines; ++k) {
    const int a = vertex(rng), b = vertex(rng);
    added.push_back(AddLine(g, a, b, 1, 1, 1.0, kind(rng) == 0, {}, 0));
  }
  std::vector<std::int32_t> classes(n + 1, 0);
  for (int v = 1; v <= n; ++v) classes[v] = cls(rng) * 70000;
  clu1& given = Classes(std::vector<std::int32_t>(classes.begin() + 1, classes.end()));
  for (const bool removed : {false, true}) {
    if (removed) {
      for (std::size_t k = 0; k < added.size(); k += 5) g.L(added[k]).k = 0;
      RemoveLinesMarkedBelow(g, 1);
    }
    for (const int mode : {ModeOutput, ModeInput, ModeAll}) {
      st.CurrentNetwork = &g;
      st.CurrentPartition = &given;
      st.LineDirectionMode = mode;
      ASSERT_TRUE(RefinePartition(st));
      EXPECT_EQ(Result(), RefineByRecursion(g, classes, mode)) << "removed " << removed << " mode " << mode;
    }
  }
}

TEST_F(DerivedPartitionTest, GreedySpreadsAndMergesClasses) {
  struct Case {
    std::vector<std::int32_t> start;
    int depth;
    std::vector<std::int32_t> want;
  };
  const Case cases[] = {
      {{1, 0, 0}, 1, {1, 1, 0}},
      {{1, 0, 0}, 2, {1, 1, 1}},
      {{1, 0, 2}, 1, {1, 1, 1}},  // 2 takes 1, then 3's line to 2 merges class 2 into 1
      {{0, 0, 0}, 3, {0, 0, 0}},
      // Steps after the classes stop growing change nothing: a huge depth
      // (a log line typed by hand) ends at once.
      {{1, 0, 2}, 2147483647, {1, 1, 1}},
      {{7, 0, 0}, 0, {7, 0, 0}},
  };
  for (const Case& c : cases) {
    net1& g = Net(3);
    Edge(g, 1, 2), Edge(g, 2, 3);
    Classes(c.start);
    st.LineDirectionMode = ModeAll;
    ASSERT_TRUE(ExpandPartitionGreedy(st, c.depth));
    EXPECT_EQ(Result(), c.want) << "depth " << c.depth;
    (void)g;
  }
  EXPECT_NE(Commands().back().find(" GREEDY "), std::string::npos);
  EXPECT_NE(Commands().back().find(" [2,0] (3)"), std::string::npos) << Commands().back();
}

TEST_F(DerivedPartitionTest, LabelsShapesAndModes) {
  net1& g = Net(3);
  g.vd[1].id = "b", g.vd[2].id = "a", g.vd[3].id = "b";
  ASSERT_TRUE(PartitionByVertexLabels(st));
  EXPECT_EQ(Result(), (std::vector<std::int32_t>{2, 1, 2}));
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. Name partition of N1 (3)");
  g.vd[1].opis = g.NewDescriptionCell("box");
  g.vd[3].opis = g.NewDescriptionCell("Box");
  ASSERT_TRUE(PartitionByVertexShapes(st));
  EXPECT_EQ(Result(), (std::vector<std::int32_t>{3, 1, 2}));  // "", "Box", "box"
  EXPECT_FALSE(PartitionByTwoModeSets(st));
  st.NewEmptyNetwork(4, 1);
  ASSERT_TRUE(PartitionByTwoModeSets(st));
  EXPECT_EQ(Result(), (std::vector<std::int32_t>{1, 2, 2, 2}));
  EXPECT_EQ(Commands(), (std::vector<std::string>{"C 1 NAMEC 1 (3)", "C 2 SHAPEC 1 (3)", "C 3 TWOMODEC 2 (4)"}));
}

TEST_F(DerivedPartitionTest, BowTieCodes) {
  // Core 1<>2; IN 3>1; OUT 2>4; tube 3>5>4; tendril 6>4 ... 3>7; 8 apart.
  net1& g = Net(8);
  Arc(g, 1, 2), Arc(g, 2, 1), Arc(g, 3, 1), Arc(g, 2, 4), Arc(g, 3, 5), Arc(g, 5, 4), Arc(g, 6, 4),
      Arc(g, 3, 7);
  ASSERT_TRUE(BowTiePartition(st));
  // 7 hangs off IN: 0 until the weak component of the core claims it (5).
  EXPECT_EQ(Result(), (std::vector<std::int32_t>{1, 1, 2, 3, 4, 5, 5, 0}));
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. Bow-tie partition of N1 (8)");
}

TEST_F(DerivedPartitionTest, PCliquesCodes) {
  struct Case {
    const char* what;
    int n;
    std::vector<std::array<int, 3>> lines;  // from, to, 1 for an edge
    int mode;
    double p;
    std::vector<std::int32_t> want;
  };
  const Case cases[] = {
      {"isolated vertex", 1, {}, ModeAll, 0.5, {1}},
      {"star: leaves peeled, centre left with removed lines", 3, {{1, 2, 1}, {1, 3, 1}}, ModeAll, 0.5,
       {2, 2, 2}},
      {"isolated mutual pair", 2, {{1, 2, 0}, {2, 1, 0}}, ModeAll, 0.5, {3, 3}},
      {"edge and opposite arc make a mutual pair", 2, {{1, 2, 1}, {2, 1, 0}}, ModeAll, 0.5, {3, 3}},
      {"a pair of parallel edges is a group when weak", 2, {{1, 2, 1}, {1, 2, 1}}, ModeAll, 0.5, {7, 7}},
      // Both edges run from 1 to 2: 1 receives nothing, 2 sends nothing.
      {"but no strong group", 2, {{1, 2, 1}, {1, 2, 1}}, ModeOutput, 0.5, {5, 5}},
      // 5 is peeled in the first pass, which leaves 4 pendant for the second.
      {"pendant chain on a triangle", 5, {{1, 2, 1}, {2, 3, 1}, {1, 3, 1}, {3, 4, 1}, {4, 5, 1}}, ModeAll, 0.5,
       {7, 7, 7, 4, 2}},
      {"directed cycle is a strong group", 3, {{1, 2, 0}, {2, 3, 0}, {3, 1, 0}}, ModeOutput, 1.0, {7, 7, 7}},
      // Vertex 3 sends half of its lines into each triangle.
      {"two triangles at an articulation point", 5,
       {{1, 2, 1}, {2, 3, 1}, {1, 3, 1}, {3, 4, 1}, {4, 5, 1}, {3, 5, 1}}, ModeAll, 0.6, {5, 5, 5, 5, 5}},
      // 4 sends half of its lines into each block, too few for either
      // group, but all of them to groups: 6. The inner block completes
      // first and takes the first group number.
      {"outside every group but tied to groups", 6,
       {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 3, 1}, {2, 4, 1}, {3, 4, 1}, {4, 5, 1}, {4, 5, 1}, {4, 6, 1},
        {5, 6, 1}, {5, 6, 1}, {5, 6, 1}},
       ModeAll, 0.6, {8, 8, 8, 6, 7, 7}},
      // 9 and 10, the only ties between the two cliques of the block, send
      // half of their lines to peeled vertices and leave: the weak group
      // splits, numbered from its lowest members on.
      {"weak group split into components", 14,
       {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 3, 1}, {2, 4, 1}, {3, 4, 1}, {5, 6, 1}, {5, 7, 1}, {5, 8, 1},
        {6, 7, 1}, {6, 8, 1}, {7, 8, 1}, {9, 1, 1}, {9, 5, 1}, {10, 2, 1}, {10, 6, 1}, {9, 11, 1}, {9, 12, 1},
        {10, 13, 1}, {10, 14, 1}},
       ModeAll, 0.6, {7, 7, 7, 7, 8, 8, 8, 8, 5, 5, 2, 2, 2, 2}},
      // A cycle of the lines, but 3 and 4 cannot reach back: two strong
      // groups, the one completed first numbered first.
      {"strong group split into components", 4,
       {{1, 2, 0}, {2, 1, 0}, {3, 4, 0}, {4, 3, 0}, {1, 3, 0}, {2, 4, 0}}, ModeOutput, 0.5, {8, 8, 7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net1& g = Net(c.n);
    for (const auto& [a, b, edge] : c.lines) edge != 0 ? Edge(g, a, b) : Arc(g, a, b);
    ForEachLine(g, [&](linesp x) { g.L(x).nnum = 9; });
    hier* before = st.CurrentHierarchy;
    const std::size_t hierarchies = st.Hierarchies.size();
    st.LineDirectionMode = c.mode;
    ASSERT_TRUE(PCliquesPartition(st, c.p));
    EXPECT_EQ(Result(), c.want);
    // The blocks were only a tool: no hierarchy left behind, relation
    // numbers as they were.
    EXPECT_EQ(st.Hierarchies.size(), hierarchies);
    EXPECT_EQ(st.CurrentHierarchy, before);
    EXPECT_EQ(st.CurrentNetwork, &g);
    ForEachLine(g, [&](linesp x) { EXPECT_EQ(g.L(x).nnum, 9); });
  }
}

// A network of arcs and edges whose rings were threaded anew by removals,
// with several groups that split into components: the group numbers follow
// the order in which the search along each vertex's ring completes them.
TEST_F(DerivedPartitionTest, PCliquesNumbersComponentsInRingOrder) {
  struct Case {
    int mode;
    double p;
    std::vector<std::int32_t> want;
  };
  const Case cases[] = {
      {ModeOutput, 0.2, {10, 10, 10, 5, 7, 5, 2, 10, 8, 10, 5, 10, 10, 10, 10, 10, 10, 10, 10, 9, 7, 7,
        11, 5, 11, 5, 7, 10, 10, 10, 10, 10, 5, 5, 5, 10, 5, 10, 5, 10}},
      {ModeInput, 0.2, {7, 7, 7, 5, 11, 5, 2, 7, 9, 7, 5, 7, 7, 7, 7, 7, 7, 7, 7, 8, 11, 11, 10, 5, 10,
        5, 11, 7, 7, 7, 7, 7, 5, 5, 5, 7, 5, 7, 5, 7}},
      {ModeAll, 0.75, {7, 7, 7, 7, 7, 7, 2, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
        7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
  };
  for (const Case& c : cases) {
    const int n = 40;
    net1& g = Net(n);
    std::vector<linesp> added;
    for (int k = 0; k < 75; ++k) {
      const int a = (k * 7 + k / 40) % n + 1, b = (k * 13 + 5 + k / 17) % n + 1;
      added.push_back(AddLine(g, a, b, 1, 1, 1.0, k % 5 == 0, {}, 0));
    }
    for (std::size_t k = 0; k < added.size(); k += 6) g.L(added[k]).k = 0;
    RemoveLinesMarkedBelow(g, 1);
    st.LineDirectionMode = c.mode;
    ASSERT_TRUE(PCliquesPartition(st, c.p));
    EXPECT_EQ(Result(), c.want) << "mode " << c.mode;
  }
}

TEST_F(DerivedPartitionTest, PCliquesTitleAndLine) {
  net1& g = Net(3);
  Edge(g, 1, 2), Edge(g, 2, 3), Edge(g, 1, 3);
  st.LineDirectionMode = ModeOutput;
  ASSERT_TRUE(PCliquesPartition(st, 0.5));
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. Strong  P-Cliques partition of N1 [ 0.50] (3)");
  EXPECT_NE(Log().find("C 1 PCLIQUES 1  [1, 0.50] (3)"), std::string::npos) << Log();
  st.CurrentNetwork = nullptr;
  EXPECT_FALSE(PCliquesPartition(st, 0.5));
}

// With p = 0 every vertex of a block joins a group (weak); on cycles hung
// on each other at shared vertices nothing is peeled, so every vertex must
// end in a group lying inside one of the biconnected components NetworkX
// finds.
TEST_F(DerivedPartitionTest, PCliquesGroupsLieInBiconnectedComponents) {
  if (std::system("/usr/bin/python3 -c 'import networkx' 2>/dev/null") != 0)
    GTEST_SKIP() << "NetworkX not installed: /usr/bin/python3 -c 'import networkx' failed";
  std::mt19937 rng(11);
  std::vector<std::pair<int, int>> edges;
  int n = 3;
  edges = {{1, 2}, {2, 3}, {3, 1}};
  for (int k = 0; k < 40; ++k) {
    // A new cycle through an existing vertex, with a chord now and then.
    const int at = std::uniform_int_distribution<int>(1, n)(rng);
    const int len = std::uniform_int_distribution<int>(2, 6)(rng);
    int prev = at;
    for (int j = 0; j < len; ++j) {
      edges.emplace_back(prev, ++n);
      prev = n;
    }
    edges.emplace_back(prev, at);
    if (k % 3 == 0) edges.emplace_back(at, n - 1);
  }
  const std::string script = Path("bic.py");
  {
    std::ofstream py(script);
    py << "import networkx as nx\nG = nx.Graph()\n";
    for (auto [a, b] : edges) py << "G.add_edge(" << a << "," << b << ")\n";
    py << "for c in nx.biconnected_components(G): print(*sorted(c))\n";
  }
  FILE* pipe = popen(("/usr/bin/python3 " + script).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::set<int>> blocks;
  char buf[8192];
  while (std::fgets(buf, sizeof buf, pipe) != nullptr) {
    std::istringstream in(buf);
    std::set<int> b;
    for (int v; in >> v;) b.insert(v);
    blocks.push_back(b);
  }
  pclose(pipe);
  ASSERT_FALSE(blocks.empty());

  net1& g = Net(n);
  for (auto [a, b] : edges) Edge(g, a, b);
  st.LineDirectionMode = ModeAll;
  ASSERT_TRUE(PCliquesPartition(st, 0.0));
  std::map<int, std::set<int>> groups;
  for (int v = 1; v <= n; ++v) {
    EXPECT_GE(st.CurrentPartition->p[v], 7) << "vertex " << v;
    groups[st.CurrentPartition->p[v]].insert(v);
  }
  for (const auto& [k, members] : groups) {
    const bool inside = std::any_of(blocks.begin(), blocks.end(), [&](const std::set<int>& b) {
      return std::includes(b.begin(), b.end(), members.begin(), members.end());
    });
    EXPECT_TRUE(inside) << "group " << k << " spans several blocks";
  }
  // Every block has vertices of its own, so each gives at least one group.
  EXPECT_GE(groups.size(), blocks.size());
}

// Strong refinement and the bow-tie against NetworkX on random directed
// networks: the same groups of vertices.
TEST_F(DerivedPartitionTest, AgreeWithNetworkX) {
  if (std::system("/usr/bin/python3 -c 'import networkx' 2>/dev/null") != 0)
    GTEST_SKIP() << "NetworkX not installed: /usr/bin/python3 -c 'import networkx' failed";
  const int n = 120;
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> vertex(1, n), cls(1, 3);
  std::vector<std::pair<int, int>> arcs;
  for (int k = 0; k < 170; ++k) arcs.emplace_back(vertex(rng), vertex(rng));
  std::vector<std::int32_t> classes(n);
  for (auto& c : classes) c = cls(rng);
  const std::string script = Path("nx.py");
  {
    std::ofstream py(script);
    py << "import networkx as nx\nG = nx.DiGraph()\nG.add_nodes_from(range(1," << n + 1 << "))\n";
    for (auto [a, b] : arcs) py << "G.add_edge(" << a << "," << b << ")\n";
    py << "cls = [0";
    for (auto c : classes) py << "," << c;
    py << "]\n"
       << "H = nx.DiGraph(); H.add_nodes_from(G)\n"
       << "H.add_edges_from((a, b) for a, b in G.edges() if cls[a] == cls[b])\n"
       << "for c in nx.strongly_connected_components(H): print('R', *sorted(c))\n"
       << "core = max(nx.strongly_connected_components(G), key=lambda c: (len(c), -min(c)))\n"
       << "v = next(iter(core)); into = nx.ancestors(G, v) - core; outof = nx.descendants(G, v) - core\n"
       << "print('C', *sorted(core)); print('I', *sorted(into)); print('O', *sorted(outof))\n";
  }
  FILE* pipe = popen(("/usr/bin/python3 " + script).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, pipe) != nullptr) text += buf;
  pclose(pipe);
  std::set<std::set<int>> groups;
  std::map<char, std::set<int>> bow;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    char tag;
    in >> tag;
    std::set<int> s;
    for (int v; in >> v;) s.insert(v);
    if (tag == 'R') groups.insert(s);
    else bow[tag] = s;
  }
  ASSERT_FALSE(groups.empty()) << text;

  net1& g = Net(n);
  for (auto [a, b] : arcs)
    if (!FindLine(g, a, b, true, false) || a == b) Arc(g, a, b);
  Classes(classes);
  st.LineDirectionMode = ModeOutput;
  ASSERT_TRUE(RefinePartition(st));
  std::map<int, std::set<int>> refined;
  for (int v = 1; v <= n; ++v) refined[st.CurrentPartition->p[v]].insert(v);
  std::set<std::set<int>> got;
  for (auto& [k, s] : refined) got.insert(s);
  EXPECT_EQ(got, groups);

  st.CurrentNetwork = &g;
  ASSERT_TRUE(BowTiePartition(st));
  std::map<int, std::set<int>> codes;
  for (int v = 1; v <= n; ++v) codes[st.CurrentPartition->p[v]].insert(v);
  EXPECT_EQ(codes[1], bow['C']);
  EXPECT_EQ(codes[2], bow['I']);
  EXPECT_EQ(codes[3], bow['O']);
}

}  // namespace
}  // namespace vexal
