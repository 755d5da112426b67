// The next-number counters of the six kinds of objects, for checking that a
// command or a replay left the numbering where it should be.
#pragma once

#include <array>
#include <cstdint>

#include "core/state.h"

namespace vexal::test {

// Networks, partitions, permutations, clusters, hierarchies, vectors.
inline std::array<std::int32_t, 6> Counters(const State& st) {
  return {st.NetworkCounter, st.PartitionCounter, st.PermutationCounter,
          st.ClusterCounter, st.HierarchyCounter, st.VectorCounter};
}

}  // namespace vexal::test
