// The room of the files that commands write. Some files grow far beyond
// the objects they come from: the matrix of a network of 100,000 vertices
// has 10^10 cells, gigabytes that fill the disk after many minutes, and a
// picture of millions of lines takes hundreds of megabytes. Their writers
// estimate the file first and are refused, before anything is written, when
// it would not fit where it goes.
//
// A folder on a file system kept in memory (tmpfs, ramfs) is memory too:
// what is written there cannot be dropped, and a control group is charged
// for it, so that a file past the group's room would have the kernel end the
// program. There the file counts against the memory room together with what
// the command holds while writing it, and the save is bounded by that room
// (SaveLimit), so that a file that outgrows its estimate stops with a
// message instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/safesave.h"

namespace vexal {

class State;

// What a writer is about to write: about the file's size, and the count
// and units that the warning names ("10000000000 cells").
struct FileNeed {
  std::uint64_t count = 0;
  std::string_view units;
  std::uint64_t bytes = 0;
  // What the command holds besides while it writes (its tables): counted
  // with the file where the folder is kept in memory.
  std::uint64_t memoryBytes = 0;
};

// Will a file of about need.bytes fit in the folder of `fileName`: in the
// room its file system leaves an ordinary user and, where the folder is
// kept in memory, in the memory that files there may still take (less a
// margin)? True when it fits, with `limit` the
// bound of the save (none on a disk). Otherwise false after the warning
// "Not enough room on the disk for <file>: <count> <units> need about <x>
// MB, <y> MB are free." (or "Not enough memory for <file>, whose folder is
// kept in memory: ..."), counted in st.FileRoomRefusals so that its macro
// line fails. A target that is no regular file (a device) and a folder that
// does not exist always pass: the writer says what becomes of them.
bool RoomForFile(State& st, const std::string& fileName, const FileNeed& need, SaveLimit& limit);

// Whether the file fits, as RoomForFile tells, without a warning: for a
// writer that counts its file exactly only when a rough bound does not fit.
bool FileFits(State& st, const std::string& fileName, const FileNeed& need);

}  // namespace vexal
