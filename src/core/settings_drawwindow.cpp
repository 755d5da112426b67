// The drawing window's keys of the settings file: its reset before reading
// and its reader.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "core/settings_lines.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal::settings_lines {

namespace {

// The drawing window's reset before reading.
void ResetDrawOptions(DrawWindowSettings& d) {
  // Most drawing flags reach the file as a bare key whose presence means one fixed value, so a
  // missing key can't switch anything back. Setting these members first lets a second file clear
  // what an earlier one had set. Members not named here, such as the sizes and colours, keep their
  // value unless a line changes it.
  d.Redrawduringmoving1 = d.RealProportions1 = d.Arrowsinthemiddle1 = d.ofVertices1 = false;
  d.Drawvertex1 = d.Dreaattachedlines1 = d.Stopafterfirstinterrupt1 = false;
  d.Network1 = d.Partition1 = d.Both1 = d.Realsizes1 = false;
  d.UseColors1 = d.UseGrayScale1 = d.DifferentWidths1 = d.DifferentWidths2 = false;
  // These two start as true because their keys, Redrawaftermoving1 and Redrawonpaint1, switch them
  // off.
  d.aftermoving1 = d.onpaint1 = true;
  d.OptimizeLayouts = 3;
  d.SVG1Tag = 1;
}

// "Max. number: <m>": the number, or nullopt.
std::optional<int> MaxNumberOf(std::string_view caption) {
  // For "Max. number: 12" the colon is at index 11 and ParseIntIn trims the blank before 12. A
  // caption with nothing after the colon, or with a negative number, gives nullopt; 0 is accepted.
  const std::size_t at = caption.find(':');
  if (at == std::string_view::npos) return std::nullopt;
  return ParseIntIn(caption.substr(at + 1), 0, std::numeric_limits<std::int32_t>::max());
}

}  // namespace

// Resets the flags, then passes each line through a chain of tests: captions, window place, single
// values, mode keys and finally the tables. The first test that recognises the key ends the work
// on that line. A bad value goes to problems and leaves its target alone, while an unknown key
// drops out at the end unreported. When a key is repeated, the later valid line wins.
void ReadDrawLines(const SettingsLines& file, Options& o, DrawWindowSettings& d,
                   Problems& problems) {
  ResetDrawOptions(d);
  // The value is what the presence of the key writes; text after the key is not looked at.
  struct Flag {
    const char* key;
    bool* target;
    bool value;
  };
  // The key is the spelling in the file and must match exactly. It can differ from the member, as
  // Drawattachedlines1 and Dreaattachedlines1 do, so renaming a member must not change its key.
  const Flag flags[] = {
      {"Arrowsinthemiddle1", &d.Arrowsinthemiddle1, true},
      {"Redrawduringmoving1", &d.Redrawduringmoving1, true},
      {"Redrawaftermoving1", &d.aftermoving1, false},
      {"Redrawonpaint1", &d.onpaint1, false},
      {"RealProportions1", &d.RealProportions1, true},
      {"ofVertices1", &d.ofVertices1, true},
      {"Drawvertex1", &d.Drawvertex1, true},
      {"Drawattachedlines1", &d.Dreaattachedlines1, true},
      {"Form8.DefinedonInputFile1", &d.DefinedonInputFile1, true},
      {"Form8.AsDefinedonInputFile1", &d.AsDefinedonInputFile1, true},
      {"Form8.Stopafterfirstinterrupt1", &d.Stopafterfirstinterrupt1, true},
      {"Form8.Givenz1", &d.Givenz1, true},
      {"Form8.Network1", &d.Network1, true},
      {"Form8.Partition1", &d.Partition1, true},
      {"Form8.Both1", &d.Both1, true},
      {"Form8.realsizes1", &d.Realsizes1, true},
      {"MarkUsingVector", &d.VectorValues1, true},
      {"MarkUsingPartition", &d.PartitionClasses1, true},
      {"UseColors1", &d.UseColors1, true},
      {"UseGrayScale1", &d.UseGrayScale1, true},
      {"DifferentWidths1", &d.DifferentWidths1, true},
      {"Greyscale1", &d.Greyscale1, true},
      {"Form8.DifferentWidths2", &d.DifferentWidths2, true},
      {"Form8.SecondPartitionforFont1", &d.SecondPartitionforFont1, true},
      {"Form8.UseThirdPartitionforFontSize1", &d.UseThirdPartitionforFontSize1, true},
      {"Form8.SelectedGroup1", &d.SelectedGroup1, true},
  };
  struct Real {
    const char* key;
    double* target;
  };
  const Real reals[] = {{"Form8.SizeofVertices", &d.VertexSize},
                        {"Form8.SizeofLines", &d.LineWidth},
                        {"Form8.SizeofVertexBorder", &d.VertexBorderWidth},
                        {"Form8.SizeofArrows", &d.ArrowSize},
                        {"Form8.SizeofFont", &d.LabelFontSize}};
  struct Colour {
    const char* key;
    std::uint32_t* target;
  };
  const Colour colours[] = {{"Form8.BackGroundColor", &d.BackgroundColor},
                            {"Form8.VertexColor", &d.VertexColor},
                            {"Form8.VertexBorder", &d.VertexBorderColor},
                            {"Form8.ArcColor", &d.ArcColor},
                            {"Form8.EdgeColor", &d.EdgeColor},
                            {"Form8.FontColor", &d.LabelFontColor},
                            {"Form8.FontLinesColor", &d.LineLabelFontColor}};
  // The position in this array is the number stored in OptimizeLayouts: "Form8.FruchtRein3D1" is
  // at index 2 and stores 2. Reordering the keys would change the meaning of the setting.
  const char* const optimize[] = {"Form8.KamadaKawai1", "Form8.FruchtRein2D1",
                                  "Form8.FruchtRein3D1", "Form8.No2"};

  for (const SettingsLine& l : file.lines) {
    // Inside a user program block the text is free and could look like a key, so those lines are
    // passed over. The test for an empty key also protects word.front() below, which needs at
    // least one character.
    if (l.blockLine || l.key.empty()) continue;
    std::string_view k = l.key;
    // Caption lines first (with or without the accelerator mark).
    std::string_view word = k;
    if (word.front() == '&') word.remove_prefix(1);
    if (word == "Every" || word == "Max." || word == "Seconds") {
      std::string caption = *l.text;
      // The mark is erased when it stands before the first word, so "&Every 30 seconds" becomes
      // "Every 30 seconds". An ampersand further on belongs to the caption and stays.
      const std::size_t amp = caption.find('&');
      if (amp != std::string::npos && amp < caption.find(word)) caption.erase(amp, 1);
      caption = std::string(TrimBlanks(caption));
      if (word == "Every") {
        // The period is the word after the first blank: "Every 30 seconds" gives 30. A missing
        // number, 0 or anything above 86400 makes the line a problem.
        std::size_t p = caption.find(' ');
        auto period = p == std::string::npos ? std::nullopt : ParseIntIn(NextWord(caption, p), 1, 86400);
        if (!period) {
          problems.Add(l);
          continue;
        }
        // Caption and number are stored together, after the check, so the text shown and
        // InterruptPeriod agree even when a line was refused.
        d.Stopevery30sek1Caption = caption;
        d.InterruptPeriod = *period;
      } else if (word == "Max.") {
        auto m = MaxNumberOf(caption);
        if (!m) {
          problems.Add(l);
          continue;
        }
        d.Maxnumber1Caption = caption;
        // The step number is repeated in both button captions: "Max. number: 5" gives "Next(5)"
        // and "Previous(5)".
        if (*m > 1) {
          d.Next1Caption = "Next(" + std::to_string(*m) + ")";
          d.Previous1Caption = "Previous(" + std::to_string(*m) + ")";
        }
      } else {
        // Here the caption itself is the setting, so the number after the colon is parsed just to
        // check it. Fractions pass: "Seconds to wait: 0.5" is kept as it stands.
        const std::size_t at = caption.find(':');
        if (at == std::string::npos || !ParseReal(caption.substr(at + 1))) {
          problems.Add(l);
          continue;
        }
        d.Wait1Caption = caption;
      }
      continue;
    }
    // True means the key was a place key, even if its value was refused and reported. Other
    // "Form8." keys return false and go on to the tests below.
    if (ApplyPlaceKey(l, "Form8", d.place, problems)) continue;
    if (k == "FruchtFaktor") {
      // The lower bound keeps out zero and negative factors.
      if (auto v = ParseRealIn(l.Value(), 1e-9, 1e9)) o.FruchtFaktor = *v;
      else problems.Add(l);
      continue;
    }
    if (k == "DecimalPlaces") {
      if (auto v = ParseIntIn(l.Value(), 0, 15)) o.DecimalPlaces = *v;
      else problems.Add(l);
      continue;
    }
    if (k == "Form8.LabelStart" || k == "Form8.LabelStop") {
      // The upper bound is the largest number ParseInt can return, so in practice this refuses 0,
      // negative numbers and text that is no whole number.
      if (auto v = ParseIntIn(l.Value(), 1, std::numeric_limits<std::int32_t>::max()))
        (k == "Form8.LabelStart" ? d.LabelStart : d.LabelStop) = *v;
      else problems.Add(l);
      continue;
    }
    if (k == "Form8.MarkVerticesUsing") {
      if (auto v = ParseIntIn(l.Value(), 0, 255)) d.MarkMode = *v;
      else problems.Add(l);
      continue;
    }
    if (k == "Form8.Edges1.Tag" || k == "Form8.Lines1.Tag") {
      if (auto v = ParseInt(l.Value())) (k == "Form8.Edges1.Tag" ? d.Edges1Tag : d.Lines1Tag) = *v;
      else problems.Add(l);
      continue;
    }
    if (k == "Form8.withLabels1") { d.LineMarks = 1; continue; }
    if (k == "Form8.withValues1") { d.LineMarks = 2; continue; }
    if (k == "Form8.SVGwithControls") { d.SVG1Tag = 2; continue; }
    // The modes of one group share one variable, so if a file holds several of their keys the last
    // one read decides. The same goes for the line value modes below.
    if (k == "Form8.Random1") { d.StartingPositionMode = 'r'; continue; }
    if (k == "Form8.Circular1") { d.StartingPositionMode = 'c'; continue; }
    if (k == "Form8.Given1") { d.StartingPositionMode = 'g'; continue; }
    if (k == "Form8.Forget2") { d.LineValueMode = 'n'; continue; }
    if (k == "Form8.Similarities2") { d.LineValueMode = 's'; continue; }
    if (k == "Form8.Dissimilarities1") { d.LineValueMode = 'd'; continue; }
    // From here on done takes the place of continue, because a continue inside the inner loops
    // would not leave the line. Once a table has matched, the later ones do nothing.
    bool done = false;
    for (int i = 0; i < 4 && !done; ++i)
      if (k == optimize[i]) {
        d.OptimizeLayouts = i;
        done = true;
      }
    for (const Flag& f : flags)
      if (!done && k == f.key) {
        *f.target = f.value;
        done = true;
      }
    for (const Real& r : reals)
      if (!done && k == r.key) {
        // Zero is a valid size; negative numbers and those above 1e6 are reported.
        if (auto v = ParseRealIn(l.Value(), 0, 1e6)) *r.target = *v;
        else problems.Add(l);
        done = true;
      }
    for (const Colour& c : colours)
      if (!done && k == c.key) {
        // Colours are decimal in the file: "16711680" gives 0xFF0000, while the text "0xFF0000" is
        // refused because ParseInt stops at the x.
        if (auto v = ParseIntIn(l.Value(), 0, 0xFFFFFF)) *c.target = static_cast<std::uint32_t>(*v);
        else problems.Add(l);
        done = true;
      }
  }
}

}  // namespace vexal::settings_lines
