// Generalized blockmodeling: the block types and their errors.
#include "blockmodel/block_types.h"

#include <cmath>

namespace vexal {

namespace {

// Both tables are indexed by the BlockType value, so their entries must keep the order of that
// enum. A type added there needs an entry at the same place in each table.
constexpr const char* kShortNames[kOneModeBlockTypes] = {
    " - ", "com", "rdo", "cdo", "reg", "rre", "cre", "rfn", "cfn", "den", "dnc", "one", "sym"};
constexpr const char* kLongNames[kOneModeBlockTypes] = {
    "null",       "complete",    "row-dominant", "col-dominant", "regular",
    "row-regular", "col-regular", "row-function", "col-function", "density",
    "do not care", "non-null",   "symmetric"};

}  // namespace

// The range check lets a caller pass the -1 of a block without a fitting type and get "" instead
// of reading before the table.
const char* BlockShortName(int type) {
  return type >= 0 && type < kOneModeBlockTypes ? kShortNames[type] : "";
}

const char* BlockLongName(int type) {
  return type >= 0 && type < kOneModeBlockTypes ? kLongNames[type] : "";
}

BlockTypeParameters::BlockTypeParameters(int typeCount) : count(typeCount) {
  // All 13 entries are filled even when count is 12, so the sym entry holds a defined weight and
  // priority in the 2-mode engine too.
  for (int t = 0; t < kOneModeBlockTypes; ++t) {
    weight[t] = 1.0;
    priority[t] = t + 1;
  }
  RebuildSequence();
}

bool BlockTypeParameters::RebuildSequence() {
  sequence.fill(-1);
  bool distinct = true;
  for (int t = 0; t < count; ++t) {
    const int p = priority[t];
    // A priority outside 1..count gives the type no place in the sequence, so BestBlockType never
    // tries it. The return value does not tell: it reports duplicates only. With count 3 and
    // priorities 1, 1, 3 the sequence becomes 1, -1, 2 and the result is false.
    if (p < 1 || p > count) continue;
    if (sequence[p - 1] >= 0) distinct = false;
    sequence[p - 1] = t;
  }
  return distinct;
}

bool BlockTypeParameters::ExchangePriority(int type, int p) {
  // Invalid input changes no priority. The result still says whether the present priorities are
  // distinct, not whether the exchange took place.
  if (type < 0 || type >= count || p < 1 || p > count) return RebuildSequence();
  const int old = priority[type];
  // The old holder must be moved before the new priority is stored, as the test looks for p. From
  // the initial state, giving reg (type 4, priority 5) priority 1 hands priority 5 to null.
  for (int t = 0; t < count; ++t)
    if (t != type && priority[t] == p) priority[t] = old;
  priority[type] = p;
  return RebuildSequence();
}

double RoundHalfUpToEven(double x) {
  // nearbyint follows the rounding mode, which the program never changes
  // from its default: to nearest, halves to even.
  return std::nearbyint(x + 0.5);
}

bool BlockTypeCount(int type, const BlockStats& s, const BlockErrorRules& rules,
                    std::int64_t& count) {
  const std::int64_t nr = s.nr, nc = s.nc, st = s.st, pr = s.pr, pc = s.pc;
  const bool diagonal = !rules.twoMode && s.diagonal;
  const bool ignore = rules.twoMode && rules.ignoreDiagonal;
  // In a diagonal block the diagonal costs null and com at most the smaller
  // of its ones and its zeros.
  const std::int64_t e = s.e, u = 2 * e <= nr ? e : nr - e;
  switch (type) {
    case kBlockNull:
      // Off-diagonal ones plus the cheaper way to make the diagonal uniform. With nr = 4, st = 5
      // and e = 3, u is 1 and the count is 5 - 3 + 1 = 3.
      count = diagonal ? st - e + u : ignore ? st - s.d1 : st;
      return true;
    case kBlockCom:
      // The zeros off the diagonal plus u. For the same block that is 16 - 5 + 3 + 1 - 4 = 11.
      count = diagonal ? s.size - st + e + u - nr : ignore ? s.size - st - s.d0 : s.size - st;
      return true;
    case kBlockRdo:
      if (nc < rules.minSize) return false;
      // Charges the gaps of the fullest row once per row. On a diagonal without ones that row
      // lacks at least its own diagonal cell, so one gap is forgiven and the result cannot go
      // negative: with nr = nc = 4 and mr = 3 it is 4 - 4 = 0.
      count = (nc - s.mr) * nr - (diagonal && e == 0 ? nr : 0);
      return true;
    case kBlockCdo:
      if (nr < rules.minSize) return false;
      count = (nr - s.mc) * nc - (diagonal && e == 0 ? nc : 0);
      return true;
    case kBlockReg:
      // Each empty column costs nr cells. An empty row then costs only pc, because its cells in
      // the empty columns are already charged. A 3 x 4 block with pr = 2 and pc = 3 gives 3 + 3 =
      // 6.
      count = (nc - pc) * nr + (nr - pr) * pc;
      return true;
    case kBlockRre:
      if (nr < rules.minSize) return false;
      count = (nr - pr) * nc;
      return true;
    case kBlockCre:
      if (nc < rules.minSize) return false;
      count = (nc - pc) * nr;
      return true;
    case kBlockRfn:
      if (nr < rules.minSize) return false;
      // In a row with ones, each one beyond the first is an error; a row without ones costs its
      // full length.
      count = st - pr + (nr - pr) * nc;
      return true;
    case kBlockCfn:
      if (nc < rules.minSize) return false;
      count = st - pc + (nc - pc) * nr;
      return true;
    case kBlockDen: {
      const double d = diagonal ? rules.diagonalDensity : rules.density;
      double needed;
      if (diagonal && e == 0)
        needed = RoundHalfUpToEven(d * static_cast<double>(s.size - nr));
      else
        needed = RoundHalfUpToEven(d * static_cast<double>(s.size));
      // Ignored diagonal zeros count as if they were ones, so they never add to the shortfall.
      // Example without a diagonal: 10 cells at density 0.5 need 5, which rounds to 6, so 4 ones
      // leave a count of 2.
      const std::int64_t have = ignore ? st + s.d0 : st;
      const double missing = needed - static_cast<double>(have);
      count = missing > 0 ? static_cast<std::int64_t>(missing) : 0;
      return true;
    }
    case kBlockDnc: count = 0; return true;
    case kBlockOne: count = st == 0 ? 1 : 0; return true;
    case kBlockSym: count = rules.twoMode ? 0 : s.f; return true;
    default: return false;
  }
}

double WeightedTypeError(int type, const BlockStats& s, BlockTypeSet allowed,
                         std::int32_t penalty, const BlockTypeParameters& types,
                         const BlockErrorRules& rules, std::int64_t* count) {
  std::int64_t n = 0;
  // The test against types.count keeps sym out of 2-mode runs even if its bit is set. On this exit
  // *count is left untouched.
  if (!TypeAllowed(allowed, type) || type >= types.count || !BlockTypeCount(type, s, rules, n))
    return kTypeNotAllowed;
  if (count != nullptr) *count = n;
  const double w = types.weight[type];
  // The added one makes even a perfect fit cost something: with weight and penalty 1, a block of
  // 12 cells costs 1/12 at count 0 and 3/12 at count 2.
  if (rules.errorKind == 2 && s.size > 0)
    return static_cast<double>(n + 1) * w * static_cast<double>(penalty) /
           static_cast<double>(s.size);
  return static_cast<double>(n) * w * static_cast<double>(penalty);
}

BlockChoice BestBlockType(const BlockStats& s, BlockTypeSet allowed, std::int32_t penalty,
                          const BlockTypeParameters& types, const BlockErrorRules& rules) {
  BlockChoice c;
  for (int p = 0; p < types.count; ++p) {
    const int t = types.sequence[p];
    if (t < 0) continue;
    std::int64_t n = 0;
    const double w = WeightedTypeError(t, s, allowed, penalty, types, rules, &n);
    // The strict comparison keeps the earlier type on a tie. It also rejects types that are not
    // allowed, since their 999999 is above the starting 999998.
    if (w < c.error) {
      c.error = w;
      c.type = t;
      c.count = n;
    }
  }
  return c;
}

double BlockPairError(const BlockStats& ab, const BlockStats& ba, BlockTypeSet allowedAB,
                      BlockTypeSet allowedBA, std::int32_t penaltyAB, std::int32_t penaltyBA,
                      const BlockTypeParameters& types, const BlockErrorRules& rules,
                      BlockChoice& choiceAB, BlockChoice& choiceBA) {
  choiceAB = BestBlockType(ab, allowedAB, penaltyAB, types, rules);
  choiceBA = BestBlockType(ba, allowedBA, penaltyBA, types, rules);
  // A cell that does not allow sym contributes 999999 here, while a choice never holds more than
  // 999998.
  const double symAB = WeightedTypeError(kBlockSym, ab, allowedAB, penaltyAB, types, rules);
  const double symBA = WeightedTypeError(kBlockSym, ba, allowedBA, penaltyBA, types, rules);
  // The pair turns sym only when that is cheaper than the two blocks'
  // own best types, which are never dearer than their own sym errors. The
  // comparison with twice the sym error of (A, B) would charge a pair more
  // than its best allowed types whenever the two cells differ in penalty or
  // in whether sym is allowed at all.
  if (choiceAB.error + choiceBA.error > symAB + symBA) {
    choiceAB = {kBlockSym, ab.f, symAB};
    choiceBA = {kBlockSym, ba.f, symBA};
    return symAB + symBA;
  }
  return choiceAB.error + choiceBA.error;
}

double BlockValue(int type, const BlockStats& s, const BlockErrorRules& rules) {
  const double sum = static_cast<double>(s.st);
  // The sides become doubles before they are multiplied, so the product cannot overflow an int.
  const double nr = s.nr, nc = s.nc, cells = nr * nc;
  const bool noLoops = !rules.twoMode && s.diagonal && s.e == 0;
  // A zero divisor yields 0, which covers empty clusters, a single vertex without a loop and a
  // density of 0.
  auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  switch (type) {
    case kBlockNull:
    case kBlockDnc: return ratio(sum, cells);
    case kBlockCom: return noLoops ? ratio(sum, cells - nr) : ratio(sum, cells);
    case kBlockRdo:
    case kBlockCre:
    case kBlockCfn: return ratio(sum, nc);
    case kBlockCdo:
    case kBlockRre:
    case kBlockRfn: return ratio(sum, nr);
    case kBlockReg: return ratio(sum, nr > nc ? nr : nc);
    case kBlockDen: {
      const double d = !rules.twoMode && s.diagonal ? rules.diagonalDensity : rules.density;
      // The share of ones is taken relative to the density asked for, so 1.0 means it is met
      // exactly: 10 ones in 20 cells at density 0.5 give 0.5 / 0.5 = 1.
      return ratio(noLoops ? ratio(sum, cells - nr) : ratio(sum, cells), d);
    }
    case kBlockOne: return sum;
    case kBlockSym: return s.st >= 1 ? sum / static_cast<double>(s.st) : 0.0;
    default: return 0.0;
  }
}

}  // namespace vexal
