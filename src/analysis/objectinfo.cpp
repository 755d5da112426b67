// The read-only reports on partitions, hierarchies and vectors, and Info > Memory.
#include "analysis/objectinfo.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/arrays.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/dividing.h"
#include "objects/hierarchy.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

namespace {

// Put into the result slots before a report starts; a slot still holding it afterwards means that
// the report did not reach that value.
inline constexpr double kNotComputed = -999999999.0;
inline constexpr int W = VertexNumberWidth;

// Only an explicit Yes goes on; any other answer from the dialog stops the listing.
bool StillContinue(State& st) {
  return st.platform.Message({MessageKind::Confirmation, "Still want to continue?",
                              {Button::Yes, Button::No}, false}) == Button::Yes;
}

// Groups "1234567" as "1,234,567"; no digit at all for 0.
std::string Grouped(double x) {
  // The sign is taken from x after rounding its size, so -0.4 gives a lone "-" and 0.4 an empty
  // string.
  const long long v = std::llround(std::fabs(x));
  if (v == 0) return x < 0 ? "-" : "";
  std::string digits = std::to_string(v), out;
  const int len = static_cast<int>(digits.size());
  for (int k = 0; k < len; ++k) {
    // A comma goes in wherever the number of digits still to come is a multiple of three; for
    // seven digits that is before the second and the fifth.
    if (k > 0 && (len - k) % 3 == 0) out += ',';
    out += digits[k];
  }
  return (x < 0 ? "-" : "") + out;
}

}  // namespace

// Right-aligns the number in a column of 15, so the figures of the memory report line up; an
// amount that rounds to zero leaves the column blank.
std::string FormatKilobytes(double kilobytes) { return PadLeft(Grouped(kilobytes), 15); }

// ---- Partitions and hierarchies ----

bool ReportPartitionInfo(State& st, const std::vector<std::int32_t>* values, std::int32_t count,
                         std::int32_t start, std::int32_t minFrequency) {
  // A non-null values pointer selects the partition report, null the hierarchy report. Both
  // branches fill the 1-based array x and its length n, and everything after BeginReport works on
  // x alone, apart from the labels, which only a partition gets.
  const bool isPartition = values != nullptr;
  clu1* part = st.CurrentPartition;
  hier* h = st.CurrentHierarchy;
  if (isPartition ? part == nullptr : h == nullptr) return false;
  // Reset before the questions and checks below, so a cancelled or refused report leaves both
  // slots marked as not computed.
  st.CommandResults[0] = st.CommandResults[1] = kNotComputed;
  // A negative minimum frequency means that the user has to be asked. Ranking is asked for
  // partitions only; a hierarchy reported this way gets count 0 and therefore no ranking.
  if (minFrequency < 0) {
    count = 0;
    if (isPartition &&
        !InputHighestLowest(st, "Highest/lowest or interval of values",
                            "Input 1 or 2 numbers: +/highest, -/lowest", count, start))
      return false;
    minFrequency = 1;
    if (!InputInteger(st, "Minimum frequency to show", "Select minimum frequency", minFrequency))
      return false;
  }
  std::vector<std::int32_t> x(1, 0);  // 1-based
  int n;
  std::string title;
  const net1* net = st.CurrentNetwork;
  bool labels = false;
  if (isPartition) {
    // The shorter of the two lengths limits the copy, because values may hold fewer elements than
    // the partition's dimension. Element 0 is not a value and is skipped.
    n = std::min<int>(part->dimen, static_cast<int>(values->size()) - 1);
    n = std::max(n, 0);
    x.insert(x.end(), values->begin() + 1, values->begin() + 1 + n);
    title = part->vsebina;
    const std::string c = std::to_string(part->oznaka_tabele);
    if (net != nullptr && net->dimen == part->dimen)
      LogLine(st, "C " + c + " INFOCLU1 " + c + " " + std::to_string(net->oznaka_tabele) + " " +
                      std::to_string(count) + " " + std::to_string(start) + " " +
                      std::to_string(minFrequency) + " (" + std::to_string(part->dimen) + ")");
    else
      LogLine(st, "C " + c + " INFOCLU2 " + c + " " + std::to_string(count) + " " +
                      std::to_string(start) + " " + std::to_string(minFrequency) + " (" +
                      std::to_string(part->dimen) + ")");
    // Compared with n, the number of values reported, because the label lookup uses vertex numbers
    // up to n as indexes into the network's vertex data.
    labels = net != nullptr && net->dimen == n && net->HasVertexData();
  } else {
    // Only the nodes directly under the root are read, through the first child and then its right
    // neighbours, so n is the number of these nodes and not h->dimen. The value comes from num;
    // the name is only tested. A name reading as zero is refused like one that is not a number.
    bool integers = true;
    if (h->k != nullptr)
      for (vozel* c = h->k->naprej; c != nullptr; c = c->desno) {
        if (StrToIntOrZero(c->ime) == 0) integers = false;
        x.push_back(c->num);
      }
    if (!integers) {
      ShowWarning(st, "Node labels in hierarchy must be integer1 numbers to get Info!");
      return false;
    }
    const std::string hn = std::to_string(h->oznaka_tabele);
    LogLine(st, "H " + hn + " INFOHIE " + hn + " " + std::to_string(minFrequency) + " (" +
                    std::to_string(h->dimen) + ")");
    n = static_cast<int>(x.size()) - 1;
    title = h->vsebina;
  }
  // The refusals and cancelled questions all lie above this line. From here on each return comes
  // after EndCommandNoTime, so an opened report is also closed.
  BeginReport(st, title);

  auto missing = [](std::int32_t v) { return v >= MissingClass; };
  std::vector<double> keys;
  std::vector<std::int32_t> index;
  const std::int64_t ranked = std::llabs(static_cast<std::int64_t>(count));
  if (ranked > 0) {
    keys.assign(static_cast<std::size_t>(n) + 1, 0.0);
    // Missing values must end up last in either direction. In ascending order they already are,
    // being the largest. For a descending list they are negated first: 4, missing, 2 sorts to
    // missing, 2, 4 and is then reversed to 4, 2, missing. The conversion to double comes before
    // the minus sign.
    for (int v = 1; v <= n; ++v) keys[v] = (count > 0 && missing(x[v])) ? -double(x[v]) : x[v];
    SortRealsWithIndex(keys, index, n);
    if (count > 0)
      for (int q = 1; q <= n / 2; ++q) {
        std::swap(keys[q], keys[n + 1 - q]);
        std::swap(index[q], index[n + 1 - q]);
      }
  }
  int k = 0;
  // Kept in 64 bits so that the class walk below can step to hi + 1 without overflow.
  std::int64_t lo = Infinity, hi = 0;
  for (int v = 1; v <= n; ++v) {
    if (missing(x[v])) {
      ++k;
      continue;
    }
    lo = std::min<std::int64_t>(lo, x[v]);
    hi = std::max<std::int64_t>(hi, x[v]);
  }
  ReportLine(st, "Dimension: " + std::to_string(n));
  ReportLine(st, "The lowest value:  " + std::to_string(lo));
  ReportLine(st, "The highest value: " + std::to_string(hi));
  st.CommandResults[0] = static_cast<double>(lo);
  st.CommandResults[1] = static_cast<double>(hi);
  if (k > 0)
    ReportLine(st, "Number of values larger than " + std::to_string(Infinity - 2) +
                       " (missing values): " + std::to_string(k));
  auto label = [&](int v) -> std::string {
    return (labels && v >= 1 && v <= net->dimen) ? net->vd[v].id : std::string();
  };
  if (count != 0) {
    ReportLine(st, "");
    ReportLine(st, count < 0 ? "The lowest clusters values: " : "The highest clusters values: ");
    ReportLine(st, "");
    ReportLine(st, "   " + Spaces(W - 7) + "Rank " + Spaces(W - 7) + "Vertex  " + " Cluster     Id");
    ReportLine(st, Dashes(2 * (W - 7)) + Dashes(33));
    const std::int64_t top = std::min<std::int64_t>(ranked, n);
    // Ranks run from start, raised to at least 1, up to the smaller of |count| and n. Count -10
    // with start 3 and 8 values lists ranks 3 to 8 from the lowest end.
    for (std::int64_t r = std::max<std::int32_t>(start, 1); r <= top; ++r) {
      const int v = index[r];
      // Missing values were sorted to the end, so the first one met ends the list.
      if (missing(x[v])) break;
      std::string row = IntToStrWidth(r, W) + IntToStrWidth(v, W) + RealToStr(10, 0, x[v]);
      if (isPartition && labels) row += "     " + label(v);
      ReportLine(st, row);
    }
  }
  // Also true when n is 0. Leaving here keeps present from being empty at present.front() and
  // valid from being zero in the divisions below.
  if (k == n) {
    ReportLine(st, "Only missing values!");
    EndCommandNoTime(st);
    return true;
  }
  // Frequencies of the classes present, with the smallest vertex of each.
  // Negative classes are shown as well (from the lowest class on), so that
  // the table always accounts for every non-missing value.
  std::vector<std::pair<std::int32_t, std::int32_t>> present;  // (class, vertex)
  present.reserve(static_cast<std::size_t>(n - k));
  for (int v = 1; v <= n; ++v)
    if (!missing(x[v])) present.push_back({x[v], v});
  // Pairs sort by class and then by vertex, so each class forms one run and the first entry of a
  // run is its smallest vertex.
  std::sort(present.begin(), present.end());
  ReportLine(st, "");
  ReportLine(st, "Frequency distribution of cluster values:");
  ReportLine(st, "");
  const bool withMissing = k > 0;
  const std::string headDash = " " + Dashes(W - 8) + Dashes(withMissing ? 82 : 62);
  ReportLine(st, Spaces(W - 8) + " Cluster" +
                     (withMissing
                          ? "      Freq     Freq%    Valid%   CumFreq  CumFreq% CumValid% Representative"
                          : "      Freq     Freq%   CumFreq  CumFreq% Representative"));
  ReportLine(st, headDash);
  const double nd = n, valid = n - k;
  std::int64_t cum = 0;
  double cumPct = 0, cumValid = 0;
  int shown = 0;
  std::size_t q = 0;
  // The walk starts at class 0 even when the lowest class present is higher, so with a minimum
  // frequency of 0 the empty classes from 0 upward get rows too.
  const std::int64_t first = std::min<std::int64_t>(0, present.front().first);
  for (std::int64_t v = first; v <= hi;) {
    std::int64_t freq = 0;
    // n + 1 marks a class without vertices. It never gets a label, so a row for an empty class
    // prints this number.
    int rep = n + 1;
    if (q < present.size() && present[q].first == v) {
      rep = present[q].second;
      while (q < present.size() && present[q].first == v) {
        ++freq;
        ++q;
      }
    }
    // The sums are raised before the frequency filter, so hidden classes still count. With
    // frequencies 5, 1, 4 and a minimum of 2, the two rows show cumulative frequencies 5 and 10.
    cum += freq;
    cumPct += freq / nd * 100;
    // This share is taken of the non-missing values, the one above of all n. With 10 values, 2 of
    // them missing, a class of 4 has 40 percent of all and 50 percent of the valid ones.
    cumValid += freq / valid * 100;
    if (freq >= minFrequency) {
      std::string row = IntToStrWidth(v, W) + " " + IntToStrWidth(freq, 9) + " " +
                        RealToStr(9, 4, freq / nd * 100) + " ";
      if (withMissing) row += RealToStr(9, 4, freq / valid * 100) + " ";
      row += IntToStrWidth(cum, 9) + " " + RealToStr(9, 4, cumPct);
      if (withMissing) row += RealToStr(10, 4, cumValid);
      const std::string l = rep <= n ? label(rep) : std::string();
      row += " " + (l.empty() ? IntToStrWidth(rep, 9) : l);
      ReportLine(st, row);
      ++shown;
      // Asked after 100, 1000 and 10000 rows and not again later. A refusal ends only the walk;
      // the closing lines of the table are still written.
      if ((shown == 100 || shown == 1000 || shown == 10000) && !StillContinue(st)) break;
    }
    // Classes without vertices change no sum: with a positive minimum
    // frequency the walk jumps to the next class present.
    if (minFrequency > 0) v = q < present.size() ? present[q].first : hi + 1;
    else ++v;
  }
  ReportLine(st, headDash);
  std::string sum = Spaces(W - 8) + "     Sum" + IntToStrWidth(n - k, 10) + " " + RealToStr(9, 4, cumPct);
  if (withMissing) sum += " " + RealToStr(9, 4, cumValid);
  ReportLine(st, sum);
  if (withMissing) {
    // cumPct was taken of all n values, so after a full walk its distance from 100 is the share of
    // the missing ones: 20 percent for 2 of 10.
    ReportLine(st, Spaces(W - 8) + " Unknown" + IntToStrWidth(k, 10) + RealToStr(10, 4, 100 - cumPct));
    ReportLine(st, " " + Dashes(W - 8) + Dashes(27));
    ReportLine(st, Spaces(W - 8) + "   Total" + IntToStrWidth(n, 10) + " " + RealToStr(9, 4, cumValid));
  }
  ReportLine(st, "");
  EndCommandNoTime(st);
  return true;
}

// ---- Dividing values ----

bool InputDividingValues(State& st, int& count, double& maximum, double& minimum, int mode,
                         std::vector<double>& thresholds) {
  // Cleared first, so a cancelled question leaves no old thresholds behind. A true result
  // guarantees at least one threshold, which ReportVectorFrequencies relies on when it reads T[0]
  // and T[t - 1].
  count = 0;
  thresholds.clear();
  std::string text;
  if (!InputDividingValuesText(st, maximum, minimum, mode == 1, text)) return false;
  ParseDividingValues(text, maximum, minimum, kMaxDividingClasses, thresholds);
  count = static_cast<int>(thresholds.size());
  return count > 0;
}

// Finds the first threshold not below x, so the thresholds must ascend and each interval includes
// its upper end. For thresholds 1 and 5 the values 1, 3, 5 and 7 give 0, 1, 1 and 2. The result
// can equal count, so a table indexed by it needs count + 1 cells.
int IntervalIndex(const std::vector<double>& thresholds, int count, double x) {
  for (int i = 0; i < count; ++i)
    if (x <= thresholds[i]) return i;
  return count;
}

// ---- Vectors ----

namespace {

// Asks for thresholds and counts the vector's values in the intervals between them. When no
// thresholds are given it returns without writing anything, and ReportVectorInfo carries on to its
// log line.
void ReportVectorFrequencies(State& st, const vec& v, double M) {
  int t = 0;
  double maximum = 0, minimum = 0;
  std::vector<double> T;
  if (!InputDividingValues(st, t, maximum, minimum, 1, T)) return;
  std::vector<std::int64_t> freq(static_cast<std::size_t>(t) + 1, 0);
  std::int64_t total = 0;
  for (int i = 1; i <= v.dimen; ++i) {
    const double x = v.p[i];
    // The same limit as in ReportVectorInfo, where M is chosen; with IgnoreMissing set, every
    // value is counted.
    if (st.options.IgnoreMissing || x < M - 1) {
      ++freq[IntervalIndex(T, t, x)];
      ++total;
    }
  }
  ReportLine(st, "");
  ReportLine(st, "       Vector Values                                     Frequency       Freq%     CumFreq  CumFreq%");
  ReportLine(st, Dashes(100));
  std::int64_t cum = 0;
  double cumPct = 0;
  for (int i = 0; i <= t; ++i) {
    cum += freq[i];
    // With no value counted the share is set to 0 instead of dividing by zero.
    const double pct = total > 0 ? static_cast<double>(freq[i]) / total * 100 : 0.0;
    cumPct += pct;
    std::string label;
    // The brackets follow IntervalIndex: open below, closed above. The first interval has no lower
    // limit. With a single threshold there are just two rows, this one and the last, and the
    // middle form is not used.
    if (i == 0) label = " (                         ..." + RealToStr(24, 3, T[0]) + "]";
    else if (i < t) label = " (" + RealToStr(24, 3, T[i - 1]) + " ..." + RealToStr(24, 3, T[i]) + "]";
    else label = " (" + RealToStr(24, 3, T[t - 1]) + " ..." + RealToStr(24, 3, maximum) + "]";
    ReportLine(st, label + " " + IntToStrWidth(freq[i], 10) + "   " + RealToStr(9, 4, pct) +
                       IntToStrWidth(cum, 12) + RealToStr(10, 4, cumPct));
  }
  ReportLine(st, Dashes(100));
  ReportLine(st, "  Total                                                 " + IntToStrWidth(total, 10) +
                     "   " + RealToStr(9, 4, 100));
}

}  // namespace

bool ReportVectorInfo(State& st, std::int32_t count, std::int32_t start) {
  vec* vp = st.CurrentVector;
  if (vp == nullptr) return false;
  const vec& v = *vp;
  const bool ignore = st.options.IgnoreMissing;
  // M is the missing-value limit, tested as x < M - 1. With IgnoreMissing set it lies near the top
  // of the double range, where subtracting 1 changes nothing, so ordinary large values pass as
  // valid.
  const double M = ignore ? 1.79769313486231e308 : 999999999.0;
  for (int k = 0; k < 9; ++k) st.CommandResults[k] = kNotComputed;
  // This special start value requests the dialog. Cancelling returns before BeginReport, with all
  // nine slots already reset.
  if (start == kAskVectorRanking &&
      !InputHighestLowest(st, "Highest/lowest or interval of values",
                          "Input 1 or 2 numbers: +/highest, -/lowest", count, start))
    return false;
  // Bounded by the stored elements as well as the dimension, since the vector is 1-based and
  // element 0 is not a value.
  const int n = std::max(0, std::min<int>(v.dimen, static_cast<int>(v.p.size()) - 1));
  BeginReport(st, v.vsebina);
  auto valid = [&](double x) { return x < M - 1; };
  std::vector<double> keys;
  std::vector<std::int32_t> index;
  const std::int64_t ranked = std::llabs(static_cast<std::int64_t>(count));
  if (ranked > 0) {
    keys.assign(v.p.begin(), v.p.begin() + n + 1);
    // The same trick as in ReportPartitionInfo: negated missing values fall to the end once the
    // order is reversed. With IgnoreMissing they are ranked like any other value.
    if (!ignore && count > 0)
      for (int i = 1; i <= n; ++i)
        if (!valid(keys[i])) keys[i] = -keys[i];
    SortRealsWithIndex(keys, index, n);
    if (count > 0)
      for (int q = 1; q <= n / 2; ++q) {
        std::swap(keys[q], keys[n + 1 - q]);
        std::swap(index[q], index[n + 1 - q]);
      }
  }
  double lo = M, hi = -M, s = 0;
  int k = 0;
  for (int i = 1; i <= n; ++i) {
    const double x = v.p[i];
    if (!valid(x)) {
      ++k;
      continue;
    }
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    s += x;
  }
  // Covers an empty vector too and keeps m from being zero in the mean. The result slots stay at
  // kNotComputed, and neither the threshold question nor the INFOVEC line is reached.
  if (k == n) {
    ReportLine(st, "Only missing values!");
    EndCommandNoTime(st);
    return true;
  }
  const int m = n - k;
  const double mean = s / m;
  // A second pass, because the squared deviations need the finished mean. The sum is later divided
  // by m, not m - 1: for 2, 4, 6 the mean is 4, ss is 8 and the deviation is sqrt(8/3), about
  // 1.633.
  double ss = 0;
  for (int i = 1; i <= n; ++i)
    if (valid(v.p[i])) ss += (v.p[i] - mean) * (v.p[i] - mean);
  const std::string s4 = Spaces(2 * W - 16);
  ReportLine(st, "Dimension: " + std::to_string(n));
  ReportLine(st, "The lowest value:  " + s4 + RealToStr(24, 4, lo));
  ReportLine(st, "The highest value: " + s4 + RealToStr(24, 4, hi));
  st.CommandResults[0] = lo;
  st.CommandResults[1] = hi;
  if (k > 0)
    ReportLine(st, "Missing values:           " + s4 + IntToStrWidth(k, 12) + " (values larger than " +
                       RealToStr(0, 0, M - 2) + ")");
  const net1* net = st.CurrentNetwork;
  const bool labels = net != nullptr && net->dimen == n && net->HasVertexData();
  if (count != 0) {
    ReportLine(st, "");
    ReportLine(st, count < 0 ? "Lowest values: " : "Highest values: ");
    ReportLine(st, "");
    ReportLine(st, Spaces(W - 7) + "   Rank " + Spaces(W - 7) + "Vertex                      Value   Id");
    ReportLine(st, Dashes(2 * (W - 7)) + Dashes(49));
    const std::int64_t top = std::min<std::int64_t>(ranked, n);
    for (std::int64_t r = std::max<std::int32_t>(start, 1); r <= top; ++r) {
      const int vert = index[r];
      if (!ignore && !valid(v.p[vert])) break;
      std::string row = IntToStrWidth(r, W) + IntToStrWidth(vert, W) + RealToStr(27, 4, v.p[vert]);
      if (labels) row += "   " + net->vd[vert].id;
      ReportLine(st, row);
    }
  }
  const std::string s2 = Spaces(2 * (W - 8));
  ReportLine(st, Dashes(2 * (W - 7)) + Dashes(49));
  ReportLine(st, "Sum (all values):" + s2 + RealToStr(26, 4, s));
  ReportLine(st, "");
  if (k > 0) {
    ReportLine(st, "The following statistics computed only for non-missing values:");
    ReportLine(st, "values smaller than " + RealToStr(0, 0, M - 1) + " (" + std::to_string(m) +
                       " values).");
    ReportLine(st, "");
  }
  ReportLine(st, "Arithmetic mean:   " + s2 + RealToStr(24, 4, mean));
  st.CommandResults[2] = mean;
  // The median and the quantiles need a sorted copy of all valid values. From LargeNetworkLimit on
  // that is left out, so slots 3 and 5 to 8 keep kNotComputed and only the standard deviation is
  // added to the mean.
  const bool small = n < st.options.LargeNetworkLimit;
  std::vector<double> sorted;
  if (small) {
    sorted.reserve(static_cast<std::size_t>(m));
    for (int i = 1; i <= n; ++i)
      if (valid(v.p[i])) sorted.push_back(v.p[i]);
    std::sort(sorted.begin(), sorted.end());
    // Takes a 1-based rank and clamps it to 1..m, so a neighbouring rank asked for at either end
    // stays inside the sorted values.
    auto xth = [&](int j) { return sorted[static_cast<std::size_t>(std::clamp(j, 1, m) - 1)]; };
    // For an odd m this is the middle rank, for an even m the upper of the two middle ranks. The
    // values 1, 3, 5, 9 give j = 3 and the median (5 + 3) / 2 = 4.
    const int j = m / 2 + 1;
    const double median = (m % 2 == 1) ? xth(j) : (xth(j) + xth(j - 1)) / 2;
    st.CommandResults[3] = median;
    ReportLine(st, "Median:            " + s2 + RealToStr(24, 4, median));
    const double sd = std::sqrt(ss / m);
    st.CommandResults[4] = sd;
    ReportLine(st, "Standard deviation:" + s2 + RealToStr(24, 4, sd));
    const double ps[4] = {0.025, 0.05, 0.95, 0.975};
    const char* names[4] = {" 2.5% Quantile:    ", " 5.0% Quantile:    ", "95.0% Quantile:    ",
                            "97.5% Quantile:    "};
    for (int q = 0; q < 4; ++q) {
      // A quantile sits at the fractional rank (m - 1) * p + 1 and is interpolated between its
      // neighbours. For 10, 20, 30, 40, 50 and p = 0.05 the rank is 1.2, giving 10 + 0.2 * 10 =
      // 12. A fraction below 1e-6 counts as a whole rank.
      const double h = (m - 1) * ps[q] + 1;
      const int jj = static_cast<int>(std::floor(h));
      const double value = (h - jj < 1e-6) ? xth(jj) : xth(jj) + (h - jj) * (xth(jj + 1) - xth(jj));
      st.CommandResults[5 + q] = value;
      ReportLine(st, names[q] + s2 + RealToStr(24, 4, value));
    }
  } else {
    const double sd = std::sqrt(ss / m);
    st.CommandResults[4] = sd;
    ReportLine(st, "Standard deviation:" + s2 + RealToStr(24, 4, sd));
  }
  ReportVectorFrequencies(st, v, M);
  // The log line is written after the threshold question and takes st.CurrentLine as it stands
  // then. The network's number is included only when its dimension equals n.
  const std::string vn = std::to_string(v.oznaka_tabele);
  if (net != nullptr && net->dimen == n)
    LogLine(st, "V " + vn + " INFOVEC1 " + vn + " " + std::to_string(net->oznaka_tabele) + "  " +
                    std::to_string(count) + " " + std::to_string(start) + " " + st.CurrentLine);
  else
    LogLine(st, "V " + vn + " INFOVEC2 " + vn + " " + std::to_string(count) + " " +
                    std::to_string(start) + " " + st.CurrentLine);
  EndCommandNoTime(st);
  return true;
}

// ---- Memory ----

void ReportMemoryStatus(State& st) {
  const MemoryStatus ms = st.platform.QueryMemory();
  const double physTotal = ms.totalPhys / 1024.0, physFree = ms.availPhys / 1024.0;
  const double pageTotal = ms.totalPageFile / 1024.0, pageFree = ms.availPageFile / 1024.0;
  const double virtTotal = ms.totalVirtual / 1024.0, virtFree = ms.availVirtual / 1024.0;
  // Either sign is enough for the 64bit label: the platform's own answer, or more than 3000000 kB
  // of free virtual address space.
  const bool os64 = st.platform.Is64Bit() || virtFree > 3000000;
  // A reference into the options, so the amount stored below is there for the next call to compare
  // with. The value -1 means that there is nothing to compare with yet.
  double& last = st.options.LastFreeMemoryKB;
  // Only growth needs a plus sign here, since Grouped supplies the minus itself. From 2000 to 3500
  // the text is " (+1,500 kB since last call)", from 2000 to 500 it is " (-1,500 kB since last
  // call)".
  auto change = [&](double now) {
    const double d = now - last;
    return (d > 0 ? std::string(" (+") : std::string(" (")) + Grouped(d) + " kB since last call)";
  };
  std::string physText, virtText;
  // The smaller of the free physical and free virtual amounts is the one followed; on a tie it is
  // the physical one. change reads last through the reference, so each branch must build its text
  // before it overwrites last.
  if (!(virtFree < physFree)) {
    if (last != -1) physText = change(physFree);
    last = physFree;
  } else {
    if (last != -1 && last != virtFree) virtText = change(virtFree);
    last = virtFree;
  }
  st.platform.ShowReport();
  const std::string d88(88, '-');
  ReportLine(st, d88);
  ReportLine(st, std::string("Global Memory Status, ") + (os64 ? "64bit OS" : "32bit OS"));
  ReportLine(st, d88);
  ReportLine(st, "kilobytes of physical memory:           " + FormatKilobytes(physTotal) + " kB");
  ReportLine(st, "kilobytes of free physical memory:      " + FormatKilobytes(physFree) + " kB" + physText);
  ReportLine(st, "percent of memory in use:               " + RealToStr(13, 0, ms.memoryLoad) + " %");
  ReportLine(st, "");
  ReportLine(st, "kilobytes of paging file space:         " + FormatKilobytes(pageTotal) + " kB");
  ReportLine(st, "kilobytes of free paging file space:    " + FormatKilobytes(pageFree) + " kB");
  ReportLine(st, "");
  ReportLine(st, "kilobytes of virtual address space:     " + FormatKilobytes(virtTotal) + " kB");
  ReportLine(st, "kilobytes of free virtual address space:" + FormatKilobytes(virtFree) + " kB" + virtText);
  ReportLine(st, d88);
  LogLine(st, "MEMORYSTATUS");
}

}  // namespace vexal
