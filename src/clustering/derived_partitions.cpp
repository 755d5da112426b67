// Partitions made from a network's structure or vertex data.
#include "clustering/derived_partitions.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "analysis/adjacency.h"
#include "analysis/bicomponents.h"
#include "analysis/components.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/intlists.h"
#include "core/text.h"
#include "objects/partitions.h"

namespace vexal {

namespace {

std::string Num(std::int64_t x) { return std::to_string(x); }
std::size_t U(std::int64_t x) { return static_cast<std::size_t>(x); }

bool EqualSize(const State& st) {
  return st.CurrentNetwork != nullptr && st.CurrentPartition != nullptr &&
         st.CurrentPartition->dimen == st.CurrentNetwork->dimen;
}

// The new current partition of n vertices titled "<c>. <text> (<n><tail>)"
// and its log line "C <c> <keyword> <operands> (<n>)".
void Publish(State& st, clu1* c, const std::string& text, const std::string& keyword,
             const std::string& operands, const std::string& tail = {}) {
  c->vsebina = Num(c->oznaka_tabele) + ". " + text + " (" + Num(c->dimen) + tail + ")";
  LogLine(st, "C " + Num(c->oznaka_tabele) + " " + keyword + " " + operands + " (" + Num(c->dimen) + ")");
}

// Tarjan's search started from `starts` in their order; each component
// gets the next counter value in the order the search completes it.
// `begin(v)` gives a cursor over v's neighbours and `step(v, cursor)` the
// next one (0: a neighbour the search passes over, -1: no more);
// `alone(v)` says that v has no neighbours at all, so that a start v is a
// component of its own at once, without the search's stacks.
// Iterative: a path of a million vertices is a valid input.
template <class Begin, class Step, class Alone>
void NumberComponents(const std::vector<std::int32_t>& starts, Begin begin, Step step, Alone alone,
                      std::vector<std::int32_t>& out, std::vector<std::int32_t>& index,
                      std::vector<std::int32_t>& low, std::vector<char>& onStack, std::int32_t& visits,
                      std::int32_t& counter) {
  std::vector<std::int32_t> stack;
  struct Frame {
    std::int32_t v;
    std::int64_t cursor;
  };
  std::vector<Frame> frames;
  auto enter = [&](std::int32_t v) {
    index[U(v)] = low[U(v)] = ++visits;
    stack.push_back(v);
    onStack[U(v)] = 1;
    frames.push_back({v, begin(v)});
  };
  for (const std::int32_t s : starts) {
    if (index[U(s)] != 0) continue;
    if (alone(s)) {
      index[U(s)] = low[U(s)] = ++visits;
      out[U(s)] = counter++;
      continue;
    }
    enter(s);
    while (!frames.empty()) {
      Frame& f = frames.back();
      const std::int32_t v = f.v;
      const std::int32_t w = step(v, f.cursor);
      if (w == 0) continue;
      if (w > 0) {
        if (index[U(w)] == 0) enter(w);
        else if (onStack[U(w)] != 0 && index[U(w)] < low[U(v)]) low[U(v)] = index[U(w)];
        continue;
      }
      if (low[U(v)] == index[U(v)]) {
        std::int32_t x;
        do {
          x = stack.back();
          stack.pop_back();
          onStack[U(x)] = 0;
          out[U(x)] = counter;
        } while (x != v);
        ++counter;
      }
      frames.pop_back();
      if (!frames.empty()) {
        const std::int32_t parent = frames.back().v;
        low[U(parent)] = std::min(low[U(parent)], low[U(v)]);
      }
    }
  }
}

// Everything reached along the neighbours in `adj` from the vertices in
// `queue`: `step(w)` is called for each neighbour met and says whether the
// search goes on through it.
template <class Step>
void Spread(const Adjacency& adj, std::vector<std::int32_t> queue, Step step) {
  for (std::size_t h = 0; h < queue.size(); ++h) {
    const std::int32_t v = queue[h];
    for (const std::int32_t* w = adj.Begin(v); w != adj.End(v); ++w)
      if (step(*w)) queue.push_back(*w);
  }
}

// The vertices of a partition by increasing class value, each class's in
// increasing number: a stable sort of the values as unsigned keys, sixteen
// bits at a time from the low end, skipping a half that all values share.
std::vector<std::int32_t> VerticesByClass(const clu1& q) {
  const int n = q.dimen;
  std::vector<std::int32_t> order(U(n)), other(U(n));
  std::iota(order.begin(), order.end(), 1);
  auto key = [&](std::int32_t v) { return static_cast<std::uint32_t>(q.p[U(v)]) ^ 0x80000000u; };
  std::vector<std::size_t> place(std::size_t{1} << 16);
  for (const int shift : {0, 16}) {
    std::fill(place.begin(), place.end(), 0);
    for (const std::int32_t v : order) ++place[(key(v) >> shift) & 0xffffu];
    if (n == 0 || place[(key(order[0]) >> shift) & 0xffffu] == U(n)) continue;
    std::size_t sum = 0;
    for (std::size_t& p : place) sum += std::exchange(p, sum);
    for (const std::int32_t v : order) other[place[(key(v) >> shift) & 0xffffu]++] = v;
    order.swap(other);
  }
  return order;
}

bool PartitionByKey(State& st, bool labels) {
  const net1* net = st.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) return false;
  const int n = net->dimen;
  BeginCommand(st, labels ? "Partition according to Vertex Labels" : "Partition according to Vertex Shapes");
  auto key = [&](std::int32_t v) -> const std::string& {
    return labels ? net->vd[U(v)].id : net->VertexDescription(v);
  };
  std::vector<std::int32_t> order(U(n));
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) { return key(a) < key(b); });
  clu1* c = NewPartition(st, n, true);
  std::int32_t cls = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k == 0 || key(order[k]) != key(order[k - 1])) ++cls;
    c->p[U(order[k])] = cls;
  }
  const std::string net0 = Num(net->oznaka_tabele);
  Publish(st, c, (labels ? "Name partition of N" : "Shapes partition of N") + net0,
          labels ? "NAMEC" : "SHAPEC", net0);
  EndCommand(st);
  return true;
}

}  // namespace

bool RefinePartition(State& st) {
  if (!EqualSize(st)) {
    ShowWarning(st, "Cannot Refine Partition!");
    return false;
  }
  const net1& net = *st.CurrentNetwork;
  const clu1& q = *st.CurrentPartition;
  const int n = net.dimen;
  const int mode = st.LineDirectionMode;
  // Only the class values present are visited, in increasing order: a class
  // 999999998 costs no more than a class 2.
  const std::vector<std::int32_t> order = VerticesByClass(q);
  clu1* r = NewPartition(st, n, true);
  std::vector<std::int32_t> index(U(n) + 1, 0), low(U(n) + 1, 0);
  std::vector<char> onStack(U(n) + 1, 0);
  std::int32_t visits = 0, counter = 1;
  // Only lines inside a class count, so a search never leaves its class:
  // one search over the vertices class by class numbers as one per class.
  Adjacency adj;
  BuildAdjacencyWithinClasses(net, mode, q.p, adj);
  NumberComponents(
      order, [&](std::int32_t v) { return static_cast<std::int64_t>(adj.start[U(v)]); },
      [&](std::int32_t v, std::int64_t& at) -> std::int32_t {
        return static_cast<std::size_t>(at) == adj.start[U(v) + 1] ? -1 : adj.adj[U(at++)];
      },
      [&](std::int32_t v) { return adj.start[U(v)] == adj.start[U(v) + 1]; },
      r->p, index, low, onStack, visits, counter);
  const std::string kind = mode == ModeOutput ? "Strong " : "Weak ";
  Publish(st, r, kind + " refinement of C" + Num(q.oznaka_tabele) + " according to N" + Num(net.oznaka_tabele),
          "REFINE", Num(q.oznaka_tabele) + " " + Num(net.oznaka_tabele) + " [" + Num(mode) + "]",
          ", comp=" + Num(counter - 1));
  return true;
}

bool ExpandPartitionGreedy(State& st, int depth) {
  if (!EqualSize(st)) {
    ShowWarning(st, "Network and Partition of equal size needed!");
    return false;
  }
  const net1& net = *st.CurrentNetwork;
  const clu1& q = *st.CurrentPartition;
  const int n = net.dimen;
  const int mode = st.LineDirectionMode;
  // Classes as sets that merge: a vertex holds a set (0: none), a merge
  // links one set under another, so that no step relabels whole classes.
  std::vector<std::int32_t> set(U(n) + 1, 0), parent(1, 0), value(1, 0);
  {
    std::vector<std::int32_t> sorted(q.p.begin() + 1, q.p.begin() + 1 + n);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (const std::int32_t x : sorted)
      if (x != 0) {
        parent.push_back(static_cast<std::int32_t>(parent.size()));
        value.push_back(x);
      }
    for (int v = 1; v <= n; ++v)
      if (q.p[U(v)] != 0)
        set[U(v)] = static_cast<std::int32_t>(std::lower_bound(value.begin() + 1, value.end(), q.p[U(v)]) -
                                              value.begin());
  }
  auto find = [&](std::int32_t s) {
    std::int32_t root = s;
    while (parent[U(root)] != root) root = parent[U(root)];
    while (parent[U(s)] != root) {
      const std::int32_t next = parent[U(s)];
      parent[U(s)] = root;
      s = next;
    }
    return root;
  };
  std::vector<std::int32_t> active;
  // A step that joins nothing leaves every later step nothing to do either:
  // a depth of millions ends as soon as the classes stop growing.
  bool changed = true;
  for (int step = 0; step < depth && changed; ++step) {
    changed = false;
    active.clear();
    for (int v = 1; v <= n; ++v)
      if (set[U(v)] != 0) active.push_back(v);
    for (const std::int32_t i : active)
      ForEachLineAtVertex(net, i, mode, [&](linesp x) {
        const std::int32_t j = OtherEnd(net.L(x), i);
        const std::int32_t si = find(set[U(i)]);
        if (set[U(j)] == 0) {
          set[U(j)] = si;
          changed = true;
          return;
        }
        const std::int32_t sj = find(set[U(j)]);
        if (sj != si) {
          parent[U(si)] = sj;  // i's class takes j's number
          changed = true;
        }
      });
  }
  clu1* r = NewPartition(st, n, true);
  for (int v = 1; v <= n; ++v) r->p[U(v)] = set[U(v)] == 0 ? 0 : value[U(find(set[U(v)]))];
  static const char* const kModes[] = {"Input ", "Output ", "All "};
  const std::string net0 = Num(net.oznaka_tabele), c0 = Num(q.oznaka_tabele);
  Publish(st, r, std::string(kModes[mode >= 0 && mode <= 2 ? mode : 2]) + " Greedy partition of N" + net0 +
                     " according to C" + c0 + " [" + Num(depth) + "]",
          "GREEDY", net0 + " " + c0 + " [" + Num(mode) + "," + Num(depth) + "]");
  return true;
}

namespace {

// Direction of a line seen from v for the p-clique test: an arc runs from
// its tail, an edge from its smaller end; a loop leaves and enters v.
bool RunsFrom(const lines& r, int v) {
  if (r.edge()) return r.i() == v;
  int t, h;
  LineTailHead(r, t, h);
  return t == v;
}
bool RunsInto(const lines& r, int v) {
  if (r.edge()) return r.j() == v;
  int t, h;
  LineTailHead(r, t, h);
  return h == v;
}

// Peels the periphery in passes (vertices in increasing order, a pass seeing
// the removals made earlier in it) until a pass classifies nothing. A vertex
// is looked at again only when its lines, or the count of a neighbour it
// has a mutual pair with, changed since its last visit: any other vertex
// would stay unclassified, so the passes keep their outcome without
// rescanning the whole network each time.
void PeelPeriphery(const net1& net, const RingSnapshot& rings, std::vector<std::int32_t>& p) {
  const int n = net.dimen;
  std::vector<char> removed(net.pool.top(), 0), touched(U(n) + 1, 0);
  // A vertex's lines not yet removed, a loop once.
  std::vector<std::int32_t> remaining(U(n) + 1, 0);
  for (int v = 1; v <= n; ++v) remaining[U(v)] = static_cast<std::int32_t>(rings.start[U(v) + 1] - rings.start[U(v)]);
  // The vertices still to visit in the next pass, and in this one beyond
  // the first pass, which visits every vertex (a min-heap).
  std::vector<std::int32_t> now, next;
  std::vector<int> queuedIn(U(n) + 1, 1);
  int pass = 1;
  std::int32_t current = 0;
  auto dirty = [&](std::int32_t w) {
    if (p[U(w)] != 0) return;
    if (w > current) {
      if (queuedIn[U(w)] == pass) return;
      queuedIn[U(w)] = pass;
      now.push_back(w);
      std::push_heap(now.begin(), now.end(), std::greater<>());
    } else if (queuedIn[U(w)] != pass + 1) {
      queuedIn[U(w)] = pass + 1;
      next.push_back(w);
    }
  };
  // Removes the line of v's ring entry e.
  auto remove = [&](std::int32_t v, const RingEntry& e) {
    removed[U(e.line)] = 1;
    const std::int32_t ends[2] = {std::min(v, e.other), std::max(v, e.other)};
    const int count = v == e.other ? 1 : 2;
    for (int k = 0; k < count; ++k) {
      touched[U(ends[k])] = 1;
      dirty(ends[k]);
    }
    for (int k = 0; k < count; ++k) {
      const std::int32_t x = ends[k];
      if (--remaining[U(x)] == 2)  // its mutual-pair neighbour may now qualify
        for (std::size_t at = rings.start[U(x)]; at < rings.start[U(x) + 1]; ++at)
          if (removed[U(rings.e[at].line)] == 0) dirty(rings.e[at].other);
    }
  };
  bool classified = true;
  auto visit = [&](std::int32_t v) {
    current = v;
    if (p[U(v)] != 0) return;
    const RingEntry* live[3] = {nullptr, nullptr, nullptr};
    int count = 0;
    for (std::size_t at = rings.start[U(v)]; at < rings.start[U(v) + 1] && count < 3; ++at)
      if (removed[U(rings.e[at].line)] == 0) live[count++] = &rings.e[at];
    if (count == 0) {
      p[U(v)] = touched[U(v)] != 0 ? 2 : 1;
      classified = true;
    } else if (count == 1) {
      p[U(v)] = pass == 1 ? 2 : 4;
      classified = true;
      remove(v, *live[0]);
    } else if (count == 2) {
      const std::int32_t w = live[0]->other;
      if (w != v && live[1]->other == w && RunsFrom(net.L(live[0]->line), v) != RunsFrom(net.L(live[1]->line), v) &&
          remaining[U(w)] == 2 && p[U(w)] == 0) {
        p[U(v)] = p[U(w)] = 3;
        classified = true;
        remove(v, *live[0]);
        remove(v, *live[1]);
      }
    }
  };
  classified = false;
  for (int v = 1; v <= n; ++v) visit(v);
  while (classified) {
    ++pass;
    current = 0;
    now.swap(next);
    next.clear();
    std::make_heap(now.begin(), now.end(), std::greater<>());
    classified = false;
    while (!now.empty()) {
      std::pop_heap(now.begin(), now.end(), std::greater<>());
      const std::int32_t v = now.back();
      now.pop_back();
      visit(v);
    }
  }
}

}  // namespace

bool PCliquesPartition(State& st, double p) {
  net1* netp = st.CurrentNetwork;
  if (netp == nullptr) return false;
  if (!(p >= 0 && p <= 1)) {
    ShowWarning(st, "Proportion of linkage must be a number from 0 to 1!");
    return false;
  }
  net1& net = *netp;
  const int n = net.dimen;
  const int mode = st.LineDirectionMode;
  const bool all = mode == ModeAll;
  clu1* c = NewPartition(st, n, true);
  std::vector<std::int32_t>& value = c->p;
  RingSnapshot rings;
  TakeRingSnapshot(net, rings);
  PeelPeriphery(net, rings, value);

  // Lines out of (and into) each vertex, and those leading to a vertex
  // whose value satisfies `inside`.
  std::vector<std::int32_t> out(U(n) + 1, 0), in(U(n) + 1, 0);
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    for (const int v : {r.i(), r.j()}) {
      if (all || RunsFrom(r, v)) ++out[U(v)];
      if (all || RunsInto(r, v)) ++in[U(v)];
      if (r.loop()) break;
    }
  });
  std::vector<std::int32_t> outIn(U(n) + 1, 0), inIn(U(n) + 1, 0);
  auto count = [&](std::int32_t v, auto inside) {
    outIn[U(v)] = inIn[U(v)] = 0;
    ForEachLineAtVertex(net, v, ModeAll, [&](linesp x) {
      const lines& r = net.L(x);
      if (!inside(value[U(OtherEnd(r, v))])) return;
      if (all || RunsFrom(r, v)) ++outIn[U(v)];
      if (all || RunsInto(r, v)) ++inIn[U(v)];
    });
  };
  auto passes = [&](std::int32_t v) {
    const double o = out[U(v)], i = in[U(v)];
    return o > 0 && p <= outIn[U(v)] / o && (all || (i > 0 && p <= inIn[U(v)] / i));
  };

  // Each block, as the search completes it, gives its group. The lines
  // between two members of a group are the lines between them in the
  // search's snapshot of the rings: a line between two vertices lies in
  // the one block holding both, however many blocks a vertex joins.
  std::int32_t g = 6;
  std::vector<std::int32_t> members, position(U(n) + 1, 0), failing;
  std::vector<std::int32_t> index, low, reached;
  std::vector<char> onStack;
  std::int32_t visits = 0;
  Adjacency directed;
  directed.n = -1;
  // The members still in the group being formed, a bit each: the walks
  // over the members' rings ask about every neighbour, at random, and a
  // large group's members are found in vertex order word by word.
  std::vector<std::uint64_t> groupBits(U(n) / 64 + 1, 0);
  auto inGroup = [&](std::int32_t v) { return (groupBits[U(v) >> 6] >> (U(v) & 63) & 1) != 0; };
  auto join = [&](std::int32_t v) { groupBits[U(v) >> 6] |= std::uint64_t{1} << (U(v) & 63); };
  auto leave = [&](std::int32_t v) { groupBits[U(v) >> 6] &= ~(std::uint64_t{1} << (U(v) & 63)); };
  // Calls f(line, w) for the lines of v in the ring snapshot whose other
  // end w is in the group.
  auto groupLines = [&](std::int32_t v, auto f) {
    for (std::size_t k = rings.start[U(v)]; k < rings.start[U(v) + 1]; ++k)
      if (inGroup(rings.e[k].other)) f(rings.e[k].line, rings.e[k].other);
  };
  SearchBlocksOfCurrentNetwork(st, rings, [&](const Block& block) {
    members.clear();
    for (const std::int32_t v : block.vertices)
      if (value[U(v)] == 0 || value[U(v)] == 6) members.push_back(v);
    if (members.empty()) return;
    ++g;
    const std::int32_t group = g;
    for (std::size_t k = 0; k < members.size(); ++k) {
      value[U(members[k])] = group;
      join(members[k]);
      position[U(members[k])] = static_cast<std::int32_t>(k);
    }
    // The counts inside the group; a loop leaves and enters it. A large
    // group's rings are read in the order they lie, not the block's order.
    auto countInside = [&](std::int32_t v) {
      outIn[U(v)] = inIn[U(v)] = 0;
      groupLines(v, [&](linesp x, std::int32_t) {
        if (all || RunsFrom(net.L(x), v)) ++outIn[U(v)];
        if (all || RunsInto(net.L(x), v)) ++inIn[U(v)];
      });
    };
    if (members.size() * 8 >= U(n)) {
      for (std::size_t k = 0; k < groupBits.size(); ++k)
        for (std::uint64_t bits = groupBits[k]; bits != 0; bits &= bits - 1)
          countInside(static_cast<std::int32_t>(k * 64 + U(std::countr_zero(bits))));
    } else {
      for (const std::int32_t v : members) countInside(v);
    }
    // The first failing candidate in list order leaves; the counts of its
    // group neighbours drop, which can only make them fail too.
    failing.clear();
    for (const std::int32_t v : members)
      if (!passes(v)) failing.push_back(position[U(v)]);
    std::make_heap(failing.begin(), failing.end(), std::greater<>());
    std::size_t left = members.size();
    while (!failing.empty()) {
      std::pop_heap(failing.begin(), failing.end(), std::greater<>());
      const std::int32_t v = members[U(failing.back())];
      failing.pop_back();
      if (value[U(v)] != group) continue;
      value[U(v)] = 6;
      leave(v);
      --left;
      groupLines(v, [&](linesp x, std::int32_t w) {
        const bool failed = !passes(w);
        if (all || RunsFrom(net.L(x), w)) --outIn[U(w)];
        if (all || RunsInto(net.L(x), w)) --inIn[U(w)];
        if (!failed && !passes(w)) {
          failing.push_back(position[U(w)]);
          std::push_heap(failing.begin(), failing.end(), std::greater<>());
        }
      });
    }
    if (left == 0) {
      --g;
      return;
    }
    if (all && left == block.vertices.size()) {
      // The whole block stays: its lines hold it together, one component
      // with the group's number.
      for (const std::int32_t v : members) leave(v);
      return;
    }
    std::vector<std::int32_t> starts;
    for (const std::int32_t v : members)
      if (value[U(v)] == group) starts.push_back(v);
    std::sort(starts.begin(), starts.end());
    std::int32_t counter = g;
    if (all) {
      // Along lines either way the search completes one component per
      // start, the whole of what the start reaches among the members: each
      // start not yet reached numbers what it reaches, and a member reached
      // leaves the group.
      for (const std::int32_t s0 : starts) {
        if (!inGroup(s0)) continue;
        leave(s0);
        reached.assign(1, s0);
        for (std::size_t h = 0; h < reached.size(); ++h) {
          const std::int32_t v = reached[h];
          value[U(v)] = counter;
          groupLines(v, [&](linesp, std::int32_t w) {
            leave(w);
            reached.push_back(w);
          });
        }
        ++counter;
      }
      g = counter - 1;
      return;
    }
    for (const std::int32_t v : starts) leave(v);
    // The search follows each vertex's ring in the mode: a snapshot of the
    // rings, made once for all groups, spares it the scattered line records.
    if (directed.n != n) {
      BuildAdjacency(net, mode, WalkOrder::Ring, directed);
      index.assign(U(n) + 1, 0);
      low.assign(U(n) + 1, 0);
      onStack.assign(U(n) + 1, 0);
    }
    NumberComponents(
        starts, [&](std::int32_t v) { return static_cast<std::int64_t>(directed.start[U(v)]); },
        [&](std::int32_t v, std::int64_t& at) -> std::int32_t {
          if (static_cast<std::size_t>(at) == directed.start[U(v) + 1]) return -1;
          const std::int32_t w = directed.adj[U(at++)];
          return value[U(w)] >= group ? w : 0;
        },
        [&](std::int32_t v) { return directed.start[U(v)] == directed.start[U(v) + 1]; },
        value, index, low, onStack, visits, counter);
    g = counter - 1;
  });
  for (int v = 1; v <= n; ++v)
    if (value[U(v)] == 6) {
      count(v, [](std::int32_t x) { return x >= 7; });
      if (!passes(v)) value[U(v)] = 5;
    }

  const std::string kind = mode == ModeOutput ? "Strong " : "Weak ";
  const std::string t = RealToStr(5, 2, p), net0 = Num(net.oznaka_tabele);
  c->vsebina = Num(c->oznaka_tabele) + ". " + kind + " P-Cliques partition of N" + net0 + " [" + t + "] (" +
               Num(n) + ")";
  LogLine(st, "C " + Num(c->oznaka_tabele) + " PCLIQUES " + net0 + "  [" + Num(mode) + "," +
                  LoggedReal(p, 2, 5) + "] (" + Num(n) + ")");
  return true;
}

bool BowTiePartition(State& st) {
  const net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  const int n = net->dimen;
  ReportLine(st, "");
  ReportLine(st, "Coding of classes in parititon");
  ReportLine(st, std::string(48, '-'));
  for (const char* line : {" 1 - LSSC: Largest Strongly Connected Component", " 2 - IN", " 3 - OUT",
                           " 4 - TUBES", " 5 - TENDRILS", " 0 - OTHERS"})
    ReportLine(st, line);
  ReportLine(st, std::string(49, '-'));
  std::vector<std::int32_t> strong, weak;
  int largest = 0;
  const int count = FindComponents(st, strong, 1, 1, false, largest);
  std::vector<std::int32_t> size(U(count) + 1, 0);
  for (int v = 1; v <= n; ++v) ++size[U(strong[U(v)])];
  std::int32_t biggest = 0;
  for (int k = 1; k <= count; ++k)
    if (biggest == 0 || size[U(k)] > size[U(biggest)]) biggest = k;
  clu1* c = NewPartition(st, n, true);
  std::vector<std::int32_t>& p = c->p;
  std::vector<std::int32_t> core;
  for (int v = 1; v <= n; ++v)
    if (biggest != 0 && strong[U(v)] == biggest) {
      p[U(v)] = 1;
      core.push_back(v);
    }
  auto claim = [&](std::int32_t value) {
    return [&p, value](std::int32_t w) {
      if (p[U(w)] != 0) return false;
      p[U(w)] = value;
      return true;
    };
  };
  // Only the sets reached count, so the neighbours may come in any order.
  Adjacency into, outOf;
  BuildAdjacency(*net, ModeInput, WalkOrder::Any, into);
  BuildAdjacency(*net, ModeOutput, WalkOrder::Any, outOf);
  Spread(into, core, claim(2));
  Spread(outOf, core, claim(3));
  // TUBES lie on paths from IN to OUT outside the core; the rest reached
  // from OUT backwards are TENDRILS.
  std::vector<std::int32_t> in, out;
  for (int v = 1; v <= n; ++v) {
    if (p[U(v)] == 2) in.push_back(v);
    if (p[U(v)] == 3) out.push_back(v);
  }
  std::vector<char> fromIn(U(n) + 1, 0), fromOut(U(n) + 1, 0);
  Spread(outOf, in, [&](std::int32_t w) {
    if (p[U(w)] != 0 || fromIn[U(w)] != 0) return false;
    fromIn[U(w)] = 1;
    return true;
  });
  Spread(into, out, [&](std::int32_t w) {
    if (p[U(w)] != 0 || fromOut[U(w)] != 0) return false;
    fromOut[U(w)] = 1;
    return true;
  });
  for (int v = 1; v <= n; ++v)
    if (fromOut[U(v)] != 0) p[U(v)] = fromIn[U(v)] != 0 ? 4 : 5;
  if (!core.empty()) {
    FindComponents(st, weak, 2, 1, false, largest);
    const std::int32_t home = weak[U(core.front())];
    for (int v = 1; v <= n; ++v)
      if (p[U(v)] == 0 && weak[U(v)] == home) p[U(v)] = 5;
  }
  const std::string net0 = Num(net->oznaka_tabele);
  Publish(st, c, "Bow-tie partition of N" + net0, "BOWTIE", net0);
  return true;
}

bool PartitionByVertexLabels(State& st) { return PartitionByKey(st, true); }
bool PartitionByVertexShapes(State& st) { return PartitionByKey(st, false); }

bool PartitionByTwoModeSets(State& st) {
  const net1* net = st.CurrentNetwork;
  if (net == nullptr || net->dimen2 == 0) return false;
  const int n = net->dimen;
  clu1* c = NewPartition(st, n, true);
  for (int v = 1; v <= n; ++v) c->p[U(v)] = v <= net->dimen2 ? 1 : 2;
  const std::string net0 = Num(net->oznaka_tabele);
  Publish(st, c, "2-Mode partition of N" + net0, "TWOMODEC", net0);
  return true;
}

}  // namespace vexal
