// The items that transform networks: Net > Transform (transposition,
// removal and addition of lines and vertices, edges and arcs, line values,
// modes, multiple relations, line sorting), Net > Partitions > Default
// Labels Partition and Operations > Expand Partition > Make Multiple
// Relations Network (menu_transform.cpp).
#pragma once

namespace vexal {

class CommandRegistry;
class MainWindowModel;
class LineEditorWindow;

void RegisterTransformCommands(CommandRegistry& registry);
// Net > Transform > Reduction and Operations > Identify (menu_reductions.cpp);
// called by RegisterTransformCommands.
void RegisterReductionCommands(CommandRegistry& registry);

// A double click on a network selector shows the network as text in the
// line editor window (and, with Auto Report, in the report).
void InstallNetworkViewer(MainWindowModel& model, LineEditorWindow& window);

}  // namespace vexal
