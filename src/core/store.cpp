// The network store.
#include "core/store.h"

#include <sys/mman.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "core/memory.h"
#include "core/parallel.h"
#include "core/snapshot.h"
#include "core/stop.h"

namespace vexal {

// ---- Line descriptions ----

kazlinelab LineDescriptions::Push(std::string_view text) {
  // What allocates comes first: a node that does not fit leaves the list
  // as it was.
  const auto node = static_cast<kazlinelab>(texts_.size());
  std::string copy(text);
  if (texts_.size() == texts_.capacity()) texts_.reserve(2 * texts_.size());
  newest_.insert_or_assign(copy, node);
  texts_.push_back(std::move(copy));
  return node;
}

void LineDescriptions::PopNewest(kazlinelab previous) {
  if (texts_.size() <= 1) return;
  const auto it = newest_.find(texts_.back());
  if (it != newest_.end()) {
    if (previous != 0) it->second = previous;
    else newest_.erase(it);
  }
  texts_.pop_back();
}

kazlinelab LineDescriptions::Find(std::string_view text) const {
  auto it = newest_.find(std::string(text));
  return it == newest_.end() ? 0 : it->second;
}

// ---- Pool ----

// Blocks are huge-page sized and aligned: walks jump between lines at random,
// and huge pages spare most of the address translation misses. They are
// mapped directly, the addresses beyond the alignment given back: an aligned
// allocation of the C library keeps a second block's worth of addresses
// reserved beside each, which a data limit counts as taken.
namespace {
constexpr std::size_t kHuge = std::size_t{2} << 20;
std::size_t HugeRounded(std::size_t bytes) { return (bytes + kHuge - 1) / kHuge * kHuge; }

// A block of whole huge pages at a huge page's address (vectors, whose
// room is not aligned, have AdviseHugePages of memory.h).
void AdviseHugePageBlock(void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  madvise(p, HugeRounded(bytes), MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

// Maps `bytes` rounded up to whole huge pages at a huge page's address,
// marked for huge pages when `huge`; fresh mappings are zero.
void* MapHugeAligned(std::size_t bytes, bool huge) {
  const std::size_t rounded = HugeRounded(bytes);
  if (rounded > SIZE_MAX - kHuge) throw std::bad_alloc();
  void* raw = mmap(nullptr, rounded + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto from = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t at = (from + kHuge - 1) & ~(std::uintptr_t{kHuge} - 1);
  if (at > from) munmap(raw, at - from);
  const std::uintptr_t end = from + rounded + kHuge;
  if (end > at + rounded) munmap(reinterpret_cast<void*>(at + rounded), end - (at + rounded));
  void* p = reinterpret_cast<void*>(at);
  if (huge) AdviseHugePageBlock(p, rounded);
  return p;
}
}  // namespace

void* AllocateHugePageBlock(std::size_t bytes, bool zero) {
  if (bytes < kHuge) {
    // Smaller than one huge page: the whole page would be taken for it.
    void* p = zero ? std::calloc(1, bytes) : std::malloc(bytes);
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }
  return MapHugeAligned(bytes, true);
}

void FreeHugePageBlock(void* p, std::size_t bytes) {
  if (p == nullptr) return;
  if (bytes < kHuge) std::free(p);
  else munmap(p, HugeRounded(bytes));
}

void* AllocateSnapshot(std::size_t bytes) {
  return bytes < 2 * kHuge ? ::operator new(bytes) : AllocateHugePageBlock(bytes, false);
}

void FreeSnapshot(void* p, std::size_t bytes) {
  if (bytes < 2 * kHuge) ::operator delete(p);
  else FreeHugePageBlock(p, bytes);
}

// A block that the memory cannot give throws std::bad_alloc and leaves the
// pool as it was: its lines and slots stay valid, and the network is whole.
void LinePool::AddBlock() {
  // A network's first block of records stays in small pages, which only the
  // lines written take: most networks are small, and a huge page would have
  // each of them take and clear 2 MB for its first line. Once a second block
  // follows, the network is large and the first is marked as well.
  static_assert(kBlock * sizeof(lines) >= kHuge);
  const bool first = blocks_.empty();
  std::unique_ptr<lines[], FreeBlock<lines>> block(
      static_cast<lines*>(MapHugeAligned(kBlock * sizeof(lines), !first)));
  std::unique_ptr<kazlinelab[], FreeBlock<kazlinelab>> labels;
  if (!opis_.empty())
    labels.reset(static_cast<kazlinelab*>(AllocateHugePageBlock(kBlock * sizeof(kazlinelab), true)));
  blocks_.reserve(blocks_.size() + 1);
  if (labels) opis_.reserve(opis_.size() + 1);
  blocks_.push_back(std::move(block));
  if (labels) opis_.push_back(std::move(labels));
  if (blocks_.size() == 2) AdviseHugePageBlock(blocks_[0].get(), kBlock * sizeof(lines));
}

linesp LinePool::Allocate() {
  if (top_ == lines::kMask) throw std::length_error("too many lines in one network");
  if ((top_ >> kShift) >= blocks_.size()) AddBlock();
  ++count_;
  return top_++;
}

linesp LinePool::AllocateRange(std::size_t count) {
  if (count > lines::kMask - top_) throw std::length_error("too many lines in one network");
  const linesp first = top_;
  const linesp top = top_ + static_cast<std::uint32_t>(count);
  while (((top - 1) >> kShift) >= blocks_.size() && top > 1) AddBlock();
  top_ = top;
  count_ += count;
  return first;
}

void LinePool::Reserve(std::size_t count) {
  if (count == 0) return;
  if (count > lines::kMask - top_) throw std::length_error("too many lines in one network");
  const std::size_t need = ((top_ + count - 1) >> kShift) + 1;
  const std::size_t had = blocks_.size();
  try {
    while (blocks_.size() < need) AddBlock();
  } catch (...) {
    blocks_.resize(had);
    if (!opis_.empty()) opis_.resize(had);
    throw;
  }
}

void LinePool::ReleaseUnused() {
  const std::size_t used = std::max<std::size_t>(1, ((top_ - 1) >> kShift) + 1);
  if (blocks_.size() > used) blocks_.resize(used);
  if (opis_.size() > used) opis_.resize(used);
}

void LinePool::Free(linesp x) {
  --count_;
  lines& r = (*this)[x];
  r.ii = r.jj = 0;  // dead: no line has vertex 0
  if (!opis_.empty()) opis_[x >> kShift][x & (kBlock - 1)] = 0;
}

void LinePool::EnsureDescriptions() {
  if (!opis_.empty() || blocks_.empty()) return;
  // The whole column or none: a column shorter than the blocks would be
  // read past its end.
  std::vector<std::unique_ptr<kazlinelab[], FreeBlock<kazlinelab>>> column;
  column.reserve(blocks_.size());
  for (std::size_t b = 0; b < blocks_.size(); ++b)
    column.emplace_back(static_cast<kazlinelab*>(AllocateHugePageBlock(kBlock * sizeof(kazlinelab), true)));
  opis_.swap(column);
}

void LinePool::set_opis(linesp x, kazlinelab node) {
  if (opis_.empty()) {
    if (node == 0) return;
    EnsureDescriptions();
  }
  opis_[x >> kShift][x & (kBlock - 1)] = node;
}

void LinePool::Clear() {
  blocks_.clear();
  opis_.clear();
  top_ = 1;
  count_ = 0;
}

void LinePool::Squeeze(std::vector<linesp>& newIndex) {
  newIndex.assign(top_, NilLine);
  linesp next = 1;
  for (linesp x = 1; x < top_; ++x)
    if (Live((*this)[x])) newIndex[x] = next++;
  // Moving down in slot order never overwrites a line not yet moved.
  for (linesp x = 1; x < top_; ++x) {
    const linesp now = newIndex[x];
    if (now == NilLine) continue;
    lines r = (*this)[x];
    r.nexti = newIndex[r.nexti];
    r.nextj = newIndex[r.nextj];
    r.nextl = newIndex[r.nextl];
    (*this)[now] = r;
    if (!opis_.empty()) opis_[now >> kShift][now & (kBlock - 1)] = opis(x);
  }
  top_ = next;
  const std::size_t keep = (top_ + kBlock - 1) / kBlock;
  if (blocks_.size() > keep) blocks_.resize(keep);
  if (opis_.size() > keep) opis_.resize(keep);
}

std::size_t LinePool::BytesReserved() const {
  return blocks_.size() * kBlock * sizeof(lines) + opis_.size() * kBlock * sizeof(kazlinelab);
}

// ---- Network ----

const std::string& net1::LineLabel(linesp x) const {
  static const std::string empty;
  const kazlinelab node = pool.opis(x);
  return node == 0 || descList == nullptr ? empty : descList->op(node);
}

std::uint32_t net1::NewDescriptionCell(std::string text) {
  descCells.push_back(std::move(text));
  return static_cast<std::uint32_t>(descCells.size() - 1);
}

void net1::AddExtraCoordinate(int v, double value) {
  datav& d = vd[v];
  if (d.koord == 0) {
    koordLists.emplace_back();
    d.koord = static_cast<std::uint32_t>(koordLists.size() - 1);
  }
  koordLists[d.koord].push_back(value);
}

std::unique_ptr<net1> MakeNetwork(int n, int dimen2, bool keepVertexData,
                                  LineDescriptions* descList) {
  auto net = std::make_unique<net1>();
  net->dimen = n;
  net->dimen2 = dimen2;
  net->vsebina = std::string(12, ' ');
  net->descList = descList;
  // Arrays that span a few huge pages fill with far fewer page faults in
  // them: each array by its own size, so that the 64-byte vertex records of
  // a network of a million vertices (64 MB) take them, and not only those
  // of networks above 2^20 vertices.
  const std::size_t count = static_cast<std::size_t>(n) + 1;
  constexpr std::size_t kHugeFrom = std::size_t{4} << 20;
  if (keepVertexData) {
    if (count * sizeof(datav) >= kHugeFrom) {
      net->vd.reserve(count);
      AdviseHugePages(net->vd);
    }
    net->vd.resize(count);
  }
  if (count * sizeof(linesp) >= kHugeFrom) {
    net->vl.reserve(count);
    AdviseHugePages(net->vl);
  }
  net->vl.assign(count, NilLine);
  return net;
}

void ClearVertexPointers(net1& net) {
  std::fill(net.vl.begin(), net.vl.end(), NilLine);
  for (datav& d : net.vd) d = datav{};
}

void CreateDefaultVertices(net1& net, std::string_view description) {
  if (!net.HasVertexData()) return;
  const std::uint32_t cell = net.NewDescriptionCell(std::string(description));
  char id[16] = {'v'};  // "v" and the number, written in place
  for (int v = 1; v <= net.dimen; ++v) {
    datav& d = net.vd[v];
    d.id.assign(id, std::to_chars(id + 1, id + sizeof id, v).ptr);
    d.x = d.y = 0;
    d.z = 0.5;
    d.opis = cell;
    d.koord = 0;
  }
}

// The link that continues v's ring after line x.
static inline linesp& SuccessorRef(net1& net, linesp x, int v) {
  lines& r = net.L(x);
  return r.i() == v ? r.nexti : r.nextj;
}

void FillLineRecord(lines& r, int from, int to, int k, int nnum, double val, bool edge) {
  r.ii = static_cast<std::uint32_t>(std::min(from, to));
  r.jj = static_cast<std::uint32_t>(std::max(from, to));
  r.set_smer(edge || from <= to);
  r.set_edge(edge);
  r.k = static_cast<std::int16_t>(std::abs(k));
  r.nnum = static_cast<std::uint16_t>(nnum);
  r.val = val;
}

linesp AddLine(net1& net, int from, int to, int k, int nnum, double val, bool edge,
               std::string_view label, kazlinelab labelNode) {
  // Everything that allocates comes before the line is linked, so that a
  // line that does not fit leaves the network as it was. Shared
  // description: equal texts share the newest node when k > 0.
  kazlinelab node = labelNode;
  if (!label.empty() && net.descList != nullptr) {
    node = k > 0 ? net.descList->Find(label) : 0;
    if (node == 0) node = net.descList->Push(label);
  }
  if (node != 0 && !net.pool.HasDescriptions()) {
    net.pool.Reserve(1);
    net.pool.EnsureDescriptions();
  }
  const linesp x = net.pool.Allocate();
  net.pool.set_opis(x, node);
  lines& r = net.L(x);
  FillLineRecord(r, from, to, k, nnum, val, edge);

  // Ring of `from`: behind its newest line, taking that line's successor.
  // A loop keeps both of its links equal.
  {
    const linesp p = net.vl[from];
    linesp succ = x;
    if (p != NilLine) {
      linesp& ps = SuccessorRef(net, p, from);
      succ = ps;
      ps = x;
    }
    if (from < to) r.nexti = succ;
    else if (from > to) r.nextj = succ;
    else r.nexti = r.nextj = succ;
    net.vl[from] = x;
  }
  if (from != to) {
    const linesp q = net.vl[to];
    linesp succ = x;
    if (q != NilLine) {
      linesp& qs = SuccessorRef(net, q, to);
      succ = qs;
      qs = x;
    }
    if (from < to) r.nextj = succ;
    else r.nexti = succ;
    net.vl[to] = x;
  }

  // Ring of all lines.
  if (net.l == NilLine) {
    r.nextl = x;
  } else {
    lines& last = net.L(net.l);
    r.nextl = last.nextl;
    last.nextl = x;
  }
  net.l = x;
  return x;
}

linesp NextLineAtVertexCyclic(const net1& net, linesp x, int v, int mode) {
  if (x == NilLine) return NilLine;
  linesp y = x;
  do {
    y = Successor(net, y, v);
    if (SuitsMode(net.L(y), v, mode)) return y;
  } while (y != x);
  return NilLine;
}

int CountMarkedLinesAtVertex(const net1& net, int v, int mode) {
  int count = 0;
  ForEachLineAtVertex(net, v, mode, [&](linesp x) {
    if (net.L(x).k > 0) ++count;
  });
  return count;
}

linesp FirstMarkedLineAtVertex(const net1& net, int v, int mode) {
  const linesp start = net.vl[v];
  for (linesp x = FirstLineAtVertex(net, start, v, mode); x != NilLine;
       x = NextLineAtVertex(net, start, x, v, mode))
    if (net.L(x).k > 0) return x;
  return NilLine;
}

linesp NextMarkedLineAtVertex(const net1& net, linesp start, linesp cur, int v, int mode) {
  for (linesp x = NextLineAtVertex(net, start, cur, v, mode); x != NilLine;
       x = NextLineAtVertex(net, start, x, v, mode))
    if (net.L(x).k > 0) return x;
  return NilLine;
}

void CompactLines(net1& net) {
  if (net.pool.dead() == 0) return;
  std::vector<linesp> newIndex;
  net.pool.Squeeze(newIndex);
  for (int v = 1; v <= net.dimen; ++v)
    if (net.vl[v] != NilLine) net.vl[v] = newIndex[net.vl[v]];
  if (net.l != NilLine) net.l = newIndex[net.l];
}

// Whether line r suits the mode at v, without branches: the walks below
// meet lines in random directions, where a branch would mispredict often.
template <int Mode>
static inline bool SuitsBranchless(const lines& r, std::uint32_t v) {
  if constexpr (Mode != ModeInput && Mode != ModeOutput) {
    return true;
  } else {
    const bool atI = (r.ii & lines::kMask) == v;
    const bool atJ = (r.jj & lines::kMask) == v;
    const bool s = r.smer();
    if constexpr (Mode == ModeOutput) return r.edge() | (atI & s) | (atJ & !s);
    else return r.edge() | (atI & !s) | (atJ & s);
  }
}

// The sums of vertices first..last.
template <int Mode>
static void SumLanes(const net1& net, std::vector<double>& sums, int first, int last) {
  const int n = last;
  // Many walks in flight, each at its own vertex. Each step advances every
  // walk by one line and asks for the next line of that walk ahead of time,
  // so the memory of many rings is fetched at once.
  constexpr int kLanes = 48;
  struct Lane {
    std::uint32_t v;
    linesp start, cur;
    double sum;
  };
  Lane lanes[kLanes];
  int active = 0;
  int nextVertex = first;
  auto refill = [&](Lane& lane) -> bool {
    while (nextVertex <= n) {
      const int v = nextVertex++;
      const linesp s = net.vl[v];
      if (s == NilLine) continue;
      __builtin_prefetch(&net.L(s));
      lane = Lane{static_cast<std::uint32_t>(v), s, s, 0.0};
      return true;
    }
    return false;
  };
  for (; active < kLanes && refill(lanes[active]); ++active) {
  }
  while (active > 0) {
    for (int a = 0; a < active;) {
      Lane& lane = lanes[a];
      const lines& r = net.L(lane.cur);
      const double add = SuitsBranchless<Mode>(r, lane.v) ? r.val : 0.0;
      lane.sum += add;
      const linesp next = (r.ii & lines::kMask) == lane.v ? r.nexti : r.nextj;
      if (next == lane.start) {
        // The ring is done: its sum is in ring order, as a plain walk gives.
        sums[lane.v] = lane.sum;
        if (!refill(lane)) {
          lanes[a] = lanes[--active];
          continue;
        }
      } else {
        __builtin_prefetch(&net.L(next));
        lane.cur = next;
      }
      ++a;
    }
  }
}

void SumLineValuesAtVertices(const net1& net, int mode, std::vector<double>& sums) {
  const int n = net.dimen;
  sums.assign(static_cast<std::size_t>(n) + 1, 0.0);
  // Stretches of vertices, several threads at a time: each vertex is summed
  // by one walk, so the sums are the same on any number of threads.
  const int threads = ThreadCountFor(0, 2.0 * static_cast<double>(net.pool.count()));
  const int parts = threads == 1 ? 1 : threads * 16;
  ForSources(threads, 0, parts - 1, [&](int, int k) {
    const int first = 1 + static_cast<int>(static_cast<std::int64_t>(n) * k / parts);
    const int last = static_cast<int>(static_cast<std::int64_t>(n) * (k + 1) / parts);
    if (mode == ModeInput) SumLanes<ModeInput>(net, sums, first, last);
    else if (mode == ModeOutput) SumLanes<ModeOutput>(net, sums, first, last);
    else SumLanes<ModeAll>(net, sums, first, last);
  });
}

// ---- Finding ----

static inline bool Joins(const lines& r, int a, int b, bool forward, bool edge) {
  if (r.edge() != edge) return false;
  if (edge) return (r.i() == a && r.j() == b) || (r.i() == b && r.j() == a);
  return (r.i() == a && r.j() == b && r.smer() == forward) ||
         (r.i() == b && r.j() == a && r.smer() == !forward);
}

template <class Pred>
static linesp FindInRing(const net1& net, int a, int b, bool forward, bool edge, Pred pred) {
  const linesp start = net.vl[a];
  if (start == NilLine) return NilLine;
  linesp x = start;
  do {
    const lines& r = net.L(x);
    if (Joins(r, a, b, forward, edge) && pred(x, r)) return x;
    x = Successor(net, x, a);
  } while (x != start);
  return NilLine;
}

linesp FindLine(const net1& net, int a, int b, bool forward, bool edge) {
  return FindInRing(net, a, b, forward, edge, [](linesp, const lines&) { return true; });
}

linesp FindLineByMark(const net1& net, int a, int b, int k, bool forward, bool edge) {
  return FindInRing(net, a, b, forward, edge,
                    [k](linesp, const lines& r) { return r.k == k; });
}

linesp FindLineByRelation(const net1& net, int a, int b, int nnum, bool forward, bool edge) {
  return FindInRing(net, a, b, forward, edge,
                    [nnum](linesp, const lines& r) { return r.nnum == nnum; });
}

linesp FindLineByRelationNoBracket(const net1& net, int a, int b, int nnum, bool forward,
                                   bool edge) {
  return FindInRing(net, a, b, forward, edge, [&](linesp x, const lines& r) {
    if (r.nnum != nnum) return false;
    const std::string& text = net.LineLabel(x);
    return text.empty() || text.back() != ']';
  });
}

int CountArcsBetween(const net1& net, int i, int j) {
  int count = 0;
  ForEachLineAtVertex(net, i, ModeAll, [&](linesp x) {
    int tail, head;
    LineTailHead(net.L(x), tail, head);
    if (tail == i && head == j) ++count;
  });
  return count;
}

int ParallelLineIndex(const net1& net, int i, int j, linesp line, int& position) {
  int joining = 0, forward = 0;
  ForEachLineAtVertex(net, i, ModeAll, [&](linesp x) {
    const lines& r = net.L(x);
    if ((r.i() == i && r.j() == j) || (r.i() == j && r.j() == i)) {
      ++joining;
      int tail, head;
      LineTailHead(r, tail, head);
      if (tail == i && head == j) ++forward;
    }
    if (x == line) position = forward;
  });
  if (joining > 0 && forward == joining && position > joining / 2)
    position = joining / 2 - position;
  return joining;
}

bool SetLineValue(net1& net, int i, int j, bool edge, int nnum, double oldValue,
                  double newValue) {
  const linesp x = FindInRing(net, i, j, true, edge, [&](linesp, const lines& r) {
    return r.nnum == nnum && std::fabs(r.val - oldValue) < RealEpsilon;
  });
  if (x == NilLine) return false;
  net.L(x).val = newValue;
  return true;
}

bool SetLineRelation(net1& net, int i, int j, bool edge, int oldNnum, int newNnum,
                     double value) {
  const linesp x = FindInRing(net, i, j, true, edge, [&](linesp, const lines& r) {
    return r.nnum == oldNnum && std::fabs(r.val - value) < RealEpsilon;
  });
  if (x == NilLine) return false;
  net.L(x).nnum = static_cast<std::uint16_t>(newNnum);
  return true;
}

// Unlinks x from v's ring, finding its predecessor by walking the ring.
static void UnlinkFromRing(net1& net, linesp x, int v) {
  const linesp newest = net.vl[v];
  linesp prev = newest;
  while (Successor(net, prev, v) != x) prev = Successor(net, prev, v);
  if (prev == x) {  // the only line
    net.vl[v] = NilLine;
    return;
  }
  const linesp succ = Successor(net, x, v);
  linesp& link = SuccessorRef(net, prev, v);
  link = succ;
  if (net.L(prev).loop()) net.L(prev).nexti = net.L(prev).nextj = succ;
  if (newest == x) net.vl[v] = prev;
}

// The ring of all lines runs in slot order, so x's predecessor is the live
// slot below it, or the newest line when x is the oldest.
static void UnlinkFromAllLines(net1& net, linesp x) {
  const linesp succ = net.L(x).nextl;
  if (succ == x) {
    net.l = NilLine;
    return;
  }
  linesp prev = x - 1;
  while (prev >= 1 && !LinePool::Live(net.L(prev))) --prev;
  if (prev == NilLine) prev = net.l;
  net.L(prev).nextl = succ;
  if (net.l == x) net.l = prev;
}

void DeleteLine(net1& net, int from, int to, int nnum, bool edge, double val) {
  const linesp newest = net.vl[from];
  if (newest == NilLine) return;
  // Oldest first, the newest last, so that of equal lines the oldest goes.
  linesp prev = newest;
  linesp x = Successor(net, newest, from);
  linesp match = NilLine;
  for (;;) {
    const lines& r = net.L(x);
    if (r.nnum == nnum && std::fabs(r.val - val) < RealEpsilon &&
        Joins(r, from, to, true, edge)) {
      match = x;
      break;
    }
    if (x == newest) break;
    prev = x;
    x = Successor(net, x, from);
  }
  if (match == NilLine) return;
  // Unlink at `from` with the predecessor we already know.
  if (prev == match) {
    net.vl[from] = NilLine;
  } else {
    const linesp succ = Successor(net, match, from);
    SuccessorRef(net, prev, from) = succ;
    if (net.L(prev).loop()) net.L(prev).nexti = net.L(prev).nextj = succ;
    if (newest == match) net.vl[from] = prev;
  }
  if (from != to) UnlinkFromRing(net, match, to);
  UnlinkFromAllLines(net, match);
  net.pool.Free(match);
}

void RemoveLinesMarkedBelow(net1& net, int threshold, bool mayStop) {
  std::uint32_t seen = 0;
  const auto look = [&] {
    if (mayStop && (++seen & 4095) == 0) CheckStop();
  };
  // Only the rings of the ends of removed lines change: they are found in
  // one pass over the slots, and only they are walked. A loop's second link
  // becomes its first everywhere, as the walk of its ring makes it. Where
  // the memory cannot give the table of those ends, every ring is walked:
  // the same result, so that the lines a command marked always go.
  std::vector<bool> touched;
  bool all = false;
  try {
    touched.assign(static_cast<std::size_t>(net.dimen) + 1, false);
  } catch (const std::bad_alloc&) {
    all = true;
  }
  bool any = false;
  ForEachLine(net, [&](linesp x) {
    look();
    lines& r = net.L(x);
    if (r.loop()) r.nextj = r.nexti;
    if (r.k < threshold) {
      if (!all) touched[r.i()] = touched[r.j()] = true;
      any = true;
    }
  });
  for (int v = 1; v <= net.dimen && any; ++v) {
    look();
    const linesp newest = net.vl[v];
    if (newest == NilLine || !(all || touched[v])) continue;
    // Walk oldest to newest keeping the last survivor as predecessor.
    linesp lastKept = NilLine;
    linesp firstKept = NilLine;
    linesp x = Successor(net, newest, v);
    for (;;) {
      const linesp next = Successor(net, x, v);
      if (net.L(x).k >= threshold) {
        if (lastKept == NilLine) firstKept = x;
        else {
          SuccessorRef(net, lastKept, v) = x;
          if (net.L(lastKept).loop()) net.L(lastKept).nextj = x;
        }
        lastKept = x;
      }
      if (x == newest) break;
      x = next;
    }
    if (lastKept == NilLine) {
      net.vl[v] = NilLine;
    } else {
      SuccessorRef(net, lastKept, v) = firstKept;
      if (net.L(lastKept).loop()) net.L(lastKept).nextj = firstKept;
      net.vl[v] = lastKept;
    }
  }
  if (net.l == NilLine) return;
  const linesp newest = net.l;
  linesp lastKept = NilLine, firstKept = NilLine;
  linesp x = net.L(newest).nextl;
  for (;;) {
    look();
    const linesp next = net.L(x).nextl;
    const bool last = x == newest;
    lines& r = net.L(x);
    if (r.k < threshold) {
      net.pool.Free(x);
    } else {
      r.k = 1;
      if (lastKept == NilLine) firstKept = x;
      else net.L(lastKept).nextl = x;
      lastKept = x;
    }
    if (last) break;
    x = next;
  }
  if (lastKept == NilLine) {
    net.l = NilLine;
  } else {
    net.L(lastKept).nextl = firstKept;
    net.l = lastKept;
  }
  // Give the slots back once most of them are dead; where the memory cannot
  // give the table of their new places, they wait for a later removal.
  if (net.pool.dead() > net.pool.count()) {
    try {
      CompactLines(net);
    } catch (const std::bad_alloc&) {
    }
  }
}

void MarkAllLines(net1& net) {
  ForEachLine(net, [&](linesp x) { net.L(x).k = 1; });
}

void TransposeArcs(net1& net) {
  ForEachLine(net, [&](linesp x) {
    lines& r = net.L(x);
    if (!r.edge()) r.set_smer(!r.smer());
  });
}

void SplitEdgesIntoArcs(net1& net, bool loopsToo) {
  if (net.l == NilLine) return;
  // The room of the arcs to add is taken before the first edge turns, so
  // that the network never holds half of them.
  std::size_t added = 0;
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    if (r.edge() && (loopsToo || !r.loop())) ++added;
  });
  net.pool.Reserve(added);
  // Oldest first; arcs added during the pass come after the line that was
  // newest when it began, and are passed over unchanged.
  const linesp first = net.L(net.l).nextl;
  linesp x = first;
  for (;;) {
    const bool wasEdge = net.L(x).edge();
    if (wasEdge) {
      lines& r = net.L(x);
      r.set_edge(false);
      r.set_smer(true);
      const int i = r.i(), j = r.j();
      const int k = r.k, nnum = r.nnum;
      const double val = r.val;
      if (i != j || loopsToo) AddLine(net, j, i, k, nnum, val, false, {}, net.LineOpis(x));
    }
    x = net.L(x).nextl;
    if (x == first) break;
  }
}

bool IsTwoModeConsistent(const net1& net) {
  bool ok = true;
  if (net.l == NilLine) return true;
  const linesp first = net.L(net.l).nextl;
  linesp x = first;
  do {
    const lines& r = net.L(x);
    if ((r.i() <= net.dimen2) == (r.j() <= net.dimen2)) {
      ok = false;
      break;
    }
    x = r.nextl;
  } while (x != first);
  return ok;
}

int FindVertexByLabel(const net1& net, std::string_view text) {
  if (!net.HasVertexData()) return 0;
  for (int v = 1; v <= net.dimen; ++v)
    if (net.vd[v].id == text) return v;
  return 0;
}

}  // namespace vexal
