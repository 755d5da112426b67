// The Net > Vector, Operations > Vector and neighbouring items (menu_vectorops.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterVectorOpsCommands(CommandRegistry& registry);

}  // namespace vexal
