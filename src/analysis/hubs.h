// Important vertices by power iteration: hubs and authorities of a 1-mode
// network, and the weights of the rows and columns of a 2-mode network.
#pragma once

#include <cstdint>
#include <vector>

namespace vexal {

class State;
struct net1;

// The iterations stop here even without convergence (with a report line).
inline constexpr int kMostWeightIterations = 10000;

// target[i] := source[i] / |source[from..to]| for i = from..to; returns the
// largest absolute change of a target element (0 when to < from). A source
// of length 0 gives target 0 and sets `zero`.
double NormalizeWeights(const std::vector<double>& source, std::vector<double>& target, int from, int to,
                        bool& zero);

// Marks (marks[i] = 1) the k vertices of from..to with the largest weights,
// the first of equal ones; once no weight above 0 is left the first vertex of
// weight 0 is taken again, so fewer than k may be marked. Clears marks[from..to]
// first; the weights are not changed.
void MarkLargestWeights(const std::vector<double>& weights, int from, int to, std::vector<char>& marks,
                        std::int64_t k);

// Net > Vector > Important Vertices > 1-Mode: Hubs-Authorities: the hub and
// authority vectors (the authorities current) and the partition of the h
// largest hubs and a largest authorities, in their own report block. False
// without a network.
bool ComputeHubsAuthorities(State& st, std::int32_t h, std::int32_t a);

// 2-Mode: Important Vertices: one vector of weights (rows and columns
// normalized apart) and the partition of the h largest rows and a largest
// columns. False, with "Not a 2-Mode network!", for a network that is not
// 2-mode.
bool ComputeImportantVertices(State& st, std::int32_t h, std::int32_t a);

}  // namespace vexal
