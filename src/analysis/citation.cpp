#include "analysis/citation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "analysis/adjacency.h"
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
bool Add(Extended& to, Extended x) {
  to += x;
  return true;
}

void PassProgress(State& st, double started, std::int64_t done, int n) {
  ReportLine(st, RealToStr(5, 2, static_cast<double>(done) / n * 100.0) +
                     "% finished. Time spent: " +
                     ElapsedText(started, st.platform.Now()).substr(0, 50));
}

// The forward counts F (search paths arriving at each vertex), the backward
// counts B (leaving it) and the normalizing total T. False when an exact
// count does not fit.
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
    if (k % 1000000 == 0) PassProgress(st, started, k / 2, n);
  }
  for (int k = n; k >= 1; --k) {
    const std::int32_t v = order[k];
    if ((method == kSPNP || out.Degree(v) == 0) && !Add(B[v], C(1))) return false;
    for (const std::int32_t* u = in.Begin(v); u != in.End(v); ++u)
      if (!Add(B[*u], B[v])) return false;
    const int done = n - k + 1;
    if (done % 100000 == 0) PassProgress(st, started, done / 2 + n / 2, n);
  }
  if (method == kSPNP)
    for (int v = 1; v <= n; ++v)
      if (out.Degree(v) > 0 && !Add(T, F[v])) return false;
  return true;
}

template <class C>
Extended Real(C x) {
  return static_cast<Extended>(x);
}

// The arc weights as the line values of the working network and the vertex
// weights into w, normalized as asked.
template <class C>
void Weigh(State& st, net1& net, int normalization, const std::vector<C>& F,
           const std::vector<C>& B, C T, std::vector<double>& w) {
  const int n = net.dimen;
  auto forEachArc = [&](auto f) {
    ForEachLine(net, [&](linesp x) {
      lines& l = net.L(x);
      int t, h;
      LineTailHead(l, t, h);
      f(l, t, h);
    });
  };
  if (normalization == kNormLogs) {
    // A largest weight of 0 (every count 1) leaves the weights 0.
    double M = 0;
    forEachArc([&](lines& l, int t, int h) {
      l.val = static_cast<double>(std::log10(Real(F[t])) + std::log10(Real(B[h])));
      M = std::max(M, l.val);
    });
    if (M != 0) forEachArc([&](lines& l, int, int) { l.val /= M; });
    ReportLine(st, "Weights of arcs logged and normalized by: " + RealToStr(0, 20, M));
    double Mv = 0;
    for (int v = 1; v <= n; ++v) {
      w[v] = static_cast<double>(std::log10(Real(B[v])) + std::log10(Real(F[v])));
      Mv = std::max(Mv, w[v]);
    }
    if (Mv != 0)
      for (int v = 1; v <= n; ++v) w[v] /= Mv;
    ReportLine(st, "Weights of vertices logged and normalized by: " + RealToStr(0, 20, Mv));
    return;
  }
  const C total = normalization == kNormFlow ? T : C(1);
  const Extended t = Real(total);
  double M = 0;
  forEachArc([&](lines& l, int a, int b) {
    l.val = static_cast<double>(Real(F[a]) / t * Real(B[b]));
    M = std::max(M, l.val);
  });
  double Mv = 0;
  for (int v = 1; v <= n; ++v) {
    w[v] = static_cast<double>(Real(F[v]) / t * Real(B[v]));
    Mv = std::max(Mv, w[v]);
  }
  if (normalization == kNormMax) {
    if (M != 0) forEachArc([&](lines& l, int, int) { l.val /= M; });
    ReportLine(st, "Weights of arcs normalized by: " + RealToStr(0, 0, M));
    if (Mv != 0)
      for (int v = 1; v <= n; ++v) w[v] /= Mv;
    ReportLine(st, "Weights of vertices normalized by: " + RealToStr(0, 0, Mv));
  } else if (normalization == kNormFlow) {
    std::string text;
    if constexpr (std::is_same_v<C, Count>)
      text = CountText(T);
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
  // order is taken, so one is found on the snapshots the counts need. An
  // edge is a line out of and into both its ends and a loop enters its own
  // vertex: neither lets the order finish.
  Adjacency out, in;
  BuildAdjacency(*st.CurrentNetwork, ModeOutput, WalkOrder::Any, out);
  BuildAdjacency(*st.CurrentNetwork, ModeInput, WalkOrder::Any, in);
  std::vector<std::int32_t> order(static_cast<std::size_t>(n) + 1, 0), depth(order);
  {
    std::vector<std::int32_t> indeg(static_cast<std::size_t>(n) + 1, 0);
    int placed = 0;
    for (int v = 1; v <= n; ++v) {
      indeg[v] = static_cast<std::int32_t>(in.Degree(v));
      if (indeg[v] == 0) {
        order[++placed] = v;
        depth[v] = 1;
      }
    }
    for (int head = 1; head <= placed; ++head) {
      const std::int32_t v = order[head];
      for (const std::int32_t* w = out.Begin(v); w != out.End(v); ++w) {
        depth[*w] = std::max(depth[*w], depth[v] + 1);
        if (--indeg[*w] == 0) order[++placed] = *w;
      }
    }
    if (placed != n) return false;
  }
  const std::int32_t orig = st.CurrentNetwork->oznaka_tabele;
  net1& net = copy ? *CopyNetworkAddVertices(st, *st.CurrentNetwork, 0, true) : *st.CurrentNetwork;
  std::vector<double> weights(static_cast<std::size_t>(n) + 1, 0.0);
  std::vector<Count> F, B;
  Count T = 0;
  if (CountSearchPaths(st, started, method, order, out, in, F, B, T)) {
    out = Adjacency();
    in = Adjacency();
    Weigh(st, net, normalization, F, B, T, weights);
  } else {
    std::vector<Count>().swap(F);
    std::vector<Count>().swap(B);
    ReportLine(st, "Numbers of search paths exceed 2^128 - 1: they are counted with extended reals.");
    std::vector<Extended> Fx, Bx;
    Extended Tx = 0;
    CountSearchPaths(st, started, method, order, out, in, Fx, Bx, Tx);
    Weigh(st, net, normalization, Fx, Bx, Tx, weights);
  }
  vec* V = NewVector(st, n);
  std::copy(weights.begin() + 1, weights.end(), V->p.begin() + 1);

  // The main path: from all vertices of depth 1 together the heaviest arcs
  // (every arc of the largest value), then from each vertex reached so far,
  // in topological order, its heaviest arcs.
  clu1* C = NewPartition(st, n, true);
  std::int32_t* cls = C->p.data();
  std::vector<std::uint8_t> onPath(net.pool.top(), 0);
  auto markHeaviest = [&](const std::int32_t* from, const std::int32_t* to) {
    double M = -1.7e308;
    for (const std::int32_t* v = from; v != to; ++v)
      ForEachLineAtVertex(net, *v, ModeOutput, [&](linesp x) { M = std::max(M, net.L(x).val); });
    for (const std::int32_t* v = from; v != to; ++v)
      ForEachLineAtVertex(net, *v, ModeOutput, [&](linesp x) {
        lines& l = net.L(x);
        if (l.val != M) return;
        l.k = 2;
        onPath[x] = 1;
        int t, h;
        LineTailHead(l, t, h);
        cls[t] = cls[h] = 1;
      });
  };
  int k = 1;
  while (k <= n && depth[order[k]] == 1) ++k;
  markHeaviest(order.data() + 1, order.data() + k);
  for (; k <= n; ++k)
    if (cls[order[k]] == 1) markHeaviest(order.data() + k, order.data() + k + 1);
  std::vector<std::int32_t> map(static_cast<std::size_t>(n) + 1, 0);
  int size = 0;
  for (int v = 1; v <= n; ++v)
    if (cls[v] == 1) map[v] = ++size;
  net1* path = NetworkOfMappedVertices(st, net, size, map);
  ForEachLine(net, [&](linesp x) {
    if (!onPath[x]) return;
    const lines& l = net.L(x);
    int t, h;
    LineTailHead(l, t, h);
    AddLine(*path, map[t], map[h], l.k, l.nnum, l.val, l.edge(), {}, net.LineOpis(x));
  });

  static const char* const kMethods[] = {"SPC", "SPLC", "SPNP"};
  static const char* const kNorms[] = {" [flow]", " [logs]", " [counters]", " [max]"};
  const std::string m = std::string(kMethods[method]) + kNorms[normalization];
  const std::string of = " of N" + Str(orig) + " (" + Str(n) + ")";
  LogLine(st, "V " + Str(V->oznaka_tabele) + " CIT" + kMethods[method] + " " + Str(orig) + " " +
                  Str(normalization) + " " + (copy ? "1" : "0") + " (" + Str(n) + ")");
  V->vsebina = Str(V->oznaka_tabele) + ". Citation weights " + m + of;
  C->vsebina = Str(C->oznaka_tabele) + ". Vertices on Main path " + m + of;
  net.vsebina = Str(net.oznaka_tabele) + ". Citation weights " + m + of;
  path->vsebina = Str(path->oznaka_tabele) + ". Main path " + m + " of N" + Str(orig) + " (" +
                  Str(size) + ")";
  st.CurrentNetwork = path;
  return true;
}

}  // namespace vexal
