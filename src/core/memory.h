// The memory check before a large allocation. A count from a damaged file
// ("*Vertices 2000000000" in a file of 25 bytes) must be refused before
// anything is allocated: filling gigabytes would exhaust the memory, and the
// system would end the program with everything it holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vexal {

class State;

// Empty when `bytes` fit in the memory available now (or when the platform
// cannot tell); otherwise the message "<lead>: <count> <units> need about <x>
// MB, <y> MB are available.", the lead saying what does not fit ("The network
// does not fit in memory").
std::string MemoryShortage(State& st, std::string_view lead, std::uint64_t count,
                           std::string_view units, std::uint64_t bytes);

// Marks the reserved room of a large array for huge pages where the system
// offers them: it then fills with far fewer page faults (a fault costs about
// as much as filling its page), and random reads miss the address cache
// less. Only a hint: nothing changes where it is not taken.
template <class T>
void AdviseHugePages(const std::vector<T>& v) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
  const auto b = reinterpret_cast<std::uintptr_t>(v.data());
  const std::uintptr_t e = b + v.capacity() * sizeof(T);
  const std::uintptr_t from = (b + kHuge - 1) & ~(kHuge - 1), to = e & ~(kHuge - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)v;
#endif
}

}  // namespace vexal
