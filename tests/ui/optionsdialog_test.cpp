/*
 * Drives the options dialog offscreen and checks that a change in a control reaches `st.options`
 * and that the fields show the stored values in their own formats. A number field is changed by
 * clicking it: the dialog then asks through the scripted platform, so the answer has to be queued
 * before the click. Check boxes, radio buttons and push buttons are found by object name and
 * clicked directly. The other direction is tested by changing the state first and then calling
 * SyncFromState or ShowPanel. Platform, state and dialog are made anew for each test, so every
 * test starts from the default options.
 */
#include "app/optionsdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "core/settings.h"
#include "core/state.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

class OptionsDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) {
      // QApplication keeps references to these for as long as it lives, so they must outlast this
      // function.
      static int argc = 1;
      static char name[] = "optionsdialog_test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);  // lives until the test program ends
    }
  }

  // Finds a child of the dialog by type and object name. An ASSERT cannot be used in a function
  // that returns a value, so a wrong name is reported and null is returned, which the callers then
  // dereference.
  template <class W = QWidget>
  W* Get(const char* name) {
    W* w = dialog.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QString Text(const char* field) { return Get<QLineEdit>(field)->text(); }
  // Clicks a field as the user does; the dialog asks through the platform.
  void ClickField(const char* field, const std::string& answer) {
    platform.AnswerText(answer);
    QTest::mouseClick(Get<QLineEdit>(field), Qt::LeftButton);
    // Nothing left in the queue proves that the click did ask. An answer left over would be taken
    // by the next question.
    EXPECT_EQ(platform.PendingAnswers(), 0u) << field;
  }
  // Asks whether the widget would be seen if the dialog were open, so it also works while the
  // dialog itself is hidden.
  bool Shown(const char* name) { return Get(name)->isVisibleTo(&dialog); }

  // The order matters: the state refers to the platform and the dialog to the state, so they are
  // built in this order and destroyed in reverse.
  ScriptedPlatform platform;
  State st{platform};
  OptionsDialog dialog{st};
};

TEST_F(OptionsDialogTest, EachOpeningShowsOnePanel) {
  EXPECT_EQ(dialog.objectName(), "Form9");
  EXPECT_EQ(dialog.windowTitle(), "Options");
  // Listed in the order of the OptionsPanel values, as the loop turns the index into the enum. A
  // new panel needs its name at the matching place and a higher bound in both loops.
  const char* panels[] = {"GroupBox1", "RadioGroup1", "GroupBox2", "GroupBox3",
                          "Panel32a",  "relconst",    "SignedOptions", "Panel40"};
  for (int p = 0; p < 8; ++p) {
    dialog.ShowPanel(static_cast<OptionsPanel>(p));
    EXPECT_TRUE(dialog.isVisible());
    for (int q = 0; q < 8; ++q) EXPECT_EQ(Shown(panels[q]), p == q) << p << " " << panels[q];
  }
  dialog.hide();
}

TEST_F(OptionsDialogTest, ReadSaveOptionsFollowTheControls) {
  dialog.ShowPanel(OptionsPanel::ReadSave);
  // Numbers are right-aligned: whole numbers in 10 characters, and the result fields such as Edit1
  // in 15 with two decimals.
  EXPECT_EQ(Text("MaskEdit1"), "     10000");
  EXPECT_EQ(Text("Edit1"), "   999999999.00");

  QCheckBox* autoReport = Get<QCheckBox>("CheckBox2");
  // A mouse click counts just on the box and its text, so it is aimed near the left edge and not
  // at the middle of a widget that may be much wider.
  QTest::mouseClick(autoReport, Qt::LeftButton, {}, QPoint(6, autoReport->height() / 2));
  EXPECT_TRUE(st.options.AutoReport);
  Get<QCheckBox>("SaveUnicode")->click();
  EXPECT_TRUE(st.options.SaveUnicode);
  Get<QCheckBox>("CheckBox3")->click();
  EXPECT_FALSE(st.options.GedcomPgraph);

  ClickField("MaskEdit1", "500");
  EXPECT_EQ(st.options.MaxDrawVertices, 500);
  EXPECT_EQ(Text("MaskEdit1"), "       500");
  // The 0 is dropped without a second question, unlike a colour number out of range, which is
  // asked again.
  ClickField("MaskEdit1", "0");  // only numbers above 0 are taken
  EXPECT_EQ(st.options.MaxDrawVertices, 500);
  platform.AnswerCancel();
  QTest::mouseClick(Get<QLineEdit>("MaskEdit3"), Qt::LeftButton);
  EXPECT_EQ(st.options.LargeNetworkLimit, 100000);
  ClickField("MaskEdit2", "0.25");
  EXPECT_EQ(st.options.LineReadThreshold, 0.25);
  EXPECT_EQ(Text("MaskEdit2"), "    0.2500");
  ClickField("Edit2", "-1.5");
  EXPECT_EQ(st.options.ZeroByZeroResult, -1.5);
  EXPECT_EQ(Text("Edit2"), "          -1.50");

  // Labels off while coordinates are saved: warning, coordinates off too.
  Get<QCheckBox>("CheckBox1")->click();
  EXPECT_FALSE(st.options.ReadSaveVertexLabels);
  EXPECT_FALSE(st.options.CheckBox12);
  EXPECT_FALSE(Get<QCheckBox>("CheckBox12")->isChecked());
  const std::string warning = "Coordinates cannot be saved if vertices labels are not saved!";
  EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{warning});
  Get<QCheckBox>("CheckBox12")->click();  // refused while labels are off
  EXPECT_FALSE(Get<QCheckBox>("CheckBox12")->isChecked());
  EXPECT_FALSE(st.options.CheckBox12);
  EXPECT_EQ(platform.MessageTexts().size(), 2u);
  // The labels have to be on again before the coordinates box accepts a click.
  Get<QCheckBox>("CheckBox1")->click();
  Get<QCheckBox>("CheckBox12")->click();
  EXPECT_TRUE(st.options.CheckBox12);
}

TEST_F(OptionsDialogTest, ConnectionAndFragmentPanels) {
  dialog.ShowPanel(OptionsPanel::Connection);
  Get<QRadioButton>("RadioGroup1Item3")->click();
  EXPECT_EQ(st.options.ShrinkConnectionType, 3);

  dialog.ShowPanel(OptionsPanel::Fragment);
  EXPECT_TRUE(Shown("CheckBox14"));
  EXPECT_FALSE(Shown("ProdHier"));
  Get<QCheckBox>("CheckBox11")->click();
  // The box starts checked, so one click turns it off, and CheckBox14, which depends on it,
  // disappears.
  EXPECT_FALSE(st.options.CheckBox11);
  EXPECT_FALSE(Shown("CheckBox14"));
  // ProdHier can be reached just while CheckBox13 is off, so it is switched off in between to show
  // that the next click really sets it again.
  Get<QCheckBox>("CheckBox13")->click();
  EXPECT_TRUE(Shown("ProdHier"));
  Get<QCheckBox>("ProdHier")->click();
  EXPECT_FALSE(st.options.ProdHier);
  Get<QCheckBox>("CheckBox13")->click();  // turning it on turns ProdHier on again
  EXPECT_TRUE(st.options.ProdHier);
  EXPECT_FALSE(Shown("ProdHier"));
}

TEST_F(OptionsDialogTest, ColourPanelsEditTheChosenTable) {
  dialog.ShowColorPanels(ColorTable::Vertex);
  EXPECT_TRUE(Shown("GroupBox3"));
  EXPECT_EQ(Get<QPushButton>("Button1")->text(), "Default Vertex Colors");
  EXPECT_EQ(Get<QPushButton>("Panel3")->toolTip(), "Red");
  // Panel 3 answered with 40 (asked again) and then 7 exchanges 3 and 7.
  platform.AnswerText("40").AnswerText("7");
  // The table's entries run from 0 to 39, so 40 is refused. Taking 7 swaps two entries, so each
  // colour stays in the table once; the tooltip follows the new colour.
  Get<QPushButton>("Panel3")->click();
  EXPECT_EQ(st.options.PartitionColors[3], 7);
  EXPECT_EQ(st.options.PartitionColors[7], 3);
  EXPECT_EQ(Get<QPushButton>("Panel3")->toolTip(), "Orange");
  EXPECT_EQ(platform.queries.size(), 2u);
  platform.AnswerCancel();
  Get<QPushButton>("Panel5")->click();
  EXPECT_EQ(st.options.PartitionColors[5], 5);

  Get<QPushButton>("Button2")->click();
  EXPECT_EQ(st.options.PartitionColors[0], 32);
  EXPECT_EQ(st.options.PartitionColors[39], 38);
  Get<QPushButton>("Button3")->click();
  EXPECT_EQ(st.options.PartitionColors[0], 6);
  EXPECT_EQ(st.options.PartitionColors[39], 31);

  dialog.ShowColorPanels(ColorTable::Font);
  EXPECT_EQ(Get<QPushButton>("Button5")->text(), "Font Colors <- Vertex Colors");
  Get<QPushButton>("Button5")->click();
  EXPECT_EQ(st.options.PartitionColors2, st.options.PartitionColors);
  Get<QPushButton>("Button1")->click();
  EXPECT_EQ(st.options.PartitionColors2, DefaultFontColors());
  EXPECT_EQ(st.options.RelationColors, DefaultFontColors());  // not the table edited
}

TEST_F(OptionsDialogTest, ClusteringFields) {
  dialog.ShowPanel(OptionsPanel::Clustering);
  ClickField("Edit3", "12");
  EXPECT_EQ(st.options.Edit3, "12");
  // ClickField has checked that the answer was taken, so the field was asked for and the -5 then
  // discarded.
  ClickField("Edit3", "-5");  // a negative answer leaves the field
  EXPECT_EQ(Text("Edit3"), "12");
  ClickField("Edit3", "0");
  // Zero stands for the default and is stored as that word: these options are kept as text, not as
  // numbers.
  EXPECT_EQ(Text("Edit3"), "Default");
  EXPECT_EQ(st.options.Edit3, "Default");
  ClickField("Edit5", "2.5");
  EXPECT_EQ(st.options.Edit5, "2.50");
  ClickField("Edit15", "0");
  EXPECT_EQ(st.options.LabelWidth, 10);
  ClickField("Edit15", "30");
  EXPECT_EQ(st.options.LabelWidth, 30);
  Get<QRadioButton>("RadioGroup3Item1")->click();
  EXPECT_EQ(st.options.RadioGroup3, 1);

  dialog.ShowPanel(OptionsPanel::Constraint);
  Get<QRadioButton>("StrategyItem0")->click();
  Get<QRadioButton>("methodItem2")->click();
  EXPECT_EQ(st.options.Strategy, 0);
  EXPECT_EQ(st.options.method, 2);
}

TEST_F(OptionsDialogTest, SignedGraphsPanelAndModelGrid) {
  dialog.ShowPanel(OptionsPanel::Signed);
  EXPECT_FALSE(Shown("Edit13"));
  EXPECT_FALSE(Shown("StringGrid1"));
  ClickField("Edit10", "250");
  EXPECT_EQ(st.options.Edit10, "250");
  ClickField("alpha", "0.3");
  EXPECT_EQ(st.options.alpha, "0.30");
  // Clicked by hand because ClickField queues a single answer, and here the refused 2 needs a
  // second one.
  platform.AnswerText("2").AnswerText("0.75");  // alpha out of range is asked again
  QTest::mouseClick(Get<QLineEdit>("alpha"), Qt::LeftButton);
  EXPECT_EQ(st.options.alpha, "0.75");

  Get<QCheckBox>("RelaxedBalance")->click();
  EXPECT_TRUE(st.options.RelaxedBalance);
  EXPECT_TRUE(Shown("Edit13"));
  EXPECT_TRUE(Shown("CheckBox18"));  // no network: also the 1-mode choices
  Get<QCheckBox>("RelPrespec")->click();
  auto* grid = Get<QTableWidget>("StringGrid1");
  EXPECT_TRUE(grid->isVisibleTo(&dialog));
  EXPECT_EQ(grid->rowCount(), 20);
  EXPECT_EQ(grid->columnCount(), 20);
  struct Typed {
    const char* text;
    char stored;
  };
  // Each text typed is cut down to one stored character: a small letter becomes a capital, 00
  // becomes 0, and x1 is not accepted and leaves a blank, shown as an empty cell. N comes last, so
  // it is what the cell holds for the check at the end of the test.
  for (const Typed& t : {Typed{"p", 'P'}, Typed{"x1", ' '}, Typed{"00", '0'}, Typed{"n", 'N'}}) {
    grid->item(1, 2)->setText(t.text);
    EXPECT_EQ(st.options.StringGrid1[1][2], t.stored) << t.text;
    EXPECT_EQ(grid->item(1, 2)->text(), t.stored == ' ' ? QString() : QString(QChar(t.stored)));
  }

  // A 2-mode network of 3 + 4 vertices with row classes 1, 2, 2 and column
  // classes 3, 3, 4, 4: two rows and two columns; the cells keep their texts.
  st.NewEmptyNetwork(7, 3);
  auto part = std::make_unique<clu1>();
  part->dimen = 7;
  part->p = {0, 1, 2, 2, 3, 3, 4, 4};
  st.Partitions.push_back(std::move(part));
  st.CurrentPartition = st.Partitions.back().get();
  // Showing the panel again makes it take its grid size from the current network and partition.
  dialog.ShowPanel(OptionsPanel::Signed);
  EXPECT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->columnCount(), 2);
  EXPECT_FALSE(Shown("CheckBox18"));
  EXPECT_TRUE(Shown("Edit12"));
  // Cell [1][2] is outside the grid of 2 x 2, whose columns are 0 and 1, yet its stored text is
  // kept.
  EXPECT_EQ(st.options.StringGrid1[1][2], 'N');
}

TEST_F(OptionsDialogTest, RepeatLastCommandIsQuietWhileItRuns) {
  dialog.ShowPanel(OptionsPanel::Repeat);
  auto* list = Get<QListWidget>("CheckListBox1");
  ASSERT_EQ(list->count(), 10);
  list->item(3)->setCheckState(Qt::Checked);
  EXPECT_TRUE(st.options.CheckListBox1[3]);
  // Neither 0 nor 1, so a handler that was never called would fail the check.
  int quiet = -1;
  // The handler runs inside the click. The flag is set around it and cleared afterwards, and the
  // title it leaves behind is put back to "Options".
  dialog.SetRepeatHandler([&] {
    quiet = st.RepeatingLastCommand;
    dialog.setWindowTitle("Repetition: 1");
  });
  Get<QPushButton>("Button4")->click();
  EXPECT_EQ(quiet, 1);
  EXPECT_EQ(st.RepeatingLastCommand, 0);
  EXPECT_EQ(dialog.windowTitle(), "Options");
}

TEST_F(OptionsDialogTest, SettingsShownAfterLoading) {
  st.options.MaxDrawVertices = 1234;
  st.options.AutoReport = true;
  st.options.CheckBox11 = false;
  st.options.Edit4 = "9";
  st.options.RadioGroup3 = 0;
  // The options were set behind the dialog's back, so its controls show the old values until this
  // call.
  dialog.SyncFromState();
  EXPECT_EQ(Text("MaskEdit1"), "      1234");
  EXPECT_TRUE(Get<QCheckBox>("CheckBox2")->isChecked());
  EXPECT_EQ(Text("Edit4"), "9");
  EXPECT_TRUE(Get<QRadioButton>("RadioGroup3Item0")->isChecked());
  dialog.ShowPanel(OptionsPanel::Fragment);
  EXPECT_FALSE(Shown("CheckBox14"));
  // Showing the values changes no option.
  EXPECT_FALSE(st.options.CheckBox11);
  EXPECT_TRUE(st.options.CheckBox14 == false);
  // Never shown, the dialog gives back the place it was given.
  OptionsDialog fresh(st);
  WindowPlace place;
  place.Left = 40;
  place.Top = 50;
  fresh.ApplyPlace(place);
  EXPECT_TRUE(fresh.Place() == place);
}

}  // namespace
}  // namespace vexal
