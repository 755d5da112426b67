// Shrinking by a partition or a hierarchy, the connection types against a
// plain rendering of their rules, and coordinates from a shrunk network.
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/arrays.h"
#include "core/intlists.h"
#include "core/state.h"
#include "objects/hierarchy.h"
#include "objects/partitions.h"
#include "transform/shrink.h"
#include "transform_fixture.h"

namespace vexal {
namespace {

using Shrink = TransformTest;
using V = std::vector<std::string>;

TEST_F(Shrink, MinimumNumberOfLinks) {
  // Classes 1 = {1, 2}, 2 = {3, 4}; vertex 5 of class 0 stays single.
  net1& g = Net(5);
  g.vd[3].id = "c";
  Arc(g, 1, 3, 1);
  Arc(g, 2, 4, 2);  // parallel to the first between the classes
  Arc(g, 3, 1, 4);  // the opposite direction
  Edge(g, 1, 4, 8);
  Arc(g, 2, 3, 16, 2);  // another relation
  Arc(g, 1, 2, 32);     // inside class 1: a loop
  Arc(g, 5, 5, 64);     // unshrunk: copied
  Partition({1, 1, 2, 2, 0});
  // The numbers are the threshold, the class left unshrunk and the density of connection type 10;
  // the first flag asks for a partition of the shrunk network, the second for the log.
  ASSERT_TRUE(ShrinkNetworkByPartition(st, 1, 0, 0, true, true));
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(r.dimen, 3);
  // Classes 1 and 2 become vertices 1 and 2, and vertex 5 follows them as 3. Arcs 1->3 and 2->4
  // merge to 1 + 2 = 3; the opposite arc, the edge and the line of relation 2 each stay apart.
  EXPECT_EQ(Lines(r), (V{"1->2 3", "2->1 4", "1-2 8", "1->2 16 r2", "1->1 32", "3->3 64"}));
  EXPECT_EQ(r.vd[1].id, "#v1");
  // A class of several members is labelled with # and the label of its first member, here vertex
  // 3.
  EXPECT_EQ(r.vd[2].id, "#c");
  EXPECT_EQ(r.vsebina, "2. Shrinking N1 according to C1 [1,0] (3)");
  EXPECT_EQ(LastCommand(), "N 2 SHR 1 1 [1 ,0,1] (3)");
  EXPECT_EQ(st.CurrentPartition->p, (std::vector<std::int32_t>{0, 1, 2, 0}));
  EXPECT_EQ(st.CurrentPartition->vsebina, "2. Shrinking C1 [0] (3)");

  // Threshold 2: only the merged pair of parallel arcs stays.
  st.CurrentNetwork = &g;
  // The first call made the partition of the shrunk network current. That one has three vertices,
  // so the partition of the five vertices of g must be put back before g is shrunk again.
  st.CurrentPartition = st.Partitions[0].get();
  ASSERT_TRUE(ShrinkNetworkByPartition(st, 2, 0, 0, false, true));
  // The threshold also takes the copied loop of vertex 5, which counts as one line.
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->2 3"}));
  EXPECT_EQ(LastCommand(), "N 3 SHR 1 1 [2 ,0,2] (3)");

  // Class 2 left unshrunk: its members stay single, class 0 shrinks.
  st.CurrentNetwork = &g;
  ASSERT_TRUE(ShrinkNetworkByPartition(st, 0, 2, 0, true, true));
  EXPECT_EQ(st.CurrentNetwork->dimen, 4);
  // Classes 2 and 0 change roles: class 1 becomes vertex 1, the old class 0 (vertex 5) becomes
  // vertex 2, and vertices 3 and 4 follow singly. The new partition still gives them their
  // original classes, 1, 0, 2 and 2.
  EXPECT_EQ(st.CurrentPartition->p, (std::vector<std::int32_t>{0, 1, 0, 2, 2}));
  EXPECT_EQ(st.CurrentNetwork->vd[2].id, "v5");  // one member: its own label
}

TEST_F(Shrink, OnlyClassZeroKeepsEveryVertexAndLine) {
  net1& g = Net(3);
  Arc(g, 3, 1, 2);
  Edge(g, 2, 2, 5);
  Partition({0, 0, 0});
  ASSERT_TRUE(ShrinkNetworkByPartition(st, 0, 0, 0, false, false));
  EXPECT_EQ(Lines(*st.CurrentNetwork), Lines(g));
  // The last flag is false, so the shrinking succeeds without logging a command.
  EXPECT_EQ(LastCommand(), "");
}

TEST_F(Shrink, MergedLinesCountUpToTheMarkCap) {
  net1& g = Net(2);
  for (int k = 0; k < 40000; ++k) Arc(g, 1, 2, 1);
  Partition({1, 2});
  ASSERT_TRUE(ShrinkNetworkByPartition(st, 32765, 0, 0, false, false));
  // The count of merged lines stops at 32765 while the values go on being summed. Threshold 32765
  // therefore keeps the line with its full value 40000, and 32766 is more than a merged line can
  // reach.
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->2 40000"}));
  st.CurrentNetwork = &g;
  ASSERT_TRUE(ShrinkNetworkByPartition(st, 32766, 0, 0, false, false));
  EXPECT_TRUE(Lines(*st.CurrentNetwork).empty());
}

// The lines of a shrinking by the minimum number of links t, merged one
// line after another as the rule says: each line with a shrunk end joins
// the first line of its ends (either way for an edge), relation and kind,
// the values summed in the order of the lines; the others are copied.
struct PlainLine {
  // While lines are merged, k holds the number joined so far; it is set back to 1 before the
  // comparison. The defaulted operator compares val exactly, so the sums must be formed in the
  // same order as in the tested code.
  int from, to, k, nnum;
  bool edge;
  double val;
  std::string label;
  bool operator==(const PlainLine&) const = default;
};
// The classes are indexed from 1, with a filler at 0, and have already been exchanged, so class 0
// here means unshrunk.
std::vector<PlainLine> PlainShrinkLines(const net1& g, const std::vector<std::int32_t>& classes, int t) {
  std::vector<std::int32_t> m;
  int after = 0, before = 0;
  // Afterwards m holds the new number of each vertex: the nonzero classes come first, then the
  // vertices of class 0, one number apiece.
  CanonicalRenumberZerosApart(classes, m, g.dimen, after, before);
  std::map<std::tuple<int, int, int, bool>, std::size_t> first;
  std::vector<PlainLine> out;
  ForEachLine(g, [&](linesp x) {
    const lines& l = g.L(x);
    int tail, head;
    LineTailHead(l, tail, head);
    if (classes[tail] == 0 && classes[head] == 0) {
      out.push_back({m[tail], m[head], l.k, l.nnum, l.edge(), l.val, g.LineLabel(x)});
      return;
    }
    // Ordering the ends in the key lets the edges 1-2 and 2-1 meet in one entry. Arcs keep their
    // direction, so 1->2 and 2->1 stay two lines.
    int a = m[tail], b = m[head];
    if (l.edge() && a > b) std::swap(a, b);
    // The map stores the position in out that a new line is about to take. If the key is already
    // there, the entry is left alone and leads back to the first line of the group.
    const auto [at, fresh] = first.try_emplace({a, b, l.nnum, l.edge()}, out.size());
    if (fresh) {
      out.push_back({m[tail], m[head], 1, l.nnum, l.edge(), l.val, ""});
    } else {
      PlainLine& r = out[at->second];
      r.k = std::min(r.k + 1, 32765);
      r.val += l.val;
    }
  });
  // The threshold can be applied only after the whole walk, since a group may still grow until the
  // last line. Copied lines carry their own mark as count and are dropped by the same test.
  std::erase_if(out, [t](const PlainLine& r) { return r.k < t; });
  for (PlainLine& r : out) {
    r.k = 1;
    if (r.edge && r.from > r.to) std::swap(r.from, r.to);  // as an edge is read back
  }
  return out;
}

TEST_F(Shrink, MergedLinesAsMergingOneByOne) {
  // Networks from a few lines to tens of thousands (which the merge spreads
  // over many parts), with edges, relations, labels, removed lines, the
  // unshrunk class exchanged, and thresholds.
  struct Case {
    int n, lines, classes, d, t;
    bool withZeros, removeSome;
  };
  // The last row draws from 2000 classes for 2000 vertices, so few lines run parallel, and
  // threshold 3 has to drop the smaller groups. The row with d = 2 leaves a class other than 0
  // unshrunk.
  const Case cases[] = {
      {12, 40, 3, 0, 0, true, false},        {200, 3000, 20, 0, 0, true, true},
      {3000, 70000, 300, 0, 0, true, true},  {5000, 40000, 3, 0, 2, false, false},
      {4000, 50000, 600, 2, 1, true, false}, {3000, 30000, 1, 0, 0, true, true},
      {2000, 20000, 2000, 0, 3, false, true},
  };
  // A fixed seed makes a failing network come back when the test is run again.
  std::mt19937 rng(5);
  for (const Case& c : cases) {
    net1& g = Net(c.n);
    std::uniform_int_distribution<int> vertex(1, c.n), kind(0, 9);
    std::uniform_real_distribution<double> value(-1, 3);
    for (int e = 0; e < c.lines; ++e) {
      const int a = vertex(rng), b = vertex(rng), r = kind(rng) == 0 ? 2 : 1;
      const std::string label = kind(rng) == 0 ? "l" + std::to_string(e % 7) : "";
      // Marked 0, to be removed.
      const int k = c.removeSome && kind(rng) < 2 ? 0 : 1;
      AddLine(g, a, b, k, r, value(rng), kind(rng) < 3, label, 0);
    }
    // Removal happens before the expected lines are computed, so both sides work on a network
    // whose line storage has had entries taken out.
    if (c.removeSome) RemoveLinesMarkedBelow(g, 1);
    std::uniform_int_distribution<int> klass(c.withZeros ? 0 : 1, c.classes);
    std::vector<std::int32_t> classes(static_cast<std::size_t>(c.n));
    for (auto& x : classes) x = klass(rng);
    Partition(classes);
    std::vector<std::int32_t> exchanged(1, 0);
    // Swaps class d and class 0, as the shrinking is asked to do: with d = 2 the classes 0, 2, 5
    // become 2, 0, 5. With d = 0 they stay as they are.
    for (std::int32_t x : classes) exchanged.push_back(x == c.d ? 0 : x == 0 ? c.d : x);
    const std::vector<PlainLine> expected = PlainShrinkLines(g, exchanged, c.t);
    ASSERT_TRUE(ShrinkNetworkByPartition(st, c.t, c.d, 0, false, false)) << c.lines;
    const net1& r = *st.CurrentNetwork;
    std::vector<PlainLine> made;
    ForEachLine(r, [&](linesp x) {
      const lines& l = r.L(x);
      int tail, head;
      LineTailHead(l, tail, head);
      made.push_back({tail, head, l.k, l.nnum, l.edge(), l.val, r.LineLabel(x)});
    });
    EXPECT_EQ(made.size(), expected.size()) << c.lines << " lines, " << c.classes << " classes";
    // Comparing to a plain bool keeps a failure from printing tens of thousands of lines. The
    // order of the lines counts too, as the vectors are compared element by element.
    EXPECT_TRUE(made == expected) << c.lines << " lines, " << c.classes << " classes";
  }
}

TEST_F(Shrink, ClassesOutsideTheRangeAreRefused) {
  Net(3);
  Partition({1, -2, 3});
  EXPECT_FALSE(ShrinkNetworkByPartition(st, 1, 0, 0, true, true));
  EXPECT_EQ(Messages().back(), "Vertex 2 is in class -2: shrinking needs classes from 0 to 999999997!");
  Partition({1, 2, 999999998});
  EXPECT_FALSE(ShrinkNetworkByPartition(st, 1, 0, 0, true, true));
  EXPECT_EQ(Messages().back(), "Vertex 3 is in class 999999998: shrinking needs classes from 0 to 999999997!");
  EXPECT_EQ(st.Networks.size(), 1u);
  // Both partitions are those the test set up itself; the refused calls added none, although they
  // asked for one.
  EXPECT_EQ(st.Partitions.size(), 2u);
  Partition({1, 2, 3});
  Partition({1, 2});
  // The current partition has two vertices and the network three, so the sizes do not match.
  EXPECT_FALSE(ShrinkNetworkByPartition(st, 1, 0, 0, true, true));
  EXPECT_EQ(Messages().back(), "Cannot Shrink!");
}

TEST_F(Shrink, LabelsOfClassVertices) {
  net1& g = Net(5);
  g.vd[2].id = "b";
  g.vd[2].x = 0.25;
  g.vd[3].x = 0.75;
  Partition({60000000, 1, 1, 7, 60000000});
  ASSERT_TRUE(ShrinkNetworkByPartition(st, 0, 0, 0, false, false));
  const net1& r = *st.CurrentNetwork;
  ASSERT_EQ(r.dimen, 3);
  // Classes are numbered in the order of their first member, so class 60000000 of vertex 1 becomes
  // vertex 1. It is drawn as empty and has no label, although it has two members.
  EXPECT_EQ(r.vd[1].id, "");
  EXPECT_EQ(r.VertexDescription(1), " empty x_fact 0.01 y_fact 0.01");
  EXPECT_EQ(r.vd[2].id, "#b");
  // The vertex of a class is placed at the mean of its members: (0.25 + 0.75) / 2 = 0.5.
  EXPECT_DOUBLE_EQ(r.vd[2].x, 0.5);
  EXPECT_EQ(r.vd[3].id, "v4");
}

// ---- Connection types against the rules as written ----

// The lines of a shrinking by connection type T, computed with a count for
// every vertex and class and a flag for every pair of classes, as the rules
// say it; classes after the exchange with the unshrunk class.
V PlainConnectionType(const net1& net, const std::vector<std::int32_t>& cls, int T, double x) {
  const int n = net.dimen;
  std::vector<std::int32_t> m;
  int K = 0, nNew = 0;
  CanonicalRenumberZerosApart(cls, m, n, nNew, K);
  std::vector<int> S(K + 1, 0);
  for (int v = 1; v <= n; ++v)
    if (cls[v] != 0) ++S[m[v]];
  // For type 10 the density concerns the class as a whole, so a row of M is a new vertex and sums
  // its members. The other types put a condition on single members and need a row for each old
  // vertex.
  const int R = T == 10 ? nNew : n;
  auto row = [&](int v) { return T == 10 ? m[v] : v; };
  std::vector<std::vector<int>> M(R + 1, std::vector<int>(K + 1, 0));
  // Types 3 and 4 start from no arc, and one fitting member sets it. The other types start from an
  // arc between each pair of classes, and one failing row clears it.
  std::vector<std::vector<char>> B(K + 1, std::vector<char>(K + 1, T == 3 || T == 4 ? 0 : 1));
  V out;
  auto arc = [&](int a, int b) { out.push_back(std::to_string(a) + "->" + std::to_string(b) + " 1"); };
  // Fills M[u][Y] with the lines from u to class Y, or from class Y to u when outward is false; an
  // edge counts in both directions. Lines between two unshrunk vertices go straight to the output
  // in the outward pass, so that they appear once.
  auto count = [&](bool outward) {
    for (auto& r : M) std::fill(r.begin(), r.end(), 0);
    ForEachLine(net, [&](linesp e) {
      const lines& l = net.L(e);
      int f, h;
      LineTailHead(l, f, h);
      if (cls[l.i()] != 0 || cls[l.j()] != 0) {
        if (outward) {
          if (cls[h] != 0) ++M[row(f)][m[h]];
          if (l.edge() && cls[f] != 0) ++M[row(h)][m[f]];
        } else {
          if (cls[f] != 0) ++M[row(h)][m[f]];
          if (l.edge() && cls[h] != 0) ++M[row(f)][m[h]];
        }
      } else if (outward) {
        out.push_back(std::to_string(m[f]) + (l.edge() ? "-" : "->") + std::to_string(m[h]) + " 1");
      }
    });
  };
  auto shrunkRow = [&](int u) { return T == 10 ? u <= K : cls[u] != 0; };
  auto classOf = [&](int u) { return T == 10 ? u : m[u]; };
  auto newVertex = [&](int u) { return T == 10 ? u : m[u]; };
  auto outArc = [&](int c, int Y) {
    switch (T) {
      case 1: return c == 0;
      case 4: case 5: return c >= 1;
      case 9: return c == 1;
      case 10: return c >= x * S[Y];
      default: return c >= S[Y];
    }
  };
  auto inArc = [&](int c, int Y) {
    switch (T) {
      case 1: return c == 0;
      case 3: case 6: return c >= 1;
      case 8: return c == 1;
      case 10: return c >= x * S[Y];
      default: return c >= S[Y];
    }
  };
  // These types judge a pair of classes by the lines that come in, so their test has to run on the
  // inward counts, and it sets B[Y][X] instead of B[X][Y].
  const bool inTypes = T == 4 || T == 6 || T == 8;
  // Test: the class-pair rule on the counts given, and the unshrunk arcs of
  // their direction; Companion: the unshrunk arcs of the other direction.
  auto test = [&](bool outCounts) {
    for (int u = 1; u <= R; ++u)
      for (int Y = 1; Y <= K; ++Y) {
        const int c = M[u][Y];
        if (shrunkRow(u)) {
          const int X = classOf(u);
          switch (T) {
            case 1: if (c > 0) B[X][Y] = 0; break;
            // Within its own class a member needs lines to the others only: in a class of two, one
            // line from each member is enough for the loop.
            case 2: if (c < (Y == X ? S[Y] - 1 : S[Y])) B[X][Y] = 0; break;
            case 3: if (c >= S[Y]) B[X][Y] = 1; break;
            case 4: if (c >= S[Y]) B[Y][X] = 1; break;
            case 5: case 7: if (c == 0) B[X][Y] = 0; break;
            case 6: if (c == 0) B[Y][X] = 0; break;
            case 8: if (c != 1) B[Y][X] = 0; break;
            case 9: if (c != 1) B[X][Y] = 0; break;
            case 10:
              // The limit is the density times the number of possible lines: S * (S - 1) within a
              // class, the product of the sizes between two. A class of 4 at density 0.5 needs 0.5
              // * 4 * 3 = 6.
              if (c < (X == Y ? x * S[X] * (S[X] - 1) : x * S[X] * S[Y])) B[X][Y] = 0;
              break;
          }
        } else if (outCounts ? outArc(c, Y) : inArc(c, Y)) {
          if (outCounts) arc(newVertex(u), Y);
          else arc(Y, newVertex(u));
        }
      }
  };
  auto companion = [&](bool outCounts) {
    for (int u = T == 10 ? K + 1 : 1; u <= R; ++u)
      for (int Y = 1; Y <= K; ++Y) {
        const int c = M[u][Y];
        if (shrunkRow(u)) {
          // Type 7 asks for both directions: the outward test has already required a line from
          // each member of the first class, and this one requires a line into each member of the
          // second.
          if (T == 7 && !outCounts && c == 0) B[Y][classOf(u)] = 0;
        } else if (outCounts ? outArc(c, Y) : inArc(c, Y)) {
          if (outCounts) arc(newVertex(u), Y);
          else arc(Y, newVertex(u));
        }
      }
  };
  // The second count overwrites M, so the outward counts must be used up first. The order also
  // fixes the expected output: copied lines, arcs of unshrunk vertices by direction, and arcs
  // between classes last.
  count(true);
  if (inTypes) companion(true);
  else test(true);
  count(false);
  if (inTypes) test(false);
  else companion(false);
  for (int X = 1; X <= K; ++X)
    for (int Y = 1; Y <= K; ++Y)
      if (B[X][Y]) arc(X, Y);
  return out;
}

TEST_F(Shrink, ConnectionTypesFollowTheirRules) {
  std::mt19937 rng(11);
  for (int round = 0; round < 60; ++round) {
    // The 60 rounds give each of the ten types six networks. Type 10 falls on rounds 9, 19, 29 and
    // so on, where the density is 0.3, 0.1 or 0.5.
    const int T = 1 + round % 10;
    const int n = 6 + round % 7;
    net1& g = Net(n);
    std::uniform_int_distribution<int> vertex(1, n), kind(0, 5);
    const int lines = (round % 3 == 0) ? 3 * n : n;
    for (int e = 0; e < lines; ++e) {
      const int a = vertex(rng), b = vertex(rng);
      if (a == b && kind(rng) < 4) continue;
      AddLine(g, a, b, 1, 1, 1, kind(rng) == 0, {}, 0);
    }
    std::uniform_int_distribution<int> klass(0, 3);
    std::vector<std::int32_t> classes(n);
    for (auto& c : classes) c = klass(rng);
    const int d = round % 4 == 1 ? 2 : 0;
    Partition(classes);
    std::vector<std::int32_t> exchanged(1, 0);
    for (std::int32_t c : classes) exchanged.push_back(c == d ? 0 : c == 0 ? d : c);
    const double x = T == 10 ? 0.1 * (round % 6) : 0;
    const V expected = PlainConnectionType(g, exchanged, T, x);
    // A negative threshold selects the connection type: -T stands for type T.
    ASSERT_TRUE(ShrinkNetworkByPartition(st, -T, d, x, false, true)) << round;
    EXPECT_EQ(Lines(*st.CurrentNetwork), expected) << "round " << round << ", type " << T;
  }
}

TEST_F(Shrink, ConnectionTypeExamples) {
  // Two classes without any line between them: Null gives arcs both ways
  // and loops.
  net1& g = Net(4);
  Arc(g, 1, 2);
  Arc(g, 2, 1);
  Partition({1, 1, 2, 2});
  ASSERT_TRUE(ShrinkNetworkByPartition(st, -1, 0, 0, false, true));
  // Class 1 has lines inside and gets no loop; class 2 has none and does.
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->2 1", "2->1 1", "2->2 1"}));
  EXPECT_EQ(LastCommand(), "N 2 SHR 1 1 [-1 ,0,2] (2)");
  // Complete: class 1 linked both ways gets a loop; vertex 5 linked to both
  // members of class 1 gets an arc to it.
  net1& h = Net(5);
  Arc(h, 1, 2);
  Arc(h, 2, 1);
  Arc(h, 5, 1);
  Arc(h, 5, 2);
  Partition({1, 1, 2, 2, 0});
  ASSERT_TRUE(ShrinkNetworkByPartition(st, -2, 0, 0, false, true));
  // Vertex 5 becomes 3, after the two classes. Its arc comes first because arcs of unshrunk
  // vertices are written before those between classes.
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"3->1 1", "1->1 1"}));
  // Degree density 0.5 in a class of 4 members: 6 arcs give a loop, 5 not.
  net1& dd = Net(4);
  for (auto [a, b] : std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}, {2, 4}})
    Arc(dd, a, b);
  Partition({1, 1, 1, 1});
  ASSERT_TRUE(ShrinkNetworkByPartition(st, -10, 0, 0.5, false, true));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->1 1"}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "6. Shrinking N5 according to C3 [-10 0.500,0] (1)");
  EXPECT_EQ(LastCommand(), "N 6 SHR 5 3 [-10  0.500,0,2] (1)");
  st.CurrentNetwork = &dd;
  // Marks one of the six arcs for removal, which leaves 5, below the 6 that density 0.5 asks for.
  dd.L(dd.l).k = 0;
  RemoveLinesMarkedBelow(dd, 1);
  ASSERT_TRUE(ShrinkNetworkByPartition(st, -10, 0, 0.5, false, true));
  EXPECT_TRUE(Lines(*st.CurrentNetwork).empty());
  // 5 >= 4 lines: a loop at a density of a third, which the line keeps exactly.
  st.CurrentNetwork = &dd;
  ASSERT_TRUE(ShrinkNetworkByPartition(st, -10, 0, 1.0 / 3, false, true));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->1 1"}));
  // The description rounds the density to three decimals, but the command must give the same
  // number when it is read back, so it is written with as many digits as that takes.
  EXPECT_EQ(LastCommand(), "N 8 SHR 5 3 [-10 0.3333333333333333,0,2] (1)");
}

TEST_F(Shrink, NullOfManyClassesDoesNotFitAndSaysSo) {
  net1& g = Net(30000);
  std::vector<std::int32_t> classes(30000);
  for (int v = 0; v < 30000; ++v) classes[v] = v + 1;
  Partition(classes);
  p.memory.totalPhys = 1u << 30;
  p.memory.availPhys = 1u << 30;
  EXPECT_FALSE(ShrinkNetworkByPartition(st, -1, 0, 0, false, true));
  // No line joins the 30000 classes, so type 1 would give an arc for each ordered pair, loops
  // included: 30000 * 30000 = 900000000. The memory is set to 1 GiB to make the refusal
  // independent of the machine, and rfind from position 0 compares the start of the message.
  EXPECT_EQ(Messages().back().rfind("The result does not fit in memory: 900000000 lines", 0), 0u);
  EXPECT_EQ(st.CurrentNetwork, &g);
}

// ---- Hierarchies ----

TEST_F(Shrink, ByHierarchy) {
  net1& g = Net(6);
  Arc(g, 1, 2);
  Arc(g, 2, 3);
  Arc(g, 5, 6);
  Arc(g, 6, 5);
  hier* h = NewHierarchy(st);
  h->dimen = 6;
  vozel* close = AddHierarchyChild(h->k, "teams", "", 0, Close, 0, 2);
  vozel* cut = AddHierarchyChild(h->k, "cut", "", 0, Cut, 0, 3);
  vozel* border = AddHierarchyChild(h->k, "edge", "", 0, Border, 0, 4);
  AddToRing(close->cluster, 1);
  AddToRing(close->cluster, 2);
  AddToRing(cut->cluster, 3);
  AddToRing(cut->cluster, 4);
  AddToRing(border->cluster, 5);
  AddToRing(border->cluster, 6);
  ASSERT_TRUE(ShrinkNetworkByHierarchy(st, 0, 0));
  const net1& r = *st.CurrentNetwork;
  // The close class and the cut class give one vertex each, while border vertices 5 and 6 stay
  // separate: 1 + 1 + 2 = 4.
  ASSERT_EQ(r.dimen, 4);
  EXPECT_EQ(r.vd[1].id, "teams");
  EXPECT_EQ(r.vd[2].id, "");  // a cut class: invisible
  EXPECT_EQ(r.vd[3].id, "");  // border vertices: invisible, alone
  EXPECT_EQ(r.VertexDescription(3), " empty x_fact 0.01 y_fact 0.01");
  EXPECT_EQ(Lines(r), (V{"1->1 1", "1->2 1"}));  // no line between two border vertices
  EXPECT_EQ(r.vsebina, "2. Shrinking N1 according to H1 [0] (4)");
  EXPECT_EQ(LastCommand(), "N 2 SHRH 1 1  [0] (4)");

  // The network has six vertices, so a member numbered 9 has no counterpart in it.
  AddToRing(border->cluster, 9);
  st.CurrentNetwork = &g;
  EXPECT_FALSE(ShrinkNetworkByHierarchy(st, 0, 0));
  EXPECT_EQ(Messages().back(), "Number in hierarchy to big!");
}

TEST_F(Shrink, CoordinatesBackFromTheShrunkNetwork) {
  net1& full = Net(4);
  Arc(full, 1, 3);
  Partition({1, 1, 0, 2});
  ASSERT_TRUE(ShrinkNetworkByPartition(st, 0, 0, 0, false, false));
  net1& shrunk = *st.CurrentNetwork;
  shrunk.vd[1].x = 0.1;
  shrunk.vd[2].x = 0.2;
  shrunk.vd[3].x = 0.3;
  ASSERT_TRUE(CoordinatesFromShrunkNetwork(st, shrunk, full, false, 0));
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(r.LineCount(), 1u);
  std::vector<double> xs;
  for (int v = 1; v <= 4; ++v) xs.push_back(r.vd[v].x);
  // Vertices 1 and 2 take the place of class 1, vertex 4 that of class 2. Unshrunk vertex 3 was
  // numbered after the classes, so its coordinate comes from shrunk vertex 3.
  EXPECT_EQ(xs, (std::vector<double>{0.1, 0.1, 0.3, 0.2}));
  EXPECT_EQ(r.vsebina, "3. Replace coordinates in N1 using shrinking N2 according to C1 [0] (4)");
  EXPECT_EQ(LastCommand(), "N 3 SHRCOORC 2 1 1 0 (4)");

  // With class 1 unshrunk the same partition would give four vertices instead of the three of the
  // shrunk network, so the unshrunk class must be the one used for shrinking.
  EXPECT_FALSE(CoordinatesFromShrunkNetwork(st, shrunk, full, false, 1));
  EXPECT_EQ(Messages().back(), "Partition/Hierarchy does not match!");
  EXPECT_FALSE(CoordinatesFromShrunkNetwork(st, full, shrunk, false, 0));
  EXPECT_EQ(Messages().back(), "First network must be of lower dimension!");
}

}  // namespace
}  // namespace vexal
