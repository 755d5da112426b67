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

}  // namespace vexal
