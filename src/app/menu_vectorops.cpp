// Handlers of the items that compute over a network and a vector: Net >
// Vector (loops, coordinates, sums, minima and maxima of line values,
// centers), Operations > Vector, Operations > Transform > Vector(s) -> Line
// Values and Remove Lines > Inside Clusters with value, Operations > Genetic
// Structure and Vector > Make 2-Mode Network.
#include "app/command.h"
#include "app/menu_structure.h"
#include "core/state.h"

namespace vexal {

void RegisterVectorOpsCommands(CommandRegistry& r) {
  (void)r;
}

}  // namespace vexal
