// Colourings and partitions made from the classes around each vertex.
#include "analysis/colouring.h"

#include <algorithm>

#include "analysis/adjacency.h"
#include "core/arrays.h"
#include "core/bracket.h"
#include "core/rounding.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/objectedit.h"
#include "objects/partitions.h"

namespace vexal {

namespace {

// Each operation works on what the state holds as current: it checks the inputs before making
// anything, fills a new partition in its 1-based vector, then titles it and writes a session line.
// New and completed colourings share one greedy scan, which reads and writes the same class
// vector, so the order of the permutation decides the result. The neighbour counts walk the lines
// once per cluster member. The leader partition averages classes in repeated random sweeps and
// also rewrites the x coordinates of the vertices.
std::string Num(std::int64_t x) { return std::to_string(x); }

// Accepts null for either argument, so callers can dereference both once it has returned true.
bool SameSize(const net1* net, const clu1* c) { return net != nullptr && c != nullptr && c->dimen == net->dimen; }

}  // namespace

std::int32_t ColorGreedily(const net1& net, const std::vector<std::int32_t>& order,
                           std::vector<std::int32_t>& classes) {
  const int n = net.dimen;
  Adjacency g;
  BuildAdjacency(net, ModeAll, WalkOrder::Any, g);
  // A colour is forbidden for the vertex at position j when its stamp is j:
  // nothing is cleared between two vertices, so the scan stays linear in the
  // lines instead of touching n flags per vertex.
  std::vector<std::int32_t> stamp(static_cast<std::size_t>(n) + 1, 0);
  std::int32_t largest = 1;
  // Element 0 of `order` is not a position, hence the 1 taken off; an empty vector gives -1 and
  // the scan does not start.
  const int positions = std::min<int>(n, static_cast<int>(order.size()) - 1);
  for (int j = 1; j <= positions; ++j) {
    const std::int32_t v = order[j];
    if (v < 1 || v > n) continue;
    if (classes[v] == 0) {
      for (const std::int32_t* w = g.Begin(v); w != g.End(v); ++w) {
        const std::int32_t c = classes[*w];
        // Classes above n (a partial colouring read from a file) cannot
        // clash with the colours 1..n given here.
        if (c > 0 && c <= n) stamp[c] = j;
      }
      // With neighbours of colours 1, 2 and 4, k stops at 3. At most n - 1 other vertices can
      // forbid colours, so if 1..n-1 are all taken, n is free and needs no test.
      std::int32_t k = 1;
      while (k < n && stamp[k] == j) ++k;
      classes[v] = k;
    }
    // Classes kept from before count too, even those above n, so this is the highest class number
    // and not the number of different colours.
    largest = std::max(largest, classes[v]);
  }
  return largest;
}

bool GreedyColoring(State& st) {
  net1* net = st.CurrentNetwork;
  clu1* perm = st.CurrentPermutation;
  if (!SameSize(net, perm)) return false;
  const int n = net->dimen;
  // The scan colours only vertices of class 0, so it relies on the new partition starting with
  // zeros.
  clu1* c = NewPartition(st, n, true);
  const std::int32_t k = ColorGreedily(*net, perm->p, c->p);
  c->vsebina = Num(c->oznaka_tabele) + ". Coloring of N" + Num(net->oznaka_tabele) +
               " according to P" + Num(perm->oznaka_tabele) + " (" + Num(n) +
               ", col.=" + Num(k) + ")";
  LogLine(st, "C " + Num(c->oznaka_tabele) + " COLORN " + Num(net->oznaka_tabele) + " " +
                  Num(perm->oznaka_tabele) + " (" + Num(n) + ")");
  return true;
}

bool CompleteColoring(State& st) {
  net1* net = st.CurrentNetwork;
  clu1* perm = st.CurrentPermutation;
  clu1* start = st.CurrentPartition;
  if (!SameSize(net, perm) || !SameSize(net, start)) return false;
  const int n = net->dimen;
  bool uncoloured = false;
  for (int v = 1; v <= n; ++v) {
    const std::int32_t cv = start->p[v];
    if (cv < 1) {
      uncoloured = true;
      continue;
    }
    bool clash = false;
    int other = 0;
    ForEachLineAtVertex(*net, v, ModeAll, [&](linesp x) {
      // The walk has no early exit here; after the first clash the remaining calls do nothing, and
      // `other` keeps the first neighbour found.
      if (clash) return;
      const int w = OtherEnd(net->L(x), v);
      if (start->p[w] == cv) {
        clash = true;
        other = w;
      }
    });
    if (clash) {
      st.platform.ShowMessage("Partition does not represent coloring - vertices " + Num(v) +
                              " and " + Num(other) + " have the same color!");
      return false;
    }
  }
  if (!uncoloured) {
    st.platform.ShowMessage("Coloring is OK!");
    return false;
  }
  // The classes and the number are taken before NewPartition makes another partition current.
  const std::vector<std::int32_t> classes = start->p;
  const std::int32_t startNumber = start->oznaka_tabele;
  clu1* c = NewPartition(st, n, true);
  // SameSize compares `dimen` only, so the copy is bounded by the shorter of the two vectors.
  std::copy(classes.begin(), classes.begin() + std::min(classes.size(), c->p.size()), c->p.begin());
  const std::int32_t k = ColorGreedily(*net, perm->p, c->p);
  c->vsebina = Num(c->oznaka_tabele) + ". Completed coloring C" + Num(startNumber) + " of N" +
               Num(net->oznaka_tabele) + " according to P" + Num(perm->oznaka_tabele) + " (" +
               Num(n) + ", col.=" + Num(k) + ")";
  LogLine(st, "C " + Num(c->oznaka_tabele) + " COLORE " + Num(net->oznaka_tabele) + " " +
                  Num(perm->oznaka_tabele) + " " + Num(startNumber) + " (" + Num(n) + ")");
  return true;
}

bool CountNeighboursOfEachColor(State& st, int mode) {
  net1* net = st.CurrentNetwork;
  clu1* colours = st.CurrentPartition;
  skupina* cluster = st.CurrentCluster;
  if (!SameSize(net, colours) || cluster == nullptr) return false;
  const std::vector<std::int32_t> members = ClusterMembers(*cluster);
  // The session line after the loop reads `last`, which would still be null without a member.
  if (members.empty()) return false;
  const int n = net->dimen;
  const char* word = mode == ModeInput ? "Input " : mode == ModeOutput ? "Output " : "All ";
  const bool in = mode != ModeOutput, out = mode != ModeInput;
  // Bound once to the starting partition: each NewPartition below changes the current one, and
  // later members must still be counted in the original colours.
  const std::vector<std::int32_t>& col = colours->p;
  clu1* last = nullptr;
  for (const std::int32_t k : members) {
    clu1* c = NewPartition(st, n, true);
    std::vector<std::int32_t>& count = c->p;
    ForEachLine(*net, [&](linesp x) {
      const lines& r = net->L(x);
      int tail, head;
      LineTailHead(r, tail, head);
      if (r.edge()) {
        // An edge is one neighbour for each end, in every mode; mode All
        // counts it once, as it counts an arc.
        if (col[tail] == k) ++count[head];
        // An edge with both ends in one vertex has been counted by the test above.
        if (col[head] == k && head != tail) ++count[tail];
        return;
      }
      // For an arc from 3 to 5 with both ends of class k, input mode adds 1 at vertex 5, output
      // mode adds 1 at vertex 3, and mode All does both. Parallel lines add up.
      if (in && col[tail] == k) ++count[head];
      if (out && col[head] == k) ++count[tail];
    });
    c->vsebina = Num(c->oznaka_tabele) + ". " + word + " Count colors in N" +
                 Num(net->oznaka_tabele) + " according to C" + Num(colours->oznaka_tabele) +
                 " [color=" + Num(k) + "] (" + Num(n) + ")";
    last = c;
  }
  LogLine(st, "C " + Num(last->oznaka_tabele) + " DEGCOL " + Num(net->oznaka_tabele) + " " +
                  Num(colours->oznaka_tabele) + " " + Num(cluster->oznaka_tabele) + " [" +
                  Num(mode) + "] (" + Num(n) + ")");
  return true;
}

bool LeaderPartition(State& st) {
  net1* net = st.CurrentNetwork;
  clu1* start = st.CurrentPartition;
  if (!SameSize(net, start) || !net->HasVertexData()) return false;
  const int n = net->dimen;
  // Opened only after the checks, so that an early return leaves no report block without its
  // EndCommand.
  BeginCommand(st, "Leader partition");
  const std::int32_t startNumber = start->oznaka_tabele;
  const std::vector<std::int32_t> initial = start->p;
  clu1* c = NewPartition(st, n, true);
  std::vector<std::int32_t>& cls = c->p;
  std::copy(initial.begin(), initial.begin() + std::min(initial.size(), cls.size()), cls.begin());
  st.Randomize();
  Adjacency g;
  BuildAdjacency(*net, ModeAll, WalkOrder::Any, g);
  std::vector<std::int32_t> order;
  int r = 0;
  std::int64_t lo = 0, hi = 0;
  bool changed = true;
  // Ends after a sweep that changes no class, or after 500 sweeps, since the classes need not
  // settle.
  while (changed && r < 500) {
    ++r;
    changed = false;
    FillRandomPermutation(st.random, order, n);
    for (int q = 1; q <= n; ++q) {
      const std::int32_t v = order[q];
      const std::size_t deg = g.Degree(v);
      // A vertex without neighbours has no mean to take; skipping it avoids a division by zero.
      if (deg == 0) continue;
      std::int64_t sum = 0;
      for (const std::int32_t* w = g.Begin(v); w != g.End(v); ++w) sum += cls[*w];
      const std::int32_t m = RoundHalfEven(static_cast<double>(sum) / static_cast<double>(deg));
      if (m != cls[v]) {
        // Written in place, so vertices later in the same sweep already average the new class.
        // Neighbours of classes 1, 2 and 2 give 5/3, which rounds to 2.
        cls[v] = m;
        changed = true;
      }
    }
    lo = 999999999;
    hi = 0;
    for (int v = 1; v <= n; ++v) {
      lo = std::min<std::int64_t>(lo, cls[v]);
      hi = std::max<std::int64_t>(hi, cls[v]);
    }
    if (n == 0) lo = hi = 1;
    // Spreads the classes over x from 0.05 to 0.95: with lo 1 and hi 5, class 3 lands at 0.5. When
    // all classes are equal the division would be by zero, and x stays as it was.
    if (lo != hi)
      for (int v = 1; v <= n; ++v)
        net->vd[v].x = static_cast<double>(cls[v] - lo) / static_cast<double>(hi - lo) * 0.9 + 0.05;
    // Shifts the smallest class to 1 without setting `changed`, so the shift alone causes no
    // further sweep. The difference hi - lo is unaffected and still holds for the report below.
    for (int v = 1; v <= n; ++v) cls[v] = static_cast<std::int32_t>(cls[v] + 1 - lo);
  }
  ReportLine(st, "Number of clusters: " + Num(n == 0 ? 0 : hi - lo + 1));
  ReportLine(st, "Number of repetitions: " + Num(r));
  c->vsebina = Num(c->oznaka_tabele) + ".  Leader partition starting with C" + Num(startNumber) +
               " according to N" + Num(net->oznaka_tabele) + " (" + Num(n) + ")";
  LogLine(st, "C " + Num(c->oznaka_tabele) + " LEADERC " + Num(startNumber) + " " +
                  Num(net->oznaka_tabele) + " (" + Num(n) + ")");
  EndCommand(st);
  return true;
}

}  // namespace vexal
