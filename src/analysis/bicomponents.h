// Biconnected components (blocks) of a network, lines taken without
// direction: a hierarchy of the blocks, the block number of every line as its
// relation number, and the partitions of the vertices in exactly one block
// and of the articulation points.
#pragma once

namespace vexal {

class State;
struct hier;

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
