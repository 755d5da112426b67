// The checks of a signed-network run, the choice of its worker, and the
// first criterion: positive lines inside clusters, negative lines between
// them, searched by single-vertex moves and two-vertex exchanges.
#include "blockmodel/signed_balance.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "blockmodel/signed_common.h"
#include "core/arrays.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/store.h"
#include "core/text.h"
#include "objects/objectedit.h"
#include "objects/partitions.h"

namespace vexal {

// ---- Shared pieces ----

namespace signedbal {

std::string Str(std::int64_t x) { return std::to_string(x); }

// The remainders of a permutation of 1..n spread the vertices evenly: for n = 5 and k = 2, values
// 1, 3, 5 go to one class and 2, 4 to the other. The permutation in scratch decides which class
// number gets the larger share. Class sizes differ by at most one, and with k <= n no class is
// empty.
void RandomPartition(Random& random, intarray& result, intarray& scratch, int n, int k) {
  FillRandomPermutation(random, result, n);
  FillRandomPermutation(random, scratch, k);
  for (int v = 1; v <= n; ++v) result[v] = scratch[((result[v] - 1) % k) + 1];
}

void RandomTwoModePartition(Random& random, intarray& result, intarray& scratch, int rows,
                            int columns, int kr, int kc) {
  // Rows and columns are drawn apart and the column classes shifted behind the row classes: with
  // kr = 2 and kc = 2 rows get 1 or 2 and columns 3 or 4.
  intarray part;
  result.resize(static_cast<std::size_t>(rows + columns) + 1);
  RandomPartition(random, part, scratch, rows, kr);
  for (int v = 1; v <= rows; ++v) result[v] = part[v];
  RandomPartition(random, part, scratch, columns, kc);
  for (int v = 1; v <= columns; ++v) result[rows + v] = kr + part[v];
}

// Renumbers classes in the order of their first vertex: 3 1 3 2 becomes 1 2 1 3. Partitions that
// differ in numbering alone come out equal, so they can be compared entry by entry. stamp must be
// all zero on entry and reach up to the largest class.
void Canonical(const intarray& classes, intarray& result, intarray& stamp, int n) {
  if (result.size() < static_cast<std::size_t>(n) + 1) result.resize(static_cast<std::size_t>(n) + 1);
  std::int32_t next = 0;
  // stamp[c]: the new number of class c, 0 while unseen. Each vertex is read
  // before it is written, so the arrays may coincide.
  for (int v = 1; v <= n; ++v) {
    std::int32_t& s = stamp[static_cast<std::size_t>(classes[v])];
    if (s == 0) s = ++next;
    result[v] = s;
  }
  // Leaves the stamp ready for the next call, as BalanceSearch uses one stamp throughout.
  std::fill(stamp.begin(), stamp.end(), 0);
}

// FNV-1a taken over whole class numbers instead of bytes. The order and the numbering of classes
// matter, so partitions are brought to canonical form first. Unequal partitions can share a hash.
std::uint64_t HashClasses(const intarray& classes, int n) {
  std::uint64_t h = 1469598103934665603ull;
  for (int v = 1; v <= n; ++v) {
    h ^= static_cast<std::uint32_t>(classes[v]);
    h *= 1099511628211ull;
  }
  return h;
}

int LargestClass(const clu1& c, int from, int to) {
  // Starting at 0 means that an empty range, or one with negative classes alone, gives 0.
  std::int32_t k = 0;
  for (int v = from; v <= to; ++v) k = std::max(k, c.p[v]);
  return k;
}

}  // namespace signedbal

using namespace signedbal;

// ---- Arguments, choice and checks ----

SignedArguments SignedArgumentsFromOptions(const State& st) {
  // Turns the option texts into numbers without judging them; the ranges are tested in
  // CheckSignedArguments.
  const Options& o = st.options;
  SignedArguments a;
  a.repetitions = StrToIntOrZero(o.Edit10);
  // The panel keeps reals in single precision: 0.3 reaches the search as
  // the single-precision value nearest to it.
  a.alpha = static_cast<double>(StrToSingleOrZero(o.alpha));
  a.nullBlocks = StrToIntOrZero(o.Edit13);
  a.minSize = StrToIntOrZero(o.Edit11);
  a.minColSize = StrToIntOrZero(o.Edit12);
  a.penalty = static_cast<double>(StrToSingleOrZero(o.Edit14));
  a.location = o.RadioGroup2;
  a.relaxed = o.RelaxedBalance;
  a.positiveDiagonal = o.CheckBox18;
  a.prespecified = o.RelPrespec;
  return a;
}

SignedWorker ChooseSignedWorker(const State& st, const SignedArguments& a) {
  // A 2-mode network decides first, and `relaxed` then plays no part. Without a network the choice
  // falls among the 1-mode workers, and CheckSignedArguments refuses the run.
  const net1* net = st.CurrentNetwork;
  if (net != nullptr && net->dimen2 > 0)
    return a.prespecified ? SignedWorker::TwoModePrespecified : SignedWorker::TwoMode;
  if (!a.relaxed) return SignedWorker::Balance;
  return a.prespecified ? SignedWorker::Prespecified : SignedWorker::Relaxed;
}

std::string SignedCommandTitle(SignedWorker w, const SignedArguments& a) {
  switch (w) {
    case SignedWorker::Balance:
      return "Signed graphs: positive diagonal blocks, negative off-diagonal blocks";
    case SignedWorker::Relaxed:
    case SignedWorker::Prespecified:
      return a.positiveDiagonal ? "Signed graphs: non-negative diagonal blocks, other blocks can "
                                  "be positive, negative, or null"
                                : "Signed graphs: any block can be positive, negative, or null";
    case SignedWorker::TwoMode:
    case SignedWorker::TwoModePrespecified: return "Partitioning 2-Mode Signed Graphs";
  }
  return {};
}

namespace {

bool InRange(State& st, const char* what, double x, double lo, double hi) {
  // Written as a test for being inside, so that a NaN, for which both comparisons are false, is
  // refused too.
  if (x >= lo && x <= hi) return true;
  ShowWarning(st, std::string(what) + " must be between " + RealToLocaleStr(lo, ".") + " and " +
                      RealToLocaleStr(hi, ".") + "!");
  return false;
}

}  // namespace

// Stops at the first condition that fails, with one warning. The order matters: the sizes are
// compared before the classes of vertices 1..n are read, and the later tests rely on the earlier
// ones.
bool CheckSignedArguments(State& st, SignedWorker w, const SignedArguments& a) {
  const net1* net = st.CurrentNetwork;
  const clu1* c = st.CurrentPartition;
  if (net == nullptr || c == nullptr || c->dimen != net->dimen) {
    ShowWarning(st, "Network and Partition of equal size needed!");
    return false;
  }
  const int n = net->dimen;
  for (int v = 1; v <= n; ++v)
    if (c->p[v] == 0) {
      ShowWarning(st, "Value 0 in partition not allowed!");
      return false;
    }
  const bool twoMode = w == SignedWorker::TwoMode || w == SignedWorker::TwoModePrespecified;
  if (twoMode && net->dimen2 <= 0) {
    ShowWarning(st, "Selected network is not a 2-Mode network!");
    return false;
  }
  // Number of row vertices, in 1-mode all vertices. The minimum keeps the loops within the
  // partition when dimen2 exceeds n.
  const int m = twoMode ? std::min(net->dimen2, n) : n;
  const int kr = LargestClass(*c, 1, m);
  if (twoMode)
    for (int v = m + 1; v <= n; ++v)
      if (c->p[v] <= kr) {
        ShowWarning(st, "Partition is not compatible with selected 2-mode network!");
        return false;
      }
  if (!InRange(st, "Number of repetitions", a.repetitions, 0, 10000000) ||
      !InRange(st, "Alpha", a.alpha, 0, 1) ||
      !InRange(st, "Min number of vertices in (Row) Clusters", a.minSize, 0, 100000) ||
      !InRange(st, "Min number of vertices in Col Clusters", a.minColSize, 0, 100000) ||
      !InRange(st, "Number of Null blocks", a.nullBlocks, 0, 100000) ||
      !InRange(st, "Penalty for small Null blocks", a.penalty, 0, 1000000) ||
      !InRange(st, "Location of Null blocks", a.location, 0, 2))
    return false;
  if (n == 0) {
    ShowWarning(st, "The network has no vertices!");
    return false;
  }
  // Class numbers serve as indices into the stamp and size arrays, so a negative one must not
  // reach the search.
  for (int v = 1; v <= n; ++v)
    if (c->p[v] < 0) {
      ShowWarning(st, "Negative class numbers in partition not allowed!");
      return false;
    }
  if (!twoMode) {
    const int k = LargestClass(*c, 1, n);
    // The bound is on the largest number, not on how many classes are in use: classes 1 1 4 on
    // three vertices are refused. It also lets RandomPartition fill each class.
    if (k > n) {
      ShowWarning(st, "The largest class number (" + Str(k) +
                          ") must not be above the number of vertices (" + Str(n) + ")!");
      return false;
    }
    return true;
  }
  // Column classes are numbered on from the row classes: largest row class 2 and largest column
  // class 4 make 2 column clusters.
  const int kc = LargestClass(*c, m + 1, n) - kr;
  if (m == n || kc < 1) {
    ShowWarning(st, "The 2-mode network has no column vertices!");
    return false;
  }
  if (kr > m || kc > n - m) {
    ShowWarning(st, "The number of row (column) clusters must not be above the number of row "
                    "(column) vertices!");
    return false;
  }
  bool joinsModes = true;
  ForEachLine(*net, [&](linesp x) {
    const lines& l = net->L(x);
    // Equal answers mean that both ends lie on the same side. A loop fails here as well, its ends
    // being one vertex.
    if ((l.i() <= m) == (l.j() <= m)) joinsModes = false;
  });
  if (!joinsModes) {
    ShowWarning(st, "Every line of a 2-mode network must join a row and a column!");
    return false;
  }
  return true;
}

void RunSignedWorker(State& st, SignedWorker w, const SignedArguments& a) {
  // The solutions of the worker are recognised by their place: whatever stands from this index on
  // was added by the run.
  const std::size_t before = st.Partitions.size();
  switch (w) {
    case SignedWorker::Balance: BalancePartition(st, a.repetitions, a.minSize, a.alpha); break;
    case SignedWorker::Relaxed:
      BalanceRelaxed(st, a.repetitions, a.nullBlocks, a.minSize, a.alpha, a.penalty, a.location,
                     a.positiveDiagonal);
      break;
    case SignedWorker::Prespecified:
      BalancePrespecified(st, a.repetitions, a.minSize, a.alpha, a.penalty);
      break;
    case SignedWorker::TwoMode:
      BalanceTwoMode(st, a.repetitions, a.nullBlocks, a.minSize, a.alpha, a.penalty,
                     a.minColSize);
      break;
    case SignedWorker::TwoModePrespecified:
      BalanceTwoModePrespecified(st, a.repetitions, a.minSize, a.minColSize, a.alpha, a.penalty);
      break;
  }
  if (st.Partitions.size() <= before) return;
  clu1* first = st.Partitions[before].get();
  if (!a.equalSolutionsKept) {
    // Taken from the back so that the index of the first solution stays valid.
    while (st.Partitions.size() > before + 1) {
      clu1* extra = st.Partitions.back().get();
      DisposePartition(st, extra, true, true, false);
    }
    // BalanceSearch leaves its last solution current, which may just have been disposed of, so the
    // one kept is selected again.
    st.CurrentPartition = first;
    return;
  }
  // BalancePartition logs its first solution itself as a BALANCE command, so there the loop starts
  // with the second one.
  const bool logged = w != SignedWorker::Prespecified && w != SignedWorker::TwoModePrespecified;
  for (std::size_t i = logged ? before + 1 : before; i < st.Partitions.size(); ++i)
    LogPartitionByValues(st, *st.Partitions[i]);
}

// ---- The first criterion ----

double BalanceError(const net1& net, const intarray& cl, double alpha) {
  double negative = 0, positive = 0;
  ForEachLine(net, [&](linesp x) {
    const lines& l = net.L(x);
    // An edge counts twice and an arc once; SignedNeighbours doubles edges likewise, so that the
    // deltas agree with this sum.
    const double times = l.edge() ? 2.0 : 1.0;
    const bool inside = cl[l.i()] == cl[l.j()];
    if (l.val < 0 && inside) negative += -l.val * times;
    else if (l.val > 0 && !inside) positive += l.val * times;
  });
  // With alpha 0.5, an edge of -1 inside a cluster and an arc of 3 between clusters give 0.5 * 2 +
  // 0.5 * 3 = 2.5.
  return alpha * negative + (1 - alpha) * positive;
}

namespace {

// The signed lines at each vertex, loops left out, an edge's value doubled:
// what a move or an exchange of the vertex changes.
struct SignedNeighbours {
  // The lines of vertex v lie at start[v] up to, not including, start[v + 1] in `other` and
  // `value`. The n + 2 entries leave room for start[n + 1], which closes the last vertex.
  std::vector<std::int64_t> start;
  std::vector<std::int32_t> other;
  std::vector<double> value;
  // Whether every value is a whole number and all of them together stay
  // below 2^52: then every sum of them is exact in doubles, whatever its
  // order, and sums kept per class give the very deltas the ring walk gives.
  bool whole = true;

  explicit SignedNeighbours(const net1& net) {
    const int n = net.dimen;
    start.assign(static_cast<std::size_t>(n) + 2, 0);
    for (int v = 1; v <= n; ++v) {
      start[v] = static_cast<std::int64_t>(other.size());
      ForEachLineAtVertex(net, v, ModeAll, [&](linesp x) {
        const lines& l = net.L(x);
        const int w = OtherEnd(l, v);
        // Both ends of a loop share a class whatever the partition, so it adds the same to
        // BalanceError before and after a move; a zero value adds nothing.
        if (w == v || l.val == 0) return;
        other.push_back(w);
        value.push_back(l.edge() ? 2 * l.val : l.val);
      });
    }
    start[n + 1] = static_cast<std::int64_t>(other.size());
    double total = 0;
    for (const double y : value) {
      total += std::fabs(y);
      if (y != std::floor(y)) whole = false;
    }
    // The negated form also turns `whole` off when the total is NaN.
    if (!(total < 0x1.0p52)) whole = false;
  }
};

// For every vertex and class, the positive values and the negative values
// (as magnitudes) of the vertex's lines to that class, kept as the search
// moves vertices. Whole numbers, so that sums of them are exact.
class ClassSums {
 public:
  // Whether sums for n vertices and k classes are worth their room.
  static bool Fits(int n, int k) {
    // The limit is 4194304 entries, at 16 bytes each 64 MiB. 40000 vertices with 100 classes need
    // 40001 * 101 = 4040101 and fit; with 110 classes they do not. The product is formed in 64
    // bits so that it cannot overflow an int.
    return static_cast<std::int64_t>(n + 1) * (k + 1) <= (std::int64_t{1} << 22);
  }
  void Recount(const SignedNeighbours& nb, const intarray& cl, int n, int k) {
    // One flat table, a row of k + 1 entries per vertex; row 0 and column 0 stay unused, since
    // vertices and classes count from 1.
    stride_ = static_cast<std::size_t>(k) + 1;
    sums_.assign((static_cast<std::size_t>(n) + 1) * stride_, Pair{});
    for (int v = 1; v <= n; ++v)
      for (std::int64_t e = nb.start[v]; e < nb.start[v + 1]; ++e) Add(v, cl[nb.other[e]], nb.value[e], 1);
  }
  // v left class `from` for class `to`: its neighbours' sums follow.
  void Moved(const SignedNeighbours& nb, int v, std::int32_t from, std::int32_t to) {
    // The row of v itself stays as it is, because it depends on the classes of the neighbours and
    // not on that of v.
    for (std::int64_t e = nb.start[v]; e < nb.start[v + 1]; ++e) {
      Add(nb.other[e], from, nb.value[e], -1);
      Add(nb.other[e], to, nb.value[e], 1);
    }
  }
  std::int64_t Positive(int v, std::int32_t c) const { return At(v, c).positive; }
  std::int64_t Negative(int v, std::int32_t c) const { return At(v, c).negative; }

 private:
  struct Pair {
    std::int64_t positive = 0, negative = 0;
  };
  const Pair& At(int v, std::int32_t c) const { return sums_[static_cast<std::size_t>(v) * stride_ + c]; }
  void Add(int v, std::int32_t c, double y, std::int64_t sign) {
    // A value of -3 added with sign 1 raises `negative` by 3, and sign -1 takes it back, so both
    // parts stay magnitudes.
    Pair& p = sums_[static_cast<std::size_t>(v) * stride_ + c];
    if (y > 0) p.positive += sign * static_cast<std::int64_t>(y);
    else p.negative -= sign * static_cast<std::int64_t>(y);
  }
  std::size_t stride_ = 0;
  std::vector<Pair> sums_;
};

// Local search for BalanceError. Run goes through the repetitions, Repetition improves one start
// by the two passes, and a pass stops at its first improving trial. Between these steps work_
// equals B_ except at the vertices listed in changed_: Restore undoes the trial, Accept makes it
// the new state.
class BalanceSearch {
 public:
  BalanceSearch(State& st, const net1& net, clu1& result, int k, int minSize, double alpha)
      : st_(st), net_(net), nb_(net), result_(result), n_(net.dimen), k_(k), minSize_(minSize),
        alpha_(alpha), work_(result.p), fast_(nb_.whole && ClassSums::Fits(n_, k)) {
    stamp_.assign(static_cast<std::size_t>(k) + 1, 0);
    size_.assign(static_cast<std::size_t>(k) + 1, 0);
    if (fast_) {
      pairPositive_.assign(static_cast<std::size_t>(n_) + 1, 0);
      pairNegative_.assign(static_cast<std::size_t>(n_) + 1, 0);
    }
  }

  void Run(std::int32_t repetitions, const std::string& given);

 private:
  // Adds to dN and dP the change of the lines at v (but those to `skip`)
  // when v goes from class `from` to class `to` and the other ends keep
  // their classes in work_.
  void Side(int v, int skip, std::int32_t from, std::int32_t to, double& dN, double& dP) const {
    // A line of 2 to a vertex in `from` becomes an error when v leaves, so dP grows by 2; a line
    // of -3 to a vertex in `to` becomes one when v arrives, so dN grows by 3. Lines to other
    // classes keep their status.
    for (std::int64_t e = nb_.start[v]; e < nb_.start[v + 1]; ++e) {
      const int x = nb_.other[e];
      if (x == skip) continue;
      const double y = nb_.value[e];
      const std::int32_t cx = work_[x];
      if (cx == from) {
        if (y > 0) dP += y;
        else dN -= -y;
      }
      if (cx == to) {
        if (y < 0) dN += -y;
        else dP -= y;
      }
    }
  }
  double MoveDelta(int v, std::int32_t from, std::int32_t to) const {
    if (fast_) {
      // Negative lines are errors inside the class and positive ones outside it, hence the
      // opposite order of the two differences.
      const double dN = static_cast<double>(sums_.Negative(v, to) - sums_.Negative(v, from));
      const double dP = static_cast<double>(sums_.Positive(v, from) - sums_.Positive(v, to));
      return alpha_ * dN + (1 - alpha_) * dP;
    }
    double dN = 0, dP = 0;
    // Vertices count from 1, so 0 skips none.
    Side(v, 0, from, to, dN, dP);
    return alpha_ * dN + (1 - alpha_) * dP;
  }
  // The lines joining u and w keep their status.
  double ExchangeDelta(int u, int w) const {
    if (fast_) {
      // pair*_[w]: the lines joining u (the vertex of the outer loop) and w.
      const std::int32_t a = B_[u], b = B_[w];
      // The class sums of u towards b include the lines joining u and w, and those of w towards a
      // do too. After the exchange these lines still run between the two classes. A joining value
      // of 4 would thus be credited as repaired twice; the two jp terms put that back, and the jn
      // terms do the same for negative lines.
      const std::int64_t jp = pairPositive_[w], jn = pairNegative_[w];
      const double dN = static_cast<double>(sums_.Negative(u, b) - jn - sums_.Negative(u, a) +
                                            sums_.Negative(w, a) - jn - sums_.Negative(w, b));
      const double dP = static_cast<double>(sums_.Positive(u, a) - sums_.Positive(u, b) + jp +
                                            sums_.Positive(w, b) - sums_.Positive(w, a) + jp);
      return alpha_ * dN + (1 - alpha_) * dP;
    }
    double dN = 0, dP = 0;
    Side(u, w, B_[u], B_[w], dN, dP);
    Side(w, u, B_[w], B_[u], dN, dP);
    return alpha_ * dN + (1 - alpha_) * dP;
  }

  void Restore() {
    for (int v : changed_) work_[v] = B_[v];
    changed_.clear();
  }
  void Accept() {
    for (int v : changed_) {
      // Needs the old class from B_, so it comes before B_ is overwritten. After an exchange the
      // two vertices are entered one after the other.
      if (fast_) sums_.Moved(nb_, v, B_[v], work_[v]);
      --size_[B_[v]];
      ++size_[work_[v]];
      B_[v] = work_[v];
    }
    changed_.clear();
  }
  // Adds (sign 1) or takes back (-1) the values of u's lines at their other ends.
  void MarkPairs(int u, std::int64_t sign) {
    // Touches the neighbours of u alone, so taking the marks back returns the arrays to zero
    // without clearing n entries for every u.
    for (std::int64_t e = nb_.start[u]; e < nb_.start[u + 1]; ++e) {
      const double y = nb_.value[e];
      if (y > 0) pairPositive_[nb_.other[e]] += sign * static_cast<std::int64_t>(y);
      else pairNegative_[nb_.other[e]] -= sign * static_cast<std::int64_t>(y);
    }
  }
  bool MovesPass();
  bool ExchangesPass();
  void Repetition(double e);
  void KeepEqualBest();
  void ReportErrors(const std::string& title, double x, const intarray& cl);

  State& st_;
  const net1& net_;
  // Must stay declared ahead of fast_, whose initializer reads nb_.whole: members are initialized
  // in the order of their declaration.
  SignedNeighbours nb_;
  clu1& result_;
  const int n_, k_, minSize_;
  const double alpha_;
  intarray& work_;  // the trials are made in the result partition
  // B_ is the accepted partition of the running repetition; best_ is the best one so far, in
  // canonical numbering.
  intarray B_, best_, canon_, stamp_, size_, order_, order2_, clusterOrder_;
  std::vector<int> changed_;
  std::int64_t repetition_ = 0, repetitions_ = 1;  // the one running, of how many
  // Deltas from class sums instead of walking the lines at each trial.
  const bool fast_;
  ClassSums sums_;
  std::vector<std::int64_t> pairPositive_, pairNegative_;
  // Errors of B_, of the latest trial and of the best partition. The passes run while eTry_ >=
  // eCur_.
  double eCur_ = 0, eTry_ = 0, eBest_ = 0;
  // The further solutions; those from `reuse_` on are stale.
  std::vector<clu1*> extra_;
  // The first reuse_ records of extra_ hold solutions as good as best_; the rest wait to be
  // overwritten or disposed of.
  std::size_t reuse_ = 0;
  std::unordered_multimap<std::uint64_t, std::size_t> kept_;  // hash -> index in extra_
  // Hashes alone are kept here, as these solutions are counted but not made into partitions.
  std::unordered_set<std::uint64_t> beyondCap_;
};

bool BalanceSearch::MovesPass() {
  FillRandomPermutation(st_.random, order_, n_);
  // The condition on the error ends both loops right after an improving trial, which is left in
  // work_ and changed_ for Accept.
  for (int i = 1; i <= n_ && eTry_ >= eCur_; ++i) {
    FillRandomPermutation(st_.random, clusterOrder_, k_);
    for (int j = 1; j <= k_ && eTry_ >= eCur_; ++j) {
      // The previous trial is undone at the start of the next one, not at its own end; otherwise a
      // successful one would be lost as the loops stop.
      Restore();
      const int v = order_[i];
      const std::int32_t a = B_[v], t = clusterOrder_[j];
      // A class at its minimum size gives up no vertex: with minSize_ 3 a class of 4 may lose one,
      // a class of 3 none. With 0 a class may run empty.
      if (a == t || size_[a] <= minSize_) continue;
      work_[v] = t;
      changed_.push_back(v);
      eTry_ = eCur_ + MoveDelta(v, a, t);
      // The search does not step to a trial of equal error, but the partition is a solution as
      // good as the best and is recorded in passing.
      if (eTry_ == eBest_) KeepEqualBest();
    }
  }
  return eTry_ < eCur_;
}

bool BalanceSearch::ExchangesPass() {
  FillRandomPermutation(st_.random, order_, n_);
  for (int i = 1; i <= n_ && eTry_ >= eCur_; ++i) {
    // A pass over large networks takes long: the report tells how far the
    // run has come and keeps the program answering.
    if (i % 64 == 0) ReportRepetition(st_, repetition_, repetitions_);
    CheckStop();  // a row of n exchanges each
    FillRandomPermutation(st_.random, order2_, n_);
    if (fast_) MarkPairs(order_[i], 1);
    for (int j = 1; j <= n_ && eTry_ >= eCur_; ++j) {
      Restore();
      const int u = order_[i], w = order2_[j];
      // Also passes over w == u. Sizes need no test here, since an exchange leaves them unchanged.
      if (B_[u] == B_[w]) continue;
      work_[u] = B_[w];
      work_[w] = B_[u];
      changed_.push_back(u);
      changed_.push_back(w);
      eTry_ = eCur_ + ExchangeDelta(u, w);
      if (eTry_ == eBest_) KeepEqualBest();
    }
    // Runs after an improving trial too: i has not advanced yet, so the marks taken back are those
    // of the same u.
    if (fast_) MarkPairs(order_[i], -1);
  }
  return eTry_ < eCur_;
}

void BalanceSearch::Repetition(double e) {
  // Expects the start in work_ and its error in e; the accepted partition, the sizes and the class
  // sums are rebuilt from it.
  eCur_ = eTry_ = e;
  B_ = work_;
  changed_.clear();
  std::fill(size_.begin(), size_.end(), 0);
  for (int v = 1; v <= n_; ++v) ++size_[B_[v]];
  if (fast_) sums_.Recount(nb_, B_, n_, k_);
  for (;;) {
    bool improved;
    if (st_.random.Uniform() > 0.5) {
      // The second pass runs only when the first found nothing. The loop therefore ends when
      // neither a permitted move nor an exchange lowers the error.
      improved = MovesPass() || ExchangesPass();
    } else {
      improved = ExchangesPass() || MovesPass();
    }
    if (!improved) break;
    Accept();
    eCur_ = eTry_;
  }
  // The last trial failed and is still in work_; undoing it makes work_ equal B_ again.
  Restore();
}

void BalanceSearch::KeepEqualBest() {
  Canonical(work_, canon_, stamp_, n_);
  // Works because best_ is canonical too: the first one comes from BalancePartition already
  // renumbered, later ones through Canonical in Run.
  if (canon_ == best_) return;
  const std::uint64_t h = HashClasses(canon_, n_);
  // The hash narrows the search and the comparison of the partitions decides, so two solutions
  // that share a hash are both kept.
  auto [from, to] = kept_.equal_range(h);
  for (auto it = from; it != to; ++it)
    if (it->second < reuse_ && extra_[it->second]->p == canon_) return;
  // The 1 stands for best_ itself, which becomes a partition as well.
  if (1 + reuse_ >= static_cast<std::size_t>(kMaxSignedSolutions)) {
    beyondCap_.insert(h);
    return;
  }
  clu1* record;
  // A record left from an error beaten since is overwritten before a new partition is made.
  if (reuse_ < extra_.size()) {
    record = extra_[reuse_];
  } else {
    record = NewPartition(st_, n_, true);
    extra_.push_back(record);
  }
  record->p = canon_;
  kept_.emplace(h, reuse_);
  ++reuse_;
}

void BalanceSearch::ReportErrors(const std::string& title, double x, const intarray& cl) {
  ReportLine(st_, "-------" + title + "-------");
  ReportLine(st_, "Errors: " + RealToStr(10, 2, x) + "       Lines");
  const std::string dashes(35, '-');
  ReportLine(st_, dashes);
  for (const bool negativeInside : {true, false})
    for (int i = 1; i <= n_; ++i)
      ForEachLineAtVertex(net_, i, ModeOutput, [&](linesp e) {
        const lines& l = net_.L(e);
        const int w = OtherEnd(l, i);
        const bool inside = cl[i] == cl[w];
        // The first round lists the negative lines inside clusters, the second the positive lines
        // between them, as in BalanceError.
        if (negativeInside ? !(l.val < 0 && inside) : !(l.val > 0 && !inside)) return;
        // An edge is listed once, from its smaller end (a loop from itself).
        if (l.edge() && w < i) return;
        ReportLine(st_, RealToStr(18, 2, l.val) + " :" + IntToStrWidth(i, VertexNumberWidth) +
                            (l.edge() ? "-" : ".") + Str(w));
      });
  ReportLine(st_, dashes);
}

void BalanceSearch::Run(std::int32_t repetitions, const std::string& given) {
  intarray scratch;
  // At least one repetition runs even when 0 are asked for, since the loop tests the count at its
  // end.
  repetitions_ = std::max<std::int32_t>(1, repetitions);
  // The report window's Work item counts the repetitions by tens.
  st_.report.SetWork(IntToStrWidth(0, 20));
  for (std::int32_t i = 1;; ++i) {
    repetition_ = i;
    if (i % 10 == 0) {
      st_.report.SetWork(IntToStrWidth(i, 20));
      st_.platform.ProcessEvents();
    }
    ReportRepetition(st_, i, repetitions_);
    // The first repetition improves the given partition as it stands; the others start from random
    // ones.
    if (i > 1) {
      RandomPartition(st_.random, work_, scratch, n_, k_);
    }
    const double e = BalanceError(net_, work_, alpha_);
    if (i == 1) {
      ReportErrors("  Starting partition ", e, work_);
      eBest_ = e;
      best_ = work_;
      if (e > 0) ReportLine(st_, "-------     Improvements    -------");
    }
    Repetition(e);
    if (eCur_ < eBest_) {
      eBest_ = eCur_;
      Canonical(B_, best_, stamp_, n_);
      ReportLine(st_, IntToStrWidth(i, 6) + ": " + RealToStr(10, 2, eBest_));
      // Marks all further solutions as stale but keeps their records for reuse. kept_ must be
      // emptied with it, as its indices refer to the old contents.
      reuse_ = 0;
      kept_.clear();
      beyondCap_.clear();
    }
    if (i >= repetitions) break;
  }
  st_.report.SetWork(std::string());
  // Records made for an error that a later repetition beat are given back.
  while (extra_.size() > reuse_) {
    clu1* stale = extra_.back();
    extra_.pop_back();
    DisposePartition(st_, stale, true, true, false);
  }
  // Not earlier, because work_ is this same array and the trials were made in it.
  result_.p = best_;
  std::vector<clu1*> chain{&result_};
  chain.insert(chain.end(), extra_.begin(), extra_.end());
  int u = 0;
  for (clu1* c : chain) {
    ++u;
    // Left at the last partition of the chain when the loop ends.
    st_.CurrentPartition = c;
    if (eBest_ > 0) ReportErrors("   Final partition  " + Str(u), eBest_, c->p);
    c->vsebina = Str(c->oznaka_tabele) + ". Balancing (diagonal/off-diagonal blocks) N" +
                 Str(net_.oznaka_tabele) + " starting with C" + given + " [alpha=" +
                 RealToStr(0, 2, alpha_) + ", err=" + RealToStr(0, 2, eBest_) + " /" + Str(u) +
                 "] (" + Str(n_) + ")";
  }
  ReportLine(st_, " " + Str(chain.size()) + " solutions with " + RealToStr(0, 2, eBest_) +
                      " inconsistencies found.");
  if (!beyondCap_.empty())
    ReportLine(st_, " Only the first " + Str(kMaxSignedSolutions) + " of " +
                        Str(chain.size() + beyondCap_.size()) +
                        " solutions found were made into partitions.");
}

}  // namespace

void BalancePartition(State& st, std::int32_t repetitions, std::int32_t minClusterSize,
                      double alpha) {
  net1& net = *st.CurrentNetwork;
  const clu1& given = *st.CurrentPartition;
  const int n = net.dimen;
  // The largest class number, so classes 1 5 5 give k = 5. The start becomes 1 2 2, and classes 3
  // to 5 begin empty but can be filled by moves.
  const int k = std::max(1, LargestClass(given, 1, n));
  const std::string givenNumber = Str(given.oznaka_tabele);
  ReportLine(st, "Number of clusters: " + Str(k) + ", alpha: " + RealToStr(0, 3, alpha) +
                     ", min size of clusters: " + Str(minClusterSize));
  intarray start, stamp(static_cast<std::size_t>(k) + 1, 0);
  // Written to a separate array, so the given partition stays as it was.
  Canonical(given.p, start, stamp, n);
  clu1* result = NewPartition(st, n, true);
  result->p = start;
  st.Randomize();
  BalanceSearch search(st, net, *result, k, minClusterSize, alpha);
  search.Run(repetitions, givenNumber);
  LogLine(st, "C " + Str(result->oznaka_tabele) + " BALANCE " +
                  Str(net.oznaka_tabele) + " " + givenNumber + " [" + Str(repetitions) + " " +
                  LoggedSingle(static_cast<float>(alpha), 3) + " 0 " + Str(minClusterSize) + " 0 0] (" +
                  Str(n) + ")");
}

}  // namespace vexal
