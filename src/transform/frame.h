// Shared helpers of the network transformations: the frame of the commands
// that change the current network in place or in a copy, titles and log
// lines, reals as log lines write them, the memory check of commands whose
// output can be far larger than their input, and the builders of result
// networks: a batched line adder, new networks made of copies of another's
// vertices (NewNetworkOfVertices) with its lines renumbered
// (AddRenumberedLines), a hash table of lines by their ends (LineKeyTable).
//
// A transformation worker follows this pattern:
//
//   void RemoveSomething(State& st, bool makeNew) {
//     TransformFrame f = BeginTransform(st, makeNew);  // copy when asked
//     ... mark lines of *f.net, RemoveLinesMarkedBelow(*f.net, 1) ...
//     SetTransformTitle(f, "Removed something of N");  // "<n'>. Removed something of N<s> (<d>)"
//     LogTransform(st, f, "REMSOMETHING");             // "N <n'> REMSOMETHING <s> (<d>)"
//   }
//
// The menu handler asks "Make new Network?" (app/command_skeleton.h, MakeNewNetwork);
// the replay passes the copy rule of the line (MacroLine::NewObject). A
// worker that can refuse checks everything before BeginTransform, so that a
// refusal leaves nothing made and nothing changed.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/netops.h"
#include "core/parallel.h"
#include "core/store.h"
#include "core/text.h"  // LoggedReal, which the transformations log with

namespace vexal {

class State;

// Decimal text of an integer.
std::string NumText(std::int64_t x);

// ---- The in-place-or-copy frame ----

struct TransformFrame {
  std::int32_t source = 0;  // number of the network the command started from
  net1* net = nullptr;      // the network to change: the source or its copy (current)
};

// Starts a transformation of the current network. With makeNew the current
// network is replaced by a copy with its lines (the next network number, the
// same line order); otherwise the network itself is changed and keeps its
// number. The current network must exist.
TransformFrame BeginTransform(State& st, bool makeNew);

// A frame for a result built from nothing: `result` (current) made from the
// network numbered `source`.
TransformFrame ResultFrame(std::int32_t source, net1* result);

// "<n'>. <text><s><tail> (<d>)": the text normally ends in "N", e.g.
// "Transpose of N".
void SetTransformTitle(const TransformFrame& f, std::string_view text,
                       std::string_view tail = {});
// "N <n'> <keyword> <s><operands> (<d>)"; operands, when given, begin with
// their own blank.
void LogTransform(State& st, const TransformFrame& f, std::string_view keyword,
                  std::string_view operands = {});

// ---- Memory ----

// Approximate bytes of one line of a network (record and description link).
inline constexpr std::uint64_t kBytesPerLine = sizeof(lines) + sizeof(kazlinelab);

// True when a result of `lineCount` more lines (and `extraBytes` more) fits
// in the memory the platform reports available (and in one network);
// otherwise warns "The result does not fit in memory: ..." and returns false.
// Commands whose output can grow far beyond their input (products, pairs of
// neighbours) count it first and ask this before making anything.
bool OutputFits(State& st, std::uint64_t lineCount, std::uint64_t extraBytes = 0);

// ---- Building result networks ----

// The description node of a text, shared with lines of an equal text as
// AddLine shares it; 0 for an empty text.
kazlinelab InternLineDescription(net1& net, std::string_view text);

// Adds lines to a network in the order they are given, in batches: linking
// a line into the rings of its two ends misses the cache twice, and a tight
// loop of additions whose records are asked for ahead of time lets those
// misses overlap. The lines are all in the network once Flush() returned
// (the destructor flushes too).
//
// Into a network that never had a line, the records are written in order and
// the rings linked at the first Flush (LinkRingsInSlotOrder), with the same
// result; only then are the lines visible to ring walks.
class LineAdder {
 public:
  explicit LineAdder(net1& net)
      : net_(net), unlinked_(net.pool.top() == 1 && net.l == NilLine) {
    if (!unlinked_) batch_.reserve(kBatch);
  }
  // Flushes, which may run out of memory like Flush, unless an exception
  // (the memory running out in the adding) is passing: then the lines not
  // linked yet are dropped, so that the network stays whole for its owner
  // to keep or dispose.
  ~LineAdder() noexcept(false) {
    if (std::uncaught_exceptions() > exceptions_) Drop();
    else Flush();
  }
  LineAdder(const LineAdder&) = delete;
  LineAdder& operator=(const LineAdder&) = delete;

  // As AddLine: a line from `from` to `to` (an edge when `edge`).
  void Add(int from, int to, int k, int nnum, double val, bool edge, kazlinelab node) {
    if (unlinked_) {
      Write(from, to, k, nnum, val, edge, node);
      return;
    }
    batch_.push_back({from, to, k, nnum, val, edge, node});
    if (batch_.size() == kBatch) Flush();
  }
  // Makes the lines added so far visible to ring walks. Running out of
  // memory drops those not yet linked, as the destructor does, and throws.
  void Flush();

 private:
  void Drop();
  struct Pending {
    std::int32_t from, to, k, nnum;
    double val;
    bool edge;
    kazlinelab node;
  };
  // The record AddLine would make, in the next slot, not linked yet.
  void Write(int from, int to, int k, int nnum, double val, bool edge, kazlinelab node);
  static constexpr std::size_t kBatch = 256;
  static constexpr std::size_t kAhead = 12;
  net1& net_;
  bool unlinked_;  // lines are written, and linked at the first Flush
  std::vector<Pending> batch_;
  int exceptions_ = std::uncaught_exceptions();
};

// A hash table from a key (a, b, tag) of three 32-bit numbers to a 32-bit
// value, for finding the line made earlier between two vertices with the
// same relation and kind without walking rings. Grows as needed.
class LineKeyTable {
 public:
  // The value stored under the key; when there is none, stores `value` and
  // returns it with `inserted` true.
  std::uint32_t FindOrInsert(std::uint32_t a, std::uint32_t b, std::uint32_t tag,
                             std::uint32_t value, bool& inserted);
  std::size_t size() const { return count_; }
  // Room for `count` keys made at once, so that filling the table moves no
  // key (growing it step by step rehashes every key made so far, each to a
  // place anywhere in a table larger than the caches).
  void Reserve(std::size_t count);
  // Empties the table, keeping its room for the next keys (one table serves
  // many small merges in turn).
  void Clear();

 private:
  struct Slot {
    std::uint64_t ab;
    std::uint32_t tag;
    std::uint32_t value;  // value + 1; 0: empty
  };
  void Grow();
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

// Copies vertex records of one network into another (label, coordinates,
// description and further coordinates). Vertices that share a description
// cell in the source share one in the target. Both networks must keep
// vertex data.
class VertexCopier {
 public:
  VertexCopier(const net1& source, net1& target) : source_(source), target_(target) {}
  // Vertex v of the source into vertex w of the target.
  void Copy(int v, int w);

 private:
  const net1& source_;
  net1& target_;
  std::vector<std::uint32_t> cells_;  // source cell -> target cell (0: not yet)
};

// A new current network of n vertices (first-mode count dimen2) made of
// vertices of `source`: new vertex w is a copy of source vertex sourceOf(w)
// (a default vertex "v<w>" where that is 0). With relationNames the
// source's relation names too.
template <class SourceOf>
net1* NewNetworkOfVertices(State& st, const net1& source, int n, int dimen2, bool relationNames,
                           SourceOf&& sourceOf);
net1* NewNetworkOfVerticesBase(State& st, const net1& source, int n, int dimen2, bool relationNames);

// Adds every line of `source`, oldest first, to `target` between new ends:
// ends(tail, head, newTail, newHead) gives them and returns false for a
// line to leave out. Mark, relation, value, kind and description stay.
template <class Ends>
void AddRenumberedLines(const net1& source, net1& target, Ends&& ends) {
  LineAdder add(target);
  ForEachLine(source, [&](linesp x) {
    const lines& l = source.L(x);
    int tail, head, a, b;
    LineTailHead(l, tail, head);
    if (ends(tail, head, a, b)) add.Add(a, b, l.k, l.nnum, l.val, l.edge(), source.LineOpis(x));
  });
}

// Walks the lines of vertex v from the first position of its ring (the line
// after the newest) round to the newest: the order in which a ring sorted by
// SortLineRingsByNeighbour or SortLineRingsByValue lists its lines.
template <class F>
inline void ForEachLineFromFirst(const net1& net, int v, F&& f) {
  const linesp newest = net.vl[v];
  if (newest == NilLine) return;
  linesp x = Successor(net, newest, v);
  for (;;) {
    const linesp next = Successor(net, x, v);
    const bool last = x == newest;
    f(x);
    if (last) break;
    x = next;
  }
}

template <class SourceOf>
net1* NewNetworkOfVertices(State& st, const net1& source, int n, int dimen2, bool relationNames,
                           SourceOf&& sourceOf) {
  net1* t = NewNetworkOfVerticesBase(st, source, n, dimen2, relationNames);
  if (t->HasVertexData() && source.HasVertexData()) {
    VertexCopier copier(source, *t);
    for (int w = 1; w <= n; ++w) {
      const int v = sourceOf(w);
      if (v >= 1) copier.Copy(v, w);
      else t->vd[w].id = "v" + NumText(w);
    }
  }
  return t;
}

}  // namespace vexal
