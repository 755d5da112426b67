// Fragment search: the counts of the small cases (an edge and a path in a
// triangle, directions, labels, one vertex), same vertex sets taken once by
// their sets (also of different sizes), the extracted subnetwork, the
// titles and the log line, and refused input.
#include "analysis/fragments.h"

#include <array>

#include "fixture.h"
#include "objects/hierarchy.h"
#include "objects/partitions.h"

namespace vexal {
namespace {

using Fragments = AnalysisTest;

std::vector<std::int32_t> Counts(const State& st) {
  const clu1& p = *st.CurrentPartition;
  return {p.p.begin() + 1, p.p.begin() + 1 + p.dimen};
}

TEST_F(Fragments, Cases) {
  struct Case {
    const char* name;
    int nF;
    std::vector<std::array<int, 3>> fragment;
    int nT;
    std::vector<std::array<int, 3>> target;
    FragmentOptions o;
    std::int64_t found;
    std::vector<std::int32_t> counts;
  };
  const std::vector<std::array<int, 3>> triangle{{1, 2, 1}, {2, 3, 1}, {3, 1, 1}};
  FragmentOptions all;
  all.sameOnce = false;
  FragmentOptions sub = all;
  sub.induced = false;
  FragmentOptions subOnce;
  subOnce.induced = false;
  const Case cases[] = {
      {"edge, same vertices once", 2, {{1, 2, 1}}, 3, triangle, {}, 3, {2, 2, 2}},
      {"edge, from both ends", 2, {{1, 2, 1}}, 3, triangle, all, 6, {4, 4, 4}},
      {"path, not induced", 3, {{1, 2, 1}, {2, 3, 1}}, 3, triangle, sub, 6, {6, 6, 6}},
      {"path, not induced, once", 3, {{1, 2, 1}, {2, 3, 1}}, 3, triangle, subOnce, 1, {1, 1, 1}},
      {"path, induced", 3, {{1, 2, 1}, {2, 3, 1}}, 3, triangle, all, 0, {0, 0, 0}},
      {"arc in its direction", 2, {{1, 2, 0}}, 3, {{1, 2, 0}, {2, 3, 0}}, all, 2, {1, 2, 1}},
      {"arc backwards in the fragment", 2, {{2, 1, 0}}, 3, {{1, 2, 0}, {2, 3, 0}}, all, 2, {1, 2, 1}},
      {"edge never on an arc", 2, {{1, 2, 1}}, 3, {{1, 2, 0}, {2, 3, 0}}, all, 0, {0, 0, 0}},
      {"one vertex", 1, {}, 4, {{1, 2, 1}}, all, 4, {1, 1, 1, 1}},
      {"one vertex, same vertices once", 1, {}, 4, {{1, 2, 1}}, {}, 4, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net1& F = Net(c.nF);
    for (const auto& l : c.fragment) AddLine(F, l[0], l[1], 1, 1, 1, l[2] == 1, {}, 0);
    net1& T = Net(c.nT);
    for (const auto& l : c.target) AddLine(T, l[0], l[1], 1, 1, 1, l[2] == 1, {}, 0);
    ASSERT_TRUE(FindFragments(st, &F, &T, nullptr, nullptr, c.o));
    EXPECT_EQ(st.CommandResults[0], c.found);
    EXPECT_EQ(Counts(st), c.counts);
  }
}

// Labels: fragment vertex v only on target vertices of v's class; values and
// relation numbers when asked.
TEST_F(Fragments, LabelsValuesAndRelations) {
  net1& F = Net(2);
  AddLine(F, 1, 2, 1, 1, 5, true, {}, 0);
  net1& T = Net(4);
  AddLine(T, 1, 2, 1, 1, 5, true, {}, 0);
  AddLine(T, 2, 3, 1, 2, 5, true, {}, 0);
  AddLine(T, 3, 4, 1, 1, 7, true, {}, 0);
  clu1& C1 = *NewPartition(st, 2, true);
  C1.p = {0, 1, 2};
  clu1& C2 = *NewPartition(st, 4, true);
  C2.p = {0, 1, 2, 2, 1};
  FragmentOptions o;
  o.sameOnce = false;
  o.labeled = true;
  ASSERT_TRUE(FindFragments(st, &F, &T, &C1, &C2, o));
  // 1->2 (classes 1, 2) and 4->3.
  EXPECT_EQ(Counts(st), (std::vector<std::int32_t>{1, 1, 1, 1}));
  o.labeled = false;
  o.values = true;
  ASSERT_TRUE(FindFragments(st, &F, &T, nullptr, nullptr, o));
  EXPECT_EQ(Counts(st), (std::vector<std::int32_t>{2, 4, 2, 0}));
  o.relations = true;
  ASSERT_TRUE(FindFragments(st, &F, &T, nullptr, nullptr, o));
  EXPECT_EQ(Counts(st), (std::vector<std::int32_t>{2, 2, 0, 0}));
}

// Repeated vertices: a path a-b-c may fold onto one edge (a = c); its vertex
// set {1, 2} differs from the three-vertex sets, so it is kept beside them.
TEST_F(Fragments, RepeatedVerticesAndSetsOfOtherSizes) {
  net1& F = Net(3);
  Edge(F, 1, 2);
  Edge(F, 2, 3);
  net1& T = Net(3);
  Edge(T, 1, 2);
  Edge(T, 2, 3);
  FragmentOptions o;
  o.induced = false;
  o.repeat = true;
  ASSERT_TRUE(FindFragments(st, &F, &T, nullptr, nullptr, o));
  // Each line serves one fragment line, so no folding onto a single edge;
  // the path itself once.
  EXPECT_EQ(st.CommandResults[0], 1);
  Edge(T, 1, 2);  // a second line between 1 and 2: now the path folds onto it
  ASSERT_TRUE(FindFragments(st, &F, &T, nullptr, nullptr, o));
  EXPECT_EQ(st.CommandResults[0], 2) << "{1, 2} and {1, 2, 3}";
}

TEST_F(Fragments, ExtractedSubnetworkHierarchyTitlesAndLogLine) {
  net1& F = Net(2);
  Edge(F, 1, 2);
  net1& T = Net(5);
  Edge(T, 1, 2);
  Edge(T, 2, 3);
  Edge(T, 3, 1);
  Edge(T, 4, 5);
  Arc(T, 3, 4);
  const std::size_t networks = st.Networks.size();
  FragmentOptions o;
  o.induced = false;
  ASSERT_TRUE(FindFragments(st, &F, &T, nullptr, nullptr, o));
  EXPECT_EQ(st.CommandResults[0], 4);
  ASSERT_EQ(st.Networks.size(), networks + 1);
  const net1& sub = *st.CurrentNetwork;
  EXPECT_EQ(sub.dimen, 5);
  EXPECT_EQ(sub.LineCount(), 4u) << "the arc is no occurrence";
  const std::string f = std::to_string(F.oznaka_tabele), t = std::to_string(T.oznaka_tabele);
  EXPECT_EQ(sub.vsebina, std::to_string(sub.oznaka_tabele) + ". Subnetwork induced by Sub fragments like N" +
                             f + " in N" + t + " (5)");
  const hier& h = *st.CurrentHierarchy;
  EXPECT_EQ(h.vsebina, std::to_string(h.oznaka_tabele) + ". Sub fragments like N" + f + " in N" + t + " (5)");
  EXPECT_EQ(h.k->num, 8);
  EXPECT_EQ(CountHierarchyNodes(h.k), 5);
  EXPECT_EQ(LogLines().back(), "C " + std::to_string(st.CurrentPartition->oznaka_tabele) + " FRAGSNL  " +
                                   f + " " + t +
                                   " FALSE FALSE TRUE TRUE FALSE FALSE 1 FALSE TRUE (5)");
  // Keeping every vertex; the marks of the target stay as they were.
  ForEachLine(T, [&](linesp x) { T.L(x).k = 3; });
  o.retain = true;
  o.values = true;
  ASSERT_TRUE(FindFragments(st, &F, &T, nullptr, nullptr, o));
  EXPECT_EQ(st.CurrentNetwork->dimen, 5);
  EXPECT_NE(st.CurrentNetwork->vsebina.find("Sub/Val fragments"), std::string::npos);
  ForEachLine(T, [&](linesp x) { EXPECT_EQ(T.L(x).k, 3); });
}

TEST_F(Fragments, RefusalsMakeNothing) {
  net1& F = Net(3);
  Edge(F, 1, 2);  // 3 is not reached
  net1& T = Net(3);
  Edge(T, 1, 2);
  net1& looped = Net(3);
  Edge(looped, 1, 2);
  Arc(looped, 3, 3);
  net1& G = Net(2);
  Edge(G, 1, 2);
  FragmentOptions o, noHierarchy, labeled, cluster;
  noHierarchy.hierarchy = false;
  labeled.labeled = true;
  cluster.clusterOnly = true;
  struct Case {
    net1* F;
    net1* T;
    const FragmentOptions* o;
    const char* message;
  };
  const Case cases[] = {
      {&F, &T, &o, "Fragment must be a connected graph!"},
      {&G, &looped, &o, "In fragment searching loops are not allowed. Remove them first."},
      {&G, nullptr, &o, "Select first and second network!"},
      {&G, &T, &noHierarchy,
       "Checking \"Same vertices determine one fragment at most\"\ncannot be performed without "
       "creating Hieararchy as a result."},
      {&G, &T, &labeled, "Select first and second partition in partitions menu to determine labels (colors)!"},
      {&G, &T, &cluster, "Select Cluster first!"},
  };
  const std::size_t networks = st.Networks.size(), partitions = st.Partitions.size(),
                    hierarchies = st.Hierarchies.size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_FALSE(FindFragments(st, c.F, c.T, nullptr, nullptr, *c.o));
    EXPECT_EQ(p.MessageTexts().back(), c.message);
  }
  EXPECT_EQ(st.Networks.size(), networks);
  EXPECT_EQ(st.Partitions.size(), partitions);
  EXPECT_EQ(st.Hierarchies.size(), hierarchies);
}

}  // namespace
}  // namespace vexal
