#include "core/memory.h"

#include "core/state.h"

namespace vexal {

std::string MemoryShortage(State& st, std::string_view lead, std::uint64_t count,
                           std::string_view units, std::uint64_t bytes) {
  const MemoryStatus mem = st.platform.QueryMemory();
  if (mem.totalPhys == 0 || bytes <= mem.availPhys) return std::string();
  constexpr std::uint64_t kMB = std::uint64_t{1} << 20;
  return std::string(lead) + ": " + std::to_string(count) + " " +
         std::string(units) + " need about " + std::to_string(bytes / kMB + 1) + " MB, " +
         std::to_string(mem.availPhys / kMB) + " MB are available.";
}

}  // namespace vexal
