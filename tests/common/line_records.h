// Two networks compared record for record: every slot's ends, flags, links
// (of both rings and of the ring of all lines), relation, mark, value and
// description node, with the newest line of every vertex and of the network.
#pragma once

#include <gtest/gtest.h>

#include <tuple>

#include "core/store.h"

namespace vexal::test {

inline void ExpectSameLineRecords(const net1& got, const net1& want) {
  ASSERT_EQ(got.pool.top(), want.pool.top());
  EXPECT_EQ(got.l, want.l);
  EXPECT_EQ(got.vl, want.vl);
  for (linesp x = 1; x < want.pool.top(); ++x) {
    const lines& a = got.L(x);
    const lines& b = want.L(x);
    EXPECT_EQ(std::tie(a.ii, a.jj, a.nexti, a.nextj, a.nextl, a.nnum, a.k, a.val),
              std::tie(b.ii, b.jj, b.nexti, b.nextj, b.nextl, b.nnum, b.k, b.val))
        << "slot " << x;
    EXPECT_EQ(got.LineOpis(x), want.LineOpis(x)) << "slot " << x;
  }
}

}  // namespace vexal::test
