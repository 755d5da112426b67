// The export defaults window ("Form10", caption "EPS, SVG, X3D, and VRML Defaults").
#include "app/exportdefaults.h"


#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <functional>

#include "app/colourtable.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/text.h"
#include "core/ui/window_place.h"

namespace vexal {

// ---- The values ----

std::string ExportNumberText(double value) {
  // Values within 0.00001 of a whole number count as whole: 2.999999 is passed on as 3 with 0,
  // while 2.5 is 0.5 away from its nearest whole number and goes on with 2.
  const double nearest = std::round(value);
  if (std::fabs(value - nearest) < 1e-5) return RealToStr(0, 0, nearest);
  return RealToStr(0, 2, value);
}

// The reading side of ExportNumberText: NumberClicked reads a field with this and writes the
// answer back with the other.
double ExportNumberValue(std::string_view text) { return StrToDoubleOrZero(text); }

namespace {

constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kBlack = 0;
constexpr Colour kBlue = Rgb(0, 0, 255);
constexpr Colour kDarkRed = Rgb(128, 0, 0);

// Gives ColorNameToRgb its second argument for a colour field. Tags not listed, such as the
// interior and the backgrounds, get white.
Colour DefaultOfTag(int tag) {
  switch (tag) {
    case kTagBorder:
    case kTagLabel:
    case kTagArc:
    case kTagLineLabel: return kBlack;
    case kTagEdge: return kBlue;
    default: return kWhite;
  }
}

}  // namespace

Colour ColourFieldValue(const ExportDialogSettings& x, int tag) {
  // ColourFieldOfTag takes a changeable object, hence the cast; the field is only read here. A tag
  // without a field gives null and so white.
  std::string* field = ColourFieldOfTag(const_cast<ExportDialogSettings&>(x), tag);
  if (field == nullptr) return kWhite;
  return ColorNameToRgb(*field, DefaultOfTag(tag));
}

// Chooses the colours in which a field shows its own colour name. Label and line label use their
// colour for the text, the others for the background. Some looks depend on other fields too, so
// one change can alter several.
FieldLook ColourFieldLook(const ExportDialogSettings& x, int tag) {
  const Colour c = ColourFieldValue(x, tag);
  FieldLook look;
  switch (tag) {
    case kTagLabel: {
      look.text = c;
      // The label stands outside the vertex unless its radius is 0.
      const bool outside = std::trunc(ExportNumberValue(x.lr)) != 0;
      // The fraction of the radius is dropped first: "0.8" counts as 0 and puts the label on the
      // interior colour, "1.2" counts as 1 and puts it on the first background.
      look.background = ColourFieldValue(x, outside ? kTagBackground1 : kTagInterior);
      break;
    }
    case kTagLineLabel:
      look.text = c;
      look.background = ColourFieldValue(x, kTagBackground1);
      break;
    case kTagInterior:
      look.background = c;
      // The reverse of the label's case: the interior is shown with the label colour on it,
      // whatever the label radius.
      look.text = ColourFieldValue(x, kTagLabel);
      break;
    case kTagBorder:
      // The border is black at start, so its name is written in white
      // unless the border is white.
      look.background = c;
      look.text = c == kWhite ? kBlack : kWhite;
      break;
    default:
      look.background = c;
      // Black text unless the colour is black. A blue edge is thus named in black, while a blue
      // border is named in white.
      look.text = c == kBlack ? kWhite : kBlack;
      break;
  }
  return look;
}


// ---- The window ----

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
// Gives the form that style sheets take: blue becomes "#0000ff".
QString CssColour(Colour c) {
  return QColor(RedOf(c), GreenOf(c), BlueOf(c)).name(QColor::HexRgb);
}

// A read-only field that answers a click (or Return, Enter or Space).
class ClickableField : public QLineEdit {
 public:
  ClickableField(std::function<void()> onClick, QWidget* parent)
      : QLineEdit(parent), onClick_(std::move(onClick)) {
    // The user cannot type here; the text changes through setText in SyncFromSettings.
    setReadOnly(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip("Click to change");
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // The base class goes first, so the press is fully handled before the callback, which may open
    // a prompt.
    QLineEdit::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) onClick_();
  }
  void keyPressEvent(QKeyEvent* e) override {
    // These keys end here and are not passed on; the others keep the behaviour of a line edit.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
      onClick_();
      return;
    }
    QLineEdit::keyPressEvent(e);
  }

 private:
  // Called without a test, so it must not be empty; AddField passes one for each field.
  std::function<void()> onClick_;
};

using S = ExportDialogSettings;

// One caption and field of the window. A row has either a tag other than 0, which makes it a
// colour field, or a prompt, which makes it a number field; ClickField depends on this to choose
// what a click does.
struct TextRow {
  // Object name of the field and its key in the window's maps, so it must be unique over all the
  // tables. "Edit1" is taken by the shapes file.
  const char* name;
  const char* caption;
  // Tells which string of the settings the row shows, without being tied to one settings object.
  std::string S::*member;
  int tag;             // colour fields: the colour-list tag
  const char* prompt;  // number fields: the prompt's caption
};

constexpr TextRow kVertexRows[] = {
    {"ic", "Interior Color", &S::ic, kTagInterior, nullptr},
    {"bc", "Border Color", &S::bc, kTagBorder, nullptr},
    {"lc", "Label Color", &S::lc, kTagLabel, nullptr},
    {"bw", "Border Width", &S::bw, 0, "Border Width"},
    {"lr", "Label Position (polar): Radius", &S::lr, 0, "Label Position (polar): Radius"},
    {"lphi", "Angle", &S::lphi, 0, "Label Position (polar): Angle"},
    {"fos", "Font Size", &S::fos, 0, "Font Size"},
    {"la", "Label Angle", &S::la, 0, "Label Angle"},
    {"xy", "x/y Ratio", &S::xy, 0, "x/y Ratio"},
};

// Captions such as "Font Size" also occur in the vertex table; only the names keep the rows apart.
constexpr TextRow kLineRows[] = {
    {"linc", "Edge Color", &S::linc, kTagEdge, nullptr},
    {"arcc", "Arc Color", &S::arcc, kTagArc, nullptr},
    {"linw", "Edge Width", &S::linw, 0, "Edge Width"},
    {"arcw", "Arc Width", &S::arcw, 0, "Arc Width"},
    {"ars", "Arrow Size", &S::ars, 0, "Arrow Size"},
    {"ap", "Arrow Position", &S::ap, 0, "Arrow Position"},
    {"llc", "Label Color", &S::llc, kTagLineLabel, nullptr},
    {"lla", "Label Angle", &S::lla, 0, "Label Angle"},
    {"lp", "Label Position (on line)", &S::lp, 0, "Label Position (on line)"},
    {"lfos", "Font Size", &S::lfos, 0, "Font Size"},
    {"llr", "Label Position (polar): Radius", &S::llr, 0, "Label Position (polar): Radius"},
    {"llphi", "Angle", &S::llphi, 0, "Label Position (polar): Angle"},
};

// The constructor puts two check boxes at grid rows 2 and 3, right after these two rows, so a new
// row here means moving them.
constexpr TextRow kSizeRows[] = {
    {"Edit11", "EPS, SVG, X3D, VRML Size of Vertices", &S::Edit11, 0, "Size of Vertices"},
    {"Edit12", "X3D, VRML Width of Lines", &S::Edit12, 0, "X3D, VRML Size of Lines"},
};

// The gradient choice stands at the fixed grid row 3, just below these three rows.
constexpr TextRow kBackgroundRows[] = {
    {"Edit6", "Bckg. Color 1", &S::Edit6, kTagBackground1, nullptr},
    {"bck_col1", "Bckg. Color 2", &S::bck_col1, kTagBackground2, nullptr},
    {"bck_col2", "Bckg. Color 3", &S::bck_col2, kTagBackground3, nullptr},
};

// The constructor splits this table after the fourth row: the four margins come first, then
// colour, radius and width.
constexpr TextRow kBorderRows[] = {
    {"Edit3", "Left", &S::Edit3, 0, "EPS Border (Left)"},
    {"Edit2", "Right", &S::Edit2, 0, "EPS Border (Right)"},
    {"Edit4", "Top", &S::Edit4, 0, "EPS Border (Top)"},
    {"Edit5", "Bottom", &S::Edit5, 0, "EPS Border (Bottom)"},
    {"Edit7", "Border Color", &S::Edit7, kTagEpsBorder, nullptr},
    {"Edit8", "Border Radius", &S::Edit8, 0, "Border Radius"},
    {"Edit9", "Border Width", &S::Edit9, 0, "Border Width"},
};

}  // namespace

// Holds references to the state, the settings and the colour list, so all three must outlive the
// window. Edits go straight into the given settings, with no separate step to accept them. The
// fields are made from the tables and entered in the maps, and the values are filled in last.
ExportDefaultsWindow::ExportDefaultsWindow(State& st, ExportDialogSettings& values,
                                           ColourListWindow& colours, QWidget* parent)
    : QWidget(parent, Qt::Window), st_(st), x_(values), colours_(colours) {
  setObjectName("Form10");
  setWindowTitle("EPS, SVG, X3D, and VRML Defaults");

  // Caption and field side by side; the rows of a group in a grid of
  // `columns` caption-field pairs.
  auto fillGrid = [this](QGridLayout* grid, const TextRow* rows, std::size_t count, int columns,
                         int firstRow) {
    for (std::size_t i = 0; i < count; ++i) {
      const TextRow& r = rows[i];
      QLineEdit* f = AddField(r.name);
      // Each field is entered here for SyncFromSettings; the next two maps decide what a click on
      // it does.
      texts_[r.name] = r.member;
      if (r.tag != 0) colourTags_[r.name] = r.tag;
      if (r.prompt != nullptr) numbers_[r.name] = NumberField{r.member, r.prompt};
      auto* label = new QLabel(QString::fromUtf8(r.caption), this);
      label->setBuddy(f);
      // A caption and its field take two grid columns. With 2 pairs in a row and a first row of 0,
      // item 3 lands in row 1, with its label in column 2 and its field in column 3.
      const int row = firstRow + static_cast<int>(i) / columns;
      const int col = 2 * (static_cast<int>(i) % columns);
      grid->addWidget(label, row, col);
      grid->addWidget(f, row, col + 1);
    }
  };
  auto group = [this](const char* name, const char* caption) {
    auto* g = new QGroupBox(QString::fromUtf8(caption), this);
    g->setObjectName(name);
    return g;
  };

  // Vertices.
  QGroupBox* vertex = group("GroupBox1", "EPS/SVG Vertex Default");
  auto* vgrid = new QGridLayout(vertex);
  fillGrid(vgrid, kVertexRows, std::size(kVertexRows), 1, 0);
  // Continues below the table: its 9 rows fill 0 to 8, so the shapes stand in row 9, the shapes
  // file in 10 and the check box in 11.
  int vrow = static_cast<int>(std::size(kVertexRows));
  vgrid->addWidget(AddRadios("Shape", "Shape", {"ellipse", "box", "diamond", "triangle"}, &S::Shape, 4),
                   vrow++, 0, 1, 2);
  QLineEdit* shapes = AddField("Edit1");
  // Entered in texts_ alone, as it is neither a colour nor a number; ClickField knows it by name.
  texts_["Edit1"] = &S::Edit1;
  auto* shapesLabel = new QLabel("Shapes file", this);
  shapesLabel->setBuddy(shapes);
  vgrid->addWidget(shapesLabel, vrow, 0);
  vgrid->addWidget(shapes, vrow++, 1);
  vgrid->addWidget(AddCheck("OverwriteShapes", "Export options overwrite Shapes file", &S::OverwriteShapes),
                   vrow++, 0, 1, 2);

  // Lines.
  QGroupBox* line = group("GroupBox2", "EPS/SVG Line Default");
  auto* lgrid = new QGridLayout(line);
  fillGrid(lgrid, kLineRows, std::size(kLineRows), 1, 0);
  int lrow = static_cast<int>(std::size(kLineRows));
  lgrid->addWidget(AddRadios("Pattern", "Pattern", {"Solid", "Dots"}, &S::Pattern, 2), lrow++, 0, 1, 2);
  lgrid->addWidget(AddCheck("StraightLinesOnly1", "Only straight lines", &S::StraightLinesOnly1), lrow++,
                   0, 1, 2);

  // Sizes and switches (a group without caption).
  QGroupBox* sizes = group("GroupBox3", "");
  auto* sgrid = new QGridLayout(sizes);
  fillGrid(sgrid, kSizeRows, std::size(kSizeRows), 1, 0);
  sgrid->addWidget(AddCheck("RGBColors", "EPS: Use RGB colors instead of CMYK", &S::RGBColors), 2, 0, 1, 2);
  sgrid->addWidget(AddCheck("effect3d", "SVG: 3D Effect on Vertices", &S::effect3d), 3, 0, 1, 2);

  // Backgrounds.
  QGroupBox* background = group("GroupBox4", "Background Colors");
  auto* bgrid = new QGridLayout(background);
  fillGrid(bgrid, kBackgroundRows, std::size(kBackgroundRows), 1, 0);
  bgrid->addWidget(AddRadios("Gradients", "Gradient", {"None", "Linear", "Radial"}, &S::Gradients, 3), 3,
                   0, 1, 2);

  // The EPS page border.
  QGroupBox* border = group("GroupBox5", "EPS Border");
  auto* egrid = new QGridLayout(border);
  // Left and Right share row 0, Top and Bottom row 1; the other three follow one below the other
  // from row 2.
  fillGrid(egrid, kBorderRows, 4, 2, 0);
  fillGrid(egrid, kBorderRows + 4, 3, 1, 2);

  // Three columns: in two the window would be taller than a screen of
  // 800 pixels.
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout();
  left->addWidget(vertex);
  // The stretch takes up the spare height, so the groups stay at the top of their column.
  left->addStretch(1);
  auto* middle = new QVBoxLayout();
  middle->addWidget(line);
  middle->addWidget(sizes);
  middle->addStretch(1);
  auto* right = new QVBoxLayout();
  right->addWidget(background);
  right->addWidget(border);
  right->addStretch(1);
  outer->addLayout(left, 1);
  outer->addLayout(middle, 1);
  outer->addLayout(right, 1);

  // The list has one callback, so this replaces an earlier one. It refers to this window and must
  // not be called once the window is gone.
  colours_.onChoose = [this](int tag, const std::string& name) { ColourChosen(tag, name); };
  SyncFromSettings();
}

QLineEdit* ExportDefaultsWindow::AddField(const char* name) {
  const std::string key = name;
  // The key is captured as a string of its own, so the handler does not depend on the caller's
  // pointer.
  auto* f = new ClickableField([this, key] { ClickField(key); }, this);
  f->setObjectName(name);
  // Room for twelve digits in the current font.
  f->setMinimumWidth(fontMetrics().horizontalAdvance(QString(12, '0')));
  fields_[key] = f;
  return f;
}

QCheckBox* ExportDefaultsWindow::AddCheck(const char* name, const char* caption,
                                          bool ExportDialogSettings::*member) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), this);
  box->setObjectName(name);
  checks_[name] = {box, member};
  connect(box, &QCheckBox::toggled, this, [this, member](bool on) {
    // setChecked in SyncFromSettings also emits toggled; the flag lets only changes from outside
    // that method write to the settings.
    if (!syncing_) x_.*member = on;
  });
  return box;
}

QWidget* ExportDefaultsWindow::AddRadios(const char* name, const char* caption,
                                         std::initializer_list<const char*> items,
                                         int ExportDialogSettings::*member, int columns) {
  auto* g = new QGroupBox(QString::fromUtf8(caption), this);
  g->setObjectName(name);
  auto* grid = new QGridLayout(g);
  auto* buttons = new QButtonGroup(g);
  int i = 0;
  for (const char* item : items) {
    auto* b = new QRadioButton(QString::fromUtf8(item), g);
    // The position in the list is the button's id and the number stored: a Shape of 2 means
    // "diamond". Reordering the items would change the meaning of stored settings.
    buttons->addButton(b, i);
    grid->addWidget(b, i / columns, i % columns);
    ++i;
  }
  radios_[name] = {buttons, member};
  connect(buttons, &QButtonGroup::idToggled, this, [this, member](int id, bool on) {
    // A change emits the signal for the button going off as well as for the one going on; only the
    // latter holds the new choice.
    if (on && !syncing_) x_.*member = id;
  });
  return g;
}

QLineEdit* ExportDefaultsWindow::Field(const std::string& name) const {
  auto it = fields_.find(name);
  return it == fields_.end() ? nullptr : it->second;
}

// Sends a click to one of three ways by the maps filled in the constructor. A name found in none
// of them does nothing.
void ExportDefaultsWindow::ClickField(const std::string& name) {
  if (name == "Edit1") {
    ShapesFileClicked();
  } else if (auto c = colourTags_.find(name); c != colourTags_.end()) {
    ColourClicked(c->second);
  } else if (auto n = numbers_.find(name); n != numbers_.end()) {
    NumberClicked(name, n->second);
  }
}

// Opens the list with the tag and the present colour name. The choice comes back through onChoose
// to ColourChosen.
void ExportDefaultsWindow::ColourClicked(int tag) {
  std::string* text = ColourFieldOfTag(x_, tag);
  if (text == nullptr) return;
  colours_.OpenFor(tag, *text);
}

void ExportDefaultsWindow::ColourChosen(int tag, const std::string& colour) {
  // The window is refreshed only if the choice was applied.
  if (!ApplyColourListChoice(x_, tag, colour)) return;
  SyncFromSettings();
}

void ExportDefaultsWindow::NumberClicked(const std::string& name, const NumberField& f) {
  // Used without a null test: the names come from numbers_, and fillGrid makes a field for each of
  // those.
  QLineEdit* field = Field(name);
  // A reference into the settings, so the assignment below changes them directly.
  std::string& text = x_.*(f.member);
  // The field being edited stands out while the prompt is open.
  field->setStyleSheet(QString("QLineEdit { color: %1; font-weight: bold; }").arg(CssColour(kDarkRed)));
  double value = ExportNumberValue(text);
  // After a cancel the text stays exactly as it was. An accepted number is rewritten by
  // ExportNumberText.
  if (InputReal(st_, f.prompt, "", value)) text = ExportNumberText(value);
  // Number fields have no style of their own, so clearing it restores the normal look.
  field->setStyleSheet(QString());
  SyncFromSettings();  // the label radius decides the label colour's background
}

void ExportDefaultsWindow::ShapesFileClicked() {
  FileRequest req;
  req.title = "Open";
  req.defaultExt = "cfg";
  req.filter = "EPS Configuration file (*.cfg)|*.cfg";
  req.initialDir = st_.WorkingDirectory;
  auto answer = st_.platform.OpenFile(req);
  // A cancelled dialog leaves the setting as it is; of several files the first would be taken.
  if (!answer || answer->files.empty()) return;
  x_.Edit1 = answer->files.front();
  SyncFromSettings();
}

void ExportDefaultsWindow::ShowLook(const char* name, int tag) {
  QLineEdit* f = Field(name);
  if (f == nullptr) return;
  const FieldLook look = ColourFieldLook(x_, tag);
  f->setStyleSheet(QString("QLineEdit { background-color: %1; color: %2; }")
                       .arg(CssColour(look.background), CssColour(look.text)));
}

// All colour fields are restyled together, as the look of one can depend on the colour of another.
void ExportDefaultsWindow::ShowLooks() {
  for (const auto& [name, tag] : colourTags_) ShowLook(name.c_str(), tag);
}

void ExportDefaultsWindow::SyncFromSettings() {
  // Set until the end, so that the signals caused by the lines below do not write to the settings.
  // An early return added in between would leave it set and the check boxes and radio buttons
  // without effect.
  syncing_ = true;
  for (const auto& [name, member] : texts_) {
    QLineEdit* f = Field(name);
    const QString t = Q(x_.*member);
    if (f->text() != t) f->setText(t);
    // Shows the start of a text too long for its field, such as a file path.
    f->setCursorPosition(0);
  }
  for (const auto& [name, entry] : radios_) {
    // Gives null when no button has this number as its id.
    QAbstractButton* b = entry.first->button(x_.*(entry.second));
    if (b != nullptr) {
      b->setChecked(true);
    } else {
      // An item number that no item has (a damaged settings file): none
      // is selected, and the writers get the first item's meaning.
      entry.first->setExclusive(false);
      // The checked button of an exclusive group cannot simply be unchecked, so the rule is lifted
      // for the group and for each button, then put back.
      for (QAbstractButton* any : entry.first->buttons()) {
        any->setAutoExclusive(false);
        any->setChecked(false);
        any->setAutoExclusive(true);
      }
      entry.first->setExclusive(true);
    }
  }
  for (const auto& [name, entry] : checks_) entry.first->setChecked(x_.*(entry.second));
  ShowLooks();
  syncing_ = false;
}

WindowPlace ExportDefaultsWindow::Place() const {
  // Never shown: the window keeps the place it was given.
  if (!everShown_) return lastPlace_;
  return WindowPlaceOf(*this, 0);
}

// The place is also remembered, since Place returns it until the window has first been shown.
void ExportDefaultsWindow::ApplyPlace(const WindowPlace& place) {
  lastPlace_ = place;
  ApplyWindowPlace(*this, place, 0);
}

void ExportDefaultsWindow::showEvent(QShowEvent* event) {
  // Never reset, so a window that was shown and hidden again still reports its own place.
  everShown_ = true;
  QWidget::showEvent(event);
}

// Also serves when the window is open already: it then comes to the front and is made active.
void ExportDefaultsWindow::ShowWindow() {
  show();
  raise();
  activateWindow();
}

}  // namespace vexal
