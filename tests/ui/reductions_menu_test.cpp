// The Reduction items, Identify, the layer partitions and the GEDCOM
// extract driven through the main window's model: their questions, the
// remembered minimum degree, the cluster check mark and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "app/mainmodel.h"
#include "common/test_folder.h"
#include "core/intlists.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/clusters.h"
#include "objects/partitions.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

// Each test gets a fresh State and model, so remembered answers start at their defaults. Answers
// are queued on p before RunMenuItem, which uses them up as the item asks its questions; titles,
// tags and list sizes are checked afterwards.
class ReductionsMenu : public test::FolderTest {
 protected:
  net1& Path3() {
    net1* net = st.NewEmptyNetwork(3, 0);
    // The title begins with the network's own number, giving "1. path (3)" for the first one.
    net->vsebina = std::to_string(net->oznaka_tabele) + ". path (3)";
    AddLine(*net, 1, 2, 1, 1, 1, true, {}, 0);
    AddLine(*net, 2, 3, 1, 1, 1, true, {}, 0);
    return *net;
  }
  clu1* Classes(std::vector<std::int32_t> values) {
    clu1* c = NewPartition(st, static_cast<int>(values.size()), true);
    // Vertices count from 1 and the vector from 0, so {1, 0, 1} puts class 0 on vertex 2.
    for (std::size_t v = 0; v < values.size(); ++v) c->p[v + 1] = values[v];
    return c;
  }
  std::string LastMessage() const {
    return p.messages.empty() ? std::string() : p.messages.back().text;
  }
  MainWindowModel model{st};
};

TEST_F(ReductionsMenu, DegreeRemembersTheMinimumPerItemAndAsksInOrder) {
  Path3();
  EXPECT_EQ(model.items.Tag("All5"), 2);
  // The queue follows the order of the questions: first the minimum degree, then the yes/no
  // question.
  p.AnswerText("1").Answer(Button::No);
  model.RunMenuItem("All5");
  ASSERT_EQ(p.queries.size(), 1u);
  EXPECT_EQ(p.queries[0].caption, "Minimum degree of vertices");
  EXPECT_EQ(p.queries[0].text, "2");
  EXPECT_EQ(model.items.Tag("All5"), 1);
  // The answer 1 is stored for All5 alone; Input3 keeps its own 2.
  EXPECT_EQ(model.items.Tag("Input3"), 2);
  EXPECT_EQ(st.Networks.size(), 2u);
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. All degree reduction of N1 [1] (3)");
  EXPECT_EQ(p.PendingAnswers(), 0u);

  // Cancel asks nothing more and keeps the remembered answer.
  p.AnswerCancel();
  model.RunMenuItem("All5");
  EXPECT_EQ(model.items.Tag("All5"), 1);
  EXPECT_EQ(st.Networks.size(), 2u);
}

TEST_F(ReductionsMenu, ClusterOnlyNeedsACluster) {
  Path3();
  model.RunMenuItem("VerticesinClusteronly1");
  EXPECT_TRUE(model.items.Checked("VerticesinClusteronly1"));
  model.RunMenuItem("Output4");
  EXPECT_EQ(LastMessage(), "Network and Cluster needed!");
  // The missing cluster is reported before the degree is asked for, so no answer has to be queued
  // for that run.
  EXPECT_TRUE(p.queries.empty());
  skupina* c = NewCluster(st);
  AddToRing(c->k, 1);
  // AddToRing is handed only the ring c->k, so the cluster's size is set here to match its one
  // member.
  c->dimen = 1;
  // With minimum 2, no vertex of the path has enough outgoing lines, yet the title ends in (2):
  // only vertex 1, the cluster's member, is removed.
  p.AnswerText("2").Answer(Button::Yes);
  model.RunMenuItem("Output4");
  EXPECT_EQ(st.CurrentNetwork->vsebina,
            "2. Output (recursive)  degree reduction of N1 according to S1 [2] (2)");
  model.RunMenuItem("VerticesinClusteronly1");
  EXPECT_FALSE(model.items.Checked("VerticesinClusteronly1"));
}

TEST_F(ReductionsMenu, RefusalsOfTheItemsThatNeedAPartition) {
  struct Case {
    const char* item;
    std::vector<std::int32_t> classes;  // empty: no partition
    const char* message;
  };
  const Case cases[] = {
      {"McCabe1", {}, "Natwork and Partition of equal size needed!"},
      {"McCabe1", {1, 1}, "Natwork and Partition of equal size needed!"},
      {"Identify1", {1, 1}, "Dimensions of Network and Partition do not match!"},
      {"Identify1", {1, 0, 1}, "Error - number 0 in partition!"},
      {"Identify1", {1, -1, 1}, "Error - number 0 in partition!"},
      {"Layers1", {1}, "Cannot Refine Partition!"},
      {"toGEDCOM1", {}, "Network and Partition of equal size needed!"},
  };
  Path3();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    st.CurrentPartition = c.classes.empty() ? nullptr : Classes(c.classes);
    // Counted after Classes has added its partition, so a difference can come only from the menu
    // item.
    const std::size_t networks = st.Networks.size(), partitions = st.Partitions.size();
    model.RunMenuItem(c.item);
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(st.Networks.size(), networks);
    EXPECT_EQ(st.Partitions.size(), partitions);
  }
}

TEST_F(ReductionsMenu, LayersAndReductionsPublishTheirResults) {
  Path3();
  model.RunMenuItem("Genealogy21");
  EXPECT_EQ(LastMessage(), "Network is not acyclic!");
  EXPECT_TRUE(st.Partitions.empty());
  // The same path is refused before this option is cleared and gets its layers afterwards.
  st.options.GedcomPgraph = false;
  model.RunMenuItem("Genealogy21");
  ASSERT_EQ(st.Partitions.size(), 1u);
  EXPECT_EQ(st.selectors.Clustering.items.size(), 1u);
  model.RunMenuItem("Betweenness1");
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Reduction (betweenness) of N1 (2)");
  // Two networks exist by now, but the selector lists one: Path3 adds its network without a
  // selector entry.
  EXPECT_EQ(st.selectors.Relations.items.size(), 1u);
}

}  // namespace
}  // namespace vexal
