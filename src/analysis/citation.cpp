// Citation weights of an acyclic network.
#include "analysis/citation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "analysis/adjacency.h"
#include "analysis/arcs.h"
#include "core/bracket.h"
#include "core/netops.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/partitions.h"
#include "objects/subnet.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

using Count = unsigned __int128;
using SmallCount = std::uint64_t;
using Extended = long double;

std::string Str(std::int64_t x) { return std::to_string(x); }

std::string CountText(Count x) {
  if (x == 0) return "0";
  std::string s;
  for (; x != 0; x /= 10) s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(x % 10)));
  return s;
}

// Sums that report an overflow (exact counts) or never do (extended reals).
bool Add(Count& to, Count x) { return !__builtin_add_overflow(to, x, &to); }
bool Add(SmallCount& to, SmallCount x) { return !__builtin_add_overflow(to, x, &to); }
bool Add(Extended& to, Extended x) {
  to += x;
  return true;
}

void PassProgress(State& st, double started, std::int64_t done, int n) {
  ReportLine(st, RealToStr(5, 2, static_cast<double>(done) / n * 100.0) +
                     "% finished. Time spent: " +
                     ElapsedText(started, st.platform.Now()).substr(0, 50));
}

// The progress lines of the two passes of the counts: after every millionth
// vertex of the forward pass and every 100,000th of the backward pass.
void ForwardProgress(State& st, double started, int k, int n) {
  if (k % 1000000 == 0) PassProgress(st, started, k / 2, n);
}
void BackwardProgress(State& st, double started, int k, int n) {
  const int done = n - k + 1;
  if (done % 100000 == 0) PassProgress(st, started, done / 2 + n / 2, n);
}

// The forward counts F (search paths arriving at each vertex), the backward
// counts B (leaving it) and the normalizing total T, with their progress
// lines. Each vertex adds its count to those after (before) it, which fixes
// the order of the sums of extended reals; for exact counts the first that
// does not fit ends the passes, with false.
template <class C>
bool CountSearchPaths(State& st, double started, int method, const std::vector<std::int32_t>& order,
                      const Adjacency& out, const Adjacency& in, std::vector<C>& F,
                      std::vector<C>& B, C& T) {
  const int n = static_cast<int>(order.size()) - 1;
  F.assign(static_cast<std::size_t>(n) + 1, C(0));
  B.assign(static_cast<std::size_t>(n) + 1, C(0));
  T = method == kSPC ? C(0) : C(1);
  for (int k = 1; k <= n; ++k) {
    const std::int32_t v = order[k];
    if ((method != kSPC || in.Degree(v) == 0) && !Add(F[v], C(1))) return false;
    if (out.Degree(v) == 0 && in.Degree(v) > 0 && !Add(T, F[v])) return false;
    for (const std::int32_t* w = out.Begin(v); w != out.End(v); ++w)
      if (!Add(F[*w], F[v])) return false;
    ForwardProgress(st, started, k, n);
  }
  for (int k = n; k >= 1; --k) {
    const std::int32_t v = order[k];
    if ((method == kSPNP || out.Degree(v) == 0) && !Add(B[v], C(1))) return false;
    for (const std::int32_t* u = in.Begin(v); u != in.End(v); ++u)
      if (!Add(B[*u], B[v])) return false;
    BackwardProgress(st, started, k, n);
  }
  if (method == kSPNP)
    for (int v = 1; v <= n; ++v)
      if (out.Degree(v) > 0 && !Add(T, F[v])) return false;
  return true;
}

// The exact backward counts B over the arcs grouped by their tails, in
// the reverse of the order found: each vertex sums those of its arcs'
// heads. Clears `fits` when a count does not fit.
template <class C>
void BackwardCountsOverArcs(int method, const ArcsByTail<HeadArc>& g, const std::int32_t* order, C* B,
                            bool& fits) {
  ForEachVertexBackward(g, order, B, [&](std::int32_t v) {
    C b(0);
    for (const HeadArc* a = g.Begin(v); a != g.End(v); ++a) fits &= Add(b, B[a->head]);
    if (method == kSPNP || g.OutDegree(v) == 0) fits &= Add(b, C(1));
    B[v] = b;
  });
}

// CountSearchPaths over the arcs grouped by their tails, in the order
// already found: each vertex adds its forward count to those its arcs enter
// and sums the backward counts of their heads. For exact counts only, which
// do not depend on the order of their sums; false when one does not fit.
template <class C>
bool CountSearchPathsOverArcs(int method, const ArcsByTail<HeadArc>& g, const std::int32_t* in,
                              const std::int32_t* order, std::vector<C>& F, std::vector<C>& B, C& T) {
  const int n = g.n;
  F.assign(static_cast<std::size_t>(n) + 1, C(0));
  B.assign(static_cast<std::size_t>(n) + 1, C(0));
  T = method == kSPC ? C(0) : C(1);
  bool fits = true;
  ForEachVertexForward(g, order, F.data(), [&](std::int32_t v) {
    C& f = F[static_cast<std::size_t>(v)];
    if (method != kSPC || in[v] == 0) fits &= Add(f, C(1));
    if (g.OutDegree(v) == 0 && in[v] > 0) fits &= Add(T, f);
    for (const HeadArc* a = g.Begin(v); a != g.End(v); ++a) fits &= Add(F[static_cast<std::size_t>(a->head)], f);
  });
  if (!fits) return false;
  BackwardCountsOverArcs(method, g, order, B.data(), fits);
  if (method == kSPNP)
    for (int v = 1; v <= n; ++v)
      if (g.OutDegree(v) > 0) fits &= Add(T, F[static_cast<std::size_t>(v)]);
  return fits;
}

template <class C>
Extended Real(C x) {
  return static_cast<Extended>(x);
}

// Keeps the arcs of the largest value seen so far.
struct Heaviest {
  double M = -1.7e308;
  std::vector<linesp> arcs;
  void See(double val, linesp x) {
    if (val > M) {
      M = val;
      arcs.clear();
    }
    if (val == M) arcs.push_back(x);
  }
};

// The heaviest arcs out of the vertices without arcs in, each block of slots
// apart, noted as the arcs are weighed. Whether a line's tail is such a
// source is a bit, which stays in the cache where the tails come at random.
struct SourceArcs {
  std::vector<std::uint64_t> source;  // bit v: no arcs into v
  std::vector<Heaviest> blocks;
  bool IsSource(int v) const { return (source[static_cast<std::size_t>(v) >> 6] >> (v & 63) & 1) != 0; }
};

// Noting the arcs out of the sources as every line is weighed costs about
// this many times less per line than a step along a ring costs per arc.
constexpr std::uint64_t kNotedPerRingStep = 8 * kRingStepsPerSlot;

// How many slots ahead the weighing asks for the factors of a line.
constexpr linesp kFactorsAhead = 16;

// Sets the value of every line to value(line, tail, head) and returns the
// largest of 0 and the values; ahead(tail, head) asks memory for what value
// will read for a line some slots on. With `sources`, each block's heaviest
// arcs out of sources are noted afresh. The pool goes in blocks of slots,
// several threads at a time on a large network; every value is its line's
// own and the largest is the same in any order, so the result does not
// depend on them.
template <class Value, class Ahead>
double SetArcValues(net1& net, Value&& value, Ahead&& ahead, SourceArcs* sources) {
  const auto blocks = static_cast<std::size_t>(SlotBlockCount(net));
  if (sources != nullptr) sources->blocks.assign(blocks, Heaviest());
  std::vector<double> largest(blocks, 0.0);
  ForEachSlotBlock(net, [&](int b, linesp from, linesp to) {
    double M = 0;
    for (linesp x = from; x < to; ++x) {
      int t, h;
      if (x + kFactorsAhead < to && LinePool::Live(net.L(x + kFactorsAhead))) {
        LineTailHead(net.L(x + kFactorsAhead), t, h);
        ahead(t, h);
      }
      lines& l = net.L(x);
      if (!LinePool::Live(l)) continue;
      LineTailHead(l, t, h);
      l.val = value(l, t, h);
      if (M < l.val) M = l.val;
      if (sources != nullptr && sources->IsSource(t))
        sources->blocks[static_cast<std::size_t>(b)].See(l.val, x);
    }
    largest[static_cast<std::size_t>(b)] = M;
  });
  double M = 0;
  for (double x : largest) M = std::max(M, x);
  return M;
}

// The arc weights as the line values of the working network and the vertex
// weights into w, normalized as asked. Each weight is a product (or, with
// logarithms, a sum) of a factor of its tail and one of its head, so the
// factors are found once per vertex.
template <class C>
void Weigh(State& st, net1& net, int normalization, const C* F, const C* B, C T, double* w,
           SourceArcs* sources) {
  auto rescale = [](double M) { return [M](const lines& l, int, int) { return l.val / M; }; };
  auto none = [](int, int) {};
  const int n = net.dimen;
  std::vector<Extended, UninitializedAllocator<Extended>> f(static_cast<std::size_t>(n) + 1), b(f.size());
  if (normalization == kNormLogs) {
    for (int v = 1; v <= n; ++v) {
      f[v] = std::log10(Real(F[v]));
      b[v] = std::log10(Real(B[v]));
    }
    // A largest weight of 0 (every count 1) leaves the weights 0.
    const double M = SetArcValues(
        net, [&](const lines&, int t, int h) { return static_cast<double>(f[t] + b[h]); },
        [&](int t, int h) {
          __builtin_prefetch(&f[t]);
          __builtin_prefetch(&b[h]);
        },
        sources);
    if (M != 0) SetArcValues(net, rescale(M), none, sources);
    ReportLine(st, "Weights of arcs logged and normalized by: " + RealToStr(0, 20, M));
    double Mv = 0;
    for (int v = 1; v <= n; ++v) {
      w[v] = static_cast<double>(b[v] + f[v]);
      Mv = std::max(Mv, w[v]);
    }
    if (Mv != 0)
      for (int v = 1; v <= n; ++v) w[v] /= Mv;
    ReportLine(st, "Weights of vertices logged and normalized by: " + RealToStr(0, 20, Mv));
    return;
  }
  const C total = normalization == kNormFlow ? T : C(1);
  const Extended t = Real(total);
  for (int v = 1; v <= n; ++v) {
    f[v] = Real(F[v]) / t;
    b[v] = Real(B[v]);
  }
  double M;
  if constexpr (sizeof(C) < sizeof(Extended)) {
    // Counts narrower than extended reals are read as they are and each line
    // makes its factors itself, the same numbers in the same steps: the
    // scattered reads of the counts touch half the memory.
    M = SetArcValues(
        net, [&](const lines&, int a, int h) { return static_cast<double>(Real(F[a]) / t * Real(B[h])); },
        [&](int a, int h) {
          __builtin_prefetch(&F[a]);
          __builtin_prefetch(&B[h]);
        },
        sources);
  } else {
    M = SetArcValues(
        net, [&](const lines&, int a, int h) { return static_cast<double>(f[a] * b[h]); },
        [&](int a, int h) {
          __builtin_prefetch(&f[a]);
          __builtin_prefetch(&b[h]);
        },
        sources);
  }
  double Mv = 0;
  for (int v = 1; v <= n; ++v) {
    w[v] = static_cast<double>(f[v] * b[v]);
    Mv = std::max(Mv, w[v]);
  }
  if (normalization == kNormMax) {
    if (M != 0) SetArcValues(net, rescale(M), none, sources);
    ReportLine(st, "Weights of arcs normalized by: " + RealToStr(0, 0, M));
    if (Mv != 0)
      for (int v = 1; v <= n; ++v) w[v] /= Mv;
    ReportLine(st, "Weights of vertices normalized by: " + RealToStr(0, 0, Mv));
  } else if (normalization == kNormFlow) {
    std::string text;
    if constexpr (std::is_integral_v<C> || std::is_same_v<C, Count>)
      text = CountText(static_cast<Count>(T));
    else
      text = RealToStr(0, 0, static_cast<double>(T));
    ReportLine(st, "Weights of arcs and weights of vertices normalized by: " + text);
  }
}

}  // namespace

bool ComputeCitationWeights(State& st, int method, int normalization, bool copy) {
  if (st.CurrentNetwork == nullptr || st.CurrentNetwork->LineCount() == 0) return false;
  if (method < kSPC || method > kSPNP || normalization < kNormFlow || normalization > kNormMax)
    return false;
  const double started = st.platform.Now();
  const int n = st.CurrentNetwork->dimen;
  // Counts, weights and the main path do not depend on which topological
  // order is taken; Kahn's order is found on the arcs grouped by their
  // tails. An edge or a loop makes the network not acyclic, as a cycle does.
  ArcsByTail<HeadArc> g;
  if (!BuildArcsByTail(*st.CurrentNetwork, g)) return false;
  // The order with the forward counts in 64 bits: each vertex adds its count
  // to those its arcs enter once all its own arcs in have been passed.
  // Exact counts do not depend on the order of their sums, and a count that
  // does not fit exceeds 2^64 - 1 whichever order its parts come in.
  struct Cell {
    SmallCount F;
    std::int32_t waiting;
  };
  std::vector<Cell, UninitializedAllocator<Cell>> cells(static_cast<std::size_t>(n) + 1);
  for (int v = 1; v <= n; ++v) cells[v] = {0, g.in[v]};
  std::vector<std::int32_t> order(static_cast<std::size_t>(n) + 1, 0);
  bool fits = true;
  SmallCount Ts = method == kSPC ? 0 : 1;
  const int placed = KahnOrder(
      g, cells.data(), order.data(),
      [&](int v, Cell& c) {
        const bool source = g.in[v] == 0;
        if (method != kSPC || source) fits &= Add(c.F, SmallCount{1});
        if (g.OutDegree(v) == 0 && !source) fits &= Add(Ts, c.F);
      },
      [&](const Cell& from, const HeadArc&, Cell& to) { fits &= Add(to.F, from.F); });
  if (placed != n) return false;
  // The backward counts, each vertex summing those of its arcs' heads; not
  // when a forward count did not fit already.
  std::vector<SmallCount, UninitializedAllocator<SmallCount>> Bs;
  if (fits) {
    Bs.resize(static_cast<std::size_t>(n) + 1);
    BackwardCountsOverArcs(method, g, order.data(), Bs.data(), fits);
  }
  if (fits && method == kSPNP)
    for (int v = 1; v <= n; ++v)
      if (g.OutDegree(v) > 0) fits &= Add(Ts, cells[v].F);
  // The vertices of depth 1 (without arcs in) open the order.
  std::vector<std::int32_t, UninitializedAllocator<std::int32_t>> in = std::move(g.in);
  int sources = 0;
  std::uint64_t sourceArcs = 0;
  for (; sources < n && in[order[sources + 1]] == 0; ++sources)
    sourceArcs += g.OutDegree(order[sources + 1]);
  net1& given = *st.CurrentNetwork;
  const std::int32_t orig = given.oznaka_tabele;
  net1& net = copy ? *CopyNetworkAddVertices(st, given, 0, true) : given;
  // In place, the weights and the marks of the main path go into the lines
  // before the path and its network are made: they are put back when the
  // memory runs out on the way.
  KeptLineFields kept(net, copy ? 0 : KeptLineFields::kValues | KeptLineFields::kMarks);
  vec* V = NewVector(st, n);
  double* weights = V->p.data();
  // The heaviest arcs out of the sources open the main path. The sources'
  // rings are walked when they are short beside the network; else those
  // arcs are noted as the arcs are weighed, and the blocks of slots that
  // hold the largest value joined.
  const bool fewSources = sourceArcs * kNotedPerRingStep < net.pool.top();
  SourceArcs seen;
  if (!fewSources) {
    seen.source.assign(static_cast<std::size_t>(n) / 64 + 1, 0);
    for (int k = 1; k <= sources; ++k)
      seen.source[static_cast<std::size_t>(order[k]) >> 6] |= std::uint64_t{1} << (order[k] & 63);
  }
  SourceArcs* sourcesSeen = fewSources ? nullptr : &seen;
  if (fits) {
    g = {};
    for (int k = 1; k <= n; ++k) ForwardProgress(st, started, k, n);
    for (int k = n; k >= 1; --k) BackwardProgress(st, started, k, n);
    std::vector<SmallCount, UninitializedAllocator<SmallCount>> Fs(static_cast<std::size_t>(n) + 1);
    for (int v = 1; v <= n; ++v) Fs[v] = cells[v].F;
    decltype(cells)().swap(cells);
    Weigh(st, net, normalization, Fs.data(), Bs.data(), Ts, weights, sourcesSeen);
  } else {
    // Counts beyond 64 bits: counted again in 128 bits over the same arcs
    // in the same order. Should a count not fit in 128 bits either, the
    // passes run again over snapshots of the arcs out and in as they stop at
    // it, with their progress lines.
    decltype(cells)().swap(cells);
    decltype(Bs)().swap(Bs);
    std::vector<Count> F, B;
    Count T = 0;
    const bool wide = CountSearchPathsOverArcs(method, g, in.data(), order.data(), F, B, T);
    g = {};
    if (wide) {
      for (int k = 1; k <= n; ++k) ForwardProgress(st, started, k, n);
      for (int k = n; k >= 1; --k) BackwardProgress(st, started, k, n);
      Weigh(st, net, normalization, F.data(), B.data(), T, weights, sourcesSeen);
    } else {
      Adjacency out, adjIn;
      BuildOutInAdjacency(given, out, adjIn);
      if (CountSearchPaths(st, started, method, order, out, adjIn, F, B, T)) {
        out = Adjacency();
        adjIn = Adjacency();
        Weigh(st, net, normalization, F.data(), B.data(), T, weights, sourcesSeen);
      } else {
        std::vector<Count>().swap(F);
        std::vector<Count>().swap(B);
        ReportLine(st, "Numbers of search paths exceed 2^128 - 1: they are counted with extended reals.");
        std::vector<Extended> Fx, Bx;
        Extended Tx = 0;
        CountSearchPaths(st, started, method, order, out, adjIn, Fx, Bx, Tx);
        Weigh(st, net, normalization, Fx.data(), Bx.data(), Tx, weights, sourcesSeen);
      }
    }
  }

  // The main path: from all vertices of depth 1 together the heaviest arcs
  // (every arc of the largest value), then from each vertex reached so far,
  // in topological order, its heaviest arcs.
  clu1* C = NewPartition(st, n, true);
  std::int32_t* cls = C->p.data();
  std::vector<linesp> onPath;
  auto mark = [&](const std::vector<linesp>& arcs) {
    for (linesp x : arcs) {
      lines& l = net.L(x);
      l.k = 2;
      onPath.push_back(x);
      int t, h;
      LineTailHead(l, t, h);
      cls[t] = cls[h] = 1;
    }
  };
  auto heaviestOut = [&](const std::int32_t* from, const std::int32_t* to) {
    Heaviest h;
    for (const std::int32_t* v = from; v != to; ++v)
      ForEachLineAtVertex(net, *v, ModeOutput, [&](linesp x) { h.See(net.L(x).val, x); });
    return h.arcs;
  };
  if (fewSources) {
    mark(heaviestOut(order.data() + 1, order.data() + sources + 1));
  } else {
    double M = -1.7e308;
    for (const Heaviest& h : seen.blocks) M = std::max(M, h.M);
    for (const Heaviest& h : seen.blocks)
      if (h.M == M) mark(h.arcs);
  }
  for (int k = sources + 1; k <= n; ++k)
    if (cls[order[k]] == 1) mark(heaviestOut(order.data() + k, order.data() + k + 1));
  std::vector<std::int32_t> map(static_cast<std::size_t>(n) + 1, 0);
  int size = 0;
  for (int v = 1; v <= n; ++v)
    if (cls[v] == 1) map[v] = ++size;
  net1* path = NetworkOfMappedVertices(st, net, size, map);
  // In the order of the lines, which is the order of their slots.
  std::sort(onPath.begin(), onPath.end());
  onPath.erase(std::unique(onPath.begin(), onPath.end()), onPath.end());
  for (linesp x : onPath) {
    const lines& l = net.L(x);
    int t, h;
    LineTailHead(l, t, h);
    AddLine(*path, map[t], map[h], l.k, l.nnum, l.val, l.edge(), {}, net.LineOpis(x));
  }

  static const char* const kMethods[] = {"SPC", "SPLC", "SPNP"};
  static const char* const kNorms[] = {" [flow]", " [logs]", " [counters]", " [max]"};
  const std::string m = std::string(kMethods[method]) + kNorms[normalization];
  const std::string of = " of N" + Str(orig) + " (" + Str(n) + ")";
  LogLine(st, "V " + Str(V->oznaka_tabele) + " CIT" + kMethods[method] + " " + Str(orig) + " " +
                  Str(normalization) + " " + (copy ? "1" : "0") + " (" + Str(n) + ")");
  V->vsebina = Str(V->oznaka_tabele) + ". Citation weights " + m + of;
  C->vsebina = Str(C->oznaka_tabele) + ". Vertices on Main path " + m + of;
  std::string title = Str(net.oznaka_tabele) + ". Citation weights " + m + of;
  path->vsebina = Str(path->oznaka_tabele) + ". Main path " + m + " of N" + Str(orig) + " (" +
                  Str(size) + ")";
  kept.Done();
  net.vsebina = std::move(title);
  st.CurrentNetwork = path;
  return true;
}

}  // namespace vexal
