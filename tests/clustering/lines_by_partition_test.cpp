/*
 * Runs the commands that delete or direct lines according to a partition and compares the lines
 * left, the title and the log line with fixed texts. Prepare builds a four-vertex network whose
 * edges lie within cluster 1, within cluster 2 and between them, and Lines writes the result as
 * short strings in stored order. Several commands take a flag for working on a new network or on
 * the current one, so the tests also look at what became of the original.
 */
#include "clustering/lines_by_partition.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clustering_fixture.h"
#include "objects/partitions.h"

namespace vexal {
namespace {

class LinesByPartitionTest : public ClusteringTest {
 protected:
  // Network 1 of four vertices with the edges 1-2, 3-4, 2-3 (or the given
  // lines), and the partition (1, 1, 2, 2).
  net1& Prepare(bool arcs = false) {
    net1& g = Net(4);
    if (arcs) {
      Arc(g, 2, 3), Arc(g, 3, 2);
    } else {
      Edge(g, 1, 2), Edge(g, 3, 4), Edge(g, 2, 3);
    }
    clu1* c = NewPartition(st, 4, true);
    // Entry 0 is a filler, as vertices count from 1: vertices 1 and 2 are in cluster 1, vertices 3
    // and 4 in cluster 2.
    c->p = {0, 1, 1, 2, 2};
    c->vsebina = "1. classes (4)";
    return g;
  }
  // The lines as "1-2" (edges) and "2>3" (arcs), oldest first.
  static std::vector<std::string> Lines(const net1& g) {
    std::vector<std::string> out;
    ForEachLine(g, [&](linesp x) {
      const lines& r = g.L(x);
      int t, h;
      LineTailHead(r, t, h);
      out.push_back(std::to_string(t) + (r.edge() ? "-" : ">") + std::to_string(h));
    });
    return out;
  }
};

TEST_F(LinesByPartitionTest, EachCommandDeletesItsLines) {
  struct Case {
    const char* what;
    bool arcs;
    std::function<bool(State&)> run;
    std::vector<std::string> left;
    const char* title;
    const char* log;
  };
  // A title starting with 2 belongs to a newly made network, one starting with 1 to the network
  // changed in place. Directing an edge inside a cluster gives two arcs, the second added at the
  // end of the list: 1-2 becomes 1>2 and later 2>1. The edge 2-3 between the clusters becomes the
  // single arc 2>3 going up or 3>2 going down.
  const Case cases[] = {
      {"inside [2]", false, [](State& s) { return RemoveLinesInsideClusters(s, "[2]", true); },
       {"1-2", "2-3"}, "2. Removing lines inside clusters of N1 according to C1 [2] (4)",
       "N 2 REMLINCLU 1 1 [2] 1 (4)"},
      {"inside [*]", false, [](State& s) { return RemoveLinesInsideClusters(s, "[1-*]", false); },
       {"2-3"}, "1. Removing lines inside clusters of N1 according to C1 [1-*] (4)",
       "N 1 REMLINCLU 1 1 [1-*] 0 (4)"},
      {"between", false, [](State& s) { return RemoveLinesBetweenClusters(s, true); },
       {"1-2", "3-4"}, "2. Removing lines between clusters of N1 according to C1 (4)",
       "N 2 REMBETWCLU 1 1 1 (4)"},
      {"two clusters, arcs", true, [](State& s) { return RemoveLinesBetweenTwoClusters(s, false, 1, 2, true); },
       {"3>2"}, "2. Removing arcs from cluster 1 to cluster 2 of N1 according to C1 [1,2] (4)",
       "N 2 REMBTW2CLUA 1 1 [1,2,1] (4)"},
      {"two clusters, edges", false, [](State& s) { return RemoveLinesBetweenTwoClusters(s, true, 2, 1, true); },
       {"1-2", "3-4"}, "2. Removing edges between clusters 2 and 1 of N1 according to C1 [2,1] (4)",
       "N 2 REMBTW2CLUE 1 1 [2,1,1] (4)"},
      {"lower to higher", false, [](State& s) { return DirectLinesByPartition(s, true, false, true); },
       {"1>2", "3>4", "2>3", "2>1", "4>3"}, "2. Directed Network [INC] of N1 according to C1 (4)",
       "N 2 ETOAINC 1 1 1 (4)"},
      {"lower to higher, within deleted", false,
       [](State& s) { return DirectLinesByPartition(s, true, true, true); }, {"2>3"},
       "2. Directed Network [INC DEL] of N1 according to C1 (4)", "N 2 ETOAINC 1 1 1 DEL (4)"},
      {"higher to lower", false, [](State& s) { return DirectLinesByPartition(s, false, false, false); },
       {"1>2", "3>4", "2>1", "4>3", "3>2"}, "1. Directed Network [DEC] of N1 according to C1 (4)",
       "N 1 ETOADEC 1 1 0 (4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The titles and log lines hold object numbers, so each case has to start from empty lists and
    // counters at 1.
    st.CurrentNetwork = nullptr, st.CurrentPartition = nullptr;
    st.Networks.clear(), st.Partitions.clear();
    st.NetworkCounter = st.PartitionCounter = 1;
    net1& g = Prepare(c.arcs);
    const std::vector<std::string> before = Lines(g);
    ASSERT_TRUE(c.run(st));
    EXPECT_EQ(Lines(*st.CurrentNetwork), c.left);
    EXPECT_EQ(st.CurrentNetwork->vsebina, c.title);
    EXPECT_EQ(Commands().back(), c.log);
    // Only a command that made a new network must leave the original alone; when working in place,
    // both are the same object.
    if (st.CurrentNetwork != &g) {
      EXPECT_EQ(Lines(g), before);
    }
  }
}

// An edge loop becomes one arc loop, not two.
TEST_F(LinesByPartitionTest, EdgeLoopStaysOneArcLoop) {
  net1& g = Prepare();
  Edge(g, 2, 2);
  ASSERT_TRUE(DirectLinesByPartition(st, true, false, true));
  // The loop keeps its place as 2>2. The opposite arcs 2>1 and 4>3 follow at the end, and a second
  // 2>2 among them would mean that the loop had been doubled.
  EXPECT_EQ(Lines(*st.CurrentNetwork), (std::vector<std::string>{"1>2", "3>4", "2>3", "2>2", "2>1", "4>3"}));
}

// Marks an earlier command left below 1 do not delete lines here.
TEST_F(LinesByPartitionTest, OldMarksDeleteNothing) {
  net1& g = Prepare();
  // All three edges get the mark 0, yet only 2-3 may go; if old marks counted, 1-2 and 3-4 would
  // vanish too.
  ForEachLine(g, [&](linesp x) { g.L(x).k = 0; });
  ASSERT_TRUE(RemoveLinesBetweenClusters(st, false));
  EXPECT_EQ(Lines(g), (std::vector<std::string>{"1-2", "3-4"}));
}

TEST_F(LinesByPartitionTest, PartitionOfAnotherSizeChangesNothing) {
  net1& g = Prepare();
  // The new partition becomes the current one, with three entries against four vertices.
  NewPartition(st, 3, true);
  const std::vector<std::string> before = Lines(g);
  EXPECT_FALSE(RemoveLinesInsideClusters(st, "[1]", false));
  EXPECT_EQ(p.messages.back().text, "Cannot execute operation!");
  EXPECT_FALSE(DirectLinesByPartition(st, true, true, false));
  EXPECT_EQ(p.messages.back().text, "Network and Partition of equal size needed!");
  EXPECT_EQ(Lines(g), before);
  EXPECT_EQ(st.Networks.size(), 1u);
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
}  // namespace vexal
