// Items of acyclic networks, islands, tours and orderings, fragments, line
// values and vectors over networks (menu_structure.cpp, menu_vectorops.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

// Registers both files' handlers.
void RegisterStructureCommands(CommandRegistry& registry);
// The Net > Vector, Operations > Vector and neighbouring items (menu_vectorops.cpp).
void RegisterVectorOpsCommands(CommandRegistry& registry);

}  // namespace vexal
