// Mode conversions and default labels.
#include "core/netops.h"
#include "core/state.h"
#include "transform/modes.h"
#include "transform_fixture.h"

namespace vexal {
namespace {

using Modes = TransformTest;
using V = std::vector<std::string>;

TEST_F(Modes, OneModeToTwoMode) {
  net1& g = Net(3);
  g.vd[2].id = "b";
  Arc(g, 1, 2, 1);
  Edge(g, 2, 3, 2);
  // Vertex i of the 3 becomes row i and column i + 3. Arc 1->2 turns into 1->5, while the edge
  // 2-3, which counts in both directions, turns into the two edges 2-6 and 3-5, each with the
  // edge's value 2.
  OneModeToTwoMode(st);
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(r.dimen, 6);
  EXPECT_EQ(r.dimen2, 3);
  EXPECT_EQ(r.vd[5].id, "b");
  EXPECT_EQ(Lines(r), (V{"1->5 1", "2-6 2", "3-5 2"}));
  EXPECT_EQ(r.vsebina, "2. 2-Mode Network obtained from N1 (6)");
  EXPECT_EQ(LastCommand(), "N 2 1MODE2MODE 1 (6)");
}

TEST_F(Modes, TwoModeToOneMode) {
  net1& g = Net(6, 3);
  Arc(g, 1, 5, 1);
  Arc(g, 6, 2, 2);
  Edge(g, 3, 4, 3);
  // The columns fold back onto the rows, 4 to 6 onto 1 to 3: 1->5 becomes 1->2, 6->2 becomes 3->2
  // and the edge 3-4 becomes 1-3. Directions and values stay.
  ASSERT_TRUE(TwoModeToOneModeRowsEqualCols(st));
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(r.dimen, 3);
  EXPECT_EQ(r.dimen2, 0);
  EXPECT_EQ(Lines(r), (V{"1->2 1", "3->2 2", "1-3 3"}));
  EXPECT_EQ(r.vsebina, "2. 1-Mode Network obtained from 2-Mode Network N1 (3)");
  EXPECT_EQ(LastCommand(), "N 2 2MODE1MODE 1 (3)");

  // A line between two rows would have no place.
  st.CurrentNetwork = &g;
  Arc(g, 1, 2);
  EXPECT_FALSE(TwoModeToOneModeRowsEqualCols(st));
  EXPECT_EQ(Messages().back(), "Selected network is not a 2-Mode network!");
  // Three rows and four columns cannot be paired one to one, so this network is refused for its
  // sizes before any line exists in it.
  Net(7, 3);
  EXPECT_FALSE(TwoModeToOneModeRowsEqualCols(st));
  EXPECT_EQ(Messages().back(), "2-Mode Network with the same number of vertices in both subsets needed!");
  // These are g, its 1-mode result and the 7-vertex network; the two refusals added none.
  EXPECT_EQ(st.Networks.size(), 3u);

  st.CurrentNetwork = &g;
  // With false the network is changed in place. Only its split into rows and columns goes, so the
  // row-to-row arc added above is no obstacle here and stays as the fourth line.
  TwoModeToOneModeColsZero(st, false);
  EXPECT_EQ(g.dimen2, 0);
  EXPECT_EQ(Lines(g).size(), 4u);
  EXPECT_EQ(g.vsebina, "1. 1-Mode Network (Cols=0) obtained from 2-Mode Network N1 (6)");
  EXPECT_EQ(LastCommand(), "N 1 2MODE1MODESIMPLE 1 0 (6)");
}

TEST_F(Modes, DefaultLabelsInPlaceChangeOnlyThatNetwork) {
  net1& g = Net(2);
  g.vd[1].id = "a";
  g.vd[2].id = "b";
  net1* copy = CopyNetworkAddVertices(st, g, 0, true);
  st.CurrentNetwork = &g;
  SetDefaultVertexLabels(st, false);
  EXPECT_EQ(g.vd[1].id, "v1");
  EXPECT_EQ(copy->vd[1].id, "a");  // copies own their vertex records
  EXPECT_EQ(LastCommand(), "N 1 DEFAULTLAB 1 (2)");
  st.CurrentNetwork = copy;
  // With true the labels go to a new network, number 3, so copy keeps its "b".
  SetDefaultVertexLabels(st, true);
  EXPECT_EQ(st.CurrentNetwork->vd[2].id, "v2");
  EXPECT_EQ(copy->vd[2].id, "b");
  EXPECT_EQ(st.CurrentNetwork->vsebina, "3. Default Vertices Labels of N2 (2)");
}

TEST_F(Modes, DefaultLabelsPartition) {
  net1& g = Net(3);
  g.vd[1].id = "v2";
  g.vd[2].id = "v5";
  g.vd[3].id = "v7";
  ASSERT_TRUE(DefaultLabelsPartition(st, 10));
  // Element 0 is not a vertex. The labels v2, v5 and v7 set elements 2, 5 and 7 to 1, whichever
  // vertices carry them.
  EXPECT_EQ(st.CurrentPartition->p, (std::vector<std::int32_t>{0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0}));
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. Default Labels Partition of N1 (10)");
  EXPECT_EQ(LastCommand(), "C 1 DEFAULTVERTPART 1 10 (10)");

  struct Case {
    const char* label;
    const char* warning;
  };
  const Case cases[] = {
      {"V3", "Label of vertex 2 (V3) is not of the form v?"},
      {"v0", "Label of vertex 2 (v0) is not of the form v?"},
      {"v-3", "Label of vertex 2 (v-3) is not of the form v?"},
      {"v", "Label of vertex 2 (v) is not of the form v?"},
      {"v99999999999999", "Label of vertex 2 (v99999999999999) is not of the form v?"},
      {"v11", "Label of vertex 2 (v11) contains vertex number larger than 10."},
  };
  for (const Case& c : cases) {
    g.vd[2].id = c.label;
    EXPECT_FALSE(DefaultLabelsPartition(st, 10));
    EXPECT_EQ(Messages().back(), c.warning);
  }
  EXPECT_EQ(st.Partitions.size(), 1u);
}

}  // namespace
}  // namespace vexal
