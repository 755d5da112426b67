// The lines of the exchange files (R, SPSS, tab-delimited): each calls the
// worker of its menu item, which logs itself again with this run's numbers.
#include <string>

#include "core/settings.h"
#include "core/state.h"
#include "core/text.h"
#include "files/rexchange.h"
#include "files/spss.h"
#include "files/tabexport.h"
#include "replay/interpreter.h"

namespace vexal {

namespace {

void RegisterExchangeLines(MacroInterpreters& reg) {
  reg.Add('N', "WTABNET", "#N1 file", [](State& st, MacroLine& l) {
    return ExportNetworkTabDelimited(st, *st.CurrentNetwork, l.Text(1));
  });
  // "<C|V> <object> WTABCLUVEC "<file>" <selection> <kinds> <header style>
  // [V <vector>] [N <network>]": the vector (after a partition, when both
  // kinds were written) and the network of the labels are made current
  // before the table is written; older lines without them use the current
  // ones.
  for (const char kind : {'C', 'V'}) {
    // Selection -1 (all) to 1, kinds 0 (both) to 2, header style of the
    // file dialog's filter.
    reg.Add(kind, "WTABCLUVEC",
            std::string(kind == 'C' ? "#C1" : "#V") + " file si-1..1 i0..2 i0..2" +
                (kind == 'C' ? " =V@3=0? V@3=0 =N? N1" : " =N? N1"),
            [](State& st, MacroLine& l) {
              return ExportPartitionsVectorsTabDelimited(st, l.Text(1), l.Int(2), l.Int(3), l.Int(4));
            });
  }
  reg.Add('N', "WRITER", "rest", [](State& st, MacroLine& l) {
    std::string program;
    if (const WindowSettings* ws = l.Settings()) program = ws->main.LocateRGui;
    program = ConfiguredProgram(l, program, l.Text(0));
    SendObjectsToR(st, st.CurrentNetwork, st.CurrentVector, RSendAll, program);
    return true;
  });
  // The SPSS program of the settings is started, whatever program the line
  // names.
  auto program = [](const MacroLine& l, const std::string& written) {
    std::string configured;
    if (const WindowSettings* ws = l.Settings()) configured = ws->main.LocateSPSS;
    return ConfiguredProgram(l, configured, written.substr(0, 200));
  };
  // A refused export (nothing written) fails the line; a syntax file
  // written for SPSS that could not be started is left for use by hand.
  reg.Add('N', "WRITESPSSNET", "N1 rest", [program](State& st, MacroLine& l) {
    bool written = false;
    SendObjectsToSpss(st, st.CurrentNetwork, nullptr, nullptr, program(l, l.Text(1)),
                      SpssSendCurrent, &written);
    return written;
  });
  reg.Add('V', "WRITESPSSVECPAR", "rest", [program](State& st, MacroLine& l) {
    bool written = false;
    SendObjectsToSpss(st, nullptr, st.CurrentPartition, st.CurrentVector, program(l, l.Text(0)),
                      SpssSendAll, &written);
    return written;
  });
}

}  // namespace

void RegisterExchangeMacroLines(MacroInterpreters& reg) { RegisterExchangeLines(reg); }

}  // namespace vexal
