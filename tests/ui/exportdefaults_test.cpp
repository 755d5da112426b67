// The export defaults window and the colour list: the values live in the
// settings the program keeps, the window only shows and edits them.
#include "common/test_folder.h"
#include "app/exportdefaults.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/colourtable.h"
#include "core/settings.h"
#include "core/state.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

TEST(ExportValues, NumberPromptText) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{3.000001, "3"}, {3.0001, "3.00"}, {2.5, "2.50"}, {2.000003, "2"},
               {0.5, "0.50"},   {-0.000001, "0"}, {-1.25, "-1.25"}, {1e12, "1000000000000"}};
  for (const Case& c : cases) EXPECT_EQ(ExportNumberText(c.value), c.text) << c.value;
  EXPECT_EQ(ExportNumberValue("12.5"), 12.5);
  EXPECT_EQ(ExportNumberValue("abc"), 0);
}

TEST(ExportValues, ColourListChoiceAndSelection) {
  ASSERT_EQ(kColourListNames.front(), std::string("Yellow"));
  ASSERT_EQ(kColourListNames[96], std::string("Gray05"));
  EXPECT_EQ(ColourListIndexOf("Gray05"), 96);
  EXPECT_EQ(ColourListIndexOf("Yellow"), 0);
  EXPECT_EQ(ColourListIndexOf("No"), 97);
  EXPECT_EQ(ColourListIndexOf("RGB0.1,0.2,0.3"), 97);  // not a list name
  EXPECT_EQ(ColourListIndexOf("yellow"), 97);          // names are case-sensitive

  ExportDialogSettings x;
  // Vertex and line colours always have a colour; backgrounds may have none.
  EXPECT_TRUE(ApplyColourListChoice(x, kTagInterior, "No"));
  EXPECT_EQ(x.ic, "White");
  EXPECT_TRUE(ApplyColourListChoice(x, kTagBackground3, "No"));
  EXPECT_EQ(x.bck_col2, "No");
  EXPECT_TRUE(ApplyColourListChoice(x, kTagEpsBorder, "Gray50"));
  EXPECT_EQ(x.Edit7, "Gray50");
  const ExportDialogSettings before = x;
  EXPECT_FALSE(ApplyColourListChoice(x, 7, "Red"));  // tag 7 names no field
  EXPECT_FALSE(ApplyColourListChoice(x, 0, "Red"));
  EXPECT_EQ(x, before);
}

TEST(ExportValues, ColourFieldLooks) {
  const Colour white = Rgb(255, 255, 255), black = 0, blue = Rgb(0, 0, 255), yellow = Rgb(255, 255, 0);
  // A colour field writes black on its colour, white only on black; the
  // border field, black at start, writes white unless the border is white.
  struct Case {
    int tag;
    std::string ExportDialogSettings::*field;
    const char* name;
    FieldLook look;
  } cases[] = {
      {kTagEdge, &ExportDialogSettings::linc, "Blue", {blue, black}},
      {kTagArc, &ExportDialogSettings::arcc, "Black", {black, white}},
      {kTagBackground1, &ExportDialogSettings::Edit6, "Blue", {blue, black}},
      {kTagEpsBorder, &ExportDialogSettings::Edit7, "Yellow", {yellow, black}},
      {kTagBackground2, &ExportDialogSettings::bck_col1, "Black", {black, white}},
      {kTagBackground3, &ExportDialogSettings::bck_col2, "No", {white, black}},
      {kTagBorder, &ExportDialogSettings::bc, "Black", {black, white}},
      {kTagBorder, &ExportDialogSettings::bc, "Yellow", {yellow, white}},
      {kTagBorder, &ExportDialogSettings::bc, "White", {white, black}},
  };
  for (const Case& c : cases) {
    ExportDialogSettings x;
    x.*c.field = c.name;
    EXPECT_EQ(ColourFieldLook(x, c.tag), c.look) << c.tag << " " << c.name;
  }
  ExportDialogSettings x;
  // Unknown names: the field's own default colour.
  x.linc = "NoSuchColour";
  x.arcc = "NoSuchColour";
  EXPECT_EQ(ColourFieldValue(x, kTagEdge), blue);
  EXPECT_EQ(ColourFieldValue(x, kTagArc), black);
  EXPECT_EQ(ColourFieldValue(x, kTagBackground1), white);  // "No"
  // The label colour: on background 1 while the label stands outside the
  // vertex, on the interior colour when its radius is 0; the interior field
  // writes in the label colour.
  x.ic = "Yellow";
  x.Edit6 = "Gray50";
  x.lc = "Red";
  const Colour red = ColourFieldValue(x, kTagLabel);
  EXPECT_EQ(ColourFieldLook(x, kTagLabel),
            (FieldLook{ColourFieldValue(x, kTagBackground1), red}));
  x.lr = "0";
  EXPECT_EQ(ColourFieldLook(x, kTagLabel), (FieldLook{ColourFieldValue(x, kTagInterior), red}));
  EXPECT_EQ(ColourFieldLook(x, kTagInterior).text, red);
  x.llc = "Blue";
  EXPECT_EQ(ColourFieldLook(x, kTagLineLabel),
            (FieldLook{ColourFieldValue(x, kTagBackground1), blue}));
}

TEST(ExportValues, GraphMLDefaultsFollowTheSettings) {
  ExportDialogSettings x;
  x.Shape = 2;
  x.ic = "Yellow";
  x.Edit11 = "3";
  x.lfos = "9";
  x.Pattern = 1;
  const ExportDefaults d = GraphMLDefaultsOf(x);
  EXPECT_EQ(d.Shape, 2);
  EXPECT_EQ(d.ic, "Yellow");
  EXPECT_EQ(d.Edit11, "3");
  EXPECT_EQ(d.lfos, "9");
  EXPECT_EQ(d.Pattern, 1);
  EXPECT_EQ(d.linc, "Blue");
}

class ExportWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "exportdefaults_test";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);  // lives until the test program ends
    }
  }
  QString Text(const char* field) { return window.Field(field)->text(); }
  void Click(const char* field) { QTest::mouseClick(window.Field(field), Qt::LeftButton); }
  template <class W = QWidget>
  W* Get(const char* name) {
    W* w = window.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  ScriptedPlatform platform;
  State st{platform};
  ExportDialogSettings values;
  ColourListWindow colours;
  ExportDefaultsWindow window{st, values, colours};
};

TEST_F(ExportWindowTest, ShowsTheStartValues) {
  EXPECT_EQ(window.objectName(), "Form10");
  EXPECT_EQ(window.windowTitle(), "EPS, SVG, X3D, and VRML Defaults");
  EXPECT_EQ(colours.objectName(), "Form13");
  EXPECT_EQ(colours.windowTitle(), "Colors EPS/SVG ");
  EXPECT_EQ(colours.List()->count(), kColourListSize);
  struct Field {
    const char* name;
    const char* text;
  } fields[] = {{"ic", "White"}, {"bc", "Black"},  {"lr", "11"},       {"lphi", "285"},
                {"linc", "Blue"}, {"lp", "0.5"},   {"llphi", "90"},    {"Edit11", "1"},
                {"Edit6", "No"},  {"Edit3", "15"}, {"Edit1", "shapes.cfg"}, {"Edit8", "0"}};
  for (const Field& f : fields) EXPECT_EQ(Text(f.name), f.text) << f.name;
  EXPECT_TRUE(Get<QCheckBox>("OverwriteShapes")->isChecked());
  EXPECT_FALSE(Get<QCheckBox>("effect3d")->isChecked());
  EXPECT_TRUE(Get<QGroupBox>("Shape")->findChildren<QRadioButton*>().front()->isChecked());
  for (const char* group : {"GroupBox1", "GroupBox2", "GroupBox4", "GroupBox5", "Gradients", "Pattern"})
    EXPECT_NE(window.findChild<QGroupBox*>(group), nullptr) << group;
}

TEST_F(ExportWindowTest, NumberPromptWritesTheSettings) {
  platform.AnswerText("3.000001");
  Click("fos");
  ASSERT_EQ(platform.queries.size(), 1u);
  EXPECT_EQ(platform.queries[0].caption, "Font Size");
  EXPECT_EQ(platform.queries[0].text, "15.000000");
  EXPECT_EQ(values.fos, "3");
  EXPECT_EQ(Text("fos"), "3");
  // An invalid answer is asked again; Cancel keeps the text.
  platform.AnswerText("x").AnswerText("2.5");
  Click("Edit9");
  EXPECT_EQ(values.Edit9, "2.50");
  platform.AnswerCancel();
  Click("Edit9");
  EXPECT_EQ(values.Edit9, "2.50");
  EXPECT_EQ(platform.PendingAnswers(), 0u);
  // Radius 0 puts the label on the vertex: the label field now shows the
  // interior colour behind it.
  values.Edit6 = "Black";
  window.SyncFromSettings();
  const QString outside = window.Field("lc")->styleSheet();
  platform.AnswerText("0");
  Click("lr");
  EXPECT_EQ(values.lr, "0");
  EXPECT_NE(window.Field("lc")->styleSheet(), outside);
  EXPECT_TRUE(window.Field("lc")->styleSheet().contains("#ffffff"));
}

TEST_F(ExportWindowTest, ColourListFillsTheClickedField) {
  values.Edit7 = "Gray05";
  window.SyncFromSettings();
  Click("Edit7");
  EXPECT_EQ(colours.Tag(), kTagEpsBorder);
  EXPECT_EQ(colours.List()->currentRow(), 96);
  // Several clicks recolour the same field.
  colours.ListaBarvClick(2);
  EXPECT_EQ(values.Edit7, "Red");
  colours.ListaBarvClick(kColourListSize - 1);
  EXPECT_EQ(values.Edit7, "No");
  EXPECT_EQ(Text("Edit7"), "No");

  Click("ic");
  EXPECT_EQ(colours.Tag(), kTagInterior);
  EXPECT_EQ(colours.List()->currentRow(), 13);  // "White"
  colours.ListaBarvClick(kColourListSize - 1);  // "No" is no interior colour
  EXPECT_EQ(values.ic, "White");
  QTest::mouseClick(colours.List()->viewport(), Qt::LeftButton, {},
                    colours.List()->visualItemRect(colours.List()->item(0)).center());
  EXPECT_EQ(values.ic, "Yellow");
  EXPECT_TRUE(window.Field("ic")->styleSheet().contains("background-color: #ffff00"));
}

TEST_F(ExportWindowTest, ColourFieldsWriteBlackUnlessTheirColourIsBlack) {
  window.ShowWindow();
  EXPECT_EQ(window.Field("linc")->styleSheet(), "QLineEdit { background-color: #0000ff; color: #000000; }");
  Click("linc");
  colours.ListaBarvClick(ColourListIndexOf("Black"));
  EXPECT_EQ(window.Field("linc")->styleSheet(), "QLineEdit { background-color: #000000; color: #ffffff; }");
  Click("bc");
  colours.ListaBarvClick(ColourListIndexOf("Yellow"));
  EXPECT_TRUE(window.Field("bc")->styleSheet().contains("color: #ffffff"));
}

TEST_F(ExportWindowTest, SwitchesAndShapesFile) {
  Get<QCheckBox>("OverwriteShapes")->click();
  Get<QCheckBox>("effect3d")->click();
  Get<QGroupBox>("Shape")->findChildren<QRadioButton*>()[3]->click();
  Get<QGroupBox>("Gradients")->findChildren<QRadioButton*>()[2]->click();
  EXPECT_FALSE(values.OverwriteShapes);
  EXPECT_TRUE(values.effect3d);
  EXPECT_EQ(values.Shape, 3);
  EXPECT_EQ(values.Gradients, 2);

  platform.AnswerFile("/data/my shapes.cfg");
  Click("Edit1");
  ASSERT_EQ(platform.fileDialogs.size(), 1u);
  EXPECT_EQ(platform.fileDialogs[0].filter, "EPS Configuration file (*.cfg)|*.cfg");
  EXPECT_EQ(platform.fileDialogs[0].defaultExt, "cfg");
  EXPECT_EQ(values.Edit1, "/data/my shapes.cfg");
  platform.AnswerCancel();
  Click("Edit1");
  EXPECT_EQ(values.Edit1, "/data/my shapes.cfg");

  // The settings file keeps what the window changed, and a file read later
  // shows in the window.
  WindowSettings ws;
  ws.exportDefaults = values;
  const std::string text = SettingsFileText(st, ws);
  EXPECT_NE(text.find("Form10.OverwriteShapes\r\n"), std::string::npos);
  EXPECT_NE(text.find("Form10.shape.ItemIndex 3\r\n"), std::string::npos);
  EXPECT_EQ(text.find("my shapes.cfg"), std::string::npos);  // the shapes file is not kept

  const test::TempFolder folder;
  const std::string ini = (folder.path() / "x.ini").string();
  std::ofstream(ini, std::ios::binary) << "VRMLBackGroundColor LightYellow\r\nForm10.ic Green\r\n"
                                          "Form10.Gradients.ItemIndex 9\r\n";
  ASSERT_TRUE(ReadExportDialogSettings(st, ini, values));
  window.SyncFromSettings();
  EXPECT_EQ(Text("Edit6"), "LightYellow");
  EXPECT_EQ(Text("ic"), "Green");
  EXPECT_TRUE(Get<QCheckBox>("effect3d")->isChecked());  // absent flag: unchanged
  // No such gradient item: the reader keeps the value; a value that still
  // names no item shows none selected.
  EXPECT_EQ(values.Gradients, 2);
  values.Gradients = 9;
  window.SyncFromSettings();
  for (QRadioButton* b : Get<QGroupBox>("Gradients")->findChildren<QRadioButton*>())
    EXPECT_FALSE(b->isChecked());
  EXPECT_EQ(values.Gradients, 9);
}

TEST_F(ExportWindowTest, PlaceIsKeptUntilShown) {
  WindowPlace p;
  p.Left = 40;
  p.Top = 50;
  p.ClientWidth = 700;
  p.ClientHeight = 600;
  window.ApplyPlace(p);
  EXPECT_EQ(window.Place(), p);  // never shown: what was read is written back
  window.ShowWindow();
  EXPECT_TRUE(window.Place().Width.has_value());
  window.hide();
}

}  // namespace
}  // namespace vexal
