// Islands by line values and by vertex values: the small cases that fix the
// rules (ties, limits, single peaks, isolated vertices), the lines kept in the
// network of islands, and on random networks the defining property: every
// island is connected and strictly above its boundary.
#include "analysis/islands.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "fixture.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {
namespace {

using Islands = AnalysisTest;

struct Line {
  int a, b;
  double v;
};

// Classes equal up to the numbering of the islands (0 stays 0).
void ExpectSameIslands(const std::vector<std::int32_t>& got, const std::vector<std::int32_t>& want) {
  ASSERT_EQ(got.size(), want.size());
  std::map<std::int32_t, std::int32_t> gw, wg;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i] == 0, want[i] == 0) << "vertex " << i + 1;
    EXPECT_EQ(gw.emplace(got[i], want[i]).first->second, want[i]) << "vertex " << i + 1;
    EXPECT_EQ(wg.emplace(want[i], got[i]).first->second, got[i]) << "vertex " << i + 1;
  }
}

std::vector<std::int32_t> Classes(const State& st) {
  const clu1& c = *st.CurrentPartition;
  return {c.p.begin() + 1, c.p.begin() + 1 + c.dimen};
}

TEST_F(Islands, LineWeightCases) {
  struct Case {
    const char* name;
    int n;
    std::vector<Line> lines;
    int minimum, maximum;
    bool simple;
    std::vector<std::int32_t> classes;  // up to numbering
    std::vector<double> heights;
  };
  const std::vector<Line> path{{1, 2, 5}, {2, 3, 1}, {3, 4, 5}};
  const Case cases[] = {
      {"path, the whole", 4, path, 2, 4, false, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {"path, too large whole", 4, path, 2, 3, false, {1, 1, 2, 2}, {5, 5, 5, 5}},
      {"path, two peaks not simple", 4, path, 2, 4, true, {1, 1, 2, 2}, {5, 5, 5, 5}},
      {"path, parts too small", 4, path, 3, 3, false, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"equal lines are one level", 3, {{1, 2, 3}, {2, 3, 3}}, 2, 3, false, {1, 1, 1}, {3, 3, 3}},
      {"equal lines, pair not strict", 3, {{1, 2, 3}, {2, 3, 3}}, 2, 2, false, {0, 0, 0}, {0, 0, 0}},
      {"equal lines, one flat peak", 3, {{1, 2, 3}, {2, 3, 3}}, 1, 3, true, {1, 1, 1}, {3, 3, 3}},
      {"vertex without lines", 3, {{1, 2, 2}}, 1, 3, false, {1, 1, 0}, {2, 2, 0}},
      {"loop only", 2, {{1, 1, 4}, {1, 2, 1}}, 1, 2, false, {1, 1}, {1, 1}},
      // A peak of 9 on a plateau of 4 joined at 2: the plateau with its
      // peak has one peak; the two plateaus together have two.
      {"peak on a plateau", 5, {{1, 2, 9}, {2, 3, 4}, {3, 4, 2}, {4, 5, 7}}, 1, 5, true,
       {1, 1, 1, 2, 2}, {4, 4, 4, 7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Net(c.n);
    for (const Line& l : c.lines) Edge(g, l.a, l.b, l.v);
    const int k = LineWeightIslands(st, c.minimum, c.maximum, c.simple, kIslandsNoNetwork);
    ExpectSameIslands(Classes(st), c.classes);
    EXPECT_EQ(k, *std::max_element(c.classes.begin(), c.classes.end()));
    EXPECT_EQ(st.CommandResults[0], k);
    const vec& h = *st.CurrentVector;
    EXPECT_EQ(std::vector<double>(h.p.begin() + 1, h.p.begin() + 1 + c.n), c.heights);
  }
}

TEST_F(Islands, VertexWeightCases) {
  struct Case {
    const char* name;
    std::vector<double> values;
    std::vector<std::pair<int, int>> edges;
    int minimum, maximum;
    bool simple;
    std::vector<std::int32_t> classes;
  };
  const Case cases[] = {
      {"two peaks of one", {3, 1, 3}, {{1, 2}, {2, 3}}, 1, 1, false, {1, 0, 2}},
      {"the whole path", {3, 1, 3}, {{1, 2}, {2, 3}}, 1, 3, false, {1, 1, 1}},
      {"two peaks are not simple", {3, 1, 3}, {{1, 2}, {2, 3}}, 1, 3, true, {1, 0, 2}},
      {"one peak is simple", {3, 2, 1}, {{1, 2}, {2, 3}}, 2, 3, true, {1, 1, 1}},
      {"isolated vertex", {5, 1}, {}, 1, 2, false, {1, 2}},
      {"isolated vertex below the minimum", {5, 1}, {}, 2, 2, false, {0, 0}},
      // Equal neighbours join at the same level: neither alone is strict.
      {"equal neighbours", {2, 2, 1}, {{1, 2}, {2, 3}}, 1, 2, false, {1, 1, 0}},
      {"missing value is very high", {999999998, 1, 0}, {{1, 2}, {2, 3}}, 1, 1, false, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.values.size());
    net1& g = Net(n);
    for (auto [a, b] : c.edges) Edge(g, a, b);
    vec* v = NewVector(st, n);
    std::copy(c.values.begin(), c.values.end(), v->p.begin() + 1);
    const int k = VertexWeightIslands(st, c.minimum, c.maximum, c.simple);
    ExpectSameIslands(Classes(st), c.classes);
    EXPECT_EQ(k, *std::max_element(c.classes.begin(), c.classes.end()));
  }
}

// The network of islands keeps the lines inside islands at or above their
// heights, in a copy (mode 1) or in place (mode 0); titles and log lines.
TEST_F(Islands, NetworkOfIslandsTitlesAndLogLines) {
  for (const int mode : {kIslandsNewNetwork, kIslandsInPlace}) {
    SCOPED_TRACE(mode);
    net1& g = Net(5);
    for (const Line& l : std::vector<Line>{{1, 2, 5}, {2, 3, 1}, {3, 4, 5}, {4, 1, 6}, {4, 5, 7}})
      Edge(g, l.a, l.b, l.v);
    const std::int32_t n0 = g.oznaka_tabele;
    ASSERT_EQ(LineWeightIslands(st, 2, 4, true, mode), 1);
    net1& r = *st.CurrentNetwork;
    EXPECT_EQ(&r == &g, mode == kIslandsInPlace);
    // All five are too many; 2 and 3 join at 5, the level of the next join,
    // so neither four is strict; {1, 4, 5} at 6 is the island, with its lines
    // 4-5 and 4-1.
    EXPECT_EQ(r.LineCount(), 2u);
    if (mode == kIslandsNewNetwork) { EXPECT_EQ(g.LineCount(), 5u); }
    const std::string net0 = std::to_string(n0);
    const std::string tail = " [Line Weights /Simple] in N" + net0 + " [2,4] (5, Islands=1)";
    EXPECT_EQ(st.CurrentPartition->vsebina,
              std::to_string(st.CurrentPartition->oznaka_tabele) + ". Islands" + tail);
    EXPECT_EQ(st.CurrentVector->vsebina,
              std::to_string(st.CurrentVector->oznaka_tabele) + ". Height of Islands" + tail);
    EXPECT_EQ(r.vsebina, std::to_string(r.oznaka_tabele) + ". Islands" + tail);
    EXPECT_EQ(LogLines().back(), "C " + std::to_string(st.CurrentPartition->oznaka_tabele) +
                                     " ISLANDSLW1 " + net0 + " [2,4," + std::to_string(mode) +
                                     "] (5)");
    EXPECT_TRUE(ReportHas("Computing islands [Line Weights]"));
  }
  // Equal values: each component of the network of islands is one island.
  vec* v = NewVector(st, 5);
  ASSERT_EQ(VertexWeightIslands(st, 1, 5, false), 3);
  EXPECT_EQ(st.CurrentPartition->vsebina,
            std::to_string(st.CurrentPartition->oznaka_tabele) + ". Islands [Vertex Weights] in N" +
                std::to_string(st.CurrentNetwork->oznaka_tabele) + " according to V" +
                std::to_string(v->oznaka_tabele) + " [1,5] (5, Islands=3)");
  EXPECT_EQ(LogLines().back(), "C " + std::to_string(st.CurrentPartition->oznaka_tabele) +
                                   " ISLANDSVW2 " + std::to_string(st.CurrentNetwork->oznaka_tabele) +
                                   " " + std::to_string(v->oznaka_tabele) + " [1,5] (5)");
}

TEST_F(Islands, RefusalsMakeNothing) {
  net1& g = Net(3);
  const std::size_t partitions = st.Partitions.size();
  EXPECT_EQ(LineWeightIslands(st, 1, 3, false, kIslandsNoNetwork), -1);  // no lines
  Edge(g, 1, 2);
  EXPECT_EQ(LineWeightIslands(st, 2, 1, false, kIslandsNoNetwork), -1);  // limits crossed
  EXPECT_EQ(LineWeightIslands(st, 1, 4, false, kIslandsNoNetwork), -1);  // above n
  NewVector(st, 4);
  EXPECT_EQ(VertexWeightIslands(st, 1, 3, false), -1);  // vector of another size
  EXPECT_EQ(st.Partitions.size(), partitions);
  EXPECT_EQ(g.LineCount(), 1u);
}

// Random networks with few distinct values (many ties): every island is
// connected by its lines at or above its height (line weights) or by its own
// vertices (vertex weights), within the limits, and strictly higher than
// everything at its boundary; the simple ones besides have one peak.
TEST_F(Islands, RandomIslandsAreConnectedAndStrictlyAboveTheirBoundary) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const int n = 2 + static_cast<int>(rng() % 30);
    const int m = static_cast<int>(rng() % (2 * n));
    const bool simple = round % 2 == 1;
    std::vector<Line> lines;
    net1& g = Net(n);
    for (int e = 0; e < m; ++e) {
      const Line l{1 + static_cast<int>(rng() % n), 1 + static_cast<int>(rng() % n),
                   static_cast<double>(rng() % 5)};
      lines.push_back(l);
      Edge(g, l.a, l.b, l.v);
    }
    if (m == 0) Edge(g, 1, 2, 1), lines.push_back({1, 2, 1});
    std::vector<double> weight(n + 1);
    for (int v = 1; v <= n; ++v) weight[v] = rng() % 6;
    const int minimum = 1 + static_cast<int>(rng() % 3);
    const int maximum = minimum + static_cast<int>(rng() % n);

    for (const bool byLines : {true, false}) {
      SCOPED_TRACE(byLines ? "line weights" : "vertex weights");
      int k = 0;
      if (byLines) {
        k = LineWeightIslands(st, minimum, std::min(maximum, n), simple, kIslandsNoNetwork);
      } else {
        vec* v = NewVector(st, n);
        std::copy(weight.begin() + 1, weight.end(), v->p.begin() + 1);
        k = VertexWeightIslands(st, minimum, std::min(maximum, n), simple);
      }
      const std::vector<std::int32_t> c = Classes(st);
      const std::vector<double> h =
          byLines ? std::vector<double>(st.CurrentVector->p.begin(), st.CurrentVector->p.end())
                  : std::vector<double>();
      for (int island = 1; island <= k; ++island) {
        std::vector<int> members;
        for (int v = 1; v <= n; ++v)
          if (c[v - 1] == island) members.push_back(v);
        ASSERT_FALSE(members.empty()) << "island " << island;
        EXPECT_GE(static_cast<int>(members.size()), minimum);
        EXPECT_LE(static_cast<int>(members.size()), std::min(maximum, n));
        const double height = byLines ? h[members[0]] : 0;
        double inside = 1e300, boundary = -1e300;
        for (int v : members) inside = std::min(inside, weight[v]);
        // Connected: grow from the first member along the lines that count.
        std::set<int> reached{members[0]};
        for (bool grew = true; grew;) {
          grew = false;
          for (const Line& l : lines) {
            const bool ia = c[l.a - 1] == island, ib = c[l.b - 1] == island;
            if (ia != ib) {
              boundary = std::max(boundary, byLines ? l.v : weight[ia ? l.b : l.a]);
              continue;
            }
            if (!ia || (byLines && l.v < height)) continue;
            if (reached.count(l.a) != reached.count(l.b)) {
              reached.insert(l.a);
              reached.insert(l.b);
              grew = true;
            }
          }
        }
        EXPECT_EQ(reached.size(), members.size()) << "island " << island << " not connected";
        EXPECT_LT(boundary, byLines ? height : inside) << "island " << island;
      }
    }
  }
}

}  // namespace
}  // namespace vexal
