// Cores.
#include "analysis/pcores.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "analysis/adjacency.h"
#include "analysis/degrees.h"
#include "core/arrays.h"
#include "core/bracket.h"
#include "core/memory.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/store.h"
#include "core/text.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

const char* PCoreLabel(int code) {
  static const char* const labels[] = {"",           "Input Degree",      "Output Degree",
                                       "All Degree", "Input+Output Degree", "Input Sum",
                                       "Output Sum", "All Sum",           "Input Max",
                                       "Output Max", "All Max",           "Max(InDeg,OutDeg)",
                                       "Max(InSum,OutSum)"};
  return labels[code];
}

// The lines walked at a removed vertex: removing v takes an input line from
// each out-neighbour, so the Input functions walk v's output lines.
int WalkMode(int code) {
  switch (code) {
    case PCoreInDegree: case PCoreInSum: case PCoreInMax: return ModeOutput;
    case PCoreOutDegree: case PCoreOutSum: case PCoreOutMax: return ModeInput;
    default: return ModeAll;
  }
}

// The lines a function counts at its own vertex.
int OwnMode(int code) {
  switch (code) {
    case PCoreInDegree: case PCoreInSum: case PCoreInMax: return ModeInput;
    case PCoreOutDegree: case PCoreOutSum: case PCoreOutMax: return ModeOutput;
    default: return ModeAll;
  }
}

// The min-heap of vertices keyed by p, slots 1..size; pos[v] is v's slot,
// -1 once removed. Ties are left as the sifts meet them.
struct CoreHeap {
  const std::vector<double>& p;
  std::vector<std::int32_t> slot, pos;

  void Place(int k, std::int32_t v) {
    slot[k] = v;
    pos[v] = k;
  }
  void SiftDown(int k, int size) {
    const std::int32_t a = slot[k];
    while (2 * k <= size) {
      int j = 2 * k;
      if (j < size && p[slot[j]] > p[slot[j + 1]]) ++j;
      if (p[a] <= p[slot[j]]) break;
      Place(k, slot[j]);
      k = j;
    }
    Place(k, a);
  }
  void SiftUp(int k) {
    const std::int32_t a = slot[k];
    while (k > 1 && p[a] < p[slot[k / 2]]) {
      Place(k, slot[k / 2]);
      k /= 2;
    }
    Place(k, a);
  }
};

// Vertex u's lines in `mode` whose other end is not removed (pos -1; all
// lines when pos is null): their number, sum of values and largest value
// (from 0).
struct Tally {
  double count = 0, sum = 0, max = 0;
};
Tally TallyLines(const net1& net, int u, int mode, const std::vector<std::int32_t>* pos) {
  Tally t;
  ForEachLineAtVertex(net, u, mode, [&](linesp x) {
    const lines& r = net.L(x);
    if (pos != nullptr && (*pos)[OtherEnd(r, u)] < 0) return;
    t.count += 1;
    t.sum += r.val;
    t.max = std::max(t.max, r.val);
  });
  return t;
}

double Evaluate(const net1& net, int code, int u, const std::vector<std::int32_t>* pos) {
  switch (code) {
    case PCoreInDegree: case PCoreOutDegree: case PCoreAllDegree:
      return TallyLines(net, u, OwnMode(code), pos).count;
    case PCoreInSum: case PCoreOutSum: case PCoreAllSum:
      return TallyLines(net, u, OwnMode(code), pos).sum;
    case PCoreInMax: case PCoreOutMax: case PCoreAllMax:
      return TallyLines(net, u, OwnMode(code), pos).max;
    default: break;
  }
  const Tally in = TallyLines(net, u, ModeInput, pos), out = TallyLines(net, u, ModeOutput, pos);
  if (code == PCoreInOutDegree) return in.count + out.count;
  if (code == PCoreMaxInOutDegree) return std::max(in.count, out.count);
  return std::max(in.sum, out.sum);
}

}  // namespace

// Each vertex's entries of a snapshot with values, by falling value.
static void SortByFallingValue(Adjacency& g, int n) {
  std::vector<std::pair<double, std::int32_t>> row;
  for (int v = 1; v <= n; ++v) {
    row.clear();
    for (std::size_t e = g.start[v]; e < g.start[v + 1]; ++e) row.emplace_back(g.val[e], g.adj[e]);
    std::sort(row.begin(), row.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    for (std::size_t k = 0; k < row.size(); ++k) {
      g.val[g.start[v] + k] = row[k].first;
      g.adj[g.start[v] + k] = row[k].second;
    }
  }
}

namespace {

// The peeling by bins over the snapshots, with counts of type Count: each
// vertex keeps its count beside its place in the order, where a lowering
// reads and writes both.
template <class Count>
std::vector<double> PeelDegreeBins(int n, const Adjacency& first, const Adjacency* second,
                                   const std::vector<std::int64_t>& degree, State* progress) {
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  struct Vertex {
    Count deg;
    std::int32_t pos;
  };
  std::vector<Vertex> at(size, Vertex{0, 0});
  Count top = 0;
  for (int v = 1; v <= n; ++v) {
    at[v].deg = static_cast<Count>(degree[v]);
    top = std::max(top, at[v].deg);
  }
  std::vector<Count> bin(static_cast<std::size_t>(top) + 2, 0);
  for (int v = 1; v <= n; ++v) ++bin[static_cast<std::size_t>(at[v].deg)];
  Count startAt = 0;
  for (std::size_t d = 0; d <= static_cast<std::size_t>(top); ++d) {
    const Count c = bin[d];
    bin[d] = startAt;
    startAt += c;
  }
  std::vector<std::int32_t> vert(size, 0);
  for (int v = 1; v <= n; ++v) {
    at[v].pos = static_cast<std::int32_t>(bin[static_cast<std::size_t>(at[v].deg)]++) + 1;
    vert[static_cast<std::size_t>(at[v].pos)] = v;
  }
  for (std::size_t d = static_cast<std::size_t>(top); d >= 1; --d) bin[d] = bin[d - 1];
  bin[0] = 0;
  auto lower = [&](int u) {
    Vertex& x = at[static_cast<std::size_t>(u)];
    const Count du = x.deg;
    const std::int32_t pu = x.pos;
    const std::int32_t pw = static_cast<std::int32_t>(bin[static_cast<std::size_t>(du)]) + 1;
    const std::int32_t w = vert[static_cast<std::size_t>(pw)];
    if (u != w) {
      x.pos = pw;
      vert[static_cast<std::size_t>(pu)] = w;
      at[static_cast<std::size_t>(w)].pos = pu;
      vert[static_cast<std::size_t>(pw)] = u;
    }
    ++bin[static_cast<std::size_t>(du)];
    --x.deg;
  };
  for (int i = 1; i <= n; ++i) {
    if (progress != nullptr && (i & 0xffff) == 0) ReportProgress(*progress, static_cast<double>(i) / n);
    const int v = vert[static_cast<std::size_t>(i)];
    const Count dv = at[static_cast<std::size_t>(v)].deg;
    for (const Adjacency* g : {&first, second}) {
      if (g == nullptr) continue;
      for (const std::int32_t* e = g->Begin(v); e != g->End(v); ++e)
        if (*e != v && at[static_cast<std::size_t>(*e)].deg > dv) lower(*e);
    }
  }
  std::vector<double> p(size, 0.0);
  for (int v = 1; v <= n; ++v) p[v] = static_cast<double>(at[v].deg);
  return p;
}

// The degree functions 1 to 4 in linear time: vertices in bins by their
// current value, taken from the lowest bin; a neighbour above the removed
// vertex's value moves one bin down per line (the same numbers as the heap).
// Code 4 walks both snapshots: an edge is in both and counts twice.
std::vector<double> DegreeCoreNumbers(const net1& net, int code, State* progress) {
  const int n = net.dimen;
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  Adjacency first, second;
  const bool both = code == PCoreInOutDegree;
  BuildAdjacency(net, both ? ModeInput : WalkMode(code), WalkOrder::Any, first);
  if (both) BuildAdjacency(net, ModeOutput, WalkOrder::Any, second);
  // The counts: for the Input and Output functions the walk at v lists the
  // lines that are input (output) lines of their other ends, so each entry
  // counts there; a loop stands once, at its own vertex.
  std::vector<std::int64_t> deg(size, 0);
  auto countFrom = [&](const Adjacency& g, bool own) {
    for (int v = 1; v <= n; ++v) {
      if (own) deg[v] += static_cast<std::int64_t>(g.Degree(v));
      else
        for (const std::int32_t* u = g.Begin(v); u != g.End(v); ++u) ++deg[*u];
    }
  };
  countFrom(first, both || code == PCoreAllDegree);
  if (both) countFrom(second, true);
  // Counts below 2^32 (nearly always) take half the room.
  const std::size_t entries = first.adj.size() + second.adj.size();
  if (entries < (std::size_t{1} << 32))
    return PeelDegreeBins<std::uint32_t>(n, first, both ? &second : nullptr, deg, progress);
  return PeelDegreeBins<std::int64_t>(n, first, both ? &second : nullptr, deg, progress);
}

}  // namespace

std::vector<double> GeneralizedCoreNumbers(const net1& net, int code, State* progress) {
  if (code >= PCoreInDegree && code <= PCoreInOutDegree) return DegreeCoreNumbers(net, code, progress);
  const int n = net.dimen;
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  std::vector<double> p(size, 0.0);
  for (int v = 1; v <= n; ++v) p[v] = Evaluate(net, code, v, nullptr);
  CoreHeap heap{p, std::vector<std::int32_t>(size, 0), std::vector<std::int32_t>(size, 0)};
  for (int k = 1; k <= n; ++k) heap.Place(k, k);
  for (int k = n / 2; k >= 1; --k) heap.SiftDown(k, n);
  const bool inOut = code == PCoreMaxInOutDegree || code == PCoreMaxInOutSum;
  const bool maxima = code == PCoreInMax || code == PCoreOutMax || code == PCoreAllMax;
  // The lines a removal walks: for Max(In,Out) v's output lines (input
  // lines of their other ends) and v's input lines (their output lines),
  // an edge in both; otherwise the walk of the code.
  Adjacency first, second;
  BuildAdjacency(net, inOut ? ModeOutput : WalkMode(code), WalkOrder::Any, first, true);
  if (inOut) BuildAdjacency(net, ModeInput, WalkOrder::Any, second, true);
  // Max(In,Out): the input and output counts (sums) over the vertices left.
  std::vector<double> in, out;
  if (inOut) {
    in.assign(size, 0.0);
    out.assign(size, 0.0);
    for (int v = 1; v <= n; ++v) {
      const Tally i = TallyLines(net, v, ModeInput, nullptr), o = TallyLines(net, v, ModeOutput, nullptr);
      in[v] = code == PCoreMaxInOutDegree ? i.count : i.sum;
      out[v] = code == PCoreMaxInOutDegree ? o.count : o.sum;
    }
  }
  // Maxima: every vertex's own lines by falling value, and the first of
  // them whose other end is left, so that a vertex's maximum is found again
  // without rescanning its lines (each line is passed over once).
  Adjacency own;
  std::vector<std::size_t> top;
  if (maxima) {
    BuildAdjacency(net, OwnMode(code), WalkOrder::Any, own, true);
    SortByFallingValue(own, n);
    top.assign(own.start.begin(), own.start.begin() + static_cast<std::ptrdiff_t>(size));
  }
  auto largestLeft = [&](int u) {
    std::size_t& t = top[u];
    while (t < own.start[u + 1] && heap.pos[own.adj[t]] < 0) ++t;
    return t < own.start[u + 1] ? std::max(0.0, own.val[t]) : 0.0;
  };
  for (int i = 1; i <= n; ++i) {
    if (progress != nullptr) ReportProgress(*progress, static_cast<double>(i) / n);
    const std::int32_t v = heap.slot[1];
    const int left = n - i;
    if (left >= 1) {
      heap.Place(1, heap.slot[left + 1]);
      heap.SiftDown(1, left);
    }
    heap.pos[v] = -1;
    const double pv = p[v];
    for (const Adjacency* g : {&first, inOut ? &second : nullptr}) {
      if (g == nullptr) continue;
      for (std::size_t e = g->start[v]; e < g->start[v + 1]; ++e) {
        const int u = g->adj[e];
        if (u == v || heap.pos[u] < 0) continue;
        const double value = code == PCoreMaxInOutDegree ? 1.0 : g->val[e];
        if (inOut) (g == &first ? in : out)[u] -= value;
        double& pu = p[u];
        if (!(pu > pv)) continue;
        if (inOut) pu = std::max(in[u], out[u]);
        else if (maxima) pu = largestLeft(u);
        else pu -= value;
        if (pu < pv) pu = pv;
        heap.SiftUp(heap.pos[u]);
      }
    }
  }
  return p;
}

bool ComputeGeneralizedCores(State& st, int code) {
  net1* source = st.CurrentNetwork;
  if (source == nullptr || code < PCoreInDegree || code > PCoreMaxInOutSum) return false;
  const net1& net = *source;
  const int n = net.dimen;
  BeginCommand(st, "Generalized Core");
  const std::vector<double> cores = GeneralizedCoreNumbers(net, code, &st);
  if (n > 1000000) ReportLine(st, " 100.00% finished.");
  vec* result = NewVector(st, n);
  std::copy(cores.begin() + 1, cores.end(), result->p.begin() + 1);
  const std::string v = std::to_string(result->oznaka_tabele);
  const std::string netNo = std::to_string(net.oznaka_tabele);
  const std::string dim = " (" + std::to_string(n) + ")";
  result->vsebina = v + ". " + PCoreLabel(code) + " Pcore of N" + netNo + dim;
  LogLine(st, "V " + v + " PCORE " + netNo + " " + std::to_string(code) + dim);
  EndCommand(st);
  return true;
}

}  // namespace vexal

// ---- Valued cores ----

namespace vexal {

bool CoreDegreeNumbering(State& st) {
  net1* source = st.CurrentNetwork;
  if (source == nullptr) return false;
  const net1& net = *source;
  const int n = net.dimen;
  clu1* perm = NewPartition(st, n, false);
  st.LineDirectionMode = ModeAll;
  std::vector<std::int32_t> core;
  ComputeCoreNumbers(st, core);
  realarray key(static_cast<std::size_t>(n) + 1, 0.0);
  double top = 0;
  for (int v = 1; v <= n; ++v) {
    ForEachLineAtVertex(net, v, ModeAll, [&](linesp x) {
      if (core[OtherEnd(net.L(x), v)] >= core[v]) key[v] += 1;
    });
    if (key[v] > top) top = std::round(key[v]);
  }
  for (int v = 1; v <= n; ++v) key[v] += core[v] * (top + 1);
  intarray order;
  SortRealsWithIndexDesc(key, order, n);
  for (int k = 1; k <= n; ++k) perm->p[k] = order[k];
  const std::string q = std::to_string(perm->oznaka_tabele);
  const std::string netNo = std::to_string(net.oznaka_tabele);
  const std::string dim = " (" + std::to_string(n) + ")";
  perm->vsebina = q + ".  Core + Degree Numbering of N" + netNo + dim;
  LogLine(st, "P " + q + " NUMBCD " + netNo + dim);
  return true;
}

namespace {

constexpr double kRealInfinity = 1e15;
// The smallest value left where none is: the thresholds never reach it. The
// smallest value is never cut to kRealInfinity: sums beyond it would stop
// the thresholds short of them, peeling nothing again and again.
constexpr double kNoneLeft = std::numeric_limits<double>::infinity();
// The most classes a step may make: the class numbers stay below the
// missing value.
constexpr double kMostClasses = 999999997;

// Whether the network has lines and all of them one value (the same bits),
// then in `value`.
bool OneLineValue(const net1& net, double& value) {
  linesp first = 1;
  while (first < net.pool.top() && !LinePool::Live(net.L(first))) ++first;
  if (first >= net.pool.top()) return false;
  value = net.L(first).val;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  std::vector<char> differs(static_cast<std::size_t>(std::max(SlotBlockCount(net), 1)), 0);
  ForEachSlotBlock(net, [&](int b, linesp from, linesp to) {
    char d = 0;
    for (linesp x = from; x < to; ++x) {
      const lines& r = net.L(x);
      d |= static_cast<char>(LinePool::Live(r) && std::bit_cast<std::uint64_t>(r.val) != bits);
    }
    differs[static_cast<std::size_t>(b)] = d;
  });
  return std::find(differs.begin(), differs.end(), 1) == differs.end();
}

// Sums of line values that are all whole multiples of one power of two
// (whole numbers, halves, quarters...) of 0 or more are exact while each
// vertex's sum, counted in that unit, stays below 2^53: then a vertex's
// value is the sum over its lines to the vertices left whatever the order in
// which the others went, and so are the vertices that go at a threshold and
// the smallest value left. Such sums are peeled once, in whole units, each
// vertex at the lowest level (value) at which it goes; a threshold then
// takes the vertices in that order up to it. The classes are those of the
// peeling threshold by threshold with real values, bit for bit.
struct ExactPeel {
  std::vector<std::int32_t> order;  // the vertices, as they go
  // The levels at which some go, rising, and where in `order` the vertices
  // of each level end.
  std::vector<double> level;
  std::vector<std::size_t> end;
};

// The test's settings (SetValuedCorePeeling).
struct ValuedPeeling {
  int threads = 0;
  bool units = true;
};
ValuedPeeling& ValuedPeelingAsked() {
  static ValuedPeeling asked;
  return asked;
}

// How many binary places below the point x needs (x finite).
int FractionBits(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x) & ~(std::uint64_t{1} << 63);
  if (bits == 0) return 0;
  const int biased = static_cast<int>(bits >> 52);
  const std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) return 1074 - std::countr_zero(mantissa);  // subnormal
  const int lowest = biased - 1075 + std::countr_zero(mantissa | (std::uint64_t{1} << 52));
  return lowest >= 0 ? 0 : -lowest;
}

// 2^53: below it every whole number is a double.
constexpr double kExactUnits = 9007199254740992.0;
constexpr std::int64_t kExactLimit = std::int64_t{1} << 53;

// The lines a removal touches, as one word an entry (the other end above,
// the value in units below `shift` bits). `begin` has n + 2 places: v's
// entries are begin[v] .. begin[v + 1] - 1.
template <class Word>
struct UnitSnapshot {
  int shift = 0;
  std::vector<std::size_t> begin;
  std::vector<Word, UninitializedAllocator<Word>> entry;
};

// Fills g from the line pool cut into one stretch of slots per thread: each
// thread counts its stretch's entries of every vertex, the counts become
// each stretch's first place at every vertex, and each thread then writes
// its entries there (so a vertex's entries stand in slot order). The counts
// and places of the ends of lines some slots on are asked for ahead: they
// lie anywhere.
template <class Word>
bool FillUnitSnapshot(const net1& net, int walkMode, double scale, UnitSnapshot<Word>& g) {
  const int n = net.dimen;
  const linesp slots = net.pool.top();
  if (2 * static_cast<std::uint64_t>(slots) >= (std::uint64_t{1} << 32)) return false;  // places in 32 bits
  const int parts = ThreadCountFor(ValuedPeelingAsked().threads, static_cast<double>(slots));
  const linesp length = (slots + static_cast<linesp>(parts) - 1) / static_cast<linesp>(parts);
  std::vector<std::vector<std::uint32_t>> place(static_cast<std::size_t>(parts));
  auto stretches = [&](auto&& f) {
    ForSources(parts, 0, parts - 1, [&](int, int part) {
      std::uint32_t* at = place[static_cast<std::size_t>(part)].data();
      const linesp from = std::max<linesp>(1, static_cast<linesp>(part) * length);
      const linesp to = std::min<linesp>(slots, static_cast<linesp>(part + 1) * length);
      constexpr linesp kAhead = 32;
      for (linesp x = from; x < to; ++x) {
        if (x + kAhead < to) {
          const lines& a = net.L(x + kAhead);
          __builtin_prefetch(at + a.i(), 1);
          __builtin_prefetch(at + a.j(), 1);
        }
        const lines& r = net.L(x);
        if (!LinePool::Live(r)) continue;
        const int i = r.i(), j = r.j();
        if (i == j) {
          f(at, r, i, i);  // a loop stands once
          continue;
        }
        if (SuitsMode(r, i, walkMode)) f(at, r, i, j);
        if (SuitsMode(r, j, walkMode)) f(at, r, j, i);
      }
    });
  };
  ForSources(parts, 0, parts - 1, [&](int, int part) {
    AssignWithHugePages(place[static_cast<std::size_t>(part)], static_cast<std::size_t>(n) + 1, std::uint32_t{0});
  });
  stretches([](std::uint32_t* at, const lines&, int v, int) { ++at[v]; });
  AssignWithHugePages(g.begin, static_cast<std::size_t>(n) + 2, std::size_t{0});
  for (int v = 1; v <= n; ++v) {
    std::uint32_t p = static_cast<std::uint32_t>(g.begin[v]);
    for (std::vector<std::uint32_t>& c : place) {
      const std::uint32_t k = c[v];
      c[v] = p;
      p += k;
    }
    g.begin[v + 1] = p;
  }
  const std::size_t entries = g.begin[static_cast<std::size_t>(n) + 1];
  g.entry.reserve(entries);
  AdviseHugePages(g.entry.data(), entries * sizeof(Word));
  PopulatePages(g.entry.data(), entries * sizeof(Word));
  g.entry.resize(entries);
  Word* entry = g.entry.data();
  const int shift = g.shift;
  stretches([&](std::uint32_t* at, const lines& r, int v, int w) {
    entry[at[v]++] = static_cast<Word>(static_cast<Word>(w) << shift | static_cast<Word>(r.val * scale));
  });
  return true;
}

// Peels the snapshot level by level. The vertices left wait in lists of
// their sums (doubly linked through the vertices, so that a vertex whose
// sum falls moves at once and the lists take no room beyond a place per
// level); a vertex whose sum falls to the level being peeled, or below it,
// goes at that level.
template <class Word, class Sum>
void PeelUnits(const UnitSnapshot<Word>& g, std::vector<std::int64_t>& sum, std::int64_t top, double unit,
               ExactPeel& out) {
  const std::size_t n = sum.size() - 1;
  struct Node {
    Sum left;  // the sum; -1 once gone
    std::int32_t prev, next;  // in the list of the sum (0: none)
  };
  std::vector<Node> node;
  AssignWithHugePages(node, n + 1, Node{0, 0, 0});
  std::vector<std::int32_t> head(static_cast<std::size_t>(top) + 1, 0);
  auto link = [&](std::int32_t v, std::size_t list) {
    const std::int32_t h = head[list];
    node[v].prev = 0;
    node[v].next = h;
    if (h != 0) node[h].prev = v;
    head[list] = v;
  };
  for (std::size_t v = n; v >= 1; --v) {
    node[v].left = static_cast<Sum>(sum[v]);
    link(static_cast<std::int32_t>(v), static_cast<std::size_t>(sum[v]));
  }
  std::vector<std::int64_t>().swap(sum);
  ReserveMapped(out.order, n);
  std::vector<std::int32_t> going;
  const Word mask = (Word{1} << g.shift) - 1;
  for (Sum at = 0; static_cast<std::int64_t>(at) <= top; ++at) {
    if (head[static_cast<std::size_t>(at)] == 0) continue;
    going.clear();
    for (std::int32_t v = head[static_cast<std::size_t>(at)]; v != 0; v = node[v].next) going.push_back(v);
    head[static_cast<std::size_t>(at)] = 0;
    for (std::size_t i = 0; i < going.size(); ++i) {
      // The vertices that go lie anywhere, and so do their entries and the
      // vertices these reach: the places of the vertex 24 on, the entries of
      // the one 12 on and the nodes that the one 6 on reaches are asked for
      // ahead, so that the misses overlap.
      if (i + 24 < going.size()) __builtin_prefetch(&g.begin[going[i + 24]]);
      if (i + 12 < going.size()) {
        const Word* ahead = g.entry.data() + g.begin[going[i + 12]];
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + 16);
      }
      if (i + 6 < going.size()) {
        const std::int32_t a = going[i + 6];
        for (std::size_t e = g.begin[a]; e < g.begin[a + 1]; ++e) __builtin_prefetch(&node[g.entry[e] >> g.shift], 1);
      }
      const std::int32_t v = going[i];
      node[v].left = -1;
      out.order.push_back(v);
      const std::size_t end = g.begin[v + 1];
      for (std::size_t e = g.begin[v]; e < end; ++e) {
        const auto u = static_cast<std::int32_t>(g.entry[e] >> g.shift);
        const auto w = static_cast<Sum>(g.entry[e] & mask);
        Node& x = node[u];
        if (x.left <= at || w == 0) continue;  // gone, or going at this level
        if (x.prev != 0) node[x.prev].next = x.next;
        else head[static_cast<std::size_t>(x.left)] = x.next;
        if (x.next != 0) node[x.next].prev = x.prev;
        x.left -= w;
        if (x.left <= at) going.push_back(u);
        else link(u, static_cast<std::size_t>(x.left));
      }
    }
    out.level.push_back(static_cast<double>(at) * unit);
    out.end.push_back(out.order.size());
  }
}

// The sums of `mode` over the snapshot of the opposite lines (for the
// input sums, the lines out: a vertex's input lines are those that the
// others' lines out reach), at most 2^53 (then not exact).
template <class Word>
std::vector<std::int64_t> UnitSums(const UnitSnapshot<Word>& g, int n, bool gather) {
  std::vector<std::int64_t> sum;
  AssignWithHugePages(sum, static_cast<std::size_t>(n) + 1, std::int64_t{0});
  const Word mask = (Word{1} << g.shift) - 1;
  if (gather) {
    // All lines: each vertex's own entries, on several threads.
    ForSources(ThreadCountFor(0, static_cast<double>(g.entry.size())), 0, (n + 4095) / 4096, [&](int, int b) {
      const int from = std::max(1, b * 4096), to = std::min(n, b * 4096 + 4095);
      for (int v = from; v <= to; ++v) {
        std::int64_t x = 0;
        for (std::size_t e = g.begin[v]; e < g.begin[v + 1] && x < kExactLimit; ++e)
          x += static_cast<std::int64_t>(g.entry[e] & mask);
        sum[v] = std::min(x, kExactLimit);
      }
    });
    return sum;
  }
  for (int v = 1; v <= n; ++v)
    for (std::size_t e = g.begin[v]; e < g.begin[v + 1]; ++e) {
      std::int64_t& x = sum[g.entry[e] >> g.shift];
      x = std::min(x + static_cast<std::int64_t>(g.entry[e] & mask), kExactLimit);
    }
  return sum;
}

template <class Word>
bool PeelExactly(const net1& net, int walkMode, bool gather, int places, double scale, std::uint64_t widest,
                 ExactPeel& out) {
  const int n = net.dimen;
  UnitSnapshot<Word> g;
  g.shift = std::bit_width(widest);
  if (!FillUnitSnapshot(net, walkMode, scale, g)) return false;
  std::vector<std::int64_t> sum = UnitSums(g, n, gather);
  const std::int64_t top = n == 0 ? 0 : *std::max_element(sum.begin() + 1, sum.end());
  // A bucket for every level up to the largest sum: only where they are not
  // many more than the entries.
  if (top >= kExactLimit || static_cast<double>(top) > static_cast<double>(g.entry.size()) + 2.0 * n + 65536)
    return false;
  const double unit = std::ldexp(1.0, -places);
  if (top < std::numeric_limits<std::int32_t>::max()) PeelUnits<Word, std::int32_t>(g, sum, top, unit, out);
  else PeelUnits<Word, std::int64_t>(g, sum, top, unit, out);
  return true;
}

// The exact peeling of the sums of `mode`, where the values allow it.
bool PeelExactSums(const net1& net, int mode, ExactPeel& out) {
  if (!ValuedPeelingAsked().units || net.dimen < 1) return false;
  // The values: all finite and 0 or more, their places below the point, and
  // the largest.
  struct Seen {
    bool fit = true;
    int places = 0;
    double widest = 0;
  };
  std::vector<Seen> seen(static_cast<std::size_t>(std::max(SlotBlockCount(net), 1)));
  ForEachSlotBlock(net, [&](int b, linesp from, linesp to) {
    Seen s;
    for (linesp x = from; x < to; ++x) {
      const lines& r = net.L(x);
      if (!LinePool::Live(r)) continue;
      s.fit = s.fit && std::isfinite(r.val) && r.val >= 0;
      s.places = std::max(s.places, FractionBits(r.val));
      s.widest = std::max(s.widest, r.val);
    }
    seen[static_cast<std::size_t>(b)] = s;
  });
  Seen all;
  for (const Seen& s : seen) {
    all.fit = all.fit && s.fit;
    all.places = std::max(all.places, s.places);
    all.widest = std::max(all.widest, s.widest);
  }
  if (!all.fit || all.places > 900) return false;
  const double scale = std::ldexp(1.0, all.places);
  if (!(all.widest * scale < kExactUnits)) return false;
  const auto widest = static_cast<std::uint64_t>(all.widest * scale);
  const int vertexBits = std::bit_width(static_cast<std::uint32_t>(net.dimen));
  const int walkMode = mode == ModeInput ? ModeOutput : mode == ModeOutput ? ModeInput : ModeAll;
  const bool gather = walkMode == ModeAll;
  if (std::bit_width(widest) + vertexBits <= 32)
    return PeelExactly<std::uint32_t>(net, walkMode, gather, all.places, scale, widest, out);
  if (std::bit_width(widest) + vertexBits <= 64)
    return PeelExactly<std::uint64_t>(net, walkMode, gather, all.places, scale, widest, out);
  return false;
}

// The value of every vertex over its lines in the mode to vertices not
// removed, kept up to date as vertices go.
struct ValuedSweep {
  int n;
  bool useMax;
  Adjacency own, walk;  // the lines a value counts; those a removal touches
  std::vector<double> value;
  std::vector<char> removed;
  bool monotone = true;
  bool sameWalk;
  // Sums over lines of one value (a network of unit lines) add and take
  // that value: the same arithmetic without a table of values as large as
  // the lines, whose fresh pages cost more than the sums.
  bool oneValue = false;
  double lineValue = 0;
  std::vector<std::int32_t> queue;

  // Where values only fall and the thresholds are many, the vertices left
  // wait in buckets of their values, so that a threshold finds the vertices
  // at or below it, and the smallest value above it, in the few buckets up
  // to it instead of a scan of all vertices for every class (for a few
  // classes the scans cost less than keeping the buckets: the buckets are
  // made once the scans have come to kScans). A bucket is about as wide as the
  // thresholds lie apart (wider where that would make too many). Any bucket
  // number that rises with the value serves: a vertex below a threshold is in
  // its bucket or a lower one, and the lowest bucket with a vertex left holds
  // the smallest value. The vertices found are peeled in vertex order, as a
  // scan would take them, so the values fall by the same subtractions.
  // A vertex enters a bucket once, as its value falls into it; its entries in
  // the buckets it left, and those of vertices gone, are passed over.
  static constexpr int kScans = 32;
  int scans = 0;
  double width = 0;  // how far the thresholds lie apart
  bool bucketed = false;
  double low = 0, scale = 0;
  std::int64_t buckets = 1, cursor = 0;  // below the cursor no vertex is left
  std::vector<std::vector<std::int32_t>> bucket;

  // `buckets` for a value that is no number: such a vertex never goes.
  std::int64_t BucketOf(double x) const {
    if (std::isnan(x)) return buckets;
    const double y = (x - low) * scale;
    if (!(y > 0)) return 0;
    return y >= static_cast<double>(buckets - 1) ? buckets - 1 : static_cast<std::int64_t>(y);
  }
  void FillBuckets() {
    double lo = kRealInfinity, hi = -kRealInfinity;
    for (int v = 1; v <= n; ++v)
      if (!removed[v] && std::isfinite(value[v])) {
        lo = std::min(lo, value[v]);
        hi = std::max(hi, value[v]);
      }
    const double most = static_cast<double>(n) + 1024;
    if (hi > lo && std::isfinite(hi - lo)) {
      const double wanted = width > 0 && std::isfinite(width) ? (hi - lo) / width + 2 : most;
      buckets = static_cast<std::int64_t>(std::min(wanted, most));
      low = lo;
      scale = static_cast<double>(buckets - 1) / (hi - lo);
      if (wanted <= most) scale = 1 / width;
    }
    bucket.resize(static_cast<std::size_t>(buckets));
    for (int v = 1; v <= n; ++v) {
      const std::int64_t b = BucketOf(value[v]);
      if (!removed[v] && b < buckets) bucket[static_cast<std::size_t>(b)].push_back(v);
    }
    bucketed = true;
  }
  // v's value fell from `before`.
  void Rebucket(int v, double before) {
    const std::int64_t b = BucketOf(value[v]);
    if (b < buckets && b != BucketOf(before)) bucket[static_cast<std::size_t>(b)].push_back(v);
  }
  bool InBucket(int v, std::int64_t b) const { return !removed[v] && BucketOf(value[v]) == b; }
  // The vertices left at or below t into the queue, by vertex; the others
  // of the buckets passed stay.
  void TakeAtOrBelow(double t) {
    const std::int64_t top = BucketOf(t);
    for (std::int64_t b = cursor; b <= top && b < buckets; ++b) {
      std::vector<std::int32_t>& list = bucket[static_cast<std::size_t>(b)];
      std::size_t kept = 0;
      for (const std::int32_t v : list) {
        if (!InBucket(v, b)) continue;
        if (value[v] <= t) queue.push_back(v);
        else list[kept++] = v;
      }
      list.resize(kept);
      if (kept == 0) std::vector<std::int32_t>().swap(list);
    }
    cursor = std::max(cursor, std::min(top, buckets));
    std::sort(queue.begin(), queue.end());
  }
  // The smallest value left (kNoneLeft if none), of the first vertex
  // that has it, as a scan in vertex order finds it.
  double SmallestLeft() {
    for (; cursor < buckets; ++cursor) {
      std::vector<std::int32_t>& list = bucket[static_cast<std::size_t>(cursor)];
      std::size_t kept = 0;
      double smallest = kNoneLeft;
      std::int32_t first = 0;
      for (const std::int32_t v : list) {
        if (!InBucket(v, cursor)) continue;
        list[kept++] = v;
        if (value[v] < smallest || (value[v] == smallest && first != 0 && v < first)) {
          smallest = value[v];
          first = v;
        }
      }
      list.resize(kept);
      if (kept > 0) return smallest;
      std::vector<std::int32_t>().swap(list);
    }
    return kNoneLeft;
  }

  // Sums peeled exactly (see ExactPeel): the thresholds take the vertices
  // in its order.
  bool exact = false;
  ExactPeel peeled;
  std::size_t taken = 0;  // the levels whose vertices have their classes

  ValuedSweep(const net1& net, int mode, bool max, double thresholdWidth)
      : n(net.dimen), useMax(max), sameWalk(mode == ModeAll), width(thresholdWidth) {
    if (!useMax && PeelExactSums(net, mode, peeled)) {
      exact = true;
      removed.assign(static_cast<std::size_t>(n) + 1, 0);
      return;
    }
    peeled = ExactPeel{};
    oneValue = !useMax && OneLineValue(net, lineValue);
    BuildAdjacency(net, mode, WalkOrder::Any, own, !oneValue);
    // Removing v changes the vertices that count a line of v among their
    // own: the Input values lose v's output lines, and so on.
    if (!sameWalk)
      BuildAdjacency(net, mode == ModeInput ? ModeOutput : ModeInput, WalkOrder::Any, walk, !oneValue);
    value.assign(static_cast<std::size_t>(n) + 1, 0.0);
    removed.assign(value.size(), 0);
    if (useMax) SortByFallingValue();
    for (int v = 1; v <= n; ++v) value[v] = Compute(v);
    // Maxima, and sums of values of 0 or more, only fall as vertices go.
    if (oneValue) monotone = lineValue >= 0;
    else if (!useMax)
      for (const double x : own.val) monotone = monotone && x >= 0;
  }
  double LineValue(const Adjacency& g, std::size_t e) const { return oneValue ? lineValue : g.val[e]; }
  const Adjacency& Walk() const { return sameWalk ? own : walk; }

  // Maxima: every vertex's lines by falling value and the first of them
  // whose other end is left, so that a maximum is found again without
  // rescanning the vertex's lines (each line is passed over once).
  std::vector<std::size_t> top;
  void SortByFallingValue() {
    vexal::SortByFallingValue(own, n);
    top.assign(own.start.begin(), own.start.begin() + static_cast<std::ptrdiff_t>(n) + 1);
  }
  double LargestLeft(int v) {
    std::size_t& t = top[v];
    while (t < own.start[v + 1] && removed[own.adj[t]]) ++t;
    return t < own.start[v + 1] ? own.val[t] : -kRealInfinity;
  }

  double Compute(int v) const {
    double x = useMax ? -kRealInfinity : 0.0;
    for (std::size_t e = own.start[v]; e < own.start[v + 1]; ++e) {
      if (removed[own.adj[e]]) continue;
      x = useMax ? std::max(x, own.val[e]) : x + LineValue(own, e);
    }
    return x;
  }
  // Removes v; with a threshold, queues the neighbours that fall to it.
  void Remove(int v, const double* t) {
    removed[v] = 1;
    const Adjacency& g = Walk();
    const std::size_t end = g.start[v + 1];
    for (std::size_t e = g.start[v]; e < end; ++e) {
      // The neighbours lie anywhere: the value and the mark of the one
      // eight entries on are asked for ahead, so that the misses overlap.
      if (e + 8 < end) {
        __builtin_prefetch(&value[g.adj[e + 8]], 1);
        __builtin_prefetch(&removed[g.adj[e + 8]]);
      }
      const int u = g.adj[e];
      if (u == v || removed[u]) continue;
      const double before = value[u];
      if (!useMax) value[u] -= LineValue(g, e);
      else if (g.val[e] >= value[u]) value[u] = LargestLeft(u);
      if (t != nullptr && before > *t && value[u] <= *t) queue.push_back(u);
      else if (bucketed && !(value[u] <= *t)) Rebucket(u, before);
    }
  }
  // Peels every vertex whose value is t or less, giving it class k; returns
  // the smallest value left above t. Removals act at once: the vertices
  // scanned later see the lowered values, and the scans repeat until one
  // removes nothing. Where values only fall, the vertices that fall to t
  // are followed directly instead (the same vertices go).
  double PeelAt(double t, std::int32_t k, std::vector<std::int32_t>& cls, std::int64_t& count) {
    if (exact) {
      for (; taken < peeled.level.size() && peeled.level[taken] <= t; ++taken) {
        const std::size_t from = taken == 0 ? 0 : peeled.end[taken - 1];
        for (std::size_t p = from; p < peeled.end[taken]; ++p) {
          const std::int32_t v = peeled.order[p];
          removed[v] = 1;
          cls[v] = k;
        }
        count += static_cast<std::int64_t>(peeled.end[taken] - from);
      }
      return taken < peeled.level.size() ? peeled.level[taken] : kNoneLeft;
    }
    if (monotone) {
      if (!bucketed && scans == kScans) FillBuckets();
      if (bucketed) {
        TakeAtOrBelow(t);
      } else {
        ++scans;
        for (int v = 1; v <= n; ++v)
          if (!removed[v] && value[v] <= t) queue.push_back(v);
      }
      while (!queue.empty()) {
        const int v = queue.back();
        queue.pop_back();
        // The entries of the vertex that goes next, anywhere in the
        // snapshot, are fetched while this one goes.
        if (!queue.empty()) {
          const Adjacency& g = Walk();
          const std::size_t next = g.start[queue.back()];
          __builtin_prefetch(g.adj.data() + next);
          if (!g.val.empty()) __builtin_prefetch(g.val.data() + next);
        }
        if (removed[v]) continue;
        Remove(v, &t);
        cls[v] = k;
        ++count;
      }
      if (bucketed) return SmallestLeft();
      double next = kNoneLeft;
      for (int v = 1; v <= n; ++v)
        if (!removed[v]) next = std::min(next, value[v]);
      return next;
    }
    double next = kNoneLeft;
    for (bool removedInScan = true; removedInScan;) {
      removedInScan = false;
      next = kNoneLeft;
      for (int v = 1; v <= n; ++v) {
        if (removed[v]) continue;
        if (value[v] <= t) {
          Remove(v, nullptr);
          cls[v] = k;
          ++count;
          removedInScan = true;
        } else {
          next = std::min(next, value[v]);
        }
      }
    }
    return next;
  }
};

std::string Fixed3(double x) { return RealToStr(0, 3, x); }

}  // namespace

void SetValuedCorePeeling(int threads, bool units) { ValuedPeelingAsked() = ValuedPeeling{threads, units}; }

bool StrictlyIncreasing(const std::vector<double>& v, int n) {
  if (n < 1 || static_cast<int>(v.size()) <= n) return false;
  for (int k = 2; k <= n; ++k)
    if (!(v[k] > v[k - 1])) return false;
  return true;
}

bool ValuedCorePartition(State& st, int mode, bool useMax, const ValuedCoreThresholds& th) {
  net1* source = st.CurrentNetwork;
  if (source == nullptr) return false;
  const vec* tv = th.vector;
  if (tv != nullptr ? !StrictlyIncreasing(tv->p, tv->dimen) : !(th.step > 0) || std::isnan(th.first))
    return false;
  const net1& net = *source;
  const int n = net.dimen;
  if (mode != ModeInput && mode != ModeOutput) mode = ModeAll;
  clu1* part = NewPartition(st, n, true);
  // The buckets of the peeling about as wide as the thresholds lie apart.
  const double width = tv != nullptr ? (tv->p[tv->dimen] - tv->p[1]) / std::max(tv->dimen - 1, 1) : th.step;
  ValuedSweep sweep(net, mode, useMax, width);
  const int q = tv != nullptr ? tv->dimen : 0;
  double t = tv != nullptr ? tv->p[1] : th.first;
  std::int64_t k = 0;
  ReportLine(st, "");
  ReportLine(st, tv != nullptr ? " Thresholds given using vector."
                               : " First threshold: " + Fixed3(th.first) + " step " + Fixed3(th.step) + ".");
  ReportLine(st, "");
  ReportLine(st, "            m         Num    Threshold  ");
  const std::string rule = "    ---------------------------------------------";
  ReportLine(st, rule);
  std::int64_t left = n;
  for (;;) {
    std::int64_t count = 0;
    const double next = sweep.PeelAt(t, static_cast<std::int32_t>(k), part->p, count);
    left -= count;
    std::string row = "    " + IntToStrWidth(k, 9) + "   " + IntToStrWidth(count, 9);
    if (k == 0) row += "     " + Fixed3(t) + " or less";
    else if (tv != nullptr) row += "    (" + Fixed3(tv->p[k]) + "-" + Fixed3(tv->p[k + 1]) + "]";
    else row += "    (" + Fixed3(t - th.step) + "-" + Fixed3(t) + "]";
    ReportLine(st, row);
    if (left == 0) break;
    if (tv != nullptr) {
      if (k + 1 == q) break;
      while (k + 1 < q && t < next) {
        ++k;
        t = tv->p[k + 1];
      }
      if (t < next) break;
      continue;
    }
    // Classes that would stay empty are passed over. A step so small that
    // the classes would run past the missing value ends the peeling: the
    // vertices left get the missing class.
    std::int64_t steps = 0;
    while (t < next && steps < 10000000) {
      t += th.step;
      ++steps;
    }
    if (t < next) {
      const double more = std::ceil((next - t) / th.step);
      if (k + steps + more > kMostClasses) {
        k = -1;
        break;
      }
      t += more * th.step;
      if (t < next) t = next;  // the last step lost to rounding
      steps += static_cast<std::int64_t>(more);
    }
    k += steps;
    if (k > kMostClasses) {
      k = -1;
      break;
    }
  }
  if (left > 0) {
    // Vertices above the last threshold (vector), or beyond the classes a
    // step can number.
    const std::int32_t top = k < 0 ? static_cast<std::int32_t>(MissingClass) : q;
    for (int v = 1; v <= n; ++v)
      if (!sweep.removed[v]) part->p[v] = top;
    std::string row = "    " + IntToStrWidth(top, 9) + "   " + IntToStrWidth(left, 9);
    row += k < 0 ? "     step too small for more classes" : "     more than " + Fixed3(tv->p[q]);
    ReportLine(st, row);
  }
  ReportLine(st, rule);
  ReportLine(st, "          Sum   " + IntToStrWidth(n, 9));
  ReportLine(st, rule);
  ReportLine(st, "");
  const std::string p = std::to_string(part->oznaka_tabele);
  const std::string netNo = std::to_string(net.oznaka_tabele);
  const std::string dim = " (" + std::to_string(n) + ")";
  const char* modeWord = mode == ModeInput ? "Input " : mode == ModeOutput ? "Output " : "All ";
  const std::string kind = useMax ? "max" : "sum";
  const std::string tail = " [" + std::to_string(mode) + "]" + dim;
  if (tv != nullptr) {
    const std::string v = std::to_string(tv->oznaka_tabele);
    part->vsebina = p + ". " + modeWord + kind + " valued core partition of N" + netNo + " according to V" + v + dim;
    LogLine(st, "C " + p + " VALCORET " + netNo + " " + v + " " + kind + tail);
  } else {
    part->vsebina = p + ". " + modeWord + kind + " valued core partition of N" + netNo + " [" + Fixed3(th.first) +
                    "," + Fixed3(th.step) + "]" + dim;
    LogLine(st, "C " + p + " VALCORES " + netNo + " " + LoggedReal(th.first, 3) + " " +
                    LoggedReal(th.step, 3) + " " + kind + tail);
  }
  return true;
}

// ---- 2-mode cores ----

namespace {

// Passes over the vertices in number order, each removing at once every
// vertex below its threshold when the pass reaches it. Rather than scanning
// every vertex in every pass, the vertices that may be below are kept in a
// heap for the running pass (those after the pass's position) and a list for
// the next one; each is tested again when its turn comes.
template <class Value, class Below, class Lower>
int SweepPasses(const net1& net, std::vector<Value>& value, Below below, Lower lower,
                std::vector<char>& keep) {
  const int n = net.dimen;
  keep.assign(static_cast<std::size_t>(n) + 1, 1);
  keep[0] = 0;
  std::vector<std::int32_t> now, later;
  std::vector<std::int32_t> queued(static_cast<std::size_t>(n) + 1, 0);  // pass the vertex waits for
  for (int v = 1; v <= n; ++v)
    if (below(v, value[v])) {
      now.push_back(v);
      queued[v] = 1;
    }
  auto later_first = std::greater<std::int32_t>();
  std::make_heap(now.begin(), now.end(), later_first);
  int passes = 0;
  for (;;) {
    ++passes;
    bool removed = false;
    while (!now.empty()) {
      std::pop_heap(now.begin(), now.end(), later_first);
      const int v = now.back();
      now.pop_back();
      queued[v] = 0;
      if (!keep[v] || !below(v, value[v])) continue;
      keep[v] = 0;
      removed = true;
      ForEachLineAtVertex(net, v, ModeAll, [&](linesp e) {
        const lines& r = net.L(e);
        const int u = OtherEnd(r, v);
        if (!keep[u]) return;
        lower(value[u], r);
        if (queued[u] != 0 || !below(u, value[u])) return;
        if (u > v) {
          now.push_back(u);
          std::push_heap(now.begin(), now.end(), later_first);
          queued[u] = passes;
        } else {
          later.push_back(u);
          queued[u] = passes + 1;
        }
      });
    }
    if (!removed) return passes;
    now.swap(later);
    later.clear();
    std::make_heap(now.begin(), now.end(), later_first);
  }
}

std::string Fixed2(double x) { return RealToStr(0, 2, x); }

}  // namespace

int ReduceToTwoModeCore(const net1& net, std::int64_t k1, std::int64_t k2, std::vector<char>& keep) {
  std::vector<std::int64_t> deg(static_cast<std::size_t>(net.dimen) + 1, 0);
  for (int v = 1; v <= net.dimen; ++v)
    ForEachLineAtVertex(net, v, ModeAll, [&](linesp e) { deg[v] += net.L(e).loop() ? 2 : 1; });
  const int rows = net.dimen2;
  return SweepPasses(
      net, deg, [&](int v, std::int64_t d) { return d < (v <= rows ? k1 : k2); },
      [](std::int64_t& d, const lines&) { --d; }, keep);
}

int ReduceToTwoModeValuedCore(const net1& net, double t1, double t2, std::vector<char>& keep) {
  std::vector<double> sum(static_cast<std::size_t>(net.dimen) + 1, 0.0);
  for (int v = 1; v <= net.dimen; ++v)
    ForEachLineAtVertex(net, v, ModeAll, [&](linesp e) {
      const lines& r = net.L(e);
      sum[v] += r.loop() ? 2 * r.val : r.val;
    });
  const int rows = net.dimen2;
  return SweepPasses(
      net, sum, [&](int v, double s) { return s < (v <= rows ? t1 : t2); },
      [](double& s, const lines& r) { s -= r.val; }, keep);
}

namespace {

// `bounds` ("<first>,<second>") titles the partition; `operands` ("<first> <second>") are logged.
bool TwoModeCoreResult(State& st, const std::string& title, const std::string& kind,
                       const std::string& bounds, const std::string& logged, const std::string& operands,
                       const std::function<int(const net1&, std::vector<char>&)>& reduce) {
  net1* source = st.CurrentNetwork;
  if (source == nullptr || source->dimen2 <= 0) return false;
  const net1& net = *source;
  const int n = net.dimen;
  BeginCommand(st, title);
  clu1* part = NewPartition(st, n, true);
  std::vector<char> keep;
  const int passes = reduce(net, keep);
  ReportLine(st, "Number of repetitions: " + std::to_string(passes));
  for (int v = 1; v <= n; ++v) part->p[v] = keep[v];
  const std::string p = std::to_string(part->oznaka_tabele);
  const std::string netNo = std::to_string(net.oznaka_tabele);
  const std::string dim = " (" + std::to_string(n) + ")";
  part->vsebina = p + ". " + kind + " [" + bounds + "] of N" + netNo + dim;
  LogLine(st, "C " + p + " " + logged + " " + netNo + " " + operands + dim);
  EndCommand(st);
  return true;
}

}  // namespace

bool ComputeTwoModeCore(State& st, std::int32_t k1, std::int32_t k2) {
  return TwoModeCoreResult(st, "2-Mode Core Partition", "2-Mode Core Partition",
                           std::to_string(k1) + "," + std::to_string(k2), "CORE2M",
                           std::to_string(k1) + " " + std::to_string(k2),
                           [&](const net1& g, std::vector<char>& keep) { return ReduceToTwoModeCore(g, k1, k2, keep); });
}

bool ComputeTwoModeValuedCore(State& st, double t1, double t2) {
  return TwoModeCoreResult(
      st, "2-Mode Valued Core Partition", "2-Mode valued core partition", Fixed2(t1) + "," + Fixed2(t2), "CORE2MS",
      LoggedReal(t1, 2) + " " + LoggedReal(t2, 2),
      [&](const net1& g, std::vector<char>& keep) { return ReduceToTwoModeValuedCore(g, t1, t2, keep); });
}

namespace {

// The (k1, k2)-cores of a 2-mode network for rising thresholds: each core
// lies inside the one before, so every step peels the last core further.
struct NestedTwoModeCores {
  const net1& net;
  std::vector<std::int64_t> deg;  // degree among the kept vertices
  std::vector<char> keep;
  std::vector<std::int32_t> queue;
  int rows = 0, columns = 0;

  explicit NestedTwoModeCores(const net1& g) : net(g) { Reset(); }

  void Reset() {
    const int n = net.dimen;
    deg.assign(static_cast<std::size_t>(n) + 1, 0);
    keep.assign(static_cast<std::size_t>(n) + 1, 1);
    keep[0] = 0;
    for (int v = 1; v <= n; ++v) {
      CheckStop();
      ForEachLineAtVertex(net, v, ModeAll, [&](linesp e) { deg[v] += net.L(e).loop() ? 2 : 1; });
    }
    rows = net.dimen2;
    columns = n - net.dimen2;
  }
  bool Below(int v, std::int64_t k1, std::int64_t k2) const { return deg[v] < (v <= net.dimen2 ? k1 : k2); }
  void Peel(std::int64_t k1, std::int64_t k2) {
    // Peeling runs once per pair of thresholds: look for a stop per block
    // of the scan and per dropped vertex (only this object's own arrays
    // change).
    for (int v = 1; v <= net.dimen; ++v) {
      if ((v & 4095) == 0) CheckStop();
      if (keep[v] && Below(v, k1, k2)) Drop(v);
    }
    while (!queue.empty()) {
      CheckStop();
      const int v = queue.back();
      queue.pop_back();
      ForEachLineAtVertex(net, v, ModeAll, [&](linesp e) {
        const int u = OtherEnd(net.L(e), v);
        if (!keep[u]) return;
        --deg[u];
        if (Below(u, k1, k2)) Drop(u);
      });
    }
  }
  void Drop(int v) {
    keep[v] = 0;
    (v <= net.dimen2 ? rows : columns) -= 1;
    queue.push_back(v);
  }
  // Weak components among the kept vertices.
  std::int64_t Components() {
    std::vector<char> seen(keep.size(), 0);
    std::int64_t count = 0;
    std::vector<std::int32_t> stack;
    for (int s = 1; s <= net.dimen; ++s) {
      if (!keep[s] || seen[s]) continue;
      ++count;
      seen[s] = 1;
      stack.push_back(s);
      while (!stack.empty()) {
        CheckStop();
        const int v = stack.back();
        stack.pop_back();
        ForEachLineAtVertex(net, v, ModeAll, [&](linesp e) {
          const int u = OtherEnd(net.L(e), v);
          if (keep[u] && !seen[u]) {
            seen[u] = 1;
            stack.push_back(u);
          }
        });
      }
    }
    return count;
  }
};

}  // namespace

bool ReportTwoModeCores(State& st, std::int32_t k1Start, std::int32_t k2Start) {
  net1* source = st.CurrentNetwork;
  if (source == nullptr || source->dimen2 <= 0) return false;
  const net1& net = *source;
  BeginCommand(st, "2-Mode Core Review");
  const std::string rule(41, '-');
  ReportLine(st, rule);
  ReportLine(st, "      k1      k2   #Rows   #Cols   #Comp ");
  ReportLine(st, rule);
  const std::int64_t b = std::max<std::int64_t>(k2Start, 0);
  NestedTwoModeCores cores(net);
  for (std::int64_t k1 = std::max<std::int64_t>(k1Start, 0);; ++k1) {
    cores.Reset();
    std::int64_t k2 = b;
    for (;; ++k2) {
      cores.Peel(k1, k2);
      if (cores.rows == 0 || cores.columns == 0) break;
      ReportLine(st, IntToStrWidth(k1, 8) + IntToStrWidth(k2, 8) + IntToStrWidth(cores.rows, 8) +
                         IntToStrWidth(cores.columns, 8) + IntToStrWidth(cores.Components(), 8));
    }
    if (k2 == b) break;
  }
  const std::string netNo = std::to_string(net.oznaka_tabele);
  LogLine(st, "N " + netNo + " CORE2MOVER " + netNo + " " + std::to_string(k1Start) + " " + std::to_string(k2Start) +
                  " (" + std::to_string(net.dimen) + ")");
  ReportLine(st, rule);
  EndCommand(st);
  return true;
}

bool ComputeTwoModeCoreBorder(State& st) {
  net1* source = st.CurrentNetwork;
  if (source == nullptr || source->dimen2 <= 0) return false;
  const net1& net = *source;
  const int n = net.dimen, rowCount = std::min(net.dimen2, n);
  BeginCommand(st, "2-Mode Core Border");
  const std::string rule(33, '-'), header = "      k1      k2   #Rows   #Cols ";
  ReportLine(st, rule);
  ReportLine(st, header);
  ReportLine(st, rule);
  NestedTwoModeCores cores(net);
  const std::vector<std::int64_t> deg = cores.deg;
  // The largest degree of one mode, how many of its vertices have it, and
  // how many distinct vertices of the other mode these reach.
  auto side = [&](int from, int to, std::int64_t& top, std::int64_t& count, std::int64_t& reached) {
    top = 0;
    for (int v = from; v <= to; ++v) top = std::max(top, deg[v]);
    std::vector<char> mark(static_cast<std::size_t>(n) + 1, 0);
    count = reached = 0;
    for (int v = from; v <= to; ++v) {
      if (deg[v] != top) continue;
      ++count;
      ForEachLineAtVertex(net, v, ModeAll, [&](linesp e) {
        const int u = OtherEnd(net.L(e), v);
        if (u != v && !mark[u]) {
          mark[u] = 1;
          ++reached;
        }
      });
    }
  };
  std::int64_t g = 0, q = 0, r = 0, b = 0, q2 = 0, r2 = 0;
  side(rowCount + 1, n, g, q, r);
  side(1, rowCount, b, q2, r2);
  auto row = [](std::int64_t a, std::int64_t c, std::int64_t d, std::int64_t e) {
    return IntToStrWidth(a, 8) + IntToStrWidth(c, 8) + IntToStrWidth(d, 8) + IntToStrWidth(e, 8);
  };
  std::vector<std::string> table{row(0, g, rowCount, q), row(1, g, r, q), row(b, 0, q2, n - rowCount),
                                 row(b, 1, q2, r2)};
  for (const std::string& t : table) ReportLine(st, t);
  // The walk along the border: step the threshold of the mode whose largest
  // degree is smaller and find the largest threshold of the other mode that
  // still leaves a nonempty core.
  std::int64_t k1 = 1, k2 = 1, rows = 0, columns = 0;
  for (;;) {
    const bool columnStep = g < b;
    std::int64_t other;
    if (columnStep) {
      other = k1;
      if (++k2 >= g) break;
    } else {
      other = k2;
      if (++k1 >= b) break;
    }
    cores.Reset();
    for (;; ++other) {
      if (columnStep) cores.Peel(other, k2);
      else cores.Peel(k1, other);
      if (cores.rows == 0 || cores.columns == 0) break;
      rows = cores.rows;
      columns = cores.columns;
    }
    std::string next;
    if (columnStep) {
      b = other - 1;
      next = row(other - 1, k2, rows, columns);
    } else {
      g = other - 1;
      next = row(k1, other - 1, rows, columns);
    }
    ReportLine(st, next);
    // Before the first row that is not smaller (the first four rows stand
    // as they came, so this is no binary search).
    table.insert(std::find_if(table.begin(), table.end(), [&](const std::string& x) { return !(x < next); }),
                 next);
  }
  ReportLine(st, rule);
  const int size = static_cast<int>(table.size());
  const std::string netNo = std::to_string(net.oznaka_tabele);
  const char* names[] = {"k1", "k2", "#Rows", "#Cols"};
  vec* last = nullptr;
  for (int c = 0; c < 4; ++c) {
    vec* v = NewVector(st, size);
    for (int k = 0; k < size; ++k) v->p[k + 1] = StrToIntOrZero(table[static_cast<std::size_t>(k)].substr(8 * c, 8));
    v->vsebina = std::to_string(v->oznaka_tabele) + ". 2-Mode Core Border [" + names[c] + "] of N" + netNo + " (" +
                 std::to_string(size) + ")";
    last = v;
  }
  ReportLine(st, " ...and table sorted on k1       ");
  ReportLine(st, rule);
  ReportLine(st, header);
  ReportLine(st, rule);
  for (const std::string& t : table) ReportLine(st, t);
  ReportLine(st, rule);
  LogLine(st, "V " + std::to_string(last->oznaka_tabele) + " CORE2MBORDER " + netNo + " (" + std::to_string(size) + ")");
  EndCommand(st);
  return true;
}

}  // namespace vexal
