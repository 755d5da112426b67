// Net > Random Network, and the random networks made from partitions.
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterRandomCommands(CommandRegistry& registry);

}  // namespace vexal
