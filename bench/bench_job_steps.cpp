// The headless job step by step, against python-igraph doing the same steps:
// read a file of "i j" arcs (n vertices, 10n arcs), weak components, strong
// components, all-degree cores. Each step's seconds and ratio, the whole job
// of each side (the program started on a macro that does the steps and
// writes the three partitions, python-igraph's script doing the same) with
// its peak memory, and, given two sizes, how much each step grows from the
// smaller to the larger. Everything runs on the first four cores the
// process may use (VEXAL_BENCH_JOB_CORES to change it).
//
// VEXAL_BENCH_JOB_LINES: the sizes in lines, comma-separated (by default
// 10000000 only; "10000000,100000000" for the large job, whose file of
// 1.6 GB and python-igraph's ~6 GB are not for every run). The files are
// written once into VEXAL_BENCH_DATA (by default /var/tmp/vexal-bench) and
// kept there for later runs; they never go into the repository.
// Prints RATIO, MEMORY, GROWTH, CHECK and MISMATCH lines (TIME lines without the peer).
#include <sched.h>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/components.h"
#include "analysis/degrees.h"
#include "bench_common.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "files/netread.h"
#include "platform/scripted.h"

using namespace vexal;
namespace fs = std::filesystem;

namespace {

const char* const kSteps[] = {"read", "weak", "strong", "cores"};
constexpr int kStepCount = 4;

std::string Env(const char* name, const char* otherwise) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : otherwise;
}

// Keeps the process, and the programs it starts, on the first `count`
// cores it may run on.
void PinTo(int count) {
  cpu_set_t allowed, chosen;
  CPU_ZERO(&chosen);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < count; ++c)
    if (CPU_ISSET(c, &allowed)) {
      CPU_SET(c, &chosen);
      ++taken;
    }
  sched_setaffinity(0, sizeof chosen, &chosen);
}

// The native file ("*Vertices n", "*Arcs", "i j") and the same arcs 0-based
// for igraph, written under temporary names and renamed when complete, so
// that an interrupted run leaves no file a later run would take as whole.
void WriteOnce(int n, long m, const fs::path& native, const fs::path& edges) {
  if (fs::exists(native) && fs::exists(edges)) return;
  const fs::path a = native.string() + ".part", b = edges.string() + ".part";
  std::FILE* f = std::fopen(a.c_str(), "wb");
  std::FILE* g = std::fopen(b.c_str(), "wb");
  if (f == nullptr || g == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", a.c_str());
    std::exit(1);
  }
  std::mt19937_64 rng(20261216);
  std::uniform_int_distribution<int> vertex(1, n);
  std::string one = "*Vertices " + std::to_string(n) + "\n*Arcs\n", zero;
  auto put = [](std::string& s, long x, char after) {
    char tmp[24];
    s.append(tmp, std::to_chars(tmp, tmp + sizeof tmp, x).ptr);
    s += after;
  };
  for (long e = 0; e < m; ++e) {
    const int i = vertex(rng), j = vertex(rng);
    put(one, i, ' ');
    put(one, j, '\n');
    put(zero, i - 1, ' ');
    put(zero, j - 1, '\n');
    if (one.size() > (1u << 22) || e + 1 == m) {
      std::fwrite(one.data(), 1, one.size(), f);
      std::fwrite(zero.data(), 1, zero.size(), g);
      one.clear();
      zero.clear();
    }
  }
  if (std::fclose(f) != 0 || std::fclose(g) != 0) std::exit(1);
  fs::rename(a, native);
  fs::rename(b, edges);
}

struct Run {
  bench::CommandRun run;
  bool ok = false;
  std::string out;
};

// Runs a shell command, its output to `outFile`: wall time, peak memory and
// what it printed.
Run RunCommand(const std::string& command, const std::string& outFile) {
  Run r;
  r.run = bench::RunCommand(command + " >" + outFile + " 2>/dev/null");
  r.ok = r.run.status == 0;
  std::ifstream in(outFile);
  std::ostringstream s;
  s << in.rdbuf();
  r.out = s.str();
  return r;
}

// Classes numbered 1, 2, ... in the order of their first vertex (vertex 1
// first), so that two partitions into the same classes become equal.
template <class Get>
std::vector<std::int32_t> Canonical(int n, Get get) {
  std::vector<std::int32_t> out(static_cast<std::size_t>(n));
  std::map<long, std::int32_t> number;
  for (int v = 0; v < n; ++v) {
    auto it = number.try_emplace(get(v), static_cast<std::int32_t>(number.size()) + 1).first;
    out[static_cast<std::size_t>(v)] = it->second;
  }
  return out;
}

std::vector<std::int32_t> ReadInts(const fs::path& file) {
  std::vector<std::int32_t> v(fs::exists(file) ? fs::file_size(file) / 4 : 0);
  std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(v.size() * 4));
  return v;
}

// python-igraph's steps, each timed, the three results written as int32.
std::string PeerScript(const fs::path& edges) {
  return "import time, array, igraph\n"
         "t = [time.perf_counter()]\n"
         "g = igraph.Graph.Read_Edgelist('" + edges.string() + "', directed=True)\n"
         "t.append(time.perf_counter())\n"
         "weak = g.connected_components(mode='weak').membership\n"
         "t.append(time.perf_counter())\n"
         "strong = g.connected_components(mode='strong').membership\n"
         "t.append(time.perf_counter())\n"
         "cores = g.coreness(mode='all')\n"
         "t.append(time.perf_counter())\n"
         "for name, c in (('weak.bin', weak), ('strong.bin', strong), ('cores.bin', cores)):\n"
         "    with open(name, 'wb') as f:\n"
         "        array.array('i', c).tofile(f)\n"
         "print(' '.join('%.6f' % (t[k + 1] - t[k]) for k in range(4)))\n";
}

struct SizeResult {
  long lines = 0;
  double vexal[kStepCount] = {-1, -1, -1, -1}, peer[kStepCount] = {-1, -1, -1, -1};
};

SizeResult OneSize(long m, const fs::path& data, int cores) {
  SizeResult res;
  res.lines = m;
  const int n = static_cast<int>(m / 10);
  const std::string tag = "job_" + std::to_string(m);
  const fs::path native = data / ("arcs_" + std::to_string(m) + ".net");
  const fs::path edges = data / ("arcs_" + std::to_string(m) + ".edges");
  WriteOnce(n, m, native, edges);

  // The peer first, while this process holds nothing large. Without it
  // (VEXAL_BENCH_JOB_PEER=0, for profiling the program's side) the steps
  // are timed and checked against nothing.
  const bool withPeer = Env("VEXAL_BENCH_JOB_PEER", "1") != "0";
  Run peer;
  if (withPeer) {
    std::ofstream("job_peer.py") << PeerScript(edges);
    peer = RunCommand("/usr/bin/python3 job_peer.py", "job_peer.out");
  }
  if (withPeer && (!peer.ok || std::sscanf(peer.out.c_str(), "%lf %lf %lf %lf", &res.peer[0], &res.peer[1], &res.peer[2],
                              &res.peer[3]) != 4)) {
    std::printf("SKIP %s: python-igraph did not run (python3-igraph missing?)\n", tag.c_str());
    return res;
  }

  std::vector<std::int32_t> weak, strong, core;
  {
    ScriptedPlatform platform;
    platform.memory = QuerySystemMemory();
    State st(platform);
    st.WorkingDirectory = ".";
    CreateSessionLogFile(st, ".");
    auto timed = [](auto&& f) {
      const auto t0 = std::chrono::steady_clock::now();
      f();
      return bench::SecondsSince(t0);
    };
    int kind = 0;
    std::int32_t first = 0;
    bool read = false;
    res.vexal[0] = timed([&] { read = ReadNetworkFile(st, native.string(), kind, first); });
    if (!read) {
      std::printf("MISMATCH %s: the file was not read\n", tag.c_str());
      return res;
    }
    clu1* made = nullptr;
    res.vexal[1] = timed([&] { ComponentPartition(st, made, kWeakComponents, 1, false); });
    weak.assign(made->p.begin() + 1, made->p.begin() + n + 1);
    res.vexal[2] = timed([&] { ComponentPartition(st, made, kStrongComponents, 1, false); });
    strong.assign(made->p.begin() + 1, made->p.begin() + n + 1);
    st.LineDirectionMode = ModeAll;
    res.vexal[3] = timed([&] { CorePartition(st, made); });
    core.assign(made->p.begin() + 1, made->p.begin() + n + 1);
  }
  if (!withPeer) {
    for (int k = 0; k < kStepCount; ++k)
      std::printf("TIME %s_%s_%dcores vexal_s=%.3f\n", tag.c_str(), kSteps[k], cores, res.vexal[k]);
    return res;
  }
  for (int k = 0; k < kStepCount; ++k)
    bench::Ratio((tag + "_" + kSteps[k] + "_" + std::to_string(cores) + "cores").c_str(), res.vexal[k],
                 "python-igraph", res.peer[k], 3);
  const std::vector<std::int32_t> iw = ReadInts("weak.bin"), is = ReadInts("strong.bin"), ic = ReadInts("cores.bin");
  auto same = [n](const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b) {
    return a.size() == b.size() && static_cast<int>(a.size()) == n &&
           Canonical(n, [&](int v) { return a[static_cast<std::size_t>(v)]; }) ==
               Canonical(n, [&](int v) { return b[static_cast<std::size_t>(v)]; });
  };
  const bool ok = same(weak, iw) && same(strong, is) && core == ic;
  std::printf(ok ? "CHECK %s: weak and strong components and all-degree cores as python-igraph's\n"
                 : "MISMATCH %s: the partitions differ from python-igraph's\n",
              tag.c_str());

#ifdef VEXAL_PROGRAM
  {
    const std::string dir = fs::current_path().string();
    std::ofstream log("vexal.log", std::ios::binary);
    const std::string dim = " (" + std::to_string(n) + ")\r\n";
    log << "N 1 RDN \"" << native.string() << "\"" << dim << "C 1 COMP 1 [2] [1]" << dim << "C 2 COMP 1 [1] [1]" << dim
        << "C 3 CORE 1 [2]" << dim << "C 1 WC \"" << dir << "/weak.clu\"" << dim << "C 2 WC \"" << dir
        << "/strong.clu\"" << dim << "C 3 WC \"" << dir << "/cores.clu\"" << dim << "EXIT\r\n";
  }
  const Run whole = RunCommand(std::string("env QT_QPA_PLATFORM=offscreen ") + VEXAL_PROGRAM, "job_vexal.out");
  if (!whole.ok || !fs::exists("cores.clu")) {
    std::printf("MISMATCH %s: the headless job did not end well\n", tag.c_str());
  } else {
    bench::Ratio((tag + "_whole_" + std::to_string(cores) + "cores").c_str(), whole.run.seconds, "python-igraph",
                 peer.run.seconds, 3);
    std::printf("MEMORY %s bytes_per_line=%ld peak_bytes=%ld peer_peak_bytes=%ld memory_ratio=%.3f\n", tag.c_str(),
                whole.run.peakBytes / m, whole.run.peakBytes, peer.run.peakBytes,
                static_cast<double>(whole.run.peakBytes) / static_cast<double>(peer.run.peakBytes));
  }
  for (const char* f : {"weak.clu", "strong.clu", "cores.clu", "vexal.log", "vexal.ini", "job_vexal.out"})
    fs::remove(f);
#endif
  for (const char* f : {"weak.bin", "strong.bin", "cores.bin", "job_peer.py", "job_peer.out"}) fs::remove(f);
  std::fflush(stdout);
  return res;
}

}  // namespace

int main() {
  const int cores = std::atoi(Env("VEXAL_BENCH_JOB_CORES", "4").c_str());
  PinTo(cores > 0 ? cores : 4);
  const fs::path data = Env("VEXAL_BENCH_DATA", "/var/tmp/vexal-bench");
  fs::create_directories(data);
  std::vector<SizeResult> done;
  std::stringstream sizes(Env("VEXAL_BENCH_JOB_LINES", "10000000"));
  for (std::string word; std::getline(sizes, word, ',');) {
    const long m = std::atol(word.c_str());
    if (m >= 10) done.push_back(OneSize(m, data, cores));
  }
  // How many times each step's time grows from the smallest size to the largest.
  if (done.size() >= 2 && done.front().peer[0] > 0 && done.back().peer[0] > 0)
    for (int k = 0; k < kStepCount; ++k)
      std::printf("GROWTH job_%s lines=%ld..%ld (x%.0f) vexal=%.1f peer=%.1f\n", kSteps[k], done.front().lines,
                  done.back().lines, static_cast<double>(done.back().lines) / static_cast<double>(done.front().lines),
                  done.back().vexal[k] / done.front().vexal[k], done.back().peer[k] / done.front().peer[k]);
  return 0;
}
