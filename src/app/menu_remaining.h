// Operations > Functional Composition and Reorder > Partition / Vector,
// Info > Network > Vertex Label -> Vertex Number, and the Vastro menu.
#pragma once

#include "app/command.h"

namespace vexal {

void RegisterRemainingCommands(CommandRegistry& registry);

}  // namespace vexal
