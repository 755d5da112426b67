// Cores and cohesion: Net > Vector > PCore, Clustering Coefficients,
// Structural Holes; Net > Partitions > Core (2-mode) and Valued Core.
#pragma once

#include "app/command_skeleton.h"

namespace vexal {

void RegisterCoresCohesionCommands(CommandRegistry& registry);

}  // namespace vexal
