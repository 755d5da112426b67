// The main window's Draw menu: opens the drawing window on the current
// network, coloured by the partition and sized by vectors as each item says.
#pragma once

namespace vexal {

class CommandRegistry;
class DrawingSession;

void RegisterDrawCommands(CommandRegistry& registry, DrawingSession& session);

}  // namespace vexal
