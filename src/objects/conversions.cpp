// Conversions among vectors, partitions and permutations.
#include "objects/conversions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/arrays.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "objects/objectio.h"
#include "core/selection.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/permutation_ops.h"
#include "objects/vector_ops.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

// Turns the current vector, partition or permutation into new objects of another kind: parts and
// class summaries of a vector, values copied across, classes cut from values, and compositions.
// The functions follow one path: take the current inputs from State, check them, make the result,
// fill it from index 1, then set the title and log a line naming the inputs. The inputs are held
// in local pointers before a result is made, so the loops keep reading them whatever is current
// afterwards. Dialog functions ask for the parameters and call the matching function.
std::string Num(std::int64_t x) { return std::to_string(x); }

void SetVectorTitle(vec& v, const std::string& what) {
  v.vsebina = Num(v.oznaka_tabele) + ". " + what + " (" + Num(v.dimen) + ")";
}

void SetPartitionTitle(clu1& c, const std::string& what) {
  c.vsebina = Num(c.oznaka_tabele) + ". " + what + " (" + Num(c.dimen) + ")";
}

// The largest number of classes MAKEVECPAR makes from "#<k>".
constexpr std::int32_t kMaxThresholdClasses = 1000000;

}  // namespace

// ---- Subvector and shrinking ----

vec* ExtractSubvector(State& st, std::string_view list) {
  const vec* v = st.CurrentVector;
  const clu1* c = st.CurrentPartition;
  if (v == nullptr || c == nullptr) return nullptr;
  // The loops below use one index for both arrays, so unequal sizes would read past the shorter
  // one.
  if (v->dimen != c->dimen) {
    ShowWarning(st, "Vector and Partition of equal size needed!");
    return nullptr;
  }
  if (!SelectionListValid(list)) {
    ShowWarning(st, BadSelectionListMessage(list));
    return nullptr;
  }
  RangeList ranges;
  ParseRangeList(list, ranges);
  const int n = v->dimen;
  // The selected vertices are counted first, because the new vector gets its size when it is made;
  // a second pass with the same test fills it.
  int count = 0;
  for (int i = 1; i <= n; ++i)
    if (InRangeList(c->p[i], ranges)) ++count;
  vec* r = NewVector(st, count);
  int k = 0;
  for (int i = 1; i <= n; ++i)
    if (InRangeList(c->p[i], ranges)) r->p[++k] = v->p[i];
  const std::string vn = Num(v->oznaka_tabele), cn = Num(c->oznaka_tabele);
  SetVectorTitle(*r, "Extracting from V" + vn + " vertices determined by C" + cn + " " +
                         std::string(list));
  LogLine(st, "V " + Num(r->oznaka_tabele) + " EXTV " + vn + " " + cn + " " + std::string(list) +
                  " (" + Num(count) + ")");
  return r;
}

bool ExtractSubvectorDialog(State& st, std::string& proposal) {
  if (!InputRangeList(st, "Select clusters", std::string(kRangeListPrompt), proposal)) return false;
  return ExtractSubvector(st, "[" + proposal + "]") != nullptr;
}

vec* ShrinkVector(State& st, int keptClass, int mode) {
  const vec* v = st.CurrentVector;
  const clu1* c = st.CurrentPartition;
  // Mode picks the summary: 1 sum, 2 mean, 3 smallest, 4 largest, 5 median. The range test also
  // protects the lookup in kWords below.
  if (v == nullptr || c == nullptr || mode < 1 || mode > 5) return nullptr;
  if (v->dimen != c->dimen) {
    ShowWarning(st, "Vector and Partition of equal size needed!");
    return nullptr;
  }
  const int n = v->dimen;
  // The numbering of the shrunk network: the kept class and 0 exchanged, the
  // classes numbered by first occurrence, every vertex of (former) kept
  // class a shrunk vertex of its own after them.
  intarray classes(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    const std::int32_t x = c->p[i];
    // With kept class 3, the classes 0, 3, 5 become 3, 0, 5. Zero is what the renumbering sets
    // apart, so the kept class has to take its place, and the former class 0 is shrunk like the
    // others. With kept class 0 nothing changes.
    classes[i] = x == keptClass ? 0 : x == 0 ? keptClass : x;
  }
  intarray shrunk;
  int after = 0, before = 0;
  // Afterwards 1..before are the shrunk classes and before+1..after the kept vertices one by one.
  // Classes 5, 2, 5, 0 give the numbers 1, 2, 1, 3 with before = 2 and after = 3.
  CanonicalRenumberZerosApart(classes, shrunk, n, after, before);
  after = std::max(after, 0);

  vec* r = NewVector(st, after);
  double* out = r->p.data();
  const double* x = v->p.data();
  // Vertices whose class is missing or negative keep a number outside
  // 1..after and take part in no value.
  auto target = [&](int i) {
    const std::int32_t t = shrunk[i];
    return t >= 1 && t <= after ? t : 0;
  };
  if (mode == 5) {
    // Members grouped by shrunk vertex (counting sort), then each class's
    // median by selection.
    std::vector<std::int64_t> start(static_cast<std::size_t>(after) + 2, 0);
    for (int i = 1; i <= n; ++i)
      if (const int t = target(i)) ++start[t + 1];
    for (int t = 1; t <= after; ++t) start[t + 1] += start[t];
    std::vector<double> grouped(static_cast<std::size_t>(start[after + 1]));
    // A copy moves forward as the groups fill; start itself must stay as it is, since the median
    // loop takes the group limits from it.
    std::vector<std::int64_t> fill(start.begin(), start.end());
    for (int i = 1; i <= n; ++i)
      if (const int t = target(i)) grouped[fill[t]++] = x[i];
    const bool all = st.options.IgnoreMissing;
    for (int t = 1; t <= after; ++t) {
      auto first = grouped.begin() + start[t];
      auto last = grouped.begin() + start[t + 1];
      // Numbers above before are kept vertices, a group of one, so the value is passed on as it
      // is, even a missing one.
      if (t > before) {
        out[t] = first != last ? *first : 0.0;
        continue;
      }
      // Missing values take no part in the median (unless they are to count).
      if (!all) last = std::partition(first, last, [](double y) { return !IsMissingValue(y); });
      const std::int64_t h = last - first;
      // A class in which no value counts gets a missing median, which also keeps the selection
      // away from an empty range.
      if (h == 0) {
        out[t] = MissingReal;
      } else if (h % 2 == 1) {
        // Puts the middle value in its sorted place without sorting the rest: for 5 values that is
        // offset 2.
        std::nth_element(first, first + h / 2, last);
        out[t] = first[h / 2];
      } else {
        // For an even count this places the upper middle value and leaves the values not above it
        // in front, so the largest of those is the lower middle. For 1, 3, 5, 9 the pair is 3 and
        // 5 and the median 4.
        std::nth_element(first, first + h / 2, last);
        const double upper = first[h / 2];
        const double lower = *std::max_element(first, first + h / 2);
        out[t] = (lower + upper) / 2;
      }
    }
  } else {
    std::vector<std::int64_t> count(static_cast<std::size_t>(after) + 1, 0);
    for (int t = 1; t <= after; ++t)
      out[t] = mode == 3 ? RealInfinity : mode == 4 ? -RealInfinity : 0.0;
    for (int i = 1; i <= n; ++i) {
      const int t = target(i);
      // Skips vertices with no shrunk number, so they affect neither a value nor the count that
      // the mean divides by.
      if (t == 0) continue;
      ++count[t];
      if (mode == 3) out[t] = std::min(out[t], x[i]);
      else if (mode == 4) out[t] = std::max(out[t], x[i]);
      else out[t] += x[i];
    }
    if (mode == 2)
      for (int t = 1; t <= after; ++t)
        if (count[t] > 0) out[t] /= static_cast<double>(count[t]);
  }

  // Indexed by mode, so entry 0 is just a filler. The blanks at both ends join the title: mode 2
  // gives "Shrinking [Mean] in V...".
  static const char* const kWords[] = {"", " [Sum] ", " [Mean] ", " [Min] ", " [Max] ",
                                       " [Median] "};
  const std::string vn = Num(v->oznaka_tabele), cn = Num(c->oznaka_tabele);
  SetVectorTitle(*r, std::string("Shrinking") + kWords[mode] + "in V" + vn +
                         " vertices determined by C" + cn + " [" + Num(keptClass) + "]");
  LogLine(st, "V " + Num(r->oznaka_tabele) + " SHRV " + vn + " " + cn + " [" + Num(keptClass) +
                  "," + Num(mode) + "] (" + Num(after) + ")");
  return r;
}

bool ShrinkVectorDialog(State& st, int mode) {
  if (st.CurrentVector == nullptr || st.CurrentPartition == nullptr ||
      st.CurrentVector->dimen != st.CurrentPartition->dimen) {
    ShowWarning(st, "Vector and Partition of equal size needed!");
    return false;
  }
  // Class 0 is the proposed answer.
  std::int32_t kept = 0;
  if (!InputInteger(st, "Do no shrink selected cluster", "Select cluster that will not be shrunk",
                    kept))
    return false;
  return ShrinkVector(st, kept, mode) != nullptr;
}

// ---- Values of partitions and permutations ----

vec* VectorFromPartition(State& st) {
  const clu1* c = st.CurrentPartition;
  if (c == nullptr) return nullptr;
  vec* r = NewVector(st, c->dimen);
  // Class numbers are 32-bit integers, which a double holds exactly, so nothing is rounded.
  for (int i = 1; i <= c->dimen; ++i) r->p[i] = c->p[i];
  SetVectorTitle(*r, "From partition " + Num(c->oznaka_tabele));
  LogLine(st, "V " + Num(r->oznaka_tabele) + " MVEC " + Num(c->oznaka_tabele) + " (" +
                  Num(c->dimen) + ")");
  return r;
}

vec* VectorFromPermutation(State& st) {
  const clu1* p = st.CurrentPermutation;
  if (p == nullptr) return nullptr;
  vec* r = NewVector(st, p->dimen);
  for (int i = 1; i <= p->dimen; ++i) r->p[i] = p->p[i];
  SetVectorTitle(*r, "From Permutation " + Num(p->oznaka_tabele));
  LogLine(st, "V " + Num(r->oznaka_tabele) + " MAKEPERMVEC " + Num(p->oznaka_tabele) + " (" +
                  Num(p->dimen) + ")");
  return r;
}

clu1* PermutationFromVector(State& st) {
  const vec* v = st.CurrentVector;
  if (v == nullptr) return nullptr;
  const int n = v->dimen;
  // Sorts a copy, with the unused element 0 included so that the numbering from 1 fits; the vector
  // itself keeps its order.
  realarray keys(v->p.begin(), v->p.begin() + n + 1);
  intarray index;
  SortRealsWithIndex(keys, index, n);
  clu1* p = MakePermutation(st, n);
  for (int i = 1; i <= n; ++i) p->p[i] = index[i];
  SetPartitionTitle(*p, "From Vector " + Num(v->oznaka_tabele));
  LogLine(st, "P " + Num(p->oznaka_tabele) + " MAKEVECPERM " + Num(v->oznaka_tabele) + " (" +
                  Num(n) + ")");
  return p;
}

// ---- Partitions from values ----

clu1* PartitionFromVectorByThresholds(State& st, const std::string& text) {
  const vec* v = st.CurrentVector;
  if (v == nullptr) return nullptr;
  const int n = v->dimen;
  std::string list = text;
  std::string reported;
  // Text beginning with "#" gives a number of classes, from which the thresholds are worked out;
  // other text is taken as the thresholds themselves.
  if (!text.empty() && text[0] == '#') {
    std::size_t pos = 1;
    const std::string field = NextSignedField(text, pos);
    std::int32_t k = 0;
    if (!ParseIntToken(field, k) || k < 1 || k > kMaxThresholdClasses) {
      ShowWarning(st, "Number of clusters expected after #, between 1 and " +
                          Num(kMaxThresholdClasses) + ": " + text);
      return nullptr;
    }
    // The range of the values present (missing values are left out unless
    // they are to count), as the question showed it.
    double largest = -RealInfinity, smallest = RealInfinity;
    for (int i = 1; i <= n; ++i) {
      const double x = v->p[i];
      if (IsMissingValue(x) && !st.options.IgnoreMissing) continue;
      largest = std::max(largest, x);
      smallest = std::min(smallest, x);
    }
    list.clear();
    // A request for k classes needs k-1 thresholds, spaced from the smallest value upwards and
    // stopping short of the largest. For k = 5 and values from 0 to 8 they are 0, 2, 4, 6. With k
    // = 1 the loop does not run, so there is no division by zero.
    for (std::int32_t j = 0; j <= k - 2; ++j) {
      list += RealToStr(0, 5, smallest + (largest - smallest) * j / (k - 1));
      list += ' ';
    }
    reported = " Selected number of clusters: " + std::string(Utf8Left(text.substr(1), 100));
  } else {
    reported = " Selected thresholds: " + text;
  }
  // The thresholds are checked before anything is made.
  std::string bad;
  vec probe;
  clu1 none;
  // A trial run on an empty vector, with n = 0, looks at the list alone. A bad threshold therefore
  // ends the call before a partition number is used.
  if (!ClassesByThresholds(probe, none, 0, list, &bad)) {
    ShowWarning(st, "Threshold is not a number: " + bad);
    return nullptr;
  }
  clu1* c = MakePartition(st, n);
  // Vertices begin in class 1, so one that ClassesByThresholds leaves alone ends up there.
  std::fill(c->p.begin() + 1, c->p.end(), 1);
  ClassesByThresholds(*v, *c, n, list);
  ReportLine(st, reported);
  // The title and the log carry the text as given, such as "#5", not the thresholds worked out
  // from it.
  SetPartitionTitle(*c, "From Vector " + Num(v->oznaka_tabele) + " [" + text + "]");
  LogLine(st, "C " + Num(c->oznaka_tabele) + " MAKEVECPAR " + Num(v->oznaka_tabele) + " [" + text +
                  "] (" + Num(n) + ")");
  return c;
}

clu1* PartitionFromVectorByStep(State& st, double step, double first) {
  const vec* v = st.CurrentVector;
  if (v == nullptr) return nullptr;
  // Written as a negated test so that a step that is not a number is refused along with zero and
  // negative ones.
  if (!(step > 0)) {
    ShowWarning(st, "Step must be a positive number!");
    return nullptr;
  }
  const int n = v->dimen;
  clu1* c = MakePartition(st, n);
  ClassesByStep(*v, *c, n, step, first);
  // The title and the log give the first threshold before the step, the reverse of the order of
  // the parameters.
  SetPartitionTitle(*c, "From Vector " + Num(v->oznaka_tabele) + " [" + RealToStr(0, 3, first) + "," +
                            RealToStr(0, 3, step) + "]");
  LogLine(st, "C " + Num(c->oznaka_tabele) + " MAKEVECPARSTEP " + Num(v->oznaka_tabele) + " [" +
                  LoggedReal(first, 3) + "," + LoggedReal(step, 3) + "] (" + Num(n) + ")");
  return c;
}

clu1* PartitionFromVectorByTruncation(State& st) {
  const vec* v = st.CurrentVector;
  if (v == nullptr) return nullptr;
  const int n = v->dimen;
  clu1* c = MakePartition(st, n);
  for (int i = 1; i <= n; ++i) {
    // The sign and the fraction are dropped, so 2.7 and -2.7 both give class 2. The value stays a
    // double until its range has been tested, because converting one that does not fit an integer
    // is undefined.
    const double t = std::trunc(std::fabs(v->p[i]));
    // Values beyond the integer range stay infinite (missing) classes.
    c->p[i] = std::isnan(t) ? MissingClass
                            : t >= Infinity ? Infinity : static_cast<std::int32_t>(t);
  }
  SetPartitionTitle(*c, "Absolute Truncating Vector V" + Num(v->oznaka_tabele));
  LogLine(st, "C " + Num(c->oznaka_tabele) + " MAKETRUNCPAR " + Num(v->oznaka_tabele) + " (" +
                  Num(n) + ")");
  return c;
}

bool PartitionFromVectorDialog(State& st) {
  if (st.CurrentVector == nullptr) return false;
  st.CurrentLine.clear();
  double largest = 0, smallest = 0;
  std::string answer;
  // A cancelled question returns before BeginCommand, so there is no command to end.
  if (!InputDividingValuesText(st, largest, smallest, true, answer)) return false;
  BeginCommand(st, "Transforming Vector to Partition");
  const clu1* c = PartitionFromVectorByThresholds(st, answer);
  // The command begun above has to be ended on this path too; a refused threshold text arrives
  // here after its warning.
  if (c == nullptr) {
    EndCommandNoTime(st);
    return false;
  }
  EndCommand(st);
  return true;
}

bool PartitionFromVectorByStepDialog(State& st) {
  if (st.CurrentVector == nullptr) return false;
  double first = 0, step = 1;
  if (!InputThresholdAndStep(st, first, step)) return false;
  BeginCommand(st, "Transforming Vector to Partition");
  const clu1* c = PartitionFromVectorByStep(st, step, first);
  // Reached when the step was refused; the begun command is still ended.
  if (c == nullptr) {
    EndCommandNoTime(st);
    return false;
  }
  EndCommand(st);
  return true;
}

// ---- Class sizes and extremes ----

clu1* ClusterSizesAndExtremes(State& st) {
  const clu1* c = st.CurrentPartition;
  if (c == nullptr) return nullptr;
  const int n = c->dimen;
  std::int32_t k = 0;
  // The largest class below the missing code sets the length of the results. With no positive
  // class k stays 0 and the results are empty.
  for (int i = 1; i <= n; ++i)
    if (c->p[i] < MissingClass) k = std::max(k, c->p[i]);
  // The vector is optional: one of another size is passed over silently, and only the sizes are
  // made.
  const vec* v = st.CurrentVector != nullptr && st.CurrentVector->dimen == n ? st.CurrentVector
                                                                             : nullptr;
  const std::string cn = Num(c->oznaka_tabele);
  clu1* sizes = MakePartition(st, k);
  for (int i = 1; i <= n; ++i) {
    const std::int32_t x = c->p[i];
    // Counts straight into the new partition, which relies on its values starting at 0. Classes 1,
    // 3, 3 give the sizes 1, 0, 2; zero, negative and missing classes are not counted.
    if (x >= 1 && x <= k) ++sizes->p[x];
  }
  SetPartitionTitle(*sizes, "Number of vertices in clusters of C" + cn);
  if (v != nullptr) {
    const std::string vn = Num(v->oznaka_tabele);
    vec* maxima = NewVector(st, k);
    // A class without vertices keeps this start value in the result. The comparison below is
    // strict and false for a value that is not a number, so such a value never becomes the
    // maximum.
    std::fill(maxima->p.begin() + 1, maxima->p.end(), -static_cast<double>(Infinity));
    for (int i = 1; i <= n; ++i) {
      const std::int32_t x = c->p[i];
      if (x >= 1 && x <= k && v->p[i] > maxima->p[x]) maxima->p[x] = v->p[i];
    }
    SetVectorTitle(*maxima, "Max in V" + vn + " according to C" + cn);
    // Made after the maxima, so it has the later place and number of the two vectors. The loop
    // still reads the input through v, not through the current vector.
    vec* minima = NewVector(st, k);
    std::fill(minima->p.begin() + 1, minima->p.end(), static_cast<double>(Infinity));
    for (int i = 1; i <= n; ++i) {
      const std::int32_t x = c->p[i];
      if (x >= 1 && x <= k && v->p[i] < minima->p[x]) minima->p[x] = v->p[i];
    }
    SetVectorTitle(*minima, "Min in V" + vn + " according to C" + cn);
    // One line stands for all three objects and names just the partition, so the two vectors must
    // be made in the same order whenever the command is run again.
    LogLine(st, "C " + Num(sizes->oznaka_tabele) + " INFPARVEC " + cn + " " + vn + " (" + Num(k) +
                    ")");
  } else {
    LogLine(st, "C " + Num(sizes->oznaka_tabele) + " INFPAR " + cn + " (" + Num(k) + ")");
  }
  // The sizes become current last, once the input partition is no longer needed.
  st.CurrentPartition = sizes;
  return sizes;
}

// ---- Compositions ----

namespace {

// The result is as long as x, and its value i is the vector's value at place x[i]; the two inputs
// may differ in size.
vec* Compose(State& st, const clu1* x, const char letter, const char* keyword) {
  const vec* v = st.CurrentVector;
  if (x == nullptr || v == nullptr) return nullptr;
  const int n = x->dimen;
  vec* r = NewVector(st, n);
  for (int i = 1; i <= n; ++i) {
    const std::int32_t at = x->p[i];
    // A place outside the vector gives infinity instead of reading past its end. For x = 2, 0, 5
    // and the vector 10, 20 the result is 20, infinity, infinity.
    r->p[i] = at >= 1 && at <= v->dimen ? v->p[at] : RealInfinity;
  }
  const std::string xn = Num(x->oznaka_tabele), vn = Num(v->oznaka_tabele);
  SetVectorTitle(*r, std::string("Functional Composition ") + letter + xn + "*V" + vn);
  LogLine(st, "V " + Num(r->oznaka_tabele) + " " + keyword + " " + xn + " " + vn + " (" + Num(n) +
                  ")");
  return r;
}

}  // namespace

vec* ComposePartitionVector(State& st) {
  return Compose(st, st.CurrentPartition, 'C', "FUNCCOMPPARTVECT");
}

vec* ComposePermutationVector(State& st) {
  // A permutation in which NoValueTwice finds a repeat is refused before a vector is made. A
  // missing permutation passes this test and is turned away by Compose.
  if (st.CurrentPermutation != nullptr && !NoValueTwice(st, *st.CurrentPermutation)) return nullptr;
  return Compose(st, st.CurrentPermutation, 'P', "FUNCCOMPPERMVECT");
}

}  // namespace vexal
