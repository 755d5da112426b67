// The edits of the object editor windows, without their widgets: the cell
// texts of the partition and vector grids, the permutation list and the
// cluster member list, and every change a user makes there, applied to the
// object at once and written to the session log so that a replay repeats it.
// The windows (objects/ui/object_windows.h) only show these texts and pass the
// user's actions here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects.h"

namespace vexal {

class State;
struct net1;
struct vozel;

// ---- Labels ----

// The current network when its vertices have data and it has exactly n
// vertices (the grids then show a label column); otherwise null.
net1* LabelNetworkFor(State& st, int n);
// Sets the label of vertex v of the network (no log line: labels are not
// replayed). False when v is not a vertex with data.
bool SetVertexLabel(net1& net, int v, std::string_view text);

// ---- Partitions ----

// Digits of the largest value (1 up to 9, ..., 9 above 99999999) plus one.
int PartitionValueWidth(const clu1& partition);
// Column 0: the vertex number right-aligned in 10 and one blank.
std::string VertexCellText(int v);
// Column 1: the value right-aligned in `width`.
std::string PartitionValueText(std::int32_t value, int width);
// The user's text of a value cell as a whole integer (blanks around it
// allowed). False for any other text: a typing slip must not store 0.
bool PartitionValueFromText(std::string_view text, std::int32_t& value);
// Stores the value of row v when it differs and logs "C <c> PUT <v> <value>".
// True when the value changed.
bool SetPartitionValue(State& st, clu1& partition, int v, std::int32_t value);

// ---- Permutations ----

// The list item of position i: i and P(i) right-aligned in 10 joined by
// ".", with " - <label>" of vertex P(i) when `net` is given.
std::string PermutationItemText(const clu1& perm, int i, const net1* net);
// Exchanges vertex b (at position s) with vertex d: the first position i
// holding d gets b and position s gets d; logs "P <p> PUT <i> <b>" and
// "P <p> PUT <s> <d>". False (nothing changed) when d is outside 1..n, equal
// to b, or held by no position. `changed` gets the other position i.
bool ExchangePermutationVertices(State& st, clu1& perm, int s, std::int32_t d, int& changed);

// ---- Vectors ----

// W = D + 10, D the digits of the largest magnitude (1 below 10, ..., 19
// from 1e18 on and for a value that is not a number).
int VectorValueWidth(const vec& v);
// The value with 6 decimals right-aligned in `width`.
std::string VectorValueText(double x, int width);
// The user's text as a real; false when it is not a number (nothing stored).
bool VectorValueFromText(std::string_view text, double& x);
// Stores the value of row r when it differs and logs "V <v> PUT <r> " and
// the value right-aligned in 30, with 6 decimals or the digits it takes to
// read back (LoggedReal). True when it changed.
bool SetVectorValue(State& st, vec& v, int r, double x);

// ---- Objects that no command line makes again ----

// Names in the session log a partition that a command made but whose own
// line does not make again (the partitions of a blockmodeling run): a
// constant partition of its dimension (CONSTANTC 0), a PUT line for every
// value other than 0, and its name (CLUNAME) from its title. The replay of
// these lines makes an equal partition in its place, so that the numbers of
// the objects made after it do not drift (the numbering rule, core/state.h).
void LogPartitionByValues(State& st, const clu1& partition);

// ---- Clusters ----

// The members in ring order (oldest first).
std::vector<std::int32_t> ClusterMembers(const skupina& c);
// The member line: position i right-aligned in 10, ".", the vertex
// right-aligned in 10, " - <label>" when the current network has data and
// at least v vertices.
std::string ClusterMemberText(const State& st, int i, std::int32_t v);
inline constexpr std::string_view kAddNewVertexLine = "  Add new vertex";

// ---- Hierarchies ----

// The caption of a node: second name, blank, name, " (", count, and ")",
// ") (Close)", ") (Cut)" or ") (Border)"; a type above 3 shows only the count.
std::string HierarchyNodeCaption(const vozel& node);
// Cycles the node's type (plain, Close, Cut, Border) and logs
// "H <h> CHTYPE [<name>,<type>] (<dimen>)". Not for the root.
bool CycleHierarchyNodeType(State& st, hier& h, vozel& node);
// Renames the node and logs "H <h> CHNAME [<old>,<new>] (<dimen>)".
bool RenameHierarchyNodeLogged(State& st, hier& h, vozel& node, const std::string& name);
// Exchanges the node with its previous (up) or next sibling; nothing is
// logged. False when there is no such sibling or the node is the root.
bool PushHierarchyNode(hier& h, vozel& node, bool up);

}  // namespace vexal
