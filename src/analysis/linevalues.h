// The frequency distribution of a network's line values over intervals, the
// recoding of line values into interval numbers, and the table of relations.
#pragma once

namespace vexal {

class State;

// What ReportLineValues does after the table.
enum LineValuesMode : int {
  kReportLineValues = 0,  // report only (INFOLINES)
  kOfferRecoding = 1,     // report, then ask whether to recode
  kRecodeLineValues = 2,  // report and recode without asking (RECODEN)
};

// Info > Network > Line Values and Net > Transform > Line Values > Recode on
// the current network: asks the dividing values (InputDividingValues; its
// answer is taken from State::CurrentLine when that is not empty, and a
// typed answer is kept there), reports the frequencies of the intervals and,
// by the mode, recodes every line value into its interval's number (1 ..
// k + 1): in a copy that becomes current when newNetwork is 1, else in the
// network itself. Recoding in mode 1 asks first; above LargeNetworkLimit
// vertices it also asks whether to leave the original unchanged, which sets
// newNetwork. True when the lines were recoded.
bool ReportLineValues(State& st, int mode, int& newNetwork);

// Info > Network > Multiple Relations: for every relation number in use the
// numbers of arcs, edges and lines and the relation's name; result slot 1 is
// the number of relation numbers in use; INFOMULNET line. Nothing without a
// current network with lines.
void ReportRelations(State& st);

}  // namespace vexal
