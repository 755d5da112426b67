// The shrinking items (menu_shrink.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterShrinkCommands(CommandRegistry& registry);

}  // namespace vexal
