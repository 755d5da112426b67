// Paths between two vertices.
#include "analysis/paths.h"

#include <cmath>

#include "analysis/adjacency.h"
#include "analysis/distance_heap.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/partitions.h"
#include "objects/subnet.h"

namespace vexal {

const char* const kNegativeLengthsMessage =
    "Line values must not be negative when they are used as lengths!";

namespace {

inline constexpr double kNotComputed = -999999999.0;

std::string CannotReach(int from, int to) {
  return "Cannot reach " + std::to_string(to) + " from " + std::to_string(from);
}

bool InNetwork(const net1& net, int v) { return v >= 1 && v <= net.dimen; }

// A search from one vertex along the entries of a snapshot: the distances, the
// vertices reached, and for each the snapshot entry through which its best
// path enters it (from which the path's lines are found again).
// Only the vertices reached have their distance, parent and entry set (and
// read), so those arrays are not cleared.
struct Search {
  template <class T>
  using Array = std::vector<T, UninitializedAllocator<T>>;
  Array<double> dist;
  std::vector<char> reached;
  Array<std::int32_t> parent;
  Array<std::size_t> via;

  explicit Search(int n)
      : dist(static_cast<std::size_t>(n) + 1), reached(static_cast<std::size_t>(n) + 1, 0) {}
  void TrackPaths(int n) {
    parent.resize(static_cast<std::size_t>(n) + 1);
    via.resize(static_cast<std::size_t>(n) + 1);
  }
};

// Searches from s. By line counts the queue is first in, first out; by values
// the next vertex is the queued one of smallest distance, among equals the one
// queued first. A vertex reached again by a shorter path takes the shorter
// distance without being queued again.
//
// Stop rule: `keepGoing(v)` is asked for every vertex taken from the queue
// before it is expanded; false ends the search (the vertex stays unexpanded).
template <class KeepGoing>
void RunSearch(const Adjacency& g, bool values, int s, Search& r, KeepGoing&& keepGoing) {
  const int n = g.n;
  const bool paths = !r.via.empty();
  r.reached[s] = 1;
  r.dist[s] = 0;
  std::vector<std::int32_t> fifo;
  std::size_t head = 0;
  DistanceHeap heap(values ? n : 0);
  int v = s;
  for (;;) {
    const double dv = r.dist[v];
    for (std::size_t p = g.start[v]; p < g.start[v + 1]; ++p) {
      const int w = g.adj[p];
      const double d = dv + (values ? g.val[p] : 1.0);
      if (r.reached[w]) {
        if (d < r.dist[w]) {
          r.dist[w] = d;
          if (paths) {
            r.parent[w] = v;
            r.via[w] = p;
          }
          if (values && heap.Queued(w)) heap.Lower(w, d);
        }
        continue;
      }
      r.reached[w] = 1;
      r.dist[w] = d;
      if (paths) {
        r.parent[w] = v;
        r.via[w] = p;
      }
      if (values) heap.Push(w, d);
      else fifo.push_back(w);
    }
    if (values) {
      if (heap.Empty()) return;
      v = heap.Pop();
    } else {
      if (head == fifo.size()) return;
      v = fifo[head++];
    }
    if (!keepGoing(v)) return;
  }
}

// The title part "<n>. " of a new object.
std::string Numbered(std::int32_t number) { return std::to_string(number) + ". "; }

}  // namespace

bool HasNegativeLineValues(const net1& net) {
  bool negative = false;
  ForEachLine(net, [&](linesp x) { negative = negative || net.L(x).val < 0; });
  return negative;
}

bool InputPathEndpoints(State& st, int kind, std::int32_t& from, std::int32_t& to) {
  const int n = st.CurrentNetwork != nullptr ? st.CurrentNetwork->dimen : 0;
  const std::string caption =
      std::string("Find") + (kind == 2   ? " all shortest paths"
                             : kind == 3 ? " maximum flow"
                                         : " the shortest path");
  std::int32_t a = from;
  std::string label;
  for (;;) {
    label = "From";
    if (!InputVertexNumberOrLabel(st, caption, label, a)) return false;
    if (a >= 1 && a <= n) break;
  }
  // The prompt now holds the label when the vertex was given by its label,
  // and nothing when a number was typed.
  std::int32_t b = to;
  for (;;) {
    std::string prompt = " from " + label + " (" + std::to_string(a) + ") to";
    if (!InputVertexNumberOrLabel(st, caption, prompt, b)) return false;
    if (b >= 1 && b <= n && b != a) break;
  }
  from = a;
  to = b;
  return true;
}

bool FindPathsDialog(State& st, int kind, bool walks, std::int32_t& from, std::int32_t& to) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  std::int32_t a = from, b = std::min(to, net->dimen);
  if (!InputPathEndpoints(st, kind, a, b)) return false;
  from = a;
  to = b;
  const bool values = !AskYesNo(st, "Forget values on lines?");
  const bool identify = AskYesNo(st, "Identify vertices in source network?");
  double maxLength = 0;
  if (walks) {
    do {
      if (!InputReal(st, "Maximum length", "Input maximum length of walk allowed (>0)", maxLength))
        return false;
    } while (!(maxLength > 0));
  }
  if (values && HasNegativeLineValues(*net)) {
    ShowWarning(st, kNegativeLengthsMessage);
    return false;
  }
  BeginCommand(st, "Searching paths");
  const bool ok = kind == 1 ? FindShortestPath(st, a, b, values, identify)
                            : FindAllShortestPaths(st, a, b, values, identify, maxLength);
  EndCommand(st);
  return ok;
}

bool FindShortestPath(State& st, int from, int to, bool values, bool identify) {
  st.CommandResults[0] = kNotComputed;
  net1* source = st.CurrentNetwork;
  if (source == nullptr) return false;
  const net1& net = *source;
  const int n = net.dimen;
  if (!InNetwork(net, from) || !InNetwork(net, to)) {
    ReportLine(st, CannotReach(from, to));
    return false;
  }
  if (values && HasNegativeLineValues(net)) {
    ReportLine(st, kNegativeLengthsMessage);
    return false;
  }
  Adjacency g;
  BuildAdjacency(net, ModeOutput, WalkOrder::Ring, g, values);
  Search r(n);
  r.TrackPaths(n);
  if (from != to) RunSearch(g, values, from, r, [to](int v) { return v != to; });
  if (!r.reached[to]) {
    ReportLine(st, CannotReach(from, to));
    return false;
  }
  st.CommandResults[0] = r.dist[to];
  ReportLine(st, "  Distance is: " + RealToStr(0, 4, r.dist[to]));

  // The path, "to" back to "from".
  std::vector<std::int32_t> path;
  for (int v = to; v != from; v = r.parent[v]) path.push_back(v);
  path.push_back(from);
  const int k = static_cast<int>(path.size());
  std::vector<std::int32_t> position(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 0; i < k; ++i) position[path[static_cast<std::size_t>(i)]] = k - i;

  const std::string netNo = std::to_string(net.oznaka_tabele);
  const std::string what = std::string(values ? "Shortest Path (lengths)in N" : "Shortest Path (lines) in N") +
                           netNo + " from " + std::to_string(from) + " to " + std::to_string(to);
  if (identify) {
    clu1* marks = NewPartition(st, n, true);
    for (const std::int32_t v : path) marks->p[v] = 1;
    marks->vsebina = Numbered(marks->oznaka_tabele) + what + " (" + std::to_string(n) + ")";
  }
  net1* result = NetworkOfMappedVertices(st, net, k, position);
  // The lines from the last one back to the first, as the walk back finds them.
  for (int i = 0; i + 1 < k; ++i) {
    const int v = path[static_cast<std::size_t>(i)];
    const int u = r.parent[v];
    const linesp x = RingLineAt(net, u, ModeOutput, r.via[v] - g.start[u]);
    const lines& line = net.L(x);
    AddLine(*result, k - i - 1, k - i, line.k, line.nnum, line.val, line.edge(), {},
            net.LineOpis(x));
  }
  result->vsebina = Numbered(result->oznaka_tabele) + what + " (" + std::to_string(k) + ")";
  LogLine(st, "N " + std::to_string(result->oznaka_tabele) + " SHP" + (values ? "L" : "1") +
                  (identify ? "C " : "N ") + netNo + " [" + std::to_string(from) + "," +
                  std::to_string(to) + "] (" + std::to_string(k) + ")");
  return true;
}

bool FindAllShortestPaths(State& st, int from, int to, bool values, bool identify,
                          double maxLength) {
  st.CommandResults[0] = kNotComputed;
  net1* source = st.CurrentNetwork;
  if (source == nullptr) return false;
  const net1& net = *source;
  const int n = net.dimen;
  const std::string steps = maxLength > 0 ? " in " + RealToStr(0, 4, maxLength) + " steps" : "";
  if (!InNetwork(net, from) || !InNetwork(net, to)) {
    ReportLine(st, CannotReach(from, to) + steps + ".");
    return false;
  }
  if (values && HasNegativeLineValues(net)) {
    ReportLine(st, kNegativeLengthsMessage);
    return false;
  }

  // Forward from "from" and, when it reached "to", backward from "to". For
  // all shortest paths a search ends when it takes its target from the queue;
  // by values it first takes the other vertices queued at the same distance,
  // so that lines of value 0 just before the target count too. A walk search
  // goes on while the vertex taken is within the maximum length.
  const double eps = RealEpsilon;
  auto search = [&](int mode, int s, int t, Search& r) {
    Adjacency g;
    BuildAdjacency(net, mode, WalkOrder::Ring, g, values);
    if (s == t) return;
    if (maxLength > 0) {
      RunSearch(g, values, s, r, [&](int v) { return r.dist[v] <= maxLength + eps; });
      return;
    }
    bool found = false;
    double bound = 0;
    RunSearch(g, values, s, r, [&](int v) {
      if (found) return values && r.dist[v] <= bound;
      if (v != t) return true;
      found = true;
      bound = r.dist[v];
      return values;
    });
  };
  Search fwd(n), bwd(n);
  search(ModeOutput, from, to, fwd);
  const bool failed = from == to || !fwd.reached[to] || (maxLength > 0 && fwd.dist[to] > maxLength + eps);
  if (failed) {
    ReportLine(st, CannotReach(from, to) + steps + ".");
    return false;
  }
  search(ModeInput, to, from, bwd);
  const double reach = fwd.dist[to];
  const double bound = maxLength > 0 ? maxLength : reach;
  st.CommandResults[0] = reach;
  ReportLine(st, "  Distance is: " + RealToStr(0, 4, reach) + ".");

  // Numbers in the result: "from" 1, the vertices on short enough walks in
  // ascending order, "to" last.
  std::vector<std::int32_t> number(static_cast<std::size_t>(n) + 1, 0);
  int m = 1;
  for (int v = 1; v <= n; ++v) {
    if (v == from || v == to || !fwd.reached[v] || !bwd.reached[v]) continue;
    if (fwd.dist[v] + bwd.dist[v] < bound + eps) number[v] = ++m;
  }
  number[from] = 1;
  number[to] = ++m;

  const std::string netNo = std::to_string(net.oznaka_tabele);
  const int decimals = values ? 2 : 0;
  const std::string unit = values ? " (length" : " (lines";
  const std::string kindText = std::fabs(bound - reach) > eps
                                   ? "Walks" + unit + " <=" + RealToStr(0, decimals, bound) + ")"
                                   : "Paths" + unit + ")";
  const std::string what = "All shortest " + kindText + " in N" + netNo + " from " +
                           std::to_string(from) + " to " + std::to_string(to);
  if (identify) {
    clu1* marks = NewPartition(st, n, true);
    for (int v = 1; v <= n; ++v)
      if (number[v] != 0) marks->p[v] = 1;
    marks->vsebina = Numbered(marks->oznaka_tabele) + what + " (" + std::to_string(n) + ")";
  }
  net1* result = NetworkOfMappedVertices(st, net, m, number);
  ForEachLine(net, [&](linesp x) {
    const lines& line = net.L(x);
    const int a = line.smer() ? line.i() : line.j();
    const int b = line.smer() ? line.j() : line.i();
    if (number[a] == 0 || number[b] == 0) return;
    const double w = values ? line.val : 1.0;
    const bool onWalk = fwd.dist[a] + w + bwd.dist[b] < bound + eps ||
                        (line.edge() && fwd.dist[b] + w + bwd.dist[a] < bound + eps);
    if (onWalk)
      AddLine(*result, number[a], number[b], line.k, line.nnum, line.val, line.edge(), {},
              net.LineOpis(x));
  });
  result->vsebina = Numbered(result->oznaka_tabele) + what + " (" + std::to_string(m) + ")";
  LogLine(st, "N " + std::to_string(result->oznaka_tabele) + " SHPA" + (values ? "L" : "1") +
                  (identify ? "C " : "N ") + netNo + " [" + std::to_string(from) + "," +
                  std::to_string(to) + "," + LoggedReal(bound, 4) + "] (" + std::to_string(m) +
                  ")");
  return true;
}

bool MarkVerticesBetween(const net1& net, std::vector<std::int32_t>& mark, int from, int to) {
  const int n = net.dimen;
  if (!InNetwork(net, from) || !InNetwork(net, to)) return false;
  // Depth first along the lines of the mode, marking every vertex entered and
  // expanding none beyond `stop`.
  auto reach = [&](int start, int stop, int mode, std::vector<std::int32_t>& marks) {
    std::vector<std::int32_t> stack{start};
    marks[start] = 1;
    while (!stack.empty()) {
      const int v = stack.back();
      stack.pop_back();
      if (v == stop) continue;
      ForEachLineAtVertex(net, v, mode, [&](linesp x) {
        const int w = OtherEnd(net.L(x), v);
        if (marks[w] == 0) {
          marks[w] = 1;
          stack.push_back(w);
        }
      });
    }
  };
  reach(from, to, ModeOutput, mark);
  if (mark[to] == 0) return false;
  std::vector<std::int32_t> back(static_cast<std::size_t>(n) + 1, 0);
  reach(to, from, ModeInput, back);
  for (int v = 1; v <= n; ++v)
    if (back[v] == 0) mark[v] = 0;
  return true;
}

}  // namespace vexal
