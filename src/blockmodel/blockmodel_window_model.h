// The two blockmodeling windows without their widgets: "1-Mode BlockModeling"
// and "2-Mode BlockModeling". Each holds its engine (which lives as long as
// the program), the model selector, the model grid with the editor of the
// selected cell, the weights and priorities, the error kind, the averaging
// rule, the minimum size, the cluster and repetition buttons, the
// constraints, and RUN. The Qt windows (ui/) show a model and hand every user
// action to it; tests drive it headless over a scripted platform.
//
// The densities, the minimum sizes and the repetitions are options of the
// program (State::options), which the settings file keeps; the window reads
// and writes them there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "blockmodel/model_file.h"
#include "blockmodel/onemode_blockmodel.h"
#include "blockmodel/twomode_blockmodel.h"

namespace vexal {

class State;

// What a blockmodeling window reads of the main window.
struct BlockmodelMainLink {
  std::function<bool()> restrictedOptions;  // Operations > Blockmodeling* > Restricted Options
  std::function<bool()> shortReport;        // ... > Short Report
  std::function<bool()> randomMode;         // the start mode of the last menu item (Tag 1)
  std::function<void()> objectsChanged;     // a RUN made partitions: show them
};

// The entries of the model selector.
enum BlockmodelModelItem : int {
  kStructuralEquivalenceItem = 0,
  kRegularEquivalenceItem = 1,
  kUserDefinedItem = 2,
  kLoadModelFileItem = 3,
};

class BlockmodelWindowModel {
 public:
  BlockmodelWindowModel(State& st, bool twoMode);

  State& st;
  const bool twoMode;
  BlockmodelMainLink link;
  OneModeBlockmodel oneMode;
  TwoModeBlockmodel twoModeEngine;
  BlockmodelEngine& Engine();
  const BlockmodelEngine& Engine() const;

  // ---- What the window shows ----
  bool visible = false;
  int modelIndex = -1;  // the selector; -1 before the first opening
  std::string modelName;
  int modelSize = kMaxBlockClusters;  // 1-mode: the clusters the model covers
  bool random = true;                 // the mode of the last opening
  int clustersAsked = 0;              // k (1-mode) or the ROW count; 0 with a given partition
  int rowClusters = 0, columnClusters = 0;  // 2-mode: kr and kc of the grid
  std::string columnHint = "2";             // 2-mode: the COL button's hint (kc)
  bool gridVisible = false, saveVisible = false, cellEditorVisible = false,
       constraintsVisible = false, clusterButtonsVisible = false, repetitionsVisible = false,
       advancedVisible = true;
  int gridRows = 0, gridColumns = 0, columnWidth = 100;
  int selectedRow = 0, selectedColumn = 0;  // 1-based; 0: no cell
  std::vector<std::string> constraintItems;  // the constraints of the model as texts
  std::string constraintText;                // the shown text of that list
  std::string availableText;                 // the constraint kind shown
  bool trace = false;
  int revision = 0;  // bumped by every change, so the window knows to show it

  static const std::vector<std::string>& ModelItems();
  const std::vector<std::string>& AvailableItems() const;
  std::string RepetitionsCaption() const;   // "100 repetitions" / "100 rep."
  std::string ClustersCaption() const;      // "2 clusters" / "2 ROW clusters"
  std::string ColumnClustersCaption() const;  // "2 COL clusters"
  std::string RunCaption() const;           // "RUN" or "RUN  [Constraints=<m>]"
  std::string MinSizeCaption() const;       // "Min. dom/fun/reg size: 1"
  std::string CellText(int row, int column) const;
  std::vector<std::string> WeightItems() const;
  std::vector<std::string> PriorityItems() const;
  std::vector<std::string> TypeItems() const;
  std::string PenaltyCaption() const;
  int TypeCount() const { return twoMode ? kTwoModeBlockTypes : kOneModeBlockTypes; }
  int ErrorKindIndex() const { return Engine().errorKind - 1; }
  int AveragingIndex() const { return Engine().averaging; }
  bool IgnoreDiagonal() const { return twoModeEngine.ignoreDiagonal; }

  // ---- Handlers ----
  // Prepares and shows the window in random-start or given-partition mode;
  // with askFile and "Load MDL File" selected, the model file is asked.
  void Open(bool randomStart, bool askFile);
  void ModelChosen(int index);            // the selector changed
  void RepetitionsClick();                // Button3
  void ClustersClick();                   // Button4
  void ColumnClustersClick();             // Button1 (2-mode)
  bool RunClick();                        // RUN; true when a RUN took place
  void SaveModelClick();                  // "Save as MDL File"
  void SelectCell(int row, int column);   // a grid cell, 1-based
  void CellTypesChosen(BlockTypeSet set); // the type list of the cell editor
  void PenaltyClick();                    // Panel1
  void WeightDoubleClick(int type);       // ListBox1
  void PriorityDoubleClick(int type);     // ListBox2
  void MinSizeClick();
  void ErrorKindClick(int index);         // RadioGroup1
  void AveragingClick(int index);         // RadioGroup2
  void TraceClick(bool checked);
  void IgnoreDiagonalClick(bool checked);
  void ConstraintChosen(const std::string& text);  // MConstraints' shown text
  void RemoveConstraintDoubleClick();              // MConstraints
  void AvailableChosen(const std::string& text);   // AConstraints' shown text
  void AddConstraintDoubleClick();                 // AConstraints

 private:
  void Changed() { ++revision; }
  int VertexCount() const;
  int FirstModeCount() const;
  // The clusters a constraint may name: the clusters asked for, or those of
  // the given partition.
  int ClusterBound() const;
  int LargestClassOfPartition() const;
  void ApplyPreset(BlockTypeSet set);
  enum class Loaded { Yes, No, Refused };
  Loaded LoadModelFile();
  void ShowGrid(int rows, int columns);
  void RefreshConstraintItems();
  void ClampClusters();
  std::string ConstraintText(const BlockConstraint& c) const;
  bool AskPenalty(std::int32_t& penalty);
  void AddConstraint(const BlockConstraint& c);

  int previousModelIndex_ = kStructuralEquivalenceItem;  // before the selector changed
};

}  // namespace vexal
