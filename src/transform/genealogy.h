// Layer partitions of genealogies: breadth-first layers (GenealogyLayers),
// layers of acyclic genealogies read as p-graphs (PgraphGenealogyLayers;
// both log GENLAYER), generations (GenerationalLayers, GENERATION), and the
// refinement of a layer partition so that no arc stays inside a layer
// (RefineLayers, REFLAY). Each makes a new current partition.
#pragma once

#include <cstdint>
#include <vector>

namespace vexal {

class State;
struct net1;

// A line from a vertex spreads the layer: an arc leaving it one layer down,
// an arc entering it one up, an edge the same layer. Each weakly connected
// part starts at its first vertex on the same level.
void GenealogyLayers(State& st);

// Trees hanging off the network are peeled, the rest is layered by the
// longest paths from its sources to its sinks, and the trees are hung back.
// False, after "Network is not acyclic!" and with nothing made, when the
// network has a cycle (an edge or a loop included).
bool PgraphGenealogyLayers(State& st);

// The p-graph layers moved as close as possible to parents and children.
// False as PgraphGenealogyLayers.
bool GenerationalLayers(State& st);

// GENLAYER by the option "GEDCOM - Pgraph ".
bool GenealogyLayersByOption(State& st);

// Refines the current partition (of the network's dimension): the head of
// every arc inside a layer moves one layer down, higher layers make room,
// until no arc lies inside a layer; loops are ignored. "No change!" when no
// arc lies inside a layer (the copy is made all the same). False, after a
// warning naming the layer and with nothing made, when the arcs inside a
// layer form a cycle. True when a partition was made.
bool RefineLayers(State& st);

// The p-graph layers of the current network into p[1..n] (renumbered from 1);
// false when the network is not acyclic (nothing reported). Reports the
// progress lines of the method when `report`.
bool PgraphLayerValues(State& st, std::vector<std::int32_t>& p, bool report);

}  // namespace vexal
