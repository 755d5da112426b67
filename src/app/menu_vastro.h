// The Vastro menu (menu_vastro.cpp).
#pragma once

#include "app/command_skeleton.h"

namespace vexal {

void RegisterVastroCommands(CommandRegistry& registry);

}  // namespace vexal
