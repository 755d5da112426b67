// Reductions: subdivisions, McCabe designs, degree reduction and the
// identification of vertices.
#include <sstream>

#include "core/intlists.h"
#include "core/state.h"
#include "objects/clusters.h"
#include "objects/partitions.h"
#include "transform/reductions.h"
#include "transform_fixture.h"

namespace vexal {
namespace {

using V = std::vector<std::string>;

// The tests build a small network from text, run one reduction and compare lines, labels, title
// and log line with literal text. Results are renumbered from 1, so the labels are what ties a
// vertex to its old number.
class Reductions : public TransformTest {
 protected:
  // A network of n vertices from lines written as the fixture prints them:
  // "1->2 5" (arc), "1-2 5" (edge), optionally followed by " r<relation>".
  net1& Build(int n, const V& lineTexts) {
    net1& g = Net(n);
    for (const std::string& t : lineTexts) {
      std::istringstream in(t);
      std::string ends, word;
      double value = 1;
      int relation = 1;
      in >> ends >> value;
      while (in >> word)
        if (word[0] == 'r') relation = std::stoi(word.substr(1));
      // Both forms contain '-', so the arrow decides the kind and the first '-' ends the first
      // number. "1->2" has cut 1 and its second number at 3, "1-2" has it at 2.
      const bool arc = ends.find("->") != std::string::npos;
      const std::size_t cut = ends.find('-');
      const int a = std::stoi(ends.substr(0, cut));
      const int b = std::stoi(ends.substr(cut + (arc ? 2 : 1)));
      if (arc) Arc(g, a, b, value, relation);
      else Edge(g, a, b, value, relation);
    }
    return g;
  }
  // The labels of the result's vertices ("v<old number>" for a fixture
  // network), so that the kept vertices can be told.
  static V Labels(const net1& g) {
    V out;
    // Vertex records are indexed from 1 to dimen.
    for (int v = 1; v <= g.dimen; ++v) out.push_back(g.vd[v].id);
    return out;
  }
};

// Shared by the subdivision, McCabe and flow graph tests. The lines in result use the new numbers,
// and their order matters because whole lists are compared.
struct BypassCase {
  const char* name;
  int n;
  V lines;
  std::vector<std::int32_t> classes;  // McCabe only
  V kept;                             // labels of the result's vertices
  V result;                           // the result's lines
};

// Bypassing a vertex adds the values of its two lines: 2 + 3 = 5 in the first path. In the
// triangle v1 goes and leaves a line of value 2 beside the old v2-v3 line; the remaining two
// vertices then have both lines to one neighbour and stay. With a second relation, v2 is bypassed
// in relation 1 but kept for its line in relation 2.
TEST_F(Reductions, SubdivisionsAreBypassedPerRelation) {
  const BypassCase cases[] = {
      {"path of edges", 3, {"1-2 2", "2-3 3"}, {}, {"v1", "v3"}, {"1-2 5"}},
      {"path of arcs gives an edge", 3, {"1->2 2", "2->3 3"}, {}, {"v1", "v3"}, {"1-2 5"}},
      {"triangle", 3, {"1-2 1", "2-3 1", "1-3 1"}, {}, {"v2", "v3"}, {"1-2 1", "1-2 2"}},
      {"two lines to one neighbour stay", 2, {"1-2 1", "1-2 4"}, {}, {"v1", "v2"},
       {"1-2 1", "1-2 4"}},
      {"other relation kept", 4, {"1-2 1", "2-3 1", "2-4 7 r2"}, {}, {"v1", "v2", "v3", "v4"},
       {"2-4 7 r2", "1-3 2"}},
      {"a loop keeps its vertex", 3, {"1-2 1", "2-2 4", "2-3 1"}, {}, {"v1", "v2", "v3"},
       {"1-2 1", "2-2 4", "2-3 1"}},
  };
  for (const BypassCase& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Build(c.n, c.lines);
    // Networks of earlier cases stay in the list, so sizes and numbers are checked relative to
    // this case's source.
    const std::int32_t before = static_cast<std::int32_t>(st.Networks.size());
    ASSERT_TRUE(ReduceSubdivisions(st));
    const net1& r = *st.CurrentNetwork;
    EXPECT_EQ(Labels(r), c.kept);
    EXPECT_EQ(Lines(r), c.result);
    EXPECT_EQ(static_cast<std::int32_t>(st.Networks.size()), before + 1);
    EXPECT_EQ(r.oznaka_tabele, g.oznaka_tabele + 1);
    // The counter holds the number the next network will get, one above the result's.
    EXPECT_EQ(st.NetworkCounter, r.oznaka_tabele + 1);
    EXPECT_EQ(r.vsebina, std::to_string(r.oznaka_tabele) + ". Reduction (betweenness) of N" +
                             std::to_string(g.oznaka_tabele) + " (" + std::to_string(r.dimen) + ")");
    // This log line has two blanks before the count, unlike the McCabe one, which names a
    // partition there.
    EXPECT_EQ(LastCommand(), "N " + std::to_string(r.oznaka_tabele) + " REDB " +
                                 std::to_string(g.oznaka_tabele) + "  (" + std::to_string(r.dimen) +
                                 ")");
  }
}

// The partition is there for the McCabe call, so that the missing lines are the reason for its
// refusal too. Each call leaves one message, and the counter still at 2 shows that no number was
// used up.
TEST_F(Reductions, NetworkWithoutLinesIsRefused) {
  Net(3);
  Partition({0, 0, 0});
  EXPECT_FALSE(ReduceSubdivisions(st));
  EXPECT_FALSE(ReduceMcCabe(st));
  EXPECT_EQ(st.Networks.size(), 1u);
  EXPECT_EQ(st.NetworkCounter, 2);
  EXPECT_EQ(Messages(), (V{"Network 1. test (3) has no lines - nothing to reduce!",
                           "Network 1. test (3) has no lines - nothing to reduce!"}));
}

TEST_F(Reductions, McCabeBypassesMergesAndCutsBranches) {
  const BypassCase cases[] = {
      {"diamond", 4, {"1->2 1", "1->3 1", "2->4 1", "3->4 1"}, {0, 0, 0, 0}, {"v1", "v4"},
       {"1->2 2"}},
      {"class 1, entry and exit stay", 4, {"1->2 1", "2->3 1", "3->4 1"}, {0, 1, 0, 0},
       {"v1", "v2", "v4"}, {"1->2 1", "2->3 1"}},
      {"loops go at class 0 only", 4, {"1->2 1", "2->2 1", "2->3 1", "3->3 1", "3->4 1"},
       {0, 0, 2, 0}, {"v1", "v3", "v4"}, {"2->2 1", "2->3 1", "1->2 1"}},
      {"an edge leaves its smaller end", 3, {"1-2 1", "2->3 1"}, {0, 0, 0}, {"v1", "v3"},
       {"1->2 1"}},
      {"branch with a detour is cut", 5, {"1->2 1", "1->3 1", "2->3 1", "2->4 1", "3->5 1", "4->5 1"},
       {0, 2, 1, 1, 0}, {"v1", "v2", "v3", "v4", "v5"},
       {"1->2 1", "2->3 1", "2->4 1", "3->5 1", "4->5 1"}},
  };
  for (const BypassCase& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Build(c.n, c.lines);
    // Must come before the call: the reduction takes its classes from the current partition.
    clu1* classes = Partition(c.classes);
    ASSERT_TRUE(ReduceMcCabe(st));
    const net1& r = *st.CurrentNetwork;
    EXPECT_EQ(Labels(r), c.kept);
    EXPECT_EQ(Lines(r), c.result);
    const std::string s = std::to_string(g.oznaka_tabele), num = std::to_string(r.oznaka_tabele),
                      cp = std::to_string(classes->oznaka_tabele), d = std::to_string(r.dimen);
    EXPECT_EQ(r.vsebina, num + ". Reduction (McCabe) of N" + s + " according to C" + cp + " (" + d + ")");
    EXPECT_EQ(LastCommand(), "N " + num + " MCCABE " + s + " " + cp + " (" + d + ")");
  }
}

// One call of the degree reduction; kept has a 1 for each vertex that stays and a 0 for each that
// goes, from vertex 1 on.
struct DegreeCase {
  const char* name;
  int n;
  V lines;
  int mode;
  std::int32_t k;
  bool recursive;
  std::vector<std::int32_t> cluster;  // empty: whole network
  std::vector<std::int32_t> kept;     // the partition
};

// The output cases show the two ways apart. Once, only vertex 3 goes, having no output;
// recursively its loss takes the output of 2, and then that of 1, leaving the cycle 4, 5. With a
// loop, vertex 1 has all degree 2 + 1 = 3, and still 2 after vertex 2 is gone. With a cluster only
// its members can go: vertex 3 has degree 1, below 2, but stays because it is not listed.
TEST_F(Reductions, DegreeReductionKeepsTheRightVertices) {
  const DegreeCase cases[] = {
      {"path once", 3, {"1-2 1", "2-3 1"}, ModeAll, 2, false, {}, {0, 1, 0}},
      {"k 0 removes nothing", 3, {"1-2 1"}, ModeAll, 0, true, {}, {1, 1, 1}},
      {"output, recursive", 5, {"1->2 1", "2->3 1", "4->5 1", "5->4 1"}, ModeOutput, 1, true, {},
       {0, 0, 0, 1, 1}},
      {"output, once", 5, {"1->2 1", "2->3 1", "4->5 1", "5->4 1"}, ModeOutput, 1, false, {},
       {1, 1, 0, 1, 1}},
      {"input, recursive", 4, {"1->2 1", "2->3 1", "3->2 1", "4->4 1"}, ModeInput, 1, true, {},
       {0, 1, 1, 1}},
      {"edge counts in every mode", 3, {"1-2 1", "2->3 1"}, ModeInput, 1, true, {}, {1, 1, 1}},
      {"loop counts twice in all", 2, {"1->1 1", "1->2 1"}, ModeAll, 2, true, {}, {1, 0}},
      {"cluster only", 4, {"1-2 1", "2-3 1"}, ModeAll, 2, true, {1, 4}, {0, 1, 1, 0}},
  };
  for (const DegreeCase& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Build(c.n, c.lines);
    const bool clusterOnly = !c.cluster.empty();
    if (clusterOnly) {
      skupina* cl = NewCluster(st);
      for (int v : c.cluster) AddToRing(cl->k, v);
      // The member count is set to match the ring just filled.
      cl->dimen = static_cast<int>(c.cluster.size());
    }
    st.LineDirectionMode = c.mode;
    ASSERT_TRUE(ReduceByDegree(st, c.k, c.recursive, true, clusterOnly));
    std::vector<std::int32_t> expected{0};
    // Element 0 of a partition belongs to no vertex, so the expected list starts with a filler.
    expected.insert(expected.end(), c.kept.begin(), c.kept.end());
    EXPECT_EQ(st.CurrentPartition->p, expected);
    int kept = 0;
    // The entries are 0 or 1, so their sum is the number of vertices kept.
    for (std::int32_t x : c.kept) kept += x;
    EXPECT_EQ(st.CurrentNetwork->dimen, kept);
    // Asked for a new network, the reduction must leave the source as it was, with all its
    // vertices.
    EXPECT_NE(st.CurrentNetwork, &g);
    EXPECT_EQ(g.dimen, c.n);
  }
}

// Covers both ways to return the result: first a new network, then a change of the source in
// place. The count in the network's title is that of the kept vertices, but the partition's title
// counts the four vertices before the reduction.
TEST_F(Reductions, DegreeReductionTitlesAndLogLines) {
  net1& g = Build(4, {"1-2 1", "2-3 1"});
  st.LineDirectionMode = ModeAll;
  // Only vertex 2 has degree 2, so one vertex is left; a recursive run would then have removed it
  // as well.
  ASSERT_TRUE(ReduceByDegree(st, 2, false, true, false));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. All degree reduction of N1 [2] (1)");
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. All degree reduction of N1 [2] (4)");
  // The second number in the brackets is the minimum degree, 2 here and 1 in the call below.
  EXPECT_EQ(LastCommand(), "N 2 DEGRED 1 [2,2,1,1] (1)");

  // The first reduction made its result current, so the source has to be chosen again.
  st.CurrentNetwork = &g;
  skupina* cl = NewCluster(st);
  AddToRing(cl->k, 4);
  cl->dimen = 1;
  st.LineDirectionMode = ModeInput;
  // Vertex 4 is the only member of the cluster and has no lines, so it alone is removed from g
  // itself. The network keeps its number 1 and gets a new title.
  ASSERT_TRUE(ReduceByDegree(st, 1, true, false, true));
  EXPECT_EQ(st.CurrentNetwork, &g);
  EXPECT_EQ(g.dimen, 3);
  EXPECT_EQ(Lines(g), (V{"1-2 1", "2-3 1"}));
  EXPECT_EQ(g.vsebina, "1. Input (recursive)  degree reduction of N1 according to S1 [1] (3)");
  EXPECT_EQ(st.CurrentPartition->vsebina,
            "2. Input (recursive)  degree reduction of N1 according to S1 [1] (4)");
  EXPECT_EQ(LastCommand(), "N 1 DEGREDCLS 1 1 [0,1,0,0] (3)");
}

// On the path 1-2-3 with minimum 2 the ends go first, which leaves vertex 2 without lines, so it
// goes too. Even in place the source must come out with its lines intact, so a refusal may not
// leave a half reduced network.
TEST_F(Reductions, DegreeReductionThatWouldRemoveEverythingMakesNothing) {
  for (bool makeNew : {true, false}) {
    SCOPED_TRACE(makeNew);
    net1& g = Build(3, {"1-2 1", "2-3 1"});
    // Taken after building, since the second pass adds another source network to the list.
    const std::size_t networks = st.Networks.size(), partitions = st.Partitions.size();
    st.LineDirectionMode = ModeAll;
    EXPECT_FALSE(ReduceByDegree(st, 2, true, makeNew, false));
    EXPECT_EQ(st.Networks.size(), networks);
    EXPECT_EQ(st.Partitions.size(), partitions);
    EXPECT_EQ(st.CurrentNetwork, &g);
    EXPECT_EQ(Lines(g), (V{"1-2 1", "2-3 1"}));
    // Messages pile up over the two passes, so only the last one is looked at.
    EXPECT_EQ(Messages().back(), "Degree reduction with minimum 2 would remove every vertex - nothing made!");
  }
}

// With classes 1, 1, 2 the edge 1-2 falls inside class 1 and becomes the loop 1-1, while the arc
// 2->3 becomes 1->2. No line is dropped or merged. The result has as many vertices as the largest
// class number, which is 2 here and 3 in the second part.
TEST_F(Reductions, IdentifyMergesClassesKeepingEveryLine) {
  net1& g = Build(3, {"1-2 1", "2->3 5"});
  // A label of its own shows that class 2 takes over the record of old vertex 3, not a default
  // one.
  g.vd[3].id = "c";
  Partition({1, 1, 2});
  ASSERT_EQ(IdentifyVertices(st), IdentifyProblem::None);
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(Lines(r), (V{"1->2 5", "1-1 1"}));
  EXPECT_EQ(Labels(r), (V{"v1", "c"}));
  EXPECT_EQ(r.vsebina, "2. Identifying N1 according to C1 (2)");
  EXPECT_EQ(LastCommand(), "N 2 IDENT 1 1 (2)");

  // The source must be current again, or the second call would work on the two-vertex result.
  st.CurrentNetwork = &g;
  Partition({1, 3, 3});
  ASSERT_EQ(IdentifyVertices(st), IdentifyProblem::None);
  // Class 3 takes the record of its smallest member; class 2 has none.
  EXPECT_EQ(Labels(*st.CurrentNetwork), (V{"v1", "v2", "v2"}));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"3->3 5", "1-3 1"}));
}

// A class number becomes a vertex number of the result, so it has to lie from 1 to n.
TEST_F(Reductions, IdentifyRefusesClassesOutsideOneToN) {
  struct Case {
    std::vector<std::int32_t> classes;
    IdentifyProblem problem;
    const char* menuText;
  };
  const Case cases[] = {
      {{1, 0, 2}, IdentifyProblem::ClassNotPositive, "Error - number 0 in partition!"},
      {{1, -2, 2}, IdentifyProblem::ClassNotPositive, "Error - number 0 in partition!"},
      {{1, 4, 2}, IdentifyProblem::ClassAboveN,
       "Error - number 4 in partition is above the number of vertices (3)!"},
  };
  net1& g = Build(3, {"1-2 1"});
  for (const Case& c : cases) {
    clu1* classes = Partition(c.classes);
    std::int32_t bad = 0;
    // The check hands the offending class back through bad, and the text for a class above n needs
    // it, as in "number 4".
    EXPECT_EQ(CheckIdentifyClasses(*classes, 3, bad), c.problem);
    EXPECT_EQ(IdentifyProblemText(c.problem, bad, 3, false), c.menuText);
    // Identification makes the same check itself and refuses before anything is added to the list.
    EXPECT_EQ(IdentifyVertices(st), c.problem);
    EXPECT_EQ(st.Networks.size(), 1u);
    EXPECT_EQ(st.CurrentNetwork, &g);
  }
  // The last argument picks the other wording. A negative class is reported as number 0 in both.
  EXPECT_EQ(IdentifyProblemText(IdentifyProblem::ClassNotPositive, -2, 3, true),
            "Cannot identify - number 0 in partition!");
}

// Chains and nested constructs shrink to a single arc from entry to exit. A vertex with several
// incoming lines gets a collecting vertex, numbered after the existing ones: these lines are led
// to it and one new arc goes on to the junction. In the unstructured case the junctions 3, 4 and 5
// get v6, v7 and v8, so 7 lines become 7 + 3 = 10. Where the construct is reduced the collecting
// vertices disappear again.
TEST_F(Reductions, FlowGraphsReduceByStructuredRules) {
  const BypassCase cases[] = {
      {"chain", 4, {"1->2 1", "2->3 1", "3->4 1"}, {}, {"v1", "v4"}, {"1->2 1"}},
      {"if-else", 6, {"1->2 1", "2->3 1", "2->4 1", "3->5 1", "4->5 1", "5->6 1"}, {},
       {"v1", "v6"}, {"1->2 1"}},
      {"while loop", 4, {"1->2 1", "2->3 1", "3->2 1", "2->4 1"}, {}, {"v1", "v4"}, {"1->2 1"}},
      {"repeat loop", 4, {"1->2 1", "2->3 1", "3->2 1", "3->4 1"}, {}, {"v1", "v4"}, {"1->2 1"}},
      {"if without else", 4, {"1->2 1", "2->3 1", "2->4 1", "3->4 1"}, {}, {"v1", "v4"},
       {"1->2 1"}},
      // A loop at a junction becomes a cycle through its collecting vertex
      // (v5), which no rule matches: the construct stays.
      {"loop at a junction", 4, {"1->2 1", "2->2 1", "2->3 1", "3->4 1"}, {},
       {"v1", "v2", "v3", "v4", "v5"}, {"2->3 1", "3->4 1", "1->5 1", "2->5 1", "5->2 1"}},
      // 2 -> 5 jumps over 4 into another junction than the one where the
      // branches 2 -> 3 -> 4 and 2 -> 4 meet: the jump must not be dropped.
      {"jump past the join", 5, {"1->2 1", "2->3 1", "3->4 1", "2->4 1", "4->5 1", "2->5 1"}, {},
       {"v1", "v2", "v3", "v4", "v5", "v6", "v7"},
       {"1->2 1", "2->3 1", "3->6 1", "2->6 1", "6->4 1", "2->7 1", "4->7 1", "7->5 1"}},
      // Jumps into the middle of a loop: no rule matches, only the
      // collecting vertices are added.
      {"unstructured", 5, {"1->2 1", "2->3 1", "2->4 1", "3->4 1", "4->3 1", "3->5 1", "4->5 1"},
       {}, {"v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8"},
       {"1->2 1", "2->6 1", "4->6 1", "6->3 1", "2->7 1", "3->7 1", "7->4 1", "4->8 1", "3->8 1",
        "8->5 1"}},
  };
  for (const BypassCase& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Build(c.n, c.lines);
    const std::size_t before = st.Networks.size();
    ASSERT_TRUE(ReduceFlowGraph(st));
    const net1& r = *st.CurrentNetwork;
    EXPECT_EQ(Labels(r), c.kept);
    EXPECT_EQ(Lines(r), c.result);
    EXPECT_EQ(st.Networks.size(), before + 1);
    const std::string s = std::to_string(g.oznaka_tabele), num = std::to_string(r.oznaka_tabele),
                      d = std::to_string(r.dimen);
    // Only the final network takes a number, the one right after the source.
    EXPECT_EQ(num, std::to_string(g.oznaka_tabele + 1));
    EXPECT_EQ(r.vsebina, num + ". Reduction (flow) of N" + s + " (" + d + ")");
    EXPECT_EQ(LastCommand(), "N " + num + " FLOWRED " + s + "  (" + d + ")");
  }
}

// A flow graph needs one entry, one exit and every vertex on a path between them. In the third
// case vertex 2 has only a loop, so it is neither entry nor exit, yet no path from 1 to 3 meets
// it. In the last one the cycle gives each vertex an incoming line.
TEST_F(Reductions, NetworksThatAreNoFlowGraphsAreRefused) {
  const std::pair<const char*, V> cases[] = {
      {"two entries", {"1->3 1", "2->3 1"}},
      {"two exits", {"1->2 1", "1->3 1"}},
      {"vertex off every path", {"1->3 1", "2->2 1"}},
      {"no entry", {"1->2 1", "2->3 1", "3->1 1"}},
  };
  for (const auto& [name, lines] : cases) {
    SCOPED_TRACE(name);
    net1& g = Build(3, lines);
    const std::size_t before = st.Networks.size();
    // Saved to show that a refusal uses up no network number.
    const std::int32_t counter = st.NetworkCounter;
    EXPECT_FALSE(ReduceFlowGraph(st));
    EXPECT_EQ(st.Networks.size(), before);
    EXPECT_EQ(st.NetworkCounter, counter);
    EXPECT_EQ(st.CurrentNetwork, &g);
    EXPECT_EQ(Messages().back(), "Network does not represent data flow!");
  }
}

}  // namespace
}  // namespace vexal
