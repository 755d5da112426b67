// Betweenness and closeness centrality of the current network's vertices.
#include "analysis/centrality.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "analysis/adjacency.h"
#include "analysis/bfs.h"
#include "analysis/sources.h"
#include "core/bracket.h"
#include "core/sessionlog.h"
#include "core/snapshot.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/text.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

inline constexpr double kNotComputed = -999999999.0;

std::string Percent(int s, int n) { return RealToStr(5, 2, 100.0 * s / n); }

void ReportEvery200(State& st, int from, int to, int n) {
  for (int s = from; s <= to; ++s)
    if (s % 200 == 0)
      ReportLine(st, Percent(s, n) + "% finished. Time spent: " +
                         ElapsedText(st.CommandStartTime, st.platform.Now()).substr(0, 50));
}

const char* ModeName(int mode) {
  return mode == ModeInput ? "Input" : mode == ModeOutput ? "Output" : "All";
}

struct alignas(64) BetweennessScratch {  // no cache line shared between threads
  std::vector<std::int32_t> dist;
  // The numbers of shortest paths as whole numbers while they stay below
  // 2^63, and as long doubles for the rare source whose numbers grow past
  // that (made when first needed).
  std::vector<std::int64_t> count;
  std::vector<long double> sigma;
  std::vector<double> delta;
  std::vector<std::int32_t> queue;
  void Init(int n) {
    dist.assign(static_cast<std::size_t>(n) + 1, -1);
    count.assign(static_cast<std::size_t>(n) + 1, 0);
    delta.assign(static_cast<std::size_t>(n) + 1, 0.0);
    queue.reserve(static_cast<std::size_t>(n));
  }
};

// The search from s: the order of the vertices reached (w.queue), their
// distances and numbers of shortest paths. Whole numbers below 2^63 are
// exact in a long double and so are their sums below 2^64, so counting in
// 64-bit integers gives the very numbers long doubles give, at a fraction of
// the cost of loading and storing 80-bit values; false when a number would
// pass 2^63 - 1 (what is left in w is then undone by Dependencies).
template <class Count>
bool CountPaths(const Adjacency& out, int s, BetweennessScratch& w, Count* sigma) {
  std::int32_t* dist = w.dist.data();
  std::vector<std::int32_t>& queue = w.queue;
  queue.clear();
  dist[s] = 0;
  sigma[s] = 1;
  queue.push_back(s);
  bool exact = true;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    if ((head & 4095) == 0) CheckStop();  // one search of millions of lines takes long
    const std::int32_t v = queue[head];
    const std::int32_t dn = dist[v] + 1;
    const Count sv = sigma[v];
    for (const std::int32_t* p = out.Begin(v); p != out.End(v); ++p) {
      const std::int32_t u = *p;
      if (dist[u] < 0) {
        dist[u] = dn;
        queue.push_back(u);
      }
      if (dist[u] == dn) {
        if constexpr (std::is_integral_v<Count>)
          exact &= !__builtin_add_overflow(sigma[u], sv, &sigma[u]);
        else
          sigma[u] += sv;
      }
    }
  }
  return exact;
}

// Accumulates the dependencies on the source backwards from the farthest
// vertex, into row[1..n] (0 elsewhere), and clears the scratch.
template <class Count>
void AccumulateDependencies(const Adjacency& in, BetweennessScratch& w, Count* sigma, double* row) {
  std::int32_t* dist = w.dist.data();
  double* delta = w.delta.data();
  const std::vector<std::int32_t>& queue = w.queue;
  for (std::size_t k = queue.size(); k-- > 0;) {
    if ((k & 4095) == 0) CheckStop();
    const std::int32_t x = queue[k];
    const std::int32_t dp = dist[x] - 1;
    const long double sx = static_cast<long double>(sigma[x]);
    const long double factor = 1.0L + delta[x];
    for (const std::int32_t* p = in.Begin(x); p != in.End(x); ++p) {
      const std::int32_t v = *p;
      if (dist[v] == dp)
        delta[v] = static_cast<double>(delta[v] + static_cast<long double>(sigma[v]) / sx * factor);
    }
  }
  for (const std::int32_t v : queue) {
    row[v] = delta[v];
    dist[v] = -1;
    sigma[v] = 0;
    delta[v] = 0.0;
  }
}

// The dependencies of every vertex on source s into row[1..n] (0 elsewhere).
// The forward search takes the lines in ring order, so the order in which
// the dependencies are accumulated is the one the rings give; the
// predecessors of a vertex are found through its input lines, which adds the
// same terms to the same vertices in the same order as predecessor lists.
void Dependencies(const Adjacency& out, const Adjacency& in, int s, BetweennessScratch& w,
                  double* row) {
  if (CountPaths(out, s, w, w.count.data())) {
    AccumulateDependencies(in, w, w.count.data(), row);
    return;
  }
  for (const std::int32_t v : w.queue) {
    w.dist[v] = -1;
    w.count[v] = 0;
  }
  if (w.sigma.empty()) w.sigma.assign(w.dist.size(), 0.0L);
  CountPaths(out, s, w, w.sigma.data());
  AccumulateDependencies(in, w, w.sigma.data(), row);
}

}  // namespace

bool ComputeBetweennessCentrality(State& st, int threadsAsked) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  const int n = net->dimen;
  BeginCommand(st, "Betweenness centrality of " + net->vsebina);
  st.CommandResults[0] = kNotComputed;
  vec* result = NewVector(st, n);
  std::vector<double>& value = result->p;
  Adjacency out, in;
  BuildAdjacency(*net, ModeOutput, WalkOrder::Ring, out);
  BuildAdjacency(*net, ModeInput, WalkOrder::Any, in);

  const int threads = ThreadCount(threadsAsked);
  // A block of sources is computed in parallel, then summed here in source
  // order; the block's rows take at most about 64 MB.
  const std::size_t rowBytes = (static_cast<std::size_t>(n) + 1) * sizeof(double);
  const int block = static_cast<int>(std::clamp<std::size_t>(
      (std::size_t{64} << 20) / std::max<std::size_t>(rowBytes, 1), static_cast<std::size_t>(threads),
      256));
  // Each piece clears its own row: the block is not cleared first, a pass
  // of page faults over 64 MB without a check that a stop would wait for.
  std::vector<double, UninitializedAllocator<double>> rows(static_cast<std::size_t>(block) *
                                                           (static_cast<std::size_t>(n) + 1));
  std::vector<BetweennessScratch> scratch(static_cast<std::size_t>(threads));
  for (auto& w : scratch) w.Init(n);
  for (int first = 1; first <= n; first += block) {
    const int last = std::min(n, first + block - 1);
    ForSources(threads, first, last, [&](int t, int s) {
      double* row = rows.data() + static_cast<std::size_t>(s - first) * (n + 1);
      std::memset(row, 0, rowBytes);
      Dependencies(out, in, s, scratch[static_cast<std::size_t>(t)], row);
    });
    for (int s = first; s <= last; ++s) {
      const double* row = rows.data() + static_cast<std::size_t>(s - first) * (n + 1);
      for (int v = 1; v <= n; ++v)
        if (v != s) value[v] += row[v];
    }
    ReportEvery200(st, first, last, n);
  }

  if (n > 2) {
    double largest = 0, sum = 0;
    for (int v = 1; v <= n; ++v) {
      value[v] = value[v] / (n - 1) / (n - 2);
      if (value[v] > largest) largest = value[v];
      sum += value[v];
    }
    const double c = (n * largest - sum) / (n - 1);
    st.CommandResults[0] = c;
    ReportLine(st, std::string(47, '-'));
    ReportLine(st, "Network Betweenness Centralization = " + RealToStr(0, 8, c));
    ReportLine(st, std::string(47, '-'));
  }
  EndCommand(st);
  const std::string netNo = std::to_string(net->oznaka_tabele);
  result->vsebina = std::to_string(result->oznaka_tabele) + ". Betweenness centrality in N" +
                    netNo + " (" + std::to_string(n) + ")";
  LogLine(st, "V " + std::to_string(result->oznaka_tabele) + " BETWEEN " + netNo + " (" +
                  std::to_string(n) + ")");
  return true;
}

bool ComputeClosenessCentrality(State& st, int mode, int threadsAsked) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  const int n = net->dimen;
  if (mode != ModeInput && mode != ModeOutput) mode = ModeAll;
  st.CommandResults[0] = kNotComputed;
  BeginCommand(st, std::string(ModeName(mode)) + " closeness centrality of " + net->vsebina);
  vec* result = NewVector(st, n);
  std::vector<double>& value = result->p;
  // Distances do not depend on the order of the lines.
  Adjacency g;
  BuildAdjacency(*net, mode, WalkOrder::Any, g);
  // Every vertex is a source and walks all its lines in the mode, so an arc
  // is met exactly when the network has one.
  bool arcs = false;
  ForEachLine(*net, [&](linesp x) { arcs = arcs || !net->L(x).edge(); });

  const int threads = ThreadCount(threadsAsked);
  std::vector<double> total(static_cast<std::size_t>(n) + 1, 0.0);
  std::vector<std::int32_t> reached(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::uint8_t> missed(static_cast<std::size_t>(n) + 1, 0);
  std::vector<BfsScratch> scratch = BfsScratches(threads, n);
  const int block = std::max(200, threads * 16);
  for (int first = 1; first <= n; first += block) {
    const int last = std::min(n, first + block - 1);
    ForSources(threads, first, last, [&](int t, int s) {
      BfsScratch& w = scratch[static_cast<std::size_t>(t)];
      w.Run(g, s);
      std::int64_t sum = 0;
      for (const std::int32_t v : w.queue) sum += w.dist[v];
      total[s] = static_cast<double>(sum);
      reached[s] = static_cast<std::int32_t>(w.queue.size()) - 1;
      missed[s] = w.queue.size() < static_cast<std::size_t>(n);
      w.Clear();
    });
    ReportEvery200(st, first, last, n);
  }
  bool connected = true;
  double largest = 0, sum = 0;
  for (int s = 1; s <= n; ++s) {
    if (missed[s]) connected = false;
    const double k = reached[s];
    value[s] = k > 0 ? k * (k + 1) / (static_cast<double>(n) * total[s]) : 0.0;
    if (value[s] > largest) largest = value[s];
    sum += value[s];
  }
  if (n >= 3) {
    if (!connected) {
      ReportLine(st, std::string(88, '-'));
      ReportLine(st, mode == ModeAll
                         ? "Closeness Centralization cannot be computed since the network is not "
                           "weakly connected!"
                         : "Closeness Centralization cannot be computed since the network is not "
                           "strongly connected!");
      ReportLine(st, std::string(88, '-'));
    } else {
      const double c = (arcs && mode != ModeAll)
                           ? (n * largest - sum) / (n - 1)
                           : (n * largest - sum) / ((n - 1.0) / (2.0 * n - 3) * (n - 2));
      st.CommandResults[0] = c;
      ReportLine(st, std::string(52, '-'));
      ReportLine(st, std::string("Network ") + ModeName(mode) +
                         " Closeness Centralization = " + RealToStr(0, 8, c));
      ReportLine(st, std::string(52, '-'));
    }
  }
  EndCommand(st);
  const std::string netNo = std::to_string(net->oznaka_tabele);
  result->vsebina = std::to_string(result->oznaka_tabele) + ". " + ModeName(mode) +
                    " closeness centrality in N" + netNo + " (" + std::to_string(n) + ")";
  LogLine(st, "V " + std::to_string(result->oznaka_tabele) + " CLOSE " + netNo + " [" +
                  std::to_string(mode) + "] (" + std::to_string(n) + ")");
  return true;
}

}  // namespace vexal
