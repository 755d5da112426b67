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

template <bool Values>
void FillAnyOrder(const net1& net, int mode, Adjacency& out) {
  std::vector<std::size_t> pos(out.start.begin(), out.start.end() - 1);
  auto put = [&](int v, int w, double val) {
    const std::size_t p = pos[v]++;
    out.adj[p] = w;
    if constexpr (Values) out.val[p] = val;
  };
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    const int i = r.i(), j = r.j();
    if (i == j) {
      put(i, i, r.val);
      return;
    }
    if (SuitsMode(r, i, mode)) put(i, j, r.val);
    if (SuitsMode(r, j, mode)) put(j, i, r.val);
  });
}

// Walks many rings at once, each lane at its own vertex, so that the line
// record of one ring is fetched while another is being copied.
template <int Mode, bool Creation, bool Values>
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
  double* val = out.val.data();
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
        if (suits) {
          if constexpr (Values) val[lane.pos] = r.val;
          adj[lane.pos++] = atI ? r.j() : r.i();
        }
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

template <bool Values>
void Fill(const net1& net, int mode, WalkOrder order, Adjacency& out) {
  if (order == WalkOrder::Any) {
    FillAnyOrder<Values>(net, mode, out);
    return;
  }
  const bool creation = order == WalkOrder::Creation;
  if (mode == ModeOutput) {
    creation ? FillRingOrder<ModeOutput, true, Values>(net, out)
             : FillRingOrder<ModeOutput, false, Values>(net, out);
  } else if (mode == ModeInput) {
    creation ? FillRingOrder<ModeInput, true, Values>(net, out)
             : FillRingOrder<ModeInput, false, Values>(net, out);
  } else {
    creation ? FillRingOrder<ModeAll, true, Values>(net, out)
             : FillRingOrder<ModeAll, false, Values>(net, out);
  }
}

}  // namespace

void BuildAdjacency(const net1& net, int mode, WalkOrder order, Adjacency& out,
                    bool withValues) {
  out.n = net.dimen;
  CountSuiting(net, mode, out.start);
  out.adj.resize(out.start[static_cast<std::size_t>(net.dimen) + 1]);
  if (withValues) {
    out.val.resize(out.adj.size());
    Fill<true>(net, mode, order, out);
  } else {
    out.val.clear();
    Fill<false>(net, mode, order, out);
  }
}

linesp RingLineAt(const net1& net, int v, int mode, std::size_t k) {
  linesp found = NilLine;
  std::size_t seen = 0;
  const linesp start = net.vl[v];
  for (linesp x = FirstLineAtVertex(net, start, v, mode); x != NilLine;
       x = NextLineAtVertex(net, start, x, v, mode)) {
    if (seen++ == k) {
      found = x;
      break;
    }
  }
  return found;
}

}  // namespace vexal
