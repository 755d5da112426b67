// Reductions of the current network: bypassing vertices that only pass lines
// on (subdivisions, REDB; program designs after McCabe, MCCABE), removing
// vertices of low degree once or as long as removals lower other degrees
// (DEGRED, DEGREDCLS), and identifying the vertices of each class of the
// current partition (IDENT).
//
// The bypassing reductions work on a copy of the current network and leave
// exactly one new network: the copy's number goes to the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexal {

class State;
struct net1;
struct clu1;

// REDB: every vertex with exactly two lines of a relation (to two different
// neighbours) is replaced by an edge between them carrying the sum of the two
// values; vertices left without lines are dropped. False, after a warning and
// with nothing made, when the network has no lines.
bool ReduceSubdivisions(State& st);

// MCCABE: reduces a program flow graph (vertex 1 the entry, vertex n the exit)
// under the current partition (class 1: keep the vertex; class 0: ordinary,
// its loops are deleted and path searches pass through it). False, after a
// warning and with nothing made, when the network has no lines. The caller
// checks that the partition has the network's dimension.
bool ReduceMcCabe(State& st);

// FLOWRED: reduces a program flow graph (one entry, one exit, every vertex on
// a path between them) by collapsing sequences, loops with the test first or
// last and conditionals; what no rule matches stays. False, after the
// warning "Network does not represent data flow!" and with nothing made, when
// the network is no flow graph.
bool ReduceFlowGraph(State& st);
// True when the current network has exactly one vertex without input lines
// (the entry) and one without output lines (the exit), and every vertex lies
// on a path from the entry to the exit.
bool IsFlowGraph(const net1& net);

// The end of the reductions that work on a copy of the current network: the
// vertices v of the copy with keep[v] != 0 become a new network that takes
// the copy's number; the copy is disposed of. Returns the result (current).
net1* KeepVerticesOfWorkingCopy(State& st, net1* copy, const std::vector<std::int32_t>& keep);

// DEGRED / DEGREDCLS: removes the vertices (of the current cluster only, when
// clusterOnly) whose degree in st.LineDirectionMode is below k; recursively
// as long as removals lower other degrees below k. A new current partition
// holds 1 for the kept and 0 for the removed vertices. With makeNew the
// result is a new network, otherwise the current one is restricted in place.
// False, after a warning and with nothing made, when every vertex would go.
bool ReduceByDegree(State& st, std::int32_t k, bool recursive, bool makeNew, bool clusterOnly);

// Why the current partition cannot identify vertices.
enum class IdentifyProblem { None, ClassNotPositive, ClassAboveN };

// The first problem of the classes (dimension = the network's n) for
// identification; `bad` gets the offending class.
IdentifyProblem CheckIdentifyClasses(const clu1& classes, std::int32_t n, std::int32_t& bad);

// IDENT: a new network of m = max class vertices, vertex c standing for the
// members of class c (with the record of its smallest member), holding every
// line of the current network between the classes of its ends; loops and
// parallel lines that arise stay. Nothing is made and the problem is returned
// when CheckIdentifyClasses finds one.
IdentifyProblem IdentifyVertices(State& st);

// The text of an identification problem, as the menu shows it (`replay`:
// as a played line reports it).
std::string IdentifyProblemText(IdentifyProblem problem, std::int32_t bad, std::int32_t n,
                                bool replay);

}  // namespace vexal
