// Random execution of Petri nets: firings, multiplicities, a net that fires
// for ever until the user stops it, and the nets and markings refused.
#include <algorithm>
#include <numeric>

#include "core/state.h"
#include "transform/petri.h"
#include "transform_fixture.h"

namespace vexal {
namespace {

using Petri = TransformTest;
using V = std::vector<std::string>;

// Classes start at index 1 of p, so element 0 is dropped and the result lines up with the list
// given to Partition.
std::vector<std::int32_t> Marking(const clu1& c) { return {c.p.begin() + 1, c.p.end()}; }

TEST_F(Petri, FiresUntilNoTransitionIsEnabled) {
  net1& g = Net(3);
  Arc(g, 1, 3);
  Arc(g, 3, 2);
  // The marking has two entries, so vertices 1 and 2 are the places and vertex 3, beyond them, is
  // the transition. Each firing moves one token from place 1 to place 2, which makes two firings.
  Partition({2, 0});
  ASSERT_TRUE(ExecutePetriNetRandom(st));
  EXPECT_EQ(Marking(*st.CurrentPartition), (std::vector<std::int32_t>{0, 2}));
  const auto& report = st.report.Lines();
  const V expected = {" Start with          -> 2 0 ", "", "      1 Firing of v3 -> 1 1 ",
                      "      2 Firing of v3 -> 0 2 ", " No more firings possible!"};
  // std::search wants the five lines next to each other and in this order, so an extra line
  // between two firings would fail too.
  const auto at = std::search(report.begin(), report.end(), expected.begin(), expected.end());
  EXPECT_NE(at, report.end()) << "report lines missing";
  EXPECT_EQ(st.CurrentPartition->vsebina, "2. Petri Execution of N1 according to C1 (2)");
  EXPECT_EQ(LastCommand(), "C 2 PETRI 1 1 (2)");
  EXPECT_EQ(Marking(*st.Partitions[0]), (std::vector<std::int32_t>{2, 0}));  // unchanged
}

TEST_F(Petri, MarkingsThatFireOnceOrNever) {
  struct Case {
    const char* name;
    int vertices;
    std::vector<std::pair<int, int>> arcs;
    std::vector<std::int32_t> marking, final;
  };
  // In the first row place 1 holds 3 tokens: one firing takes 2 and puts 1 into place 2, giving 1
  // and 1. The remaining token is fewer than the 2 parallel arcs ask for, so nothing fires again,
  // as in the second row from the start.
  const Case cases[] = {
      // Two parallel arcs: the transition needs and takes two tokens.
      {"parallel arcs", 3, {{1, 3}, {1, 3}, {3, 2}}, {3, 0}, {1, 1}},
      {"one token short", 3, {{1, 3}, {1, 3}, {3, 2}}, {1, 0}, {1, 0}},
      {"zero marking", 4, {{1, 3}, {2, 4}, {3, 2}}, {0, 0}, {0, 0}},
      {"no transition", 2, {}, {4, 1}, {4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Net(c.vertices);
    for (const auto& [a, b] : c.arcs) Arc(g, a, b);
    Partition(c.marking);
    ASSERT_TRUE(ExecutePetriNetRandom(st));
    EXPECT_EQ(Marking(*st.CurrentPartition), c.final);
    const auto& report = st.report.Lines();
    EXPECT_NE(std::find(report.begin(), report.end(), " No more firings possible!"), report.end());
  }
}

TEST_F(Petri, EndlessNetStopsAtTheUsersAnswerAndKeepsItsTokens) {
  // Three transitions move a token round three places: always enabled.
  net1& g = Net(6);
  for (int k = 1; k <= 3; ++k) {
    // Transition k + 3 takes from place k and gives to the next place: 4 moves 1 to 2, 5 moves 2
    // to 3, and for k = 3 the remainder wraps round, so 6 moves 3 to 1.
    Arc(g, k, k + 3);
    Arc(g, k + 3, k % 3 + 1);
  }
  Partition({2, 1, 0});
  // The first question is answered with No, so the run goes on; the second, answered with Yes,
  // ends it after firing 400. No answer may be left over.
  p.Answer(Button::No).Answer(Button::Yes);
  ASSERT_TRUE(ExecutePetriNetRandom(st));
  EXPECT_EQ(p.PendingAnswers(), 0u);
  const auto m = Marking(*st.CurrentPartition);
  // Each firing takes one token and gives one, so the sum stays 2 + 1 + 0 = 3 whichever
  // transitions the draws pick.
  EXPECT_EQ(std::accumulate(m.begin(), m.end(), 0), 3);
  EXPECT_TRUE(std::all_of(m.begin(), m.end(), [](std::int32_t x) { return x >= 0; }));
  const auto& report = st.report.Lines();
  const auto stop = std::find(report.begin(), report.end(), " Interrupted!!!");
  ASSERT_NE(stop, report.end());
  EXPECT_EQ(stop[-1].rfind("    400 Firing of v", 0), 0u) << stop[-1];
  EXPECT_FALSE(p.busy);
}

TEST_F(Petri, RefusedNetsMakeNoPartition) {
  struct Case {
    std::vector<std::pair<int, int>> arcs;
    int vertices;
    std::vector<std::int32_t> marking;
    const char* message;
  };
  // With two places, 1->2 in the first row joins two places, and 4->3 in the second joins two
  // transitions. A net may only link a place with a transition.
  const Case cases[] = {
      {{{1, 2}}, 3, {1, 1}, "Network and partition do not match! Error at arc 1.2"},
      {{{1, 3}, {4, 3}}, 4, {1, 1}, "Network and partition do not match! Error at arc 3.4"},
      // More places than vertices.
      {{{1, 2}}, 2, {1, 1, 1}, "Network and appropriate partition (marking of places) needed!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    net1& g = Net(c.vertices);
    for (const auto& [a, b] : c.arcs) Arc(g, a, b);
    Partition(c.marking);
    const std::size_t partitions = st.Partitions.size();
    // The whole message list is compared below, so messages of the previous case must go first.
    p.messages.clear();
    EXPECT_FALSE(ExecutePetriNetRandom(st));
    EXPECT_EQ(Messages(), V{c.message});
    EXPECT_EQ(st.Partitions.size(), partitions);
    EXPECT_FALSE(p.busy);
  }
}

}  // namespace
}  // namespace vexal
