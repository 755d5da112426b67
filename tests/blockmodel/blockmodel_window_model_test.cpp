// The blockmodeling windows without widgets: opening in both modes, the
// model selector with its presets and model files, the grid and its cell
// editor, weights and priorities, the parameter buttons, constraints, Save,
// and RUN, driven over a scripted platform as a user would.
#include <gtest/gtest.h>

#include <filesystem>

#include "blockmodel/blockmodel_window_model.h"
#include "engine_fixture.h"

namespace vexal {
namespace {

const std::vector<std::string> kSix{"011000", "101000", "110000", "000011", "000101", "000110"};

class WindowModel : public bmtest::EngineTest {
 protected:
  WindowModel() {
    one.link.restrictedOptions = [this] { return restricted; };
    one.link.shortReport = [] { return true; };
    one.link.randomMode = [this] { return tag == 1; };
    one.link.objectsChanged = [this] { ++changes; };
    two.link = one.link;
  }
  BlockmodelWindowModel one{st, false}, two{st, true};
  bool restricted = true;
  int tag = 1;
  int changes = 0;
};

TEST_F(WindowModel, OpeningInBothModes) {
  Network(Matrix(kSix));
  one.Open(true, false);
  EXPECT_TRUE(one.visible);
  EXPECT_EQ(one.modelIndex, kStructuralEquivalenceItem);
  EXPECT_EQ(one.modelName, "Structural Equivalence");
  EXPECT_EQ(one.ClustersCaption(), "2 clusters");
  EXPECT_EQ(one.RepetitionsCaption(), "100 repetitions");
  EXPECT_EQ(one.RunCaption(), "RUN");
  EXPECT_EQ(one.MinSizeCaption(), "Min. dom/fun/reg size: 1");
  EXPECT_TRUE(one.clusterButtonsVisible);
  EXPECT_FALSE(one.gridVisible);
  EXPECT_FALSE(one.advancedVisible);  // Restricted Options is on
  restricted = false;
  Partition({1, 1, 1, 2, 2, 2});
  one.Open(false, false);
  EXPECT_TRUE(one.advancedVisible);
  EXPECT_FALSE(one.clusterButtonsVisible);
  EXPECT_FALSE(one.repetitionsVisible);
  EXPECT_EQ(one.clustersAsked, 0);

  EXPECT_EQ(one.WeightItems()[0], " 1.000 null");
  EXPECT_EQ(one.WeightItems()[kBlockDen], " 1.000 density [0.75 0.50]");
  EXPECT_EQ(one.PriorityItems()[0], "  1");
  EXPECT_EQ(one.PriorityItems()[12], "13");
  EXPECT_EQ(one.TypeItems()[0], "  0.null");
  EXPECT_EQ(one.TypeItems()[12], "12.symmetric");
  EXPECT_EQ(two.TypeItems().size(), 12u);
  EXPECT_EQ(two.WeightItems()[kBlockDen], " 1.000 density [0.75]");
}

TEST_F(WindowModel, UserDefinedGridAndCellEditor) {
  Network(Matrix(kSix));
  one.Open(true, false);
  one.ModelChosen(kRegularEquivalenceItem);
  one.ModelChosen(kUserDefinedItem);  // shows the preset's model, ready for editing
  EXPECT_TRUE(one.gridVisible);
  EXPECT_TRUE(one.saveVisible);
  EXPECT_TRUE(one.constraintsVisible);
  EXPECT_EQ(one.gridRows, 2);
  EXPECT_EQ(one.columnWidth, 100);
  EXPECT_EQ(one.CellText(1, 2), " -  com reg ");
  one.SelectCell(1, 2);
  EXPECT_TRUE(one.cellEditorVisible);
  EXPECT_EQ(one.PenaltyCaption(), "1");
  one.CellTypesChosen(static_cast<BlockTypeSet>((1u << kBlockNull) | (1u << kBlockSym)));
  EXPECT_EQ(one.CellText(1, 2), " -  sym ");
  one.CellTypesChosen(0);
  EXPECT_EQ(one.CellText(1, 2), "");
  p.AnswerText("0").AnswerText("abc").AnswerText("1000001").AnswerText("25");
  one.PenaltyClick();  // only a number in range ends the question
  EXPECT_EQ(one.PenaltyCaption(), "25");
  EXPECT_EQ(p.queries.back().caption, "Input Penalty");
  EXPECT_EQ(p.queries.back().prompt, "Number between 1 and 1000000");

  // More clusters: a larger grid with narrower columns.
  p.AnswerText("7").AnswerText("6");  // 7 is more than 6 vertices allow
  one.ClustersClick();
  EXPECT_EQ(p.queries.back().prompt, "Number between 2 and 6");
  EXPECT_EQ(one.ClustersCaption(), "6 clusters");
  EXPECT_EQ(one.gridRows, 6);
  EXPECT_EQ(one.columnWidth, 80);
  // Back to a preset: the grid goes, the preset's model comes.
  one.ModelChosen(kStructuralEquivalenceItem);
  EXPECT_FALSE(one.gridVisible);
  EXPECT_EQ(one.Engine().model.Allowed(1, 2), kStructuralEquivalenceSet);
}

TEST_F(WindowModel, WeightsPrioritiesAndParameters) {
  Network(Matrix(kSix));
  one.Open(true, false);
  p.AnswerText("2.5");
  one.WeightDoubleClick(kBlockCom);
  EXPECT_EQ(one.Engine().types.weight[kBlockCom], 2.5);
  p.AnswerText("3").AnswerText("0.4").AnswerText("0.2");
  one.WeightDoubleClick(kBlockDen);
  EXPECT_EQ(one.WeightItems()[kBlockDen], " 3.000 density [0.40 0.20]");
  EXPECT_EQ(st.options.BlockDiaDensity1M, 0.4);
  p.AnswerText("1");
  one.PriorityDoubleClick(kBlockReg);  // reg takes 1, null gets reg's 5
  EXPECT_EQ(one.Engine().types.priority[kBlockReg], 1);
  EXPECT_EQ(one.Engine().types.priority[kBlockNull], 5);
  EXPECT_EQ(one.Engine().types.sequence[0], kBlockReg);
  EXPECT_TRUE(p.messages.empty());
  p.AnswerText("7").AnswerText("3");
  one.MinSizeClick();
  EXPECT_EQ(p.queries.back().prompt, "Input number between 1 and 6");
  EXPECT_EQ(one.MinSizeCaption(), "Min. dom/fun/reg size: 3");
  p.AnswerText("-5");
  one.RepetitionsClick();  // any integer
  EXPECT_EQ(one.RepetitionsCaption(), "-5 repetitions");
  one.ErrorKindClick(1);
  one.AveragingClick(1);
  EXPECT_EQ(one.Engine().errorKind, 2);
  EXPECT_EQ(one.Engine().averaging, 1);
  p.AnswerCancel();
  one.WeightDoubleClick(kBlockNull);  // Cancel keeps the value
  EXPECT_EQ(one.Engine().types.weight[kBlockNull], 1.0);
}

TEST_F(WindowModel, ConstraintsOfTheOneModeWindow) {
  Network(Matrix(kSix));
  one.Open(true, false);
  one.ModelChosen(kUserDefinedItem);
  // Kind 1 by a vertex label; then kind 4; then a minimum size.
  one.AvailableChosen("Vertex belongs to selected cluster");
  p.AnswerText("v3").AnswerText("2").AnswerText("50");
  one.AddConstraintDoubleClick();
  EXPECT_EQ(p.queries[1].prompt, "Number between 1 and 2");
  one.AvailableChosen("Two vertices in different clusters");
  p.AnswerText("1").AnswerText("4").AnswerText("100");
  one.AddConstraintDoubleClick();
  one.AvailableChosen("Minimum size of selected cluster");
  p.AnswerText("2").AnswerText("3").AnswerText("9");
  one.AddConstraintDoubleClick();
  EXPECT_EQ(one.constraintItems,
            (std::vector<std::string>{"    50: Vertex 3 belongs to Cluster 2.",
                                      "   100: Vertices 1 and 4 belong to different clusters.",
                                      "     9: Cluster 2 contains at least 3 vertices"}));
  EXPECT_EQ(one.constraintText, one.constraintItems.back());
  EXPECT_EQ(one.RunCaption(), "RUN  [Constraints=3]");
  // Removing the middle one shows the one that took its place; removing the
  // last shows nothing.
  one.ConstraintChosen(one.constraintItems[1]);
  p.Answer(Button::Yes);
  one.RemoveConstraintDoubleClick();
  EXPECT_EQ(p.messages.back().text, "Remove constraint\nVertices 1 and 4 belong to different clusters.");
  EXPECT_EQ(one.constraintText, "     9: Cluster 2 contains at least 3 vertices");
  p.Answer(Button::No);
  one.RemoveConstraintDoubleClick();
  EXPECT_EQ(one.constraintItems.size(), 2u);
  p.Answer(Button::Yes);
  one.RemoveConstraintDoubleClick();
  EXPECT_EQ(one.constraintText, "");
  EXPECT_EQ(one.RunCaption(), "RUN  [Constraints=1]");

  // With a given partition the cluster prompts are bounded by its largest class.
  Partition({1, 1, 1, 2, 2, 3});
  one.Open(false, false);
  one.AvailableChosen("Maximum size of selected cluster");
  p.AnswerText("3").AnswerText("2").AnswerText("100");
  one.AddConstraintDoubleClick();
  EXPECT_EQ(one.Engine().constraints.back(), (BlockConstraint{6, 100, 2, 3}));
  EXPECT_EQ(p.queries[p.queries.size() - 3].prompt, "Number between 1 and 3");

  // A full store takes nothing more.
  one.Engine().constraints.resize(kMaxOneModeConstraints);
  p.messages.clear();
  one.AddConstraintDoubleClick();
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{"At most 1000 constraints are allowed!"});
  EXPECT_EQ(one.Engine().constraints.size(), 1000u);
}

TEST_F(WindowModel, TwoModeWindow) {
  // 4 rows, 5 columns.
  Network(Matrix({"11100", "11100", "00011", "00011"}), true);
  two.Open(true, false);
  EXPECT_EQ(two.ClustersCaption(), "2 ROW clusters");
  EXPECT_EQ(two.ColumnClustersCaption(), "2 COL clusters");
  EXPECT_EQ(two.RepetitionsCaption(), "100 rep.");
  p.AnswerText("3");
  two.ColumnClustersClick();
  EXPECT_EQ(p.queries.back().prompt, "Number between 2 and 5");
  EXPECT_EQ(two.columnHint, "3");
  p.AnswerText("5").AnswerText("3");
  two.ClustersClick();
  EXPECT_EQ(p.queries.back().prompt, "Number between 2 and 4");
  EXPECT_EQ(two.ClustersCaption(), "3 ROW clusters");
  EXPECT_EQ(two.ColumnClustersCaption(), "3 COL clusters");  // the hint's number kept
  two.ModelChosen(kUserDefinedItem);
  EXPECT_EQ(two.gridRows, 3);
  EXPECT_EQ(two.gridColumns, 3);

  // A column vertex's cluster is bounded by kc; two vertices of different
  // modes are refused; COL clusters are stored after the ROW ones.
  two.AvailableChosen("Vertex does not belong to selected cluster");
  p.AnswerText("7").AnswerText("3").AnswerText("10");
  two.AddConstraintDoubleClick();
  EXPECT_EQ(p.queries[p.queries.size() - 3].prompt, "Input vertex 1-4,5-9");
  EXPECT_EQ(two.constraintItems.back(), "    10: COL vertex 7 does not belong to COL Cluster 3 (Vexal cluster 6).");
  two.AvailableChosen("Two vertices in the same cluster");
  p.AnswerText("1").AnswerText("6");
  p.messages.clear();
  two.AddConstraintDoubleClick();
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{"Two vertices from the same mode must be selected!"});
  two.AvailableChosen("Maximum size of selected COL cluster");
  p.AnswerText("2").AnswerText("9").AnswerText("4").AnswerText("100");
  two.AddConstraintDoubleClick();
  EXPECT_EQ(p.queries[p.queries.size() - 3].prompt, "Number between 1 and 5");  // S
  EXPECT_EQ(two.Engine().constraints.back(), (BlockConstraint{6, 100, 4, 5}));
  EXPECT_EQ(two.RunCaption(), "RUN  [Constraints=2]");

  // Given partition: the grid matches it and the prompts are bounded by it.
  Partition({1, 1, 2, 2, 3, 3, 3, 4, 4});
  two.Open(false, false);
  EXPECT_EQ(two.rowClusters, 2);
  EXPECT_EQ(two.columnClusters, 2);
  EXPECT_EQ(two.gridRows, 2);
  EXPECT_FALSE(two.clusterButtonsVisible);
  two.AvailableChosen("Minimum size of selected ROW cluster");
  p.AnswerText("2").AnswerText("1").AnswerText("5");
  two.AddConstraintDoubleClick();
  EXPECT_EQ(two.Engine().constraints.back(), (BlockConstraint{5, 5, 1, 2}));
  two.IgnoreDiagonalClick(true);
  EXPECT_TRUE(two.IgnoreDiagonal());
}

TEST_F(WindowModel, ModelFilesFromTheSelector) {
  Network(Matrix(kSix));
  st.Model_Dir = dir.string();
  one.Open(true, false);
  one.ModelChosen(kUserDefinedItem);
  one.SelectCell(2, 1);
  one.CellTypesChosen(1u << kBlockReg);
  one.AvailableChosen("Vertex belongs to selected cluster");
  p.AnswerText("2").AnswerText("1").AnswerText("7");
  one.AddConstraintDoubleClick();
  // Save: ".mdl" appended, the grid's two rows written, the folder kept.
  std::filesystem::create_directories(dir / "models");
  p.AnswerFile((dir / "models" / "two").string());
  one.SaveModelClick();
  EXPECT_EQ(p.fileDialogs.back().filter, "Model data files (*.mdl)|*.mdl");
  const std::string saved = test::ReadFile(dir / "models" / "two.mdl");
  EXPECT_EQ(saved.substr(0, 24), "*MODEL UserDefined\r\n 2\r\n");
  EXPECT_EQ(st.Model_Dir, (dir / "models").string());

  // Load it back into a fresh window: the model, its constraints (also in
  // the report), the clusters; reopening keeps them in effect.
  BlockmodelWindowModel other(st, false);
  other.link = one.link;
  other.Open(true, false);
  p.AnswerFile((dir / "models" / "two.mdl").string());
  const std::size_t before = st.report.size();
  other.ModelChosen(kLoadModelFileItem);
  EXPECT_EQ(p.fileDialogs.back().initialDir, (dir / "models").string());
  EXPECT_EQ(other.modelName, (dir / "models" / "two.mdl").string());
  EXPECT_EQ(other.Engine().model.Allowed(2, 1), 1u << kBlockReg);
  EXPECT_EQ(other.RunCaption(), "RUN  [Constraints=1]");
  const std::vector<std::string> w = Window(before);
  EXPECT_TRUE(Has(w, "Constraints found in Model file:"));
  EXPECT_TRUE(Has(w, "     7: Vertex 2 belongs to Cluster 1."));
  other.Open(true, false);
  EXPECT_EQ(other.RunCaption(), "RUN  [Constraints=1]");
  EXPECT_EQ(other.Engine().model.Allowed(2, 1), 1u << kBlockReg);

  // A malformed file leaves the model as it was, with a message naming the line.
  test::WriteFile(dir / "bad.mdl", "*MODEL\r\n 2\r\n  1  1  one 0\r\n");
  p.AnswerFile((dir / "bad.mdl").string());
  p.messages.clear();
  other.ModelChosen(kLoadModelFileItem);
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_NE(p.messages[0].text.find("Error in line 3"), std::string::npos);
  EXPECT_EQ(other.Engine().model.Allowed(2, 1), 1u << kBlockReg);
  EXPECT_EQ(other.RunCaption(), "RUN  [Constraints=1]");

  // Cancel, and a file that cannot be opened: back to Structural Equivalence.
  p.AnswerCancel();
  other.ModelChosen(kLoadModelFileItem);
  EXPECT_EQ(other.modelIndex, kStructuralEquivalenceItem);
  EXPECT_EQ(other.RunCaption(), "RUN");
  p.AnswerFile((dir / "none.mdl").string());
  p.messages.clear();
  other.ModelChosen(kLoadModelFileItem);
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{"Cannot open the file"});
  EXPECT_EQ(other.modelName, "Structural Equivalence");

  // k = 25 in a file: a 20 x 20 model, the clusters held to what 6 vertices allow.
  test::WriteFile(dir / "big.mdl", "*MODEL\r\n 25\r\n  0  3  1 0 1\r\n*EOM\r\n");
  p.AnswerFile((dir / "big.mdl").string());
  other.ModelChosen(kLoadModelFileItem);
  EXPECT_EQ(other.clustersAsked, 6);
  // In given-partition mode a file leaves the mode and the clusters alone.
  Partition({1, 1, 1, 2, 2, 2});
  tag = 0;
  other.Open(false, false);
  p.AnswerFile((dir / "big.mdl").string());
  other.ModelChosen(kLoadModelFileItem);
  EXPECT_FALSE(other.random);
  EXPECT_EQ(other.clustersAsked, 0);
}

TEST_F(WindowModel, RunFromTheWindow) {
  Network(Matrix(kSix));
  one.Open(true, false);
  p.AnswerText("5");
  one.RepetitionsClick();
  ASSERT_TRUE(one.RunClick());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. BlockModel [Structural Equivalence] of N1 [1] (6)");
  // Given-partition mode with a partition of another size: refused.
  tag = 0;
  Partition({1, 2});
  one.Open(false, false);
  p.messages.clear();
  EXPECT_FALSE(one.RunClick());
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{"Network and Partition of equal size needed!"});
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace vexal
