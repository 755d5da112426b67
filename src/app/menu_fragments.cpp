// Handler of Nets > Fragment (First in Second) > Find.
#include "app/menu_fragments.h"

#include "analysis/fragments.h"
#include "app/command_skeleton.h"
#include "core/state.h"

namespace vexal {

namespace {

// Nets > Fragment (First in Second) > Find: the current network in the
// network of the second selector, with the options of the Options panel.
void FindFragmentsClick(CommandContext& ctx) {
  CommandRun run(ctx);
  State& st = ctx.st;
  if (!run.NeedNetwork()) return;
  const FragmentOptions o = CurrentFragmentOptions(st);
  if (o.clusterOnly && !run.Need(st.CurrentCluster != nullptr, "Select Cluster first!")) return;
  net1* target = st.FindNetworkByTitle(st.selectors.Druginet.text);
  clu1* second = st.FindPartitionByTitle(st.selectors.Drugipart.text);
  if (!FindFragments(st, st.CurrentNetwork, target, st.CurrentPartition, second, o)) return;
  run.PublishAdd(ObjectKind::Partition);
  run.PublishAddIfNew(ObjectKind::Hierarchy);
  run.PublishRefill(ObjectKind::Vector);
  run.PublishAddIfNew(ObjectKind::Network);
}

}  // namespace

void RegisterFragmentsCommands(CommandRegistry& r) {
  r.Register("Go1", FindFragmentsClick);
}

}  // namespace vexal
