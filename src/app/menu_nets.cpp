// Handlers of the Nets menu (two networks) and of the Operations items that
// shrink, extract, reorder and expand networks.
#include "app/command.h"
#include "app/menu_transform.h"

namespace vexal {

void RegisterNetsCommands(CommandRegistry&) {}

}  // namespace vexal
