// Commands that look at the lines of the current network as a whole: line
// sorting by value (the order of the lines in listings and files), sibling
// edges, and the normalisation of a 1-mode network by its diagonal.
#pragma once

#include <vector>

#include "core/store.h"

namespace vexal {

class State;

// SORTLINEASC (ascending) or SORTLINEDESC: the ring of all lines in order
// of value (equal values in the order the heap sort of the array utilities
// leaves them); the vertex rings stay as they are.
void SortLinesByValue(State& st, bool makeNew, bool ascending);

// Puts the lines of the network in the order of `order[1..count]` (a
// permutation of its live lines): the first becomes the oldest. Every vertex
// ring keeps its order; line links held outside become invalid.
void ReorderAllLines(net1& net, const std::vector<linesp>& order);

// ADDSIBL1 (input true: vertices with a common vertex that has lines to
// both) or ADDSIBL0 (a common vertex with lines from both): a copy with one
// edge for every two lines at a vertex. False after a message when the
// result would not fit in memory.
bool AddSiblingEdges(State& st, bool input);

// Rules of the normalisation: 1 Geo, 2 Input, 3 Output, 4 Min, 5 Max,
// 6 MinDir, 7 MaxDir.
const char* NormalizationRuleName(int rule);
// NORM12: every value divided by the diagonal values (loop values) of its
// ends by the rule. False when some vertex has a diagonal value of (almost)
// 0, or a negative one for Geo (whose square root it takes): nothing is made
// then (the caller says "Diagonal elements should not be 0!").
bool NormalizeOneModeNetwork(State& st, int rule);

}  // namespace vexal
