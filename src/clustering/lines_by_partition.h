// Lines deleted or directed by the classes of their end vertices in the
// current partition: inside chosen classes (REMLINCLU), between classes
// (REMBETWCLU), between two given classes (REMBTW2CLUE / REMBTW2CLUA), and
// every line turned into arcs from lower to higher classes or back
// (ETOAINC / ETOADEC).
//
// Each works on a copy of the current network (makeNew; the copy becomes
// current) or in place, and writes no report block. Each refuses, after its
// message and with nothing changed, when network and partition are missing
// or of different sizes.
#pragma once

#include <string>

namespace vexal {

class State;

// `list`: classes as "[1-3,6,10-15]" ("*" an open upper end).
bool RemoveLinesInsideClusters(State& st, const std::string& list, bool makeNew);
bool RemoveLinesBetweenClusters(State& st, bool makeNew);
// Edges between classes b and e (either way), or arcs from class b to e.
bool RemoveLinesBetweenTwoClusters(State& st, bool edges, int b, int e, bool makeNew);
// Edges become pairs of opposite arcs (an edge loop one arc loop), then the
// arcs against the order of the classes go, and with deleteWithin the lines
// inside classes too.
bool DirectLinesByPartition(State& st, bool increasing, bool deleteWithin, bool makeNew);

}  // namespace vexal
