// Strong and weak components of the current network.
#include "analysis/components.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>

#include "analysis/adjacency.h"
#include "core/arrays.h"
#include "core/bracket.h"
#include "core/memory.h"
#include "core/parallel.h"
#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

namespace {

// Progress between two searches: the clock is read once every 1024 roots.
struct OuterProgress {
  State& st;
  bool on;
  int n;
  int calls = 0;
  void Check(int j) {
    if (!on || (++calls & 1023) != 0) return;
    ReportProgress(st, n > 0 ? static_cast<double>(j) / n : 0.0);
  }
};

// One bit per vertex 0..n, read and set by several threads at once. A
// million vertices take 128 KB, which stays in a core's cache while the
// searches below ask for bits of vertices anywhere.
class VertexBits {
 public:
  explicit VertexBits(int n) : words_((static_cast<std::size_t>(n) >> 6) + 1) {}
  bool Test(std::int32_t v) const {
    return (Word(v).load(std::memory_order_relaxed) >> (v & 63) & 1) != 0;
  }
  void Prefetch(std::int32_t v) const { __builtin_prefetch(&Word(v)); }
  // True when this call set the bit.
  bool Set(std::int32_t v) {
    const std::uint64_t bit = std::uint64_t{1} << (v & 63);
    return (Word(v).fetch_or(bit, std::memory_order_relaxed) & bit) == 0;
  }

 private:
  std::atomic<std::uint64_t>& Word(std::int32_t v) const {
    return words_[static_cast<std::size_t>(v) >> 6];
  }
  mutable std::vector<std::atomic<std::uint64_t>> words_;
};

// Levels of a search with fewer vertices than this are taken on one thread:
// starting threads costs more than such a level.
constexpr std::size_t kParallelLevel = std::size_t{1} << 14;

// The vertices that the vertices of `level` reach (those included; their
// bits are set in `reached` already), level by level, each level's vertices
// shared among the threads; their bits are set in `reached`. Returns how
// many vertices the search met, `level` included.
std::int64_t ReachedFrom(const Adjacency& g, std::vector<std::int32_t> level, int threads,
                         VertexBits& reached) {
  std::vector<std::vector<std::int32_t>> next(static_cast<std::size_t>(std::max(threads, 1)));
  std::int64_t count = static_cast<std::int64_t>(level.size());
  const std::int32_t* adj = g.adj.data();
  const std::size_t* start = g.start.data();
  auto visit = [&](std::size_t from, std::size_t to, std::vector<std::int32_t>& found) {
    for (std::size_t k = from; k < to; ++k) {
      // The lines of vertices some places on are asked for ahead: the
      // vertices of a level lie anywhere in the snapshot.
      if (k + 8 < to) __builtin_prefetch(adj + start[level[k + 8]]);
      if (k + 16 < to) __builtin_prefetch(start + level[k + 16]);
      const std::int32_t v = level[k];
      for (std::size_t p = start[v]; p < start[v + 1]; ++p) {
        const std::int32_t w = adj[p];
        if (!reached.Test(w) && reached.Set(w)) found.push_back(w);
      }
    }
  };
  while (!level.empty()) {
    if (level.size() < kParallelLevel || threads < 2)
      visit(0, level.size(), next[0]);
    else
      ForBlocks(threads, 0, level.size(), [&](int t, std::size_t from, std::size_t to) {
        visit(from, to, next[static_cast<std::size_t>(t)]);
      });
    level.clear();
    for (auto& found : next) {
      level.insert(level.end(), found.begin(), found.end());
      found.clear();
    }
    count += static_cast<std::int64_t>(level.size());
  }
  return count;
}

// The lines into each vertex from the vertices of `from`, a set that no line
// out of its vertices leaves. Each thread takes the lines into its own
// range of vertices, reading the whole snapshot.
void LinesInFrom(const Adjacency& g, const VertexBits& from, int threads, Adjacency& in) {
  const int n = g.n;
  in.n = n;
  AssignWithHugePages(in.start, static_cast<std::size_t>(n) + 2, std::size_t{0});
  auto each = [&](int part, auto&& f) {
    const std::int32_t lo = 1 + static_cast<std::int32_t>(static_cast<std::int64_t>(n) * part / threads);
    const std::int32_t hi = 1 + static_cast<std::int32_t>(static_cast<std::int64_t>(n) * (part + 1) / threads);
    for (std::int32_t v = 1; v <= n; ++v) {
      if (!from.Test(v)) continue;
      for (const std::int32_t* p = g.Begin(v); p != g.End(v); ++p)
        if (*p >= lo && *p < hi) f(v, *p);
    }
  };
  ForSources(threads, 0, threads - 1, [&](int, int part) {
    each(part, [&](std::int32_t, std::int32_t w) { ++in.start[static_cast<std::size_t>(w) + 1]; });
  });
  for (std::size_t v = 1; v <= static_cast<std::size_t>(n) + 1; ++v) in.start[v] += in.start[v - 1];
  in.adj.resize(in.start[static_cast<std::size_t>(n) + 1]);
  std::vector<std::size_t> place;
  place.reserve(in.start.size() - 1);
  AdviseHugePages(place);
  place.assign(in.start.begin(), in.start.end() - 1);
  ForSources(threads, 0, threads - 1, [&](int, int part) {
    each(part, [&](std::int32_t v, std::int32_t w) { in.adj[place[static_cast<std::size_t>(w)]++] = v; });
  });
}

// Among the vertices of `reached` (all that the pivot reaches), those that
// reach the pivot: the strong component of the pivot, whose bits are set in
// `component`. The snapshot holds only lines out, so this first asks each
// vertex not yet known whether a line out of it leads to one known, in
// passes over the vertices in order (the snapshot read one vertex after
// another, the bits in cache); a vertex found is known at once to the
// vertices after it, so that a pass takes many steps back, and the passes go
// alternately up and down. In a network with a giant component a few passes
// find it. Once the passes have read a few times the snapshot (chains back
// to the pivot that run against both directions of the passes), the lines
// into the vertices reached are copied and a search back from the vertices
// known finds the rest.
void ComponentOfPivot(const Adjacency& g, std::int32_t pivot, int threads, const VertexBits& reached,
                      VertexBits& component) {
  const int n = g.n;
  component.Set(pivot);
  const std::int32_t* adj = g.adj.data();
  const std::size_t* start = g.start.data();
  struct alignas(64) Tally {
    std::int64_t found = 0;
    double read = 0;
  };
  std::vector<Tally> tally(static_cast<std::size_t>(threads));
  const double budget = 3.0 * (static_cast<double>(g.adj.size()) + n);
  double read = 0;
  for (bool up = true;; up = !up) {
    for (Tally& t : tally) t = Tally{};
    auto pass = [&](int t, std::size_t from, std::size_t to) {
      Tally& mine = tally[static_cast<std::size_t>(t)];
      auto ask = [&](std::int32_t v) {
        if (!reached.Test(v) || component.Test(v)) return;
        for (std::size_t p = start[v]; p < start[v + 1]; ++p)
          if (component.Test(adj[p])) {
            mine.read += static_cast<double>(p - start[v] + 1);
            component.Set(v);
            ++mine.found;
            return;
          }
        mine.read += static_cast<double>(start[v + 1] - start[v]);
      };
      mine.read += static_cast<double>(to - from);
      if (up)
        for (std::size_t v = from; v < to; ++v) ask(static_cast<std::int32_t>(v));
      else
        for (std::size_t v = to; v-- > from;) ask(static_cast<std::int32_t>(v));
    };
    // Going down, the blocks are handed out from the top.
    const std::size_t total = static_cast<std::size_t>(n);
    ForBlocks(threads, 0, total, [&](int t, std::size_t from, std::size_t to) {
      if (up) pass(t, from + 1, to + 1);
      else pass(t, total - to + 1, total - from + 1);
    });
    std::int64_t found = 0;
    for (const Tally& t : tally) {
      found += t.found;
      read += t.read;
    }
    if (found == 0) return;
    if (read > budget) break;
  }
  Adjacency in;
  LinesInFrom(g, reached, threads, in);
  std::vector<std::int32_t> known;
  for (std::int32_t v = 1; v <= n; ++v)
    if (component.Test(v)) known.push_back(v);
  ReachedFrom(in, std::move(known), threads, component);
}

// The strong component of the vertex with the most lines out (in a network
// with one giant strong component, one of its vertices) on several threads:
// its bits are set in `component`. Both searches together read the snapshot
// a few times at most.
void PivotComponent(const Adjacency& g, int threads, VertexBits& component) {
  std::int32_t pivot = 1;
  for (int v = 2; v <= g.n; ++v)
    if (g.Degree(v) > g.Degree(pivot)) pivot = v;
  VertexBits reached(g.n);
  reached.Set(pivot);
  if (ReachedFrom(g, {pivot}, threads, reached) == 1) {
    component.Set(pivot);  // it reaches no other vertex
    return;
  }
  ComponentOfPivot(g, pivot, threads, reached, component);
}

int& StrongComponentThreadsAsked() {
  static int asked = 0;
  return asked;
}

int StrongComponentThreads(double work) {
  const int asked = StrongComponentThreadsAsked();
  return asked > 0 ? asked : ThreadCountFor(0, work);
}

// Tarjan's search, iterative, on a snapshot of the rings. comp[v] receives
// the completion number of v's component before the minimum is applied.
// A vertex's visit and low numbers lie side by side (one fetch per line);
// a vertex leaves the component stack by getting the visit number kDone,
// which no test "visited before v and still on the stack" passes.
// done(members, count) is called for each component as the search completes
// it; members[0] is its root, the vertex through which the search entered it.
// With `known`, the vertices whose bit is set form components found before:
// the search starts done with them, so it neither enters them nor reports
// them, and the components of the others are those of the whole network.
template <class Done>
void Tarjan(const Adjacency& g, OuterProgress& progress, Done&& done, const VertexBits* known = nullptr) {
  const int n = g.n;
  constexpr std::int32_t kDone = 0x7fffffff;
  struct Numbers {
    std::int32_t visit, low;
  };
  std::vector<Numbers> num;
  AssignWithHugePages(num, static_cast<std::size_t>(n) + 1, Numbers{0, 0});
  if (known != nullptr)
    for (int v = 1; v <= n; ++v)
      if (known->Test(v)) num[static_cast<std::size_t>(v)].visit = kDone;
  std::vector<std::int32_t> compStack;
  compStack.reserve(1024);
  struct Frame {
    std::int32_t v;
    std::int32_t visit;
    std::size_t next;  // position of the next neighbour to look at
  };
  std::vector<Frame> search;
  search.reserve(1024);
  std::int32_t nextVisit = 1;
  const std::int32_t* adj = g.adj.data();
  const std::size_t* start = g.start.data();
  Numbers* nb = num.data();
  for (int root = 1; root <= n; ++root) {
    progress.Check(root - 1);
    if (nb[root].visit != 0) continue;
    nb[root] = {nextVisit, nextVisit};
    ++nextVisit;
    compStack.push_back(root);
    search.push_back({root, nb[root].visit, start[root]});
    while (!search.empty()) {
      Frame& f = search.back();
      const std::int32_t v = f.v;
      const std::int32_t vVisit = f.visit;
      const std::size_t end = start[v + 1];
      std::int32_t low = nb[v].low;
      bool descended = false;
      while (f.next < end) {
        // The numbers of a neighbour some places on are asked for ahead:
        // neighbours lie anywhere.
        if (f.next + 6 < end) __builtin_prefetch(&nb[adj[f.next + 6]]);
        const std::int32_t w = adj[f.next++];
        const std::int32_t wVisit = nb[w].visit;
        if (wVisit == 0) {
          nb[v].low = low;
          nb[w] = {nextVisit, nextVisit};
          compStack.push_back(w);
          search.push_back({w, nextVisit, start[w]});
          ++nextVisit;
          descended = true;
          break;
        }
        if (wVisit < vVisit && wVisit < low) low = wVisit;
      }
      if (descended) continue;
      nb[v].low = low;
      if (low == vVisit) {
        std::size_t k = compStack.size();
        while (compStack[k - 1] != v) --k;
        for (std::size_t q = k - 1; q < compStack.size(); ++q) nb[compStack[q]].visit = kDone;
        done(compStack.data() + (k - 1), compStack.size() - k + 1);
        compStack.resize(k - 1);
      }
      search.pop_back();
      if (!search.empty()) {
        const std::int32_t parent = search.back().v;
        if (low < nb[parent].low) nb[parent].low = low;
      }
    }
  }
}

int& WeakComponentThreadsAsked() {
  static int asked = 0;
  return asked;
}

int WeakComponentThreads(double work) {
  const int asked = WeakComponentThreadsAsked();
  return asked > 0 ? asked : ThreadCountFor(0, work);
}

// Weak components by union of the ends of every line: the numbering in the
// order of the smallest vertex of each component does not depend on the
// order of the lines, so the rings need not be walked. On a large network
// the blocks of line slots are joined on several threads at once: a root is
// only ever hooked under a smaller root, by an exchange that fails when
// another thread hooked it first, so every tree's root stays its smallest
// vertex and the trees end as the components, however the threads ran.
int WeakComponents(const net1& net, std::vector<std::int32_t>& comp, int minimum, int& largest) {
  const int n = net.dimen;
  const std::size_t size1 = static_cast<std::size_t>(n) + 1;
  std::vector<std::int32_t> parent;
  AssignWithHugePages(parent, size1, std::int32_t{0});
  const int threads = WeakComponentThreads(static_cast<double>(net.pool.top()) + n);
  ForBlocks(threads, 0, size1, [&](int, std::size_t from, std::size_t to) {
    for (std::size_t v = from; v < to; ++v) parent[v] = static_cast<std::int32_t>(v);
  });
  std::int32_t* up = parent.data();
  auto at = [up](std::int32_t v) { return std::atomic_ref<std::int32_t>(up[v]); };
  // Halving the path: a vertex that is no root never becomes one again, and
  // whatever another thread writes into its link is an ancestor as well.
  auto find = [&](std::int32_t v) {
    for (;;) {
      const std::int32_t p = at(v).load(std::memory_order_relaxed);
      if (p == v) return v;
      const std::int32_t g = at(p).load(std::memory_order_relaxed);
      if (g != p) at(v).store(g, std::memory_order_relaxed);
      v = g;
    }
  };
  auto unite = [&](std::int32_t a, std::int32_t b) {
    for (;;) {
      a = find(a);
      b = find(b);
      if (a == b) return;
      if (a > b) std::swap(a, b);
      std::int32_t root = b;  // the smaller vertex stays the root
      if (at(b).compare_exchange_strong(root, a, std::memory_order_relaxed)) return;
    }
  };
  // The links of the ends of a line some slots on are asked for ahead, as
  // they lie anywhere in the table; nearer on, with these at hand, the links
  // they point at, and nearer still the links those point at (a root, or
  // steps towards it). A slot of a removed line names no vertex to read.
  constexpr linesp kAhead = 24, kNext = 16, kNear = 8;
  auto askLinks = [&](const lines& a) {
    __builtin_prefetch(up + a.i());
    __builtin_prefetch(up + a.j());
  };
  auto askNext = [&](const lines& a) {
    __builtin_prefetch(up + at(a.i()).load(std::memory_order_relaxed));
    __builtin_prefetch(up + at(a.j()).load(std::memory_order_relaxed));
  };
  auto askThird = [&](const lines& a) {
    const std::int32_t pi = at(a.i()).load(std::memory_order_relaxed), pj = at(a.j()).load(std::memory_order_relaxed);
    __builtin_prefetch(up + at(pi).load(std::memory_order_relaxed));
    __builtin_prefetch(up + at(pj).load(std::memory_order_relaxed));
  };
  auto join = [&](linesp from, linesp to) {
    for (linesp x = from; x < to; ++x) {
      if (x + kAhead < to) askLinks(net.L(x + kAhead));
      if (x + kNext < to && LinePool::Live(net.L(x + kNext))) askNext(net.L(x + kNext));
      if (x + kNear < to && LinePool::Live(net.L(x + kNear))) askThird(net.L(x + kNear));
      const lines& r = net.L(x);
      if (LinePool::Live(r)) unite(r.i(), r.j());
    }
  };
  // Once most vertices have joined one component (a network with a giant
  // component), most lines join two of its vertices again. The vertices
  // known to be in it get a bit, a table of an eighth of the links that
  // stays in the caches, and a line between two of them is passed over
  // without reaching the links at all. A line from such a vertex joins its
  // other end to `giant`, whose link is at hand. A bit is set only for a
  // vertex joined to `giant`, and components only grow, so a bit never
  // turns wrong; a bit not seen yet only costs the union.
  std::int32_t giant = 0;
  std::optional<VertexBits> known;
  auto joinKnown = [&](linesp from, linesp to) {
    // Ahead, the bits of a line's ends; nearer on, the links of a line
    // whose ends are not both known.
    auto both = [&](const lines& a) { return known->Test(a.i()) && known->Test(a.j()); };
    for (linesp x = from; x < to; ++x) {
      if (x + kAhead < to) {
        const lines& a = net.L(x + kAhead);
        known->Prefetch(a.i());
        known->Prefetch(a.j());
      }
      if (x + kNear < to) {
        const lines& a = net.L(x + kNear);
        if (LinePool::Live(a) && !both(a)) askLinks(a);
      }
      const lines& r = net.L(x);
      if (!LinePool::Live(r)) continue;
      const std::int32_t i = r.i(), j = r.j();
      const bool hasI = known->Test(i), hasJ = known->Test(j);
      if (hasI && hasJ) continue;
      if (hasI || hasJ) {
        const std::int32_t other = hasI ? j : i;
        unite(giant, other);
        known->Set(other);
      } else {
        unite(i, j);
        if (find(i) == find(giant)) {
          known->Set(i);
          known->Set(j);
        }
      }
    }
  };
  const linesp top = net.pool.top();
  // Some sixteen pieces of slots a thread, so that the threads finish together.
  const linesp piece =
      std::max<linesp>(1024, (top + static_cast<linesp>(threads) * 16 - 1) / (static_cast<linesp>(threads) * 16));
  const int pieces = static_cast<int>((top - 1 + piece - 1) / piece);
  auto slotsOf = [&](int k) {
    const linesp first = 1 + static_cast<linesp>(k) * piece;
    return std::pair<linesp, linesp>(first, std::min<linesp>(top, first + piece));
  };
  // The first quarter of the slots joined through the links alone (by then
  // a giant component has formed); then the component of most of a sample
  // of vertices, if it holds a quarter of them, becomes the known one.
  const int firstPieces = std::min(pieces, std::max(1, pieces / 4));
  ForSources(threads, 0, firstPieces - 1, [&](int, int k) {
    const auto [from, to] = slotsOf(k);
    join(from, to);
  });
  if (firstPieces < pieces && n > 0) {
    constexpr int kSample = 64;
    std::array<std::int32_t, kSample> root{};
    for (int k = 0; k < kSample; ++k)
      root[static_cast<std::size_t>(k)] = find(1 + static_cast<std::int32_t>(static_cast<std::int64_t>(n - 1) * k / (kSample - 1)));
    std::sort(root.begin(), root.end());
    int most = 0;
    for (int k = 0; k < kSample;) {
      int e = k;
      while (e < kSample && root[static_cast<std::size_t>(e)] == root[static_cast<std::size_t>(k)]) ++e;
      if (e - k > most) {
        most = e - k;
        giant = root[static_cast<std::size_t>(k)];
      }
      k = e;
    }
    if (most * 4 < kSample) giant = 0;
  }
  if (giant != 0) {
    known.emplace(n);
    // Blocks of whole words of bits: each thread writes its own words.
    const std::size_t words = (size1 + 63) / 64;
    ForBlocks(threads, 0, words, [&](int, std::size_t from, std::size_t to) {
      for (std::size_t v = std::max<std::size_t>(from * 64, 1); v < std::min(to * 64, size1); ++v)
        if (find(static_cast<std::int32_t>(v)) == giant) known->Set(static_cast<std::int32_t>(v));
    });
  }
  ForSources(threads, firstPieces, pieces - 1, [&](int, int k) {
    const auto [from, to] = slotsOf(k);
    giant != 0 ? joinKnown(from, to) : join(from, to);
  });
  // The rest on several threads, by blocks of vertices. Every link to its
  // root: a link rewritten meanwhile by another thread still names an
  // ancestor.
  const std::size_t blockSize = std::max<std::size_t>(4096, (size1 + static_cast<std::size_t>(threads) * 16 - 1) /
                                                                 (static_cast<std::size_t>(threads) * 16));
  const int blocks = static_cast<int>((size1 + blockSize - 1) / blockSize);
  auto verticesOf = [&](int b) {
    const std::size_t first = std::max<std::size_t>(1, static_cast<std::size_t>(b) * blockSize);
    return std::pair<std::size_t, std::size_t>(first, std::min(size1, static_cast<std::size_t>(b + 1) * blockSize));
  };
  // The sizes at the roots (every root is the smallest vertex of its
  // component), counted in `comp` (all 0 so far): a run of vertices of one
  // root, as most of a giant component's, is added at once.
  std::int32_t* out = comp.data();
  ForSources(threads, 0, blocks - 1, [&](int, int b) {
    const auto [first, last] = verticesOf(b);
    std::int32_t runRoot = 0, run = 0;
    for (std::size_t v = first; v < last; ++v) {
      std::int32_t r = at(static_cast<std::int32_t>(v)).load(std::memory_order_relaxed);
      while (true) {
        const std::int32_t next = at(r).load(std::memory_order_relaxed);
        if (next == r) break;
        r = next;
      }
      at(static_cast<std::int32_t>(v)).store(r, std::memory_order_relaxed);
      if (r != runRoot) {
        if (run > 0) std::atomic_ref<std::int32_t>(out[runRoot]).fetch_add(run, std::memory_order_relaxed);
        runRoot = r;
        run = 0;
      }
      ++run;
    }
    if (run > 0) std::atomic_ref<std::int32_t>(out[runRoot]).fetch_add(run, std::memory_order_relaxed);
  });
  // The components kept in each block, numbered in vertex order: each
  // block's first number after the counts of the blocks before it. A root's
  // size becomes its number (0: too small), then every other vertex takes
  // its root's number.
  struct alignas(64) Kept {
    int count = 0, largest = 0;
  };
  std::vector<Kept> kept(static_cast<std::size_t>(blocks));
  ForSources(threads, 0, blocks - 1, [&](int, int b) {
    const auto [first, last] = verticesOf(b);
    Kept& mine = kept[static_cast<std::size_t>(b)];
    for (std::size_t v = first; v < last; ++v)
      if (parent[v] == static_cast<std::int32_t>(v) && comp[v] >= minimum) {
        ++mine.count;
        mine.largest = std::max(mine.largest, static_cast<int>(comp[v]));
      }
  });
  int count = 0;
  largest = 0;
  for (Kept& k : kept) {
    const int here = k.count;
    k.count = count;
    count += here;
    largest = std::max(largest, k.largest);
  }
  ForSources(threads, 0, blocks - 1, [&](int, int b) {
    const auto [first, last] = verticesOf(b);
    int number = kept[static_cast<std::size_t>(b)].count;
    for (std::size_t v = first; v < last; ++v)
      if (parent[v] == static_cast<std::int32_t>(v)) comp[v] = comp[v] >= minimum ? ++number : 0;
  });
  ForSources(threads, 0, blocks - 1, [&](int, int b) {
    const auto [first, last] = verticesOf(b);
    for (std::size_t v = first; v < last; ++v)
      if (parent[v] != static_cast<std::int32_t>(v)) comp[v] = comp[static_cast<std::size_t>(parent[v])];
  });
  return count;
}

int FindComponentsImpl(State& st, std::vector<std::int32_t>& comp, int mode, int minimum,
                       bool progress, int& largest, bool renumbered) {
  const net1& net = *st.CurrentNetwork;
  const int n = net.dimen;
  AssignWithHugePages(comp, static_cast<std::size_t>(n) + 1, std::int32_t{0});
  largest = 0;
  int count;
  if (mode != kStrongComponents && mode != ModeInput) {
    // Every other mode walks all lines: weak components.
    count = WeakComponents(net, comp, minimum, largest);
  } else {
    // Strong components: when the caller renumbers them in vertex order, the
    // completion order does not matter and the cheapest snapshot serves.
    Adjacency g;
    BuildAdjacency(net, mode, renumbered ? WalkOrder::Any : WalkOrder::Ring, g);
    OuterProgress p{st, progress, n};
    int nextComp = 1;
    auto number = [&](std::size_t size) {
      const bool counted = static_cast<std::int64_t>(size) >= minimum;
      if (!counted) return 0;
      largest = std::max(largest, static_cast<int>(size));
      return nextComp++;
    };
    // Numbered in vertex order, the components do not depend on which one
    // is completed first: on several threads the component of one
    // well-linked vertex is found by two searches, and the one search walks
    // the rest. (Mode ModeInput keeps the order of completion.)
    const int threads = renumbered && mode == kStrongComponents
                            ? StrongComponentThreads(static_cast<double>(g.adj.size()) + n)
                            : 1;
    std::optional<VertexBits> found;
    if (threads > 1 && n > 0) {
      found.emplace(n);
      PivotComponent(g, threads, *found);
    }
    Tarjan(g, p, [&](const std::int32_t* members, std::size_t size) {
      const int c = number(size);
      for (std::size_t q = 0; q < size; ++q) comp[members[q]] = c;
    }, found ? &*found : nullptr);
    if (found) {
      std::size_t size = 0;
      for (int v = 1; v <= n; ++v) size += found->Test(v) ? 1 : 0;
      const int c = number(size);
      for (int v = 1; v <= n; ++v)
        if (found->Test(v)) comp[v] = c;
    }
    count = nextComp - 1;
  }
  if (n > 1000000) ReportLine(st, RealToStr(7, 2, 100.0) + "% finished.");
  return count;
}

}  // namespace

void SetStrongComponentThreads(int threads) { StrongComponentThreadsAsked() = threads; }
void SetWeakComponentThreads(int threads) { WeakComponentThreadsAsked() = threads; }

void ForEachStrongComponent(State& st, const Adjacency& g, bool progress,
                            const std::function<void(const std::int32_t*, std::size_t)>& done) {
  OuterProgress p{st, progress, g.n};
  Tarjan(g, p, done);
}

int FindComponents(State& st, std::vector<std::int32_t>& comp, int mode, int minimum,
                   bool progress, int& largest) {
  if (st.CurrentNetwork == nullptr) {
    largest = 0;
    comp.clear();
    return 0;
  }
  return FindComponentsImpl(st, comp, mode, minimum, progress, largest, false);
}

int ComponentPartition(State& st, clu1*& partition, int mode, int minimum, bool log) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return -1;
  const int n = net->dimen;
  BeginCommand(st, mode == kStrongComponents ? "Strong Components" : "Weak Components");
  clu1* c = NewPartition(st, n, true);
  partition = c;
  int largest = 0;
  const int count = FindComponentsImpl(st, c->p, mode, minimum, true, largest, true);
  if (mode == kStrongComponents) CanonicalRenumber(c->p, c->p, n, false);
  st.CommandResults[0] = count;
  st.CommandResults[1] = largest;
  st.CommandResults[2] = n > 0 ? static_cast<double>(largest) / n : 0.0;
  ReportLine(st, " Number of components: " + std::to_string(count));
  const double pct = n > 0 ? 100.0 * largest / n : 0.0;
  ReportLine(st, " Size of the largest component: " + std::to_string(largest) + " vertices (" +
                     RealToStr(0, 3, pct) + "%).");
  c->vsebina = std::to_string(c->oznaka_tabele) + ". " +
               (mode == kStrongComponents ? "Strong" : "Weak") + " Components of N" +
               std::to_string(net->oznaka_tabele) + " [>=" + std::to_string(minimum) + "] (" +
               std::to_string(n) + ", comp.=" + std::to_string(count) + ")";
  if (log)
    LogLine(st, "C " + std::to_string(c->oznaka_tabele) + " COMP " +
                    std::to_string(net->oznaka_tabele) + " [" + std::to_string(mode) + "] [" +
                    std::to_string(minimum) + "] (" + std::to_string(n) + ")");
  EndCommand(st);
  return count;
}

}  // namespace vexal
