/*
 * Checks linked integer and pointer lists by building each one, changing it and comparing its
 * contents with a plain vector. Straight lists are named by their head and end in nullptr, while
 * rings are named by their tail, whose successor is the oldest member. The small helpers convert
 * between vectors and both shapes, so that most cases can be written as rows of input and expected
 * output. Nodes are owned by hand: a test frees a list that it has not already emptied.
 */
#include "core/intlists.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vexal {
namespace {

using Ints = std::vector<std::int32_t>;

Ints Values(const stacktype* head) {
  Ints out;
  for (; head != nullptr; head = head->nasl) out.push_back(head->id);
  return out;
}

// A ring's members oldest first (the tail's successor first), as listed.
Ints RingValues(const stacktype* tail) {
  Ints out;
  // A null tail is the empty ring and has no successor to follow.
  if (tail == nullptr) return out;
  const stacktype* x = tail;
  // The test comes after the step because the walk starts at the node where it must end. A ring of
  // one member is its own successor and gives one value.
  do {
    x = x->nasl;
    out.push_back(x->id);
  } while (x != tail);
  return out;
}

stacktype* ListOf(const Ints& values) {
  stacktype *head = nullptr, *tail = nullptr;
  for (std::int32_t v : values) AppendInt(head, tail, v);
  return head;
}

// Returns the tail, so the last of the values is the node the caller holds.
stacktype* RingOf(const Ints& values) {
  stacktype* tail = nullptr;
  for (std::int32_t v : values) AddToRing(tail, v);
  return tail;
}

TEST(IntListsTest, StacksQueuesAndReversal) {
  stacktype* s = nullptr;
  EXPECT_EQ(PopInt(s), 0);  // empty: 0, like a stored 0
  // EXPECT_EQ takes its arguments by reference, so s is compared after the push has changed it:
  // the result must be the new top.
  EXPECT_EQ(PushInt(s, 1), s);
  PushInt(s, 2);
  PushInt(s, 0);
  EXPECT_EQ(Values(s), (Ints{0, 2, 1}));
  EXPECT_EQ(PopInt(s), 0);
  EXPECT_EQ(PopInt(s), 2);
  EXPECT_EQ(Values(s), (Ints{1}));
  FreeIntList(s);
  EXPECT_EQ(s, nullptr);

  stacktype *head = nullptr, *tail = nullptr;
  for (std::int32_t v : {4, 5, 6}) EXPECT_EQ(AppendInt(head, tail, v), tail);
  EXPECT_EQ(Values(head), (Ints{4, 5, 6}));
  EXPECT_EQ(tail->id, 6);
  EXPECT_EQ(tail->nasl, nullptr);

  for (const Ints& in : {Ints{}, Ints{7}, Ints{1, 2}, Ints{3, 1, 4, 1, 5}}) {
    stacktype* l = ListOf(in);
    ReverseList(l);
    // ReverseList must leave l at the new head, since the values are read from there.
    EXPECT_EQ(Values(l), Ints(in.rbegin(), in.rend()));
    FreeIntList(l);
  }
  FreeIntList(head);
}

// The walk that callers use: previous equals current at the head.
Ints RemoveWhere(const Ints& in, const std::function<bool(std::int32_t)>& drop) {
  stacktype* head = ListOf(in);
  stacktype* cur = head;
  stacktype* prev = head;
  while (cur != nullptr) {
    if (drop(cur->id)) {
      // This branch does not advance the walk, so the call itself must move cur to the node after
      // the deleted one. With {2, 4, 1, 6, 3, 8} both 2 and 4 go while prev equals cur, and 6 goes
      // while prev is at 1.
      DeleteCurrentNode(head, cur, prev);
    } else {
      prev = cur;
      cur = cur->nasl;
    }
  }
  Ints out = Values(head);
  FreeIntList(head);
  return out;
}

TEST(IntListsTest, DeleteCurrentNodeDuringAWalk) {
  const auto even = [](std::int32_t v) { return v % 2 == 0; };
  struct Case {
    Ints in, out;
  } cases[] = {
      {{2, 4, 1, 6, 3, 8}, {1, 3}},  // head twice, middle, tail
      {{2, 4, 6}, {}},               // everything, always at the head
      {{1, 3}, {1, 3}},
      {{1, 2}, {1}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(RemoveWhere(c.in, even), c.out);
}

TEST(IntListsTest, PopMinByKeyTakesSmallestKeyNearestTheHead) {
  // Ids index this vector. The -100 would win if id 0 were looked up, yet the last case expects 0
  // after 1; id 9 lies past the end.
  const std::vector<double> key = {-100, 3.0, 1.0, 2.0, 1.0, 5.0};  // key[0] unused
  struct Case {
    Ints queue, pops;
  } cases[] = {
      {{1, 2, 3, 4, 5}, {2, 4, 3, 1, 5}},  // 2 and 4 tie: the one nearer the head first
      {{4, 2}, {4, 2}},
      {{5}, {5}},
      {{9, 0, 1}, {1, 9, 0}},  // ids without a key (0 too) come after the others
  };
  for (const Case& c : cases) {
    stacktype* head = ListOf(c.queue);
    stacktype* tail = head;
    while (tail != nullptr && tail->nasl != nullptr) tail = tail->nasl;
    Ints pops;
    while (head != nullptr) {
      pops.push_back(PopMinByKey(head, tail, key));
      // The tail stays the last node, so appending keeps working.
      if (head != nullptr) {
        const stacktype* last = head;
        while (last->nasl != nullptr) last = last->nasl;
        EXPECT_EQ(tail, last);
      }
    }
    EXPECT_EQ(pops, c.pops);
    // Popping the only node must clear the tail as well, or a later append would link to a node
    // that is gone.
    EXPECT_EQ(tail, nullptr);
  }

  stacktype *head = nullptr, *tail = nullptr;
  EXPECT_EQ(PopMinByKey(head, tail, key), 0);
  AppendInt(head, tail, 1);
  AppendInt(head, tail, 3);
  // Id 3 has key 2.0 against 3.0 for id 1. Once it goes, the tail must fall back to node 1 for the
  // next append to reach the list.
  EXPECT_EQ(PopMinByKey(head, tail, key), 3);  // the tail itself
  AppendInt(head, tail, 2);
  EXPECT_EQ(Values(head), (Ints{1, 2}));
  FreeIntList(head);
}

TEST(IntListsTest, PointerStack) {
  linestack* s = nullptr;
  EXPECT_EQ(PopPointer(s), NilLine);
  PushPointer(s, linesp{7});
  PushPointer(s, linesp{9});
  EXPECT_EQ(PopPointer(s), 9u);
  EXPECT_EQ(PopPointer(s), 7u);
  EXPECT_EQ(PopPointer(s), NilLine);

  int a = 0;
  pointernode<int*>* p = nullptr;
  PushPointer(p, &a);
  PushPointer(p, &a);
  // Both nodes point to the same local variable, so freeing the list must release the nodes and
  // not what they point to.
  FreePointerList(p);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(PopPointer(p), nullptr);
}

TEST(IntListsTest, SortedSets) {
  struct Case {
    Ints start;
    std::int32_t value;
    bool inserted;
    Ints after;
  } asc[] = {
      {{1, 3, 5}, 3, false, {1, 3, 5}},
      {{1, 3, 5}, 4, true, {1, 3, 4, 5}},
      {{1, 3, 5}, 0, true, {0, 1, 3, 5}},
      {{1, 3, 5}, 6, true, {1, 3, 5, 6}},
      {{}, -2, true, {-2}},
  };
  for (const Case& c : asc) {
    stacktype* l = ListOf(c.start);
    EXPECT_EQ(InsertSortedAsc(l, c.value), c.inserted) << c.value;
    EXPECT_EQ(Values(l), c.after);
    EXPECT_TRUE(SortedListContains(l, c.value));
    FreeIntList(l);
  }

  stacktype* d = nullptr;
  // The second 3 and the second 7 are dropped, which leaves four values from six.
  for (std::int32_t v : {3, 7, 3, 1, 9, 7}) InsertSortedDesc(d, v);
  EXPECT_EQ(Values(d), (Ints{9, 7, 3, 1}));
  FreeIntList(d);

  stacktype* l = ListOf({2, 4, 6});
  // The absent values fall before the first node, in both gaps and past the end.
  for (std::int32_t v : {1, 3, 5, 7}) EXPECT_FALSE(SortedListContains(l, v)) << v;
  EXPECT_FALSE(SortedListContains(nullptr, 0));
  FreeIntList(l);
}

TEST(IntListsTest, RingsAddressedByTheirTail) {
  stacktype* ring = nullptr;
  EXPECT_FALSE(RingContains(ring, 0));
  for (std::int32_t v : {5, 7, 9}) EXPECT_EQ(AddToRing(ring, v), ring);
  EXPECT_EQ(ring->id, 9);
  EXPECT_EQ(RingValues(ring), (Ints{5, 7, 9}));
  // Any node serves as the start of the membership walk.
  for (const stacktype* start : {ring, ring->nasl, ring->nasl->nasl}) {
    EXPECT_TRUE(RingContains(start, 7));
    EXPECT_FALSE(RingContains(start, 8));
  }

  skupina c;
  // The ring is held through c.k from here on; adding 4 moves that tail and leaves the local
  // pointer at 9.
  c.k = ring;
  EXPECT_FALSE(AddToRingUnique(c, 7));
  EXPECT_FALSE(AddToRingUnique(c, 9));
  EXPECT_EQ(RingValues(c.k), (Ints{5, 7, 9}));
  EXPECT_TRUE(AddToRingUnique(c, 4));
  EXPECT_EQ(c.k->id, 4);
  EXPECT_EQ(RingValues(c.k), (Ints{5, 7, 9, 4}));
  FreeRing(c.k);
  EXPECT_EQ(c.k, nullptr);

  struct Case {
    Ints ring;
    std::int32_t value;
    bool removed;
    Ints after;  // oldest first; the last one is the tail
  } removals[] = {
      {{5}, 5, true, {}},                // the only member
      {{5, 7, 9}, 9, true, {5, 7}},      // the tail: its predecessor becomes the tail
      {{5, 7, 9}, 5, true, {7, 9}},      // the oldest
      {{5, 7, 9}, 7, true, {5, 9}},
      {{5, 7, 9}, 8, false, {5, 7, 9}},  // not a member
      {{}, 1, false, {}},
  };
  for (const Case& r : removals) {
    skupina s;
    s.k = RingOf(r.ring);
    EXPECT_EQ(RemoveFromRing(s, r.value), r.removed);
    EXPECT_EQ(RingValues(s.k), r.after);
    // An emptied ring has a null tail, so there is no id to read.
    if (!r.after.empty()) {
      EXPECT_EQ(s.k->id, r.after.back());
    }
    FreeRing(s.k);
  }

  stacktype* q = RingOf({1, 2, 3});
  // Takes the tail's successor, so members leave in the order they were added.
  EXPECT_EQ(DequeueRing(q), 1);
  EXPECT_EQ(RingValues(q), (Ints{2, 3}));
  EXPECT_EQ(DequeueRing(q), 2);
  EXPECT_EQ(DequeueRing(q), 3);
  EXPECT_EQ(q, nullptr);
  EXPECT_EQ(DequeueRing(q), 0);
}

TEST(IntListsTest, InsertByKeyPutsNewNodesBeforeEqualKeys) {
  keyednode* l = nullptr;
  InsertByKey(l, 1, 2.0);
  InsertByKey(l, 2, 1.0);
  // The list is {2, 1} by now. Key 2.0 ties with node 1, so 3 goes in front of it, and 4 with key
  // 9.0 then goes last.
  EXPECT_EQ(InsertByKey(l, 3, 2.0)->id, 3);
  InsertByKey(l, 4, 9.0);
  Ints ids;
  for (const keyednode* x = l; x != nullptr; x = x->nasl) ids.push_back(x->id);
  EXPECT_EQ(ids, (Ints{2, 3, 1, 4}));
  FreeKeyedList(l);
  EXPECT_EQ(l, nullptr);
}

}  // namespace
}  // namespace vexal
