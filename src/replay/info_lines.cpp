// Replay of the lines of the Info reports on networks (with their line
// values and relations), partitions, hierarchies and vectors, and of the
// recoding of line values.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "analysis/linevalues.h"
#include "analysis/netinfo.h"
#include "analysis/objectinfo.h"
#include "core/state.h"
#include "core/text.h"
#include "replay/interpreter.h"
#include "replay/operands.h"

namespace vexal {

namespace {

// Line values all equal have no intervals: the report says so and nothing
// is logged or recoded, so the line fails saying why (a headless run shows
// the message, not the report).
bool LineValuesVary(State& st, const MacroLine& line) {
  double lowest = RealInfinity, highest = -RealInfinity;
  ForEachLine(*st.CurrentNetwork, [&](linesp x) {
    lowest = std::min(lowest, st.CurrentNetwork->L(x).val);
    highest = std::max(highest, st.CurrentNetwork->L(x).val);
  });
  if (highest - lowest >= RealEpsilon || std::isnan(highest - lowest)) return true;
  st.platform.ShowMessage("All line values are equal, there are no intervals: " + line.Where());
  return false;
}

// The network of INFOCLU1 and INFOVEC1 (operand 1, resolved and current)
// must have the dimension of the object reported.
bool NetworkOfDimension(State& st, std::int32_t dimension, const std::string& message) {
  if (st.CurrentNetwork != nullptr && st.CurrentNetwork->dimen == dimension) return true;
  st.platform.ShowMessage(message);
  return false;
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

// INFOCLU1 and INFOVEC1 name the network of the labels after the object.
bool WithNetwork(std::string_view keyword) { return keyword.size() > 7 && keyword[7] == '1'; }

}  // namespace

void RegisterInfoMacroLines(MacroInterpreters& reg) {
  // "N 1 INFONET 1 10 1 (34)": the question is not asked, the numbers are given.
  reg.AddPrefix('N', "INFONET", "N1 si si", [](State& st, MacroLine& line) {
    std::int32_t b = line.Int(2);
    if (b == kAskLineRanking) b = 1;
    return ReportNetworkInfo(st, line.Int(1), b);
  });
  // "N 1 NETINDICES 1 (34)"
  reg.Add('N', "NETINDICES", "N1", [](State& st, MacroLine&) {
    return ReportNetworkIndices(st);
  });
  // "C 2 INFOCLU1 2 1 0 1 1 (34)" / "C 2 INFOCLU2 2 0 1 1 (34)"
  reg.AddPrefix(
      'C', "INFOCLU",
      [](std::string_view keyword) { return WithNetwork(keyword) ? "C1 N1 si si si" : "C1 si si si"; },
      [](State& st, MacroLine& line) {
        clu1* c = line.operands[0].partition;
        if (c == nullptr) return false;
        const bool withNetwork = WithNetwork(line.keyword);
        if (withNetwork &&
            !NetworkOfDimension(st, c->dimen, "Network of same dimension as partition must be selected!"))
          return false;
        st.CurrentPartition = c;
        const std::size_t k = withNetwork ? 2 : 1;
        const std::int32_t count = line.Int(k), start = line.Int(k + 1);
        // A replay never asks.
        const std::int32_t minFrequency = std::max(line.Int(k + 2), 0);
        auto report = [&] { ReportPartitionInfo(st, &c->p, count, start, minFrequency); };
        if (withNetwork) report();
        else WithoutNetwork(st, report);
        return true;
      });
  // "H 1 INFOHIE 1 1 (20)": the same report as the menu command gives.
  reg.Add('H', "INFOHIE", "H si", [](State& st, MacroLine& line) {
    // A hierarchy whose nodes are no numbers has nothing to count: the line fails.
    return ReportPartitionInfo(st, nullptr, 0, 0, std::max(line.Int(1), 0));
  });
  // "V 1 INFOVEC1 1 2  0 1 #4" / "V 1 INFOVEC2 1 0 1 #4": the dividing
  // values (or "#<classes>") are the rest of the line.
  reg.AddPrefix(
      'V', "INFOVEC",
      [](std::string_view keyword) { return WithNetwork(keyword) ? "V N1 si si rest" : "V si si rest"; },
      [](State& st, MacroLine& line) {
        vec* v = line.operands[0].vector;
        if (v == nullptr) return false;
        const bool withNetwork = WithNetwork(line.keyword);
        if (withNetwork &&
            !NetworkOfDimension(st, v->dimen, "Network of same dimension as vector must be selected!"))
          return false;
        const std::size_t k = withNetwork ? 2 : 1;
        const std::string& values = line.Text(k + 2);
        if (!values.empty() && !DividingValuesOperand(st, line, values)) return false;
        st.CurrentVector = v;
        const std::int32_t count = line.Int(k);
        std::int32_t start = line.Int(k + 1);
        if (start == kAskVectorRanking) start = 1;
        st.CurrentLine = values.empty() ? "#1" : values;
        auto report = [&] { ReportVectorInfo(st, count, start); };
        if (withNetwork) report();
        else WithoutNetwork(st, report);
        return true;
      });
  // "N 1 INFOLINES 1 1.5 3": the dividing values are the rest of the line.
  reg.Add('N', "INFOLINES", "N1 rest", [](State& st, MacroLine& line) {
    if (!DividingValuesOperand(st, line, line.Text(1))) return false;
    if (!CurrentNetworkHasLines(st) || !LineValuesVary(st, line)) return false;
    st.CurrentLine = line.Text(1);
    int flag = 1;
    ReportLineValues(st, kReportLineValues, flag);
    return true;
  });
  // "N 2 RECODEN 1 1 \"1.5 3\" (4)": reports and recodes without asking; the
  // flag says whether a new network was made.
  reg.Add('N', "RECODEN", "N1 i0..1 w", [](State& st, MacroLine& line) {
    if (!DividingValuesOperand(st, line, line.Text(2))) return false;
    if (!CurrentNetworkHasLines(st) || !LineValuesVary(st, line)) return false;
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
