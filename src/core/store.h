// The network store: networks, their vertices and their line rings.
//
// A network keeps every line in a pooled record addressed by a 32-bit link
// (`linesp`, 0 is nil). Each line is threaded through the ring of each of its
// two end vertices and through the ring of all lines. The order of a ring is
// part of the result of many commands, so every operation here keeps it
// exactly: `vl[v]` is the newest line of v, its successor the oldest, then the
// others in the order they were added.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vexal {

using linesp = std::uint32_t;  // link to a line record; 0 is nil
inline constexpr linesp NilLine = 0;

using kazlinelab = std::uint32_t;  // shared line description node; 0 is nil

inline constexpr int LineMarkKeep = 32766;
inline constexpr double RealEpsilon = 1e-4;

// Walking modes of a vertex's ring (the shared LineDirectionMode uses them).
enum : int { ModeInput = 0, ModeOutput = 1, ModeAll = 2 };

// A line record: 32 bytes. The direction and kind flags ride in the top bits
// of the endpoints (vertex numbers are below 2^31), and the description node
// lives in a separate column that is allocated only when a line has one.
struct lines {
  std::uint32_t ii;  // bit 31: smer; low bits: i (smaller endpoint)
  std::uint32_t jj;  // bit 31: edge; low bits: j (larger endpoint)
  linesp nexti;      // successor in the ring of vertex i
  linesp nextj;      // successor in the ring of vertex j (not kept for a loop)
  linesp nextl;      // successor in the ring of all lines
  std::uint16_t nnum;  // relation number
  std::int16_t k;      // mark or multiplicity
  double val;

  static constexpr std::uint32_t kFlag = 0x80000000u;
  static constexpr std::uint32_t kMask = 0x7fffffffu;

  int i() const { return static_cast<int>(ii & kMask); }
  int j() const { return static_cast<int>(jj & kMask); }
  bool smer() const { return (ii & kFlag) != 0; }
  bool edge() const { return (jj & kFlag) != 0; }
  void set_i(int v) { ii = (ii & kFlag) | static_cast<std::uint32_t>(v); }
  void set_j(int v) { jj = (jj & kFlag) | static_cast<std::uint32_t>(v); }
  void set_smer(bool b) { ii = b ? (ii | kFlag) : (ii & kMask); }
  void set_edge(bool b) { jj = b ? (jj | kFlag) : (jj & kMask); }
  bool loop() const { return ((ii ^ jj) & kMask) == 0; }
};
static_assert(sizeof(lines) == 32);

// The program-wide list of shared line descriptions. Nodes are never freed;
// a new node goes to the head. The index finds, for a text, the node nearest
// the head with that text, as a search from the head would.
class LineDescriptions {
 public:
  LineDescriptions() { texts_.emplace_back(); }  // node 0: nil
  const std::string& op(kazlinelab node) const { return texts_[node]; }
  kazlinelab Push(std::string_view text);
  // The node nearest the head whose text equals `text`; nil when none.
  kazlinelab Find(std::string_view text) const;
  std::size_t size() const { return texts_.size() - 1; }
  // Takes the newest node back (a change that could not finish): its text
  // is then found at `previous` again (nil: not at all). Allocates nothing.
  void PopNewest(kazlinelab previous);

 private:
  std::vector<std::string> texts_;
  std::unordered_map<std::string, kazlinelab> newest_;
};

// A vertex record. Its description is a cell of the network's description
// table, shared by vertices with equal descriptions; its further coordinates
// are a list in the network's coordinate table.
struct datav {
  std::string id;
  double x = 0, y = 0, z = 0.5;
  std::uint32_t opis = 0;   // description cell; 0: none
  std::uint32_t koord = 0;  // further coordinates; 0: none
};

// Memory of `bytes` (from 2 MB on rounded up to whole 2 MB), aligned for
// huge pages and marked for them where the system offers them, optionally
// zeroed; freed with FreeHugePageBlock of the same `bytes`. For large arrays
// that are read at random. Throws std::bad_alloc when the memory cannot be had.
void* AllocateHugePageBlock(std::size_t bytes, bool zero);
void FreeHugePageBlock(void* p, std::size_t bytes);

// Pooled line records in fixed blocks: a line never moves while it lives,
// growing never copies. New lines always take the next slot at the top, so the
// slots are in the order of the ring of all lines (oldest first): walking all
// lines is a plain scan. A removed line's slot is marked dead and left; the
// slots are squeezed together by CompactLines.
class LinePool {
 public:
  static constexpr int kShift = 16;
  static constexpr std::uint32_t kBlock = 1u << kShift;

  lines& operator[](linesp x) { return blocks_[x >> kShift][x & (kBlock - 1)]; }
  const lines& operator[](linesp x) const { return blocks_[x >> kShift][x & (kBlock - 1)]; }

  linesp Allocate();
  // Hands out `count` slots at once (the next ones at the top, in order) and
  // returns the first; the records are left for the caller to write.
  linesp AllocateRange(std::size_t count);
  // Takes the room of `count` more lines now, so that adding them later
  // allocates nothing: a command that changes a network in place takes it
  // before its first change, which then cannot fail halfway. When the memory
  // cannot give it, throws std::bad_alloc with the pool as it was.
  void Reserve(std::size_t count);
  // Gives back the blocks past the last slot handed out: room that Reserve
  // took ahead and no line came to use.
  void ReleaseUnused();
  void Free(linesp x);
  static bool Live(const lines& r) { return (r.ii & lines::kMask) != 0; }
  std::size_t count() const { return count_; }
  // One past the highest slot handed out.
  linesp top() const { return top_; }
  std::size_t dead() const { return top_ - 1 - count_; }

  // Moves the live lines down over the dead slots, keeping their order; the
  // line in slot x goes to newIndex[x]. Links are remapped.
  void Squeeze(std::vector<linesp>& newIndex);

  // Whether any line ever had a description node (the column exists).
  bool HasDescriptions() const { return !opis_.empty(); }
  kazlinelab opis(linesp x) const {
    return opis_.empty() ? 0 : opis_[x >> kShift][x & (kBlock - 1)];
  }
  void set_opis(linesp x, kazlinelab node);
  // Makes the description column (all of it or nothing) when it is missing.
  void EnsureDescriptions();
  void Clear();
  std::size_t BytesReserved() const;

 private:
  template <class T>
  struct FreeBlock {
    void operator()(T* p) const { FreeHugePageBlock(p, kBlock * sizeof(T)); }
  };
  void AddBlock();
  std::vector<std::unique_ptr<lines[], FreeBlock<lines>>> blocks_;
  std::vector<std::unique_ptr<kazlinelab[], FreeBlock<kazlinelab>>> opis_;
  std::uint32_t top_ = 1;  // next slot; slot 0 is nil
  std::size_t count_ = 0;
};

struct net1 {
  std::vector<datav> vd;    // element v for vertex v (element 0 unused); empty without vertex data
  std::vector<linesp> vl;   // element v: newest line of v's ring (element 0 unused)
  linesp l = NilLine;       // newest line of the network
  std::int32_t oznaka_tabele = 0;
  std::string vsebina;
  std::int32_t dimen = 0;
  std::int32_t dimen2 = 0;
  std::string mulnet;

  LinePool pool;
  std::vector<std::string> descCells{std::string()};     // vertex description cells (0: none)
  std::vector<std::vector<double>> koordLists{{}};        // further coordinates (0: none)
  LineDescriptions* descList = nullptr;                // the program-wide list

  lines& L(linesp x) { return pool[x]; }
  const lines& L(linesp x) const { return pool[x]; }
  bool HasVertexData() const { return !vd.empty(); }
  std::size_t LineCount() const { return pool.count(); }

  // Text of a line's description; empty when it has none.
  const std::string& LineLabel(linesp x) const;
  kazlinelab LineOpis(linesp x) const { return pool.opis(x); }

  const std::string& VertexDescription(int v) const { return descCells[vd[v].opis]; }
  std::uint32_t NewDescriptionCell(std::string text);
  const std::vector<double>& ExtraCoordinates(int v) const { return koordLists[vd[v].koord]; }
  void AddExtraCoordinate(int v, double value);
};

// ---- Construction ----

// A new network of n vertices (first-mode count `dimen2`), without lines;
// vertex records are default ones only after CreateDefaultVertices. The
// caller appends it to the network list (State::NewNetwork does all that).
std::unique_ptr<net1> MakeNetwork(int n, int dimen2, bool keepVertexData,
                                  LineDescriptions* descList);
void ClearVertexPointers(net1& net);
void CreateDefaultVertices(net1& net, std::string_view description);

linesp AddLine(net1& net, int from, int to, int k, int nnum, double val, bool edge,
               std::string_view label, kazlinelab labelNode);
// The record AddLine writes for such a line, links aside.
void FillLineRecord(lines& r, int from, int to, int k, int nnum, double val, bool edge);

// ---- Walking ----

inline linesp Successor(const net1& net, linesp x, int v) {
  const lines& r = net.L(x);
  return r.i() == v ? r.nexti : r.nextj;
}

inline bool SuitsMode(const lines& r, int v, int mode) {
  if (mode != ModeInput && mode != ModeOutput) return true;
  if (r.edge()) return true;
  const bool s = r.smer();
  if (mode == ModeOutput) return (v == r.i() && s) || (v == r.j() && !s);
  return (v == r.i() && !s) || (v == r.j() && s);
}

inline linesp FirstLineAtVertex(const net1& net, linesp start, int v, int mode) {
  if (start == NilLine) return NilLine;
  linesp x = start;
  do {
    if (SuitsMode(net.L(x), v, mode)) return x;
    x = Successor(net, x, v);
  } while (x != start);
  return NilLine;
}

inline linesp NextLineAtVertex(const net1& net, linesp start, linesp cur, int v, int mode) {
  for (linesp x = Successor(net, cur, v); x != start; x = Successor(net, x, v))
    if (SuitsMode(net.L(x), v, mode)) return x;
  return NilLine;
}

linesp NextLineAtVertexCyclic(const net1& net, linesp x, int v, int mode);

int CountMarkedLinesAtVertex(const net1& net, int v, int mode);
linesp FirstMarkedLineAtVertex(const net1& net, int v, int mode);
linesp NextMarkedLineAtVertex(const net1& net, linesp start, linesp cur, int v, int mode);

inline int OtherEnd(const lines& r, int v) { return v == r.i() ? r.j() : r.i(); }
inline void LineTailHead(const lines& r, int& tail, int& head) {
  if (r.smer()) { tail = r.i(); head = r.j(); } else { tail = r.j(); head = r.i(); }
}

// Calls f(line) for every line of v's ring that suits the mode, newest first,
// then oldest onwards: the walk protocol in one place.
template <class F>
inline void ForEachLineAtVertex(const net1& net, int v, int mode, F&& f) {
  const linesp start = net.vl[v];
  for (linesp x = FirstLineAtVertex(net, start, v, mode); x != NilLine;
       x = NextLineAtVertex(net, start, x, v, mode))
    f(x);
}

// Calls f(line) for every line of the network, oldest first: the order of
// the ring of all lines, which is the order of the slots. Lines that f adds
// are visited too; f may remove the line it is given.
template <class F>
inline void ForEachLine(const net1& net, F&& f) {
  for (linesp x = 1; x < net.pool.top(); ++x)
    if (LinePool::Live(net.L(x))) f(x);
}

// Gives back the slots of removed lines (their order and every ring stay as
// they are). Every line link held outside the network becomes invalid.
void CompactLines(net1& net);

// Sum of the values of the lines that suit `mode` at every vertex, each in
// ring order, into sums[1..n]. Walks many rings at once so that the memory
// of one ring is fetched while another is being summed, on several threads
// for a large network.
void SumLineValuesAtVertices(const net1& net, int mode, std::vector<double>& sums);

// ---- Finding and changing single lines ----

linesp FindLine(const net1& net, int a, int b, bool forward, bool edge);
linesp FindLineByMark(const net1& net, int a, int b, int k, bool forward, bool edge);
linesp FindLineByRelation(const net1& net, int a, int b, int nnum, bool forward, bool edge);
linesp FindLineByRelationNoBracket(const net1& net, int a, int b, int nnum, bool forward,
                                   bool edge);
int CountArcsBetween(const net1& net, int i, int j);
int ParallelLineIndex(const net1& net, int i, int j, linesp line, int& position);
bool SetLineValue(net1& net, int i, int j, bool edge, int nnum, double oldValue,
                  double newValue);
bool SetLineRelation(net1& net, int i, int j, bool edge, int oldNnum, int newNnum,
                     double value);
void DeleteLine(net1& net, int from, int to, int nnum, bool edge, double val);
// Line links held across this call may become invalid: the slots of the
// removed lines are given back when they are the majority. Never runs out
// of memory: the command that marked the lines cannot stop halfway here.
// With `mayStop` (a network the command made, which a stop takes away
// whole) it looks for a stop every some thousand vertices and lines.
void RemoveLinesMarkedBelow(net1& net, int threshold, bool mayStop = false);
void MarkAllLines(net1& net);
void TransposeArcs(net1& net);
// Turns every edge (loops only with `loopsToo`) into an arc and adds the
// opposite arc. The room of the new arcs is taken first: when the memory
// cannot give it, throws std::bad_alloc with the network as it was.
void SplitEdgesIntoArcs(net1& net, bool loopsToo);

// ---- Queries ----

bool IsTwoModeConsistent(const net1& net);
int FindVertexByLabel(const net1& net, std::string_view text);  // 0 when none

}  // namespace vexal
