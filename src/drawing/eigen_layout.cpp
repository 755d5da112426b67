// The spectral layout (Layout > EigenValues).
#include "drawing/eigen_layout.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <future>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <tuple>

#include <Eigen/Dense>
#include <dmumps_c.h>
#include <smumps_c.h>
#include <lapacke.h>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/memory.h"
#include "core/parallel.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/dense_tridiagonal.h"

namespace vexal {

namespace {

using Vec = std::vector<double>;  // 1-based, element 0 unused (kept 0)
using Matrix = Eigen::MatrixXd;

double Dot(const Vec& a, const Vec& b) {
  double s = 0;
  for (std::size_t i = 1; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}
double Norm(const Vec& a) { return std::sqrt(Dot(a, a)); }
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
  double s = 0;
  for (std::size_t i = 1; i < a.size(); ++i) s += a[i];
  const double m = s / static_cast<double>(a.size() - 1);
  for (std::size_t i = 1; i < a.size(); ++i) a[i] -= m;
}

// Eigenvalues closer than this are one eigenvalue for the ranks (the
// rule that raises ranks past equal eigenvalues uses it too).
constexpr double kSame = 1e-7;
// The dense eigensolver reduces a component's whole matrix once (about
// 4/3 s^3 multiply-adds: 0.2 s at 1,000 vertices, 2 s at 3,000, 5 s at
// 4,096 on two cores) and then gives every eigenvalue with its exact number
// of copies, and any eigenvector, whatever the spectrum. The Lanczos steps
// cost little where the wanted end is sparse and spread (lattices, meshes,
// random networks, where a few hundred products suffice), but minutes where
// eigenvalues crowd or repeat (twins, products, hypercubes, disjoint
// copies), or where many ranks are wanted.
// Components up to this size, or asked for more ranks than kDenseRanks,
// are solved densely at once.
constexpr int kDenseAlways = 1500;
constexpr int kDenseRanks = 48;
// Components up to this size first try the steps within a share of the
// dense solver's cost (kStepsShare of its multiply-adds, the steps' sparse
// products being some tens of times slower each), and are solved densely
// when that does not suffice.
constexpr int kDenseSize = 5000;
constexpr double kStepsShare = 1.0 / 30;
// An invariant space of fewer values than a component's size over this is
// taken as a spectrum of values with many copies each.
constexpr double kFewValues = 16;
// When the steps could not verify the eigenvalues of a larger component,
// the layout is solved again densely for every component of at most this
// size (a matrix of 1.1 GB, a minute or so): an answer late rather than
// none.
constexpr int kDenseRescue = 12000;
// Components up to this size can have their eigenvalues counted on a dense
// LDL^T factor (32 MB, a second or so).
constexpr int kDenseCount = 2048;
// A sparse factor is tried only where a breadth-first search from a far
// vertex finds no level wider than this, nor wider than eight times the
// square root of the component's size and some: on networks that expand
// (random ones, whose levels hold a good share of the vertices) the factor
// fills up, and even its analysis would take long; lattices, rings and
// meshes have narrow levels.
constexpr int kMaxLevelWidth = 2000;
// The sparse factor used at most: its entries and floating-point operations
// (5e9: some tenths of a second).
constexpr double kMaxFactorEntries = 4e7;
constexpr double kMaxFactorWork = 5e9;
// A count whose bound lies at least this share of Gershgorin's bound of the
// norm of B (rho) inside the interval it may fall in is made on a factor in
// single precision, a third faster than one in double. That factor is one
// of a matrix within its rounding of sigma I - B (some millionths of rho),
// whose eigenvalues lie as near those of B: none farther than the margin
// from the bound crosses it, and those nearer lie in the interval, where
// the count may fall anyhow.
constexpr double kSingleMargin = 1e-4;
// The sizes of B (rho) that single precision holds, with room for the
// factor's sums and for small entries to keep their digits.
constexpr double kSingleRange[2] = {1e-25, 1e25};
// A Ritz value has converged when the bound of its residual is below this
// share of the largest Ritz value's size; a vector is taken when its
// residual is below kResidual times Gershgorin's bound of the norm of B.
constexpr double kConverged = 1e-10;
constexpr double kResidual = 1e-9;
// The Lanczos vectors are kept while they take at most this many bytes;
// beyond, the steps are run again to make the eigenvectors.
constexpr double kKeepBytes = 256.0 * (1 << 20);
// The most Lanczos steps of one run: the Krylov space of a spectrum so
// tightly packed that this many steps do not separate the wanted
// eigenvalues would take longer than a user waits (some minutes on a large
// network); the layout then says that the eigenvalues did not converge.
constexpr int kMaxSteps = 6000;
// The steps on B at which the analysis of a sparse factor (made on another
// core meanwhile) tells how many they may take (at least as many), and a
// bound above it until then. When it has not come by then, the steps go on
// without waiting and take its bound as if it had: those beyond it are
// taken back.
constexpr int kJoinSteps = 40;
constexpr int kProvisionalCap = 400;

// Hundreds of products with B, each a pass over the lines. A team of threads
// shares a product only when it is long enough (a million row entries or
// more, about a millisecond) for the waits at its end to cost little. Each
// thread has rows of its own and sums them in the order one thread would, so
// the results are the same bit for bit however many threads ran.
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

// y = B x row by row, on the team or at once.
class RowProduct {
 public:
  RowProduct(const LaplacianOperator& op, ThreadTeam& team, bool shared)
      : op_(op), team_(team), cut_(RowCuts(op, shared ? team.size() : 1)) {}
  void Apply(const Vec& x, Vec& y) const {
    y.resize(x.size());
    y[0] = 0;
    auto rows = [&](int t) { op_.ApplyRows(x, y, cut_[static_cast<std::size_t>(t)], cut_[static_cast<std::size_t>(t) + 1]); };
    if (cut_.size() == 2) {
      rows(0);
    } else {
      team_.Run(rows);
    }
  }

 private:
  const LaplacianOperator& op_;
  ThreadTeam& team_;
  std::vector<int> cut_;
};

// What all components of one layout share: the program, the bound of
// steps, and the progress shown in the report.
struct Budget {
  State& st;
  int firstCheck = 0;  // steps before convergence is first checked (0: automatic)
  double workLimit = 0;  // multiply-adds of one run (0: no bound but kMaxSteps)
  int holdAnalysis = 0;  // steps before which a sparse analysis beside them is taken as not yet come
  bool rescue = false;  // every component of at most kDenseRescue vertices is solved densely
  double stepsDone = 0, stepsExpected = 1;

  int MaxSteps(double perStep) const {
    if (workLimit <= 0) return kMaxSteps;
    return static_cast<int>(std::min<double>(kMaxSteps, std::floor(workLimit / std::max(1.0, perStep))));
  }
  void Progress() {
    ++stepsDone;
    if (static_cast<long long>(stepsDone) % 16 == 0) ReportProgress(st, std::min(0.99, stepsDone / stepsExpected));
  }
};

// Marks a matrix's room for huge pages before it is filled (a hint only).
void AdviseHugePages(const Matrix& m) { vexal::AdviseHugePages(m.data(), static_cast<std::size_t>(m.size()) * sizeof(double)); }
// Makes m a zero matrix of order s, its room marked for huge pages and
// mapped (a fresh page costs more in its fault than in its zeros), a
// stretch of columns at a time with a check before each: the first touch
// of a matrix of some hundred megabytes takes a good part of a second.
void ZeroMapped(Matrix& m, int s) {
  m.resize(s, s);
  AdviseHugePages(m);
  const Eigen::Index step = std::max<Eigen::Index>(1, (Eigen::Index{1} << 21) / std::max<Eigen::Index>(1, m.rows()));
  for (Eigen::Index j = 0; j < m.cols(); j += step) {
    CheckStop();
    auto stretch = m.middleCols(j, std::min(step, m.cols() - j));
    PopulatePages(stretch.data(), static_cast<std::size_t>(stretch.size()) * sizeof(double));
    stretch.setZero();
  }
}

// ---- Symmetric tridiagonal matrices (the Lanczos coefficients) ----

// The number of eigenvalues of T (diagonal a, off-diagonal b, order k)
// greater than x, by the signs of the pivots of T - x I.
int CountGreater(const std::vector<double>& a, const std::vector<double>& b, int k, double x) {
  constexpr double tiny = std::numeric_limits<double>::min() * 16;
  int below = 0;
  double q = a[0] - x;
  if (std::fabs(q) < tiny) q = -tiny;
  if (q < 0) ++below;
  for (int i = 1; i < k; ++i) {
    q = (a[static_cast<std::size_t>(i)] - x) - b[static_cast<std::size_t>(i) - 1] * b[static_cast<std::size_t>(i) - 1] / q;
    if (std::fabs(q) < tiny) q = -tiny;
    if (q < 0) ++below;
  }
  return k - below;
}

// The r-th largest eigenvalue of T (r = 1 the largest), by bisection to
// the precision of the numbers.
double LargestEigenvalue(const std::vector<double>& a, const std::vector<double>& b, int k, int r, double lo,
                         double hi) {
  for (int it = 0; it < 200; ++it) {
    const double mid = 0.5 * (lo + hi);
    if (!(mid > lo && mid < hi)) break;
    if (CountGreater(a, b, k, mid) >= r) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return 0.5 * (lo + hi);
}

// The unit eigenvector of T for its eigenvalue theta, by two steps of
// inverse iteration (Gaussian elimination with row exchanges, as LAPACK's
// tridiagonal solver does).
Eigen::VectorXd TridiagonalVector(const std::vector<double>& a, const std::vector<double>& b, int k, double theta,
                                  double scale) {
  const std::size_t n = static_cast<std::size_t>(k);
  std::vector<double> d(n), du(n, 0.0), du2(n, 0.0), dl(n, 0.0);
  std::vector<char> swapped(n, 0);
  const double tiny = std::max(scale, std::numeric_limits<double>::min()) * 1e-15;
  for (std::size_t i = 0; i < n; ++i) {
    d[i] = a[i] - theta;
    if (i + 1 < n) du[i] = dl[i] = b[i];
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (std::fabs(d[i]) >= std::fabs(dl[i])) {
      if (d[i] == 0) d[i] = tiny;
      const double f = dl[i] / d[i];
      dl[i] = f;
      d[i + 1] -= f * du[i];
    } else {
      const double f = d[i] / dl[i];
      d[i] = dl[i];
      dl[i] = f;
      const double t = du[i];
      du[i] = d[i + 1];
      d[i + 1] = t - f * d[i + 1];
      if (i + 2 < n) {
        du2[i] = du[i + 1];
        du[i + 1] = -f * du[i + 1];
      }
      swapped[i] = 1;
    }
  }
  if (d[n - 1] == 0) d[n - 1] = tiny;
  Eigen::VectorXd y(k);
  for (int i = 0; i < k; ++i) y[i] = 1.0 + 0.1 * std::sin(1.0 + i);  // no special direction
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const Eigen::Index e = static_cast<Eigen::Index>(i);
      if (swapped[i]) std::swap(y[e], y[e + 1]);
      y[e + 1] -= dl[i] * y[e];
    }
    for (std::size_t i = n; i-- > 0;) {
      const Eigen::Index e = static_cast<Eigen::Index>(i);
      double s = y[e];
      if (i + 1 < n) s -= du[i] * y[e + 1];
      if (i + 2 < n) s -= du2[i] * y[e + 2];
      y[e] = s / d[i];
    }
    const double len = y.norm();
    if (!(len > 0) || !std::isfinite(len)) {
      y.setZero();
      y[k - 1] = 1;  // no bound can be had: the caller sees no convergence
      return y;
    }
    y /= len;
  }
  return y;
}

// ---- Factors of sigma I - B ----

// LDL^T of a dense symmetric matrix (its lower triangle) without row
// exchanges, in blocks; the number of negative pivots, -1 at a zero or
// non-finite pivot.
int DenseNegativePivots(Matrix& a) {
  const Eigen::Index n = a.rows(), nb = 64;
  Eigen::VectorXd d(n);
  int negative = 0;
  for (Eigen::Index k0 = 0; k0 < n; k0 += nb) {
    CheckStop();
    const Eigen::Index kb = std::min(nb, n - k0), rest = n - k0 - kb;
    for (Eigen::Index j = k0; j < k0 + kb; ++j) {
      const Eigen::Index done = j - k0;
      if (done > 0) {
        const Eigen::VectorXd t = (a.block(j, k0, 1, done).transpose().array() * d.segment(k0, done).array()).matrix();
        a.block(j, j, n - j, 1).noalias() -= a.block(j, k0, n - j, done) * t;
      }
      const double p = a(j, j);
      if (!(p != 0) || !std::isfinite(p)) return -1;
      d[j] = p;
      if (p < 0) ++negative;
      a.block(j + 1, j, n - j - 1, 1) /= p;
    }
    if (rest > 0) {
      const Matrix w = a.block(k0 + kb, k0, rest, kb) * d.segment(k0, kb).asDiagonal();
      a.block(k0 + kb, k0 + kb, rest, rest).triangularView<Eigen::Lower>() -=
          w * a.block(k0 + kb, k0, rest, kb).transpose();
    }
  }
  return negative;
}

// A sparse LDL^T factor of sigma I - B (MUMPS's multifrontal solver for
// symmetric indefinite matrices, in a fill-reducing order analysed once,
// with pivots chosen for stability), for the products with
// (sigma I - B)^-1 and for the number of eigenvalues of B above sigma (the
// negative pivots: the inertia, which pivoting in 2 x 2 blocks keeps).
// In double precision, or in single precision (Real float) for counts
// only, where a bound lies far enough from every eigenvalue that the
// factor's larger rounding cannot move one across it (kSingleMargin).
inline void CallMumps(DMUMPS_STRUC_C* id) { dmumps_c(id); }
inline void CallMumps(SMUMPS_STRUC_C* id) { smumps_c(id); }
template <class Id, class Real>
class MumpsShift {
 public:
  MumpsShift() {
    id_.comm_fortran = -987654;  // the sequential library's only communicator
    id_.par = 1;
    id_.sym = 2;  // symmetric, not definite
    id_.job = -1;
    CallMumps(&id_);
    started_ = id_.infog[0] >= 0;
    Quiet();
  }
  ~MumpsShift() {
    if (!started_) return;
    id_.job = -2;
    CallMumps(&id_);
  }
  MumpsShift(const MumpsShift&) = delete;
  MumpsShift& operator=(const MumpsShift&) = delete;

  // False when the factor would exceed its bounds of entries and work.
  // With `countOnly` the factor will serve counts only (CountOnly): the
  // library drops each front's factor as soon as it is made, so the room
  // the factor is made in holds the fronts being worked on only.
  bool Analyze(State& st, const LaplacianOperator& op, bool countOnly = false) {
    if (!started_) return false;
    const int s = op.n();
    rows_.clear(), cols_.clear(), values_.clear();
    // The diagonal and each line once: at most this many entries.
    const std::size_t most = static_cast<std::size_t>(s) + op.Entries(s + 1) / 2 + 1;
    rows_.reserve(most), cols_.reserve(most), values_.reserve(most);
    diagonal_.assign(static_cast<std::size_t>(s), 0);
    base_.assign(static_cast<std::size_t>(s), 0.0);
    for (int v = 1; v <= s; ++v) {
      const std::size_t d = static_cast<std::size_t>(v) - 1;
      diagonal_[d] = values_.size();
      rows_.push_back(v), cols_.push_back(v), values_.push_back(0);
      base_[d] = -op.Diagonal(v);
      for (std::size_t k = op.Entries(v); k < op.Entries(v + 1); ++k) {
        const int u = op.Neighbour(k);
        if (u == v) {
          base_[d] -= op.Weight(k);  // a loop's two entries both land here
        } else if (u > v) {
          rows_.push_back(u), cols_.push_back(v), values_.push_back(static_cast<Real>(-op.Weight(k)));  // several lines add up
        }
      }
    }
    // The analysis looks at the values too: those of B's own diagonal.
    for (std::size_t d = 0; d < diagonal_.size(); ++d) values_[diagonal_[d]] = static_cast<Real>(base_[d]);
    n_ = s;
    id_.n = s;
    id_.nnz = static_cast<MUMPS_INT8>(values_.size());
    id_.irn = rows_.data();
    id_.jcn = cols_.data();
    id_.a = values_.data();
    id_.icntl[6] = 7;  // the ordering chosen by the library
    id_.icntl[30] = countOnly ? 1 : 0;  // the factors discarded: no solves follow
    discarded_ = countOnly;
    id_.job = 1;
    CallMumps(&id_);
    if (id_.infog[0] < 0) {
      if (OutOfMemory(id_.infog[0])) throw std::bad_alloc();
      return false;
    }
    // Estimated entries of the factor (negative: millions) and flops.
    entries_ = id_.infog[19] < 0 ? -1e6 * id_.infog[19] : id_.infog[19];
    work_ = id_.rinfog[0];
    if (entries_ > kMaxFactorEntries || work_ > kMaxFactorWork) return false;
    RequireMemory(st, static_cast<std::uint64_t>(2 * sizeof(Real) * entries_ + 64.0 * s));
    return true;
  }
  // The room the factor is made in, taken now (where the system offers
  // them, in huge pages, which a fault each fills: a room of small pages
  // costs more in faults than the factor's own operations).
  void Reserve(State& st) {
    double estimate = id_.info[7] < 0 ? -1e6 * id_.info[7] : id_.info[7];
    // Without the factors kept, the room holds the fronts being worked on:
    // a quarter of it or less on a mesh. The library's estimate of the room
    // does not show that, but its estimate of all its memory in megabytes
    // does (and is larger than the room it holds). Should the room still be
    // short, the factor is made again in the room estimated for all of it.
    if (discarded_ && !grown_) estimate = std::min(estimate, 1e6 / sizeof(Real) * std::max(1, id_.info[14]));
    const double size = std::ceil(estimate * (100.0 + id_.icntl[13]) / 100);
    if (!(size > 0) || size > static_cast<double>(std::numeric_limits<MUMPS_INT>::max())) {
      workspace_.reset();
      workspaceSize_ = 0;
      id_.wk_user = nullptr;
      id_.lwk_user = 0;
      return;
    }
    if (static_cast<double>(workspaceSize_) >= size) return;
    RequireMemory(st, static_cast<std::uint64_t>(sizeof(Real) * size));
    workspace_.reset();
    workspaceSize_ = 0;
    // The library writes the room before it reads it: it is not cleared.
    const std::size_t count = static_cast<std::size_t>(size);
    workspace_.reset(new Real[count]);
    workspaceSize_ = count;
    vexal::AdviseHugePages(workspace_.get(), count * sizeof(Real));
    PopulatePages(workspace_.get(), count * sizeof(Real));
    id_.wk_user = workspace_.get();
    id_.lwk_user = static_cast<MUMPS_INT>(size);
  }
  double FactorWork() const { return work_; }
  double Entries() const { return entries_; }
  // The numeric factor of sigma I - B; false at a (nearly) zero pivot.
  bool Factorize(State& st, double sigma) {
    for (std::size_t j = 0; j < diagonal_.size(); ++j) values_[diagonal_[j]] = static_cast<Real>(base_[j] + sigma);
    for (int attempt = 0;; ++attempt) {
      Reserve(st);
      id_.job = 2;
      CallMumps(&id_);
      const int info = id_.infog[0];
      if (info == -8 || info == -9 || info == -14 || info == -15 || info == -17 || info == -20) {
        // Pivots put off for stability took more room than estimated.
        // As many tries in the room estimated for the whole factor as
        // without the smaller room first.
        if (attempt == (discarded_ ? 4 : 3)) throw std::bad_alloc();
        if (discarded_ && !grown_) {
          grown_ = true;
          continue;
        }
        id_.icntl[13] = std::max(40, 2 * id_.icntl[13]);
        continue;
      }
      if (OutOfMemory(info)) throw std::bad_alloc();
      return info >= 0 && id_.infog[27] == 0;
    }
  }
  int NegativePivots() const { return id_.infog[11]; }
  bool Discarded() const { return discarded_; }
  // The factor serves counts only (no solves, whose numbers would change
  // with it): its fronts eliminate their pivots in blocks of 8 columns
  // instead of the library's 16 and 32 before the rest of the front is
  // updated by matrix products. The pivots and their stability test are
  // the same, so is the count; the factor of a mesh of 10,000 vertices
  // takes about a fifth less time.
  void CountOnly() { id_.keep[4] = id_.keep[5] = 8; }
  void Solve(const Vec& x, Vec& y) {
    y.resize(x.size());
    y[0] = 0;
    std::copy(x.begin() + 1, x.end(), y.begin() + 1);
    id_.nrhs = 1;
    id_.lrhs = n_;
    id_.rhs = y.data() + 1;
    id_.job = 3;
    CallMumps(&id_);
    if (id_.infog[0] < 0) {
      if (id_.infog[0] == -13) throw std::bad_alloc();
      std::fill(y.begin(), y.end(), std::numeric_limits<double>::quiet_NaN());  // no convergence follows
    }
  }

 private:
  Id id_{};
  bool started_ = false;
  // Analysed for counts only; the room estimated for all of the factor
  // after the smaller one fell short.
  bool discarded_ = false, grown_ = false;
  std::unique_ptr<Real[]> workspace_;
  std::size_t workspaceSize_ = 0;
  int n_ = 0;
  HugePageVector<MUMPS_INT> rows_, cols_;
  HugePageVector<Real> values_;
  std::vector<std::size_t> diagonal_;
  std::vector<double> base_;
  double entries_ = 0, work_ = 0;

  // The library's codes for memory it could not have.
  static bool OutOfMemory(int info) { return info == -5 || info == -7 || info == -13 || info == -19 || info == -22; }
  void Quiet() {
    id_.icntl[0] = -1;  // no messages of any kind
    id_.icntl[1] = -1;
    id_.icntl[2] = -1;
    id_.icntl[3] = 0;
    id_.icntl[23] = 1;  // pivots near 0 are told (INFOG(28)), not taken
  }
};

using SparseShift = MumpsShift<DMUMPS_STRUC_C, double>;
using SingleShift = MumpsShift<SMUMPS_STRUC_C, float>;

// The widest level of a breadth-first search started from a far vertex
// (the last one a first search reaches): the width of the band an ordering
// by levels would give.
int LevelWidth(const LaplacianOperator& op) {
  const int s = op.n();
  std::vector<int> level(static_cast<std::size_t>(s) + 1, -1), queue;
  queue.reserve(static_cast<std::size_t>(s));
  int widest = 0, last = 1;
  for (int round = 0; round < 2; ++round) {
    std::fill(level.begin(), level.end(), -1);
    queue.clear();
    queue.push_back(last);
    level[static_cast<std::size_t>(last)] = 0;
    std::vector<int> width(1, 1);
    for (std::size_t h = 0; h < queue.size(); ++h) {
      const int v = queue[h];
      for (std::size_t k = op.Entries(v); k < op.Entries(v + 1); ++k) {
        const int u = op.Neighbour(k);
        if (level[static_cast<std::size_t>(u)] >= 0) continue;
        const int l = level[static_cast<std::size_t>(v)] + 1;
        level[static_cast<std::size_t>(u)] = l;
        if (static_cast<int>(width.size()) <= l) width.push_back(0);
        ++width[static_cast<std::size_t>(l)];
        queue.push_back(u);
      }
    }
    last = queue.back();
    widest = *std::max_element(width.begin(), width.end());
  }
  return widest;
}

// ---- The dense eigensolver (LAPACK on OpenBLAS) ----

// LAPACK's answer: true when it succeeded; a workspace it could not have is
// a shortage of memory, as for the program's own vectors.
bool LapackDone(lapack_int info) {
  if (info == LAPACK_WORK_MEMORY_ERROR || info == LAPACK_TRANSPOSE_MEMORY_ERROR) throw std::bad_alloc();
  return info == 0;
}

// A symmetric matrix (B of a component, or its quotient on twin classes)
// projected on the vectors orthogonal to its trivial direction, which is
// moved below every other eigenvalue, reduced once to tridiagonal form
// Q T Q^T: every eigenvalue from T, and the eigenvectors of any range of
// them from T's, brought back through Q.
class DenseSpectrum {
 public:
  // The matrix of order s to reduce, zero, for the caller to fill (all of it).
  Matrix& Fill(State& st, int s) {
    RequireMemory(st, static_cast<std::uint64_t>(8.0 * s * static_cast<double>(s) + 80.0 * s));
    ZeroMapped(a_, s);
    return a_;
  }
  // B of a component as it is.
  void FillB(State& st, const LaplacianOperator& op) {
    Matrix& a = Fill(st, op.n());
    for (int v = 1; v <= op.n(); ++v) {
      a(v - 1, v - 1) += op.Diagonal(v);
      for (std::size_t k = op.Entries(v); k < op.Entries(v + 1); ++k) a(op.Neighbour(k) - 1, v - 1) += op.Weight(k);
    }
  }
  // Reduces the matrix filled, with the unit vector u (the all-ones
  // direction, or its image on twin classes) moved below every other
  // eigenvalue, in pieces that a stop can cut. False when T's eigenvalues
  // are not found.
  bool Reduce(const Eigen::VectorXd& u, double rho) {
    const Eigen::Index s = a_.rows();
    // P A P - (rho + 1) u u^T, P = I - u u^T the projection on the vectors
    // orthogonal to u: u at -(rho + 1), every other eigenvalue (all within
    // rho of 0) unchanged.
    // A check after each pass over the matrix (some tens of milliseconds).
    const Eigen::VectorXd w = a_ * u;
    const double uw = u.dot(w);
    CheckStop();
    a_.noalias() -= w * u.transpose();
    CheckStop();
    a_.noalias() -= u * w.transpose();
    CheckStop();
    a_.noalias() += (uw - rho - 1) * (u * u.transpose());
    d_.assign(static_cast<std::size_t>(s), 0.0);
    e_.assign(static_cast<std::size_t>(s), 0.0);
    tau_.assign(static_cast<std::size_t>(s), 0.0);
    const int order = static_cast<int>(s);
    ReduceToTridiagonal(order, a_.data(), order, d_.data(), e_.data(), tau_.data());
    values_ = d_;
    std::vector<double> e = e_;
    return TridiagonalEigenvalues(order, values_.data(), e.data());
  }
  // Every eigenvalue, ascending; the first is u's.
  const std::vector<double>& Values() const { return values_; }
  // The orthonormal eigenvectors of the eigenvalues first .. last (0-based,
  // ascending) as the columns of z; false when LAPACK fails.
  bool Vectors(int first, int last, Matrix& z) const {
    const int s = static_cast<int>(d_.size()), m = last - first + 1;
    std::vector<double> d = d_, e = e_, w(static_cast<std::size_t>(s));
    std::vector<lapack_int> support(2 * static_cast<std::size_t>(s));
    z.resize(s, m);
    // The values found must be those of the range asked for (some LAPACK
    // releases give the other one of an order of 2).
    lapack_int found = 0, relative = 1;
    double size = 1;
    for (const double v : values_) size = std::max(size, std::fabs(v));
    auto asked = [&] {
      if (found != m) return false;
      for (int j = 0; j < m; ++j)
        if (!(std::fabs(w[static_cast<std::size_t>(j)] - values_[static_cast<std::size_t>(first + j)]) <= 1e-8 * size))
          return false;
      return true;
    };
    // The relatively robust representations take any range, also part of a
    // cluster of equal values; bisection and inverse iteration (which may
    // not split such a cluster) only where they fail.
    if (!LapackDone(LAPACKE_dstemr(LAPACK_COL_MAJOR, 'V', 'I', s, d.data(), e.data(), 0, 0, first + 1, last + 1,
                                   &found, w.data(), z.data(), s, m, support.data(), &relative)) ||
        !asked()) {
      d = d_, e = e_;
      if (!LapackDone(LAPACKE_dstevr(LAPACK_COL_MAJOR, 'V', 'I', s, d.data(), e.data(), 0, 0, first + 1, last + 1, 0,
                                     &found, w.data(), z.data(), s, support.data())) ||
          !asked())
        return false;
    }
    return LapackDone(LAPACKE_dormtr(LAPACK_COL_MAJOR, 'L', 'L', 'N', s, m, a_.data(), s, tau_.data(), z.data(), s));
  }

 private:
  Matrix a_;  // the reflectors of Q below the diagonal
  std::vector<double> d_, e_, tau_, values_;
};

// ---- Twins ----

// Vertices i and r are twins when their rows of B agree outside the pair
// and their diagonals agree (the same neighbours with the same weights,
// linked to each other or not). Being twins is transitive, so twins fall in
// classes whose members are also linked alike among themselves. Every vector
// on a class that sums to 0 is an eigenvector, of B_ii - B_ir; the vectors
// constant on each class carry the rest of the spectrum, that of the
// quotient U^T B U (U's columns the classes' indicator vectors of length 1).
// Both are exact: a network of many twins needs only its small quotient.
struct TwinClasses {
  std::vector<int> classOf;               // per vertex (1-based) its class 0 .. q - 1
  std::vector<std::vector<int>> members;  // per class its vertices, ascending
  std::vector<double> apart;              // per class: the eigenvalue of the differences of its members
};

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}
std::uint64_t Bits(double w) {
  std::uint64_t b = 0;
  std::memcpy(&b, &w, sizeof b);
  return b;
}

// Row v of B without its diagonal: the neighbours ascending, each with the
// sum of its weights (sums of 0 left out); the diagonal with v's loops.
void MergedRow(const LaplacianOperator& op, int v, std::vector<std::pair<int, double>>& row, double& diagonal) {
  row.clear();
  diagonal = op.Diagonal(v);
  for (std::size_t k = op.Entries(v); k < op.Entries(v + 1); ++k) {
    if (op.Neighbour(k) == v) {
      diagonal += op.Weight(k);
    } else {
      row.emplace_back(op.Neighbour(k), op.Weight(k));
    }
  }
  std::sort(row.begin(), row.end());
  std::size_t out = 0;
  for (std::size_t k = 0; k < row.size();) {
    std::size_t e = k;
    double sum = 0;
    for (; e < row.size() && row[e].first == row[k].first; ++e) sum += row[e].second;
    if (sum != 0) row[out++] = {row[k].first, sum};
    k = e;
  }
  row.resize(out);
}

// The twin classes of a component, or nothing when every class is a single
// vertex. Candidates share a key (their neighbours and weights; or their
// neighbours with themselves and the weights as a set, for twins linked to
// each other) and are then compared row by row; a vertex whose key misleads
// stays a class of its own, which is still exact.
std::unique_ptr<TwinClasses> FindTwins(const LaplacianOperator& op, double rho) {
  const int s = op.n();
  std::vector<std::uint64_t> open(static_cast<std::size_t>(s) + 1), closed(static_cast<std::size_t>(s) + 1);
  for (int v = 1; v <= s; ++v) {
    std::uint64_t ids = Mix(static_cast<std::uint64_t>(v)), pairs = 0, weights = 0;
    for (std::size_t k = op.Entries(v); k < op.Entries(v + 1); ++k) {
      const int u = op.Neighbour(k);
      if (u == v) continue;
      const std::uint64_t w = Bits(op.Weight(k));
      ids += Mix(static_cast<std::uint64_t>(u));
      pairs += Mix(Mix(static_cast<std::uint64_t>(u)) ^ w);
      weights += Mix(w ^ 0x5bd1e995ULL);
    }
    open[static_cast<std::size_t>(v)] = Mix(pairs);
    closed[static_cast<std::size_t>(v)] = Mix(ids ^ Mix(weights));
  }
  std::vector<int> classOf(static_cast<std::size_t>(s) + 1, -1);
  std::vector<std::vector<int>> members;
  std::vector<double> apart;
  std::vector<std::pair<int, double>> rowR, rowI;
  double diagR = 0, diagI = 0;
  // Whether i's row (rowI, diagI) agrees with r's (rowR, diagR) outside the
  // pair, and their diagonals; B_ir in `link`.
  auto agree = [&](int r, int i, double& link) {
    if (std::fabs(diagR - diagI) > 1e-13 * rho) return false;
    link = 0;
    std::size_t a = 0, b = 0;
    for (;;) {
      while (a < rowR.size() && (rowR[a].first == i || rowR[a].first == r)) {
        if (rowR[a].first == i) link = rowR[a].second;
        ++a;
      }
      while (b < rowI.size() && (rowI[b].first == i || rowI[b].first == r)) ++b;
      if (a == rowR.size() || b == rowI.size()) return a == rowR.size() && b == rowI.size();
      if (rowR[a] != rowI[b]) return false;
      ++a, ++b;
    }
  };
  std::vector<int> order, group, rest;
  for (const std::vector<std::uint64_t>* key : {&open, &closed}) {
    order.clear();
    for (int v = 1; v <= s; ++v)
      if (classOf[static_cast<std::size_t>(v)] < 0) order.push_back(v);
    std::sort(order.begin(), order.end(), [&](int x, int y) {
      const std::uint64_t kx = (*key)[static_cast<std::size_t>(x)], ky = (*key)[static_cast<std::size_t>(y)];
      return kx != ky ? kx < ky : x < y;
    });
    for (std::size_t g = 0; g < order.size();) {
      std::size_t e = g + 1;
      while (e < order.size() && (*key)[static_cast<std::size_t>(order[e])] == (*key)[static_cast<std::size_t>(order[g])]) ++e;
      group.assign(order.begin() + static_cast<std::ptrdiff_t>(g), order.begin() + static_cast<std::ptrdiff_t>(e));
      g = e;
      // A few rounds, each with the first vertex left as the one compared
      // with: keys that mislead cost no more.
      for (int round = 0; round < 4 && group.size() >= 2; ++round) {
        const int r = group[0];
        MergedRow(op, r, rowR, diagR);
        rest.clear();
        std::vector<int> cls{r};
        double link = 0, pairValue = 0;
        for (std::size_t k = 1; k < group.size(); ++k) {
          const int i = group[k];
          MergedRow(op, i, rowI, diagI);
          if (agree(r, i, link)) {
            if (cls.size() == 1) pairValue = 0.5 * (diagR + diagI) - link;
            cls.push_back(i);
          } else {
            rest.push_back(i);
          }
        }
        if (cls.size() >= 2) {
          for (const int v : cls) classOf[static_cast<std::size_t>(v)] = static_cast<int>(members.size());
          members.push_back(std::move(cls));
          apart.push_back(pairValue);
        }
        group.swap(rest);
      }
    }
  }
  if (members.empty()) return nullptr;
  // Classes numbered by their first vertex; the vertices left alone are
  // classes of their own.
  auto t = std::make_unique<TwinClasses>();
  t->classOf.assign(static_cast<std::size_t>(s) + 1, -1);
  for (int v = 1; v <= s; ++v) {
    const int c = classOf[static_cast<std::size_t>(v)];
    if (t->classOf[static_cast<std::size_t>(v)] >= 0) continue;
    const int mine = static_cast<int>(t->members.size());
    if (c < 0) {
      t->classOf[static_cast<std::size_t>(v)] = mine;
      t->members.push_back({v});
      t->apart.push_back(0);
    } else {
      std::vector<int> m = members[static_cast<std::size_t>(c)];
      std::sort(m.begin(), m.end());
      for (const int u : m) t->classOf[static_cast<std::size_t>(u)] = mine;
      t->members.push_back(std::move(m));
      t->apart.push_back(apart[static_cast<std::size_t>(c)]);
    }
  }
  return t;
}

// ---- The eigenvalues and eigenvectors of one component ----

// An eigenvalue of a component with the number of its copies, and the
// orthonormal eigenvectors found of it so far (1-based over the
// component's vertices).
struct Cluster {
  double value = 0;
  int count = 0;
  std::vector<Vec> vectors;
  double mu = 0;  // the value as the main run's operator has it
};

// A Ritz value of a run: its value as an eigenvalue of B, as the run's
// operator has it, and the bound of its residual.
struct Candidate {
  double value = 0, mu = 0, bound = 0;
};

// One run of Lanczos steps without reorthogonalisation: the coefficients,
// the last two vectors, and the vectors themselves while they fit
// (kKeepBytes); otherwise the steps are run again from the same start to
// make Ritz vectors, which gives the same numbers.
struct Run {
  Vec start;
  std::vector<Vec> deflated;  // orthonormal, orthogonal to the all-ones vector
  std::vector<double> alpha, beta;
  Vec v, previous;
  int steps = 0;
  bool invariant = false;
  // A step whose beta was tiny against T but not negligible: rounding
  // (amplified through the steps) seeds new directions in the eigenspaces
  // found, so that the space of a network with few distinct eigenvalues
  // does not close to the last digit. Its values are then taken as all
  // there are, to be verified (Assign); if they fail, the steps go on.
  bool nearlyInvariant = false;
  double scale = 0;  // the largest |alpha| + |beta| seen: the size of T
  bool keeping = true;
  // The vectors kept only to make Ritz vectors from (the steps on B within
  // their share, which a long run would make again), not to
  // reorthogonalise against.
  bool caching = false;
  Matrix kept;  // the first keptCount columns: v1, v2, ...
  Eigen::Index keptCount = 0;
  int nextCheck = 0;
};

class ComponentSpectrum {
 public:
  ComponentSpectrum(Budget& budget, const LaplacianOperator& op, ThreadTeam& team, bool shared)
      : budget_(budget), op_(op), s_(op.n()), product_(op, team, shared) {
    rho_ = 0;
    for (int v = 1; v <= s_; ++v) rho_ = std::max(rho_, op.RowAbsSum(v));
    if (!(rho_ > 0)) rho_ = 1;
    merge_ = std::max(kSame / 4, 1e-10 * rho_);
  }

  // The eigenvalues found, largest first, with their copies; the first
  // Covered() ranks of the component are known.
  const std::vector<Cluster>& Clusters() const { return clusters_; }
  int Covered() const { return covered_; }

  // Makes the `count` largest eigenvalues known (all of them when there are
  // fewer). False when they could not be verified.
  bool Know(int count) {
    count = std::min(count, s_ - 1);
    if (covered_ >= count) return true;
    if (dense_) return true;
    if (!twinsKnown_) {
      // The analysis of the sparse factor that the steps will want (unless
      // the twins shrink the component for the dense solver) starts on
      // another core before the twins are looked for.
      if (!(budget_.rescue && s_ <= kDenseRescue) && !(count > kDenseRanks && s_ <= kDenseSize)) AnalyseAhead();
      twins_ = FindTwins(op_, rho_);
      twinsKnown_ = true;
    }
    if (budget_.rescue ? DenseFits(kDenseRescue) : DenseFits(kDenseAlways) || (count > kDenseRanks && DenseFits(kDenseSize))) {
      const std::optional<bool> solved = DenseWithin();
      if (solved) return *solved;
    }
    if (DenseFits(kDenseSize)) workCap_ = kStepsShare * DenseWork();
    if (!prepared_) Prepare();
    for (;;) {
      // More values each time round: the counts may have shown copies.
      const int want = std::max(lastWant_ + 1, static_cast<int>(clusters_.size()) + std::max(1, count - covered_) + 1);
      lastWant_ = want;
      std::vector<Candidate> found;
      if (!main_) main_ = NewRun({});
      if (!Converge(*main_, want, -std::numeric_limits<double>::infinity(), found)) {
        if (LeavePlainSteps()) continue;
        return Rescue();
      }
      const bool guess = main_->nearlyInvariant && !main_->invariant;
      // Nothing counts the copies, and the start vector's space closed on a
      // few values among a component many times their number (hypercubes,
      // products, strongly regular networks): the values repeat, each some
      // hundreds of times on average, and the runs that find their copies
      // one at a time would spend their whole share before the dense
      // solver takes over. It does at once.
      if (counting_ == Counting::None && main_->invariant && found.size() > 3 &&
          static_cast<double>(found.size()) * kFewValues < s_ && std::isfinite(workCap_))
        return Rescue();
      if (!guess) {
        // The count these values need runs on the other core (where it
        // does not yet) while this one makes their vectors.
        Foresee(*main_, want, found, true);
        MakeAhead(found, count);
      }
      if (!Assign(found, count, guess)) {
        if (!guess) return Rescue();
        // Not all there are: the steps go on.
        main_->nearlyInvariant = false;
        continue;
      }
      if (covered_ >= count || covered_ == s_ - 1) {
        plainCap_ = 0;
        return true;
      }
      // The space of the start vector was spent before the counts were
      // covered: what it missed cannot be told apart.
      if (main_->invariant) return Rescue();
    }
  }

  // Makes cluster k hold `copies` orthonormal eigenvectors. False when the
  // value has fewer copies, or when they could not be verified.
  bool Vectors(std::size_t k, int copies, bool& tooFew) {
    Cluster& cl = clusters_[k];
    tooFew = cl.count < copies;
    if (tooFew) return false;
    if (static_cast<int>(cl.vectors.size()) >= copies) return true;
    if (dense_) return DenseVectors(k) && static_cast<int>(cl.vectors.size()) >= copies;
    if (cl.vectors.empty() && main_) {
      // The main run's Ritz vectors of every cluster that has none yet.
      std::vector<std::size_t> which;
      std::vector<double> mus;
      for (std::size_t c = 0; c < clusters_.size(); ++c)
        if (clusters_[c].vectors.empty()) which.push_back(c), mus.push_back(clusters_[c].mu);
      std::vector<Vec> made = MainRitzVectors(mus);
      for (std::size_t c = 0; c < which.size(); ++c) {
        Cluster& to = clusters_[which[c]];
        Vec& x = made[c];
        if (Finish(x, to.value, to.vectors)) to.vectors.push_back(std::move(x));
      }
    }
    // Further copies from runs that start anew with every eigenvector
    // found so far taken out.
    for (int attempt = 0; static_cast<int>(cl.vectors.size()) < copies; ++attempt) {
      if (attempt >= 2 * copies + 2) return false;
      std::vector<const Vec*> known;
      for (const Cluster& c : clusters_)
        for (const Vec& x : c.vectors) known.push_back(&x);
      Run run = NewRun(known);
      std::vector<Candidate> found;
      if (!Converge(run, 0, cl.value, found)) return false;
      const Candidate* hit = nullptr;
      for (const Candidate& f : found)
        if (std::fabs(f.value - cl.value) <= merge_) hit = &f;
      if (!hit) return false;  // the counts said there is another copy
      std::vector<Vec> made = RitzVectors(run, {hit->mu});
      if (Finish(made[0], cl.value, cl.vectors)) cl.vectors.push_back(std::move(made[0]));
    }
    return true;
  }

 private:
  enum class Counting { None, Dense, Sparse };
  Budget& budget_;
  const LaplacianOperator& op_;
  int s_;
  RowProduct product_;
  double rho_ = 0, merge_ = 0;
  std::vector<Cluster> clusters_;
  int covered_ = 0, lastWant_ = 0;
  bool prepared_ = false;
  Counting counting_ = Counting::None;
  bool shiftInvert_ = false;
  double sigma0_ = 0;
  int plainCap_ = 0;  // > 0: the most steps on B before they go on (sigma I - B)^-1
  std::unique_ptr<SparseShift> factor_;
  std::unique_ptr<SparseShift> counter_;
  std::optional<Run> main_;
  std::unique_ptr<DenseSpectrum> dense_;
  // The multiply-adds the steps may spend on verifying the eigenvalues
  // before the dense solver takes over, and those spent.
  double workCap_ = std::numeric_limits<double>::infinity(), workSpent_ = 0;
  // With dense_, per cluster: how many of its copies the dense solver gave
  // and the index of the largest among its ascending values, and the twin
  // classes whose differences have its value.
  struct DenseShare {
    int fromSolver = 0, top = -1;
    std::vector<int> classes;
  };
  std::vector<DenseShare> shares_;
  std::unique_ptr<TwinClasses> twins_;  // the component's twins, when it has any
  bool twinsKnown_ = false;
  // Bounds, the nontrivial eigenvalues above them, and how far off the
  // bound the count may have been made (its factor's rounding).
  struct Count {
    double x;
    int above;
    double off;
  };
  std::vector<Count> counts_;
  // The count-only factor in single precision, analysed on another core
  // (counter_, in double, is then analysed when a count needs it).
  std::unique_ptr<SingleShift> single_;
  // A count made on another core while the steps go on (Foresee): declared
  // after the factors, so that it is waited for before they go.
  std::future<Count> foreseen_;
  bool foreseeing_ = false;
  // The main run's Ritz vectors made while the count ran (MakeAhead): for
  // the values of aheadMus_ after aheadSteps_ steps.
  std::vector<Vec> ahead_;
  std::vector<double> aheadMus_;
  int aheadSteps_ = -1;
  // The sparse factor analysed on another core (Prepare).
  std::future<std::unique_ptr<SingleShift>> analysis_;
  bool analysing_ = false;

  // The dense solver: for a component of at most `limit` vertices, and
  // only where the bound of work of one run (when there is one) allows its
  // reduction.
  // The order of the dense solver's matrix: the number of twin classes.
  int DenseOrder() const { return twins_ ? static_cast<int>(twins_->members.size()) : s_; }
  double DenseWork() const {
    const double q = DenseOrder();
    return 4.0 / 3.0 * q * q * q;
  }
  bool DenseFits(int limit) const {
    return DenseOrder() <= limit && (budget_.workLimit <= 0 || DenseWork() <= budget_.workLimit);
  }
  // After the steps could not verify the eigenvalues within their share:
  // the dense solver when the component allows it.
  bool Rescue() {
    if (!std::isfinite(workCap_)) return false;
    workCap_ = std::numeric_limits<double>::infinity();
    return DenseWithin().value_or(false);
  }
  // Dense(), or nothing when its matrix does not fit in the memory: the
  // steps, which keep some tens of vectors only, may still.
  std::optional<bool> DenseWithin() {
    try {
      return Dense();
    } catch (const std::bad_alloc&) {
      return std::nullopt;
    }
  }

  // Every eigenvalue of the component, with its copies, from the dense
  // solver; the eigenvectors are made when asked for (DenseVectors).
  bool Dense() {
    auto solver = std::make_unique<DenseSpectrum>();
    if (twins_) {
      // The quotient U^T B U on the twin classes; the all-ones direction is
      // there the vector of the square roots of the classes' sizes.
      const int q = static_cast<int>(twins_->members.size());
      Matrix& a = solver->Fill(budget_.st, q);
      std::vector<double> root(static_cast<std::size_t>(q));
      for (int k = 0; k < q; ++k) root[static_cast<std::size_t>(k)] = std::sqrt(static_cast<double>(twins_->members[static_cast<std::size_t>(k)].size()));
      for (int v = 1; v <= s_; ++v) {
        const int cv = twins_->classOf[static_cast<std::size_t>(v)];
        const double rv = root[static_cast<std::size_t>(cv)];
        a(cv, cv) += op_.Diagonal(v) / (rv * rv);
        for (std::size_t k = op_.Entries(v); k < op_.Entries(v + 1); ++k) {
          const int cu = twins_->classOf[static_cast<std::size_t>(op_.Neighbour(k))];
          a(cu, cv) += op_.Weight(k) / (rv * root[static_cast<std::size_t>(cu)]);
        }
      }
      Eigen::VectorXd u(q);
      for (int k = 0; k < q; ++k) u[k] = root[static_cast<std::size_t>(k)] / std::sqrt(static_cast<double>(s_));
      if (!solver->Reduce(u, rho_)) return false;
    } else {
      solver->FillB(budget_.st, op_);
      if (!solver->Reduce(Eigen::VectorXd::Constant(s_, 1 / std::sqrt(static_cast<double>(s_))), rho_)) return false;
    }
    const std::vector<double>& w = solver->Values();
    // Every nontrivial eigenvalue, largest first: the dense solver's but
    // its first (ascending, the all-ones direction's) as their index, those
    // of the twins' differences as -1 - their class.
    std::vector<std::pair<double, int>> all;
    for (int k = static_cast<int>(w.size()) - 1; k >= 1; --k) all.emplace_back(w[static_cast<std::size_t>(k)], k);
    if (twins_)
      for (std::size_t c = 0; c < twins_->members.size(); ++c)
        for (std::size_t copy = 1; copy < twins_->members[c].size(); ++copy)
          all.emplace_back(twins_->apart[c], -1 - static_cast<int>(c));
    std::stable_sort(all.begin(), all.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    clusters_.clear();
    shares_.clear();
    for (const auto& [value, from] : all) {
      if (clusters_.empty() || clusters_.back().value - value > merge_) {
        clusters_.push_back({value, 0, {}, 0});
        shares_.emplace_back();
      }
      ++clusters_.back().count;
      DenseShare& sh = shares_.back();
      if (from >= 0) {
        sh.top = std::max(sh.top, from);
        ++sh.fromSolver;
      } else if (sh.classes.empty() || sh.classes.back() != -1 - from) {
        sh.classes.push_back(-1 - from);
      }
    }
    covered_ = s_ - 1;
    dense_ = std::move(solver);
    return true;
  }
  // Cluster k's eigenvectors from the dense solver: as many copies as three
  // ranks can ask for, made at once so that they are orthogonal: the
  // solver's first (on twin classes, constant on each), then the
  // differences of the twins of a class.
  bool DenseVectors(std::size_t k) {
    Cluster& cl = clusters_[k];
    if (!cl.vectors.empty()) return true;
    const DenseShare& sh = shares_[k];
    const int m = std::min(cl.count, 3), solved = std::min(m, sh.fromSolver);
    if (solved > 0) {
      Matrix z;
      if (!dense_->Vectors(sh.top - solved + 1, sh.top, z)) return false;
      for (int j = solved - 1; j >= 0; --j) {
        Vec x(static_cast<std::size_t>(s_) + 1, 0.0);
        for (int v = 1; v <= s_; ++v) {
          if (twins_) {
            const int c = twins_->classOf[static_cast<std::size_t>(v)];
            x[static_cast<std::size_t>(v)] = z(c, j) / std::sqrt(static_cast<double>(twins_->members[static_cast<std::size_t>(c)].size()));
          } else {
            x[static_cast<std::size_t>(v)] = z(v - 1, j);
          }
        }
        if (!Finish(x, cl.value, cl.vectors)) return false;
        cl.vectors.push_back(std::move(x));
      }
    }
    // The differences within a class, orthonormal: the first t members
    // against the next one.
    for (std::size_t c = 0; c < sh.classes.size() && static_cast<int>(cl.vectors.size()) < m; ++c) {
      const std::vector<int>& mem = twins_->members[static_cast<std::size_t>(sh.classes[c])];
      for (std::size_t t = 1; t < mem.size() && static_cast<int>(cl.vectors.size()) < m; ++t) {
        Vec x(static_cast<std::size_t>(s_) + 1, 0.0);
        const double f = 1 / std::sqrt(static_cast<double>(t) * static_cast<double>(t + 1));
        for (std::size_t e = 0; e < t; ++e) x[static_cast<std::size_t>(mem[e])] = f;
        x[static_cast<std::size_t>(mem[t])] = -static_cast<double>(t) * f;
        if (!Finish(x, cl.value, cl.vectors)) return false;
        cl.vectors.push_back(std::move(x));
      }
    }
    return static_cast<int>(cl.vectors.size()) >= m;
  }

  // Chooses the run's operator and the way eigenvalues are counted.
  // A dense component (a tenth of its pairs linked or more) fills its factor
  // whatever the order; so does one whose breadth-first levels are wide.
  bool FactorFills(int width) const {
    const bool dense = static_cast<double>(op_.Entries(s_ + 1)) > 0.1 * s_ * static_cast<double>(s_);
    return width > std::min<double>(kMaxLevelWidth, 8 * std::sqrt(static_cast<double>(s_)) + 64) || dense;
  }
  // A large component counts on the sparse factor, analysed on another core
  // while the first steps run on B. That factor is in single precision,
  // whose range must hold B's entries and their roundings.
  bool AnalysedAside() const {
    return s_ > kDenseCount && !op_.NegativeWeights() && ThreadCount(0) >= 2 && rho_ >= kSingleRange[0] &&
           rho_ <= kSingleRange[1];
  }
  // The analysis made on the other core (none where the factor would exceed
  // its bounds, or, with `levels`, where its levels are too wide).
  std::unique_ptr<SingleShift> AnalysisAside(bool levels) {
    if (levels && FactorFills(LevelWidth(op_))) return nullptr;
    // Its factor serves counts only: shift-invert solves analyse their own.
    auto f = std::make_unique<SingleShift>();
    if (!f->Analyze(budget_.st, op_, true)) return nullptr;
    // The factor's room is mapped here too, while the steps run, rather
    // than when the first count waits for it.
    f->Reserve(budget_.st);
    return f;
  }
  void AnalyseAhead() {
    if (!AnalysedAside() || FactorFills(0)) return;
    try {
      analysis_ = std::async(std::launch::async, [this] { return AnalysisAside(true); });
    } catch (const std::system_error&) {
      // No thread to be had: Prepare tries again.
    }
  }
  void Prepare() {
    prepared_ = true;
    if (FactorFills(LevelWidth(op_))) {
      if (s_ <= kDenseCount) counting_ = Counting::Dense;
      return;
    }
    if (AnalysedAside()) {
      try {
        if (!analysis_.valid()) analysis_ = std::async(std::launch::async, [this] { return AnalysisAside(false); });
        counting_ = Counting::Sparse;
        plainCap_ = kProvisionalCap;
        analysing_ = true;
        return;
      } catch (const std::system_error&) {
        // No thread to be had: the analysis is made here.
      }
    }
    auto f = std::make_unique<SparseShift>();
    if (f->Analyze(budget_.st, op_)) factor_ = std::move(f);
    Analysed();
  }
  // Decides by the sparse factor analysed (factor_; none where it would
  // exceed its bounds) how the eigenvalues are counted and what the steps
  // run on.
  void Analysed() {
    const double sparseWork = factor_  ? factor_->FactorWork()
                              : single_ ? single_->FactorWork()
                                        : std::numeric_limits<double>::infinity();
    // The dense factor does its multiply-adds some twenty times faster.
    const double denseWork = static_cast<double>(s_) * s_ * s_ / 3 / 20;
    plainCap_ = 0;
    if ((factor_ || single_) && (s_ > kDenseCount || sparseWork <= denseWork)) {
      counting_ = Counting::Sparse;
    } else if (s_ <= kDenseCount) {
      counting_ = Counting::Dense;
    } else {
      counting_ = Counting::None;
    }
    if (!factor_ && !single_) return;
    // Negative weights may put eigenvalues above c: the steps then run on B.
    if (op_.NegativeWeights()) {
      if (counting_ == Counting::Sparse) {
        counter_ = std::move(factor_);
        counter_->CountOnly();
      }
      return;
    }
    if (counting_ != Counting::Sparse) {
      StartShiftInvert();
      return;
    }
    // The steps on B itself need no factor of their own: where the wanted
    // end of the spectrum is spread (random networks, meshes of many
    // neighbours) they converge within some hundreds of steps, sooner than a
    // factor is made and solved with. They go first, for about the time of
    // one factor (whose operations run some five times faster than those of
    // the steps), and the factor analysed counts the eigenvalues; where they
    // do not converge, the steps go on (sigma I - B)^-1.
    if (single_) {
      single_->CountOnly();
    } else {
      counter_ = std::move(factor_);
      counter_->CountOnly();
    }
    const double perStep = 2 * Work(op_) + 20.0 * s_;
    plainCap_ = static_cast<int>(std::clamp(sparseWork / (5 * perStep), 40.0, static_cast<double>(kMaxSteps)));
  }
  // The analysis made on another core, waited for.
  void JoinAnalysis() {
    if (!analysing_) return;
    analysing_ = false;
    single_ = analysis_.get();
    Analysed();
  }

  // (sigma I - B)^-1 with sigma just above the top eigenvalue c: the wanted
  // end becomes its largest values, far apart. False when it cannot be had.
  bool StartShiftInvert() {
    JoinAnalysis();
    JoinForeseen();
    if (!factor_ || factor_->Discarded()) {
      auto f = std::make_unique<SparseShift>();
      if (!f->Analyze(budget_.st, op_)) return false;
      factor_ = std::move(f);
    }
    sigma0_ = op_.c() + 1e-7 * rho_;
    shiftInvert_ = factor_->Factorize(budget_.st, sigma0_);
    return shiftInvert_;
  }
  // After the first steps on B did not converge within their share: the
  // steps start again on (sigma I - B)^-1, or go on without a bound where
  // that cannot be had. False when they had no such share.
  bool LeavePlainSteps() {
    if (analysing_) {
      // The steps stopped before the analysis told their share.
      JoinAnalysis();
      if (plainCap_ <= 0 || (main_ && main_->steps < plainCap_)) return true;
    }
    if (plainCap_ <= 0 || workSpent_ > workCap_) return false;
    plainCap_ = 0;
    if (StartShiftInvert()) {
      main_.reset();
      lastWant_ = 0;
      clusters_.clear();
      covered_ = 0;
    }
    return true;
  }

  // The number of nontrivial eigenvalues of the component above x (or a
  // bound within `off` of it, which is set), where the count may fall
  // anywhere within `margin` of x; false when it cannot be counted.
  bool CountAbove(double& x, int& count, double margin, double& off) {
    bool single = single_ && margin >= kSingleMargin * rho_;
    for (int attempt = 0; attempt < 4; ++attempt) {
      int negatives = -1;
      off = 0;
      if (counting_ == Counting::Sparse && single) {
        if (single_->Factorize(budget_.st, x)) {
          negatives = single_->NegativePivots();
          off = kSingleMargin * rho_;
        } else {
          single = false;  // a pivot near zero: the same bound in double precision
          --attempt;
          continue;
        }
      } else if (counting_ == Counting::Sparse) {
        if (!counter_) {
          auto f = std::make_unique<SparseShift>();
          if (!f->Analyze(budget_.st, op_, true)) return false;
          f->CountOnly();
          counter_ = std::move(f);
        }
        if (counter_->Factorize(budget_.st, x)) negatives = counter_->NegativePivots();
      } else if (counting_ == Counting::Dense) {
        RequireMemory(budget_.st, static_cast<std::uint64_t>(8.0 * s_ * static_cast<double>(s_)));
        Matrix m;
        ZeroMapped(m, s_);
        for (int v = 1; v <= s_; ++v) {
          m(v - 1, v - 1) += x - op_.Diagonal(v);
          for (std::size_t k = op_.Entries(v); k < op_.Entries(v + 1); ++k) {
            const int u = op_.Neighbour(k);
            if (u >= v) m(u - 1, v - 1) -= op_.Weight(k);
          }
        }
        negatives = DenseNegativePivots(m);
      } else {
        return false;
      }
      if (negatives >= 0) {
        // The constant vector's eigenvalue is c exactly.
        count = negatives - (op_.c() > x ? 1 : 0);
        return count >= 0;
      }
      x += merge_ * 0.25 * (attempt + 1);  // a zero pivot: a bound a little off
    }
    return false;
  }
  // While the steps on B converge (the main run, within its share), the
  // count that will tell whether the values wanted are simple (of the
  // eigenvalues above a bound between the last value wanted and the next)
  // is made on another core, from where those two values have nearly
  // settled (each within a quarter of their distance), or once they have
  // (`settled`): a count that the values found in the end do not bracket is
  // made again.
  void Foresee(const Run& r, int want, const std::vector<Candidate>& found, bool settled = false) {
    if (foreseeing_ || analysing_ || counting_ != Counting::Sparse || shiftInvert_ || plainCap_ <= 0 || want < 2 ||
        !main_ || &r != &*main_ || static_cast<int>(found.size()) < want || ThreadCount(0) < 2)
      return;
    const Candidate &last = found[static_cast<std::size_t>(want) - 2], &next = found[static_cast<std::size_t>(want) - 1];
    const double gap = last.value - next.value;
    if (!(gap > 8 * merge_)) return;
    if (!settled && (!(last.bound <= 0.25 * gap) || !(next.bound <= 0.25 * gap))) return;
    foreseeing_ = true;
    const double bound = 0.5 * (last.value + next.value);
    try {
      // The values may still move by a quarter of their distance.
      foreseen_ = std::async(std::launch::async, [this, bound, gap] {
        Count c{bound, -1, 0};
        if (!CountAbove(c.x, c.above, 0.25 * gap, c.off)) c.above = -1;
        return c;
      });
    } catch (const std::system_error&) {
      // No thread to be had: the count is made when it is needed.
    }
  }
  // While the foreseen count runs, the main run's Ritz vectors of the
  // values that it may confirm (the first `count` of `found`), from the
  // vectors the run kept: they are needed when it does, and the core would
  // wait meanwhile.
  void MakeAhead(const std::vector<Candidate>& found, int count) {
    ahead_.clear();
    aheadMus_.clear();
    if (!foreseen_.valid() || !main_ || !(main_->keeping || main_->caching) || main_->keptCount < main_->steps) return;
    for (std::size_t k = 0; k < found.size() && static_cast<int>(k) < count; ++k) aheadMus_.push_back(found[k].mu);
    aheadSteps_ = main_->steps;
    ahead_ = RitzVectors(*main_, aheadMus_);
  }
  // The main run's Ritz vectors for `mus`: those made ahead for the same
  // steps, the others now.
  std::vector<Vec> MainRitzVectors(const std::vector<double>& mus) {
    std::vector<Vec> out(mus.size());
    std::vector<double> rest;
    std::vector<std::size_t> where;
    for (std::size_t i = 0; i < mus.size(); ++i) {
      const auto at = std::find(aheadMus_.begin(), aheadMus_.end(), mus[i]);
      if (main_->steps == aheadSteps_ && at != aheadMus_.end()) {
        const std::size_t k = static_cast<std::size_t>(at - aheadMus_.begin());
        out[i] = std::move(ahead_[k]);
        aheadMus_[k] = std::numeric_limits<double>::quiet_NaN();  // taken
      } else {
        rest.push_back(mus[i]);
        where.push_back(i);
      }
    }
    if (!rest.empty()) {
      std::vector<Vec> made = RitzVectors(*main_, rest);
      for (std::size_t j = 0; j < where.size(); ++j) out[where[j]] = std::move(made[j]);
    }
    return out;
  }

  // The foreseen count among the others, once it is made (the factor is
  // then free for the next).
  void JoinForeseen() {
    if (!foreseen_.valid()) return;
    const Count c = foreseen_.get();
    if (c.above >= 0) counts_.push_back(c);
  }

  // The same, from the counts made before when one of their bounds lies in
  // (lo, hi), where no eigenvalue can be told apart from its neighbours.
  bool CountBetween(double lo, double hi, int& count) {
    JoinAnalysis();
    JoinForeseen();
    for (const Count& c : counts_)
      if (c.x - c.off > lo && c.x + c.off < hi) {
        count = c.above;
        return true;
      }
    Count c{0.5 * (lo + hi), 0, 0};
    if (!CountAbove(c.x, c.above, 0.5 * (hi - lo), c.off)) return false;
    counts_.push_back(c);
    count = c.above;
    return true;
  }

  // The copies of the converged values of the main run, top first, enough
  // to cover `count` ranks where they are counted: the number of
  // eigenvalues above the top value must be 0, and the count between each
  // value and the next tells its copies (a value with none is no
  // eigenvalue and is dropped). With `all` (the space was invariant, or
  // nearly), they must account for every eigenvalue.
  bool Assign(const std::vector<Candidate>& found, int count, bool nearly) {
    // What an earlier call found without counts stays while the values
    // agree: its copies were found one run at a time.
    bool agree = counting_ == Counting::None && !clusters_.empty() && clusters_.size() <= found.size();
    for (std::size_t k = 0; agree && k < clusters_.size(); ++k)
      agree = std::fabs(clusters_[k].value - found[k].value) <= merge_ && !clusters_[k].vectors.empty();
    std::vector<Cluster> before;
    if (agree) before.swap(clusters_);
    clusters_.clear();
    covered_ = 0;
    if (found.empty()) return false;
    const bool all = main_->invariant || nearly;  // every distinct eigenvalue is among them
    if (all && found.size() <= 3 && Traces(found)) return true;
    const std::size_t last = all ? found.size() : found.size() - 1;
    if (counting_ != Counting::None) {
      // Converged values each lie within their residual bound (far below
      // merge_) of an eigenvalue, a different one for each. When as many
      // eigenvalues lie above a bound below the first `simple` values as
      // there are values, each is simple and none was missed: one count
      // instead of one for each value and one above them.
      const std::size_t simple = std::min(static_cast<std::size_t>(std::max(count, 1)), last);
      if (!all && simple >= 1 && simple < found.size()) {
        const double lo = found[simple].value + merge_, hi = found[simple - 1].value - merge_;
        int n = 0;
        if (lo < hi && CountBetween(lo, hi, n) && n == static_cast<int>(simple)) {
          for (std::size_t k = 0; k < simple; ++k) clusters_.push_back({found[k].value, 1, {}, found[k].mu});
          covered_ = n;
          return true;
        }
      }
      int above = 0;
      if (!CountBetween(found[0].value + merge_, found[0].value + 4 * merge_, above)) return false;
      if (above != 0) return false;  // the steps missed eigenvalues above the top one
      std::size_t k = 0;
      for (; k < last && above < count; ++k) {
        const double lo = k + 1 < found.size() ? found[k + 1].value + merge_ : found[k].value - rho_ - 1;
        int n = 0;
        if (!CountBetween(lo, found[k].value - merge_, n)) return false;
        if (n < above) return false;
        if (n > above) clusters_.push_back({found[k].value, n - above, {}, found[k].mu});
        above = n;
      }
      covered_ = above;
      // Counted down to the last of all values: they must be all there are.
      return !(all && k == found.size()) || covered_ == s_ - 1;
    }
    // Nothing counts: the values are taken top down, each with its vector
    // verified, as many as the ranks need if each were simple (one at a time
    // where the steps spanned all values, which may have many copies each);
    // then runs from new starts with every vector found taken out must find
    // nothing above the last value taken. What they find above it is a copy
    // (or a value the steps missed) and joins the list, and another run
    // follows.
    std::vector<double> mus;
    for (std::size_t k = before.size(); k < last; ++k) mus.push_back(found[k].mu);
    std::vector<Vec> made = RitzVectors(*main_, mus);
    std::vector<Cluster> pool(before.begin(), before.end());
    for (std::size_t k = before.size(); k < last; ++k) {
      Cluster c{found[k].value, 1, {}, found[k].mu};
      Vec& x = made[k - before.size()];
      if (!Finish(x, c.value, c.vectors)) continue;
      c.vectors.push_back(std::move(x));
      pool.push_back(std::move(c));
    }
    if (pool.empty()) return false;
    std::size_t taken = std::max(before.size(), all ? std::size_t{1}
                                                    : std::min(pool.size(), static_cast<std::size_t>(std::max(1, count))));
    for (std::size_t k = 0; k < taken; ++k) {
      covered_ += pool[k].count;
      clusters_.push_back(std::move(pool[k]));
    }
    // At most one run for each eigenvector of the component.
    for (int runs = 0; runs < s_; ++runs) {
      if (covered_ >= s_ - 1) return true;
      const double floor = clusters_.back().value - merge_;
      std::vector<const Vec*> known;
      for (const Cluster& c : clusters_)
        for (const Vec& x : c.vectors) known.push_back(&x);
      Run run = NewRun(known);
      std::vector<Candidate> more;
      if (!Converge(run, 1, floor, more)) return false;
      if (more.empty() || more[0].value < floor) {
        if (covered_ >= count || taken == pool.size()) return true;
        clusters_.push_back(std::move(pool[taken++]));
        ++covered_;
        continue;
      }
      std::vector<Vec> x = RitzVectors(run, {more[0].mu});
      Cluster* same = nullptr;
      for (Cluster& c : clusters_)
        if (std::fabs(c.value - more[0].value) <= merge_) same = &c;
      if (same) {
        if (!Finish(x[0], same->value, same->vectors)) return false;
        same->vectors.push_back(std::move(x[0]));
        ++same->count;
      } else {
        Cluster c{more[0].value, 1, {}, 0};
        if (!Finish(x[0], c.value, c.vectors)) return false;
        c.vectors.push_back(std::move(x[0]));
        clusters_.insert(std::upper_bound(clusters_.begin(), clusters_.end(), c,
                                          [](const Cluster& a, const Cluster& b) { return a.value > b.value; }),
                         std::move(c));
      }
      ++covered_;
    }
    return false;
  }

  // When the steps spanned an invariant space of at most three values, no
  // other value has an eigenvector (the start vector meets every one): their
  // copies m solve sum m = s - 1, sum m v = trace(B) - c, sum m v^2 =
  // trace(B^2) - c^2.
  bool Traces(const std::vector<Candidate>& found) {
    double trace = 0, square = 0;
    std::vector<std::pair<int, double>> row;
    for (int v = 1; v <= s_; ++v) {
      row.clear();
      row.emplace_back(v, op_.Diagonal(v));
      for (std::size_t k = op_.Entries(v); k < op_.Entries(v + 1); ++k) row.emplace_back(op_.Neighbour(k), op_.Weight(k));
      std::sort(row.begin(), row.end());
      for (std::size_t a = 0; a < row.size();) {
        double sum = 0;
        std::size_t b = a;
        for (; b < row.size() && row[b].first == row[a].first; ++b) sum += row[b].second;
        if (row[a].first == v) trace += sum;
        square += sum * sum;
        a = b;
      }
    }
    const double c = op_.c();
    const int k = static_cast<int>(found.size());
    Matrix m(k, k);
    Eigen::VectorXd rhs(k);
    const double moments[3] = {static_cast<double>(s_ - 1), trace - c, square - c * c};
    for (int p = 0; p < k; ++p) {
      rhs[p] = moments[p];
      for (int q = 0; q < k; ++q) m(p, q) = std::pow(found[static_cast<std::size_t>(q)].value, p);
    }
    const Eigen::VectorXd copies = m.colPivHouseholderQr().solve(rhs);
    int total = 0;
    std::vector<int> whole(static_cast<std::size_t>(k));
    for (int q = 0; q < k; ++q) {
      const double r = std::nearbyint(copies[q]);
      if (!(std::fabs(copies[q] - r) < 1e-3) || r < 1) return false;
      whole[static_cast<std::size_t>(q)] = static_cast<int>(r);
      total += static_cast<int>(r);
    }
    if (total != s_ - 1) return false;
    for (int q = 0; q < k; ++q)
      clusters_.push_back({found[static_cast<std::size_t>(q)].value, whole[static_cast<std::size_t>(q)], {},
                           found[static_cast<std::size_t>(q)].mu});
    covered_ = total;
    return true;
  }

  // A new run from a random start orthogonal to the all-ones vector and to
  // `deflate` (orthonormalised).
  Run NewRun(const std::vector<const Vec*>& deflate) {
    Run r;
    for (const Vec* d : deflate) {
      Vec x = *d;
      RemoveMean(x);
      for (const Vec& e : r.deflated) Orthogonalize(x, e);
      const double len = Norm(x);
      if (len > 0.5) {
        Scale(x, 1 / len);
        r.deflated.push_back(std::move(x));
      }
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
      r.start.assign(static_cast<std::size_t>(s_) + 1, 0.0);
      for (int v = 1; v <= s_; ++v) r.start[static_cast<std::size_t>(v)] = budget_.st.random.Uniform() - 0.5;
      Project(r, r.start);
      const double len = Norm(r.start);
      if (len > 1e-3) {
        Scale(r.start, 1 / len);
        break;
      }
    }
    r.v = r.start;
    r.previous.assign(r.v.size(), 0.0);
    // Kept for the steps on (sigma I - B)^-1, which are few, and where the
    // whole space would fit in the bound; long runs on large components go
    // without. Only where the room allows the whole bound.
    r.keeping = (shiftInvert_ || 8.0 * s_ * std::min(kMaxSteps, s_) <= kKeepBytes) &&
                static_cast<double>(s_) * 8 * 32 <= kKeepBytes &&
                2 * kKeepBytes <= static_cast<double>(MemoryRoom(budget_.st.platform.QueryMemory()));
    r.caching = !r.keeping && !shiftInvert_ && plainCap_ > 0 && 8.0 * s_ * (plainCap_ + 1) <= kKeepBytes &&
                2 * kKeepBytes <= static_cast<double>(MemoryRoom(budget_.st.platform.QueryMemory()));
    if (r.caching) {
      // Room for every step of the share at once, in huge pages where the
      // system has them: growing it step by step copies it, and fills it
      // anew page by page.
      r.kept.resize(s_, plainCap_ + 1);
      AdviseHugePages(r.kept);
    }
    if (r.keeping || r.caching) Keep(r);
    r.nextCheck = budget_.firstCheck > 0 ? budget_.firstCheck : 4;
    return r;
  }

  // Appends the run's current vector to the kept ones.
  void Keep(Run& r) const {
    if (r.keptCount == r.kept.cols()) r.kept.conservativeResize(s_, std::max<Eigen::Index>(16, 2 * r.keptCount));
    // The room's pages mapped some columns ahead at a time (most runs use a
    // part of it only).
    constexpr Eigen::Index kAhead = 32;
    if (r.keptCount % kAhead == 0)
      PopulatePages(r.kept.col(r.keptCount).data(),
                    static_cast<std::size_t>(std::min(kAhead, r.kept.cols() - r.keptCount) * s_) * sizeof(double));
    r.kept.col(r.keptCount++) = Eigen::Map<const Eigen::VectorXd>(r.v.data() + 1, s_);
  }

  void Project(const Run& r, Vec& x) const {
    RemoveMean(x);
    for (const Vec& d : r.deflated) Orthogonalize(x, d);
  }

  double MuOf(double value) const {
    if (!shiftInvert_) return value;
    return value < sigma0_ ? 1 / (sigma0_ - value) : std::numeric_limits<double>::infinity();
  }
  double ValueOf(double mu) const {
    if (!shiftInvert_) return mu;
    return mu > 0 ? sigma0_ - 1 / mu : -std::numeric_limits<double>::infinity();
  }
  // The multiply-adds of one step: the product (two triangular solves with
  // the factor, or a pass over the rows) and the vector operations.
  double PerStep() const { return (shiftInvert_ ? 2 * factor_->Entries() : Work(op_)) + 10.0 * s_; }

  // One Lanczos step. While the vectors are kept, the new one is made
  // orthogonal to all of them (twice): the space then closes cleanly where it
  // is invariant, and no copy of a converged value appears. Without them
  // (long runs on large components) orthogonality is lost as values
  // converge, and copies of them appear in T, which Candidates merges.
  void Step(Run& r, Vec& w) const {
    if (shiftInvert_) {
      factor_->Solve(r.v, w);
    } else {
      product_.Apply(r.v, w);
    }
    // The passes over the vectors are few and fused: a long run is bound by
    // them as much as by the products.
    const std::size_t end = w.size();
    double sum = 0;
    for (std::size_t i = 1; i < end; ++i) sum += w[i];
    const double mean = sum / s_;
    double a = 0;
    for (std::size_t i = 1; i < end; ++i) {
      w[i] -= mean;
      a += r.v[i] * w[i];
    }
    if (!r.deflated.empty()) {
      for (const Vec& d : r.deflated) Orthogonalize(w, d);
      a = Dot(r.v, w);
    }
    const double bPrevious = r.beta.empty() ? 0 : r.beta.back();
    double a2 = 0;
    for (std::size_t i = 1; i < end; ++i) {
      w[i] -= a * r.v[i] + bPrevious * r.previous[i];
      a2 += r.v[i] * w[i];
    }
    double b2 = 0;
    if (r.keeping) {
      Eigen::Map<Eigen::VectorXd> wm(w.data() + 1, s_);
      const auto kept = r.kept.leftCols(r.keptCount);
      for (int pass = 0; pass < 2; ++pass) {
        const Eigen::VectorXd h = kept.transpose() * wm;
        wm.noalias() -= kept * h;
        a += h[r.keptCount - 1];
      }
      b2 = wm.squaredNorm();
    } else {
      // A second pass against the current vector keeps alpha exact.
      for (std::size_t i = 1; i < end; ++i) {
        w[i] -= a2 * r.v[i];
        b2 += w[i] * w[i];
      }
      a += a2;
    }
    const double b = std::sqrt(b2);
    r.alpha.push_back(a);
    r.beta.push_back(b);
    ++r.steps;
    r.scale = std::max(r.scale, std::fabs(a) + b + bPrevious);
    if (!(b > 1e-10 * r.scale)) {
      r.invariant = true;
      return;
    }
    if (b <= 1e-6 * r.scale) r.nearlyInvariant = true;
    std::swap(r.previous, r.v);
    r.v.swap(w);
    Scale(r.v, 1 / b);
  }

  // Steps until the `want` largest distinct Ritz values (or, with `want`
  // 0, all those down to `target`) have converged, or the space is
  // invariant (Candidates). False when the bound of steps is reached first.
  bool Converge(Run& r, int want, double target, std::vector<Candidate>& found) {
    Vec w(static_cast<std::size_t>(s_) + 1, 0.0);
    const int maxSteps = std::min(budget_.MaxSteps(PerStep()), 20 * s_ + 20);
    std::optional<Mark> mark;
    for (;;) {
      if (r.steps >= r.nextCheck || r.invariant) {
        if (Candidates(r, want, target, found)) {
          // Values that converged past the steps' share do not count.
          if (!analysing_ || r.steps <= kJoinSteps || !TakeAnalysis(r, mark)) return true;
          continue;
        }
        Foresee(r, want, found);
        r.nextCheck = std::max(r.steps + 4, r.steps + r.steps / 8);
      }
      // The steps' share is that of the analysis taken at a fixed step, so
      // that it (and the layout) does not depend on how soon it came.
      if (analysing_ && r.steps >= kJoinSteps) {
        if (r.steps == kJoinSteps && !mark && !AnalysisReady(r)) {
          mark = MarkOf(r);
        } else if (!mark || AnalysisReady(r) || r.steps >= plainCap_) {
          if (TakeAnalysis(r, mark)) continue;
        }
      }
      if (r.steps >= maxSteps || workSpent_ > workCap_ || (!shiftInvert_ && plainCap_ > 0 && r.steps >= plainCap_)) {
        if (analysing_ && mark && TakeAnalysis(r, mark)) continue;
        return false;
      }
      Step(r, w);
      workSpent_ += PerStep();
      budget_.Progress();
      if (r.keeping && !r.invariant) {
        if (static_cast<double>(r.keptCount + 1) * 8 * s_ > kKeepBytes) {
          // Too many to keep: the run starts again from its start vector
          // without them.
          Run again;
          again.start = std::move(r.start);
          again.deflated = std::move(r.deflated);
          again.v = again.start;
          again.previous.assign(again.v.size(), 0.0);
          again.keeping = false;
          again.nextCheck = budget_.firstCheck > 0 ? budget_.firstCheck : 4;
          r = std::move(again);
        } else {
          Keep(r);
        }
      } else if (r.caching && !r.invariant) {
        if (static_cast<double>(r.keptCount + 1) * 8 * s_ > kKeepBytes) {
          r.caching = false;  // the Ritz vectors are made by running the steps again
          r.kept.resize(0, 0);
          r.keptCount = 0;
        } else {
          Keep(r);
        }
      }
    }
  }

  // A run as it stood at the step where the analysis was due: what the
  // steps after it change (the vectors kept beyond keptCount are written
  // again the same).
  struct Mark {
    int steps = 0, nextCheck = 0;
    Vec v, previous;
    bool nearlyInvariant = false;
    double scale = 0, workSpent = 0;
    Eigen::Index keptCount = 0;
  };
  Mark MarkOf(const Run& r) const {
    return {r.steps, r.nextCheck, r.v, r.previous, r.nearlyInvariant, r.scale, workSpent_, r.keptCount};
  }
  bool AnalysisReady(const Run& r) const {
    return r.steps >= budget_.holdAnalysis && analysis_.valid() &&
           analysis_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
  // The analysis, waited for; when the steps went past the share it tells,
  // the run is taken back to the mark, to go on from there as if it had
  // come then (the same steps, the same numbers). True when it was.
  bool TakeAnalysis(Run& r, std::optional<Mark>& mark) {
    JoinAnalysis();
    if (!mark || shiftInvert_ || plainCap_ <= 0 || r.steps <= plainCap_) {
      mark.reset();
      return false;
    }
    const std::size_t at = static_cast<std::size_t>(mark->steps);
    r.alpha.resize(at);
    r.beta.resize(at);
    r.steps = mark->steps;
    r.nextCheck = mark->nextCheck;
    r.v = std::move(mark->v);
    r.previous = std::move(mark->previous);
    r.invariant = false;
    r.nearlyInvariant = mark->nearlyInvariant;
    r.scale = mark->scale;
    r.keptCount = mark->keptCount;
    workSpent_ = mark->workSpent;
    mark.reset();
    return true;
  }

  // The distinct Ritz values of the run's T, largest first, each with the
  // bound of its residual: the `want` largest, or (want 0) those down to
  // `target`. True when they have converged (with want 0, when the last of
  // them is `target`), or when the space is invariant (then `out` holds
  // every value of T, all exact).
  bool Candidates(const Run& r, int want, double target, std::vector<Candidate>& out) const {
    out.clear();
    const int k = r.steps;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (int i = 0; i < k; ++i) {
      const double off = (i > 0 ? std::fabs(r.beta[static_cast<std::size_t>(i) - 1]) : 0) +
                         (i + 1 < k ? std::fabs(r.beta[static_cast<std::size_t>(i)]) : 0);
      lo = std::min(lo, r.alpha[static_cast<std::size_t>(i)] - off);
      hi = std::max(hi, r.alpha[static_cast<std::size_t>(i)] + off);
    }
    const double margin = 1e-12 * r.scale + std::numeric_limits<double>::min();
    lo -= margin;
    hi += margin;
    const double bK = r.beta[static_cast<std::size_t>(k) - 1];
    double upper = hi;
    for (int rank = 1; rank <= k; ++rank) {
      const double mu = LargestEigenvalue(r.alpha, r.beta, k, rank, lo, upper);
      upper = mu + margin;
      const double value = ValueOf(mu);
      const Eigen::VectorXd y = TridiagonalVector(r.alpha, r.beta, k, mu, r.scale);
      const double bound = r.invariant ? 0 : std::fabs(bK * y[k - 1]);
      if (!out.empty() && out.back().value - value <= merge_) {
        // A copy that the lost orthogonality made (or one too close to tell).
        if (bound < out.back().bound) out.back().bound = bound, out.back().mu = mu;
        continue;
      }
      const bool enough = want > 0 ? static_cast<int>(out.size()) >= want : value < target - merge_;
      if (enough && !r.invariant) break;
      out.push_back({value, mu, bound});
    }
    if (r.invariant) return true;
    if (r.nearlyInvariant) {
      // Every value of T, for Assign to verify as all there are.
      for (int rank = 1; rank <= k; ++rank) {
        const double mu = LargestEigenvalue(r.alpha, r.beta, k, rank, lo, hi);
        const double value = ValueOf(mu);
        bool known = false;
        for (const Candidate& c : out) known = known || std::fabs(c.value - value) <= merge_;
        if (!known) out.push_back({value, mu, 0});
      }
      std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.value > b.value; });
      return true;
    }
    const double tight = kConverged * r.scale;
    for (std::size_t i = 0; i < out.size(); ++i) {
      double allowed = tight;
      if (want > 0 && static_cast<int>(i) + 1 == want) {
        // The last value wanted only bounds those above it, or shows that
        // none lies above `target`: a quarter of its distance from them
        // is close enough.
        const double above = i > 0 ? out[i - 1].mu : std::isfinite(target) ? MuOf(target) : out[i].mu;
        if (above > out[i].mu) allowed = std::max(tight, 0.25 * (above - out[i].mu));
      }
      if (!(out[i].bound <= allowed)) return false;
    }
    if (want > 0) return static_cast<int>(out.size()) >= want;
    return !out.empty() && std::fabs(out.back().value - target) <= merge_;
  }

  // Ritz vectors of the run for the Ritz values `mus` (as its operator
  // has them), from the kept vectors or by running the steps again.
  std::vector<Vec> RitzVectors(const Run& r, const std::vector<double>& mus) {
    const int k = r.steps;
    std::vector<Eigen::VectorXd> y;
    for (const double mu : mus) y.push_back(TridiagonalVector(r.alpha, r.beta, k, mu, r.scale));
    RequireMemory(budget_.st, static_cast<std::uint64_t>(8.0 * s_ * (mus.size() + 3)));
    std::vector<Vec> x(mus.size(), Vec(static_cast<std::size_t>(s_) + 1, 0.0));
    auto add = [&](int i, const Vec& v) {
      for (std::size_t j = 0; j < mus.size(); ++j) {
        const double f = y[j][i];
        for (std::size_t e = 1; e < v.size(); ++e) x[j][e] += f * v[e];
      }
    };
    if ((r.keeping || r.caching) && r.keptCount >= k) {
      for (std::size_t j = 0; j < mus.size(); ++j)
        Eigen::Map<Eigen::VectorXd>(x[j].data() + 1, s_).noalias() = r.kept.leftCols(k) * y[j];
      return x;
    }
    Run again;
    again.start = r.start;
    again.deflated = r.deflated;
    again.v = r.start;
    again.previous.assign(r.v.size(), 0.0);
    again.keeping = false;
    Vec w(static_cast<std::size_t>(s_) + 1, 0.0);
    for (int i = 0; i < k; ++i) {
      add(i, again.v);
      if (i + 1 < k) {
        Step(again, w);
        budget_.Progress();
      }
    }
    return x;
  }

  // Makes x a unit vector orthogonal to the all-ones vector and to the
  // copies found before, and checks that it is an eigenvector of `value`:
  // its residual against the size of B, and its Rayleigh quotient.
  bool Finish(Vec& x, double value, const std::vector<Vec>& copies) {
    RemoveMean(x);
    for (int pass = 0; pass < 2; ++pass)
      for (const Vec& c : copies) Orthogonalize(x, c);
    const double len = Norm(x);
    if (!(len > 0) || !std::isfinite(len)) return false;
    Scale(x, 1 / len);
    Vec bx;
    product_.Apply(x, bx);
    const double quotient = Dot(x, bx);
    double residual = 0;
    for (std::size_t i = 1; i < x.size(); ++i) residual += (bx[i] - value * x[i]) * (bx[i] - value * x[i]);
    return std::sqrt(residual) <= kResidual * rho_ && std::fabs(quotient - value) <= merge_;
  }
};

// The layout's eigenvalues and eigenvectors on the whole network, ranked
// over all components. The top eigenvalue c of B has one copy for each
// component but the first (the components' own constant vectors, less the
// all-ones direction); with no negative weight every other eigenvalue lies
// below it, so those copies come first and need no solver. Every other
// eigenvalue belongs to a component and comes from that component's
// spectrum, so that components alike give their eigenvalues once each, as
// the matrix has them.
class Spectral {
 public:
  Spectral(Budget& budget, const LaplacianOperator& op, int threads)
      : budget_(budget),
        op_(op),
        n_(op.n()),
        c_(op.c()),
        copies_(std::max(0, op.Components() - 1)),
        team_(TeamSize(threads, op)),
        threads_(threads),
        copiesFirst_(!op.NegativeWeights()) {}

  // A rank's place: a copy of c (piece -1), or a cluster of a component.
  struct Ranked {
    double value;
    int piece;
    int cluster;
  };

  // Makes the eigenvalues of ranks up to `rank` (1 the largest, each as
  // often as it occurs, at most n - 1 of them) known. False when they could
  // not be verified.
  bool Know(int rank) {
    rank = std::min(rank, n_ - 1);
    if (rank <= known_) return true;
    if (!copiesFirst_ || rank > copies_) {
      if (!built_) BuildPieces();
      built_ = true;
      const int perPiece = copiesFirst_ ? rank - copies_ : rank;
      for (PieceOf& p : pieces_)
        if (!p.spectrum->Know(perPiece)) return false;
    }
    // The ranked list: the copies of c, then every value each component
    // knows, largest first (ties in the order of the components).
    ranked_.clear();
    for (int k = 0; k < copies_; ++k) ranked_.push_back({c_, -1, -1});
    for (std::size_t p = 0; p < pieces_.size(); ++p) {
      const std::vector<Cluster>& clusters = pieces_[p].spectrum->Clusters();
      for (std::size_t k = 0; k < clusters.size(); ++k)
        for (int copy = 0; copy < clusters[k].count; ++copy)
          ranked_.push_back({clusters[k].value, static_cast<int>(p), static_cast<int>(k)});
    }
    std::stable_sort(ranked_.begin(), ranked_.end(), [](const Ranked& a, const Ranked& b) { return a.value > b.value; });
    known_ = rank;
    return true;
  }

  // The eigenvalue of a known rank; c for rank 0, nothing (-inf) beyond
  // n - 1.
  double Value(int rank) const {
    if (rank == 0) return c_;
    if (rank > n_ - 1 || rank > static_cast<int>(ranked_.size())) return -std::numeric_limits<double>::infinity();
    return ranked_[static_cast<std::size_t>(rank) - 1].value;
  }
  const Ranked& At(int rank) const { return ranked_[static_cast<std::size_t>(rank) - 1]; }

  // The ranks of the eigenvalue of `rank` in the order their vectors are
  // taken: `rank` itself, the equal ones after it, then those before it.
  std::vector<int> Copies(int rank) const {
    std::vector<int> out{rank};
    const double value = Value(rank);
    const int last = std::min(known_, static_cast<int>(ranked_.size()));
    for (int r = rank + 1; r <= last && std::fabs(Value(r) - value) < kSame; ++r) out.push_back(r);
    for (int r = rank - 1; r >= 1 && std::fabs(Value(r) - value) < kSame; --r) out.push_back(r);
    return out;
  }

  // Copy `copy` (0, 1, 2) of a cluster's eigenvectors on the whole network.
  // False when the cluster has fewer copies (`tooFew`) or when they could
  // not be verified.
  bool ClusterVector(int piece, int cluster, int copy, Vec& x, bool& tooFew) {
    PieceOf& p = pieces_[static_cast<std::size_t>(piece)];
    if (!p.spectrum->Vectors(static_cast<std::size_t>(cluster), copy + 1, tooFew)) return false;
    const Vec& local = p.spectrum->Clusters()[static_cast<std::size_t>(cluster)].vectors[static_cast<std::size_t>(copy)];
    if (p.vertices.empty()) {
      x = local;
    } else {
      x.assign(static_cast<std::size_t>(n_) + 1, 0.0);
      for (std::size_t k = 0; k < p.vertices.size(); ++k) x[static_cast<std::size_t>(p.vertices[k])] = local[k + 1];
    }
    return true;
  }

  // The eigenvalue c from the components' constant vectors: a random
  // unit vector of their span that sums to 0, made orthogonal to the others
  // and of length 1, failing when its length is 0.01 or less; up to 4
  // attempts.
  bool ComponentVector(const std::vector<const Vec*>& others, Vec& x) {
    const std::vector<int>& comp = op_.Component();
    const std::vector<int>& size = op_.ComponentSizes();
    for (int attempt = 0; attempt < 4; ++attempt) {
      Vec value(size.size());
      for (std::size_t c = 0; c < size.size(); ++c)
        value[c] = budget_.st.random.Uniform() / std::sqrt(static_cast<double>(size[c]));
      x.assign(static_cast<std::size_t>(n_) + 1, 0.0);
      for (int v = 1; v <= n_; ++v) x[static_cast<std::size_t>(v)] = value[static_cast<std::size_t>(comp[static_cast<std::size_t>(v)])];
      if (OrthogonalUnit(x, others, false)) return true;
    }
    return false;
  }

  // Orthogonal to 1 and to the others, then of length 1; false when too
  // little is left (length 0.01 or less). Every eigenvector but those of c
  // sums to 0 on each component, so such a vector loses what rounding left
  // of the components' constant vectors (`components`).
  bool OrthogonalUnit(Vec& a, const std::vector<const Vec*>& others, bool components) const {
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

 private:
  struct PieceOf {
    std::vector<int> vertices;  // the component's vertices (empty: all of the network)
    std::unique_ptr<LaplacianOperator> op;
    std::unique_ptr<ComponentSpectrum> spectrum;
  };
  Budget& budget_;
  const LaplacianOperator& op_;
  int n_;
  double c_;
  int copies_;
  ThreadTeam team_;
  int threads_;
  bool copiesFirst_;  // no negative weight: c is the top eigenvalue
  std::vector<PieceOf> pieces_;
  std::vector<Ranked> ranked_;
  int known_ = 0;
  bool built_ = false;

  // The components with lines, each with its operator (the network's own
  // when it is one component), made when first needed: a network of many
  // components whose ranks all fall on the copies of c needs none.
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
      const LaplacianOperator* op = &op_;
      if (size != n_) {
        p.vertices.assign(order.begin() + first[c], order.begin() + first[c + 1]);
        p.op = std::make_unique<LaplacianOperator>(op_.Restrict(p.vertices, local));
        op = p.op.get();
      }
      const bool shared = team_.size() > 1 && (threads_ > 0 || Work(*op) >= 1e6);
      p.spectrum = std::make_unique<ComponentSpectrum>(budget_, *op, team_, shared);
      pieces_.push_back(std::move(p));
    }
  }
};

std::string ValueLine(int rank, double value) {
  return "  " + std::to_string(rank) + ". Eigenvalue    " + RealToStr(30, 20, value);
}

}  // namespace

void AdviseWholeHugePages(void* data, std::size_t bytes) { AdviseHugePages(data, bytes); }

namespace {
template <class Shift>
bool CountOn(State& st, const LaplacianOperator& op, double x, int& count) {
  Shift f;
  if (!f.Analyze(st, op, true)) return false;
  f.CountOnly();
  if (!f.Factorize(st, x)) return false;
  count = f.NegativePivots();
  return true;
}
}  // namespace

bool CountEigenvaluesAbove(State& st, const LaplacianOperator& op, double x, int& count, bool single) {
  return single ? CountOn<SingleShift>(st, op, x, count) : CountOn<SparseShift>(st, op, x, count);
}

bool LaplacianOperator::Build(const net1& net, char mode) {
  n_ = net.dimen;
  const std::size_t rows = static_cast<std::size_t>(n_) + 1;
  AssignWithHugePages(deg_, rows, 0.0);
  AssignWithHugePages(start_, rows + 1, std::size_t{0});
  bool ok = true;
  auto weightOf = [&](const lines& r) {
    if (mode == 's') return r.val;
    if (mode == 'n') return 1.0;
    if (r.val == 0) ok = false;
    return r.val == 0 ? 0.0 : 1 / r.val;
  };
  // Two passes over the lines (the rows' lengths and degrees, then the
  // rows) rather than a copy of them: large arrays are fresh memory, each
  // of whose pages costs a fault.
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    const double w = weightOf(r);
    deg_[static_cast<std::size_t>(r.i())] += w;
    deg_[static_cast<std::size_t>(r.j())] += w;
    ++start_[static_cast<std::size_t>(r.i()) + 1];
    ++start_[static_cast<std::size_t>(r.j()) + 1];
  });
  for (std::size_t v = 1; v <= rows; ++v) start_[v] += start_[v - 1];
  neighbour_.resize(start_[rows]);
  weight_.resize(start_[rows]);
  std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    const double w = weightOf(r);
    const std::size_t i = static_cast<std::size_t>(r.i()), j = static_cast<std::size_t>(r.j());
    neighbour_[fill[i]] = r.j();
    weight_[fill[i]++] = w;
    neighbour_[fill[j]] = r.i();
    weight_[fill[j]++] = w;
  });
  c_ = 0;
  for (int v = 1; v <= n_; ++v) c_ = std::max(c_, deg_[static_cast<std::size_t>(v)]);
  unitWeights_ = std::all_of(weight_.begin(), weight_.end(), [](double w) { return w == 1; });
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
  for (int v = 1; v <= n_; ++v)
    for (std::size_t k = start_[static_cast<std::size_t>(v)]; k < start_[static_cast<std::size_t>(v) + 1]; ++k) {
      const int a = find(v), b = find(neighbour_[k]);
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
  p.unitWeights_ = unitWeights_;
  p.components_ = 1;
  p.component_.assign(rows, 0);
  p.componentSize_.assign(1, p.n_);
  return p;
}

double LaplacianOperator::RowAbsSum(int v) const {
  const std::size_t r = static_cast<std::size_t>(v);
  double s = std::fabs(c_ - deg_[r]);
  for (std::size_t k = start_[r]; k < start_[r + 1]; ++k) s += std::fabs(weight_[k]);
  return s;
}

bool LaplacianOperator::NegativeWeights() const {
  for (const double w : weight_)
    if (w < 0) return true;
  return false;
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
  if (unitWeights_) {
    // Every line of weight 1 (most networks laid out): the same sums
    // without a pass over the weights, which are most of the product's
    // memory traffic.
    for (std::size_t v = static_cast<std::size_t>(first); v < static_cast<std::size_t>(last); ++v) {
      double s = (c_ - deg_[v]) * x[v];
      for (std::size_t k = start_[v]; k < start_[v + 1]; ++k) s += x[static_cast<std::size_t>(neighbour_[k])];
      y[v] = s;
    }
    return;
  }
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
// With `rescue` every component of at most kDenseRescue vertices is solved
// densely; without, a failure to verify that such a solve could mend sets
// `retry` and reports nothing.
EigenResult ComputeEigenvectorLayout(State& st, net1* net, int ra, int rj, int ri, int steps, char mode,
                                     int threads, double workLimit, int holdAnalysis, bool rescue, bool& retry) {
  EigenResult res;
  res.ra = ra, res.rj = rj, res.ri = ri;
  LaplacianOperator op;
  if (!op.Build(*net, mode)) {
    ReportLine(st, "Value of line 0 exists - cannot use dissimilarities!");
    return res;
  }
  const int n = net->dimen;
  // A rank beyond the eigenvalues stays so (the ranks are only raised), and
  // nothing needs to be computed to say so.
  if (ri > n - 1) {
    ReportLine(st, "Selected eigenvalue does not exist!");
    return res;
  }
  const int shownA = ra, shownJ = rj, shownI = ri;
  Budget budget{st, steps, workLimit};
  budget.holdAnalysis = holdAnalysis;
  budget.stepsExpected = 2.0 * kMaxSteps;
  budget.rescue = rescue;
  Spectral sp(budget, op, threads);
  const std::vector<int>& sizes = op.ComponentSizes();
  const bool mendable = !rescue && std::any_of(sizes.begin(), sizes.end(), [](int size) {
    return size > kDenseAlways && size <= kDenseRescue;
  });
  auto fail = [&] {
    if (mendable) {
      retry = true;
      return res;
    }
    res.failed = true;
    res.ra = ra, res.rj = rj, res.ri = ri;
    ReportLine(st, "The eigenvalues did not converge: nothing is placed.");
    return res;
  };
  // The ranks whose values must be known: equal ranks take their vectors
  // from the copies after them too.
  auto needed = [](int a, int j, int i) { return i + (a == j && j == i ? 2 : j == i ? 1 : 0); };
  std::array<double, 3> lambda{};
  // The ranks rise past equal eigenvalues for as long as the last one stays
  // within the network. A raise that takes it beyond n is kept and ends the
  // search: such a rank has no eigenvalue, which is said below, and the line
  // logs the ranks as raised, so that it replays to the same answer. The
  // copies are counted, so each raise is a look-up.
  for (;;) {
    if (!sp.Know(needed(ra, rj, ri))) return fail();
    lambda = {sp.Value(ra), sp.Value(rj), sp.Value(ri)};
    int nj = rj, ni = ri;
    if (ra != rj && std::fabs(lambda[0] - lambda[1]) < kSame) ++nj, ++ni;
    if (nj != ni && std::fabs(lambda[2] - lambda[1]) < kSame) ++ni;
    const bool raised = nj != rj || ni != ri;
    rj = nj, ri = ni;
    if (!raised || ri > n) break;
  }
  res.ra = ra, res.rj = rj, res.ri = ri;
  res.values = lambda;
  if (ri > n - 1) {
    ReportLine(st, "Selected eigenvalue does not exist!");
    return res;
  }
  // The rank each vector is taken from: equal ranks take the copies of
  // their eigenvalue, E2 and E3 orthogonal to E1 (and to each other).
  std::array<int, 3> from{ra, rj, ri};
  bool enough = true;
  auto copies = [&](int rank, int count, int slot) {
    const std::vector<int> c = sp.Copies(rank);
    if (static_cast<int>(c.size()) < count) enough = false;
    for (int k = 0; enough && k < count; ++k) from[static_cast<std::size_t>(slot + k)] = c[static_cast<std::size_t>(k)];
  };
  if (ra == rj && rj == ri) {
    copies(ra, 3, 0);
  } else if (ra == rj) {
    copies(ra, 2, 0);
  } else if (rj == ri) {
    copies(rj, 2, 1);
  }
  auto& E = res.vectors;
  std::vector<const Vec*> made;
  // Ranks of one cluster of a component take its copies in turn.
  std::vector<std::pair<int, int>> taken;
  for (int k = ra > 0 ? 0 : 1; enough && k < 3; ++k) {
    Vec& x = E[static_cast<std::size_t>(k)];
    const Spectral::Ranked& at = sp.At(from[static_cast<std::size_t>(k)]);
    if (at.piece < 0) {
      enough = sp.ComponentVector(made, x);
    } else {
      const int copy = static_cast<int>(std::count(taken.begin(), taken.end(), std::make_pair(at.piece, at.cluster)));
      taken.emplace_back(at.piece, at.cluster);
      bool tooFew = false;
      if (!sp.ClusterVector(at.piece, at.cluster, copy, x, tooFew)) {
        if (!tooFew) return fail();
        enough = false;
      } else {
        enough = sp.OrthogonalUnit(x, made, true);
      }
    }
    made.push_back(&x);
  }
  if (!enough) {
    for (auto& e : E) e.clear();
    ReportLine(st, "Not enough eigenvectors for specified (multiple?) eigenvalue");
    return res;
  }
  // The values as the vectors have them (their Rayleigh quotients): the
  // steps' own values of a low cluster may be off in the last digits.
  for (int k = ra > 0 ? 0 : 1; k < 3; ++k) {
    if (sp.At(from[static_cast<std::size_t>(k)]).piece < 0) continue;  // c itself, exactly
    Vec bx;
    op.ApplyB(E[static_cast<std::size_t>(k)], bx);
    lambda[static_cast<std::size_t>(k)] = Dot(E[static_cast<std::size_t>(k)], bx);
  }
  res.values = lambda;
  if (shownA > 0) ReportLine(st, ValueLine(shownA, lambda[0]));
  ReportLine(st, ValueLine(shownJ, lambda[1]));
  ReportLine(st, ValueLine(shownI, lambda[2]));
  for (int v = 1; v <= n; ++v) {
    datav& d = net->vd[static_cast<std::size_t>(v)];
    const std::size_t i = static_cast<std::size_t>(v);
    if (ra >= 1) {
      d.x = E[0][i];
      d.y = E[1][i];
      d.z = E[2][i];
    } else {
      d.x = E[1][i];
      d.y = E[2][i];
      d.z = 0.5;
    }
  }
  res.positionsSet = true;
  return res;
}

}  // namespace

EigenResult EigenvectorLayout(State& st, int ra, int rj, int ri, int steps, char mode, int threads, double workLimit,
                              int holdAnalysis) {
  net1* net = st.CurrentNetwork;
  if (!net || !net->HasVertexData() || net->dimen < 1) return {};
  BeginCommand(st, "Computing eigenvalues");
  st.Randomize();
  EigenResult res;
  std::string shortage;
  try {
    bool retry = false;
    res = ComputeEigenvectorLayout(st, net, ra, rj, ri, steps, mode, threads, workLimit, holdAnalysis, false, retry);
    if (retry) res = ComputeEigenvectorLayout(st, net, ra, rj, ri, steps, mode, threads, workLimit, holdAnalysis, true, retry);
  } catch (const std::bad_alloc&) {
    // The solver keeps some tens of vectors of a component's size: a large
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
