// System queries of the real implementations (POSIX).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

extern char** environ;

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

bool SystemStartProcess(const std::string& path, const std::vector<std::string>& arguments,
                        const std::vector<std::pair<std::string, std::string>>& environment,
                        const std::string& workingDir, int graceMs) {
  // Everything the children need is made before the fork: after it only
  // calls that are safe in a child of a process with threads are made.
  std::vector<std::string> argText{path};
  argText.insert(argText.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envText;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string entry(*e);
    bool replaced = false;
    for (const auto& [key, value] : environment)
      if (entry.compare(0, key.size() + 1, key + "=") == 0) replaced = true;
    if (!replaced) envText.push_back(entry);
  }
  for (const auto& [key, value] : environment) envText.push_back(key + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  const char* dir = workingDir.empty() ? nullptr : workingDir.c_str();

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t watcher = fork();
  if (watcher < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (watcher == 0) {
    // The watcher starts the program, waits a moment and reports; when it
    // ends, the program (if still running) belongs to the system, not to us.
    close(report[0]);
    setsid();
    char verdict = 1;
    const pid_t program = fork();
    if (program == 0) {
      const int none = open("/dev/null", O_RDONLY);
      if (none >= 0) dup2(none, 0);
      if (dir != nullptr && chdir(dir) != 0) _exit(127);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    if (program > 0) {
      verdict = 0;
      for (int waited = 0; waited < graceMs; waited += 20) {
        int status = 0;
        if (waitpid(program, &status, WNOHANG) == program) {
          verdict = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
          break;
        }
        const struct timespec step{0, 20 * 1000 * 1000};
        nanosleep(&step, nullptr);
      }
    }
    if (write(report[1], &verdict, 1) != 1) _exit(1);
    _exit(0);
  }
  close(report[1]);
  char verdict = 1;
  ssize_t got = 0;
  do got = read(report[0], &verdict, 1);
  while (got < 0 && errno == EINTR);
  close(report[0]);
  int status = 0;
  while (waitpid(watcher, &status, 0) < 0 && errno == EINTR) {
  }
  return got == 1 && verdict == 0;
}

}  // namespace vexal
