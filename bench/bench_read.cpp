// Reading network files: the native format against igraph's edge-list reader
// on a network of 1,000,000 vertices and 10,000,000 valued arcs, on the whole
// machine and on two cores; the same network without values (137 MB of
// "i j" lines) on one, two and four cores and on the whole machine; a
// 100,000-line file against NetworkX's edge-list reader; and the whole
// headless job on four cores (the program started on a macro that reads the
// 137 MB file, finds the weak and strong components and the all-degree
// cores and writes the three partitions) against python-igraph doing the
// same. The files are written here with plain C++ from fixed seeds. Prints
// RATIO, MEMORY, CHECK and MISMATCH lines.
#include <igraph.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fstream>
#include <sstream>

#include "bench_common.h"
#include "core/parallel.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "files/netread.h"
#include "platform/scripted.h"

using namespace vexal;

namespace {

// Writes the text out once it holds more than `above` bytes.
void FlushWhenFull(std::string& text, std::FILE* f, std::size_t above) {
  if (text.size() <= above) return;
  std::fwrite(text.data(), 1, text.size(), f);
  text.clear();
}

// Values 0.001 .. 9.999, as a file with three decimals holds them.
bench::RandomArcs ThousandthsArcs(int n, long m, std::uint64_t seed) {
  return bench::RandomArcs(n, m, seed,
                           [thousandths = std::uniform_int_distribution<int>(1, 9999)](
                               std::mt19937_64& rng) mutable { return thousandths(rng) / 1000.0; });
}

// Writes the arcs as a native file ("*Vertices", "*Arcs", "i j value") and as
// a plain edge list ("i j", 0-based for igraph, or with the value for
// NetworkX).
void WriteFiles(const bench::RandomArcs& a, const char* native, const char* edges, bool zeroBased,
                bool edgeValues) {
  std::string buf;
  buf.reserve(1 << 22);
  std::FILE* f = std::fopen(native, "wb");
  std::FILE* g = std::fopen(edges, "wb");
  if (f == nullptr || g == nullptr) std::abort();
  buf = "*Vertices " + std::to_string(a.n) + "\r\n*Arcs\r\n";
  std::string ebuf;
  char tmp[64];
  auto num = [&](std::string& b, double x) {
    auto r = std::to_chars(tmp, tmp + sizeof tmp, x, std::chars_format::fixed, 3);
    b.append(tmp, r.ptr);
  };
  auto integer = [&](std::string& b, long x) {
    auto r = std::to_chars(tmp, tmp + sizeof tmp, x);
    b.append(tmp, r.ptr);
  };
  for (std::size_t e = 0; e < a.from.size(); ++e) {
    integer(buf, a.from[e]);
    buf += ' ';
    integer(buf, a.to[e]);
    buf += ' ';
    num(buf, a.val[e]);
    buf += "\r\n";
    integer(ebuf, a.from[e] - (zeroBased ? 1 : 0));
    ebuf += ' ';
    integer(ebuf, a.to[e] - (zeroBased ? 1 : 0));
    if (edgeValues) {
      ebuf += ' ';
      num(ebuf, a.val[e]);
    }
    ebuf += '\n';
    FlushWhenFull(buf, f, 1 << 21);
    FlushWhenFull(ebuf, g, 1 << 21);
  }
  FlushWhenFull(buf, f, 0);
  FlushWhenFull(ebuf, g, 0);
  std::fclose(f);
  std::fclose(g);
}

// Reads the native file into a fresh network; returns its line count.
std::size_t ReadNative(State& st, const char* file) {
  st.Networks.clear();
  st.CurrentNetwork = nullptr;
  st.report.Clear();
  int kind = 0;
  std::int32_t m = 0;
  if (!ReadNetworkFile(st, file, kind, m)) {
    std::fprintf(stderr, "reading %s failed\n", file);
    std::exit(1);
  }
  return st.CurrentNetwork->LineCount();
}

// The cores the benchmark may run on, in order.
std::vector<int> AllowedCores() {
  std::vector<int> cores;
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &set)) cores.push_back(c);
  return cores;
}

// "taskset -c a,b,c" of the first `count` allowed cores.
std::string Pinned(int count) {
  const std::vector<int> cores = AllowedCores();
  std::string list;
  for (int k = 0; k < count && k < static_cast<int>(cores.size()); ++k)
    list += (k > 0 ? "," : "") + std::to_string(cores[static_cast<std::size_t>(k)]);
  return list.empty() ? std::string() : "taskset -c " + list + " ";
}

// Writes m arcs among n vertices as "*Vertices n", "*Arcs" and "i j" lines
// (LF), and the same arcs 0-based for igraph.
void WriteArcs(int n, long m, std::uint64_t seed, const char* native, const char* edges) {
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> vertex(1, n);
  std::FILE* f = std::fopen(native, "wb");
  std::FILE* g = std::fopen(edges, "wb");
  if (f == nullptr || g == nullptr) std::abort();
  std::string buf = "*Vertices " + std::to_string(n) + "\n*Arcs\n", ebuf;
  char tmp[32];
  auto integer = [&](std::string& b, long x) {
    auto r = std::to_chars(tmp, tmp + sizeof tmp, x);
    b.append(tmp, r.ptr);
  };
  for (long e = 0; e < m; ++e) {
    const int a = vertex(rng), b = vertex(rng);
    integer(buf, a);
    buf += ' ';
    integer(buf, b);
    buf += '\n';
    integer(ebuf, a - 1);
    ebuf += ' ';
    integer(ebuf, b - 1);
    ebuf += '\n';
    FlushWhenFull(buf, f, 1 << 21);
    FlushWhenFull(ebuf, g, 1 << 21);
  }
  FlushWhenFull(buf, f, 0);
  FlushWhenFull(ebuf, g, 0);
  std::fclose(f);
  std::fclose(g);
}

// A digest of everything the network holds of its lines and rings.
std::uint64_t Digest(const net1& net) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](std::uint64_t x) { h = (h ^ x) * 1099511628211ull; };
  for (linesp x = 1; x < net.pool.top(); ++x) {
    const lines& r = net.L(x);
    mix(r.ii);
    mix(r.jj);
    mix(r.nexti);
    mix(r.nextj);
    mix(r.nextl);
    mix(static_cast<std::uint64_t>(r.nnum) << 16 | static_cast<std::uint16_t>(r.k));
    std::uint64_t v;
    std::memcpy(&v, &r.val, sizeof v);
    mix(v);
  }
  for (linesp v : net.vl) mix(v);
  mix(net.l);
  return h;
}

// The peak memory of reading the file on `threads` threads, in a child
// process of its own: the bytes its resident set grew by.
long ReadPeakBytes(State& st, const char* file, int threads) {
  st.Networks.clear();
  st.CurrentNetwork = nullptr;
  const long before = bench::ResidentBytes();
  const pid_t child = fork();
  if (child == 0) {
    SetNetworkReadParallelism({threads, 0, 0, 0});
    ReadNative(st, file);
    _exit(0);
  }
  int status = 0;
  struct rusage use {};
  if (child < 0 || wait4(child, &status, 0, &use) != child) return -1;
  return use.ru_maxrss * 1024L - before;
}

using Run = bench::CommandRun;
using bench::RunCommand;

std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The class numbers of a partition file ("*Vertices n", a number a line).
std::vector<long> ClassesOfFile(const std::string& file) {
  std::vector<long> out;
  std::istringstream in(Slurp(file));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line))
    if (!line.empty() && line != "\r") out.push_back(std::atol(line.c_str()));
  return out;
}

// Classes numbered 1, 2, ... in the order of their first vertex: two
// partitions into the same classes become equal.
std::vector<long> Canonical(const std::vector<long>& c) {
  std::vector<long> out(c.size());
  std::map<long, long> number;
  for (std::size_t v = 0; v < c.size(); ++v) {
    auto it = number.find(c[v]);
    if (it == number.end()) it = number.emplace(c[v], static_cast<long>(number.size()) + 1).first;
    out[v] = it->second;
  }
  return out;
}

}  // namespace

int main() {
  ScriptedPlatform platform;
  platform.memory = QuerySystemMemory();
  State st(platform);
  CreateSessionLogFile(st, ".");

  // ---- 10,000,000 arcs against igraph ----
  {
    const bench::RandomArcs a = ThousandthsArcs(1000000, 10000000, 20261212);
    WriteFiles(a, "big.net", "big.edges", true, false);
    std::size_t lines = 0;
    const double v = bench::Best(3, [&] { lines = ReadNative(st, "big.net"); });
    if (lines != a.from.size()) std::printf("WARNING read_native read %zu lines\n", lines);
    const std::uint64_t whole = Digest(*st.CurrentNetwork);
    SetNetworkReadParallelism({2, 0, 0, 0});
    const double two = bench::Best(3, [&] { lines = ReadNative(st, "big.net"); });
    const bool same = Digest(*st.CurrentNetwork) == whole;
    SetNetworkReadParallelism({});
    st.Networks.clear();
    st.CurrentNetwork = nullptr;

    igraph_integer_t edges = 0;
    const double i = bench::Best(3, [&] {
      std::FILE* f = std::fopen("big.edges", "r");
      igraph_t g;
      igraph_read_graph_edgelist(&g, f, 0, IGRAPH_DIRECTED);
      edges = igraph_ecount(&g);
      igraph_destroy(&g);
      std::fclose(f);
    });
    if (edges != static_cast<igraph_integer_t>(a.from.size()))
      std::printf("WARNING igraph read %ld edges\n", static_cast<long>(edges));
    bench::Ratio("read_native", v, "igraph", i, 3);
    bench::Ratio("read_native_2cores", two, "igraph", i, 3);
    std::printf(edges == static_cast<igraph_integer_t>(lines)
                    ? "CHECK read_native: %ld lines as igraph's edges\n"
                    : "MISMATCH read_native: %ld lines, igraph %ld edges\n",
                static_cast<long>(lines), static_cast<long>(edges));
    std::printf(same ? "CHECK read_native_2cores: the network read on two threads is the one read "
                       "on %d\n"
                     : "MISMATCH read_native_2cores: the network read on two threads differs "
                       "from the one read on %d\n",
                ThreadCount(0));
    std::remove("big.net");
    std::remove("big.edges");
  }

  // ---- 137 MB of "i j" lines on 1, 2 and 4 cores and the whole machine ----
  {
    WriteArcs(1000000, 10000000, 20261214, "arcs.net", "arcs.edges");
    igraph_integer_t edges = 0;
    const double i = bench::Best(3, [&] {
      std::FILE* f = std::fopen("arcs.edges", "r");
      igraph_t g;
      igraph_read_graph_edgelist(&g, f, 0, IGRAPH_DIRECTED);
      edges = igraph_ecount(&g);
      igraph_destroy(&g);
      std::fclose(f);
    });
    std::uint64_t oneThread = 0;
    const int all = ThreadCount(0);
    for (int threads : {1, 2, 4, all}) {
      SetNetworkReadParallelism({threads, 0, 0, 0});
      std::size_t lines = 0;
      const double v = bench::Best(3, [&] { lines = ReadNative(st, "arcs.net"); });
      const std::uint64_t digest = Digest(*st.CurrentNetwork);
      if (threads == 1) oneThread = digest;
      const std::string name = threads == all ? std::string("read_arcs_all") + std::to_string(all)
                                              : "read_arcs_" + std::to_string(threads) + "cores";
      bench::Ratio(name.c_str(), v, "igraph", i, 3);
      std::printf(edges == static_cast<igraph_integer_t>(lines) && digest == oneThread
                      ? "CHECK %s: %zu lines as igraph's edges, the network read on one thread\n"
                      : "MISMATCH %s: %zu lines (igraph %ld edges) or another network than on "
                        "one thread\n",
                  name.c_str(), lines, static_cast<long>(edges));
    }
    SetNetworkReadParallelism({});
    st.Networks.clear();
    st.CurrentNetwork = nullptr;
    for (int threads : {1, 4}) {
      const long peak = ReadPeakBytes(st, "arcs.net", threads);
      std::printf("MEMORY read_arcs_%dcores bytes_per_line=%ld peak_bytes=%ld\n", threads,
                  peak / 10000000, peak);
    }
    std::fflush(stdout);
  }

#ifdef VEXAL_PROGRAM
  // ---- The headless job on four cores against python-igraph ----
  {
    const std::string dir = std::filesystem::current_path().string();
    {
      std::ofstream log("vexal.log", std::ios::binary);
      log << "N 1 RDN \"" << dir << "/arcs.net\" (1000000)\r\n"
          << "C 1 COMP 1 [2] [1] (1000000)\r\n"
          << "C 2 COMP 1 [1] [1] (1000000)\r\n"
          << "C 3 CORE 1 [2] (1000000)\r\n"
          << "C 1 WC \"weak.clu\" (1000000)\r\n"
          << "C 2 WC \"strong.clu\" (1000000)\r\n"
          << "C 3 WC \"cores.clu\" (1000000)\r\n"
          << "EXIT\r\n";
    }
    {
      std::ofstream py("job.py");
      py << "import igraph\n"
            "g = igraph.Graph.Read_Edgelist('arcs.edges', directed=True)\n"
            "weak = g.connected_components(mode='weak').membership\n"
            "strong = g.connected_components(mode='strong').membership\n"
            "cores = g.coreness(mode='all')\n"
            "for name, c in (('weak.txt', weak), ('strong.txt', strong), ('cores.txt', cores)):\n"
            "    with open(name, 'w') as f:\n"
            "        f.write('*Vertices %d\\n' % len(c))\n"
            "        f.write('\\n'.join(map(str, c)))\n"
            "        f.write('\\n')\n";
    }
    const std::string pin = Pinned(4);
    Run vx, pyr;
    for (int r = 0; r < 3; ++r) {
      const Run a = RunCommand("env QT_QPA_PLATFORM=offscreen " + pin + VEXAL_PROGRAM +
                               " >/dev/null 2>&1");
      const Run b = RunCommand(pin + "/usr/bin/python3 job.py >/dev/null 2>&1");
      if (vx.seconds < 0 || a.seconds < vx.seconds) vx.seconds = a.seconds;
      if (pyr.seconds < 0 || b.seconds < pyr.seconds) pyr.seconds = b.seconds;
      vx.peakBytes = std::max(vx.peakBytes, a.peakBytes);
      pyr.peakBytes = std::max(pyr.peakBytes, b.peakBytes);
      vx.status = a.status;
      pyr.status = b.status;
    }
    if (pyr.status != 0) {
      std::printf("WARNING python-igraph did not run (python3-igraph missing?)\n");
    } else {
      bench::Ratio("job_headless_4cores", vx.seconds, "python-igraph", pyr.seconds, 3);
      std::printf("MEMORY job_headless_4cores bytes_per_line=%ld peak_bytes=%ld peer_peak_bytes=%ld "
                  "memory_ratio=%.3f\n",
                  vx.peakBytes / 10000000, vx.peakBytes, pyr.peakBytes,
                  static_cast<double>(vx.peakBytes) / static_cast<double>(pyr.peakBytes));
      // The vertex of igraph is one less than ours; component numbers are
      // compared in the order of the first vertex, core numbers as they are.
      const std::vector<long> w = ClassesOfFile("weak.clu"), sc = ClassesOfFile("strong.clu"),
                              c = ClassesOfFile("cores.clu");
      const std::vector<long> iw = ClassesOfFile("weak.txt"), is = ClassesOfFile("strong.txt"),
                              ic = ClassesOfFile("cores.txt");
      const bool ok = w.size() == 1000000 && Canonical(w) == Canonical(iw) &&
                      Canonical(sc) == Canonical(is) && c == ic;
      std::printf(ok ? "CHECK job_headless_4cores: weak and strong components and all-degree "
                       "cores as python-igraph's\n"
                     : "MISMATCH job_headless_4cores: the partitions differ from python-igraph's "
                       "(%zu %zu %zu vertices)\n",
                  w.size(), sc.size(), c.size());
    }
    for (const char* f : {"weak.clu", "strong.clu", "cores.clu", "weak.txt", "strong.txt",
                          "cores.txt", "job.py", "vexal.log", "vexal.ini"})
      std::remove(f);
  }
#endif
  std::remove("arcs.net");
  std::remove("arcs.edges");

  // ---- 100,000 arcs against NetworkX ----
  {
    const bench::RandomArcs a = ThousandthsArcs(10000, 100000, 20261213);
    WriteFiles(a, "small.net", "small.edges", false, true);
    const double v = bench::Best(5, [&] { ReadNative(st, "small.net"); });
    const std::string out = bench::PythonPeerOutput(
        std::filesystem::current_path(), "read_peer",
        "import time, networkx as nx\n"
        "best = 1e300\n"
        "for r in range(3):\n"
        "    t = time.perf_counter()\n"
        "    g = nx.read_edgelist('small.edges', nodetype=int, data=(('weight', float),), "
        "create_using=nx.MultiDiGraph)\n"
        "    best = min(best, time.perf_counter() - t)\n"
        "print(best, g.number_of_edges())\n");
    double peer = 0;
    long edges = 0;
    if (std::sscanf(out.c_str(), "%lf %ld", &peer, &edges) != 2) {
      std::printf("WARNING networkx did not run\n");
      return 0;
    }
    if (edges != static_cast<long>(a.from.size()))
      std::printf("WARNING networkx read %ld edges\n", edges);
    bench::Ratio("read_native_small", v, "networkx", peer, 3);
    std::remove("small.net");
    std::remove("small.edges");
  }
  return 0;
}
