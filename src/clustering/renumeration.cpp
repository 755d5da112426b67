// R-enumeration (RENUM, RENUMW).
#include "clustering/renumeration.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "objects/partitions.h"
#include "objects/permutation_ops.h"
#include "objects/subnet.h"

namespace vexal {

namespace {

// Positions are scored by the squared distances along the lines, then improved in rounds: averages
// for all vertices come from one fixed set of positions, a stable sort turns them into new ranks,
// and the score is taken again to decide whether to go on. The work is done on copies, so the
// starting permutation stays as it was and the result goes into a new object.
std::string Num(std::int64_t x) { return std::to_string(x); }
std::size_t U(std::int64_t x) { return static_cast<std::size_t>(x); }

// Parallel lines each add their own term and a loop adds 0; ends at positions 2 and 5 add 9.
double Criterion(const net1& net, const std::vector<std::int32_t>& pos) {
  double k = 0;
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    const double d = static_cast<double>(pos[U(r.i())]) - pos[U(r.j())];
    k += d * d;
  });
  return k;
}

}  // namespace

bool REnumerationPermutation(State& st, int maximumSteps, bool weighted) {
  const net1* net = st.CurrentNetwork;
  const clu1* old = st.CurrentPermutation;
  if (net == nullptr || old == nullptr || old->dimen != net->dimen) {
    ShowWarning(st, "Network and Permutation of equal size needed!");
    return false;
  }
  // Must come before the loop: positions serve as indexes into order, so they have to be 1..n
  // without repeats.
  if (!ProperPermutation(st, *old)) return false;
  const int n = net->dimen, mode = st.LineDirectionMode;
  std::vector<std::int32_t> degree;
  // Stays empty when unweighted, so degree may be read only behind a test of weighted.
  if (weighted) CountDegrees(*net, degree, ModeAll);
  std::vector<std::int32_t> pos(old->p.begin(), old->p.begin() + n + 1), trial(pos);
  double k = Criterion(*net, pos);
  ReportLine(st, "Start value " + RealToStr(20, 0, k));
  std::vector<double> average(U(n) + 1, 0);
  std::vector<std::int32_t> order(U(n));
  int steps = 0;
  // An unchanged criterion also ends the loop. With maximumSteps at 0 or below, or a start value
  // of 1e15 or more, no step runs and the result equals the starting permutation.
  for (double prev = 1e15; steps < maximumSteps && prev > k;) {
    prev = k;
    for (int v = 1; v <= n; ++v) {
      const double own = weighted ? degree[U(v)] : 1;
      double sum = own * pos[U(v)], weight = own;
      ForEachLineAtVertex(*net, v, mode, [&](linesp x) {
        const std::int32_t w = OtherEnd(net->L(x), v);
        const double dw = weighted ? degree[U(w)] : 1;
        sum += dw * pos[U(w)];
        weight += dw;
      });
      // Weighted, a vertex of degree 1 at position 5 with a neighbour of degree 3 at position 2
      // gets (5 + 6) / 4 = 2.75; unweighted it gets 3.5. A total weight of 0, as for a vertex
      // without lines when weighted, gives 0, which ranks it ahead of positive averages.
      average[U(v)] = weight != 0 ? sum / weight : 0;
    }
    // Ranked by average; equal averages keep their present order.
    for (int v = 1; v <= n; ++v) order[U(pos[U(v)] - 1)] = v;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::int32_t a, std::int32_t b) { return average[U(a)] < average[U(b)]; });
    // Turns the ranking back into positions; every entry 1..n is overwritten, so what the swap
    // left in trial does not matter.
    for (int r = 0; r < n; ++r) trial[U(order[U(r)])] = r + 1;
    // Every step's positions are taken, the one that fails to lower the
    // criterion too: the loop ends after it.
    pos.swap(trial);
    k = Criterion(*net, pos);
    ++steps;
    if (steps % 10 == 0) ReportLine(st, IntToStrWidth(steps, 11) + " " + RealToStr(20, 0, k));
  }
  ReportLine(st, " ");
  ReportLine(st, IntToStrWidth(steps, 11) + " " + RealToStr(20, 0, k));
  clu1* p = NewPartition(st, n, false);
  // Entry 0 is unused padding and is skipped.
  std::copy(pos.begin() + 1, pos.end(), p->p.begin() + 1);
  p->vsebina = Num(p->oznaka_tabele) + ". R-Enum (" + (weighted ? "weighted" : "unweighted") + ") of N" +
               Num(net->oznaka_tabele) + " according to P" + Num(old->oznaka_tabele) + " [" + Num(maximumSteps) +
               "] (" + Num(n) + ")";
  LogLine(st, "P " + Num(p->oznaka_tabele) + (weighted ? " RENUMW " : " RENUM ") + Num(net->oznaka_tabele) + " " +
                  Num(old->oznaka_tabele) + " [" + Num(maximumSteps) + "] (" + Num(n) + ")");
  return true;
}

}  // namespace vexal
