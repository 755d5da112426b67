// The Net > Components items (menu_components.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterComponentsCommands(CommandRegistry& registry);

}  // namespace vexal
