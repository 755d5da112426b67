// The object records besides networks: partitions and permutations (clu1),
// vectors (vec), clusters (skupina) and hierarchies (hier with vozel nodes).
// Per-vertex arrays are 1-based: element v for vertex v, element 0 unused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexal {

inline constexpr std::int32_t Infinity = 999999999;
inline constexpr std::int32_t MissingClass = 999999998;
// The real "infinity" of vectors: the value of a position outside a vector
// and the largest or smallest value before any is seen.
inline constexpr double RealInfinity = 999999999999999.9;
// Width of the vertex numbers in object files and listings.
inline constexpr int VertexNumberWidth = 10;

struct stacktype;  // integer list node (intlists.h)

// A partition (class number per vertex) or a permutation (vertex per position).
struct clu1 {
  std::vector<std::int32_t> p;
  std::int32_t oznaka_tabele = 0;
  std::string vsebina;
  std::int32_t dimen = 0;
};

struct vec {
  std::vector<double> p;
  std::int32_t oznaka_tabele = 0;
  std::string vsebina;
  std::int32_t dimen = 0;
};

// A cluster owns its member ring and frees it (clusters.cpp).
struct skupina {
  stacktype* k = nullptr;  // member ring, addressed by its newest node
  std::int32_t oznaka_tabele = 0;
  std::string vsebina;
  std::int32_t dimen = 0;  // number of members

  skupina() = default;
  skupina(const skupina&) = delete;
  skupina& operator=(const skupina&) = delete;
  ~skupina();
};

// A node. Nodes are allocated with new (AddHierarchyChild does) and belong to
// their hierarchy, which frees them.
struct vozel {
  std::string ime;            // name (stored entity-decoded)
  std::int32_t id = 0;        // node number; the root is 1
  std::string imepov;         // second name, shown before the name
  double nivo = 0;            // level: height or dissimilarity, or depth
  std::int32_t vrstica = 0;   // scratch of the routine walking the tree
  std::int32_t num = 0;       // number of vertices in the subtree
  std::uint8_t tip = 0;       // NodeType (hierarchy.h), Plain
  vozel* naprej = nullptr;    // first child
  vozel* nazaj = nullptr;     // parent (nil for the root)
  vozel* levo = nullptr;      // previous sibling
  vozel* desno = nullptr;     // next sibling
  stacktype* cluster = nullptr;  // direct members: ring addressed by its newest node
  // The newest child, so that appending a child takes constant time. Only a
  // hint: a node that was moved among its siblings is found again by a walk.
  vozel* zadnji = nullptr;
};

// The links a walk may follow (see above).
inline bool ChildLinkOk(const vozel* parent, const vozel* child) {
  return child != nullptr && child->nazaj == parent && child->levo == nullptr;
}
inline bool SiblingLinkOk(const vozel* node, const vozel* next) {
  return next != nullptr && next->levo == node && next->nazaj == node->nazaj;
}

// Frees every node reached from the root (children and siblings, members).
void FreeHierarchyTree(vozel*& root);


// A hierarchy owns its tree and frees it without recursion (hierarchy.cpp).
struct hier {
  vozel* k = nullptr;  // root node, named "Root"
  std::int32_t oznaka_tabele = 0;
  std::string vsebina;
  std::int32_t dimen = 0;  // largest vertex number

  hier() = default;
  hier(const hier&) = delete;
  hier& operator=(const hier&) = delete;
  ~hier();
};

}  // namespace vexal
