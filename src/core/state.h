// The program state: every object list, current object, counter, shared
// option and working folder of one run. The program has one; a test creates
// a fresh one over a ScriptedPlatform. Nothing else holds mutable state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/objects.h"
#include "core/random.h"
#include "core/report.h"
#include "core/selector.h"
#include "core/sessionlog.h"
#include "core/store.h"
#include "platform/platform.h"

namespace vexal {

// Options that the workers read (the Options dialog and menus set them).
struct Options {
  bool SaveUnicode = false;          // "Save Files as Unicode UTF8 with BOM?"
  bool EqualLineLabelsCheck = true;  // lines with equal descriptions share one node
  bool IgnoreMissing = false;        // "Ignore Missing Values in Info/Vector?"
  bool AutoReport = false;           // "Auto Report?": save the report after each command
  double LineReadThreshold = 0;      // lines of magnitude not above it are not read
  bool ReadSaveVertexLabels = true;  // "Read - Save vertices labels?"
  bool EqualVertexLabelsCheck = true;  // vertices with equal descriptions share one cell
  int LargeNetworkLimit = 100000;
  int LabelWidth = 10;               // label width of dendrogram pictures
  int FontSize = 12;
  std::string FontMonospacedName = "Courier New";
  bool OldStyleDialogs = false;
  bool CheckBox12 = true;            // "Save coordinates of vertices?"
  bool CheckBox17 = false;           // "Save complete vertex description?"
  int MaxDrawVertices = 10000;       // "Max. vertices to draw"
  double DivByZeroResult = 999999999.0;   // "x / 0 ="
  double ZeroByZeroResult = 999999999.0;  // "0 / 0 ="
  bool GedcomPgraph = true;          // "GEDCOM - Pgraph "
  bool GedcomPgraphLabels = false;   // "Pgraph+labels"
  bool GedcomBipartite = false;      // "Bipartite Pgraph"
  bool OreSexRelations = false;      // "Ore: Different relations for male and female links"
  bool OreGodparents = false;        // "Ore: Generate Godparent relation"
  int ShrinkConnectionType = 0;      // "Type of Connection" of shrinking, 0..10 (not saved)
  bool CheckBox5 = true;             // fragments: "Induced"
  bool CheckBox4 = false;            // fragments: "Labeled"
  bool CheckBox6 = false;            // fragments: "Check values of lines"
  bool CheckBox16 = false;           // fragments: "Check relation numbers"
  bool CheckBox7 = false;            // fragments: "Check only Cluster"
  bool CheckBox11 = true;            // fragments: "Extract subnetwork"
  bool CheckBox14 = false;           // fragments: "Retain all vertices after extracting"
  bool CheckBox13 = true;            // fragments: "Same vertices determine one fragment at most"
  bool ProdHier = true;              // fragments: "Create Hierarchy with fragments"
  bool CheckBox15 = false;           // fragments: "Repeating vertices in fragment allowed"
  std::array<std::uint8_t, 40> PartitionColors{0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39};   // vertex colour order
  std::array<std::uint8_t, 40> PartitionColors2{0,13,14,3,4,5,18,7,8,9,10,11,12,1,2,15,16,17,6,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39};  // font colour order
  std::array<std::uint8_t, 40> RelationColors{0,13,14,3,4,5,18,7,8,9,10,11,12,1,2,15,16,17,6,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39};    // relation colour order
  int RadioGroup3 = 4;               // "Clustering Method": General, Minimum, Maximum, Average, Ward, Ward^2
  std::string Edit3 = "Default";     // dendrogram "Vertical step" (integer or "Default")
  std::string Edit4 = "Default";     // dendrogram "Fontsize"
  std::string Edit6 = "Default";     // "Dendrogram start"
  std::string Edit7 = "Default";     // dendrogram "Total width"
  std::string Edit8 = "Default";     // dendrogram "Line width"
  std::string Edit5 = "Default";     // dendrogram "Minimum distance" (real or "Default")
  std::string Edit9 = "Default";     // dendrogram "Maximum distance"
  int method = 1;                    // constrained clustering "Method": Minimum, Maximum, Average
  int Strategy = 2;                  // constrained clustering "Strategy": Strict, Leader, Tolerant
  std::string Edit10 = "1000";       // signed graphs: "Number of repetitions"
  std::string alpha = "0.5";         // signed graphs: "Importance of Neg/Pos errors (alpha)"
  std::string Edit11 = "1";          // signed graphs: "Min number of vertices in (Row) Clusters"
  std::string Edit12 = "1";          // signed graphs: "Min number of vertices in Col Clusters"
  std::string Edit13 = "0";          // signed graphs: "Number of Null  blocks "
  std::string Edit14 = "0.01";       // signed graphs: "Penalty for small Null blocks"
  bool RelaxedBalance = false;       // signed graphs: "Relaxed balance"
  bool CheckBox18 = false;           // signed graphs: "Diagonal blocks could only be Positive or Null"
  int RadioGroup2 = 0;               // signed graphs: "Location of Null blocks": anywhere, on, off diagonal
  bool RelPrespec = false;           // signed graphs: optimise towards a given model of blocks
  std::vector<std::string> StringGrid1;  // model grid: row r, character c is '0', 'P', 'N' or ' '
  int StringGrid1Rows = 20, StringGrid1Cols = 20;  // size of the model grid shown
  std::array<bool, 10> CheckListBox1{};  // objects kept fixed by Repeat Last Command
  std::string FontName = "MS Sans Serif";  // proportional font of the main window and pictures
  int NetReadFilter = 1, NetWriteFilter = 1, EpsFilter = 1;  // filter indices of the file dialogs
  double FruchtFaktor = 1.0;         // factor of the Fruchterman-Reingold layout
  int DecimalPlaces = 2;             // decimals of values in drawings and pictures
  double BlockOutDensity1M = 0.5;    // blockmodeling density thresholds
  double BlockDiaDensity1M = 0.75;
  double BlockOutDensity2M = 0.75;
  int BlockMinDomFunReg1M = 1, BlockMinDomFunReg2M = 1;  // minimum dominant/functional/regular
  int BlockRepetitions1M = 100, BlockRepetitions2M = 100;
  double LastFreeMemoryKB = -1;      // Info > Memory: free memory (kB) at the last call, -1: none
  // (Engineers adding an option: one line each, just above this comment.)
};

class State {
 public:
  explicit State(Platform& p);
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State();

  Platform& platform;

  // Object lists in creation order, their current objects and the numbers
  // the next objects get.
  //
  // The numbering rule. A session log is replayed by numbers: the k-th object
  // of a kind made after the log was begun stands for the k-th object of that
  // kind that the replay makes. So a number is used up only by an object that
  // its command leaves in memory or names in the session log. A command that
  // ends with a message and makes nothing leaves the numbering of every kind
  // as it was, and the numbers of scratch objects are given back, whether the
  // command ran from a menu, a window or a replayed line. NumberingScope
  // (below) holds the rule around every command; an object that a command
  // keeps must therefore be named in the log, or the numbers of the objects
  // made after it drift in the replay.
  std::vector<std::unique_ptr<net1>> Networks;
  net1* CurrentNetwork = nullptr;
  std::int32_t NetworkCounter = 1;
  std::vector<std::unique_ptr<clu1>> Partitions;
  clu1* CurrentPartition = nullptr;
  std::int32_t PartitionCounter = 1;
  std::vector<std::unique_ptr<clu1>> Permutations;
  clu1* CurrentPermutation = nullptr;
  std::int32_t PermutationCounter = 1;
  std::vector<std::unique_ptr<skupina>> Clusters;
  skupina* CurrentCluster = nullptr;
  std::int32_t ClusterCounter = 1;
  std::vector<std::unique_ptr<hier>> Hierarchies;
  hier* CurrentHierarchy = nullptr;
  std::int32_t HierarchyCounter = 1;
  std::vector<std::unique_ptr<vec>> Vectors;
  vec* CurrentVector = nullptr;
  std::int32_t VectorCounter = 1;

  clu1* SecondPartition = nullptr;
  clu1* ThirdPartition = nullptr;
  vec* SecondVector = nullptr;

  LineDescriptions LineDescriptionList;  // all shared line descriptions, never freed
  int LineDirectionMode = ModeAll;
  bool PlayingMacroFile = false;
  bool RecordingMacro = false;
  bool DrawWindowOff = false;
  bool VertexDataKept = true;  // false in the edition for very large networks

  // Non-zero while the last command is repeated: the bracket and ReportLine
  // then write nothing.
  int RepeatingLastCommand = 0;
  std::array<double, 16> CommandResults{};
  // Commands refused for want of memory (counted by MemoryShortage): a
  // macro line whose command was refused so fails, whatever its row says.
  int MemoryRefusals = 0;
  // Files refused for want of room, or stopped at the bound of a folder kept
  // in memory (counted by RoomForFile): their macro lines fail as well.
  int FileRoomRefusals = 0;
  // Files a writer could not write, or refused to write with values its
  // readers would not get back (counted by WarnWriteFailure): their macro
  // lines fail too, whatever the worker goes on to do.
  int WriteFailures = 0;
  // Repeat Last Command logs its result vectors after the repetitions. While
  // nothing else was logged since (the log file and its size as they were
  // then), the next Repeat Last Command goes on with the command it repeated.
  struct RepeatedCommand {
    std::string line, logFile;
    std::uintmax_t logSize = 0;
  } LastRepeated;
  // The command results of the runs of the last repetition (run 0 the
  // logged run), as its REPEATRESULTS lines record them.
  std::vector<std::array<double, 16>> RepeatResults;

  double LastProgressTime = 0;
  double CommandStartTime = 0;
  std::string CurrentLine;  // the line just read by a file reader

  Options options;
  Random random;
  ReportModel report;
  SessionLog log;
  Selectors selectors;

  std::string WorkingDirectory;
  std::string ReportFileName;
  std::string Net_Dir, Export_Dir, Macro_Dir, Model_Dir;

  // Re-seeds the random generator from the platform's clock.
  void Randomize() { random.Seed(platform.ClockSeed()); }

  // Appends a new network of n vertices (first mode dimen2) to the list,
  // numbers it (under the numbering rule above) and makes it current. Its
  // vertices are not yet created.
  net1* NewNetwork(int n, int dimen2);
  // Appends a network made by MakeNetwork (with this state's VertexDataKept
  // and LineDescriptionList) as NewNetwork does: a generator may make a large
  // one on another thread meanwhile.
  net1* AddNetwork(std::unique_ptr<net1> net);
  // NewNetwork with default vertices and no lines.
  net1* NewEmptyNetwork(int n, int dimen2);

  net1* FindNetworkByTitle(std::string_view text) const;
  clu1* FindPartitionByTitle(std::string_view text) const;
  clu1* FindPermutationByTitle(std::string_view text) const;
  vec* FindVectorByTitle(std::string_view text) const;
  skupina* FindClusterByTitle(std::string_view text) const;
  hier* FindHierarchyByTitle(std::string_view text) const;

  // The first vertex of the current network whose label equals the text;
  // 0 when there is no such vertex (callers must handle 0).
  int FindVertexByLabelInCurrentNetwork(std::string_view text) const;

  // 1 when every line of the current network is an edge, 2 when every line
  // is an arc, 0 when it has no line, has loops or mixes both (with a warning).
  int CheckUndirectedOrDirected();

  // True when any object of any kind is loaded.
  bool AnyObjectLoaded() const;

  // The full name of a file in the working directory.
  std::string InWorkingDirectory(const std::string& name) const;
};

// Holds the numbering rule (see State) around one command. When the command
// ends, the counter of each kind comes down to one past the newest object of
// the kind left in memory or named in the session log, but never below its
// value when the command began: numbers that the command took for scratch
// objects, or for an object it dropped when it ended with a message, are
// given back. Scopes nest: each line of a replayed file runs in a scope of
// its own within the menu item's.
class NumberingScope {
 public:
  explicit NumberingScope(State& st);
  ~NumberingScope();
  NumberingScope(const NumberingScope&) = delete;
  NumberingScope& operator=(const NumberingScope&) = delete;

 private:
  State& st_;
  std::array<std::int32_t, kObjectKindCount> counters_;
  std::array<std::int32_t, kObjectKindCount> outerNamed_;  // the enclosing scope's
};

}  // namespace vexal
