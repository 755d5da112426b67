// Operations > Blockmodeling*: Random Start and Optimize Partition open the
// 1-mode or the 2-mode blockmodeling window (src/blockmodel/ui); Restricted
// Options and Short Report are check marks that the windows read.
// Operations > Balance* opens the Options panel "Partitioning Signed Graphs",
// whose button "RUN" runs the command registered as kBalanceCommand.
#pragma once

#include "app/command_skeleton.h"

namespace vexal {

inline constexpr const char* kBalanceCommand = "BalanceCommand";

void RegisterBlockmodelCommands(CommandRegistry& registry);

}  // namespace vexal
