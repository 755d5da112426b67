// The settings file "vexal.ini": one writer for every window and one reader
// per window. Each reader reads the whole file, takes its own keys and skips
// the others, so a window that is created later (or a newer or older program)
// finds its keys in the same file.
//
// A line is "<key> <value>", a flag key alone, a menu caption that carries its
// value, a colour order line (key and 40 numbers) or a user program block of
// three lines. The file is text of the system code page (text.h). Keys are
// case-sensitive.
//
// Options that the workers read live in State::options, the data directories
// in State; everything else that the windows keep (their places, menu check
// marks, captions, the export defaults) lives in WindowSettings, which the
// program keeps for the whole run and hands to the writer and the readers.
//
// Damaged input never stops a reader: unknown keys and malformed lines are
// skipped, and a known key whose value has the wrong type keeps the value the
// setting had (ReadMainWindowSettings tells the user once about such lines).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexal {

class State;

inline constexpr const char* kSettingsFileName = "vexal.ini";

// Position and size of a window as the settings file keeps them. A value
// that no file gave stays empty: the window keeps its own, and the writer
// writes the window's definition (the defaults below).
struct WindowPlace {
  std::optional<int> Left, Top, Height, Width, ClientHeight, ClientWidth;
  bool operator==(const WindowPlace&) const = default;
};

// Window places from a damaged or foreign file may hold anything: a size of
// 99999999 would have the window system allocate gigabytes for the window's
// pixels, a position near 2^31 overflows its arithmetic. The readers take
// only sizes from 1 to kMaxWindowExtent and positions within
// kMaxWindowOffset of the origin (larger than any screen); other values are
// damaged lines, and the window keeps its own.
inline constexpr int kMaxWindowExtent = 16384;
inline constexpr int kMaxWindowOffset = 32768;
// The value of "<window>.<name>" (name Left, Top, Height, Width, ClientHeight
// or ClientWidth) when it is a whole number in those ranges.
std::optional<int> UsablePlaceValue(std::string_view name, std::string_view value);

// One program slot of Tools (25 slots): the caption's name and the program
// field (the path padded to 100 characters, then the parameters).
struct UserProgram {
  std::string name;
  std::string field;
  bool operator==(const UserProgram&) const = default;
};
inline constexpr int kUserProgramSlots = 25;

// The main window's own keys besides the options in State. Check marks are
// named after their menu items.
struct MainWindowSettings {
  WindowPlace place;  // "Form1.*"
  int RepeatLastCommand = 0;                           // Macro > Repeat Last Command
  int UpdatingClusterwithOriginalVertexNumbers1 = 2;  // menu "Vastro"
  // File > Network > Export Matrix to EPS
  bool OnlyBlackBorders1 = false;
  bool DifferentShapeforNegativeValues1 = false;
  bool WidthofBoundaryLine1 = false;
  bool LargeSquaresDiamonds1 = false;
  bool UsePartitionColorsforVertexLabels1 = false;
  bool DiamondsinGrayScale1 = false;
  bool LongLabelsonTopRight1 = false;
  // Operations > Dissimilarity* > Network based > Options
  bool amongconn1 = false;  // "Among all linked Vertices only"
  bool UpperTriangleonly1 = false;
  bool Includevertexinitsneighourhood1 = false;
  bool ReportMatrix1 = false;
  bool Normalized4d51 = false;
  // Net > Transform > 2-Mode to 1-Mode
  bool IncludeLoops1 = false;
  bool MultipleLines2 = false;
  bool UseMaxinsteadofSum1 = false;  // Net > Partitions > Valued Core
  bool Free1 = true;                 // Net > Random Network > Scale Free > Adding
  // Net > Citation Weights > Normalization of Weights (one of the four)
  bool WithoutNormalization1 = false;
  bool NormalizeFlow1 = true;
  bool NormalizeMax1 = false;
  bool LogarithmicWeights1 = false;
  // Operations > Blockmodeling*
  bool Simple1 = true;       // "Restricted Options"
  bool ShortReport1 = true;  // "Short Report"
  // Colours of the panels and selectors as the stored texts (the second two
  // are kept and written back, never applied) and the font colour.
  std::string PanelColors = "10789024";
  std::string PanelColorsWin64 = "9146230";
  std::string DropDownColors = "14811135";
  std::string DropDownColorsWin64 = "14612478";
  std::uint32_t FontColors = 128;
  // Tools: program paths and user programs (at most kUserProgramSlots).
  std::string WebBrowser = "C:\\Program Files\\Internet Explorer\\iexplore.exe";
  std::string LocateRGui;
  std::string LocateSPSS;
  std::vector<UserProgram> UserPrograms;
  // Operations > Permutation* > Travelling Salesman > Options: the captions.
  std::array<std::string, 4> TspCaptions{"Diagonal Value: 10000", "Number of Additional Vertices: 0",
                                         "Value of Additional Lines: 10000",
                                         "Change Line Value 0 to: 0"};
  bool operator==(const MainWindowSettings&) const = default;
};

// The drawing window's settings (window, menu check marks, sizes, colours).
struct DrawWindowSettings {
  WindowPlace place;  // "Form8.*"
  int LineMarks = 0;  // Options > Lines > Mark Lines: 0 No, 1 with Labels, 2 with Values
  bool DefinedonInputFile1 = false;    // vertex colours as defined on input file
  bool AsDefinedonInputFile1 = false;  // vertex border colours as defined on input file
  int SVG1Tag = 1;                     // Export > 2D > SVG (not 1: with controls)
  int Edges1Tag = 1, Lines1Tag = 1;    // colour source of edges / arcs: 1 Select, 2 input file, 3 relation
  double VertexSize = 4.0, VertexBorderWidth = 1.0;
  int LabelStart = 1, LabelStop = 999999;
  double LineWidth = 1.0, ArrowSize = 7.0, LabelFontSize = 8.0;
  int MarkMode = 1;
  std::uint32_t BackgroundColor = 0xDDDDDD, VertexColor = 255, VertexBorderColor = 0,
                ArcColor = 0, EdgeColor = 0xFF0000, LabelFontColor = 0, LineLabelFontColor = 0x80;
  bool Stopafterfirstinterrupt1 = false;
  char StartingPositionMode = 'r';  // Random1 'r', Circular1 'c', Given1 'g'
  bool Givenz1 = false;
  char LineValueMode = 'n';  // Forget2 'n', Similarities2 's', Dissimilarities1 'd'
  bool Realsizes1 = false;
  std::string Maxnumber1Caption = "Max. number: 1";
  std::string Wait1Caption = "Seconds to wait: 0";
  std::string Stopevery30sek1Caption = "Every 30 seconds";
  int InterruptPeriod = 30;
  std::string Next1Caption = "Next", Previous1Caption = "Previous";
  bool Arrowsinthemiddle1 = false, Redrawduringmoving1 = false;
  bool aftermoving1 = true, onpaint1 = true;
  bool RealProportions1 = false, ofVertices1 = false, Drawvertex1 = false, Dreaattachedlines1 = false;
  int OptimizeLayouts = 3;  // 0 KamadaKawai1, 1 FruchtRein2D1, 2 FruchtRein3D1, 3 No2
  bool UseGrayScale1 = false, UseColors1 = false, DifferentWidths1 = false, Greyscale1 = false;
  bool Network1 = false, Partition1 = false, Both1 = false, DifferentWidths2 = false;
  bool SecondPartitionforFont1 = false, UseThirdPartitionforFontSize1 = false, SelectedGroup1 = false;
  bool VectorValues1 = false;      // "MarkUsingVector"
  bool PartitionClasses1 = false;  // "MarkUsingPartition"
  bool operator==(const DrawWindowSettings&) const = default;
};

// The export defaults window: every value is the text of its field.
struct ExportDialogSettings {
  WindowPlace place;  // "Form10.*"
  std::string Edit11 = "1";  // "SizeofVertices"
  std::string Edit12 = "1";  // "SizeofLines"
  std::string Edit6 = "No", ic = "White", bc = "Black", la = "0", lr = "11", lphi = "285",
              lc = "Black", fos = "15", bw = "1", linc = "Blue", arcc = "Black", linw = "2",
              arcw = "1", ars = "1", ap = "0", lp = "0.5", xy = "1";
  int Pattern = 0, Shape = 0;
  std::string llc = "Black", llr = "10", llphi = "90", lla = "0", lfos = "15";
  int Gradients = 0;
  std::string Edit7 = "No", bck_col1 = "No", bck_col2 = "No";
  bool effect3d = false, OverwriteShapes = true, RGBColors = false, StraightLinesOnly1 = false;
  // Not kept in the settings file: every start begins with these.
  std::string Edit1 = "shapes.cfg";  // shapes file
  std::string Edit3 = "15", Edit2 = "15", Edit4 = "15", Edit5 = "15";  // EPS border left, right, top, bottom
  std::string Edit8 = "0", Edit9 = "1";  // EPS border radius and width
  bool operator==(const ExportDialogSettings&) const = default;
};

// The two blockmodeling windows (their values of the engines are options).
struct BlockmodelWindowSettings {
  std::optional<int> Form1mWidth, Form1mHeight, Form2mWidth, Form2mHeight;
  bool IgnoreDiagonal = false;  // "2-Mode network from 1-Mode (ignore diagonal)"
  bool operator==(const BlockmodelWindowSettings&) const = default;
};

// Everything the windows keep in the settings file besides State.
struct WindowSettings {
  MainWindowSettings main;
  WindowPlace report;   // "Form4.*"
  WindowPlace options;  // "Form9.*"
  DrawWindowSettings draw;
  ExportDialogSettings exportDefaults;
  BlockmodelWindowSettings blockmodel;
  bool operator==(const WindowSettings&) const = default;
};

// Start values of the three colour order tables.
std::array<std::uint8_t, 40> DefaultPartitionColors();
std::array<std::uint8_t, 40> DefaultFontColors();  // also the relation colours
// Sets PartitionColors, PartitionColors2 and RelationColors to their defaults.
void InitColorOrderTables(State& st);

// ---- Writing ----

// Writes the whole settings file (every key in its fixed order). False, after
// a warning naming the file, when it cannot be written.
bool WriteSettingsFile(State& st, const std::string& fileName, const WindowSettings& ws);
// The same lines as text (kLineEnd after each), for tests and the writer.
std::string SettingsFileText(const State& st, const WindowSettings& ws);

// ---- Reading: one reader per window ----
// Each returns false and changes nothing when the file does not exist; a file
// that exists but cannot be read gives a warning.

// Resets the main-window state (second selectors shown, new-style dialogs,
// default font names, no user programs), then applies the main-window keys:
// directories, filters, fonts, colour tables, blockmodeling values, the
// selectors' visibility (State::selectors) and `mw`. Also warns once when
// lines of the file are damaged or hold values of the wrong type.
bool ReadMainWindowSettings(State& st, const std::string& fileName, MainWindowSettings& mw);
// The Options dialog's keys into State::options and its place.
bool ReadOptionsDialogSettings(State& st, const std::string& fileName, WindowPlace& place);
// Resets the drawing options that the drawing window resets, then applies the
// drawing keys (FruchtFaktor and DecimalPlaces go to State::options).
bool ReadDrawWindowSettings(State& st, const std::string& fileName, DrawWindowSettings& dw);
bool ReadExportDialogSettings(State& st, const std::string& fileName, ExportDialogSettings& xw);
bool ReadOneModeBlockmodelSettings(State& st, const std::string& fileName,
                                   BlockmodelWindowSettings& bw);
bool ReadTwoModeBlockmodelSettings(State& st, const std::string& fileName,
                                   BlockmodelWindowSettings& bw);

// Every reader of a window that exists at start, on "<WorkingDirectory>/vexal.ini"
// when it exists (main window, Options dialog, drawing window, export
// defaults, report window and both blockmodeling windows).
void ReadAllSettingsAtStart(State& st, WindowSettings& ws);

// ---- Options > Ini File ----

// The ini extension rule: ".ini" is appended unless the fourth character from
// the end is ".".
std::string WithIniExtension(const std::string& fileName);
// Writes the settings to the file and logs `SAVEINI "<file>"`.
bool SaveSettingsFile(State& st, const std::string& fileName, const WindowSettings& ws);
// Runs the readers of the main window, Options dialog, drawing window, export
// defaults and report window on the file, in this order, and logs
// `LOADINI "<file>"`. False (nothing done) when the file does not exist.
bool LoadSettingsFile(State& st, const std::string& fileName, WindowSettings& ws);
// Options > Ini File > Save and Load with their file dialogs (starting in
// Export_Dir, which then becomes the chosen file's folder). False on Cancel.
bool SaveIniFileDialog(State& st, const WindowSettings& ws);
bool LoadIniFileDialog(State& st, WindowSettings& ws);

}  // namespace vexal
