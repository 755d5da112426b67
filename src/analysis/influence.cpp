// How far the vertices reach.
#include "analysis/influence.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "analysis/adjacency.h"
#include "analysis/source_batch.h"
#include "analysis/sources.h"
#include "core/arrays.h"
#include "core/bracket.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

// Modes 0 and 1 pass unchanged; anything else becomes ModeAll, so an out-of-range setting walks
// the lines both ways instead of failing.
int ClampMode(int mode) { return mode == ModeInput || mode == ModeOutput ? mode : ModeAll; }

const char* ModeText(int mode) {
  return mode == ModeInput ? "Input" : mode == ModeOutput ? "Output" : "All";
}

}  // namespace

// A breadth-first walk from all positive classes at once. The result starts as a copy of the given
// partition and doubles as the visited mark: a vertex is open only while its class is 0, so it is
// entered at most once and the loop ends after at most n queue entries.
bool InfluencePartition(State& st) {
  net1* source = st.CurrentNetwork;
  clu1* classes = st.CurrentPartition;
  if (source == nullptr || classes == nullptr || classes->dimen != source->dimen) return false;
  const net1& net = *source;
  const int n = net.dimen;
  const int mode = ClampMode(st.LineDirectionMode);

  // The seeds: every vertex of positive class, the largest classes first, so
  // that each level of the spread is ordered by decreasing class and a vertex
  // that two classes reach at the same distance takes the larger one.
  realarray keys(static_cast<std::size_t>(n) + 1, 0.0);
  // The sort works on reals, and a double holds a 32-bit class exactly. Element 0 is unused, as
  // vertices count from 1.
  for (int v = 1; v <= n; ++v) keys[v] = classes->p[v];
  intarray order;
  SortRealsWithIndex(keys, order, n);
  clu1* result = NewPartition(st, n, true);
  std::vector<std::int32_t>& c = result->p;
  CopyPartitionValues(*classes, *result, n);
  std::vector<std::int32_t> queue;
  // The keys now ascend, so reading from the end gives the largest class first and the first key
  // below 1 ends the seeds. Classes 0, 3, 1 queue vertex 2, then vertex 3. Negative classes are
  // neither seeds nor open, so they stay as they are and block the spread.
  for (int r = n; r >= 1 && keys[r] >= 1; --r) queue.push_back(order[r]);
  // The queue grows inside the loop, which may move its storage: hence an index, and a copy of the
  // vertex number.
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int v = queue[head];
    ForEachLineAtVertex(net, v, mode, [&](linesp x) {
      const int u = OtherEnd(net.L(x), v);
      // The first to arrive wins, which is right only because the queue is in order of distance
      // and, within a distance, of decreasing class. A class-0 vertex next to seeds of class 3 and
      // 1 gets 3. A loop leads back to v, whose class is not 0, and does nothing.
      if (c[u] == 0) {
        c[u] = c[v];
        queue.push_back(u);
      }
    });
  }
  const std::string p = std::to_string(result->oznaka_tabele);
  const std::string netNo = std::to_string(net.oznaka_tabele);
  const std::string cl = std::to_string(classes->oznaka_tabele);
  const std::string dim = " (" + std::to_string(n) + ")";
  result->vsebina = p + ". " + ModeText(mode) + "  Influence partition of N" + netNo +
                    " according to C" + cl + dim;
  LogLine(st, "C " + p + " INFLUENCE " + netNo + " " + cl + " [" +
                  std::to_string(st.LineDirectionMode) + "]" + dim);
  return true;
}

// Sources are searched 64 at a time, the batches shared among threads, and the sizes and distance
// sums are turned into the two vectors at the end. At least two vertices are required because the
// sizes are divided by n - 1.
bool ComputeInfluenceDomains(State& st, int mode, int maxDistance, int threadsAsked) {
  net1* source = st.CurrentNetwork;
  if (source == nullptr || source->dimen < 2) return false;
  const net1& net = *source;
  const int n = net.dimen;
  const int walk = ClampMode(mode);
  const std::string d = std::string(ModeText(walk)) +
                        (maxDistance > 0 ? " [" + std::to_string(maxDistance) + "]" : "");
  BeginCommand(st, d + " influence domain");
  const double started = st.platform.Now();
  clu1* sizes = NewPartition(st, n, true);
  vec* normalized = NewVector(st, n);
  vec* average = NewVector(st, n);

  Adjacency g;
  BuildAdjacency(net, walk, WalkOrder::Any, g);
  // The estimate of the work is formed in double, since lines times vertices can exceed an
  // integer.
  const int threads = ThreadCountFor(threadsAsked, (static_cast<double>(g.adj.size()) + n) * n / 16);
  std::vector<SourceBatch> batches(static_cast<std::size_t>(threads), SourceBatch(n));
  std::vector<std::int64_t> sum(static_cast<std::size_t>(n) + 1, 0);
  // Threads work within one block at a time, so that progress is reported between blocks by the
  // calling code alone. With 20 threads a block has 10240 sources.
  const int block = std::max(8000, threads * 512);
  for (int first = 1; first <= n; first += block) {
    const int last = std::min(n, first + block - 1);
    // Batches of 64 consecutive sources; bit i of a batch is its i-th source.
    const int chunks = (last - first) / SourceBatch::kWidth + 1;
    ForSources(threads, 0, chunks - 1, [&](int t, int c) {
      // With 100 sources the second batch starts at 65 and has a width of min(64, 36) = 36.
      const int from = first + c * SourceBatch::kWidth;
      const int width = std::min(SourceBatch::kWidth, last - from + 1);
      std::int32_t sources[SourceBatch::kWidth];
      std::int64_t size[SourceBatch::kWidth] = {}, total[SourceBatch::kWidth] = {};
      for (int i = 0; i < width; ++i) sources[i] = from + i;
      // Batch t belongs to thread t. The counts are gathered in local arrays and stored once per
      // source, and no two chunks share a source, so no lock is needed.
      batches[static_cast<std::size_t>(t)].Run(g, sources, width, maxDistance,
                                               [&](int level, std::int32_t, std::uint64_t bits) {
                                                 // Each pass takes the lowest set bit and clears it:
                                                 // bits 1010 count for source 1, then for source 3.
                                                 for (; bits != 0; bits &= bits - 1) {
                                                   const int i = std::countr_zero(bits);
                                                   ++size[i];
                                                   total[i] += level;
                                                 }
                                               });
      for (int i = 0; i < width; ++i) {
        sizes->p[from + i] = static_cast<std::int32_t>(size[i]);
        sum[static_cast<std::size_t>(from + i)] = total[i];
      }
    });
    for (int s = first; s <= last; ++s)
      if (s % 2000 == 0)
        ReportLine(st, RealToStr(5, 2, 100.0 * s / n) + "% finished. Time spent: " +
                           ElapsedText(started, st.platform.Now()).substr(0, 50));
  }
  for (int s = 1; s <= n; ++s) {
    const std::int32_t k = sizes->p[s];
    normalized->p[s] = static_cast<double>(k) / (n - 1);
    // A size of 3 with distance sum 5 averages 1.6667; an empty domain has no average and takes
    // the value from the options.
    average->p[s] = k > 0 ? static_cast<double>(sum[s]) / k : st.options.ZeroByZeroResult;
  }
  EndCommand(st);
  const std::string netNo = std::to_string(net.oznaka_tabele);
  const std::string dim = " (" + std::to_string(n) + ")";
  sizes->vsebina = std::to_string(sizes->oznaka_tabele) + ". Size of " + d + " domain in N" + netNo + dim;
  normalized->vsebina = std::to_string(normalized->oznaka_tabele) + ". Normalized Size of " + d +
                        " domain in N" + netNo + dim;
  average->vsebina = std::to_string(average->oznaka_tabele) + ". Average distance from " + d +
                     " domain in N" + netNo + dim;
  LogLine(st, "C " + std::to_string(sizes->oznaka_tabele) + " INFLDOM " + netNo + " [" +
                  std::to_string(maxDistance) + "," + std::to_string(mode) + "]" + dim);
  return true;
}

}  // namespace vexal
