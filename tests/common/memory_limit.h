// Running a piece of a test in a child process whose memory is limited, so
// that allocations fail as they do under a user's `ulimit -v` or a
// container's limit, while the test program itself goes on unharmed.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

// The address sanitizer reserves terabytes of address space for its shadow
// memory: no address space limit can be set under it.
#if defined(__SANITIZE_ADDRESS__)
#define VEXAL_ADDRESS_LIMITS_WORK 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXAL_ADDRESS_LIMITS_WORK 0
#endif
#endif
#ifndef VEXAL_ADDRESS_LIMITS_WORK
#define VEXAL_ADDRESS_LIMITS_WORK 1
#endif

#define VEXAL_SKIP_WITHOUT_ADDRESS_LIMITS()                                                  \
  do {                                                                                      \
    if (!VEXAL_ADDRESS_LIMITS_WORK)                                                         \
      GTEST_SKIP() << "an address space limit does not go with the address sanitizer";      \
  } while (false)

namespace vexal::test {

// The address space the process holds now, in bytes.
inline std::uint64_t AddressSpaceNow() {
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// A figure of /proc/self/status in bytes ("VmSize:", "VmData:").
inline std::uint64_t StatusBytes(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string word;
  std::uint64_t kb = 0;
  while (in >> word)
    if (word == key && in >> kb) return kb * 1024;
  return 0;
}

// Sets the soft data limit of the process (the hard one stays, so that it
// can be raised again); false when it cannot be set.
inline bool SetSoftDataLimit(std::uint64_t bytes) {
  rlimit r{};
  if (getrlimit(RLIMIT_DATA, &r) != 0) return false;
  r.rlim_cur = static_cast<rlim_t>(bytes < r.rlim_max ? bytes : r.rlim_max);
  return setrlimit(RLIMIT_DATA, &r) == 0;
}

// How a child ended: its exit status, or the signal that ended it.
struct ChildEnd {
  bool exited = false;
  int status = -1;  // exit status, or the signal's number
  bool hung = false;  // still running when its time was up (then killed)
  std::string Text() const {
    if (hung) return "no end: it hung and was killed";
    return exited ? "exit status " + std::to_string(status) : "signal " + std::to_string(status);
  }
};

// Runs body() in a child process after prepare(), which returns 0 or the
// status the child ends with when it could not be prepared; the child exits
// with body's result, or 124 when body throws. A child still running after
// `seconds` (when given) is killed and said to have hung.
template <class Prepare, class Body>
ChildEnd RunInChild(Prepare&& prepare, Body&& body, int seconds = 0) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (const int failed = prepare()) _exit(failed);
    // An exception must not leave the child running the rest of the tests.
    int result = 124;
    try {
      result = body();
    } catch (...) {
    }
    std::fflush(nullptr);
    _exit(result);
  }
  ChildEnd end;
  if (child < 0) return end;
  int status = 0;
  pid_t ended = 0;
  for (int tick = 0; (ended = waitpid(child, &status, seconds > 0 ? WNOHANG : 0)) == 0; ++tick) {
    if (tick >= seconds * 50) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      end.hung = true;
      return end;
    }
    usleep(20000);
  }
  if (ended != child) return end;
  end.exited = WIFEXITED(status);
  end.status = end.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return end;
}

// Runs body() in a child process limited (`resource`: RLIMIT_AS or
// RLIMIT_DATA) to the address space it holds at the start plus `extra`
// bytes; the child exits with body's result. Status 125 says that the limit
// could not be set. `seconds` as in RunInChild.
template <class Body>
ChildEnd RunLimited(int resource, std::uint64_t extra, Body&& body, int seconds = 0) {
  return RunInChild(
      [&] {
        const rlim_t limit = static_cast<rlim_t>(AddressSpaceNow() + extra);
        const rlimit r{limit, limit};
        return setrlimit(resource, &r) != 0 ? 125 : 0;
      },
      body, seconds);
}

}  // namespace vexal::test
