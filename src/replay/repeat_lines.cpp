// Replay of the lines of Repeat Last Command's result vectors: the results
// of each run recorded (REPEATRESULTS) and the vectors made of them
// (REPEATVEC), so that a replay collects the results of its own runs.
#include <string>

#include "core/dialogs.h"
#include "core/state.h"
#include "replay/interpreter.h"
#include "replay/repeat.h"

namespace vexal {

void RegisterRepeatMacroLines(MacroInterpreters& reg) {
  // "V 0 REPEATRESULTS 2": the results now in force are those of run 2.
  reg.Add('V', "REPEATRESULTS", "si", [](State& st, MacroLine& line) {
    const std::int32_t run = line.Int(0);
    if (RecordRepeatResults(st, run)) return true;
    ShowWarning(st, line.Where() + "\nRun " + std::to_string(run) + " of a repetition is out of order: the next is run " +
                        std::to_string(st.RepeatResults.size()) + ".");
    return false;
  });
  // "V 4 REPEATVEC COMP 2 (3)": the second result of COMP over the three
  // runs recorded.
  reg.Add('V', "REPEATVEC", "t i", [](State& st, MacroLine& line) {
    const std::string& keyword = line.Text(0);
    const int r = line.Int(1);
    const std::size_t values = KeywordResultNames(keyword).size();
    const std::size_t runs = st.RepeatResults.size();
    std::string problem;
    if (values == 0) problem = keyword + " gives no results to collect.";
    else if (r < 1 || static_cast<std::size_t>(r) > values)
      problem = "The results of " + keyword + " are numbered 1 to " + std::to_string(values) + ".";
    else if (runs == 0) problem = "No runs of a repetition were recorded before.";
    else if (line.dimension >= 0 && static_cast<std::size_t>(line.dimension) != runs)
      problem = "The vector takes the results of " + std::to_string(line.dimension) + " runs, but " +
                std::to_string(runs) + " were recorded.";
    if (problem.empty()) return RepeatResultVector(st, keyword, r) != nullptr;
    ShowWarning(st, line.Where() + "\n" + problem);
    return false;
  });
}

}  // namespace vexal
