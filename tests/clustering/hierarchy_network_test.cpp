/*
 * Checks the conversion of a hierarchy into a network at two scales. A small hand-built tree is
 * converted under several option sets, and vertex labels, arcs and log line are compared exactly.
 * A hierarchy computed by clustering a complete network is then converted, and NetworkX judges the
 * shape of the result. Input and result both pass through the shared state st, so the hierarchy
 * has to exist there before the conversion is called.
 */
#include "clustering/hierarchy_network.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "clustering/hierclust.h"
#include "clustering_fixture.h"
#include "objects/hierarchy.h"

namespace vexal {
namespace {

class HierarchyNetworkTest : public ClusteringTest {
 protected:
  // Root with children "a" (members 2, 1) and "b" (second name "x", with a
  // child "c" holding member 3).
  hier& Tree() {
    hier* h = NewHierarchy(st);
    h->dimen = 3;
    // Node a gets 2 before 1 so that the expected labels show ring order being kept, not sorted
    // order.
    vozel* a = AddHierarchyChild(h->k, "a", "", 1, Plain, 1, 2);
    AddToRing(a->cluster, 2), AddToRing(a->cluster, 1);
    vozel* b = AddHierarchyChild(h->k, "b", "x", 1, Plain, 1, 3);
    vozel* c = AddHierarchyChild(b, "c", "", 1, Plain, 2, 4);
    AddToRing(c->cluster, 3);
    return *h;
  }
  static std::vector<std::string> Labels(const net1& g) {
    std::vector<std::string> out;
    for (int v = 1; v <= g.dimen; ++v) out.push_back(g.vd[v].id);
    return out;
  }
  // Writes each arc as "tail>head" in the network's own line order, so comparing two lists also
  // checks the order of the arcs.
  static std::vector<std::string> ArcList(const net1& g) {
    std::vector<std::string> out;
    ForEachLine(g, [&](linesp x) {
      int t, h;
      LineTailHead(g.L(x), t, h);
      out.push_back(std::to_string(t) + ">" + std::to_string(h));
    });
    return out;
  }
};

TEST_F(HierarchyNetworkTest, NodesMembersAndClosedNodes) {
  struct Case {
    const char* what;
    bool units, labels, closeB;
    std::vector<std::string> labelsWant, arcs;
    const char* log;
  };
  // Vertices are numbered depth first, members right after their cluster: with units, +Root is 1,
  // +a is 2, its members 3 and 4, +b is 5, +c is 6 and member 3 is vertex 7, hence "6>7". The
  // order of the cases matters: the network number in the log rises from 2 to 5, and the label
  // check after the loop reads the last result.
  const Case cases[] = {
      {"clusters only", false, false, false, {"+Root", "+a", "+b", "+c"}, {"1>2", "1>3", "3>4"},
       "N 2 HIERNET 1 [0] (4)"},
      {"with units", true, false, false, {"+Root", "+a", "2", "1", "+b", "+c", "3"},
       {"1>2", "2>3", "2>4", "1>5", "5>6", "6>7"}, "N 3 HIERNET 1 [1] (7)"},
      {"labelled units", true, true, false, {"+Root", "+a", "v2", "v1", "+b", "+c", "v3"},
       {"1>2", "2>3", "2>4", "1>5", "5>6", "6>7"}, "N 4 HIERNETUL 1 1 [1] (7)"},
      {"closed node hides its subtree", true, false, true, {"+Root", "+a", "2", "1", "+b"},
       {"1>2", "2>3", "2>4", "1>5"}, "N 5 HIERNET 1 [1] (5)"},
  };
  net1& g = Net(3);
  hier& h = Tree();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one tree, so the type of b is set in each pass, including back to Plain.
    h.k->naprej->desno->tip = c.closeB ? Close : Plain;
    ASSERT_TRUE(HierarchyToNetwork(st, c.units, c.labels ? &g : nullptr));
    const net1& r = *st.CurrentNetwork;
    EXPECT_EQ(Labels(r), c.labelsWant);
    EXPECT_EQ(ArcList(r), c.arcs);
    EXPECT_EQ(Commands().back(), c.log);
  }
  // The arc to "b" carries its second name as a label.
  EXPECT_NE(st.CurrentNetwork->LineLabel(st.CurrentNetwork->l).find("\"x\" la 360"), std::string::npos);
}

// The network of a clustering's hierarchy is a tree of arcs away from the root.
TEST_F(HierarchyNetworkTest, ClusteringTreeIsAnArborescence) {
  if (std::system("/usr/bin/python3 -c 'import networkx' 2>/dev/null") != 0)
    GTEST_SKIP() << "NetworkX not installed: /usr/bin/python3 -c 'import networkx' failed";
  net1& g = Net(12);
  // The weights stay within 1 to 11; for i = 1, j = 2 it is 13 % 11 + 1 = 3.
  for (int i = 1; i <= 12; ++i)
    for (int j = i + 1; j <= 12; ++j) Edge(g, i, j, (i * 7 + j * 3) % 11 + 1);
  ASSERT_TRUE(HierarchicalClustering(st, kAverageMethod, Path("t"), 1, {}));
  ASSERT_TRUE(HierarchyToNetwork(st, true, &g));
  const net1& r = *st.CurrentNetwork;
  const std::string script = Path("a.py");
  {
    std::ofstream py(script);
    // Adding the vertices explicitly makes one without arcs count against the tree; Python's range
    // leaves out its end, hence dimen + 1.
    py << "import networkx as nx\nG = nx.DiGraph()\nG.add_nodes_from(range(1," << r.dimen + 1 << "))\n";
    for (const std::string& a : ArcList(r)) py << "G.add_edge(" << a.substr(0, a.find('>')) << "," << a.substr(a.find('>') + 1) << ")\n";
    py << "print(nx.is_arborescence(G))\n";
  }
  FILE* pipe = popen(("/usr/bin/python3 " + script).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buf[64] = {0};
  // If the script prints nothing, buf stays empty and the comparison below fails.
  std::fgets(buf, sizeof buf, pipe);
  pclose(pipe);
  EXPECT_EQ(std::string(buf), "True\n");
}

}  // namespace
}  // namespace vexal
