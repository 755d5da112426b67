// Clustering coefficients and structural holes on the small networks whose
// values can be worked out by hand, the refusal of multiple lines, and the
// constraint faults mended here: zero-valued ties and ties of several
// relations between one pair.
#include "analysis/cohesion.h"

#include <string>

#include "core/store.h"
#include "fixture.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {
namespace {

using Cohesion = AnalysisTest;

// Marks a coefficient that does not exist, as for a vertex with fewer than two neighbours. It
// differs from 0, which means that the neighbours exist but have no lines among them.
constexpr double M = 999999998;

struct Line {
  int a, b;
  double v;
  // True joins a and b by an undirected edge, false adds an arc from a to b.
  bool edge;
  int relation = 1;
};

// Adds the lines one by one without merging equal pairs, so a case can hold multiple lines, loops
// and several relations. It returns the network it was given.
net1& Build(net1& g, const std::vector<Line>& lines) {
  for (const Line& l : lines) AddLine(g, l.a, l.b, 1, l.relation, l.v, l.edge, {}, 0);
  return g;
}

// Vertices are numbered from 1, so slot 0 is skipped and the result for vertex v stands at index v
// - 1.
std::vector<std::int32_t> Values(const clu1& c) { return {c.p.begin() + 1, c.p.begin() + 1 + c.dimen}; }

TEST_F(Cohesion, ClusteringCoefficientCases) {
  struct Case {
    const char* name;
    int n;
    std::vector<Line> lines;
    // False runs CC1 on the direct neighbours, true CC2, which also takes in the vertices at
    // distance 2.
    bool second;
    // Lines among the vertices around each vertex, where an edge counts 2 and an arc 1. For CC2 on
    // the triangle with a tail, vertex 1 has 2 and 3 as neighbours and 4 at distance 2; the edges
    // 2-3 and 3-4 give 4.
    std::vector<std::int32_t> counts;
    // CC1 divides the count by d(d - 1) for d neighbours: 1 / 2 = 0.5 in the directed triangle.
    // CC2 divides the lines among the neighbours by the lines in the wider neighbourhood: 2 / 4 =
    // 0.5 for vertex 1 of the tailed triangle. The scaled value multiplies by d over the largest
    // degree, here 0.5 * 2 / 3 = 1/3.
    std::vector<double> cc, scaled;
    double wattsStrogatz, transitivity;  // CC1 only
  };
  // The order matters: the checks after the loop expect the triangle to be network 1 and the CC2
  // path to be network 6.
  const Case cases[] = {
      {"triangle", 3, {{1, 2, 1, true}, {2, 3, 1, true}, {1, 3, 1, true}}, false, {2, 2, 2}, {1, 1, 1},
       {1, 1, 1}, 1, 1},
      {"star", 4, {{1, 2, 1, true}, {1, 3, 1, true}, {1, 4, 1, true}}, false, {0, 0, 0, 0}, {0, M, M, M},
       {0, M, M, M}, 0, 0},
      {"directed triangle", 3, {{1, 2, 1, false}, {2, 3, 1, false}, {1, 3, 1, false}}, false, {1, 1, 1},
       {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, 0.5, 0.5},
      {"opposite arcs are no multiple line", 3,
       {{1, 2, 1, false}, {2, 1, 1, false}, {2, 3, 1, true}, {1, 3, 1, true}}, false, {2, 2, 2},
       {1, 1, 1}, {1, 1, 1}, 1, 1},
      {"a loop changes nothing", 3, {{1, 2, 1, true}, {2, 3, 1, true}, {1, 3, 1, true}, {1, 1, 1, true}},
       false, {2, 2, 2}, {1, 1, 1}, {1, 1, 1}, 1, 1},
      {"CC2 on a path", 4, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 4, 1, true}}, true, {2, 2, 2, 2},
       {M, 0, 0, M}, {M, 0, 0, M}, 0, 0},
      {"CC2 on a triangle with a tail", 4, {{1, 2, 1, true}, {2, 3, 1, true}, {1, 3, 1, true}, {3, 4, 1, true}},
       true, {4, 4, 2, 6}, {0.5, 0.5, 1, M}, {1.0 / 3, 1.0 / 3, 1, M}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(Net(c.n), c.lines);
    ASSERT_TRUE(ComputeClusteringCoefficients(st, c.second));
    EXPECT_EQ(Values(*st.CurrentPartition), c.counts);
    const vec& scaled = *st.Vectors.back();
    // Each run appends the plain coefficients and then the scaled ones, so counting from the end
    // finds this case's pair whatever earlier cases left behind.
    const vec& cc = *st.Vectors[st.Vectors.size() - 2];
    for (int v = 1; v <= c.n; ++v) {
      // For M this tolerance amounts to equality, since doubles of that size lie about 1.2e-7
      // apart.
      EXPECT_NEAR(cc.p[v], c.cc[v - 1], 1e-12) << v;
      EXPECT_NEAR(scaled.p[v], c.scaled[v - 1], 1e-12) << v;
    }
    // Both results are compared after CC2 runs as well, where the table expects 0.
    EXPECT_DOUBLE_EQ(st.CommandResults[0], c.wattsStrogatz);
    EXPECT_DOUBLE_EQ(st.CommandResults[1], c.transitivity);
  }
  // The triangle's CC1 run: descriptions, the summary lines and the log row.
  EXPECT_EQ(st.Vectors[0]->vsebina, "1. Clustering Coefficients CC1 in N1 (3)");
  EXPECT_EQ(st.Vectors[1]->vsebina, "2. Clustering Coefficients CC1' in N1 (3)");
  EXPECT_EQ(st.Partitions[0]->vsebina, "1. Number of lines among vertices in 1-neighbourhood of N1 (3)");
  EXPECT_TRUE(ReportHas(" Watts-Strogatz Clustering Coefficient: 1.00000000"));
  EXPECT_TRUE(ReportHas(" Network Clustering Coefficient (Transitivity): 1.00000000"));
  int rows = 0;
  // One row is expected from the CC1 run on network 1 and one from the CC2 run on network 6. The
  // second is matched by a part of its text, so what precedes it stays open.
  for (const std::string& l : LogLines()) {
    if (l == "V 2 CLUSTCOEFF 1 (3)" || l.find(" CLUSTC2 6 (4)") != std::string::npos) ++rows;
  }
  EXPECT_EQ(rows, 2);
}

TEST_F(Cohesion, MultipleLinesRefuseClusteringAndMakeNothing) {
  // An edge given twice, an arc beside an edge, and two arcs in the same direction with different
  // values: neither kind nor value makes such a pair acceptable. Opposite arcs are accepted in the
  // cases above.
  const std::vector<Line> cases[] = {
      {{1, 2, 1, true}, {1, 2, 1, true}, {2, 3, 1, true}},
      {{1, 2, 1, false}, {1, 2, 1, true}, {2, 3, 1, true}},
      {{2, 1, 1, false}, {2, 1, 2, false}},
  };
  for (const auto& lines : cases) {
    Build(Net(3), lines);
    for (bool second : {false, true}) {
      // The whole message list is compared below, so the text of the previous call has to go
      // first.
      p.messages.clear();
      EXPECT_FALSE(ComputeClusteringCoefficients(st, second));
      EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{
                                      "Clustering Coefficients cannot be computed since the network contains "
                                      "multiple lines!"});
    }
  }
  // Holds after all six refused calls: the check for multiple lines must come before any result
  // object is added to the state.
  EXPECT_TRUE(st.Partitions.empty());
  EXPECT_TRUE(st.Vectors.empty());
  EXPECT_FALSE(p.busy);
}

TEST_F(Cohesion, StructuralHoleCases) {
  struct Case {
    const char* name;
    int n;
    std::vector<Line> lines;
    std::vector<double> aggregate;
  };
  // With p(i,j) the share of tie i-j in the total tie value of i, the dyadic constraint is (p(i,j)
  // + sum over q of p(i,q) * p(q,j)) squared, and the aggregate sums it over the neighbours j. In
  // the triangle that is (0.5 + 0.5 * 0.5)^2 = 0.5625 for each of two neighbours, 1.125 together.
  // A vertex whose ties total 0 gets 1.
  const Case cases[] = {
      {"star", 4, {{1, 2, 1, true}, {1, 3, 1, true}, {1, 4, 1, true}}, {1.0 / 3, 1, 1, 1}},
      {"triangle", 3, {{1, 2, 1, true}, {2, 3, 1, true}, {1, 3, 1, true}}, {1.125, 1.125, 1.125}},
      {"single arc", 2, {{1, 2, 2, false}}, {1, 1}},
      {"isolated vertex", 3, {{1, 2, 1, true}}, {1, 1, 1}},
      {"only a loop", 2, {{1, 1, 3, true}}, {1, 1}},
      // Mended: a plain sweep would divide by a total of 0 here.
      {"ties of value 0", 3, {{1, 2, 0, true}, {1, 3, 0, false}}, {1, 1, 1}},
      // Mended: two relations between 1 and 2 make one tie, as one line of
      // their summed value does (a star again).
      {"two relations, one tie", 4,
       {{1, 2, 0.5, true, 1}, {1, 2, 0.5, true, 2}, {1, 3, 1, true}, {1, 4, 1, true}},
       {1.0 / 3, 1, 1, 1}},
      {"opposite arcs add up", 3, {{1, 2, 1, false}, {2, 1, 1, false}, {1, 3, 2, true}}, {0.5, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(Net(c.n), c.lines);
    ASSERT_TRUE(StructuralHoles(st));
    const vec& a = *st.CurrentVector;
    for (int v = 1; v <= c.n; ++v) EXPECT_NEAR(a.p[v], c.aggregate[v - 1], 1e-12) << v;
  }
  ExpectNoNanInf();
}

TEST_F(Cohesion, StructuralHolesMakeTwoNetworksAndAVector) {
  Build(Net(4), {{1, 2, 1, true}, {1, 3, 1, true}, {1, 4, 1, true}});
  ASSERT_TRUE(StructuralHoles(st));
  // The original network stays first, followed by the strengths and the dyadic constraints.
  ASSERT_EQ(st.Networks.size(), 3u);
  const net1& strength = *st.Networks[1];
  const net1& dyadic = *st.Networks[2];
  EXPECT_EQ(strength.vsebina, "2. Proportional strength network of N1 (4)");
  EXPECT_EQ(dyadic.vsebina, "3. Dyadic constraint in N1 (4)");
  EXPECT_EQ(st.CurrentNetwork, &dyadic);
  EXPECT_EQ(st.CurrentVector->vsebina, "1. Aggregate constraint in N1 (4)");
  // Strength depends on the direction: the centre spreads its ties over three leaves and gives
  // each 1/3, while a leaf has only the centre and gives it 1.
  const linesp toLeaf = FindLine(strength, 1, 2, true, false), fromLeaf = FindLine(strength, 2, 1, true, false);
  ASSERT_NE(toLeaf, NilLine);
  ASSERT_NE(fromLeaf, NilLine);
  EXPECT_NEAR(strength.L(toLeaf).val, 1.0 / 3, 1e-12);
  EXPECT_NEAR(strength.L(fromLeaf).val, 1.0, 1e-12);
  // The leaves share no ties, so no indirect path adds anything and the constraint is (1/3)^2 =
  // 1/9.
  const linesp c = FindLine(dyadic, 1, 3, true, false);
  ASSERT_NE(c, NilLine);
  EXPECT_NEAR(dyadic.L(c).val, 1.0 / 9, 1e-12);
  // Each of the three ties becomes two lines, one per direction.
  EXPECT_EQ(strength.LineCount(), 6u);
  const std::vector<std::string> log = LogLines();
  // Stepping back four entries from the end is only defined when the log has that many. The two
  // preparation messages are expected even though the star has neither multiple lines nor loops.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
            (std::vector<std::string>{"Msg Removing multiple lines", "Msg Removing loops", "Msg Structural Holes",
                                      "V 1 STRHOLES 1 (4)"}));
}

// Merging the multiple lines and dropping the loops report as the blocks of
// their own commands, before the block of the measures.
TEST_F(Cohesion, StructuralHolesReportTheirPreparation) {
  Build(Net(3), {{1, 2, 1, true}, {1, 2, 1, false}, {2, 2, 1, true}, {2, 3, 1, true}});
  ASSERT_TRUE(StructuralHoles(st));
  const std::string dashes(78, '-');
  std::vector<std::string> expected;
  for (const char* title : {"Removing multiple lines", "Removing loops", "Structural Holes"})
    for (const std::string& l : {std::string(), dashes, std::string(title), dashes,
                                 std::string(" Working..."), std::string(" 100.00% finished."), std::string(" Time spent:  0:00:00")})
      expected.push_back(l);
  // The entire report is compared, so an extra, missing or reordered line fails, as does a time
  // other than zero.
  EXPECT_EQ(Report(), expected);
  // The merged lines and the loop leave no trace in the new networks.
  EXPECT_EQ(st.Networks[1]->LineCount(), 4u);
  // The given network keeps its multiple line and its loop, so the merging and dropping must work
  // on a copy.
  EXPECT_EQ(st.Networks[0]->LineCount(), 4u);
}

}  // namespace
}  // namespace vexal
