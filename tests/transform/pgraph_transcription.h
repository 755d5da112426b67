// The p-graph layers computed step by step as the method was first
// described: every vertex looked at in every tree sweep, and the depths of
// the sinks by a relaxation search from every source towards every sink
// (exponential on networks with many paths). Kept to check the program's
// longest paths in topological order, by the tests on small networks and by
// the benchmark on a generated genealogy.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "analysis/numberings.h"
#include "core/objects.h"
#include "core/state.h"
#include "core/store.h"

namespace vexal::test {

// The layers of vertices 1..n of the current network (element 0 is vertex
// 1); empty when it is not acyclic.
inline std::vector<std::int32_t> TranscribedPgraph(State& st) {
  using P = std::vector<std::int32_t>;
  const net1& net = *st.CurrentNetwork;
  const int n = net.dimen;
  const std::int32_t S0 = Infinity / 2;
  P p(n + 1, 0), trees;
  // Round i peels off vertices with fewer than two lines to unpeeled vertices, unless a neighbour
  // went in the same round. On the path 1-2-3 round 1 takes 1 and 3, where 2 is blocked by 1,
  // round 2 takes 2, and round 3 marks nothing and ends the loop.
  for (std::int32_t i = 1;; ++i) {
    bool marked = false;
    for (int v = 1; v <= n; ++v) {
      if (p[v] != 0) continue;
      bool blocked = false;
      int count = 0;
      ForEachLineAtVertex(net, v, ModeAll, [&](linesp x) {
        const int u = OtherEnd(net.L(x), v);
        if (p[u] == i) blocked = true;
        else if (p[u] == 0) ++count;
      });
      if (!blocked && count < 2) {
        p[v] = i;
        trees.push_back(v);
        marked = true;
      }
    }
    if (!marked) break;
  }
  std::vector<bool> core(n + 1);
  for (int v = 1; v <= n; ++v) core[v] = p[v] == 0;
  auto leaving = [&](int v, auto&& f) {
    ForEachLineAtVertex(net, v, ModeOutput, [&](linesp x) {
      const int u = OtherEnd(net.L(x), v);
      if (core[u]) f(x, u);
    });
  };
  auto entering = [&](int v, auto&& f) {
    ForEachLineAtVertex(net, v, ModeInput, [&](linesp x) {
      const int u = OtherEnd(net.L(x), v);
      if (core[u]) f(x, u);
    });
  };
  P sinks, sources;
  for (int v = 1; v <= n; ++v) {
    if (!core[v]) continue;
    int out = 0, in = 0;
    leaving(v, [&](linesp, int) { ++out; });
    entering(v, [&](linesp, int) { ++in; });
    if (out == 0) sinks.insert(sinks.begin(), v);
    else if (in == 0) sources.insert(sources.begin(), v);
  }
  P order(n + 1);
  if (!TopologicalOrder(st, order)) return {};
  // The peeling rounds are no longer needed once core and trees are filled. From here p holds
  // layers, and 0 means that a vertex has none yet.
  std::fill(p.begin(), p.end(), 0);
  P D(n + 1, 0), R(n + 1, 0);
  std::vector<linesp> pred(n + 1, NilLine);
  std::vector<bool> assigned(n + 1, false);
  while (!sources.empty()) {
    bool anchored = false;
    std::size_t at = 0;
    while (at < sources.size()) {
      const int s = sources[at];
      std::fill(R.begin(), R.end(), 0);
      for (int t : sinks) {
        // Depths count from S0 rather than 0, so that layers stay positive when offsets or steps
        // back lower them, and R can use 0 for a sink that s does not reach. A sink three arcs
        // away gets S0 + 3.
        D[s] = S0;
        P stack{s};
        while (!stack.empty()) {
          const int b = stack.back();
          stack.pop_back();
          leaving(b, [&](linesp x, int u) {
            // D keeps values from earlier searches. An empty pred marks u as not reached in this
            // one, so its old depth is overwritten; otherwise only a longer path replaces it and
            // puts u on the stack again.
            if (pred[u] == NilLine || D[u] < D[b] + 1) {
              pred[u] = x;
              D[u] = D[b] + 1;
              if (u != t) stack.push_back(u);
            }
          });
        }
        if (pred[t] != NilLine) {
          for (int y = t; y != s; y = OtherEnd(net.L(pred[y]), y)) R[y] = D[y];
          R[s] = D[s];
        }
        std::fill(pred.begin(), pred.end(), NilLine);
      }
      // Among sinks that already have a layer, the smallest gap decides. With p[t] = S0 + 5 and
      // R[t] = S0 + 3 the gap is 2, so s goes to S0 + 2 and no path from s to a placed sink gets
      // longer than its span of layers.
      std::int64_t g = Infinity;
      for (int t : sinks)
        if (R[t] != 0 && assigned[t]) g = std::min<std::int64_t>(g, p[t] - R[t]);
      // Once a source is anchored, a source that shares no placed sink waits. If it still shares
      // none at the end of the pass, the outer loop starts again without an anchor and gives it
      // offset 0.
      if (g == Infinity && anchored) {
        ++at;
        continue;
      }
      const std::int32_t off = g < Infinity ? static_cast<std::int32_t>(g) : 0;
      p[s] = R[s] + off;
      for (int t : sinks)
        if (R[t] != 0 && !assigned[t]) {
          p[t] = R[t] + off;
          assigned[t] = true;
        }
      sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(at));
      if (g == Infinity) {
        anchored = true;
        at = 0;
      }
    }
  }
  // Inner vertices wait until all their predecessors have layers and go one below the deepest, or
  // until all successors have and go one above the highest. The sweeps repeat because one
  // placement can enable another.
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 1; i <= n; ++i) {
      if (!core[i] || p[i] != 0) continue;
      int count = 0, ok = 0, best = 0;
      entering(i, [&](linesp, int u) {
        ++count;
        ok += p[u] >= 1;
        best = std::max(best, p[u]);
      });
      if (count > 0 && ok == count) {
        p[i] = best + 1;
        changed = true;
        continue;
      }
      count = ok = 0;
      best = Infinity;
      leaving(i, [&](linesp, int u) {
        ++count;
        ok += p[u] >= 1;
        best = std::min(best, p[u]);
      });
      if (count > 0 && ok == count) {
        p[i] = best - 1;
        changed = true;
      }
    }
  }
  // Going back through the peeling order hangs outer vertices on inner ones. The first line with
  // just one placed end gives the other end its layer, one more for a head and one less for a
  // tail. A vertex without placed neighbours starts at S0.
  for (auto it = trees.rbegin(); it != trees.rend(); ++it) {
    bool found = false, lastUnassigned = true;
    ForEachLineAtVertex(net, *it, ModeAll, [&](linesp x) {
      if (found) return;
      int a, b;
      LineTailHead(net.L(x), a, b);
      if ((p[a] > 0) != (p[b] > 0)) {
        if (p[a] > 0) p[b] = p[a] + 1;
        else p[a] = p[b] - 1;
        found = true;
      }
      lastUnassigned = p[a] <= 0 && p[b] <= 0;
    });
    if (!found && lastUnassigned) p[*it] = S0;
  }
  // Shifts the layers so that the smallest is 1: a lowest layer of S0 - 2 becomes 1, and S0
  // becomes 3.
  const std::int32_t g = *std::min_element(p.begin() + 1, p.end());
  for (int v = 1; v <= n; ++v) p[v] += 1 - g;
  return P(p.begin() + 1, p.end());
}

}  // namespace vexal::test
