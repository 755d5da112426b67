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
//
// A save writes a temporary file beside its target and renames it over the
// target only when it is whole (SafeSave): while it is written, the file it
// replaces still holds its memory. So the room a file needs is its whole
// size, never what it adds to the file it replaces; and a save that copies
// the old file into the new one (a section appended to a project) needs the
// old file's size once more on top of what it adds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/safesave.h"
#include "core/store.h"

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

// RoomForFile for a writer whose file is judged by `rough`, a cheap bound
// of its size from above, and, only where that does not fit, by its exact
// size, `exact()` (the writer's text made once without saving it): the
// second pass costs time only where the room is short.
template <class Exact>
bool RoomForFile(State& st, const std::string& fileName, FileNeed rough, Exact&& exact, SaveLimit& limit) {
  if (!FileFits(st, fileName, rough)) rough.bytes = exact();
  return RoomForFile(st, fileName, rough, limit);
}

// Estimates of files whose pieces vary in size (values, coordinates, vertex
// numbers of every width): the bytes of up to kSampledPieces pieces spread
// evenly over all of them, made as the writer makes them, in the
// proportion of all the pieces. Exact for fewer pieces.
inline constexpr std::uint64_t kSampledPieces = 4096;

// Of the lines: bytesOf(x) for the line in slot x.
template <class BytesOf>
std::uint64_t SampledLineBytes(const net1& net, BytesOf&& bytesOf) {
  const std::uint64_t m = net.LineCount();
  const linesp top = net.pool.top();
  std::uint64_t bytes = 0, seen = 0;
  if (m <= kSampledPieces) {
    for (linesp x = 1; x < top; ++x)
      if (LinePool::Live(net.L(x))) bytes += bytesOf(x);
    return bytes;
  }
  linesp last = 0;
  for (std::uint64_t k = 0; k < kSampledPieces; ++k) {
    linesp x = static_cast<linesp>(1 + k * (top - 1) / kSampledPieces);
    if (x <= last) x = last + 1;
    while (x < top && !LinePool::Live(net.L(x))) ++x;
    if (x >= top) break;
    bytes += bytesOf(x);
    ++seen;
    last = x;
  }
  return seen == 0 ? 0 : bytes / seen * m + bytes % seen * m / seen;
}

// Of the items 1..n (vertices, values): bytesOf(k) for item k.
template <class BytesOf>
std::uint64_t SampledItemBytes(std::uint64_t n, BytesOf&& bytesOf) {
  std::uint64_t bytes = 0;
  if (n <= kSampledPieces) {
    for (std::uint64_t k = 1; k <= n; ++k) bytes += bytesOf(k);
    return bytes;
  }
  for (std::uint64_t k = 0; k < kSampledPieces; ++k) bytes += bytesOf(1 + k * n / kSampledPieces);
  return bytes / kSampledPieces * n + bytes % kSampledPieces * n / kSampledPieces;
}

// The digits of a number written in full.
inline std::uint64_t DecimalWidth(std::uint64_t x) {
  std::uint64_t d = 1;
  for (; x >= 10; x /= 10) ++d;
  return d;
}

}  // namespace vexal
