// The critical path method: an acyclic network as a project plan whose arcs
// are activities lasting their line values (or 1 for every positive value,
// 0 otherwise, when the values are forgotten).
#pragma once

namespace vexal {

class State;

// The earliest and latest times of the states, the delays of the
// activities and the network of the critical activities, from the current
// network, which is never changed. criticalOnly leaves out the two copies
// holding the total and the free delays and the times of the states. The
// critical path network (its vertices: the ends of the critical activities,
// in vertex order) becomes current; also made: the partition of the
// critical states and, with the full computation, the times as two vectors
// (values used) or two partitions rounded to whole numbers (values
// forgotten) and result slot 1, the length of the project. Writes the CPM
// line; the caller brackets the command. False, with nothing made, when the
// network has a cycle, an edge or a loop (or there is none).
bool ComputeCriticalPath(State& st, bool useValues, bool criticalOnly);

}  // namespace vexal
