// The main window's keys of the settings file and their reader: its options,
// folders, selectors, captions of the travelling salesman and colour orders.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "core/settings_lines.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal::settings_lines {

namespace {

// Each fixed text must end in ": ", because the reader takes its last two characters as the
// separator to look for in the line.
struct TspCaption {
  const char* key;  // after "TSP."
  const char* fixed;
};
// The position here is also the index in MainWindowSettings::TspCaptions, so both must keep the
// same order.
constexpr TspCaption kTsp[4] = {{"Diagonal", "Diagonal Value: "},
                                {"Number", "Number of Additional Vertices: "},
                                {"Value", "Value of Additional Lines: "},
                                {"Change", "Change Line Value 0 to: "}};

// The revision is raised together with the visibility, as in the reset of ReadMainLines, so a
// change can be noticed by comparing numbers.
void HideSelector(Selector& s) {
  s.visible = false;
  ++s.revision;
}

// A colour order line: up to 40 numbers 0..39. Fewer than 40 give the
// identity; a number out of range or a word that is not a number leaves the
// table as it is.
void ReadColorOrderLine(const SettingsLine& l, std::array<std::uint8_t, 40>& table,
                        Problems& problems) {
  // The numbers are gathered in a local table first, so that a bad word late in the line can't
  // leave the caller's table half changed.
  std::array<std::uint8_t, 40> read{};
  int count = 0;
  std::size_t p = l.afterKey;
  // Reading stops after the fortieth number, and whatever follows on the line is ignored.
  while (count < 40) {
    const std::string word = NextSignedField(*l.text, p);
    if (word.empty()) break;
    auto v = ParseIntIn(word, 0, 39);
    if (!v) {
      problems.Add(l);
      return;
    }
    read[count++] = static_cast<std::uint8_t>(*v);
  }
  // With 39 numbers, or none at all, entry i becomes i, and the line is not reported as a problem.
  if (count < 40)
    for (int i = 0; i < 40; ++i) table[i] = static_cast<std::uint8_t>(i);
  else
    table = read;
}

}  // namespace

// Resets the state that the keys can change in one direction only or add to, then matches each
// line against one chain of keys. Keys the chain doesn't know are looked up among the plain flags
// and then the citation keys; a key found nowhere is ignored without a report. A refused value is
// added to problems and leaves the old setting. For repeated keys the last valid line wins, except
// that each Form1.EP block adds a program.
void ReadMainLines(const SettingsLines& file, MainTarget t, Problems& problems) {
  Options& o = t.options;
  MainWindowSettings& mw = t.mw;
  // Reset before the first line.
  for (Selector* s : {&t.selectors.Druginet, &t.selectors.Drugipart, &t.selectors.TretjiPart,
                      &t.selectors.Drugivekt, &t.selectors.Drugiperm}) {
    // The file can only hide selectors, so all five are shown again first. The revision moves only
    // on a real change: a visible selector that the file hides goes up by one, one that was hidden
    // and is hidden again by two.
    if (!s->visible) {
      s->visible = true;
      ++s->revision;
    }
  }
  o.OldStyleDialogs = false;
  o.FontName = "MS Sans Serif";
  o.FontMonospacedName = "Courier New";
  // Program blocks are appended below, so without this a second load would add its programs behind
  // those of the first.
  mw.UserPrograms.clear();

  struct Flag {
    const char* key;
    bool* target;
  };
  // The presence of one of these keys sets its member to true; text after the key is not read.
  const Flag flags[] = {
      {"Form1.OnlyBlackBorders1", &mw.OnlyBlackBorders1},
      {"Form1.DifferentShapeforNegativeValues1", &mw.DifferentShapeforNegativeValues1},
      {"Form1.WidthofBoundaryLine1", &mw.WidthofBoundaryLine1},
      {"Form1.LargeSquaresDiamonds1", &mw.LargeSquaresDiamonds1},
      {"Form1.UsePartitionColorsforVertexLabels1", &mw.UsePartitionColorsforVertexLabels1},
      {"Form1.DiamondsinGrayScale1", &mw.DiamondsinGrayScale1},
      {"Form1.LongLabelsonTopRight1", &mw.LongLabelsonTopRight1},
      {"Form1.IncludeLoops1", &mw.IncludeLoops1},
      {"Form1.MultipleLines2", &mw.MultipleLines2},
      {"Form1.UseMaxinsteadofSum1", &mw.UseMaxinsteadofSum1},
      {"Form1.UpperTriangleonly1", &mw.UpperTriangleonly1},
      {"Form1.Includevertexinitsneighourhood1", &mw.Includevertexinitsneighourhood1},
      {"Form1.ReportMatrix1", &mw.ReportMatrix1},
      {"Form1.Normalized4d51", &mw.Normalized4d51},
      {"Form1.amongconn1.checked", &mw.amongconn1},
  };
  // This array and citationKeys are used with the same index, so their entries must stay in the
  // same order.
  bool* const citation[] = {&mw.WithoutNormalization1, &mw.NormalizeFlow1, &mw.NormalizeMax1,
                            &mw.LogarithmicWeights1};
  const char* const citationKeys[] = {"Form1.WithoutNormalization1", "Form1.NormalizeFlow1",
                                      "Form1.NormalizeMax1", "Form1.LogarithmicWeights1"};

  for (const SettingsLine& l : file.lines) {
    if (l.blockLine || l.key.empty()) continue;
    const std::string& k = l.key;
    // Only the six geometry names are taken here. A key such as "Form1.FontSize" returns false and
    // goes on down the chain.
    if (ApplyPlaceKey(l, "Form1", mw.place, problems)) continue;
    if (k == "Form1.FontSize") {
      if (auto v = ParseIntIn(l.Value(), 1, 200)) o.FontSize = *v;
      else problems.Add(l);
    } else if (k == "Form1.Secondnet") {
      HideSelector(t.selectors.Druginet);
    } else if (k == "Form1.Secondpart") {
      HideSelector(t.selectors.Drugipart);
    } else if (k == "Form1.Thirdpart") {
      HideSelector(t.selectors.TretjiPart);
    } else if (k == "Form1.Secondvect") {
      HideSelector(t.selectors.Drugivekt);
    } else if (k == "Form1.Secondperm") {
      HideSelector(t.selectors.Drugiperm);
    } else if (k == "Net_Dir" || k == "Export_Dir" || k == "Macro_Dir" || k == "Model_Dir") {
      // An empty directory would make every file dialog and the R exchange
      // work in the file system's root: keep the one there is.
      std::string dir = l.Rest();
      // Trimming serves the test alone; the folder is stored exactly as written, including blanks
      // at its ends.
      if (TrimBlanks(dir).empty()) {
        problems.Add(l);
        continue;
      }
      std::string* target = k == "Net_Dir"      ? t.Net_Dir
                            : k == "Export_Dir" ? t.Export_Dir
                            : k == "Macro_Dir"  ? t.Macro_Dir
                                                : t.Model_Dir;
      *target = std::move(dir);
    } else if (k == "NetReadFilter" || k == "NetWriteFilter" || k == "EpsFilter") {
      if (auto v = ParseIntIn(l.Value(), 1, 1000))
        (k == "NetReadFilter" ? o.NetReadFilter : k == "NetWriteFilter" ? o.NetWriteFilter
                                                                        : o.EpsFilter) = *v;
      else problems.Add(l);
    } else if (k == "Form1.Free1") {
      // Free1, Simple1 and ShortReport1 are on by default, so their keys stand for off.
      mw.Free1 = false;
    } else if (k == "Form1.Simple1") {
      mw.Simple1 = false;
    } else if (k == "Form1.ShortReport1") {
      mw.ShortReport1 = false;
    } else if (k.compare(0, 4, "TSP.") == 0) {
      // "TSP.&Diagonal" and "TSP.Diagonal" both come down to "Diagonal". A key of just "TSP."
      // leaves an empty word, which matches no caption.
      std::string_view word(k);
      word.remove_prefix(4);
      if (!word.empty() && word.front() == '&') word.remove_prefix(1);
      for (int i = 0; i < 4; ++i) {
        if (word != kTsp[i].key) continue;
        // The caption is the fixed text followed by the value (at most 10
        // characters), with or without the accelerator mark.
        const std::string_view fixed = kTsp[i].fixed;
        const std::string& text = *l.text;
        // The separator is searched for in the line, since an accelerator mark would shift a fixed
        // position. In "TSP.Diagonal Value: 10000" the value starts two characters after the
        // colon's index. Without a separator the value is empty and the line is reported.
        const std::size_t at = text.find(fixed.substr(fixed.size() - 2));  // ": "
        std::string value = at == std::string::npos ? std::string() : text.substr(at + 2);
        value = std::string(Utf8Left(value, 10));
        // The caption is rebuilt from the fixed text, so a mark or different wording in the file
        // does not get into it. The value is cut before the check, so an overlong number is
        // shortened and not refused.
        if (ParseReal(value)) mw.TspCaptions[i] = std::string(fixed) + std::string(TrimBlanks(value));
        else problems.Add(l);
      }
    } else if (k == "Form1.WebBrowser1.Hint") {
      // An empty path is accepted here and for the two programs below, unlike an empty folder
      // above.
      mw.WebBrowser = l.Rest();
    } else if (k == "Form1.LocateRGui1.Hint") {
      mw.LocateRGui = l.Rest();
    } else if (k == "Form1.LocateSPSS1.Hint") {
      mw.LocateSPSS = l.Rest();
    } else if (k == "Form1.RepeatLastCommand") {
      if (auto v = ParseIntIn(l.Value(), 0, std::numeric_limits<std::int32_t>::max()))
        mw.RepeatLastCommand = *v;
      else problems.Add(l);
    } else if (k == "Form1.UpdatingClusterwithOriginalVertexNumbers1") {
      if (auto v = ParseInt(l.Value())) mw.UpdatingClusterwithOriginalVertexNumbers1 = *v;
      else problems.Add(l);
    } else if (k == "BlockOutDensity1M" || k == "BlockDiaDensity1M" || k == "BlockOutDensity2M") {
      // Kept at single precision, as the blockmodeling windows hold them.
      if (auto v = ParseReal(l.Value())) {
        // Going through float rounds the value: 0.1 in the file becomes about 0.1000000015 in the
        // option.
        const double d = static_cast<double>(static_cast<float>(*v));
        (k == "BlockOutDensity1M" ? o.BlockOutDensity1M
         : k == "BlockDiaDensity1M" ? o.BlockDiaDensity1M
                                    : o.BlockOutDensity2M) = d;
      } else {
        problems.Add(l);
      }
    } else if (k == "BlockMinDomFunReg1M" || k == "BlockMinDomFunReg2M") {
      if (auto v = ParseInt(l.Value()))
        (k == "BlockMinDomFunReg1M" ? o.BlockMinDomFunReg1M : o.BlockMinDomFunReg2M) = *v;
      else problems.Add(l);
    } else if (k == "BlockRepetitions1M" || k == "BlockRepetitions2M") {
      // A count below 100 is raised, not refused: 5 gives 100 and no problem is recorded. Text
      // that is no whole number is still reported.
      if (auto v = ParseInt(l.Value()))
        (k == "BlockRepetitions1M" ? o.BlockRepetitions1M : o.BlockRepetitions2M) =
            *v < 100 ? 100 : *v;
      else problems.Add(l);
    } else if (k == "Form1.Windows7") {
      o.OldStyleDialogs = true;
    } else if (k == "Form1.FontName" || k == "Form1.FontMonospacedName") {
      // The rest of the line is used because font names can contain blanks, as "MS Sans Serif"
      // does.
      std::string name(TrimBlanks(l.Rest()));
      if (name.empty()) {
        problems.Add(l);
        continue;
      }
      (k == "Form1.FontName" ? o.FontName : o.FontMonospacedName) = std::move(name);
    } else if (k == "Form1.PanelColors" || k == "Form1.PanelColorsWin64" ||
               k == "Form1.DropDownColors" || k == "Form1.DropDownColorsWin64") {
      // The number is checked for its range, but the text itself is what gets stored, since these
      // colours are kept as strings.
      const std::string v = l.Value();
      if (!ParseIntIn(v, 0, 0xFFFFFF)) {
        problems.Add(l);
        continue;
      }
      (k == "Form1.PanelColors"        ? mw.PanelColors
       : k == "Form1.PanelColorsWin64" ? mw.PanelColorsWin64
       : k == "Form1.DropDownColors"   ? mw.DropDownColors
                                       : mw.DropDownColorsWin64) = v;
    } else if (k == "Form1.FontColors") {
      if (auto v = ParseIntIn(l.Value(), 0, 0xFFFFFF)) mw.FontColors = static_cast<std::uint32_t>(*v);
      else problems.Add(l);
    } else if (k == "Form1.EP") {
      // The block's two following lines are the program field.
      const std::size_t i = static_cast<std::size_t>(l.number - 1);
      // A block cut short, or one whose program field holds binary damage,
      // is no user program (and is not written back to warn again).
      if (i + 2 >= file.texts.size() || HasControlCharacters(file.texts[i + 1]) ||
          HasControlCharacters(file.texts[i + 2])) {
        problems.Add(l);
        continue;
      }
      // Blocks beyond the last slot are dropped without a report. The damage test comes first, so
      // a broken block is reported even when the list is full.
      if (static_cast<int>(mw.UserPrograms.size()) >= kUserProgramSlots) continue;
      const std::string& text = *l.text;
      // Only spaces are skipped. If nothing follows them, p ends at the text's length and the
      // program gets an empty name.
      std::size_t p = l.afterKey;
      while (p < text.size() && text[p] == ' ') ++p;
      UserProgram prog;
      prog.name = std::string(Utf8Left(std::string_view(text).substr(p), 200));
      // The two lines are joined with nothing between them and without trimming. The parameters
      // are found by their position after the padded path, so removing blanks here would shift
      // them.
      prog.field = file.texts[i + 1] + file.texts[i + 2];
      mw.UserPrograms.push_back(std::move(prog));
    } else if (k == "PartitionColors") {
      ReadColorOrderLine(l, o.PartitionColors, problems);
    } else if (k == "PartitionColors2") {
      ReadColorOrderLine(l, o.PartitionColors2, problems);
    } else if (k == "RelationColors") {
      ReadColorOrderLine(l, o.RelationColors, problems);
    } else {
      // The remaining keys are looked up in the flag table; a hit skips the citation keys.
      bool done = false;
      for (const Flag& f : flags) {
        if (k == f.key) {
          *f.target = true;
          done = true;
          break;
        }
      }
      if (done) continue;
      for (int i = 0; i < 4; ++i) {
        if (k == citationKeys[i]) {
          // Writes all four members, so that exactly one is true afterwards. "Form1.NormalizeMax1"
          // has index 2 and also switches off NormalizeFlow1, which is on by default.
          for (int j = 0; j < 4; ++j) *citation[j] = i == j;
          break;
        }
      }
    }
  }
}

}  // namespace vexal::settings_lines
