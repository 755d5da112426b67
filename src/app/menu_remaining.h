// Operations > Functional Composition and Reorder > Partition / Vector,
// Info > Network > Vertex Label -> Vertex Number, the Vastro menu, and
// Repeat Last Command.
#pragma once

#include "app/command_skeleton.h"

namespace vexal {

void RegisterRemainingCommands(CommandRegistry& registry);

// The command that the Options dialog's button "Repeat Last Command" runs.
inline constexpr const char* kRepeatCommand = "RepeatLastCommand";

}  // namespace vexal
