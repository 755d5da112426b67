// Commands that compute vectors from vectors.
#include "objects/vector_ops.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "objects/objectio.h"
#include "objects/partitions.h"
#include "objects/permutation_ops.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

std::string Num(std::int64_t x) { return std::to_string(x); }
std::string Real(double x, int decimals) { return RealToStr(0, decimals, x); }

// Makes a vector of n values, fills it by f(i) and gives it its title and
// log line ("<what>" between "<n>. " and " (<d>)"; the log line after
// "V <n> ").
template <class F>
vec* MakeVector(State& st, int n, const std::string& what, const std::string& logWhat, F f) {
  // NewVector also makes the new vector current, so by the time f runs st.CurrentVector is no
  // longer the operand. A worker has to take its operand pointers before this call, and f must not
  // look at the current vector.
  vec* v = NewVector(st, n);
  double* p = v->p.data();
  // Values live in p[1] to p[n]. Slot 0 exists because NewVector allocates n + 1, and it keeps its
  // 0.0, so loops here run from 1 and a vector of 0 values is still valid.
  for (int i = 1; i <= n; ++i) p[i] = f(i);
  // With number 7 and n = 50 a sum gets the title "7. Sum of V1 and V2 (50)" and the log line "V 7
  // ADDV 1 2 (50)".
  v->vsebina = Num(v->oznaka_tabele) + ". " + what + " (" + Num(n) + ")";
  LogLine(st, "V " + Num(v->oznaka_tabele) + " " + logWhat + " (" + Num(n) + ")");
  return v;
}

// A one-vector worker on the current vector.
template <class F>
vec* Unary(State& st, const std::string& what, const std::string& keyword, F f) {
  // The operand is picked up before MakeVector replaces the current vector. The pointers s and a
  // stay valid afterwards because st.Vectors owns each vec through its own pointer: growing the
  // list moves the pointers and not the vectors.
  const vec* s = st.CurrentVector;
  if (s == nullptr) return nullptr;
  const double* a = s->p.data();
  const std::string number = Num(s->oznaka_tabele);
  std::string title = what;
  // "<what>" carries "V<s>" where the operand's number belongs.
  const std::size_t at = title.find("V#");
  // Only the first "V#" of the title is replaced. For operand 3, "Absolute of V#" becomes
  // "Absolute of V3", while the keyword "ABS1VEC #" becomes "ABS1VEC 3", where a bare "#" marks
  // the place.
  if (at != std::string::npos) title.replace(at, 2, "V" + number);
  std::string log = keyword;
  const std::size_t at2 = log.find('#');
  if (at2 != std::string::npos) log.replace(at2, 1, number);
  return MakeVector(st, s->dimen, title, log, [&](int i) { return f(a[i]); });
}

double Divide(const State& st, double a, double b) {
  // A zero divisor never reaches the division: 0/0 and x/0 each give the result set in the
  // options. NormalizeVector and DivideVectors share this rule; InvertVector does not use it and
  // gives 0 for 0.
  if (b == 0) return a == 0 ? st.options.ZeroByZeroResult : st.options.DivByZeroResult;
  return a / b;
}

// The operand check of the one-vector workers that refuse some values.
template <class Pred>
bool AnyValue(const vec& v, Pred pred) {
  // Stops at the first value that matches, and an empty vector has none, so it passes each check.
  for (int i = 1; i <= v.dimen; ++i)
    if (pred(v.p[i])) return true;
  return false;
}

}  // namespace

// ---- One vector ----

vec* MultiplyVectorByConstant(State& st, double c) {
  return Unary(st, "Multiplying V# by " + Real(c, 4), "MUL1VEC # by " + LoggedReal(c, 4),
               [c](double v) { return c * v; });
}

vec* AddConstantToVector(State& st, double c) {
  return Unary(st, "Adding constant " + Real(c, 4) + " to values of V#",
               "ADDCONSTVEC # " + LoggedReal(c, 4), [c](double v) { return v + c; });
}

vec* AbsVector(State& st) {
  return Unary(st, "Absolute of V#", "ABS1VEC #", [](double v) { return std::fabs(v); });
}

vec* InvertVector(State& st) {
  return Unary(st, "Inverse of V#", "INV1VEC #", [](double v) { return v == 0 ? 0.0 : 1 / v; });
}

vec* SqrtVector(State& st) {
  // The sign is dropped before the root, so -9 gives 3 and not a NaN.
  return Unary(st, "Square root of V#", "SQRT1VEC #",
               [](double v) { return std::sqrt(std::fabs(v)); });
}

vec* TruncateVector(State& st) {
  // Rounds toward zero: 2.7 gives 2 and -2.7 gives -2.
  return Unary(st, "Truncating V#", "TRUNC1VEC #", [](double v) { return std::trunc(v); });
}

vec* NormalizeVector(State& st, std::string_view word) {
  // The total has to be taken from the operand here, before Unary makes the result the current
  // vector.
  const vec* s = st.CurrentVector;
  if (s == nullptr) return nullptr;
  // Any word other than "Sum" selects the maximum, but the word itself goes into the title and the
  // log keyword as given.
  const bool bySum = word == "Sum";
  // The maximum starts below all ordinary values, so a vector of negative values gets its true
  // maximum: for -4 and -2 the total is -2 and the results are 2 and 1.
  double total = bySum ? 0.0 : -RealInfinity;
  for (int i = 1; i <= s->dimen; ++i) {
    if (bySum) total += s->p[i];
    else total = std::max(total, s->p[i]);
  }
  // The message does not stop the command. The vector is still made, with each value taken from
  // the zero-divisor options by Divide.
  if (total == 0) st.platform.ShowMessage(bySum ? "Sum of elements is 0!" : "Max element is 0!");
  std::string upper(word);
  // Builds the log keyword from the word, ASCII letters only: "Sum" gives "NORSUM1VEC" and "Max"
  // gives "NORMAX1VEC".
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return Unary(st, "Normalized V# according to its " + std::string(word),
               "NOR" + upper + "1VEC #", [&](double v) { return Divide(st, v, total); });
}

vec* StandardizeVector(State& st) {
  const vec* s = st.CurrentVector;
  if (s == nullptr) return nullptr;
  const int d = s->dimen;
  double sum = 0;
  for (int i = 1; i <= d; ++i) sum += s->p[i];
  // The guard on d keeps an empty vector from dividing 0 by 0, here and for the deviation below.
  const double mean = d > 0 ? sum / d : 0;
  double squares = 0;
  // A second pass is needed because the squares are taken around the finished mean. For 2, 4, 6
  // the mean is 4, the squares add up to 8, the deviation is sqrt(8/3) = 1.633, and 2 becomes
  // -1.225.
  for (int i = 1; i <= d; ++i) squares += (s->p[i] - mean) * (s->p[i] - mean);
  const double deviation = d > 0 ? std::sqrt(squares / d) : 0;
  return Unary(st, "Standardized V#", "STAND1VEC #", [&](double v) {
    // When all values are equal the deviation is 0, and the values are copied unchanged instead of
    // being divided by it.
    return deviation != 0 ? (v - mean) / deviation : v;
  });
}

vec* ExpVector(State& st) {
  const vec* s = st.CurrentVector;
  if (s == nullptr) return nullptr;
  // The limit keeps the results moderate, as exp(25) is about 7.2e10. The test comes before
  // BeginCommand, so a refusal leaves no command open and makes no vector.
  if (AnyValue(*s, [](double v) { return v > 25; })) {
    st.platform.ShowMessage("All components must be smaller than 25!");
    return nullptr;
  }
  BeginCommand(st, "Exponential of vector");
  vec* r = Unary(st, "Exponential of V#", "EXP1VEC #", [](double v) { return std::exp(v); });
  EndCommand(st);
  return r;
}

vec* LnVector(State& st) {
  const vec* s = st.CurrentVector;
  if (s == nullptr) return nullptr;
  // Written as !(v > 0) and not v <= 0, so that a NaN is refused as well: every comparison with a
  // NaN is false.
  if (AnyValue(*s, [](double v) { return !(v > 0); })) {
    st.platform.ShowMessage("Non positive number in vector exists!");
    return nullptr;
  }
  BeginCommand(st, "Natural Logarithm of vector");
  vec* r = Unary(st, "Natural Logarithm of V#", "LN1VEC #", [](double v) { return std::log(v); });
  EndCommand(st);
  return r;
}

vec* PowerVector(State& st, double x) {
  const vec* s = st.CurrentVector;
  if (s == nullptr) return nullptr;
  // This check has to come before the next one, which takes the logarithm of each value.
  if (AnyValue(*s, [](double v) { return !(v > 0); })) {
    st.platform.ShowMessage("All components must be positive numbers!");
    return nullptr;
  }
  // The power is computed as exp(x * ln v), so the exponent is what gets limited. For v = 10, x =
  // 10 gives 23.03 and passes, while x = 11 gives 25.33 and is refused. Values below 1 can hit the
  // limit with a negative x.
  if (AnyValue(*s, [x](double v) { return x * std::log(v) > 25; })) {
    st.platform.ShowMessage("Number in vector or exponent too large!");
    return nullptr;
  }
  BeginCommand(st, "Powering vector");
  vec* r = Unary(st, "Power (" + Real(x, 3) + ") of V#", "POWER1VEC # to " + LoggedReal(x, 4),
                 [x](double v) { return std::exp(x * std::log(v)); });
  EndCommand(st);
  return r;
}

vec* ReorderVector(State& st) {
  const vec* s = st.CurrentVector;
  const clu1* perm = st.CurrentPermutation;
  if (s == nullptr || perm == nullptr) return nullptr;
  const int d = perm->dimen;
  // The dimensions must be equal, because the result takes its length from the permutation and its
  // values from the vector.
  if (d != s->dimen) {
    ShowWarning(st, "Cannot reorder vector! V" + Num(s->oznaka_tabele) + " has " + Num(s->dimen) +
                        " vertices, P" + Num(perm->oznaka_tabele) + " has " + Num(d) + ".");
    return nullptr;
  }
  for (int i = 1; i <= d; ++i) {
    // Each entry is used below as an index into the vector's values, so one outside 1..dimen would
    // read beyond them. The warning names the first bad position.
    const std::int32_t x = perm->p[i];
    if (x < 1 || x > s->dimen) {
      ShowWarning(st, "Cannot Reorder! Position " + Num(i) + " of P" + Num(perm->oznaka_tabele) +
                          " holds " + Num(x) + ", not a vertex of V" + Num(s->oznaka_tabele) +
                          " (1.." + Num(s->dimen) + ").");
      return nullptr;
    }
  }
  // A vertex held twice would put one value in two places and lose another.
  if (!ProperPermutation(st, *perm)) return nullptr;
  const double* a = s->p.data();
  const std::int32_t* p = perm->p.data();
  const std::string sn = Num(s->oznaka_tabele), pn = Num(perm->oznaka_tabele);
  // The permutation says where each value comes from, not where it goes: values 10, 20, 30 with
  // the permutation 3, 1, 2 give 30, 10, 20.
  return MakeVector(st, d, "Reordering of V" + sn + " according to P" + pn,
                    "REORVECT " + sn + " " + pn, [&](int i) { return a[p[i]]; });
}

// ---- Two vectors ----

namespace {

template <class F>
vec* Binary(State& st, const vec& a, const vec& b, const std::string& what,
            const std::string& keyword, F f) {
  // A direct caller may pass vectors of different lengths; the result then stops at the shorter
  // one. TwoVectorsCommand refuses such a pair before it gets here.
  const int d = std::min(a.dimen, b.dimen);
  const double* x = a.p.data();
  const double* y = b.p.data();
  const std::string an = Num(a.oznaka_tabele), bn = Num(b.oznaka_tabele);
  return MakeVector(st, d, what + " V" + an + " and V" + bn, keyword + " " + an + " " + bn,
                    [&](int i) { return f(x[i], y[i]); });
}

}  // namespace

vec* AddVectors(State& st, const vec& a, const vec& b) {
  return Binary(st, a, b, "Sum of", "ADDV", [](double x, double y) { return x + y; });
}

vec* SubtractVectors(State& st, const vec& a, const vec& b) {
  return Binary(st, a, b, "Difference between", "SUBV", [](double x, double y) { return x - y; });
}

vec* MultiplyVectors(State& st, const vec& a, const vec& b) {
  return Binary(st, a, b, "Product of", "MULV", [](double x, double y) { return x * y; });
}

vec* DivideVectors(State& st, const vec& a, const vec& b) {
  const int d = std::min(a.dimen, b.dimen);
  const std::string an = Num(a.oznaka_tabele), bn = Num(b.oznaka_tabele);
  // Does not go through Binary because its title is worded differently, with "by" between the
  // operands. The result has the shorter length here too, and zero divisors follow the options
  // through Divide.
  return MakeVector(st, d, "Divide V" + an + " by V" + bn, "DIVV " + an + " " + bn,
                    [&](int i) { return Divide(st, a.p[i], b.p[i]); });
}

vec* MinMaxVectors(State& st, const vec& a, const vec& b, std::string_view word) {
  // Any word other than "Min" computes the maximum and logs MAXV, yet the title shows the word as
  // passed.
  const bool min = word == "Min";
  return Binary(st, a, b, std::string(word) + " of", min ? "MINV" : "MAXV",
                [min](double x, double y) { return min ? std::min(x, y) : std::max(x, y); });
}

vec* FuseVectors(State& st, const vec& a, const vec& b) {
  const int da = a.dimen;
  const std::string an = Num(a.oznaka_tabele), bn = Num(b.oznaka_tabele);
  // The values of a come first, then those of b shifted by da. With da = 3, position 3 is a.p[3]
  // and position 4 is b.p[1].
  return MakeVector(st, da + b.dimen, "Fusion of V" + an + " and V" + bn,
                    "FUSEV " + an + " " + bn,
                    [&](int i) { return i <= da ? a.p[i] : b.p[i - da]; });
}

vec* TwoVectorsCommand(State& st, const std::string& secondTitle, Selector& selector, int kind) {
  // Both operands are looked up before a worker runs, since the worker makes its result the
  // current vector.
  const vec* a = st.CurrentVector;
  const vec* b = st.FindVectorByTitle(secondTitle);
  // The null tests stand first because the dimension test reads through both pointers. Fusion,
  // kind 7, is the one kind that accepts different lengths. A kind outside 1..7 is turned away
  // here, so the default branch of the switch is reached by kind 7 alone.
  if (a == nullptr || b == nullptr || (kind != 7 && a->dimen != b->dimen) || kind < 1 ||
      kind > 7) {
    ShowWarning(st, kind == 7 ? "Select two vectors first!"
                              : "Select two vectors of same dimensions first!");
    return nullptr;
  }
  vec* r = nullptr;
  switch (kind) {
    case 1: r = AddVectors(st, *a, *b); break;
    case 2: r = SubtractVectors(st, *a, *b); break;
    case 3: r = MultiplyVectors(st, *a, *b); break;
    case 4: r = DivideVectors(st, *a, *b); break;
    case 5: r = MinMaxVectors(st, *a, *b, "Min"); break;
    case 6: r = MinMaxVectors(st, *a, *b, "Max"); break;
    default: r = FuseVectors(st, *a, *b); break;
  }
  selector.Add(r->vsebina);
  // The title was just appended, so the new entry has the last index, counted from 0.
  selector.Select(static_cast<int>(selector.items.size()) - 1);
  return r;
}

vec* CreateConstantVector(State& st, int m, double c) {
  if (m < 0) m = 0;
  // The memory is checked before NewVector, so a refusal leaves the vector list, the numbering and
  // the current vector as they were.
  if (!EnoughMemoryForValues(st, m, sizeof(double))) return nullptr;
  vec* v = NewVector(st, m);
  // Filling starts after the unused slot 0. With m = 0 the array still has that one slot, so
  // begin() + 1 equals end() and nothing is written.
  std::fill(v->p.begin() + 1, v->p.end(), c);
  v->vsebina = Num(v->oznaka_tabele) + ". Constant [" + Real(c, 4) + "] vector  (" + Num(m) + ")";
  LogLine(st, "V " + Num(v->oznaka_tabele) + " CONSTANTVEC " + LoggedReal(c, 4) + " (" + Num(m) + ")");
  return v;
}

// ---- Correlation and regression ----

namespace {

// The pairs a statistic uses: both values present, or every pair when
// missing values are to count as ordinary numbers.
struct UsedPairs {
  // Set from Options::IgnoreMissing. When on, the missing mark itself is ignored and the large
  // number standing for it enters the sums like any other value.
  bool all;
  bool operator()(double a, double b) const { return all || (!IsMissingValue(a) && !IsMissingValue(b)); }
};

}  // namespace

bool VectorCorrelation(State& st, const vec& a, const vec& b) {
  // Set before anything else, so that a caller reading the result after a failure finds this mark
  // and not the coefficient of an earlier command.
  st.CommandResults[0] = -Infinity;
  const int d = std::min(a.dimen, b.dimen);
  const UsedPairs used{st.options.IgnoreMissing};
  std::int64_t m = 0;
  double sa = 0, sb = 0;
  int first = 0;
  bool varyA = false, varyB = false;
  // The first pass counts the used pairs, adds them up for the means, and finds out whether each
  // vector varies at all.
  for (int i = 1; i <= d; ++i) {
    const double x = a.p[i], y = b.p[i];
    if (!used(x, y)) continue;
    // Remembers the first used position, 0 meaning none yet. Every used value is compared with the
    // one there, since a vector that never differs from it by more than RealEpsilon has no spread
    // to divide by.
    if (first == 0) first = i;
    ++m;
    sa += x;
    sb += y;
    if (std::fabs(x - a.p[first]) > RealEpsilon) varyA = true;
    if (std::fabs(y - b.p[first]) > RealEpsilon) varyB = true;
  }
  BeginReport(st, "Pearson Correlation Coefficient");
  ReportLine(st, "First vector:  " + a.vsebina);
  ReportLine(st, "Second vector: " + b.vsebina);
  ReportLine(st, "");
  // Both vectors must vary, or the root below would be zero or mere rounding noise. The report is
  // written in either case, but the coefficient and the log line only when this holds.
  const bool computed = varyA && varyB && m > 0;
  if (computed) {
    const double ma = sa / m, mb = sb / m;
    double sab = 0, saa = 0, sbb = 0;
    // The second pass must skip the same pairs as the first, or the means would not belong to the
    // sums.
    for (int i = 1; i <= d; ++i) {
      const double x = a.p[i], y = b.p[i];
      if (!used(x, y)) continue;
      sab += (x - ma) * (y - mb);
      saa += (x - ma) * (x - ma);
      sbb += (y - mb) * (y - mb);
    }
    // For a = 1, 2, 3 and b = 2, 4, 6 the means are 2 and 4, sab = 4, saa = 2 and sbb = 8, so r =
    // 4 / sqrt(16) = 1.
    const double r = sab / std::sqrt(saa * sbb);
    st.CommandResults[0] = r;
    ReportLine(st, "Pearson Correlation Coefficient: " + Real(r, 5));
    ReportLine(st, "Number of vertices used: " + Num(m));
    LogLine(st, "V " + Num(a.oznaka_tabele) + " INFO2VEC " + Num(a.oznaka_tabele) + " " +
                    Num(b.oznaka_tabele) + " (" + Num(d) + ")");
  } else {
    ReportLine(st, "Pearson Correlation Coefficient cannot be computed!");
  }
  // Reached whether or not the coefficient was computed, so the report opened above is closed on
  // both paths.
  EndCommandNoTime(st);
  return computed;
}

bool VectorCorrelationCommand(State& st, const std::string& secondTitle) {
  const vec* a = st.CurrentVector;
  const vec* b = st.FindVectorByTitle(secondTitle);
  if (a == nullptr || b == nullptr || a->dimen != b->dimen) {
    ShowWarning(st, "Select two vectors of same dimensions first!");
    return false;
  }
  return VectorCorrelation(st, *a, *b);
}

bool VectorLinearRegression(State& st, const vec& a, const vec& b) {
  BeginCommand(st, "Fitting two vectors using linear regression");
  const int d = std::min(a.dimen, b.dimen);
  const UsedPairs used{st.options.IgnoreMissing};
  std::int64_t m = 0;
  double sa = 0, sb = 0;
  int first = 0;
  bool varyA = false, varyB = false;
  // Gathers the same counts, sums and variation flags as the correlation does.
  for (int i = 1; i <= d; ++i) {
    const double x = a.p[i], y = b.p[i];
    if (!used(x, y)) continue;
    if (first == 0) first = i;
    ++m;
    sa += x;
    sb += y;
    if (std::fabs(x - a.p[first]) > RealEpsilon) varyA = true;
    if (std::fabs(y - b.p[first]) > RealEpsilon) varyB = true;
  }
  // A constant a would make saa zero and the slope undefined; a constant b is refused too. This
  // also covers the case of no used pair, as neither flag can then be set, so m is above 0 below.
  if (!(varyA && varyB)) {
    ReportLine(st, "Linear Regression cannot be computed!");
    EndCommand(st);
    return false;
  }
  const double ma = sa / m, mb = sb / m;
  double sab = 0, saa = 0;
  for (int i = 1; i <= d; ++i) {
    const double x = a.p[i], y = b.p[i];
    if (!used(x, y)) continue;
    sab += (x - ma) * (y - mb);
    saa += (x - ma) * (x - ma);
  }
  // The least-squares line is b = q + k * a. For a = 1, 2, 3 and b = 3, 5, 7 the means are 2 and
  // 5, sab = 4 and saa = 2, so k = 2 and q = 5 - 2 * 2 = 1.
  const double k = sab / saa;
  const double q = mb - k * ma;
  const bool all = st.options.IgnoreMissing;
  const std::string an = Num(a.oznaka_tabele), bn = Num(b.oznaka_tabele);
  const std::string what = " of V" + bn + " by V" + an;

  vec* e = NewVector(st, d);
  // An estimate needs only a, so a vertex where just b is missing still gets one although it took
  // no part in the fit. The error further down needs both values.
  for (int i = 1; i <= d; ++i)
    e->p[i] = all || !IsMissingValue(a.p[i]) ? mb + k * (a.p[i] - ma) : MissingReal;
  e->vsebina = Num(e->oznaka_tabele) + ". Linear Regression Estimates" + what + " (" + Num(d) + ")";
  const double* est = e->p.data();
  // Made after the estimates, so the errors vector is the one left current and the one whose
  // number goes into the log line. The references a and b and the pointer est survive both
  // NewVector calls, because the vectors themselves do not move.
  vec* r = NewVector(st, d);
  for (int i = 1; i <= d; ++i)
    r->p[i] = all || (!IsMissingValue(b.p[i]) && !IsMissingValue(a.p[i])) ? b.p[i] - est[i]
                                                                          : MissingReal;
  r->vsebina = Num(r->oznaka_tabele) + ". Linear Regression Errors" + what + " (" + Num(d) + ")";

  ReportLine(st, "First vector: " + a.vsebina);
  ReportLine(st, "Second vector: " + b.vsebina);
  // The slope has the sign of sab, since saa is positive. A "+" is added for a rising line, while
  // a negative slope brings its own minus sign, as in "V2=1.00000-0.50000*V1".
  ReportLine(st, "Linear Regression: V" + bn + "=" + Real(q, 5) + (sab >= 0 ? "+" : "") +
                     Real(k, 5) + "*V" + an);
  if (m < d) ReportLine(st, "Number of vertices used: " + Num(m));
  LogLine(st, "V " + Num(r->oznaka_tabele) + " LINREG " + an + " " + bn + " (" + Num(d) + ")");
  EndCommand(st);
  return true;
}

bool VectorRegressionCommand(State& st, const std::string& secondTitle, Selector& selector) {
  const vec* a = st.CurrentVector;
  const vec* b = st.FindVectorByTitle(secondTitle);
  if (a == nullptr || b == nullptr || a->dimen != b->dimen) {
    ShowWarning(st, "Select two vectors of same dimensions first!");
    return false;
  }
  const bool computed = VectorLinearRegression(st, *a, *b);
  // The regression makes two vectors, so the whole list is filled again instead of adding one
  // title as TwoVectorsCommand does.
  if (computed) FillVectorCombo(st, st.CurrentVector, selector);
  return computed;
}

// ---- Polar and Cartesian coordinates ----

bool CartesianToPolarVectors(State& st, const vec& x, const vec& y, bool denormalize) {
  if (x.dimen != y.dimen) {
    ShowWarning(st, "Select two vectors of same dimensions first!");
    return false;
  }
  const int d = x.dimen;
  const std::string xn = Num(x.oznaka_tabele), yn = Num(y.oznaka_tabele);
  const std::string prefix = denormalize ? "Denormalized " : "";
  // Reads one point and, if asked, undoes the window layout that PolarToCartesianVectors applies:
  // centre at 0.5, largest radius 0.4, y growing downward. The window point (0.5, 0.1) becomes X =
  // 0, Y = 1. Both loops use it, so radius and angle come from the same coordinates.
  auto coords = [&](int i, double& X, double& Y) {
    X = x.p[i];
    Y = y.p[i];
    if (denormalize) {
      X = (X - 0.5) / 0.4;
      Y = -((Y - 0.5) / 0.4);
    }
  };
  vec* r = NewVector(st, d);
  for (int i = 1; i <= d; ++i) {
    double X, Y;
    coords(i, X, Y);
    r->p[i] = std::sqrt(X * X + Y * Y);
  }
  r->vsebina = Num(r->oznaka_tabele) + ". " + prefix + "Polar radius of V" + xn + "(x) and V" +
               yn + "(y) (" + Num(d) + ")";
  // The angle is made second and so stays current; its number is the one logged.
  vec* t = NewVector(st, d);
  for (int i = 1; i <= d; ++i) {
    double X, Y;
    coords(i, X, Y);
    t->p[i] = PolarAngle(X, Y) * 180 / std::numbers::pi;
  }
  t->vsebina = Num(t->oznaka_tabele) + ". " + prefix + "Polar angle in degrees of V" + xn +
               "(x) and V" + yn + "(y) (" + Num(d) + ")";
  LogLine(st, "V " + Num(t->oznaka_tabele) + " CARTPOL" + (denormalize ? "N " : " ") + xn + " " +
                  yn + " (" + Num(d) + ")");
  return true;
}

bool PolarToCartesianVectors(State& st, const vec& r, const vec& t, bool normalize) {
  if (r.dimen != t.dimen) {
    ShowWarning(st, "Select two vectors of same dimensions first!");
    return false;
  }
  const int d = r.dimen;
  // The largest radius sets the scale for the normalized form; the plain form does not use it.
  double largest = -RealInfinity;
  for (int i = 1; i <= d; ++i) largest = std::max(largest, r.p[i]);
  if (!(largest > 0)) largest = 0.00001;
  const std::string rn = Num(r.oznaka_tabele), tn = Num(t.oznaka_tabele);
  const std::string prefix = normalize ? "Normalized " : "";
  const double rad = std::numbers::pi / 180;
  vec* x = NewVector(st, d);
  // Normalizing scales the largest radius to 0.4 around the centre 0.5, which keeps the points
  // within 0.1 to 0.9. With largest = 2, radius 2 at angle 0 gives x = 0.9. The scale is not
  // stored, so converting back with denormalize gives radii relative to the largest, here 1.
  for (int i = 1; i <= d; ++i)
    x->p[i] = normalize ? std::cos(t.p[i] * rad) * (0.4 / largest * r.p[i]) + 0.5
                        : std::cos(t.p[i] * rad) * r.p[i];
  x->vsebina = Num(x->oznaka_tabele) + ". " + prefix + "x-coordinate of V" + rn +
               "(radious) and V" + tn + "(angle in degrees) (" + Num(d) + ")";
  vec* y = NewVector(st, d);
  // The factor is negative because y grows downward in the window: radius 2 at 90 degrees with
  // largest = 2 gives y = 0.1, near the top.
  for (int i = 1; i <= d; ++i)
    y->p[i] = normalize ? std::sin(t.p[i] * rad) * (-0.4 / largest * r.p[i]) + 0.5
                        : std::sin(t.p[i] * rad) * r.p[i];
  y->vsebina = Num(y->oznaka_tabele) + ". " + prefix + "y-coordinate of V" + rn +
               "(radious) and V" + tn + "(angle in degrees) (" + Num(d) + ")";
  LogLine(st, "V " + Num(y->oznaka_tabele) + " POLCART" + (normalize ? "N " : " ") + rn + " " +
                  tn + " (" + Num(d) + ")");
  return true;
}

// ---- Class numbers ----

bool ClassesByThresholds(const vec& v, clu1& partition, int n, std::string_view thresholds,
                         std::string* bad) {
  std::vector<double> t;
  std::size_t pos = 0;
  // All thresholds are parsed before any class is written, which is what keeps the partition
  // untouched when one of them is bad.
  for (;;) {
    const std::string token = NextSignedField(thresholds, pos);
    if (token.empty()) break;
    double x;
    if (!ParseRealToken(token, x)) {
      if (bad != nullptr) *bad = token;
      return false;
    }
    t.push_back(x);
  }
  // Limits n to what both arrays hold; classes beyond it keep their old values.
  n = std::min({n, v.dimen, partition.dimen});
  // Later thresholds overwrite earlier ones: the class is 1 + the last k with
  // value > t_k. With suffix minima m_k = min(t_k, t_k+1, ...), which do not
  // decrease, that k is the last one with m_k < value.
  std::vector<double> m(t);
  // Runs from the back so that each entry takes in the minimum already formed behind it.
  // Thresholds 5, 2, 8 become 2, 2, 8. With none or one threshold the body does not run.
  for (std::size_t k = m.size(); k-- > 1;) m[k - 1] = std::min(m[k - 1], m[k]);
  for (int i = 1; i <= n; ++i) {
    const double x = v.p[i];
    // The search gives the number of m_k below x, which is the wanted k. With minima 2, 2, 8 the
    // value 3 gives 2 and so class 3, and the value 2 gives 0 and so class 1, since a value equal
    // to a threshold does not exceed it. Without thresholds every value gets class 1.
    const auto it = std::lower_bound(m.begin(), m.end(), x);  // first m_k >= x
    partition.p[i] = static_cast<std::int32_t>(it - m.begin()) + 1;
  }
  return true;
}

bool ClassesByStep(const vec& v, clu1& partition, int n, double step, double first) {
  // Also refuses a NaN step, which step <= 0 would let through.
  if (!(step > 0)) return false;
  n = std::min({n, v.dimen, partition.dimen});
  const double limit = MissingClass;
  for (int i = 1; i <= n; ++i) {
    const double x = v.p[i];
    std::int32_t cls;
    if (IsMissingValue(x)) {
      cls = MissingClass;
    } else if (first >= x) {
      cls = 1;
    } else {
      // Class 1 ends at first, and each later class covers one more step with its upper end
      // included. With first = 0 and step = 10, the value 10 gives ceil(1) + 1 = 2 and 25 gives
      // ceil(2.5) + 1 = 4.
      double c = std::ceil((x - first) / step) + 1;
      // Tested while c is still a double, as converting a number too large for 32 bits would be
      // undefined. An infinite or NaN estimate ends here too.
      if (!(c < limit)) {
        cls = MissingClass;
      } else {
        // The direct estimate can be one off by rounding; settle it by the
        // defining test.
        while (c > 1 && (c - 2) * step + first >= x) c -= 1;
        while ((c - 1) * step + first < x) c += 1;
        // The correction may have raised c to the limit, so it is tested once more before the
        // conversion.
        cls = c < limit ? static_cast<std::int32_t>(c) : MissingClass;
      }
    }
    partition.p[i] = cls;
  }
  return true;
}

}  // namespace vexal
