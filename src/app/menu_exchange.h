// The items that hand objects to R and SPSS and write tab-delimited files
// (menu_exchange.cpp); registered by RegisterToolsCommands.
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterExchangeCommands(CommandRegistry& registry);

}  // namespace vexal
