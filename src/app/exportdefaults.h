// The export defaults window ("Form10", caption "EPS, SVG, X3D, and VRML
// Defaults"): the values the picture writers use wherever a vertex or line
// description gives no drawing keyword of its own.
//
// The window holds no values of its own: every field shows, and every change
// writes at once into, the ExportDialogSettings the program keeps for the
// whole run (WindowSettings::exportDefaults). The writers read them there,
// the settings file stores them at the end and LOADINI brings them back, so
// there is a single store whether or not the window was ever shown. There is
// no OK or Cancel: a change takes effect at once.
#pragma once

#include <QWidget>
#include <map>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "drawing/colors.h"
#include "files/graphml.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace vexal {

class State;
class ColourListWindow;

// ---- The values, without the window ----

// A number as the number prompt stores it: no decimals when within 1e-5 of
// an integer, otherwise two ("2.000003" -> "2", 0.5 -> "0.50").
std::string ExportNumberText(double value);
// A field's text as a number; 0 when it is not one.
double ExportNumberValue(std::string_view text);

// The colour a colour field stands for: its text through ColorNameToRgb with
// the field's own default for names that are not colours (white for the
// interior, background and border fields, black for the border, label, arc
// and line-label colours, blue for edges). Tags as in colourtable.h.
Colour ColourFieldValue(const ExportDialogSettings& x, int tag);

// How a colour field is painted: its background and its text colour.
struct FieldLook {
  Colour background = Rgb(255, 255, 255);
  Colour text = 0;
  bool operator==(const FieldLook&) const = default;
};
// Interior, edge, arc, border, background and EPS border fields show their
// colour, with white text on dark colours and black text otherwise. The label
// colour is its text colour, on the interior colour when the
// label radius is 0 (the label stands on the vertex) and on background colour
// 1 otherwise; the interior field's text is in the label colour too. The line
// label colour is its text colour on background colour 1.
FieldLook ColourFieldLook(const ExportDialogSettings& x, int tag);


// ---- The window ----

class ExportDefaultsWindow : public QWidget {
 public:
  // `values` and `colours` outlive the window.
  ExportDefaultsWindow(State& st, ExportDialogSettings& values, ColourListWindow& colours,
                       QWidget* parent = nullptr);

  // Shows every value again (after a settings file was loaded).
  void SyncFromSettings();
  // Position and size for the settings file; the place read from it.
  WindowPlace Place() const;
  void ApplyPlace(const WindowPlace& place);
  // Shows the window (the drawing window's Export > Options).
  void ShowWindow();

  // A field by its component name ("ic", "lr", "Edit11", ...).
  QLineEdit* Field(const std::string& name) const;
  // What a click on a field does (also the mouse and the keyboard).
  void ClickField(const std::string& name);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct NumberField {
    std::string ExportDialogSettings::*member;
    const char* prompt;
  };
  QLineEdit* AddField(const char* name);
  QCheckBox* AddCheck(const char* name, const char* caption, bool ExportDialogSettings::*member);
  QWidget* AddRadios(const char* name, const char* caption, std::initializer_list<const char*> items,
                     int ExportDialogSettings::*member, int columns);
  void ColourClicked(int tag);
  void ColourChosen(int tag, const std::string& colour);
  void NumberClicked(const std::string& name, const NumberField& f);
  void ShapesFileClicked();
  void ShowLook(const char* name, int tag);
  void ShowLooks();

  State& st_;
  ExportDialogSettings& x_;
  ColourListWindow& colours_;
  std::map<std::string, QLineEdit*> fields_;
  std::map<std::string, NumberField> numbers_;
  std::map<std::string, int> colourTags_;
  std::map<std::string, std::string ExportDialogSettings::*> texts_;
  std::map<std::string, std::pair<QButtonGroup*, int ExportDialogSettings::*>> radios_;
  std::map<std::string, std::pair<QCheckBox*, bool ExportDialogSettings::*>> checks_;
  bool syncing_ = false;
  bool everShown_ = false;
  WindowPlace lastPlace_;
};

}  // namespace vexal
