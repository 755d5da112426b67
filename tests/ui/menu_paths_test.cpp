// The path, distance, flow and influence items of the main menu, headless:
// their questions and remembered answers, their guards and what they publish.
#include <gtest/gtest.h>

#include "analysis/flow.h"
#include "analysis/geodesics.h"
#include "app/mainmodel.h"
#include "app/menu_tree.h"
#include "common/test_folder.h"
#include "core/dialogs.h"
#include "core/intlists.h"
#include "core/state.h"
#include "objects/clusters.h"
#include "objects/partitions.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

// The base fixture supplies the state st, the scripted dialogs p and Log(). Answers are queued
// before Run and used up in the order the item asks, while p.queries keeps what was asked, so a
// check on PendingAnswers at a test's end shows that no expected question was skipped.
class MenuPaths : public test::FolderTest {
 protected:
  // The reference stays in use after later items have added networks, so tests can point
  // st.CurrentNetwork back at it. The label is set before the combos are refreshed, since the
  // refresh takes no argument but the state.
  net1& Network(int n) {
    net1* g = st.NewEmptyNetwork(n, 0);
    g->vsebina = std::to_string(g->oznaka_tabele) + ". g (" + std::to_string(n) + ")";
    RefreshObjectCombos(st);
    return *g;
  }
  static void Arc(net1& g, int a, int b, double v = 1) { AddLine(g, a, b, 1, 1, v, false, {}, 0); }
  // Members go into the ring in the order given, and dimen is set by hand from the list's length,
  // so a list must not repeat a member.
  void Cluster(std::initializer_list<int> members) {
    skupina* c = NewCluster(st);
    for (int v : members) AddToRing(c->k, v);
    c->dimen = static_cast<std::int32_t>(members.size());
    c->vsebina = std::to_string(c->oznaka_tabele) + ". s";
  }
  void Run(const char* item) { model.RunMenuItem(item); }

  // Remembered answers live in model.items, so they carry over from one Run to the next within a
  // test, and each test starts with fresh ones.
  MainWindowModel model{st};
};

// Items share these slots: the path items keep "from" under Oneshortest1 and "to" under
// AllShortest1, and the flow items do the same with SelectedPair1 and PairsinCluster1.
TEST(MenuPathsTable, TheRememberedVerticesStartAsTheyShould) {
  const MenuItemMemory m;
  EXPECT_EQ(m.Tag("Oneshortest1"), 1);
  EXPECT_EQ(m.Tag("AllShortest1"), 2);
  EXPECT_EQ(m.Tag("SelectedPair1"), 1);
  EXPECT_EQ(m.Tag("PairsinCluster1"), 2);
  EXPECT_EQ(m.Tag("kneighbours1"), 1);
  EXPECT_FALSE(m.Checked("FromCluster1"));
}

TEST_F(MenuPaths, PathsAskTheirEndsAndRememberThem) {
  net1& g = Network(4);
  Arc(g, 1, 2);
  Arc(g, 2, 3);
  Arc(g, 3, 4);
  // One Shortest: no partition, so the partition selector stays as it was.
  p.AnswerText("1").AnswerText("3").Answer(Button::Yes).Answer(Button::No);
  // The first button picks lines (Yes) or length (No) in the title, the second whether a partition
  // is made. The path 1-2-3 has three vertices, hence the (3).
  Run("Oneshortest1");
  EXPECT_EQ(p.queries[0].text, "1");
  EXPECT_EQ(p.queries[1].text, "2");
  EXPECT_EQ(st.selectors.Relations.text, "2. Shortest Path (lines) in N1 from 1 to 3 (3)");
  EXPECT_TRUE(st.selectors.Clustering.items.empty());
  EXPECT_EQ(model.items.Tag("Oneshortest1"), 1);
  EXPECT_EQ(model.items.Tag("AllShortest1"), 3);

  // All Shortest offers the ends of One Shortest; with the partition.
  st.CurrentNetwork = &g;
  p.AnswerText("2").AnswerText("4").Answer(Button::No).Answer(Button::Yes);
  Run("AllShortest1");
  EXPECT_EQ(p.queries[2].text, "1");
  EXPECT_EQ(p.queries[3].text, "3");
  // The path 2-3-4 gives a network of 3 vertices, while the partition below covers all 4 of the
  // source network.
  EXPECT_EQ(st.selectors.Relations.text, "3. All shortest Paths (length) in N1 from 2 to 4 (3)");
  EXPECT_EQ(st.selectors.Clustering.text, "1. All shortest Paths (length) in N1 from 2 to 4 (4)");

  // Walks: Cancel at the length publishes nothing, but the ends are kept.
  st.CurrentNetwork = &g;
  const std::size_t networks = st.Networks.size();
  p.AnswerText("1").AnswerText("4").Answer(Button::Yes).Answer(Button::No).AnswerCancel();
  Run("Porecje1");
  EXPECT_EQ(st.Networks.size(), networks);
  // The new "to" is stored once both ends are answered, before the length is asked, so the later
  // Cancel doesn't undo it.
  EXPECT_EQ(model.items.Tag("AllShortest1"), 4);
  EXPECT_EQ(p.queries.back().caption, "Maximum length");

  // A remembered "to" beyond the network is offered as its last vertex.
  model.items.SetTag("AllShortest1", 9);
  // Cancelling at the first question leaves "from" as the last query; the second run answers it in
  // order to reach "to".
  p.AnswerCancel();
  Run("Oneshortest1");
  EXPECT_EQ(p.queries.back().text, "1");
  p.AnswerText("1").AnswerCancel();
  Run("Oneshortest1");
  EXPECT_EQ(p.queries.back().text, "4");
  // Clamping 9 to 4 changes the offered text, not the remembered number.
  EXPECT_EQ(model.items.Tag("AllShortest1"), 9);  // nothing stored after Cancel
  EXPECT_EQ(p.PendingAnswers(), 0u);
}

TEST_F(MenuPaths, GuardsAndTheirMessages) {
  // With no network at all, the geodesics item gives the same message as for one that is too
  // large.
  Run("GeodesicsMatrix1");
  Run("AllVertices1");
  Run("FromVerticesinCluster1");
  EXPECT_EQ(p.MessageTexts(), (std::vector<std::string>{kGeodesicsLimitMessage, "Network needed!",
                                                        "Network and nonempty Cluster needed!"}));
  // One vertex past the limit is the smallest size that must be refused.
  Network(kGeodesicsLimit + 1);
  Run("GeodesicsMatrix1");
  EXPECT_EQ(p.messages.back().text, kGeodesicsLimitMessage);
  // Silent: a network without lines for Selected Pair, a cluster of one
  // member for Pairs in Cluster, one vertex for Domain.
  p.messages.clear();
  Cluster({1});
  Run("SelectedPair1");
  Run("PairsinCluster1");
  Network(1);
  Run("Output20");
  EXPECT_TRUE(p.messages.empty());
  EXPECT_TRUE(p.queries.empty());
  // A member beyond the network is named.
  net1& g = Network(3);
  Cluster({2, 5});
  Run("PairsinCluster1");
  EXPECT_EQ(p.messages.back().kind, MessageKind::Plain);
  EXPECT_EQ(p.messages.back().text, "Value in cluster: 5 larger than dimension of network!");
  // Negative values are refused before the report block opens.
  Cluster({1, 2});
  Arc(g, 1, 2, -1);
  const std::size_t lines = st.report.Lines().size();
  // No chooses values, so the arc of -1 matters. This answer is used up, which places the refusal
  // after the question but before any report line.
  p.Answer(Button::No);
  Run("PairsinCluster1");
  EXPECT_EQ(p.messages.back().text, kNegativeCapacitiesMessage);
  EXPECT_EQ(st.report.Lines().size(), lines);
  // The influence partition needs a partition of the network's size.
  NewPartition(st, 2, true);
  // The partition has 2 entries against the network's 3 vertices.
  Run("Output17");
  EXPECT_EQ(p.messages.back().text, "Network and Partition of equal size needed!");
  EXPECT_EQ(p.PendingAnswers(), 0u);
}

TEST_F(MenuPaths, KNeighboursOfAVertexOrOfTheClusterMembers) {
  net1& g = Network(3);
  Arc(g, 1, 2);
  Arc(g, 2, 3);
  // A distance of 0 means no limit and shows as "Complete" in the title, where the later 1 shows
  // as "1-".
  p.AnswerText("2").AnswerText("0");
  Run("Output3");
  EXPECT_EQ(p.queries[0].caption, "Select vertex");
  EXPECT_EQ(p.queries[1].caption, "Maximal distance from 2");
  EXPECT_EQ(p.queries[1].prompt, " Distance (0 - No limit):");
  EXPECT_EQ(model.items.Tag("kneighbours1"), 2);
  EXPECT_EQ(st.selectors.Clustering.text, "1. Complete-Output neighbours of vertex 2 in N1 (3)");

  Cluster({3, 1});
  Run("FromCluster1");
  EXPECT_TRUE(model.items.Checked("FromCluster1"));
  p.Answer(Button::Yes).AnswerText("1");
  Run("All3");
  EXPECT_EQ(p.queries.back().caption, "Maximal distance from vertices");
  ASSERT_EQ(st.Vectors.size(), 2u);
  // The members 3 and 1 are taken in ring order, not sorted, so the last vector belongs to vertex
  // 1.
  EXPECT_EQ(st.selectors.Vector.text, "2. 1-All neighbours of vertex 1 in N1 (3)");
  EXPECT_EQ(p.PendingAnswers(), 0u);
}

TEST_F(MenuPaths, FlowsDistancesDomainsAndInfluence) {
  net1& g = Network(4);
  Arc(g, 1, 2, 2);
  Arc(g, 2, 4, 1);
  Arc(g, 1, 3, 1);
  Arc(g, 3, 4, 1);
  // The flow from 1 to 4 is 2: one unit through 2, held down by the arc 2-4 despite the 2 on 1-2,
  // and one through 3.
  p.AnswerText("1").AnswerText("4").Answer(Button::No).Answer(Button::Yes);
  Run("SelectedPair1");
  EXPECT_EQ(p.queries[0].caption, "Find maximum flow");
  EXPECT_EQ(model.items.Tag("PairsinCluster1"), 4);
  EXPECT_EQ(st.selectors.Relations.text, "2. Maximum flow (values) in N1 from 1 to 4 (4, Flow=2.0000)");
  EXPECT_EQ(st.selectors.Clustering.text, "1. Maximum flow (values) in N1 from 1 to 4 (4, Flow=2.0000)");

  // The flow network just published is now the selected one, so the source is made current again;
  // otherwise the next item would work on the result.
  st.CurrentNetwork = &g;
  Cluster({4, 1});
  p.Answer(Button::Yes);
  Run("PairsinCluster1");
  EXPECT_EQ(st.selectors.Relations.text, "3. Maximum flow (lines) in N1 among vertices in Cluster1 (2)");

  st.CurrentNetwork = &g;
  Run("AllVertices1");
  // Four pairs lie at distance 1 and the pair 1 to 4 at distance 2, so the vector has 2 entries.
  // From the cluster, vertex 4 reaches nothing and vertex 1 again reaches distance 2.
  EXPECT_EQ(st.selectors.Vector.text, "1. Distribution of Distances in N1 (2)");
  Run("FromVerticesinCluster1");
  EXPECT_EQ(st.selectors.Vector.text, "2. Distribution of Distances in N1 for vertices in S1 (2)");
  // The items open the report block that the replay of their lines goes without.
  EXPECT_NE(Log().find("Msg Distribution of Distances\r\nV 1 DISTRDISTALL 1 (4)\r\n"), std::string::npos) << Log();
  EXPECT_NE(Log().find("Msg Distribution of Distances from Vertices in Cluster\r\nV 2 DISTRDISTCLS 1 1 (4)\r\n"),
            std::string::npos)
      << Log();
  Run("LongestShortest1");
  EXPECT_EQ(st.CommandResults[0], 2.0);
  Run("GeodesicsMatrix1");
  // The flow above was network 3 and this is 5, so another network was created in between.
  EXPECT_EQ(st.selectors.Relations.text, "5. Geodesics Count Matrix of N1 (4)");

  st.CurrentNetwork = &g;
  p.AnswerText("1");
  Run("Input19");
  EXPECT_EQ(p.queries.back().caption, "Maximal distance ");
  EXPECT_EQ(st.selectors.Clustering.text, "2. Size of Input [1] domain in N1 (4)");
  EXPECT_EQ(st.selectors.Vector.text, "4. Average distance from Input [1] domain in N1 (4)");
  // This depends on the run before it: C2 is the domain partition just made, and its 4 entries
  // match the network's size.
  Run("All20");
  EXPECT_EQ(st.selectors.Clustering.text, "3. All  Influence partition of N1 according to C2 (4)");
  EXPECT_EQ(p.PendingAnswers(), 0u);
}

}  // namespace
}  // namespace vexal
