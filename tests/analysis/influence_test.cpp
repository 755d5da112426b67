// The influence partition and the influence domains.
#include "analysis/influence.h"
#include "objects/partitions.h"
#include "fixture.h"

namespace vexal {
namespace {

// Copies elements 1 to n, since vertices count from 1 and slot 0 is skipped; p must hold at least
// n + 1 elements.
template <class T>
std::vector<T> Values(const std::vector<T>& p, int n) { return {p.begin() + 1, p.begin() + 1 + n}; }

using Influence = AnalysisTest;

TEST_F(Influence, ClassesSpreadToTheNearestLargestFirst) {
  struct Case {
    int n;
    std::vector<std::tuple<int, int, bool>> lines;  // a, b, edge
    // Which way classes travel along arcs: with arcs 1-2-3 and a seed of 5 at vertex 2, Output
    // fills vertex 3 and Input fills vertex 1.
    int mode;
    std::vector<std::int32_t> classes, result;
  };
  const Case cases[] = {
      // Vertex 3 is two steps from both seeds and takes the larger class.
      {5, {{1, 2, true}, {2, 3, true}, {3, 4, true}, {4, 5, true}}, ModeAll, {2, 0, 0, 0, 1}, {2, 2, 2, 1, 1}},
      {3, {{1, 2, false}, {2, 3, false}}, ModeOutput, {0, 5, 0}, {0, 5, 5}},
      {3, {{1, 2, false}, {2, 3, false}}, ModeInput, {0, 5, 0}, {5, 5, 0}},
      // A negative class neither spreads nor lets a class through.
      {4, {{1, 2, true}, {2, 3, true}, {3, 4, true}}, ModeAll, {4, -1, 0, 0}, {4, -1, 0, 0}},
  };
  // State carries over from case to case, so the object numbers checked after the loop depend on
  // how many cases ran.
  for (const Case& c : cases) {
    net1& g = Net(c.n);
    for (auto [a, b, e] : c.lines) AddLine(g, a, b, 1, 1, 1, e, {}, 0);
    clu1* classes = NewPartition(st, c.n, true);
    for (int v = 1; v <= c.n; ++v) classes->p[v] = c.classes[static_cast<std::size_t>(v - 1)];
    st.LineDirectionMode = c.mode;
    ASSERT_TRUE(InfluencePartition(st));
    EXPECT_EQ(Values(st.CurrentPartition->p, c.n), c.result);
    // The result is a partition of its own, not the seed partition overwritten.
    EXPECT_NE(st.CurrentPartition, classes);
  }
  // Each of the four cases makes a seed partition and then a result, so the last seeds are C7 and
  // the last result is 8.
  EXPECT_EQ(st.CurrentPartition->vsebina, "8. All  Influence partition of N4 according to C7 (4)");
  EXPECT_EQ(LogLines().back(), "C 8 INFLUENCE 4 7 [2] (4)");
  // A partition of another size is refused.
  NewPartition(st, 3, true);
  EXPECT_FALSE(InfluencePartition(st));
}

TEST_F(Influence, Domains) {
  // Vertex 3 reaches nobody, so its average distance is 0/0 and must show this value.
  st.options.ZeroByZeroResult = -5;
  net1& g = Net(3);
  Arc(g, 1, 2);
  Arc(g, 2, 3);
  ASSERT_TRUE(ComputeInfluenceDomains(st, ModeOutput, 0, 2));
  ASSERT_EQ(st.Partitions.size(), 1u);
  ASSERT_EQ(st.Vectors.size(), 2u);
  // A vertex does not count itself: 1 reaches 2 and 3, 2 reaches only 3.
  EXPECT_EQ(Values(st.CurrentPartition->p, 3), (std::vector<std::int32_t>{2, 1, 0}));
  // Sizes divided by n - 1 = 2, so vertex 2 gets 1/2.
  EXPECT_EQ(Values(st.Vectors[0]->p, 3), (std::vector<double>{1, 0.5, 0}));
  // Vertex 1 averages distances 1 and 2 to 1.5.
  EXPECT_EQ(Values(st.Vectors[1]->p, 3), (std::vector<double>{1.5, 1, -5}));
  EXPECT_EQ(st.CurrentVector, st.Vectors[1].get());
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. Size of Output domain in N1 (3)");
  EXPECT_EQ(st.Vectors[0]->vsebina, "1. Normalized Size of Output domain in N1 (3)");
  EXPECT_EQ(st.Vectors[1]->vsebina, "2. Average distance from Output domain in N1 (3)");
  EXPECT_EQ(LogLines().back(), "C 1 INFLDOM 1 [0,1] (3)");

  // With the distance limited to 1, vertex 1 loses vertex 3; the limit 0 above meant no limit.
  ASSERT_TRUE(ComputeInfluenceDomains(st, ModeOutput, 1, 2));
  EXPECT_EQ(Values(st.CurrentPartition->p, 3), (std::vector<std::int32_t>{1, 1, 0}));
  EXPECT_TRUE(ReportHas("Output [1] influence domain"));
  EXPECT_EQ(st.CurrentPartition->vsebina, "2. Size of Output [1] domain in N1 (3)");
  EXPECT_EQ(LogLines().back(), "C 2 INFLDOM 1 [1,1] (3)");
  ASSERT_TRUE(ComputeInfluenceDomains(st, ModeAll, 0, 2));
  EXPECT_EQ(Values(st.CurrentPartition->p, 3), (std::vector<std::int32_t>{2, 2, 2}));
  ASSERT_TRUE(ComputeInfluenceDomains(st, ModeInput, 0, 2));
  EXPECT_EQ(Values(st.CurrentPartition->p, 3), (std::vector<std::int32_t>{0, 1, 2}));

  // Fewer than two vertices: nothing.
  Net(1);
  EXPECT_FALSE(ComputeInfluenceDomains(st, ModeAll, 0));
  // One partition from each of the four successful calls; the refused one adds none.
  EXPECT_EQ(st.Partitions.size(), 4u);
}

}  // namespace
}  // namespace vexal
