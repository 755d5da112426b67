// Helpers on the 1-based per-vertex arrays of the partition, permutation and vector commands.
#include "core/arrays.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <utility>

#include "core/selection.h"
#include "core/state.h"

namespace vexal {

namespace {

// How many of elements 1..n an input array holds.
template <class T, class A>
int Span(const std::vector<T, A>& a, int n) {
  if (n <= 0 || a.size() < 2) return 0;
  return static_cast<int>(std::min(static_cast<std::size_t>(n), a.size() - 1));
}

// Grows an output array to hold elements 1..n.
template <class T>
void Fit(std::vector<T>& a, int n) {
  if (n >= 0 && a.size() < static_cast<std::size_t>(n) + 1) a.resize(static_cast<std::size_t>(n) + 1);
}

// Class values up to this bound are numbered through a direct table; larger
// ones (rare: classes taken from years, codes, ...) through a map, so that a
// partition never costs memory in proportion to its largest value.
std::size_t DenseLimit(int n) { return 2 * static_cast<std::size_t>(n) + (std::size_t{1} << 20); }

// ---- The heap sort ----

// Whether x takes precedence over y in the sift: ascending keeps the larger
// key up in the heap, descending the smaller; equal keys count as winning.
template <bool Desc>
inline bool Wins(double x, double y) {
  if constexpr (Desc)
    return x <= y;
  else
    return x >= y;
}

// Sorts positions 1..n of a sequence. The sequence gives the key at a
// position, reads and writes a whole record, and the key of a record. The
// steps (the start of the heap at n div 2 + 1, the right child winning ties,
// the stop on an equal key) fix the order of equal keys.
template <bool Desc, class S>
void HeapSort(S& s, std::size_t n) {
  if (n < 2) return;
  std::size_t l = n / 2 + 1;
  std::size_t r = n;
  while (r > 1) {
    typename S::Rec rec;
    if (l > 1) {
      --l;
      rec = s.Get(l);
    } else {
      rec = s.Get(r);
      s.Put(r, s.Get(1));
      --r;
    }
    const double v = s.KeyOf(rec);
    std::size_t i = l;
    std::size_t j = 2 * i;
    while (j <= r) {
      if (j < r && Wins<Desc>(s.Key(j + 1), s.Key(j))) ++j;
      if (Wins<Desc>(v, s.Key(j))) break;
      s.Put(i, s.Get(j));
      i = j;
      j = 2 * j;
    }
    s.Put(i, rec);
  }
}

struct RealsWithIndex {
  struct Rec {
    double v;
    std::int32_t w;
  };
  double* a;
  std::int32_t* t;
  double Key(std::size_t i) const { return a[i]; }
  static double KeyOf(const Rec& r) { return r.v; }
  Rec Get(std::size_t i) const { return {a[i], t[i]}; }
  void Put(std::size_t i, const Rec& r) {
    a[i] = r.v;
    t[i] = r.w;
  }
};

struct ValuedLines {
  using Rec = ValuedLine;
  ValuedLine* a;
  double Key(std::size_t i) const { return a[i].val; }
  static double KeyOf(const Rec& r) { return r.val; }
  Rec Get(std::size_t i) const { return a[i]; }
  void Put(std::size_t i, const Rec& r) { a[i] = r; }
};

template <bool Desc>
void SortWithIndex(realarray& keys, intarray& index, int n) {
  const int m = Span(keys, n);
  Fit(index, m);
  for (int i = 1; i <= m; ++i) index[i] = i;
  RealsWithIndex s{keys.data(), index.data()};
  HeapSort<Desc>(s, static_cast<std::size_t>(m));
}

// Membership in a selection list. Short lists are searched as they are; a
// long one is merged into sorted disjoint ranges first, so that selecting
// over millions of vertices stays near-linear whatever the list's length.
class Selection {
 public:
  explicit Selection(std::string_view text) {
    ParseRangeList(text, list_);
    if (list_.size() <= kShort) return;
    std::vector<std::pair<std::int64_t, std::int64_t>> r;
    r.reserve(list_.size());
    for (const RangeNode& x : list_)
      if (x.low <= x.high) r.emplace_back(x.low, x.high);
    std::sort(r.begin(), r.end());
    for (const auto& [lo, hi] : r) {
      if (!merged_.empty() && lo <= merged_.back().second + 1)
        merged_.back().second = std::max(merged_.back().second, hi);
      else
        merged_.emplace_back(lo, hi);
    }
  }
  ~Selection() { FreeRangeList(list_); }

  bool Contains(std::int32_t value) const {
    if (list_.size() <= kShort) return InRangeList(value, list_);
    // The last merged range starting at or below the value.
    auto it = std::upper_bound(merged_.begin(), merged_.end(), value,
                               [](std::int64_t v, const auto& x) { return v < x.first; });
    return it != merged_.begin() && value <= std::prev(it)->second;
  }

 private:
  static constexpr std::size_t kShort = 8;
  RangeList list_;
  std::vector<std::pair<std::int64_t, std::int64_t>> merged_;
};

}  // namespace

// ---- Filling, copying, comparing ----

void ZeroIntArray(intarray& a, int n) {
  const int m = Span(a, n);
  if (m > 0) std::fill(a.begin() + 1, a.begin() + 1 + m, 0);
}

void FillIntArrayMissing(intarray& a, int n) {
  const int m = Span(a, n);
  if (m > 0) std::fill(a.begin() + 1, a.begin() + 1 + m, MissingClass);
}

void CopyIntArray(const intarray& source, intarray& target, int n) {
  const int m = Span(source, n);
  if (m == 0 || &source == &target) return;
  Fit(target, m);
  std::copy(source.begin() + 1, source.begin() + 1 + m, target.begin() + 1);
}

void CopyPartitionValues(const clu1& source, clu1& target, int n) {
  CopyIntArray(source.p, target.p, n);
}

void MirrorIntoPartition(const intarray& source, clu1& target, int n) {
  const int m = Span(source, n);
  if (m == 0) return;
  if (&source == &target.p) {
    std::reverse(target.p.begin() + 1, target.p.begin() + 1 + m);
    return;
  }
  Fit(target.p, m);
  for (int i = 1; i <= m; ++i) target.p[i] = source[m + 1 - i];
}

bool IntArraysDiffer(const intarray& first, const intarray& second, int n) {
  const int a = Span(first, n), b = Span(second, n);
  if (a != b) return true;
  if (a == 0) return false;
  return !std::equal(first.begin() + 1, first.begin() + 1 + a, second.begin() + 1);
}

void InvertPermutation(const intarray& p, intarray& inverse, int n) {
  const int m = Span(p, n);
  if (m == 0) return;
  if (&p == &inverse) {
    intarray copy(p.begin(), p.begin() + 1 + m);
    InvertPermutation(copy, inverse, m);
    return;
  }
  Fit(inverse, m);
  std::fill(inverse.begin() + 1, inverse.begin() + 1 + m, MissingClass);
  for (int i = 1; i <= m; ++i)
    if (p[i] >= 1 && p[i] <= m) inverse[p[i]] = i;
}

double MeanOfIntegers(const intarray& a, int n) {
  const int m = Span(a, n);
  if (m < 1) return 0;
  std::int64_t sum = 0;
  for (int i = 1; i <= m; ++i) sum += a[i];
  return static_cast<double>(sum) / m;
}

void BinarizeByList(const intarray& values, intarray& result, int n, std::string_view listText) {
  const int m = Span(values, n);
  Fit(result, m);
  const Selection selection(listText);
  for (int i = 1; i <= m; ++i) result[i] = selection.Contains(values[i]) ? 1 : 0;
}

void ReplaceListedValues(const intarray& values, intarray& result, int n,
                         std::string_view listText, std::int32_t newValue) {
  const int m = Span(values, n);
  Fit(result, m);
  const Selection selection(listText);
  for (int i = 1; i <= m; ++i) result[i] = selection.Contains(values[i]) ? newValue : values[i];
}

// ---- Sorting and ordering ----

void SortRealsWithIndex(realarray& keys, intarray& index, int n) {
  SortWithIndex<false>(keys, index, n);
}

void SortRealsWithIndexDesc(realarray& keys, intarray& index, int n) {
  SortWithIndex<true>(keys, index, n);
}

void SortLinePointersDesc(const net1& net, std::vector<linesp>& a, int n) {
  const int m = Span(a, n);
  ValuedLineArray valued(static_cast<std::size_t>(m) + 1);
  for (int i = 1; i <= m; ++i) valued[i] = {net.L(a[i]).val, a[i]};
  SortValuedLinesDesc(valued, m);
  for (int i = 1; i <= m; ++i) a[i] = valued[i].x;
}

void SortValuedLinesDesc(ValuedLineArray& a, int n) {
  ValuedLines s{a.data()};
  HeapSort<true>(s, static_cast<std::size_t>(Span(a, n)));
}

// The heap sort of the keys class[v] + v/(n + 1) gives the vertices by class
// and within a class by number, since the keys are all different. With large
// class values (the missing class above all) and many vertices, those keys
// round together and the order within a class would come out scrambled, so
// the same order is produced here from the integers themselves.
void SortVerticesByCluster(const intarray& classes, intarray& permutation, int n) {
  const int m = Span(classes, n);
  if (m == 0) return;
  if (&classes == &permutation) {
    const intarray copy(classes.begin(), classes.begin() + 1 + m);
    SortVerticesByCluster(copy, permutation, m);
    return;
  }
  Fit(permutation, m);
  for (int v = 1; v <= m; ++v) permutation[v] = v;
  std::sort(permutation.begin() + 1, permutation.begin() + 1 + m,
            [&](std::int32_t a, std::int32_t b) {
              return classes[a] != classes[b] ? classes[a] < classes[b] : a < b;
            });
}

// ---- Shuffles and random partitions ----

void FillRandomPermutation(Random& random, intarray& a, int n) {
  if (n < 0) n = 0;
  Fit(a, n);
  for (int i = 1; i <= n; ++i) a[i] = i;
  ShuffleInts(random, a, n);
}

void ShuffleInts(Random& random, intarray& a, int n) {
  const int m = Span(a, n);
  for (int j = m; j >= 2; --j) std::swap(a[j], a[random.Below(j) + 1]);
}

bool FillRandomPartition(State& st, intarray& result, intarray& scratch, int n, int k) {
  if (k < 1) return false;
  if (n < 0) n = 0;
  st.Randomize();
  FillRandomPermutation(st.random, result, n);
  FillRandomPermutation(st.random, scratch, k);
  for (int v = 1; v <= n; ++v) result[v] = scratch[((result[v] - 1) % k) + 1];
  return true;
}

bool FillRandomTwoModePartition(State& st, int rows, int columns, int rowClasses,
                                int columnClasses, intarray& result) {
  if (rows < 0 || columns < 0 || rowClasses < 1 || columnClasses < 1) return false;
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  if (std::int64_t{rows} + columns > kMax - 1 || std::int64_t{rowClasses} + columnClasses > kMax)
    return false;
  intarray rowPart, columnPart, scratch;
  FillRandomPartition(st, rowPart, scratch, rows, rowClasses);
  FillRandomPartition(st, columnPart, scratch, columns, columnClasses);
  Fit(result, rows + columns);
  for (int i = 1; i <= rows; ++i) result[i] = rowPart[i];
  for (int i = 1; i <= columns; ++i) result[rows + i] = rowClasses + columnPart[i];
  return true;
}

void SplitPermutationIntoGroups(const intarray& permutation, intarray& partition, int n, int k) {
  if (k < 1) return;
  const int m = Span(permutation, n);
  Fit(partition, m);
  const int q = m / k, r = m % k;
  int pos = 1;
  for (int g = 1; g <= k && pos <= m; ++g) {
    const int end = pos + q + (g <= r ? 1 : 0);
    for (; pos < end; ++pos) {
      const std::int32_t v = permutation[pos];
      if (v >= 1 && v <= m) partition[v] = g;
    }
  }
}

// ---- Renumbering ----

int CanonicalRenumber(const intarray& classes, intarray& result, int n, bool zeroIsClass) {
  const int m = Span(classes, n);
  Fit(result, m);
  std::int32_t top = 0;
  for (int v = 1; v <= m; ++v)
    if (classes[v] > top && classes[v] < MissingClass) top = classes[v];
  const auto numbered = [&](std::int32_t c) {
    return c > 0 ? c < MissingClass : (c == 0 && zeroIsClass);
  };
  // Each vertex is read before it is written, so the arrays may coincide.
  std::int32_t next = 1;
  if (static_cast<std::size_t>(top) <= DenseLimit(m)) {
    std::vector<std::int32_t> number(static_cast<std::size_t>(top) + 1, 0);
    for (int v = 1; v <= m; ++v) {
      const std::int32_t c = classes[v];
      if (!numbered(c)) {
        result[v] = c;
        continue;
      }
      std::int32_t& x = number[c];
      if (x == 0) x = next++;
      result[v] = x;
    }
  } else {
    std::unordered_map<std::int32_t, std::int32_t> number;
    for (int v = 1; v <= m; ++v) {
      const std::int32_t c = classes[v];
      if (!numbered(c)) {
        result[v] = c;
        continue;
      }
      const auto [it, added] = number.try_emplace(c, next);
      if (added) ++next;
      result[v] = it->second;
    }
  }
  return next;
}

void CanonicalRenumberZerosApart(const intarray& classes, intarray& result, int n,
                                 int& countAfter, int& countBefore) {
  const int m = Span(classes, n);
  countBefore = CanonicalRenumber(classes, result, m, false) - 1;
  int count = countBefore;
  for (int v = 1; v <= m; ++v)
    if (result[v] == 0) result[v] = ++count;
  countAfter = count;
}

void RenumberByDecreasingSize(const intarray& partition, intarray& result, int n) {
  const int m = Span(partition, n);
  Fit(result, m);
  std::int32_t top = 0;
  for (int v = 1; v <= m; ++v)
    if (partition[v] > top && partition[v] < MissingClass) top = partition[v];
  const auto ranked = [&](std::int32_t c) { return c >= 1 && c <= top; };

  if (static_cast<std::size_t>(top) <= DenseLimit(m) / 2) {
    // Every class 1..top takes part in the sort, the empty ones too: they
    // go last, and their places in the heap decide the order of ties.
    realarray count(static_cast<std::size_t>(top) + 1, 0.0);
    for (int v = 1; v <= m; ++v)
      if (ranked(partition[v])) count[partition[v]] += 1;
    intarray byRank, rank;
    SortRealsWithIndexDesc(count, byRank, top);
    InvertPermutation(byRank, rank, top);
    for (int v = 1; v <= m; ++v) {
      const std::int32_t c = partition[v];
      result[v] = ranked(c) ? rank[c] : c;
    }
    return;
  }

  // Class values far above the number of vertices: only the classes that
  // occur are sorted (in increasing order of their values), which gives the
  // same ranks except possibly among classes of equal size.
  std::vector<std::int32_t> used;
  used.reserve(static_cast<std::size_t>(m));
  for (int v = 1; v <= m; ++v)
    if (ranked(partition[v])) used.push_back(partition[v]);
  std::sort(used.begin(), used.end());
  std::vector<std::int32_t> value(1, 0);  // value[i]: the i-th class that occurs
  realarray count(1, 0.0);
  for (std::size_t i = 0; i < used.size(); ++i) {
    if (i == 0 || used[i] != used[i - 1]) {
      value.push_back(used[i]);
      count.push_back(0);
    }
    count.back() += 1;
  }
  const int d = static_cast<int>(value.size()) - 1;
  intarray byRank, rank;
  SortRealsWithIndexDesc(count, byRank, d);
  InvertPermutation(byRank, rank, d);
  for (int v = 1; v <= m; ++v) {
    const std::int32_t c = partition[v];
    if (!ranked(c)) {
      result[v] = c;
      continue;
    }
    const auto i = std::lower_bound(value.begin() + 1, value.end(), c) - value.begin();
    result[v] = rank[i];
  }
}

}  // namespace vexal
