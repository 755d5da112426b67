// Maximum flows.
#include "analysis/flow.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "analysis/paths.h"
#include "analysis/sources.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/text.h"
#include "objects/objectedit.h"
#include "objects/partitions.h"
#include "objects/subnet.h"

namespace vexal {

const char* const kNegativeCapacitiesMessage =
    "Line values must not be negative when they are used as capacities!";

namespace {

inline constexpr double kNotComputed = -999999999.0;

// The network with every edge as two opposite arcs: first every line in the
// order of the ring of all lines (an edge as the arc from its smaller to its
// larger end), then for every edge, in the same order, the arc back.
struct ArcNetwork {
  std::vector<std::int32_t> tail, head;
  std::vector<double> cap;
  std::vector<linesp> line;
  bool arcsOnly = true, edgesOnly = true;
  std::size_t size() const { return tail.size(); }
};

ArcNetwork MakeArcNetwork(const net1& net, bool forget) {
  ArcNetwork a;
  const std::size_t m = net.LineCount();
  a.tail.reserve(m);
  a.head.reserve(m);
  a.cap.reserve(m);
  a.line.reserve(m);
  std::vector<linesp> edges;
  auto add = [&](int from, int to, double value, linesp x) {
    a.tail.push_back(from);
    a.head.push_back(to);
    a.cap.push_back(forget ? 1.0 : value);
    a.line.push_back(x);
  };
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    if (r.edge()) {
      a.arcsOnly = false;
      edges.push_back(x);
      add(r.i(), r.j(), r.val, x);
    } else {
      a.edgesOnly = false;
      int t, h;
      LineTailHead(r, t, h);
      add(t, h, r.val, x);
    }
  });
  for (const linesp x : edges) add(net.L(x).j(), net.L(x).i(), net.L(x).val, x);
  return a;
}

// Shortest augmenting paths on the arc network, with the reverse arcs that a
// push creates standing in the rings as lines of their own.
//
// The lines of a vertex are walked as its ring gives them: the newest line of
// the ring first (when it leaves the vertex), then the others from the oldest
// on. The arcs of the arc network are the oldest lines, in their order; a
// reverse arc, made when flow is first pushed along an arc, becomes the newest
// line of both its ends. Arcs whose remaining capacity is within RealEpsilon
// of 0 are passed over.
class AugmentingPaths {
 public:
  AugmentingPaths(const ArcNetwork& arcs, int n) : a_(arcs) {
    const std::size_t m = arcs.size();
    base_ = static_cast<std::int64_t>(m);
    rem_ = arcs.cap;
    start_.assign(static_cast<std::size_t>(n) + 2, 0);
    for (std::size_t e = 0; e < m; ++e) ++start_[static_cast<std::size_t>(arcs.tail[e]) + 1];
    for (int v = 1; v <= n + 1; ++v) start_[v] += start_[v - 1];
    out_.resize(m);
    std::vector<std::size_t> pos(start_.begin(), start_.end() - 1);
    std::vector<std::int64_t> lastIncident(static_cast<std::size_t>(n) + 1, kNone);
    for (std::size_t e = 0; e < m; ++e) {
      out_[pos[arcs.tail[e]]++] = static_cast<std::int64_t>(e);
      lastIncident[arcs.tail[e]] = static_cast<std::int64_t>(e);
      lastIncident[arcs.head[e]] = static_cast<std::int64_t>(e);
    }
    newest_.assign(static_cast<std::size_t>(n) + 1, kNone);
    for (int v = 1; v <= n; ++v) {
      const std::int64_t e = lastIncident[v];
      if (e != kNone && arcs.tail[static_cast<std::size_t>(e)] == v) newest_[v] = e;
    }
    firstReverse_.assign(static_cast<std::size_t>(n) + 1, -1);
    lastReverse_.assign(static_cast<std::size_t>(n) + 1, -1);
    pred_.assign(static_cast<std::size_t>(n) + 1, kNone);
  }

  // The maximum flow from s to t; onPath[v] becomes 1 for every vertex of an
  // augmenting path. With `unit` every push carries 1.
  double Run(int s, int t, bool unit, std::vector<char>& onPath) {
    double total = 0;
    while (Search(s, t)) {
      CheckStop();  // one search of the whole network per augmenting path
      double bottleneck = RealInfinity;
      for (int w = t; w != s; w = Tail(pred_[w])) bottleneck = std::min(bottleneck, Remaining(pred_[w]));
      const double amount = unit ? 1.0 : bottleneck;
      for (int w = t; w != s;) {
        const std::int64_t e = pred_[w];
        onPath[w] = 1;
        w = Tail(e);
        Push(e, amount);
      }
      onPath[s] = 1;
      total += amount;
    }
    return total;
  }

  double FlowOn(std::size_t arc) const { return a_.cap[arc] - rem_[arc]; }

 private:
  static constexpr std::int64_t kNone = -1;
  static constexpr std::int64_t kStart = -2;

  bool IsBase(std::int64_t e) const { return e < base_; }
  std::size_t Rev(std::int64_t e) const { return static_cast<std::size_t>(e - base_); }
  int Tail(std::int64_t e) const {
    return IsBase(e) ? a_.tail[static_cast<std::size_t>(e)] : revTail_[Rev(e)];
  }
  int Head(std::int64_t e) const {
    return IsBase(e) ? a_.head[static_cast<std::size_t>(e)] : revHead_[Rev(e)];
  }
  double Remaining(std::int64_t e) const {
    return IsBase(e) ? rem_[static_cast<std::size_t>(e)] : revRem_[Rev(e)];
  }

  // Breadth first from s over the arcs with capacity left, until t is found.
  // A vertex keeps the arc by which it was first found: the search goes level
  // by level, so no later arc reaches it by a shorter path.
  bool Search(int s, int t) {
    for (const std::int32_t v : queue_) pred_[v] = kNone;
    queue_.clear();
    pred_[s] = kStart;
    queue_.push_back(s);
    bool found = false;
    auto visit = [&](std::int64_t e) {
      if (found || Remaining(e) <= RealEpsilon) return;
      const int w = Head(e);
      if (pred_[w] != kNone) return;
      pred_[w] = e;
      queue_.push_back(w);
      if (w == t) found = true;
    };
    for (std::size_t head = 0; head < queue_.size() && !found; ++head) {
      const int v = queue_[head];
      const std::int64_t first = newest_[v];
      if (first != kNone) visit(first);
      for (std::size_t p = start_[v]; p < start_[v + 1] && !found; ++p)
        if (out_[p] != first) visit(out_[p]);
      for (std::int32_t r = firstReverse_[v]; r >= 0 && !found; r = revNext_[r])
        if (base_ + r != first) visit(base_ + r);
    }
    return found;
  }

  void Push(std::int64_t e, double amount) {
    if (IsBase(e)) {
      const std::size_t arc = static_cast<std::size_t>(e);
      rem_[arc] -= amount;
      revRem_[ReverseOf(a_.tail[arc], a_.head[arc])] += amount;
      return;
    }
    // Along a reverse arc: the flow goes back off the arcs it stands for.
    // Of parallel arcs the ones that carry flow give it back, in ring order,
    // so that no arc ends with more capacity than it had.
    const std::size_t r = Rev(e);
    revRem_[r] -= amount;
    const int from = revHead_[r], to = revTail_[r];
    double left = amount;
    std::int64_t firstArc = kNone;
    auto giveBack = [&](std::int64_t c) {
      const std::size_t arc = static_cast<std::size_t>(c);
      if (a_.head[arc] != to || a_.tail[arc] != from) return;
      if (firstArc == kNone) firstArc = c;
      const double take = std::min(left, a_.cap[arc] - rem_[arc]);
      if (take <= 0) return;
      rem_[arc] += take;
      left -= take;
    };
    const std::int64_t newest = newest_[from];
    if (newest != kNone && IsBase(newest)) giveBack(newest);
    for (std::size_t p = start_[from]; p < start_[from + 1] && left > 0; ++p)
      if (out_[p] != newest) giveBack(out_[p]);
    if (left > 0 && firstArc != kNone) rem_[static_cast<std::size_t>(firstArc)] += left;
  }

  // The reverse arc head -> tail of an arc tail -> head, made on first use as
  // the newest line of both vertices.
  std::size_t ReverseOf(int tail, int head) {
    const std::uint64_t key = (static_cast<std::uint64_t>(head) << 32) | static_cast<std::uint32_t>(tail);
    auto it = reverse_.find(key);
    if (it != reverse_.end()) return it->second;
    const std::size_t r = revTail_.size();
    revTail_.push_back(head);
    revHead_.push_back(tail);
    revRem_.push_back(0.0);
    revNext_.push_back(-1);
    const auto ri = static_cast<std::int32_t>(r);
    if (lastReverse_[head] >= 0) revNext_[static_cast<std::size_t>(lastReverse_[head])] = ri;
    else firstReverse_[head] = ri;
    lastReverse_[head] = ri;
    newest_[head] = base_ + static_cast<std::int64_t>(r);
    newest_[tail] = kNone;  // an entering line is newest there
    reverse_.emplace(key, r);
    return r;
  }

  const ArcNetwork& a_;
  std::int64_t base_ = 0;
  std::vector<double> rem_;
  std::vector<std::size_t> start_;
  std::vector<std::int64_t> out_;
  std::vector<std::int64_t> newest_;
  std::vector<std::int32_t> revTail_, revHead_, revNext_;
  std::vector<double> revRem_;
  std::vector<std::int32_t> firstReverse_, lastReverse_;
  std::unordered_map<std::uint64_t, std::size_t> reverse_;
  std::vector<std::int64_t> pred_;
  std::vector<std::int32_t> queue_;
};

// The flow network of the cluster mode: every arc with its reverse entry of
// capacity 0, every edge as two entries of its capacity that are each other's
// reverse. Lines within RealEpsilon of 0 and loops carry nothing and are left
// out.
struct FlowGraph {
  int n = 0;
  std::vector<std::size_t> start;
  std::vector<std::int32_t> to;
  std::vector<std::uint32_t> rev;
  std::vector<double> cap;
  double tiny = 0;  // residual capacities up to this count as none
};

FlowGraph MakeFlowGraph(const net1& net, bool forget) {
  FlowGraph g;
  const int n = net.dimen;
  g.n = n;
  g.start.assign(static_cast<std::size_t>(n) + 2, 0);
  double largest = 0;
  auto usable = [&](const lines& r) {
    return r.i() != r.j() && (forget || r.val > RealEpsilon);
  };
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    if (!usable(r)) return;
    ++g.start[static_cast<std::size_t>(r.i()) + 1];
    ++g.start[static_cast<std::size_t>(r.j()) + 1];
    largest = std::max(largest, forget ? 1.0 : r.val);
  });
  for (int v = 1; v <= n + 1; ++v) g.start[v] += g.start[v - 1];
  const std::size_t entries = g.start[static_cast<std::size_t>(n) + 1];
  g.to.resize(entries);
  g.rev.resize(entries);
  g.cap.resize(entries);
  std::vector<std::size_t> pos(g.start.begin(), g.start.end() - 1);
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    if (!usable(r)) return;
    int t, h;
    LineTailHead(r, t, h);
    const double c = forget ? 1.0 : r.val;
    const std::size_t p = pos[t]++, q = pos[h]++;
    g.to[p] = h;
    g.to[q] = t;
    g.rev[p] = static_cast<std::uint32_t>(q);
    g.rev[q] = static_cast<std::uint32_t>(p);
    g.cap[p] = c;
    g.cap[q] = r.edge() ? c : 0.0;
  });
  g.tiny = largest * 1e-12;
  return g;
}

// Blocking flows (Dinic) on a FlowGraph, with scratch of one thread.
class alignas(64) BlockingFlow {  // one per thread, no cache line shared
 public:
  explicit BlockingFlow(const FlowGraph& g)
      : g_(g),
        level_(static_cast<std::size_t>(g.n) + 1),
        next_(static_cast<std::size_t>(g.n) + 1) {}

  double Run(int s, int t) {
    if (s == t) return 0;
    res_ = g_.cap;
    double flow = 0;
    while (Levels(s, t)) {
      CheckStop();
      for (int v = 1; v <= g_.n; ++v) next_[v] = g_.start[v];
      flow += Block(s, t);
    }
    return flow;
  }

 private:
  bool Levels(int s, int t) {
    std::fill(level_.begin(), level_.end(), -1);
    queue_.clear();
    level_[s] = 0;
    queue_.push_back(s);
    for (std::size_t head = 0; head < queue_.size(); ++head) {
      const int v = queue_[head];
      if (level_[t] >= 0 && level_[v] >= level_[t]) break;
      for (std::size_t p = g_.start[v]; p < g_.start[v + 1]; ++p) {
        const int w = g_.to[p];
        if (level_[w] < 0 && res_[p] > g_.tiny) {
          level_[w] = level_[v] + 1;
          queue_.push_back(w);
        }
      }
    }
    return level_[t] >= 0;
  }

  // Augmenting paths along the levels until none is left; a vertex from
  // which t cannot be reached any more is taken off the levels.
  double Block(int s, int t) {
    double flow = 0;
    path_.clear();
    int v = s;
    for (std::uint32_t step = 1;; ++step) {
      if ((step & 4095) == 0) CheckStop();
      if (v == t) {
        double b = RealInfinity;
        for (const std::size_t p : path_) b = std::min(b, res_[p]);
        std::size_t cut = path_.size();
        for (std::size_t k = 0; k < path_.size(); ++k) {
          const std::size_t p = path_[k];
          res_[p] -= b;
          res_[g_.rev[p]] += b;
          if (cut == path_.size() && res_[p] <= g_.tiny) cut = k;
        }
        flow += b;
        path_.resize(cut);
        v = cut == 0 ? s : g_.to[path_.back()];
        continue;
      }
      std::size_t& p = next_[v];
      const std::size_t end = g_.start[v + 1];
      while (p < end && !(res_[p] > g_.tiny && level_[g_.to[p]] == level_[v] + 1)) ++p;
      if (p < end) {
        path_.push_back(p);
        v = g_.to[p];
        continue;
      }
      level_[v] = -1;
      if (path_.empty()) return flow;
      path_.pop_back();
      v = path_.empty() ? s : g_.to[path_.back()];
      ++next_[v];
    }
  }

  const FlowGraph& g_;
  std::vector<double> res_;
  std::vector<int> level_;
  std::vector<std::size_t> next_;
  std::vector<std::int32_t> queue_;
  std::vector<std::size_t> path_;
};

std::string Flow4(double x) { return RealToStr(0, 4, x); }

bool TwoVertexFlow(State& st, const net1& net, int s, int t, bool forget, bool identify) {
  const int n = net.dimen;
  const ArcNetwork arcs = MakeArcNetwork(net, forget);
  std::vector<char> onPath(static_cast<std::size_t>(n) + 1, 0);
  AugmentingPaths search(arcs, n);
  const double flow = search.Run(s, t, forget, onPath);
  st.CommandResults[0] = flow;
  ReportLine(st, "  Maximum flow is: " + Flow4(flow));

  // s first, the other vertices of augmenting paths in ascending order, t last.
  std::vector<std::int32_t> number(static_cast<std::size_t>(n) + 1, 0);
  int m = 1;
  number[s] = 1;
  for (int v = 1; v <= n; ++v)
    if (onPath[v] && v != s && v != t) number[v] = ++m;
  number[t] = ++m;

  const std::string netNo = std::to_string(net.oznaka_tabele);
  const std::string what = std::string("Maximum flow ") + (forget ? "(lines)" : "(values)") +
                           " in N" + netNo + " from " + std::to_string(s) + " to " +
                           std::to_string(t);
  if (identify) {
    clu1* marks = NewPartition(st, n, true);
    for (int v = 1; v <= n; ++v)
      if (number[v] != 0) marks->p[v] = 1;
    marks->vsebina = std::to_string(marks->oznaka_tabele) + ". " + what + " (" +
                     std::to_string(n) + ", Flow=" + Flow4(flow) + ")";
  }
  net1* result = NetworkOfMappedVertices(st, net, m, number);
  for (std::size_t e = 0; e < arcs.size(); ++e) {
    const double f = search.FlowOn(e);
    if (std::fabs(f) <= RealEpsilon) continue;
    const int a = number[arcs.tail[e]], b = number[arcs.head[e]];
    if (a == 0 || b == 0) continue;
    const lines& r = net.L(arcs.line[e]);
    AddLine(*result, a, b, r.k, r.nnum, forget ? 1.0 : f, false, {}, net.LineOpis(arcs.line[e]));
  }
  result->vsebina = std::to_string(result->oznaka_tabele) + ". " + what + " (" +
                    std::to_string(m) + ", Flow=" + Flow4(flow) + ")";
  LogLine(st, "N " + std::to_string(result->oznaka_tabele) + " MAXF" + (forget ? "L" : "1") +
                  (identify ? "C " : "N ") + netNo + " [" + std::to_string(s) + "," +
                  std::to_string(t) + "] (" + std::to_string(m) + ")");
  return true;
}

bool ClusterFlows(State& st, const net1& net, bool forget, const skupina& cluster, int threadsAsked) {
  const std::vector<std::int32_t> members = ClusterMembers(cluster);
  bool edgesOnly = true;
  ForEachLine(net, [&](linesp x) { edgesOnly = edgesOnly && net.L(x).edge(); });

  // The pairs: sources in ring order; on a network of edges only each
  // unordered pair once, else every ordered pair (a vertex with itself too).
  struct Pair {
    std::int32_t source, target;
    std::size_t sourceIndex;
    double flow = 0;
  };
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i < members.size(); ++i)
    for (std::size_t j = edgesOnly ? i + 1 : 0; j < members.size(); ++j)
      pairs.push_back({members[i], members[j], i});

  const FlowGraph g = MakeFlowGraph(net, forget);
  const int threads = ThreadCountFor(threadsAsked, static_cast<double>(g.to.size() + net.dimen) * 4 * pairs.size());
  std::vector<BlockingFlow> scratch;
  scratch.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t) scratch.emplace_back(g);
  const double started = st.platform.Now();
  st.LastProgressTime = started;
  const std::size_t chunk = static_cast<std::size_t>(std::max(threads * 4, 16));
  std::size_t reported = 0;  // sources whose progress check is done
  for (std::size_t first = 0; first < pairs.size(); first += chunk) {
    const std::size_t last = std::min(pairs.size(), first + chunk);
    // The progress check before the pairs of each source in this chunk.
    for (; reported <= pairs[last - 1].sourceIndex; ++reported) {
      const double now = st.platform.Now();
      if ((now - st.LastProgressTime) * 86400.0 > 10.0) {
        ReportLine(st, RealToStr(0, 0, 100.0 * static_cast<double>(reported) /
                                           static_cast<double>(members.size())) +
                           "% finished. Time spent: " +
                           ElapsedText(started, now).substr(0, 50));
        st.LastProgressTime = now;
      }
    }
    ForSources(threads, static_cast<int>(first), static_cast<int>(last) - 1, [&](int t, int k) {
      Pair& pr = pairs[static_cast<std::size_t>(k)];
      pr.flow = scratch[static_cast<std::size_t>(t)].Run(pr.source, pr.target);
    });
  }

  // The result: the members as a network of their own, in ascending order.
  std::vector<std::int32_t> number(static_cast<std::size_t>(net.dimen) + 1, 0);
  for (const std::int32_t v : members) number[v] = 1;
  int m = 0;
  for (int v = 1; v <= net.dimen; ++v)
    if (number[v] != 0) number[v] = ++m;
  net1* result = NetworkOfMappedVertices(st, net, m, number);
  for (const Pair& pr : pairs)
    if (pr.flow > 0)
      AddLine(*result, number[pr.source], number[pr.target], 1, 1, pr.flow, edgesOnly, {}, 0);
  const std::string netNo = std::to_string(net.oznaka_tabele);
  const std::string c = std::to_string(cluster.oznaka_tabele);
  result->vsebina = std::to_string(result->oznaka_tabele) + ". Maximum flow " +
                    (forget ? "(lines)" : "(values)") + " in N" + netNo +
                    " among vertices in Cluster" + c + " (" + std::to_string(m) + ")";
  LogLine(st, "N " + std::to_string(result->oznaka_tabele) + " MAFL" + (forget ? "L" : "1") +
                  "N " + netNo + " " + c + "  (" + std::to_string(m) + ")");
  return true;
}

}  // namespace

bool FindMemberOutside(const skupina& cluster, std::int32_t n, std::int32_t& member) {
  for (const std::int32_t v : ClusterMembers(cluster))
    if (v < 1 || v > n) {
      member = v;
      return true;
    }
  return false;
}

std::string ClusterMemberMessage(std::int32_t member) {
  return member < 1 ? "Value in cluster: " + std::to_string(member) + " is not a vertex number!"
                    : "Value in cluster: " + std::to_string(member) +
                          " larger than dimension of network!";
}

bool MaximumFlowDialog(State& st, std::int32_t& from, std::int32_t& to) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  std::int32_t a = from, b = std::min(to, net->dimen);
  if (!InputPathEndpoints(st, 3, a, b)) return false;
  from = a;
  to = b;
  const bool forget = AskYesNo(st, "Forget values on lines?");
  const bool identify = AskYesNo(st, "Identify vertices in source network?");
  if (!forget && HasNegativeLineValues(*net)) {
    ShowWarning(st, kNegativeCapacitiesMessage);
    return false;
  }
  BeginCommand(st, "Searching maximum flow");
  ComputeMaximumFlow(st, a, b, forget, identify, nullptr);
  EndCommand(st);
  return true;
}

bool ComputeMaximumFlow(State& st, int source, int sink, bool forget, bool identify,
                        const skupina* cluster, int threads) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  const int n = net->dimen;
  if (!forget && HasNegativeLineValues(*net)) {
    ShowWarning(st, kNegativeCapacitiesMessage);
    return false;
  }
  if (cluster != nullptr) {
    std::int32_t bad = 0;
    if (FindMemberOutside(*cluster, n, bad)) {
      st.platform.ShowMessage(ClusterMemberMessage(bad));
      return false;
    }
    return ClusterFlows(st, *net, forget, *cluster, threads);
  }
  st.CommandResults[0] = kNotComputed;
  if (source < 1 || source > n || sink < 1 || sink > n || source == sink) return false;
  return TwoVertexFlow(st, *net, source, sink, forget, identify);
}

}  // namespace vexal
