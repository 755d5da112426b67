// The room of the files that commands write.
#include "core/fileroom.h"

#include <filesystem>
#include <limits>
#include <system_error>

#include "core/dialogs.h"
#include "core/state.h"

namespace vexal {

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kNoBound = std::numeric_limits<std::uint64_t>::max();

// The folder a save of the file writes to (SafeSave follows a link to the
// file it replaces); empty when the target is no regular file or the folder
// does not exist.
std::string TargetFolder(const std::string& fileName) {
  std::error_code ec;
  const fs::file_status status = fs::status(fileName, ec);
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) return {};
  fs::path target = fs::weakly_canonical(fs::path(fileName), ec);
  if (ec) target = fileName;
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) return {};
  return folder.string();
}

// "<x> MB" for a size of at least a megabyte, else "<x> KB"; rounded up
// (a size needed) or down (a room).
std::string SizeText(std::uint64_t bytes, bool roundUp) {
  constexpr std::uint64_t kKB = 1024, kMB = kKB * 1024;
  const std::uint64_t unit = bytes >= kMB ? kMB : kKB;
  std::uint64_t n = bytes / unit;
  if (roundUp && bytes % unit != 0) ++n;
  return std::to_string(n) + (unit == kMB ? " MB" : " KB");
}

// Whether the file fits, the bound of its save, and the warning when not.
struct Verdict {
  bool fits = true;
  SaveLimit limit;
  std::string shortage;
};

Verdict Judge(State& st, const std::string& fileName, const FileNeed& need) {
  Verdict v;
  const std::string folder = TargetFolder(fileName);
  if (folder.empty()) return v;
  const FolderRoom room = st.platform.QueryFolderRoom(folder);
  std::uint64_t memory = kNoBound;
  if (room.inMemory) {
    // Left to what the estimates do not see, as the cap of a command's
    // memory leaves it: page tables, buffers, the other processes.
    const std::uint64_t free = room.memory;
    if (free != kNoBound) {
      const std::uint64_t margin = (std::uint64_t{16} << 20) + free / 16;
      memory = free > margin ? free - margin : 0;
      v.limit.bytes = memory > need.memoryBytes ? memory - need.memoryBytes : 0;
      v.limit.problem = "the memory that holds its folder has no room for more than " +
                        SizeText(v.limit.bytes, false) + " of it";
      v.limit.stops = &st.FileRoomRefusals;
    }
  }
  const std::uint64_t total =
      need.bytes > kNoBound - need.memoryBytes ? kNoBound : need.bytes + need.memoryBytes;
  const bool disk = need.bytes <= room.available;
  if (disk && (memory == kNoBound || total <= memory)) return v;
  v.fits = false;
  v.limit = SaveLimit{};
  const std::string what = std::to_string(need.count) + " " + std::string(need.units) + " need about ";
  if (!disk)
    v.shortage = "Not enough room on the disk for " + fileName + ": " + what + SizeText(need.bytes, true) +
                 ", " + SizeText(room.available, false) + " are free.";
  else
    v.shortage = "Not enough memory for " + fileName + ", whose folder is kept in memory: " + what +
                 SizeText(total, true) + ", " + SizeText(memory, false) + " are available.";
  return v;
}

}  // namespace

bool RoomForFile(State& st, const std::string& fileName, const FileNeed& need, SaveLimit& limit) {
  Verdict v = Judge(st, fileName, need);
  limit = std::move(v.limit);
  if (v.fits) return true;
  ++st.FileRoomRefusals;
  ShowWarning(st, v.shortage);
  return false;
}

bool FileFits(State& st, const std::string& fileName, const FileNeed& need) {
  return Judge(st, fileName, need).fits;
}

}  // namespace vexal
