// The extraction, removal and reordering items (menu_extract.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterExtractCommands(CommandRegistry& registry);

}  // namespace vexal
