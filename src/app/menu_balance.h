// Operations > Balance* opens the Options panel "Partitioning Signed Graphs",
// whose button "RUN" runs the command registered as kBalanceCommand.
#pragma once

#include "app/command_skeleton.h"

namespace vexal {

inline constexpr const char* kBalanceCommand = "BalanceCommand";

void RegisterBalanceCommands(CommandRegistry& registry);

}  // namespace vexal
