// Partitions made from a network's structure or vertex data: classes split
// into components (REFINE), classes spread greedily along lines (GREEDY),
// the bow-tie structure (BOWTIE), p-cliques (PCLIQUES), classes of equal
// vertex labels (NAMEC) or shapes (SHAPEC), and the two sets of a 2-mode
// network (TWOMODEC).
//
// Each makes a new current partition of the current network's vertices,
// titles it and logs its line. Those that walk lines read
// State::LineDirectionMode. They write into a report block only where the
// caller opened one (Greedy, Bow-tie) or where they open their own
// (Vertex Labels, Vertex Shapes).
#pragma once

namespace vexal {

class State;

// Each class of the current partition split into the strong (mode Output or
// Input) or weak (All) components of its vertices, numbered 1, 2, ... class
// by class in increasing class value. False (nothing made) without network
// and partition of equal size.
bool RefinePartition(State& st);
// The classes of the current partition spread `depth` times along the lines;
// touching classes merge. False without network and partition of equal size.
bool ExpandPartitionGreedy(State& st, int depth);
// p-cliques (Strong: mode Output, Weak: mode All): 1 isolated vertex, 2 and
// 4 vertices peeled off as pendant (2 also: every line peeled), 3 ends of an
// isolated mutual pair, 5 and 6 vertices outside every group tied less than
// or at least p to the groups, 7, 8, ... groups inside the biconnected
// components whose members each send (and, Strong, receive) at least the
// proportion p of their lines within the group. Writes into the caller's
// report block; the lines and their relation numbers stay as they were.
// False without a network or with p outside 0..1 (after a warning).
bool PCliquesPartition(State& st, double p);
// 1 largest strong component, 2 IN, 3 OUT, 4 TUBES, 5 TENDRILS, 0 others.
bool BowTiePartition(State& st);
// Classes in the ascending order of the distinct labels or description
// texts (compared byte by byte). False without vertex records.
bool PartitionByVertexLabels(State& st);
bool PartitionByVertexShapes(State& st);
// 1 for the first mode, 2 for the second. False for a 1-mode network.
bool PartitionByTwoModeSets(State& st);

}  // namespace vexal
