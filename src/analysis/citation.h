// Citation weights of an acyclic network: every arc and every vertex weighed
// by the number of source-to-sink search paths through it, and the main path
// of the heaviest arcs from the sources on.
#pragma once

namespace vexal {

class State;

enum CitationMethod : int { kSPC = 0, kSPLC = 1, kSPNP = 2 };
enum CitationNormalization : int { kNormFlow = 0, kNormLogs = 1, kNormCounters = 2, kNormMax = 3 };

// On the current network (or on a copy of it, made current, with
// `copy`): its line values become the arc weights and its main-path arcs
// get the mark 2; a new vector of vertex weights, a partition of the
// main-path vertices and the main-path network (current at the end); the
// CIT line. Path counts are exact up to 2^128 - 1; beyond that they are
// computed with extended reals, and a report line says so. False, with
// nothing made, when the network is not acyclic (a cycle, an edge or a
// loop), has no lines, or there is none. The caller brackets the command.
bool ComputeCitationWeights(State& st, int method, int normalization, bool copy);

}  // namespace vexal
