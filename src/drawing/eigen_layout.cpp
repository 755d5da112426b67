// The spectral layout (Layout > EigenValues).
#include "drawing/eigen_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/memory.h"
#include "core/parallel.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"

namespace vexal {

namespace {

using Vec = std::vector<double>;  // 1-based, element 0 unused (kept 0)

// Four partial sums: a single running sum waits for each addition before
// the next, four let the processor work on them side by side.
double DotOf(const double* a, const double* b, std::size_t n) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += a[i] * b[i];
    s1 += a[i + 1] * b[i + 1];
    s2 += a[i + 2] * b[i + 2];
    s3 += a[i + 3] * b[i + 3];
  }
  for (; i < n; ++i) s0 += a[i] * b[i];
  return (s0 + s1) + (s2 + s3);
}
double Dot(const Vec& a, const Vec& b) { return a.size() < 2 ? 0 : DotOf(a.data() + 1, b.data() + 1, a.size() - 1); }
double Norm(const Vec& a) { return std::sqrt(Dot(a, a)); }
double Sum(const Vec& a) {
  double s = 0;
  for (std::size_t i = 1; i < a.size(); ++i) s += a[i];
  return s;
}
void Scale(Vec& a, double f) {
  for (std::size_t i = 1; i < a.size(); ++i) a[i] *= f;
}
// a -= (a . p) p for a unit vector p.
void Orthogonalize(Vec& a, const Vec& p) {
  const double d = Dot(a, p);
  for (std::size_t i = 1; i < a.size(); ++i) a[i] -= d * p[i];
}
// Removes the all-ones direction (the trivial eigenvector of B).
void RemoveMean(Vec& a) {
  const double m = Sum(a) / static_cast<double>(a.size() - 1);
  for (std::size_t i = 1; i < a.size(); ++i) a[i] -= m;
}

constexpr int kMaxLanczos = 500;
constexpr int kMaxRankRaises = 8;
// Components up to this size (and above the size spanned whole) have their
// settled eigenvalues checked for copies (Piece::Lanczos).
constexpr int kCheckedSize = 4096;

// Thousands of short steps, each applying B once and doing some passes over
// n values. A team of threads shares a step only when the step is long
// enough (a million row entries or more, about a millisecond) for the waits
// at its end to cost little: a spinning helper that has to wait for a core
// would stall every step. Each thread has rows or vectors of its own and
// does their arithmetic in the order one thread would, so the results are
// the same bit for bit however many threads ran.
double Work(const LaplacianOperator& op) { return static_cast<double>(op.Entries(op.n() + 1)) + op.n(); }
int TeamSize(int asked, const LaplacianOperator& op) {
  if (asked > 0) return asked;
  return Work(op) < 1e6 ? 1 : std::min(8, ThreadCount(0));
}

// Rows of about equal work (lines and the vertex itself) for each of `parts`.
std::vector<int> RowCuts(const LaplacianOperator& op, int parts) {
  const int n = op.n();
  std::vector<int> cut(static_cast<std::size_t>(parts) + 1, 1);
  cut.back() = n + 1;
  const double total = Work(op);
  int v = 1;
  for (int p = 1; p < parts; ++p) {
    const double goal = total * p / parts;
    while (v <= n && static_cast<double>(op.Entries(v + 1)) + v < goal) ++v;
    cut[static_cast<std::size_t>(p)] = v;
  }
  return cut;
}

// Work split into parts that run on the team, or at once when one part.
class Parts {
 public:
  Parts(ThreadTeam& team, bool shared) : team_(team), count_(shared ? team.size() : 1) {}
  int count() const { return count_; }
  template <class Job>
  void Run(Job& work) {
    if (count_ == 1) {
      work(0);
    } else {
      team_.Run(work);
    }
  }

 private:
  ThreadTeam& team_;
  int count_;
};

// y = B x row by row over the parts.
void ApplyOn(Parts& parts, const LaplacianOperator& op, const std::vector<int>& cut, const Vec& x, Vec& y) {
  y.resize(x.size());
  y[0] = 0;
  auto rows = [&](int t) { op.ApplyRows(x, y, cut[static_cast<std::size_t>(t)], cut[static_cast<std::size_t>(t) + 1]); };
  parts.Run(rows);
}

Vec RandomUnitOf(State& st, int n) {
  Vec v(static_cast<std::size_t>(n) + 1, 0.0);
  for (int i = 1; i <= n; ++i) v[static_cast<std::size_t>(i)] = st.random.Uniform();
  const double len = Norm(v);
  if (len > 0) Scale(v, 1 / len);
  return v;
}

// Eigenvalues of a tridiagonal matrix (diagonal alpha, off-diagonal beta,
// from row `first` on) greater than x: the inertia of T - x I.
int SturmCount(const Vec& alpha, const Vec& beta, double x, std::size_t first = 0) {
  int count = 0;
  double d = 1;
  for (std::size_t t = first; t < alpha.size(); ++t) {
    const double off = t == first ? 0 : beta[t - 1] * beta[t - 1];
    d = alpha[t] - x - (t == first ? 0 : off / d);
    if (d == 0) d = -1e-300;
    if (d > 0) ++count;
  }
  return count;
}

// The value of a rank (1 the largest) among eigenvalues counted by
// `above` (how many are greater than x), by bisection within [lo, hi]; a
// rank without an eigenvalue ends at lo.
template <class Above>
double Bisect(const Above& above, int rank, double lo, double hi) {
  double mid = (lo + hi) / 2;
  for (int guard = 0; hi - lo >= 1e-8 && guard < 200; ++guard) {
    mid = (lo + hi) / 2;
    if (above(mid) > rank - 1) lo = mid;
    else hi = mid;
  }
  return mid;
}

// The Lanczos steps on one component of two or more vertices, numbered 1 ..
// size, in the vectors that sum to 0 on it, where M acts as 2c I - L. A
// start vector sees each eigenvalue of that space once: when its steps close
// a space of their own (an invariant subspace, found in few steps where
// eigenvalues repeat, as in small or regular components) they go on from a
// new random vector orthogonal to all before, so that repeated eigenvalues
// come in all their copies.
class Piece {
 public:
  Piece(State& st, const LaplacianOperator& op, ThreadTeam& team, bool shared)
      : st_(st), op_(op), n_(op.n()), c_(op.c()), parts_(team, shared), rowCut_(RowCuts(op, parts_.count())) {}

  // Steps until the `count` largest eigenvalues of the tridiagonal matrix
  // change by less than the tolerance from one step to the next (checked
  // from step s0 on), the whole space is spanned, or 500 steps were made.
  // In exact arithmetic the steps of one start vector never see a second
  // copy of an eigenvalue, and in rounding only by chance. A component of
  // up to 500 vertices is spanned whole. On one larger but small enough for
  // it to cost little, settled values are checked by a
  // block of steps from a new start orthogonal to everything before and to
  // the direction the steps would take next. Kept apart from it, the blocks
  // together still give no value above the true ones; a copy shows as a
  // value of the new block that reaches the ranks asked for, and the
  // checks go on until one changes nothing.
  void Lanczos(int count, int steps) {
    const int s0 = steps != 0 ? steps
                   : n_ >= 11 ? static_cast<int>(std::lround(2 * std::sqrt(static_cast<double>(n_))))
                   : n_ >= 9  ? static_cast<int>(std::lround(3 * std::sqrt(static_cast<double>(n_))))
                              : 1;
    const int dimension = n_ - 1;
    count = std::max(1, std::min({count, dimension, kMaxLanczos}));
    alpha_.clear();
    beta_.clear();
    basis_.clear();
    guards_.clear();
    // The Lanczos vectors are kept and kept nearly orthogonal (see
    // SemiOrthogonal): without that, copies of converged eigenvalues
    // ("ghosts") appear and take the ranks of the eigenvalues that follow.
    // They also give the eigenvectors (RitzVector).
    const std::size_t m = static_cast<std::size_t>(n_) + 1;
    // Room for every vector the steps can make, taken once: growing step by
    // step would copy the vectors made so far again and again.
    basis_.reserve(static_cast<std::size_t>(std::min(dimension, kMaxLanczos) + 1) * m);
    // Filled a vector per step: up to some tens of megabytes.
    AdviseHugePages(basis_);
    Vec v(m), w(m), old(m, 0.0), r(m);
    NewStart(v);
    alpha_.push_back(0);
    omega_.assign(1, 1.0);
    omegaOld_.clear();
    norm_ = 0;
    again_ = false;
    lag_ = 1;
    Step(v, old, 0, w, r);
    // A component small enough is spanned whole: its matrix then holds
    // every eigenvalue with all its copies.
    const bool whole = dimension < kMaxLanczos;
    const bool check = !whole && n_ <= kCheckedSize;
    std::vector<double> values, prev(static_cast<std::size_t>(count), 0.0), settled;
    bool computed = false, startCheck = false;
    std::size_t block = 0;  // where the last new start's block begins (0: none)
    double top = 0;         // the largest value of that block
    const double tolerance = 1e-10 * std::max(1.0, 2 * c_);
    for (int k = 1;; ++k) {
      // The whole space spanned: the tridiagonal matrix holds every
      // eigenvalue exactly.
      bool exhausted = k + static_cast<int>(guards_.size()) >= dimension;
      if (!exhausted) {
        double coupling = beta_.back();
        old.swap(v);
        bool restart = false;
        if (startCheck) {
          // The direction the steps would take next is kept apart.
          if (coupling > 1e-10 * (1 + c_)) Guard(r, coupling);
          restart = k + static_cast<int>(guards_.size()) < dimension && NewStart(v);
          exhausted = !restart;
          startCheck = false;
        } else if (coupling > 1e-10 * (1 + c_)) {
          for (std::size_t i = 1; i < m; ++i) v[i] = r[i] / coupling;
        } else {
          // An invariant subspace: the rest of the space is reached from a
          // new start, not coupled to the steps before.
          restart = NewStart(v);
          exhausted = !restart;
        }
        if (restart) {
          beta_.back() = coupling = 0;
          omega_.assign(static_cast<std::size_t>(k) + 1, Reset());
          omega_.back() = 1;
          again_ = true;
          if (check) {
            block = alpha_.size();
            top = Floor();
          }
        }
        if (!exhausted) {
          alpha_.push_back(0);
          Step(v, old, coupling, w, r);
        }
      }
      if (whole && !exhausted) continue;
      if (k + 1 >= s0 || exhausted || block > 0) {
        values.clear();
        double hi = 2 * c_, change = 0;
        for (int rank = 1; rank <= count; ++rank) {
          hi = Bisect([this](double x) { return Above(x); }, rank, Floor(), hi);
          values.push_back(hi);
          change = std::max(change, std::fabs(hi - prev[static_cast<std::size_t>(rank - 1)]));
        }
        prev = values;
        if (exhausted) break;
        bool settledNow;
        if (block > 0) {
          // A new start's block has settled when its own largest value has.
          const double t = Bisect([&](double x) { return SturmCount(alpha_, beta_, x, block); }, 1, Floor(), 2 * c_);
          settledNow = std::fabs(t - top) < tolerance;
          top = t;
        } else {
          settledNow = computed && change < tolerance && alpha_.size() >= static_cast<std::size_t>(count);
        }
        computed = true;
        if (settledNow) {
          if (!check) break;
          bool same = !settled.empty();
          for (std::size_t t = 0; same && t < values.size(); ++t) same = std::fabs(values[t] - settled[t]) < tolerance;
          if (same) break;
          // Check these values by a block of their own.
          settled = values;
          startCheck = true;
        }
      }
      if (k + 2 > kMaxLanczos) break;
    }
  }

  // Eigenvalues of the tridiagonal matrix greater than x.
  int Above(double x) const { return SturmCount(alpha_, beta_, x); }
  double Floor() const { return -c_ / 2; }

  // The Ritz vector of the last Lanczos run for an eigenvalue mu of its
  // tridiagonal matrix: the kept vectors combined by the eigenvector of T,
  // summing to 0, of length 1. False when none comes out.
  bool RitzVector(double mu, Vec& x) {
    const std::vector<double> s = TridiagonalEigenvector(mu);
    if (s.empty()) return false;
    const std::size_t m = static_cast<std::size_t>(n_) + 1, len = m - 1;
    x.assign(m, 0.0);
    double* out = x.data() + 1;
    // Thread t takes a run of elements (whole cache lines) and adds every
    // kept vector to them in order.
    auto combine = [&](int t) {
      const std::size_t parts = static_cast<std::size_t>(parts_.count()), lines = (len + 7) / 8;
      const std::size_t from = std::min(len, 8 * (lines * static_cast<std::size_t>(t) / parts));
      const std::size_t to = std::min(len, 8 * (lines * (static_cast<std::size_t>(t) + 1) / parts));
      for (std::size_t q = 0; q < s.size(); ++q) {
        const double* b = basis_.data() + q * m + 1;
        const double f = s[q];
        for (std::size_t i = from; i < to; ++i) out[i] += f * b[i];
      }
    };
    parts_.Run(combine);
    RemoveMean(x);
    const double length = Norm(x);
    if (!(length > 0) || !std::isfinite(length)) return false;
    Scale(x, 1 / length);
    return true;
  }

 private:
  State& st_;
  const LaplacianOperator& op_;
  int n_;
  double c_;
  Parts parts_;
  std::vector<int> rowCut_;  // part t applies rows rowCut_[t] .. rowCut_[t + 1] - 1
  Vec alpha_, beta_;
  std::vector<double> basis_;  // the Lanczos vectors, one after another
  // Estimates of the inner products of the current Lanczos vector and of
  // the one before with the vectors kept (SemiOrthogonal); a bound of the
  // norm of M from the tridiagonal matrix; whether the next vector is
  // orthogonalised in any case; how far the estimates have been found to
  // fall behind the inner products they stand for (1: not at all).
  std::vector<double> omega_, omegaOld_, omegaNext_;
  double norm_ = 0;
  bool again_ = false;
  double lag_ = 1;
  // Directions kept apart from the steps (Lanczos).
  std::vector<Vec> guards_;

  // M p = B p + c p - 2c (sum p) 1: on vectors that sum to 0 it acts as
  // 2c I - L, the all-ones direction is pushed far below 0.
  void ApplyM(const Vec& x, Vec& y) {
    ApplyOn(parts_, op_, rowCut_, x, y);
    const double s = 2 * c_ * Sum(x);
    for (int i = 1; i <= n_; ++i) y[static_cast<std::size_t>(i)] += c_ * x[static_cast<std::size_t>(i)] - s;
  }

  // One Lanczos step from the kept vector v (alpha_ holds its place):
  // keeps v, w = M v, its diagonal entry, and r = w - alpha v - coupling old,
  // summing to 0 and nearly orthogonal to the kept vectors; its length
  // becomes the next off-diagonal entry.
  void Step(const Vec& v, const Vec& old, double coupling, Vec& w, Vec& r) {
    const std::size_t m = v.size();
    basis_.insert(basis_.end(), v.begin(), v.end());
    ApplyM(v, w);
    const double a = Dot(v, w);
    alpha_.back() = a;
    for (std::size_t i = 1; i < m; ++i) r[i] = w[i] - a * v[i] - coupling * old[i];
    RemoveMean(r);
    for (const Vec& g : guards_) Orthogonalize(r, g);
    beta_.push_back(SemiOrthogonal(r));
  }

  // Keeps the direction of r (of length `length`) apart from the steps to
  // come.
  void Guard(const Vec& r, double length) {
    Vec g = r;
    Scale(g, 1 / length);
    for (int pass = 0; pass < 2; ++pass)
      for (const Vec& h : guards_) Orthogonalize(g, h);
    const double len = Norm(g);
    if (!(len > 0.5)) return;
    Scale(g, 1 / len);
    guards_.push_back(std::move(g));
  }

  // A random unit vector summing to 0, orthogonal to the kept vectors;
  // false when nothing of it is left (the space is spanned).
  bool NewStart(Vec& v) {
    v = RandomUnitOf(st_, n_);
    RemoveMean(v);
    for (int pass = 0; pass < 2; ++pass) {
      for (const Vec& g : guards_) Orthogonalize(v, g);
      Reorthogonalize(v);
      const double len = Norm(v);
      if (!(len > 1e-12)) return false;
      Scale(v, 1 / len);
    }
    return true;
  }

  // The inner products of a vector just orthogonalised against the kept
  // ones, as the estimates take them: not the machine precision itself,
  // since the kept vectors are orthogonal among themselves only to about
  // its square root and every later step adds its rounding.
  double Reset() const {
    return std::numeric_limits<double>::epsilon() * std::sqrt(static_cast<double>(n_)) * lag_;
  }

  // Partial reorthogonalisation. The inner products of the next Lanczos
  // vector r / |r| with the kept ones follow a recurrence in the entries of
  // the tridiagonal matrix (with a term for the rounding of each step), so
  // they are estimated without touching the vectors; only when an estimate
  // exceeds the square root of the machine precision is r orthogonalised
  // against every kept vector, and the vector after it too, since the
  // recurrence couples neighbours. Kept orthogonal to about 1e-8, the
  // vectors give the tridiagonal matrix the eigenvalues of M to the
  // rounding of M, without ghosts, and good Ritz vectors, at a few passes
  // over the kept vectors in a run instead of one or two per step.
  // The recurrence can fall behind the true inner products; each
  // orthogonalisation measures them, and when they had grown past the
  // bound unseen, the estimates count from then on with that lag.
  // Returns |r|.
  double SemiOrthogonal(Vec& r) {
    constexpr double eps = std::numeric_limits<double>::epsilon();
    const double bound = std::sqrt(eps);
    const std::size_t k = alpha_.size() - 1;  // r continues the kept vector k
    double beta = Norm(r);
    norm_ = std::max(norm_, std::fabs(alpha_[k]) + beta + (k > 0 ? beta_[k - 1] : 0));
    const double noise = eps * norm_;
    omegaNext_.assign(k + 2, eps);
    double largest = 0;
    if (beta > 0) {
      for (std::size_t j = 0; j < k; ++j) {
        double t = beta_[j] * omega_[j + 1] + (alpha_[j] - alpha_[k]) * omega_[j] - beta_[k - 1] * omegaOld_[j];
        if (j > 0) t += beta_[j - 1] * omega_[j - 1];
        omegaNext_[j] = (t + std::copysign(noise, t)) / beta;
        largest = std::max(largest, std::fabs(omegaNext_[j]));
      }
      omegaNext_[k] = noise / beta;
    }
    if (again_ || !(largest * lag_ <= bound)) {
      const double found = beta > 0 ? Reorthogonalize(r) / beta : 0;
      // Only a reorthogonalisation that the estimates asked for measures
      // them; the one after it is made in any case.
      if (!again_ && found > bound) lag_ *= found / bound;
      beta = Norm(r);
      std::fill(omegaNext_.begin(), omegaNext_.begin() + static_cast<long>(k) + 1, Reset());
      again_ = !again_;
    }
    omegaNext_[k + 1] = 1;
    omegaOld_.swap(omega_);
    omega_.swap(omegaNext_);
    return beta;
  }

  // An eigenvector of the tridiagonal matrix of the last Lanczos run for its
  // eigenvalue mu, of length 1: inverse iteration, each step solving
  // (T - mu I) y = s by Gaussian elimination with row interchanges (a pivot
  // of 0 taken as the rounding of T). Empty when it does not come out.
  std::vector<double> TridiagonalEigenvector(double mu) const {
    const std::size_t size = alpha_.size();
    std::vector<double> d(size), up(size, 0.0), up2(size, 0.0), low(size, 0.0);
    std::vector<char> swapped(size, 0);
    const double tiny = std::numeric_limits<double>::epsilon() * std::max(norm_, 1.0);
    for (std::size_t i = 0; i < size; ++i) d[i] = alpha_[i] - mu;
    for (std::size_t i = 0; i + 1 < size; ++i) up[i] = low[i] = beta_[i];
    for (std::size_t i = 0; i + 1 < size; ++i) {
      if (std::fabs(d[i]) >= std::fabs(low[i])) {
        if (d[i] == 0) d[i] = tiny;
        const double f = low[i] / d[i];
        low[i] = f;
        d[i + 1] -= f * up[i];
      } else {
        const double f = d[i] / low[i];
        d[i] = low[i];
        low[i] = f;
        const double t = up[i];
        up[i] = d[i + 1];
        d[i + 1] = t - f * d[i + 1];
        if (i + 2 < size) {
          up2[i] = up[i + 1];
          up[i + 1] = -f * up[i + 1];
        }
        swapped[i] = 1;
      }
    }
    if (d[size - 1] == 0) d[size - 1] = tiny;
    std::vector<double> s(size, 1.0);
    for (int pass = 0; pass < 3; ++pass) {
      for (std::size_t i = 0; i + 1 < size; ++i) {
        if (swapped[i]) {
          const double t = s[i];
          s[i] = s[i + 1];
          s[i + 1] = t - low[i] * s[i];
        } else {
          s[i + 1] -= low[i] * s[i];
        }
      }
      for (std::size_t i = size; i-- > 0;) {
        double t = s[i];
        if (i + 1 < size) t -= up[i] * s[i + 1];
        if (i + 2 < size) t -= up2[i] * s[i + 2];
        s[i] = t / d[i];
      }
      double largest = 0;
      for (const double e : s) largest = std::max(largest, std::fabs(e));
      if (!(largest > 0) || !std::isfinite(largest)) return {};
      for (double& e : s) e /= largest;
    }
    double length = 0;
    for (const double e : s) length += e * e;
    for (double& e : s) e /= std::sqrt(length);
    return s;
  }

  // Gram-Schmidt against every Lanczos vector kept, a second time when the
  // first removed much of r (then what is left carries the rounding of the
  // large parts taken away; twice is enough). Each pass takes all the
  // coefficients first and then subtracts, four kept vectors at a time.
  // Returns the largest inner product r had with a kept vector.
  double Reorthogonalize(Vec& r) {
    const std::size_t m = r.size(), len = m - 1, count = basis_.size() / m;
    double* x = r.data() + 1;
    auto kept = [&](std::size_t q) { return basis_.data() + q * m + 1; };
    std::vector<double> coef(count);
    const std::size_t groups = count / 4, parts = static_cast<std::size_t>(parts_.count());
    // The coefficients: thread t takes a run of groups of four kept vectors
    // (the last one also the vectors after the last group).
    auto coefficients = [&](int t) {
      const std::size_t first = groups * static_cast<std::size_t>(t) / parts;
      const std::size_t last = groups * (static_cast<std::size_t>(t) + 1) / parts;
      for (std::size_t g = first; g < last; ++g) {
        const std::size_t q = 4 * g;
        const double *b0 = kept(q), *b1 = kept(q + 1), *b2 = kept(q + 2), *b3 = kept(q + 3);
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0, t0 = 0, t1 = 0, t2 = 0, t3 = 0;
        std::size_t i = 0;
        for (; i + 2 <= len; i += 2) {
          s0 += b0[i] * x[i], t0 += b0[i + 1] * x[i + 1];
          s1 += b1[i] * x[i], t1 += b1[i + 1] * x[i + 1];
          s2 += b2[i] * x[i], t2 += b2[i + 1] * x[i + 1];
          s3 += b3[i] * x[i], t3 += b3[i + 1] * x[i + 1];
        }
        if (i < len) s0 += b0[i] * x[i], s1 += b1[i] * x[i], s2 += b2[i] * x[i], s3 += b3[i] * x[i];
        coef[q] = s0 + t0, coef[q + 1] = s1 + t1, coef[q + 2] = s2 + t2, coef[q + 3] = s3 + t3;
      }
      if (static_cast<std::size_t>(t) + 1 == parts)
        for (std::size_t q = 4 * groups; q < count; ++q) coef[q] = DotOf(kept(q), x, len);
    };
    // The subtraction: thread t takes a run of elements (whole cache lines)
    // and subtracts every kept vector from them in order.
    auto subtract = [&](int t) {
      const std::size_t lines = (len + 7) / 8;
      const std::size_t from = std::min(len, 8 * (lines * static_cast<std::size_t>(t) / parts));
      const std::size_t to = std::min(len, 8 * (lines * (static_cast<std::size_t>(t) + 1) / parts));
      std::size_t q = 0;
      for (; q + 4 <= count; q += 4) {
        const double *b0 = kept(q), *b1 = kept(q + 1), *b2 = kept(q + 2), *b3 = kept(q + 3);
        const double c0 = coef[q], c1 = coef[q + 1], c2 = coef[q + 2], c3 = coef[q + 3];
        for (std::size_t i = from; i < to; ++i) x[i] -= (c0 * b0[i] + c1 * b1[i]) + (c2 * b2[i] + c3 * b3[i]);
      }
      for (; q < count; ++q) {
        const double* b = kept(q);
        for (std::size_t i = from; i < to; ++i) x[i] -= coef[q] * b[i];
      }
    };
    double before = DotOf(x, x, len), largest = 0;
    for (int pass = 0; pass < 2; ++pass) {
      parts_.Run(coefficients);
      if (pass == 0)
        for (const double e : coef) largest = std::max(largest, std::fabs(e));
      parts_.Run(subtract);
      const double after = DotOf(x, x, len);
      if (after > 0.5 * before) break;
      before = after;
    }
    return largest;
  }

};

// The layout's eigenvalues and eigenvectors on the whole network. The top
// eigenvalue 2c of M has one copy for each component but the first (the
// components' own constant vectors, less the all-ones direction); those
// copies are known. Every other eigenvalue belongs to a component and comes
// from that component's Lanczos steps, so that components alike give their
// eigenvalues once each, as the matrix has them.
class Spectral {
 public:
  Spectral(State& st, const LaplacianOperator& op, int threads)
      : st_(st),
        op_(op),
        n_(op.n()),
        c_(op.c()),
        copies_(std::max(0, op.Components() - 1)),
        team_(TeamSize(threads, op)),
        parts_(team_, true),
        rowCut_(RowCuts(op, parts_.count())),
        threads_(threads) {}

  // The eigenvalues of M of ranks ra, rj, ri (1 the largest, each counted
  // as often as it occurs), mu = {mu_a, mu_j, mu_i}, from new Lanczos runs
  // on the components; ranks among the copies of 2c need none.
  std::array<double, 3> Lanczos(int ra, int rj, int ri, int steps) {
    if (ri > copies_) {
      if (!built_) BuildPieces();
      built_ = true;
      for (PieceOf& p : pieces_) p.piece->Lanczos(ri - copies_, steps);
    }
    return Values(ra, rj, ri);
  }

  bool Exists(double mu) const { return mu > Floor() / 2; }

  // An eigenvector of B for lambda, orthogonal to `others` (unit vectors);
  // false when none could be made.
  bool Eigenvector(double lambda, const std::vector<const Vec*>& others, Vec& x, bool& converged) {
    converged = true;
    if (copies_ > 0 && std::fabs(lambda - c_) < 1e-7) return ComponentVector(others, x);
    // A vector of its own comes from the last Lanczos run of a component
    // that has the eigenvalue, at the price of a pass over its kept
    // vectors, where the conjugate gradients below take some hundred
    // products with B. It is taken when its Rayleigh quotient meets lambda
    // as closely as theirs must; components alike give vectors orthogonal
    // to each other's.
    const double mu = lambda + c_;
    for (PieceOf& p : pieces_) {
      if (p.piece->Above(mu - 1e-6) == p.piece->Above(mu + 1e-6)) continue;
      Vec local;
      if (!p.piece->RitzVector(mu, local)) continue;
      if (p.vertices.empty()) {
        x = std::move(local);
      } else {
        x.assign(static_cast<std::size_t>(n_) + 1, 0.0);
        for (std::size_t k = 0; k < p.vertices.size(); ++k) x[static_cast<std::size_t>(p.vertices[k])] = local[k + 1];
      }
      if (OrthogonalUnit(x, others) && std::fabs(Rayleigh(x) - lambda) < 1e-6) return true;
    }
    Vec best;
    for (int attempt = 0; attempt < 4; ++attempt) {
      Vec q0 = RandomUnitOf(st_, n_);
      if (!OrthogonalUnit(q0, others)) continue;
      converged = Iterate(lambda, q0, x);
      if (!OrthogonalUnit(x, others)) continue;
      if (others.empty()) {
        if (converged) return true;
        best = x;
        continue;
      }
      if (std::fabs(Rayleigh(x) - lambda) <= 1e-5) {
        converged = true;
        return true;
      }
    }
    if (others.empty() && !best.empty()) {
      x = best;  // the last iterate, not converged
      converged = false;
      return true;
    }
    return false;
  }

 private:
  struct PieceOf {
    std::vector<int> vertices;  // the component's vertices (empty: all of the network)
    std::unique_ptr<LaplacianOperator> op;
    std::unique_ptr<Piece> piece;
  };
  State& st_;
  const LaplacianOperator& op_;
  int n_;
  double c_;
  int copies_;
  ThreadTeam team_;
  Parts parts_;
  std::vector<int> rowCut_;
  std::vector<PieceOf> pieces_;
  int threads_;
  bool built_ = false;

  // The components with lines, each with its operator (the network's own
  // when it is one component), made when first needed: a network of many
  // components whose ranks all fall on the copies of 2c needs none.
  void BuildPieces() {
    // The vertices of each component in increasing order.
    const std::vector<int>& comp = op_.Component();
    std::vector<int> first(static_cast<std::size_t>(op_.Components()) + 1, 0);
    for (int v = 1; v <= n_; ++v) ++first[static_cast<std::size_t>(comp[static_cast<std::size_t>(v)]) + 1];
    for (std::size_t c = 1; c < first.size(); ++c) first[c] += first[c - 1];
    std::vector<int> order(static_cast<std::size_t>(n_)), local(static_cast<std::size_t>(n_) + 1, 0);
    {
      std::vector<int> fill(first.begin(), first.end() - 1);
      for (int v = 1; v <= n_; ++v) {
        const std::size_t c = static_cast<std::size_t>(comp[static_cast<std::size_t>(v)]);
        local[static_cast<std::size_t>(v)] = fill[c] - first[c] + 1;
        order[static_cast<std::size_t>(fill[c]++)] = v;
      }
    }
    for (std::size_t c = 0; c + 1 < first.size(); ++c) {
      const int size = first[c + 1] - first[c];
      if (size < 2) continue;
      PieceOf p;
      if (size == n_) {
        p.piece = std::make_unique<Piece>(st_, op_, team_, parts_.count() > 1);
      } else {
        p.vertices.assign(order.begin() + first[c], order.begin() + first[c + 1]);
        p.op = std::make_unique<LaplacianOperator>(op_.Restrict(p.vertices, local));
        const bool shared = parts_.count() > 1 && (threads_ > 0 || Work(*p.op) >= 1e6);
        p.piece = std::make_unique<Piece>(st_, *p.op, team_, shared);
      }
      pieces_.push_back(std::move(p));
    }
  }

  double Rayleigh(const Vec& x) {
    Vec y(x.size());
    ApplyOn(parts_, op_, rowCut_, x, y);
    const double d = Dot(x, x);
    return d > 0 ? Dot(x, y) / d : 0;
  }

  // The eigenvalue c of B from the components' constant vectors: a random
  // unit vector of their span that sums to 0, made orthogonal to the others
  // and of length 1, failing when its length is 0.01 or less; up to 4
  // attempts, as for any eigenvalue.
  bool ComponentVector(const std::vector<const Vec*>& others, Vec& x) {
    const std::vector<int>& comp = op_.Component();
    const std::vector<int>& size = op_.ComponentSizes();
    for (int attempt = 0; attempt < 4; ++attempt) {
      Vec value(size.size());
      for (std::size_t c = 0; c < size.size(); ++c) value[c] = st_.random.Uniform() / std::sqrt(static_cast<double>(size[c]));
      x.assign(static_cast<std::size_t>(n_) + 1, 0.0);
      for (int v = 1; v <= n_; ++v) x[static_cast<std::size_t>(v)] = value[static_cast<std::size_t>(comp[static_cast<std::size_t>(v)])];
      RemoveMean(x);
      const double len = Norm(x);
      if (!(len > 0)) continue;
      Scale(x, 1 / len);
      if (OrthogonalUnit(x, others, false)) return true;
    }
    return false;
  }

  // Orthogonal to 1 and to the others, then of length 1; false when too
  // little is left (length 0.01 or less). Every eigenvector but those of c
  // sums to 0 on each component, so such a vector loses what it has of the
  // components' constant vectors (`components`).
  bool OrthogonalUnit(Vec& a, const std::vector<const Vec*>& others, bool components = true) const {
    const double len0 = Norm(a);
    if (!(len0 > 0)) return false;
    Scale(a, 1 / len0);
    if (components) {
      op_.Deflate(a);
    } else {
      RemoveMean(a);
    }
    for (const Vec* p : others) Orthogonalize(a, *p);
    const double len = Norm(a);
    if (!(len > 0.01)) return false;
    Scale(a, 1 / len);
    return true;
  }

  // The search reaches below 0: an eigenvalue 2c of L (a bipartite
  // component) is an eigenvalue 0 of M and must be found like any other.
  // A rank without an eigenvalue ends at the lower end (Exists says so).
  double Floor() const { return -c_ / 2; }
  // The eigenvalue of M of a rank within [lo, hi]: the copies of 2c come
  // first, then the eigenvalues of the components' tridiagonal matrices.
  double RankValue(int rank, double lo, double hi) const {
    if (rank <= copies_) return 2 * c_;
    auto above = [this](double x) {
      int count = 0;
      for (const PieceOf& p : pieces_) count += p.piece->Above(x);
      return count;
    };
    return Bisect(above, rank - copies_, lo, hi);
  }
  std::array<double, 3> Values(int ra, int rj, int ri) const {
    const double a = ra == 0 ? 2 * c_ : RankValue(ra, Floor(), 2 * c_);
    const double i = ri == ra ? a : RankValue(ri, Floor(), a);
    const double j = rj == ra ? a : rj == ri ? i : RankValue(rj, i, a);
    return {a, j, i};
  }

  // Conjugate gradients on (B - lambda I) x = q0 from x = 0, stopped when the
  // Rayleigh quotient of x meets lambda (checked every fifth step); x is
  // returned of length 1. True when it converged.
  bool Iterate(double lambda, const Vec& q0, Vec& x) {
    const std::size_t m = q0.size();
    x.assign(m, 0.0);
    Vec r = q0, s = q0, t(m);
    double e = Dot(r, r);
    bool converged = false;
    for (int it = 1; it <= 300; ++it) {
      ApplyOn(parts_, op_, rowCut_, s, t);
      for (std::size_t i = 1; i < m; ++i) t[i] -= lambda * s[i];
      const double f = Dot(s, t);
      if (f == 0) break;
      const double a = e / f;
      for (std::size_t i = 1; i < m; ++i) {
        x[i] += a * s[i];
        r[i] -= a * t[i];
      }
      const double g = Dot(r, r);
      if (g == 0) break;
      for (std::size_t i = 1; i < m; ++i) s[i] = r[i] + (g / e) * s[i];
      if (it % 5 == 0 && std::fabs(lambda - Rayleigh(x)) < 1e-6) {
        converged = true;
        break;
      }
      e = g;
    }
    if (!converged) converged = std::fabs(lambda - Rayleigh(x)) < 1e-6;
    const double len = Norm(x);
    if (len > 0 && std::isfinite(len)) Scale(x, 1 / len);
    return converged;
  }
};

std::string ValueLine(int rank, double value) {
  return "  " + std::to_string(rank) + ". Eigenvalue    " + RealToStr(30, 20, value);
}

}  // namespace

bool LaplacianOperator::Build(const net1& net, char mode) {
  n_ = net.dimen;
  const std::size_t rows = static_cast<std::size_t>(n_) + 1;
  deg_.assign(rows, 0.0);
  start_.assign(rows + 1, 0);
  std::vector<int> from, to;
  std::vector<double> weights;
  from.reserve(net.LineCount());
  to.reserve(net.LineCount());
  weights.reserve(net.LineCount());
  bool ok = true;
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    double w = 1;
    if (mode == 's') {
      w = r.val;
    } else if (mode != 'n') {
      if (r.val == 0) ok = false;
      w = r.val == 0 ? 0 : 1 / r.val;
    }
    from.push_back(r.i());
    to.push_back(r.j());
    weights.push_back(w);
    deg_[static_cast<std::size_t>(r.i())] += w;
    deg_[static_cast<std::size_t>(r.j())] += w;
    ++start_[static_cast<std::size_t>(r.i()) + 1];
    ++start_[static_cast<std::size_t>(r.j()) + 1];
  });
  for (std::size_t v = 1; v <= rows; ++v) start_[v] += start_[v - 1];
  neighbour_.resize(start_[rows]);
  weight_.resize(start_[rows]);
  std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
  for (std::size_t k = 0; k < weights.size(); ++k) {
    const std::size_t i = static_cast<std::size_t>(from[k]), j = static_cast<std::size_t>(to[k]);
    neighbour_[fill[i]] = to[k];
    weight_[fill[i]++] = weights[k];
    neighbour_[fill[j]] = from[k];
    weight_[fill[j]++] = weights[k];
  }
  c_ = 0;
  for (int v = 1; v <= n_; ++v) c_ = std::max(c_, deg_[static_cast<std::size_t>(v)]);
  // Components by union-find over the lines, numbered by their first vertex.
  std::vector<int> root(rows);
  for (std::size_t v = 0; v < rows; ++v) root[v] = static_cast<int>(v);
  auto find = [&](int v) {
    while (root[static_cast<std::size_t>(v)] != v) {
      const int up = root[static_cast<std::size_t>(root[static_cast<std::size_t>(v)])];
      root[static_cast<std::size_t>(v)] = up;
      v = up;
    }
    return v;
  };
  for (std::size_t k = 0; k < from.size(); ++k) {
    const int a = find(from[k]), b = find(to[k]);
    if (a != b) root[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
  }
  component_.assign(rows, 0);
  componentSize_.clear();
  components_ = 0;
  for (int v = 1; v <= n_; ++v) {
    const int top = find(v);
    if (top == v) {
      component_[static_cast<std::size_t>(v)] = components_++;
      componentSize_.push_back(0);
    } else {
      component_[static_cast<std::size_t>(v)] = component_[static_cast<std::size_t>(top)];
    }
    ++componentSize_[static_cast<std::size_t>(component_[static_cast<std::size_t>(v)])];
  }
  return ok;
}

LaplacianOperator LaplacianOperator::Restrict(const std::vector<int>& vertices, const std::vector<int>& local) const {
  LaplacianOperator p;
  p.n_ = static_cast<int>(vertices.size());
  p.c_ = c_;
  const std::size_t rows = vertices.size() + 1;
  p.deg_.assign(rows, 0.0);
  p.start_.assign(rows + 1, 0);
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    const std::size_t v = static_cast<std::size_t>(vertices[k]);
    p.deg_[k + 1] = deg_[v];
    p.start_[k + 2] = p.start_[k + 1] + (start_[v + 1] - start_[v]);
  }
  p.neighbour_.resize(p.start_[rows]);
  p.weight_.resize(p.start_[rows]);
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    const std::size_t v = static_cast<std::size_t>(vertices[k]);
    std::size_t at = p.start_[k + 1];
    for (std::size_t e = start_[v]; e < start_[v + 1]; ++e, ++at) {
      p.neighbour_[at] = local[static_cast<std::size_t>(neighbour_[e])];
      p.weight_[at] = weight_[e];
    }
  }
  p.components_ = 1;
  p.component_.assign(rows, 0);
  p.componentSize_.assign(1, p.n_);
  return p;
}

void LaplacianOperator::Deflate(std::vector<double>& x) const {
  std::vector<double> sum(static_cast<std::size_t>(components_), 0.0);
  for (int v = 1; v <= n_; ++v) sum[static_cast<std::size_t>(component_[static_cast<std::size_t>(v)])] += x[static_cast<std::size_t>(v)];
  for (int c = 0; c < components_; ++c) sum[static_cast<std::size_t>(c)] /= componentSize_[static_cast<std::size_t>(c)];
  for (int v = 1; v <= n_; ++v) x[static_cast<std::size_t>(v)] -= sum[static_cast<std::size_t>(component_[static_cast<std::size_t>(v)])];
}

void LaplacianOperator::ApplyB(const std::vector<double>& x, std::vector<double>& y) const {
  y.resize(x.size());
  y[0] = 0;
  ApplyRows(x, y, 1, n_ + 1);
}

void LaplacianOperator::ApplyRows(const std::vector<double>& x, std::vector<double>& y, int first, int last) const {
  for (std::size_t v = static_cast<std::size_t>(first); v < static_cast<std::size_t>(last); ++v) {
    double s = (c_ - deg_[v]) * x[v];
    for (std::size_t k = start_[v]; k < start_[v + 1]; ++k) s += weight_[k] * x[static_cast<std::size_t>(neighbour_[k])];
    y[v] = s;
  }
}

bool ParseEigenRequest(const std::string& answer, EigenRequest& out) {
  std::size_t pos = 0;
  int ranks[3] = {0, 0, 0};
  int count = 0;
  for (int k = 0; k < 3; ++k) {
    const std::string token = NextSignedField(answer, pos);
    if (token.empty() || (k == 2 && (token[0] == 's' || token[0] == 'S'))) break;
    std::int32_t value = 0;
    if (token.find_first_not_of("0123456789") != std::string::npos) return false;
    value = StrToIntOrZero(token);
    if (value <= 0) return false;
    ranks[count++] = value;
  }
  if (count < 2) return false;
  out.steps = 0;
  const std::size_t s = answer.find_first_of("sS");
  if (s != std::string::npos) {
    std::size_t p = s + 1;
    out.steps = std::max(0, StrToIntOrZero(NextSignedField(answer, p)));
  } else {
    // Nothing may follow the ranks.
    if (!NextSignedField(answer, pos).empty()) return false;
  }
  std::sort(ranks, ranks + 3);
  out.ra = ranks[0];
  out.rj = ranks[1];
  out.ri = ranks[2];
  return true;
}

namespace {

// The computation between the command's start and end: report lines, and the
// positions when they were found.
EigenResult ComputeEigenvectorLayout(State& st, net1* net, int ra, int rj, int ri, int steps, char mode,
                                     int threads) {
  EigenResult res;
  res.ra = ra, res.rj = rj, res.ri = ri;
  LaplacianOperator op;
  if (!op.Build(*net, mode)) {
    ReportLine(st, "Value of line 0 exists - cannot use dissimilarities!");
    return res;
  }
  const int n = net->dimen;
  const int shownA = ra, shownJ = rj, shownI = ri;
  Spectral sp(st, op, threads);
  std::array<double, 3> mu{};
  // Ranks raised beyond n are not taken: the ranks stay those of the
  // values found (and logged), so that the line replays to the same ranks.
  for (int raise = 0;; ++raise) {
    mu = sp.Lanczos(ra, rj, ri, steps);
    int nj = rj, ni = ri;
    if (ra != rj && std::fabs(mu[0] - mu[1]) < 1e-7) ++nj, ++ni;
    if (nj != ni && std::fabs(mu[2] - mu[1]) < 1e-7) ++ni;
    if ((nj == rj && ni == ri) || ni > n || raise >= kMaxRankRaises) break;
    rj = nj, ri = ni;
  }
  res.ra = ra, res.rj = rj, res.ri = ri;
  const double c = op.c();
  const double la = mu[0] - c, lj = mu[1] - c, li = mu[2] - c;
  res.values = {la, lj, li};
  if (!sp.Exists(mu[2]) || ri > n - 1) {
    ReportLine(st, "Selected eigenvalue does not exist!");
    return res;
  }
  auto& E = res.vectors;
  bool ok = true;
  auto make = [&](int k, double lambda, std::vector<const Vec*> others) {
    if (!ok) return;
    bool converged = true;
    if (!sp.Eigenvector(lambda, others, E[static_cast<std::size_t>(k)], converged)) ok = false;
    res.converged[static_cast<std::size_t>(k)] = converged;
  };
  if (ra == rj && rj == ri) {
    make(0, la, {});
    make(1, la, {&E[0]});
    make(2, la, {&E[0], &E[1]});
  } else if (ra == rj) {
    make(0, la, {});
    make(1, la, {&E[0]});
    make(2, li, {});
  } else if (rj == ri) {
    if (ra > 0) make(0, la, {});
    make(1, lj, {});
    make(2, lj, {&E[1]});
  } else {
    if (ra > 0) make(0, la, {});
    make(1, lj, {});
    make(2, li, {});
  }
  if (!ok) {
    ReportLine(st, "Not enough eigenvectors for specified (multiple?) eigenvalue");
    return res;
  }
  if (shownA > 0) ReportLine(st, ValueLine(shownA, la));
  ReportLine(st, ValueLine(shownJ, lj));
  ReportLine(st, ValueLine(shownI, li));
  const int ranks[3] = {ra, rj, ri};
  for (int k = ra > 0 ? 0 : 1; k < 3; ++k)
    if (!res.converged[static_cast<std::size_t>(k)])
      ReportLine(st, "  The eigenvector of rank " + std::to_string(ranks[k]) +
                         " did not converge: its last iterate is used.");
  for (int v = 1; v <= n; ++v) {
    datav& d = net->vd[static_cast<std::size_t>(v)];
    const std::size_t i = static_cast<std::size_t>(v);
    auto finite = [](double x) { return std::isfinite(x) ? x : 0.0; };
    if (ra >= 1) {
      d.x = finite(E[0][i]);
      d.y = finite(E[1][i]);
      d.z = finite(E[2][i]);
    } else {
      d.x = finite(E[1][i]);
      d.y = finite(E[2][i]);
      d.z = 0.5;
    }
  }
  res.positionsSet = true;
  return res;
}

}  // namespace

EigenResult EigenvectorLayout(State& st, int ra, int rj, int ri, int steps, char mode, int threads) {
  net1* net = st.CurrentNetwork;
  if (!net || !net->HasVertexData() || net->dimen < 1) return {};
  BeginCommand(st, "Computing eigenvalues");
  st.Randomize();
  EigenResult res;
  std::string shortage;
  try {
    res = ComputeEigenvectorLayout(st, net, ra, rj, ri, steps, mode, threads);
  } catch (const std::bad_alloc&) {
    // The Lanczos vectors are kept (up to 500 of n values each): a large
    // network may not fit. The positions are set only at the very end, so
    // nothing has changed.
    res = EigenResult{};
    shortage = "Not enough memory for the eigenvectors of " + std::to_string(net->dimen) + " vertices!";
    ReportLine(st, shortage);
    // A macro line that ran into the shortage fails, though the layout
    // itself goes on when it merely finds no eigenvalue to place by.
    ++st.MemoryRefusals;
  }
  EndCommand(st);
  if (!shortage.empty()) ShowWarning(st, shortage);
  // Logged also when the report says that nothing could be placed: the line
  // replays to the same report. A network too large for the memory is no
  // such result.
  if (shortage.empty())
    LogLine(st, "E " + std::to_string(net->oznaka_tabele) + " EIGEN " + std::to_string(res.ra) + " " +
                    std::to_string(res.rj) + " " + std::to_string(res.ri) + " " + std::string(1, mode) + " 0");
  return res;
}

}  // namespace vexal
