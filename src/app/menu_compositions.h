// Operations > Functional Composition and Reorder > Partition / Vector.
#pragma once

#include "app/command_skeleton.h"

namespace vexal {

void RegisterCompositionCommands(CommandRegistry& registry);

}  // namespace vexal
