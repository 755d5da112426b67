// The read-only reports on the current network.
#include "analysis/netinfo.h"

#include <cmath>
#include <vector>

#include "analysis/components.h"
#include "core/arrays.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

namespace {

// Marks result slots that have no value, so that a real 0 can be told from a missing one.
inline constexpr double kNotComputed = -999999999.0;

std::string R8(double x) { return RealToStr(0, 8, x); }

}  // namespace

// One pass over the output lines of every vertex gathers the counts, from which the densities and
// the average degree follow. The ranking of lines by value is a separate step, done only when
// count is not 0.
bool ReportNetworkInfo(State& st, std::int32_t count, std::int32_t start) {
  net1* netp = st.CurrentNetwork;
  if (netp == nullptr) return false;
  const net1& net = *netp;
  // The slots are reset before the question, so a cancelled question leaves no results of an
  // earlier command.
  for (int k = 0; k < 6; ++k) st.CommandResults[k] = kNotComputed;
  if (start == kAskLineRanking) {
    if (!InputHighestLowest(st, "Highest/lowest or interval of line values",
                            "Input 1 or 2 numbers: +/highest, -/lowest", count, start))
      return false;
  }
  const int n = net.dimen;
  BeginReport(st, net.vsebina);

  std::int64_t A = 0, A1 = 0, LA = 0, LE = 0;
  // The edge counts are doubles because an edge is met from both its ends and adds a half each
  // time. Halves add up exactly in binary.
  double E = 0, E1 = 0, MA = 0, ME = 0;
  // A stamp equal to i means that vertex i already had such a line to this neighbour. As i only
  // rises, older stamps expire by themselves and the arrays need no clearing between vertices.
  std::vector<std::int32_t> edgeStamp(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::int32_t> arcStamp(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    ForEachLineAtVertex(net, i, ModeOutput, [&](linesp x) {
      const lines& r = net.L(x);
      const int o = OtherEnd(r, i);
      const bool one = r.val == 1.0;
      if (r.edge()) {
        E += 0.5;
        if (one) E1 += 0.5;
        if (r.loop()) {
          // An edge loop is met once only, at its single vertex, so the second half is added here.
          E += 0.5;
          if (one) E1 += 0.5;
          ++LE;
        }
        // Three parallel edges between 2 and 5 add two halves at either end, 2 in all: the first
        // one is not counted as multiple. Edges and arcs have separate stamps, so an edge beside
        // an arc is not a multiple line.
        if (edgeStamp[o] < i) edgeStamp[o] = i;
        else ME += r.loop() ? 1.0 : 0.5;
      } else {
        ++A;
        if (one) ++A1;
        if (r.loop()) ++LA;
        if (arcStamp[o] < i) arcStamp[o] = i;
        else MA += 1.0;
      }
    });
  }
  const bool loops = LA + LE > 0;
  // A network without vertices has no density and no average degree: 0.
  const double nn = static_cast<double>(n);
  // An edge fills two cells of the n by n matrix, but an edge loop only one, so LE is taken off
  // again. With n = 4, E = 3 of which one is a loop, and A = 2, this is (6 + 2 - 1) / 16 = 0.4375.
  // Dividing twice by a double avoids an integer n * n.
  const double density = n > 0 ? (2 * E + A - LE) / nn / nn : 0.0;
  const double density1 = n > 0 ? (2 * E + A) / nn / nn : 0.0;
  // Without loops the diagonal is left out, leaving n(n - 1) cells; a single vertex has none and
  // gives 0.
  const double density2 = n > 1 ? (2 * E + A) / nn / (nn - 1) : 0.0;
  const double average = n > 0 ? 2 * (A + E) / nn : 0.0;
  st.CommandResults[0] = n;
  st.CommandResults[1] = static_cast<double>(A);
  st.CommandResults[2] = E;
  st.CommandResults[3] = loops ? density : density1;
  // With loops this slot keeps kNotComputed, as the density without loops does not apply.
  if (!loops) st.CommandResults[4] = density2;
  st.CommandResults[5] = average;

  const std::string d58(58, '-');
  auto W15 = [](std::int64_t x) { return Int64ToStrWidth(x, 15); };
  auto R15 = [](double x) { return RealToStr(15, 0, x); };
  ReportLine(st, "Number of vertices (n): " + std::to_string(n));
  ReportLine(st, d58);
  ReportLine(st, "                                       Arcs          Edges");
  ReportLine(st, d58);
  // The split by value is shown only when some line has a value other than exactly 1.
  if (A1 != A || E1 != E) {
    ReportLine(st, "Number of lines with value=1" + W15(A1) + R15(E1));
    ReportLine(st, "Number of lines with value#1" + W15(A - A1) + R15(E - E1));
    ReportLine(st, d58);
  }
  ReportLine(st, "Total number of lines       " + W15(A) + R15(E));
  ReportLine(st, d58);
  ReportLine(st, "Number of loops             " + W15(LA) + W15(LE));
  ReportLine(st, "Number of multiple lines    " + R15(MA) + R15(ME));
  ReportLine(st, d58);
  ReportLine(st, "");
  if (loops) {
    ReportLine(st, "Density [loops allowed] = " + R8(density));
  } else {
    ReportLine(st, "Density1 [loops allowed] = " + R8(density1));
    ReportLine(st, "Density2 [no loops allowed] = " + R8(density2));
  }
  ReportLine(st, "Average Degree = " + R8(average));
  const int r = net.dimen2;
  if (r > 0) {
    const double cols = n - r;
    // Only cells between a row and a column count: 6 lines with 3 rows and 4 columns give 0.5.
    const double d2 = cols > 0 ? (A + E) / r / cols : 0.0;
    ReportLine(st, "");
    ReportLine(st, "2-Mode Network: Rows=" + std::to_string(r) + ", Cols=" + std::to_string(n - r));
    ReportLine(st, "                Density [2-Mode] = " + R8(d2));
  }
  ReportLine(st, "");
  if (count != 0) {
    ReportLine(st, count > 0 ? "The highest values of lines: " : "The lowest values of lines: ");
    ReportLine(st, "");
    ReportLine(st, "      Rank           Line                     Value    Line-Id");
    ReportLine(st, std::string(63, '-'));
    const int L = static_cast<int>(net.LineCount());
    std::vector<linesp> order(static_cast<std::size_t>(L) + 1, NilLine);
    int k = 0;
    ForEachLine(net, [&](linesp x) { order[++k] = x; });
    SortLinePointersDesc(net, order, L);
    // Turns the descending order round so that rank 1 is the lowest value. With 5 lines, 1 and 5
    // and then 2 and 4 change places, and the middle one stays.
    if (count < 0)
      for (int q = 1; q <= L / 2; ++q) std::swap(order[q], order[L + 1 - q]);
    // Widened before taking the absolute value, because the most negative 32-bit number has no
    // positive counterpart.
    const std::int64_t top = std::min<std::int64_t>(std::llabs(static_cast<std::int64_t>(count)), L);
    // The size of count is the last rank shown, not the number of rows: count 10 with start 5
    // lists ranks 5 to 10, or 5 to 7 when there are only 7 lines. A start beyond the end lists
    // nothing.
    for (std::int64_t rank = std::max<std::int32_t>(start, 1); rank <= top; ++rank) {
      const lines& line = net.L(order[rank]);
      int tail, head;
      LineTailHead(line, tail, head);
      const char sep = line.edge() ? '-' : '.';
      std::string h = std::to_string(head);
      // Fills the head number up to 11 characters, so that the values stay in one column.
      const int pad = h.size() <= 10 ? 11 - static_cast<int>(h.size()) : 0;
      std::string text = IntToStrWidth(rank, VertexNumberWidth) + "   " +
                         IntToStrWidth(tail, 10) + sep + h + std::string(pad, ' ') + " " +
                         RealToStr(15, 5, line.val);
      if (net.HasVertexData())
        text += "    " + net.vd[tail].id + sep + net.vd[head].id;
      ReportLine(st, text);
    }
  }
  LogLine(st, "N " + std::to_string(net.oznaka_tabele) + " INFONET " +
                  std::to_string(net.oznaka_tabele) + " " + std::to_string(count) + " " +
                  std::to_string(start) + " (" + std::to_string(n) + ")");
  EndCommandNoTime(st);
  return true;
}

// The degrees come first, since every sum below needs them complete. For a path of three vertices
// they are 1, 2, 1, which gives M1 = 6, M2 = 4, Xr = 1.41421 and F = 6 - 4 = 2.
bool ReportNetworkIndices(State& st) {
  net1* netp = st.CurrentNetwork;
  if (netp == nullptr) return false;
  const net1& net = *netp;
  const int n = net.dimen;
  st.CommandResults[0] = kNotComputed;
  BeginReport(st, net.vsebina);
  std::vector<std::int32_t> deg(static_cast<std::size_t>(n) + 1, 0);
  std::int64_t m = 0;
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    // A loop adds 2 to its vertex. Both ends of any line thus have degree 1 or more, and the root
    // taken below is never 0.
    ++deg[r.i()];
    ++deg[r.j()];
    ++m;
  });
  // Sums in 64 bits: the 32-bit sums of a large network overflow.
  std::int64_t M1 = 0;
  for (int v = 1; v <= n; ++v) M1 += static_cast<std::int64_t>(deg[v]) * deg[v];
  std::int64_t M2 = 0;
  double Xr = 0;
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    const std::int64_t p = static_cast<std::int64_t>(deg[r.i()]) * deg[r.j()];
    M2 += p;
    Xr += 1.0 / std::sqrt(static_cast<double>(p));
  });
  ReportLine(st, "The number of vertices: n=" + std::to_string(n));
  ReportLine(st, "n ln n =" + RealToStr(0, 5, n > 0 ? n * std::log(static_cast<double>(n)) : 0.0));
  ReportLine(st, "Total adjacency index: m=" + std::to_string(m));
  ReportLine(st, "The Zagreb group index 1: M1=" + std::to_string(M1));
  ReportLine(st, "The Zagreb group index 2: M2=" + std::to_string(M2));
  ReportLine(st, "The Randic connectivity index: Xr=" + RealToStr(0, 5, Xr));
  ReportLine(st, "The Platt index: F=" + std::to_string(M1 - 2 * m));
  ReportLine(st, "");
  // Counts the vertices without an output line, for the denominator of P.
  std::int64_t d = 0;
  for (int v = 1; v <= n; ++v)
    if (FirstLineAtVertex(net, net.vl[v], v, ModeOutput) == NilLine) ++d;
  int largest = 0;
  // The degree sums are finished here and deg is handed to the component search, so any new use of
  // the degrees belongs above this call.
  const std::int64_t c = FindComponents(st, deg, kWeakComponents, 1, false, largest);
  // P is 0 when its denominator is (a network without lines has c = n and
  // every vertex without output lines: c + n - 2d = 0).
  const std::int64_t den = c + n - 2 * d;
  // The numerator c + m - n is 0 for a network without cycles. Three arcs in a ring have c = 1, m
  // = n = 3 and d = 0, so P = 1 / 4.
  const double P = den != 0 ? static_cast<double>(c + m - n) / static_cast<double>(den) : 0.0;
  st.CommandResults[0] = P;
  ReportLine(st, "Index of relinking: P=" + RealToStr(0, 5, P));
  ReportLine(st, "");
  LogLine(st, "N " + std::to_string(net.oznaka_tabele) + " NETINDICES " +
                  std::to_string(net.oznaka_tabele) + " (" + std::to_string(n) + ")");
  EndCommandNoTime(st);
  return true;
}

}  // namespace vexal
