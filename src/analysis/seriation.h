// Seriation and clumping: new orders of the vertices of the current network,
// from the current permutation, that bring strongly linked vertices close
// together. In a 2-mode network the rows and the columns are ordered
// separately, rows first. Each makes a new current permutation, writes its
// log line and reports; the caller brackets the command.
#pragma once

namespace vexal {

class State;

// By the weighted mean positions of the neighbours, pass after pass, until
// the order is stable or after maxRepetitions passes. False, with nothing
// made, without a network and a permutation of its size, with maxRepetitions
// below 1, or (2-mode) when the network is not 2-mode or a line joins two
// rows or two columns.
bool SeriationOneMode(State& st, int maxRepetitions);
bool SeriationTwoMode(State& st, int maxRepetitions);

// By inserting the vertices one by one, in the order of the permutation,
// where they are most similar to their neighbours in the order. Fewer than
// two vertices (rows, columns) keep the order of the permutation. False as
// above.
bool ClumpingOneMode(State& st);
bool ClumpingTwoMode(State& st);

}  // namespace vexal
