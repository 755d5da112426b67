// Hand-made cases of the structural analysis commands: the results, the
// order that the rings give, the report lines, descriptions and log lines,
// and defined values where a formula would divide by zero.
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "analysis/adjacency.h"
#include "analysis/centrality.h"
#include "analysis/components.h"
#include "analysis/degrees.h"
#include "analysis/netinfo.h"
#include "analysis/numberings.h"
#include "analysis/objectinfo.h"
#include "core/netops.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "fixture.h"

namespace vexal {
namespace {

std::vector<std::int32_t> Values(const clu1& c) { return {c.p.begin() + 1, c.p.begin() + 1 + c.dimen}; }
std::vector<double> Values(const vec& v) { return {v.p.begin() + 1, v.p.begin() + 1 + v.dimen}; }

using Analysis = AnalysisTest;

// ---- Snapshots of the rings ----

// The three orders of a snapshot against the plain walks, on random
// networks of arcs, edges and loops (with lines removed), with their rings
// as the lines were added and threaded anew in order of line value (so that
// they no longer run in slot order).
TEST_F(Analysis, SnapshotsFollowTheWalks) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    net1& g = Net(60);
    std::mt19937 rng(seed);
    for (int e = 0; e < 400; ++e) {
      const int a = 1 + rng() % 60, b = 1 + rng() % 60;
      if (rng() % 3 == 0) Edge(g, a, b, rng() % 7); else Arc(g, a, b, rng() % 7);
    }
    for (int e = 0; e < 50; ++e) {
      const int a = 1 + rng() % 60, b = 1 + rng() % 60;
      DeleteLine(g, a, b, 1, false, 1);
    }
    if (seed > 3) SortLineRingsByValue(st, static_cast<std::int64_t>(g.LineCount()), 2);
    for (int mode : {ModeInput, ModeOutput, ModeAll}) {
      Adjacency ring, creation, any, valued;
      BuildAdjacency(g, mode, WalkOrder::Ring, valued, true);
      BuildAdjacency(g, mode, WalkOrder::Ring, ring);
      BuildAdjacency(g, mode, WalkOrder::Creation, creation);
      BuildAdjacency(g, mode, WalkOrder::Any, any);
      for (int v = 1; v <= g.dimen; ++v) {
        std::vector<int> walk, cyc;
        ForEachLineAtVertex(g, v, mode, [&](linesp x) { walk.push_back(OtherEnd(g.L(x), v)); });
        if (g.vl[v] != NilLine) {
          // Creation order: from the line after the newest round to the newest.
          const linesp newest = g.vl[v];
          linesp y = Successor(g, newest, v);
          for (;;) {
            if (SuitsMode(g.L(y), v, mode)) cyc.push_back(OtherEnd(g.L(y), v));
            if (y == newest) break;
            y = Successor(g, y, v);
          }
        }
        EXPECT_EQ(std::vector<int>(ring.Begin(v), ring.End(v)), walk) << v;
        std::vector<double> values;
        ForEachLineAtVertex(g, v, mode, [&](linesp x) { values.push_back(g.L(x).val); });
        EXPECT_EQ(std::vector<double>(valued.val.begin() + static_cast<long>(valued.start[v]),
                                      valued.val.begin() + static_cast<long>(valued.start[v + 1])),
                  values)
            << v;
        std::vector<int> a(any.Begin(v), any.End(v)), w2 = walk;
        std::sort(a.begin(), a.end());
        std::sort(w2.begin(), w2.end());
        EXPECT_EQ(a, w2);
        EXPECT_EQ(std::vector<int>(creation.Begin(v), creation.End(v)), cyc) << v;
      }
    }
    // The snapshots out of and into every vertex made in one pass are the
    // ones made apart.
    ExpectOutInSnapshotsAsApart(g);
  }
}

TEST_F(Analysis, CreationOrderRunsFromTheOldestLine) {
  net1& g = Net(5);
  Edge(g, 5, 4);
  Edge(g, 5, 1);
  Edge(g, 5, 3);
  Adjacency ring, creation;
  BuildAdjacency(g, ModeAll, WalkOrder::Ring, ring);
  BuildAdjacency(g, ModeAll, WalkOrder::Creation, creation);
  EXPECT_EQ(std::vector<int>(ring.Begin(5), ring.End(5)), (std::vector<int>{3, 4, 1}));
  EXPECT_EQ(std::vector<int>(creation.Begin(5), creation.End(5)), (std::vector<int>{4, 1, 3}));
}

// ---- Components ----

TEST_F(Analysis, StrongComponentsCompletionOrderAndPartition) {
  net1& g = Net(4);
  Arc(g, 1, 2);
  Arc(g, 2, 3);
  Arc(g, 3, 1);
  Arc(g, 3, 4);
  std::vector<std::int32_t> comp;
  int largest = 0;
  EXPECT_EQ(FindComponents(st, comp, kStrongComponents, 1, false, largest), 2);
  EXPECT_EQ(std::vector<std::int32_t>(comp.begin() + 1, comp.end()), (std::vector<std::int32_t>{2, 2, 2, 1}));
  EXPECT_EQ(largest, 3);

  EXPECT_EQ(ComponentPartition(st, st.CurrentPartition, kStrongComponents, 2, true), 1);
  EXPECT_EQ(Values(*st.CurrentPartition), (std::vector<std::int32_t>{1, 1, 1, 0}));
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. Strong Components of N1 [>=2] (4, comp.=1)");
  EXPECT_TRUE(ReportHas(" Number of components: 1"));
  EXPECT_TRUE(ReportHas(" Size of the largest component: 3 vertices (75.000%)."));
  EXPECT_EQ(st.CommandResults[2], 0.75);
  const auto log = LogLines();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "Msg Strong Components");
  EXPECT_EQ(log.back(), "C 1 COMP 1 [1] [2] (4)");
}

TEST_F(Analysis, ComponentCases) {
  struct Case {
    const char* name;
    int mode, minimum;
    std::vector<std::int32_t> expected;
    int count, largest;
  };
  const std::vector<Case> cases = {
      {"path strong", 1, 1, {1, 2, 3, 4, 5}, 5, 1},
      {"weak with minimum 2", 2, 2, {1, 1, 2, 2, 0}, 2, 2},
      {"weak minimum 0 counts all", 2, 0, {1, 1, 2, 2, 3}, 3, 2},
      {"minimum above n", 2, 9, {0, 0, 0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    net1& g = Net(5);
    Arc(g, 2, 1);
    Arc(g, 3, 4);
    Arc(g, 5, 5);  // a loop joins nothing
    ComponentPartition(st, st.CurrentPartition, c.mode, c.minimum, true);
    EXPECT_EQ(Values(*st.CurrentPartition), c.expected) << c.name;
    EXPECT_EQ(st.CommandResults[0], c.count) << c.name;
    EXPECT_EQ(st.CommandResults[1], c.largest) << c.name;
  }
  // An edge joins its ends in a strong component.
  net1& g = Net(2);
  Edge(g, 1, 2);
  ComponentPartition(st, st.CurrentPartition, 1, 1, false);
  EXPECT_EQ(Values(*st.CurrentPartition), (std::vector<std::int32_t>{1, 1}));
}

TEST_F(Analysis, ComponentsOfEmptyNetworkReportZero) {
  Net(0);
  EXPECT_EQ(ComponentPartition(st, st.CurrentPartition, 2, 1, true), 0);
  EXPECT_TRUE(ReportHas(" Size of the largest component: 0 vertices (0.000%)."));
  ExpectNoNanInf();
  st.CurrentNetwork = nullptr;
  const auto parts = st.Partitions.size();
  EXPECT_EQ(ComponentPartition(st, st.CurrentPartition, 2, 1, true), -1);
  EXPECT_EQ(st.Partitions.size(), parts);
}

// The strong components split over several threads (the component of the
// vertex with the most lines out by two searches, the one search for the
// rest) against the one search on one thread: the same partition, numbers
// included, counts and largest size, for several minimums. The cases give the pivot's component vertices it
// reaches but that do not reach it and the other way round, chains back to
// the pivot that the passes over the vertices follow in one pass (up or
// down) or only step by step (a cycle through the vertices in random order,
// where the search back gives up), and networks without a giant component.
TEST_F(Analysis, StrongComponentsOnSeveralThreadsAreThoseOfOneSearch) {
  struct Case {
    const char* name;
    int n, dimen2;
    std::function<void(net1&, std::mt19937&)> make;
  };
  // A cycle through the vertices in the given order; its first vertex gets
  // a second line out so that the search starts there.
  auto cycle = [](std::vector<int> order) {
    return [order](net1& g, std::mt19937&) {
      for (std::size_t k = 0; k < order.size(); ++k) Arc(g, order[k], order[(k + 1) % order.size()]);
      Arc(g, order[0], order[order.size() / 2]);
    };
  };
  std::vector<int> up(2000), shuffled(2000);
  for (int v = 1; v <= 2000; ++v) up[v - 1] = shuffled[v - 1] = v;
  std::mt19937 shuffle(5);
  std::shuffle(shuffled.begin(), shuffled.end(), shuffle);
  const Case cases[] = {
      {"sparse arcs, a giant component", 3000, 0, RandomLineMaker(3000, 9000, 0)},
      {"dense mixed, loops and multiple lines", 300, 0, RandomLineMaker(300, 20000, 30)},
      {"edges only", 2000, 0, RandomLineMaker(2000, 3000, 100)},
      {"arcs below the threshold of a giant component", 3000, 0, RandomLineMaker(3000, 2000, 0)},
      {"2-mode arcs", 1500, 500, [](net1& g, std::mt19937& rng) {
         for (int k = 0; k < 6000; ++k) {
           const int a = static_cast<int>(rng() % 500) + 1, b = 501 + static_cast<int>(rng() % 1000);
           if (rng() % 2 == 0) Arc(g, a, b); else Arc(g, b, a);
         }
       }},
      {"cycle up", 2000, 0, cycle(up)},
      {"cycle down", 2000, 0, cycle({up.rbegin(), up.rend()})},
      {"cycle in random order", 2000, 0, cycle(shuffled)},
      // A giant component with a tail out of it, a tail into it and small
      // cycles hanging off both.
      {"tails and small cycles", 4000, 0, [&](net1& g, std::mt19937& rng) {
         RandomLineMaker(2000, 8000, 0)(g, rng);
         for (int v = 2001; v < 3000; ++v) Arc(g, v, v + 1);
         Arc(g, 1, 2001);
         for (int v = 3001; v < 4000; ++v) Arc(g, v, v + 1);
         Arc(g, 4000, 1);
         for (int v = 2001; v + 2 <= 4000; v += 50) {
           Arc(g, v + 1, v);
           Arc(g, v + 2, v + 1);
         }
       }},
      {"one vertex", 1, 0, [](net1& g, std::mt19937&) { Arc(g, 1, 1); }},
      {"no lines", 50, 0, [](net1&, std::mt19937&) {}},
      {"no vertices", 0, 0, [](net1&, std::mt19937&) {}},
  };
  std::mt19937 rng(66);
  for (const Case& c : cases) {
    Net(c.n, c.dimen2);
    c.make(*st.CurrentNetwork, rng);
    for (int minimum : {1, 2, 5}) {
      SetStrongComponentThreads(1);
      const int count = ComponentPartition(st, st.CurrentPartition, kStrongComponents, minimum, false);
      const std::vector<std::int32_t> one = Values(*st.CurrentPartition);
      const double largest = st.CommandResults[1];
      for (int threads : {2, 3, 8}) {
        SetStrongComponentThreads(threads);
        const std::string what = std::string(c.name) + " minimum " + std::to_string(minimum) +
                                 " threads " + std::to_string(threads);
        EXPECT_EQ(ComponentPartition(st, st.CurrentPartition, kStrongComponents, minimum, false), count)
            << what;
        EXPECT_EQ(Values(*st.CurrentPartition), one) << what;
        EXPECT_EQ(st.CommandResults[1], largest) << what;
      }
    }
  }
  SetStrongComponentThreads(0);
}

// Weak components joined on several threads at once are those of one
// thread and those of a search over the rings, numbered from the smallest
// vertex on: networks of many small components and isolated vertices, with
// loops, multiple lines, edges, slots of removed lines, and a giant
// component (whose vertices, once known, let lines pass unjoined), also
// one that grows late, merges with another or gets a smaller first vertex
// at the end, from several seeds, for several minimums.
TEST_F(Analysis, WeakComponentsOnSeveralThreadsAreThoseOfTheRings) {
  struct Case {
    const char* name;
    int n;
    std::function<void(net1&, std::mt19937&)> make;
  };
  const Case cases[] = {
      {"many small components and isolated vertices", 6000, RandomLineMaker(6000, 2500, 20)},
      {"a giant component", 3000, RandomLineMaker(3000, 9000, 10)},
      {"loops and multiple lines", 400, [](net1& g, std::mt19937& rng) {
         for (int k = 0; k < 3000; ++k) {
           const int a = static_cast<int>(rng() % 40) * 10 + 1, b = rng() % 3 == 0 ? a : a + static_cast<int>(rng() % 3);
           AddLine(g, a, b, 1, 1, 1, rng() % 2 == 0, {}, 0);
         }
       }},
      // Chains whose lines come from the largest vertex down, so that
      // roots are hooked under smaller ones again and again.
      {"chains downwards", 5000, [](net1& g, std::mt19937& rng) {
         for (int v = 5000; v > 1; --v)
           if (rng() % 50 != 0) AddLine(g, v, v - 1, 1, 1, 1, false, {}, 0);
       }},
      {"removed lines", 3000, [](net1& g, std::mt19937& rng) {
         RandomLineMaker(3000, 4000, 0)(g, rng);
         for (int k = 0; k < 1500; ++k) {
           const linesp x = 1 + static_cast<linesp>(rng() % (g.pool.top() - 1));
           if (LinePool::Live(g.L(x))) DeleteLine(g, g.L(x).i(), g.L(x).j(), 1, false, 1);
         }
       }},
      // A component of a quarter of the vertices or more after the first
      // lines, the lines after it growing it, among small components
      // (pairs), isolated vertices, loops, multiple lines and slots of
      // removed lines.
      {"a giant component with small ones and isolated vertices", 8000, [](net1& g, std::mt19937& rng) {
         RandomLineMaker(4000, 3000, 10)(g, rng);
         for (int k = 0; k < 9000; ++k) {
           const int a = static_cast<int>(rng() % 6000) + 1;
           const int b = k % 7 == 0 ? a : k % 5 == 0 ? 7001 + static_cast<int>(rng() % 500) * 2 : static_cast<int>(rng() % 6000) + 1;
           if (b > 7000) AddLine(g, b, b + 1, 1, 1, 1, true, {}, 0);
           else AddLine(g, a, b, 1, 1, 1, rng() % 4 == 0, {}, 0);
         }
         for (int k = 0; k < 800; ++k) {
           const linesp x = 1 + static_cast<linesp>(rng() % (g.pool.top() - 1));
           if (LinePool::Live(g.L(x))) DeleteLine(g, g.L(x).i(), g.L(x).j(), 1, false, 1);
         }
       }},
      // Two components of half the vertices each (the odd and the even ones)
      // joined by the last line.
      {"two halves joined at the end", 6000, [](net1& g, std::mt19937& rng) {
         for (int k = 0; k < 20000; ++k) {
           const int a = static_cast<int>(rng() % 3000) * 2 + 1 + k % 2, b = static_cast<int>(rng() % 3000) * 2 + 1 + k % 2;
           AddLine(g, a, b, 1, 1, 1, false, {}, 0);
         }
         AddLine(g, 6000, 5999, 1, 1, 1, false, {}, 0);
       }},
      // A giant component without vertex 1, which joins it with the last
      // line: its smallest vertex changes at the end.
      {"the smallest vertex joining last", 5000, [](net1& g, std::mt19937& rng) {
         for (int k = 0; k < 15000; ++k)
           AddLine(g, static_cast<int>(rng() % 4999) + 2, static_cast<int>(rng() % 4999) + 2, 1, 1, 1, false, {}, 0);
         AddLine(g, 4321, 1, 1, 1, 1, false, {}, 0);
       }},
      {"no lines", 50, [](net1&, std::mt19937&) {}},
      {"no vertices", 0, [](net1&, std::mt19937&) {}},
  };
  for (const unsigned seed : {1u, 2u, 3u, 4u}) {
    std::mt19937 rng(seed);
    for (const Case& c : cases) {
      net1& g = Net(c.n);
      c.make(g, rng);
      // The smallest vertex of each vertex's component, by a search over the rings.
      std::vector<int> smallest(static_cast<std::size_t>(c.n) + 1, 0);
      for (int v = 1; v <= c.n; ++v) {
        if (smallest[v] != 0) continue;
        std::vector<int> todo{v};
        smallest[v] = v;
        while (!todo.empty()) {
          const int u = todo.back();
          todo.pop_back();
          ForEachLineAtVertex(g, u, ModeAll, [&](linesp x) {
            const int w = OtherEnd(g.L(x), u);
            if (smallest[w] == 0) {
              smallest[w] = v;
              todo.push_back(w);
            }
          });
        }
      }
      std::vector<int> size(static_cast<std::size_t>(c.n) + 1, 0);
      for (int v = 1; v <= c.n; ++v) ++size[smallest[v]];
      for (int minimum : {1, 2, 5}) {
        std::vector<std::int32_t> expected(static_cast<std::size_t>(c.n), 0);
        std::vector<std::int32_t> number(static_cast<std::size_t>(c.n) + 1, 0);
        int count = 0, largest = 0;
        for (int v = 1; v <= c.n; ++v) {
          const int r = smallest[v];
          if (r == v && size[v] >= minimum) {
            number[v] = ++count;
            largest = std::max(largest, size[v]);
          }
          expected[static_cast<std::size_t>(v) - 1] = number[r];
        }
        for (int threads : {1, 2, 3, 8}) {
          SetWeakComponentThreads(threads);
          const std::string what = std::string(c.name) + " seed " + std::to_string(seed) + " minimum " +
                                   std::to_string(minimum) + " threads " + std::to_string(threads);
          EXPECT_EQ(ComponentPartition(st, st.CurrentPartition, kWeakComponents, minimum, false), count) << what;
          EXPECT_EQ(Values(*st.CurrentPartition), expected) << what;
          EXPECT_EQ(st.CommandResults[1], largest) << what;
        }
      }
    }
  }
  SetWeakComponentThreads(0);
}

// A chain of 300,000 vertices is searched without deep recursion.
TEST_F(Analysis, LongChainNeedsNoCallStack) {
  const int n = 300000;
  net1& g = Net(n);
  for (int v = 1; v < n; ++v) Arc(g, v, v + 1);
  Arc(g, n, 1);
  std::vector<std::int32_t> comp;
  int largest = 0;
  EXPECT_EQ(FindComponents(st, comp, 1, 1, true, largest), 1);
  EXPECT_EQ(largest, n);
}

// ---- Degrees and cores ----

TEST_F(Analysis, DegreeCentralizationCases) {
  {
    net1& g = Net(5);
    for (int v = 2; v <= 5; ++v) Edge(g, 1, v);
    DegreePartition(st, st.CurrentPartition, 0);
    EXPECT_EQ(Values(*st.CurrentPartition), (std::vector<std::int32_t>{4, 1, 1, 1, 1}));
    EXPECT_EQ(Values(*st.CurrentVector), (std::vector<double>{1, 0.25, 0.25, 0.25, 0.25}));
    EXPECT_TRUE(ReportHas("Network Input Degree Centralization = 1.00000000"));
    EXPECT_EQ(st.CurrentPartition->vsebina, "1. Input Degree partition of N1 (5)");
    EXPECT_EQ(st.CurrentVector->vsebina, "1. Normalized Input Degree partition of N1 (5)");
    EXPECT_EQ(LogLines().back(), "C 1 DEGC 1 [0] (5)");
  }
  {
    net1& g = Net(5);
    for (int v = 2; v <= 5; ++v) Arc(g, 1, v);
    DegreePartition(st, st.CurrentPartition, 2);
    EXPECT_EQ(Values(*st.CurrentVector), (std::vector<double>{0.5, 0.125, 0.125, 0.125, 0.125}));
    DegreePartition(st, st.CurrentPartition, 1);
    EXPECT_EQ(st.CommandResults[0], 1.0);
  }
  {
    net1& g = Net(3);
    Arc(g, 1, 2);
    Arc(g, 1, 2);
    DegreePartition(st, st.CurrentPartition, 1);
    EXPECT_TRUE(ReportHas(
        "Degree centralization cannot be computed since the network contains multiple lines!"));
    EXPECT_EQ(st.CommandResults[0], -999999999.0);
  }
  {
    net1& g = Net(3);
    Arc(g, 2, 2);
    DegreePartition(st, st.CurrentPartition, 0);
    EXPECT_EQ(st.CurrentPartition->p[2], 1);
    EXPECT_TRUE(
        ReportHas("Degree centralization cannot be computed since the network contains loops!"));
  }
  {
    // 2-mode: first mode 1..3, second mode 4..5.
    net1& g = Net(5, 3);
    Edge(g, 1, 4);
    Edge(g, 1, 5);
    Edge(g, 2, 4);
    Edge(g, 3, 4);
    DegreePartition(st, st.CurrentPartition, 2);
    EXPECT_EQ(st.CurrentVector->p[1], 1.0);
    EXPECT_EQ(st.CurrentVector->p[4], 1.0);
  }
  {
    // One vertex: nothing to be linked to, the normalized degree is 0.
    Net(1);
    DegreePartition(st, st.CurrentPartition, 2);
    EXPECT_EQ(st.CurrentVector->p[1], 0.0);
  }
  ExpectNoNanInf();
}

TEST_F(Analysis, CoreNumbers) {
  {
    net1& g = Net(4);
    Edge(g, 1, 2);
    Edge(g, 2, 3);
    Edge(g, 3, 1);
    Edge(g, 3, 4);
    st.LineDirectionMode = 2;
    CorePartition(st, st.CurrentPartition);
    EXPECT_EQ(Values(*st.CurrentPartition), (std::vector<std::int32_t>{2, 2, 2, 1}));
    EXPECT_EQ(st.CurrentPartition->vsebina, "1. All core partition of N1 (4, core=2)");
    EXPECT_EQ(LogLines().back(), "C 1 CORE 1 [2] (4)");
  }
  {
    net1& g = Net(4);
    Arc(g, 1, 2);
    Arc(g, 2, 3);
    Arc(g, 3, 1);
    st.LineDirectionMode = 0;
    CorePartition(st, st.CurrentPartition);
    EXPECT_EQ(Values(*st.CurrentPartition), (std::vector<std::int32_t>{1, 1, 1, 0}));
  }
  {
    Net(3);
    CorePartition(st, st.CurrentPartition);
    EXPECT_EQ(st.CurrentPartition->vsebina, "3. Input core partition of N3 (3, core=0)");
  }
}

// ---- Numberings and depths ----

TEST_F(Analysis, DepthsAndAcyclicity) {
  {
    net1& g = Net(4);
    Arc(g, 1, 3);
    Arc(g, 2, 3);
    Arc(g, 3, 4);
    EXPECT_EQ(DepthPartition(st, st.CurrentPartition), 3);
    EXPECT_EQ(Values(*st.CurrentPartition), (std::vector<std::int32_t>{1, 1, 2, 3}));
    EXPECT_EQ(st.CurrentPartition->vsebina, "1. Depth partition of N1, depth=3 (4)");
    EXPECT_EQ(LogLines().back(), "C 1 DEP 1 (4)");
  }
  {
    net1& g = Net(3);
    Arc(g, 1, 2);
    Arc(g, 1, 3);
    Arc(g, 3, 2);
    std::vector<std::int32_t> order(4, 0);
    EXPECT_TRUE(TopologicalOrder(st, order));
    EXPECT_EQ(order, (std::vector<std::int32_t>{0, 1, 3, 2}));
    DepthPartition(st, st.CurrentPartition);
    EXPECT_EQ(Values(*st.CurrentPartition), (std::vector<std::int32_t>{1, 3, 2}));
  }
  for (bool edge : {true, false}) {
    net1& g = Net(3);
    if (edge) Edge(g, 1, 2); else Arc(g, 2, 2);
    const auto parts = st.Partitions.size();
    const auto logs = LogLines().size();
    EXPECT_EQ(DepthPartition(st, st.CurrentPartition), 0);
    EXPECT_EQ(st.Partitions.size(), parts);
    EXPECT_EQ(LogLines().size(), logs);
  }
}

TEST_F(Analysis, SearchNumberings) {
  {
    net1& g = Net(5);
    Edge(g, 5, 4);
    Edge(g, 5, 1);
    Edge(g, 5, 3);
    ComputeSearchNumbering(st, 2, 2);
    EXPECT_EQ(Values(*st.CurrentPermutation), (std::vector<std::int32_t>{1, 5, 4, 3, 2}));
    EXPECT_EQ(st.CurrentPermutation->vsebina, "1. Weak breadth first numbering of N1 (5)");
    EXPECT_EQ(LogLines().back(), "P 1 NUMB 1 [2 2] (5)");
  }
  {
    net1& g = Net(3);
    Arc(g, 3, 1);
    ComputeSearchNumbering(st, 1, 1);
    EXPECT_EQ(Values(*st.CurrentPermutation), (std::vector<std::int32_t>{1, 2, 3}));
    ComputeSearchNumbering(st, 1, 2);
    EXPECT_EQ(Values(*st.CurrentPermutation), (std::vector<std::int32_t>{1, 3, 2}));
    EXPECT_EQ(st.CurrentPermutation->vsebina, "3. Weak depth first numbering of N2 (3)");
  }
  {
    net1& g = Net(3);
    Edge(g, 1, 2);
    Edge(g, 2, 3);
    ComputeRcmNumbering(st, 1);
    EXPECT_EQ(Values(*st.CurrentPermutation), (std::vector<std::int32_t>{1, 2, 3}));
    ComputeRcmNumbering(st, 2);
    EXPECT_EQ(Values(*st.CurrentPermutation), (std::vector<std::int32_t>{2, 1, 3}));
    EXPECT_EQ(LogLines().back(), "P 5 RCM 3 2 (3)");
    EXPECT_FALSE(ComputeRcmNumbering(st, 4));
  }
  {
    Net(6);
    ComputeRcmNumbering(st, 0);
    EXPECT_EQ(PermutationProblem(*st.CurrentPermutation), "");
  }
}

// ---- Centralities ----

TEST_F(Analysis, BetweennessAndClosenessOfAStar) {
  net1& g = Net(5);
  for (int v = 2; v <= 5; ++v) Edge(g, 1, v);
  ComputeBetweennessCentrality(st);
  EXPECT_EQ(Values(*st.CurrentVector), (std::vector<double>{1, 0, 0, 0, 0}));
  EXPECT_TRUE(ReportHas("Network Betweenness Centralization = 1.00000000"));
  EXPECT_EQ(st.CurrentVector->vsebina, "1. Betweenness centrality in N1 (5)");
  EXPECT_EQ(LogLines().back(), "V 1 BETWEEN 1 (5)");
  ComputeClosenessCentrality(st, 2);
  EXPECT_DOUBLE_EQ(st.CurrentVector->p[1], 1.0);
  EXPECT_DOUBLE_EQ(st.CurrentVector->p[2], 4.0 / 7.0);
  EXPECT_TRUE(ReportHas("Network All Closeness Centralization = 1.00000000"));
  EXPECT_EQ(LogLines().back(), "V 2 CLOSE 1 [2] (5)");
}

TEST_F(Analysis, CentralitiesOfAPath) {
  net1& g = Net(3);
  Arc(g, 1, 2);
  Arc(g, 1, 2);
  Arc(g, 2, 3);
  Arc(g, 3, 3);  // a loop changes no value
  ComputeBetweennessCentrality(st);
  EXPECT_EQ(Values(*st.CurrentVector), (std::vector<double>{0, 0.5, 0}));
  ComputeClosenessCentrality(st, 1);
  EXPECT_NEAR(st.CurrentVector->p[1], 2.0 / 3.0, 1e-12);
  EXPECT_EQ(st.CurrentVector->p[3], 0.0);
  EXPECT_TRUE(ReportHas("Closeness Centralization cannot be computed since the network is not "
                        "strongly connected!"));
  EXPECT_EQ(st.CommandResults[0], -999999999.0);
}

TEST_F(Analysis, CentralitiesOfTinyNetworksAreDefined) {
  for (int n : {0, 1, 2}) {
    net1& g = Net(n);
    if (n == 2) Edge(g, 1, 2);
    ComputeBetweennessCentrality(st);
    EXPECT_EQ(st.CommandResults[0], -999999999.0);
    for (int mode : {0, 1, 2}) ComputeClosenessCentrality(st, mode);
    for (double x : Values(*st.CurrentVector)) EXPECT_TRUE(std::isfinite(x));
  }
  ExpectNoNanInf();
}

// Chains of layers, each vertex joined to every vertex of the next layer,
// have as many shortest paths as the layer's width to the power of the
// distance: past 2^63 (70 layers of two, 45 of three, not exact in 64 bits
// at all) as well as below it, of edges or of arcs, with a double line, a
// loop and arcs back from layer to layer. The command against plain Brandes
// with long double path numbers over the lines as given.
TEST_F(Analysis, BetweennessOfManyShortestPaths) {
  struct Case {
    const char* name;
    int layers, width;
    bool arcs, extras;
  };
  const Case cases[] = {{"40 layers of two, edges", 40, 2, false, false},
                        {"70 layers of two, edges", 70, 2, false, false},
                        {"45 layers of three, edges", 45, 3, false, false},
                        {"70 layers of two, arcs", 70, 2, true, false},
                        {"45 layers of three, mixed", 45, 3, false, true}};
  for (const Case& c : cases) {
    const int n = c.layers * c.width;
    net1& g = Net(n);
    std::vector<std::vector<int>> out(static_cast<std::size_t>(n) + 1);
    auto line = [&](int a, int b, bool arc) {
      if (arc) Arc(g, a, b); else Edge(g, a, b);
      out[static_cast<std::size_t>(a)].push_back(b);
      if (!arc && a != b) out[static_cast<std::size_t>(b)].push_back(a);
    };
    auto vertex = [&](int layer, int k) { return layer * c.width + k + 1; };
    for (int l = 0; l + 1 < c.layers; ++l)
      for (int a = 0; a < c.width; ++a)
        for (int b = 0; b < c.width; ++b) line(vertex(l, a), vertex(l + 1, b), c.arcs);
    if (c.extras) {
      line(vertex(3, 0), vertex(4, 1), false);
      line(vertex(9, 2), vertex(9, 2), false);
      for (int l = 2; l < c.layers; l += 5) line(vertex(l, 1), vertex(l - 2, 0), true);
    }
    std::vector<double> expected(static_cast<std::size_t>(n) + 1, 0.0);
    for (int s = 1; s <= n; ++s) {
      std::vector<int> dist(static_cast<std::size_t>(n) + 1, -1), order{s};
      std::vector<long double> sigma(static_cast<std::size_t>(n) + 1, 0.0L);
      std::vector<std::vector<int>> before(static_cast<std::size_t>(n) + 1);
      std::vector<long double> delta(static_cast<std::size_t>(n) + 1, 0.0L);
      dist[s] = 0;
      sigma[s] = 1;
      for (std::size_t h = 0; h < order.size(); ++h) {
        const int v = order[h];
        for (const int u : out[v]) {
          if (dist[u] < 0) {
            dist[u] = dist[v] + 1;
            order.push_back(u);
          }
          if (dist[u] == dist[v] + 1) {
            sigma[u] += sigma[v];
            before[u].push_back(v);
          }
        }
      }
      for (std::size_t k = order.size(); k-- > 0;) {
        const int x = order[k];
        for (const int v : before[x]) delta[v] += sigma[v] / sigma[x] * (1 + delta[x]);
        if (x != s) expected[x] += static_cast<double>(delta[x]);
      }
    }
    ComputeBetweennessCentrality(st);
    for (int v = 1; v <= n; ++v) {
      const double want = expected[v] / (n - 1) / (n - 2);
      EXPECT_NEAR(st.CurrentVector->p[v], want, 1e-12 * std::fabs(want)) << c.name << ", vertex " << v;
    }
  }
}

// The sources are shared among threads; the sums must not depend on how many.
TEST_F(Analysis, CentralitiesDoNotDependOnThreads) {
  net1& g = Net(300);
  std::mt19937 rng(7);
  for (int e = 0; e < 1500; ++e) {
    const int a = 1 + rng() % 300, b = 1 + rng() % 300;
    if (rng() % 2) Edge(g, a, b); else Arc(g, a, b);
  }
  std::vector<std::vector<double>> results;
  for (int threads : {1, 3, 8}) {
    ComputeBetweennessCentrality(st, threads);
    results.push_back(Values(*st.CurrentVector));
    ComputeClosenessCentrality(st, 2, threads);
    results.push_back(Values(*st.CurrentVector));
  }
  for (std::size_t k = 2; k < results.size(); ++k) EXPECT_EQ(results[k], results[k % 2]);
}

// ---- Info reports ----

TEST_F(Analysis, NetworkInfoCountsAndRanking) {
  net1& g = Net(4);
  Edge(g, 1, 2, 2);
  Edge(g, 1, 2, 3);
  Arc(g, 2, 3, 1);
  Arc(g, 3, 2, 1);
  Edge(g, 4, 4, 5);
  ASSERT_TRUE(ReportNetworkInfo(st, -3, 1));
  EXPECT_TRUE(ReportHas("Total number of lines                     2              3"));
  EXPECT_TRUE(ReportHas("Number of loops                           0              1"));
  EXPECT_TRUE(ReportHas("Number of multiple lines                  0              1"));
  EXPECT_TRUE(ReportHas("Density [loops allowed] = 0.43750000"));
  EXPECT_EQ(st.CommandResults[4], -999999999.0);
  EXPECT_TRUE(ReportHas("The lowest values of lines: "));
  EXPECT_EQ(LogLines().back(), "N 1 INFONET 1 -3 1 (4)");
  // Cancel: nothing reported or logged.
  const auto lines = st.report.size();
  p.AnswerCancel();
  EXPECT_FALSE(ReportNetworkInfo(st, 0, kAskLineRanking));
  EXPECT_EQ(st.report.size(), lines);
}

TEST_F(Analysis, NetworkIndices) {
  net1& g = Net(4);
  Edge(g, 2, 3);
  ReportNetworkIndices(st);
  EXPECT_TRUE(ReportHas("The Zagreb group index 1: M1=2"));
  EXPECT_TRUE(ReportHas("The Zagreb group index 2: M2=1"));
  EXPECT_TRUE(ReportHas("The Randic connectivity index: Xr=1.00000"));
  EXPECT_TRUE(ReportHas("The Platt index: F=0"));
  // No lines: c + n - 2d = 0, the index is reported as 0; n = 0 as well.
  Net(3);
  ReportNetworkIndices(st);
  EXPECT_EQ(st.CommandResults[0], 0.0);
  Net(0);
  ReportNetworkIndices(st);
  ReportNetworkInfo(st, 5, 1);
  ExpectNoNanInf();
}

TEST_F(Analysis, PartitionInfoWithMissingValues) {
  Net(4);
  clu1* c = NewPartition(st, 4, true);
  c->p = {0, 1, 1, 2, 999999998};
  c->vsebina = "1. test (4)";
  ASSERT_TRUE(ReportPartitionInfo(st, &c->p, 0, 0, 1));
  EXPECT_TRUE(ReportHas("Number of values larger than 999999997 (missing values): 1"));
  EXPECT_TRUE(ReportHas("         1         2   50.0000   66.6667         2   50.0000   66.6667 v1"));
  EXPECT_TRUE(ReportHas("       Sum         3   75.0000  100.0000"));
  EXPECT_TRUE(ReportHas("   Unknown         1   25.0000"));
  EXPECT_TRUE(ReportHas("     Total         4  100.0000"));
  EXPECT_EQ(LogLines()[LogLines().size() - 2], "C 1 INFOCLU1 1 1 0 0 1 (4)");
  // Only missing values.
  c->p = {0, 999999998, 999999999, 999999998, 999999998};
  ReportPartitionInfo(st, &c->p, 3, 1, 0);
  EXPECT_EQ(st.report.Lines()[st.report.size() - 1], "Only missing values!");
}

TEST_F(Analysis, VectorInfoStatisticsAndFrequencies) {
  vec* v = NewVector(st, 5);
  v->p = {0, 0, 10, 5, 2.5, 999999998};
  v->vsebina = "1. test (5)";
  st.CurrentLine = "#3";
  ASSERT_TRUE(ReportVectorInfo(st, 2, 1));
  EXPECT_EQ(st.CommandResults[2], 17.5 / 4);
  EXPECT_EQ(st.CommandResults[3], 3.75);
  EXPECT_TRUE(ReportHas("  Total                                                          4    100.0000"));
  EXPECT_EQ(LogLines().back(), "V 1 INFOVEC2 1 2 1 #3");
  // With missing values ignored, the missing value is an ordinary one.
  st.options.IgnoreMissing = true;
  ReportVectorInfo(st, 0, 1);
  EXPECT_EQ(st.CommandResults[1], 999999998.0);
  ExpectNoNanInf();
}

TEST_F(Analysis, DividingValuesAndIntervals) {
  vec* v = NewVector(st, 3);
  v->p = {0, 0, 10, 4};
  std::vector<double> t;
  int count = 0;
  double mx = 0, mn = 0;
  st.CurrentLine = "#3";
  ASSERT_TRUE(InputDividingValues(st, count, mx, mn, 1, t));
  EXPECT_EQ(t, (std::vector<double>{0, 5}));
  st.CurrentLine = "#1";
  EXPECT_FALSE(InputDividingValues(st, count, mx, mn, 1, t));
  st.CurrentLine = "#-4";
  EXPECT_FALSE(InputDividingValues(st, count, mx, mn, 1, t));
  const std::vector<double> th{1, 2};
  EXPECT_EQ(IntervalIndex(th, 2, 1), 0);
  EXPECT_EQ(IntervalIndex(th, 2, 1.5), 1);
  EXPECT_EQ(IntervalIndex(th, 2, 2), 1);
  EXPECT_EQ(IntervalIndex(th, 2, 3), 2);
}

TEST_F(Analysis, MemoryStatusReportsChanges) {
  p.memory.totalPhys = 8ull << 30;
  p.memory.availPhys = 4ull << 30;
  p.memory.availVirtual = 100ull << 30;
  ReportMemoryStatus(st);
  EXPECT_TRUE(ReportHas("kilobytes of free physical memory:            4,194,304 kB"));
  p.memory.availPhys -= 1024 * 1024;
  ReportMemoryStatus(st);
  EXPECT_TRUE(
      ReportHas("kilobytes of free physical memory:            4,193,280 kB (-1,024 kB since last call)"));
  EXPECT_EQ(LogLines().back(), "MEMORYSTATUS");
}

}  // namespace
}  // namespace vexal
