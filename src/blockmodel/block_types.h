// Generalized blockmodeling: the ideal block types, the statistics of one block
// of a 0/1 matrix, the error of every type, the choice of the best allowed
// type and the block values. Shared by the 1-mode and the 2-mode engine.
//
// A block (A, B) holds the cells whose row lies in cluster A and whose column
// lies in cluster B. Its error is the smallest weighted deviation from one of
// the types its model cell allows; the criterion of a partition adds the block
// errors and the constraint penalties.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vexal {

inline constexpr int kMaxBlockClusters = 20;  // capacity of the model table
inline constexpr int kOneModeBlockTypes = 13;
inline constexpr int kTwoModeBlockTypes = 12;  // the 2-mode engine has no sym

// The type indices: the codes of model files and the bit positions of a
// type set.
enum BlockType : int {
  kBlockNull = 0,
  kBlockCom = 1,
  kBlockRdo = 2,
  kBlockCdo = 3,
  kBlockReg = 4,
  kBlockRre = 5,
  kBlockCre = 6,
  kBlockRfn = 7,
  kBlockCfn = 8,
  kBlockDen = 9,
  kBlockDnc = 10,
  kBlockOne = 11,
  kBlockSym = 12,
};

using BlockTypeSet = std::uint16_t;
inline constexpr BlockTypeSet kStructuralEquivalenceSet = 3;  // {null, com}
inline constexpr BlockTypeSet kRegularEquivalenceSet = 19;    // {null, com, reg}

inline bool TypeAllowed(BlockTypeSet set, int type) {
  return type >= 0 && type < 16 && ((set >> type) & 1u) != 0;
}

// " - ", "com", ... for the image matrix; "" for -1 (no type allowed).
const char* BlockShortName(int type);
// "null", "complete", ... for the lists; "" for -1.
const char* BlockLongName(int type);

// Weight and penalty of a type that is not allowed or whose size condition
// fails, and the error of a block none of whose types fits.
inline constexpr double kTypeNotAllowed = 999999.0;
inline constexpr double kNoTypeFits = 999998.0;

// The model: per cell (row cluster, column cluster, both 1-based) the allowed
// types and the penalty. Fixed capacity 20 x 20.
struct BlockModelTable {
  std::array<BlockTypeSet, kMaxBlockClusters * kMaxBlockClusters> allowed{};
  std::array<std::int32_t, kMaxBlockClusters * kMaxBlockClusters> penalty{};

  BlockModelTable() { Fill(kStructuralEquivalenceSet, 1); }
  static int Index(int row, int column) { return (row - 1) * kMaxBlockClusters + (column - 1); }
  BlockTypeSet& Allowed(int row, int column) { return allowed[Index(row, column)]; }
  BlockTypeSet Allowed(int row, int column) const { return allowed[Index(row, column)]; }
  std::int32_t& Penalty(int row, int column) { return penalty[Index(row, column)]; }
  std::int32_t Penalty(int row, int column) const { return penalty[Index(row, column)]; }
  void Fill(BlockTypeSet set, std::int32_t cellPenalty) {
    allowed.fill(set);
    penalty.fill(cellPenalty);
  }
  bool operator==(const BlockModelTable&) const = default;
};

// Weights and priorities of the types. Type t has priority t + 1 at first;
// the sequence lists, for each priority p, the type that has it.
struct BlockTypeParameters {
  explicit BlockTypeParameters(int typeCount);
  int count;  // 13 (1-mode) or 12 (2-mode)
  std::array<double, kOneModeBlockTypes> weight{};
  std::array<int, kOneModeBlockTypes> priority{};
  std::array<int, kOneModeBlockTypes> sequence{};  // by priority - 1; -1 when none has it

  // Rebuilds the sequence from the priorities; false when a priority is
  // held by two types (the later one wins the sequence entry).
  bool RebuildSequence();
  // Gives `type` the priority `p`; the type that had it takes the old one,
  // so that the priorities stay distinct. Rebuilds the sequence.
  bool ExchangePriority(int type, int p);
  bool operator==(const BlockTypeParameters&) const = default;
};

// How errors are counted and weighted.
struct BlockErrorRules {
  int errorKind = 1;  // 1 constant, 2 size
  int averaging = 0;  // 0 without block values, 1 averages
  int minSize = 1;    // minimum dom/fun/reg size
  double diagonalDensity = 0.75;  // 1-mode diagonal blocks
  double density = 0.5;           // 1-mode off-diagonal blocks; the single 2-mode density
  bool twoMode = false;
  bool ignoreDiagonal = false;  // 2-mode network made from a 1-mode one
};

// The statistics of one block.
struct BlockStats {
  int nr = 0, nc = 0;      // rows and columns
  std::int64_t st = 0;     // ones
  int pr = 0, pc = 0;      // rows, columns with at least one 1
  int mr = 0, mc = 0;      // largest row sum, largest column sum
  std::int64_t size = 0;   // |A| * |B|
  bool diagonal = false;   // 1-mode block (A, A)
  int e = 0;               // diagonal ones (diagonal blocks)
  std::int64_t f = 0;      // asymmetric cells, each unordered pair once in a diagonal block
  int d1 = 0, d0 = 0;      // 2-mode, diagonal ignored: cells (i, i) in the block with 1 / 0
  bool operator==(const BlockStats&) const = default;
};

// R(x): x + 0.5 rounded to the nearest integer, halves to the even one
// (R(2) = 2, R(3) = 4, R(2.3) = 3).
double RoundHalfUpToEven(double x);

// The deviation count n(t) of a block from type t; false when the type's
// size condition fails (then it is not counted).
bool BlockTypeCount(int type, const BlockStats& s, const BlockErrorRules& rules,
                    std::int64_t& count);

// The weighted error w(t): kTypeNotAllowed when the type is not in the set
// or its size condition fails. With the size kind the count plus one is
// divided by the block size; a block without cells (an empty cluster) has
// nothing to divide by and keeps its count as it stands, times weight and
// penalty, so that it never divides by zero.
double WeightedTypeError(int type, const BlockStats& s, BlockTypeSet allowed,
                         std::int32_t penalty, const BlockTypeParameters& types,
                         const BlockErrorRules& rules, std::int64_t* count = nullptr);

// The chosen type of a block, its deviation count and its error.
struct BlockChoice {
  int type = -1;
  std::int64_t count = 0;  // 0 when no type fits
  double error = kNoTypeFits;
  bool operator==(const BlockChoice&) const = default;
};

// The best type in priority order; of equal errors the higher priority
// (smaller number) wins. None allowed: type -1, error 999998.
BlockChoice BestBlockType(const BlockStats& s, BlockTypeSet allowed, std::int32_t penalty,
                          const BlockTypeParameters& types, const BlockErrorRules& rules);

// 1-mode pair (A, B), A < B: both blocks alone, then the sym rule: when the
// two errors together exceed the sym errors of (A, B) and (B, A) together,
// both blocks become sym. Returns what the pair contributes.
double BlockPairError(const BlockStats& ab, const BlockStats& ba, BlockTypeSet allowedAB,
                      BlockTypeSet allowedBA, std::int32_t penaltyAB, std::int32_t penaltyBA,
                      const BlockTypeParameters& types, const BlockErrorRules& rules,
                      BlockChoice& choiceAB, BlockChoice& choiceBA);

// The value of a block of its chosen type under the averaging rule (the sum
// of a 0/1 block is its number of ones). Blocks without cells, and a
// diagonal block of one vertex without a loop where the diagonal is left
// out, have the value 0.
double BlockValue(int type, const BlockStats& s, const BlockErrorRules& rules);

}  // namespace vexal
