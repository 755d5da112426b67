// Layers > Averaging.
#include "drawing/layer_average.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/layers.h"
#include "drawing/layouts.h"

namespace vexal {

namespace {

// Both functions below rely on this check before they index by vertex. The partition vector must
// be longer than dimen because vertices count from 1, and dimen >= 1 makes cls[1] readable.
bool Fitting(const State& st) {
  const net1* net = st.CurrentNetwork;
  const clu1* part = st.CurrentPartition;
  return st.VertexDataKept && net && net->HasVertexData() && net->dimen >= 1 && part &&
         part->dimen == net->dimen && part->p.size() > static_cast<std::size_t>(net->dimen);
}

}  // namespace

// Moves each chosen vertex to the mean position of its line neighbours, pass after pass. The size
// of mode picks the axes (1 for x, 2 for x and y), its sign the order of the layers.
bool AverageLayers(State& st, int mode, std::int32_t first, std::int32_t last, std::int32_t from,
                   std::int32_t to) {
  if (!Fitting(st) || (mode != 1 && mode != -1 && mode != 2 && mode != -2)) return false;
  net1& net = *st.CurrentNetwork;
  const std::vector<std::int32_t>& cls = st.CurrentPartition->p;
  from = std::max(from, 1);
  to = std::min(to, net.dimen);
  // The vertices of the chosen layers, by layer in the order of the passes,
  // each layer in vertex order: a pass reads each vertex once.
  std::vector<int> order;
  for (int v = from; v <= to; ++v)
    if (cls[static_cast<std::size_t>(v)] >= first && cls[static_cast<std::size_t>(v)] <= last) order.push_back(v);
  // With classes 1, 2, 3 a positive mode visits 1 first, a negative one 3 first. Stability keeps
  // vertex order within a layer.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const std::int32_t ca = cls[static_cast<std::size_t>(a)], cb = cls[static_cast<std::size_t>(b)];
    return mode > 0 ? ca < cb : ca > cb;
  });
  BeginCommand(st, "Drawing using averaging cooordinates according to neighbours ...");
  SanitizeCoordinates(st, net);
  const bool both = mode == 2 || mode == -2;
  for (int pass = 0; pass < kLayerAveragingPasses; ++pass) {
    for (int u : order) {
      double sx = 0, sy = 0;
      long k = 0;
      // The means read coordinates already changed in this pass, so the visiting order affects the
      // result. Each line visited counts: neighbours at 0, 0 and 0.9 give 0.3.
      ForEachLineAtVertex(net, u, ModeAll, [&](linesp x) {
        const datav& d = net.vd[static_cast<std::size_t>(OtherEnd(net.L(x), u))];
        sx += d.x;
        sy += d.y;
        ++k;
      });
      // A vertex without lines keeps its place, which also avoids dividing by zero.
      if (k == 0) continue;
      datav& d = net.vd[static_cast<std::size_t>(u)];
      d.x = sx / static_cast<double>(k);
      if (both) d.y = sy / static_cast<double>(k);
    }
    // Runs inside the loop, so the next pass averages the normalized coordinates.
    NormalizeLayoutPerAxis(st, true);
  }
  EndCommand(st);
  return true;
}

bool AverageLayerCoordinates(State& st, int mode) {
  if (!Fitting(st)) return false;
  const net1& net = *st.CurrentNetwork;
  const std::vector<std::int32_t>& cls = st.CurrentPartition->p;
  std::int32_t cmin = cls[1], cmax = cls[1];
  for (int v = 2; v <= net.dimen; ++v) {
    cmin = std::min(cmin, cls[static_cast<std::size_t>(v)]);
    cmax = std::max(cmax, cls[static_cast<std::size_t>(v)]);
  }
  std::int32_t first = cmin, last = cmax, from = 1, to = net.dimen;
  // A multiple of ten asks for a single vertex: 10 becomes mode 1, -20 becomes -2.
  if (mode % 10 != 0) {
    if (!InputClusterRange(st, "Select clusters from (" + std::to_string(cmin) + "-" + std::to_string(cmax) + ")",
                           first, last, cmin, cmax))
      return false;
  } else {
    std::int32_t v = 1;
    if (!InputVertex(st, v, "Select vertex") || v < 1 || v > net.dimen) return false;
    from = to = v;
    // Taking the vertex's own class as the range lets it pass the layer filter.
    first = last = cls[static_cast<std::size_t>(v)];
    mode /= 10;
  }
  return AverageLayers(st, mode, first, last, from, to);
}

}  // namespace vexal
