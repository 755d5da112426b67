// The spectral layout (Layout > EigenValues).
#include "drawing/eigen_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>

#include <Eigen/Core>
#include <Eigen/Eigenvalues>
#include <Spectra/SymEigsSolver.h>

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
constexpr int kMaxRankRaises = 8;
// Components up to this size are solved whole by a dense eigensolver,
// which there costs less than the iterations.
constexpr int kDenseSize = 64;
// Eigenvalues asked of the solver beyond those the ranks need: the last of
// them then need not converge as far as the ones below it for the wanted
// ones to settle.
constexpr int kExtraValues = 2;
// The least dimension of the Krylov subspace: fewer restarts on the tightly
// packed spectra of lattices and rings.
constexpr int kMinKrylov = 30;
// The solver's tolerance: a Ritz value is taken when its residual is below
// this share of its value (the operator is shifted so that the values lie in
// [0, 2 |B|]).
constexpr double kTolerance = 1e-10;
// The multiply-adds one solve may take before it is given up as not
// converging (some minutes): the spectrum of a large ring or lattice packs
// its eigenvalues too tightly for any number of restarts.
constexpr double kWorkLimit = 1e12;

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

// The operator the solver sees on a component of s vertices: B + rho I on
// the vectors that sum to 0, -(rho + 1) on the all-ones direction, and 0 on
// the eigenvectors found before (`found`, the first `count` columns). With
// rho at least the norm of B, the eigenvalues of the first kind lie in [0,
// 2 rho], so the all-ones direction and the found ones stay below those
// asked for, and each value is large against the solver's relative
// tolerance.
class SolverOperator {
 public:
  using Scalar = double;
  SolverOperator(const RowProduct& product, int s, double rho, const Matrix& found, Eigen::Index count)
      : product_(product), s_(s), rho_(rho), found_(found), count_(count),
        in_(static_cast<std::size_t>(s) + 1, 0.0), out_(static_cast<std::size_t>(s) + 1, 0.0) {}
  Eigen::Index rows() const { return s_; }
  Eigen::Index cols() const { return s_; }
  void perform_op(const double* x, double* y) const {
    Eigen::Map<Eigen::VectorXd> in(in_.data() + 1, s_), out(out_.data() + 1, s_);
    in = Eigen::Map<const Eigen::VectorXd>(x, s_);
    Deflate(in);
    const double mean = in.mean();
    in.array() -= mean;
    product_.Apply(in_, out_);
    out += rho_ * in;
    out.array() -= out.mean();
    Deflate(out);
    Eigen::Map<Eigen::VectorXd>(y, s_) = out.array() - (rho_ + 1) * mean;
  }

 private:
  const RowProduct& product_;
  Eigen::Index s_;
  double rho_;
  const Matrix& found_;
  Eigen::Index count_;
  mutable Vec in_, out_;

  void Deflate(Eigen::Map<Eigen::VectorXd>& v) const {
    if (count_ == 0) return;
    const auto f = found_.leftCols(count_);
    const Eigen::VectorXd c = f.transpose() * v;
    v.noalias() -= f * c;
  }
};

// The eigenvalues and eigenvectors of B on one component in the vectors
// that sum to 0 on it, largest first, found as far as they are asked for.
// The solver (implicitly restarted Lanczos) follows the Krylov subspace of
// one start vector, which meets each eigenvalue once: a repeated eigenvalue
// shows with one copy, or with more only by rounding. So the values found
// are checked: the solver runs again from a new start on the operator with
// every eigenvector found so far taken out; an eigenvalue it finds above
// the last one asked for was missed (a copy, or one the start vector hardly
// met) and joins the list, and the checks go on until none is.
class ComponentSpectrum {
 public:
  ComponentSpectrum(State& st, const LaplacianOperator& op, ThreadTeam& team, bool shared, int steps, double workLimit)
      : st_(st), op_(op), s_(op.n()), product_(op, team, shared), steps_(steps), workLimit_(workLimit) {
    // rho: Gershgorin's bound of the norm of B.
    rho_ = 0;
    for (int v = 1; v <= s_; ++v) rho_ = std::max(rho_, op.RowAbsSum(v));
  }

  // The values found, largest first; the first Known() of them are the
  // component's largest with all their copies.
  const std::vector<double>& Values() const { return values_; }
  int Known() const { return known_; }
  // The eigenvector of value k (1-based over the component's vertices),
  // of length 1.
  Vec Vector(int k) const {
    Vec x(static_cast<std::size_t>(s_) + 1, 0.0);
    for (int v = 0; v < s_; ++v) x[static_cast<std::size_t>(v) + 1] = vectors_(v, order_[static_cast<std::size_t>(k)]);
    return x;
  }

  // Makes the `count` largest eigenvalues known (all of them when there are
  // fewer). False when the solver did not converge.
  bool Know(int count) {
    count = std::min(count, s_ - 1);
    if (known_ >= count) return true;
    // Dense also where the solver's Krylov subspace would span the
    // component.
    if (s_ <= kDenseSize || 2 * (count + kExtraValues) + 1 >= s_) {
      Dense();
      return true;
    }
    for (;;) {
      const int have = static_cast<int>(values_.size());
      // More values while fewer than asked are found, then a check.
      const int want = std::min(have < count ? count - have + kExtraValues : 1, s_ - 2 - have);
      if (want < 1) {
        Dense();
        return true;
      }
      const double last = have >= count ? values_[static_cast<std::size_t>(count) - 1] : 0;
      double top = 0;
      if (!Solve(want, top)) return false;
      if (have >= count && !(top > last + kSame)) {
        // Nothing missed lies above `top`: the values above it are known
        // too, which spares a check when the ranks are raised.
        int confirmed = 0;
        while (confirmed < static_cast<int>(values_.size()) && values_[static_cast<std::size_t>(confirmed)] > top + kSame)
          ++confirmed;
        known_ = std::max(count, confirmed);
        return true;
      }
    }
  }

 private:
  State& st_;
  const LaplacianOperator& op_;
  int s_;
  RowProduct product_;
  int steps_;
  double workLimit_;
  double rho_ = 0;
  std::vector<double> values_;     // largest first
  std::vector<Eigen::Index> order_;  // the column of vectors_ of each value
  Matrix vectors_;                 // the eigenvectors in the order found
  int known_ = 0;

  // `want` more eigenpairs from the operator with those found taken out;
  // `top` becomes the largest value found. False when the solver did not
  // converge.
  bool Solve(int want, double& top) {
    const Eigen::Index have = vectors_.cols();
    const int ncv = std::min(s_, std::max({2 * want + 1, kMinKrylov, steps_}));
    // The solver's room: its Krylov basis and Ritz vectors, the found
    // vectors and a few more of the component's size.
    const double bytes = 8.0 * s_ * (ncv + 2.0 * want + static_cast<double>(have) + 8);
    RequireMemory(st_, static_cast<std::uint64_t>(bytes));
    SolverOperator op(product_, s_, rho_, vectors_, have);
    Spectra::SymEigsSolver<SolverOperator> solver(op, want, ncv);
    Eigen::VectorXd start(s_);
    for (int v = 0; v < s_; ++v) start[v] = st_.random.Uniform();
    start.array() -= start.mean();
    if (have > 0) start -= vectors_ * (vectors_.transpose() * start);
    solver.init(start.data());
    const double perRestart = (ncv - want) * (static_cast<double>(op_.Entries(s_ + 1)) + 4.0 * s_ * ncv) +
                              2.0 * s_ * ncv * ncv;
    const Eigen::Index restarts = static_cast<Eigen::Index>(std::max(10.0, workLimit_ / perRestart));
    solver.compute(Spectra::SortRule::LargestAlge, restarts, kTolerance);
    if (solver.info() != Spectra::CompInfo::Successful) return false;
    const Eigen::VectorXd found = solver.eigenvalues();
    const Matrix vectors = solver.eigenvectors();
    vectors_.conservativeResize(s_, have + found.size());
    vectors_.rightCols(found.size()) = vectors;
    top = found.size() > 0 ? found[0] - rho_ : 0;
    for (Eigen::Index k = 0; k < found.size(); ++k) {
      const double value = found[k] - rho_;
      top = std::max(top, value);
      const auto at = std::upper_bound(values_.begin(), values_.end(), value, std::greater<double>());
      order_.insert(order_.begin() + (at - values_.begin()), have + k);
      values_.insert(at, value);
    }
    return true;
  }

  // Every eigenpair at once, from the dense matrix of the operator.
  void Dense() {
    RequireMemory(st_, static_cast<std::uint64_t>(8.0 * 3 * s_ * static_cast<double>(s_)));
    Matrix m(s_, s_);
    Vec e(static_cast<std::size_t>(s_) + 1, 0.0), column;
    for (int v = 1; v <= s_; ++v) {
      e[static_cast<std::size_t>(v)] = 1;
      op_.ApplyB(e, column);
      e[static_cast<std::size_t>(v)] = 0;
      for (int u = 1; u <= s_; ++u) m(u - 1, v - 1) = column[static_cast<std::size_t>(u)];
    }
    // Projected on the vectors that sum to 0, with the all-ones direction
    // below every other eigenvalue.
    const Eigen::VectorXd rowMean = m.rowwise().mean(), colMean = m.colwise().mean().transpose();
    const double mean = m.mean();
    m.colwise() -= rowMean;
    m.rowwise() -= colMean.transpose();
    m.array() += mean;
    m.diagonal().array() += rho_;
    m.array() -= (rho_ + 1) / s_ + rho_ / s_;
    const Eigen::SelfAdjointEigenSolver<Matrix> solver(m);
    values_.clear();
    order_.clear();
    vectors_ = solver.eigenvectors();
    // Ascending: the first is the all-ones direction.
    for (Eigen::Index k = s_ - 1; k >= 1; --k) {
      values_.push_back(solver.eigenvalues()[k] - rho_);
      order_.push_back(k);
    }
    known_ = s_ - 1;
  }
};

// The layout's eigenvalues and eigenvectors on the whole network, ranked
// over all components. The top eigenvalue c of B has one copy for each
// component but the first (the components' own constant vectors, less the
// all-ones direction); with no negative weight every other eigenvalue lies
// below it, so those copies come first and need no solver. Every other
// eigenvalue belongs to a component and comes from that component's solver,
// so that components alike give their eigenvalues once each, as the matrix
// has them.
class Spectral {
 public:
  Spectral(State& st, const LaplacianOperator& op, int threads, int steps, double workLimit)
      : st_(st),
        op_(op),
        n_(op.n()),
        c_(op.c()),
        copies_(std::max(0, op.Components() - 1)),
        team_(TeamSize(threads, op)),
        threads_(threads),
        steps_(steps),
        workLimit_(workLimit > 0 ? workLimit : kWorkLimit) {}

  // Makes the eigenvalues of ranks up to `rank` (1 the largest, each as
  // often as it occurs, at most n - 1 of them) known. False when the solver
  // did not converge.
  bool Know(int rank) {
    rank = std::min(rank, n_ - 1);
    if (rank <= known_) return true;
    const bool copiesFirst = !op_.NegativeWeights();
    if (!copiesFirst || rank > copies_) {
      if (!built_) BuildPieces();
      built_ = true;
      const int perPiece = copiesFirst ? rank - copies_ : rank;
      for (PieceOf& p : pieces_)
        if (!p.spectrum->Know(perPiece)) return false;
    }
    // The ranked list: the copies of c, then every value each component
    // knows, largest first (ties in the order of the components).
    ranked_.clear();
    for (int k = 0; k < copies_; ++k) ranked_.push_back({c_, -1, k});
    for (std::size_t p = 0; p < pieces_.size(); ++p) {
      const ComponentSpectrum& s = *pieces_[p].spectrum;
      for (int k = 0; k < s.Known(); ++k) ranked_.push_back({s.Values()[static_cast<std::size_t>(k)], static_cast<int>(p), k});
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

  // The ranks of the eigenvalue of `rank` in the order their vectors are
  // taken: `rank` itself, the equal ones after it, then those before it.
  std::vector<int> Copies(int rank) const {
    std::vector<int> out{rank};
    const double value = Value(rank);
    for (int r = rank + 1; r <= known_ && std::fabs(Value(r) - value) < kSame; ++r) out.push_back(r);
    for (int r = rank - 1; r >= 1 && std::fabs(Value(r) - value) < kSame; --r) out.push_back(r);
    return out;
  }

  // The eigenvector of a known rank, orthogonal to `others` (unit vectors
  // of the same eigenvalue, for the copies of c) and of length 1; false when
  // none could be made.
  bool Eigenvector(int rank, const std::vector<const Vec*>& others, Vec& x) {
    const Ranked& r = ranked_[static_cast<std::size_t>(rank) - 1];
    if (r.piece < 0) return ComponentVector(others, x);
    const PieceOf& p = pieces_[static_cast<std::size_t>(r.piece)];
    const Vec local = p.spectrum->Vector(r.index);
    if (p.vertices.empty()) {
      x = local;
    } else {
      x.assign(static_cast<std::size_t>(n_) + 1, 0.0);
      for (std::size_t k = 0; k < p.vertices.size(); ++k) x[static_cast<std::size_t>(p.vertices[k])] = local[k + 1];
    }
    return OrthogonalUnit(x, others, true);
  }

 private:
  struct PieceOf {
    std::vector<int> vertices;  // the component's vertices (empty: all of the network)
    std::unique_ptr<LaplacianOperator> op;
    std::unique_ptr<ComponentSpectrum> spectrum;
  };
  struct Ranked {
    double value;
    int piece;  // -1: a copy of c
    int index;  // the value's place in its component's list
  };
  State& st_;
  const LaplacianOperator& op_;
  int n_;
  double c_;
  int copies_;
  ThreadTeam team_;
  int threads_, steps_;
  double workLimit_;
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
      p.spectrum = std::make_unique<ComponentSpectrum>(st_, *op, team_, shared, steps_, workLimit_);
      pieces_.push_back(std::move(p));
    }
  }

  // The eigenvalue c of B from the components' constant vectors: a random
  // unit vector of their span that sums to 0, made orthogonal to the others
  // and of length 1, failing when its length is 0.01 or less; up to 4
  // attempts.
  bool ComponentVector(const std::vector<const Vec*>& others, Vec& x) {
    const std::vector<int>& comp = op_.Component();
    const std::vector<int>& size = op_.ComponentSizes();
    for (int attempt = 0; attempt < 4; ++attempt) {
      Vec value(size.size());
      for (std::size_t c = 0; c < size.size(); ++c) value[c] = st_.random.Uniform() / std::sqrt(static_cast<double>(size[c]));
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
                                     int threads, double workLimit) {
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
  Spectral sp(st, op, threads, steps, workLimit);
  // The ranks whose values must be known: equal ranks take their vectors
  // from the copies after them too.
  auto needed = [](int a, int j, int i) { return i + (a == j && j == i ? 2 : j == i ? 1 : 0); };
  std::array<double, 3> lambda{};
  // Ranks raised beyond n are not taken: the ranks stay those of the
  // values found (and logged), so that the line replays to the same ranks.
  for (int raise = 0;; ++raise) {
    if (!sp.Know(needed(ra, rj, ri))) {
      res.failed = true;
      res.ra = ra, res.rj = rj, res.ri = ri;
      ReportLine(st, "The eigenvalues did not converge: nothing is placed.");
      return res;
    }
    lambda = {sp.Value(ra), sp.Value(rj), sp.Value(ri)};
    int nj = rj, ni = ri;
    if (ra != rj && std::fabs(lambda[0] - lambda[1]) < kSame) ++nj, ++ni;
    if (nj != ni && std::fabs(lambda[2] - lambda[1]) < kSame) ++ni;
    if ((nj == rj && ni == ri) || ni > n || raise >= kMaxRankRaises) break;
    rj = nj, ri = ni;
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
  bool ok = true;
  auto copies = [&](int rank, int count, int slot) {
    const std::vector<int> c = sp.Copies(rank);
    if (static_cast<int>(c.size()) < count) ok = false;
    for (int k = 0; ok && k < count; ++k) from[static_cast<std::size_t>(slot + k)] = c[static_cast<std::size_t>(k)];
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
  for (int k = ra > 0 ? 0 : 1; ok && k < 3; ++k) {
    ok = sp.Eigenvector(from[static_cast<std::size_t>(k)], made, E[static_cast<std::size_t>(k)]);
    made.push_back(&E[static_cast<std::size_t>(k)]);
  }
  if (!ok) {
    ReportLine(st, "Not enough eigenvectors for specified (multiple?) eigenvalue");
    return res;
  }
  if (shownA > 0) ReportLine(st, ValueLine(shownA, lambda[0]));
  ReportLine(st, ValueLine(shownJ, lambda[1]));
  ReportLine(st, ValueLine(shownI, lambda[2]));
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

EigenResult EigenvectorLayout(State& st, int ra, int rj, int ri, int steps, char mode, int threads, double workLimit) {
  net1* net = st.CurrentNetwork;
  if (!net || !net->HasVertexData() || net->dimen < 1) return {};
  BeginCommand(st, "Computing eigenvalues");
  st.Randomize();
  EigenResult res;
  std::string shortage;
  try {
    res = ComputeEigenvectorLayout(st, net, ra, rj, ri, steps, mode, threads, workLimit);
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
