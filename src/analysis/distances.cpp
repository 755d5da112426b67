// Distances counted in lines.
#include "analysis/distances.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "analysis/adjacency.h"
#include "analysis/bfs.h"
#include "analysis/source_batch.h"
#include "analysis/sources.h"
#include "core/arrays.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/objectedit.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

// Stays in st.CommandResults[0] when NetworkDiameter ends without a diameter: no network, a
// cancelled question or a network without vertices.
inline constexpr double kNotComputed = -999999999.0;

// Any mode other than input and output gives "-All ", which matches the fallback to ModeAll in
// KNeighbours. The trailing space matters because the title appends "neighbours" directly.
const char* DirectionSuffix(int mode) {
  return mode == ModeInput ? "-Input " : mode == ModeOutput ? "-Output " : "-All ";
}

std::string Label(const net1& net, int v) {
  return net.HasVertexData() ? net.vd[v].id : "v" + std::to_string(v);
}

// Times are in days, hence the factor 86400: a difference of 0.0002 is 17.28 seconds and passes,
// 0.0001 is 8.64 and does not. The caller must set st.LastProgressTime after reporting, or every
// later call passes too.
bool SecondsPassed(const State& st, double now) { return (now - st.LastProgressTime) * 86400.0 > 10.0; }

// Breadth first from s along the lines of v's ring in the mode, writing the
// number of steps into value[] (which holds `missing` for every vertex not yet
// reached). With limit >= 1 the search stops at the first vertex taken whose
// value is the limit or more.
template <class T>
void NeighbourSearch(const net1& net, int mode, int s, int limit, std::vector<T>& value,
                     std::vector<std::int32_t>& queue) {
  // Reached vertices are told apart by equality with this number, so value[] has to be filled with
  // exactly it before the search, in either element type.
  const T missing = static_cast<T>(MissingClass);
  queue.clear();
  // Besides being the distance of s itself, the 0 marks s as reached, so a loop or a line back to
  // s does not queue it again.
  value[s] = 0;
  queue.push_back(s);
  // Goes by index because push_back in the body may move the queue's storage, which would
  // invalidate an iterator.
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int x = queue[head];
    // Values never fall along the queue, so once one is at the limit the rest are too. With limit
    // 2 the vertices at 1 are still expanded and give their neighbours 2; the first vertex at 2
    // ends the search.
    if (limit >= 1 && value[x] >= limit) break;
    const T next = value[x] + 1;
    ForEachLineAtVertex(net, x, mode, [&](linesp line) {
      const int y = OtherEnd(net.L(line), x);
      // The first value written is the smallest, as vertices are taken in order of distance.
      // Parallel lines find y already set, so each vertex enters the queue at most once.
      if (value[y] == missing) {
        value[y] = next;
        queue.push_back(y);
      }
    });
  }
}

// The number of sources of a block computed on all threads before their
// results are taken in source order (and progress is reported). Large, so
// that the threads seldom wait for each other at the end of a block.
int BlockSize(int threads) { return std::max(4096, threads * 512); }

// The eccentricity of every start vertex starts[first..last] into
// ecc[k - first] (-1 for an entry that is not a vertex 1..n), searched in
// batches of 64 on all threads; count(t, level, bits) sees, on thread t, the
// vertices first reached at each level.
template <class Count>
void Eccentricities(const Adjacency& g, const std::vector<std::int32_t>& starts, int first, int last,
                    std::vector<SourceBatch>& batches, std::vector<std::int32_t>& ecc, Count&& count) {
  // Holds positions in starts, not vertex numbers, so that each result finds its way back to ecc[k
  // - first] after the invalid entries are squeezed out.
  std::vector<std::int32_t> valid;
  for (int k = first; k <= last; ++k) {
    const std::int32_t s = starts[static_cast<std::size_t>(k)];
    ecc[static_cast<std::size_t>(k - first)] = -1;
    if (s >= 1 && s <= g.n) valid.push_back(k);
  }
  // Rounds up: with a width of 64, 130 valid starts give (130 + 63) / 64 = 3 chunks of 64, 64 and
  // 2. No valid start gives 0 chunks and the empty range 0..-1.
  const int chunks = static_cast<int>((valid.size() + SourceBatch::kWidth - 1) / SourceBatch::kWidth);
  // There is one batch per thread, indexed by t, so no two threads share search state. Each chunk
  // writes its own positions of ecc, which therefore needs no lock.
  ForSources(static_cast<int>(batches.size()), 0, chunks - 1, [&](int t, int c) {
    const std::size_t from = static_cast<std::size_t>(c) * SourceBatch::kWidth;
    const int width = static_cast<int>(std::min<std::size_t>(SourceBatch::kWidth, valid.size() - from));
    std::int32_t sources[SourceBatch::kWidth];
    for (int i = 0; i < width; ++i) sources[i] = starts[static_cast<std::size_t>(valid[from + i])];
    SourceBatch& batch = batches[static_cast<std::size_t>(t)];
    batch.Run(g, sources, width, 0,
              [&](int level, std::int32_t, std::uint64_t bits) { count(t, level, bits); });
    // The results are read before this thread's batch is run again for another chunk.
    for (int i = 0; i < width; ++i)
      ecc[static_cast<std::size_t>(valid[from + i] - first)] = batch.Eccentricity(i);
  });
}

// The vertex that a breadth-first search from s along g takes last.
std::int32_t LastTaken(const Adjacency& g, BfsScratch& w, std::int32_t s) {
  // The queue is in order of distance, so its last vertex is one of the farthest reached from s.
  // It is never empty, as s itself is taken, and it must be read before Clear.
  w.Run(g, s);
  const std::int32_t x = w.queue.back();
  w.Clear();
  return x;
}

}  // namespace

// With start >= 1 a single partition is made for that vertex and asVectors plays no part.
// Otherwise each cluster member that is a vertex gets its own partition or vector. Vertices that
// the search does not reach keep the missing value.
bool KNeighbours(State& st, int start, int b, bool asVectors) {
  net1* source = st.CurrentNetwork;
  if (source == nullptr) return false;
  const net1& net = *source;
  const int n = net.dimen;
  // The search uses this cleaned mode, while the log lines write st.LineDirectionMode as it
  // stands.
  const int mode = st.LineDirectionMode == ModeInput || st.LineDirectionMode == ModeOutput
                       ? st.LineDirectionMode
                       : ModeAll;
  // With b = 2, output mode, object 7, vertex 5 and network 3 of 40 vertices, the title becomes
  // "7. 2-Output neighbours of vertex 5 in N3 (40)".
  const std::string namePart = (b == 0 ? std::string("Complete") : std::to_string(b)) +
                               DirectionSuffix(st.LineDirectionMode);
  const std::string netNo = std::to_string(net.oznaka_tabele);
  const std::string dim = " (" + std::to_string(n) + ")";
  auto title = [&](std::int32_t number, int v) {
    return std::to_string(number) + ". " + namePart + "neighbours of vertex " + std::to_string(v) +
           " in N" + netNo + dim;
  };
  // Shared by all searches of the call, so its storage is reused from member to member;
  // NeighbourSearch empties it first.
  std::vector<std::int32_t> queue;

  if (start >= 1) {
    if (start > n) return false;
    clu1* p = NewPartition(st, n, true);
    FillIntArrayMissing(p->p, n);
    NeighbourSearch(net, mode, start, b, p->p, queue);
    p->vsebina = title(p->oznaka_tabele, start);
    LogLine(st, "C " + std::to_string(p->oznaka_tabele) + " NEIG " + netNo + " [" +
                    std::to_string(start) + "," + std::to_string(b) + "," +
                    std::to_string(st.LineDirectionMode) + "]" + dim);
    return true;
  }

  const skupina* cluster = st.CurrentCluster;
  if (cluster == nullptr) return false;
  const std::vector<std::int32_t> members = ClusterMembers(*cluster);
  const double started = st.platform.Now();
  // Stays 0 until an object is made, which is how the end of the function recognizes that no
  // member was a vertex. The log line names only the last object made.
  std::int32_t lastMade = 0;
  std::size_t count = 0;
  for (const std::int32_t m : members) {
    // Members that are passed over count too, so the percentage reaches 100 at the last member.
    ++count;
    if (m >= 1 && m <= n) {
      if (asVectors) {
        vec* v = NewVector(st, n);
        FillRealArrayMissing(v->p, n);
        NeighbourSearch(net, mode, m, b, v->p, queue);
        v->vsebina = title(v->oznaka_tabele, m);
        lastMade = v->oznaka_tabele;
      } else {
        clu1* p = NewPartition(st, n, true);
        FillIntArrayMissing(p->p, n);
        NeighbourSearch(net, mode, m, b, p->p, queue);
        p->vsebina = title(p->oznaka_tabele, m);
        lastMade = p->oznaka_tabele;
      }
    }
    const double now = st.platform.Now();
    if (SecondsPassed(st, now)) {
      ReportLine(st, RealToStr(0, 0, 100.0 * static_cast<double>(count) /
                                         static_cast<double>(members.size())) +
                         "% finished. Time spent: " + ElapsedText(started, now).substr(0, 50));
      st.LastProgressTime = now;
    }
  }
  if (lastMade == 0) {
    ReportLine(st, "No member of the cluster is a vertex of the network: nothing is made.");
    return false;
  }
  LogLine(st, std::string(asVectors ? "V " : "C ") + std::to_string(lastMade) + " NEIS " + netNo +
                  " " + std::to_string(cluster->oznaka_tabele) + " [" + std::to_string(b) + "," +
                  std::to_string(st.LineDirectionMode) + "]" + dim);
  return true;
}

bool KNeighboursDialog(State& st, std::int32_t& vertex) {
  const net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  // The remembered vertex may come from a larger network; it then falls back to 1.
  std::int32_t v = vertex > net->dimen ? 1 : vertex;
  if (!InputVertex(st, v, "Select vertex")) return false;
  // Stored before the distance is asked for, so the chosen vertex is remembered even if the second
  // question is cancelled.
  vertex = v;
  std::int32_t b = 0;
  if (!InputInteger(st, "Maximal distance from " + std::to_string(v), " Distance (0 - No limit):", b))
    return false;
  BeginCommand(st, "k-Neighbours");
  KNeighbours(st, v, b, false);
  EndCommand(st);
  return true;
}

bool NetworkDiameter(State& st, int threadsAsked) {
  // Set before the first return, so that a failed or cancelled command does not leave the result
  // of an earlier one in the slot.
  st.CommandResults[0] = kNotComputed;
  net1* source = st.CurrentNetwork;
  if (source == nullptr) return false;
  const net1& net = *source;
  const int n = net.dimen;
  const int limit = st.options.LargeNetworkLimit;
  // The question is whether to cancel, so yes leaves and no goes on.
  if (n > limit && AskYesNo(st, "Network has more than " + std::to_string(limit) +
                                    " vertices - Operation may take some time. Cancel operation?"))
    return false;
  BeginCommand(st, "Searching the longest shortest path in " + net.vsebina);
  const double started = st.platform.Now();
  auto spent = [&] { return TimeSpentSince(st, started); };
  // Below any eccentricity, so vertex 1 always replaces it, even with eccentricity 0. In a network
  // without lines this gives a = b = 1 and diameter 0.
  std::int32_t d = -Infinity;
  int a = 0, b = 0;
  if (n > 0) {
    Adjacency g;
    // Output lines are followed whatever st.LineDirectionMode says. The adjacency is built once
    // and shared by all the searches.
    BuildAdjacency(net, ModeOutput, WalkOrder::Ring, g);
    // The work estimate grows with (neighbours + vertices) times the number of starts. It is
    // formed in double, since the product can exceed the int range: 6000 * 1000 / 16 gives 375000.
    const int threads = ThreadCountFor(threadsAsked, (static_cast<double>(g.adj.size()) + n) * n / 16);
    std::vector<SourceBatch> batches(static_cast<std::size_t>(threads), SourceBatch(n));
    BfsScratch farthest;
    farthest.Init(n);
    // Entry v is v itself, so positions and vertex numbers agree; entry 0 is filler, as the blocks
    // begin at 1.
    std::vector<std::int32_t> all(static_cast<std::size_t>(n) + 1);
    for (int v = 0; v <= n; ++v) all[static_cast<std::size_t>(v)] = v;
    const int block = BlockSize(threads);
    std::vector<std::int32_t> ecc(static_cast<std::size_t>(block));
    // The far end of the best pair so far is searched for only when a
    // progress line or the result names it.
    int bFor = 0;
    // Searches again only if a has changed since the last call. bFor starts at 0, which is no
    // vertex, so the first call after a is set does search.
    auto farEnd = [&] {
      if (bFor != a) {
        b = LastTaken(g, farthest, a);
        bFor = a;
      }
      return b;
    };
    for (int first = 1; first <= n; first += block) {
      const int last = std::min(n, first + block - 1);
      Eccentricities(g, all, first, last, batches, ecc, [](int, int, std::uint64_t) {});
      for (int s = first; s <= last; ++s) {
        // Comes before s is compared, so the line at s = 1000 names the best pair among the starts
        // 1 to 999.
        if (s % 1000 == 0) {
          farEnd();
          ReportLine(st, RealToStr(0, 0, 100.0 * s / n) + "% finished. From " + Label(net, a) + "(" +
                             std::to_string(a) + ") to " + Label(net, b) + "(" + std::to_string(b) +
                             ") is distance " + std::to_string(d) + ".");
          ReportLine(st, spent());
        }
        // Strictly greater, and in vertex order: among equal eccentricities the lowest start wins,
        // however the threads shared the work.
        if (ecc[static_cast<std::size_t>(s - first)] > d) {
          d = ecc[static_cast<std::size_t>(s - first)];
          a = s;
        }
      }
    }
    farEnd();
  }
  ReportLine(st, " ");
  ReportLine(st, "           Result:   ");
  if (n > 0) {
    st.CommandResults[0] = d;
    ReportLine(st, " The longest shortest path from " + Label(net, a) + " (" + std::to_string(a) +
                       ") to " + Label(net, b) + " (" + std::to_string(b) + "). Diameter is " +
                       std::to_string(d) + ".");
  } else {
    ReportLine(st, " The network has no vertices, so it has no diameter.");
  }
  ReportLine(st, spent());
  LogLine(st, "N " + std::to_string(net.oznaka_tabele) + " DIAMETER " +
                  std::to_string(net.oznaka_tabele) + " (" + std::to_string(n) + ")");
  EndCommand(st);
  return true;
}

// Both result slots are set before the check for reachable pairs. When there are none the function
// returns false without making a vector, but slot 0 holds ZeroByZeroResult and slot 1 holds 0.
bool DistanceDistribution(State& st, bool fromCluster, int threadsAsked) {
  net1* source = st.CurrentNetwork;
  if (source == nullptr) return false;
  const net1& net = *source;
  const int n = net.dimen;
  const skupina* cluster = fromCluster ? st.CurrentCluster : nullptr;
  if (fromCluster && cluster == nullptr) return false;
  const double started = st.platform.Now();

  // The start vertices in order; a cluster member that is not a vertex is
  // passed over but counts for the progress.
  std::vector<std::int32_t> starts;
  if (fromCluster) {
    starts = ClusterMembers(*cluster);
  } else {
    starts.resize(static_cast<std::size_t>(std::max(n, 0)));
    for (int v = 1; v <= n; ++v) starts[static_cast<std::size_t>(v - 1)] = v;
  }
  const int total = static_cast<int>(starts.size());

  Adjacency g;
  BuildAdjacency(net, ModeOutput, WalkOrder::Ring, g);
  const int threads = ThreadCountFor(threadsAsked, (static_cast<double>(g.adj.size()) + n) * total / 16);
  std::vector<SourceBatch> batches(static_cast<std::size_t>(threads), SourceBatch(n));
  // One table per thread, indexed by distance and grown as deeper levels turn up, so counting
  // needs no lock. The tables are added up after all blocks are done.
  std::vector<std::vector<std::uint64_t>> counts(static_cast<std::size_t>(threads));
  const int block = BlockSize(threads);
  std::vector<std::int32_t> ecc(static_cast<std::size_t>(block));
  std::int32_t largest = -Infinity;
  int uStar = 0, wStar = 0;
  std::int64_t searched = 0;
  for (int first = 0; first < total; first += block) {
    const int last = std::min(total, first + block) - 1;
    Eccentricities(g, starts, first, last, batches, ecc, [&](int t, int level, std::uint64_t bits) {
      std::vector<std::uint64_t>& c = counts[static_cast<std::size_t>(t)];
      if (c.size() <= static_cast<std::size_t>(level)) c.resize(static_cast<std::size_t>(level) + 1, 0);
      // Each set bit stands for one source of the batch that first reaches the vertex at this
      // level, so three set bits at level 3 add 3 pairs to c[3].
      c[static_cast<std::size_t>(level)] += static_cast<std::uint64_t>(std::popcount(bits));
    });
    for (int k = first; k <= last; ++k) {
      const std::int32_t e = ecc[static_cast<std::size_t>(k - first)];
      if (e >= 0) {
        // Counts only the starts that are vertices; the number of pairs for a cluster is based on
        // it.
        ++searched;
        if (e > largest) {
          largest = e;
          uStar = starts[static_cast<std::size_t>(k)];
        }
      }
      const double now = st.platform.Now();
      if (SecondsPassed(st, now)) {
        ReportLine(st, RealToStr(0, 0, 100.0 * (k + 1) / total) + "% finished. Time spent: " +
                           ElapsedText(started, now));
        st.LastProgressTime = now;
      }
    }
  }
  // Still 0 only if no start was a vertex, and then there is nothing to search from.
  if (uStar != 0) {
    BfsScratch farthest;
    farthest.Init(n);
    wStar = LastTaken(g, farthest, uStar);
  }

  std::vector<std::uint64_t> count;
  for (const auto& c : counts) {
    // The tables differ in length, as each thread saw its own deepest level. The sums are whole
    // numbers, so they do not depend on which thread took which chunk.
    if (count.size() < c.size()) count.resize(c.size(), 0);
    for (std::size_t d = 0; d < c.size(); ++d) count[d] += c[d];
  }
  // Becomes -1 when nothing was counted, which is raised to 0 below; empty levels at the end are
  // cut off.
  int D = static_cast<int>(count.size()) - 1;
  while (D > 0 && count[static_cast<std::size_t>(D)] == 0) --D;
  if (D < 0) D = 0;
  // R is the number of reachable pairs and T the sum of their distances. Distance 0 is left out,
  // being a source paired with itself. For the arcs 1→2→3 the counts are 2 and 1, so R = 3, T = 4
  // and the average is 1.33333.
  std::uint64_t R = 0, T = 0;
  for (int d = 1; d <= D; ++d) {
    R += count[static_cast<std::size_t>(d)];
    T += static_cast<std::uint64_t>(d) * count[static_cast<std::size_t>(d)];
  }
  // Every start is paired with the n - 1 other vertices. The product is taken in 64 bits, as
  // 100000 * 99999 does not fit in 32. For the three vertices above there are 6 pairs, 3 of them
  // unreachable.
  const std::int64_t pairs = fromCluster ? searched * std::max<std::int64_t>(n - 1, 0)
                                         : static_cast<std::int64_t>(n) * std::max(n - 1, 0);
  ReportLine(st, " Number of unreachable pairs: " +
                     std::to_string(pairs - static_cast<std::int64_t>(R)));
  const double average = R > 0 ? static_cast<double>(T) / static_cast<double>(R)
                               : st.options.ZeroByZeroResult;
  ReportLine(st, " Average distance among reachable pairs: " + RealToStr(0, 5, average));
  st.CommandResults[0] = average;
  st.CommandResults[1] = D;
  if (R == 0) {
    ReportLine(st, " No vertex reaches another one, so there is no distribution of distances.");
    return false;
  }
  if (net.HasVertexData())
    ReportLine(st, " The most distant vertices: " + Label(net, uStar) + " (" + std::to_string(uStar) +
                       ") and " + Label(net, wStar) + " (" + std::to_string(wStar) +
                       "). Distance is " + std::to_string(D) + ".");
  else
    ReportLine(st, " The most distant vertices: " + std::to_string(uStar) + " and " +
                       std::to_string(wStar) + ". Distance is " + std::to_string(D) + ".");
  // Element d holds the number of ordered pairs at distance d. D is at least 1 here, since R > 0.
  vec* result = NewVector(st, D);
  for (int d = 1; d <= D; ++d) result->p[d] = static_cast<double>(count[static_cast<std::size_t>(d)]);
  const std::string v = std::to_string(result->oznaka_tabele);
  const std::string netNo = std::to_string(net.oznaka_tabele);
  if (fromCluster) {
    const std::string c = std::to_string(cluster->oznaka_tabele);
    result->vsebina = v + ". Distribution of Distances in N" + netNo + " for vertices in S" + c +
                      " (" + std::to_string(D) + ")";
    LogLine(st, "V " + v + " DISTRDISTCLS " + netNo + " " + c + " (" + std::to_string(n) + ")");
  } else {
    result->vsebina = v + ". Distribution of Distances in N" + netNo + " (" + std::to_string(D) + ")";
    LogLine(st, "V " + v + " DISTRDISTALL " + netNo + " (" + std::to_string(n) + ")");
  }
  return true;
}

}  // namespace vexal
