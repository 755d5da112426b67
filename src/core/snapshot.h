// Memory for large arrays that a computation fills itself: in huge pages
// and not zeroed first.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace vexal {

// Memory for large snapshot arrays: in huge pages where the system offers
// them (a snapshot of millions of lines would otherwise take a page fault
// for every 4 KB it writes).
void* AllocateSnapshot(std::size_t bytes);
void FreeSnapshot(void* p, std::size_t bytes);

// Leaves the elements of a vector uninitialised when it grows: a snapshot
// writes every element itself, and zeroing hundreds of megabytes first would
// cost about as much as the copy.
template <class T>
struct UninitializedAllocator {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) {}
  T* allocate(std::size_t k) { return static_cast<T*>(AllocateSnapshot(k * sizeof(T))); }
  void deallocate(T* p, std::size_t k) { FreeSnapshot(p, k * sizeof(T)); }
  template <class U>
  bool operator==(const UninitializedAllocator<U>&) const { return true; }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) == 0) ::new (static_cast<void*>(p)) U;
    else ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace vexal
