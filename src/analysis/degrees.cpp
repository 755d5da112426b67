// Degree partitions with the degree centralization, and core partitions.
#include "analysis/degrees.h"

#include "analysis/adjacency.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "core/parallel.h"
#include "core/bracket.h"
#include "core/memory.h"
#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/subnet.h"
#include "core/text.h"
#include "objects/vectors.h"

namespace vexal {

const char* ModeWord(int mode) {
  switch (mode) {
    case ModeInput: return "Input ";
    case ModeOutput: return "Output ";
    default: return "All ";
  }
}

namespace {

inline constexpr double kNotComputed = -999999999.0;

// 0: neither; 1: a loop found first; 2: a multiple line found first. The
// output lines of every vertex are walked in ring order, so which of the two
// is met first is the one the rings give.
int FindLoopOrMultipleLine(const net1& net) {
  const int n = net.dimen;
  std::vector<std::int32_t> seen(static_cast<std::size_t>(n) + 1, 0);
  for (int v = 1; v <= n; ++v) {
    const linesp start = net.vl[v];
    for (linesp x = FirstLineAtVertex(net, start, v, ModeOutput); x != NilLine;
         x = NextLineAtVertex(net, start, x, v, ModeOutput)) {
      const int u = OtherEnd(net.L(x), v);
      if (u == v) return 1;
      if (seen[u] == v) return 2;
      seen[u] = v;
    }
  }
  return 0;
}

}  // namespace

bool DegreePartition(State& st, clu1*& partition, int mode) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  const int n = net->dimen;
  const std::string modeWord = ModeWord(mode);
  clu1* c = NewPartition(st, n, true);
  partition = c;
  st.CommandResults[0] = kNotComputed;
  BeginCommand(st, modeWord + "degree centrality of " + net->vsebina);
  std::vector<std::int32_t> degree;
  const bool arcs = CountDegrees(*net, degree, mode);
  for (int v = 1; v <= n; ++v) c->p[v] = degree[v];
  const std::string netNo = std::to_string(net->oznaka_tabele);
  LogLine(st, "C " + std::to_string(c->oznaka_tabele) + " DEGC " + netNo + " [" +
                  std::to_string(mode) + "] (" + std::to_string(n) + ")");
  c->vsebina = std::to_string(c->oznaka_tabele) + ". " + modeWord + "Degree partition of N" +
               netNo + " (" + std::to_string(n) + ")";

  vec* d = NewVector(st, n);
  const int r = net->dimen2;
  double largest = 0, sum = 0;
  for (int v = 1; v <= n; ++v) {
    double x;
    if (r == 0) {
      // One vertex has no other to be linked to: its normalized degree is 0.
      x = n > 1 ? static_cast<double>(degree[v]) / (n - 1) : 0.0;
      if (mode == ModeAll && arcs) x /= 2;
    } else {
      const int others = v <= r ? n - r : r;
      x = others > 0 ? static_cast<double>(degree[v]) / others : 0.0;
    }
    d->p[v] = x;
    if (x > largest) largest = x;
    sum += x;
  }
  d->vsebina = std::to_string(d->oznaka_tabele) + ". Normalized " + modeWord +
               "Degree partition of N" + netNo + " (" + std::to_string(n) + ")";

  if (n > 2 && r == 0) {
    std::string message;
    switch (FindLoopOrMultipleLine(*net)) {
      case 1:
        message = "Degree centralization cannot be computed since the network contains loops!";
        break;
      case 2:
        message =
            "Degree centralization cannot be computed since the network contains multiple lines!";
        break;
      default: {
        const double c2 = (arcs && mode != ModeAll) ? (n * largest - sum) / (n - 1)
                                                    : (n * largest - sum) / (n - 2);
        st.CommandResults[0] = c2;
        message = "Network " + modeWord + "Degree Centralization = " + RealToStr(0, 8, c2);
      }
    }
    const std::string dashes(message.size(), '-');
    ReportLine(st, dashes);
    ReportLine(st, message);
    ReportLine(st, dashes);
  }
  EndCommand(st);
  return true;
}

namespace {

// Peels the vertices of `subset` (each of degree at least that of the
// vertices already gone) by the bin sort of their degrees, one at a time:
// deg[v] ends as the core number of v.
void PeelOneByOne(State& st, const Adjacency& g, std::vector<std::int32_t>& deg,
                  const std::vector<std::int32_t>& subset, int n) {
  const std::size_t count = subset.size();
  if (count == 0) return;
  int lowest = deg[static_cast<std::size_t>(subset[0])], maxDeg = lowest;
  for (const std::int32_t v : subset) {
    lowest = std::min(lowest, static_cast<int>(deg[v]));
    maxDeg = std::max(maxDeg, static_cast<int>(deg[v]));
  }
  // Bins hold degrees lowest..maxDeg; positions run 1..count.
  auto bin = [&](std::vector<std::int32_t>& b, std::int32_t d) -> std::int32_t& { return b[static_cast<std::size_t>(d - lowest)]; };
  std::vector<std::int32_t> bins(static_cast<std::size_t>(maxDeg - lowest) + 1, 0);
  for (const std::int32_t v : subset) ++bin(bins, deg[v]);
  std::int32_t startPos = 1;
  for (int d = lowest; d <= maxDeg; ++d) {
    const std::int32_t num = bin(bins, d);
    bin(bins, d) = startPos;
    startPos += num;
  }
  std::vector<std::int32_t> pos(static_cast<std::size_t>(n) + 1), vert(count + 1);
  for (const std::int32_t v : subset) {
    pos[v] = bin(bins, deg[v]);
    vert[static_cast<std::size_t>(pos[v])] = v;
    ++bin(bins, deg[v]);
  }
  for (int d = maxDeg; d > lowest; --d) bin(bins, d) = bin(bins, d - 1);
  bin(bins, lowest) = 1;
  const double done = static_cast<double>(n - static_cast<int>(count));
  for (std::size_t i = 1; i <= count; ++i) {
    if ((i & 1023) == 0) ReportProgress(st, (done + static_cast<double>(i)) / n);
    const std::int32_t v = vert[i];
    const std::int32_t dv = deg[v];
    for (const std::int32_t* p = g.Begin(v); p != g.End(v); ++p) {
      const std::int32_t u = *p;
      const std::int32_t du = deg[u];
      if (du > dv) {
        const std::int32_t pu = pos[u];
        const std::int32_t pw = bin(bins, du);
        const std::int32_t w = vert[static_cast<std::size_t>(pw)];
        if (u != w) {
          pos[u] = pw;
          vert[static_cast<std::size_t>(pu)] = w;
          pos[w] = pu;
          vert[static_cast<std::size_t>(pw)] = u;
        }
        ++bin(bins, du);
        deg[u] = du - 1;
      }
    }
  }
}

// Peels level by level on several threads: the vertices of the lowest
// degree left go at once, with every vertex their going brings down to that
// degree, each thread taking those it finds. While a level takes many
// vertices this runs on every core; once the levels grow thin (networks with
// many distinct core numbers), the vertices left are left in `left` for
// peeling one by one. The degrees are those of `d` (d[v] for vertex v), of a
// type as narrow as the largest degree allows: the peeling reaches the
// degrees of neighbours anywhere, and a table a quarter of the size stays in
// the cache four times as well. Core numbers do not depend on the order of
// peeling. `symmetric`: g holds every line in the lists of both its ends.
template <class D>
void PeelLevels(State& st, const Adjacency& g, bool symmetric, D* d, int n, int threads,
                std::vector<std::int32_t>& left) {
  const std::size_t count = static_cast<std::size_t>(n);
  std::vector<std::vector<std::int32_t>> found(static_cast<std::size_t>(threads));
  for (auto& mine : found) {
    mine.reserve(count / static_cast<std::size_t>(threads) + 1);
    AdviseHugePages(mine);
  }
  // Keeps in `left`, in order, the vertices of degree above `above`, each
  // thread squeezing its share in place, the shares then moved together;
  // returns the lowest degree kept (INT32_MAX when none is).
  struct alignas(64) Share {
    std::size_t kept = 0;
    std::int32_t lowest = INT32_MAX;
  };
  std::vector<Share> shares(static_cast<std::size_t>(threads));
  auto keepAbove = [&](std::int32_t above) {
    const std::size_t size = left.size();
    // A few thousand vertices are squeezed sooner than threads start.
    const int squeezers = size >= (std::size_t{1} << 16) ? threads : 1;
    const std::size_t share = (size + static_cast<std::size_t>(squeezers) - 1) / static_cast<std::size_t>(squeezers);
    ForSources(squeezers, 0, squeezers - 1, [&](int, int t) {
      const std::size_t from = std::min(size, share * static_cast<std::size_t>(t));
      const std::size_t to = std::min(size, from + share);
      std::size_t put = from;
      std::int32_t lowest = INT32_MAX;
      for (std::size_t k = from; k < to; ++k) {
        const std::int32_t v = left[k], dv = d[v];
        if (dv <= above) continue;
        left[put++] = v;
        lowest = std::min(lowest, dv);
      }
      shares[static_cast<std::size_t>(t)] = Share{put - from, lowest};
    });
    std::size_t put = 0;
    std::int32_t lowest = INT32_MAX;
    for (int t = 0; t < squeezers; ++t) {
      const Share& mine = shares[static_cast<std::size_t>(t)];
      const std::size_t from = std::min(size, share * static_cast<std::size_t>(t));
      if (put != from)
        std::copy(left.begin() + static_cast<std::ptrdiff_t>(from),
                  left.begin() + static_cast<std::ptrdiff_t>(from + mine.kept),
                  left.begin() + static_cast<std::ptrdiff_t>(put));
      put += mine.kept;
      lowest = std::min(lowest, mine.lowest);
    }
    left.resize(put);
    return lowest;
  };
  // While most vertices are left, the levels are found in the table of
  // degrees itself, read in order at a byte or two a vertex, instead of in a
  // list of the vertices left (four bytes a vertex and a reach into the
  // table for each). A vertex gone has a degree at or below the level it
  // went at, so the vertices of degree above the last level are those left.
  // Once few are left, they are listed in `left` and the list is read. Each
  // thread reads a fixed share of the vertex numbers, so what the threads
  // find comes in the order of the numbers.
  std::size_t alive = count;
  bool listed = false;
  const std::size_t part = (count + static_cast<std::size_t>(threads) - 1) / static_cast<std::size_t>(threads);
  auto numbersOf = [&](int t) {
    const std::size_t from = 1 + std::min(count, part * static_cast<std::size_t>(t));
    return std::pair<std::size_t, std::size_t>(from, 1 + std::min(count, from - 1 + part));
  };
  // Lists in `left` the vertices of degree above `above`.
  auto listAbove = [&](std::int32_t above) {
    const D over = static_cast<D>(above);
    ForSources(threads, 0, threads - 1, [&](int, int t) {
      std::vector<std::int32_t>& mine = found[static_cast<std::size_t>(t)];
      mine.clear();
      const auto [from, to] = numbersOf(t);
      for (std::size_t v = from; v < to; ++v)
        if (d[v] > over) mine.push_back(static_cast<std::int32_t>(v));
    });
    left.clear();
    left.reserve(alive);
    for (const auto& mine : found) left.insert(left.end(), mine.begin(), mine.end());
    listed = true;
  };
  // The lowest degree above `above` among the vertices left (some are).
  // Before the vertices are listed, the vertices of that degree go into
  // found[t] in the same reading of the table: each thread reads its share
  // a few cache lines at a time, keeps the vertices of the lowest degree it
  // has met, and reads vertex by vertex only a line that holds one of them
  // or a lower degree; the threads whose lowest is not the lowest of all
  // then drop theirs.
  auto lowestAbove = [&](std::int32_t above) -> std::int32_t {
    if (listed) return keepAbove(above);
    const D over = static_cast<D>(above);
    // Wider than the degrees, so that no degree stands for none.
    using Wide = std::conditional_t<(sizeof(D) < 4), std::int32_t, std::int64_t>;
    constexpr Wide kNone = std::numeric_limits<Wide>::max();
    ForSources(threads, 0, threads - 1, [&](int, int t) {
      std::vector<std::int32_t>& mine = found[static_cast<std::size_t>(t)];
      mine.clear();
      Wide lowest = kNone;
      auto read = [&](std::size_t from, std::size_t to) {
        Wide m = kNone;
        for (std::size_t v = from; v < to; ++v) m = std::min(m, d[v] > over ? static_cast<Wide>(d[v]) : kNone);
        if (m == kNone || m > lowest) return;
        if (m < lowest) {
          mine.clear();
          lowest = m;
        }
        const D at = static_cast<D>(lowest);
        for (std::size_t v = from; v < to; ++v)
          if (d[v] == at) mine.push_back(static_cast<std::int32_t>(v));
      };
      constexpr std::size_t kRun = 64;
      const auto [from, to] = numbersOf(t);
      std::size_t v = from;
      for (; v + kRun <= to; v += kRun) read(v, v + kRun);
      read(v, to);
      shares[static_cast<std::size_t>(t)].lowest = lowest == kNone ? INT32_MAX : static_cast<std::int32_t>(lowest);
    });
    std::int32_t lowest = INT32_MAX;
    for (int t = 0; t < threads; ++t) lowest = std::min(lowest, shares[static_cast<std::size_t>(t)].lowest);
    for (int t = 0; t < threads; ++t)
      if (shares[static_cast<std::size_t>(t)].lowest != lowest) found[static_cast<std::size_t>(t)].clear();
    return lowest;
  };
  std::int64_t gone = 0;
  // Each level scans the vertices left: once that has cost as much as the
  // whole peeling one by one, the rest is peeled so.
  const double budget = static_cast<double>(g.adj.size()) + n;
  double scanned = 0;
  const std::size_t* start = g.start.data();
  const std::int32_t* adj = g.adj.data();
  std::int32_t level = 0;
  // Calls each(u) for every neighbour u of the vertices of `list` in turn
  // (`list` may grow meanwhile). The vertices and their neighbours lie
  // anywhere: where the entries of the vertex six on start, the entries of
  // the vertex three on, and (through ahead(u)) what is kept of the
  // neighbours of the next vertex are asked for ahead, so that a vertex's
  // entries meet what is already fetched.
  auto walk = [&](const std::vector<std::int32_t>& list, auto&& ahead, auto&& each) {
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (k + 6 < list.size()) __builtin_prefetch(start + list[k + 6]);
      if (k + 3 < list.size()) {
        const std::int32_t* b = adj + start[list[k + 3]];
        __builtin_prefetch(b);
        __builtin_prefetch(b + 16);
      }
      if (k + 1 < list.size()) {
        const std::int32_t u = list[k + 1];
        for (const std::int32_t* p = adj + start[u]; p != adj + start[u + 1]; ++p) ahead(*p);
      }
      const std::int32_t v = list[k];
      const std::int32_t* end = adj + start[v + 1];
      for (const std::int32_t* p = adj + start[v]; p != end; ++p) each(*p);
    }
  };
  // Tells the neighbours of the vertices of `list` that these go: each
  // neighbour above the level loses one, and one brought down to the level
  // goes to `out`, which may be `list` itself (its newcomers are then gone
  // through as well).
  auto tell = [&](std::vector<std::int32_t>& list, std::vector<std::int32_t>& out) {
    walk(
        list, [&](std::int32_t u) { __builtin_prefetch(d + u, 1); },
        [&](std::int32_t u) {
          std::atomic_ref<D> du(d[u]);
          if (du.load(std::memory_order_relaxed) <= level) return;
          const std::int32_t was = du.fetch_sub(1, std::memory_order_relaxed);
          if (was == level + 1) out.push_back(u);
          else if (was <= level) du.fetch_add(1, std::memory_order_relaxed);
        });
  };
  // A round that takes many vertices at once (a sixty-fourth of them or more)
  // goes without atomic operations: each thread counts what the vertices of
  // its list take from each neighbour in a table of its own, and the tables
  // are then added up block by block of vertices, which also gives the
  // vertices brought down to the level in the order of their numbers, the
  // order in which the next round reads their entries. A count never
  // exceeds a degree, so the tables have the type of the degrees; they are
  // kept for narrow degrees only, where they cost a byte or two a vertex.
  constexpr int kShift = 12;  // vertices a block: 4096
  constexpr std::size_t kFewVertices = 2048;
  const std::size_t blocks = (count >> kShift) + 1;
  const bool batches = sizeof(D) <= 2;
  const std::size_t dense = batches ? count / 64 + 1 : SIZE_MAX;
  std::vector<std::vector<D>> lost(static_cast<std::size_t>(threads));
  std::vector<std::vector<unsigned char>> touched(static_cast<std::size_t>(threads));
  std::vector<std::vector<std::int32_t>> next(static_cast<std::size_t>(threads));
  // The counts of the vertices of `list` into table t. Every neighbour is
  // counted, also one already gone: the degrees are not read here, where
  // each would be a second reach to anywhere per entry, but once per vertex
  // in order when the tables are added up. A vertex's count stays within
  // its degree all the same (one per entry that names it).
  auto countLost = [&](int t, const std::vector<std::int32_t>& list) {
    D* mine = lost[static_cast<std::size_t>(t)].data();
    unsigned char* flag = touched[static_cast<std::size_t>(t)].data();
    walk(
        list, [&](std::int32_t u) { __builtin_prefetch(mine + u, 1); },
        [&](std::int32_t u) {
          ++mine[u];
          flag[u >> kShift] = 1;
        });
  };
  // Adds up the tables over block b: the counts of vertices gone already
  // (at the level or below) are dropped; a degree that falls to the level or
  // below stops at the level (its vertex goes in this level, as it would
  // have gone at the level one by one), and its vertex goes into next[t].
  // A count stays within a degree, so the sums fit a type twice as wide.
  // In a large round most vertices of a block are counted, and whether one
  // falls is as good as random: the degrees are worked out without a branch
  // per vertex (in vector registers), the fallen vertices then picked out
  // from their flags eight at a time.
  auto addUp = [&](int t, int b) {
    constexpr std::size_t kBlock = std::size_t{1} << kShift;
    using Sum = std::conditional_t<sizeof(D) == 1, std::int16_t, std::int32_t>;
    alignas(64) Sum sum[kBlock];
    alignas(64) unsigned char fell[kBlock + 8];
    bool any = false;
    const std::size_t from = static_cast<std::size_t>(b) << kShift;
    const std::size_t to = std::min(count + 1, from + kBlock);
    const std::size_t size = to - from;
    for (std::size_t o = 0; o < lost.size(); ++o) {
      if (!touched[o][static_cast<std::size_t>(b)]) continue;
      touched[o][static_cast<std::size_t>(b)] = 0;
      D* mine = lost[o].data() + from;
      if (!any)
        for (std::size_t i = 0; i < size; ++i) sum[i] = static_cast<Sum>(mine[i]);
      else
        for (std::size_t i = 0; i < size; ++i) sum[i] = static_cast<Sum>(sum[i] + mine[i]);
      std::fill(mine, mine + size, D{0});
      any = true;
    }
    if (!any) return;
    const Sum at = static_cast<Sum>(level);
    D* degree = d + from;
    for (std::size_t i = 0; i < size; ++i) {
      const Sum was = degree[i];
      const Sum now = static_cast<Sum>(was - sum[i]);
      const bool live = was > at;
      fell[i] = static_cast<unsigned char>(live & (now <= at));
      degree[i] = static_cast<D>(live ? std::max(now, at) : was);
    }
    std::fill(fell + size, fell + size + 8, 0);
    std::vector<std::int32_t>& out = next[static_cast<std::size_t>(t)];
    for (std::size_t i = 0; i < size; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, fell + i, 8);
      for (; word != 0; word &= word - 1)
        out.push_back(static_cast<std::int32_t>(from + i + static_cast<std::size_t>(__builtin_ctzll(word) >> 3)));
    }
  };
  // When the vertices that stay after a round (those above the level not
  // brought down yet) have far fewer entries than the round's vertices (a
  // quarter: reading a degree anywhere costs about as much as counting a
  // loss there, and the vertices that stay must be looked for), their
  // degrees are counted afresh instead: each one's neighbours still above
  // the level, with no count in the tables. This needs the snapshot of
  // every line, where each line stands in the lists of both its ends: a
  // degree is then always the number of its vertex's entries naming
  // vertices not yet gone (a loop, one entry, counted twice), and the entries
  // of a vertex left name the round's vertices, those that stay, or
  // vertices gone, so the two ways give the same degrees. The last rounds of
  // a large core that falls apart take millions of vertices and leave few.
  // The new degrees are all counted before any is written: a degree written
  // at the level would hide its vertex from the counts of its neighbours.
  std::vector<std::vector<std::int32_t>> rest(static_cast<std::size_t>(threads));
  std::vector<std::vector<std::int32_t>> restDegree(static_cast<std::size_t>(threads));
  struct alignas(64) Entries {
    std::size_t round = 0, rest = 0;
  };
  std::vector<Entries> entries(static_cast<std::size_t>(threads));
  auto recountRest = [&]() -> bool {
    ForSources(threads, 0, threads - 1, [&](int, int t) {
      std::vector<std::int32_t>& mine = rest[static_cast<std::size_t>(t)];
      mine.clear();
      const D at = static_cast<D>(level);
      const auto [from, to] = numbersOf(t);
      Entries& sum = entries[static_cast<std::size_t>(t)];
      sum = Entries{};
      for (std::size_t v = from; v < to; ++v)
        if (d[v] > at) {
          mine.push_back(static_cast<std::int32_t>(v));
          sum.rest += start[v + 1] - start[v];
        }
      for (const std::int32_t v : found[static_cast<std::size_t>(t)]) sum.round += start[v + 1] - start[v];
    });
    Entries all;
    for (const Entries& e : entries) all.round += e.round, all.rest += e.rest;
    if (all.rest * 4 >= all.round) return false;
    ForSources(threads, 0, threads - 1, [&](int, int t) {
      const std::vector<std::int32_t>& mine = rest[static_cast<std::size_t>(t)];
      std::vector<std::int32_t>& degree = restDegree[static_cast<std::size_t>(t)];
      degree.resize(mine.size());
      const D at = static_cast<D>(level);
      for (std::size_t k = 0; k < mine.size(); ++k) {
        if (k + 4 < mine.size()) __builtin_prefetch(adj + start[mine[k + 4]]);
        if (k + 1 < mine.size())
          for (const std::int32_t* p = adj + start[mine[k + 1]]; p != adj + start[mine[k + 1] + 1]; ++p)
            __builtin_prefetch(d + *p);
        std::int32_t kept = 0;
        const std::int32_t v = mine[k];
        for (const std::int32_t* p = adj + start[v]; p != adj + start[v + 1]; ++p) kept += (d[*p] > at) + (*p == v);
        degree[k] = kept;
      }
    });
    ForSources(threads, 0, threads - 1, [&](int, int t) {
      const std::vector<std::int32_t>& mine = rest[static_cast<std::size_t>(t)];
      const std::vector<std::int32_t>& degree = restDegree[static_cast<std::size_t>(t)];
      std::vector<std::int32_t>& out = next[static_cast<std::size_t>(t)];
      for (std::size_t k = 0; k < mine.size(); ++k) {
        const std::int32_t v = mine[k];
        if (degree[k] <= level) {
          d[v] = static_cast<D>(level);
          out.push_back(v);
        } else {
          d[v] = static_cast<D>(degree[k]);
        }
      }
    });
    return true;
  };
  for (level = lowestAbove(-1); alive > 0;) {
    // The level's vertices: each thread takes those of its share of the
    // vertices left (all found before any goes), then those that their going
    // brings down to the level, each taken by the thread that brought it down.
    // (Before the vertices are listed, lowestAbove has found them.)
    const std::size_t share = (left.size() + static_cast<std::size_t>(threads) - 1) / threads;
    if (listed) ForSources(threads, 0, threads - 1, [&](int, int t) {
      std::vector<std::int32_t>& mine = found[static_cast<std::size_t>(t)];
      mine.clear();
      const std::size_t from = std::min(left.size(), share * static_cast<std::size_t>(t));
      const std::size_t to = std::min(left.size(), from + share);
      for (std::size_t k = from; k < to; ++k)
        if (d[left[k]] == level) mine.push_back(left[k]);
    });
    std::int64_t taken = 0;
    for (;;) {
      std::size_t total = 0;
      for (const auto& mine : found) total += mine.size();
      if (total == 0) break;
      if (total < dense) {
        // A thin level: each thread goes on with the vertices it brought
        // down, in the order it met them, until none is left. A level of a
        // few thousand is gone through sooner than threads start.
        if (total < kFewVertices) {
          for (auto& mine : found) tell(mine, mine);
        } else {
          ForSources(threads, 0, threads - 1, [&](int, int t) {
            std::vector<std::int32_t>& mine = found[static_cast<std::size_t>(t)];
            tell(mine, mine);
          });
        }
        for (const auto& mine : found) taken += static_cast<std::int64_t>(mine.size());
        break;
      }
      if (lost[0].empty())
        ForSources(threads, 0, threads - 1, [&](int, int t) {
          AssignWithHugePages(lost[static_cast<std::size_t>(t)], count + 1, D{0});
          touched[static_cast<std::size_t>(t)].assign(blocks, 0);
        });
      const std::size_t staying = alive - static_cast<std::size_t>(taken) - total;
      if (!symmetric || staying * 4 >= total || !recountRest()) {
        ForSources(threads, 0, threads - 1, [&](int, int t) { countLost(t, found[static_cast<std::size_t>(t)]); });
        ForSources(threads, 0, static_cast<int>(blocks) - 1, addUp);
      }
      taken += static_cast<std::int64_t>(total);
      for (std::size_t t = 0; t < found.size(); ++t) {
        found[t].swap(next[t]);
        next[t].clear();
      }
    }
    gone += taken;
    alive -= static_cast<std::size_t>(taken);
    ReportProgress(st, static_cast<double>(gone) / n);
    if (alive == 0) break;
    scanned += static_cast<double>(alive) + static_cast<double>(taken);
    if (!listed && (alive < count / 8 || scanned > budget)) listAbove(level);
    if (scanned > budget) return;
    level = lowestAbove(level);
  }
  left.clear();
}

// The core numbers into deg (indexed by vertex, the degrees at first).
void PeelInLevels(State& st, const Adjacency& g, bool symmetric, std::vector<std::int32_t>& deg, int n, int threads) {
  const std::size_t count = static_cast<std::size_t>(n);
  std::vector<std::int32_t> left;
  std::int32_t largest = 0;
  std::vector<std::int32_t> largestOf(static_cast<std::size_t>(threads), 0);
  ForBlocks(threads, 1, count + 1, [&](int t, std::size_t from, std::size_t to) {
    std::int32_t& mine = largestOf[static_cast<std::size_t>(t)];
    for (std::size_t v = from; v < to; ++v) mine = std::max(mine, deg[v]);
  });
  for (const std::int32_t m : largestOf) largest = std::max(largest, m);
  auto narrow = [&](auto zero) {
    using D = decltype(zero);
    std::vector<D> d;
    AssignWithHugePages(d, count + 1, D{0});
    ForBlocks(threads, 1, count + 1, [&](int, std::size_t from, std::size_t to) {
      for (std::size_t v = from; v < to; ++v) d[v] = static_cast<D>(deg[v]);
    });
    PeelLevels(st, g, symmetric, d.data(), n, threads, left);
    ForBlocks(threads, 1, count + 1, [&](int, std::size_t from, std::size_t to) {
      for (std::size_t v = from; v < to; ++v) deg[v] = d[v];
    });
  };
  // Signed: a degree that several threads bring down at once dips below the
  // level for a moment (by fewer than the number of threads) and is put back.
  if (threads <= 64 && largest <= INT8_MAX) narrow(std::int8_t{0});
  else if (threads <= 64 && largest <= INT16_MAX) narrow(std::int16_t{0});
  else PeelLevels(st, g, symmetric, deg.data(), n, threads, left);
  PeelOneByOne(st, g, deg, left, n);
}

}  // namespace

int ComputeCoreNumbers(State& st, std::vector<std::int32_t>& deg) {
  const net1& net = *st.CurrentNetwork;
  const int n = net.dimen;
  const int mode = st.LineDirectionMode;
  // The lines whose other end loses a degree when a vertex goes: the reverse
  // direction of the mode. Core numbers do not depend on the order in which
  // the lines are met, so the cheapest snapshot serves.
  const int reverse = mode == ModeInput ? ModeOutput : mode == ModeOutput ? ModeInput : ModeAll;
  if (n == 0) {
    deg.assign(1, 0);
    return 0;
  }
  Adjacency g;
  if (mode == ModeAll) {
    // The snapshot of every line holds the degrees already, as every
    // degree counts them: no pass over the lines to their ends anywhere in
    // the table.
    BuildAllLinesWithDegrees(net, g, deg);
  } else {
    CountDegrees(net, deg, mode);
    BuildAdjacency(net, reverse, WalkOrder::Any, g);
  }
  const int threads = CorePeelingThreads(static_cast<double>(g.adj.size()) + n);
  if (threads > 1) {
    PeelInLevels(st, g, mode == ModeAll, deg, n, threads);
  } else {
    std::vector<std::int32_t> all(static_cast<std::size_t>(n));
    for (int v = 1; v <= n; ++v) all[static_cast<std::size_t>(v - 1)] = v;
    PeelOneByOne(st, g, deg, all, n);
  }
  if (n > 1000000) ReportLine(st, RealToStr(7, 2, 100.0) + "% finished.");
  int highest = 0;
  for (int v = 1; v <= n; ++v) highest = std::max(highest, static_cast<int>(deg[v]));
  return highest;
}

namespace {
int& CorePeelingThreadsAsked() {
  static int asked = 0;
  return asked;
}
}  // namespace

void SetCorePeelingThreads(int threads) { CorePeelingThreadsAsked() = threads; }

int CorePeelingThreads(double work) {
  const int asked = CorePeelingThreadsAsked();
  return asked > 0 ? asked : ThreadCountFor(0, work);
}

bool CorePartition(State& st, clu1*& partition) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  const int n = net->dimen;
  const int mode = st.LineDirectionMode;
  BeginCommand(st, "Core Partition");
  clu1* c = NewPartition(st, n, true);
  partition = c;
  const int highest = ComputeCoreNumbers(st, c->p);
  st.CommandResults[0] = highest;
  EndCommand(st);
  const std::string netNo = std::to_string(net->oznaka_tabele);
  c->vsebina = std::to_string(c->oznaka_tabele) + ". " + ModeWord(mode) + "core partition of N" +
               netNo + " (" + std::to_string(n) + ", core=" + std::to_string(highest) + ")";
  LogLine(st, "C " + std::to_string(c->oznaka_tabele) + " CORE " + netNo + " [" +
                  std::to_string(mode) + "] (" + std::to_string(n) + ")");
  return true;
}

}  // namespace vexal
