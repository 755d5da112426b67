// The File menu: read, edit, save, change the label of and dispose objects
// of every kind, and the project file. (Repeat Session belongs to the macro
// menu's file; Show Report Window, Refresh Objects and Exit to the main
// window's own handlers.)
#pragma once

#include <string>

namespace vexal {

struct ExportDialogSettings;

class State;
class CommandRegistry;
class MainWindowModel;

// Registers the File menu's handlers. The editor windows are made on first
// use; the first handler run with a main window also installs them as its
// double-click viewers.
void RegisterFileCommands(CommandRegistry& registry);

// Installs the object windows as the main window's viewers at once (so a
// double-click on a selector lists the object before any File command ran).
void InstallObjectViewers(MainWindowModel& model);

// The save dialogs of the six kinds (also the toolbar's save buttons).
// `exportDefaults` gives GraphML its keys' defaults (start values when null).
bool SaveNetworkDialog(State& st, const ExportDialogSettings* exportDefaults = nullptr);
bool SavePartitionDialog(State& st, bool partition);
bool SaveVectorDialog(State& st);
bool SaveClusterDialog(State& st);
bool SaveHierarchyDialog(State& st);

}  // namespace vexal
