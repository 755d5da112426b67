// The travelling salesman tour.
#include "analysis/tsp.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "core/arrays.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "objects/partitions.h"
#include "objects/permutation_ops.h"

namespace vexal {

namespace {

// Searches for a short closed tour and stores it as a permutation. The lines of the network fill a
// symmetric matrix of distances, and a local search over exchanges of three links runs on it once
// per repetition, first from the current permutation and then from shuffled tours. The search
// holds the tour as a table of successors and writes it back as a sequence when no exchange gains.
// The matrix must be symmetric before the search starts, since one kind of exchange turns a
// stretch of the tour around without recounting the links inside it.
std::string Str(std::int64_t x) { return std::to_string(x); }
std::string Cost(double x) { return RealToStr(0, 4, x); }

// The N x N distances, 1-based, row by row.
class Distances {
 public:
  // Keeps a reference to the cells, so the vector must outlive this object and hold N * N + 1
  // values. Element 0 is unused: with N = 4 the cell (2, 3) is element 1 * 4 + 3 = 7.
  Distances(std::vector<double>& cells, int N) : m_(cells), N_(N) {}
  double operator()(int u, int w) const { return m_[static_cast<std::size_t>(u - 1) * N_ + w]; }
  double& at(int u, int w) { return m_[static_cast<std::size_t>(u - 1) * N_ + w]; }
  int size() const { return N_; }

 private:
  std::vector<double>& m_;
  int N_;
};

// Counts the closing link from the last vertex to the first as well, so a tour of one vertex costs
// its diagonal cell.
double ClosedCost(const Distances& m, const intarray& tour) {
  const int N = m.size();
  if (N == 0) return 0;
  double c = m(tour[N], tour[1]);
  for (int j = 1; j < N; ++j) c += m(tour[j], tour[j + 1]);
  return c;
}

// One exchange of three tour links a1->a2, b1->b2, c1->c2 (in tour order).
struct Exchange {
  int a1 = 0, a2 = 0, b1 = 0, b2 = 0, c1 = 0, c2 = 0;
  double gain = 0;
  int type = 0;
};

// Cutting the three links leaves the pieces a2..b1, b2..c1 and c2..a1. Type 0 joins them with
// c2..a1 turned around; type 1 swaps the first two and turns none. With old links of 30 and new
// ones of 24 and 22 the gains are 6 and 8 and type 1 wins; on equal gains type 0 stays. A gain of
// 0 means neither helps.
void ThreeEdgeExchangeGain(const Distances& m, Exchange& e) {
  const double old = m(e.a1, e.a2) + m(e.b1, e.b2) + m(e.c1, e.c2);
  const double g0 = old - (m(e.b1, e.a1) + m(e.c1, e.a2) + m(e.c2, e.b2));
  const double g1 = old - (m(e.a1, e.b2) + m(e.c1, e.a2) + m(e.b1, e.c2));
  e.gain = 0;
  e.type = 0;
  if (g0 > 0) e.gain = g0;
  if (g1 > e.gain) {
    e.gain = g1;
    e.type = 1;
  }
}

// Turns the links of the chain first -> ... -> last around; the successor
// of first and the link into last are the caller's.
void ReverseTourLinks(intarray& succ, int first, int last) {
  // For a chain 5 -> 7 -> 9 this sets succ[7] = 5 and succ[9] = 7 and leaves succ[5] alone. The
  // next vertex is read before its link is overwritten.
  int prev = first, cur = succ[first];
  while (prev != last) {
    const int next = succ[cur];
    succ[cur] = prev;
    prev = cur;
    cur = next;
  }
}

// Best improvement: each pass applies the single best exchange of the whole
// neighbourhood (the first of equal gains), until none gains. Returns the
// cost of the tour left in `tour`.
double ImproveTourByThreeEdgeExchange(const Distances& m, intarray& tour) {
  const int N = m.size();
  double cost = ClosedCost(m, tour);
  intarray succ(static_cast<std::size_t>(N) + 1, 0);
  for (int j = 1; j <= N; ++j) succ[tour[j]] = tour[j == N ? 1 : j + 1];
  for (;;) {
    double G = 0;
    Exchange best, e;
    int a1 = 1;
    for (int s = 0; s < N; ++s) {
      e.a1 = a1;
      e.a2 = succ[a1];
      int b1 = e.a2;
      // Counted from a1 as position 1, b1 stands at pb and c1 at pc. The bounds keep b2..c1 at two
      // vertices or more and c2 at position N at the latest, so the smallest tour with a candidate
      // has N = 5 (pb = 2, pc = 4).
      for (int pb = 2; pb <= N - 3; ++pb) {
        e.b1 = b1;
        e.b2 = succ[b1];
        int c1 = succ[e.b2];
        for (int pc = pb + 2; pc <= N - 1; ++pc) {
          e.c1 = c1;
          e.c2 = succ[c1];
          ThreeEdgeExchangeGain(m, e);
          if (e.gain > G) {
            G = e.gain;
            best = e;
          }
          c1 = e.c2;
        }
        b1 = e.b2;
      }
      a1 = e.a2;
    }
    if (!(G > 0)) break;
    if (best.type == 0) {
      // The turn has to come first: it still follows the old links from c2 to a1, and the three
      // assignments then close the tour again.
      ReverseTourLinks(succ, best.c2, best.a1);
      succ[best.b1] = best.a1;
      succ[best.c2] = best.b2;
      succ[best.c1] = best.a2;
    } else {
      succ[best.a1] = best.b2;
      succ[best.b1] = best.c2;
      succ[best.c1] = best.a2;
    }
    cost -= G;
  }
  int v = 1;
  for (int j = 1; j <= N; ++j, v = succ[v]) tour[j] = v;
  return cost;
}

}  // namespace

bool ComputeTravellingSalesmanTour(State& st, const TspOptions& o) {
  const net1* net = st.CurrentNetwork;
  const clu1* P0 = st.CurrentPermutation;
  if (net == nullptr || P0 == nullptr || P0->dimen != net->dimen) {
    ShowWarning(st, "Network and Permutation of equal size needed!");
    return false;
  }
  if (!ProperPermutation(st, *P0)) return false;
  // No repetition makes no tour: a run that ends well must have made one.
  if (o.repetitions < 1) {
    ShowWarning(st, "Number of repetitions must be at least 1!");
    return false;
  }
  const std::int64_t n = net->dimen;
  if (o.additional < 0 || n + o.additional > 2147483647 - 1) {
    ShowWarning(st, "Number of additional vertices must lie between 0 and " + Str(2147483646 - n) + "!");
    return false;
  }
  const int N = static_cast<int>(n + o.additional);
  // The matrix is asked for before anything is made; beyond 2^56 cells no
  // machine has it, and the byte count itself would overflow.
  const std::int64_t cells = static_cast<std::int64_t>(N) * N + 1;
  const std::string matrixText = "The matrix of distances (" + Str(N) + " x " + Str(N) + ")";
  if (cells > (std::int64_t{1} << 56)) {
    ShowWarning(st, matrixText + " does not fit in memory!");
    return false;
  }
  if (!EnoughMemoryForValues(st, cells, sizeof(double), matrixText)) return false;
  std::vector<double> matrix;
  try {
    matrix.assign(static_cast<std::size_t>(cells), 0.0);
  } catch (const std::exception&) {
    ShowWarning(st, matrixText + " does not fit in memory!");
    return false;
  }
  st.Randomize();
  BeginCommand(st, "Travelling Salesman Problem");
  const std::string row(33, '-');
  ReportLine(st, row);
  ReportLine(st, "Diagonal Value: " + Str(o.diagonal));
  ReportLine(st, "Number of Additional Vertices: " + Str(o.additional));
  ReportLine(st, "Value of Additional Lines: " + Str(o.lineValue));
  ReportLine(st, "Change Line Value 0 to: " + Str(o.zeroValue));
  ReportLine(st, row);
  const double started = st.platform.Now();

  // The line values (an arc in its tail's row, an edge in both cells),
  // the larger of the two directions, then the replacements.
  Distances m(matrix, N);
  ForEachLine(*net, [&](linesp x) {
    const lines& l = net->L(x);
    int t, h;
    LineTailHead(l, t, h);
    m.at(t, h) += l.val;
    if (l.edge()) m.at(h, t) += l.val;
  });
  // With arcs 1 -> 2 of 3 and 4 and an arc 2 -> 1 of 5, both cells become max(7, 5) = 7.
  for (int u = 1; u <= n; ++u)
    for (int w = u + 1; w <= n; ++w) m.at(u, w) = m.at(w, u) = std::max(m(u, w), m(w, u));
  for (int u = 1; u <= N; ++u)
    for (int w = 1; w <= N; ++w) {
      double& c = m.at(u, w);
      // The zero test comes before the cells of additional vertices are written, so a lineValue of
      // 0 is kept and not replaced by zeroValue.
      if (c == 0) c = static_cast<double>(u == w ? o.diagonal : o.zeroValue);
      if (u != w && (u > n || w > n)) c = static_cast<double>(o.lineValue);
    }

  intarray tour(static_cast<std::size_t>(N) + 1, 0);
  for (int j = 1; j <= n; ++j) tour[j] = P0->p[j];
  for (int j = static_cast<int>(n) + 1; j <= N; ++j) tour[j] = j;
  intarray best = tour;
  double bestCost = ClosedCost(m, tour);
  ReportLine(st, " Starting value: " + Cost(bestCost));
  for (std::int64_t r = 1; r <= o.repetitions; ++r) {
    const double now = st.platform.Now();
    if ((now - st.LastProgressTime) * 86400.0 > 10.0) {
      ReportLine(st, " " + Str(std::llround(static_cast<double>(r) / o.repetitions * 100.0)) +
                         "% finished. Time spent: " + ElapsedText(started, now).substr(0, 50));
      st.LastProgressTime = now;
    }
    if (r > 1) ShuffleInts(st.random, tour, N);
    const double cost = ImproveTourByThreeEdgeExchange(m, tour);
    if (cost < bestCost) {
      bestCost = cost;
      best = tour;
      ReportLine(st, " Repetition: " + Str(r) + ". New minimum: " + Cost(cost));
    }
  }
  // The search is over, so the matrix is released before the result is made; m refers to an
  // emptied vector from here on.
  std::vector<double>().swap(matrix);

  const std::int32_t p0 = P0->oznaka_tabele;
  clu1& P = *NewPartition(st, static_cast<int>(n), false);
  int k = 0;
  // Additional vertices, numbered above n, drop out and the rest close up: n = 3 with best = 1 4 3
  // 2 gives 1 3 2. The minimum reported below still includes the links to them.
  for (int j = 1; j <= N; ++j)
    if (best[j] <= n) P.p[++k] = best[j];
  P.vsebina = Str(P.oznaka_tabele) + ". Travelling Salesman Problem of N" + Str(net->oznaka_tabele) +
              " starting with P" + Str(p0) + " (" + Str(n) + ")";
  LogLine(st, "P " + Str(P.oznaka_tabele) + " TSP " + Str(net->oznaka_tabele) + " " + Str(p0) + " [" +
                  Str(o.repetitions) + "," + Str(o.diagonal) + "," + Str(o.additional) + "," +
                  Str(o.lineValue) + "," + Str(o.zeroValue) + "] (" + Str(n) + ")");
  ReportLine(st, " Minimum: " + Cost(bestCost));
  EndCommand(st);
  return true;
}

}  // namespace vexal
