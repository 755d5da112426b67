// The items that transform networks: Net > Transform (transposition,
// removal and addition of lines and vertices, edges and arcs, line values,
// modes, multiple relations, line sorting), Net > Partitions > Default
// Labels Partition, the Nets menu of two networks, and the Operations items
// that shrink, extract, reorder and expand networks (menu_transform.cpp,
// menu_nets.cpp).
#pragma once

namespace vexal {

class CommandRegistry;
class MainWindowModel;
class LineEditorWindow;

void RegisterTransformCommands(CommandRegistry& registry);
// The Nets menu and the Operations items (menu_nets.cpp); called by
// RegisterTransformCommands.
void RegisterNetsCommands(CommandRegistry& registry);
// Net > Transform > Reduction and Operations > Identify (menu_reductions.cpp);
// called by RegisterTransformCommands.
void RegisterReductionCommands(CommandRegistry& registry);

// A double click on a network selector shows the network as text in the
// line editor window (and, with Auto Report, in the report).
void InstallNetworkViewer(MainWindowModel& model, LineEditorWindow& window);

}  // namespace vexal
