// The colour list of the picture export ("Form13", caption "Colors EPS/SVG "):
// one list of the 98 colour names. A click fills the export-defaults field
// whose tag the list carries, so several clicks recolour the same field until
// another field opens the list.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <string_view>

class QListWidget;

namespace vexal {

struct ExportDialogSettings;

inline constexpr int kColourListSize = 98;
// The names in list order; the last one, "No", means no colour.
extern const std::array<const char*, kColourListSize> kColourListNames;

// The item to select for a field's text: the first equal name among the
// colours (0 to 96), otherwise the last item ("No").
int ColourListIndexOf(std::string_view text);

// Tags of the colour fields of the export defaults (7 is not used).
enum ColourFieldTag {
  kTagInterior = 1,      // ic
  kTagBorder = 2,        // bc
  kTagLabel = 3,         // lc
  kTagEdge = 4,          // linc
  kTagArc = 5,           // arcc
  kTagLineLabel = 6,     // llc
  kTagBackground1 = 8,   // Edit6
  kTagEpsBorder = 9,     // Edit7
  kTagBackground2 = 10,  // bck_col1
  kTagBackground3 = 11,  // bck_col2
};

// The text of the field a tag names; nullptr for any other tag.
std::string* ColourFieldOfTag(ExportDialogSettings& x, int tag);

// Stores a clicked colour name in the field of the tag. Vertex and line
// colours always have a colour, so "No" becomes "White" for them; the
// background and border fields (tags 8 to 11) keep "No". False (nothing
// changed) for a tag that names no field.
bool ApplyColourListChoice(ExportDialogSettings& x, int tag, const std::string& name);

class ColourListWindow : public QWidget {
 public:
  explicit ColourListWindow(QWidget* parent = nullptr);

  // Shows the list (not modal) for the field of the tag, with the field's
  // colour selected.
  void OpenFor(int tag, const std::string& currentText);
  int Tag() const { return tag_; }
  QListWidget* List() const { return list_; }
  // A click on an item (also what the mouse does).
  void ListaBarvClick(int row);

  // Called with the tag and the clicked name; the export defaults apply it.
  std::function<void(int tag, const std::string& name)> onChoose;

 private:
  QListWidget* list_;
  int tag_ = 0;
};

}  // namespace vexal
