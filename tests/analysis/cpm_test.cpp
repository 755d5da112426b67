// The critical path method: times, delays and the critical path network of
// small plans with and without their values, the objects it makes and their
// titles, cycles refused, the length-0 plan whose unconnected states are
// not critical, and a large plan with few critical activities.
#include "analysis/cpm.h"

#include <algorithm>
#include <array>

#include "fixture.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {
namespace {

using CriticalPath = AnalysisTest;

std::vector<double> Values(const net1& g) {
  std::vector<double> out;
  ForEachLine(g, [&](linesp x) { out.push_back(g.L(x).val); });
  return out;
}

std::vector<double> Tail(const std::vector<double>& a) { return {a.begin() + 1, a.end()}; }
std::vector<std::int32_t> Tail(const std::vector<std::int32_t>& a) { return {a.begin() + 1, a.end()}; }

TEST_F(CriticalPath, WithValues) {
  net1& g = Net(4);
  Arc(g, 1, 2, 3);
  Arc(g, 1, 3, 1);
  Arc(g, 2, 4, 2);
  Arc(g, 3, 4, 1);
  const std::size_t networks = st.Networks.size();
  ASSERT_TRUE(ComputeCriticalPath(st, true, false));
  ASSERT_EQ(st.Networks.size(), networks + 3);
  const net1& total = *st.Networks[networks];
  const net1& free = *st.Networks[networks + 1];
  const net1& cp = *st.CurrentNetwork;
  EXPECT_EQ(&cp, st.Networks[networks + 2].get());
  EXPECT_EQ(Values(total), (std::vector<double>{0, 3, 0, 3}));
  EXPECT_EQ(Values(free), (std::vector<double>{0, 0, 0, 3}));
  EXPECT_EQ(Values(g), (std::vector<double>{3, 1, 2, 1})) << "the plan itself is not changed";
  // The states 1, 2, 4 as 1, 2, 3 with the arcs 1->2 (3) and 2->3 (2).
  ASSERT_EQ(cp.dimen, 3);
  std::vector<std::string> arcs;
  ForEachLine(cp, [&](linesp x) {
    int t, h;
    LineTailHead(cp.L(x), t, h);
    arcs.push_back(std::to_string(t) + ">" + std::to_string(h) + "=" +
                   std::to_string(static_cast<int>(cp.L(x).val)));
  });
  EXPECT_EQ(arcs, (std::vector<std::string>{"1>2=3", "2>3=2"}));
  EXPECT_EQ(cp.vd[3].id, g.vd[4].id);
  EXPECT_EQ(st.CommandResults[0], 5);

  ASSERT_GE(st.Vectors.size(), 2u);
  const vec& early = *st.Vectors[st.Vectors.size() - 2];
  const vec& late = *st.Vectors.back();
  EXPECT_EQ(Tail(early.p), (std::vector<double>{0, 3, 1, 5}));
  EXPECT_EQ(Tail(late.p), (std::vector<double>{0, 3, 4, 5}));
  EXPECT_EQ(Tail(st.CurrentPartition->p), (std::vector<std::int32_t>{1, 1, 0, 1}));

  const std::string o = std::to_string(g.oznaka_tabele);
  EXPECT_EQ(total.vsebina, std::to_string(total.oznaka_tabele) +
                               ". Total delay times of activities in N" + o + " (4)");
  EXPECT_EQ(free.vsebina, std::to_string(free.oznaka_tabele) +
                              ". Free delay times of activities in N" + o + " (4)");
  EXPECT_EQ(cp.vsebina, std::to_string(cp.oznaka_tabele) + ". Critical Path (lengths) in N" + o + " (3)");
  EXPECT_EQ(early.vsebina, std::to_string(early.oznaka_tabele) +
                               ". The earliest possible times (lengths) of coming into states in N" +
                               o + " (4)");
  EXPECT_EQ(late.vsebina, std::to_string(late.oznaka_tabele) +
                              ". The latest feasible times (lengths) of coming into states in N" + o +
                              " (4)");
  EXPECT_EQ(st.CurrentPartition->vsebina, std::to_string(st.CurrentPartition->oznaka_tabele) +
                                              ". Vertices on Critical Path in N" + o + " (4)");
  EXPECT_EQ(LogLines().back(), "N " + std::to_string(cp.oznaka_tabele) + " CPM " + o + " L D (3)");
}

TEST_F(CriticalPath, ForgottenValuesAndCriticalOnly) {
  struct Case {
    const char* name;
    std::vector<std::array<double, 3>> arcs;
    int n;
    bool criticalOnly;
    int criticalStates;
    std::vector<std::int32_t> early, late;  // partitions of the full computation
  };
  const Case cases[] = {
      {"all durations 1", {{1, 2, 3}, {1, 3, 1}, {2, 4, 2}, {3, 4, 1}}, 4, false, 4, {0, 1, 1, 2}, {0, 1, 1, 2}},
      {"critical only", {{1, 2, 3}, {1, 3, 1}, {2, 4, 2}, {3, 4, 1}}, 4, true, 4, {}, {}},
      // A line of value 0 (or below) takes no time.
      {"value 0 takes no time", {{1, 2, 0}, {2, 3, -2}, {1, 3, 5}}, 3, false, 2, {0, 0, 1}, {0, 1, 1}},
      // The length is 0: the state without lines is not critical, and the
      // network holds only the ends of critical lines.
      {"length 0", {{1, 2, 0}}, 3, false, 2, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Net(c.n);
    for (const auto& a : c.arcs) Arc(g, static_cast<int>(a[0]), static_cast<int>(a[1]), a[2]);
    const std::size_t networks = st.Networks.size(), partitions = st.Partitions.size(),
                      vectors = st.Vectors.size();
    st.CommandResults[0] = 42;
    ASSERT_TRUE(ComputeCriticalPath(st, false, c.criticalOnly));
    EXPECT_EQ(st.CurrentNetwork->dimen, c.criticalStates);
    EXPECT_EQ(st.Networks.size(), networks + (c.criticalOnly ? 1 : 3));
    EXPECT_EQ(st.Vectors.size(), vectors);
    EXPECT_NE(st.CurrentNetwork->vsebina.find(". Critical Path (1) in N"), std::string::npos);
    EXPECT_NE(LogLines().back().find(c.criticalOnly ? " 1 S (" : " 1 D ("), std::string::npos);
    if (c.criticalOnly) {
      EXPECT_EQ(st.Partitions.size(), partitions + 1);
      EXPECT_EQ(st.CommandResults[0], 42);
      continue;
    }
    ASSERT_EQ(st.Partitions.size(), partitions + 3);
    EXPECT_EQ(Tail(st.Partitions[partitions + 1]->p), c.early);
    EXPECT_EQ(Tail(st.Partitions[partitions + 2]->p), c.late);
    EXPECT_EQ(st.CommandResults[0], *std::max_element(c.late.begin(), c.late.end()));
  }
}

// A long chain of activities of 10 beside many short ones that never touch
// it: the critical activities are few beside the plan, and the critical path
// network holds them in the order they were entered, not along the chain.
TEST_F(CriticalPath, FewCriticalActivitiesOfALargePlanInLineOrder) {
  constexpr int kChain = 20, kBulk = 400;
  net1& g = Net(kChain + kBulk);
  std::vector<int> entered;  // the tails of the chain's arcs as entered
  for (int k = 0; k < kChain - 1; ++k) entered.push_back(1 + (k * 7) % (kChain - 1));
  std::uint32_t seed = 5;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % kBulk;
  };
  for (int k = 0; k < 1200; ++k) {
    if (k % 60 == 0 && k / 60 < kChain - 1) Arc(g, entered[k / 60], entered[k / 60] + 1, 10);
    int a = static_cast<int>(next()), b = static_cast<int>(next());
    if (a == b) continue;
    if (a > b) std::swap(a, b);
    Arc(g, kChain + 1 + a, kChain + 1 + b, 0.1);
  }
  ASSERT_TRUE(ComputeCriticalPath(st, true, false));
  EXPECT_DOUBLE_EQ(st.CommandResults[0], 10.0 * (kChain - 1));
  const net1& cp = *st.CurrentNetwork;
  EXPECT_EQ(cp.dimen, kChain);
  std::vector<int> tails;
  ForEachLine(cp, [&](linesp x) {
    EXPECT_EQ(cp.L(x).j(), cp.L(x).i() + 1);
    EXPECT_EQ(cp.L(x).val, 10);
    tails.push_back(cp.L(x).i());
  });
  EXPECT_EQ(tails, entered);
  const std::vector<std::int32_t>& on = st.CurrentPartition->p;
  EXPECT_EQ(std::count(on.begin() + 1, on.end(), 1), kChain);
  EXPECT_TRUE(std::all_of(on.begin() + 1, on.begin() + 1 + kChain, [](std::int32_t c) { return c == 1; }));
}

// A plan whose every activity is critical (layers of states each joined
// to all of the next, values forgotten, states numbered across the layers):
// the critical path network holds every line, in rings as adding them one
// by one in line order makes them; also when a line was removed before
// (leaving its slot empty) and when the lines have descriptions, in a small
// plan and in one whose lines fill more than one block of slots.
TEST_F(CriticalPath, EveryActivityCriticalKeepsTheLinesInOrder) {
  constexpr int kLayers = 6;
  for (const int width : {12, 120}) {
    const int n = kLayers * width;
    auto state = [&](int layer, int k) { return 1 + (layer * width + k) * 7 % n; };
    for (int variant = 0; variant < 3; ++variant) {
      const std::string what = "width " + std::to_string(width) + " variant " + std::to_string(variant);
      net1& g = Net(n);
      for (int layer = 0; layer + 1 < kLayers; ++layer)
        for (int a = 0; a < width; ++a)
          for (int b = 0; b < width; ++b)
            AddLine(g, state(layer, a), state(layer + 1, b), 1, 1, 2.5, false,
                    variant == 2 && (a + b) % 3 == 0 ? " d" + std::to_string(b % 2) : std::string(), 0);
      if (variant == 1) DeleteLine(g, state(2, 3), state(3, 4), 1, false, 2.5);
      net1& expected = Net(n);
      ForEachLine(g, [&](linesp x) {
        int t, h;
        LineTailHead(g.L(x), t, h);
        AddLine(expected, t, h, 1, 1, 1.0, false, {}, g.LineOpis(x));
      });
      st.CurrentNetwork = &g;
      ASSERT_TRUE(ComputeCriticalPath(st, false, true)) << what;
      const net1& cp = *st.CurrentNetwork;
      ASSERT_EQ(cp.dimen, n);
      ASSERT_EQ(cp.LineCount(), expected.LineCount()) << what;
      EXPECT_EQ(cp.vl, expected.vl) << what;
      EXPECT_EQ(cp.l, expected.l) << what;
      for (linesp x = 1; x < expected.pool.top(); ++x) {
        const lines &a = cp.L(x), &b = expected.L(x);
        ASSERT_TRUE(a.ii == b.ii && a.jj == b.jj && a.nexti == b.nexti && a.nextj == b.nextj &&
                    a.nextl == b.nextl && a.k == b.k && a.val == b.val && cp.LineOpis(x) == expected.LineOpis(x))
            << what << " line " << x;
      }
    }
  }
}

TEST_F(CriticalPath, CyclesEdgesAndLoopsMakeNothing) {
  const std::vector<std::vector<std::array<int, 3>>> plans = {
      {{1, 2, 0}, {2, 1, 0}},  // a 2-cycle
      {{1, 2, 1}},             // an edge
      {{1, 1, 0}},             // a loop
  };
  for (const auto& plan : plans) {
    net1& g = Net(2);
    for (const auto& l : plan) AddLine(g, l[0], l[1], 1, 1, 1, l[2] == 1, {}, 0);
    const std::size_t networks = st.Networks.size(), partitions = st.Partitions.size();
    const std::size_t logged = LogLines().size();
    EXPECT_FALSE(ComputeCriticalPath(st, true, false));
    EXPECT_EQ(st.Networks.size(), networks);
    EXPECT_EQ(st.Partitions.size(), partitions);
    EXPECT_EQ(LogLines().size(), logged);
    EXPECT_EQ(st.CurrentNetwork, &g);
  }
}

}  // namespace
}  // namespace vexal
