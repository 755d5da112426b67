// Biconnected components (blocks) of a network, lines taken without direction.
#include "analysis/bicomponents.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/bracket.h"
#include "core/intlists.h"
#include "core/memory.h"
#include "core/netops.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "objects/hierarchy.h"
#include "objects/partitions.h"

namespace vexal {

namespace {

constexpr std::int32_t kMissing = 999999998;
constexpr int kLargestRelation = 65535;

std::string Num(std::int64_t x) { return std::to_string(x); }

// The report lines after the search: the end of the progress on large
// networks, and the blocks whose number no relation number holds.
void ReportSearchEnd(State& st, int n, int d) {
  if (n > 1000000) ReportLine(st, RealToStr(7, 2, 100.0) + "% finished.");
  if (d > kLargestRelation)
    ReportLine(st, " Lines of bicomponents " + Num(kLargestRelation + 1) + " to " + Num(d) +
                       " keep relation number 0: relation numbers end at " +
                       Num(kLargestRelation) + ".");
}

}  // namespace

void TakeRingSnapshot(const net1& net, RingSnapshot& g) {
  const int n = net.dimen;
  g.start.assign(static_cast<std::size_t>(n) + 2, 0);
  // Rings that no command has threaded anew run in slot order (each line
  // followed by a later one, the newest back to the oldest): then a scan of
  // the slots, which reads the line records one after another, gives every
  // ring's order but for its newest line, which moves to the front.
  bool slotOrder = true;
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    const int i = r.i(), j = r.j();
    slotOrder = slotOrder && (r.nexti > x || net.vl[i] == x);
    ++g.start[static_cast<std::size_t>(i) + 1];
    if (i == j) return;
    slotOrder = slotOrder && (r.nextj > x || net.vl[j] == x);
    ++g.start[static_cast<std::size_t>(j) + 1];
  });
  for (int v = 1; v <= n + 1; ++v) g.start[v] += g.start[v - 1];
  AssignWithHugePages(g.e, g.start[n + 1]);
  if (slotOrder) {
    std::vector<std::size_t> fill(g.start.begin(), g.start.end());
    ForEachLine(net, [&](linesp x) {
      const lines& r = net.L(x);
      const int i = r.i(), j = r.j();
      g.e[fill[i]++] = {j, x};
      if (i != j) g.e[fill[j]++] = {i, x};
    });
    for (int v = 1; v <= n; ++v) {
      const auto b = g.e.begin() + static_cast<std::ptrdiff_t>(g.start[v]);
      const auto e = g.e.begin() + static_cast<std::ptrdiff_t>(g.start[v + 1]);
      if (b != e) std::rotate(b, e - 1, e);
    }
    return;
  }
  for (int v = 1; v <= n; ++v) {
    std::size_t k = g.start[v];
    ForEachLineAtVertex(net, v, ModeAll, [&](linesp x) { g.e[k++] = {OtherEnd(net.L(x), v), x}; });
  }
}

void SearchBlocks(State& st, const net1& net, const RingSnapshot& rings,
                  const std::function<void(const Block&)>& block) {
  const int n = net.dimen;
  const RingSnapshot& g = rings;
  // Visit numbers (0: not yet), the only thing the search asks about a
  // neighbour: read at random, so kept apart and small. A vertex's low
  // number and parent live in its frame while it is searched.
  std::vector<std::int32_t> visit;
  AssignWithHugePages(visit, static_cast<std::size_t>(n) + 1);
  std::vector<std::uint8_t> seen(visit.size(), 0);
  // The stacked lines with their ends, so that closing a block reads no
  // line records; room for every line, taken as the stack grows.
  std::vector<BlockLine> lineStack;
  lineStack.reserve(net.LineCount());
  AdviseHugePages(lineStack);
  std::vector<std::int32_t> vertices;  // of the block being closed
  struct Frame {
    std::int32_t v, visit, low, parent;
    std::size_t next;        // the next entry of v's ring to look at
    std::size_t stackMark;   // line stack size before the line entering v
  };
  // A search may go as deep as there are vertices: room for all of them
  // up front, so that the stack never moves while it grows.
  std::vector<Frame> search;
  search.reserve(static_cast<std::size_t>(n) + 1);
  AdviseHugePages(search);
  std::int32_t nextVisit = 1;

  int calls = 0;
  for (int start = 1; start <= n; ++start) {
    if ((++calls & 1023) == 0) ReportProgress(st, n > 0 ? static_cast<double>(start - 1) / n : 0.0);
    if (visit[start] != 0) continue;
    visit[start] = nextVisit;
    search.push_back({start, nextVisit, nextVisit, 0, g.start[start], lineStack.size()});
    ++nextVisit;
    while (!search.empty()) {
      Frame& f = search.back();
      const std::int32_t v = f.v;
      bool descended = false;
      while (f.next < g.start[v + 1]) {
        const RingEntry& entry = g.e[f.next++];
        const std::int32_t w = entry.other;
        const std::int32_t seenAt = visit[w];
        const BlockLine line{entry.line, std::min(v, w), std::max(v, w)};
        if (seenAt == 0) {
          const std::size_t mark = lineStack.size();
          lineStack.push_back(line);
          visit[w] = nextVisit;
          search.push_back({w, nextVisit, nextVisit, v, g.start[w], mark});
          ++nextVisit;
          descended = true;
          break;
        }
        // A line is stacked from the side visited later, and the lines
        // back to the parent, the tree line among them, are not stacked
        // again.
        const bool fromOtherSide = seenAt > f.visit;
        const bool toParent = seenAt < f.visit && w == f.parent;
        if (!fromOtherSide && !toParent) lineStack.push_back(line);
        if (w != f.parent) f.low = std::min(f.low, seenAt);
      }
      if (descended) continue;
      const Frame done = search.back();
      search.pop_back();
      if (search.empty()) break;
      Frame& parent = search.back();
      if (done.low >= parent.visit) {
        // A block ends at the line entering the vertex done: its lines are
        // the stack above that line's mark.
        vertices.clear();
        for (std::size_t q = lineStack.size(); q > done.stackMark; --q)
          for (const std::int32_t x : {lineStack[q - 1].i, lineStack[q - 1].j})
            if (!seen[x]) {
              seen[x] = 1;
              vertices.push_back(x);
            }
        for (const std::int32_t x : vertices) seen[x] = 0;
        block({{lineStack.data() + done.stackMark, lineStack.size() - done.stackMark}, vertices});
        lineStack.resize(done.stackMark);
      }
      parent.low = std::min(parent.low, done.low);
    }
    lineStack.clear();  // a loop at a start vertex alone belongs to no block
  }
}

void SearchBlocksOfCurrentNetwork(State& st, const RingSnapshot& rings,
                                  const std::function<void(const Block&)>& block) {
  if (st.CurrentNetwork == nullptr) return;
  BeginCommand(st, "Biconnected Components");
  int d = 0;
  SearchBlocks(st, *st.CurrentNetwork, rings, [&](const Block& b) {
    ++d;  // every block has at least the two ends of a line
    block(b);
  });
  ReportSearchEnd(st, st.CurrentNetwork->dimen, d);
  EndCommand(st);
}

int ComputeBiconnectedComponents(State& st, hier*& h, bool log, bool partitions, int minimum,
                                 bool copy) {
  if (st.CurrentNetwork == nullptr) return -1;
  BeginCommand(st, "Biconnected Components");
  const std::int32_t src = st.CurrentNetwork->oznaka_tabele;
  if (copy) CopyNetworkAddVertices(st, *st.CurrentNetwork, 0, true);
  net1& net = *st.CurrentNetwork;
  // In place, the relation numbers change before the search takes its
  // room: they are put back, with the relation names, when the memory runs
  // out on the way.
  KeptLineFields kept(net, copy ? 0 : KeptLineFields::kRelations);
  net.mulnet.clear();
  const int n = net.dimen;
  h = NewHierarchy(st);
  h->dimen = n;
  clu1* A = nullptr;
  clu1* B = nullptr;
  if (partitions) {
    A = NewPartition(st, n, true);
    B = NewPartition(st, n, true);
  }

  ForEachLine(net, [&](linesp x) { net.L(x).nnum = 0; });
  RingSnapshot rings;
  TakeRingSnapshot(net, rings);
  int d = 0;
  vozel* root = h->k;
  SearchBlocks(st, net, rings, [&](const Block& b) {
    if (static_cast<std::int64_t>(b.vertices.size()) < minimum) return;
    ++d;
    vozel* child = AddHierarchyChild(root, Num(d), "", 0, Plain, 1, d);
    const std::uint16_t relation = d <= kLargestRelation ? static_cast<std::uint16_t>(d) : 0;
    for (const BlockLine& r : b.lines) net.L(r.line).nnum = relation;
    for (const std::int32_t x : b.vertices) {
      AddToRing(child->cluster, x);
      IncrementCountsUpward(child);
      if (partitions) {
        A->p[x] = d;
        ++B->p[x];
      }
    }
  });
  ReportSearchEnd(st, n, d);

  // Lines parallel to a tree line were never stacked: they take the number
  // of a numbered line between the same two vertices.
  std::unordered_map<std::uint64_t, std::uint16_t> pairs;
  auto key = [](const lines& r) {
    return (static_cast<std::uint64_t>(r.i()) << 32) | static_cast<std::uint32_t>(r.j());
  };
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    if (r.nnum == 0 && !r.loop()) pairs.emplace(key(r), 0);
  });
  if (!pairs.empty()) {
    ForEachLine(net, [&](linesp x) {
      const lines& r = net.L(x);
      if (r.nnum == 0) return;
      auto it = pairs.find(key(r));
      if (it != pairs.end() && it->second == 0) it->second = r.nnum;
    });
    ForEachLine(net, [&](linesp x) {
      lines& r = net.L(x);
      if (r.nnum != 0 || r.loop()) return;
      r.nnum = pairs[key(r)];
    });
  }

  st.CommandResults[0] = d;
  const std::string netNo = Num(net.oznaka_tabele), nText = Num(n);
  h->vsebina = Num(h->oznaka_tabele) + ". Biconnected Components of N" + netNo + " [>=" +
               Num(minimum) + "] (" + nText + ", comp.=" + Num(d) + ")";
  if (partitions) {
    for (int v = 1; v <= n; ++v)
      if (B->p[v] > 1) A->p[v] = kMissing;
    A->vsebina = Num(A->oznaka_tabele) + ". Vertices belonging to exactly one bicomponent of N" +
                 Num(src) + " (" + nText + ")";
    B->vsebina = Num(B->oznaka_tabele) + ". Articulation points in N" + Num(src) + " (" + nText + ")";
  }
  std::string title = netNo + ". Biconnected Components of N" + Num(src) + " [>=" + Num(minimum) +
                      "] (" + nText + ")";
  if (log)
    LogLine(st, "N " + netNo + " BIC " + Num(src) + " [" + Num(minimum) + "] (" + nText + ")");
  kept.Done();
  if (partitions) net.vsebina = std::move(title);
  EndCommand(st);
  return d;
}

}  // namespace vexal
