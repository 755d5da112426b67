// System queries of the real implementations (POSIX).
#include <fcntl.h>
#include <sys/resource.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <mutex>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

extern char** environ;

namespace vexal {

namespace {

// A number from a file of the control group tree; false when the file is
// missing or holds "max".
bool ReadCgroupNumber(const std::string& file, std::uint64_t& value) {
  std::ifstream in(file);
  std::string text;
  if (!(in >> text) || text == "max") return false;
  try {
    value = std::stoull(text);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// The names of the figures of a group's memory.stat that say how much of
// its usage is page cache, in one version of the controller.
struct CacheKeys {
  const char* active;    // file pages on the active list
  const char* inactive;  // file pages on the inactive list
  const char* mapped;    // mapped into a process (its code, its libraries)
};
// Version 1 names the figures of the group with the groups below it total_*
// (the plain ones are the group's own).
constexpr CacheKeys kCacheKeys1{"total_active_file", "total_inactive_file", "total_mapped_file"};
constexpr CacheKeys kCacheKeys2{"active_file", "inactive_file", "file_mapped"};

// The bytes of a group's usage that the kernel takes back before it ends a
// process of the group for want of memory: the page cache of files, active
// or not (files read or written before, in this program or another of the
// group). Pages not yet on the disk (dirty, or under writeback) count too:
// the kernel writes them and waits for them before it gives up, so that a
// process of a group of 811 MB holding 600 MB of a file just written gets
// 768 MB (the dirty pages go to the disk meanwhile) and none is ended.
// Pages mapped into a process (code in use) stay counted as used, as do
// files of memory file systems (tmpfs), which the kernel counts with the
// anonymous memory (shmem), not here: it can put them nowhere without swap.
std::uint64_t ReclaimableBytes(const std::string& statFile, const CacheKeys& keys) {
  std::ifstream in(statFile);
  std::string name;
  std::uint64_t value = 0, cache = 0, kept = 0;
  while (in >> name >> value) {
    if (name == keys.active || name == keys.inactive) cache += value;
    else if (name == keys.mapped) kept += value;
  }
  return cache > kept ? cache - kept : 0;
}

// The least room that the memory limits of a control group tree leave the
// process: `limitFile` less `usageFile` (less its reclaimable part, read
// from memory.stat under `keys`) in the process's own group and in each
// group above it up to the mount point. `group` is the process's group as
// /proc/self/cgroup names it, `root` and `point` the group and folder that
// the tree's mount shows.
std::uint64_t CgroupTreeRoom(std::string group, const std::string& root, const std::string& point,
                             const char* limitFile, const char* usageFile, const CacheKeys& keys) {
  std::uint64_t room = ~std::uint64_t{0};
  if (root != "/") {
    if (group.compare(0, root.size(), root) != 0 || (group.size() > root.size() && group[root.size()] != '/'))
      return room;
    group = group.substr(root.size());
  }
  if (group.empty() || group[0] != '/') group = "/" + group;
  for (;;) {
    const std::string folder = point + (group == "/" ? std::string() : group);
    std::uint64_t limit = 0, usage = 0;
    if (ReadCgroupNumber(folder + "/" + limitFile, limit) &&
        ReadCgroupNumber(folder + "/" + usageFile, usage)) {
      usage -= std::min(usage, ReclaimableBytes(folder + "/memory.stat", keys));
      room = std::min(room, limit > usage ? limit - usage : 0);
    }
    if (group == "/") break;
    const std::size_t slash = group.rfind('/');
    group = slash == 0 ? "/" : group.substr(0, slash);
  }
  return room;
}

}  // namespace

std::uint64_t CgroupMemoryRoom(const std::string& cgroupFile, const std::string& mountInfoFile,
                               const std::string& folderPrefix) {
  std::string unified, memory;  // the process's groups
  {
    std::ifstream in(cgroupFile);
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
      if (b == std::string::npos) continue;
      const std::string controllers = "," + line.substr(a + 1, b - a - 1) + ",";
      if (line.compare(0, a, "0") == 0 && b == a + 1) unified = line.substr(b + 1);
      else if (controllers.find(",memory,") != std::string::npos) memory = line.substr(b + 1);
    }
  }
  std::uint64_t room = ~std::uint64_t{0};
  if (unified.empty() && memory.empty()) return room;
  std::ifstream in(mountInfoFile);
  std::string line;
  while (std::getline(in, line)) {
    // "<id> <parent> <dev> <root> <point> <options> ... - <type> <source> <super options>"
    std::istringstream fields(line);
    std::string id, parent, dev, root, point, word, type, source, super;
    fields >> id >> parent >> dev >> root >> point;
    while (fields >> word && word != "-") {
    }
    fields >> type >> source >> super;
    if (type == "cgroup2" && !unified.empty())
      room = std::min(room, CgroupTreeRoom(unified, root, folderPrefix + point, "memory.max",
                                           "memory.current", kCacheKeys2));
    else if (type == "cgroup" && !memory.empty() &&
             ("," + super + ",").find(",memory,") != std::string::npos)
      room = std::min(room, CgroupTreeRoom(memory, root, folderPrefix + point, "memory.limit_in_bytes",
                                           "memory.usage_in_bytes", kCacheKeys1));
  }
  return room;
}

namespace {

// A figure of /proc/self/status ("VmData:") in bytes; 0 when it is missing.
std::uint64_t StatusBytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string word, unit;
  std::uint64_t kb = 0;
  while (status >> word) {
    if (word == key && status >> kb) return kb * 1024;
    std::getline(status, unit);
  }
  return 0;
}

}  // namespace

std::uint64_t SystemCgroupMemoryRoom() {
  return CgroupMemoryRoom("/proc/self/cgroup", "/proc/self/mountinfo", "");
}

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
  // The address space of a 64-bit process (user half of 48-bit addresses),
  // or less under an address space limit.
  m.totalVirtual = std::uint64_t{1} << 47;
  rlimit as{}, data{};
  if (getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY)
    m.totalVirtual = std::min<std::uint64_t>(m.totalVirtual, as.rlim_cur);
  const bool dataLimited = getrlimit(RLIMIT_DATA, &data) == 0 && data.rlim_cur != RLIM_INFINITY;
  const std::uint64_t size = StatusBytes("VmSize:"), dataSize = dataLimited ? StatusBytes("VmData:") : 0;
  m.availVirtual = m.totalVirtual > size ? m.totalVirtual - size : 0;
  // Without an address space limit the free addresses are no limit at all.
  if (m.totalVirtual < (std::uint64_t{1} << 47)) m.availProcess = m.availVirtual;
  if (dataLimited)
    m.availProcess = std::min<std::uint64_t>(m.availProcess, data.rlim_cur > dataSize ? data.rlim_cur - dataSize : 0);
  m.availProcess =
      std::min(m.availProcess, SystemCgroupMemoryRoom());
  return m;
}

namespace {

// The soft data limit before the outermost cap, and how many caps are in
// force (a macro played from a menu item runs its lines inside the item's).
rlim_t uncappedDataLimit = RLIM_INFINITY;
int capDepth = 0;

}  // namespace

// The address sanitizer's shadow memory is terabytes of data mappings.
#if defined(__SANITIZE_ADDRESS__)
#define VEXAL_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXAL_ADDRESS_SANITIZER
#endif
#endif
#ifdef VEXAL_ADDRESS_SANITIZER
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

MemoryCap SystemCapMemoryGrowth() {
  if (kAddressSanitizer) return {};
  const std::uint64_t room = SystemCgroupMemoryRoom();
  if (room == ~std::uint64_t{0}) return {};
  return SystemCapDataGrowth(room);
}

MemoryCap SystemCapDataGrowth(std::uint64_t room) {
  rlimit data{};
  if (kAddressSanitizer || getrlimit(RLIMIT_DATA, &data) != 0) return {};
  // Left to what the data limit does not see: memory the kernel charges to
  // the group for the process (page tables: 2 MB for each GB touched; the
  // stacks as deep as they are used) and the other processes of the group.
  const std::uint64_t margin = (std::uint64_t{16} << 20) + room / 16;
  std::uint64_t limit = StatusBytes("VmData:") + (room > margin ? room - margin : 0);
  if (data.rlim_cur != RLIM_INFINITY) limit = std::min<std::uint64_t>(limit, data.rlim_cur);
  if (data.rlim_max != RLIM_INFINITY) limit = std::min<std::uint64_t>(limit, data.rlim_max);
  const rlimit capped{static_cast<rlim_t>(limit), data.rlim_max};
  if (setrlimit(RLIMIT_DATA, &capped) != 0) return {};
  if (capDepth++ == 0) uncappedDataLimit = data.rlim_cur;
  return {true, static_cast<std::uint64_t>(data.rlim_cur)};
}

void SystemReleaseMemoryCap(const MemoryCap& cap) {
  if (!cap.capped) return;
  rlimit data{};
  if (getrlimit(RLIMIT_DATA, &data) != 0) return;
  data.rlim_cur = static_cast<rlim_t>(cap.previous);
  setrlimit(RLIMIT_DATA, &data);
  if (capDepth > 0) --capDepth;
}

MemoryCap SystemLiftMemoryCap() {
  rlimit data{};
  if (capDepth == 0 || getrlimit(RLIMIT_DATA, &data) != 0) return {};
  const MemoryCap cap{true, static_cast<std::uint64_t>(data.rlim_cur)};
  data.rlim_cur = uncappedDataLimit;
  if (setrlimit(RLIMIT_DATA, &data) != 0) return {};
  ++capDepth;  // SystemReleaseMemoryCap counts it off
  return cap;
}

bool SystemIs64Bit() { return sizeof(void*) == 8; }

namespace {

// Saves may run beside the main thread (a large file written in pieces).
std::mutex temporaryFilesLock;
std::vector<std::string>& TemporaryFiles() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

void SystemNoteTemporaryFile(const std::string& name) {
  const std::lock_guard<std::mutex> hold(temporaryFilesLock);
  TemporaryFiles().push_back(name);
}

void SystemForgetTemporaryFile(const std::string& name) {
  const std::lock_guard<std::mutex> hold(temporaryFilesLock);
  std::vector<std::string>& names = TemporaryFiles();
  const auto at = std::find(names.begin(), names.end(), name);
  if (at != names.end()) names.erase(at);
}

void SystemRemoveTemporaryFiles() {
  const std::lock_guard<std::mutex> hold(temporaryFilesLock);
  for (const std::string& name : TemporaryFiles()) unlink(name.c_str());
  TemporaryFiles().clear();
}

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

FolderRoom SystemFolderRoom(const std::string& folder) {
  FolderRoom room;
  const std::string path = folder.empty() ? std::string(".") : folder;
  struct statvfs v {};
  // A file system that counts no blocks (ramfs, a tmpfs without a size)
  // sets no bound of its own.
  if (::statvfs(path.c_str(), &v) == 0 && v.f_blocks > 0)
    room.available = static_cast<std::uint64_t>(v.f_bavail) * (v.f_frsize != 0 ? v.f_frsize : v.f_bsize);
  struct statfs s {};
  if (::statfs(path.c_str(), &s) == 0)
    room.inMemory = static_cast<std::uint64_t>(s.f_type) == TMPFS_MAGIC ||
                    static_cast<std::uint64_t>(s.f_type) == RAMFS_MAGIC;
  if (room.inMemory) {
    const MemoryStatus m = QuerySystemMemory();
    if (m.totalPhys != 0) room.memory = m.availPhys;
    room.memory = std::min(room.memory, CgroupMemoryRoom("/proc/self/cgroup", "/proc/self/mountinfo", ""));
  }
  return room;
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
