// Net > Random Network, the random networks made from partitions, and
// Operations > Petri > Random.
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterRandomCommands(CommandRegistry& registry);

}  // namespace vexal
