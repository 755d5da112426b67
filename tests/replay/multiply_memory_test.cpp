// Products of networks run short of memory: a product reads its inputs with
// their rings sorted by neighbour, and keeps them so once it is made. One
// that is refused (its result counted too large for the room left) or
// undone (an allocation failing on the way) leaves its inputs as they were:
// the same rings walked in the same order, the same bytes written, no
// object of its own and the memory it took given back.
//
// Each product runs in child processes under data limits from a little
// above what the process holds up to what the product takes, with the
// system's memory query, which counts the data limit: at the low rooms the
// product is refused by its count, at the higher ones an allocation fails.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/memory_limit.h"
#include "common/test_folder.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "platform/platform.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace multiply_memory {

constexpr int kVertices = 3000;

// A network whose lines come in random order, so that no ring is in the
// order of its neighbours: arcs and edges of two relations, loops, multiple
// lines, values of both signs and some line labels. `rows` > 0 makes a
// 2-mode network with every line between a row and a column. Some 20 lines
// at a vertex: a product of two such networks has far more lines than
// either, so that it can run short after it has read its inputs.
std::string NetworkText(unsigned seed, int rows = 0) {
  std::mt19937 rng(seed);
  auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
  std::string text = "*Vertices " + std::to_string(kVertices) +
                     (rows > 0 ? " " + std::to_string(rows) : std::string()) + "\r\n";
  for (int v = 1; v <= kVertices; ++v) text += std::to_string(v) + " \"v" + std::to_string(v) + "\"\r\n";
  for (const char* section : {"*Arcs :", "*Edges :"})
    for (int relation = 1; relation <= 2; ++relation) {
      text += section + std::to_string(relation) + " \"r" + std::to_string(relation) + "\"\r\n";
      for (int k = 0; k < 15000; ++k) {
        const int a = rows > 0 ? pick(1, rows) : pick(1, kVertices);
        const int b = rows > 0 ? pick(rows + 1, kVertices) : k % 50 == 0 ? a : pick(1, kVertices);
        const std::string line = std::to_string(a) + " " + std::to_string(b) + " " +
                                 std::to_string(pick(-9, 30)) + (k % 20 == 0 ? " l \"x\"" : "") + "\r\n";
        text += line;
        if (k % 25 == 0) text += line;  // a multiple line
      }
    }
  return text;
}

// Every ring of every network as a walk meets its lines.
std::vector<linesp> Walks(const State& st) {
  std::vector<linesp> walks;
  for (const auto& net : st.Networks)
    for (int v = 1; v <= net->dimen; ++v) {
      ForEachLineAtVertex(*net, v, ModeAll, [&](linesp x) { walks.push_back(x); });
      walks.push_back(NilLine);
    }
  return walks;
}

// The system's memory query, which counts the process's data limit, over
// scripted dialogs.
class LimitedPlatform : public ScriptedPlatform {
 public:
  MemoryStatus QueryMemory() override { return QuerySystemMemory(); }
};

// How a run in a child ended.
enum Outcome : int {
  kRefused = 0,    // refused by the count of its result, everything as it was
  kUndone = 1,     // undone when an allocation failed, everything as it was
  kFinished = 10,  // the product was made
  kRingsChanged = 20,
  kObjectsLeft = 21,
  kMemoryKept = 22,
  kWrittenDiffers = 23,
  kNotWritten = 24,
  kNoLimit = 125,
};

struct Case {
  const char* name;
  int rows;  // of the first input, and the columns of the second: 2-mode inputs
  std::string line;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class MultiplyMemory : public ::testing::TestWithParam<Case> {
 protected:
  // The written networks of the state, one file after the other.
  std::string Written(State& st, const std::string& name) {
    std::string bytes;
    for (std::size_t k = 0; k < st.Networks.size(); ++k) {
      const std::string file = (folder_ / (name + std::to_string(k) + ".net")).string();
      if (!WriteNetworkFile(st, *st.Networks[k], file, 0)) return "not written";
      std::ifstream in(file, std::ios::binary);
      bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bytes;
  }

  test::TempFolder folder_;
};

TEST_P(MultiplyMemory, RefusedOrUndoneLeavesTheInputsAsTheyWere) {
  if (!VEXAL_ADDRESS_LIMITS_WORK) GTEST_SKIP() << "a data limit does not go with the address sanitizer";
  const Case& c = GetParam();
  LimitedPlatform p;
  State st(p);
  st.WorkingDirectory = folder_.path().string();
  CreateSessionLogFile(st, folder_.path().string());
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  for (const unsigned seed : {1u, 2u}) {
    const std::string file = (folder_ / ("g" + std::to_string(seed) + ".net")).string();
    test::WriteFile(file, NetworkText(seed, seed == 1 || c.rows == 0 ? c.rows : kVertices - c.rows));
    int kind = 0;
    std::int32_t m = 0;
    ASSERT_TRUE(ReadNetworkFile(st, file, kind, m));
  }
  const std::vector<linesp> walks = Walks(st);
  const std::string written = Written(st, "before");

  auto attempt = [&](std::uint64_t room) {
    return test::RunInChild([] { return 0; }, [&]() -> int {
      // What the product takes from here on counts against the limit: the
      // holes of the heap are filled and larger blocks mapped afresh.
      malloc_trim(0);
      for (std::size_t free = mallinfo2().fordblks; free > (64 << 10);) {
        if (std::malloc(4096) == nullptr || mallinfo2().fordblks >= free) break;
        free = mallinfo2().fordblks;
      }
      mallopt(M_MMAP_THRESHOLD, 4096);
      const std::uint64_t held = test::StatusBytes("VmData:");
      const auto inUse = [] { return std::uint64_t{mallinfo2().uordblks} + mallinfo2().hblkhd; };
      const std::uint64_t used = inUse();
      if (!test::SetSoftDataLimit(held + room)) return kNoLimit;
      const std::size_t networks = st.Networks.size();
      if (RunMacroFile(st, rows, "", MacroOffsets{}, c.line)) return kFinished;
      const std::uint64_t after = test::StatusBytes("VmData:");
      // The checks take room of their own.
      if (!test::SetSoftDataLimit(held + (std::uint64_t{64} << 20))) return kNoLimit;
      if (Walks(st) != walks) return kRingsChanged;
      if (st.Networks.size() != networks) return kObjectsLeft;
      // Freed blocks that the allocator keeps in its per-thread cache can
      // hold the top of the heap, so that the data size stays up although
      // everything was freed: memory is kept when the bytes in use grew too.
      if (after > held + (std::uint64_t{512} << 10) && inUse() > used + (std::uint64_t{512} << 10))
        return kMemoryKept;
      bool refused = false;
      for (const std::string& text : p.MessageTexts())
        refused = refused || text.rfind("The result does not fit in memory", 0) == 0;
      const std::string now = Written(st, "after");
      if (now == "not written") return kNotWritten;
      if (now != written) return kWrittenDiffers;
      return refused ? kRefused : kUndone;
    });
  };
  // Rooms doubling from 64 KB up to the first that lets the product finish,
  // then six between the last two, where its late allocations fail.
  std::string outcomes, faults;
  int refused = 0, undone = 0, finished = 0;
  auto note = [&](std::uint64_t room) {
    const test::ChildEnd end = attempt(room);
    const std::string at = " " + std::to_string(room >> 10) + "K:" + (end.exited ? std::to_string(end.status) : end.Text());
    outcomes += at;
    if (!end.exited || (end.status != kRefused && end.status != kUndone && end.status != kFinished)) faults += at;
    refused += end.exited && end.status == kRefused;
    undone += end.exited && end.status == kUndone;
    finished += end.exited && end.status == kFinished;
    return end.exited && end.status == kFinished;
  };
  std::uint64_t room = 64 << 10, below = 0;
  for (; room <= (std::uint64_t{1} << 30) && !note(room); room *= 2) below = room;
  for (int k = 1; k <= 6; ++k) note(below + (room - below) * static_cast<std::uint64_t>(k) / 7);
  EXPECT_EQ(faults, "") << c.line
                        << " (0 refused, 1 undone, 10 finished, 20 rings changed, 21 objects left, "
                           "22 memory kept, 23 written differs, 24 not written):"
                        << outcomes;
  EXPECT_GT(refused, 0) << outcomes;
  EXPECT_GT(undone, 0) << outcomes;
  EXPECT_GT(finished, 0) << outcomes;
}

const std::string kN = " (" + std::to_string(kVertices) + ")";

INSTANTIATE_TEST_SUITE_P(
    Products, MultiplyMemory,
    ::testing::Values(Case{"TwoNetworks", 0, "N 3 MULTIPLYNET 1 2 1" + kN},
                      Case{"NetworkTimesItself", 0, "N 3 MULTIPLYNET 1 1 1" + kN},
                      Case{"TwoModeNetworks", 1000, "N 3 MULTIPLYNET 1 2 22 (2000)"},
                      Case{"AffiliationRowsValued", 1000, "N 3 AFFILMULT 1 TRUE FALSE (1000)"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace multiply_memory
}  // namespace vexal
