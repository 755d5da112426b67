// Saving a file so that a failed save never destroys the file it replaces.
// The new contents go to a temporary file in the target's own folder; only
// when everything was written, flushed and synced to the disk is the
// temporary file renamed over the target (a rename within one folder is
// atomic). On any failure the target stays as it was and the temporary file
// is removed.
//
// A target that exists but is no regular file (a device, a pipe) cannot be
// replaced by a rename: it is written in place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vexal {

// A bound on the size of a file being saved: a file in a folder kept in
// memory must stop before it takes the memory the program has no room for.
// A write past `bytes` fails the save with `problem` (and counts once in
// `*stops`, when given) instead of going on.
struct SaveLimit {
  std::uint64_t bytes = ~std::uint64_t{0};
  std::string problem;
  int* stops = nullptr;
};

class SafeSave {
 public:
  SafeSave() = default;
  ~SafeSave();  // abandons a save that was not committed
  SafeSave(const SafeSave&) = delete;
  SafeSave& operator=(const SafeSave&) = delete;

  // Opens the temporary file for `target` (abandoning any open save). False
  // when it cannot be made; Problem() then says why. Without `synced` the
  // commit does not wait for the disk: for a scratch file the program
  // rewrites at every run, where waiting would cost more than a lost file.
  bool Begin(const std::string& target, bool synced = true);
  std::FILE* File() const { return file_; }
  bool IsOpen() const { return file_ != nullptr; }

  // Flushes, syncs and closes the temporary file and renames it over the
  // target. False (target unchanged, temporary file gone) on any failure.
  bool Commit();
  // Drops the temporary file; the target stays as it was. `error` is the
  // errno of the write that failed (0: none, the caller gave up).
  void Abandon(int error = 0);
  // Remembers the errno of a failed write for Problem(); the save goes on
  // until Abandon().
  void NoteWriteError(int error) { NoteError(error); }

  // Bounds the file of the open save (Begin lifts any bound).
  void Limit(const SaveLimit& limit) { limit_ = limit; }
  bool Limited() const { return limit_.bytes != ~std::uint64_t{0}; }
  // Whether `more` bytes may still be written within the bound; false, with
  // the bound's problem noted, when they would pass it.
  bool Admit(std::size_t more);

  // Why the save failed, as a phrase for the warning ("the disk is full");
  // empty when there is nothing to add (a missing folder).
  const std::string& Problem() const { return problem_; }
  // The temporary file of the open save (empty when none).
  const std::string& TemporaryName() const { return temp_; }

 private:
  void NoteError(int error);

  std::FILE* file_ = nullptr;
  std::string target_;  // the file that is replaced (links resolved)
  std::string temp_;    // empty when written in place
  std::string problem_;
  bool synced_ = true;
  SaveLimit limit_;
  std::uint64_t admitted_ = 0;
};

// The folder when the target names one instead of a file: a name ending in
// "/", or a folder's name with only a writer's extension after it ("adir/"
// made "adir/.clu"); empty otherwise. No save begins for such a target.
std::string FolderNameAsFile(const std::string& target);

// Saves the bytes (the parts one after the other) safely in one go; false,
// with `problem` set when given, when the save failed.
bool SaveBytes(const std::string& target, std::initializer_list<std::string_view> parts,
               std::string* problem = nullptr);
// Whether a save to the target could begin; nothing is changed on the disk
// (the target is never truncated to find out).
bool CanSave(const std::string& target, std::string* problem = nullptr);

// "It is not possible to write to file <name>", with the problem after a
// colon when there is one.
std::string CannotSaveMessage(const std::string& fileName, const std::string& problem);

class State;
// The one way a writer tells that its file was not written (`warning`,
// mostly CannotSaveMessage's text): shows the warning and counts it in
// st.WriteFailures, by which the macro line that ran the writer fails.
void WarnWriteFailure(State& st, const std::string& warning);

}  // namespace vexal
