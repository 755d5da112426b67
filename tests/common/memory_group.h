// Running a piece of a test in a child process inside a control group of
// its own with a memory limit, as a container or a systemd slice limits a
// user's program: the group is made inside the test's own group (version 1
// or 2 of the memory controller) and removed afterwards. Making one needs
// root and a writable memory controller; where that is missing the test
// skips with the reason.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "common/memory_limit.h"

namespace vexal::test {

// A memory control group inside the process's own; Reason() says why none
// could be made.
class MemoryGroup {
 public:
  explicit MemoryGroup(std::uint64_t limitBytes) {
    std::string v1, v2;  // the process's groups
    {
      std::ifstream in("/proc/self/cgroup");
      std::string line;
      while (std::getline(in, line)) {
        const std::size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
        if (b == std::string::npos) continue;
        const std::string controllers = "," + line.substr(a + 1, b - a - 1) + ",";
        if (controllers.find(",memory,") != std::string::npos) v1 = line.substr(b + 1);
        else if (line.compare(0, 2, "0:") == 0 && b == a + 1) v2 = line.substr(b + 1);
      }
    }
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line, parent, mountPoint;
    bool version1 = false;
    while (std::getline(mounts, line) && parent.empty()) {
      std::istringstream fields(line);
      std::string id, up, dev, root, point, word, type, source, super;
      fields >> id >> up >> dev >> root >> point;
      while (fields >> word && word != "-") {
      }
      fields >> type >> source >> super;
      // The controller is in one tree only: where version 1 holds it, the
      // unified tree of a hybrid system has none.
      const bool memory1 = type == "cgroup" && ("," + super + ",").find(",memory,") != std::string::npos;
      if (!(v1.empty() ? type == "cgroup2" && !v2.empty() : memory1)) continue;
      const std::string& group = memory1 ? v1 : v2;
      if (root != "/" && group.compare(0, root.size(), root) != 0) continue;
      parent = point + (root == "/" ? group : group.substr(root.size()));
      while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
      mountPoint = point;
      version1 = memory1;
    }
    if (parent.empty()) {
      reason_ = "no memory controller of control groups is mounted for this process";
      return;
    }
    if (geteuid() != 0) {
      reason_ = "making a control group needs root";
      return;
    }
    if (!version1 && !HandsMemoryDown(parent)) {
      // A group of version 2 limits memory only where its parent hands the
      // controller down, which a group holding processes itself cannot do
      // (the root excepted). Its own parent does when the process's group
      // has the controller: the new group is made beside it instead.
      std::string available;
      std::getline(std::ifstream(parent + "/cgroup.controllers"), available);
      const std::size_t slash = parent.rfind('/');
      if (available.find("memory") == std::string::npos || parent.size() <= mountPoint.size() ||
          !HandsMemoryDown(parent.substr(0, slash))) {
        reason_ = "the control group " + parent + " does not hand the memory controller down";
        return;
      }
      parent.resize(slash);
    }
    folder_ = parent + "/vexal-test-" + std::to_string(getpid());
    rmdir(folder_.c_str());
    if (mkdir(folder_.c_str(), 0755) != 0) {
      reason_ = "cannot make the control group " + folder_;
      folder_.clear();
      return;
    }
    procs_ = folder_ + "/cgroup.procs";
    version1_ = version1;
    const bool limited = SetLimit(limitBytes);
    // Without swap a process over the limit is ended, not slowed down.
    if (version1) Write(folder_ + "/memory.swappiness", "0");
    else Write(folder_ + "/memory.swap.max", "0");
    if (!limited) reason_ = "cannot limit the memory of " + folder_;
  }
  ~MemoryGroup() {
    if (!folder_.empty()) rmdir(folder_.c_str());
  }
  MemoryGroup(const MemoryGroup&) = delete;
  MemoryGroup& operator=(const MemoryGroup&) = delete;

  bool Made() const { return reason_.empty(); }
  const std::string& Reason() const { return reason_; }

  // Sets the group's memory limit (also from a process inside it, as in the
  // child of Run).
  bool SetLimit(std::uint64_t bytes) const {
    return Write(folder_ + (version1_ ? "/memory.limit_in_bytes" : "/memory.max"), std::to_string(bytes));
  }
  // The memory the group is charged with now (page cache included).
  std::uint64_t Usage() const {
    std::uint64_t bytes = 0;
    std::ifstream(folder_ + (version1_ ? "/memory.usage_in_bytes" : "/memory.current")) >> bytes;
    return bytes;
  }
  // How many processes the kernel's out-of-memory killer ended in the group.
  std::uint64_t Kills() const {
    std::ifstream in(folder_ + (version1_ ? "/memory.oom_control" : "/memory.events"));
    std::string key;
    std::uint64_t count = 0;
    while (in >> key >> count)
      if (key == "oom_kill") return count;
    return 0;
  }

  // Runs body() in a child process inside the group; the child exits with
  // body's result (126: it could not join the group). A child still running
  // after `seconds` (when given) is killed: ChildEnd::hung.
  template <class Body>
  ChildEnd Run(Body&& body, int seconds = 0) {
    return RunInChild([&] { return Write(procs_, std::to_string(getpid())) ? 0 : 126; }, body, seconds);
  }

 private:
  static bool Write(const std::string& file, const std::string& text) {
    std::ofstream out(file);
    out << text << std::flush;
    return static_cast<bool>(out);
  }
  // Whether the groups made in `folder` (version 2) get the memory
  // controller, enabling it there where it can be.
  static bool HandsMemoryDown(const std::string& folder) {
    std::string enabled;
    std::getline(std::ifstream(folder + "/cgroup.subtree_control"), enabled);
    return (" " + enabled + " ").find(" memory ") != std::string::npos ||
           Write(folder + "/cgroup.subtree_control", "+memory");
  }

  std::string folder_, procs_, reason_;
  bool version1_ = false;
};

// The first word of the file that a started program writes, once it is
// there (at most three seconds later); empty when it does not come.
inline std::string WrittenWord(const std::string& file) {
  std::string word;
  for (int wait = 0; wait < 150 && word.empty(); ++wait) {
    std::ifstream(file) >> word;
    if (word.empty()) usleep(20000);
  }
  return word;
}

#define VEXAL_SKIP_WITHOUT_MEMORY_GROUP(group)                          \
  do {                                                                  \
    if (!(group).Made()) GTEST_SKIP() << (group).Reason();              \
  } while (false)

}  // namespace vexal::test
