// The Net > Vector > Centrality items (menu_centrality.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterCentralityCommands(CommandRegistry& registry);

}  // namespace vexal
