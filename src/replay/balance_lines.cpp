// Replay of the lines of the signed-network partitionings: one row for every
// keyword that begins with BALANCE; its ninth and tenth characters choose the
// worker ("2M", "1M", "1P", anything else the first criterion).
#include <string>

#include "blockmodel/signed_balance.h"
#include "core/bracket.h"
#include "replay/interpreter.h"

namespace vexal {

void RegisterBalanceMacroLines(MacroInterpreters& reg) {
  // "C 4 BALANCE 1 2 [100 0.500 0 1 0 0] (6)": repetitions, alpha, null
  // blocks, minimum (row) cluster size, the fifth field (location of the null
  // blocks, or the minimum column cluster size), penalty. Each field keeps
  // its sign, so that a value the panel refuses ([-5 ...]) is refused here
  // with the panel's message instead of running as another value.
  reg.AddPrefix('C', "BALANCE", "N1 C1 si sr si si si sr", [](State& st, MacroLine& line) {
    const std::string which = line.keyword.size() > 7 ? line.keyword.substr(7, 2) : "";
    SignedArguments a;
    // The session's other solutions of equal error follow as lines of their own.
    a.equalSolutionsKept = false;
    a.repetitions = line.Int(2);
    // The panel holds its reals in single precision: the line's values run
    // as the panel would have run them.
    a.alpha = static_cast<double>(static_cast<float>(line.Real(3)));
    a.nullBlocks = line.Int(4);
    a.minSize = line.Int(5);
    a.penalty = static_cast<double>(static_cast<float>(line.Real(7)));
    SignedWorker w = SignedWorker::Balance;
    if (which == "2M") {
      w = SignedWorker::TwoMode;
      a.minColSize = line.Int(6);
    } else if (which == "1M" || which == "1P") {
      w = SignedWorker::Relaxed;
      a.relaxed = true;
      a.location = line.Int(6);
      a.positiveDiagonal = which == "1P";
    } else {
      // The first criterion reads none of the other fields.
      a.nullBlocks = 0;
      a.penalty = 0;
    }
    if (!CheckSignedArguments(st, w, a)) return false;
    BeginCommand(st, SignedCommandTitle(w, a));
    RunSignedWorker(st, w, a);
    EndCommand(st);
    return true;
  });
}

}  // namespace vexal
