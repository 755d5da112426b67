// Replay of the lines of the structural analysis commands: components,
// degrees and cores, depth partitions, numberings, centralities and the
// Info reports on networks, partitions, hierarchies and vectors.
#include "analysis/centrality.h"
#include "analysis/components.h"
#include "analysis/degrees.h"
#include "analysis/netinfo.h"
#include "analysis/numberings.h"
#include "analysis/objectinfo.h"
#include "core/dialogs.h"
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

void RegisterAnalysisMacroLines(MacroInterpreters& reg) {
  // "C 3 COMP 1 [1] [2] (120)": the minimum keeps its sign (a negative one
  // counts every component, as 1 does, and is logged as written).
  reg.Add('C', "COMP", "N1 i si", [](State& st, MacroLine& line) {
    int kind = 0;
    if (!ComponentKindOperand(st, line, 1, kind)) return false;
    ComponentPartition(st, st.CurrentPartition, kind, line.Int(2), true);
    return true;
  });
  // "C 3 DEGC 1 [0] (34)"
  reg.Add('C', "DEGC", "N1 i", [](State& st, MacroLine& line) {
    if (!DirectionOperand(st, line, 1)) return false;
    return DegreePartition(st, st.CurrentPartition, st.LineDirectionMode);
  });
  // "C 3 CORE 1 [2] (34)"
  reg.Add('C', "CORE", "N1 i", [](State& st, MacroLine& line) {
    if (!DirectionOperand(st, line, 1)) return false;
    return CorePartition(st, st.CurrentPartition);
  });
  // "C 3 DEP 1 (34)"
  reg.Add('C', "DEP", "N1", [](State& st, MacroLine&) {
    if (DepthPartition(st, st.CurrentPartition) < 1) {
      st.platform.ShowMessage("Depth partition not possible!");
      return false;
    }
    return true;
  });
  // "P 2 NUMB 1 [2 2] (34)"
  reg.Add('P', "NUMB", "N1 i i", [](State& st, MacroLine& line) {
    return ComputeSearchNumbering(st, line.Int(1), line.Int(2) & 0xff);
  });
  // "P 2 RCM 1 0 (34)"
  reg.Add('P', "RCM", "N1 i", [](State& st, MacroLine& line) {
    return ComputeRcmNumbering(st, line.Int(1));
  });
  // "V 1 BETWEEN 1 (34)"
  reg.Add('V', "BETWEEN", "N1", [](State& st, MacroLine&) {
    return ComputeBetweennessCentrality(st);
  });
  // "V 1 CLOSE 1 [2] (34)"
  reg.Add('V', "CLOSE", "N1 i", [](State& st, MacroLine& line) {
    if (!DirectionOperand(st, line, 1)) return false;
    return ComputeClosenessCentrality(st, st.LineDirectionMode);
  });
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
}

}  // namespace vexal
