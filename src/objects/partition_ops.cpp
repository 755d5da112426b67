// Operations that make a new partition out of partitions, a list of classes or a few numbers.
#include "objects/partition_ops.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/arrays.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "objects/objectio.h"
#include "core/safesave.h"
#include "objects/partition_tables.h"
#include "objects/partitions.h"
#include "core/selection.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

namespace {

// Shared by the workers and by the front ends that test their operands before prompting, so a
// wrong choice gives the same warning wherever it is caught.
const char* const kSameDimensions2 = "Select two partitions of same dimensions first!";
const char* const kTwoPartitions = "Select two partitions first!";

// The pieces of titles and log lines: for partition number 3 of dimension 10, Num gives "3", C
// gives "C3" and Dim gives " (10)". Dim brings its own leading blank, so Done appends it without a
// separator.
std::string Num(const clu1& c) { return std::to_string(c.oznaka_tabele); }
std::string C(const clu1& c) {
  std::string s = "C";
  return s.append(Num(c));
}
std::string Dim(const clu1& c) { return " (" + std::to_string(c.dimen) + ")"; }

// One optional plus sign, then 1 to 10 digits with a value up to 2147483647. A lone "+" fails
// because nothing is left after the sign.
bool IsNumberPart(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  // The length limit comes before the loop so that v stays at or below 9999999999, which 64 bits
  // hold; the real upper bound is tested only at the end.
  if (s.empty() || s.size() > 10) return false;
  std::int64_t v = 0;
  for (const char ch : s) {
    if (ch < '0' || ch > '9') return false;
    v = v * 10 + (ch - '0');
  }
  return v <= std::numeric_limits<std::int32_t>::max();
}

// Matches "from" in upper, lower or mixed case, folding ASCII letters only, so the result does not
// depend on the locale.
bool IsFromWord(std::string_view s) {
  if (s.size() != 4) return false;
  static constexpr char kFrom[] = "from";
  for (std::size_t k = 0; k < 4; ++k) {
    char ch = s[k];
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (ch != kFrom[k]) return false;
  }
  return true;
}

// Expects one list element with its blanks already removed. Accepted are "5", "3-7", "3-*" and
// "from-7"; "-5", "5-", "*" and "1-2-3" are refused, since the split is at the first dash and each
// side must then be complete. "7-3" passes as well, but ClassSelection drops a range whose low end
// is above its high end.
bool ElementValid(std::string_view e) {
  if (e.empty()) return true;  // "1,,2" gives no range
  const std::size_t dash = e.find('-');
  if (dash == std::string_view::npos) return IsNumberPart(e);
  const std::string_view a = e.substr(0, dash), b = e.substr(dash + 1);
  // Stars are allowed only as the upper end, and only when nothing else stands there: "3-*"
  // passes, "3-1*" does not. This test comes before the one for "from", so "from-*" is refused.
  if (b.find('*') != std::string_view::npos)
    return IsNumberPart(a) && b.find_first_not_of('*') == std::string_view::npos;
  if (IsFromWord(a)) return IsNumberPart(b);
  return IsNumberPart(a) && IsNumberPart(b);
}

// Membership in a list of classes; a long list is merged into sorted
// disjoint ranges, so that a test costs log of the list's length.
class ClassSelection {
 public:
  // Expects text that ClassListValid has accepted. The result is sorted and without overlaps,
  // which the binary search in Contains depends on.
  explicit ClassSelection(std::string_view list) {
    RangeList parsed;
    ParseRangeList(list, parsed);
    for (const RangeNode& x : parsed)
      if (x.low <= x.high) ranges_.emplace_back(x.low, x.high);
    std::sort(ranges_.begin(), ranges_.end());
    std::vector<std::pair<std::int64_t, std::int64_t>> merged;
    for (const auto& [lo, hi] : ranges_) {
      // Sorting put the low ends in order, so a range can only touch the last merged one. The + 1
      // also joins neighbours, as class numbers are whole: 1-3, 4-6 and 5-9 become 1-9. The
      // maximum keeps the longer end when one range lies inside another, as 2-3 in 1-10.
      if (!merged.empty() && lo <= merged.back().second + 1)
        merged.back().second = std::max(merged.back().second, hi);
      else
        merged.emplace_back(lo, hi);
    }
    ranges_.swap(merged);
  }
  bool Contains(std::int64_t v) const {
    // With up to four ranges a plain scan is enough; an empty list contains nothing.
    if (ranges_.size() <= 4) {
      for (const auto& [lo, hi] : ranges_)
        if (lo <= v && v <= hi) return true;
      return false;
    }
    // Finds the first range that starts above v; the one before it is the only range that can hold
    // v. With ranges starting at 1, 5, 10, 20 and 30 and v = 12, the search stops at 20 and the
    // end of the range from 10 decides. At begin() v lies below all ranges.
    auto it = std::upper_bound(ranges_.begin(), ranges_.end(), v,
                               [](std::int64_t x, const auto& r) { return x < r.first; });
    return it != ranges_.begin() && v <= std::prev(it)->second;
  }

 private:
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges_;
};

// Hands the condition back, so callers can test and leave in one statement. The condition is
// evaluated before the call, so null tests must come first inside it, joined by &&.
bool Need(State& st, bool ok, const char* message) {
  if (!ok) ShowWarning(st, message);
  return ok;
}

// Workers call this before TryNewPartition, so that a mistyped list is refused while there is no
// new partition yet.
bool ListOk(State& st, const std::string& list) {
  if (ClassListValid(list)) return true;
  ShowWarning(st, ClassListMessage(list));
  return false;
}

// Null operands give false, so the results of FindPartitionByTitle can be passed without a test of
// their own. The stored values must also match dimen in both partitions, because the element-wise
// loops read p[1] to p[dimen] of each.
bool SameDimension(const clu1* a, const clu1* b) {
  return a != nullptr && b != nullptr && ValueCount(*a) == a->dimen && a->dimen == b->dimen &&
         ValueCount(*b) == b->dimen && a->dimen > 0;
}

// Titles the new partition, logs "C <new> <what> (<n>)".
clu1* Done(State& st, clu1* c, const std::string& title, const std::string& logText) {
  SetObjectTitle(*c, title);
  // The number after "C" is that of the new partition, those in logText belong to its sources: the
  // sum of C1 and C2 of dimension 10, made as C3, is logged as "C 3 ADDP 1 2 (10)".
  LogLine(st, "C " + Num(*c) + " " + logText + Dim(*c));
  return c;
}

// The common shape of the element-wise operations of two partitions of the
// same dimension.
template <class F>
clu1* Elementwise(State& st, const clu1* first, const clu1* second, const std::string& title,
                  const std::string& logText, F f) {
  // The operands must have passed SameDimension, since the length of the first bounds the reading
  // of both. When no partition can be made, null is returned and nothing is titled or logged.
  const int n = first->dimen;
  clu1* c = TryNewPartition(st, n, true);
  if (c == nullptr) return nullptr;
  const std::int32_t* a = first->p.data();
  const std::int32_t* b = second->p.data();
  std::int32_t* r = c->p.data();
  // Vertices are numbered from 1, so slot 0 is left out here and in the other loops over p.
  for (int v = 1; v <= n; ++v) r[v] = f(a[v], b[v]);
  return Done(st, c, title, logText);
}

// A sum outside 32 bits becomes the missing class; it is neither wrapped nor cut to the nearest
// limit. 2000000000 + 2000000000 = 4000000000 gives MissingClass.
std::int32_t ClampSum(std::int64_t s) {
  return s > std::numeric_limits<std::int32_t>::max() || s < std::numeric_limits<std::int32_t>::min()
             ? MissingClass
             : static_cast<std::int32_t>(s);
}

// Takes a worker's result as it comes, null included. The workers only create, title and log;
// publishing is left to the front ends.
void PublishNew(State& st, clu1* c) {
  if (c != nullptr) PublishPartition(st, *c);
}

}  // namespace

// ---- Lists of classes ----

bool ClassListValid(std::string_view text) {
  // Reading starts after the first '[' and ends at the first ']', so text around the brackets is
  // ignored; without a '[' it starts at the beginning.
  std::size_t p = text.find('[');
  p = p == std::string_view::npos ? 0 : p + 1;
  std::string element;
  // Elements are split at ',' or '/' and blanks are dropped wherever they stand, so "1 0" is
  // tested as 10. The last element has no separator after it and is tested after the loop; an
  // empty list is therefore valid.
  for (; p < text.size(); ++p) {
    const char ch = text[p];
    if (ch == ']') break;
    if (ch == ',' || ch == '/') {
      if (!ElementValid(element)) return false;
      element.clear();
    } else if (ch != ' ') {
      element += ch;
    }
  }
  return ElementValid(element);
}

std::string ClassListMessage(std::string_view list) {
  return "Invalid list of clusters " + std::string(list) + "! Example: 1-3,6,10-15";
}

// The vertices come in ascending order. ExtractPartition and InsertPartition both rely on this:
// the same partition and list must give the same order in both, or values would return to the
// wrong vertices.
std::vector<std::int32_t> VerticesInSelectedClusters(const clu1& by, std::string_view list) {
  const ClassSelection selection(list);
  std::vector<std::int32_t> vertices;
  const int n = ValueCount(by);
  for (int v = 1; v <= n; ++v)
    if (selection.Contains(by.p[v])) vertices.push_back(v);
  return vertices;
}

// ---- Workers ----

clu1* BinarizePartition(State& st, const clu1* source, const std::string& list) {
  if (!Need(st, source != nullptr && ValueCount(*source) > 0, "Partition needed!")) return nullptr;
  if (!ListOk(st, list)) return nullptr;
  const int n = ValueCount(*source);
  clu1* c = TryNewPartition(st, n, true);
  if (c == nullptr) return nullptr;
  BinarizeByList(source->p, c->p, n, list);
  return Done(st, c, "Binarized " + C(*source) + " " + list, "BIN " + Num(*source) + " " + list);
}

// The class k is taken as given, with no range test. The title puts it after the list, while the
// log line puts it before.
clu1* FuseClusters(State& st, const clu1* source, const std::string& list, std::int32_t k) {
  if (!Need(st, source != nullptr && ValueCount(*source) > 0, "Partition needed!")) return nullptr;
  if (!ListOk(st, list)) return nullptr;
  const int n = ValueCount(*source);
  clu1* c = TryNewPartition(st, n, true);
  if (c == nullptr) return nullptr;
  ReplaceListedValues(source->p, c->p, n, list, k);
  return Done(st, c, "Fused clusters of " + C(*source) + " " + list + " [" + std::to_string(k) + "]",
              "FUSECL " + Num(*source) + " " + std::to_string(k) + " " + list);
}

// Packs the values of the selected vertices together in vertex order. With first = 7,8,9,4, second
// = 1,2,1,2 and the list [2], vertices 2 and 4 are chosen and the result is 8,4.
clu1* ExtractPartition(State& st, const clu1* first, const clu1* second,
                       const std::string& list) {
  if (!Need(st, SameDimension(first, second), kSameDimensions2)) return nullptr;
  if (!ListOk(st, list)) return nullptr;
  const std::vector<std::int32_t> vertices = VerticesInSelectedClusters(*second, list);
  // An empty choice is refused before anything is created, as the result would have no vertices.
  if (vertices.empty()) {
    ShowWarning(st, "No vertex of " + C(*second) + " is in the clusters " + list + "!");
    return nullptr;
  }
  clu1* c = TryNewPartition(st, static_cast<int>(vertices.size()), true);
  if (c == nullptr) return nullptr;
  for (std::size_t j = 0; j < vertices.size(); ++j) c->p[j + 1] = first->p[vertices[j]];
  return Done(st, c,
              "Extracting from " + C(*first) + " vertices determined by " + C(*second) + " " + list,
              "EXTP " + Num(*first) + " " + Num(*second) + " " + list);
}

// The reverse of ExtractPartition: the values of current go back to the vertices of second that
// third and the list select. With current = 50,60, second = 7,8,9,4, third = 1,2,1,2 and the list
// [2], the result is 7,50,9,60.
clu1* InsertPartition(State& st, const clu1* current, const clu1* second, const clu1* third,
                      const std::string& list) {
  if (!Need(st, current != nullptr && SameDimension(second, third), kTwoPartitions))
    return nullptr;
  if (!ListOk(st, list)) return nullptr;
  const std::vector<std::int32_t> vertices = VerticesInSelectedClusters(*third, list);
  // The values are matched by position, so there must be exactly one for each selected vertex; the
  // loop below reads current up to that count.
  if (static_cast<std::int64_t>(vertices.size()) != ValueCount(*current)) {
    st.platform.ShowMessage(
        "Current partition was not obtained by extracting selected clusters from first partition "
        "according to second partition!");
    return nullptr;
  }
  clu1* c = TryNewPartition(st, second->dimen, true);
  if (c == nullptr) return nullptr;
  // The whole of second is copied first and the selected vertices are overwritten after it; in the
  // other order the copy would wipe out the inserted values.
  std::copy(second->p.begin() + 1, second->p.begin() + 1 + second->dimen, c->p.begin() + 1);
  for (std::size_t j = 0; j < vertices.size(); ++j) c->p[vertices[j]] = current->p[j + 1];
  return Done(st, c,
              "Inserting " + C(*current) + " into " + C(*second) + " according to " + C(*third) +
                  " " + list,
              "EXPPEXT " + Num(*second) + " " + Num(*third) + " " + Num(*current) + " " + list);
}

clu1* AddPartitions(State& st, const clu1* first, const clu1* second) {
  if (!Need(st, SameDimension(first, second), kSameDimensions2)) return nullptr;
  return Elementwise(st, first, second, "Sum of " + C(*first) + " and " + C(*second),
                     "ADDP " + Num(*first) + " " + Num(*second),
                     [](std::int32_t a, std::int32_t b) {
                       // A vertex missing in either operand stays missing. Without this test the
                       // number that marks a missing value would be added like a class.
                       if (IsMissingClass(a) || IsMissingClass(b)) return MissingClass;
                       // The sum is formed in 64 bits, so ClampSum sees the true value even where
                       // 32 bits would overflow.
                       return ClampSum(std::int64_t{a} + b);
                     });
}

// Missing classes have no branch of their own here, unlike in MaxPartitions: the smaller of the
// two numbers is taken as it stands.
clu1* MinPartitions(State& st, const clu1* first, const clu1* second) {
  if (!Need(st, SameDimension(first, second), kSameDimensions2)) return nullptr;
  return Elementwise(st, first, second, "Min of " + C(*first) + " and " + C(*second),
                     "MINP " + Num(*first) + " " + Num(*second),
                     [](std::int32_t a, std::int32_t b) { return std::min(a, b); });
}

clu1* MaxPartitions(State& st, const clu1* first, const clu1* second) {
  if (!Need(st, SameDimension(first, second), kSameDimensions2)) return nullptr;
  return Elementwise(st, first, second, "Max of " + C(*first) + " and " + C(*second),
                     "MAXP " + Num(*first) + " " + Num(*second),
                     [](std::int32_t a, std::int32_t b) {
                       // A missing class gives way to the other operand instead of winning as the
                       // larger number. If both are missing, b is returned and the vertex stays
                       // missing.
                       if (IsMissingClass(a)) return b;
                       if (IsMissingClass(b)) return a;
                       return std::max(a, b);
                     });
}

// Any value of second other than 0, negative ones too, puts the vertex into class k; 0 keeps the
// class from first. With first = 3,4,5, second = 0,2,0 and k = 9 the result is 3,9,5.
clu1* CoverPartition(State& st, const clu1* first, const clu1* second, std::int32_t k) {
  if (!Need(st, SameDimension(first, second), kSameDimensions2)) return nullptr;
  return Elementwise(
      st, first, second,
      "Cover " + C(*first) + " with " + C(*second) + " as cluster " + std::to_string(k),
      "COVERWITHP " + Num(*first) + " " + Num(*second) + " " + std::to_string(k),
      [k](std::int32_t a, std::int32_t b) { return b != 0 ? k : a; });
}

// The third partition acts as a switch for each vertex: 0 takes the class from first, anything
// else the class from second. With first = 1,1,1, second = 5,6,7 and third = 0,1,0 the result is
// 1,6,1.
clu1* MergePartitions(State& st, const clu1* first, const clu1* second, const clu1* third) {
  if (!Need(st, SameDimension(first, second) && SameDimension(first, third),
            "Select three partitions of same dimensions first!"))
    return nullptr;
  const int n = first->dimen;
  clu1* c = TryNewPartition(st, n, true);
  if (c == nullptr) return nullptr;
  for (int v = 1; v <= n; ++v) c->p[v] = third->p[v] != 0 ? second->p[v] : first->p[v];
  return Done(st, c,
              "Merge " + C(*first) + " and " + C(*second) + " according to " + C(*third),
              "MERGEP " + Num(*first) + " " + Num(*second) + " " + Num(*third));
}

// Puts the vertices of second after those of first, so the dimensions may differ; vertex v of
// second becomes vertex n1 + v.
clu1* FusePartitions(State& st, const clu1* first, const clu1* second) {
  if (!Need(st, first != nullptr && second != nullptr && ValueCount(*first) > 0 &&
                    ValueCount(*second) > 0,
            kTwoPartitions))
    return nullptr;
  const int n1 = ValueCount(*first), n2 = ValueCount(*second);
  // Added in 64 bits, so the test itself cannot overflow. The limit is one below the largest int
  // because slot 0 comes on top of the vertices.
  if (std::int64_t{n1} + n2 > std::numeric_limits<std::int32_t>::max() - 1) {
    ShowWarning(st, "The fused partition would be too large!");
    return nullptr;
  }
  std::int64_t top = -999999999, low = 999999999;
  for (int v = 1; v <= n1; ++v) top = std::max<std::int64_t>(top, first->p[v]);
  for (int v = 1; v <= n2; ++v) low = std::min<std::int64_t>(low, second->p[v]);
  // Class numbers of second are moved only where its lowest is not already above the highest of
  // first. With a highest class of 3, classes 0-2 are shifted by 4 to 4-6, and classes 1-2 by 3 to
  // 4-5: a start at 0 needs one step more, or class 0 would fall on class 3.
  const std::int64_t shift = low > top ? 0 : top + (low == 0 ? 1 : 0);
  // All shifted values are tested before the partition is created, so a refusal leaves nothing
  // half filled. Without a shift the values are unchanged and need no test.
  for (int v = 1; v <= n2 && shift != 0; ++v) {
    const std::int64_t x = second->p[v] + shift;
    if (x > std::numeric_limits<std::int32_t>::max() || x < std::numeric_limits<std::int32_t>::min()) {
      ShowWarning(st, "Class numbers of " + C(*first) + " and " + C(*second) +
                          " are too large to fuse the partitions!");
      return nullptr;
    }
  }
  clu1* c = TryNewPartition(st, n1 + n2, true);
  if (c == nullptr) return nullptr;
  std::copy(first->p.begin() + 1, first->p.begin() + 1 + n1, c->p.begin() + 1);
  // The narrowing loses nothing, as sums beyond 32 bits were refused above.
  for (int v = 1; v <= n2; ++v) c->p[n1 + v] = static_cast<std::int32_t>(second->p[v] + shift);
  return Done(st, c, "Fusion of " + C(*first) + " and " + C(*second),
              "FUSEP " + Num(*first) + " " + Num(*second));
}

// Vertices with the same pair of classes get the same new class. The values of each partition are
// first turned into consecutive codes, the pairs of codes are grouped into cells, and a cell's
// index plus 1 becomes the class, which the report lists with its two original values.
clu1* IntersectPartitions(State& st, const clu1* first, const clu1* second) {
  if (!Need(st, SameDimension(first, second), kSameDimensions2)) return nullptr;
  const int n = first->dimen;
  BeginCommand(st, "Intersection of Partitions");
  const std::string dashes(30, '-');
  ReportLine(st, dashes);
  ReportLine(st, "Intersect     First    Second  ");
  ReportLine(st, dashes);

  std::vector<std::int32_t> rows, columns, rowValues, columnValues, group;
  // The pointer skips slot 0, so the codes are counted from 0 while the vertices are counted from
  // 1; this is why group is read at v - 1 below.
  NumberDistinctValues(first->p.data() + 1, static_cast<std::size_t>(n), rows, rowValues);
  NumberDistinctValues(second->p.data() + 1, static_cast<std::size_t>(n), columns, columnValues);
  PairCells cells;
  GroupPairs(rows.data(), columns.data(), static_cast<std::size_t>(n),
             static_cast<std::int32_t>(rowValues.size()),
             static_cast<std::int32_t>(columnValues.size()), cells, &group);
  rows = {};
  columns = {};

  clu1* c = TryNewPartition(st, n, true);
  // The report block is already open here, so this exit has to close it as well.
  if (c == nullptr) {
    EndCommandNoTime(st);
    return nullptr;
  }
  // Cell indexes start at 0; adding 1 keeps 0 from becoming a class and makes the first column of
  // the table equal to the class number.
  for (int v = 1; v <= n; ++v) c->p[v] = group[static_cast<std::size_t>(v - 1)] + 1;
  // The table takes one line for each non-empty cell, so that count is announced before the loop,
  // except while a command is being repeated.
  if (st.RepeatingLastCommand == 0) st.report.Reserve(cells.count.size());
  for (std::size_t k = 0; k < cells.count.size(); ++k)
    ReportLine(st, IntToStrWidth(static_cast<std::int64_t>(k) + 1, 9) +
                       IntToStrWidth(rowValues[static_cast<std::size_t>(cells.row[k])], VertexNumberWidth) +
                       IntToStrWidth(columnValues[static_cast<std::size_t>(cells.column[k])],
                                     VertexNumberWidth));
  Done(st, c, "Intersection of " + C(*first) + " and " + C(*second),
       "INTERSECTP " + Num(*first) + " " + Num(*second));
  ReportLine(st, dashes);
  EndCommand(st);
  return c;
}

// Carries a partition of a shrunk network back to the original vertices. The second partition
// tells how the vertices were shrunk; renumbered, it gives each vertex its number in the shrunk
// network, and that number is the index into first.
clu1* ExpandPartition(State& st, const clu1* first, const clu1* second, std::int32_t keptClass) {
  if (!Need(st, first != nullptr && second != nullptr && ValueCount(*first) > 0 &&
                    ValueCount(*second) == second->dimen && ValueCount(*first) <= second->dimen,
            "Select two partitions first - dimension of first must be lower or equal as dimension "
            "of second!"))
    return nullptr;
  const int n = second->dimen;
  const int m = ValueCount(*first);
  // The kept class changes places with 0, so that its vertices stay apart.
  intarray swapped(static_cast<std::size_t>(n) + 1, 0), shrunk;
  for (int v = 1; v <= n; ++v) {
    const std::int32_t x = second->p[v];
    // With keptClass 5, second = 5,0,5,2 becomes 0,5,0,2: the kept vertices carry 0, and the
    // former class 0 takes the free number 5 so that it is not mixed with them. A keptClass of 0
    // changes nothing.
    swapped[v] = x == keptClass ? 0 : (x == 0 ? keptClass : x);
  }
  int after = 0, before = 0;
  CanonicalRenumberZerosApart(swapped, shrunk, n, after, before);
  // A class that names no vertex of the first leaves its vertices without
  // a value: nothing is made (a partition with the rest 0 would pass for
  // the expansion).
  for (int v = 1; v <= n; ++v) {
    const std::int32_t s = shrunk[v];
    // Beyond m there is no value in first to read; this and the test below guard the index used in
    // the last loop. Both run over all vertices before the result is created.
    if (s > m) {
      ShowWarning(st, "Number in second partition too big!");
      return nullptr;
    }
    if (s < 1) {  // a negative class of the second is no vertex of the shrunk network
      ShowWarning(st, "Negative number in second partition!");
      return nullptr;
    }
  }
  clu1* c = TryNewPartition(st, n, true);
  if (c == nullptr) return nullptr;
  for (int v = 1; v <= n; ++v) c->p[v] = first->p[shrunk[v]];
  return Done(st, c,
              "Expanding " + C(*first) + " according to " + C(*second) + " [" +
                  std::to_string(keptClass) + "]",
              "EXPP " + Num(*first) + " " + Num(*second) + " " + std::to_string(keptClass));
}

// The suffix in the title and the log line records the mode: "[0]" when zeroIsClass is true, "[1]"
// otherwise.
clu1* CanonizePartition(State& st, const clu1* first, bool zeroIsClass) {
  if (!Need(st, first != nullptr && ValueCount(*first) > 0, "Partition needed!")) return nullptr;
  const int n = ValueCount(*first);
  BeginCommand(st, "Canonical Partition");
  clu1* c = TryNewPartition(st, n, true);
  // BeginCommand has already run, so the failure path must end the command too before it returns.
  if (c == nullptr) {
    EndCommandNoTime(st);
    return nullptr;
  }
  // CanonicalRenumber returns one more than the number of clusters reported, hence the
  // subtraction.
  const int k = CanonicalRenumber(first->p, c->p, n, zeroIsClass) - 1;
  ReportLine(st, "Number of valid clusters: " + std::to_string(k));
  const std::string z = zeroIsClass ? "[0]" : "[1]";
  Done(st, c, "Canonized " + C(*first) + " " + z, "CAN " + Num(*first) + " " + z);
  EndCommand(st);
  return c;
}

clu1* CanonizeByDecreasingFrequency(State& st, const clu1* first) {
  if (!Need(st, first != nullptr && ValueCount(*first) > 0, "Partition needed!")) return nullptr;
  const int n = ValueCount(*first);
  clu1* c = TryNewPartition(st, n, true);
  if (c == nullptr) return nullptr;
  RenumberByDecreasingSize(first->p, c->p, n);
  return Done(st, c, "Canonized [Decreasing frequencies] " + C(*first), "CANDECR " + Num(*first));
}

clu1* CreateConstantPartition(State& st, int n, std::int32_t constant) {
  if (!Need(st, n >= 1, "Dimension of partition must be at least 1!")) return nullptr;
  clu1* c = TryNewPartition(st, n, true);
  if (c == nullptr) return nullptr;
  // Fills from slot 1 to the end and leaves slot 0, which belongs to no vertex, alone.
  std::fill(c->p.begin() + 1, c->p.end(), constant);
  return Done(st, c, "Constant [" + std::to_string(constant) + "] partition",
              "CONSTANTC " + std::to_string(constant));
}

clu1* CreateRandomPartition(State& st, int n, int k) {
  if (!Need(st, n >= 1 && k >= 1, "Dimension and number of clusters must be at least 1!"))
    return nullptr;
  // The classes are dealt from a shuffled list of all k of them.
  if (!EnoughMemoryForValues(st, std::int64_t{n} + k, sizeof(std::int32_t))) return nullptr;
  clu1* c = TryNewPartition(st, n, true);
  if (c == nullptr) return nullptr;
  intarray scratch;
  FillRandomPartition(st, c->p, scratch, n, k);
  return Done(st, c, "Random partition into " + std::to_string(k) + " clusters",
              "RANDOMC " + std::to_string(k));
}

clu1* CreateRandomTwoModePartition(State& st, int rows, int columns, int rowClusters,
                                   int columnClusters) {
  // Widened before adding, so that the range test below sees the true total even where rows +
  // columns would overflow an int.
  const std::int64_t n = std::int64_t{rows} + columns;
  // One of the modes may be empty, but not both, while each needs at least one cluster. The bound
  // on n also makes the later cast to int exact.
  if (!Need(st, rows >= 0 && columns >= 0 && n >= 1 && rowClusters >= 1 && columnClusters >= 1 &&
                    n < std::numeric_limits<std::int32_t>::max() &&
                    std::int64_t{rowClusters} + columnClusters <
                        std::numeric_limits<std::int32_t>::max(),
            "Numbers of rows, columns and clusters out of range!"))
    return nullptr;
  // Each mode is dealt apart (its vertices and a shuffled list of its
  // classes) before the two are put together.
  if (!EnoughMemoryForValues(st, 2 * n + std::max(rowClusters, columnClusters), sizeof(std::int32_t)))
    return nullptr;
  clu1* c = TryNewPartition(st, static_cast<int>(n), true);
  if (c == nullptr) return nullptr;
  FillRandomTwoModePartition(st, rows, columns, rowClusters, columnClusters, c->p);
  // The title pairs each mode with its clusters, the log line gives both sizes first: 3 rows in 2
  // clusters and 4 columns in 5 give "[3-2,4-5]" and "RANDOMC2M 3 4 2 5 (7)".
  const std::string r = std::to_string(rows), cl = std::to_string(columns);
  const std::string rc = std::to_string(rowClusters), cc = std::to_string(columnClusters);
  return Done(st, c, "Random 2-Mode partition [" + r + "-" + rc + "," + cl + "-" + cc + "]",
              "RANDOMC2M " + r + " " + cl + " " + rc + " " + cc);
}

// Makes a network file, not a partition, so the log line carries the number of the source. The
// selected vertices are numbered anew from 1 and keep their old numbers in the labels.
bool WriteSelectedVerticesAsNetwork(State& st, const clu1* first, const std::string& list,
                                    const std::string& fileName) {
  if (!Need(st, first != nullptr && ValueCount(*first) > 0, "Partition needed!")) return false;
  if (!ListOk(st, list)) return false;
  std::string name = fileName;
  const auto dotAt = [&](std::size_t back) {
    // The length is tested first because the subtraction is unsigned and would wrap for a name
    // shorter than back.
    return name.size() >= back && name[name.size() - back] == '.';
  };
  // A dot followed by one to three characters at the end counts as an extension. "sel" becomes
  // "sel.net", "sel.net" stays, and "sel.text" becomes "sel.text.net". The name must be final
  // before the room for it is checked.
  if (!dotAt(4) && !dotAt(3) && !dotAt(2)) name += ".net";
  const std::vector<std::int32_t> vertices = VerticesInSelectedClusters(*first, list);
  // Its size is known exactly: refused at once where it would not fit.
  SaveLimit limit;
  if (!RoomForFile(st, name, NumberedVerticesNeed([&](auto emit) {
                     for (const std::int32_t v : vertices) emit(v);
                   }),
                   limit))
    return false;
  TextWriter out;
  if (!out.Create(name, false)) {
    bool ok = true;
    WarnWriteFailureAndAbort(st, out.FailureMessage(), ok);
    return false;
  }
  // The limit filled in by RoomForFile is handed to the writer before the first output.
  out.Limit(limit);
  // For the selected vertices 2 and 5 the lines are "*Vertices 2", "1 v2" and "2 v5", followed by
  // an empty line. An empty selection still writes a file, with "*Vertices 0".
  std::string text = "*Vertices " + std::to_string(vertices.size());
  text += kLineEnd;
  for (std::size_t j = 0; j < vertices.size(); ++j) {
    text += std::to_string(j + 1) + " v" + std::to_string(vertices[j]);
    text += kLineEnd;
    // Text is passed on in pieces of about 1 MiB, so a long list neither builds up whole in memory
    // nor causes a write for each vertex.
    if (text.size() >= (std::size_t{1} << 20)) {
      out.WriteOutputText(text);
      text.clear();
    }
  }
  text += kLineEnd;
  out.WriteOutputText(text);
  // The writes above are not tested one by one; the outcome is taken from Close, and the log line
  // is written only after it has succeeded.
  if (!out.Close()) {
    WarnWriteFailure(st, out.FailureMessage());
    return false;
  }
  LogLine(st, "C " + Num(*first) + " WDEFL " + list + " \"" + LoggedQuotedText(name) + "\"" + Dim(*first));
  return true;
}

// ---- Front ends ----

static bool AskClasses(State& st, std::string& answer) {
  // The answer is passed by reference and serves both as the proposal shown and as the place for
  // the reply.
  return InputRangeList(st, "Select clusters", std::string(kRangeListPrompt), answer);
}

bool BinarizePartitionDialog(State& st) {
  clu1* source = st.CurrentPartition;
  if (!Need(st, source != nullptr, "Partition needed!")) return false;
  std::string answer = "1-*";
  if (!AskClasses(st, answer)) return false;
  // The brackets mark where the list begins and ends for ClassListValid, and they appear as such
  // in titles and log lines.
  clu1* c = BinarizePartition(st, source, "[" + answer + "]");
  PublishNew(st, c);
  return c != nullptr;
}

bool FuseClustersDialog(State& st) {
  clu1* source = st.CurrentPartition;
  if (!Need(st, source != nullptr, "Partition needed!")) return false;
  std::string answer;
  if (!AskClasses(st, answer)) return false;
  const std::string list = "[" + answer + "]";
  // Tested here as well as in FuseClusters, so that a wrong list is reported before the user is
  // asked for the new cluster number.
  if (!ListOk(st, list)) return false;
  std::int32_t k = 0;
  if (!InputInteger(st, "New cluster number", "Select new cluster number", k)) return false;
  clu1* c = FuseClusters(st, source, list, k);
  PublishNew(st, c);
  return c != nullptr;
}

bool ExtractPartitionDialog(State& st, const std::string& secondTitle, std::string& proposal) {
  clu1* first = st.CurrentPartition;
  const clu1* second = st.FindPartitionByTitle(secondTitle);
  // The operands are tested before the prompt, so no list is asked for when the extraction could
  // not be done.
  if (!Need(st, SameDimension(first, second), kSameDimensions2)) return false;
  if (!AskClasses(st, proposal)) return false;
  clu1* c = ExtractPartition(st, first, second, "[" + proposal + "]");
  PublishNew(st, c);
  return c != nullptr;
}

// The proposal belongs to the caller. Entering the same list that was used for the extraction,
// with the same partition as third, is what brings the values back to their places.
bool InsertPartitionDialog(State& st, const std::string& secondTitle, const std::string& thirdTitle,
                           std::string& proposal) {
  clu1* current = st.CurrentPartition;
  const clu1* second = st.FindPartitionByTitle(secondTitle);
  const clu1* third = st.FindPartitionByTitle(thirdTitle);
  if (!Need(st, current != nullptr && SameDimension(second, third), kTwoPartitions)) return false;
  if (!AskClasses(st, proposal)) return false;
  clu1* c = InsertPartition(st, current, second, third, "[" + proposal + "]");
  PublishNew(st, c);
  return c != nullptr;
}

// Kind 1 gives the sum and 2 the minimum; any other value gives the maximum.
bool CombinePartitionsCommand(State& st, const std::string& secondTitle, int kind) {
  clu1* first = st.CurrentPartition;
  const clu1* second = st.FindPartitionByTitle(secondTitle);
  if (!Need(st, SameDimension(first, second), kSameDimensions2)) return false;
  clu1* c = kind == 1   ? AddPartitions(st, first, second)
            : kind == 2 ? MinPartitions(st, first, second)
                        : MaxPartitions(st, first, second);
  PublishNew(st, c);
  return c != nullptr;
}

bool CoverPartitionDialog(State& st, const std::string& secondTitle) {
  clu1* first = st.CurrentPartition;
  const clu1* second = st.FindPartitionByTitle(secondTitle);
  if (!Need(st, SameDimension(first, second), kSameDimensions2)) return false;
  std::int32_t k = 0;
  // Leaving the prompt without a number ends the command before a partition is created, and false
  // is returned as for a refusal.
  if (!InputInteger(st, "Select cluster number", "", k)) return false;
  clu1* c = CoverPartition(st, first, second, k);
  PublishNew(st, c);
  return c != nullptr;
}

bool MergePartitionsCommand(State& st, const std::string& secondTitle,
                            const std::string& thirdTitle) {
  // Nothing is asked here, so the operands go to the worker untested; a title that is not found
  // arrives as null and is refused there.
  clu1* c = MergePartitions(st, st.CurrentPartition, st.FindPartitionByTitle(secondTitle),
                            st.FindPartitionByTitle(thirdTitle));
  PublishNew(st, c);
  return c != nullptr;
}

bool FusePartitionsCommand(State& st, const std::string& secondTitle) {
  clu1* c = FusePartitions(st, st.CurrentPartition, st.FindPartitionByTitle(secondTitle));
  PublishNew(st, c);
  return c != nullptr;
}

bool IntersectPartitionsCommand(State& st, const std::string& secondTitle) {
  clu1* c = IntersectPartitions(st, st.CurrentPartition, st.FindPartitionByTitle(secondTitle));
  PublishNew(st, c);
  return c != nullptr;
}

bool ExpandPartitionDialog(State& st, const std::string& secondTitle) {
  clu1* first = st.CurrentPartition;
  const clu1* second = st.FindPartitionByTitle(secondTitle);
  // A first test on the dimensions before the prompt; ExpandPartition then tests the counts of
  // stored values, which its loops depend on.
  if (!Need(st, first != nullptr && second != nullptr && first->dimen <= second->dimen,
            "Select two partitions first - dimension of first must be lower or equal as "
            "dimension of second!"))
    return false;
  std::int32_t kept = 0;
  if (!InputInteger(st, "Do no shrink selected cluster", "Select cluster which was not shrunk",
                    kept))
    return false;
  clu1* c = ExpandPartition(st, first, second, kept);
  PublishNew(st, c);
  return c != nullptr;
}

}  // namespace vexal
