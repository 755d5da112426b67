// Breadth-first searches from up to 64 sources at once, one bit per source.
//
// The commands that need, for every source, only how many vertices lie at
// each distance (diameter, distribution of distances, influence domains)
// search from a batch of sources together: a vertex that several searches
// reach at the same level is expanded once for all of them, and the
// per-vertex state is three 64-bit words. That does the work of up to 64
// searches for little more than the cost of one per level.
//
// What a batch cannot tell is the order in which one search takes its
// vertices; a result that depends on it (the farthest vertex that a search
// takes last) comes from one ordinary search (BfsScratch, bfs.h).
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "analysis/adjacency.h"

namespace vexal {

// Aligned to a cache line, as each thread keeps one.
class alignas(64) SourceBatch {
 public:
  static constexpr int kWidth = 64;

  explicit SourceBatch(int n)
      : seen_(static_cast<std::size_t>(n) + 1, 0),
        frontier_(seen_.size(), 0),
        next_(seen_.size(), 0) {}

  // Searches along g from sources[0..count-1] (count <= 64; source i owns
  // bit i) level by level, at most `limit` levels (0: no limit). For every
  // vertex w first reached at level l by some of the searches, calls
  // reach(l, w, bits) with the bits of those searches. Afterwards
  // Eccentricity(i) is the largest level at which search i reached a
  // vertex (0 when it reached none).
  template <class Reach>
  void Run(const Adjacency& g, const std::int32_t* sources, int count, int limit, Reach&& reach) {
    for (int i = 0; i < kWidth; ++i) ecc_[i] = 0;
    active_.clear();
    reached_.clear();
    for (int i = 0; i < count; ++i) {
      const std::int32_t s = sources[i];
      const std::uint64_t bit = std::uint64_t{1} << i;
      if (frontier_[s] == 0) {
        active_.push_back(s);
        reached_.push_back(s);
      }
      frontier_[s] |= bit;
      seen_[s] |= bit;
    }
    for (int level = 1; !active_.empty() && (limit <= 0 || level <= limit); ++level) {
      touched_.clear();
      for (const std::int32_t v : active_) {
        const std::uint64_t f = frontier_[v];
        frontier_[v] = 0;
        for (const std::int32_t* p = g.Begin(v); p != g.End(v); ++p) {
          std::uint64_t& x = next_[*p];
          if (x == 0) touched_.push_back(*p);
          x |= f;
        }
      }
      active_.clear();
      std::uint64_t any = 0;
      for (const std::int32_t w : touched_) {
        const std::uint64_t fresh = next_[w] & ~seen_[w];
        next_[w] = 0;
        if (fresh == 0) continue;
        if (seen_[w] == 0) reached_.push_back(w);
        seen_[w] |= fresh;
        frontier_[w] = fresh;
        active_.push_back(w);
        any |= fresh;
        reach(level, w, fresh);
      }
      for (std::uint64_t b = any; b != 0; b &= b - 1) ecc_[std::countr_zero(b)] = level;
    }
    // Ready for the next batch: only the vertices reached were touched.
    for (const std::int32_t v : active_) frontier_[v] = 0;
    for (const std::int32_t v : reached_) seen_[v] = 0;
  }

  int Eccentricity(int i) const { return ecc_[i]; }

 private:
  std::vector<std::uint64_t> seen_, frontier_, next_;
  std::vector<std::int32_t> active_, touched_, reached_;
  int ecc_[kWidth] = {};
};

}  // namespace vexal
