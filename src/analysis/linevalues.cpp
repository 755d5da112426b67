// The frequency distribution and recoding of line values, and the table of relations.
#include "analysis/linevalues.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "analysis/objectinfo.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/netops.h"
#include "core/selection.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

namespace {

// The interval of every value: IntervalIndex, by halving the list when it is
// in ascending order (as the question asks for it), so that thousands of
// intervals over millions of lines stay fast.
class Intervals {
 public:
  // The order is tested once here, not at every lookup. Only a reference to the list is kept, so
  // the list must outlive this object and stay unchanged.
  explicit Intervals(const std::vector<double>& t)
      : t_(t), sorted_(std::is_sorted(t.begin(), t.end())) {}
  // Returns 0..k for k dividing values. The halving finds the first dividing value not below x, so
  // intervals are open on the left and closed on the right: with 1 and 3, the value 1 gives 0, 2
  // and 3 give 1, and 4 gives 2. A NaN compares false with everything and would land in interval
  // 0, so it goes to IntervalIndex, as does an unsorted list.
  int Of(double x) const {
    const int k = static_cast<int>(t_.size());
    if (!sorted_ || x != x) return IntervalIndex(t_, k, x);
    return static_cast<int>(std::lower_bound(t_.begin(), t_.end(), x) - t_.begin());
  }

 private:
  const std::vector<double>& t_;
  bool sorted_;
};

std::string Num(double x) { return RealToStr(11, 4, x); }

}  // namespace

// The table and the recoding use the same Intervals object, so a line is recoded to the number of
// the very row that counted it. False does not mean that nothing was reported: it also covers
// report-only calls and a declined recoding.
bool ReportLineValues(State& st, int mode, int& newNetwork) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  int k = 0;
  double highest = 0, lowest = 0;
  std::vector<double> d;
  if (!InputDividingValues(st, k, highest, lowest, 0, d)) return false;
  // This text goes into the log line and the new network name, so it is copied before further
  // questions are asked.
  const std::string text = st.CurrentLine;
  const Intervals intervals(d);
  // k dividing values make k + 1 intervals, the last one open above the largest of them.
  std::vector<std::int64_t> freq(static_cast<std::size_t>(k) + 1, 0);
  std::int64_t total = 0;
  ForEachLine(*net, [&](linesp x) {
    ++freq[intervals.Of(net->L(x).val)];
    ++total;
  });

  BeginReport(st, net->vsebina);
  ReportLine(st, "Lowest value of line:  " + RealToStr(0, 8, lowest));
  ReportLine(st, "Highest value of line: " + RealToStr(0, 8, highest));
  ReportLine(st, "");
  ReportLine(st, "         Line Values             Frequency       Freq%      CumFreq  CumFreq%");
  ReportLine(st, Dashes(kDashLineLength));
  std::int64_t cum = 0;
  double cumPct = 0;
  for (int i = 0; i <= k; ++i) {
    cum += freq[i];
    // A network without lines would divide 0 by 0 here, so its percentages are set to 0.
    const double pct = total > 0 ? 100.0 * static_cast<double>(freq[i]) / total : 0.0;
    cumPct += pct;
    std::string label;
    // For dividing values 1 and 3 and a highest value of 7 the rows are up to 1, 1 to 3 and 3 to
    // 7. The first row has no lower bound to show, and the last one closes with the highest value.
    if (i == 0) label = " (            ..." + Num(d[0]) + "]";
    else if (i < k) label = " (" + Num(d[i - 1]) + " ..." + Num(d[i]) + "]";
    else label = " (" + Num(d[k - 1]) + " ..." + Num(highest) + "]";
    ReportLine(st, label + " " + IntToStrWidth(freq[i], 12) + "   " + RealToStr(9, 4, pct) + " " +
                       IntToStrWidth(cum, 12) + RealToStr(10, 4, cumPct));
  }
  ReportLine(st, Dashes(kDashLineLength));
  ReportLine(st, "  Total                       " + IntToStrWidth(total, 12) + "   " +
                     RealToStr(9, 4, 100));

  const std::string netNo = std::to_string(net->oznaka_tabele);
  if (mode == kOfferRecoding) {
    // Declining closes the report block without writing a log line.
    if (!AskYesNo(st, "Generate new network with line values recoded in this way?")) {
      EndCommandNoTime(st);
      return false;
    }
    // Only a large network raises this question; otherwise newNetwork keeps the value the caller
    // passed in.
    if (net->dimen > st.options.LargeNetworkLimit)
      newNetwork = AskYesNo(st, "Recode in new network (leave the original network unchanged)?")
                       ? 1 : 0;
  } else if (mode != kRecodeLineValues) {
    LogLine(st, "N " + netNo + " INFOLINES " + netNo + " " + text);
    EndCommandNoTime(st);
    return false;
  }
  // A recoding logs its RECODEN line alone, as from the menu: the line
  // replays to the same report and recoding, and a replayed log holds each
  // of its lines once.

  if (newNetwork == 1) net = CopyNetworkAddVertices(st, *net, 0, true);
  ForEachLine(*net, [&](linesp x) {
    double& v = net->L(x).val;
    // The old value is read before v is overwritten, and the intervals depend on d alone, so the
    // order of the lines does not matter. The added 1 makes the numbers start at 1: with 1 and 3,
    // a value of 2 becomes 2 and a value of 4 becomes 3.
    v = intervals.Of(v) + 1;
  });
  const std::string n = std::to_string(net->dimen);
  // netNo was taken before net could be switched to the copy, so the name and the log still tell
  // which network was recoded.
  net->vsebina = std::to_string(net->oznaka_tabele) + ". Recoded N" + netNo + " [" + text +
                 "] (" + n + ")";
  LogLine(st, "N " + std::to_string(net->oznaka_tabele) + " RECODEN " + netNo + " " +
                  std::to_string(newNetwork) + " \"" + text + "\" (" + n + ")");
  EndCommandNoTime(st);
  return true;
}

// Counts all relations in one pass over the lines, then prints the numbers in use in ascending
// order. Without lines it returns before a report block is opened, so none is left unclosed.
void ReportRelations(State& st) {
  const net1* net = st.CurrentNetwork;
  if (net == nullptr || net->l == NilLine) return;
  // Relation numbers are 16-bit, so a table over all of them is small.
  std::vector<std::int64_t> arcs(65536, 0), edges(65536, 0);
  ForEachLine(*net, [&](linesp x) {
    const lines& r = net->L(x);
    // The relation number is used directly as the index, which relies on both tables covering the
    // full 16-bit range.
    ++(r.edge() ? edges : arcs)[r.nnum];
  });
  BeginReport(st, net->vsebina);
  ReportLine(st, " Relation No.         Arcs        Edges          Total   Label");
  ReportLine(st, Dashes(63));
  int rows = 0;
  for (int r = 0; r < 65536; ++r) {
    if (arcs[r] + edges[r] == 0) continue;
    ++rows;
    std::string label = RelationLabel(r, net->mulnet);
    // Drops the first and last character of the label; the length test keeps the subtraction from
    // going below zero.
    if (label.size() >= 2) label = label.substr(1, label.size() - 2);
    ReportLine(st, IntToStrWidth(r, 13) + IntToStrWidth(arcs[r], 13) + IntToStrWidth(edges[r], 13) +
                       IntToStrWidth(arcs[r] + edges[r], 15) + "   " + label);
  }
  ReportLine(st, Dashes(63));
  st.CommandResults[0] = rows;
  LogLine(st, "N " + std::to_string(net->oznaka_tabele) + " INFOMULNET " +
                  std::to_string(net->oznaka_tabele) + " (" + std::to_string(net->dimen) + ")");
  EndCommandNoTime(st);
}

}  // namespace vexal
