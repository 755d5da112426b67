// The arcs of a network grouped by their tails: every vertex's arcs in the
// order of the lines (with their values and slots when asked) and the arcs
// into each vertex, on any number of threads, with removed lines and with
// vertex numbers past one group of tails; edges and loops refused.
#include "analysis/arcs.h"

#include <vector>

#include "fixture.h"

namespace vexal {
namespace {

using Arcs = AnalysisTest;

// A vertex's arcs out as the slots give them: heads, values and slots.
struct Out {
  int head;
  double value;
  linesp line;
};
struct Expected {
  std::vector<std::vector<Out>> out;
  std::vector<std::int32_t> in;
};

Expected ReadSlots(const net1& g) {
  Expected e;
  e.out.resize(static_cast<std::size_t>(g.dimen) + 1);
  e.in.assign(static_cast<std::size_t>(g.dimen) + 1, 0);
  ForEachLine(g, [&](linesp x) {
    int t, h;
    LineTailHead(g.L(x), t, h);
    e.out[static_cast<std::size_t>(t)].push_back({h, g.L(x).val, x});
    ++e.in[static_cast<std::size_t>(h)];
  });
  return e;
}

template <class Arc>
void ExpectArcs(const ArcsByTail<Arc>& made, const Expected& e, const std::string& what) {
  const int n = static_cast<int>(e.out.size()) - 1;
  ASSERT_EQ(made.n, n) << what;
  ASSERT_EQ(made.end[0], 0u) << what;
  for (int v = 1; v <= n; ++v) {
    EXPECT_EQ(made.in[v], e.in[static_cast<std::size_t>(v)]) << what << " vertex " << v;
    const auto& want = e.out[static_cast<std::size_t>(v)];
    ASSERT_EQ(made.OutDegree(v), want.size()) << what << " vertex " << v;
    for (std::size_t k = 0; k < want.size(); ++k) {
      const Arc& a = made.Begin(v)[k];
      EXPECT_EQ(a.head, want[k].head) << what << " vertex " << v << " arc " << k;
      if constexpr (sizeof(Arc) > sizeof(HeadArc)) {
        EXPECT_EQ(a.value, want[k].value) << what;
        EXPECT_EQ(a.line, want[k].line) << what;
      }
    }
  }
}

TEST_F(Arcs, EveryVertexsArcsInLineOrderOnAnyNumberOfThreads) {
  // Vertex counts within one group of tails and across many groups.
  for (const int n : {1, 2, 7, 300, 70000}) {
    net1& g = Net(n);
    std::uint32_t seed = 11u + static_cast<std::uint32_t>(n);
    auto next = [&seed](int below) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(below));
    };
    const int m = n == 1 ? 0 : 5 * n + 40;
    for (int k = 0; k < m; ++k) {
      int a = 1 + next(n), b = 1 + next(n);
      if (a == b) continue;
      // Many arcs from a few tails too, and their order back and forth.
      if (k % 5 == 0) a = 1 + next(std::min(n, 3));
      if (a == b) continue;
      Arc(g, a, b, 0.5 * next(9));
    }
    // Removed lines leave empty slots among the others.
    for (int k = 0; k < m / 10; ++k) {
      const linesp x = 1 + static_cast<linesp>(next(static_cast<int>(g.pool.top()) - 1));
      if (!LinePool::Live(g.L(x))) continue;
      int t, h;
      LineTailHead(g.L(x), t, h);
      DeleteLine(g, t, h, 1, false, g.L(x).val);
    }
    const Expected e = ReadSlots(g);
    for (const int threads : {1, 2, 3, 8}) {
      const std::string what = "n " + std::to_string(n) + ", threads " + std::to_string(threads);
      ArcsByTail<HeadArc> heads;
      ASSERT_TRUE(BuildArcsByTail(g, heads, threads)) << what;
      ExpectArcs(heads, e, what);
      ArcsByTail<ValuedArc> valued;
      ASSERT_TRUE(BuildArcsByTail(g, valued, threads)) << what;
      ExpectArcs(valued, e, what);
    }
  }
}

TEST_F(Arcs, AnEdgeOrALoopAnywhereIsRefused) {
  for (const bool loop : {false, true})
    for (const int at : {0, 17, 399}) {
      net1& g = Net(50);
      for (int k = 0; k < 400; ++k) {
        if (k == at) AddLine(g, 5, loop ? 5 : 9, 1, 1, 1.0, !loop, {}, 0);
        else Arc(g, 1 + k % 49, 2 + k % 49);
      }
      for (const int threads : {1, 3}) {
        ArcsByTail<HeadArc> heads;
        EXPECT_FALSE(BuildArcsByTail(g, heads, threads)) << loop << " " << at << " " << threads;
        ArcsByTail<ValuedArc> valued;
        EXPECT_FALSE(BuildArcsByTail(g, valued, threads)) << loop << " " << at << " " << threads;
      }
    }
}

}  // namespace
}  // namespace vexal
