// The memory checks of commands.
#include "core/memory.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/state.h"

namespace vexal {

std::uint64_t MemoryRoom(const MemoryStatus& mem) {
  const std::uint64_t physical =
      mem.totalPhys == 0 ? std::numeric_limits<std::uint64_t>::max() : mem.availPhys;
  return std::min(physical, mem.availProcess);
}

std::string MemoryShortage(State& st, std::string_view lead, std::uint64_t count,
                           std::string_view units, std::uint64_t bytes) {
  const std::uint64_t room = MemoryRoom(st.platform.QueryMemory());
  if (bytes <= room) return std::string();
  ++st.MemoryRefusals;
  constexpr std::uint64_t kMB = std::uint64_t{1} << 20;
  return std::string(lead) + ": " + std::to_string(count) + " " +
         std::string(units) + " need about " + std::to_string(bytes / kMB + 1) + " MB, " +
         std::to_string(room / kMB) + " MB are available.";
}

void RequireMemory(State& st, std::uint64_t bytes) {
  if (bytes >= kLargeAllocation && bytes > MemoryRoom(st.platform.QueryMemory())) throw std::bad_alloc();
}

namespace {

// The allocator (glibc's) puts a block of 128 KB or more in a mapping of its
// own, which goes back to the system when the block is freed; but once such
// a block is freed, it raises that bound to the block's size (up to 32 MB),
// and the blocks below the new bound come from its heap, which gives back
// only its top. A command that runs out of memory frees its blocks while
// the small ones made after them (its report lines, its message) stay above
// them, so the heap kept them in the process's data size: each refused try
// of a command left the next one megabytes less room under a data limit
// (RINGS3 10 MB more each time), and under a control group's cap, which is
// set from that size, let it grow past the group's room. The bound is kept
// where it starts, once, before the first command.
void KeepLargeBlocksApart() {
#ifdef __GLIBC__
  static const bool kept = mallopt(M_MMAP_THRESHOLD, 128 << 10) != 0;
  (void)kept;
#endif
}

}  // namespace

CommandMemoryCap::CommandMemoryCap(State& st) : st_(st), cap_(st.platform.CapMemoryGrowth()) {
  KeepLargeBlocksApart();
}

CommandMemoryCap::~CommandMemoryCap() { st_.platform.ReleaseMemoryCap(cap_); }

// ---- Undoing a command that ran out of memory ----

namespace {

// The lists in one order: networks, partitions, permutations, clusters,
// hierarchies, vectors.
template <class Visit>
void ForEachList(State& st, Visit&& visit) {
  visit(0, st.Networks, st.CurrentNetwork, st.NetworkCounter);
  visit(1, st.Partitions, st.CurrentPartition, st.PartitionCounter);
  visit(2, st.Permutations, st.CurrentPermutation, st.PermutationCounter);
  visit(3, st.Clusters, st.CurrentCluster, st.ClusterCounter);
  visit(4, st.Hierarchies, st.CurrentHierarchy, st.HierarchyCounter);
  visit(5, st.Vectors, st.CurrentVector, st.VectorCounter);
}

// `remembered` when it is still in the list; else the first of the list
// (none when it is empty), or none when nothing was remembered.
template <class T>
T* StillListed(const std::vector<std::unique_ptr<T>>& list, const void* remembered) {
  if (remembered == nullptr) return nullptr;
  for (const auto& o : list)
    if (o.get() == remembered) return o.get();
  return list.empty() ? nullptr : list.front().get();
}

}  // namespace

ObjectsMark::ObjectsMark(const State& st) {
  ForEachList(const_cast<State&>(st), [&](int k, const auto& list, const auto* current, std::int32_t counter) {
    sizes_[static_cast<std::size_t>(k)] = list.size();
    counters_[static_cast<std::size_t>(k)] = counter;
    current_[static_cast<std::size_t>(k)] = current;
  });
  current_[6] = st.SecondPartition;
  current_[7] = st.ThirdPartition;
  current_[8] = st.SecondVector;
}

void ObjectsMark::Restore(State& st) const {
  ForEachList(st, [&](int k, auto& list, auto*& current, std::int32_t& counter) {
    const std::size_t size = sizes_[static_cast<std::size_t>(k)];
    if (list.size() > size) list.erase(list.begin() + static_cast<std::ptrdiff_t>(size), list.end());
    counter = counters_[static_cast<std::size_t>(k)];
    current = StillListed(list, current_[static_cast<std::size_t>(k)]);
  });
  st.SecondPartition = StillListed(st.Partitions, current_[6]);
  st.ThirdPartition = StillListed(st.Partitions, current_[7]);
  st.SecondVector = StillListed(st.Vectors, current_[8]);
}

bool IsMemoryShortage(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (const std::length_error&) {
    return true;
  } catch (...) {
    return false;
  }
}

std::string ExceptionText(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    const std::string what = x.what();
    return what.empty() ? std::string("unknown error") : what;
  } catch (...) {
    return "unknown error";
  }
}

void ReportCommandError(State& st, const std::string& message) {
  ReportLine(st, message);
  ShowWarning(st, message);
}

LogMark::LogMark(const State& st)
    : file_(st.log.FileName()), named_(st.log.namedNumbers), created_(CreatedFilesMark()) {
  std::error_code ec;
  if (file_.empty()) return;
  size_ = std::filesystem::file_size(file_, ec);
  exists_ = !ec;
}

void LogMark::Restore(State& st) const {
  RemoveCreatedFilesSince(created_);
  st.log.namedNumbers = named_;
  if (file_.empty() || st.log.FileName() != file_) return;
  std::error_code ec;
  if (!exists_) {
    std::filesystem::remove(file_, ec);
    return;
  }
  const std::uint64_t now = std::filesystem::file_size(file_, ec);
  if (!ec && now > size_) std::filesystem::resize_file(file_, size_, ec);
}

double ClockNow(const State& st) { return st.platform.Now(); }

void RecoverFromStop(State& st, const ObjectsMark& mark, const LogMark& log, double startedAt) {
  // No malloc_trim here: it walks the whole heap (a second and more beside
  // a network of millions of lines), and the windows must answer at once.
  mark.Restore(st);
  log.Restore(st);
  EndStoppedCommand(st, startedAt);
  StopHandled();
}

void RecoverFromMemoryShortage(State& st, const ObjectsMark& mark) {
  mark.Restore(st);
  // What the command took and freed again goes back to the system: the
  // allocator would keep the top of its heap, and the next command would
  // find the room short that the failed one had.
#ifdef __GLIBC__
  malloc_trim(0);
#endif
  // A command stopped inside its report block would leave the windows disabled.
  if (st.report.stopAndExitVisible) EndCommandNoTime(st);
}

}  // namespace vexal
