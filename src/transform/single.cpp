// Transforms of the lines of one network (Net > Transform).
#include "transform/single.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/netops.h"
#include "core/state.h"
#include "core/text.h"
#include "transform/frame.h"

namespace vexal {

void TransposeNetwork(State& st, bool makeNew) {
  TransformFrame f;
  if (makeNew) {
    // The copy is made with its arcs turned: one pass over the lines.
    const std::int32_t source = st.CurrentNetwork->oznaka_tabele;
    f = ResultFrame(source, CopyNetworkTransposed(st, *st.CurrentNetwork));
  } else {
    f = BeginTransform(st, false);
    TransposeArcs(*f.net);
  }
  SetTransformTitle(f, "Transpose of N");
  LogTransform(st, f, "TRAN");
}

void TransposeTwoModeNetwork(State& st) {
  const net1& s = *st.CurrentNetwork;
  const int n = s.dimen, r = s.dimen2;
  auto renumber = [n, r](int v) { return v <= r ? n - r + v : v - r; };
  // New vertex w: a former column (w <= n - r) or a former row.
  net1* t = NewNetworkOfVertices(st, s, n, n - r, true, [n, r](int w) { return w <= n - r ? w + r : w - (n - r); });
  AddRenumberedLines(s, *t, [&](int tail, int head, int& a, int& b) {
    a = renumber(head);
    b = renumber(tail);
    return true;
  });
  const TransformFrame f = ResultFrame(s.oznaka_tabele, t);
  SetTransformTitle(f, "Transpose of N", " [2-Mode]");
  LogTransform(st, f, "TRAN2M");
}

bool RemoveLoopsOrMultipleLines(State& st, bool makeNew, bool loops, int rule, bool log) {
  TransformFrame f = BeginTransform(st, makeNew);
  const bool changed = DeleteLoopsOrMergeLines(st, *f.net, loops, rule);
  static const char* const kRuleNames[] = {"SUM", "NUM", "MIN", "MAX", "Single Line"};
  static const char* const kKeywords[] = {"SIMPLS", "SIMPLD", "SIMPLMIN", "SIMPLMAX",
                                          "SIMPLSINGLE"};
  const int r = std::clamp(rule, 1, 5) - 1;
  if (changed) {
    if (loops) SetTransformTitle(f, "Deleted loops in N");
    else SetTransformTitle(f, std::string("Simplification (") + kRuleNames[r] + ") of N");
  }
  if ((changed || !makeNew) && log) LogTransform(st, f, loops ? "DLOOPS" : kKeywords[r]);
  if (!changed && makeNew) DisposeNetwork(st, f.net, false, true);
  return changed;
}

void ConvertEdgesToArcs(State& st, bool makeNew) {
  TransformFrame f = BeginTransform(st, makeNew);
  SplitEdgesIntoArcs(*f.net, true);
  SetTransformTitle(f, "Edges to Arcs of N");
  LogTransform(st, f, "ETOA");
}

void ConvertArcsToEdges(State& st, bool makeNew) {
  TransformFrame f = BeginTransform(st, makeNew);
  ForEachLine(*f.net, [&](linesp x) {
    lines& l = f.net->L(x);
    if (!l.edge()) {
      l.set_edge(true);
      l.set_smer(true);
    }
  });
  SetTransformTitle(f, "Arcs to Edges of N");
  LogTransform(st, f, "ATOE");
}

namespace {

// Pairs opposite arcs around every vertex i: walking i's ring in the vertex
// walk order (the newest line first, then from the oldest on), each arc A
// that is still an arc takes the first later arc B to the same neighbour in
// the opposite direction (any two loop arcs count as opposite); pair(A, B)
// decides what becomes of them. A pair is met at its smaller end, so only
// the lines to neighbours not below i are looked at. Instead of comparing
// each line with the rest of its ring, the lines are grouped by neighbour
// and each group is matched in one pass with two queues of open arcs: an
// arrival takes the oldest open arc of the other direction, which is the
// arc that would have taken it. The pairs are the same. They are all found
// before the first is handed to pair(), which then cannot stop halfway for
// want of memory: a line is in one pair at most, and what pair() changes
// is never looked at by the search.
template <class Pair>
void PairOppositeArcs(State& st, net1& net, Pair&& pair) {
  std::vector<std::pair<linesp, linesp>> pairs;
  struct Entry {
    std::int32_t other;
    std::int32_t order;
    linesp line;
    bool out;  // the arc leaves i (for loops: unused)
  };
  std::vector<Entry> entries;
  std::vector<linesp> open[2];
  const int n = net.dimen;
  for (int i = 1; i <= n; ++i) {
    if ((i & 4095) == 0) ReportProgress(st, static_cast<double>(i) / n);
    entries.clear();
    std::int32_t order = 0;
    ForEachLineAtVertex(net, i, ModeAll, [&](linesp x) {
      const lines& l = net.L(x);
      if (l.edge()) return;
      const int o = OtherEnd(l, i);
      if (o < i) return;
      int tail, head;
      LineTailHead(l, tail, head);
      entries.push_back({o, order++, x, tail == i});
    });
    if (entries.size() < 2) continue;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.other != b.other ? a.other < b.other : a.order < b.order;
    });
    for (std::size_t g = 0; g < entries.size();) {
      std::size_t end = g + 1;
      while (end < entries.size() && entries[end].other == entries[g].other) ++end;
      if (end - g >= 2) {
        const bool loop = entries[g].other == i;
        open[0].clear();
        open[1].clear();
        std::size_t head[2] = {0, 0};
        for (std::size_t k = g; k < end; ++k) {
          const Entry& e = entries[k];
          if (net.L(e.line).k <= 0) continue;
          // Loop arcs all share one queue: any two of them are opposite.
          const int side = loop ? 0 : (e.out ? 1 : 0);
          const int other = loop ? 0 : 1 - side;
          if (head[other] < open[other].size()) {
            pairs.emplace_back(open[other][head[other]++], e.line);
          } else {
            open[side].push_back(e.line);
          }
        }
      }
      g = end;
    }
  }
  for (const auto& [a, b] : pairs) pair(a, b);
}

}  // namespace

void ConvertBidirectedArcsToEdges(State& st, bool makeNew, int rule, bool log) {
  BeginCommand(st, "Converting bidirectional arcs to edges");
  TransformFrame f = BeginTransform(st, makeNew);
  net1& net = *f.net;
  PairOppositeArcs(st, net, [&](linesp a, linesp b) {
    lines& la = net.L(a);
    lines& lb = net.L(b);
    lb.k = 0;
    la.set_edge(true);
    la.set_smer(true);
    if (rule == BidirectedSum) la.val += lb.val;
    else if (rule == BidirectedMin) la.val = RealMin(la.val, lb.val);
    else if (rule == BidirectedMax) la.val = RealMax(la.val, lb.val);
  });
  RemoveLinesMarkedBelow(net, 1, makeNew);
  ReportLine(st, RealToStr(7, 2, 100) + "% finished.");
  const char* name = rule == BidirectedMin ? "MIN" : rule == BidirectedMax ? "MAX" : "SUM";
  SetTransformTitle(f, std::string("Bidirected Arcs to Edges (") + name + ") of N");
  if (log) LogTransform(st, f, std::string("BATOE") + name);
  EndCommand(st);
}

bool ConvertBidirectedArcsToArc(State& st, bool makeNew, bool keepLarger) {
  {
    // Two lines leaving one vertex towards one neighbour: the pairs would
    // not be defined. One entry per neighbour: the last vertex that left
    // towards it.
    const net1& s = *st.CurrentNetwork;
    std::vector<std::int32_t> last(static_cast<std::size_t>(s.dimen) + 1, 0);
    for (int v = 1; v <= s.dimen; ++v) {
      bool repeated = false;
      ForEachLineAtVertex(s, v, ModeOutput, [&](linesp x) {
        const int w = OtherEnd(s.L(x), v);
        if (last[w] == v) repeated = true;
        last[w] = v;
      });
      if (repeated) {
        st.platform.ShowMessage("Remove multiple lines first!");
        return false;
      }
    }
  }
  TransformFrame f = BeginTransform(st, makeNew);
  net1& net = *f.net;
  PairOppositeArcs(st, net, [&](linesp a, linesp b) {
    lines& la = net.L(a);
    lines& lb = net.L(b);
    if (la.val == lb.val) {
      lb.k = 0;
      la.set_edge(true);
      la.set_smer(true);
    } else if ((la.val > lb.val) == keepLarger) {
      lb.k = 0;
    } else {
      la.k = 0;
    }
  });
  RemoveLinesMarkedBelow(net, 1, makeNew);
  SetTransformTitle(f, keepLarger ? "Max of Bidirected Arcs of N" : "Min of Bidirected Arcs of N");
  LogTransform(st, f, keepLarger ? "BATOAMAX" : "BATOAMIN");
  return true;
}

void RemoveTriangle(State& st, bool makeNew, bool upper) {
  TransformFrame f = BeginTransform(st, makeNew);
  net1& net = *f.net;
  ForEachLine(net, [&](linesp x) {
    lines& l = net.L(x);
    if (!l.edge() && !l.loop() && l.smer() == upper) l.k = 0;
  });
  RemoveLinesMarkedBelow(net, 1, makeNew);
  SetTransformTitle(f, upper ? "Removed upper triangle of N" : "Removed lower triangle of N");
  LogTransform(st, f, upper ? "REMUPPER" : "REMLOWER");
}

bool AddSourceAndSink(State& st, double value) {
  const net1& s = *st.CurrentNetwork;
  const int n = s.dimen;
  // Whether each vertex has an incoming and an outgoing line (an edge is
  // both at its two ends, a loop arc both at its vertex).
  std::vector<std::uint8_t> has(static_cast<std::size_t>(n) + 1, 0);
  ForEachLine(s, [&](linesp x) {
    const lines& l = s.L(x);
    if (l.edge()) {
      has[l.i()] = has[l.j()] = 3;
      return;
    }
    int tail, head;
    LineTailHead(l, tail, head);
    has[tail] |= 2;
    has[head] |= 1;
  });
  int sources = 0, sinks = 0;
  for (int v = 1; v <= n; ++v) {
    if ((has[v] & 1) == 0) ++sources;
    if ((has[v] & 2) == 0) ++sinks;
  }
  if (sources == 0 || sinks == 0) return false;
  const std::int32_t source = s.oznaka_tabele;
  net1* t = CopyNetworkAddVertices(st, s, 2, true);
  {
    LineAdder add(*t);
    for (int v = 1; v <= n; ++v) {
      if ((has[v] & 1) == 0) add.Add(n + 1, v, 1, 1, value, false, 0);
      if ((has[v] & 2) == 0) add.Add(v, n + 2, 1, 1, value, false, 0);
    }
  }
  const TransformFrame f = ResultFrame(source, t);
  SetTransformTitle(f, "Source/sink added to N", " [" + RealToStr(0, 3, value) + "] ");
  LogTransform(st, f, "ADDSS", " [" + LoggedReal(value, 3) + "] ");
  return true;
}

}  // namespace vexal
