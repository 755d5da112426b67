// Networks as sparse matrices: the product of two networks (Nets > Multiply
// First * Second) and the 1-mode networks of the rows or the columns of an
// affiliation (2-mode) network (Net > Transform > 2-Mode to 1-Mode > Rows,
// Columns). The products are computed row by row with one dense accumulator
// of the result's width, never as a whole matrix; their size is counted
// before anything is made, and a result that would not fit in memory is
// refused.
#pragma once

#include "core/store.h"

namespace vexal {

class State;

// Kinds of product.
enum ProductKind : int {
  ProductOneMode = 1,       // two 1-mode networks of one size: arcs
  ProductTwoModeSquare = 21,  // two 2-mode networks with a square product, as 1-mode: arcs
  ProductTwoMode = 22,      // two 2-mode networks: a 2-mode result of edges
};

// Whether the two networks can be multiplied as that kind.
bool ProductKindFits(const net1& first, const net1& second, int kind);

// MULTIPLYNET: the product first * second as a new current network, line
// a -> b valued with the sum over c of A[a][c] * B[c][b] (A[a][c]: the lines
// from a to c; several lines add up), a line also where the sum is 0. Sorts
// the vertex rings of both inputs by neighbour. False, after a message, when
// the kind does not fit the networks or the result does not fit in memory.
bool MultiplyNetworks(State& st, net1& first, net1& second, int kind);

// AFFILMULT: the current affiliation network's rows (rows true) or columns
// as a 1-mode network of edges u-w valued with the sum of the products of
// the values of the lines that join u and w to a common vertex (loops: also
// each line with itself); sums of 0 give no edge. Sorts the rings of the
// source. False, after a warning, when the network is not a 2-mode network
// whose every line joins a row with a column ("Selected network is not a
// 2-Mode network!") or when the result does not fit in memory.
bool AffiliationToOneModeValued(State& st, bool rows, bool loops);

// AFFIL and AFFILMRN: as AffiliationToOneModeValued, but with one edge per
// pair of lines at a common vertex i (value the product, label the label of
// i, relation 1 or with multiRelational the class of i in the current
// partition) when multipleLines, otherwise one edge per pair valued with the
// number of common vertices. False as AffiliationToOneModeValued, and after
// a message when a class is no relation number (0..65535).
bool AffiliationToOneModeMultipleLines(State& st, bool rows, bool loops, bool multipleLines,
                                       bool multiRelational);

}  // namespace vexal
