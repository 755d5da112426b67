#include "clustering/symmetric_acyclic.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "clustering_fixture.h"
#include "core/memory.h"
#include "objects/hierarchy.h"

namespace vexal {
namespace {

class SymmetricAcyclicTest : public ClusteringTest {
 protected:
  net1& Labelled(const std::vector<std::string>& labels) {
    net1& g = Net(static_cast<int>(labels.size()));
    for (std::size_t v = 1; v <= labels.size(); ++v) g.vd[v].id = labels[v - 1];
    return g;
  }
  // A node as name[members](children), members in the order they joined.
  static std::string Tree(const vozel* node) {
    std::string out = node->ime;
    if (node->cluster != nullptr) {
      out += "[";
      const stacktype* s = node->cluster->nasl;
      do {
        out += std::to_string(s->id) + (s != node->cluster ? " " : "");
        s = s->nasl;
      } while (s != node->cluster->nasl);
      out += "]";
    }
    if (ChildLinkOk(node, node->naprej)) {
      out += "(";
      for (const vozel* c = node->naprej; c != nullptr; c = SiblingLinkOk(c, c->desno) ? c->desno : nullptr)
        out += Tree(c) + (SiblingLinkOk(c, c->desno) ? " " : "");
      out += ")";
    }
    return out;
  }
};

TEST_F(SymmetricAcyclicTest, NestsSymmetricPartsThenCycles) {
  struct Case {
    const char* what;
    std::vector<std::string> labels;
    std::vector<std::array<int, 3>> lines;  // from, to, 1 for an edge
    std::string tree;
  };
  const Case cases[] = {
      {"edge and opposite arcs make one part", {"a", "b", "c", "d"}, {{1, 2, 1}, {2, 3, 0}, {3, 2, 0}, {3, 4, 0}},
       "Root[4](#a[1 2 3])"},
      // {1,2} shrinks first; the shrunk part and 3 then hold opposite arcs;
      // the directed triangle 4, 5, 6 is shrunk last.
      {"parts nest, cycles last",
       {"v1", "v2", "v3", "v4", "v5", "v6"},
       {{1, 2, 1}, {1, 3, 0}, {3, 2, 0}, {4, 5, 0}, {5, 6, 0}, {6, 4, 0}, {3, 4, 0}},
       "Root(##v1[3](#v1[1 2]) #v4[4 5 6])"},
      // Repeated labels and labels starting with "#" name the nodes only;
      // the vertices are followed by their numbers.
      {"labels do not identify vertices", {"#1", "#1", "x", "#1"}, {{1, 2, 1}, {2, 3, 0}, {3, 2, 0}, {3, 4, 0}},
       "Root[4](##1[1 2 3])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net1& g = Labelled(c.labels);
    for (const auto& [a, b, edge] : c.lines) edge != 0 ? Edge(g, a, b) : Arc(g, a, b);
    ASSERT_TRUE(SymmetricAcyclicDecomposition(st));
    const hier& h = *st.CurrentHierarchy;
    EXPECT_EQ(Tree(h.k), c.tree);
    EXPECT_EQ(h.dimen, g.dimen);
    EXPECT_EQ(h.k->num, g.dimen);
    std::string problem;
    EXPECT_TRUE(CheckHierarchyTree(h, &problem)) << problem;
    const std::string hn = std::to_string(h.oznaka_tabele), gn = std::to_string(g.oznaka_tabele),
                      n = std::to_string(g.dimen);
    EXPECT_EQ(h.vsebina, hn + ". Symmetric-Acyclic Decomposition of N" + gn + " (" + n + ")");
    EXPECT_EQ(Commands().back(), "H " + hn + " SYMACIKL " + gn + " (" + n + ")");
  }
}

// The decomposition runs other commands, each in a report block of its
// own. Stopped at any of its checks (inside one of them, between two, while
// it builds the hierarchy) it leaves the objects as they were and its
// report ends with "Stopped." and the time spent, as every stopped command.
TEST_F(SymmetricAcyclicTest, StoppedAnywhereItIsUndoneAndReportsTheTime) {
  net1& g = Labelled({"v1", "v2", "v3", "v4", "v5", "v6"});
  for (const auto& [a, b] : std::vector<std::array<int, 2>>{{1, 3}, {3, 2}, {4, 5}, {5, 6}, {6, 4}, {3, 4}})
    Arc(g, a, b);
  Edge(g, 1, 2);
  auto objects = [&] {
    return std::to_string(st.Networks.size()) + " " + std::to_string(st.Partitions.size()) + " " +
           std::to_string(st.Hierarchies.size()) + " " + std::to_string(st.NetworkCounter) + " " +
           std::to_string(st.PartitionCounter) + " " + std::to_string(st.HierarchyCounter) + " " +
           std::to_string(g.LineCount());
  };
  // A first run counts the checks; what it made stays, and every stopped
  // run after it must leave that as it is.
  p.countChecks = true;
  ASSERT_TRUE(RunWithinMemory(st, [&] { ASSERT_TRUE(SymmetricAcyclicDecomposition(st)); }));
  const std::int64_t checks = p.checks;
  p.countChecks = false;
  ASSERT_GT(checks, 3);
  const std::string log = Log();
  const std::string made = objects();
  for (std::int64_t at = 1; at <= checks; ++at) {
    SCOPED_TRACE("stopped at check " + std::to_string(at));
    st.CurrentNetwork = &g;
    p.checks = 0;
    p.stopAtCheck = at;
    EXPECT_TRUE(RunWithinMemory(st, [&] { SymmetricAcyclicDecomposition(st); }).Stopped());
    EXPECT_EQ(objects(), made);
    EXPECT_EQ(st.CurrentNetwork, &g);
    EXPECT_FALSE(p.busy);
    const std::vector<std::string> lines = st.report.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Stopped.");
    EXPECT_EQ(lines.back(), " Time spent:  0:00:00");
    EXPECT_EQ(Log(), log);
  }
}

TEST_F(SymmetricAcyclicTest, NothingSymmetricMakesNoHierarchy) {
  struct Case {
    const char* what;
    std::vector<std::array<int, 2>> arcs;
  };
  const Case cases[] = {
      {"acyclic", {{1, 2}, {2, 3}}},
      {"a cycle but no opposite arcs", {{1, 2}, {2, 3}, {3, 1}}},
      {"opposite arcs only as a loop", {{1, 1}, {2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net1& g = Labelled({"a", "b", "c"});
    for (const auto& [a, b] : c.arcs) Arc(g, a, b);
    const std::size_t hierarchies = st.Hierarchies.size();
    EXPECT_FALSE(SymmetricAcyclicDecomposition(st));
    EXPECT_EQ(st.Hierarchies.size(), hierarchies);
  }
  net1* bare = st.NewEmptyNetwork(2, 0);
  bare->vd.clear();
  Edge(*bare, 1, 2);
  ASSERT_FALSE(bare->HasVertexData());
  EXPECT_FALSE(SymmetricAcyclicDecomposition(st));
}

// Random networks: every vertex ends in the tree exactly once, whatever
// nesting the levels make.
TEST_F(SymmetricAcyclicTest, EveryVertexOnceOnRandomNetworks) {
  std::mt19937 rng(5);
  int made = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const int n = 40;
    std::vector<std::string> labels(n, "same");
    net1& g = Labelled(labels);
    std::uniform_int_distribution<int> vertex(1, n), kind(0, 9);
    for (int k = 0; k < 70; ++k) {
      const int a = vertex(rng), b = vertex(rng);
      kind(rng) == 0 ? Edge(g, a, b) : Arc(g, a, b);
    }
    if (!SymmetricAcyclicDecomposition(st)) continue;
    ++made;
    const hier& h = *st.CurrentHierarchy;
    std::string problem;
    ASSERT_TRUE(CheckHierarchyTree(h, &problem)) << problem;
    std::vector<std::int32_t> values(n + 1, 0);
    EXPECT_TRUE(AssignClustersFromHierarchy(h, values, n));
    std::vector<int> seen(n + 1, 0);
    std::vector<const vozel*> stack{h.k};
    while (!stack.empty()) {
      const vozel* node = stack.back();
      stack.pop_back();
      if (node->cluster != nullptr) {
        const stacktype* s = node->cluster->nasl;
        do {
          ++seen[s->id];
          s = s->nasl;
        } while (s != node->cluster->nasl);
      }
      for (const vozel* c = node->naprej; c != nullptr; c = c->desno) stack.push_back(c);
    }
    for (int v = 1; v <= n; ++v) EXPECT_EQ(seen[v], 1) << "vertex " << v;
    EXPECT_EQ(h.k->num, n);
  }
  EXPECT_GT(made, 10);
}

}  // namespace
}  // namespace vexal
