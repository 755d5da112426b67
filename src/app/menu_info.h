// The Info menu's reports and the recoding of line values (menu_info.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterInfoCommands(CommandRegistry& registry);

}  // namespace vexal
