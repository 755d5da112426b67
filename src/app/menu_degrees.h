// The Net > Partitions > Degree and Core items (menu_degrees.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterDegreesCommands(CommandRegistry& registry);

}  // namespace vexal
