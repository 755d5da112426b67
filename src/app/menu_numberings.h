// The depth partition and the numbering items (menu_numberings.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterNumberingsCommands(CommandRegistry& registry);

}  // namespace vexal
