// The memory check before a large allocation. A count from a damaged file
// ("*Vertices 2000000000" in a file of 25 bytes) must be refused before
// anything is allocated: filling gigabytes would exhaust the memory, and the
// system would end the program with everything it holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexal {

class State;

// Empty when `bytes` fit in the memory available now (or when the platform
// cannot tell); otherwise the message "<lead>: <count> <units> need about <x>
// MB, <y> MB are available.", the lead saying what does not fit ("The network
// does not fit in memory").
std::string MemoryShortage(State& st, std::string_view lead, std::uint64_t count,
                           std::string_view units, std::uint64_t bytes);

}  // namespace vexal
