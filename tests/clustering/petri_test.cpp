/*
 * Fires Petri nets from a starting marking and checks the tree of markings reached. The network
 * holds places first and transitions after them, and the current partition gives the tokens of the
 * places, so its size tells the two apart. Shape writes each marking followed by its successors in
 * parentheses.
 */
#include "clustering/petri.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clustering_fixture.h"
#include "objects/hierarchy.h"
#include "objects/partitions.h"

namespace vexal {
namespace {

class PetriTest : public ClusteringTest {
 protected:
  // Places 1..m with the marking, transitions after them.
  net1& Petri(int transitions, std::vector<std::int32_t> marking) {
    net1& g = Net(static_cast<int>(marking.size()) + transitions);
    clu1* c = NewPartition(st, static_cast<int>(marking.size()), true);
    std::copy(marking.begin(), marking.end(), c->p.begin() + 1);
    return g;
  }
};

TEST_F(PetriTest, FiringSequencesAsATree) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> marking;
    int depth;
    const char* shape;
    int leaves;
  };
  // Transition 3 moves a token from place 1 to place 2, transition 4 back.
  const Case cases[] = {
      {"empty input place", {0, 0}, 0, "0 0", 0},
      {"one token, no limit: stops where a marking repeats", {1, 0}, 0, "1 0(0 1(1 0))", 1},
      {"depth 1", {1, 0}, 1, "1 0(0 1)", 1},
      {"two tokens, depth 2", {2, 0}, 2, "2 0(1 1(0 2 2 0))", 2},
  };
  // Depth 0 means no limit. From 1 1 both transitions can fire, giving the leaves 0 2 and 2 0; a
  // root that cannot fire counts no leaves.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net1& g = Petri(2, c.marking);
    Arc(g, 1, 3), Arc(g, 3, 2), Arc(g, 2, 4), Arc(g, 4, 1);
    ASSERT_TRUE(ExecutePetriNetComplete(st, c.depth));
    EXPECT_EQ(Shape(st.CurrentHierarchy->k), c.shape);
    EXPECT_EQ(st.CurrentHierarchy->dimen, c.leaves);
    EXPECT_EQ(st.CurrentHierarchy->k->num, c.leaves);
    EXPECT_NE(Commands().back().find(" PETRIH "), std::string::npos);
  }
}

TEST_F(PetriTest, MismatchAndBudgetMakeNothing) {
  net1& g = Petri(1, {1, 1});
  // With two places, vertices 1 and 2 are both places, so this arc misses the transition, vertex
  // 3.
  Arc(g, 1, 2);
  EXPECT_FALSE(ExecutePetriNetComplete(st, 0));
  EXPECT_EQ(p.messages.back().text, "Network and partition do not match! Error at arc 1.2");
  // A transition that only makes tokens never ends without a depth.
  net1& h = Petri(1, {0});
  // Without an input place the transition can always fire, and the markings 1, 2, 3 and so on
  // never repeat.
  Arc(h, 2, 1);
  EXPECT_FALSE(ExecutePetriNetComplete(st, 0, 1000));
  EXPECT_NE(p.messages.back().text.find("more than 1000 nodes"), std::string::npos);
  EXPECT_TRUE(st.Hierarchies.empty());
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
}  // namespace vexal
