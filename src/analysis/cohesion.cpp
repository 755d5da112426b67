// How closely the neighbours of a vertex are tied.
#include "analysis/cohesion.h"

#include <algorithm>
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

bool StructuralHoles(State& st) {
  net1* source = st.CurrentNetwork;
  if (source == nullptr) return false;
  const net1& net = *source;
  const int n = net.dimen;
  // The ties: for every vertex its distinct neighbours (other than itself)
  // with the total value of all lines between the two, whatever their kind,
  // direction or relation. An edge counts once in full (it is a pair of
  // opposite arcs of half its value each), an arc once with its value.
  // Gathering them merges the multiple lines and leaves out the loops; the
  // report shows the two steps as the blocks of their own commands.
  BeginCommand(st, "Removing multiple lines");
  std::vector<std::size_t> start(static_cast<std::size_t>(n) + 2, 0);
  std::vector<std::int32_t> to;
  std::vector<double> tie;
  std::vector<std::int64_t> slot(static_cast<std::size_t>(n) + 1, -1);
  std::vector<double> total(static_cast<std::size_t>(n) + 1, 0.0);
  for (int i = 1; i <= n; ++i) {
    if ((i & 4095) == 0) ReportProgress(st, static_cast<double>(i) / n);
    start[i] = to.size();
    ForEachLineAtVertex(net, i, ModeAll, [&](linesp x) {
      const lines& r = net.L(x);
      const int j = OtherEnd(r, i);
      if (j == i) return;
      if (slot[j] < static_cast<std::int64_t>(start[i])) {
        slot[j] = static_cast<std::int64_t>(to.size());
        to.push_back(j);
        tie.push_back(0.0);
      }
      tie[static_cast<std::size_t>(slot[j])] += r.val;
    });
    // Neighbours in vertex order, so that both new networks list the same
    // lines in the same order.
    std::vector<std::pair<std::int32_t, double>> row;
    for (std::size_t e = start[i]; e < to.size(); ++e) row.emplace_back(to[e], tie[e]);
    std::sort(row.begin(), row.end());
    for (std::size_t e = 0; e < row.size(); ++e) {
      to[start[i] + e] = row[e].first;
      tie[start[i] + e] = row[e].second;
      total[i] += row[e].second;
    }
  }
  start[static_cast<std::size_t>(n) + 1] = to.size();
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
  for (int i = 1; i <= n; ++i) {
    if (i % 20000 == 0) ReportProgress(st, static_cast<double>(i) / (2.0 * n));
    if (total[i] != 0)
      for (std::size_t e = start[i]; e < start[i + 1]; ++e) p[e] = tie[e] / total[i];
  }

  // The arc j -> i is found from j's list: its proportion p(j, i).
  std::vector<double> share(static_cast<std::size_t>(n) + 1, 0.0), constraint(p.size(), 0.0);
  for (int i = 1; i <= n; ++i) {
    if (i % 20000 == 0) ReportProgress(st, 0.5 + static_cast<double>(i) / (2.0 * n));
    for (std::size_t e = start[i]; e < start[i + 1]; ++e) share[to[e]] = p[e];
    for (std::size_t e = start[i]; e < start[i + 1]; ++e) {
      const int j = to[e];
      double c = p[e];
      for (std::size_t f = start[j]; f < start[j + 1]; ++f) {
        const int q = to[f];
        if (q == i) continue;
        // p(q, j): q's tie to j over q's total.
        if (share[q] != 0 && total[q] != 0) c += share[q] * (tie[f] / total[q]);
      }
      constraint[e] = c * c;
    }
    for (std::size_t e = start[i]; e < start[i + 1]; ++e) share[to[e]] = 0.0;
  }
  ReportLine(st, finished);

  const std::string src = std::to_string(net.oznaka_tabele);
  net1* strength = CopyNetworkAddVertices(st, net, 0, false);
  strength->vsebina = std::to_string(strength->oznaka_tabele) + ". Proportional strength network of N" + src + Dim(n);
  net1* dyadic = CopyNetworkAddVertices(st, net, 0, false);
  dyadic->vsebina = std::to_string(dyadic->oznaka_tabele) + ". Dyadic constraint in N" + src + Dim(n);
  vec* aggregate = NewVector(st, n);
  for (int i = 1; i <= n; ++i) {
    double c = 0;
    for (std::size_t e = start[i]; e < start[i + 1]; ++e) {
      AddLine(*strength, i, to[e], 1, 1, p[e], false, {}, 0);
      AddLine(*dyadic, i, to[e], 1, 1, constraint[e], false, {}, 0);
      c += constraint[e];
    }
    aggregate->p[i] = total[i] == 0 ? 1.0 : c;
  }
  aggregate->vsebina = std::to_string(aggregate->oznaka_tabele) + ". Aggregate constraint in N" + src + Dim(n);
  st.CurrentNetwork = dyadic;
  LogLine(st, "V " + std::to_string(aggregate->oznaka_tabele) + " STRHOLES " + src + Dim(n));
  EndCommand(st);
  return true;
}

}  // namespace vexal
