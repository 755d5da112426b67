#include "clustering/renumeration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clustering_fixture.h"
#include "objects/partitions.h"

namespace vexal {
namespace {

class REnumerationTest : public ClusteringTest {
 protected:
  clu1& Positions(std::vector<std::int32_t> values) {
    clu1* p = NewPartition(st, static_cast<int>(values.size()), false);
    std::copy(values.begin(), values.end(), p->p.begin() + 1);
    p->vsebina = "1. start (" + std::to_string(values.size()) + ")";
    return *p;
  }
  std::vector<std::int32_t> Result() const {
    return std::vector<std::int32_t>(st.CurrentPermutation->p.begin() + 1, st.CurrentPermutation->p.end());
  }
  std::vector<std::string> ReportTail(std::size_t from) const {
    const auto& l = st.report.Lines();
    return std::vector<std::string>(l.begin() + static_cast<long>(from), l.end());
  }
};

TEST_F(REnumerationTest, PathGetsItsNaturalOrder) {
  net1& g = Net(3);
  Edge(g, 1, 2), Edge(g, 2, 3);
  Positions({1, 3, 2});
  const std::size_t from = st.report.Lines().size();
  ASSERT_TRUE(REnumerationPermutation(st, 50, false));
  // Averages 2, 2, 2.5: vertex 3 last; 1 and 2 keep their order.
  EXPECT_EQ(Result(), (std::vector<std::int32_t>{1, 2, 3}));
  const std::vector<std::string> report = ReportTail(from);
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(report.front(), "Start value " + std::string(19, ' ') + "5");
  EXPECT_EQ(report.back(), std::string(10, ' ') + "2 " + std::string(19, ' ') + "2");
  EXPECT_EQ(st.CurrentPermutation->vsebina, "2. R-Enum (unweighted) of N1 according to P1 [50] (3)");
  EXPECT_EQ(Commands().back(), "P 2 RENUM 1 1 [50] (3)");
}

TEST_F(REnumerationTest, NoStepsOrNoLinesKeepTheOrder) {
  for (const int steps : {0, 5}) {
    net1& g = Net(3);
    if (steps == 0) Edge(g, 1, 3);
    Positions({2, 3, 1});
    ASSERT_TRUE(REnumerationPermutation(st, steps, true));
    EXPECT_EQ(Result(), (std::vector<std::int32_t>{2, 3, 1}));
  }
}

// A step that raises the criterion is not kept: the result is never worse
// than the start.
TEST_F(REnumerationTest, ResultNeverWorseThanTheStart) {
  net1& g = Net(6);
  Edge(g, 1, 6), Edge(g, 2, 5), Edge(g, 3, 4), Edge(g, 1, 2), Edge(g, 5, 6), Edge(g, 3, 6);
  for (const bool weighted : {false, true}) {
    Positions({1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(REnumerationPermutation(st, 50, weighted));
    const std::vector<std::int32_t> r = Result();
    double before = 0, after = 0;
    ForEachLine(g, [&](linesp x) {
      const lines& l = g.L(x);
      before += (l.i() - l.j()) * (l.i() - l.j());
      after += double(r[l.i() - 1] - r[l.j() - 1]) * (r[l.i() - 1] - r[l.j() - 1]);
    });
    EXPECT_LE(after, before);
    st.CurrentNetwork = &g;
  }
}

TEST_F(REnumerationTest, RefusesWhatIsNoPermutation) {
  Net(3);
  Positions({1, 1, 2});
  EXPECT_FALSE(REnumerationPermutation(st, 5, false));
  EXPECT_EQ(p.messages.back().text, "P1 is not a permutation of 1..3: vertex 1 appears twice (positions 1 and 2)!");
  Positions({1, 2});
  EXPECT_FALSE(REnumerationPermutation(st, 5, false));
  EXPECT_EQ(p.messages.back().text, "Network and Permutation of equal size needed!");
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
}  // namespace vexal
