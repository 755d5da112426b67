// Networks that keep, drop or renumber vertices: the subnetwork of the
// current cluster, a 2-mode network of rows and columns chosen by classes,
// the removal of listed vertices, the renumbering by a permutation, and arcs
// between one vertex and the members of the current cluster. (The
// subnetwork of chosen classes of a partition is ExtractSubnetworkByPartition
// in objects/subnet.h.) Lists are selection lists in square brackets.
#pragma once

#include <string>

namespace vexal {

class State;

// EXTS: the members of the current cluster with the lines among them, new
// or in place. False (after the block "Extracting Subnetwork according to
// Cluster", nothing made) when a member is not a vertex of the network.
bool ExtractSubnetworkByCluster(State& st, bool makeNew);
// EXT2M: rows are the vertices whose class in the current partition the row
// list selects, columns those the column list selects; the lines from a row
// to a column (either way) become the lines of a new 2-mode network; a new
// partition holds the classes of the rows, then of the columns.
void ExtractTwoModeNetwork(State& st, const std::string& rowList, const std::string& columnList);
// REMVERT: the network without the listed vertices (new or in place) and a
// new partition marking the kept vertices with 1 and the removed with 0.
void RemoveSelectedVertices(State& st, const std::string& list, bool makeNew);
// REOR: a new network whose vertex i is vertex P[i] of the current network,
// P the current permutation. False after a warning when P is not a
// permutation of the network's vertices.
bool ReorderNetwork(State& st);
// VERTCLUST (toCluster) or CLUSTVERT: a copy with an arc from the vertex to
// every member of the current cluster (or from every member to it); members
// that are no vertices are skipped. False after a warning when the vertex is
// not one of the network's.
bool AddArcsBetweenVertexAndCluster(State& st, int vertex, bool toCluster);

}  // namespace vexal
