// Per-command snapshots of a network's rings as flat neighbour arrays.
//
// The rings of a network are linked lists whose records lie scattered over
// the line pool, so a search that follows them waits for memory at every
// step. A command that walks the rings many times first copies them into a
// flat array (the other end of every line that suits the walking mode, vertex
// by vertex) and then works on that copy. Large networks are copied on
// several threads; the copy is the same.
//
// Three orders:
//  - Ring: the order of FirstLineAtVertex / NextLineAtVertex (the newest line
//    first, then the others from the oldest on);
//  - Creation: the order of NextLineAtVertexCyclic from the newest line (the
//    oldest first, the newest last);
//  - Any: an order that is cheapest to make (the order of the lines in the
//    ring of all lines). Only for results that do not depend on the order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "analysis/sources.h"
#include "core/snapshot.h"
#include "core/store.h"

namespace vexal {

enum class WalkOrder { Ring, Creation, Any };

struct Adjacency {
  int n = 0;
  // Neighbours of v: adj[start[v]] .. adj[start[v + 1] - 1]; start has n + 2
  // elements (start[0] and start[1] are 0).
  std::vector<std::size_t> start;
  std::vector<std::int32_t, UninitializedAllocator<std::int32_t>> adj;
  // The value of the line behind each entry of adj (only when asked for).
  std::vector<double, UninitializedAllocator<double>> val;

  std::size_t Degree(int v) const { return start[v + 1] - start[v]; }
  const std::int32_t* Begin(int v) const { return adj.data() + start[v]; }
  const std::int32_t* End(int v) const { return adj.data() + start[v + 1]; }
};

// The lines of every vertex that suit `mode` (ModeInput, ModeOutput, any
// other value: all lines), as their other ends (a loop: the vertex itself,
// once), in the given order; with `withValues` also their values in val.
void BuildAdjacency(const net1& net, int mode, WalkOrder order, Adjacency& out,
                    bool withValues = false);

// As BuildAdjacency(net, ModeAll, WalkOrder::Any, out), and every vertex's
// degree (indexed by vertex): its entries, a loop, which stands once, counted
// at both of its ends. A large snapshot takes the degrees from the counts
// that put its blocks of vertices in order, with no pass over its entries.
void BuildAllLinesWithDegrees(const net1& net, Adjacency& out, std::vector<std::int32_t>& degree);

// The snapshots of ModeOutput and of ModeInput in WalkOrder::Any, as two
// calls of BuildAdjacency make them, from one pass over the lines.
void BuildOutInAdjacency(const net1& net, Adjacency& out, Adjacency& in);

// The rows of the line matrix of a 1-mode network: for every vertex the
// other ends and values of its lines out (an edge out of both ends), in the
// order of the lines, an edge loop twice (the matrix adds its value to the
// diagonal from both ends).
void BuildLineMatrixRows(const net1& net, Adjacency& rows);

// The number of blocks of line slots of the network (LinePool::kBlock each).
inline int SlotBlockCount(const net1& net) {
  return static_cast<int>((net.pool.top() + LinePool::kBlock - 1) / LinePool::kBlock);
}

// Calls f(b, from, to) for every block b of slots, its slots from..to - 1
// (live or not), the blocks several threads at a time on a large network.
template <class F>
void ForEachSlotBlock(const net1& net, F&& f) {
  const linesp top = net.pool.top();
  ForSources(ThreadCountFor(0, static_cast<double>(top)), 0, SlotBlockCount(net) - 1, [&](int, int b) {
    const linesp from = std::max<linesp>(1, static_cast<linesp>(b) << LinePool::kShift);
    const linesp to = std::min<linesp>(top, static_cast<linesp>(b + 1) << LinePool::kShift);
    f(b, from, to);
  });
}

// Calls f(b, x) for every live line x of every block b of slots, in slot
// order within a block, the blocks several threads at a time on a large
// network. A command that keeps what f finds per block and joins the blocks
// in order gets the order of the lines, however the threads ran.
template <class F>
void ForEachLineInBlocks(const net1& net, F&& f) {
  ForEachSlotBlock(net, [&](int b, linesp from, linesp to) {
    for (linesp x = from; x < to; ++x)
      if (LinePool::Live(net.L(x))) f(b, x);
  });
}

// As BuildAdjacency in ring order, with only the lines whose two ends have
// the same value in `classOf` (indexed by vertex). The line records are read
// once and only the lines inside classes are kept, so a partition into many
// classes costs little more than that one reading.
void BuildAdjacencyWithinClasses(const net1& net, int mode, const std::vector<std::int32_t>& classOf,
                                 Adjacency& out);

// The line behind entry adj[start[v] + k] of a snapshot made in ring order
// with the same mode: the k-th line of v's ring that suits the mode. A walk
// of v's ring, for the few entries a result names (a path's lines).
linesp RingLineAt(const net1& net, int v, int mode, std::size_t k);

}  // namespace vexal
