// Layered pictures: the classes of the current partition are the layers (rows
// in 2D, planes in 3D). Placing the layers, snapping positions inside a layer
// onto a grid, and the optimisers that move vertices inside their layers so
// that the lines get shorter.
//
// Class numbers are taken as they are: negative or huge classes are layers
// too, and no array is ever indexed by a class number (layers are found by
// sorting the distinct classes), so no class value can index past an array.
#pragma once

#include <cstdint>
#include <string>

namespace vexal {

class State;
struct LayoutEnv;

// Menu state of the Layers menu (type of layout and resolution); it lives for
// the run of the program and is not kept in the settings file.
struct LayersMenuState {
  bool threeD = false;      // "3D" checked instead of "2D"
  int resolutionTag = -1;   // Minimal -1, Low 0, Middle 2, High 6
  int Factor() const { return resolutionTag + 2; }
};

// Places the layers of the current partition and appends
// "E <net> LAYERS<R|N><Y|Z> <part>". False (nothing changed, nothing logged)
// without a current network with vertex data or a partition of its size.
bool LayersLayout(State& st, bool random, bool inY);
// True when no line joins two vertices of the same class (a loop always does).
bool IsProperLayering(State& st);
// The side of the square grid of one layer: round(sqrt(m) * r + 1).
std::int32_t LayerGridSize(int r, std::int64_t m);
// Snaps x inside every layer onto a grid (r = 0: spread each layer evenly).
bool TileLayersInX(State& st, int r);
// Snaps x and y inside every layer onto a square grid of free cells.
bool TileLayersInXY(State& st, int r);

// Asks a range of classes: first (at least `lowest`), then last (first..highest).
// False when a question was cancelled.
bool InputClusterRange(State& st, const std::string& prompt, std::int32_t& first,
                       std::int32_t& last, std::int32_t lowest, std::int32_t highest);

// The optimisers; dir 1 forward, -1 backward, 2 complete. True when a vertex
// moved (or the range question was cancelled: the caller redraws), false when
// nothing changed (the caller shows "Not changed!").
bool OptimizeLayersWithInnerLines(const LayoutEnv& env, int dir);
bool OptimizeLayersInX(const LayoutEnv& env, int dir, int r);
bool OptimizeLayersInXY(const LayoutEnv& env, int dir, int r);
// The menu entries "Optimize Layers in x Direction": the proper-layering
// optimiser or the one for inner lines.
bool OptimizeLayersInXDirection(const LayoutEnv& env, int dir, int r);

}  // namespace vexal
