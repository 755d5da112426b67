/*
 * Checks the operations that derive new permutations and partitions from existing ones: identity,
 * mirror, inverse, fusion, composition, reordering and random order. A successful operation adds a
 * new numbered object with a title and a command log line, while a refused one returns null, shows
 * a message and leaves the lists as they were. Objects made by Make use up numbers as well, so the
 * numbers in the expected titles depend on the order of the calls within a test.
 */
#include "objects/permutation_ops.h"

#include <gtest/gtest.h>

#include <numeric>

#include "partition_fixture.h"

namespace vexal {
namespace {

using namespace testing_partitions;
using V = std::vector<std::int32_t>;
// The value a composition gives where the first operand's value is no position of the second.
constexpr std::int32_t M = MissingClass;

class PermutationOpsTest : public PartitionTest {
 protected:
  // The log check looks at the last line only, so this has to follow the operation directly. A
  // failed ASSERT leaves this helper but not the test that called it.
  void Expect(const clu1* c, const V& values, const std::string& title, const std::string& log) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Values(*c), values);
    EXPECT_EQ(c->vsebina, title);
    ASSERT_FALSE(CommandLogLines().empty());
    EXPECT_EQ(CommandLogLines().back(), log);
  }
  // The fault text is empty exactly when nothing is wrong.
  static bool IsPermutation(const clu1& c) { return PermutationProblem(c).empty(); }
};

TEST_F(PermutationOpsTest, DerivedPermutations) {
  clu1* id = CreateIdentityPermutation(st, 4);
  Expect(id, {1, 2, 3, 4}, "1. Identity permutation (4)", "P 1 IDPERM (4)");
  EXPECT_EQ(st.CurrentPermutation, id);
  Expect(CreateMirrorPermutation(st, id), {4, 3, 2, 1}, "2. Mirror permutation of P1 (4)",
         "P 2 MIRRORPERM 1 (4)");
  clu1* p = Make({3, 1, 4, 2}, false);
  // If position i holds v, position v of the inverse holds i. From {3, 1, 4, 2}: position 1 holds
  // 3, so position 3 of the result holds 1.
  clu1* inv = CreateInversePermutation(st, p);
  Expect(inv, {2, 4, 1, 3}, "4. Inverse permutation of P3 (4)", "P 4 INVPERM 3 (4)");
  // Inverting twice gives the original back. The result takes number 5, which is why the next
  // permutation is P6.
  EXPECT_EQ(Values(*CreateInversePermutation(st, inv)), Values(*p));
  clu1* p6 = Make({2, 1}, false);
  clu1* p7 = Make({1, 3, 2}, false);
  // The second operand is moved up by the size of the first: {1, 3, 2} plus 2 gives 3, 5, 4 after
  // 2, 1.
  Expect(FusePermutations(st, p6, p7), {2, 1, 3, 5, 4},
         "8. Fusion of P6 and P7 (5)", "P 8 FUSEPERM 6 7 (5)");
  clu1* c = Make({2, 1, 2, 1});
  // Vertices are listed class by class, in vertex order within a class: class 1 holds 2 and 4,
  // class 2 holds 1 and 3.
  Expect(PermutationFromPartition(st, c), {2, 4, 1, 3}, "9. From partition 1 (4)", "P 9 MPER 1 (4)");
  clu1* id7 = CreateIdentityPermutation(st, 7);
  // Seven positions in three groups give sizes 3, 2 and 2; the position left over goes to the
  // first group.
  Expect(PartitionFromPermutation(st, id7, 3), {1, 1, 1, 2, 2, 3, 3}, "2. From Permutation 10 [3] (7)",
         "C 2 MAKEPERMPAR 10 [3] (7)");
  EXPECT_EQ(st.CurrentPartition->oznaka_tabele, 2);
}

TEST_F(PermutationOpsTest, Compositions) {
  clu1* c = Make({0, 1, 2, 3});
  clu1* p = Make({4, 3, 2, 1}, false);
  clu1* p3 = Make({2, 3, 1}, false);
  // The class of a vertex is looked up as a position in P1. Vertex 2 has class 1 and gets 4;
  // vertex 1 has class 0, which is no position, and gets the missing value.
  Expect(ComposePartitionPermutation(st, c, p), {M, 4, 3, 2}, "2. Functional Composition C1*P1 (4)",
         "C 2 FUNCCOMPPARTPERM 1 1 (4)");
  // The other way round: position 1 of P1 holds vertex 4, whose class is 3.
  Expect(ComposePermutationPartition(st, p, c), {3, 2, 1, 0}, "3. Functional Composition P1*C1 (4)",
         "C 3 FUNCCOMPPERMPART 1 1 (4)");
  Expect(ReorderPartition(st, c, p), {3, 2, 1, 0}, "4. Reordering of C1 according to P1 (4)",
         "C 4 REORPART 1 1 (4)");
  // The inner Make runs first and takes number 5, so the result is 6. Class 3 lies beyond the two
  // values of C5 and gives a missing value, just as class 0 does.
  Expect(ComposePartitions(st, c, Make({7, 8})), {M, 7, 8, M}, "6. Functional Composition C1*C5 (4)",
         "C 6 FUNCCOMPPARTPART 1 5 (4)");
  // Equal dimensions: a permutation; unequal: a partition, logged with C.
  Expect(ComposePermutations(st, p, p), {1, 2, 3, 4}, "3. Functional Composition P1*P1 (4)",
         "P 3 FUNCCOMPPERMPERM 1 1 (4)");
  // P1 has four positions and P2 three. P1 starts with 4, which P2 does not have, so the result
  // cannot be a permutation and takes the next partition number, 7.
  Expect(ComposePermutations(st, p, p3), {M, 1, 3, 2}, "7. Functional Composition P1*P2 (4)",
         "C 7 FUNCCOMPPERMPERM 1 2 (4)");
  EXPECT_EQ(st.CurrentPartition->oznaka_tabele, 7);
  EXPECT_EQ(st.CurrentPermutation->oznaka_tabele, 3);

  // Sizes before the refused calls, compared at the end to show that none of them left an object
  // behind.
  const std::size_t parts = st.Partitions.size(), perms = st.Permutations.size();
  EXPECT_EQ(ComposePartitionPermutation(st, nullptr, p), nullptr);
  EXPECT_EQ(ComposePermutationPartition(st, p, nullptr), nullptr);
  EXPECT_EQ(ComposePartitions(st, c, nullptr), nullptr);
  EXPECT_EQ(ComposePermutations(st, nullptr, p), nullptr);
  EXPECT_EQ(ReorderPartition(st, c, p3), nullptr);
  EXPECT_EQ(platform.MessageTexts(),
            (std::vector<std::string>{"Partition and Permutation needed!", "Permutation and Partition needed!",
                                      "Two Partitions needed. Select them first!",
                                      "Two Permutations needed. Select them first!",
                                      "Cannot reorder partition! C1 has 4 vertices, P2 has 3."}));
  EXPECT_EQ(st.Partitions.size(), parts);
  EXPECT_EQ(st.Permutations.size(), perms);
}

// Values that are no vertex are never used as positions: a reordering by a
// broken permutation gives missing values, and the operations that need a
// permutation say what is wrong with it.
TEST_F(PermutationOpsTest, BrokenPermutationsAreHandled) {
  clu1* c = Make({5, 6, 7});
  // Used as an index, 1000000 would reach far outside the three values, so values have to be
  // checked before any lookup.
  clu1* bad = Make({3, 0, 1000000}, false);
  clu1* twice = Make({1, 1, 2}, false);
  const std::size_t parts = st.Partitions.size(), perms = st.Permutations.size();
  // A position holding no vertex would get an invented class.
  EXPECT_EQ(ReorderPartition(st, c, bad), nullptr);
  EXPECT_EQ(CreateInversePermutation(st, bad), nullptr);
  // The values 1, 1, 2 are all in range, so only the check for duplicates can refuse this one.
  EXPECT_EQ(PartitionFromPermutation(st, twice, 2), nullptr);
  // The identity is built before the call is refused for asking 0 groups. It stays in the list as
  // P3, so the identity made further down is P4.
  EXPECT_EQ(PartitionFromPermutation(st, CreateIdentityPermutation(st, 3), 0), nullptr);
  EXPECT_EQ(platform.MessageTexts(),
            (std::vector<std::string>{"Cannot Reorder! Position 2 of P1 holds 0, not a vertex of C1 (1..3).",
                                      "P1 is not a permutation of 1..3: value 0 at position 2 is outside 1..3!",
                                      "P2 is not a permutation of 1..3: vertex 1 appears twice (positions 1 "
                                      "and 2)!",
                                      "Number of clusters must be at least 1!"}));
  EXPECT_EQ(st.Partitions.size(), parts);
  EXPECT_EQ(st.Permutations.size(), perms + 1);  // the identity
  // More groups than positions: one position each.
  Expect(PartitionFromPermutation(st, CreateIdentityPermutation(st, 3), 5), {1, 2, 3},
         "2. From Permutation 4 [5] (3)", "C 2 MAKEPERMPAR 4 [5] (3)");
}

TEST_F(PermutationOpsTest, RandomPermutations) {
  clu1* r = CreateRandomPermutation(st, 50);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(IsPermutation(*r));
  EXPECT_EQ(r->vsebina, "1. Random permutation (50)");
  EXPECT_EQ(CommandLogLines().back(), "P 1 RNDP  (50)");  // two blanks
  // The same seed gives the same order. This second permutation takes number 2, hence the 3 in the
  // title below.
  EXPECT_EQ(Values(*CreateRandomPermutation(st, 50)), Values(*r));  // re-seeded from the fixed clock

  clu1* t = CreateRandomTwoModePermutation(st, 10, 4);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(IsPermutation(*t));
  // The first 4 positions hold vertices 1..4 in some order and the other 6 hold 5..10; the two
  // sets never mix.
  for (int i = 1; i <= 4; ++i) EXPECT_LE(t->p[i], 4);
  for (int i = 5; i <= 10; ++i) EXPECT_GT(t->p[i], 4);
  EXPECT_EQ(t->vsebina, "3. Random 2-Mode permutation [4] (10)");
  EXPECT_EQ(CommandLogLines().back(), "P 3 RNDP2M [4] (10)");
  // The limits of the subset size: 0 and the full 5 both leave one of the two sets empty and must
  // still give a permutation.
  EXPECT_TRUE(IsPermutation(*CreateRandomTwoModePermutation(st, 5, 0)));
  EXPECT_TRUE(IsPermutation(*CreateRandomTwoModePermutation(st, 5, 5)));

  const std::size_t perms = st.Permutations.size();
  EXPECT_EQ(CreateRandomTwoModePermutation(st, 5, 6), nullptr);
  EXPECT_EQ(CreateRandomPermutation(st, 0), nullptr);
  // Only the first message is compared, the one for a subset of 6 out of 5 vertices.
  EXPECT_EQ(platform.MessageTexts().front(),
            "Number of vertices in subset cannot be larger than total number of vertices!");
  EXPECT_EQ(st.Permutations.size(), perms);
}

TEST_F(PermutationOpsTest, FuseCommandPublishes) {
  clu1* a = Make({2, 1}, false);
  clu1* b = Make({1}, false);
  // The command takes the current permutation as the first operand and finds the second by its
  // title, so the current one is set explicitly.
  st.CurrentPermutation = a;
  EXPECT_FALSE(FusePermutationsCommand(st, "no such"));
  EXPECT_EQ(platform.MessageTexts(), (std::vector<std::string>{"Select two permutations first!"}));
  ASSERT_TRUE(FusePermutationsCommand(st, b->vsebina));
  // The single value 1 of the second operand is moved up by 2 and becomes 3.
  EXPECT_EQ(Values(*st.CurrentPermutation), (V{2, 1, 3}));
  EXPECT_EQ(st.selectors.Permutation.text, "3. Fusion of P1 and P2 (3)");
}

}  // namespace
}  // namespace vexal
