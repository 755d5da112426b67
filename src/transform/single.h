// Transforms of the lines of one network (Net > Transform): transposition of
// 1-mode and 2-mode networks, removal of loops and merging of multiple lines,
// edges to arcs and back, bidirected arcs to one edge or one arc, removal of
// a triangle of the adjacency matrix, and a source and a sink.
//
// Every worker works on the current network. Those with `makeNew` change it
// in place (false) or first replace it by a copy that keeps its line order
// (true); the network they leave is current. Each titles its result and logs
// "N <result> <KEYWORD> <source> (<n>)".
#pragma once

#include "core/netops.h"

namespace vexal {

class State;

// TRAN: every arc reverses; edges and loops stay. No report block.
void TransposeNetwork(State& st, bool makeNew);
// TRAN2M: a new 2-mode network whose rows are the former columns (in their
// order) followed by the former rows; every line keeps leaving the end that
// was its head, so that an arc from a row to a column stays one.
void TransposeTwoModeNetwork(State& st);

// DLOOPS (loops) or SIMPLS, SIMPLD, SIMPLMIN, SIMPLMAX, SIMPLSINGLE (rule
// 1..5 of MergeRule): removes every loop, or merges each group of equal
// lines into its oldest line. True when a line was removed. With makeNew
// and nothing removed the copy is disposed again (its number stays used) and
// the head of the network list is current: the caller restores its own.
// With log false no log line is written (the report block always is).
bool RemoveLoopsOrMultipleLines(State& st, bool makeNew, bool loops, int rule, bool log);

// ETOA: every edge becomes an arc i -> j in its place and the arc j -> i is
// added after all lines (a loop edge gives two loop arcs).
void ConvertEdgesToArcs(State& st, bool makeNew);
// ATOE: every arc becomes an edge in its place.
void ConvertArcsToEdges(State& st, bool makeNew);

// Rules of the bidirected-arc conversions.
enum BidirectedRule : int { BidirectedSum = 1, BidirectedMin = 2, BidirectedMax = 3 };
// BATOESUM, BATOEMIN, BATOEMAX: each pair of opposite arcs becomes one edge
// (the arc met first around its smaller end) valued by the rule; unpaired
// arcs stay. Report block "Converting bidirectional arcs to edges".
void ConvertBidirectedArcsToEdges(State& st, bool makeNew, int rule, bool log);
// BATOAMAX (keepLarger true) or BATOAMIN: of each pair of opposite arcs the
// one with the larger (smaller) value stays; equal values give one edge.
// False, after the message "Remove multiple lines first!", when two lines
// leave one vertex towards one neighbour: nothing is made then.
bool ConvertBidirectedArcsToArc(State& st, bool makeNew, bool keepLarger);

// REMUPPER (upper true) or REMLOWER: removes the arcs of that triangle of
// the adjacency matrix; edges and loops stay.
void RemoveTriangle(State& st, bool makeNew, bool upper);

// ADDSS: a copy with a source n+1 and a sink n+2 joined by arcs of the given
// value to every vertex without an incoming line and from every vertex
// without an outgoing one. False when there would be no source arc or no
// sink arc: nothing is made then, but the number of the copy is used up.
bool AddSourceAndSink(State& st, double value);

}  // namespace vexal
