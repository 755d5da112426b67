// The export defaults window's keys of the settings file and their reader.
#include <string>
#include <string_view>

#include "core/settings.h"
#include "core/settings_lines.h"
#include "core/text.h"

namespace vexal::settings_lines {

// Nothing is reset first, so a field whose key is missing or whose value is refused keeps the text
// it had. Place keys, bare flags, radio indexes and text fields are tried in that order, and
// unknown keys are ignored.
void ReadExportLines(const SettingsLines& file, ExportDialogSettings& x, Problems& problems) {
  // With number set the value must parse as a real, yet it is still stored as text, so "0.50" is
  // not reformatted.
  struct Text {
    const char* key;
    std::string* target;
    bool number;
  };
  // Two keys, VRMLBackGroundColor and Form10.Edit6, write the same field; the later line in the
  // file wins.
  const Text texts[] = {
      {"SizeofVertices", &x.Edit11, true}, {"SizeofLines", &x.Edit12, true},
      {"VRMLBackGroundColor", &x.Edit6, false}, {"Form10.Edit6", &x.Edit6, false},
      {"Form10.ic", &x.ic, false},           {"Form10.bc", &x.bc, false},
      {"Form10.lc", &x.lc, false},           {"Form10.linc", &x.linc, false},
      {"Form10.arcc", &x.arcc, false},       {"Form10.llc", &x.llc, false},
      {"Form10.Edit7", &x.Edit7, false},     {"Form10.bck_col1", &x.bck_col1, false},
      {"Form10.bck_col2", &x.bck_col2, false},
      {"Form10.lr", &x.lr, true},            {"Form10.lphi", &x.lphi, true},
      {"Form10.la", &x.la, true},            {"Form10.fos", &x.fos, true},
      {"Form10.bw", &x.bw, true},            {"Form10.linw", &x.linw, true},
      {"Form10.arcw", &x.arcw, true},        {"Form10.ars", &x.ars, true},
      {"Form10.ap", &x.ap, true},            {"Form10.lp", &x.lp, true},
      {"Form10.xy", &x.xy, true},            {"Form10.llr", &x.llr, true},
      {"Form10.llphi", &x.llphi, true},      {"Form10.lla", &x.lla, true},
      {"Form10.lfos", &x.lfos, true},
  };
  // The highest index the group accepts, counted from 0: with 3 for Shape, "Form10.shape.ItemIndex
  // 4" is reported and Shape stays.
  struct Radio {
    const char* key;
    int* target;
    int last;
  };
  const Radio radios[] = {{"Form10.Pattern.ItemIndex", &x.Pattern, 1},
                          {"Form10.shape.ItemIndex", &x.Shape, 3},
                          {"Form10.Gradients.ItemIndex", &x.Gradients, 2}};
  for (const SettingsLine& l : file.lines) {
    if (l.blockLine || l.key.empty()) continue;
    const std::string& k = l.key;
    if (ApplyPlaceKey(l, "Form10", x.place, problems)) continue;
    if (k == "Form10.effect3d") { x.effect3d = true; continue; }
    if (k == "Form10.RGBColors") { x.RGBColors = true; continue; }
    if (k == "Form10.StraightLinesOnly1") { x.StraightLinesOnly1 = true; continue; }
    // This option is on by default, so its key means off, unlike the three flags above.
    if (k == "Form10.OverwriteShapes") { x.OverwriteShapes = false; continue; }
    bool done = false;
    for (const Radio& r : radios)
      if (!done && k == r.key) {
        if (auto v = ParseIntIn(l.Value(), 0, r.last)) *r.target = *v;
        else problems.Add(l);
        done = true;
      }
    for (const Text& t : texts)
      if (!done && k == t.key) {
        // The whole rest of the line is taken, so a value with blanks inside stays in one piece.
        const std::string value(TrimBlanks(l.Rest()));
        // For a number field "11pt" is refused, while a text field would take it. An empty value
        // is refused for both kinds.
        if (value.empty() || (t.number && !ParseReal(value))) problems.Add(l);
        else *t.target = value;
        done = true;
      }
  }
}

}  // namespace vexal::settings_lines
