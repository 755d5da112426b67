// Strong and weak components of the current network.
#include "analysis/components.h"

#include <algorithm>

#include "analysis/adjacency.h"
#include "core/arrays.h"
#include "core/bracket.h"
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

// Tarjan's search, iterative, on a snapshot of the rings. comp[v] receives
// the completion number of v's component before the minimum is applied.
// A vertex's visit and low numbers lie side by side (one fetch per line);
// a vertex leaves the component stack by getting the visit number kDone,
// which no test "visited before v and still on the stack" passes.
// done(members, count) is called for each component as the search completes
// it; members[0] is its root, the vertex through which the search entered it.
template <class Done>
void Tarjan(const Adjacency& g, OuterProgress& progress, Done&& done) {
  const int n = g.n;
  constexpr std::int32_t kDone = 0x7fffffff;
  struct Numbers {
    std::int32_t visit, low;
  };
  std::vector<Numbers> num(static_cast<std::size_t>(n) + 1, Numbers{0, 0});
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

// Weak components by union of the ends of every line: the numbering in the
// order of the smallest vertex of each component does not depend on the
// order of the lines, so the rings need not be walked.
int WeakComponents(const net1& net, std::vector<std::int32_t>& comp, int minimum, int& largest) {
  const int n = net.dimen;
  std::vector<std::int32_t> parent(static_cast<std::size_t>(n) + 1);
  for (int v = 0; v <= n; ++v) parent[v] = v;
  auto find = [&](std::int32_t v) {
    while (parent[v] != v) {
      parent[v] = parent[parent[v]];
      v = parent[v];
    }
    return v;
  };
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    std::int32_t a = find(r.i()), b = find(r.j());
    if (a == b) return;
    if (a > b) std::swap(a, b);
    parent[b] = a;  // the smaller vertex stays the root
  });
  // Sizes at the roots (every root is the smallest vertex of its component).
  std::vector<std::int32_t>& size = parent;  // reused: roots first, sizes after
  std::vector<std::int32_t> root(static_cast<std::size_t>(n) + 1);
  for (int v = 1; v <= n; ++v) root[v] = find(v);
  std::fill(size.begin(), size.end(), 0);
  for (int v = 1; v <= n; ++v) ++size[root[v]];
  int count = 0;
  largest = 0;
  for (int v = 1; v <= n; ++v) {
    const std::int32_t r = root[v];
    if (r == v) {
      if (size[v] >= minimum) {
        ++count;
        largest = std::max(largest, static_cast<int>(size[v]));
        comp[v] = count;
      } else {
        comp[v] = 0;
      }
    } else {
      comp[v] = comp[r];
    }
  }
  return count;
}

int FindComponentsImpl(State& st, std::vector<std::int32_t>& comp, int mode, int minimum,
                       bool progress, int& largest, bool renumbered) {
  const net1& net = *st.CurrentNetwork;
  const int n = net.dimen;
  comp.assign(static_cast<std::size_t>(n) + 1, 0);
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
    Tarjan(g, p, [&](const std::int32_t* members, std::size_t size) {
      const bool counted = static_cast<std::int64_t>(size) >= minimum;
      for (std::size_t q = 0; q < size; ++q) comp[members[q]] = counted ? nextComp : 0;
      if (counted) {
        ++nextComp;
        largest = std::max(largest, static_cast<int>(size));
      }
    });
    count = nextComp - 1;
  }
  if (n > 1000000) ReportLine(st, RealToStr(7, 2, 100.0) + "% finished.");
  return count;
}

}  // namespace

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
