// The arcs of a network grouped by their tails.
#include "analysis/arcs.h"

#include <algorithm>
#include <cstring>
#include <optional>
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
// From this many lines on, the pages of the arcs are made aside.
constexpr std::size_t kPagesAside = std::size_t{1} << 20;

void PutArc(HeadArc& a, const lines&, int head) { a.head = head; }
void PutArc(ValuedArc& a, const lines& r, int head) {
  a.head = head;
  a.value = r.val;
}

// Reads the line records twice in slot order: first to count every vertex's
// arcs out and in, then to deal the arcs to the groups of their tails. Both
// the dealing and the sort within a group keep the order they find, so
// every vertex's arcs come in slot order.
template <class Arc>
bool BuildArcs(const net1& net, ArcsByTail<Arc>& out) {
  const int n = net.dimen;
  const linesp top = net.pool.top();
  out.n = n;
  // On a large network the arcs' room is made on a thread aside while the
  // lines are counted: fresh pages cost a fault each, which the count need
  // not wait for.
  const std::size_t lineCount = net.LineCount();
  out.arcs.resize(lineCount);
  std::vector<std::uint16_t, UninitializedAllocator<std::uint16_t>> tailBits(lineCount);
  auto makePages = [&] {
    std::memset(static_cast<void*>(out.arcs.data()), 0, lineCount * sizeof(Arc));
    std::memset(tailBits.data(), 0, lineCount * sizeof(std::uint16_t));
  };
  std::optional<TaskAside> pages;
  if (lineCount >= kPagesAside) pages.emplace(makePages);
  out.end.assign(static_cast<std::size_t>(n) + 1, 0);
  out.in.assign(static_cast<std::size_t>(n) + 1, 0);
  std::uint32_t* end = out.end.data();
  std::int32_t* in = out.in.data();
  for (linesp x = 1; x < top; ++x) {
    const lines& r = net.L(x);
    if (!LinePool::Live(r)) continue;
    if (r.edge() || r.loop()) {
      if (pages) pages->Wait();
      return false;
    }
    int t, h;
    LineTailHead(r, t, h);
    ++end[t];
    ++in[h];
  }
  for (int v = 1; v <= n; ++v) end[v] += end[v - 1];
  const std::uint32_t m = end[n];
  if (pages) pages->Wait();
  Arc* arcs = out.arcs.data();

  int bits = 0;
  while (bits < kMaxGroupBits && (n >> bits) >= kMaxGroups) ++bits;
  const int groups = (n >> bits) + 1;
  const std::uint32_t low = (std::uint32_t{1} << bits) - 1;
  // The place of each group's next arc, from the place of its first vertex.
  std::vector<std::uint32_t> next(static_cast<std::size_t>(groups) + 1);
  for (int g = 0; g < groups; ++g) next[static_cast<std::size_t>(g)] = g == 0 ? 0 : end[(g << bits) - 1];
  next[static_cast<std::size_t>(groups)] = m;
  const std::vector<std::uint32_t> first(next);
  for (linesp x = 1; x < top; ++x) {
    const lines& r = net.L(x);
    if (!LinePool::Live(r)) continue;
    int t, h;
    LineTailHead(r, t, h);
    const std::uint32_t p = next[static_cast<std::size_t>(t) >> bits]++;
    PutArc(arcs[p], r, h);
    tailBits[p] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(t) & low);
  }
  std::vector<Arc> group;
  std::vector<std::uint32_t> place(std::size_t{1} << bits);
  for (int g = 0; g < groups; ++g) {
    const std::uint32_t b = first[static_cast<std::size_t>(g)], e = first[static_cast<std::size_t>(g) + 1];
    if (e - b < 2) continue;
    group.assign(arcs + b, arcs + e);
    const int v0 = g << bits;
    for (std::uint32_t k = 0; k <= low; ++k) {
      const int v = v0 + static_cast<int>(k);
      place[k] = v >= 1 && v <= n ? end[v - 1] : 0;
    }
    for (std::uint32_t k = 0; k < e - b; ++k) arcs[place[tailBits[b + k]]++] = group[k];
  }
  return true;
}

}  // namespace

bool BuildArcsByTail(const net1& net, ArcsByTail<HeadArc>& out) { return BuildArcs(net, out); }
bool BuildArcsByTail(const net1& net, ArcsByTail<ValuedArc>& out) { return BuildArcs(net, out); }

}  // namespace vexal
