/*
 * Checks the operations that make new partitions from existing ones, from elementwise arithmetic
 * and fusion to extraction, expansion, intersection and random partitions, and the dialogs in
 * front of them. A successful operation adds a partition, makes it current and writes one log
 * line; a refused one returns null, or false, and tells the user why. Partitions are numbered in
 * the order they are made, and these numbers appear in titles and log lines, so adding or moving a
 * Make() changes the expected text after it.
 */
#include "objects/partition_ops.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

#include "partition_fixture.h"

namespace vexal {
namespace {

using namespace testing_partitions;
using V = std::vector<std::int32_t>;
constexpr std::int32_t M = MissingClass;

// Expect() checks what a new partition leaves behind in one place: that it is current, its values,
// its title and the last command line of the log.
class PartitionOpsTest : public PartitionTest {
 protected:
  // The new partition's values, title and log line.
  void Expect(const clu1* c, const V& values, const std::string& title, const std::string& log) {
    // A null result ends the helper here, before it is dereferenced. The calling test goes on.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(st.CurrentPartition, c);
    EXPECT_EQ(Values(*c), values);
    EXPECT_EQ(c->vsebina, title);
    // back() on an empty list is undefined, so this must hold first.
    ASSERT_FALSE(CommandLogLines().empty());
    EXPECT_EQ(CommandLogLines().back(), log);
  }
};

TEST_F(PartitionOpsTest, ElementwiseOperations) {
  clu1* a = Make({0, 1, 2, -3, 3, M, 5});
  clu1* b = Make({1, 0, 2, 2, M, 3, 0});
  clu1* c = Make({0, 1, 0, 1, 0, 1, 0});
  // The open range [1-*] takes in the missing value too, so vertex 6 becomes 1, while 0 and -3
  // become 0.
  Expect(BinarizePartition(st, a, "[1-*]"), {0, 1, 1, 0, 1, 1, 1}, "4. Binarized C1 [1-*] (7)",
         "C 4 BIN 1 [1-*] (7)");
  // The log line names the new cluster number before the list, the other way round from the title.
  Expect(FuseClusters(st, a, "[2,3]", 2), {0, 1, 2, -3, 2, M, 5}, "5. Fused clusters of C1 [2,3] [2] (7)",
         "C 5 FUSECL 1 2 [2,3] (7)");
  // A missing operand makes the sum missing: vertices 5 and 6 have it on one side each.
  Expect(AddPartitions(st, a, b), {1, 1, 4, -1, M, M, 5}, "6. Sum of C1 and C2 (7)", "C 6 ADDP 1 2 (7)");
  // Here and in the maximum a missing value gives way to the other operand, so 3 and missing give
  // 3 both times. Taken as a plain number, the missing value would win every maximum.
  Expect(MinPartitions(st, a, b), {0, 0, 2, -3, 3, 3, 0}, "7. Min of C1 and C2 (7)", "C 7 MINP 1 2 (7)");
  Expect(MaxPartitions(st, a, b), {1, 1, 2, 2, 3, 3, 5}, "8. Max of C1 and C2 (7)", "C 8 MAXP 1 2 (7)");
  // Where the second partition is 0 the first one's value stays, here at vertices 2 and 7. Any
  // other class, the missing one included, is covered by 9.
  Expect(CoverPartition(st, a, b, 9), {9, 1, 9, 9, 9, 9, 5}, "9. Cover C1 with C2 as cluster 9 (7)",
         "C 9 COVERWITHP 1 2 9 (7)");
  // The third partition chooses the source: 0 takes the value from the first and 1 from the
  // second, so vertex 4 gets 2 instead of -3.
  Expect(MergePartitions(st, a, b, c), {0, 0, 2, 2, 3, 3, 5}, "10. Merge C1 and C2 according to C3 (7)",
         "C 10 MERGEP 1 2 3 (7)");
  // A sum beyond 32 bits is no class: missing, not a wrapped number.
  clu1* big = Make({2000000000, -2000000000});
  // The sums are 3000000000 and -4000000000, one beyond each end of the 32-bit range.
  clu1* big2 = Make({2000000000 / 2, -2000000000});
  EXPECT_EQ(Values(*AddPartitions(st, big, big2)), (V{M, M}));
}

TEST_F(PartitionOpsTest, OperandChecks) {
  clu1* a = Make({1, 2, 3});
  clu1* b = Make({1, 2});
  const std::size_t count = st.Partitions.size();
  EXPECT_EQ(AddPartitions(st, a, b), nullptr);
  EXPECT_EQ(IntersectPartitions(st, a, nullptr), nullptr);
  EXPECT_EQ(MergePartitions(st, a, a, b), nullptr);
  // Expanding cannot give a shorter result, so three values against two vertices are refused.
  EXPECT_EQ(ExpandPartition(st, a, b, 0), nullptr);
  EXPECT_EQ(FusePartitions(st, a, nullptr), nullptr);
  EXPECT_EQ(platform.MessageTexts(),
            (std::vector<std::string>{
                "Select two partitions of same dimensions first!",
                "Select two partitions of same dimensions first!",
                "Select three partitions of same dimensions first!",
                "Select two partitions first - dimension of first must be lower or equal as dimension "
                "of second!",
                "Select two partitions first!"}));
  // Refused operations must not leave a half-made partition in the list or a line in the log.
  EXPECT_EQ(st.Partitions.size(), count);
  EXPECT_TRUE(CommandLogLines().empty());
}

// A list element that is not a number is refused instead of selecting
// class 0; everything the list syntax allows still works.
TEST_F(PartitionOpsTest, ClassListsAreCheckedBeforeUse) {
  // The list covers words, lone and doubled dashes, a star without a lower bound, fractions, and a
  // number too large for 32 bits.
  for (const char* bad : {"[x]", "[1-x]", "[-3]", "[1,-,3]", "[99999999999]", "[*]", "[1-2-3]", "[2-*x]",
                          "[fromage-3]", "[1.5]"}) {
    EXPECT_FALSE(ClassListValid(bad)) << bad;
  }
  // Empty lists and empty elements are valid, and 2147483647 is the largest 32-bit number. Blanks
  // are accepted here, but the dialog replaces them before the check, which is why the same
  // spacing is refused below.
  for (const char* good : {"[1-*]", "[from-5]", "[From-5]", "[2/4]", "[1-3,6,10-15]", "[]", "[1,,2]",
                           "[ 1 0 , 2 - 3 ]", "[3-**]", "[+4]", "[2147483647]"}) {
    EXPECT_TRUE(ClassListValid(good)) << good;
  }
  clu1* a = Make({0, 1, 2});
  clu1* b = Make({0, 1, 2});
  const std::size_t count = st.Partitions.size();
  EXPECT_EQ(BinarizePartition(st, a, "[x]"), nullptr);
  EXPECT_EQ(FuseClusters(st, a, "[1-y]", 3), nullptr);
  EXPECT_EQ(ExtractPartition(st, a, b, "[one]"), nullptr);
  EXPECT_FALSE(WriteSelectedVerticesAsNetwork(st, a, "[a]", Path("w")));
  EXPECT_EQ(st.Partitions.size(), count);
  // One message for each of the four refusals. The count must be right before the first one is
  // read.
  ASSERT_EQ(platform.messages.size(), 4u);
  EXPECT_EQ(platform.messages[0].text, "Invalid list of clusters [x]! Example: 1-3,6,10-15");
  // The list is checked before the output file is created, so a bad list leaves no file behind.
  EXPECT_FALSE(fs::exists(Path("w.net")));
  // The dialog turns blanks into commas: "1 - 3" becomes "1,-,3", refused.
  platform.AnswerText("1 - 3");
  EXPECT_FALSE(BinarizePartitionDialog(st));
  EXPECT_EQ(platform.messages.back().text, "Invalid list of clusters [1,-,3]! Example: 1-3,6,10-15");
}

TEST_F(PartitionOpsTest, FusionRaisesOverlappingClasses) {
  clu1* a = Make({1, 2, 3});
  clu1* b = Make({0, 1, 2});
  clu1* c = Make({5, 6});
  // The second partition is raised when its smallest class is not above the largest of the first:
  // 0 must become 4, so 4 is added throughout.
  Expect(FusePartitions(st, a, b), {1, 2, 3, 4, 5, 6}, "4. Fusion of C1 and C2 (6)", "C 4 FUSEP 1 2 (6)");
  // Classes 5 and 6 are already above 3 and stay as they are.
  Expect(FusePartitions(st, a, c), {1, 2, 3, 5, 6}, "5. Fusion of C1 and C3 (5)", "C 5 FUSEP 1 3 (5)");
  clu1* d = Make({3, 1});
  // The shift follows the smallest class and not the first one: 1 becomes 4, and so 3 becomes 6.
  Expect(FusePartitions(st, a, d), {1, 2, 3, 6, 4}, "7. Fusion of C1 and C6 (5)", "C 7 FUSEP 1 6 (5)");
  clu1* huge = Make({2147483000});
  EXPECT_EQ(FusePartitions(st, huge, huge), nullptr);  // would overflow
}

TEST_F(PartitionOpsTest, ExtractThenInsertRestores) {
  clu1* a = Make({7, 8, 9, 10, 11});
  clu1* b = Make({1, 2, 1, 3, 2});
  // Classes 2 and 3 are found at vertices 2, 4 and 5, which supply 8, 10 and 11 in that order.
  clu1* e = ExtractPartition(st, a, b, "[2-3]");
  Expect(e, {8, 10, 11}, "3. Extracting from C1 vertices determined by C2 [2-3] (3)",
         "C 3 EXTP 1 2 [2-3] (3)");
  // Inserting needs the same list and the same second partition as the extraction, because these
  // decide which places receive the values.
  clu1* back = InsertPartition(st, e, a, b, "[2-3]");
  Expect(back, {7, 8, 9, 10, 11}, "4. Inserting C3 into C1 according to C2 [2-3] (5)",
         "C 4 EXPPEXT 1 2 3 [2-3] (5)");
  clu1* other = Make({0, 0, 0, 0, 0});
  // The number of values must equal the number of selected vertices; otherwise they could not be
  // matched to places.
  EXPECT_EQ(InsertPartition(st, back, other, b, "[2-3]"), nullptr);  // 5 values for 3 places
  EXPECT_EQ(platform.messages.back().text,
            "Current partition was not obtained by extracting selected clusters from first partition "
            "according to second partition!");
  // When no vertex is selected the result is null and not a partition of size zero.
  EXPECT_EQ(ExtractPartition(st, a, b, "[4]"), nullptr);  // nothing selected
}

TEST_F(PartitionOpsTest, CanonicalNumberings) {
  clu1* a = Make({0, 5, 5, 2, 0});
  // Classes are numbered in the order they first appear. With false, class 0 stays 0, so 5 becomes
  // 1 and 2 becomes 2. With true, 0 is numbered like the rest and becomes 1.
  Expect(CanonizePartition(st, a, false), {0, 1, 1, 2, 0}, "2. Canonized C1 [1] (5)", "C 2 CAN 1 [1] (5)");
  // The count is expected in the last line but one of the report.
  EXPECT_EQ(st.report.Lines()[st.report.size() - 2], "Number of valid clusters: 2");
  Expect(CanonizePartition(st, a, true), {1, 2, 2, 3, 1}, "3. Canonized C1 [0] (5)", "C 3 CAN 1 [0] (5)");
  EXPECT_EQ(st.report.Lines()[st.report.size() - 2], "Number of valid clusters: 3");
  clu1* b = Make({3, 1, 3, 3, 1, 2});
  // Class 3 occurs three times and becomes 1, class 1 occurs twice and becomes 2, and class 2
  // occurs once and becomes 3.
  Expect(CanonizeByDecreasingFrequency(st, b), {1, 2, 1, 1, 2, 3},
         "5. Canonized [Decreasing frequencies] C4 (6)", "C 5 CANDECR 4 (6)");
}

TEST_F(PartitionOpsTest, ExpandAfterShrinking) {
  clu1* shrunk = Make({7, 8, 9});
  clu1* by = Make({1, 1, 2, 2, 3});
  // Each vertex takes the value of the shrunk vertex it went into: the two of class 1 get 7 and
  // the two of class 2 get 8.
  Expect(ExpandPartition(st, shrunk, by, 3), {7, 7, 8, 8, 9}, "3. Expanding C1 according to C2 [3] (5)",
         "C 3 EXPP 1 2 3 (5)");
  // Kept class 0: the vertices of class 0 stay apart.
  clu1* by0 = Make({0, 2, 2, 0});
  // The one class besides 0 comes first and takes 7. The two vertices of class 0 then take 8 and 9
  // in vertex order.
  Expect(ExpandPartition(st, shrunk, by0, 0), {8, 7, 7, 9}, "5. Expanding C1 according to C4 [0] (4)",
         "C 5 EXPP 1 4 0 (4)");
  // A class the first partition lacks, or a negative one, leaves vertices
  // without a value: the warning, and nothing made or logged.
  clu1* small = Make({4, 5});
  clu1* negative = Make({1, -4, 1});
  // All log lines are counted here, so even a "Msg" line from a refused call would be noticed.
  const std::size_t partitions = st.Partitions.size(), logged = LogLines().size();
  platform.messages.clear();
  EXPECT_EQ(ExpandPartition(st, small, by, 3), nullptr);
  EXPECT_EQ(ExpandPartition(st, shrunk, negative, 0), nullptr);
  EXPECT_EQ(platform.MessageTexts(), (std::vector<std::string>{"Number in second partition too big!",
                                                               "Negative number in second partition!"}));
  EXPECT_EQ(st.Partitions.size(), partitions);
  EXPECT_EQ(LogLines().size(), logged);
}

// The intersection numbers the pairs in the order of their first vertex;
// compared with a direct numbering on random partitions with few classes
// (a table of all pairs) and very many (the sparse way).
TEST_F(PartitionOpsTest, IntersectionNumbersPairsByFirstVertex) {
  clu1* a = Make({1, 2, 1, 2, M});
  clu1* b = Make({5, 5, 5, 6, M});
  clu1* c = IntersectPartitions(st, a, b);
  // The pairs are (1,5), (2,5), (1,5), (2,6) and missing with missing. The third repeats the first
  // and shares its number. Two missing values form a pair of their own, number 4.
  Expect(c, {1, 2, 1, 3, 4}, "3. Intersection of C1 and C2 (5)", "C 3 INTERSECTP 1 2 (5)");
  const std::vector<std::string>& r = st.report.Lines();
  const auto at = std::find(r.begin(), r.end(), "Intersect     First    Second  ");
  ASSERT_NE(at, r.end());
  // The comparison reaches eight lines on from the heading, so there must be that many.
  ASSERT_GE(r.end() - at, 8);
  // The closing line holds a running time that differs between runs. It is compared with itself
  // here, and its fixed beginning is checked afterwards.
  EXPECT_EQ(std::vector<std::string>(at - 2, at + 8),
            (std::vector<std::string>{" Working...", std::string(30, '-'), "Intersect     First    Second  ",
                                      std::string(30, '-'), "        1         1         5",
                                      "        2         2         5", "        3         2         6",
                                      "        4 999999998 999999998", std::string(30, '-'),
                                      r.back()}));
  EXPECT_EQ(r.back().rfind(" Time spent:", 0), 0u);

  std::mt19937 rng(3);
  // Four classes make 16 pairs, and 200000 make 40 billion, far too many for a table.
  for (const int classes : {4, 200000}) {
    SCOPED_TRACE(classes);
    const int n = 300000;
    V x(n), y(n);
    for (int i = 0; i < n; ++i) {
      // Subtracting 2 brings in negative classes and 0. The cast comes first because the remainder
      // is unsigned and would wrap around.
      x[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(rng() % classes) - 2;
      y[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(rng() % classes) * 1000;
    }
    clu1* px = Make(x);
    clu1* py = Make(y);
    clu1* r2 = IntersectPartitions(st, px, py);
    ASSERT_NE(r2, nullptr);
    std::map<std::pair<int, int>, int> number;
    V expected(n);
    for (int i = 0; i < n; ++i) {
      // The number offered is one more than the pairs seen so far. try_emplace ignores it when the
      // pair is known, so a repeated pair keeps its first number.
      auto [it, added] = number.try_emplace({x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)]},
                                            static_cast<int>(number.size()) + 1);
      expected[static_cast<std::size_t>(i)] = it->second;
    }
    EXPECT_TRUE(Values(*r2) == expected);
  }
}

TEST_F(PartitionOpsTest, ConstantAndRandomPartitions) {
  Expect(CreateConstantPartition(st, 3, -2), {-2, -2, -2}, "1. Constant [-2] partition (3)",
         "C 1 CONSTANTC -2 (3)");
  clu1* r = CreateRandomPartition(st, 10, 3);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->vsebina, "2. Random partition into 3 clusters (10)");
  EXPECT_EQ(CommandLogLines().back(), "C 2 RANDOMC 3 (10)");
  std::map<int, int> sizes;
  for (const std::int32_t v : Values(*r)) ++sizes[v];
  std::vector<int> s;
  for (const auto& [k, count] : sizes) {
    EXPECT_TRUE(k >= 1 && k <= 3);
    s.push_back(count);
  }
  std::sort(s.begin(), s.end());
  // Ten vertices in three clusters give sizes as equal as possible. They are sorted first because
  // the draw decides which cluster gets four.
  EXPECT_EQ(s, (std::vector<int>{3, 3, 4}));
  // Re-seeded from the (fixed) clock: the same draw again.
  EXPECT_EQ(Values(*CreateRandomPartition(st, 10, 3)), Values(*r));

  clu1* t = CreateRandomTwoModePartition(st, 4, 3, 2, 2);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->vsebina, "4. Random 2-Mode partition [4-2,3-2] (7)");
  EXPECT_EQ(CommandLogLines().back(), "C 4 RANDOMC2M 4 3 2 2 (7)");
  // The two modes never share a class: the first four vertices use 1 and 2, and the other three
  // continue with 3 and 4.
  for (int v = 1; v <= 4; ++v) EXPECT_TRUE(t->p[v] >= 1 && t->p[v] <= 2);
  for (int v = 5; v <= 7; ++v) EXPECT_TRUE(t->p[v] >= 3 && t->p[v] <= 4);

  const std::size_t count = st.Partitions.size();
  EXPECT_EQ(CreateRandomPartition(st, 10, 0), nullptr);
  EXPECT_EQ(CreateConstantPartition(st, 0, 1), nullptr);
  // A billion clusters are shuffled before they are dealt out, whatever the
  // dimension: refused when their list does not fit.
  platform.memory.totalPhys = std::uint64_t{8} << 30;
  // One gigabyte free is less than a billion 32-bit values need, so the refusals below come from
  // the scripted numbers and not from the machine running the test.
  platform.memory.availPhys = std::uint64_t{1} << 30;
  EXPECT_EQ(CreateRandomPartition(st, 1, 999999998), nullptr);
  EXPECT_EQ(platform.MessageTexts().back(), "Not enough memory for 999999999 values!");
  EXPECT_EQ(CreateRandomTwoModePartition(st, 1, 1, 1, 999999998), nullptr);
  // Besides the result each mode needs its own values while it is dealt.
  EXPECT_EQ(CreateRandomTwoModePartition(st, 200000000, 6, 2, 2), nullptr);
  // 400000014 is twice 200000007, one more than the 200000006 vertices of both modes together.
  EXPECT_EQ(platform.MessageTexts().back(), "Not enough memory for 400000014 values!");
  EXPECT_EQ(st.Partitions.size(), count);
}

TEST_F(PartitionOpsTest, WritesSelectedVerticesAsNetwork) {
  clu1* a = Make({1, 2, 2});
  ASSERT_TRUE(WriteSelectedVerticesAsNetwork(st, a, "[2]", Path("sel")));
  // The selected vertices are numbered anew from 1, but their labels keep the old numbers: vertex
  // 2 becomes "1 v2".
  EXPECT_EQ(ReadBytes(Path("sel.net")), "*Vertices 2\r\n1 v2\r\n2 v3\r\n\r\n");
  // The log line gives the file name with the added extension, and the size of the whole partition
  // rather than the number selected.
  EXPECT_EQ(CommandLogLines().back(), "C 1 WDEFL [2] \"" + Path("sel.net") + "\" (3)");
  ASSERT_TRUE(WriteSelectedVerticesAsNetwork(st, a, "[1]", Path("x.n")));  // has an extension
  EXPECT_EQ(ReadBytes(Path("x.n")), "*Vertices 1\r\n1 v1\r\n\r\n");
  EXPECT_FALSE(WriteSelectedVerticesAsNetwork(st, a, "[1]", Path("no/such/folder/f")));
  EXPECT_EQ(platform.messages.back().text,
            "It is not possible to write to file " + Path("no/such/folder/f") + ".net");
}

TEST_F(PartitionOpsTest, FrontEndsAskAndPublish) {
  clu1* a = Make({1, 2, 3, 0});
  clu1* b = Make({1, 1, 2, 2});
  st.CurrentPartition = a;
  platform.AnswerText("1 3");
  ASSERT_TRUE(BinarizePartitionDialog(st));
  EXPECT_EQ(platform.queries.back().caption, "Select clusters");
  EXPECT_EQ(platform.queries.back().prompt, "Example: 1-3,6,10-15");
  EXPECT_EQ(platform.queries.back().text, "1-*");
  // The answer "1 3" reaches the operation as the list [1,3].
  EXPECT_EQ(st.CurrentPartition->vsebina, "3. Binarized C1 [1,3] (4)");
  EXPECT_EQ(st.selectors.Clustering.text, "3. Binarized C1 [1,3] (4)");

  // Each command makes its result current, so the starting partition is set again before the next
  // one.
  st.CurrentPartition = a;
  // Answers are used up in the order asked, first the cluster list and then the new number.
  platform.AnswerText("2-3").AnswerText("9");
  ASSERT_TRUE(FuseClustersDialog(st));
  EXPECT_EQ(Values(*st.CurrentPartition), (V{1, 9, 9, 0}));
  EXPECT_EQ(platform.queries.back().prompt, "Select new cluster number");

  st.CurrentPartition = a;
  // The proposal goes in as the suggested list and comes back as the user's answer, so the caller
  // can offer it again next time.
  std::string proposal = "1";
  platform.AnswerText("2");
  ASSERT_TRUE(ExtractPartitionDialog(st, b->vsebina, proposal));
  EXPECT_EQ(proposal, "2");
  EXPECT_EQ(Values(*st.CurrentPartition), (V{3, 0}));

  st.CurrentPartition = a;
  platform.AnswerCancel();
  const std::size_t count = st.Partitions.size();
  // Cancelling the question makes no partition. The next call fails on a title that no partition
  // has, which counts as having no second operand.
  EXPECT_FALSE(CoverPartitionDialog(st, b->vsebina));
  EXPECT_FALSE(CombinePartitionsCommand(st, "no such title", 1));
  EXPECT_EQ(platform.messages.back().text, "Select two partitions of same dimensions first!");
  EXPECT_EQ(st.Partitions.size(), count);
  ASSERT_TRUE(CombinePartitionsCommand(st, b->vsebina, 3));
  // Operation 3 is the maximum: 1, 2 and 3 stay, and the 0 at vertex 4 gives way to 2.
  EXPECT_EQ(Values(*st.CurrentPartition), (V{1, 2, 3, 2}));
  // The selector lists the results of the four commands that succeeded. The two partitions built
  // directly by Make() are not among them.
  EXPECT_EQ(st.selectors.Clustering.items.size(), 4u);
}

}  // namespace
}  // namespace vexal
