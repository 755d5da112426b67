// The Nets menu of two networks (menu_twonet.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterTwoNetCommands(CommandRegistry& registry);

}  // namespace vexal
