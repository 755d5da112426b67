// Seriation and clumping: the insertion order of clumping on a path, too few
// vertices, rows or columns, the count of passes and a stable order, the
// titles and log lines, networks that are not consistently 2-mode, and
// passes that never settle.
#include "analysis/seriation.h"

#include <algorithm>
#include <array>

#include "fixture.h"
#include "objects/partitions.h"

namespace vexal {
namespace {

using Ordering = AnalysisTest;

clu1& Permutation(State& st, const std::vector<std::int32_t>& p) {
  clu1& c = *NewPartition(st, static_cast<int>(p.size()), false);
  std::copy(p.begin(), p.end(), c.p.begin() + 1);
  return c;
}

std::vector<std::int32_t> Order(const State& st) {
  const clu1& p = *st.CurrentPermutation;
  return {p.p.begin() + 1, p.p.begin() + 1 + p.dimen};
}

TEST_F(Ordering, ClumpingInsertsWhereTheNeighboursAreMostSimilar) {
  struct Case {
    const char* name;
    int n, rows;
    std::vector<std::array<int, 2>> edges;
    std::vector<std::int32_t> start, result;
  };
  const Case cases[] = {
      // 3 shares neighbour 2 with 1 and goes first (the first of two equal
      // slots); 4 shares 3 with 2 and goes between 1 and 2.
      {"path", 4, 0, {{1, 2}, {2, 3}, {3, 4}}, {1, 2, 3, 4}, {3, 1, 4, 2}},
      {"one vertex", 1, 0, {}, {1}, {1}},
      {"two vertices", 2, 0, {{1, 2}}, {2, 1}, {2, 1}},
      // Rows 1..3 and columns 4..7: row 3 shares column 4 with row 1; column
      // 6 is like no other and goes first, 7 shares row 2 with it.
      {"2-mode", 7, 3, {{1, 4}, {1, 5}, {2, 6}, {2, 7}, {3, 4}}, {1, 2, 3, 4, 5, 6, 7},
       {3, 1, 2, 7, 6, 4, 5}},
      // One row keeps its place; the columns are clumped.
      {"one row", 4, 1, {{1, 2}, {1, 4}}, {1, 4, 3, 2}, {1, 2, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Net(c.n, c.rows);
    for (const auto& e : c.edges) Edge(g, e[0], e[1]);
    Permutation(st, c.start);
    ASSERT_TRUE(c.rows > 0 ? ClumpingTwoMode(st) : ClumpingOneMode(st));
    EXPECT_EQ(Order(st), c.result);
  }
}

TEST_F(Ordering, SeriationPassesTitlesAndLogLines) {
  net1& g = Net(6);
  for (const auto& e : std::vector<std::array<int, 2>>{{1, 4}, {4, 2}, {2, 6}, {6, 3}, {3, 5}})
    Arc(g, e[0], e[1]);
  Edge(g, 5, 1);
  const clu1& p0 = Permutation(st, {1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(SeriationOneMode(st, 1));
  EXPECT_TRUE(ReportHas("Number of repetitions: 1"));
  const clu1& p = *st.CurrentPermutation;
  EXPECT_EQ(p.vsebina, std::to_string(p.oznaka_tabele) + ". 1-Mode Seriation of N" +
                           std::to_string(g.oznaka_tabele) + " starting with P" +
                           std::to_string(p0.oznaka_tabele) + " (6)");
  EXPECT_EQ(LogLines().back(), "P " + std::to_string(p.oznaka_tabele) + " SERIAT1M " +
                                   std::to_string(g.oznaka_tabele) + " " +
                                   std::to_string(p0.oznaka_tabele) + " [1] (6)");
  // Without lines every score is 0: the order the sort leaves is stable
  // from the second pass on, and from it one pass finds it again.
  Net(6);
  Permutation(st, {4, 1, 6, 2, 5, 3});
  const std::size_t passes = st.report.Lines().size();
  ASSERT_TRUE(SeriationOneMode(st, 1000));
  const std::vector<std::string> first = Report(passes);
  ASSERT_FALSE(first.empty());
  EXPECT_LE(first.back(), "Number of repetitions: 2");
  const std::vector<std::int32_t> stable = Order(st);
  const std::size_t from = st.report.Lines().size();
  ASSERT_TRUE(SeriationOneMode(st, 1000));
  EXPECT_EQ(Order(st), stable);
  EXPECT_EQ(Report(from), (std::vector<std::string>{"Number of repetitions: 1"}));

  net1& t = Net(5, 2);
  Edge(t, 1, 3, 2);
  Edge(t, 1, 4);
  Edge(t, 2, 5, 3);
  const clu1& q0 = Permutation(st, {1, 2, 3, 4, 5});
  ASSERT_TRUE(SeriationTwoMode(st, 50));
  std::vector<std::int32_t> order = Order(st);
  EXPECT_TRUE(std::is_permutation(order.begin(), order.begin() + 2, std::vector<int>{1, 2}.begin()));
  EXPECT_TRUE(std::is_permutation(order.begin() + 2, order.end(), std::vector<int>{3, 4, 5}.begin()));
  EXPECT_EQ(LogLines().back(), "P " + std::to_string(st.CurrentPermutation->oznaka_tabele) +
                                   " SERIAT2M " + std::to_string(t.oznaka_tabele) + " " +
                                   std::to_string(q0.oznaka_tabele) + " [50] (5)");
}

// Seriations that never settle: the passes come back to an earlier order
// and repeat it. Any count of passes, however large, gives the order that
// as many single passes one after the other give, without taking as long.
TEST_F(Ordering, SeriationThatNeverSettlesGivesTheOrderOfTheFullCount) {
  struct Case {
    const char* name;
    int n, rows;
    std::vector<std::array<int, 3>> edges;  // ends and value
    std::vector<std::int32_t> start;
  };
  const Case cases[] = {
      {"1-mode", 6, 0, {{5, 3, 2}, {1, 6, 1}}, {3, 6, 4, 2, 5, 1}},
      {"2-mode", 6, 3, {{3, 6, 3}, {1, 4, 3}, {2, 5, 3}, {3, 6, 1}}, {1, 3, 2, 5, 4, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Net(c.n, c.rows);
    for (const auto& e : c.edges) Edge(g, e[0], e[1], e[2]);
    auto seriate = [&](const std::vector<std::int32_t>& from, int passes) {
      Permutation(st, from);
      const std::size_t at = st.report.Lines().size();
      EXPECT_TRUE(c.rows > 0 ? SeriationTwoMode(st, passes) : SeriationOneMode(st, passes));
      EXPECT_EQ(Report(at).back(), "Number of repetitions: " + std::to_string(passes));
      return Order(st);
    };
    // The orders after 0, 1, 2, ... single passes; from the 20th on they
    // repeat with a period above 1.
    std::vector<std::vector<std::int32_t>> chain{c.start};
    for (int k = 0; k < 60; ++k) chain.push_back(seriate(chain.back(), 1));
    int period = 2;
    while (period < 20 && chain[20] != chain[20 + period]) ++period;
    ASSERT_LT(period, 20);
    for (int k = 20; k + period <= 60; ++k) ASSERT_EQ(chain[k], chain[k + period]);
    ASSERT_NE(chain[20], chain[21]);
    for (const int passes : {3, 9, 47, 1000001, 2147483646, 2147483647}) {
      SCOPED_TRACE(passes);
      const std::size_t k = passes <= 60 ? static_cast<std::size_t>(passes)
                                         : static_cast<std::size_t>(20 + (passes - 20) % period);
      EXPECT_EQ(seriate(c.start, passes), chain[k]);
    }
  }
}

TEST_F(Ordering, RefusalsMakeNothing) {
  net1& g = Net(4, 2);
  Edge(g, 1, 2);  // two rows
  Permutation(st, {1, 2, 3, 4});
  net1& one = Net(4);
  Edge(one, 1, 3);
  const std::size_t permutations = st.Permutations.size();
  for (net1* net : {&g, &one}) {
    st.CurrentNetwork = net;
    EXPECT_FALSE(SeriationTwoMode(st, 10));
    EXPECT_FALSE(ClumpingTwoMode(st));
  }
  EXPECT_FALSE(SeriationOneMode(st, 0));  // would never stop by count
  Permutation(st, {1, 2, 3});
  EXPECT_FALSE(ClumpingOneMode(st));  // of another size
  EXPECT_EQ(st.Permutations.size(), permutations + 1);
}

}  // namespace
}  // namespace vexal
