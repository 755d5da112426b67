// The Tools menu: the paths of the R, SPSS and web browser programs, up to 25
// programs of the user's own choice (slots EP1 to EP25, started with their
// parameters in the network folder), and the items of menu_exchange.h.
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterToolsCommands(CommandRegistry& registry);

}  // namespace vexal
