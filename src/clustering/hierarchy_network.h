// The current hierarchy drawn as a network (HIERNET, HIERNETUL): a vertex
// per node and an arc from each node to each child, optionally with the
// member vertices of the nodes as further vertices.
#pragma once

namespace vexal {

class State;
struct net1;

// Makes the new current network. `labels`, when not null, names the members
// by its vertex labels (by number beyond its dimension); otherwise members
// are named by number. False (nothing made) without a current hierarchy.
bool HierarchyToNetwork(State& st, bool units, const net1* labels);

}  // namespace vexal
