// Files made of many independent blocks (the solids of the 3D scenes) are
// formatted on several threads: each block into a text of its own, the texts
// written in the order of the blocks while later ones are still being made.
// The file is the same, byte for byte, whatever the number of threads: a
// block's text depends only on its number, never on which thread made it or
// when.
#pragma once

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/parallel.h"
#include "core/text.h"
#include "export/html.h"

namespace vexal {

// The text of one block, built line by line with the numbers written in
// place (the same bytes as ExportFile writes), into a buffer of its own that
// grows seldom and is never cleared byte by byte.
class TextBlock {
 public:
  // Inlined, so that a literal's bytes are copied by a few moves.
  [[gnu::always_inline]] TextBlock& operator<<(std::string_view s) {
    std::memcpy(Room(s.size()), s.data(), s.size());
    size_ += s.size();
    return *this;
  }
  TextBlock& operator<<(char c) {
    *Room(1) = c;
    ++size_;
    return *this;
  }
  TextBlock& Real(double x, int decimals, int width = 0) {
    char* at = Room(kPutRealRoom);
    if (char* end = PutReal(at, width, decimals, x)) {
      size_ = static_cast<std::size_t>(end - data_.get());
      return *this;
    }
    return *this << RealToStr(width, decimals, x);
  }
  TextBlock& Int(std::int64_t x, int width = 0) {
    char digits[24] = {};
    const auto r = std::to_chars(digits, digits + sizeof digits, x);
    const std::size_t len = static_cast<std::size_t>(r.ptr - digits);
    const std::size_t pad = width > 0 && static_cast<std::size_t>(width) > len ? static_cast<std::size_t>(width) - len : 0;
    char* at = Room(pad + sizeof digits);
    std::memset(at, ' ', pad);
    std::memcpy(at + pad, digits, sizeof digits);  // one fixed move; what is past len is room
    size_ += pad + len;
    return *this;
  }
  // Appends a copy of the `length` bytes written from `from` on (a text
  // that repeats within the block is formatted once).
  TextBlock& Repeat(std::size_t from, std::size_t length) {
    char* at = Room(length);
    std::memcpy(at, data_.get() + from, length);
    size_ += length;
    return *this;
  }
  std::size_t Size() const { return size_; }
  void Line(std::string_view s) { *this << s << "\r\n"; }
  void EndLine() { *this << "\r\n"; }
  std::string_view View() const { return {data_.get(), size_}; }
  void Clear() { size_ = 0; }

 private:
  // Where n more bytes go.
  [[gnu::always_inline]] char* Room(std::size_t n) {
    if (size_ + n > capacity_) Grow(n);
    return data_.get() + size_;
  }
  [[gnu::noinline]] void Grow(std::size_t n) {
    const std::size_t capacity = std::max(2 * capacity_, size_ + n + 4096);
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0, capacity_ = 0;
};

// The threads worth starting for `blocks` blocks: one (the caller's) for a
// handful, else one per core, at most 8 (writing the file bounds the rest).
inline int BlockThreads(std::size_t blocks) {
  if (blocks < 16) return 1;
  const unsigned hw = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(hw, 1u, 8u));
}

// Where the blocks go: an export file or a text file (whose other lines may
// need recoding; the blocks' text is written as it is).
inline void WriteOut(ExportFile& f, std::string_view text) { f.Write(text); }
inline void WriteOut(TextWriter& f, std::string_view text) { f.WriteBytes(text); }

// A file that only counts what is written to it: the exact size of a file
// written by WriteBlocks, made as it is made and not kept, where labels and
// descriptions vary too much in size for a sample of the blocks to tell.
struct CountingFile {
  std::uint64_t bytes = 0;
};
inline void WriteOut(CountingFile& f, std::string_view text) { f.bytes += text.size(); }

// Writes blocks 0 .. count-1 to the file in order; make(k, block) formats
// block k into an empty TextBlock, and put(k, block) tells, when block k is
// next, what of its text to write (a block may begin with what the end of
// the one before makes needless). With threads > 1, that many threads make
// blocks at most 2 x threads ahead of the one being written (so the memory
// held stays a few blocks), and the calling thread puts them. make may
// change only what belongs to block k; everything else it only reads. An
// exception thrown by make is thrown here after every thread has stopped.
template <class File, class Make, class Put>
void WriteBlocks(File& f, std::size_t count, int threads, Make&& make, Put&& put) {
  auto oneByOne = [&] {
    TextBlock block;
    for (std::size_t k = 0; k < count; ++k) {
      CheckStop();  // each block may be thousands of lines
      block.Clear();
      make(k, block);
      WriteOut(f, put(k, std::as_const(block)));
    }
  };
  if (threads <= 1 || count < 2) return oneByOne();
  struct Slot {
    TextBlock block;
    bool done = false;
  };
  const std::size_t ahead = 2 * static_cast<std::size_t>(threads);
  std::vector<Slot> slots(ahead);  // block k in slots[k % ahead]
  std::mutex m;
  // A thread is woken only when there is something for it: a worker when a
  // slot is free again, the writer when the block it waits for is done.
  std::condition_variable room, ready;
  std::size_t next = 0, written = 0;
  bool stop = false;
  std::exception_ptr failed;
  auto fail = [&](std::exception_ptr e) {  // with m locked
    if (!failed) failed = e;
    stop = true;
    room.notify_all();
    ready.notify_one();
  };
  auto work = [&] {
    std::unique_lock lock(m);
    for (;;) {
      room.wait(lock, [&] { return stop || next >= count || next < written + ahead; });
      if (stop || next >= count) {
        room.notify_all();  // the others waiting for room are done as well
        return;
      }
      const std::size_t k = next++;
      Slot& slot = slots[k % ahead];
      lock.unlock();
      try {
        CheckStop();
        slot.block.Clear();
        make(k, slot.block);
      } catch (...) {
        lock.lock();
        fail(std::current_exception());
        return;
      }
      lock.lock();
      slot.done = true;
      if (k == written) ready.notify_one();
    }
  };
  // Where fewer threads start, those started do the work.
  std::vector<std::thread> pool;
  if (TryThreads([&] { pool.reserve(static_cast<std::size_t>(threads)); }))
    for (int t = 0; t < threads && TryThreads([&] { pool.emplace_back(work); }); ++t) {
    }
  if (pool.empty()) return oneByOne();
  try {
    for (std::size_t k = 0; k < count; ++k) {
      Slot& slot = slots[k % ahead];
      {
        std::unique_lock lock(m);
        ready.wait(lock, [&] { return stop || slot.done; });
        if (stop) break;
      }
      CheckStop();  // the writing thread looks as well as the making ones
      WriteOut(f, put(k, std::as_const(slot.block)));
      std::lock_guard lock(m);
      slot.done = false;
      ++written;
      room.notify_one();
    }
  } catch (...) {
    std::lock_guard lock(m);
    fail(std::current_exception());
  }
  for (auto& t : pool) t.join();
  if (failed) std::rethrow_exception(failed);
}

template <class File, class Make>
void WriteBlocks(File& f, std::size_t count, int threads, Make&& make) {
  WriteBlocks(f, count, threads, make, [](std::size_t, const TextBlock& block) { return block.View(); });
}

}  // namespace vexal
