// Stopping a long command: the time from the request (Esc, the Stop button)
// to the command undone and idle, on two cores, for betweenness (200,000
// vertices / 1,000,000 edges), all-degree cores and the read of a file of
// 10,000,000 arcs (1,000,000 vertices). Each must be at most 0.2 s: the
// peer is that bound, and for betweenness also igraph interrupted through
// its interruption handler. A CHECK line tells that the stopped command
// left the objects as they were.
#include <igraph.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "bench_common.h"
#include "bench_random_net.h"
#include "analysis/centrality.h"
#include "analysis/degrees.h"
#include "core/memory.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/stop.h"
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
  const bool same = Objects(st) == before && !st.report.empty() && st.report.Lines().back().rfind(" Time", 0) == 0;
  std::printf(same ? "CHECK stop_%s: stopped, the objects as before\n"
                   : "MISMATCH stop_%s: the stopped command changed the objects\n",
              name);
  return bench::Seconds(asked, ended);
}

// The full time of a command, for the moment of the request: half of it.
double FullTime(State& st, const std::function<void()>& command) {
  return bench::Best(1, [&] { RunWithinMemory(st, command); });
}

std::atomic<bool> g_interrupt{false};
igraph_error_t Interrupted(void*) { return g_interrupt.load() ? IGRAPH_INTERRUPTED : IGRAPH_SUCCESS; }

}  // namespace

int main() {
  TwoCores();
  ScriptedPlatform platform;
  State st(platform);
  st.WorkingDirectory = ".";
  CreateSessionLogFile(st, ".");

  // ---- Betweenness, against igraph interrupted ----
  {
    const int n = 200000;
    const long m = 1000000;
    igraph_t graph;
    bench::BuildRandomNetwork(st, n, m, true, 20261215, graph);
    const double v = StopAfter(st, 0.5, [&] { ComputeBetweennessCentrality(st); }, "betweenness");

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
  {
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
    if (v >= 0) bench::Ratio("stop_read_10M", v, "bound", kBound, 3);
    std::remove("stop.net");

    st.LineDirectionMode = ModeAll;
    const auto cores = [&] { CorePartition(st, st.CurrentPartition); };
    const double coresFull = FullTime(st, cores);
    const double c = StopAfter(st, coresFull / 4, cores, "cores");
    if (c >= 0) bench::Ratio("stop_cores", c, "bound", kBound, 3);
  }
  return 0;
}
