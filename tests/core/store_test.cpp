#include "core/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "common/memory_limit.h"
#include "core/state.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

struct Net {
  LineDescriptions descs;
  std::unique_ptr<net1> net;
  explicit Net(int n, int n2 = 0) : net(MakeNetwork(n, n2, true, &descs)) {
    CreateDefaultVertices(*net, "");
  }
  linesp Arc(int from, int to, double val = 1, int nnum = 1) {
    return AddLine(*net, from, to, 1, nnum, val, false, {}, 0);
  }
  linesp Edge(int a, int b, double val = 1, int nnum = 1) {
    return AddLine(*net, a, b, 1, nnum, val, true, {}, 0);
  }
  // (tail, head) of the lines of v's ring that suit the mode, in walk order.
  std::vector<std::pair<int, int>> Walk(int v, int mode) const {
    std::vector<std::pair<int, int>> out;
    ForEachLineAtVertex(*net, v, mode, [&](linesp x) {
      int t, h;
      LineTailHead(net->L(x), t, h);
      out.emplace_back(t, h);
    });
    return out;
  }
  std::vector<linesp> AllLines() const {
    std::vector<linesp> out;
    ForEachLine(*net, [&](linesp x) { out.push_back(x); });
    return out;
  }
};

using Pairs = std::vector<std::pair<int, int>>;

TEST(Store, HugePageBlocksReserveNoMoreThanTheirSize) {
  // A data limit (the cap of a control group's room) counts reserved
  // addresses as taken: a block must not keep a second one's worth beside
  // it for its alignment, nor a small array a whole huge page.
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  constexpr int kBlocks = 32;
  auto size = [&](int b) { return b % 2 ? kHuge : 2 * kHuge - 4096; };
  const std::uint64_t before = test::StatusBytes("VmData:");
  std::vector<void*> blocks;
  for (int b = 0; b < kBlocks; ++b) blocks.push_back(AllocateHugePageBlock(size(b), b % 4 == 0));
  const std::uint64_t grown = test::StatusBytes("VmData:") - before;
  for (void* p : blocks) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kHuge, 0u);
  EXPECT_LE(grown, kBlocks / 2 * 3 * kHuge + (std::size_t{1} << 20));
  for (int b = 0; b < kBlocks; ++b) FreeHugePageBlock(blocks[static_cast<std::size_t>(b)], size(b));
  EXPECT_LE(test::StatusBytes("VmData:"), before + (std::size_t{1} << 20));
  // Memory handed out zeroed where asked, small arrays too.
  auto* big = static_cast<char*>(AllocateHugePageBlock(5 * kHuge + 1, true));
  EXPECT_EQ(big[5 * kHuge], 0);
  big[5 * kHuge] = 1;
  FreeHugePageBlock(big, 5 * kHuge + 1);
  auto* small = static_cast<int*>(AllocateHugePageBlock(1000 * sizeof(int), true));
  EXPECT_EQ(*std::max_element(small, small + 1000), 0);
  FreeHugePageBlock(small, 1000 * sizeof(int));
}

TEST(Store, SmallNetworksTakeOnlyThePagesOfTheirLines) {
  // Most networks are small: a huge page for the first lines of each would
  // have a hundred of them take and clear 200 MB.
  constexpr int kNetworks = 100;
  const std::uint64_t before = test::StatusBytes("VmRSS:");
  std::vector<std::unique_ptr<Net>> nets;
  for (int k = 0; k < kNetworks; ++k) {
    nets.push_back(std::make_unique<Net>(50));
    for (int l = 0; l < 100; ++l) nets.back()->Arc(1 + l % 50, 1 + (l * 7 + k) % 50);
  }
  EXPECT_LT(test::StatusBytes("VmRSS:") - before, std::uint64_t{kNetworks} * (256 << 10));
  // A network that outgrows its first block keeps every line where it was.
  Net large(1000);
  constexpr int kLines = 3 * LinePool::kBlock / 2;
  for (int l = 0; l < kLines; ++l) large.Arc(1 + l % 1000, 1 + (l / 1000) % 1000, l);
  const std::vector<linesp> all = large.AllLines();
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kLines));
  for (int l = 0; l < kLines; l += 997) EXPECT_EQ(large.net->L(all[static_cast<std::size_t>(l)]).val, l);
}

TEST(Store, EmptyNetwork) {
  Net g(4);
  EXPECT_EQ(g.net->l, NilLine);
  for (int v = 1; v <= 4; ++v) EXPECT_EQ(g.net->vl[v], NilLine);
  EXPECT_EQ(FirstLineAtVertex(*g.net, NilLine, 1, ModeAll), NilLine);
  EXPECT_TRUE(IsTwoModeConsistent(*g.net));
  EXPECT_EQ(g.net->vd[3].id, "v3");
  EXPECT_EQ(g.net->vd[3].z, 0.5);
  EXPECT_EQ(g.net->vd[1].opis, g.net->vd[4].opis);  // one shared description cell
  EXPECT_EQ(g.net->vsebina, std::string(12, ' '));
}

TEST(Store, RingVisitsNewestFirstThenOldestOn) {
  Net g(5);
  g.Arc(1, 2);
  g.Arc(1, 3);
  g.Arc(1, 4);
  EXPECT_EQ(g.Walk(1, ModeAll), (Pairs{{1, 4}, {1, 2}, {1, 3}}));
  g.Arc(5, 1);
  EXPECT_EQ(g.Walk(1, ModeAll), (Pairs{{5, 1}, {1, 2}, {1, 3}, {1, 4}}));
  EXPECT_EQ(g.Walk(1, ModeOutput), (Pairs{{1, 2}, {1, 3}, {1, 4}}));
  EXPECT_EQ(g.Walk(1, ModeInput), (Pairs{{5, 1}}));
  // The ring of all lines: oldest first.
  std::vector<int> heads;
  for (linesp x : g.AllLines()) heads.push_back(g.net->L(x).j());
  EXPECT_EQ(heads, (std::vector<int>{2, 3, 4, 5}));
}

TEST(Store, ArcFromLargerToSmaller) {
  Net g(5);
  const linesp x = g.Arc(5, 2);
  const lines& r = g.net->L(x);
  EXPECT_EQ(r.i(), 2);
  EXPECT_EQ(r.j(), 5);
  EXPECT_FALSE(r.smer());
  EXPECT_TRUE(SuitsMode(r, 2, ModeInput));
  EXPECT_FALSE(SuitsMode(r, 2, ModeOutput));
  EXPECT_TRUE(SuitsMode(r, 5, ModeOutput));
  EXPECT_EQ(FindLine(*g.net, 5, 2, true, false), x);
  EXPECT_EQ(FindLine(*g.net, 2, 5, true, false), NilLine);
  EXPECT_EQ(FindLine(*g.net, 2, 5, false, false), x);
  EXPECT_EQ(FindLine(*g.net, 5, 2, true, true), NilLine);  // not an edge
}

TEST(Store, LoopStandsOnceAndSuitsBothModes) {
  Net g(3);
  g.Arc(2, 1);
  const linesp loop = g.Arc(2, 2);
  g.Arc(2, 3);
  EXPECT_EQ(g.Walk(2, ModeAll), (Pairs{{2, 3}, {2, 1}, {2, 2}}));
  EXPECT_EQ(g.Walk(2, ModeInput), (Pairs{{2, 2}}));
  EXPECT_EQ(g.Walk(2, ModeOutput), (Pairs{{2, 3}, {2, 1}, {2, 2}}));
  EXPECT_EQ(CountMarkedLinesAtVertex(*g.net, 2, ModeAll), 3);
  EXPECT_EQ(NextLineAtVertexCyclic(*g.net, loop, 2, ModeInput), loop);
  TransposeArcs(*g.net);  // a reversed loop still leaves and enters its vertex
  EXPECT_EQ(g.Walk(2, ModeInput), (Pairs{{3, 2}, {1, 2}, {2, 2}}));
}

TEST(Store, DeleteLineRemovesTheOldestOfEqualLines) {
  Net g(3);
  const linesp older = g.Arc(1, 2);
  const linesp newer = g.Arc(1, 2);
  EXPECT_EQ(FindLine(*g.net, 1, 2, true, false), newer);
  // Behind a newer line of another pair, the walk reaches the older one first.
  g.Arc(3, 1);
  EXPECT_EQ(FindLine(*g.net, 1, 2, true, false), older);
  DeleteLine(*g.net, 1, 2, 1, false, 1.0);
  EXPECT_EQ(g.net->LineCount(), 2u);
  EXPECT_EQ(FindLine(*g.net, 1, 2, true, false), newer);
  EXPECT_EQ(g.Walk(1, ModeAll), (Pairs{{3, 1}, {1, 2}}));
  EXPECT_EQ(g.Walk(2, ModeAll), (Pairs{{1, 2}}));
  // Deleting the newest of a ring moves vl and l to the survivors.
  DeleteLine(*g.net, 3, 1, 1, false, 1.0);
  EXPECT_EQ(g.net->vl[3], NilLine);
  EXPECT_EQ(g.net->l, newer);
  DeleteLine(*g.net, 1, 2, 1, false, 1.0);
  EXPECT_EQ(g.net->l, NilLine);
  EXPECT_EQ(g.net->vl[1], NilLine);
  // Nothing matches: nothing changes.
  DeleteLine(*g.net, 1, 2, 1, false, 1.0);
}

TEST(Store, ValueToleranceOfLineMatching) {
  struct Case {
    double stored;
    bool matches;
  };
  for (const Case c : {Case{1.00005, true}, Case{0.99995, true}, Case{1.0002, false}}) {
    SCOPED_TRACE(c.stored);
    Net g(2);
    g.Arc(1, 2, c.stored);
    EXPECT_EQ(SetLineValue(*g.net, 1, 2, false, 1, 1.0, 7.0), c.matches);
    EXPECT_EQ(SetLineRelation(*g.net, 1, 2, false, 1, 4, c.matches ? 7.0 : 1.0), c.matches);
    DeleteLine(*g.net, 1, 2, c.matches ? 4 : 1, false, c.matches ? 7.0 : 1.0);
    EXPECT_EQ(g.net->LineCount(), c.matches ? 0u : 1u);
  }
}

TEST(Store, RemoveLinesMarkedBelowKeepsRingOrderAndResetsMarks) {
  Net g(4);
  g.Arc(1, 2);
  g.Arc(1, 3);
  const linesp kept = g.Arc(4, 1);
  const linesp newest = g.Arc(1, 4);
  g.net->L(kept).k = 5;
  g.net->L(newest).k = 0;
  RemoveLinesMarkedBelow(*g.net, 1);
  EXPECT_EQ(g.net->l, kept);
  EXPECT_EQ(g.net->vl[1], kept);
  EXPECT_EQ(g.net->vl[4], kept);
  EXPECT_EQ(g.Walk(1, ModeAll), (Pairs{{4, 1}, {1, 2}, {1, 3}}));
  for (linesp x : g.AllLines()) EXPECT_EQ(g.net->L(x).k, 1);
  // Keep-marks: everything not marked goes.
  g.net->L(kept).k = LineMarkKeep;
  RemoveLinesMarkedBelow(*g.net, LineMarkKeep);
  // Most slots were dead, so they were given back (links held are renewed).
  EXPECT_EQ(g.net->pool.top(), 2u);
  ASSERT_EQ(g.AllLines().size(), 1u);
  EXPECT_EQ(g.net->l, g.AllLines()[0]);
  EXPECT_EQ(g.net->vl[2], NilLine);
  EXPECT_EQ(g.Walk(1, ModeAll), (Pairs{{4, 1}}));
}

// Each ring keeps its survivors in its own order from its first position,
// the last survivor becoming the newest; rings without a removed line stay
// as they are (a rotated one too), and every loop's second link is its
// first.
TEST(Store, RemoveLinesMarkedBelowKeepsEveryRingsOrder) {
  Net g(40);
  std::mt19937 rng(5);
  for (int e = 0; e < 600; ++e)
    AddLine(*g.net, 1 + static_cast<int>(rng() % 40), 1 + static_cast<int>(rng() % 40), 1, 1,
            e, rng() % 4 == 0, {}, 0);
  for (int v : {3, 7, 8, 20}) g.net->vl[v] = Successor(*g.net, g.net->vl[v], v);
  for (linesp x = 7; x < g.net->pool.top(); x += 53) g.net->L(x).k = 0;
  auto fromFirst = [&](int v, bool keptOnly) {
    std::vector<linesp> ring;
    if (g.net->vl[v] == NilLine) return ring;
    for (linesp x = Successor(*g.net, g.net->vl[v], v);; x = Successor(*g.net, x, v)) {
      if (!keptOnly || g.net->L(x).k >= 1) ring.push_back(x);
      if (x == g.net->vl[v]) break;
    }
    return ring;
  };
  std::vector<std::vector<linesp>> want(41);
  for (int v = 1; v <= 40; ++v) want[v] = fromFirst(v, true);
  RemoveLinesMarkedBelow(*g.net, 1);
  ASSERT_EQ(g.net->pool.dead(), 12u);  // too few to give the slots back
  for (int v = 1; v <= 40; ++v) {
    EXPECT_EQ(fromFirst(v, false), want[v]) << v;
    EXPECT_EQ(g.net->vl[v], want[v].empty() ? NilLine : want[v].back()) << v;
  }
  std::vector<linesp> live;
  for (linesp x = 1; x < g.net->pool.top(); ++x)
    if (LinePool::Live(g.net->L(x))) live.push_back(x);
  EXPECT_EQ(g.AllLines(), live);
  for (linesp x : live) {
    const lines& r = g.net->L(x);
    EXPECT_EQ(r.k, 1);
    if (r.loop()) {
      EXPECT_EQ(r.nextj, r.nexti) << x;
    }
  }
}

TEST(Store, LineDescriptionsAreSharedOnlyWhenAsked) {
  Net g(3);
  const linesp a = AddLine(*g.net, 1, 2, 1, 1, 1, false, "x", 0);
  const linesp b = AddLine(*g.net, 2, 3, 1, 1, 1, false, "x", 0);
  EXPECT_EQ(g.net->LineOpis(a), g.net->LineOpis(b));
  const linesp c = AddLine(*g.net, 1, 3, -1, 1, 1, false, "x", 0);
  const linesp d = AddLine(*g.net, 1, 3, -1, 1, 1, false, "x", 0);
  EXPECT_NE(g.net->LineOpis(c), g.net->LineOpis(d));
  EXPECT_EQ(g.net->L(c).k, 1);
  // The search from the head finds the newest node of equal text.
  const linesp e = AddLine(*g.net, 1, 2, 1, 1, 1, false, "x", 0);
  EXPECT_EQ(g.net->LineOpis(e), g.net->LineOpis(d));
  EXPECT_EQ(g.net->LineLabel(e), "x");
  // A copy passes the node with an empty label.
  const linesp f = AddLine(*g.net, 2, 1, 1, 1, 1, false, {}, g.net->LineOpis(a));
  EXPECT_EQ(g.net->LineOpis(f), g.net->LineOpis(a));
  EXPECT_EQ(g.net->LineLabel(AddLine(*g.net, 2, 1, 1, 1, 1, false, {}, 0)), "");
}

TEST(Store, SplitEdgesIntoArcs) {
  Net g(3);
  g.Edge(1, 2, 2.5, 3);
  g.Edge(3, 3);
  SplitEdgesIntoArcs(*g.net, false);
  Pairs arcs;
  for (linesp x : g.AllLines()) {
    const lines& r = g.net->L(x);
    EXPECT_FALSE(r.edge());
    int t, h;
    LineTailHead(r, t, h);
    arcs.emplace_back(t, h);
  }
  EXPECT_EQ(arcs, (Pairs{{1, 2}, {3, 3}, {2, 1}}));
  const linesp back = FindLine(*g.net, 2, 1, true, false);
  ASSERT_NE(back, NilLine);
  EXPECT_EQ(g.net->L(back).val, 2.5);
  EXPECT_EQ(g.net->L(back).nnum, 3);

  Net h(1);
  h.Edge(1, 1);
  SplitEdgesIntoArcs(*h.net, true);
  EXPECT_EQ(h.net->LineCount(), 2u);
  EXPECT_EQ(h.Walk(1, ModeAll).size(), 2u);
}

TEST(Store, CountsAndParallelLines) {
  Net g(3);
  g.Arc(1, 2);
  const linesp x = g.Arc(1, 2);
  g.Edge(1, 2);
  g.Arc(2, 1);
  EXPECT_EQ(CountArcsBetween(*g.net, 1, 2), 3);  // the edge counts from its smaller end
  EXPECT_EQ(CountArcsBetween(*g.net, 2, 1), 1);
  int position = -1;
  EXPECT_EQ(ParallelLineIndex(*g.net, 1, 2, x, position), 4);
  EXPECT_GE(position, 0);
}

TEST(Store, TwoModeConsistency) {
  Net g(5, 3);
  g.Edge(1, 4);
  g.Edge(5, 2);
  EXPECT_TRUE(IsTwoModeConsistent(*g.net));
  g.Edge(1, 2);
  EXPECT_FALSE(IsTwoModeConsistent(*g.net));
}

TEST(Store, FindVertexByLabelGivesZeroWhenNoneMatches) {
  Net g(3);
  g.net->vd[2].id = "b";
  EXPECT_EQ(FindVertexByLabel(*g.net, "b"), 2);
  EXPECT_EQ(FindVertexByLabel(*g.net, "B"), 0);
  EXPECT_EQ(FindVertexByLabel(*g.net, "zz"), 0);
}

TEST(Store, CheckUndirectedOrDirected) {
  ScriptedPlatform p;
  State st(p);
  EXPECT_EQ(st.CheckUndirectedOrDirected(), 0);
  net1* net = st.NewEmptyNetwork(3, 0);
  EXPECT_EQ(st.CheckUndirectedOrDirected(), 0);
  AddLine(*net, 1, 2, 1, 1, 1, true, {}, 0);
  EXPECT_EQ(st.CheckUndirectedOrDirected(), 1);
  AddLine(*net, 2, 3, 1, 1, 1, false, {}, 0);
  EXPECT_EQ(st.CheckUndirectedOrDirected(), 0);
  AddLine(*net, 3, 3, 1, 1, 1, false, {}, 0);
  EXPECT_EQ(st.CheckUndirectedOrDirected(), 0);
  EXPECT_EQ(p.MessageTexts(),
            (std::vector<std::string>{"Network must be undirected or directed, not mixed.",
                                      "There are loops in the network. Remove them first."}));
  EXPECT_TRUE(p.messages.back().kind == MessageKind::Warning);
}

TEST(Store, NewNetworksAreNumberedAppendedAndCurrent) {
  ScriptedPlatform p;
  State st(p);
  net1* a = st.NewEmptyNetwork(2, 0);
  net1* b = st.NewEmptyNetwork(3, 0);
  EXPECT_EQ(a->oznaka_tabele, 1);
  EXPECT_EQ(b->oznaka_tabele, 2);
  EXPECT_EQ(st.CurrentNetwork, b);
  EXPECT_EQ(st.NetworkCounter, 3);
  b->vsebina = "2. b (3)";
  EXPECT_EQ(st.FindNetworkByTitle("2. b (3)"), b);
  EXPECT_EQ(st.FindNetworkByTitle("2. b"), nullptr);
}

// Random insertions and deletions against a simple model of the rings: every
// ring must keep newest-first-then-oldest order and stay consistent.
TEST(Store, RandomOperationsKeepEveryRingConsistent) {
  const int n = 30;
  Net g(n);
  std::mt19937 rng(7);
  struct Model {
    int from, to;
    bool edge;
    double val;
    linesp id;
  };
  std::vector<Model> model;  // in insertion order
  for (int step = 0; step < 3000; ++step) {
    if (model.empty() || rng() % 3 != 0) {
      Model m{int(rng() % n) + 1, int(rng() % n) + 1, rng() % 2 == 0, double(rng() % 3), 0};
      m.id = AddLine(*g.net, m.from, m.to, 1, 1, m.val, m.edge, {}, 0);
      model.push_back(m);
    } else {
      const Model victim = model[rng() % model.size()];
      DeleteLine(*g.net, victim.from, victim.to, 1, victim.edge, victim.val);
      // The oldest matching line goes.
      for (auto it = model.begin(); it != model.end(); ++it) {
        const bool same = it->edge == victim.edge && it->val == victim.val &&
                          ((it->from == victim.from && it->to == victim.to) ||
                           (it->edge && it->from == victim.to && it->to == victim.from));
        if (same) {
          model.erase(it);
          break;
        }
      }
    }
  }
  ASSERT_EQ(g.net->LineCount(), model.size());
  for (int v = 1; v <= n; ++v) {
    std::vector<linesp> expect;
    for (const Model& m : model)
      if (m.from == v || m.to == v) expect.push_back(m.id);
    if (!expect.empty()) std::rotate(expect.begin(), expect.end() - 1, expect.end());
    std::vector<linesp> got;
    ForEachLineAtVertex(*g.net, v, ModeAll, [&](linesp x) { got.push_back(x); });
    ASSERT_EQ(got, expect) << "vertex " << v;
  }
  std::vector<linesp> all;
  for (const Model& m : model) all.push_back(m.id);
  EXPECT_EQ(g.AllLines(), all);

  // Laying the records out anew keeps every ring and the ring of all lines.
  auto signature = [&](linesp x) {
    const lines& r = g.net->L(x);
    return std::make_tuple(r.i(), r.j(), r.smer(), r.edge(), r.val);
  };
  std::vector<std::vector<std::tuple<int, int, bool, bool, double>>> before(n + 1);
  for (int v = 1; v <= n; ++v)
    ForEachLineAtVertex(*g.net, v, ModeAll, [&](linesp x) { before[v].push_back(signature(x)); });
  std::vector<std::tuple<int, int, bool, bool, double>> allBefore;
  for (linesp x : g.AllLines()) allBefore.push_back(signature(x));
  CompactLines(*g.net);
  EXPECT_EQ(g.net->LineCount(), model.size());
  for (int v = 1; v <= n; ++v) {
    std::vector<std::tuple<int, int, bool, bool, double>> after;
    ForEachLineAtVertex(*g.net, v, ModeAll, [&](linesp x) { after.push_back(signature(x)); });
    ASSERT_EQ(after, before[v]) << "vertex " << v;
  }
  std::vector<std::tuple<int, int, bool, bool, double>> allAfter;
  for (linesp x : g.AllLines()) allAfter.push_back(signature(x));
  EXPECT_EQ(allAfter, allBefore);
  // The network goes on working: add and delete after compaction.
  const linesp added = AddLine(*g.net, 1, 2, 1, 1, 9.5, false, {}, 0);
  EXPECT_EQ(FindLine(*g.net, 1, 2, true, false), added);
  DeleteLine(*g.net, 1, 2, 1, false, 9.5);
  EXPECT_EQ(g.net->LineCount(), model.size());
  // The interleaved summation gives what a plain walk gives.
  for (int mode : {ModeInput, ModeOutput, ModeAll}) {
    std::vector<double> sums;
    SumLineValuesAtVertices(*g.net, mode, sums);
    for (int v = 1; v <= n; ++v) {
      double s = 0;
      ForEachLineAtVertex(*g.net, v, mode, [&](linesp x) { s += g.net->L(x).val; });
      ASSERT_EQ(sums[v], s);
    }
  }
}

}  // namespace
}  // namespace vexal
