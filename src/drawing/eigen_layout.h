// The spectral layout (Layout > EigenValues): the coordinates become two or
// three eigenvectors of B = c I - L, L the weighted Laplacian of the current
// network and c its largest weighted degree. The eigenvectors are named by
// the rank of their eigenvalue, 1 the largest, each eigenvalue counted as
// often as it occurs; the all-ones direction (the trivial eigenvalue c) is
// left out, so rank 1 is the eigenvector of the smallest non-zero
// eigenvalue of L (of c itself when the network has several components).
//
// Each component is solved on its own: one of up to some thousands of
// vertices (or of twin classes: vertices with the same neighbours and
// weights, whose differences are eigenvectors of known eigenvalues, the rest
// of the spectrum that of the component shrunk to one vertex per class)
// by LAPACK's dense symmetric eigensolver, which gives every
// eigenvalue with its exact number of copies and the eigenvectors of any
// ranks; a larger one (or one of a few thousand asked for a few top ranks)
// by Lanczos steps, on B itself or, where a sparse factor of B fits, on
// (sigma I - B)^-1, which pulls the wanted end of the spectrum apart; steps
// that cannot verify their values hand the component to the dense solver
// where its matrix fits. What the steps find is checked before it is used: every eigenvector
// by its residual against the size of B, and the number of copies of every
// eigenvalue by counting exactly how many eigenvalues lie above a bound
// (Sylvester's law of inertia on an LDL^T factor of sigma I - B), or, when
// the steps have spanned an invariant space of at most three values, by
// the traces of B and B^2. Copies of c come from the components' constant
// vectors.
#pragma once

#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace vexal {

class State;
struct net1;

// Marks room that starts and ends on huge pages for them (a hint only).
void AdviseWholeHugePages(void* data, std::size_t bytes);

// Room for the layout's arrays of a few hundred kilobytes and more, in
// whole huge pages where the system offers them: its first writes then
// take a fault for every two megabytes instead of one for every page of
// four kilobytes (some tens of microseconds each on a virtual machine,
// several milliseconds for an array of a megabyte, which the layout of a
// network of some thousand vertices waits for).
template <class T>
struct HugePageAllocator {
  using value_type = T;
  static constexpr std::size_t kHuge = std::size_t{1} << 21;
  static constexpr std::size_t kFrom = std::size_t{1} << 18;
  HugePageAllocator() = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) {}
  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kFrom) return static_cast<T*>(::operator new(bytes));
    const std::size_t whole = (bytes + kHuge - 1) / kHuge * kHuge;
    void* p = std::aligned_alloc(kHuge, whole);
    if (!p) throw std::bad_alloc();
    AdviseWholeHugePages(p, whole);
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < kFrom) {
      ::operator delete(p);
    } else {
      std::free(p);
    }
  }
  template <class U>
  bool operator==(const HugePageAllocator<U>&) const {
    return true;
  }
};
template <class T>
using HugePageVector = std::vector<T, HugePageAllocator<T>>;

// The answer of the layout's question: two or three positive ranks (the
// third may be missing), optionally "s <steps>". False for anything else.
struct EigenRequest {
  int ra = 0, rj = 0, ri = 0;  // sorted: ra <= rj <= ri; ra = 0 for two ranks
  int steps = 0;               // Lanczos steps before convergence is first checked (0: automatic)
};
bool ParseEigenRequest(const std::string& answer, EigenRequest& out);

// What one run computed (for tests and the bench).
struct EigenResult {
  bool positionsSet = false;
  std::array<double, 3> values{};  // the eigenvalues of B for ra, rj, ri
  std::array<std::vector<double>, 3> vectors;  // E1, E2, E3 (element v for vertex v)
  bool failed = false;  // the eigenvalues could not be verified: nothing was placed
  int ra = 0, rj = 0, ri = 0;  // the ranks after the adjustment for multiple eigenvalues
};

// Computes the eigenvectors of the ranks, writes the report block and, when
// they were found, sets x, y, z of the vertices (ra >= 1: E1, E2, E3; ra = 0:
// E2, E3 and z = 0.5). `mode` is the line-value mode: 'n' weights 1, 's'
// the line values, any other 1 / value. Logs "E <net> EIGEN <ra> <rj> <ri>
// <mode> 0" (the ranks after the adjustment) whether or not positions were
// set: a missing eigenvalue or eigenvector is a report, not a failure (a
// network too large for the memory is told and not logged). Eigenvalues
// that cannot be verified within the bound of work are reported and
// `failed`. `steps` > 0 is the number of Lanczos steps before convergence is
// first checked. `threads` > 0 fixes the number of threads (the results do
// not depend on it); 0 chooses by the network's size. `workLimit` > 0 bounds
// the multiply-adds of each run of Lanczos steps (0: the program's own
// bound). `holdAnalysis` > 0 takes the analysis of a sparse factor, made on
// another core while the steps run, as not yet come before that many steps
// (for tests: the layout must not depend on when it comes).
EigenResult EigenvectorLayout(State& st, int ra, int rj, int ri, int steps, char mode, int threads = 0,
                              double workLimit = 0, int holdAnalysis = 0);

class LaplacianOperator;
// The number of eigenvalues of B (c's own included) above x, counted as the
// layout counts them: the negative pivots of a sparse factor of x I - B
// made for counting only. False where it cannot be had: a pivot near zero
// (x at or very near an eigenvalue), or a factor beyond the layout's bounds.
// With `single` the factor is in single precision, as the layout makes it
// for a bound far from the eigenvalues.
bool CountEigenvaluesAbove(State& st, const LaplacianOperator& op, double x, int& count, bool single = false);

// The operator B = c I - L of a network as rows of weighted neighbours
// (each line in the rows of both its ends, a loop twice in its own) and
// degrees, applied row by row.
class LaplacianOperator {
 public:
  // False when a line of value 0 meets a dissimilarity mode.
  bool Build(const net1& net, char mode);
  int n() const { return n_; }
  double c() const { return c_; }
  // Gershgorin's bound of the norm of B by row v: |c - deg(v)| plus the
  // absolute weights of its lines.
  double RowAbsSum(int v) const;
  bool NegativeWeights() const;
  // y = B x (1-based vectors of n + 1 elements).
  void ApplyB(const std::vector<double>& x, std::vector<double>& y) const;
  // Rows first .. last - 1 of y = B x (y already of n + 1 elements).
  void ApplyRows(const std::vector<double>& x, std::vector<double>& y, int first, int last) const;
  // The number of row entries before row v (v = n + 1: all of them).
  std::size_t Entries(int v) const { return start_[static_cast<std::size_t>(v)]; }
  // Row entry k: its neighbour and weight; the diagonal of row v is
  // Diagonal(v) plus the weights of the entries that name v itself (loops).
  int Neighbour(std::size_t k) const { return neighbour_[k]; }
  double Weight(std::size_t k) const { return weight_[k]; }
  double Diagonal(int v) const { return c_ - deg_[static_cast<std::size_t>(v)]; }
  // The components of the network (lines taken both ways): their number,
  // and per vertex its component 0 .. Components() - 1 (element 0 unused).
  int Components() const { return components_; }
  const std::vector<int>& Component() const { return component_; }
  const std::vector<int>& ComponentSizes() const { return componentSize_; }
  // Takes from x (1-based) its mean on every component, so that x sums to 0
  // on each.
  void Deflate(std::vector<double>& x) const;
  // The operator on some of the vertices (`vertices`, whose lines stay
  // among them), numbered 1, 2, ... in that order (`local` gives each
  // vertex its new number), with the same c.
  LaplacianOperator Restrict(const std::vector<int>& vertices, const std::vector<int>& local) const;

 private:
  int n_ = 0;
  double c_ = 0;
  int components_ = 0;
  std::vector<int> component_, componentSize_;
  std::vector<std::size_t> start_;  // row v is start_[v] .. start_[v + 1] - 1
  HugePageVector<int> neighbour_;
  HugePageVector<double> weight_;
  std::vector<double> deg_;
  bool unitWeights_ = false;  // every weight is 1
};

}  // namespace vexal
