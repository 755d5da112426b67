// The arcs of a network grouped by their tails, and the passes over an acyclic network in Kahn's order.
//
// Commands on acyclic networks (the critical path, citation weights) read
// every vertex's arcs out once going forward in a topological order and
// once going back. The arcs are copied from the line records into one flat
// array, the arcs out of each vertex together, in the order of the lines;
// the passes then read each vertex's arcs from one place and ask memory
// ahead for the vertices to come, whose cells lie scattered.
#pragma once

#include <cstdint>
#include <vector>

#include "core/snapshot.h"
#include "core/store.h"

namespace vexal {

// An arc as the passes read it: its head, and when asked for its line's
// value and slot.
struct HeadArc {
  std::int32_t head;
};
struct ValuedArc {
  std::int32_t head;
  linesp line;
  double value;
};
static_assert(sizeof(ValuedArc) == 16);

template <class Arc>
struct ArcsByTail {
  int n = 0;
  // The arcs out of v are arcs[end[v - 1]] .. arcs[end[v] - 1]; end[0] is 0.
  std::vector<std::uint32_t, UninitializedAllocator<std::uint32_t>> end;
  std::vector<Arc, UninitializedAllocator<Arc>> arcs;
  // The number of arcs into each vertex (element 0 unused).
  std::vector<std::int32_t, UninitializedAllocator<std::int32_t>> in;

  const Arc* Begin(int v) const { return arcs.data() + end[v - 1]; }
  const Arc* End(int v) const { return arcs.data() + end[v]; }
  std::uint32_t OutDegree(int v) const { return end[v] - end[v - 1]; }
};

// The arcs of the network by their tails. False, with `out` left unusable,
// when a line is an edge or a loop: such a network is not acyclic. On
// `threads` threads (0: one per core from a few million lines on, else
// one); the arcs are the same for any number.
bool BuildArcsByTail(const net1& net, ArcsByTail<HeadArc>& out, int threads = 0);
bool BuildArcsByTail(const net1& net, ArcsByTail<ValuedArc>& out, int threads = 0);

// A step along a vertex's ring (a jump to a line record anywhere) costs
// about as much as reading this many line slots one after another: lines
// sought at a few vertices are found on their rings, lines sought at many
// in one read of the line records.
inline constexpr std::uint64_t kRingStepsPerSlot = 16;

namespace arcs_detail {
// How far ahead the passes ask for a vertex's arcs, and (nearer) for the
// cells of their ends.
inline constexpr int kRowsAhead = 8;
inline constexpr int kCellsAhead = 4;
}  // namespace arcs_detail

// Kahn's order, first in first out: the vertices without arcs in, by number,
// then each vertex once the last of its arcs in has been passed, its arcs
// in the order of the lines. cell[v].waiting must hold the number of arcs
// into v; taking v, arrive(v, cell[v]) is called, then pass(cell[v], arc,
// cell[arc.head]) for each of its arcs, before the arc is counted off. The
// order goes to order[1..]; returns the number of vertices placed, n when
// the network is acyclic.
template <class Arc, class Cell, class Arrive, class Pass>
int KahnOrder(const ArcsByTail<Arc>& g, Cell* cell, std::int32_t* order, Arrive&& arrive,
              Pass&& pass) {
  using namespace arcs_detail;
  const int n = g.n;
  int placed = 0;
  for (int v = 1; v <= n; ++v)
    if (cell[v].waiting == 0) order[++placed] = v;
  for (int k = 1; k <= placed; ++k) {
    if (k + kRowsAhead <= placed) __builtin_prefetch(g.Begin(order[k + kRowsAhead]));
    if (k + kCellsAhead <= placed) {
      const std::int32_t u = order[k + kCellsAhead];
      for (const Arc* a = g.Begin(u); a != g.End(u); ++a) __builtin_prefetch(&cell[a->head]);
    }
    const std::int32_t v = order[k];
    Cell& from = cell[v];
    arrive(v, from);
    for (const Arc* a = g.Begin(v); a != g.End(v); ++a) {
      Cell& to = cell[a->head];
      pass(from, *a, to);
      if (--to.waiting == 0) order[++placed] = a->head;
    }
  }
  return placed;
}

// Calls f(v) for v = order[1], ..., order[n], asking memory ahead for the
// arcs of the vertices to come, their cells and the cells of their heads.
template <class Arc, class Cell, class F>
void ForEachVertexForward(const ArcsByTail<Arc>& g, const std::int32_t* order, const Cell* cell,
                          F&& f) {
  using namespace arcs_detail;
  for (int k = 1; k <= g.n; ++k) {
    if (k + kRowsAhead <= g.n) __builtin_prefetch(g.Begin(order[k + kRowsAhead]));
    if (k + kCellsAhead <= g.n) {
      const std::int32_t u = order[k + kCellsAhead];
      __builtin_prefetch(&cell[u]);
      for (const Arc* a = g.Begin(u); a != g.End(u); ++a) __builtin_prefetch(&cell[a->head]);
    }
    f(order[k]);
  }
}

// Calls f(v) for v = order[n], ..., order[1], asking memory ahead for the
// arcs of the vertices to come, their cells and the cells of their heads.
template <class Arc, class Cell, class F>
void ForEachVertexBackward(const ArcsByTail<Arc>& g, const std::int32_t* order, const Cell* cell,
                           F&& f) {
  using namespace arcs_detail;
  for (int k = g.n; k >= 1; --k) {
    if (k - kRowsAhead >= 1) __builtin_prefetch(g.Begin(order[k - kRowsAhead]));
    if (k - kCellsAhead >= 1) {
      const std::int32_t u = order[k - kCellsAhead];
      __builtin_prefetch(&cell[u]);
      for (const Arc* a = g.Begin(u); a != g.End(u); ++a) __builtin_prefetch(&cell[a->head]);
    }
    f(order[k]);
  }
}

}  // namespace vexal
