// The structural analysis items of the Net and Info menus (menu_analysis.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterAnalysisCommands(CommandRegistry& registry);

}  // namespace vexal
