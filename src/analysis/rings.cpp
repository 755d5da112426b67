// Counts of the 3-rings and 4-rings through every line, written as line values.
#include "analysis/rings.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/adjacency.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/netops.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "core/parallel.h"

namespace vexal {

namespace {

std::string Num(std::int64_t x) { return std::to_string(x); }

template <class T>
using Snapshot = std::vector<T, UninitializedAllocator<T>>;

struct End {
  std::int32_t nb;
  linesp line;
};

// Every vertex's lines that suit a mode, loops left out, in the order of its
// sorted ring (ascending neighbour), each with its other end.
struct RingNeighbourLists {
  std::vector<std::size_t> start;
  std::vector<End> e;
  const End* Begin(int v) const { return e.data() + start[v]; }
  const End* Finish(int v) const { return e.data() + start[v + 1]; }
  std::size_t Degree(int v) const { return start[v + 1] - start[v]; }
};

// The order SortLineRingsByNeighbour threads the rings in (by neighbour,
// then relation number, the later line first), taken from one scan of the
// line slots and a sort per vertex instead of a walk of the rings, whose
// line records lie scattered.
void TakeRingNeighbourLists(const net1& net, int mode, RingNeighbourLists& g) {
  const int n = net.dimen;
  g.start.assign(static_cast<std::size_t>(n) + 2, 0);
  auto suits = [&](const lines& r, int v) { return SuitsMode(r, v, mode); };
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    if (r.loop()) return;  // skipped by every merge
    if (suits(r, r.i())) ++g.start[static_cast<std::size_t>(r.i()) + 1];
    if (suits(r, r.j())) ++g.start[static_cast<std::size_t>(r.j()) + 1];
  });
  for (int v = 1; v <= n + 1; ++v) g.start[v] += g.start[v - 1];
  g.e.resize(g.start[n + 1]);
  std::vector<std::size_t> fill(g.start.begin(), g.start.end());
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    if (r.loop()) return;
    if (suits(r, r.i())) g.e[fill[r.i()]++] = {r.j(), x};
    if (suits(r, r.j())) g.e[fill[r.j()]++] = {r.i(), x};
  });
  for (int v = 1; v <= n; ++v) {
    End* b = g.e.data() + g.start[v];
    End* e = g.e.data() + g.start[v + 1];
    std::sort(b, e, [&](const End& p, const End& q) {
      if (p.nb != q.nb) return p.nb < q.nb;
      const std::uint16_t rp = net.L(p.line).nnum, rq = net.L(q.line).nnum;
      if (rp != rq) return rp < rq;
      return p.line > q.line;
    });
  }
}

// The merge of two ascending runs: entries that `skip` refuses advance their
// side alone; equal neighbours call `match` and advance both sides.
template <class Skip, class Match>
void Merge(const End* a, const End* ae, const End* b, const End* be, Skip&& skip, Match&& match) {
  while (a < ae && b < be) {
    if (skip(*a)) {
      ++a;
      continue;
    }
    if (skip(*b)) {
      ++b;
      continue;
    }
    const std::int32_t x = a->nb, y = b->nb;
    if (x == y) match(*a, *b);
    if (y >= x) ++a;
    if (x >= y) ++b;
  }
}

const char* const kThreeNames[6] = {"", "Shortcuts", "Transitive", "Cyclic", "All", "Undirected"};
const char* const kFourNames[8] = {"",    "Cyclic",    "Diamond",   "Genealogical",
                                   "Transitive", "All", "Shortcuts", "Undirected"};

// The line kinds the counting kind needs: edges only (undirected kinds) or
// arcs only. Tells the user and returns false when they do not fit.
bool LineKindsFit(State& st, bool undirected) {
  const net1& net = *st.CurrentNetwork;
  std::atomic<bool> misfit{false};
  ForBlocks(ThreadCountFor(0, static_cast<double>(net.pool.top())), 1, net.pool.top(),
            [&](int, std::size_t b, std::size_t e) {
              for (auto x = static_cast<linesp>(b); x < e && !misfit.load(std::memory_order_relaxed); ++x)
                if (const lines& r = net.L(x); LinePool::Live(r) && r.edge() != undirected)
                  misfit.store(true, std::memory_order_relaxed);
            });
  const bool fit = !misfit;
  if (!fit)
    ShowWarning(st, undirected
                        ? "There are (some) arcs in the network. Transform them to edges first!"
                        : "There are (some) edges in the network. Transform them to arcs first!");
  return fit;
}

// In place, the counts are written into the lines whose rings were sorted
// before the counting takes its room: the rings and values are kept, to be
// put back when the memory runs out on the way.
constexpr unsigned kKeptInPlace = KeptLineFields::kRings | KeptLineFields::kValues;

// The common steps before counting: bracket, sorting (in a copy; with
// `rings`, taking the sorted rings), values 0.
std::int32_t Prepare(State& st, const std::string& title, bool copy, SortedRings* rings = nullptr,
                     int threads = 0) {
  BeginCommand(st, title);
  const std::int32_t src = st.CurrentNetwork->oznaka_tabele;
  SortLineRingsByNeighbour(st, copy, false, false, rings, threads);
  net1& net = *st.CurrentNetwork;
  ForBlocks(ThreadCountFor(threads, static_cast<double>(net.pool.top())), 1, net.pool.top(),
            [&](int, std::size_t b, std::size_t e) {
              for (auto x = static_cast<linesp>(b); x < e; ++x)
                if (lines& r = net.L(x); LinePool::Live(r)) r.val = 0;
            });
  ReportLine(st, " Now counting....");
  return src;
}

void Finish(State& st, const std::string& name, const char* keyword, std::int32_t src, int kind,
            bool copy, KeptLineFields& kept) {
  net1& net = *st.CurrentNetwork;
  const std::string netNo = Num(net.oznaka_tabele), n = Num(net.dimen);
  std::string title = netNo + ". " + name + " count of N" + Num(src) + " (" + n + ")";
  LogLine(st, "N " + netNo + " " + keyword + " " + Num(src) + " [" + Num(kind) + "," +
                  (copy ? "1" : "0") + "] (" + n + ")");
  kept.Done();
  net.vsebina = std::move(title);
  EndCommand(st);
}

std::string Elapsed(State& st) {
  return ElapsedText(st.CommandStartTime, st.platform.Now()).substr(0, 50);
}

// Undirected 3-rings by triangles. The merge of the sorted rings of a line
// u - v pairs, for every common neighbour w, min(lines u - w, lines v - w)
// of them, so every line between u and v gets the same count: the sum over
// the triangles u, v, w of those minima. That needs neither the ring order
// nor the line records: only the pairs of neighbours with their numbers of
// lines, which the sorted rings give as runs of equal neighbours. Each
// triangle is found once, from its vertex of lowest rank (by number of
// neighbours, then number) over the neighbours of higher rank, and adds its
// minima to its three pairs. The vertices are shared among `threadsAsked`
// threads; the counts are sums, so they come out the same.
void CountTrianglesOnce(net1& net, const SortedRings& rings, int threadsAsked) {
  const int n = net.dimen;
  const std::size_t size = static_cast<std::size_t>(n) + 2;
  const std::size_t* start = rings.start.data();  // v's entries: [start[v - 1], start[v])
  const std::int32_t* nb = rings.neighbours.data();
  const int threads = ThreadCountFor(threadsAsked, static_cast<double>(rings.lines.size()));
  const bool shared = threads > 1;
  // f(w, k, end) for every run [k, end) of v's entries to one neighbour w,
  // loops left out, in ring order.
  auto forRuns = [&](int v, auto&& f) {
    const std::size_t last = start[v];
    for (std::size_t k = start[v - 1]; k < last;) {
      const std::int32_t w = nb[k];
      std::size_t end = k + 1;
      while (end < last && nb[end] == w) ++end;
      if (w != v) f(w, k, end);
      k = end;
    }
  };
  auto forVertices = [&](auto&& f) {
    ForBlocks(threads, 1, static_cast<std::size_t>(n) + 1, [&](int t, std::size_t from, std::size_t to) {
      for (auto v = static_cast<int>(from); v < static_cast<int>(to); ++v) f(t, v);
    });
  };
  std::vector<std::uint32_t> degree(size, 0);  // distinct neighbours
  forVertices([&](int, int v) {
    std::uint32_t d = 0;
    forRuns(v, [&](int, std::size_t, std::size_t) { ++d; });
    degree[v] = d;
  });
  auto below = [&](int a, int b) {  // b ranks above a
    return degree[a] < degree[b] || (degree[a] == degree[b] && a < b);
  };
  // Every pair at its end of lower rank, in ring order: upTo its other end,
  // upLines its number of lines (pairs are no more than lines, whose indices
  // fit 32 bits, so do the offsets). upward[k]: whether the run that begins
  // at entry k leads up, so that the scattered ranks are read once.
  std::vector<std::uint32_t> upStart(size, 0);
  Snapshot<std::uint8_t> upward(rings.neighbours.size());
  forVertices([&](int, int v) {
    std::uint32_t up = 0;
    forRuns(v, [&](int w, std::size_t k, std::size_t) {
      upward[k] = below(v, w);
      up += upward[k];
    });
    upStart[static_cast<std::size_t>(v) + 1] = up;
  });
  for (std::size_t v = 1; v < size; ++v) upStart[v] += upStart[v - 1];
  // Every element is written below; zeroing hundreds of megabytes first on
  // one thread would cost about as much as the count.
  Snapshot<std::int32_t> upTo(upStart[size - 1]);
  Snapshot<std::uint32_t> upLines(upTo.size());
  forVertices([&](int, int v) {
    std::uint32_t at = upStart[v];
    forRuns(v, [&](int w, std::size_t k, std::size_t end) {
      if (!upward[k]) return;
      upTo[at] = w;
      upLines[at++] = static_cast<std::uint32_t>(end - k);
    });
  });
  // The count of every pair, by its place in the lists. The neighbours of u
  // are marked in a bit set, small enough to stay in cache; `place` tells
  // where each stands in u's list. The lists of the next neighbours are
  // fetched ahead.
  Snapshot<std::uint64_t> count(upTo.size());
  ForBlocks(threads, 0, count.size(), [&](int, std::size_t b, std::size_t e) {
    std::fill(count.data() + b, count.data() + e, std::uint64_t{0});
  });
  auto add = [shared](std::uint64_t& c, std::uint64_t k) {
    if (shared) std::atomic_ref<std::uint64_t>(c).fetch_add(k, std::memory_order_relaxed);
    else c += k;
  };
  struct Scratch {
    std::vector<std::uint64_t> marked;
    std::vector<std::uint32_t> place;
  };
  std::vector<Scratch> scratch(static_cast<std::size_t>(threads));
  for (Scratch& s : scratch) {
    s.marked.assign(size / 64 + 1, 0);
    s.place.resize(size);
  }
  constexpr std::uint32_t kAhead = 4;
  forVertices([&](int t, int u) {
    const std::uint32_t ub = upStart[u], ue = upStart[u + 1];
    if (ue - ub < 2) return;
    std::uint64_t* marked = scratch[t].marked.data();
    std::uint32_t* place = scratch[t].place.data();
    for (std::uint32_t a = ub; a < ue; ++a) {
      const auto w = static_cast<std::uint32_t>(upTo[a]);
      marked[w >> 6] |= std::uint64_t{1} << (w & 63);
      place[w] = a;
      __builtin_prefetch(&upStart[w]);
    }
    for (std::uint32_t a = ub; a < ue; ++a) {
      if (a + kAhead < ue) __builtin_prefetch(upTo.data() + upStart[upTo[a + kAhead]]);
      const int v = upTo[a];
      for (std::uint32_t b = upStart[v]; b < upStart[v + 1]; ++b) {
        const auto w = static_cast<std::uint32_t>(upTo[b]);
        if ((marked[w >> 6] >> (w & 63) & 1) == 0) continue;
        const std::uint32_t uw = place[w];
        add(count[a], std::min(upLines[uw], upLines[b]));  // through w
        add(count[b], std::min(upLines[a], upLines[uw]));  // through u
        add(count[uw], std::min(upLines[a], upLines[b]));  // through v
      }
    }
    for (std::uint32_t a = ub; a < ue; ++a) marked[static_cast<std::uint32_t>(upTo[a]) >> 6] = 0;
  });
  // Every line takes the count of its pair, from the pair's end of lower
  // rank only, so each line is written by one thread.
  forVertices([&](int, int v) {
    std::uint32_t at = upStart[v];
    const std::uint32_t last = upStart[v + 1];
    while (at < last && count[at] == 0) ++at;
    if (at == last) return;  // in no triangle
    at = upStart[v];
    forRuns(v, [&](int, std::size_t k, std::size_t end) {
      if (!upward[k]) return;
      if (const std::uint64_t c = count[at++]; c != 0)
        for (; k < end; ++k) net.L(rings.lines[k]).val += static_cast<double>(c);
    });
  });
}

// One pass of the 3-ring count: for every line u -> v, the merge of u's
// lines in mode `mu` with v's lines in mode `mv`.
void ThreeRingPass(State& st, int kind) {
  net1& net = *st.CurrentNetwork;
  int mu = ModeAll, mv = ModeAll;
  if (kind == kRings3Shortcuts || kind == kRings3Transitive) {
    mu = ModeOutput;
    mv = ModeInput;
  } else if (kind == kRings3Cyclic) {
    mu = ModeInput;
    mv = ModeOutput;
  }
  RingNeighbourLists gu, gv;
  TakeRingNeighbourLists(net, mu, gu);
  const bool same = mu == mv;
  if (!same) TakeRingNeighbourLists(net, mv, gv);
  const RingNeighbourLists& hv = same ? gu : gv;
  const std::size_t total = net.LineCount();
  std::size_t done = 0;
  const bool all = kind == kRings3Transitive;
  ForEachLine(net, [&](linesp s) {
    if (++done % 2000000 == 0)
      ReportLine(st, RealToStr(6, 2, 100.0 * static_cast<double>(done) / static_cast<double>(total)) +
                         "% lines finished. Time spent: " + Elapsed(st));
    lines& r = net.L(s);
    if (r.loop()) return;
    int u, v;
    LineTailHead(r, u, v);
    double found = 0;
    Merge(gu.Begin(u), gu.Finish(u), hv.Begin(v), hv.Finish(v),
          [s](const End& e) { return e.line == s; },
          [&](const End& a, const End& b) {
            found += 1;
            if (all) {
              net.L(a.line).val += 1;
              net.L(b.line).val += 1;
            }
          });
    if (found != 0) net.L(s).val += found;
  });
}

}  // namespace

bool CountThreeRings(State& st, int kind, bool copy, int threads) {
  if (st.CurrentNetwork == nullptr || kind < 1 || kind > 5) return false;
  if (!LineKindsFit(st, kind == kRings3Undirected)) return false;
  const std::string name = kThreeNames[kind] + std::string(" 3-rings");
  SortedRings rings;
  rings.withNeighbours = true;
  const bool undirected = kind == kRings3Undirected;
  KeptLineFields kept(*st.CurrentNetwork, copy ? 0 : kKeptInPlace);
  const std::int32_t src = Prepare(st, name + " count", copy, undirected ? &rings : nullptr, threads);
  if (undirected) {
    CountTrianglesOnce(*st.CurrentNetwork, rings, threads);
  } else if (kind == kRings3All) {
    ThreeRingPass(st, kRings3Transitive);
    ThreeRingPass(st, kRings3Cyclic);
  } else {
    ThreeRingPass(st, kind);
  }
  Finish(st, name, "RINGS3", src, kind, copy, kept);
  return true;
}

bool CountFourRings(State& st, int kind, bool copy) {
  if (st.CurrentNetwork == nullptr || kind < 1 || kind > 7) return false;
  if (!LineKindsFit(st, kind == kRings4Undirected)) return false;
  const std::string name = kFourNames[kind] + std::string(" 4-rings");
  KeptLineFields kept(*st.CurrentNetwork, copy ? 0 : kKeptInPlace);
  const std::int32_t src = Prepare(st, name + " count", copy);
  net1& net = *st.CurrentNetwork;
  const int n = net.dimen;
  RingNeighbourLists out, in, any;
  const bool undirectedKind = kind == kRings4All || kind == kRings4Undirected;
  if (undirectedKind) {
    TakeRingNeighbourLists(net, ModeAll, any);
  } else {
    TakeRingNeighbourLists(net, ModeOutput, out);
    TakeRingNeighbourLists(net, ModeInput, in);
  }
  std::uint64_t total = 0;
  auto add = [&](linesp a, linesp b, linesp c, linesp d) {
    ++total;
    net.L(a).val += 1;
    net.L(b).val += 1;
    net.L(c).val += 1;
    net.L(d).val += 1;
  };
  auto none = [](const End&) { return false; };
  for (int i = 1; i <= n; ++i) {
    if (i % 200000 == 0)
      ReportLine(st, RealToStr(6, 2, 100.0 * i / n) + "% finished. Time spent: " + Elapsed(st));
    auto aboveI = [i](const End& e) { return e.nb <= i; };
    if (kind == kRings4Cyclic) {
      if (out.Degree(i) == 0 || in.Degree(i) == 0) continue;
      for (const End* ax = out.Begin(i); ax != out.Finish(i); ++ax) {
        const int x = ax->nb;
        if (x <= i) continue;
        for (const End* ay = in.Begin(i); ay != in.Finish(i); ++ay) {
          const int y = ay->nb;
          if (y <= i || y == x) continue;
          Merge(out.Begin(x), out.Finish(x), in.Begin(y), in.Finish(y), aboveI,
                [&](const End& xw, const End& wy) {
                  if (xw.nb != x && xw.nb != y) add(ax->line, xw.line, wy.line, ay->line);
                });
        }
      }
    } else if (kind == kRings4Diamond || kind == kRings4Genealogical) {
      if (out.Degree(i) < 2) continue;
      const bool diamond = kind == kRings4Diamond;
      const RingNeighbourLists& h = diamond ? out : in;
      for (const End* ax = out.Begin(i); ax != out.Finish(i); ++ax) {
        const int x = ax->nb;
        if (x == i) continue;
        for (const End* ay = ax + 1; ay != out.Finish(i); ++ay) {
          const int y = ay->nb;
          if (y == i || !(x < y)) continue;
          auto ring = [&](const End& a, const End& b) {
            const int w = a.nb;
            if (w != i && w != x && w != y) add(ax->line, ay->line, a.line, b.line);
          };
          if (diamond) Merge(h.Begin(x), h.Finish(x), h.Begin(y), h.Finish(y), none, ring);
          else Merge(h.Begin(x), h.Finish(x), h.Begin(y), h.Finish(y), aboveI, ring);
        }
      }
    } else if (kind == kRings4Transitive || kind == kRings4Shortcuts) {
      if (out.Degree(i) < 2) continue;
      const bool shortcut = kind == kRings4Shortcuts;
      for (const End* ax = out.Begin(i); ax != out.Finish(i); ++ax) {
        const int x = ax->nb;
        if (x == i) continue;
        for (const End* ay = out.Begin(i); ay != out.Finish(i); ++ay) {
          const int y = ay->nb;
          // Two lines to one vertex make no ring of four distinct vertices.
          if (ay == ax || y == i || y == x) continue;
          Merge(out.Begin(x), out.Finish(x), in.Begin(y), in.Finish(y), none,
                [&](const End& xw, const End& wy) {
                  const int w = xw.nb;
                  if (w == i || w == x || w == y) return;
                  if (shortcut) {
                    ++total;
                    net.L(ay->line).val += 1;
                  } else {
                    add(ax->line, xw.line, wy.line, ay->line);
                  }
                });
        }
      }
    } else {
      if (any.Degree(i) < 2) continue;
      for (const End* ax = any.Begin(i); ax != any.Finish(i); ++ax) {
        const int x = ax->nb;
        if (x <= i) continue;
        for (const End* ay = ax + 1; ay != any.Finish(i); ++ay) {
          const int y = ay->nb;
          if (!(x < y)) continue;
          Merge(any.Begin(x), any.Finish(x), any.Begin(y), any.Finish(y), aboveI,
                [&](const End& xw, const End& yw) {
                  if (xw.nb != x && xw.nb != y) add(ax->line, ay->line, xw.line, yw.line);
                });
        }
      }
    }
  }
  ReportLine(st, " " + std::to_string(total) + " " + name + " found.");
  Finish(st, name, "RINGS4", src, kind, copy, kept);
  return true;
}

}  // namespace vexal
