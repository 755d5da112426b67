// The critical path method.
#include "analysis/cpm.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/adjacency.h"
#include "analysis/arcs.h"
#include "core/netops.h"
#include "core/parallel.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/partitions.h"
#include "objects/subnet.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

std::string Str(std::int64_t x) { return std::to_string(x); }

constexpr double kNoLatestTime = 1.7e308;

// How many slots ahead the writing of the critical lines asks for the new
// numbers of a line's ends.
constexpr linesp kCellsAhead = 16;

}  // namespace

bool ComputeCriticalPath(State& st, bool useValues, bool criticalOnly) {
  if (st.CurrentNetwork == nullptr) return false;
  const net1& net = *st.CurrentNetwork;
  const int n = net.dimen;
  auto duration = [useValues](double value) {
    return useValues ? value : value > RealEpsilon ? 1.0 : 0.0;
  };

  // Earliest times along Kahn's order. An edge or a loop makes the network
  // not acyclic, as a cycle does.
  ArcsByTail<ValuedArc> g;
  if (!BuildArcsByTail(net, g)) return false;
  // A state's times lie together: the backward pass reads a state's
  // earliest time where it writes its latest. Until then the latest time's
  // room counts the arcs into the state that Kahn's order has still to pass.
  struct Cell {
    double early;
    union {
      std::int32_t waiting;
      double late;
    };
  };
  std::vector<Cell, UninitializedAllocator<Cell>> cells(static_cast<std::size_t>(n) + 1);
  for (int v = 1; v <= n; ++v) {
    cells[v].early = 0;
    cells[v].waiting = g.in[v];
  }
  std::vector<std::int32_t, UninitializedAllocator<std::int32_t>> order(static_cast<std::size_t>(n) + 1);
  const int placed = KahnOrder(
      g, cells.data(), order.data(), [](int, const Cell&) {},
      [&](const Cell& from, const ValuedArc& a, Cell& to) {
        to.early = std::max(to.early, from.early + duration(a.value));
      });
  if (placed != n) return false;
  auto E = [&](int v) { return cells[static_cast<std::size_t>(v)].early; };
  auto L = [&](int v) { return cells[static_cast<std::size_t>(v)].late; };

  // The length of the project and the latest times, backwards. A head's
  // latest time is settled before its tails are passed, so the critical
  // activities are known on the way: their ends are marked as critical
  // states, and their lines as critical by a bit per slot.
  double T = 0;
  for (int v = 1; v <= n; ++v)
    if (g.OutDegree(v) == 0 && E(v) > T) T = E(v);
  std::size_t criticalLines = 0;
  std::vector<char> criticalState(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::uint64_t> criticalSlot(net.pool.top() / 64 + 1, 0);
  ForEachVertexBackward(g, order.data(), cells.data(), [&](std::int32_t v) {
    double late = g.OutDegree(v) == 0 ? T : kNoLatestTime;
    const double early = E(v);
    bool critical = false;
    for (const ValuedArc* a = g.Begin(v); a != g.End(v); ++a) {
      const double d = duration(a->value), next = L(a->head);
      late = std::min(late, next - d);
      if (std::abs(next - early - d) < 1e-4) {
        critical = true;
        ++criticalLines;
        criticalState[static_cast<std::size_t>(a->head)] = 1;
        criticalSlot[a->line >> 6] |= std::uint64_t{1} << (a->line & 63);
      }
    }
    cells[static_cast<std::size_t>(v)].late = late;
    if (critical) criticalState[static_cast<std::size_t>(v)] = 1;
  });
  g = {};

  const std::string orig = Str(net.oznaka_tabele);
  const std::string tail = " in N" + orig + " (" + Str(n) + ")";
  auto ends = [](const lines& l) {
    int t, h;
    LineTailHead(l, t, h);
    return std::pair<int, int>{t, h};
  };
  net1* total = nullptr;
  if (!criticalOnly) {
    // The total delays in a copy, the free delays in a copy of that.
    total = CopyNetworkAddVertices(st, net, 0, true);
    net1* free = CopyNetworkAddVertices(st, *total, 0, true);
    ForEachLine(*total, [&](linesp x) {
      lines& l = total->L(x);
      const auto [t, h] = ends(l);
      l.val = L(h) - E(t) - duration(l.val);
    });
    ForEachLine(*free, [&](linesp x) {
      lines& l = free->L(x);
      const auto [t, h] = ends(l);
      l.val = E(h) - E(t) - duration(l.val);
    });
    total->vsebina = Str(total->oznaka_tabele) + ". Total delay times of activities" + tail;
    free->vsebina = Str(free->oznaka_tabele) + ". Free delay times of activities" + tail;
  }

  clu1* c = NewPartition(st, n, true);
  c->vsebina = Str(c->oznaka_tabele) + ". Vertices on Critical Path" + tail;
  std::int32_t* cls = c->p.data();
  for (int v = 1; v <= n; ++v) cls[v] = criticalState[static_cast<std::size_t>(v)];
  std::vector<std::int32_t> map(static_cast<std::size_t>(n) + 1, 0);
  int k = 0;
  for (int v = 1; v <= n; ++v)
    if (cls[v] != 0) map[v] = ++k;
  const std::string what = useValues ? "(lengths)" : "(1)";
  if (!criticalOnly) {
    st.CommandResults[0] = -999999999;
    for (const bool earliest : {true, false}) {
      const std::string title = (earliest ? ". The earliest possible times "
                                          : ". The latest feasible times ") +
                                what + " of coming into states" + tail;
      auto time = [&](int v) { return earliest ? E(v) : L(v); };
      if (useValues) {
        vec* V = NewVector(st, n);
        for (int v = 1; v <= n; ++v) V->p[v] = time(v);
        V->vsebina = Str(V->oznaka_tabele) + title;
      } else {
        clu1* P = NewPartition(st, n, true);
        // Halves go to the even neighbour (the rounding mode of the program).
        for (int v = 1; v <= n; ++v) P->p[v] = static_cast<std::int32_t>(std::nearbyint(time(v)));
        P->vsebina = Str(P->oznaka_tabele) + title;
      }
    }
    for (int v = 1; v <= n; ++v) st.CommandResults[0] = std::max(st.CommandResults[0], L(v));
  }

  // The critical states are the ends of the critical activities, and only
  // they make the critical path network. The critical lines go into its
  // slots in their order, block by block of slots, several blocks at a time
  // when there are many (every line of a network may be critical), and are
  // linked at once into the rings that adding them one by one would give.
  net1* cp = NetworkOfMappedVertices(st, net, k, map);
  if (criticalLines != 0) {
    const linesp first = cp->pool.AllocateRange(criticalLines);
    const auto blocks = static_cast<std::size_t>(SlotBlockCount(net));
    constexpr std::size_t kWordsPerBlock = LinePool::kBlock / 64;
    // Where each block's critical lines go.
    std::vector<linesp> blockFirst(blocks + 1, first);
    for (std::size_t b = 0; b < blocks; ++b) {
      std::size_t inBlock = 0;
      for (std::size_t w = b * kWordsPerBlock; w < std::min(criticalSlot.size(), (b + 1) * kWordsPerBlock); ++w)
        inBlock += static_cast<std::size_t>(std::popcount(criticalSlot[w]));
      blockFirst[b + 1] = blockFirst[b] + static_cast<linesp>(inBlock);
    }
    // Calls f(x, y) for the critical lines x of block b in slot order, y
    // the slot each goes to.
    auto forCritical = [&](std::size_t b, auto&& f) {
      linesp y = blockFirst[b];
      for (std::size_t w = b * kWordsPerBlock; w < std::min(criticalSlot.size(), (b + 1) * kWordsPerBlock); ++w)
        for (std::uint64_t bits = criticalSlot[w]; bits != 0; bits &= bits - 1)
          f(static_cast<linesp>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))), y++);
    };
    ForSources(ThreadCountFor(0, static_cast<double>(criticalLines)), 0, static_cast<int>(blocks) - 1,
               [&](int, int b) {
                 forCritical(static_cast<std::size_t>(b), [&](linesp x, linesp y) {
                   // The new numbers of a line's ends lie anywhere: those of
                   // a line some slots on are asked for ahead.
                   if (x + kCellsAhead < net.pool.top()) {
                     const lines& ahead = net.L(x + kCellsAhead);
                     __builtin_prefetch(&map[static_cast<std::size_t>(ahead.i())]);
                     __builtin_prefetch(&map[static_cast<std::size_t>(ahead.j())]);
                   }
                   const lines& l = net.L(x);
                   const auto [t, h] = ends(l);
                   FillLineRecord(cp->L(y), map[static_cast<std::size_t>(t)], map[static_cast<std::size_t>(h)],
                                  l.k, l.nnum, duration(l.val), l.edge());
                 });
               });
    if (net.pool.HasDescriptions())
      for (std::size_t b = 0; b < blocks; ++b)
        forCritical(b, [&](linesp x, linesp y) {
          if (const kazlinelab node = net.LineOpis(x); node != 0) cp->pool.set_opis(y, node);
        });
    LinkRingsInSlotOrder(*cp);
  }
  cp->vsebina = Str(cp->oznaka_tabele) + ". Critical Path " + what + " in N" + orig + " (" +
                Str(k) + ")";
  LogLine(st, "N " + Str(cp->oznaka_tabele) + " CPM " + orig + (useValues ? " L" : " 1") +
                  (criticalOnly ? " S " : " D ") + "(" + Str(k) + ")");
  st.CurrentNetwork = cp;
  return true;
}

}  // namespace vexal
