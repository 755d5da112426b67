// Time events networks and networks in time from the menus.
#include "app/menu_time.h"

#include <filesystem>
#include <optional>

#include "app/command_skeleton.h"
#include "core/state.h"
#include "files/netintime.h"
#include "files/timeevents.h"

namespace vexal {

namespace {

// Generate in Time: the current partition and vector go along when they fit
// the network; the questions, then the networks made are published.
void GenerateInTime(CommandContext& ctx, bool onlyDifferent, bool interval) {
  CommandRun run(ctx);
  State& st = ctx.st;
  if (!CheckTimeRecords(st)) return;
  const std::int32_t n = st.CurrentNetwork->dimen;
  // Both fits are settled before the dialog runs and used again after it, so the partitions and
  // vectors published are of the kinds that were handed in.
  const bool withPartition = st.CurrentPartition != nullptr && st.CurrentPartition->dimen == n;
  const bool withVector = st.CurrentVector != nullptr && st.CurrentVector->dimen == n;
  if (!GenerateNetworksInTimeDialog(st, withPartition, withVector, onlyDifferent, interval))
    return;
  run.PublishRefill(ObjectKind::Network);
  if (withPartition) run.PublishRefill(ObjectKind::Partition);
  if (withVector) run.PublishRefill(ObjectKind::Vector);
}

// Needs the current partition and the one named in the second selector, both as long as the
// network. The network is changed in place, without a question about a copy.
void TimeintervalsdetermindebyPartitions1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  State& st = ctx.st;
  const clu1* second = st.FindPartitionByTitle(st.selectors.Drugipart.text);
  const net1* net = st.CurrentNetwork;
  // Tested before the sizes, so a network that already holds time records gets this message even
  // when a partition is missing too.
  if (net != nullptr && HoldsTimeRecords(*net)) {
    run.Refuse(kTimeRecordsHeld);
    return;
  }
  // The null tests come first because the later operands dereference the same pointers; the
  // dereference of second below relies on them as well.
  const bool fit = net != nullptr && net->HasVertexData() && st.CurrentPartition != nullptr &&
                   second != nullptr && st.CurrentPartition->dimen == net->dimen &&
                   second->dimen == net->dimen;
  if (!run.Need(fit, "Select Network and two Partitions of same dimensions first!")) return;
  AddTimeIntervalsFromPartitions(st, *second);
  run.PublishInPlace(false);
}

}  // namespace

bool SaveTimeEventsDialog(State& st) {
  if (st.CurrentNetwork == nullptr || !CheckTimeRecords(st)) return false;
  FileRequest request;
  request.filter = "Vexal time events (*.tim)|*.tim";
  request.initialDir = st.Net_Dir;
  const std::optional<FileAnswer> a = st.platform.SaveFile(request);
  // Cancel returns false and leaves Net_Dir unchanged.
  if (!a || a->files.empty()) return false;
  const bool ok = WriteTimeEventsFile(st, a->files.front());
  // The folder is taken over whether or not the write succeeded; ok affects the return value
  // alone.
  st.Net_Dir = std::filesystem::path(a->files.front()).parent_path().string();
  return ok;
}

void RegisterTimeCommands(CommandRegistry& r) {
  r.Register("ReadTimeEvents1", [](CommandContext& c) { OpenTimeEventsDialog(c.st); });
  r.Register("Save7", [](CommandContext& c) { SaveTimeEventsDialog(c.st); });
  // The flags are onlyDifferent, then interval; All17 sets neither.
  r.Register("All17", [](CommandContext& c) { GenerateInTime(c, false, false); });
  r.Register("OnlyDifferent1", [](CommandContext& c) { GenerateInTime(c, true, false); });
  r.Register("Interval1", [](CommandContext& c) { GenerateInTime(c, false, true); });
  r.Register("TimeintervalsdetermindebyPartitions1", TimeintervalsdetermindebyPartitions1Click);
}

}  // namespace vexal
