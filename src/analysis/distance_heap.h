// The queue of the searches by line values: the queued vertex with the
// smallest distance comes out first, and among equal distances the one that
// was queued first. A vertex whose distance is lowered while it waits keeps
// its place among equals (its queue sequence number), as if it had been
// found at the lower distance when it was first queued.
//
// An indexed 4-ary heap keyed by (distance, sequence): O(log q) per push,
// pop and lowering, where a scan of the queue would cost O(q) per pop. A
// vertex is queued at most once per search, so the sequence numbers are
// below n.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vexal {

class DistanceHeap {
 public:
  // Vertices 1..n (0 unused).
  explicit DistanceHeap(int n) : pos_(static_cast<std::size_t>(n) + 1, kAbsent) {
    heap_.reserve(pos_.size());
  }

  bool Empty() const { return heap_.empty(); }
  bool Queued(int v) const { return pos_[v] != kAbsent; }

  // Queues v (not queued now) with the next sequence number.
  void Push(int v, double distance) {
    heap_.push_back({distance, next_++, v});
    pos_[v] = static_cast<std::uint32_t>(heap_.size() - 1);
    Up(heap_.size() - 1);
  }

  // Lowers the distance of a queued vertex; its sequence number stays.
  void Lower(int v, double distance) {
    const std::size_t i = pos_[v];
    heap_[i].distance = distance;
    Up(i);
  }

  // Takes the vertex of smallest (distance, sequence) out of the queue.
  int Pop() {
    const Entry top = heap_.front();
    pos_[top.v] = kAbsent;
    const Entry last = heap_.back();
    heap_.pop_back();
    if (!heap_.empty()) {
      heap_.front() = last;
      pos_[last.v] = 0;
      Down(0);
    }
    return top.v;
  }

 private:
  static constexpr std::uint32_t kAbsent = 0xffffffffu;
  static constexpr std::size_t kArity = 4;
  struct Entry {
    double distance;
    std::uint32_t sequence;
    std::int32_t v;
  };
  static bool Before(const Entry& a, const Entry& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.sequence < b.sequence);
  }
  void Place(std::size_t i, const Entry& e) {
    heap_[i] = e;
    pos_[e.v] = static_cast<std::uint32_t>(i);
  }
  void Up(std::size_t i) {
    const Entry e = heap_[i];
    while (i > 0) {
      const std::size_t parent = (i - 1) / kArity;
      if (!Before(e, heap_[parent])) break;
      Place(i, heap_[parent]);
      i = parent;
    }
    Place(i, e);
  }
  void Down(std::size_t i) {
    const Entry e = heap_[i];
    const std::size_t size = heap_.size();
    for (;;) {
      const std::size_t first = kArity * i + 1;
      if (first >= size) break;
      std::size_t child = first;
      const std::size_t end = std::min(size, first + kArity);
      for (std::size_t c = first + 1; c < end; ++c)
        if (Before(heap_[c], heap_[child])) child = c;
      if (!Before(heap_[child], e)) break;
      Place(i, heap_[child]);
      i = child;
    }
    Place(i, e);
  }

  std::vector<Entry> heap_;
  std::vector<std::uint32_t> pos_;
  std::uint32_t next_ = 0;
};

}  // namespace vexal
