// Block types and block errors: the counts of every type on diagonal and
// off-diagonal blocks, the weighting, the choice of the best type, the pair
// rule of sym, and the block values, on small blocks worked out by hand.
#include <gtest/gtest.h>

#include "blockmodel/block_evaluation.h"
#include "blockmodel/block_types.h"

namespace vexal {
namespace {

BlockTypeSet Set(std::initializer_list<int> types) {
  BlockTypeSet s = 0;
  for (int t : types) s = static_cast<BlockTypeSet>(s | (1u << t));
  return s;
}

// The statistics of block (a, b) of a 1-mode matrix given by its rows of
// '0' and '1', under a partition.
BlockStats OneModeBlock(const std::vector<std::string>& rows, const std::vector<int>& cluster,
                        int a, int b) {
  BinaryMatrix m;
  m.rows = m.columns = static_cast<int>(rows.size());
  for (const std::string& r : rows)
    for (char c : r) m.cells.push_back(c == '1' ? 1 : 0);
  BlockModelTable model;
  BlockTypeParameters types(kOneModeBlockTypes);
  BlockErrorRules rules;
  OneModeBlockEvaluator ev(m, {&model, &types, &rules, nullptr, false});
  std::vector<int> cl{0};
  cl.insert(cl.end(), cluster.begin(), cluster.end());
  int k = 0;
  for (int c : cluster) k = std::max(k, c);
  ev.SetPartition(cl, k);
  return ev.Stats(a, b);
}

TEST(BlockTypes, RoundingOfTheRequiredOnes) {
  struct Case {
    double x, r;
  } cases[] = {{2, 2}, {3, 4}, {2.3, 3}, {0, 0}, {0.4, 1}, {1.5, 2}, {4.5, 5}, {5.5, 6}, {6.5, 7}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfUpToEven(c.x), c.r) << c.x;
}

TEST(BlockTypes, CountsOfEveryTypeOnHandMadeBlocks) {
  // Four vertices: 1 and 2 form cluster 1, 3 and 4 cluster 2.
  //   1: 1 1 0 1      loops on 1 and 4
  //   2: 0 0 1 1
  //   3: 0 0 0 0
  //   4: 1 0 1 1
  const std::vector<std::string> rows{"1101", "0011", "0000", "1011"};
  const std::vector<int> cl{1, 1, 2, 2};
  const BlockStats d11 = OneModeBlock(rows, cl, 1, 1);  // 1 1 / 0 0: e = 1
  const BlockStats o12 = OneModeBlock(rows, cl, 1, 2);  // 0 1 / 1 1
  const BlockStats o21 = OneModeBlock(rows, cl, 2, 1);  // 0 0 / 1 0
  EXPECT_EQ(d11.st, 2);
  EXPECT_EQ(d11.e, 1);
  EXPECT_EQ(d11.f, 1);  // the pair 1-2 once
  EXPECT_EQ(o12.st, 3);
  EXPECT_EQ(o12.pr, 2);
  EXPECT_EQ(o12.pc, 2);
  EXPECT_EQ(o12.mr, 2);
  EXPECT_EQ(o12.mc, 2);
  EXPECT_EQ(o12.f, 2);  // cells (2,3) and (2,4) differ from their mirrors
  EXPECT_EQ(o21.f, 2);

  BlockErrorRules rules;
  struct Case {
    const char* what;
    int type;
    BlockStats s;
    std::int64_t count;
  } cases[] = {
      // Diagonal: u = min(e, nr - e) = 1.
      {"null diag", kBlockNull, d11, 2 - 1 + 1},
      {"com diag", kBlockCom, d11, 4 - 2 + 1 + 1 - 2},
      {"rdo diag", kBlockRdo, d11, (2 - 2) * 2},
      {"cdo diag", kBlockCdo, d11, (2 - 1) * 2},
      {"reg diag", kBlockReg, d11, (2 - 2) * 2 + (2 - 1) * 2},
      {"rre diag", kBlockRre, d11, (2 - 1) * 2},
      {"cre diag", kBlockCre, d11, 0},
      {"rfn diag", kBlockRfn, d11, 2 - 1 + (2 - 1) * 2},
      {"cfn diag", kBlockCfn, d11, 0},
      {"den diag", kBlockDen, d11, 4 - 2},  // R(0.75 * 4) = R(3) = 4 ones needed
      {"sym diag", kBlockSym, d11, 1},
      {"null off", kBlockNull, o12, 3},
      {"com off", kBlockCom, o12, 1},
      {"rdo off", kBlockRdo, o12, 0},
      {"reg off", kBlockReg, o12, 0},
      {"rfn off", kBlockRfn, o12, 1},
      {"cfn off", kBlockCfn, o12, 1},
      {"den off", kBlockDen, o12, 0},  // R(0.5 * 4) = 2 < 3 ones: surplus costs nothing
      {"dnc off", kBlockDnc, o12, 0},
      {"one off", kBlockOne, o12, 0},
      {"sym off", kBlockSym, o12, 2},
      {"reg one row", kBlockReg, o21, (2 - 1) * 2 + (2 - 1) * 1},
      {"cdo one row", kBlockCdo, o21, (2 - 1) * 2},
  };
  for (const Case& c : cases) {
    std::int64_t n = -1;
    ASSERT_TRUE(BlockTypeCount(c.type, c.s, rules, n)) << c.what;
    EXPECT_EQ(n, c.count) << c.what;
  }
}

TEST(BlockTypes, EdgeCasesOfTheDefinitions) {
  BlockErrorRules rules;
  std::int64_t n = -1;
  // A cluster of 3 mutually tied vertices fits com whether or not its
  // vertices carry loops; 3 isolated vertices with loops fit null.
  const std::vector<int> three{1, 1, 1};
  EXPECT_TRUE(BlockTypeCount(kBlockCom, OneModeBlock({"011", "101", "110"}, three, 1, 1), rules, n));
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(BlockTypeCount(kBlockCom, OneModeBlock({"111", "111", "111"}, three, 1, 1), rules, n));
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(BlockTypeCount(kBlockNull, OneModeBlock({"100", "010", "001"}, three, 1, 1), rules, n));
  EXPECT_EQ(n, 0);

  // reg has no size condition; the others need enough rows or columns.
  BlockStats narrow;
  narrow.nr = 3;
  narrow.nc = 1;
  narrow.size = 3;
  rules.minSize = 2;
  EXPECT_TRUE(BlockTypeCount(kBlockReg, narrow, rules, n));
  for (int t : {kBlockRdo, kBlockCre, kBlockCfn}) EXPECT_FALSE(BlockTypeCount(t, narrow, rules, n)) << t;
  for (int t : {kBlockCdo, kBlockRre, kBlockRfn}) EXPECT_TRUE(BlockTypeCount(t, narrow, rules, n)) << t;
  BlockTypeParameters types(kOneModeBlockTypes);
  EXPECT_EQ(WeightedTypeError(kBlockRdo, narrow, Set({kBlockRdo}), 1, types, rules), kTypeNotAllowed);

  // A density block needing no ones costs nothing, surplus ones neither.
  BlockStats small;
  small.nr = small.nc = 1;
  small.size = 1;
  rules.density = 0.1;  // R(0.1) = 1 one needed
  EXPECT_TRUE(BlockTypeCount(kBlockDen, small, rules, n));
  EXPECT_EQ(n, 1);
  small.nr = small.nc = 2;
  small.size = 4;
  small.st = 4;
  rules.density = 0.5;  // R(2) = 2 ones needed, 4 there
  EXPECT_TRUE(BlockTypeCount(kBlockDen, small, rules, n));
  EXPECT_EQ(n, 0);
  BlockStats empty;
  EXPECT_TRUE(BlockTypeCount(kBlockDen, empty, rules, n));
  EXPECT_EQ(n, 0);
}

TEST(BlockTypes, WeightingAndTheErrorKinds) {
  BlockTypeParameters types(kOneModeBlockTypes);
  types.weight[kBlockNull] = 2.5;
  BlockErrorRules rules;
  BlockStats s;
  s.nr = 2;
  s.nc = 3;
  s.size = 6;
  s.st = 2;
  EXPECT_EQ(WeightedTypeError(kBlockNull, s, Set({kBlockNull}), 4, types, rules), 2 * 2.5 * 4);
  EXPECT_EQ(WeightedTypeError(kBlockCom, s, Set({kBlockNull}), 4, types, rules), kTypeNotAllowed);
  rules.errorKind = 2;
  EXPECT_DOUBLE_EQ(WeightedTypeError(kBlockNull, s, Set({kBlockNull}), 4, types, rules),
                   3 * 2.5 * 4 / 6.0);
  // With the size kind an empty null block still costs W * P / size.
  s.st = 0;
  EXPECT_DOUBLE_EQ(WeightedTypeError(kBlockNull, s, Set({kBlockNull}), 1, types, rules), 2.5 / 6);
  // A block of an empty cluster has no size to divide by: its count as it
  // stands (null and com cost nothing, non-null its weight and penalty).
  BlockStats none;
  EXPECT_EQ(WeightedTypeError(kBlockNull, none, Set({kBlockNull}), 3, types, rules), 0.0);
  EXPECT_EQ(WeightedTypeError(kBlockCom, none, Set({kBlockCom}), 3, types, rules), 0.0);
  EXPECT_EQ(WeightedTypeError(kBlockOne, none, Set({kBlockOne}), 3, types, rules), 3.0);
}

TEST(BlockTypes, BestTypeFollowsThePrioritiesOnTies) {
  BlockTypeParameters types(kOneModeBlockTypes);
  BlockErrorRules rules;
  BlockStats s;  // 2 x 2 with two ones: null and com both cost 2
  s.nr = s.nc = 2;
  s.size = 4;
  s.st = 2;
  s.pr = s.pc = 2;
  s.mr = s.mc = 1;
  const BlockTypeSet nullCom = Set({kBlockNull, kBlockCom});
  EXPECT_EQ(BestBlockType(s, nullCom, 1, types, rules).type, kBlockNull);
  EXPECT_TRUE(types.ExchangePriority(kBlockCom, 1));
  EXPECT_EQ(types.priority[kBlockNull], 2);  // took com's old priority
  EXPECT_EQ(types.sequence[0], kBlockCom);
  const BlockChoice c = BestBlockType(s, nullCom, 1, types, rules);
  EXPECT_EQ(c.type, kBlockCom);
  EXPECT_EQ(c.count, 2);
  EXPECT_EQ(c.error, 2.0);
  // reg fits this block (every row and column has a tie) and wins.
  EXPECT_EQ(BestBlockType(s, Set({kBlockNull, kBlockCom, kBlockReg}), 1, types, rules).type, kBlockReg);
  // Nothing allowed: type -1, error 999998, count 0.
  EXPECT_EQ(BestBlockType(s, 0, 1, types, rules), BlockChoice{});

  types.priority[kBlockNull] = 1;  // now two types hold priority 1
  EXPECT_FALSE(types.RebuildSequence());
}

TEST(BlockTypes, SymmetricPairsAndTwoMode) {
  BlockTypeParameters types(kOneModeBlockTypes);
  BlockErrorRules rules;
  // (1,2) and (2,1) of the earlier matrix: null costs 3 and 1, sym 2 each.
  const std::vector<std::string> rows{"1101", "0011", "0000", "1011"};
  const BlockStats ab = OneModeBlock(rows, {1, 1, 2, 2}, 1, 2);
  const BlockStats ba = OneModeBlock(rows, {1, 1, 2, 2}, 2, 1);
  BlockChoice cab, cba;
  const BlockTypeSet nullSym = Set({kBlockNull, kBlockSym});
  EXPECT_EQ(BlockPairError(ab, ba, nullSym, nullSym, 1, 1, types, rules, cab, cba), 3.0);
  EXPECT_EQ(cab.type, kBlockSym);
  EXPECT_EQ(cab.count, 2);
  EXPECT_EQ(cba.type, kBlockNull);
  // A dearer (2,1): its own best (null, 3) is kept, the pair costs 2 + 3,
  // not the sym errors 2 + 6, nor 2 + 999999 where (2,1) forbids sym.
  EXPECT_EQ(BlockPairError(ab, ba, nullSym, nullSym, 1, 3, types, rules, cab, cba), 5.0);
  EXPECT_EQ(cba.type, kBlockNull);
  EXPECT_EQ(BlockPairError(ab, ba, Set({kBlockSym}), Set({kBlockCom}), 1, 1, types, rules, cab, cba),
            2.0 + 3.0);
  EXPECT_EQ(cba.type, kBlockCom);

  // In 2-mode sym is never chosen even if the model allows it.
  BlockTypeParameters two(kTwoModeBlockTypes);
  rules.twoMode = true;
  BlockStats s;
  s.nr = s.nc = 2;
  s.size = 4;
  s.st = 2;
  EXPECT_EQ(BestBlockType(s, Set({kBlockSym}), 1, two, rules).type, -1);
  EXPECT_EQ(BestBlockType(s, Set({kBlockNull, kBlockSym}), 1, two, rules).type, kBlockNull);
  // Ignoring the diagonal of a 2-mode copy of a 1-mode network.
  rules.ignoreDiagonal = true;
  s.d1 = 1;
  s.d0 = 1;
  std::int64_t n = 0;
  EXPECT_TRUE(BlockTypeCount(kBlockNull, s, rules, n));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(BlockTypeCount(kBlockCom, s, rules, n));
  EXPECT_EQ(n, 1);
}

TEST(BlockTypes, BlockValues) {
  BlockErrorRules rules;
  rules.density = 0.5;
  rules.diagonalDensity = 0.25;
  BlockStats s;
  s.nr = 2;
  s.nc = 4;
  s.size = 8;
  s.st = 4;
  struct Case {
    int type;
    double value;
  } cases[] = {{kBlockNull, 0.5}, {kBlockDnc, 0.5}, {kBlockCom, 0.5}, {kBlockRdo, 1.0},
               {kBlockCre, 1.0}, {kBlockCfn, 1.0}, {kBlockCdo, 2.0}, {kBlockRre, 2.0},
               {kBlockRfn, 2.0}, {kBlockReg, 1.0}, {kBlockDen, 1.0}, {kBlockOne, 4.0},
               {kBlockSym, 1.0}, {-1, 0.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(BlockValue(c.type, s, rules), c.value) << c.type;
  // A diagonal block without loops leaves its diagonal out.
  BlockStats d;
  d.nr = d.nc = 3;
  d.size = 9;
  d.st = 3;
  d.diagonal = true;
  EXPECT_DOUBLE_EQ(BlockValue(kBlockCom, d, rules), 0.5);
  EXPECT_DOUBLE_EQ(BlockValue(kBlockDen, d, rules), 2.0);
  // One vertex without a loop, and an empty cluster: 0, never a division by zero.
  BlockStats one;
  one.nr = one.nc = 1;
  one.size = 1;
  one.diagonal = true;
  EXPECT_EQ(BlockValue(kBlockDen, one, rules), 0.0);
  EXPECT_EQ(BlockValue(kBlockCom, one, rules), 0.0);
  EXPECT_EQ(BlockValue(kBlockNull, BlockStats{}, rules), 0.0);
}

}  // namespace
}  // namespace vexal
