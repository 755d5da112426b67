// Saving a file so that a failed save never destroys the file it replaces.
#include "core/safesave.h"

#include "core/stop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/state.h"
#include "platform/platform.h"

namespace vexal {

namespace {

namespace fs = std::filesystem;

// How many names are tried for the temporary file before giving up.
constexpr int kTemporaryNameAttempts = 1000;

std::string FolderOf(const std::string& target) {
  const fs::path parent = fs::path(target).parent_path();
  // A bare file name has no parent path; "." then lets the folder checks work on the current
  // directory.
  return parent.empty() ? std::string(".") : parent.string();
}

// The owner's write permission is what "read-only" means for a user's file
// or folder, also for the superuser, whom access() would let through.
bool WritableEntry(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  if ((info.st_mode & S_IWUSR) == 0) return false;
  return ::access(path.c_str(), W_OK) == 0;
}

std::string ProblemOfErrno(int error) {
  switch (error) {
    case 0:
      return "";
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EFBIG:
      return "the file is too large for the disk";
    case EROFS:
      return "the disk is read-only";
    case EIO:
      return "the disk reported an error";
    default:
      return std::strerror(error);
  }
}

}  // namespace

std::string FolderNameAsFile(const std::string& target) {
  if (!target.empty() && target.back() == '/') return target;
  // A folder's name given as a file's, with the writer's extension put
  // after it ("adir/" made "adir/.clu"): a name that is only the extension.
  const std::size_t slash = target.rfind('/');
  const std::string_view leaf = std::string_view(target).substr(slash == std::string::npos ? 0 : slash + 1);
  // The leaf must be a dot and one to four letters or digits. For "adir/.clu" it is ".clu" and
  // "adir/" is returned; a bare ".clu" leaves an empty prefix, which Begin takes as an ordinary
  // file name.
  if (leaf.size() < 2 || leaf.size() > 5 || leaf[0] != '.') return {};
  for (const char c : leaf.substr(1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return {};
  return target.substr(0, target.size() - leaf.size());
}

SafeSave::~SafeSave() { Abandon(); }

void SafeSave::NoteError(int error) {
  // The first cause is kept, so that an error during the clean-up does not hide it.
  if (problem_.empty()) problem_ = ProblemOfErrno(error);
}

bool SafeSave::Begin(const std::string& target, bool synced) {
  Abandon();
  problem_.clear();
  // A bound belongs to one save, so Limit must be called after Begin, not before it.
  limit_ = SaveLimit{};
  admitted_ = 0;
  synced_ = synced;
  target_ = target;
  if (const std::string folder = FolderNameAsFile(target); !folder.empty()) {
    problem_ = "\"" + folder + "\" names a folder, not a file";
    return false;
  }
  std::error_code ec;
  // A link is followed: the file it points to is replaced, the link stays.
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::canonical(target, ec);
    if (!ec) target_ = resolved.string();
  }
  const fs::file_status status = fs::status(target_, ec);
  const bool exists = !ec && fs::exists(status);
  if (exists && fs::is_directory(status)) {
    problem_ = "it is a folder";
    return false;
  }
  if (exists && !fs::is_regular_file(status)) {
    // temp_ stays empty here, which tells Commit and Abandon that there is nothing to rename or
    // remove.
    file_ = std::fopen(target_.c_str(), "wb");
    if (file_ == nullptr) NoteError(errno);
    return file_ != nullptr;
  }
  // Replacing a read-only file by a rename would bypass its protection.
  if (exists && !WritableEntry(target_)) {
    problem_ = "the file is read-only";
    return false;
  }
  const std::string folder = FolderOf(target_);
  if (!fs::is_directory(folder, ec)) return false;  // the plain message says it
  if (!WritableEntry(folder)) {
    problem_ = "no temporary file can be made in the read-only folder " + folder;
    return false;
  }
  mode_t mode = 0666;  // narrowed by the umask, as for any new file
  struct stat info {};
  // open() still narrows this mode by the umask, hence the fchmod below: 0664 under a umask of 022
  // would otherwise end as 0644.
  if (exists && ::stat(target_.c_str(), &info) == 0) mode = info.st_mode & 07777;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    std::string name = target_ + ".~" + std::to_string(attempt);
    // O_EXCL refuses a name already in use, so another save's temporary file is not overwritten:
    // for "a.clu" the names "a.clu.~0", "a.clu.~1" and so on are tried.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      if (errno == EACCES || errno == EPERM || errno == EROFS)
        problem_ = "no temporary file can be made in the read-only folder " + folder;
      else
        NoteError(errno);
      return false;
    }
    // The replacement keeps the permissions of the file it replaces.
    if (exists) (void)::fchmod(fd, mode);
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
      NoteError(errno);
      ::close(fd);
      ::unlink(name.c_str());
      return false;
    }
    // temp_ is set only once the stream is open; from then on Commit or Abandon has to deal with
    // the file.
    temp_ = std::move(name);
    SystemNoteTemporaryFile(temp_);
    return true;
  }
  problem_ = "no temporary file can be made in the folder " + folder;
  return false;
}

bool SafeSave::Admit(std::size_t more) {
  // Testing `more` first keeps the subtraction from wrapping below zero. With a bound of 100 and
  // 90 admitted, 10 more pass (90 <= 90) and 11 do not (90 <= 89).
  if (more <= limit_.bytes && admitted_ <= limit_.bytes - more) {
    admitted_ += more;
    return true;
  }
  if (problem_.empty()) problem_ = limit_.problem;
  if (limit_.stops != nullptr) ++*limit_.stops;
  // Without the pointer, further refused writes of this save go uncounted.
  limit_.stops = nullptr;
  return false;
}

bool SafeSave::Commit() {
  if (file_ == nullptr) return false;
  std::FILE* f = file_;
  // Cleared at once, so that a later Abandon or the destructor cannot close the stream a second
  // time.
  file_ = nullptr;
  // fflush hands the buffered bytes to the system and fsync then puts them on the disk; both must
  // precede the rename, or a crash could leave the target's name on incomplete contents.
  bool ok = std::fflush(f) == 0;
  if (!ok) NoteError(errno);
  if (ok && synced_ && !temp_.empty() && ::fsync(::fileno(f)) != 0) {
    NoteError(errno);
    ok = false;
  }
  if (std::fclose(f) != 0 && ok) {
    NoteError(errno);
    ok = false;
  }
  if (temp_.empty()) return ok;
  // Asked before the rename, after which the target exists in either case.
  const bool created = ::access(target_.c_str(), F_OK) != 0;
  if (ok && !created) KeepReplacedFile(target_);
  if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) {
    NoteError(errno);
    ok = false;
  }
  if (ok && created) NoteCreatedFile(target_);
  if (!ok) ::unlink(temp_.c_str());
  SystemForgetTemporaryFile(temp_);
  temp_.clear();
  return ok;
}

// With no save open and no error given this changes nothing, so Begin and the destructor can call
// it freely. problem_ survives for Problem(), and a target written in place keeps what it has
// received.
void SafeSave::Abandon(int error) {
  if (error != 0) NoteError(error);
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    SystemForgetTemporaryFile(temp_);
    temp_.clear();
  }
}

bool SaveBytes(const std::string& target, std::initializer_list<std::string_view> parts,
               std::string* problem) {
  SafeSave save;
  bool ok = save.Begin(target);
  int error = 0;
  for (const std::string_view part : parts) {
    if (!ok || part.empty()) continue;
    if (std::fwrite(part.data(), 1, part.size(), save.File()) != part.size()) {
      // Taken at once, because later library calls may change errno.
      error = errno;
      ok = false;
    }
  }
  if (ok) ok = save.Commit();
  else save.Abandon(error);
  if (!ok && problem != nullptr) *problem = save.Problem();
  return ok;
}

bool CanSave(const std::string& target, std::string* problem) {
  SafeSave probe;
  // For a new or regular target this makes a real temporary file, which Abandon removes, so the
  // answer rests on the same checks as a save.
  const bool ok = probe.Begin(target);
  probe.Abandon();
  if (!ok && problem != nullptr) *problem = probe.Problem();
  return ok;
}

std::string CannotSaveMessage(const std::string& fileName, const std::string& problem) {
  std::string text = "It is not possible to write to file " + fileName;
  if (!problem.empty()) text += ": " + problem;
  return text;
}

void WarnWriteFailure(State& st, const std::string& warning) {
  ++st.WriteFailures;
  st.platform.ShowWarning(warning);
}

}  // namespace vexal
