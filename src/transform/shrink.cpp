// Shrinking.
#include "transform/shrink.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <unordered_map>
#include <vector>

#include "core/arrays.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/netops.h"
#include "core/memory.h"
#include "core/objects.h"
#include "core/parallel.h"
#include "core/snapshot.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/hierarchy.h"
#include "objects/partitions.h"
#include "transform/frame.h"

namespace vexal {

namespace {

constexpr int kMarkCap = 32765;  // the largest count a merged line carries
constexpr std::int32_t kCutClasses = 50000000;  // classes above: cut nodes of a hierarchy
const char* const kInvisible = " empty x_fact 0.01 y_fact 0.01";

// A line of the shrunk network before it is added.
struct ResultLine {
  std::int32_t from, to, k;
  std::uint16_t nnum;
  bool edge;
  double val;
  kazlinelab opis;
};

void Progress(State& st, double started, double share, const char* what, bool force) {
  const double now = st.platform.Now();
  if (!force && (now - st.LastProgressTime) * 86400.0 <= 10.0) return;
  ReportLine(st, RealToStr(7, 2, share * 100) + what + ElapsedText(started, now).substr(0, 50));
  st.LastProgressTime = now;
}
const char* const kLinesDone = "% shrinking lines finished.    Time spent: ";
const char* const kVerticesDone = "% shrinking vertices finished. Time spent: ";

// One shrinking: the classes after the exchange of the unshrunk class with
// 0, the new vertex of each vertex, the members of each new vertex, and the
// lines of the result as they are made.
struct Shrinking {
  State& st;
  const net1& net;
  const int n;
  std::vector<std::int32_t> cls;     // 1..n
  std::vector<std::int32_t> border;  // 1..n in the hierarchy case, else empty
  std::vector<std::int32_t> m;       // 1..n: the new vertex
  int K = 0, nNew = 0;
  std::vector<std::int32_t> order;   // the member order: vertices by (m, v)
  std::vector<std::int32_t> start;   // members of w: order[start[w]..start[w + 1])
  std::vector<ResultLine> out;
  double started = 0;

  Shrinking(State& s, const net1& g) : st(s), net(g), n(g.dimen) {}

  bool Shrunk(int v) const { return cls[v] != 0; }
  bool Border(int v) const { return !border.empty() && border[v] == 1; }
  std::int32_t Size(int w) const { return start[w + 1] - start[w]; }

  void Number() {
    int before = 0, after = 0;
    CanonicalRenumberZerosApart(cls, m, n, after, before);
    K = before;
    nNew = after;
    start.assign(static_cast<std::size_t>(nNew) + 2, 0);
    for (int v = 1; v <= n; ++v) ++start[m[v] + 1];
    for (int w = 1; w <= nNew + 1; ++w) start[w] += start[w - 1];
    order.resize(static_cast<std::size_t>(n));
    std::vector<std::int32_t> fill(start);
    for (int v = 1; v <= n; ++v) order[fill[m[v]]++] = v;
  }

  // A copy of a line between two unshrunk vertices (none between two
  // border vertices).
  void Copy(linesp x, double value) {
    const lines& l = net.L(x);
    if (Border(l.i()) && Border(l.j())) return;
    int tail, head;
    LineTailHead(l, tail, head);
    out.push_back({m[tail], m[head], l.k, l.nnum, l.edge(), value, net.LineOpis(x)});
  }

  void ShrinkLines(int t);
  bool ShrinkLinesByConnectionType(int type, double x);
  void MakeVertices(net1& result, const hier* h);
};

// A line with a shrunk end, on its way to the lines it merges with.
struct KeyedLine {
  std::int32_t from, to;  // new tail and head
  std::uint32_t tag;      // relation and kind
  linesp x;
  double val;
  bool Edge() const { return (tag & 1) != 0; }
  // The ends of its key: either way for an edge.
  std::pair<std::uint32_t, std::uint32_t> Ends() const {
    const auto a = static_cast<std::uint32_t>(from), b = static_cast<std::uint32_t>(to);
    return Edge() && a > b ? std::pair{b, a} : std::pair{a, b};
  }
};

// The mark of a slot in the merge: the part of its line, kFirst added for
// the first line of its key; or one of these.
constexpr std::uint16_t kNotMerged = 0x7fff;  // no line, or a copy
constexpr std::uint16_t kFirst = 0x8000;
constexpr int kMostPartsLog = 12;
// About this many lines to a part: its table of keys and its merged lines
// stay in the cache.
constexpr std::size_t kLinesPerPart = 4096;

// The part of the merge a key falls in: the top bits of a mix of the key.
inline std::uint16_t PartOf(std::uint32_t a, std::uint32_t b, std::uint32_t tag, int partsLog) {
  if (partsLog == 0) return 0;
  std::uint64_t h = ((static_cast<std::uint64_t>(a) << 32) | b) * 0xD6E8FEB86659FD93ull;
  h ^= (h >> 32) ^ (static_cast<std::uint64_t>(tag) * 0x9E3779B97F4A7C15ull);
  h *= 0xD6E8FEB86659FD93ull;
  return static_cast<std::uint16_t>(h >> (64 - partsLog));
}

void Shrinking::ShrinkLines(int t) {
  // Lines merge by their ends (either way for an edge), relation and kind;
  // a merged line takes its place, tail and head from the first of them and
  // sums the values in the order of the lines. One table of every key is
  // reached at random for each line, and grows far past the caches on a
  // large network: instead the lines are spread over parts by their keys,
  // in the order of the lines, and each part merged with a small table of
  // its own, several parts at a time. The merged lines then go out in the
  // order of their first lines, the copies among them.
  const linesp top = net.pool.top();
  int partsLog = 0;
  while (partsLog < kMostPartsLog && (kLinesPerPart << partsLog) < top) ++partsLog;
  const std::size_t parts = std::size_t{1} << partsLog;
  const int threads = ThreadCountFor(0, static_cast<double>(top));
  const std::size_t blockCount = static_cast<std::size_t>(threads) * 16;
  const std::size_t block = (static_cast<std::size_t>(top) + blockCount - 1) / blockCount;
  auto slots = [&](int b) {
    const std::size_t from = std::max<std::size_t>(1, static_cast<std::size_t>(b) * block);
    return std::pair{static_cast<linesp>(std::min<std::size_t>(from, top)),
                     static_cast<linesp>(std::min<std::size_t>((static_cast<std::size_t>(b) + 1) * block, top))};
  };
  auto keyed = [&](linesp x) {
    const lines& l = net.L(x);
    int tail, head;
    LineTailHead(l, tail, head);
    return KeyedLine{m[tail], m[head], (static_cast<std::uint32_t>(l.nnum) << 1) | l.edge(), x, l.val};
  };
  // Each slot's part, and the number of lines of each block in each part.
  std::vector<std::uint16_t, UninitializedAllocator<std::uint16_t>> mark(top);
  std::vector<std::size_t> counts(blockCount * parts, 0), copies(blockCount, 0);
  ForSources(threads, 0, static_cast<int>(blockCount) - 1, [&](int, int b) {
    std::size_t* count = counts.data() + static_cast<std::size_t>(b) * parts;
    const auto [from, to] = slots(b);
    for (linesp x = from; x < to; ++x) {
      const lines& l = net.L(x);
      if (!LinePool::Live(l) || (!Shrunk(l.i()) && !Shrunk(l.j()))) {
        mark[x] = kNotMerged;
        copies[static_cast<std::size_t>(b)] += LinePool::Live(l);
        continue;
      }
      const KeyedLine e = keyed(x);
      const auto [a, bb] = e.Ends();
      const std::uint16_t part = PartOf(a, bb, e.tag, partsLog);
      mark[x] = part;
      ++count[part];
    }
  });
  Progress(st, started, 0.25, kLinesDone, false);
  // Where each part begins and where each block writes into it.
  const std::vector<std::size_t> partStart = StartsByGroupAndPiece(counts, blockCount, parts);
  const std::size_t merged = partStart[parts];
  std::vector<KeyedLine, UninitializedAllocator<KeyedLine>> spread(merged);
  ForSources(threads, 0, static_cast<int>(blockCount) - 1, [&](int, int b) {
    std::size_t* at = counts.data() + static_cast<std::size_t>(b) * parts;
    const auto [from, to] = slots(b);
    for (linesp x = from; x < to; ++x) {
      if (mark[x] != kNotMerged) spread[at[mark[x]]++] = keyed(x);
    }
  });
  Progress(st, started, 0.5, kLinesDone, false);
  // Each part's merged lines, in the order of their first lines, from where
  // the part's lines begin (there are no more of them than lines).
  std::vector<ResultLine, UninitializedAllocator<ResultLine>> made(merged);
  std::vector<std::size_t> madeEnd(parts, 0);
  std::vector<LineKeyTable> tables(static_cast<std::size_t>(threads));
  ForSources(threads, 0, static_cast<int>(parts) - 1, [&](int th, int p) {
    LineKeyTable& table = tables[static_cast<std::size_t>(th)];
    table.Clear();
    ResultLine* out = made.data() + partStart[static_cast<std::size_t>(p)];
    std::uint32_t count = 0;
    for (std::size_t k = partStart[static_cast<std::size_t>(p)]; k < partStart[static_cast<std::size_t>(p) + 1]; ++k) {
      const KeyedLine& e = spread[k];
      const auto [a, b] = e.Ends();
      bool inserted = false;
      const std::uint32_t g = table.FindOrInsert(a, b, e.tag, count, inserted);
      if (inserted) {
        out[count++] = {e.from, e.to, 1, static_cast<std::uint16_t>(e.tag >> 1), e.Edge(), e.val, 0};
        mark[e.x] |= kFirst;
      } else {
        ResultLine& r = out[g];
        if (r.k < kMarkCap) ++r.k;
        r.val += e.val;
      }
    }
    madeEnd[static_cast<std::size_t>(p)] = partStart[static_cast<std::size_t>(p)] + count;
  });
  spread = {};
  Progress(st, started, 0.75, kLinesDone, false);
  std::size_t lineCount = 0;
  for (std::size_t c : copies) lineCount += c;
  for (std::size_t p = 0; p < parts; ++p) lineCount += madeEnd[p] - partStart[p];
  ReserveMapped(out, lineCount);
  std::vector<std::size_t> next(partStart.begin(), partStart.end() - 1);
  for (linesp x = 1; x < top; ++x) {
    const std::uint16_t k = mark[x];
    if ((k & kFirst) != 0) {
      out.push_back(made[next[k & ~kFirst]++]);
    } else if (k == kNotMerged && LinePool::Live(net.L(x))) {
      Copy(x, net.L(x).val);
    }
  }
  // Lines of fewer source lines than the threshold go, copies included.
  out.erase(std::remove_if(out.begin(), out.end(), [t](const ResultLine& r) { return r.k < t; }),
            out.end());
  for (ResultLine& r : out) r.k = 1;
  Progress(st, started, 1, kLinesDone, true);
}

// ---- Connection types ----

// Per vertex the classes its counted lines reach, as a flat array.
struct ClassLists {
  std::vector<std::size_t> start;
  std::vector<std::int32_t> cls;
};

// The distinct classes of one vertex's list with their counts, ascending.
class CountRow {
 public:
  explicit CountRow(int K) : count_(static_cast<std::size_t>(K) + 1, 0) {}
  struct Entry {
    std::int32_t y, c;
  };
  const std::vector<Entry>& Of(const ClassLists& lists, int u) {
    entries_.clear();
    touched_.clear();
    for (std::size_t k = lists.start[u]; k < lists.start[u + 1]; ++k) {
      const std::int32_t y = lists.cls[k];
      if (count_[y]++ == 0) touched_.push_back(y);
    }
    std::sort(touched_.begin(), touched_.end());
    for (std::int32_t y : touched_) {
      entries_.push_back({y, count_[y]});
      count_[y] = 0;
    }
    return entries_;
  }

 private:
  std::vector<std::int32_t> count_, touched_;
  std::vector<Entry> entries_;
};

// The rules of the connection types (see shrink.h).
struct ConnectionRules {
  int T;
  double x;
  const Shrinking& s;

  // An arc from an unshrunk vertex to class Y (out) or from Y to it (in).
  bool Out(std::int32_t c, int Y) const {
    const std::int32_t S = s.Size(Y);
    switch (T) {
      case 1: return c == 0;
      case 4: case 5: return c >= 1;
      case 9: return c == 1;
      case 10: return c >= x * S;
      default: return c >= S;
    }
  }
  bool In(std::int32_t c, int Y) const {
    const std::int32_t S = s.Size(Y);
    switch (T) {
      case 1: return c == 0;
      case 3: case 6: return c >= 1;
      case 8: return c == 1;
      case 10: return c >= x * S;
      default: return c >= S;
    }
  }
  // Types whose class pairs follow the counts of the members of the source
  // class, and those that follow the members of the target class.
  bool RowRule() const { return T == 1 || T == 2 || T == 3 || T == 5 || T == 7 || T == 9 || T == 10; }
  bool ColumnRule() const { return T == 4 || T == 6 || T == 7 || T == 8; }

  // The predicate whose existence among the members decides the pair
  // (from X to Y), on the count c of one member.
  bool RowPredicate(std::int32_t c, int X, int Y) const {
    switch (T) {
      case 1: return c > 0;
      case 2: return c < (Y == X ? s.Size(Y) - 1 : s.Size(Y));
      case 3: return c >= s.Size(Y);
      case 9: return c != 1;
      default: return c == 0;  // 5, 7
    }
  }
  // For the column rules: a member w of class X with c lines from class Y,
  // deciding the pair from Y to X.
  bool ColumnPredicate(std::int32_t c, int Y) const {
    switch (T) {
      case 4: return c >= s.Size(Y);
      case 8: return c != 1;
      default: return c == 0;  // 6, 7
    }
  }
  // The pair from X to Y given, over the members of the deciding class
  // (`members` of them), the number with a count, the number for which the
  // predicate holds, and the sum of the counts.
  bool RowDecision(int X, int Y, std::int32_t entries, std::int32_t holds, std::int64_t sum) const {
    if (T == 10) {
      const double SX = s.Size(X), SY = s.Size(Y);
      return static_cast<double>(sum) >= (X == Y ? x * SX * (SX - 1) : x * SX * SY);
    }
    const bool exists = holds > 0 || (RowPredicate(0, X, Y) && s.Size(X) - entries > 0);
    return T == 3 ? exists : !exists;
  }
  bool ColumnDecision(int Y, int X, std::int32_t entries, std::int32_t holds) const {
    const bool exists = holds > 0 || (ColumnPredicate(0, Y) && s.Size(X) - entries > 0);
    return T == 4 ? exists : !exists;
  }
  // A pair without any counted line.
  bool Default(int X, int Y) const {
    if (T == 7) return false;
    return RowRule() ? RowDecision(X, Y, 0, 0, 0) : ColumnDecision(X, Y, 0, 0);
  }
  // Whether almost every pair is true (those with lines the exceptions).
  bool Dense() const { return T == 1 || (T == 10 && x <= 0); }
};

std::uint64_t PairKey(std::int64_t X, std::int64_t Y) {
  return (static_cast<std::uint64_t>(X) << 32) | static_cast<std::uint64_t>(Y);
}

bool Shrinking::ShrinkLinesByConnectionType(int T, double x) {
  const ConnectionRules rules{T, x, *this};
  // Copies between unshrunk vertices (value 1), and per vertex the classes
  // its lines reach (out) and come from (in); an edge counts both ways.
  ClassLists outLists, inLists;
  outLists.start.assign(static_cast<std::size_t>(n) + 2, 0);
  inLists.start.assign(static_cast<std::size_t>(n) + 2, 0);
  auto each = [&](auto&& f) {
    ForEachLine(net, [&](linesp e) {
      const lines& l = net.L(e);
      if (!Shrunk(l.i()) && !Shrunk(l.j())) return;
      int f0, h0;
      LineTailHead(l, f0, h0);
      f(f0, h0, l.edge());
    });
  };
  each([&](int f, int h, bool edge) {
    if (Shrunk(h)) ++outLists.start[f + 1];
    if (edge && Shrunk(f)) ++outLists.start[h + 1];
    if (Shrunk(f)) ++inLists.start[h + 1];
    if (edge && Shrunk(h)) ++inLists.start[f + 1];
  });
  for (int v = 1; v <= n + 1; ++v) {
    outLists.start[v] += outLists.start[v - 1];
    inLists.start[v] += inLists.start[v - 1];
  }
  outLists.cls.resize(outLists.start[n + 1]);
  inLists.cls.resize(inLists.start[n + 1]);
  {
    std::vector<std::size_t> of(outLists.start), inf(inLists.start);
    each([&](int f, int h, bool edge) {
      if (Shrunk(h)) outLists.cls[of[f]++] = m[h];
      if (edge && Shrunk(f)) outLists.cls[of[h]++] = m[f];
      if (Shrunk(f)) inLists.cls[inf[h]++] = m[f];
      if (edge && Shrunk(h)) inLists.cls[inf[f]++] = m[h];
    });
  }
  ForEachLine(net, [&](linesp e) {
    const lines& l = net.L(e);
    if (!Shrunk(l.i()) && !Shrunk(l.j())) Copy(e, 1);
  });

  // The class pairs whose outcome differs from that of a pair without
  // lines, grouped by the class whose members decide them.
  CountRow row(K);
  std::vector<std::uint64_t> rowExceptions, columnExceptions;
  struct Agg {
    std::int32_t entries = 0, holds = 0;
    std::int64_t sum = 0;
  };
  std::vector<Agg> agg(static_cast<std::size_t>(K) + 1);
  std::vector<std::int32_t> touched;
  auto aggregate = [&](const ClassLists& lists, int X, bool byRow, std::vector<std::uint64_t>& exceptions) {
    touched.clear();
    for (std::int32_t k = start[X]; k < start[X + 1]; ++k)
      for (const CountRow::Entry& e : row.Of(lists, order[k])) {
        Agg& a = agg[e.y];
        if (a.entries == 0) touched.push_back(e.y);
        ++a.entries;
        a.sum += e.c;
        if (byRow ? rules.RowPredicate(e.c, X, e.y) : rules.ColumnPredicate(e.c, e.y)) ++a.holds;
      }
    std::sort(touched.begin(), touched.end());
    for (std::int32_t Y : touched) {
      Agg& a = agg[Y];
      if (byRow) {
        const bool b = T == 7 ? a.entries == Size(X) : rules.RowDecision(X, Y, a.entries, a.holds, a.sum);
        if (b != rules.Default(X, Y)) exceptions.push_back(PairKey(X, Y));
      } else {
        const bool b = T == 7 ? a.entries == Size(X) : rules.ColumnDecision(Y, X, a.entries, a.holds);
        if (b != rules.Default(Y, X)) exceptions.push_back(PairKey(Y, X));
      }
      a = Agg{};
    }
  };
  for (int X = 1; X <= K; ++X) {
    if (rules.RowRule()) aggregate(outLists, X, true, rowExceptions);
    if (rules.ColumnRule()) aggregate(inLists, X, false, columnExceptions);
  }
  std::sort(columnExceptions.begin(), columnExceptions.end());
  // The pairs that differ from a pair without lines, sorted; for Regular
  // the pairs whose rows and whose columns both hold.
  std::vector<std::uint64_t> exceptions;
  if (T == 7)
    std::set_intersection(rowExceptions.begin(), rowExceptions.end(), columnExceptions.begin(),
                          columnExceptions.end(), std::back_inserter(exceptions));
  else
    exceptions = rules.RowRule() ? std::move(rowExceptions) : std::move(columnExceptions);
  // Pairs true without lines where they are not the rule: single-member
  // classes with themselves (Complete, Degree Density).
  std::vector<std::uint64_t> alsoTrue;
  if (!rules.Dense() && T != 7)
    for (int X = 1; X <= K; ++X)
      if (rules.Default(X, X)) alsoTrue.push_back(PairKey(X, X));

  // The arcs of the unshrunk vertices, counted and then made.
  auto unshrunkArcs = [&](bool outward, auto&& emit) {
    if (K == 0) return;  // no class to join
    for (int u = 1; u <= n; ++u) {
      if (Shrunk(u)) continue;
      const auto& entries = row.Of(outward ? outLists : inLists, u);
      const bool zeroHolds = outward ? rules.Out(0, 1) : rules.In(0, 1);  // (0 >= x*S) needs x <= 0
      std::size_t e = 0;
      if (zeroHolds) {
        for (int Y = 1; Y <= K; ++Y) {
          std::int32_t c = 0;
          if (e < entries.size() && entries[e].y == Y) c = entries[e++].c;
          if (outward ? rules.Out(c, Y) : rules.In(c, Y)) emit(u, Y);
        }
      } else {
        for (const CountRow::Entry& en : entries)
          if (outward ? rules.Out(en.c, en.y) : rules.In(en.c, en.y)) emit(u, en.y);
      }
    }
  };
  std::uint64_t count = out.size();
  unshrunkArcs(true, [&](int, int) { ++count; });
  unshrunkArcs(false, [&](int, int) { ++count; });
  count += rules.Dense() ? static_cast<std::uint64_t>(K) * K - exceptions.size()
                         : exceptions.size() + alsoTrue.size();
  if (!OutputFits(st, count)) return false;
  out.reserve(count);
  unshrunkArcs(true, [&](int u, int Y) { out.push_back({m[u], Y, 1, 1, false, 1, 0}); });
  unshrunkArcs(false, [&](int u, int Y) { out.push_back({Y, m[u], 1, 1, false, 1, 0}); });
  auto classArc = [&](std::uint64_t key) {
    out.push_back({static_cast<std::int32_t>(key >> 32), static_cast<std::int32_t>(key & 0xffffffffu),
                   1, 1, false, 1, 0});
  };
  if (rules.Dense()) {
    std::size_t e = 0;
    for (int X = 1; X <= K; ++X)
      for (int Y = 1; Y <= K; ++Y) {
        const std::uint64_t key = PairKey(X, Y);
        if (e < exceptions.size() && exceptions[e] == key) ++e;
        else classArc(key);
      }
  } else {
    std::vector<std::uint64_t> pairs;
    std::merge(exceptions.begin(), exceptions.end(), alsoTrue.begin(), alsoTrue.end(),
               std::back_inserter(pairs));
    for (std::uint64_t key : pairs) classArc(key);
  }
  return true;
}

// ---- Vertices ----

// The nodes of a hierarchy by number, and the name a class vertex takes:
// that of the highest close node on the way from its node to the root.
class HierarchyNames {
 public:
  explicit HierarchyNames(const hier& h) {
    std::vector<const vozel*> stack;
    if (h.k != nullptr) stack.push_back(h.k);
    while (!stack.empty()) {
      const vozel* node = stack.back();
      stack.pop_back();
      byId_.emplace(node->id, node);
      if (ChildLinkOk(node, node->naprej)) stack.push_back(node->naprej);
      if (SiblingLinkOk(node, node->desno)) stack.push_back(node->desno);
    }
  }
  const std::string* NameOf(std::int32_t id) const {
    auto it = byId_.find(id);
    if (it == byId_.end()) return nullptr;
    const vozel* named = it->second;
    for (const vozel* v = it->second; v != nullptr; v = v->nazaj)
      if (v->tip == Close) named = v;
    return &named->ime;
  }

 private:
  std::unordered_map<std::int32_t, const vozel*> byId_;
};

void Shrinking::MakeVertices(net1& result, const hier* h) {
  const std::unique_ptr<HierarchyNames> names = h != nullptr ? std::make_unique<HierarchyNames>(*h) : nullptr;
  VertexCopier copier(net, result);
  std::uint32_t invisible = 0;
  auto invisibleCell = [&]() {
    if (invisible == 0) invisible = result.NewDescriptionCell(kInvisible);
    return invisible;
  };
  for (int w = 1; w <= nNew; ++w) {
    if ((w & 4095) == 0) Progress(st, started, static_cast<double>(start[w]) / n, kVerticesDone, false);
    const int first = order[start[w]];
    const int size = Size(w);
    if (w > K && !Border(first)) {
      copier.Copy(first, w);
      continue;
    }
    datav& d = result.vd[w];
    if (w > K) {  // a border vertex
      const datav& s = net.vd[first];
      d.x = s.x;
      d.y = s.y;
      d.z = s.z;
      d.id.clear();
      d.opis = invisibleCell();
      continue;
    }
    if (size == 1) {
      copier.Copy(first, w);
      continue;
    }
    double x = 0, y = 0, z = 0;
    const std::vector<double>& firstExtra = net.ExtraCoordinates(first);
    std::vector<double> extra(firstExtra.size(), 0.0);
    for (std::int32_t k = start[w]; k < start[w + 1]; ++k) {
      const datav& s = net.vd[order[k]];
      x += s.x;
      y += s.y;
      z += s.z;
      const std::vector<double>& e = net.ExtraCoordinates(order[k]);
      for (std::size_t c = 0; c < std::min(e.size(), extra.size()); ++c) extra[c] += e[c];
    }
    d.x = x / size;
    d.y = y / size;
    d.z = z / size;
    for (double& e : extra) e /= size;
    if (!extra.empty()) {
      result.koordLists.push_back(std::move(extra));
      d.koord = static_cast<std::uint32_t>(result.koordLists.size() - 1);
    }
    const std::int32_t c = cls[first];
    if (c > kCutClasses) {
      d.id.clear();
      d.opis = invisibleCell();
    } else {
      d.id = "#" + net.vd[first].id;
      d.opis = result.NewDescriptionCell("");
      if (names != nullptr)
        if (const std::string* name = names->NameOf(c)) d.id = *name;
    }
  }
}

// Shrinks st.CurrentNetwork by the classes (and borders); the new network is
// current. False after a warning, nothing made.
bool BuildShrunkNetwork(State& st, std::vector<std::int32_t> classes, std::vector<std::int32_t> borders,
                        bool makePartition, int d, double x, int t, const hier* h) {
  const net1& net = *st.CurrentNetwork;
  const int n = net.dimen;
  if (d < 0 || d >= kShrinkClassLimit) {
    ShowWarning(st, "The class left unshrunk (" + NumText(d) + ") must be from 0 to 999999997!");
    return false;
  }
  for (int v = 1; v <= n; ++v)
    if (classes[v] < 0 || classes[v] >= kShrinkClassLimit) {
      ShowWarning(st, "Vertex " + NumText(v) + " is in class " + NumText(classes[v]) +
                          ": shrinking needs classes from 0 to 999999997!");
      return false;
    }
  BeginCommand(st, "Shrinking");
  Shrinking s(st, net);
  s.started = st.platform.Now();
  s.cls = std::move(classes);
  s.border = std::move(borders);
  if (d != 0)
    for (int v = 1; v <= n; ++v)
      s.cls[v] = s.cls[v] == d ? 0 : s.cls[v] == 0 ? d : s.cls[v];
  s.Number();
  if (t >= 0) {
    s.ShrinkLines(t);
    if (!OutputFits(st, s.out.size())) {
      EndCommand(st);
      return false;
    }
  } else if (!s.ShrinkLinesByConnectionType(-t, x)) {
    EndCommand(st);
    return false;
  }
  net1* result = st.NewNetwork(s.nNew, 0);
  ClearVertexPointers(*result);
  result->mulnet = net.mulnet;
  {
    LineAdder add(*result);
    for (const ResultLine& r : s.out) add.Add(r.from, r.to, r.k, r.nnum, r.val, r.edge, r.opis);
  }
  s.out = {};
  int firstMode = 0;
  if (result->HasVertexData() && net.HasVertexData()) {
    s.MakeVertices(*result, h);
    // A 2-mode network keeps as rows the new vertices whose first member
    // stands among the first dimen2 places of the member order.
    if (net.dimen2 > 0)
      for (int w = 1; w <= s.nNew; ++w)
        if (s.start[w] < net.dimen2) ++firstMode;
  } else if (result->HasVertexData()) {
    CreateDefaultVertices(*result, "");
  }
  result->dimen2 = firstMode;
  Progress(st, s.started, 1, kVerticesDone, true);
  if (makePartition) {
    // The classes as they were: the unshrunk vertices carry class d.
    clu1* p = NewPartition(st, s.nNew, true);
    for (int v = 1; v <= n; ++v) {
      const std::int32_t c = s.cls[v];
      p->p[s.m[v]] = c == 0 ? d : c == d ? 0 : c;
    }
  }
  EndCommand(st);
  return true;
}

std::string DensityText(int t, double x) { return t == -10 ? LoggedReal(x, 3, 6) : std::string(); }

}  // namespace

bool ShrinkNetworkByPartition(State& st, int t, int d, double x, bool makePartition, bool log) {
  const net1& net = *st.CurrentNetwork;
  const clu1* c = st.CurrentPartition;
  if (c == nullptr || c->dimen != net.dimen) {
    ShowWarning(st, "Cannot Shrink!");
    return false;
  }
  const std::int32_t source = net.oznaka_tabele, partition = c->oznaka_tabele;
  const clu1* before = st.CurrentPartition;
  if (!BuildShrunkNetwork(st, c->p, {}, makePartition, d, x, t, nullptr)) return false;
  net1& result = *st.CurrentNetwork;
  const std::string n = " (" + NumText(result.dimen) + ")";
  const std::string shown = t == -10 ? RealToStr(6, 3, x) : std::string();
  result.vsebina = NumText(result.oznaka_tabele) + ". Shrinking N" + NumText(source) +
                   " according to C" + NumText(partition) + " [" + NumText(t) + shown + "," +
                   NumText(d) + "]" + n;
  if (makePartition && st.CurrentPartition != before)
    st.CurrentPartition->vsebina = NumText(st.CurrentPartition->oznaka_tabele) + ". Shrinking C" +
                                   NumText(partition) + " [" + NumText(d) + "]" + n;
  if (log)
    LogLine(st, "N " + NumText(result.oznaka_tabele) + " SHR " + NumText(source) + " " +
                    NumText(partition) + " [" + NumText(t) + " " + DensityText(t, x) + "," +
                    NumText(d) + "," + (makePartition ? "1" : "2") + "]" + n);
  return true;
}

bool ShrinkNetworkByHierarchy(State& st, int t, double x) {
  const net1& net = *st.CurrentNetwork;
  const hier* h = st.CurrentHierarchy;
  if (h == nullptr) return false;
  std::vector<std::int32_t> classes(static_cast<std::size_t>(net.dimen) + 1, 0), borders(classes);
  if (!AssignClustersFromHierarchy(*h, classes, borders, net.dimen)) {
    ShowWarning(st, "Number in hierarchy to big!");
    return false;
  }
  const std::int32_t source = net.oznaka_tabele;
  if (!BuildShrunkNetwork(st, std::move(classes), std::move(borders), false, 0, x, t, h)) return false;
  net1& result = *st.CurrentNetwork;
  const std::string n = " (" + NumText(result.dimen) + ")";
  const std::string shown = t == -10 ? RealToStr(6, 3, x) : std::string();
  result.vsebina = NumText(result.oznaka_tabele) + ". Shrinking N" + NumText(source) +
                   " according to H" + NumText(h->oznaka_tabele) + " [" + NumText(t) + shown + "]" + n;
  LogLine(st, "N " + NumText(result.oznaka_tabele) + " SHRH " + NumText(source) + " " +
                  NumText(h->oznaka_tabele) + "  [" + NumText(t) + DensityText(t, x) + "]" + n);
  return true;
}

bool CoordinatesFromShrunkNetwork(State& st, net1& shrunk, net1& full, bool byHierarchy, int d) {
  if (full.dimen < shrunk.dimen) {
    ShowWarning(st, "First network must be of lower dimension!");
    return false;
  }
  const int n = full.dimen;
  std::vector<std::int32_t> classes(static_cast<std::size_t>(n) + 1, 0);
  std::int32_t object = 0;
  if (byHierarchy) {
    std::vector<std::int32_t> borders(classes);
    if (st.CurrentHierarchy == nullptr || !AssignClustersFromHierarchy(*st.CurrentHierarchy, classes, borders, n)) {
      ShowWarning(st, "Error in hierarchy");
      return false;
    }
    object = st.CurrentHierarchy->oznaka_tabele;
  } else {
    const clu1* c = st.CurrentPartition;
    if (c == nullptr || c->dimen != n) {
      ShowWarning(st, "Partition/Hierarchy does not match!");
      return false;
    }
    object = c->oznaka_tabele;
    for (int v = 1; v <= n; ++v)
      classes[v] = c->p[v] == d ? 0 : c->p[v] == 0 ? d : c->p[v];
  }
  std::vector<std::int32_t> m;
  int before = 0, after = 0;
  CanonicalRenumberZerosApart(classes, m, n, after, before);
  bool matches = after == shrunk.dimen;
  for (int v = 1; v <= n && matches; ++v) matches = m[v] >= 1 && m[v] <= shrunk.dimen;
  if (!matches) {
    ShowWarning(st, "Partition/Hierarchy does not match!");
    return false;
  }
  st.CurrentNetwork = &full;
  net1* copy = CopyNetwork(st, full, 0);
  if (!copy->HasVertexData() || !shrunk.HasVertexData()) return true;
  for (int v = 1; v <= n; ++v) {
    const datav& s = shrunk.vd[m[v]];
    copy->vd[v].x = s.x;
    copy->vd[v].y = s.y;
    copy->vd[v].z = s.z;
  }
  const std::string dims = " (" + NumText(n) + ")";
  const std::string numbers = NumText(shrunk.oznaka_tabele) + " " + NumText(full.oznaka_tabele) + " " +
                              NumText(object);
  copy->vsebina = NumText(copy->oznaka_tabele) + ". Replace coordinates in N" +
                  NumText(full.oznaka_tabele) + " using shrinking N" + NumText(shrunk.oznaka_tabele) +
                  " according to " + (byHierarchy ? "H" + NumText(object) : "C" + NumText(object) + " [" + NumText(d) + "]") + dims;
  LogLine(st, "N " + NumText(copy->oznaka_tabele) + (byHierarchy ? " SHRCOORH " : " SHRCOORC ") + numbers +
                  (byHierarchy ? "" : " " + NumText(d)) + dims);
  return true;
}

}  // namespace vexal
