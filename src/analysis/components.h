// Strong and weak components of the current network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace vexal {

class State;
struct clu1;
struct Adjacency;

// Component modes.
inline constexpr int kStrongComponents = 1;
inline constexpr int kWeakComponents = 2;

// Numbers the components of the current network into comp[1..n] (comp is
// resized to n + 1): mode 1 strong (lines leaving a vertex, edges both
// ways), 2 weak. Components with fewer than `minimum` vertices get 0; the
// others are numbered 1, 2, ... in the order in which the search completes
// them (weak: in the order of their smallest vertex). `largest` gets the size
// of the largest counted component. Returns the number counted. With
// `progress`, progress lines between the searches; above 1,000,000 vertices
// " 100.00% finished." closes the search in any case.
int FindComponents(State& st, std::vector<std::int32_t>& comp, int mode, int minimum,
                   bool progress, int& largest);

// The strong components of a snapshot of lines leaving each vertex (edges
// both ways), by the search FindComponents makes: done(members, count) for
// each component in the order the search completes it. members[0] is the
// component's root, the vertex through which the search entered it. With
// `progress`, progress lines between the searches from the roots 1..n.
void ForEachStrongComponent(State& st, const Adjacency& g, bool progress,
                            const std::function<void(const std::int32_t*, std::size_t)>& done);

// The threads that find the strong components for Net > Components > Strong
// (one below a few million vertices and lines); tests ask for a number.
// 0: as the work suits.
void SetStrongComponentThreads(int threads);
// The same for the weak components (Net > Components > Weak and every
// other mode that walks all lines).
void SetWeakComponentThreads(int threads);

// Net > Components > Strong / Weak: a new current partition of the
// components ("Strong Components" / "Weak Components" report block, the
// three results, the description and, with `log`, the COMP line). Returns the
// number of components counted; -1 (nothing made) without a current network.
int ComponentPartition(State& st, clu1*& partition, int mode, int minimum, bool log);

}  // namespace vexal
