// The extended random network model: a directed network grown in steps that
// add lines, rewire lines or add a vertex with lines, choosing ends
// preferentially by degree; its growth is written as time events.
#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/memory.h"
#include "core/random.h"
#include "core/safesave.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "transform/frame.h"
#include "transform/random_networks.h"

namespace vexal {

namespace {

// Draws in a step that find no admissible end before the step gives up (a
// simple network with no free pair left would otherwise draw for ever).
constexpr int kFruitlessDraws = 100000;

// The present vertices sorted by degree, descending, with the end of the
// prefix of every degree: a vertex moves by one swap when its degree changes.
// A vertex's degree sits beside it in the order, so that a candidate, found
// by its position there, changes degree without a look-up of its own: the
// only records touched elsewhere are the positions the swap writes.
//
// The prefix ends are counted in an array up to kDenseDegrees; above it the
// degrees of the few vertices that get there are kept sorted. Preferential
// growth makes hubs of a degree near the number of lines, and a threshold
// drawn up to it would otherwise land anywhere in an array that long.
//
// A raised vertex lands where a walk toward the front past the smaller
// degrees would put it, a lowered one where a walk toward the back past the
// larger degrees would; the vertex it displaces takes its old place.
//
// The sums of the degrees along the order are kept by degree: all the
// vertices of one degree stand together, so the running sum of degrees from
// the front reaches any amount in a block of equal degrees found from the
// sums of the degrees above it, summed in groups of degrees so that finding
// it reads a few dozen numbers instead of every position before it.
class DegreeOrder {
 public:
  explicit DegreeOrder(std::int32_t n)
      : order_(static_cast<std::size_t>(n)), position_(static_cast<std::size_t>(n) + 1) {
    for (std::int32_t v = 1; v <= n; ++v) {
      order_[static_cast<std::size_t>(v - 1)] = {v, 0};
      position_[static_cast<std::size_t>(v)] = v - 1;
    }
    atLeast_.assign(2, 0);
  }
  void AddVertex() { ++atLeast_[0]; }
  std::int32_t Present() const { return atLeast_[0]; }
  std::int32_t MaxDegree() const {
    return high_.empty() ? static_cast<std::int32_t>(atLeast_.size()) - 2 : high_.front();
  }
  // The number of present vertices of degree b or more: the first ones.
  std::int32_t PrefixAtLeast(std::int32_t b) const {
    if (b > kDenseDegrees)  // high_ is descending: the entries >= b come first
      return static_cast<std::int32_t>(
          std::partition_point(high_.begin(), high_.end(), [b](std::int32_t g) { return g >= b; }) - high_.begin());
    return b < static_cast<std::int32_t>(atLeast_.size()) ? atLeast_[static_cast<std::size_t>(b)] : 0;
  }
  std::int32_t At(std::int32_t position) const { return order_[static_cast<std::size_t>(position)].vertex; }
  // 0 at the positions of the vertices not present.
  std::int32_t DegreeAt(std::int32_t position) const { return order_[static_cast<std::size_t>(position)].degree; }
  std::int32_t PositionOf(std::int32_t v) const { return position_[static_cast<std::size_t>(v)]; }

  // Raises the degree of the vertex at `position`. It moves to the returned
  // position; the vertex there before moves to `position`.
  std::int32_t IncreaseAt(std::int32_t position) {
    const std::int32_t g = order_[static_cast<std::size_t>(position)].degree;
    // The first vertex of degree g sits at the end of the prefix of g + 1.
    const std::int32_t to = PrefixAtLeast(g + 1);
    Swap(position, to);
    if (g + 1 <= kDenseDegrees) {
      if (g + 2 >= static_cast<std::int32_t>(atLeast_.size())) atLeast_.push_back(0);
      ++atLeast_[static_cast<std::size_t>(g + 1)];
      groupSum_[Group(g)] -= g;
      groupSum_[Group(g + 1)] += g + 1;
    } else if (g == kDenseDegrees) {
      high_.push_back(g + 1);  // the least of them
      groupSum_[Group(g)] -= g;
      highSum_ += g + 1;
    } else {
      // The first g: the entries before it are above g.
      *std::partition_point(high_.begin(), high_.end(), [g](std::int32_t h) { return h > g; }) = g + 1;
      ++highSum_;
    }
    ++order_[static_cast<std::size_t>(to)].degree;
    return to;
  }
  void Decrease(std::int32_t v) {
    const std::int32_t position = PositionOf(v);
    const std::int32_t g = order_[static_cast<std::size_t>(position)].degree;
    // The last vertex of degree g sits at the end of the prefix of g, less 1.
    const std::int32_t to = PrefixAtLeast(g) - 1;
    Swap(position, to);
    if (g <= kDenseDegrees) {
      --atLeast_[static_cast<std::size_t>(g)];
      while (atLeast_.size() > 2 && atLeast_[atLeast_.size() - 2] == 0) atLeast_.pop_back();
      groupSum_[Group(g)] -= g;
      groupSum_[Group(g - 1)] += g - 1;
    } else {
      // The last g: the entries after it are below g.
      const auto last =
          std::partition_point(high_.begin(), high_.end(), [g](std::int32_t h) { return h >= g; }) - 1;
      if (g - 1 == kDenseDegrees) {
        high_.erase(last);
        highSum_ -= g;
        groupSum_[Group(g - 1)] += g - 1;
      } else {
        *last = g - 1;
        --highSum_;
      }
    }
    --order_[static_cast<std::size_t>(to)].degree;
  }

  // The position (from 0) at which a walk of the order from the front,
  // adding up degrees, first reaches `amount` (from 1), and the sum of the
  // degrees before it. False when the degrees of all present vertices sum
  // to less.
  bool Reach(std::int64_t amount, std::int32_t& position, std::int64_t& before) const {
    before = 0;
    position = 0;
    // Mostly the first vertex: a hub often holds most of the lines.
    if (amount <= order_[0].degree) return true;
    if (amount <= highSum_) {
      for (std::size_t k = 0;; ++k) {
        if (amount <= before + high_[k]) {
          position = static_cast<std::int32_t>(k);
          return true;
        }
        before += high_[k];
      }
    }
    before = highSum_;
    for (std::int32_t group = kGroups - 1; group >= 0; --group) {
      const std::int64_t sum = groupSum_[static_cast<std::size_t>(group)];
      if (amount > before + sum) {
        before += sum;
        continue;
      }
      const std::int32_t least = std::max(1, group * kGroupDegrees);
      for (std::int32_t g = std::min(kDenseDegrees, (group + 1) * kGroupDegrees - 1); g >= least; --g) {
        const std::int64_t count = PrefixAtLeast(g) - PrefixAtLeast(g + 1);
        if (amount <= before + count * g) {
          // Whole vertices of degree g before the one reached.
          const std::int64_t whole = (amount - before - 1) / g;
          position = PrefixAtLeast(g + 1) + static_cast<std::int32_t>(whole);
          before += whole * g;
          return true;
        }
        before += count * g;
      }
    }
    return false;
  }

 private:
  static constexpr std::int32_t kDenseDegrees = 1024;
  static constexpr std::int32_t kGroupDegrees = 32;
  static constexpr std::int32_t kGroups = kDenseDegrees / kGroupDegrees + 1;
  static std::size_t Group(std::int32_t g) { return static_cast<std::size_t>(g / kGroupDegrees); }
  struct Entry {
    std::int32_t vertex, degree;
  };
  void Swap(std::int32_t a, std::int32_t b) {
    if (a == b) return;
    const Entry ea = order_[static_cast<std::size_t>(a)], eb = order_[static_cast<std::size_t>(b)];
    order_[static_cast<std::size_t>(a)] = eb;
    order_[static_cast<std::size_t>(b)] = ea;
    position_[static_cast<std::size_t>(eb.vertex)] = a;
    position_[static_cast<std::size_t>(ea.vertex)] = b;
  }
  std::vector<Entry> order_;
  std::vector<std::int32_t> position_;  // [v]: where v is in order_
  // [g]: present vertices of degree >= g, for g up to kDenseDegrees; the
  // entry after the largest degree in range is 0.
  std::vector<std::int32_t> atLeast_;
  std::vector<std::int32_t> high_;  // the degrees above kDenseDegrees, descending
  std::int64_t highSum_ = 0;         // their sum
  // [k]: the sum of the degrees from k kGroupDegrees up to the next group,
  // up to kDenseDegrees, over the present vertices.
  std::int64_t groupSum_[kGroups] = {};
};

// The candidates of one preferential draw: the present vertices of degree at
// least a random threshold, among the first `within` positions of the order,
// handed out in a random order without repetition (a lazy Fisher-Yates over
// their positions). The order must not change while they are handed out.
class Candidates {
 public:
  Candidates(Random& r, const DegreeOrder& order) : Candidates(r, order, order.Present()) {}
  Candidates(Random& r, const DegreeOrder& order, std::int32_t within)
      : Candidates(r, order, within, Threshold(r, order)) {}
  // With the threshold drawn already.
  Candidates(Random& r, const DegreeOrder& order, std::int32_t within, std::int32_t threshold)
      : r_(r), order_(order), size_(std::min(order.PrefixAtLeast(threshold), within)) {}
  static std::int32_t Threshold(Random& r, const DegreeOrder& order) { return r.Below(order.MaxDegree() + 1); }
  // The next candidate; 0 when all were handed out.
  std::int32_t Next() {
    if (taken_ >= size_) return 0;
    const std::int32_t j = taken_ + static_cast<std::int32_t>(RandomBelow64(r_, static_cast<std::uint64_t>(size_ - taken_)));
    const std::int32_t a = Slot(taken_), b = Slot(j);
    Move(j, a);
    Move(taken_, b);
    ++taken_;
    position_ = b;
    return order_.At(b);
  }
  // Where the last candidate handed out is in the order.
  std::int32_t Position() const { return position_; }

 private:
  // Few positions move in most passes: a short list in place, and a hash
  // map once it grows long.
  std::int32_t Slot(std::int32_t k) const {
    if (!many_.empty()) {
      const auto it = many_.find(k);
      return it == many_.end() ? k : it->second;
    }
    for (std::int32_t i = 0; i < fewCount_; ++i)
      if (few_[i].from == k) return few_[i].to;
    return k;
  }
  void Move(std::int32_t k, std::int32_t value) {
    if (many_.empty()) {
      for (std::int32_t i = 0; i < fewCount_; ++i)
        if (few_[i].from == k) {
          few_[i].to = value;
          return;
        }
      if (fewCount_ < kFew) {
        few_[fewCount_++] = {k, value};
        return;
      }
      for (const Moved& f : few_) many_.emplace(f.from, f.to);
    }
    many_[k] = value;
  }
  Random& r_;
  const DegreeOrder& order_;
  std::int32_t size_ = 0, taken_ = 0, position_ = 0;
  std::int32_t fewCount_ = 0;
  // Left uninitialised: a draw is made for every line, and most read a few
  // entries of it.
  static constexpr std::int32_t kFew = 32;
  struct Moved {
    std::int32_t from, to;
  };
  Moved few_[kFew];
  std::unordered_map<std::int32_t, std::int32_t> many_;
};

struct Arc {
  std::int32_t from, to;
};

std::uint64_t Key(std::int32_t a, std::int32_t b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

// The ends of the lines: 2 a is the tail of line a (from 0), 2 a + 1 its
// head.
using End = std::uint32_t;

// The ends at one vertex in the order of its ring, oldest first, for the
// end at a given place and its removal. Preferential growth gives a hub
// most of the lines, and a rewiring draws among them almost every time: the
// ends are kept in blocks, each packed at its front, with the counts of the
// blocks summed in a Fenwick tree, so that the end at a place is found in
// few steps and removed by a move within its block. The last block, where
// the new ends go, stays out of the tree until it is full.
class RingList {
 public:
  explicit RingList(const std::vector<End>& ends) {
    for (const End e : ends) push_back(e);
  }
  std::int64_t size() const { return closed_ + static_cast<std::int64_t>(slots_.size() - Last() * kBlock); }
  void push_back(End end) {
    if (slots_.size() == count_.size() * kBlock) {  // the last block is full
      if (!count_.empty()) Close();
      count_.push_back(0);
    }
    slots_.push_back(end);
    ++count_.back();
  }
  // Where the end at `index` (from 0, the oldest) is.
  struct Place {
    std::size_t block, offset;
  };
  Place Find(std::int64_t index) const {
    if (index >= closed_) return {Last(), static_cast<std::size_t>(index - closed_)};
    std::size_t b = 0;
    auto rest = static_cast<std::uint32_t>(index + 1);
    for (std::size_t step = tree_.size() - 1; step > 0; step >>= 1)
      if (b + step < tree_.size() && tree_[b + step] < rest) {
        b += step;
        rest -= tree_[b];
      }
    return {b, rest - 1};
  }
  End At(Place p) const { return slots_[p.block * kBlock + p.offset]; }
  void Remove(Place p) {
    End* const first = slots_.data() + p.block * kBlock;
    std::memmove(first + p.offset, first + p.offset + 1, (count_[p.block] - p.offset - 1) * sizeof(End));
    --count_[p.block];
    if (p.block == Last()) {
      slots_.pop_back();  // the last block ends the slots
      return;
    }
    --closed_;
    for (std::size_t i = p.block + 1; i < tree_.size(); i += i & (~i + 1)) --tree_[i];
  }

 private:
  static constexpr std::size_t kBlock = 128;
  std::size_t Last() const { return count_.size() - 1; }
  // The full last block joins the tree; the tree grows to twice the blocks
  // when they outgrow it.
  void Close() {
    const std::size_t blocks = count_.size();
    if (blocks >= tree_.size()) {
      std::size_t capacity = 1;
      while (capacity < 2 * blocks) capacity *= 2;
      tree_.assign(capacity + 1, 0);
      for (std::size_t i = 1; i <= capacity; ++i) {
        if (i < blocks) tree_[i] += count_[i - 1];
        const std::size_t up = i + (i & (~i + 1));
        if (up <= capacity) tree_[up] += tree_[i];
      }
    }
    closed_ += kBlock;
    for (std::size_t i = blocks; i < tree_.size(); i += i & (~i + 1)) tree_[i] += kBlock;
  }
  std::vector<End> slots_;            // block b from b kBlock, its live ends first; the last one ends them
  std::vector<std::uint32_t> count_;  // [b]: the live ends of block b
  std::vector<std::uint32_t> tree_;   // Fenwick tree of the counts of all blocks but the last, from 1
  std::int64_t closed_ = 0;           // the live ends of all blocks but the last
};

// The lines at every vertex in the order of its ring in the network: the
// order in which they reached the vertex, added there or moved there by a
// rewiring, so that the ring holds the newest first, then the oldest
// onwards, as the store keeps it. Most vertices are never asked for the line
// at a place of their ring: their ends are only chained from the newest
// back. A vertex asked once gets a list of its own, which it keeps.
class EndRings {
 public:
  explicit EndRings(std::int32_t n) : newest_(static_cast<std::size_t>(n) + 1, 0) {}
  void Reserve(std::size_t ends) {
    before_.reserve(ends);
    AdviseHugePages(before_);
  }
  // An end reaches v; a new line's ends come in the order of their numbers.
  // The ends are queued and put in place in a batch, where the reads of many
  // vertices' newest ends, at random places, overlap.
  void Arrive(End end, std::int32_t v) {
    queued_.push_back({end, v});
    if (queued_.size() == kQueue) Settle();
  }
  // The ends at v.
  RingList& At(std::int32_t v) {
    Settle();
    const auto at = static_cast<std::size_t>(v);
    std::uint32_t& newest = newest_[at];
    if (newest != kListed) {
      std::vector<End> ends;
      for (std::uint32_t e = newest; e != 0; e = before_[e - 1]) ends.push_back(e - 1);
      std::reverse(ends.begin(), ends.end());
      if (listOf_.empty()) listOf_.resize(newest_.size());
      listOf_[at] = static_cast<std::uint32_t>(lists_.size());
      lists_.emplace_back(ends);
      newest = kListed;
    }
    return lists_[listOf_[at]];
  }

 private:
  // Ends are below 2^32 - 2 (lines below 2^31 - 1), so that this mark is
  // none of them plus 1.
  static constexpr std::uint32_t kListed = 0xffffffffu;
  static constexpr std::size_t kQueue = 4096, kAhead = 32;
  struct Arrival {
    End end;
    std::int32_t v;
  };
  void Settle() {
    const std::size_t count = queued_.size();
    for (std::size_t k = 0; k < count; ++k) {
      if (k + kAhead < count) __builtin_prefetch(&newest_[static_cast<std::size_t>(queued_[k + kAhead].v)]);
      const auto [end, v] = queued_[k];
      if (end >= before_.size()) before_.push_back(0);
      std::uint32_t& newest = newest_[static_cast<std::size_t>(v)];
      if (newest == kListed) {
        lists_[listOf_[static_cast<std::size_t>(v)]].push_back(end);
        continue;
      }
      before_[end] = newest;
      newest = end + 1;
    }
    queued_.clear();
  }
  std::vector<Arrival> queued_;
  // [v]: the newest end at v, plus 1 (0: none), or kListed for a listed
  // vertex.
  std::vector<std::uint32_t> newest_;
  std::vector<std::uint32_t> before_;  // [end]: the end that reached its vertex before it, plus 1
  std::vector<std::uint32_t> listOf_;  // [v]: the list of a listed vertex
  std::vector<RingList> lists_;
};

// An end moved by a rewiring, after `linesBefore` lines were made.
struct MovedEnd {
  End end;
  std::uint32_t linesBefore;
};

// The event lines of a run, formatted and written on another thread while
// the model draws (writing them cost the model a third of its time): the
// model packs each event into one number and hands over blocks of them in
// the order it made them. Where no thread can be started the blocks are
// written at once, with the same file.
class EventLines {
 public:
  explicit EventLines(TextWriter& out) : out_(out) {
    block_.reserve(kBlock);
    TryThreads([this] { thread_ = std::thread([this] { Drain(); }); });
  }
  ~EventLines() { Finish(); }
  EventLines(const EventLines&) = delete;
  EventLines& operator=(const EventLines&) = delete;

  void Clock(std::int64_t t) { Put(static_cast<std::uint64_t>(t)); }   // "TI t"
  void Vertex(std::int32_t v) { Put(kVertex | Pair(v, v)); }            // "AV v vv"
  void Added(std::int32_t a, std::int32_t b) { Put(kAdded | Pair(a, b)); }      // "AA a b"
  void Deleted(std::int32_t a, std::int32_t b) { Put(kDeleted | Pair(a, b)); }  // "DA a b"

  // Hands over the last block and returns once every line is with the file.
  void Finish() {
    HandOver();
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    ready_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

 private:
  // Two bits of kind; a clock takes the other 62, a pair of vertex numbers
  // (below 2^31) 31 each.
  static constexpr std::uint64_t kKind = std::uint64_t{3} << 62, kVertex = std::uint64_t{1} << 62,
                                 kAdded = std::uint64_t{2} << 62, kDeleted = kKind;
  static constexpr std::uint64_t kHalf = (std::uint64_t{1} << 31) - 1;
  static constexpr std::size_t kBlock = 1 << 13;
  // Blocks waiting beyond this hold the model back, so that a slow disk
  // cannot make the waiting lines outgrow the memory.
  static constexpr std::size_t kMostWaiting = 64;

  static std::uint64_t Pair(std::int32_t a, std::int32_t b) {
    return static_cast<std::uint64_t>(a) << 31 | static_cast<std::uint64_t>(b);
  }
  void Put(std::uint64_t e) {
    block_.push_back(e);
    if (block_.size() == kBlock) HandOver();
  }
  void HandOver() {
    if (block_.empty()) return;
    if (!thread_.joinable()) {
      Write(block_);
      block_.clear();
      return;
    }
    std::vector<std::uint64_t> next;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      taken_.wait(lock, [this] { return waiting_.size() < kMostWaiting; });
      waiting_.push_back(std::move(block_));
      if (!spare_.empty()) {
        next = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    ready_.notify_one();
    block_ = std::move(next);
    block_.clear();
    block_.reserve(kBlock);
  }
  void Drain() {
    for (;;) {
      std::vector<std::uint64_t> block;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return !waiting_.empty() || done_; });
        if (waiting_.empty()) return;
        block = std::move(waiting_.front());
        waiting_.pop_front();
      }
      taken_.notify_one();
      Write(block);
      block.clear();
      const std::lock_guard<std::mutex> lock(mutex_);
      spare_.push_back(std::move(block));
    }
  }
  // The lines written straight into a buffer with room for the longest of
  // them ("AV" and two 31-bit numbers) and for a 20-digit number more, the
  // most any number is given.
  void Write(const std::vector<std::uint64_t>& block) {
    text_.resize(block.size() * kLongestLine);
    char* p = text_.data();
    auto put = [&p](std::string_view s) {
      std::memcpy(p, s.data(), s.size());
      p += s.size();
    };
    auto number = [&p](std::uint64_t x) { p = std::to_chars(p, p + 20, x).ptr; };
    for (const std::uint64_t e : block) {
      switch (e & kKind) {
        case 0:
          put("TI ");
          number(e);
          break;
        case kVertex:
          put("AV ");
          number(e & kHalf);
          put(" v");
          number(e & kHalf);
          break;
        default:
          put((e & kKind) == kAdded ? "AA " : "DA ");
          number(e >> 31 & kHalf);
          *p++ = ' ';
          number(e & kHalf);
      }
      put(kLineEnd);
    }
    out_.WriteBytes(std::string_view(text_.data(), static_cast<std::size_t>(p - text_.data())));  // ASCII
  }
  static constexpr std::size_t kLongestLine = 3 + 19 + 2 + 10 + 10;

  TextWriter& out_;
  std::vector<std::uint64_t> block_;  // the model's, not yet handed over
  std::string text_;                  // the writing thread's
  std::mutex mutex_;
  std::condition_variable ready_, taken_;
  std::deque<std::vector<std::uint64_t>> waiting_;
  std::vector<std::vector<std::uint64_t>> spare_;
  bool done_ = false;
  std::thread thread_;  // last: started once the rest is made
};

class ExtendedModel {
 public:
  ExtendedModel(State& st, const ExtendedModelParams& p, EventLines& events)
      : st_(st), p_(p), r_(st.random), events_(events), order_(p.n), rings_(p.rewireProbability > 0 ? p.n : 0) {
    // The vertex steps alone make (n - m0) m lines; the steps that add lines
    // come p / (1 - p - q) times as often. A margin above the expected count
    // spares a copy of the lines (memory not written to costs nothing), but
    // no more than a few times the least count is asked for.
    const double least = static_cast<double>(p.n - p.minitial) * p.m;
    const double rest = 1 - p.addProbability - p.rewireProbability;
    const double expected = rest > 0 ? least * (1 + p.addProbability / rest) : least;
    arcs_.reserve(static_cast<std::size_t>(std::min(expected * 1.1 + 1024, least * 4 + 1024)));
    AdviseHugePages(arcs_);
    if (Rewiring()) rings_.Reserve(2 * arcs_.capacity());
  }

  bool Run() {
    for (std::int32_t v = 1; v <= p_.minitial; ++v) order_.AddVertex();
    std::int64_t clock = 1;
    while (order_.Present() < p_.n && ok_) {
      const double x = r_.Uniform();
      events_.Clock(++clock);
      if (x < p_.addProbability) AddLinesStep();
      else if (x < p_.addProbability + p_.rewireProbability && order_.MaxDegree() > 0) RewireStep();
      else AddVertexStep();
    }
    return ok_;
  }
  const std::vector<Arc>& Arcs() const { return arcs_; }
  const std::vector<MovedEnd>& Moved() const { return moved_; }
  std::int64_t additions = 0, rewires = 0, vertexSteps = 0;

 private:
  // Only a run that may rewire follows the order of the rings.
  bool Rewiring() const { return p_.rewireProbability > 0; }
  bool Admissible(std::int32_t from, std::int32_t to) const {
    return from != to && (!p_.simple || !present_.count(Key(from, to)));
  }
  // A new arc, its ends' degrees left as they are.
  void AddArc(std::int32_t from, std::int32_t to) {
    // As many as a network holds; the ends of more would not be numbered.
    if (arcs_.size() >= lines::kMask - 1) throw std::length_error("too many lines in one network");
    if (Rewiring()) {
      const auto end = static_cast<End>(2 * arcs_.size());
      rings_.Arrive(end, from);
      rings_.Arrive(end + 1, to);
    }
    arcs_.push_back({from, to});
    if (p_.simple) present_.insert(Key(from, to));
    events_.Added(from, to);
  }
  // An arc between the vertices at two positions of the order.
  void Add(std::int32_t from, std::int32_t fromAt, std::int32_t to, std::int32_t toAt) {
    AddArc(from, to);
    const std::int32_t moved = order_.IncreaseAt(fromAt);
    // The vertex that was where `from` went took its place.
    order_.IncreaseAt(toAt == moved ? fromAt : toAt);
  }
  void GiveUp() {
    ReportLine(st_, " WARNING! ");
    ReportLine(st_, " It happens that there are too many lines in network - ");
    ReportLine(st_, " it is not possible to continue without generating network with multiple lines!");
    ReportLine(st_, " Try again or change probabilities - ");
    ReportLine(st_, " decrease probabilities for adding and rewiring lines.");
    ok_ = false;
  }

  // The arcs of the new vertex V go to candidates among the vertices before
  // it, each tried at most once in a pass; their degrees are raised after
  // the pass, when the order may change, and V's after the last pass.
  void AddVertexStep() {
    ++vertexSteps;
    order_.AddVertex();
    const std::int32_t v = order_.Present();
    // V has degree 0: it is the last present vertex and stays there while
    // the degrees of the others rise.
    const std::int32_t vAt = v - 1;
    std::int32_t added = 0;
    int fruitless = 0;
    events_.Vertex(v);
    while (added < p_.m) {
      Candidates c(r_, order_, vAt);
      chosen_.clear();
      for (std::int32_t t = c.Next(); t != 0 && added < p_.m; t = c.Next()) {
        if (!Admissible(v, t)) {
          if (++fruitless > kFruitlessDraws) return GiveUp();
          continue;
        }
        AddArc(v, t);
        chosen_.push_back(t);
        ++added;
      }
      // By vertex: each rise moves another vertex too.
      for (const std::int32_t t : chosen_) order_.IncreaseAt(order_.PositionOf(t));
    }
    for (std::int32_t at = vAt, k = 0; k < p_.m; ++k) at = order_.IncreaseAt(at);
  }

  void AddLinesStep() {
    ++additions;
    int fruitless = 0;
    for (std::int32_t added = 0; added < p_.m;) {
      const std::int32_t sAt = r_.Below(order_.Present());
      const std::int32_t s = order_.At(sAt);
      Candidates c(r_, order_);
      std::int32_t t = c.Next();
      while (t != 0 && !Admissible(s, t)) {
        if (++fruitless > kFruitlessDraws) return GiveUp();
        t = c.Next();
      }
      if (t == 0) {
        if (++fruitless > kFruitlessDraws) return GiveUp();
        continue;
      }
      Add(s, sAt, t, c.Position());
      ++added;
    }
  }

  // An end of an existing arc moves to a preferential candidate B. A number
  // f up to the count of arcs made picks it: the running sum of degrees
  // along the order first reaches f at its vertex h, and the arc is the
  // one at the place that the rest of f gives in h's ring. Since the degrees
  // count every arc twice, h always lies in the first half of the degree
  // mass.
  //
  // Most draws find no B: a hub is often the only candidate and h itself.
  // Such draws are passed over apart (PassLoneHubDraws). The arc, read from
  // memory at a random place, is looked up only once a candidate other than
  // h comes; the numbers drawn are the same.
  void RewireStep() {
    ++rewires;
    int fruitless = 0;
    const auto made = static_cast<std::uint64_t>(additions + vertexSteps) * static_cast<std::uint64_t>(p_.m);
    for (std::int32_t done = 0; done < p_.m;) {
      std::int64_t f = 0;
      std::int32_t threshold = -1;
      if (!PassLoneHubDraws(made, fruitless, f, threshold)) return GiveUp();
      std::int32_t hAt;
      std::int64_t before;
      if (!order_.Reach(f, hAt, before)) return;
      const std::int32_t h = order_.At(hAt);
      RingList* ring = nullptr;
      RingList::Place at{};
      End end = 0;
      std::int32_t u = 0;
      bool out = false;  // h is the tail
      auto admits = [&](std::int32_t b) {
        if (b == h) return false;
        if (ring == nullptr) {
          ring = &rings_.At(h);
          // Its first line is the newest, the oldest follows.
          const std::int64_t place = f - before;
          at = ring->Find(place == 1 ? ring->size() - 1 : place - 2);
          end = ring->At(at);
          const Arc& a = arcs_[end / 2];
          out = end % 2 == 0;
          u = out ? a.to : a.from;
        }
        return b != u && (out ? Admissible(b, u) : Admissible(u, b));
      };
      if (threshold < 0) threshold = Candidates::Threshold(r_, order_);
      Candidates c(r_, order_, order_.Present(), threshold);
      std::int32_t b = c.Next();
      while (b != 0 && !admits(b)) {
        if (++fruitless > kFruitlessDraws) return GiveUp();
        b = c.Next();
      }
      if (b == 0) {
        if (++fruitless > kFruitlessDraws) return GiveUp();
        continue;
      }
      const std::int32_t bAt = c.Position();
      Arc& a = arcs_[end / 2];
      events_.Deleted(a.from, a.to);
      if (p_.simple) present_.erase(Key(a.from, a.to));
      if (out) a.from = b;
      else a.to = b;
      if (p_.simple) present_.insert(Key(a.from, a.to));
      events_.Added(a.from, a.to);
      ring->Remove(at);
      rings_.Arrive(end, b);
      moved_.push_back({end, static_cast<std::uint32_t>(arcs_.size())});
      order_.IncreaseAt(bAt);
      order_.Decrease(h);
      ++done;
    }
  }

  // The draws of a rewiring that change nothing but the generator: the
  // running sum reaches f at the first vertex of the order, h, and the
  // threshold drawn next is above the second vertex's degree, so that h is
  // the only candidate and the one number drawn for the order of the
  // candidates is passed over with it. A hub holding most of the lines
  // makes them most of the draws of a run. They run here on a copy of the
  // generator, which stays in registers where the program's own is written
  // back to memory after every number and read again for the next, and each
  // number is compared with the least (or most) number that gives such a
  // draw, found once, instead of being turned into f or a threshold.
  // Returns with the first other draw's f, and its threshold when h is the
  // first vertex (else -1); false when the draws in vain passed the limit.
  // Any draw may also go the general way, which draws the same numbers.
  bool PassLoneHubDraws(std::uint64_t made, int& fruitless, std::int64_t& f, std::int32_t& threshold) {
    threshold = -1;
    const std::uint64_t first = static_cast<std::uint64_t>(order_.DegreeAt(0));
    if (made == 0 || first == 0) {  // no lines: the general way
      f = static_cast<std::int64_t>(RandomBelow64(r_, made)) + 1;
      return true;
    }
    const std::int32_t second = order_.DegreeAt(1), top = order_.MaxDegree() + 1;
    // f, the high half of x made plus 1, is at most `first` exactly for the
    // x below first 2^64 / made, rounded up.
    using Wide = unsigned __int128;
    const Wide xEnd = ((Wide{first} << 64) + made - 1) / made;
    const std::uint64_t xMost = xEnd > ~std::uint64_t{0} ? ~std::uint64_t{0} : static_cast<std::uint64_t>(xEnd - 1);
    // The threshold is above `second` exactly for the numbers whose top 53
    // bits reach `least`: from the bound of the exact product down past the
    // products that rounding lifts to second + 1 (and up, should rounding
    // ever lower one).
    constexpr std::uint64_t kUnits = std::uint64_t{1} << 53;
    const auto above = [&](std::uint64_t k) { return Random::BelowOf(k << 11, top) > second; };
    const auto divisor = static_cast<std::uint64_t>(top);
    const Wide exact = ((Wide{static_cast<std::uint64_t>(second) + 1} << 53) + divisor - 1) / divisor;
    std::uint64_t least = exact > kUnits ? kUnits : static_cast<std::uint64_t>(exact);
    while (least > 0 && above(least - 1)) --least;
    while (least < kUnits && !above(least)) ++least;
    Random r = r_;
    int vain = fruitless;
    bool ok = true;
    for (;;) {
      const std::uint64_t x = r.Next();
      if (x > xMost) {  // h lies further
        f = static_cast<std::int64_t>((Wide{x} * made) >> 64) + 1;
        break;
      }
      const std::uint64_t y = r.Next();
      if ((y >> 11) < least) {  // a second candidate
        f = static_cast<std::int64_t>((Wide{x} * made) >> 64) + 1;
        threshold = Random::BelowOf(y, top);
        break;
      }
      r.Next();
      vain += 2;
      if (vain > kFruitlessDraws) {
        ok = false;
        break;
      }
    }
    r_ = r;
    fruitless = vain;
    return ok;
  }

  State& st_;
  const ExtendedModelParams& p_;
  Random& r_;
  EventLines& events_;
  DegreeOrder order_;
  EndRings rings_;  // only while rewiring may come
  std::vector<Arc> arcs_;
  std::vector<MovedEnd> moved_;  // in the order of the rewirings
  std::vector<std::int32_t> chosen_;  // the vertices given an arc in a pass of a vertex step
  std::unordered_set<std::uint64_t> present_;
  bool ok_ = true;
};

// The arcs into a network that never had a line, as adding them one by one
// and moving their ends by the rewirings would leave them: each ring runs
// in the order in which its lines reached the vertex, the newest first. One
// backward scan over the arcs and the moves between them keeps, per vertex,
// the line met last (the next newer one), and writes each record once, its
// links with it; an end that moved again later is passed over where it was
// and linked, into its record's link of that end alone, where it moved.
void WriteLines(net1& net, const std::vector<Arc>& arcs, const std::vector<MovedEnd>& moved) {
  const auto count = static_cast<linesp>(arcs.size());
  if (count == 0) return;
  const linesp first = net.pool.AllocateRange(count);  // 1: the network had no line
  // Per vertex the line met last (the next newer one) and the first met (its
  // newest), with kAtJ where v is the newest's larger end (its link nextj).
  struct Ring {
    linesp newer = NilLine, newest = NilLine;
  };
  constexpr linesp kAtJ = linesp{1} << 31;
  std::vector<Ring> ring(net.vl.size());
  std::vector<bool> later(2 * arcs.size(), false);  // [end]: it reached its vertex again later
  // Line x reaches v (at its larger end with `atJ`): its link at v, the
  // line that reached v next.
  auto link = [&ring](linesp x, std::int32_t v, bool atJ) {
    Ring& g = ring[static_cast<std::size_t>(v)];
    if (g.newest == NilLine) g.newest = x | (atJ ? kAtJ : 0);
    const linesp newer = g.newer;
    g.newer = x;
    return newer;
  };
  // What is read or written at random is asked for ahead: the rings of the
  // ends to come, and the arcs and records of the moves to come.
  constexpr linesp kAhead = 16;
  constexpr std::size_t kMovesAhead = 4;
  std::size_t next = moved.size();
  for (linesp a = count; a-- > 0;) {
    if (a >= kAhead) {
      __builtin_prefetch(&ring[static_cast<std::size_t>(arcs[a - kAhead].from)]);
      __builtin_prefetch(&ring[static_cast<std::size_t>(arcs[a - kAhead].to)]);
    }
    // The moves made after this arc, before the next one.
    for (; next > 0 && moved[next - 1].linesBefore > a; --next) {
      if (next > kMovesAhead) {
        const End ahead = moved[next - 1 - kMovesAhead].end;
        __builtin_prefetch(&arcs[ahead / 2]);
        __builtin_prefetch(&net.L(first + ahead / 2), 1);
      }
      const End e = moved[next - 1].end;
      if (later[e]) continue;
      later[e] = true;
      const Arc& arc = arcs[e / 2];
      const bool tail = e % 2 == 0;
      const std::int32_t v = tail ? arc.from : arc.to, other = tail ? arc.to : arc.from;
      lines& r = net.L(first + e / 2);
      (v < other ? r.nexti : r.nextj) = link(first + e / 2, v, v > other);
    }
    const linesp x = first + a;
    const Arc& arc = arcs[a];
    lines& r = net.L(x);
    FillLineRecord(r, arc.from, arc.to, 1, 1, 1.0, false);
    r.nextl = a + 1 == count ? first : x + 1;
    const bool fromFirst = arc.from < arc.to;
    if (!later[2 * a]) (fromFirst ? r.nexti : r.nextj) = link(x, arc.from, !fromFirst);
    if (!later[2 * a + 1]) (fromFirst ? r.nextj : r.nexti) = link(x, arc.to, fromFirst);
  }
  net.l = first + count - 1;
  // ring[v].newer is now the oldest line of v: the successor of its newest,
  // written without reading the newest's record.
  constexpr std::size_t kVerticesAhead = 16;
  for (std::size_t v = 1; v < ring.size(); ++v) {
    if (v + kVerticesAhead < ring.size() && ring[v + kVerticesAhead].newest != NilLine)
      __builtin_prefetch(&net.L(ring[v + kVerticesAhead].newest & ~kAtJ), 1);
    const linesp newest = ring[v].newest & ~kAtJ;
    net.vl[v] = newest;
    if (newest == NilLine) continue;
    lines& r = net.L(newest);
    ((ring[v].newest & kAtJ) != 0 ? r.nextj : r.nexti) = ring[v].newer;
  }
}

}  // namespace

std::string RandomEventsFileName(const State& st) {
  const std::string& folder = st.Net_Dir.empty() ? st.WorkingDirectory : st.Net_Dir;
  return (std::filesystem::path(folder) / "random.tim").string();
}

bool RandomExtendedModelNetwork(State& st, const ExtendedModelParams& p) {
  auto refuse = [&](const std::string& text) {
    st.platform.ShowMessage(text);
    return false;
  };
  if (p.n < 1) return refuse("A random network needs at least 1 vertex, not " + NumText(p.n) + "!");
  if (p.minitial < 1 || p.minitial > p.n)
    return refuse("The number of isolated vertices to start with must lie between 1 and " + NumText(p.n) + "!");
  if (p.m < 1 || p.m > p.minitial)
    return refuse("The number of lines to add in each step must lie between 1 and " + NumText(p.minitial) + "!");
  if (!(p.addProbability >= 0 && p.rewireProbability >= 0 && p.addProbability + p.rewireProbability <= 1))
    return refuse("Probabilities must lie between 0 and 1 and add up to at most 1!");
  // Without vertex steps the run would never reach n vertices.
  if (p.minitial < p.n && p.addProbability + p.rewireProbability >= 1)
    return refuse("Probabilities to add and to rewire lines must leave room for adding vertices (p + q < 1)!");
  // Every step adds at most m lines; the vertex steps alone add (n - m0) m.
  if (!RandomNetworkFits(st, p.n, 1, static_cast<std::uint64_t>(p.n - p.minitial) * static_cast<std::uint64_t>(p.m)))
    return false;
  const std::string file = RandomEventsFileName(st);
  TextWriter events;
  if (!events.CreateScratch(file, false)) {
    WarnWriteFailure(st, events.FailureMessage());
    return false;
  }
  events.WriteOutputLine("*Vertices " + NumText(p.n));
  events.WriteOutputLine("TI 1");
  for (std::int32_t v = 1; v <= p.minitial; ++v) events.WriteOutputLine("AV " + NumText(v) + " v" + NumText(v));

  BeginCommand(st, "Generating random network with " + NumText(p.n) + " vertices...");
  ReportLine(st, "Development of network in time events format is written in file: " + file);
  st.Randomize();
  // The network with its vertex records is made and the events written
  // while the model draws; the event file is finished while the lines go
  // into the network.
  std::unique_ptr<net1> made;
  TaskAside vertices([&, keep = st.VertexDataKept, descriptions = &st.LineDescriptionList] {
    made = MakeNetwork(p.n, 0, keep, descriptions);
    SetRandomNetworkVertices(*made);
  });
  EventLines lines(events);
  ExtendedModel model(st, p, lines);
  const bool ok = model.Run();
  ReportLine(st, NumText(model.additions) + " additions of " + NumText(p.m) + " lines.");
  ReportLine(st, NumText(model.rewires) + " rewires of " + NumText(p.m) + " lines.");
  ReportLine(st, NumText(model.vertexSteps) + " addittions of 1 vertex, and " + NumText(p.m) +
                     " lines attached to it.");
  vertices.Wait();  // throws as if the network were made here
  net1* net = st.AddNetwork(std::move(made));
  bool written = false;
  {
    TaskAside close([&] {
      lines.Finish();
      written = events.Close();
    });
    WriteLines(*net, model.Arcs(), model.Moved());
  }
  EndCommand(st);
  if (!written) WarnWriteFailure(st, events.FailureMessage());
  const std::string num = NumText(net->oznaka_tabele);
  const std::string values = "[" + NumText(p.minitial) + ", " + NumText(p.m) + ", " +
                             RealToStr(0, 3, p.addProbability) + ", " + RealToStr(0, 3, p.rewireProbability) + "]";
  net->vsebina = num + ". " + (ok ? "" : "ERROR: ") + (p.simple ? "Simple " : "") + "Extended Random Network " +
                 values + " (" + NumText(p.n) + ")";
  LogLine(st, "N " + num + (p.simple ? " EXTRNDS  [" : " EXTRND  [") + NumText(p.minitial) + "," + NumText(p.m) +
                  "," + LoggedReal(p.addProbability, 3) + "," + LoggedReal(p.rewireProbability, 3) + "] (" +
                  NumText(p.n) + ")");
  return true;
}

}  // namespace vexal
