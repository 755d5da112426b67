// Layered pictures.
#include "drawing/layers.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/arrays.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/drawstate.h"
#include "drawing/layouts.h"
#include "drawing/rounding.h"

namespace vexal {

namespace {

// A layer with more positions between its smallest and largest class than
// this visits only the classes that occur (a huge class number would
// otherwise mean billions of empty layers).
constexpr std::int64_t kDenseLayerRange = 100000;

// Maps slot p of s equal steps into the drawing area, 0.05 to 0.95; slot 1 of 4 gives 0.05 + 0.9 /
// 4 = 0.275. The snapping code inverts it as (x - 0.05) * s / 0.9, so both formulas must change
// together. s must not be 0.
double Pos(std::int64_t p, std::int64_t s) { return 0.05 + 0.9 * static_cast<double>(p) / static_cast<double>(s); }

// Nearest integer with halves to even, in 64 bits (grid positions of large
// layers); NaN gives 0 and infinities are clamped.
std::int64_t Round64(double x) {
  if (!(x == x)) return 0;
  // Casting a double outside the 64-bit range is undefined behaviour, so large values are cut off
  // before the cast.
  if (x > 9e15) return static_cast<std::int64_t>(9e15);
  if (x < -9e15) return static_cast<std::int64_t>(-9e15);
  return static_cast<std::int64_t>(std::nearbyint(x));  // default rounding mode: ties to even
}

// The layers of the current partition: the vertices sorted by class and, in
// a class, by vertex number; the distinct classes in increasing order.
struct Layers {
  int n = 0;
  // Borrowed from the partition's own array, not a copy: it stays valid only while that array is
  // neither resized nor replaced.
  const std::int32_t* cls = nullptr;  // cls[v], v in 1..n
  std::vector<int> order;             // vertices by (class, vertex)
  std::vector<std::int32_t> classes;  // distinct classes, increasing
  // Has one entry more than classes. Classes 3, 1, 3, 1, 7 of vertices 1..5 give order 2 4 1 3 5,
  // classes 1 3 7, start 0 2 4 5 and M = 2.
  std::vector<int> start;             // order[start[k] .. start[k+1]) has classes[k]
  std::int32_t cmin = 0, cmax = 0;
  int M = 0;  // largest layer size

  int Size(std::size_t k) const { return start[k + 1] - start[k]; }
  // Index of the class among the distinct classes; -1 when no vertex has it.
  long Find(std::int64_t c) const {
    // The search value is 64 bits wide, so a layer number from the wide loops is compared without
    // wrapping.
    auto it = std::lower_bound(classes.begin(), classes.end(), c);
    if (it == classes.end() || *it != c) return -1;
    return static_cast<long>(it - classes.begin());
  }
};

// Vertices count from 1, so entry 0 of vd belongs to no vertex and is subtracted; the smaller of
// the two sizes keeps later loops inside the array.
int VertexCount(const net1& net) {
  if (!net.HasVertexData()) return 0;
  return std::min<int>(net.dimen, static_cast<int>(net.vd.size()) - 1);
}

// The current network and a partition of its size, or false.
bool Ready(State& st) {
  const net1* net = st.CurrentNetwork;
  const clu1* part = st.CurrentPartition;
  if (!st.VertexDataKept || !net || !part) return false;
  // A vertex array shorter than the network's dimension fails here, because VertexCount then falls
  // below dimen. The class array needs n + 1 entries since it too is indexed from 1.
  const int n = VertexCount(*net);
  return n >= 1 && n == net->dimen && part->dimen == n &&
         part->p.size() >= static_cast<std::size_t>(n) + 1;
}

// Call only after Ready has returned true: with no vertices, front() and back() below would read
// an empty vector.
Layers MakeLayers(State& st) {
  Layers L;
  const net1& net = *st.CurrentNetwork;
  L.n = VertexCount(net);
  L.cls = st.CurrentPartition->p.data();
  L.order.resize(L.n);
  std::iota(L.order.begin(), L.order.end(), 1);
  // The order starts as 1..n and the sort is stable, so vertices of one class stay in increasing
  // number.
  std::stable_sort(L.order.begin(), L.order.end(),
                   [&](int a, int b) { return L.cls[a] < L.cls[b]; });
  for (int k = 0; k < L.n; ++k) {
    const std::int32_t c = L.cls[L.order[k]];
    if (L.classes.empty() || L.classes.back() != c) {
      L.classes.push_back(c);
      L.start.push_back(k);
    }
  }
  // The closing entry lets Size and the loops over start[k + 1] treat the last layer like the
  // others.
  L.start.push_back(L.n);
  L.cmin = L.classes.front();
  L.cmax = L.classes.back();
  for (std::size_t k = 0; k < L.classes.size(); ++k) L.M = std::max(L.M, L.Size(k));
  return L;
}

std::string NetPrefix(const net1& net) { return "E " + std::to_string(net.oznaka_tabele) + " "; }

}  // namespace

// ---------------------------------------------------------------- Placement

bool LayersLayout(State& st, bool random, bool inY) {
  if (!Ready(st)) return false;
  net1& net = *st.CurrentNetwork;
  SanitizeCoordinates(st, net);
  const Layers L = MakeLayers(st);
  // Held in 64 bits because the distance between a very negative and a very large class does not
  // fit in 32.
  std::int64_t cmin = L.cmin, cmax = L.cmax;
  // With a single class the divisor would be 0; widening the range by one puts that layer at 0.05.
  if (cmax == cmin) cmax = cmin + 1;
  // Spacing follows the class numbers, not their rank: classes 1, 2 and 5 land at 0.05, 0.275 and
  // 0.95, leaving a gap for the absent 3 and 4.
  auto layerCoordinate = [&](std::int32_t c) { return Pos(c - cmin, cmax - cmin); };
  if (random) st.Randomize();
  if (inY) {
    intarray perm;
    for (std::size_t k = 0; k < L.classes.size(); ++k) {
      const int m = L.Size(k);
      const double y = layerCoordinate(L.classes[k]);
      if (random) FillRandomPermutation(st.random, perm, m);
      for (int q = 0; q < m; ++q) {
        datav& d = net.vd[L.order[L.start[k] + q]];
        // Dividing by m + 1 keeps both margins free and centres the row: three vertices get 0.275,
        // 0.5 and 0.725. The permutation is 1-based, hence q + 1.
        d.x = Pos(random ? perm[q + 1] : q + 1, m + 1);
        d.y = y;
        d.z = 0.5;
      }
    }
  } else {
    for (int v = 1; v <= L.n; ++v) {
      datav& d = net.vd[v];
      // Without random only z is written, so the x and y the vertices already have survive in
      // their new planes.
      d.z = layerCoordinate(L.cls[v]);
      if (random) {
        d.x = 0.05 + 0.9 * st.random.Uniform();
        d.y = 0.05 + 0.9 * st.random.Uniform();
      }
    }
  }
  LogLine(st, NetPrefix(net) + "LAYERS" + (random ? "R" : "N") + (inY ? "Y " : "Z ") +
                  std::to_string(st.CurrentPartition->oznaka_tabele));
  return true;
}

bool IsProperLayering(State& st) {
  const net1* net = st.CurrentNetwork;
  const clu1* part = st.CurrentPartition;
  // With no network or no partition there is nothing to contradict, so the answer is true.
  if (!net || !part) return true;
  const std::size_t size = part->p.size();
  bool proper = true;
  ForEachLine(*net, [&](linesp x) {
    // The callback cannot end the iteration, so after the first offending line the remaining ones
    // are merely skipped.
    if (!proper) return;
    const lines& r = net->L(x);
    if (r.loop()) {
      proper = false;
      return;
    }
    const std::size_t i = static_cast<std::size_t>(r.i()), j = static_cast<std::size_t>(r.j());
    // Ends beyond the partition's array have no class to compare and do not count against the
    // layering.
    if (i < size && j < size && part->p[i] == part->p[j]) proper = false;
  });
  return proper;
}

std::int32_t LayerGridSize(int r, std::int64_t m) {
  // A negative m counts as 0, which keeps the root defined. For r = 2 and m = 10 the value is
  // 3.162 * 2 + 1 = 7.32, so the side is 7.
  return RoundHalfEven(std::sqrt(static_cast<double>(std::max<std::int64_t>(m, 0))) * r + 1);
}

// Works through each layer from left to right, rounding x to the nearest slot and pushing a vertex
// right when its slot is taken. The left-to-right order within a layer is kept and no two of its
// vertices share a slot.
bool TileLayersInX(State& st, int r) {
  if (!Ready(st)) return false;
  net1& net = *st.CurrentNetwork;
  SanitizeCoordinates(st, net);
  const Layers L = MakeLayers(st);
  // Vertices by increasing x, then bucketed by layer keeping that order.
  realarray keys(L.n + 1);
  intarray index;
  for (int v = 1; v <= L.n; ++v) keys[v] = net.vd[v].x;
  SortRealsWithIndex(keys, index, L.n);
  // The next free place of each layer in sorted. Filling in order of x leaves each layer's stretch
  // sorted by x without a second sort.
  std::vector<int> fill(L.start.begin(), L.start.end() - 1);
  std::vector<int> sorted(L.n);
  for (int q = 1; q <= L.n; ++q) {
    const int v = index[q];
    // Find cannot return -1 here, because the class comes from a vertex the layers were built
    // from.
    sorted[fill[L.Find(L.cls[v])]++] = v;
  }
  for (std::size_t k = 0; k < L.classes.size(); ++k) {
    const std::int64_t m = L.Size(k);
    // With r > 0 all layers share one grid sized by the largest layer, so slots line up between
    // layers. With r = 0 a layer of m vertices has just the slots 1..m, which forces even spacing.
    const std::int64_t u = r > 0 ? static_cast<std::int64_t>(r) * (L.M + 1) : m + 1;
    std::int64_t prev = 0, count = 0;
    for (int q = L.start[k]; q < L.start[k + 1]; ++q) {
      datav& d = net.vd[sorted[q]];
      ++count;
      std::int64_t pos = Round64((d.x - 0.05) * static_cast<double>(u) / 0.9);
      // Slot 0 is the margin and prev starts at 0, so the first vertex gets slot 1 at the
      // earliest. With r = 0 and m = 3, u is 4 and the caps below are 1, 2 and 3, giving 0.275,
      // 0.5 and 0.725.
      if (pos <= prev) pos = prev + 1;
      // Keep free positions to the right for the vertices still to come.
      pos = std::min(pos, u - 1 - (m - count));
      d.x = Pos(pos, u);
      prev = pos;
    }
  }
  return true;
}

namespace {

// A d x d grid of cell marks; only the cells used by one layer are cleared
// for the next (many layers never cost d*d each).
struct CellGrid {
  std::int64_t d = 0;
  std::vector<char> used;
  // Every cell passed to Use, as an index into used. It may name a cell that was released or taken
  // again since; Clear just zeroes it once more.
  std::vector<std::int64_t> touched;
  explicit CellGrid(std::int64_t side) : d(side), used(static_cast<std::size_t>(side * side), 0) {}
  bool Inside(std::int64_t X, std::int64_t Y) const { return X >= 1 && X <= d && Y >= 1 && Y <= d; }
  // Columns and rows run from 1 to d and are stored row by row. The caller must have checked
  // Inside first, as there is no range test here.
  char& At(std::int64_t X, std::int64_t Y) { return used[static_cast<std::size_t>((Y - 1) * d + X - 1)]; }
  void Use(std::int64_t X, std::int64_t Y) {
    At(X, Y) = 1;
    touched.push_back((Y - 1) * d + X - 1);
  }
  void Clear() {
    for (std::int64_t c : touched) used[static_cast<std::size_t>(c)] = 0;
    touched.clear();
  }
  // The inverse of Coordinate, clamped so that a point in the margin or outside gets an edge cell.
  // With d = 4, column 2 lies at 0.05 + 0.9 * 2 / 5 = 0.41, and 0.41 gives column 2 again.
  std::int64_t Cell(double c) const {
    return std::clamp<std::int64_t>(Round64((c - 0.05) * static_cast<double>(d + 1) / 0.9), 1, d);
  }
  double Coordinate(std::int64_t X) const { return Pos(X, d + 1); }
};

}  // namespace

bool TileLayersInXY(State& st, int r) {
  if (!Ready(st)) return false;
  net1& net = *st.CurrentNetwork;
  SanitizeCoordinates(st, net);
  const Layers L = MakeLayers(st);
  // Below r = 1 a grid may be too small for a layer: never less than the
  // layer needs, so that the ring search always ends.
  std::int64_t d = std::max<std::int64_t>(LayerGridSize(r, L.M), 1);
  while (d * d < L.M) ++d;
  CellGrid grid(d);
  for (std::size_t k = 0; k < L.classes.size(); ++k) {
    // Layers lie in different planes, so each starts with an empty grid and may use the same cells
    // as another.
    grid.Clear();
    for (int q = L.start[k]; q < L.start[k + 1]; ++q) {
      datav& dv = net.vd[L.order[q]];
      // Vertices come by number within the layer, so when two want the same cell the lower number
      // keeps it and the other searches outwards.
      const std::int64_t X0 = grid.Cell(dv.x), Y0 = grid.Cell(dv.y);
      std::int64_t X = 0, Y = 0;
      // Square rings around the wanted cell, ring 0 being the cell itself. No cell is more than d
      // - 1 columns or rows away, so rings up to d reach the whole grid.
      for (std::int64_t ring = 0; X == 0 && ring <= d; ++ring) {
        for (std::int64_t s = 0; X == 0 && s <= ring; ++s) {
          // s walks from the middle of each side to the corners: ring 1 tries right, left, Y + 1
          // and Y - 1 first, then the four diagonal cells. Some candidates coincide when s is 0 or
          // equals ring, which costs only a repeated test.
          const std::int64_t cand[8][2] = {{X0 + ring, Y0 + s}, {X0 + ring, Y0 - s},
                                           {X0 - ring, Y0 + s}, {X0 - ring, Y0 - s},
                                           {X0 + s, Y0 + ring}, {X0 + s, Y0 - ring},
                                           {X0 - s, Y0 + ring}, {X0 - s, Y0 - ring}};
          for (const auto& c : cand)
            if (grid.Inside(c[0], c[1]) && !grid.At(c[0], c[1])) {
              X = c[0], Y = c[1];
              break;
            }
        }
      }
      if (X == 0) continue;  // cannot happen: the grid holds every vertex of a layer
      grid.Use(X, Y);
      dv.x = grid.Coordinate(X);
      dv.y = grid.Coordinate(Y);
    }
  }
  return true;
}

// ---------------------------------------------------------------- Range

bool InputClusterRange(State& st, const std::string& prompt, std::int32_t& first,
                       std::int32_t& last, std::int32_t lowest, std::int32_t highest) {
  for (;;) {
    std::int32_t a = first;
    if (!InputInteger(st, prompt, "", a)) return false;
    // Stored even when the loop then rejects it, so the next question starts from the last answer.
    // A cancelled question leaves the value as it was.
    first = a;
    if (a >= lowest) break;
  }
  for (;;) {
    std::int32_t b = last;
    if (!InputInteger(st, "Select clusters from " + std::to_string(first) + " to", "", b))
      return false;
    last = b;
    if (b >= first && b <= highest) return true;
  }
}

// ---------------------------------------------------------------- Optimisers

namespace {

// Makes inner lines dominate: shortening one by 0.01 outweighs 10 units of length in lines to
// other layers.
constexpr double kInnerWeight = 1000;

// What the optimisers share: the network, the classes, the direction rule,
// the costs and the report frame.
struct Optimizer {
  const LayoutEnv& env;
  State& st;
  net1& net;
  Layers L;
  int dir;
  bool threeD;
  // Indexed by vertex number and meaningful only for the layer being worked on. The steps compare
  // against it instead of recomputing, so each move must also store the new costs.
  std::vector<double> c;  // cost per vertex
  bool changed = false;

  // Needs Ready to have succeeded, since MakeLayers reads the current network and partition. The
  // layers hold classes but no positions, so vertices may still be tiled afterwards.
  Optimizer(const LayoutEnv& e, int direction, bool is3D)
      : env(e), st(e.st), net(*e.st.CurrentNetwork), L(MakeLayers(e.st)), dir(direction),
        threeD(is3D), c(static_cast<std::size_t>(L.n) + 1, 0.0) {}

  std::int32_t Class(int v) const { return L.cls[v]; }
  bool Admitted(int v, int u) const {
    // Forward counts only neighbours in lower classes and backward only those in higher ones,
    // matching the visiting order: a layer is fitted to the ones already treated. Direction 2
    // counts neighbours of any class.
    if (dir == 2) return true;
    return dir == 1 ? Class(u) < Class(v) : Class(u) > Class(v);
  }
  double Dist(double x0, double y0, double z0, double x1, double y1, double z1) const {
    // In the 2D type z plays no part; the layers are then told apart by y.
    const double dx = x0 - x1, dy = y0 - y1, dz = threeD ? z0 - z1 : 0;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  double Dist(int a, int b) const {
    const datav &p = net.vd[a], &q = net.vd[b];
    return Dist(p.x, p.y, p.z, q.x, q.y, q.z);
  }
  template <class F>
  void Lines(int v, F&& f) const {
    ForEachLineAtVertex(net, v, ModeAll, [&](linesp x) {
      const lines& r = net.L(x);
      const int u = OtherEnd(r, v);
      if (u >= 1 && u <= L.n) f(u);
    });
  }
  // Cross cost of v at the point (px, py, pz).
  double Cd(int v, double px, double py, double pz) const {
    double s = 0;
    Lines(v, [&](int u) {
      if (Admitted(v, u)) {
        const datav& q = net.vd[u];
        s += Dist(q.x, q.y, q.z, px, py, pz);
      }
    });
    return s;
  }
  // What v would cost standing at the place of w, with its neighbours where they are now. Nothing
  // moves, so an exchange can be judged before it is made.
  double CdAt(int v, int w) const { return Cd(v, net.vd[w].x, net.vd[w].y, net.vd[w].z); }
  // Weighted cost of v at the place of w (lines inside the layer weigh 1000).
  double Cw(int v, int w) const {
    double s = 0;
    Lines(v, [&](int u) {
      // If v takes the place of w, w goes to the place of v, so a line between the two keeps its
      // length. Measuring u to w there would give 0 and make the exchange look too good.
      if (Class(u) == Class(v)) s += kInnerWeight * (u == w ? Dist(w, v) : Dist(u, w));
      else if (Admitted(v, u)) s += Dist(u, w);
    });
    return s;
  }
  void SwapXY(int a, int b) {
    std::swap(net.vd[a].x, net.vd[b].x);
    std::swap(net.vd[a].y, net.vd[b].y);
    if (threeD) std::swap(net.vd[a].z, net.vd[b].z);
    changed = true;
  }
  // Total length of the lines with both ends in the range.
  double TotalLength(std::int32_t first, std::int32_t last) const {
    double s = 0;
    ForEachLine(net, [&](linesp x) {
      const lines& r = net.L(x);
      if (r.i() > L.n || r.j() > L.n) return;
      const std::int32_t a = Class(r.i()), b = Class(r.j());
      // Counts inner lines too, unweighted and whatever the direction, so the reported total is
      // not the quantity the steps minimise.
      if (a >= first && a <= last && b >= first && b <= last) s += Dist(r.i(), r.j());
    });
    return s;
  }
  // The layers of the range in visiting order (every integer of a range of
  // reasonable size, so that empty layers get their progress line too).
  std::vector<std::int64_t> Visit(std::int32_t first, std::int32_t last) const {
    std::vector<std::int64_t> v;
    if (static_cast<std::int64_t>(last) - first < kDenseLayerRange) {
      // The 64-bit counter lets the loop end even when last is the largest 32-bit class.
      for (std::int64_t c = first; c <= last; ++c) v.push_back(c);
    } else {
      for (std::int32_t c : L.classes)
        if (c >= first && c <= last) v.push_back(c);
    }
    // Backward costs look at higher classes, so those layers have to be finished first.
    if (dir == -1) std::reverse(v.begin(), v.end());
    return v;
  }
  // The layer's vertices in a random order.
  std::vector<int> List(std::int64_t layer) {
    std::vector<int> list;
    const long k = L.Find(layer);
    // A class number in the range that no vertex has yields an empty list; Run then only writes
    // its progress line.
    if (k < 0) return list;
    const int m = L.Size(static_cast<std::size_t>(k));
    intarray perm;
    FillRandomPermutation(st.random, perm, m);
    list.resize(m);
    // perm is 1-based and holds 1..m. The order decides which exchanges are tried first, so
    // different random orders can end in different layouts.
    for (int q = 0; q < m; ++q) list[q] = L.order[L.start[k] + perm[q + 1] - 1];
    return list;
  }
  // Runs the frame: layers in order, cycles of step1 / step2 until a cycle
  // changes nothing, the interrupt test after each cycle, progress lines.
  // False when the user stopped the command.
  template <class Prepare, class Step1, class Step2>
  bool Run(std::int32_t first, std::int32_t last, Prepare&& prepare, Step1&& step1, Step2&& step2) {
    ReportLine(st, " Initial total length: " + RealToStr(0, 6, TotalLength(first, last)));
    st.Randomize();
    const std::int64_t span = static_cast<std::int64_t>(last) - first + 1;
    for (std::int64_t layer : Visit(first, last)) {
      std::vector<int> list = List(layer);
      if (!list.empty()) {
        prepare(list);
        for (;;) {
          bool cycle = step1(list);
          // The second step runs only when the first finds nothing more, and after a success the
          // first gets another turn. The layer is done when both fail in the same cycle.
          if (!cycle) cycle = step2(list);
          // Tested between cycles, when coordinates and costs agree. Positions are written
          // straight into the network, so what has been gained so far remains after a stop.
          if (env.Interrupted()) {
            EndCommand(st);
            return false;
          }
          if (!cycle) break;
        }
      }
      // Progress is measured in class numbers, not in layers visited. In the range 3-7, layer 6 is
      // number 4 going forward (80%) and number 2 going backward (40%).
      const std::int64_t g = dir == -1 ? last - layer + 1 : layer - first + 1;
      ReportLine(st, "   " + std::to_string(RoundHalfEven(100.0 * g / span)) + "% finished (" +
                         std::to_string(g) + " layers).");
    }
    ReportLine(st, " Final total length: " + RealToStr(0, 6, TotalLength(first, last)));
    EndCommand(st);
    return true;
  }
};

// Passes of a step repeat until a pass changes nothing; the cap only guards
// against a cycle that rounding of incrementally kept costs could cause.
int PassCap(std::size_t k) { return static_cast<int>(std::min<std::size_t>(k * k + 100, 1000000)); }

bool AskRange(State& st, const Layers& L, std::int32_t& first, std::int32_t& last) {
  first = L.cmin;
  last = L.cmax;
  return InputClusterRange(
      st, "Select clusters from (" + std::to_string(L.cmin) + "-" + std::to_string(L.cmax) + ")",
      first, last, L.cmin, L.cmax);
}

constexpr char kTitle[] = "Optimizing total length of lines ...";

}  // namespace

bool OptimizeLayersWithInnerLines(const LayoutEnv& env, int dir) {
  State& st = env.st;
  if (!Ready(st)) return false;
  SanitizeCoordinates(st, *st.CurrentNetwork);
  Optimizer op(env, dir, false);
  std::int32_t first, last;
  if (!AskRange(st, op.L, first, last)) return true;
  // Even spacing gives every layer a row of distinct places; from here on vertices only trade
  // them, so the spacing lasts through the optimisation.
  TileLayersInX(st, 0);
  BeginCommand(st, kTitle);
  net1& net = op.net;
  auto& c = op.c;
  // Nothing to prepare, because the two steps use different cost measures and each refills c when
  // it starts.
  auto prepare = [](const std::vector<int>&) {};
  // Exchanges of two vertices, lines inside the layer weighing 1000.
  auto step1 = [&](const std::vector<int>& list) {
    for (int v : list) c[v] = op.Cw(v, v);
    bool any = false;
    const std::size_t k = list.size();
    for (int pass = 0; pass < PassCap(k); ++pass) {
      bool moved = false;
      for (std::size_t i = 0; i < k; ++i)
        for (std::size_t j = i + 1; j < k; ++j) {
          const int li = list[i], lj = list[j];
          const double a = op.Cw(li, lj), b = op.Cw(lj, li);
          // Only a strict gain is accepted. Exchanging on equal cost could swap the same pair back
          // and forth in every pass.
          if (!(c[li] + c[lj] > a + b)) continue;
          // Old lengths of the inner lines at both, then the exchange.
          std::vector<std::pair<int, double>> before;
          auto collect = [&](int v, int other) {
            op.Lines(v, [&](int u) {
              // The line between the two exchanged vertices is left out, since its length does not
              // change.
              if (u != other && op.Class(u) == op.Class(v)) before.push_back({u, op.Dist(v, u)});
            });
          };
          collect(li, lj);
          // Entries before split belong to li, the rest to lj; the correction below needs to know
          // which end moved.
          const std::size_t split = before.size();
          collect(lj, li);
          op.SwapXY(li, lj);
          c[li] = a, c[lj] = b;
          for (std::size_t q = 0; q < before.size(); ++q) {
            const int from = q < split ? li : lj;
            const int u = before[q].first;
            // The neighbours stay put, but their cached costs contain the line that just changed.
            // If it shrinks from 0.2 to 0.1, c[u] falls by 1000 * 0.1 = 100. A vertex linked to
            // both is corrected once per line.
            c[u] += kInnerWeight * (op.Dist(from, u) - before[q].second);
          }
          moved = any = true;
        }
      if (!moved) break;
    }
    return any;
  };
  // Exchanges of two linked pairs (a vertex and its only partner in the layer).
  auto partnerOf = [&](int v, auto&& accept) -> int {
    int partner = 0;
    bool found = false, bad = false;
    op.Lines(v, [&](int u) {
      if (bad || op.Class(u) != op.Class(v)) return;
      if (!found) {
        // Lines before the first accepted one are passed over without disqualifying v; after it, a
        // further inner line does, even a parallel one to the same partner.
        if (accept(u)) partner = u, found = true;
      } else {
        bad = true;  // a later line into the layer
      }
    });
    // A loop would make v its own partner, which is no pair to move.
    if (!found || bad || partner == v) return 0;
    bool onlyV = true;
    // The link must be exclusive from the other side as well, or moving the pair would stretch a
    // line to a third vertex in the layer.
    op.Lines(partner, [&](int u) {
      if (op.Class(u) == op.Class(partner) && u != v) onlyV = false;
    });
    return onlyV ? partner : 0;
  };
  auto step2 = [&](const std::vector<int>& list) {
    // Replaces the weighted costs left by step1. When two pairs trade places their inner lines
    // trade lengths, so the sum of those is unchanged and needs no weighing.
    for (int v : list) c[v] = op.CdAt(v, v);
    bool any = false;
    const std::size_t k = list.size();
    for (int pass = 0; pass < PassCap(k); ++pass) {
      bool moved = false;
      for (std::size_t i = 0; i < k; ++i) {
        const int v = list[i];
        const int a = partnerOf(v, [](int) { return true; });
        if (a == 0) continue;
        for (std::size_t j = i + 1; j < k; ++j) {
          const int w = list[j];
          if (a == w) continue;
          // v and its partner are refused as partners of w, so the four vertices of an exchange
          // are distinct.
          const int e = partnerOf(w, [&](int u) { return u != v && u != a; });
          if (e == 0) continue;
          const double nv = op.CdAt(v, w), nw = op.CdAt(w, v), na = op.CdAt(a, e),
                       ne = op.CdAt(e, a);
          if (!(c[v] + c[w] + c[a] + c[e] > nv + nw + na + ne)) continue;
          // Both exchanges belong together: after only one of them the inner lines would run
          // between the two pairs' places.
          op.SwapXY(v, w);
          op.SwapXY(a, e);
          c[v] = nv, c[w] = nw, c[a] = na, c[e] = ne;
          moved = any = true;
        }
      }
      if (!moved) break;
    }
    return any;
  };
  op.Run(first, last, prepare, step1, step2);
  SanitizeCoordinates(st, net);
  return op.changed;
}

bool OptimizeLayersInX(const LayoutEnv& env, int dir, int r) {
  State& st = env.st;
  if (!Ready(st)) return false;
  SanitizeCoordinates(st, *st.CurrentNetwork);
  Optimizer op(env, dir, false);
  const bool moves = AskYesNo(st, "Use also movings to free locations not only changings?");
  std::int32_t first, last;
  if (!AskRange(st, op.L, first, last)) return true;
  BeginCommand(st, kTitle);
  // r is raised to at least 1 because r = 0 would space each layer on a grid of its own, while the
  // slots below assume one common grid.
  TileLayersInX(st, std::max(r, 1));
  net1& net = op.net;
  auto& c = op.c;
  // Must equal u in TileLayersInX, otherwise slot numbers and x no longer match. With r = 2 and a
  // largest layer of 4, t is 10 and the usable slots are 1..9, from 0.14 to 0.86.
  const std::int64_t t = static_cast<std::int64_t>(std::max(r, 1)) * (op.L.M + 1);
  std::vector<std::int64_t> slot;  // slots of list[0..k-1], then the free slots
  auto prepare = [&](const std::vector<int>& list) {
    const std::size_t k = list.size();
    slot.assign(k, 0);
    for (std::size_t i = 0; i < k; ++i) {
      const datav& d = net.vd[list[i]];
      slot[i] = Round64((d.x - 0.05) * static_cast<double>(t) / 0.9);
      c[list[i]] = op.Cd(list[i], d.x, d.y, d.z);
    }
    // The free slots matter only to the moves.
    if (!moves) return;
    std::vector<char> taken(static_cast<std::size_t>(t), 0);
    // Slots 0 and t are the margins and are neither marked nor offered.
    for (std::int64_t s : slot)
      if (s >= 1 && s < t) taken[static_cast<std::size_t>(s)] = 1;
    for (std::int64_t s = 1; s < t; ++s)
      if (!taken[static_cast<std::size_t>(s)]) slot.push_back(s);
    // Shuffle the free slots (positions k .. end, 0-based).
    const std::size_t total = slot.size();
    // Fewer than two free slots need no shuffling. The occupied ones in front stay untouched,
    // since slot[i] has to remain the slot of list[i].
    if (total >= k + 2)
      for (std::size_t q = total - 1; q >= k + 1; --q) {
        const std::size_t h = static_cast<std::size_t>(st.random.Uniform() * static_cast<double>(q - k));
        std::swap(slot[q], slot[k + h]);
      }
  };
  auto step1 = [&](const std::vector<int>& list) {
    bool any = false;
    const std::size_t k = list.size();
    for (int pass = 0; pass < PassCap(k); ++pass) {
      bool moved = false;
      for (std::size_t i = 0; i < k; ++i)
        for (std::size_t j = i + 1; j < k; ++j) {
          const int li = list[i], lj = list[j];
          const double a = op.CdAt(li, lj), b = op.CdAt(lj, li);
          if (!(c[li] + c[lj] > a + b)) continue;
          // Swapped along with the coordinates, so that slot[i] still describes list[i] when step2
          // uses it.
          std::swap(slot[i], slot[j]);
          op.SwapXY(li, lj);
          c[li] = a, c[lj] = b;
          moved = any = true;
        }
      if (!moved) break;
    }
    return any;
  };
  auto step2 = [&](const std::vector<int>& list) {
    // Reporting no change lets Run finish the layer as soon as exchanges stop helping.
    if (!moves) return false;
    bool any = false;
    const std::size_t k = list.size();
    for (int pass = 0; pass < PassCap(slot.size()); ++pass) {
      bool moved = false;
      for (std::size_t i = 0; i < k; ++i) {
        const int li = list[i];
        for (std::size_t q = k; q < slot.size(); ++q) {
          const double e = Pos(slot[q], t);
          const double f = op.Cd(li, e, net.vd[li].y, net.vd[li].z);
          if (!(f < c[li])) continue;
          // The vacated slot takes the place of the used one among the free slots, so later
          // vertices can move there. Each gain is taken at once, so one vertex may move several
          // times in a pass.
          std::swap(slot[i], slot[q]);
          net.vd[li].x = e;
          c[li] = f;
          op.changed = moved = any = true;
        }
      }
      if (!moved) break;
    }
    return any;
  };
  op.Run(first, last, prepare, step1, step2);
  SanitizeCoordinates(st, net);
  return op.changed;
}

bool OptimizeLayersInXY(const LayoutEnv& env, int dir, int r) {
  State& st = env.st;
  if (!Ready(st)) return false;
  std::int32_t D = 2;
  if (!InputInteger(st, "Distance from given position to check ", "", D)) return false;
  SanitizeCoordinates(st, *st.CurrentNetwork);
  Optimizer op(env, dir, true);
  // The same side that TileLayersInXY computes, including the enlargement further down. A
  // different side would make Cell assign tiled vertices to wrong or shared cells.
  std::int64_t d = std::max<std::int64_t>(LayerGridSize(std::max(r, 1), op.L.M), 1);
  std::int32_t first, last;
  if (!AskRange(st, op.L, first, last)) return true;
  TileLayersInXY(st, std::max(r, 1));
  BeginCommand(st, kTitle);
  while (d * d < op.L.M) ++d;
  // A window larger than the grid sees nothing more than the grid.
  const std::int64_t window = std::min<std::int64_t>(D, d);
  net1& net = op.net;
  auto& c = op.c;
  CellGrid grid(d);
  auto prepare = [&](const std::vector<int>& list) {
    grid.Clear();
    for (int v : list) {
      const datav& p = net.vd[v];
      grid.Use(grid.Cell(p.x), grid.Cell(p.y));
      c[v] = op.Cd(v, p.x, p.y, p.z);
    }
  };
  auto step1 = [&](const std::vector<int>& list) {
    bool any = false;
    const std::size_t k = list.size();
    for (int pass = 0; pass < PassCap(k); ++pass) {
      bool moved = false;
      for (std::size_t i = 0; i < k; ++i)
        for (std::size_t j = i + 1; j < k; ++j) {
          const int li = list[i], lj = list[j];
          const double a = op.CdAt(li, lj), b = op.CdAt(lj, li);
          if (!(c[li] + c[lj] > a + b)) continue;
          // The grid needs no update: the same cells stay occupied, only by other vertices.
          op.SwapXY(li, lj);
          c[li] = a, c[lj] = b;
          moved = any = true;
        }
      if (!moved) break;
    }
    return any;
  };
  auto step2 = [&](const std::vector<int>& list) {
    bool any = false;
    const std::size_t k = list.size();
    for (int pass = 0; pass < PassCap(k + static_cast<std::size_t>(d)); ++pass) {
      bool moved = false;
      for (int v : list) {
        datav& p = net.vd[v];
        const std::int64_t X = grid.Cell(p.x), Y = grid.Cell(p.y);
        // Starting from the present cost means a vertex moves only for a strict gain; among
        // equally good cells the first one scanned wins.
        double best = c[v];
        std::int64_t bx = 0, by = 0;
        for (std::int64_t dx = -window; dx <= window; ++dx)
          for (std::int64_t dy = -window; dy <= window; ++dy) {
            const std::int64_t cx = X + dx, cy = Y + dy;
            if (!grid.Inside(cx, cy) || grid.At(cx, cy)) continue;
            const double f = op.Cd(v, grid.Coordinate(cx), grid.Coordinate(cy), p.z);
            if (f < best) best = f, bx = cx, by = cy;
          }
        // Cells count from 1, so 0 means that nothing better was found.
        if (bx == 0) continue;
        // Freed at once, so vertices later in this pass can already move into the cell.
        grid.At(X, Y) = 0;
        grid.Use(bx, by);
        p.x = grid.Coordinate(bx);
        p.y = grid.Coordinate(by);
        c[v] = best;
        op.changed = moved = any = true;
      }
      if (!moved) break;
    }
    return any;
  };
  // The result is not needed: after a stop the return value still tells whether anything moved.
  op.Run(first, last, prepare, step1, step2);
  SanitizeCoordinates(st, net);
  return op.changed;
}

bool OptimizeLayersInXDirection(const LayoutEnv& env, int dir, int r) {
  if (!Ready(env.st)) return false;
  // A loop or a line inside a class calls for the variant that weighs inner lines. It takes no r,
  // because it spreads each layer evenly.
  return IsProperLayering(env.st) ? OptimizeLayersInX(env, dir, r)
                                  : OptimizeLayersWithInnerLines(env, dir);
}

}  // namespace vexal
