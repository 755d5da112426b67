// Running short of memory: the room a command may take counts the process's
// own limits, a command that runs out midway is undone, and the store and
// the thread pools stay whole when allocations or thread starts fail.
#include "core/memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "common/memory_limit.h"
#include "common/test_folder.h"
#include "core/bracket.h"
#include "core/netops.h"
#include "core/parallel.h"
#include "core/state.h"
#include "platform/scripted.h"
#include "core/store.h"

namespace vexal {
namespace {

constexpr std::uint64_t kMB = std::uint64_t{1} << 20;
constexpr std::uint64_t kNone = ~std::uint64_t{0};

TEST(MemoryRoom, SmallerOfFreeMemoryAndProcessLimit) {
  const struct {
    std::uint64_t totalPhys, availPhys, availProcess, room;
  } cases[] = {
      {0, 0, kNone, kNone},                   // the platform tells nothing
      {0, 0, 300 * kMB, 300 * kMB},           // a limit alone
      {8192 * kMB, 4096 * kMB, kNone, 4096 * kMB},
      {8192 * kMB, 4096 * kMB, 700 * kMB, 700 * kMB},  // ulimit -v, memory.max
      {8192 * kMB, 500 * kMB, 700 * kMB, 500 * kMB},
  };
  for (const auto& c : cases) {
    MemoryStatus m;
    m.totalPhys = c.totalPhys;
    m.availPhys = c.availPhys;
    m.availProcess = c.availProcess;
    EXPECT_EQ(MemoryRoom(m), c.room) << c.totalPhys << " " << c.availPhys << " " << c.availProcess;
  }
}

TEST(MemoryShortage, ToldWithTheRoomThatTheLimitLeaves) {
  ScriptedPlatform p;
  State st(p);
  p.memory.totalPhys = 16384 * kMB;
  p.memory.availPhys = 12000 * kMB;
  EXPECT_EQ(MemoryShortage(st, "The network does not fit in memory", 1000, "vertices", 900 * kMB), "");
  p.memory.availProcess = 700 * kMB;
  EXPECT_EQ(MemoryShortage(st, "The network does not fit in memory", 1000, "vertices", 900 * kMB),
            "The network does not fit in memory: 1000 vertices need about 901 MB, 700 MB are available.");
  EXPECT_EQ(st.MemoryRefusals, 1);
  EXPECT_THROW(RequireMemory(st, 701 * kMB), std::bad_alloc);
  EXPECT_NO_THROW(RequireMemory(st, 699 * kMB));
  // Small allocations are not asked about.
  p.memory.availProcess = 0;
  EXPECT_NO_THROW(RequireMemory(st, kLargeAllocation - 1));
  EXPECT_THROW(RequireMemory(st, kLargeAllocation), std::bad_alloc);
}

class RunWithinMemoryTest : public test::FolderTest {
 protected:
  template <class T>
  static T* Add(std::vector<std::unique_ptr<T>>& list, T*& current, std::int32_t& counter) {
    list.push_back(std::make_unique<T>());
    list.back()->oznaka_tabele = counter++;
    current = list.back().get();
    return current;
  }
};

// A command that runs out of memory, or that any other exception stops,
// leaves the objects as they were: what it added goes, the current objects
// and the numbers come back, and its report block is closed. The outcome
// tells a shortage from an error, with what the error said.
TEST_F(RunWithinMemoryTest, CommandThatThrowsIsUndone) {
  net1* net = st.NewEmptyNetwork(5, 0);
  clu1* part = Add(st.Partitions, st.CurrentPartition, st.PartitionCounter);
  clu1* second = Add(st.Partitions, st.CurrentPartition, st.PartitionCounter);
  vec* vector = Add(st.Vectors, st.CurrentVector, st.VectorCounter);
  st.CurrentPartition = part;
  st.SecondPartition = second;
  const struct {
    const char* name;
    std::function<void()> raise;
    CommandOutcome::End end;
    const char* error;
  } cases[] = {
      {"bad_alloc", [] { throw std::bad_alloc(); }, CommandOutcome::End::OutOfMemory, ""},
      {"length_error", [] { throw std::length_error("vector"); }, CommandOutcome::End::OutOfMemory, ""},
      {"runtime_error", [] { throw std::runtime_error("TridiagEigen: eigen decomposition failed"); },
       CommandOutcome::End::Error, "TridiagEigen: eigen decomposition failed"},
      {"logic_error", [] { throw std::out_of_range("vector::_M_range_check"); }, CommandOutcome::End::Error,
       "vector::_M_range_check"},
      {"not an exception class", [] { throw 42; }, CommandOutcome::End::Error, "unknown error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandOutcome outcome = RunWithinMemory(st, [&] {
      BeginCommand(st, "Huge");
      st.NewEmptyNetwork(7, 0);
      Add(st.Partitions, st.CurrentPartition, st.PartitionCounter);
      st.SecondPartition = st.CurrentPartition;
      Add(st.Vectors, st.CurrentVector, st.VectorCounter);
      Add(st.Hierarchies, st.CurrentHierarchy, st.HierarchyCounter);
      c.raise();
    });
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.end, c.end);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(st.Networks.size(), 1u);
    EXPECT_EQ(st.Partitions.size(), 2u);
    EXPECT_EQ(st.Vectors.size(), 1u);
    EXPECT_TRUE(st.Hierarchies.empty());
    EXPECT_EQ(st.CurrentNetwork, net);
    EXPECT_EQ(st.CurrentPartition, part);
    EXPECT_EQ(st.SecondPartition, second);
    EXPECT_EQ(st.CurrentVector, vector);
    EXPECT_EQ(st.CurrentHierarchy, nullptr);
    EXPECT_EQ(st.NetworkCounter, 2);
    EXPECT_EQ(st.PartitionCounter, 3);
    EXPECT_EQ(st.HierarchyCounter, 1);
    EXPECT_FALSE(st.report.stopAndExitVisible);
  }
  // A current object that the command disposed before it ran out is not
  // brought back: the first of its list stands for it.
  EXPECT_FALSE(RunWithinMemory(st, [&] {
    st.Partitions.erase(st.Partitions.begin());
    throw std::bad_alloc();
  }));
  EXPECT_EQ(st.CurrentPartition, second);
  // A command that runs through keeps what it made.
  EXPECT_TRUE(RunWithinMemory(st, [&] { st.NewEmptyNetwork(3, 0); }));
  EXPECT_EQ(st.Networks.size(), 2u);
}

// Lines that no longer fit: the pool throws with every line before it kept
// and walkable, so that the network stays whole for its owner. Run in a
// child process whose address space ends a little above what it uses.
TEST(MemoryLimits, StoreKeepsTheLinesItHadWhenAPoolBlockFails) {
  VEXAL_SKIP_WITHOUT_ADDRESS_LIMITS();
  const test::ChildEnd end = test::RunLimited(RLIMIT_AS, 64 * kMB, [] {
    LineDescriptions descriptions;
    std::unique_ptr<net1> net = MakeNetwork(1000, 0, true, &descriptions);
    std::size_t added = 0;
    try {
      for (;;) {
        const int a = static_cast<int>(added % 1000) + 1, b = static_cast<int>(added * 7 % 1000) + 1;
        AddLine(*net, a, b, 1, 1, 1.0, false, {}, 0);
        ++added;
      }
    } catch (const std::bad_alloc&) {
    }
    // Each line stands in the rings of both its ends, a loop once.
    std::size_t walked = 0, ends = 0, atVertices = 0;
    ForEachLine(*net, [&](linesp x) {
      ++walked;
      ends += net->L(x).loop() ? 1 : 2;
    });
    for (int v = 1; v <= 1000; ++v) ForEachLineAtVertex(*net, v, ModeAll, [&](linesp) { ++atVertices; });
    // No slot was handed out for the line that failed: every slot below
    // the top has its record.
    std::size_t live = 0;
    for (linesp x = 1; x < net->pool.top(); ++x) live += LinePool::Live(net->L(x));
    int failed = 0;
    if (added == 0) failed |= 1;
    if (net->LineCount() != added || walked != added || live != added || net->pool.dead() != 0) failed |= 2;
    if (atVertices != ends) failed |= 4;
    return failed;
  });
  ASSERT_TRUE(end.exited) << "the child ended by " << end.Text();
  EXPECT_EQ(end.status, 0) << "1 nothing added, 2 lines lost or counted wrong, 4 rings broken";
}

// A line whose description does not fit (the line editor adds lines with
// a label) is not added: the network keeps the lines it had, in their
// rings, and the list of descriptions its nodes. The list is full to its
// capacity, so that the new text has it grow by a block far larger than the
// room left, while a block of lines still fits.
TEST(MemoryLimits, LineWhoseDescriptionDoesNotFitIsNotAdded) {
  VEXAL_SKIP_WITHOUT_ADDRESS_LIMITS();
  LineDescriptions descriptions;
  std::unique_ptr<net1> net = MakeNetwork(10, 0, true, &descriptions);
  AddLine(*net, 1, 2, 1, 1, 1.0, false, "first", 0);
  while (descriptions.size() + 1 < (std::size_t{1} << 18))
    descriptions.Push(std::to_string(descriptions.size()));
  const test::ChildEnd end = test::RunLimited(RLIMIT_AS, 4 * kMB, [&] {
    const std::size_t nodes = descriptions.size();
    try {
      AddLine(*net, 2, 3, 1, 1, 2.0, false, "a text of its own", 0);
      return 1;
    } catch (const std::bad_alloc&) {
    }
    int failed = 0;
    std::size_t atVertices = 0;
    for (int v = 1; v <= 10; ++v) ForEachLineAtVertex(*net, v, ModeAll, [&](linesp) { ++atVertices; });
    if (net->LineCount() != 1 || atVertices != 2 || net->LineLabel(net->l) != "first") failed |= 2;
    if (descriptions.size() != nodes || descriptions.Find("a text of its own") != 0) failed |= 4;
    return failed;
  });
  ASSERT_TRUE(end.exited) << "the child ended by " << end.Text();
  EXPECT_EQ(end.status, 0) << "1 the line fitted, 2 the network changed, 4 the descriptions changed";
}

// Where the system starts no thread (no address space for a thread's
// stack), the pools and tasks do the work on the calling thread with the
// same results.
TEST(MemoryLimits, ThreadsThatCannotStartLeaveTheWorkToTheCaller) {
  VEXAL_SKIP_WITHOUT_ADDRESS_LIMITS();
  const test::ChildEnd end = test::RunLimited(RLIMIT_AS, 2 * kMB, [] {
    int failed = 0;
    std::vector<int> runs(200, 0);
    ForSources(8, 0, 199, [&](int, int s) { ++runs[static_cast<std::size_t>(s)]; });
    if (runs != std::vector<int>(200, 1)) failed |= 1;
    std::atomic<int> steps{0};
    {
      ThreadTeam team(4);
      auto step = [&](int) { ++steps; };
      team.Run(step);
      if (steps != team.size()) failed |= 2;
    }
    bool done = false;
    TaskAside aside([&] { done = true; });
    aside.Wait();
    if (!done) failed |= 4;
    TaskAside failing([] { throw std::bad_alloc(); });
    try {
      failing.Wait();
      failed |= 8;
    } catch (const std::bad_alloc&) {
    }
    return failed;
  });
  ASSERT_TRUE(end.exited) << "the child ended by " << end.Text();
  EXPECT_EQ(end.status, 0) << "1 pieces, 2 team steps, 4 task aside, 8 its failure lost";
}

}  // namespace
}  // namespace vexal
