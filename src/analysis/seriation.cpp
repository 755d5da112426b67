// Seriation and clumping.
#include "analysis/seriation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/arrays.h"
#include "core/bracket.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "objects/partitions.h"
#include "objects/permutation_ops.h"

namespace vexal {

namespace {

std::string Str(std::int64_t x) { return std::to_string(x); }

// The network and the starting permutation, when they fit together (a
// starting order that is not a permutation is refused with its warning).
bool Objects(State& st, bool twoMode) {
  const net1* net = st.CurrentNetwork;
  const clu1* P0 = st.CurrentPermutation;
  if (net == nullptr || P0 == nullptr || P0->dimen != net->dimen) return false;
  if (twoMode && (net->dimen2 <= 0 || !IsTwoModeConsistent(*net))) return false;
  return ProperPermutation(st, *P0);
}

void Progress(State& st, double share) {
  const double now = st.platform.Now();
  if ((now - st.LastProgressTime) * 86400.0 <= 10.0) return;
  ReportLine(st, Str(std::lround(share * 100.0)) + "% finished. Time spent: " +
                     ElapsedText(st.CommandStartTime, now).substr(0, 50));
  st.LastProgressTime = now;
}

// The new permutation, titled and logged.
void Finish(State& st, clu1& P, const char* what, const char* keyword, std::int32_t net,
            std::int32_t p0, const std::string& extra) {
  P.vsebina = Str(P.oznaka_tabele) + ". " + what + " of N" + Str(net) + " starting with P" +
              Str(p0) + " (" + Str(P.dimen) + ")";
  LogLine(st, "P " + Str(P.oznaka_tabele) + " " + keyword + " " + Str(net) + " " + Str(p0) + extra +
                  " (" + Str(P.dimen) + ")");
}

// The passes of a seriation map the order they start from to the next, and
// nothing else: once an order comes back, the passes repeat with a period
// and whole periods may be skipped, leaving the order the full count of
// passes would leave. A repeat is believed only when the order comes back
// once more after the same number of passes (orders are told apart by a
// hash of them).
class Repeats {
 public:
  // After pass t, with `left` passes still allowed: how many of them may be
  // skipped (a multiple of the period), 0 while no repeat is known.
  std::int64_t Skippable(std::span<const std::int32_t> order, std::int64_t t, std::int64_t left) {
    if (!candidate_.empty()) {
      if (t < candidateAt_ + period_) return 0;
      if (std::equal(order.begin(), order.end(), candidate_.begin(), candidate_.end()))
        return left - left % period_;
      candidate_.clear();
    }
    std::uint64_t h = 14695981039346656037ull;
    for (const std::int32_t x : order) h = (h ^ static_cast<std::uint32_t>(x)) * 1099511628211ull;
    const auto [seen, fresh] = seen_.try_emplace(h, t);
    if (!fresh) {
      period_ = t - seen->second;
      candidate_.assign(order.begin(), order.end());
      candidateAt_ = t;
      seen->second = t;
    } else if (seen_.size() > kMostOrders) {
      seen_.clear();  // a long run without a repeat: the hashes start again
    }
    return 0;
  }

 private:
  static constexpr std::size_t kMostOrders = 1 << 16;
  std::unordered_map<std::uint64_t, std::int64_t> seen_;
  std::vector<std::int32_t> candidate_;
  std::int64_t candidateAt_ = 0, period_ = 0;
};

// order[1..n] := the indices 1..n by descending key (the program's sort, so
// that equal keys are left as it leaves them).
void OrderByKeys(const std::vector<double>& keys, intarray& order, int n) {
  realarray copy(keys.begin(), keys.begin() + n + 1);
  SortRealsWithIndexDesc(copy, order, n);
}

// The clumping list: vertices are inserted one by one into the slot (before
// the first, after each) whose two neighbours are most similar to it; the
// first of equal slots wins.
template <class Similarity>
void Clump(State& st, const std::int32_t* start, int count, int n, int offset, Similarity sim,
           std::int32_t* out) {
  if (count < 2) {
    std::copy(start, start + count, out);
    return;
  }
  std::vector<std::int32_t> next(static_cast<std::size_t>(n) + 1, 0);
  std::int32_t head = start[0];
  next[start[0]] = start[1];
  next[start[1]] = 0;
  for (int k = 2; k < count; ++k) {
    Progress(st, static_cast<double>(offset + k + 1) / n);
    const std::int32_t x = start[k];
    double best = -RealInfinity, before = 0;
    std::int32_t bestAfter = -1;  // the element the slot follows; 0 the head
    for (std::int32_t prev = 0, e = head;; prev = e, e = next[e]) {
      const double after = e != 0 ? sim(x, e) : 0.0;
      if (before + after > best) {
        best = before + after;
        bestAfter = prev;
      }
      if (e == 0) break;
      before = after;
    }
    if (bestAfter == 0) {
      next[x] = head;
      head = x;
    } else {
      next[x] = next[bestAfter];
      next[bestAfter] = x;
    }
  }
  int k = 0;
  for (std::int32_t e = head; e != 0; e = next[e]) out[k++] = e;
}

}  // namespace

bool SeriationTwoMode(State& st, int maxRepetitions) {
  if (maxRepetitions < 1 || !Objects(st, true)) return false;
  const net1& net = *st.CurrentNetwork;
  const clu1& P0 = *st.CurrentPermutation;
  const int n = net.dimen, r = net.dimen2, q = n - r;
  struct Cell {
    std::int32_t row, col;
    double val;
  };
  std::vector<Cell> cells;
  cells.reserve(net.LineCount());
  std::vector<double> rowSum(static_cast<std::size_t>(r) + 1, 0.0), colSum(static_cast<std::size_t>(q) + 1, 0.0);
  ForEachLine(net, [&](linesp x) {
    const lines& l = net.L(x);
    const Cell c{std::min(l.i(), l.j()), std::max(l.i(), l.j()) - r, l.val};
    rowSum[c.row] += c.val;
    colSum[c.col] += c.val;
    cells.push_back(c);
  });
  intarray colVal(static_cast<std::size_t>(q) + 1, 0), rowOrder, previous;
  for (int c = 1; c <= q; ++c) colVal[c] = P0.p[r + c] - r;
  std::vector<double> rowScore(static_cast<std::size_t>(r) + 1), colScore(static_cast<std::size_t>(q) + 1);
  int t = 0;
  Repeats repeats;
  for (bool changed = true; changed && t != maxRepetitions;) {
    ++t;
    Progress(st, static_cast<double>(t) / maxRepetitions);
    std::fill(rowScore.begin(), rowScore.end(), 0.0);
    for (const Cell& c : cells) rowScore[c.row] += colVal[c.col] * c.val;
    for (int i = 1; i <= r; ++i) rowScore[i] = rowSum[i] != 0 ? rowScore[i] / rowSum[i] : 0.0;
    previous = rowOrder;
    OrderByKeys(rowScore, rowOrder, r);
    changed = previous != rowOrder;
    std::fill(colScore.begin(), colScore.end(), 0.0);
    for (const Cell& c : cells) colScore[c.col] += rowOrder[c.row] * c.val;
    for (int c = 1; c <= q; ++c) colScore[c] = colSum[c] != 0 ? colScore[c] / colSum[c] : 0.0;
    previous = colVal;
    OrderByKeys(colScore, colVal, q);
    changed = changed || previous != colVal;
    // The rows' order follows from the columns' alone.
    if (changed) {
      const std::span<const std::int32_t> columns(colVal.data() + 1, static_cast<std::size_t>(q));
      t += static_cast<int>(repeats.Skippable(columns, t, maxRepetitions - t));
    }
  }
  ReportLine(st, "Number of repetitions: " + Str(t));
  const std::int32_t p0 = P0.oznaka_tabele;
  clu1& P = *NewPartition(st, n, false);
  for (int k = 1; k <= r; ++k) P.p[k] = rowOrder[k];
  for (int k = 1; k <= q; ++k) P.p[r + k] = colVal[k] + r;
  Finish(st, P, "2-Mode Seriation", "SERIAT2M", net.oznaka_tabele, p0,
         " [" + Str(maxRepetitions) + "]");
  return true;
}

bool SeriationOneMode(State& st, int maxRepetitions) {
  if (maxRepetitions < 1 || !Objects(st, false)) return false;
  const net1& net = *st.CurrentNetwork;
  const clu1& P0 = *st.CurrentPermutation;
  const int n = net.dimen;
  const std::int32_t p0 = P0.oznaka_tabele;
  clu1& P = *NewPartition(st, n, false);
  std::copy(P0.p.begin(), P0.p.begin() + n + 1, P.p.begin());
  // Each line from its tail to its head; an edge both ways.
  struct Arc {
    std::int32_t tail, head;
    double val;
  };
  std::vector<Arc> arcs;
  std::vector<double> outSum(static_cast<std::size_t>(n) + 1, 0.0), inSum(outSum);
  ForEachLine(net, [&](linesp x) {
    const lines& l = net.L(x);
    int a, b;
    LineTailHead(l, a, b);
    arcs.push_back({a, b, l.val});
    if (l.edge()) arcs.push_back({b, a, l.val});
  });
  for (const Arc& a : arcs) {
    outSum[a.tail] += a.val;
    inSum[a.head] += a.val;
  }
  std::vector<double> outScore(static_cast<std::size_t>(n) + 1), inScore(outScore), score(outScore);
  intarray previous;
  int t = 0;
  Repeats repeats;
  for (bool changed = true; changed && t != maxRepetitions;) {
    ++t;
    Progress(st, static_cast<double>(t) / maxRepetitions);
    std::fill(outScore.begin(), outScore.end(), 0.0);
    std::fill(inScore.begin(), inScore.end(), 0.0);
    for (const Arc& a : arcs) {
      outScore[a.tail] += P.p[a.head] * a.val;
      inScore[a.head] += P.p[a.tail] * a.val;
    }
    for (int v = 1; v <= n; ++v)
      score[v] = (outSum[v] != 0 ? outScore[v] / outSum[v] : 0.0) +
                 (inSum[v] != 0 ? inScore[v] / inSum[v] : 0.0);
    previous.assign(P.p.begin(), P.p.begin() + n + 1);
    OrderByKeys(score, P.p, n);
    changed = !std::equal(previous.begin() + 1, previous.end(), P.p.begin() + 1);
    if (changed) {
      const std::span<const std::int32_t> order(P.p.data() + 1, static_cast<std::size_t>(n));
      t += static_cast<int>(repeats.Skippable(order, t, maxRepetitions - t));
    }
  }
  ReportLine(st, "Number of repetitions: " + Str(t));
  Finish(st, P, "1-Mode Seriation", "SERIAT1M", net.oznaka_tabele, p0,
         " [" + Str(maxRepetitions) + "]");
  return true;
}

bool ClumpingOneMode(State& st) {
  if (!Objects(st, false)) return false;
  const net1& net = *st.CurrentNetwork;
  const clu1& P0 = *st.CurrentPermutation;
  const int n = net.dimen;
  // The lines leaving x against the lines of the same kind from y to the
  // same vertex, and the lines entering x against those entering y; an
  // edge is both.
  auto sim = [&net](std::int32_t x, std::int32_t y) {
    double s = 0;
    ForEachLineAtVertex(net, x, ModeOutput, [&](linesp e) {
      const lines& l = net.L(e);
      const linesp f = FindLine(net, y, OtherEnd(l, x), true, l.edge());
      if (f != NilLine) s += l.val * net.L(f).val;
    });
    ForEachLineAtVertex(net, x, ModeInput, [&](linesp e) {
      const lines& l = net.L(e);
      const linesp f = FindLine(net, y, OtherEnd(l, x), false, l.edge());
      if (f != NilLine) s += l.val * net.L(f).val;
    });
    return s;
  };
  const std::int32_t p0 = P0.oznaka_tabele;
  const intarray start(P0.p.begin() + 1, P0.p.begin() + 1 + n);
  clu1& P = *NewPartition(st, n, false);
  Clump(st, start.data(), n, n, 0, sim, P.p.data() + 1);
  Finish(st, P, "1-Mode Clumping", "CLUMPING1M", net.oznaka_tabele, p0, "");
  return true;
}

bool ClumpingTwoMode(State& st) {
  if (!Objects(st, true)) return false;
  const net1& net = *st.CurrentNetwork;
  const clu1& P0 = *st.CurrentPermutation;
  const int n = net.dimen, r = net.dimen2;
  auto sim = [&net](std::int32_t x, std::int32_t y) {
    double s = 0;
    ForEachLineAtVertex(net, x, ModeAll, [&](linesp e) {
      const lines& l = net.L(e);
      const linesp f = FindLine(net, y, OtherEnd(l, x), true, true);
      if (f != NilLine) s += l.val * net.L(f).val;
    });
    return s;
  };
  const std::int32_t p0 = P0.oznaka_tabele;
  const intarray start(P0.p.begin() + 1, P0.p.begin() + 1 + n);
  clu1& P = *NewPartition(st, n, false);
  Clump(st, start.data(), r, n, 0, sim, P.p.data() + 1);
  Clump(st, start.data() + r, n - r, n, r, sim, P.p.data() + 1 + r);
  Finish(st, P, "2-Mode Clumping", "CLUMPING2M", net.oznaka_tabele, p0, "");
  return true;
}

}  // namespace vexal
