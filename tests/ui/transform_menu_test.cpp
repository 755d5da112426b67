// The Net > Transform, Nets and Operations items that transform networks,
// driven through the main window's model: their questions, refusals and what
// they leave in the selectors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QPlainTextEdit>

#include "app/mainmodel.h"
#include "app/menu_transform.h"
#include "drawing/ui/lineeditorwindow.h"
#include "core/intlists.h"
#include "objects/clusters.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "common/test_folder.h"
#include "core/state.h"
#include "core/store.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

// The fixture of all the tests below. p, the scripted platform, and st come from the base class;
// the model works on that same st. A test queues its answers on p before it calls RunMenuItem,
// since an item asks its questions inside that call, and then reads the messages, queries,
// networks and selector texts left behind.
class TransformMenu : public test::FolderTest {
 protected:
  // Makes a network of n vertices and enters it in the first selector as well, which
  // NewEmptyNetwork leaves to the caller here. The label is built from the network's own number:
  // the first Net(3) of a test is "1. test (3)". A non-zero dimen2 makes it 2-mode, with dimen2
  // rows and n - dimen2 columns.
  net1& Net(int n, int dimen2 = 0) {
    net1* net = st.NewEmptyNetwork(n, dimen2);
    net->vsebina = std::to_string(net->oznaka_tabele) + ". test (" + std::to_string(n) + ")";
    st.selectors.Relations.Add(net->vsebina);
    st.selectors.Relations.SetText(net->vsebina);
    return *net;
  }
  // Gives an empty string when nothing was shown, so a missing message fails the comparison
  // instead of reading past an empty list. The list grows through the test: an item that shows
  // nothing leaves the previous item's text here.
  std::string LastMessage() const {
    return p.messages.empty() ? std::string() : p.messages.back().text;
  }
  MainWindowModel model{st};
};

// The only line is a single arc 1->2, so there is neither a loop nor a multiple line to remove.
// Both items must then leave g current and the lists at one entry, with no half-made copy behind.
TEST_F(TransformMenu, RefusedRemovalsRestoreTheNetworkAndSaySo) {
  net1& g = Net(3);
  AddLine(g, 1, 2, 1, 1, 1, false, {}, 0);
  p.Answer(Button::Yes);
  model.RunMenuItem("Loops1");
  EXPECT_EQ(LastMessage(), "No loops!");
  EXPECT_EQ(st.CurrentNetwork, &g);
  EXPECT_EQ(st.Networks.size(), 1u);
  p.Answer(Button::Yes);
  model.RunMenuItem("SumValues1");
  EXPECT_EQ(LastMessage(), "No multiple lines!");
  EXPECT_EQ(st.CurrentNetwork, &g);
  EXPECT_EQ(st.selectors.Relations.items.size(), 1u);
}

// The arcs 1->2 and 2->1 become two edges between the same vertices, and the answer 2 merges them
// into one, hence a line count of 1.
TEST_F(TransformMenu, ArcsToEdgesThenMerged) {
  net1& g = Net(2);
  AddLine(g, 1, 2, 1, 1, 1, false, {}, 0);
  AddLine(g, 2, 1, 1, 1, 1, false, {}, 0);
  p.Answer(Button::Yes).AnswerText("2");
  model.RunMenuItem("All6");
  ASSERT_NE(st.CurrentNetwork, &g);
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Symmetrizing (NUM) of N1 (2)");
  EXPECT_EQ(st.CurrentNetwork->LineCount(), 1u);
  EXPECT_EQ(st.selectors.Relations.text, "2. Symmetrizing (NUM) of N1 (2)");
  // Answer 0: converted only; no merge asked.
  p.Answer(Button::No).AnswerText("0");
  model.RunMenuItem("All6");
  // The number stays 2 and only the text changes: answering No transforms N2 in place instead of
  // making network 3.
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Arcs to Edges of N2 (2)");
}

TEST_F(TransformMenu, QuestionsOfTheLineValueItems) {
  net1& g = Net(2);
  AddLine(g, 1, 2, 1, 1, 25, false, {}, 0);
  // Small networks are made new without asking; Exp refuses 25 and
  // publishes nothing.
  model.RunMenuItem("Exp2");
  // 25 is the first value refused, as the limit itself is excluded.
  EXPECT_EQ(LastMessage(), "Line values must be smaller than 25!");
  EXPECT_EQ(st.Networks.size(), 1u);
  p.AnswerText("2");
  model.RunMenuItem("Multiplyby2");
  // The new network gets number 2, so the refused Exp2 has used up no number.
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Multiplying lines of N1 by 2.0000 (2)");
  EXPECT_EQ(p.queries.back().caption, "Multiply line values by");
  // Above the large-network limit the question is asked: No changes in place.
  st.options.LargeNetworkLimit = 1;
  // Multiplyby2 left its result current; g must be selected again for the in-place change to be
  // seen on it.
  st.CurrentNetwork = &g;
  p.AnswerText("3").Answer(Button::No);
  model.RunMenuItem("AddConstant1");
  EXPECT_EQ(st.CurrentNetwork, &g);
  EXPECT_EQ(g.vsebina, "1. Adding constant 3.0000 to line values of N1 (2)");
  // Nothing left in the queue shows that the in-place question really was asked and took the No.
  EXPECT_EQ(p.PendingAnswers(), 0u);
}

TEST_F(TransformMenu, IntervalAsksTheUpperLimitUntilAboveTheLower) {
  net1& g = Net(2);
  AddLine(g, 1, 2, 1, 1, 1.5, false, {}, 0);
  AddLine(g, 2, 1, 1, 1, 3, false, {}, 0);
  // Lower limit 1, then upper limit 1, which is refused for not being above the lower, then 2.
  // That makes three queries, the last repeating the upper limit prompt. Of the values 1.5 and 3
  // only 1.5 lies within 1 to 2, so one line stays.
  p.AnswerText("1").AnswerText("1").AnswerText("2").Answer(Button::Yes);
  model.RunMenuItem("withininterval1");
  EXPECT_EQ(p.queries.size(), 3u);
  EXPECT_EQ(p.queries[2].prompt, "Input upper limit: (>1.0000)");
  EXPECT_EQ(st.CurrentNetwork->LineCount(), 1u);
}

// Each item is run on a network of the wrong mode: 4 vertices with 2 rows for the 1-mode item,
// then a plain one of 3 for the 2-mode item. The two networks made here stay the only ones.
TEST_F(TransformMenu, TranspositionGuards) {
  Net(4, 2);
  model.RunMenuItem("N1Mode2");
  EXPECT_EQ(LastMessage(), "Selected network is not a 1-Mode network!");
  Net(3);
  model.RunMenuItem("N2Mode4");
  EXPECT_EQ(LastMessage(), "Selected network is not a 2-Mode network!");
  EXPECT_EQ(st.Networks.size(), 2u);
}

TEST_F(TransformMenu, KeepKReadsTheTieCheckMark) {
  net1& g = Net(3);
  AddLine(g, 1, 2, 1, 1, 3, false, {}, 0);
  AddLine(g, 1, 3, 1, 1, 3, false, {}, 0);
  // This item only switches the check mark and publishes nothing, which is why the selector holds
  // just g and the result afterwards. With k = 1 and both arcs of vertex 1 worth 3, the tie keeps
  // both lines.
  model.RunMenuItem("Keeplineswithvaluesequaltothekthvalue1");
  p.AnswerText("1").Answer(Button::Yes);
  model.RunMenuItem("Ascending1");
  EXPECT_EQ(st.CurrentNetwork->LineCount(), 2u);
  EXPECT_EQ(st.selectors.Relations.items.size(), 2u);
  net1& u = Net(2);
  // The true makes this line an edge, which is what the item refuses.
  AddLine(u, 1, 2, 1, 1, 3, true, {}, 0);
  p.AnswerText("1").Answer(Button::Yes);
  model.RunMenuItem("Descending1");
  EXPECT_EQ(LastMessage(), "Network must be directed!");
}

// The two arcs close the cycle 1->2->1.
TEST_F(TransformMenu, SourceAndSinkOnACycle) {
  net1& g = Net(2);
  AddLine(g, 1, 2, 1, 1, 1, false, {}, 0);
  AddLine(g, 2, 1, 1, 1, 1, false, {}, 0);
  p.AnswerText("1");
  model.RunMenuItem("Addsourcesink1");
  EXPECT_EQ(LastMessage(), "Network is not acyclic!");
  EXPECT_EQ(st.CurrentNetwork, &g);
}

TEST_F(TransformMenu, NetsItemsTakeTheSecondSelector) {
  net1& a = Net(3);
  AddLine(a, 1, 2, 1, 1, 2, false, {}, 0);
  net1& b = Net(3);
  AddLine(b, 1, 2, 1, 1, 5, false, {}, 0);
  // Net made b the current network; the first operand has to be set back to a, while the second is
  // found by the text of the Druginet selector.
  st.CurrentNetwork = &a;
  st.selectors.Druginet.SetText("nothing");
  model.RunMenuItem("Add6");
  EXPECT_EQ(LastMessage(), "Select two networks first!");
  st.selectors.Druginet.SetText(b.vsebina);
  model.RunMenuItem("Subtract4");
  EXPECT_EQ(st.CurrentNetwork->vsebina, "3. Intersection of N1 and N2 [Sub] (3)");
  EXPECT_EQ(st.selectors.Relations.text, st.CurrentNetwork->vsebina);
  // The extended network is refused without a partition: nothing published.
  const std::size_t items = st.selectors.Relations.items.size();
  st.CurrentNetwork = &a;
  model.RunMenuItem("NetworkShrink1");
  EXPECT_EQ(LastMessage(), "First network must be original, second shrunk!");
  EXPECT_EQ(st.selectors.Relations.items.size(), items);
  EXPECT_TRUE(st.selectors.Clustering.items.empty());
}

TEST_F(TransformMenu, MultiplyAsksForASquareTwoModeProduct) {
  net1& a = Net(7, 3);  // 3 rows x 4 columns
  AddLine(a, 1, 4, 1, 1, 2, false, {}, 0);
  net1& b = Net(7, 4);  // 4 rows x 3 columns
  AddLine(b, 1, 5, 1, 1, 3, false, {}, 0);
  st.CurrentNetwork = &a;
  st.selectors.Druginet.SetText(b.vsebina);
  // 3 x 4 times 4 x 3 gives a 3 x 3 product. Being square it can be read as 1-mode, and Yes gives
  // a network of 3 vertices rather than one with separate rows and columns.
  p.Answer(Button::Yes);
  model.RunMenuItem("MultiplyFirstSecond1");
  EXPECT_EQ(st.CurrentNetwork->dimen, 3);
  EXPECT_EQ(st.CurrentNetwork->vsebina, "3. Multiplying N1 * N2 [1-Mode] (3)");
  // A 1-mode network of 5 vertices has 5 rows, which do not match the 4 columns of a.
  net1& c = Net(5);
  st.selectors.Druginet.SetText(c.vsebina);
  st.CurrentNetwork = &a;
  model.RunMenuItem("MultiplyFirstSecond1");
  EXPECT_EQ(LastMessage(), "Selected two Networks cannot be multiplied!");
  EXPECT_EQ(p.PendingAnswers(), 0u);
}

TEST_F(TransformMenu, ChangeRelationNumberOffersTheOldName) {
  net1& g = Net(2);
  g.mulnet = "*3* \"old\" ";
  AddLine(g, 1, 2, 1, 3, 1, false, {}, 0);
  // Old number, new number, new label, and No to change g in place. The entry for 4 is put in
  // front in mulnet and the one for 3 stays.
  p.AnswerText("3").AnswerText("4").AnswerText("new").Answer(Button::No);
  model.RunMenuItem("ChangeRelationNumberLabel1");
  EXPECT_EQ(p.queries[1].prompt, "Old relation numbers: 3");
  EXPECT_EQ(p.queries[2].prompt, "Old label = old");
  EXPECT_EQ(p.queries[2].text, "old");
  EXPECT_EQ(g.mulnet, "*4* \"new\" *3* \"old\" ");
  EXPECT_EQ(model.items.Hint("ChangeRelationNumberLabel1"), "3");
  // Cancelling the name remembers nothing.
  p.AnswerText("4").AnswerText("5").AnswerCancel();
  model.RunMenuItem("ChangeRelationNumberLabel1");
  // The hint would be "4" had the cancelled run been remembered.
  EXPECT_EQ(model.items.Hint("ChangeRelationNumberLabel1"), "3");
  EXPECT_EQ(p.PendingAnswers(), 0u);
}

TEST_F(TransformMenu, DefaultLabelsPartitionOffersTheCurrentDimension) {
  Net(3);
  p.AnswerCancel();
  model.RunMenuItem("Defaultlabelspartition1");
  EXPECT_EQ(p.queries.back().text, "3");
  // The new vector changes the size offered from the network's 3 to 7.
  NewVector(st, 7);
  p.AnswerText("7");
  model.RunMenuItem("Defaultlabelspartition1");
  EXPECT_EQ(p.queries.back().text, "7");
  EXPECT_EQ(st.CurrentPartition->dimen, 7);
  EXPECT_EQ(st.selectors.Clustering.text, st.CurrentPartition->vsebina);
}

TEST_F(TransformMenu, NormalizeWithoutDiagonalSaysSo) {
  net1& g = Net(2);
  AddLine(g, 1, 2, 1, 1, 1, false, {}, 0);
  model.RunMenuItem("Geo1");
  EXPECT_EQ(LastMessage(), "Diagonal elements should not be 0!");
  EXPECT_EQ(p.messages.back().kind, MessageKind::Plain);
  EXPECT_EQ(st.Networks.size(), 1u);
}

TEST_F(TransformMenu, DoubleClickShowsTheNetworkAsText) {
  // Widgets need a QApplication, and a process may have only one. It keeps references to argc and
  // argv, so these are static and outlive this block.
  if (QApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "transform_menu_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  LineEditorWindow window(st);
  InstallNetworkViewer(model, window);
  net1& g = Net(3);
  AddLine(g, 1, 2, 1, 1, 1, false, {}, 0);
  p.AnswerText("1");
  model.ViewCurrent(ObjectKind::Network);
  EXPECT_EQ(window.windowTitle().toStdString(), "Viewing Network as a Matrix  ---    1. test (3)");
  // Row 1 of the matrix has its mark in column 2, for the arc 1->2.
  EXPECT_TRUE(window.Memo()->toPlainText().toStdString().find("   1.  . # .   v1") != std::string::npos);
}

TEST_F(TransformMenu, ShrinkDialogRemembersItsAnswers) {
  net1& g = Net(4);
  AddLine(g, 1, 3, 1, 1, 1, false, {}, 0);
  AddLine(g, 1, 3, 1, 1, 1, false, {}, 0);
  clu1* c = NewPartition(st, 4, true);
  c->p = {0, 1, 1, 2, 2};
  // 32766 is refused, since the number must be smaller, and the question comes again; -2 is taken.
  // The label shows it as 2, but the item's tag keeps the sign.
  p.AnswerText("32766").AnswerText("-2").AnswerText("0");
  model.RunMenuItem("Partition1");
  EXPECT_EQ(p.queries[0].text, "1");
  EXPECT_EQ(p.queries[0].prompt, "Number smaller than 32766");
  EXPECT_EQ(p.queries[1].caption, "Min number of connections between clusters");
  EXPECT_EQ(p.queries[2].caption, "Do no shrink selected cluster");
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Shrinking N1 according to C1 [2,0] (2)");
  EXPECT_EQ(st.CurrentNetwork->LineCount(), 1u);
  EXPECT_EQ(st.selectors.Clustering.text, st.CurrentPartition->vsebina);
  EXPECT_EQ(model.items.Tag("Shrink1"), -2);

  // A connection type first offers to simplify the network in place.
  st.options.ShrinkConnectionType = 7;
  st.CurrentNetwork = &g;
  st.CurrentPartition = c;
  // The minimum is not asked now: Yes merges the double line in g itself, and 0 answers the
  // cluster question. This is the fourth query of the test, and the count checked at the end shows
  // that the refused items add none.
  p.Answer(Button::Yes).AnswerText("0");
  model.RunMenuItem("Partition1");
  EXPECT_EQ(g.LineCount(), 1u);
  EXPECT_EQ(st.CurrentNetwork->vsebina, "3. Shrinking N1 according to C1 [-7,0] (2)");
  EXPECT_EQ(p.PendingAnswers(), 0u);
  // Without a matching partition: "Cannot Shrink!"; without a hierarchy the
  // hierarchy item does nothing.
  Net(3);
  model.RunMenuItem("Partition1");
  EXPECT_EQ(LastMessage(), "Cannot Shrink!");
  model.RunMenuItem("Hierarchy2");
  EXPECT_EQ(p.queries.size(), 4u);
}

TEST_F(TransformMenu, ExtractionItems) {
  net1& g = Net(3);
  AddLine(g, 1, 2, 1, 1, 1, false, {}, 0);
  clu1* c = NewPartition(st, 3, true);
  // Vertices 1 and 3 are in cluster 1, so extracting it leaves 2 vertices.
  c->p = {0, 1, 2, 1};
  p.AnswerText("1");
  model.RunMenuItem("Partition2");
  EXPECT_EQ(p.queries.back().text, "1-*");
  EXPECT_EQ(st.CurrentNetwork->dimen, 2);
  EXPECT_EQ(model.items.Hint("Partition2"), "1");
  st.CurrentNetwork = &g;
  model.RunMenuItem("Cluster3");
  EXPECT_EQ(LastMessage(), "Network and Cluster needed!");
  skupina* s = NewCluster(st);
  AddToRing(s->k, 0);
  s->dimen = 1;
  model.RunMenuItem("Cluster3");
  EXPECT_EQ(LastMessage(), "Vertex number in Cluster too big!");
  model.RunMenuItem("Network2");
  EXPECT_EQ(LastMessage(), "Cannot Reorder!");
}

}  // namespace
}  // namespace vexal
