// The text view of a network (a double click on a network selector), made as lines of text.
#include "transform/view.h"

#include <algorithm>
#include <cmath>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/netops.h"
#include "core/objects.h"
#include "core/state.h"
#include "core/text.h"
#include "transform/frame.h"

namespace vexal {

namespace {

// Tested after a head has been added, so a line that gets broken is longer than this, not shorter.
constexpr std::size_t kListLineLength = 193;

// The lists of arcs (at their tails) and edges (at their smaller ends) of
// the vertices first..last, each vertex's heads in the order of its ring
// from the oldest line. False when the user stopped the listing.
bool WriteLists(State& st, const net1& net, int first, int last, std::vector<std::string>& out) {
  // Arcs are listed in the first pass and edges in the second, both from the same rings.
  for (int pass = 0; pass < 2; ++pass) {
    const bool edges = pass == 1;
    if (edges) out.push_back("");
    out.push_back(edges ? "Edgeslist" : "Arcslist");
    out.push_back("");
    const int ask1 = edges ? 100 : 1000, ask2 = edges ? 1000 : 10000;
    bool written = false;
    for (int i = first; i <= last; ++i) {
      // The test counts vertices passed, not lines written: with first = 1, edges ask before
      // vertices 101 and 1001, arcs before 1001 and 10001. If nothing of this pass has been
      // written by then, the question is skipped. On No, the text so far stays in out.
      if (written && (i == first + ask1 || i == first + ask2) &&
          !AskYesNo(st, "Still want to continue?"))
        return false;
      const std::string start = " " + IntToStrWidth(i, VertexNumberWidth) + "  --";
      const std::string more = "." + std::string(33, ' ');
      std::string line = start;
      bool pending = false;
      ForEachLineFromFirst(net, i, [&](linesp x) {
        const lines& l = net.L(x);
        int tail, head;
        LineTailHead(l, tail, head);
        if (l.edge() != edges) return;
        // An edge is met in the rings of both its ends, so taking it only at l.i() keeps it from
        // being listed twice.
        if (edges ? l.i() != i : tail != i) return;
        line += IntToStrWidth(OtherEnd(l, i), VertexNumberWidth);
        pending = true;
        if (line.size() > kListLineLength) {
          out.push_back(line);
          line = more;
          // Without this, a vertex whose last head fills the line would leave an empty
          // continuation line behind.
          pending = false;
          written = true;
        }
      });
      if (pending) {
        out.push_back(line);
        written = true;
      }
    }
  }
  return true;
}

// Anything below 10, zero included, gives 1, and the count stops at 9. For 100 the limits 10 and
// 100 are both reached, giving 3.
int DecimalDigits(double x) {
  int digits = 1;
  for (double limit = 10; x >= limit && digits < 9; limit *= 10) ++digits;
  return digits;
}

void WriteMatrix(const net1& net, bool valued, int width, int decimals, std::vector<std::string>& out) {
  const int n = net.dimen;
  // A 2-mode network shows the first mode as rows and the second as columns: n = 5 and dimen2 = 3
  // give rows 1 to 3 and columns 4 and 5.
  const int firstColumn = net.dimen2 > 0 ? net.dimen2 + 1 : 1;
  const int rows = net.dimen2 > 0 ? net.dimen2 : n;
  out.push_back("");
  if (valued) {
    std::string h = std::string(7, ' ');
    for (int k = firstColumn; k <= n; ++k) h += IntToStrWidth(k, width);
    out.push_back(h + "  Label");
    out.push_back(std::string(17, '-') + std::string(static_cast<std::size_t>((n - firstColumn + 1) * width), '-'));
  } else {
    std::string tens(6, ' '), ones(6, ' ');
    for (int k = firstColumn; k <= n; ++k) {
      // Column numbers stand upright, tens above ones, so that 12 fits in a two-character column.
      tens += k < 10 ? std::string("  ") : IntToStrWidth(k / 10, 2);
      ones += IntToStrWidth(k % 10, 2);
    }
    out.push_back(tens);
    out.push_back(ones + "   Label");
    out.push_back(std::string(16, '-') + std::string(static_cast<std::size_t>((n - firstColumn + 1) * 2), '-'));
  }
  std::vector<double> sums(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= rows; ++i) {
    // The sums are shared by all rows, so they must be cleared before each one.
    std::fill(sums.begin(), sums.end(), 0.0);
    // Multiple lines to the same vertex add up into one cell.
    ForEachLineAtVertex(net, i, ModeOutput, [&](linesp x) { sums[OtherEnd(net.L(x), i)] += net.L(x).val; });
    std::string row = "  " + IntToStrWidth(i, 2) + ".  ";
    for (int k = firstColumn; k <= n; ++k) {
      if (valued) row += RealToStr(width, decimals, sums[k]);
      else row += std::fabs(sums[k]) >= RealEpsilon ? "# " : ". ";
    }
    out.push_back(row + "  " + (net.HasVertexData() ? net.vd[i].id : std::string()));
  }
}

}  // namespace

bool MakeNetworkView(State& st, const net1& net, NetworkView& view) {
  const int n = net.dimen;
  int first = 1, last = n;
  // Networks that skip the question below get lists.
  std::int32_t presentation = 3;
  bool valued = false;
  int width = 0, decimals = 0;
  if (n < 100 && net.HasVertexData()) {
    double largest = 0, smallest = 0;
    bool binary = true;
    ForEachLine(net, [&](linesp x) {
      const double v = net.L(x).val;
      if (v != 0 && v != 1) binary = false;
      if (std::fabs(v - std::round(v)) > RealEpsilon) decimals = 2;
      largest = std::max(largest, std::fabs(std::round(v)));
      smallest = std::min(smallest, std::round(v));
    });
    // Only the proposed answer; the user may still choose another presentation.
    presentation = binary ? 1 : 2;
    // Column numbers share this width, hence n. With n = 20, a largest value of 150 and fractions,
    // it is 3 + 2 + 1 = 6, then 7 with the decimal point, and 8 if there are negative values.
    width = DecimalDigits(std::max(largest, static_cast<double>(n))) + decimals + 1;
    if (smallest < 0) ++width;
    if (decimals > 0) ++width;
    if (!InputIntegerInRange(st, "Type of presentation", "1-Binary Matrix, 2-Valued Matrix, 3-Lists",
                             presentation, 1, 3))
      return false;
    valued = presentation == 2;
  }
  if (presentation == 3 && n > 100) {
    const std::string caption = " Network has " + NumText(n) + " vertices. ";
    std::int32_t from = 1;
    // An answer out of range brings the question back; only a cancel leaves the loop early.
    do {
      if (!InputInteger(st, caption, "Show vertices from", from)) return false;
    } while (from < 1 || from > n);
    std::int32_t to = n;
    do {
      if (!InputInteger(st, caption, "Show vertices from " + NumText(from) + " to", to)) return false;
    } while (to < from || to > n);
    first = from;
    last = to;
  }
  // The questions that can be cancelled all come before this, so a false return leaves view
  // untouched.
  view.lines.clear();
  if (presentation == 3) {
    view.caption = "Viewing Network  ---    " + net.vsebina;
    // Stopping the listing is not a cancel: the partial text is kept and the function still
    // returns true.
    view.complete = WriteLists(st, net, first, last, view.lines);
  } else {
    view.caption = "Viewing Network as a Matrix  ---    " + net.vsebina;
    WriteMatrix(net, valued, width, decimals, view.lines);
    view.complete = true;
  }
  return true;
}

}  // namespace vexal
