// The critical path method.
#include "analysis/cpm.h"

#include <algorithm>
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

// How many lines ahead the passes over the line records ask for the cells
// of a line's ends.
constexpr std::size_t kCellsAhead = 16;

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
  // states, and their tails noted with how many lines their rings hold.
  double T = 0;
  for (int v = 1; v <= n; ++v)
    if (g.OutDegree(v) == 0 && E(v) > T) T = E(v);
  std::vector<std::int32_t> criticalTails;
  std::uint64_t criticalRings = 0, criticalCount = 0;
  std::vector<char> criticalState(static_cast<std::size_t>(n) + 1, 0);
  ForEachVertexBackward(g, order.data(), cells.data(), [&](std::int32_t v) {
    double late = g.OutDegree(v) == 0 ? T : kNoLatestTime;
    const double early = E(v);
    std::uint32_t critical = 0;
    for (const ValuedArc* a = g.Begin(v); a != g.End(v); ++a) {
      const double d = duration(a->value), next = L(a->head);
      late = std::min(late, next - d);
      if (std::abs(next - early - d) < 1e-4) {
        ++critical;
        criticalState[static_cast<std::size_t>(a->head)] = 1;
      }
    }
    cells[static_cast<std::size_t>(v)].late = late;
    if (critical != 0) {
      criticalState[static_cast<std::size_t>(v)] = 1;
      criticalCount += critical;
      criticalTails.push_back(v);
      criticalRings += g.OutDegree(v) + static_cast<std::uint32_t>(g.in[v]);
    }
  });
  g = {};

  const std::string orig = Str(net.oznaka_tabele);
  const std::string tail = " in N" + orig + " (" + Str(n) + ")";
  auto ends = [](const lines& l) {
    int t, h;
    LineTailHead(l, t, h);
    return std::pair<int, int>{t, h};
  };
  auto critical = [&](const lines& l) {
    const auto [t, h] = ends(l);
    return std::abs(L(h) - E(t) - duration(l.val)) < 1e-4;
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

  // The critical states are the ends of the critical activities, and only
  // they make the critical path network. The critical lines are taken in the
  // order of the lines: every slot when every line is critical and none was
  // removed; from the rings of the critical tails when those are short
  // beside the network; else from one read of the pool in blocks of slots,
  // several threads at a time on a large network, each block's finds kept
  // apart and joined in block order.
  const bool everySlot = criticalCount == net.LineCount() && net.pool.dead() == 0;
  std::vector<linesp> found;
  if (everySlot) {
    // Slot q + 1 holds the q-th line.
  } else if (criticalRings * kRingStepsPerSlot < net.pool.top()) {
    for (std::int32_t v : criticalTails)
      ForEachLineAtVertex(net, v, ModeOutput, [&](linesp x) {
        if (critical(net.L(x))) found.push_back(x);
      });
    std::sort(found.begin(), found.end());
  } else {
    // Each line's times lie anywhere: those of a line some slots on are
    // asked for ahead.
    std::vector<std::vector<linesp>> inBlock(static_cast<std::size_t>(SlotBlockCount(net)));
    ForEachSlotBlock(net, [&](int b, linesp from, linesp to) {
      std::vector<linesp>& mine = inBlock[static_cast<std::size_t>(b)];
      for (linesp x = from; x < to; ++x) {
        if (x + kCellsAhead < to) {
          const lines& ahead = net.L(x + kCellsAhead);
          __builtin_prefetch(&cells[static_cast<std::size_t>(ahead.i())]);
          __builtin_prefetch(&cells[static_cast<std::size_t>(ahead.j())]);
        }
        const lines& l = net.L(x);
        if (LinePool::Live(l) && critical(l)) mine.push_back(x);
      }
    });
    for (const std::vector<linesp>& block : inBlock) found.insert(found.end(), block.begin(), block.end());
  }
  clu1* c = NewPartition(st, n, true);
  c->vsebina = Str(c->oznaka_tabele) + ". Vertices on Critical Path" + tail;
  std::int32_t* cls = c->p.data();
  for (int v = 1; v <= n; ++v) cls[v] = criticalState[static_cast<std::size_t>(v)];
  const std::size_t criticalLines = everySlot ? net.LineCount() : found.size();
  auto slotOf = [&](std::size_t q) { return everySlot ? static_cast<linesp>(q + 1) : found[q]; };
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

  net1* cp = NetworkOfMappedVertices(st, net, k, map);
  // The critical lines go into the new network's slots in their order, the
  // records written several threads at a time when there are many (every
  // line of a network may be critical), and are linked at once into the
  // rings that adding them one by one would give.
  if (criticalLines != 0) {
    const linesp first = cp->pool.AllocateRange(criticalLines);
    ForBlocks(ThreadCountFor(0, static_cast<double>(criticalLines)), 0, criticalLines,
              [&](int, std::size_t from, std::size_t to) {
                for (std::size_t q = from; q < to; ++q) {
                  if (q + kCellsAhead < to) {
                    const lines& ahead = net.L(slotOf(q + kCellsAhead));
                    __builtin_prefetch(&map[static_cast<std::size_t>(ahead.i())]);
                    __builtin_prefetch(&map[static_cast<std::size_t>(ahead.j())]);
                  }
                  const lines& l = net.L(slotOf(q));
                  const auto [t, h] = ends(l);
                  FillLineRecord(cp->L(first + static_cast<linesp>(q)), map[static_cast<std::size_t>(t)],
                                 map[static_cast<std::size_t>(h)], l.k, l.nnum, duration(l.val), l.edge());
                }
              });
    if (net.pool.HasDescriptions())
      for (std::size_t q = 0; q < criticalLines; ++q)
        if (const kazlinelab node = net.LineOpis(slotOf(q)); node != 0)
          cp->pool.set_opis(first + static_cast<linesp>(q), node);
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
