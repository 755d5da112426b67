// Signed-network partitioning against the plain form of the same searches,
// kept here as the reference: the first criterion restoring the whole working
// partition before every trial and comparing each equal solution with every
// kept one, the block searches choosing the null blocks one by one. Both run
// from the same seed and must give the same partitions (checked).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "blockmodel/signed_balance.h"
#include "blockmodel/signed_common.h"
#include "core/arrays.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/partitions.h"
#include "platform/scripted.h"

namespace {

using vexal::intarray;
namespace sb = vexal::signedbal;

// n vertices, m signed lines (about a third negative, half of them edges),
// and a start partition into k classes.
void Setup(vexal::State& st, int rows, int columns, long m, int kr, int kc) {
  const bool twoMode = columns > 0;
  const int n = rows + columns;
  // A second argument above 0 makes the network two-mode with that many row vertices.
  vexal::net1* net = st.NewEmptyNetwork(n, twoMode ? rows : 0);
  net->vsebina = "1. signed (" + std::to_string(n) + ")";
  std::mt19937_64 rng(20261212);
  // With no columns the upper bound would fall below rows + 1, which the distribution does not
  // allow; max() keeps the range valid (1001 to 1001 for 1,000 rows), and it is then not drawn
  // from.
  std::uniform_int_distribution<int> row(1, rows), col(rows + 1, std::max(rows + 1, n)), any(1, n);
  std::uniform_int_distribution<int> value(-2, 4);
  for (long e = 0; e < m; ++e) {
    int a = twoMode ? row(rng) : any(rng), b = twoMode ? col(rng) : any(rng);
    int v = value(rng);
    // No line keeps the value 0, which the searches skip. Of the seven equally likely draws, -2,
    // -1 and 0 end as negative lines.
    if (v == 0) v = -1;
    // Only a one-mode draw can give a loop; it is dropped, so the network can have fewer than m
    // lines.
    if (a == b) continue;
    vexal::AddLine(*net, a, b, 1, 1, v, rng() % 2 == 0, {}, 0);
  }
  vexal::clu1* c = vexal::NewPartition(st, n, true);
  // Classes are dealt out in turn, the columns' numbers following the rows'. With kr = kc = 5 and
  // 500 rows, vertex 1 gets class 2, vertex 5 class 1 and vertex 501 class 7.
  for (int v = 1; v <= n; ++v) c->p[v] = v <= rows ? 1 + v % kr : kr + 1 + v % kc;
}

// Copies the partitions from index `from` on, which leaves out the start partition and lets the
// result outlive the state.
std::vector<intarray> Made(const vexal::State& st, std::size_t from) {
  std::vector<intarray> out;
  for (std::size_t q = from; q < st.Partitions.size(); ++q) out.push_back(st.Partitions[q]->p);
  return out;
}

// ---- The first criterion, plainly ----

struct PlainBalance {
  PlainBalance(vexal::State& st, int k, int minSize, double alpha)
      : st(st), net(*st.CurrentNetwork), n(net.dimen), k(k), minSize(minSize), alpha(alpha) {}
  vexal::State& st;
  const vexal::net1& net;
  int n, k, minSize;
  double alpha;
  // B is the partition accepted last and work the trial made from it; eCur and eTry are their
  // errors. best with eBest is the first solution, and canon and stamp are scratch for the
  // canonical form.
  intarray work, B, best, canon, stamp;
  std::vector<intarray> kept;  // the solutions after the first; from `reuse` on stale
  std::size_t reuse = 0;
  double eCur = 0, eTry = 0, eBest = 0;

  // The change of the lines at v (but those to `skip`) when v goes from
  // class `from` to `to`, walking v's ring.
  void Side(int v, int skip, int from, int to, double& dN, double& dP) const {
    // Callers pass two different classes. An edge counts twice, once for each direction. Positive
    // lines between classes and negative lines within one are errors: leaving a neighbour joined
    // by an edge of value 3 adds 6 to dP, while joining it takes 6 off.
    vexal::ForEachLineAtVertex(net, v, vexal::ModeAll, [&](vexal::linesp x) {
      const vexal::lines& l = net.L(x);
      const int w = vexal::OtherEnd(l, v);
      if (w == v || w == skip || l.val == 0) return;
      const double y = l.edge() ? 2 * l.val : l.val;
      if (work[w] == from) {
        if (y > 0) dP += y;
        else dN -= -y;
      }
      if (work[w] == to) {
        if (y < 0) dN += -y;
        else dP -= y;
      }
    });
  }
  // Solutions are compared in canonical form, so that the same grouping under other class numbers
  // is not kept twice. best counts towards the limit, hence the 1 + reuse.
  void Keep() {
    sb::Canonical(work, canon, stamp, n);
    if (canon == best) return;
    for (std::size_t q = 0; q < reuse; ++q)
      if (kept[q] == canon) return;
    if (1 + reuse >= static_cast<std::size_t>(vexal::kMaxSignedSolutions)) return;
    if (reuse < kept.size()) kept[reuse] = canon;
    else kept.push_back(canon);
    ++reuse;
  }
  int Size(int c) const {
    int s = 0;
    for (int v = 1; v <= n; ++v) s += B[v] == c;
    return s;
  }
  // Tries single moves in random order and stops at the first that lowers the error, leaving it in
  // work for Run to accept. On failure eTry is still at least eCur, which lets a following
  // Exchanges start.
  bool Moves(intarray& order, intarray& clusters) {
    vexal::FillRandomPermutation(st.random, order, n);
    for (int i = 1; i <= n && eTry >= eCur; ++i) {
      // A new order of classes is drawn for each vertex, even one that may not move. The draws
      // decide the path of the search, so leaving some out would change the partitions found.
      vexal::FillRandomPermutation(st.random, clusters, k);
      for (int j = 1; j <= k && eTry >= eCur; ++j) {
        work = B;
        const int v = order[i], a = B[v], t = clusters[j];
        // A class at the minimum size gives up no vertex; with minSize 1 no class is emptied by a
        // move.
        if (a == t || Size(a) <= minSize) continue;
        work[v] = t;
        double dN = 0, dP = 0;
        Side(v, 0, a, t, dN, dP);
        eTry = eCur + (alpha * dN + (1 - alpha) * dP);
        // An exact comparison works here: with alpha 0.5 and whole line values the errors are
        // multiples of 0.5, which a double holds exactly.
        if (eTry == eBest) Keep();
      }
    }
    return eTry < eCur;
  }
  // Swaps two vertices of different classes, again stopping at the first gain. Class sizes do not
  // change, so no minimum is checked.
  bool Exchanges(intarray& order, intarray& second) {
    vexal::FillRandomPermutation(st.random, order, n);
    for (int i = 1; i <= n && eTry >= eCur; ++i) {
      vexal::FillRandomPermutation(st.random, second, n);
      for (int j = 1; j <= n && eTry >= eCur; ++j) {
        work = B;
        const int u = order[i], w = second[j];
        if (B[u] == B[w]) continue;
        work[u] = B[w];
        work[w] = B[u];
        double dN = 0, dP = 0;
        // Each call leaves out the other swapped vertex: a line between the two joins different
        // classes before and after, so it adds nothing, and neither call reads a class that has
        // just been changed.
        Side(u, w, B[u], B[w], dN, dP);
        Side(w, u, B[w], B[u], dN, dP);
        const double d = alpha * dN + (1 - alpha) * dP;
        eTry = eCur + d;
        if (eTry == eBest) Keep();
      }
    }
    return eTry < eCur;
  }
  std::vector<intarray> Run(const intarray& given, int repetitions) {
    stamp.assign(static_cast<std::size_t>(k) + 1, 0);
    sb::Canonical(given, work, stamp, n);
    st.Randomize();
    intarray scratch, order, order2, clusters;
    // The first round starts from the given partition and later ones from random partitions. The
    // test stands at the end, so one round runs even when repetitions is 0.
    for (int i = 1;; ++i) {
      if (i > 1) sb::RandomPartition(st.random, work, scratch, n, k);
      const double e = vexal::BalanceError(net, work, alpha);
      if (i == 1) {
        eBest = e;
        best = work;
      }
      eCur = eTry = e;
      B = work;
      for (;;) {
        bool improved;
        // A random draw decides which neighbourhood goes first; the other is searched only when
        // the first finds no gain. The descent ends when neither does.
        if (st.random.Uniform() > 0.5) improved = Moves(order, clusters) || Exchanges(order, order2);
        else improved = Exchanges(order, order2) || Moves(order, clusters);
        if (!improved) break;
        B = work;
        eCur = eTry;
      }
      // A strictly better end makes the kept solutions stale, since they tie with the old error.
      // Ties with eBest are gathered by Keep during the trials.
      if (eCur < eBest) {
        eBest = eCur;
        sb::Canonical(B, best, stamp, n);
        reuse = 0;
      }
      if (i >= repetitions) break;
    }
    std::vector<intarray> out{best};
    out.insert(out.end(), kept.begin(), kept.begin() + static_cast<long>(reuse));
    return out;
  }
};

// Runs both sides on fresh states, keeps the best of three times each, and
// checks that they made the same partitions.
template <class Prepare, class Ours, class Plain>
void Compare(const char* name, Prepare prepare, Ours ours, Plain plain) {
  double tOurs = 1e300, tPlain = 1e300;
  std::vector<intarray> a, b;
  for (int run = 0; run < 3; ++run) {
    {
      // Each side gets its own state, prepared alike, so neither sees partitions or random draws
      // of the other. Preparing stays outside the timing.
      vexal::ScriptedPlatform p;
      vexal::State st(p);
      prepare(st);
      // Taken after prepare, so that the start partition is not counted as a result.
      const std::size_t from = st.Partitions.size();
      const auto t0 = std::chrono::steady_clock::now();
      ours(st);
      tOurs = std::min(tOurs, bench::SecondsSince(t0));
      a = Made(st, from);
    }
    {
      vexal::ScriptedPlatform p;
      vexal::State st(p);
      prepare(st);
      const auto t0 = std::chrono::steady_clock::now();
      b = plain(st);
      tPlain = std::min(tPlain, bench::SecondsSince(t0));
    }
    // The order of the solutions counts too. A difference is reported, but the ratio is still
    // printed.
    if (a != b)
      std::printf("NOTE %s: the plain search gave other partitions (%zu against %zu)\n", name,
                  a.size(), b.size());
  }
  bench::Ratio(name, tOurs, "plain", tPlain, 3);
}

void BalanceCase() {
  const int n = 1000, k = 5, R = 5;
  Compare(
      "balance", [&](vexal::State& st) { Setup(st, n, 0, 10000, k, 1); },
      [&](vexal::State& st) { vexal::BalancePartition(st, R, 1, 0.5); },
      [&](vexal::State& st) {
        PlainBalance ref(st, k, 1, 0.5);
        return ref.Run(st.CurrentPartition->p, R);
      });
}

// ---- The block searches, plainly ----

struct PlainBlocks {
  PlainBlocks(vexal::State& st, int rows, int kr, int kc, int nullBlocks)
      : st(st), net(*st.CurrentNetwork), twoMode(net.dimen2 > 0), n(net.dimen),
        m(twoMode ? rows : net.dimen), kr(kr), kc(kc), nullBlocks(nullBlocks), minRow(1),
        minCol(1), alpha(0.5), penalty(0.01) {}
  vexal::State& st;
  const vexal::net1& net;
  // m is initialised from twoMode, so twoMode has to stay declared before it. In a one-mode
  // network m equals n.
  bool twoMode;
  int n, m, kr, kc, nullBlocks, minRow, minCol;
  double alpha, penalty;
  int rows = 0, cols = 0;
  intarray cls, stamp, scratch, order, rowOrder, colOrder;
  std::vector<int> rs, cs;
  // pos and neg hold, for each block, the sums of positive and of absolute negative values, row by
  // row. oP and oN are one vertex's sums towards column clusters, iP and iN those from row
  // clusters.
  std::vector<double> pos, neg, mark, oP, oN, iP, iN, lP, lN;
  double current = 0;

  std::size_t Cell(int i, int j) const { return static_cast<std::size_t>(i) * cols + j; }
  bool IsRow(int v) const { return !twoMode || v <= m; }
  int Row(int v) const { return cls[v] - 1; }
  // Column clusters are numbered after the row clusters in cls: with kr = 5, class 7 is column 1.
  int Col(int v) const { return twoMode ? cls[v] - kr - 1 : cls[v] - 1; }
  // In a null block every line is an error, and the penalty shrinks as the block covers more of
  // the matrix. For 125 by 125 vertices out of 1,000 the share is 0.015625 and the penalty
  // 0.00984375.
  double Null(int i, int j) const {
    const double share = twoMode ? static_cast<double>(rs[i]) * cs[j] / (static_cast<double>(m) * (n - m))
                                 : static_cast<double>(rs[i]) * rs[j] / (static_cast<double>(n) * n);
    return (1 - alpha) * pos[Cell(i, j)] + alpha * neg[Cell(i, j)] + penalty * (1 - share);
  }
  // Gives the nullBlocks blocks with the smallest null error the null form and adds up the errors
  // of all blocks. An error is not negative, so -1 in mark can flag a chosen block; without null
  // blocks mark stays 0 and none is flagged.
  double Total() {
    std::fill(mark.begin(), mark.end(), 0.0);
    if (nullBlocks > 0) {
      for (std::size_t c = 0; c < mark.size(); ++c) mark[c] = Null(static_cast<int>(c) / cols, static_cast<int>(c) % cols);
      // Asking for more null blocks than there are cells would leave `at` past the end of mark.
      const int times = std::min<int>(nullBlocks, static_cast<int>(mark.size()));
      for (int t = 0; t < times; ++t) {
        std::size_t at = mark.size();
        // The strict comparison gives a tie to the lowest cell index.
        for (std::size_t c = 0; c < mark.size(); ++c)
          if (mark[c] >= 0 && (at == mark.size() || mark[c] < mark[at])) at = c;
        mark[at] = -1;
      }
    }
    // Any other block takes the cheaper sign: with sums 10 positive and 4 negative and alpha 0.5,
    // the errors are 5 as a negative block and 2 as a positive one, so it adds 2.
    double total = 0;
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < cols; ++j)
        total += mark[Cell(i, j)] < 0 ? Null(i, j)
                                      : std::min((1 - alpha) * pos[Cell(i, j)], alpha * neg[Cell(i, j)]);
    return total;
  }
  void Sums() {
    std::fill(rs.begin(), rs.end(), 0);
    std::fill(cs.begin(), cs.end(), 0);
    std::fill(pos.begin(), pos.end(), 0.0);
    std::fill(neg.begin(), neg.end(), 0.0);
    for (int v = 1; v <= n; ++v) (IsRow(v) ? rs[Row(v)] : cs[Col(v)])++;
    vexal::ForEachLine(net, [&](vexal::linesp x) {
      const vexal::lines& l = net.L(x);
      if (l.val == 0) return;
      auto add = [&](int r, int c) { (l.val > 0 ? pos : neg)[Cell(r, c)] += l.val > 0 ? l.val : -l.val; };
      // A two-mode line counts once, from row to column, which relies on its first end being a
      // row, as Setup makes it. In one-mode an edge counts in both directions.
      if (twoMode) return add(Row(l.i()), Col(l.j()));
      int t, h;
      vexal::LineTailHead(l, t, h);
      add(Row(t), Col(h));
      if (l.edge()) add(Row(h), Col(t));
    });
  }
  // Sums v's lines by the clusters of its neighbours. v's own class is not read, so the sums hold
  // while v is tried in one cluster after another.
  void VertexSums(int v) {
    std::fill(oP.begin(), oP.end(), 0.0);
    std::fill(oN.begin(), oN.end(), 0.0);
    std::fill(iP.begin(), iP.end(), 0.0);
    std::fill(iN.begin(), iN.end(), 0.0);
    // Out first, then in, each in ring order, as the worker sums them.
    for (const bool out : {true, false})
      vexal::ForEachLineAtVertex(net, v, vexal::ModeAll, [&](vexal::linesp x) {
        const vexal::lines& l = net.L(x);
        const int w = vexal::OtherEnd(l, v);
        if (w == v || l.val == 0) return;
        int t, h;
        vexal::LineTailHead(l, t, h);
        // A two-mode row vertex has only outgoing sums and a column vertex only incoming ones. In
        // one-mode an edge passes both rounds and an arc just one.
        const bool goes = twoMode ? IsRow(v) == out : (out ? l.edge() || t == v : l.edge() || h == v);
        if (!goes) return;
        if (out) (l.val > 0 ? oP : oN)[Col(w)] += l.val > 0 ? l.val : -l.val;
        else (l.val > 0 ? iP : iN)[Row(w)] += l.val > 0 ? l.val : -l.val;
      });
  }
  // Adds v to a cluster (sign 1) or takes it out (sign -1), using the sums that VertexSums last
  // made, which have to be v's. cls is left to the caller.
  void Place(int v, int cluster, double sign) {
    if (twoMode) {
      if (IsRow(v)) {
        const int r = cluster - 1;
        rs[r] += static_cast<int>(sign);
        for (int c = 0; c < cols; ++c) pos[Cell(r, c)] += sign * oP[c], neg[Cell(r, c)] += sign * oN[c];
      } else {
        const int c = cluster - kr - 1;
        cs[c] += static_cast<int>(sign);
        for (int r = 0; r < rows; ++r) pos[Cell(r, c)] += sign * iP[r], neg[Cell(r, c)] += sign * iN[r];
      }
      return;
    }
    const int y = cluster - 1;
    rs[y] += static_cast<int>(sign);
    // At i == y both pairs of lines reach the diagonal block, which is right: it holds v's lines
    // to and from its own cluster.
    for (int i = 0; i < rows; ++i) {
      pos[Cell(y, i)] += sign * oP[i];
      neg[Cell(y, i)] += sign * oN[i];
      pos[Cell(i, y)] += sign * iP[i];
      neg[Cell(i, y)] += sign * iN[i];
    }
    pos[Cell(y, y)] += sign * lP[v];
    neg[Cell(y, y)] += sign * lN[v];
  }
  // Visits each vertex once and moves it to the best cluster that lowers the error. Unlike Moves
  // above, the cluster orders are drawn once for the whole pass.
  bool Pass() {
    vexal::FillRandomPermutation(st.random, order, n);
    vexal::FillRandomPermutation(st.random, rowOrder, kr);
    if (twoMode) vexal::FillRandomPermutation(st.random, colOrder, kc);
    bool changed = false;
    for (int q = 1; q <= n; ++q) {
      const int v = order[q], y = cls[v];
      const bool row = IsRow(v);
      if ((row ? rs[Row(v)] : cs[Col(v)]) <= (row ? minRow : minCol)) continue;
      VertexSums(v);
      Place(v, y, -1);
      int target = 0;
      for (int t = 1; t <= (row ? kr : kc); ++t) {
        const int z = (row ? 0 : kr) + (row ? rowOrder : colOrder)[t];
        if (z == y) continue;
        Place(v, z, 1);
        const double e = Total();
        // Lowering current with each gain means the last target is the best one; among equals the
        // first tried stays.
        if (e < current) current = e, target = z;
        Place(v, z, -1);
      }
      // v is out of all sums at this point, so it has to be put back even when no target was
      // found.
      Place(v, target != 0 ? target : y, 1);
      if (target != 0) cls[v] = target, changed = true;
    }
    return changed;
  }
  std::vector<intarray> Run(const intarray& given, int repetitions) {
    rows = kr;
    cols = twoMode ? kc : kr;
    rs.assign(rows, 0);
    // In one-mode rs holds the sizes for both sides, so cs stays empty.
    cs.assign(twoMode ? cols : 0, 0);
    pos.assign(static_cast<std::size_t>(rows) * cols, 0);
    neg = mark = pos;
    oP.assign(cols, 0);
    oN = oP;
    iP.assign(rows, 0);
    iN = iP;
    lP.assign(static_cast<std::size_t>(n) + 1, 0);
    lN = lP;
    stamp.assign(static_cast<std::size_t>(kr + (twoMode ? kc : 0)) + 1, 0);
    st.Randomize();
    intarray result, resultForm, form;
    std::vector<intarray> stored;
    double best = 0;
    for (int r = 1; r <= repetitions; ++r) {
      if (r == 1) {
        cls = given;
        // The given partition keeps its own numbering in result, while resultForm serves for
        // comparing. If nothing better turns up, it is returned as given.
        result = cls;
        sb::Canonical(cls, resultForm, stamp, n);
      } else {
        if (twoMode) sb::RandomTwoModePartition(st.random, cls, scratch, m, n - m, kr, kc);
        else sb::RandomPartition(st.random, cls, scratch, n, kr);
        sb::Canonical(cls, cls, stamp, n);
      }
      Sums();
      current = Total();
      if (r == 1) {
        best = current;
      } else if (current < best) {
        result = resultForm = cls;
        best = current;
        stored.clear();
      }
      // Passes go on until one moves nothing. It ends because every accepted move strictly lowers
      // current.
      while (Pass()) {
      }
      sb::Canonical(cls, form, stamp, n);
      if (current < best) {
        best = current;
        stored.clear();
        result = resultForm = form;
      } else if (current == best && form != resultForm &&
                 std::find(stored.begin(), stored.end(), form) == stored.end() &&
                 stored.size() + 1 < static_cast<std::size_t>(vexal::kMaxSignedSolutions)) {
        stored.push_back(form);
      }
    }
    std::vector<intarray> out{result};
    out.insert(out.end(), stored.begin(), stored.end());
    return out;
  }
};

void BlockCase(const char* name, int rows, int columns, int kr, int kc, int nullBlocks, int R) {
  const bool twoMode = columns > 0;
  Compare(
      name, [&](vexal::State& st) { Setup(st, rows, columns, 10000, kr, kc); },
      [&](vexal::State& st) {
        // The minimum size 1, alpha 0.5 and penalty 0.01 are also set in the constructor of
        // PlainBlocks; changing them on one side only would compare different problems.
        if (twoMode) vexal::BalanceTwoMode(st, R, nullBlocks, 1, 0.5, 0.01, 1);
        else vexal::BalanceRelaxed(st, R, nullBlocks, 1, 0.5, 0.01, 0, false);
      },
      [&](vexal::State& st) {
        // The benchmark networks have no loops.
        PlainBlocks ref(st, rows, kr, kc, nullBlocks);
        return ref.Run(st.CurrentPartition->p, R);
      });
}

}  // namespace

int main() {
  BalanceCase();
  // One-mode: 8 by 8 clusters give 64 blocks, 4 of them null. The two-mode case has 25 blocks with
  // 2 null; both run 20 repetitions.
  BlockCase("balance_relaxed", 1000, 0, 8, 8, 4, 20);
  BlockCase("balance_2mode", 500, 500, 5, 5, 2, 20);
  return 0;
}
