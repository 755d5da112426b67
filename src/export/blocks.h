// Files made of many independent blocks (the solids of the 3D scenes) are
// formatted on several threads: each block into a text of its own, the texts
// written in the order of the blocks while later ones are still being made.
// The file is the same, byte for byte, whatever the number of threads: a
// block's text depends only on its number, never on which thread made it or
// when.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/text.h"
#include "export/html.h"

namespace vexal {

// The text of one block, built line by line with the numbers written in
// place (as ExportFile writes them).
class TextBlock : public LinePieces<TextBlock> {
 public:
  void Line(std::string_view s) {
    text_.append(s);
    text_.append("\r\n");
  }
  void EndLine() { text_.append("\r\n"); }
  std::string& Buffer() { return text_; }

 private:
  std::string text_;
};

// The threads worth starting for `blocks` blocks: one (the caller's) for a
// handful, else one per core, at most 8 (writing the file bounds the rest).
inline int BlockThreads(std::size_t blocks) {
  if (blocks < 16) return 1;
  const unsigned hw = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(hw, 1u, 8u));
}

// Runs work(k) for k = 0 .. count-1 on up to `threads` threads (the
// calling one among them), in no particular order; returns when all are
// done. work must only read what is shared and write what is k's own.
template <class Work>
void ForEachBlock(std::size_t count, int threads, Work&& work) {
  std::atomic<std::size_t> next{0};
  auto loop = [&] {
    for (std::size_t k = next++; k < count; k = next++) work(k);
  };
  std::vector<std::thread> pool;
  try {
    for (int t = 1; t < threads && static_cast<std::size_t>(t) < count; ++t) pool.emplace_back(loop);
  } catch (const std::system_error&) {
    // No more threads: those started and the caller do the work.
  }
  loop();
  for (auto& t : pool) t.join();
}

// Writes blocks 0 .. count-1 to the file in order; make(k, block) formats
// block k into an empty TextBlock. With threads > 1, that many threads make
// blocks at most 2 x threads ahead of the one being written (so the memory
// held stays a few blocks), and the calling thread writes them. make must
// only read what is shared. An exception thrown by make is thrown here after
// every thread has stopped.
template <class Make>
void WriteBlocks(ExportFile& f, std::size_t count, int threads, Make&& make) {
  auto oneByOne = [&] {
    TextBlock block;
    for (std::size_t k = 0; k < count; ++k) {
      block.Buffer().clear();
      make(k, block);
      f.Write(block.Buffer());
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
  std::condition_variable changed;
  std::size_t next = 0, written = 0;
  bool stop = false;
  std::exception_ptr failed;
  auto work = [&] {
    std::unique_lock lock(m);
    for (;;) {
      changed.wait(lock, [&] { return stop || next >= count || next < written + ahead; });
      if (stop || next >= count) return;
      const std::size_t k = next++;
      Slot& slot = slots[k % ahead];
      lock.unlock();
      try {
        slot.block.Buffer().clear();
        make(k, slot.block);
      } catch (...) {
        lock.lock();
        if (!failed) failed = std::current_exception();
        stop = true;
        changed.notify_all();
        return;
      }
      lock.lock();
      slot.done = true;
      changed.notify_all();
    }
  };
  std::vector<std::thread> pool;
  try {
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
  } catch (const std::system_error&) {
    // No more threads: those started do the work.
  }
  if (pool.empty()) return oneByOne();
  try {
    for (std::size_t k = 0; k < count; ++k) {
      Slot& slot = slots[k % ahead];
      {
        std::unique_lock lock(m);
        changed.wait(lock, [&] { return stop || slot.done; });
        if (stop) break;
      }
      f.Write(slot.block.Buffer());

      std::lock_guard lock(m);
      slot.done = false;
      ++written;
      changed.notify_all();
    }
  } catch (...) {
    std::lock_guard lock(m);
    if (!failed) failed = std::current_exception();
    stop = true;
    changed.notify_all();
  }
  for (auto& t : pool) t.join();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace vexal
