#include "analysis/adjacency.h"

namespace vexal {

namespace {

// Counts, per vertex, the lines of its ring that suit the mode: a pass over
// the pool in slot order, so the line records are read one after another.
void CountSuiting(const net1& net, int mode, std::vector<std::size_t>& start) {
  const int n = net.dimen;
  start.assign(static_cast<std::size_t>(n) + 2, 0);
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    const int i = r.i(), j = r.j();
    if (i == j) {
      ++start[i + 1];  // a loop stands once in its ring and suits every mode
      return;
    }
    if (SuitsMode(r, i, mode)) ++start[i + 1];
    if (SuitsMode(r, j, mode)) ++start[j + 1];
  });
  for (int v = 1; v <= n + 1; ++v) start[v] += start[v - 1];
}

void FillAnyOrder(const net1& net, int mode, Adjacency& out) {
  std::vector<std::size_t> pos(out.start.begin(), out.start.end() - 1);
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    const int i = r.i(), j = r.j();
    if (i == j) {
      out.adj[pos[i]++] = i;
      return;
    }
    if (SuitsMode(r, i, mode)) out.adj[pos[i]++] = j;
    if (SuitsMode(r, j, mode)) out.adj[pos[j]++] = i;
  });
}

// Walks many rings at once, each lane at its own vertex, so that the line
// record of one ring is fetched while another is being copied.
template <int Mode, bool Creation>
void FillRingOrder(const net1& net, Adjacency& out) {
  const int n = net.dimen;
  constexpr int kLanes = 48;
  struct Lane {
    std::uint32_t v;
    linesp first, cur;  // first == 0: the newest line still to be passed over
    std::size_t pos;
  };
  Lane lanes[kLanes];
  int active = 0;
  int nextVertex = 1;
  auto refill = [&](Lane& lane) -> bool {
    while (nextVertex <= n) {
      const int v = nextVertex++;
      const linesp s = net.vl[v];
      if (s == NilLine || out.start[v] == out.start[v + 1]) continue;
      __builtin_prefetch(&net.L(s));
      lane = Lane{static_cast<std::uint32_t>(v), Creation ? NilLine : s, s, out.start[v]};
      return true;
    }
    return false;
  };
  for (; active < kLanes && refill(lanes[active]); ++active) {
  }
  std::int32_t* adj = out.adj.data();
  while (active > 0) {
    for (int a = 0; a < active;) {
      Lane& lane = lanes[a];
      const lines& r = net.L(lane.cur);
      const bool atI = (r.ii & lines::kMask) == lane.v;
      const linesp next = atI ? r.nexti : r.nextj;
      bool done = false;
      if (Creation && lane.first == NilLine) {
        lane.first = next;  // the oldest line: the creation order starts there
      } else {
        bool suits = true;
        if constexpr (Mode == ModeOutput || Mode == ModeInput) suits = SuitsMode(r, lane.v, Mode);
        if (suits) adj[lane.pos++] = atI ? r.j() : r.i();
        done = next == lane.first;
      }
      if (done) {
        if (!refill(lane)) {
          lanes[a] = lanes[--active];
          continue;
        }
      } else {
        __builtin_prefetch(&net.L(next));
        lane.cur = next;
      }
      ++a;
    }
  }
}

}  // namespace

void BuildAdjacency(const net1& net, int mode, WalkOrder order, Adjacency& out) {
  out.n = net.dimen;
  CountSuiting(net, mode, out.start);
  out.adj.resize(out.start[static_cast<std::size_t>(net.dimen) + 1]);
  if (order == WalkOrder::Any) {
    FillAnyOrder(net, mode, out);
    return;
  }
  const bool creation = order == WalkOrder::Creation;
  if (mode == ModeOutput) {
    creation ? FillRingOrder<ModeOutput, true>(net, out) : FillRingOrder<ModeOutput, false>(net, out);
  } else if (mode == ModeInput) {
    creation ? FillRingOrder<ModeInput, true>(net, out) : FillRingOrder<ModeInput, false>(net, out);
  } else {
    creation ? FillRingOrder<ModeAll, true>(net, out) : FillRingOrder<ModeAll, false>(net, out);
  }
}

}  // namespace vexal
