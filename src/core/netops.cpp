// Operations on whole networks.
#include "core/netops.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "core/arrays.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/memory.h"
#include "core/parallel.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

// ---- Copies ----

namespace {

// "v<number>".
std::string DefaultLabel(int v) {
  char text[16] = {'v'};
  return std::string(text, std::to_chars(text + 1, text + sizeof text, v).ptr);
}

// Copies the records of a source without removed slots into the same slots
// of a target that never had a line, ring links as they are (a loop's second
// link as AddLine sets it), ends shifted by `offset`. Returns whether the
// source's rings are what adding its lines oldest first gives (then the copy
// is complete); otherwise the target's links are left to be made. With
// `turnArcs` every arc is turned around as TransposeArcs does.
//
// A ring in that order climbs from its oldest line to its newest and only
// there steps back: every link of a line x at vertex v points above x,
// except at the newest line of v. Checking that is one sequential pass; only
// the few steps back look at the source's newest lines.
bool CopyRingsInSlotOrder(const net1& source, net1& target, int offset, bool turnArcs) {
  const std::size_t count = source.pool.count();
  const linesp first = target.pool.AllocateRange(count);
  const auto shift = static_cast<std::uint32_t>(offset);
  // The records are written block by block of slots, the blocks several
  // threads at a time: a fresh page is zeroed by the system when it is first
  // written, which for a large network costs more than the copy itself, and
  // so is shared among the threads too. Each slot depends on its source
  // record alone, so the copy is the same however the threads ran.
  const std::size_t blocks = (count >> LinePool::kShift) + 1;
  std::vector<unsigned char> blockInOrder(blocks, 1);
  ForSources(ThreadCountFor(0, static_cast<double>(count)), 0, static_cast<int>(blocks) - 1,
             [&](int, int b) {
    const linesp from = std::max<linesp>(1, static_cast<linesp>(b) << LinePool::kShift);
    const linesp to = std::min<linesp>(static_cast<linesp>(count),
                                       ((static_cast<linesp>(b) + 1) << LinePool::kShift) - 1);
    bool inOrder = true;
    for (linesp x = from; x <= to; ++x) {
      lines r = source.L(x);
      const int i = r.i(), j = r.j();
      if (r.nexti <= x && source.vl[i] != x) inOrder = false;
      if (i != j && r.nextj <= x && source.vl[j] != x) inOrder = false;
      // A loop's second link is the oldest line of its vertex, as AddLine
      // leaves it (its ring is walked by the first).
      if (r.loop()) r.nextj = Successor(source, source.vl[i], i);
      // As AddLine writes it again: edges and loops point forward, marks
      // are kept without sign.
      if (r.edge() || r.loop()) r.set_smer(true);
      if (turnArcs && !r.edge()) r.set_smer(!r.smer());
      r.k = static_cast<std::int16_t>(std::abs(static_cast<int>(r.k)));
      r.ii += shift;
      r.jj += shift;
      r.nextl = x == count ? 1 : x + 1;
      target.L(x) = r;
    }
    if (!inOrder) blockInOrder[static_cast<std::size_t>(b)] = 0;
  });
  if (source.pool.HasDescriptions())
    for (linesp x = 1; x <= count; ++x) {
      const kazlinelab node = source.LineOpis(x);
      if (node != 0) target.pool.set_opis(x, node);
    }
  const bool inOrder = first == 1 && std::all_of(blockInOrder.begin(), blockInOrder.end(),
                                                 [](unsigned char ok) { return ok != 0; });
  if (!inOrder || count == 0) return false;
  for (std::size_t v = 1; v < source.vl.size(); ++v) target.vl[v + shift] = source.vl[v];
  target.l = static_cast<linesp>(count);
  return true;
}

// Copies every line of the source into a target that never had a line, with
// the result AddLine would give adding them oldest first: the records are
// copied in slot order, then linked at once. With `turnArcs` every arc is
// then turned around as TransposeArcs does, in the same pass.
void CopyLinesIntoEmpty(const net1& source, net1& target, int offset, bool turnArcs) {
  if (source.pool.dead() == 0 && source.l != NilLine && target.pool.top() == 1) {
    if (!CopyRingsInSlotOrder(source, target, offset, turnArcs)) LinkRingsInSlotOrder(target);
    return;
  }
  ForEachLine(source, [&](linesp x) {
    const lines& r = source.L(x);
    int tail, head;
    LineTailHead(r, tail, head);
    const linesp y = target.pool.Allocate();
    lines& t = target.L(y);
    FillLineRecord(t, offset + tail, offset + head, r.k, r.nnum, r.val, r.edge());
    if (turnArcs && !t.edge()) t.set_smer(!t.smer());
    target.pool.set_opis(y, source.LineOpis(x));
  });
  LinkRingsInSlotOrder(target);
}

}  // namespace

// One backward scan that only keeps, per vertex, the line met last (the next
// newer one): no random visit of line records, unlike adding the lines one by
// one. A ring is closed at its newest line afterwards, and a loop's second
// link, which AddLine sets to the oldest line of the vertex when the loop is
// added, is set in a last pass. The scan is also quicker than listing each
// vertex's lines on several threads and linking them vertex by vertex:
// that visits every line record twice at random and takes scratch of the
// size of the line ends, and it took two to three times as long for ten
// million lines, on two cores and on eight alike.
void LinkRingsInSlotOrder(net1& target) {
  const linesp top = target.pool.top();
  if (top == 1) return;
  // Per vertex the line met last (the next newer one) and the first met (its
  // newest), side by side: one cache line per end of a line.
  struct Ring {
    linesp newer = NilLine, newest = NilLine;
  };
  std::vector<Ring> ring(target.vl.size());
  bool loops = false;
  for (linesp x = top - 1; x >= 1; --x) {
    lines& r = target.L(x);
    r.nextl = x + 1 == top ? 1 : x + 1;
    Ring& a = ring[r.i()];
    if (a.newest == NilLine) a.newest = x;
    if (r.loop()) {
      loops = true;
      r.nexti = r.nextj = a.newer;
    } else {
      Ring& b = ring[r.j()];
      if (b.newest == NilLine) b.newest = x;
      r.nexti = a.newer;
      r.nextj = b.newer;
      b.newer = x;
    }
    a.newer = x;
  }
  target.l = top - 1;
  // ring[v].newer is now the oldest line of v: the successor of its newest.
  for (std::size_t v = 1; v < ring.size(); ++v) {
    const linesp newest = ring[v].newest;
    target.vl[v] = newest;
    if (newest == NilLine) continue;
    lines& r = target.L(newest);
    if (r.i() == static_cast<int>(v)) r.nexti = ring[v].newer;
    else r.nextj = ring[v].newer;
  }
  if (loops)
    for (linesp x = 1; x < top; ++x) {
      lines& r = target.L(x);
      if (r.loop()) r.nextj = ring[r.i()].newer;
    }
}

namespace {

// CopyLinesWithOffset; with `turnArcs` every arc of the copy is turned
// around as TransposeArcs does.
void CopyLinesAndVertices(const net1& source, net1& target, int offset, bool withLines,
                          bool turnArcs) {
  if (withLines && target.pool.top() == 1 && target.l == NilLine &&
      std::all_of(target.vl.begin(), target.vl.end(), [](linesp x) { return x == NilLine; })) {
    CopyLinesIntoEmpty(source, target, offset, turnArcs);
  } else if (withLines) {
    ForEachLine(source, [&](linesp x) {
      const lines& r = source.L(x);
      int tail, head;
      LineTailHead(r, tail, head);
      const linesp y = AddLine(target, offset + tail, offset + head, r.k, r.nnum, r.val,
                               r.edge(), {}, source.LineOpis(x));
      if (turnArcs && !r.edge()) target.L(y).set_smer(!target.L(y).smer());
    });
  }
  if (!source.HasVertexData() || !target.HasVertexData()) return;
  target.mulnet = source.mulnet;
  // The source's description cells and coordinate lists join the target's
  // tables; cell 0 ("none") maps onto the target's cell 0.
  const auto cellBase = static_cast<std::uint32_t>(target.descCells.size() - 1);
  target.descCells.insert(target.descCells.end(), source.descCells.begin() + 1,
                          source.descCells.end());
  const auto koordBase = static_cast<std::uint32_t>(target.koordLists.size() - 1);
  target.koordLists.insert(target.koordLists.end(), source.koordLists.begin() + 1,
                           source.koordLists.end());
  for (int v = source.dimen; v >= 1; --v) {
    datav d = source.vd[v];
    if (d.opis != 0) d.opis += cellBase;
    if (d.koord != 0) d.koord += koordBase;
    target.vd[v + offset] = std::move(d);
  }
}

net1* CopyNetworkTurningArcs(State& st, const net1& source, int extra, bool withLines,
                             bool turnArcs) {
  if (extra < 0) extra = 0;
  const int n = source.dimen;
  // A copy takes about the room of its source, asked for before it is made.
  const std::uint64_t perVertex = sizeof(linesp) + (st.VertexDataKept ? sizeof(datav) : 0);
  RequireMemory(st, (withLines ? source.pool.BytesReserved() : 0) +
                        (static_cast<std::uint64_t>(n) + static_cast<std::uint64_t>(extra) + 1) * perVertex);
  // A new network has no lines and default vertex records already.
  net1* copy = st.NewNetwork(n + extra, source.dimen2);
  CopyLinesAndVertices(source, *copy, 0, withLines, turnArcs);
  if (copy->HasVertexData() && source.HasVertexData()) {
    const std::size_t coordinates = n >= 1 ? source.ExtraCoordinates(1).size() : 0;
    for (int v = n + 1; v <= n + extra; ++v) {
      datav& d = copy->vd[v];
      d.id = DefaultLabel(v);
      d.x = d.y = 0;
      d.z = 0.5;
      d.opis = copy->NewDescriptionCell(" ");
      d.koord = 0;
      for (std::size_t c = 0; c < coordinates; ++c) copy->AddExtraCoordinate(v, 0.0);
    }
  } else if (copy->HasVertexData()) {
    CreateDefaultVertices(*copy, "");
  }
  return copy;
}

}  // namespace

void CopyLinesWithOffset(const net1& source, net1& target, int offset, bool withLines) {
  CopyLinesAndVertices(source, target, offset, withLines, false);
}

net1* CopyNetworkAddVertices(State& st, const net1& source, int extra, bool withLines) {
  return CopyNetworkTurningArcs(st, source, extra, withLines, false);
}

net1* CopyNetworkTransposed(State& st, const net1& source) {
  return CopyNetworkTurningArcs(st, source, 0, true, true);
}

net1* CopyNetwork(State& st, const net1& source, int extra) {
  return CopyNetworkAddVertices(st, source, extra, true);
}

net1* EnlargeNetwork(State& st, const net1& source, int extra) {
  if (extra < 0) extra = 0;
  // The count is typed, or read from a log line: the vertex numbers must
  // stay within 32 bits and the new records fit before anything is made.
  const std::int64_t most = std::int64_t{kMaxVertexCount} - source.dimen;
  if (extra > most) {
    ShowWarning(st, "Number of additional vertices must lie between 0 and " + std::to_string(most) + "!");
    return nullptr;
  }
  const std::int64_t n = std::int64_t{source.dimen} + extra;
  const std::string shortage =
      MemoryShortage(st, "The network does not fit in memory", static_cast<std::uint64_t>(n), "vertices",
                     static_cast<std::uint64_t>(n) * (sizeof(datav) + 2 * sizeof(std::int32_t)));
  if (!shortage.empty()) {
    ShowWarning(st, shortage);
    return nullptr;
  }
  const std::int32_t old = source.oznaka_tabele;
  net1* copy = CopyNetwork(st, source, extra);
  const std::string tail = std::to_string(old) + " [" + std::to_string(extra) + "]  (" +
                           std::to_string(copy->dimen) + ")";
  copy->vsebina = std::to_string(copy->oznaka_tabele) + ". Copy of N" + tail;
  LogLine(st, "N " + std::to_string(copy->oznaka_tabele) + " NCOPY " + tail);
  return copy;
}

// ---- Disposal ----

net1* DisposeNetwork(State& st, net1* net, bool log, bool giveNumberBack) {
  auto it = std::find_if(st.Networks.begin(), st.Networks.end(),
                         [net](const std::unique_ptr<net1>& p) { return p.get() == net; });
  if (it != st.Networks.end()) {
    const std::int32_t number = net->oznaka_tabele;
    const std::int32_t n = net->dimen;
    if (st.CurrentNetwork == net) st.CurrentNetwork = nullptr;
    st.Networks.erase(it);  // frees the lines, vertices and arrays
    if (log)
      LogLine(st, "N " + std::to_string(number) + (giveNumberBack ? " DN1  (" : " DN  (") +
                      std::to_string(n) + ")");
    if (giveNumberBack && number == st.NetworkCounter - 1) --st.NetworkCounter;
  }
  net1* head = st.Networks.empty() ? nullptr : st.Networks.front().get();
  if (st.CurrentNetwork == nullptr) st.CurrentNetwork = head;
  return head;
}

// ---- Line array ----

std::vector<linesp> MakeLineArray(const net1& net, int mode, std::int64_t& count) {
  count = static_cast<std::int64_t>(net.LineCount());
  std::vector<linesp> a;
  a.reserve(static_cast<std::size_t>(count) + 1);
  a.push_back(NilLine);
  ForEachLine(net, [&](linesp x) { a.push_back(x); });
  count = static_cast<std::int64_t>(a.size()) - 1;
  if (mode != 0 && count > 0) {
    SortLinePointersDesc(net, a, static_cast<int>(count));
    if (mode == 1) std::reverse(a.begin() + 1, a.end());
  }
  return a;
}

// ---- Ring sorting ----

// A large scratch array, left uninitialised, on huge pages where the system
// offers them: the sorts below write it in random order. A small one takes
// no whole huge page (nor the room an aligned allocation keeps beside it).
template <class T>
class ScratchArray {
 public:
  explicit ScratchArray(std::size_t count)
      : size_(count), bytes_(std::max<std::size_t>(count * sizeof(T), 1)) {
    data_ = static_cast<T*>(AllocateHugePageBlock(bytes_, false));
  }
  ~ScratchArray() { FreeHugePageBlock(data_, bytes_); }
  ScratchArray(const ScratchArray&) = delete;
  ScratchArray& operator=(const ScratchArray&) = delete;
  T& operator[](std::size_t k) { return data_[k]; }
  const T& operator[](std::size_t k) const { return data_[k]; }
  T* data() { return data_; }
  std::size_t size() const { return size_; }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0, bytes_ = 0;
};

namespace {

// A line end: the line and the vertex at its other end.
struct End {
  linesp line;
  std::int32_t other;
};

// Offsets of a flat array of line ends (each line once at each end, a loop
// once): vertex v's entries are [end[v - 1], end[v]); end[n] is their count.
// `maxLine` gets the largest line link.
std::vector<std::size_t> LineEndOffsets(const net1& net, linesp& maxLine) {
  const std::size_t n = static_cast<std::size_t>(net.dimen);
  std::vector<std::size_t> end(n + 1, 0);
  maxLine = NilLine;
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    ++end[r.i()];
    if (r.j() != r.i()) ++end[r.j()];
    if (x > maxLine) maxLine = x;
  });
  for (std::size_t v = 1; v < end.size(); ++v) end[v] += end[v - 1];
  return end;
}

// Every line at each of its ends, gathered vertex by vertex on `threads`
// threads without a shared counter or a write to a random place of a large
// array: the vertices fall in at most 256 buckets of consecutive numbers;
// each block of slots counts its ends per bucket, then writes them to the
// bucket's part of one list, each block to a place of its own; each bucket
// then places its ends by vertex while they are in cache. Gives `start`
// (vertex v's ends are ring[start[v - 1] .. start[v])); ready(maxLine,
// count) returns the ring of `count` ends; vertex(v, begin, end) is called
// for every vertex once its ends are in the ring, on the thread that placed
// them.
template <class Ready, class Vertex>
void GatherLineEnds(const net1& net, int threads, std::vector<std::size_t>& start, Ready&& ready,
                    Vertex&& vertex) {
  const auto n = static_cast<std::size_t>(net.dimen);
  const std::size_t top = net.pool.top();
  int shift = 0;
  while ((n >> shift) >= 256) ++shift;
  const std::size_t buckets = (n >> shift) + 1;
  const std::size_t slots = top > 1 ? top - 1 : 1;
  const std::size_t blocks = std::min(static_cast<std::size_t>(std::max(threads, 1)) * 16, slots);
  const std::size_t blockSize = (slots + blocks - 1) / blocks;
  auto forLines = [&](int k, auto&& f) {
    const std::size_t from = 1 + static_cast<std::size_t>(k) * blockSize;
    const std::size_t to = std::min(top, from + blockSize);
    for (auto x = static_cast<linesp>(from); x < to; ++x)
      if (const lines& r = net.L(x); LinePool::Live(r)) f(x, r);
  };
  // at[k * buckets + b]: the ends of block k in bucket b, then where the
  // first of them goes.
  std::vector<std::size_t> at(blocks * buckets, 0);
  std::vector<linesp> maxOf(blocks, NilLine);
  const int lastBlock = static_cast<int>(blocks) - 1;
  ForSources(threads, 0, lastBlock, [&](int, int k) {
    std::size_t* count = at.data() + static_cast<std::size_t>(k) * buckets;
    forLines(k, [&](linesp x, const lines& r) {
      ++count[static_cast<std::size_t>(r.i()) >> shift];
      if (r.j() != r.i()) ++count[static_cast<std::size_t>(r.j()) >> shift];
      maxOf[k] = x;
    });
  });
  std::vector<std::size_t> bucketStart(buckets + 1, 0);
  std::size_t total = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    bucketStart[b] = total;
    for (std::size_t k = 0; k < blocks; ++k) {
      const std::size_t count = at[k * buckets + b];
      at[k * buckets + b] = total;
      total += count;
    }
  }
  bucketStart[buckets] = total;
  End* ring = ready(*std::max_element(maxOf.begin(), maxOf.end()), total);
  struct Placed {
    std::int32_t v;
    End end;
  };
  ScratchArray<Placed> placed(total);
  ForSources(threads, 0, lastBlock, [&](int, int k) {
    std::size_t* next = at.data() + static_cast<std::size_t>(k) * buckets;
    forLines(k, [&](linesp x, const lines& r) {
      placed[next[static_cast<std::size_t>(r.i()) >> shift]++] = {r.i(), {x, r.j()}};
      if (r.j() != r.i()) placed[next[static_cast<std::size_t>(r.j()) >> shift]++] = {r.j(), {x, r.i()}};
    });
  });
  start.assign(n + 1, 0);
  // Allocated here: a failed allocation on a worker thread could not be
  // caught.
  std::vector<std::vector<std::size_t>> fills(static_cast<std::size_t>(std::max(threads, 1)),
                                              std::vector<std::size_t>(std::size_t{1} << shift));
  ForSources(threads, 0, static_cast<int>(buckets) - 1, [&](int t, int b) {
    const std::size_t lo = static_cast<std::size_t>(b) << shift;
    const std::size_t hi = std::min(n + 1, (static_cast<std::size_t>(b) + 1) << shift);
    std::size_t* fill = fills[t].data();
    std::fill(fill, fill + (hi - lo), std::size_t{0});
    for (std::size_t k = bucketStart[b]; k < bucketStart[b + 1]; ++k) ++fill[placed[k].v - lo];
    std::size_t sum = bucketStart[b];
    for (std::size_t v = lo; v < hi; ++v) {
      const std::size_t count = fill[v - lo];
      fill[v - lo] = sum;
      sum += count;
      start[v] = sum;
    }
    for (std::size_t k = bucketStart[b]; k < bucketStart[b + 1]; ++k)
      ring[fill[placed[k].v - lo]++] = placed[k].end;
    for (std::size_t v = std::max<std::size_t>(lo, 1); v < hi; ++v)
      vertex(static_cast<int>(v), ring + (v == lo ? bucketStart[b] : start[v - 1]), ring + start[v]);
  });
}

}  // namespace

// New successors of every line at both its ends and the newest line of
// every ring, collected ring by ring and then stored in one pass over the
// lines: the rings are threaded without visiting the line records in the
// random order of the rings. Until Store() the network is as it was.
class RingLinks {
 public:
  RingLinks(linesp maxLine, int n)
      : atI_(static_cast<std::size_t>(maxLine) + 1),
        atJ_(static_cast<std::size_t>(maxLine) + 1),
        newest_(static_cast<std::size_t>(n) + 1) {}
  RingLinks(const RingLinks&) = delete;
  RingLinks& operator=(const RingLinks&) = delete;

  // Threads ends[0..count) (each with its `line` and `other` end) into v's
  // ring in that order; the last becomes the newest, so that its successor
  // is the first. Vertices may be threaded several threads at a time: each
  // writes only its own ends.
  template <class EndOfLine>
  void Thread(int v, const EndOfLine* ends, std::size_t count) {
    if (count == 0) {
      newest_[static_cast<std::size_t>(v)] = NilLine;
      return;
    }
    for (std::size_t k = 0; k < count; ++k) {
      const EndOfLine& e = ends[k];
      const linesp succ = ends[k + 1 < count ? k + 1 : 0].line;
      // v is the smaller end i unless the other end is smaller; a loop keeps
      // both links.
      if (v <= e.other) atI_[e.line] = succ;
      if (v >= e.other) atJ_[e.line] = succ;
    }
    newest_[static_cast<std::size_t>(v)] = ends[count - 1].line;
  }

  // Allocates nothing (where no thread can be started, this one does it all).
  void Store(net1& net, int threads = 1) const {
    ForBlocks(threads, 1, net.pool.top(), [&](int, std::size_t b, std::size_t e) {
      for (auto x = static_cast<linesp>(b); x < e; ++x) {
        lines& r = net.L(x);
        if (!LinePool::Live(r)) continue;
        r.nexti = atI_[x];
        r.nextj = atJ_[x];
      }
    });
    for (std::size_t v = 1; v < newest_.size(); ++v) net.vl[v] = newest_[v];
  }

 private:
  ScratchArray<linesp> atI_, atJ_;
  std::vector<linesp> newest_;
};

namespace {

std::string TimeSpent(State& st, double since) {
  return ElapsedText(since, st.platform.Now()).substr(0, 50);
}

}  // namespace

void SortLineRingsByValue(State& st, std::int64_t total, int mode) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return;
  const double started = st.platform.Now();
  const int n = net->dimen;
  linesp maxLine;
  const std::vector<std::size_t> start = LineEndOffsets(*net, maxLine);
  struct Entry {
    double val;
    End end;
  };
  ScratchArray<Entry> ends(start[static_cast<std::size_t>(n)]);
  // Filled from the back, so that each vertex's entries stand in reverse
  // order of the visit: a stable sort then puts the later of equal values
  // first, as inserting each line before its equals does.
  std::vector<std::size_t> fill = start;
  std::int64_t count = 0;
  const double denominator = total > 0 ? static_cast<double>(total) : 1.0;
  ForEachLine(*net, [&](linesp x) {
    ++count;
    if (count % 30000 == 0)
      ReportLine(st, RealToStr(6, 2, static_cast<double>(count) / denominator * 100) +
                         "% lines sorted. Time spent: " + TimeSpent(st, started));
    const lines& r = net->L(x);
    ends[--fill[r.i()]] = {r.val, {x, r.j()}};
    if (r.j() != r.i()) ends[--fill[r.j()]] = {r.val, {x, r.i()}};
  });
  RingLinks links(maxLine, n);
  // All the room is taken before the first ring is threaded: running out
  // of memory midway would leave rings half threaded.
  std::size_t longest = 0;
  for (int v = 1; v <= n; ++v) longest = std::max(longest, start[v] - start[v - 1]);
  std::vector<End> order;
  order.reserve(longest);
  for (int v = 1; v <= n; ++v) {
    Entry* b = ends.data() + start[v - 1];
    Entry* e = ends.data() + start[v];
    if (mode == 1)
      std::stable_sort(b, e, [](const Entry& a, const Entry& c) {
        return !std::isnan(a.val) && (std::isnan(c.val) || a.val < c.val);
      });
    else if (mode == 2)
      std::stable_sort(b, e, [](const Entry& a, const Entry& c) {
        return !std::isnan(a.val) && (std::isnan(c.val) || a.val > c.val);
      });
    else
      std::reverse(b, e);  // order of the visit
    order.resize(static_cast<std::size_t>(e - b));
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = b[k].end;
    links.Thread(v, order.data(), order.size());
  }
  links.Store(*net);
}

namespace {

// Re-threads every ring of the network by neighbour, then relation number
// (of equal pairs the later line first); with `order`, gives the rings as
// threaded. Calls progress(percent) after every 2,000,000th line. Touches
// nothing but the network and `order`; with `keep`, not even the network:
// the links found are handed over there, to be stored later. Large networks
// are sorted on several threads: each vertex's lines are gathered in any
// order and then sorted by a key that leaves no ties, so the rings are the
// same, whatever order they were in before.
template <class Progress>
void ThreadRingsByNeighbour(net1& net, SortedRings* order, Progress&& progress, int threadsAsked = 0,
                            std::unique_ptr<RingLinks>* keep = nullptr) {
  const int n = net.dimen;
  if (net.l != NilLine) {
    const std::size_t lineCount = net.LineCount();
    const int threads = ThreadCountFor(threadsAsked, static_cast<double>(net.pool.top()));
    // ring[start[v - 1] .. start[v]): the lines at v with their other ends.
    std::vector<std::size_t> start;
    std::unique_ptr<ScratchArray<End>> ring;
    std::unique_ptr<RingLinks> links;
    // All the room is taken before the first ring is threaded (the last
    // step of the gathering): running out of memory later would leave the
    // rings half threaded.
    GatherLineEnds(
        net, threads, start,
        [&](linesp maxLine, std::size_t count) {
          ring = std::make_unique<ScratchArray<End>>(count);
          links = std::make_unique<RingLinks>(maxLine, n);
          if (order != nullptr) {
            order->lines.resize(count);
            if (order->withNeighbours) order->neighbours.resize(count);
          }
          return ring->data();
        },
        [&](int v, End* b, End* e) {
          // By neighbour, the later line first (the order of the ring of all
          // lines reversed) ...
          std::sort(b, e, [](const End& a, const End& c) {
            return a.other != c.other ? a.other < c.other : a.line > c.line;
          });
          // ... then lines to one neighbour by relation number; equal
          // relations keep the later line first.
          for (End* run = b; run < e;) {
            End* runEnd = run + 1;
            while (runEnd < e && runEnd->other == run->other) ++runEnd;
            if (runEnd - run > 1)
              std::stable_sort(run, runEnd, [&](const End& a, const End& c) {
                return net.L(a.line).nnum < net.L(c.line).nnum;
              });
            run = runEnd;
          }
          links->Thread(v, b, static_cast<std::size_t>(e - b));
        });
    const std::size_t endCount = start[static_cast<std::size_t>(n)];
    if (keep != nullptr) *keep = std::move(links);
    else links->Store(net, threads);
    for (std::size_t count = 2000000; count <= lineCount; count += 2000000)
      progress(static_cast<double>(count) / static_cast<double>(lineCount) * 100);
    if (order != nullptr) {
      order->start.swap(start);
      ForBlocks(threads, 0, endCount, [&](int, std::size_t b, std::size_t e) {
        for (std::size_t k = b; k < e; ++k) order->lines[k] = (*ring)[k].line;
        if (order->withNeighbours)
          for (std::size_t k = b; k < e; ++k) order->neighbours[k] = (*ring)[k].other;
      });
    }
  } else {
    std::fill(net.vl.begin(), net.vl.end(), NilLine);
    if (order != nullptr) {
      order->start.assign(static_cast<std::size_t>(n) + 1, 0);
      order->lines.clear();
      order->neighbours.clear();
    }
  }
}

}  // namespace

struct PendingRingSorts::Found {
  net1* net;
  int threads;
  std::unique_ptr<RingLinks> links;
};

PendingRingSorts::PendingRingSorts() = default;
PendingRingSorts::~PendingRingSorts() = default;

void PendingRingSorts::Keep(net1& net, int threads, std::unique_ptr<RingLinks> links) {
  if (links) found_.push_back(Found{&net, ThreadCountFor(threads, static_cast<double>(net.pool.top())),
                                    std::move(links)});
}

void PendingRingSorts::Thread() {
  for (const Found& f : found_) f.links->Store(*f.net, f.threads);
  found_.clear();
}

net1* SortLineRingsByNeighbour(State& st, bool copyFirst, bool log, bool setTitle,
                               SortedRings* order, int threads, PendingRingSorts* pending) {
  if (st.CurrentNetwork == nullptr) return nullptr;
  const double started = st.platform.Now();
  const std::int32_t old = st.CurrentNetwork->oznaka_tabele;
  if (copyFirst) CopyNetworkAddVertices(st, *st.CurrentNetwork, 0, true);
  net1& net = *st.CurrentNetwork;
  auto progress = [&](double percent) {
    ReportLine(st, " Sorting lines........" + RealToStr(7, 2, percent) +
                       "% finished. Time spent: " + TimeSpent(st, started));
  };

  if (pending != nullptr) {
    std::unique_ptr<RingLinks> links;
    ThreadRingsByNeighbour(net, order, progress, threads, &links);
    pending->Keep(net, threads, std::move(links));
  } else {
    ThreadRingsByNeighbour(net, order, progress, threads);
  }
  progress(100);

  const int n = net.dimen;
  if (setTitle)
    net.vsebina = std::to_string(net.oznaka_tabele) + ". Sorted lines in N" +
                  std::to_string(old) + " (" + std::to_string(n) + ")";
  if (log)
    LogLine(st, "N " + std::to_string(net.oznaka_tabele) + " SORTLINE " + std::to_string(old) +
                    " (" + std::to_string(n) + ")");
  return &net;
}

void SortLineRingsOfTwoNetworks(State& st, net1& first, SortedRings& firstOrder, net1& second,
                                SortedRings& secondOrder, const char* after,
                                std::size_t threadsFrom, PendingRingSorts* pending) {
  const double started = st.platform.Now();
  auto report = [&](const std::vector<double>& percents) {
    for (const double percent : percents)
      ReportLine(st, " Sorting lines........" + RealToStr(7, 2, percent) +
                         "% finished. Time spent: " + TimeSpent(st, started));
    if (after != nullptr) ReportLine(st, after);
  };
  std::vector<double> firstProgress, secondProgress;
  const bool apart = &first != &second && first.LineCount() >= threadsFrom &&
                     second.LineCount() >= threadsFrom;
  // Beside each other, the two sorts share the threads; one after the
  // other, a network of `threadsFrom` lines or more takes them all and a
  // smaller one as many as suit its size (a thread of its own starts only
  // from millions of lines).
  auto threadsOf = [&](const net1& net) {
    return apart ? std::max(1, ThreadCount(0) / 2) : net.LineCount() >= threadsFrom ? ThreadCount(0) : 0;
  };
  // With `pending`, the links found are kept (handed over on this thread).
  std::unique_ptr<RingLinks> firstLinks, secondLinks;
  auto sortFirst = [&] {
    ThreadRingsByNeighbour(first, &firstOrder, [&](double p) { firstProgress.push_back(p); },
                           threadsOf(first), pending != nullptr ? &firstLinks : nullptr);
    firstProgress.push_back(100);
  };
  auto sortSecond = [&] {
    ThreadRingsByNeighbour(second, &secondOrder, [&](double p) { secondProgress.push_back(p); },
                           threadsOf(second), pending != nullptr ? &secondLinks : nullptr);
    secondProgress.push_back(100);
  };
  if (!apart) {
    sortFirst();
    report(firstProgress);
    sortSecond();
    report(secondProgress);
  } else {
    // The second network on a thread of its own: the two sorts share nothing.
    {
      TaskAside other(sortSecond);
      sortFirst();
      other.Wait();
    }
    report(firstProgress);
    report(secondProgress);
  }
  if (pending != nullptr) {
    pending->Keep(first, threadsOf(first), std::move(firstLinks));
    pending->Keep(second, threadsOf(second), std::move(secondLinks));
  }
}

// ---- Loops and multiple lines ----

namespace {

inline double Merge(int rule, double a, double b) {
  switch (rule) {
    case MergeSum:
    case MergeCount:
      return a + b;
    case MergeMin:
      return b < a ? b : a;
    case MergeMax:
      return b > a ? b : a;
    default:
      return a;
  }
}

// Groups the lines at one vertex by (other end, relation) with an open
// addressing table that is never cleared: a slot counts only when it carries
// the current vertex's stamp.
class LineGroups {
 public:
  struct Group {
    linesp edge = NilLine;     // the oldest edge of the group
    linesp forward = NilLine;  // the oldest arc from i to j
    linesp backward = NilLine; // the oldest arc from j to i
  };

  // Takes the room of the groups of a vertex of `lines` lines at most, so
  // that Begin and Find allocate nothing afterwards.
  void Reserve(std::size_t lines) {
    const std::size_t size = TableSize(lines);
    if (slots_.size() < size) slots_.assign(size, Slot{});
    groups_.reserve(lines);
  }

  void Begin(int stamp, std::size_t lines) {
    stamp_ = static_cast<std::uint32_t>(stamp);
    const std::size_t size = TableSize(lines);
    if (slots_.size() < size) slots_.assign(size, Slot{});
    mask_ = size - 1;
    groups_.clear();
  }

  Group& Find(std::uint64_t key) {
    std::size_t h = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
    for (;;) {
      Slot& s = slots_[h];
      if (s.stamp != stamp_) {
        s = {key, stamp_, static_cast<std::uint32_t>(groups_.size())};
        groups_.emplace_back();
        return groups_.back();
      }
      if (s.key == key) return groups_[s.group];
      h = (h + 1) & mask_;
    }
  }

  std::vector<Group>& groups() { return groups_; }

 private:
  static std::size_t TableSize(std::size_t lines) {
    std::size_t size = 16;
    while (size < 2 * lines) size <<= 1;
    return size;
  }
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t stamp = 0;  // vertex numbers start at 1: 0 is free
    std::uint32_t group = 0;
  };
  std::vector<Slot> slots_;
  std::vector<Group> groups_;
  std::size_t mask_ = 0;
  std::uint32_t stamp_ = 0;
};

}  // namespace

bool DeleteLoopsOrMergeLines(State& st, net1& net, bool loops, int rule) {
  BeginCommand(st, loops ? "Removing loops" : "Removing multiple lines");
  std::int64_t marked = 0;
  if (loops) {
    ForEachLine(net, [&](linesp x) {
      lines& r = net.L(x);
      if (r.loop()) {
        r.k = 0;
        ++marked;
      }
    });
  } else {
    // All the room is taken before the first value changes: running out of
    // memory midway would leave some lines merged and others not.
    const int n = net.dimen;
    // Lines are compared at their smaller end only.
    std::vector<std::uint32_t> atSmaller(static_cast<std::size_t>(n) + 1, 0);
    // Whether every ring runs from its oldest line up the slots to its
    // newest (as adding the lines made it): then each vertex's lines are
    // met in slot order, and are read from a list made in one pass over the
    // slots instead of walking the rings line by line.
    bool slotOrder = true;
    ForEachLine(net, [&](linesp x) {
      const lines& r = net.L(x);
      ++atSmaller[r.i()];
      if (r.nexti <= x && net.vl[r.i()] != x) slotOrder = false;
      if (!r.loop() && r.nextj <= x && net.vl[r.j()] != x) slotOrder = false;
    });
    struct Entry {
      linesp line;
      std::uint32_t j;
      std::uint16_t nnum;
      std::uint8_t kind;  // 0 edge, 1 forward arc, 2 backward arc
    };
    std::vector<std::size_t> start;
    std::vector<Entry> entries;
    if (slotOrder) {
      start.assign(static_cast<std::size_t>(n) + 2, 0);
      for (int v = 1; v <= n; ++v) start[v + 1] = start[v] + atSmaller[v];
      entries.resize(start[static_cast<std::size_t>(n) + 1]);
      std::vector<std::size_t> fill(start.begin(), start.end() - 1);
      ForEachLine(net, [&](linesp x) {
        const lines& r = net.L(x);
        entries[fill[r.i()]++] = {x, static_cast<std::uint32_t>(r.j()), r.nnum,
                                  static_cast<std::uint8_t>(r.edge() ? 0 : r.smer() ? 1 : 2)};
      });
    }
    LineGroups table;
    table.Reserve(*std::max_element(atSmaller.begin(), atSmaller.end()));
    if (rule == MergeCount || rule == MergeSingle)
      ForEachLine(net, [&](linesp x) { net.L(x).val = 1; });
    // One line of v met in the order of its ring from the oldest line: the
    // oldest of a group survives and takes the merged value, in this order.
    auto meet = [&](linesp x, std::uint32_t j, std::uint32_t nnum, std::uint32_t kind) {
      LineGroups::Group& g = table.Find((static_cast<std::uint64_t>(j) << 16) | nnum);
      linesp& first = kind == 0 ? g.edge : kind == 1 ? g.forward : g.backward;
      if (first == NilLine) {
        first = x;
      } else {
        lines& f = net.L(first);
        lines& r = net.L(x);
        f.val = Merge(rule, f.val, r.val);
        r.k = 0;
        ++marked;
      }
    };
    for (int v = 1; v <= n; ++v) {
      if ((v & 4095) == 0) ReportProgress(st, static_cast<double>(v) / n);
      if (atSmaller[v] < 2) continue;
      table.Begin(v, atSmaller[v]);
      if (slotOrder) {
        for (std::size_t k = start[v]; k < start[v + 1]; ++k)
          meet(entries[k].line, entries[k].j, entries[k].nnum, entries[k].kind);
      } else {
        const linesp newest = net.vl[v];
        linesp x = Successor(net, newest, v);
        for (;;) {
          const linesp next = Successor(net, x, v);
          const lines& r = net.L(x);
          if (r.i() == v)
            meet(x, static_cast<std::uint32_t>(r.j()), r.nnum,
                 r.edge() ? 0u : r.smer() ? 1u : 2u);
          if (x == newest) break;
          x = next;
        }
      }
      // An edge wins over the arcs beside it.
      for (const LineGroups::Group& g : table.groups()) {
        if (g.edge == NilLine) continue;
        for (linesp arc : {g.forward, g.backward})
          if (arc != NilLine) {
            net.L(arc).k = 0;
            ++marked;
          }
      }
    }
  }
  ReportLine(st, RealToStr(7, 2, 100) + "% finished.");
  if (marked > 0) RemoveLinesMarkedBelow(net, 1);
  EndCommand(st);
  return marked > 0;
}

// ---- Fields kept while a command changes them ----

KeptLineFields::KeptLineFields(net1& net, unsigned fields) : net_(fields != 0 ? &net : nullptr) {
  if (net_ == nullptr) return;
  const std::size_t top = net.pool.top();
  if (fields & kValues) values_.resize(top);
  if (fields & kMarks) marks_.resize(top);
  if (fields & kRelations) {
    relations_.resize(top);
    names_ = net.mulnet;
  }
  if (fields & kRings) {
    nexti_.resize(top);
    nextj_.resize(top);
    newest_ = net.vl;
  }
  // The copy of a large network is made several threads at a time: it
  // stands before every command that changes the lines in place.
  ForBlocks(ThreadCountFor(0, static_cast<double>(top)), 1, top, [&](int, std::size_t b, std::size_t e) {
    for (auto x = static_cast<linesp>(b); x < e; ++x) {
      const lines& r = net.L(x);
      if (!LinePool::Live(r)) continue;
      if (!values_.empty()) values_[x] = r.val;
      if (!marks_.empty()) marks_[x] = r.k;
      if (!relations_.empty()) relations_[x] = r.nnum;
      if (!nexti_.empty()) {
        nexti_[x] = r.nexti;
        nextj_[x] = r.nextj;
      }
    }
  });
}

KeptLineFields::~KeptLineFields() {
  if (net_ == nullptr) return;
  net1& net = *net_;
  ForEachLine(net, [&](linesp x) {
    lines& r = net.L(x);
    if (!values_.empty()) r.val = values_[x];
    if (!marks_.empty()) r.k = marks_[x];
    if (!relations_.empty()) r.nnum = relations_[x];
    if (!nexti_.empty()) {
      r.nexti = nexti_[x];
      r.nextj = nextj_[x];
    }
  });
  if (!relations_.empty()) net.mulnet.swap(names_);
  if (!newest_.empty()) net.vl.swap(newest_);
}

}  // namespace vexal
