// Maximum flows between two vertices and among a cluster's members: values,
// the lines that carry the flow, titles and log lines, and on random
// multigraphs a flow that is feasible and maximal whatever the lines are.
#include <map>
#include <random>

#include "analysis/flow.h"
#include "fixture.h"

namespace vexal {
namespace {

struct FlowLine {
  int tail, head;
  double value;
  bool edge;
  int mark;
};

// The lines of a result in the numbers of the source network (its vertices
// keep their labels "v<number>").
std::vector<FlowLine> SourceLines(const net1& g) {
  std::vector<FlowLine> out;
  ForEachLine(g, [&](linesp x) {
    const lines& r = g.L(x);
    int t, h;
    LineTailHead(r, t, h);
    out.push_back({std::stoi(g.vd[t].id.substr(1)), std::stoi(g.vd[h].id.substr(1)), r.val,
                   r.edge(), r.k});
  });
  return out;
}

using Flow = AnalysisTest;

TEST_F(Flow, BetweenTwoVerticesByValuesAndByLines) {
  net1& g = Net(4);
  Arc(g, 1, 2, 3);
  Arc(g, 1, 3, 2);
  Arc(g, 2, 4, 2);
  Arc(g, 3, 4, 3);
  ASSERT_TRUE(ComputeMaximumFlow(st, 1, 4, false, true, nullptr));
  EXPECT_EQ(st.report.Lines().back(), "  Maximum flow is: 4.0000");
  EXPECT_EQ(st.CommandResults[0], 4.0);
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Maximum flow (values) in N1 from 1 to 4 (4, Flow=4.0000)");
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. Maximum flow (values) in N1 from 1 to 4 (4, Flow=4.0000)");
  EXPECT_EQ(st.CurrentPartition->p, (std::vector<std::int32_t>{0, 1, 1, 1, 1}));
  EXPECT_EQ(LogLines().back(), "N 2 MAXF1C 1 [1,4] (4)");
  for (const FlowLine& l : SourceLines(*st.CurrentNetwork)) EXPECT_EQ(l.value, 2.0);
  EXPECT_EQ(SourceLines(*st.CurrentNetwork).size(), 4u);

  st.CurrentNetwork = &g;
  ASSERT_TRUE(ComputeMaximumFlow(st, 1, 4, true, false, nullptr));
  EXPECT_EQ(st.report.Lines().back(), "  Maximum flow is: 2.0000");
  EXPECT_EQ(st.CurrentNetwork->vsebina, "3. Maximum flow (lines) in N1 from 1 to 4 (4, Flow=2.0000)");
  EXPECT_EQ(LogLines().back(), "N 3 MAXFLN 1 [1,4] (4)");
  for (const FlowLine& l : SourceLines(*st.CurrentNetwork)) EXPECT_EQ(l.value, 1.0);
}

TEST_F(Flow, EdgesCarryFlowAsArcsAndMarksAreKept) {
  // Lines whose mark is not 1 (here 2, as a multiplicity) are lines like any
  // other: they carry flow and the result keeps their marks.
  net1& g = Net(3);
  AddLine(g, 1, 2, 2, 1, 5, true, {}, 0);
  AddLine(g, 3, 2, 2, 1, 4, true, {}, 0);
  ASSERT_TRUE(ComputeMaximumFlow(st, 3, 1, false, false, nullptr));
  EXPECT_EQ(st.report.Lines().back(), "  Maximum flow is: 4.0000");
  const auto lines = SourceLines(*st.CurrentNetwork);
  ASSERT_EQ(lines.size(), 2u);
  for (const FlowLine& l : lines) {
    EXPECT_FALSE(l.edge);
    EXPECT_EQ(l.mark, 2);
    EXPECT_EQ(l.value, 4.0);
  }
  EXPECT_EQ(lines[0].tail, 2);  // the edge 1-2, used from 2 to 1
  EXPECT_EQ(lines[0].head, 1);
  EXPECT_EQ(lines[1].tail, 3);
  EXPECT_EQ(lines[1].head, 2);
}

TEST_F(Flow, NothingToCarry) {
  // Lines of value 0 carry nothing: the result holds the two vertices only.
  net1& g = Net(3);
  Arc(g, 1, 2, 0);
  Arc(g, 2, 3, 0);
  ASSERT_TRUE(ComputeMaximumFlow(st, 1, 3, false, false, nullptr));
  EXPECT_EQ(st.report.Lines().back(), "  Maximum flow is: 0.0000");
  EXPECT_EQ(st.CurrentNetwork->dimen, 2);
  EXPECT_EQ(st.CurrentNetwork->LineCount(), 0u);
}

TEST_F(Flow, NegativeCapacitiesAreRefused) {
  net1& g = Net(2);
  Arc(g, 1, 2, -3);
  EXPECT_FALSE(ComputeMaximumFlow(st, 1, 2, false, true, nullptr));
  EXPECT_EQ(p.messages.back().text, kNegativeCapacitiesMessage);
  EXPECT_EQ(st.Networks.size(), 1u);
  EXPECT_TRUE(st.Partitions.empty());
  Cluster({1, 2});
  EXPECT_FALSE(ComputeMaximumFlow(st, 0, 0, false, false, st.CurrentCluster));
  EXPECT_EQ(st.Networks.size(), 1u);
  // With capacity 1 for every line the values do not matter.
  EXPECT_TRUE(ComputeMaximumFlow(st, 1, 2, true, false, nullptr));
  EXPECT_EQ(st.report.Lines().back(), "  Maximum flow is: 1.0000");
}

TEST_F(Flow, PairsInAClusterOfAnEdgeNetwork) {
  net1& g = Net(9);
  Edge(g, 5, 2, 3);
  Edge(g, 2, 9, 1);
  Edge(g, 5, 9, 1);
  Edge(g, 1, 3, 1);
  Cluster({5, 2, 9});
  ASSERT_TRUE(ComputeMaximumFlow(st, 0, 0, false, false, st.CurrentCluster));
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(r.vsebina, "2. Maximum flow (values) in N1 among vertices in Cluster1 (3)");
  EXPECT_EQ(LogLines().back(), "N 2 MAFL1N 1 1  (3)");
  ASSERT_EQ(r.dimen, 3);
  EXPECT_EQ(r.vd[1].id, "v2");
  EXPECT_EQ(r.vd[2].id, "v5");
  EXPECT_EQ(r.vd[3].id, "v9");
  // (5, 2), (5, 9), (2, 9): each unordered pair once, as an edge.
  const auto lines = SourceLines(r);
  ASSERT_EQ(lines.size(), 3u);
  const double expected[] = {4, 2, 2};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_TRUE(lines[k].edge);
    EXPECT_DOUBLE_EQ(lines[k].value, expected[k]);
  }
}

TEST_F(Flow, PairsInAClusterOfAnArcNetwork) {
  net1& g = Net(4);
  Arc(g, 1, 2, 2);
  Arc(g, 2, 3, 1);
  Cluster({3, 1, 2});
  ASSERT_TRUE(ComputeMaximumFlow(st, 0, 0, true, false, st.CurrentCluster));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Maximum flow (lines) in N1 among vertices in Cluster1 (3)");
  EXPECT_EQ(LogLines().back(), "N 2 MAFLLN 1 1  (3)");
  // Every ordered pair is tried; only 1->2, 1->3 and 2->3 carry flow, no
  // vertex with itself.
  std::vector<std::pair<int, int>> pairs;
  for (const FlowLine& l : SourceLines(*st.CurrentNetwork)) {
    EXPECT_FALSE(l.edge);
    EXPECT_EQ(l.value, 1.0);
    pairs.push_back({l.tail, l.head});
  }
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 3}, {1, 2}, {2, 3}}));
}

TEST_F(Flow, ClusterMembersMustBeVertices) {
  Net(3);
  Cluster({1, 4});
  EXPECT_FALSE(ComputeMaximumFlow(st, 0, 0, false, false, st.CurrentCluster));
  EXPECT_EQ(p.messages.back().text, "Value in cluster: 4 larger than dimension of network!");
  EXPECT_EQ(st.Networks.size(), 1u);
}

// Random multigraphs with parallel and opposite arcs, edges and loops: the
// flow between two vertices is a feasible flow (every line within its
// capacity, conservation at every other vertex) of the value that the
// cluster mode finds for the same pair.
TEST_F(Flow, RandomMultigraphsGiveFeasibleMaximalFlows) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    const int n = 4 + static_cast<int>(rng() % 5);
    net1& g = Net(n);
    const int m = 3 + static_cast<int>(rng() % 14);
    std::map<std::pair<int, int>, double> capacity;  // tail -> head
    for (int e = 0; e < m; ++e) {
      const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      const double c = static_cast<double>(rng() % 4);
      const bool edge = rng() % 3 == 0;
      AddLine(g, a, b, 1, 1, c, edge, {}, 0);
      capacity[{a, b}] += c;
      if (edge && a != b) capacity[{b, a}] += c;
    }
    const int s = 1, t = n;
    ASSERT_TRUE(ComputeMaximumFlow(st, s, t, false, false, nullptr));
    const double flow = st.CommandResults[0];
    std::map<std::pair<int, int>, double> used;
    std::vector<double> balance(static_cast<std::size_t>(n) + 1, 0);
    for (const FlowLine& l : SourceLines(*st.CurrentNetwork)) {
      EXPECT_GT(l.value, 0);
      used[{l.tail, l.head}] += l.value;
      balance[l.tail] -= l.value;
      balance[l.head] += l.value;
    }
    for (const auto& [pair, f] : used) EXPECT_LE(f, capacity[pair] + 1e-9);
    for (int v = 1; v <= n; ++v) {
      const double expected = v == s ? -flow : v == t ? flow : 0;
      EXPECT_NEAR(balance[v], expected, 1e-9) << v;
    }
    st.CurrentNetwork = &g;
    Cluster({s, t});
    ASSERT_TRUE(ComputeMaximumFlow(st, 0, 0, false, false, st.CurrentCluster));
    double clusterFlow = 0;
    for (const FlowLine& l : SourceLines(*st.CurrentNetwork))
      if (l.tail == s && l.head == t) clusterFlow = l.value;
    EXPECT_NEAR(clusterFlow, flow, 1e-9);
  }
}

}  // namespace
}  // namespace vexal
