// Helpers of the commands that work on a part of a network: degree counts
// and sums of incident line values, the subnetwork induced by a vertex map
// (as a new network or in place), the subnetwork of the current cluster, and
// the extraction command EXT.
//
// A vertex map holds, for each vertex v of the source (map[v], v = 1..n), 0
// when v is left out and otherwise its number in the subnetwork. The maps
// made here number the kept vertices 1, 2, ... in increasing order of their
// old numbers, so the order of the vertices and the relation i <= j of every
// line are kept.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/objects.h"
#include "core/store.h"

namespace vexal {

class State;

// degrees[v] for v = 1..n: mode 0 counts each line at its head (and an edge
// at its tail too), mode 1 at its tail (an edge at its head too), mode 2 at
// both ends; a loop counts twice in mode 2 (an edge loop twice in every
// mode). True when the network has an arc.
bool CountDegrees(const net1& net, std::vector<std::int32_t>& degrees, int mode);
// The same with each line's value instead of 1.
void SumIncidentLineValues(const net1& net, std::vector<double>& sums, int mode);

// The map of the vertices whose class is selected by the list; `kept` and
// `keptFirstMode` count them (first mode: vertices 1..dimen2 of a 2-mode
// network).
std::vector<std::int32_t> MapOfSelectedClasses(const net1& net,
                                               const std::vector<std::int32_t>& classes,
                                               std::string_view list, int& kept,
                                               int& keptFirstMode);

// A new network (appended and current) of newN vertices, newDimen2 of the
// first mode, holding every line of the source (oldest first) whose two ends
// are mapped. With `share` the vertices keep their records (label,
// coordinates, description); otherwise each gets a copy of label,
// coordinates and further coordinates and the description "  <old number>".
net1* CopySubnetwork(State& st, const net1& source, int newN, int newDimen2,
                     const std::vector<std::int32_t>& map, bool share);
// A new 1-mode network (appended and current) of newN vertices and no lines:
// vertex map[v] takes vertex v's record (label, coordinates, description);
// the relation names are the source's. For results that pick their own
// lines, such as a path.
net1* NetworkOfMappedVertices(State& st, const net1& source, int newN,
                              const std::vector<std::int32_t>& map);
// The subnetwork of the vertices whose class (classes[v]) the list selects.
// nullptr, after a message, when the list is not valid or the classes do
// not cover the network.
net1* ExtractSubnetwork(State& st, const net1& source, const std::vector<std::int32_t>& classes,
                        std::int32_t classesDimension, std::string_view list, bool share);
// Restricts the current network in place to the mapped vertices.
net1* RestrictNetworkByMap(State& st, const std::vector<std::int32_t>& map, int newN,
                           int newDimen2);
net1* RestrictNetworkToClasses(State& st, const std::vector<std::int32_t>& classes,
                               std::int32_t classesDimension, std::string_view list);
// The network of the members of the current cluster (in increasing order),
// with the lines among them when asked. nullptr when a member is not a
// vertex of the current network; nothing is made then.
net1* SubnetworkOfCluster(State& st, bool withLines);

// EXT: extracts from the network the vertices whose class in the partition
// the list selects, as a new network or in place; then the partition is
// restricted the same way (a new current partition). The variables get the
// results. False, after a message, when nothing was made.
bool ExtractSubnetworkByPartition(State& st, net1*& network, clu1*& partition,
                                  std::string_view list, bool newNetwork);

}  // namespace vexal
