// Operations > Blockmodeling*: Random Start and Optimize Partition open the
// 1-mode or the 2-mode blockmodeling window (src/blockmodel/ui); Restricted
// Options and Short Report are check marks that the windows read.
#pragma once

#include "app/command_skeleton.h"

namespace vexal {

void RegisterBlockmodelCommands(CommandRegistry& registry);

}  // namespace vexal
