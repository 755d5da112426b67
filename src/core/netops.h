// Operations on whole networks: copies (with or without extra vertices),
// disposal, re-threading the vertex rings in order of line value or of
// neighbour, the array of all lines, and removal of loops or multiple lines.
//
// A copy is appended to the network list, gets the next number and becomes
// current. Its vertex records, description cells and further coordinates are
// its own: changing a label in the copy never changes the source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/parallel.h"
#include "core/snapshot.h"
#include "core/store.h"

namespace vexal {

class State;

// Rules of merging multiple lines.
enum MergeRule : int {
  MergeSum = 1,
  MergeCount = 2,
  MergeMin = 3,
  MergeMax = 4,
  MergeSingle = 5,
};

// Links the rings of a network whose lines were written into its slots
// (live, oldest first) without being linked, into exactly what adding them
// one by one with AddLine in slot order gives. The network must have had no
// line before those. Where the memory cannot give the scratch it needs, it
// throws std::bad_alloc with nothing linked.
void LinkRingsInSlotOrder(net1& net);

// Writes the lines of a network that never had one in parts, as adding
// them one by one in the order of the parts: part p has counts[p] lines, whose
// records fill(p, first) writes into the slots first, first + 1, ... with
// FillLineRecord (the links are made here, at once, afterwards). Each part
// has slots of its own, so the parts are written several threads at a time,
// which also shares out the making of the fresh pages; fill must not touch
// anything shared but its records. Line descriptions are for the caller to
// set afterwards.
template <class Fill>
void WriteLinesInParts(net1& net, const std::vector<std::size_t>& counts, Fill&& fill) {
  std::vector<std::size_t> first(counts.size() + 1, 0);
  for (std::size_t p = 0; p < counts.size(); ++p) first[p + 1] = first[p] + counts[p];
  const linesp base = net.pool.AllocateRange(first.back());
  ForSources(ThreadCountFor(0, static_cast<double>(first.back())), 0,
             static_cast<int>(counts.size()) - 1, [&](int, int p) {
               fill(p, base + static_cast<linesp>(first[static_cast<std::size_t>(p)]));
             });
  LinkRingsInSlotOrder(net);
}

// With `withLines`, adds every line of the source, oldest first, to the
// target between offset + tail and offset + head (same mark, relation, value,
// kind and description node). When both networks keep vertex data, also
// copies the relation names and puts the source's vertex v at offset + v.
void CopyLinesWithOffset(const net1& source, net1& target, int offset, bool withLines);

// A new network of n + extra vertices (same first-mode count), titled with
// 12 blanks, holding the source's vertices and (when asked) its lines; each
// added vertex n+1.. gets the label "v<number>", x = y = 0, z = 0.5, a
// description of one blank and as many further coordinates (0) as vertex 1
// of the source has. Returns the copy, which is now current.
net1* CopyNetworkAddVertices(State& st, const net1& source, int extra, bool withLines);
// CopyNetworkAddVertices with lines, then TransposeArcs on the copy: in one
// pass over the lines.
net1* CopyNetworkTransposed(State& st, const net1& source);
// CopyNetworkAddVertices with lines.
net1* CopyNetwork(State& st, const net1& source, int extra);
// The most vertices a network can have: their numbers and n + 1 stay in 32 bits.
inline constexpr std::int32_t kMaxVertexCount = 2147483646;
// CopyNetwork, titled "<new>. Copy of N<old> [<extra>]  (<n>)" and logged
// as NCOPY. Nullptr, after a warning, when the vertex count would pass
// kMaxVertexCount or the vertices would not fit in memory.
net1* EnlargeNetwork(State& st, const net1& source, int extra);

// Removes the network from the list and frees it; with `log` appends
// "N <number> DN  (<n>)" (or DN1 when the number is given back). Giving the
// number back lowers NetworkCounter only when the disposed network had the
// newest number, so that no two networks share a number. When the disposed
// network was current, the head of the list becomes current. Returns the head
// of the list (nullptr when it is empty).
net1* DisposeNetwork(State& st, net1* net, bool log, bool giveNumberBack);

// All lines of the network in a 1-based array (element 0 unused), oldest
// first for mode 0, by ascending value for mode 1, by descending value for
// any other mode (the heap sort of the array utilities fixes equal values).
std::vector<linesp> MakeLineArray(const net1& net, int mode, std::int64_t& count);

// Re-threads every ring of the current network in order of line value:
// mode 1 ascending, mode 2 descending (of equal values the line that comes
// later in the ring of all lines stands first; NaN values last). The newest
// line of each ring becomes the last of that order, so a walk visits the last
// line first and then the order from its beginning. Writes a progress line
// after every 30000th line; `total` is the number of lines for its percent.
void SortLineRingsByValue(State& st, std::int64_t total, int mode);

// Re-threads every ring of the current network in order of neighbour, then
// relation number (of equal pairs the later line first), in place or in a
// copy that becomes current; optionally titles the result "<number>. Sorted
// lines in N<old> (<n>)" and logs SORTLINE. Returns the network sorted.
// With `order`, also gives the rings as threaded: the lines of vertex v from
// the first position of its ring are order->lines[start[v - 1] .. start[v]),
// so that a caller reads them in sequence instead of walking the rings; with
// `withNeighbours` set, neighbours[k] is the other end of lines[k] from the
// vertex whose ring holds it (a loop: the vertex itself). The sort fills
// both arrays on its threads, so their memory is not zeroed first.
struct SortedRings {
  std::vector<std::size_t> start;
  std::vector<linesp, UninitializedAllocator<linesp>> lines;
  bool withNeighbours = false;
  std::vector<std::int32_t, UninitializedAllocator<std::int32_t>> neighbours;
};
class PendingRingSorts;
// Large networks are sorted on `threads` threads (0: as many as suit the
// size), with the same result. With `pending` the rings are only found: the
// network stays as it was until pending->Thread().
net1* SortLineRingsByNeighbour(State& st, bool copyFirst, bool log, bool setTitle,
                               SortedRings* order = nullptr, int threads = 0,
                               PendingRingSorts* pending = nullptr);

// Sorts the rings of two networks as SortLineRingsByNeighbour does (no
// copy, title or log), the first then the second, each with its order; the
// progress lines of the first, then `after` (when given), then those of the
// second and `after` again. Two different networks of at least
// `threadsFrom` lines each are sorted at the same time on two threads, with
// the same result and report. With `pending` the rings are only found, as
// in SortLineRingsByNeighbour.
void SortLineRingsOfTwoNetworks(State& st, net1& first, SortedRings& firstOrder, net1& second,
                                SortedRings& secondOrder, const char* after = nullptr,
                                std::size_t threadsFrom = 1000000,
                                PendingRingSorts* pending = nullptr);

// Sorts of rings found but not yet threaded into their networks. A command
// that reads its inputs in sorted order before it knows whether it can
// finish (a product, whose room is counted from the sorted rows) sorts them
// into one of these and threads them once nothing can fail any more, so
// that a refusal, or the memory running out midway, leaves their rings as
// they were. What is not threaded is dropped with the object.
class RingLinks;
class PendingRingSorts {
 public:
  PendingRingSorts();
  ~PendingRingSorts();
  PendingRingSorts(const PendingRingSorts&) = delete;
  PendingRingSorts& operator=(const PendingRingSorts&) = delete;
  // Threads every ring found into its network; allocates nothing.
  void Thread();
  // Used by the sorts: the links found for `net`, to be stored on `threads`.
  void Keep(net1& net, int threads, std::unique_ptr<RingLinks> links);

 private:
  struct Found;
  std::vector<Found> found_;
};

// In its own command block: removes every loop (loops = true), or merges
// every group of equal lines (same ends, relation, kind and direction) into
// its oldest line by the rule; an edge wins over arcs parallel to it, two
// arcs in opposite directions both stay. Rules 2 and 5 first set every value
// to 1. Returns true when any line was removed.
bool DeleteLoopsOrMergeLines(State& st, net1& net, bool loops, int rule);

// The fields of a network's lines that a command changes in place, kept
// while it runs: a command whose later steps cannot take their room before
// it writes into the lines (an analysis that stores its results there)
// has them put back when the memory runs out midway, so that the network is
// as it was. The copy takes 8 bytes a line slot for the values, 2 for the
// marks, 2 for the relation numbers (with the relation names) and 8 for the
// ring links (with the newest line of each vertex); it is taken before the
// first change, where running out of memory changes nothing. Lines may not
// be added or removed meanwhile.
class KeptLineFields {
 public:
  static constexpr unsigned kValues = 1, kMarks = 2, kRelations = 4, kRings = 8;
  // Nothing is kept for `fields` 0 (a command that works in a copy).
  KeptLineFields(net1& net, unsigned fields);
  // Puts the fields back unless Done() was called.
  ~KeptLineFields();
  KeptLineFields(const KeptLineFields&) = delete;
  KeptLineFields& operator=(const KeptLineFields&) = delete;
  // The command has finished: its changes stay.
  void Done() { net_ = nullptr; }

 private:
  // The copies of the slots: only those of live lines are written and read.
  template <class T>
  using Slots = std::vector<T, UninitializedAllocator<T>>;
  net1* net_;
  Slots<double> values_;
  Slots<std::int16_t> marks_;
  Slots<std::uint16_t> relations_;
  std::string names_;
  Slots<linesp> nexti_, nextj_;
  std::vector<linesp> newest_;
};

}  // namespace vexal
