// The settings file "vexal.ini".
#include "core/settings.h"
#include "core/settings_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string_view>

#include "core/reportfile.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

using namespace settings_lines;

namespace {

namespace fs = std::filesystem;

// A settings file of this size is not one the program wrote; reading it
// would only waste memory (a few kilobytes is normal).
constexpr std::uintmax_t kMaxSettingsFileSize = 16u << 20;
// Lines of a damaged file shown in the warning.
constexpr int kShownProblems = 5;

bool HasControlCharacters(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 && c != '\t') return true;
  return false;
}

// Reads the file into lines. nullopt when it does not exist (silently) or
// cannot be used (with a warning).
std::optional<SettingsLines> LoadLines(State& st, const std::string& fileName) {
  std::error_code ec;
  if (fileName.empty() || !fs::is_regular_file(fileName, ec)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(fileName, ec);
  if (ec || size > kMaxSettingsFileSize) {
    st.platform.ShowWarning("The settings file " + fileName +
                            " is not a settings file of Vexal and was not read.");
    return std::nullopt;
  }
  TextReader in;
  if (!in.OpenSystemText(fileName)) {
    st.platform.ShowWarning("Cannot open settings file " + fileName);
    return std::nullopt;
  }
  SettingsLines result;
  std::string line;
  while (in.ReadLine(line)) result.texts.push_back(line);
  if (in.Failed()) st.platform.ShowWarning("Cannot read settings file " + fileName + " to its end.");
  result.lines.reserve(result.texts.size());
  int pendingBlockLines = 0;
  for (std::size_t i = 0; i < result.texts.size(); ++i) {
    SettingsLine l{&result.texts[i], static_cast<int>(i + 1), std::string(), 0, false};
    if (pendingBlockLines > 0) {
      l.blockLine = true;
      --pendingBlockLines;
    } else {
      std::size_t p = 0;
      l.key = NextToken(*l.text, p);
      l.afterKey = p;
      // A line with control characters is binary damage, not a setting: no
      // reader takes it (it is named in the warning), so it is not written
      // back to warn again at every start.
      if (HasControlCharacters(*l.text)) l.key.clear();
      if (l.key == "Form1.EP") pendingBlockLines = 2;
    }
    result.lines.push_back(std::move(l));
  }
  return result;
}

// ---- Defaults of the window definitions ----

struct PlaceDefaults {
  int Left, Top, Height, Width, ClientHeight, ClientWidth;
};
constexpr PlaceDefaults kForm1{260, 120, 753, 981, 694, 965};
constexpr PlaceDefaults kForm4{180, 160, 560, 760, 520, 744};
constexpr PlaceDefaults kForm8{487, 5, 354, 645, 295, 629};
constexpr PlaceDefaults kForm9{263, 137, 823, 1036, 784, 1020};
constexpr PlaceDefaults kForm10{220, 110, 600, 720, 561, 704};
constexpr int kForm1mWidth = 1000, kForm1mHeight = 700, kForm2mWidth = 1000, kForm2mHeight = 700;

}  // namespace

std::optional<int> UsablePlaceValue(std::string_view name, std::string_view value) {
  if (name == "Left" || name == "Top") return ParseIntIn(value, -kMaxWindowOffset, kMaxWindowOffset);
  return ParseIntIn(value, 1, kMaxWindowExtent);
}

namespace {

// ---- The readers, on the lines of a file ----

// The main window's values that live in State.
struct MainTarget {
  Options& options;
  std::string *Net_Dir, *Export_Dir, *Macro_Dir, *Model_Dir;
  Selectors& selectors;
  MainWindowSettings& mw;
};

struct TspCaption {
  const char* key;  // after "TSP."
  const char* fixed;
};
constexpr TspCaption kTsp[4] = {{"Diagonal", "Diagonal Value: "},
                                {"Number", "Number of Additional Vertices: "},
                                {"Value", "Value of Additional Lines: "},
                                {"Change", "Change Line Value 0 to: "}};

void HideSelector(Selector& s) {
  s.visible = false;
  ++s.revision;
}

// A colour order line: up to 40 numbers 0..39. Fewer than 40 give the
// identity; a number out of range or a word that is not a number leaves the
// table as it is.
void ReadColorOrderLine(const SettingsLine& l, std::array<std::uint8_t, 40>& table,
                        Problems& problems) {
  std::array<std::uint8_t, 40> read{};
  int count = 0;
  std::size_t p = l.afterKey;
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
  if (count < 40)
    for (int i = 0; i < 40; ++i) table[i] = static_cast<std::uint8_t>(i);
  else
    table = read;
}

void ReadMainLines(const SettingsLines& file, MainTarget t, Problems& problems) {
  Options& o = t.options;
  MainWindowSettings& mw = t.mw;
  // Reset before the first line.
  for (Selector* s : {&t.selectors.Druginet, &t.selectors.Drugipart, &t.selectors.TretjiPart,
                      &t.selectors.Drugivekt, &t.selectors.Drugiperm}) {
    if (!s->visible) {
      s->visible = true;
      ++s->revision;
    }
  }
  o.OldStyleDialogs = false;
  o.FontName = "MS Sans Serif";
  o.FontMonospacedName = "Courier New";
  mw.UserPrograms.clear();

  struct Flag {
    const char* key;
    bool* target;
  };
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
  bool* const citation[] = {&mw.WithoutNormalization1, &mw.NormalizeFlow1, &mw.NormalizeMax1,
                            &mw.LogarithmicWeights1};
  const char* const citationKeys[] = {"Form1.WithoutNormalization1", "Form1.NormalizeFlow1",
                                      "Form1.NormalizeMax1", "Form1.LogarithmicWeights1"};

  for (const SettingsLine& l : file.lines) {
    if (l.blockLine || l.key.empty()) continue;
    const std::string& k = l.key;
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
      mw.Free1 = false;
    } else if (k == "Form1.Simple1") {
      mw.Simple1 = false;
    } else if (k == "Form1.ShortReport1") {
      mw.ShortReport1 = false;
    } else if (k.compare(0, 4, "TSP.") == 0) {
      std::string_view word(k);
      word.remove_prefix(4);
      if (!word.empty() && word.front() == '&') word.remove_prefix(1);
      for (int i = 0; i < 4; ++i) {
        if (word != kTsp[i].key) continue;
        // The caption is the fixed text followed by the value (at most 10
        // characters), with or without the accelerator mark.
        const std::string_view fixed = kTsp[i].fixed;
        const std::string& text = *l.text;
        const std::size_t at = text.find(fixed.substr(fixed.size() - 2));  // ": "
        std::string value = at == std::string::npos ? std::string() : text.substr(at + 2);
        value = std::string(Utf8Left(value, 10));
        if (ParseReal(value)) mw.TspCaptions[i] = std::string(fixed) + std::string(TrimBlanks(value));
        else problems.Add(l);
      }
    } else if (k == "Form1.WebBrowser1.Hint") {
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
      if (auto v = ParseInt(l.Value()))
        (k == "BlockRepetitions1M" ? o.BlockRepetitions1M : o.BlockRepetitions2M) =
            *v < 100 ? 100 : *v;
      else problems.Add(l);
    } else if (k == "Form1.Windows7") {
      o.OldStyleDialogs = true;
    } else if (k == "Form1.FontName" || k == "Form1.FontMonospacedName") {
      std::string name(TrimBlanks(l.Rest()));
      if (name.empty()) {
        problems.Add(l);
        continue;
      }
      (k == "Form1.FontName" ? o.FontName : o.FontMonospacedName) = std::move(name);
    } else if (k == "Form1.PanelColors" || k == "Form1.PanelColorsWin64" ||
               k == "Form1.DropDownColors" || k == "Form1.DropDownColorsWin64") {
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
      if (static_cast<int>(mw.UserPrograms.size()) >= kUserProgramSlots) continue;
      const std::string& text = *l.text;
      std::size_t p = l.afterKey;
      while (p < text.size() && text[p] == ' ') ++p;
      UserProgram prog;
      prog.name = std::string(Utf8Left(std::string_view(text).substr(p), 200));
      prog.field = file.texts[i + 1] + file.texts[i + 2];
      mw.UserPrograms.push_back(std::move(prog));
    } else if (k == "PartitionColors") {
      ReadColorOrderLine(l, o.PartitionColors, problems);
    } else if (k == "PartitionColors2") {
      ReadColorOrderLine(l, o.PartitionColors2, problems);
    } else if (k == "RelationColors") {
      ReadColorOrderLine(l, o.RelationColors, problems);
    } else {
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
          for (int j = 0; j < 4; ++j) *citation[j] = i == j;
          break;
        }
      }
    }
  }
}

void ReadOptionsLines(const SettingsLines& file, Options& o, WindowPlace& place,
                      Problems& problems) {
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
      const std::string v = l.Value();
      if (v == "Default") o.LabelWidth = 10;
      else if (auto n = ParseIntIn(v, 1, 1000)) o.LabelWidth = *n;
      else problems.Add(l);
      continue;
    }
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

// The blockmodeling windows read only their sizes (and the 2-mode window its
// check box).
void ReadBlockmodelLines(const SettingsLines& file, bool twoMode, BlockmodelWindowSettings& b,
                         Problems& problems) {
  const std::string prefix = twoMode ? "Form2m." : "Form1m.";
  for (const SettingsLine& l : file.lines) {
    if (l.blockLine || l.key.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view name = std::string_view(l.key).substr(prefix.size());
    if (name == "Width" || name == "Height") {
      std::optional<int>& target = twoMode ? (name == "Width" ? b.Form2mWidth : b.Form2mHeight)
                                           : (name == "Width" ? b.Form1mWidth : b.Form1mHeight);
      if (auto v = ParseIntIn(l.Value(), 0, 100000)) target = *v;
      else problems.Add(l);
    } else if (twoMode && name == "IgnoreDiagonal") {
      b.IgnoreDiagonal = true;
    }
  }
}

// The report window's keys, for the check of the whole file only (the report
// window has its own reader).
void CheckReportLines(const SettingsLines& file, Problems& problems) {
  WindowPlace scratch;
  for (const SettingsLine& l : file.lines)
    if (!l.blockLine) ApplyPlaceKey(l, "Form4", scratch, problems);
}

// Lines that no reader can use because they hold control characters (a
// binary or damaged file), together with the known keys of wrong values.
std::vector<int> DamagedLines(const SettingsLines& file, const State& st) {
  Problems problems;
  for (const SettingsLine& l : file.lines)
    if (HasControlCharacters(*l.text)) problems.Add(l);
  // Run every reader on scratch copies: they report the known keys whose
  // values they could not take.
  Options o = st.options;
  std::string dirs[4];
  Selectors selectors;
  WindowSettings ws;
  ReadMainLines(file, {o, &dirs[0], &dirs[1], &dirs[2], &dirs[3], selectors, ws.main}, problems);
  ReadOptionsLines(file, o, ws.options, problems);
  ReadDrawLines(file, o, ws.draw, problems);
  ReadExportLines(file, ws.exportDefaults, problems);
  ReadBlockmodelLines(file, false, ws.blockmodel, problems);
  ReadBlockmodelLines(file, true, ws.blockmodel, problems);
  CheckReportLines(file, problems);
  std::vector<int> lines = std::move(problems.lineNumbers);
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

std::string Printable(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (out.size() >= 60) {
      out += "...";
      break;
    }
    out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
  }
  return out;
}

void WarnAboutDamagedLines(State& st, const std::string& fileName, const SettingsLines& file) {
  const std::vector<int> lines = DamagedLines(file, st);
  if (lines.empty()) return;
  std::string text = "The settings file " + fileName + " has " + std::to_string(lines.size()) +
                     (lines.size() == 1 ? " line" : " lines") +
                     " that could not be used; the settings they hold keep their values:";
  for (std::size_t i = 0; i < lines.size() && i < static_cast<std::size_t>(kShownProblems); ++i)
    text += "\nline " + std::to_string(lines[i]) + ": " +
            Printable(file.texts[static_cast<std::size_t>(lines[i] - 1)]);
  if (lines.size() > static_cast<std::size_t>(kShownProblems)) text += "\n...";
  st.platform.ShowWarning(text);
}

// ---- Writing ----

class LineSink {
 public:
  std::vector<std::string> lines;
  void Value(std::string_view key, std::string_view value) {
    std::string s(key);
    s += ' ';
    s += value;
    lines.push_back(std::move(s));
  }
  void Int(std::string_view key, std::int64_t v) { Value(key, std::to_string(v)); }
  void Real(std::string_view key, double v, int decimals) {
    Value(key, RealToStr(0, decimals, v));
  }
  void Flag(std::string_view key, bool on) {
    if (on) lines.emplace_back(key);
  }
  void Line(std::string_view text) { lines.emplace_back(text); }
  void Place(std::string_view prefix, const WindowPlace& p, const PlaceDefaults& d) {
    const std::string pre(prefix);
    Int(pre + ".Left", p.Left.value_or(d.Left));
    Int(pre + ".Top", p.Top.value_or(d.Top));
    Int(pre + ".Height", p.Height.value_or(d.Height));
    Int(pre + ".Width", p.Width.value_or(d.Width));
    Int(pre + ".ClientHeight", p.ClientHeight.value_or(d.ClientHeight));
    Int(pre + ".ClientWidth", p.ClientWidth.value_or(d.ClientWidth));
  }
  void ColorOrder(std::string_view key, const std::array<std::uint8_t, 40>& table) {
    std::string s(key);
    s += ' ';
    for (std::uint8_t v : table) {
      s += std::to_string(v);
      s += ' ';
    }
    lines.push_back(std::move(s));
  }
};

std::vector<std::string> SettingsLinesOf(const State& st, const WindowSettings& ws) {
  const Options& o = st.options;
  const MainWindowSettings& m = ws.main;
  const DrawWindowSettings& d = ws.draw;
  const ExportDialogSettings& x = ws.exportDefaults;
  const BlockmodelWindowSettings& b = ws.blockmodel;
  LineSink w;

  // Directories, filters and the main window.
  w.Value("Net_Dir", st.Net_Dir);
  w.Value("Export_Dir", st.Export_Dir);
  w.Value("Macro_Dir", st.Macro_Dir);
  w.Value("Model_Dir", st.Model_Dir);
  w.Int("NetReadFilter", o.NetReadFilter);
  w.Int("NetWriteFilter", o.NetWriteFilter);
  w.Int("EpsFilter", o.EpsFilter);
  w.Place("Form1", m.place, kForm1);
  w.Int("Form1m.Width", b.Form1mWidth.value_or(kForm1mWidth));
  w.Int("Form2m.Width", b.Form2mWidth.value_or(kForm2mWidth));
  w.Int("Form1m.Height", b.Form1mHeight.value_or(kForm1mHeight));
  w.Int("Form2m.Height", b.Form2mHeight.value_or(kForm2mHeight));
  w.Flag("Form2m.IgnoreDiagonal", b.IgnoreDiagonal);
  w.Int("Form1.RepeatLastCommand", m.RepeatLastCommand);
  w.Int("Form1.FontSize", o.FontSize);
  w.Flag("Form1.Secondnet", !st.selectors.Druginet.visible);
  w.Flag("Form1.Secondpart", !st.selectors.Drugipart.visible);
  w.Flag("Form1.Thirdpart", !st.selectors.TretjiPart.visible);
  w.Flag("Form1.Secondvect", !st.selectors.Drugivekt.visible);
  w.Flag("Form1.Secondperm", !st.selectors.Drugiperm.visible);
  w.Flag("Form1.OnlyBlackBorders1", m.OnlyBlackBorders1);
  w.Flag("Form1.DifferentShapeforNegativeValues1", m.DifferentShapeforNegativeValues1);
  w.Flag("Form1.WidthofBoundaryLine1", m.WidthofBoundaryLine1);
  w.Flag("Form1.LargeSquaresDiamonds1", m.LargeSquaresDiamonds1);
  w.Flag("Form1.UsePartitionColorsforVertexLabels1", m.UsePartitionColorsforVertexLabels1);
  w.Flag("Form1.DiamondsinGrayScale1", m.DiamondsinGrayScale1);
  w.Flag("Form1.LongLabelsonTopRight1", m.LongLabelsonTopRight1);
  w.Flag("Form1.amongconn1.checked", m.amongconn1);
  w.Flag("Form1.IncludeLoops1", m.IncludeLoops1);
  w.Flag("Form1.MultipleLines2", m.MultipleLines2);
  w.Flag("Form1.UseMaxinsteadofSum1", m.UseMaxinsteadofSum1);
  w.Flag("Form1.UpperTriangleonly1", m.UpperTriangleonly1);
  w.Flag("Form1.Includevertexinitsneighourhood1", m.Includevertexinitsneighourhood1);
  w.Flag("Form1.ReportMatrix1", m.ReportMatrix1);
  w.Flag("Form1.Normalized4d51", m.Normalized4d51);
  w.Flag("Form1.Free1", !m.Free1);
  w.Flag("Form1.WithoutNormalization1", m.WithoutNormalization1);
  w.Flag("Form1.NormalizeFlow1", m.NormalizeFlow1);
  w.Flag("Form1.NormalizeMax1", m.NormalizeMax1);
  w.Flag("Form1.LogarithmicWeights1", m.LogarithmicWeights1);
  w.Flag("Form1.Simple1", !m.Simple1);
  w.Flag("Form1.ShortReport1", !m.ShortReport1);
  w.Flag("Form1.Windows7", o.OldStyleDialogs);
  w.Int("Form1.UpdatingClusterwithOriginalVertexNumbers1", m.UpdatingClusterwithOriginalVertexNumbers1);
  w.Value("Form1.FontName", o.FontName);
  w.Value("Form1.FontMonospacedName", o.FontMonospacedName);
  w.Value("Form1.PanelColors", m.PanelColors);
  w.Value("Form1.PanelColorsWin64", m.PanelColorsWin64);
  w.Value("Form1.DropDownColors", m.DropDownColors);
  w.Value("Form1.DropDownColorsWin64", m.DropDownColorsWin64);
  w.Int("Form1.FontColors", m.FontColors);
  w.Value("Form1.WebBrowser1.Hint", m.WebBrowser);
  w.Value("Form1.LocateRGui1.Hint", m.LocateRGui);
  w.Value("Form1.LocateSPSS1.Hint", m.LocateSPSS);
  int slots = 0;
  for (const UserProgram& p : m.UserPrograms) {
    if (++slots > kUserProgramSlots) break;
    w.Value("Form1.EP", p.name);
    // Characters 1 to 100 (the padded path), then 101 to 200 (parameters).
    const std::string field(Utf8Left(p.field, 200));
    const std::string path(Utf8Left(field, 100));
    w.Line(PadRight(path, 100));
    const std::string params = field.substr(path.size());
    w.Line(params.empty() ? std::string(" ") : params);
  }
  for (int i = 0; i < 4; ++i) w.Line("TSP." + m.TspCaptions[i]);

  // The Options dialog.
  w.Value("Form9.Maskedit2.Text", RealToStr(10, 4, o.LineReadThreshold));
  w.Value("Form9.Maskedit1.Text", IntToStrWidth(o.MaxDrawVertices, 10));
  w.Value("Form9.Maskedit3.Text", IntToStrWidth(o.LargeNetworkLimit, 10));
  w.Value("Form9.Edit1.Text", RealToStr(15, 2, o.DivByZeroResult));
  w.Value("Form9.Edit2.Text", RealToStr(15, 2, o.ZeroByZeroResult));
  w.Flag("Form9.CheckBox8", o.GedcomPgraphLabels);
  w.Flag("Form9.CheckBox9", o.OreSexRelations);
  w.Flag("Form9.CheckBox19", o.OreGodparents);
  w.Flag("Form9.CheckBox3", !o.GedcomPgraph);
  w.Flag("Form9.CheckBox10", o.GedcomBipartite);
  w.Flag("Form9.CheckBox12", !o.CheckBox12);
  w.Flag("Form9.CheckBox2", o.AutoReport);
  w.Flag("Form9.CheckBox17", o.CheckBox17);
  w.Flag("Form9.CheckBox5", !o.CheckBox5);
  w.Flag("Form9.CheckBox4", o.CheckBox4);
  w.Flag("Form9.CheckBox6", o.CheckBox6);
  w.Flag("Form9.CheckBox16", o.CheckBox16);
  w.Flag("Form9.CheckBox7", o.CheckBox7);
  w.Flag("Form9.CheckBox11", !o.CheckBox11);
  w.Flag("Form9.CheckBox13", !o.CheckBox13);
  w.Flag("Form9.CheckBox14", o.CheckBox14);
  w.Flag("Form9.CheckBox15", o.CheckBox15);
  w.Flag("Form9.ProdHier", !o.CheckBox13 && !o.ProdHier);
  w.Flag("Form9.EqualVertexLabelsCheck", !o.EqualVertexLabelsCheck);
  w.Flag("Form9.EqualLineLabelsCheck", !o.EqualLineLabelsCheck);
  w.Int("Form9.RadioGroup3.ItemIndex", o.RadioGroup3);
  w.Int("Form9.method.ItemIndex", o.method);
  w.Int("Form9.strategy.ItemIndex", o.Strategy);
  w.Value("Form9.alpha.Text", o.alpha);
  w.Value("Form9.Edit10.Text", o.Edit10);
  w.Value("Form9.Edit11.Text", o.Edit11);
  w.Value("Form9.Edit12.Text", o.Edit12);
  w.Value("Form9.Edit13.Text", o.Edit13);
  w.Value("Form9.Edit14.Text", o.Edit14);
  w.Value("Form9.Edit3.Text", o.Edit3);
  w.Value("Form9.Edit4.Text", o.Edit4);
  w.Value("Form9.Edit5.Text", o.Edit5);
  w.Value("Form9.Edit6.Text", o.Edit6);
  w.Value("Form9.Edit7.Text", o.Edit7);
  w.Value("Form9.Edit8.Text", o.Edit8);
  w.Value("Form9.Edit9.Text", o.Edit9);
  w.Int("Form9.Edit15.Text", o.LabelWidth);
  w.Flag("Form9.RelaxedBalance", o.RelaxedBalance);
  w.Flag("Form9.RelPrespec", o.RelPrespec);
  w.Flag("Form9.CheckBox18", o.CheckBox18);
  w.Flag("Form9.SaveUnicode", o.SaveUnicode);
  w.Flag("Form9.IgnoreMissing", o.IgnoreMissing);
  w.Int("Form9.RadioGroup2.ItemIndex", o.RadioGroup2);

  // The drawing window, with the export defaults' left edge among its keys.
  w.Flag("Form8.withLabels1", d.LineMarks == 1);
  w.Flag("Form8.withValues1", d.LineMarks == 2);
  w.Flag("Form8.DefinedonInputFile1", d.DefinedonInputFile1);
  w.Flag("Form8.AsDefinedonInputFile1", d.AsDefinedonInputFile1);
  w.Flag("Form8.SVGwithControls", d.SVG1Tag != 1);
  w.Int("Form8.Edges1.Tag", d.Edges1Tag);
  w.Int("Form8.Lines1.Tag", d.Lines1Tag);
  w.Place("Form8", d.place, kForm8);
  w.Real("Form8.SizeofVertices", d.VertexSize, 10);
  w.Real("Form8.SizeofVertexBorder", d.VertexBorderWidth, 10);
  w.Int("Form8.LabelStart", d.LabelStart);
  w.Int("Form8.LabelStop", d.LabelStop);
  w.Real("Form8.SizeofLines", d.LineWidth, 10);
  w.Real("Form8.SizeofArrows", d.ArrowSize, 10);
  w.Real("Form8.SizeofFont", d.LabelFontSize, 10);
  w.Int("Form8.MarkVerticesUsing", d.MarkMode);
  w.Int("Form8.BackGroundColor", d.BackgroundColor);
  w.Int("Form8.VertexColor", d.VertexColor);
  w.Int("Form8.VertexBorder", d.VertexBorderColor);
  w.Int("Form8.ArcColor", d.ArcColor);
  w.Int("Form8.EdgeColor", d.EdgeColor);
  w.Int("Form8.FontColor", d.LabelFontColor);
  w.Int("Form8.FontLinesColor", d.LineLabelFontColor);
  w.Int("Form10.Left", x.place.Left.value_or(kForm10.Left));
  w.Flag("Form8.Stopafterfirstinterrupt1", d.Stopafterfirstinterrupt1);
  w.Flag("Form8.Random1", d.StartingPositionMode == 'r');
  w.Flag("Form8.Circular1", d.StartingPositionMode == 'c');
  w.Flag("Form8.Given1", d.StartingPositionMode == 'g');
  w.Flag("Form8.Givenz1", d.Givenz1);
  w.Flag("Form8.Forget2", d.LineValueMode == 'n');
  w.Flag("Form8.Similarities2", d.LineValueMode == 's');
  w.Flag("Form8.Dissimilarities1", d.LineValueMode == 'd');
  w.Flag("Form8.realsizes1", d.Realsizes1);
  w.Line(d.Maxnumber1Caption);
  w.Line(d.Wait1Caption);
  w.Real("FruchtFaktor", o.FruchtFaktor, 2);
  w.Flag("Arrowsinthemiddle1", d.Arrowsinthemiddle1);
  w.Flag("Redrawduringmoving1", d.Redrawduringmoving1);
  w.Flag("Redrawaftermoving1", !d.aftermoving1);
  w.Flag("Redrawonpaint1", !d.onpaint1);
  w.Flag("RealProportions1", d.RealProportions1);
  w.Flag("ofVertices1", d.ofVertices1);
  w.Flag("Drawvertex1", d.Drawvertex1);
  w.Flag("Drawattachedlines1", d.Dreaattachedlines1);
  static constexpr const char* kOptimize[] = {"Form8.KamadaKawai1", "Form8.FruchtRein2D1",
                                              "Form8.FruchtRein3D1", "Form8.No2"};
  if (d.OptimizeLayouts >= 0 && d.OptimizeLayouts < 4) w.Line(kOptimize[d.OptimizeLayouts]);
  w.Flag("UseGrayScale1", d.UseGrayScale1);
  w.Flag("UseColors1", d.UseColors1);
  w.Flag("DifferentWidths1", d.DifferentWidths1);
  w.Flag("Greyscale1", d.Greyscale1);
  w.Line(d.Stopevery30sek1Caption);
  w.Flag("Form8.Network1", d.Network1);
  w.Flag("Form8.Partition1", d.Partition1);
  w.Flag("Form8.Both1", d.Both1);
  w.Flag("Form8.DifferentWidths2", d.DifferentWidths2);
  w.Flag("Form8.SecondPartitionforFont1", d.SecondPartitionforFont1);
  w.Flag("Form8.UseThirdPartitionforFontSize1", d.UseThirdPartitionforFontSize1);
  w.Flag("Form8.SelectedGroup1", d.SelectedGroup1);

  // The export defaults.
  w.Int("Form10.Top", x.place.Top.value_or(kForm10.Top));
  w.Int("Form10.Height", x.place.Height.value_or(kForm10.Height));
  w.Int("Form10.Width", x.place.Width.value_or(kForm10.Width));
  w.Int("Form10.ClientHeight", x.place.ClientHeight.value_or(kForm10.ClientHeight));
  w.Int("Form10.ClientWidth", x.place.ClientWidth.value_or(kForm10.ClientWidth));
  w.Value("SizeofVertices", x.Edit11);
  w.Value("SizeofLines", x.Edit12);
  w.Value("Form10.Edit6", x.Edit6);
  w.Value("Form10.ic", x.ic);
  w.Value("Form10.bc", x.bc);
  w.Value("Form10.la", x.la);
  w.Value("Form10.lr", x.lr);
  w.Value("Form10.lphi", x.lphi);
  w.Value("Form10.lc", x.lc);
  w.Value("Form10.fos", x.fos);
  w.Value("Form10.bw", x.bw);
  w.Value("Form10.linc", x.linc);
  w.Value("Form10.arcc", x.arcc);
  w.Value("Form10.linw", x.linw);
  w.Value("Form10.arcw", x.arcw);
  w.Value("Form10.ars", x.ars);
  w.Value("Form10.ap", x.ap);
  w.Value("Form10.lp", x.lp);
  w.Value("Form10.xy", x.xy);
  w.Int("Form10.Pattern.ItemIndex", x.Pattern);
  w.Int("Form10.shape.ItemIndex", x.Shape);
  w.Value("Form10.llc", x.llc);
  w.Value("Form10.llr", x.llr);
  w.Value("Form10.llphi", x.llphi);
  w.Value("Form10.lla", x.lla);
  w.Value("Form10.lfos", x.lfos);
  w.Int("Form10.Gradients.ItemIndex", x.Gradients);
  w.Value("Form10.Edit7", x.Edit7);
  w.Value("Form10.bck_col1", x.bck_col1);
  w.Flag("Form10.effect3d", x.effect3d);
  w.Flag("Form10.OverwriteShapes", !x.OverwriteShapes);
  w.Flag("Form10.RGBColors", x.RGBColors);
  w.Flag("Form10.StraightLinesOnly1", x.StraightLinesOnly1);
  w.Value("Form10.bck_col2", x.bck_col2);

  // The rest.
  w.Place("Form4", ws.report, kForm4);
  w.Flag("MarkUsingVector", d.VectorValues1);
  w.Flag("MarkUsingPartition", d.PartitionClasses1);
  w.Int("DecimalPlaces", o.DecimalPlaces);
  w.Place("Form9", ws.options, kForm9);
  w.Flag("Form9.CheckBox1.Checked", !o.ReadSaveVertexLabels);
  w.ColorOrder("PartitionColors", o.PartitionColors);
  w.ColorOrder("PartitionColors2", o.PartitionColors2);
  w.ColorOrder("RelationColors", o.RelationColors);
  w.Real("BlockOutDensity1M", o.BlockOutDensity1M, 10);
  w.Real("BlockDiaDensity1M", o.BlockDiaDensity1M, 10);
  w.Real("BlockOutDensity2M", o.BlockOutDensity2M, 10);
  w.Int("BlockMinDomFunReg1M", o.BlockMinDomFunReg1M);
  w.Int("BlockMinDomFunReg2M", o.BlockMinDomFunReg2M);
  w.Int("BlockRepetitions1M", o.BlockRepetitions1M);
  w.Int("BlockRepetitions2M", o.BlockRepetitions2M);
  return std::move(w.lines);
}

std::string QuotedLogLine(std::string_view word, const std::string& fileName) {
  return std::string(word) + " \"" + fileName + "\"";
}

std::string ExportFolderOf(const std::string& fileName) {
  return fs::path(fileName).parent_path().string();
}

}  // namespace

std::array<std::uint8_t, 40> DefaultPartitionColors() {
  std::array<std::uint8_t, 40> t{};
  for (int i = 0; i < 40; ++i) t[i] = static_cast<std::uint8_t>(i);
  return t;
}

std::array<std::uint8_t, 40> DefaultFontColors() {
  std::array<std::uint8_t, 40> t = DefaultPartitionColors();
  std::swap(t[1], t[13]);
  std::swap(t[2], t[14]);
  std::swap(t[6], t[18]);
  return t;
}

void InitColorOrderTables(State& st) {
  st.options.PartitionColors = DefaultPartitionColors();
  st.options.PartitionColors2 = DefaultFontColors();
  st.options.RelationColors = DefaultFontColors();
}

std::string SettingsFileText(const State& st, const WindowSettings& ws) {
  std::string text;
  for (const std::string& line : SettingsLinesOf(st, ws)) {
    text += line;
    text += kLineEnd;
  }
  return text;
}

bool WriteSettingsFile(State& st, const std::string& fileName, const WindowSettings& ws) {
  TextWriter out;
  if (!out.CreateSystemText(fileName)) {
    st.platform.ShowWarning(out.FailureMessage());
    return false;
  }
  for (const std::string& line : SettingsLinesOf(st, ws)) out.WriteOutputLine(line);
  if (!out.Close()) {
    st.platform.ShowWarning(out.FailureMessage());
    return false;
  }
  return true;
}

bool ReadMainWindowSettings(State& st, const std::string& fileName, MainWindowSettings& mw) {
  auto file = LoadLines(st, fileName);
  if (!file) return false;
  Problems problems;
  ReadMainLines(*file,
                {st.options, &st.Net_Dir, &st.Export_Dir, &st.Macro_Dir, &st.Model_Dir,
                 st.selectors, mw},
                problems);
  WarnAboutDamagedLines(st, fileName, *file);
  return true;
}

bool ReadOptionsDialogSettings(State& st, const std::string& fileName, WindowPlace& place) {
  auto file = LoadLines(st, fileName);
  if (!file) return false;
  Problems problems;
  ReadOptionsLines(*file, st.options, place, problems);
  return true;
}

bool ReadDrawWindowSettings(State& st, const std::string& fileName, DrawWindowSettings& dw) {
  auto file = LoadLines(st, fileName);
  if (!file) return false;
  Problems problems;
  ReadDrawLines(*file, st.options, dw, problems);
  return true;
}

bool ReadExportDialogSettings(State& st, const std::string& fileName, ExportDialogSettings& xw) {
  auto file = LoadLines(st, fileName);
  if (!file) return false;
  Problems problems;
  ReadExportLines(*file, xw, problems);
  return true;
}

bool ReadOneModeBlockmodelSettings(State& st, const std::string& fileName,
                                   BlockmodelWindowSettings& bw) {
  auto file = LoadLines(st, fileName);
  if (!file) return false;
  Problems problems;
  ReadBlockmodelLines(*file, false, bw, problems);
  return true;
}

bool ReadTwoModeBlockmodelSettings(State& st, const std::string& fileName,
                                   BlockmodelWindowSettings& bw) {
  auto file = LoadLines(st, fileName);
  if (!file) return false;
  Problems problems;
  ReadBlockmodelLines(*file, true, bw, problems);
  return true;
}

static void MergeReportPlace(const ReportWindowSettings& r, WindowPlace& place) {
  if (r.Left) place.Left = r.Left;
  if (r.Top) place.Top = r.Top;
  if (r.Height) place.Height = r.Height;
  if (r.Width) place.Width = r.Width;
  if (r.ClientHeight) place.ClientHeight = r.ClientHeight;
  if (r.ClientWidth) place.ClientWidth = r.ClientWidth;
}

void ReadAllSettingsAtStart(State& st, WindowSettings& ws) {
  const std::string file = st.InWorkingDirectory(kSettingsFileName);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return;
  // In the order in which the windows are created.
  ReadMainWindowSettings(st, file, ws.main);
  MergeReportPlace(ReadReportWindowSettings(st, file), ws.report);
  ReadDrawWindowSettings(st, file, ws.draw);
  ReadOptionsDialogSettings(st, file, ws.options);
  ReadExportDialogSettings(st, file, ws.exportDefaults);
  ReadOneModeBlockmodelSettings(st, file, ws.blockmodel);
  ReadTwoModeBlockmodelSettings(st, file, ws.blockmodel);
}

std::string WithIniExtension(const std::string& fileName) {
  if (fileName.size() >= 4 && fileName[fileName.size() - 4] == '.') return fileName;
  return fileName + ".ini";
}

bool SaveSettingsFile(State& st, const std::string& fileName, const WindowSettings& ws) {
  if (!WriteSettingsFile(st, fileName, ws)) return false;
  LogLine(st, QuotedLogLine("SAVEINI", fileName));
  return true;
}

bool LoadSettingsFile(State& st, const std::string& fileName, WindowSettings& ws) {
  std::error_code ec;
  if (!fs::is_regular_file(fileName, ec)) return false;
  ReadMainWindowSettings(st, fileName, ws.main);
  ReadOptionsDialogSettings(st, fileName, ws.options);
  ReadDrawWindowSettings(st, fileName, ws.draw);
  ReadExportDialogSettings(st, fileName, ws.exportDefaults);
  MergeReportPlace(ReadReportWindowSettings(st, fileName), ws.report);
  LogLine(st, QuotedLogLine("LOADINI", fileName));
  return true;
}

static constexpr const char* kIniFilter = "Vexal ini files (*.ini)|*.ini";

bool SaveIniFileDialog(State& st, const WindowSettings& ws) {
  FileRequest request;
  request.title = "Save Ini File";
  request.filter = kIniFilter;
  request.initialDir = st.Export_Dir;
  request.defaultExt = "ini";
  auto answer = st.platform.SaveFile(request);
  if (!answer || answer->files.empty() || answer->files.front().empty()) return false;
  const std::string chosen = answer->files.front();
  SaveSettingsFile(st, WithIniExtension(chosen), ws);
  st.Export_Dir = ExportFolderOf(chosen);
  return true;
}

bool LoadIniFileDialog(State& st, WindowSettings& ws) {
  FileRequest request;
  request.title = "Load Ini File";
  request.filter = kIniFilter;
  request.initialDir = st.Export_Dir;
  auto answer = st.platform.OpenFile(request);
  if (!answer || answer->files.empty() || answer->files.front().empty()) return false;
  const std::string chosen = answer->files.front();
  const bool loaded = LoadSettingsFile(st, WithIniExtension(chosen), ws);
  if (loaded) st.Export_Dir = ExportFolderOf(chosen);
  return loaded;
}

}  // namespace vexal
