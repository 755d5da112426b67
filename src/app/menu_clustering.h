// Items of hierarchical clustering and dissimilarities (menu_clustering.cpp).
#pragma once

namespace vexal {

class CommandRegistry;

void RegisterClusteringCommands(CommandRegistry& registry);

}  // namespace vexal
