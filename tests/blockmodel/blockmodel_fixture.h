// Shared pieces of the blockmodeling tests: random 0/1 matrices and
// partitions, networks made from matrices, and R's blockmodeling package as
// the client that checks criteria and optimisations.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "blockmodel/block_evaluation.h"
#include "core/state.h"
#include "core/store.h"

namespace vexal::bmtest {

// Runs a shell command; its output, ok false when it did not exit with 0.
inline std::string RunCommand(const std::string& command, bool& ok) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ok = false;
    return out;
  }
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  ok = ::pclose(pipe) == 0;
  return out;
}

// R with the blockmodeling package (Debian r-cran-blockmodeling).
inline bool HaveRBlockmodeling() {
  static const bool have = [] {
    bool ok = false;
    RunCommand("Rscript -e 'quit(status = !nzchar(system.file(package = \"blockmodeling\")))' "
               ">/dev/null 2>&1",
               ok);
    return ok;
  }();
  return have;
}
inline constexpr const char* kNoR =
    "R with the blockmodeling package (r-cran-blockmodeling) not installed: nothing to compare with";

// A random 0/1 matrix with the given share of ones (loops included).
inline BinaryMatrix RandomMatrix(std::mt19937& rng, int rows, int columns, double density) {
  BinaryMatrix m;
  m.rows = rows;
  m.columns = columns;
  std::bernoulli_distribution one(density);
  for (int i = 0; i < rows * columns; ++i) m.cells.push_back(one(rng) ? 1 : 0);
  return m;
}

// A random partition of 1..n into k non-empty classes (element 0 unused).
inline std::vector<int> RandomPartition(std::mt19937& rng, int n, int k) {
  std::vector<int> cl(n + 1, 0);
  for (int v = 1; v <= n; ++v) cl[v] = v <= k ? v : 1 + static_cast<int>(rng() % k);
  for (int v = n; v >= 2; --v) std::swap(cl[v], cl[1 + static_cast<int>(rng() % v)]);
  return cl;
}

// R's matrix syntax of a 0/1 matrix.
inline std::string RMatrix(const BinaryMatrix& m) {
  std::ostringstream s;
  s << "matrix(c(";
  for (std::size_t i = 0; i < m.cells.size(); ++i) s << (i ? "," : "") << int(m.cells[i]);
  s << ")," << m.rows << "," << m.columns << ",byrow=TRUE)";
  return s.str();
}

inline std::string RVector(const std::vector<int>& v, std::size_t from = 1) {
  std::ostringstream s;
  s << "c(";
  for (std::size_t i = from; i < v.size(); ++i) s << (i > from ? "," : "") << v[i];
  s << ")";
  return s.str();
}

// A network of the matrix: 1-mode arcs (a loop for a diagonal one), or 2-mode
// edges between row i and column vertex F + j.
inline net1* NetworkOfMatrix(State& st, const BinaryMatrix& m, bool twoMode) {
  const int n = twoMode ? m.rows + m.columns : m.rows;
  net1* net = st.NewEmptyNetwork(n, twoMode ? m.rows : 0);
  for (int i = 1; i <= m.rows; ++i)
    for (int j = 1; j <= m.columns; ++j) {
      if (m.At(i, j) == 0) continue;
      if (twoMode) AddLine(*net, i, m.rows + j, 1, 1, 1.0, true, {}, 0);
      else AddLine(*net, i, j, 1, 1, 1.0, false, {}, 0);
    }
  net->vsebina = std::to_string(net->oznaka_tabele) + ". matrix (" + std::to_string(n) + ")";
  return net;
}

}  // namespace vexal::bmtest
