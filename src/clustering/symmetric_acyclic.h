// Net > Hierarchical Decomposition > Symmetric-Acyclic (SYMACIKL): the parts
// of a network held together by edges or pairs of opposite arcs are shrunk,
// level after level, until none is left; the cycles of what remains are
// shrunk last. The nesting of the shrunk parts becomes a hierarchy.
#pragma once

namespace vexal {

class State;

// Starts from the current network (it needs vertex records). Every level
// leaves its networks (symmetric copy, its edges, the shrunk network) and
// its partition in their lists, as the steps made them. The hierarchy's
// nodes are the shrunk parts, named "#" and the label of a member, and its
// members the vertices of the starting network, tracked by number so that
// repeated labels or labels starting with "#" change nothing. False (no
// hierarchy, and none of the objects the attempt made) when the network has
// no edge and no pair of opposite arcs, or no vertex records.
bool SymmetricAcyclicDecomposition(State& st);

}  // namespace vexal
