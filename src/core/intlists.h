// Small linked lists of vertex numbers: stacks, queues, sorted sets without
// duplicates, and circular rings addressed by their newest node (the member
// sets of clusters and hierarchy nodes). Also the pointer stack used for lines
// and the list kept in ascending order of a real key.
//
// Every node is allocated on its own and freed when it leaves its list; these
// lists hold small working sets, and the ring order (oldest member first after
// the tail) is what the member listings and files show.
#pragma once

#include <cstdint>
#include <vector>

#include "core/objects.h"
#include "core/store.h"

namespace vexal {

struct stacktype {
  std::int32_t id;
  stacktype* nasl;
};

// ---- Stacks and queues (held by their first node; nil when empty) ----

// New node at the front; returns it.
stacktype* PushInt(stacktype*& head, std::int32_t value);
// Removes the first node and returns its value; 0 when the list is empty
// (test the list first when 0 is a valid value).
std::int32_t PopInt(stacktype*& head);
void FreeIntList(stacktype*& head);
// Appends at the tail of a queue kept by head and tail; returns the node.
stacktype* AppendInt(stacktype*& head, stacktype*& tail, std::int32_t value);
void ReverseList(stacktype*& head);
// Removes the current node of a walk over a list: `current` moves to the next
// node and `previous` is linked to it. At the head (where a walk keeps
// `previous` equal to `current`) head, current and previous all move on.
void DeleteCurrentNode(stacktype*& head, stacktype*& current, stacktype*& previous);

// Removes from a queue kept by head and tail the node whose id has the
// smallest key[id]; among equal keys the node nearest the head wins. Returns
// the id, 0 when the queue is empty. An id outside the key array ranks after
// every id inside it. A linear scan per removal: meant for small queues.
std::int32_t PopMinByKey(stacktype*& head, stacktype*& tail, const std::vector<double>& key);

// ---- Pointer stack ----

// A stack of links (to lines: `linestack`) or of plain pointers. An empty
// pop gives the value-initialised link (NilLine, nullptr).
template <class T>
struct pointernode {
  T p;
  pointernode* nasl;
};
using linestack = pointernode<linesp>;

template <class T>
pointernode<T>* PushPointer(pointernode<T>*& head, T p) {
  head = new pointernode<T>{p, head};
  return head;
}

template <class T>
T PopPointer(pointernode<T>*& head) {
  if (head == nullptr) return T{};
  pointernode<T>* node = head;
  const T p = node->p;
  head = node->nasl;
  delete node;
  return p;
}

template <class T>
void FreePointerList(pointernode<T>*& head) {
  while (head != nullptr) PopPointer(head);
}

// ---- Sorted sets without duplicates ----

// Inserts into an ascending list unless present; true when inserted.
bool InsertSortedAsc(stacktype*& head, std::int32_t value);
// The same for a descending list.
void InsertSortedDesc(stacktype*& head, std::int32_t value);
// Membership in an ascending list (stops at the first value not smaller).
bool SortedListContains(const stacktype* head, std::int32_t value);

// ---- Rings addressed by their tail (newest node; its successor is the oldest) ----

// Adds a node after the tail and makes it the tail; returns it.
stacktype* AddToRing(stacktype*& tail, std::int32_t value);
// AddToRing unless the value is a member already; true when added.
bool AddToRingUnique(stacktype*& tail, std::int32_t value);
// Unlinks and frees the member holding the value (its predecessor becomes the
// tail when it was the tail); true when a member was removed.
bool RemoveFromRing(stacktype*& tail, std::int32_t value);
// The same on a cluster's member ring. The caller keeps `dimen`.
bool AddToRingUnique(skupina& cluster, std::int32_t value);
bool RemoveFromRing(skupina& cluster, std::int32_t value);
// Removes and returns the oldest value; 0 for an empty ring.
std::int32_t DequeueRing(stacktype*& tail);
// True when a node of the ring (given by any of its nodes) holds the value.
bool RingContains(const stacktype* first, std::int32_t value);
// Frees every node of a ring; the tail becomes nil.
void FreeRing(stacktype*& tail);

// ---- List kept in ascending order of a real key ----

struct keyednode {
  std::int32_t id;
  double key;
  keyednode* nasl;
};

// Inserts before the first node whose key is greater than or equal to the
// key, so a new node precedes equal keys; returns the node.
keyednode* InsertByKey(keyednode*& head, std::int32_t id, double key);
void FreeKeyedList(keyednode*& head);

}  // namespace vexal
