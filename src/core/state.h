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
  // numbers it and makes it current. Its vertices are not yet created.
  net1* NewNetwork(int n, int dimen2);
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

}  // namespace vexal
