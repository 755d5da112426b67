// Operations on partitions and vectors of 10,000,000 vertices, run as a
// replayed session log runs them (the rows of the macro language calling the
// workers), against NumPy doing the same arithmetic:
//   vector_lines:    ADDV, MUL1VEC, STAND1VEC and LINREG (fit, estimates, errors)
//   partition_lines: INTERSECTP, CANDECR and BIN
// Prints RATIO lines, and after each a CHECK line, or MISMATCH when the
// results differ from the peer's.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

using namespace vexal;

namespace {

// Replays the lines; every object they made is disposed again (numbers given
// back), so each run starts from the same objects.
void Replay(State& st, const MacroInterpreters& rows, const std::vector<std::string>& lines,
            std::size_t keepPartitions, std::size_t keepVectors) {
  MacroRun run(st, rows);
  for (const std::string& line : lines)
    if (!RunCommandLine(run, line)) {
      std::fprintf(stderr, "line failed: %s\n", line.c_str());
      std::exit(1);
    }
  while (st.Vectors.size() > keepVectors) {
    vec* v = st.Vectors.back().get();
    DisposeVector(st, v, false, true);
  }
  while (st.Partitions.size() > keepPartitions) {
    clu1* c = st.Partitions.back().get();
    DisposePartition(st, c, true, true, false);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 10000000;
  const std::string dim = " (" + std::to_string(n) + ")";
  ScriptedPlatform platform;
  State st(platform);
  CreateSessionLogFile(st, ".");
  MacroInterpreters rows;
  RegisterMacroLines(rows);

  std::mt19937_64 rng(20261212);
  std::normal_distribution<double> normal(0, 1);
  vec* a = NewVector(st, n);
  vec* b = NewVector(st, n);
  for (int i = 1; i <= n; ++i) {
    a->p[i] = normal(rng);
    b->p[i] = 3 + 2 * a->p[i] + normal(rng);
  }
  std::uniform_int_distribution<int> cls(1, 1000), noise(0, 3);
  clu1* x = NewPartition(st, n, true);
  clu1* y = NewPartition(st, n, true);
  for (int i = 1; i <= n; ++i) {
    x->p[i] = cls(rng);
    y->p[i] = noise(rng) == 0 ? x->p[i] : cls(rng);
  }

  // ---- vector_lines ----
  // The peer works on the same two vectors (written to a file for it) and
  // its results are compared with the program's: the standardized sum and
  // the estimates and errors of the regression, each value within 1e-9 of
  // the peer's (relative to the vector's largest value).
  const std::vector<std::string> vectorLines = {
      "V 3 ADDV 1 2" + dim, "V 4 MUL1VEC 3 by 2.5000" + dim, "V 5 STAND1VEC 4" + dim,
      "V 7 LINREG 1 2" + dim};
  const double vectorSeconds = bench::Best(3, [&] { Replay(st, rows, vectorLines, 2, 2); });
  const std::string given = (std::filesystem::current_path() / "vectors_given.bin").string();
  const std::string made = (std::filesystem::current_path() / "vectors_made.bin").string();
  {
    // One more run whose vectors (3 .. 7) are kept for the check.
    MacroRun run(st, rows);
    for (const std::string& line : vectorLines) RunCommandLine(run, line);
    std::ofstream g(given, std::ios::binary), m(made, std::ios::binary);
    for (const vec* v : {a, b})
      g.write(reinterpret_cast<const char*>(v->p.data() + 1), static_cast<std::streamsize>(n * sizeof(double)));
    for (std::size_t k : {4, 5, 6})
      m.write(reinterpret_cast<const char*>(st.Vectors[k]->p.data() + 1),
              static_cast<std::streamsize>(n * sizeof(double)));
    Replay(st, rows, {}, 2, 2);
  }
  const std::string numpyOut = bench::PythonPeerOutput(
      std::filesystem::current_path(), "objects_peer",
      "import time, numpy as np\n"
      "n = " + std::to_string(n) + "\n"
      "a, b = np.fromfile('" + given + "').reshape(2, n)\n"
      "best = 1e300\n"
      "for r in range(3):\n"
      "    t = time.perf_counter()\n"
      "    s = a + b; m = s * 2.5; z = (m - m.mean()) / m.std()\n"
      "    k, q = np.polyfit(a, b, 1); est = q + k * a; err = b - est\n"
      "    best = min(best, time.perf_counter() - t)\n"
      "print(best)\n"
      "worst = 0.0\n"
      "for mine, peer in zip(np.fromfile('" + made + "').reshape(3, n), (z, est, err)):\n"
      "    worst = max(worst, np.max(np.abs(mine - peer)) / np.max(np.abs(peer)))\n"
      "print(worst)\n");
  std::filesystem::remove(given);
  std::filesystem::remove(made);
  double numpyVectors = -1, worst = -1;
  if (std::sscanf(numpyOut.c_str(), "%lf %lf", &numpyVectors, &worst) == 2) {
    bench::Ratio("vector_lines", vectorSeconds, "numpy", numpyVectors);
    if (worst > 1e-9 || worst != worst)
      std::printf("MISMATCH vector_lines: values differ from the peer's by up to %g of the largest\n", worst);
    else
      std::printf("CHECK vector_lines: values within %.1g of the peer's\n", worst);
  } else {
    std::printf("SKIP vector_lines: numpy not available\n");
  }

  // ---- partition_lines ----
  // The peer works on the same two partitions (written to a file for it),
  // and the program's three partitions are checked there: the intersection
  // into the classes of NumPy's pairs, the classes renumbered by decreasing
  // size into the same classes with sizes that never grow, and the binary
  // partition equal to NumPy's.
  const std::vector<std::string> partitionLines = {
      "C 3 INTERSECTP 1 2" + dim, "C 4 CANDECR 3" + dim, "C 5 BIN 1 [1-500]" + dim};
  const double partitionSeconds = bench::Best(3, [&] { Replay(st, rows, partitionLines, 2, 2); });
  const std::string pairs = (std::filesystem::current_path() / "partitions_given.bin").string();
  const std::string results = (std::filesystem::current_path() / "partitions_made.bin").string();
  {
    MacroRun run(st, rows);
    for (const std::string& line : partitionLines) RunCommandLine(run, line);
    std::ofstream g(pairs, std::ios::binary), m(results, std::ios::binary);
    for (const clu1* c : {x, y})
      g.write(reinterpret_cast<const char*>(c->p.data() + 1), static_cast<std::streamsize>(n * sizeof(std::int32_t)));
    for (std::size_t k : {2, 3, 4})
      m.write(reinterpret_cast<const char*>(st.Partitions[k]->p.data() + 1),
              static_cast<std::streamsize>(n * sizeof(std::int32_t)));
    Replay(st, rows, {}, 2, 2);
  }
  const std::string numpyPartitionOut = bench::PythonPeerOutput(
      std::filesystem::current_path(), "objects_peer",
      "import time, numpy as np\n"
      "n = " + std::to_string(n) + "\n"
      "x, y = np.fromfile('" + pairs + "', dtype=np.int32).astype(np.int64).reshape(2, n)\n"
      "best = 1e300\n"
      "for r in range(3):\n"
      "    t = time.perf_counter()\n"
      "    u, inv = np.unique(x * 2000 + y, return_inverse=True)\n"
      "    counts = np.bincount(inv); order = np.argsort(-counts, kind='stable')\n"
      "    rank = np.empty_like(order); rank[order] = np.arange(len(order)); dec = rank[inv] + 1\n"
      "    binp = ((x >= 1) & (x <= 500)).astype(np.int32)\n"
      "    best = min(best, time.perf_counter() - t)\n"
      "print(best)\n"
      "inter, mine_dec, mine_bin = np.fromfile('" + results + "', dtype=np.int32).astype(np.int64).reshape(3, n)\n"
      "def same(a, b):\n"
      "    k = len(np.unique(a))\n"
      "    return k == len(np.unique(b)) and k == len(np.unique(a * (1 << 32) + b))\n"
      "sizes = np.bincount(mine_dec)[1:]\n"
      "ok = same(inter, inv) and same(mine_dec, inv) and np.all(sizes[:-1] >= sizes[1:]) \\\n"
      "    and np.array_equal(sizes, np.bincount(dec)[1:]) and np.array_equal(mine_bin, binp)\n"
      "print(1 if ok else 0)\n");
  std::filesystem::remove(pairs);
  std::filesystem::remove(results);
  double numpyPartitions = -1;
  int same = -1;
  if (std::sscanf(numpyPartitionOut.c_str(), "%lf %d", &numpyPartitions, &same) == 2) {
    bench::Ratio("partition_lines", partitionSeconds, "numpy", numpyPartitions);
    std::printf(same == 1 ? "CHECK partition_lines: the intersection, its classes by decreasing size and the binary "
                            "partition as NumPy's\n"
                          : "MISMATCH partition_lines: the partitions differ from NumPy's\n");
  } else {
    std::printf("SKIP partition_lines: numpy not available\n");
  }
  return 0;
}
