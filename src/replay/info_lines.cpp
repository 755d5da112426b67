// Replay of the lines of the Info reports on networks (with their line
// values and relations), partitions, hierarchies and vectors, and of the
// recoding of line values.
#include <algorithm>
#include <string>

#include "analysis/linevalues.h"
#include "analysis/netinfo.h"
#include "analysis/objectinfo.h"
#include "core/state.h"
#include "core/text.h"
#include "replay/interpreter.h"
#include "replay/operands.h"

namespace vexal {

namespace {

// Reads "<a> <b> ..." signed fields from the line's position on.
std::int32_t SignedFieldAt(MacroLine& line) {
  return StrToIntOrZero(NextSignedField(line.text, line.pos));
}

// The network operand of INFOCLU1 and INFOVEC1: resolved and made current,
// and of the dimension of the object reported.
bool NetworkOfDimension(State& st, MacroLine& line, std::int32_t dimension,
                        const std::string& message) {
  const std::int32_t m = StrToIntOrZero(NextToken(line.text, line.pos));
  if (line.Resolve('N', MacroRole::Network, m) == 0 || st.CurrentNetwork == nullptr ||
      st.CurrentNetwork->dimen != dimension) {
    st.platform.ShowMessage(message);
    return false;
  }
  return true;
}

// Runs a report without the current network: a line written without one
// (INFOCLU2, INFOVEC2) must not come back as its variant with one because a
// network of the same size is current now.
template <class F>
void WithoutNetwork(State& st, F report) {
  net1* net = st.CurrentNetwork;
  st.CurrentNetwork = nullptr;
  report();
  if (st.CurrentNetwork == nullptr) st.CurrentNetwork = net;
}

}  // namespace

void RegisterInfoMacroLines(MacroInterpreters& reg) {
  // "N 1 INFONET 1 10 1 (34)": the question is not asked, the numbers are given.
  reg.AddPrefix('N', "INFONET", "N1", [](State& st, MacroLine& line) {
    const std::int32_t a = SignedFieldAt(line);
    std::int32_t b = SignedFieldAt(line);
    if (b == kAskLineRanking) b = 1;
    ReportNetworkInfo(st, a, b);
    return true;
  });
  // "N 1 NETINDICES 1 (34)"
  reg.Add('N', "NETINDICES", "N1", [](State& st, MacroLine&) {
    ReportNetworkIndices(st);
    return true;
  });
  // "C 2 INFOCLU1 2 1 0 1 1 (34)" / "C 2 INFOCLU2 2 0 1 1 (34)"
  reg.AddPrefix('C', "INFOCLU", "C1", [](State& st, MacroLine& line) {
    clu1* c = st.CurrentPartition;
    if (c == nullptr) return false;
    const bool withNetwork = line.keyword.size() > 7 && line.keyword[7] == '1';
    if (withNetwork && !NetworkOfDimension(st, line, c->dimen,
                                           "Network of same dimension as partition must be selected!"))
      return false;
    const std::int32_t count = SignedFieldAt(line);
    const std::int32_t start = SignedFieldAt(line);
    std::int32_t minFrequency = SignedFieldAt(line);
    if (minFrequency < 0) minFrequency = 0;  // a replay never asks
    auto report = [&] { ReportPartitionInfo(st, &c->p, count, start, minFrequency); };
    if (withNetwork) report();
    else WithoutNetwork(st, report);
    return true;
  });
  // "H 1 INFOHIE 1 1 (20)": the same report as the menu command gives.
  reg.Add('H', "INFOHIE", "H", [](State& st, MacroLine& line) {
    std::int32_t minFrequency = SignedFieldAt(line);
    if (minFrequency < 0) minFrequency = 0;
    // The report tells of hierarchies it cannot count; the line is done.
    ReportPartitionInfo(st, nullptr, 0, 0, minFrequency);
    return true;
  });
  // "V 1 INFOVEC1 1 2  0 1 #4" / "V 1 INFOVEC2 1 0 1 #4"
  reg.AddPrefix('V', "INFOVEC", "V", [](State& st, MacroLine& line) {
    vec* v = st.CurrentVector;
    if (v == nullptr) return false;
    const bool withNetwork = line.keyword.size() > 7 && line.keyword[7] == '1';
    if (withNetwork && !NetworkOfDimension(st, line, v->dimen,
                                           "Network of same dimension as vector must be selected!"))
      return false;
    const std::int32_t count = SignedFieldAt(line);
    std::int32_t start = SignedFieldAt(line);
    if (start == kAskVectorRanking) start = 1;
    std::size_t p = line.pos;
    while (p < line.text.size() && line.text[p] == ' ') ++p;
    std::string text(line.text.substr(std::min(p, line.text.size()), 300));
    st.CurrentLine = text.empty() ? "#1" : text;
    auto report = [&] { ReportVectorInfo(st, count, start); };
    if (withNetwork) report();
    else WithoutNetwork(st, report);
    return true;
  });
  // "N 1 INFOLINES 1 1.5 3": the dividing values are the rest of the line.
  reg.Add('N', "INFOLINES", "N1 rest", [](State& st, MacroLine& line) {
    if (!CurrentNetworkHasLines(st)) return false;
    st.CurrentLine = line.Text(1);
    int flag = 1;
    ReportLineValues(st, kReportLineValues, flag);
    return true;
  });
  // "N 2 RECODEN 1 1 \"1.5 3\" (4)": reports and recodes without asking.
  reg.Add('N', "RECODEN", "N1 i w", [](State& st, MacroLine& line) {
    st.CurrentLine = line.Text(2);
    int flag = line.Int(1);
    return ReportLineValues(st, kRecodeLineValues, flag);
  });
  // "N 1 INFOMULNET 1 (4)"
  reg.Add('N', "INFOMULNET", "N1", [](State& st, MacroLine&) {
    if (!CurrentNetworkHasLines(st)) return false;
    ReportRelations(st);
    return true;
  });
}

}  // namespace vexal
