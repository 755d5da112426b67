// Small linked lists of vertex numbers.
#include "core/intlists.h"

namespace vexal {

stacktype* PushInt(stacktype*& head, std::int32_t value) {
  head = new stacktype{value, head};
  return head;
}

std::int32_t PopInt(stacktype*& head) {
  if (head == nullptr) return 0;
  stacktype* node = head;
  const std::int32_t value = node->id;
  head = node->nasl;
  delete node;
  return value;
}

void FreeIntList(stacktype*& head) {
  while (head != nullptr) {
    stacktype* next = head->nasl;
    delete head;
    head = next;
  }
}

stacktype* AppendInt(stacktype*& head, stacktype*& tail, std::int32_t value) {
  stacktype* node = new stacktype{value, nullptr};
  // The head alone tells whether the queue is empty. PopInt does not update a tail, so after it
  // takes the last node the tail dangles, and it must not be followed here.
  if (head == nullptr)
    head = node;
  else
    tail->nasl = node;
  tail = node;
  return node;
}

// Moves the nodes one by one to the front of `reversed`, allocating nothing: 1 2 3 passes through
// 1, then 2 1, then 3 2 1.
void ReverseList(stacktype*& head) {
  stacktype* reversed = nullptr;
  while (head != nullptr) {
    stacktype* next = head->nasl;
    head->nasl = reversed;
    reversed = head;
    head = next;
  }
  head = reversed;
}

void DeleteCurrentNode(stacktype*& head, stacktype*& current, stacktype*& previous) {
  if (current == nullptr) return;
  stacktype* next = current->nasl;
  if (current == head) {
    delete current;
    head = current = previous = next;
    return;
  }
  // `previous` stays where it is, so several nodes in a row can be removed without moving it.
  if (previous != nullptr) previous->nasl = next;
  delete current;
  current = next;
}

std::int32_t PopMinByKey(stacktype*& head, stacktype*& tail, const std::vector<double>& key) {
  if (head == nullptr) return 0;
  // Ids inside the key array (from 1) rank by their key, the others after them.
  const auto inRange = [&](std::int32_t id) {
    return id >= 1 && static_cast<std::size_t>(id) < key.size();
  };
  const auto less = [&](std::int32_t a, std::int32_t b) {
    const bool ia = inRange(a), ib = inRange(b);
    if (ia && ib) return key[a] < key[b];
    // Two ids outside the key array count as equal, so neither displaces the other.
    return ia && !ib;
  };
  // Only a strictly smaller key replaces `best`, which leaves the earliest of equal nodes in
  // place. `bestPrev` stays nil as long as the head is the best.
  stacktype* best = head;
  stacktype* bestPrev = nullptr;
  for (stacktype *prev = head, *x = head->nasl; x != nullptr; prev = x, x = x->nasl)
    if (less(x->id, best->id)) {
      best = x;
      bestPrev = prev;
    }
  if (bestPrev == nullptr)
    head = best->nasl;
  else
    bestPrev->nasl = best->nasl;
  if (best == tail) tail = bestPrev;  // nil when it was the only node
  const std::int32_t id = best->id;
  delete best;
  return id;
}

bool InsertSortedAsc(stacktype*& head, std::int32_t value) {
  // `link` is the address of the pointer that will lead to the new node, either `head` itself or
  // some node's `nasl`, so inserting at the front needs no separate case.
  stacktype** link = &head;
  while (*link != nullptr && (*link)->id < value) link = &(*link)->nasl;
  if (*link != nullptr && (*link)->id == value) return false;
  *link = new stacktype{value, *link};
  return true;
}

void InsertSortedDesc(stacktype*& head, std::int32_t value) {
  stacktype** link = &head;
  while (*link != nullptr && (*link)->id > value) link = &(*link)->nasl;
  if (*link != nullptr && (*link)->id == value) return;
  *link = new stacktype{value, *link};
}

bool SortedListContains(const stacktype* head, std::int32_t value) {
  while (head != nullptr && head->id < value) head = head->nasl;
  return head != nullptr && head->id == value;
}

stacktype* AddToRing(stacktype*& tail, std::int32_t value) {
  stacktype* node = new stacktype{value, nullptr};
  if (tail == nullptr) {
    // A single node is its own successor, which keeps `tail->nasl` the oldest member from the
    // start.
    node->nasl = node;
  } else {
    // The new node goes between the tail and the oldest: adding 4 to 1 2 3 links 3 to 4 and 4 to
    // 1, and the tail then moves to 4.
    node->nasl = tail->nasl;
    tail->nasl = node;
  }
  tail = node;
  return node;
}

bool AddToRingUnique(stacktype*& tail, std::int32_t value) {
  if (RingContains(tail, value)) return false;
  AddToRing(tail, value);
  return true;
}

bool RemoveFromRing(stacktype*& tail, std::int32_t value) {
  if (tail == nullptr) return false;
  // The tail precedes the oldest node, so `prev` is right from the first step.
  stacktype* prev = tail;
  stacktype* x = tail->nasl;  // the oldest; the walk ends with the tail
  for (;;) {
    if (x->id == value) {
      if (x->nasl == x) {
        tail = nullptr;
      } else {
        prev->nasl = x->nasl;
        if (x == tail) tail = prev;
      }
      delete x;
      return true;
    }
    // Tested after the value, so the tail is examined too before the walk ends.
    if (x == tail) return false;
    prev = x;
    x = x->nasl;
  }
}

bool AddToRingUnique(skupina& cluster, std::int32_t value) {
  return AddToRingUnique(cluster.k, value);
}

bool RemoveFromRing(skupina& cluster, std::int32_t value) {
  return RemoveFromRing(cluster.k, value);
}

std::int32_t DequeueRing(stacktype*& tail) {
  if (tail == nullptr) return 0;
  stacktype* oldest = tail->nasl;
  const std::int32_t value = oldest->id;
  if (oldest == tail)
    tail = nullptr;
  else
    tail->nasl = oldest->nasl;
  delete oldest;
  return value;
}

bool RingContains(const stacktype* first, std::int32_t value) {
  if (first == nullptr) return false;
  const stacktype* x = first;
  // The stop test comes last because the walk starts at the node that ends it.
  do {
    if (x->id == value) return true;
    x = x->nasl;
  } while (x != first);
  return false;
}

void FreeRing(stacktype*& tail) {
  if (tail == nullptr) return;
  stacktype* x = tail->nasl;
  tail->nasl = nullptr;  // open the ring into a list ending at the tail
  // Cleared before the nodes go; `x` already holds the oldest, from which the opened list is
  // freed.
  tail = nullptr;
  FreeIntList(x);
}

// The negated >= matters for NaN, which fails every comparison: a NaN key goes to the end, and a
// NaN already listed is walked past.
keyednode* InsertByKey(keyednode*& head, std::int32_t id, double key) {
  keyednode** link = &head;
  while (*link != nullptr && !((*link)->key >= key)) link = &(*link)->nasl;
  *link = new keyednode{id, key, *link};
  return *link;
}

void FreeKeyedList(keyednode*& head) {
  while (head != nullptr) {
    keyednode* next = head->nasl;
    delete head;
    head = next;
  }
}

}  // namespace vexal
