// Per-command snapshots of a network's rings as flat neighbour arrays.
#include "analysis/adjacency.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include "analysis/sources.h"
#include "core/memory.h"

namespace vexal {

namespace {

// Networks with at least this many line slots are copied on several threads:
// the copy waits for memory at every line, and threads wait in parallel.
constexpr linesp kParallelSlots = linesp{1} << 20;

int CopyThreads(const net1& net) { return net.pool.top() >= kParallelSlots ? ThreadCount(0) : 1; }

// The pool cut into stretches of slots, one per thread, with each stretch's
// count of entries per vertex (kept only with more than one stretch; the
// counts become the places where the stretch writes).
struct SlotStretches {
  int parts = 1;
  linesp length = 0;
  std::vector<std::vector<std::uint32_t>> count;  // [part][v]
  linesp From(const net1&, int part) const {
    return std::max<linesp>(1, static_cast<linesp>(part) * length);
  }
  linesp To(const net1& net, int part) const {
    return std::min<linesp>(net.pool.top(), static_cast<linesp>(part + 1) * length);
  }
};

SlotStretches CutPool(const net1& net) {
  SlotStretches c;
  const std::size_t n = static_cast<std::size_t>(net.dimen) + 2;
  // At most about 512 MB of counts, and places that fit 32 bits.
  c.parts = std::max(1, std::min<int>(CopyThreads(net), static_cast<int>((std::size_t{1} << 27) / n)));
  if (2 * static_cast<std::uint64_t>(net.pool.top()) >= (std::uint64_t{1} << 32)) c.parts = 1;
  c.length = (net.pool.top() + static_cast<linesp>(c.parts) - 1) / static_cast<linesp>(c.parts);
  if (c.parts > 1) {
    // Fresh room for counts of millions of vertices: in huge pages, each
    // stretch's on a thread of its own (small pages cost a fault each 4 KB).
    c.count.resize(static_cast<std::size_t>(c.parts));
    ForSources(c.parts, 0, c.parts - 1, [&](int, int part) {
      AssignWithHugePages(c.count[static_cast<std::size_t>(part)], n, std::uint32_t{0});
    });
  }
  return c;
}

// Calls f(k, x, v, w) for every entry that line x gives vertex v (other end
// w) in snapshot k, whose mode is mode[k], for the slots of one stretch, in
// slot order; before the entries of a line, seen(x, line).
template <std::size_t K, bool EdgeLoopsTwice = false, class F>
inline void ForEntriesOfLine(const std::array<int, K>& mode, linesp x, const lines& r, F&& f) {
  const int i = r.i(), j = r.j();
  for (std::size_t k = 0; k < K; ++k) {
    if (i == j) {
      f(k, x, i, i);  // a loop stands once in its ring and suits every mode
      if (EdgeLoopsTwice && r.edge()) f(k, x, i, i);
      continue;
    }
    if (SuitsMode(r, i, mode[k])) f(k, x, i, j);
    if (SuitsMode(r, j, mode[k])) f(k, x, j, i);
  }
}

// Counts, per vertex and snapshot, the lines of its ring that suit the
// snapshot's mode: a pass over the pool in slot order, so the line records
// are read one after another (on several threads, each over its own stretch
// of slots). Returns whether every ring runs in slot order (the oldest line
// first, each line followed by a later one, the newest back to the oldest),
// as rings do unless a command has threaded them anew; then the ring orders
// follow from the slot order.
template <std::size_t K, bool EdgeLoopsTwice = false>
bool CountSuiting(const net1& net, const std::array<int, K>& mode, std::array<SlotStretches, K>& c,
                  const std::array<Adjacency*, K>& out) {
  const int n = net.dimen;
  const int parts = c[0].parts;
  for (Adjacency* a : out) AssignWithHugePages(a->start, static_cast<std::size_t>(n) + 2, std::size_t{0});
  std::atomic<bool> ordered{true};
  ForSources(parts, 0, parts - 1, [&](int, int part) {
    bool inOrder = true;
    // Without stretches the counts go straight into start, one place on.
    std::array<std::uint32_t*, K> count{};
    std::array<std::size_t*, K> direct{};
    for (std::size_t k = 0; k < K; ++k) {
      if (parts > 1) count[k] = c[k].count[static_cast<std::size_t>(part)].data();
      else direct[k] = out[k]->start.data() + 1;
    }
    auto seen = [&](linesp x, const lines& r) {
      const int i = r.i(), j = r.j();
      inOrder = inOrder && (r.nexti > x || net.vl[i] == x) && (i == j || r.nextj > x || net.vl[j] == x);
    };
    // The counts of the ends of a line some slots on are asked for ahead:
    // they lie anywhere in the table.
    constexpr linesp kAhead = 48;
    const linesp from = c[0].From(net, part), to = c[0].To(net, part);
    for (linesp x = from; x < to; ++x) {
      if (x + kAhead < to) {
        const lines& a = net.L(x + kAhead);
        for (std::size_t k = 0; k < K; ++k) {
          __builtin_prefetch(parts > 1 ? static_cast<const void*>(count[k] + a.i())
                                       : static_cast<const void*>(direct[k] + a.i()), 1);
          __builtin_prefetch(parts > 1 ? static_cast<const void*>(count[k] + a.j())
                                       : static_cast<const void*>(direct[k] + a.j()), 1);
        }
      }
      const lines& r = net.L(x);
      if (!LinePool::Live(r)) continue;
      seen(x, r);
      ForEntriesOfLine<K, EdgeLoopsTwice>(mode, x, r, [&](std::size_t k, linesp, int v, int) {
        if (parts > 1) ++count[k][v];
        else ++direct[k][v];
      });
    }
    if (!inOrder) ordered = false;
  });
  for (std::size_t k = 0; k < K; ++k) {
    std::vector<std::size_t>& start = out[k]->start;
    if (parts > 1) {
      for (int part = 0; part < parts; ++part)
        for (int v = 1; v <= n; ++v) start[static_cast<std::size_t>(v) + 1] += c[k].count[static_cast<std::size_t>(part)][v];
    }
    for (int v = 1; v <= n + 1; ++v) start[v] += start[v - 1];
  }
  return ordered;
}

// Copies the lines in slot order, each stretch of slots on a thread of its
// own into the places its counts leave it. With `newestFirst` (rings in slot
// order and the ring order wanted) the newest line of a vertex, which the
// slot order puts last, is moved to the front when it suits the mode.
template <bool Values, std::size_t K, bool EdgeLoopsTwice = false>
void FillSlotOrder(const net1& net, const std::array<int, K>& mode, std::array<SlotStretches, K>& c,
                   const std::array<Adjacency*, K>& out, bool newestFirst) {
  const int n = net.dimen;
  const int parts = c[0].parts;
  if (parts > 1) {
    // The counts become the first place of each stretch at each vertex.
    ForSources(parts, 0, parts - 1, [&](int, int slice) {
      const int from = 1 + static_cast<int>(static_cast<std::int64_t>(n) * slice / parts);
      const int to = static_cast<int>(static_cast<std::int64_t>(n) * (slice + 1) / parts);
      for (std::size_t k = 0; k < K; ++k)
        for (int v = from; v <= to; ++v) {
          std::uint32_t place = static_cast<std::uint32_t>(out[k]->start[v]);
          for (auto& count : c[k].count) {
            const std::uint32_t e = count[v];
            count[v] = place;
            place += e;
          }
        }
    });
  }
  std::array<std::vector<std::size_t>, K> pos;
  if (parts == 1)
    for (std::size_t k = 0; k < K; ++k) {
      pos[k].reserve(out[k]->start.size() - 1);
      AdviseHugePages(pos[k]);
      pos[k].assign(out[k]->start.begin(), out[k]->start.end() - 1);
    }
  std::array<std::vector<char>, K> rotate;
  if (newestFirst)
    for (auto& r : rotate) AssignWithHugePages(r, static_cast<std::size_t>(n) + 1, char{0});
  ForSources(parts, 0, parts - 1, [&](int, int part) {
    std::array<std::uint32_t*, K> place{};
    if (parts > 1)
      for (std::size_t k = 0; k < K; ++k) place[k] = c[k].count[static_cast<std::size_t>(part)].data();
    auto entry = [&](std::size_t k, linesp x, int v, int w) {
      const std::size_t p = parts > 1 ? place[k][v]++ : pos[k][v]++;
      out[k]->adj[p] = w;
      if constexpr (Values) out[k]->val[p] = net.L(x).val;
      if (newestFirst && net.vl[v] == x) rotate[k][v] = 1;
    };
    // Each entry goes to a place anywhere in the snapshot, found in a table
    // of places anywhere as well: both are asked for ahead of time, the
    // table entries of the ends of the line kFar slots on and the places of
    // those kNear slots on, so that the misses overlap.
    constexpr linesp kFar = 64, kNear = 32;
    auto placeOf = [&](std::size_t k, int v) -> const void* {
      return parts > 1 ? static_cast<const void*>(&place[k][v]) : static_cast<const void*>(&pos[k][v]);
    };
    auto where = [&](std::size_t k, int v) -> std::size_t {
      return parts > 1 ? place[k][v] : pos[k][v];
    };
    const linesp from = c[0].From(net, part), to = c[0].To(net, part);
    for (linesp x = from; x < to; ++x) {
      if (x + kFar < to) {
        const lines& a = net.L(x + kFar);
        for (std::size_t k = 0; k < K; ++k) {
          __builtin_prefetch(placeOf(k, a.i()));
          __builtin_prefetch(placeOf(k, a.j()));
        }
      }
      if (x + kNear < to) {
        const lines& a = net.L(x + kNear);
        for (std::size_t k = 0; k < K; ++k) {
          __builtin_prefetch(out[k]->adj.data() + where(k, a.i()), 1);
          __builtin_prefetch(out[k]->adj.data() + where(k, a.j()), 1);
        }
      }
      const lines& r = net.L(x);
      if (!LinePool::Live(r)) continue;
      ForEntriesOfLine<K, EdgeLoopsTwice>(mode, x, r, entry);
    }
  });
  if (!newestFirst) return;
  for (std::size_t k = 0; k < K; ++k) {
    Adjacency& a = *out[k];
    for (int v = 1; v <= n; ++v) {
      if (!rotate[k][v]) continue;
      const auto b = static_cast<std::ptrdiff_t>(a.start[v]), e = static_cast<std::ptrdiff_t>(a.start[v + 1]);
      std::rotate(a.adj.begin() + b, a.adj.begin() + e - 1, a.adj.begin() + e);
      if constexpr (Values) std::rotate(a.val.begin() + b, a.val.begin() + e - 1, a.val.begin() + e);
    }
  }
}

// Walks the rings of vertices first..last, many at once, each lane at its
// own vertex, so that the line record of one ring is fetched while another
// is being copied.
template <int Mode, bool Creation, bool Values>
void FillRingOrder(const net1& net, Adjacency& out, int first, int last) {
  const int n = last;
  constexpr int kLanes = 48;
  struct Lane {
    std::uint32_t v;
    linesp first, cur;  // first == 0: the newest line still to be passed over
    std::size_t pos;
  };
  Lane lanes[kLanes];
  int active = 0;
  int nextVertex = first;
  auto refill = [&](Lane& lane) -> bool {
    while (nextVertex <= n) {
      const int v = nextVertex++;
      const linesp s = net.vl[v];
      if (s == NilLine || out.start[v] == out.start[v + 1]) continue;
      __builtin_prefetch(&net.L(s));
      lane = Lane{static_cast<std::uint32_t>(v), Creation ? NilLine : s, s, out.start[v]};
      return true;
    }
    return false;
  };
  for (; active < kLanes && refill(lanes[active]); ++active) {
  }
  std::int32_t* adj = out.adj.data();
  double* val = out.val.data();
  while (active > 0) {
    for (int a = 0; a < active;) {
      Lane& lane = lanes[a];
      const lines& r = net.L(lane.cur);
      const bool atI = (r.ii & lines::kMask) == lane.v;
      const linesp next = atI ? r.nexti : r.nextj;
      bool done = false;
      if (Creation && lane.first == NilLine) {
        lane.first = next;  // the oldest line: the creation order starts there
      } else {
        bool suits = true;
        if constexpr (Mode == ModeOutput || Mode == ModeInput) suits = SuitsMode(r, lane.v, Mode);
        if (suits) {
          if constexpr (Values) val[lane.pos] = r.val;
          adj[lane.pos++] = atI ? r.j() : r.i();
        }
        done = next == lane.first;
      }
      if (done) {
        if (!refill(lane)) {
          lanes[a] = lanes[--active];
          continue;
        }
      } else {
        __builtin_prefetch(&net.L(next));
        lane.cur = next;
      }
      ++a;
    }
  }
}

template <int Mode, bool Creation, bool Values>
void FillRingOrderParallel(const net1& net, Adjacency& out) {
  // Stretches of vertices with about equal numbers of entries; each is
  // filled on its own, into its own part of adj.
  const int n = net.dimen;
  const int threads = CopyThreads(net);
  const int parts = threads == 1 ? 1 : threads * 8;
  const std::size_t entries = out.start[static_cast<std::size_t>(n) + 1];
  std::vector<int> bound(static_cast<std::size_t>(parts) + 1, n + 1);
  bound[0] = 1;
  for (int k = 1, v = 1; k < parts; ++k) {
    const std::size_t goal = entries / static_cast<std::size_t>(parts) * static_cast<std::size_t>(k);
    while (v <= n && out.start[v] < goal) ++v;
    bound[static_cast<std::size_t>(k)] = v;
  }
  ForSources(threads, 0, parts - 1, [&](int, int k) {
    const int first = bound[static_cast<std::size_t>(k)];
    const int last = std::max(first, bound[static_cast<std::size_t>(k) + 1]) - 1;
    FillRingOrder<Mode, Creation, Values>(net, out, first, last);
  });
}

// A large snapshot in slot order, made by blocks of vertices instead of an
// entry at a time to anywhere: a first pass over the lines counts the
// entries of each block, a second appends each entry (its other end, the
// vertex's place in its block, its value) to its block's stretch of the
// snapshot, and each block is then put in the order of its vertices where
// it fits in the cache. Every write of the passes over the lines goes to one
// of a few thousand places that move along, where writing each entry to its
// vertex's place moves a line of memory in and out for every entry. The
// entries of a vertex keep the order of the lines, as FillSlotOrder gives
// them. Returns false (nothing made) for a small network and for a block too
// large for the scratch room, which FillSlotOrder then makes. With `degree`
// also each vertex's degree (its entries, a loop counted twice) from the
// counts that put each block in order, with no pass over the entries.
template <bool Values>
bool FillInVertexBlocks(const net1& net, int mode, Adjacency& out, std::vector<std::int32_t>* degree = nullptr) {
  const linesp top = net.pool.top();
  if (top < kParallelSlots) return false;
  const int n = net.dimen;
  // Blocks of at most 65,536 vertices (the place in a block fits 16 bits),
  // about a thousand of them at most: each pass over the lines keeps two
  // places per block moving (the entries and their places), and the lines
  // of memory they write stay in the cache. With 10^7 vertices, 600 blocks
  // of 16,384 fill the snapshot about a quarter sooner than 2,400 of 4,096,
  // and their putting in order costs no more.
  int shift = 12;
  while (shift < 16 && ((static_cast<std::size_t>(n) + 1) >> shift) > 1024) ++shift;
  const std::size_t blocks = ((static_cast<std::size_t>(n) + 1) >> shift) + 1;
  const int threads = CopyThreads(net);
  const int parts = std::max(1, std::min(threads * 4, static_cast<int>((std::size_t{1} << 20) / blocks)));
  const linesp length = (top + static_cast<linesp>(parts) - 1) / static_cast<linesp>(parts);
  auto from = [&](int part) { return std::max<linesp>(1, static_cast<linesp>(part) * length); };
  auto to = [&](int part) { return std::min<linesp>(top, static_cast<linesp>(part + 1) * length); };
  const std::array<int, 1> modes{mode};
  // at[part][b]: the entries of block b in the part's stretch of slots, then
  // where the part writes its next entry of block b.
  std::vector<std::vector<std::size_t>> at(static_cast<std::size_t>(parts), std::vector<std::size_t>(blocks, 0));
  ForSources(threads, 0, parts - 1, [&](int, int part) {
    std::size_t* count = at[static_cast<std::size_t>(part)].data();
    for (linesp x = from(part); x < to(part); ++x) {
      const lines& r = net.L(x);
      if (!LinePool::Live(r)) continue;
      ForEntriesOfLine<1>(modes, x, r, [&](std::size_t, linesp, int v, int) { ++count[static_cast<std::size_t>(v) >> shift]; });
    }
  });
  // A block's entries: at most what the scratch room of a thread holds.
  constexpr std::size_t kLargestBlock = std::size_t{1} << 22;
  std::size_t total = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    std::size_t size = 0;
    for (auto& count : at) {
      const std::size_t e = count[b];
      count[b] = total + size;
      size += e;
    }
    if (size > kLargestBlock) return false;
    total += size;
  }
  std::vector<std::size_t> blockStart(blocks + 1, total);
  for (std::size_t b = 0; b < blocks; ++b) blockStart[b] = at[0][b];
  out.adj.resize(total);
  if constexpr (Values) out.val.resize(total);
  std::vector<std::uint16_t, UninitializedAllocator<std::uint16_t>> place(total);
  const std::uint32_t low = (std::uint32_t{1} << shift) - 1;
  // The degrees start with the loops (one entry each, counted twice), met
  // seldom, so that each vertex's count of entries then completes them.
  if (degree != nullptr) degree->assign(static_cast<std::size_t>(n) + 1, 0);
  ForSources(threads, 0, parts - 1, [&](int, int part) {
    std::size_t* next = at[static_cast<std::size_t>(part)].data();
    std::int32_t* adj = out.adj.data();
    std::uint16_t* put = place.data();
    for (linesp x = from(part); x < to(part); ++x) {
      const lines& r = net.L(x);
      if (!LinePool::Live(r)) continue;
      ForEntriesOfLine<1>(modes, x, r, [&](std::size_t, linesp, int v, int w) {
        const std::size_t p = next[static_cast<std::size_t>(v) >> shift]++;
        adj[p] = w;
        put[p] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) & low);
        if constexpr (Values) out.val[p] = r.val;
        if (degree != nullptr && v == w)
          std::atomic_ref<std::int32_t>((*degree)[static_cast<std::size_t>(v)]).fetch_add(1, std::memory_order_relaxed);
      });
    }
  });
  at.clear();
  at.shrink_to_fit();
  AssignWithHugePages(out.start, static_cast<std::size_t>(n) + 2, std::size_t{0});
  // Each block in the order of its vertices: counted, the counts turned
  // into places, the entries moved to a scratch copy and back.
  struct Scratch {
    std::vector<std::uint32_t> where;
    std::vector<std::int32_t> adj;
    std::vector<double> val;
  };
  std::vector<Scratch> scratch(static_cast<std::size_t>(threads));
  ForSources(threads, 0, static_cast<int>(blocks) - 1, [&](int t, int b) {
    Scratch& s = scratch[static_cast<std::size_t>(t)];
    const std::size_t begin = blockStart[static_cast<std::size_t>(b)], end = blockStart[static_cast<std::size_t>(b) + 1];
    const std::size_t first = static_cast<std::size_t>(b) << shift;
    const std::size_t last = std::min(first + low + 1, static_cast<std::size_t>(n) + 1);  // one past
    s.where.assign(std::size_t{low} + 2, 0);
    for (std::size_t k = begin; k < end; ++k) ++s.where[place[k] + 1u];
    for (std::size_t u = 1; u <= last - first; ++u) s.where[u] += s.where[u - 1];
    for (std::size_t v = std::max<std::size_t>(first, 1); v < last; ++v) {
      out.start[v + 1] = begin + s.where[v - first + 1];
      if (degree != nullptr) (*degree)[v] += static_cast<std::int32_t>(s.where[v - first + 1] - s.where[v - first]);
    }
    s.adj.resize(end - begin);
    if constexpr (Values) s.val.resize(end - begin);
    for (std::size_t k = begin; k < end; ++k) {
      const std::size_t p = s.where[place[k]]++;
      s.adj[p] = out.adj[k];
      if constexpr (Values) s.val[p] = out.val[k];
    }
    std::copy(s.adj.begin(), s.adj.end(), out.adj.begin() + static_cast<std::ptrdiff_t>(begin));
    if constexpr (Values) std::copy(s.val.begin(), s.val.end(), out.val.begin() + static_cast<std::ptrdiff_t>(begin));
  });
  return true;
}

template <bool Values>
void Fill(const net1& net, int mode, WalkOrder order, std::array<SlotStretches, 1>& c,
          Adjacency& out, bool slotOrdered) {
  if (order == WalkOrder::Any || slotOrdered) {
    FillSlotOrder<Values, 1>(net, {mode}, c, {&out}, order == WalkOrder::Ring);
    return;
  }
  const bool creation = order == WalkOrder::Creation;
  if (mode == ModeOutput) {
    creation ? FillRingOrderParallel<ModeOutput, true, Values>(net, out)
             : FillRingOrderParallel<ModeOutput, false, Values>(net, out);
  } else if (mode == ModeInput) {
    creation ? FillRingOrderParallel<ModeInput, true, Values>(net, out)
             : FillRingOrderParallel<ModeInput, false, Values>(net, out);
  } else {
    creation ? FillRingOrderParallel<ModeAll, true, Values>(net, out)
             : FillRingOrderParallel<ModeAll, false, Values>(net, out);
  }
}

}  // namespace

void BuildAdjacency(const net1& net, int mode, WalkOrder order, Adjacency& out,
                    bool withValues) {
  out.n = net.dimen;
  if (order == WalkOrder::Any) {
    const bool made = withValues ? FillInVertexBlocks<true>(net, mode, out) : FillInVertexBlocks<false>(net, mode, out);
    if (made) {
      if (!withValues) out.val.clear();
      return;
    }
  }
  std::array<SlotStretches, 1> c{CutPool(net)};
  const bool slotOrdered = CountSuiting<1>(net, {mode}, c, {&out});
  out.adj.resize(out.start[static_cast<std::size_t>(net.dimen) + 1]);
  if (withValues) {
    out.val.resize(out.adj.size());
    Fill<true>(net, mode, order, c, out, slotOrdered);
  } else {
    out.val.clear();
    Fill<false>(net, mode, order, c, out, slotOrdered);
  }
}

void BuildAllLinesWithDegrees(const net1& net, Adjacency& out, std::vector<std::int32_t>& degree) {
  out.n = net.dimen;
  if (FillInVertexBlocks<false>(net, ModeAll, out, &degree)) {
    out.val.clear();
    return;
  }
  BuildAdjacency(net, ModeAll, WalkOrder::Any, out);
  const int n = net.dimen;
  degree.assign(static_cast<std::size_t>(n) + 1, 0);
  ForBlocks(ThreadCountFor(0, static_cast<double>(out.adj.size()) + n), 1, static_cast<std::size_t>(n) + 1,
            [&](int, std::size_t from, std::size_t to) {
              for (std::size_t v = from; v < to; ++v) {
                // A loop, which stands once in its ring, counts at both of its ends.
                const std::int32_t* b = out.Begin(static_cast<int>(v));
                const std::int32_t* e = out.End(static_cast<int>(v));
                std::int32_t d = static_cast<std::int32_t>(e - b);
                for (const std::int32_t* p = b; p != e; ++p) d += *p == static_cast<std::int32_t>(v);
                degree[v] = d;
              }
            });
}

void BuildOutInAdjacency(const net1& net, Adjacency& out, Adjacency& in) {
  const std::array<int, 2> modes{ModeOutput, ModeInput};
  const std::array<Adjacency*, 2> both{&out, &in};
  std::array<SlotStretches, 2> c{CutPool(net), CutPool(net)};
  CountSuiting<2>(net, modes, c, both);
  for (Adjacency* a : both) {
    a->n = net.dimen;
    a->adj.resize(a->start[static_cast<std::size_t>(net.dimen) + 1]);
    a->val.clear();
  }
  FillSlotOrder<false, 2>(net, modes, c, both, false);
}

void BuildLineMatrixRows(const net1& net, Adjacency& rows) {
  const std::array<int, 1> modes{ModeOutput};
  std::array<SlotStretches, 1> c{CutPool(net)};
  CountSuiting<1, true>(net, modes, c, {&rows});
  rows.n = net.dimen;
  rows.adj.resize(rows.start[static_cast<std::size_t>(net.dimen) + 1]);
  rows.val.resize(rows.adj.size());
  FillSlotOrder<true, 1, true>(net, modes, c, {&rows}, false);
}

void BuildAdjacencyWithinClasses(const net1& net, int mode, const std::vector<std::int32_t>& classOf,
                                 Adjacency& out) {
  const int n = net.dimen;
  const std::int32_t* cls = classOf.data();
  // Each block of slots is read into its own list of kept entries; the lists
  // in block order are the entries in slot order.
  struct Kept {
    std::int32_t v, w;
  };
  const auto blocks = static_cast<std::size_t>(std::max(SlotBlockCount(net), 1));
  std::vector<std::vector<Kept>> kept(blocks);
  std::vector<std::vector<std::int32_t>> newest(blocks);  // kept lines that head v's ring
  std::atomic<bool> ordered{true};
  ForEachLineInBlocks(net, [&](int b, linesp x) {
    auto& mine = kept[static_cast<std::size_t>(b)];
    auto& heads = newest[static_cast<std::size_t>(b)];
    auto keep = [&](int v, int w) {
      mine.push_back({v, w});
      if (net.vl[v] == x) heads.push_back(v);
    };
    const lines& r = net.L(x);
    const int i = r.i(), j = r.j();
    if (!(r.nexti > x || net.vl[i] == x)) ordered.store(false, std::memory_order_relaxed);
    if (i == j) {
      keep(i, i);  // a loop stands once in its ring and suits every mode
      return;
    }
    if (!(r.nextj > x || net.vl[j] == x)) ordered.store(false, std::memory_order_relaxed);
    if (cls[i] != cls[j]) return;
    if (SuitsMode(r, i, mode)) keep(i, j);
    if (SuitsMode(r, j, mode)) keep(j, i);
  });
  if (!ordered) {
    // Rings threaded anew by some command: the whole snapshot in ring order,
    // then only its entries inside classes.
    kept.clear();
    BuildAdjacency(net, mode, WalkOrder::Ring, out);
    std::size_t put = 0, from = 0;
    for (int v = 1; v <= n; ++v) {
      const std::size_t to = out.start[static_cast<std::size_t>(v) + 1];
      out.start[static_cast<std::size_t>(v)] = put;
      for (std::size_t k = from; k < to; ++k)
        if (cls[out.adj[k]] == cls[v]) out.adj[put++] = out.adj[k];
      from = to;
    }
    out.start[static_cast<std::size_t>(n) + 1] = put;
    out.adj.resize(put);
    return;
  }
  out.n = n;
  out.val.clear();
  // Each vertex's count becomes the end of its entries, and the entries go in
  // from the last one back, which leaves start at their beginnings: no second
  // table of places, whose fresh pages would cost more than the few entries.
  out.start.assign(static_cast<std::size_t>(n) + 2, 0);
  for (const auto& mine : kept)
    for (const Kept& e : mine) ++out.start[static_cast<std::size_t>(e.v)];
  for (int v = 1; v <= n + 1; ++v) out.start[static_cast<std::size_t>(v)] += out.start[static_cast<std::size_t>(v) - 1];
  out.adj.resize(out.start[static_cast<std::size_t>(n) + 1]);
  for (auto mine = kept.rbegin(); mine != kept.rend(); ++mine)
    for (auto e = mine->rbegin(); e != mine->rend(); ++e) out.adj[--out.start[static_cast<std::size_t>(e->v)]] = e->w;
  // In slot order the newest line of a ring comes last; the ring puts it first.
  for (const auto& heads : newest)
    for (const std::int32_t v : heads) {
      const auto b = static_cast<std::ptrdiff_t>(out.start[static_cast<std::size_t>(v)]);
      const auto e = static_cast<std::ptrdiff_t>(out.start[static_cast<std::size_t>(v) + 1]);
      std::rotate(out.adj.begin() + b, out.adj.begin() + e - 1, out.adj.begin() + e);
    }
}

linesp RingLineAt(const net1& net, int v, int mode, std::size_t k) {
  linesp found = NilLine;
  std::size_t seen = 0;
  const linesp start = net.vl[v];
  for (linesp x = FirstLineAtVertex(net, start, v, mode); x != NilLine;
       x = NextLineAtVertex(net, start, x, v, mode)) {
    if (seen++ == k) {
      found = x;
      break;
    }
  }
  return found;
}

}  // namespace vexal
