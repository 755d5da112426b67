// Clusters: sets of vertex numbers kept as objects of their own. The
// constructor and disposal, the cluster file (".cls") both ways, the
// clusters made from a partition, from a hierarchy node, the empty and the
// complete cluster, the membership test, the cluster written as a network of
// vertices only, the listing and the member edits; and the operations that
// combine the current cluster with a partition (MPAR, BINCLS, CLSADJ).
//
// Members are a ring (`skupina::k`, addressed by its newest node) and are
// listed and written oldest first; `dimen` counts the ring's nodes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/objects.h"
#include "core/text.h"

namespace vexal {

class State;

// Appends an empty cluster (number from ClusterCounter, under the numbering
// rule of core/state.h; title 12 blanks) and makes it current.
skupina* NewCluster(State& st);
// Frees and unlinks the cluster; logs "S <s> DS  (<d>)" or "S <s> DS1  (<d>)"
// when `log` is set; the counter is lowered when the number is given back (or
// nothing is logged) and the cluster had the newest number. The variable (and
// the current cluster when it was this one) becomes the first cluster.
void DisposeCluster(State& st, skupina*& var, bool log, bool giveBack);
// Asks "Dispose cluster <title> ?"; on Yes disposes with logging.
bool ConfirmDisposeCluster(State& st, skupina*& var);

// Reads one cluster. With `ownFile` the named file (".cls" appended when it
// has no extension) is opened and the RDS line logged; otherwise the reader
// reads on from `open` (the project file, its "*Cluster" line in
// State::CurrentLine) and leaves the line that ended the members in
// State::CurrentLine. A token that is not an integer fails the read, which
// removes the half-read cluster; the previous cluster is current again.
bool ReadClusterFile(State& st, const std::string& fileName, bool ownFile,
                     TextReader* open = nullptr);
// Writes the cluster: one member per line, right-aligned in 10 characters.
bool WriteClusterFile(State& st, skupina* c, const std::string& fileName, bool ownFile,
                      TextWriter* open = nullptr);
// The bytes of the member lines WriteClusterFile writes.
std::uint64_t ClusterBodyBytes(const skupina& c);
// File > Cluster > Read ("Vexal cluster (*.cls)|*.cls" from Net_Dir).
bool OpenClusterDialog(State& st);

// The listing of a ring of vertices ("<i>. <vertex> - <label>"), asking
// "Still want to continue?" before the 1001st and 10001st line; with
// Options::AutoReport a complete listing is appended to the report under the
// caption. False when the user stopped it.
bool ShowVertexList(State& st, const stacktype* ring, const std::string& text,
                    std::vector<std::string>& lines);
std::string VertexListCaption(const std::string& text);
bool ViewCluster(State& st, const skupina& c, std::vector<std::string>& lines);

// The member editor's changes of the current cluster (also replayed from
// the log): add or remove vertex v, keep `dimen` and the count at the end of
// the title, log "S <s> ADDCLS <v>" / "S <s> DELCLS <v>". False when nothing
// changed (v already a member, not a member, or not positive).
bool AddVertexToCurrentCluster(State& st, std::int32_t v);
bool RemoveVertexFromCurrentCluster(State& st, std::int32_t v);
// Replaces the count at the end of the title ("(<dimen>)").
void RenewClusterCountInTitle(skupina& c);

// MCLS: the vertices of the partition whose class the list (with brackets)
// selects, in increasing order. nullptr when the list is not valid.
skupina* ClusterFromPartition(State& st, const clu1& partition, std::string_view list);
// Asks the classes ("Select clusters") and runs MCLS on the current
// partition; false on Cancel.
bool ClusterFromPartitionDialog(State& st, std::string& listText);
// HIECLS: the cluster of the node of that name in the current hierarchy;
// false (after "Cluster <name> not found!") when there is none.
bool ClusterFromHierarchyNode(State& st, const std::string& name);
skupina* CreateEmptyCluster(State& st);         // EMPTYCLS
skupina* CreateCompleteCluster(State& st, int n);  // COMCLS

// True when there is no current cluster; false when it is empty; otherwise
// whether v is a member. A walk of the ring per call: for many vertices use
// CurrentClusterMask.
bool InCurrentCluster(const State& st, std::int32_t v);
// mask[v] (v = 1..n) answers InCurrentCluster for every vertex at once.
std::vector<char> CurrentClusterMask(const State& st, int n);

// WDEFLC: the current cluster as a network of vertices only ("*Vertices
// <m>", "<j> v<vertex>" lines, an empty line); always 8-bit text.
bool WriteClusterAsNetwork(State& st, const std::string& fileName);

// ---- The current cluster with a partition ----

// MPAR: 1 at each member v <= n, 0 elsewhere.
clu1* PartitionFromCluster(State& st, int n);
// Asks "Dimension of partition" and runs MPAR.
bool PartitionFromClusterDialog(State& st);
// BINCLS: 1 where the current partition's class is a member of the cluster.
clu1* BinarizePartitionByCluster(State& st);
// CLSADJ: the members (in ring order) whose value in the partition (the
// i-th value for the i-th member) the list selects. The partition must have
// as many values as the cluster has members.
skupina* SubclusterByPartition(State& st, const clu1& partition, std::string_view list);
bool SubclusterByPartitionDialog(State& st, std::string& proposal);

}  // namespace vexal
