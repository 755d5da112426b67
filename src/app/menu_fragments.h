// The Nets > Fragment item (menu_fragments.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterFragmentsCommands(CommandRegistry& registry);

}  // namespace vexal
