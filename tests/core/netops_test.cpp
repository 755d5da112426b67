#include "core/netops.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <tuple>
#include <vector>

#include "core/bracket.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "common/line_records.h"
#include "common/test_folder.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

// A line as the tests compare it.
using LineKey = std::tuple<int, int, bool, bool, int, double>;  // tail, head, edge, smer, nnum, val

LineKey KeyOf(const net1& net, linesp x) {
  const lines& r = net.L(x);
  int t, h;
  LineTailHead(r, t, h);
  return {t, h, r.edge(), r.smer(), r.nnum, r.val};
}

std::vector<LineKey> AllLines(const net1& net) {
  std::vector<LineKey> out;
  ForEachLine(net, [&](linesp x) { out.push_back(KeyOf(net, x)); });
  return out;
}

std::vector<linesp> Walk(const net1& net, int v) {
  std::vector<linesp> out;
  ForEachLineAtVertex(net, v, ModeAll, [&](linesp x) { out.push_back(x); });
  return out;
}

std::vector<LineKey> WalkKeys(const net1& net, int v) {
  std::vector<LineKey> out;
  for (linesp x : Walk(net, v)) out.push_back(KeyOf(net, x));
  return out;
}

class NetOps : public test::FolderTest {
 protected:

  net1& Net(int n, int n2 = 0) { return *st.NewEmptyNetwork(n, n2); }
  linesp Arc(net1& g, int a, int b, double val = 1, int nnum = 1) {
    return AddLine(g, a, b, 1, nnum, val, false, {}, 0);
  }
  linesp Edge(net1& g, int a, int b, double val = 1, int nnum = 1) {
    return AddLine(g, a, b, 1, nnum, val, true, {}, 0);
  }

  // A random multigraph with loops, both kinds, several relations and many
  // equal values, so that every tie rule matters.
  net1& RandomNet(unsigned seed, int n, int m) {
    net1& g = Net(n);
    std::mt19937 rng(seed);
    for (int e = 0; e < m; ++e) {
      const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      const bool edge = rng() % 3 == 0;
      const int nnum = 1 + static_cast<int>(rng() % 2);
      const double val = static_cast<double>(rng() % 4);
      AddLine(g, a, b, 1, nnum, val, edge, {}, 0);
    }
    return g;
  }
};

// ---- Copies and disposal ----

TEST_F(NetOps, CopyAddsVerticesAndOwnsItsRecords) {
  net1& src = Net(3);
  src.mulnet = "*2* \"Friend\" ";
  src.vd[1].id = "a";
  src.vd[1].x = 0.25;
  src.vd[2].opis = src.NewDescriptionCell(" box ic Red");
  src.AddExtraCoordinate(1, 0.7);
  src.AddExtraCoordinate(1, 0.8);
  AddLine(src, 2, 1, 1, 2, 2.5, false, " c Blue", 0);
  Edge(src, 3, 3, 4);
  const auto srcLines = AllLines(src);

  net1* copy = CopyNetworkAddVertices(st, src, 2, true);
  EXPECT_EQ(st.CurrentNetwork, copy);
  EXPECT_EQ(copy->oznaka_tabele, 2);
  EXPECT_EQ(copy->vsebina, std::string(12, ' '));
  EXPECT_EQ(copy->dimen, 5);
  EXPECT_EQ(copy->mulnet, src.mulnet);
  EXPECT_EQ(AllLines(*copy), srcLines);
  EXPECT_EQ(copy->LineLabel(copy->L(copy->l).nextl), " c Blue");
  EXPECT_EQ(copy->vd[1].id, "a");
  EXPECT_EQ(copy->vd[1].x, 0.25);
  EXPECT_EQ(copy->VertexDescription(2), " box ic Red");
  EXPECT_EQ(copy->ExtraCoordinates(1), (std::vector<double>{0.7, 0.8}));
  for (int v : {4, 5}) {
    EXPECT_EQ(copy->vd[v].id, "v" + std::to_string(v));
    EXPECT_EQ(copy->vd[v].z, 0.5);
    EXPECT_EQ(copy->VertexDescription(v), " ");
    EXPECT_EQ(copy->ExtraCoordinates(v), (std::vector<double>{0, 0}));
  }
  copy->vd[1].id = "changed";
  EXPECT_EQ(src.vd[1].id, "a");

  net1* bare = CopyNetworkAddVertices(st, src, 0, false);
  EXPECT_EQ(bare->l, NilLine);
  EXPECT_EQ(bare->vd[2].id, "v2");
}

// A copy is record for record what adding the source's lines one by one
// gives (the links of every ring and of the ring of all lines included),
// whatever the source's own rings look like: as added, rotated or sorted by
// neighbour, with or without removed lines, transposed loops, marks without
// sign and labels.
TEST_F(NetOps, CopyEqualsAddingTheLinesOneByOne) {
  struct Case {
    const char* name;
    bool removeSome, removeMost, sortRings, rotateOneRing;
    int lines = 400;
  };
  // Large copies are made block by block of slots: a ring out of order in a
  // later block must still be found, and then the rings of the copy are
  // linked again.
  const int blocks = 2 * static_cast<int>(LinePool::kBlock) + 100;
  const int many = 8 * static_cast<int>(LinePool::kBlock) + 100;
  for (const Case& c : {Case{"as added", false, false, false, false},
                        Case{"a ring rotated", false, false, false, true},
                        Case{"rings sorted", false, false, true, false},
                        Case{"removed lines, rings sorted", true, false, true, false},
                        Case{"most lines removed, slots given back", false, true, false, false},
                        Case{"as added, three blocks", false, false, false, false, blocks},
                        Case{"a ring rotated, many blocks", false, false, false, true, many}}) {
    SCOPED_TRACE(c.name);
    net1& src = RandomNet(11, 30, c.lines);
    AddLine(src, 4, 4, 3, 1, 7, false, " c Blue", 0);
    AddLine(src, 9, 2, 2, 1, 7, true, " c Red", 0);
    if (c.removeSome)  // removed lines leave dead slots
      for (int k = 0; k < 60; ++k) {
        const lines& r = src.L(static_cast<linesp>(1 + 5 * k));
        if (LinePool::Live(r)) DeleteLine(src, r.i(), r.j(), r.nnum, r.edge(), r.val);
      }
    if (c.removeMost) {  // loops keep the successor they had as second link
      ForEachLine(src, [&](linesp x) {
        if (x % 3 != 0) src.L(x).k = 0;
      });
      RemoveLinesMarkedBelow(src, 1);
      ASSERT_EQ(src.pool.dead(), 0u);
    }
    src.L(src.l).k = -2;
    TransposeArcs(src);
    if (c.sortRings) {
      st.CurrentNetwork = &src;
      SortLineRingsByNeighbour(st, false, false, false);
    }
    if (c.rotateOneRing) src.vl[4] = Successor(src, src.vl[4], 4);
    for (int offset : {0, 4}) {
      SCOPED_TRACE(offset);
      net1& want = Net(src.dimen + offset);
      ForEachLine(src, [&](linesp x) {
        const lines& r = src.L(x);
        int tail, head;
        LineTailHead(r, tail, head);
        AddLine(want, tail + offset, head + offset, r.k, r.nnum, r.val, r.edge(), {},
                src.LineOpis(x));
      });
      net1& got = Net(src.dimen + offset);
      CopyLinesWithOffset(src, got, offset, true);
      test::ExpectSameLineRecords(got, want);
    }
    // The transposed copy is the copy with TransposeArcs done on it.
    net1* want = CopyNetworkAddVertices(st, src, 0, true);
    TransposeArcs(*want);
    const net1* got = CopyNetworkTransposed(st, src);
    EXPECT_EQ(st.CurrentNetwork, got);
    test::ExpectSameLineRecords(*got, *want);
  }
}

TEST_F(NetOps, EnlargeTitlesAndLogs) {
  net1& src = Net(4);
  Arc(src, 1, 2);
  net1* copy = EnlargeNetwork(st, src, 3);
  EXPECT_EQ(copy->vsebina, "2. Copy of N1 [3]  (7)");
  EXPECT_NE(Log().find("\r\nN 2 NCOPY 1 [3]  (7)\r\n"), std::string::npos);
  // The count comes from the user or a log line: vertex numbers past 32 bits
  // and records beyond the memory are refused before anything is made.
  p.memory.totalPhys = std::uint64_t{8} << 30;
  p.memory.availPhys = std::uint64_t{1} << 30;
  EXPECT_EQ(EnlargeNetwork(st, src, 2147483647), nullptr);
  EXPECT_EQ(p.MessageTexts().back(), "Number of additional vertices must lie between 0 and 2147483642!");
  EXPECT_EQ(EnlargeNetwork(st, src, 999999998), nullptr);
  EXPECT_EQ(p.MessageTexts().back().rfind("The network does not fit in memory: 1000000002 vertices need about ", 0),
            0u)
      << p.MessageTexts().back();
  EXPECT_EQ(st.Networks.size(), 2u);
  EXPECT_EQ(st.CurrentNetwork, copy);
}

TEST_F(NetOps, DisposeLogsAndGivesTheNumberBackOnlyWhenNewest) {
  net1* a = &Net(2);
  net1* b = &Net(3);
  net1* c = &Net(4);
  EXPECT_EQ(st.NetworkCounter, 4);
  // b is not the newest: its number cannot be given back.
  EXPECT_EQ(DisposeNetwork(st, b, true, true), a);
  EXPECT_EQ(st.NetworkCounter, 4);
  EXPECT_EQ(st.CurrentNetwork, c);  // was not the one disposed
  EXPECT_EQ(DisposeNetwork(st, c, true, true), a);
  EXPECT_EQ(st.NetworkCounter, 3);
  EXPECT_EQ(st.CurrentNetwork, a);
  EXPECT_EQ(Net(5).oznaka_tabele, 3);
  const std::string log = Log();
  EXPECT_NE(log.find("\r\nN 2 DN1  (3)\r\nN 3 DN1  (4)\r\n"), std::string::npos);

  net1* d = st.CurrentNetwork;
  EXPECT_EQ(DisposeNetwork(st, d, true, false), a);
  EXPECT_EQ(st.NetworkCounter, 4);
  EXPECT_NE(Log().find("\r\nN 3 DN  (5)\r\n"), std::string::npos);
  EXPECT_EQ(DisposeNetwork(st, a, false, false), nullptr);
  EXPECT_EQ(st.CurrentNetwork, nullptr);
  EXPECT_TRUE(st.Networks.empty());
}

TEST_F(NetOps, LineArrayModes) {
  net1& g = Net(3);
  Arc(g, 1, 2, 2);
  Arc(g, 2, 3, 5);
  Arc(g, 3, 1, 1);
  std::int64_t count = 0;
  auto values = [&](int mode) {
    std::vector<double> out;
    const auto a = MakeLineArray(g, mode, count);
    for (std::size_t k = 1; k < a.size(); ++k) out.push_back(g.L(a[k]).val);
    return out;
  };
  EXPECT_EQ(values(0), (std::vector<double>{2, 5, 1}));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(values(1), (std::vector<double>{1, 2, 5}));
  EXPECT_EQ(values(2), (std::vector<double>{5, 2, 1}));
}

// ---- Ring sorting ----

// The rings as inserting each line into a list at each of its ends would
// leave them: `before(list line, line)` says where the line goes.
template <class Before>
std::vector<std::vector<linesp>> ReferenceRings(const net1& g, Before before) {
  std::vector<std::vector<linesp>> lists(static_cast<std::size_t>(g.dimen) + 1);
  ForEachLine(g, [&](linesp x) {
    const lines& r = g.L(x);
    const std::vector<int> ends = r.loop() ? std::vector<int>{r.i()}  // a loop stands once
                                           : std::vector<int>{r.i(), r.j()};
    for (int v : ends) {
      auto& list = lists[v];
      auto it = list.begin();
      while (it != list.end() && !before(v, *it, x)) ++it;
      list.insert(it, x);
    }
  });
  // A walk visits the last of the list first, then the list from its start.
  for (auto& list : lists)
    if (!list.empty()) std::rotate(list.begin(), list.end() - 1, list.end());
  return lists;
}

TEST_F(NetOps, SortByValueMatchesListInsertion) {
  {
    net1& g = Net(4);
    Arc(g, 1, 2, 3);
    Arc(g, 1, 3, 1);
    Arc(g, 1, 4, 2);
    SortLineRingsByValue(st, 3, 1);
    EXPECT_EQ(g.L(NextLineAtVertexCyclic(g, g.vl[1], 1, ModeAll)).val, 1);
    std::vector<double> walk;
    for (linesp x : Walk(g, 1)) walk.push_back(g.L(x).val);
    EXPECT_EQ(walk, (std::vector<double>{3, 1, 2}));
  }
  for (int mode : {1, 2}) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
      net1& g = RandomNet(seed, 6, 40);
      const auto expected = ReferenceRings(g, [&](int, linesp listLine, linesp x) {
        return mode == 1 ? g.L(listLine).val >= g.L(x).val : g.L(listLine).val <= g.L(x).val;
      });
      SortLineRingsByValue(st, static_cast<std::int64_t>(g.LineCount()), mode);
      for (int v = 1; v <= g.dimen; ++v) ASSERT_EQ(Walk(g, v), expected[v]) << seed << " " << v;
    }
  }
}

TEST_F(NetOps, SortByValueReportsEvery30000Lines) {
  net1& g = Net(10);
  for (int e = 0; e < 60001; ++e) Arc(g, 1 + e % 10, 1 + (e * 7) % 10, e % 5);
  p.now = 46368.5;
  SortLineRingsByValue(st, 60001, 2);
  ASSERT_EQ(st.report.size(), 2u);
  EXPECT_EQ(st.report.Lines()[0], " 50.00% lines sorted. Time spent: 0:00:00");
  EXPECT_EQ(st.report.Lines()[1], "100.00% lines sorted. Time spent: 0:00:00");
}

// Sorted on one thread or several (which gather each vertex's lines in any
// order), the rings are the same.
TEST_F(NetOps, SortByNeighbourMatchesListInsertion) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    const int threads = seed % 2 == 0 ? 4 : 1;
    SCOPED_TRACE(threads);
    net1& g = RandomNet(seed / 2, 6 + static_cast<int>(seed), 50 * static_cast<int>(seed));
    const auto expected = ReferenceRings(g, [&](int v, linesp listLine, linesp x) {
      const int a = OtherEnd(g.L(listLine), v), b = OtherEnd(g.L(x), v);
      return a > b || (a == b && g.L(listLine).nnum >= g.L(x).nnum);
    });
    const auto lines = AllLines(g);
    st.report.Clear();
    net1* sorted = SortLineRingsByNeighbour(st, false, false, false, nullptr, threads);
    ASSERT_EQ(sorted, &g);
    for (int v = 1; v <= g.dimen; ++v) ASSERT_EQ(Walk(g, v), expected[v]) << seed << " " << v;
    EXPECT_EQ(AllLines(g), lines);  // the ring of all lines stays
    ASSERT_EQ(st.report.size(), 1u);
    EXPECT_EQ(st.report.Last(), " Sorting lines........ 100.00% finished. Time spent: 0:00:00");
  }
}

// A network large enough to be sorted on several threads: every ring runs
// by neighbour, then relation, the later line first among equals, with each
// line once at each end; the order given is the rings' and the ring of all
// lines stays.
TEST_F(NetOps, LargeSortByNeighbourOrdersEveryRing) {
  net1& g = RandomNet(9, 1500, 600000);
  AddLine(g, 7, 7, 1, 1, 1, false, {}, 0);
  AddLine(g, 7, 7, 1, 1, 1, true, {}, 0);
  const auto all = AllLines(g);
  st.CurrentNetwork = &g;
  SortedRings order;
  SortLineRingsByNeighbour(st, false, false, false, &order);
  std::vector<int> ends(g.pool.top(), 0);
  for (int v = 1; v <= g.dimen; ++v) {
    std::vector<linesp> ring;
    if (g.vl[v] != NilLine) {
      linesp x = Successor(g, g.vl[v], v);
      for (;;) {
        ring.push_back(x);
        ++ends[x];
        if (x == g.vl[v]) break;
        x = Successor(g, x, v);
      }
    }
    ASSERT_EQ(ring, std::vector<linesp>(order.lines.begin() + static_cast<std::ptrdiff_t>(order.start[v - 1]),
                                        order.lines.begin() + static_cast<std::ptrdiff_t>(order.start[v])))
        << v;
    for (std::size_t k = 1; k < ring.size(); ++k) {
      const lines& p = g.L(ring[k - 1]);
      const lines& q = g.L(ring[k]);
      const auto key = [v](const lines& r, linesp x) {
        return std::tuple(OtherEnd(r, v), r.nnum, -static_cast<std::int64_t>(x));
      };
      ASSERT_LT(key(p, ring[k - 1]), key(q, ring[k])) << v << " " << k;
    }
  }
  for (linesp x = 1; x < g.pool.top(); ++x) EXPECT_EQ(ends[x], g.L(x).loop() ? 1 : 2) << x;
  EXPECT_EQ(AllLines(g), all);
}

// What a command that changes the lines in place keeps is put back whole
// when it does not finish: every field of every live line, the newest line
// of every vertex and the relation names; on a small network with removed
// lines and on one of more than four million slots, copied on several
// threads, with removed lines too.
TEST_F(NetOps, KeptLineFieldsPutEveryLiveLineBack) {
  for (const int m : {3000, 4000000}) {
    net1& g = Net(50);
    std::mt19937 rng(static_cast<unsigned>(m));
    WriteLinesInParts(g, std::vector<std::size_t>(8, static_cast<std::size_t>(m) / 8), [&](std::size_t p, linesp first) {
      std::mt19937 part(static_cast<unsigned>(p));
      for (int e = 0; e < m / 8; ++e) {
        const int a = 1 + static_cast<int>(part() % 50), b = 1 + static_cast<int>(part() % 50);
        FillLineRecord(g.L(first + static_cast<linesp>(e)), a, b, part() % 5 == 0 ? 0 : 2,
                       1 + static_cast<int>(part() % 3), static_cast<double>(part() % 1000) / 7, part() % 3 == 0);
      }
    });
    RemoveLinesMarkedBelow(g, 1);
    g.mulnet = "relations";
    using Fields = std::tuple<linesp, linesp, std::uint16_t, std::int16_t, double>;
    auto fields = [&] {
      std::vector<Fields> out;
      ForEachLine(g, [&](linesp x) {
        const lines& r = g.L(x);
        out.emplace_back(r.nexti, r.nextj, r.nnum, r.k, r.val);
      });
      return out;
    };
    const std::vector<Fields> before = fields();
    const std::vector<linesp> newest = g.vl;
    ASSERT_LT(before.size(), static_cast<std::size_t>(m) * 9 / 10);
    {
      KeptLineFields kept(g, KeptLineFields::kValues | KeptLineFields::kMarks | KeptLineFields::kRelations |
                                 KeptLineFields::kRings);
      ForEachLine(g, [&](linesp x) {
        lines& r = g.L(x);
        r.nexti = r.nextj = NilLine;
        r.nnum = 9;
        r.k = -1;
        r.val = -0.5;
      });
      std::fill(g.vl.begin(), g.vl.end(), NilLine);
      g.mulnet.clear();
    }
    EXPECT_TRUE(fields() == before) << m;
    EXPECT_EQ(g.vl, newest);
    EXPECT_EQ(g.mulnet, "relations");
  }
}

// Two networks sorted at once, on two threads or one after the other, are
// each what sorting it alone gives, with the same report; one network given
// twice is sorted twice.
TEST_F(NetOps, SortingTwoNetworksEqualsSortingEachAlone) {
  for (std::size_t threadsFrom : {std::size_t{0}, std::size_t{1000000}}) {
    SCOPED_TRACE(threadsFrom);
    net1& a = RandomNet(3, 40, 3000);
    net1& b = RandomNet(4, 50, 2000);
    net1& wantA = RandomNet(3, 40, 3000);
    net1& wantB = RandomNet(4, 50, 2000);
    SortedRings orderA, orderB, wantOrderA, wantOrderB;
    st.report.Clear();
    for (auto [net, order] : {std::pair{&wantA, &wantOrderA}, std::pair{&wantB, &wantOrderB}}) {
      st.CurrentNetwork = net;
      SortLineRingsByNeighbour(st, false, false, false, order);
      ReportLine(st, "after");
    }
    const std::vector<std::string> wantReport = st.report.Lines();
    st.report.Clear();
    SortLineRingsOfTwoNetworks(st, a, orderA, b, orderB, "after", threadsFrom);
    EXPECT_EQ(st.report.Lines(), wantReport);
    test::ExpectSameLineRecords(a, wantA);
    test::ExpectSameLineRecords(b, wantB);
    EXPECT_EQ(orderA.start, wantOrderA.start);
    EXPECT_EQ(orderA.lines, wantOrderA.lines);
    EXPECT_EQ(orderB.start, wantOrderB.start);
    EXPECT_EQ(orderB.lines, wantOrderB.lines);
  }
  net1& c = RandomNet(5, 10, 100);
  SortedRings one, two;
  st.report.Clear();
  SortLineRingsOfTwoNetworks(st, c, one, c, two, nullptr, 0);
  EXPECT_EQ(st.report.size(), 2u);
  EXPECT_EQ(one.lines, two.lines);
}

TEST_F(NetOps, SortByNeighbourInACopyTitlesAndLogs) {
  net1& g = Net(3);
  Arc(g, 1, 3);
  Arc(g, 1, 2);
  const auto before = WalkKeys(g, 1);
  net1* sorted = SortLineRingsByNeighbour(st, true, true, true);
  ASSERT_NE(sorted, &g);
  EXPECT_EQ(st.CurrentNetwork, sorted);
  EXPECT_EQ(WalkKeys(g, 1), before);  // the source keeps its order
  // Sorted 1-2, 1-3: the walk starts at the newest, the last of the order.
  EXPECT_EQ(WalkKeys(*sorted, 1),
            (std::vector<LineKey>{{1, 3, false, true, 1, 1.0}, {1, 2, false, true, 1, 1.0}}));
  EXPECT_EQ(sorted->vsebina, "2. Sorted lines in N1 (3)");
  EXPECT_NE(Log().find("\r\nN 2 SORTLINE 1 (3)\r\n"), std::string::npos);
}

// ---- Loops and multiple lines ----

// The merge as a scan of every later line of the ring for each line.
void ReferenceMerge(net1& g, int rule) {
  if (rule == 2 || rule == 5) ForEachLine(g, [&](linesp x) { g.L(x).val = 1; });
  bool any = false;
  for (int v = 1; v <= g.dimen; ++v) {
    if (g.vl[v] == NilLine) continue;
    std::vector<linesp> ring;
    for (linesp x = Successor(g, g.vl[v], v);; x = Successor(g, x, v)) {
      ring.push_back(x);
      if (x == g.vl[v]) break;
    }
    for (std::size_t a = 0; a < ring.size(); ++a) {
      lines& A = g.L(ring[a]);
      if (A.i() != v || A.k == 0) continue;
      for (std::size_t b = a + 1; b < ring.size() && A.k > 0; ++b) {
        lines& B = g.L(ring[b]);
        if (B.i() != A.i() || B.j() != A.j() || B.nnum != A.nnum) continue;
        if (A.smer() == B.smer() && A.edge() == B.edge()) {
          B.k = 0;
          if (rule == 1 || rule == 2) A.val = A.val + B.val;
          if (rule == 3) A.val = B.val < A.val ? B.val : A.val;
          if (rule == 4) A.val = B.val > A.val ? B.val : A.val;
          any = true;
        } else if (A.edge() != B.edge()) {
          (A.edge() ? B : A).k = 0;
          any = true;
        }
      }
    }
  }
  if (any) RemoveLinesMarkedBelow(g, 1);
}

TEST_F(NetOps, MergeRulesOnParallelArcs) {
  struct Case {
    int rule;
    double value;
  };
  for (const Case& c : {Case{1, 21}, Case{2, 3}, Case{3, 5}, Case{4, 9}, Case{5, 1}}) {
    net1& g = Net(2);
    Arc(g, 1, 2, 5);
    Arc(g, 2, 1, 4);
    Arc(g, 1, 2, 7);
    Arc(g, 1, 2, 9);
    EXPECT_TRUE(DeleteLoopsOrMergeLines(st, g, false, c.rule));
    const double back = c.rule == 2 || c.rule == 5 ? 1 : 4;
    EXPECT_EQ(AllLines(g), (std::vector<LineKey>{{1, 2, false, true, 1, c.value},
                                                 {2, 1, false, false, 1, back}}))
        << c.rule;
  }
}

TEST_F(NetOps, EdgeWinsOverParallelArcsOfItsRelation) {
  net1& g = Net(3);
  Arc(g, 1, 2, 1, 1);
  Edge(g, 2, 1, 6, 1);
  Arc(g, 2, 1, 1, 1);
  Arc(g, 1, 2, 1, 2);  // another relation: stays
  Edge(g, 1, 2, 2, 2);  // ... and wins there
  Arc(g, 2, 3, 1, 1);
  EXPECT_TRUE(DeleteLoopsOrMergeLines(st, g, false, 1));
  EXPECT_EQ(AllLines(g), (std::vector<LineKey>{{1, 2, true, true, 1, 6.0},
                                               {1, 2, true, true, 2, 2.0},
                                               {2, 3, false, true, 1, 1.0}}));
  net1& h = Net(2);
  Arc(h, 1, 2);
  EXPECT_FALSE(DeleteLoopsOrMergeLines(st, h, false, 1));
  EXPECT_EQ(st.report.Lines()[st.report.size() - 2], " 100.00% finished.");
}

// Rings as the lines were added, and rings in another order (sorted by
// neighbour), where the order of the walk decides survivors and sums.
TEST_F(NetOps, MergeMatchesTheScanOfEveryLaterLine) {
  for (bool sortFirst : {false, true})
    for (int rule = 1; rule <= 5; ++rule)
      for (unsigned seed = 1; seed <= 15; ++seed) {
        net1& g = RandomNet(seed, 5, 60);
        net1& ref = RandomNet(seed, 5, 60);
        ForEachLine(g, [&](linesp x) { g.L(x).val += 0.1 * x; });  // sums depend on order
        ForEachLine(ref, [&](linesp x) { ref.L(x).val += 0.1 * x; });
        if (sortFirst)
          for (net1* h : {&g, &ref}) {
            st.CurrentNetwork = h;
            SortLineRingsByNeighbour(st, false, false, false);
          }
        ReferenceMerge(ref, rule);
        DeleteLoopsOrMergeLines(st, g, false, rule);
        ASSERT_EQ(AllLines(g), AllLines(ref)) << sortFirst << " " << rule << " " << seed;
        for (int v = 1; v <= g.dimen; ++v) ASSERT_EQ(WalkKeys(g, v), WalkKeys(ref, v));
      }
}

TEST_F(NetOps, RemovesLoops) {
  net1& g = Net(3);
  Arc(g, 1, 1);
  Edge(g, 1, 2);
  Edge(g, 3, 3);
  EXPECT_TRUE(DeleteLoopsOrMergeLines(st, g, true, 0));
  EXPECT_EQ(AllLines(g), (std::vector<LineKey>{{1, 2, true, true, 1, 1.0}}));
  EXPECT_EQ(g.vl[3], NilLine);
  EXPECT_EQ(st.report.Lines()[2], "Removing loops");
  EXPECT_FALSE(DeleteLoopsOrMergeLines(st, g, true, 0));
}

// A hub with 300000 lines: a scan of every later line for each line would
// take hours; grouping keeps it near-linear.
TEST_F(NetOps, MergeAndSortAtAHubAreNotQuadratic) {
  const int n = 150001;
  net1& g = Net(n);
  for (int v = 2; v <= n; ++v) Arc(g, 1, v, 1);
  for (int v = n; v >= 2; --v) Arc(g, 1, v, 2);
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(DeleteLoopsOrMergeLines(st, g, false, 1));
  EXPECT_EQ(g.LineCount(), static_cast<std::size_t>(n - 1));
  EXPECT_EQ(g.L(FindLine(g, 1, 77, true, false)).val, 3);
  SortLineRingsByNeighbour(st, false, false, false);
  EXPECT_EQ(OtherEnd(g.L(g.vl[1]), 1), n);
  SortLineRingsByValue(st, n - 1, 1);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 20.0);
}

}  // namespace
}  // namespace vexal
