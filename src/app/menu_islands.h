// The island items (menu_islands.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterIslandsCommands(CommandRegistry& registry);

}  // namespace vexal
