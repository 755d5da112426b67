// A long macro replayed through the rows against the same workers called
// directly:
//   macro_replay: 100,000 lines, each making a partition (CONSTANTC, or CAN
//   and BIN of an earlier partition), every partition kept, so each operand
//   is looked up among up to 100,000 partitions.
// Prints a RATIO line.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/partition_ops.h"
#include "objects/partitions.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

using namespace vexal;

namespace {

// Line k (1-based) makes partition k; `source[k]` is the earlier partition it
// is made from (0 for CONSTANTC).
struct Step {
  int op = 0;  // 0 CONSTANTC, 1 CAN, 2 BIN
  int source = 0;
};

// The time of one run of `make`; every partition is disposed again (numbers
// given back) after it, and the report the commands wrote is emptied,
// outside the timing, so that each run starts from the same objects and
// the report does not grow by every run before.
template <class F>
double TimeOnce(State& st, F&& make) {
  const auto t0 = std::chrono::steady_clock::now();
  make();
  const double seconds = bench::SecondsSince(t0);
  while (!st.Partitions.empty()) {
    clu1* c = st.Partitions.back().get();
    DisposePartition(st, c, true, true, false);
  }
  st.report.Clear();
  // The heap tidies the 100,000 freed partitions now, not in the next run's
  // first large allocation (the replay's read buffer), which would charge one
  // side with the other's disposal.
  malloc_trim(0);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int n = 8;
  std::mt19937_64 rng(20261212);
  std::vector<Step> steps(static_cast<std::size_t>(lines) + 1);
  std::string macro;
  const std::string dim = " (" + std::to_string(n) + ")";
  for (int k = 1; k <= lines; ++k) {
    Step& s = steps[static_cast<std::size_t>(k)];
    s.op = k == 1 ? 0 : static_cast<int>(rng() % 3);
    // Half of the operands are the previous partition, half any earlier one.
    if (s.op != 0) s.source = rng() % 2 ? k - 1 : 1 + static_cast<int>(rng() % (k - 1));
    const std::string head = "C " + std::to_string(k);
    switch (s.op) {
      case 0: macro += head + " CONSTANTC " + std::to_string(k % 5) + dim + "\n"; break;
      case 1: macro += head + " CAN " + std::to_string(s.source) + " [0]" + dim + "\n"; break;
      default: macro += head + " BIN " + std::to_string(s.source) + " [1-2]" + dim + "\n"; break;
    }
  }
  {
    std::ofstream f("macro_replay.mcr");
    f << macro;
  }

  ScriptedPlatform platform;
  State st(platform);
  CreateSessionLogFile(st, ".");
  MacroInterpreters rows;
  RegisterMacroLines(rows);

  auto direct = [&] {
    std::vector<clu1*> made(static_cast<std::size_t>(lines) + 1, nullptr);
    for (int k = 1; k <= lines; ++k) {
      const Step& s = steps[static_cast<std::size_t>(k)];
      const clu1* from = made[static_cast<std::size_t>(s.source)];
      clu1* c = s.op == 0   ? CreateConstantPartition(st, n, k % 5)
                : s.op == 1 ? CanonizePartition(st, from, true)
                            : BinarizePartition(st, from, "1-2");
      if (c == nullptr) std::exit(1);
      made[static_cast<std::size_t>(k)] = c;
    }
  };

  auto replayed = [&] {
    if (!RunMacroFile(st, rows, "macro_replay.mcr", OffsetsFromCounters(st)) ||
        st.Partitions.size() != static_cast<std::size_t>(lines)) {
      std::fprintf(stderr, "macro failed\n");
      std::exit(1);
    }
  };
  // Best of six runs each, taking turns, each side first in every other
  // round, so a change of load hits both alike.
  double directBest = 1e300, replayedBest = 1e300;
  for (int r = 0; r < 6; ++r) {
    if (r % 2 == 0) directBest = std::min(directBest, TimeOnce(st, direct));
    replayedBest = std::min(replayedBest, TimeOnce(st, replayed));
    if (r % 2 == 1) directBest = std::min(directBest, TimeOnce(st, direct));
  }
  bench::Ratio("macro_replay", replayedBest, "direct", directBest);
  return 0;
}
