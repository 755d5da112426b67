// Constraint texts and what violated constraints add, 1-mode and 2-mode.
#include <gtest/gtest.h>

#include "blockmodel/block_constraints.h"

namespace vexal {
namespace {

TEST(BlockConstraints, Texts) {
  struct Case {
    BlockConstraint c;
    const char* oneMode;
    const char* twoMode;  // F = 4, kr = 3
  } cases[] = {
      {{1, 100, 2, 3}, "   100: Vertex 2 belongs to Cluster 3.", "   100: ROW vertex 2 belongs to ROW Cluster 3."},
      {{1, 100, 6, 2}, "   100: Vertex 6 belongs to Cluster 2.",
       "   100: COL vertex 6 belongs to COL Cluster 2 (Vexal cluster 5)."},
      {{2, 7, 6, 1}, "     7: Vertex 6 does not belong to Cluster 1.",
       "     7: COL vertex 6 does not belong to COL Cluster 1 (Vexal cluster 4)."},
      {{3, 1, 1, 2}, "     1: Vertices 1 and 2 belong to the same cluster.",
       "     1: ROW vertex 1 and ROW vertex 2 belong to the same ROW cluster."},
      {{4, 1, 5, 7}, "     1: Vertices 5 and 7 belong to different clusters.",
       "     1: COL vertex 5 and COL vertex 7 belong to different COL clusters."},
      {{3, 1, 1, 7}, "     1: Vertices 1 and 7 belong to the same cluster.",
       "     1:  vertex 1 and  vertex 7 belong to the same  cluster."},
      {{5, 2, 3, 2}, "     2: Cluster 2 contains at least 3 vertices",
       "     2: ROW cluster 2 contains at least 3 vertices."},
      {{6, 2, 3, 5}, "     2: Cluster 5 contains at most 3 vertices.",
       "     2: COL cluster 2 (Vexal cluster 5) contains at most 3 vertices."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OneModeConstraintText(c.c), c.oneMode);
    EXPECT_EQ(TwoModeConstraintText(c.c, 4, 3), c.twoMode);
  }
}

TEST(BlockConstraints, Penalties) {
  // 1-mode: vertices 1..5 in clusters 1 1 2 2 3.
  const std::vector<int> cl{0, 1, 1, 2, 2, 3};
  const std::vector<int> sizes{0, 2, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    BlockConstraint c;
    double adds;
  } oneMode[] = {
      {{1, 5, 1, 1}, 0}, {{1, 5, 1, 2}, 5}, {{2, 5, 1, 1}, 5}, {{2, 5, 1, 3}, 0},
      {{3, 5, 1, 2}, 0}, {{3, 5, 1, 3}, 5}, {{4, 5, 1, 2}, 5}, {{4, 5, 1, 3}, 0},
      {{5, 5, 4, 1}, 10},  // size 2, at least 4: (4 - 2) * 5
      {{6, 5, 0, 2}, 10},  // size 2, at most 0
      {{5, 5, 1, 25}, 5},  // a cluster beyond the table counts as empty
      {{1, 5, 9, 1}, 0},   // no vertex 9: nothing
  };
  for (const Case& c : oneMode)
    EXPECT_EQ(OneModeConstraintPenalty({c.c}, cl, sizes), c.adds)
        << OneModeConstraintText(c.c);
  // 2-mode: rows 1..3 in ROW clusters 1 1 2, columns 4..6 (1..3) in COL clusters 1 2 2.
  const std::vector<int> rows{0, 1, 1, 2}, cols{0, 1, 2, 2};
  const std::vector<int> rowSizes{0, 2, 1, 0}, colSizes{0, 1, 2, 0};
  Case twoMode[] = {
      {{1, 3, 3, 1}, 3}, {{1, 3, 4, 1}, 0}, {{2, 3, 5, 2}, 3},
      {{3, 3, 1, 4}, 0}, {{4, 3, 1, 4}, 0},  // a row and a column: never
      {{3, 3, 4, 5}, 3}, {{4, 3, 5, 6}, 3}, {{4, 3, 1, 2}, 3},
      {{5, 3, 3, 2}, 6},  // ROW cluster 2 has 1, at least 3
      {{6, 3, 1, 4}, 3},  // kr + 2 = COL cluster 2 has 2, at most 1
  };
  for (const Case& c : twoMode)
    EXPECT_EQ(TwoModeConstraintPenalty({c.c}, rows, cols, rowSizes, colSizes, 2), c.adds)
        << TwoModeConstraintText(c.c, 3, 2);
}

}  // namespace
}  // namespace vexal
