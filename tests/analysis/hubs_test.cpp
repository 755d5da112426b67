// Hubs and authorities, and the important vertices of 2-mode networks: the
// hand-worked star and complete networks, the centralization rule, the
// marking of the largest weights, and networks whose products are all 0.
#include "analysis/hubs.h"

#include <cmath>
#include <string>

#include "core/store.h"
#include "fixture.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {
namespace {

using Hubs = AnalysisTest;

// Slot 0 of p holds no vertex, so the copy starts at slot 1 and the result lines up with vertices
// 1 to dimen.
std::vector<std::int32_t> Classes(const clu1& c) { return {c.p.begin() + 1, c.p.begin() + 1 + c.dimen}; }

TEST_F(Hubs, UnitStarGivesWeightsAndCentralization) {
  net1& g = Net(5);
  for (int v = 2; v <= 5; ++v) Edge(g, 1, v);
  ASSERT_TRUE(ComputeHubsAuthorities(st, 5, 2));
  ASSERT_EQ(st.Vectors.size(), 2u);
  const vec& hubs = *st.Vectors[0];
  const vec& auth = *st.Vectors[1];
  EXPECT_EQ(st.CurrentVector, &auth);
  // With equal hub weights the centre collects 4 and each leaf 1, and the length of (4, 1, 1, 1,
  // 1) is sqrt(16 + 4) = sqrt(20). Going back, the centre collects 1 from each of four leaves and
  // a leaf collects 4 from the centre, so all hub weights are equal again.
  EXPECT_NEAR(auth.p[1], 4 / std::sqrt(20.0), 1e-12);
  for (int v = 2; v <= 5; ++v) EXPECT_NEAR(auth.p[v], 1 / std::sqrt(20.0), 1e-12);
  for (int v = 1; v <= 5; ++v) EXPECT_NEAR(hubs.p[v], 1 / std::sqrt(5.0), 1e-12);
  EXPECT_TRUE(ReportHas("         2 iterations."));
  // The authority weights differ from the largest by 4 * 3 / sqrt(20) = 2.68328 in all; dividing
  // by (4 - sqrt(4)) / sqrt(2) = 1.41421 gives 1.89737.
  EXPECT_TRUE(ReportHas("Network Eigenvector Centralization = 1.89736660"));
  EXPECT_NEAR(st.CommandResults[0], 1.8973666, 1e-7);
  // Authorities: the centre, then the first leaf (equal weights: the first);
  // every vertex is a hub: 2 for both, 3 for a hub only.
  EXPECT_EQ(Classes(*st.CurrentPartition), (std::vector<std::int32_t>{2, 2, 3, 3, 3}));
  EXPECT_EQ(hubs.vsebina, "1. Hub Weights of N1 (5)");
  EXPECT_EQ(auth.vsebina, "2. Authority Weights of N1 (5)");
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. Hubs and Authorities of N1 (5, hubs=5, auth=2)");
  bool logged = false;
  for (const std::string& l : LogLines()) logged = logged || l == "C 1 HUBSAUTH 1 [5,2] (5)";
  EXPECT_TRUE(logged);
}

TEST_F(Hubs, CentralizationOnlyForUnitEdgesAndThreeOrMoreVertices) {
  struct Case {
    const char* name;
    int n;
    bool arc;
    double value;
    bool computed;
  };
  const Case cases[] = {
      {"unit edges", 3, false, 1, true},
      {"an arc", 3, true, 1, false},
      {"a value of 2", 3, false, 2, false},
      // Mended: two vertices would divide by (1 - 1) / sqrt(2) = 0.
      {"two vertices", 2, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Net(c.n);
    for (int v = 2; v <= c.n; ++v) AddLine(g, 1, v, 1, 1, c.value, !c.arc, {}, 0);
    // The report grows over the cases, so only lines added after this point are searched;
    // otherwise the line from the first case would count for the later ones.
    const std::size_t from = st.report.Lines().size();
    ASSERT_TRUE(ComputeHubsAuthorities(st, 1, 1));
    // The result slot holds -999999999 when no centralization was computed.
    EXPECT_EQ(st.CommandResults[0] != -999999999, c.computed);
    bool reported = false;
    for (const std::string& l : Report(from)) reported = reported || l.rfind("Network Eigenvector", 0) == 0;
    EXPECT_EQ(reported, c.computed);
  }
  ExpectNoNanInf();
}

TEST_F(Hubs, MarkLargestWeightsCases) {
  struct Case {
    const char* name;
    std::vector<double> weights;  // vertices 1..
    std::int64_t k;
    std::vector<char> marks;
  };
  // A picked weight counts as 0 from then on, which explains two results. With {0, 0.4, 0, 0.2}
  // and k = 4, vertices 2 and 4 go first, then vertex 1 wins both remaining picks as the first 0,
  // so vertex 3 stays unmarked. With only negative weights, vertex 2 is picked at -0.1 and its new
  // 0 beats the others again.
  const Case cases[] = {
      {"the largest, first of equals", {0.2, 0.5, 0.5, 0.1}, 2, {0, 1, 1, 0}},
      {"ties keep vertex order", {0.3, 0.3, 0.3}, 1, {1, 0, 0}},
      {"more than the positive ones", {0, 0.4, 0, 0.2}, 4, {1, 1, 0, 1}},
      {"a picked vertex is 0 again", {0.4, 0.2}, 5, {1, 1}},
      {"only negative weights", {-0.5, -0.1, -0.3}, 2, {0, 1, 0}},
      {"none asked", {0.4, 0.2}, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> w{0};
    w.insert(w.end(), c.weights.begin(), c.weights.end());
    // Marks start at 1, so an expected 0 also shows that old marks are cleared.
    std::vector<char> marks(w.size(), 1);
    MarkLargestWeights(w, 1, static_cast<int>(c.weights.size()), marks, c.k);
    EXPECT_EQ(std::vector<char>(marks.begin() + 1, marks.end()), c.marks);
  }
}

TEST_F(Hubs, ImportantVerticesOfCompleteTwoModeNetwork) {
  net1& g = Net(5, 2);
  for (int r = 1; r <= 2; ++r)
    for (int c = 3; c <= 5; ++c) Edge(g, r, c);
  // Five are asked of a side with three vertices: all three get marked, while the title still
  // gives the number asked.
  ASSERT_TRUE(ComputeImportantVertices(st, 1, 5));
  const vec& w = *st.CurrentVector;
  // Each side is scaled to length 1 by itself, hence sqrt(2) for the two rows and sqrt(3) for the
  // three columns.
  for (int v = 1; v <= 5; ++v) EXPECT_NEAR(w.p[v], v <= 2 ? 1 / std::sqrt(2.0) : 1 / std::sqrt(3.0), 1e-12);
  EXPECT_TRUE(ReportHas("         1 iterations."));
  EXPECT_EQ(Classes(*st.CurrentPartition), (std::vector<std::int32_t>{1, 0, 2, 2, 2}));
  EXPECT_EQ(w.vsebina, "1. Weights of N1 (5)");
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. Important vertices of N1 (5, hubs=1, auth=5)");
  Net(4);
  // All three vertices lie in the first mode, which leaves the second empty; this is refused like
  // a 1-mode network.
  Net(3, 3);
  for (int k = 0; k < 2; ++k) {
    st.CurrentNetwork = st.Networks[static_cast<std::size_t>(k + 1)].get();
    p.messages.clear();
    EXPECT_FALSE(ComputeImportantVertices(st, 1, 1));
    EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{"Not a 2-Mode network!"});
  }
  // The one partition comes from the successful call above; the refused calls added none.
  EXPECT_EQ(st.Partitions.size(), 1u);
}

// Mended: a side whose products are all 0 (no lines, or lines of value 0)
// gets weights 0 and a report line instead of 0 / 0.
TEST_F(Hubs, ZeroProductsGiveZeroWeights) {
  Net(3);
  ASSERT_TRUE(ComputeHubsAuthorities(st, 1, 1));
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(st.Vectors[1]->p[v], 0);
  EXPECT_TRUE(ReportHas(" Some weights are 0: all their products were 0."));
  net1& g = Net(4, 2);
  // The line exists but adds nothing to a product, so both sides sum to 0 just as without lines.
  Edge(g, 1, 3, 0);
  ASSERT_TRUE(ComputeImportantVertices(st, 1, 1));
  for (int v = 1; v <= 4; ++v) EXPECT_EQ(st.CurrentVector->p[v], 0);
  ExpectNoNanInf();
}

}  // namespace
}  // namespace vexal
