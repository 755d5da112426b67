// Betweenness and closeness centrality of the current network's vertices.
//
// Both run one breadth-first search per source. The sources are spread over
// the processor's cores in blocks; the results are summed on the calling
// thread in the order of the sources, so they do not depend on the number of
// threads, and the progress lines come from the calling thread as well.
#pragma once

namespace vexal {

class State;

// A new current vector of betweenness centralities (normalized by
// (n - 1)(n - 2) when n > 2) and the network centralization (result slot 1,
// else -999999999). False (nothing made) without a current network.
// `threads` 0: one per core.
bool ComputeBetweennessCentrality(State& st, int threads = 0);

// A new current vector of closeness centralities in the mode (0 input,
// 1 output, 2 all) and, for a connected network of 3 or more vertices, the
// centralization (result slot 1, else -999999999). False without a network.
bool ComputeClosenessCentrality(State& st, int mode, int threads = 0);

}  // namespace vexal
