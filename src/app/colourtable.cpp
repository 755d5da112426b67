// The colour list of the picture export ("Form13", caption "Colors EPS/SVG ").
#include "app/colourtable.h"

#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/settings.h"
#include "drawing/colors.h"

namespace vexal {

// The order is the contract here: a name's index is also its row in the list window, and
// ColourListIndexOf falls back to the last slot, so "No" has to stay last. A kColourListSize
// larger than the number of names would leave null pointers at the end, which the loops below
// would read as strings.
const std::array<const char*, kColourListSize> kColourListNames = {
    "Yellow",        "Orange",        "Red",          "Magenta",      "Purple",
    "Plum",          "Violet",        "Blue",         "Cyan",         "Green",
    "Brown",         "Gray",          "Black",        "White",        "Pink",
    "LightYellow",   "LightCyan",     "LightMagenta", "LightPurple",  "LightGreen",
    "LightOrange",   "Canary",        "LFadedGreen",  "LSkyBlue",     "GreenYellow",
    "Goldenrod",     "Dandelion",     "Apricot",      "Peach",        "Melon",
    "YellowOrange",  "BurntOrange",   "Bittersweet",  "RedOrange",    "Mahogany",
    "Maroon",        "BrickRed",      "OrangeRed",    "RubineRed",    "WildStrawberry",
    "Salmon",        "CarnationPink", "VioletRed",    "Rhodamine",    "Mulberry",
    "RedViolet",     "Fuchsia",       "Lavender",     "Thistle",      "Orchid",
    "DarkOrchid",    "RoyalPurple",   "BlueViolet",   "Periwinkle",   "CadetBlue",
    "CornflowerBlue", "MidnightBlue", "NavyBlue",     "RoyalBlue",    "Cerulean",
    "ProcessBlue",   "SkyBlue",       "Turquoise",    "TealBlue",     "Aquamarine",
    "BlueGreen",     "Emerald",       "JungleGreen",  "SeaGreen",     "ForestGreen",
    "PineGreen",     "LimeGreen",     "YellowGreen",  "SpringGreen",  "OliveGreen",
    "RawSienna",     "Sepia",         "Tan",          "Gray95",       "Gray90",
    "Gray85",        "Gray80",        "Gray75",       "Gray70",       "Gray65",
    "Gray60",        "Gray55",        "Gray50",       "Gray45",       "Gray40",
    "Gray35",        "Gray30",        "Gray25",       "Gray20",       "Gray15",
    "Gray10",        "Gray05",        "No"};

// The comparison is exact and case-sensitive: "Orange" gives 1, while "orange" or an empty text
// gives the index of "No". The last name needs no test, because the fallback is its own index.
int ColourListIndexOf(std::string_view text) {
  for (int i = 0; i < kColourListSize - 1; ++i)
    if (text == kColourListNames[i]) return i;
  return kColourListSize - 1;
}

// The pointer leads into x itself, so writing through it changes the settings, and it is valid
// only as long as x lives. An unlisted tag gives null, which callers must test.
std::string* ColourFieldOfTag(ExportDialogSettings& x, int tag) {
  switch (tag) {
    case kTagInterior: return &x.ic;
    case kTagBorder: return &x.bc;
    case kTagLabel: return &x.lc;
    case kTagEdge: return &x.linc;
    case kTagArc: return &x.arcc;
    case kTagLineLabel: return &x.llc;
    case kTagBackground1: return &x.Edit6;
    case kTagEpsBorder: return &x.Edit7;
    case kTagBackground2: return &x.bck_col1;
    case kTagBackground3: return &x.bck_col2;
    default: return nullptr;
  }
}

bool ApplyColourListChoice(ExportDialogSettings& x, int tag, const std::string& name) {
  std::string* field = ColourFieldOfTag(x, tag);
  if (field == nullptr) return false;
  // This is a range test on the tag numbers, so renumbering the tags can change which fields may
  // hold "No". For kTagInterior, "No" is stored as "White"; for kTagBackground2 it stays "No".
  const bool mayBeNone = tag >= kTagBackground1 && tag <= kTagBackground3;
  *field = (name == "No" && !mayBeNone) ? std::string("White") : name;
  return true;
}

ColourListWindow::ColourListWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("Form13");
  setWindowTitle("Colors EPS/SVG ");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  list_ = new QListWidget(this);
  list_->setObjectName("ListaBarv");
  for (const char* name : kColourListNames) {
    // Passing list_ as the parent appends the item, which keeps rows equal to indices in
    // kColourListNames.
    auto* item = new QListWidgetItem(QString::fromLatin1(name), list_);
    // A swatch of the colour beside its name ("No" gets none).
    if (std::string_view(name) != "No") {
      const Colour c = ColorNameToRgb(name, Rgb(255, 255, 255));
      QPixmap swatch(14, 14);
      swatch.fill(QColor(RedOf(c), GreenOf(c), BlueOf(c)));
      item->setIcon(QIcon(swatch));
    }
  }
  layout->addWidget(list_);
  // itemClicked comes from the user's mouse and not from setCurrentRow, so preselecting a row in
  // OpenFor does not report a choice.
  connect(list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ListaBarvClick(list_->row(item)); });
  resize(200, 420);
}

// The tag is kept until the next call, and the window stays open after a click, so several choices
// in a row go to the same field.
void ColourListWindow::OpenFor(int tag, const std::string& currentText) {
  tag_ = tag;
  list_->setCurrentRow(ColourListIndexOf(currentText));
  list_->scrollToItem(list_->currentItem());
  show();
  raise();
}

void ColourListWindow::ListaBarvClick(int row) {
  // QListWidget::row gives -1 for an item it does not hold, and this keeps such a value from
  // indexing the names.
  if (row < 0 || row >= kColourListSize) return;
  list_->setCurrentRow(row);
  if (onChoose) onChoose(tag_, kColourListNames[static_cast<std::size_t>(row)]);
}

}  // namespace vexal
