// Hierarchies: rooted trees of named nodes whose nodes may hold vertices,
// typically the result of a hierarchical clustering or of nesting the
// classes of a partition. The node record, the tree primitives, the
// hierarchy file (".hie") both ways, disposal, the replayed changes of a
// node's type and name, and the conversions partition -> hierarchy (MHIE),
// hierarchy -> partition (HIEPAR) and hierarchy -> permutation (HIEPERM).
//
// Every walk here is iterative (a chain of millions of nested nodes is a
// valid tree) and follows a link only when the node it leads to links back
// (a child's `nazaj` is its parent; a first child has no `levo`, a next
// sibling's `levo` is the node before it). A tree damaged elsewhere can
// therefore not make a walk loop or visit a node twice; CheckHierarchyTree
// names the first bad link, and the commands refuse such a tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects.h"
#include "core/text.h"

namespace vexal {

class State;

// Node types: how a node is treated when the tree is cut into a partition.
enum NodeType : std::uint8_t { Plain = 0, Close = 1, Cut = 2, Border = 3 };


// ---- Objects ----

// Appends a hierarchy whose root is named "Root" (number 1, level 0, plain,
// count 0) and makes it current; `dimen` 0, title 12 blanks. It is numbered
// from HierarchyCounter under the numbering rule (core/state.h).
hier* NewHierarchy(State& st);
// Appends a last child: the name entity-decoded, count 0, no children, no
// members. Returns it.
vozel* AddHierarchyChild(vozel* parent, std::string_view name, std::string_view secondName,
                         std::int32_t vrstica, std::uint8_t type, double level,
                         std::int32_t number);
// Adds 1 to `num` of the node and of every ancestor.
void IncrementCountsUpward(vozel* node);
// Walks from `start` (a node, then its next siblings, then its first child)
// and sets `node` to the last node whose name (number) equals the given one;
// nodes that match are not searched below. `node` is unchanged when none
// matches.
void FindHierarchyNodeByName(vozel* start, vozel*& node, std::string_view name);
void FindHierarchyNodeById(vozel* start, vozel*& node, std::int32_t number);

// True when every link of the tree is consistent and every node is reached
// once; otherwise `problem` says where it is broken.
bool CheckHierarchyTree(const hier& h, std::string* problem = nullptr);
// The number of nodes.
std::int64_t CountHierarchyNodes(const vozel* root);

// Frees the hierarchy and unlinks it; logs "H <h> DH  (<d>)" or "... DH1
// (<d>)" when `log` is set. The counter is lowered when the number is given
// back (or nothing is logged) and the hierarchy had the newest number.
void DisposeHierarchy(State& st, hier*& var, bool log, bool giveBack);
bool ConfirmDisposeHierarchy(State& st, hier*& var);

// ---- Files ----

// Reads one hierarchy. With `ownFile` the named file (".hie" appended when it
// has no extension) is opened and the RDH line logged; otherwise the reader
// reads on from `open` (the project file, its "*Hierarchy" line in
// State::CurrentLine) and leaves the line that ended the section in
// State::CurrentLine. A malformed line (a number that is not one, a member
// that is not a vertex number, a node or member with no node above it)
// fails the read with a message and removes the half-read hierarchy.
bool ReadHierarchyFile(State& st, const std::string& fileName, bool ownFile,
                       TextReader* open = nullptr);
// Writes the hierarchy (see the file layout in hierarchy.cpp).
bool WriteHierarchyFile(State& st, hier* h, const std::string& fileName, bool ownFile,
                        TextWriter* open = nullptr);
// The node and member lines of a node, its subtree and its next siblings.
void WriteHierarchyNodes(TextWriter& out, const vozel* node, int depth);
// The bytes of the hierarchy's node and member lines as WriteHierarchyFile
// writes them: a cheap bound from above, or with `exact` the size of their
// text made once.
std::uint64_t HierarchyBodyBytes(const hier& h, bool utf8, bool exact);
// File > Hierarchy > Read ("Vexal hierarchy (*.hie)|*.hie" from Net_Dir).
bool OpenHierarchyDialog(State& st);

// ---- Changes replayed from the log ----

// A node's name as the "[<name>,<...>]" lists of CHTYPE and CHNAME log it:
// entities encoded (EncodeEntities) and its commas as "&#44;", so that the
// comma between the two fields is the only one and the replay finds the
// node a name such as "e,f" names. Brackets stay: the first field runs to
// that comma and the second to the line's last "]".
std::string ListedNodeName(std::string_view name);

// CHTYPE / CHNAME on the node of that name (names entity-decoded first).
// False, after a message, when there is no such node or the type is not 0..3.
bool SetHierarchyNodeType(State& st, hier* h, const std::string& name, int type);
bool RenameHierarchyNode(State& st, hier* h, const std::string& oldName,
                         const std::string& newName);

// ---- Conversions ----

// MHIE: classes of the current partition (values 0 .. 999999998) as nodes;
// nested: each class node below the previous one (increasing classes with
// `up`, decreasing without); `single`: every vertex a node of its own.
hier* HierarchyFromPartition(State& st, bool nested, bool up, bool single);
// HIEPAR: the partition cut from the current hierarchy by its node types.
// Refused ("Error in hierarchy!") when a member is not a vertex 1..dimen.
clu1* PartitionFromHierarchy(State& st);
// The walk of HIEPAR into values[1..n]; false when a member is outside 1..n
// (such members are skipped).
bool AssignClustersFromHierarchy(const hier& h, std::vector<std::int32_t>& values, int n);
// The same walk, also marking in borders[1..n] with 1 the members of the
// subtrees of border nodes (their values are 0); other entries stay.
bool AssignClustersFromHierarchy(const hier& h, std::vector<std::int32_t>& values,
                                 std::vector<std::int32_t>& borders, int n);
// HIEPERM: the members in tree order (children's subtrees, own members,
// next siblings) when they are the vertices 1..n, each once.
clu1* PermutationFromHierarchy(State& st);

// The distinct members of a node and of every node below it, children's
// subtrees first, into a new ring (tree window's "Show Subtree").
void CollectSubtreeMembers(const vozel* node, stacktype*& ring);

}  // namespace vexal
