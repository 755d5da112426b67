// Comparison of two partitions of the same vertices in the report window.
#include "objects/partition_compare.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "objects/partition_tables.h"
#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

namespace {

// Compares two partitions vertex by vertex and reports either the association measures of their
// crosstabulation or the Spearman rank correlation. ComparePartitionsCommand checks the pair, and
// ComparePartitions resets the five result slots, runs one of the two calculations and writes the
// log line. Both calculations start from CollectUsedPairs, which drops vertices with a missing
// class and gives the remaining classes dense numbers. The crosstabulation works from the occupied
// cells and the row and column totals; a full table is built just for printing a small one. Each
// computed measure goes to the returned result and to its slot in State::CommandResults.
constexpr double kNotComputed = -999999999.0;
// Compared with rows times columns: a table of 100 by 99 is printed, one of 100 by 100 is not.
constexpr std::int64_t kPrintedCellsBelow = 10000;

std::string Fixed8(double x) { return RealToStr(0, 8, x); }

// The classes of the vertices used, numbered densely per side.
struct UsedPairs {
  // Entry i of both vectors belongs to the same vertex; the vertex number itself is not kept.
  std::vector<std::int32_t> row, column;            // per vertex used
  // Turns a dense number back into its class for the table headings. The ranks in
  // SpearmanCorrelation are right only if smaller numbers stand for smaller classes.
  std::vector<std::int32_t> rowValue, columnValue;  // class of each number
  std::int64_t used = 0, excluded = 0;
};

void CollectUsedPairs(const clu1& first, const clu1& second, UsedPairs& u) {
  // Taking the smaller count keeps v inside both arrays. Values start at index 1.
  const int n = std::min(ValueCount(first), ValueCount(second));
  std::vector<std::int32_t> x, y;
  x.reserve(static_cast<std::size_t>(n));
  y.reserve(static_cast<std::size_t>(n));
  for (int v = 1; v <= n; ++v) {
    const std::int32_t a = first.p[v], b = second.p[v];
    // One missing side is enough to drop the vertex, and a vertex missing on both sides still
    // counts once as excluded.
    if (IsMissingClass(a) || IsMissingClass(b)) continue;
    x.push_back(a);
    y.push_back(b);
  }
  u.used = static_cast<std::int64_t>(x.size());
  u.excluded = n - u.used;
  NumberDistinctValues(x.data(), x.size(), u.row, u.rowValue);
  x = {};
  NumberDistinctValues(y.data(), y.size(), u.column, u.columnValue);
}

// Counts the vertices of each dense number. The numbers must lie in 0..k-1, and the totals add up
// to the vertices used.
std::vector<std::int64_t> Totals(const std::vector<std::int32_t>& index, std::size_t k) {
  std::vector<std::int64_t> t(k, 0);
  for (const std::int32_t i : index) ++t[static_cast<std::size_t>(i)];
  return t;
}

void PrintCrosstab(State& st, const UsedPairs& u, const PairCells& cells,
                   const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b) {
  const int w = VertexNumberWidth;
  const std::size_t nR = a.size(), nK = b.size();
  // Starts at zero because cells lists occupied combinations; the others keep this 0. The table is
  // stored row by row, nK entries to a row.
  std::vector<std::int64_t> table(nR * nK, 0);
  for (std::size_t k = 0; k < cells.count.size(); ++k)
    table[static_cast<std::size_t>(cells.row[k]) * nK + static_cast<std::size_t>(cells.column[k])] =
        cells.count[k];
  ReportLine(st, "Crosstabs");
  ReportLine(st, "");
  std::string line = std::string(static_cast<std::size_t>(w), ' ') + "|";
  for (std::size_t c = 0; c < nK; ++c) line += IntToStrWidth(u.columnValue[c], w);
  line += '|';
  // w - 4 blanks and the five letters fill w + 1 characters, the width of the row totals below.
  line.append(static_cast<std::size_t>(w - 4), ' ').append("Total");
  ReportLine(st, line);
  // The length of a table line: w + 1 for the heading, w for each column, 1 for the second bar and
  // w + 1 for the total. With w = 10 and 3 columns that is 53.
  const std::string dashes(static_cast<std::size_t>(w) * nK + 2 * static_cast<std::size_t>(w) + 3, '-');
  ReportLine(st, dashes);
  for (std::size_t r = 0; r < nR; ++r) {
    line = IntToStrWidth(u.rowValue[r], w) + "|";
    for (std::size_t c = 0; c < nK; ++c) line += IntToStrWidth(table[r * nK + c], w);
    line += '|';
    line += IntToStrWidth(a[r], w + 1);
    ReportLine(st, line);
  }
  ReportLine(st, dashes);
  line = std::string(static_cast<std::size_t>(w - 5), ' ') + "Total|";
  for (std::size_t c = 0; c < nK; ++c) line += IntToStrWidth(b[c], w);
  line += '|';
  line += IntToStrWidth(static_cast<std::int64_t>(u.used), w + 1);
  ReportLine(st, line);
  ReportLine(st, "");
}

// Entropy in bits of the shares c / m. Zero counts are skipped because log2(0) would make the sum
// not a number. Counts 2 and 2 with m = 4 give 1; an empty list gives 0.
double Entropy(const std::vector<std::int64_t>& counts, double m) {
  double h = 0;
  for (const std::int64_t c : counts)
    if (c > 0) {
      const double p = static_cast<double>(c) / m;
      h -= p * std::log2(p);
    }
  return h;
}

double PairsWithin(const std::vector<std::int64_t>& counts) {
  // Summed in integers, which is exact since c * (c - 1) is even. Counts 3 and 1 give 3 pairs.
  std::int64_t s = 0;
  for (const std::int64_t c : counts) s += c * (c - 1) / 2;
  return static_cast<double>(s);
}

}  // namespace

CrosstabResult CrossTabulate(State& st, const clu1& first, const clu1& second) {
  CrosstabResult res;
  UsedPairs u;
  CollectUsedPairs(first, second, u);
  const std::vector<std::int64_t> a = Totals(u.row, u.rowValue.size());
  const std::vector<std::int64_t> b = Totals(u.column, u.columnValue.size());
  PairCells cells;
  GroupPairs(u.row.data(), u.column.data(), u.row.size(),
             static_cast<std::int32_t>(a.size()), static_cast<std::int32_t>(b.size()), cells,
             nullptr);
  // The pairs now live in cells, so the numbers per vertex are finished with. The class values
  // must stay, because PrintCrosstab still needs them as headings.
  u.row = {};
  u.column = {};
  res.used = u.used;
  res.excluded = u.excluded;
  res.rows = static_cast<std::int64_t>(a.size());
  res.columns = static_cast<std::int64_t>(b.size());
  const std::int64_t m = u.used;
  // With no vertex used this is 0, but then the totals and cells are empty and the guards below
  // keep it from being a divisor.
  const double md = static_cast<double>(m);

  if (res.rows * res.columns < kPrintedCellsBelow) PrintCrosstab(st, u, cells, a, b);

  // Chi-square over every row and column with a positive total. The empty
  // cells of a row add up their expected frequencies, b_c a_r / m, which is
  // a_r / m times the column totals missing from the row.
  double chi = 0;
  // For each row, gathers the totals of the columns where the row has an occupied cell; m minus
  // this sum is what its empty cells stand for.
  std::vector<std::int64_t> rowColumnTotal(a.size(), 0);
  for (std::size_t k = 0; k < cells.count.size(); ++k) {
    const std::size_t r = static_cast<std::size_t>(cells.row[k]);
    const std::int64_t bc = b[static_cast<std::size_t>(cells.column[k])];
    const double e = static_cast<double>(bc) * (static_cast<double>(a[r]) / md);
    const double d = static_cast<double>(cells.count[k]) - e;
    chi += d * d / e;
    rowColumnTotal[r] += bc;
  }
  // Example: four vertices, two in cell (1,1) and two in (2,2). The expectation is 1 everywhere,
  // the occupied cells add 1 each and the empty part of each row adds 2 / 4 * 2 = 1, so chi is 4.
  for (std::size_t r = 0; r < a.size(); ++r)
    chi += static_cast<double>(a[r]) / md * static_cast<double>(m - rowColumnTotal[r]);
  res.chiSquare = chi;

  // Cells with an expected frequency below 5, counted over the sorted totals
  // (the expectation grows with either total).
  std::vector<std::int64_t> as(a), bs(b);
  std::sort(as.begin(), as.end());
  std::sort(bs.begin(), bs.end());
  // j is the number of columns whose expectation is below 5. It never needs to rise again, as the
  // row totals come in ascending order. Row totals 5, 20 and column totals 10, 15 give j = 2 for
  // the first row and 0 for the second, so 2 small cells.
  std::size_t j = bs.size();
  for (const std::int64_t ar : as) {
    const double f = static_cast<double>(ar) / md;
    while (j > 0 && !(static_cast<double>(bs[j - 1]) * f < 5)) --j;
    res.smallCells += static_cast<std::int64_t>(j);
  }
  // After sorting, the first entries are the smallest totals, and their product over m is the
  // smallest expectation: 10 * 5 / 25 = 2 in the same example.
  if (!as.empty() && !bs.empty())
    res.minExpected = static_cast<double>(bs.front()) * (static_cast<double>(as.front()) / md);

  ReportLine(st, "");
  if (res.excluded == 1)
    ReportLine(st, "Warning: 1 vertex with missing value excluded from crosstabulation!");
  else if (res.excluded >= 2)
    ReportLine(st, "Warning: " + std::to_string(res.excluded) +
                       " vertices with missing values excluded from crosstabulation!");
  if (res.smallCells == 0) {
    ReportLine(st, std::string(28, '-'));
  } else {
    const double share = 100.0 * static_cast<double>(res.smallCells) /
                         (static_cast<double>(res.rows) * static_cast<double>(res.columns));
    ReportLine(st, "Warning: " + std::to_string(res.smallCells) + " cells (" +
                       RealToStr(0, 2, share) + "%) have expected frequencies less than 5!");
    ReportLine(st, "         The minimum expected cell frequency is " +
                       RealToStr(0, 2, res.minExpected) + "!");
    ReportLine(st, std::string(69, '-'));
  }
  ReportLine(st, "Chi-Square: " + Fixed8(chi));
  const std::int64_t smaller = std::min(res.rows, res.columns);
  // With a single row or column the divisor smaller - 1 would be 0, so V is neither reported nor
  // stored.
  if (smaller > 1) {
    res.hasCramersV = true;
    res.cramersV = std::sqrt(chi / md / static_cast<double>(smaller - 1));
    ReportLine(st, "Cramer's V: " + Fixed8(res.cramersV));
    st.CommandResults[0] = res.cramersV;
  }

  const double h12 = Entropy(cells.count, md), h1 = Entropy(a, md), h2 = Entropy(b, md);
  // The information the two partitions share. The three Rajski values divide it by the joint
  // entropy, by that of the second and by that of the first partition.
  const double info = h1 + h2 - h12;
  const std::string dashes32(32, '-');
  ReportLine(st, dashes32);
  // The joint entropy is 0 when the used vertices share one cell, or when there are none.
  if (h12 > 0) {
    res.hasRajskiBoth = true;
    res.rajskiBoth = info / h12;
    ReportLine(st, "Rajski(C1 <-> C2): " + Fixed8(res.rajskiBoth));
    st.CommandResults[1] = res.rajskiBoth;
  }
  // A second partition with a single class has no entropy to explain. For first classes 1,1,2,2
  // against 1,1,1,1 this line is left out, while the other two Rajski values are reported as 0.
  if (h2 > 0) {
    res.hasRajskiToSecond = true;
    res.rajskiToSecond = info / h2;
    ReportLine(st, "Rajski(C1 -> C2): " + Fixed8(res.rajskiToSecond));
    st.CommandResults[2] = res.rajskiToSecond;
  }
  if (h1 > 0) {
    res.hasRajskiToFirst = true;
    res.rajskiToFirst = info / h1;
    ReportLine(st, "Rajski(C1 <- C2): " + Fixed8(res.rajskiToFirst));
    st.CommandResults[3] = res.rajskiToFirst;
  }
  ReportLine(st, dashes32);

  // Adjusted Rand Index. With fewer than two vertices there are no pairs:
  // the expected index is taken as 0, which leaves the index undefined
  // (not reported), as for any other comparison without a spread.
  const double s = PairsWithin(cells.count), sa = PairsWithin(a), sb = PairsWithin(b);
  // The pairs expected together by chance: sa * sb divided by the m (m - 1) / 2 pairs. With m = 4
  // and sa = sb = 2 this is 4 / 6, about 0.667.
  const double expected = m < 2 ? 0.0 : sa / md * sb / (md - 1) * 2;
  const double maximum = (sa + sb) / 2;
  // The difference is 0, for instance, when both partitions put every vertex in a class of its
  // own: there are no pairs within classes, so both terms are 0.
  if (maximum - expected != 0) {
    res.hasAdjustedRand = true;
    res.adjustedRand = (s - expected) / (maximum - expected);
    ReportLine(st, "Adjusted Rand Index: " + Fixed8(res.adjustedRand));
    st.CommandResults[4] = res.adjustedRand;
  }
  ReportLine(st, dashes32);
  return res;
}

RankResult SpearmanCorrelation(State& st, const clu1& first, const clu1& second) {
  RankResult res;
  UsedPairs u;
  CollectUsedPairs(first, second, u);
  res.used = u.used;
  // Twice the mean rank of each class: 2 * (vertices in smaller classes) +
  // (vertices in the class) + 1, an integer.
  const auto doubledRanks = [](const std::vector<std::int32_t>& index, std::size_t k) {
    std::vector<std::int64_t> count(k, 0);
    for (const std::int32_t i : index) ++count[static_cast<std::size_t>(i)];
    std::vector<std::int64_t> rank(k);
    std::int64_t before = 0;
    for (std::size_t i = 0; i < k; ++i) {
      // Doubling keeps mean ranks of ties whole. Class sizes 2, 1, 3 give 3, 6 and 10, that is the
      // mean ranks 1.5, 3 and 5.
      rank[i] = 2 * before + count[i] + 1;
      before += count[i];
    }
    return rank;
  };
  const std::vector<std::int64_t> ru = doubledRanks(u.row, u.rowValue.size());
  const std::vector<std::int64_t> rv = doubledRanks(u.column, u.columnValue.size());
  // D = sum of (rank1 - rank2)^2, kept exactly as 4 D over the doubled ranks.
  using Wide = __int128;
  // 64 bits can be too few: for two million vertices in exactly opposite order the sum is about
  // 1.07e19, above the limit of about 9.2e18.
  Wide d4 = 0;
  for (std::size_t i = 0; i < u.row.size(); ++i) {
    const std::int64_t diff = ru[static_cast<std::size_t>(u.row[i])] - rv[static_cast<std::size_t>(u.column[i])];
    // One factor is widened before multiplying, so the product is formed in 128 bits as well.
    d4 += static_cast<Wide>(diff) * diff;
  }
  // rho = 1 - 6 D / ((m^2 - 1) m), ties taking their mean rank. A single
  // vertex leaves nothing to rank against (the denominator is 0).
  if (u.used >= 2) {
    const long double m = static_cast<long double>(u.used);
    // Dividing by 4 undoes the doubling of both ranks. Three vertices in opposite order give d4 =
    // 32, D = 8 and rho = 1 - 48 / 24 = -1.
    const long double rho = 1.0L - 6.0L * (static_cast<long double>(d4) / 4.0L) / ((m * m - 1.0L) * m);
    res.computed = true;
    res.rho = static_cast<double>(rho);
    ReportLine(st, "Spearman Rank Correlation Coefficient: " + Fixed8(res.rho));
    ReportLine(st, "Number of vertices used: " + std::to_string(res.used));
    st.CommandResults[0] = res.rho;
  } else {
    ReportLine(st, "Spearman Rank Correlation Coefficient cannot be computed!");
  }
  return res;
}

void ComparePartitions(State& st, const clu1& first, const clu1& second, int kind) {
  // Reset before the calculation, so that a skipped measure, and slots 1 to 4 after a Spearman
  // run, do not show values of an earlier command.
  for (int i = 0; i < 5; ++i) st.CommandResults[static_cast<std::size_t>(i)] = kNotComputed;
  if (kind == 2) {
    BeginReport(st, "Spearman Rank Correlation");
    ReportLine(st, "First partition:  " + first.vsebina);
    ReportLine(st, "Second partition: " + second.vsebina);
    ReportLine(st, "");
    SpearmanCorrelation(st, first, second);
  } else {
    // Values other than 2 run the crosstabulation, and the log line must then name kind 1.
    kind = 1;
    BeginReport(st, "Cramer's V, Rajski, Adjusted Rand Index");
    ReportLine(st, "Rows:    " + first.vsebina);
    ReportLine(st, "Columns: " + second.vsebina);
    ReportLine(st, "");
    CrossTabulate(st, first, second);
  }
  const std::string a = std::to_string(first.oznaka_tabele);
  // Partitions 3 and 5 of 120 vertices with kind 1 give "C 3 INFO2CLU1 3 5 (120)".
  LogLine(st, "C " + a + " INFO2CLU" + std::to_string(kind) + " " + a + " " +
                  std::to_string(second.oznaka_tabele) + " (" + std::to_string(first.dimen) + ")");
  EndCommandNoTime(st);
}

bool ComparePartitionsCommand(State& st, const std::string& secondTitle, int kind) {
  const clu1* first = st.CurrentPartition;
  const clu1* second = st.FindPartitionByTitle(secondTitle);
  // The null tests come first because the later ones read through both pointers. The title may
  // also find the current partition itself, which is refused. A refusal leaves the result slots as
  // they were and logs nothing here.
  if (first == nullptr || second == nullptr || first == second || first->dimen != second->dimen ||
      ValueCount(*first) != first->dimen || ValueCount(*second) != second->dimen) {
    ShowWarning(st, "Select two different partitions of same dimensions first!");
    return false;
  }
  ComparePartitions(st, *first, *second, kind);
  return true;
}

}  // namespace vexal
