// System queries of the real implementations (POSIX).
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <string>

#include "platform/platform.h"

namespace vexal {

MemoryStatus QuerySystemMemory() {
  MemoryStatus m;
  std::ifstream in("/proc/meminfo");
  std::string key;
  std::uint64_t value = 0;
  std::string unit;
  std::uint64_t total = 0, avail = 0, swapTotal = 0, swapFree = 0;
  while (in >> key >> value) {
    std::getline(in, unit);
    if (key == "MemTotal:") total = value * 1024;
    else if (key == "MemAvailable:") avail = value * 1024;
    else if (key == "SwapTotal:") swapTotal = value * 1024;
    else if (key == "SwapFree:") swapFree = value * 1024;
  }
  m.totalPhys = total;
  m.availPhys = avail;
  m.totalPageFile = total + swapTotal;
  m.availPageFile = avail + swapFree;
  m.memoryLoad = total == 0 ? 0 : static_cast<std::uint32_t>(100 - (avail * 100) / total);
  // The address space of a 64-bit process (user half of 48-bit addresses).
  m.totalVirtual = std::uint64_t{1} << 47;
  m.availVirtual = m.totalVirtual;
  std::ifstream status("/proc/self/status");
  while (status >> key) {
    if (key == "VmSize:") {
      status >> value;
      m.availVirtual = m.totalVirtual - value * 1024;
      break;
    }
    std::getline(status, unit);
  }
  return m;
}

bool SystemIs64Bit() { return sizeof(void*) == 8; }

bool SystemFolderWritable(const std::string& folder) {
  std::string pattern = folder;
  if (pattern.empty()) pattern = ".";
  if (pattern.back() != '/') pattern += '/';
  pattern += "vexXXXXXX";
  int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  close(fd);
  return unlink(pattern.c_str()) == 0;
}

double SystemNow() {
  // Days since 1899-12-30 in local time, the time of day as the fraction.
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const double sub =
      std::chrono::duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
  const double localSeconds = static_cast<double>(t) + static_cast<double>(local.tm_gmtoff) + sub;
  return 25569.0 + localSeconds / 86400.0;  // 25569: days from 1899-12-30 to 1970-01-01
}

std::uint64_t SystemClockSeed() {
  const auto ns = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  return static_cast<std::uint64_t>(ns) ^ (static_cast<std::uint64_t>(getpid()) << 32);
}

}  // namespace vexal
