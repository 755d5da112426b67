// The arcs of a network grouped by their tails.
#include "analysis/arcs.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "core/parallel.h"

namespace vexal {

namespace {

// The arcs are first dealt to at most this many groups of consecutive tails,
// each group's arcs written one after another, then sorted by tail within
// each group, whose arcs fit in the cache: a few hundred places written in
// turn and then one small area at a time cost far less than a write to a
// place anywhere in the whole array for every arc.
constexpr int kMaxGroups = 256;
// The tails within a group are told apart by their low bits, kept in 16 bits.
constexpr int kMaxGroupBits = 16;
// From this many lines on, the arcs are found by several threads.
constexpr std::size_t kLinesOnThreads = std::size_t{1} << 22;

void PutArc(HeadArc& a, linesp, const lines&, int head) { a.head = head; }
void PutArc(ValuedArc& a, linesp x, const lines& r, int head) {
  a.head = head;
  a.line = x;
  a.value = r.val;
}

// The vertices fall in groups of consecutive numbers, at most kMaxGroups,
// told apart within a group by the low `bits` of their numbers.
struct TailGroups {
  int bits = 0, count = 1;
  std::uint32_t low = 0;
  explicit TailGroups(int n) {
    while (bits < kMaxGroupBits && (n >> bits) >= kMaxGroups) ++bits;
    count = (n >> bits) + 1;
    low = (std::uint32_t{1} << bits) - 1;
  }
  std::size_t Of(int v) const { return static_cast<std::size_t>(v) >> bits; }
};

// Reads the line records twice in slot order, the slots in runs shared by
// `threads` threads: first each run counts its arcs per group of tails and
// the arcs into each vertex (on a count of its thread's own, joined after),
// then deals its arcs to its own stretch of each group's room, the stretches
// in the order of the runs. Each group then counts the arcs out of its
// vertices and moves its arcs to their tails' places. The dealing and the
// moving keep the order they find, so every vertex's arcs come in slot
// order, whatever the number of threads.
template <class Arc>
bool BuildArcs(const net1& net, ArcsByTail<Arc>& out, int threads) {
  const int n = net.dimen;
  const linesp top = net.pool.top();
  const std::size_t lineCount = net.LineCount();
  out.n = n;
  // A count of arcs in per further thread takes no more room than the arcs.
  const std::size_t counts = (static_cast<std::size_t>(n) + 1) * sizeof(std::int32_t);
  threads = static_cast<int>(std::min<std::size_t>(
      static_cast<std::size_t>(threads > 0 ? threads : lineCount >= kLinesOnThreads ? ThreadCount(0) : 1),
      1 + lineCount * sizeof(Arc) / counts));
  const TailGroups groups(n);
  const auto width = static_cast<std::size_t>(groups.count);
  const std::size_t runs = static_cast<std::size_t>(threads) * 4;
  auto firstSlot = [&](std::size_t r) { return static_cast<linesp>(1 + std::uint64_t{top - 1} * r / runs); };
  // count[r * width + g]: the arcs of run r in group g, then where the run
  // puts its next one.
  std::vector<std::uint32_t> count(runs * width, 0);
  out.in.assign(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::vector<std::int32_t>> inOf(static_cast<std::size_t>(threads));  // thread 0 counts into `in`
  std::atomic<bool> arcsOnly{true};
  ForSources(threads, 0, static_cast<int>(runs) - 1, [&](int thread, int run) {
    std::int32_t* in = out.in.data();
    if (thread != 0) {
      std::vector<std::int32_t>& mine = inOf[static_cast<std::size_t>(thread)];
      if (mine.empty()) mine.assign(static_cast<std::size_t>(n) + 1, 0);
      in = mine.data();
    }
    std::uint32_t* counted = count.data() + static_cast<std::size_t>(run) * width;
    const auto r = static_cast<std::size_t>(run);
    for (linesp x = firstSlot(r); x < firstSlot(r + 1); ++x) {
      const lines& l = net.L(x);
      if (!LinePool::Live(l)) continue;
      if (l.edge() || l.loop()) {
        arcsOnly = false;
        return;
      }
      int t, h;
      LineTailHead(l, t, h);
      ++counted[groups.Of(t)];
      ++in[h];
    }
  });
  if (!arcsOnly) return false;
  // Each group's room starts where the arcs of the groups before it end.
  const std::vector<std::uint32_t> groupStart = StartsByGroupAndPiece(count, runs, width);
  out.arcs.resize(lineCount);
  out.end.resize(static_cast<std::size_t>(n) + 1);
  std::vector<std::uint16_t, UninitializedAllocator<std::uint16_t>> tailBits(lineCount);
  Arc* arcs = out.arcs.data();
  // The dealing, beside the joining of the counts of arcs in (piece -1).
  ForSources(threads, -1, static_cast<int>(runs) - 1, [&](int, int run) {
    if (run < 0) {
      for (const std::vector<std::int32_t>& part : inOf)
        if (!part.empty())
          for (int v = 1; v <= n; ++v) out.in[v] += part[static_cast<std::size_t>(v)];
      return;
    }
    std::uint32_t* next = count.data() + static_cast<std::size_t>(run) * width;
    const auto r = static_cast<std::size_t>(run);
    for (linesp x = firstSlot(r); x < firstSlot(r + 1); ++x) {
      const lines& l = net.L(x);
      if (!LinePool::Live(l)) continue;
      int t, h;
      LineTailHead(l, t, h);
      const std::uint32_t p = next[groups.Of(t)]++;
      PutArc(arcs[p], x, l, h);
      tailBits[p] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(t) & groups.low);
    }
  });
  out.end[0] = 0;
  std::vector<std::vector<Arc>> scratch(static_cast<std::size_t>(threads));
  std::vector<std::vector<std::uint32_t>> places(static_cast<std::size_t>(threads));
  ForSources(threads, 0, groups.count - 1, [&](int thread, int g) {
    const std::uint32_t b = groupStart[static_cast<std::size_t>(g)], e = groupStart[static_cast<std::size_t>(g) + 1];
    std::vector<std::uint32_t>& place = places[static_cast<std::size_t>(thread)];
    place.assign(std::size_t{groups.low} + 1, 0);
    for (std::uint32_t k = b; k < e; ++k) ++place[tailBits[k]];
    // The arcs out of the group's vertices, and where each vertex's go.
    const int v0 = g << groups.bits;
    std::uint32_t at = b;
    for (std::uint32_t k = 0; k <= groups.low; ++k) {
      const int v = v0 + static_cast<int>(k);
      const std::uint32_t arcsOut = place[k];
      place[k] = at;
      at += arcsOut;
      if (v >= 1 && v <= n) out.end[static_cast<std::size_t>(v)] = at;
    }
    if (e - b < 2) return;
    std::vector<Arc>& group = scratch[static_cast<std::size_t>(thread)];
    group.assign(arcs + b, arcs + e);
    for (std::uint32_t k = 0; k < e - b; ++k) arcs[place[tailBits[b + k]]++] = group[k];
  });
  return true;
}

}  // namespace

bool BuildArcsByTail(const net1& net, ArcsByTail<HeadArc>& out, int threads) {
  return BuildArcs(net, out, threads);
}
bool BuildArcsByTail(const net1& net, ArcsByTail<ValuedArc>& out, int threads) {
  return BuildArcs(net, out, threads);
}

}  // namespace vexal
