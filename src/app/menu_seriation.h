// The orderings of Operations > Permutation* (menu_seriation.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterSeriationCommands(CommandRegistry& registry);

}  // namespace vexal
