// Agglomerative clustering in which only clusters joined by a line may merge (RELCONSTRAINT).
#include "clustering/relconstraint.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/memory.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

constexpr double kInfinity = 1e15;

std::string Num(std::int64_t x) { return std::to_string(x); }
std::size_t U(std::int64_t x) { return static_cast<std::size_t>(x); }

// A line between two nodes of the tree. `from` -> `to` for an arc.
struct ClusterLine {
  std::int32_t from, to;
  bool edge;
  double val;
  std::int64_t count;  // input lines it stands for (Average)
  bool live;
};

// The working lines and, per node, its ring: the lines in the order they
// were added, the newest last. A ring is walked from its newest line, then
// from its oldest on, as the rings of a network are.
class Forest {
 public:
  Forest(int nodes) : rings_(U(nodes) + 1) {}

  std::int32_t Add(std::int32_t from, std::int32_t to, bool edge, double val, std::int64_t count) {
    lines_.push_back({from, to, edge, val, count, true});
    const std::int32_t id = static_cast<std::int32_t>(lines_.size()) - 1;
    rings_[U(from)].push_back(id);
    rings_[U(to)].push_back(id);
    return id;
  }
  ClusterLine& L(std::int32_t id) { return lines_[U(id)]; }
  static std::int32_t Other(const ClusterLine& r, std::int32_t v) { return r.from == v ? r.to : r.from; }

  template <class F>
  void Walk(std::int32_t v, F f) {
    const std::vector<std::int32_t>& ring = rings_[U(v)];
    if (ring.empty()) return;
    const std::size_t size = ring.size();
    f(ring[size - 1]);
    for (std::size_t k = 0; k + 1 < size; ++k) f(ring[k]);
  }
  bool Empty(std::int32_t v) const { return rings_[U(v)].empty(); }
  // The first line of the ring from a to b (an edge either way, or the arc a -> b).
  std::int32_t Find(std::int32_t a, std::int32_t b, bool undirected) {
    std::int32_t found = -1;
    Walk(a, [&](std::int32_t id) {
      const ClusterLine& r = lines_[U(id)];
      if (found >= 0 || !r.live) return;
      if (undirected ? r.edge && Other(r, a) == b : !r.edge && r.from == a && r.to == b) found = id;
    });
    return found;
  }
  void RemoveConsumed(std::int32_t v) {
    std::vector<std::int32_t>& ring = rings_[U(v)];
    ring.erase(std::remove_if(ring.begin(), ring.end(), [&](std::int32_t id) { return !lines_[U(id)].live; }),
               ring.end());
  }

 private:
  std::vector<ClusterLine> lines_;
  std::vector<std::vector<std::int32_t>> rings_;
};

struct Merge {
  Forest& f;
  bool undirected;
  int method, strategy;

  // Whether the new node takes over a line of the tail (or head).
  bool Inherited(const ClusterLine& r, std::int32_t node, bool tail, bool both) const {
    if (both || r.edge) return true;
    const bool out = r.from == node;
    if (tail) return !out || strategy == kTolerant;
    return out || strategy != kStrict;
  }

  double Combine(double a, double b) const {
    return method == kConstraintMin ? std::min(a, b) : std::max(a, b);
  }

  void Run(std::int32_t tail, std::int32_t head, std::int32_t w, bool both) {
    std::vector<std::int32_t> touched;
    // The lines of w so far by their other end and kind, so that a merge
    // costs the lines of the two parts and no walk of w's growing ring.
    std::unordered_map<std::uint64_t, std::int32_t> ofW;
    auto key = [](std::int32_t x, bool edge, bool outOfW) {
      return static_cast<std::uint64_t>(x) << 2 | (edge ? 0u : outOfW ? 1u : 2u);
    };
    for (const std::int32_t node : {tail, head}) {
      const bool isTail = node == tail;
      std::vector<std::int32_t> ring;
      f.Walk(node, [&](std::int32_t id) { ring.push_back(id); });
      for (const std::int32_t id : ring) {
        ClusterLine r = f.L(id);
        if (!r.live) continue;
        const std::int32_t x = Forest::Other(r, node);
        touched.push_back(x);
        f.L(id).live = false;
        if (!Inherited(r, node, isTail, both)) continue;
        const std::int32_t from = r.edge || r.from == node ? w : x, to = from == w ? x : w;
        if (method == kConstraintAvg) {
          f.Add(from, to, r.edge, r.val, r.count);
          continue;
        }
        const std::uint64_t k = key(x, r.edge, from == w);
        const auto same = ofW.find(k);
        std::int32_t line;
        if (!isTail && same != ofW.end()) {
          line = same->second;
          f.L(line).val = Combine(f.L(line).val, r.val);
        } else {
          line = f.Add(from, to, r.edge, r.val, r.count);
          ofW.emplace(k, line);
        }
        if (!r.edge) {
          const auto opposite = ofW.find(key(x, false, from != w));
          if (opposite != ofW.end())
            f.L(opposite->second).val = f.L(line).val = Combine(f.L(opposite->second).val, f.L(line).val);
        }
      }
    }
    if (method == kConstraintAvg) Average(w);
    f.RemoveConsumed(tail);
    f.RemoveConsumed(head);
    f.RemoveConsumed(w);
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (const std::int32_t x : touched) f.RemoveConsumed(x);
  }

  // Lines of w to the same node are joined: the mean of the input lines
  // they stand for, both directions together.
  void Average(std::int32_t w) {
    std::vector<std::int32_t> ring;
    f.Walk(w, [&](std::int32_t id) { ring.push_back(id); });
    for (std::size_t a = 0; a < ring.size(); ++a) {
      ClusterLine& r = f.L(ring[a]);
      if (!r.live) continue;
      std::int64_t count0 = r.count, opposite = 0;
      double sum = r.val * static_cast<double>(r.count);
      std::int32_t partner = -1;
      for (std::size_t b = a + 1; b < ring.size(); ++b) {
        ClusterLine& s = f.L(ring[b]);
        if (!s.live || std::min(s.from, s.to) != std::min(r.from, r.to) ||
            std::max(s.from, s.to) != std::max(r.from, r.to))
          continue;
        sum += s.val * static_cast<double>(s.count);
        if (s.edge || s.from == r.from) {
          count0 += s.count;
          s.live = false;
        } else {
          opposite += s.count;
          if (partner < 0) partner = ring[b];
          else s.live = false;
        }
      }
      r.val = sum / static_cast<double>(count0 + opposite);
      r.count = count0;
      if (partner >= 0) {
        f.L(partner).val = r.val;
        f.L(partner).count = opposite;
      }
    }
  }
};

// The lines of the network as read once: an edge from its lower to its
// higher end, an arc from tail to head.
struct InputLine {
  std::int32_t from, to;
  double val;
  bool edge;
};

std::vector<InputLine> ReadLines(const net1& net) {
  std::vector<InputLine> out;
  out.reserve(net.LineCount());
  AdviseHugePages(out);
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    int t, h;
    LineTailHead(r, t, h);
    if (r.edge()) t = r.i(), h = r.j();
    out.push_back({t, h, r.val, r.edge()});
  });
  return out;
}

// The plain working lines: every merge copies the lines of both nodes to
// the new one in ring order.
class LineByLine {
 public:
  LineByLine(Forest& f, bool undirected, int method, int strategy)
      : f_(f), undirected_(undirected), merge_{f, undirected, method, strategy} {}

  bool Empty(std::int32_t v) { return f_.Empty(v); }
  // The value of the line between a and b (undirected: the edge; directed:
  // the arc a -> b, else b -> a), or infinity.
  double Between(std::int32_t a, std::int32_t b) {
    std::int32_t line = f_.Find(a, b, undirected_);
    if (line < 0 && !undirected_) line = f_.Find(b, a, false);
    return line >= 0 ? f_.L(line).val : kInfinity;
  }
  // One step of the chain: the lines of cur in ring order, a smaller value
  // (or an equal one back to prev) taking over.
  void Scan(std::int32_t cur, std::int32_t prev, double& v, std::int32_t& best) {
    bool any = false;
    f_.Walk(cur, [&](std::int32_t id) {
      const ClusterLine& r = f_.L(id);
      if (!r.live) return;
      const std::int32_t y = Forest::Other(r, cur);
      if (!any && best == 0) best = y;  // values beyond every bound still name a neighbour
      any = true;
      if (r.val < v || (r.val == v && y == prev)) {
        v = r.val;
        best = y;
      }
    });
  }
  bool Joined(std::int32_t tail, std::int32_t head) { return f_.Find(tail, head, undirected_) >= 0; }
  // Consumes the line tail -> head (and its opposite arc), merges both into
  // w and gives the height.
  double Join(std::int32_t tail, std::int32_t head, std::int32_t w) {
    const std::int32_t joining = f_.Find(tail, head, undirected_);
    const double height = f_.L(joining).val;
    f_.L(joining).live = false;
    bool both = undirected_;
    if (!undirected_) {
      const std::int32_t back = f_.Find(head, tail, false);
      if (back >= 0) {
        f_.L(back).live = false;
        both = true;
      }
    }
    merge_.Run(tail, head, w, both);
    return height;
  }

 private:
  Forest& f_;
  bool undirected_;
  Merge merge_;
};

// Edges of an undirected network whose values are distinct numbers below
// infinity, for Min or Max. No two live lines ever share a value (a merge
// keeps one of two values and drops the other), so a node's nearest line
// is the least of a heap and the order of its lines never decides
// anything. A new node takes over the lines, heap and number of the larger
// of its two parts; the smaller part's lines move over, or join the line
// already there to the same node.
class OrderFree {
 public:
  OrderFree(int n, int nodes, const std::vector<InputLine>& in, int method)
      : method_(method), slotOf_(U(nodes) + 1, 0), nodeOf_(U(n) + 1, 0), adj_(U(n) + 1), heap_(U(n) + 1) {
    for (int v = 1; v <= n; ++v) slotOf_[U(v)] = nodeOf_[U(v)] = v;
    std::size_t cap = 16;
    while (cap < 2 * in.size() + 2) cap *= 2;
    keys_.assign(cap, kNoKey);
    ids_.assign(cap, -1);
    lines_.reserve(in.size());
    std::vector<std::int32_t> degree(U(n) + 1, 0);
    for (const InputLine& r : in) ++degree[U(r.from)], ++degree[U(r.to)];
    for (int v = 1; v <= n; ++v) {
      adj_[U(v)].reserve(U(degree[U(v)]));
      heap_[U(v)].reserve(U(degree[U(v)]));
    }
    for (const InputLine& r : in) {
      const std::int32_t id = static_cast<std::int32_t>(lines_.size());
      lines_.push_back({r.from, r.to, r.val, true});
      Put(Key(r.from, r.to), id);
      for (const std::int32_t end : {r.from, r.to}) {
        adj_[U(end)].push_back(id);
        heap_[U(end)].push_back({r.val, id});
      }
    }
    for (auto& h : heap_) std::make_heap(h.begin(), h.end(), Later);
  }

  bool Empty(std::int32_t v) { return !Live(v) || Top(slotOf_[U(v)]) < 0; }
  double Between(std::int32_t a, std::int32_t b) {
    if (!Live(a) || !Live(b)) return kInfinity;  // a node merged away has no lines left
    const std::int32_t id = Get(Key(slotOf_[U(a)], slotOf_[U(b)]));
    return id >= 0 ? lines_[U(id)].val : kInfinity;
  }
  void Scan(std::int32_t cur, std::int32_t prev, double& v, std::int32_t& best) {
    const std::int32_t slot = slotOf_[U(cur)];
    const std::int32_t id = Top(slot);
    if (id < 0) return;
    const Line& r = lines_[U(id)];
    const std::int32_t y = nodeOf_[U(r.a == slot ? r.b : r.a)];
    if (best == 0) best = y;
    if (r.val < v || (r.val == v && y == prev)) {
      v = r.val;
      best = y;
    }
  }
  bool Joined(std::int32_t tail, std::int32_t head) { return Between(tail, head) != kInfinity; }
  double Join(std::int32_t tail, std::int32_t head, std::int32_t w) {
    std::int32_t large = slotOf_[U(tail)], small = slotOf_[U(head)];
    const std::int32_t joining = Take(Key(large, small));
    const double height = lines_[U(joining)].val;
    lines_[U(joining)].live = false;
    if (adj_[U(large)].size() < adj_[U(small)].size()) std::swap(large, small);
    std::vector<std::int32_t>& into = adj_[U(large)];
    std::vector<Entry>& heap = heap_[U(large)];
    for (const std::int32_t id : adj_[U(small)]) {
      Line& r = lines_[U(id)];
      if (!r.live) continue;
      const std::int32_t x = r.a == small ? r.b : r.a;
      Take(Key(small, x));
      const std::int32_t there = Get(Key(large, x));
      if (there >= 0) {
        Line& s = lines_[U(there)];
        const double val = method_ == kConstraintMin ? std::min(s.val, r.val) : std::max(s.val, r.val);
        r.live = false;
        if (val != s.val) {
          s.val = val;
          Push(heap, {val, there});
          Push(heap_[U(x)], {val, there});
        }
        continue;
      }
      (r.a == small ? r.a : r.b) = large;
      Put(Key(large, x), id);
      into.push_back(id);
      Push(heap, {r.val, id});
    }
    std::vector<std::int32_t>().swap(adj_[U(small)]);
    std::vector<Entry>().swap(heap_[U(small)]);
    slotOf_[U(w)] = large;
    nodeOf_[U(large)] = w;
    return height;
  }

 private:
  struct Line {
    std::int32_t a, b;  // slots
    double val;
    bool live;
  };
  struct Entry {
    double val;
    std::int32_t id;
  };
  static constexpr std::uint64_t kNoKey = ~std::uint64_t{0};
  // Whether the node still stands for its slot (not merged into another).
  bool Live(std::int32_t v) const { return nodeOf_[U(slotOf_[U(v)])] == v; }
  static bool Later(const Entry& x, const Entry& y) { return x.val > y.val; }
  static void Push(std::vector<Entry>& h, Entry e) {
    h.push_back(e);
    std::push_heap(h.begin(), h.end(), Later);
  }
  // The least live line of a slot, stale entries dropped; -1 when none.
  std::int32_t Top(std::int32_t slot) {
    std::vector<Entry>& h = heap_[U(slot)];
    while (!h.empty()) {
      const Entry& e = h.front();
      const Line& r = lines_[U(e.id)];
      if (r.live && r.val == e.val && (r.a == slot || r.b == slot)) return e.id;
      std::pop_heap(h.begin(), h.end(), Later);
      h.pop_back();
    }
    return -1;
  }
  static std::uint64_t Key(std::int32_t a, std::int32_t b) {
    if (a > b) std::swap(a, b);
    return static_cast<std::uint64_t>(a) << 32 | static_cast<std::uint32_t>(b);
  }
  // The line of each pair of slots: open addressing with linear probing,
  // removal by moving the later entries of the run back.
  std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (keys_.size() - 1);
  }
  void Put(std::uint64_t key, std::int32_t id) {
    std::size_t i = Home(key);
    while (keys_[i] != kNoKey && keys_[i] != key) i = (i + 1) & (keys_.size() - 1);
    keys_[i] = key;
    ids_[i] = id;
  }
  std::int32_t Get(std::uint64_t key) const {
    for (std::size_t i = Home(key); keys_[i] != kNoKey; i = (i + 1) & (keys_.size() - 1))
      if (keys_[i] == key) return ids_[i];
    return -1;
  }
  std::int32_t Take(std::uint64_t key) {
    const std::size_t mask = keys_.size() - 1;
    std::size_t i = Home(key);
    while (keys_[i] != kNoKey && keys_[i] != key) i = (i + 1) & mask;
    if (keys_[i] == kNoKey) return -1;
    const std::int32_t id = ids_[i];
    for (std::size_t j = (i + 1) & mask; keys_[j] != kNoKey; j = (j + 1) & mask) {
      const std::size_t home = Home(keys_[j]);
      // Entry j may fill the hole at i when its home does not lie in (i, j].
      if ((j > i && (home <= i || home > j)) || (j < i && home <= i && home > j)) {
        keys_[i] = keys_[j];
        ids_[i] = ids_[j];
        i = j;
      }
    }
    keys_[i] = kNoKey;
    ids_[i] = -1;
    return id;
  }

  int method_;
  std::vector<std::int32_t> slotOf_, nodeOf_;
  std::vector<std::vector<std::int32_t>> adj_;
  std::vector<std::vector<Entry>> heap_;
  std::vector<Line> lines_;
  std::vector<std::uint64_t> keys_;
  std::vector<std::int32_t> ids_;
};

// An edge with its value as a key that orders as the value does.
struct KeyedEdge {
  std::uint64_t key;
  std::int32_t from, to;
};

std::uint64_t OrderKey(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  return (bits & kSign) != 0 ? ~bits : bits | kSign;
}

double KeyValue(std::uint64_t key) {
  constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  return std::bit_cast<double>((key & kSign) != 0 ? key & ~kSign : ~key);
}

// The edges by increasing value when the values are distinct numbers below
// infinity; empty otherwise. Sixteen bits of the key at a time from the low
// end, a digit that all keys share skipped.
std::vector<KeyedEdge> EdgesByDistinctValue(const std::vector<InputLine>& in) {
  std::vector<KeyedEdge> a, b;
  AssignWithHugePages(a, in.size());
  AssignWithHugePages(b, in.size());
  constexpr std::size_t kDigits = std::size_t{1} << 16;
  auto digit = [](std::uint64_t key, int d) { return static_cast<std::size_t>(key >> (16 * d)) & (kDigits - 1); };
  std::vector<std::size_t> count(4 * kDigits, 0);
  for (std::size_t k = 0; k < in.size(); ++k) {
    if (!(in[k].val < kInfinity)) return {};  // also for values that are not numbers
    a[k] = {OrderKey(in[k].val), in[k].from, in[k].to};
    for (int d = 0; d < 4; ++d) ++count[U(d) * kDigits + digit(a[k].key, d)];
  }
  for (int d = 0; d < 4; ++d) {
    std::size_t* place = count.data() + U(d) * kDigits;
    if (!a.empty() && place[digit(a[0].key, d)] == a.size()) continue;
    std::size_t sum = 0;
    for (std::size_t x = 0; x < kDigits; ++x) sum += std::exchange(place[x], sum);
    for (const KeyedEdge& e : a) b[place[digit(e.key, d)]++] = e;
    a.swap(b);
  }
  for (std::size_t k = 1; k < a.size(); ++k)
    if (KeyValue(a[k - 1].key) == KeyValue(a[k].key)) return {};  // -0 and 0 too
  return a;
}

// Edges of an undirected network whose values are distinct numbers below
// infinity, for Min. The line between two nodes then stands for the least
// input edge between them, and a node's nearest line is its least edge
// leading out of it. With distinct values the nodes the chains make are
// those that joining the edges in increasing order makes (each node's least
// edge out joins it, whole, to the node on the other side), whatever the
// order of the merges: one pass over the edges gives every node the edge
// that will join it, and the chains only ask which node now holds that
// edge's far end.
class SpanningForest {
 public:
  SpanningForest(int n, int nodes, std::vector<KeyedEdge> byValue)
      : edges_(std::move(byValue)),
        parent_(U(n) + 1),
        size_(U(n) + 1, 1),
        root_(U(nodes) + 1, 0),
        node_(U(n) + 1),
        joiner_(U(n) + 1),
        edge_(U(2 * n) + 1, -1),
        far_(U(2 * n) + 1, 0),
        up_(U(2 * n) + 1, 0) {
    for (int v = 1; v <= n; ++v) parent_[U(v)] = root_[U(v)] = node_[U(v)] = joiner_[U(v)] = v;
    // The joins of the edges in increasing order, joiner_ standing for the
    // forest node of each set; then the sets start again as single vertices.
    std::int32_t made = n;
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(edges_.size()); ++k) {
      const KeyedEdge& e = edges_[U(k)];
      std::int32_t a = Find(e.from), b = Find(e.to);
      if (a == b) continue;
      const std::int32_t x = joiner_[U(a)], y = joiner_[U(b)];
      edge_[U(x)] = edge_[U(y)] = k;
      far_[U(x)] = e.to;
      far_[U(y)] = e.from;
      up_[U(x)] = up_[U(y)] = ++made;
      if (size_[U(a)] < size_[U(b)]) std::swap(a, b);
      parent_[U(b)] = a;
      size_[U(a)] += size_[U(b)];
      joiner_[U(a)] = made;
    }
    for (int v = 1; v <= n; ++v) {
      parent_[U(v)] = joiner_[U(v)] = v;
      size_[U(v)] = 1;
    }
  }

  bool Empty(std::int32_t v) { return root_[U(v)] == 0 || edge_[U(joiner_[U(root_[U(v)])])] < 0; }
  double Between(std::int32_t a, std::int32_t b) {
    const std::int32_t ra = root_[U(a)], rb = root_[U(b)];
    if (ra == 0 || rb == 0) return kInfinity;  // a node merged away has no lines left
    // Where the least edge of either leads into the other, it is the least
    // between them, as it is for every pair the chains ask about (a node and
    // its nearest); otherwise the first edge by value between them.
    for (const std::int32_t r : {ra, rb}) {
      const std::int32_t x = joiner_[U(r)];
      if (edge_[U(x)] >= 0 && Find(far_[U(x)]) == (r == ra ? rb : ra)) return Value(edge_[U(x)]);
    }
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(edges_.size()); ++k) {
      const std::int32_t x = Find(edges_[U(k)].from), y = Find(edges_[U(k)].to);
      if ((x == ra && y == rb) || (x == rb && y == ra)) return Value(k);
    }
    return kInfinity;
  }
  void Scan(std::int32_t cur, std::int32_t prev, double& v, std::int32_t& best) {
    const std::int32_t x = joiner_[U(root_[U(cur)])];
    if (edge_[U(x)] < 0) return;
    const double val = Value(edge_[U(x)]);
    const std::int32_t y = node_[U(Find(far_[U(x)]))];
    if (best == 0) best = y;
    if (val < v || (val == v && y == prev)) {
      v = val;
      best = y;
    }
  }
  bool Joined(std::int32_t tail, std::int32_t head) { return Between(tail, head) != kInfinity; }
  // The two nodes a chain joins are each other's nearest: the two parts of
  // one forest node, which the new node is.
  double Join(std::int32_t tail, std::int32_t head, std::int32_t w) {
    const double height = Between(tail, head);
    std::int32_t large = root_[U(tail)], small = root_[U(head)];
    if (size_[U(large)] < size_[U(small)]) std::swap(large, small);
    parent_[U(small)] = large;
    size_[U(large)] += size_[U(small)];
    joiner_[U(large)] = up_[U(joiner_[U(large)])];
    root_[U(tail)] = root_[U(head)] = 0;
    root_[U(w)] = large;
    node_[U(large)] = w;
    return height;
  }

 private:
  std::int32_t Find(std::int32_t v) {
    while (parent_[U(v)] != v) {
      parent_[U(v)] = parent_[U(parent_[U(v)])];
      v = parent_[U(v)];
    }
    return v;
  }
  double Value(std::int32_t k) const { return KeyValue(edges_[U(k)].key); }

  std::vector<KeyedEdge> edges_;            // by increasing value
  std::vector<std::int32_t> parent_, size_;  // sets of vertices, the size at roots
  std::vector<std::int32_t> root_, node_;    // node -> root of its set (0: merged away), root -> node
  std::vector<std::int32_t> joiner_;         // root -> the forest node its set is
  // Per forest node (vertices, then the joins in order): the edge that joins
  // it (-1: none), its end outside the node, and the node it joins into.
  std::vector<std::int32_t> edge_, far_, up_;
};

// Two lines from the same vertex to the same vertex (edges either way),
// found by bucketing the lines by their first end and marking the second.
bool HasParallelLines(const std::vector<InputLine>& in, int n) {
  std::vector<std::int32_t> start(U(n) + 2, 0), seen(U(n) + 1, 0);
  for (const InputLine& r : in) ++start[U(r.from) + 1];
  for (int v = 1; v <= n + 1; ++v) start[U(v)] += start[U(v) - 1];
  std::vector<std::int32_t> to, fill(start.begin(), start.end() - 1);
  AssignWithHugePages(to, in.size());
  for (const InputLine& r : in) to[U(fill[U(r.from)]++)] = r.to;
  for (int v = 1; v <= n; ++v)
    for (std::int32_t k = start[U(v)]; k < start[U(v) + 1]; ++k) {
      if (seen[U(to[U(k)])] == v) return true;
      seen[U(to[U(k)])] = v;
    }
  return false;
}

// The nearest-neighbour chains: from the top of the chain (or the lowest
// vertex not yet finished) to the nearest node, and on, until two nodes are
// each other's nearest; those merge into the next node number.
template <class Lines>
void MergeAlongChains(State& st, Lines& g, int n, clu1& tree, vec& heights, clu1& perm,
                      std::vector<std::int32_t>& left, std::vector<std::int32_t>& right,
                      std::int32_t& placed) {
  const int m = 2 * n - 1;
  std::vector<std::int32_t> chain;
  std::vector<char> finished(U(m) + 1, 0);
  std::int32_t finishedCount = 0, next = n, lowest = 1;
  auto place = [&](std::int32_t v) {
    if (v <= n) perm.p[U(++placed)] = v;
  };
  while (finishedCount < next) {
    ReportProgress(st, static_cast<double>(finishedCount) / next);
    std::int32_t t;
    if (!chain.empty()) {
      t = chain.back();
      chain.pop_back();
      if (finished[U(t)] != 0) continue;
    } else {
      while (lowest <= n && finished[U(lowest)] != 0) ++lowest;
      if (lowest > n) break;
      t = lowest;
    }
    if (g.Empty(t)) {
      finished[U(t)] = 1;
      ++finishedCount;
      continue;
    }
    std::int32_t prev = chain.empty() ? 0 : chain.back();
    double v = prev != 0 ? g.Between(prev, t) : kInfinity;
    chain.push_back(t);
    std::int32_t cur = t, best = 0;
    for (int i = 1;; ++i) {
      g.Scan(cur, prev, v, best);
      if (best == prev && i > 1) break;
      chain.push_back(best);
      prev = cur;
      cur = best;
      best = prev;
    }
    std::int32_t tail = prev, head = cur;
    if (!g.Joined(tail, head)) std::swap(tail, head);
    const std::int32_t w = ++next;
    tree.p[U(tail)] = tree.p[U(head)] = w;
    left[U(w)] = tail;
    right[U(w)] = head;
    place(tail);
    place(head);
    finished[U(tail)] = finished[U(head)] = 1;
    finishedCount += 2;
    heights.p[U(w)] = g.Join(tail, head, w);
    chain.pop_back();
    chain.pop_back();
    chain.push_back(w);
  }
}

}  // namespace

bool RelationalConstraintClustering(State& st, int method, int strategy, bool lineByLine) {
  const net1* net = st.CurrentNetwork;
  if (method < kConstraintMin || method > kConstraintAvg || strategy < kStrict || strategy > kTolerant) {
    ShowWarning(st, "Method must be 1 to 3 and strategy 1 to 3!");
    return false;
  }
  const int kind = st.CheckUndirectedOrDirected();
  if (kind == 0) return false;
  const int n = net->dimen, m = 2 * n - 1;
  std::vector<InputLine> input = ReadLines(*net);
  if (HasParallelLines(input, n)) {
    ShowWarning(st, "There are multiple lines in the network. Remove them first.");
    return false;
  }
  const bool undirected = kind == 1;
  static const char* const kMethods[] = {"[Min", "[Max", "[Avg"};
  static const char* const kStrategies[] = {"/Strict]", "/Leader]", "/Tolerant]"};
  const std::string tag = std::string(kMethods[method - 1]) + kStrategies[strategy - 1];
  BeginCommand(st, "Clustering with relational constraint " + tag);

  clu1* tree = NewPartition(st, m, true);
  vec* heights = NewVector(st, m);
  std::fill(heights->p.begin() + 1, heights->p.end(), -1.0);
  clu1* perm = NewPartition(st, n, false);
  std::vector<std::int32_t> left(U(m) + 1, 0), right(U(m) + 1, 0);
  std::int32_t placed = 0;
  std::vector<KeyedEdge> byValue;
  if (!lineByLine && (method == kConstraintMin || method == kConstraintMax) && undirected)
    byValue = EdgesByDistinctValue(input);
  if (!byValue.empty() && method == kConstraintMin) {
    std::vector<InputLine>().swap(input);
    SpanningForest g(n, m, std::move(byValue));
    MergeAlongChains(st, g, n, *tree, *heights, *perm, left, right, placed);
  } else if (!byValue.empty()) {
    std::vector<KeyedEdge>().swap(byValue);
    OrderFree g(n, m, input, method);
    std::vector<InputLine>().swap(input);
    MergeAlongChains(st, g, n, *tree, *heights, *perm, left, right, placed);
  } else {
    Forest f(m);
    for (const InputLine& r : input) f.Add(r.from, r.to, r.edge, r.val, 1);
    std::vector<InputLine>().swap(input);
    LineByLine g(f, undirected, method, strategy);
    MergeAlongChains(st, g, n, *tree, *heights, *perm, left, right, placed);
  }
  for (int v = 1; v <= n; ++v)
    if (tree->p[U(v)] == 0) perm->p[U(++placed)] = v;
  vec* sizes = NewVector(st, m);
  for (int x = 1; x <= m; ++x) sizes->p[U(x)] = x <= n ? 1 : -1;
  for (int w = n + 1; w <= m; ++w)
    if (left[U(w)] != 0) sizes->p[U(w)] = sizes->p[U(left[U(w)])] + sizes->p[U(right[U(w)])];

  const std::string tail = tag + " of N" + Num(net->oznaka_tabele);
  tree->vsebina = Num(tree->oznaka_tabele) + ". Clustering with relational constraint (tree) " + tail + " (" + Num(m) + ")";
  perm->vsebina = Num(perm->oznaka_tabele) + ". Clustering with relational constraint " + tail + " (" + Num(n) + ")";
  heights->vsebina = Num(heights->oznaka_tabele) + ". Clustering with relational constraint (heights) " + tail + " (" + Num(m) + ")";
  sizes->vsebina = Num(sizes->oznaka_tabele) + ". Clustering with relational constraint (size) " + tail + " (" + Num(m) + ")";
  st.CurrentPartition = tree;
  st.CurrentPermutation = perm;
  st.CurrentVector = sizes;
  LogLine(st, "C " + Num(tree->oznaka_tabele) + " RELCONSTRAINT " + Num(net->oznaka_tabele) + " [" + Num(method) +
                  " " + Num(strategy) + "] (" + Num(n) + ")");
  EndCommand(st);
  return true;
}

}  // namespace vexal
