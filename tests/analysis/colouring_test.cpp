// Greedy colourings, their completion, the neighbour colour counts and the
// leader partition: the small cases that fix the rules, the faults a partial
// colouring with large classes or an edge counted twice would show, and on
// random networks the defining property (neighbours never share a colour).
#include "analysis/colouring.h"

#include <random>

#include "fixture.h"
#include "objects/partitions.h"

namespace vexal {
namespace {

using Colouring = AnalysisTest;

// The ends of a line. Whether it becomes an edge or an arc is decided where it is added.
struct Pair {
  int a, b;
};

std::vector<std::int32_t> Values(const clu1& c) { return {c.p.begin() + 1, c.p.begin() + 1 + c.dimen}; }

// Makes a partition when the flag is true and a permutation when it is false, filling it from slot
// 1 because vertices count from 1. The commands take only the state, so the object must be
// registered there; the returned pointer serves the later checks.
clu1* Objects(State& st, const std::vector<std::int32_t>& values, bool partition) {
  clu1* c = NewPartition(st, static_cast<int>(values.size()), partition);
  std::copy(values.begin(), values.end(), c->p.begin() + 1);
  return c;
}

TEST_F(Colouring, GreedyAndCompletedColourings) {
  const std::vector<Pair> triangle{{1, 2}, {2, 3}, {1, 3}}, path{{1, 2}, {2, 3}};
  struct Case {
    const char* name;
    std::vector<Pair> edges;
    std::vector<std::int32_t> order;
    // In a given start, 0 marks a vertex still to be coloured; other classes, negative ones
    // included, are kept.
    std::vector<std::int32_t> start;  // empty: Create New
    std::vector<std::int32_t> colours;
    // The largest class and not the number of different ones: {7, 1, 2} is reported as 7, {-1, 2,
    // 1} as 2.
    int count;
  };
  // Each vertex in turn takes the smallest colour from 1 that no neighbour has. From the middle of
  // the path, vertex 2 gets 1 and both ends then get 2. With start {7, 0, 0}, vertex 2 sees only 7
  // and takes 1, so vertex 3 takes 2.
  const Case cases[] = {
      {"triangle", triangle, {1, 2, 3}, {}, {1, 2, 3}, 3},
      {"path", path, {1, 2, 3}, {}, {1, 2, 1}, 2},
      {"path from the middle", path, {2, 1, 3}, {}, {2, 1, 2}, 2},
      {"completed path", path, {1, 2, 3}, {1, 0, 1}, {1, 2, 1}, 2},
      // A class above n cannot clash with the colours 1..n given here.
      {"class above n", path, {1, 2, 3}, {7, 0, 0}, {7, 1, 2}, 7},
      {"negative class kept", path, {1, 2, 3}, {-1, 0, 1}, {-1, 2, 1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Net(3);
    for (const Pair& e : c.edges) Edge(g, e.a, e.b);
    clu1* perm = Objects(st, c.order, false);
    if (c.start.empty()) {
      ASSERT_TRUE(GreedyColoring(st));
    } else {
      clu1* start = Objects(st, c.start, true);
      ASSERT_TRUE(CompleteColoring(st));
      // The completed colouring must be a new object, leaving the start available for another run.
      EXPECT_NE(st.CurrentPartition, start);
      EXPECT_EQ(Values(*start), c.start) << "the starting partition is kept";
    }
    EXPECT_EQ(Values(*st.CurrentPartition), c.colours);
    // Every case adds new objects, so the numbers in the expected description are read from them.
    const std::string net = std::to_string(g.oznaka_tabele), p = std::to_string(perm->oznaka_tabele);
    EXPECT_NE(st.CurrentPartition->vsebina.find(" of N" + net + " according to P" + p +
                                                " (3, col.=" + std::to_string(c.count) + ")"),
              std::string::npos)
        << st.CurrentPartition->vsebina;
  }
}

TEST_F(Colouring, CompletionRefusesClashesAndFinishedColourings) {
  struct Case {
    // A clash is reported even if other vertices are uncoloured. A proper colouring without zeros
    // is refused too, since nothing is left to complete.
    std::vector<std::int32_t> start;
    const char* message;
  } cases[] = {
      {{1, 1, 0}, "Partition does not represent coloring - vertices 1 and 2 have the same color!"},
      {{1, 2, 1}, "Coloring is OK!"},
      {{0, 3, 3}, "Partition does not represent coloring - vertices 2 and 3 have the same color!"},
  };
  net1& g = Net(3);
  Edge(g, 1, 2);
  Edge(g, 2, 3);
  Objects(st, {1, 2, 3}, false);
  for (const Case& c : cases) {
    Objects(st, c.start, true);
    // Counted after the start was added, so the start itself is not taken for a result of the
    // refused call.
    const std::size_t partitions = st.Partitions.size(), shown = p.messages.size();
    EXPECT_FALSE(CompleteColoring(st));
    EXPECT_EQ(st.Partitions.size(), partitions);
    // Exactly one message per refusal; stopping here also keeps back() from reading an empty list.
    ASSERT_EQ(p.messages.size(), shown + 1);
    EXPECT_EQ(p.messages.back().text, c.message);
  }
  // A coloured vertex with a loop clashes with itself.
  AddLine(g, 3, 3, 1, 1, 1, true, {}, 0);
  // The path itself is properly coloured and vertex 1 is still open, so without the loop this
  // start could be completed. The refusal rests on the loop alone.
  Objects(st, {0, 2, 1}, true);
  EXPECT_FALSE(CompleteColoring(st));
  EXPECT_EQ(p.messages.back().text,
            "Partition does not represent coloring - vertices 3 and 3 have the same color!");
}

TEST_F(Colouring, RandomGreedyColouringsAreProper) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    const int n = 2 + static_cast<int>(rng() % 60);
    net1& g = Net(n);
    std::vector<Pair> lines;
    // From 0 up to 3n - 1 lines, so networks without lines can occur as well as fairly dense ones.
    const int m = static_cast<int>(rng() % (3 * n));
    for (int k = 0; k < m; ++k) {
      const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      // A loop would make its vertex a neighbour of itself, and then no colouring could pass the
      // check below. Repeated and opposite pairs stay in.
      if (a == b) continue;
      (k % 2 ? Arc : Edge)(g, a, b, 1);
      lines.push_back({a, b});
    }
    std::vector<std::int32_t> order(n);
    for (int v = 0; v < n; ++v) order[v] = v + 1;
    // The shuffled order depends on the standard library even with a fixed seed, so only
    // properties that hold for every order are checked.
    std::shuffle(order.begin(), order.end(), rng);
    Objects(st, order, false);
    ASSERT_TRUE(GreedyColoring(st));
    const std::vector<std::int32_t> c = Values(*st.CurrentPartition);
    // Arcs and edges are checked alike: the direction of a line does not allow its ends to share a
    // colour.
    for (const Pair& l : lines) EXPECT_NE(c[l.a - 1], c[l.b - 1]) << l.a << "-" << l.b;
    // A vertex has at most n - 1 different neighbours, so one of the colours 1..n is always free.
    for (std::int32_t x : c) EXPECT_TRUE(x >= 1 && x <= n);
  }
}

TEST_F(Colouring, NeighbourColourCounts) {
  // 1 -> 2 (arc), 2 - 3 (edge), colours 1, 2, 1; counted colours 1 and 2.
  struct Case {
    int mode;
    // Per vertex, the number of its neighbours with colour 1 and with colour 2. For Input, vertex
    // 2 is reached by the arc from 1 and the edge from 3, both of colour 1, hence 2; for Output
    // only the edge to 3 remains, hence 1.
    std::vector<std::int32_t> colour1, colour2;
  } cases[] = {
      {ModeInput, {0, 2, 0}, {0, 0, 1}},
      {ModeOutput, {0, 1, 0}, {1, 0, 1}},
      // All: an edge is one neighbour, as an arc is.
      {ModeAll, {0, 2, 0}, {1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    net1& g = Net(3);
    Arc(g, 1, 2);
    Edge(g, 2, 3);
    clu1* colours = Objects(st, {1, 2, 1}, true);
    Cluster({1, 2});
    // The results are appended in cluster order, one partition per counted colour, so this is the
    // index of the one for colour 1.
    const std::size_t before = st.Partitions.size();
    ASSERT_TRUE(CountNeighboursOfEachColor(st, c.mode));
    ASSERT_EQ(st.Partitions.size(), before + 2);
    EXPECT_EQ(Values(*st.Partitions[before]), c.colour1);
    EXPECT_EQ(Values(*st.Partitions[before + 1]), c.colour2);
    EXPECT_EQ(st.CurrentPartition, st.Partitions[before + 1].get());
    // Indexed by the mode, which requires the constants for Input, Output and All to be 0, 1 and
    // 2.
    const char* word[] = {"Input ", "Output ", "All "};
    EXPECT_EQ(st.CurrentPartition->vsebina,
              std::to_string(st.CurrentPartition->oznaka_tabele) + ". " + word[c.mode] +
                  " Count colors in N" + std::to_string(g.oznaka_tabele) + " according to C" +
                  std::to_string(colours->oznaka_tabele) + " [color=2] (3)");
  }
  // An empty cluster makes nothing.
  Cluster({});
  const std::size_t before = st.Partitions.size();
  // The call must report failure and not just succeed with no partitions.
  EXPECT_FALSE(CountNeighboursOfEachColor(st, ModeAll));
  EXPECT_EQ(st.Partitions.size(), before);
}

TEST_F(Colouring, LeaderPartition) {
  // Without lines nothing changes; the classes are shifted to start at 1.
  Net(3);
  // The smallest class, 4, becomes 1, so 3 is subtracted throughout: 4, 6, 5 turn into 1, 3, 2.
  Objects(st, {4, 6, 5}, true);
  ASSERT_TRUE(LeaderPartition(st));
  EXPECT_EQ(Values(*st.CurrentPartition), (std::vector<std::int32_t>{1, 3, 2}));
  EXPECT_TRUE(ReportHas("Number of clusters: 3"));
  EXPECT_TRUE(ReportHas("Number of repetitions: 1"));
  // The command also places the vertices by class: vertex 2 in the last class, 3, lies at 0.95,
  // and vertex 3 in the middle class, 2, at 0.5.
  EXPECT_DOUBLE_EQ(st.CurrentNetwork->vd[2].x, 0.95);
  EXPECT_DOUBLE_EQ(st.CurrentNetwork->vd[3].x, 0.5);

  // On a connected path the means settle on one class.
  net1& g = Net(3);
  Edge(g, 1, 2);
  Edge(g, 2, 3);
  Objects(st, {1, 5, 2}, true);
  ASSERT_TRUE(LeaderPartition(st));
  // Only the agreement of the three classes is required, not which number they end on.
  const std::vector<std::int32_t> c = Values(*st.CurrentPartition);
  EXPECT_EQ(c[0], c[1]);
  EXPECT_EQ(c[1], c[2]);
}

}  // namespace
}  // namespace vexal
