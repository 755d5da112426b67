/*
 * Checks that the program's settings survive the way to the file vexal.ini and back, and that
 * damaged input leaves the old values in place. Settings live in two places, the State (options,
 * folders, selectors) and the WindowSettings. SettingsFileText turns both into text,
 * WriteSettingsFile stores them, and ReadAllSettingsAtStart reads the file into both. The tests
 * compare the text, the values and the warnings that the scripted platform collected. A second
 * State with its own platform stands for a fresh program start where a round trip is checked.
 */
#include "core/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "common/test_folder.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::WriteFile;

// Cuts at CRLF alone, so a bare line feed stays within its line. A line end at the very end of the
// text adds no empty last line, while an empty line in the middle is kept.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // When no line end was found, end is the size of the text, so this step goes past it and ends
    // the loop.
    start = end + 2;
  }
  return lines;
}

// The numbers 0 to 39 with a blank after each, the last one included, as the colour lines of the
// file are written.
std::string Identity40() {
  std::string s;
  for (int i = 0; i < 40; ++i) s += std::to_string(i) + " ";
  return s;
}

// Gives the tests a settings file in the test folder, and window settings that start from their
// defaults.
class SettingsTest : public test::FolderTest {
 protected:
  // With all four folders set to the test folder, the first lines of the file are known in
  // advance.
  void SetUp() override { st.Net_Dir = st.Export_Dir = st.Macro_Dir = st.Model_Dir = dir.string(); }

  // Makes another State ready as a separate program run in the same folder, so it finds the
  // settings file that the first one wrote. It returns nothing because googletest allows ASSERT
  // only in void functions.
  void Prepare(State& s) {
    s.WorkingDirectory = dir.string();
    s.Net_Dir = s.Export_Dir = s.Macro_Dir = s.Model_Dir = dir.string();
    ASSERT_TRUE(CreateSessionLogFile(s, dir.string()));
  }
  std::string Ini() const { return (dir / "vexal.ini").string(); }
  // Writes the text as the settings file and runs every reader on it.
  void ReadText(const std::string& text) {
    WriteFile(Ini(), text);
    ReadAllSettingsAtStart(st, ws);
  }
  // Picks the warnings out of the recorded messages, in the order they were shown, so that
  // messages of other kinds do not disturb the counts.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> w;
    for (const auto& m : platform.messages)
      if (m.kind == MessageKind::Warning) w.push_back(m.text);
    return w;
  }

  // A reference and not a copy, so the tests see the messages and queue the answers on the
  // inherited object itself.
  ScriptedPlatform& platform = p;
  WindowSettings ws;
};

TEST_F(SettingsTest, FreshStartWritesTheDefaults) {
  const std::vector<std::string> lines = SplitLines(SettingsFileText(st, ws));
  // Also protects the next step, which takes the first seven lines without looking at the size.
  ASSERT_GT(lines.size(), 100u);
  const std::string d = dir.string();
  const std::vector<std::string> head(lines.begin(), lines.begin() + 7);
  EXPECT_EQ(head, (std::vector<std::string>{"Net_Dir " + d, "Export_Dir " + d, "Macro_Dir " + d,
                                            "Model_Dir " + d, "NetReadFilter 1", "NetWriteFilter 1",
                                            "EpsFilter 1"}));
  // Compares whole lines, blanks included. The padding of the numbers below therefore counts:
  // after the separating blank, "0.0000" is right-aligned in 10 columns and "999999999.00" in 15.
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  // Of the main window's flag lines only the checked citation item.
  std::vector<std::string> mainFlags;
  // A flag is a key alone on its line, so a line with a blank in it carries a value and is left
  // out.
  for (const std::string& l : lines)
    if (l.rfind("Form1.", 0) == 0 && l.find(' ') == std::string::npos) mainFlags.push_back(l);
  EXPECT_EQ(mainFlags, std::vector<std::string>{"Form1.NormalizeFlow1"});
  for (const char* expected :
       {"Form1.Left 260", "Form1.ClientWidth 965", "Form1.FontSize 12",
        "Form1.FontName MS Sans Serif", "Form1.PanelColors 10789024", "Form1.FontColors 128",
        "Form1.LocateRGui1.Hint ", "TSP.Diagonal Value: 10000", "TSP.Change Line Value 0 to: 0",
        "Form9.Maskedit2.Text     0.0000", "Form9.Maskedit1.Text      10000",
        "Form9.Maskedit3.Text     100000", "Form9.Edit1.Text    999999999.00",
        "Form9.RadioGroup3.ItemIndex 4", "Form9.alpha.Text 0.5", "Form9.Edit3.Text Default",
        "Form9.Edit15.Text 10", "Form8.SizeofVertices 4.0000000000", "Max. number: 1",
        "Seconds to wait: 0", "Every 30 seconds", "FruchtFaktor 1.00", "Form8.Random1",
        "Form8.Forget2", "Form8.No2", "SizeofVertices 1", "Form10.linc Blue", "DecimalPlaces 2",
        "Form9.ClientWidth 1020", "BlockOutDensity1M 0.5000000000", "BlockRepetitions2M 100"})
    EXPECT_TRUE(has(expected)) << expected;
  EXPECT_TRUE(has("PartitionColors " + Identity40()));
  // The start order is the identity with three pairs exchanged: 1 with 13, 2 with 14 and 6 with
  // 18. From 19 on it is the identity again, which is why the tail is cut from Identity40.
  EXPECT_TRUE(has("RelationColors 0 13 14 3 4 5 18 7 8 9 10 11 12 1 2 15 16 17 6 " +
                  Identity40().substr(Identity40().find("19 "))));
  // Options that start on are written only when off; none is off here.
  for (const char* absent : {"Form9.CheckBox3", "Form9.CheckBox12", "Form9.ProdHier",
                             "Form10.OverwriteShapes", "Redrawonpaint1", "Form1.Free1",
                             "Form9.CheckBox1.Checked", "Form2m.IgnoreDiagonal"})
    EXPECT_FALSE(has(absent)) << absent;
  // Keys in their fixed order: the drawing window holds "Form10.Left".
  auto at = [&](const std::string& prefix) {
    // Gives the index of the first line that starts with the prefix, or the number of lines if
    // there is none.
    return std::find_if(lines.begin(), lines.end(),
                        [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }) -
           lines.begin();
  };
  EXPECT_LT(at("TSP.Change"), at("Form9.Maskedit2.Text"));
  // These two checks hold the place of "Form10.Left" among the keys of Form8. A writer that
  // grouped the keys by their prefix would fail here.
  EXPECT_LT(at("Form8.FontLinesColor"), at("Form10.Left"));
  EXPECT_LT(at("Form10.Left"), at("Form8.Random1"));
  EXPECT_LT(at("Form10.bck_col2"), at("Form4.Left"));
  EXPECT_LT(at("Form9.ClientWidth"), at("PartitionColors "));
  EXPECT_EQ(lines.back(), "BlockRepetitions2M 100");
}

// Every setting changed from its start value, written and read by a fresh
// program, gives the same file again and the same values.
TEST_F(SettingsTest, RoundTripKeepsEverySetting) {
  // An alias of the options in st, so the assignments below change what is written.
  Options& o = st.options;
  // A path with blanks shows that the value runs to the end of the line and not to the first
  // blank.
  const std::string spaced = (dir / "a folder with blanks").string();
  st.Net_Dir = spaced;
  // Letters of any script survive the file.
  st.Export_Dir = "/tmp/Export dir \xC3\xA9 \xD0\x94\xD0\xB0\xD1\x82\xD0\xB0 \xE6\x97\xA5\xE6\x9C\xAC";
  st.Macro_Dir = "/m";
  st.Model_Dir = "/x/y";
  o.NetReadFilter = 3;
  o.NetWriteFilter = 2;
  o.EpsFilter = 4;
  o.FontSize = 14;
  o.FontName = "DejaVu Sans";
  o.FontMonospacedName = "DejaVu Sans Mono";
  o.OldStyleDialogs = true;
  // The two selectors hidden here are checked after the reading, together with one that stays
  // visible.
  st.selectors.Druginet.visible = false;
  st.selectors.TretjiPart.visible = false;
  o.LineReadThreshold = 0.25;
  o.MaxDrawVertices = 500;
  o.LargeNetworkLimit = 42;
  o.DivByZeroResult = -3.5;
  o.ZeroByZeroResult = 7;
  o.GedcomPgraph = false;
  o.GedcomPgraphLabels = o.GedcomBipartite = o.OreSexRelations = o.OreGodparents = true;
  o.ReadSaveVertexLabels = false;
  o.CheckBox12 = false;
  o.CheckBox17 = o.AutoReport = o.SaveUnicode = o.IgnoreMissing = true;
  o.EqualVertexLabelsCheck = o.EqualLineLabelsCheck = false;
  // CheckBox13 has to be off here, since the line of ProdHier is written only then. With
  // CheckBox13 on, a ProdHier turned off would not reach the file.
  o.CheckBox5 = o.CheckBox11 = o.CheckBox13 = o.ProdHier = false;
  o.CheckBox4 = o.CheckBox6 = o.CheckBox16 = o.CheckBox7 = o.CheckBox14 = o.CheckBox15 = true;
  o.RadioGroup3 = 2;
  o.method = 0;
  o.Strategy = 1;
  o.RadioGroup2 = 2;
  o.alpha = "0.75";
  o.Edit10 = "250";
  o.Edit11 = "3";
  o.Edit12 = "4";
  o.Edit13 = "2";
  o.Edit14 = "0.500000";
  o.Edit3 = "12";
  o.Edit5 = "2.50";
  o.Edit9 = "Default";
  o.LabelWidth = 25;
  o.RelaxedBalance = o.RelPrespec = o.CheckBox18 = true;
  o.FruchtFaktor = 2.5;
  o.DecimalPlaces = 4;
  std::swap(o.PartitionColors[3], o.PartitionColors[7]);
  // Differs from the start value, which has three pairs of colours exchanged, so the change shows
  // in the file.
  o.RelationColors = DefaultPartitionColors();
  // The densities here are fractions that a float holds exactly. BlockOutDensity1M is read in that
  // precision, so 0.3 would come back as 0.3000000119 and the comparison would fail.
  o.BlockOutDensity1M = 0.25;
  o.BlockDiaDensity1M = 0.5;
  o.BlockOutDensity2M = 0.125;
  o.BlockMinDomFunReg1M = 3;
  o.BlockMinDomFunReg2M = 0;
  o.BlockRepetitions1M = 700;
  o.BlockRepetitions2M = 150;

  MainWindowSettings& m = ws.main;
  m.place = {10, 20, 600, 800, 560, 790};
  m.RepeatLastCommand = 7;
  m.UpdatingClusterwithOriginalVertexNumbers1 = 1;
  m.OnlyBlackBorders1 = m.LongLabelsonTopRight1 = m.amongconn1 = m.IncludeLoops1 = true;
  m.UseMaxinsteadofSum1 = m.Normalized4d51 = true;
  m.Free1 = m.Simple1 = m.ShortReport1 = false;
  m.NormalizeFlow1 = false;
  m.LogarithmicWeights1 = true;
  m.PanelColors = "255";
  m.DropDownColorsWin64 = "1";
  m.FontColors = 0x00FF00;
  m.WebBrowser = "/usr/bin/firefox";
  m.LocateRGui = "/usr/bin/R";
  m.LocateSPSS = "/opt/spss/bin/spss";
  // The field holds the path padded with blanks to 100 characters, followed by the parameters. A
  // program without parameters keeps a single blank there.
  m.UserPrograms = {{"Editor", PadRight("/usr/bin/gedit", 100) + " --new-window"},
                    {"Plain", PadRight("/bin/true", 100) + " "}};
  m.TspCaptions = {"Diagonal Value: 5", "Number of Additional Vertices: 2",
                   "Value of Additional Lines: 1.5", "Change Line Value 0 to: 3"};
  ws.report = {1, 2, 300, 400, 280, 390};
  ws.options = {5, 6, 700, 500, 680, 490};
  DrawWindowSettings& d = ws.draw;
  d.place = {-8, 0, 300, 500, 260, 490};
  d.LineMarks = 2;
  d.DefinedonInputFile1 = d.AsDefinedonInputFile1 = true;
  d.SVG1Tag = 2;
  d.Edges1Tag = 3;
  d.Lines1Tag = 2;
  d.VertexSize = 6.5;
  d.VertexBorderWidth = 2;
  d.LabelStart = 2;
  d.LabelStop = 20;
  d.LineWidth = 3;
  d.ArrowSize = 9.25;
  d.LabelFontSize = 11;
  d.MarkMode = 5;
  d.BackgroundColor = 0xFFFFFF;
  d.VertexColor = 1;
  d.VertexBorderColor = 2;
  d.ArcColor = 3;
  d.EdgeColor = 4;
  d.LabelFontColor = 5;
  d.LineLabelFontColor = 6;
  d.Stopafterfirstinterrupt1 = d.Givenz1 = d.Realsizes1 = true;
  d.StartingPositionMode = 'g';
  d.LineValueMode = 'd';
  // The number has to agree in these three captions, because reading the "Max. number" line sets
  // the Next and Previous captions from it.
  d.Maxnumber1Caption = "Max. number: 4";
  d.Next1Caption = "Next(4)";
  d.Previous1Caption = "Previous(4)";
  d.Wait1Caption = "Seconds to wait: 2";
  // The caption and the period must name the same 60 seconds, as the period is read back from this
  // line.
  d.Stopevery30sek1Caption = "Every 60 seconds";
  d.InterruptPeriod = 60;
  d.Arrowsinthemiddle1 = d.Redrawduringmoving1 = d.RealProportions1 = d.ofVertices1 = true;
  d.Drawvertex1 = d.Dreaattachedlines1 = true;
  d.aftermoving1 = d.onpaint1 = false;
  d.OptimizeLayouts = 1;
  d.UseColors1 = d.DifferentWidths1 = d.Greyscale1 = true;
  d.Network1 = d.Both1 = d.DifferentWidths2 = d.SecondPartitionforFont1 = true;
  d.UseThirdPartitionforFontSize1 = d.SelectedGroup1 = true;
  d.VectorValues1 = d.PartitionClasses1 = true;
  ExportDialogSettings& x = ws.exportDefaults;
  x.place = {30, 40, 500, 600, 480, 590};
  x.Edit11 = "2.50";
  x.Edit12 = "3";
  x.Edit6 = "LightYellow";
  x.ic = "RGB 0.5 0.2 0.1";
  x.lr = "0";
  x.linc = "Red";
  x.Pattern = 1;
  x.Shape = 3;
  x.Gradients = 2;
  x.lfos = "12.50";
  x.bck_col2 = "Gray05";
  x.effect3d = x.RGBColors = x.StraightLinesOnly1 = true;
  x.OverwriteShapes = false;
  ws.blockmodel = {800, 600, 900, 650, true};

  // Taken before the file is written, as the text that the second program has to reproduce.
  const std::string written = SettingsFileText(st, ws);
  ASSERT_TRUE(WriteSettingsFile(st, Ini(), ws));
  // The file is text of the system code page (UTF-8 here, no byte-order
  // mark) with CRLF line ends.
  const std::string bytes = ReadFile(Ini());
  // Searching backwards from position 0 can match only at the very start, so a byte-order mark
  // before the first key would be noticed.
  EXPECT_EQ(bytes.rfind("Net_Dir ", 0), 0u);
  EXPECT_NE(bytes.find("Export_Dir " + st.Export_Dir + "\r\n"), std::string::npos);

  // A platform of its own, so the check for no messages sees just those of the second program.
  ScriptedPlatform platform2;
  State st2{platform2};
  // Sets the folders to the test folder first; the values changed above can then come only from
  // the file.
  Prepare(st2);
  WindowSettings ws2;
  ReadAllSettingsAtStart(st2, ws2);
  EXPECT_TRUE(platform2.messages.empty());
  EXPECT_EQ(SettingsFileText(st2, ws2), written);
  // The equal text covers what is written to the file. This compares the window settings as values
  // too, and would show a field that the writer leaves out.
  EXPECT_TRUE(ws2 == ws);
  EXPECT_EQ(st2.Net_Dir, spaced);
  EXPECT_EQ(st2.Export_Dir, st.Export_Dir);
  EXPECT_FALSE(st2.selectors.Druginet.visible);
  // This selector was not hidden, so hiding its neighbours must not spread to it.
  EXPECT_TRUE(st2.selectors.Drugipart.visible);
  EXPECT_FALSE(st2.selectors.TretjiPart.visible);
  EXPECT_EQ(st2.options.PartitionColors, o.PartitionColors);
  EXPECT_EQ(st2.options.RelationColors, DefaultPartitionColors());
  EXPECT_EQ(st2.options.LabelWidth, 25);
  EXPECT_FALSE(st2.options.ReadSaveVertexLabels);
  EXPECT_FALSE(st2.options.ProdHier);
  EXPECT_TRUE(st2.options.OldStyleDialogs);
  EXPECT_DOUBLE_EQ(st2.options.DivByZeroResult, -3.5);
  EXPECT_DOUBLE_EQ(st2.options.BlockOutDensity2M, 0.125);
}

// A file that is not a settings file, or whose lines are damaged, never stops
// a reader; the user hears once about the lines that could not be used.
TEST_F(SettingsTest, BinaryFileIsSkippedWithOneWarning) {
  std::string junk;
  // A fixed pattern that runs through all 256 byte values, since 7919 is odd, and starts over
  // after 256 steps. Zero bytes and line ends are therefore among the junk, which breaks it into
  // many lines.
  for (int i = 0; i < 4000; ++i) junk += static_cast<char>((i * 7919 + 13) % 256);
  junk += "\nForm1.FontSize 20\n";  // a good line among the junk still counts
  ReadText(junk);
  EXPECT_EQ(st.options.FontSize, 20);
  const auto warnings = Warnings();
  // Stops the test when there is no warning, as the next lines read the first one.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("could not be used"), std::string::npos);
  EXPECT_NE(warnings[0].find(Ini()), std::string::npos);
  // Defaults elsewhere are untouched.
  EXPECT_EQ(st.options.MaxDrawVertices, 10000);
  EXPECT_EQ(ws.draw.VertexSize, 4.0);
}

// Sizes no screen can show and positions near 2^31 would make the window
// system allocate gigabytes or overflow; they are damaged lines like any
// other, and the file written next reads back the same.
TEST_F(SettingsTest, WindowPlacesNoScreenCanShowAreNotTaken) {
  // Covers sizes that are too large, zero or negative, positions near both ends of the 32-bit
  // range, a value that is no number and one that does not fit in 32 bits.
  const char* damaged[] = {
      "Form1.ClientWidth 16777215", "Form1.Width 99999999",   "Form4.Width 16777215",
      "Form8.Width 99999999",       "Form8.Width 0",          "Form8.ClientHeight -5",
      "Form1.Left 2147483600",      "Form9.Top -2147483648",  "Form10.ClientWidth 2147483647",
      "Form4.Height abc",           "Form8.Left 99999999999",
  };
  for (const char* line : damaged) {
    // Fresh objects for each line, so that a value or message left by one damaged line cannot
    // count for the next.
    ScriptedPlatform p;
    State s{p};
    Prepare(s);
    WindowSettings w;
    WriteFile(Ini(), std::string(line) + "\r\n");
    ReadAllSettingsAtStart(s, w);
    // The line is the whole file, so a refused value must leave the window settings equal to
    // freshly made ones.
    EXPECT_TRUE(w == WindowSettings{}) << line;
    EXPECT_EQ(p.messages.size(), 1u) << line;
    // What the program writes next reads back the same, without a warning.
    ASSERT_TRUE(WriteSettingsFile(s, Ini(), w));
    const std::string written = ReadFile(Ini());
    ScriptedPlatform p2;
    State s2{p2};
    // The same folder as before, so this program reads the file that was just written there.
    Prepare(s2);
    WindowSettings w2;
    ReadAllSettingsAtStart(s2, w2);
    EXPECT_TRUE(p2.messages.empty()) << line;
    EXPECT_EQ(SettingsFileText(s2, w2), written) << line;
  }
  // The other side of the limits: a size of 16384 is still taken, and so is a moderately negative
  // position, as a window may stand partly or wholly left of the main screen.
  ReadText("Form8.Width 700\r\nForm1.Left -200\r\nForm4.ClientHeight 16384\r\n");
  EXPECT_EQ(ws.draw.place.Width, 700);
  EXPECT_EQ(ws.main.place.Left, -200);
  EXPECT_EQ(ws.report.ClientHeight, 16384);
  EXPECT_TRUE(Warnings().empty());
}

// Files of older versions and other systems are Windows-1252: a line that is
// not UTF-8 is read as such.
TEST_F(SettingsTest, WindowsCodePageLinesAreStillRead) {
  // The code page is decided line by line. In the first line the byte E9 stands alone, which is
  // not UTF-8, so it is converted; the second line is valid UTF-8 and must stay as it is, although
  // both are in one file.
  ReadText("Net_Dir /data/caf\xE9\r\nMacro_Dir /data/caf\xC3\xA9 \xE6\x97\xA5\r\n");
  EXPECT_EQ(st.Net_Dir, "/data/caf\xC3\xA9");
  EXPECT_EQ(st.Macro_Dir, "/data/caf\xC3\xA9 \xE6\x97\xA5");
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(SettingsTest, WrongValuesKeepTheirSettings) {
  // Shows that a refused line keeps the value in use and does not go back to the default: the -5
  // below must leave 777.
  st.options.LargeNetworkLimit = 777;  // a value of this run, not the start value
  ReadText(
      "Form1.Left abc\r\n"
      "Form1.Top -8\r\n"
      "Form1.FontSize 0\r\n"
      "NetReadFilter x\r\n"
      "Form1.PanelColors abc\r\n"
      "Form1.DropDownColors 16777216\r\n"
      "Net_Dir\r\n"
      "TSP.Diagonal Value: lots\r\n"
      "Form9.Maskedit1.Text 0\r\n"
      "Form9.Maskedit3.Text -5\r\n"
      "Form9.Maskedit2.Text 1e400\r\n"
      "Form9.Edit1.Text nan\r\n"
      "Form9.Edit10.Text -3\r\n"
      "Form9.alpha.Text 2\r\n"
      "Form9.Edit3.Text 1.5\r\n"
      "Form9.RadioGroup3.ItemIndex 9\r\n"
      "Form8.SizeofVertices abc\r\n"
      "Max. number: many\r\n"
      "Form10.shape.ItemIndex 7\r\n"
      "Form10.lr far\r\n"
      "RelationColors 1 2 x\r\n"
      "PartitionColors2 40 " + Identity40() + "\r\n"
      "Form1m.Width wide\r\n"
      "Form4.Left abc\r\n"
      "Unknown.Key 5\r\n");
  EXPECT_FALSE(ws.main.place.Left.has_value());
  EXPECT_EQ(ws.main.place.Top, -8);
  EXPECT_EQ(st.options.FontSize, 12);
  EXPECT_EQ(st.options.NetReadFilter, 1);
  EXPECT_EQ(ws.main.PanelColors, "10789024");
  // 16777216 is one more than the largest 24-bit colour, 16777215, so the line is refused.
  EXPECT_EQ(ws.main.DropDownColors, "14811135");
  EXPECT_EQ(st.Net_Dir, dir.string());
  EXPECT_EQ(ws.main.TspCaptions[0], "Diagonal Value: 10000");
  EXPECT_EQ(st.options.MaxDrawVertices, 10000);
  EXPECT_EQ(st.options.LargeNetworkLimit, 777);
  // 1e400 is too large for a double. It must be refused and not stored as infinity.
  EXPECT_EQ(st.options.LineReadThreshold, 0);
  EXPECT_EQ(st.options.DivByZeroResult, 999999999.0);
  EXPECT_EQ(st.options.Edit10, "1000");
  EXPECT_EQ(st.options.alpha, "0.5");
  EXPECT_EQ(st.options.Edit3, "Default");
  EXPECT_EQ(st.options.RadioGroup3, 4);
  EXPECT_EQ(ws.draw.VertexSize, 4.0);
  EXPECT_EQ(ws.draw.Maxnumber1Caption, "Max. number: 1");
  EXPECT_EQ(ws.exportDefaults.Shape, 0);
  EXPECT_EQ(ws.exportDefaults.lr, "11");
  // One bad entry spoils the whole line, so the 1 and 2 before the x are not taken over either.
  EXPECT_EQ(st.options.RelationColors, DefaultFontColors());
  // Colour numbers go from 0 to 39, so the leading 40 makes the line damaged even though the other
  // numbers are good.
  EXPECT_EQ(st.options.PartitionColors2, DefaultFontColors());
  EXPECT_FALSE(ws.blockmodel.Form1mWidth.has_value());
  // One warning naming the damaged lines (the unknown key is not one).
  const auto warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  // The text has 25 lines. The position -8 is good and the unknown key is passed over without
  // complaint, which leaves 23.
  EXPECT_NE(warnings[0].find("23 lines"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("line 1: Form1.Left abc"), std::string::npos);
}

TEST_F(SettingsTest, ValuesReadAsTheTableSays) {
  // Makes 41 numbers, 39 followed by 0 to 39. With the last one dropped, entry 0 is 39 and entry
  // 39 is 38.
  std::string colours41 = "PartitionColors 39 ";
  for (int i = 0; i < 40; ++i) colours41 += std::to_string(i) + " ";
  // These lines end in a bare line feed, which the readers accept as well as CRLF.
  ReadText(
      "Net_Dir /data/my networks\n"
      "BlockRepetitions1M 50\n"
      "BlockRepetitions2M 500\n"
      "BlockOutDensity1M 0.3\n"
      "RelationColors 1 0\n" +
      colours41 +
      "\n"
      "TSP.&Number of Additional Vertices: 3\n"
      "&Max. number: 5\n"
      "&Every 45 seconds\n"
      "Form8.Circular1\n"
      "Form8.Similarities2\n"
      "VRMLBackGroundColor LightYellow\n"
      "Form10.OverwriteShapes\n"
      "Form1.NormalizeMax1\n"
      "Form2m.IgnoreDiagonal\n");
  // Values that are adjusted are not damaged: the raised repetitions, the short colour line and
  // the long one give no warning.
  EXPECT_TRUE(Warnings().empty());
  EXPECT_EQ(st.Net_Dir, "/data/my networks");
  // 50 is below the least number of repetitions and is raised to 100, while the 500 of the other
  // key is kept as it is.
  EXPECT_EQ(st.options.BlockRepetitions1M, 100);
  EXPECT_EQ(st.options.BlockRepetitions2M, 500);
  // The value goes through single precision, so it is not the double 0.3. The ten decimals written
  // to the file make the difference visible.
  EXPECT_EQ(st.options.BlockOutDensity1M, static_cast<double>(0.3f));
  EXPECT_NE(SettingsFileText(st, ws).find("BlockOutDensity1M 0.3000000119\r\n"), std::string::npos);
  EXPECT_EQ(st.options.RelationColors, DefaultPartitionColors());  // short line: identity
  EXPECT_EQ(st.options.PartitionColors[0], 39);                    // 41 numbers: first 40
  EXPECT_EQ(st.options.PartitionColors[39], 38);
  // The "&" that marks the shortcut letter in a menu caption is dropped, both here and in the
  // captions below.
  EXPECT_EQ(ws.main.TspCaptions[1], "Number of Additional Vertices: 3");
  EXPECT_EQ(ws.draw.Maxnumber1Caption, "Max. number: 5");
  // No line of the file names this caption; it follows from the 5 in "Max. number".
  EXPECT_EQ(ws.draw.Next1Caption, "Next(5)");
  EXPECT_EQ(ws.draw.Previous1Caption, "Previous(5)");
  EXPECT_EQ(ws.draw.InterruptPeriod, 45);
  EXPECT_EQ(ws.draw.StartingPositionMode, 'c');
  EXPECT_EQ(ws.draw.LineValueMode, 's');
  EXPECT_EQ(ws.exportDefaults.Edit6, "LightYellow");
  // The key stands for an option that starts on, so its presence turns the option off.
  EXPECT_FALSE(ws.exportDefaults.OverwriteShapes);
  // NormalizeFlow1 starts on. A file that names NormalizeMax1 in its place must leave just that
  // one of the two on.
  EXPECT_FALSE(ws.main.NormalizeFlow1);
  EXPECT_TRUE(ws.main.NormalizeMax1);
  EXPECT_TRUE(ws.blockmodel.IgnoreDiagonal);
}

// Flag keys: options that start on are written (inverted) only when off;
// reading is additive except for what the main and drawing readers reset.
TEST_F(SettingsTest, FlagKeys) {
  // Builds the text anew at each call, so has() sees an option right after it was flipped.
  auto lines = [&] { return SplitLines(SettingsFileText(st, ws)); };
  auto has = [&](const std::string& key) {
    const auto l = lines();
    return std::find(l.begin(), l.end(), key) != l.end();
  };
  struct Case {
    const char* key;
    // Points into the live settings, so one loop can flip options that belong to different
    // structures.
    bool* option;
    bool onAtStart;
  };
  Options& o = st.options;
  const Case cases[] = {{"Form9.CheckBox3", &o.GedcomPgraph, true},
                        {"Form9.CheckBox12", &o.CheckBox12, true},
                        {"Form9.CheckBox5", &o.CheckBox5, true},
                        {"Form9.CheckBox1.Checked", &o.ReadSaveVertexLabels, true},
                        {"Form9.EqualLineLabelsCheck", &o.EqualLineLabelsCheck, true},
                        {"Form9.CheckBox2", &o.AutoReport, false},
                        {"Form9.SaveUnicode", &o.SaveUnicode, false},
                        {"Form9.CheckBox19", &o.OreGodparents, false},
                        {"Form1.Windows7", &o.OldStyleDialogs, false},
                        {"Form10.OverwriteShapes", &ws.exportDefaults.OverwriteShapes, true},
                        {"Redrawonpaint1", &ws.draw.onpaint1, true},
                        {"Form1.Simple1", &ws.main.Simple1, true},
                        {"Form8.SelectedGroup1", &ws.draw.SelectedGroup1, false}};
  // Tries an option at its start value, where no line may appear, then flipped, where the line
  // must appear. It is set back afterwards so that it does not affect the cases that follow.
  for (const Case& c : cases) {
    EXPECT_EQ(*c.option, c.onAtStart) << c.key;
    EXPECT_FALSE(has(c.key)) << c.key;
    *c.option = !c.onAtStart;
    EXPECT_TRUE(has(c.key)) << c.key;
    *c.option = c.onAtStart;
  }
  // "Form9.ProdHier" only while "Same vertices determine one fragment at most" is off.
  o.ProdHier = false;
  EXPECT_FALSE(has("Form9.ProdHier"));
  o.CheckBox13 = false;
  EXPECT_TRUE(has("Form9.ProdHier"));

  // Loading a file without "Form9.CheckBox2" leaves "Auto Report?" on; the
  // main reader turns the old-style dialogs off and shows the selectors again.
  o.AutoReport = true;
  o.OldStyleDialogs = true;
  st.selectors.Drugivekt.visible = false;
  // Set by hand, with no line for it in the file: the drawing reader has to clear it.
  ws.draw.Arrowsinthemiddle1 = true;
  // The first key turns off an option that starts on, the second hides one selector.
  ReadText("Form9.CheckBox5\nForm1.Secondperm\n");
  EXPECT_TRUE(o.AutoReport);
  EXPECT_FALSE(o.CheckBox5);
  EXPECT_FALSE(o.OldStyleDialogs);
  EXPECT_TRUE(st.selectors.Drugivekt.visible);
  EXPECT_FALSE(st.selectors.Drugiperm.visible);
  EXPECT_FALSE(ws.draw.Arrowsinthemiddle1);
}

// A program takes three lines: the key with its name, the path padded to 100 characters, and the
// parameters. The reader has to take them together, whatever the third line looks like.
TEST_F(SettingsTest, UserProgramBlocks) {
  std::string text;
  // Writes one block more than the 25 that are kept. The second has a parameter line that looks
  // like a key, and the additional blanks before the names must be dropped.
  for (int i = 1; i <= 26; ++i)
    text += "Form1.EP   Prog" + std::to_string(i) + "\r\n" + PadRight("/bin/p" + std::to_string(i), 100) +
            "\r\n" + (i == 2 ? std::string("Form1.Left 5") : std::string(" ")) + "\r\n";
  // A normal key after the surplus block shows that the reader is back in step. The last block
  // breaks off after its path, at the end of the file.
  text += "Form1.FontSize 9\r\nForm1.EP Last\r\n/only/one/line";
  ReadText(text);
  ASSERT_EQ(ws.main.UserPrograms.size(), 25u);
  EXPECT_EQ(ws.main.UserPrograms[0].name, "Prog1");
  EXPECT_EQ(ws.main.UserPrograms[0].field, PadRight("/bin/p1", 100) + " ");
  // A parameter line is never taken for a key.
  EXPECT_EQ(ws.main.UserPrograms[1].field, PadRight("/bin/p2", 100) + "Form1.Left 5");
  EXPECT_FALSE(ws.main.place.Left.has_value());
  EXPECT_EQ(st.options.FontSize, 9);
  // Written back as three lines each.
  const auto lines = SplitLines(SettingsFileText(st, ws));
  const auto first = std::find(lines.begin(), lines.end(), "Form1.EP Prog1");
  // The two lines after the key are reached through this iterator, so the test has to stop if it
  // was not found.
  ASSERT_NE(first, lines.end());
  EXPECT_EQ(first[1], PadRight("/bin/p1", 100));
  EXPECT_EQ(first[2], " ");
  // Reading again hides the programs first.
  ReadText("Form1.FontSize 9\r\n");
  // A file without program blocks empties the list and does not keep the programs read before.
  EXPECT_TRUE(ws.main.UserPrograms.empty());
}

TEST_F(SettingsTest, IniFileSaveAndLoad) {
  struct Ext {
    const char* in;
    const char* out;
  };
  // A name ending in .ini or .txt stays as it is. Another ending such as ".b" is taken as part of
  // the name, and .ini is added.
  for (const Ext& e : {Ext{"a.ini", "a.ini"}, Ext{"name", "name.ini"}, Ext{"a.txt", "a.txt"},
                       Ext{"a.b", "a.b.ini"}, Ext{"", ".ini"}})
    EXPECT_EQ(WithIniExtension(e.in), e.out) << e.in;

  const fs::path sub = dir / "saved";
  fs::create_directory(sub);
  st.options.AutoReport = true;
  // Given without an extension, so the saved file must turn up as mine.ini.
  platform.AnswerFile((sub / "mine").string());
  ASSERT_TRUE(SaveIniFileDialog(st, ws));
  ASSERT_EQ(platform.fileDialogs.size(), 1u);
  EXPECT_EQ(platform.fileDialogs[0].filter, "Vexal ini files (*.ini)|*.ini");
  EXPECT_EQ(platform.fileDialogs[0].initialDir, dir.string());
  EXPECT_TRUE(fs::exists(sub / "mine.ini"));
  // Saving makes the chosen folder the export folder.
  EXPECT_EQ(st.Export_Dir, sub.string());

  // Turned off after the saving, so that finding it on again below can come only from the loaded
  // file.
  st.options.AutoReport = false;
  // There is no missing.ini, so the loading fails and the option must stay off.
  platform.AnswerFile((sub / "missing").string());
  EXPECT_FALSE(LoadIniFileDialog(st, ws));
  EXPECT_FALSE(st.options.AutoReport);
  platform.AnswerFile((sub / "mine.ini").string());
  EXPECT_TRUE(LoadIniFileDialog(st, ws));
  EXPECT_TRUE(st.options.AutoReport);
  platform.AnswerCancel();
  EXPECT_FALSE(SaveIniFileDialog(st, ws));

  const std::string log = ReadFile(st.log.FileName());
  EXPECT_NE(log.find("SAVEINI \"" + (sub / "mine.ini").string() + "\"\r\n"), std::string::npos);
  EXPECT_NE(log.find("LOADINI \"" + (sub / "mine.ini").string() + "\"\r\n"), std::string::npos);
  // A failed loading leaves no line in the log, unlike the successful ones checked above.
  EXPECT_EQ(log.find("missing"), std::string::npos);
}

// Reading and writing differ when they fail: a file that cannot be read just returns false, while
// one that cannot be written also warns the user.
TEST_F(SettingsTest, MissingOrUnwritableFile) {
  MainWindowSettings mw;
  EXPECT_FALSE(ReadMainWindowSettings(st, (dir / "none.ini").string(), mw));
  EXPECT_FALSE(ReadMainWindowSettings(st, dir.string(), mw));  // a folder is no settings file
  EXPECT_TRUE(platform.messages.empty());
  // The folders on this path do not exist and are not created, which makes the writing fail.
  EXPECT_FALSE(WriteSettingsFile(st, (dir / "no" / "such" / "vexal.ini").string(), ws));
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("It is not possible to write to file"), std::string::npos);
}

}  // namespace
}  // namespace vexal
