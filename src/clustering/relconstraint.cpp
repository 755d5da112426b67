// Agglomerative clustering in which only clusters joined by a line may merge (RELCONSTRAINT).
#include "clustering/relconstraint.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <optional>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/memory.h"
#include "core/objects.h"
#include "core/parallel.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

constexpr double kInfinity = 1e15;

// Whether a value takes part in the scans' comparisons: NaN is smaller than
// no value, and no value is smaller than it, so no least line is NaN.
bool Ordered(double x) { return !std::isnan(x); }

// a + b, and of two NaNs the first: which of two NaNs an addition gives
// back is the compiler's choice of operand order, so that a mean of lines
// valued NaN would otherwise depend on how the code around it is compiled.
double Plus(double a, double b) { return std::isnan(a) ? a : a + b; }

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
        sum = Plus(sum, s.val * static_cast<double>(s.count));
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

// Values by a pair of slots: open addressing with linear probing, removal
// by moving the later entries of the run back. A key and its value share
// one entry, so that a lookup at a random place misses the cache once.
template <class V>
class SlotPairTable {
 public:
  // Room for at least `room` entries; `none` is what an absent pair gives.
  void Reserve(std::size_t room, V none) {
    std::size_t cap = 16;
    shift_ = 60;
    while (cap < room) cap *= 2, --shift_;
    AssignWithHugePages(entries_, cap, Entry{kNoKey, none});
    used_ = 0;
    none_ = none;
  }
  static std::uint64_t Key(std::int32_t a, std::int32_t b) {
    if (a > b) std::swap(a, b);
    return static_cast<std::uint64_t>(a) << 32 | static_cast<std::uint32_t>(b);
  }
  V Get(std::uint64_t key) const {
    const Entry& e = entries_[Probe(key)];
    return e.key == kNoKey ? none_ : e.val;
  }
  // The entry of the key, or null.
  V* Find(std::uint64_t key) {
    Entry& e = entries_[Probe(key)];
    return e.key == kNoKey ? nullptr : &e.val;
  }
  void Prefetch(std::uint64_t key) const { __builtin_prefetch(&entries_[Home(key)]); }
  // The entry of the key, made when absent.
  V& At(std::uint64_t key) {
    Entry& e = entries_[Probe(key)];
    if (e.key == kNoKey) ++used_;
    e.key = key;
    return e.val;
  }
  V Take(std::uint64_t key) {
    const std::size_t i = Probe(key);
    if (entries_[i].key == kNoKey) return none_;
    const V taken = entries_[i].val;
    TakeAt(i);
    return taken;
  }
  // Whether the entries fill three quarters of the room.
  bool Crowded() const { return 4 * used_ > 3 * entries_.size(); }
  // Takes out every entry whose key `keep` refuses, in place; the room
  // doubles when the entries kept still fill half of it.
  template <class Keep>
  void Sweep(Keep keep) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      while (entries_[i].key != kNoKey && !keep(entries_[i].key)) TakeAt(i);
    if (2 * used_ <= entries_.size()) return;
    std::vector<Entry> old;
    old.swap(entries_);
    --shift_;
    AssignWithHugePages(entries_, 2 * old.size(), Entry{kNoKey, none_});
    for (const Entry& e : old)
      if (e.key != kNoKey) entries_[Probe(e.key)] = e;
  }

 private:
  static constexpr std::uint64_t kNoKey = ~std::uint64_t{0};
  struct Entry {
    std::uint64_t key;
    V val;
  };
  // Empties entry i, the later entries of its run moving back.
  void TakeAt(std::size_t i) {
    const std::size_t mask = entries_.size() - 1;
    for (std::size_t j = (i + 1) & mask; entries_[j].key != kNoKey; j = (j + 1) & mask) {
      const std::size_t home = Home(entries_[j].key);
      // Entry j may fill the hole at i when its home does not lie in (i, j].
      if ((j > i && (home <= i || home > j)) || (j < i && home <= i && home > j)) {
        entries_[i] = entries_[j];
        i = j;
      }
    }
    entries_[i] = {kNoKey, none_};
    --used_;
  }
  // The top bits of the product, which every bit of the key moves: pairs
  // with one end in common do not crowd into a few runs.
  std::size_t Home(std::uint64_t key) const { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }
  std::size_t Probe(std::uint64_t key) const {
    std::size_t i = Home(key);
    while (entries_[i].key != kNoKey && entries_[i].key != key) i = (i + 1) & (entries_.size() - 1);
    return i;
  }
  std::vector<Entry> entries_;
  std::size_t used_ = 0;
  V none_{};
  int shift_ = 60;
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
    pairs_.Reserve(2 * in.size() + 2, -1);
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
      pairs_.At(Key(r.from, r.to)) = id;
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
    const std::int32_t id = pairs_.Get(Key(slotOf_[U(a)], slotOf_[U(b)]));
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
    const std::int32_t joining = pairs_.Take(Key(large, small));
    const double height = lines_[U(joining)].val;
    lines_[U(joining)].live = false;
    if (adj_[U(large)].size() < adj_[U(small)].size()) std::swap(large, small);
    std::vector<std::int32_t>& into = adj_[U(large)];
    std::vector<Entry>& heap = heap_[U(large)];
    for (const std::int32_t id : adj_[U(small)]) {
      Line& r = lines_[U(id)];
      if (!r.live) continue;
      const std::int32_t x = r.a == small ? r.b : r.a;
      pairs_.Take(Key(small, x));
      const std::int32_t there = pairs_.Get(Key(large, x));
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
      pairs_.At(Key(large, x)) = id;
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
  static std::uint64_t Key(std::int32_t a, std::int32_t b) { return SlotPairTable<std::int32_t>::Key(a, b); }

  int method_;
  std::vector<std::int32_t> slotOf_, nodeOf_;
  std::vector<std::vector<std::int32_t>> adj_;
  std::vector<std::vector<Entry>> heap_;
  std::vector<Line> lines_;
  SlotPairTable<std::int32_t> pairs_;  // the line of each pair of slots
};

// Whether two of the first few thousand lines have equal values (-0 and 0
// too): integer values, or a few values repeated, show their ties there, so
// that no sort of all values need run to find one.
bool TieAmongFirst(const std::vector<InputLine>& in) {
  const std::size_t probe = std::min<std::size_t>(in.size(), 4096);
  std::unordered_set<double> first(2 * probe);
  for (std::size_t k = 0; k < probe; ++k)
    if (!first.insert(in[k].val).second) return true;
  return false;
}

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

// A list that keeps up to kInside entries in its own record, so that the
// short lists of most nodes cost no second place in memory.
template <class T, std::uint32_t kInside = 3>
class ShortList {
 public:
  ShortList() {}
  ShortList(ShortList&& x) noexcept : size_(x.size_), cap_(x.cap_) {
    if (cap_ > kInside)
      outside_ = x.outside_;
    else
      std::copy(x.inside_, x.inside_ + size_, inside_);
    x.size_ = 0;
    x.cap_ = kInside;
  }
  ShortList(const ShortList&) = delete;
  ShortList& operator=(const ShortList&) = delete;
  ~ShortList() { Release(); }
  T* begin() { return cap_ > kInside ? outside_ : inside_; }
  T* end() { return begin() + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t k) { return begin()[k]; }
  // Takes entry k out, the last entry taking its place.
  void Remove(std::size_t k) { begin()[k] = begin()[--size_]; }
  void Clear() { size_ = 0; }
  // Fetches the entries ahead when they lie outside the record.
  void Prefetch() const {
    if (cap_ > kInside) __builtin_prefetch(outside_);
  }
  void Release() {
    if (cap_ > kInside) delete[] outside_;
    cap_ = kInside;
    size_ = 0;
  }
  void Add(const T& x) {
    if (size_ == cap_) {
      T* more = new T[2 * cap_];
      std::copy(begin(), end(), more);
      if (cap_ > kInside) delete[] outside_;
      outside_ = more;
      cap_ *= 2;
    }
    begin()[size_++] = x;
  }

 private:
  std::uint32_t size_ = 0, cap_ = kInside;
  union {
    T* outside_;
    T inside_[kInside];
  };
};

// Makes v hold n default elements, its room marked for huge pages before
// they are made (see AdviseHugePages).
template <class T>
void SizeWithHugePages(std::vector<T>& v, std::size_t n) {
  v.reserve(n);
  AdviseHugePages(v);
  v.resize(n);
}

// Arcs a strategy drops are looked up by their end in the larger part of a
// merge: per vertex the arcs out of it unless Tolerant, into it when Strict.
void ListDroppableArcs(const std::vector<InputLine>& in, int n, bool directed, int strategy,
                       std::vector<ShortList<std::int32_t>>& outs, std::vector<ShortList<std::int32_t>>& ins) {
  if (directed && strategy != kTolerant) {
    SizeWithHugePages(outs, U(n) + 1);
    for (std::size_t k = 0; k < in.size(); ++k) outs[U(in[k].from)].Add(static_cast<std::int32_t>(k));
  }
  if (directed && strategy == kStrict) {
    SizeWithHugePages(ins, U(n) + 1);
    for (std::size_t k = 0; k < in.size(); ++k) ins[U(in[k].to)].Add(static_cast<std::int32_t>(k));
  }
}

// Makes room for at least `size` elements in v (at least 16), doubling its
// room; room of a megabyte or more is marked for huge pages before the
// elements move in.
template <class T>
void Grow(std::vector<T>& v, std::size_t size) {
  if (size <= v.capacity()) return;
  std::vector<T> more;
  more.reserve(std::max({size, 2 * v.capacity(), std::size_t{16}}));
  if (more.capacity() * sizeof(T) >= (std::size_t{1} << 20)) AdviseHugePages(more);
  more.assign(v.begin(), v.end());
  v.swap(more);
}

// The arcs a strategy drops, per slot, for Min and Max: a vertex's own arcs
// as read, then those that moved in with merges, in chunks of one common
// pool. No slot allocates or frees anything of its own (most vertices have
// more arcs than a short list holds, and a million small blocks made on one
// thread and freed on another cost more than the merges themselves); a
// slot's list is let go by forgetting it. Arcs come out in the order added.
class ArcLists {
 public:
  bool empty() const { return heads_.empty(); }
  // Per vertex the arcs out of it (byTail) or into it, in input order.
  void Make(const std::vector<InputLine>& in, int n, bool byTail) {
    AssignWithHugePages(heads_, U(n) + 2, Head{0, 0, -1, -1});
    for (const InputLine& r : in) ++heads_[U(byTail ? r.from : r.to) + 1].own;
    for (int v = 1; v <= n + 1; ++v) heads_[U(v)].own += heads_[U(v) - 1].own;
    AssignWithHugePages(own_, in.size());
    for (std::size_t k = 0; k < in.size(); ++k)
      own_[U(heads_[U(byTail ? in[k].from : in[k].to)].own++)] = static_cast<std::int32_t>(k);
    // own now ends each vertex's arcs, where the next vertex's start.
    for (int v = n + 1; v >= 1; --v) heads_[U(v)].ownEnd = heads_[U(v)].own, heads_[U(v)].own = heads_[U(v) - 1].own;
    heads_[0].ownEnd = heads_[0].own = 0;
  }
  void Add(std::int32_t slot, std::int32_t id) {
    Head& h = heads_[U(slot)];
    if (h.last < 0 || pool_[U(h.last)].count == kChunk) {
      const std::int32_t c = static_cast<std::int32_t>(pool_.size());
      Grow(pool_, pool_.size() + 1);
      pool_.push_back({0, -1, {}});
      (h.last < 0 ? h.first : pool_[U(h.last)].next) = c;
      h.last = c;
    }
    Chunk& c = pool_[U(h.last)];
    c.id[c.count++] = id;
  }
  template <class F>
  void ForEach(std::int32_t slot, F f) const {
    const Head& h = heads_[U(slot)];
    for (std::int32_t k = h.own; k < h.ownEnd; ++k) f(own_[U(k)]);
    for (std::int32_t c = h.first; c >= 0; c = pool_[U(c)].next)
      for (std::int32_t k = 0; k < pool_[U(c)].count; ++k) f(pool_[U(c)].id[k]);
  }
  void Release(std::int32_t slot) { heads_[U(slot)] = {0, 0, -1, -1}; }

 private:
  static constexpr std::int32_t kChunk = 6;
  // own_[own, ownEnd): the vertex's own arcs; first and last: its chunks.
  struct Head {
    std::int32_t own, ownEnd, first, last;
  };
  struct Chunk {
    std::int32_t count, next;
    std::int32_t id[kChunk];
  };
  std::vector<Head> heads_;
  std::vector<std::int32_t> own_;
  std::vector<Chunk> pool_;
};

// The steps of a heap of (value, label) with four children to an entry: a
// pop walks half as many levels as in a binary heap, the four children side
// by side. Entries are ordered by value, then label.
template <class Entry>
bool QuadLess(const Entry& x, const Entry& y) {
  return x.val < y.val || (x.val == y.val && x.label < y.label);
}
// Puts e at place k of h or above it, the greater parents moving down.
template <class Entry>
void QuadSiftUp(std::vector<Entry>& h, std::size_t k, const Entry e) {
  while (k > 0) {
    const std::size_t up = (k - 1) / 4;
    if (!QuadLess(e, h[up])) break;
    h[k] = h[up];
    k = up;
  }
  h[k] = e;
}
// Puts e at place k of h or below it, the least children moving up.
template <class Entry>
void QuadSiftDown(std::vector<Entry>& h, std::size_t k, const Entry e) {
  const std::size_t n = h.size();
  for (;;) {
    const std::size_t first = 4 * k + 1;
    if (first >= n) break;
    std::size_t least = first;
    for (std::size_t c = first + 1; c < std::min(first + 4, n); ++c)
      if (QuadLess(h[c], h[least])) least = c;
    if (!QuadLess(h[least], e)) break;
    h[k] = h[least];
    k = least;
  }
  h[k] = e;
}
// Makes a heap of h's entries in whatever order they stand.
template <class Entry>
void QuadMakeHeap(std::vector<Entry>& h) {
  for (std::size_t k = h.size() / 4 + 1; k-- > 0;)
    if (k < h.size()) QuadSiftDown(h, k, h[k]);
}

struct HeapEntry {
  double val;
  std::int32_t label, id;
};
class QuadHeap {
 public:
  bool empty() const { return h_.empty(); }
  std::size_t size() const { return h_.size(); }
  const HeapEntry& top() const { return h_.front(); }
  void clear() { h_.clear(); }
  void reserve(std::size_t n) { h_.reserve(n); }
  void push(const HeapEntry& e) {
    const std::size_t k = h_.size();
    if (k == h_.capacity()) Grow(h_, k + 1);
    h_.push_back(e);
    QuadSiftUp(h_, k, e);
  }
  void pop() {
    const HeapEntry e = h_.back();
    h_.pop_back();
    if (!h_.empty()) QuadSiftDown(h_, 0, e);
  }
  // Makes a heap of entries added with add().
  void add(const HeapEntry& e) { h_.push_back(e); }
  void order() { QuadMakeHeap(h_); }

 private:
  std::vector<HeapEntry> h_;
};

// A block's lines at consecutive places buf[lo, hi) of one array, with room
// at both ends, so that a walk of the block reads memory in order. A line's
// label is its place less the origin: growing either end moves the places
// and leaves the labels as they were.
struct PlacedLines {
  std::unique_ptr<std::int32_t[]> buf;
  std::int64_t origin = 0;
  std::uint32_t cap = 0, lo = 0, hi = 0;

  // Room for `front` more places before lo and `back` more after hi.
  void Room(std::size_t front, std::size_t back) {
    if (lo >= front && cap - hi >= back) return;
    const std::size_t size = hi - lo;
    const std::size_t newFront = lo >= front ? lo : std::max({front, size, std::size_t{8}});
    const std::size_t newBack = cap - hi >= back ? cap - hi : std::max({back, size, std::size_t{8}});
    Hold(buf.get() + lo, size, newFront, newBack, static_cast<std::int64_t>(lo) - origin);
  }
  // Holds the `size` lines from `from` with room before and after them, the
  // first one labelled `first`.
  void Hold(const std::int32_t* from, std::size_t size, std::size_t front, std::size_t back, std::int64_t first) {
    auto more = std::make_unique_for_overwrite<std::int32_t[]>(front + size + back);
    std::copy(from, from + size, more.get() + front);
    buf = std::move(more);
    cap = static_cast<std::uint32_t>(front + size + back);
    lo = static_cast<std::uint32_t>(front);
    hi = static_cast<std::uint32_t>(front + size);
    origin = static_cast<std::int64_t>(front) - first;
  }
};

// Min and Max networks whose values are numbers below infinity, undirected
// with ties among them or directed: the rings of the plain merge, kept
// without copying lines. There a node's ring holds its lines in the order
// they were made: first those made with the node, to nodes older than it,
// in the order the merge walked its two parts; then the lines to each node
// made after it, in the order of their making. So every line belongs to
// the block of its younger end; a node's ring is its block followed by its
// lines to younger nodes by their numbers, the two arcs to one node in the
// order of that node's block; and a merge lays out the rings of both parts,
// each from its newest line on, as the block of the new node. The new node
// takes the slot of its larger part, whose block stays where it is: only
// the smaller part's lines and the larger part's lines to younger nodes
// move. A vertex keeps its lines to other vertices in the order read. A
// line to a younger node is listed at its older end with the slot and the
// value of the line: its place in the ring follows from the number of the
// node that now holds the slot. A block is a run of lines whose labels grow
// along the ring, with a heap of (value, label) for its first least line;
// lines that leave a block are passed over where they were. Arcs both ways
// between a made node and another have had one value since they were made:
// which of the two comes first matters only once a strategy drops one. The
// arcs a strategy does not pass on die where they are: the larger part
// finds them in its lists of arcs out and in.
class RingsByAge {
 public:
  RingsByAge(int n, int nodes, const std::vector<InputLine>& in, int method, bool directed, int strategy)
      : n_(n), method_(method), strategy_(strategy), directed_(directed), merged_(U(n) / 64 + 1, 0) {
    // Every large array is read at random places: in huge pages it misses
    // the address cache far less. The lines and the nodes' records are made
    // on another thread meanwhile: the two fill different memory from the
    // same input.
    TaskAside made([&] {
      lines_.reserve(in.size());
      AdviseHugePages(lines_);
      for (const InputLine& r : in) lines_.push_back({r.val, 0, r.from, r.to, kNoBlock});
      SizeWithHugePages(blocks_, U(n) + 1);
      AssignWithHugePages(left_, U(n) + 1);
      SizeWithHugePages(slots_, U(n) + 1);
      for (int v = 1; v <= n; ++v) slots_[U(v)].node = v;
      if (directed_ && strategy_ != kTolerant) outs_.Make(in, n, true);
      if (directed_ && strategy_ == kStrict) ins_.Make(in, n, false);
    });
    AssignWithHugePages(slotOf_, U(nodes) + 1);
    AssignWithHugePages(nodeOf_, U(n) + 1);
    AssignWithHugePages(vertices_, U(n) + 2, VertexRec{0, kNone, 0, 0, Pick{}});
    for (int v = 1; v <= n; ++v) slotOf_[U(v)] = nodeOf_[U(v)] = v;
    for (const InputLine& r : in) {
      ++vertices_[U(r.from) + 1].start;
      ++vertices_[U(r.to) + 1].start;
    }
    for (int v = 1; v <= n; ++v) vertices_[U(v) + 1].start += vertices_[U(v)].start;
    AssignWithHugePages(vertexLines_, U(vertices_[U(n) + 1].start));
    std::vector<std::int32_t> fill(U(n) + 1);
    for (int v = 1; v <= n; ++v) fill[U(v)] = vertices_[U(v)].start;
    for (std::size_t k = 0; k < in.size(); ++k) {
      const InputLine& r = in[k];
      const std::int32_t id = static_cast<std::int32_t>(k);
      vertexLines_[U(fill[U(r.from)]++)] = {r.val, id, r.to};
      vertexLines_[U(fill[U(r.to)]++)] = {r.val, id, r.from};
    }
    for (int v = 1; v <= n; ++v) {
      VertexRec& x = vertices_[U(v)];
      x.last = End(v);
      for (std::int32_t k = x.start; k < x.last; ++k)
        if (Ordered(vertexLines_[U(k)].val) && (x.least < 0 || vertexLines_[U(k)].val < vertexLines_[U(x.least)].val))
          x.least = k;
      if (x.least >= 0) x.first = VertexPick(x.least);
    }
    made.Wait();
  }

  bool Empty(std::int32_t v) {
    ahead_.set = false;
    if (!Live(v)) return true;
    const std::int32_t s = slotOf_[U(v)];
    return slots_[U(s)].younger.empty() && (v > n_ ? BlockLast(s) : VertexLast(v)).id < 0;
  }
  // The line from a to b (directed: the arc a -> b, else b -> a). With arcs
  // both ways the arc b -> a is kept aside for the scan that follows.
  double Between(std::int32_t a, std::int32_t b) {
    reverse_ = {};
    const Pair p = Live(a) && Live(b) ? Find(a, b) : Pair{};
    link_ = p.ab >= 0 ? p.ab : p.ba;
    if (p.ab >= 0 && p.ba >= 0) reverse_ = {p.ba, a, b};
    return link_ >= 0 ? lines_[U(link_)].val : kInfinity;
  }
  // The plain merge's scan of cur's ring: its newest line first, then from
  // its oldest on, a smaller value (or an equal one back to prev) taking
  // over; NaN, smaller than nothing, never does. After the first step the
  // line back to prev has the value v, so when nothing is smaller the chain
  // turns back to prev; only the arc back to prev, when v is the value of
  // the arc from prev, may hold a smaller one. (A scan cannot tell two arcs
  // to one younger node apart: they have one value.) At the first step v
  // is the value of the line from prev, or infinity when there is none; a
  // node whose lines are none of them smaller (all at infinity or above, or
  // NaN, or below a line from prev valued NaN) goes along its newest line.
  void Scan(std::int32_t cur, std::int32_t prev, double& v, std::int32_t& best) {
    // A vertex still there has its own slot; the node a scan went to, the
    // slot the scan found it at, and whether a vertex holds it, known
    // before the node's number is: the reads here need not wait for it.
    const bool vertex = ahead_.set ? ahead_.vertex : cur <= n_;
    const std::int32_t s = ahead_.set ? ahead_.slot : vertex ? cur : slotOf_[U(cur)];
    ahead_.set = false;
    // The node's own least and last lines are asked for once the lines to
    // younger nodes are read: they are on their way meanwhile.
    if (vertex) {
      // A vertex with lines to younger nodes has its newest line among them.
      // Once the copy of its least line has gone, its lines are read again.
      const VertexRec& x = vertices_[U(s)];
      if (slots_[U(s)].younger.empty() && x.last > x.start) __builtin_prefetch(&vertexLines_[U(x.last) - 1]);
      if (x.first.id >= 0 && !VertexValid(x.first.slot) && !x.byValue) __builtin_prefetch(&vertexLines_[U(x.start)]);
    } else {
      const Block& bl = blocks_[U(s)];
      if (!bl.heap.empty()) Fetch(bl.heap.top().id);
      if (slots_[U(s)].younger.empty() && bl.hi > bl.lo) Fetch(bl.buf[bl.hi - 1]);
    }
    Pick newest, leastYoung;
    std::int32_t newestNode = 0, leastYoungNode = 0;
    for (const Far& f : slots_[U(s)].younger) {
      const std::int32_t node = nodeOf_[U(f.slot)];
      if (node > newestNode) newest = {f.id, f.slot, f.val}, newestNode = node;
      if (Ordered(f.val) &&
          (leastYoung.id < 0 || f.val < leastYoung.val || (f.val == leastYoung.val && node < leastYoungNode)))
        leastYoung = {f.id, f.slot, f.val}, leastYoungNode = node;
    }
    const Pick leastOwn = vertex ? VertexLeast(s) : BlockLeast(s);
    if (newest.id < 0) {
      newest = vertex ? VertexLast(s) : BlockLast(s);
      // A valid line of a vertex leads to a vertex, which holds its own slot.
      newestNode = vertex ? newest.slot : 0;
    }
    if (newest.id < 0) return;
    // The first least line of the ring: in the node's own part unless the
    // part of younger nodes holds a smaller value.
    const bool own = leastOwn.id >= 0 && (leastYoung.id < 0 || !(leastYoung.val < leastOwn.val));
    const Pick& first = own ? leastOwn : leastYoung;
    const bool start = best == 0;
    std::int32_t to = 0;  // the slot of the node the chain goes on to
    std::int32_t toNode = 0;  // its node, when known without a lookup
    if (first.id < 0 || !(first.val < v)) {
      if (!start || (prev != 0 && link_ >= 0 && Ordered(v)))
        best = prev;
      else
        link_ = newest.id, to = newest.slot, toNode = newestNode;
    } else {
      v = first.val;
      const bool last = newest.val == first.val;
      const Pick& taken = last ? newest : first;
      link_ = taken.id;
      to = taken.slot;
      toNode = last ? newestNode : !own ? leastYoungNode : vertex ? first.slot : 0;
      if (reverse_.id >= 0 && reverse_.from == prev && reverse_.to == cur && lines_[U(reverse_.id)].val == v) {
        link_ = reverse_.id;
        best = prev;
        to = 0;
      }
    }
    if (to != 0) {
      // The next scan reads there: its records are on their way meanwhile,
      // the vertex's or the block's, whichever the node has.
      // A live slot holds its own vertex until that vertex merges.
      __builtin_prefetch(&slots_[U(to)]);
      const bool toVertex = VertexValid(to);
      __builtin_prefetch(toVertex ? static_cast<const void*>(&vertices_[U(to)]) : &blocks_[U(to)]);
      ahead_ = {to, toVertex, true};
      best = toNode != 0 ? toNode : toVertex ? to : nodeOf_[U(to)];
    }
  }
  // Undirected: the pair a chain ends with is joined by the line its last
  // step took. Directed: whether the arc tail -> head is there.
  bool Joined(std::int32_t tail, std::int32_t head) {
    if (!directed_) return true;
    joining_ = Find(tail, head);
    joiningFrom_ = tail;
    return joining_.ab >= 0;
  }
  double Join(std::int32_t tail, std::int32_t head, std::int32_t w) {
    ahead_.set = false;
    const std::int32_t st = slotOf_[U(tail)], sh = slotOf_[U(head)];
    if (!directed_)
      joining_ = {link_, -1};
    else if (joiningFrom_ != tail)
      joining_ = {joining_.ba, joining_.ab};
    const std::int32_t joining = joining_.ab;
    const double height = lines_[U(joining)].val;
    // The joining line still counts as the newest line of its ends.
    const std::int32_t newestTail = Newest(tail), newestHead = Newest(head);
    Kill(joining);
    if (joining_.ba >= 0) Kill(joining_.ba);
    both_ = !directed_ || joining_.ba >= 0;
    std::int32_t base = 0;
    if (tail > n_ && (head <= n_ || Weight(tail) > Weight(head)))
      base = tail;
    else if (head > n_)
      base = head;
    const std::int32_t ws = base != 0 ? slotOf_[U(base)] : Weight(tail) >= Weight(head) ? st : sh;
    const std::int32_t gone = ws == st ? sh : st;
    // Two vertices make a new block in a record not read for long.
    if (base == 0) __builtin_prefetch(&blocks_[U(ws)], 1);
    front_.clear();
    back_.clear();
    changed_.clear();
    if (base != 0) Drop(base == tail, ws);
    if (base == 0) {
      // Two vertices: the new block is laid out afresh, the head's lines
      // joining the tail's lines to the same node in the same direction.
      ++stamp_;
      Part(tail, st, newestTail, true, part_);
      TakeAll(st);
      Part(head, sh, newestHead, false, part_);
      TakeAll(sh);
      for (const Item& it : back_) Move(it.id, gone, ws);
      blocks_[U(ws)] = Block();
      left_[U(ws)] = 0;
    } else if (base == tail) {
      // [newest of the tail] its block, its lines to younger nodes | the head's lines
      if (Alive(newestTail))
        front_.push_back({newestTail, Relists(tail, newestTail, st), OtherEnd(lines_[U(newestTail)], st)});
      Younger(st, newestTail, back_);
      MergeInto(true, head, tail, newestHead);
    } else {
      // the tail's lines | [newest of the head] its block, its lines to younger nodes
      MergeInto(false, tail, head, newestTail);
      if (Alive(newestHead))
        front_.push_back({newestHead, Relists(head, newestHead, sh), OtherEnd(lines_[U(newestHead)], sh)});
      Younger(sh, newestHead, back_);
    }
    Place(ws);
    // A line placed just now entered the heap with its final value and
    // label, the very entry a second push would add: only the lines whose
    // value changed where they stayed need a new entry.
    const Block& bl = blocks_[U(ws)];
    const std::int64_t placedFront = static_cast<std::int64_t>(bl.lo + front_.size()) - bl.origin;
    const std::int64_t placedBack = static_cast<std::int64_t>(bl.hi - back_.size()) - bl.origin;
    for (const std::int32_t id : changed_) {
      const Line& r = lines_[U(id)];
      if (r.block == ws && r.label >= placedFront && r.label < placedBack) Push(blocks_[U(ws)], id);
    }
    slots_[U(gone)].younger.Release();
    slots_[U(ws)].younger.Clear();
    if (!outs_.empty()) outs_.Release(gone);
    if (!ins_.empty()) ins_.Release(gone);
    if (nodeOf_[U(gone)] > n_) blocks_[U(gone)] = Block(), left_[U(gone)] = 0;  // a vertex's slot never had a block
    for (const std::int32_t part : {tail, head})
      if (part <= n_) merged_[U(part) >> 6] |= std::uint64_t{1} << (part & 63);
    nodeOf_[U(gone)] = slots_[U(gone)].node = 0;
    nodeOf_[U(ws)] = slots_[U(ws)].node = w;
    slotOf_[U(w)] = ws;
    Compact(ws);
    return height;
  }

 private:
  static constexpr std::int32_t kNoBlock = -1, kDead = -2, kNone = -1, kFewLines = 64;
  struct Line {
    double val;
    std::int32_t label;  // place in its block
    std::int32_t a, b;   // slots of the ends
    std::int32_t block;  // slot whose block holds it, else kNoBlock or kDead
  };
  // A line to a younger node, listed at the older end.
  struct Far {
    std::int32_t id, slot;
    double val;
  };
  // A line of a node as a scan sees it: the slot of its other end, its value.
  struct Pick {
    std::int32_t id = -1, slot = 0;
    double val = 0;
  };
  // A vertex: where its lines to vertices start in vertexLines_ (they end
  // where the next vertex's start), its first least and its last line
  // among them, and whether its lines are sorted by value in sorted_; and
  // a copy of its first least line, so that a scan at a vertex whose least
  // line is still valid reads this record and no line.
  struct alignas(32) VertexRec {
    std::int32_t start, least, last, byValue;
    Pick first;
  };
  static_assert(sizeof(VertexRec) == 32);
  // A line of a vertex to another vertex, as read.
  struct VertexLine {
    double val;
    std::int32_t id, other;
  };
  // The lines of a node's block in buf[lo, hi), label = place - origin.
  // A scan reads the heap and the last place: the record fills one cache
  // line, not parts of two. The count of places of lines that left, which
  // every line leaving a block raises, is kept apart in left_: a dense
  // array, a sixteenth of the records' size, mostly in the caches.
  struct alignas(64) Block : PlacedLines {
    QuadHeap heap;
  };
  static_assert(sizeof(Block) == 64);
  // A line the new node takes, and whether its far end lists it anew among
  // its lines to younger nodes: it did not while the line was in the far
  // end's own block or joined two vertices.
  // The slot of its far end goes with it: the passes over a merge's lines
  // fetch the far ends' records ahead without waiting for the lines.
  struct Item {
    std::int32_t id;
    bool relist;
    std::int32_t far;
  };

  // The lines between two nodes: directed, ab the arc a -> b and ba the arc
  // b -> a; undirected, ab the edge.
  struct Pair {
    std::int32_t ab = -1, ba = -1;
  };
  // The arc back from `to` to `from` when a chain starts there.
  struct Reverse {
    std::int32_t id = -1, from = 0, to = 0;
  };
  // What a merge has found of the lines to one node: the base's line (two
  // vertices: the first line taken) in each direction, and the places in
  // part_ of the smaller part's lines.
  struct Seen {
    std::int32_t stamp, base[2], part[2];
  };
  // What a merge reads at the far end of a moving line, in one cache line:
  // the node at the slot, its marks, and its lines to younger nodes, the
  // first two in place. The node is a copy of nodeOf_, set with it: a merge
  // reads it with the rest of the record, while a scan, which reads the
  // nodes of many slots, finds them in nodeOf_'s dense array, a sixteenth
  // of the records' size, much more of which stays in the caches.
  using SlotList = ShortList<Far, 2>;
  struct alignas(64) Slot {
    std::int32_t node = 0;
    Seen seen{};
    SlotList younger;
  };
  static_assert(sizeof(Slot) == 64);

  static std::int32_t OtherEnd(const Line& r, std::int32_t s) { return r.a == s ? r.b : r.a; }
  // Asks for line id ahead of its use. A line takes 24 bytes, so one in
  // four spans two cache lines: both ends are fetched, or the fields at
  // its end would still be waited for.
  void Fetch(std::int32_t id) const {
    const char* at = reinterpret_cast<const char*>(&lines_[U(id)]);
    __builtin_prefetch(at);
    __builtin_prefetch(at + sizeof(Line) - 1);
  }
  double Combine(double a, double b) const { return method_ == kConstraintMin ? std::min(a, b) : std::max(a, b); }
  bool Live(std::int32_t v) const {
    const std::int32_t s = slotOf_[U(v)];
    return s != 0 && nodeOf_[U(s)] == v;
  }
  bool Alive(std::int32_t id) const { return lines_[U(id)].block != kDead; }
  std::int32_t Label(std::int32_t id) const { return lines_[U(id)].label; }
  // 0 for an edge or an arc out of the node at slot s, 1 for an arc into it.
  int Dir(const Line& r, std::int32_t s) const { return directed_ && r.b == s ? 1 : 0; }
  // Whether the new node takes the line r of its tail (or head) at slot s.
  bool Inherited(const Line& r, std::int32_t s, bool isTail) const {
    if (both_) return true;
    const bool out = r.a == s;
    return isTail ? !out || strategy_ == kTolerant : out || strategy_ != kStrict;
  }
  Seen& See(std::int32_t slot) {
    Seen& e = slots_[U(slot)].seen;
    if (e.stamp != stamp_) e = {stamp_, {-1, -1}, {-1, -1}};
    return e;
  }
  // Whether the far end of a line of node p (slot s) lists it anew.
  bool Relists(std::int32_t p, std::int32_t id, std::int32_t s) const {
    return !(p > n_ && p > nodeOf_[U(OtherEnd(lines_[U(id)], s))]);
  }
  // A line passes from the smaller part's slot to the new node's.
  void Move(std::int32_t id, std::int32_t from, std::int32_t to) {
    Line& r = lines_[U(id)];
    if (r.a == from)
      r.a = to;
    else if (r.b == from)
      r.b = to;
    if (!outs_.empty() && r.a == to) outs_.Add(to, id);
    if (!ins_.empty() && r.b == to) ins_.Add(to, id);
  }
  // The lines a node has, roughly: the larger part of a merge stays put.
  std::size_t Weight(std::int32_t x) const {
    const std::int32_t s = slotOf_[U(x)];
    const Block& bl = blocks_[U(s)];
    return slots_[U(s)].younger.size() + (x > n_ ? bl.hi - bl.lo : U(End(x) - vertices_[U(x)].start));
  }
  // The lines between two live nodes: at the older end's list of younger
  // nodes, or among the vertex lines of the vertex with fewer.
  Pair Find(std::int32_t a, std::int32_t b) {
    Pair out;
    const std::int32_t sa = slotOf_[U(a)];
    auto take = [&](std::int32_t id) { (!directed_ || lines_[U(id)].a == sa ? out.ab : out.ba) = id; };
    std::int32_t lo = std::min(a, b), hi = std::max(a, b);
    if (hi > n_) {
      const std::int32_t sh = slotOf_[U(hi)];
      for (const Far& f : slots_[U(slotOf_[U(lo)])].younger)
        if (f.slot == sh) {
          take(f.id);
          if (!directed_) break;
        }
      return out;
    }
    if (End(lo) - vertices_[U(lo)].start > End(hi) - vertices_[U(hi)].start) std::swap(lo, hi);
    for (std::int32_t k = vertices_[U(lo)].start; k < End(lo); ++k)
      if (vertexLines_[U(k)].other == hi) {
        take(vertexLines_[U(k)].id);
        if (!directed_) break;
      }
    return out;
  }
  // The last line of x's ring (of two arcs to its youngest neighbour, the
  // later in that neighbour's block).
  std::int32_t Newest(std::int32_t x) {
    const std::int32_t s = slotOf_[U(x)];
    std::int32_t newest = -1, newestNode = 0;
    for (const Far& f : slots_[U(s)].younger) {
      const std::int32_t node = nodeOf_[U(f.slot)];
      if (node > newestNode || (node == newestNode && Label(f.id) > Label(newest))) newest = f.id, newestNode = node;
    }
    if (newest >= 0) return newest;
    return (x > n_ ? BlockLast(s) : VertexLast(x)).id;
  }
  // The slot's lines to younger nodes by their numbers (two arcs to one
  // node in the order of its block), `skip` left out.
  // Each line's node and label are looked up once, not at every comparison.
  void Younger(std::int32_t s, std::int32_t skip, std::vector<Item>& out) {
    far_.clear();
    SlotList& list = slots_[U(s)].younger;
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (k + 16 < list.size()) Fetch(list[k + 16].id);
      const Far& f = list[k];
      __builtin_prefetch(&slots_[U(f.slot)]);
      const Line& r = lines_[U(f.id)];
      if (f.id != skip && r.block != kDead) far_.push_back({nodeOf_[U(f.slot)], r.label, f.id, f.slot});
    }
    std::sort(far_.begin(), far_.end(), [](const FarKey& p, const FarKey& q) {
      return p.node < q.node || (p.node == q.node && p.label < q.label);
    });
    for (const FarKey& f : far_) out.push_back({f.id, true, f.slot});
  }
  std::int32_t End(std::int32_t v) const { return vertices_[U(v) + 1].start; }
  // Whether the line still joins two vertices: a bit a vertex, so that the
  // lookups stay in the nearest cache.
  bool VertexValid(std::int32_t other) const { return (merged_[U(other) >> 6] >> (other & 63) & 1) == 0; }
  bool VertexValid(const VertexLine& e) const { return VertexValid(e.other); }
  bool BlockValid(const Block& bl, std::int32_t s, std::size_t k) const {
    const Line& r = lines_[U(bl.buf[k])];
    return r.block == s && r.label == static_cast<std::int64_t>(k) - bl.origin;
  }
  // The ring of node x (slot s), the tail (or head) of a merge, as the
  // merge walks it: its newest line, then the others from its oldest on;
  // the joining lines left out, and the arcs the new node does not take
  // dropped.
  // The merge goes on to read the records of the far ends: they are
  // fetched as soon as each far end is known.
  void Part(std::int32_t x, std::int32_t s, std::int32_t newest, bool isTail, std::vector<Item>& out) {
    out.clear();
    if (Alive(newest)) out.push_back({newest, Relists(x, newest, s), OtherEnd(lines_[U(newest)], s)});
    if (x > n_) {
      const Block& bl = blocks_[U(s)];
      for (std::size_t k = bl.lo; k < bl.hi; ++k) {
        if (k + 16 < bl.hi) Fetch(bl.buf[k + 16]);
        if (bl.buf[k] != newest && BlockValid(bl, s, k)) {
          const std::int32_t far = OtherEnd(lines_[U(bl.buf[k])], s);
          out.push_back({bl.buf[k], false, far});
          __builtin_prefetch(&slots_[U(far)]);
        }
      }
    } else {
      for (std::int32_t k = vertices_[U(x)].start; k < End(x); ++k) {
        const VertexLine& e = vertexLines_[U(k)];
        if (e.id != newest && e.id != joining_.ab && e.id != joining_.ba && VertexValid(e)) {
          out.push_back({e.id, true, e.other});
          Fetch(e.id);
          __builtin_prefetch(&slots_[U(e.other)]);
        }
      }
    }
    Younger(s, newest, out);
    if (both_ || strategy_ == kTolerant) return;  // Tolerant passes every arc on
    std::size_t kept = 0;
    for (const Item& it : out)
      if (Inherited(lines_[U(it.id)], s, isTail))
        out[kept++] = it;
      else
        Discard(it.id, s);
    out.resize(kept);
  }
  // A line of the node at slot s that the new node does not take. In the
  // node's own block it is listed at its other end.
  void Discard(std::int32_t id, std::int32_t s) {
    const Line& r = lines_[U(id)];
    if (r.block == s) Unlist(OtherEnd(r, s), id);
    Kill(id);
  }
  void Unlist(std::int32_t slot, std::int32_t id) {
    SlotList& list = slots_[U(slot)].younger;
    for (std::size_t k = 0; k < list.size(); ++k)
      if (list[k].id == id) {
        list.Remove(k);
        return;
      }
  }
  // The base's arcs that the new node does not take: out of the tail
  // unless Tolerant, into the head when Strict.
  void Drop(bool isTail, std::int32_t s) {
    if (both_ || (isTail ? strategy_ == kTolerant : strategy_ != kStrict)) return;
    ArcLists& lists = isTail ? outs_ : ins_;
    lists.ForEach(s, [&](std::int32_t id) {
      const Line& r = lines_[U(id)];
      if (Alive(id) && (isTail ? r.a : r.b) == s) Discard(id, s);
    });
    lists.Release(s);
  }
  // The lines of part_ of the vertex at slot s, in order; the records of
  // their far ends sit at random places and are fetched ahead.
  void TakeAll(std::int32_t s) {
    for (std::size_t k = 0; k < part_.size(); ++k) {
      if (k + 16 < part_.size()) Fetch(part_[k + 16].id);
      if (k + 8 < part_.size()) __builtin_prefetch(&slots_[U(part_[k + 8].far)]);
      Take(part_[k], s);
    }
  }
  // Two vertices merge: a line of the vertex at slot s, the tail's before
  // the head's, as the plain merge takes it. The first line to a node in
  // each direction stays, the later ones join it; arcs both ways take the
  // smaller (or larger) value of the two.
  void Take(const Item& it, std::int32_t s) {
    const Line& r = lines_[U(it.id)];
    const int d = Dir(r, s);
    Seen& e = See(it.far);
    std::int32_t line = it.id;
    if (e.base[d] >= 0) {
      line = e.base[d];
      lines_[U(line)].val = Combine(lines_[U(line)].val, r.val);
      Kill(it.id);
    } else {
      e.base[d] = it.id;
      back_.push_back(it);
    }
    if (e.base[1 - d] >= 0) {
      Line& o = lines_[U(e.base[1 - d])];
      o.val = lines_[U(line)].val = Combine(o.val, lines_[U(line)].val);
    }
  }
  // The smaller part p's lines go over to the base, each node's lines from
  // both parts meeting as in the plain merge (Meet; undirected, where two
  // edges at most meet, the leaner MeetEdge). The base's lines to
  // the nodes p has no line to keep their values: arcs both ways there
  // have had one value since they were made. p's lines that stay follow
  // the base's block (p the head) or go before it (p the tail).
  void MergeInto(bool baseIsTail, std::int32_t p, std::int32_t base, std::int32_t newestOfP) {
    const std::int32_t sb = slotOf_[U(base)], sp = slotOf_[U(p)];
    ++stamp_;
    // Undirected, the base lists only live lines (the joining one aside,
    // which leads to p) and p has one line to a node.
    // Each line and far end sits at a random place: they are fetched ahead.
    SlotList& listed = slots_[U(sb)].younger;
    for (std::size_t k = 0; k < listed.size(); ++k) {
      if (k + 6 < listed.size()) {
        Fetch(listed[k + 6].id);
        __builtin_prefetch(&slots_[U(listed[k + 6].slot)]);
      }
      const Far& f = listed[k];
      if (!directed_ || Alive(f.id)) See(f.slot).base[Dir(lines_[U(f.id)], sb)] = f.id;
    }
    Part(p, sp, newestOfP, !baseIsTail, part_);
    if (directed_)
      for (std::size_t k = 0; k < part_.size(); ++k) {
        if (k + 8 < part_.size()) __builtin_prefetch(&slots_[U(part_[k + 8].far)]);
        Seen& e = See(part_[k].far);
        e.part[e.part[0] < 0 ? 0 : 1] = static_cast<std::int32_t>(k);
      }
    // The loop below fetches the lists of younger lines six items ahead:
    // those of the first six, most of a merge with a vertex, all at once
    // here, rather than one after another as it reaches them.
    for (std::size_t k = 0; k < std::min<std::size_t>(6, part_.size()); ++k)
      slots_[U(part_[k].far)].younger.Prefetch();
    for (std::size_t k = 0; k < part_.size(); ++k) {
      // Fetched ahead, each stage once the one before is in: the line
      // sixteen on, the records of the node ten on, the list of younger
      // lines of the node six on, and the base's lines in the list of the
      // node two on (at the first item, of the next one too): one item
      // ahead, a line asked for was still on its way when Meet read it.
      if (k + 16 < part_.size()) Fetch(part_[k + 16].id);
      if (k + 10 < part_.size()) __builtin_prefetch(&slots_[U(part_[k + 10].far)]);
      if (k + 6 < part_.size()) slots_[U(part_[k + 6].far)].younger.Prefetch();
      if (directed_)
        for (std::size_t j = k == 0 ? 1 : k + 2; j <= k + 2 && j < part_.size(); ++j) {
          // Only a node older than the base lists the base's lines to it.
          Slot& next = slots_[U(part_[j].far)];
          if (next.node < base)
            for (const Far& f : next.younger)
              if (f.slot == sb) Fetch(f.id);
        }
      const Item& it = part_[k];
      const std::int32_t x = it.far;
      if (!directed_) {
        MeetEdge(it, x, baseIsTail, sp, sb, base);
        continue;
      }
      std::int32_t parts[2] = {static_cast<std::int32_t>(k), -1};
      if (directed_) {
        const Seen& e = slots_[U(x)].seen;
        parts[1] = e.part[0] == parts[0] ? e.part[1] : -2;
      }
      if (parts[1] != -2) Meet(x, parts, baseIsTail, p, base);
      if (!Alive(it.id)) continue;
      Move(it.id, sp, sb);
      (baseIsTail ? back_ : front_).push_back(it);
    }
  }
  // Undirected: p's line to x meets the base's line to x, if any: the
  // tail's stays, with the smaller or larger value. x lists both when it is
  // older than them.
  void MeetEdge(const Item& it, std::int32_t x, bool baseIsTail, std::int32_t sp, std::int32_t sb, std::int32_t base) {
    Line& r = lines_[U(it.id)];
    constexpr std::size_t kAbsent = ~std::size_t{0};
    std::int32_t partner = -1;
    std::size_t partnerAt = kAbsent, ownAt = kAbsent;
    SlotList& list = slots_[U(x)].younger;
    if (slots_[U(x)].node > base) {
      if (slots_[U(x)].seen.stamp == stamp_) partner = slots_[U(x)].seen.base[0];
      if (!it.relist)
        for (std::size_t k = 0; k < list.size(); ++k)
          if (list[k].id == it.id) ownAt = k;
    } else {
      for (std::size_t k = 0; k < list.size(); ++k) {
        if (list[k].slot == sb) partnerAt = k, partner = list[k].id;
        if (list[k].id == it.id) ownAt = k;
      }
    }
    if (partner >= 0 && baseIsTail) {
      Line& kept = lines_[U(partner)];
      kept.val = Combine(kept.val, r.val);
      if (partnerAt != kAbsent) list[partnerAt].val = kept.val;
      changed_.push_back(partner);
      if (ownAt != kAbsent) list.Remove(ownAt);
      Kill(it.id);
      return;
    }
    if (partner >= 0) {
      r.val = Combine(r.val, lines_[U(partner)].val);
      if (partnerAt != kAbsent) {
        if (ownAt == list.size() - 1) ownAt = partnerAt;
        list.Remove(partnerAt);
      }
      Kill(partner);
    }
    if (ownAt != kAbsent) list[ownAt] = {it.id, sb, r.val};
    Move(it.id, sp, sb);
    (baseIsTail ? back_ : front_).push_back(it);
  }
  // The lines of both parts to x (at most one each way from each: p's at
  // `parts` in part_) as the plain merge meets them: the tail's first, p's
  // in the order walked. The base's two, arcs both ways, have one value:
  // their order decides nothing. The first line in each direction stays and
  // the later ones join it with the smaller (or larger) value; arcs both
  // ways take the smaller (or larger) of the two. x lists the lines of the
  // parts younger than it; the base's lines to younger nodes are in the slots' marks.
  void Meet(std::int32_t x, const std::int32_t (&parts)[2], bool baseIsTail, std::int32_t p, std::int32_t base) {
    const std::int32_t sb = slotOf_[U(base)], sp = slotOf_[U(p)];
    std::int32_t baseLine[2] = {-1, -1};
    SlotList& list = slots_[U(x)].younger;
    std::size_t listedAt[4];
    int listed = 0;
    const std::int32_t xNode = slots_[U(x)].node;
    if (xNode > base && slots_[U(x)].seen.stamp == stamp_)
      std::copy(slots_[U(x)].seen.base, slots_[U(x)].seen.base + 2, baseLine);
    if (xNode < base || (p > n_ && xNode < p))
      for (std::size_t k = 0; k < list.size() && listed < 4; ++k) {
        const Far& f = list[k];
        if (f.slot == sb) baseLine[Dir(lines_[U(f.id)], sb)] = f.id;
        if (f.slot == sb || f.slot == sp) listedAt[listed++] = k;
      }
    std::int32_t order[4], dir[4];
    int count = 0;
    auto fromBase = [&] {
      for (const std::int32_t d : {0, 1})
        if (baseLine[d] >= 0) order[count] = baseLine[d], dir[count++] = d;
    };
    auto fromP = [&] {
      for (const std::int32_t k : parts)
        if (k >= 0) order[count] = part_[U(k)].id, dir[count++] = Dir(lines_[U(part_[U(k)].id)], sp);
    };
    if (baseIsTail) fromBase();
    fromP();
    if (!baseIsTail) fromBase();
    std::int32_t kept[2] = {-1, -1};
    double val[2] = {0, 0};
    for (int k = 0; k < count; ++k) {
      const std::int32_t d = dir[k];
      if (kept[d] < 0)
        kept[d] = order[k], val[d] = lines_[U(order[k])].val;
      else
        val[d] = Combine(val[d], lines_[U(order[k])].val);
      if (kept[1 - d] >= 0) val[1 - d] = val[d] = Combine(val[1 - d], val[d]);
    }
    for (int k = 0; k < count; ++k) {
      Line& r = lines_[U(order[k])];
      if (kept[dir[k]] != order[k]) {
        Kill(order[k]);
        continue;
      }
      if (!(r.val == val[dir[k]])) changed_.push_back(order[k]);
      r.val = val[dir[k]];
    }
    for (int k = listed; k-- > 0;) {
      const std::int32_t id = list[listedAt[k]].id;
      if (Alive(id))
        list[listedAt[k]] = {id, sb, lines_[U(id)].val};
      else
        list.Remove(listedAt[k]);
    }
  }
  Pick VertexLast(std::int32_t v) {
    VertexRec& x = vertices_[U(v)];
    while (x.last > x.start && !VertexValid(vertexLines_[U(x.last - 1)])) --x.last;
    return x.last > x.start ? VertexPick(x.last - 1) : Pick{};
  }
  Pick VertexPick(std::int32_t k) const {
    const VertexLine& e = vertexLines_[U(k)];
    return {e.id, e.other, e.val};
  }
  // The first least line of a vertex among its lines to vertices: the one
  // found as read while it stays valid, then found again among the valid
  // ones; a vertex of many lines sorts them by value once instead.
  Pick VertexLeast(std::int32_t v) {
    VertexRec& x = vertices_[U(v)];
    const std::int32_t b = x.start, e = End(v);
    std::int32_t& at = x.least;
    if (x.first.id >= 0 && VertexValid(x.first.slot)) return x.first;
    if (!x.byValue) {
      if (at < 0) return {};
      if (e - b <= kFewLines) {
        at = -1;
        for (std::int32_t k = b; k < e; ++k)
          if (VertexValid(vertexLines_[U(k)]) && Ordered(vertexLines_[U(k)].val) &&
              (at < 0 || vertexLines_[U(k)].val < vertexLines_[U(at)].val))
            at = k;
        return x.first = at >= 0 ? VertexPick(at) : Pick{};
      }
      // The lines valued NaN are left out of the order, and end it.
      if (sorted_.empty()) SizeWithHugePages(sorted_, vertexLines_.size());
      std::int32_t end = b;
      for (std::int32_t k = b; k < e; ++k)
        if (Ordered(vertexLines_[U(k)].val)) sorted_[U(end++)] = k;
      std::sort(sorted_.begin() + b, sorted_.begin() + end, [&](std::int32_t p, std::int32_t q) {
        const double x = vertexLines_[U(p)].val, y = vertexLines_[U(q)].val;
        return x < y || (!(y < x) && p < q);
      });
      for (std::int32_t k = end; k < e; ++k) sorted_[U(k)] = -1;
      x.byValue = 1;
      at = b;
    }
    while (at < e && sorted_[U(at)] >= 0 && !VertexValid(vertexLines_[U(sorted_[U(at)])])) ++at;
    return x.first = at < e && sorted_[U(at)] >= 0 ? VertexPick(sorted_[U(at)]) : Pick{};
  }
  Pick BlockLeast(std::int32_t s) {
    QuadHeap& h = blocks_[U(s)].heap;
    while (!h.empty()) {
      const HeapEntry& e = h.top();
      const Line& r = lines_[U(e.id)];
      if (r.block == s && r.label == e.label && r.val == e.val) return {e.id, OtherEnd(r, s), r.val};
      h.pop();
    }
    return {};
  }
  Pick BlockLast(std::int32_t s) {
    Block& bl = blocks_[U(s)];
    while (bl.hi > bl.lo && !BlockValid(bl, s, bl.hi - 1)) --bl.hi;
    if (bl.hi == bl.lo) return {};
    const std::int32_t id = bl.buf[bl.hi - 1];
    return {id, OtherEnd(lines_[U(id)], s), lines_[U(id)].val};
  }
  // A line valued NaN is never a least line: it stays out of the heap.
  void Push(Block& bl, std::int32_t id) {
    const Line& r = lines_[U(id)];
    if (Ordered(r.val)) bl.heap.push({r.val, r.label, id});
  }
  void Kill(std::int32_t id) {
    Leave(lines_[U(id)]);
    lines_[U(id)].block = kDead;
  }
  // A line leaves its block: its place there is passed over from now on.
  void Leave(const Line& r) {
    if (r.block >= 0) ++left_[U(r.block)];
  }
  void Put(std::int32_t ws, const Item& it, std::size_t k) {
    Block& bl = blocks_[U(ws)];
    Line& r = lines_[U(it.id)];
    Leave(r);
    r.block = ws;
    r.label = static_cast<std::int32_t>(static_cast<std::int64_t>(k) - bl.origin);
    bl.buf[k] = it.id;
    Push(bl, it.id);
    if (it.relist) slots_[U(it.far)].younger.Add({it.id, ws, r.val});
  }
  // The far end of a line put a few lines on lists it anew: its list is
  // fetched ahead, and its line before that. A line that leaves the far
  // end's block counts there: that block's record is fetched ahead too.
  void AheadOfPut(std::int32_t ws, const std::vector<Item>& items, std::size_t i) {
    if (i + 16 < items.size()) Fetch(items[i + 16].id);
    if (i + 8 < items.size()) {
      if (items[i + 8].relist) {
        __builtin_prefetch(&slots_[U(items[i + 8].far)]);
      } else {
        const Line& r = lines_[U(items[i + 8].id)];
        if (r.block >= 0 && r.block != ws) __builtin_prefetch(&left_[U(r.block)]);
      }
    }
    if (i + 4 < items.size() && items[i + 4].relist) slots_[U(items[i + 4].far)].younger.Prefetch();
  }
  // The lists of the first few lines put, which AheadOfPut does not reach,
  // are fetched all at once.
  void AheadOfPuts(const std::vector<Item>& items) {
    for (std::size_t i = 0; i < std::min<std::size_t>(4, items.size()); ++i)
      if (items[i].relist) slots_[U(items[i].far)].younger.Prefetch();
  }
  // front_ goes before the block's first line, back_ after its last.
  void Place(std::int32_t ws) {
    Block& bl = blocks_[U(ws)];
    const std::size_t k = front_.size();
    bl.Room(k, back_.size());
    bl.lo -= static_cast<std::uint32_t>(k);
    AheadOfPuts(front_);
    for (std::size_t i = 0; i < k; ++i) {
      AheadOfPut(ws, front_, i);
      Put(ws, front_[i], bl.lo + i);
    }
    AheadOfPuts(back_);
    for (std::size_t i = 0; i < back_.size(); ++i) {
      AheadOfPut(ws, back_, i);
      Put(ws, back_[i], bl.hi++);
    }
  }
  // The places of lines that left, and the stale heap entries, are dropped
  // once they outnumber the block's lines.
  void Compact(std::int32_t s) {
    Block& bl = blocks_[U(s)];
    // Trimming the block's end passes over places of lines that left
    // without taking them off the count: the count may exceed the places.
    const std::size_t places = bl.hi - bl.lo, left = left_[U(s)];
    const std::size_t lines = left < places ? places - left : 0;
    if (left <= lines + 64 && bl.heap.size() <= 2 * lines + 64) return;
    // One pass over the lines: each valid one takes its new label at once.
    // The new labels start clear of the old ones, so that a line renumbered
    // here is never taken for one met at a later place it left.
    const std::int64_t oldLo = static_cast<std::int64_t>(bl.lo) - bl.origin;
    const std::int64_t oldHi = static_cast<std::int64_t>(bl.hi) - bl.origin;
    const std::int64_t span = static_cast<std::int64_t>(bl.hi - bl.lo);
    std::int64_t base = 0;
    if (oldLo < span && oldHi > 0) base = oldHi <= span - oldLo ? oldHi : oldLo - span;
    bl.heap.clear();
    // The lines kept close up within the block's own room, each moving to
    // the first free place, which never lies ahead of the place read: no
    // second array is filled and copied.
    // Little is done a line: the lines are fetched far ahead.
    const std::int64_t origin = bl.origin;
    std::size_t kept = bl.lo;
    for (std::size_t k = bl.lo; k < bl.hi; ++k) {
      if (k + 32 < bl.hi) Fetch(bl.buf[k + 32]);
      const std::int32_t id = bl.buf[k];
      Line& r = lines_[U(id)];
      if (r.block != s || r.label != static_cast<std::int64_t>(k) - origin) continue;
      r.label = static_cast<std::int32_t>(base + static_cast<std::int64_t>(kept - bl.lo));
      if (Ordered(r.val)) bl.heap.add({r.val, r.label, id});
      bl.buf[kept++] = id;
    }
    bl.heap.order();
    left_[U(s)] = 0;
    // Half as many places again are left free before them: the lines move
    // up in place when the array has that and as much after, else into a
    // new array. An array larger than a new one would be is let go too, so
    // that a block once large keeps no room it no longer needs.
    const std::size_t count = kept - bl.lo, room = count / 2 + 16;
    if (bl.cap > 2 * (room + count) || (bl.lo < room && 2 * room + count > bl.cap)) {
      bl.Hold(bl.buf.get() + bl.lo, count, room, room + count, base);
      return;
    }
    if (bl.lo < room) {
      std::copy_backward(bl.buf.get() + bl.lo, bl.buf.get() + kept, bl.buf.get() + room + count);
      bl.lo = static_cast<std::uint32_t>(room);
    }
    bl.hi = bl.lo + static_cast<std::uint32_t>(count);
    bl.origin = static_cast<std::int64_t>(bl.lo) - base;
  }

  int n_, method_, strategy_;
  bool directed_;
  std::vector<std::int32_t> slotOf_, nodeOf_;  // node -> slot, slot -> node (0: gone)
  std::vector<Line> lines_;
  std::vector<VertexRec> vertices_;
  std::vector<VertexLine> vertexLines_;
  std::vector<std::int32_t> sorted_;  // lines of vertices by value, for those that need them
  std::vector<Block> blocks_;
  std::vector<std::uint32_t> left_;  // per slot: places in its block of lines that left
  std::vector<Slot> slots_;
  std::vector<std::uint64_t> merged_;  // a bit a vertex: merged already
  ArcLists outs_, ins_;  // arcs out of and into each slot, some gone since
  std::int32_t stamp_ = 0, link_ = -1;
  Pair joining_;              // the joining line, and the arc back
  std::int32_t joiningFrom_ = 0;
  bool both_ = true;          // the pair is linked both ways
  Reverse reverse_;
  // The slot of the node the last scan went to, whether a vertex holds it,
  // and whether the next scan is there: not once a chain ends.
  struct {
    std::int32_t slot = 0;
    bool vertex = false, set = false;
  } ahead_;
  std::vector<Item> front_, back_, part_;
  std::vector<std::int32_t> changed_;
  struct FarKey {
    std::int32_t node, label, id, slot;
  };
  std::vector<FarKey> far_;
};

// Average, any network: the rings of the plain merge, kept without copying
// lines. As with Min and Max (see RingsByAge) a node's ring is its block,
// the lines made with it in the order its merge walked its two parts,
// followed by its lines to younger nodes by their numbers; a vertex's block
// is its lines to other vertices as read. A new node takes the slot and the
// block of its larger part, made nodes before vertices: only the smaller
// part's lines, the larger part's lines to younger nodes and its newest line
// move; the arcs the strategy drops die where they are. The lines of the new
// node to one other node are joined as the plain merge joins them, in the
// order it walks the new node's ring (its last line first): the larger
// part's lines to the nodes the moving lines lead to are found by the pair
// of slots. Every line of the new node has its value taken again as
// value·count / count, which rounding may move; the few lines it moves are
// listed with their slot and taken again at the slot's next merge, the
// others would keep their values.
class AverageRings {
 public:
  AverageRings(int n, int nodes, const std::vector<InputLine>& in, bool directed, int strategy)
      : n_(n), directed_(directed), strategy_(strategy) {
    // The lines' records and the empty records per slot are made on another
    // thread while the vertices' lists are laid out.
    TaskAside made([&] {
      lines_.reserve(in.size());
      AdviseHugePages(lines_);
      for (const InputLine& r : in) lines_.push_back({r.val, 0, r.from, r.to, 1, kPair});
      SizeWithHugePages(blocks_, U(n) + 1);
      SizeWithHugePages(heap_, U(n) + 1);
      SizeWithHugePages(unstable_, U(n) + 1);
      byHolder_.resize(U(n) + 1);
    });
    AssignWithHugePages(slotOf_, U(nodes) + 1);
    SizeWithHugePages(slots_, U(n) + 1);
    for (int v = 1; v <= n; ++v) slotOf_[U(v)] = slots_[U(v)].node = v;
    AssignWithHugePages(vertices_, U(n) + 2, VertexRec{0, 0, -2});
    for (const InputLine& r : in) ++vertices_[U(r.from) + 1].start, ++vertices_[U(r.to) + 1].start;
    for (int v = 1; v <= n; ++v) vertices_[U(v) + 1].start += vertices_[U(v)].start;
    AssignWithHugePages(csr_, U(vertices_[U(n) + 1].start));
    std::vector<std::int32_t> fill(U(n) + 1);
    for (int v = 1; v <= n; ++v) fill[U(v)] = vertices_[U(v)].start;
    AssignWithHugePages(csrFar_, csr_.size());
    for (std::size_t k = 0; k < in.size(); ++k) {
      const InputLine& r = in[k];
      const std::int32_t id = static_cast<std::int32_t>(k);
      const std::int32_t atFrom = fill[U(r.from)]++, atTo = fill[U(r.to)]++;
      csr_[U(atFrom)] = csr_[U(atTo)] = id;
      csrFar_[U(atFrom)] = r.to;
      csrFar_[U(atTo)] = r.from;
    }
    std::vector<std::int32_t>().swap(fill);
    for (int v = 1; v <= n; ++v) vertices_[U(v)].last = vertices_[U(v) + 1].start;
    merged_.assign(U(n) / 64 + 1, 0);
    made.Wait();
    // The first least line of every vertex of few lines, found while the
    // rest is made: a chain's first look at a vertex then finds it in place
    // instead of reading each of its lines at random. Each vertex's is its
    // own, so the vertices go in runs to whichever thread is free: another
    // one from the start, this one once it has listed the droppable arcs.
    // The counter is wider than a vertex number: each thread takes one run
    // past the last vertex, which near the largest number would wrap.
    constexpr std::int64_t kRun = 1024;
    std::atomic<std::int64_t> nextRun{1};
    auto leastOfRuns = [&] {
      for (std::int64_t from = nextRun.fetch_add(kRun, std::memory_order_relaxed); from <= n;
           from = nextRun.fetch_add(kRun, std::memory_order_relaxed)) {
        const int to = static_cast<int>(std::min<std::int64_t>(n, from + kRun - 1));
        for (int v = static_cast<int>(from); v <= to; ++v) {
          const std::int32_t b = vertices_[U(v)].start, e = vertices_[U(v) + 1].start;
          if (e - b > kFewLines) continue;
          if (v + 2 <= n)
            for (std::int32_t k = vertices_[U(v) + 2].start; k < vertices_[U(v) + 3].start; ++k)
              __builtin_prefetch(&lines_[U(csr_[U(k)])]);
          const std::int32_t at = FirstLeast(b, e);
          vertices_[U(v)].least = at >= 0 ? csr_[U(at)] : -1;
        }
      }
    };
    TaskAside least(leastOfRuns);
    ListDroppableArcs(in, n, directed_, strategy_, outs_, ins_);
    leastOfRuns();
    least.Wait();
  }

  bool Empty(std::int32_t v) { return !Live(v) || Newest(v) < 0; }
  // The line from a to b (directed: the arc a -> b, else b -> a).
  double Between(std::int32_t a, std::int32_t b) {
    if (!Live(a) || !Live(b)) return kInfinity;
    std::int32_t id = Arc(SlotOf(a), SlotOf(b));
    if (id < 0 && directed_) id = Arc(SlotOf(b), SlotOf(a));
    return id >= 0 ? lines_[U(id)].val : kInfinity;
  }
  // The plain merge's scan of cur's ring, its newest line first, then from
  // its oldest on: a smaller value, or an equal one back to prev, takes
  // over. So the chain goes along the first least line of that walk, or
  // back to prev when a line there of the same value comes after it.
  void Scan(std::int32_t cur, std::int32_t prev, double& v, std::int32_t& best) {
    const std::int32_t s = SlotOf(cur);
    // Where the least line is looked for, fetched while the list is walked:
    // the line the heap's top or the vertex's record names too, once that
    // is read, which the walk need not wait for.
    if (cur > n_) {
      __builtin_prefetch(&blocks_[U(s)]);
      const std::vector<HeapEntry>& h = heap_[U(s)];
      if (!h.empty()) __builtin_prefetch(&lines_[U(h.front().id)]);
    } else {
      const VertexRec& x = vertices_[U(cur)];
      if (x.least >= 0 && vertices_[U(cur) + 1].start - x.start <= kFewLines) __builtin_prefetch(&lines_[U(x.least)]);
    }
    std::int32_t newest = -1, leastYoung = -1;
    CleanYounger(s);
    for (const std::int32_t id : slots_[U(s)]) {
      if (newest < 0 || YoungerBefore(newest, id)) newest = id;
      const double x = lines_[U(id)].val;
      if (Ordered(x) && (leastYoung < 0 || x < lines_[U(leastYoung)].val ||
                         (x == lines_[U(leastYoung)].val && YoungerBefore(id, leastYoung))))
        leastYoung = id;
    }
    if (newest < 0) newest = OwnLast(cur);
    scanned_[1] = scanned_[0];
    scanned_[0] = {cur, newest};
    if (newest < 0) return;
    if (best == 0) best = NodeAcross(lines_[U(newest)], s);
    std::int32_t first = cur > n_ ? BlockLeast(s) : VertexLeast(cur);
    if (leastYoung >= 0 && (first < 0 || lines_[U(leastYoung)].val < lines_[U(first)].val)) first = leastYoung;
    if (first >= 0 && lines_[U(newest)].val == lines_[U(first)].val) first = newest;
    const std::int32_t sp = prev != 0 && Live(prev) ? SlotOf(prev) : 0;
    if (first >= 0 && lines_[U(first)].val < v) {
      v = lines_[U(first)].val;
      best = NodeAcross(lines_[U(first)], s);
      // Two nodes of an undirected network share one line at most: here the
      // one the chain came along, whose value is at least the one it brought.
      // No line back to prev can tie with a smaller value.
      if (sp == 0 || best == prev || !directed_) return;
      for (const std::int32_t id : LinesBetween(s, sp))
        if (id >= 0 && lines_[U(id)].val == v && At(cur, s, id, newest) > At(cur, s, first, newest)) best = prev;
      return;
    }
    if (sp != 0 && best != prev)
      for (const std::int32_t id : LinesBetween(s, sp))
        if (id >= 0 && lines_[U(id)].val == v) best = prev;
  }
  // The lines found between the pair are kept for the merge that follows.
  bool Joined(std::int32_t tail, std::int32_t head) {
    const std::int32_t a = SlotOf(tail), b = SlotOf(head);
    pair_ = {a, b, LinesBetween(a, b)};
    return (!directed_ || a < b ? pair_.lines[0] : pair_.lines[1]) >= 0;
  }
  double Join(std::int32_t tail, std::int32_t head, std::int32_t w) {
    const std::int32_t st = SlotOf(tail), sh = SlotOf(head);
    // One of the two slots goes at the end: its records are fetched now, and
    // the places of the blocks that the merge reads first.
    for (const std::int32_t s : {st, sh}) {
      __builtin_prefetch(&heap_[U(s)]);
      __builtin_prefetch(&unstable_[U(s)]);
      if (slots_[U(s)].node > n_) {
        const Block& bl = blocks_[U(s)];
        if (bl.hi > bl.lo) {
          __builtin_prefetch(&bl.buf[bl.lo]);
          __builtin_prefetch(&bl.buf[bl.hi - 1]);
        }
      }
    }
    // The joining lines still count as the newest lines of their ends.
    const std::int32_t newestTail = NewestScanned(tail), newestHead = NewestScanned(head);
    scanned_ = {};
    // The lines between the two were found when the pair was told apart
    // (the same either way round); nothing has changed since.
    const bool kept = (pair_.a == st && pair_.b == sh) || (pair_.a == sh && pair_.b == st);
    const std::array<std::int32_t, 2> between = kept ? pair_.lines : LinesBetween(st, sh);
    pair_ = {};
    const std::int32_t joining = !directed_ || st < sh ? between[0] : between[1];
    const std::int32_t back = !directed_ ? -1 : sh < st ? between[0] : between[1];
    const double height = lines_[U(joining)].val;
    // Made at the first merge, once the command has let the input go.
    if (mark_.empty()) {
      AssignWithHugePages(mark_, lines_.size());
      AssignWithHugePages(holders_, slots_.size());
    }
    Kill(joining);
    if (back >= 0) Kill(back);
    joining_ = {joining, back};
    both_ = !directed_ || back >= 0;
    std::int32_t base = 0;
    if (tail > n_ && (head <= n_ || Weight(tail) > Weight(head)))
      base = tail;
    else if (head > n_)
      base = head;
    ++stamp_;
    items_.clear();
    std::int32_t ws;
    std::size_t baseItems = 0;  // the base's newest line, placed before its block
    if (base == 0) {
      ws = Weight(tail) >= Weight(head) ? st : sh;
      Part(tail, st, newestTail, true);
      Part(head, sh, newestHead, false);
      for (std::size_t k = 0; k < items_.size(); ++k) {
        if (k + 4 < items_.size()) FetchBlockOf(items_[k + 4].id);
        Append(ws, items_[k].id);
      }
    } else {
      ws = slotOf_[U(base)];
      const bool baseIsTail = base == tail;
      const std::int32_t newestBase = baseIsTail ? newestTail : newestHead;
      if (!baseIsTail) Part(tail, st, newestTail, true);
      const std::size_t before = items_.size();
      Drop(baseIsTail, ws);
      if (Alive(newestBase)) items_.push_back({newestBase, lines_[U(newestBase)].holder, ws});
      const std::size_t younger = items_.size();
      SortedYounger(ws, newestBase);
      for (std::size_t k = younger; k < items_.size(); ++k) items_[k].holder = lines_[U(items_[k].id)].holder;
      baseItems = younger - before;
      if (baseIsTail) Part(head, sh, newestHead, false);
      // [the tail's walk] [newest of the base] its block [its lines to younger nodes] [the head's walk]
      if (baseItems != 0) {
        Unlink(items_[before].id);
        Prepend(ws, items_[before].id);
      }
      // The other part's slot goes, and its block with it, whole: its lines
      // leave it without a touch of their neighbours there.
      const std::int32_t away = ws == st ? sh : st;
      auto leave = [&](std::size_t k) {
        const Item& it = items_[k];
        if (it.holder == away)
          lines_[U(it.id)].holder = kPair;  // until placed again
        else
          Unlink(it.id);
      };
      auto near = [&](std::size_t k) { return items_[k].holder == away ? -1 : items_[k].id; };
      for (std::size_t k = before; k-- > 0;) {
        if (k >= 4) FetchBlockOf(near(k - 4));
        leave(k);
        Prepend(ws, items_[k].id);
      }
      for (std::size_t k = younger; k < items_.size(); ++k) {
        if (k + 4 < items_.size()) FetchBlockOf(near(k + 4));
        leave(k);
        Append(ws, items_[k].id);
      }
    }
    // The moving lines are marked, each at a random place, only for the
    // base's listed lines to be taken again, which must skip them; else the
    // lines that stay are told from them by how they were found.
    const bool marked = base != 0 && !unstable_[U(ws)].empty();
    if (marked)
      for (std::size_t k = 0; k < items_.size(); ++k) {
        if (k + 8 < items_.size()) __builtin_prefetch(&mark_[U(items_[k + 8].id)]);
        mark_[U(items_[k].id)] = stamp_;
      }
    const std::int32_t lastAdded = Last(ws);
    // The lines to each node the moving lines lead to, with the base's. The
    // base's lines to nodes younger than it moved with its list of them; only
    // those to older nodes, in its block, are looked up, in the lists of
    // those nodes.
    groups_.clear();
    older_.clear();
    // The records of the node a few lines on sit at random places: fetched
    // ahead, from the first line on (most merges move a few lines only).
    constexpr std::size_t kNear = 8;
    auto fetchFar = [&](std::size_t k) {
      if (k >= items_.size()) return;
      const std::int32_t ahead = OtherEnd(lines_[U(items_[k].id)], items_[k].from);
      __builtin_prefetch(&slots_[U(ahead)]);
      // Fetched for reading though it is written: the compiler drops a fetch
      // for writing where the processor it builds for has no such fetch.
      __builtin_prefetch(&holders_[U(ahead)]);
    };
    for (std::size_t k = 0; k < kNear; ++k) fetchFar(k);
    for (std::size_t k = 0; k < items_.size(); ++k) {
      fetchFar(k + kNear);
      const Item& it = items_[k];
      const std::int32_t x = OtherEnd(lines_[U(it.id)], it.from);
      Slot& e = slots_[U(x)];
      if (e.stamp != stamp_) {
        e.stamp = stamp_;
        e.group = static_cast<std::int32_t>(groups_.size());
        groups_.push_back({});
        // Only a node whose lines to younger ones may be held at the base is
        // looked through; every line of the new node is held there.
        if (base != 0 && e.node < base && (e.indexed() || (holders_[U(x)] & HolderBit(ws)) != 0)) {
          older_.push_back(x);
          // The walk of its list comes after this loop: what it reads is
          // fetched now, the lines of a list kept in the record, else the list.
          if (!e.indexed()) {
            if (e.outside())
              __builtin_prefetch(e.begin());
            else
              for (const std::int32_t id : e) __builtin_prefetch(&lines_[U(id)]);
          }
        }
        holders_[U(x)] |= HolderBit(ws);
      }
      groups_[U(e.group)].Add(it);
    }
    // The base's lines to them lie in its block and are listed at their far
    // end, in a short list or by their holder. The lines of the short lists
    // lie at random places: all are fetched before any is read (those of a
    // list kept in its record were asked for as the node was met above). Of
    // the lines that move, only the base's newest line joins the base to an
    // older node, and it is in the group there already.
    for (const std::int32_t x : older_) {
      Slot& e = slots_[U(x)];
      if (!e.indexed() && e.outside())
        for (const std::int32_t id : e) __builtin_prefetch(&lines_[U(id)]);
    }
    for (const std::int32_t x : older_) {
      // A walk of the whole list tells the holders again, those gone dropped.
      const bool whole = !slots_[U(x)].indexed() && slots_[U(x)].size() <= kLongList;
      std::uint32_t seen = HolderBit(ws);
      ForEachListed(x, ws, [&](std::int32_t id) {
        const Line& r = lines_[U(id)];
        if (r.holder > 0) seen |= HolderBit(r.holder);
        if (HeldBetween(r, ws, x)) groups_[U(slots_[U(x)].group)].Add({id, kFound, ws});
      });
      if (whole) holders_[U(x)] = seen;
    }
    for (Group& g : groups_) Average(g, lastAdded);
    // Where the lines put in the heap now are many against those in it, they
    // go in unordered and the heap is made again at once from all of them:
    // lines put before the block's first climb its heap among ties one by one.
    bulk_ = heap_[U(ws)].size() < 3 * items_.size();
    RoomForPushes(ws, items_.size());
    // The base's lines that no moving line met are taken again where they are.
    if (base != 0) {
      std::vector<std::int32_t> again;
      again.swap(unstable_[U(ws)]);
      // Each listed line, and then its far end's record and its mark, lie at
      // random places: fetched ahead.
      auto fetchLine = [&](std::size_t k) {
        if (k < again.size()) __builtin_prefetch(&lines_[U(again[k])]);
      };
      auto fetchAround = [&](std::size_t k) {
        if (k >= again.size()) return;
        const Line& r = lines_[U(again[k])];
        if (r.holder != ws) return;
        __builtin_prefetch(&slots_[U(OtherEnd(r, ws))]);
        __builtin_prefetch(&mark_[U(again[k])]);
      };
      for (std::size_t k = 0; k < 8; ++k) fetchLine(k);
      for (std::size_t k = 0; k < 4; ++k) fetchAround(k);
      for (std::size_t k = 0; k < again.size(); ++k) {
        fetchLine(k + 8);
        fetchAround(k + 4);
        const std::int32_t id = again[k];
        Line& r = lines_[U(id)];
        // A line listed twice (it left the block and came back) is taken once.
        if (r.holder != ws || slots_[U(OtherEnd(r, ws))].stamp == stamp_ || mark_[U(id)] == stamp_) continue;
        const std::int32_t partner = Partner(id, ws);
        mark_[U(id)] = stamp_;
        if (partner >= 0) {
          // Arcs both ways are joined again, the first of the walk taking the mean.
          mark_[U(partner)] = stamp_;
          Group g;
          g.Add({id, ws, ws});
          g.Add({partner, ws, ws});
          Average(g, lastAdded);
          Push(ws, id);
          Push(ws, partner);
          Settle(ws, id);
          continue;
        }
        const double x = Again(r.val, r.count);
        if (std::bit_cast<std::uint64_t>(x) != std::bit_cast<std::uint64_t>(r.val)) {
          r.val = x;
          Push(ws, id);
        }
        Settle(ws, id);
      }
      for (Group& g : groups_)
        for (int k = 0; k < g.size; ++k) {
          const Item& it = g.items[k];
          if (Alive(it.id) && it.holder == kFound && !(marked && Listed(it.id))) {
            Push(ws, it.id);
            Settle(ws, it.id);
          }
        }
    }
    // The moving lines that stay: to the new node's slot, listed at their far
    // end, whose record lies anywhere: that of the line kAhead on is fetched
    // ahead. Arcs look for their arc back in that list too.
    constexpr std::size_t kAhead = 16;
    auto fetchEntries = [&](std::size_t k) {
      if (k >= items_.size() || !Alive(items_[k].id)) return;
      const Item& ahead = items_[k];
      if (ahead.holder != ahead.from || directed_)
        __builtin_prefetch(&slots_[U(OtherEnd(lines_[U(ahead.id)], ahead.from))]);
    };
    for (std::size_t k = 0; k < kAhead; ++k) fetchEntries(k);
    for (std::size_t k = 0; k < items_.size(); ++k) {
      fetchEntries(k + kAhead);
      const Item& it = items_[k];
      if (!Alive(it.id)) continue;
      Line& r = lines_[U(it.id)];
      const std::int32_t x = OtherEnd(r, it.from);
      if (it.from != ws) {
        (r.a == it.from ? r.a : r.b) = ws;
        if (!outs_.empty() && r.a == ws) outs_[U(ws)].Add(it.id);
        if (!ins_.empty() && r.b == ws) ins_[U(ws)].Add(it.id);
      }
      if (it.holder != it.from) slots_[U(x)].Add(it.id);
      if (slots_[U(x)].indexed()) Index(*byHolder_[U(x)], ws, it.id);
      Push(ws, it.id);
      Settle(ws, it.id);
    }
    if (bulk_) {
      bulk_ = false;
      QuadMakeHeap(heap_[U(ws)]);
    }
    const std::int32_t gone = ws == st ? sh : st;
    Release(gone);
    if (slots_[U(ws)].indexed()) byHolder_[U(ws)].reset();
    slots_[U(ws)].Release();
    slots_[U(gone)].node = 0;
    slots_[U(ws)].node = w;
    slotOf_[U(w)] = ws;
    crowded_.push_back(ws);
    for (const std::int32_t s : crowded_)
      if (slots_[U(s)].node > n_ && Crowded(blocks_[U(s)])) Compact(s);
    crowded_.clear();
    // A heap whose stale entries (and second entries of a line) outnumber
    // the block's lines is made again by tidying the block: a walk of its
    // places reads each line once, where a pass over the heap would read
    // about as many entries, each with its line and a mark against doubles.
    if (heap_[U(ws)].size() > 2 * blocks_[U(ws)].live() + 64) Compact(ws);
    for (const std::int32_t x : {tail, head})
      if (x <= n_) merged_[U(x) >> 6] |= std::uint64_t{1} << (x & 63);
    return height;
  }

 private:
  static constexpr std::int32_t kPair = -1, kDead = -2, kFound = -3, kFewLines = 32;
  static constexpr std::size_t kLongList = 48;
  // Half a cache line, aligned to it: a line read at random misses once.
  struct alignas(32) Line {
    double val;
    std::int64_t label;  // place in its block
    std::int32_t a, b;   // slots of the ends: tail and head of an arc
    std::int32_t count;  // input lines it stands for
    std::int32_t holder; // slot whose block holds it; kPair between two vertices; kDead
  };
  // A made node's block: its lines in ring order at consecutive places of
  // one array, so that a walk of it reads memory in order and the lines it
  // names can be fetched far ahead. A line that leaves stays where it was
  // until the block is tidied: a place is the line's while the line's label
  // is the place less the origin (places are never used twice between
  // tidyings). `left` counts those places.
  struct Block : PlacedLines {
    std::uint32_t left = 0;
    std::size_t live() const { return hi - lo - left; }
  };
  static_assert(sizeof(Block) == 32);
  // A vertex, read by every chain step at it in one record: where its lines
  // start in csr_ (they end where the next vertex's start), the place after
  // its last line still between vertices, and its first least line (of few
  // lines: the line, -1 none, -2 not yet looked for; of many: -2 until
  // they are sorted, then its place in sorted_).
  struct VertexRec {
    std::int32_t start, last, least;
  };
  static_assert(sizeof(Line) == 32);
  // A line that takes part in a merge, the slot it was held at (kFound: a
  // line of the base's block found there, which does not move) and the slot
  // of the part it belonged to.
  struct Item {
    std::int32_t id, holder, from;
  };
  struct Group {
    Item items[8];
    int size = 0;
    void Add(const Item& it) {
      for (int k = 0; k < size; ++k)
        if (items[k].id == it.id) return;
      if (size < 8) items[size++] = it;
    }
  };
  // What a merge reads and writes at the far end of a line that moves, in
  // one record of half a cache line, so that such a line misses the cache
  // there once: the node that holds the slot (0: gone), the merge that met
  // it and its group there, and the slot's lines to younger nodes. Most
  // slots list a few such lines: up to four stay in the record, with no room
  // of their own to allocate, grow and free; more live in room whose first
  // entry is its size.
  class alignas(32) Slot {
   public:
    std::int32_t node = 0;
    std::int32_t stamp = 0, group = 0;

    Slot() {}
    Slot(Slot&& x) noexcept : node(x.node), stamp(x.stamp), group(x.group), size_(x.size_) {
      if (size_ & kOutside)
        outside_ = x.outside_;
      else
        std::copy(x.inside_, x.inside_ + x.size(), inside_);
      x.size_ = 0;
    }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot() { Release(); }
    std::int32_t* begin() { return size_ & kOutside ? outside_ + 1 : inside_; }
    std::int32_t* end() { return begin() + size(); }
    std::size_t size() const { return size_ & ~(kOutside | kIndexed); }
    // Whether the slot's lines are found by their holder as well (a long list).
    bool indexed() const { return (size_ & kIndexed) != 0; }
    // Whether the lines live in room of their own.
    bool outside() const { return (size_ & kOutside) != 0; }
    void MarkIndexed() { size_ |= kIndexed; }
    std::int32_t& operator[](std::size_t k) { return begin()[k]; }
    // Takes the last entry out.
    void RemoveLast() { --size_; }
    void Release() {
      if (size_ & kOutside) delete[] outside_;
      size_ = 0;
    }
    void Add(std::int32_t id) {
      const std::size_t n = size();
      if (n == ((size_ & kOutside) ? U(outside_[0]) : kInside)) {
        auto* more = new std::int32_t[2 * n + 1];
        more[0] = static_cast<std::int32_t>(2 * n);
        std::copy(begin(), end(), more + 1);
        if (size_ & kOutside) delete[] outside_;
        outside_ = more;
        size_ = static_cast<std::uint32_t>(n) | kOutside | (size_ & kIndexed);
      }
      begin()[n] = id;
      ++size_;
    }

   private:
    static constexpr std::uint32_t kOutside = 0x80000000u, kIndexed = 0x40000000u;
    static constexpr std::size_t kInside = 4;
    std::uint32_t size_ = 0;  // entries, with kOutside when they live in their own room, and kIndexed
    union {
      std::int32_t* outside_;
      std::int32_t inside_[kInside];
    };
  };
  static_assert(sizeof(Slot) == 32);
  // A line in a slot's heap, and the slot at its far end then (it stays
  // while the line stays in the block): a chain that goes along the least
  // line fetches the far end's record while the line is checked.
  struct HeapEntry {
    double val;
    std::int64_t label;
    std::int32_t id, far;
  };
  static_assert(sizeof(HeapEntry) == 24);

  static std::int32_t OtherEnd(const Line& r, std::int32_t s) { return r.a == s ? r.b : r.a; }
  static double Again(double val, std::int64_t count) {
    return val * static_cast<double>(count) / static_cast<double>(count);
  }
  // A vertex is live until it merges: told by its bit, not by its slot's
  // record at a random place.
  bool Live(std::int32_t v) const {
    if (v <= n_) return (merged_[U(v) >> 6] >> (v & 63) & 1) == 0;
    const std::int32_t s = slotOf_[U(v)];
    return s != 0 && slots_[U(s)].node == v;
  }
  // The slot of live node v: a vertex keeps its own until it merges.
  std::int32_t SlotOf(std::int32_t v) const { return v <= n_ ? v : slotOf_[U(v)]; }
  // The node at the other end of line r, held at or listed at slot s (a
  // line between vertices joins two live vertices, their own slots).
  std::int32_t NodeAcross(const Line& r, std::int32_t s) const {
    const std::int32_t x = OtherEnd(r, s);
    return r.holder == kPair ? x : slots_[U(x)].node;
  }
  bool Alive(std::int32_t id) const { return id >= 0 && lines_[U(id)].holder != kDead; }
  // Whether a line of the base's slot was taken as a moving line (its
  // newest, or one to a younger node, now in the block).
  bool Listed(std::int32_t id) const { return mark_[U(id)] == stamp_; }
  // Lines to younger nodes lie in a ring by the node holding each, then by
  // their places there; `at` is free for whoever sorts the keys.
  struct YoungerKey {
    std::int64_t label;
    std::int32_t node, at;
    bool Before(const YoungerKey& q) const { return node < q.node || (node == q.node && label < q.label); }
  };
  YoungerKey KeyOf(std::int32_t id, std::int32_t at = 0) const {
    const Line& r = lines_[U(id)];
    return {r.label, slots_[U(r.holder)].node, at};
  }
  bool YoungerBefore(std::int32_t p, std::int32_t q) const { return KeyOf(p).Before(KeyOf(q)); }
  // The place of a line in the walk of node cur's ring (slot s).
  std::pair<int, std::pair<std::int64_t, std::int64_t>> At(std::int32_t cur, std::int32_t s, std::int32_t id,
                                                          std::int32_t newest) const {
    const Line& r = lines_[U(id)];
    if (id == newest) return {0, {0, 0}};
    if (r.holder == kPair) {
      // Its place among the vertex's lines as read, which are in the order
      // of the input: the first of two for a loop, as it is its tail's.
      const auto b = csr_.begin() + vertices_[U(s)].start, e = csr_.begin() + vertices_[U(s) + 1].start;
      return {1, {std::lower_bound(b, e, id) - csr_.begin(), 0}};
    }
    if (r.holder == s && cur > n_) return {1, {r.label, 0}};
    return {2, {slots_[U(r.holder)].node, r.label}};
  }
  void CleanYounger(std::int32_t s) {
    Slot& list = slots_[U(s)];
    std::size_t kept = 0;
    for (const std::int32_t id : list) {
      const Line& r = lines_[U(id)];
      if (r.holder > 0 && r.holder != s && OtherEnd(r, r.holder) == s) list[kept++] = id;
    }
    while (list.size() > kept) list.RemoveLast();
  }
  bool PairValid(std::int32_t id) const { return lines_[U(id)].holder == kPair; }
  // Whether the line at place k of a live vertex's lines as read is still
  // between two vertices, told by its far end's bit instead of the line's
  // record at a random place: a merge moves or ends every such line of its
  // parts, and no other step touches one.
  bool PlaceValid(std::int32_t k) const {
    const std::int32_t x = csrFar_[U(k)];
    return (merged_[U(x) >> 6] >> (x & 63) & 1) == 0;
  }
  static std::uint32_t HolderBit(std::int32_t s) { return std::uint32_t{1} << (static_cast<std::uint32_t>(s) * 0x9E3779B1u >> 27); }
  // The last line of x's own part of its ring.
  std::int32_t OwnLast(std::int32_t x) {
    if (x > n_) return Last(slotOf_[U(x)]);
    std::int32_t& k = vertices_[U(x)].last;
    while (k > vertices_[U(x)].start && !PlaceValid(k - 1)) --k;
    return k > vertices_[U(x)].start ? csr_[U(k - 1)] : -1;
  }
  std::int32_t Newest(std::int32_t x) {
    const std::int32_t s = SlotOf(x);
    CleanYounger(s);
    std::int32_t newest = -1;
    for (const std::int32_t id : slots_[U(s)])
      if (newest < 0 || YoungerBefore(newest, id)) newest = id;
    return newest >= 0 ? newest : OwnLast(x);
  }
  // The newest line of x as the chain's last scans found it, when they
  // went there since the last merge; else looked for again.
  std::int32_t NewestScanned(std::int32_t x) {
    for (const Scanned& k : scanned_)
      if (k.node == x) return k.newest;
    return Newest(x);
  }
  std::size_t Weight(std::int32_t x) const {
    const std::int32_t s = SlotOf(x);
    return slots_[U(s)].size() + (x > n_ ? blocks_[U(s)].live() : U(vertices_[U(x) + 1].start - vertices_[U(x)].start));
  }
  // The place in csr_ of the first least line still between two vertices
  // among places b..e-1 (NaN is least of none); -1 when there is none.
  std::int32_t FirstLeast(std::int32_t b, std::int32_t e) const {
    std::int32_t at = -1;
    for (std::int32_t k = b; k < e; ++k) {
      const std::int32_t id = csr_[U(k)];
      if (PlaceValid(k) && Ordered(lines_[U(id)].val) && (at < 0 || lines_[U(id)].val < lines_[U(csr_[U(at)])].val))
        at = k;
    }
    return at;
  }
  // The first least line of a vertex among its lines to vertices (NaN is
  // least of none); a vertex of many lines sorts them by value once.
  std::int32_t VertexLeast(std::int32_t v) {
    const std::int32_t b = vertices_[U(v)].start, e = vertices_[U(v) + 1].start;
    std::int32_t& at = vertices_[U(v)].least;
    if (e - b <= kFewLines) {
      // The least found stays the first least while it is valid: the lines
      // between vertices keep their values and only drop out.
      if (at >= 0 && PairValid(at)) return at;
      if (at == -1) return -1;
      at = FirstLeast(b, e);
      if (at >= 0) at = csr_[U(at)];
      return at;
    }
    if (at == -2) {
      if (sorted_.empty()) AssignWithHugePages(sorted_, csr_.size(), -1);
      std::int32_t end = b;
      for (std::int32_t k = b; k < e; ++k)
        if (Ordered(lines_[U(csr_[U(k)])].val)) sorted_[U(end++)] = k;
      std::sort(sorted_.begin() + b, sorted_.begin() + end, [&](std::int32_t p, std::int32_t q) {
        const double x = lines_[U(csr_[U(p)])].val, y = lines_[U(csr_[U(q)])].val;
        return x < y || (!(y < x) && p < q);
      });
      for (std::int32_t k = end; k < e; ++k) sorted_[U(k)] = -1;
      at = b;
    }
    while (at < e && sorted_[U(at)] >= 0 && !PlaceValid(sorted_[U(at)])) ++at;
    return at < e && sorted_[U(at)] >= 0 ? csr_[U(sorted_[U(at)])] : -1;
  }
  // Each slot's heap has four children a place, as Min's: a stale entry
  // taken off a large heap misses the cache on half as many levels. Its
  // least valid entry is the same whatever its shape: two valid entries
  // never tie.
  std::int32_t BlockLeast(std::int32_t s) {
    std::vector<HeapEntry>& h = heap_[U(s)];
    while (!h.empty()) {
      const HeapEntry& e = h.front();
      // The next scan, most often at the far end, reads these records first.
      __builtin_prefetch(&slots_[U(e.far)]);
      if (e.far <= n_) __builtin_prefetch(&vertices_[U(e.far)]);
      __builtin_prefetch(&heap_[U(e.far)]);
      const Line& r = lines_[U(e.id)];
      if (r.holder == s && r.label == e.label && r.val == e.val) return e.id;
      const HeapEntry last = h.back();
      h.pop_back();
      if (!h.empty()) QuadSiftDown(h, 0, last);
    }
    return -1;
  }
  void Push(std::int32_t s, std::int32_t id) {
    const Line& r = lines_[U(id)];
    if (!Ordered(r.val)) return;
    std::vector<HeapEntry>& h = heap_[U(s)];
    h.push_back({r.val, r.label, id, OtherEnd(r, s)});
    if (!bulk_) QuadSiftUp(h, h.size() - 1, h.back());
  }
  // Room in slot s's heap for `count` more entries, taken before a merge
  // pushes its lines: the heap of a new node that starts empty is made once
  // instead of at every doubling. The new room of a large heap is marked
  // for huge pages and its copied part mapped in one call before the copy
  // (both only hints, which a small heap does not take): the faults of its
  // fresh pages, one at every 4 KB, would cost more than the copy.
  void RoomForPushes(std::int32_t s, std::size_t count) {
    std::vector<HeapEntry>& h = heap_[U(s)];
    const std::size_t need = h.size() + count;
    if (need <= h.capacity()) return;
    std::vector<HeapEntry> more;
    more.reserve(std::max(need, 2 * h.capacity()));
    AdviseHugePages(more);
    PopulatePages(more.data(), h.size() * sizeof(HeapEntry));
    more.assign(h.begin(), h.end());
    h.swap(more);
  }
  // A line whose value rounding would move at the next merge is listed.
  // Arcs both ways are joined again at every merge: they are listed unless
  // that moves neither, whichever of them comes first.
  void Settle(std::int32_t s, std::int32_t id) {
    const Line& r = lines_[U(id)];
    const std::int32_t partner = Partner(id, s);
    if (partner >= 0 ? !Joins(r, lines_[U(partner)]) || !Joins(lines_[U(partner)], r) : !Same(Again(r.val, r.count), r.val))
      unstable_[U(s)].push_back(id);
  }
  static bool Same(double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); }
  // Whether joining p (first) and q again leaves both values as they are.
  static bool Joins(const Line& p, const Line& q) {
    const double mean = Plus(p.val * static_cast<double>(p.count), q.val * static_cast<double>(q.count)) /
                        static_cast<double>(std::int64_t{p.count} + q.count);
    return Same(mean, p.val) && Same(Again(mean, q.count), q.val);
  }
  // The arc back of an arc held at slot s, when there is one: where this
  // merge met the far end, the other line of s left in the group there;
  // else listed, as every line of the block, at the far end.
  std::int32_t Partner(std::int32_t id, std::int32_t s) {
    if (!directed_) return -1;
    const std::int32_t x = OtherEnd(lines_[U(id)], s);
    Slot& e = slots_[U(x)];
    if (e.stamp == stamp_) {
      const Group& g = groups_[U(e.group)];
      for (int k = 0; k < g.size; ++k)
        if (g.items[k].id != id && Alive(g.items[k].id) && lines_[U(g.items[k].id)].holder == s) return g.items[k].id;
      return -1;
    }
    std::int32_t other = -1;
    ForEachListed(x, s, [&](std::int32_t listed) {
      if (listed != id && HeldBetween(lines_[U(listed)], s, x)) other = listed;
    });
    return other;
  }
  // The lines listed at slot x that may be held at slot h (stale ones
  // among them). A node whose younger neighbours keep merging while it
  // waits may list a great many lines: past kLongList they are found by
  // their holder as well, so that no merge next to it walks them all.
  template <class F>
  void ForEachListed(std::int32_t x, std::int32_t h, F f) {
    Slot& e = slots_[U(x)];
    std::unique_ptr<ByHolder>& index = byHolder_[U(x)];
    if (!e.indexed() && e.size() > kLongList) {
      index = std::make_unique<ByHolder>();
      e.MarkIndexed();
      for (const std::int32_t id : e)
        if (lines_[U(id)].holder > 0) Index(*index, lines_[U(id)].holder, id);
    }
    if (e.indexed()) {
      // Lines no longer held at h (they died, or moved on with it) leave.
      const auto found = index->byHolder.find(h);
      if (found == index->byHolder.end()) return;
      std::vector<std::int32_t>& ids = found->second;
      index->entries -= ids.size();
      Prune(ids, h);
      index->entries += ids.size();
      for (const std::int32_t id : ids) f(id);
      return;
    }
    for (const std::int32_t id : e) f(id);
  }
  // The holders of lines that moved on, slots that went among them, are
  // looked up no more: once the entries have doubled, all are pruned.
  struct ByHolder {
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> byHolder;
    std::size_t entries = 0, pruneAt = 2 * kLongList;
  };
  void Index(ByHolder& index, std::int32_t holder, std::int32_t id) {
    std::vector<std::int32_t>& ids = index.byHolder[holder];
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
    ids.push_back(id);
    if (++index.entries <= index.pruneAt) return;
    index.entries = 0;
    for (auto k = index.byHolder.begin(); k != index.byHolder.end();) {
      Prune(k->second, k->first);
      index.entries += k->second.size();
      k = k->second.empty() ? index.byHolder.erase(k) : std::next(k);
    }
    index.pruneAt = 2 * index.entries + kLongList;
  }
  // Keeps the lines held at h.
  void Prune(std::vector<std::int32_t>& ids, std::int32_t h) const {
    std::size_t kept = 0;
    for (const std::int32_t id : ids)
      if (lines_[U(id)].holder == h) ids[kept++] = id;
    ids.resize(kept);
  }
  // A line leaving a block at a random place writes that block's record:
  // fetched ahead.
  void FetchBlockOf(std::int32_t id) const {
    if (id >= 0 && lines_[U(id)].holder > 0) __builtin_prefetch(&blocks_[U(lines_[U(id)].holder)]);
  }
  // Whether place k of block bl (slot s) is its line's.
  bool Holds(const Block& bl, std::int32_t s, std::uint32_t k) const {
    const Line& r = lines_[U(bl.buf[k])];
    return r.holder == s && r.label == static_cast<std::int64_t>(k) - bl.origin;
  }
  // The line placed last in slot s's block, places of lines that left
  // trimmed off its end; -1 when none.
  std::int32_t Last(std::int32_t s) {
    Block& bl = blocks_[U(s)];
    while (bl.hi > bl.lo && !Holds(bl, s, bl.hi - 1)) {
      --bl.hi;
      --bl.left;
    }
    return bl.hi > bl.lo ? bl.buf[bl.hi - 1] : -1;
  }
  // A line leaves its block where it is; a block that has gathered more
  // places of lines that left than lines is tidied after the merge.
  void Unlink(std::int32_t id) {
    Line& r = lines_[U(id)];
    if (r.holder <= 0) return;
    Block& bl = blocks_[U(r.holder)];
    const bool crowded = Crowded(bl);
    ++bl.left;
    if (!crowded && Crowded(bl)) crowded_.push_back(r.holder);
    r.holder = kPair;  // until placed again (its places as a vertex line are no longer read)
  }
  void Append(std::int32_t s, std::int32_t id) {
    if (lines_[U(id)].holder > 0) Unlink(id);
    Block& bl = blocks_[U(s)];
    bl.Room(0, 1);
    bl.buf[bl.hi] = id;
    Line& r = lines_[U(id)];
    r.holder = s;
    r.label = static_cast<std::int64_t>(bl.hi++) - bl.origin;
  }
  void Prepend(std::int32_t s, std::int32_t id) {
    if (lines_[U(id)].holder > 0) Unlink(id);
    Block& bl = blocks_[U(s)];
    bl.Room(1, 0);
    bl.buf[--bl.lo] = id;
    Line& r = lines_[U(id)];
    r.holder = s;
    r.label = static_cast<std::int64_t>(bl.lo) - bl.origin;
  }
  static bool Crowded(const Block& bl) { return bl.left > 2 * bl.live() + 64; }
  // The places of lines that left are dropped, the lines taking labels
  // anew in the same order; the heap is made again from the lines, whose
  // labels it holds.
  void Compact(std::int32_t s) {
    Block& bl = blocks_[U(s)];
    // One pass over the lines: each one kept takes its new label at once,
    // while its record is at hand. The new labels start clear of the old
    // ones, so that a line labelled here is never taken for one met at a
    // later place it left.
    const std::int64_t oldLo = static_cast<std::int64_t>(bl.lo) - bl.origin;
    const std::int64_t oldHi = static_cast<std::int64_t>(bl.hi) - bl.origin;
    const std::int64_t first = oldHi <= 0 || oldLo >= static_cast<std::int64_t>(bl.hi - bl.lo) ? 0 : oldHi;
    std::vector<std::int32_t> keep;
    keep.reserve(bl.live());
    std::vector<HeapEntry>& h = heap_[U(s)];
    h.clear();
    for (std::uint32_t k = bl.lo; k < bl.hi; ++k) {
      if (k + 16 < bl.hi) __builtin_prefetch(&lines_[U(bl.buf[k + 16])]);
      if (!Holds(bl, s, k)) continue;
      const std::int32_t id = bl.buf[k];
      Line& r = lines_[U(id)];
      r.label = first + static_cast<std::int64_t>(keep.size());
      if (Ordered(r.val)) h.push_back({r.val, r.label, id, OtherEnd(r, s)});
      keep.push_back(id);
    }
    bl.Hold(keep.data(), keep.size(), keep.size() / 4 + 8, keep.size() / 2 + 8, first);
    bl.left = 0;
    QuadMakeHeap(h);
  }
  void Kill(std::int32_t id) {
    Unlink(id);
    lines_[U(id)].holder = kDead;
  }
  // A slot whose node merged away lets its room go: its lines have all
  // moved on or died, and nothing reads its block again.
  void Release(std::int32_t s) {
    blocks_[U(s)] = Block();
    std::vector<HeapEntry>().swap(heap_[U(s)]);
    if (slots_[U(s)].indexed()) byHolder_[U(s)].reset();
    slots_[U(s)].Release();
    std::vector<std::int32_t>().swap(unstable_[U(s)]);
    if (!outs_.empty()) outs_[U(s)].Release();
    if (!ins_.empty()) ins_[U(s)].Release();
  }
  // Whether the new node takes line r of its tail (or head) at slot s.
  bool Inherited(const Line& r, std::int32_t s, bool isTail) const {
    if (both_ || !directed_) return true;
    const bool out = r.a == s;
    return isTail ? !out || strategy_ == kTolerant : out || strategy_ != kStrict;
  }
  // The base's arcs that the new node does not take: out of the tail
  // unless Tolerant, into the head when Strict.
  void Drop(bool isTail, std::int32_t s) {
    if (both_ || !directed_ || (isTail ? strategy_ == kTolerant : strategy_ != kStrict)) return;
    ShortList<std::int32_t>& list = isTail ? outs_[U(s)] : ins_[U(s)];
    for (const std::int32_t id : list) {
      const Line& r = lines_[U(id)];
      if (Alive(id) && (isTail ? r.a : r.b) == s) Kill(id);
    }
    list.Release();
  }
  // The slot's lines to younger nodes in ring order, `skip` left out, as items.
  void SortedYounger(std::int32_t s, std::int32_t skip) {
    CleanYounger(s);
    const std::size_t from = items_.size();
    for (const std::int32_t id : slots_[U(s)])
      if (id != skip) items_.push_back({id, 0, s});
    SortYounger(from);
  }
  // Sorts items_[from, end), lines to younger nodes, into ring order: by the
  // node that holds each, then by place. Each line's key is read once, the
  // records of the holders fetched all at once, instead of at every
  // comparison.
  void SortYounger(std::size_t from) {
    const std::size_t size = items_.size() - from;
    if (size < 2) return;
    for (std::size_t k = from; k < items_.size(); ++k) __builtin_prefetch(&slots_[U(lines_[U(items_[k].id)].holder)]);
    keyed_.clear();
    for (std::size_t k = from; k < items_.size(); ++k)
      keyed_.push_back(KeyOf(items_[k].id, static_cast<std::int32_t>(k - from)));
    std::sort(keyed_.begin(), keyed_.end(), [](const YoungerKey& p, const YoungerKey& q) { return p.Before(q); });
    // The items take their places along the cycles of the order found, in
    // place: a long list costs no second copy of it.
    Item* items = items_.data() + from;
    for (std::size_t k = 0; k < size; ++k) {
      if (U(keyed_[k].at) == k) continue;
      const Item first = items[k];
      std::size_t j = k;
      for (;;) {
        const std::size_t next = U(keyed_[j].at);
        keyed_[j].at = static_cast<std::int32_t>(j);
        if (next == k) {
          items[j] = first;
          break;
        }
        items[j] = items[next];
        j = next;
      }
    }
    // The scratch of a waiting hub's list is not kept for the small ones.
    if (keyed_.capacity() > kLongScratch) std::vector<YoungerKey>().swap(keyed_);
  }
  // The ring of node x (slot s) as the merge walks it: its newest line, then
  // the others from its oldest on; the arcs the new node does not take die.
  void Part(std::int32_t x, std::int32_t s, std::int32_t newest, bool isTail) {
    const std::size_t from = items_.size();
    // What the merge reads at the far end of a line lies at a random place:
    // fetched as soon as the line is at hand, while the parts are still
    // being laid out, since most merges move a few lines only and a fetch a
    // few lines ahead would come too late. Where the new node takes every
    // line, this is the only pass over them here.
    const bool all = both_ || !directed_;
    auto fetchFar = [&](std::int32_t far) {
      __builtin_prefetch(&slots_[U(far)]);
      __builtin_prefetch(&holders_[U(far)]);
    };
    if (Alive(newest)) {
      items_.push_back({newest, lines_[U(newest)].holder, s});
      if (all) fetchFar(OtherEnd(lines_[U(newest)], s));
    }
    if (x > n_) {
      // The lines at the places are fetched far ahead: they do not wait for
      // each other as the links of a list would.
      const Block& bl = blocks_[U(s)];
      for (std::uint32_t k = bl.lo; k < bl.hi; ++k) {
        if (k + 16 < bl.hi) __builtin_prefetch(&lines_[U(bl.buf[k + 16])]);
        const std::int32_t id = bl.buf[k];
        if (id != newest && Holds(bl, s, k)) {
          items_.push_back({id, s, s});
          if (all) fetchFar(OtherEnd(lines_[U(id)], s));
        }
      }
    } else {
      // Of the lines between this vertex and another one not yet merged,
      // only the joining lines have left: no line need be read here, and
      // the far end, a vertex, is its own slot.
      for (std::int32_t k = vertices_[U(x)].start; k < vertices_[U(x) + 1].start; ++k) {
        const std::int32_t id = csr_[U(k)];
        if (id != newest && PlaceValid(k) && id != joining_[0] && id != joining_[1]) {
          items_.push_back({id, kPair, s});
          __builtin_prefetch(&lines_[U(id)]);
          if (all) fetchFar(csrFar_[U(k)]);
        }
      }
    }
    // The list was cleaned when its newest line was looked for; since then
    // only the joining lines have left it.
    const std::size_t younger = items_.size();
    for (const std::int32_t id : slots_[U(s)])
      if (id != newest && id != joining_[0] && id != joining_[1]) {
        items_.push_back({id, lines_[U(id)].holder, s});
        if (all) fetchFar(OtherEnd(lines_[U(id)], s));
      }
    SortYounger(younger);
    if (all) return;
    std::size_t kept = from;
    // The lines lie at random places: fetched a few ahead.
    for (std::size_t k = from; k < std::min(from + 8, items_.size()); ++k) __builtin_prefetch(&lines_[U(items_[k].id)]);
    for (std::size_t k = from; k < items_.size(); ++k) {
      if (k + 8 < items_.size()) __builtin_prefetch(&lines_[U(items_[k + 8].id)]);
      const Line& r = lines_[U(items_[k].id)];
      if (Inherited(r, s, isTail)) {
        items_[kept++] = items_[k];
        fetchFar(OtherEnd(r, s));
      } else {
        Kill(items_[k].id);
      }
    }
    items_.resize(kept);
  }
  // The lines of the new node to one node, joined as the plain merge joins
  // them: in the order of its walk (the line added last first), the first
  // takes the mean of all with the count of those of its direction, the
  // first of the other direction keeps the mean with the count of those,
  // the others die.
  void Average(Group& g, std::int32_t lastAdded) {
    auto order = [&](const Item& it) {
      return it.id == lastAdded ? std::numeric_limits<std::int64_t>::min() : lines_[U(it.id)].label;
    };
    std::sort(g.items, g.items + g.size, [&](const Item& p, const Item& q) { return order(p) < order(q); });
    Line& r = lines_[U(g.items[0].id)];
    const bool rOut = r.a == g.items[0].from;
    std::int64_t count0 = r.count, opposite = 0;
    double sum = r.val * static_cast<double>(r.count);
    std::int32_t partner = -1;
    for (int k = 1; k < g.size; ++k) {
      const Line& s = lines_[U(g.items[k].id)];
      sum = Plus(sum, s.val * static_cast<double>(s.count));
      if (!directed_ || (s.a == g.items[k].from) == rOut) {
        count0 += s.count;
        Kill(g.items[k].id);
      } else {
        opposite += s.count;
        if (partner < 0)
          partner = g.items[k].id;
        else
          Kill(g.items[k].id);
      }
    }
    r.val = sum / static_cast<double>(count0 + opposite);
    r.count = static_cast<std::int32_t>(count0);
    if (partner >= 0) {
      Line& p = lines_[U(partner)];
      p.count = static_cast<std::int32_t>(opposite);
      p.val = Again(r.val, opposite);
    }
  }

  // Whether line r, held at slot s, joins s to slot x (in the middle of a
  // merge the moving lines still name the slot they left).
  static bool HeldBetween(const Line& r, std::int32_t s, std::int32_t x) {
    return r.holder == s && ((r.a == s && r.b == x) || (r.a == x && r.b == s));
  }
  // The lines between two live slots, between merges: the arc from the
  // lower slot (or the edge), then the arc back. Two vertices find them
  // among the lines as read of the one with fewer; otherwise they lie in
  // the block of the younger node and are listed at the older one, whose
  // list loses its stale entries on the way.
  std::array<std::int32_t, 2> LinesBetween(std::int32_t a, std::int32_t b) {
    std::array<std::int32_t, 2> out{-1, -1};
    auto take = [&](std::int32_t id) {
      const Line& r = lines_[U(id)];
      out[!directed_ || r.a < r.b ? 0 : 1] = id;
    };
    const std::int32_t na = slots_[U(a)].node, nb = slots_[U(b)].node;
    if (na <= n_ && nb <= n_) {
      std::int32_t lo = na, hi = nb;
      if (vertices_[U(lo) + 1].start - vertices_[U(lo)].start > vertices_[U(hi) + 1].start - vertices_[U(hi)].start)
        std::swap(lo, hi);
      for (std::int32_t k = vertices_[U(lo)].start; k < vertices_[U(lo) + 1].start; ++k)
        if (csrFar_[U(k)] == hi && PairValid(csr_[U(k)])) take(csr_[U(k)]);
      return out;
    }
    const std::int32_t older = na < nb ? a : b, younger = older == a ? b : a;
    if (!slots_[U(older)].indexed()) CleanYounger(older);
    ForEachListed(older, younger, [&](std::int32_t id) {
      if (HeldBetween(lines_[U(id)], younger, older)) take(id);
    });
    return out;
  }
  // The arc from slot a to slot b (undirected: the edge).
  std::int32_t Arc(std::int32_t a, std::int32_t b) {
    const std::array<std::int32_t, 2> p = LinesBetween(a, b);
    return !directed_ || a < b ? p[0] : p[1];
  }

  int n_;
  bool directed_;
  int strategy_;
  bool both_ = true;
  std::vector<std::int32_t> slotOf_;  // node -> slot
  std::vector<Line> lines_;
  std::vector<VertexRec> vertices_;
  std::vector<std::int32_t> csr_, sorted_;  // the vertices' lines as read; some of them by value
  std::vector<std::int32_t> csrFar_;         // the far end of each line in csr_
  std::vector<Block> blocks_;          // per slot: its block
  std::vector<std::int32_t> crowded_;  // slots whose blocks may want tidying
  std::vector<std::vector<HeapEntry>> heap_;
  std::vector<Slot> slots_;
  std::vector<std::vector<std::int32_t>> unstable_;
  std::vector<ShortList<std::int32_t>> outs_, ins_;  // arcs out of and into each slot, some gone since
  std::vector<std::int32_t> older_;  // nodes older than the base that moving lines lead to
  // Per slot: a bit for each slot holding some line of its list (and maybe
  // more: a bit is dropped only when the whole list is read), so that a
  // merge skips the lists that hold no line of its base.
  std::vector<std::uint32_t> holders_;
  std::vector<std::unique_ptr<ByHolder>> byHolder_;  // per slot of a long list: its lines by holder
  std::int32_t stamp_ = 0;
  std::array<std::int32_t, 2> joining_{-1, -1};  // the merge's joining line, and its arc back
  // The lines between the last pair told apart, by their slots.
  struct {
    std::int32_t a = 0, b = 0;
    std::array<std::int32_t, 2> lines{-1, -1};
  } pair_;
  // The newest line of the nodes of the last two scans since the last merge.
  struct Scanned {
    std::int32_t node = 0, newest = -1;
  };
  std::array<Scanned, 2> scanned_{};
  bool bulk_ = false;  // lines pushed go in unordered, the heap made at the end of the merge
  std::vector<Item> items_;
  std::vector<YoungerKey> keyed_;  // scratch of SortYounger
  static constexpr std::size_t kLongScratch = std::size_t{1} << 16;
  std::vector<Group> groups_;
  std::vector<std::int32_t> mark_;  // per line: the stamp of the merge it moved in
  std::vector<std::uint64_t> merged_;  // a bit a vertex: merged already
};

// Two lines from the same vertex to the same vertex (edges either way),
// found by bucketing the lines by their first end and marking the second.
bool HasParallelLines(const std::vector<InputLine>& in, int n) {
  std::vector<std::int32_t> start, seen;
  AssignWithHugePages(start, U(n) + 2);
  AssignWithHugePages(seen, U(n) + 1);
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
  std::vector<char> finished;
  AssignWithHugePages(finished, U(m) + 1);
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
  const bool undirected = kind == 1;
  // Min and Max take the ways that copy no lines. A line valued infinity or
  // more, or NaN, is never nearer than no line at all: a chain that reaches
  // a node whose lines are all such takes the newest of them, so the order
  // of the lines decides as it does with ties, and only the rings keep it.
  // Directed networks, and undirected ones with such a value or with a tie
  // among the first lines, go to the rings at once: they are laid out while
  // another thread looks for multiple lines. So does every network for
  // Average, whose rings keep the order whatever the values.
  const bool fast = !lineByLine && (method == kConstraintMin || method == kConstraintMax);
  const bool ordered = fast && undirected;
  const bool tied =
      ordered && (std::any_of(input.begin(), input.end(), [](const InputLine& r) { return !(r.val < kInfinity); }) ||
                  TieAmongFirst(input));
  std::optional<RingsByAge> rings;
  std::optional<AverageRings> averages;
  bool parallel = false;
  {
    TaskAside check([&] { parallel = HasParallelLines(input, n); });
    if (tied || (fast && !undirected)) rings.emplace(n, m, input, method, !undirected, strategy);
    if (method == kConstraintAvg && !lineByLine) averages.emplace(n, m, input, !undirected, strategy);
    check.Wait();
  }
  if (parallel) {
    ShowWarning(st, "There are multiple lines in the network. Remove them first.");
    return false;
  }
  static const char* const kMethods[] = {"[Min", "[Max", "[Avg"};
  static const char* const kStrategies[] = {"/Strict]", "/Leader]", "/Tolerant]"};
  const std::string tag = std::string(kMethods[method - 1]) + kStrategies[strategy - 1];
  BeginCommand(st, "Clustering with relational constraint " + tag);

  clu1* tree = NewPartition(st, m, true);
  vec* heights = NewVector(st, m);
  std::fill(heights->p.begin() + 1, heights->p.end(), -1.0);
  clu1* perm = NewPartition(st, n, false);
  std::vector<std::int32_t> left, right;
  AssignWithHugePages(left, U(m) + 1);
  AssignWithHugePages(right, U(m) + 1);
  std::int32_t placed = 0;
  std::vector<KeyedEdge> byValue;
  if (ordered && !tied) byValue = EdgesByDistinctValue(input);
  if (rings || (ordered && byValue.empty())) {
    if (!rings) rings.emplace(n, m, input, method, false, strategy);
    std::vector<InputLine>().swap(input);
    MergeAlongChains(st, *rings, n, *tree, *heights, *perm, left, right, placed);
  } else if (!byValue.empty() && method == kConstraintMin) {
    std::vector<InputLine>().swap(input);
    SpanningForest g(n, m, std::move(byValue));
    MergeAlongChains(st, g, n, *tree, *heights, *perm, left, right, placed);
  } else if (!byValue.empty()) {
    std::vector<KeyedEdge>().swap(byValue);
    OrderFree g(n, m, input, method);
    std::vector<InputLine>().swap(input);
    MergeAlongChains(st, g, n, *tree, *heights, *perm, left, right, placed);
  } else if (averages) {
    std::vector<InputLine>().swap(input);
    MergeAlongChains(st, *averages, n, *tree, *heights, *perm, left, right, placed);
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
