// The Tools menu: objects handed to R and SPSS, tab-delimited exports, the
// paths of the R, SPSS and web browser programs, and up to 25 programs of
// the user's own choice (slots EP1 to EP25, started with their parameters in
// the network folder).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterToolsCommands(CommandRegistry& registry);

}  // namespace vexal
