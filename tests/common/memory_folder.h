// A folder on a small file system kept in memory (tmpfs) for the test, as
// a user's /tmp or /dev/shm is: mounted in a temporary folder and unmounted
// afterwards. Mounting needs root (and the right to mount, which a
// container may withhold); where that is missing Reason() says why.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/test_folder.h"

namespace vexal::test {

class MemoryFolder {
 public:
  explicit MemoryFolder(std::uint64_t sizeBytes) {
    if (geteuid() != 0) {
      reason_ = "mounting a file system needs root";
      return;
    }
    const std::string options = "size=" + std::to_string(sizeBytes);
    if (::mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      reason_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~MemoryFolder() {
    if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
  }
  MemoryFolder(const MemoryFolder&) = delete;
  MemoryFolder& operator=(const MemoryFolder&) = delete;

  bool Made() const { return mounted_; }
  const std::string& Reason() const { return reason_; }
  const std::filesystem::path& path() const { return folder_.path(); }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return folder_ / name; }

 private:
  TempFolder folder_;
  bool mounted_ = false;
  std::string reason_;
};

}  // namespace vexal::test
