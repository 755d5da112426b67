// Strong and weak components of the current network.
#pragma once

#include <cstdint>
#include <vector>

namespace vexal {

class State;
struct clu1;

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

// Net > Components > Strong / Weak: a new current partition of the
// components ("Strong Components" / "Weak Components" report block, the
// three results, the description and, with `log`, the COMP line). Returns the
// number of components counted; -1 (nothing made) without a current network.
int ComponentPartition(State& st, clu1*& partition, int mode, int minimum, bool log);

}  // namespace vexal
