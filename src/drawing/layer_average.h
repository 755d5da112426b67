// Layers > Averaging: every vertex of the chosen layers (classes of the
// current partition) moves to the mean position of its neighbours, layer
// after layer, forward or backward, in 100 passes, each followed by the
// normalisation of every axis to [0, 1]; only x (the 2D type) or x and y
// (the 3D type, whose layers are z planes).
#pragma once

#include <cstdint>

namespace vexal {

class State;

inline constexpr int kLayerAveragingPasses = 100;

// The averaging itself: mode 1 / -1 forward / backward in x, 2 / -2 in x
// and y; classes first..last, vertices from..to. A report block ("Msg" line)
// and, for every pass, the line "E <net> NORMLAYOUT1" of its normalisation;
// no line of its own. False (nothing changed) without a fitting partition.
bool AverageLayers(State& st, int mode, std::int32_t first, std::int32_t last, std::int32_t from,
                   std::int32_t to);

// The menu entries: mode 1, -1, 2, -2 ask the range of classes, 10 and 20
// the selected vertex (whose class is then the only layer). False when a
// question was cancelled or nothing could be averaged.
bool AverageLayerCoordinates(State& st, int mode);

}  // namespace vexal
