// Operations that create permutations (random, random 2-mode, identity),
// derive permutations from permutations (inverse, mirror, concatenation) and
// from partitions (ordering by class), derive partitions from permutations
// (consecutive groups, reordering), and compose partitions and permutations
// as functions. Each worker makes one object (NewPartition), current in its
// list, titled "<new>. <text> (<n>)", and logs one line; none changes its
// inputs. A worker returns the new object, or nullptr after telling the user
// why it made none.
//
// A permutation holds at position i the vertex placed there. The composition
// X*Y has X's dimension and at position i the value of Y at position X(i);
// where X(i) lies outside 1..(Y's dimension) the value is 999999998.
#pragma once

#include <cstdint>
#include <string>

#include "core/objects.h"

namespace vexal {

class State;

// RNDP: a random permutation of 1..n (the generator re-seeded from the clock).
clu1* CreateRandomPermutation(State& st, int n);
// True when the object holds each of 1..n once; otherwise false after the
// warning "P<number> is not a permutation of 1..<n>: <what is wrong>!".
bool ProperPermutation(State& st, const clu1& p);
// True when no value stands twice in the object (values beyond 1..n are
// taken, as compositions make them missing); otherwise false after the
// warning "P<number> holds <value> twice (positions <i> and <j>)!": a
// composition by it would put one value in two places and lose another.
bool NoValueTwice(State& st, const clu1& p);
// RNDP2M: positions 1..m a random permutation of 1..m, positions m+1..n one
// of m+1..n; 0 <= m <= n.
clu1* CreateRandomTwoModePermutation(State& st, int n, int m);
// IDPERM: value i at position i.
clu1* CreateIdentityPermutation(State& st, int n);
// INVPERM: Q with Q(P(i)) = i; P must be a permutation of 1..n.
clu1* CreateInversePermutation(State& st, const clu1* permutation);
// MIRRORPERM: Q(i) = P(n + 1 - i).
clu1* CreateMirrorPermutation(State& st, const clu1* permutation);
// FUSEPERM: the first's values, then the second's each raised by the first's
// dimension.
clu1* FusePermutations(State& st, const clu1* first, const clu1* second);
// MPER: the vertices ordered by class, ties by vertex number.
clu1* PermutationFromPartition(State& st, const clu1* partition);
// MAKEPERMPAR: k groups of consecutive positions (the first n mod k groups
// one larger); the vertex at a position gets its group. P must be a
// permutation of 1..n and k at least 1.
clu1* PartitionFromPermutation(State& st, const clu1* permutation, int k);
// REORPART: the partition's value C(P(i)) at position i (equal dimensions;
// a position holding no vertex of the partition is refused).
clu1* ReorderPartition(State& st, const clu1* partition, const clu1* permutation);
// FUNCCOMPPARTPERM C*P, FUNCCOMPPERMPART P*C, FUNCCOMPPARTPART C1*C2: partitions.
clu1* ComposePartitionPermutation(State& st, const clu1* partition, const clu1* permutation);
clu1* ComposePermutationPartition(State& st, const clu1* permutation, const clu1* partition);
clu1* ComposePartitions(State& st, const clu1* first, const clu1* second);
// FUNCCOMPPERMPERM P1*P2: a permutation when the dimensions are equal, else a
// partition (logged with "C").
clu1* ComposePermutations(State& st, const clu1* first, const clu1* second);

// Permutations > Fuse Permutations: needs the current permutation and the one
// the second selector names ("Select two permutations first!"); publishes
// the result in the permutation selector.
bool FusePermutationsCommand(State& st, const std::string& secondTitle);

}  // namespace vexal
