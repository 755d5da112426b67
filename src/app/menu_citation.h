// The citation weights and critical path items (menu_citation.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterCitationCommands(CommandRegistry& registry);

}  // namespace vexal
