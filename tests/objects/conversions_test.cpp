/*
 * Runs the conversions between vectors, partitions and permutations on small hand-worked data. The
 * conversions take their input from the current objects in st, so the order in which a test makes
 * or reselects objects decides what is converted. Results are compared by value, and mostly also
 * by description and last log line. Those texts hold object numbers that go on counting within a
 * test, so they change from step to step.
 */
#include "objects/conversions.h"

#include <numeric>

#include "core/arrays.h"
#include "object_fixture.h"

namespace vexal::objtest {
namespace {

using Reals = std::vector<double>;
using Ints = std::vector<std::int32_t>;

class ConversionsTest : public ObjectTest {};

// The result holds the shrunk classes first, in ascending order, then the vertices of the kept
// class in their old order. With classes {2, 0, 2, 0, 1} and class 2 kept, class 0 gives 2 + 4 =
// 6, class 1 gives 5, and the kept values 1 and 3 follow.
TEST_F(ConversionsTest, ShrinkingAVectorByAPartition) {
  struct Case {
    Ints classes;
    Reals values;
    int kept, mode;
    Reals expected;
    std::string word;
  } cases[] = {
      {{1, 1, 2, 0}, {1, 2, 3, 4}, 0, 1, {3, 3, 4}, "[Sum]"},
      {{1, 1, 2, 0}, {1, 2, 3, 4}, 0, 2, {1.5, 3, 4}, "[Mean]"},
      {{1, 1, 2, 0}, {1, 2, 3, 4}, 0, 3, {1, 3, 4}, "[Min]"},
      {{1, 1, 2, 0}, {1, 2, 3, 4}, 0, 4, {2, 3, 4}, "[Max]"},
      // The kept class 2 stays apart; class 0 is shrunk like any other.
      {{2, 0, 2, 0, 1}, {1, 2, 3, 4, 5}, 2, 1, {6, 5, 1, 3}, "[Sum]"},
      {{1, 1, 1, 1, 2, 2, 2}, {4, 1, 3, 2, 5, 1, 3}, 0, 5, {2.5, 3}, "[Median]"},
      // Missing values take no part in a median; a class of only missing
      // values gets the missing value.
      {{1, 1, 1, 2}, {5, 999999998, 1, 999999999}, 0, 5, {3, 999999998}, "[Median]"},
      // A vertex of a missing class belongs to no shrunk vertex.
      {{1, 999999998, 1}, {1, 100, 2}, 0, 1, {3}, "[Sum]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word + " kept " + std::to_string(c.kept));
    MakeVec(c.values);
    MakePart(c.classes);
    const std::string vn = std::to_string(st.CurrentVector->oznaka_tabele);
    const std::string cn = std::to_string(st.CurrentPartition->oznaka_tabele);
    vec* r = ShrinkVector(st, c.kept, c.mode);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(ValuesOf(r->p, r->dimen), c.expected);
    const std::string n = std::to_string(r->oznaka_tabele), d = std::to_string(r->dimen);
    EXPECT_EQ(r->vsebina, n + ". Shrinking " + c.word + " in V" + vn + " vertices determined by C" +
                              cn + " [" + std::to_string(c.kept) + "] (" + d + ")");
    EXPECT_EQ(Logged().back(), "V " + n + " SHRV " + vn + " " + cn + " [" + std::to_string(c.kept) +
                                   "," + std::to_string(c.mode) + "] (" + d + ")");
  }
}

TEST_F(ConversionsTest, PartitionsFromValues) {
  MakeVec({0, 2.5, 5, 7.5, 10});
  // The expected classes fit upper bounds 0, 5 and 10, a bound belonging to the class below it, so
  // 2.5 and 5 get class 2. Thirds of the range, cut at 3.33 and 6.67, would put 2.5 in class 1.
  clu1* c = PartitionFromVectorByThresholds(st, "#3");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(ValuesOf(c->p, 5), (Ints{1, 2, 2, 3, 3}));
  EXPECT_EQ(c->vsebina, "1. From Vector 1 [#3] (5)");
  EXPECT_EQ(Logged().back(), "C 1 MAKEVECPAR 1 [#3] (5)");
  EXPECT_EQ(st.report.Lines().back(), " Selected number of clusters: 3");

  // A missing value does not stretch the intervals of "#k".
  MakeVec({0, 2.5, 5, 7.5, 10, 999999998});
  // If the missing value counted as the largest, 10 would fall into class 2. The vertex with the
  // missing value goes to the last class.
  EXPECT_EQ(ValuesOf(PartitionFromVectorByThresholds(st, "#3")->p, 6), (Ints{1, 2, 2, 3, 3, 3}));

  MakeVec({0.5, 1, 1.5, 2, 3});
  c = PartitionFromVectorByThresholds(st, "1 2");
  EXPECT_EQ(ValuesOf(c->p, 5), (Ints{1, 1, 2, 2, 3}));
  EXPECT_EQ(st.report.Lines().back(), " Selected thresholds: 1 2");

  const std::size_t count = st.Partitions.size();
  EXPECT_EQ(PartitionFromVectorByThresholds(st, "1 two"), nullptr);
  EXPECT_EQ(PartitionFromVectorByThresholds(st, "#x"), nullptr);
  // No clusters at all: refused (the smallest count used to wrap around into
  // billions of thresholds).
  EXPECT_EQ(PartitionFromVectorByThresholds(st, "#0"), nullptr);
  EXPECT_EQ(PartitionFromVectorByThresholds(st, "#-2147483648"), nullptr);
  EXPECT_EQ(Messages().back(), "Number of clusters expected after #, between 1 and 1000000: #-2147483648");
  EXPECT_EQ(st.Partitions.size(), count);
  EXPECT_EQ(Messages().size(), 4u);

  MakeVec({0, 0.5, 1, 1.5, 2, -4});
  // The step comes before the start in the call but after it in the texts. Values at or below the
  // start get class 1, so -4 joins 0, while 1.5 lies in the second step and gets class 3.
  c = PartitionFromVectorByStep(st, 1, 0);
  EXPECT_EQ(ValuesOf(c->p, 6), (Ints{1, 2, 2, 3, 3, 1}));
  EXPECT_EQ(c->vsebina, "4. From Vector 4 [0.000,1.000] (6)");
  EXPECT_EQ(Logged().back(), "C 4 MAKEVECPARSTEP 4 [0.000,1.000] (6)");
  EXPECT_EQ(PartitionFromVectorByStep(st, 0, 0), nullptr);

  MakeVec({-2.7, 3.2, 1e20});
  c = PartitionFromVectorByTruncation(st);
  // The sign is dropped and the fraction cut off, so -2.7 gives 2. The value 1e20 does not fit in
  // 32 bits and is held at 999999999.
  EXPECT_EQ(ValuesOf(c->p, 3), (Ints{2, 3, 999999999}));
  EXPECT_EQ(Logged().back(), "C 5 MAKETRUNCPAR 5 (3)");
}

TEST_F(ConversionsTest, ThePermutationOfAVectorKeepsTheHeapSortOrderOfTies) {
  const Reals values{2, 1, 2, 1, 2, 1, 2, 0};
  MakeVec(values);
  clu1* p = PermutationFromVector(st);
  ASSERT_NE(p, nullptr);
  realarray keys(values.size() + 1);
  std::copy(values.begin(), values.end(), keys.begin() + 1);
  intarray index;
  SortRealsWithIndex(keys, index, static_cast<int>(values.size()));
  const Ints expected(index.begin() + 1, index.end());
  EXPECT_EQ(ValuesOf(p->p, 8), expected);
  // A stable order would be 8, 2, 4, 6, 1, 3, 5, 7. The values need enough ties for the two sorts
  // to differ, or this test could not tell them apart.
  Ints stable(values.size());
  std::iota(stable.begin(), stable.end(), 1);
  std::stable_sort(stable.begin(), stable.end(),
                   [&](int a, int b) { return values[a - 1] < values[b - 1]; });
  EXPECT_NE(expected, stable);  // the heap sort's ties, not a stable order
  EXPECT_EQ(p->vsebina, "1. From Vector 1 (8)");
  EXPECT_EQ(Logged().back(), "P 1 MAKEVECPERM 1 (8)");

  vec* back = VectorFromPermutation(st);
  EXPECT_EQ(back->vsebina, "2. From Permutation 1 (8)");
  EXPECT_EQ(Logged().back(), "V 2 MAKEPERMVEC 1 (8)");
  MakePart({3, 999999998, -1});
  vec* fromPartition = VectorFromPartition(st);
  EXPECT_EQ(ValuesOf(fromPartition->p, 3), (Reals{3, 999999998, -1}));
  EXPECT_EQ(Logged().back(), "V 3 MVEC 1 (3)");
}

TEST_F(ConversionsTest, SizesAndExtremesPerClass) {
  MakeVec({5, 7, 2});
  MakePart({1, 3, 1});
  clu1* sizes = ClusterSizesAndExtremes(st);
  ASSERT_NE(sizes, nullptr);
  // Slot i describes class i. Class 2 has no vertices, so its size is 0, its maximum a large
  // negative number and its minimum a large positive one.
  EXPECT_EQ(ValuesOf(sizes->p, 3), (Ints{2, 0, 1}));
  ASSERT_EQ(st.Vectors.size(), 3u);
  EXPECT_EQ(ValuesOf(st.Vectors[1]->p, 3), (Reals{5, -999999999, 7}));
  EXPECT_EQ(ValuesOf(st.Vectors[2]->p, 3), (Reals{2, 999999999, 7}));
  EXPECT_EQ(st.CurrentPartition, sizes);
  EXPECT_EQ(st.CurrentVector, st.Vectors[2].get());
  EXPECT_EQ(sizes->vsebina, "2. Number of vertices in clusters of C1 (3)");
  EXPECT_EQ(st.Vectors[1]->vsebina, "2. Max in V1 according to C1 (3)");
  EXPECT_EQ(Logged().back(), "C 2 INFPARVEC 1 1 (3)");

  MakePart({0, -2, 999999998, 2, 2});  // no vector of this dimension
  sizes = ClusterSizesAndExtremes(st);
  // Classes 0, -2 and 999999998 are not counted, and the dimension is the highest class that is,
  // here 2. Were the missing value a class, the result would need nearly a thousand million slots.
  EXPECT_EQ(ValuesOf(sizes->p, 2), (Ints{0, 2}));
  EXPECT_EQ(Logged().back(), "C 4 INFPAR 3 (2)");
}

TEST_F(ConversionsTest, SubvectorsAndCompositions) {
  MakeVec({10, 20, 30, 40});
  MakePart({2, 1, 2, 0});
  vec* r = ExtractSubvector(st, "[2]");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(ValuesOf(r->p, 2), (Reals{10, 30}));
  EXPECT_EQ(r->vsebina, "2. Extracting from V1 vertices determined by C1 [2] (2)");
  EXPECT_EQ(Logged().back(), "V 2 EXTV 1 1 [2] (2)");

  // A word in the list is an error, not class 0.
  st.CurrentVector = st.Vectors[0].get();
  EXPECT_EQ(ExtractSubvector(st, "[x]"), nullptr);
  EXPECT_EQ(Messages().back(), "Selection list [x] holds an element that is not a number!");

  st.CurrentVector = st.Vectors[0].get();
  r = ComposePartitionVector(st);
  // Each vertex takes the value at the position its class names: class 2 gives 20 and class 1
  // gives 10. Class 0 names no position and gives RealInfinity.
  EXPECT_EQ(ValuesOf(r->p, 4), (Reals{20, 10, 20, RealInfinity}));
  EXPECT_EQ(r->vsebina, "3. Functional Composition C1*V1 (4)");
  EXPECT_EQ(Logged().back(), "V 3 FUNCCOMPPARTVECT 1 1 (4)");

  st.CurrentVector = st.Vectors[0].get();
  MakePerm({4, 5, 1});
  r = ComposePermutationVector(st);
  // The result is as long as the permutation. Its 5 points past the four values, which gives
  // RealInfinity.
  EXPECT_EQ(ValuesOf(r->p, 3), (Reals{40, RealInfinity, 10}));
  EXPECT_EQ(Logged().back(), "V 4 FUNCCOMPPERMVECT 1 1 (3)");
}

TEST_F(ConversionsTest, DialogsAskAndRunInACommand) {
  MakeVec({1, 2, 3, 4});
  platform.AnswerText("2.5");
  ASSERT_TRUE(PartitionFromVectorDialog(st));
  EXPECT_EQ(ValuesOf(st.CurrentPartition->p, 4), (Ints{1, 1, 2, 2}));
  EXPECT_EQ(Logged().back(), "C 1 MAKEVECPAR 1 [2.5] (4)");
  EXPECT_FALSE(platform.busy);

  MakePart({1, 1, 2, 2});
  platform.AnswerText("1");
  ASSERT_TRUE(ShrinkVectorDialog(st, 4));
  // The answer 1 is the class kept apart and mode 4 takes the maximum, so class 2 shrinks to 4,
  // ahead of the values of vertices 1 and 2.
  EXPECT_EQ(ValuesOf(st.CurrentVector->p, st.CurrentVector->dimen), (Reals{4, 1, 2}));

  st.CurrentVector = st.Vectors[0].get();
  std::string proposal = "1";
  platform.AnswerText("2 1");
  ASSERT_TRUE(ExtractSubvectorDialog(st, proposal));
  EXPECT_EQ(proposal, "2,1");
  EXPECT_EQ(Logged().back(), "V 3 EXTV 1 2 [2,1] (4)");
}

}  // namespace
}  // namespace vexal::objtest
