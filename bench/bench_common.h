// Helpers shared by the benchmark programs: timing, the RATIO and MEMORY
// lines, the random network they all use, and running a Python peer.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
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

inline double SecondsSince(std::chrono::steady_clock::time_point a) {
  return Seconds(a, std::chrono::steady_clock::now());
}

// One RATIO line; `ratioDigits` is the number of decimals of the ratio, which
// each program keeps as it has always printed it.
inline void Ratio(const char* name, double vexal, const char* peer, double peerSeconds,
                  int ratioDigits = 2) {
  std::printf("RATIO %s vexal_s=%.3f peer=%s peer_s=%.3f ratio=%.*f\n", name, vexal, peer,
              peerSeconds, ratioDigits, vexal / peerSeconds);
  std::fflush(stdout);
}

// The best time of several runs.
template <class F>
double Best(int runs, F&& f) {
  double best = 1e300;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, SecondsSince(t0));
  }
  return best;
}

// The best times of two computations over several runs, taking turns, so
// that a change of the machine's load meets both alike: {first, second}.
template <class F, class G>
std::pair<double, double> BestInTurns(int runs, F&& first, G&& second) {
  double a = 1e300, b = 1e300;
  for (int r = 0; r < runs; ++r) {
    a = std::min(a, Best(1, first));
    b = std::min(b, Best(1, second));
  }
  return {a, b};
}

// The wall time, the peak resident bytes and the exit status (-1: it did
// not exit) of a command run by the shell.
struct CommandRun {
  double seconds = -1;
  long peakBytes = -1;
  int status = -1;
};
inline CommandRun RunCommand(const std::string& command) {
  CommandRun r;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage use {};
  if (child < 0 || wait4(child, &status, 0, &use) != child) return r;
  r.seconds = SecondsSince(t0);
  r.peakBytes = use.ru_maxrss * 1024L;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// m random arcs among n vertices (1-based), fixed seed. Values in [0.5, 2)
// unless `value` (called with the generator, after the two ends of each arc)
// draws them otherwise.
struct RandomArcs {
  int n = 0;
  std::vector<int> from, to;
  std::vector<double> val;
  RandomArcs(int n, long m, unsigned long long seed = 20261212)
      : RandomArcs(n, m, seed, std::uniform_real_distribution<double>(0.5, 2.0)) {}
  template <class Value>
  RandomArcs(int n, long m, unsigned long long seed, Value value) : n(n), from(m), to(m), val(m) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> vertex(1, n);
    for (long e = 0; e < m; ++e) {
      from[e] = vertex(rng);
      to[e] = vertex(rng);
      val[e] = value(rng);
    }
  }
};

// A picture for the export benchmarks: n vertices at random places in
// [0.02, 0.98) (1-based xs, ys) and m lines without loops, fixed seed.
struct RandomPicture {
  std::vector<double> xs, ys;
  std::vector<std::pair<int, int>> lines;
  RandomPicture(int n, long m, unsigned long long seed = 20261212)
      : xs(static_cast<std::size_t>(n) + 1),
        ys(static_cast<std::size_t>(n) + 1),
        lines(static_cast<std::size_t>(m)) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> vertex(1, n);
    std::uniform_real_distribution<double> place(0.02, 0.98);
    for (int v = 1; v <= n; ++v) xs[v] = place(rng), ys[v] = place(rng);
    for (auto& [from, to] : lines) {
      from = vertex(rng);
      do to = vertex(rng);
      while (to == from);
    }
  }
};

// The graph file of the drawing peers: "n m", n lines "x y" (1-based xs, ys)
// and m lines "i j".
inline void WriteGraphFile(const std::filesystem::path& file, const std::vector<double>& xs,
                           const std::vector<double>& ys,
                           const std::vector<std::pair<int, int>>& lines) {
  const int n = static_cast<int>(xs.size()) - 1;
  std::ofstream f(file);
  f << n << ' ' << lines.size() << '\n';
  char buf[64];
  for (int v = 1; v <= n; ++v) {
    std::snprintf(buf, sizeof buf, "%.6f %.6f\n", xs[v], ys[v]);
    f << buf;
  }
  for (const auto& [i, j] : lines) f << i << ' ' << j << '\n';
}

// Runs a Python script (Debian's /usr/bin/python3) in `dir` and returns what
// it printed; empty when it could not run or ended with an error.
inline std::string PythonPeerOutput(const std::filesystem::path& dir, const std::string& name,
                                    const std::string& script) {
  const std::filesystem::path file = dir / (name + ".py");
  {
    std::ofstream f(file);
    f << script;
  }
  const std::string command =
      "cd '" + dir.string() + "' && /usr/bin/python3 '" + file.string() + "'";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
    if (pclose(p) != 0) out.clear();
  }
  std::filesystem::remove(file);
  return out;
}

// Runs a Python script in `dir` that prints the seconds of the operation it
// measures; -1 when it could not run.
inline double PythonPeerSeconds(const std::filesystem::path& dir, const std::string& name,
                                const std::string& script) {
  double seconds = -1;
  if (std::sscanf(PythonPeerOutput(dir, name, script).c_str(), "%lf", &seconds) != 1) seconds = -1;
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
