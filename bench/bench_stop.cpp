// Stopping a long command: the time from the request (Esc, the Stop button)
// to the command undone and idle, on two cores, for betweenness (200,000
// vertices / 1,000,000 edges), all-degree cores and the read of a file of
// 10,000,000 arcs (1,000,000 vertices), the spectral layout's dense
// eigensolver (a component of 4,000 vertices asked for ranks past those
// the steps serve) and the symmetric-acyclic decomposition (150,000
// vertices, 750,000 arcs and edges). Each must be at most 0.2 s: the
// peer is that bound, and for betweenness also igraph interrupted through
// its interruption handler. A CHECK line tells that the stopped command
// left the objects as they were. INFO lines give the longest stretch without
// a check on the command's thread, on the clock and in the thread's own
// time: a long one in the thread's time is ours, one long on the clock only
// is the machine's (a loaded machine keeps the thread from its core).
#include <igraph.h>
#include <sched.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_common.h"
#include "bench_random_net.h"
#include "analysis/centrality.h"
#include "analysis/degrees.h"
#include "core/memory.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/stop.h"
#include "clustering/symmetric_acyclic.h"
#include "core/bracket.h"
#include "drawing/eigen_layout.h"
#include "files/netread.h"
#include "platform/scripted.h"

using namespace vexal;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBound = 0.2;

// Keeps the program on its first two allowed cores.
void TwoCores() {
  cpu_set_t allowed, two;
  CPU_ZERO(&two);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  int taken = 0;
  for (int c = 0; c < CPU_SETSIZE && taken < 2; ++c)
    if (CPU_ISSET(c, &allowed)) {
      CPU_SET(c, &two);
      ++taken;
    }
  sched_setaffinity(0, sizeof two, &two);
}

std::string Objects(const State& st) {
  return std::to_string(st.Networks.size()) + " " + std::to_string(st.Partitions.size()) + " " +
         std::to_string(st.Vectors.size()) + " " + std::to_string(st.NetworkCounter) + " " +
         std::to_string(st.PartitionCounter) + " " + std::to_string(st.VectorCounter);
}

// Runs the command as the windows do and asks for the stop after `delay`
// seconds; the seconds from the request to the command's end, or -1 when
// the command ended first.
double StopAfter(State& st, double delay, const std::function<void()>& command, const char* name) {
  const std::string before = Objects(st);
  std::atomic<bool> done{false};
  Clock::time_point asked{};
  std::thread stopper([&] {
    const auto until = Clock::now() + std::chrono::duration<double>(delay);
    while (!done.load() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (done.load()) return;
    asked = Clock::now();
    RequestStop();
  });
  const CommandOutcome outcome = RunWithinMemory(st, command);
  const auto ended = Clock::now();
  done = true;
  stopper.join();
  if (!outcome.Stopped()) {
    std::printf("MISMATCH stop_%s: the command ended before the request\n", name);
    return -1;
  }
  // The report says "Stopped." last, or before the time spent where the
  // stop came within a block of the report (a command made of several
  // commands may be stopped between their blocks).
  const std::vector<std::string>& lines = st.report.Lines();
  const bool said = (!lines.empty() && lines.back() == "Stopped.") ||
                    (lines.size() >= 2 && lines.back().rfind(" Time", 0) == 0 && lines[lines.size() - 2] == "Stopped.");
  if (Objects(st) != before) std::printf("MISMATCH stop_%s: the stopped command changed the objects\n", name);
  else if (!said) std::printf("MISMATCH stop_%s: the report does not say Stopped.\n", name);
  else std::printf("CHECK stop_%s: stopped, the objects as before\n", name);
  return bench::Seconds(asked, ended);
}

// The full time of a command, for the moment of the request: half of it.
double FullTime(State& st, const std::function<void()>& command) {
  return bench::Best(1, [&] { RunWithinMemory(st, command); });
}

// The platform of the runs: it can watch every check of the command's
// thread and keep the longest stretch between two, in time on the clock
// and in time the thread ran. A stretch long on the clock and short in the
// thread's own time is the machine's (the thread waited for a core), not
// ours.
class StretchPlatform : public ScriptedPlatform {
 public:
  bool watching = false;
  double longestWall = 0, longestCpu = 0;
  double at = 0;  // seconds after the start when the longest stretch began
  void Begin() {
    watching = true;
    longestWall = longestCpu = 0;
    begun_ = lastWall_ = Clock::now();
    lastCpu_ = ThreadCpu();
  }
  int StopPollInterval() override { return watching ? 0 : ScriptedPlatform::StopPollInterval(); }
  bool PollStop() override {
    if (!watching) return ScriptedPlatform::PollStop();
    const auto wall = Clock::now();
    const double cpu = ThreadCpu();
    if (bench::Seconds(lastWall_, wall) > longestWall) at = bench::Seconds(begun_, lastWall_);
    longestWall = std::max(longestWall, bench::Seconds(lastWall_, wall));
    longestCpu = std::max(longestCpu, cpu - lastCpu_);
    lastWall_ = wall;
    lastCpu_ = cpu;
    return false;
  }

 private:
  static double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
  }
  Clock::time_point lastWall_{}, begun_{};
  double lastCpu_ = 0;
};

// The longest stretch without a check on the command's thread while the
// command runs (stopped after `limit` seconds when it has not ended).
void LongestStretch(StretchPlatform& p, State& st, double limit, const std::function<void()>& command,
                    const char* name) {
  std::atomic<bool> done{false};
  std::thread stopper([&] {
    const auto until = Clock::now() + std::chrono::duration<double>(limit);
    while (!done.load() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!done.load()) RequestStop();
  });
  p.Begin();
  RunWithinMemory(st, command);
  p.watching = false;
  done = true;
  stopper.join();
  std::printf("INFO stop_%s: longest stretch without a check %.3f s on the clock (from %.3f s on), %.3f s of the thread's time\n",
              name, p.longestWall, p.at, p.longestCpu);
}

// A network of n vertices with `arcs` random arcs and `edges` random edges
// from each vertex, and with `path` a path of edges through all of them.
net1* RandomLines(State& st, int n, unsigned seed, int arcs, int edges, bool path) {
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> vertex(1, n);
  net1* net = st.NewEmptyNetwork(n, 0);
  for (int v = 1; path && v < n; ++v) AddLine(*net, v, v + 1, 1, 1, 1.0, true, {}, 0);
  for (int v = 1; v <= n; ++v) {
    for (int k = 0; k < arcs; ++k) AddLine(*net, v, vertex(rng), 1, 1, 1.0, false, {}, 0);
    for (int k = 0; k < edges; ++k) AddLine(*net, v, vertex(rng), 1, 1, 1.0, true, {}, 0);
  }
  return net;
}

// A command run through with its longest stretch told, then run again and
// stopped a quarter of the way in.
void WatchedThenStopped(StretchPlatform& p, State& st, const std::function<void()>& command, const std::string& name) {
  const auto begun = Clock::now();
  LongestStretch(p, st, 600.0, command, name.c_str());
  const double full = bench::Seconds(begun, Clock::now());
  const double v = StopAfter(st, full / 4, command, name.c_str());
  if (v >= 0) bench::Ratio(("stop_" + name).c_str(), v, "bound", kBound, 3);
}

std::atomic<bool> g_interrupt{false};
igraph_error_t Interrupted(void*) { return g_interrupt.load() ? IGRAPH_INTERRUPTED : IGRAPH_SUCCESS; }

}  // namespace

// With arguments, only the cases named ("betweenness", "read_cores",
// "eigen_dense", "symacikl").
int main(int argc, char** argv) {
  const auto wanted = [&](const char* name) {
    if (argc < 2) return true;
    for (int k = 1; k < argc; ++k)
      if (std::string(argv[k]) == name) return true;
    return false;
  };
  TwoCores();
  StretchPlatform platform;
  State st(platform);
  st.WorkingDirectory = ".";
  CreateSessionLogFile(st, ".");

  // ---- Betweenness, against igraph interrupted ----
  if (wanted("betweenness")) {
    const int n = 200000;
    const long m = 1000000;
    igraph_t graph;
    bench::BuildRandomNetwork(st, n, m, true, 20261215, graph);
    const double v = StopAfter(st, 0.5, [&] { ComputeBetweennessCentrality(st); }, "betweenness");
    LongestStretch(platform, st, 2.0, [&] { ComputeBetweennessCentrality(st); }, "betweenness");

    igraph_set_interruption_handler(Interrupted);
    igraph_error_handler_t* errors = igraph_set_error_handler(igraph_error_handler_ignore);
    igraph_vector_t res;
    igraph_vector_init(&res, 0);
    Clock::time_point asked{};
    std::thread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      asked = Clock::now();
      g_interrupt = true;
    });
    const igraph_error_t e = igraph_betweenness(&graph, &res, igraph_vss_all(), false, nullptr);
    const auto ended = Clock::now();
    stopper.join();
    igraph_set_interruption_handler(nullptr);
    igraph_set_error_handler(errors);
    if (e != IGRAPH_INTERRUPTED) std::printf("WARNING igraph_betweenness was not interrupted\n");
    const double i = bench::Seconds(asked, ended);
    if (v >= 0) {
      bench::Ratio("stop_betweenness", v, "igraph_interrupted", i, 3);
      bench::Ratio("stop_betweenness", v, "bound", kBound, 3);
    }
    igraph_vector_destroy(&res);
    igraph_destroy(&graph);
    st.Networks.clear();
    st.CurrentNetwork = nullptr;
  }

  // ---- All-degree cores and the read of 10,000,000 arcs ----
  if (wanted("read_cores")) {
    const int n = 1000000;
    const long m = 10000000;
    const bench::RandomArcs a(n, m);
    {
      std::FILE* f = std::fopen("stop.net", "wb");
      std::fprintf(f, "*Vertices %d\r\n*Arcs\r\n", n);
      for (long e = 0; e < m; ++e) std::fprintf(f, "%d %d\r\n", a.from[e], a.to[e]);
      std::fclose(f);
    }
    int kind = 0;
    std::int32_t firstMode = 0;
    const auto read = [&] { ReadNetworkFile(st, "stop.net", kind, firstMode); };
    // One read keeps the network for the cores.
    const double full = FullTime(st, read);
    const double v = StopAfter(st, full / 4, read, "read");
    LongestStretch(platform, st, full * 0.9, read, "read");  // stopped: one network stays
    if (v >= 0) bench::Ratio("stop_read_10M", v, "bound", kBound, 3);
    std::remove("stop.net");

    st.LineDirectionMode = ModeAll;
    const auto cores = [&] { CorePartition(st, st.CurrentPartition); };
    const double coresFull = FullTime(st, cores);
    LongestStretch(platform, st, 10.0, cores, "cores");
    const double c = StopAfter(st, coresFull / 4, cores, "cores");
    if (c >= 0) bench::Ratio("stop_cores", c, "bound", kBound, 3);
  }
  st.Networks.clear();
  st.Partitions.clear();
  st.CurrentNetwork = nullptr;
  st.CurrentPartition = nullptr;

  // ---- The spectral layout's dense eigensolver ----
  if (wanted("eigen_dense")) {
    // 4,000 vertices, 5 random edges from each and a path through all, so
    // one component; ranks 60 61 62 go to the dense solver at once.
    RandomLines(st, 4000, 20261216, 0, 5, true);
    WatchedThenStopped(platform, st, [&] { EigenvectorLayout(st, 60, 61, 62, 0, 'n'); }, "eigen_dense");
  }
  st.Networks.clear();
  st.CurrentNetwork = nullptr;

  // ---- The symmetric-acyclic decomposition ----
  if (wanted("symacikl")) {
    // 150,000 vertices, 4 random arcs and one random edge from each: some
    // arcs meet opposite ones, the rest is acyclic between strong parts.
    net1* net = RandomLines(st, 150000, 1969, 4, 1, false);
    const auto decomposition = [&] {
      st.CurrentNetwork = net;
      BeginCommand(st, "Symmetric-Acyclic Decomposition");
      SymmetricAcyclicDecomposition(st);
      EndCommand(st);
    };
    WatchedThenStopped(platform, st, decomposition, "symacikl");
  }
  return 0;
}
