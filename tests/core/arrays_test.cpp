/*
 * Checks the helpers that fill, compare, sort, shuffle and renumber arrays whose elements count
 * from 1. Cases are written as plain lists of the values at 1..n: A and R put an unused element 0
 * in front, and Body takes elements 1..n out again for the comparison. The random helpers run on a
 * State over a ScriptedPlatform, so their results repeat until a test changes the platform's seed.
 * The last test surrounds 1..n with guard values and runs the helpers between them.
 */
#include "core/arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

using Ints = std::vector<std::int32_t>;
using Reals = std::vector<double>;
constexpr std::int32_t M = MissingClass;

// A 1-based array holding the values at 1..n (element 0 unused).
Ints A(Ints values) {
  // This -1 takes part in whole-array comparisons such as EXPECT_EQ(a, A({0, 0, 0})), so they also
  // fail when a helper writes element 0.
  values.insert(values.begin(), -1);
  return values;
}
Reals R(Reals values) {
  values.insert(values.begin(), -1);
  return values;
}
// Elements 1..n of an array.
template <class T>
std::vector<T> Body(const std::vector<T>& a, int n) {
  // The array must hold at least n + 1 elements, as the end iterator is not checked; even n = 0
  // needs element 0.
  return std::vector<T>(a.begin() + 1, a.begin() + 1 + n);
}

// Sizes of the classes of result[1..n].
std::vector<int> ClassSizes(const Ints& a, int from, int to) {
  // The sizes come back ascending and without their class numbers, so a test need not know which
  // class got which size: {5, 5, 6, 7, 7, 7} gives {1, 2, 3}. A class without elements has no
  // entry.
  std::map<std::int32_t, int> count;
  for (int i = from; i <= to; ++i) ++count[a[i]];
  std::vector<int> sizes;
  for (const auto& [c, k] : count) sizes.push_back(k);
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

TEST(ArraysTest, FillCopyCompareAndInvert) {
  Ints a = A({4, 5, 6});
  ZeroIntArray(a, 3);
  EXPECT_EQ(a, A({0, 0, 0}));
  // The count, not the array's size, sets the end: element 3 keeps its 0.
  FillIntArrayMissing(a, 2);
  EXPECT_EQ(a, A({M, M, 0}));

  Ints t;
  CopyIntArray(A({7, 8, 9}), t, 3);  // a short target grows
  EXPECT_EQ(Body(t, 3), (Ints{7, 8, 9}));

  clu1 p, q;
  p.p = A({1, 2, 3, 4});
  q.p = A({0, 0, 0, 0});
  CopyPartitionValues(p, q, 3);
  EXPECT_EQ(q.p, A({1, 2, 3, 0}));
  // Element 4 lies beyond the count of 3 and keeps its 0.
  MirrorIntoPartition(A({1, 2, 3}), q, 3);
  EXPECT_EQ(q.p, A({3, 2, 1, 0}));
  // A plain element-by-element reversal into the same array would leave 4, 3, 3, 4.
  MirrorIntoPartition(p.p, p, 4);  // in place
  EXPECT_EQ(p.p, A({4, 3, 2, 1}));

  // The arrays differ at element 3 only, so the answer turns on whether the count reaches it.
  EXPECT_FALSE(IntArraysDiffer(A({1, 2, 3}), A({1, 2, 4}), 2));
  EXPECT_TRUE(IntArraysDiffer(A({1, 2, 3}), A({1, 2, 4}), 3));
  EXPECT_FALSE(IntArraysDiffer(A({}), A({}), 0));

  Ints inv;
  // The value at i says where i goes: 3 at position 1 gives inv[3] = 1, 1 at position 2 gives
  // inv[1] = 2, and 2 at position 3 gives inv[2] = 3.
  InvertPermutation(A({3, 1, 2}), inv, 3);
  EXPECT_EQ(Body(inv, 3), (Ints{2, 3, 1}));
  // Values outside 1..n are skipped; positions nobody maps to are missing.
  InvertPermutation(A({2, M, -1, 0}), inv, 4);
  EXPECT_EQ(Body(inv, 4), (Ints{M, 1, M, M}));
  Ints self = A({2, 3, 1});
  InvertPermutation(self, self, 3);
  EXPECT_EQ(self, A({3, 1, 2}));

  EXPECT_DOUBLE_EQ(MeanOfIntegers(A({1, 2, 4}), 3), 7.0 / 3);
  // The sum, 4294967294, does not fit a signed 32-bit integer, so the adding must be done in a
  // wider type.
  EXPECT_DOUBLE_EQ(MeanOfIntegers(A({2147483647, 2147483647}), 2), 2147483647.0);
  EXPECT_EQ(MeanOfIntegers(A({}), 0), 0.0);
}

TEST(ArraysTest, SelectionLists) {
  // Position 10 holds a missing value, which the open range [5-*] selects too. The slash in [2/4]
  // separates single values as a comma does: 3 is not selected.
  const Ints values = A({1, 2, 3, 4, 5, 6, 10, 15, 16, M});
  struct Case {
    std::string list;
    Ints binary;
  } cases[] = {
      {"[1-3,6,10-15]", {1, 1, 1, 0, 0, 1, 1, 1, 0, 0}},
      {"[5-*]", {0, 0, 0, 0, 1, 1, 1, 1, 1, 1}},
      {"[2/4]", {0, 1, 0, 1, 0, 0, 0, 0, 0, 0}},
      {"[]", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // Long lists are merged before the lookup: overlapping, adjacent and
      // unordered ranges select what the short form selects.
      {"[16,1,2-3,2,3,15,14,13,12,11-12,10,1-1]", {1, 1, 1, 0, 0, 0, 1, 1, 1, 0}},
      {"[9,8,7,6,5,4,3,8,from-100]", {0, 0, 1, 1, 1, 1, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    Ints result;
    BinarizeByList(values, result, 10, c.list);
    EXPECT_EQ(Body(result, 10), c.binary) << c.list;
    ReplaceListedValues(values, result, 10, c.list, -5);
    // One 0/1 column states both results: -5 where it is 1, the original value elsewhere. Since
    // result still holds the output of BinarizeByList, the unlisted elements must really be copied
    // and not just left alone.
    for (int i = 1; i <= 10; ++i)
      EXPECT_EQ(result[i], c.binary[i - 1] ? -5 : values[i]) << c.list << " at " << i;
  }
  Ints inPlace = A({1, 2, 3});
  ReplaceListedValues(inPlace, inPlace, 3, "[2]", 0);
  EXPECT_EQ(inPlace, A({1, 0, 3}));
}

TEST(ArraysTest, HeapSortsFixTheOrderOfEqualKeys) {
  // The index orders below are those of the heap sort and part of results.
  struct Case {
    // ascIndex[r] is the place the r-th smallest key came from: for {3, 1, 2} the 1 was at 2, the
    // 2 at 3 and the 3 at 1. The keys {1, 1} give 2, 1 in both directions, where a stable sort
    // would give 1, 2, so neither sort can be exchanged for std::stable_sort.
    Reals keys;
    Ints ascIndex, descIndex;
  } cases[] = {
      {{3, 1, 2}, {2, 3, 1}, {1, 3, 2}},
      {{1, 1}, {2, 1}, {2, 1}},
      {{1, 1, 1}, {2, 3, 1}, {2, 3, 1}},
      {{2, 1, 2, 1, 2}, {4, 2, 5, 3, 1}, {5, 3, 1, 4, 2}},
      {{5, 3, 5, 1, 3, 5}, {4, 2, 5, 3, 6, 1}, {1, 3, 6, 2, 5, 4}},
      {{7}, {1}, {1}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.keys.size());
    Reals keys = R(c.keys);
    Ints index;
    SortRealsWithIndex(keys, index, n);
    EXPECT_EQ(Body(index, n), c.ascIndex);
    Reals sorted = c.keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Body(keys, n), sorted);

    // The first sort changed the keys in place, and the order of ties depends on where the keys
    // start, so the descending sort needs a new copy.
    keys = R(c.keys);
    SortRealsWithIndexDesc(keys, index, n);
    EXPECT_EQ(Body(index, n), c.descIndex);
    std::reverse(sorted.begin(), sorted.end());
    EXPECT_EQ(Body(keys, n), sorted);
  }

  // Larger inputs with many ties: sorted, and the index still says where
  // each key came from.
  Random random;
  // The set seed makes a failure come back with the same keys.
  random.Seed(7);
  Reals original(1, 0);
  for (int i = 0; i < 1000; ++i) original.push_back(random.Below(20));
  Reals keys = original;
  Ints index;
  SortRealsWithIndex(keys, index, 1000);
  EXPECT_TRUE(std::is_sorted(keys.begin() + 1, keys.end()));
  // Counts how often each origin is named. Between equal keys the comparison in the loop cannot
  // tell one origin from another, so only this count shows that each of 1..1000 occurs exactly
  // once.
  Ints seen(1001, 0);
  for (int r = 1; r <= 1000; ++r) {
    EXPECT_EQ(keys[r], original[index[r]]);
    ++seen[index[r]];
  }
  EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), 1000);
}

TEST(ArraysTest, LinePointersSortLikeTheirValues) {
  LineDescriptions descs;
  auto net = MakeNetwork(4, 0, true, &descs);
  CreateDefaultVertices(*net, "");
  const Reals values = {2, 5, 2, 1, 5, 2, 3};
  std::vector<linesp> lines(1, NilLine);
  for (std::size_t i = 0; i < values.size(); ++i)
    lines.push_back(AddLine(*net, 1, 2 + static_cast<int>(i % 3), 1, 1, values[i], false, {}, 0));
  // The sort moves the pointers in lines itself. The copy keeps their first order, so that lines
  // of equal value, such as the two 5s, can still be told apart.
  const std::vector<linesp> before = lines;
  const int n = static_cast<int>(values.size());
  SortLinePointersDesc(*net, lines, n);

  // The same tie order as the descending sort of the values themselves.
  Reals keys = R(values);
  Ints index;
  // The expected order is not written out but taken from this sort, so a change of its tie order
  // must be made in SortLinePointersDesc as well.
  SortRealsWithIndexDesc(keys, index, n);
  for (int r = 1; r <= n; ++r) EXPECT_EQ(lines[r], before[index[r]]) << r;
}

TEST(ArraysTest, SortVerticesByCluster) {
  struct Case {
    // The permutation lists vertices by ascending class, and within a class by ascending number:
    // {2, 1, 2, 1} gives vertices 2 and 4 of class 1, then 1 and 3 of class 2. Negative classes
    // sort by value, even the smallest integer.
    Ints classes, permutation;
  } cases[] = {
      {{2, 1, 2, 1}, {2, 4, 1, 3}},
      {{M, 3, M, 0, 3}, {4, 2, 5, 1, 3}},  // missing classes last
      {{-2, 5, -2147483647 - 1, 5}, {3, 1, 2, 4}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.classes.size());
    Ints perm;
    SortVerticesByCluster(A(c.classes), perm, n);
    EXPECT_EQ(Body(perm, n), c.permutation);
  }
}

// The platform is declared before the State because the State is built from it, and members are
// built in the order of their declaration.
struct RandomArrays : ::testing::Test {
  ScriptedPlatform platform;
  State st{platform};
};

TEST_F(RandomArrays, PermutationsShufflesAndPartitions) {
  Ints p;
  FillRandomPermutation(st.random, p, 50);
  // Once sorted, a permutation must read exactly 1..50, so a number dropped or doubled shows
  // whatever the random order was.
  Ints sorted = Body(p, 50);
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(sorted[i], i + 1);

  Ints s = A({5, 5, 6, 7, 7, 7});
  ShuffleInts(st.random, s, 6);
  EXPECT_EQ(ClassSizes(s, 1, 6), (std::vector<int>{1, 2, 3}));

  struct Case {
    int n, k;
    std::vector<int> sizes;
  } cases[] = {{10, 3, {3, 3, 4}}, {7, 7, {1, 1, 1, 1, 1, 1, 1}}, {2, 5, {1, 1}}, {9, 1, {9}}};
  // Sizes differ by one at most: 10 vertices in 3 classes make 3, 3 and 4. With 2 vertices for 5
  // classes, three classes stay empty.
  for (const Case& c : cases) {
    Ints result, scratch;
    ASSERT_TRUE(FillRandomPartition(st, result, scratch, c.n, c.k));
    EXPECT_EQ(ClassSizes(result, 1, c.n), c.sizes) << c.n << " " << c.k;
    for (int v = 1; v <= c.n; ++v) EXPECT_TRUE(result[v] >= 1 && result[v] <= c.k);
  }

  // Each partition re-seeds from the clock: a fixed clock repeats it.
  Ints first, second, scratch;
  FillRandomPartition(st, first, scratch, 30, 4);
  FillRandomPartition(st, second, scratch, 30, 4);
  EXPECT_EQ(first, second);
  platform.seed = 999;
  FillRandomPartition(st, second, scratch, 30, 4);
  EXPECT_NE(first, second);

  Ints untouched = A({1, 2});
  // Zero classes are refused before the array is written.
  EXPECT_FALSE(FillRandomPartition(st, untouched, scratch, 2, 0));
  EXPECT_EQ(untouched, A({1, 2}));

  Ints two;
  // Vertices 1..7 get classes 1..3 and vertices 8..12 get classes 4..5: the second set's classes
  // are numbered on from the first's, so no class spans both.
  ASSERT_TRUE(FillRandomTwoModePartition(st, 7, 5, 3, 2, two));
  EXPECT_EQ(ClassSizes(two, 1, 7), (std::vector<int>{2, 2, 3}));
  EXPECT_EQ(ClassSizes(two, 8, 12), (std::vector<int>{2, 3}));
  for (int i = 1; i <= 7; ++i) EXPECT_TRUE(two[i] >= 1 && two[i] <= 3);
  for (int i = 8; i <= 12; ++i) EXPECT_TRUE(two[i] >= 4 && two[i] <= 5);
  EXPECT_FALSE(FillRandomTwoModePartition(st, 7, 5, 3, 0, two));
}

TEST(ArraysTest, SplitPermutationIntoGroups) {
  Ints part;
  // The first three positions name vertices 7, 6 and 5, which get group 1; vertices 4 and 3 get
  // group 2, and 2 and 1 get group 3. The result is indexed by vertex, hence its reversed look.
  SplitPermutationIntoGroups(A({7, 6, 5, 4, 3, 2, 1}), part, 7, 3);
  EXPECT_EQ(Body(part, 7), (Ints{3, 3, 2, 2, 1, 1, 1}));  // groups of 3, 2, 2

  SplitPermutationIntoGroups(A({2, 1}), part, 2, 4);  // fewer positions than groups
  EXPECT_EQ(Body(part, 2), (Ints{2, 1}));

  // The zeros show what is written: nothing for 0 groups, and in the next call nothing for vertex
  // 2, which no position names.
  part = A({0, 0, 0});
  SplitPermutationIntoGroups(A({1, M, 3}), part, 3, 0);
  EXPECT_EQ(part, A({0, 0, 0}));
  SplitPermutationIntoGroups(A({1, M, 3}), part, 3, 3);  // no vertex M
  EXPECT_EQ(part, A({1, 0, 3}));
}

TEST(ArraysTest, CanonicalRenumbering) {
  struct Case {
    Ints classes;
    bool zeroIsClass;
    Ints result;
    int returned;
  } cases[] = {
      {{5, 0, 5, 7, M}, false, {1, 0, 1, 2, M}, 3},
      {{5, 0, 5, 7, M}, true, {1, 2, 1, 3, M}, 4},
      {{Infinity, 2, M + 0, 2}, false, {Infinity, 1, M, 1}, 2},
      // Negative classes are copied unchanged, like missing values.
      {{-3, 4, -3, 0, 4, -2147483647 - 1}, true, {-3, 1, -3, 2, 1, -2147483647 - 1}, 3},
      // Class values far above n take the path through a map.
      {{900000000, 3, 900000000, 800000000}, false, {1, 2, 1, 3}, 4},
      {{}, false, {}, 1},
  };
  // Classes are numbered in the order they first appear, and the next free number is returned: {5,
  // 0, 5, 7, M} turns 5 into 1 and 7 into 2 and returns 3. When zero is a class it takes number 2,
  // 7 becomes 3, and 4 is returned.
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.classes.size());
    Ints result;
    EXPECT_EQ(CanonicalRenumber(A(c.classes), result, n, c.zeroIsClass), c.returned);
    EXPECT_EQ(Body(result, n), c.result);
    Ints same = A(c.classes);
    CanonicalRenumber(same, same, n, c.zeroIsClass);
    EXPECT_EQ(Body(same, n), c.result);
  }

  Ints result;
  int after = -1, before = -1;
  // Each zero becomes a class of its own, numbered after the ordinary ones: 3 turns into 1, the
  // two zeros into 2 and 3. So `before` is 1, the last number ahead of the zeros, and `after` is
  // 3, the last number with them.
  CanonicalRenumberZerosApart(A({0, 3, 0, 3}), result, 4, after, before);
  EXPECT_EQ(Body(result, 4), (Ints{2, 1, 3, 1}));
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 3);
  CanonicalRenumberZerosApart(A({-1, 0, M}), result, 3, after, before);
  EXPECT_EQ(Body(result, 3), (Ints{-1, 1, M}));
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 1);
}

TEST(ArraysTest, RenumberByDecreasingSize) {
  struct Case {
    Ints partition, result;
  } cases[] = {
      {{1, 2, 2, 3, 3, 3, 0}, {3, 2, 2, 1, 1, 1, 0}},
      // Two classes of one vertex each: the heap sort leaves class 2 first.
      {{1, 2}, {2, 1}},
      // Sizes 2, 1, 2, 1, 2 of classes 1..5: ties as the heap sort leaves them.
      {{1, 1, 2, 3, 3, 4, 5, 5}, {3, 3, 5, 2, 2, 4, 1, 1}},
      // Empty classes in between go last; 0, negative and missing values stay.
      {{6, M, 6, -4, 2, 0}, {1, M, 1, -4, 2, 0}},
      {{0, M, -1}, {0, M, -1}},
      // Class values far above n: only the classes present are ranked.
      {{700000000, 9, 700000000, 9, 700000000, 40}, {1, 2, 1, 2, 1, 3}},
  };
  // New numbers rank the classes by size: in {1, 2, 2, 3, 3, 3, 0} class 3 has three vertices and
  // becomes 1, class 2 stays 2, and class 1 becomes 3.
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.partition.size());
    Ints result;
    RenumberByDecreasingSize(A(c.partition), result, n);
    EXPECT_EQ(Body(result, n), c.result);
    Ints same = A(c.partition);
    RenumberByDecreasingSize(same, same, n);
    EXPECT_EQ(Body(same, n), c.result);
  }
}

// No helper reads or writes outside 1..n: element 0 and the elements past n
// keep their guards, and inputs shorter than n + 1 are read only as far as
// they go.
TEST_F(RandomArrays, OnlyElementsOneToNAreTouched) {
  constexpr int n = 5;
  constexpr std::int32_t G = -777;
  // The input carries guards past n too, so a helper that read too far would meet them.
  const Ints in = {G, 2, M, 1, 2, -9, G, G};
  const Reals inReal = {G, 2, 1, 3, 1, 2, G, G};
  using Op = std::function<void(Ints&)>;
  const std::pair<const char*, Op> ops[] = {
      {"Zero", [](Ints& a) { ZeroIntArray(a, n); }},
      {"Missing", [](Ints& a) { FillIntArrayMissing(a, n); }},
      {"Copy", [&](Ints& a) { CopyIntArray(in, a, n); }},
      {"Invert", [&](Ints& a) { InvertPermutation(in, a, n); }},
      {"Binarize", [&](Ints& a) { BinarizeByList(in, a, n, "[1-2]"); }},
      {"Replace", [&](Ints& a) { ReplaceListedValues(in, a, n, "[1-2]", 4); }},
      {"Sort", [&](Ints& a) {
         Reals k = inReal;
         SortRealsWithIndex(k, a, n);
         EXPECT_EQ(k[0], G);
         EXPECT_EQ(k[n + 1], G);
       }},
      {"ByCluster", [&](Ints& a) { SortVerticesByCluster(in, a, n); }},
      {"Permutation", [&](Ints& a) { FillRandomPermutation(st.random, a, n); }},
      {"Shuffle", [&](Ints& a) { ShuffleInts(st.random, a, n); }},
      {"Partition", [&](Ints& a) {
         // Two classes may use elements 1 and 2 of the scratch array; elements 0 and 3 are its
         // guards.
         Ints scratch = {G, G, G, G};
         FillRandomPartition(st, a, scratch, n, 2);
         EXPECT_EQ(scratch[0], G);
         EXPECT_EQ(scratch[3], G);
       }},
      {"Split", [&](Ints& a) { SplitPermutationIntoGroups(Ints{G, 5, 4, 3, 2, 1, 6, 0}, a, n, 2); }},
      {"Canonical", [&](Ints& a) { CanonicalRenumber(in, a, n, true); }},
      {"ZerosApart", [&](Ints& a) {
         int x, y;
         CanonicalRenumberZerosApart(in, a, n, x, y);
       }},
      {"BySize", [&](Ints& a) { RenumberByDecreasingSize(in, a, n); }},
  };
  for (const auto& [name, op] : ops) {
    // Each helper gets a new array of 8 elements, long enough already, with guards at 0, 6 and 7.
    Ints a(n + 3, G);
    op(a);
    EXPECT_EQ(a[0], G) << name;
    EXPECT_EQ(a[n + 1], G) << name;
    EXPECT_EQ(a[n + 2], G) << name;
  }

  // An input shorter than n + 1 is read as far as it goes.
  const Ints shortIn = {G, 3, 1};
  Ints out;
  EXPECT_EQ(CanonicalRenumber(shortIn, out, 10, false), 3);
  // The output is only as long as the input, not n + 1: 3 becomes 1, 1 becomes 2, and element 0 is
  // filled with 0.
  EXPECT_EQ(out, (Ints{0, 1, 2}));
  // Elements 1 and 2 agree; having no element 3 counts as a difference.
  EXPECT_TRUE(IntArraysDiffer(shortIn, Ints{G, 3, 1, 4}, 3));
  // The divisor is the number of elements present: (3 + 1) / 2, not 4 / 10.
  EXPECT_EQ(MeanOfIntegers(shortIn, 10), 2.0);
}

}  // namespace
}  // namespace vexal
