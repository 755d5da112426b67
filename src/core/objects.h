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
inline constexpr double RealInfinity = 1e15;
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

struct vozel;  // hierarchy node (hierarchy.h)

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
