// Helpers shared by the benchmark programs: timing, the RATIO and MEMORY
// lines, the random network they all use, and running a Python peer.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace bench {

inline double Seconds(std::chrono::steady_clock::time_point a,
                      std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

inline long ResidentBytes() {
  std::ifstream f("/proc/self/statm");
  long size = 0, resident = 0;
  f >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

inline void Ratio(const char* name, double vexal, const char* peer, double peerSeconds) {
  std::printf("RATIO %s vexal_s=%.3f peer=%s peer_s=%.3f ratio=%.2f\n", name, vexal, peer,
              peerSeconds, vexal / peerSeconds);
  std::fflush(stdout);
}

// The best time of several runs.
template <class F>
double Best(int runs, F&& f) {
  double best = 1e300;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, Seconds(t0, std::chrono::steady_clock::now()));
  }
  return best;
}

// m random arcs among n vertices (1-based) with values in [0.5, 2), fixed seed.
struct RandomArcs {
  std::vector<int> from, to;
  std::vector<double> val;
  RandomArcs(int n, long m, unsigned long long seed = 20261212) : from(m), to(m), val(m) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> vertex(1, n);
    std::uniform_real_distribution<double> value(0.5, 2.0);
    for (long e = 0; e < m; ++e) {
      from[e] = vertex(rng);
      to[e] = vertex(rng);
      val[e] = value(rng);
    }
  }
};

// Runs a Python script (Debian's /usr/bin/python3) in `dir` that prints the
// seconds of the operation it measures; -1 when it could not run.
inline double PythonPeerSeconds(const std::filesystem::path& dir, const std::string& name,
                                const std::string& script) {
  const std::filesystem::path file = dir / (name + ".py");
  {
    std::ofstream f(file);
    f << script;
  }
  const std::string command = "cd '" + dir.string() + "' && /usr/bin/python3 '" + file.string() + "'";
  double seconds = -1;
  if (FILE* p = popen(command.c_str(), "r")) {
    if (std::fscanf(p, "%lf", &seconds) != 1) seconds = -1;
    pclose(p);
  }
  std::filesystem::remove(file);
  return seconds;
}

// NetworkX draw + matplotlib savefig (Agg) of a graph file holding "n m", n
// lines "x y" and m lines "i j": the peer of the picture exports.
inline std::string NetworkxDrawScript(const std::string& graphFile, const std::string& svgFile) {
  return R"PY(
import time
import matplotlib
matplotlib.use('Agg')
import matplotlib.pyplot as plt
import networkx as nx
with open(')PY" + graphFile + R"PY(') as f:
    n, m = map(int, f.readline().split())
    pos = {}
    for v in range(1, n + 1):
        x, y = f.readline().split()
        pos[v] = (float(x), 1 - float(y))
    edges = [tuple(map(int, f.readline().split())) for _ in range(m)]
G = nx.Graph()
G.add_nodes_from(range(1, n + 1))
G.add_edges_from(edges)
fig = plt.figure(figsize=(8, 8))
t0 = time.perf_counter()
nx.draw(G, pos, node_size=20, width=0.5, with_labels=False)
fig.savefig(')PY" + svgFile + R"PY(', format='svg')
print('%.6f' % (time.perf_counter() - t0))
)PY";
}

}  // namespace bench
