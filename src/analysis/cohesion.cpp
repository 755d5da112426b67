// How closely the neighbours of a vertex are tied.
#include "analysis/cohesion.h"

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/adjacency.h"
#include "analysis/sources.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/netops.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

constexpr double kMissing = 999999998.0;

std::string Dim(int n) { return " (" + std::to_string(n) + ")"; }

// The ties of a network without multiple lines: for every vertex its
// distinct neighbours (itself left out) with the number of lines the pair
// counts among neighbours: an arc 1, an edge or two opposite arcs 2.
struct Ties {
  int n = 0;
  std::vector<std::size_t> start;
  std::vector<std::int32_t> to;
  std::vector<std::uint8_t> weight;
  bool multiple = false;

  std::size_t Degree(int v) const { return start[v + 1] - start[v]; }
};

Ties BuildTies(const net1& net) {
  Ties t;
  const int n = t.n = net.dimen;
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  Adjacency out;
  BuildAdjacency(net, ModeOutput, WalkOrder::Any, out);
  std::vector<std::int32_t> mark(size, 0);
  for (int u = 1; u <= n && !t.multiple; ++u)
    for (const std::int32_t* w = out.Begin(u); w != out.End(u); ++w) {
      if (mark[*w] == u) t.multiple = true;
      mark[*w] = u;
    }
  if (t.multiple) return t;
  bool arcs = false;
  ForEachLine(net, [&](linesp x) { arcs = arcs || !net.L(x).edge(); });
  t.start.assign(size + 1, 0);
  if (!arcs) {
    // Edges only: the output lines of a vertex are its ties already, each
    // of weight 2 (loops left out).
    t.to.reserve(out.adj.size());
    for (int v = 1; v <= n; ++v) {
      t.start[v] = t.to.size();
      for (const std::int32_t* w = out.Begin(v); w != out.End(v); ++w)
        if (*w != v) t.to.push_back(*w);
    }
    t.start[size] = t.to.size();
    t.weight.assign(t.to.size(), 2);
    return t;
  }
  // Every output line u -> w (not a loop) stands at both ends; the two
  // entries of opposite arcs or of an edge then merge into one tie of 2.
  std::vector<std::size_t> rawStart(size + 1, 0);
  for (int u = 1; u <= n; ++u)
    for (const std::int32_t* w = out.Begin(u); w != out.End(u); ++w)
      if (*w != u) {
        ++rawStart[u + 1];
        ++rawStart[static_cast<std::size_t>(*w) + 1];
      }
  for (std::size_t v = 1; v <= size; ++v) rawStart[v] += rawStart[v - 1];
  std::vector<std::int32_t> raw(rawStart[size]);
  std::vector<std::size_t> fill(rawStart.begin(), rawStart.end() - 1);
  for (int u = 1; u <= n; ++u)
    for (const std::int32_t* w = out.Begin(u); w != out.End(u); ++w)
      if (*w != u) {
        raw[fill[u]++] = *w;
        raw[fill[static_cast<std::size_t>(*w)]++] = u;
      }
  t.to.reserve(raw.size());
  t.weight.reserve(raw.size());
  std::fill(mark.begin(), mark.end(), 0);
  std::vector<std::size_t> slot(size, 0);
  for (int v = 1; v <= n; ++v) {
    t.start[v] = t.to.size();
    for (std::size_t e = rawStart[v]; e < rawStart[v + 1]; ++e) {
      const std::int32_t y = raw[e];
      if (mark[y] == v) {
        ++t.weight[slot[y]];
        continue;
      }
      mark[y] = v;
      slot[y] = t.to.size();
      t.to.push_back(y);
      t.weight.push_back(1);
    }
  }
  t.start[size] = t.to.size();
  return t;
}

// L1 by triangles: every triangle is found once, from its lowest vertex in
// the order of (degree, number), walking only towards higher vertices; each
// of its three vertices then counts the tie between the other two.
std::vector<std::int64_t> CountByTriangles(const Ties& t, State* progress) {
  const int n = t.n;
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  auto higher = [&](int a, int b) {
    return t.Degree(a) != t.Degree(b) ? t.Degree(a) < t.Degree(b) : a < b;
  };
  std::vector<std::size_t> hs(size + 1, 0);
  std::vector<std::int32_t> hto;
  std::vector<std::uint8_t> hw;
  hto.reserve(t.to.size() / 2);
  hw.reserve(t.to.size() / 2);
  for (int v = 1; v <= n; ++v) {
    hs[v] = hto.size();
    for (std::size_t e = t.start[v]; e < t.start[v + 1]; ++e)
      if (higher(v, t.to[e])) {
        hto.push_back(t.to[e]);
        hw.push_back(t.weight[e]);
      }
  }
  hs[size] = hto.size();
  std::vector<std::int64_t> counts(size, 0);
  std::vector<std::int32_t> mark(size, 0);
  std::vector<std::uint8_t> tie(size, 0);
  for (int v = 1; v <= n; ++v) {
    if (progress != nullptr && (v & 0xffff) == 0) ReportProgress(*progress, static_cast<double>(v) / n);
    for (std::size_t e = hs[v]; e < hs[v + 1]; ++e) {
      mark[hto[e]] = v;
      tie[hto[e]] = hw[e];
    }
    for (std::size_t e = hs[v]; e < hs[v + 1]; ++e) {
      const int x = hto[e];
      for (std::size_t f = hs[x]; f < hs[x + 1]; ++f) {
        const int y = hto[f];
        if (mark[y] != v) continue;
        counts[v] += hw[f];
        counts[x] += tie[y];
        counts[y] += hw[e];
      }
    }
  }
  return counts;
}

// L2: the ties among the 2-neighbourhood of every vertex.
std::vector<std::int64_t> CountInTwoNeighbourhoods(const Ties& t, State* progress) {
  const int n = t.n;
  std::vector<std::int64_t> counts(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::int32_t> mark(counts.size(), 0), stack;
  for (int v = 1; v <= n; ++v) {
    if (progress != nullptr) ReportProgress(*progress, static_cast<double>(v) / n);
    auto push = [&](int u) {
      if (u != v && mark[u] != v) {
        mark[u] = v;
        stack.push_back(u);
      }
    };
    for (std::size_t e = t.start[v]; e < t.start[v + 1]; ++e) {
      const int u = t.to[e];
      push(u);
      for (std::size_t f = t.start[u]; f < t.start[u + 1]; ++f) push(t.to[f]);
    }
    std::int64_t c = 0;
    for (const std::int32_t x : stack)
      for (std::size_t f = t.start[x]; f < t.start[x + 1]; ++f)
        if (mark[t.to[f]] == v && x < t.to[f]) c += t.weight[f];
    counts[v] = c;
    stack.clear();
  }
  return counts;
}

}  // namespace

std::vector<std::int64_t> CountLinesAmongNeighbours(const net1& net, bool twoStep, State* progress) {
  const Ties t = BuildTies(net);
  if (t.multiple) return std::vector<std::int64_t>(static_cast<std::size_t>(net.dimen) + 1, 0);
  return twoStep ? CountInTwoNeighbourhoods(t, progress) : CountByTriangles(t, progress);
}

bool HasMultipleLines(const net1& net) { return BuildTies(net).multiple; }

bool ComputeClusteringCoefficients(State& st, bool second) {
  net1* source = st.CurrentNetwork;
  if (source == nullptr) return false;
  const net1& net = *source;
  const int n = net.dimen;
  st.CommandResults[0] = 0;
  st.CommandResults[1] = 0;
  BeginCommand(st, "Computing Clustering Coefficients");
  const Ties ties = BuildTies(net);
  if (ties.multiple) {
    ShowWarning(st, "Clustering Coefficients cannot be computed since the network contains multiple lines!");
    EndCommand(st);
    return false;
  }
  const std::vector<std::int64_t> l1 = CountByTriangles(ties, &st);
  std::vector<std::int64_t> l2;
  if (second) l2 = CountInTwoNeighbourhoods(ties, &st);
  if (n > 1000000) ReportLine(st, " 100.00% finished.");
  clu1* k = NewPartition(st, n, true);
  for (int v = 1; v <= n; ++v) k->p[v] = static_cast<std::int32_t>(second ? l2[v] : l1[v]);
  std::vector<std::int64_t> deg(static_cast<std::size_t>(n) + 1, 0);
  for (int v = 1; v <= n; ++v) deg[v] = static_cast<std::int64_t>(ties.Degree(v));
  const double delta = n > 0 ? static_cast<double>(*std::max_element(deg.begin() + 1, deg.end())) : 0;
  vec* cc = NewVector(st, n);
  vec* scaled = NewVector(st, n);
  std::int64_t m = 0;
  double s1 = 0, s2 = 0, s3 = 0;
  for (int v = 1; v <= n; ++v) {
    const double d = static_cast<double>(deg[v]);
    if (deg[v] < 2) {
      cc->p[v] = scaled->p[v] = kMissing;
      continue;
    }
    if (second) {
      cc->p[v] = l2[v] > 0 ? static_cast<double>(l1[v]) / static_cast<double>(l2[v]) : 0.0;
      scaled->p[v] = d / delta * cc->p[v];
      continue;
    }
    cc->p[v] = static_cast<double>(l1[v]) / (d * (d - 1));
    scaled->p[v] = static_cast<double>(l1[v]) / (delta * (d - 1));
    ++m;
    s1 += cc->p[v];
    s2 += static_cast<double>(l1[v]);
    s3 += d * (d - 1);
  }
  if (!second && m > 0) {
    st.CommandResults[0] = s1 / static_cast<double>(m);
    st.CommandResults[1] = s2 / s3;
    ReportLine(st, " Watts-Strogatz Clustering Coefficient: " + RealToStr(0, 8, st.CommandResults[0]));
    ReportLine(st, " Network Clustering Coefficient (Transitivity): " + RealToStr(0, 8, st.CommandResults[1]));
  }
  const std::string netNo = std::to_string(net.oznaka_tabele);
  const std::string which = second ? "2" : "1";
  cc->vsebina = std::to_string(cc->oznaka_tabele) + ". Clustering Coefficients CC" + which + " in N" + netNo + Dim(n);
  scaled->vsebina = std::to_string(scaled->oznaka_tabele) + ". Clustering Coefficients CC" + which + "' in N" +
                    netNo + Dim(n);
  k->vsebina = std::to_string(k->oznaka_tabele) + ". Number of lines among vertices in " + which +
               "-neighbourhood of N" + netNo + Dim(n);
  LogLine(st, "V " + std::to_string(scaled->oznaka_tabele) + (second ? " CLUSTC2 " : " CLUSTCOEFF ") + netNo + Dim(n));
  EndCommand(st);
  return true;
}

namespace {

// Stretches of vertices with about equal numbers of snapshot entries, one
// per piece of work for the threads.
std::vector<int> EntryStretches(const Adjacency& g, int n, int parts) {
  std::vector<int> bound(static_cast<std::size_t>(parts) + 1, n + 1);
  bound[0] = 1;
  const std::size_t entries = g.start[static_cast<std::size_t>(n) + 1];
  for (int k = 1, v = 1; k < parts; ++k) {
    const std::size_t goal = entries / static_cast<std::size_t>(parts) * static_cast<std::size_t>(k);
    while (v <= n && g.start[static_cast<std::size_t>(v)] < goal) ++v;
    bound[static_cast<std::size_t>(k)] = v;
  }
  return bound;
}

// Writes arcs from i to to[e] (e in row i) with the values val[e] into a
// network without lines, as AddLine in row order would make them (mark 1,
// relation 1); the records are written several threads at a time.
void AddRowArcs(net1& g, const std::vector<std::size_t>& start, const std::vector<std::int32_t>& to,
                const std::vector<double>& val, const std::vector<int>& bound, int threads) {
  const linesp first = g.pool.AllocateRange(to.size());
  ForSources(threads, 0, static_cast<int>(bound.size()) - 2, [&](int, int k) {
    for (int i = bound[static_cast<std::size_t>(k)]; i < bound[static_cast<std::size_t>(k) + 1]; ++i)
      for (std::size_t e = start[static_cast<std::size_t>(i)]; e < start[static_cast<std::size_t>(i) + 1]; ++e) {
        lines& r = g.L(first + static_cast<linesp>(e));
        FillLineRecord(r, i, to[e], 1, 1, val[e], false);
        r.nexti = r.nextj = r.nextl = NilLine;
      }
  });
  LinkRingsInSlotOrder(g);
}

}  // namespace

bool StructuralHoles(State& st) {
  net1* source = st.CurrentNetwork;
  if (source == nullptr) return false;
  const net1& net = *source;
  const int n = net.dimen;
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  // The ties: for every vertex its distinct neighbours (other than itself)
  // with the total value of all lines between the two, whatever their kind,
  // direction or relation. An edge counts once in full (it is a pair of
  // opposite arcs of half its value each), an arc once with its value.
  // Gathering them merges the multiple lines and leaves out the loops; the
  // report shows the two steps as the blocks of their own commands.
  //
  // The lines of each vertex come from a snapshot of its ring, in the ring's
  // order, so that the values of multiple lines add up in that order; the
  // vertices are worked on in stretches, several threads at a time, each
  // stretch's rows kept apart and joined in vertex order.
  BeginCommand(st, "Removing multiple lines");
  Adjacency ring;
  BuildAdjacency(net, ModeAll, WalkOrder::Ring, ring, true);
  const int threads = ThreadCountFor(0, static_cast<double>(ring.adj.size()));
  const int parts = threads == 1 ? 1 : threads * 16;
  const std::vector<int> bound = EntryStretches(ring, n, parts);
  struct Rows {
    std::vector<std::int32_t> to;
    std::vector<double> tie;
  };
  std::vector<Rows> rows(static_cast<std::size_t>(parts));
  std::vector<std::size_t> start(size + 1, 0);
  std::vector<double> total(size, 0.0);
  std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> scratch(static_cast<std::size_t>(threads));
  ForSources(threads, 0, parts - 1, [&](int t, int k) {
    if (t == 0) ReportProgress(st, static_cast<double>(bound[static_cast<std::size_t>(k)]) / n);
    Rows& mine = rows[static_cast<std::size_t>(k)];
    auto& order = scratch[static_cast<std::size_t>(t)];
    for (int i = bound[static_cast<std::size_t>(k)]; i < bound[static_cast<std::size_t>(k) + 1]; ++i) {
      // The lines by neighbour, each neighbour's in the order of the ring.
      order.clear();
      for (std::size_t e = ring.start[static_cast<std::size_t>(i)]; e < ring.start[static_cast<std::size_t>(i) + 1]; ++e)
        if (ring.adj[e] != i) order.emplace_back(ring.adj[e], static_cast<std::int32_t>(e - ring.start[static_cast<std::size_t>(i)]));
      std::sort(order.begin(), order.end());
      const std::size_t first = mine.to.size();
      for (std::size_t a = 0; a < order.size();) {
        const std::int32_t j = order[a].first;
        double sum = 0.0;
        for (; a < order.size() && order[a].first == j; ++a)
          sum += ring.val[ring.start[static_cast<std::size_t>(i)] + static_cast<std::size_t>(order[a].second)];
        mine.to.push_back(j);
        mine.tie.push_back(sum);
      }
      double sum = 0.0;
      for (std::size_t e = first; e < mine.to.size(); ++e) sum += mine.tie[e];
      total[static_cast<std::size_t>(i)] = sum;
      start[static_cast<std::size_t>(i) + 1] = mine.to.size() - first;
    }
  });
  ring = Adjacency();
  for (std::size_t v = 1; v <= size; ++v) start[v] += start[v - 1];
  std::vector<std::int32_t> to(start[size]);
  std::vector<double> tie(to.size());
  ForSources(threads, 0, parts - 1, [&](int, int k) {
    Rows& mine = rows[static_cast<std::size_t>(k)];
    const std::size_t at = start[static_cast<std::size_t>(bound[static_cast<std::size_t>(k)])];
    std::copy(mine.to.begin(), mine.to.end(), to.begin() + static_cast<std::ptrdiff_t>(at));
    std::copy(mine.tie.begin(), mine.tie.end(), tie.begin() + static_cast<std::ptrdiff_t>(at));
    mine = Rows();
  });
  const std::string finished = RealToStr(7, 2, 100.0) + "% finished.";
  ReportLine(st, finished);
  EndCommand(st);
  BeginCommand(st, "Removing loops");
  ReportLine(st, finished);
  EndCommand(st);

  BeginCommand(st, "Structural Holes");
  // A vertex whose ties all have the value 0 has no share to give: its
  // proportions are 0, and it counts as a vertex without ties.
  std::vector<double> p(tie.size(), 0.0);
  ForSources(threads, 0, parts - 1, [&](int t, int k) {
    if (t == 0) ReportProgress(st, static_cast<double>(bound[static_cast<std::size_t>(k)]) / (2.0 * n));
    for (int i = bound[static_cast<std::size_t>(k)]; i < bound[static_cast<std::size_t>(k) + 1]; ++i)
      if (total[static_cast<std::size_t>(i)] != 0)
        for (std::size_t e = start[static_cast<std::size_t>(i)]; e < start[static_cast<std::size_t>(i) + 1]; ++e)
          p[e] = tie[e] / total[static_cast<std::size_t>(i)];
  });

  // The arc j -> i is found from j's list: its proportion p(j, i). Each
  // thread keeps the shares of the vertex it works on in a table of its own
  // (as many threads as such tables fit in a modest room).
  const int shareThreads = std::max(1, std::min<int>(threads, static_cast<int>((std::size_t{256} << 20) / (8 * size))));
  std::vector<std::vector<double>> shares(static_cast<std::size_t>(shareThreads));
  std::vector<double> constraint(p.size(), 0.0);
  ForSources(shareThreads, 0, parts - 1, [&](int t, int k) {
    if (t == 0) ReportProgress(st, 0.5 + static_cast<double>(bound[static_cast<std::size_t>(k)]) / (2.0 * n));
    std::vector<double>& share = shares[static_cast<std::size_t>(t)];
    if (share.empty()) share.assign(size, 0.0);
    for (int i = bound[static_cast<std::size_t>(k)]; i < bound[static_cast<std::size_t>(k) + 1]; ++i) {
      const std::size_t from = start[static_cast<std::size_t>(i)], end = start[static_cast<std::size_t>(i) + 1];
      for (std::size_t e = from; e < end; ++e) share[static_cast<std::size_t>(to[e])] = p[e];
      for (std::size_t e = from; e < end; ++e) {
        const std::size_t j = static_cast<std::size_t>(to[e]);
        double c = p[e];
        for (std::size_t f = start[j]; f < start[j + 1]; ++f) {
          const std::size_t q = static_cast<std::size_t>(to[f]);
          if (q == static_cast<std::size_t>(i)) continue;
          // p(q, j): q's tie to j over q's total.
          if (share[q] != 0 && total[q] != 0) c += share[q] * (tie[f] / total[q]);
        }
        constraint[e] = c * c;
      }
      for (std::size_t e = from; e < end; ++e) share[static_cast<std::size_t>(to[e])] = 0.0;
    }
  });
  ReportLine(st, finished);

  const std::string src = std::to_string(net.oznaka_tabele);
  net1* strength = CopyNetworkAddVertices(st, net, 0, false);
  strength->vsebina = std::to_string(strength->oznaka_tabele) + ". Proportional strength network of N" + src + Dim(n);
  AddRowArcs(*strength, start, to, p, bound, threads);
  net1* dyadic = CopyNetworkAddVertices(st, net, 0, false);
  dyadic->vsebina = std::to_string(dyadic->oznaka_tabele) + ". Dyadic constraint in N" + src + Dim(n);
  AddRowArcs(*dyadic, start, to, constraint, bound, threads);
  vec* aggregate = NewVector(st, n);
  for (int i = 1; i <= n; ++i) {
    double c = 0;
    for (std::size_t e = start[static_cast<std::size_t>(i)]; e < start[static_cast<std::size_t>(i) + 1]; ++e)
      c += constraint[e];
    aggregate->p[i] = total[static_cast<std::size_t>(i)] == 0 ? 1.0 : c;
  }
  aggregate->vsebina = std::to_string(aggregate->oznaka_tabele) + ". Aggregate constraint in N" + src + Dim(n);
  st.CurrentNetwork = dyadic;
  LogLine(st, "V " + std::to_string(aggregate->oznaka_tabele) + " STRHOLES " + src + Dim(n));
  EndCommand(st);
  return true;
}

}  // namespace vexal
