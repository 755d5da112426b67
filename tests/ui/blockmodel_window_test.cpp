// Operations > Blockmodeling*: the two menu items and the two windows as a
// user drives them (offscreen): captions, hints, what Restricted Options
// hides, the grid and its cell editor, constraints by double-click, RUN.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/mainmodel.h"
#include "blockmodel/ui/blockmodel_window.h"
#include "common/test_folder.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/partitions.h"

namespace vexal {
namespace {

// Holds what the tests share: makers of networks and partitions that become current, a lookup of
// child widgets by object name, and the settings handed to a window. A test makes its objects in
// st, opens the window, queues in p the answers its dialogs will ask for, and sends clicks or
// signals to the widgets. Results are read from widget texts, the window's model and st, where a
// run leaves its partition current. The QApplication is made before the first test, since Qt needs
// it before any widget is built.
class BlockmodelUi : public test::FolderTest {
 protected:
  static void SetUpTestSuite() {
    // Qt allows one QApplication at a time, and another suite in the same program may have made it
    // already.
    if (QApplication::instance() == nullptr) {
      // Qt refers to argc and argv for as long as the application lives, so they are static.
      static int argc = 1;
      static char name[] = "blockmodel_ui_test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);  // lives until the test program ends
    }
  }
  // Two triangles (1-mode), or 3 rows tied to 4 columns in two blocks (2-mode).
  net1* Network(int n, bool twoMode) {
    // For 2-mode, dimen2 is the number of rows: vertices 1 to 3 are rows and the rest are columns.
    net1* g = st.NewEmptyNetwork(n, twoMode ? 3 : 0);
    if (twoMode) {
      for (auto [i, j] : {std::pair{1, 4}, {1, 5}, {2, 4}, {2, 5}, {3, 6}, {3, 7}}) AddLine(*g, i, j, 1, 1, 1, true, {}, 0);
    } else if (n >= 6) {
      for (auto [i, j] : {std::pair{1, 2}, {1, 3}, {2, 3}, {4, 5}, {4, 6}, {5, 6}}) AddLine(*g, i, j, 1, 1, 1, true, {}, 0);
    }
    g->vsebina = IntToStr(g->oznaka_tabele) + ". net (" + IntToStr(n) + ")";
    RefreshObjectCombos(st);
    return g;
  }
  clu1* Partition(const std::vector<int>& values) {
    clu1* c = NewPartition(st, static_cast<int>(values.size()), true);
    // Entry 0 of p belongs to no vertex; the first value goes to p[1].
    for (std::size_t v = 0; v < values.size(); ++v) c->p[v + 1] = values[v];
    c->vsebina = IntToStr(c->oznaka_tabele) + ". given (" + IntToStr(static_cast<int>(values.size())) + ")";
    RefreshObjectCombos(st);
    return c;
  }
  template <class W = QWidget>
  W* Get(BlockmodelWindow& w, const char* name) {
    W* c = w.findChild<W*>(name);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // A wrong name or type is reported here and gives null.
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // A member of the fixture, so it outlives the windows, which are local to the tests and write
  // back to it in CollectSettings.
  BlockmodelWindowSettings settings;
};

TEST_F(BlockmodelUi, MenuItemsOpenTheWindowOfTheNetworksMode) {
  MainWindowModel main(st);
  std::vector<std::pair<bool, bool>> opened;
  main.openBlockmodeling = [&](bool twoMode, bool random) { opened.push_back({twoMode, random}); };
  main.RunMenuItem("Random3");  // no network: nothing, silently
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(p.messages.empty());
  Network(6, false);
  main.RunMenuItem("Random3");
  EXPECT_EQ(main.Tag, 1);
  Network(7, true);
  main.RunMenuItem("Random3");
  Partition({1, 1, 1, 2, 2, 3, 3});
  main.RunMenuItem("Partition5");
  EXPECT_EQ(main.Tag, 0);
  EXPECT_EQ(opened, (std::vector<std::pair<bool, bool>>{{false, true}, {true, true}, {true, false}}));

  // A null message means that the item has to open the window: 255 vertices pass and 256 are
  // refused.
  struct Refusal {
    int n;
    std::vector<int> partition;
    const char* item;
    const char* message;
  } refusals[] = {
      {255, {}, "Random3", nullptr},  // 255 vertices still open
      {256, {}, "Random3", "Number of vertices must be lower that 256!"},
      {6, {1, 2, 3}, "Partition5", "Network and Partition of equal size needed!"},
      {6, {1, 1, 0, 2, 2, 2}, "Partition5", "Value 0 in partition not allowed!"},
  };
  for (const Refusal& r : refusals) {
    Network(r.n, false);
    if (!r.partition.empty()) Partition(r.partition);
    opened.clear();
    p.messages.clear();
    main.RunMenuItem(r.item);
    if (r.message == nullptr) {
      EXPECT_EQ(opened.size(), 1u) << r.n;
      EXPECT_TRUE(p.messages.empty());
    } else {
      EXPECT_TRUE(opened.empty()) << r.message;
      EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{r.message});
    }
  }
  // Both check marks are on at first; their clicks flip them.
  EXPECT_TRUE(main.items.Checked("Simple1"));
  EXPECT_TRUE(main.items.Checked("ShortReport1"));
  main.RunMenuItem("Simple1");
  EXPECT_FALSE(main.items.Checked("Simple1"));
}

TEST_F(BlockmodelUi, OneModeWindowAsAUserDrivesIt) {
  Network(6, false);
  BlockmodelWindow w(st, false, settings);
  // Captured by reference, so that changing it later changes what the window is told when it is
  // opened again.
  bool restricted = true;
  // Counts the calls of objectsChanged. It is 1 after RUN, so neither opening the window nor
  // editing in it makes that call.
  int shown = 0;
  w.Model().link.restrictedOptions = [&] { return restricted; };
  w.Model().link.randomMode = [] { return true; };
  w.Model().link.objectsChanged = [&] { ++shown; };
  EXPECT_EQ(w.objectName(), "Form1m");
  EXPECT_EQ(w.windowTitle(), "1-Mode BlockModeling");
  w.OpenWindow(true);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Get<QPushButton>(w, "Button4")->text(), "2 clusters");
  EXPECT_EQ(Get<QPushButton>(w, "Button3")->text(), "100 repetitions");
  EXPECT_EQ(Get<QPushButton>(w, "RUN")->text(), "RUN");
  EXPECT_EQ(Get<QComboBox>(w, "ComboBox1")->currentText(), "Structural Equivalence");
  EXPECT_FALSE(Get(w, "ListBox1")->isVisible());  // Restricted Options
  EXPECT_FALSE(Get(w, "StringGrid1")->isVisible());
  EXPECT_EQ(Get(w, "MConstraints")->toolTip(), "Double-click to remove selected Constraint");
  EXPECT_EQ(Get(w, "AConstraints")->toolTip(), "Double-click to add Constraint");
  restricted = false;
  w.OpenWindow(true);
  EXPECT_TRUE(Get(w, "ListBox1")->isVisible());
  EXPECT_TRUE(Get(w, "RadioGroup1")->isVisible());
  EXPECT_EQ(Get<QListWidget>(w, "ListBox1")->count(), 13);
  EXPECT_EQ(Get(w, "ListBox2")->toolTip(), "Double-click to change Priorities");

  // User Defined: the grid of 2 x 2 cells; a click opens the cell editor.
  QComboBox* selector = Get<QComboBox>(w, "ComboBox1");
  selector->setCurrentIndex(kUserDefinedItem);
  // Setting the index from code does not emit activated, which Qt sends only for a user's choice,
  // so the test emits it by hand.
  emit selector->activated(kUserDefinedItem);
  QTableWidget* grid = Get<QTableWidget>(w, "StringGrid1");
  ASSERT_TRUE(grid->isVisible());
  EXPECT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->item(0, 1)->text(), " -  com ");
  EXPECT_TRUE(Get(w, "Button2")->isVisible());
  EXPECT_TRUE(Get(w, "Constraints")->isVisible());
  EXPECT_FALSE(Get(w, "Panel2")->isVisible());
  emit grid->cellClicked(0, 1);
  ASSERT_TRUE(Get(w, "Panel2")->isVisible());
  QListWidget* types = Get<QListWidget>(w, "ListBox3");
  EXPECT_TRUE(types->item(kBlockCom)->isSelected());
  // Selecting a type in the editor changes the text of the open cell at once, with no confirming
  // step.
  types->item(kBlockReg)->setSelected(true);
  EXPECT_EQ(grid->item(0, 1)->text(), " -  com reg ");
  // Queued before the click, because the question is asked while the click is being handled.
  p.AnswerText("40");
  QTest::mouseClick(Get<QPushButton>(w, "Panel1"), Qt::LeftButton);
  EXPECT_EQ(Get<QPushButton>(w, "Panel1")->text(), "40");

  // A constraint by double-clicking the list of available kinds.
  QComboBox* available = Get<QComboBox>(w, "AConstraints");
  EXPECT_EQ(available->currentText(), "Vertex belongs to selected cluster");
  // Two ones for the vertex and the cluster, then the 100 that leads the constraint's text.
  p.AnswerText("1").AnswerText("1").AnswerText("100");
  // In an editable combo box the line edit covers the text and gets the mouse events there, so the
  // double-click is sent to it.
  QTest::mouseDClick(available->lineEdit(), Qt::LeftButton);
  EXPECT_EQ(Get<QPushButton>(w, "RUN")->text(), "RUN  [Constraints=1]");
  EXPECT_EQ(Get<QComboBox>(w, "MConstraints")->currentText(), "   100: Vertex 1 belongs to Cluster 1.");

  // Asking the clusters again opens the window again: the cell editor goes
  // away, and with it the highlighted cell.
  p.AnswerText("2");
  QTest::mouseClick(Get<QPushButton>(w, "Button4"), Qt::LeftButton);
  EXPECT_FALSE(Get(w, "Panel2")->isVisible());
  EXPECT_TRUE(grid->selectedItems().isEmpty());
  emit grid->cellClicked(1, 0);
  EXPECT_TRUE(grid->item(1, 0)->isSelected());

  // RUN: the exact fit of the two triangles.
  p.AnswerText("10");
  QTest::mouseClick(Get<QPushButton>(w, "Button3"), Qt::LeftButton);
  QTest::mouseClick(Get<QPushButton>(w, "RUN"), Qt::LeftButton);
  EXPECT_EQ(shown, 1);
  ASSERT_NE(st.CurrentPartition, nullptr);
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. BlockModel [User Defined] of N1 [1] (6)");
  // The constraint ties vertex 1 to Cluster 1, so in an exact fit the other triangle, with vertex
  // 4, is cluster 2.
  EXPECT_EQ(st.CurrentPartition->p[1], 1);
  EXPECT_EQ(st.CurrentPartition->p[4], 2);
  // All six answers were asked for: 40, the three of the constraint, 2 and 10.
  EXPECT_EQ(p.PendingAnswers(), 0u);
}

TEST_F(BlockmodelUi, TwoModeWindowKeepsItsSettings) {
  Network(7, true);
  // Set before the window is made, as the constructor already applies the size.
  settings.IgnoreDiagonal = true;
  settings.Form2mWidth = 900;
  settings.Form2mHeight = 600;
  BlockmodelWindow w(st, true, settings);
  EXPECT_EQ(w.objectName(), "Form2m");
  EXPECT_EQ(w.size(), QSize(900, 600));
  w.OpenWindow(true);
  EXPECT_EQ(Get<QPushButton>(w, "Button4")->text(), "2 ROW clusters");
  EXPECT_EQ(Get<QPushButton>(w, "Button1")->text(), "2 COL clusters");
  EXPECT_EQ(Get<QPushButton>(w, "Button1")->toolTip(), "2");
  EXPECT_EQ(Get<QPushButton>(w, "Button3")->text(), "100 rep.");
  QCheckBox* ignore = Get<QCheckBox>(w, "IgnoreDiagonal");
  EXPECT_EQ(ignore->text(), "2-Mode network from 1-Mode (ignore diagonal)");
  EXPECT_TRUE(ignore->isChecked());
  // The model follows the check box at once; the settings are compared after CollectSettings has
  // stored the window's state.
  ignore->setChecked(false);
  EXPECT_FALSE(w.Model().IgnoreDiagonal());
  w.resize(700, 500);
  w.CollectSettings();
  EXPECT_FALSE(settings.IgnoreDiagonal);
  EXPECT_EQ(settings.Form2mWidth, 700);
  // Optimize Partition: no cluster or repetition buttons.
  Partition({1, 1, 2, 3, 3, 4, 4});
  // Rows 1 and 2 are cluster 1 and row 3 is cluster 2. Column clusters go on from there, 3 for
  // vertices 4 and 5 and 4 for vertices 6 and 7, which fits the two blocks. The partition fixes
  // the number of clusters, so there is nothing to ask.
  w.OpenWindow(false);
  EXPECT_FALSE(Get(w, "Button4")->isVisible());
  EXPECT_FALSE(Get(w, "Button1")->isVisible());
  EXPECT_FALSE(Get(w, "Button3")->isVisible());
  QTest::mouseClick(Get<QPushButton>(w, "RUN"), Qt::LeftButton);
  // C1 is the given partition; the optimised one is a new partition, number 2, and is now current.
  EXPECT_EQ(st.CurrentPartition->vsebina,
            "2. Optimized 2-Mode BlockModel [Structural Equivalence] of N1 using C1 [1] (7)");
}

}  // namespace
}  // namespace vexal
