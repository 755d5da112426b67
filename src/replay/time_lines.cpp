// The lines of the time events networks and the networks in time: each calls
// the worker of its menu item, which logs itself again with this run's numbers.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/state.h"
#include "core/text.h"
#include "files/netintime.h"
#include "files/timeevents.h"
#include "replay/interpreter.h"
#include "replay/operands.h"

namespace vexal {

namespace {

// The test of the menu items before writing or cutting a network in time:
// each vertex and line has a time record (the first that has none is
// named); a network without vertex records says so too.
bool TimeRecordsHeld(State& st) { return CurrentNetworkHasVertexData(st) && CheckTimeRecords(st); }

}  // namespace

void RegisterTimeMacroLines(MacroInterpreters& reg) {
  reg.Add('N', "RDTIM", "file", [](State& st, MacroLine& l) {
    if (l.FileAsked(0)) return OpenTimeEventsDialog(st);
    return ReadTimeEventsFile(st, l.Text(0));
  });
  // As from the File menu, every element must carry its time record first:
  // a network without them would be written as a file of no events.
  reg.Add('N', "WTIM", "#N1 file", [](State& st, MacroLine& l) {
    return TimeRecordsHeld(st) && WriteTimeEventsFile(st, l.Text(1));
  });
  // "TIME<ALL|DIF|INT><PAR|XXX><VEC|XXX> <net> [<partition>] [<vector>] [<first>,<last>,<step>]".
  auto part = [](std::string_view k, std::size_t at) {
    return k.size() >= at + 3 ? k.substr(at, 3) : std::string_view();
  };
  reg.AddPrefix(
      'N', "TIME",
      [part](std::string_view k) {
        std::string codes = "N1";
        if (part(k, 7) == "PAR") codes += " C1";
        if (part(k, 10) == "VEC") codes += " V";
        return codes + " i i i1.." + std::to_string(std::numeric_limits<std::int32_t>::max());
      },
      [part](State& st, MacroLine& l) {
        const std::string_view k = l.keyword;
        const bool onlyDifferent = part(k, 4) == "DIF", interval = part(k, 4) == "INT";
        const bool withPartition = part(k, 7) == "PAR", withVector = part(k, 10) == "VEC";
        const std::size_t at = l.operands.size() - 3;
        const std::int32_t first = l.Int(at), last = l.Int(at + 1), step = l.Int(at + 2);
        st.CurrentNetwork = l.operands[0].network;
        return TimeRecordsHeld(st) && GenerateNetworksInTime(st, withPartition, withVector, onlyDifferent,
                                                             step, last, first, interval);
      });
  // "ADDTIMEINT <net> <start partition> <end partition>": the end partition
  // is resolved as a partition too; the start one is current afterwards.
  reg.Add('N', "ADDTIMEINT", "N1 C1 C1", [](State& st, MacroLine& l) {
    clu1* start = l.operands[1].partition;
    clu1* end = l.operands[2].partition;
    if (!CurrentNetworkHasVertexData(st)) return false;
    if (HoldsTimeRecords(*st.CurrentNetwork)) return Refused(st, kTimeRecordsHeld);
    st.CurrentPartition = start;
    const net1* net = st.CurrentNetwork;
    if (net == nullptr || start == nullptr || end == nullptr || start->dimen != net->dimen ||
        end->dimen != net->dimen) {
      st.platform.ShowMessage("Select Network and two Partitions of same dimensions first!\n" +
                              l.Where());
      return false;
    }
    return AddTimeIntervalsFromPartitions(st, *end);
  });
}

}  // namespace vexal
