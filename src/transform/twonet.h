// Operations on two networks (the Nets menu): intersections and differences
// line by line (with or without relation numbers), union of lines, union of
// vertices, and the extended network of a network and its shrunk network.
// Every operation makes a new current network; the two inputs stay.
#pragma once

#include <cstdint>
#include <string>

namespace vexal {

class State;
struct net1;

// Rules for the value of a line present in both networks: x is the value of
// the line of the smaller network (the first on a tie), y the other's; so
// with a first network larger than the second, Sub gives second minus first.
enum TwoNetworkRule : int {
  RuleAdd = 1,   // x + y
  RuleSub = 2,   // x - y
  RuleMul = 3,   // x * y
  RuleDiv = 4,   // x / y (RealInfinity when y is 0)
  RuleMin = 5,
  RuleMax = 6,
  RuleFirst = 7,   // x
  RuleSecond = 8,  // y
};
// "Add", "Sub", ... as titles show them; "" outside 1..8.
const char* TwoNetworkRuleName(int rule);

// The operation codes of the Nets menu.
enum TwoNetworkOperation : int {
  OpCrossIntersect = 1,
  OpCrossDifference = 2,
  OpUnionOfLines = 3,
  OpUnionOfVertices = 4,
  OpExtended = 5,
  OpIntersect = 11,
  OpDifference = 22,
};

// INTERSECT (relationSensitive) and CROSSINTERSECT: the lines that both
// networks have (same kind, same tail and head, and in the plain
// intersection the same relation), on the vertices of the smaller network,
// valued by the rule. Sorts the vertex rings of both inputs by neighbour.
void IntersectNetworks(State& st, net1& first, net1& second, bool relationSensitive, int rule);
// DIFFERENCE (relationSensitive) and CROSSDIFFERENCE: the lines of the
// smaller network (the first on a tie) that the other has not, in a network
// shaped like the smaller one. Sorts the vertex rings of both inputs by
// neighbour.
void DifferenceOfNetworks(State& st, net1& first, net1& second, bool relationSensitive);
// FUSE: the larger network (the first on a tie) with the other's lines added
// on the same vertex numbers.
void UniteNetworksByLines(State& st, net1& first, net1& second);
// ADDNET: the first network's vertices, then the second's, with both
// networks' lines; a 1-mode network.
void UniteNetworksByVertices(State& st, net1& first, net1& shrunk);
// ADDEXP: `first` with its network `shrunk` by the current partition
// appended: the shrunk lines and, at each shrunk vertex,
// a red copy (value 2) of every line of its members that leaves the group;
// a new current partition gives the shrunk vertices the classes s+1..2s.
// The groups are the shrunk vertices as shrinking numbers them (classes in
// the order of their first vertex, then each vertex of class 0 alone). False
// after a warning when the partition does not give the shrunk network's
// number of vertices; nothing is made or changed then. Otherwise every line
// of `shrunk` itself gets value 3 and the description " c Magenta " first,
// and keeps them after the command.
bool ExtendNetworkByShrunk(State& st, net1& first, net1& shrunk);

// The dispatcher of the Nets menu: the second network is the one titled
// `secondTitle`; without it or a current network warns "Select two networks
// first!". Runs the operation in the block "Executing binary operation".
// True when a network was made (it is current).
bool RunTwoNetworkOperation(State& st, int operation, const std::string& secondTitle, int rule);

}  // namespace vexal
