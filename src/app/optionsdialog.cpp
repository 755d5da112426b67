// The Options dialog ("Form9").
#include "app/optionsdialog.h"


#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "core/dialogs.h"
#include "core/state.h"
#include "core/text.h"
#include "platform/ui/qt_platform.h"
#include "core/ui/window_place.h"

namespace vexal {

namespace {

// The length is passed explicitly, so the conversion does not stop at a zero byte inside the text.
// The bytes are read as UTF-8.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A read-only field that asks for its new value when clicked (or when Enter
// or Space is pressed on it).
class ClickField : public QLineEdit {
 public:
  // The field is read-only so that its text changes only from code, after the callback has checked
  // the new value.
  ClickField(std::function<void()> onClick, QWidget* parent)
      : QLineEdit(parent), onClick_(std::move(onClick)) {
    setReadOnly(true);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // The base class handles the press first, so focus and cursor are settled before the callback
    // opens a question. Other mouse buttons do not start the callback.
    QLineEdit::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) onClick_();
  }
  void keyPressEvent(QKeyEvent* e) override {
    // These keys stop here. Passed on, Enter could reach the dialog, where it presses the default
    // button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
      onClick_();
      return;
    }
    QLineEdit::keyPressEvent(e);
  }

 private:
  std::function<void()> onClick_;
};

// The 40 class colours: name and value (red in the low byte). The drawing
// subsystem will own this table; the dialog only paints its panels with it.
struct ClassColour {
  const char* name;
  std::uint32_t value;
};
// The position in this table is the colour number kept in the three colour tables of the options:
// number 3 is Red and number 7 is Orange. Inserting or moving an entry would change the colours of
// settings already saved.
constexpr ClassColour kClassColours[40] = {
    {"Cyan", 0xFFFF00},          {"Yellow", 0x00FFFF},        {"LimeGreen", 0x00FF7F},
    {"Red", 0x0000FF},           {"Blue", 0xFF0000},          {"Pink", 0xF2D8FF},
    {"White", 0xFFFFFF},         {"Orange", 0x2163FF},        {"Purple", 0xFF238C},
    {"CadetBlue", 0xC46D60},     {"TealBlue", 0xA3F91E},      {"OliveGreen", 0x009900},
    {"Gray", 0x808080},          {"Black", 0x000000},         {"Maroon", 0x000080},
    {"LightGreen", 0xB2FFCC},    {"LightYellow", 0x99FFFF},   {"Magenta", 0xFF00FF},
    {"MidnightBlue", 0x917000},  {"Dandelion", 0x28B5FF},     {"WildStrawberry", 0x9B0AFF},
    {"ForestGreen", 0x00E000},   {"Salmon", 0x9E77FF},        {"LSkyBlue", 0xFFF2D8},
    {"GreenYellow", 0x4FFFD8},   {"Lavender", 0xFF84FF},      {"LFadedGreen", 0xCCFFE5},
    {"LightPurple", 0xFFCCCC},   {"CornflowerBlue", 0xFFDD59}, {"LightOrange", 0xBCD9FF},
    {"Tan", 0x7093DB},           {"LightCyan", 0xFFFFCC},     {"Gray15", 0xD8D8D8},
    {"Gray60", 0x666666},        {"Gray35", 0xA5A5A5},        {"Gray75", 0x3F3F3F},
    {"Gray10", 0xE5E5E5},        {"Gray85", 0x262626},        {"Gray25", 0xBFBFBF},
    {"Gray65", 0x595959},
};

// Colour numbers whose panels get a white caption.
bool DarkColour(int number) {
  // These are positions in kClassColours, for example 13 for Black, so the list has to be changed
  // together with that table. A number that is not listed gets a black caption.
  static constexpr int kDark[] = {4, 8, 9, 12, 13, 14, 18, 33, 35, 37, 39};
  return std::find(std::begin(kDark), std::end(kDark), number) != std::end(kDark);
}

// Entry k is the colour number for class k. The two grey tables are copied whole into the table
// being edited when their button is pressed.
constexpr std::array<std::uint8_t, 40> kGreyScale1{32, 13, 34, 6,  39, 0,  1,  2,  3,  4,
                                                   5,  7,  8,  9,  10, 11, 14, 15, 16, 17,
                                                   18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                                                   28, 29, 30, 31, 12, 33, 35, 36, 37, 38};
constexpr std::array<std::uint8_t, 40> kGreyScale2{6,  36, 32, 38, 34, 12, 33, 39, 35, 37,
                                                   13, 0,  1,  2,  3,  4,  5,  7,  8,  9,
                                                   10, 11, 14, 15, 16, 17, 18, 19, 20, 21,
                                                   22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

constexpr int kMaxGridSize = 500;  // a larger model grid could not be edited anyway

// The box is made without a parent. The constructor adds it to the dialog's layout, which makes
// the dialog its owner.
QGroupBox* Group(const char* name, const char* title) {
  auto* g = new QGroupBox(QString::fromUtf8(title));
  g->setObjectName(name);
  return g;
}

// Integer value of a field text ("Default" and other words give 0).
std::int32_t IntOfText(const std::string& text) { return StrToIntOrZero(text); }

}  // namespace

// Builds all panels once and then shows one at a time. The panels must exist before SyncFromState,
// which writes into their widgets through the member pointers that the Build methods set.
OptionsDialog::OptionsDialog(State& st, QWidget* parent) : QDialog(parent), st_(st) {
  setObjectName("Form9");
  setWindowTitle("Options");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  // The window is held at the size its layout asks for, so it grows and shrinks with the panel
  // shown and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The order must match the values of OptionsPanel, because ShowPanel uses the enumerator as an
  // index into this array.
  panels_ = {BuildReadSave(), BuildConnection(), BuildFragment(), BuildColors(),
             BuildClustering(), BuildConstraint(), BuildSigned(), BuildRepeat()};
  for (QWidget* p : panels_) layout->addWidget(p);
  SyncFromState();
  // Starts at 1, so panel 0 is the one left visible until ShowPanel chooses another.
  for (std::size_t i = 1; i < panels_.size(); ++i) panels_[i]->hide();

  if (!st_.VertexDataKept) {
    // The edition without vertex data cannot read or save these.
    for (const char* name : {"CheckBox1", "CheckBox12", "EqualVertexLabelsCheck",
                             "EqualLineLabelsCheck", "Label1", "MaskEdit1", "CheckBox17",
                             "CheckBox10", "CheckBox19", "CheckBox3", "CheckBox8", "CheckBox9"})
      if (QWidget* w = findChild<QWidget*>(name)) w->setEnabled(false);
  }
  // The cast gives null on a platform that is not the Qt one, and the window is then not
  // registered.
  if (auto* qt = dynamic_cast<QtPlatform*>(&st_.platform)) qt->RegisterWindow(this, false);
}

// The settings go into the options first, then into the widgets, and the window is moved last. If
// there is no settings file, the options and the place stay as they were.
void OptionsDialog::ReadSettingsAtCreation(WindowPlace& place) {
  const std::string file = st_.InWorkingDirectory(kSettingsFileName);
  std::error_code ec;
  // The form with an error code does not throw; a path that cannot be examined counts as no file.
  if (!std::filesystem::is_regular_file(file, ec)) return;
  ReadOptionsDialogSettings(st_, file, place);
  SyncFromState();
  ApplyPlace(place);
}

// With an option pointer the box is bound both ways: a click writes the option, and SyncFromState
// sets the box from it through boundChecks_. With nullptr the caller connects its own handler. The
// pointer is kept for the life of the dialog, so it must point into st_.options and not to a local
// variable.
QCheckBox* OptionsDialog::AddCheck(QWidget* parent, const char* name, const char* caption,
                                   bool* option) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(name);
  if (option != nullptr) {
    boundChecks_.emplace_back(box, option);
    // This connection is made before any that the caller adds, and Qt calls the slots in the order
    // of connection. Later handlers of the same box can therefore rely on the option having its
    // new value.
    connect(box, &QCheckBox::toggled, this, [this, option](bool on) {
      if (!syncing_) *option = on;
    });
  }
  return box;
}

// The field only shows a value; the callback asks for the new one, stores it and sets the text.
// The dialog is a temporary parent until the field is put into the layout of its panel.
QLineEdit* OptionsDialog::AddField(const char* name, std::function<void()> onClick) {
  auto* field = new ClickField(std::move(onClick), this);
  field->setObjectName(name);
  field->setMinimumWidth(fontMetrics().horizontalAdvance(QString(16, '0')));
  field->setToolTip("Click to change");
  return field;
}

// ---- "Read / Save Options" ----

QWidget* OptionsDialog::BuildReadSave() {
  QGroupBox* g = Group("GroupBox1", "Read / Save Options");
  auto* outer = new QVBoxLayout(g);
  auto* form = new QFormLayout();
  Options& o = st_.options;

  maskEdit2_ = AddField("MaskEdit2", [this] {
    // Works on a copy, so a cancelled question leaves the option alone. The width and decimals are
    // the same as in SyncFromState; change both together or the field will look different after
    // the next sync.
    double v = st_.options.LineReadThreshold;
    if (InputReal(st_, "Input new threshold", "New threshold for reading lines", v)) {
      st_.options.LineReadThreshold = v;
      maskEdit2_->setText(Q(RealToStr(10, 4, v)));
    }
  });
  maskEdit1_ = AddField("MaskEdit1", [this] {
    std::int32_t v = st_.options.MaxDrawVertices;
    // Zero and negative answers are dropped without a message, and the old limit stays.
    if (InputInteger(st_, "Input new threshold", "Highest number of vertices to draw", v) && v > 0) {
      st_.options.MaxDrawVertices = v;
      maskEdit1_->setText(Q(IntToStrWidth(v, 10)));
    }
  });
  maskEdit3_ = AddField("MaskEdit3", [this] {
    std::int32_t v = st_.options.LargeNetworkLimit;
    if (InputInteger(st_, "Input number of vertices", "Limit for Large Network", v) && v > 0) {
      st_.options.LargeNetworkLimit = v;
      maskEdit3_->setText(Q(IntToStrWidth(v, 10)));
    }
  });
  edit1_ = AddField("Edit1", [this] {
    // Any real number is accepted here and in the next field, including 0 and negative ones, as it
    // only serves as the result of a division.
    double v = st_.options.DivByZeroResult;
    if (InputReal(st_, "Input new result", "x / 0 =", v)) {
      st_.options.DivByZeroResult = v;
      edit1_->setText(Q(RealToStr(15, 2, v)));
    }
  });
  edit2_ = AddField("Edit2", [this] {
    double v = st_.options.ZeroByZeroResult;
    if (InputReal(st_, "Input new result", "0 / 0 =", v)) {
      st_.options.ZeroByZeroResult = v;
      edit2_->setText(Q(RealToStr(15, 2, v)));
    }
  });
  auto* maxLabel = new QLabel("Max. vertices to draw");
  maxLabel->setObjectName("Label1");
  form->addRow("Threshold", maskEdit2_);
  form->addRow(maxLabel, maskEdit1_);
  form->addRow("Large Network (Vertices)", maskEdit3_);
  outer->addLayout(form);

  // Coordinates are saved only together with labels. Two handlers keep this rule, one for each
  // box, so both boxes are made with nullptr instead of being bound directly.
  checkBox1_ = AddCheck(g, "CheckBox1", "Read - Save vertices labels?", nullptr);
  connect(checkBox1_, &QCheckBox::toggled, this, [this](bool on) {
    if (syncing_) return;
    // The option is stored before the other box is changed. Unticking CheckBox12 then runs its own
    // handler with on = false, and that handler clears its option, so nothing more is needed here.
    st_.options.ReadSaveVertexLabels = on;
    if (!on && checkBox12_->isChecked()) {
      ShowWarning(st_, "Coordinates cannot be saved if vertices labels are not saved!");
      checkBox12_->setChecked(false);
    }
  });
  checkBox12_ = AddCheck(g, "CheckBox12", "Save coordinates of vertices?", nullptr);
  connect(checkBox12_, &QCheckBox::toggled, this, [this](bool on) {
    if (syncing_) return;
    if (on && !st_.options.ReadSaveVertexLabels) {
      ShowWarning(st_, "Coordinates cannot be saved if vertices labels are not saved!");
      // The tick is taken back with signals blocked, otherwise the handler would be entered again
      // from inside itself. Since the blocked change stores nothing, on is set to false and
      // written below.
      QSignalBlocker block(checkBox12_);
      checkBox12_->setChecked(false);
      on = false;
    }
    st_.options.CheckBox12 = on;
  });
  outer->addWidget(checkBox1_);
  outer->addWidget(checkBox12_);
  outer->addWidget(AddCheck(g, "CheckBox17", "Save complete vertex description?", &o.CheckBox17));
  outer->addWidget(AddCheck(g, "EqualVertexLabelsCheck",
                            "Check equality of vertex descriptions by reading?",
                            &o.EqualVertexLabelsCheck));
  outer->addWidget(AddCheck(g, "EqualLineLabelsCheck",
                            "Check equality of line descriptions by reading?",
                            &o.EqualLineLabelsCheck));
  outer->addWidget(AddCheck(g, "CheckBox2", "Auto Report?", &o.AutoReport));

  auto* gedcom = new QGroupBox("GEDCOM");
  auto* gl = new QVBoxLayout(gedcom);
  gl->addWidget(AddCheck(gedcom, "CheckBox9", "Ore: Different relations for male and female links",
                         &o.OreSexRelations));
  gl->addWidget(AddCheck(gedcom, "CheckBox19", "Ore: Generate Godparent relation", &o.OreGodparents));
  gl->addWidget(AddCheck(gedcom, "CheckBox3", "GEDCOM - Pgraph ", &o.GedcomPgraph));
  gl->addWidget(AddCheck(gedcom, "CheckBox10", "Bipartite Pgraph", &o.GedcomBipartite));
  gl->addWidget(AddCheck(gedcom, "CheckBox8", "Pgraph+labels", &o.GedcomPgraphLabels));
  outer->addWidget(gedcom);

  auto* division = new QFormLayout();
  division->addRow("x / 0 =", edit1_);
  division->addRow("0 / 0 =", edit2_);
  outer->addLayout(division);
  outer->addWidget(AddCheck(g, "IgnoreMissing", "Ignore Missing Values in Info/Vector?",
                            &o.IgnoreMissing));
  outer->addWidget(AddCheck(g, "SaveUnicode", "Save Files as Unicode UTF8 with BOM?",
                            &o.SaveUnicode));
  return g;
}

// ---- "Type of Connection" ----

QWidget* OptionsDialog::BuildConnection() {
  QGroupBox* g = Group("RadioGroup1", "Type of Connection");
  auto* l = new QVBoxLayout(g);
  connection_ = new QButtonGroup(g);
  // The position of a text is the id of its button and the number stored in ShrinkConnectionType.
  // New items belong at the end, or saved numbers would change their meaning.
  const char* items[] = {"  0..Min Number of Links", "  1..Null", "  2..Complete",
                         "  3..Row-Dominant", "  4..Col-Dominant", "  5..Row-Regular",
                         "  6..Col-Regular", "  7..Regular", "  8..Row-Functional",
                         "  9..Col-Functional", "10..Degree Density"};
  for (int i = 0; i < 11; ++i) {
    auto* b = new QRadioButton(items[i], g);
    b->setObjectName(QString("RadioGroup1Item%1").arg(i));
    connection_->addButton(b, i);
    l->addWidget(b);
  }
  // idClicked comes from clicks by the user and not from setChecked, so this handler needs no test
  // of syncing_.
  connect(connection_, &QButtonGroup::idClicked, this,
          [this](int id) { st_.options.ShrinkConnectionType = id; });
  return g;
}

// ---- "Type of Fragment" ----

QWidget* OptionsDialog::BuildFragment() {
  QGroupBox* g = Group("GroupBox2", "Type of Fragment");
  auto* l = new QVBoxLayout(g);
  Options& o = st_.options;
  l->addWidget(AddCheck(g, "CheckBox5", "Induced", &o.CheckBox5));
  l->addWidget(AddCheck(g, "CheckBox4", "Labeled", &o.CheckBox4));
  l->addWidget(AddCheck(g, "CheckBox6", "Check values of lines", &o.CheckBox6));
  l->addWidget(AddCheck(g, "CheckBox16", "Check relation numbers", &o.CheckBox16));
  l->addWidget(AddCheck(g, "CheckBox7", "Check only Cluster", &o.CheckBox7));
  QCheckBox* extract = AddCheck(g, "CheckBox11", "Extract subnetwork", &o.CheckBox11);
  checkBox14_ = AddCheck(g, "CheckBox14", "     Retain all vertices after extracting", &o.CheckBox14);
  checkBox13_ = AddCheck(g, "CheckBox13", "Same vertices determine one fragment at most", &o.CheckBox13);
  prodHier_ = AddCheck(g, "ProdHier", "     Create Hierarchy with fragments", &o.ProdHier);
  l->addWidget(extract);
  l->addWidget(checkBox14_);
  l->addWidget(checkBox13_);
  l->addWidget(prodHier_);
  l->addWidget(AddCheck(g, "CheckBox15", "Repeating vertices in fragment allowed", &o.CheckBox15));
  // AddCheck connected its own handler first, so CheckBox11 in the options is already up to date
  // when the visibility is worked out.
  connect(extract, &QCheckBox::toggled, this, [this] { UpdateFragmentVisibility(); });
  // Ticking this box also ticks ProdHier, whose own handler stores the option, and then hides it.
  // Unticking shows ProdHier again with its tick still set. During a sync ProdHier is not forced,
  // so the loaded value is kept.
  connect(checkBox13_, &QCheckBox::toggled, this, [this](bool on) {
    if (!syncing_ && on) prodHier_->setChecked(true);
    UpdateFragmentVisibility();
  });
  return g;
}

// Reads the options and not the boxes, so it must run after they have been stored. Hiding a box
// does not change its option.
void OptionsDialog::UpdateFragmentVisibility() {
  checkBox14_->setVisible(st_.options.CheckBox11);
  prodHier_->setVisible(!st_.options.CheckBox13);
}

// ---- Colour panels ----

QWidget* OptionsDialog::BuildColors() {
  // One set of 40 panels and four buttons serves the vertex, font and relation colours. Table()
  // picks the array they work on, according to colorTable_.
  QGroupBox* g = Group("GroupBox3", "Partition Colors");
  auto* outer = new QVBoxLayout(g);
  auto* grid = new QGridLayout();
  grid->setSpacing(4);
  const int side = std::max(34, fontMetrics().height() * 2);
  for (int k = 0; k < 40; ++k) {
    auto* panel = new QPushButton(QString::number(k), g);
    panel->setObjectName(QString("Panel%1").arg(k));
    panel->setFixedSize(side, side);
    panel->setFlat(true);
    panel->setAutoFillBackground(true);
    connect(panel, &QPushButton::clicked, this, [this, k] { ColorPanelClick(k); });
    colorPanels_[k] = panel;
    // Five panels to a row: panel 13 goes to row 13 / 5 = 2 and column 13 % 5 = 3, both counted
    // from 0.
    grid->addWidget(panel, k / 5, k % 5);
  }
  outer->addLayout(grid);
  button1_ = new QPushButton("Default Partition Colors", g);
  button1_->setObjectName("Button1");
  auto* button2 = new QPushButton("Default GreyScale 1", g);
  button2->setObjectName("Button2");
  auto* button3 = new QPushButton("Default GreyScale 2", g);
  button3->setObjectName("Button3");
  button5_ = new QPushButton("Partition Colors <- Relation Colors", g);
  button5_->setObjectName("Button5");
  for (QPushButton* b : {button1_, button2, button3, button5_}) {
    // Push buttons in a dialog react to Enter by default. Switching this off keeps Enter from
    // replacing a colour table by accident.
    b->setAutoDefault(false);
    outer->addWidget(b);
  }
  connect(button1_, &QPushButton::clicked, this, [this] {
    // The vertex table has defaults of its own; the font and relation tables share the other set.
    Table() = colorTable_ == ColorTable::Vertex ? DefaultPartitionColors() : DefaultFontColors();
    ShowPartitionColorPanels();
  });
  connect(button2, &QPushButton::clicked, this, [this] {
    // The assignment copies the array, so later swaps change the options and leave the constant as
    // it is.
    Table() = kGreyScale1;
    ShowPartitionColorPanels();
  });
  connect(button3, &QPushButton::clicked, this, [this] {
    Table() = kGreyScale2;
    ShowPartitionColorPanels();
  });
  connect(button5_, &QPushButton::clicked, this, [this] {
    Options& o = st_.options;
    // The source depends on the table shown: vertex colours come from the relation colours, the
    // other two from the vertex colours. The captions set in ShowColorPanels name the same pairs
    // and have to follow any change here.
    switch (colorTable_) {
      case ColorTable::Vertex: o.PartitionColors = o.RelationColors; break;
      case ColorTable::Font: o.PartitionColors2 = o.PartitionColors; break;
      case ColorTable::Relation: o.RelationColors = o.PartitionColors; break;
    }
    ShowPartitionColorPanels();
  });
  return g;
}

// Returns a reference into the options, so an assignment or swap through it takes effect at once.
// Relation leaves the switch and is answered by the last line, which gives the function a result
// on every path.
std::array<std::uint8_t, 40>& OptionsDialog::Table() {
  switch (colorTable_) {
    case ColorTable::Vertex: return st_.options.PartitionColors;
    case ColorTable::Font: return st_.options.PartitionColors2;
    case ColorTable::Relation: break;
  }
  return st_.options.RelationColors;
}

void OptionsDialog::PaintColorPanel(int k) {
  QPushButton* panel = colorPanels_[k];
  const int number = Table()[k];
  // A table entry outside 0..39 (possible in a settings file of another
  // program) is painted as a neutral panel named by its number.
  const bool known = number >= 0 && number < 40;
  // The lowest byte is red, then come green and blue. Orange, 0x2163FF, gives red 0xFF = 255,
  // green 0x63 = 99 and blue 0x21 = 33.
  const std::uint32_t v = known ? kClassColours[number].value : 0xC0C0C0;
  const QColor colour(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                      static_cast<int>((v >> 16) & 0xFF));
  const QColor text = known && DarkColour(number) ? Qt::white : Qt::black;
  panel->setStyleSheet(QString("QPushButton { background-color: %1; color: %2; border: 1px solid "
                               "#404040; font-weight: bold; }")
                           .arg(colour.name(), text.name()));
  panel->setToolTip(known ? QString(kClassColours[number].name) : QString::number(number));
}

void OptionsDialog::ShowPartitionColorPanels() {
  for (int k = 0; k < 40; ++k) PaintColorPanel(k);
}

// SwapPanelColor paints the other panel itself, so only the clicked one is left to paint. After a
// cancelled question nothing is painted.
void OptionsDialog::ColorPanelClick(int k) {
  if (SwapPanelColor(k)) PaintColorPanel(k);
}

// Exchanges two entries, so no colour is lost from the table or used more often than before. If
// entries 3 and 0 hold colours 3 and 0, clicking panel 3 and answering 0 leaves colour 0 in entry
// 3 and colour 3 in entry 0. The question offers k itself, and accepting it changes nothing. A
// number outside 0 to 39 brings the question back until it is answered or cancelled.
bool OptionsDialog::SwapPanelColor(int k) {
  std::int32_t j = k;
  for (;;) {
    if (!InputInteger(st_, "Input cluster number between 0 and 39  ",
                      "Selected color should represent cluster ", j))
      return false;
    if (j >= 0 && j <= 39) break;
  }
  std::swap(Table()[k], Table()[j]);
  // Flash the other panel so that the user sees where the colour went.
  PaintColorPanel(j);
  QPushButton* other = colorPanels_[j];
  // A later rule with the same selector wins in a style sheet, so only the border changes while
  // the background and caption colours remain.
  other->setStyleSheet(other->styleSheet() + " QPushButton { border: 3px solid #ffffff; }");
  // The panel is the context of the timer, so the call is dropped if the panel is gone by then.
  // The repaint reads Table() afresh and is also right when another table has been chosen in the
  // meantime.
  QTimer::singleShot(500, other, [this, j] { PaintColorPanel(j); });
  return true;
}

void OptionsDialog::ShowColorPanels(ColorTable table) {
  // Must be set before anything is painted, since Table() depends on it.
  colorTable_ = table;
  switch (table) {
    case ColorTable::Vertex:
      button1_->setText("Default Vertex Colors");
      button5_->setText("Vertex Colors <- Relation Colors");
      break;
    case ColorTable::Font:
      button1_->setText("Default Font Colors");
      button5_->setText("Font Colors <- Vertex Colors");
      break;
    case ColorTable::Relation:
      button1_->setText("Default Relation Colors");
      button5_->setText("Relation Colors <- Vertex Colors");
      break;
  }
  ShowPartitionColorPanels();
  ShowPanel(OptionsPanel::Colors);
}

// ---- "Hierarchical Clustering" ----

void OptionsDialog::ClusteringIntegerField(QLineEdit* field, const char* caption,
                                           const char* prompt, std::string* text,
                                           const char* zeroText) {
  // The option is a text that holds either a number or the word for zero. "Default" is offered as
  // 0; an answer of 12 stores "12", and an answer of 0 stores zeroText again.
  std::int32_t v = IntOfText(*text);
  if (!InputInteger(st_, caption, prompt, v)) return;
  if (v > 0) *text = std::to_string(v);
  else if (v == 0) *text = zeroText;
  else return;  // a negative answer leaves the field
  field->setText(Q(*text));
}

void OptionsDialog::ClusteringRealField(QLineEdit* field, const char* caption, const char* prompt,
                                        std::string* text) {
  // Works like the integer version but keeps two decimals. A negative answer or a cancelled
  // question leaves both the option and the field as they were.
  double v = StrToDoubleOrZero(*text);
  if (!InputReal(st_, caption, prompt, v)) return;
  if (v > 0) *text = RealToStr(0, 2, v);
  else if (v == 0) *text = "Default";
  else return;
  field->setText(Q(*text));
}

QWidget* OptionsDialog::BuildClustering() {
  QGroupBox* g = Group("Panel32a", "Hierarchical Clustering");
  auto* outer = new QHBoxLayout(g);
  auto* methods = new QGroupBox("Clustering Method", g);
  methods->setObjectName("RadioGroup3");
  auto* ml = new QVBoxLayout(methods);
  method3_ = new QButtonGroup(methods);
  // The position in this list is the number stored in RadioGroup3, so the order must not change.
  const char* items[] = {"General", "Minimum", "Maximum", "Average", "Ward", "Ward^2"};
  for (int i = 0; i < 6; ++i) {
    auto* b = new QRadioButton(items[i], methods);
    b->setObjectName(QString("RadioGroup3Item%1").arg(i));
    method3_->addButton(b, i);
    ml->addWidget(b);
  }
  connect(method3_, &QButtonGroup::idClicked, this, [this](int id) { st_.options.RadioGroup3 = id; });
  outer->addWidget(methods);

  Options& o = st_.options;
  auto* form = new QFormLayout();
  // o refers to st_.options and not to a local object, so the captured reference still holds after
  // this method has returned. edit3_ is read through this at the time of the click, when it has
  // already been set.
  edit3_ = AddField("Edit3", [this, &o] {
    ClusteringIntegerField(edit3_, "Input step", "Vertical step (0=default)", &o.Edit3, "Default");
  });
  edit4_ = AddField("Edit4", [this, &o] {
    ClusteringIntegerField(edit4_, "Input height", "Fontsize (0=default)", &o.Edit4, "Default");
  });
  edit6_ = AddField("Edit6", [this, &o] {
    ClusteringIntegerField(edit6_, "Input dendrogram start", "Dendrogram start at (0=default)",
                           &o.Edit6, "Default");
  });
  edit7_ = AddField("Edit7", [this, &o] {
    ClusteringIntegerField(edit7_, "Input dendrogram width", "Total dendrogram width (0=default)",
                           &o.Edit7, "Default");
  });
  edit8_ = AddField("Edit8", [this, &o] {
    ClusteringIntegerField(edit8_, "Input line width", "Line width (0=default)", &o.Edit8, "Default");
  });
  edit5_ = AddField("Edit5", [this, &o] {
    ClusteringRealField(edit5_, "Input minimum distance",
                        "Start drawing dendrogram at distance (0=default)", &o.Edit5);
  });
  edit9_ = AddField("Edit9", [this, &o] {
    ClusteringRealField(edit9_, "Input maximum distance",
                        "Stop drawing dendrogram at distance (0=default)", &o.Edit9);
  });
  edit15_ = AddField("Edit15", [this] {
    // Unlike the other fields here, the option is a number. An answer of 0 is turned into 10 and
    // shown as 10, so the word "Default" does not appear.
    std::int32_t v = st_.options.LabelWidth;
    if (!InputInteger(st_, "Length of label", "Input length of label (0=default)", v) || v < 0)
      return;
    st_.options.LabelWidth = v == 0 ? 10 : v;
    edit15_->setText(QString::number(st_.options.LabelWidth));
  });
  form->addRow("Vertical step", edit3_);
  form->addRow("Fontsize", edit4_);
  form->addRow("Dendrogram start", edit6_);
  form->addRow("Total width", edit7_);
  form->addRow("Line width", edit8_);
  form->addRow("Minimum distance", edit5_);
  form->addRow("Maximum distance", edit9_);
  form->addRow("Label length", edit15_);
  outer->addLayout(form);
  return g;
}

// ---- "Clustering wih Constraint" ----

QWidget* OptionsDialog::BuildConstraint() {
  QGroupBox* g = Group("relconst", "Clustering wih Constraint");
  auto* outer = new QHBoxLayout(g);
  // Builds one titled group of radio buttons. The group is returned through a reference to the
  // member pointer, because SyncFromState needs it later to find the button for a stored number.
  auto radio = [&](const char* name, const char* title, std::initializer_list<const char*> items,
                   QButtonGroup*& group, int* option) {
    auto* box = new QGroupBox(title, g);
    box->setObjectName(name);
    auto* l = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    int i = 0;
    for (const char* item : items) {
      auto* b = new QRadioButton(item, box);
      b->setObjectName(QString("%1Item%2").arg(name).arg(i));
      group->addButton(b, i++);
      l->addWidget(b);
    }
    // Only the option pointer is captured, by value. The other names belong to this call and no
    // longer exist when a button is clicked.
    connect(group, &QButtonGroup::idClicked, this, [option](int id) { *option = id; });
    outer->addWidget(box);
  };
  radio("method", "Method", {"Minimum", "Maximum", "Average"}, method_, &st_.options.method);
  radio("Strategy", "Strategy", {"Strict", "Leader", "Tolerant"}, strategy_, &st_.options.Strategy);
  return g;
}

// ---- "Partitioning Signed Graphs" ----

QWidget* OptionsDialog::BuildSigned() {
  QGroupBox* g = Group("SignedOptions", "Partitioning Signed Graphs");
  auto* outer = new QVBoxLayout(g);
  auto* form = new QFormLayout();
  Options& o = st_.options;
  // Unlike the clustering fields, 0 is stored as a plain "0", and the limits are enforced by the
  // question itself. A refused or cancelled question leaves the option unchanged.
  auto integer = [this](QLineEdit*& field, const char* caption, const char* prompt,
                        std::string* text, std::int32_t lo, std::int32_t hi) {
    std::int32_t v = IntOfText(*text);
    if (!InputIntegerInRange(st_, caption, prompt, v, lo, hi)) return;
    *text = std::to_string(v);
    field->setText(Q(*text));
  };
  auto real = [this](QLineEdit*& field, const char* caption, std::string* text, double lo,
                     double hi, int decimals) {
    double v = StrToDoubleOrZero(*text);
    if (!InputRealInRange(st_, caption, v, lo, hi)) return;
    *text = RealToStr(0, decimals, v);
    field->setText(Q(*text));
  };
  // The helper integer is a local variable, so the callback takes a copy of it through [=]. A
  // reference to it would dangle once this method has returned. The same holds for real in the
  // callbacks below.
  edit10_ = AddField("Edit10", [=, this, &o] {
    integer(edit10_, "Input number of repetitions", "", &o.Edit10, 0, 10000000);
  });
  alpha_ = AddField("alpha", [=, this, &o] { real(alpha_, "Input alpha", &o.alpha, 0, 1, 2); });
  edit11_ = AddField("Edit11", [=, this, &o] {
    integer(edit11_, "Min size of (Row) Clusters", "for 1-mode and 2-mode networks", &o.Edit11, 0,
            100000);
  });
  edit12_ = AddField("Edit12", [=, this, &o] {
    integer(edit12_, "Min size of Col Clusters", "for 2-mode networks only", &o.Edit12, 0, 100000);
  });
  edit13_ = AddField("Edit13", [=, this, &o] {
    integer(edit13_, "Input number of Null blocks", "", &o.Edit13, 0, 100000);
  });
  edit14_ = AddField("Edit14", [=, this, &o] {
    real(edit14_, "Penalty for small Null blocks", &o.Edit14, 0, 1000000, 6);
  });
  label11_ = new QLabel("Min number of vertices in (Row) Clusters");
  label12_ = new QLabel("Min number of vertices in Col Clusters");
  label13_ = new QLabel("Number of Null  blocks ");
  label14_ = new QLabel("Penalty for small Null blocks");
  // The form is kept so that UpdateSignedVisibility can hide a whole row, the label together with
  // its field.
  signedForm_ = form;
  form->addRow("Number of repetitions", edit10_);
  form->addRow("Importance of Neg/Pos errors (alpha)", alpha_);
  form->addRow(label11_, edit11_);
  form->addRow(label12_, edit12_);
  relaxedBalance_ = AddCheck(g, "RelaxedBalance", "Relaxed balance", &o.RelaxedBalance);
  // Runs after the handler from AddCheck has stored RelaxedBalance, which UpdateSignedVisibility
  // reads.
  connect(relaxedBalance_, &QCheckBox::toggled, this, [this] { UpdateSignedVisibility(); });
  form->addRow(relaxedBalance_);
  form->addRow(label13_, edit13_);
  form->addRow(label14_, edit14_);
  checkBox18_ = AddCheck(g, "CheckBox18", "Diagonal blocks could only be Positive or Null", &o.CheckBox18);
  form->addRow(checkBox18_);
  radioGroup2_ = new QGroupBox("Location of Null blocks", g);
  radioGroup2_->setObjectName("RadioGroup2");
  auto* rl = new QHBoxLayout(radioGroup2_);
  nullLocation_ = new QButtonGroup(radioGroup2_);
  int i = 0;
  for (const char* item : {"anywhere", "on diagonal", "off diagonal"}) {
    auto* b = new QRadioButton(item, radioGroup2_);
    b->setObjectName(QString("RadioGroup2Item%1").arg(i));
    nullLocation_->addButton(b, i++);
    rl->addWidget(b);
  }
  connect(nullLocation_, &QButtonGroup::idClicked, this, [this](int id) { st_.options.RadioGroup2 = id; });
  form->addRow(radioGroup2_);
  relPrespec_ = AddCheck(g, "RelPrespec", "Prespecification", &o.RelPrespec);
  connect(relPrespec_, &QCheckBox::toggled, this, [this] { SizePrespecifiedModelGrid(); });
  form->addRow(relPrespec_);
  outer->addLayout(form);

  stringGrid1_ = new QTableWidget(g);
  stringGrid1_->setObjectName("StringGrid1");
  stringGrid1_->horizontalHeader()->setDefaultSectionSize(fontMetrics().horizontalAdvance("MM") + 8);
  stringGrid1_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  stringGrid1_->setMinimumSize(360, 220);
  // cellChanged is sent for changes made by code as well as by the user. GridCellEdited therefore
  // tests syncing_, which the code sets while it fills cells.
  connect(stringGrid1_, &QTableWidget::cellChanged, this,
          [this](int r, int c) { GridCellEdited(r, c); });
  outer->addWidget(stringGrid1_);

  auto* run = new QPushButton("RUN", g);
  run->setObjectName("Button6");
  run->setAutoDefault(false);
  connect(run, &QPushButton::clicked, this, [this] {
    // balance_ is looked at on each click, so it can be set after the dialog has been built. Until
    // then the button only shows a message.
    if (balance_) balance_();
    else st_.platform.ShowMessage("Partitioning of signed networks is not available yet.");
  });
  outer->addWidget(run, 0, Qt::AlignLeft);
  return g;
}

// Fits the panel to the current network. With dimen2 = 4 the row for column clusters is shown and
// the two settings for diagonal blocks stay hidden; with dimen2 = 0 it is the reverse, provided
// that relaxed balance is on. With no network, neither kind is ruled out.
void OptionsDialog::UpdateSignedVisibility() {
  const net1* net = st_.CurrentNetwork;
  const bool twoModeOrNone = net == nullptr || net->dimen2 > 0;
  signedForm_->setRowVisible(edit12_, twoModeOrNone);
  label11_->setText(twoModeOrNone ? "Min number of vertices in Row Clusters"
                                  : "Min number of vertices in Clusters");
  const bool relaxed = st_.options.RelaxedBalance;
  for (QWidget* w : std::initializer_list<QWidget*>{edit13_, edit14_, relPrespec_})
    signedForm_->setRowVisible(w, relaxed);
  const bool oneModeOrNone = net == nullptr || net->dimen2 == 0;
  signedForm_->setRowVisible(checkBox18_, relaxed && oneModeOrNone);
  signedForm_->setRowVisible(radioGroup2_, relaxed && oneModeOrNone);
  // The grid also depends on RelaxedBalance and on the current network, so it is brought up to
  // date with the rows.
  SizePrespecifiedModelGrid();
}

// Takes the size of the model from the current partition, one row and one column for each class.
// If the network or partition is missing, or their sizes differ, the grid is 20 by 20.
void OptionsDialog::SizePrespecifiedModelGrid() {
  Options& o = st_.options;
  const bool shown = o.RelaxedBalance && o.RelPrespec;
  int rows = 20, cols = 20;
  const net1* net = st_.CurrentNetwork;
  const clu1* part = st_.CurrentPartition;
  if (net != nullptr && part != nullptr && part->dimen == net->dimen && net->dimen > 0) {
    const int n = net->dimen;
    const int s = net->dimen2;
    std::int32_t firstMax = 0, secondMax = 0;
    // In a 2-mode network the vertices 1 to s are rows and the rest columns, and the classes of
    // the columns are numbered on from those of the rows. With s = 3 and classes 1, 2, 2, 3, 4 the
    // row maximum is 2 and the column maximum 4, so the grid has 2 rows and 4 - 2 = 2 columns.
    for (int v = 1; v <= n; ++v) {
      const std::int32_t c = part->p[v];
      if (s > 0 && v > s) secondMax = std::max(secondMax, c);
      else firstMax = std::max(firstMax, c);
    }
    if (s > 0) {
      rows = firstMax;
      cols = secondMax - firstMax;
    } else {
      rows = cols = firstMax;
    }
  }
  // Class numbers of 0 or below give no block; very large ones no usable grid.
  rows = std::clamp(rows, 1, kMaxGridSize);
  cols = std::clamp(cols, 1, kMaxGridSize);
  // The size is stored even while the grid is hidden, so the options follow the partition in
  // either case.
  o.StringGrid1Rows = rows;
  o.StringGrid1Cols = cols;
  // The cells keep their texts when the size changes.
  if (static_cast<int>(o.StringGrid1.size()) < rows) o.StringGrid1.resize(rows);
  // Rows are only made longer, never cut, so texts outside a smaller grid come back when it grows
  // again. A space stands for an empty cell.
  for (std::string& row : o.StringGrid1)
    if (static_cast<int>(row.size()) < cols) row.resize(cols, ' ');
  if (shown) {
    // Setting items and texts below sends cellChanged; the flag keeps GridCellEdited from treating
    // that as input by the user.
    syncing_ = true;
    stringGrid1_->setRowCount(rows);
    stringGrid1_->setColumnCount(cols);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        const char ch = o.StringGrid1[r][c];
        const QString text = ch == ' ' ? QString() : QString(QChar(ch));
        // A cell has no item until one is set. The table owns the items it is given, and later
        // calls reuse them and change only texts that differ.
        QTableWidgetItem* item = stringGrid1_->item(r, c);
        if (item == nullptr) {
          item = new QTableWidgetItem(text);
          item->setTextAlignment(Qt::AlignCenter);
          stringGrid1_->setItem(r, c, item);
        } else if (item->text() != text) {
          item->setText(text);
        }
      }
    syncing_ = false;
  }
  stringGrid1_->setVisible(shown);
}

void OptionsDialog::GridCellEdited(int row, int column) {
  if (syncing_) return;
  QTableWidgetItem* item = stringGrid1_->item(row, column);
  if (item == nullptr) return;
  // Only the first character counts, in upper case: "p1" becomes P, and "x" or an empty text
  // clears the cell.
  const QString text = item->text().left(1).toUpper();
  char ch = ' ';
  if (text == "0" || text == "P" || text == "N") ch = text.at(0).toLatin1();
  Options& o = st_.options;
  // The texts are kept apart from the table widget, so the position is checked against their own
  // size before writing.
  if (row < static_cast<int>(o.StringGrid1.size()) &&
      column < static_cast<int>(o.StringGrid1[row].size()))
    o.StringGrid1[row][column] = ch;
  const QString shown = ch == ' ' ? QString() : QString(QChar(ch));
  // Puts the accepted form back into the cell, for example P in place of "p1". The flag is needed
  // because setText sends cellChanged again.
  if (item->text() != shown) {
    syncing_ = true;
    item->setText(shown);
    syncing_ = false;
  }
}

// ---- Repeat Last Command ----

QWidget* OptionsDialog::BuildRepeat() {
  auto* panel = new QWidget();
  panel->setObjectName("Panel40");
  auto* l = new QVBoxLayout(panel);
  checkListBox1_ = new QListWidget(panel);
  checkListBox1_->setObjectName("CheckListBox1");
  // The row in this list is the index into CheckListBox1 in the options. Both have ten entries and
  // must keep the same order.
  const char* items[] = {" Fix (First) Network",  " Fix (First) Partition", " Fix (First) Vector",
                         " Fix Cluster",          " Fix Permutation",       " Fix Hierarchy",
                         " Fix (Second) Network", " Fix (Second) Partition", " Fix (Second) Vector",
                         " Fix (Third) Partition"};
  for (const char* text : items) {
    // An item made with the list as its parent adds itself to the list, which also owns it.
    auto* item = new QListWidgetItem(text, checkListBox1_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // The height of a row can be asked only once the list has items, so this comes after the loop.
  checkListBox1_->setMinimumHeight(checkListBox1_->sizeHintForRow(0) * 10 + 8);
  // Connected after the items were made, so setting them to Unchecked above does not overwrite the
  // options. When SyncFromState sets a state, the handler writes back the value it came from.
  connect(checkListBox1_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const int row = checkListBox1_->row(item);
    if (row >= 0 && row < 10) st_.options.CheckListBox1[row] = item->checkState() == Qt::Checked;
  });
  l->addWidget(checkListBox1_);
  auto* button4 = new QPushButton("Repeat Last Command", panel);
  button4->setObjectName("Button4");
  button4->setDefault(true);
  connect(button4, &QPushButton::clicked, this, [this] {
    if (!repeat_) {
      st_.platform.ShowMessage("Repeat Last Command is not available yet.");
      return;
    }
    // The command bracket writes nothing while the last command is repeated.
    st_.RepeatingLastCommand = 1;
    // RepeatingLastCommand is 1 only around this call, so a command started later in the usual way
    // is not taken for a repetition.
    repeat_();
    st_.RepeatingLastCommand = 0;
    // Puts the title back in case it was changed during the repetition.
    setWindowTitle("Options");
  });
  l->addWidget(button4);
  return panel;
}

// ---- Showing ----

void OptionsDialog::ShowPanel(OptionsPanel panel) {
  // Set before show(), because showEvent reads it to decide whether the signed panel needs
  // updating.
  visible_ = panel;
  const int shown = static_cast<int>(panel);
  for (int i = 0; i < static_cast<int>(panels_.size()); ++i) panels_[i]->setVisible(i == shown);
  // The contents are brought up to date before the window appears, since the network, partition or
  // colours may have changed while it was closed.
  if (panel == OptionsPanel::Signed) UpdateSignedVisibility();
  if (panel == OptionsPanel::Colors) ShowPartitionColorPanels();
  show();
  // If the window is already open, show() changes nothing, so it is raised and activated to bring
  // it to the front.
  raise();
  activateWindow();
}

void OptionsDialog::showEvent(QShowEvent* event) {
  // From now on Place() asks the window itself for its position instead of returning the stored
  // one.
  everShown_ = true;
  if (visible_ == OptionsPanel::Signed) UpdateSignedVisibility();
  QDialog::showEvent(event);
}

// Copies the options into the widgets, the opposite way to the click handlers. Call it after the
// options have been changed from outside, for example by reading a settings file, and only once
// all panels have been built.
void OptionsDialog::SyncFromState() {
  syncing_ = true;
  const Options& o = st_.options;
  maskEdit2_->setText(Q(RealToStr(10, 4, o.LineReadThreshold)));
  maskEdit1_->setText(Q(IntToStrWidth(o.MaxDrawVertices, 10)));
  maskEdit3_->setText(Q(IntToStrWidth(o.LargeNetworkLimit, 10)));
  edit1_->setText(Q(RealToStr(15, 2, o.DivByZeroResult)));
  edit2_->setText(Q(RealToStr(15, 2, o.ZeroByZeroResult)));
  checkBox1_->setChecked(o.ReadSaveVertexLabels);
  checkBox12_->setChecked(o.CheckBox12);
  for (auto& [box, option] : boundChecks_) box->setChecked(*option);
  // button() returns null for a number that has no button, which a settings file may contain. The
  // selection then stays as it was and the option keeps its number.
  if (QAbstractButton* b = connection_->button(o.ShrinkConnectionType)) b->setChecked(true);
  if (QAbstractButton* b = method3_->button(o.RadioGroup3)) b->setChecked(true);
  if (QAbstractButton* b = method_->button(o.method)) b->setChecked(true);
  if (QAbstractButton* b = strategy_->button(o.Strategy)) b->setChecked(true);
  if (QAbstractButton* b = nullLocation_->button(o.RadioGroup2)) b->setChecked(true);
  edit3_->setText(Q(o.Edit3));
  edit4_->setText(Q(o.Edit4));
  edit5_->setText(Q(o.Edit5));
  edit6_->setText(Q(o.Edit6));
  edit7_->setText(Q(o.Edit7));
  edit8_->setText(Q(o.Edit8));
  edit9_->setText(Q(o.Edit9));
  edit15_->setText(QString::number(o.LabelWidth));
  edit10_->setText(Q(o.Edit10));
  alpha_->setText(Q(o.alpha));
  edit11_->setText(Q(o.Edit11));
  edit12_->setText(Q(o.Edit12));
  edit13_->setText(Q(o.Edit13));
  edit14_->setText(Q(o.Edit14));
  // Bounded by the items in the list as well as by the ten options.
  for (int i = 0; i < checkListBox1_->count() && i < 10; ++i)
    checkListBox1_->item(i)->setCheckState(o.CheckListBox1[i] ? Qt::Checked : Qt::Unchecked);
  syncing_ = false;
  // Called here directly because a box that already had the right state sends no signal, and its
  // handler would not have updated the visibility.
  UpdateFragmentVisibility();
  UpdateSignedVisibility();
  ShowPartitionColorPanels();
}

// Before the first showing, the place last given to ApplyPlace is returned. A position read from
// the settings is thus kept even if the dialog is not opened in this session.
WindowPlace OptionsDialog::Place() const {
  // Never shown: the window has no place of its own yet.
  if (!everShown_) return lastPlace_;
  return WindowPlaceOf(*this, 0);
}

void OptionsDialog::ApplyPlace(const WindowPlace& place) {
  // Stored before the window is moved, so that Place() can return it while the dialog has not yet
  // been shown.
  lastPlace_ = place;
  // The size follows the panel shown; only the position is taken.
  ApplyWindowPlace(*this, place, 0, {.position = true, .width = false, .height = false});
}

}  // namespace vexal
