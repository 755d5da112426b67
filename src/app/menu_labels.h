// Net > Transform > Add > Vertex Labels from File (menu_labels.cpp).
#pragma once

#include "app/command.h"

namespace vexal {

void RegisterLabelCommands(CommandRegistry& registry);

}  // namespace vexal
