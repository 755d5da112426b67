// Net > Transform > Reduction > Hierarchy (RED): the trees hanging off a
// network peeled level by level, leaves first, into a hierarchy; what is
// left (the vertices still touched by a line) as the reduced network.
#pragma once

namespace vexal {

class State;

// Makes the hierarchy and the reduced network (current; its vertices keep
// their old numbers in their descriptions). A loop counts as two lines at
// its vertex, so a vertex with a loop is never peeled. False without a
// network with vertex records.
bool ReduceToHierarchy(State& st);

// Operations > Expand Reduction (INVRED): the network rebuilt from the
// current (reduced) network, whose vertices sit at the positions their
// descriptions name (or their own numbers), and the current hierarchy,
// whose nodes become the vertices and edges of the trees. False, after a
// message naming the vertex or node, when a position lies outside the
// hierarchy's dimension or is taken twice; nothing is made then.
bool ExpandReduction(State& st);

}  // namespace vexal
