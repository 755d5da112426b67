// The critical path method.
#include "analysis/cpm.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/adjacency.h"
#include "core/netops.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/partitions.h"
#include "objects/subnet.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

std::string Str(std::int64_t x) { return std::to_string(x); }

constexpr double kNoLatestTime = 1.7e308;

}  // namespace

bool ComputeCriticalPath(State& st, bool useValues, bool criticalOnly) {
  if (st.CurrentNetwork == nullptr) return false;
  const net1& net = *st.CurrentNetwork;
  const int n = net.dimen;
  auto duration = [useValues](double value) {
    return useValues ? value : value > RealEpsilon ? 1.0 : 0.0;
  };

  // Earliest times along Kahn's order. An edge stands at both ends as an
  // incoming line and a loop enters its own vertex, so neither ever lets
  // the order finish: both count as cycles.
  Adjacency g;
  BuildAdjacency(net, ModeOutput, WalkOrder::Any, g, true);
  std::vector<std::int32_t> indeg(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t w : g.adj) ++indeg[w];
  std::vector<std::int32_t> order;
  order.reserve(static_cast<std::size_t>(n));
  for (int v = 1; v <= n; ++v)
    if (indeg[v] == 0) order.push_back(v);
  std::vector<double> E(static_cast<std::size_t>(n) + 1, 0.0);
  for (std::size_t head = 0; head < order.size(); ++head) {
    const std::int32_t v = order[head];
    for (std::size_t e = g.start[v]; e < g.start[v + 1]; ++e) {
      const std::int32_t w = g.adj[e];
      E[w] = std::max(E[w], E[v] + duration(g.val[e]));
      if (--indeg[w] == 0) order.push_back(w);
    }
  }
  if (order.size() != static_cast<std::size_t>(n)) return false;

  // The length of the project and the latest times, backwards.
  double T = 0;
  for (int v = 1; v <= n; ++v)
    if (g.Degree(v) == 0 && E[v] > T) T = E[v];
  std::vector<double> L(static_cast<std::size_t>(n) + 1, kNoLatestTime);
  for (std::size_t k = order.size(); k-- > 0;) {
    const std::int32_t v = order[k];
    if (g.Degree(v) == 0) L[v] = T;
    for (std::size_t e = g.start[v]; e < g.start[v + 1]; ++e)
      L[v] = std::min(L[v], L[g.adj[e]] - duration(g.val[e]));
  }

  const std::string orig = Str(net.oznaka_tabele);
  const std::string tail = " in N" + orig + " (" + Str(n) + ")";
  auto ends = [](const lines& l) {
    int t, h;
    LineTailHead(l, t, h);
    return std::pair<int, int>{t, h};
  };
  auto critical = [&](const lines& l) {
    const auto [t, h] = ends(l);
    return std::abs(L[h] - E[t] - duration(l.val)) < 1e-4;
  };

  net1* total = nullptr;
  if (!criticalOnly) {
    // The total delays in a copy, the free delays in a copy of that.
    total = CopyNetworkAddVertices(st, net, 0, true);
    net1* free = CopyNetworkAddVertices(st, *total, 0, true);
    ForEachLine(*total, [&](linesp x) {
      lines& l = total->L(x);
      const auto [t, h] = ends(l);
      l.val = L[h] - E[t] - duration(l.val);
    });
    ForEachLine(*free, [&](linesp x) {
      lines& l = free->L(x);
      const auto [t, h] = ends(l);
      l.val = E[h] - E[t] - duration(l.val);
    });
    total->vsebina = Str(total->oznaka_tabele) + ". Total delay times of activities" + tail;
    free->vsebina = Str(free->oznaka_tabele) + ". Free delay times of activities" + tail;
  }

  // The critical states are the ends of the critical activities, and only
  // they make the critical path network. The critical lines are found once,
  // in the order of the lines: the pool in blocks of slots, several threads
  // at a time on a large network, each block's finds kept apart and joined
  // in block order.
  std::vector<std::vector<linesp>> found(static_cast<std::size_t>(SlotBlockCount(net)));
  ForEachLineInBlocks(net, [&](int b, linesp x) {
    if (critical(net.L(x))) found[static_cast<std::size_t>(b)].push_back(x);
  });
  clu1* c = NewPartition(st, n, true);
  c->vsebina = Str(c->oznaka_tabele) + ". Vertices on Critical Path" + tail;
  std::int32_t* cls = c->p.data();
  for (const std::vector<linesp>& block : found)
    for (linesp x : block) {
      const auto [t, h] = ends(net.L(x));
      cls[t] = cls[h] = 1;
    }
  std::vector<std::int32_t> map(static_cast<std::size_t>(n) + 1, 0);
  int k = 0;
  for (int v = 1; v <= n; ++v)
    if (cls[v] != 0) map[v] = ++k;
  const std::string what = useValues ? "(lengths)" : "(1)";
  if (!criticalOnly) {
    st.CommandResults[0] = -999999999;
    if (useValues) {
      for (std::vector<double>* times : {&E, &L}) {
        vec* V = NewVector(st, n);
        std::copy(times->begin() + 1, times->end(), V->p.begin() + 1);
        V->vsebina = Str(V->oznaka_tabele) + (times == &E ? ". The earliest possible times "
                                                           : ". The latest feasible times ") +
                     what + " of coming into states" + tail;
      }
    } else {
      for (std::vector<double>* times : {&E, &L}) {
        clu1* P = NewPartition(st, n, true);
        // Halves go to the even neighbour (the rounding mode of the program).
        for (int v = 1; v <= n; ++v) P->p[v] = static_cast<std::int32_t>(std::nearbyint((*times)[v]));
        P->vsebina = Str(P->oznaka_tabele) + (times == &E ? ". The earliest possible times "
                                                          : ". The latest feasible times ") +
                     what + " of coming into states" + tail;
      }
    }
    for (int v = 1; v <= n; ++v) st.CommandResults[0] = std::max(st.CommandResults[0], L[v]);
  }

  net1* cp = NetworkOfMappedVertices(st, net, k, map);
  for (const std::vector<linesp>& block : found)
    for (linesp x : block) {
      const lines& l = net.L(x);
      const auto [t, h] = ends(l);
      AddLine(*cp, map[t], map[h], l.k, l.nnum, duration(l.val), l.edge(), {}, net.LineOpis(x));
    }
  cp->vsebina = Str(cp->oznaka_tabele) + ". Critical Path " + what + " in N" + orig + " (" +
                Str(k) + ")";
  LogLine(st, "N " + Str(cp->oznaka_tabele) + " CPM " + orig + (useValues ? " L" : " 1") +
                  (criticalOnly ? " S " : " D ") + "(" + Str(k) + ")");
  st.CurrentNetwork = cp;
  return true;
}

}  // namespace vexal
