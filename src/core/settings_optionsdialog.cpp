// The Options dialog's keys of the settings file and their reader.
#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "core/settings_lines.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal::settings_lines {

// Goes through the lines of the settings file and carries those whose key starts with "Form9."
// into the Options and the window place. Keys with rules of their own are handled first; the
// others are looked up in three tables, for flags, radio groups and text fields. A line whose
// value is refused here goes to problems and leaves its target as it was, while a key that matches
// nothing is passed over without a report. Lines are taken in file order, so the later of two
// valid lines for one key wins.
void ReadOptionsLines(const SettingsLines& file, Options& o, WindowPlace& place,
                      Problems& problems) {
  // A flag line speaks by being there: the key sets the target to value, and text behind the key
  // is not looked at. Rows with false belong to options whose key is written when they are off, so
  // value must agree with the negations in SettingsLinesOf: "Form9.CheckBox5" is written there for
  // !o.CheckBox5 and sets false here.
  struct Flag {
    const char* key;
    bool* target;
    bool value;
  };
  const Flag flags[] = {
      {"Form9.CheckBox3", &o.GedcomPgraph, false},
      {"Form9.CheckBox8", &o.GedcomPgraphLabels, true},
      {"Form9.CheckBox9", &o.OreSexRelations, true},
      {"Form9.CheckBox19", &o.OreGodparents, true},
      {"Form9.CheckBox10", &o.GedcomBipartite, true},
      {"Form9.CheckBox2", &o.AutoReport, true},
      {"Form9.CheckBox1.Checked", &o.ReadSaveVertexLabels, false},
      {"Form9.CheckBox12", &o.CheckBox12, false},
      {"Form9.CheckBox5", &o.CheckBox5, false},
      {"Form9.ProdHier", &o.ProdHier, false},
      {"Form9.EqualVertexLabelsCheck", &o.EqualVertexLabelsCheck, false},
      {"Form9.EqualLineLabelsCheck", &o.EqualLineLabelsCheck, false},
      {"Form9.CheckBox4", &o.CheckBox4, true},
      {"Form9.CheckBox6", &o.CheckBox6, true},
      {"Form9.CheckBox16", &o.CheckBox16, true},
      {"Form9.CheckBox17", &o.CheckBox17, true},
      {"Form9.CheckBox7", &o.CheckBox7, true},
      {"Form9.CheckBox14", &o.CheckBox14, true},
      {"Form9.CheckBox15", &o.CheckBox15, true},
      {"Form9.RelPrespec", &o.RelPrespec, true},
      {"Form9.CheckBox18", &o.CheckBox18, true},
      {"Form9.SaveUnicode", &o.SaveUnicode, true},
      {"Form9.IgnoreMissing", &o.IgnoreMissing, true},
      {"Form9.CheckBox11", &o.CheckBox11, false},
      {"Form9.CheckBox13", &o.CheckBox13, false},
      {"Form9.RelaxedBalance", &o.RelaxedBalance, true},
  };
  // The range handed to ParseIntIn is 0 to last. For "Form9.strategy.ItemIndex" an index of 3 is
  // refused and Strategy keeps its value.
  struct Radio {
    const char* key;
    int* target;
    int last;
  };
  const Radio radios[] = {{"Form9.RadioGroup3.ItemIndex", &o.RadioGroup3, 5},
                          {"Form9.method.ItemIndex", &o.method, 2},
                          {"Form9.strategy.ItemIndex", &o.Strategy, 2},
                          {"Form9.RadioGroup2.ItemIndex", &o.RadioGroup2, 2}};
  // Text fields: the value must be what the field's question accepts.
  enum class Kind { Int, Real, IntOrDefault, RealOrDefault };
  // The target stays text: lo and hi only decide whether the value is accepted, and then the text
  // itself is stored, so "Default" is kept as a word. The Int kinds cast both limits to a 64-bit
  // integer, so a limit such as 1e300 may stand only with the Real kinds.
  struct Field {
    const char* key;
    std::string* target;
    Kind kind;
    double lo, hi;
  };
  const Field fields[] = {
      {"Form9.alpha.Text", &o.alpha, Kind::Real, 0, 1},
      {"Form9.Edit10.Text", &o.Edit10, Kind::Int, 0, 10000000},
      {"Form9.Edit11.Text", &o.Edit11, Kind::Int, 0, 100000},
      {"Form9.Edit12.Text", &o.Edit12, Kind::Int, 0, 100000},
      {"Form9.Edit13.Text", &o.Edit13, Kind::Int, 0, 100000},
      {"Form9.Edit14.Text", &o.Edit14, Kind::Real, 0, 1000000},
      {"Form9.Edit3.Text", &o.Edit3, Kind::IntOrDefault, 1, 1e9},
      {"Form9.Edit4.Text", &o.Edit4, Kind::IntOrDefault, 1, 1e9},
      {"Form9.Edit6.Text", &o.Edit6, Kind::IntOrDefault, 1, 1e9},
      {"Form9.Edit7.Text", &o.Edit7, Kind::IntOrDefault, 1, 1e9},
      {"Form9.Edit8.Text", &o.Edit8, Kind::IntOrDefault, 1, 1e9},
      {"Form9.Edit5.Text", &o.Edit5, Kind::RealOrDefault, 0, 1e300},
      {"Form9.Edit9.Text", &o.Edit9, Kind::RealOrDefault, 0, 1e300},
  };

  for (const SettingsLine& l : file.lines) {
    if (l.blockLine || l.key.size() < 6 || l.key.compare(0, 6, "Form9.") != 0) continue;
    const std::string& k = l.key;
    // True means that the line was a place key and is finished; it must not reach the tables
    // below.
    if (ApplyPlaceKey(l, "Form9", place, problems)) continue;
    if (k == "Form9.Maskedit2.Text") {
      if (auto v = ParseReal(l.Value())) o.LineReadThreshold = *v;
      else problems.Add(l);
      continue;
    }
    if (k == "Form9.Maskedit1.Text" || k == "Form9.Maskedit3.Text") {
      // The dialog takes only numbers above 0; 0 would stop every drawing or
      // make every network large.
      if (auto v = ParseIntIn(l.Value(), 1, std::numeric_limits<std::int32_t>::max()))
        (k == "Form9.Maskedit1.Text" ? o.MaxDrawVertices : o.LargeNetworkLimit) = *v;
      else problems.Add(l);
      continue;
    }
    if (k == "Form9.Edit1.Text" || k == "Form9.Edit2.Text") {
      if (auto v = ParseReal(l.Value()))
        (k == "Form9.Edit1.Text" ? o.DivByZeroResult : o.ZeroByZeroResult) = *v;
      else problems.Add(l);
      continue;
    }
    if (k == "Form9.Edit15.Text") {
      // The word must match exactly. It is turned into the number 10, so the writer later saves 10
      // and not the word.
      const std::string v = l.Value();
      if (v == "Default") o.LabelWidth = 10;
      else if (auto n = ParseIntIn(v, 1, 1000)) o.LabelWidth = *n;
      else problems.Add(l);
      continue;
    }
    // Carries a match out of the table loops, where a continue would only move on to the next row.
    bool done = false;
    for (const Flag& f : flags) {
      if (k == f.key) {
        *f.target = f.value;
        done = true;
        break;
      }
    }
    if (done) continue;
    for (const Radio& r : radios) {
      if (k == r.key) {
        if (auto v = ParseIntIn(l.Value(), 0, r.last)) *r.target = *v;
        else problems.Add(l);
        done = true;
        break;
      }
    }
    if (done) continue;
    for (const Field& f : fields) {
      if (k != f.key) continue;
      const std::string v = l.Value();
      bool ok = false;
      switch (f.kind) {
        case Kind::Int: ok = ParseIntIn(v, static_cast<std::int64_t>(f.lo), static_cast<std::int64_t>(f.hi)).has_value(); break;
        case Kind::Real: ok = ParseRealIn(v, f.lo, f.hi).has_value(); break;
        case Kind::IntOrDefault:
          ok = v == "Default" || ParseIntIn(v, static_cast<std::int64_t>(f.lo), static_cast<std::int64_t>(f.hi));
          break;
        case Kind::RealOrDefault: ok = v == "Default" || ParseRealIn(v, f.lo, f.hi); break;
      }
      if (ok) *f.target = v;
      else problems.Add(l);
      break;
    }
  }
}

}  // namespace vexal::settings_lines
