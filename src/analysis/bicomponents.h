// Biconnected components (blocks) of a network, lines taken without
// direction: a hierarchy of the blocks, the block number of every line as its
// relation number, and the partitions of the vertices in exactly one block
// and of the articulation points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/store.h"

namespace vexal {

class State;
struct hier;

// Every vertex's lines in ring order (the newest first, then the others
// from the oldest on), as their other ends (a loop: the vertex, once) and
// the lines: v's are e[start[v]] to e[start[v + 1] - 1].
struct RingEntry {
  std::int32_t other;
  linesp line;
};
struct RingSnapshot {
  std::vector<std::size_t> start;
  std::vector<RingEntry> e;
};
// The snapshot of the network's rings, in a single pass over the line
// records when no command threaded the rings anew.
void TakeRingSnapshot(const net1& net, RingSnapshot& rings);

// A line of a block with its ends, the smaller first.
struct BlockLine {
  linesp line;
  std::int32_t i, j;
};

// A block as the search completes it: its lines as they lie on the search's
// line stack (the top last), and its vertices in the order they first
// appear among those lines taken from the top, the smaller end of each
// first. Lines parallel to a line of the search tree are never stacked, and
// loops at the start of a search lie in no block.
struct Block {
  std::span<const BlockLine> lines;
  std::span<const std::int32_t> vertices;
};

// The search of Bi-Components over the whole network along the snapshot of
// its rings: calls block() for every block, of any size, in the order the
// search completes them, with the search's progress lines in the open
// report block.
void SearchBlocks(State& st, const net1& net, const RingSnapshot& rings,
                  const std::function<void(const Block&)>& block);

// The search of Bi-Components with minimum 2 on the current network (whose
// snapshot `rings` is), in a report block of that command's title and
// lines, while the network and the objects stay as they are. Nothing
// without a current network.
void SearchBlocksOfCurrentNetwork(State& st, const RingSnapshot& rings,
                                  const std::function<void(const Block&)>& block);

// Net > Components > Bi-Components. Blocks of at least `minimum` vertices
// are numbered 1, 2, ... in the order the search completes them; each
// becomes a child of a new hierarchy (made current in `h`). With `copy` the
// work is done on a copy of the network (then current), otherwise the current
// network's relation numbers and relation names are replaced. Relation
// numbers hold at most 65535 blocks: lines of later blocks keep 0 and the
// report says so. With `partitions` two partitions (vertices in exactly one
// block; the number of blocks of each vertex, current) and a new network
// description; with `log` the BIC line. Result slot 1 and the return value:
// the number of blocks; -1 (nothing made) without a current network.
int ComputeBiconnectedComponents(State& st, hier*& h, bool log, bool partitions, int minimum,
                                 bool copy);

}  // namespace vexal
