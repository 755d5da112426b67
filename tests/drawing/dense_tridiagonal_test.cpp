// The stoppable tridiagonal reduction and eigenvalues: bit for bit LAPACK's
// dsytrd and dsterf on matrices of every shape the layout meets (sizes
// around the panel width, several stretches of the trailing update, equal
// eigenvalues, a matrix that splits, norms that must be scaled), and a stop
// asked for in the middle of either ends it there.
#include "drawing/dense_tridiagonal.h"

#include <gtest/gtest.h>
#include <lapacke.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "core/memory.h"

namespace vexal {
namespace {

using DenseColumns = std::vector<double>;  // column-major, order n

// B = c I - L of a random network of n vertices with `links` random edges
// of each vertex (weights 1 .. 3), as the layout's dense matrices are.
DenseColumns NetworkMatrix(int n, int links, std::uint64_t seed) {
  DenseColumns a(static_cast<std::size_t>(n) * n, 0.0);
  std::mt19937_64 rng(seed);
  std::vector<double> degree(static_cast<std::size_t>(n), 0.0);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < links; ++k) {
      const int j = static_cast<int>(rng() % static_cast<std::uint64_t>(n));
      if (j == i) continue;
      const double w = 1.0 + static_cast<double>(rng() % 3);
      a[i + static_cast<std::size_t>(j) * n] += w;
      a[j + static_cast<std::size_t>(i) * n] += w;
      degree[static_cast<std::size_t>(i)] += w;
      degree[static_cast<std::size_t>(j)] += w;
    }
  double c = 0;
  for (const double d : degree) c = std::max(c, d);
  for (int i = 0; i < n; ++i) a[i + static_cast<std::size_t>(i) * n] = c - degree[static_cast<std::size_t>(i)];
  return a;
}

// The complete bipartite network K(p, n - p): eigenvalues of many copies.
DenseColumns BipartiteMatrix(int n, int p) {
  DenseColumns a(static_cast<std::size_t>(n) * n, 0.0);
  for (int i = 0; i < p; ++i)
    for (int j = p; j < n; ++j) a[i + static_cast<std::size_t>(j) * n] = a[j + static_cast<std::size_t>(i) * n] = 1;
  return a;
}

// A diagonal matrix with its entries graded: already tridiagonal, and its
// blocks split at once.
DenseColumns DiagonalMatrix(int n) {
  DenseColumns a(static_cast<std::size_t>(n) * n, 0.0);
  for (int i = 0; i < n; ++i) a[i + static_cast<std::size_t>(i) * n] = std::pow(-1.7, i % 9);
  return a;
}

DenseColumns ScaledMatrix(DenseColumns a, double f) {
  for (double& x : a) x *= f;
  return a;
}

struct TridiagonalCase {
  std::string name;
  int n;
  std::function<DenseColumns()> make;
};

bool SameDoubleBits(const double* x, const double* y, int count) {
  return count <= 0 || std::memcmp(x, y, sizeof(double) * static_cast<std::size_t>(count)) == 0;
}

TEST(DenseTridiagonal, GivesLapacksResultsToTheLastBit) {
  const std::vector<TridiagonalCase> cases = {
      {"one", 1, [] { return DenseColumns{2.5}; }},
      {"two", 2, [] { return NetworkMatrix(2, 1, 1); }},
      {"below the crossover", 31, [] { return NetworkMatrix(31, 3, 2); }},
      {"just above it", 33, [] { return NetworkMatrix(33, 3, 3); }},
      {"three panels", 97, [] { return NetworkMatrix(97, 4, 4); }},
      {"equal eigenvalues", 160, [] { return BipartiteMatrix(160, 40); }},
      {"already diagonal", 120, [] { return DiagonalMatrix(120); }},
      {"huge norm", 90, [] { return ScaledMatrix(NetworkMatrix(90, 5, 5), 1e300); }},
      {"tiny norm", 90, [] { return ScaledMatrix(NetworkMatrix(90, 5, 6), 1e-300); }},
      {"several stretches of the update", 1100, [] { return NetworkMatrix(1100, 5, 7); }},
  };
  for (const TridiagonalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = c.n, subdiagonal = n - 1;
    DenseColumns theirs = c.make(), ours = theirs;
    std::vector<double> d1(n), e1(n), tau1(n), d2(n), e2(n), tau2(n);
    ASSERT_EQ(LAPACKE_dsytrd(LAPACK_COL_MAJOR, 'L', n, theirs.data(), n, d1.data(), e1.data(), tau1.data()), 0);
    ReduceToTridiagonal(n, ours.data(), n, d2.data(), e2.data(), tau2.data());
    EXPECT_TRUE(SameDoubleBits(theirs.data(), ours.data(), n * n));
    EXPECT_TRUE(SameDoubleBits(d1.data(), d2.data(), n));
    EXPECT_TRUE(SameDoubleBits(e1.data(), e2.data(), subdiagonal));
    EXPECT_TRUE(SameDoubleBits(tau1.data(), tau2.data(), subdiagonal));

    const lapack_int info = LAPACKE_dsterf(n, d1.data(), e1.data());
    EXPECT_EQ(TridiagonalEigenvalues(n, d2.data(), e2.data()), info == 0);
    EXPECT_TRUE(SameDoubleBits(d1.data(), d2.data(), n));
    EXPECT_TRUE(SameDoubleBits(e1.data(), e2.data(), subdiagonal));
  }
}

// Each step looks for a stop many times (every column of the reduction,
// every iteration of the eigenvalues) and ends at the check that asks.
class DenseTridiagonalStop : public test::FolderTest {};

TEST_F(DenseTridiagonalStop, EitherStepEndsAtTheCheckThatAsks) {
  const int n = 400;
  const DenseColumns matrix = NetworkMatrix(n, 6, 8);
  std::vector<double> d(n), e(n), tau(n);
  DenseColumns a = matrix;
  ReduceToTridiagonal(n, a.data(), n, d.data(), e.data(), tau.data());
  const std::vector<double> diagonal = d, subdiagonal = e;
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"reduction",
       [&] {
         a = matrix;
         ReduceToTridiagonal(n, a.data(), n, d.data(), e.data(), tau.data());
       }},
      {"eigenvalues",
       [&] {
         d = diagonal;
         e = subdiagonal;
         TridiagonalEigenvalues(n, d.data(), e.data());
       }},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    p.countChecks = true;
    p.checks = 0;
    ASSERT_TRUE(RunWithinMemory(st, step));
    p.countChecks = false;
    // The runner's own check comes first.
    const std::int64_t checks = p.checks - 1;
    EXPECT_GE(checks, n / 2);
    for (const std::int64_t at : {std::int64_t{2}, checks / 2, checks}) {
      p.checks = 0;
      p.stopAtCheck = at;
      EXPECT_TRUE(RunWithinMemory(st, step).Stopped());
      EXPECT_EQ(p.checks, at);
    }
    p.stopAtCheck = 0;
  }
}

}  // namespace
}  // namespace vexal
