// The two blockmodeling windows without their widgets.
#include "blockmodel/blockmodel_window_model.h"

#include <algorithm>
#include <filesystem>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

namespace {

// Keeps what the one-mode and two-mode windows show and turns clicks into changes of the engine's
// model, parameters and constraints or of the shared options. Open is the centre: choosing a model
// or changing a cluster count passes through it, and it fills in a preset, reads a model file or
// shows the grid, then fits the cluster counts to the network. Handlers ask for a value in a
// dialog, give up without a change when it is refused, and otherwise store it and call Changed.
// RunClick copies the settings into a request for the engine of the window's mode. Rows, columns,
// vertices and clusters count from 1, while block types and list items count from 0.
constexpr const char* kModelFilter = "Model data files (*.mdl)|*.mdl";

// The link callbacks are optional: an empty one yields the given default instead of being called,
// which would throw.
bool Flag(const std::function<bool()>& f, bool otherwise) { return f ? f() : otherwise; }

std::string FolderOf(const std::string& file) {
  return std::filesystem::path(file).parent_path().string();
}

}  // namespace

BlockmodelWindowModel::BlockmodelWindowModel(State& state, bool isTwoMode)
    : st(state), twoMode(isTwoMode) {
  availableText = AvailableItems().front();
}

// The cast gives both branches the common base type; without it the conditional would have two
// unrelated engine types and would not compile.
BlockmodelEngine& BlockmodelWindowModel::Engine() {
  return twoMode ? static_cast<BlockmodelEngine&>(twoModeEngine) : oneMode;
}
const BlockmodelEngine& BlockmodelWindowModel::Engine() const {
  return twoMode ? static_cast<const BlockmodelEngine&>(twoModeEngine) : oneMode;
}

// ---- Texts ----

const std::vector<std::string>& BlockmodelWindowModel::ModelItems() {
  static const std::vector<std::string> items{"Structural Equivalence", "Regular Equivalence",
                                              "User Defined", "Load MDL File"};
  return items;
}

// The order of these texts is part of the logic: AddConstraintDoubleClick derives the kind of
// constraint from the position of the chosen text. Moving or inserting an item means changing the
// switch there as well.
const std::vector<std::string>& BlockmodelWindowModel::AvailableItems() const {
  static const std::vector<std::string> one{
      "Vertex belongs to selected cluster", "Vertex does not belong to selected cluster",
      "Two vertices in the same cluster",   "Two vertices in different clusters",
      "Minimum size of selected cluster",   "Maximum size of selected cluster"};
  static const std::vector<std::string> two{
      "Vertex belongs to selected cluster",   "Vertex does not belong to selected cluster",
      "Two vertices in the same cluster",     "Two vertices in different clusters",
      "Minimum size of selected ROW cluster", "Minimum size of selected COL cluster",
      "Maximum size of selected ROW cluster", "Maximum size of selected COL cluster"};
  return twoMode ? two : one;
}

std::string BlockmodelWindowModel::RepetitionsCaption() const {
  const int r = twoMode ? st.options.BlockRepetitions2M : st.options.BlockRepetitions1M;
  return IntToStr(r) + (twoMode ? " rep." : " repetitions");
}

std::string BlockmodelWindowModel::ClustersCaption() const {
  return twoMode ? IntToStr(rowClusters) + " ROW clusters" : IntToStr(clustersAsked) + " clusters";
}

std::string BlockmodelWindowModel::ColumnClustersCaption() const {
  return IntToStr(columnClusters) + " COL clusters";
}

std::string BlockmodelWindowModel::RunCaption() const {
  const std::size_t m = Engine().constraints.size();
  return m == 0 ? "RUN" : "RUN  [Constraints=" + IntToStr(static_cast<int>(m)) + "]";
}

std::string BlockmodelWindowModel::MinSizeCaption() const {
  return "Min. dom/fun/reg size: " +
         IntToStr(twoMode ? st.options.BlockMinDomFunReg2M : st.options.BlockMinDomFunReg1M);
}

std::string BlockmodelWindowModel::CellText(int row, int column) const {
  std::string text;
  // The short names of the allowed types are joined, each followed by a space; a cell that allows
  // no type gives an empty text.
  for (int t = 0; t < TypeCount(); ++t)
    if (TypeAllowed(Engine().model.Allowed(row, column), t)) text += std::string(BlockShortName(t)) + " ";
  return text;
}

std::vector<std::string> BlockmodelWindowModel::WeightItems() const {
  std::vector<std::string> items;
  for (int t = 0; t < TypeCount(); ++t) {
    std::string item = RealToStr(6, 3, Engine().types.weight[t]) + " " + BlockLongName(t);
    // The density block type also shows its density options: one value in 2-mode, the diagonal and
    // the outside density in 1-mode. WeightDoubleClick edits the same options.
    if (t == kBlockDen)
      item += twoMode ? " [" + RealToStr(0, 2, st.options.BlockOutDensity2M) + "]"
                      : " [" + RealToStr(0, 2, st.options.BlockDiaDensity1M) + " " +
                            RealToStr(0, 2, st.options.BlockOutDensity1M) + "]";
    items.push_back(item);
  }
  return items;
}

std::vector<std::string> BlockmodelWindowModel::PriorityItems() const {
  std::vector<std::string> items;
  for (int t = 0; t < TypeCount(); ++t) {
    const int p = Engine().types.priority[t];
    items.push_back((p < 10 ? "  " : "") + IntToStr(p));
  }
  return items;
}

std::vector<std::string> BlockmodelWindowModel::TypeItems() const {
  std::vector<std::string> items;
  for (int t = 0; t < TypeCount(); ++t)
    items.push_back((t <= 9 ? "  " + IntToStr(t) : IntToStrWidth(t, 2)) + "." + BlockLongName(t));
  return items;
}

std::string BlockmodelWindowModel::PenaltyCaption() const {
  // Before a cell is selected there is no table entry to read, so the caption shows 1, the penalty
  // that a preset gives its cells.
  if (selectedRow < 1 || selectedColumn < 1) return "1";
  return IntToStr(Engine().model.Penalty(selectedRow, selectedColumn));
}

// ---- Counts ----

int BlockmodelWindowModel::VertexCount() const {
  return st.CurrentNetwork != nullptr ? st.CurrentNetwork->dimen : 0;
}

int BlockmodelWindowModel::FirstModeCount() const {
  return st.CurrentNetwork != nullptr ? st.CurrentNetwork->dimen2 : 0;
}

int BlockmodelWindowModel::LargestClassOfPartition() const {
  const clu1* p = st.CurrentPartition;
  // Stays 0 without a partition, which callers take as no clusters at all.
  int largest = 0;
  if (p != nullptr)
    for (int v = 1; v <= p->dimen; ++v) largest = std::max(largest, p->p[v]);
  return largest;
}

// The highest cluster number a 1-mode constraint may name: the number asked for in random mode,
// otherwise the largest one in the partition. It can be 0 when there is no partition, and then
// askCluster refuses.
int BlockmodelWindowModel::ClusterBound() const {
  if (twoMode) return rowClusters;
  return random ? clustersAsked : std::clamp(LargestClassOfPartition(), 0, kMaxBlockClusters);
}

// ---- Opening ----

void BlockmodelWindowModel::ApplyPreset(BlockTypeSet set) {
  // A preset replaces the whole model, constraints included. Since Open applies it again after a
  // change of the cluster count, constraints added under a preset do not outlast such a change.
  Engine().constraints.clear();
  // An earlier model file may have left a smaller size here, which would go on limiting the number
  // of clusters.
  modelSize = kMaxBlockClusters;
  Engine().model.Fill(set, 1);
}

void BlockmodelWindowModel::ShowGrid(int rows, int columns) {
  gridRows = std::clamp(rows, 1, kMaxBlockClusters);
  gridColumns = std::clamp(columns, 1, kMaxBlockClusters);
  const int by = twoMode ? gridColumns : gridRows;
  // The more columns, the narrower each one: 5 columns get 100, 7 get 80 and 20 get 30. In 1-mode
  // the grid is square, so the rows serve as the count.
  columnWidth = by <= 5 ? 100 : by <= 8 ? 80 : by <= 11 ? 60 : by <= 16 ? 40 : 30;
  gridVisible = saveVisible = constraintsVisible = true;
  // The listed items all have at least 32 characters, so a text shorter than 30 is none of them
  // and gives way to the first item.
  if (Utf8Length(availableText) < 30) availableText = AvailableItems().front();
}

// In random mode the clusters stay within what the model table and the
// network can hold, whatever a model file or a button said.
void BlockmodelWindowModel::ClampClusters() {
  if (!twoMode) {
    if (!random) return;
    // With a model size of 4, a request for 9 clusters first drops to 4, and a network of 3
    // vertices then lowers it to 3. The last step is skipped below 2 vertices, because std::clamp
    // needs its lower bound not to exceed its upper one.
    clustersAsked = std::min(clustersAsked, modelSize);
    if (clustersAsked <= 0) clustersAsked = 2;
    const int most = std::min(kMaxBlockClusters, VertexCount());
    if (most >= 2) clustersAsked = std::clamp(clustersAsked, 2, most);
    return;
  }
  if (!random) return;
  // The first f vertices form the row mode and the remaining s the column mode, so each cluster
  // count has its own limit. With f = 3 and 10 vertices, there can be at most 3 ROW and 7 COL
  // clusters.
  const int f = FirstModeCount(), s = VertexCount() - f;
  const int mostRows = std::min(kMaxBlockClusters, f), mostCols = std::min(kMaxBlockClusters, s);
  if (mostRows >= 2) rowClusters = std::clamp(rowClusters, 2, mostRows);
  if (mostCols >= 2) columnClusters = std::clamp(columnClusters, 2, mostCols);
  // Open copies clustersAsked into rowClusters in random mode, so the two must agree here or the
  // next Open would undo the clamp. The hint follows because ColumnClustersClick starts from it.
  clustersAsked = rowClusters;
  columnHint = IntToStr(columnClusters);
}

// Sets the window up for the current modelIndex. The cluster counts are settled first, then a
// model file may override them, and the model is applied last. askFile is false when just a
// cluster count has changed, so a file model is kept and not asked for again.
void BlockmodelWindowModel::Open(bool randomStart, bool askFile) {
  random = randomStart;
  if (modelIndex < 0) modelIndex = kStructuralEquivalenceItem;
  gridVisible = saveVisible = cellEditorVisible = constraintsVisible = false;
  clusterButtonsVisible = repetitionsVisible = random;
  advancedVisible = !Flag(link.restrictedOptions, true);
  visible = true;
  if (!twoMode) {
    if (random && clustersAsked == 0) clustersAsked = 2;
    // Zero marks the count as unset, so a later switch back to random mode starts from 2.
    if (!random) clustersAsked = 0;
  } else if (random) {
    if (clustersAsked == 0) clustersAsked = 2;
    rowClusters = clustersAsked;
    if (columnClusters == 0) columnClusters = 2;
  } else {
    clustersAsked = 0;
    const clu1* p = st.CurrentPartition;
    const int f = FirstModeCount();
    // Column clusters are numbered on from the row clusters, so the row maximum must be known
    // before the second loop. With f = 3 and the entries 1 2 2 3 4, the rows give 2 and the
    // columns give 4 - 2 = 2.
    rowClusters = columnClusters = 0;
    if (p != nullptr)
      for (int v = 1; v <= p->dimen; ++v) {
        if (v <= f) rowClusters = std::max(rowClusters, p->p[v]);
      }
    if (p != nullptr)
      for (int v = f + 1; v <= p->dimen; ++v) columnClusters = std::max(columnClusters, p->p[v] - rowClusters);
    // Clamped after both loops, since the subtraction needs the unclamped row maximum. The lower
    // bound of 1 covers a missing partition.
    rowClusters = std::clamp(rowClusters, 1, kMaxBlockClusters);
    columnClusters = std::clamp(columnClusters, 1, kMaxBlockClusters);
    columnHint = IntToStr(columnClusters);
  }
  if (modelIndex != kUserDefinedItem) constraintText.clear();
  bool fileLoaded = false;
  if (modelIndex == kLoadModelFileItem && askFile) {
    // ModelChosen saved this index before it switched to the file item. A refused file returns to
    // it, and fileLoaded is then set too, so that no preset overwrites the model still in the
    // engine. After a cancelled dialog or a file that cannot be opened, the choice becomes
    // structural equivalence and its preset is applied.
    const int before = previousModelIndex_;
    switch (LoadModelFile()) {
      case Loaded::Yes: fileLoaded = true; break;
      case Loaded::Refused: modelIndex = before; fileLoaded = true; break;
      case Loaded::No: modelIndex = kStructuralEquivalenceItem; break;
    }
  }
  // Done before the switch, because the user-defined case takes the size of its grid from these
  // counts.
  ClampClusters();
  switch (modelIndex) {
    case kStructuralEquivalenceItem:
      modelName = ModelItems()[kStructuralEquivalenceItem];
      if (!fileLoaded) ApplyPreset(kStructuralEquivalenceSet);
      break;
    case kRegularEquivalenceItem:
      modelName = ModelItems()[kRegularEquivalenceItem];
      if (!fileLoaded) ApplyPreset(kRegularEquivalenceSet);
      break;
    // No preset is applied here: the grid starts from the cells and constraints the engine already
    // holds, so a preset or a loaded file can serve as a starting point.
    case kUserDefinedItem: {
      modelName = ModelItems()[kUserDefinedItem];
      modelSize = kMaxBlockClusters;
      const int kk = random ? clustersAsked : LargestClassOfPartition();
      if (twoMode) ShowGrid(rowClusters, columnClusters);
      else ShowGrid(kk, kk);
      break;
    }
    default: break;  // a model file: it stays as it was read
  }
  ClampClusters();
  RefreshConstraintItems();
  Changed();
}

// The engine is left alone until the file has been read in full, so the No and Refused results
// keep the previous model and constraints. Open relies on that difference to decide whether a
// preset may follow.
BlockmodelWindowModel::Loaded BlockmodelWindowModel::LoadModelFile() {
  FileRequest request;
  request.title = "Load MDL File";
  request.filter = kModelFilter;
  request.initialDir = st.Model_Dir;
  request.fileName = modelName;
  const std::optional<FileAnswer> answer = st.platform.OpenFile(request);
  if (!answer || answer->files.empty()) return Loaded::No;
  const std::string file = answer->files.front();
  // Remembered before reading, so the next dialog opens in this folder even if the file turns out
  // to be unusable.
  st.Model_Dir = FolderOf(file);
  ModelFileData data;
  std::string message;
  switch (ReadModelFile(file, twoMode, data, message)) {
    case ModelFileStatus::CannotOpen:
      st.platform.ShowWarning("Cannot open the file");
      return Loaded::No;
    case ModelFileStatus::Refused:
      // The model read before stays as it was.
      st.platform.ShowWarning(message);
      return Loaded::Refused;
    case ModelFileStatus::Read: break;
  }
  // From here on the name is the full path: it goes into the run's request and is offered as the
  // file name the next time a model is loaded.
  modelName = file;
  BlockmodelEngine& e = Engine();
  e.model = data.model;
  e.constraints = data.constraints;
  if (!twoMode) {
    // An empty file sets no limit of its own, so the full table size applies. Otherwise the size
    // in the file caps the clusters, here and later in ClampClusters and ClustersClick.
    modelSize = data.empty ? kMaxBlockClusters : data.modelSize;
    // Given-partition mode stays so: the partition says how many clusters.
    if (random) clustersAsked = data.empty ? kMaxBlockClusters : std::min(data.clusters, modelSize);
  } else if (random && !data.empty) {
    clustersAsked = rowClusters = data.clusters;
    columnClusters = data.columnClusters;
  }
  // Listed after the cluster counts have been taken over, because the text of a 2-mode constraint
  // depends on rowClusters.
  if (data.constraintsFound) {
    ReportLine(st, "");
    ReportLine(st, "Constraints found in Model file:");
    ReportLine(st, Dashes(37));
    for (const BlockConstraint& c : e.constraints) ReportLine(st, ConstraintText(c));
    ReportLine(st, Dashes(37));
  }
  // A message can come with a successful read as well; it is shown, but the model still counts as
  // loaded.
  if (!message.empty()) st.platform.ShowWarning(message);
  return Loaded::Yes;
}

void BlockmodelWindowModel::ModelChosen(int index) {
  if (index < 0 || index >= static_cast<int>(ModelItems().size())) return;
  // Must be saved before modelIndex changes, as Open falls back on it when a model file is
  // refused.
  previousModelIndex_ = modelIndex;
  modelIndex = index;
  Open(Flag(link.randomMode, random), true);
}

// ---- Buttons ----

void BlockmodelWindowModel::RepetitionsClick() {
  int& r = twoMode ? st.options.BlockRepetitions2M : st.options.BlockRepetitions1M;
  // The dialog works on a copy, so the option changes after an accepted answer and not before.
  std::int32_t value = r;
  if (!InputInteger(st, twoMode ? "Number of repetitions " : "Number of repetitions", "", value)) return;
  r = value;
  Changed();
}

void BlockmodelWindowModel::ClustersClick() {
  const int n = twoMode ? FirstModeCount() : VertexCount();
  // In 1-mode the loaded model limits the count too: a model of size 4 on a network of 10 vertices
  // allows 2 to 4 clusters. In 2-mode the bound is the size of the first mode.
  const int most = twoMode ? std::min(kMaxBlockClusters, n) : std::min({modelSize, kMaxBlockClusters, n});
  if (most < 2) {
    st.platform.ShowWarning(twoMode ? "Network with at least 2 vertices in each mode needed!"
                                    : "Network with at least 2 vertices needed!");
    return;
  }
  std::int32_t k = twoMode ? rowClusters : clustersAsked;
  if (!InputIntegerInRange(st, twoMode ? "Number of ROW clusters" : "Number of clusters",
                           "Number between 2 and " + IntToStr(most), k, 2, most))
    return;
  // Both counts are set before Open, which in random mode takes rowClusters from clustersAsked and
  // would otherwise bring back the old number.
  clustersAsked = k;
  if (twoMode) rowClusters = k;
  Open(Flag(link.randomMode, random), false);
}

void BlockmodelWindowModel::ColumnClustersClick() {
  if (!twoMode) return;
  const int most = std::min(kMaxBlockClusters, VertexCount() - FirstModeCount());
  if (most < 2) {
    st.platform.ShowWarning("Network with at least 2 vertices in each mode needed!");
    return;
  }
  // A hint that is not a number gives 0 as the starting value; the dialog's range still demands at
  // least 2.
  std::int32_t k = StrToIntOrZero(columnHint);
  if (!InputIntegerInRange(st, "Number of COL clusters", "Number between 2 and " + IntToStr(most), k, 2,
                           most))
    return;
  columnClusters = k;
  columnHint = IntToStr(k);
  Open(Flag(link.randomMode, random), false);
}

bool BlockmodelWindowModel::RunClick() {
  // Random mode makes its own starting partitions, so this check concerns the given-partition
  // mode.
  if (!random && (st.CurrentNetwork == nullptr || st.CurrentPartition == nullptr ||
                  st.CurrentPartition->dimen != st.CurrentNetwork->dimen)) {
    st.platform.ShowWarning("Network and Partition of equal size needed!");
    return false;
  }
  BlockmodelRunRequest r;
  r.random = random;
  r.clusters = twoMode ? rowClusters : clustersAsked;
  r.columnClusters = columnClusters;
  r.repetitions = twoMode ? st.options.BlockRepetitions2M : st.options.BlockRepetitions1M;
  r.modelName = modelName;
  r.shortReport = Flag(link.shortReport, true);
  r.restricted = Flag(link.restrictedOptions, true);
  r.trace = trace;
  const bool ran = twoMode ? twoModeEngine.Run(st, r) : oneMode.Run(st, r);
  // Other views are told about new objects after a successful run only, and the callback may be
  // unset.
  if (ran && link.objectsChanged) link.objectsChanged();
  Changed();
  return ran;
}

void BlockmodelWindowModel::SaveModelClick() {
  FileRequest request;
  request.title = "Save as MDL File";
  request.filter = kModelFilter;
  request.initialDir = st.Model_Dir;
  const std::optional<FileAnswer> answer = st.platform.SaveFile(request);
  if (!answer || answer->files.empty()) return;
  const std::string file = ModelFileName(answer->files.front());
  st.Model_Dir = FolderOf(file);
  // Just the part of the table shown in the grid is written, so the size set by the last ShowGrid
  // decides how many rows and columns the file gets.
  WriteModelFile(st, file, ModelFileText(Engine().model, gridRows, gridColumns, twoMode, Engine().constraints));
}

// ---- The model grid and the cell editor ----

void BlockmodelWindowModel::SelectCell(int row, int column) {
  // The table counts from 1, so 0 is not a cell. This check keeps the selection inside the table
  // for CellTypesChosen and PenaltyClick, which test no more than whether a row is selected.
  if (row < 1 || column < 1 || row > kMaxBlockClusters || column > kMaxBlockClusters) return;
  selectedRow = row;
  selectedColumn = column;
  cellEditorVisible = true;
  Changed();
}

void BlockmodelWindowModel::CellTypesChosen(BlockTypeSet set) {
  if (selectedRow < 1) return;
  // The mask drops bits beyond the types of this mode: with 9 types it is (1 << 9) - 1 = 511,
  // which leaves bits 0 to 8.
  Engine().model.Allowed(selectedRow, selectedColumn) =
      static_cast<BlockTypeSet>(set & ((1u << TypeCount()) - 1));
  Changed();
}

void BlockmodelWindowModel::PenaltyClick() {
  if (selectedRow < 1) return;
  // A reference into the model table; it is written after the dialog accepts, so a cancel keeps
  // the old penalty.
  std::int32_t& penalty = Engine().model.Penalty(selectedRow, selectedColumn);
  std::int32_t value = penalty;
  if (!InputIntegerInRange(st, "Input Penalty", "Number between 1 and 1000000", value, 1, 1000000)) return;
  penalty = value;
  Changed();
}

// ---- Weights, priorities and the other parameters ----

void BlockmodelWindowModel::WeightDoubleClick(int type) {
  if (type < 0 || type >= TypeCount()) return;
  double w = Engine().types.weight[type];
  if (!InputRealInRange(st, "New weight ", w, 0, 999999)) return;
  // Stored before the density questions, so cancelling those does not take back the new weight.
  Engine().types.weight[type] = w;
  Changed();
  if (type != kBlockDen) return;
  if (twoMode) {
    InputRealInRange(st, "Density", st.options.BlockOutDensity2M, 0.00001, 1);
  } else if (InputRealInRange(st, "Dia-density", st.options.BlockDiaDensity1M, 0.00001, 1)) {
    InputRealInRange(st, "Out-density", st.options.BlockOutDensity1M, 0.00001, 1);
  }
  Changed();
}

void BlockmodelWindowModel::PriorityDoubleClick(int type) {
  if (type < 0 || type >= TypeCount()) return;
  std::int32_t p = Engine().types.priority[type];
  // Priorities run from 1 to the number of types. The display is refreshed even when the exchange
  // reports failure.
  if (!InputIntegerInRange(st, "Priority", "Number between 1 and " + IntToStr(TypeCount()), p, 1,
                           TypeCount()))
    return;
  if (!Engine().types.ExchangePriority(type, p)) st.platform.ShowMessage("Priorities are not OK!");
  Changed();
}

void BlockmodelWindowModel::MinSizeClick() {
  const int f = FirstModeCount(), n = VertexCount();
  // The larger mode sets the limit in 2-mode: with 4 of 10 vertices in the first mode it is max(4,
  // 6) = 6. Without a network it is 0 and the click does nothing.
  const int most = twoMode ? std::max(f, n - f) : n;
  if (most < 1) return;
  int& size = twoMode ? st.options.BlockMinDomFunReg2M : st.options.BlockMinDomFunReg1M;
  std::int32_t v = size;
  if (!InputIntegerInRange(st, "Min. dom/fun/reg size", "Input number between 1 and " + IntToStr(most), v,
                           1, most))
    return;
  size = v;
  Changed();
}

void BlockmodelWindowModel::ErrorKindClick(int index) {
  // Maps the list position to the engine's numbering: item 1 becomes 2 (size), and other positions
  // become 1 (constant).
  Engine().errorKind = index == 1 ? 2 : 1;
  Changed();
}

void BlockmodelWindowModel::AveragingClick(int index) {
  Engine().averaging = index == 1 ? 1 : 0;
  Changed();
}

void BlockmodelWindowModel::TraceClick(bool checked) {
  trace = checked;
  Changed();
}

void BlockmodelWindowModel::IgnoreDiagonalClick(bool checked) {
  twoModeEngine.ignoreDiagonal = checked;
  Changed();
}

// ---- Constraints ----

std::string BlockmodelWindowModel::ConstraintText(const BlockConstraint& c) const {
  return twoMode ? TwoModeConstraintText(c, FirstModeCount(), rowClusters) : OneModeConstraintText(c);
}

// Keeps the texts in the same order as the engine's constraints. RemoveConstraintDoubleClick uses
// a position in one list as an index into the other, so this must run after each change of the
// constraints, and after a change of rowClusters, which the 2-mode texts depend on.
void BlockmodelWindowModel::RefreshConstraintItems() {
  constraintItems.clear();
  for (const BlockConstraint& c : Engine().constraints) constraintItems.push_back(ConstraintText(c));
}

void BlockmodelWindowModel::ConstraintChosen(const std::string& text) {
  constraintText = text;
  Changed();
}

void BlockmodelWindowModel::RemoveConstraintDoubleClick() {
  // The selection is held as text, so of two constraints with the same text the first is removed.
  const auto it = std::find(constraintItems.begin(), constraintItems.end(), constraintText);
  if (it == constraintItems.end()) return;
  const std::size_t index = static_cast<std::size_t>(it - constraintItems.begin());
  // The question leaves out the first 8 characters of the item. The min keeps the start within the
  // text, as substr throws when it lies past the end.
  if (!st.platform.AskYesNo("Remove constraint\n" + constraintText.substr(std::min<std::size_t>(8, constraintText.size()))))
    return;
  std::vector<BlockConstraint>& all = Engine().constraints;
  if (index < all.size()) all.erase(all.begin() + static_cast<std::ptrdiff_t>(index));
  RefreshConstraintItems();
  // The selection moves to the constraint that took the removed one's place; after removing the
  // last in the list it becomes empty.
  constraintText = index < constraintItems.size() ? constraintItems[index] : std::string();
  Changed();
}

void BlockmodelWindowModel::AvailableChosen(const std::string& text) {
  availableText = text;
  Changed();
}

bool BlockmodelWindowModel::AskPenalty(std::int32_t& penalty) {
  // The suggested value is 100, whatever the caller passed in.
  penalty = 100;
  return InputIntegerInRange(st, "Input penalty", "Number between 1 and 1000000", penalty, 1, 1000000);
}

void BlockmodelWindowModel::AddConstraint(const BlockConstraint& c) {
  Engine().constraints.push_back(c);
  RefreshConstraintItems();
  // The list cannot be empty here, because a constraint has just been added and the texts rebuilt
  // from it.
  constraintText = constraintItems.back();
  Changed();
}

void BlockmodelWindowModel::AddConstraintDoubleClick() {
  const std::vector<std::string>& items = AvailableItems();
  const auto it = std::find(items.begin(), items.end(), availableText);
  if (it == items.end()) return;
  const int item = static_cast<int>(it - items.begin());
  const int n = VertexCount();
  if (n < 1) return;
  const std::size_t room = twoMode ? kMaxTwoModeConstraints : kMaxOneModeConstraints;
  // Checked before the dialogs, so the user does not answer several questions for a constraint
  // that has no room.
  if (Engine().constraints.size() >= room) {
    st.platform.ShowWarning("At most " + IntToStr(static_cast<int>(room)) + " constraints are allowed!");
    return;
  }
  const int f = FirstModeCount();
  // A vertex by number or label, 1..n.
  auto askVertex = [&](const std::string& caption, std::int32_t& v) {
    // In 2-mode the question is repeated until the number lies in 1..n or the user cancels. With f
    // = 3 and n = 8 the prompt reads "Input vertex 1-3,4-8".
    if (!twoMode) return InputVertex(st, v, caption);
    for (;;) {
      std::string prompt = "Input vertex 1-" + IntToStr(f) + "," + IntToStr(f + 1) + "-" + IntToStr(n);
      if (!InputVertexNumberOrLabel(st, caption, prompt, v)) return false;
      if (v >= 1 && v <= n) return true;
    }
  };
  auto askCluster = [&](const std::string& caption, int bound, std::int32_t& c) {
    // There is no cluster to choose from, for example in given-partition mode without a partition,
    // so the whole addition is dropped without a dialog.
    if (bound < 1) return false;
    return InputIntegerInRange(st, caption, "Number between 1 and " + IntToStr(bound), c, 1, bound);
  };
  BlockConstraint c;
  std::int32_t v = 1, w = 1, k = 1, m = 1, penalty = 100;
  switch (item) {
    case 0:
    case 1: {
      if (!askVertex("Input vertex", v)) return;
      // In 2-mode the vertex decides which clusters can be chosen: above f it belongs to the
      // column mode, otherwise to the row mode.
      const int bound = twoMode ? (v > f ? columnClusters : rowClusters) : ClusterBound();
      if (!askCluster("Input cluster", bound, k) || !AskPenalty(penalty)) return;
      // Constraint kinds count from 1 and items from 0, so item 0 is stored as kind 1 and item 1
      // as kind 2.
      c = {item + 1, penalty, v, k};
      break;
    }
    case 2:
    case 3: {
      if (!askVertex("Input first vertex", v) || !askVertex("Input second vertex", w)) return;
      // True when the vertices lie on different sides of f: with f = 3, vertices 2 and 5 are
      // refused while 1 and 3 pass.
      if (twoMode && (v <= f) != (w <= f)) {
        st.platform.ShowWarning("Two vertices from the same mode must be selected!");
        return;
      }
      if (!AskPenalty(penalty)) return;
      c = {item + 1, penalty, v, w};
      break;
    }
    default: {
      // 1-mode: 4 minimum, 5 maximum; 2-mode: 4 and 5 minimum of a ROW and
      // a COL cluster, 6 and 7 maximum.
      const bool minimum = twoMode ? item <= 5 : item == 4;
      const bool column = twoMode && (item == 5 || item == 7);
      const int bound = !twoMode ? ClusterBound() : column ? columnClusters : rowClusters;
      // A cluster cannot hold more vertices than its mode has, so this bounds the size: n in
      // 1-mode, n - f for a COL cluster and f for a ROW cluster.
      const int most = !twoMode ? n : column ? n - f : f;
      if (!askCluster(!twoMode ? "Input cluster" : column ? "Input COL cluster" : "Input ROW cluster", bound, k))
        return;
      // The max keeps the upper bound from falling below the lower bound of 1 when a mode has no
      // vertices.
      if (!InputIntegerInRange(st, minimum ? "Minimum number of vertices" : "Maximum number of vertices",
                               "Number between 1 and " + IntToStr(most), m, 1, std::max(1, most)) ||
          !AskPenalty(penalty))
        return;
      // Both modes share kind 5 for a minimum and 6 for a maximum, so ROW and COL are told apart
      // by the cluster number. COL clusters follow the ROW clusters: with 3 ROW clusters, COL
      // cluster 2 is stored as 5. The third field holds the size here, not a vertex.
      c = {minimum ? 5 : 6, penalty, m, column ? rowClusters + k : k};
      break;
    }
  }
  AddConstraint(c);
}

}  // namespace vexal
