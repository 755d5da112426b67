// The path, distance and flow items of the Net menu, and the influence items
// of Net > Partitions > Domain and Operations > Expand Partition
// (menu_paths.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterPathCommands(CommandRegistry& registry);

}  // namespace vexal
