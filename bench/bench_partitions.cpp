// Partition benchmarks on 10,000,000 vertices: reading a ".clu" file against
// numpy.loadtxt of the same file, and comparing two partitions (table, chi-
// square, Rajski and the Adjusted Rand Index) against scikit-learn's
// adjusted_rand_score. Prints RATIO lines.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "bench_common.h"
#include "objects/partition_compare.h"
#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "platform/scripted.h"

using namespace vexal;

namespace {

// Runs a Python snippet that prints its own timing; -1 when it fails.
double PythonSeconds(const std::string& code) {
  // The snippets open the .clu files by bare name, so they run in the folder where main wrote
  // them.
  return bench::PythonPeerSeconds(std::filesystem::current_path(), "partition_peer", code);
}

// Writes one header line, which the peers pass over with skiprows=1, then the class of each vertex
// on its own line.
void WriteValues(const std::string& name, const std::vector<std::int32_t>& v) {
  // Binary mode keeps each \r\n as written; text mode on Windows would turn it into \r\r\n.
  std::FILE* f = std::fopen(name.c_str(), "wb");
  std::fprintf(f, "*Vertices %zu\r\n", v.size());
  for (const std::int32_t x : v) std::fprintf(f, "%d\r\n", x);
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 10000000;
  ScriptedPlatform platform;
  State st(platform);
  CreateSessionLogFile(st, ".");

  std::mt19937_64 rng(20261212);
  std::vector<std::int32_t> a(static_cast<std::size_t>(n)), b(static_cast<std::size_t>(n));
  // noise is 0 one time in four, and a fresh class still matches by chance one time in 1000, so
  // the agreement is 0.25 + 0.75 / 1000, just over 0.25.
  std::uniform_int_distribution<int> cls(1, 1000), noise(0, 3);
  for (int i = 0; i < n; ++i) {
    a[static_cast<std::size_t>(i)] = cls(rng);
    // The second agrees with the first on about a quarter of the vertices.
    b[static_cast<std::size_t>(i)] = noise(rng) == 0 ? a[static_cast<std::size_t>(i)] : cls(rng);
  }
  WriteValues("bench_a.clu", a);
  WriteValues("bench_b.clu", b);

  // ---- read_partition ----
  const double readSeconds = bench::Best(3, [&] {
    if (!ReadPartitionFile(st, "bench_a.clu", true)) std::exit(1);
    // The read leaves its partition as the current one. Disposing it inside the lambda lets every
    // run start without the previous result, and makes the disposal part of the measured time.
    DisposePartition(st, st.CurrentPartition, true, true, false);
  });
  const double loadtxt = PythonSeconds(
      "import time, numpy as np\n"
      "best = 1e300\n"
      "for r in range(3):\n"
      "    t = time.perf_counter(); x = np.loadtxt(\"bench_a.clu\", dtype=np.int64, skiprows=1)\n"
      "    best = min(best, time.perf_counter() - t)\n"
      "print(best)\n");
  // A peer that failed gives -1, so only a positive time makes a ratio.
  if (loadtxt > 0) bench::Ratio("read_partition", readSeconds, "numpy.loadtxt", loadtxt);
  else std::printf("SKIP read_partition: numpy not available\n");

  // ---- compare_partitions ----
  clu1* first = NewPartition(st, n, true);
  // Vertices count from 1 in a partition, so a[0] goes to p[1] and element 0 is left alone.
  std::copy(a.begin(), a.end(), first->p.begin() + 1);
  SetObjectTitle(*first, "a");
  clu1* second = NewPartition(st, n, true);
  std::copy(b.begin(), b.end(), second->p.begin() + 1);
  SetObjectTitle(*second, "b");
  const double compareSeconds = bench::Best(3, [&] {
    // Emptied before each run, so the report does not grow from one comparison to the next.
    st.report.Clear();
    ComparePartitions(st, *first, *second, 1);
  });
  // Both files are loaded before the clock starts. The peer's time covers the index alone, while
  // the program's covers the whole comparison.
  const double sklearn = PythonSeconds(
      "import time, numpy as np\n"
      "from sklearn.metrics import adjusted_rand_score\n"
      "x = np.loadtxt(\"bench_a.clu\", dtype=np.int64, skiprows=1)\n"
      "y = np.loadtxt(\"bench_b.clu\", dtype=np.int64, skiprows=1)\n"
      "best = 1e300\n"
      "for r in range(3):\n"
      "    t = time.perf_counter(); s = adjusted_rand_score(x, y)\n"
      "    best = min(best, time.perf_counter() - t)\n"
      "print(best)\n");
  if (sklearn > 0)
    bench::Ratio("compare_partitions", compareSeconds, "sklearn.adjusted_rand_score", sklearn);
  else
    std::printf("SKIP compare_partitions: scikit-learn not available\n");
  // The files can go only now, since the second peer reads both of them.
  std::remove("bench_a.clu");
  std::remove("bench_b.clu");
  return 0;
}
