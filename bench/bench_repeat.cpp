// Repeat Last Command over a series of networks against the same worker
// called directly on each of them:
//   repeat_last_command: the weak components of 1,000 small networks, the
//   logged run on the first and 999 repetitions (the session log is read
//   once), against 1,000 direct calls; best of 8 runs each, taking turns.
//   Each repetition does more than a direct call: its line is read and its
//   object numbers shifted, it runs within the memory guard of a command,
//   and a line of the session log records the run's results (so that a
//   replayed session makes its vectors from its own runs), appended and
//   closed at once like every log line: one append more to the two the
//   worker makes, which is most of the difference where a system call
//   costs several microseconds (a virtual machine).
// Prints a RATIO line, and a CHECK line when both sides made the same
// partitions (a MISMATCH line otherwise).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/components.h"
#include "bench_common.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/repeat.h"
#include "replay/runner.h"

using namespace vexal;

int main(int argc, char** argv) {
  const int networks = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int n = 500;
  ScriptedPlatform platform;
  State st(platform);
  st.RepeatingLastCommand = 1;  // as the Options dialog runs it: quiet
  CreateSessionLogFile(st, ".");
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  for (int k = 0; k < networks; ++k) {
    net1* g = st.NewEmptyNetwork(n, 0);
    g->vsebina = std::to_string(g->oznaka_tabele) + ". g (" + std::to_string(n) + ")";
    const bench::RandomArcs arcs(n, n * 3 / 4, 20261212 + k);
    for (std::size_t e = 0; e < arcs.from.size(); ++e)
      AddLine(*g, arcs.from[e], arcs.to[e], 1, 1, arcs.val[e], true, {}, 0);
  }

  // Each run starts from the same objects: what a run made (the partitions,
  // the result vectors) is disposed again outside the timing, numbers given
  // back, and the report it wrote is emptied. The two sides take turns, so a
  // change of load hits both alike.
  auto disposeMade = [&st] {
    st.report.Clear();
    while (!st.Vectors.empty()) {
      vec* v = st.Vectors.back().get();
      DisposeVector(st, v, false, true);
    }
    while (!st.Partitions.empty()) {
      clu1* c = st.Partitions.back().get();
      DisposePartition(st, c, true, true, false);
    }
  };
  auto direct = [&] {
    for (const auto& g : st.Networks) {
      st.CurrentNetwork = g.get();
      clu1* c = nullptr;
      ComponentPartition(st, c, 1, 1, true);
    }
  };
  auto repeated = [&] {
    MacroRun run(st, rows);
    if (!RunCommandLine(run, "C 1 COMP 1 [1] [1] (" + std::to_string(n) + ")")) std::exit(1);
    platform.AnswerText(std::to_string(networks - 1));
    platform.Answer(Button::No);
    std::int32_t count = 1;
    if (!RepeatLastCommand(st, rows, RepeatFixes{}, count, nullptr) || count != networks - 1) {
      std::fprintf(stderr, "repetitions failed\n");
      std::exit(1);
    }
  };
  double directBest = 1e300, repeatedBest = 1e300;
  for (int r = 0; r < 8; ++r) {
    // Each side first in every other round.
    if (r % 2 == 0) {
      directBest = std::min(directBest, bench::Best(1, direct));
      disposeMade();
    }
    repeatedBest = std::min(repeatedBest, bench::Best(1, repeated));
    disposeMade();
    if (r % 2 == 1) {
      directBest = std::min(directBest, bench::Best(1, direct));
      disposeMade();
    }
  }
  // The partitions each side makes, one per network in order.
  auto made = [&](auto&& run) {
    run();
    std::vector<std::vector<std::int32_t>> classes;
    for (const auto& c : st.Partitions) classes.push_back(c->p);
    disposeMade();
    return classes;
  };
  const auto byRepeat = made(repeated), byCalls = made(direct);
  if (byRepeat.size() == static_cast<std::size_t>(networks) && byRepeat == byCalls)
    std::printf("CHECK repeat_last_command: %d partitions, those of the direct calls\n", networks);
  else
    std::printf("MISMATCH repeat_last_command: %zu partitions, %zu by the direct calls, %s\n", byRepeat.size(),
                byCalls.size(), byRepeat == byCalls ? "the same" : "not the same");
  bench::Ratio("repeat_last_command", repeatedBest, "direct", directBest);
  return 0;
}
