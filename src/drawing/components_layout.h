// Layouts of networks that fall apart into weak components: the tiling that
// keeps every component's shape and puts the components side by side in a
// grid (larger components first, in larger cells), and the Kamada-Kawai
// layout of every component by itself followed by the tiling; and the
// dispatcher of the energy layouts, whose last type is the one by components.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace vexal {

class State;
struct LayoutEnv;

// Told which component is being laid out ("Component: <c>/<K>"); c = 0 when
// the per-component layout ends (the window hides its item again). Only called
// for networks of at least two components.
using ComponentProgress = std::function<void(int c, int K)>;

// The preconditions of the energy layouts and of the tiling: vertex data, a
// current network of 1..MaxDrawVertices vertices and at least one line.
bool ComponentLayoutReady(State& st);

// Weak components of the current network numbered 1..K by decreasing size
// (comp[v] for v in 1..n); returns K.
int ComponentsBySize(State& st, std::vector<std::int32_t>& comp);

// Tiles the components of the current network; with `log` appends
// "E <net> TILE". False when there is nothing to tile (no network with
// vertex data).
bool TileComponentsLayout(State& st, bool log);

// Kamada-Kawai of every component separately, then the tiling (no log line).
void KamadaKawaiComponentsLayout(const LayoutEnv& env, const ComponentProgress& progress = {});

// The energy layout of type 8 with its preconditions and its log line
// "E <net> KAMADACOMP". False when the preconditions failed.
bool KamadaKawaiComponentsEnergyLayout(const LayoutEnv& env,
                                       const ComponentProgress& progress = {});

// The layout types of the dispatcher (1 free ... 8 by components), with the
// log line of the types that have one. `vertex` is the fixed vertex of type 3.
// False when the preconditions failed (nothing changed, nothing logged).
bool EnergyLayout(const LayoutEnv& env, int type, int vertex = 0);

}  // namespace vexal
