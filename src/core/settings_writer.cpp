// The writer of the settings file: the keys of every window, in the order in
// which the file holds them, as text or into the file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

namespace {


// Turns the program's state and window settings into the lines of the settings file.
// SettingsLinesOf fixes the keys and their order and puts each line into a LineSink, which knows
// the line forms: key and value, a bare key for a flag that is set, and raw text. SettingsFileText
// and WriteSettingsFile both take their lines from it, so the text and the file hold the same
// lines in the same order. Window positions that were never set are filled from the constants
// below, so their keys are written in any case.
struct PlaceDefaults {
  // The constants are filled by position, and height comes before width: kForm1 means left 260,
  // top 120, height 753, width 981, then the client area of 694 by 965. A change of this order
  // silently swaps the numbers.
  int Left, Top, Height, Width, ClientHeight, ClientWidth;
};
constexpr PlaceDefaults kForm1{260, 120, 753, 981, 694, 965};
constexpr PlaceDefaults kForm4{180, 160, 560, 760, 520, 744};
constexpr PlaceDefaults kForm8{487, 5, 354, 645, 295, 629};
constexpr PlaceDefaults kForm9{263, 137, 823, 1036, 784, 1020};
// Used member by member and not through Place, because the Left key of this window is written
// apart from its other keys.
constexpr PlaceDefaults kForm10{220, 110, 600, 720, 561, 704};
constexpr int kForm1mWidth = 1000, kForm1mHeight = 700, kForm2mWidth = 1000, kForm2mHeight = 700;

// Gathers the lines in call order; nothing is sorted or checked for duplicates, so the order of
// the calls is the order of the file.
class LineSink {
 public:
  std::vector<std::string> lines;
  // The blank after the key is written even when the value is empty, so an empty value gives the
  // key followed by one blank.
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
  // An option that is off leaves no trace in the file, so a reader sees only a missing key and
  // keeps what it had. Where the key stands for "off", the caller passes the negated option.
  void Flag(std::string_view key, bool on) {
    if (on) lines.emplace_back(key);
  }
  // Adds text without a key. Such a line is known only by its own wording or by its place after
  // another line.
  void Line(std::string_view text) { lines.emplace_back(text); }
  // Each number falls back on its own: a place that holds only Left = 50 gives, with kForm9,
  // "Form9.Left 50" but "Form9.Top 137".
  void Place(std::string_view prefix, const WindowPlace& p, const PlaceDefaults& d) {
    const std::string pre(prefix);
    Int(pre + ".Left", p.Left.value_or(d.Left));
    Int(pre + ".Top", p.Top.value_or(d.Top));
    Int(pre + ".Height", p.Height.value_or(d.Height));
    Int(pre + ".Width", p.Width.value_or(d.Width));
    Int(pre + ".ClientHeight", p.ClientHeight.value_or(d.ClientHeight));
    Int(pre + ".ClientWidth", p.ClientWidth.value_or(d.ClientWidth));
  }
  // Writes the key and then all 40 entries on one line, with a blank after each, the last
  // included. A table that begins 3, 7 gives the key followed by "3 7 ". std::to_string takes the
  // byte as a number, whereas appending it directly would add a character.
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

// Only reads its arguments. Some lines carry no key, so a call moved to another place can change
// what such a line belongs to.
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
  // The five selector keys are written when the selector is hidden, so a file without them means
  // that all five are shown.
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
  // Free1, like Simple1 and ShortReport1 below, is written when it is off; the neighbouring menu
  // flags are written when they are on.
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
  // Counts before comparing, so exactly the first kUserProgramSlots programs are written and
  // further ones are left out.
  int slots = 0;
  for (const UserProgram& p : m.UserPrograms) {
    if (++slots > kUserProgramSlots) break;
    // Each program takes three lines: this key with the name, then the path, then the parameters.
    // The last two have no key, so the three must stay together.
    w.Value("Form1.EP", p.name);
    // Characters 1 to 100 (the padded path), then 101 to 200 (parameters).
    const std::string field(Utf8Left(p.field, 200));
    // path is the beginning of field, so its size in bytes is the right place to cut, even when
    // characters take several bytes. A field of 130 characters gives 100 for the path and 30 for
    // the parameters; one of 60 gives the whole field as path and no parameters.
    const std::string path(Utf8Left(field, 100));
    w.Line(PadRight(path, 100));
    const std::string params = field.substr(path.size());
    // Missing parameters are written as one blank, so the third line is there and is not empty.
    w.Line(params.empty() ? std::string(" ") : params);
  }
  // The caption is joined to "TSP." without a blank, unlike a value behind a key. The loop needs
  // four captions in m.TspCaptions.
  for (int i = 0; i < 4; ++i) w.Line("TSP." + m.TspCaptions[i]);

  // The Options dialog.
  w.Value("Form9.Maskedit2.Text", RealToStr(10, 4, o.LineReadThreshold));
  // The numbers of these entry fields are written with a width, 10 here and 15 for the two results
  // below, unlike Int, which writes the bare digits.
  w.Value("Form9.Maskedit1.Text", IntToStrWidth(o.MaxDrawVertices, 10));
  w.Value("Form9.Maskedit3.Text", IntToStrWidth(o.LargeNetworkLimit, 10));
  w.Value("Form9.Edit1.Text", RealToStr(15, 2, o.DivByZeroResult));
  w.Value("Form9.Edit2.Text", RealToStr(15, 2, o.ZeroByZeroResult));
  w.Flag("Form9.CheckBox8", o.GedcomPgraphLabels);
  w.Flag("Form9.CheckBox9", o.OreSexRelations);
  w.Flag("Form9.CheckBox19", o.OreGodparents);
  // Negated because ReadOptionsLines sets GedcomPgraph to false when it meets this key. The same
  // holds for the other negated Form9 keys; a sign changed on one side only would turn the option
  // round at every save and load.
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
  // Depends on two options: the key is written only when CheckBox13 and ProdHier are both off.
  w.Flag("Form9.ProdHier", !o.CheckBox13 && !o.ProdHier);
  w.Flag("Form9.EqualVertexLabelsCheck", !o.EqualVertexLabelsCheck);
  w.Flag("Form9.EqualLineLabelsCheck", !o.EqualLineLabelsCheck);
  w.Int("Form9.RadioGroup3.ItemIndex", o.RadioGroup3);
  w.Int("Form9.method.ItemIndex", o.method);
  w.Int("Form9.strategy.ItemIndex", o.Strategy);
  // This field and the Edit fields below hold text that the reader has stored unchanged, so it
  // goes back as it is, "Default" included.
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
  // LabelWidth is a number by now, so a file that said "Default" comes back with 10.
  w.Int("Form9.Edit15.Text", o.LabelWidth);
  w.Flag("Form9.RelaxedBalance", o.RelaxedBalance);
  w.Flag("Form9.RelPrespec", o.RelPrespec);
  w.Flag("Form9.CheckBox18", o.CheckBox18);
  w.Flag("Form9.SaveUnicode", o.SaveUnicode);
  w.Flag("Form9.IgnoreMissing", o.IgnoreMissing);
  w.Int("Form9.RadioGroup2.ItemIndex", o.RadioGroup2);

  // The drawing window, with the export defaults' left edge among its keys.
  w.Flag("Form8.withLabels1", d.LineMarks == 1);
  // LineMarks allows at most one of this key and the one before: 1 writes withLabels1, 2 writes
  // withValues1, any other value writes neither.
  w.Flag("Form8.withValues1", d.LineMarks == 2);
  w.Flag("Form8.DefinedonInputFile1", d.DefinedonInputFile1);
  w.Flag("Form8.AsDefinedonInputFile1", d.AsDefinedonInputFile1);
  // Written for every tag except 1, so the key means that the controls are wanted.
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
  // Falls back to kForm10.Left like the other Form10 numbers, which follow after the keys of the
  // drawing window.
  w.Int("Form10.Left", x.place.Left.value_or(kForm10.Left));
  w.Flag("Form8.Stopafterfirstinterrupt1", d.Stopafterfirstinterrupt1);
  // One character decides among three keys, so at most one of them is written; a mode other than
  // r, c or g writes none. LineValueMode works in the same way below with n, s and d.
  w.Flag("Form8.Random1", d.StartingPositionMode == 'r');
  w.Flag("Form8.Circular1", d.StartingPositionMode == 'c');
  w.Flag("Form8.Given1", d.StartingPositionMode == 'g');
  w.Flag("Form8.Givenz1", d.Givenz1);
  w.Flag("Form8.Forget2", d.LineValueMode == 'n');
  w.Flag("Form8.Similarities2", d.LineValueMode == 's');
  w.Flag("Form8.Dissimilarities1", d.LineValueMode == 'd');
  w.Flag("Form8.realsizes1", d.Realsizes1);
  // The caption itself is the line, so the number shown in it is saved as part of the text and no
  // key stands before it.
  w.Line(d.Maxnumber1Caption);
  w.Line(d.Wait1Caption);
  w.Real("FruchtFaktor", o.FruchtFaktor, 2);
  w.Flag("Arrowsinthemiddle1", d.Arrowsinthemiddle1);
  w.Flag("Redrawduringmoving1", d.Redrawduringmoving1);
  // Written when redrawing is off, and so is the next key; the flags around them are written when
  // they are on.
  w.Flag("Redrawaftermoving1", !d.aftermoving1);
  w.Flag("Redrawonpaint1", !d.onpaint1);
  w.Flag("RealProportions1", d.RealProportions1);
  w.Flag("ofVertices1", d.ofVertices1);
  w.Flag("Drawvertex1", d.Drawvertex1);
  w.Flag("Drawattachedlines1", d.Dreaattachedlines1);
  // The position in this table is the value of OptimizeLayouts: 0 gives "Form8.KamadaKawai1" and 3
  // gives "Form8.No2". A new row must go at the end, and the bound of 4 below must grow with it.
  static constexpr const char* kOptimize[] = {"Form8.KamadaKawai1", "Form8.FruchtRein2D1",
                                              "Form8.FruchtRein3D1", "Form8.No2"};
  // A value outside the table writes no line, and the test also keeps the index within the array.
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
  // This key and the next have no window prefix. They are the export texts and differ from
  // "Form8.SizeofVertices" and "Form8.SizeofLines", which hold the drawing window's numbers.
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
  // Written when overwriting is off, unlike the other Form10 flags.
  w.Flag("Form10.OverwriteShapes", !x.OverwriteShapes);
  w.Flag("Form10.RGBColors", x.RGBColors);
  w.Flag("Form10.StraightLinesOnly1", x.StraightLinesOnly1);
  w.Value("Form10.bck_col2", x.bck_col2);

  // The rest.
  w.Place("Form4", ws.report, kForm4);
  w.Flag("MarkUsingVector", d.VectorValues1);
  w.Flag("MarkUsingPartition", d.PartitionClasses1);
  w.Int("DecimalPlaces", o.DecimalPlaces);
  // Stands far behind the other Form9 keys. ReadOptionsLines goes by the key and not by the
  // position, so it finds these lines here as well.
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
  // lines is a member of w and not a local variable, so without std::move the whole list would be
  // copied.
  return std::move(w.lines);
}

}  // namespace

// Every line, the last included, is followed by kLineEnd.
std::string SettingsFileText(const State& st, const WindowSettings& ws) {
  std::string text;
  for (const std::string& line : SettingsLinesOf(st, ws)) {
    text += line;
    text += kLineEnd;
  }
  return text;
}

// True means that the file was created, filled and closed without a reported failure. In the other
// cases the user has already seen the warning, so the caller need not show another.
bool WriteSettingsFile(State& st, const std::string& fileName, const WindowSettings& ws) {
  TextWriter out;
  if (!out.CreateSystemText(fileName)) {
    st.platform.ShowWarning(out.FailureMessage());
    return false;
  }
  for (const std::string& line : SettingsLinesOf(st, ws)) out.WriteOutputLine(line);
  // Single lines are not checked while they are written, so the result of Close decides whether
  // the save succeeded.
  if (!out.Close()) {
    st.platform.ShowWarning(out.FailureMessage());
    return false;
  }
  return true;
}

}  // namespace vexal
