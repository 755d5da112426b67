// Dense matrices of a network: geodesics and their counts.
#include "analysis/geodesics.h"

#include <algorithm>

#include "analysis/sources.h"
#include "core/bracket.h"
#include "core/netops.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/snapshot.h"
#include "core/text.h"

namespace vexal {

const char* const kGeodesicsLimitMessage =
    "Option can be used for networks with less than 5000 vertices only!";

namespace {

inline constexpr std::uint64_t kLargestCount = ~std::uint64_t{0};
inline constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;

inline std::uint64_t AddCounts(std::uint64_t a, std::uint64_t b, bool& saturated) {
  const std::uint64_t c = a + b;
  if (c < a) {
    saturated = true;
    return kLargestCount;
  }
  return c;
}

// Calls f(u, v, value) for every contribution of a line to the value matrix,
// in the order of the ring of all lines.
template <class F>
void ForEachContribution(const net1& net, F&& f) {
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    if (r.edge()) {
      f(r.i(), r.j(), r.val);
      f(r.j(), r.i(), r.val);
    } else {
      int t, h;
      LineTailHead(r, t, h);
      f(t, h, r.val);
    }
  });
}

}  // namespace

void DenseValueMatrix(const net1& net, std::vector<double>& matrix) {
  const std::int64_t n = net.dimen;
  matrix.assign(static_cast<std::size_t>(n * n + 1), 0.0);
  ForEachContribution(net, [&](int u, int v, double value) {
    matrix[static_cast<std::size_t>(MatrixIndex(u, v, n))] += value;
  });
}

GeodesicSearch::GeodesicSearch(const net1& net) : n_(net.dimen) {
  // The contributions of the lines row by row, each row in line order, so
  // that the values of a pair are summed in the order DenseValueMatrix sums
  // them; then per row the columns whose sum is not 0.
  const int n = n_;
  std::vector<std::size_t> start(static_cast<std::size_t>(n) + 2, 0);
  ForEachContribution(net, [&](int u, int, double) { ++start[static_cast<std::size_t>(u) + 1]; });
  for (int v = 1; v <= n + 1; ++v) start[v] += start[v - 1];
  std::vector<std::pair<std::int32_t, double>> cells(start[static_cast<std::size_t>(n) + 1]);
  {
    std::vector<std::size_t> pos(start.begin(), start.end() - 1);
    ForEachContribution(net, [&](int u, int v, double value) { cells[pos[u]++] = {v, value}; });
  }
  outStart_.assign(static_cast<std::size_t>(n) + 2, 0);
  std::vector<std::int32_t> inDegree(static_cast<std::size_t>(n) + 2, 0);
  for (int u = 1; u <= n; ++u) {
    auto first = cells.begin() + static_cast<std::ptrdiff_t>(start[u]);
    auto last = cells.begin() + static_cast<std::ptrdiff_t>(start[u + 1]);
    std::stable_sort(first, last, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = first; it != last;) {
      const std::int32_t v = it->first;
      double sum = 0;
      for (; it != last && it->first == v; ++it) sum += it->second;
      if (sum != 0) {
        out_.push_back(v);
        ++inDegree[static_cast<std::size_t>(v) + 1];
      }
    }
    outStart_[static_cast<std::size_t>(u) + 1] = out_.size();
  }
  inStart_.assign(static_cast<std::size_t>(n) + 2, 0);
  for (int v = 1; v <= n + 1; ++v) inStart_[v] = inStart_[v - 1] + static_cast<std::size_t>(inDegree[v]);
  in_.resize(out_.size());
  std::vector<std::size_t> pos(inStart_.begin(), inStart_.end() - 1);
  for (int u = 1; u <= n; ++u)
    for (std::size_t p = outStart_[u]; p < outStart_[u + 1]; ++p) in_[pos[out_[p]]++] = u;
}

void GeodesicSearch::Rows(int first, int last, int threads, std::int32_t* length,
                          std::uint64_t* count) {
  const int n = n_;
  threads = ThreadCountFor(threads, (static_cast<double>(out_.size()) + n) * (last - first + 1));
  struct alignas(64) Scratch {  // one cache line or more per thread
    std::vector<std::int32_t> queue;
    bool saturated = false, large = false;
  };
  std::vector<Scratch> scratch(static_cast<std::size_t>(threads));
  for (Scratch& w : scratch) w.queue.reserve(static_cast<std::size_t>(n));
  // The search from s works in its own two rows: the lengths (Infinity until
  // a vertex is reached) and the counts. Vertex v is cell v - 1.
  ForSources(threads, first, last, [&](int t, int s) {
    Scratch& w = scratch[static_cast<std::size_t>(t)];
    std::int32_t* dist = length + static_cast<std::size_t>(s - first) * n - 1;
    std::uint64_t* sigma = count + static_cast<std::size_t>(s - first) * n - 1;
    std::fill(dist + 1, dist + 1 + n, Infinity);
    std::fill(sigma + 1, sigma + 1 + n, 0);
    w.queue.clear();
    dist[s] = 0;
    sigma[s] = 1;
    w.queue.push_back(s);
    for (std::size_t head = 0; head < w.queue.size(); ++head) {
      const std::int32_t v = w.queue[head];
      const std::int32_t dn = dist[v] + 1;
      const std::uint64_t sv = sigma[v];
      for (std::size_t p = outStart_[v]; p < outStart_[v + 1]; ++p) {
        const std::int32_t u = out_[p];
        if (dist[u] == Infinity) {
          dist[u] = dn;
          w.queue.push_back(u);
        }
        if (dist[u] == dn) sigma[u] = AddCounts(sigma[u], sv, w.saturated);
      }
    }
    // The diagonal: the shortest closed walks through s, each ending with a
    // line from a vertex reached from s back into s.
    std::int32_t around = Infinity;
    std::uint64_t aroundCount = 0;
    for (std::size_t p = inStart_[s]; p < inStart_[s + 1]; ++p) {
      const std::int32_t u = in_[p];
      if (dist[u] == Infinity) continue;
      const std::int32_t d = dist[u] + 1;
      if (d < around) {
        around = d;
        aroundCount = sigma[u];
      } else if (d == around) {
        aroundCount = AddCounts(aroundCount, sigma[u], w.saturated);
      }
    }
    dist[s] = around;
    sigma[s] = aroundCount;
    bool large = aroundCount > kExactLimit;
    for (const std::int32_t v : w.queue) large = large || sigma[v] > kExactLimit;
    if (large) w.large = true;
  });
  for (const Scratch& w : scratch) {
    saturated_ = saturated_ || w.saturated;
    inexact_ = inexact_ || w.large;
  }
}

bool ComputeGeodesicsMatrices(State& st, int threads) {
  net1* source = st.CurrentNetwork;
  if (source == nullptr) return false;
  const net1& net = *source;
  const int n = net.dimen;
  BeginCommand(st, "Computing geodesics");
  const double started = st.platform.Now();
  GeodesicSearch search(net);

  net1* lengths = CopyNetworkAddVertices(st, net, 0, false);
  const std::string s = std::to_string(net.oznaka_tabele);
  const std::string dim = " (" + std::to_string(n) + ")";
  lengths->vsebina = std::to_string(lengths->oznaka_tabele) + ". Shortest Path Length Matrix of N" + s + dim;
  st.CurrentNetwork = source;
  net1* counts = CopyNetworkAddVertices(st, net, 0, false);
  counts->vsebina = std::to_string(counts->oznaka_tabele) + ". Geodesics Count Matrix of N" + s + dim;

  // Rows in blocks: computed on all threads, then added as lines in row order.
  const int block = std::max(64, ThreadCount(threads) * 8);
  // Each search fills its own rows: the blocks are not cleared first, a
  // pass of page faults over them without a check that a stop would wait for.
  std::vector<std::int32_t, UninitializedAllocator<std::int32_t>> length(static_cast<std::size_t>(block) *
                                                                         static_cast<std::size_t>(n));
  std::vector<std::uint64_t, UninitializedAllocator<std::uint64_t>> count(length.size());
  for (int first = 1; first <= n; first += block) {
    const int last = std::min(n, first + block - 1);
    search.Rows(first, last, threads, length.data(), count.data());
    for (int f = first; f <= last; ++f) {
      CheckStop();  // a row is n lines
      const std::size_t row = static_cast<std::size_t>(f - first) * n;
      for (int l = 1; l <= n; ++l)
        AddLine(*lengths, f, l, 1, 1, length[row + l - 1], false, {}, 0);
      for (int l = 1; l <= n; ++l)
        if (count[row + l - 1] > 0)
          AddLine(*counts, f, l, 1, 1, static_cast<double>(count[row + l - 1]), false, {}, 0);
      if (f % 10 == 0)
        ReportLine(st, RealToStr(5, 2, 100.0 * f / n) + "% finished. Time spent: " +
                           ElapsedText(started, st.platform.Now()).substr(0, 50));
    }
  }
  if (search.Saturated())
    ReportLine(st, " Some numbers of geodesics do not fit 64 bits; they are given as " +
                       std::to_string(kLargestCount) + ".");
  if (search.Inexact())
    ReportLine(st, " Some numbers of geodesics are above " + std::to_string(kExactLimit) +
                       "; as line values they are rounded.");
  st.CurrentNetwork = counts;
  LogLine(st, "N " + std::to_string(counts->oznaka_tabele) + " GEODES " + s + dim);
  EndCommand(st);
  return true;
}

}  // namespace vexal
