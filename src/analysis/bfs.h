// Breadth-first search from one source over a snapshot of the rings, with
// scratch arrays that are reused from source to source: the commands that
// search from every vertex (closeness, diameter, distance distributions,
// influence domains) give each thread one BfsScratch (see sources.h).
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/adjacency.h"
#include "core/stop.h"

namespace vexal {

// Aligned to a cache line: the scratch of one thread must not share a line
// with that of another, whose queue grows at the same time.
struct alignas(64) BfsScratch {
  // dist[v]: steps from the source, -1 for a vertex not reached.
  std::vector<std::int32_t> dist;
  // The vertices in the order they were taken, the source first; the last
  // one is a vertex farthest from the source.
  std::vector<std::int32_t> queue;

  void Init(int n) {
    dist.assign(static_cast<std::size_t>(n) + 1, -1);
    queue.clear();
    queue.reserve(static_cast<std::size_t>(n));
  }

  // Searches from s in the order of the snapshot. With limit > 0 the search
  // ends at the first vertex taken at distance `limit`, which is not
  // expanded (so no vertex beyond the limit is reached). The caller reads
  // dist and queue, then calls Clear.
  void Run(const Adjacency& g, int s, int limit = 0) {
    std::int32_t* d = dist.data();
    queue.clear();
    d[s] = 0;
    queue.push_back(s);
    for (std::size_t head = 0; head < queue.size(); ++head) {
      if ((head & 4095) == 0) CheckStop();  // one search of millions of lines takes long
      const std::int32_t v = queue[head];
      if (limit > 0 && d[v] >= limit) break;
      const std::int32_t dn = d[v] + 1;
      for (const std::int32_t* p = g.Begin(v); p != g.End(v); ++p)
        if (d[*p] < 0) {
          d[*p] = dn;
          queue.push_back(*p);
        }
    }
  }

  // Resets dist for the next source (only the vertices reached).
  void Clear() {
    for (const std::int32_t v : queue) dist[v] = -1;
  }
};

// One scratch per thread for networks of n vertices.
inline std::vector<BfsScratch> BfsScratches(int threads, int n) {
  std::vector<BfsScratch> s(static_cast<std::size_t>(threads));
  for (BfsScratch& w : s) w.Init(n);
  return s;
}

}  // namespace vexal
