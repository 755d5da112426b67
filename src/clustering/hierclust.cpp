// Agglomerative hierarchical clustering by the Lance-Williams methods, with its dendrogram.
#include "clustering/hierclust.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "analysis/sources.h"
#include "core/dialogs.h"
#include "core/intlists.h"
#include "core/memory.h"
#include "core/safesave.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "export/eps.h"
#include "export/pstext.h"
#include "objects/hierarchy.h"
#include "objects/partitions.h"
#include "transform/frame.h"

namespace vexal {

namespace {

constexpr double kInfinity = 1e30;
constexpr int kLookahead = 32;
constexpr std::size_t kSearchesAhead = 4;

std::string Num(std::int64_t x) { return std::to_string(x); }

// The active clusters in list order, held in one array: the walks over
// them read it in order and know the slots a few steps ahead. A merge
// moves at most n numbers, no more than its pass over the clusters reads.
struct ActiveList {
  std::vector<std::int32_t> slots;
  explicit ActiveList(int n) : slots(static_cast<std::size_t>(n)) {
    for (int i = 0; i < n; ++i) slots[static_cast<std::size_t>(i)] = i + 1;
  }
  void Unlink(std::int32_t slot) {
    const auto at = std::find(slots.begin(), slots.end(), slot);
    if (at != slots.end()) slots.erase(at);
  }
  void PushFront(std::int32_t slot) { slots.insert(slots.begin(), slot); }
};

// Per slot, a few of the nearest other active clusters in the order of
// (dissimilarity, list position), and a lower bound of all the others. A
// slot whose neighbour merges away takes the first one kept that is still
// as it was instead of searching the whole list; only a slot left with none
// searches again. Positions: a vertex never merged stands at its number,
// the cluster of merge j at -j (the newest first, as in the list), a
// cluster merged away at 0; the others never change their order. An entry
// whose position is no longer its cluster's is stale and passed over.
// Values are numbers here (the merge loop stops using this once one is not).
class KeptCandidates {
 public:
  // The nearest of a cluster tend to merge among themselves: with only a
  // handful kept, a slot is soon left with none and reads the whole list.
  static constexpr int kKept = 16;

  // At first nothing is known of any slot: a bound below every value keeps
  // every offer out until the slot's first search.
  explicit KeptCandidates(int n)
      : kept_(static_cast<std::size_t>(n) + 1),
        head_(static_cast<std::size_t>(n) + 1,
              Head{-HUGE_VAL, std::numeric_limits<std::int32_t>::min(), 0}) {}

  void Clear(std::int32_t k) { head_[static_cast<std::size_t>(k)] = Head{}; }
  // Offers slot m at (v, p) to k's list. Most offers end at the bound:
  // that test stays small enough to sit in the loops that offer.
  void Offer(std::int32_t k, std::int32_t m, double v, std::int32_t p) {
    Head& h = head_[static_cast<std::size_t>(k)];
    if (Before(v, p, h.boundValue, h.boundPos)) Insert(h, kept_[static_cast<std::size_t>(k)], m, v, p);
  }
  // Lowers k's bound: nothing not kept lies below (v, p).
  void Bound(std::int32_t k, double v, std::int32_t p) {
    Head& h = head_[static_cast<std::size_t>(k)];
    if (Before(v, p, h.boundValue, h.boundPos)) {
      h.boundValue = v;
      h.boundPos = p;
    }
  }
  // Drops the stale entries of k's list; false when none is left.
  bool Live(std::int32_t k, const std::vector<std::int32_t>& pos) {
    Head& h = head_[static_cast<std::size_t>(k)];
    Kept& r = kept_[static_cast<std::size_t>(k)];
    int c = 0;
    for (int i = 0; i < h.count; ++i)
      if (pos[static_cast<std::size_t>(r.slot[i])] == r.pos[i]) {
        r.value[c] = r.value[i];
        r.slot[c] = r.slot[i];
        r.pos[c] = r.pos[i];
        ++c;
      }
    h.count = c;
    return c > 0;
  }
  std::int32_t FirstSlot(std::int32_t k) const { return kept_[static_cast<std::size_t>(k)].slot[0]; }
  double FirstValue(std::int32_t k) const { return kept_[static_cast<std::size_t>(k)].value[0]; }

 private:
  struct Kept {
    double value[kKept];
    std::int32_t slot[kKept], pos[kKept];
  };
  // The bound and the count apart from the candidates: most offers are
  // turned away by the bound alone, which so stays in a small array.
  struct Head {
    double boundValue = HUGE_VAL;
    std::int32_t boundPos = std::numeric_limits<std::int32_t>::max();
    std::int32_t count = 0;
  };
  // Puts slot m at (v, p), which lies below the bound, in its place among
  // the kept; when they are full, the last one goes and becomes the bound.
  static void Insert(Head& h, Kept& r, std::int32_t m, double v, std::int32_t p) {
    int c = h.count;
    if (c == kKept) {
      if (!Before(v, p, r.value[kKept - 1], r.pos[kKept - 1])) {
        h.boundValue = v;
        h.boundPos = p;
        return;
      }
      h.boundValue = r.value[kKept - 1];
      h.boundPos = r.pos[kKept - 1];
      --c;
    }
    int at = c;
    for (; at > 0 && Before(v, p, r.value[at - 1], r.pos[at - 1]); --at) {
      r.value[at] = r.value[at - 1];
      r.slot[at] = r.slot[at - 1];
      r.pos[at] = r.pos[at - 1];
    }
    r.value[at] = v;
    r.slot[at] = m;
    r.pos[at] = p;
    h.count = c + 1;
  }
  static bool Before(double v, std::int32_t p, double w, std::int32_t q) { return v < w || (v == w && p < q); }
  std::vector<Kept> kept_;
  std::vector<Head> head_;
};

// The rows of the dissimilarities, one per slot, each in two pieces: the
// cells j > i in the caller's triangle, where they already stand, the cells
// j < i in a second triangle of the mirrored values, so that the walks read
// along rows instead of down columns strewn across the store.
class RowPieces {
 public:
  RowPieces(std::vector<double>& triangle, int n)
      : lower_(static_cast<double*>(AllocateHugePageBlock(LowerBytes(n), false)), Free{LowerBytes(n)}),
        upper_(static_cast<std::size_t>(n) + 1),
        below_(static_cast<std::size_t>(n) + 1) {
    for (std::int32_t i = 1; i <= n; ++i) {
      upper_[i] = triangle.data() + static_cast<std::size_t>(TriangularIndex(i, i, n) - 1) - static_cast<std::size_t>(i);
      below_[i] = lower_.get() + static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(i - 2) / 2 - 1;
    }
  }
  // Row i's piece that holds cell j (j != i), indexed by j.
  double* Piece(std::int32_t i, std::int32_t j) const { return j > i ? upper_[i] : below_[i]; }
  double& operator()(std::int32_t i, std::int32_t j) const { return Piece(i, j)[j]; }
  double* Upper(std::int32_t i) const { return upper_[i]; }
  double* Below(std::int32_t i) const { return below_[i]; }

 private:
  static std::size_t LowerBytes(int n) {
    return std::max<std::size_t>(1, static_cast<std::size_t>(n) * static_cast<std::size_t>(n - 1) / 2) *
           sizeof(double);
  }
  struct Free {
    std::size_t bytes;
    void operator()(double* p) const { FreeHugePageBlock(p, bytes); }
  };
  std::unique_ptr<double, Free> lower_;
  std::vector<double*> upper_, below_;
};


// Records merge `merge` of E and F at height h, the larger part first (E on
// equal sizes); the merged cluster takes E's slot, its label and both sizes.
void RecordMerge(std::vector<ClusterMerge>& merges, std::vector<std::int32_t>& label,
                 std::vector<std::int32_t>& size, std::int32_t e, std::int32_t f, double h, std::int32_t merge) {
  const bool eFirst = size[static_cast<std::size_t>(e)] >= size[static_cast<std::size_t>(f)];
  merges.push_back({label[static_cast<std::size_t>(eFirst ? e : f)], label[static_cast<std::size_t>(eFirst ? f : e)], h});
  label[static_cast<std::size_t>(e)] = kMergeLabelBase + merge;
  size[static_cast<std::size_t>(e)] += size[static_cast<std::size_t>(f)];
}

// One merge's pass over the other active clusters K (`slots`, in list
// order): the Lance-Williams value of K to the merged cluster E+F at height
// h from d(E,K) and d(F,K), written over d(E,K) in E's row, then handed to
// visit(at, k, q). The old values come from the rows of the clusters made
// after E or F (the first `newerThanE` and `newerThanF` list entries), the
// others from E's and F's own rows. `c` holds the merge's coefficients
// (Average's already set); Ward's change with K's size.
template <class Visit>
void UpdatePass(const RowPieces& d, const std::vector<std::int32_t>& slots, const std::vector<std::int32_t>& size,
                std::size_t firstVertex, bool ward, LanceWilliams c, std::int32_t e, std::int32_t f, double h,
                std::size_t newerThanE, std::size_t newerThanF, Visit&& visit) {
  constexpr std::int32_t kSmallSizes = 64;
  bool known[kSmallSizes] = {};
  LanceWilliams bySize[kSmallSizes];
  const double ne = size[static_cast<std::size_t>(e)], nf = size[static_cast<std::size_t>(f)];
  double* const aboveE = d.Upper(e);
  double* const belowE = d.Below(e);
  const double* const aboveF = d.Upper(f);
  const double* const belowF = d.Below(f);
  std::int32_t lastSize = 0;
  const std::size_t count = slots.size();
  for (std::size_t at = 0; at < count; ++at) {
    // The vertices never merged stand in the list in the order of their
    // slots, so their cells are read along the rows and need no asking.
    if (at + kLookahead < firstVertex) {
      const std::int32_t ahead = slots[at + kLookahead];
      __builtin_prefetch(at + kLookahead < newerThanE ? &d(ahead, e) : (ahead > e ? aboveE : belowE) + ahead);
      __builtin_prefetch(at + kLookahead < newerThanF ? &d(ahead, f) : (ahead > f ? aboveF : belowF) + ahead);
    }
    const std::int32_t k = slots[at];
    const std::int32_t sk = size[static_cast<std::size_t>(k)];
    if (ward && sk != lastSize) {
      // The coefficients change with the size only, and most clusters
      // are small: those of a size are worked out once per merge, by the
      // same divisions, and kept while the next cluster has that size.
      lastSize = sk;
      if (sk >= kSmallSizes || !known[sk]) {
        const double nk = sk, t = ne + nf + nk;
        c.a1 = (ne + nk) / t;
        c.a2 = (nf + nk) / t;
        c.b = -nk / t;
        if (sk < kSmallSizes) {
          known[sk] = true;
          bySize[sk] = c;
        }
      } else {
        c = bySize[sk];
      }
    }
    double& cell = (k > e ? aboveE : belowE)[k];
    const double dek = at < newerThanE ? d(k, e) : cell;
    const double dfk = at < newerThanF ? d(k, f) : (k > f ? aboveF : belowF)[k];
    const double q = c.a1 * dek + c.a2 * dfk + c.b * h + c.g * std::fabs(dek - dfk);
    cell = q;
    visit(at, k, q);
  }
}

// True when no value the update makes can grow beyond a bound set by the
// largest value given (see MergeByLaterParts): a weighted mean (Average
// without beta and gamma), the smaller or larger of the two (Minimum and
// Maximum without beta), Ward's update without gamma (whose values are
// those of a sum over the pairs of vertices, at most n times the largest
// given, whatever the order of the merges), or General coefficients whose
// absolute values add up to 1 at most (gamma counted twice).
bool BoundedUpdate(int method, const LanceWilliams& c) {
  switch (method) {
    case kMinimumMethod:
    case kMaximumMethod: return c.b == 0;
    case kAverageMethod: return c.b == 0 && c.g == 0;
    case kWardMethod:
    case kWardSquaredMethod: return c.g == 0;
    default: return std::fabs(c.a1) + std::fabs(c.a2) + std::fabs(c.b) + 2 * std::fabs(c.g) <= 1;
  }
}

// The K smallest values offered, in the order of (value, order of
// offering): among equal values the one offered first comes first.
template <int K>
struct Smallest {
  double value[K];
  std::int32_t slot[K], pos[K];
  int count = 0;
  void Offer(double v, std::int32_t m, std::int32_t p) {
    if (count == K) {
      if (!(v < value[K - 1])) return;
      --count;
    }
    int at = count;
    for (; at > 0 && v < value[at - 1]; --at) {
      value[at] = value[at - 1];
      slot[at] = slot[at - 1];
      pos[at] = pos[at - 1];
    }
    value[at] = v;
    slot[at] = m;
    pos[at] = p;
    ++count;
  }
};

// Per slot, the nearest few of the clusters after it in the active list, in
// the order of (dissimilarity, list position). The clusters after a slot
// only go away (a merged cluster comes first in the list) and their values
// to it never change, so the ones kept stay the nearest of those left until
// they have all gone: then the slot reads its part of the list again.
class LaterCandidates {
 public:
  static constexpr int kKept = 16;
  explicit LaterCandidates(int n) : kept_(static_cast<std::size_t>(n) + 1), at_(static_cast<std::size_t>(n) + 1) {}
  void Set(std::int32_t k, const Smallest<kKept>& s) {
    Kept& r = kept_[static_cast<std::size_t>(k)];
    std::copy(s.value, s.value + s.count, r.value);
    std::copy(s.slot, s.slot + s.count, r.slot);
    std::copy(s.pos, s.pos + s.count, r.pos);
    at_[static_cast<std::size_t>(k)] = {0, s.count};
  }
  // Passes over the candidates of k that have merged away; false when none
  // is left.
  bool Live(std::int32_t k, const std::vector<std::int32_t>& pos) {
    Span& s = at_[static_cast<std::size_t>(k)];
    const Kept& r = kept_[static_cast<std::size_t>(k)];
    while (s.first < s.count && pos[static_cast<std::size_t>(r.slot[s.first])] != r.pos[s.first]) ++s.first;
    return s.first < s.count;
  }
  std::int32_t FirstSlot(std::int32_t k) const {
    return kept_[static_cast<std::size_t>(k)].slot[at_[static_cast<std::size_t>(k)].first];
  }
  double FirstValue(std::int32_t k) const {
    return kept_[static_cast<std::size_t>(k)].value[at_[static_cast<std::size_t>(k)].first];
  }

 private:
  struct Kept {
    double value[kKept];
    std::int32_t slot[kKept], pos[kKept];
  };
  struct Span {
    std::int32_t first = 0, count = 0;
  };
  std::vector<Kept> kept_;
  std::vector<Span> at_;
};

// The merge loop where every value stays a number of bounded size. The
// pair that merges is then the one the program's loop merges, with no
// regard for which neighbour each slot happened to keep among equals:
//  - E, the first slot in the list whose nearest neighbour lies at the
//    smallest dissimilarity h, is the first slot of the list with a pair at
//    h, and every cluster at h from E lies after it in the list (one before
//    it would come first);
//  - E's kept neighbour was found first in the list among those at the
//    dissimilarity it still has, or E would have taken a later cluster made
//    after its search, which comes before E; so F is the first cluster after
//    E in the list at h from E.
// Each slot therefore only needs the nearest of the clusters after it, the
// first in the list among equals (its later part). No merged cluster ever
// enters a later part, and only those whose nearest merged away search
// again, over their own row. Returns no merges when some value given is not
// a number, infinite, or so large that the update could overflow: the
// caller then runs the loop that keeps every slot's nearest neighbour.
std::vector<ClusterMerge> MergeByLaterParts(const RowPieces& d, int n, int method, LanceWilliams c) {
  using Builder = Smallest<LaterCandidates::kKept>;
  const std::size_t side = static_cast<std::size_t>(n) + 1;
  LaterCandidates kept(n);
  std::vector<double> laterMin(side, HUGE_VAL);
  std::vector<std::int32_t> laterArg(side, 0);
  // Ward's values are at most n times the largest given (plus rounding,
  // each rounding moving every later value by at most its own size), the
  // others at most the largest given: below this limit no sum overflows.
  const double limit = 1e300 / n;
  constexpr std::int32_t kBand = 8;
  const int threads = std::min(4, ThreadCountFor(0, static_cast<double>(n) * static_cast<double>(n)));
  std::vector<char> outOfRange(static_cast<std::size_t>((n - 1) / kBand) + 1, 0);
  // The mirrored cells are written a band of rows at a time (see
  // MergeByNearest); each row's later part is the rest of its row.
  ForSources(threads, 0, (n - 1) / kBand, [&](int, int b) {
    const std::int32_t band = 1 + b * kBand, last = std::min(n, band + kBand - 1);
    Builder rest[kBand];
    bool out = false;
    for (std::int32_t j = band + 1; j <= n; ++j) {
      double* to = d.Below(j);
      for (std::int32_t i = band; i <= last && i < j; ++i) {
        const double v = d.Upper(i)[j];
        to[i] = v;
        out = out || !(std::fabs(v) <= limit);
        rest[i - band].Offer(v, j, j);
      }
    }
    for (std::int32_t i = band; i <= last; ++i) {
      const Builder& r = rest[i - band];
      kept.Set(i, r);
      if (r.count > 0) {
        laterMin[static_cast<std::size_t>(i)] = r.value[0];
        laterArg[static_cast<std::size_t>(i)] = r.slot[0];
      }
    }
    outOfRange[static_cast<std::size_t>(b)] = out;
  });
  if (std::any_of(outOfRange.begin(), outOfRange.end(), [](char x) { return x != 0; })) return {};

  std::vector<ClusterMerge> merges;
  merges.reserve(static_cast<std::size_t>(n) - 1);
  std::vector<std::int32_t> label(side), size(side, 1), pos(side);
  for (std::int32_t i = 1; i <= n; ++i) label[i] = pos[i] = i;
  ActiveList list(n);
  const bool ward = method == kWardMethod || method == kWardSquaredMethod;
  // The first list entries made after k (whose values to k live in their
  // own rows), and the first at or after position p.
  auto entryAt = [&](std::int32_t p) {
    return static_cast<std::size_t>(
        std::partition_point(list.slots.begin(), list.slots.end(),
                             [&](std::int32_t m) { return pos[m] < p; }) -
        list.slots.begin());
  };
  auto newerThan = [&](std::int32_t k) { return entryAt(std::min(pos[k], 0)); };
  // k's later part read again: the nearest kKept, in list order among equals.
  auto refill = [&](std::int32_t k) {
    Builder s;
    const std::int32_t* const slots = list.slots.data();
    const std::size_t count = list.slots.size();
    const double* const above = d.Upper(k);
    const double* const below = d.Below(k);
    for (std::size_t at = entryAt(pos[k] + 1); at < count; ++at) {
      if (at + kLookahead < count) {
        const std::int32_t ahead = slots[at + kLookahead];
        __builtin_prefetch((ahead > k ? above : below) + ahead);
      }
      const std::int32_t m = slots[at];
      s.Offer((m > k ? above : below)[m], m, pos[m]);
    }
    kept.Set(k, s);
  };

  // E of the next merge: the first slot in the list at the smallest value
  // of its later part. After the first merge it is found on the way through
  // each pass, which reads every slot's later part as it leaves the pass.
  std::int32_t e = 0;
  double h = HUGE_VAL;
  for (const std::int32_t k : list.slots)
    if (laterMin[k] < h) {
      e = k;
      h = laterMin[k];
    }
  for (std::int32_t merge = 1; merge < n; ++merge) {
    const std::int32_t f = laterArg[e];
    list.Unlink(e);
    list.Unlink(f);
    const std::size_t newerThanE = newerThan(e), newerThanF = newerThan(f);
    const double ne = size[e], nf = size[f];
    if (method == kAverageMethod) {
      c.a1 = ne / (ne + nf);
      c.a2 = nf / (ne + nf);
    }
    pos[e] = -merge;
    pos[f] = 0;
    Builder nearestOfE;
    std::int32_t nextE = 0;
    double nextH = HUGE_VAL;
    UpdatePass(d, list.slots, size, entryAt(1), ward, c, e, f, h, newerThanE, newerThanF,
               [&](std::size_t, std::int32_t k, double q) {
      nearestOfE.Offer(q, k, pos[k]);
      // K's later part lies in K's own row, which this pass does not write:
      // a K whose nearest there merged away takes its next one at once.
      const std::int32_t later = laterArg[k];
      if (later == e || later == f) {
        if (!kept.Live(k, pos)) refill(k);
        const bool any = kept.Live(k, pos);
        laterMin[k] = any ? kept.FirstValue(k) : HUGE_VAL;
        laterArg[k] = any ? kept.FirstSlot(k) : 0;
      }
      if (laterMin[k] < nextH) {
        nextE = k;
        nextH = laterMin[k];
      }
    });
    kept.Set(e, nearestOfE);
    laterMin[e] = nearestOfE.count > 0 ? nearestOfE.value[0] : HUGE_VAL;
    laterArg[e] = nearestOfE.count > 0 ? nearestOfE.slot[0] : 0;
    laterMin[f] = HUGE_VAL;
    laterArg[f] = 0;
    list.PushFront(e);
    RecordMerge(merges, label, size, e, f, h, merge);
    // E now heads the list: the others win only when strictly smaller.
    if (!(laterMin[e] <= nextH)) {
      e = nextE;
      h = nextH;
    } else {
      h = laterMin[e];
    }
  }
  return merges;
}

}  // namespace

LanceWilliams SettleCoefficients(int method, LanceWilliams c) {
  switch (method) {
    case kGeneralMethod:
      if (c.a1 * c.a1 + c.a2 * c.a2 + c.b * c.b + c.g * c.g < 1e-6) c = {0.625, 0.625, -0.25, 0};
      break;
    case kMinimumMethod:
    case kMaximumMethod:
      c.a1 = c.a2 = 0.5;
      c.g = method - 2.5;
      break;
    default:
      break;
  }
  return c;
}

std::string ClusteringMethodText(int method, const LanceWilliams& c) {
  switch (method) {
    case kGeneralMethod:
      return "General " + RealToStr(0, 2, c.a1) + " " + RealToStr(0, 2, c.a2) + " " +
             RealToStr(0, 2, c.b) + " " + RealToStr(0, 2, c.g);
    case kMinimumMethod: return "Minimum";
    case kMaximumMethod: return "Maximum";
    case kAverageMethod: return "Average";
    case kWardMethod: return "Ward";
    default: return "Ward^2";
  }
}

namespace {

// The merge loop as the program describes it, for values where the one over
// later parts (above) does not hold: nearest neighbours kept per slot and
// searched again when they merge away. `mirrored`: the mirrored cells are
// already written (by that loop, before it found a value out of its range).
std::vector<ClusterMerge> MergeByNearest(const RowPieces& d, int n, int method,
                                         const LanceWilliams& given, bool mirrored) {
  std::vector<ClusterMerge> merges;
  merges.reserve(static_cast<std::size_t>(n) - 1);
  // The loop works on rows, one per slot (see RowPieces). The values among
  // vertices never merged stand in both of their rows. A merge writes its
  // values to the other active clusters into its own row only: the value of
  // a pair with a merged cluster lives in the row of the one of the two made
  // last (see `value`).
  const std::size_t side = static_cast<std::size_t>(n);
  LanceWilliams c = SettleCoefficients(method, given);
  const bool ward = method == kWardMethod || method == kWardSquaredMethod;

  std::vector<std::int32_t> nn(static_cast<std::size_t>(n) + 1, 0), label(nn), size(nn);
  std::vector<double> nnd(static_cast<std::size_t>(n) + 1, kInfinity);
  std::vector<char> active(static_cast<std::size_t>(n) + 1, 1);
  active[0] = 0;
  ActiveList list(n);
  std::vector<std::int32_t> again;  // slots whose neighbour was merged away
  std::vector<std::int32_t> pos(static_cast<std::size_t>(n) + 1);
  for (std::int32_t i = 1; i <= n; ++i) pos[i] = i;
  // d(a, b) of two active clusters: in the row of the one made by the later
  // merge, or of either when neither was made by one.
  auto value = [&](std::int32_t a, std::int32_t b) {
    return pos[b] < pos[a] && pos[b] < 0 ? d(b, a) : d(a, b);
  };
  KeptCandidates kept(n);
  // Once a value that is not a number is in the store, "smaller" is no
  // longer an order and the searches below take no short cut.
  bool unordered = false;
  // The kept candidates pay when a slot that lost its neighbour mostly
  // finds another kept; where it mostly searches again anyway (many equal
  // values, whose kept ones the newest clusters keep pushing aside) they
  // are given up for good. Either way the neighbours found are the same.
  bool keeping = true;
  std::int64_t searches = 0, refills = 0;
  // The first list entries whose values to k live in their own rows (the
  // clusters made after k; see `value`), as many as there are.
  auto newerThan = [&](std::int32_t k) {
    const std::int32_t limit = std::min(pos[k], 0);
    return static_cast<std::size_t>(
        std::partition_point(list.slots.begin(), list.slots.end(),
                             [&](std::int32_t m) { return pos[m] < limit; }) -
        list.slots.begin());
  };
  // Calls visit(at, m, d(k, m)) for the active clusters m other than k at
  // list entries from..to-1 in list order until it returns true (and then
  // returns true itself). The first `split` entries are the clusters made
  // after k, which give their values from their rows, the others come from
  // k's own; asking for the cells a few steps ahead keeps the walk from
  // waiting on each.
  auto walkRange = [&](std::int32_t k, std::size_t from, std::size_t to, std::size_t split,
                       auto&& visit) {
    const std::int32_t* const slots = list.slots.data();
    const std::size_t newer = std::min(to, split);
    for (std::size_t at = from; at < newer; ++at) {
      if (at + kLookahead < newer) __builtin_prefetch(&d(slots[at + kLookahead], k));
      const std::int32_t m = slots[at];
      if (visit(at, m, d(m, k))) return true;
    }
    const double* const above = d.Upper(k);
    const double* const below = d.Below(k);
    for (std::size_t at = std::max(from, split); at < to; ++at) {
      if (at + kLookahead < to) {
        const std::int32_t ahead = slots[at + kLookahead];
        __builtin_prefetch((ahead > k ? above : below) + ahead);
      }
      const std::int32_t m = slots[at];
      if (m != k && visit(at, m, (m > k ? above : below)[m])) return true;
    }
    return false;
  };
  // The first list entry at or after the position p.
  auto entryAt = [&](std::int32_t p) {
    return static_cast<std::size_t>(
        std::partition_point(list.slots.begin(), list.slots.end(),
                             [&](std::int32_t m) { return pos[m] < p; }) -
        list.slots.begin());
  };
  // Where a slot's last search stopped at its floor: the merge during which
  // it ran, that floor and the position of the cluster found. Every cluster
  // that stood before that one then lies above the floor, and still does
  // while the slot itself is not merged: only new clusters get new values,
  // and they come first in the list. A later search whose floor is no
  // higher needs to read only the clusters made since and those from the
  // found position on; only when none of them reaches the floor are the
  // ones between read too. With many equal values, the slots that lose
  // their neighbour again and again so read the list about once instead of
  // once per loss.
  std::vector<std::int32_t> stopMerge(static_cast<std::size_t>(n) + 1, 0), stopPos(stopMerge);
  std::vector<double> stopFloor(static_cast<std::size_t>(n) + 1, 0);
  std::int32_t merge = 0;
  // The nearest active neighbour of a slot, first in list order among
  // equals. A candidate is taken when none is yet, so that values beyond the
  // starting "infinity" (or not numbers) still give a neighbour; otherwise
  // strictly smaller wins. `floor` is a value no candidate lies below: the
  // first candidate that reaches it is the answer, and the walk ends there.
  auto nearest = [&](std::int32_t k, double floor) {
    std::int32_t best = 0;
    double bestValue = kInfinity;
    std::size_t bestAt = 0;
    // Smallest value, then first in the list, whatever the order of reading.
    const auto visit = [&](std::size_t at, std::int32_t m, double v) {
      if (best == 0 || v < bestValue || (v == bestValue && at < bestAt)) {
        best = m;
        bestValue = v;
        bestAt = at;
        return v == floor && !unordered;
      }
      return false;
    };
    const std::size_t count = list.slots.size(), split = newerThan(k);
    bool atFloor;
    if (unordered || stopMerge[k] == 0 || !(floor <= stopFloor[k])) {
      atFloor = walkRange(k, 0, count, split, visit);
    } else {
      const std::size_t made = entryAt(1 - stopMerge[k]), found = entryAt(stopPos[k]);
      atFloor = walkRange(k, 0, made, split, visit) || walkRange(k, found, count, split, visit) ||
                walkRange(k, made, found, split, visit);
    }
    stopMerge[k] = atFloor ? merge : 0;
    stopFloor[k] = floor;
    stopPos[k] = pos[best];
    nn[k] = best;
    nnd[k] = bestValue;
  };
  // The kept candidates of k searched again over the list (ordered by
  // position). The first candidate at the floor is the nearest: the search
  // ends there and keeps it alone, everything after it lying at or above
  // (floor, its position + 1).
  auto refill = [&](std::int32_t k, double floor) {
    kept.Clear(k);
    walkRange(k, 0, list.slots.size(), newerThan(k), [&](std::size_t, std::int32_t m, double v) {
      if (v == floor) {
        kept.Clear(k);
        kept.Offer(k, m, v, pos[m]);
        kept.Bound(k, floor, pos[m] + 1);
        return true;
      }
      kept.Offer(k, m, v, pos[m]);
      return false;
    });
  };
  // The mirrored cells are written a band of rows at a time, so that those
  // writes fill whole lines of the rows below. Bands write disjoint cells,
  // so several are filled at once: the step waits on memory, which a few
  // threads already keep busy. The nearest other slot of every slot is
  // found on the way: a band reads the rest of its own rows and a piece of
  // every later row, and each thread keeps the nearest in the pieces it
  // reads, in the order it reads them (every thread takes its bands in
  // order); they are joined after, the smallest value and then the first
  // slot winning, as a scan of each row in order finds them. Where a value
  // is not a number, "smallest" depends on the order of reading: then every
  // slot scans its row in order after all, the rows at once.
  constexpr std::int32_t kBand = 8;
  const int threads = std::min(4, ThreadCountFor(0, static_cast<double>(side) * static_cast<double>(side)));
  struct Nearest {
    double value = 0;
    std::int32_t slot = 0;  // 0: none yet
    // Slots offered in increasing order: the first of equal values stays.
    void Next(double v, std::int32_t j) {
      if (slot == 0 || v < value) {
        value = v;
        slot = j;
      }
    }
    void Join(const Nearest& x) {
      if (x.slot != 0 && (slot == 0 || x.value < value || (x.value == value && x.slot < slot))) *this = x;
    }
  };
  std::vector<Nearest> above(static_cast<std::size_t>(n) + 1);  // in the rest of each row
  std::vector<std::vector<Nearest>> belowOf(static_cast<std::size_t>(threads));  // in the pieces each thread reads
  std::vector<char> notANumberInBand(static_cast<std::size_t>((n - 1) / kBand) + 1, 0);
  if (!mirrored) ForSources(threads, 0, (n - 1) / kBand, [&](int t, int b) {
    const std::int32_t band = 1 + b * kBand, last = std::min(n, band + kBand - 1);
    std::vector<Nearest>& below = belowOf[static_cast<std::size_t>(t)];
    if (below.empty()) below.resize(static_cast<std::size_t>(n) + 1);
    Nearest rest[kBand];
    bool notANumber = false;
    for (std::int32_t j = band + 1; j <= n; ++j) {
      double* to = d.Below(j);
      Nearest& piece = below[static_cast<std::size_t>(j)];
      for (std::int32_t i = band; i <= last && i < j; ++i) {
        const double v = d.Upper(i)[j];
        to[i] = v;
        notANumber = notANumber || v != v;
        rest[i - band].Next(v, j);
        piece.Next(v, i);
      }
    }
    for (std::int32_t i = band; i <= last; ++i) above[static_cast<std::size_t>(i)] = rest[i - band];
    notANumberInBand[static_cast<std::size_t>(b)] = notANumber;
  });
  unordered = std::any_of(notANumberInBand.begin(), notANumberInBand.end(), [](char x) { return x != 0; });
  if (mirrored)
    for (std::int32_t i = 1; i <= n && !unordered; ++i)
      for (std::int32_t j = i + 1; j <= n && !unordered; ++j) unordered = d.Upper(i)[j] != d.Upper(i)[j];
  if (!unordered && !mirrored) {
    for (std::int32_t i = 1; i <= n; ++i) {
      Nearest best;
      for (const std::vector<Nearest>& below : belowOf)
        if (!below.empty()) best.Join(below[static_cast<std::size_t>(i)]);
      best.Join(above[static_cast<std::size_t>(i)]);
      nn[i] = best.slot;
      nnd[i] = best.slot != 0 ? best.value : kInfinity;
    }
  } else {
    ForSources(threads, 1, n, [&](int, std::int32_t i) {
      std::int32_t best = 0;
      double bestValue = kInfinity;
      const auto scan = [&](const double* piece, std::int32_t from, std::int32_t to) {
        for (std::int32_t j = from; j <= to; ++j) {
          const double v = piece[j];
          if (best == 0 || v < bestValue) {
            best = j;
            bestValue = v;
          }
        }
      };
      scan(d.Below(i), 1, i - 1);
      scan(d.Upper(i), i + 1, n);
      nn[i] = best;
      nnd[i] = bestValue;
    });
  }
  for (std::int32_t i = 1; i <= n; ++i) {
    label[i] = i;
    size[i] = 1;
  }

  keeping = !unordered;

  for (merge = 1; merge < n; ++merge) {
    std::int32_t e = 0;
    double h = kInfinity;
    for (const std::int32_t k : list.slots)
      if (e == 0 || nnd[k] < h) {
        e = k;
        h = nnd[k];
      }
    std::int32_t f = nn[e];
    if (f == 0 || f == e || !active[f]) {
      // Only values that are not numbers leave a slot without a live
      // neighbour; the first other active cluster stands in.
      f = list.slots[0] != e ? list.slots[0] : list.slots[1];
      h = value(e, f);
    }
    list.Unlink(e);
    list.Unlink(f);
    const std::size_t newerThanE = newerThan(e), newerThanF = newerThan(f);
    active[e] = active[f] = 0;
    const double ne = size[e], nf = size[f];
    if (method == kAverageMethod) {
      c.a1 = ne / (ne + nf);
      c.a2 = nf / (ne + nf);
    }
    std::int32_t bestK = 0;
    double bestQ = kInfinity;
    again.clear();
    pos[e] = -merge;
    pos[f] = 0;
    stopMerge[e] = 0;
    kept.Clear(e);
    UpdatePass(d, list.slots, size, entryAt(1), ward, c, e, f, h, newerThanE, newerThanF,
               [&](std::size_t, std::int32_t k, double q) {
      unordered = unordered || q != q;
      keeping = keeping && !unordered;
      if (bestK == 0 || q < bestQ) {
        bestK = k;
        bestQ = q;
      }
      if (keeping) kept.Offer(e, k, q, pos[k]);
      if (nn[k] == e || nn[k] == f) {
        again.push_back(k);
        return;
      }
      if (keeping) kept.Offer(k, e, q, pos[e]);
      if (q < nnd[k] || nn[k] == 0) {
        nn[k] = e;
        nnd[k] = q;
      }
    });
    // The searches read no value of E, so they may follow the pass. Only
    // the values to E and F went away, so nothing left lies below the old
    // nearest dissimilarity. Each search reads a few cells of a row that
    // lies anywhere, mostly from the cluster its last search found on: the
    // cells of the searches some slots on are asked for ahead.
    for (std::size_t at = 0; at < again.size(); ++at) {
      if (at + kSearchesAhead < again.size()) {
        const std::int32_t ahead = again[at + kSearchesAhead];
        if (stopMerge[ahead] != 0 && stopPos[ahead] > 0 && stopPos[ahead] != ahead)
          __builtin_prefetch(&d(ahead, stopPos[ahead]));
      }
      const std::int32_t k = again[at];
      const double q = d(e, k);
      if (!keeping) {
        nearest(k, nnd[k]);
      } else {
        ++searches;
        if (!kept.Live(k, pos)) {
          ++refills;
          refill(k, nnd[k]);
        }
        if (!kept.Live(k, pos)) {
          nn[k] = 0;
          nnd[k] = kInfinity;
        } else {
          nn[k] = kept.FirstSlot(k);
          nnd[k] = kept.FirstValue(k);
        }
        kept.Offer(k, e, q, pos[e]);
      }
      if (q < nnd[k] || nn[k] == 0) {
        nn[k] = e;
        nnd[k] = q;
      }
    }
    if (searches >= 1000 && refills * 10 > searches * 9) keeping = false;
    list.PushFront(e);
    active[e] = 1;
    nn[e] = bestK;
    nnd[e] = bestQ;
    RecordMerge(merges, label, size, e, f, h, merge);
  }
  return merges;
}

}  // namespace

std::vector<ClusterMerge> AgglomerateClusters(std::vector<double>& store, int n, int method,
                                              const LanceWilliams& given) {
  if (n < 2) return {};
  const RowPieces d(store, n);
  const LanceWilliams c = SettleCoefficients(method, given);
  if (BoundedUpdate(method, c)) {
    std::vector<ClusterMerge> merges = MergeByLaterParts(d, n, method, c);
    if (!merges.empty()) return merges;
  }
  return MergeByNearest(d, n, method, given, BoundedUpdate(method, c));
}

namespace {

// The picture's settings, read from the Options as numbers ("Default" and
// any other text that is not one read as 0, which then means the default).
struct DendrogramGeometry {
  std::int64_t step, fontSize, x0, width, lineWidth, height;
  double dmin, dmax;
  int labelWidth;
};

DendrogramGeometry GeometryFor(const Options& o, int n, double lastHeight) {
  DendrogramGeometry g;
  g.step = StrToIntOrZero(o.Edit3);
  if (g.step <= 0) g.step = 550 / n;
  if (g.step < 8) g.step = 8;
  g.fontSize = StrToIntOrZero(o.Edit4);
  if (g.fontSize <= 0) g.fontSize = std::min<std::int64_t>(g.step - 1, 15);
  g.x0 = StrToIntOrZero(o.Edit6);
  if (g.x0 <= 0) g.x0 = 95;
  g.width = StrToIntOrZero(o.Edit7);
  if (g.width <= 0) g.width = 445;
  g.lineWidth = StrToIntOrZero(o.Edit8);
  if (g.lineWidth <= 0) g.lineWidth = 1;
  g.dmin = StrToSingleOrZero(o.Edit5);
  g.dmax = StrToSingleOrZero(o.Edit9);
  if (g.dmax == 0) g.dmax = lastHeight;
  g.labelWidth = std::max(0, o.LabelWidth);
  g.height = n * g.step + 30;
  return g;
}

// x of a merge of height t: scaled so that dmin stands at x0 and dmax at the
// total width, kept between them. When dmax equals dmin there is no scale:
// every merge stands at x0.
std::int64_t MergeX(const DendrogramGeometry& g, double t) {
  if (g.dmax == g.dmin) return g.x0;
  const double scale = static_cast<double>(g.width - g.x0) / (g.dmax - g.dmin);
  const double x = std::nearbyint((t - g.dmin) * scale) + static_cast<double>(g.x0);
  if (!(x >= static_cast<double>(g.x0))) return g.x0;
  if (x > static_cast<double>(g.width)) return g.width;
  return static_cast<std::int64_t>(x);
}

// The text of a leaf: the label cut or padded to the label length with its
// parentheses turned into braces (or the vertex number), right-aligned in
// one more character, as the inside of a PostScript string.
std::string LeafText(const State& st, const DendrogramGeometry& g, int v, int kind) {
  std::string text = kind == 1 ? PaddedVertexLabel(st, v, g.labelWidth) : Num(v);
  if (kind == 1) text = ReplaceChar(ReplaceChar(text, '(', '{'), ')', '}');
  return PsStringBody(PadLeft(Utf8Left(text, static_cast<std::size_t>(g.labelWidth)),
                              g.labelWidth + 1));
}

// Writes the tree depth first from the root, the first part of each merge
// before its second, and gives the leaves in the order reached.
void WriteTree(const State& st, TextWriter& out, const DendrogramGeometry& g,
               const std::vector<ClusterMerge>& merges, int kind,
               std::vector<std::int32_t>& leaves) {
  struct Point {
    std::int64_t x, y;
  };
  struct Frame {
    std::int32_t merge;  // 0-based
    int stage;
  };
  std::vector<Point> points;
  std::vector<Frame> frames;
  std::int64_t k = 0;
  auto visit = [&](std::int32_t label) {
    if (label > kMergeLabelBase) {
      const std::int32_t j = label - kMergeLabelBase - 1;
      points.push_back({MergeX(g, merges[static_cast<std::size_t>(j)].height), 0});
      frames.push_back({j, 0});
      return;
    }
    ++k;
    const std::int64_t y = g.height - 10 - k * g.step;
    points.push_back({g.x0, y});
    leaves.push_back(label);
    out.WriteOutputLine("    0 " + Num(y - g.fontSize / 3) + " moveto  (" +
                        LeafText(st, g, label, kind) + ") show ");
  };
  visit(kMergeLabelBase + static_cast<std::int32_t>(merges.size()));
  while (!frames.empty()) {
    Frame& fr = frames.back();
    const ClusterMerge& m = merges[static_cast<std::size_t>(fr.merge)];
    if (fr.stage < 2) {
      ++fr.stage;
      visit(fr.stage == 1 ? m.first : m.second);
      continue;
    }
    const Point second = points.back();
    points.pop_back();
    const Point first = points.back();
    points.pop_back();
    Point& own = points.back();
    own.y = (first.y + second.y) / 2;
    out.WriteOutputLine(Num(second.x) + " " + Num(second.y) + " moveto " + Num(own.x) + " " +
                        Num(second.y) + " lineto " + Num(own.x) + " " + Num(first.y) +
                        " lineto " + Num(first.x) + " " + Num(first.y) + " lineto stroke");
    frames.pop_back();
  }
  const Point root = points.back();
  out.WriteOutputLine(IntToStrWidth(root.x, 3) + " " + IntToStrWidth(root.y, 3) + " moveto " +
                      IntToStrWidth(g.width, 3) + " " + IntToStrWidth(root.y, 3) +
                      " lineto stroke ");
}

void WriteDendrogram(State& st, TextWriter& out, const DendrogramGeometry& g,
                     const std::vector<ClusterMerge>& merges, const std::string& methodText,
                     int kind, std::vector<std::int32_t>& leaves) {
  const std::int64_t H = g.height, W = g.width;
  out.WriteOutputText(EpsHeaderText(st.CurrentNetwork->vsebina, st.platform.Now(),
                                    "0 0 " + Num(W + 20) + " " + Num(H + 50)));
  out.WriteOutputLine("% height = " + Num(H));
  out.WriteOutputLine(" ");
  out.WriteOutputLine("% step = " + Num(g.step));
  out.WriteOutputLine("% h = " + Num(g.fontSize));
  out.WriteOutputLine("% y0 = " + Num(g.x0));
  out.WriteOutputLine("% width = " + Num(W));
  out.WriteOutputLine("% line width = " + Num(g.lineWidth));
  out.WriteOutputLine("% dmin = " + RealToStr(0, 2, g.dmin));
  out.WriteOutputLine("% dmax = " + RealToStr(0, 2, g.dmax));
  out.WriteOutputLine(" ");
  out.WriteOutputLine("/Helvetica 20 selectfont");
  out.WriteOutputLine(IntToStrWidth(0, 5) + " " + Num(H + 30) + " moveto");
  out.WriteOutputLine("(Vexal - " + PsStringBody(methodText) + " [" + RealToStr(4, 2, g.dmin) +
                      "," + RealToStr(4, 2, g.dmax) + "]) show");
  out.WriteOutputLine(Num(W - 120) + " " + Num(H + 30) + " moveto");
  out.WriteOutputLine(IntToStrWidth(0, 5) + " " + Num(H + 5) + " moveto");
  out.WriteOutputLine("/Helvetica " + IntToStrWidth(g.fontSize, 2) + " selectfont");
  out.WriteOutputLine(IntToStrWidth(g.lineWidth, 5) + " setlinewidth");
  WriteTree(st, out, g, merges, kind, leaves);
  out.WriteOutputLine(" showpage");
  out.WriteOutputLine("% end end");
}

// The hierarchy of the merges: merge n-1 is the root; every merge node
// takes its height into its name and its two parts as its last children.
void BuildHierarchy(hier& h, const std::vector<ClusterMerge>& merges) {
  const std::size_t m = merges.size();
  std::vector<vozel*> nodeOf(m, nullptr);
  std::vector<std::int32_t> sizeOf(m, 0);
  for (std::size_t j = 0; j < m; ++j)
    for (const std::int32_t part : {merges[j].first, merges[j].second})
      sizeOf[j] += part > kMergeLabelBase
                       ? sizeOf[static_cast<std::size_t>(part - kMergeLabelBase - 1)]
                       : 1;
  nodeOf[m - 1] = h.k;
  for (std::size_t j = m; j-- > 0;) {
    vozel* node = nodeOf[j];
    node->ime += " [" + RealToStr(0, 2, merges[j].height) + "]";
    node->num = sizeOf[j];
    for (const std::int32_t part : {merges[j].first, merges[j].second}) {
      if (part > kMergeLabelBase) {
        vozel* child = AddHierarchyChild(node, Num(part), "", 1, Plain, node->nivo + 1, part);
        nodeOf[static_cast<std::size_t>(part - kMergeLabelBase - 1)] = child;
      } else {
        vozel* leaf = AddHierarchyChild(node, "v" + Num(part), "", 1, Plain, node->nivo + 1, part);
        AddToRing(leaf->cluster, part);
        leaf->num = 1;
      }
    }
  }
}

std::string PictureName(const std::string& fileName) {
  if (fileName.size() >= 4 && fileName[fileName.size() - 4] == '.') return fileName;
  return fileName + ".eps";
}

}  // namespace

bool HierarchicalClustering(State& st, int method, const std::string& fileName, int kind,
                            LanceWilliams given) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) {
    ShowWarning(st, "Input is network (matrix) of dissimilarities!");
    return false;
  }
  const int n = net->dimen;
  if (method < kGeneralMethod || method > kWardSquaredMethod) {
    ShowWarning(st, "Clustering method must be 1 to 6!");
    return false;
  }
  if (kind != 1 && kind != 2) kind = 1;
  if (n < 2) {
    ShowWarning(st, "At least two vertices are needed for clustering!");
    return false;
  }
  if (n >= kMergeLabelBase) {
    ShowWarning(st, "Hierarchical clustering works on networks with fewer than " +
                        Num(kMergeLabelBase) + " vertices!");
    return false;
  }
  const std::uint64_t cells = static_cast<std::uint64_t>(n) * (static_cast<std::uint64_t>(n) + 1) / 2;
  // The merge loop keeps the mirrored values beside the triangle.
  const std::uint64_t needed = static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(n);
  const std::string shortage = MemoryShortage(st, "The dissimilarities do not fit in memory",
                                              needed, "reals", needed * sizeof(double));
  if (!shortage.empty()) {
    ShowWarning(st, shortage);
    return false;
  }
  std::vector<double> store;
  try {
    AssignWithHugePages(store, cells);
  } catch (const std::bad_alloc&) {
    ShowWarning(st, "The dissimilarities do not fit in memory: " + Num(static_cast<std::int64_t>(cells)) +
                        " reals.");
    return false;
  }
  // The lines in the order of the ring of all lines from the newest: the
  // newest, then the others from the oldest on; the last one visited of
  // several between a pair gives its value.
  auto put = [&](linesp x) {
    const lines& r = net->L(x);
    store[static_cast<std::size_t>(TriangularIndex(r.i(), r.j(), n) - 1)] = r.val;
  };
  if (net->l != NilLine) put(net->l);
  ForEachLine(*net, [&](linesp x) {
    if (x != net->l) put(x);
  });

  const LanceWilliams c = SettleCoefficients(method, given);
  if (method == kGeneralMethod && c.a1 + c.a2 + c.b < 1) st.platform.ShowMessage("Nonmonotonic method!");
  if (method == kWardSquaredMethod)
    for (double& x : store) x *= x;

  // The merges come before the picture is opened: a loop that finds no
  // memory for the mirrored values leaves no file behind.
  std::vector<ClusterMerge> merges;
  try {
    merges = AgglomerateClusters(store, n, method, c);
  } catch (const std::bad_alloc&) {
    ShowWarning(st, "The dissimilarities do not fit in memory: " + Num(static_cast<std::int64_t>(needed)) +
                        " reals.");
    return false;
  }
  std::vector<double>().swap(store);
  const std::string name = PictureName(fileName);
  TextWriter out;
  if (!out.Create(name, false)) {
    WarnWriteFailure(st, out.FailureMessage());
    return false;
  }
  const std::string methodText = ClusteringMethodText(method, c);
  const DendrogramGeometry g = GeometryFor(st.options, n, merges.back().height);
  std::vector<std::int32_t> leaves;
  leaves.reserve(static_cast<std::size_t>(n));
  WriteDendrogram(st, out, g, merges, methodText, kind, leaves);
  if (!out.Close()) {
    // A dendrogram not written ends the command: nothing is made or logged,
    // so that no replay of the log writes a picture this session did not.
    WarnWriteFailure(st, out.FailureMessage());
    return false;
  }

  const std::string netNumber = Num(net->oznaka_tabele), dim = " (" + Num(n) + ")";
  clu1* perm = NewPartition(st, n, false);
  for (int k = 0; k < n; ++k) perm->p[static_cast<std::size_t>(k) + 1] = leaves[static_cast<std::size_t>(k)];
  perm->vsebina = Num(perm->oznaka_tabele) + ". Hierarchical Clustering Permutation [" + methodText +
                  "] of N" + netNumber + dim;
  hier* h = NewHierarchy(st);
  h->dimen = n;
  BuildHierarchy(*h, merges);
  h->vsebina = Num(h->oznaka_tabele) + ". Hierarchical Clustering [" + methodText + "] of N" +
               netNumber + dim;

  std::string line = "H " + Num(h->oznaka_tabele) + " HIERCL " + netNumber + " " + Num(method) + " ";
  // Two decimals where they say it all; more where they do not (0.625), so
  // that the line replays with the coefficients used here.
  if (method == kGeneralMethod)
    for (const double x : {c.a1, c.a2, c.b, c.g}) line += LoggedReal(x, 2) + " ";
  // The name as typed, without quotes: the replay takes it from there to the
  // dimension at the end, blanks and slashes included.
  line += Num(kind) + " " + LoggedQuotedText(fileName) + dim;
  LogLine(st, line);
  return true;
}

}  // namespace vexal
