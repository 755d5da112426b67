// Layer partitions of genealogies.
#include "transform/genealogy.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "analysis/numberings.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/store.h"
#include "objects/partitions.h"
#include "transform/frame.h"

namespace vexal {

namespace {

// Computes a layer number for each vertex of the current network, or refines those of the current
// partition, and hands the result to Publish as a new partition. PgraphLayerValues is the shared
// base: PeelTrees takes trees off, CoreArcs holds the arcs that remain, SinkDepths measures paths
// through them, and the trees are hung back in reverse order. PgraphGenealogyLayers publishes
// those layers as they are, GenerationalLayers tightens them first. In the working vectors entry 0
// is unused and 0 means "no layer yet", so layering starts at kStart, midway to Infinity, with
// room on both sides, and is shifted to begin at 1 afterwards.
constexpr std::int32_t kStart = Infinity / 2;

// Arcs among a set of vertices as adjacency arrays, both ways.
struct CoreArcs {
  // The heads of arcs leaving v are out[outStart[v]] up to but not including out[outStart[v + 1]];
  // in and inStart hold the tails of entering arcs the same way. Multiple lines stay separate
  // entries and count in the degrees.
  std::vector<std::int32_t> outStart, out, inStart, in;

  CoreArcs(const net1& net, const std::vector<std::uint8_t>& member) {
    const int n = net.dimen;
    outStart.assign(static_cast<std::size_t>(n) + 2, 0);
    inStart.assign(static_cast<std::size_t>(n) + 2, 0);
    // Two passes over the same lines: this one counts, the second places. Counts go one index
    // higher, so that after the running sum below outStart[v] is the start of v's own part.
    ForEach(net, member, [&](int a, int b) {
      ++outStart[a + 1];
      ++inStart[b + 1];
    });
    for (int v = 1; v <= n; ++v) {
      outStart[v + 1] += outStart[v];
      inStart[v + 1] += inStart[v];
    }
    out.resize(static_cast<std::size_t>(outStart[n + 1]));
    in.resize(static_cast<std::size_t>(inStart[n + 1]));
    // Moving write positions, copied so that the start arrays stay intact while the second pass
    // fills the lists.
    std::vector<std::int32_t> o(outStart.begin(), outStart.end() - 1), i(inStart.begin(), inStart.end() - 1);
    ForEach(net, member, [&](int a, int b) {
      out[o[a]++] = b;
      in[i[b]++] = a;
    });
  }
  template <class F>
  static void ForEach(const net1& net, const std::vector<std::uint8_t>& member, F&& f) {
    ForEachLine(net, [&](linesp x) {
      int a, b;
      LineTailHead(net.L(x), a, b);
      if (member[a] != 0 && member[b] != 0) f(a, b);
    });
  }
  int OutDegree(int v) const { return outStart[v + 1] - outStart[v]; }
  int InDegree(int v) const { return inStart[v + 1] - inStart[v]; }
};

// The sweeps that peel trees hanging off the network, leaves first: in sweep
// i a vertex is marked i when at most one of its lines leads to an unmarked
// vertex and none to a vertex marked in the same sweep. Only the neighbours
// of the vertices marked in the previous sweep can become markable, so each
// sweep after the first looks at those alone, in vertex order. The marked
// vertices are pushed on `stack` in the order they were marked.
void PeelTrees(const net1& net, std::vector<std::int32_t>& p, std::vector<std::int32_t>& stack) {
  const int n = net.dimen;
  std::vector<std::int32_t> candidates;
  for (int v = 1; v <= n; ++v) candidates.push_back(v);
  std::vector<std::uint32_t> seen(static_cast<std::size_t>(n) + 1, 0);
  // Ends when a sweep marks nothing or leaves no unmarked neighbour. On the path 1-2-3, sweep 1
  // marks 1 and 3, while 2 is blocked by 1; sweep 2 marks 2. Vertices on a cycle of lines,
  // directions ignored, keep two unmarked neighbours and are never marked.
  for (std::int32_t sweep = 1; !candidates.empty(); ++sweep) {
    CheckStop();
    const std::size_t first = stack.size();
    for (int v : candidates) {
      if (p[v] != 0) continue;
      bool blocked = false;
      int count = 0;
      ForEachLineAtVertex(net, v, ModeAll, [&](linesp x) {
        if (blocked) return;
        const int u = OtherEnd(net.L(x), v);
        // Without this test both ends of a single line could go in one sweep, and neither would
        // have the other as a later neighbour to hang from.
        if (p[u] == sweep) blocked = true;
        else if (p[u] == 0) ++count;
      });
      if (blocked || count >= 2) continue;
      p[v] = sweep;
      stack.push_back(v);
    }
    candidates.clear();
    for (std::size_t k = first; k < stack.size(); ++k) {
      const int v = stack[k];
      ForEachLineAtVertex(net, v, ModeAll, [&](linesp x) {
        const int u = OtherEnd(net.L(x), v);
        // The sweep number serves as a stamp, so a vertex next to several newly marked ones
        // becomes a candidate once, with no clearing between sweeps.
        if (p[u] == 0 && seen[u] != static_cast<std::uint32_t>(sweep)) {
          seen[u] = static_cast<std::uint32_t>(sweep);
          candidates.push_back(u);
        }
      });
    }
    std::sort(candidates.begin(), candidates.end());
  }
}

// The longest path lengths from s to the sinks it reaches, over the arcs of
// the core, in topological order.
class SinkDepths {
 public:
  SinkDepths(const CoreArcs& arcs, const std::vector<std::int32_t>& position, int n)
      : arcs_(arcs), position_(position), stamp_(static_cast<std::size_t>(n) + 1, 0),
        dist_(static_cast<std::size_t>(n) + 1, 0) {}

  // (sink, longest path length) for every sink reached from s.
  std::vector<std::pair<std::int32_t, std::int32_t>> From(int s) {
    // A new round number makes all older stamps stale, so a search costs only what it reaches and
    // not a clearing of n entries.
    ++round_;
    reached_.clear();
    stack_.assign(1, s);
    stamp_[s] = round_;
    while (!stack_.empty()) {
      const int b = stack_.back();
      stack_.pop_back();
      reached_.push_back(b);
      for (int k = arcs_.outStart[b]; k < arcs_.outStart[b + 1]; ++k) {
        const int x = arcs_.out[k];
        if (stamp_[x] == round_) continue;
        stamp_[x] = round_;
        stack_.push_back(x);
      }
    }
    // In topological order each vertex comes after its predecessors, so its distance is final
    // before it is passed on. With arcs s to a, a to t and s to t, a is handled before t, and t
    // gets 2, not 1.
    std::sort(reached_.begin(), reached_.end(),
              [&](int a, int b) { return position_[a] < position_[b]; });
    // Only reached vertices are reset; that is enough, since every arc out of a reached vertex
    // ends at a reached one.
    for (int v : reached_) dist_[v] = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> sinks;
    for (int b : reached_) {
      if (arcs_.OutDegree(b) == 0) sinks.push_back({b, dist_[b]});
      for (int k = arcs_.outStart[b]; k < arcs_.outStart[b + 1]; ++k) {
        const int x = arcs_.out[k];
        dist_[x] = std::max(dist_[x], dist_[b] + 1);
      }
    }
    return sinks;
  }

 private:
  const CoreArcs& arcs_;
  const std::vector<std::int32_t>& position_;
  std::vector<std::uint32_t> stamp_;
  std::vector<std::int32_t> dist_;
  std::uint32_t round_ = 0;
  std::vector<std::int32_t> stack_, reached_;
};

void Report(State& st, bool report, const char* text) {
  if (report) ReportLine(st, text);
}

// Min and max over p[1..n] (0 and 0 for n = 0).
std::pair<std::int32_t, std::int32_t> Range(const std::vector<std::int32_t>& p) {
  if (p.size() < 2) return {0, 0};
  // Entry 0 is skipped because it belongs to no vertex and would distort the minimum.
  const auto [lo, hi] = std::minmax_element(p.begin() + 1, p.end());
  return {*lo, *hi};
}

// Expects values with n + 1 entries, entry 0 unused, and takes them over. Callers that need the
// depth for the title must read it before moving the vector in.
clu1* Publish(State& st, std::vector<std::int32_t> values, const std::string& title,
              const std::string& keyword, const std::string& operands) {
  clu1* c = NewPartition(st, static_cast<int>(values.size()) - 1, true);
  c->p = std::move(values);
  const std::string num = NumText(c->oznaka_tabele), dim = NumText(c->dimen);
  c->vsebina = num + ". " + title + " (" + dim + ")";
  LogLine(st, "C " + num + " " + keyword + " " + operands + " (" + dim + ")");
  return c;
}

}  // namespace

// While it runs, p holds first the sweep marks of PeelTrees and only later layers. When the result
// is false p still holds those marks, so a caller must not use it.
bool PgraphLayerValues(State& st, std::vector<std::int32_t>& p, bool report) {
  const net1& net = *st.CurrentNetwork;
  const int n = net.dimen;
  p.assign(static_cast<std::size_t>(n) + 1, 0);
  Report(st, report, "Reducing trees");
  std::vector<std::int32_t> trees;
  PeelTrees(net, p, trees);
  Report(st, report, "Determining depths of sink vertices");
  std::vector<std::int32_t> order(static_cast<std::size_t>(n) + 1, 0);
  if (!TopologicalOrder(st, order)) return false;
  std::vector<std::int32_t> position(static_cast<std::size_t>(n) + 1, 0);
  for (int k = 1; k <= n; ++k) position[order[k]] = k;
  std::vector<std::uint8_t> core(static_cast<std::size_t>(n) + 1, 0);
  // Unmarked vertices form the core. This must be read off before p is cleared below for use as
  // layers.
  for (int v = 1; v <= n; ++v) core[v] = p[v] == 0 ? 1 : 0;
  const CoreArcs arcs(net, core);
  // The sources, in the order of a list to whose front each is added.
  std::vector<std::int32_t> sources;
  for (int v = n; v >= 1; --v)
    if (core[v] != 0 && arcs.OutDegree(v) > 0 && arcs.InDegree(v) == 0) sources.push_back(v);
  std::fill(p.begin(), p.end(), 0);
  std::vector<std::uint8_t> assigned(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> sinksOf(static_cast<std::size_t>(n) + 1);
  std::vector<std::uint8_t> known(static_cast<std::size_t>(n) + 1, 0);
  SinkDepths depths(arcs, position, n);
  const std::size_t total = sources.size();
  std::size_t placed = 0;
  // Each outer pass places at least one source: the first one visited either shares a placed sink
  // or becomes the pass's anchor at kStart. Once there is an anchor, sources without a placed sink
  // wait for a later pass.
  while (!sources.empty()) {
    bool anchored = false;
    std::size_t at = 0;
    while (at < sources.size()) {
      const int s = sources[at];
      if (known[s] == 0) {
        CheckStop();  // one search may cover the whole network
        sinksOf[s] = depths.From(s);
        known[s] = 1;
      }
      const auto& sinks = sinksOf[s];
      std::int64_t g = Infinity;
      // The smallest slack wins, so that no placed sink ends up nearer than its longest path. With
      // sinks at kStart + 5 (d = 2) and kStart + 4 (d = 3) the slacks are 3 and 1; s goes to
      // kStart + 1, and an unplaced sink with d = 2 to kStart + 3.
      for (auto [t, d] : sinks)
        if (assigned[t] != 0) g = std::min<std::int64_t>(g, p[t] - (kStart + d));
      if (g == Infinity && anchored) {
        ++at;
        continue;
      }
      const std::int32_t off = g < Infinity ? static_cast<std::int32_t>(g) : 0;
      p[s] = kStart + off;
      for (auto [t, d] : sinks)
        if (assigned[t] == 0) {
          p[t] = kStart + d + off;
          assigned[t] = 1;
        }
      sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(at));
      // A placed source is not visited again, so the memory of its list is released at once; the
      // swap frees it where clear() would keep the capacity.
      std::vector<std::pair<std::int32_t, std::int32_t>>().swap(sinksOf[s]);
      if (++placed % 1024 == 0 && report) ReportProgress(st, static_cast<double>(placed) / total);
      if (g == Infinity) {
        anchored = true;
        // The anchor has just placed sinks, so sources passed over or still ahead may now share
        // one; the scan starts again from the front.
        at = 0;
      }
    }
  }
  Report(st, report, "Determining depth of non tree vertices");
  // Sources and sinks of the core have layers by now. A vertex whose parents are all placed goes
  // one below the deepest; failing that, one whose children are all placed goes one above the
  // highest. In an acyclic core some unplaced vertex always has all its parents placed, so the
  // sweeps fill every gap.
  for (bool changed = true; changed;) {
    CheckStop();
    changed = false;
    for (int i = 1; i <= n; ++i) {
      if (core[i] == 0 || p[i] != 0) continue;
      auto extreme = [&](const std::vector<std::int32_t>& start, const std::vector<std::int32_t>& list,
                         bool largest, std::int32_t& value) {
        if (start[i] == start[i + 1]) return false;
        value = largest ? 0 : Infinity;
        for (int k = start[i]; k < start[i + 1]; ++k) {
          const std::int32_t x = p[list[k]];
          // A single neighbour without a layer rules this side out for now; a later sweep tries
          // again.
          if (x < 1) return false;
          value = largest ? std::max(value, x) : std::min(value, x);
        }
        return true;
      };
      std::int32_t value = 0;
      if (extreme(arcs.inStart, arcs.in, true, value)) p[i] = value + 1;
      else if (extreme(arcs.outStart, arcs.out, false, value)) p[i] = value - 1;
      else continue;
      changed = true;
    }
  }
  Report(st, report, "Adding trees");
  // Reverse order is essential: when v was peeled, at most one of its lines led to a vertex not
  // yet peeled, and that neighbour already has its layer here. So at most one line can place v.
  for (auto it = trees.rbegin(); it != trees.rend(); ++it) {
    const int v = *it;
    bool found = false, lastUnassigned = true;
    ForEachLineAtVertex(net, v, ModeAll, [&](linesp x) {
      if (found) return;
      int tail, head;
      LineTailHead(net.L(x), tail, head);
      const bool a = p[tail] > 0, b = p[head] > 0;
      if (a != b) {
        if (a) p[head] = p[tail] + 1;
        else p[tail] = p[head] - 1;
        found = true;
      }
      lastUnassigned = !a && !b;
    });
    // No neighbour is placed, so v was the last vertex peeled from a part that is wholly a tree,
    // or is isolated. It becomes the root that the rest of its part hangs from.
    if (!found && lastUnassigned) p[v] = kStart;
  }
  const auto [lo, hi] = Range(p);
  // For the single arc 1 to 2, vertex 2 is the root at kStart and 1 gets kStart - 1; the shift
  // turns them into layers 2 and 1.
  for (int v = 1; v <= n; ++v) p[v] = p[v] + 1 - lo;
  (void)hi;
  return true;
}

void GenealogyLayers(State& st) {
  const net1& net = *st.CurrentNetwork;
  const int n = net.dimen;
  std::vector<std::int32_t> p(static_cast<std::size_t>(n) + 1, 0), queue;
  std::int32_t m = kStart;
  for (int v = 1; v <= n; ++v) {
    if (p[v] != 0) continue;
    p[v] = kStart;
    queue.assign(1, v);
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int x = queue[head];
      ForEachLineAtVertex(net, x, ModeAll, [&](linesp l) {
        const lines& r = net.L(l);
        const int u = OtherEnd(r, x);
        // The first line to reach a vertex decides its layer, and later lines are not compared
        // with it. That is why cycles do no harm here, but also why an arc may join layers that
        // are not adjacent.
        if (p[u] != 0) return;
        int tail, h;
        LineTailHead(r, tail, h);
        p[u] = r.edge() ? p[x] : tail == x ? p[x] + 1 : p[x] - 1;
        m = std::min(m, p[u]);
        queue.push_back(u);
      });
    }
  }
  // With arcs 1 to 2 and 3 to 1, the layers are kStart, kStart + 1 and kStart - 1; m is the last
  // of these, and the result is 2, 3, 1.
  for (int v = 1; v <= n; ++v)
    if (p[v] > 0) p[v] = p[v] - m + 1;
  const std::string s = NumText(net.oznaka_tabele);
  Publish(st, std::move(p), "Genealogy layers in N" + s, "GENLAYER", s);
}

bool PgraphGenealogyLayers(State& st) {
  std::vector<std::int32_t> p;
  if (!PgraphLayerValues(st, p, true)) {
    ShowWarning(st, "Network is not acyclic!");
    return false;
  }
  const std::int32_t depth = Range(p).second;
  const std::string s = NumText(st.CurrentNetwork->oznaka_tabele);
  Publish(st, std::move(p), "Genealogical layers in N" + s + ", depth=" + NumText(depth), "GENLAYER", s);
  return true;
}

bool GenealogyLayersByOption(State& st) {
  if (st.options.GedcomPgraph) return PgraphGenealogyLayers(st);
  GenealogyLayers(st);
  return true;
}

bool GenerationalLayers(State& st) {
  std::vector<std::int32_t> p;
  if (!PgraphLayerValues(st, p, true)) {
    ShowWarning(st, "Network is not acyclic!");
    return false;
  }
  const net1& net = *st.CurrentNetwork;
  const int n = net.dimen;
  std::vector<std::int32_t> g(static_cast<std::size_t>(n) + 1);
  std::vector<std::pair<std::int32_t, std::int32_t>> arcs;
  ForEachLine(net, [&](linesp x) {
    int tail, head;
    LineTailHead(net.L(x), tail, head);
    arcs.push_back({tail, head});
  });
  std::int32_t rounds = std::max(Range(p).second, 1);
  // Each round first pulls children up to just below their deepest parent, then pushes parents
  // down to just above their highest child. Only round 1 pins parentless vertices to layer 1 and
  // childless ones to layer m; round 2 leaves them free, so childless vertices can move back up.
  // With arcs 1 to 2, 2 to 3 and 4 to 3, vertex 4 ends on layer 2, next to its child.
  for (int round = 1; round <= 2; ++round) {
    const bool first = round == 1;
    for (std::int32_t sweep = 0; sweep < rounds; ++sweep) {
      CheckStop();  // a sweep per layer: thousands of them on a deep network
      std::fill(g.begin(), g.end(), 0);
      // g is worked out from the layers before the sweep, so a change travels one arc per sweep;
      // hence a sweep per layer.
      for (auto [t, h] : arcs) g[h] = std::max(g[h], p[t]);
      if (first)
        for (int v = 1; v <= n; ++v)
          if (g[v] == 0) p[v] = 1;
      for (auto [t, h] : arcs)
        if (g[h] + 1 < p[h]) p[h] = g[h] + 1;
    }
    const std::int32_t m = std::max(Range(p).second, 1);
    for (std::int32_t sweep = 0; sweep < m; ++sweep) {
      CheckStop();
      std::fill(g.begin(), g.end(), Infinity);
      for (auto [t, h] : arcs) g[t] = std::min(g[t], p[h]);
      if (first)
        for (int v = 1; v <= n; ++v)
          if (g[v] == Infinity) p[v] = m;
      for (auto [t, h] : arcs)
        if (p[t] < g[t] - 1) p[t] = g[t] - 1;
    }
    rounds = m;
  }
  const std::int32_t depth = std::max(Range(p).second, 1);
  const std::string s = NumText(net.oznaka_tabele);
  Publish(st, std::move(p), "Generational layers in N" + s + ", depth=" + NumText(depth), "GENERATION", s);
  return true;
}

bool RefineLayers(State& st) {
  const net1& net = *st.CurrentNetwork;
  const clu1& source = *st.CurrentPartition;
  const int n = source.dimen;
  // Works on a copy, so the source partition stays unchanged, also when a warning ends the command
  // halfway.
  std::vector<std::int32_t> p(source.p.begin(), source.p.begin() + n + 1);
  std::vector<std::pair<std::int32_t, std::int32_t>> arcs;
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    if (r.edge() || r.loop()) return;
    int tail, head;
    LineTailHead(r, tail, head);
    if (tail <= n && head <= n) arcs.push_back({tail, head});
  });
  // A cycle of arcs inside a layer would move its vertices down for ever.
  {
    std::vector<std::int32_t> indeg(static_cast<std::size_t>(n) + 1, 0), start(static_cast<std::size_t>(n) + 2, 0),
        next, queue;
    for (auto [t, h] : arcs)
      if (p[t] == p[h]) ++start[t + 1];
    for (int v = 1; v <= n; ++v) start[v + 1] += start[v];
    next.resize(static_cast<std::size_t>(start[n + 1]));
    std::vector<std::int32_t> fill(start.begin(), start.end() - 1);
    for (auto [t, h] : arcs)
      if (p[t] == p[h]) {
        next[fill[t]++] = h;
        ++indeg[h];
      }
    for (int v = 1; v <= n; ++v)
      if (indeg[v] == 0) queue.push_back(v);
    // Removes vertices with no remaining arc from their own layer, again and again. What is left
    // with indeg above 0 lies on a cycle or behind one in the same layer, so its layer is the
    // right one to name.
    for (std::size_t k = 0; k < queue.size(); ++k)
      for (int e = start[queue[k]]; e < start[queue[k] + 1]; ++e)
        if (--indeg[next[e]] == 0) queue.push_back(next[e]);
    for (int v = 1; v <= n; ++v)
      if (indeg[v] > 0) {
        ShowWarning(st, "Cannot refine layers: the arcs inside layer " + NumText(p[v]) + " form a cycle!");
        return false;
      }
  }
  std::vector<std::uint8_t> mark(static_cast<std::size_t>(n) + 1);
  std::vector<std::int32_t> byValue;
  bool any = false;
  for (bool changed = true; changed;) {
    CheckStop();
    changed = false;
    std::fill(mark.begin(), mark.end(), 0);
    for (auto [t, h] : arcs)
      if (p[t] == p[h]) mark[h] = 1;
    byValue.resize(static_cast<std::size_t>(n));
    for (int v = 1; v <= n; ++v) byValue[v - 1] = v;
    std::stable_sort(byValue.begin(), byValue.end(), [&](int a, int b) { return p[a] < p[b]; });
    // The number of layers opened so far in this pass, by which all later layers shift. With a and
    // b in layer 1, c in layer 2 and an arc a to b, a stays, b goes to 2, count becomes 1 and c
    // goes to 3. A chain inside one layer takes several passes, one more layer each.
    std::int32_t count = 0;
    for (std::size_t k = 0; k < byValue.size();) {
      const std::int32_t value = p[byValue[k]];
      bool moved = false;
      for (; k < byValue.size() && p[byValue[k]] == value; ++k) {
        const int j = byValue[k];
        // Added up in 64 bits so that a class number near the 32-bit limit is caught before it is
        // stored.
        const std::int64_t layer = static_cast<std::int64_t>(value) + count + (mark[j] == 1 ? 1 : 0);
        if (layer > std::numeric_limits<std::int32_t>::max()) {
          ShowWarning(st, "Cannot refine layers: layer " + NumText(value) +
                              " would be moved beyond the largest class number!");
          return false;
        }
        if (mark[j] == 1) changed = moved = true;
        p[j] = static_cast<std::int32_t>(layer);
        mark[j] = 2;
      }
      // Each vertex is moved once per pass (the vertices of one layer are
      // consecutive in the sort order and still hold their old value).
      if (moved) ++count;
    }
    any = any || changed;
  }
  if (!any) ShowWarning(st, "No change!");
  const std::string c = NumText(source.oznaka_tabele), s = NumText(net.oznaka_tabele);
  Publish(st, std::move(p), "Layers refinement of C" + c + " according to N" + s, "REFLAY", c + " " + s);
  return true;
}

}  // namespace vexal
