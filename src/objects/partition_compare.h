// Comparison of two partitions of the same vertices in the report window:
// their contingency table with chi-square, Cramer's V, three Rajski
// coefficients and the Adjusted Rand Index (kind 1), or Spearman's rank
// correlation of their class numbers (kind 2). Makes no object; stores the
// coefficients in State::CommandResults (index 0: Cramer's V or Spearman's
// coefficient, 1-3: Rajski C1<->C2, C1->C2, C1<-C2, 4: the Adjusted Rand
// Index; -999999999 where a coefficient is not computed) and logs
// "C <C1> INFO2CLU<kind> <C1> <C2> (<n>)".
//
// A vertex takes part when both its classes are below 999999998. Any class
// numbers are counted, negative ones too, and the table is kept sparse, so
// any number of classes can be compared; the table is printed while it has
// fewer than 10000 non-empty cells.
#pragma once

#include <cstdint>
#include <string>

#include "core/objects.h"

namespace vexal {

class State;

// The results of a crosstabulation, as reported.
struct CrosstabResult {
  std::int64_t used = 0;       // m, the vertices used
  std::int64_t excluded = 0;   // vertices with a missing value
  std::int64_t rows = 0;       // nR, non-empty rows
  std::int64_t columns = 0;    // nK, non-empty columns
  std::int64_t smallCells = 0; // cells with an expected frequency below 5
  double minExpected = 999999999;
  double chiSquare = 0;
  bool hasCramersV = false;
  double cramersV = 0;
  bool hasRajskiBoth = false, hasRajskiToSecond = false, hasRajskiToFirst = false;
  double rajskiBoth = 0;      // I / H12, "Rajski(C1 <-> C2)"
  double rajskiToSecond = 0;  // I / H2, "Rajski(C1 -> C2)"
  double rajskiToFirst = 0;   // I / H1, "Rajski(C1 <- C2)"
  bool hasAdjustedRand = false;
  double adjustedRand = 0;
};

struct RankResult {
  bool computed = false;
  double rho = 0;
  std::int64_t used = 0;
};

// Checks the operands: a current partition and a second one (by its
// selector's text) of the same dimension that is a different object, else
// warns "Select two different partitions of same dimensions first!".
bool ComparePartitionsCommand(State& st, const std::string& secondTitle, int kind);
// The report block, the results and the log line of one comparison.
void ComparePartitions(State& st, const clu1& first, const clu1& second, int kind);

// The parts of the report: the table (when small) and the coefficients, and
// the rank correlation. Spearman's coefficient is 1 - 6 D / ((m^2 - 1) m),
// D the sum of the squared differences of the ranks, ties taking their mean
// rank (so a constant partition has a coefficient too); it cannot be
// computed when fewer than two vertices are used.
CrosstabResult CrossTabulate(State& st, const clu1& first, const clu1& second);
RankResult SpearmanCorrelation(State& st, const clu1& first, const clu1& second);

}  // namespace vexal
