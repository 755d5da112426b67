// The File menu: read, edit, save, change the label of and dispose objects
// of every kind, and the project file. (Repeat Session belongs to the macro
// menu's file; Show Report Window, Refresh Objects and Exit to the main
// window's own handlers.)
#pragma once

#include <string>

namespace vexal {

struct ExportDialogSettings;
struct skupina;

class State;
class CommandRegistry;
class MainWindowModel;
class PartitionWindow;
class PermutationWindow;
class ClusterWindow;
class HierarchyWindow;
class VectorWindow;

// The program's editor windows of the five kinds of objects besides
// networks.
struct ObjectEditors {
  PartitionWindow* partition = nullptr;
  PermutationWindow* permutation = nullptr;
  ClusterWindow* cluster = nullptr;
  HierarchyWindow* hierarchy = nullptr;
  VectorWindow* vector = nullptr;
};

// Registers the File menu's handlers. Without the program's editor windows
// the editors are made on first use; the first handler run with a main
// window also installs them as its double-click viewers.
void RegisterFileCommands(CommandRegistry& registry);

// The File menu's Edit items and the double-click viewers of the selectors
// use the program's editor windows from now on (so a double-click on a
// selector lists the object before any File command ran).
void UseObjectEditors(MainWindowModel& model, const ObjectEditors& editors);

// The save dialogs of the six kinds (also the toolbar's save buttons).
// `exportDefaults` gives GraphML its keys' defaults (start values when null).
// With `clusterLabels` the network is written with that cluster's values as
// its vertex labels (Vastro > NETWORK: Save Network with Cluster Values as
// Vertex Labels).
bool SaveNetworkDialog(State& st, const ExportDialogSettings* exportDefaults = nullptr,
                       const skupina* clusterLabels = nullptr);
bool SavePartitionDialog(State& st, bool partition);
bool SaveVectorDialog(State& st);
bool SaveClusterDialog(State& st);
bool SaveHierarchyDialog(State& st);

}  // namespace vexal
