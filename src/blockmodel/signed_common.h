// Pieces shared by the signed-network workers (signed_balance.cpp and
// signed_blocks.cpp); not for use elsewhere.
#pragma once

#include <cstdint>
#include <string>

#include "core/arrays.h"

namespace vexal {

struct clu1;
class Random;

namespace signedbal {

std::string Str(std::int64_t x);
// A random partition of 1..n into k classes of sizes differing by at most
// one, drawn from the running generator. The search seeds it once per run:
// seeding from the clock for every start gives equal starts whenever the
// clock has not moved on.
void RandomPartition(Random& random, intarray& result, intarray& scratch, int n, int k);
// Rows 1..rows into kr classes, the columns into kc classes numbered kr + 1..
void RandomTwoModePartition(Random& random, intarray& result, intarray& scratch, int rows,
                            int columns, int kr, int kc);
// Classes numbered 1, 2, ... by first occurrence (classes and result may be
// the same array); stamp has an element of 0 for every class number and is
// left so.
void Canonical(const intarray& classes, intarray& result, intarray& stamp, int n);
std::uint64_t HashClasses(const intarray& classes, int n);
// The largest class of the vertices from..to (0 when none is above 0).
int LargestClass(const clu1& c, int from, int to);

}  // namespace signedbal
}  // namespace vexal
