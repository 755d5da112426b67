#include "clustering/relconstraint.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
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

bool HasParallelLines(const net1& net) {
  std::unordered_set<std::uint64_t> seen;
  bool parallel = false;
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    int t, h;
    LineTailHead(r, t, h);
    if (r.edge()) t = r.i(), h = r.j();
    if (!seen.insert(static_cast<std::uint64_t>(t) << 32 | static_cast<std::uint32_t>(h)).second) parallel = true;
  });
  return parallel;
}

}  // namespace

bool RelationalConstraintClustering(State& st, int method, int strategy) {
  const net1* net = st.CurrentNetwork;
  if (method < kConstraintMin || method > kConstraintAvg || strategy < kStrict || strategy > kTolerant) {
    ShowWarning(st, "Method must be 1 to 3 and strategy 1 to 3!");
    return false;
  }
  const int kind = st.CheckUndirectedOrDirected();
  if (kind == 0) return false;
  if (HasParallelLines(*net)) {
    ShowWarning(st, "There are multiple lines in the network. Remove them first.");
    return false;
  }
  const bool undirected = kind == 1;
  const int n = net->dimen, m = 2 * n - 1;
  static const char* const kMethods[] = {"[Min", "[Max", "[Avg"};
  static const char* const kStrategies[] = {"/Strict]", "/Leader]", "/Tolerant]"};
  const std::string tag = std::string(kMethods[method - 1]) + kStrategies[strategy - 1];
  BeginCommand(st, "Clustering with relational constraint " + tag);

  clu1* tree = NewPartition(st, m, true);
  vec* heights = NewVector(st, m);
  std::fill(heights->p.begin() + 1, heights->p.end(), -1.0);
  clu1* perm = NewPartition(st, n, false);
  Forest f(m);
  ForEachLine(*net, [&](linesp x) {
    const lines& r = net->L(x);
    int t, h;
    LineTailHead(r, t, h);
    f.Add(t, h, r.edge(), r.val, 1);
  });
  Merge merge{f, undirected, method, strategy};
  std::vector<std::int32_t> left(U(m) + 1, 0), right(U(m) + 1, 0), chain;
  std::vector<char> finished(U(m) + 1, 0);
  std::int32_t finishedCount = 0, next = n, lowest = 1, placed = 0;
  auto place = [&](std::int32_t v) {
    if (v <= n) perm->p[U(++placed)] = v;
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
    if (f.Empty(t)) {
      finished[U(t)] = 1;
      ++finishedCount;
      continue;
    }
    std::int32_t prev = chain.empty() ? 0 : chain.back();
    double v = kInfinity;
    if (prev != 0) {
      std::int32_t line = f.Find(prev, t, undirected);
      if (line < 0 && !undirected) line = f.Find(t, prev, false);
      if (line >= 0) v = f.L(line).val;
    }
    chain.push_back(t);
    std::int32_t cur = t, best = 0;
    for (int i = 1;; ++i) {
      bool any = false;
      f.Walk(cur, [&](std::int32_t id) {
        const ClusterLine& r = f.L(id);
        if (!r.live) return;
        const std::int32_t y = Forest::Other(r, cur);
        if (!any && best == 0) best = y;  // values beyond every bound still name a neighbour
        any = true;
        if (r.val < v || (r.val == v && y == prev)) {
          v = r.val;
          best = y;
        }
      });
      if (best == prev && i > 1) break;
      chain.push_back(best);
      prev = cur;
      cur = best;
      best = prev;
    }
    std::int32_t tail = prev, head = cur;
    if (f.Find(tail, head, undirected) < 0) std::swap(tail, head);
    const std::int32_t w = ++next;
    tree->p[U(tail)] = tree->p[U(head)] = w;
    left[U(w)] = tail;
    right[U(w)] = head;
    place(tail);
    place(head);
    const std::int32_t joining = f.Find(tail, head, undirected);
    heights->p[U(w)] = f.L(joining).val;
    f.L(joining).live = false;
    bool both = undirected;
    if (!undirected) {
      const std::int32_t back = f.Find(head, tail, false);
      if (back >= 0) {
        f.L(back).live = false;
        both = true;
      }
    }
    finished[U(tail)] = finished[U(head)] = 1;
    finishedCount += 2;
    merge.Run(tail, head, w, both);
    chain.pop_back();
    chain.pop_back();
    chain.push_back(w);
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
